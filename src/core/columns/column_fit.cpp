/*
 * Supplies what the window needs to fit a column to its content: the width the built-in
 * configuration gives the column, and sample texts of the widest cells a column kind shows in the
 * user's settings.
 */
#include "core/columns/column_fit.h"

#include "core/catalogue/time_text.h"
#include "core/columns/cell_text.h"
#include "core/columns/config_document.h"
#include "core/columns/default_config_document.h"

namespace stampwright {

std::optional<int> BuiltInColumnWidth(std::string_view name) {
  // The built-in document is parsed anew on each call, and the first node whose Name matches
  // exactly gives the width.
  const ConfigDocument builtIn = ParseConfigDocument(kDefaultConfigDocument, "built-in");
  const ColumnList nodes = builtIn.nodes();
  for (std::size_t i = 0; i < nodes.Count(); ++i) {
    const ColumnNode node = nodes.Node(i);
    if (node.Name() == name) return node.Width();
  }
  return std::nullopt;
}

std::vector<std::string> WidestCellTexts(ColumnKind kind, const RegionalSettings& settings) {
  switch (kind) {
    case ColumnKind::CreateTime:
    case ColumnKind::AccessTime:
    case ColumnKind::WriteTime:
    case ColumnKind::CreatePreview:
    case ColumnKind::AccessPreview:
    case ColumnKind::WritePreview:
      // 28 December 2028, 10:58:58 in the morning and in the evening.
      return {FormatTimeText({2028, 12, 28, 10, 58, 58}, settings),
              FormatTimeText({2028, 12, 28, 22, 58, 58}, settings)};
    case ColumnKind::FileSize:
      // This count is 1023.5 times 1024 squared, just under a gigabyte, so it stays in MB with
      // four whole digits and a grouping separator.
      return {FormatSizeText("1073217536", settings)};  // 1,023.50 MB
    default:
      return {};
  }
}

}  // namespace stampwright
