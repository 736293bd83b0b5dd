/*
 * Writes the preview times of checked entries to their files in three stages. TakeApplySnapshot
 * copies paths, preview texts and instants out of the catalogue. WriteApplySnapshot, or its
 * threaded form, writes them without touching the catalogue and fills an ApplyResult whose items
 * share the snapshot's indexes. MergeApplyResult then walks the catalogue again, finds each node
 * by walk index and path, and stores the times written or marks the write as pending.
 * PreviewReader keeps views into the snapshot's texts, so the snapshot must outlive any writing
 * from it, and the report functions read the snapshot and result side by side.
 */
#include "core/catalogue/apply_changes.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "core/catalogue/time_text.h"
#include "core/catalogue/write_file_times.h"

namespace stampwright {

ApplySnapshot TakeApplySnapshot(const Catalogue& catalogue) {
  ApplySnapshot snapshot;
  std::size_t checked = 0;
  // The first walk only counts checked nodes, so the second can reserve and never reallocate while
  // it fills.
  catalogue.Walk([&](const CatalogueNode& node) { checked += node.checked ? 1 : 0; });
  snapshot.items.reserve(checked);
  std::size_t index = 0;
  catalogue.Walk([&](const CatalogueNode& node) {
    // Every node takes an index, checked or not, so MergeApplyResult can find it again by walking
    // the same tree in the same order.
    const std::size_t walkIndex = index++;
    if (!node.checked) return;
    const FileEntry& e = node.entry;
    ApplyItem& item = snapshot.items.emplace_back();
    item.path = e.FullPath();
    for (TimeKind t : kTimeKinds) {
      // A kind whose preview matches the current time is left unset in the item.
      if (!e.PreviewDiffers(t)) continue;
      const auto i = static_cast<std::size_t>(t);
      item.previews[i] = e.PreviewTime(t);
      item.instants[i] = e.PreviewInstant(t);
      // A preview known by its instant is written whatever the texts say: the current time's
      // text, made only when asked for, is not needed then.
      if (!item.instants[i]) item.current[i] = e.CurrentTime(t);
    }
    item.walkIndex = walkIndex;
  });
  return snapshot;
}

namespace {

// The instants to write for the items of one run: a preview's own instant, or else its text read
// as local time. A change operation often gives many entries the same text, so the instant of
// the last text of each kind is reused while the text stays the same. The texts it keeps are
// views into the snapshot, which outlives the run.
class PreviewReader {
 public:
  // The settings are held by reference and must outlive the reader.
  explicit PreviewReader(const RegionalSettings& settings) : settings_(settings) {}

  // The text of an instant as the list shows it; empty for one no text can hold.
  std::string TextOf(const FileInstant& instant) {
    try {
      // FileTimeToText throws TimeRangeError for an instant no text can hold; an empty text is
      // returned instead.
      return FileTimeToText(instant, settings_, zone_);
    } catch (const TimeRangeError&) {
      return {};
    }
  }

  // Throws TimeTextError.
  WantedTimes Read(const ApplyItem& item) {
    WantedTimes wanted;
    // The three kinds are taken by index, 0 to 2, the same order as the item's arrays.
    for (std::size_t k = 0; k < 3; ++k) {
      if (!item.Writes(k)) continue;
      if (item.instants[k]) {
        wanted[k] = item.instants[k];
        continue;
      }
      // A text is parsed only when it differs from the last one of its kind, so 1000 items with
      // the same creation text cost one parse. known_ is cleared first, so a parse that throws
      // leaves nothing to reuse.
      if (!known_[k] || item.previews[k] != lastText_[k]) {
        known_[k] = false;
        lastInstant_[k] = TextToFileTime(item.previews[k], settings_, zone_);
        lastText_[k] = item.previews[k];
        known_[k] = true;
      }
      wanted[k] = lastInstant_[k];
    }
    return wanted;
  }

