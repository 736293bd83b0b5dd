#include "cli/run_command.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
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
#include "core/catalogue/catalogue.h"
#include "core/catalogue/creation_time_reach.h"
#include "core/catalogue/current_year.h"
#include "core/catalogue/locale_patterns.h"
#include "core/catalogue/streamed_apply.h"
#include "core/catalogue/tree_stream.h"
#include "core/catalogue/undo_apply.h"
#include "core/changers/copy_from_other_date.h"
#include "core/changers/piece_change.h"
#include "core/changers/related_files_index.h"
#include "core/changers/simple_change.h"
#include "core/platform/file_system.h"

namespace stampwright::cli {
namespace {

constexpr std::array<const char*, 3> kKindTitles = {"Create", "Access", "Write"};
constexpr std::array<const char*, 3> kKindKeys = {"create", "access", "write"};

void Warn(const std::string& text) { std::fprintf(stderr, "stampwright-cli: %s\n", text.c_str()); }

// A path as given, made absolute (so that a journal names the same files from anywhere) and
// without trailing "/" (except the root folder itself).
std::string AbsolutePath(const std::string& given) {
  std::error_code ec;
  std::string path = std::filesystem::absolute(given, ec).string();
  if (ec) path = given;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Threads that list folders ahead, and threads that write: two keep both cores of a small machine
// busy while the calling thread changes, journals and prints in walk order.
constexpr unsigned kReadThreads = 2;
constexpr unsigned kWriteThreads = 2;
constexpr unsigned kChangeThreads = 2;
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
      p.path = AbsolutePath(operand);
      std::error_code ec;
      const auto status = std::filesystem::symlink_status(p.path, ec);
      std::string& missing = missing_.emplace_back();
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
  void Done(const PathRead& read) {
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

// Prints entries: for each kind taking part its current time (and, for a change, its preview),
// then the path (and, for copy-related, where the times come from).
class EntryPrinter {
 public:
  EntryPrinter(OutputFormat format, const PerKind<bool>& kinds, bool previews, bool copyFrom,
               bool hold)
      : kinds_(kinds),
        previews_(previews),
        copyFrom_(copyFrom),
        writer_(format, Columns(kinds, previews, copyFrom), stdout, hold) {}

  void Print(const NodeList& nodes) {
    for (const auto& node : nodes) {
      const FileEntry& e = node->entry;
      cells_.clear();
      for (const TimeKind t : kTimeKinds) {
        if (!kinds_[t]) continue;
        cells_.push_back(e.CurrentTime(t));
        if (previews_) cells_.push_back(e.PreviewTime(t));
      }
      cells_.push_back(e.FullPath());
      if (copyFrom_) cells_.push_back(e.Text(ColumnKind::CopyFromFullPath));
      writer_.AddRow(cells_);
    }
  }
  void Finish() { writer_.Finish(); }

 private:
  static std::vector<OutputColumn> Columns(const PerKind<bool>& kinds, bool previews,
                                           bool copyFrom) {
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
    if (copyFrom) columns.push_back({"Copy From", "copy_from", true});
    return columns;
  }

  PerKind<bool> kinds_;
  bool previews_;
  bool copyFrom_;
  TableWriter writer_;
  std::vector<std::string_view> cells_;
};

// A new journal file for one apply of the command line, in the program's state folder.
std::string NewJournalPath() {
  const std::string folder = JournalFolder();
  if (folder.empty())
    throw JournalError("no home folder is known for the undo journal; give --journal FILE");
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  return folder + "/cli-" + stamp + "-" + std::to_string(::getpid()) + ".journal";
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
  EntryPrinter printer(cl.format, kinds, true, *cl.subcommand == Subcommand::CopyRelated, true);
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

// Writes the previews of every entry, after recording the times being replaced, and prints the
// report. Returns the exit status.
int Apply(TreeStream& stream, const BatchChange& change, const CommandLine& cl,
          const RegionalSettings& settings, const Operands& operands, ProgressLine& progress,
          bool readAllFirst) {
  StreamedApplyOptions options;
  options.journalFile = cl.journal ? AbsolutePath(*cl.journal) : NewJournalPath();
  options.writeThreads = kWriteThreads;
  // Every change but copy-related gives each entry what depends on that entry alone.
  if (*cl.subcommand != Subcommand::CopyRelated) options.changeThreads = kChangeThreads;
  options.readAllFirst = readAllFirst;
  const ApplyTally tally = StreamedApply(
      stream, change, settings, platform::RealFileSystem(), options, [&](std::size_t done) {
        if (progress.Enabled()) progress.Show("entries written: " + std::to_string(done));
        return true;
      });
  progress.Clear();
  std::printf("undo journal: %s\n%s\n", options.journalFile.c_str(),
              tally.Report(settings).c_str());
  return operands.Complete() && tally.written == tally.visited ? kExitOk : kExitFailed;
}

int RunChange(const CommandLine& cl, const RegionalSettings& settings) {
  const Subcommand s = *cl.subcommand;

  // Values that need the user's settings, and the folder to copy from, are checked before any
  // file is read.
  PerKind<bool> kinds;
  BatchChange change;
  PerKind<std::string> setTexts;
  PerKind<KindShift> shifts;
  PerKind<TimeKind> sources;
  std::optional<RelatedFilesIndex> related;
  switch (s) {
    case Subcommand::Set: {
      const int year = CurrentLocalYear();
      for (const TimeKind k : kTimeKinds) {
        kinds[k] = cl.setTimes[k].has_value();
        if (kinds[k]) setTexts[k] = TimeArgumentToText(*cl.setTimes[k], settings, year);
      }
      change = [&](Catalogue& batch) { SimpleChange(batch, kinds, setTexts); };
      break;
    }
    case Subcommand::Shift:
      for (const TimeKind k : kTimeKinds) {
        kinds[k] = cl.shifts[k].has_value();
        if (kinds[k]) shifts[k] = *cl.shifts[k];
      }
      change = [&](Catalogue& batch) { PieceChange(batch, settings, kinds, shifts); };
      break;
    case Subcommand::CopyOther:
      for (const TimeKind k : kTimeKinds) {
        kinds[k] = cl.copySources[k].has_value();
        if (kinds[k]) sources[k] = *cl.copySources[k];
      }
      change = [&](Catalogue& batch) { CopyFromOtherDate(batch, kinds, sources); };
      break;
    case Subcommand::CopyRelated: {
      kinds = cl.copyKinds;
      const std::string from = AbsolutePath(cl.fromFolder);
      std::error_code ec;
      if (!std::filesystem::is_directory(from, ec))
        throw UsageError("--from " + cl.fromFolder + ": not a folder");
      // Only the searched tree is held, by name; the entries come batch by batch. It is
      // searched when the first batch is changed, after the entries read first (see below).
      change = [&, from](Catalogue& batch) {
        if (!related) related.emplace(from);
        related->Give(batch, settings, kinds);
        // Without kinds named, an entry whose file system cannot set creation times keeps its
        // own.
        if (cl.copyKindsByFileSystem)
          KeepCreationTimesWhereNotSettable(batch, platform::RealFileSystem());
      };
      break;
    }
    case Subcommand::List:
    case Subcommand::Undo:
      return kExitUsage;
  }

  Operands operands(cl.operands);
  // Paths inside one another (or a searched folder among them): every entry is read before the
  // first is changed, as the window reads its list before any change, so that no entry is read
  // after another was written or after the search listed its folder.
  std::vector<StreamPath> compared = operands.Paths();
  if (s == Subcommand::CopyRelated)
    compared.push_back({AbsolutePath(cl.fromFolder), StreamPath::Kind::Folder});
  const bool readAllFirst = PathsOverlap(compared);

  ProgressLine progress(stderr);
  TreeStream stream(operands.Paths(), settings, kReadThreads, [&](const PathRead& read) {
    progress.Clear();
    operands.Done(read);
  });
  if (cl.apply) return Apply(stream, change, cl, settings, operands, progress, readAllFirst);
  return PrintPreviews(stream, change, cl, kinds, operands, readAllFirst);
}

int RunList(const CommandLine& cl, const RegionalSettings& settings) {
  Operands operands(cl.operands);
  ProgressLine progress(stderr);
  TreeStream stream(operands.Paths(), settings, kReadThreads, [&](const PathRead& read) {
    progress.Clear();
    operands.Done(read);
  });
  EntryPrinter printer(cl.format, PerKind<bool>{true, true, true}, false, false, false);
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
  std::vector<JournalEntry> entries = LoadJournal(cl.operands.front());
  ProgressLine progress(stderr);
  const std::string total = std::to_string(entries.size());
  const UndoRun run =
      UndoJournal(std::move(entries), platform::RealFileSystem(), [&](std::size_t done) {
        if (progress.Enabled())
          progress.Show("entries written: " + std::to_string(done) + " of " + total);
        return true;
      });
  progress.Clear();
  std::printf("%s\n", UndoReport(run, settings).c_str());
  return run.result.written == run.result.visited ? kExitOk : kExitFailed;
}

}  // namespace

int RunCommand(const CommandLine& commandLine) {
  const RegionalSettings settings = ReadRegionalSettings();
  switch (*commandLine.subcommand) {
    case Subcommand::List:
      return RunList(commandLine, settings);
    case Subcommand::Undo:
      return RunUndo(commandLine, settings);
    case Subcommand::Set:
    case Subcommand::Shift:
    case Subcommand::CopyOther:
    case Subcommand::CopyRelated:
      return RunChange(commandLine, settings);
  }
  return kExitUsage;
}

}  // namespace stampwright::cli
