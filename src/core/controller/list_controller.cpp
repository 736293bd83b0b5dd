/*
 * Builds the controller over a catalogue it observes: the constructor registers it and the
 * destructor unregisters it, so the catalogue must outlive the controller. The apply-failure marks
 * are keyed by node address, cleared by a new change and pruned when catalogue nodes go away.
 */
#include "core/controller/list_controller.h"

namespace stampwright {

ListController::ListController(Catalogue& catalogue, RegionalSettings settings,
                               platform::FileSystem& fs)
    : catalogue_(catalogue), settings_(std::move(settings)), fs_(fs) {
  catalogue_.AddObserver(this);
}

ListController::~ListController() { catalogue_.RemoveObserver(this); }

bool ListController::RecordChangeFlags(const PerKind<bool>& take) {
  if (!AnyKind(take)) return false;
  ChangedKinds = take;
  // A new change: the marks of the last apply's failures are of the past now.
  applyFailures_.clear();
  return true;
}

const std::string* ListController::ApplyFailureOf(const CatalogueNode& node) const {
  // An empty map answers nullptr without a lookup.
  if (applyFailures_.empty()) return nullptr;
  const auto found = applyFailures_.find(&node);
  return found == applyFailures_.end() ? nullptr : &found->second;
}

void ListController::CatalogueChanged(const CatalogueChange& change) {
  // With no marks there is nothing to prune; a change that neither resets nor removes leaves the
  // marks as they are.
  if (applyFailures_.empty()) return;
  if (change.reset) {
    applyFailures_.clear();
  } else if (change.removed) {
    // Keep the marks of the entries still listed.
    std::unordered_map<const CatalogueNode*, std::string> kept;
    // Rebuilds the map from the nodes still walked, so marks keyed by the addresses of removed
    // nodes are dropped.
    catalogue_.Walk([&](const CatalogueNode& node) {
      const auto found = applyFailures_.find(&node);
      if (found != applyFailures_.end()) kept.emplace(&node, std::move(found->second));
    });
    applyFailures_ = std::move(kept);
  }
}

}  // namespace stampwright
