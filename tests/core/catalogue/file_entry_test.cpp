#include "core/catalogue/file_entry.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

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

}  // namespace
}  // namespace stampwright
