#include "cli/run_command.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/output_table.h"
#include "cli/progress_line.h"
#include "cli/time_argument.h"
#include "cli/usage_error.h"
#include "core/catalogue/add_files.h"
#include "core/catalogue/apply_changes.h"
#include "core/catalogue/apply_journal.h"
#include "core/catalogue/calendar.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/creation_time_reach.h"
#include "core/catalogue/current_year.h"
#include "core/catalogue/locale_patterns.h"
#include "core/catalogue/streamed_apply.h"
#include "core/catalogue/times_as_read.h"
#include "core/catalogue/tree_stream.h"
#include "core/catalogue/undo_apply.h"
#include "core/catalogue/undo_history.h"
#include "core/changers/copy_from_other_date.h"
#include "core/changers/copy_from_related_files.h"
#include "core/changers/dates_from_contents.h"
#include "core/changers/piece_change.h"
#include "core/changers/related_files_index.h"
#include "core/changers/simple_change.h"
#include "core/columns/config_store.h"
#include "core/controller/list_controller.h"
#include "core/platform/file_system.h"
#include "core/platform/time_zone.h"

namespace stampwright::cli {
namespace {

constexpr std::array<const char*, 3> kKindTitles = {"Create", "Access", "Write"};
constexpr std::array<const char*, 3> kKindKeys = {"create", "access", "write"};

void Warn(const std::string& text) { std::fprintf(stderr, "stampwright-cli: %s\n", text.c_str()); }

// What a change operation tells about the times it had to resolve, a line each, on standard error.
void Note(const std::string& lines) {
  std::size_t from = 0;
  while (from < lines.size()) {
    const std::size_t end = std::min(lines.find('\n', from), lines.size());
    Warn("note: " + lines.substr(from, end - from));
    from = end + 1;
  }
}

// A path as given, made absolute (so that a journal names the same files from anywhere) and
// without trailing "/" (except the root folder itself).
std::string AbsolutePath(const std::string& given) {
  std::error_code ec;
  std::string path = std::filesystem::absolute(given, ec).string();
  if (ec) path = given;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The path a PATH operand names, absolute, or nullopt with the reason it names nothing. As for
// shell tools, a trailing "/" asks for a folder: "link/" for a symbolic link to a folder is that
// folder, taken under its own path (so that its times, not the link's, are read and written),
// while "link" is the link itself.
std::optional<std::string> OperandPath(const std::string& operand, std::string& why) {
  const std::string path = AbsolutePath(operand);
  if (operand.size() < 2 || operand.back() != '/') return path;
  std::error_code ec;
  const auto status = std::filesystem::status(path + "/", ec);  // follows links
  if (ec || !std::filesystem::is_directory(status)) {
    why = ec ? ec.message() : std::string("Not a directory");
    return std::nullopt;
  }
  if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) return path;
  const std::filesystem::path folder = std::filesystem::canonical(path, ec);
  if (ec) {
    why = ec.message();
    return std::nullopt;
  }
  return folder.string();
}

// The catalogue of a command: every PATH read as the window adds it.
class Listing {
 public:
  // keepTimes: also keep the exact times of the items read, for the journal of an apply.
  Listing(const RegionalSettings& settings, bool keepTimes)
      : settings_(settings), progress_(stderr), keepTimes_(keepTimes) {}

  // Reads every path; a path that cannot be read is named on standard error. Returns whether
  // everything was read.
  bool Read(const std::vector<std::string>& operands) {
    bool complete = true;
    // The operands that name a path, and which operand each path came from.
    std::vector<std::string> paths;
    std::vector<std::size_t> from;
    for (std::size_t i = 0; i < operands.size(); ++i) {
      std::string why;
      if (const std::optional<std::string> named = OperandPath(operands[i], why)) {
        paths.push_back(*named);
        from.push_back(i);
      } else {
        Warn(operands[i] + ": " + why);
        complete = false;
      }
    }
    PathsRead read = ReadPaths(
        paths, settings_,
        [&](std::size_t done) {
          if (progress_.Enabled()) progress_.Show("items read: " + std::to_string(done));
          return true;
        },
        keepTimes_ ? &times_ : nullptr);
    progress_.Clear();
    for (std::size_t i = 0; i < paths.size(); ++i) {
      const PathRead& one = read.paths[i];
      const std::string& operand = operands[from[i]];
      if (!one.problem.empty()) {
        Warn(operand + ": " + one.problem);
        complete = false;
      } else if (const std::string problems = DescribeReadProblems(one.summary);
                 !problems.empty()) {
        Warn(operand + ": " + problems);
        for (const std::string& problem : one.summary.firstProblems) Warn(problem);
        complete = false;
      }
    }
    AttachPaths(catalogue_, read);
    return complete;
  }

