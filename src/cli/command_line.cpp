/*
 * Turns the words of a stampwright-cli command line into a CommandLine and holds the help texts.
 * ParseCommandLine looks only at the first word for -h, --help, --version or help, and otherwise
 * names the subcommand and hands the remaining words to SubcommandReader. The reader takes options
 * and operands in one pass, so that an option's value is checked as it is read, and then runs
 * Check, which rejects combinations that cannot run and fills in default time kinds. Every problem
 * is thrown as a UsageError, prefixed with the subcommand's name once one is known; UsageText
 * picks the help text for a subcommand or the overview.
 */
#include "cli/command_line.h"

#include "cli/usage_error.h"

#include <stdexcept>

namespace stampwright::cli {
namespace {

// The position of each name is the TimeKind value it stands for: TimeKindNamed and ReadKindOption
// cast between the index and TimeKind, so this order must follow the enumeration's.
constexpr std::array<std::string_view, 3> kKindOptions = {"create", "access", "write"};

// Returned by UsageText when no subcommand is named, as for a bare -h or help.
constexpr std::string_view kOverview = R"(Usage: stampwright-cli COMMAND [OPTION]... ARGUMENT...

Reads and changes the creation, last-access and last-write times of files and
folder trees. A folder is read with everything below it, a file on its own.

Commands:
  list PATH...
      print the current times
  set [--create T] [--access T] [--write T] PATH...
      give the times fixed values
  shift [--create D] [--access D] [--write D] PATH...
      move the times forward or back
  copy-other [--create-from K] [--access-from K] [--write-from K] PATH...
      copy another time of the same file or folder
  copy-related --from DIR [--match name|path] [--create] [--access] [--write] PATH...
      copy the times of the same-named files and folders found below DIR
  from-contents [--create] [--access] [--write] [--source LIST] PATH...
      set the times that photos, videos and file names state
  undo [JOURNAL]
      write back the times that an apply recorded before it changed them: the
      newest apply of the undo history, or the one of JOURNAL
  history
      list the applies that undo can step back through, newest first

The change commands only print what they would do unless --apply is given.
Run 'stampwright-cli COMMAND --help' for the options of a command.

Exit status: 0 when every entry was written (in a dry run: every new time could
be worked out), 1 when some entry failed, 2 for a command line that cannot run.
)";

// Appended to the usage of every subcommand for which IsChange is true, the ones that accept
// --apply and --journal.
constexpr std::string_view kChangeOptions =
    R"(  --apply          write the new times; without it nothing is written
  --journal FILE   with --apply: record the times being replaced in FILE, for
                   undo; FILE must be new or a journal of this program. By
                   default a new journal of the undo history, in
                   $XDG_STATE_HOME/stampwright/ (~/.local/state/stampwright/),
                   whose path is printed; the newest 20 are kept
  --format FORMAT  output of the dry run: text (default), tsv or json
  -h, --help       print this help
)";

// Appended to the usage of every subcommand that takes --format except history.
constexpr std::string_view kFormatNote = R"(
Output: text lines its columns up; tsv writes a backslash, tab, newline or
carriage return inside a field as \\, \t, \n, \r; json is an array of objects
in which every byte of a path that is not valid UTF-8 is written as \udcXX
(XX its value, Python's "surrogateescape"). An empty time (a creation time
the file system does not keep) is null in json.
)";

// Appended to set, shift, copy-other and copy-related but not to from-contents, whose own text
// says which times each file system can set.
constexpr std::string_view kCreationNote = R"(
Creation times can be set on NTFS (ntfs-3g) and SMB/CIFS mounts only. On any
other file system an entry whose creation time would change fails, naming the
file system, and nothing of it is written.
)";

std::string ListUsage() {
  return std::string(R"(Usage: stampwright-cli list [--format FORMAT] PATH...

Prints the creation, last-access and last-write times of every file and
folder, as the window shows them, followed by the path.

  --format FORMAT  text (default), tsv or json
  -h, --help       print this help
)") + std::string(kFormatNote);
}

