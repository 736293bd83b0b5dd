#pragma once

#include <string>

namespace stampwright::testing {

// A journal's text with the moment of its apply left out of the remark below the heading
// ("# applied <instant>, N entries" becomes "# applied (when), N entries"), for comparing the
// journals of two applies.
inline std::string WithoutAppliedAt(std::string journal) {
  const std::string start = "\n# applied ";
  const std::size_t at = journal.find(start);
  if (at == std::string::npos) return journal;
  const std::size_t from = at + start.size();
  const std::size_t comma = journal.find(',', from);
  if (comma == std::string::npos) return journal;
  journal.replace(from, comma - from, "(when)");
  return journal;
}

}  // namespace stampwright::testing
