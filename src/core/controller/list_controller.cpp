#include "core/controller/list_controller.h"

namespace stampwright {

ListController::ListController(Catalogue& catalogue, RegionalSettings settings,
                               platform::FileSystem& fs)
    : catalogue_(catalogue), settings_(std::move(settings)), fs_(fs) {}

ListController::~ListController() = default;

bool ListController::RecordChangeFlags(const PerKind<bool>& take) {
  if (!AnyKind(take)) return false;
  ChangedKinds = take;
  return true;
}

}  // namespace stampwright
