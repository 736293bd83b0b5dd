#include "core/catalogue/file_entry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/time_text.h"
#include "support/scoped_time_zone.h"

namespace stampwright {
namespace {

std::string TextFor(std::size_t kind, int round) {
  // Long enough to live on the heap; "file"/"folder" for the kind that has them.
  if (kind == IndexOf(ColumnKind::FileType)) return round % 2 ? "folder" : "file";
  return "text of kind " + std::to_string(kind) + ", round " + std::to_string(round);
}

// Every kind holds its own text, whatever the order texts are set in: a current time never
// drags its preview along and a preview never changes its current time.
TEST(FileEntry, EveryKindHoldsItsOwnTextInAnyOrder) {
  FileEntry e;
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < kColumnKindCount; ++i) {
      // Forwards, backwards, then previews first and current times last.
      const std::size_t k = round == 0   ? i
                            : round == 1 ? kColumnKindCount - 1 - i
                                         : (i + 19) % kColumnKindCount;
      e.SetText(static_cast<ColumnKind>(k), TextFor(k, round));
    }
    for (std::size_t k = 0; k < kColumnKindCount; ++k)
      EXPECT_EQ(e.Text(static_cast<ColumnKind>(k)), TextFor(k, round)) << "kind " << k;
  }
  e.SetText(ColumnKind::FileType, "link");
  EXPECT_EQ(e.FileType(), "link");
  EXPECT_FALSE(e.IsFolder());
  e.SetText(ColumnKind::FileType, "");
  EXPECT_EQ(e.FileType(), "");
}

// A preview equal to its current time costs nothing; one set apart costs its text until an
// apply makes the current time equal to it again.
TEST(FileEntry, PreviewsCostMemoryOnlyWhileSetApart) {
  const std::string time = "07/14/2019 03:30:12 PM";
  const std::string other = "12/31/2024 11:59:59 PM";
  FileEntry e;
  e.SetText(ColumnKind::FullPath, "/home/alice/Pictures/2019/Holiday/IMG_20190714_153012.jpg");
  for (TimeKind k : kTimeKinds) e.SetCurrentTime(k, time);
  const std::size_t added = e.HeapBytes();
  for (TimeKind k : kTimeKinds) e.SetPreviewTime(k, time);
  EXPECT_EQ(e.HeapBytes(), added);

  for (TimeKind k : kTimeKinds) e.SetPreviewTime(k, other);
  EXPECT_GT(e.HeapBytes(), added);
  for (TimeKind k : kTimeKinds) {
    EXPECT_EQ(e.PreviewTime(k), other);
    EXPECT_EQ(e.CurrentTime(k), time);
  }
  for (TimeKind k : kTimeKinds) e.SetCurrentTime(k, other);  // a successful apply
  EXPECT_EQ(e.HeapBytes(), added);
  for (TimeKind k : kTimeKinds) e.SetCurrentTime(k, time);  // the file changed back: set apart
  EXPECT_GT(e.HeapBytes(), added);
  for (TimeKind k : kTimeKinds) EXPECT_EQ(e.PreviewTime(k), other);
}

