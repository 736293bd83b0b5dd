#pragma once

#include <QString>

#include "core/catalogue/regional_settings.h"

namespace stampwright::gui {

// Display patterns for the date and time pickers, so that they show dates and times the way the
// list shows them (the same regional settings, four-digit years).
QString DatePickerPattern(const RegionalSettings& settings);
QString TimePickerPattern(const RegionalSettings& settings);

}  // namespace stampwright::gui
