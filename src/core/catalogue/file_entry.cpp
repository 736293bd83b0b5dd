/*
 * Implements the compact storage of FileEntry. Each text is either made when asked or stored in
 * the side table under its column kind. Made texts are the path from a shared folder path plus the
 * name, the extension from the name, the size from a number, and a current time from its instant,
 * wall offset and shared settings. Each setter picks the compact form when it gives back the very
 * same text, and otherwise stores the text. Two bit masks tie the three time slots together: a
 * follows bit makes preview t read current slot t, and a made bit makes current text t formatted
 * rather than stored.
 */
#include "core/catalogue/file_entry.h"

#include <algorithm>
#include <charconv>

#include "core/catalogue/calendar.h"
#include "core/catalogue/path_helpers.h"
#include "core/catalogue/time_text.h"

namespace stampwright {
namespace {

const std::string kEmpty;
const std::string kFile = "file";
const std::string kFolder = "folder";

// Counts capacity plus one for the terminating character; a text of capacity 15 or less counts
// nothing.
std::size_t StringHeap(const std::string& s) {
  // Texts longer than the inline buffer live on the heap.
  return s.capacity() > 15 ? s.capacity() + 1 : 0;
}

// The result is used as the time index t, so the three kinds of a group must lie in Create,
// Access, Write order right after the first of them.
int TimeOf(ColumnKind kind, ColumnKind first) {
  return static_cast<int>(IndexOf(kind)) - static_cast<int>(IndexOf(first));
}

bool IsCurrentKind(ColumnKind kind) {
  return kind == ColumnKind::CreateTime || kind == ColumnKind::AccessTime ||
         kind == ColumnKind::WriteTime;
}

bool IsPreviewKind(ColumnKind kind) {
  return kind == ColumnKind::CreatePreview || kind == ColumnKind::AccessPreview ||
         kind == ColumnKind::WritePreview;
}

// 24 characters hold the 20 digits of the largest 64-bit value.
std::string NumberText(std::uint64_t n) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
  return std::string(buffer, result.ptr);
}

// A plain decimal number, written as NumberText writes it: digits only, no leading zero.
std::optional<std::uint64_t> PlainNumberOf(const std::string& text) {
  // More than 20 digits cannot fit in 64 bits. A leading zero, as in "007", is refused so that
  // NumberText gives back the same text; "0" alone passes.
  if (text.empty() || text.size() > 20 || (text[0] == '0' && text.size() > 1)) return std::nullopt;
  std::uint64_t n = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), n);
  // Overflow, such as 99999999999999999999, and trailing non-digits both fail, and the caller then
  // stores the size as text.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return n;
}

// Two times are the same when their texts are, unless both have instants and these differ (the
// two passes of a repeated hour, or fractions of a second that a text does not show). The
// instants are compared first, so that a text made from its instant is made only when it decides.
template <typename SameTexts>
bool SameTime(const std::optional<FileInstant>& instant1,
              const std::optional<FileInstant>& instant2, SameTexts sameTexts) {
  if (instant1 && instant2 && *instant1 != *instant2) return false;
  return sameTexts();
}

}  // namespace

const FileEntry::RareText* FileEntry::FindRare(ColumnKind kind) const {
  // Without a side table there is no rare text. The lookup is linear, as the table holds only the
  // few kinds that were set.
  if (!rare_) return nullptr;
  for (const RareText& r : *rare_)
    if (r.kind == kind) return &r;
  return nullptr;
}

std::string FileEntry::RareTextOf(ColumnKind kind) const {
  const RareText* rare = FindRare(kind);
  return rare ? rare->text : std::string();
}

void FileEntry::SetRare(ColumnKind kind, std::string value, std::optional<FileInstant> instant) {
  // An empty text with no instant means unset, so the row is removed rather than stored.
  const bool keep = !value.empty() || instant.has_value();
  if (!rare_) {
    if (!keep) return;
    rare_ = std::make_unique<std::vector<RareText>>();
  }
  auto it =
      std::find_if(rare_->begin(), rare_->end(), [&](const RareText& r) { return r.kind == kind; });
  if (!keep) {
    if (it != rare_->end()) {
      rare_->erase(it);
      rare_->shrink_to_fit();  // the table holds exactly what it keeps
    }
    // The table is freed with its last row, so an entry without rare texts pays only for a null
    // pointer.
    if (rare_->empty()) rare_.reset();
    return;
  }
  if (it == rare_->end()) {
    // Reserving exactly one more row keeps capacity equal to size, and HeapBytes counts by
    // capacity.
    rare_->reserve(rare_->size() + 1);
    it = rare_->insert(rare_->end(), RareText{kind, kNoInstant, 0, {}});
  }
  it->text = std::move(value);
  // Without an instant the nanoseconds are kNoInstant, which PreviewSetApartSlot reads as no
  // instant.
  it->seconds = instant ? instant->seconds : 0;
  it->nanos = instant ? instant->nanoseconds : kNoInstant;
}