std::string SetUsage() {
  return std::string(
             R"(Usage: stampwright-cli set [--create T] [--access T] [--write T] [OPTION]... PATH...

Gives every file and folder the same times. Prints, for every entry, the
current and the new times of the kinds given, then the path; with --apply it
writes them and prints the report of the apply.

  --create T, --access T, --write T
                   the new creation, last-access or last-write time; at least
                   one is needed. T is a date and time as the window shows them
                   in your locale, or ISO 8601: 2024-02-29 13:05:00 or
                   2024-02-29T13:05:00 (a trailing Z or +01:00 names the zone;
                   otherwise it is local time). A local time in the hour that
                   repeats when the clocks go back is taken at its first
                   occurrence, and a note on standard error says so; give the
                   zone to name the second (2024-10-27T02:30:00+01:00).
)") + std::string(kChangeOptions) +
         std::string(kCreationNote) + std::string(kFormatNote);
}

std::string ShiftUsage() {
  return std::string(
             R"(Usage: stampwright-cli shift [--create D] [--access D] [--write D] [OPTION]... PATH...

Moves each entry's own times forward or back. Prints, for every entry, the
current and the new times of the kinds given, then the path; with --apply it
writes them and prints the report of the apply.

  --create D, --access D, --write D
                   the shift of the creation, last-access or last-write time; at
                   least one is needed. D is a sign and amounts with units, each
                   unit at most once: +1y2mo3d, -90min, +1h30m15s. Units: y
                   years, mo months, d days, h hours, m or min minutes, s seconds.
                   As with GNU date -d, hours, minutes and seconds are elapsed
                   time, while days, months and years move the date and keep
                   the time of day: across a change of daylight saving time +1d
                   keeps 09:00 at 09:00 and +24h does not. A time of day that
                   does not occur on the new date (the clocks go forward) moves
                   forward by the gap, and a note on standard error says so.
                   Months and years keep the day of the month, or take the
                   month's last day where it has no such day.
)") + std::string(kChangeOptions) +
         std::string(kCreationNote) + std::string(kFormatNote);
}

std::string CopyOtherUsage() {
  return std::string(
             R"(Usage: stampwright-cli copy-other [--create-from K] [--access-from K] [--write-from K] [OPTION]... PATH...

Sets a time of each entry to another of its own current times. Prints, for
every entry, the current and the new times of the kinds given, then the path;
with --apply it writes them and prints the report of the apply.

  --create-from K, --access-from K, --write-from K
                   copy the creation, last-access or last-write time from K, one
                   of create, access or write (not the kind itself); at least
                   one is needed. Every copy reads the current times, so
                   --create-from access --access-from create swaps the two.
)") + std::string(kChangeOptions) +
         std::string(kCreationNote) + std::string(kFormatNote);
}

std::string CopyRelatedUsage() {
  return std::string(
             R"(Usage: stampwright-cli copy-related --from DIR [--match name|path] [--create] [--access] [--write] [OPTION]... PATH...

Gives each entry the times of the file or folder with the same name found in
DIR or below it (the last one found wins; names match exactly). Entries
without a match keep their times. Prints, for every entry, the current and the
new times of the kinds copied, the path and where the times come from; with
--apply it writes them and prints the report of the apply.

  --from DIR       the folder tree to search
  --match name     pair entries with items by name anywhere below DIR (the
                   default); names found more than once are counted on
                   standard error
  --match path     pair each entry with the item at its own path below DIR:
                   its path below the PATH it was found under (a file given
                   as PATH by its name), so that mirrored trees pair up item
                   by item
  --create, --access, --write
                   the times to copy. When none is given, each entry gets the
                   times its file system can set: all three on NTFS (ntfs-3g)
                   and SMB/CIFS mounts, the last-access and last-write times
                   elsewhere
)") + std::string(kChangeOptions) +
         std::string(kCreationNote) + std::string(kFormatNote);
}

