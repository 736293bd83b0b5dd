#pragma once

#include <string>
#include <string_view>

namespace stampwright::platform {

// The whole content of a file. Throws std::runtime_error ("<reason>", the system's text) when
// it cannot be opened or read.
std::string ReadWholeFile(const std::string& path);

// Replaces the file at path with bytes so that a reader sees either the old or the new content,
// never a part: the bytes go to a temporary file in the same folder, are flushed to the disk,
// and the temporary file is renamed over path. An existing file keeps its permission bits; a
// new one gets the usual ones (0666 less the umask). Throws std::runtime_error with the path and
// the system's reason; the old file is then unchanged and no temporary file is left.
void WriteWholeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace stampwright::platform
