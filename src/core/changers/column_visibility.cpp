/*
 * Collects the Visible flag of each node under the configuration root, one bool per node, in their
 * order.
 */
#include "core/catalogue/controller.h"

namespace stampwright {

std::vector<bool> TFACtrl::ApplyColumnVisibility() {
  const TXMLNodesType descriptions = ConfigStore().Root().nodes();
  std::vector<bool> shown;
  shown.reserve(descriptions.Count());
  for (std::size_t i = 0; i < descriptions.Count(); ++i)
    shown.push_back(descriptions.Node(i).Visible());
  return shown;
}

}  // namespace stampwright
