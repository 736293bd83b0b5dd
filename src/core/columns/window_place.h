#pragma once

#include <optional>
#include <string>

#include "core/columns/config_document.h"
#include "core/columns/sort_rules.h"

namespace stampwright {

// Where the main window was and how its list was sorted when the program last closed. Kept in
// the configuration document as one `window` element beside `nodes`, so that a version of the
// program that knows nothing of it reads the columns as before and keeps the element when it
// saves.
struct WindowPlace {
  int left = 0;  // the window's outer top-left corner on the desktop
  int top = 0;
  int width = 0;  // the window's inner size
  int height = 0;
  bool maximized = false;
  int sortColumn = -1;  // -1: not sorted by a header click
  SortOrder sortDirection = SortOrder::Ascending;
  std::string lastFolder;  // where the last file or folder dialog ended; empty: none
  friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

// The window element of the document; nullopt when there is none, or when a value cannot be
// read or is out of reason (a size below 1 or beyond 100,000 pixels): the window then starts as
// if there were none.
std::optional<WindowPlace> ReadWindowPlace(const ConfigDocument& root);

// Writes (or replaces) the window element; the rest of the document stays as it is.
void WriteWindowPlace(const ConfigDocument& root, const WindowPlace& place);

}  // namespace stampwright
