#pragma once

// The folder of small photos and videos with known dates that tests/fixtures/make_date_fixtures.sh
// makes with the exiv2 and ffmpeg programs (the script lists what each file holds). ctest makes
// it once before the tests that need it; a test program run on its own makes it on first use.

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace stampwright::testing {

inline const std::string& DateFixtures() {
  static const std::string folder = [] {
    const std::string dir = STAMPWRIGHT_DATE_FIXTURES;
    if (!std::filesystem::exists(dir + "/apple.mov")) {
      const std::string command =
          std::string("'") + STAMPWRIGHT_DATE_FIXTURE_SCRIPT + "' '" + dir + "' >/dev/null";
      if (std::system(command.c_str()) != 0)
        throw std::runtime_error("cannot make the date fixtures: " + command);
    }
    return dir;
  }();
  return folder;
}

inline std::string DateFixture(const std::string& name) { return DateFixtures() + "/" + name; }

}  // namespace stampwright::testing
