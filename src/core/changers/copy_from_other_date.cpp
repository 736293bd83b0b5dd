#include <array>

#include "core/catalogue/controller.h"

namespace stampwright {
namespace {

// The source kind of each target kind; a source number other than the one tested for counts as
// the other kind of the pair.
std::array<TimeKind, 3> SourcesOf(int createSource, int accessSource, int writeSource) {
  return {createSource == 1 ? TimeKind::Access : TimeKind::Write,
          accessSource == 0 ? TimeKind::Create : TimeKind::Write,
          writeSource == 0 ? TimeKind::Create : TimeKind::Access};
}

}  // namespace

void TFACtrl::CopyFromOtherDate(bool takeCreate, bool takeAccess, bool takeWrite, int createSource,
                                int accessSource, int writeSource) {
  if (!RecordChangeFlags(takeCreate, takeAccess, takeWrite)) return;
  const std::array<bool, 3> take = {takeCreate, takeAccess, takeWrite};
  const std::array<TimeKind, 3> source = SourcesOf(createSource, accessSource, writeSource);
  UpdateBracket bracket(Tree());
  Tree().WalkChecked([&](CatalogueNode& node) {
    TFileEntry& e = node.entry;
    for (const TimeKind kind : kTimeKinds) {
      const auto k = static_cast<std::size_t>(kind);
      if (!take[k]) continue;
      // Sources are current times, which no preview write changes, so swaps work. An empty
      // source is a time the file system does not keep for this item (no birth time): an empty
      // preview could never be written, so the preview stays.
      const std::string& from = e.CurrentTime(source[k]);
      if (!from.empty()) e.SetPreviewTime(kind, from);
    }
    e.Changed = 1;
  });
  Tree().MarkDataChanged();
}

}  // namespace stampwright
