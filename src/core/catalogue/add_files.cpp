/*
 * Turns items on disk into catalogue entries and builds the trees of nodes that are later moved
 * into the list. A single item goes through ReadFileEntry and MakeEntry. A folder goes through
 * ReadFolderTree, which makes the folder's own entry and then runs ScanFolder, whose TreeBuilder
 * receives the walk's callbacks and keeps a stack of open folders to sum their sizes. ReadPaths
 * does either for each path given. AttachFolderTree and AttachPaths then hand the finished nodes
 * to the catalogue in one call, so the reading itself never touches the list.
 */
#include "core/catalogue/add_files.h"

#include <charconv>
#include <utility>

#include "core/catalogue/path_helpers.h"
#include "core/catalogue/time_text.h"
#include "core/platform/directory_reader.h"
#include "core/platform/file_places.h"

namespace stampwright {
namespace {

// The bytes an entry's File Size tells: its number, or else the number its text begins with.
std::uint64_t BytesOf(const FileEntry& entry) {
  // A known byte count wins. Otherwise the leading digits of the text are used, so "1234 bytes"
  // gives 1234, while a text with no leading digit, or an empty one, gives 0.
  if (const std::optional<std::uint64_t> bytes = entry.SizeBytes()) return *bytes;
  const std::string text = entry.FileSize();
  std::uint64_t n = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), n);
  return result.ec == std::errc() ? n : 0;
}

// Sets current time kind, and its preview, to the instant read; its text is made when asked.
void SetReadTime(FileEntry& e, TimeKind kind, const std::optional<FileInstant>& instant,
                 const SharedRegionalSettings& settings, platform::LocalTimeZone& zone) {
  // No birth time on this file system: the text stays empty.
  if (!instant) {
    // An empty text and no instant, the same state that an out-of-range time gets below.
    e.SetTimeAndPreview(kind, {});
    return;
  }
  try {
    // FileTimeWallSeconds uses the caller's zone, so one LocalTimeZone serves every entry of a
    // walk. A TimeRangeError from here or from the setter lands in the catch below.
    e.SetReadTimeAndPreview(kind, *instant, FileTimeWallSeconds(*instant, zone), settings);
  } catch (const TimeRangeError&) {
    // No time text can hold it: an empty text and no instant, so that it is never written back.
    e.SetTimeAndPreview(kind, {});
  }
}

void NoteProblem(ReadSummary& summary, std::string_view path, const std::string& reason) {
  // At most kProblemsKept (20) lines are kept; later problems are dropped here, though the walk
  // summary still counts them.
  if (summary.firstProblems.size() >= ReadSummary::kProblemsKept) return;
  std::string line(path);
  // With no reason, the line is the bare path.
  if (!reason.empty()) line.append(": ").append(reason);
  summary.firstProblems.push_back(std::move(line));
}

