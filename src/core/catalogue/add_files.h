#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/file_entry.h"
#include "core/catalogue/progress.h"
#include "core/catalogue/regional_settings.h"
#include "core/catalogue/times_as_read.h"
#include "core/platform/file_system.h"
#include "core/platform/time_zone.h"

namespace stampwright {

// What a read of files and folders took in, and what it could not.
struct ReadSummary {
  std::size_t entries = 0;            // entries made
  std::size_t foldersUnreadable = 0;  // folders that could not be listed: their entries have no
                                      // children
  std::size_t itemsVanished = 0;      // items listed but gone before their times were read
  std::size_t itemsUnreadable = 0;    // items listed whose times could not be read
  std::vector<std::string> firstProblems;  // "path: reason" of the first few of those
  bool cancelled = false;                  // the progress callback asked to stop: nothing was added

  static constexpr std::size_t kProblemsKept = 20;
};

// Says what a read could not take in, e.g. "3 folders could not be read."; empty when nothing
// was missed.
std::string DescribeReadProblems(const ReadSummary& summary);

// The entry for an item reached through path (name is its last part): texts as listed, times as
// their exact instants and time texts with previews equal to them, FileSize "0" for a folder
// until its total is known. A time that no time text can hold (outside years 1 to 9999) gives an
// empty text without an instant, like a missing birth time, so that it is never written back.
FileEntry MakeEntry(std::string_view path, std::string_view name, bool isDirectory,
                    std::uint64_t size, const platform::ItemTimes& times,
                    const RegionalSettings& settings, platform::LocalTimeZone& zone);
// The same with settings shared by the entries read together.
FileEntry MakeEntry(std::string_view path, std::string_view name, bool isDirectory,
                    std::uint64_t size, const platform::ItemTimes& times,
                    const SharedRegionalSettings& settings, platform::LocalTimeZone& zone);

// Makes entries as MakeEntry does, all with one shared copy of the settings. One per thread.
class EntryMaker {
 public:
  explicit EntryMaker(const RegionalSettings& settings)
      : EntryMaker(std::make_shared<const RegionalSettings>(settings)) {}
  explicit EntryMaker(SharedRegionalSettings settings) : settings_(std::move(settings)) {}
  FileEntry Make(std::string_view path, std::string_view name, bool isDirectory, std::uint64_t size,
                 const platform::ItemTimes& times);

 private:
  SharedRegionalSettings settings_;
  platform::LocalTimeZone zone_;
};

// The entry for the item that path names, or nullopt if there is none. A path that ends in "/"
// (the root folder "/" among them) names no item. The entry's path has the real folders above
// the item (platform::WithRealFolders: absolute, no symbolic link above it), the folders that
// writes go down without following a link.
std::optional<FileEntry> ReadFileEntry(const std::string& path, const RegionalSettings& settings);
// Adds ReadFileEntry's entry at the end of the top level, checked; returns it, or nullptr.
CatalogueNode* AddFileEntry(const std::string& path, Catalogue& catalogue,
                            const RegionalSettings& settings);

// Reads the items of folder (ending in "/") in listing order into new children at the end of
// parent's, and every subfolder below them the same way, with each folder entry's total size.
// Symbolic links are entries of their own and never followed. Works on a detached node, so it
// may run on any thread; progress is told the number of entries made so far. On cancel the
// children already made stay: the caller drops the subtree. With keepTimes, the exact times of
// every item made are kept there too.
ReadSummary ScanFolder(const std::string& folder, CatalogueNode& parent,
                       const RegionalSettings& settings, const ProgressCallback& progress = {},
                       TimesAsRead* keepTimes = nullptr);

// Sum of the FileSize numbers of the files below folder at every depth; stores the totals of the
// folder entries below it on the way (not the folder's own).
std::uint64_t FolderTotalSize(CatalogueNode& folder);

// A folder tree read off the catalogue, to be attached in one update.
struct FolderTree {
  NodeList nodes;  // the folder's own entry (expanded), or the items of a path that names no
                   // item, such as "/"
  ReadSummary summary;
};

// Reads a folder and everything below it without touching any list: safe on a worker thread
// (settings must stay alive and unchanged meanwhile). On cancel the tree is empty. With
// keepTimes, the exact times of the items below the folder are kept there (see ScanFolder).
// Paths are those of the real folders, as for ReadFileEntry.
FolderTree ReadFolderTree(const std::string& folder, const RegionalSettings& settings,
                          const ProgressCallback& progress = {}, TimesAsRead* keepTimes = nullptr);
// Moves a tree read by ReadFolderTree to the end of the list's top level, in one update.
void AttachFolderTree(Catalogue& catalogue, FolderTree& tree);

// What one path of ReadPaths gave.
struct PathRead {
  NodeList nodes;       // the item's entry (a folder opened, with everything below it); for a path
                        // that ends in "/", that folder's items; empty when nothing was read
  ReadSummary summary;  // what the read of a folder missed
  std::string problem;  // why the path gave nothing at all (the system's reason); else empty
};

// What ReadPaths gave, path by path.
struct PathsRead {
  std::vector<PathRead> paths;  // one per path given, in the same order
  std::size_t entries = 0;      // entries made over all paths
  bool cancelled = false;       // the progress callback asked to stop: nothing is to be added
};

// Reads the paths that the user chose or dropped, or that a command names, in order: a folder
// (not a link to one) with everything below it, anything else on its own. Touches no list, so it
// may run on a worker thread (settings must stay alive and unchanged meanwhile). progress is told
// the number of entries made over all paths so far and may cancel. With keepTimes, the exact
// times of every item read are kept there, in walk order.
PathsRead ReadPaths(const std::vector<std::string>& paths, const RegionalSettings& settings,
                    const ProgressCallback& progress = {}, TimesAsRead* keepTimes = nullptr);
// Moves everything ReadPaths read to the end of the list's top level, in path order, in one
// update. A cancelled read adds nothing.
void AttachPaths(Catalogue& catalogue, PathsRead& read);

// Reads and attaches a folder on the calling thread.
ReadSummary AddFolder(Catalogue& catalogue, const std::string& folder,
                      const RegionalSettings& settings);

}  // namespace stampwright