 private:
  const RegionalSettings& settings_;
  platform::LocalTimeZone zone_;
  // These are views into the snapshot's preview strings, which is why the snapshot has to outlive
  // the reader.
  std::array<std::string_view, 3> lastText_;
  std::array<FileInstant, 3> lastInstant_{};
  std::array<bool, 3> known_{};
};

ApplyItemResult WriteItem(const ApplyItem& item, PreviewReader& reader, platform::FileSystem& fs,
                          platform::ItemKindFinder* kinds) {
  ApplyItemResult result;
  // A preview text that cannot be read fails the item with the parser's message, and nothing is
  // written for it.
  try {
    const WantedTimes wanted = reader.Read(item);
    const TimeTexts previews = {item.previews[0], item.previews[1], item.previews[2]};
    WriteOutcome outcome = WriteWantedTimes(item.path, wanted, previews, fs, kinds);
    result.status = outcome.ok ? ApplyStatus::Written : ApplyStatus::Failed;
    result.reason = std::move(outcome.reason);
    for (const TimeKind t : kTimeKinds) {
      const std::optional<FileInstant>& kept = outcome.rounded[static_cast<std::size_t>(t)];
      // An instant the file system kept differs from the one asked for. It is reported with its
      // list text, which is empty when no text can hold it.
      if (kept) result.rounded.push_back({t, *kept, reader.TextOf(*kept)});
    }
  } catch (const TimeTextError& e) {
    result.status = ApplyStatus::Failed;
    result.reason = e.what();
  }
  return result;
}

}  // namespace

bool ChangesSomething(const ApplyItem& item) {
  for (std::size_t k = 0; k < item.previews.size(); ++k)
    if (item.Writes(k)) return true;
  return false;
}

ApplyItemResult WriteApplyItem(const ApplyItem& item, const RegionalSettings& settings,
                               platform::FileSystem& fs) {
  // A fresh reader holds no cache from earlier calls.
  PreviewReader reader(settings);
  // One item: its file system is asked directly, without reading the mount table.
  return WriteItem(item, reader, fs, nullptr);
}

// A named subclass lets ApplyItemWriter hold the reader that is private to this file. One reader
// lives across every Write, so its text cache carries over from item to item.
class ApplyItemWriter::Reader : public PreviewReader {
 public:
  using PreviewReader::PreviewReader;
};

ApplyItemWriter::ApplyItemWriter(const RegionalSettings& settings, platform::ItemKindFinder* kinds)
    : reader_(std::make_unique<Reader>(settings)), kinds_(kinds) {}

ApplyItemWriter::~ApplyItemWriter() = default;

ApplyItemResult ApplyItemWriter::Write(const ApplyItem& item, platform::FileSystem& fs) {
  return WriteItem(item, *reader_, fs, kinds_);
}

ApplyResult WriteApplySnapshot(const ApplySnapshot& snapshot, const RegionalSettings& settings,
                               platform::FileSystem& fs, const ProgressCallback& progress) {
  ApplyResult result;
  result.items.resize(snapshot.items.size());
  PreviewReader reader(settings);
  // A single kind finder serves the whole run.
  platform::ItemKindFinder kinds(fs);
  for (std::size_t i = 0; i < snapshot.items.size(); ++i) {
    result.items[i] = WriteItem(snapshot.items[i], reader, fs, &kinds);
    ++result.visited;
    if (result.items[i].status == ApplyStatus::Written) ++result.written;
    // A false answer after the last item does not count as a cancel. For example, with 10 items,
    // stopping at visited 10 leaves cancelled false.
    if (progress && !progress(result.visited) && result.visited < snapshot.items.size()) {
      result.cancelled = true;
      break;
    }
  }
  return result;
}

namespace {

// Writes the items of a snapshot, block after block, on the threads that call Work: each takes
// the next block nobody has taken yet. Every item's result goes to its own place, so the results
// stay in walk order whichever thread wrote them.
class SharedWrite {
 public:
  SharedWrite(const ApplySnapshot& snapshot, ApplyResult& result, const RegionalSettings& settings,
              platform::FileSystem& fs)
      : snapshot_(snapshot), result_(result), settings_(settings), fs_(fs) {}

