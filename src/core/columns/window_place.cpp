/*
 * Loads and stores the main window's position, size, sort column and direction and last dialog
 * folder as attributes of one `window` child under the configuration root. Reading gives nullopt
 * for the whole element when any attribute fails to parse or lies outside the accepted ranges.
 * Writing replaces the element with one built anew from the struct.
 */
#include "core/columns/window_place.h"

namespace stampwright {

namespace {

constexpr const char* kElement = "window";
constexpr int kLargest = 100000;

int Integer(const pugi::xml_node& element, const char* name) {
  // A missing attribute reads as the empty text (pugixml's value()), and ReadConfigInteger decides
  // what that gives; its ConfigValueError is caught in ReadWindowPlace.
  return ReadConfigInteger(element.attribute(name).value(), name);
}

}  // namespace

std::optional<WindowPlace> ReadWindowPlace(const ConfigDocument& root) {
  const pugi::xml_node element = root.Element().child(kElement);
  if (!element) return std::nullopt;
  try {
    WindowPlace place;
    place.left = Integer(element, "Left");
    place.top = Integer(element, "Top");
    place.width = Integer(element, "Width");
    place.height = Integer(element, "Height");
    place.maximized = ReadConfigBoolean(element.attribute("Maximized").value(), "Maximized");
    place.sortColumn = Integer(element, "SortColumn");
    const std::string direction = element.attribute("SortDirection").value();
    // Any other text, including the empty one of a missing attribute, rejects the whole element.
    if (direction != "ascending" && direction != "descending") return std::nullopt;
    place.sortDirection = direction == "ascending" ? SortOrder::Ascending : SortOrder::Descending;
    place.lastFolder = element.attribute("LastFolder").value();
    // Position must lie strictly between -100000 and 100000, size from 1 to 100000, and sortColumn
    // at least -1, the unsorted value.
    const auto reasonable = [](int v) { return v > -kLargest && v < kLargest; };
    if (place.width < 1 || place.height < 1 || place.width > kLargest || place.height > kLargest ||
        !reasonable(place.left) || !reasonable(place.top) || place.sortColumn < -1)
      return std::nullopt;
    return place;
  } catch (const ConfigValueError&) {
    return std::nullopt;
  }
}

void WriteWindowPlace(const ConfigDocument& root, const WindowPlace& place) {
  pugi::xml_node parent = root.Element();
  // Removes the first child of that name; the rebuilt one is appended after the parent's other
  // children.
  parent.remove_child(kElement);
  pugi::xml_node element = parent.append_child(kElement);
  const auto set = [&](const char* name, const std::string& value) {
    element.append_attribute(name).set_value(value.c_str());
  };
  set("Left", WriteConfigInteger(place.left));
  set("Top", WriteConfigInteger(place.top));
  set("Width", WriteConfigInteger(place.width));
  set("Height", WriteConfigInteger(place.height));
  set("Maximized", WriteConfigBoolean(place.maximized));
  set("SortColumn", WriteConfigInteger(place.sortColumn));
  set("SortDirection", place.sortDirection == SortOrder::Ascending ? "ascending" : "descending");
  set("LastFolder", place.lastFolder);
}

}  // namespace stampwright
