#include <array>

#include "core/catalogue/controller.h"

namespace stampwright {

void TFACtrl::SimpleChange(bool takeCreate, bool takeAccess, bool takeWrite,
                           const std::string& createText, const std::string& accessText,
                           const std::string& writeText) {
  if (!RecordChangeFlags(takeCreate, takeAccess, takeWrite)) return;
  const std::array<bool, 3> take = {takeCreate, takeAccess, takeWrite};
  const std::array<const std::string*, 3> texts = {&createText, &accessText, &writeText};
  UpdateBracket bracket(Tree());
  Tree().WalkChecked([&](CatalogueNode& node) {
    for (const TimeKind kind : kTimeKinds) {
      const auto k = static_cast<std::size_t>(kind);
      if (take[k]) node.entry.SetPreviewTime(kind, *texts[k]);
    }
    node.entry.Changed = 1;
  });
  Tree().MarkDataChanged();
}

}  // namespace stampwright