// A preview carries the exact instant it stands for beside its text; a preview is the current
// time (and is not written) only when both agree, so the two passes of a repeated hour, or two
// times a fraction of a second apart, stay two times although their texts are the same.
TEST(FileEntry, APreviewKeepsTheInstantItStandsForBesideItsText) {
  const std::string text = "27.10.2024 02:30:00";
  const FileInstant first{1729989000, 0}, second{1729992600, 0}, fraction{1729989000, 5};
  using Step = std::function<void(FileEntry&)>;
  struct Case {
    const char* what;
    Step step;  // after the entry was read with the first pass
    std::string preview;
    std::optional<FileInstant> previewInstant;
    bool differs;
    std::string current = "27.10.2024 02:30:00";
    std::optional<FileInstant> currentInstant = FileInstant{1729989000, 0};
  };
  const Case cases[] = {
      {"as read", [](FileEntry&) {}, text, first, false},
      {"the second pass", [&](FileEntry& e) { e.SetPreviewInstant(TimeKind::Write, second, text); },
       text, second, true},
      {"a fraction of a second later",
       [&](FileEntry& e) { e.SetPreviewInstant(TimeKind::Write, fraction, text); }, text, fraction,
       true},
      {"the second pass, then the first again",
       [&](FileEntry& e) {
         e.SetPreviewInstant(TimeKind::Write, second, text);
         e.SetPreviewInstant(TimeKind::Write, first, text);
       },
       text, first, false},
      {"the current text typed: the current time itself",
       [&](FileEntry& e) { e.SetPreviewTime(TimeKind::Write, text); }, text, first, false},
      {"another text typed: read from its text when written",
       [](FileEntry& e) { e.SetPreviewTime(TimeKind::Write, "28.10.2024 10:00:00"); },
       "28.10.2024 10:00:00", std::nullopt, true},
      {"the current time changed as text: the preview keeps the time read",
       [](FileEntry& e) { e.SetCurrentTime(TimeKind::Write, "01.01.2020"); }, text, first, true,
       "01.01.2020", std::nullopt},
      {"an apply of the second pass",
       [&](FileEntry& e) {
         e.SetPreviewInstant(TimeKind::Write, second, text);
         e.SetTimeAndPreview(TimeKind::Write, e.PreviewTime(TimeKind::Write),
                             e.PreviewInstant(TimeKind::Write));
       },
       text, second, false, text, second},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileEntry e;
    for (const TimeKind k : kTimeKinds) e.SetTimeAndPreview(k, text, first);
    c.step(e);
    EXPECT_EQ(e.PreviewTime(TimeKind::Write), c.preview);
    EXPECT_EQ(e.PreviewInstant(TimeKind::Write), c.previewInstant);
    EXPECT_EQ(e.PreviewDiffers(TimeKind::Write), c.differs);
    EXPECT_EQ(e.CurrentTime(TimeKind::Write), c.current);
    EXPECT_EQ(e.CurrentInstant(TimeKind::Write), c.currentInstant);
    // The other kinds are left as they were.
    EXPECT_EQ(e.PreviewInstant(TimeKind::Access), first);
    EXPECT_FALSE(e.PreviewDiffers(TimeKind::Access));
  }
}

// Settings unlike any of the well-known ones: year first, dashes, a marker before the time.
RegionalSettings OddSettings() {
  RegionalSettings s;
  s.dateOrder = DateOrder::YearMonthDay;
  s.dateSeparator = "-";
  s.dayLeadingZero = s.monthLeadingZero = true;
  s.timeSeparator = ".";
  s.markerBeforeTime = true;
  s.amMarker = "vorm.";
  s.pmMarker = "nachm.";
  return s;
}

// A time read from the file system has the text FileTimeToText gave for it in the zone and with
// the settings it was read with, whatever zone is in force when the text is asked for.
TEST(FileEntry, ATimeReadShowsTheTextOfTheZoneAndSettingsItWasReadWith) {
  const std::vector<std::int64_t> instants = {
      1729989000,    // 27.10.2024 02:30 in Berlin, first pass of the repeated hour
      1729992600,    // the same local time, second pass
      1711846800,    // 31.03.2024 03:00 in Berlin, just after the skipped hour
      1704067200,    // midnight UTC on New Year
      0,             // the epoch
      -2208988800,   // 1900
      -62135596800,  // 1 January of the year 1, UTC
      253402300799,  // the last second of 9999, UTC
      1709294709,
  };
  const std::vector<RegionalSettings> settings = {RegionalSettings::EnglishUnitedStates(),
                                                  RegionalSettings::EnglishUnitedKingdom(),
                                                  RegionalSettings::German(), OddSettings()};
  for (const char* zoneName : {"Europe/Berlin", "America/St_Johns", "Asia/Kolkata", "UTC"}) {
    for (const RegionalSettings& s : settings) {
      for (const std::int64_t seconds : instants) {
        const FileInstant instant{seconds, 123456789};
        std::string expected;
        std::int64_t wall = 0;
        {
          testing::ScopedTimeZone zone(zoneName);
          platform::LocalTimeZone local;
          try {
            expected = FileTimeToText(instant, s, local);
            wall = FileTimeWallSeconds(instant, local);
          } catch (const TimeRangeError&) {
            continue;  // no text holds it; adding stores none
          }
        }
        SCOPED_TRACE(std::string(zoneName) + " " + std::to_string(seconds) + " " + expected);
        FileEntry e;
        const auto shared = std::make_shared<const RegionalSettings>(s);
        e.SetReadTimeAndPreview(TimeKind::Access, instant, wall, shared);
        testing::ScopedTimeZone elsewhere("Pacific/Chatham");
        EXPECT_EQ(e.CurrentTime(TimeKind::Access), expected);
        EXPECT_EQ(e.PreviewTime(TimeKind::Access), expected);
        EXPECT_EQ(e.Text(ColumnKind::AccessTime), expected);
        EXPECT_EQ(e.Text(ColumnKind::AccessPreview), expected);
        EXPECT_EQ(e.CurrentInstant(TimeKind::Access), instant);
        EXPECT_EQ(e.PreviewInstant(TimeKind::Access), instant);
        EXPECT_FALSE(e.PreviewDiffers(TimeKind::Access));
        EXPECT_EQ(e.CurrentTime(TimeKind::Write), "");
      }
    }
  }
}

