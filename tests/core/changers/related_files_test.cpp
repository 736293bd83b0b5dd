/*
 * Tests copying times from related files. ListController searches a folder on disk for items whose
 * names, or paths below it, match the checked list entries, and copies the times of the kinds
 * taking part into their previews. It records the source name and path in the copy-from columns
 * and makes columns 9 and 10 visible in the column configuration. The fixture builds a real
 * temporary tree with fixed access and write times in Berlin time, so each epoch second becomes a
 * known US text, e.g. 1'000'000'000 is 9/9/2001 3:46:40 AM. Other tests cover the name lookup,
 * reading column visibility, matching mirrored trees by path, and a search run alone or cancelled
 * before FinishCopyFromRelatedFiles.
 */
#include <algorithm>
#include <map>
#include <utility>

#include "changer_fixture.h"
#include "core/catalogue/add_files.h"
#include "core/catalogue/time_text.h"
#include "core/changers/checked_name_index.h"
#include "core/changers/copy_from_related_files.h"
#include "core/columns/config_store.h"
#include "core/columns/default_config_document.h"
#include "core/platform/directory_reader.h"
#include "support/scoped_time_zone.h"
#include "support/system_order.h"
#include "support/temp_tree.h"

namespace stampwright::testing {
namespace {

// Compares positions in the system's listing of folder. std::find gives end for a missing name, so
// a missing name counts as listed after every present one, and two missing names give false.
bool ListedBefore(const std::string& folder, const std::string& first, const std::string& second) {
  const std::vector<std::string> names = SystemOrder(folder);
  return std::find(names.begin(), names.end(), first) <
         std::find(names.begin(), names.end(), second);
}

// A configuration store over a file of the given text in a temporary folder.
class TempConfig {
 public:
  // Defaults to the default configuration document, so a plain TempConfig starts from the default
  // columns.
  explicit TempConfig(const std::string& text = std::string(kDefaultConfigDocument))
      : file_(dir_.File("StampwrightConfig.xml", text)), store_(file_) {}
  ConfigStore& Store() { return store_; }
  ColumnList Nodes() { return store_.Root().nodes(); }

