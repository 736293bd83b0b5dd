/*
 * Works out where the column configuration file lives and keeps the one document the program uses
 * for the whole run. ProbeConfigPlace asks the platform for facts, and ChooseConfigFileName turns
 * those facts into a path. The ConfigStore constructor writes the built-in default when nothing is
 * at that path, then loads the file; a load failure records a ConfigProblem and protects the file.
 * BuildColumns can later swap in the default and protect the file too. Save writes the root's XML
 * only while the file is unprotected.
 */
#include "core/columns/config_store.h"

#include <stdexcept>
#include <utility>

#include "core/catalogue/path_helpers.h"
#include "core/columns/default_config_document.h"
#include "core/platform/file_places.h"
#include "core/platform/whole_file.h"

namespace stampwright {
namespace {

// Puts exactly one slash between the parts: "a/" and "b" give "a/b", and "a" and "b" give the
// same.
std::string Joined(const std::string& folder, std::string_view name) {
  if (!folder.empty() && folder.back() == '/') return folder + std::string(name);
  return folder + "/" + std::string(name);
}

ConfigDocument BuiltInDefault() {
  return ParseConfigDocument(kDefaultConfigDocument, "built-in default");
}

}  // namespace

std::string ChooseConfigFileName(const ConfigPlaceFacts& facts) {
  // With no known user config home, the executable's folder is used even when it is neither
  // holding the file nor writable. When that folder is also unknown, "." is used, so empty facts
  // give "./StampwrightConfig.xml".
  bool besideExecutable = !facts.executableFolder.empty() &&
                          (facts.fileBesideExecutable || facts.executableFolderWritable);
  if (besideExecutable || facts.userConfigHome.empty()) {
    return Joined(facts.executableFolder.empty() ? "." : facts.executableFolder,
                  kConfigFileBaseName);
  }
  return Joined(Joined(facts.userConfigHome, "stampwright"), kConfigFileBaseName);
}

ConfigPlaceFacts ProbeConfigPlace() {
  ConfigPlaceFacts facts;
  facts.executableFolder = platform::ExecutableFolder();
  // Without a known executable folder, both checks are skipped and stay false.
  if (!facts.executableFolder.empty()) {
    facts.fileBesideExecutable =
        platform::PathExists(Joined(facts.executableFolder, kConfigFileBaseName));
    facts.executableFolderWritable = platform::FolderWritable(facts.executableFolder);
  }
  facts.userConfigHome = platform::UserConfigHome();
  return facts;
}

std::string ProgramConfigFileName() { return ChooseConfigFileName(ProbeConfigPlace()); }

std::string ConfigProblem::Message() const {
  std::string text = "The column configuration \"" + fileName + "\" cannot be used: " + reason;
  if (line > 0) {
    text += " (line " + std::to_string(line) + ", column " + std::to_string(column) + ")";
  }
  return text + ". The built-in columns are used for now.";
}

ConfigStore::ConfigStore(std::string fileName)
    : fileName_(std::move(fileName)), root_(BuiltInDefault()) {
  if (!platform::PathExists(fileName_)) {
    try {
      WriteDefaultDocument();
    } catch (const std::runtime_error& e) {
      problem_ = ConfigProblem{fileName_, e.what()};
      // The file is not protected here, because nothing existed to protect. The load below is
      // skipped.
      return;  // the default from memory serves; nothing existed, so Save() may try later
    }
  }
  try {
    // Only ConfigLoadError is caught. If it is thrown, root_ keeps the default, and fileProtected_
    // keeps Save from writing over the unusable file.
    root_ = LoadConfigDocument(fileName_);
  } catch (const ConfigLoadError& e) {
    problem_ = ConfigProblem{fileName_, e.Reason(), e.Line(), e.Column()};
    fileProtected_ = true;
  }
}

BuiltColumns ConfigStore::BuildColumns() {
  BuiltColumns built = BuildColumnDescriptions(root_.nodes());
  if (ColumnsUsable(built)) return built;
  // An empty error from BuildColumnDescriptions means the columns were unusable only because there
  // were none.
  const std::string reason =
      built.error.empty() ? std::string("the document describes no columns") : built.error;
  root_ = BuiltInDefault();
  fileProtected_ = true;
  // A problem recorded at construction is kept; the column problem only fills an empty slot.
  if (!problem_) problem_ = ConfigProblem{fileName_, reason};
  // The columns are rebuilt from the default, but their error stays set, so callers still learn
  // why the file's columns were refused.
  built = BuildColumnDescriptions(root_.nodes());
  built.error = reason;
  return built;
}

// fileName_ stays empty; the protection makes Save return before any write.
ConfigStore::ConfigStore(BuiltInTag) : root_(BuiltInDefault()), fileProtected_(true) {}

ConfigStore ConfigStore::BuiltInOnly() { return ConfigStore(BuiltInTag{}); }

void ConfigStore::Save() {
  if (fileProtected_) return;
  platform::WriteWholeFileAtomically(fileName_, root_.XmlText());
}

void ConfigStore::WriteDefaultDocument() {
  std::string folder = FolderOf(fileName_);
  // A folder is created only when the path names one and it is missing. A bare file name creates
  // nothing.
  if (!folder.empty() && !platform::PathExists(folder)) platform::CreateFolders(folder);
  platform::WriteWholeFileAtomically(fileName_, kDefaultConfigDocument);
}

ConfigStore& Config() {
  // The program's one configuration store; created on first use, lives until the process ends.
  static ConfigStore store(ProgramConfigFileName());
  return store;
}

}  // namespace stampwright