// Whatever is done to it, an entry whose time was read (text made when asked) holds the same
// texts, instants and differences as one given the same time as stored text and instant.
TEST(FileEntry, ATimeReadBehavesAsTheSameTimeStoredAsText) {
  testing::ScopedTimeZone berlin("Europe/Berlin");
  platform::LocalTimeZone zone;
  const auto de = std::make_shared<const RegionalSettings>(RegionalSettings::German());
  const auto us = std::make_shared<const RegionalSettings>(RegionalSettings::EnglishUnitedStates());
  const FileInstant first{1729989000, 0}, second{1729992600, 0}, fraction{1729989000, 7};
  const std::string text = FileTimeToText(first, *de, zone);  // "27.10.2024 02:30:00"
  using Step = std::function<void(FileEntry&)>;
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"as read", {}},
      {"the second pass",
       {[&](FileEntry& e) { e.SetPreviewInstant(TimeKind::Write, second, text); }}},
      {"a fraction later",
       {[&](FileEntry& e) { e.SetPreviewInstant(TimeKind::Write, fraction, text); }}},
      {"back to the first pass",
       {[&](FileEntry& e) { e.SetPreviewInstant(TimeKind::Write, second, text); },
        [&](FileEntry& e) { e.SetPreviewInstant(TimeKind::Write, first, text); }}},
      {"the same text typed", {[&](FileEntry& e) { e.SetPreviewTime(TimeKind::Write, text); }}},
      {"another text typed",
       {[](FileEntry& e) { e.SetPreviewTime(TimeKind::Write, "28.10.2024 10:00:00"); }}},
      {"the current time typed",
       {[](FileEntry& e) { e.SetCurrentTime(TimeKind::Write, "01.01.2020"); }}},
      {"typed, then typed back",
       {[](FileEntry& e) { e.SetPreviewTime(TimeKind::Write, "01.01.2020"); },
        [&](FileEntry& e) { e.SetPreviewTime(TimeKind::Write, text); }}},
      {"applied",
       {[&](FileEntry& e) { e.SetPreviewInstant(TimeKind::Write, second, text); },
        [](FileEntry& e) {
          e.SetTimeAndPreview(TimeKind::Write, e.PreviewTime(TimeKind::Write),
                              e.PreviewInstant(TimeKind::Write));
        }}},
      {"another kind read with other settings", {[&](FileEntry& e) {
         e.SetReadTimeAndPreview(TimeKind::Create, second, FileTimeWallSeconds(second, zone), us);
       }}},
      {"renamed", {[](FileEntry& e) { e.SetText(ColumnKind::FileName, "other.txt"); }}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileEntry read, stored;
    for (const TimeKind k : kTimeKinds) {
      read.SetReadTimeAndPreview(k, first, FileTimeWallSeconds(first, zone), de);
      stored.SetTimeAndPreview(k, text, first);
    }
    for (const Step& step : c.steps) {
      step(read);
      if (std::string(c.what) == "another kind read with other settings")
        stored.SetTimeAndPreview(TimeKind::Create, FileTimeToText(second, *us, zone), second);
      else
        step(stored);
    }
    for (std::size_t k = 0; k < kColumnKindCount; ++k)
      EXPECT_EQ(read.Text(static_cast<ColumnKind>(k)), stored.Text(static_cast<ColumnKind>(k)))
          << "kind " << k;
    for (const TimeKind k : kTimeKinds) {
      EXPECT_EQ(read.CurrentInstant(k), stored.CurrentInstant(k));
      EXPECT_EQ(read.PreviewInstant(k), stored.PreviewInstant(k));
      EXPECT_EQ(read.PreviewDiffers(k), stored.PreviewDiffers(k));
    }
  }
}

