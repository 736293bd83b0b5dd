#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace stampwright::platform {

// Files written piece by piece and made durable as they go, for contents too large to hold at
// once (the undo journal of a large apply). Every failure throws std::runtime_error with the
// path and the system's reason.

// Adds to the end of an existing regular file, the only writer of it meanwhile. The file is
// opened without following a symbolic link; every Append and Overwrite is on the disk (data and
// size) before it returns, and both go to the file that was opened, whatever is renamed later.
class SyncedAppender {
 public:
  explicit SyncedAppender(const std::string& path);
  ~SyncedAppender();
  SyncedAppender(const SyncedAppender&) = delete;
  SyncedAppender& operator=(const SyncedAppender&) = delete;

  void Append(std::string_view bytes);
  // Several pieces one after another, on the disk together (one sync).
  void Append(const std::vector<std::string_view>& pieces);
  // Writes bytes over the file's bytes from offset on, which must all exist already (else throws
  // std::invalid_argument): the size stays.
  void Overwrite(std::uint64_t offset, std::string_view bytes);

 private:
  std::string path_;
  int fd_ = -1;
  std::uint64_t end_ = 0;  // where the next Append goes
};

// A new content for the file at path, written in pieces to a temporary file beside it and put in
// place by Commit at once, as WriteWholeFileAtomically does with a content held whole: a reader
// sees the old or the new content, never a part. Without Commit the temporary file goes again
// and the old file stays.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(const std::string& path);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void Write(std::string_view bytes);
  void Commit();

 private:
  std::string path_;
  std::string temp_;
  int fd_ = -1;
};

// Reads the regular file at path (not following a symbolic link) from start to end, handing
// over one piece after another, each valid during the call.
void ReadFileInPieces(const std::string& path,
                      const std::function<void(std::string_view piece)>& piece);

// Removes the file at path (a link itself, not its target).
void RemoveFile(const std::string& path);

}  // namespace stampwright::platform
