#pragma once

#include <string>

#include "core/platform/embedded_date_reader.h"

// The readers of dates inside photos (exiv2) and videos (libavformat) live in a module of their
// own, loaded only when some file is read for its date: the libraries behind them are many and
// large, and every other run of the programs goes without them. The program finds the module's
// entry by a name that carries the version it was built with, so that a module of another build
// is never taken.

namespace stampwright::platform {

// The readers of embedded_date_reader.h, run in the module.
DateReading ReadPhotoDateInModule(const std::string& path);
DateReading ReadVideoDateInModule(const std::string& path);

struct ContentReaderTable {
  DateReading (*photo)(const std::string& path);
  DateReading (*video)(const std::string& path);
};

}  // namespace stampwright::platform

// The module's one exported name, "stampwright_content_readers_3_0_8" for version 3.0.8 (the build
// gives STAMPWRIGHT_READERS_ABI_TOKEN): a function that gives its table.
#define STAMPWRIGHT_READERS_TEXT(token) STAMPWRIGHT_READERS_TEXT_2(token)
#define STAMPWRIGHT_READERS_TEXT_2(token) #token
#define STAMPWRIGHT_CONTENT_READERS_ENTRY \
  "stampwright_content_readers_" STAMPWRIGHT_READERS_TEXT(STAMPWRIGHT_READERS_ABI_TOKEN)
