#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace stampwright::cli {

// One line on standard error that long runs rewrite in place ("items read: 12345"), shown only
// when standard error is a terminal and at most a few times a second. One thread at a time.
class ProgressLine {
 public:
  // Shown when stream is a terminal.
  explicit ProgressLine(std::FILE* stream);
  ProgressLine(std::FILE* stream, bool enabled);
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  ~ProgressLine();

  bool Enabled() const { return enabled_; }
  // Rewrites the line if the last rewrite was long enough ago (or force).
  void Show(const std::string& text, bool force = false);
  // Removes the line, so that what follows starts on a clean line.
  void Clear();

 private:
  std::FILE* stream_;
  bool enabled_;
  bool shown_ = false;
  std::size_t lastWidth_ = 0;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace stampwright::cli
