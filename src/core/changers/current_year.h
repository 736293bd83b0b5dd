#pragma once

namespace stampwright {

// This year by the system clock (UTC); only the window for one- and two-digit years uses it.
int CurrentYear();

}  // namespace stampwright
