#include "core/catalogue/write_file_times.h"

#include <cstdint>
#include <optional>

#include "core/catalogue/column_kind.h"
#include "core/catalogue/time_text.h"
#include "core/platform/nt_time.h"

namespace stampwright {
namespace {

constexpr std::int64_t kSecond = 1'000'000'000;

const char* KindWord(std::size_t k) { return k == 0 ? "creation" : k == 1 ? "access" : "write"; }

const platform::TimeKeeping& KeepingOf(const platform::FileSystemKind& kind, std::size_t k) {
  return k == 0 ? kind.creation : k == 1 ? kind.access : kind.write;
}

// The instant a file system that rounds down to its step keeps for t.
FileInstant FloorToStep(const FileInstant& t, std::int64_t step) {
  if (step <= 1) return t;
  if (step < kSecond) return {t.seconds, static_cast<std::uint32_t>(t.nanoseconds / step * step)};
  const std::int64_t stepSeconds = step / kSecond;
  std::int64_t seconds = t.seconds / stepSeconds * stepSeconds;
  if (seconds > t.seconds) seconds -= stepSeconds;
  return {seconds, 0};
}

}  // namespace

HowKept JudgeKept(const FileInstant& stored, const FileInstant& asked,
                  const platform::TimeKeeping& keeping) {
  if (stored == asked) return HowKept::Exactly;
  // Steps are at most a day: any difference of more than a few days is another date.
  constexpr std::int64_t kFarSeconds = 1'000'000;
  std::int64_t seconds = 0;
  if (__builtin_sub_overflow(stored.seconds, asked.seconds, &seconds) || seconds > kFarSeconds ||
      seconds < -kFarSeconds)
    return HowKept::Not;
  const std::int64_t diff =
      seconds * kSecond + (static_cast<std::int64_t>(stored.nanoseconds) - asked.nanoseconds);
  return diff < keeping.step && -diff < keeping.step ? HowKept::Rounded : HowKept::Not;
}

std::string StepText(std::int64_t step) {
  constexpr std::int64_t kDay = 86'400 * kSecond;
  if (step == kDay) return "the day";
  if (step == kSecond) return "the second";
  if (step % kSecond == 0) return std::to_string(step / kSecond) + " seconds";
  if (step % 1'000'000 == 0) return std::to_string(step / 1'000'000) + " ms";
  if (step % 1'000 == 0) return std::to_string(step / 1'000) + " microseconds";
  return std::to_string(step) + " ns";
}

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
                              const TimeTexts& previews, platform::FileSystem& fs,
                              platform::ItemKindFinder* kinds) {
  const std::size_t c = static_cast<std::size_t>(TimeKind::Create);
  const std::size_t a = static_cast<std::size_t>(TimeKind::Access);
  const std::size_t w = static_cast<std::size_t>(TimeKind::Write);
  const std::optional<FileInstant>& create = wanted[c];
  const std::optional<FileInstant>& access = wanted[a];
  const std::optional<FileInstant>& write = wanted[w];

  std::string reason;
  if (!create && !access && !write) {
    // Nothing to write; the item must still be there.
    if (!fs.ReadItem(path, reason)) return {false, reason, {}};
    return {true, {}, {}};
  }

  std::optional<platform::FileSystemKind> asked;
  const platform::FileSystemKind* kind = nullptr;
  if (kinds != nullptr) {
    kind = kinds->KindOf(path, reason);
  } else if ((asked = fs.KindOf(path, reason))) {
    kind = &*asked;
  }
  if (kind == nullptr) return {false, reason, {}};
  const auto cannotHold = [&](std::size_t k) {
    return kind->name + " cannot hold the date " + std::string(previews[k]) + " as " +
           (k == 1 ? "an " : "a ") + KindWord(k) + " time";
  };

  // Whether the write must be read back: a time outside the dates the file system surely keeps,
  // or between its steps. Where a read back tells nothing, a date outside them is refused now.
  bool look = false;
  for (std::size_t k = 0; k < 3; ++k) {
    if (!wanted[k]) continue;
    const platform::TimeKeeping& keeping = KeepingOf(*kind, k);
    if (keeping.SurelyHolds(*wanted[k])) continue;
    const bool inRange =
        wanted[k]->seconds >= keeping.heldFrom && wanted[k]->seconds <= keeping.heldUntil;
    // (A creation time is for the checks below: only file systems whose read back tells take one.)
    if (!kind->readBackTells && !inRange && k != c) return {false, cannotHold(k), {}};
    look = true;
  }

  if (!create && !look) {
    // One call: the system names a missing or refused item itself.
    const bool written = fs.SetTimes(path, access, write, reason);
    return {written, written ? std::string() : reason, {}};
  }

  const std::optional<platform::ItemInfo> before = fs.ReadItem(path, reason);
  if (!before) return {false, reason, {}};
  if (create) {
    // Decided before anything is written: an entry is written whole or not at all.
    if (!kind->CreationSettableOn(before->isSymlink)) {
      return {false,
              kind->CreationSettable()
                  ? "creation time cannot be set on a symbolic link on " + kind->name
                  : "creation time cannot be set on " + kind->name,
              {}};
    }
    // The file systems that take creation times count them as NT time, from 1601 on.
    const std::optional<std::int64_t> ticks = platform::NtTimeFromInstant(*create);
    if (!ticks || *ticks < 0) return {false, cannotHold(c), {}};
  }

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
    if (!fs.SetCreationTime(path, *create, reason)) return {false, reason, {}};
    createWritten = true;
  }
  if ((access || write) && !fs.SetTimes(path, access, write, reason)) {
    std::string failure = reason;
    if (createWritten && before->times.birth &&
        !fs.SetCreationTime(path, *before->times.birth, reason))
      failure += "; putting the old creation time back failed too: " + reason;
    return {false, failure, {}};
  }
  if (!look) return {true, {}, {}};

  // A file system keeps a date beyond its range as the nearest one it can hold, and a time
  // between its steps as a step, without an error. What it keeps is read back where that tells;
  // elsewhere only times within its sure dates were written, kept to its step.
  WantedTimes stored;
  if (kind->readBackTells) {
    const std::optional<platform::ItemInfo> after = fs.ReadItem(path, reason);
    if (!after) return {false, reason, {}};
    stored = {after->times.birth, after->times.access, after->times.write};
  } else {
    for (std::size_t k = 0; k < 3; ++k)
      if (wanted[k]) stored[k] = FloorToStep(*wanted[k], KeepingOf(*kind, k).step);
  }
  WriteOutcome outcome{true, {}, {}};
  for (std::size_t k = 0; k < 3; ++k) {
    if (!wanted[k]) continue;
    const platform::TimeKeeping& keeping = KeepingOf(*kind, k);
    const HowKept how = stored[k] ? JudgeKept(*stored[k], *wanted[k], keeping) : HowKept::Not;
    if (how == HowKept::Exactly) continue;
    if (how == HowKept::Rounded) {
      outcome.rounded[k] = stored[k];
      outcome.reason += outcome.reason.empty() ? kind->name + " keeps " : " and ";
      outcome.reason += std::string(KindWord(k)) + " times to " + StepText(keeping.step);
      continue;
    }
    std::string failure = cannotHold(k) + "; the old times were put back";
    if (!putBack(reason)) {
      // The old times could not be put back either: say so, the user must know the file changed.
      failure = cannotHold(k) + "; putting the old times back failed: " + reason;
    }
    return {false, failure, {}};
  }
  return outcome;
}

WriteOutcome WriteFileTimes(const std::string& path, const TimeTexts& previews,
                            const TimeTexts& current, const RegionalSettings& settings,
                            platform::FileSystem& fs) {
  platform::LocalTimeZone zone;
  return WriteFileTimes(path, previews, current, settings, fs, zone);
}

}  // namespace stampwright
