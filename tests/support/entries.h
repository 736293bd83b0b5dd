#pragma once

#include <array>
#include <string>
#include <utility>

#include "core/catalogue/file_entry.h"

namespace stampwright::testing {

// An entry as adding makes it, from time texts: current times, previews equal to them, nothing
// pending. Its full path is folder + "/" + name.
inline FileEntry EntryWithTimes(const std::string& name, const std::string& folder,
                                std::array<std::string, 3> times, bool isFolder = false) {
  FileEntry e;
  e.SetText(ColumnKind::FileName, name);
  e.SetText(ColumnKind::FullPath, folder + "/" + name);
  e.SetText(ColumnKind::FileType, isFolder ? "folder" : "file");
  for (const TimeKind k : kTimeKinds) {
    e.SetCurrentTime(k, times[static_cast<std::size_t>(k)]);
    e.SetPreviewTime(k, times[static_cast<std::size_t>(k)]);
  }
  return e;
}

// An entry of the texts the columns show and sort: name, type ("file" or "folder"), size text and
// creation time text (its preview the same).
inline FileEntry EntryWithTexts(std::string name, std::string type = "file", std::string size = "",
                                std::string createTime = "") {
  FileEntry e;
  e.SetText(ColumnKind::FileName, std::move(name));
  e.SetText(ColumnKind::FileType, std::move(type));
  e.SetText(ColumnKind::FileSize, std::move(size));
  e.SetText(ColumnKind::CreateTime, createTime);
  e.SetText(ColumnKind::CreatePreview, std::move(createTime));
  return e;
}

}  // namespace stampwright::testing
