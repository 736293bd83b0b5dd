#include "core/catalogue/undo_apply.h"

#include <unordered_map>
#include <utility>

#include "core/catalogue/time_text.h"
#include "core/platform/file_places.h"
#include "core/platform/time_zone.h"

namespace stampwright {
namespace {

// Writes back one entry's recorded times; the empty text when done, else why not. Where the
// creation time differs from the recorded one, the file system decides: one that takes creation
// times gets it back with the others (creationRestored); on any other, the item is another file
// put in its place, and nothing is written to it.
std::string RestoreEntry(const JournalEntry& entry, platform::FileSystem& fs,
                         bool& creationRestored) {
  std::string reason;
  const std::optional<platform::ItemInfo> info = fs.ReadItem(entry.path, reason);
  if (!info) return reason;
  const bool creationDiffers =
      entry.birth && info->times.birth && *entry.birth != *info->times.birth;
  if (creationDiffers) {
    const std::optional<platform::FileSystemKind> kind = fs.KindOf(entry.path, reason);
    if (!kind) return reason;
    if (!kind->CreationSettableOn(info->isSymlink)) {
      return "it was replaced after the apply (its creation time differs from the recorded one, "
             "and a creation time cannot be set on " +
             kind->name + "); nothing was written";
    }
    if (!fs.SetCreationTime(entry.path, *entry.birth, reason)) return reason;
  }
  if (!fs.SetTimes(entry.path, entry.access, entry.write, reason)) {
    // Written whole or not at all.
    std::string failure = reason;
    if (creationDiffers && !fs.SetCreationTime(entry.path, *info->times.birth, reason))
      failure += "; putting the creation time back failed too: " + reason;
    return failure;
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
    text.Add(entry);
    record.entries.push_back(std::move(entry));
    record.snapshotIndex.push_back(i);
  }
  try {
    SaveJournal(journalFile, text);
  } catch (const JournalError& e) {
    throw JournalError(std::string(e.what()) + ". Nothing was changed.");
  }
  return record;
}

void KeepWrittenInJournal(const RecordedJournal& journal, const ApplyResult& result) noexcept {
  try {
    JournalText text;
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
  std::string reason;
  for (std::size_t i = 0; i < run.entries.size(); ++i) {
    const JournalEntry& entry = run.entries[i];
    run.targets.items[i].path = entry.path;
    run.targets.items[i].walkIndex = i;
    ApplyItemResult& r = run.result.items[i];
    r.status = ApplyStatus::Failed;
    bool creationRestored = false;
    r.reason = RestoreEntry(entry, fs, creationRestored);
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
  // A time no time text can hold shows as an empty text, as when the entry was read.
  const auto text = [&](FileInstant instant) {
    try {
      return FileTimeToText(instant, settings, zone);
    } catch (const TimeRangeError&) {
      return std::string();
    }
  };
  bool changed = false;
  catalogue.Walk([&](CatalogueNode& node) {
    const auto it = restored.find(node.entry.FullPath());
    if (it == restored.end()) return;
    const JournalEntry& e = *it->second.entry;
    node.entry.SetTimeAndPreview(TimeKind::Create, it->second.creationRestored
                                                       ? text(*e.birth)
                                                       : node.entry.CurrentTime(TimeKind::Create));
    node.entry.SetTimeAndPreview(TimeKind::Access, text(e.access));
    node.entry.SetTimeAndPreview(TimeKind::Write, text(e.write));
    node.entry.PendingWrite = false;
    changed = true;
  });
  if (changed) catalogue.MarkDataChanged();
}

}  // namespace stampwright
