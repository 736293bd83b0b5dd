/*
 * Tests the column sort rules: number texts read under two regional settings, the ASCII-folding
 * text comparison, the time-text comparison, and the header-click state. It also tests sorting a
 * catalogue, through the controller or SortCatalogue directly. Helpers build entries with fixed
 * texts and read back a level's names, so each expected order is written as a list of file names.
 * Two randomized tests compare results that must agree: the keyed level sort against ListMergeSort
 * over CompareEntries, and times made from file instants against the same times stored as text.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "controller_fixture.h"
#include "core/catalogue/time_text.h"
#include "core/columns/header_click.h"
#include "core/columns/merge_sort.h"
#include "core/columns/number_text.h"
#include "core/columns/sort_catalogue.h"
#include "core/columns/sort_rules.h"
#include "support/scoped_time_zone.h"

namespace stampwright {
namespace {

using testing::ColumnsFixture;
using testing::EntryWithTexts;

// US settings serve every comparison and sort that is not given others, and kYear is passed as the
// year argument of each time comparison and sort.
const RegionalSettings kUS = RegionalSettings::EnglishUnitedStates();
constexpr int kYear = 2026;

// Column indexes of the default configuration.
constexpr int kFileNameColumn = 0;
constexpr int kFullPathColumn = 1;
constexpr int kFileSizeColumn = 2;
constexpr int kCreateTimeColumn = 3;
constexpr int kCreatePreviewColumn = 4;

// Collects the file name text of each node in the level's current order, so a test can state an
// expected order as a list of names.
std::vector<std::string> Names(const NodeList& level) {
  std::vector<std::string> names;
  for (const auto& n : level) names.push_back(n->entry.FileName());
  return names;
}

using Names_ = std::vector<std::string>;

// Builds a vector from any number of entries with a comma fold expression, forwarding each
// argument so temporaries are moved rather than copied.
template <typename... E>
std::vector<FileEntry> Entries(E&&... entries) {
  std::vector<FileEntry> v;
  (v.push_back(std::forward<E>(entries)), ...);
  return v;
}

TEST(NumberTexts, ReadWithTheSettingsDecimalSeparatorAndCompareWithoutEquality) {
  struct Case {
    const char* text;
    bool us;
    bool german;
  };
  // Each case gives a text and whether it reads as a number under US and under German settings.
  // The decimal separator decides "-2.5", ".5" and "5." for US and "-2,5" and "1,000" for German,
  // while surrounding spaces, a plus sign and an exponent read under both.
  for (Case c : std::vector<Case>{{"10", true, true},
                                  {"-2.5", true, false},
                                  {"-2,5", false, true},
                                  {" 7 ", true, true},
                                  {"+3", true, true},
                                  {"1e3", true, true},
                                  {".5", true, false},
                                  {"5.", true, false},
                                  {"", false, false},
                                  {"abc", false, false},
                                  {"1,000", false, true},
                                  {"1.000.000", false, false},
                                  {"12a", false, false},
                                  {"1e", false, false},
                                  {"1e999", false, false},
                                  {"0x10", false, false}}) {
    EXPECT_EQ(IsNumberText(c.text, kUS), c.us) << "'" << c.text << "'";
    EXPECT_EQ(IsNumberText(c.text, RegionalSettings::German()), c.german) << "'" << c.text << "'";
  }
  EXPECT_EQ(CompareNumberTexts("10", "9", kUS), 1);
  EXPECT_EQ(CompareNumberTexts("9", "10", kUS), -1);
  EXPECT_EQ(CompareNumberTexts("5", "5", kUS), -1);   // equal numbers: -1
  EXPECT_EQ(CompareNumberTexts("abc", "", kUS), -1);  // both count as 0
  // An unreadable text counts as 0, so 0.5 sorts after it and -1 before it.
  EXPECT_EQ(CompareNumberTexts("0.5", "abc", kUS), 1);
  EXPECT_EQ(CompareNumberTexts("-1", "abc", kUS), -1);
}

TEST(TextComparison, FoldsOnlyAToZAndComparesEveryOtherByteByItsCode) {
  struct Case {
    std::string a, b;
    int sign;
  };
  // Only the sign is checked, since the result is a difference of bytes; Readme and README fold to
  // the same text and give 0.
  for (const Case& c : std::vector<Case>{
           {"readme", "README", 0},
           {"Zebra", "zz", -1},         // 'E' < 'Z'
           {"zz", "\xC3\x84pfel", -1},  // an A with umlaut is not folded and sorts after z
           {"abc", "abcd", -1},
           {"", "a", -1},
           {"a_b", "aZb", 1},  // '_' (95) after 'Z' (90): not a letter, not folded
           {"[", "a", 1},      // '[' (91) after 'A' (65)
       }) {
    const int r = CompareTextsFoldingAscii(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
  }
  // Letters are folded to upper case before the bytes are subtracted, so the first difference is
  // 'C' minus 'D', that is -1.
  EXPECT_EQ(CompareTextsFoldingAscii("abc", "abd"), 'C' - 'D');
  // When one text is a prefix of the other, the result is the difference of the lengths: 2 minus 5
  // gives -3.
  EXPECT_EQ(CompareTextsFoldingAscii("ab", "abcde"), -3);
}

TEST(TimeTexts, EmptyAndUnreadableTextsAndSecondsDecide) {
  struct Case {
    const char* a;
    const char* b;
    int result;
  };
  // Two readable times compare by their instant down to seconds, so the 12-hour and 24-hour
  // spellings of 1:05:09 PM give 0. An empty first text gives -1 even against an empty second. A
  // text that does not read as a time gives 1 on either side, as 13/45/2024 does here.
  for (Case c : std::vector<Case>{
           {"3/7/2024 1:05:09 PM", "3/7/2024 1:05:10 PM", -1},
           {"3/7/2024 1:05:10 PM", "3/7/2024 1:05:09 PM", 1},
           {"3/7/2024 1:05:09 PM", "3/7/2024 13:05:09", 0},  // same time, other spelling
           {"3/7/2024", "3/6/2024 11:59:59 PM", 1},
           {"", "3/7/2024", -1},
           {"", "", -1},  // an empty first text comes first, whatever the second
           {"", "garbage", -1},
           {"3/7/2024", "", 1},
           {"garbage", "", 1},
           {"garbage", "3/7/2024", 1},  // unreadable: 1 whichever side
           {"3/7/2024", "garbage", 1},
           {"13/45/2024", "3/7/2024", 1},
       }) {
    EXPECT_EQ(CompareTimeTexts(c.a, c.b, kUS, kYear), c.result) << c.a << " / " << c.b;
  }
}

TEST(HeaderClick, TheDirectionTogglesAcrossColumnsAndOnlyTheLeftButtonCounts) {
  // A new state has column -1 and ascending; the right click checked first leaves it so and
  // returns false.
  HeaderSort s;
  EXPECT_FALSE(ApplyHeaderClick(s, 2, MouseButton::Right));
  EXPECT_EQ(s, (HeaderSort{-1, SortOrder::Ascending}));

  struct Step {
    int column;
    MouseButton button;
    HeaderSort after;
  };
  using enum SortOrder;
  // The steps run in turn on one state. Each left click flips the direction whichever column it
  // lands on, except the first from column -1, which gives ascending. Middle and right clicks
  // change neither column nor direction.
  for (const Step& step : std::vector<Step>{
           {2, MouseButton::Left, {2, Ascending}},
           {2, MouseButton::Left, {2, Descending}},
           {1, MouseButton::Left, {1, Ascending}},  // another column does not restart
           {1, MouseButton::Middle, {1, Ascending}},
           {2, MouseButton::Right, {1, Ascending}},
           {2, MouseButton::Left, {2, Descending}},
           {0, MouseButton::Left, {0, Ascending}},
       }) {
    ApplyHeaderClick(s, step.column, step.button);
    EXPECT_EQ(s, step.after) << "click on " << step.column;
  }
}

// A catalogue with folders and files mixed, one folder holding children of its own.
void FillSizes(Catalogue& tree) {
  tree.AddTopLevel(EntryWithTexts("b.txt", "file", "300"));
  // The reference is kept to give docs a folder between two files, so a nested level is sorted as
  // well.
  CatalogueNode& docs = tree.AddTopLevel(EntryWithTexts("docs", "folder", "50"));
  docs.AddChild(EntryWithTexts("z.txt", "file", "5"));
  docs.AddChild(EntryWithTexts("inner", "folder", "40"));
  docs.AddChild(EntryWithTexts("a.txt", "file", "7"));
  tree.AddTopLevel(EntryWithTexts("a.txt", "file", "20"));
  tree.AddTopLevel(EntryWithTexts("src", "folder", "900"));
}

TEST(SortByHeaderClick, ClicksSortEveryLevelFoldersFirstInBothDirections) {
  ColumnsFixture f;
  FillSizes(f.GetCatalogue());
  ListController& c = f.Ctrl();
  // Both are references to live levels and show every re-sort without being fetched again. docs is
  // bound through top[1] while that is still docs, in insertion order b.txt, docs, a.txt, src.
  const NodeList& top = f.GetCatalogue().TopLevel();
  const NodeList& docs = top[1]->Children();

  // Ascending by size with folders first: docs (50) and src (900), then a.txt (20) and b.txt
  // (300). Inside docs, inner (40) leads, then z.txt (5) and a.txt (7).
  EXPECT_TRUE(c.HeaderClicked(kFileSizeColumn, MouseButton::Left));
  EXPECT_EQ(c.SortKind, IndexOf(ColumnKind::FileSize));
  EXPECT_EQ(Names(top), (Names_{"docs", "src", "a.txt", "b.txt"}));
  EXPECT_EQ(Names(top[0]->Children()), (Names_{"inner", "z.txt", "a.txt"}));

  // A second left click on the same column flips to descending, with folders still first: src
  // (900), docs (50), b.txt (300), a.txt (20).
  c.HeaderClicked(kFileSizeColumn, MouseButton::Left);
  EXPECT_EQ(c.SortDirection, SortOrder::Descending);
  EXPECT_EQ(Names(top), (Names_{"src", "docs", "b.txt", "a.txt"}));

  c.HeaderClicked(kFileNameColumn, MouseButton::Left);  // ascending again, by name
  EXPECT_EQ(Names(top), (Names_{"docs", "src", "a.txt", "b.txt"}));
  EXPECT_EQ(Names(docs), (Names_{"inner", "a.txt", "z.txt"}));

  // Other buttons change nothing.
  EXPECT_FALSE(c.HeaderClicked(kFileSizeColumn, MouseButton::Right));
  EXPECT_FALSE(c.HeaderClicked(kFileSizeColumn, MouseButton::Middle));
  EXPECT_EQ(c.SortColumn, kFileNameColumn);
  EXPECT_EQ(c.SortKind, IndexOf(ColumnKind::FileName));
  EXPECT_EQ(Names(top), (Names_{"docs", "src", "a.txt", "b.txt"}));

  // Rows and parents still fit the new order.
  for (std::size_t i = 0; i < top.size(); ++i) EXPECT_EQ(top[i]->Row(), i);
  // Each child of docs has its index as its row and still names docs, now top[0], as its parent.
  for (std::size_t i = 0; i < docs.size(); ++i) {
    EXPECT_EQ(docs[i]->Row(), i);
    EXPECT_EQ(docs[i]->Parent(), top[0].get());
  }
}

TEST(SortByHeaderClick, AClickOnAColumnWithoutDescriptionSetsTheHeaderButSortsNothing) {
  ColumnsFixture f;
  FillSizes(f.GetCatalogue());
  // The throw comes after the column is stored, so SortColumn is 11 while SortKind stays 0 and the
  // top level keeps its insertion order.
  EXPECT_THROW(f.Ctrl().HeaderClicked(11, MouseButton::Left), ConfigValueError);
  EXPECT_EQ(f.Ctrl().SortColumn, 11);
  EXPECT_EQ(f.Ctrl().SortKind, 0);
  EXPECT_EQ(Names(f.GetCatalogue().TopLevel()), (Names_{"b.txt", "docs", "a.txt", "src"}));
}

TEST(SortTree, BeforeAnyClickTheListIsSortedByNameAscendingFoldersFirst) {
  ColumnsFixture f;
  FillSizes(f.GetCatalogue());
  struct Observer : CatalogueObserver {
    int reorders = 0;
    // Adds each change's reordered value, so the total counts the changes the catalogue reported
    // as reorderings.
    void CatalogueChanged(const CatalogueChange& change) override { reorders += change.reordered; }
  } observer;
  f.GetCatalogue().AddObserver(&observer);
  f.Ctrl().SortTree();
  f.GetCatalogue().RemoveObserver(&observer);
  EXPECT_EQ(Names(f.GetCatalogue().TopLevel()), (Names_{"docs", "src", "a.txt", "b.txt"}));
  // One SortTree call reorders both the top level and the children of docs, yet the observer's
  // total is 1.
  EXPECT_EQ(observer.reorders, 1);
}

// The names of the entries after sorting them as one level by kind and order.
std::vector<std::string> SortedNames(const std::vector<FileEntry>& entries, ColumnKind kind,
                                     SortOrder order, const RegionalSettings& settings = kUS) {
  // Every column kind's text is copied into a fresh entry, so the sort sees only stored texts and
  // the caller's entries stay as they are.
  Catalogue tree;
  for (const FileEntry& e : entries) {
    FileEntry copy;
    for (std::size_t k = 0; k < kColumnKindCount; ++k) {
      copy.SetText(static_cast<ColumnKind>(k), e.Text(static_cast<ColumnKind>(k)));
    }
    tree.AddTopLevel(std::move(copy));
  }
  SortCatalogue(tree, kind, order, settings, kYear);
  return Names(tree.TopLevel());
}

TEST(SortOrders, NumbersEqualValuesAndFileType) {
  using enum SortOrder;
  const std::vector<FileEntry> sizes =
      Entries(EntryWithTexts("ten", "file", "10"), EntryWithTexts("nine", "file", "9"),
              EntryWithTexts("abc", "file", "abc"), EntryWithTexts("empty", "file", ""));
  // abc and the empty text both count as 0, so they precede 9 and 10; as equals comparing -1, they
  // keep their input order when ascending.
  EXPECT_EQ(SortedNames(sizes, ColumnKind::FileSize, Ascending),
            (Names_{"abc", "empty", "nine", "ten"}));

  // Equal numbers compare as -1: kept when ascending, swapped when descending.
  const std::vector<FileEntry> equal =
      Entries(EntryWithTexts("first", "file", "100"), EntryWithTexts("second", "file", "100"));
  EXPECT_EQ(SortedNames(equal, ColumnKind::FileSize, Ascending), (Names_{"first", "second"}));
  EXPECT_EQ(SortedNames(equal, ColumnKind::FileSize, Descending), (Names_{"second", "first"}));

  // "File Type" always compares as 1: each group reversed when ascending, kept when descending,
  // folders first either way.
  const std::vector<FileEntry> typed = Entries(
      EntryWithTexts("f1", "file"), EntryWithTexts("d1", "folder"), EntryWithTexts("f2", "file"),
      EntryWithTexts("d2", "folder"), EntryWithTexts("f3", "file"));
  EXPECT_EQ(SortedNames(typed, ColumnKind::FileType, Ascending),
            (Names_{"d2", "d1", "f3", "f2", "f1"}));
  EXPECT_EQ(SortedNames(typed, ColumnKind::FileType, Descending),
            (Names_{"d1", "d2", "f1", "f2", "f3"}));

  // The type text is trimmed before it is looked at.
  const std::vector<FileEntry> padded =
      Entries(EntryWithTexts("f", "file"), EntryWithTexts("d", " folder\t"));
  // By name descending, f would come before d, so d leading shows the padded text was taken as a
  // folder.
  EXPECT_EQ(SortedNames(padded, ColumnKind::FileName, Descending), (Names_{"d", "f"}));
}

TEST(SortOrders, TimesTextsAndPreviews) {
  using enum SortOrder;
  const std::vector<FileEntry> times =
      Entries(EntryWithTexts("late", "file", "", "3/7/2024 1:05:09 PM"),
              EntryWithTexts("none", "file", "", ""),
              EntryWithTexts("early", "file", "", "3/7/2024 9:00:00 AM"),
              EntryWithTexts("same", "file", "", "3/7/2024 13:05:09"));
  // The empty time comes first; late and same read as one instant, compare as 0, and keep their
  // input order in both directions.
  EXPECT_EQ(SortedNames(times, ColumnKind::CreateTime, Ascending),
            (Names_{"none", "early", "late", "same"}));
  EXPECT_EQ(SortedNames(times, ColumnKind::CreateTime, Descending),
            (Names_{"late", "same", "early", "none"}));

  const std::vector<FileEntry> names =
      Entries(EntryWithTexts("zz"), EntryWithTexts("Readme"), EntryWithTexts("\xC3\x84rger"),
              EntryWithTexts("README"), EntryWithTexts("Zebra"));
  // Readme and README fold to the same text and keep their input order; the A with umlaut is
  // compared by its lead byte and goes after every ASCII letter.
  EXPECT_EQ(SortedNames(names, ColumnKind::FileName, Ascending),
            (Names_{"Readme", "README", "Zebra", "zz", "\xC3\x84rger"}));
  EXPECT_EQ(SortedNames(names, ColumnKind::FileName, Descending),
            (Names_{"\xC3\x84rger", "zz", "Zebra", "Readme", "README"}));

  // Previews compare as text: written day first, day 10 comes before day 2.
  RegionalSettings uk = RegionalSettings::EnglishUnitedKingdom();
  // Without leading zeros, 10/1/2024 starts with 1 and 2/3/2024 with 2, so the text comparison
  // puts tenth first.
  uk.dayLeadingZero = uk.monthLeadingZero = false;
  const std::vector<FileEntry> previews = Entries(EntryWithTexts("second", "file", "", "2/3/2024"),
                                                  EntryWithTexts("tenth", "file", "", "10/1/2024"));
  EXPECT_EQ(SortedNames(previews, ColumnKind::CreatePreview, Ascending, uk),
            (Names_{"tenth", "second"}));
  EXPECT_EQ(SortedNames(previews, ColumnKind::CreateTime, Descending, uk),
            (Names_{"second", "tenth"}));  // as times: 2 March after 10 January
}

TEST(SortOrders, ReadingEachEntryOnceGivesTheOrderOfTheComparisonEvent) {
  // Random entries, unreadable and empty times and odd types included: the keyed sort of a level
  // and the merge sort over the list's comparison agree for every rule and both directions.
  std::mt19937 random(4);
  // Picks one option by the generator's value modulo the count; the fixed seed makes the 300
  // entries the same on every run.
  auto pick = [&](std::initializer_list<const char*> options) {
    return std::string(*(options.begin() + random() % options.size()));
  };
  std::vector<FileEntry> entries;
  for (int i = 0; i < 300; ++i) {
    // The index keeps every name distinct, while the suffix, type, size and times repeat among few
    // options, so equal keys are frequent.
    FileEntry e = EntryWithTexts("n" + std::to_string(i) + pick({"a", "B", "b", ""}),
                                 pick({"file", "folder", "file", "link"}),
                                 pick({"1", "2", "", "x", "10", "1.5"}),
                                 pick({"3/7/2024 1:05:09 PM", "", "bad", "3/7/2024",
                                       "12/31/1999 11:59:59 PM", "3/7/2024 13:05:09"}));
    e.SetText(ColumnKind::FullPath, pick({"/a", "/A", "/b", "/a/b"}));
    entries.push_back(std::move(e));
  }
  for (ColumnKind kind :
       {ColumnKind::FileName, ColumnKind::FullPath, ColumnKind::FileSize, ColumnKind::FileType,
        ColumnKind::CreateTime, ColumnKind::CreatePreview}) {
    for (SortOrder order : {SortOrder::Ascending, SortOrder::Descending}) {
      std::vector<const FileEntry*> naive;
      for (const FileEntry& e : entries) naive.push_back(&e);
      // The merge sort gets the direction both inside the comparison and as its own argument, and
      // its order over pointers to the entries is the expected one.
      ListMergeSort(
          naive,
          [&](const FileEntry* a, const FileEntry* b) {
            return CompareEntries(*a, *b, kind, order, kUS, kYear);
          },
          order);
      std::vector<std::string> expected;
      for (const FileEntry* e : naive) expected.push_back(e->FileName());
      // SortedNames copies the entries each time, so all twelve passes start from the same input
      // order.
      EXPECT_EQ(SortedNames(entries, kind, order), expected)
          << "kind " << IndexOf(kind) << (order == SortOrder::Ascending ? " asc" : " desc");
    }
  }
}

// Times read from the file system have their texts made when asked; a list of them sorts exactly
// as the same list with the texts stored, whatever settings the sort reads the texts with.
TEST(SortOrders, TimesMadeWhenAskedSortAsTheSameTimesStoredAsText) {
  testing::ScopedTimeZone berlin("Europe/Berlin");
  platform::LocalTimeZone zone;
  const auto de = std::make_shared<const RegionalSettings>(RegionalSettings::German());
  std::mt19937 random(11);
  std::vector<FileEntry> made, stored;
  for (int i = 0; i < 400; ++i) {
    // Seconds apart, the two passes of a repeated hour, fractions, midnights, far years, none.
    const std::int64_t picks[] = {
        1729989000, 1729992600,   1729989000 + static_cast<std::int64_t>(random() % 4),
        1704063600, 1704067200,   -2208988800 + static_cast<std::int64_t>(random() % 100000),
        1711846800, 253402290000, 0};
    const std::int64_t seconds = picks[random() % std::size(picks)];
    // The nanoseconds are 0, 1 or 2, so some entries differ from others only below a second.
    const FileInstant instant{seconds, static_cast<std::uint32_t>(random() % 3)};
    const bool none = random() % 10 == 0;
    const std::string name = "n" + std::to_string(i);
    const std::string type = random() % 5 == 0 ? "folder" : "file";
    FileEntry a, b;
    for (FileEntry* e : {&a, &b}) {
      e->SetText(ColumnKind::FileName, name);
      e->SetText(ColumnKind::FileType, type);
    }
    for (const TimeKind k : kTimeKinds) {
      if (none) {
        a.SetTimeAndPreview(k, "");
        b.SetTimeAndPreview(k, "");
        continue;
      }
      // made keeps the instant, its wall seconds and a shared pointer to German settings, so its
      // text is made when asked. stored gets the text made now from the same instant and settings.
      a.SetReadTimeAndPreview(k, instant, FileTimeWallSeconds(instant, zone), de);
      b.SetTimeAndPreview(k, FileTimeToText(instant, *de, zone), instant);
    }
    if (random() % 4 == 0) {  // a preview set apart by a change
      const FileInstant later{instant.seconds + 3600, 0};
      a.SetPreviewInstant(TimeKind::Write, later, FileTimeToText(later, *de, zone));
      b.SetPreviewInstant(TimeKind::Write, later, FileTimeToText(later, *de, zone));
    }
    made.push_back(std::move(a));
    stored.push_back(std::move(b));
  }
  // Moves the entries into a catalogue, sorts it, then moves them back in sorted order, so each
  // later pass starts from the order the previous one left. made and stored go through the same
  // passes, so their input orders stay equal while every pass agrees.
  const auto order = [](std::vector<FileEntry>& entries, ColumnKind kind, SortOrder direction,
                        const RegionalSettings& settings) {
    Catalogue tree;
    for (FileEntry& e : entries) tree.AddTopLevel(std::move(e));
    SortCatalogue(tree, kind, direction, settings, kYear);
    std::vector<std::string> names = Names(tree.TopLevel());
    entries.clear();
    for (const auto& n : tree.TopLevel()) entries.push_back(std::move(n->entry));
    return names;
  };
  for (const RegionalSettings& settings : {RegionalSettings::German(), kUS}) {
    for (ColumnKind kind :
         {ColumnKind::CreateTime, ColumnKind::WriteTime, ColumnKind::WritePreview}) {
      for (SortOrder direction : {SortOrder::Ascending, SortOrder::Descending}) {
        EXPECT_EQ(order(made, kind, direction, settings), order(stored, kind, direction, settings))
            << "kind " << IndexOf(kind);
      }
    }
  }
}

TEST(SortByHeaderClick, TheComparisonEventFollowsSortKindAndDirection) {
  ColumnsFixture f;
  CatalogueNode& small =
      f.GetCatalogue().AddTopLevel(EntryWithTexts("small", "file", "1", "3/7/2024"));
  CatalogueNode& big = f.GetCatalogue().AddTopLevel(EntryWithTexts("big", "file", "2", "3/6/2024"));
  CatalogueNode& folder = f.GetCatalogue().AddTopLevel(EntryWithTexts("folder", "folder", "3"));
  ListController& c = f.Ctrl();
  EXPECT_GT(c.CompareEntries(small, big), 0);  // by name before any click
  c.HeaderClicked(kFileSizeColumn, MouseButton::Left);
  EXPECT_LT(c.CompareEntries(small, big), 0);
  EXPECT_LT(c.CompareEntries(folder, small), 0);          // ascending: folder first
  c.HeaderClicked(kCreateTimeColumn, MouseButton::Left);  // descending now
  // By creation time, small's 3/7/2024 is after big's 3/6/2024, so the result is positive here in
  // descending order.
  EXPECT_GT(c.CompareEntries(small, big), 0);
  EXPECT_GT(c.CompareEntries(folder, small), 0);  // reversed by the descending merge
  // Each of the last two clicks sets SortKind to the kind of the clicked column in the default
  // configuration.
  c.HeaderClicked(kCreatePreviewColumn, MouseButton::Left);
  EXPECT_EQ(c.SortKind, IndexOf(ColumnKind::CreatePreview));
  c.HeaderClicked(kFullPathColumn, MouseButton::Left);
  EXPECT_EQ(c.SortKind, IndexOf(ColumnKind::FullPath));
}

}  // namespace
}  // namespace stampwright