  // Writes blocks until none is left or Stop is called. afterItem is called after each item
  // written on this thread.
  template <typename AfterItem>
  void Work(AfterItem afterItem) {
    PreviewReader reader(settings_);
    platform::ItemKindFinder kinds(fs_);
    const std::size_t count = snapshot_.items.size();
    while (!stop_.load(std::memory_order_relaxed)) {
      // Each claim takes 256 indexes at once. With 1000 items the claims start at 0, 256, 512 and
      // 768, and a fifth claim at 1024 makes that thread return.
      const std::size_t first = nextBlock_.fetch_add(kBlock, std::memory_order_relaxed);
      if (first >= count) return;
      const std::size_t end = std::min(count, first + kBlock);
      for (std::size_t i = first; i < end; ++i) {
        // Checking before each item lets a Stop take effect within a block, not only between
        // blocks.
        if (stop_.load(std::memory_order_relaxed)) return;
        // The blocks never overlap, so each result slot has exactly one writer and needs no lock.
        result_.items[i] = WriteItem(snapshot_.items[i], reader, fs_, &kinds);
        visited_.fetch_add(1, std::memory_order_relaxed);
        afterItem();
      }
    }
  }

  void Stop() { stop_.store(true, std::memory_order_relaxed); }
  std::size_t Visited() const { return visited_.load(std::memory_order_relaxed); }

 private:
  static constexpr std::size_t kBlock = 256;
  const ApplySnapshot& snapshot_;
  ApplyResult& result_;
  const RegionalSettings& settings_;
  platform::FileSystem& fs_;
  std::atomic<std::size_t> nextBlock_{0};
  std::atomic<std::size_t> visited_{0};
  std::atomic<bool> stop_{false};
};

}  // namespace

ApplyResult WriteApplySnapshotOnThreads(const ApplySnapshot& snapshot,
                                        const RegionalSettings& settings, platform::FileSystem& fs,
                                        unsigned threads, const ProgressCallback& progress) {
  // One thread, or fewer than two items, takes the plain sequential path.
  if (threads <= 1 || snapshot.items.size() < 2)
    return WriteApplySnapshot(snapshot, settings, fs, progress);
  ApplyResult result;
  result.items.resize(snapshot.items.size());
  SharedWrite write(snapshot, result, settings, fs);

  std::vector<std::thread> helpers;
  // There is one slot per helper, written only by that helper and read only after it is joined.
  std::vector<std::exception_ptr> failures(threads - 1);
  for (unsigned t = 0; t + 1 < threads; ++t) {
    try {
      helpers.emplace_back([&write, &failures, t] {
        try {
          write.Work([] {});
        } catch (...) {
          failures[t] = std::current_exception();
          // A helper's exception stops every thread. It is rethrown on this thread once all the
          // helpers are joined.
          write.Stop();
        }
      });
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the ones running, this one among them, do the rest
    }
  }
  // Only this thread tells progress, so the callback is never called from two threads.
  try {
    // The calling thread writes blocks too. After each of its own items it tells progress the
    // visited count over all threads.
    write.Work([&] {
      if (progress && !progress(write.Visited())) write.Stop();
    });
  } catch (...) {
    write.Stop();
    // The helpers must be joined before rethrowing, because destroying a joinable std::thread ends
    // the program.
    for (std::thread& helper : helpers) helper.join();
    throw;
  }
  for (std::thread& helper : helpers) helper.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);

  // The totals are counted from the statuses. An item no thread reached keeps the NotVisited
  // status it was made with.
  for (const ApplyItemResult& item : result.items) {
    if (item.status == ApplyStatus::NotVisited) continue;
    ++result.visited;
    if (item.status == ApplyStatus::Written) ++result.written;
  }
  // Fewer items visited than exist happens only after a Stop, either from progress or from an
  // exception already thrown above.
  result.cancelled = result.visited < snapshot.items.size();
  // The other threads may have taken every block before this one took any: tell the final
  // count, so that a caller always hears how far the run came.
  if (progress) progress(result.visited);
  return result;
}

