// Runs the built stampwright-cli on temporary trees.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "cli_run_helpers.h"
#include "support/date_fixtures.h"
#include "support/temp_tree.h"

namespace stampwright::testing {
namespace {

// Every command's help goes to standard output with status 0 and starts with its own usage line.
// "help COMMAND" must print exactly the same text as "COMMAND --help", so both routes share one
// help source.
TEST(CliHelp, EveryCommandHasHelpOnStandardOutput) {
  TempTree t;
  const CliRun overview = RunCli({"--help"});
  EXPECT_EQ(overview.status, 0);
  EXPECT_NE(overview.out.find("Usage: stampwright-cli COMMAND"), std::string::npos);
  // The overview help writes nothing to standard error; a usage error, by contrast, goes only to
  // standard error, as the next test checks.
  EXPECT_TRUE(overview.err.empty());
  for (const char* command :
       {"list", "set", "shift", "copy-other", "copy-related", "from-contents", "undo", "history"}) {
    const CliRun help = RunCli({command, "--help"});
    EXPECT_EQ(help.status, 0) << command;
    EXPECT_TRUE(help.out.starts_with(std::string("Usage: stampwright-cli ") + command)) << help.out;
    // Comparing whole outputs means any drift between the two help routes fails here, not just a
    // different first line.
    EXPECT_EQ(RunCli({"help", command}).out, help.out);
  }
}

// Each bad command line ends with status 2, a reason on standard error that points to --help, and
// an empty standard output. So no dry-run table or report is printed once parsing fails.
TEST(CliHelp, UsageErrorsEndWithStatus2AndSayWhyOnStandardError) {
  TempTree t;
  const std::string file = t.File("a.txt");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // These cases range from a missing command to values checked against the user's environment
  // (dates, zones, folders), covering both checks made before and after the environment is read.
  const Case cases[] = {
      {{}, "no command given"},
      {{"touch", file}, "unknown command 'touch'"},
      {{"set", file}, "give at least one of --create, --access, --write"},
      {{"shift", "--write", "+1fortnight", file}, "unknown unit 'fortnight'"},
      // Read in the user's settings only once the command runs, still before any file is read.
      {{"set", "--write", "31/31/2024", file}, "'31/31/2024' is not a valid date and time"},
      {{"set", "--write", "2024-02-30 10:00", file}, "no such day"},
      // A zone offset that takes the time past the years a time can have.
      {{"set", "--write", "9999-12-31T23:30:00-01:00", file}, "outside the years 1 to 9999"},
      {{"copy-related", "--from", t.Path("missing"), file}, "not a folder"},
      {{"from-contents", "--zone", "somewhere", file}, "is not a zone"},
      {{"copy-related", "--from", t.Root(), "--match", "size", file},
       "unknown --match 'size' (use name or path)"},
  };
  for (const Case& c : cases) {
    // CliEnvironment fixes the C locale and Berlin time, so the date texts in the cases are parsed
    // the same way on every machine.
    const CliRun run = RunCli(c.args, CliEnvironment(t));
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

// The fixture gives five entries (data, a.txt, sub, b.txt and the non-UTF-8 name), each with known
// times. The listing is checked in the text, tsv and json formats.
TEST(CliList, PrintsEveryEntryOfTheTreesInEachFormat) {
  TempTree t;
  const Fixture f(t);
  const std::map<std::string, std::string> env = CliEnvironment(t);

  const CliRun text = RunCli({"list", f.data}, env);
  ASSERT_EQ(text.status, 0) << text.err;
  const std::vector<std::string> lines = Lines(text.out);
  // There is one heading line plus one line per entry: 1 + 5 = 6 lines for the fixture tree.
  ASSERT_EQ(lines.size(), 1 + f.entries.size());
  EXPECT_TRUE(lines[0].starts_with("Create Time")) << lines[0];
  EXPECT_NE(lines[0].find("Access Time"), std::string::npos);
  EXPECT_NE(lines[0].find("Write Time"), std::string::npos);
  // Columns line up: every path starts where the heading's "Path" does.
  const std::size_t pathColumn = lines[0].find("Path");
  for (const std::string& entry : f.entries) {
    // LineEndingWith looks for two spaces before the path, so a path that is a suffix of a longer
    // one (such as a.txt inside another name) is not matched by mistake.
    const std::string* line = LineEndingWith(lines, entry);
    ASSERT_NE(line, nullptr) << entry;
    // Line length minus path length is the column where the path begins. For example, if the
    // heading's "Path" is at 63 and the path has 30 characters, the line must be 93 long.
    EXPECT_EQ(line->size() - entry.size(), pathColumn) << *line;
  }
  const std::string* a = LineEndingWith(lines, f.a);
  ASSERT_NE(a, nullptr);
  // a.txt's access (1704870000) and write (1709208300) instants, shown in Berlin time in the C
  // locale's month/day/year form, appear side by side with two spaces after each.
  EXPECT_NE(a->find("01/10/2024 08:00:00  02/29/2024 13:05:00  "), std::string::npos) << *a;

  // tsv of a single file gives exactly the heading and one row, so the row can be matched by its
  // tail.
  const CliRun tsv = RunCli({"list", "--format", "tsv", f.a}, env);
  EXPECT_EQ(tsv.status, 0);
  const std::vector<std::string> tsvLines = Lines(tsv.out);
  ASSERT_EQ(tsvLines.size(), 2u);
  EXPECT_EQ(tsvLines[0], "Create Time\tAccess Time\tWrite Time\tPath");
  EXPECT_TRUE(tsvLines[1].ends_with("\t01/10/2024 08:00:00\t02/29/2024 13:05:00\t" + f.a))
      << tsvLines[1];

  // A name that is not UTF-8: bytes as they are in text, escaped in json.
  EXPECT_NE(text.out.find(f.latin1), std::string::npos);
  const CliRun json = RunCli({"list", "--format", "json", f.data}, env);
  EXPECT_EQ(json.status, 0);
  // In json the byte that is not UTF-8 must come out as an escape sequence rather than a raw byte,
  // so the output stays valid JSON.
  EXPECT_NE(json.out.find("\"path\":\"" + f.data + "/caf\\udce9.txt\""), std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"access\":\"01/10/2024 08:00:00\",\"write\":\"02/29/2024 "
                          "13:05:00\",\"path\":\"" +
                          f.a + "\""),
            std::string::npos)
      << json.out;
  // The array opens on its own line and each object follows; these two checks pin down the outer
  // layout only.
  EXPECT_TRUE(json.out.starts_with("[\n{")) << json.out;
  EXPECT_TRUE(json.out.ends_with("}\n]\n")) << json.out;
}

// As for shell tools, "link/" is the folder the link points to and "link" the link itself.
TEST(CliList, ATrailingSlashTakesTheFolderALinkPointsTo) {
  TempTree t;
  const Fixture f(t);
  // The link points to the data folder. Its own times are set so they can be told apart from the
  // folder's later.
  const std::string link = t.Link("data-link", f.data);
  SetItemTimes(link, 1500000000, 1500000001);
  const std::map<std::string, std::string> env = CliEnvironment(t);

  // The lambda collects the last tab-separated cell of each line (the path), drops the heading and
  // sorts the rest, so the order of the listing does not matter.
  const auto paths = [](const CliRun& run) {
    std::vector<std::string> found;
    for (const std::string& line : Lines(run.out))
      found.push_back(line.substr(line.find_last_of('\t') + 1));
    found.erase(found.begin());  // the heading
    std::sort(found.begin(), found.end());
    return found;
  };
  // With the slash, the listing shows the folder's own paths (f.entries), not paths spelled
  // through the link.
  const CliRun folder = RunCli({"list", "--format", "tsv", link + "/"}, env);
  EXPECT_EQ(folder.status, 0) << folder.err;
  std::vector<std::string> entries = f.entries;
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(paths(folder), entries);
  const CliRun itself = RunCli({"list", "--format", "tsv", link}, env);
  EXPECT_EQ(itself.status, 0) << itself.err;
  // Without the slash, only the link itself is listed, once.
  EXPECT_EQ(paths(itself), std::vector<std::string>{link});

  // A change of "link/" writes the folder and what it holds, never the link.
  const CliRun set = RunCli(
      {"set", "--write", "2020-01-01", "--apply", "--journal", t.Path("j.journal"), link + "/"},
      env);
  EXPECT_EQ(set.status, 0) << set.err;
  // The text date has no fraction, so the nanoseconds are zero: 2020-01-01 00:00 in Berlin (CET,
  // +1) is 1577833200.
  EXPECT_EQ(TimesOf(f.a).second, (Instant{1577833200, 0}));  // 2020-01-01 00:00 CET
  EXPECT_EQ(TimesOf(f.data).second, (Instant{1577833200, 0}));
  EXPECT_EQ(TimesOf(link).second, (Instant{1500000001, 0}));  // reading the link moves its access

  // A trailing slash after anything but a folder names nothing.
  for (const std::string& operand :
       {t.Link("file-link", f.a) + "/", f.a + "/", t.Path("dangling") + "/"}) {
    // Each operand ends with a slash after a file link, a file or a dangling name. Each must fail
    // with status 1 and be named on standard error.
    const CliRun run = RunCli({"list", operand}, env);
    EXPECT_EQ(run.status, 1) << operand;
    EXPECT_NE(run.err.find(operand + ": "), std::string::npos) << run.err;
  }
  // The reason carries the system's own text for a path component that is not a directory.
  EXPECT_NE(RunCli({"list", f.a + "/"}, env).err.find("Not a directory"), std::string::npos);
}

TEST(CliList, APathThatCannotBeReadIsNamedAndTheOthersStillListed) {
  TempTree t;
  const Fixture f(t);
  // The missing path makes the status 1, but a.txt, given after it, is still listed.
  const CliRun run = RunCli({"list", t.Path("missing"), f.a}, CliEnvironment(t));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(t.Path("missing")), std::string::npos) << run.err;
  EXPECT_NE(run.out.find(f.a), std::string::npos);
  // Relative paths are read from the working folder and shown absolute.
  const CliRun relative = RunCli({"list", "data/a.txt"}, CliEnvironment(t), t.Root());
  EXPECT_EQ(relative.status, 0) << relative.err;
  EXPECT_NE(relative.out.find(f.a), std::string::npos) << relative.out;
}

// One change command: its options, the preview it gives data/a.txt, and the times a.txt has
// after the apply (seconds since 1970, nanoseconds). A shift or a copy writes the exact instant,
// fractions of a second included; a time given as text has none.
struct ChangeCase {
  std::vector<std::string> options;
  const char* heading;  // the dry run's heading, up to the path column
  const char* preview;  // the row of a.txt up to its path
  // These are the access and write times a.txt must hold after the apply. They are the fixture's
  // own values where the command leaves a kind alone.
  Instant access;
  Instant write;
};

// The fixture is passed in so the cases can use its folder for copy-related and its exact times
// for the expected results. Both the dry-run test and the apply test walk the same list.
std::vector<ChangeCase> ChangeCases(const Fixture& f) {
  // Worked values: 2024-03-01 10:00 Berlin (CET) is 1709283600. +1y moves access to 2025-01-10
  // 08:00 CET = 1736492400. -90min takes 5400 s off the write time and keeps its nanoseconds.
  // copy-related takes other/a.txt's whole-second write time.
  return {
      {{"set", "--write", "2024-03-01T10:00:00"},
       "Write Time           Write Preview        Path",
       "02/29/2024 13:05:00  03/01/2024 10:00:00  ",
       f.aAccess,
       {1709283600, 0}},
      {{"shift", "--write", "-90min", "--access", "+1y"},
       "Access Time          Access Preview       Write Time           Write Preview        Path",
       "01/10/2024 08:00:00  01/10/2025 08:00:00  02/29/2024 13:05:00  02/29/2024 11:35:00  ",
       {1736492400, f.aAccess.nanoseconds},
       {f.aWrite.seconds - 5400, f.aWrite.nanoseconds}},
      {{"copy-other", "--access-from", "write"},
       "Access Time          Access Preview       Path",
       "01/10/2024 08:00:00  02/29/2024 13:05:00  ",
       f.aWrite,
       f.aWrite},
      {{"copy-related", "--from", f.other, "--write"},
       "Write Time           Write Preview        Path  ",
       "02/29/2024 13:05:00  07/04/2021 09:30:00  ",
       f.aAccess,
       {1625383800, 0}},
  };
}

// Without --apply every command prints one row per entry with current and preview columns and
// changes nothing on disk.
TEST(CliChange, DryRunShowsCurrentAndNewTimesAndWritesNothing) {
  TempTree t;
  const Fixture f(t);
  for (const ChangeCase& c : ChangeCases(f)) {
    std::vector<std::string> args = c.options;
    // The whole data folder is passed, so the row count covers every entry and a.txt must be
    // picked out by FindLine.
    args.push_back(f.data);
    const CliRun run = RunCli(args, CliEnvironment(t));
    SCOPED_TRACE(c.options[0]);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 1 + f.entries.size());
    // Only the columns up to Path are compared; the copy-related heading has more after it.
    EXPECT_TRUE(lines[0].starts_with(c.heading)) << lines[0];
    const std::string* a = FindLine(lines, f.a);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->starts_with(std::string(c.preview) + f.a)) << *a;
    // The unchanged access time (including its nanoseconds) shows the dry run did not even read
    // a.txt in a way that moves it.
    EXPECT_EQ(TimesOf(f.a), (std::pair{f.aAccess, f.aWrite}));
  }
  // In json, copy-related names the file each entry would copy from, here other/a.txt matched by
  // name.
  const CliRun json =
      RunCli({"copy-related", "--from", f.other, "--format", "json", f.a}, CliEnvironment(t));
  EXPECT_NE(json.out.find("\"copy_from\":\"" + f.other + "/a.txt\""), std::string::npos)
      << json.out;
}

