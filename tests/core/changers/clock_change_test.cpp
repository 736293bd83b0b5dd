// The change operations on real files around the changes of daylight saving time in Berlin: every
// preview is written as the exact instant it stands for.
//   2024-10-27: 03:00 CEST becomes 02:00 CET, so 02:00 to 03:00 occurs twice.
//   2024-03-31: 02:00 CET becomes 03:00 CEST, so 02:00 to 03:00 does not occur.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/catalogue/add_files.h"
#include "core/controller/list_controller.h"
#include "support/scoped_time_zone.h"
#include "support/temp_tree.h"

namespace stampwright {
namespace {

using testing::LStat;
using testing::SetItemTimes;

// The two passes are 3600 seconds apart and show the same local text.
constexpr FileInstant kFirstPass{1729989000, 0};   // 27.10.2024 02:30:00 CEST
constexpr FileInstant kSecondPass{1729992600, 0};  // 27.10.2024 02:30:00 CET

FileInstant WriteTimeOf(const std::string& path) {
  // LStat reads the entry itself, not what a link points to.
  const struct stat st = LStat(path);
  return {st.st_mtim.tv_sec, static_cast<std::uint32_t>(st.st_mtim.tv_nsec)};
}

std::string Show(const FileInstant& t) {
  // The nanoseconds are printed as a plain count, not a padded fraction, so 300 ns prints as
  // "1729992600.300".
  return std::to_string(t.seconds) + "." + std::to_string(t.nanoseconds);
}

class ClockChangeTest : public ::testing::Test {
 protected:
  // A file with the given access and write times, added to the list as the window adds it.
  CatalogueNode& AddFile(const std::string& name, FileInstant access, FileInstant write) {
    const std::string path = tree_.File(name, "x");
    // SetItemTimes takes the access seconds, write seconds, access nanoseconds and write
    // nanoseconds, in that order.
    SetItemTimes(path, access.seconds, write.seconds, access.nanoseconds, write.nanoseconds);
    CatalogueNode* node = AddFileEntry(path, catalogue_, settings_);
    // Throwing stops the test here instead of letting it dereference a null node.
    if (node == nullptr) throw std::runtime_error("not added: " + path);
    return *node;
  }

