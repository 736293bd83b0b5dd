#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/catalogue/column_kind.h"

namespace stampwright {

// Everything the program knows about one listed file or folder: 24 texts addressed by column kind,
// the two icon indexes and whether its previews wait to be written.
//
// Storage is shaped for lists of a million entries: the texts that adding fills have fields of
// their own, a preview that still equals its current time costs nothing beyond one bit, and the
// texts that are rarely or never filled - previews set apart by a change included - live in a
// side table that exists only once one is set.
class FileEntry {
 public:
  std::int32_t ExpandedImageIndex = 0;
  std::int32_t CollapsedImageIndex = 0;
  bool PendingWrite = false;  // previews set by a change and not yet written

  // The text of a column kind; an empty text for kinds never filled.
  const std::string& Text(ColumnKind kind) const;
  void SetText(ColumnKind kind, std::string value);

  // Named access to the texts the program fills.
  const std::string& FileName() const { return Text(ColumnKind::FileName); }
  const std::string& FullPath() const { return Text(ColumnKind::FullPath); }
  const std::string& FileSize() const { return Text(ColumnKind::FileSize); }
  const std::string& FileExt() const { return Text(ColumnKind::FileExt); }
  const std::string& FileType() const { return Text(ColumnKind::FileType); }
  const std::string& CurrentTime(TimeKind t) const { return Text(CurrentKindOf(t)); }
  const std::string& PreviewTime(TimeKind t) const { return Text(PreviewKindOf(t)); }
  void SetCurrentTime(TimeKind t, std::string v) { SetText(CurrentKindOf(t), std::move(v)); }
  void SetPreviewTime(TimeKind t, std::string v) { SetText(PreviewKindOf(t), std::move(v)); }
  // Sets current time t and makes its preview equal to it, as a newly read entry has them.
  void SetTimeAndPreview(TimeKind t, std::string v);
  bool IsFolder() const { return fileType_ == FileTypeCode::Folder; }

  // Bytes this entry holds on the heap besides its own size (for memory figures).
  std::size_t HeapBytes() const;

 private:
  enum class FileTypeCode : std::uint8_t { Empty, File, Folder, Other };
  static constexpr int kOwnFieldCount = 7;
  static int OwnFieldOf(ColumnKind kind);  // index into own_, or -1 for the side table
  const std::string* FindRare(ColumnKind kind) const;
  void SetRare(ColumnKind kind, std::string value);

  std::string own_[kOwnFieldCount];  // FileName, FullPath, FileSize, FileExt, 3 current times
  std::unique_ptr<std::vector<std::pair<ColumnKind, std::string>>> rare_;
  std::uint8_t previewFollowsCurrent_ = 0b111;   // bit t: preview t is the current time t
  FileTypeCode fileType_ = FileTypeCode::Empty;  // "Other" keeps its text in the side table
};

}  // namespace stampwright
