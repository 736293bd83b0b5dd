#include "core/catalogue/streamed_apply.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/catalogue/apply_journal.h"
#include "core/catalogue/batch_journal.h"
#include "core/catalogue/undo_apply.h"
#include "core/platform/synced_file.h"

namespace stampwright {
namespace {

// Items a writing thread takes at a time. A cancel lets the blocks taken finish, so the entries
// visited stay the first ones in walk order.
constexpr std::size_t kBlock = 256;

// One batch on its way through the stages: changed (prepared), journalled, written.
struct Job {
  Job(EntryBatch read, bool first) : entries(std::move(read)), first(first) {}

  EntryBatch entries;  // as read; its nodes go into the change
  const bool first;    // the first job: its journal lines come with the heading
  // Prepared: what to write, its journal lines, room for the results.
  ApplySnapshot snapshot;
  std::optional<JournalText> journal;     // its lines; none without a journal
  std::vector<std::size_t> journalItems;  // the snapshot item of each journal line
  std::vector<ApplyItemResult> results;   // one per item; each written by one thread
  std::size_t blocks = 0;
  std::exception_ptr changeFailure;  // the change threw: nothing of it or later is written
  // Under the pipeline's mutex:
  bool preparing = false;
  bool prepared = false;
  bool journaled = false;
  std::size_t nextBlock = 0;
  std::size_t blocksDone = 0;
};

// The stages behind the calling thread, each on threads of its own: jobs are prepared on
// `prepareThreads` threads in any order, then released one after another in walk order by one
// thread that makes each job's journal lines durable (or stops at the first job whose change
// failed), then written block by block on `writeThreads` threads, jobs in walk order.
class Pipeline {
 public:
  using PrepareJob = std::function<void(Job&)>;

  Pipeline(const RegionalSettings& settings, platform::FileSystem& fs, BatchJournal* journal,
           PrepareJob prepare, unsigned prepareThreads, unsigned writeThreads, bool holdAll)
      : settings_(settings),
        fs_(fs),
        journal_(journal),
        prepare_(std::move(prepare)),
        holdAll_(holdAll) {
    // Without a thread that releases and one that writes nothing could be written: that fails
    // the run before it starts. Preparing threads are a help only.
    try {
      threads_.emplace_back([this] { ReleaseWork(); });
      for (unsigned t = 0; t < prepareThreads; ++t)
        if (Start([this] { PrepareWork(); })) ++preparers_;
      for (unsigned t = 0; t < std::max(1u, writeThreads); ++t)
        if (Start([this] { WriteWork(); })) ++writers_;
      if (writers_ == 0)
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                "no thread to write on");
    } catch (...) {
      Shutdown();
      throw;
    }
  }

  ~Pipeline() { Shutdown(); }

  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;

  // Whether jobs are prepared on the pipeline's threads (else the caller prepares them).
  bool Prepares() const { return preparers_ > 0; }

