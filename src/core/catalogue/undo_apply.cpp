#include "core/catalogue/undo_apply.h"

#include <array>
#include <unordered_map>
#include <utility>

#include "core/catalogue/calendar.h"
#include "core/catalogue/time_text.h"
#include "core/catalogue/write_file_times.h"
#include "core/platform/file_places.h"
#include "core/platform/item_kind_finder.h"
#include "core/platform/time_zone.h"

namespace stampwright {
namespace {

const char* KindWord(std::size_t k) { return k == 0 ? "creation" : k == 1 ? "access" : "write"; }

const platform::TimeKeeping& KeepingOf(const platform::FileSystemKind& kind, std::size_t k) {
  return k == 0 ? kind.creation : k == 1 ? kind.access : kind.write;
}

bool WithinTextYears(const FileInstant& t) {
  return t.seconds >= kFirstWallSecond && t.seconds <= kLastWallSecond;
}

// Writes back one entry's recorded times; the empty text when done, else why not. Where the
// creation time differs from the recorded one, the file system decides: one that takes creation
// times gets it back with the others (creationRestored); on any other, the item is another file
// put in its place, and nothing is written to it. A recorded time outside the years 1 to 9999 is
// not written (a journal made by this program never holds one to write back); a time the file
// system keeps as another date is read back, and the times the item had are put back.
std::string RestoreEntry(const JournalEntry& entry, platform::FileSystem& fs,
                         platform::ItemKindFinder& kinds, bool& creationRestored) {
  std::string reason;
  const std::optional<platform::ItemInfo> info = fs.ReadItem(entry.path, reason);
  if (!info) return reason;
  const bool creationDiffers =
      entry.birth && info->times.birth && *entry.birth != *info->times.birth;
  std::array<std::optional<FileInstant>, 3> wanted = {creationDiffers ? entry.birth : std::nullopt,
                                                      entry.access, entry.write};
  for (std::size_t k = 0; k < 3; ++k) {
    if (wanted[k] && !WithinTextYears(*wanted[k]))
      return std::string("the journal's ") + KindWord(k) + " time " +
             JournalInstantText(*wanted[k]) +
             " lies outside the years 1 to 9999; nothing was written";
  }
  const platform::FileSystemKind* kind = kinds.KindOf(entry.path, reason);
  if (kind == nullptr) return reason;
  const auto cannotHold = [&](std::size_t k) {
    return kind->name + " cannot hold the journal's " + KindWord(k) + " time " +
           JournalInstantText(*wanted[k]);
  };
  bool look = false;
  for (std::size_t k = 0; k < 3; ++k) {
    if (!wanted[k] || KeepingOf(*kind, k).SurelyHolds(*wanted[k])) continue;
    const platform::TimeKeeping& keeping = KeepingOf(*kind, k);
    if (!kind->readBackTells &&
        (wanted[k]->seconds < keeping.heldFrom || wanted[k]->seconds > keeping.heldUntil))
      return cannotHold(k) + "; nothing was written";
    if (kind->readBackTells) look = true;
  }
  if (creationDiffers) {
    if (!kind->CreationSettableOn(info->isSymlink)) {
      return "it was replaced after the apply (its creation time differs from the recorded one, "
             "and a creation time cannot be set on " +
             kind->name + "); nothing was written";
    }
    if (!fs.SetCreationTime(entry.path, *entry.birth, reason)) return reason;
  }
  // Puts back the times the item had before this undo; returns whether it could.
  const auto putBack = [&](std::string& reason) {
    bool ok = fs.SetTimes(entry.path, info->times.access, info->times.write, reason);
    if (creationDiffers && !fs.SetCreationTime(entry.path, *info->times.birth, reason)) ok = false;
    return ok;
  };
  if (!fs.SetTimes(entry.path, entry.access, entry.write, reason)) {
    // Written whole or not at all.
    std::string failure = reason;
    if (creationDiffers && !fs.SetCreationTime(entry.path, *info->times.birth, reason))
      failure += "; putting the creation time back failed too: " + reason;
    return failure;
  }
  if (look) {
    const std::optional<platform::ItemInfo> after = fs.ReadItem(entry.path, reason);
    if (!after) return reason;
    const std::array<std::optional<FileInstant>, 3> stored = {
        after->times.birth, after->times.access, after->times.write};
    for (std::size_t k = 0; k < 3; ++k) {
      if (!wanted[k]) continue;
      // The journal holds times read from the file system, so they are on its steps: only a time
      // kept exactly, or to a step where the item moved to a coarser file system, is restored.
      if (stored[k] && JudgeKept(*stored[k], *wanted[k], KeepingOf(*kind, k)) != HowKept::Not)
        continue;
      if (!putBack(reason))
        return cannotHold(k) + "; putting the times it had back failed: " + reason;
      return cannotHold(k) + "; the times it had were put back";
    }
  }
  creationRestored = creationDiffers;
  return {};
}

}  // namespace

RecordedJournal RecordApplyJournal(const ApplySnapshot& snapshot, const std::string& journalFile,
                                   platform::FileSystem& fs, const TimesAsRead* known) {
  RecordedJournal record;
  record.file = journalFile;
  JournalText text;
  std::string reason;
  std::optional<TimesAsRead::Follower> follower;
  if (known != nullptr) follower.emplace(*known);
  for (std::size_t i = 0; i < snapshot.items.size(); ++i) {
    const ApplyItem& item = snapshot.items[i];
    // Asked for every item, so that the follower keeps pace with the snapshot.
    const platform::ItemTimes* times = follower ? follower->Find(item.path) : nullptr;
    if (!ChangesSomething(item)) continue;
    std::optional<platform::ItemInfo> info;
    if (times == nullptr) {
      info = fs.ReadItem(item.path, reason);
      if (!info) continue;
      times = &info->times;
    }
    JournalEntry entry{item.path, times->birth, times->access, times->write};
    try {
      text.Add(entry);
    } catch (const JournalError& e) {
      throw JournalError(std::string(e.what()) + ". Nothing was changed.");
    }
    record.entries.push_back(std::move(entry));
    record.snapshotIndex.push_back(i);
  }
  record.appliedAt = text.AppliedAt();
  try {
    SaveJournal(journalFile, text);
  } catch (const JournalError& e) {
    throw JournalError(std::string(e.what()) + ". Nothing was changed.");
  }
  return record;
}

void KeepWrittenInJournal(const RecordedJournal& journal, const ApplyResult& result) noexcept {
  try {
    JournalText text(journal.appliedAt);
    bool dropped = false;
    for (std::size_t e = 0; e < journal.entries.size(); ++e) {
      const std::size_t i = journal.snapshotIndex[e];
      if (i < result.items.size() && result.items[i].status == ApplyStatus::Written) {
        text.Add(journal.entries[e]);
      } else {
        dropped = true;
      }
    }
    if (dropped) SaveJournal(journal.file, text);
  } catch (...) {
    // The first journal stays; it names more files than were changed, never fewer.
  }
}

UndoRun UndoJournal(std::vector<JournalEntry> entries, platform::FileSystem& fs,
                    const ProgressCallback& progress) {
  UndoRun run;
  run.entries = std::move(entries);
  run.targets.items.resize(run.entries.size());
  run.result.items.resize(run.entries.size());
  run.creationRestored.assign(run.entries.size(), false);
  platform::ItemKindFinder kinds(fs);
  for (std::size_t i = 0; i < run.entries.size(); ++i) {
    const JournalEntry& entry = run.entries[i];
    run.targets.items[i].path = entry.path;
    run.targets.items[i].walkIndex = i;
    ApplyItemResult& r = run.result.items[i];
    r.status = ApplyStatus::Failed;
    bool creationRestored = false;
    r.reason = RestoreEntry(entry, fs, kinds, creationRestored);
    run.creationRestored[i] = creationRestored;
    if (r.reason.empty()) {
      r.status = ApplyStatus::Written;
      ++run.result.written;
    }
    ++run.result.visited;
    if (progress && !progress(run.result.visited) && run.result.visited < run.entries.size()) {
      run.result.cancelled = true;
      break;
    }
  }
  return run;
}

std::string UndoReport(const UndoRun& run, const RegionalSettings& settings) {
  return ApplyReport(run.targets, run.result, settings);
}

void MergeUndoResult(Catalogue& catalogue, const UndoRun& run, const RegionalSettings& settings) {
  struct Restored {
    const JournalEntry* entry;
    bool creationRestored;
  };
  std::unordered_map<std::string_view, Restored> restored;
  for (std::size_t i = 0; i < run.entries.size() && i < run.result.items.size(); ++i)
    if (run.result.items[i].status == ApplyStatus::Written)
      restored[run.entries[i].path] = {&run.entries[i], i < run.creationRestored.size() &&
                                                            run.creationRestored[i] &&
                                                            run.entries[i].birth.has_value()};
  if (restored.empty()) return;

  UpdateBracket bracket(catalogue);
  platform::LocalTimeZone zone;
  // A time no time text can hold shows as an empty text without an instant, as when the entry was
  // read, so that it is never written back.
  const auto SetRestored = [&](FileEntry& entry, TimeKind kind, FileInstant instant) {
    try {
      entry.SetTimeAndPreview(kind, FileTimeToText(instant, settings, zone), instant);
    } catch (const TimeRangeError&) {
      entry.SetTimeAndPreview(kind, std::string());
    }
  };
  bool changed = false;
  catalogue.Walk([&](CatalogueNode& node) {
    const auto it = restored.find(node.entry.FullPath());
    if (it == restored.end()) return;
    const JournalEntry& e = *it->second.entry;
    if (it->second.creationRestored) {
      SetRestored(node.entry, TimeKind::Create, *e.birth);
    } else {
      node.entry.SetTimeAndPreview(TimeKind::Create, node.entry.CurrentTime(TimeKind::Create),
                                   node.entry.CurrentInstant(TimeKind::Create));
    }
    SetRestored(node.entry, TimeKind::Access, e.access);
    SetRestored(node.entry, TimeKind::Write, e.write);
    node.entry.PendingWrite = false;
    changed = true;
  });
  if (changed) catalogue.MarkDataChanged();
}

}  // namespace stampwright