// For example, (1, "folder", "folders") gives "1 folder" and (3, ...) gives "3 folders".
std::string CountText(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Builds the entries of a walk below one parent node, totals included.
class TreeBuilder : public platform::TreeVisitor {
 public:
  // The settings are copied once into a shared pointer, and every entry made in this walk holds
  // that same copy.
  TreeBuilder(CatalogueNode& parent, const RegionalSettings& settings,
              const ProgressCallback& progress, ReadSummary& summary, TimesAsRead* keepTimes)
      : settings_(std::make_shared<const RegionalSettings>(settings)),
        progress_(progress),
        summary_(summary),
        keepTimes_(keepTimes) {
    // The parent sits at the bottom of the stack, so OnFolderDone always finds a frame to add to
    // after popping. Its own total is never stored on the parent here.
    open_.push_back({&parent, 0});
  }

  Action OnItem(const platform::DirectoryItem& item, std::string_view path) override {
    // Each item becomes a child of the innermost folder still open, which is the one the walk is
    // currently listing.
    CatalogueNode& node = open_.back().node->AddChild(
        MakeEntry(path, item.name, item.isDirectory, item.size, item.times, settings_, zone_));
    if (keepTimes_ != nullptr) keepTimes_->Add(path, item.times);
    ++summary_.entries;
    // The count is raised before progress is asked, so a cancelled summary still counts the entry
    // just made.
    if (progress_ && !progress_(summary_.entries)) {
      summary_.cancelled = true;
      return Action::Stop;
    }
    if (!item.isDirectory) {
      // A file's size goes into the running total of the folder that holds it.
      open_.back().total += item.size;
      return Action::Continue;
    }
    // Opening the folder's frame before Descend makes the items below it land under its node.
    open_.push_back({&node, 0});
    return Action::Descend;
  }

  // This is called as the walk leaves a folder it descended into. Its total is stored on its entry
  // and added to the folder above it: files of 10 and 5 bytes give the folder 15, and the parent's
  // total grows by 15.
  void OnFolderDone() override {
    const OpenFolder done = open_.back();
    open_.pop_back();
    done.node->entry.SetSize(done.total);
    open_.back().total += done.total;
  }

  void OnFolderUnreadable(std::string_view path, const std::string& reason) override {
    // Only the reason text is noted here; the counts come from the walk's own summary in
    // ScanFolder.
    NoteProblem(summary_, path, reason);
  }

  void OnItemSkipped(std::string_view path, bool vanished, const std::string& reason) override {
    NoteProblem(summary_, path, vanished ? std::string("vanished while being read") : reason);
  }

 private:
  struct OpenFolder {
    CatalogueNode* node;
    std::uint64_t total;  // of the files below it so far
  };
  const SharedRegionalSettings settings_;  // one copy for every entry read
  // A single zone object is reused for the whole walk, passed by reference to every MakeEntry.
  platform::LocalTimeZone zone_;
  const ProgressCallback& progress_;
  ReadSummary& summary_;
  // This may be null, in which case no times are kept.
  TimesAsRead* keepTimes_;
  std::vector<OpenFolder> open_;
};

}  // namespace

std::string DescribeReadProblems(const ReadSummary& summary) {
  std::string text;
  // Sentences are joined with single spaces. For example, two unreadable folders and one vanished
  // item give "2 folders could not be read. 1 item vanished while being read." When all counts are
  // zero, the result is empty.
  auto add = [&](std::string sentence) {
    if (!text.empty()) text += ' ';
    text += sentence;
  };
  if (summary.foldersUnreadable > 0)
    add(CountText(summary.foldersUnreadable, "folder", "folders") + " could not be read.");
  if (summary.itemsVanished > 0)
    add(CountText(summary.itemsVanished, "item", "items") + " vanished while being read.");
  if (summary.itemsUnreadable > 0)
    add(CountText(summary.itemsUnreadable, "item", "items") + " could not be read.");
  return text;
}

FileEntry MakeEntry(std::string_view path, std::string_view name, bool isDirectory,
                    std::uint64_t size, const platform::ItemTimes& times,
                    const RegionalSettings& settings, platform::LocalTimeZone& zone) {
  // Each call makes a fresh shared copy of the settings, for entries that are made one at a time.
  return MakeEntry(path, name, isDirectory, size, times,
                   std::make_shared<const RegionalSettings>(settings), zone);
}

FileEntry MakeEntry(std::string_view path, std::string_view name, bool isDirectory,
                    std::uint64_t size, const platform::ItemTimes& times,
                    const SharedRegionalSettings& settings, platform::LocalTimeZone& zone) {
  FileEntry e;
  e.SetText(ColumnKind::FullPath, std::string(path));
  // The name loses any trailing separator. A folder's size starts at 0 and gets its total later,
  // from OnFolderDone or FolderTotalSize, and only files get a FileExt text.
  e.SetText(ColumnKind::FileName, WithoutTrailingSeparator(name));
  e.SetSize(isDirectory ? 0 : size);
  if (!isDirectory) e.SetText(ColumnKind::FileExt, FileExtOf(path));
  e.SetText(ColumnKind::FileType, isDirectory ? "folder" : "file");
  SetReadTime(e, TimeKind::Create, times.birth, settings, zone);
  SetReadTime(e, TimeKind::Access, times.access, settings, zone);
  SetReadTime(e, TimeKind::Write, times.write, settings, zone);
  return e;
}

FileEntry EntryMaker::Make(std::string_view path, std::string_view name, bool isDirectory,
                           std::uint64_t size, const platform::ItemTimes& times) {
  return MakeEntry(path, name, isDirectory, size, times, settings_, zone_);
}