 private:
  // Must stay declared before file_ and store_: members are built in declaration order, so the
  // folder has to exist before the file is written and the file before the store opens it.
  TempTree dir_;
  std::string file_;
  ConfigStore store_;
};

// The tree holds an unchecked same.txt, an unchecked folder with a checked same.txt child, and a
// later checked same.txt. So the lookup must skip unchecked entries, still look inside an
// unchecked folder, and stop at the first checked match in walk order.
TEST(FindCheckedEntryByName, MatchesTheFirstCheckedEntryOfTheTrimmedNameAsTheIndexDoes) {
  Catalogue tree;
  FakeFileSystem fs{FakeFileSystem::Backing::None, true};
  ListController ctrl(tree, RegionalSettings::EnglishUnitedStates(), fs);
  const std::array<std::string, 3> t = {"1/1/2020", "1/1/2020", "1/1/2020"};
  CatalogueNode& skipped = tree.AddTopLevel(EntryWithTimes("same.txt", "/u", t));
  skipped.checked = false;
  CatalogueNode& folder = tree.AddTopLevel(EntryWithTimes("docs", "/u", t, true));
  folder.checked = false;
  CatalogueNode& first = folder.AddChild(EntryWithTimes("same.txt", "/u/docs", t));
  tree.AddTopLevel(EntryWithTimes("same.txt", "/v", t));  // later: never matched
  CatalogueNode& padded = tree.AddTopLevel(EntryWithTimes(" \tpadded.txt\n ", "/u", t));
  CatalogueNode& upper = tree.AddTopLevel(EntryWithTimes("Report.doc", "/u", t));
  CatalogueNode& inner = tree.AddTopLevel(EntryWithTimes("a b", "/u", t));

  struct Case {
    std::string name;
    CatalogueNode* expected;
  };
  // Names are trimmed of spaces, tabs and line ends at both edges only, on the stored and the
  // asked side alike, so '  padded.txt\r' finds ' \tpadded.txt\n ' while 'a  b' misses 'a b'.
  const Case cases[] = {
      {"same.txt", &first},  // the unchecked one is passed over, the later one never matched
      {"padded.txt", &padded}, {"  padded.txt\r", &padded}, {"Report.doc", &upper},
      {"report.doc", nullptr},  // letter case counts
      {"Report", nullptr},      // no other rule: the extension is part of the name
      {"a b", &inner},         {"a  b", nullptr},           {"docs", nullptr},  // unchecked
      {"", nullptr},
  };
  // The index is built once, after the tree is complete, and must return the same node as the
  // controller's lookup for every case.
  const CheckedNameIndex index(tree);
  for (const Case& c : cases) {
    EXPECT_EQ(ctrl.FindCheckedEntryByName(c.name), c.expected) << "[" << c.name << "]";
    EXPECT_EQ(index.Find(c.name), c.expected) << "[" << c.name << "]";
  }
}

// A real tree to search, in Berlin time:
//   src/a.txt                      access 1'000'000'000, write 1'100'000'000
//   src/sub/a.txt                  access 1'200'000'000, write 1'300'000'000
//   src/sub/deep.txt
//   src/sub/sub                    a file named as its folder: matched after the folder
//   src/Report.doc                 (the list holds report.doc)
//   src/b.txt                      (the list holds " b.txt ")
//   src/c.txt                      (the list holds an unchecked and a checked c.txt)
//   src/docs/                      a folder, access 1'400'000'000, write 1'500'000'000
//   src/out -> ../outside          a link, never followed
//   outside/outside.txt
class RelatedFilesTest : public ::testing::Test {
 protected:
  // The zone is set before any time is turned into text, so the expected texts hold on any
  // machine; SetItemTimes takes access seconds then write seconds, as the expected previews show.
  RelatedFilesTest()
      : zone("Europe/Berlin"), ctrl(tree, RegionalSettings::EnglishUnitedStates(), fs) {
    src = t.Folder("src");
    t.Folder("src/sub");
    t.Folder("src/docs");
    t.Folder("outside");
    t.File("src/a.txt");
    t.File("src/sub/a.txt");
    t.File("src/sub/deep.txt");
    t.File("src/sub/sub");
    t.File("src/Report.doc");
    t.File("src/b.txt");
    t.File("src/c.txt");
    t.File("outside/outside.txt");
    // The link gets times of its own below; the expected out line carries them and outside.txt
    // stays unmatched, so the search reads the link without going through it.
    t.Link("src/out", "../outside");
    SetItemTimes(t.Path("src/a.txt"), 1'000'000'000, 1'100'000'000);
    SetItemTimes(t.Path("src/sub/a.txt"), 1'200'000'000, 1'300'000'000);
    SetItemTimes(t.Path("src/docs"), 1'400'000'000, 1'500'000'000);
    SetItemTimes(t.Path("src/sub/sub"), 1'050'000'000, 1'150'000'000);
    SetItemTimes(t.Path("src/out"), 1'600'000'000, 1'650'000'000);
    SetItemTimes(t.Path("src/c.txt"), 1'700'000'000, 1'700'000'000);

    const std::array<std::string, 3> old = {"1/1/2000", "1/1/2000", "1/1/2000"};
    CatalogueNode& list = tree.AddTopLevel(EntryWithTimes("list", "/l", old, true));
    list.AddChild(EntryWithTimes("a.txt", "/l/list", old));
    list.AddChild(EntryWithTimes("a.txt", "/l/other", old));  // same name, later: never matched
    list.AddChild(EntryWithTimes("report.doc", "/l/list", old));
    list.AddChild(EntryWithTimes(" b.txt ", "/l/list", old));
    // This unchecked c.txt is passed over; the checked c.txt after it takes the times of
    // src/c.txt.
    list.AddChild(EntryWithTimes("c.txt", "/l/list", old)).checked = false;
    list.AddChild(EntryWithTimes("c.txt", "/l/more", old));
    list.AddChild(EntryWithTimes("docs", "/l/list", old, true));
    list.AddChild(EntryWithTimes("out", "/l/list", old));
    list.AddChild(EntryWithTimes("deep.txt", "/l/list", old));
    list.AddChild(EntryWithTimes("sub", "/l/list", old, true));
    list.AddChild(EntryWithTimes("outside.txt", "/l/list", old));
    tree.AddObserver(&observer);
    ctrl.ColumnConfig = &config.Store();
  }
  // Detaches the observer before the catalogue it watches is destroyed.
  ~RelatedFilesTest() override { tree.RemoveObserver(&observer); }

