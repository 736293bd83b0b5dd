#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/progress.h"
#include "core/changers/date_zone.h"
#include "core/changers/file_name_date.h"
#include "core/platform/embedded_date_reader.h"
#include "core/platform/file_instant.h"

namespace stampwright {

// Where a file's date can come from.
enum class DateSource {
  Photo,  // the date a photo was taken, from its Exif or XMP metadata
  Video,  // the date a video was recorded, from its container
  Name,   // a date written in the file's name
};

// "exif", "video", "name": the names the command line and the configuration use, and back.
std::string_view DateSourceName(DateSource source);
std::optional<DateSource> DateSourceNamed(std::string_view name);

// Reads a list of sources such as "exif,video,name" (at least one, each at most once). Throws
// std::invalid_argument naming the fault.
std::vector<DateSource> ParseDateSourceOrder(std::string_view text);

// How dates are looked for.
struct ContentDateOptions {
  std::vector<DateSource> order{DateSource::Photo, DateSource::Video, DateSource::Name};
  std::optional<FileNameDatePattern> namePattern;  // tried before the built-in patterns
  DateZone zone;                                   // for dates that name no zone
};

// One item to look at. Only a regular file's content is read; folders and links are looked at
// for their names only.
struct ContentDateItem {
  std::string path;
  bool readContent = true;  // false for folders and symbolic links
};

// What was found for one item: a time and where it came from, or, when nothing was found, what
// each source said.
struct ContentDateFinding {
  std::optional<DateSource> source;  // nullopt: no date found
  FileInstant instant;
  std::string reason;  // when nothing was found: "exif: ...; video: ...; name: ..."
};

// The readers of file contents. The real ones by default; tests may give others.
struct ContentDateReaders {
  std::function<platform::DateReading(const std::string& path)> photo = platform::ReadPhotoDate;
  std::function<platform::DateReading(const std::string& path)> video = platform::ReadVideoDate;
};

// Looks for one item's date, trying the sources in the order of the options; the first that
// gives a date within the years the program can show wins. `local` is the machine's zone, one
// per thread.
ContentDateFinding FindContentDate(const ContentDateItem& item, const ContentDateOptions& options,
                                   const ContentDateReaders& readers,
                                   platform::LocalTimeZone& local);

// The findings for many items, in their order.
struct ContentDateSearch {
  std::vector<ContentDateFinding> findings;  // one per item; items not visited have no source
  std::size_t visited = 0;
  bool cancelled = false;  // progress asked to stop before every item was looked at
};

// Looks at the items on `threads` threads at once (the calling one among them); the readers
// must be safe to call from several threads, as the real ones are. Progress is called on the
// calling thread only, with the number of items looked at on all threads, and once more at the
// end; returning false stops every thread after the item it is reading, and the search is
// cancelled, also when it came from the last call.
ContentDateSearch FindContentDates(const std::vector<ContentDateItem>& items,
                                   const ContentDateOptions& options, unsigned threads,
                                   const ProgressCallback& progress = {},
                                   const ContentDateReaders& readers = {});

}  // namespace stampwright