void MergeApplyResult(Catalogue& catalogue, const ApplySnapshot& snapshot,
                      const ApplyResult& result, std::vector<FailedNode>* failed) {
  UpdateBracket bracket(catalogue);
  const std::size_t count = std::min(snapshot.items.size(), result.items.size());
  // The snapshot items are in ascending walk order, so a single forward index follows the walk.
  std::size_t next = 0;  // the next snapshot item to find
  std::size_t index = 0;
  bool changed = false;
  catalogue.Walk([&](CatalogueNode& node) {
    const std::size_t walkIndex = index++;
    while (next < count && snapshot.items[next].walkIndex < walkIndex) ++next;
    if (next == count || snapshot.items[next].walkIndex != walkIndex) return;
    const ApplyItem& item = snapshot.items[next];
    const ApplyItemResult& r = result.items[next];
    ++next;
    // A node whose path changed since the snapshot is left alone, even though its index matches.
    if (node.entry.FullPath() != item.path) return;
    switch (r.status) {
      case ApplyStatus::NotVisited:
        return;
      case ApplyStatus::Written:
        for (TimeKind t : kTimeKinds) {
          const auto i = static_cast<std::size_t>(t);
          // A written kind takes its preview as both the current time and the preview. Any time
          // the file system rounded then replaces it with what was actually kept.
          if (item.Writes(i)) node.entry.SetTimeAndPreview(t, item.previews[i], item.instants[i]);
        }
        for (const RoundedTime& kept : r.rounded)
          node.entry.SetTimeAndPreview(kept.kind, kept.text, kept.instant);
        node.entry.PendingWrite = false;
        break;
      case ApplyStatus::Failed:
        // A failed item is marked as still pending, and it is named to the caller when a list is
        // given.
        node.entry.PendingWrite = true;
        if (failed != nullptr) failed->push_back({&node, r.reason});
        break;
    }
    changed = true;
  });
  // The catalogue hears of a change only when some node was touched.
  if (changed) catalogue.MarkDataChanged();
}

std::string SuccessRateText(std::size_t changed, std::size_t total,
                            const RegionalSettings& settings) {
  // With nothing visited, the rate is shown as full rather than divided by zero.
  if (total == 0) return "100%";
  // Hundredths of a percent, rounded half away from zero, in exact integers.
  const auto c = static_cast<unsigned long long>(changed);
  const auto t = static_cast<unsigned long long>(total);
  // Doubling both sides rounds to the nearest hundredth. For 1 of 3, (20000 + 3) / 6 = 3333, shown
  // as "33" + separator + "33%". For 2 of 3, 40003 / 6 = 6667, shown as 66.67%.
  const unsigned long long hundredths = (c * 20000ULL + t) / (2ULL * t);
  std::string text = std::to_string(hundredths / 100);
  text += settings.decimalSeparator;
  const unsigned long long fraction = hundredths % 100;
  // The fraction always has two digits, so 5 hundredths shows as "05".
  text.push_back(static_cast<char>('0' + fraction / 10));
  text.push_back(static_cast<char>('0' + fraction % 10));
  text.push_back('%');
  return text;
}

std::string ApplyReport(const ApplySnapshot& snapshot, const ApplyResult& result,
                        const RegionalSettings& settings) {
  ApplyTally tally;
  tally.visited = result.visited;
  tally.written = result.written;
  for (std::size_t i = 0; i < result.items.size() && i < snapshot.items.size(); ++i) {
    // AddRounded ignores anything not written, so only failures and rounded writes produce lines.
    if (result.items[i].status == ApplyStatus::Failed)
      tally.AddFailure(snapshot.items[i].path, result.items[i].reason);
    else
      tally.AddRounded(snapshot.items[i].path, result.items[i]);
  }
  tally.cancelled = result.cancelled;
  // Only a cancelled run names the items left unvisited.
  if (result.cancelled) tally.notVisited = snapshot.items.size() - result.visited;
  return tally.Report(settings);
}

void ApplyTally::Add(std::string_view path, const ApplyItemResult& result) {
  // Unvisited items are left out of every count.
  if (result.status == ApplyStatus::NotVisited) return;
  ++visited;
  if (result.status == ApplyStatus::Written) {
    ++written;
    AddRounded(path, result);
  } else {
    AddFailure(path, result.reason);
  }
}

