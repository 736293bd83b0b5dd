#pragma once

#include <stdexcept>
#include <string>

namespace stampwright::cli {

// A command line that cannot be run as given: the program prints the message and a hint to
// --help on standard error and ends with status 2.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace stampwright::cli
