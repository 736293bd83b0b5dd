#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/catalogue/time_kind.h"

namespace stampwright {

// What a list column shows: the position of its configured name in ColumnNames, and at the same
// time the index of the entry text it reads.
enum class ColumnKind : std::uint8_t {
  FileName = 0,
  FullPath,
  FileSize,
  FileExt,
  FileType,
  Description,
  FileNameLength,
  PathNameLength,
  SizePercentage,
  CatalogName,
  CreateTime,
  AccessTime,
  WriteTime,
  DOSName,
  FileCount,
  CreateAgeRange,
  AccessAgeRange,
  WriteAgeRange,
  SizeRange,
  CreatePreview,
  AccessPreview,
  WritePreview,
  CopyFromFileName,
  CopyFromFullPath,
  DateSource,  // where the last "From File Date" found the entry's time: exif, video or name
};

inline constexpr std::size_t kColumnKindCount = 25;

// The column names, matched exactly (letter case included) against the configuration.
inline constexpr std::array<std::string_view, kColumnKindCount> ColumnNames = {
    "File Name",           "Full Path",          "File Size",           "File Ext",
    "File Type",           "Description",        "File Name Length",    "Path Name Length",
    "Size Percentage",     "Catalog Name",       "Create Time",         "Access Time",
    "Write Time",          "DOS Name",           "File Count",          "CreateAgeRange",
    "AccessAgeRange",      "WriteAgeRange",      "SizeRange",           "Create Time Perview",
    "Access Time Perview", "Write Time Perview", "Copy From File Name", "Copy From Full Path",
    "Date Source",
};

constexpr std::size_t IndexOf(ColumnKind kind) { return static_cast<std::size_t>(kind); }

constexpr ColumnKind CurrentKindOf(TimeKind t) {
  return static_cast<ColumnKind>(IndexOf(ColumnKind::CreateTime) + static_cast<std::size_t>(t));
}
constexpr ColumnKind PreviewKindOf(TimeKind t) {
  return static_cast<ColumnKind>(IndexOf(ColumnKind::CreatePreview) + static_cast<std::size_t>(t));
}

}  // namespace stampwright
