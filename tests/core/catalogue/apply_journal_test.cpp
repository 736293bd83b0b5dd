/*
 * Tests the undo journal, from single values up to files on disk. Paths are escaped into one line
 * of valid UTF-8 and back, and times are written to the nanosecond as ISO text, or as
 * "@seconds.nanos" outside years 1 to 9999. It then checks the text format with its heading and
 * remark line, and how load and save treat links, FIFOs, endless files and files that are not
 * journals. Every refusal is a JournalError whose message names the file and, for parsing, the
 * line number. The last test checks how the journal folder is chosen from XDG_STATE_HOME and HOME.
 */
#include "core/catalogue/apply_journal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <optional>
#include <string>

#include "core/catalogue/utf8_bytes.h"
#include "core/platform/whole_file.h"
#include "support/temp_tree.h"

namespace stampwright {
namespace {

// Sets an environment variable for the life of the object and restores it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string because setenv may overwrite the storage that getenv's
    // pointer refers to.
    if (const char* old = std::getenv(name)) previous_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // Nested objects restore in reverse order, so stacking several on one variable ends with its
  // first value back in place.
  ~ScopedEnv() {
    if (previous_)
      setenv(name_, previous_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; string literals do.
  const char* name_;
  std::optional<std::string> previous_;
};

bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    // A zero length is taken as an invalid sequence, and a valid one moves i past all its bytes;
    // an empty string counts as valid.
    const std::size_t n = Utf8SequenceAt(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

TEST(JournalPath, EveryByteStringSurvivesAsOneLineOfValidUtf8) {
  std::string allBytes;
  // Bytes 1 to 255, leaving out NUL, which a journal path is not allowed to hold.
  for (int b = 1; b < 256; ++b) allBytes += static_cast<char>(b);
  struct Case {
    std::string path;
    std::string escaped;  // empty: only the round trip is checked
  };
  // Tab, newline and backslash become \x09, \x0a and \\, and bytes that are not valid UTF-8 (\xff,
  // a lone \xc3) are written as \xNN while "(" stays. A leading "#" is escaped so the line is not
  // read as a remark, but a later "#" is not.
  const Case cases[] = {
      {"/home/ana/report.txt", "/home/ana/report.txt"},
      {"/t/caf\xc3\xa9 \xe2\x82\xac", "/t/caf\xc3\xa9 \xe2\x82\xac"},  // UTF-8 stays readable
      {"/t/a\tb\nc\\d", "/t/a\\x09b\\x0ac\\\\d"},
      {"/t/\xff\xc3(\x7f", "/t/\\xff\\xc3(\\x7f"},
      {"#not-a-remark/#x", "\\x23not-a-remark/#x"},
      {"/t/\\x41", "/t/\\\\x41"},  // a literal backslash-x stays what it was
      {allBytes, ""},
  };
  for (const Case& c : cases) {
    const std::string escaped = EscapeJournalPath(c.path);
    if (!c.escaped.empty()) {
      EXPECT_EQ(escaped, c.escaped);
    }
    EXPECT_EQ(escaped.find_first_of("\t\n\r"), std::string::npos);
    EXPECT_TRUE(IsValidUtf8(escaped));
    EXPECT_EQ(UnescapeJournalPath(escaped), c.path);
  }
  for (const char* bad : {"/t/\\", "/t/\\x4", "/t/\\xZZ", "/t/\\n"})
    EXPECT_EQ(UnescapeJournalPath(bad), std::nullopt) << bad;
}

TEST(JournalInstant, KeepsEveryNanosecondAcrossTheWholeRange) {
  struct Case {
    FileInstant instant;
    const char* text;
  };
  // Nanoseconds always count forward from the seconds: {-1, 999999999} is one nanosecond before
  // the epoch. The first second past 9999-12-31 and the last one before 0001-01-01 fall back to
  // the "@" form.
  const Case cases[] = {
      {{0, 0}, "1970-01-01T00:00:00.000000000Z"},
      {{1709211900, 123456789}, "2024-02-29T13:05:00.123456789Z"},
      {{-1, 999999999}, "1969-12-31T23:59:59.999999999Z"},
      {{-62135596800, 1}, "0001-01-01T00:00:00.000000001Z"},
      {{253402300799, 999999999}, "9999-12-31T23:59:59.999999999Z"},
      {{253402300800, 5}, "@253402300800.000000005"},
      {{-62135596801, 0}, "@-62135596801.000000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JournalInstantText(c.instant), c.text);
    EXPECT_EQ(ParseJournalInstant(c.text), c.instant) << c.text;
  }
  // Refused: a missing fraction, February 30, no Z, a space for T, ten fraction digits, and an "@"
  // form without exactly nine fraction digits or with a suffix.
  for (const char* bad :
       {"", "2024-02-29T13:05:00Z", "2024-02-30T13:05:00.000000000Z",
        "2024-02-29T13:05:00.000000000", "2024-02-29 13:05:00.000000000Z",
        "2024-02-29T13:05:00.0000000001Z", "@12", "@x.000000000", "@1.00000000", "@1.000000000Z"})
    EXPECT_EQ(ParseJournalInstant(bad), std::nullopt) << bad;
}

TEST(Journal, TextReadsBackToTheSameEntriesAndMalformedLinesAreNamed) {
  const JournalEntry a{"/t/a\tb", FileInstant{100, 1}, FileInstant{200, 2}, FileInstant{300, 3}};
  // A missing creation time is written as "-"; the other two times are required.
  const JournalEntry b{"/t/\xff", std::nullopt, FileInstant{-5, 999999999}, FileInstant{0, 0}};
  JournalText journal;
  journal.Add(a);
  journal.Add(b);
  EXPECT_EQ(journal.Count(), 2u);
  EXPECT_TRUE(journal.Text().starts_with(std::string(kJournalHeading) + "\n"));
  EXPECT_EQ(ParseJournal(journal.Text()), (std::vector<JournalEntry>{a, b}));
  // An empty journal still has its heading and parses to no entries, while wholly empty text is
  // refused.
  EXPECT_TRUE(ParseJournal(JournalText().Text()).empty());

  const std::string head = std::string(kJournalHeading) + "\n";
  const std::string t = "1970-01-01T00:00:00.000000000Z";
  struct Case {
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"", "not a Stampwright undo journal"},
      {"# something else\n", "line 1: not a Stampwright undo journal"},
      {head + "/t/a\t-\t" + t + "\n", "line 2: expected a path and three times"},
      {head + "# remark\n/t/a\t-\t" + t + "\t" + t + "\tx\n", "line 3: more than four fields"},
      {head + "/t/\\q\t-\t" + t + "\t" + t + "\n", "line 2: malformed path"},
      {head + "/t/a\tnever\t" + t + "\t" + t + "\n", "malformed creation time 'never'"},
      {head + "/t/a\t-\tnow\t" + t + "\n", "malformed last-access time 'now'"},
      {head + "/t/a\t-\t" + t + "\t\n", "malformed last-write time ''"},
  };
  for (const Case& c : cases) {
    try {
      ParseJournal(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const JournalError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(Journal, SavesIntoAFolderItMakesAndSaysWhyItCannotSaveOrLoad) {
  testing::TempTree tree;
  JournalText journal;
  journal.Add({"/t/a", std::nullopt, FileInstant{1, 2}, FileInstant{3, 4}});
  // The state/stampwright folders do not exist yet; the save creates them.
  const std::string file = tree.Path("state/stampwright/last-apply.journal");
  SaveJournal(file, journal);
  EXPECT_EQ(platform::ReadWholeFile(file), journal.Text());
  EXPECT_EQ(LoadJournal(file).size(), 1u);

  // A regular file standing where a folder is needed makes the save fail, and the message names
  // the full target path.
  const std::string blocker = tree.File("plain-file");
  try {
    SaveJournal(blocker + "/x.journal", journal);
    ADD_FAILURE() << "saved below a file";
  } catch (const JournalError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot write the undo journal " + blocker + "/x.journal"),
              std::string::npos)
        << e.what();
  }
  try {
    LoadJournal(tree.Path("missing.journal"));
    ADD_FAILURE() << "loaded a missing file";
  } catch (const JournalError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot read the undo journal"), std::string::npos);
  }
  // Besides the line number, the message is prefixed with the file's name.
  tree.File("broken.journal", "hello\n");
  try {
    LoadJournal(tree.Path("broken.journal"));
    ADD_FAILURE() << "loaded a broken file";
  } catch (const JournalError& e) {
    EXPECT_NE(std::string(e.what()).find("broken.journal: line 1"), std::string::npos);
  }
}

TEST(Journal, RefusesPathsUndoMustNotWriteAndLinesWithoutEnd) {
  const std::string head = std::string(kJournalHeading) + "\n";
  const std::string times = "\t-\t1970-01-01T00:00:00.000000000Z\t1970-01-01T00:00:00.000000000Z\n";
  struct Case {
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      // "\x00" would cut the path short where the system reads it: "/t/a" would be written.
      {head + "/t/a\\x00/../b" + times, "line 2: the path holds a NUL byte"},
      {head + std::string("/t/a\0/../b", 10) + times, "line 2: the path holds a NUL byte"},
      // A relative path would be taken from whatever folder undo runs in.
      {head + "t/a" + times, "line 2: the path 't/a' is not absolute"},
      {head + "\\x2ft/a" + times, ""},  // "/t/a" written escaped is fine
      {head + "/t/" + std::string(kMaxJournalLineBytes, 'a') + times, "line 2: longer than"},
  };
  for (const Case& c : cases) {
    // An empty message marks a case that must parse.
    if (c.message[0] == '\0') {
      EXPECT_EQ(ParseJournal(c.text).at(0).path, "/t/a");
      continue;
    }
    try {
      ParseJournal(c.text);
      ADD_FAILURE() << "accepted: " << c.text.substr(0, 80);
    } catch (const JournalError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }

  // A path so long that its line could not be read back is refused when the journal is made.
  JournalText journal;
  // Each \x01 byte is escaped to four characters, so kMaxJournalLineBytes / 4 of them plus "/t/"
  // make a line longer than the limit.
  EXPECT_THROW(journal.Add({"/t/" + std::string(kMaxJournalLineBytes / 4, '\x01'), std::nullopt,
                            FileInstant{}, FileInstant{}}),
               JournalError);
  EXPECT_EQ(journal.Count(), 0u);
  // A refused Add leaves the text just as a fresh journal with the same moment would have it.
  EXPECT_EQ(journal.Text(), JournalText(journal.AppliedAt()).Text());
}

TEST(Journal, LoadsOnlyARegularFileWithoutBlockingOrFollowingALink) {
  testing::TempTree tree;
  JournalText journal;
  journal.Add({"/t/a", std::nullopt, FileInstant{1, 2}, FileInstant{3, 4}});
  const std::string good = tree.File("good.journal", journal.Text());
  const std::string fifo = tree.Path("fifo.journal");
  // Opening a FIFO for reading blocks until a writer appears, so a loader that opens it plainly
  // would hang.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Not a journal, and no line end for far longer than any line: given up at the heading.
  const std::string endless = tree.SparseFile("zeros.journal", std::uint64_t{1} << 30);
  const std::string longLine =
      tree.File("long.journal", journal.Text() + std::string(kMaxJournalLineBytes + 1, 'x'));
  struct Case {
    std::string file;
    const char* message;
  };
  const Case cases[] = {
      {fifo, "fifo.journal: not a regular file"},
      {"/dev/zero", "/dev/zero: not a regular file"},
      {tree.Link("link.journal", good), "link.journal: a symbolic link, which is not followed"},
      {endless, "zeros.journal: line 1: not a Stampwright undo journal"},
      {longLine, "long.journal: line 5: longer than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    // Run aside, so that a reader that blocks fails the test instead of hanging it.
    auto load = std::async(std::launch::async, [&] {
      try {
        LoadJournal(c.file);
        return std::string("loaded");
      } catch (const JournalError& e) {
        return std::string(e.what());
      }
    });
    if (load.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << "blocked on " << c.file;
      // With O_NONBLOCK, opening the write end succeeds once a reader is waiting on it, and that
      // releases the reader's blocked open; for other files the call does no harm.
      const int unblock = open(c.file.c_str(), O_WRONLY | O_NONBLOCK);  // a FIFO: give it a writer
      load.wait();
      if (unblock >= 0) close(unblock);
      continue;
    }
    const std::string outcome = load.get();
    EXPECT_NE(outcome.find(c.message), std::string::npos) << outcome;
  }
  // After every refusal, a regular journal still loads the same as parsing its text.
  EXPECT_EQ(LoadJournal(good), ParseJournal(journal.Text()));
}

// Every save (the window's too) replaces only a new path or a journal of this program.
TEST(Journal, SavesOnlyOverANewPathOrAJournal) {
  testing::TempTree tree;
  JournalText journal;
  journal.Add({"/t/a", std::nullopt, FileInstant{1, 2}, FileInstant{3, 4}});
  const std::string existing = tree.Path("old.journal");
  // The first save creates an empty journal, so the second one replaces a journal of this program.
  SaveJournal(existing, JournalText());
  SaveJournal(existing, journal);  // a journal is replaced
  EXPECT_EQ(platform::ReadWholeFile(existing), journal.Text());

  const std::string fifo = tree.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string file;
    const char* message;
  };
  const Case cases[] = {
      {tree.Link("link.journal", existing), "symbolic link"},
      {tree.File("notes.txt", "mine\n"), "not an undo journal of this program"},
      {tree.File("empty.txt"), "not an undo journal of this program"},
      {fifo, "not a regular file"},
      {tree.Folder("folder.journal"), "is a folder"},
  };
  for (const Case& c : cases) {
    // lstat gives the inode of the link itself. An unchanged inode afterwards shows that the
    // refused save did not put a new file in place.
    const struct stat before = testing::LStat(c.file);
    try {
      SaveJournal(c.file, journal);
      ADD_FAILURE() << "saved over " << c.file;
    } catch (const JournalError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(testing::LStat(c.file).st_ino, before.st_ino) << c.file;
  }
  EXPECT_EQ(platform::ReadWholeFile(tree.Path("notes.txt")), "mine\n");
}

// The remark below the heading that the undo history reads: when the apply began and how many
// entries the journal holds; anything else in its place tells nothing.
TEST(Journal, TellsWhenItsApplyBeganAndHowManyEntriesItHolds) {
  // The remark below shows 1709208300 as 2024-02-29T12:05:00Z.
  JournalText journal(FileInstant{1709208300, 123456789});
  journal.Add({"/t/a", std::nullopt, FileInstant{1, 2}, FileInstant{3, 4}});
  journal.Add({"/t/b", std::nullopt, FileInstant{1, 2}, FileInstant{3, 4}});
  const std::string text = journal.Text();
  EXPECT_TRUE(text.starts_with(std::string(kJournalHeading) +
                               "\n# applied 2024-02-29T12:05:00.123456789Z, 2 entries\n"))
      << text;
  const auto about = ReadJournalAbout(text);
  ASSERT_TRUE(about);
  EXPECT_EQ(about->appliedAt, (FileInstant{1709208300, 123456789}));
  EXPECT_EQ(about->entries, 2u);
  // The remark line is not counted as an entry.
  EXPECT_EQ(ParseJournal(text).size(), 2u);  // the remark is a remark to the reader

  const std::string head = std::string(kJournalHeading) + "\n";
  // Each is refused: no time or count, a non-numeric count, an impossible date, a missing comma, a
  // different remark, and the right remark under the wrong heading.
  for (const std::string& bad : {
           head + "# applied entries\n",  // start and end overlap
           head + "# applied 2024-02-29T12:05:00.123456789Z, x entries\n",
           head + "# applied 2024-02-30T12:05:00.123456789Z, 2 entries\n",
           head + "# applied 2024-02-29T12:05:00.123456789Z 2 entries\n",
           head + "# path\tcreation\n",
           std::string("# another heading\n# applied 2024-02-29T12:05:00.123456789Z, 2 entries\n"),
       })
    EXPECT_FALSE(ReadJournalAbout(bad)) << bad;
}

TEST(Journal, LivesInTheUsersStateFolder) {
  {
    ScopedEnv state("XDG_STATE_HOME", "/x/state");
    // An absolute XDG_STATE_HOME is used as it is, with "stampwright" appended.
    EXPECT_EQ(JournalFolder(), "/x/state/stampwright");
    EXPECT_EQ(LastApplyJournalPath(), "/x/state/stampwright/last-apply.journal");
  }
  ScopedEnv relative("XDG_STATE_HOME", "relative/state");  // not absolute: ignored
  ScopedEnv home("HOME", "/home/ana/");
  // The relative value is ignored in favour of HOME/.local/state, and HOME's trailing slash is not
  // doubled.
  EXPECT_EQ(JournalFolder(), "/home/ana/.local/state/stampwright");
  ScopedEnv unset("XDG_STATE_HOME", nullptr);
  // An unset XDG_STATE_HOME gives the same folder as a relative one.
  EXPECT_EQ(JournalFolder(), "/home/ana/.local/state/stampwright");
}

}  // namespace
}  // namespace stampwright
