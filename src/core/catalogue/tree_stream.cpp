#include "core/catalogue/tree_stream.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "core/catalogue/path_helpers.h"
#include "core/platform/directory_reader.h"
#include "core/platform/file_places.h"
#include "core/platform/file_system_kind.h"
#include "core/platform/time_zone.h"

namespace stampwright {

void EntryBatch::Clear() {
  nodes.clear();
  times.clear();
  listed.clear();
}

namespace {

// Where a folder stands in walk order: the path's number, then the position of each folder
// on the way down among the entries of the folder above it. Comparing keys compares walk order.
using WalkKey = std::vector<std::uint32_t>;

// An item with more than one name, as its entry was read: met again, it takes these times.
struct LinkedItem {
  std::size_t node;  // in its listing
  std::uint64_t device;
  std::uint64_t inode;
  std::uint32_t links;
  std::uint64_t size;
};

struct FolderTask;

// One folder's items as listed, made into entries, with what the listing could not take in, at
// the places a walk meets it.
struct FolderListing {
  bool opened = false;
  std::string openProblem;  // "path: reason" when the folder could not be listed
  NodeList nodes;
  std::vector<platform::ItemTimes> times;
  std::vector<std::pair<std::size_t, std::shared_ptr<FolderTask>>> subfolders;  // by node
  std::vector<LinkedItem> linked;                                               // by node
  struct Skipped {
    std::size_t before;  // the node it was listed before (nodes.size(): after the last)
    std::string problem;
    bool vanished;
  };
  std::vector<Skipped> skipped;
  std::optional<std::string> brokeOff;  // the listing ended early: the problem, after the last
};

struct FolderTask {
  enum class State { Waiting, Running, Done };
  WalkKey key;
  std::string prefix;    // the folder's path with one "/" at the end: items are prefix + name
  std::string openName;  // how a problem opening it names it
  std::shared_ptr<platform::DirectoryStream> parent;  // the folder it is in; nullptr: by path
  std::string name;                                   // its name there
  State state = State::Waiting;
  FolderListing listing;
  std::exception_ptr error;
};

struct LaterFirst {
  bool operator()(const std::shared_ptr<FolderTask>& a,
                  const std::shared_ptr<FolderTask>& b) const {
    return a->key > b->key;
  }
};

void NoteProblem(ReadSummary& summary, std::string line) {
  if (summary.firstProblems.size() < ReadSummary::kProblemsKept)
    summary.firstProblems.push_back(std::move(line));
}

std::string ProblemLine(std::string_view path, const std::string& reason) {
  std::string line(path);
  if (!reason.empty()) line.append(": ").append(reason);
  return line;
}

}  // namespace

class TreeStream::Reader {
 public:
  Reader(std::vector<StreamPath> paths, const RegionalSettings& settings, unsigned threads,
         PathDone pathDone)
      : paths_(std::move(paths)), settings_(settings), pathDone_(std::move(pathDone)) {
    for (unsigned t = 0; t < threads; ++t) {
      try {
        workers_.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        break;  // the threads running (or the calling one, if none) read every folder
      }
    }
  }

  ~Reader() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    workCv_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }

  void SetLimits(Limits limits) {
    const std::lock_guard<std::mutex> lock(mutex_);
    limits_ = limits;
  }

  bool Next(EntryBatch& batch, std::size_t max) {
    const std::size_t before = batch.Size();
    while (batch.Size() - before < max) {
      if (stack_.empty()) {
        if (pathOpen_) FinishPath();
        if (pathIndex_ >= paths_.size()) break;
        StartPath(batch);
        continue;
      }
      Frame& frame = stack_.back();
      NoteSkippedBefore(frame);
      if (frame.next == frame.listing.nodes.size()) {
        if (frame.listing.brokeOff) {
          ++current_.summary.foldersUnreadable;
          NoteProblem(current_.summary, std::move(*frame.listing.brokeOff));
        }
        stack_.pop_back();
        continue;
      }
      const std::size_t i = frame.next++;
      std::unique_ptr<CatalogueNode> node = std::move(frame.listing.nodes[i]);
      platform::ItemTimes times = frame.listing.times[i];
      if (frame.nextLinked < frame.listing.linked.size() &&
          frame.listing.linked[frame.nextLinked].node == i) {
        const LinkedItem& linked = frame.listing.linked[frame.nextLinked++];
        TakeFirstTimes(*node, times, linked.device, linked.inode, linked.links, linked.size);
      }
      std::shared_ptr<FolderTask> subfolder;
      if (frame.nextSub < frame.listing.subfolders.size() &&
          frame.listing.subfolders[frame.nextSub].first == i)
        subfolder = std::move(frame.listing.subfolders[frame.nextSub++].second);
      if (!subfolder) {
        Emit(batch, std::move(node), times, true);
        continue;
      }
      // The folder is listed before its entry is handed over; frame may move from here on.
      FolderListing listing = Await(subfolder);
      Emit(batch, std::move(node), times, true);
      Enter(std::move(listing));
    }
    return batch.Size() > before;
  }

