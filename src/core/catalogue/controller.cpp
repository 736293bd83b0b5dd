/*
 * Builds the list controller over shared references and records which time kinds a change
 * operation takes part in.
 */
#include "core/catalogue/controller.h"

namespace stampwright {

TFACtrl::TFACtrl(Catalogue& tree, RegionalSettings settings, platform::FileSystem& fs)
    : tree_(tree), settings_(std::move(settings)), fs_(fs) {}

TFACtrl::~TFACtrl() = default;

bool TFACtrl::RecordChangeFlags(bool takeCreate, bool takeAccess, bool takeWrite) {
  // When no kind takes part, the previous flags stay unchanged.
  if (!takeCreate && !takeAccess && !takeWrite) return false;
  ChangeCreate = takeCreate;
  ChangeAccess = takeAccess;
  ChangeWrite = takeWrite;
  return true;
}

}  // namespace stampwright
