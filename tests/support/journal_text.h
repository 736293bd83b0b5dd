#pragma once

#include <string>

namespace stampwright::testing {

// A journal's text with the moment of its apply left out of the remark below the heading
// ("# applied <instant>, N entries" becomes "# applied (when), N entries"), and the spaces a
// journal written batch by batch leaves after the count, for comparing the journals of two
// applies.
inline std::string WithoutAppliedAt(std::string journal) {
  const std::string start = "\n# applied ";
  const std::size_t at = journal.find(start);
  if (at == std::string::npos) return journal;
  const std::size_t from = at + start.size();
  const std::size_t comma = journal.find(',', from);
  if (comma == std::string::npos) return journal;
  journal.replace(from, comma - from, "(when)");
  const std::size_t end = journal.find('\n', from);
  std::size_t room = end;
  while (room != std::string::npos && room > from && journal[room - 1] == ' ') --room;
  if (room != end) journal.erase(room, end - room);
  return journal;
}

}  // namespace stampwright::testing
