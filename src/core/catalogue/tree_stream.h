#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/add_files.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/regional_settings.h"
#include "core/platform/file_system.h"

namespace stampwright {

// A path to read: an item on its own, or a folder with everything below it (as AddFileEntry and
// ReadFolderTree read them), or nothing (a path that was found missing: it only takes its turn).
struct StreamPath {
  enum class Kind { Missing, Item, Folder };
  std::string path;
  Kind kind = Kind::Item;
};

// What reading one path found, told once all its entries were handed over.
struct PathStreamed {
  std::size_t index = 0;  // in the paths given
  bool found = false;     // an entry was made for the path itself
  ReadSummary summary;    // for a folder: what the read of its tree took in and missed
};

// The next entries of a stream, in walk order: top-level nodes (checked), each with the times
// its item was read with.
struct EntryBatch {
  NodeList nodes;
  std::vector<platform::ItemTimes> times;
  // Per node: 1 when its times come from a folder listing, 0 when the path was read on its own
  // (a path given, a folder's own entry), as TimesAsRead keeps them for ReadFolderTree.
  std::vector<std::uint8_t> listed;

  std::size_t Size() const { return nodes.size(); }
  void Clear();
};

// Reads paths into entries as AddFileEntry and ReadFolderTree do, without holding them all: the
// entries are handed over batch by batch, in the order a walk over the list those functions
// make would visit them, with the same texts (a folder's own entry keeps FileSize "0": its total
// is not known when it is handed over) and the same read problems.
//
// Folders are listed on `threads` threads of the stream's own, ahead of the entries asked for,
// each folder through a descriptor of the folder above it (as WalkFolderTree does). Memory stays
// within the open folders from the top to the entry being handed over (each listed whole), plus
// a bounded read-ahead; the hard-linked items whose other names are still to come are kept too.
//
// Two rules keep the entries what a read of everything before any write would give, so that a
// caller may write the entries of one batch before it asks for the next:
// - a folder's entry is handed over only once the folder itself is listed (listing a folder may
//   move its access time);
// - an item met again under another name (a hard link) gets the times it was first read with.
// Paths that overlap (one inside or the same as another) are not covered by these rules: see
// PathsOverlap.
class TreeStream {
 public:
  using PathDone = std::function<void(const PathStreamed&)>;

  // settings must stay alive and unchanged while the stream is used. pathDone is called on the
  // thread that calls Next, once per path in order, after the path's last entry was handed over.
  TreeStream(std::vector<StreamPath> paths, const RegionalSettings& settings, unsigned threads,
             PathDone pathDone = {});
  ~TreeStream();
  TreeStream(const TreeStream&) = delete;
  TreeStream& operator=(const TreeStream&) = delete;

  // Adds up to max next entries to batch; false when nothing was left (every path told done).
  bool Next(EntryBatch& batch, std::size_t max);

  // Entries handed over so far.
  std::size_t HandedOver() const { return handedOver_; }

  // Read-ahead limits (defaults for command-line trees; tests make them small).
  struct Limits {
    std::size_t entries = 4096;  // entries of listed folders not yet asked for
    std::size_t folders = 128;   // such folders (each may hold a descriptor open)
  };
  void SetLimits(Limits limits);

 private:
  class Reader;
  std::unique_ptr<Reader> reader_;
  std::size_t handedOver_ = 0;
};

// Whether some of the paths name the same item or lie inside a folder path given before or after
// them: reading such paths while writing would read items already written. Compared by their
// real locations (symbolic links in the folders above resolved, the last part itself not).
bool PathsOverlap(const std::vector<StreamPath>& paths);

}  // namespace stampwright