  // A job, in walk order after the ones given before; prepared already unless Prepares().
  void Submit(Job* job) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (preparers_ > 0) {
        toPrepare_.push_back(job);
      } else {
        job->prepared = true;
        ++prepared_;
      }
      toRelease_.push_back(job);
      ++submitted_;
    }
    workCv_.notify_all();
  }

  // No more jobs come.
  void AllSubmitted() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      allSubmitted_ = true;
    }
    workCv_.notify_all();
  }

  // Nothing more is journalled, no more blocks are taken; work under way finishes.
  void Stop() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      StopLocked();
    }
    workCv_.notify_all();
  }

  bool Stopped() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return stopped_;
  }

  // Waits until the job is final: written, or no more of it to come because the run stopped.
  // Meanwhile progress is told the items written; false from it stops the run.
  void WaitFinal(Job& job, const ProgressCallback& progress, bool& cancelled) {
    std::unique_lock<std::mutex> lock(mutex_);
    std::size_t told = itemsDone_;
    for (;;) {
      if (IsFinalLocked(job)) return;
      doneCv_.wait(lock, [&] { return IsFinalLocked(job) || itemsDone_ != told; });
      if (progress && itemsDone_ != told) {
        told = itemsDone_;
        lock.unlock();
        const bool goOn = progress(told);
        lock.lock();
        if (!goOn) {
          cancelled = true;
          StopLocked();
          workCv_.notify_all();
        }
      }
    }
  }

  std::exception_ptr JournalFailure() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return journalFailure_;
  }
  std::exception_ptr WriteFailure() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return writeFailure_;
  }

 private:
  void Shutdown() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      StopLocked();
      shutdown_ = true;
    }
    workCv_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
  }

  template <typename Work>
  bool Start(Work work) {
    try {
      threads_.emplace_back(std::move(work));
      return true;
    } catch (const std::system_error&) {
      return false;  // the threads running do the work (the caller prepares when none does)
    }
  }

  bool IsFinalLocked(const Job& job) const {
    if (job.journaled && job.blocksDone == job.blocks) return true;
    // Stopped: final once nothing of it is under way any more.
    return stopped_ && !job.preparing && blocksRunning_ == 0 && !releasing_;
  }

  void StopLocked() {
    stopped_ = true;
    toPrepare_.clear();
    toRelease_.clear();
    toWrite_.clear();
  }

  void PrepareWork() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      workCv_.wait(lock, [&] { return shutdown_ || !toPrepare_.empty(); });
      if (shutdown_) return;
      Job* job = toPrepare_.front();
      toPrepare_.pop_front();
      job->preparing = true;
      lock.unlock();
      prepare_(*job);  // catches the change's failure into the job
      lock.lock();
      job->preparing = false;
      job->prepared = true;
      ++prepared_;
      workCv_.notify_all();
      doneCv_.notify_all();
    }
  }

  // The next job in walk order may be released once it is prepared (with holdAll: once every job
  // is).
  bool CanReleaseLocked() const {
    if (toRelease_.empty() || !toRelease_.front()->prepared) return false;
    return !holdAll_ || (allSubmitted_ && prepared_ == submitted_);
  }

  // Releases the prepared jobs at the front, in walk order: their journal lines go to the disk
  // together (one sync however many wait), then their items may be written. A job whose change
  // failed stops the run there.
  void ReleaseWork() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      workCv_.wait(lock, [&] { return shutdown_ || (!stopped_ && CanReleaseLocked()); });
      if (shutdown_) return;
      if (holdAll_) {
        // Nothing is written when any change failed, as when the change comes before the apply.
        for (const Job* job : toRelease_)
          if (job->changeFailure) StopLocked();
      }
      std::vector<Job*> group;
      while (!stopped_ && !toRelease_.empty() && toRelease_.front()->prepared) {
        Job* job = toRelease_.front();
        if (job->changeFailure) {
          StopLocked();
          break;
        }
        toRelease_.pop_front();
        group.push_back(job);
      }
      if (group.empty()) {
        doneCv_.notify_all();
        continue;
      }
      releasing_ = true;
      lock.unlock();
      std::exception_ptr failure;
      if (journal_ != nullptr) {
        std::vector<const JournalText*> lines;
        for (const Job* job : group) lines.push_back(&*job->journal);
        try {
          journal_->Add(lines);
        } catch (...) {
          failure = std::current_exception();
        }
      }
      lock.lock();
      releasing_ = false;
      if (failure) {
        journalFailure_ = failure;
        StopLocked();
      } else {
        for (Job* job : group) {
          job->journaled = true;
          if (job->blocks > 0 && !stopped_) toWrite_.push_back(job);
        }
      }
      workCv_.notify_all();
      doneCv_.notify_all();
    }
  }

  void WriteWork() {
    // Items of one folder follow one another: a file system of this thread's own reaches them
    // faster where there is one.
    const std::unique_ptr<platform::FileSystem> own = fs_.ForOneThread();
    platform::FileSystem& fs = own ? *own : fs_;
    platform::ItemKindFinder kinds(fs);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      workCv_.wait(lock, [&] { return shutdown_ || (!stopped_ && !toWrite_.empty()); });
      if (shutdown_) return;
      Job* job = toWrite_.front();
      const std::size_t block = job->nextBlock++;
      if (job->nextBlock == job->blocks) toWrite_.pop_front();
      ++blocksRunning_;
      lock.unlock();

      const std::size_t first = block * kBlock;
      const std::size_t end = std::min(job->snapshot.items.size(), first + kBlock);
      std::exception_ptr failure;
      try {
        // One per block: it keeps views of the texts of the items it wrote.
        ApplyItemWriter writer(settings_, &kinds);
        for (std::size_t i = first; i < end; ++i)
          job->results[i] = writer.Write(job->snapshot.items[i], fs);
      } catch (...) {
        failure = std::current_exception();
      }

      lock.lock();
      --blocksRunning_;
      ++job->blocksDone;
      itemsDone_ += end - first;
      if (failure) {
        if (!writeFailure_) writeFailure_ = failure;
        StopLocked();
      }
      doneCv_.notify_all();
    }
  }

  const RegionalSettings& settings_;
  platform::FileSystem& fs_;
  BatchJournal* journal_;
  const PrepareJob prepare_;
  const bool holdAll_;

  std::mutex mutex_;
  std::condition_variable workCv_;  // work for some stage, or stop
  std::condition_variable doneCv_;  // some stage finished something
  std::deque<Job*> toPrepare_;
  std::deque<Job*> toRelease_;  // walk order
  std::deque<Job*> toWrite_;    // released, with blocks not yet taken; walk order
  std::size_t submitted_ = 0;
  std::size_t prepared_ = 0;
  bool allSubmitted_ = false;
  std::size_t blocksRunning_ = 0;
  std::size_t itemsDone_ = 0;
  bool releasing_ = false;
  bool stopped_ = false;
  bool shutdown_ = false;
  std::exception_ptr journalFailure_;
  std::exception_ptr writeFailure_;

  unsigned preparers_ = 0;
  unsigned writers_ = 0;
  std::vector<std::thread> threads_;  // last: started once everything above is set up
};