std::string FromContentsUsage() {
  return std::string(
             R"(Usage: stampwright-cli from-contents [--create] [--access] [--write] [--source exif,video,name] [--pattern P] [--zone Z] [OPTION]... PATH...

Gives each file the time it states itself: the date a photo was taken (Exif
DateTimeOriginal with OffsetTimeOriginal, or XMP, through exiv2: JPEG, TIFF,
PNG, WebP, HEIF, camera raw), the date a video was recorded (MP4, MOV, M4V,
3GP creation_time, which is UTC, through FFmpeg), or a date in its name. Folders
are not read, only their names. Entries for which no date is found keep their
times; they are named on standard error with what each source said, and do
not change the exit status. Prints, for every entry, the current and the new
times of the kinds set, the path and the source of the time; with --apply it
writes them and prints the report of the apply.

  --create, --access, --write
                   the times to set. When none is given, each entry gets the
                   times its file system can set: all three on NTFS (ntfs-3g)
                   and SMB/CIFS mounts, the last-access and last-write times
                   elsewhere
  --source LIST    the sources to try, in order, separated by commas: exif (a
                   photo's date), video (a video's date), name (a date in the
                   file name); default exif,video,name
  --pattern P      a pattern for dates in file names, tried before the built-in
                   ones (IMG_20190814_103107, PXL_20231231_235959123,
                   IMG-20190814-WA0001, Screenshot from 2024-01-05 10-11-12,
                   2019-08-14 10.31.07 and others): %Y year, %m month, %d day,
                   %H hour, %M minute, %S second, %% a percent sign; any other
                   character stands for itself. Example: 'Holiday %d.%m.%Y'
  --zone Z         the zone of dates that name none (most photos and file
                   names): local (this computer's zone, by its rules at that
                   date; the default), UTC, or an offset such as +02:00. A date
                   with its own offset, and a video's UTC time, stay exact.
)") + std::string(kChangeOptions) +
         std::string(kFormatNote);
}

std::string UndoUsage() {
  return R"(Usage: stampwright-cli undo [JOURNAL]

Writes back the last-access and last-write times, to the nanosecond, that an
apply recorded before it changed anything, and prints the report like an
apply. Without JOURNAL it takes the newest apply of the undo history (see
history) and, once it has run to its end, takes that apply out of the
history, so that the next undo steps one apply further back. A JOURNAL given
stays where it is. On NTFS (ntfs-3g) and SMB/CIFS mounts the recorded
creation time is written back too, to their 100 ns. On other file systems a
creation time cannot be set: an entry whose creation time is no longer the
recorded one (the file was replaced) fails and is left as it is.

  -h, --help       print this help
)";
}

std::string HistoryUsage() {
  return R"(Usage: stampwright-cli history [--format FORMAT]

Lists the applies of the undo history, newest first, the window's and the
command line's alike: when each began, how many entries it changed, where it
ran and its journal. undo without JOURNAL takes the first.

  --format FORMAT  text (default), tsv or json
  -h, --help       print this help
)";
}

// Gives messages such as "set: no PATH given", so the user sees which subcommand rejected the
// line.
UsageError Usage(Subcommand s, const std::string& message) {
  return UsageError(std::string(SubcommandName(s)) + ": " + message);
}

// An exact, case-sensitive search, so "Write" or "w" gives nullopt.
std::optional<TimeKind> TimeKindNamed(std::string_view name) {
  for (std::size_t k = 0; k < kKindOptions.size(); ++k)
    if (kKindOptions[k] == name) return static_cast<TimeKind>(k);
  return std::nullopt;
}

// Reads the options and operands of one subcommand.
class SubcommandReader {
 public:
  // Keeps a reference to args, so the vector must outlive the reader; from is the index just past
  // the subcommand's name.
  SubcommandReader(Subcommand s, const std::vector<std::string_view>& args, std::size_t from)
      : s_(s), args_(args), pos_(from) {}

