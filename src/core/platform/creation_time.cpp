#include "core/platform/creation_time.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "core/platform/nt_time.h"

namespace stampwright::platform {
namespace {

constexpr const char* kNtfsName = "system.ntfs_crtime";
constexpr const char* kSmbName = "user.cifs.creationtime";

std::string ErrorText(int err) {
  char buffer[256];
  // GNU strerror_r: returns the text, which may or may not be in buffer.
  return strerror_r(err, buffer, sizeof buffer);
}

const char* NameOf(CreationAttribute attribute) {
  switch (attribute) {
    case CreationAttribute::Ntfs:
      return kNtfsName;
    case CreationAttribute::Smb:
      return kSmbName;
    case CreationAttribute::None:
      break;
  }
  return nullptr;
}

// ntfs-3g gives the NTFS record's bytes as they are on disk, least significant first; the SMB
// client gives the number as the machine holds it.
std::int64_t TicksOf(CreationAttribute attribute, const NtTimeBytes& bytes) {
  if (attribute == CreationAttribute::Ntfs) return NtTimeFromLittleEndian(bytes);
  std::int64_t ticks = 0;
  std::memcpy(&ticks, bytes.data(), sizeof ticks);
  return ticks;
}

NtTimeBytes BytesOf(CreationAttribute attribute, std::int64_t ticks) {
  if (attribute == CreationAttribute::Ntfs) return LittleEndianBytesOf(ticks);
  NtTimeBytes bytes;
  std::memcpy(bytes.data(), &ticks, sizeof ticks);
  return bytes;
}

}  // namespace

std::optional<FileInstant> ReadCreationAttribute(const std::string& path,
                                                 CreationAttribute attribute, std::string& reason) {
  const char* name = NameOf(attribute);
  if (!name) {
    reason = "the file system keeps no creation time attribute";
    return std::nullopt;
  }
  NtTimeBytes bytes{};
  // One byte more than asked, so that a longer value is seen as such rather than cut short.
  unsigned char buffer[sizeof bytes + 1];
  const ssize_t size = lgetxattr(path.c_str(), name, buffer, sizeof buffer);
  if (size < 0) {
    reason =
        errno == ERANGE ? std::string("the creation time attribute is too long") : ErrorText(errno);
    return std::nullopt;
  }
  if (static_cast<std::size_t>(size) != bytes.size()) {
    reason = "the creation time attribute holds " + std::to_string(size) + " bytes, not 8";
    return std::nullopt;
  }
  std::memcpy(bytes.data(), buffer, bytes.size());
  return InstantFromNtTime(TicksOf(attribute, bytes));
}

std::string WriteCreationAttribute(const std::string& path, CreationAttribute attribute,
                                   const FileInstant& instant) {
  const char* name = NameOf(attribute);
  if (!name) return "the file system keeps no creation time attribute";
  const std::optional<std::int64_t> ticks = NtTimeFromInstant(instant);
  if (!ticks || *ticks < 0) return "a creation time before 1601 cannot be kept";
  const NtTimeBytes bytes = BytesOf(attribute, *ticks);
  // XATTR_REPLACE: the attribute is the file system's own and always there; where it is not,
  // nothing must be added under its name.
  if (lsetxattr(path.c_str(), name, bytes.data(), bytes.size(), XATTR_REPLACE) != 0)
    return ErrorText(errno);
  return {};
}

}  // namespace stampwright::platform