// Where dates start with the year, the time that list shows is taken back by set.
TEST(CliChange, TheTimeListShowsIsTakenBackInLocalesWhoseDatesStartWithTheYear) {
  TempTree t;
  const Fixture f(t);
  // All four locales print dates year first. The write time shown by list must be accepted back by
  // set unchanged.
  for (const char* locale : {"en_CA.UTF-8", "nb_NO.UTF-8", "zh_HK.UTF-8", "sv_SE.UTF-8"}) {
    SCOPED_TRACE(locale);
    std::map<std::string, std::string> env = CliEnvironment(t);
    env["LC_ALL"] = locale;
    const CliRun list = RunCli({"list", "--format", "tsv", f.a}, env);
    ASSERT_EQ(list.status, 0) << list.err;
    const std::vector<std::string> lines = Lines(list.out);
    ASSERT_EQ(lines.size(), 2u);
    // create, access, write, path
    std::vector<std::string> cells;
    // This splits the row at tabs. When no tab is left, substr with npos takes the rest, so the
    // path is the last cell.
    for (std::size_t from = 0;;) {
      const std::size_t tab = lines[1].find('\t', from);
      cells.push_back(lines[1].substr(from, tab - from));
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
    ASSERT_EQ(cells.size(), 4u);
    // Cell 2 is the write time: cells run create, access, write, path.
    const std::string shown = cells[2];
    ASSERT_TRUE(shown.starts_with("2024-02-29")) << shown;
    const CliRun set = RunCli({"set", "--write", shown, "--format", "tsv", f.a}, env);
    EXPECT_EQ(set.status, 0) << set.err;
    // Set to the time it already has, the dry-run row must show the same text as current and
    // preview. That row must start right after the heading's newline.
    EXPECT_EQ(set.out.find(shown + "\t" + shown + "\t" + f.a), set.out.find('\n') + 1) << set.out;
  }
}

// Mirrored trees: by name the second photo gets nothing and standard error says why; by path each
// photo takes the backup at its own place.
TEST(CliChange, CopyRelatedMatchesByNameOrByPathBelowTheFolder) {
  TempTree t;
  for (const char* folder : {"photos", "photos/a", "photos/b", "backup", "backup/a", "backup/b"})
    t.Folder(folder);
  for (const char* file : {"photos/a/IMG_0001.jpg", "photos/b/IMG_0001.jpg",
                           "backup/a/IMG_0001.jpg", "backup/b/IMG_0001.jpg"})
    t.File(file);
  // The lambda maps each path to its copy_from, both relative to the root, by taking the last two
  // tab-separated cells. Lines without the root (the heading) are skipped, and an empty source
  // stays empty.
  const auto sources = [&](const CliRun& run) {
    std::map<std::string, std::string> from;  // path -> copy_from, both below the tree
    for (const std::string& line : Lines(run.out)) {
      const std::size_t tab = line.rfind('\t');
      const std::size_t before = line.rfind('\t', tab - 1);
      if (tab == std::string::npos || line.find(t.Root()) == std::string::npos) continue;
      const std::string path = line.substr(before + 1, tab - before - 1);
      const std::string source = line.substr(tab + 1);
      from[path.substr(t.Root().size() + 1)] =
          source.empty() ? "" : source.substr(t.Root().size() + 1);
    }
    return from;
  };
  // --write limits the copy to write times; tsv gives cells the lambda can split.
  const std::vector<std::string> common = {"copy-related", "--from",   t.Path("backup"),
                                           "--write",      "--format", "tsv"};

  std::vector<std::string> byName = common;
  byName.push_back(t.Path("photos"));
  // By name, both photos are named IMG_0001.jpg and so is each backup; the duplicate is reported
  // on standard error while the status stays 0.
  const CliRun name = RunCli(byName, CliEnvironment(t));
  EXPECT_EQ(name.status, 0) << name.err;
  EXPECT_NE(name.err.find("1 name was found more than once below the folder"), std::string::npos)
      << name.err;
  EXPECT_NE(name.err.find("1 checked entry shares its name"), std::string::npos) << name.err;
  const std::map<std::string, std::string> nameFrom = sources(name);
  // Comparing the two emptiness flags requires that exactly one of the two photos got a source and
  // the other none.
  EXPECT_NE(nameFrom.at("photos/a/IMG_0001.jpg").empty(),
            nameFrom.at("photos/b/IMG_0001.jpg").empty());

  std::vector<std::string> byPath = common;
  for (const char* arg : {"--match", "path"}) byPath.push_back(arg);
  byPath.push_back(t.Path("photos"));
  const CliRun path = RunCli(byPath, CliEnvironment(t));
  EXPECT_EQ(path.status, 0) << path.err;
  // Matching by path finds one candidate per entry, so nothing is reported as ambiguous.
  EXPECT_TRUE(path.err.empty()) << path.err;
  // Folders are matched too: photos itself pairs with backup, and each subfolder with its twin.
  const std::map<std::string, std::string> expected = {
      {"photos", "backup"},
      {"photos/a", "backup/a"},
      {"photos/a/IMG_0001.jpg", "backup/a/IMG_0001.jpg"},
      {"photos/b", "backup/b"},
      {"photos/b/IMG_0001.jpg", "backup/b/IMG_0001.jpg"},
  };
  EXPECT_EQ(sources(path), expected);
}

// The cases run in order on one tree, so each apply starts from the times the previous undo
// restored. Any undo that is not exact would break the cases after it.
TEST(CliChange, ApplyWritesAndReportsAndUndoRestoresEveryNanosecond) {
  TempTree t;
  const Fixture f(t);
  for (const ChangeCase& c : ChangeCases(f)) {
    SCOPED_TRACE(c.options[0]);
    const auto before = AllTimes(f.entries);
    // Each command gets its own journal under state/, so a later case never replaces one still
    // being checked.
    const std::string journal = t.Path("state/" + c.options[0] + ".journal");
    std::vector<std::string> args = c.options;
    for (const char* a : {"--apply", "--journal"}) args.push_back(a);
    args.push_back(journal);
    args.push_back(f.data);
    const CliRun apply = RunCli(args, CliEnvironment(t));
    EXPECT_EQ(apply.status, 0) << apply.out << apply.err;
    const std::string n = std::to_string(f.entries.size());
    // The report is compared whole: the journal path, then the entry count, the success count and
    // the rate, with every entry of data counted.
    EXPECT_EQ(apply.out, "undo journal: " + journal + "\ntotal file: " + n +
                             "; success changed file: " + n + ";success rate: 100.00%\n");
    EXPECT_EQ(TimesOf(f.a), (std::pair{c.access, c.write}));

    const CliRun undo = RunCli({"undo", journal}, CliEnvironment(t));
    EXPECT_EQ(undo.status, 0) << undo.out << undo.err;
    EXPECT_TRUE(undo.out.starts_with("total file: ")) << undo.out;
    EXPECT_NE(undo.out.find(";success rate: 100.00%"), std::string::npos) << undo.out;
    for (const auto& [path, times] : before) {
      // The folders are listed during the apply and undo, which moves their access times, so only
      // their write times can be compared.
      if (path == f.data || path == f.sub) continue;  // reading a folder moves its access time
      EXPECT_EQ(TimesOf(path), times) << path;
    }
    EXPECT_EQ(TimesOf(f.data).second, before.at(f.data).second);
    EXPECT_TRUE(FileExists(journal));  // the journal stays for a later look
  }
}

// Status 1 marks a run whose command line was fine but whose entries failed, unlike status 2 for
// usage errors.
TEST(CliApply, FailedEntriesAreNamedInTheReportAndEndWithStatus1) {
  TempTree t;
  const Fixture f(t);
  const auto before = AllTimes({f.a, f.b});
  const std::string journal = t.Path("j.journal");
  // The temporary folder's file system takes no creation times: every entry fails, naming it, and
  // nothing of it is written.
  const CliRun run = RunCli({"set", "--create", "2020-01-01", "--write", "2020-01-01", "--apply",
                             "--journal", journal, f.a, f.b},
                            CliEnvironment(t));
  EXPECT_EQ(run.status, 1);
  // Two entries and none changed give the 0.00% rate.
  EXPECT_NE(run.out.find("total file: 2; success changed file: 0;success rate: 0.00%\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find(f.a + ": "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(f.b + ": "), std::string::npos) << run.out;
  // The whole entry fails, so the write time asked for alongside the creation time is not written
  // either.
  EXPECT_EQ(AllTimes({f.a, f.b}), before);
  // Nothing was written, so the journal keeps nothing to set back.
  EXPECT_EQ(JournalLines(journal), 0u);
}

TEST(CliApply, AJournalThatCannotBeWrittenStopsTheApplyBeforeAnyFileIsTouched) {
  TempTree t;
  const Fixture f(t);
  const auto before = AllTimes(f.entries);
  // A path below a regular file cannot be created, so the journal cannot be opened. This fails at
  // the file system, not in the checks of the journal path.
  const std::string blocked = t.File("plain") + "/j.journal";
  const CliRun run = RunCli(
      {"set", "--write", "2020-01-01", "--apply", "--journal", blocked, f.data}, CliEnvironment(t));
  // Status 1 here, not 2: the path passed every check of the command line and failed only when
  // opened.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write the undo journal " + blocked), std::string::npos) << run.err;
  // No report line shows that the apply stopped before touching any entry.
  EXPECT_EQ(run.out.find("total file"), std::string::npos) << run.out;
  for (const auto& [path, times] : before) {
    if (path != f.data && path != f.sub) {
      EXPECT_EQ(TimesOf(path), times) << path;
    }
  }
  EXPECT_EQ(TimesOf(f.data).second, before.at(f.data).second);
}

// The journal replaces what is at its path: only a new path or a journal of this program may
// take it. Anything else is a bad command line, told before anything is written.
TEST(CliApply, AJournalPathThatIsNotANewFileOrAJournalIsRefusedBeforeAnythingIsWritten) {
  TempTree t;
  const Fixture f(t);
  const std::string journal = t.Path("kept.journal");
  // A real journal is made first, so one existing journal of this program is among the targets
  // that follow.
  ASSERT_EQ(RunCli({"set", "--write", "2020-01-01", "--apply", "--journal", journal, f.b},
                   CliEnvironment(t))
                .status,
            0);
  const std::string fifo = t.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string device = t.Path("null-device");
  // mknod of a character device usually needs privileges. Without them this case is simply left
  // out of the list.
  const bool haveDevice = mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  struct Case {
    std::string target;
    const char* message;
  };
  std::vector<Case> cases = {
      {t.Link("link-to-journal", journal), "is a symbolic link, which is never followed"},
      {t.Link("dangling-link", t.Path("nowhere.journal")), "is a symbolic link"},
      {fifo, "is not a regular file"},
      {t.File("notes.txt", "my notes\n"), "is not an undo journal of this program"},
      {t.Folder("a-folder"), "is a folder"},
      {f.a, "is not an undo journal of this program"},  // a file of the tree itself
  };
  if (haveDevice) cases.push_back({device, "is not a regular file"});
  const auto before = AllTimes(f.entries);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    // The target's inode and mode are taken before the run, so the checks afterwards prove it was
    // neither replaced nor changed in kind.
    const struct stat targetBefore = LStat(c.target);
    const std::string contentBefore =
        S_ISREG(targetBefore.st_mode) ? ReadFileText(c.target) : std::string();
    const CliRun run = RunCli(
        {"set", "--write", "2020-01-01", "--apply", "--journal", c.target, f.a}, CliEnvironment(t));
    // Every refused target is reported as a usage error, prefixed with "--journal <path>: ",
    // before any entry is touched.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--journal " + c.target + ": "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    const struct stat targetAfter = LStat(c.target);
    EXPECT_EQ(targetAfter.st_ino, targetBefore.st_ino);
    EXPECT_EQ(targetAfter.st_mode, targetBefore.st_mode);
    if (S_ISREG(targetBefore.st_mode)) {
      EXPECT_EQ(ReadFileText(c.target), contentBefore);
    }
    // Its write time (reading a.txt above moves its access time).
    EXPECT_EQ(TimesOf(f.a).second, before.at(f.a).second);
  }
  // The dangling link was not followed: the file it names was never created.
  EXPECT_FALSE(FileExists(t.Path("nowhere.journal")));

  // A journal of this program is replaced by the next one...
  const CliRun again = RunCli(
      {"set", "--write", "2021-01-01", "--apply", "--journal", journal, f.b}, CliEnvironment(t));
  EXPECT_EQ(again.status, 0) << again.err;
  // ...unless it lies in the tree being changed, where the apply would change its times.
  const std::string inTree = t.Path("data/undo.journal");
  EXPECT_EQ(RunCli({"set", "--write", "2020-01-01", "--apply", "--journal", inTree, f.b},
                   CliEnvironment(t))
                .status,
            0);
  const CliRun inside = RunCli(
      {"set", "--write", "2020-01-01", "--apply", "--journal", inTree, f.data}, CliEnvironment(t));
  EXPECT_EQ(inside.status, 2);
  EXPECT_NE(inside.err.find("is one of the files being changed"), std::string::npos) << inside.err;
  EXPECT_EQ(TimesOf(f.a).second, before.at(f.a).second);
}

TEST(CliApply, WithoutJournalOptionTheJournalGoesToTheStateFolderAndItsPathIsPrinted) {
  TempTree t;
  const Fixture f(t);
  // Without --journal the journal goes below XDG_STATE_HOME, which CliEnvironment points at the
  // test's state folder.
  const CliRun run = RunCli({"shift", "--write", "+1s", "--apply", f.a}, CliEnvironment(t));
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string prefix = "undo journal: " + t.Path("state/stampwright/cli-");
  ASSERT_TRUE(run.out.starts_with(prefix)) << run.out;
  // "undo journal: " is 14 characters, so the path runs from there to the first newline.
  const std::string journal = run.out.substr(14, run.out.find('\n') - 14);
  EXPECT_TRUE(journal.ends_with(".journal"));
  // Only a.txt was given, so the journal holds one entry line after any comment lines.
  EXPECT_EQ(JournalLines(journal), 1u);
  EXPECT_EQ(RunCli({"undo", journal}, CliEnvironment(t)).status, 0);
  // Undo restores both times of a.txt with their nanoseconds.
  EXPECT_EQ(TimesOf(f.a), (std::pair{f.aAccess, f.aWrite}));
}

// Without --journal every apply that writes joins the undo history; undo without a journal
// steps back through it, newest first, and history lists it.
TEST(CliUndo, StepsBackThroughTheHistoryNewestFirst) {
  TempTree t;
  const Fixture f(t);
  const std::map<std::string, std::string> env = CliEnvironment(t);
  // The first apply changes two entries and the second one. The +0s shift changes nothing and must
  // leave the history as it was.
  ASSERT_EQ(RunCli({"set", "--write", "2020-01-01", "--apply", f.a, f.b}, env).status, 0);
  const auto first = AllTimes({f.a, f.b});
  ASSERT_EQ(RunCli({"shift", "--write", "+1h", "--apply", f.a}, env).status, 0);
  // Writes nothing: no journal, and no place in the history.
  const CliRun nothing = RunCli({"shift", "--write", "+0s", "--apply", f.a}, env);
  EXPECT_EQ(nothing.status, 0) << nothing.err;
  EXPECT_EQ(nothing.out.find("undo journal"), std::string::npos) << nothing.out;

  const CliRun history = RunCli({"history", "--format", "tsv"}, env);
  EXPECT_EQ(history.status, 0) << history.err;
  const std::vector<std::string> lines = Lines(history.out);
  // There is the heading plus the two applies that wrote. lines[1] holds the newest, the one-entry
  // shift, and lines[2] the two-entry set.
  ASSERT_EQ(lines.size(), 3u) << history.out;
  EXPECT_EQ(lines[0], "Applied\tEntries\tFrom\tJournal");
  EXPECT_NE(lines[1].find("\t1\tcommand line\t" + t.Path("state/stampwright/cli-")),
            std::string::npos)
      << lines[1];
  EXPECT_NE(lines[2].find("\t2\tcommand line\t"), std::string::npos) << lines[2];

  const CliRun undo = RunCli({"undo"}, env);
  EXPECT_EQ(undo.status, 0) << undo.err;
  EXPECT_TRUE(undo.out.starts_with("undo of the apply of ")) << undo.out;
  EXPECT_NE(undo.out.find("on the command line (1 entry)"), std::string::npos) << undo.out;
  EXPECT_EQ(TimesOf(f.a).second, first.at(f.a).second);
  // After one undo the newest apply is gone from the history, leaving the heading and one row.
  EXPECT_EQ(Lines(RunCli({"history"}, env).out).size(), 2u);
  EXPECT_EQ(RunCli({"undo"}, env).status, 0);
  // The second undo takes a.txt and b.txt back to the fixture's times from before the set.
  EXPECT_EQ(TimesOf(f.a).second, f.aWrite);
  EXPECT_EQ(TimesOf(f.b).second, f.bWrite);
  const CliRun none = RunCli({"undo"}, env);
  // With the history empty, undo fails with status 1 and says so on standard error.
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("There is no apply to undo."), std::string::npos) << none.err;
}

TEST(CliUndo, AReplacedFileIsNotTouchedAndABrokenJournalIsRefused) {
  TempTree t;
  const Fixture f(t);
  // The replacement is told apart by the new file's own creation time, so the test is skipped
  // where statx reports none.
  if (!HasBirthTime(f.a)) GTEST_SKIP() << "this file system keeps no creation times";
  const std::string journal = t.Path("j.journal");
  ASSERT_EQ(RunCli({"set", "--write", "2020-01-01", "--apply", "--journal", journal, f.a, f.b},
                   CliEnvironment(t))
                .status,
            0);
  // a.txt is replaced by a new file of the same name: it has a creation time of its own.
  ASSERT_EQ(unlink(f.a.c_str()), 0);
  t.File("data/a.txt", "new");
  // Access 5 s and write 6 s mark the new file, so any write by undo would show.
  SetItemTimes(f.a, 5, 6);
  const CliRun undo = RunCli({"undo", journal}, CliEnvironment(t));
  EXPECT_EQ(undo.status, 1);
  // Of the two entries, only b.txt is set back: 1 of 2 gives 50.00%.
  EXPECT_NE(undo.out.find("total file: 2; success changed file: 1;success rate: 50.00%"),
            std::string::npos)
      << undo.out;
  EXPECT_NE(undo.out.find(f.a + ": it was replaced"), std::string::npos) << undo.out;
  EXPECT_EQ(TimesOf(f.a), (std::pair{Instant{5, 0}, Instant{6, 0}}));
  EXPECT_EQ(TimesOf(f.b), (std::pair{f.bAccess, f.bWrite}));

  // A file of plain text is refused as a journal. A missing path fails earlier, at reading, with
  // its own message.
  const CliRun broken = RunCli({"undo", t.File("not-a-journal", "hello\n")}, CliEnvironment(t));
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.err.find("not a Stampwright undo journal"), std::string::npos) << broken.err;
  const CliRun missing = RunCli({"undo", t.Path("none.journal")}, CliEnvironment(t));
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot read the undo journal"), std::string::npos) << missing.err;
}

