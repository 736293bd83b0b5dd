#pragma once

namespace stampwright {

// The year now in the local zone: it places the one- and two-digit years of time texts.
int CurrentLocalYear();

}  // namespace stampwright
