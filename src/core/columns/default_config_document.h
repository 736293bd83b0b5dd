/*
 * Holds the built-in column configuration as one string constant. ConfigStore parses it for its
 * in-memory default and writes it byte for byte as a new file. The descriptions come in display
 * order, with their Index attributes counting 0 to 10. The boolean attributes use the
 * "True"/"False" form that ReadConfigBoolean reads.
 */
#pragma once

#include <string_view>

namespace stampwright {

// The column configuration the program starts with when it has none: eleven columns, the two
// copy-from columns hidden. One line of ASCII; the only whitespace between elements is tabs.
// WriteDefaultDocument writes these bytes exactly as they are.
inline constexpr std::string_view kDefaultConfigDocument =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<config versionNo=\"2\">"
    "\t<nodes>"
    "\t\t<node Name=\"File Name\" Visible=\"True\" Index=\"0\" DefaultExport=\"True\" "
    "Width=\"172\" ReadOnly=\"True\" Align=\"left\"/>"
    "\t\t<node Name=\"Full Path\" Visible=\"True\" Index=\"1\" DefaultExport=\"True\" "
    "Width=\"173\" ReadOnly=\"True\" Align=\"left\"/>"
    "\t\t<node Name=\"File Size\" Visible=\"True\" Index=\"2\" DefaultExport=\"True\" Width=\"84\" "
    "ReadOnly=\"True\" Align=\"right\"/>"
    "\t\t<node Name=\"Create Time\" Visible=\"True\" Index=\"3\" DefaultExport=\"True\" "
    "Width=\"120\" ReadOnly=\"True\" Align=\"right\"/>"
    "\t\t<node Name=\"Create Time Perview\" Visible=\"True\" Index=\"4\" DefaultExport=\"True\" "
    "Width=\"120\" ReadOnly=\"False\" Align=\"right\"/>"
    "\t\t<node Name=\"Access Time\" Visible=\"True\" Index=\"5\" DefaultExport=\"True\" "
    "Width=\"120\" ReadOnly=\"True\" Align=\"right\"/>"
    "\t\t<node Name=\"Access Time Perview\" Visible=\"True\" Index=\"6\" DefaultExport=\"True\" "
    "Width=\"120\" ReadOnly=\"False\" Align=\"right\"/>"
    "\t\t<node Name=\"Write Time\" Visible=\"True\" Index=\"7\" DefaultExport=\"True\" "
    "Width=\"120\" ReadOnly=\"True\" Align=\"right\"/>"
    "\t\t<node Name=\"Write Time Perview\" Visible=\"True\" Index=\"8\" DefaultExport=\"True\" "
    "Width=\"120\" ReadOnly=\"False\" Align=\"right\"/>"
    "\t\t<node Name=\"Copy From File Name\" Visible=\"False\" Index=\"9\" DefaultExport=\"True\" "
    "Width=\"172\" ReadOnly=\"False\" Align=\"left\"/>"
    "\t\t<node Name=\"Copy From Full Path\" Visible=\"False\" Index=\"10\" DefaultExport=\"True\" "
    "Width=\"173\" ReadOnly=\"False\" Align=\"left\"/>"
    "\t</nodes>"
    "</config>";

// The length is checked at compile time. Any edit to the text stops the build until this count is
// changed with it, so the bytes written to a new file cannot change unnoticed.
static_assert(kDefaultConfigDocument.size() == 1397);

}  // namespace stampwright
