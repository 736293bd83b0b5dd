#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/platform/file_system.h"

namespace stampwright::testing {

// The one file system of the tests, set up for what a test needs to show:
// - Backing::Real passes every call to the real file system (the default);
// - Backing::Memory keeps items in `items` (for times no real file system lets a test make, such as
//   a creation time that changes);
// - Backing::None has no items at all; with `callIsFault` any call is a fault of the test.
// On top of any backing: a `refusal` that every write of access and write times fails with, an
// `earliest` date below which a write keeps the earliest date instead (as ext4 does before 1902), a
// `writeDelay` per write, a `kind` of file system to pass for (one that takes creation times keeps
// them in `items`, or on the real item; with `roundsToKind`, access and write times are kept
// rounded down to the kind's steps, as FAT keeps them: its access dates to the UTC day here), and
// a record of the paths read, written and asked for their kind. It may be called from several
// threads at once.
class FakeFileSystem : public platform::FileSystem {
 public:
  enum class Backing { Real, Memory, None };

  explicit FakeFileSystem(Backing backing = Backing::Real, bool callIsFault = false)
      : callIsFault(callIsFault), backing_(backing) {}

  bool callIsFault;                                  // Backing::None: ADD_FAILURE on any call
  std::map<std::string, platform::ItemTimes> items;  // Backing::Memory
  std::string refusal;                               // non-empty: every write fails so
  std::int64_t earliest = std::numeric_limits<std::int64_t>::min();
  std::chrono::milliseconds writeDelay{0};
  std::optional<platform::FileSystemKind> kind;  // none: the backing's own (Memory: takes none)
  bool roundsToKind = false;

  std::optional<platform::ItemInfo> ReadItem(const std::string& path,
                                             std::string& reason) override {
    Record(read_, path);
    switch (backing_) {
      case Backing::Real:
        return platform::RealFileSystem().ReadItem(path, reason);
      case Backing::Memory: {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto it = items.find(path);
        if (it == items.end()) {
          reason = "No such file or directory";
          return std::nullopt;
        }
        platform::ItemInfo info;
        info.times = it->second;
        return info;
      }
      case Backing::None:
        break;
    }
    if (callIsFault) ADD_FAILURE() << "ReadItem " << path;
    reason = "no file system in this test";
    return std::nullopt;
  }

  bool SetTimes(const std::string& path, const std::optional<FileInstant>& access,
                const std::optional<FileInstant>& write, std::string& reason) override {
    Record(written_, path);
    if (writeDelay.count() > 0) std::this_thread::sleep_for(writeDelay);
    if (!refusal.empty()) {
      reason = refusal;
      return false;
    }
    const auto clamp = [&](std::optional<FileInstant> t, bool isAccess) {
      if (t && t->seconds < earliest) t = FileInstant{earliest, 0};
      if (t && roundsToKind && kind) t = RoundDown(*t, isAccess ? kind->access : kind->write);
      return t;
    };
    switch (backing_) {
      case Backing::Real:
        return platform::RealFileSystem().SetTimes(path, clamp(access, true), clamp(write, false),
                                                   reason);
      case Backing::Memory: {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (access) items[path].access = *clamp(access, true);
        if (write) items[path].write = *clamp(write, false);
        return true;
      }
      case Backing::None:
        break;
    }
    if (callIsFault) ADD_FAILURE() << "SetTimes " << path;
    reason = "no file system in this test";
    return false;
  }

  std::optional<platform::FileSystemKind> KindOf(const std::string& path,
                                                 std::string& reason) override {
    Record(asked_, path);
    if (kind) return kind;
    if (backing_ == Backing::Real) return platform::RealFileSystem().KindOf(path, reason);
    return FileSystem::KindOf(path, reason);
  }

  bool SetCreationTime(const std::string& path, const FileInstant& creation,
                       std::string& reason) override {
    Record(written_, path);
    if (kind && !kind->CreationSettable()) {
      reason = "creation time cannot be set on " + kind->name;
      return false;
    }
    switch (backing_) {
      case Backing::Real:
        return platform::RealFileSystem().SetCreationTime(path, creation, reason);
      case Backing::Memory: {
        if (!kind) return FileSystem::SetCreationTime(path, creation, reason);
        const std::lock_guard<std::mutex> lock(mutex_);
        items[path].birth = creation;
        return true;
      }
      case Backing::None:
        break;
    }
    if (callIsFault) ADD_FAILURE() << "SetCreationTime " << path;
    reason = "no file system in this test";
    return false;
  }

  // The paths read and written so far, in call order.
  std::vector<std::string> Read() const { return Copy(read_); }
  std::vector<std::string> Written() const { return Copy(written_); }
  // The paths asked for their kind of file system, in call order.
  std::vector<std::string> AskedKinds() const { return Copy(asked_); }

 private:
  void Record(std::vector<std::string>& record, const std::string& path) {
    const std::lock_guard<std::mutex> lock(mutex_);
    record.push_back(path);
  }
  std::vector<std::string> Copy(const std::vector<std::string>& record) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return record;
  }

  static FileInstant RoundDown(FileInstant t, const platform::TimeKeeping& keeping) {
    constexpr std::int64_t kSecond = 1'000'000'000;
    if (keeping.step < kSecond) {
      t.nanoseconds = static_cast<std::uint32_t>(t.nanoseconds / keeping.step * keeping.step);
      return t;
    }
    const std::int64_t stepSeconds = keeping.step / kSecond;
    std::int64_t seconds = t.seconds / stepSeconds * stepSeconds;
    if (seconds > t.seconds) seconds -= stepSeconds;
    return {seconds, 0};
  }

  Backing backing_;
  mutable std::mutex mutex_;
  std::vector<std::string> read_;
  std::vector<std::string> written_;
  std::vector<std::string> asked_;
};

}  // namespace stampwright::testing
