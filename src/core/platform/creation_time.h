#pragma once

#include <optional>
#include <string>

#include "core/platform/file_instant.h"
#include "core/platform/file_system_kind.h"

namespace stampwright::platform {

// The creation time of the item at path, from the attribute its file system keeps it in (a
// symbolic link's own, never its target's), to 100 ns. nullopt and a reason when the attribute
// cannot be read or does not hold 8 bytes; attribute None gives nullopt with a reason too.
std::optional<FileInstant> ReadCreationAttribute(const std::string& path,
                                                 CreationAttribute attribute, std::string& reason);

// Sets the creation time of the item at path in that attribute (a symbolic link's own), the
// nanoseconds taken down to 100 ns. Returns an empty text on success, else the reason: the
// system's, or that the time lies before 1601, which NT time does not count.
std::string WriteCreationAttribute(const std::string& path, CreationAttribute attribute,
                                   const FileInstant& instant);

}  // namespace stampwright::platform