// One apply over a stream: the calling thread's part.
class StreamedRun {
 public:
  StreamedRun(TreeStream& stream, const BatchChange& change, const RegionalSettings& settings,
              platform::FileSystem& fs, const StreamedApplyOptions& options,
              const ProgressCallback& progress)
      : stream_(stream),
        change_(change),
        settings_(settings),
        fs_(fs),
        options_(options),
        progress_(progress) {
    if (!options_.journalFile.empty())
      journal_ = std::make_unique<BatchJournal>(options_.journalFile);
  }

  ApplyTally Go() {
    std::exception_ptr changeFailure;
    std::exception_ptr readFailure;
    std::exception_ptr journalFailure;
    std::exception_ptr writeFailure;
    {
      Pipeline pipeline(
          settings_, fs_, journal_.get(), [this](Job& job) { Prepare(job); },
          options_.changeThreads, options_.writeThreads, options_.readAllFirst);
      std::deque<std::unique_ptr<Job>> underWay;
      const std::size_t mostUnderWay = std::max<std::size_t>(1, options_.batchesUnderWay);
      const auto takeOldest = [&] {
        Job& oldest = *underWay.front();
        pipeline.WaitFinal(oldest, progress_, cancelled_);
        // A job the run stopped before it was prepared still counts for the change's failures.
        if (!oldest.changeFailure && !oldest.entries.nodes.empty()) ChangeOnly(oldest);
        // The first failed change in walk order is the one that counts.
        if (oldest.changeFailure && !changeFailure) changeFailure = oldest.changeFailure;
        Tally(oldest);
        underWay.pop_front();
      };
      const auto send = [&](std::unique_ptr<Job> job) {
        if (!pipeline.Prepares()) Prepare(*job);
        pipeline.Submit(job.get());
        underWay.push_back(std::move(job));
      };

      try {
        std::size_t size = std::max<std::size_t>(1, options_.firstBatch);
        std::size_t sequence = 0;
        const auto next = [&]() -> std::unique_ptr<Job> {
          EntryBatch entries;
          if (!stream_.Next(entries, size)) return nullptr;
          size = std::min(size * 2, std::max(size, options_.maxBatch));
          return std::make_unique<Job>(std::move(entries), sequence++ == 0);
        };
        if (options_.readAllFirst) {
          // Everything is read before the first entry is changed.
          std::vector<std::unique_ptr<Job>> read;
          while (auto job = next()) read.push_back(std::move(job));
          for (std::unique_ptr<Job>& job : read) send(std::move(job));
        } else {
          while (auto job = next()) {
            while (underWay.size() >= mostUnderWay) takeOldest();
            if (pipeline.Stopped()) {
              // A cancel or a failure: the rest is not written (but still changed, in turn).
              underWay.push_back(std::move(job));
              break;
            }
            send(std::move(job));
          }
        }
      } catch (...) {
        readFailure = std::current_exception();
        pipeline.Stop();
      }
      pipeline.AllSubmitted();
      while (!underWay.empty()) takeOldest();
      journalFailure = pipeline.JournalFailure();
      writeFailure = pipeline.WriteFailure();
    }
    if (progress_) progress_(tally_.visited);  // the final count, however the run ended

    if (readFailure) {
      // Reading failed (no memory, say): what was written stays, named by the journal.
      KeepWrittenLines();
      std::rethrow_exception(readFailure);
    }
    // A change fails before anything is written when the list is read whole first: so a failure
    // anywhere in the stream counts before a cancel or a journal that cannot be written. The rest
    // is read in any case, so that every path is told done.
    if (std::exception_ptr later = ChangeTheRest(!changeFailure); !changeFailure)
      changeFailure = later;
    if (changeFailure) {
      const std::string notSetBack = SetBackWritten();
      if (notSetBack.empty()) std::rethrow_exception(changeFailure);
      try {
        std::rethrow_exception(changeFailure);
      } catch (const std::exception& e) {
        throw std::runtime_error(e.what() + notSetBack);
      }
    }
    if (journalFailure || writeFailure) {
      KeepWrittenLines();
      if (writeFailure) std::rethrow_exception(writeFailure);
      try {
        std::rethrow_exception(journalFailure);
      } catch (const JournalError& e) {
        if (journalLines_ == 0)
          throw JournalError(std::string(e.what()) + ". Nothing was changed.");
        throw JournalError(std::string(e.what()) + ". " + std::to_string(tally_.visited) +
                           " entries were visited before; the journal names those written.");
      }
    }
    FinishJournal();
    const std::size_t total = stream_.HandedOver();
    if (total > tally_.visited) {
      tally_.cancelled = true;
      tally_.notVisited = total - tally_.visited;
    }
    return std::move(tally_);
  }