  // Declared first, so the Berlin zone is in place before the catalogue and controller are built
  // and stays until after they are destroyed.
  testing::ScopedTimeZone berlin_{"Europe/Berlin"};
  testing::TempTree tree_;
  RegionalSettings settings_ = RegionalSettings::German();
  Catalogue catalogue_;
  ListController ctrl_{catalogue_, settings_};
};

// The kinds go in the order create, access, write, so only the write time takes part.
constexpr PerKind<bool> kWriteOnly = {false, false, true};

PerKind<GivenTime> WriteGiven(std::string text, std::optional<FileInstant> instant = {}) {
  PerKind<GivenTime> times;
  // A text with an instant names exactly that instant, and one without leaves the choice to the
  // controller.
  times[TimeKind::Write] = {std::move(text), instant};
  return times;
}

PerKind<KindShift> WriteShift(bool plus, const char* pieces) {
  PerKind<KindShift> shifts;
  // pieces holds six comma-separated counts: these cases use the last for a second, the fourth for
  // an hour and the third for a day.
  shifts[TimeKind::Write] = {plus, pieces};
  return shifts;
}

TEST_F(ClockChangeTest, EveryChangeWritesTheInstantItsPreviewStandsFor) {
  using Op = std::function<std::string(ListController&, const testing::TempTree&)>;
  struct Case {
    const char* what;
    FileInstant access, write;  // of the file before the change
    Op op;
    const char* preview;  // the Write preview the list shows
    const char* note;     // what the operation tells; "" for nothing
    // The expected write time after the apply, compared down to the nanosecond.
    FileInstant written;  // the write time after the apply
  };
  const Case cases[] = {
      {"a time with its zone in the second pass of the repeated hour",
       {1700000000, 0},
       {1700000000, 0},
       [](ListController& c, const auto&) {
         // The given instant decides which pass is meant, even though both passes show this text.
         return c.SimpleChange(kWriteOnly, WriteGiven("27.10.2024 02:30:00", kSecondPass));
       },
       "27.10.2024 02:30:00",
       "",
       kSecondPass},
      {"the first pass given to a file at the second: the same text, another instant",
       {1700000000, 0},
       kSecondPass,
       [](ListController& c, const auto&) {
         return c.SimpleChange(kWriteOnly, WriteGiven("27.10.2024 02:30:00", kFirstPass));
       },
       "27.10.2024 02:30:00",
       "",
       kFirstPass},
      {"a picked local time in the repeated hour: the first pass, and a note",
       {1700000000, 0},
       {1700000000, 0},
       [](ListController& c, const auto&) {
         // Text alone cannot say which pass is meant, so the first, summer-time pass is taken and
         // a note says so.
         return c.SimpleChange(kWriteOnly, PerKind<std::string>{"", "", "27.10.2024 02:30:00"});
       },
       "27.10.2024 02:30:00",
       "Write time 27.10.2024 02:30:00 occurs twice here (the clocks go back that night); the "
       "first, at UTC+02:00, is taken, not the second, at UTC+01:00",
       kFirstPass},
      {"a picked local time in the skipped hour: past the gap, and a note",
       {1700000000, 0},
       {1700000000, 0},
       [](ListController& c, const auto&) {
         // The time lands in the gap and is moved one hour on, to 1711848600.
         return c.SimpleChange(kWriteOnly, PerKind<std::string>{"", "", "31.03.2024 02:30:00"});
       },
       "31.03.2024 02:30:00",
       "Write time 31.03.2024 02:30:00 does not occur here (the clocks go forward that night); "
       "31.03.2024 03:30:00 is taken",
       {1711848600, 0}},
      {"one second on from the second pass",
       {1700000000, 0},
       {1729992600, 250000000},
       [](ListController& c, const auto&) {
         // The shift starts from the exact instant and keeps its 250000000 nanoseconds.
         return c.PieceChange(kWriteOnly, WriteShift(true, "0,0,0,0,0,1"));
       },
       "27.10.2024 02:30:01",
       "",
       {1729992601, 250000000}},
      {"one hour back from 03:10 CET is one hour",
       {1700000000, 0},
       {1729995000, 0},
       [](ListController& c, const auto&) {
         // 1729995000 is 2400 seconds past kSecondPass, 03:10 CET, and one hour back subtracts
         // exactly 3600 seconds. The result is the second 02:10.
         return c.PieceChange(kWriteOnly, WriteShift(false, "0,0,0,1,0,0"));
       },
       "27.10.2024 02:10:00",
       "",
       {1729991400, 0}},
      {"one day on from 09:00 CEST is 09:00 CET",
       {1700000000, 0},
       {1729926000, 0},
       [](ListController& c, const auto&) {
         // The start is kept as 09:00 local time, so the day is 90000 seconds long, not 86400,
         // because it holds the repeated hour.
         return c.PieceChange(kWriteOnly, WriteShift(true, "0,0,1,0,0,0"));
       },
       "27.10.2024 09:00:00",
       "",
       {1730016000, 0}},
      {"one day on into the skipped hour: past the gap, and a note",
       {1700000000, 0},
       {1711762200, 0},
       [](ListController& c, const auto&) {
         // Start plus 86400 lands on 02:30 on the night the clocks go forward. 02:30 does not
         // occur that night, so 03:30 is taken, and the expected note is only part of the full
         // text.
         return c.PieceChange(kWriteOnly, WriteShift(true, "0,0,1,0,0,0"));
       },
       "31.03.2024 03:30:00",
       "does not occur here (the clocks go forward that night)",
       {1711848600, 0}},
      {"the access time copied onto a write time that shows the same text",
       {1729992600, 5},
       kFirstPass,
       [](ListController& c, const auto&) {
         // The third source is the one for the write time, so the write time takes the access
         // instant, the second pass with 5 ns, though its text matches the first pass.
         c.CopyFromOtherDate(kWriteOnly, {TimeKind::Create, TimeKind::Create, TimeKind::Access});
         return std::string();
       },
       "27.10.2024 02:30:00",
       "",
       {1729992600, 5}},
      {"the write time of a same-named file in another folder",
       {1700000000, 0},
       kFirstPass,
       [](ListController& c, const testing::TempTree& t) {
         const std::string other = t.Folder("other");
         const std::string found = t.File("other/f.txt", "o");
         // found gets write time 1729992600 with 7 nanoseconds, which the copy must bring over
         // exactly.
         SetItemTimes(found, 1700000000, 1729992600, 0, 7);
         ConfigStore columns = ConfigStore::BuiltInOnly();  // the program's own file stays
         c.ColumnConfig = &columns;
         c.CopyFromRelatedFiles(kWriteOnly, other);
         // columns is destroyed at the end of this lambda, so the controller must not keep
         // pointing at it.
         c.ColumnConfig = nullptr;
         return std::string();
       },
       "27.10.2024 02:30:00",
       "",
       {1729992600, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own files, catalogue and controller, so no case sees another's changes.
    testing::TempTree tree;
    Catalogue catalogue;
    ListController ctrl(catalogue, settings_);
    const std::string path = tree.File("f.txt", "x");
    SetItemTimes(path, c.access.seconds, c.write.seconds, c.access.nanoseconds,
                 c.write.nanoseconds);
    ASSERT_NE(AddFileEntry(path, catalogue, settings_), nullptr);
    const FileEntry& e = catalogue.TopLevel().front()->entry;

    const std::string note = c.op(ctrl, tree);
    // An empty note in the table means the operation must return exactly "", and any other note
    // only has to appear somewhere in what is returned.
    if (c.note[0] == '\0') {
      EXPECT_EQ(note, "");
    } else {
      EXPECT_NE(note.find(c.note), std::string::npos) << note;
    }
    EXPECT_EQ(e.PreviewTime(TimeKind::Write), c.preview);

    const std::string report = ctrl.ApplyChanges();
    EXPECT_TRUE(report.starts_with("total file: 1; success changed file: 1;")) << report;
    EXPECT_EQ(Show(WriteTimeOf(path)), Show(c.written));
    // The entry now has what was written, and writing again changes nothing.
    EXPECT_EQ(e.CurrentTime(TimeKind::Write), c.preview);
    ASSERT_TRUE(e.CurrentInstant(TimeKind::Write).has_value());
    EXPECT_EQ(Show(*e.CurrentInstant(TimeKind::Write)), Show(c.written));
    // After the apply, the current time and instant match the preview and what was written, so
    // nothing is left to write.
    EXPECT_FALSE(e.PreviewDiffers(TimeKind::Write));
  }
}

TEST_F(ClockChangeTest, UndoGivesTheEntryTheExactTimeBackToShiftFrom) {
  CatalogueNode& node = AddFile("f.txt", {1700000000, 0}, {1729992600, 300});
  const std::string& path = node.entry.FullPath();
  // Set before the apply, so UndoLastApply has a record of it to reverse.
  ctrl_.JournalFile = tree_.Path("undo.journal");
  ctrl_.SimpleChange(kWriteOnly, WriteGiven("01.01.2020 10:00:00", FileInstant{1577869200, 0}));
  ctrl_.ApplyChanges();
  ASSERT_EQ(WriteTimeOf(path).seconds, 1577869200);

  ctrl_.UndoLastApply();
  EXPECT_EQ(Show(WriteTimeOf(path)), "1729992600.300");
  // After the undo the text is the same as the first pass's, but the restored instant is the
  // second pass with 300 ns.
  EXPECT_EQ(node.entry.CurrentTime(TimeKind::Write), "27.10.2024 02:30:00");
  // A shift of the entry starts from the restored instant, the second pass, not from its text.
  EXPECT_EQ(ctrl_.PieceChange(kWriteOnly, WriteShift(true, "0,0,0,0,0,1")), "");
  ctrl_.ApplyChanges();
  // A result of 1729992601.300 shows the shift started from the restored instant and kept its
  // nanoseconds.
  EXPECT_EQ(Show(WriteTimeOf(path)), "1729992601.300");
}

}  // namespace
}  // namespace stampwright
