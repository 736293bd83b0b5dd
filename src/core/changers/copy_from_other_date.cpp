#include "core/changers/copy_from_other_date.h"

#include <string>

namespace stampwright {

void CopyFromOtherDate(Catalogue& catalogue, const PerKind<bool>& take,
                       const PerKind<TimeKind>& source) {
  UpdateBracket bracket(catalogue);
  catalogue.WalkChecked([&](CatalogueNode& node) {
    FileEntry& e = node.entry;
    for (const TimeKind kind : kTimeKinds) {
      if (!take[kind]) continue;
      // An empty source is a time the file system does not keep for this item (no birth time):
      // an empty preview could never be written, so the preview stays.
      const std::string& from = e.CurrentTime(source[kind]);
      if (!from.empty()) e.SetPreviewTime(kind, from);
    }
    e.PendingWrite = true;
  });
  catalogue.MarkDataChanged();
}

}  // namespace stampwright