 private:
  // Changes one job's entries and makes what its apply needs: the snapshot and the journal
  // lines. A change that throws leaves the job failed.
  void Prepare(Job& job) {
    Catalogue catalogue;
    if (!Change(job, catalogue)) return;
    job.snapshot = TakeApplySnapshot(catalogue);
    catalogue.Clear();
    const std::size_t count = job.snapshot.items.size();
    job.results.resize(count);
    job.blocks = (count + kBlock - 1) / kBlock;
    if (!journal_) return;

    // As RecordApplyJournal: an entry read on its own is read again now; one that cannot be is
    // left out (its write fails).
    job.journal.emplace(job.first ? JournalText() : JournalText(JournalText::LinesOnly{}));
    std::string reason;
    for (std::size_t i = 0; i < count; ++i) {
      const ApplyItem& item = job.snapshot.items[i];
      if (!ChangesSomething(item)) continue;
      const std::size_t entry = item.walkIndex;
      const platform::ItemTimes* times =
          job.entries.listed[entry] ? &job.entries.times[entry] : nullptr;
      std::optional<platform::ItemInfo> info;
      if (times == nullptr) {
        info = fs_.ReadItem(item.path, reason);
        if (!info) continue;
        times = &info->times;
      }
      job.journal->Add(JournalEntry{item.path, times->birth, times->access, times->write});
      job.journalItems.push_back(i);
    }
  }

  // Runs the change on a job that will not be written, only to learn whether it fails.
  void ChangeOnly(Job& job) {
    Catalogue catalogue;
    Change(job, catalogue);
  }

  // Moves the job's entries into catalogue and changes them; false, with the job failed, when
  // the change throws.
  bool Change(Job& job, Catalogue& catalogue) {
    catalogue.AttachTopLevel(std::move(job.entries.nodes));
    job.entries.nodes.clear();
    try {
      change_(catalogue);
      return true;
    } catch (...) {
      job.changeFailure = std::current_exception();
      return false;
    }
  }