void ApplyTally::AddFailure(std::string_view path, std::string_view reason) {
  // Every failure is counted, but only the first kFailuresNamed get a line; Report adds "and N
  // more" for the rest.
  if (++failed_ > kFailuresNamed) return;
  failureLines_ += '\n';
  failureLines_ += path;
  failureLines_ += ": ";
  failureLines_ += reason;
}

void ApplyTally::AddRounded(std::string_view path, const ApplyItemResult& result) {
  if (result.status != ApplyStatus::Written || result.rounded.empty()) return;
  if (++rounded_ > kFailuresNamed) return;
  roundedLines_ += '\n';
  roundedLines_ += path;
  roundedLines_ += ": kept";
  for (std::size_t k = 0; k < result.rounded.size(); ++k) {
    roundedLines_ += k == 0 ? " " : ", ";
    roundedLines_ += KindName(result.rounded[k].kind);
    roundedLines_ += ' ';
    roundedLines_ += result.rounded[k].text;
  }
  // The item's reason, taken from the write outcome, closes the line.
  roundedLines_ += " (" + result.reason + ")";
}

std::string ApplyTally::Report(const RegionalSettings& settings) const {
  // The summary line comes first, then the failure lines, the rounded lines and any note about a
  // cancel.
  std::string text = "total file: " + std::to_string(visited) +
                     "; success changed file: " + std::to_string(written) +
                     ";success rate: " + SuccessRateText(written, visited, settings);
  text += failureLines_;
  if (failed_ > kFailuresNamed)
    text += "\nand " + std::to_string(failed_ - kFailuresNamed) + " more";
  text += roundedLines_;
  if (rounded_ > kFailuresNamed)
    text += "\nand " + std::to_string(rounded_ - kFailuresNamed) + " more kept rounded";
  if (cancelled) {
    text += "\nCancelled: " + std::to_string(notVisited) +
            (notVisited == 1 ? " checked entry was" : " checked entries were") + " not visited.";
  }
  return text;
}

bool HasTimesToWrite(const ApplyItem& item) { return ChangesSomething(item); }

ApplyOutcome CountApplyOutcome(const ApplySnapshot& snapshot, const ApplyResult& result) {
  ApplyOutcome outcome;
  for (std::size_t i = 0; i < result.items.size() && i < snapshot.items.size(); ++i) {
    if (result.items[i].status != ApplyStatus::Written) continue;
    // A written item with no kind to write already had the times wanted, so it counts apart from
    // the items that were changed.
    if (HasTimesToWrite(snapshot.items[i]))
      ++outcome.timesWritten;
    else
      ++outcome.alreadyAsWanted;
  }
  return outcome;
}

std::string ApplyOutcomeLine(const ApplyOutcome& outcome) {
  const auto entries = [](std::size_t n) {
    return std::to_string(n) + (n == 1 ? " entry" : " entries");
  };
  return "times written to " + entries(outcome.timesWritten) + "; " +
         entries(outcome.alreadyAsWanted) + " already had those times";
}

std::string ApplyReportWithOutcome(const ApplySnapshot& snapshot, const ApplyResult& result,
                                   const RegionalSettings& settings) {
  std::string text = ApplyReport(snapshot, result, settings);
  const std::string second = ApplyOutcomeLine(CountApplyOutcome(snapshot, result));
  const std::size_t end = text.find('\n');
  if (end == std::string::npos) return text + "\n" + second;
  // The outcome line goes right after the summary line, ahead of any detail lines.
  return text.insert(end, "\n" + second);
}

std::vector<std::string> ApplyFailureLines(const ApplySnapshot& snapshot,
                                           const ApplyResult& result) {
  std::vector<std::string> lines;
  // Unlike the report, this names every failure without a cap.
  for (std::size_t i = 0; i < result.items.size() && i < snapshot.items.size(); ++i) {
    if (result.items[i].status == ApplyStatus::Failed)
      lines.push_back(snapshot.items[i].path + ": " + result.items[i].reason);
  }
  return lines;
}

}  // namespace stampwright
