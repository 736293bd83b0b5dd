#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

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
};

inline constexpr std::size_t kColumnKindCount = 24;

// The column names, matched exactly (letter case included) against the configuration.
inline constexpr std::array<std::string_view, kColumnKindCount> ColumnNames = {
    "File Name",           "Full Path",          "File Size",           "File Ext",
    "File Type",           "Description",        "File Name Length",    "Path Name Length",
    "Size Percentage",     "Catalog Name",       "Create Time",         "Access Time",
    "Write Time",          "DOS Name",           "File Count",          "CreateAgeRange",
    "AccessAgeRange",      "WriteAgeRange",      "SizeRange",           "Create Time Perview",
    "Access Time Perview", "Write Time Perview", "Copy From File Name", "Copy From Full Path",
};

constexpr std::size_t IndexOf(ColumnKind kind) { return static_cast<std::size_t>(kind); }

// The three times of a file, always in this order; as numbers Create is 0, Access 1, Write 2.
enum class TimeKind : std::uint8_t { Create = 0, Access = 1, Write = 2 };

inline constexpr std::array<TimeKind, 3> kTimeKinds = {TimeKind::Create, TimeKind::Access,
                                                       TimeKind::Write};

constexpr ColumnKind CurrentKindOf(TimeKind t) {
  return static_cast<ColumnKind>(IndexOf(ColumnKind::CreateTime) + static_cast<std::size_t>(t));
}
constexpr ColumnKind PreviewKindOf(TimeKind t) {
  return static_cast<ColumnKind>(IndexOf(ColumnKind::CreatePreview) + static_cast<std::size_t>(t));
}

}  // namespace stampwright