std::optional<FileEntry> ReadFileEntry(const std::string& given, const RegionalSettings& settings) {
  // An empty path, or one that ends in '/', names no item, so the file system is not asked.
  if (given.empty() || given.back() == '/') return std::nullopt;
  // Writes go down the folders above an entry without following links: they must be real.
  const std::string path = platform::WithRealFolders(given);
  std::string reason;
  const std::optional<platform::ItemInfo> info = platform::ReadPathItem(path, reason);
  if (!info) return std::nullopt;
  // The name is what follows the last '/', or the whole path when there is none.
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string::npos
                                    ? std::string_view(path)
                                    : std::string_view(path).substr(slash + 1);
  platform::LocalTimeZone zone;
  return MakeEntry(path, name, info->isDirectory, info->size, info->times, settings, zone);
}

CatalogueNode* AddFileEntry(const std::string& path, Catalogue& catalogue,
                            const RegionalSettings& settings) {
  std::optional<FileEntry> entry = ReadFileEntry(path, settings);
  if (!entry) return nullptr;
  // Returns the address of the node now held by the catalogue, not of the local entry.
  return &catalogue.AddTopLevel(std::move(*entry));
}

ReadSummary ScanFolder(const std::string& folder, CatalogueNode& parent,
                       const RegionalSettings& settings, const ProgressCallback& progress,
                       TimesAsRead* keepTimes) {
  ReadSummary summary;
  TreeBuilder builder(parent, settings, progress, summary, keepTimes);
  // The walk drives the builder's callbacks. Its own counts of missed items are then copied into
  // the summary, which the builder filled with entries and problem lines.
  const platform::WalkSummary walk = platform::WalkFolderTree(folder, builder);
  summary.foldersUnreadable = walk.foldersUnreadable;
  summary.itemsVanished = walk.itemsVanished;
  summary.itemsUnreadable = walk.itemsUnreadable;
  return summary;
}

std::uint64_t FolderTotalSize(CatalogueNode& folder) {
  // Post-order without recursion, so that no depth can exhaust the stack.
  struct Frame {
    CatalogueNode* node;
    std::size_t next;
    std::uint64_t total;
  };
  // Each frame holds a folder node, the index of its next child to visit, and the bytes summed so
  // far. A subfolder gets its own frame and is summed before its parent resumes.
  std::vector<Frame> stack{{&folder, 0, 0}};
  for (;;) {
    Frame& top = stack.back();
    const NodeList& children = top.node->Children();
    if (top.next < children.size()) {
      CatalogueNode& child = *children[top.next++];
      if (child.entry.IsFolder())
        stack.push_back({&child, 0, 0});
      else
        top.total += BytesOf(child.entry);
      continue;
    }
    const Frame done = top;
    stack.pop_back();
    // The outermost folder's total is returned, not stored, as promised. For example, a root
    // holding a 3-byte file and a folder with files of 4 and 5 bytes stores 9 on that folder and
    // returns 12.
    if (stack.empty()) return done.total;
    done.node->entry.SetSize(done.total);
    stack.back().total += done.total;
  }
}

FolderTree ReadFolderTree(const std::string& given, const RegionalSettings& settings,
                          const ProgressCallback& progress, TimesAsRead* keepTimes) {
  FolderTree tree;
  // An empty path would otherwise be read as the root folder.
  if (given.empty()) return tree;
  // Writes go down the folders above an entry without following links: they must be real.
  const std::string folder = platform::WithRealFolders(given);

  // This reads the path's own item. It is absent for a path ending in '/', or when the item cannot
  // be read.
  std::optional<FileEntry> entry = ReadFileEntry(folder, settings);
  // Holds the folder's entry, or stands in for the top level when the path names no item.
  auto holder = std::make_unique<CatalogueNode>(entry ? std::move(*entry) : FileEntry{});
  // The folder's own entry counts as the first one, so progress hears 1 before the scan starts.
  if (entry) {
    ++tree.summary.entries;
    if (progress && !progress(tree.summary.entries)) {
      tree.summary.cancelled = true;
      return tree;
    }
  }

  // A file stands alone. A folder, or a path that names no item, is walked with the path given a
  // trailing separator.
  if (!entry || holder->entry.IsFolder()) {
    ReadSummary scan = ScanFolder(
        WithTrailingSeparator(folder), *holder, settings,
        [&](std::size_t n) { return !progress || progress(tree.summary.entries + n); }, keepTimes);
    // The scan's count plus the folder's own entry.
    scan.entries += tree.summary.entries;
    tree.summary = std::move(scan);
    if (tree.summary.cancelled) return tree;
  }

  if (entry) {
    if (holder->entry.IsFolder()) {
      std::uint64_t total = 0;
      // ScanFolder's OnFolderDone has already stored the totals of the subfolders, so summing the
      // direct children gives the whole size; the holder's own total is not stored by the scan.
      for (const auto& child : holder->Children()) total += BytesOf(child->entry);
      holder->entry.SetSize(total);
    }
    holder->expanded = true;
    tree.nodes.push_back(std::move(holder));
  } else {
    // With no item of its own, the scanned children become top-level nodes themselves and the
    // empty holder is dropped.
    tree.nodes = std::move(holder->MutableChildren());
  }
  return tree;
}