const std::string& FileEntry::FileType() const {
  switch (fileType_) {
    case FileTypeCode::Empty:
      return kEmpty;
    case FileTypeCode::File:
      return kFile;
    case FileTypeCode::Folder:
      return kFolder;
    // The text of Other lies in the side table, read below.
    case FileTypeCode::Other:
      break;
  }
  const RareText* rare = FindRare(ColumnKind::FileType);
  return rare ? rare->text : kEmpty;
}

std::string FileEntry::FullPath() const {
  if (!path_) return {};
  // Without pathBelow_, path_ is the whole path; with it, the folder path, "/" and the name are
  // joined, so "/data" and "a.txt" give "/data/a.txt".
  if (!pathBelow_) return *path_;
  std::string path;
  path.reserve(path_->size() + 1 + name_.size());
  path.append(*path_).append(1, '/').append(name_);
  return path;
}

std::string FileEntry::FileSize() const {
  // A numeric size is written back as plain digits, which is the only form SetText turns into a
  // number.
  return sizeIsNumber_ ? NumberText(size_) : RareTextOf(ColumnKind::FileSize);
}

std::string FileEntry::FileExt() const {
  return extOfName_ ? FileExtOf(name_) : RareTextOf(ColumnKind::FileExt);
}

std::string FileEntry::CurrentText(int t) const {
  // A made time is formatted from its UTC seconds plus the stored wall offset, with the settings
  // it was read with, so no zone lookup is needed.
  if (Made(t)) return FormatTimeText(LocalDateTimeOf(seconds_[t] + wallOffset_[t]), *timeSettings_);
  return RareTextOf(CurrentKindOf(static_cast<TimeKind>(t)));
}

std::string FileEntry::CurrentTime(TimeKind t) const { return CurrentText(static_cast<int>(t)); }

std::string FileEntry::PreviewTime(TimeKind t) const {
  const int i = static_cast<int>(t);
  // A following preview is the current text itself; a preview set apart reads its own rare text.
  return Follows(i) ? CurrentText(i) : RareTextOf(PreviewKindOf(t));
}

std::string FileEntry::Text(ColumnKind kind) const {
  switch (kind) {
    case ColumnKind::FileName:
      return name_;
    case ColumnKind::FullPath:
      return FullPath();
    case ColumnKind::FileSize:
      return FileSize();
    case ColumnKind::FileExt:
      return FileExt();
    case ColumnKind::FileType:
      return FileType();
    default:
      break;
  }
  // A time column maps to its time index by its offset within its group.
  if (IsCurrentKind(kind)) return CurrentText(TimeOf(kind, ColumnKind::CreateTime));
  if (IsPreviewKind(kind))
    return PreviewTime(static_cast<TimeKind>(TimeOf(kind, ColumnKind::CreatePreview)));
  return RareTextOf(kind);
}

void FileEntry::SetSize(std::uint64_t bytes) {
  size_ = bytes;
  sizeIsNumber_ = true;
  // Any stored non-numeric size text is dropped, since FileSize reads the number only while
  // sizeIsNumber_ is set.
  SetRare(ColumnKind::FileSize, {}, std::nullopt);
}

void FileEntry::KeepTextsOfName() {
  // Called before a rename: the joined path and the extension made from the name would change
  // along with the name, so both become stored texts first.
  if (pathBelow_) {
    path_ = std::make_shared<const std::string>(FullPath());
    pathBelow_ = false;
  }
  if (extOfName_) {
    extOfName_ = false;
    SetRare(ColumnKind::FileExt, FileExtOf(name_), std::nullopt);
  }
}

