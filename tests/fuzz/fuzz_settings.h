#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/catalogue/regional_settings.h"

namespace stampwright::fuzz {

// Regional settings the fuzz targets read texts in, built in code so that a run does not depend
// on the locales installed: 12-hour and 24-hour clocks, the three date orders, markers before and
// after the time, multi-byte markers and separators that are also decimal separators.
inline std::array<RegionalSettings, 9> FuzzSettings() {
  RegionalSettings usLocale = RegionalSettings::EnglishUnitedStates();  // 03/07/2024 01:05:09 PM
  usLocale.dayLeadingZero = usLocale.monthLeadingZero = usLocale.hourLeadingZero = true;

  RegionalSettings canada = usLocale;  // en_CA: 2024-03-07 01:05:09 PM
  canada.dateOrder = DateOrder::YearMonthDay;
  canada.dateSeparator = "-";

  RegionalSettings hongKong = canada;  // zh_HK: 2024-03-07 下午 01:05:09
  hongKong.markerBeforeTime = true;
  hongKong.amMarker = "\xE4\xB8\x8A\xE5\x8D\x88";
  hongKong.pmMarker = "\xE4\xB8\x8B\xE5\x8D\x88";

  RegionalSettings norway = RegionalSettings::German();  // nb_NO: 2024-03-07 13.05.09
  norway.dateOrder = DateOrder::YearMonthDay;
  norway.dateSeparator = "-";
  norway.timeSeparator = ".";

  RegionalSettings finnish = RegionalSettings::German();  // fi_FI: 7.3.2024 13.05.09
  finnish.dayLeadingZero = finnish.monthLeadingZero = false;
  finnish.timeSeparator = ".";

  RegionalSettings lettered = RegionalSettings::German();  // 2024.03.07 13h05h09
  lettered.dateOrder = DateOrder::YearMonthDay;
  lettered.timeSeparator = "h";

  return {RegionalSettings::EnglishUnitedStates(),
          usLocale,
          RegionalSettings::German(),
          RegionalSettings::EnglishUnitedKingdom(),
          canada,
          hongKong,
          norway,
          finnish,
          lettered};
}

// Splits a fuzz input into the settings its first byte names and the text that follows.
struct SettingsAndText {
  RegionalSettings settings;
  std::string_view text;
};

inline SettingsAndText TakeSettings(const std::uint8_t* data, std::size_t size) {
  static const std::array<RegionalSettings, 9> kSettings = FuzzSettings();
  if (size == 0) return {kSettings[0], {}};
  return {kSettings[data[0] % kSettings.size()],
          std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1)};
}

}  // namespace stampwright::fuzz
