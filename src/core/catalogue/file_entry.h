#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/catalogue/column_kind.h"
#include "core/platform/file_instant.h"

namespace stampwright {

// Everything the program knows about one listed file or folder: 24 texts addressed by column kind,
// the two icon indexes and whether its previews wait to be written.
//
// A time (current or preview) is a text and, whenever it comes from one, the exact instant it
// stands for: a time read from the file system, a copy of another time, a shift, a time given
// with its zone, an undo. The text is what the list shows, sorts and compares; the apply writes
// the instant, nanoseconds included. Only a time typed or picked as local wall-clock time is
// known as text alone, and is read from its text when it is written.
//
// Storage is shaped for lists of a million entries: the texts that adding fills have fields of
// their own, a preview that still equals its current time costs nothing beyond one bit, and the
// texts that are rarely or never filled - previews set apart by a change included - live in a
// side table that exists only once one is set. Instants take twelve bytes a time in fixed fields.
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
  // The exact instant a current time or a preview stands for; nullopt for a time known as text
  // alone (typed as local wall-clock time, or no time at all).
  std::optional<FileInstant> CurrentInstant(TimeKind t) const;
  std::optional<FileInstant> PreviewInstant(TimeKind t) const;

  // A time as text alone: local wall-clock time, read from the text when it is written. A preview
  // text equal to the current text is the current time itself, instant included.
  void SetCurrentTime(TimeKind t, std::string v) { SetText(CurrentKindOf(t), std::move(v)); }
  void SetPreviewTime(TimeKind t, std::string v) { SetText(PreviewKindOf(t), std::move(v)); }
  // Sets preview t to an exact instant and its text, the one made from it (FileTimeToText; see
  // SetPreviewToInstant in catalogue/entry_times.h, which makes it). The apply writes the instant.
  void SetPreviewInstant(TimeKind t, FileInstant instant, std::string text);
  // Sets current time t, with its instant when known, and makes its preview equal to it, as a
  // newly read or just written entry has them.
  void SetTimeAndPreview(TimeKind t, std::string v,
                         std::optional<FileInstant> instant = std::nullopt);
  // Whether preview t asks for another time than the current one, so that an apply writes it:
  // its text differs, or both have instants and these differ (the two passes of a repeated hour,
  // or fractions of a second that no text shows).
  bool PreviewDiffers(TimeKind t) const;
  bool IsFolder() const { return fileType_ == FileTypeCode::Folder; }

  // Bytes this entry holds on the heap besides its own size (for memory figures).
  std::size_t HeapBytes() const;

 private:
  enum class FileTypeCode : std::uint8_t { Empty, File, Folder, Other };
  static constexpr int kOwnFieldCount = 7;
  static int OwnFieldOf(ColumnKind kind);  // index into own_, or -1 for the side table
  const std::string* FindRare(ColumnKind kind) const;
  void SetRare(ColumnKind kind, std::string value);
  bool Follows(int t) const { return (previewFollowsCurrent_ & (1u << t)) != 0; }
  void SetFollows(int t, bool follows);
  void SetCurrent(int t, std::string text, std::optional<FileInstant> instant);
  void SetPreview(int t, std::string text, std::optional<FileInstant> instant);

  // Instant slots: 0..2 the current times, 3..5 the previews set apart from them. A slot whose
  // nanoseconds are kNoInstant holds none.
  static constexpr int kPreviewSlot = 3;
  static constexpr std::uint32_t kNoInstant = 0xFFFFFFFFu;
  std::optional<FileInstant> Slot(int slot) const;
  void SetSlot(int slot, std::optional<FileInstant> instant);

  std::string own_[kOwnFieldCount];  // FileName, FullPath, FileSize, FileExt, 3 current times
  std::unique_ptr<std::vector<std::pair<ColumnKind, std::string>>> rare_;
  std::int64_t instantSeconds_[6] = {};
  std::uint32_t instantNanos_[6] = {kNoInstant, kNoInstant, kNoInstant,
                                    kNoInstant, kNoInstant, kNoInstant};
  std::uint8_t previewFollowsCurrent_ = 0b111;   // bit t: preview t is the current time t
  FileTypeCode fileType_ = FileTypeCode::Empty;  // "Other" keeps its text in the side table
};

}  // namespace stampwright