  CommandLine Read() {
    CommandLine cl;
    cl.subcommand = s_;
    bool optionsEnded = false;
    bool formatGiven = false;
    while (pos_ < args_.size()) {
      const std::string_view arg = args_[pos_++];
      // A lone "-", an empty word and any word not starting with '-' are operands, as is every
      // word after "--".
      if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
        cl.operands.emplace_back(arg);
        continue;
      }
      // After "--", a word such as "--apply" is taken as a path.
      if (arg == "--") {
        optionsEnded = true;
        continue;
      }
      std::string_view name = arg;
      std::optional<std::string_view> inlineValue;
      // Only long options are split at the first '=': "--write=1/1/2021 10:00:10 AM" gives the
      // name "--write" and the text after '='. A short form such as "-h=x" keeps its whole text as
      // the name and ends as an unknown option.
      if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
        name = arg.substr(0, eq);
        inlineValue = arg.substr(eq + 1);
      }
      // Without an inline value, the next word is consumed whatever it looks like, so "--shift
      // --create -90min" takes "-90min", and "--journal --apply" makes the journal file "--apply".
      auto value = [&]() -> std::string_view {
        if (inlineValue) return *inlineValue;
        if (pos_ == args_.size()) throw Usage(s_, "option " + std::string(name) + " needs a value");
        return args_[pos_++];
      };
      // Called by options that take no value, so "--apply=yes" is rejected instead of being read
      // as --apply.
      auto noValue = [&]() {
        if (inlineValue) throw Usage(s_, "option " + std::string(name) + " takes no value");
      };