// Sizes, extensions and paths held in shorter forms give back exactly the texts set.
TEST(FileEntry, TextsHeldInShorterFormsComeBackExactly) {
  for (const char* size : {"0", "10", "007", "", "12 345", "1.5", "-1", "+5", " 5",
                           "18446744073709551615", "18446744073709551616", "x"}) {
    FileEntry e;
    e.SetText(ColumnKind::FileSize, size);
    EXPECT_EQ(e.FileSize(), size);
    EXPECT_EQ(e.Text(ColumnKind::FileSize), size);
  }
  struct ExtCase {
    const char* name;
    const char* ext;
  };
  for (const ExtCase& c :
       {ExtCase{"a.tar.gz", "gz"}, ExtCase{"README", ""}, ExtCase{"photo.jpg", "JPG"},
        ExtCase{"ends.", ""}, ExtCase{"x.jpg", "tar"}}) {
    FileEntry e;
    e.SetText(ColumnKind::FileName, c.name);
    e.SetText(ColumnKind::FileExt, c.ext);
    EXPECT_EQ(e.FileExt(), c.ext) << c.name;
    e.SetText(ColumnKind::FileName, "renamed.png");  // the extension set stays
    EXPECT_EQ(e.Text(ColumnKind::FileExt), c.ext) << c.name;
  }

  // Paths below a folder's share its path; anything else keeps its own.
  Catalogue list;
  FileEntry top;
  top.SetText(ColumnKind::FullPath, "/data");
  top.SetText(ColumnKind::FileName, "data");
  CatalogueNode& data = list.AddTopLevel(std::move(top));
  const auto child = [](CatalogueNode& parent, const std::string& path, const std::string& name) {
    FileEntry e;
    e.SetText(ColumnKind::FullPath, path);
    e.SetText(ColumnKind::FileName, name);
    return &parent.AddChild(std::move(e));
  };
  CatalogueNode* photos = child(data, "/data/photos", "photos");
  CatalogueNode* a = child(*photos, "/data/photos/a.jpg", "a.jpg");
  CatalogueNode* b = child(*photos, "/data/photos/b.jpg", "b.jpg");
  CatalogueNode* elsewhere = child(*photos, "/other/c.jpg", "c.jpg");
  CatalogueNode* unnamed = child(*photos, "/data/photos/", "");
  CatalogueNode* prefix = child(data, "/datax/y", "y");
  const std::vector<std::pair<CatalogueNode*, std::string>> expected = {
      {photos, "/data/photos"},    {a, "/data/photos/a.jpg"},  {b, "/data/photos/b.jpg"},
      {elsewhere, "/other/c.jpg"}, {unnamed, "/data/photos/"}, {prefix, "/datax/y"}};
  for (const auto& [node, path] : expected) {
    EXPECT_EQ(node->entry.FullPath(), path);
    EXPECT_EQ(node->entry.Text(ColumnKind::FullPath), path);
  }
  EXPECT_LT(a->entry.HeapBytes(), elsewhere->entry.HeapBytes());
  // A rename or a new path of the folder leaves the paths of the others as they were.
  a->entry.SetText(ColumnKind::FileName, "renamed.jpg");
  photos->entry.SetText(ColumnKind::FullPath, "/moved/photos");
  photos->entry.SetText(ColumnKind::FileName, "moved");
  EXPECT_EQ(a->entry.FullPath(), "/data/photos/a.jpg");
  EXPECT_EQ(b->entry.FullPath(), "/data/photos/b.jpg");
  EXPECT_EQ(photos->entry.FullPath(), "/moved/photos");
  b->entry.SetText(ColumnKind::FullPath, "");
  EXPECT_EQ(b->entry.FullPath(), "");
}

}  // namespace
}  // namespace stampwright
