#include "core/changers/related_files.h"

namespace stampwright {
namespace {

bool IsSpaceOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::string_view TrimmedName(std::string_view name) {
  while (!name.empty() && IsSpaceOrControl(name.front())) name.remove_prefix(1);
  while (!name.empty() && IsSpaceOrControl(name.back())) name.remove_suffix(1);
  return name;
}

}  // namespace stampwright