      // Help is accepted by every subcommand and at any position; the words after it are still
      // read, so an unknown option later on still throws.
      if (name == "-h" || name == "--help") {
        noValue();
        cl.help = true;
        continue;
      }
      // --apply and --journal are options only of the change subcommands; for list, undo and
      // history they fall through to the unknown-option error.
      if (IsChange() && name == "--apply") {
        noValue();
        cl.apply = true;
        continue;
      }
      if (IsChange() && name == "--journal") {
        cl.journal = std::string(value());
        // Catches "--journal=", whose inline value is empty.
        if (cl.journal->empty()) throw Usage(s_, "--journal needs a file name");
        continue;
      }
      // Accepted by every subcommand except undo; a repeated --format keeps the last. formatGiven
      // records it so Check can refuse it together with --apply.
      if (s_ != Subcommand::Undo && name == "--format") {
        const std::string_view f = value();
        const auto format = OutputFormatNamed(f);
        if (!format)
          throw Usage(s_, "unknown format '" + std::string(f) + "' (use text, tsv or json)");
        cl.format = *format;
        formatGiven = true;
        continue;
      }
      // --match and --from exist only for copy-related; other subcommands reach the unknown-option
      // error.
      if (s_ == Subcommand::CopyRelated && name == "--match") {
        const std::string_view rule = value();
        if (rule == "name")
          cl.match = RelatedMatchRule::Name;
        else if (rule == "path")
          cl.match = RelatedMatchRule::Path;
        else
          throw Usage(s_, "unknown --match '" + std::string(rule) + "' (use name or path)");
        continue;
      }
      if (s_ == Subcommand::CopyRelated && name == "--from") {
        cl.fromFolder = std::string(value());
        if (cl.fromFolder.empty()) throw Usage(s_, "--from needs a folder");
        continue;
      }
      // Anything left is tried as a from-contents option and then as a time-kind option before
      // being called unknown.
      if (s_ == Subcommand::FromContents && ReadContentOption(cl, name, value)) continue;
      if (ReadKindOption(cl, name, value, noValue)) continue;
      // The message quotes the whole word, including any "=value", as the user typed it.
      throw Usage(s_, "unknown option '" + std::string(arg) + "'");
    }
    // With help asked for, Check is skipped, so "set --help" needs no PATH and no time.
    if (cl.help) return cl;
    Check(cl, formatGiven);
    return cl;
  }

 private:
  // Every subcommand except list, undo and history changes times.
  bool IsChange() const {
    return s_ != Subcommand::List && s_ != Subcommand::Undo && s_ != Subcommand::History;
  }

  // --source, --pattern and --zone of from-contents, checked as they are read.
  template <typename ValueFn>
  bool ReadContentOption(CommandLine& cl, std::string_view name, ValueFn& value) {
    try {
      if (name == "--source") {
        cl.contentOptions.order = ParseDateSourceOrder(value());
        return true;
      }
      if (name == "--pattern") {
        cl.contentOptions.namePattern.emplace(value());
        return true;
      }
      if (name == "--zone") {
        cl.contentOptions.zone = ParseDateZone(value());
        return true;
      }
    } catch (const std::invalid_argument& e) {
      throw Usage(s_, std::string(name) + ": " + e.what());
    }
    return false;
  }

  template <typename ValueFn, typename NoValueFn>
  bool ReadKindOption(CommandLine& cl, std::string_view name, ValueFn& value, NoValueFn& noValue) {
    // Builds "--create", "--access" and "--write" in turn and reads the form each subcommand uses:
    // a text for set, a parsed shift for shift, a flag for copy-related and from-contents, and the
    // "-from" form for copy-other.
    for (const TimeKind k : kTimeKinds) {
      const std::string kindOption = "--" + std::string(kKindOptions[static_cast<std::size_t>(k)]);
      switch (s_) {
        case Subcommand::Set:
          if (name != kindOption) break;
          // The time text is stored as given and not parsed here; a repeated option replaces the
          // earlier text.
          cl.setTimes[k] = std::string(value());
          return true;
        case Subcommand::Shift:
          if (name != kindOption) break;
          cl.shifts[k] = ParseShift(value());
          return true;
        case Subcommand::CopyRelated:
          if (name != kindOption) break;
          noValue();
          cl.copyKinds[k] = true;
          return true;
        case Subcommand::FromContents:
          if (name != kindOption) break;
          noValue();
          cl.contentKinds[k] = true;
          return true;
        case Subcommand::CopyOther: {
          if (name != kindOption + "-from") break;
          const std::string_view v = value();
          const auto source = TimeKindNamed(v);
          if (!source)
            throw Usage(s_, std::string(name) + " takes create, access or write, not '" +
                                std::string(v) + "'");
          // "--write-from write" is refused because it would change nothing.
          if (*source == k) throw Usage(s_, std::string(name) + " cannot copy a time onto itself");
          cl.copySources[k] = source;
          return true;
        }
        // These subcommands take no time-kind options, so their words fall through to the
        // unknown-option error.
        case Subcommand::List:
        case Subcommand::Undo:
        case Subcommand::History:
          break;
      }
    }
    return false;
  }

  // Runs after every word is read, so these checks hold whatever order the options came in.
  void Check(CommandLine& cl, bool formatGiven) const {
    if (s_ == Subcommand::Undo) {
      // undo takes no operand (the newest apply of the history) or exactly one journal file.
      if (cl.operands.size() > 1) throw Usage(s_, "give at most one journal file");
      return;
    }
    if (s_ == Subcommand::History) {
      if (!cl.operands.empty()) throw Usage(s_, "takes no arguments");
      return;
    }
    // From here on, the subcommand is list or one of the change subcommands, and each needs at
    // least one PATH.
    if (cl.operands.empty()) throw Usage(s_, "no PATH given");
    if (cl.journal && !cl.apply) throw Usage(s_, "--journal is only used with --apply");
    // Refused even for "--format text", because an apply prints its report instead of the dry-run
    // listing.
    if (formatGiven && cl.apply)
      throw Usage(s_, "--format is for the dry run; --apply prints the report");
    // True when every element is empty or false; it serves the optional values of set, shift and
    // copy-other as well as the bool flags of copy-related and from-contents.
    const auto none = [](const auto& values) {
      for (const auto& v : values)
        if (v) return false;
      return true;
    };
    switch (s_) {
      case Subcommand::Set:
        if (none(cl.setTimes)) throw Usage(s_, "give at least one of --create, --access, --write");
        break;
      case Subcommand::Shift:
        if (none(cl.shifts)) throw Usage(s_, "give at least one of --create, --access, --write");
        break;
      case Subcommand::CopyOther:
        if (none(cl.copySources))
          throw Usage(s_, "give at least one of --create-from, --access-from, --write-from");
        break;
      case Subcommand::CopyRelated:
        if (cl.fromFolder.empty()) throw Usage(s_, "--from DIR is needed");
        if (none(cl.copyKinds)) {
          // With no kinds named, all three are chosen and the ByFileSystem flag is set, so a later
          // stage can drop the creation time where the file system cannot set it.
          cl.copyKinds = {true, true, true};
          cl.copyKindsByFileSystem = true;
        }
        break;
      case Subcommand::FromContents:
        if (none(cl.contentKinds)) {
          cl.contentKinds = {true, true, true};
          cl.contentKindsByFileSystem = true;
        }
        break;
      case Subcommand::List:
      case Subcommand::Undo:
      case Subcommand::History:
        break;
    }
  }

  Subcommand s_;
  const std::vector<std::string_view>& args_;
  std::size_t pos_;
};

}  // namespace

