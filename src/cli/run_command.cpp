#include "cli/run_command.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <deque>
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
#include "core/catalogue/calendar.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/current_year.h"
#include "core/catalogue/locale_patterns.h"
#include "core/catalogue/times_as_read.h"
#include "core/catalogue/undo_apply.h"
#include "core/catalogue/undo_history.h"
#include "core/changers/dates_from_contents.h"
#include "core/columns/config_store.h"
#include "core/controller/list_controller.h"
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

// A column after the path: where copy-related took the times from, where from-contents found
// them.
struct SourceColumn {
  const char* title;
  const char* key;
  ColumnKind kind;
};
constexpr SourceColumn kCopyFromColumn = {"Copy From", "copy_from", ColumnKind::CopyFromFullPath};
constexpr SourceColumn kDateSourceColumn = {"Source", "date_source", ColumnKind::DateSource};

// Prints every entry: for each kind taking part its current time (and, for a change, its
// preview), then the path (and the source column, if any).
void PrintEntries(Catalogue& catalogue, OutputFormat format, const PerKind<bool>& kinds,
                  bool previews, const SourceColumn* source) {
  std::vector<OutputColumn> columns;
  for (const TimeKind t : kTimeKinds) {
    const auto k = static_cast<std::size_t>(t);
    if (!kinds[t]) continue;
    columns.push_back({std::string(kKindTitles[k]) + " Time", kKindKeys[k], true});
    if (previews)
      columns.push_back(
          {std::string(kKindTitles[k]) + " Preview", std::string(kKindKeys[k]) + "_preview", true});
  }
  columns.push_back({"Path", "path", false});
  if (source != nullptr) columns.push_back({source->title, source->key, true});

  TableWriter writer(format, std::move(columns), stdout);
  // An entry's texts are made when asked for; the text format lines its columns up at the end,
  // so it keeps every row's texts until then.
  std::deque<std::string> texts;
  const bool keepRows = format == OutputFormat::Text;
  std::vector<std::string_view> cells;
  catalogue.Walk([&](const CatalogueNode& node) {
    const FileEntry& e = node.entry;
    if (!keepRows) texts.clear();
    const std::size_t first = texts.size();
    for (const TimeKind t : kTimeKinds) {
      if (!kinds[t]) continue;
      texts.push_back(e.CurrentTime(t));
      if (previews) texts.push_back(e.PreviewTime(t));
    }
    texts.push_back(e.FullPath());
    if (source != nullptr) texts.push_back(e.Text(source->kind));
    cells.assign(texts.begin() + static_cast<std::ptrdiff_t>(first), texts.end());
    writer.AddRow(cells);
  });
  writer.Finish();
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
int Apply(ListController& ctrl, Listing& listing, const CommandLine& cl, bool complete) {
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

int RunChange(const CommandLine& cl, const RegionalSettings& settings) {
  Listing listing(settings, cl.apply);
  const Subcommand s = *cl.subcommand;
  CheckJournalOption(cl, nullptr);

  // Values that need the user's settings are checked before any file is read.
  PerKind<GivenTime> setTimes;
  if (s == Subcommand::Set) {
    const int year = CurrentLocalYear();
    for (const TimeKind k : kTimeKinds)
      if (cl.setTimes[k]) setTimes[k] = ReadTimeArgument(*cl.setTimes[k], settings, year);
  }

  const bool complete = listing.Read(cl.operands);
  CheckJournalOption(cl, &listing.GetCatalogue());
  ListController ctrl(listing.GetCatalogue(), settings);
  PerKind<bool> kinds;
  std::string foundReport;  // from-contents: what was found
  switch (s) {
    case Subcommand::Set:
      for (const TimeKind k : kTimeKinds) kinds[k] = cl.setTimes[k].has_value();
      Note(ctrl.SimpleChange(kinds, setTimes));
      break;
    case Subcommand::Shift: {
      PerKind<KindShift> shifts;
      for (const TimeKind k : kTimeKinds) {
        kinds[k] = cl.shifts[k].has_value();
        if (kinds[k]) shifts[k] = *cl.shifts[k];
      }
      Note(ctrl.PieceChange(kinds, shifts));
      break;
    }
    case Subcommand::CopyOther: {
      PerKind<TimeKind> sources;
      for (const TimeKind k : kTimeKinds) {
        kinds[k] = cl.copySources[k].has_value();
        if (kinds[k]) sources[k] = *cl.copySources[k];
      }
      ctrl.CopyFromOtherDate(kinds, sources);
      break;
    }
    case Subcommand::CopyRelated: {
      kinds = cl.copyKinds;
      const std::string from = AbsolutePath(cl.fromFolder);
      std::error_code ec;
      if (!std::filesystem::is_directory(from, ec))
        throw UsageError("--from " + cl.fromFolder + ": not a folder");
      // The search shows two columns in the store it is given: a store in memory, so that the
      // window's configuration file is left alone.
      ConfigStore columns = ConfigStore::BuiltInOnly();
      ctrl.ColumnConfig = &columns;
      const RelatedFilesResult related = ctrl.CopyFromRelatedFiles(kinds, from, cl.match);
      ctrl.ColumnConfig = nullptr;
      if (!related.searchNote.empty()) Warn(related.searchNote);
      // Without kinds named, an entry whose file system cannot set creation times keeps its own.
      if (cl.copyKindsByFileSystem) ctrl.KeepCreationTimesWhereNotSettable();
      break;
    }
    case Subcommand::FromContents: {
      kinds = cl.contentKinds;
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
    const int status = Apply(ctrl, listing, cl, complete);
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
  Listing listing(settings, false);
  const bool complete = listing.Read(cl.operands);
  PrintEntries(listing.GetCatalogue(), cl.format, PerKind<bool>{true, true, true}, false, nullptr);
  return complete ? kExitOk : kExitFailed;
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
