#include "core/catalogue/batch_journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/platform/synced_file.h"
#include "core/platform/whole_file.h"
#include "support/journal_text.h"
#include "support/temp_tree.h"

namespace stampwright {
namespace {

using testing::TempTree;

JournalEntry Entry(int i) {
  return {"/data/file " + std::to_string(i) + (i % 3 == 0 ? "\tt\xff" : ""),
          i % 2 == 0 ? std::optional<FileInstant>{{1'700'000'000 + i, 5}} : std::nullopt,
          {1'600'000'000 + i, static_cast<std::uint32_t>(i)},
          {-62'000'000'000 - i, 999'999'999}};
}

// Three batches of entries 0..2, 3..4 and 5..8, the first with the heading.
std::vector<JournalText> Batches() {
  std::vector<JournalText> batches;
  batches.emplace_back();
  for (int i = 0; i < 3; ++i) batches.back().Add(Entry(i));
  batches.emplace_back(JournalText::LinesOnly{});
  for (int i = 3; i < 5; ++i) batches.back().Add(Entry(i));
  batches.emplace_back(JournalText::LinesOnly{});
  for (int i = 5; i < 9; ++i) batches.back().Add(Entry(i));
  return batches;
}

std::vector<JournalEntry> Entries(int from, int to) {
  std::vector<JournalEntry> entries;
  for (int i = from; i < to; ++i) entries.push_back(Entry(i));
  return entries;
}

TEST(BatchJournal, BatchesReadBackAsOneJournalAndATrimmedOneKeepsTheFlaggedLines) {
  TempTree t;
  const std::string file = t.Path("state/undo.journal");
  BatchJournal journal(file);
  EXPECT_FALSE(journal.Begun());
  const std::vector<JournalText> batches = Batches();
  journal.Add(batches[0]);
  journal.Add({&batches[1], &batches[2]});  // together, one sync
  EXPECT_TRUE(journal.Begun());
  EXPECT_EQ(journal.Lines(), 9u);
  EXPECT_EQ(LoadJournal(file), Entries(0, 9));
  // The same bytes as a journal written whole, but for the remark below the heading, which
  // counts the first batch's entries and leaves room for a larger count...
  JournalText whole;
  for (const JournalEntry& e : Entries(0, 9)) whole.Add(e);
  const std::string room(JournalCountField(9, true).size() - JournalCountField(9, false).size(),
                         ' ');
  std::string expected = whole.Text();
  expected.replace(expected.find(", 9 entries"), 11, ", 3 entries" + room);
  // (From the count on: the moment of the apply is the one thing that differs.)
  const auto sameButTheMoment = [&](const std::string& text) {
    return text.substr(text.find(", ")) == expected.substr(expected.find(", "));
  };
  EXPECT_TRUE(sameButTheMoment(platform::ReadWholeFile(file)));
  EXPECT_EQ(ReadJournalAbout(platform::ReadWholeFile(file))->entries, 3u);
  // ...until the count of all of them is written in place.
  EXPECT_TRUE(journal.CountStale());
  ASSERT_TRUE(journal.CountAll());
  EXPECT_FALSE(journal.CountStale());
  expected.replace(expected.find(", 3 entries"), 11, ", 9 entries");
  EXPECT_TRUE(sameButTheMoment(platform::ReadWholeFile(file)));
  EXPECT_EQ(ReadJournalAbout(platform::ReadWholeFile(file))->entries, 9u);
  EXPECT_EQ(LoadJournal(file), Entries(0, 9));

  chmod(file.c_str(), 0640);
  const std::vector<bool> kept = {true, false, true, false, false, true, true, false, true};
  ASSERT_TRUE(journal.KeepOnly(kept));
  std::vector<JournalEntry> keptEntries;
  for (std::size_t i = 0; i < kept.size(); ++i)
    if (kept[i]) keptEntries.push_back(Entry(static_cast<int>(i)));
  EXPECT_EQ(LoadJournal(file), keptEntries);
  const std::optional<JournalAbout> about = ReadJournalAbout(platform::ReadWholeFile(file));
  ASSERT_TRUE(about.has_value());
  EXPECT_EQ(about->entries, keptEntries.size());
  EXPECT_EQ(about->appliedAt, batches[0].AppliedAt()) << "the moment of the first batch stays";
  EXPECT_EQ(testing::LStat(file).st_mode & 07777, 0640u);
  EXPECT_TRUE(platform::ReadWholeFile(file).starts_with(kJournalHeading));
}

TEST(BatchJournal, ABatchCutShortAnywhereLeavesTheLinesBeforeItReadable) {
  const std::vector<JournalText> batches = Batches();
  const std::string complete = batches[0].Text() + batches[1].Text();
  const std::string last = batches[2].Text();
  // A crash while the last batch is added leaves any part of it: its complete lines are read,
  // and the one cut short is left out, wherever the cut falls.
  std::size_t lineStart = 0;
  int linesDone = 0;
  for (std::size_t cut = 0; cut <= last.size(); ++cut) {
    if (cut > 0 && last[cut - 1] == '\n') {
      ++linesDone;
      lineStart = cut;
    }
    const std::string text = complete + last.substr(0, cut);
    // Only its line end lost: the line is whole and read.
    const bool wholeLine = cut < last.size() && last[cut] == '\n';
    std::vector<JournalEntry> read;
    ASSERT_NO_THROW(read = ParseJournal(text)) << "cut at " << cut;
    EXPECT_EQ(read, Entries(0, 5 + linesDone + (wholeLine ? 1 : 0)))
        << "cut at " << cut << ", " << cut - lineStart << " bytes into its line";
  }
  // A malformed line that does end is still an error.
  EXPECT_THROW(ParseJournal(complete + "/x\tbroken\n"), JournalError);

  // Trimming a journal whose last batch was cut short drops the cut line.
  TempTree t;
  const std::string file = t.Path("undo.journal");
  BatchJournal journal(file);
  journal.Add(batches[0]);
  journal.Add(batches[1]);
  {
    platform::SyncedAppender cut(file);
    cut.Append(last.substr(0, last.find('\n') + 10));
  }
  ASSERT_TRUE(journal.KeepOnly({true, true, true, true, true, true}));
  EXPECT_EQ(LoadJournal(file), Entries(0, 6));
  EXPECT_EQ(platform::ReadWholeFile(file).back(), '\n');
}

TEST(BatchJournal, AJournalThatCannotBeWrittenSaysWhichAndWhy) {
  TempTree t;
  const std::string blocked = t.File("plain") + "/undo.journal";
  BatchJournal journal(blocked);
  const std::vector<JournalText> batches = Batches();
  try {
    journal.Add(batches[0]);
    FAIL() << "written below a file";
  } catch (const JournalError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot write the undo journal " + blocked),
              std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(journal.Begun());
  EXPECT_FALSE(journal.KeepOnly({true}));
}

}  // namespace
}  // namespace stampwright