  Catalogue& GetCatalogue() { return catalogue_; }
  ProgressLine& Progress() { return progress_; }
  // The exact times of the items read (only with keepTimes).
  const TimesAsRead& Times() const { return times_; }

 private:
  const RegionalSettings& settings_;
  Catalogue catalogue_;
  ProgressLine progress_;
  bool keepTimes_;
  TimesAsRead times_;
};

// Threads that list folders ahead, and threads that write: two keep both cores of a small machine
// busy while the calling thread changes, journals and prints in walk order.
// The changes themselves cost far less than reading and writing an entry: threads of their own
// for them only add hand-overs between threads (and an apply of 100,000 files took about a tenth
// longer with two).
constexpr unsigned kReadThreads = 2;
constexpr unsigned kWriteThreads = 2;
// Entries printed at a time.
constexpr std::size_t kPrintBatch = 4096;

// The PATH operands of a command, each read as the window adds it: a folder with everything below
// it, anything else on its own. What could not be read is named on standard error when its turn
// comes.
class Operands {
 public:
  explicit Operands(const std::vector<std::string>& operands) : given_(operands) {
    for (const std::string& operand : operands) {
      StreamPath& p = paths_.emplace_back();
      std::string& missing = missing_.emplace_back();
      const std::optional<std::string> named = OperandPath(operand, missing);
      if (!named) {
        p.kind = StreamPath::Kind::Missing;
        continue;
      }
      p.path = *named;
      std::error_code ec;
      const auto status = std::filesystem::symlink_status(p.path, ec);
      if (ec || !std::filesystem::exists(status)) {
        p.kind = StreamPath::Kind::Missing;
        missing = ec ? ec.message() : std::string("No such file or directory");
      } else {
        p.kind = std::filesystem::is_directory(status) ? StreamPath::Kind::Folder
                                                       : StreamPath::Kind::Item;
      }
    }
  }

  const std::vector<StreamPath>& Paths() const { return paths_; }
  // Whether every path was read whole.
  bool Complete() const { return complete_; }

  // Names what reading a path missed.
  void Done(const PathStreamed& read) {
    const std::string& operand = given_[read.index];
    switch (paths_[read.index].kind) {
      case StreamPath::Kind::Missing:
        Warn(operand + ": " + missing_[read.index]);
        complete_ = false;
        return;
      case StreamPath::Kind::Item:
        if (!read.found) {
          Warn(operand + ": cannot be read");
          complete_ = false;
        }
        return;
      case StreamPath::Kind::Folder:
        if (const std::string problems = DescribeReadProblems(read.summary); !problems.empty()) {
          Warn(operand + ": " + problems);
          for (const std::string& problem : read.summary.firstProblems) Warn(problem);
          complete_ = false;
        }
        return;
    }
  }

 private:
  std::vector<std::string> given_;
  std::vector<StreamPath> paths_;
  std::vector<std::string> missing_;  // why, for a missing path
  bool complete_ = true;
};

// A column after the path: where copy-related took the times from, where from-contents found
// them.
struct SourceColumn {
  const char* title;
  const char* key;
  ColumnKind kind;
};
constexpr SourceColumn kCopyFromColumn = {"Copy From", "copy_from", ColumnKind::CopyFromFullPath};
constexpr SourceColumn kDateSourceColumn = {"Source", "date_source", ColumnKind::DateSource};

// Prints entries: for each kind taking part its current time (and, for a change, its preview),
// then the path (and the source column, if any).
class EntryPrinter {
 public:
  EntryPrinter(OutputFormat format, const PerKind<bool>& kinds, bool previews,
               const SourceColumn* source, bool hold)
      : kinds_(kinds),
        previews_(previews),
        source_(source),
        writer_(format, Columns(kinds, previews, source), stdout, hold) {}

