#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/catalogue/column_kind.h"
#include "core/catalogue/regional_settings.h"
#include "core/platform/file_instant.h"

namespace stampwright {

// Regional settings shared by every entry read with them: the time texts of those entries are
// made from their instants with these settings whenever they are asked for.
using SharedRegionalSettings = std::shared_ptr<const RegionalSettings>;

// Everything the program knows about one listed file or folder: 24 texts addressed by column kind,
// the two icon indexes and whether its previews wait to be written.
//
// A time (current or preview) is a text and, whenever it comes from one, the exact instant it
// stands for: a time read from the file system, a copy of another time, a shift, a time given
// with its zone, an undo. The text is what the list shows, sorts and compares; the apply writes
// the instant, nanoseconds included. Only a time typed or picked as local wall-clock time is
// known as text alone, and is read from its text when it is written.
//
// Storage is shaped for lists of a million entries. What adding fills is held in its smallest
// form and its text made when asked, always the same text as the one it was made from:
// - a time read from the file system keeps its instant and the offset of its local wall-clock
//   time, and its text is made with the settings it was read with (FormatTimeText);
// - the full path of an entry listed below its folder is the folder's path, shared with its
//   siblings, then "/" and the file name;
// - a size that is a plain decimal number is held as that number, an extension that is the one
//   of the file name as a flag.
// A preview that still equals its current time costs one bit. Texts that are rarely or never
// filled - previews set apart by a change included - live in a side table that exists only once
// one is set.
class FileEntry {
 public:
  FileEntry() = default;
  FileEntry(FileEntry&&) noexcept = default;
  FileEntry& operator=(FileEntry&&) noexcept = default;
  ~FileEntry() = default;

  std::int32_t ExpandedImageIndex = 0;
  std::int32_t CollapsedImageIndex = 0;
  bool PendingWrite = false;  // previews set by a change and not yet written

  // The text of a column kind; an empty text for kinds never filled.
  std::string Text(ColumnKind kind) const;
  void SetText(ColumnKind kind, std::string value);
  // File Size as a number of bytes: the same as SetText(FileSize, its decimal digits), without
  // making the text.
  void SetSize(std::uint64_t bytes);
  // The number File Size holds, when it is a plain decimal number.
  std::optional<std::uint64_t> SizeBytes() const {
    return sizeIsNumber_ ? std::optional<std::uint64_t>(size_) : std::nullopt;
  }

  // Named access to the texts the program fills.
  const std::string& FileName() const { return name_; }
  std::string FullPath() const;
  std::string FileSize() const;
  std::string FileExt() const;
  const std::string& FileType() const;
  std::string CurrentTime(TimeKind t) const;
  std::string PreviewTime(TimeKind t) const;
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
  // The same for a time read from the file system whose local wall-clock time is wallSeconds
  // (platform::LocalTimeZone::ToWallSeconds, within the years 1 to 9999): its text,
  // FormatTimeText(LocalDateTimeOf(wallSeconds), *settings), is made whenever it is asked for.
  // That is the text FileTimeToText gives for the instant in the zone it was read in.
  void SetReadTimeAndPreview(TimeKind t, FileInstant instant, std::int64_t wallSeconds,
                             const SharedRegionalSettings& settings);
  // Whether preview t asks for another time than the current one, so that an apply writes it:
  // its text differs, or both have instants and these differ (the two passes of a repeated hour,
  // or fractions of a second that no text shows).
  bool PreviewDiffers(TimeKind t) const;
  bool IsFolder() const { return fileType_ == FileTypeCode::Folder; }

  // Lets this entry's full path be the folder's followed by "/" and its name, when it is exactly
  // that, so that the folder's path is held once for all its entries. The texts stay the same.
  void SharePathOf(FileEntry& folder);

  // Bytes this entry holds on the heap besides its own size (for memory figures); a path shared
  // with other entries counts for none of them.
  std::size_t HeapBytes() const;

 private:
  enum class FileTypeCode : std::uint8_t { Empty, File, Folder, Other };
  static constexpr std::uint32_t kNoInstant = 0xFFFFFFFFu;

  // A text kept in the side table; for a preview set apart, also its instant (nanoseconds
  // kNoInstant: none).
  struct RareText {
    ColumnKind kind;
    std::uint32_t nanos = kNoInstant;
    std::int64_t seconds = 0;
    std::string text;
  };
  const RareText* FindRare(ColumnKind kind) const;
  void SetRare(ColumnKind kind, std::string value, std::optional<FileInstant> instant);
  std::string RareTextOf(ColumnKind kind) const;

  bool Follows(int t) const { return (previewFollowsCurrent_ & (1u << t)) != 0; }
  void SetFollows(int t, bool follows);
  bool Made(int t) const { return (madeTimes_ & (1u << t)) != 0; }
  std::string CurrentText(int t) const;
  std::optional<FileInstant> CurrentSlot(int t) const;
  std::optional<FileInstant> PreviewSetApartSlot(int t) const;
  // Stores current time t as text (and instant), no longer made.
  void StoreCurrent(int t, std::string text, std::optional<FileInstant> instant);
  void SetCurrent(int t, std::string text, std::optional<FileInstant> instant);
  void SetPreview(int t, std::string text, std::optional<FileInstant> instant);
  // Turns derived texts that depend on the name into stored ones, before the name changes.
  void KeepTextsOfName();

  std::string name_;
  // The full path; with pathBelow_, the path of the folder the entry is listed in.
  std::shared_ptr<const std::string> path_;
  SharedRegionalSettings timeSettings_;  // of the made times
  std::unique_ptr<std::vector<RareText>> rare_;
  std::uint64_t size_ = 0;  // with sizeIsNumber_
  std::int64_t seconds_[3] = {};
  std::uint32_t nanos_[3] = {kNoInstant, kNoInstant, kNoInstant};
  std::int32_t wallOffset_[3] = {};  // of made times: local wall-clock seconds minus UTC seconds
  std::uint8_t previewFollowsCurrent_ = 0b111;   // bit t: preview t is the current time t
  std::uint8_t madeTimes_ = 0;                   // bit t: current text t is made from its instant
  FileTypeCode fileType_ = FileTypeCode::Empty;  // "Other" keeps its text in the side table
  bool pathBelow_ = false;
  bool sizeIsNumber_ = false;
  bool extOfName_ = false;
};

}  // namespace stampwright
