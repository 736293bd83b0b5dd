// The mount table line reader: /proc/self/mountinfo names file systems by what whoever mounted
// them chose (sources and mount points with any bytes), and the kind of file system decides
// whether creation times are written.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/platform/file_system_kind.h"

using namespace stampwright::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const auto entry = ParseMountInfoLine(line);
  if (!entry) return 0;
  // A line read names a type, and its device numbers and type read the same when written again.
  if (entry->type.empty()) std::abort();
  const std::string again = "1 1 " + std::to_string(entry->major) + ":" +
                            std::to_string(entry->minor) + " / /m rw - x y z";
  const auto reread = ParseMountInfoLine(again);
  if (!reread || reread->major != entry->major || reread->minor != entry->minor) std::abort();
  // Whatever it is called, only FUSE answering the NTFS attribute or SMB takes creation times.
  const FileSystemKind kind = DecideFileSystemKind(0xEF53, entry->type, true);
  if (kind.CreationSettable() || kind.name != entry->type) std::abort();
  return 0;
}