  void Print(const FileEntry& e) {
    // An entry's texts may be made when asked for: they live here until the row is written
    // (AddRow copies what it keeps).
    texts_.clear();
    for (const TimeKind t : kTimeKinds) {
      if (!kinds_[t]) continue;
      texts_.push_back(e.CurrentTime(t));
      if (previews_) texts_.push_back(e.PreviewTime(t));
    }
    texts_.push_back(e.FullPath());
    if (source_ != nullptr) texts_.push_back(e.Text(source_->kind));
    cells_.assign(texts_.begin(), texts_.end());
    writer_.AddRow(cells_);
  }
  void Print(const NodeList& nodes) {
    for (const auto& node : nodes) Print(node->entry);
  }
  void Finish() { writer_.Finish(); }

 private:
  static std::vector<OutputColumn> Columns(const PerKind<bool>& kinds, bool previews,
                                           const SourceColumn* source) {
    std::vector<OutputColumn> columns;
    for (const TimeKind t : kTimeKinds) {
      const auto k = static_cast<std::size_t>(t);
      if (!kinds[t]) continue;
      columns.push_back({std::string(kKindTitles[k]) + " Time", kKindKeys[k], true});
      if (previews)
        columns.push_back({std::string(kKindTitles[k]) + " Preview",
                           std::string(kKindKeys[k]) + "_preview", true});
    }
    columns.push_back({"Path", "path", false});
    if (source != nullptr) columns.push_back({source->title, source->key, true});
    return columns;
  }

