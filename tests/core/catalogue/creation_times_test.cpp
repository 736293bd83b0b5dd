// Creation times on real file systems mounted for the test: NTFS through ntfs-3g takes them, tmpfs
// does not. Checked on disk through ntfs-3g's attribute, to its 100 ns.

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/catalogue/add_files.h"
#include "core/catalogue/creation_time_reach.h"
#include "core/catalogue/undo_apply.h"
#include "core/catalogue/write_file_times.h"
#include "core/platform/nt_time.h"
#include "support/fake_file_system.h"
#include "support/mounted_image.h"
#include "support/scoped_time_zone.h"

namespace stampwright {
namespace {

using testing::MountedImage;
using testing::NtfsCreationTicks;
using testing::NtTicks;
using testing::SetNtfsCreationTicks;

using Times = std::pair<FileInstant, FileInstant>;  // access, write

Times TimesOf(const std::string& path) {
  const struct stat st = testing::LStat(path);
  return {{st.st_atim.tv_sec, static_cast<std::uint32_t>(st.st_atim.tv_nsec)},
          {st.st_mtim.tv_sec, static_cast<std::uint32_t>(st.st_mtim.tv_nsec)}};
}

constexpr std::int64_t kBirthSeconds = 1'614'834'367;  // 2021-03-04 05:06:07 UTC
const std::int64_t kBirthTicks = NtTicks(kBirthSeconds, 1'234'567);
constexpr std::int64_t kNoEarliest = std::numeric_limits<std::int64_t>::min();
const Times kTimes = {{1'000'000'000, 100}, {1'000'000'001, 200}};

// All three times written in one step, each exactly as asked.
TEST(CreationTimeWrite, OnNtfsGoesWithTheOtherTimes) {
  MountedImage ntfs(MountedImage::Kind::Ntfs);
  STAMPWRIGHT_SKIP_UNLESS_MOUNTED(ntfs);
  const std::string file = ntfs.File("a.txt");
  SetNtfsCreationTicks(file, kBirthTicks);
  const WantedTimes wanted = {FileInstant{1'709'208'300, 0}, FileInstant{1'600'000'000, 300},
                              FileInstant{1'600'000'001, 400}};
  const WriteOutcome outcome =
      WriteWantedTimes(file, wanted, {"c", "a", "w"}, platform::RealFileSystem());
  EXPECT_TRUE(outcome.ok) << outcome.reason;
  EXPECT_EQ(NtfsCreationTicks(file), NtTicks(1'709'208'300));
  EXPECT_EQ(TimesOf(file), (Times{*wanted[1], *wanted[2]}));
}

// An entry is written whole or not at all: whichever step fails, the creation, access and write
// times stay exactly as they were, and the reason says why.
TEST(CreationTimeWrite, AFailedStepLeavesTheEntryAsItWas) {
  MountedImage ntfs(MountedImage::Kind::Ntfs);
  STAMPWRIGHT_SKIP_UNLESS_MOUNTED(ntfs);
  const std::string file = ntfs.File("a.txt");
  const std::string link = ntfs.Link("link", "a.txt");

  struct Case {
    const char* what;
    std::string path;
    WantedTimes wanted;
    std::string refusal;
    std::int64_t earliest;
    std::optional<platform::FileSystemKind> kind;
    std::string reason;
  };
  const FileInstant fresh{1'700'000'000, 0};
  const FileInstant before1601{-11'644'473'601, 0};
  const platform::FileSystemKind smb = platform::DecideFileSystemKind(0xFF534D42, "cifs", false);
  const std::vector<Case> cases = {
      {"access and write refused",
       file,
       {fresh, fresh, fresh},
       "Operation not permitted",
       kNoEarliest,
       std::nullopt,
       "Operation not permitted"},
      {"write time not kept",
       file,
       {fresh, std::nullopt, FileInstant{-12'000'000'000, 0}},
       "",
       -11'644'473'600,  // kept as 1601, where NT time starts
       std::nullopt,
       "ntfs cannot hold the date w as a write time; the old times were put back"},
      {"creation time before 1601",
       file,
       {before1601, fresh, fresh},
       "",
       kNoEarliest,
       std::nullopt,
       "ntfs cannot hold the date c as a creation time"},
      {"a link where links take none",
       link,
       {fresh, fresh, std::nullopt},
       "",
       kNoEarliest,
       smb,
       "creation time cannot be set on a symbolic link on cifs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& p : {file, link}) {
      SetNtfsCreationTicks(p, kBirthTicks);
      testing::SetItemTimes(p, kTimes.first.seconds, kTimes.second.seconds,
                            kTimes.first.nanoseconds, kTimes.second.nanoseconds);
    }
    testing::FakeFileSystem fs;
    fs.refusal = c.refusal;
    fs.earliest = c.earliest;
    fs.kind = c.kind;
    const WriteOutcome outcome = WriteWantedTimes(c.path, c.wanted, {"c", "a", "w"}, fs);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.reason, c.reason);
    EXPECT_EQ(NtfsCreationTicks(c.path), kBirthTicks);
    EXPECT_EQ(TimesOf(c.path), kTimes);
  }
}

// Undo writes back the recorded creation time on NTFS, to 100 ns, and the list shows it again.
TEST(CreationTimeUndo, OnNtfsWritesTheRecordedCreationTimeBack) {
  testing::ScopedTimeZone berlin("Europe/Berlin");
  MountedImage ntfs(MountedImage::Kind::Ntfs);
  STAMPWRIGHT_SKIP_UNLESS_MOUNTED(ntfs);
  const std::string file = ntfs.File("a.txt");
  SetNtfsCreationTicks(file, NtTicks(1'500'000'000));
  testing::SetItemTimes(file, 1'500'000'000, 1'500'000'000);
  const RegionalSettings de = RegionalSettings::German();
  Catalogue catalogue;
  AddFileEntry(file, catalogue, de);

  const JournalEntry entry{file, platform::InstantFromNtTime(kBirthTicks), kTimes.first,
                           kTimes.second};
  const UndoRun run = UndoJournal({entry}, platform::RealFileSystem());
  ASSERT_EQ(run.result.written, 1u) << run.result.items[0].reason;
  EXPECT_EQ(NtfsCreationTicks(file), kBirthTicks);
  EXPECT_EQ(TimesOf(file), kTimes);

  MergeUndoResult(catalogue, run, de);
  EXPECT_EQ(catalogue.TopLevel().front()->entry.CurrentTime(TimeKind::Create),
            "04.03.2021 06:06:07");
}

// The change dialogs start File Create Time by the checked entries' file systems; the command
// line's copy without kinds leaves the creation time of the others as it is.
TEST(CreationTimeReach, FollowsTheFileSystemsOfTheCheckedEntries) {
  MountedImage ntfs(MountedImage::Kind::Ntfs);
  STAMPWRIGHT_SKIP_UNLESS_MOUNTED(ntfs);
  MountedImage tmpfs(MountedImage::Kind::Tmpfs);
  STAMPWRIGHT_SKIP_UNLESS_MOUNTED(tmpfs);
  ntfs.Folder("folder");
  ntfs.File("folder/a.txt");
  ntfs.Link("folder/link", "a.txt");
  tmpfs.File("b.txt");
  tmpfs.File("c.txt");
  const RegionalSettings de = RegionalSettings::German();
  Catalogue catalogue;
  FolderTree onNtfs = ReadFolderTree(ntfs.Path("folder"), de);
  AttachFolderTree(catalogue, onNtfs);  // folder, a.txt, link
  FolderTree onTmpfs = ReadFolderTree(tmpfs.Root(), de);
  AttachFolderTree(catalogue, onTmpfs);  // the mount's root, b.txt, c.txt
  platform::FileSystem& fs = platform::RealFileSystem();

  CreationTimeReach reach = FindCreationTimeReach(catalogue, fs);
  EXPECT_EQ(reach.settable, 3u);
  EXPECT_EQ(reach.notSettable, 3u);
  EXPECT_TRUE(CreateTimeStartsChecked(reach));
  EXPECT_EQ(CreateTimeNote(reach),
            "File Create Time can be set on ntfs (3 of 6 checked entries), not on tmpfs.");

  const auto checkOnly = [&](bool ntfsSide) {
    catalogue.Walk([&](CatalogueNode& n) {
      n.checked = n.entry.FullPath().starts_with(ntfs.Root()) == ntfsSide;
    });
  };
  checkOnly(true);
  reach = FindCreationTimeReach(catalogue, fs);
  EXPECT_EQ(CreateTimeNote(reach), "File Create Time can be set on ntfs.");
  checkOnly(false);
  reach = FindCreationTimeReach(catalogue, fs);
  EXPECT_FALSE(CreateTimeStartsChecked(reach));
  EXPECT_EQ(CreateTimeNote(reach),
            "File Create Time cannot be set on tmpfs, so it starts "
            "unchecked.");
  catalogue.Walk([](CatalogueNode& n) { n.checked = false; });
  EXPECT_FALSE(CreateTimeStartsChecked(FindCreationTimeReach(catalogue, fs)));

  // Every entry gets a new creation preview; only the NTFS ones keep it.
  catalogue.Walk([](CatalogueNode& n) {
    n.checked = true;
    n.entry.SetPreviewTime(TimeKind::Create, "01.01.2001");
  });
  EXPECT_EQ(KeepCreationTimesWhereNotSettable(catalogue, fs), 3u);
  catalogue.Walk([&](const CatalogueNode& n) {
    const bool onNtfsSide = n.entry.FullPath().starts_with(ntfs.Root());
    EXPECT_EQ(n.entry.PreviewTime(TimeKind::Create) == "01.01.2001", onNtfsSide)
        << n.entry.FullPath();
  });
}

}  // namespace
}  // namespace stampwright
