#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/output_table.h"
#include "cli/shift_amount.h"
#include "core/catalogue/column_kind.h"
#include "core/changers/content_date_search.h"
#include "core/changers/related_files.h"

namespace stampwright::cli {

enum class Subcommand { List, Set, Shift, CopyOther, CopyRelated, FromContents, Undo, History };

// A command line, read but not yet run. Per time kind (Create, Access, Write) the values of the
// options that name one; which of them a subcommand uses depends on the subcommand.
struct CommandLine {
  std::optional<Subcommand> subcommand;  // nullopt: no subcommand (only --help or --version)
  bool help = false;                     // print the usage of the subcommand (or of all)
  bool version = false;

  std::vector<std::string> operands;             // PATH... or, for undo, the journal if any
  PerKind<std::optional<std::string>> setTimes;  // set: T per kind, as given
  PerKind<std::optional<KindShift>> shifts;      // shift: D per kind
  PerKind<std::optional<TimeKind>> copySources;  // copy-other: K per kind
  PerKind<bool> copyKinds;                       // copy-related: kinds to copy
  bool copyKindsByFileSystem = false;     // copy-related without kinds: what each file system sets
  std::string fromFolder;                 // copy-related --from
  PerKind<bool> contentKinds;             // from-contents: kinds to set
  bool contentKindsByFileSystem = false;  // from-contents without kinds: what each file system sets
  ContentDateOptions contentOptions;      // from-contents: --source, --pattern, --zone
  RelatedMatchRule match = RelatedMatchRule::Name;  // copy-related --match name|path

  bool apply = false;
  std::optional<std::string> journal;  // --journal FILE
  OutputFormat format = OutputFormat::Text;
};

// Reads the arguments after the program name. Throws UsageError for anything that cannot be run.
CommandLine ParseCommandLine(const std::vector<std::string_view>& args);

// The name a subcommand is called by ("copy-other"), and the reverse.
std::string_view SubcommandName(Subcommand s);
std::optional<Subcommand> SubcommandNamed(std::string_view name);

// The help text: of one subcommand, or the overview of all of them.
std::string UsageText(std::optional<Subcommand> subcommand);

}  // namespace stampwright::cli
