#include "core/catalogue/file_entry.h"

#include <algorithm>

namespace stampwright {
namespace {

const std::string kEmpty;
const std::string kFile = "file";
const std::string kFolder = "folder";

constexpr int kCurrentBase = 4;  // own_[4..6]: current times
constexpr int kPreviewBase = 7;  // preview t: kPreviewBase + t, kept in the side table

int TimeIndexOf(ColumnKind kind, ColumnKind first) {
  return static_cast<int>(IndexOf(kind)) - static_cast<int>(IndexOf(first));
}

std::size_t StringHeap(const std::string& s) {
  // Texts longer than the inline buffer live on the heap.
  return s.capacity() > 15 ? s.capacity() + 1 : 0;
}

}  // namespace

int FileEntry::OwnFieldOf(ColumnKind kind) {
  switch (kind) {
    case ColumnKind::FileName:
      return 0;
    case ColumnKind::FullPath:
      return 1;
    case ColumnKind::FileSize:
      return 2;
    case ColumnKind::FileExt:
      return 3;
    case ColumnKind::CreateTime:
    case ColumnKind::AccessTime:
    case ColumnKind::WriteTime:
      return kCurrentBase + TimeIndexOf(kind, ColumnKind::CreateTime);
    case ColumnKind::CreatePreview:
    case ColumnKind::AccessPreview:
    case ColumnKind::WritePreview:
      return kPreviewBase + TimeIndexOf(kind, ColumnKind::CreatePreview);
    default:
      return -1;
  }
}

const std::string* FileEntry::FindRare(ColumnKind kind) const {
  if (!rare_) return nullptr;
  for (const auto& [k, v] : *rare_)
    if (k == kind) return &v;
  return nullptr;
}

void FileEntry::SetRare(ColumnKind kind, std::string value) {
  if (!rare_) {
    if (value.empty()) return;
    rare_ = std::make_unique<std::vector<std::pair<ColumnKind, std::string>>>();
  }
  auto it =
      std::find_if(rare_->begin(), rare_->end(), [&](const auto& p) { return p.first == kind; });
  if (value.empty()) {
    if (it != rare_->end()) rare_->erase(it);
    if (rare_->empty()) rare_.reset();
    return;
  }
  if (it != rare_->end())
    it->second = std::move(value);
  else
    rare_->emplace_back(kind, std::move(value));
}

const std::string& FileEntry::Text(ColumnKind kind) const {
  if (kind == ColumnKind::FileType) {
    switch (fileType_) {
      case FileTypeCode::Empty:
        return kEmpty;
      case FileTypeCode::File:
        return kFile;
      case FileTypeCode::Folder:
        return kFolder;
      case FileTypeCode::Other:
        break;
    }
  }
  const int own = OwnFieldOf(kind);
  if (own >= kPreviewBase) {
    const int t = own - kPreviewBase;
    if (previewFollowsCurrent_ & (1u << t)) return own_[kCurrentBase + t];
  } else if (own >= 0) {
    return own_[own];
  }
  const std::string* rare = FindRare(kind);
  return rare ? *rare : kEmpty;
}

void FileEntry::SetText(ColumnKind kind, std::string value) {
  if (kind == ColumnKind::FileType) {
    if (value.empty()) {
      fileType_ = FileTypeCode::Empty;
    } else if (value == kFile) {
      fileType_ = FileTypeCode::File;
    } else if (value == kFolder) {
      fileType_ = FileTypeCode::Folder;
    } else {
      fileType_ = FileTypeCode::Other;
      SetRare(kind, std::move(value));
      return;
    }
    SetRare(kind, {});
    return;
  }
  const int own = OwnFieldOf(kind);
  if (own < 0) {
    SetRare(kind, std::move(value));
    return;
  }
  if (own >= kPreviewBase) {
    SetPreview(own - kPreviewBase, std::move(value), std::nullopt);
    return;
  }
  if (own >= kCurrentBase) {
    SetCurrent(own - kCurrentBase, std::move(value), std::nullopt);
    return;
  }
  own_[own] = std::move(value);
}

std::optional<FileInstant> FileEntry::Slot(int slot) const {
  if (instantNanos_[slot] == kNoInstant) return std::nullopt;
  return FileInstant{instantSeconds_[slot], instantNanos_[slot]};
}

void FileEntry::SetSlot(int slot, std::optional<FileInstant> instant) {
  instantSeconds_[slot] = instant ? instant->seconds : 0;
  instantNanos_[slot] = instant ? instant->nanoseconds : kNoInstant;
}

void FileEntry::SetFollows(int t, bool follows) {
  if (follows)
    previewFollowsCurrent_ |= static_cast<std::uint8_t>(1u << t);
  else
    previewFollowsCurrent_ &= static_cast<std::uint8_t>(~(1u << t));
}

namespace {

// Two times are the same when their texts are, unless both have instants and these differ (the
// two passes of a repeated hour, or fractions of a second that a text does not show).
bool SameTime(const std::string& text1, const std::optional<FileInstant>& instant1,
              const std::string& text2, const std::optional<FileInstant>& instant2) {
  return text1 == text2 && (!instant1 || !instant2 || *instant1 == *instant2);
}

}  // namespace

void FileEntry::SetPreview(int t, std::string text, std::optional<FileInstant> instant) {
  const ColumnKind preview = PreviewKindOf(static_cast<TimeKind>(t));
  if (SameTime(text, instant, own_[kCurrentBase + t], Slot(t))) {
    SetFollows(t, true);
    SetRare(preview, {});
    SetSlot(kPreviewSlot + t, std::nullopt);
  } else {
    SetFollows(t, false);
    SetRare(preview, std::move(text));
    SetSlot(kPreviewSlot + t, instant);
  }
}

void FileEntry::SetCurrent(int t, std::string text, std::optional<FileInstant> instant) {
  std::string& current = own_[kCurrentBase + t];
  const ColumnKind preview = PreviewKindOf(static_cast<TimeKind>(t));
  if (Follows(t)) {
    // The preview keeps the time it had; it stops following unless the new time is the same.
    if (text != current || instant != Slot(t)) {
      SetRare(preview, current);
      SetSlot(kPreviewSlot + t, Slot(t));
      SetFollows(t, false);
    }
  } else if (SameTime(text, instant, Text(preview), Slot(kPreviewSlot + t))) {
    SetFollows(t, true);
    SetRare(preview, {});
    SetSlot(kPreviewSlot + t, std::nullopt);
  }
  current = std::move(text);
  SetSlot(t, instant);
}

std::optional<FileInstant> FileEntry::CurrentInstant(TimeKind t) const {
  return Slot(static_cast<int>(t));
}

std::optional<FileInstant> FileEntry::PreviewInstant(TimeKind t) const {
  const int i = static_cast<int>(t);
  return Follows(i) ? Slot(i) : Slot(kPreviewSlot + i);
}

void FileEntry::SetPreviewInstant(TimeKind t, FileInstant instant, std::string text) {
  SetPreview(static_cast<int>(t), std::move(text), instant);
}

void FileEntry::SetTimeAndPreview(TimeKind t, std::string v, std::optional<FileInstant> instant) {
  const int i = static_cast<int>(t);
  own_[kCurrentBase + i] = std::move(v);
  SetSlot(i, instant);
  SetRare(PreviewKindOf(t), {});
  SetSlot(kPreviewSlot + i, std::nullopt);
  SetFollows(i, true);
}

bool FileEntry::PreviewDiffers(TimeKind t) const {
  const int i = static_cast<int>(t);
  if (Follows(i)) return false;
  return !SameTime(Text(PreviewKindOf(t)), Slot(kPreviewSlot + i), own_[kCurrentBase + i], Slot(i));
}

std::size_t FileEntry::HeapBytes() const {
  std::size_t bytes = 0;
  for (const auto& s : own_) bytes += StringHeap(s);
  if (rare_) {
    bytes += rare_->capacity() * sizeof(std::pair<ColumnKind, std::string>);
    for (const auto& [k, v] : *rare_) bytes += StringHeap(v);
  }
  return bytes;
}

}  // namespace stampwright
