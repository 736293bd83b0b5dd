/*
 * Builds a list controller over its own catalogue and a fake file system with no backing, then
 * gives it a configuration store read from a file in a temporary folder. When a document is
 * passed, it is written to that file before the store is made, so the store reads it. Tests reach
 * the catalogue, the controller and the store through the accessors.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "core/catalogue/catalogue.h"
#include "core/columns/config_store.h"
#include "core/controller/list_controller.h"
#include "core/platform/file_system.h"
#include "support/entries.h"
#include "support/fake_file_system.h"
#include "support/temp_tree.h"

namespace stampwright::testing {

// A controller over its own catalogue, reading a configuration store in a temporary folder
// (the built-in default unless a document is given).
class ColumnsFixture {
 public:
  explicit ColumnsFixture(const std::string& document = "",
                          RegionalSettings settings = RegionalSettings::EnglishUnitedStates())
      : ctrl_(catalogue_, std::move(settings), fs_) {
    if (!document.empty()) {
      std::FILE* f = std::fopen(ConfigFile().c_str(), "wb");
      std::fwrite(document.data(), 1, document.size(), f);
      std::fclose(f);
    }
    // The store is made only after the optional write above, so it reads the given document; the
    // optional lets that construction wait until the constructor body runs.
    config_.emplace(ConfigFile());
    ctrl_.ColumnConfig = &*config_;
  }

  std::string ConfigFile() const { return dir_.Path("StampwrightConfig.xml"); }
  ConfigStore& Config() { return *config_; }
  Catalogue& GetCatalogue() { return catalogue_; }
  ListController& Ctrl() { return ctrl_; }

 private:
  TempTree dir_;
  Catalogue catalogue_;
  FakeFileSystem fs_{FakeFileSystem::Backing::None};
  // Declared after catalogue_ and fs_, so both already exist when the initializer list hands them
  // to the controller.
  ListController ctrl_;
  std::optional<ConfigStore> config_;
};

}  // namespace stampwright::testing
