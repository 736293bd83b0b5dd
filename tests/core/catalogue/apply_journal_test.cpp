#include "core/catalogue/apply_journal.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
    if (const char* old = std::getenv(name)) previous_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (previous_)
      setenv(name_, previous_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = Utf8SequenceAt(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

TEST(JournalPath, EveryByteStringSurvivesAsOneLineOfValidUtf8) {
  std::string allBytes;
  for (int b = 1; b < 256; ++b) allBytes += static_cast<char>(b);
  struct Case {
    std::string path;
    std::string escaped;  // empty: only the round trip is checked
  };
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
  for (const char* bad :
       {"", "2024-02-29T13:05:00Z", "2024-02-30T13:05:00.000000000Z",
        "2024-02-29T13:05:00.000000000", "2024-02-29 13:05:00.000000000Z",
        "2024-02-29T13:05:00.0000000001Z", "@12", "@x.000000000", "@1.00000000", "@1.000000000Z"})
    EXPECT_EQ(ParseJournalInstant(bad), std::nullopt) << bad;
}

TEST(Journal, TextReadsBackToTheSameEntriesAndMalformedLinesAreNamed) {
  const JournalEntry a{"/t/a\tb", FileInstant{100, 1}, FileInstant{200, 2}, FileInstant{300, 3}};
  const JournalEntry b{"/t/\xff", std::nullopt, FileInstant{-5, 999999999}, FileInstant{0, 0}};
  JournalText journal;
  journal.Add(a);
  journal.Add(b);
  EXPECT_EQ(journal.Count(), 2u);
  EXPECT_TRUE(journal.Text().starts_with(std::string(kJournalHeading) + "\n"));
  EXPECT_EQ(ParseJournal(journal.Text()), (std::vector<JournalEntry>{a, b}));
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
  const std::string file = tree.Path("state/stampwright/last-apply.journal");
  SaveJournal(file, journal);
  EXPECT_EQ(platform::ReadWholeFile(file), journal.Text());
  EXPECT_EQ(LoadJournal(file).size(), 1u);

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
  tree.File("broken.journal", "hello\n");
  try {
    LoadJournal(tree.Path("broken.journal"));
    ADD_FAILURE() << "loaded a broken file";
  } catch (const JournalError& e) {
    EXPECT_NE(std::string(e.what()).find("broken.journal: line 1"), std::string::npos);
  }
}

TEST(Journal, LivesInTheUsersStateFolder) {
  {
    ScopedEnv state("XDG_STATE_HOME", "/x/state");
    EXPECT_EQ(JournalFolder(), "/x/state/stampwright");
    EXPECT_EQ(LastApplyJournalPath(), "/x/state/stampwright/last-apply.journal");
  }
  ScopedEnv relative("XDG_STATE_HOME", "relative/state");  // not absolute: ignored
  ScopedEnv home("HOME", "/home/ana/");
  EXPECT_EQ(JournalFolder(), "/home/ana/.local/state/stampwright");
  ScopedEnv unset("XDG_STATE_HOME", nullptr);
  EXPECT_EQ(JournalFolder(), "/home/ana/.local/state/stampwright");
}

}  // namespace
}  // namespace stampwright