  PerKind<bool> kinds_;
  bool previews_;
  const SourceColumn* source_;
  TableWriter writer_;
  std::vector<std::string> texts_;
  std::vector<std::string_view> cells_;
};

// Prints every entry of a whole list, in walk order.
void PrintEntries(Catalogue& catalogue, OutputFormat format, const PerKind<bool>& kinds,
                  bool previews, const SourceColumn* source) {
  EntryPrinter printer(format, kinds, previews, source, false);
  catalogue.Walk([&](const CatalogueNode& node) { printer.Print(node.entry); });
  printer.Finish();
}

// The undo history's folder; throws JournalError when no home folder is known.
std::string HistoryFolder() {
  const std::string folder = JournalFolder();
  if (folder.empty())
    throw JournalError("no home folder is known for the undo history; give --journal FILE");
  return folder;
}

// Writes the previews of every entry, after recording the times being replaced, and prints the
// report. Returns the exit status.
int ApplyList(ListController& ctrl, Listing& listing, const CommandLine& cl, bool complete) {
  if (cl.journal) {
    ctrl.JournalFile = AbsolutePath(*cl.journal);
  } else {
    ctrl.HistoryFolder = HistoryFolder();
    ctrl.HistoryOrigin = "cli";
  }
  // The tree was read a moment ago: the journal records the times that read found.
  ctrl.JournalTimes = &listing.Times();
  // The real file system takes calls from several threads; two keep both cores of a small
  // machine busy, and the results stay in walk order.
  ctrl.WriteThreads = 2;
  const ApplySnapshot snapshot = ctrl.TakeApplySnapshot();
  ProgressLine& progress = listing.Progress();
  const std::string total = std::to_string(snapshot.items.size());
  const ApplyResult result = ctrl.WriteApplySnapshot(snapshot, [&](std::size_t done) {
    if (progress.Enabled())
      progress.Show("entries written: " + std::to_string(done) + " of " + total);
    return true;
  });
  progress.Clear();
  // The list ends with the command, so it is not brought up to date (FinishApply): the report
  // alone is made.
  const std::string report = ApplyReport(snapshot, result, ctrl.Settings());
  // An apply of the history that wrote nothing left no journal.
  if (!ctrl.LastJournal.empty()) std::printf("undo journal: %s\n", ctrl.LastJournal.c_str());
  std::printf("%s\n", report.c_str());
  return complete && result.written == result.visited ? kExitOk : kExitFailed;
}

// A --journal that may not take the journal is a bad command line: it is told before anything
// is written (before the tree is read, and again with it, when list is given).
void CheckJournalOption(const CommandLine& cl, const Catalogue* list) {
  if (!cl.apply || !cl.journal) return;
  const std::string file = AbsolutePath(*cl.journal);
  if (const std::string problem = JournalTargetProblem(file, list); !problem.empty())
    throw UsageError("--journal " + file + ": " + problem);
}

// Reads the rest of a stream, so that every path is told done.
void ReadToEnd(TreeStream& stream) {
  EntryBatch rest;
  while (stream.Next(rest, kPrintBatch)) rest.Clear();
}

// Prints every entry with its preview; nothing is printed when the change fails part way. With
// readAllFirst every entry is read before the first is changed.
int PrintPreviews(TreeStream& stream, const BatchChange& change, const CommandLine& cl,
                  const PerKind<bool>& kinds, const Operands& operands, bool readAllFirst) {
  EntryPrinter printer(cl.format, kinds, true,
                       *cl.subcommand == Subcommand::CopyRelated ? &kCopyFromColumn : nullptr,
                       true);
  const auto print = [&](EntryBatch& batch) {
    Catalogue entries;
    entries.AttachTopLevel(std::move(batch.nodes));
    batch.Clear();
    change(entries);
    printer.Print(entries.TopLevel());
  };
  try {
    if (readAllFirst) {
      std::vector<EntryBatch> read;
      for (EntryBatch batch; stream.Next(batch, kPrintBatch); batch = EntryBatch())
        read.push_back(std::move(batch));
      for (EntryBatch& batch : read) print(batch);
    } else {
      for (EntryBatch batch; stream.Next(batch, kPrintBatch);) print(batch);
    }
  } catch (...) {
    // As when everything is read before the change: every path is told done first.
    ReadToEnd(stream);
    throw;
  }
  printer.Finish();
  return operands.Complete() ? kExitOk : kExitFailed;
}

// Applies a change batch by batch as the stream hands the entries over (StreamedApply), with the
// journal in the undo history unless --journal names one, and prints the report.
int ApplyStreamed(TreeStream& stream, const BatchChange& change, const CommandLine& cl,
                  const RegionalSettings& settings, const Operands& operands,
                  ProgressLine& progress, bool readAllFirst) {
  const bool history = !cl.journal;
  const std::string folder = history ? HistoryFolder() : std::string();
  StreamedApplyOptions options;
  options.journalFile = history ? NewHistoryJournalPath(folder, "cli") : AbsolutePath(*cl.journal);
  options.writeThreads = kWriteThreads;
  options.readAllFirst = readAllFirst;
  const ApplyTally tally = StreamedApply(
      stream, change, settings, platform::RealFileSystem(), options, [&](std::size_t done) {
        if (progress.Enabled()) progress.Show("entries written: " + std::to_string(done));
        return true;
      });
  progress.Clear();
  bool journalKept = true;
  if (history) {
    const std::optional<HistoryItem> recorded = DescribeJournalFile(options.journalFile);
    journalKept =
        SettleHistoryJournal(folder, options.journalFile, !recorded || recorded->entries > 0);
  }
  if (journalKept) std::printf("undo journal: %s\n", options.journalFile.c_str());
  std::printf("%s\n", tally.Report(settings).c_str());
  return operands.Complete() && tally.written == tally.visited ? kExitOk : kExitFailed;
}

// What a change command asks for, read from its options before any file is read: the times
// given, which need the user's settings, are checked then, and so is copy-related's folder.
struct ChangeRequest {
  PerKind<bool> kinds;  // the kinds taking part
  PerKind<GivenTime> setTimes;
  PerKind<KindShift> shifts;
  PerKind<TimeKind> sources;
  std::string fromFolder;  // absolute
};

ChangeRequest ReadChangeRequest(const CommandLine& cl, const RegionalSettings& settings) {
  ChangeRequest request;
  switch (*cl.subcommand) {
    case Subcommand::Set: {
      const int year = CurrentLocalYear();
      for (const TimeKind k : kTimeKinds) {
        request.kinds[k] = cl.setTimes[k].has_value();
        if (request.kinds[k])
          request.setTimes[k] = ReadTimeArgument(*cl.setTimes[k], settings, year);
      }
      break;
    }
    case Subcommand::Shift:
      for (const TimeKind k : kTimeKinds) {
        request.kinds[k] = cl.shifts[k].has_value();
        if (request.kinds[k]) request.shifts[k] = *cl.shifts[k];
      }
      break;
    case Subcommand::CopyOther:
      for (const TimeKind k : kTimeKinds) {
        request.kinds[k] = cl.copySources[k].has_value();
        if (request.kinds[k]) request.sources[k] = *cl.copySources[k];
      }
      break;
    case Subcommand::CopyRelated: {
      request.kinds = cl.copyKinds;
      request.fromFolder = AbsolutePath(cl.fromFolder);
      std::error_code ec;
      if (!std::filesystem::is_directory(request.fromFolder, ec))
        throw UsageError("--from " + cl.fromFolder + ": not a folder");
      break;
    }
    case Subcommand::FromContents:
      request.kinds = cl.contentKinds;
      break;
    case Subcommand::List:
    case Subcommand::Undo:
    case Subcommand::History:
      break;
  }
  return request;
}

int RunChangeOnList(const CommandLine& cl, const RegionalSettings& settings);

// Whether a change must see the whole list at once: from-contents reads files on threads over
// the whole list, copy-related by path pairs entries by their places below their top folders,
// and a --journal inside a tree being changed must be checked against every entry before
// anything is written.
bool NeedsWholeList(const CommandLine& cl) {
  const Subcommand s = *cl.subcommand;
  if (s == Subcommand::FromContents) return true;
  if (s == Subcommand::CopyRelated && cl.match == RelatedMatchRule::Path) return true;
  if (!cl.apply || !cl.journal) return false;
  std::error_code ec;
  const std::string journal =
      std::filesystem::weakly_canonical(AbsolutePath(*cl.journal), ec).string();
  if (ec) return true;
  for (const std::string& operand : cl.operands) {
    const std::string path = std::filesystem::weakly_canonical(AbsolutePath(operand), ec).string();
    if (ec) return true;
    if (journal == path ||
        (journal.starts_with(path) && (path.ends_with('/') || journal[path.size()] == '/')))
      return true;
  }
  return false;
}

int RunChange(const CommandLine& cl, const RegionalSettings& settings) {
  if (NeedsWholeList(cl)) return RunChangeOnList(cl, settings);
  const Subcommand s = *cl.subcommand;
  CheckJournalOption(cl, nullptr);

  const ChangeRequest request = ReadChangeRequest(cl, settings);
  const PerKind<bool>& kinds = request.kinds;
  BatchChange change;
  std::optional<RelatedFilesIndex> related;
  // What the change tells about the times it had to resolve, after the table or the report.
  std::mutex noteMutex;
  std::string setNote;
  SkippedTimes skipped;
  switch (s) {
    case Subcommand::Set:
      change = [&](Catalogue& batch) {
        // The note depends on the times given alone: every batch tells the same.
        std::string note = SimpleChange(batch, settings, kinds, request.setTimes);
        const std::lock_guard<std::mutex> lock(noteMutex);
        if (setNote.empty()) setNote = std::move(note);
      };
      break;
    case Subcommand::Shift:
      change = [&](Catalogue& batch) {
        const SkippedTimes found = ShiftPreviews(batch, settings, kinds, request.shifts);
        const std::lock_guard<std::mutex> lock(noteMutex);
        skipped.Merge(found);
      };
      break;
    case Subcommand::CopyOther:
      change = [&](Catalogue& batch) { CopyFromOtherDate(batch, kinds, request.sources); };
      break;
    case Subcommand::CopyRelated:
      // Only the searched tree is held, by name; the entries come batch by batch. It is
      // searched when the first batch is changed, after the entries read first (see below).
      change = [&](Catalogue& batch) {
        if (!related) related.emplace(request.fromFolder);
        related->Give(batch, settings, kinds);
        // Without kinds named, an entry whose file system cannot set creation times keeps its
        // own.
        if (cl.copyKindsByFileSystem)
          KeepCreationTimesWhereNotSettable(batch, platform::RealFileSystem());
      };
      break;
    case Subcommand::FromContents:
    case Subcommand::List:
    case Subcommand::Undo:
    case Subcommand::History:
      return kExitUsage;
  }

  Operands operands(cl.operands);
  // Paths inside one another (or a searched folder among them): every entry is read before the
  // first is changed, as the window reads its list before any change, so that no entry is read
  // after another was written or after the search listed its folder.
  std::vector<StreamPath> compared = operands.Paths();
  if (s == Subcommand::CopyRelated)
    compared.push_back({request.fromFolder, StreamPath::Kind::Folder});
  const bool readAllFirst = PathsOverlap(compared);

  ProgressLine progress(stderr);
  TreeStream stream(operands.Paths(), settings, kReadThreads, [&](const PathStreamed& read) {
    progress.Clear();
    operands.Done(read);
  });
  const int status =
      cl.apply ? ApplyStreamed(stream, change, cl, settings, operands, progress, readAllFirst)
               : PrintPreviews(stream, change, cl, kinds, operands, readAllFirst);
  std::fflush(stdout);
  Note(setNote);
  Note(skipped.Text());
  if (related) {
    RelatedSearch met;
    met.namesFoundMoreThanOnce = related->NamesFoundMoreThanOnce();
    met.entriesSharingAName = related->EntriesSharingAName();
    if (const std::string note = DescribeRelatedSearch(met); !note.empty()) Warn(note);
  }
  return status;
}

// A change over the whole list, read before anything changes, as the window makes it.
int RunChangeOnList(const CommandLine& cl, const RegionalSettings& settings) {
  Listing listing(settings, cl.apply);
  const Subcommand s = *cl.subcommand;
  CheckJournalOption(cl, nullptr);

  const ChangeRequest request = ReadChangeRequest(cl, settings);
  const PerKind<bool>& kinds = request.kinds;

  const bool complete = listing.Read(cl.operands);
  CheckJournalOption(cl, &listing.GetCatalogue());
  ListController ctrl(listing.GetCatalogue(), settings);
  std::string foundReport;  // from-contents: what was found
  switch (s) {
    case Subcommand::Set:
      Note(ctrl.SimpleChange(kinds, request.setTimes));
      break;
    case Subcommand::Shift:
      Note(ctrl.PieceChange(kinds, request.shifts));
      break;
    case Subcommand::CopyOther:
      ctrl.CopyFromOtherDate(kinds, request.sources);
      break;
    case Subcommand::CopyRelated: {
      // The search shows two columns in the store it is given: a store in memory, so that the
      // window's configuration file is left alone.
      ConfigStore columns = ConfigStore::BuiltInOnly();
      ctrl.ColumnConfig = &columns;
      const RelatedFilesResult related =
          ctrl.CopyFromRelatedFiles(kinds, request.fromFolder, cl.match);
      ctrl.ColumnConfig = nullptr;
      if (!related.searchNote.empty()) Warn(related.searchNote);
      // Without kinds named, an entry whose file system cannot set creation times keeps its own.
      if (cl.copyKindsByFileSystem) ctrl.KeepCreationTimesWhereNotSettable();
      break;
    }
    case Subcommand::FromContents: {
      ProgressLine& progress = listing.Progress();
      const std::string total = std::to_string(listing.GetCatalogue().CountNodes());
      const DatesFromContentsResult found =
          ctrl.DatesFromContents(kinds, cl.contentOptions, [&](std::size_t done) {
            if (progress.Enabled())
              progress.Show("entries read for dates: " + std::to_string(done) + " of " + total);
            return true;
          });
      progress.Clear();
      // Without kinds named, an entry whose file system cannot set creation times keeps its own.
      if (cl.contentKindsByFileSystem) ctrl.KeepCreationTimesWhereNotSettable();
      foundReport = DatesFromContentsReport(found);
      break;
    }
    case Subcommand::List:
    case Subcommand::Undo:
    case Subcommand::History:
      break;
  }

  // What from-contents found follows the table (or the apply's report), on standard error, so
  // that standard output keeps the table alone.
  const auto tellFound = [&foundReport] {
    if (foundReport.empty()) return;
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", foundReport.c_str());
  };
  if (cl.apply) {
    const int status = ApplyList(ctrl, listing, cl, complete);
    tellFound();
    return status;
  }
  const SourceColumn* source = s == Subcommand::CopyRelated    ? &kCopyFromColumn
                               : s == Subcommand::FromContents ? &kDateSourceColumn
                                                               : nullptr;
  PrintEntries(listing.GetCatalogue(), cl.format, kinds, true, source);
  tellFound();
  return complete ? kExitOk : kExitFailed;
}

int RunList(const CommandLine& cl, const RegionalSettings& settings) {
  Operands operands(cl.operands);
  ProgressLine progress(stderr);
  TreeStream stream(operands.Paths(), settings, kReadThreads, [&](const PathStreamed& read) {
    progress.Clear();
    operands.Done(read);
  });
  EntryPrinter printer(cl.format, PerKind<bool>{true, true, true}, false, nullptr, false);
  EntryBatch batch;
  while (stream.Next(batch, kPrintBatch)) {
    printer.Print(batch.nodes);
    batch.Clear();
    if (progress.Enabled()) progress.Show("items read: " + std::to_string(stream.HandedOver()));
  }
  progress.Clear();
  printer.Finish();
  return operands.Complete() ? kExitOk : kExitFailed;
}

int RunUndo(const CommandLine& cl, const RegionalSettings& settings) {
  Catalogue none;
  ListController ctrl(none, settings);
  if (cl.operands.empty())
    ctrl.HistoryFolder = HistoryFolder();
  else
    ctrl.JournalFile = cl.operands.front();
  const std::optional<HistoryItem> next = ctrl.NextUndo();
  // A journal named but missing or unreadable: say why.
  if (!next && !cl.operands.empty()) LoadJournal(cl.operands.front());
  if (next && cl.operands.empty())
    std::printf("undo of %s: %s\n", ApplyDescription(*next, settings).c_str(), next->file.c_str());
  ProgressLine progress(stderr);
  const std::string total = next ? std::to_string(next->entries) : std::string("?");
  const UndoRun run = ctrl.UndoJournalFile(
      [&](std::size_t done) {
        if (progress.Enabled())
          progress.Show("entries written: " + std::to_string(done) + " of " + total);
        return true;
      },
      next);
  progress.Clear();
  std::printf("%s\n", ctrl.FinishUndo(run).c_str());
  return run.result.written == run.result.visited ? kExitOk : kExitFailed;
}

// The applies of the undo history, newest first.
int RunHistory(const CommandLine& cl, const RegionalSettings& settings) {
  const std::string folder = JournalFolder();
  const std::vector<HistoryItem> items =
      folder.empty() ? std::vector<HistoryItem>{} : ListHistory(folder);
  std::vector<std::array<std::string, 4>> rows;
  for (const HistoryItem& item : items) {
    rows.push_back(
        {AppliedAtText(item, settings), std::to_string(item.entries), item.origin, item.file});
  }
  TableWriter writer(cl.format,
                     {{"Applied", "applied", false},
                      {"Entries", "entries", false},
                      {"From", "from", false},
                      {"Journal", "journal", false}},
                     stdout);
  for (const auto& row : rows) writer.AddRow({row[0], row[1], row[2], row[3]});
  writer.Finish();
  return kExitOk;
}

}  // namespace

int RunCommand(const CommandLine& commandLine) {
  const RegionalSettings settings = ReadRegionalSettings();
  switch (*commandLine.subcommand) {
    case Subcommand::List:
      return RunList(commandLine, settings);
    case Subcommand::Undo:
      return RunUndo(commandLine, settings);
    case Subcommand::History:
      return RunHistory(commandLine, settings);
    case Subcommand::Set:
    case Subcommand::Shift:
    case Subcommand::CopyOther:
    case Subcommand::CopyRelated:
    case Subcommand::FromContents:
      return RunChange(commandLine, settings);
  }
  return kExitUsage;
}

}  // namespace stampwright::cli
