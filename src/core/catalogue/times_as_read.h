#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "core/platform/file_system.h"

namespace stampwright {

// The exact times (to the nanosecond) that a read of the file system found, item after item in
// the order it read them, with each item's full path. A command that reads a tree and applies
// straight away hands these to the undo journal, so that the journal need not read every item a
// second time.
//
// A tree read adds its items in the order a walk over the list visits them, and the journal
// asks in that order too, so a lookup only has to compare the path of the next item kept: no
// index over a million paths is needed. The paths are copied into a few large blocks.
class TimesAsRead {
 public:
  TimesAsRead() = default;
  TimesAsRead(const TimesAsRead&) = delete;  // the paths point into blocks_
  TimesAsRead& operator=(const TimesAsRead&) = delete;

  void Add(std::string_view path, const platform::ItemTimes& times);
  std::size_t Size() const { return items_.size(); }

  // Finds the times of the items kept, asked for in the order they were added. Each question
  // looks at the next few kept items after the last one found: an item asked for that is not
  // among them (one the read did not add) gets nullptr. Asked in another order, it finds less
  // (the caller reads those items itself), never another item's times.
  class Follower {
   public:
    explicit Follower(const TimesAsRead& kept) : kept_(kept) {}
    const platform::ItemTimes* Find(std::string_view path);

   private:
    static constexpr std::size_t kLookAhead = 8;
    const TimesAsRead& kept_;
    std::size_t next_ = 0;
  };

 private:
  struct Item {
    std::string_view path;
    platform::ItemTimes times;
  };
  std::string_view StorePath(std::string_view path);

  static constexpr std::size_t kBlockSize = 1 << 20;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t blockSize_ = 0;  // of blocks_.back()
  std::size_t blockUsed_ = 0;  // of blocks_.back()
  std::vector<Item> items_;
};

}  // namespace stampwright
