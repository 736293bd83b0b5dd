#include "core/changers/dates_from_contents.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/catalogue/add_files.h"
#include "core/catalogue/calendar.h"
#include "core/controller/list_controller.h"
#include "support/date_fixtures.h"
#include "support/scoped_time_zone.h"
#include "support/temp_tree.h"

namespace stampwright::testing {
namespace {

// A folder of photos, videos and other files, read into a list as "Add Folder" reads it, in
// Berlin time and US settings:
//   photos/                       a folder: its name states no date
//     2019-08-14 Trip/            a folder whose name states a date
//       IMG_20200101_120000.jpg   taken.jpg: inside 2019:08:14 10:31:07, the name says 2020
//       offset.jpg                taken_offset.jpg: 10:31:07.25 at +02:00
//       clip.mp4                  2019-08-14T08:31:07Z
//       plain.jpg                 no date anywhere
//       broken.jpg                garbage_exif.jpg: no date anywhere
//       skipped.jpg               taken.jpg, left unchecked
//       empty.mp4                 zero bytes
struct PhotoFolder {
  PhotoFolder()
      : berlin("Europe/Berlin"), ctrl(catalogue, RegionalSettings::EnglishUnitedStates()) {
    tree.Folder("photos");
    const std::string trip = tree.Folder("photos/2019-08-14 Trip");
    auto copy = [&](const char* fixture, const char* name) {
      std::filesystem::copy_file(DateFixture(fixture), trip + "/" + name);
    };
    copy("taken.jpg", "IMG_20200101_120000.jpg");
    copy("taken_offset.jpg", "offset.jpg");
    copy("clip.mp4", "clip.mp4");
    copy("plain.jpg", "plain.jpg");
    copy("garbage_exif.jpg", "broken.jpg");
    copy("taken.jpg", "skipped.jpg");
    copy("empty.mp4", "empty.mp4");
    AddFolder(catalogue, tree.Path("photos"), ctrl.Settings());
    catalogue.Walk([&](CatalogueNode& n) {
      nodes[n.entry.FileName()] = &n;
      if (n.entry.FileName() == "skipped.jpg") n.checked = false;
    });
  }

  const FileEntry& Entry(const std::string& name) { return nodes.at(name)->entry; }
  // An entry's previews and date source: "create|access|write source".
  std::string Previews(const std::string& name) {
    const FileEntry& e = Entry(name);
    return e.PreviewTime(TimeKind::Create) + "|" + e.PreviewTime(TimeKind::Access) + "|" +
           e.PreviewTime(TimeKind::Write) + " " + e.Text(ColumnKind::DateSource);
  }

