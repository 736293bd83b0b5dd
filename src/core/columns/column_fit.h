#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/column_kind.h"
#include "core/catalogue/regional_settings.h"

namespace stampwright {

// The width that the built-in configuration gives the column of this Name; nullopt for a name
// it does not hold. A column whose width is still this one has not been sized by the user, so
// the window may fit it to the texts of the user's locale and font.
std::optional<int> BuiltInColumnWidth(std::string_view name);

// The widest texts that cells of this kind show in these settings, for fitting a column: time
// texts with two-digit months, days and hours, once before and once after noon (the AM and PM
// markers differ in width), and sizes in the thousands of a unit. Empty for kinds whose texts
// vary without bound (names, paths).
std::vector<std::string> WidestCellTexts(ColumnKind kind, const RegionalSettings& settings);

}  // namespace stampwright