void AttachFolderTree(Catalogue& catalogue, FolderTree& tree) {
  if (tree.nodes.empty()) return;
  catalogue.AttachTopLevel(std::move(tree.nodes));
  // The list is cleared after the move, so a second call attaches nothing.
  tree.nodes.clear();
}

PathsRead ReadPaths(const std::vector<std::string>& paths, const RegionalSettings& settings,
                    const ProgressCallback& progress, TimesAsRead* keepTimes) {
  PathsRead read;
  // There is one PathRead per path, even for a path that fails, so the results line up with the
  // paths given.
  read.paths.resize(paths.size());
  // Without a callback, reading never stops early.
  const auto tell = [&](std::size_t entries) { return !progress || progress(entries); };
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::string& path = paths[i];
    PathRead& one = read.paths[i];
    if (path.empty()) {
      one.problem = "no path was given";
      continue;
    }
    // A path that ends in "/" (the root folder among them) names a folder's items.
    if (path.back() != '/') {
      std::string reason;
      // On failure, reason receives the system's text, which becomes the path's problem.
      const std::optional<platform::ItemInfo> info = platform::ReadPathItem(path, reason);
      if (!info) {
        one.problem = std::move(reason);
        continue;
      }
      if (!info->isDirectory) {
        const std::size_t slash = path.rfind('/');
        const std::string_view name = slash == std::string::npos
                                          ? std::string_view(path)
                                          : std::string_view(path).substr(slash + 1);
        platform::LocalTimeZone zone;
        one.nodes.push_back(std::make_unique<CatalogueNode>(
            MakeEntry(path, name, false, info->size, info->times, settings, zone)));
        // Times are kept in the same order the entries are made.
        if (keepTimes != nullptr) keepTimes->Add(path, info->times);
        ++read.entries;
        if (!tell(read.entries)) {
          read.cancelled = true;
          return read;
        }
        continue;
      }
      // The folder before the items below it, as a walk visits them.
      if (keepTimes != nullptr) keepTimes->Add(path, info->times);
    }
    // Progress for the tree is offset by the entries already made for earlier paths, so the count
    // keeps rising across all paths.
    const std::size_t before = read.entries;
    FolderTree tree = ReadFolderTree(
        path, settings, [&](std::size_t n) { return tell(before + n); }, keepTimes);
    read.entries = before + tree.summary.entries;
    // A cancel returns at once. The later paths keep empty results, and AttachPaths adds nothing.
    if (tree.summary.cancelled) {
      read.cancelled = true;
      return read;
    }
    one.nodes = std::move(tree.nodes);
    one.summary = std::move(tree.summary);
  }
  return read;
}

void AttachPaths(Catalogue& catalogue, PathsRead& read) {
  // A cancelled read leaves its nodes unattached, so nothing partial reaches the list.
  if (read.cancelled) return;
  NodeList all;
  for (PathRead& one : read.paths) {
    // All the nodes are gathered into one list so the catalogue gets a single AttachTopLevel.
    for (auto& node : one.nodes) all.push_back(std::move(node));
    one.nodes.clear();
  }
  if (!all.empty()) catalogue.AttachTopLevel(std::move(all));
}

ReadSummary AddFolder(Catalogue& catalogue, const std::string& folder,
                      const RegionalSettings& settings) {
  // No progress callback and no kept times, so this runs to the end.
  FolderTree tree = ReadFolderTree(folder, settings);
  AttachFolderTree(catalogue, tree);
  return std::move(tree.summary);
}

}  // namespace stampwright
