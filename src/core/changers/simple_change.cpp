#include "core/changers/simple_change.h"

namespace stampwright {

void SimpleChange(Catalogue& catalogue, const PerKind<bool>& take,
                  const PerKind<std::string>& texts) {
  UpdateBracket bracket(catalogue);
  catalogue.WalkChecked([&](CatalogueNode& node) {
    for (const TimeKind kind : kTimeKinds) {
      if (take[kind]) node.entry.SetPreviewTime(kind, texts[kind]);
    }
    node.entry.PendingWrite = true;
  });
  catalogue.MarkDataChanged();
}

}  // namespace stampwright
