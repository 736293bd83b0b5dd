#pragma once

// A small tree with known times for the tests that run stampwright-cli, and ways to look at the
// times and the output.

#include <fcntl.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "run_cli.h"
#include "support/temp_tree.h"

namespace stampwright::testing {

struct Instant {
  std::int64_t seconds = 0;
  long nanoseconds = 0;
  friend bool operator==(const Instant&, const Instant&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Instant& i) {
  return os << i.seconds << "." << i.nanoseconds;
}

// Access and write time of an item (a link itself).
inline std::pair<Instant, Instant> TimesOf(const std::string& path) {
  const struct stat st = LStat(path);
  return {{st.st_atim.tv_sec, st.st_atim.tv_nsec}, {st.st_mtim.tv_sec, st.st_mtim.tv_nsec}};
}

inline std::map<std::string, std::pair<Instant, Instant>> AllTimes(
    const std::vector<std::string>& paths) {
  std::map<std::string, std::pair<Instant, Instant>> times;
  for (const std::string& p : paths) times[p] = TimesOf(p);
  return times;
}

inline bool FileExists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

inline bool HasBirthTime(const std::string& path) {
  struct statx stx {};
  return statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &stx) == 0 &&
         (stx.stx_mask & STATX_BTIME) != 0;
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = text.find('\n', from);
    lines.push_back(text.substr(from, end - from));
    if (end == std::string::npos) break;
    from = end + 1;
  }
  return lines;
}

inline const std::string* LineEndingWith(const std::vector<std::string>& lines,
                                         const std::string& end) {
  for (const std::string& l : lines)
    if (l.ends_with("  " + end)) return &l;
  return nullptr;
}

// The line that shows path as a whole column (followed by the end of the line or spaces).
inline const std::string* FindLine(const std::vector<std::string>& lines, const std::string& path) {
  for (const std::string& l : lines) {
    const std::size_t at = l.find("  " + path);
    if (at == std::string::npos) continue;
    const std::size_t after = at + 2 + path.size();
    if (after == l.size() || l[after] == ' ') return &l;
  }
  return nullptr;
}

// Lines of a journal file that name an entry.
inline std::size_t JournalLines(const std::string& journal) {
  std::size_t n = 0;
  for (const std::string& l : Lines(ReadFileText(journal)))
    if (!l.empty() && l[0] != '#') ++n;
  return n;
}

// What every run of the program gets: the C locale ("02/29/2024 13:05:00"), Berlin time, and a
// state folder of the test's own.
inline std::map<std::string, std::string> CliEnvironment(const TempTree& t) {
  return {{"LC_ALL", "C"},
          {"TZ", "Europe/Berlin"},
          {"XDG_STATE_HOME", t.Path("state")},
          {"HOME", t.Path("home")}};
}

// data/ with a.txt, sub/b.txt and a name that is not UTF-8, and other/a.txt for the related-files
// copy. Times are Berlin local times with nanoseconds.
struct Fixture {
  explicit Fixture(const TempTree& t) {
    data = t.Folder("data");
    sub = t.Folder("data/sub");
    other = t.Folder("other");
    a = t.File("data/a.txt", "a");
    b = t.File("data/sub/b.txt", "b");
    latin1 = t.File("data/caf\xe9.txt", "c");
    const std::string otherA = t.File("other/a.txt", "o");
    SetItemTimes(a, aAccess.seconds, aWrite.seconds, aAccess.nanoseconds, aWrite.nanoseconds);
    SetItemTimes(b, bAccess.seconds, bWrite.seconds, bAccess.nanoseconds, bWrite.nanoseconds);
    SetItemTimes(latin1, 1600000000, 1600000001, 5, 6);
    SetItemTimes(otherA, 1625383800, 1625383800, 0, 0);  // 2021-07-04 09:30:00 CEST
    SetItemTimes(sub, 1650000000, 1650000001, 7, 8);
    SetItemTimes(data, 1660000000, 1660000001, 9, 10);
    entries = {data, a, sub, b, latin1};
  }

  std::string data, sub, other, a, b, latin1;
  std::vector<std::string> entries;
  Instant aAccess{1704870000, 111111111};  // 2024-01-10 08:00:00.111111111 CET
  Instant aWrite{1709208300, 123456789};   // 2024-02-29 13:05:00.123456789 CET
  Instant bAccess{1700000000, 1};
  Instant bWrite{1700000002, 999999999};
};

}  // namespace stampwright::testing