// The names here are the ones SubcommandNamed matches and the ones Usage prefixes to every error.
std::string_view SubcommandName(Subcommand s) {
  switch (s) {
    case Subcommand::List:
      return "list";
    case Subcommand::Set:
      return "set";
    case Subcommand::Shift:
      return "shift";
    case Subcommand::CopyOther:
      return "copy-other";
    case Subcommand::CopyRelated:
      return "copy-related";
    case Subcommand::FromContents:
      return "from-contents";
    case Subcommand::Undo:
      return "undo";
    case Subcommand::History:
      return "history";
  }
  // Reached only for a value outside the enumeration.
  return "";
}

// Tries all eight subcommands by their SubcommandName text, so any word not spelled exactly as one
// of them gives nullopt.
std::optional<Subcommand> SubcommandNamed(std::string_view name) {
  for (const Subcommand s :
       {Subcommand::List, Subcommand::Set, Subcommand::Shift, Subcommand::CopyOther,
        Subcommand::CopyRelated, Subcommand::FromContents, Subcommand::Undo, Subcommand::History})
    if (SubcommandName(s) == name) return s;
  return std::nullopt;
}

// No subcommand gives the overview, as after a bare "help" or "--help".
std::string UsageText(std::optional<Subcommand> subcommand) {
  if (!subcommand) return std::string(kOverview);
  switch (*subcommand) {
    case Subcommand::List:
      return ListUsage();
    case Subcommand::Set:
      return SetUsage();
    case Subcommand::Shift:
      return ShiftUsage();
    case Subcommand::CopyOther:
      return CopyOtherUsage();
    case Subcommand::CopyRelated:
      return CopyRelatedUsage();
    case Subcommand::FromContents:
      return FromContentsUsage();
    case Subcommand::Undo:
      return UndoUsage();
    case Subcommand::History:
      return HistoryUsage();
  }
  return std::string(kOverview);
}

// The top-level flags are recognised only as the first word; "list --version" reaches the reader
// and fails as an unknown option.
CommandLine ParseCommandLine(const std::vector<std::string_view>& args) {
  if (args.empty()) throw UsageError("no command given");
  const std::string_view first = args[0];
  CommandLine cl;
  if (first == "-h" || first == "--help") {
    cl.help = true;
    return cl;
  }
  if (first == "--version") {
    cl.version = true;
    return cl;
  }
  // "help" alone gives the overview; "help set" gives set's usage, and a third word is refused.
  if (first == "help") {
    cl.help = true;
    if (args.size() > 2) throw UsageError("help takes at most one command");
    if (args.size() == 2) {
      cl.subcommand = SubcommandNamed(args[1]);
      if (!cl.subcommand) throw UsageError("unknown command '" + std::string(args[1]) + "'");
    }
    return cl;
  }
  const auto s = SubcommandNamed(first);
  if (!s) throw UsageError("unknown command '" + std::string(first) + "'");
  // Starts the reader at index 1, just past the subcommand's name.
  return SubcommandReader(*s, args, 1).Read();
}

}  // namespace stampwright::cli
