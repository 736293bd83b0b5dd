// stampwright-cli on trees it reads, changes and writes batch by batch: a kill in the middle of an
// apply, paths inside one another, hard links, and a change that fails part way.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cli_run_helpers.h"
#include "core/catalogue/apply_journal.h"
#include "support/temp_tree.h"

namespace stampwright::testing {
namespace {

// Starts the program without waiting for it; its output goes nowhere.
pid_t StartCli(const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env) {
  std::vector<std::string> envStrings;
  for (const auto& [name, value] : env) envStrings.push_back(name + "=" + value);
  const std::string program = CliProgram();
  // argv[0] is the program path. The const_casts only satisfy posix_spawn's char* const arrays.
  // The strings stay alive until the spawn returns, because program and args are still in scope.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  // envp points into the buffers of envStrings, so envStrings must not grow or be destroyed before
  // posix_spawn is called.
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 0 is opened read-only on /dev/null and descriptors 1 and 2 write-only, so the child
  // never waits on the test's terminal or writes into its output.
  for (const int fd : {0, 1, 2})
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn reports failure through its return value, not errno. A nonzero rc means there is
  // no child to wait for.
  if (rc != 0) throw std::runtime_error("cannot start " + program);
  return pid;
}

// Gives -1 when stat fails, as it does before the program has created the journal, and that keeps
// the polling loop below waiting.
std::int64_t FileSize(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

TEST(CliKilled, AnApplyKilledInTheMiddleLeavesEveryFileItWroteUndoable) {
  TempTree t;
  const std::string data = t.Folder("data");
  std::vector<std::string> files;
  // 60 folders of 500 files make 30,000 entries, so the apply is still running when the journal
  // passes 300,000 bytes.
  for (int d = 0; d < 60; ++d) {
    const std::string folder = "data/d" + std::to_string(d);
    t.Folder(folder);
    for (int i = 0; i < 500; ++i) {
      files.push_back(t.File(folder + "/f" + std::to_string(i)));
      // Each file gets times built from its own index and folder, so a written file can be told
      // from an untouched one by comparing against before.
      SetItemTimes(files.back(), 1'500'000'000 + i, 1'400'000'000 + d, 7, 9);
    }
  }
  const auto before = AllTimes(files);
  const std::string journal = t.Path("state/undo.journal");
  const pid_t pid =
      StartCli({"set", "--write", "2030-01-01 00:00:00", "--apply", "--journal", journal, data},
               CliEnvironment(t));
  // Killed once the journal names a few thousand entries: batches are being written by then.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Polls every 200 microseconds. If the deadline passes, the loop falls through to the kill, and
  // the written-count checks below report what happened.
  while (FileSize(journal) < 300'000 && std::chrono::steady_clock::now() < deadline) {
    // A child that has already exited means the apply finished, so there is nothing part way to
    // test.
    if (waitpid(pid, nullptr, WNOHANG) == pid) FAIL() << "the apply ended before it was killed";
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // WIFSIGNALED confirms the child died of the signal rather than exiting on its own just before
  // it.
  ASSERT_TRUE(WIFSIGNALED(status));

  std::size_t written = 0;
  std::set<std::string> named;
  for (const JournalEntry& e : LoadJournal(journal)) named.insert(e.path);
  for (const std::string& file : files) {
    // Any file whose times differ from before was written, and each one must be in the journal,
    // since a write with no journal entry could not be undone.
    if (TimesOf(file) == before.at(file)) continue;
    ++written;
    EXPECT_TRUE(named.count(file)) << file << " was written but the journal does not name it";
  }
  EXPECT_GT(written, 0u) << "killed before anything was written";
  EXPECT_LT(written, files.size()) << "the apply was over before the kill";

  // Undo must bring back every file's old times, including files the journal names that were not
  // yet written when the kill came.
  const CliRun undo = RunCli({"undo", journal}, CliEnvironment(t));
  EXPECT_EQ(undo.status, 0) << undo.out << undo.err;
  for (const std::string& file : files) EXPECT_EQ(TimesOf(file), before.at(file)) << file;
}

TEST(CliApply, PathsInsideOneAnotherAndHardLinksAreShiftedOnceFromTheirOldTimes) {
  TempTree t;
  const Fixture f(t);
  const std::string linked = t.Path("data/sub/linked");
  // The hard link makes data/sub/linked and a.txt one file, so shifting it once for each path that
  // reaches it would move it by more than an hour.
  ASSERT_EQ(link(f.a.c_str(), linked.c_str()), 0);
  const auto before = AllTimes({f.a, f.b});
  const std::string journal = t.Path("j.journal");
  const CliRun run =
      RunCli({"shift", "--write", "+1h", "--apply", "--journal", journal, f.data, f.a, f.sub},
             CliEnvironment(t));
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  // data (6 entries), a.txt, and sub (3 entries) again.
  EXPECT_NE(run.out.find("total file: 10; success changed file: 10;success rate: 100.00%"),
            std::string::npos)
      << run.out;
  // An hour later to the nanosecond.
  EXPECT_EQ(TimesOf(f.a).second, (Instant{f.aWrite.seconds + 3600, f.aWrite.nanoseconds}));
  EXPECT_EQ(TimesOf(f.b).second, (Instant{f.bWrite.seconds + 3600, f.bWrite.nanoseconds}));
  // One journal line per counted entry, matching the ten in the summary, even though data, a.txt
  // and sub overlap.
  EXPECT_EQ(JournalLines(journal), 10u);

  ASSERT_EQ(RunCli({"undo", journal}, CliEnvironment(t)).status, 0);
  EXPECT_EQ(AllTimes({f.a, f.b}), before);
}

TEST(CliChange, AShiftPastTheYear9999ChangesNothingAndPrintsNoEntries) {
  TempTree t;
  const Fixture f(t);
  const auto before = AllTimes({f.a, f.b, f.latin1});
  const std::string journal = t.Path("j.journal");
  // Runs once as a preview and once with --apply. Both must end with status 1 and print nothing on
  // standard output.
  for (const bool apply : {false, true}) {
    std::vector<std::string> args = {"shift", "--write", "+9000y", f.data};
    if (apply) args.insert(args.begin() + 3, {"--apply", "--journal", journal});
    const CliRun run = RunCli(args, CliEnvironment(t));
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find("nothing was changed"), std::string::npos) << run.err;
  }
  EXPECT_EQ(AllTimes({f.a, f.b, f.latin1}), before);
  // A change that fails leaves no journal file behind.
  EXPECT_FALSE(FileExists(journal));
}

}  // namespace
}  // namespace stampwright::testing