void FileEntry::SetText(ColumnKind kind, std::string value) {
  switch (kind) {
    case ColumnKind::FileName:
      // An unchanged name keeps the shared path and the extension flag.
      if (value == name_) return;
      KeepTextsOfName();
      name_ = std::move(value);
      return;
    case ColumnKind::FullPath:
      // A path set directly stops sharing the folder's path, and an empty value leaves no path at
      // all.
      pathBelow_ = false;
      if (value.empty())
        path_.reset();
      else
        path_ = std::make_shared<const std::string>(std::move(value));
      return;
    case ColumnKind::FileSize:
      // "1024" becomes the number, while "1,024" or "01" stays text.
      if (const std::optional<std::uint64_t> n = PlainNumberOf(value)) {
        SetSize(*n);
      } else {
        sizeIsNumber_ = false;
        SetRare(kind, std::move(value), std::nullopt);
      }
      return;
    case ColumnKind::FileExt:
      // An empty value is never tied to the name: it clears the extension even when the name has
      // none.
      if (!value.empty() && value == FileExtOf(name_)) {
        extOfName_ = true;
        SetRare(kind, {}, std::nullopt);
      } else {
        extOfName_ = false;
        SetRare(kind, std::move(value), std::nullopt);
      }
      return;
    case ColumnKind::FileType:
      if (value.empty()) {
        fileType_ = FileTypeCode::Empty;
      } else if (value == kFile) {
        fileType_ = FileTypeCode::File;
      } else if (value == kFolder) {
        fileType_ = FileTypeCode::Folder;
      } else {
        // Any other type keeps its text in the side table, while the three known codes drop it
        // below.
        fileType_ = FileTypeCode::Other;
        SetRare(kind, std::move(value), std::nullopt);
        return;
      }
      SetRare(kind, {}, std::nullopt);
      return;
    default:
      break;
  }
  if (IsCurrentKind(kind)) {
    SetCurrent(TimeOf(kind, ColumnKind::CreateTime), std::move(value), std::nullopt);
  } else if (IsPreviewKind(kind)) {
    SetPreview(TimeOf(kind, ColumnKind::CreatePreview), std::move(value), std::nullopt);
  } else {
    SetRare(kind, std::move(value), std::nullopt);
  }
}

std::optional<FileInstant> FileEntry::CurrentSlot(int t) const {
  // kNoInstant in the nanoseconds marks a time known as text alone, and its seconds are then 0.
  if (nanos_[t] == kNoInstant) return std::nullopt;
  return FileInstant{seconds_[t], nanos_[t]};
}

std::optional<FileInstant> FileEntry::PreviewSetApartSlot(int t) const {
  const RareText* rare = FindRare(PreviewKindOf(static_cast<TimeKind>(t)));
  if (rare == nullptr || rare->nanos == kNoInstant) return std::nullopt;
  return FileInstant{rare->seconds, rare->nanos};
}

void FileEntry::SetFollows(int t, bool follows) {
  if (follows)
    previewFollowsCurrent_ |= static_cast<std::uint8_t>(1u << t);
  else
    previewFollowsCurrent_ &= static_cast<std::uint8_t>(~(1u << t));
}

void FileEntry::StoreCurrent(int t, std::string text, std::optional<FileInstant> instant) {
  madeTimes_ &= static_cast<std::uint8_t>(~(1u << t));
  // Once no time is made, the shared settings are released, so an entry no longer keeps them
  // alive.
  if (madeTimes_ == 0) timeSettings_.reset();
  SetRare(CurrentKindOf(static_cast<TimeKind>(t)), std::move(text), std::nullopt);
  seconds_[t] = instant ? instant->seconds : 0;
  nanos_[t] = instant ? instant->nanoseconds : kNoInstant;
  wallOffset_[t] = 0;
}

void FileEntry::SetPreview(int t, std::string text, std::optional<FileInstant> instant) {
  const ColumnKind preview = PreviewKindOf(static_cast<TimeKind>(t));
  // A preview equal to the current time keeps only the follows bit, and its set-apart text and
  // instant are removed.
  if (SameTime(instant, CurrentSlot(t), [&] { return text == CurrentText(t); })) {
    SetFollows(t, true);
    SetRare(preview, {}, std::nullopt);
  } else {
    SetFollows(t, false);
    SetRare(preview, std::move(text), instant);
  }
}

void FileEntry::SetCurrent(int t, std::string text, std::optional<FileInstant> instant) {
  const ColumnKind preview = PreviewKindOf(static_cast<TimeKind>(t));
  const std::optional<FileInstant> current = CurrentSlot(t);
  if (Follows(t)) {
    // The preview keeps the time it had; it stops following unless the new time is the same.
    std::string currentText = CurrentText(t);
    // The old current text is read before StoreCurrent replaces it, so the preview keeps that
    // value together with its instant.
    if (text != currentText || instant != current) {
      SetRare(preview, std::move(currentText), current);
      SetFollows(t, false);
    }
  } else if (SameTime(instant, PreviewSetApartSlot(t),
                      [&] { return text == RareTextOf(preview); })) {
    SetFollows(t, true);
    SetRare(preview, {}, std::nullopt);
  }
  StoreCurrent(t, std::move(text), instant);
}

