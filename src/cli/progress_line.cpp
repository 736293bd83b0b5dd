/*
 * Draws and erases one rewritable status line on a stream; by default it is enabled only when the
 * stream is a terminal. Show limits redraws to one per kInterval unless forced, and Clear blanks
 * the line, as the destructor also does.
 */
#include "cli/progress_line.h"

#include <unistd.h>

namespace stampwright::cli {
namespace {
constexpr auto kInterval = std::chrono::milliseconds(100);
}

ProgressLine::ProgressLine(std::FILE* stream)
    : ProgressLine(stream, ::isatty(::fileno(stream)) == 1) {}

ProgressLine::ProgressLine(std::FILE* stream, bool enabled) : stream_(stream), enabled_(enabled) {}

ProgressLine::~ProgressLine() { Clear(); }

void ProgressLine::Show(const std::string& text, bool force) {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  if (!force && shown_ && now - last_ < kInterval) return;
  last_ = now;
  std::string line = "\r" + text;
  // Trailing spaces overwrite whatever a longer previous text left behind, since "\r" only moves
  // back to the start of the line.
  if (text.size() < lastWidth_) line.append(lastWidth_ - text.size(), ' ');
  lastWidth_ = text.size();
  std::fputs(line.c_str(), stream_);
  std::fflush(stream_);
  shown_ = true;
}

void ProgressLine::Clear() {
  if (!enabled_ || !shown_) return;
  std::fputs(("\r" + std::string(lastWidth_, ' ') + "\r").c_str(), stream_);
  std::fflush(stream_);
  shown_ = false;
  lastWidth_ = 0;
}

}  // namespace stampwright::cli
