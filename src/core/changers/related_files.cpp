/*
 * Trims names by one rule wherever related-file searches compare them.
 */
#include "core/changers/related_files.h"
#include "core/catalogue/text_scan.h"

namespace stampwright {
std::string_view TrimmedName(std::string_view name) { return Trim(name, IsBlankOrControl); }

}  // namespace stampwright
