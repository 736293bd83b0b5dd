#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/catalogue/regional_settings.h"
#include "core/platform/file_instant.h"
#include "core/platform/file_system.h"
#include "core/platform/item_kind_finder.h"
#include "core/platform/time_zone.h"

namespace stampwright {

// Time texts in the order Create, Access, Write.
using TimeTexts = std::array<std::string_view, 3>;

// Where a write is judged against what the file system keeps: the instants of one item, in the
// order Create, Access, Write; nullopt for a kind not written (or kept exactly).
using WantedTimes = std::array<std::optional<FileInstant>, 3>;

struct WriteOutcome {
  bool ok = false;
  // When not ok: why the file system did not take the times. When ok and some time was kept
  // rounded to the file system's step: what it keeps ("vfat keeps write times to 2 seconds");
  // else empty.
  std::string reason;
  // When ok: the instants the file system keeps instead of those asked, for the kinds it rounded
  // to its step (an odd second on FAT, the time of day of a FAT access date).
  WantedTimes rounded;
};

// How a file system kept a time written: exactly, to its step (within one step of the time
// asked), or not at all (another date: a date beyond its range kept as the nearest it holds).
enum class HowKept { Exactly, Rounded, Not };
HowKept JudgeKept(const FileInstant& stored, const FileInstant& asked,
                  const platform::TimeKeeping& keeping);
// "the day", "2 seconds", "10 ms", "100 ns": a step as a reason names it.
std::string StepText(std::int64_t stepNanoseconds);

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
//   1601) fails the entry with a reason, and the times the item had are put back. What a file
//   system holds comes from its kind (platform::FileSystemKind): a time outside the dates it surely
//   keeps, or between its steps, is read back after the write; one it keeps rounded to its step is
//   written and said so (WriteOutcome::rounded); one it keeps as another date fails. Where a read
//   back tells nothing (a FUSE driver answering from its memory), such a date fails before
//   anything is written.
// Permissions are not touched: they do not stop the owner from setting times.
WriteOutcome WriteFileTimes(const std::string& path, const TimeTexts& previews,
                            const TimeTexts& current, const RegionalSettings& settings,
                            platform::FileSystem& fs, platform::LocalTimeZone& zone);
// The same in two steps, for callers that read the texts themselves (e.g. reusing the instant of
// a text that many entries share): the instants to set, in the order Create, Access, Write,
// nullopt for a kind left as the file has it; previews only name a date in a failure reason.
// kinds: where a run over many items finds their file systems (one per thread); without it, fs is
// asked for each item.
WriteOutcome WriteWantedTimes(const std::string& path, const WantedTimes& wanted,
                              const TimeTexts& previews, platform::FileSystem& fs,
                              platform::ItemKindFinder* kinds = nullptr);
// The same in the zone in force now, for single writes.
WriteOutcome WriteFileTimes(const std::string& path, const TimeTexts& previews,
                            const TimeTexts& current, const RegionalSettings& settings,
                            platform::FileSystem& fs);

}  // namespace stampwright