 private:
  struct Frame {
    FolderListing listing;
    std::size_t next = 0;
    std::size_t nextSkipped = 0;
    std::size_t nextSub = 0;
    std::size_t nextLinked = 0;
  };

  // ---- The calling thread: entries in walk order ----

  void StartPath(EntryBatch& batch) {
    const StreamPath& p = paths_[pathIndex_];
    pathOpen_ = true;
    current_ = PathStreamed{};
    current_.index = pathIndex_;
    if (p.kind == StreamPath::Kind::Missing) return;
    if (p.kind == StreamPath::Kind::Folder && p.path.empty()) return;  // not the root folder

    // Writes go down the folders above an entry without following links: they must be real.
    const std::string path = platform::WithRealFolders(p.path);
    std::optional<platform::ItemInfo> info;
    std::unique_ptr<CatalogueNode> node = ReadPath(path, info);
    if (node) {
      current_.found = true;
      if (!info->isDirectory)
        TakeFirstTimes(*node, info->times, info->device, info->inode, info->links, info->size);
    }
    if (p.kind == StreamPath::Kind::Item || (node && !info->isDirectory)) {
      if (node) Emit(batch, std::move(node), info->times, false);
      return;
    }
    // A folder, or a path that names no item (the root folder): its items, read as
    // ReadFolderTree reads them.
    auto root = std::make_shared<FolderTask>();
    root->key = {static_cast<std::uint32_t>(pathIndex_)};
    root->prefix = WithTrailingSeparator(path);
    root->openName = root->prefix;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      heap_.push_back(root);
      std::push_heap(heap_.begin(), heap_.end(), LaterFirst());
    }
    workCv_.notify_one();
    FolderListing listing = Await(root);
    if (node) {
      node->expanded = true;
      Emit(batch, std::move(node), info->times, false);
    }
    Enter(std::move(listing));
  }

  void FinishPath() {
    pathOpen_ = false;
    ++pathIndex_;
    if (pathDone_) pathDone_(current_);
  }

  // The entry of the item a path names, as ReadFileEntry makes it.
  std::unique_ptr<CatalogueNode> ReadPath(const std::string& path,
                                          std::optional<platform::ItemInfo>& info) {
    if (path.empty() || path.back() == '/') return nullptr;
    std::string reason;
    info = platform::ReadPathItem(path, reason);
    if (!info) return nullptr;
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string::npos
                                      ? std::string_view(path)
                                      : std::string_view(path).substr(slash + 1);
    return std::make_unique<CatalogueNode>(
        MakeEntry(path, name, info->isDirectory, info->size, info->times, shared_, zone_));
  }

  // An item with other names: the first time it is met its times are kept; met again, its entry
  // is made anew from them.
  void TakeFirstTimes(CatalogueNode& node, platform::ItemTimes& times, std::uint64_t device,
                      std::uint64_t inode, std::uint32_t links, std::uint64_t size) {
    if (links < 2) return;
    const auto id = std::make_pair(device, inode);
    const auto it = linked_.find(id);
    if (it == linked_.end()) {
      linked_.emplace(id, KeptLink{times, links - 1});
      return;
    }
    times = it->second.times;
    const std::string path = node.entry.FullPath();
    const std::string name = node.entry.FileName();
    node.entry = MakeEntry(path, name, false, size, times, shared_, zone_);
    if (--it->second.namesToCome == 0) linked_.erase(it);
  }

  void Emit(EntryBatch& batch, std::unique_ptr<CatalogueNode> node,
            const platform::ItemTimes& times, bool listed) {
    batch.nodes.push_back(std::move(node));
    batch.times.push_back(times);
    batch.listed.push_back(listed ? 1 : 0);
    ++current_.summary.entries;
  }

  // Goes down into a folder just handed over (or the top of a path).
  void Enter(FolderListing listing) {
    if (!listing.opened) {
      ++current_.summary.foldersUnreadable;
      NoteProblem(current_.summary, std::move(listing.openProblem));
      return;
    }
    stack_.push_back(Frame{std::move(listing)});
  }

  void NoteSkippedBefore(Frame& frame) {
    auto& skipped = frame.listing.skipped;
    while (frame.nextSkipped < skipped.size() && skipped[frame.nextSkipped].before == frame.next) {
      FolderListing::Skipped& s = skipped[frame.nextSkipped++];
      ++(s.vanished ? current_.summary.itemsVanished : current_.summary.itemsUnreadable);
      NoteProblem(current_.summary, std::move(s.problem));
    }
  }

  // Waits until the task's folder is listed (listing it here when no thread of the stream's own
  // runs) and takes the listing.
  FolderListing Await(const std::shared_ptr<FolderTask>& task) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (workers_.empty()) {
      if (task->state == FolderTask::State::Waiting) {
        // It is the first in walk order of the folders waiting, so the heap's top.
        std::pop_heap(heap_.begin(), heap_.end(), LaterFirst());
        heap_.pop_back();
        task->state = FolderTask::State::Running;
        lock.unlock();
        Run(*task, maker_);
        lock.lock();
        FinishLocked(task);
      }
    } else {
      awaited_ = task.get();
      workCv_.notify_all();
      doneCv_.wait(lock, [&] { return task->state == FolderTask::State::Done; });
      awaited_ = nullptr;
    }
    readAheadEntries_ -= task->listing.nodes.size();
    --readAheadFolders_;
    lock.unlock();
    workCv_.notify_all();  // room to read ahead again
    if (task->error) std::rethrow_exception(task->error);
    return std::move(task->listing);
  }

  // ---- The stream's threads: folders listed ahead ----

  void Work() {
    EntryMaker maker(shared_);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      workCv_.wait(lock, [&] { return stop_ || CanStartLocked(); });
      if (stop_) return;
      std::pop_heap(heap_.begin(), heap_.end(), LaterFirst());
      std::shared_ptr<FolderTask> task = std::move(heap_.back());
      heap_.pop_back();
      task->state = FolderTask::State::Running;
      ++running_;
      lock.unlock();
      try {
        Run(*task, maker);
      } catch (...) {
        task->error = std::current_exception();
      }
      lock.lock();
      --running_;
      FinishLocked(task);
      doneCv_.notify_all();
      workCv_.notify_all();  // its subfolders wait to be listed
    }
  }

  // The first folder in walk order may always be listed (it is the one awaited, or will be);
  // others while the read-ahead has room.
  bool CanStartLocked() const {
    if (heap_.empty()) return false;
    if (heap_.front().get() == awaited_) return true;
    return readAheadEntries_ < limits_.entries && readAheadFolders_ + running_ < limits_.folders;
  }

  void FinishLocked(const std::shared_ptr<FolderTask>& task) {
    task->state = FolderTask::State::Done;
    readAheadEntries_ += task->listing.nodes.size();
    ++readAheadFolders_;
    for (auto& [node, subfolder] : task->listing.subfolders) {
      heap_.push_back(subfolder);
      std::push_heap(heap_.begin(), heap_.end(), LaterFirst());
    }
  }

  // Lists one folder, as WalkFolderTree and the tree builder of ReadFolderTree do.
  void Run(FolderTask& task, EntryMaker& maker) {
    FolderListing& listing = task.listing;
    platform::DirectoryStream stream;
    std::string reason;
    const bool opened = task.parent ? stream.OpenChildOf(*task.parent, task.name, reason)
                                    : stream.Open(task.prefix, reason);
    task.parent.reset();
    if (!opened) {
      listing.openProblem = ProblemLine(task.openName, reason);
      return;
    }
    listing.opened = true;
    // Shared with the subfolders, which are opened through it.
    auto folder = std::make_shared<platform::DirectoryStream>(std::move(stream));
    std::string path = task.prefix;
    const std::size_t prefixLength = path.size();
    platform::DirectoryItem item;
    platform::CreationTimeFiller creation;
    for (;;) {
      const platform::DirectoryStream::Step step = folder->Next(item, reason);
      if (step == platform::DirectoryStream::Step::End) break;
      if (step == platform::DirectoryStream::Step::Failed) {
        // Named as WalkFolderTree names a folder: without its "/", the root folder as "/".
        const std::string_view folderPath =
            prefixLength <= 1 ? std::string_view(task.prefix)
                              : std::string_view(task.prefix).substr(0, prefixLength - 1);
        listing.brokeOff = ProblemLine(folderPath, reason);
        break;
      }
      path.resize(prefixLength);
      path.append(item.name);
      if (step != platform::DirectoryStream::Step::Item) {
        const bool vanished = step == platform::DirectoryStream::Step::Vanished;
        listing.skipped.push_back(
            {listing.nodes.size(),
             ProblemLine(path, vanished ? std::string("vanished while being read") : reason),
             vanished});
        continue;
      }
      // As WalkFolderTree: a creation time kept in an attribute where statx reports none.
      creation.Fill(item.times.birth, path, item.volume);
      const std::size_t index = listing.nodes.size();
      listing.nodes.push_back(std::make_unique<CatalogueNode>(
          maker.Make(path, item.name, item.isDirectory, item.size, item.times)));
      listing.times.push_back(item.times);
      if (item.isDirectory) {
        auto subfolder = std::make_shared<FolderTask>();
        subfolder->key = task.key;
        subfolder->key.push_back(static_cast<std::uint32_t>(index));
        subfolder->prefix = path + "/";
        subfolder->openName = path;
        subfolder->parent = folder;
        subfolder->name = std::string(item.name);
        listing.subfolders.emplace_back(index, std::move(subfolder));
      } else if (item.links > 1) {
        listing.linked.push_back({index, item.device, item.inode, item.links, item.size});
      }
    }
  }

  // Fixed at construction, read by every thread.
  const std::vector<StreamPath> paths_;
  const RegionalSettings& settings_;
  // The one copy of the settings every entry of the stream keeps, for its time texts.
  const SharedRegionalSettings shared_ = std::make_shared<const RegionalSettings>(settings_);
  const PathDone pathDone_;

  // The calling thread's.
  std::vector<Frame> stack_;
  std::size_t pathIndex_ = 0;
  bool pathOpen_ = false;
  PathStreamed current_;
  platform::LocalTimeZone zone_;
  EntryMaker maker_{shared_};  // for folders listed on this thread
  struct KeptLink {
    platform::ItemTimes times;
    std::uint32_t namesToCome;
  };
  std::map<std::pair<std::uint64_t, std::uint64_t>, KeptLink> linked_;

  // Shared, under mutex_.
  std::mutex mutex_;
  std::condition_variable workCv_;                 // a folder may be listed, or stop
  std::condition_variable doneCv_;                 // a folder was listed
  std::vector<std::shared_ptr<FolderTask>> heap_;  // folders to list, first in walk order on top
  const FolderTask* awaited_ = nullptr;
  std::size_t readAheadEntries_ = 0;  // in listings done and not yet taken
  std::size_t readAheadFolders_ = 0;
  std::size_t running_ = 0;
  Limits limits_;
  bool stop_ = false;
  std::vector<std::thread> workers_;  // last: they start once everything above is set up
};