// A folder of photos and a video in Berlin time: the dry run shows each entry's new times and
// where they come from, names on standard error what has no date, and writes nothing; the apply
// writes the instants the files state, and undo puts the old times back.
TEST(CliFromContents, DryRunShowsTheStatedTimesAndApplyWritesThemExactly) {
  // Five files under photos, four of them with a date the program can find, are checked for dry
  // run, json, apply and undo.
  TempTree t;
  const std::string photos = t.Folder("photos");
  const std::string taken = photos + "/taken.jpg";                // 2019:08:14 10:31:07, no zone
  const std::string offset = photos + "/offset.jpg";              // the same at +02:00, 0.25 s
  const std::string clip = photos + "/clip.mp4";                  // 2019-08-14T08:31:07Z
  const std::string named = photos + "/IMG_20231231_235959.jpg";  // no date inside
  const std::string plain = photos + "/plain.txt";
  std::filesystem::copy_file(DateFixture("taken.jpg"), taken);
  std::filesystem::copy_file(DateFixture("taken_offset.jpg"), offset);
  std::filesystem::copy_file(DateFixture("clip.mp4"), clip);
  std::filesystem::copy_file(DateFixture("plain.jpg"), named);
  t.File("photos/plain.txt", "no date");
  // The before snapshot is used twice: the dry run must leave every file as it was, and undo must
  // bring the four dated files back to it.
  const auto before = AllTimes({taken, offset, clip, named, plain});

  // With --zone +09:00 the photo without a zone and the name are Tokyo time; the others keep
  // their own.
  const CliRun dry =
      RunCli({"from-contents", "--write", "--zone", "+09:00", photos}, CliEnvironment(t));
  EXPECT_EQ(dry.status, 0) << dry.err;
  const std::vector<std::string> lines = Lines(dry.out);
  // There is the heading plus six entries: the photos folder and its five files.
  ASSERT_EQ(lines.size(), 7u) << dry.out;
  EXPECT_TRUE(lines[0].starts_with("Write Time           Write Preview        Path")) << lines[0];
  EXPECT_TRUE(lines[0].ends_with("Source")) << lines[0];
  struct Row {
    std::string path;
    const char* preview;
    const char* source;
  };
  // Worked previews in Berlin time: taken, 10:31:07 read at +09:00 = 01:31:07 UTC = 03:31:07 CEST.
  // offset, 10:31:07 +02:00 = 10:31:07 CEST. The name's 23:59:59 at +09:00 = 14:59:59 UTC =
  // 15:59:59 CET.
  const Row rows[] = {
      {taken, "08/14/2019 03:31:07", "exif"},
      {offset, "08/14/2019 10:31:07", "exif"},
      {clip, "08/14/2019 10:31:07", "video"},
      {named, "12/31/2023 15:59:59", "name"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path);
    const std::string* line = FindLine(lines, r.path);
    ASSERT_NE(line, nullptr);
    // Each time column is 19 characters plus two spaces, so the preview occupies characters 21 to
    // 41, after the current write time.
    EXPECT_EQ(line->substr(21, 21), std::string(r.preview) + "  ");
    EXPECT_TRUE(line->ends_with("  " + std::string(r.source))) << *line;
  }
  // The folder and plain.txt are the two of the six checked entries with no time found.
  EXPECT_NE(dry.err.find("Times found for 4 of 6 checked entries: 2 from photo metadata (exif), "
                         "1 from video metadata (video), 1 from file names (name)."),
            std::string::npos)
      << dry.err;
  // The reason for plain.txt is named on standard error, prefixed with the source that was tried.
  EXPECT_NE(dry.err.find(plain + ": exif: "), std::string::npos) << dry.err;
  EXPECT_EQ(AllTimes({taken, offset, clip, named, plain}), before);

  // In json each entry also reports which source its time came from.
  const CliRun json = RunCli({"from-contents", "--format", "json", clip}, CliEnvironment(t));
  EXPECT_NE(json.out.find("\"write_preview\":\"08/14/2019 10:31:07\",\"path\":\"" + clip +
                          "\",\"date_source\":\"video\""),
            std::string::npos)
      << json.out;

  const std::string journal = t.Path("from-contents.journal");
  const CliRun apply =
      RunCli({"from-contents", "--zone", "+09:00", "--apply", "--journal", journal, photos},
             CliEnvironment(t));
  EXPECT_EQ(apply.status, 0) << apply.out << apply.err;
  EXPECT_NE(apply.out.find("success rate: 100.00%"), std::string::npos) << apply.out;
  const std::int64_t tokyo = 1565746267;   // 2019-08-14 01:31:07 UTC
  const std::int64_t stated = 1565771467;  // 2019-08-14 08:31:07 UTC
  EXPECT_EQ(TimesOf(taken), (std::pair{Instant{tokyo, 0}, Instant{tokyo, 0}}));
  // The photo states 10:31:07.25 at +02:00: written exactly, fraction included.
  EXPECT_EQ(TimesOf(offset), (std::pair{Instant{stated, 250000000}, Instant{stated, 250000000}}));
  // The video states its time in UTC, so --zone leaves it alone: the same instant as the photo
  // with an offset, without the fraction.
  EXPECT_EQ(TimesOf(clip), (std::pair{Instant{stated, 0}, Instant{stated, 0}}));
  EXPECT_EQ(TimesOf(named).second, (Instant{1704034799, 0}));  // 2023-12-31 14:59:59 UTC
  // plain.txt has no date and is left untouched.
  EXPECT_EQ(TimesOf(plain), before.at(plain));

  const CliRun undo = RunCli({"undo", journal}, CliEnvironment(t));
  EXPECT_EQ(undo.status, 0) << undo.out << undo.err;
  // The undo puts each dated file back to its exact times from before the apply.
  for (const std::string& p : {taken, offset, clip, named})
    EXPECT_EQ(TimesOf(p), before.at(p)) << p;
}

}  // namespace
}  // namespace stampwright::testing
