/*
 * Gives the year of today's UTC date by flooring the system clock to whole days.
 */
#include "core/changers/current_year.h"

#include <chrono>

namespace stampwright {

int CurrentYear() {
  const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  return static_cast<int>(std::chrono::year_month_day(today).year());
}

}  // namespace stampwright
