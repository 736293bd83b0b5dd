/*
 * Checks ParseCommandLine, which turns an argument list into a CommandLine. That result holds the
 * subcommand, per-kind set times, shifts, copy sources, content options, output format, the apply
 * flag, the journal and the operands. Each test passes literal argument lists through the Parse
 * helper and reads the fields back. Help and version requests are accepted even with required
 * arguments missing, and every command line that cannot run must throw UsageError with a message
 * containing a given phrase. UsageText, SubcommandName and SubcommandNamed are checked to
 * round-trip for every subcommand.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include "cli/usage_error.h"

namespace stampwright::cli {
namespace {

// Copies the brace list into the vector of string_view that ParseCommandLine takes. The literals
// live for the whole test, so the views stay valid.
CommandLine Parse(std::initializer_list<std::string_view> args) {
  return ParseCommandLine(std::vector<std::string_view>(args));
}

TEST(ParseCommandLine, ReadsTheOptionsOfEachSubcommand) {
  // Mixes a value given as the next argument, the --option=value form, and "--", after which "--b"
  // is taken as an operand rather than an option.
  const CommandLine set = Parse({"set", "--write", "2024-02-29 13:05:00", "a", "--access=1/2/2024",
                                 "--apply", "--journal", "j.txt", "--", "--b"});
  EXPECT_EQ(set.subcommand, Subcommand::Set);
  // Create was not named, so its optional stays empty, while Access and Write hold their text
  // exactly as typed, not yet parsed into times.
  EXPECT_FALSE(set.setTimes[TimeKind::Create]);
  EXPECT_EQ(set.setTimes[TimeKind::Access], "1/2/2024");
  EXPECT_EQ(set.setTimes[TimeKind::Write], "2024-02-29 13:05:00");
  EXPECT_TRUE(set.apply);
  EXPECT_EQ(set.journal, "j.txt");
  EXPECT_EQ(set.operands, (std::vector<std::string>{"a", "--b"}));

  const CommandLine shift = Parse({"shift", "--create", "-90min", "--format", "json", "p"});
  ASSERT_TRUE(shift.shifts[TimeKind::Create]);
  // "-90min" is expected as false together with the text "0,0,0,0,90,0", with the 90 minutes in
  // the fifth of six comma-separated fields.
  EXPECT_EQ(*shift.shifts[TimeKind::Create], (KindShift{false, "0,0,0,0,90,0"}));
  EXPECT_FALSE(shift.shifts[TimeKind::Access]);
  EXPECT_EQ(shift.format, OutputFormat::Json);
  EXPECT_FALSE(shift.apply);

  const CommandLine other =
      Parse({"copy-other", "--create-from", "write", "--write-from=access", "p"});
  EXPECT_EQ(other.copySources[TimeKind::Create], TimeKind::Write);
  EXPECT_FALSE(other.copySources[TimeKind::Access]);
  EXPECT_EQ(other.copySources[TimeKind::Write], TimeKind::Access);

  const CommandLine related = Parse({"copy-related", "--from", "/src", "--access", "p", "q"});
  EXPECT_EQ(related.fromFolder, "/src");
  // Only --access was named and only the middle slot is set, so PerKind runs create, access,
  // write.
  EXPECT_EQ(related.copyKinds, (PerKind<bool>{false, true, false}));
  EXPECT_EQ(related.operands.size(), 2u);
  // No kind named: all three, as the window's dialog starts.
  EXPECT_EQ(Parse({"copy-related", "--from", "/src", "p"}).copyKinds,
            (PerKind<bool>{true, true, true}));

  const CommandLine contents = Parse({"from-contents", "--write", "--source", "name,exif",
                                      "--pattern", "x%d.%m.%Y", "--zone=+09:00", "p"});
  EXPECT_EQ(contents.subcommand, Subcommand::FromContents);
  // Only --write was named, so only the last slot is true.
  EXPECT_EQ(contents.contentKinds, (PerKind<bool>{false, false, true}));
  // "exif" is read as DateSource::Photo, and the order follows the --source list exactly.
  EXPECT_EQ(contents.contentOptions.order,
            (std::vector<DateSource>{DateSource::Name, DateSource::Photo}));
  ASSERT_TRUE(contents.contentOptions.namePattern);
  EXPECT_EQ(contents.contentOptions.namePattern->Text(), "x%d.%m.%Y");
  // "+09:00" is stored as 9 × 3600 = 32,400 seconds.
  EXPECT_EQ(contents.contentOptions.zone.offsetSeconds, 9 * 3600);
  // No kind named: what each entry's file system can set; every source, in the machine's zone.
  const CommandLine plain = Parse({"from-contents", "p"});
  EXPECT_EQ(plain.contentKinds, (PerKind<bool>{true, true, true}));
  // The flag records that the all-true kinds came from naming none. Naming any kind, as --write
  // does above, clears it.
  EXPECT_TRUE(plain.contentKindsByFileSystem);
  EXPECT_FALSE(contents.contentKindsByFileSystem);
  EXPECT_EQ(plain.contentOptions.order,
            (std::vector<DateSource>{DateSource::Photo, DateSource::Video, DateSource::Name}));
  EXPECT_FALSE(plain.contentOptions.namePattern);
  EXPECT_FALSE(plain.contentOptions.zone.offsetSeconds);

  const CommandLine undo = Parse({"undo", "/j"});
  EXPECT_EQ(undo.subcommand, Subcommand::Undo);
  EXPECT_EQ(undo.operands, std::vector<std::string>{"/j"});
  EXPECT_TRUE(Parse({"undo"}).operands.empty());  // the newest apply of the history
  EXPECT_EQ(Parse({"history", "--format", "tsv"}).format, OutputFormat::Tsv);
  // A lone "-" is kept as an operand, not read as an option.
  EXPECT_EQ(Parse({"list", "-"}).operands, std::vector<std::string>{"-"});
}

TEST(ParseCommandLine, HelpWinsOverMissingArgumentsAndNamesItsSubcommand) {
  EXPECT_TRUE(Parse({"--help"}).help);
  // The subcommand optional stays empty when --help comes before any subcommand.
  EXPECT_FALSE(Parse({"--help"}).subcommand);
  EXPECT_TRUE(Parse({"--version"}).version);
  const CommandLine h = Parse({"set", "--help"});
  EXPECT_TRUE(h.help);
  EXPECT_EQ(h.subcommand, Subcommand::Set);
  // "help NAME" sets the subcommand to NAME, the same as NAME --help.
  EXPECT_EQ(Parse({"help", "copy-related"}).subcommand, Subcommand::CopyRelated);
  EXPECT_TRUE(Parse({"undo", "-h"}).help);
  for (const Subcommand s :
       {Subcommand::List, Subcommand::Set, Subcommand::Shift, Subcommand::CopyOther,
        Subcommand::CopyRelated, Subcommand::FromContents, Subcommand::Undo, Subcommand::History}) {
    const std::string text = UsageText(s);
    // Each usage text opens with the subcommand's own name, and SubcommandNamed must map that name
    // back to the same value.
    EXPECT_TRUE(text.starts_with("Usage: stampwright-cli " + std::string(SubcommandName(s))))
        << text;
    EXPECT_EQ(SubcommandNamed(SubcommandName(s)), s);
  }
}

TEST(ParseCommandLine, RejectsCommandLinesThatCannotRunWithAReason) {
  struct Case {
    std::vector<std::string_view> args;
    const char* reason;
  };
  // Each reason is only a fragment, found by substring search, so a message may say more than it.
  // The cases cover options that do not belong to a subcommand, options that may take no value,
  // --journal without --apply, and --format with --apply.
  const Case cases[] = {
      {{}, "no command"},
      {{"frobnicate"}, "unknown command"},
      {{"help", "nope"}, "unknown command"},
      {{"list"}, "no PATH"},
      {{"list", "--apply", "p"}, "unknown option '--apply'"},
      {{"list", "--format", "xml", "p"}, "unknown format 'xml'"},
      {{"list", "--format"}, "needs a value"},
      {{"set", "p"}, "at least one of --create"},
      {{"set", "--write", "1/1/2024", "--journal", "j", "p"}, "only used with --apply"},
      {{"set", "--write", "1/1/2024", "--apply", "--format", "json", "p"}, "--format is for"},
      {{"set", "--apply=yes", "--write", "1/1/2024", "p"}, "takes no value"},
      {{"shift", "--write", "+1x", "p"}, "unknown unit"},
      {{"shift", "--create-from", "write", "p"}, "unknown option"},
      {{"copy-other", "--write-from", "write", "p"}, "onto itself"},
      {{"copy-other", "--write-from", "modify", "p"}, "takes create, access or write"},
      {{"copy-related", "--create", "p"}, "--from DIR is needed"},
      {{"copy-related", "--from", "/d", "--write=1", "p"}, "takes no value"},
      {{"from-contents", "--source", "exif,photo", "p"},
       "--source: \"photo\" is not a date source"},
      {{"from-contents", "--source", "name,name", "p"}, "named twice"},
      {{"from-contents", "--pattern", "%Y-%m", "p"}, "--pattern: the pattern \"%Y-%m\" needs"},
      {{"from-contents", "--pattern", "%Y%m%d%q", "p"}, "%q in the pattern"},
      {{"from-contents", "--zone", "Mars/Olympus", "p"}, "--zone: \"Mars/Olympus\" is not a zone"},
      {{"from-contents", "--zone", "+20:00", "p"}, "beyond 18 hours"},
      {{"from-contents", "--from", "/d", "p"}, "unknown option '--from'"},
      {{"from-contents", "--write"}, "no PATH"},
      {{"undo", "a", "b"}, "at most one journal"},
      {{"history", "a"}, "takes no arguments"},
      {{"undo", "--apply", "a"}, "unknown option"},
  };
  for (const Case& c : cases) {
    std::string shown;
    // Builds a trace label from the arguments, so a failing case can be identified in the output.
    for (auto a : c.args) shown += std::string(a) + " ";
    SCOPED_TRACE(shown);
    try {
      ParseCommandLine(c.args);
      // Reached only when ParseCommandLine returned instead of throwing.
      ADD_FAILURE() << "accepted";
    } catch (const UsageError& e) {
      // Only UsageError is caught here; any other exception escapes and fails the test.
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace stampwright::cli
