#include "core/catalogue/times_as_read.h"

#include <algorithm>
#include <cstring>

namespace stampwright {

std::string_view TimesAsRead::StorePath(std::string_view path) {
  if (path.empty()) return {};
  if (path.size() > blockSize_ - blockUsed_) {
    // A path longer than a block gets a block of its own size.
    blockSize_ = std::max(kBlockSize, path.size());
    blocks_.push_back(std::make_unique<char[]>(blockSize_));
    blockUsed_ = 0;
  }
  char* at = blocks_.back().get() + blockUsed_;
  std::memcpy(at, path.data(), path.size());
  blockUsed_ += path.size();
  return {at, path.size()};
}

void TimesAsRead::Add(std::string_view path, const platform::ItemTimes& times) {
  items_.push_back({StorePath(path), times});
}

const platform::ItemTimes* TimesAsRead::Follower::Find(std::string_view path) {
  // Kept items that are never asked for (entries left out of an apply) are stepped over when
  // the item asked for follows them closely.
  const std::size_t end = std::min(kept_.items_.size(), next_ + kLookAhead);
  for (std::size_t i = next_; i < end; ++i) {
    if (kept_.items_[i].path == path) {
      next_ = i + 1;
      return &kept_.items_[i].times;
    }
  }
  return nullptr;
}

}  // namespace stampwright
