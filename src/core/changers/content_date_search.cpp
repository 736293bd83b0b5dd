#include "core/changers/content_date_search.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace stampwright {
namespace {

constexpr DateSource kAllSources[] = {DateSource::Photo, DateSource::Video, DateSource::Name};

std::string_view NameOfPath(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Looks at the items block after block on the threads that call Work: each takes the next block
// nobody has taken yet, and every finding goes to its item's own place.
class SharedSearch {
 public:
  SharedSearch(const std::vector<ContentDateItem>& items, const ContentDateOptions& options,
               const ContentDateReaders& readers, std::vector<ContentDateFinding>& findings)
      : items_(items), options_(options), readers_(readers), findings_(findings) {}

  // Looks at blocks until none is left or Stop is called; afterItem runs after each item.
  template <typename AfterItem>
  void Work(AfterItem afterItem) {
    platform::LocalTimeZone local;
    while (!stop_.load(std::memory_order_relaxed)) {
      const std::size_t first = nextBlock_.fetch_add(kBlock, std::memory_order_relaxed);
      if (first >= items_.size()) return;
      const std::size_t end = std::min(items_.size(), first + kBlock);
      for (std::size_t i = first; i < end; ++i) {
        if (stop_.load(std::memory_order_relaxed)) return;
        findings_[i] = FindContentDate(items_[i], options_, readers_, local);
        visited_.fetch_add(1, std::memory_order_relaxed);
        afterItem();
      }
    }
  }

  void Stop() { stop_.store(true, std::memory_order_relaxed); }
  std::size_t Visited() const { return visited_.load(std::memory_order_relaxed); }

 private:
  // Small blocks: reading one file takes far longer than taking a block, and a short list is
  // still shared among the threads.
  static constexpr std::size_t kBlock = 4;
  const std::vector<ContentDateItem>& items_;
  const ContentDateOptions& options_;
  const ContentDateReaders& readers_;
  std::vector<ContentDateFinding>& findings_;
  std::atomic<std::size_t> nextBlock_{0};
  std::atomic<std::size_t> visited_{0};
  std::atomic<bool> stop_{false};
};

}  // namespace

std::string_view DateSourceName(DateSource source) {
  switch (source) {
    case DateSource::Photo:
      return "exif";
    case DateSource::Video:
      return "video";
    case DateSource::Name:
      return "name";
  }
  return "exif";
}

std::optional<DateSource> DateSourceNamed(std::string_view name) {
  for (const DateSource source : kAllSources)
    if (DateSourceName(source) == name) return source;
  return std::nullopt;
}

std::vector<DateSource> ParseDateSourceOrder(std::string_view text) {
  std::vector<DateSource> order;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view name = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    const std::optional<DateSource> source = DateSourceNamed(name);
    if (!source)
      throw std::invalid_argument("\"" + std::string(name) +
                                  "\" is not a date source; the sources are exif, video and name");
    if (std::find(order.begin(), order.end(), *source) != order.end())
      throw std::invalid_argument("the date source \"" + std::string(name) + "\" is named twice");
    order.push_back(*source);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return order;
}

ContentDateFinding FindContentDate(const ContentDateItem& item, const ContentDateOptions& options,
                                   const ContentDateReaders& readers,
                                   platform::LocalTimeZone& local) {
  ContentDateFinding finding;
  auto note = [&finding](DateSource source, std::string_view why) {
    if (!finding.reason.empty()) finding.reason += "; ";
    finding.reason += DateSourceName(source);
    finding.reason += ": ";
    finding.reason += why;
  };
  for (const DateSource source : options.order) {
    std::optional<platform::StatedTime> time;
    std::string why;
    if (source == DateSource::Name) {
      const FileNameDatePattern* pattern = options.namePattern ? &*options.namePattern : nullptr;
      time = FindDateInFileName(NameOfPath(item.path), pattern);
      if (!time) why = "no date in the name";
    } else if (!item.readContent) {
      why = "not a file";
    } else {
      platform::DateReading reading =
          source == DateSource::Photo ? readers.photo(item.path) : readers.video(item.path);
      time = reading.time;
      why = std::move(reading.reason);
    }
    if (time) {
      if (const std::optional<FileInstant> instant = InstantOf(*time, options.zone, local)) {
        finding.source = source;
        finding.instant = *instant;
        finding.reason.clear();
        return finding;
      }
      why = "a date outside the years 1 to 9999";
    }
    note(source, why);
  }
  return finding;
}

ContentDateSearch FindContentDates(const std::vector<ContentDateItem>& items,
                                   const ContentDateOptions& options, unsigned threads,
                                   const ProgressCallback& progress,
                                   const ContentDateReaders& readers) {
  ContentDateSearch search;
  search.findings.resize(items.size());
  SharedSearch shared(items, options, readers, search.findings);

  std::vector<std::thread> helpers;
  std::vector<std::exception_ptr> failures(threads > 1 ? threads - 1 : 0);
  for (unsigned t = 0; t + 1 < threads && t + 1 < items.size(); ++t) {
    try {
      helpers.emplace_back([&shared, &failures, t] {
        try {
          shared.Work([] {});
        } catch (...) {
          failures[t] = std::current_exception();
          shared.Stop();
        }
      });
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the ones running, this one among them, do the rest
    }
  }
  // Only this thread tells progress, so the callback is never called from two threads.
  try {
    shared.Work([&] {
      if (progress && !progress(shared.Visited())) shared.Stop();
    });
  } catch (...) {
    shared.Stop();
    for (std::thread& helper : helpers) helper.join();
    throw;
  }
  for (std::thread& helper : helpers) helper.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);

  search.visited = shared.Visited();
  search.cancelled = search.visited < items.size();
  // The other threads may have taken every block before this one took any: tell the final
  // count, so that a caller always hears how far the search came, and may still cancel.
  if (progress && !progress(search.visited)) search.cancelled = true;
  return search;
}

}  // namespace stampwright
