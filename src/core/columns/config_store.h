#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/columns/column_layout.h"
#include "core/columns/config_document.h"

namespace stampwright {

inline constexpr std::string_view kConfigFileBaseName = "StampwrightConfig.xml";

// What decides where the configuration file lives.
struct ConfigPlaceFacts {
  std::string executableFolder;       // without a trailing "/"; empty when unknown
  bool fileBesideExecutable = false;  // the file exists in that folder
  bool executableFolderWritable = false;
  std::string userConfigHome;  // $XDG_CONFIG_HOME, or ~/.config; empty when unknown
};

// Beside the executable when the file exists there or the folder is writable; otherwise
// <userConfigHome>/stampwright/StampwrightConfig.xml. The current folder plays no part.
std::string ChooseConfigFileName(const ConfigPlaceFacts& facts);

// The facts of this running program, and the file name they give.
ConfigPlaceFacts ProbeConfigPlace();
std::string ProgramConfigFileName();

// Why the configuration file is not used in this run. The window shows Message().
struct ConfigProblem {
  std::string fileName;
  std::string reason;  // the parser's or the system's message
  int line = 0;        // 1-based place of a parse error; 0 when there is none
  int column = 0;
  std::string Message() const;
};

// The configuration store: owns the column configuration document for the whole run.
//
// Construction makes sure the file exists (writing the built-in default document, with its
// folder, when nothing is there) and loads it. A file that exists but cannot be read or parsed,
// or has another root element than `config`, is left untouched: Problem() tells why, the
// built-in default serves for this run, and Save() does not write over that file. When the
// default cannot be written, Problem() tells that too and the default serves from memory; a
// later Save() tries the file again.
class ConfigStore {
 public:
  explicit ConfigStore(std::string fileName);
  // A store of the built-in default document alone, in memory: no file is read or written (it is
  // FileProtected(), so Save() does nothing). For the command line, which has no columns of its
  // own to keep.
  static ConfigStore BuiltInOnly();
  ConfigStore(const ConfigStore&) = delete;
  ConfigStore& operator=(const ConfigStore&) = delete;

  // The loaded document's root; every use goes Root() -> nodes() -> Node(i).
  ConfigDocument Root() const { return root_; }

  // Writes the root element's XML text (no declaration, no line break) to the file, through a
  // temporary file in the same folder. Does nothing while FileProtected(). Throws
  // std::runtime_error with the file name and the system's reason.
  void Save();

  // The full path of the configuration file.
  const std::string& ConfigFileName() const { return fileName_; }

  // Writes the built-in default document's exact bytes to the file (creating its folder), through
  // a temporary file in the same folder. Throws std::runtime_error.
  void WriteDefaultDocument();

  // The list's columns from the document (BuildColumnDescriptions). A document that loaded but
  // whose columns are not usable (a description that cannot be read, such as Width="abc", or no
  // description at all) is not used either: from then on the store holds the built-in default,
  // the columns are the default's, Problem() tells why (the error of the returned columns says
  // it too), and the file is left as it is, also by Save().
  BuiltColumns BuildColumns();

  const std::optional<ConfigProblem>& Problem() const { return problem_; }
  // The existing file could not be used and is left as it is, also by Save().
  bool FileProtected() const { return fileProtected_; }

 private:
  struct BuiltInTag {};
  explicit ConfigStore(BuiltInTag);

  std::string fileName_;
  ConfigDocument root_;
  std::optional<ConfigProblem> problem_;
  bool fileProtected_ = false;
};

// The program's one store, created on first use with ProgramConfigFileName().
ConfigStore& Config();

}  // namespace stampwright
