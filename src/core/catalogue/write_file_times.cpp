#include "core/catalogue/write_file_times.h"

#include <cstdint>
#include <optional>

#include "core/catalogue/column_kind.h"
#include "core/catalogue/time_text.h"
#include "core/platform/nt_time.h"

namespace stampwright {
namespace {

// How far a time read back may lie from the one written before the file system is taken to
// have kept another date than asked: coarse file systems keep write times to 2 seconds and
// access times to the day.
constexpr std::int64_t kStoredTolerance = 2 * 86400;

bool StoredAsAsked(const FileInstant& stored, const FileInstant& asked) {
  const std::int64_t diff = stored.seconds - asked.seconds;
  return diff <= kStoredTolerance && diff >= -kStoredTolerance;
}

// Every file system that Linux writes holds the instants from 1980-01-02 (FAT, which counts
// local time from 1980) to 2038-01-18 (32-bit inode times), so a write within them needs no
// reading back.
constexpr std::int64_t kSurelyHeldFrom = 315'619'200;
constexpr std::int64_t kSurelyHeldUntil = 2'147'385'600;

bool SurelyHeld(const std::optional<FileInstant>& t) {
  return !t || (t->seconds >= kSurelyHeldFrom && t->seconds < kSurelyHeldUntil);
}

}  // namespace

WriteOutcome WriteFileTimes(const std::string& path, const TimeTexts& previews,
                            const TimeTexts& current, const RegionalSettings& settings,
                            platform::FileSystem& fs, platform::LocalTimeZone& zone) {
  // Only kinds whose preview differs from the current time are written; the others stay exactly
  // as the file has them, fractions of a second included. Every text is read before anything
  // is written.
  WantedTimes wanted;
  for (const TimeKind kind : kTimeKinds) {
    const auto k = static_cast<std::size_t>(kind);
    if (previews[k] != current[k]) wanted[k] = TextToFileTime(previews[k], settings, zone);
  }
  return WriteWantedTimes(path, wanted, previews, fs);
}

WriteOutcome WriteWantedTimes(const std::string& path, const WantedTimes& wanted,
                              const TimeTexts& previews, platform::FileSystem& fs) {
  const std::size_t c = static_cast<std::size_t>(TimeKind::Create);
  const std::size_t a = static_cast<std::size_t>(TimeKind::Access);
  const std::size_t w = static_cast<std::size_t>(TimeKind::Write);
  const std::optional<FileInstant>& create = wanted[c];
  const std::optional<FileInstant>& access = wanted[a];
  const std::optional<FileInstant>& write = wanted[w];

  std::string reason;
  if (!create && (access || write) && SurelyHeld(access) && SurelyHeld(write)) {
    // One call: the system names a missing or refused item itself.
    const bool written = fs.SetTimes(path, access, write, reason);
    return {written, written ? std::string() : reason};
  }

  const std::optional<platform::ItemInfo> before = fs.ReadItem(path, reason);
  if (!before) return {false, reason};
  if (create) {
    // Decided before anything is written: an entry is written whole or not at all.
    const std::optional<platform::FileSystemKind> kind = fs.KindOf(path, reason);
    if (!kind) return {false, reason};
    if (!kind->CreationSettableOn(before->isSymlink)) {
      return {false, kind->CreationSettable()
                         ? "creation time cannot be set on a symbolic link on " + kind->name
                         : "creation time cannot be set on " + kind->name};
    }
    // The file systems that take creation times count them as NT time, from 1601 on.
    const std::optional<std::int64_t> ticks = platform::NtTimeFromInstant(*create);
    if (!ticks || *ticks < 0)
      return {false, "the file system cannot hold the date " + std::string(previews[c])};
  }
  if (!create && !access && !write) return {true, {}};

  // Puts back what this write changed, so that a failed entry is left as it was; returns whether
  // it could, else reason says why.
  bool createWritten = false;
  const auto putBack = [&](std::string& reason) {
    bool ok = true;
    if ((access || write) &&
        !fs.SetTimes(path, access ? std::optional(before->times.access) : std::nullopt,
                     write ? std::optional(before->times.write) : std::nullopt, reason))
      ok = false;
    if (createWritten && before->times.birth &&
        !fs.SetCreationTime(path, *before->times.birth, reason))
      ok = false;
    return ok;
  };

  if (create) {
    if (!fs.SetCreationTime(path, *create, reason)) return {false, reason};
    createWritten = true;
  }
  if ((access || write) && !fs.SetTimes(path, access, write, reason)) {
    std::string failure = reason;
    if (createWritten && before->times.birth &&
        !fs.SetCreationTime(path, *before->times.birth, reason))
      failure += "; putting the old creation time back failed too: " + reason;
    return {false, failure};
  }

  // A file system keeps a date beyond its range as the nearest one it can hold, without an
  // error. Such a write is undone and fails. Dates that every file system holds need no look.
  if (SurelyHeld(create) && SurelyHeld(access) && SurelyHeld(write)) return {true, {}};
  const std::optional<platform::ItemInfo> after = fs.ReadItem(path, reason);
  if (!after) return {false, reason};
  const bool createKept =
      !create || (after->times.birth && StoredAsAsked(*after->times.birth, *create));
  const bool accessKept = !access || StoredAsAsked(after->times.access, *access);
  const bool writeKept = !write || StoredAsAsked(after->times.write, *write);
  if (createKept && accessKept && writeKept) return {true, {}};
  const std::size_t notKept = !createKept ? c : !accessKept ? a : w;
  std::string failure = "the file system cannot hold the date " + std::string(previews[notKept]);
  if (!putBack(reason)) {
    // The old times could not be put back either: say so, the user must know the file changed.
    failure += "; putting the old times back failed too: " + reason;
  }
  return {false, failure};
}

WriteOutcome WriteFileTimes(const std::string& path, const TimeTexts& previews,
                            const TimeTexts& current, const RegionalSettings& settings,
                            platform::FileSystem& fs) {
  platform::LocalTimeZone zone;
  return WriteFileTimes(path, previews, current, settings, fs, zone);
}

}  // namespace stampwright