std::optional<FileInstant> FileEntry::CurrentInstant(TimeKind t) const {
  return CurrentSlot(static_cast<int>(t));
}

std::optional<FileInstant> FileEntry::PreviewInstant(TimeKind t) const {
  const int i = static_cast<int>(t);
  return Follows(i) ? CurrentSlot(i) : PreviewSetApartSlot(i);
}

void FileEntry::SetPreviewInstant(TimeKind t, FileInstant instant, std::string text) {
  SetPreview(static_cast<int>(t), std::move(text), instant);
}

void FileEntry::SetTimeAndPreview(TimeKind t, std::string v, std::optional<FileInstant> instant) {
  const int i = static_cast<int>(t);
  // Any set-apart preview is removed before the preview follows again, so no stale row stays
  // behind.
  SetRare(PreviewKindOf(t), {}, std::nullopt);
  SetFollows(i, true);
  StoreCurrent(i, std::move(v), instant);
}

void FileEntry::SetReadTimeAndPreview(TimeKind t, FileInstant instant, std::int64_t wallSeconds,
                                      const SharedRegionalSettings& settings) {
  const int i = static_cast<int>(t);
  // Shared pointers compare by identity, so entries read with the same settings object keep their
  // made times. A different object would reformat the other made times, so they are first stored
  // as their current texts.
  if (timeSettings_ != settings) {
    // The other made times keep the texts they were made with.
    for (int other = 0; other < 3; ++other)
      if (other != i && Made(other)) StoreCurrent(other, CurrentText(other), CurrentSlot(other));
    timeSettings_ = settings;
  }
  // Both stored texts of t are dropped, because the current text is made from now on and the
  // preview follows it.
  SetRare(PreviewKindOf(t), {}, std::nullopt);
  SetRare(CurrentKindOf(t), {}, std::nullopt);
  SetFollows(i, true);
  seconds_[i] = instant.seconds;
  nanos_[i] = instant.nanoseconds;
  // The offset is wall minus UTC seconds, such as 7200 for UTC+02:00, kept in 32 bits.
  wallOffset_[i] = static_cast<std::int32_t>(wallSeconds - instant.seconds);
  madeTimes_ |= static_cast<std::uint8_t>(1u << i);
}

bool FileEntry::PreviewDiffers(TimeKind t) const {
  const int i = static_cast<int>(t);
  // A following preview is the current time, so it never differs.
  if (Follows(i)) return false;
  return !SameTime(PreviewSetApartSlot(i), CurrentSlot(i),
                   [&] { return RareTextOf(PreviewKindOf(t)) == CurrentText(i); });
}

void FileEntry::SharePathOf(FileEntry& folder) {
  // Only an entry holding its whole path can share, and only with a folder that has a path. A
  // nameless entry cannot be checked against the join.
  if (pathBelow_ || !path_ || !folder.path_ || name_.empty()) return;
  const std::string& own = *path_;
  if (folder.pathBelow_) {
    // Its siblings share the path above it; its own entries share its full path.
    if (own.size() <= folder.path_->size() + 1 + folder.name_.size()) return;
    // The folder is turned into a stored full path, so that its children can share that one
    // string.
    folder.path_ = std::make_shared<const std::string>(folder.FullPath());
    folder.pathBelow_ = false;
  }
  const std::string& above = *folder.path_;
  // Checks that own equals above, "/" and the name exactly: "/data/a.txt" matches above "/data"
  // and the name "a.txt".
  if (own.size() != above.size() + 1 + name_.size() || own[above.size()] != '/' ||
      own.compare(0, above.size(), above) != 0 ||
      own.compare(above.size() + 1, name_.size(), name_) != 0)
    return;
  path_ = folder.path_;
  pathBelow_ = true;
}

std::size_t FileEntry::HeapBytes() const {
  std::size_t bytes = StringHeap(name_);
  // Entries with pathBelow_ point at the string their folder holds and count none of it; the entry
  // holding it as its full path counts it.
  if (path_ && !pathBelow_) bytes += sizeof(std::string) + StringHeap(*path_);
  if (rare_) {
    // The table counts by capacity, which SetRare keeps equal to its size.
    bytes += sizeof(*rare_) + rare_->capacity() * sizeof(RareText);
    for (const RareText& r : *rare_) bytes += StringHeap(r.text);
  }
  return bytes;
}

}  // namespace stampwright