  // name | copy-from name | copy-from path | Changed | previews
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    tree.Walk([&](const CatalogueNode& n) {
      const FileEntry& e = n.entry;
      std::string from = e.Text(ColumnKind::CopyFromFullPath);
      // Replaces the temporary folder's path by <src> so the expected lines do not depend on where
      // the temporary tree lives.
      if (from.rfind(src, 0) == 0) from = "<src>" + from.substr(src.size());
      lines.push_back(Line(e) + " " + e.Text(ColumnKind::CopyFromFileName) + " " + from);
    });
    return lines;
  }

  TempTree t;
  std::string src;
  TempConfig config;
  ScopedTimeZone zone;
  FakeFileSystem fs{FakeFileSystem::Backing::None, true};
  Catalogue tree;
  ListController ctrl;
  CountingObserver observer;
};

TEST_F(RelatedFilesTest, CopiesTheTimesOfTheLastSameNamedItemInSearchOrder) {
  // The winner depends on the listing order. When a.txt is listed before sub, src/sub/a.txt is
  // reached later and, as the last item of that name found, wins; otherwise src/a.txt does.
  const bool subWins = ListedBefore(src, "a.txt", "sub");
  const std::string aLine =
      subWins
          ? "a.txt 1 [1/1/2000|1/10/2008 10:20:00 PM|3/13/2011 8:06:40 AM] a.txt <src>/sub/a.txt"
          : "a.txt 1 [1/1/2000|9/9/2001 3:46:40 AM|11/9/2004 12:33:20 PM] a.txt <src>/a.txt";

  // Seven entries match: the first a.txt, ' b.txt ', the checked c.txt, docs, out, deep.txt and
  // sub, whose file src/sub/sub is found after the folder. report.doc differs in letter case,
  // outside.txt lies beyond the link, and Create keeps 1/1/2000 because it does not take part.
  const RelatedFilesResult r = ctrl.CopyFromRelatedFiles({false, true, true}, src);
  EXPECT_EQ(r.matched, 7u);
  const std::vector<std::string> expected = {
      "list 0 [1/1/2000|1/1/2000|1/1/2000]  ",
      aLine,
      "a.txt 0 [1/1/2000|1/1/2000|1/1/2000]  ",
      "report.doc 0 [1/1/2000|1/1/2000|1/1/2000]  ",
      Line(ctrl.FindCheckedEntryByName("b.txt")->entry) + " b.txt <src>/b.txt",
      "c.txt 0 [1/1/2000|1/1/2000|1/1/2000]  ",
      "c.txt 1 [1/1/2000|11/14/2023 11:13:20 PM|11/14/2023 11:13:20 PM] c.txt <src>/c.txt",
      "docs 1 [1/1/2000|5/13/2014 6:53:20 PM|7/14/2017 4:40:00 AM] docs <src>/docs",
      "out 1 [1/1/2000|9/13/2020 2:26:40 PM|4/15/2022 7:20:00 AM] out <src>/out",
      Line(ctrl.FindCheckedEntryByName("deep.txt")->entry) + " deep.txt <src>/sub/deep.txt",
      "sub 1 [1/1/2000|4/10/2003 8:40:00 PM|6/11/2006 6:26:40 AM] sub <src>/sub/sub",
      "outside.txt 0 [1/1/2000|1/1/2000|1/1/2000]  ",
  };
  EXPECT_EQ(Lines(), expected);
  // b.txt and deep.txt carry only the times their creation gave them, so their lines are built
  // from the entries and their pending write is checked here.
  EXPECT_EQ(ctrl.FindCheckedEntryByName("b.txt")->entry.PendingWrite, true);
  EXPECT_EQ(ctrl.FindCheckedEntryByName("deep.txt")->entry.PendingWrite, true);
  EXPECT_EQ(ctrl.ChangedKinds.values, (std::array<bool, 3>{false, true, true}));
  EXPECT_EQ(observer.told, 1);
  // "a.txt" and "sub" were found twice each; the second checked "a.txt" got nothing.
  EXPECT_EQ(r.namesFoundMoreThanOnce, 2u);
  EXPECT_EQ(r.entriesSharingAName, 1u);
  // The note puts both counts into words and points to matching by path.
  EXPECT_EQ(r.searchNote,
            "2 names were found more than once below the folder; each entry of such a name took "
            "the last one found. 1 checked entry shares its name with an earlier checked entry "
            "and got no times. Matching by path below the folder pairs mirrored trees entry by "
            "entry.");
}

TEST_F(RelatedFilesTest, OnlyTheKindsTakingPartAreCopiedButTheSourceIsAlwaysRecorded) {
  // The folder text holds '..' and a trailing slash; docs is still found, and the recorded source
  // is the folder text as given, without its trailing slash, plus the item name.
  ctrl.CopyFromRelatedFiles({false, false, true}, src + "/docs/../");
  const FileEntry& docs = ctrl.FindCheckedEntryByName("docs")->entry;
  EXPECT_EQ(Line(docs), "docs 1 [1/1/2000|1/1/2000|7/14/2017 4:40:00 AM]");
  EXPECT_EQ(docs.Text(ColumnKind::CopyFromFullPath), src + "/docs/../docs");
  EXPECT_EQ(ctrl.ChangedKinds.values, (std::array<bool, 3>{false, false, true}));

  // With Create taking part, an item with a birth time gives its own text; one without keeps the
  // preview.
  ctrl.CopyFromRelatedFiles({true, false, false}, src);
  // Whether the file system reports a birth time for the folder decides the expected Create: its
  // text when present, otherwise the 1/1/2000 preview stays.
  std::string reason;
  const auto info = platform::ReadPathItem(t.Path("src/docs"), reason);
  ASSERT_TRUE(info) << reason;
  EXPECT_EQ(docs.PreviewTime(TimeKind::Create),
            info->times.birth ? FileTimeToText(*info->times.birth, ctrl.Settings()) : "1/1/2000");
  EXPECT_EQ(docs.PreviewTime(TimeKind::Write), "7/14/2017 4:40:00 AM");
}

TEST_F(RelatedFilesTest, NoMatchOrAMissingFolderStillSetsTheFlagsAndShowsTheCopyFromColumns) {
  const std::vector<std::string> before = Lines();
  // An empty folder, a missing path and a path to a file all match nothing, yet the kinds taking
  // part are still flagged and the copy-from columns still shown.
  for (const std::string& folder : {t.Folder("empty"), t.Path("missing"), t.Path("src/a.txt")}) {
    SCOPED_TRACE(folder);
    // A fresh configuration for each folder, so columns 9 and 10 start hidden every time and one
    // run cannot satisfy the next run's check.
    TempConfig fresh;
    ctrl.ColumnConfig = &fresh.Store();
    ColumnList columns = fresh.Nodes();
    const RelatedFilesResult r = ctrl.CopyFromRelatedFiles({true, false, false}, folder);
    EXPECT_EQ(r.matched, 0u);
    EXPECT_EQ(Lines(), before);
    EXPECT_TRUE(ctrl.ChangedKinds[TimeKind::Create]);
    // The default document holds 11 descriptions and all report shown afterwards; columns was
    // taken before the call and still sees the change.
    EXPECT_EQ(r.columnShown, std::vector<bool>(11, true));
    EXPECT_TRUE(r.columnProblem.empty());
    EXPECT_TRUE(columns.Node(9).Visible());
    EXPECT_TRUE(columns.Node(10).Visible());
  }
}

// Configuration problems come back in columnProblem without undoing the copy: the match, the
// pending write and the copy-from name stay in every case.
TEST_F(RelatedFilesTest, AColumnConfigurationProblemIsReportedAndTheFoundTimesStay) {
  struct Case {
    const char* what;
    std::string document;
    std::vector<bool> shown;
    const char* problem;
  };
  const std::string node = "<node Name=\"File Name\" Visible=\"False\" Index=\"0\"/>";
  std::string ten, twelve;
  for (int i = 0; i < 10; ++i) ten += node;
  for (int i = 0; i < 12; ++i) twelve += node;
  // The copy-from columns sit at zero-based positions 9 and 10, so 11 descriptions are needed. Ten
  // or none give the problem text and no shown list; twelve hidden ones get only positions 9 and
  // 10 shown, the other ten staying hidden.
  const Case cases[] = {
      {"ten descriptions",
       "<config><nodes>" + ten + "</nodes></config>",
       {},
       "the column configuration holds 10 column descriptions, so the copy-from columns "
       "(positions 9 and 10) cannot be shown"},
      {"no nodes at all",
       "<config/>",
       {},
       "the column configuration holds 0 column descriptions, so the copy-from columns "
       "(positions 9 and 10) cannot be shown"},
      {"twelve hidden descriptions: only 9 and 10 become visible",
       "<config><nodes>" + twelve + "</nodes></config>",
       {false, false, false, false, false, false, false, false, false, true, true, false},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Catalogue fresh;
    ListController other(fresh, RegionalSettings::EnglishUnitedStates(), fs);
    fresh.AddTopLevel(EntryWithTimes("b.txt", "/l", {"1/1/2000", "1/1/2000", "1/1/2000"}));
    TempConfig store(c.document);
    other.ColumnConfig = &store.Store();
    const RelatedFilesResult r = other.CopyFromRelatedFiles({true, true, true}, src);
    EXPECT_EQ(r.matched, 1u);
    EXPECT_EQ(fresh.TopLevel()[0]->entry.PendingWrite, true);
    EXPECT_EQ(fresh.TopLevel()[0]->entry.Text(ColumnKind::CopyFromFileName), "b.txt");
    EXPECT_EQ(r.columnShown, c.shown);
    EXPECT_EQ(r.columnProblem, c.problem);
  }

  // A Visible that cannot be read names the attribute.
  std::string bad = "<config><nodes>";
  // Eleven descriptions, enough in number, but the fourth has a Visible of 'maybe' that cannot be
  // read as a flag.
  for (int i = 0; i < 11; ++i) bad += i == 3 ? "<node Visible=\"maybe\"/>" : node;
  TempConfig store(bad + "</nodes></config>");
  ctrl.ColumnConfig = &store.Store();
  const RelatedFilesResult r = ctrl.CopyFromRelatedFiles({true, true, true}, src);
  // The times still reach all seven matches, while the shown list stays empty and the problem
  // names the attribute.
  EXPECT_EQ(r.matched, 7u);
  EXPECT_TRUE(r.columnShown.empty());
  EXPECT_NE(r.columnProblem.find("Visible"), std::string::npos) << r.columnProblem;
}

TEST_F(RelatedFilesTest, TheListedFolderItselfGivesEachFileItsOwnTimesAndPath) {
  // Entries made from the files themselves, with previews set apart by an earlier change.
  Catalogue own;
  ListController c(own, RegionalSettings::EnglishUnitedStates(), fs);
  // Each entry is made from a file in src with its real access and write times, Create left empty.
  for (const char* name : {"a.txt", "b.txt", "Report.doc"}) {
    std::string reason;
    const std::string path = src + "/" + name;
    const auto info = platform::ReadPathItem(path, reason);
    ASSERT_TRUE(info) << reason;
    const auto text = [&](FileInstant i) { return FileTimeToText(i, c.Settings()); };
    own.AddTopLevel(
        EntryWithTimes(name, src, {"", text(info->times.access), text(info->times.write)}));
  }
  // Moves the previews to 1/1/1990 so the copy below visibly puts them back to the current times.
  c.SimpleChange({false, true, true}, {"", "1/1/1990", "1/1/1990"});

  // Copying from the entries' own folder, given with a trailing slash, pairs each file with
  // itself; the recorded path must equal the full path without a doubled separator.
  c.CopyFromRelatedFiles({false, true, true}, src + "/");
  own.Walk([&](const CatalogueNode& n) {
    const FileEntry& e = n.entry;
    EXPECT_EQ(e.PreviewTime(TimeKind::Access), e.CurrentTime(TimeKind::Access)) << e.FileName();
    EXPECT_EQ(e.PreviewTime(TimeKind::Write), e.CurrentTime(TimeKind::Write)) << e.FileName();
    EXPECT_EQ(e.Text(ColumnKind::CopyFromFullPath), e.FullPath());  // one "/" only
  });
}

TEST_F(RelatedFilesTest, NothingTakingPartOrNoFolderChangesNothing) {
  const std::vector<std::string> before = Lines();
  ColumnList columns = config.Nodes();
  // With no kind taking part nothing is matched and the column configuration is left alone, so
  // column 9 stays hidden.
  const RelatedFilesResult r = ctrl.CopyFromRelatedFiles({false, false, false}, src);
  EXPECT_EQ(r.matched, 0u);
  EXPECT_TRUE(r.columnShown.empty());
  EXPECT_FALSE(columns.Node(9).Visible());
  // An empty folder text throws std::invalid_argument before anything changes, so the lines, flags
  // and observer stay as they were.
  EXPECT_THROW(ctrl.CopyFromRelatedFiles({true, true, true}, ""), std::invalid_argument);
  EXPECT_FALSE(columns.Node(9).Visible());
  EXPECT_EQ(Lines(), before);
  EXPECT_EQ(ctrl.ChangedKinds.values, (std::array<bool, 3>{false, false, false}));
  EXPECT_EQ(observer.told, 0);
}

TEST(ApplyColumnVisibility, GivesEveryDescriptionsVisibleInOrder) {
  Catalogue tree;
  FakeFileSystem fs{FakeFileSystem::Backing::None, true};
  ListController ctrl(tree, RegionalSettings::EnglishUnitedStates(), fs);
  struct Case {
    const char* document;
    std::vector<bool> shown;  // empty: throws
  };
  // Visible is read from each node element of the nodes list in order, passing over comments and
  // other elements, with True, false and 1 all read as flags.
  const Case cases[] = {
      {"<config><nodes><node Visible=\"True\"/><!-- note --><node Visible=\"false\"/><other/>"
       "<node Visible=\"1\"/></nodes></config>",
       {true, false, true}},
      {"<config/>", {}},
      {"<config><nodes><node Visible=\"True\"/><node/></nodes></config>", {}},
  };
  for (const Case& c : cases) {
    TempConfig store(c.document);
    ctrl.ColumnConfig = &store.Store();
    // An empty expected list means a throw only when there are node elements, as with the node
    // lacking Visible; for <config/>, which has none, the result itself is empty.
    if (c.shown.empty() && store.Nodes().Count() > 0) {
      EXPECT_THROW(ctrl.ApplyColumnVisibility(), ConfigValueError) << c.document;
    } else {
      EXPECT_EQ(ctrl.ApplyColumnVisibility(), c.shown) << c.document;
    }
  }
}

// Mirrored trees: photos/{a,b}/IMG_0001.jpg beside backup/{a,b}/IMG_0001.jpg. By name, one photo
// takes the last backup found and the other gets nothing, and both are counted; by path, each
// photo takes the backup at its own place, the folders too, and the top folder the chosen one.
TEST(RelatedFilesByPath, MirroredTreesPairUpEntryByEntry) {
  ScopedTimeZone zone("Europe/Berlin");
  TempTree t;
  for (const char* folder : {"photos", "photos/a", "photos/b", "backup", "backup/a", "backup/b"})
    t.Folder(folder);
  for (const char* file :
       {"photos/a/IMG_0001.jpg", "photos/b/IMG_0001.jpg", "backup/a/IMG_0001.jpg",
        "backup/b/IMG_0001.jpg", "single.txt", "backup/single.txt"})
    t.File(file);
  t.File("photos/a/only-here.jpg");
  SetItemTimes(t.Path("backup/a/IMG_0001.jpg"), 1'000'000'000, 1'000'000'000);
  SetItemTimes(t.Path("backup/b/IMG_0001.jpg"), 1'100'000'000, 1'100'000'000);
  SetItemTimes(t.Path("backup/a"), 1'200'000'000, 1'200'000'000);
  SetItemTimes(t.Path("backup"), 1'300'000'000, 1'300'000'000);
  SetItemTimes(t.Path("backup/single.txt"), 1'400'000'000, 1'400'000'000);
  const RegionalSettings us = RegionalSettings::EnglishUnitedStates();

  // Builds a fresh list from the photos folder plus the top-level single.txt and copies only Write
  // from backup under the given rule. It then maps each entry's path below the temporary root to
  // its source's path there, empty when nothing was copied.
  const auto copyFrom = [&](RelatedMatchRule rule) {
    Catalogue list;
    AddFolder(list, t.Path("photos"), us);
    AddFileEntry(t.Path("single.txt"), list, us);
    ConfigStore columns = ConfigStore::BuiltInOnly();
    ListController ctrl(list, us);
    ctrl.ColumnConfig = &columns;
    const RelatedFilesResult r =
        ctrl.CopyFromRelatedFiles({false, false, true}, t.Path("backup"), rule);
    std::map<std::string, std::string> from;  // below the temporary folder: copied from
    list.Walk([&](const CatalogueNode& n) {
      const std::string source = n.entry.Text(ColumnKind::CopyFromFullPath);
      // substr(size + 1) drops the root and the separator after it.
      from[n.entry.FullPath().substr(t.Root().size() + 1)] =
          source.empty() ? "" : source.substr(t.Root().size() + 1);
    });
    return std::pair{r, from};
  };

  const auto [byName, nameSources] = copyFrom(RelatedMatchRule::Name);
  EXPECT_EQ(byName.namesFoundMoreThanOnce, 1u);  // IMG_0001.jpg
  EXPECT_EQ(byName.entriesSharingAName, 1u);     // the second photo
  // Whichever photo the list walks first takes a backup; the other gets nothing.
  EXPECT_NE(nameSources.at("photos/a/IMG_0001.jpg").empty(),
            nameSources.at("photos/b/IMG_0001.jpg").empty());
  EXPECT_FALSE(byName.searchNote.empty());

  // By path each entry takes the item at the same place below backup, and the top folder takes
  // backup itself. only-here.jpg has no counterpart, and nothing is counted twice or noted.
  const auto [byPath, pathSources] = copyFrom(RelatedMatchRule::Path);
  const std::map<std::string, std::string> expected = {
      {"photos", "backup"},
      {"photos/a", "backup/a"},
      {"photos/a/IMG_0001.jpg", "backup/a/IMG_0001.jpg"},
      {"photos/a/only-here.jpg", ""},
      {"photos/b", "backup/b"},
      {"photos/b/IMG_0001.jpg", "backup/b/IMG_0001.jpg"},
      {"single.txt", "backup/single.txt"},  // a top-level file: by its name
  };
  EXPECT_EQ(pathSources, expected);
  // Six matches: photos, its two subfolders, the two photos and single.txt.
  EXPECT_EQ(byPath.matched, 6u);
  EXPECT_EQ(byPath.namesFoundMoreThanOnce, 0u);
  EXPECT_TRUE(byPath.searchNote.empty());
}

// The search alone touches nothing, tells its progress and stops when asked; a cancelled search
// changes nothing when finished.
TEST_F(RelatedFilesTest, TheSearchAloneChangesNothingAndACancelledOneIsDropped) {
  for (const RelatedMatchRule rule : {RelatedMatchRule::Name, RelatedMatchRule::Path}) {
    std::size_t told = 0;
    // The callback gets the count of items seen so far and returns whether to go on; the search
    // alone notifies no observer.
    RelatedSearch search = ctrl.SearchRelatedFiles(src, rule, [&](std::size_t n) {
      told = n;
      return true;
    });
    EXPECT_GT(told, 0u);
    EXPECT_FALSE(search.cancelled);
    EXPECT_EQ(observer.told, 0);

    // Returning n < 2 asks to stop once two items are counted, which marks the search cancelled.
    RelatedSearch stopped = ctrl.SearchRelatedFiles(src, rule, [](std::size_t n) { return n < 2; });
    EXPECT_TRUE(stopped.cancelled);
    // Finishing a cancelled search copies nothing, notifies nobody and flags no kind. A search
    // that merely found nothing differs: it still flags the kinds taking part.
    const RelatedFilesResult r = ctrl.FinishCopyFromRelatedFiles({false, true, true}, stopped);
    EXPECT_EQ(r.matched, 0u);
    EXPECT_EQ(observer.told, 0);
    EXPECT_FALSE(AnyKind(ctrl.ChangedKinds));
  }
  // The empty-folder check also applies to the search alone, with the callback left out.
  EXPECT_THROW(ctrl.SearchRelatedFiles("", RelatedMatchRule::Path), std::invalid_argument);
}

}  // namespace
}  // namespace stampwright::testing
