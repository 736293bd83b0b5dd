#include "core/catalogue/batch_journal.h"

#include <exception>
#include <string_view>

#include "core/platform/synced_file.h"

namespace stampwright {

BatchJournal::BatchJournal(std::string file) : file_(std::move(file)) {}

BatchJournal::~BatchJournal() = default;

void BatchJournal::Add(const JournalText& batch) { Add(std::vector<const JournalText*>{&batch}); }

void BatchJournal::Add(const std::vector<const JournalText*>& batches) {
  std::size_t from = 0;
  if (!begun_ && !batches.empty()) {
    SaveJournal(file_, *batches.front(), /*roomForCount=*/true);
    countOffset_ = batches.front()->CountOffset();
    begun_ = true;
    lines_ += batches.front()->Count();
    firstLines_ = lines_;
    from = 1;
    try {
      appender_ = std::make_unique<platform::SyncedAppender>(file_);
    } catch (const std::exception& e) {
      throw JournalError("cannot write the undo journal " + file_ + ": " + e.what());
    }
  }
  // Later batches hold entry lines alone, written as they are.
  std::vector<std::string_view> pieces;
  std::size_t lines = 0;
  for (std::size_t i = from; i < batches.size(); ++i) {
    if (!batches[i]->Lines().empty()) pieces.push_back(batches[i]->Lines());
    lines += batches[i]->Count();
  }
  if (pieces.empty()) return;
  try {
    appender_->Append(pieces);
  } catch (const std::exception& e) {
    throw JournalError("cannot write the undo journal " + file_ + ": " + e.what());
  }
  lines_ += lines;
}

bool BatchJournal::KeepOnly(const std::vector<bool>& kept) noexcept {
  if (!begun_) return false;
  try {
    platform::AtomicFileWriter out(file_);
    std::string line;   // a line that goes on in the next piece
    std::string ready;  // lines kept, written out in large pieces
    std::size_t entry = 0;
    // The remark that tells how many entries the journal holds counts those kept.
    std::size_t keptCount = 0;
    for (const bool k : kept) keptCount += k ? 1 : 0;
    const std::string heading(kJournalHeading);
    const auto endLine = [&] {
      if (entry == 0 && line.starts_with("# ")) {
        if (auto about = ReadJournalAbout(heading + '\n' + line)) {
          about->entries = keptCount;
          line = JournalAboutLine(*about);
        }
      }
      // Remarks and the heading stay; entry lines as kept says.
      const bool isEntry = !line.empty() && line[0] != '#';
      if (!isEntry || (entry < kept.size() && kept[entry])) {
        ready += line;
        ready += '\n';
      }
      if (isEntry) ++entry;
      line.clear();
      if (ready.size() >= (1u << 16)) {
        out.Write(ready);
        ready.clear();
      }
    };
    platform::ReadFileInPieces(file_, [&](std::string_view piece) {
      for (std::size_t from = 0; from < piece.size();) {
        const std::size_t end = piece.find('\n', from);
        if (end == std::string_view::npos) {
          line.append(piece.substr(from));
          break;
        }
        line.append(piece.substr(from, end - from));
        endLine();
        from = end + 1;
      }
    });
    // A last line without its line end was cut short: it names nothing written.
    out.Write(ready);
    out.Commit();
    appender_.reset();  // the file it appended to is replaced
    lines_ = keptCount;
    firstLines_ = keptCount;
    return true;
  } catch (...) {
    return false;
  }
}

bool BatchJournal::CountAll() noexcept {
  if (!begun_) return false;
  if (!CountStale()) return true;
  try {
    if (appender_) {
      appender_->Overwrite(countOffset_, JournalCountField(lines_, true));
      firstLines_ = lines_;
      return true;
    }
  } catch (...) {
    // Written again whole below.
  }
  return KeepOnly(std::vector<bool>(lines_, true));
}

}  // namespace stampwright