TreeStream::TreeStream(std::vector<StreamPath> paths, const RegionalSettings& settings,
                       unsigned threads, PathDone pathDone)
    : reader_(std::make_unique<Reader>(std::move(paths), settings, threads, std::move(pathDone))) {}

TreeStream::~TreeStream() = default;

bool TreeStream::Next(EntryBatch& batch, std::size_t max) {
  const std::size_t before = batch.Size();
  const bool more = reader_->Next(batch, max);
  handedOver_ += batch.Size() - before;
  return more;
}

void TreeStream::SetLimits(Limits limits) { reader_->SetLimits(limits); }

bool PathsOverlap(const std::vector<StreamPath>& paths) {
  struct Located {
    std::string path;
    bool folder;
  };
  std::vector<Located> located;
  for (const StreamPath& p : paths) {
    if (p.kind == StreamPath::Kind::Missing) continue;
    located.push_back({platform::ResolvedFolderPath(p.path), p.kind == StreamPath::Kind::Folder});
  }
  // "/" sorts before every other byte, so that everything below a folder follows it at once.
  const auto before = [](const Located& a, const Located& b) {
    return std::lexicographical_compare(
        a.path.begin(), a.path.end(), b.path.begin(), b.path.end(), [](char x, char y) {
          const auto rank = [](char c) { return c == '/' ? 0 : static_cast<unsigned char>(c) + 1; };
          return rank(x) < rank(y);
        });
  };
  std::sort(located.begin(), located.end(), before);
  for (std::size_t i = 1; i < located.size(); ++i) {
    const Located& above = located[i - 1];
    const std::string& path = located[i].path;
    if (path == above.path) return true;
    if (above.folder && path.starts_with(WithTrailingSeparator(above.path))) return true;
  }
  return false;
}

}  // namespace stampwright