  // A final job into the report, in walk order, and its journal lines into kept_.
  void Tally(const Job& job) {
    for (std::size_t i = 0; i < job.results.size(); ++i)
      tally_.Add(job.snapshot.items[i].path, job.results[i]);
    if (!job.journaled || !job.journal) return;
    for (const std::size_t item : job.journalItems) {
      const bool written = job.results[item].status == ApplyStatus::Written;
      kept_.push_back(written);
      if (!written) someDropped_ = true;
    }
    journalLines_ += job.journalItems.size();
  }

  void KeepWrittenLines() {
    if (!journal_ || !journal_->Begun()) return;
    if (someDropped_) {
      journal_->KeepOnly(kept_);
    } else {
      journal_->CountAll();  // every line stays: the remark below the heading counts them all
    }
  }

  // The journal at the end: made now when no batch made it (a run without entries), as an apply
  // records its journal before writing; else with the written entries only.
  void FinishJournal() {
    if (!journal_) return;
    if (journal_->Begun()) {
      KeepWrittenLines();
      return;
    }
    try {
      journal_->Add(JournalText());
    } catch (const JournalError& e) {
      throw JournalError(std::string(e.what()) + ". Nothing was changed.");
    }
  }

  // After a change failed: the entries written are set back from the journal, which then goes.
  // Returns what to add to the failure's message: empty when everything was set back.
  std::string SetBackWritten() {
    if (!journal_) {
      return tally_.written == 0 ? std::string()
                                 : "; " + std::to_string(tally_.written) +
                                       " entries had been written already (no undo journal)";
    }
    if (!journal_->Begun()) return {};
    KeepWrittenLines();
    try {
      const UndoRun run = UndoJournal(LoadJournal(journal_->File()), fs_);
      if (run.result.written == run.result.visited) {
        try {
          platform::RemoveFile(journal_->File());
        } catch (const std::exception&) {
          // A journal of times the files have again: undoing it changes nothing.
        }
        return {};
      }
      std::string first;
      for (std::size_t i = 0; i < run.result.items.size(); ++i) {
        if (run.result.items[i].status != ApplyStatus::Failed) continue;
        first = run.entries[i].path + ": " + run.result.items[i].reason;
        break;
      }
      return "; " + std::to_string(run.result.visited - run.result.written) +
             " of the entries written could not be set back (" + first + "); the undo journal " +
             journal_->File() + " names them";
    } catch (const std::exception& e) {
      return std::string("; the entries written could not be set back: ") + e.what();
    }
  }

  // Reads the rest of the stream, so that every path is told done and counted, and (with change)
  // changes it without writing: returns the first failure of the change.
  std::exception_ptr ChangeTheRest(bool change) {
    std::exception_ptr failure;
    EntryBatch rest;
    while (stream_.Next(rest, std::max<std::size_t>(1, options_.maxBatch))) {
      if (change && !failure) {
        Catalogue catalogue;
        catalogue.AttachTopLevel(std::move(rest.nodes));
        try {
          change_(catalogue);
        } catch (...) {
          failure = std::current_exception();
        }
      }
      rest.Clear();
    }
    return failure;
  }

  TreeStream& stream_;
  const BatchChange& change_;
  const RegionalSettings& settings_;
  platform::FileSystem& fs_;
  const StreamedApplyOptions& options_;
  const ProgressCallback& progress_;
  std::unique_ptr<BatchJournal> journal_;

  ApplyTally tally_;
  bool cancelled_ = false;
  std::vector<bool> kept_;  // per journal line written: whether its entry was written
  bool someDropped_ = false;
  std::size_t journalLines_ = 0;
};

}  // namespace

ApplyTally StreamedApply(TreeStream& stream, const BatchChange& change,
                         const RegionalSettings& settings, platform::FileSystem& fs,
                         const StreamedApplyOptions& options, const ProgressCallback& progress) {
  StreamedRun run(stream, change, settings, fs, options, progress);
  return run.Go();
}

}  // namespace stampwright
