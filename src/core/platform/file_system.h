#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/platform/file_instant.h"

namespace stampwright::platform {

// The three times of an item; Linux has a birth time only where the file system reports it.
struct ItemTimes {
  std::optional<FileInstant> birth;
  FileInstant access;
  FileInstant write;
};

// What one item of the file system is, read without following a symbolic link.
struct ItemInfo {
  bool isDirectory = false;
  bool isSymlink = false;
  std::uint64_t size = 0;
  ItemTimes times;
};

// The calls on single paths that the catalogue makes. An interface, so that tests can make a
// call fail on purpose.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The item at path, its own times (a symbolic link is not followed); nullopt and a reason
  // (strerror text) when it cannot be read.
  virtual std::optional<ItemInfo> ReadItem(const std::string& path, std::string& reason) = 0;

  // Sets the access and write times of the item at path (not following a symbolic link); a time
  // given as nullopt is left exactly as the file has it. Returns whether it worked; when not,
  // reason holds the system's reason (strerror text).
  virtual bool SetTimes(const std::string& path, const std::optional<FileInstant>& access,
                        const std::optional<FileInstant>& write, std::string& reason) = 0;
};

// The real file system of this machine.
FileSystem& RealFileSystem();

}  // namespace stampwright::platform
