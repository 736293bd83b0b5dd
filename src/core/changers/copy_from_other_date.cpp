#include "core/changers/copy_from_other_date.h"

#include <optional>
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
      if (from.empty()) continue;
      // The exact time the file has where it is known, with the text it shows.
      if (const std::optional<FileInstant> instant = e.CurrentInstant(source[kind]))
        e.SetPreviewInstant(kind, *instant, from);
      else
        e.SetPreviewTime(kind, from);
    }
    e.PendingWrite = true;
  });
  catalogue.MarkDataChanged();
}

}  // namespace stampwright
