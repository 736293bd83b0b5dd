#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/catalogue/regional_settings.h"
#include "core/platform/file_instant.h"
#include "core/platform/file_system.h"
#include "core/platform/time_zone.h"

namespace stampwright {

// Time texts in the order Create, Access, Write.
using TimeTexts = std::array<std::string_view, 3>;

struct WriteOutcome {
  bool ok = false;
  std::string reason;  // why the file system did not take the times; empty when ok
};

// Writes the three preview times to the item at path (a symbolic link itself, not its target).
// - An item that cannot be read (gone, no search permission) fails with the system's reason.
// - A kind whose preview equals its current text is left exactly as the file has it.
// - A preview text that cannot be read throws TimeTextError before anything is written.
// - A creation time that differs from the current one is written with the others where the
//   item's file system takes creation times (NTFS through ntfs-3g, SMB mounts); elsewhere the
//   entry fails, naming the file system ("creation time cannot be set on ext4"), and nothing of
//   it is written. A symbolic link's own creation time is written only where the file system
//   takes it on links.
// - A date the file system cannot hold (it keeps another one instead, or a creation time before
//   1601) fails the entry with a reason, and the times the item had are put back.
// Permissions are not touched: they do not stop the owner from setting times.
WriteOutcome WriteFileTimes(const std::string& path, const TimeTexts& previews,
                            const TimeTexts& current, const RegionalSettings& settings,
                            platform::FileSystem& fs, platform::LocalTimeZone& zone);
// The same in two steps, for callers that read the texts themselves (e.g. reusing the instant of
// a text that many entries share): the instants to set, in the order Create, Access, Write,
// nullopt for a kind left as the file has it; previews only name a date in a failure reason.
using WantedTimes = std::array<std::optional<FileInstant>, 3>;
WriteOutcome WriteWantedTimes(const std::string& path, const WantedTimes& wanted,
                              const TimeTexts& previews, platform::FileSystem& fs);
// The same in the zone in force now, for single writes.
WriteOutcome WriteFileTimes(const std::string& path, const TimeTexts& previews,
                            const TimeTexts& current, const RegionalSettings& settings,
                            platform::FileSystem& fs);

}  // namespace stampwright
