// The column configuration document: read at every start from a file the user may have edited,
// built into the list's columns, and written back at close.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/columns/column_layout.h"
#include "core/columns/config_document.h"
#include "core/columns/config_store.h"
#include "fuzz/fuzz_check.h"

using namespace stampwright;

namespace {

bool SameColumns(const BuiltColumns& a, const BuiltColumns& b) {
  if (a.error != b.error || a.columns.size() != b.columns.size()) return false;
  for (std::size_t i = 0; i < a.columns.size(); ++i) {
    const ColumnDescription& x = a.columns[i];
    const ColumnDescription& y = b.columns[i];
    if (x.caption != y.caption || x.width != y.width || x.alignment != y.alignment ||
        x.displayPosition != y.displayPosition || x.shown != y.shown || x.kind != y.kind)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<ConfigDocument> root;
  try {
    root.emplace(ParseConfigDocument(text, "fuzz"));
  } catch (const ConfigLoadError&) {
    return 0;
  }
  const BuiltColumns built = BuildColumnDescriptions(root->nodes());
  for (const ColumnDescription& column : built.columns)
    fuzz::Require(column.displayPosition >= 0 &&
                      static_cast<std::size_t>(column.displayPosition) < built.columns.size(),
                  "every column stands at a position of the list");

  // The window saves the layout it shows; the saved document loads again with the same columns.
  if (ColumnsUsable(built)) {
    std::vector<ColumnLayout> layout;
    for (const ColumnDescription& column : built.columns)
      layout.push_back({column.width, column.shown, column.displayPosition});
    WriteColumnLayout(root->nodes(), layout);
  }
  std::optional<ConfigDocument> saved;
  try {
    saved.emplace(ParseConfigDocument(root->XmlText(), "saved"));
  } catch (const ConfigLoadError&) {
    fuzz::Require(false, "a saved document loads again");
  }
  fuzz::Require(SameColumns(BuildColumnDescriptions(saved->nodes()), built),
                "a saved document gives the columns it was saved from");
  return 0;
}
