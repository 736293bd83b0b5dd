// Runs the built stampwright-cli on real file systems mounted for the test: NTFS through ntfs-3g,
// which keeps creation times and takes new ones, and ext4 and tmpfs, which take none. Every time
// is checked on disk: the creation time through ntfs-3g's attribute, to its 100 ns.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli_run_helpers.h"
#include "support/mounted_image.h"
#include "support/temp_tree.h"

namespace stampwright::testing {
namespace {

// 2021-03-04 05:06:07.1234567 UTC, 06:06:07 in Berlin: the creation time every item starts with.
constexpr std::int64_t kBirthSeconds = 1'614'834'367;
const std::int64_t kBirthTicks = NtTicks(kBirthSeconds, 1'234'567);

// data/a.txt, data/sub/b.txt and data/link (to a.txt) on NTFS, other/a.txt beside them for the
// related-files copy, each with its own creation time and access and write times held to 100 ns.
struct NtfsTree {
  explicit NtfsTree(const MountedImage& ntfs) {
    data = ntfs.Folder("data");
    sub = ntfs.Folder("data/sub");
    a = ntfs.File("data/a.txt", "a");
    b = ntfs.File("data/sub/b.txt", "b");
    link = ntfs.Link("data/link", "a.txt");
    ntfs.Folder("other");
    otherA = ntfs.File("other/a.txt", "o");
    Reset();
  }
  // Every item back to the starting times.
  void Reset() const {
    for (const std::string& p : {data, sub, a, b, link}) SetNtfsCreationTicks(p, kBirthTicks);
    SetNtfsCreationTicks(otherA, NtTicks(1'500'000'000, 7'654'321));  // 2017-07-14 02:40:00 UTC
    SetItemTimes(a, aAccess.seconds, aWrite.seconds, aAccess.nanoseconds, aWrite.nanoseconds);
    SetItemTimes(b, 1'700'000'000, 1'700'000'002, 100, 9'999'900);
    SetItemTimes(link, 1'690'000'000, 1'690'000'001, 0, 0);
    SetItemTimes(otherA, 1'625'383'800, 1'625'383'801, 0, 0);  // 2021-07-04 09:30:00 CEST
  }

  std::string data, sub, a, b, link, otherA;
  Instant aAccess{1'704'870'000, 111'111'100};  // 2024-01-10 08:00:00.1111111 CET
  Instant aWrite{1'709'208'300, 123'456'700};   // 2024-02-29 13:05:00.1234567 CET
};

// The creation times of NTFS items are listed like the other times.
TEST(CliCreationTimeOnNtfs, ListShowsTheCreationTimes) {
  MountedImage ntfs(MountedImage::Kind::Ntfs);
  STAMPWRIGHT_SKIP_UNLESS_MOUNTED(ntfs);
  TempTree t;
  const NtfsTree tree(ntfs);
  SetNtfsCreationTicks(tree.b, NtTicks(951'782'400));  // 2000-02-29 00:00:00 UTC

  const CliRun run = RunCli({"list", tree.data}, CliEnvironment(t));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  for (const auto& [path, created] :
       std::map<std::string, std::string>{{tree.data, "03/04/2021 06:06:07"},
                                          {tree.a, "03/04/2021 06:06:07"},
                                          {tree.link, "03/04/2021 06:06:07"},
                                          {tree.b, "02/29/2000 01:00:00"}}) {
    const std::string* line = FindLine(lines, path);
    ASSERT_NE(line, nullptr) << run.out;
    EXPECT_TRUE(line->starts_with(created)) << *line;
  }

  const CliRun json = RunCli({"list", "--format", "json", tree.a}, CliEnvironment(t));
  EXPECT_NE(json.out.find("\"03/04/2021 06:06:07\""), std::string::npos) << json.out;
}

// Each change command writes the creation time with the others and its undo writes back the one
// it replaced, exactly: set, shift, copy from another kind, copy from related files (all three
// kinds without kind flags on NTFS), on a file and on a link's own creation time.
TEST(CliCreationTimeOnNtfs, ChangesAreWrittenAndUndoneOnDisk) {
  MountedImage ntfs(MountedImage::Kind::Ntfs);
  STAMPWRIGHT_SKIP_UNLESS_MOUNTED(ntfs);
  TempTree t;
  const NtfsTree tree(ntfs);
  const std::string journal = t.Path("j.journal");

  struct Case {
    const char* what;
    std::vector<std::string> args;  // before --apply, the journal and the path
    std::string path;
    std::int64_t creation;         // ticks on disk after the apply
    std::optional<Instant> write;  // the write time after the apply, where it changes
  };
  const std::vector<Case> cases = {
      {"set, ISO local time",
       {"set", "--create", "2024-02-29 13:05:00"},
       tree.a,
       NtTicks(1'709'208'300),
       std::nullopt},
      {"set with a zone, creation and write",
       {"set", "--create", "1601-01-01T00:00:00Z", "--write", "2030-05-06T07:08:09Z"},
       tree.a,
       0,
       Instant{1'904'281'689, 0}},
      // The last second a local time text holds in Berlin.
      {"set, last moment of 9999",
       {"set", "--create", "9999-12-31T22:59:59Z"},
       tree.a,
       NtTicks(253'402'297'199),
       std::nullopt},
      // A shift and a copy write the exact instant, fractions of a second included.
      {"shift",
       {"shift", "--create", "+1h30m"},
       tree.a,
       NtTicks(kBirthSeconds + 5400, 1'234'567),
       std::nullopt},
      {"copy from the write time",
       {"copy-other", "--create-from", "write"},
       tree.a,
       NtTicks(1'709'208'300, 1'234'567),
       std::nullopt},
      {"copy from related files, no kind flags",
       {"copy-related", "--from", ntfs.Path("other")},
       tree.a,
       NtTicks(1'500'000'000, 7'654'321),
       Instant{1'625'383'801, 0}},
      {"a link's own",
       {"set", "--create", "2010-10-10T10:10:10Z"},
       tree.link,
       NtTicks(1'286'705'410),
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tree.Reset();
    const auto before = TimesOf(c.path);
    std::vector<std::string> args = c.args;
    for (const std::string& more :
         {std::string("--apply"), std::string("--journal"), journal, c.path})
      args.push_back(more);
    const CliRun apply = RunCli(args, CliEnvironment(t));
    EXPECT_EQ(apply.status, 0) << apply.out << apply.err;
    EXPECT_EQ(NtfsCreationTicks(c.path), c.creation);
    EXPECT_EQ(TimesOf(c.path).second, c.write.value_or(before.second));
    if (c.path == tree.link) {
      EXPECT_EQ(NtfsCreationTicks(tree.a), kBirthTicks);  // the target keeps its own
    }

    const CliRun undo = RunCli({"undo", journal}, CliEnvironment(t));
    EXPECT_EQ(undo.status, 0) << undo.out << undo.err;
    EXPECT_EQ(NtfsCreationTicks(c.path), kBirthTicks);
    EXPECT_EQ(TimesOf(c.path), before);
  }
}

// copy-related without kind flags gives each entry what its file system can set: all three times
// on NTFS, the access and write times on tmpfs, whose entry keeps its creation time and is
// written; with --create named, the tmpfs entry fails instead.
TEST(CliCreationTimeOnNtfs, CopyRelatedTakesWhatEachFileSystemCanSet) {
  MountedImage ntfs(MountedImage::Kind::Ntfs);
  STAMPWRIGHT_SKIP_UNLESS_MOUNTED(ntfs);
  MountedImage tmpfs(MountedImage::Kind::Tmpfs);
  STAMPWRIGHT_SKIP_UNLESS_MOUNTED(tmpfs);
  TempTree t;
  const std::string onNtfs = ntfs.File("a.txt");
  const std::string onTmpfs = tmpfs.File("b.txt");
  ntfs.Folder("other");
  const std::string relatedA = ntfs.File("other/a.txt");
  const std::string relatedB = ntfs.File("other/b.txt");
  SetNtfsCreationTicks(onNtfs, kBirthTicks);
  SetNtfsCreationTicks(relatedA, NtTicks(1'500'000'000, 5));
  SetNtfsCreationTicks(relatedB, NtTicks(1'400'000'000, 5));
  for (const std::string& p : {onNtfs, onTmpfs}) SetItemTimes(p, 1'000'000'000, 1'000'000'001);
  SetItemTimes(relatedA, 1'600'000'000, 1'600'000'001);
  SetItemTimes(relatedB, 1'650'000'000, 1'650'000'001);

  const CliRun run = RunCli({"copy-related", "--from", ntfs.Path("other"), "--apply", "--journal",
                             t.Path("j.journal"), onNtfs, onTmpfs},
                            CliEnvironment(t));
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("total file: 2; success changed file: 2;"), std::string::npos) << run.out;
  EXPECT_EQ(NtfsCreationTicks(onNtfs), NtTicks(1'500'000'000, 5));
  EXPECT_EQ(TimesOf(onNtfs), (std::pair{Instant{1'600'000'000, 0}, Instant{1'600'000'001, 0}}));
  EXPECT_EQ(TimesOf(onTmpfs), (std::pair{Instant{1'650'000'000, 0}, Instant{1'650'000'001, 0}}));

  SetItemTimes(onTmpfs, 1'000'000'000, 1'000'000'001);
  const CliRun named = RunCli({"copy-related", "--from", ntfs.Path("other"), "--create", "--write",
                               "--apply", "--journal", t.Path("j2.journal"), onTmpfs},
                              CliEnvironment(t));
  EXPECT_EQ(named.status, 1);
  EXPECT_NE(named.out.find(onTmpfs + ": creation time cannot be set on tmpfs"), std::string::npos)
      << named.out;
  EXPECT_EQ(TimesOf(onTmpfs), (std::pair{Instant{1'000'000'000, 0}, Instant{1'000'000'001, 0}}));

  const CliRun help = RunCli({"copy-related", "--help"});
  EXPECT_NE(help.out.find("each entry gets the\n                   times its file system can set"),
            std::string::npos)
      << help.out;
}

// On a file system that takes no creation times, an entry whose creation time would change fails
// whole, the reason naming the file system, and none of its times is written.
TEST(CliCreationTimeElsewhere, AChangedCreationTimeFailsTheWholeEntry) {
  for (const auto kind : {MountedImage::Kind::Ext4, MountedImage::Kind::Tmpfs}) {
    MountedImage image(kind);
    STAMPWRIGHT_SKIP_UNLESS_MOUNTED(image);
    const char* name = kind == MountedImage::Kind::Ext4 ? "ext4" : "tmpfs";
    SCOPED_TRACE(name);
    TempTree t;
    const std::string file = image.File("a.txt");
    SetItemTimes(file, 1'000'000'000, 1'000'000'001, 5, 6);
    const CliRun run = RunCli({"set", "--create", "2020-01-01", "--write", "2020-01-01", "--apply",
                               "--journal", t.Path("j.journal"), file},
                              CliEnvironment(t));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(file + ": creation time cannot be set on " + name), std::string::npos)
        << run.out;
    EXPECT_EQ(TimesOf(file), (std::pair{Instant{1'000'000'000, 5}, Instant{1'000'000'001, 6}}));
  }
}

}  // namespace
}  // namespace stampwright::testing
