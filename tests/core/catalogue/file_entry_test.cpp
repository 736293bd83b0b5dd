#include "core/catalogue/file_entry.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace stampwright
