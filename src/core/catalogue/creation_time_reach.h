#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/platform/file_system.h"

namespace stampwright {

// Which checked entries can take a creation time, by the file systems they live on.
struct CreationTimeReach {
  std::size_t settable = 0;                // checked entries whose file system sets creation times
  std::size_t notSettable = 0;             // the others, and those that cannot be reached
  std::vector<std::string> settableOn;     // names of those file systems, as first met, once each
  std::vector<std::string> notSettableOn;  // names of the others
};

// Looks at every checked entry in walk order. An entry below a folder entry lives on that folder's
// file system unless it is a folder itself (which may be a mount point), so only folders and
// top-level entries are asked.
CreationTimeReach FindCreationTimeReach(const Catalogue& catalogue, platform::FileSystem& fs);

// Whether File Create Time starts checked in the change dialogs: when at least one checked entry
// can take a creation time.
bool CreateTimeStartsChecked(const CreationTimeReach& reach);
// The note beside it that says on which file systems it can be set and on which not, e.g.
// "File Create Time can be set on ntfs (3 of 10 checked entries), not on ext4."
std::string CreateTimeNote(const CreationTimeReach& reach);

// Sets the creation-time preview of every checked entry whose file system cannot set creation
// times back to its current time, so that only the kinds its file system takes are written.
// Returns the number of entries whose preview went back.
std::size_t KeepCreationTimesWhereNotSettable(Catalogue& catalogue, platform::FileSystem& fs);

}  // namespace stampwright
