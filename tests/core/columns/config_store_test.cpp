/*
 * Tests ConfigStore, which owns the configuration file for a run: its constructor loads the file,
 * writes the default document when none exists, or records a ConfigProblem and serves the built-in
 * default from memory when the file is unusable. FileProtected marks a user file that Save must
 * then leave untouched. Otherwise Save writes the document without its XML declaration, leaves no
 * temporary file behind and keeps the replaced file's permissions. BuildColumns reads the typed
 * column values and switches the store to the default when they fail. ChooseConfigFileName and the
 * platform helpers that decide where the file lives are tested as well.
 */
#include "core/columns/config_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/columns/default_config_document.h"
#include "core/platform/file_places.h"
#include "support/temp_tree.h"

namespace stampwright {
namespace {

using TempFolder = testing::TempTree;

// Reads the raw bytes of the whole file; a file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Binary mode avoids newline translation, and trunc replaces any earlier content.
void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

// Returns names only, in directory_iterator order, which is unspecified, so it is compared only
// against single-entry listings.
std::vector<std::string> FolderListing(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.push_back(e.path().filename().string());
  }
  return names;
}

TEST(ConfigStore, FirstStartWritesTheDefaultAndASaveWritesTheDocumentWithoutDeclaration) {
  TempFolder dir;
  const std::string file = dir.Path("StampwrightConfig.xml");
  {
    // No file exists yet, so the constructor writes the default byte for byte, declaration
    // included.
    ConfigStore config(file);
    EXPECT_FALSE(config.Problem().has_value());
    EXPECT_EQ(config.ConfigFileName(), file);
    EXPECT_EQ(ReadFile(file), kDefaultConfigDocument);
    EXPECT_EQ(config.Root().nodes().Count(), 11u);

    // Node 2 is "File Size", whose default width is 84.
    config.Root().nodes().Node(2).SetWidth(95);
    config.Save();
  }
  // The default without its declaration, with the one width changed.
  std::string expected(kDefaultConfigDocument.substr(kDefaultConfigDocument.find("<config")));
  // 10 is the length of Width="84" and of its replacement; File Size is the only default column
  // with width 84, so the first match is the right one.
  expected.replace(expected.find("Width=\"84\""), 10, "Width=\"95\"");
  const std::string saved = ReadFile(file);
  EXPECT_EQ(saved, expected);
  // Only the file itself: the temporary file of the save is gone.
  EXPECT_EQ(FolderListing(dir.Root()), std::vector<std::string>{"StampwrightConfig.xml"});

  // A second run loads the saved file as it is and does not rewrite it.
  ConfigStore again(file);
  EXPECT_FALSE(again.Problem().has_value());
  EXPECT_EQ(again.Root().nodes().Node(2).Width(), 95);
  EXPECT_EQ(ReadFile(file), saved);
}

TEST(ConfigStore, AnUnusableFileIsReportedDefaultedAndLeftUntouchedAlsoBySave) {
  struct Case {
    const char* what;
    std::string content;
    int line;  // expected place of the fault, 0 for none
  };
  // "malformed" leaves a node unclosed, failing at the fourth line; "other root" is well-formed
  // XML with no place to report, hence 0; the empty text fails on its first line.
  const std::vector<Case> cases = {
      {"malformed", "<config versionNo=\"2\">\n\t<nodes>\n\t\t<node Name=\"x\">\n</config>", 4},
      {"other root", "<settings><nodes/></settings>", 0},
      {"empty", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::string file = dir.Path("StampwrightConfig.xml");
    WriteFile(file, c.content);

    ConfigStore config(file);
    ASSERT_TRUE(config.Problem().has_value());
    // The file exists but is unusable in every case here, so it must be protected from Save.
    EXPECT_TRUE(config.FileProtected());
    const ConfigProblem& p = *config.Problem();
    EXPECT_EQ(p.fileName, file);
    EXPECT_FALSE(p.reason.empty());
    EXPECT_EQ(p.line, c.line);
    EXPECT_NE(p.Message().find(file), std::string::npos) << p.Message();
    // A column is expected only when the fault has a place.
    if (c.line > 0) {
      EXPECT_GT(p.column, 0);
      EXPECT_NE(p.Message().find("line " + std::to_string(c.line)), std::string::npos)
          << p.Message();
    }

    // The built-in columns serve for this run...
    ASSERT_EQ(config.Root().nodes().Count(), 11u);
    EXPECT_EQ(config.Root().nodes().Node(0).Name(), "File Name");
    // ...and closing does not write over the user's file.
    config.Root().nodes().Node(0).SetWidth(10);
    config.Save();
    // Unchanged content and a one-entry listing show that Save wrote nothing, not even a temporary
    // file.
    EXPECT_EQ(ReadFile(file), c.content);
    EXPECT_EQ(FolderListing(dir.Root()), std::vector<std::string>{"StampwrightConfig.xml"});
  }
}

TEST(ConfigStore, AFileThatCannotBeReadIsReportedAndLeftInPlace) {
  TempFolder dir;
  const std::string file = dir.Path("StampwrightConfig.xml");
  // A folder sits at the file's path, so opening it as a file fails.
  std::filesystem::create_directory(file);  // something is there, but it is no file

  ConfigStore config(file);
  ASSERT_TRUE(config.Problem().has_value());
  EXPECT_TRUE(config.FileProtected());
  EXPECT_EQ(config.Root().nodes().Count(), 11u);
  config.Save();
  EXPECT_TRUE(std::filesystem::is_directory(file));
}

TEST(ConfigStore, WellFormedColumnsThatCannotBeUsedGiveTheDefaultColumnsAndAreNeverRewritten) {
  // One fully valid node, reused as the base of the cases below.
  const std::string node0 =
      R"(<node Name="File Name" Visible="True" Index="0" DefaultExport="True" Width="172" )"
      R"(ReadOnly="True" Align="left"/>)";
  std::string badVisible = node0;
  // The first "True" belongs to Visible, the earliest boolean attribute; 6 is the length of "True"
  // with its quotes.
  badVisible.replace(badVisible.find("\"True\""), 6, "\"yes\"");
  struct Case {
    const char* what;
    std::string content;
    const char* reason;
  };
  // Each reason is a fragment the error text must contain; the bad Visible sits on a second node
  // after a good one, so one bad node is enough to reject the whole list.
  const std::vector<Case> cases = {
      {"width not a number",
       R"(<config><nodes><node Name="File Name" Width="abc"/></nodes></config>)",
       "'abc' is not a valid integer value for Width"},
      {"visible not a boolean", "<config><nodes>" + node0 + badVisible + "</nodes></config>",
       "'yes' is not a valid boolean value for Visible"},
      {"no descriptions", "<config versionNo=\"2\"><nodes/></config>", "describes no columns"},
      {"no list", "<config/>", "describes no columns"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::string file = dir.Path("StampwrightConfig.xml");
    WriteFile(file, c.content);

    ConfigStore config(file);
    // These files parse, so the typed values are read only here; a failure switches the whole
    // store to the default and sets Problem, as the following checks show.
    const BuiltColumns built = config.BuildColumns();
    // The default's eleven columns, not what could be read of the file's.
    ASSERT_EQ(built.columns.size(), 11u);
    EXPECT_EQ(built.columns[0].caption, "File Name");
    EXPECT_EQ(built.columns[0].width, 172);
    // Column 9 is "Copy From File Name", hidden in the default.
    EXPECT_FALSE(built.columns[9].shown);
    EXPECT_NE(built.error.find(c.reason), std::string::npos) << built.error;
    ASSERT_TRUE(config.Problem().has_value());
    EXPECT_NE(config.Problem()->Message().find(c.reason), std::string::npos);
    // Every later use of the document (cell texts, header clicks, the save) sees the default too.
    EXPECT_EQ(config.Root().nodes().Count(), 11u);
    EXPECT_TRUE(config.FileProtected());
    config.Root().nodes().Node(0).SetWidth(10);
    config.Save();
    EXPECT_EQ(ReadFile(file), c.content);
  }

  // A usable file stays in use.
  TempFolder dir;
  const std::string file = dir.Path("StampwrightConfig.xml");
  WriteFile(file, "<config><nodes>" + node0 + "</nodes></config>");
  ConfigStore config(file);
  // Only one column comes back, which proves the file's own list is in use rather than the
  // default.
  EXPECT_EQ(config.BuildColumns().columns.size(), 1u);
  EXPECT_FALSE(config.Problem().has_value());
  EXPECT_FALSE(config.FileProtected());
}

TEST(ConfigStore, AFifoIsReportedWithoutWaitingForAWriter) {
  TempFolder dir;
  const std::string file = dir.Path("StampwrightConfig.xml");
  // A named pipe: opening it to read blocks until some writer opens it.
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  // Built aside, so that a store that blocks fails the test instead of hanging it.
  auto made = std::async(std::launch::async, [&] { return std::make_unique<ConfigStore>(file); });
  if (made.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "the store waits for a writer of the FIFO";
    // Opening the pipe for writing without blocking releases a reader stuck in open, so
    // made.wait() can return.
    const int writer = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
    made.wait();
    if (writer >= 0) ::close(writer);
    return;
  }
  const std::unique_ptr<ConfigStore> config = made.get();
  ASSERT_TRUE(config->Problem().has_value());
  EXPECT_NE(config->Problem()->reason.find("not a regular file"), std::string::npos)
      << config->Problem()->reason;
  EXPECT_TRUE(config->FileProtected());
  EXPECT_EQ(config->BuildColumns().columns.size(), 11u);
  config->Save();
  // lstat examines the path itself, showing that Save left the pipe in place.
  struct stat st {};
  ASSERT_EQ(::lstat(file.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(ConfigStore, WhenTheDefaultCannotBeWrittenItServesFromMemoryAndSaveRaises) {
  TempFolder dir;
  WriteFile(dir.Path("plain-file"), "x");
  // A plain file stands where a folder is needed, so the parent folders cannot be created and the
  // default cannot be written.
  const std::string file = dir.Path("plain-file/stampwright/StampwrightConfig.xml");

  ConfigStore config(file);
  ASSERT_TRUE(config.Problem().has_value());
  // No user file exists to protect, so Save attempts the write and must throw an error that names
  // the path.
  EXPECT_FALSE(config.FileProtected());
  EXPECT_EQ(config.Root().nodes().Count(), 11u);
  try {
    config.Save();
    FAIL() << "Save reported success";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
  }
}

TEST(ConfigStore, TheFallbackPlaceIsCreatedWithItsFolders) {
  TempFolder dir;
  // Both folder levels are missing and must be created along with the file.
  const std::string file = dir.Path("config-home/stampwright/StampwrightConfig.xml");
  ConfigStore config(file);
  EXPECT_FALSE(config.Problem().has_value());
  EXPECT_EQ(ReadFile(file), kDefaultConfigDocument);
}

TEST(ConfigStore, SaveKeepsThePermissionsOfTheFileItReplaces) {
  TempFolder dir;
  const std::string file = dir.Path("StampwrightConfig.xml");
  WriteFile(file, std::string(kDefaultConfigDocument));
  // Save must give the replacing file the mode of the one it replaces; the mask keeps only
  // permission and special bits.
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  ConfigStore config(file);
  config.Save();
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(ConfigPlace, BesideTheExecutableWhenTheFileIsThereOrTheFolderIsWritable) {
  struct Case {
    bool fileThere;
    bool writable;
    std::string home;
    std::string expected;
  };
  // A present file or a writable program folder keeps the file beside the executable; otherwise it
  // goes under the user config home in a stampwright folder, with a trailing slash not doubled,
  // and an empty home falls back to the program folder.
  const std::vector<Case> cases = {
      {true, true, "/home/u/.config", "/opt/sw/StampwrightConfig.xml"},
      {true, false, "/home/u/.config", "/opt/sw/StampwrightConfig.xml"},
      {false, true, "/home/u/.config", "/opt/sw/StampwrightConfig.xml"},
      {false, false, "/home/u/.config", "/home/u/.config/stampwright/StampwrightConfig.xml"},
      {false, false, "/cfg/", "/cfg/stampwright/StampwrightConfig.xml"},
      {false, false, "", "/opt/sw/StampwrightConfig.xml"},  // nowhere else to go
  };
  for (const Case& c : cases) {
    ConfigPlaceFacts facts{"/opt/sw", c.fileThere, c.writable, c.home};
    EXPECT_EQ(ChooseConfigFileName(facts), c.expected)
        << c.fileThere << c.writable << " " << c.home;
  }
}

TEST(ConfigPlace, TheCurrentFolderChangesNothing) {
  // The name comes from the executable's folder, which must be absolute for the current folder to
  // have no effect.
  const std::string before = ProgramConfigFileName();
  const std::string exeFolder = platform::ExecutableFolder();
  ASSERT_FALSE(exeFolder.empty());
  EXPECT_EQ(exeFolder.front(), '/');

  TempFolder elsewhere;
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(elsewhere.Root());
  const std::string after = ProgramConfigFileName();
  // The old folder is restored before any check, so a failure here does not leave later tests in
  // the temporary folder.
  std::filesystem::current_path(old);

  EXPECT_EQ(after, before);
  EXPECT_EQ(after.rfind(elsewhere.Root(), 0), std::string::npos);
  // Asking for the name must not create a file in the current folder.
  EXPECT_FALSE(platform::PathExists(elsewhere.Path("StampwrightConfig.xml")));
}

TEST(ConfigPlace, TheUserConfigFolderComesFromTheEnvironment) {
  // The values are copied into strings so they can be restored once setenv has changed the
  // environment.
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  const std::string savedXdg = oldXdg ? oldXdg : "";
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";

  setenv("XDG_CONFIG_HOME", "/xdg/conf", 1);
  EXPECT_EQ(platform::UserConfigHome(), "/xdg/conf");
  // A relative XDG_CONFIG_HOME is ignored, so the result falls back to HOME followed by .config.
  setenv("XDG_CONFIG_HOME", "relative/conf", 1);  // not absolute: ignored
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(platform::UserConfigHome(), "/home/someone/.config");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(platform::UserConfigHome(), "/home/someone/.config");

  // Each variable is put back, or unset if it was absent, so later tests see the original
  // environment.
  if (oldXdg) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  if (oldHome) {
    setenv("HOME", savedHome.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
}

}  // namespace
}  // namespace stampwright