  ScopedTimeZone berlin;
  TempTree tree;
  Catalogue catalogue;
  ListController ctrl;
  std::map<std::string, CatalogueNode*> nodes;
};

ContentDateOptions Options(std::string_view order) {
  ContentDateOptions options;
  options.order = ParseDateSourceOrder(order);
  return options;
}

// Access and write from the default order: each file by its first source that states a date,
// the folder by its name; the rest keep everything and are listed with what each source said.
TEST(DatesFromContents, GivesEachCheckedEntryTheTimeItsFirstSourceStates) {
  PhotoFolder f;
  const std::string createBefore = f.Entry("plain.jpg").PreviewTime(TimeKind::Create);
  const std::string skippedBefore = f.Previews("skipped.jpg");
  const std::string plainBefore = f.Previews("plain.jpg");

  const DatesFromContentsResult result =
      f.ctrl.DatesFromContents({false, true, true}, ContentDateOptions{});

  struct Case {
    const char* name;
    const char* previews;  // access and write; create keeps its text
  };
  const Case found[] = {
      {"IMG_20200101_120000.jpg", "8/14/2019 10:31:07 AM exif"},
      {"offset.jpg", "8/14/2019 10:31:07 AM exif"},
      {"clip.mp4", "8/14/2019 10:31:07 AM video"},  // 08:31:07 UTC is 10:31:07 in Berlin summer
      {"2019-08-14 Trip", "8/14/2019 name"},
  };
  for (const Case& c : found) {
    SCOPED_TRACE(c.name);
    const FileEntry& e = f.Entry(c.name);
    const std::string text = std::string(c.previews).substr(0, std::string(c.previews).rfind(' '));
    EXPECT_EQ(e.PreviewTime(TimeKind::Access), text);
    EXPECT_EQ(e.PreviewTime(TimeKind::Write), text);
    EXPECT_EQ(e.PreviewTime(TimeKind::Create), e.CurrentTime(TimeKind::Create));
    EXPECT_EQ(e.Text(ColumnKind::DateSource), std::string(c.previews).substr(text.size() + 1));
    EXPECT_TRUE(e.PendingWrite);
  }
  for (const char* name : {"photos", "plain.jpg", "broken.jpg", "empty.mp4"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(f.Entry(name).PendingWrite);
    EXPECT_EQ(f.Entry(name).Text(ColumnKind::DateSource), "");
  }
  EXPECT_EQ(f.Previews("plain.jpg"), plainBefore);
  EXPECT_EQ(f.Previews("skipped.jpg"), skippedBefore);
  EXPECT_FALSE(f.Entry("skipped.jpg").PendingWrite);
  EXPECT_EQ(f.Entry("plain.jpg").PreviewTime(TimeKind::Create), createBefore);

  EXPECT_FALSE(result.cancelled);
  EXPECT_EQ(result.looked, 8u);  // every checked entry, the folders included
  EXPECT_EQ(result.bySource, (std::array<std::size_t, 3>{2, 1, 1}));
  std::vector<std::string> notFound;
  for (const auto& n : result.notFound)
    notFound.push_back(std::filesystem::path(n.path).filename());
  EXPECT_EQ(notFound.size(), 4u);
  for (const auto& n : result.notFound) {
    EXPECT_NE(n.reason.find("name: no date in the name"), std::string::npos) << n.reason;
    if (n.path.ends_with("photos")) {
      EXPECT_EQ(n.reason, "exif: not a file; video: not a file; name: no date in the name");
    }
    if (n.path.ends_with("empty.mp4")) {
      EXPECT_EQ(n.reason, "exif: an empty file; video: an empty file; name: no date in the name");
    }
  }
  EXPECT_EQ(f.ctrl.ChangedKinds, (PerKind<bool>{false, true, true}));
}

// The order of the sources decides: the name first gives the photo named after 2020 that date.
TEST(DatesFromContents, TheChosenOrderDecidesBetweenSourcesThatDisagree) {
  PhotoFolder f;
  f.ctrl.DatesFromContents({false, false, true}, Options("name,exif"));
  EXPECT_EQ(f.Entry("IMG_20200101_120000.jpg").PreviewTime(TimeKind::Write),
            "1/1/2020 12:00:00 PM");
  EXPECT_EQ(f.Entry("IMG_20200101_120000.jpg").Text(ColumnKind::DateSource), "name");
  EXPECT_EQ(f.Entry("offset.jpg").Text(ColumnKind::DateSource), "exif");
  // A later run replaces what an earlier one set.
  f.ctrl.DatesFromContents({false, false, true}, Options("exif"));
  EXPECT_EQ(f.Entry("IMG_20200101_120000.jpg").PreviewTime(TimeKind::Write),
            "8/14/2019 10:31:07 AM");
  EXPECT_EQ(f.Entry("IMG_20200101_120000.jpg").Text(ColumnKind::DateSource), "exif");
}

// Cancel changes nothing, the change flags included; so does a run with no kind taking part,
// which reads nothing at all.
TEST(DatesFromContents, CancelAndNoKindChangeNothing) {
  PhotoFolder f;
  f.ctrl.ChangedKinds = {true, false, false};
  std::vector<std::string> before;
  f.catalogue.Walk(
      [&](const CatalogueNode& n) { before.push_back(f.Previews(n.entry.FileName())); });
  auto unchanged = [&] {
    std::vector<std::string> now;
    f.catalogue.Walk(
        [&](const CatalogueNode& n) { now.push_back(f.Previews(n.entry.FileName())); });
    return now == before;
  };

  std::size_t told = 0;
  const DatesFromContentsResult cancelled =
      f.ctrl.DatesFromContents({true, true, true}, ContentDateOptions{}, [&](std::size_t) {
        ++told;
        return false;
      });
  EXPECT_GT(told, 0u);
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_EQ(DatesFromContentsReport(cancelled), "Cancelled: no time was changed.");
  EXPECT_TRUE(unchanged());
  EXPECT_EQ(f.ctrl.ChangedKinds, (PerKind<bool>{true, false, false}));

  told = 0;
  const DatesFromContentsResult none =
      f.ctrl.DatesFromContents({false, false, false}, ContentDateOptions{}, [&](std::size_t) {
        ++told;
        return true;
      });
  EXPECT_EQ(told, 0u);
  EXPECT_EQ(none.looked, 0u);
  EXPECT_TRUE(unchanged());
  EXPECT_EQ(f.ctrl.ChangedKinds, (PerKind<bool>{true, false, false}));
}

// Applied, the write time is the instant the photo states, exactly to the second: 10:31:07 at
// +02:00 is 08:31:07 UTC, and the clip's UTC creation time is that same instant.
TEST(DatesFromContents, AnApplyWritesTheStatedInstant) {
  PhotoFolder f;
  f.ctrl.DatesFromContents({false, false, true}, Options("exif,video"));
  f.ctrl.ApplyChanges();
  const std::int64_t expected = WallSecondsOf(LocalDateTime{2019, 8, 14, 8, 31, 7});
  for (const char* name : {"offset.jpg", "clip.mp4", "IMG_20200101_120000.jpg"}) {
    SCOPED_TRACE(name);
    struct stat st {};
    ASSERT_EQ(lstat(f.Entry(name).FullPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, expected);
  }
}

// The instant found is the preview, exactly: in the hour that repeats when the clocks go back
// (Berlin, 27 October 2024) its text names two instants, and a fraction of a second has no text.
TEST(DatesFromContents, APreviewIsTheExactInstantFoundAlsoInTheRepeatedHour) {
  ScopedTimeZone berlin("Europe/Berlin");
  TempTree tree;
  Catalogue catalogue;
  ListController ctrl(catalogue, RegionalSettings::German());
  const std::string path = tree.File("f.txt", "x");
  SetItemTimes(path, 1700000000, 1729989000);  // the first 02:30, summer time
  ASSERT_NE(AddFileEntry(path, catalogue, ctrl.Settings()), nullptr);
  const FileInstant second{1729992600, 250000000};  // the second 02:30, winter time

  const ContentDateSnapshot snapshot = TakeContentDateSnapshot(catalogue);
  ContentDateSearch search;
  search.findings = {ContentDateFinding{DateSource::Video, second, {}}};
  search.visited = 1;
  MergeContentDates(catalogue, ctrl.Settings(), {false, false, true}, snapshot, search);
  const FileEntry& e = catalogue.TopLevel().front()->entry;
  EXPECT_EQ(e.PreviewTime(TimeKind::Write), "27.10.2024 02:30:00");
  EXPECT_EQ(e.CurrentTime(TimeKind::Write), "27.10.2024 02:30:00");
  EXPECT_EQ(e.PreviewInstant(TimeKind::Write), second);

  ctrl.ApplyChanges();
  struct stat st {};
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, second.seconds);
  EXPECT_EQ(st.st_mtim.tv_nsec, 250000000);
}

TEST(DatesFromContentsReport, CountsBySourceAndNamesWhatWasNotFound) {
  DatesFromContentsResult result;
  result.looked = 3;
  result.bySource = {2, 0, 1};
  EXPECT_EQ(DatesFromContentsReport(result),
            "Times found for 3 of 3 checked entries: 2 from photo metadata (exif), 1 from file "
            "names (name).");
  result.looked = 1;
  result.bySource = {0, 0, 0};
  result.notFound = {{"/a/b.txt", "name: no date in the name"}};
  EXPECT_EQ(DatesFromContentsReport(result),
            "Times found for 0 of 1 checked entry.\nNo date found for 1 entry; they keep their "
            "previews:\n/a/b.txt: name: no date in the name");
  result.looked = 25;
  result.notFound.assign(25, {"/x", "why"});
  const std::string text = DatesFromContentsReport(result);
  EXPECT_NE(text.find("No date found for 25 entries"), std::string::npos);
  EXPECT_TRUE(text.ends_with("\n/x: why\nand 5 more")) << text;
}

}  // namespace
}  // namespace stampwright::testing
