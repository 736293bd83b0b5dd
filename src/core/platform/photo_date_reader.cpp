// The photo half of embedded_date_reader.h: exiv2 stays inside this file.
#include <exiv2/exiv2.hpp>

#include <exception>
#include <mutex>
#include <string_view>

#include "core/platform/embedded_date_reader.h"
#include "core/platform/metadata_date_text.h"
#include "core/platform/regular_file.h"

namespace stampwright::platform {
namespace {

// Settings of the library itself, made once for the whole process before the first file: no
// messages of its own on stderr (a reason is returned instead), the XMP toolkit set up before
// threads use it (the library asks for that), and HEIF, AVIF and CR3 read, which it leaves off
// unless asked.
void PrepareExiv2() {
  static std::once_flag once;
  std::call_once(once, [] {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::XmpParser::initialize();
    Exiv2::enableBMFF(true);
  });
}

// The keys looked up in every photo, made once: making a key looks its tag up by name.
struct DateKeys {
  Exiv2::ExifKey taken{"Exif.Photo.DateTimeOriginal"};
  Exiv2::ExifKey subSeconds{"Exif.Photo.SubSecTimeOriginal"};
  Exiv2::ExifKey offset{"Exif.Photo.OffsetTimeOriginal"};
  Exiv2::XmpKey xmpTaken{"Xmp.exif.DateTimeOriginal"};
  Exiv2::XmpKey xmpCreated{"Xmp.photoshop.DateCreated"};
};

const DateKeys& Keys() {
  PrepareExiv2();
  static const DateKeys keys;
  return keys;
}

// The photo's Exif date: DateTimeOriginal, refined by its sub-seconds and offset where given.
std::optional<StatedTime> ExifDate(const Exiv2::ExifData& exif, const DateKeys& keys) {
  const auto date = exif.findKey(keys.taken);
  if (date == exif.end()) return std::nullopt;
  std::optional<StatedTime> time = ParseExifDateTime(date->toString());
  if (!time) return std::nullopt;
  const auto subSeconds = exif.findKey(keys.subSeconds);
  if (subSeconds != exif.end()) time->nanoseconds = ParseExifSubSeconds(subSeconds->toString());
  const auto offset = exif.findKey(keys.offset);
  if (offset != exif.end()) time->offsetSeconds = ParseExifOffset(offset->toString());
  return time;
}

// The XMP dates of the same meaning, for files that carry XMP and no Exif.
std::optional<StatedTime> XmpDate(const Exiv2::XmpData& xmp, const DateKeys& keys) {
  for (const Exiv2::XmpKey* key : {&keys.xmpTaken, &keys.xmpCreated}) {
    const auto found = xmp.findKey(*key);
    if (found == xmp.end()) continue;
    if (std::optional<StatedTime> time = ParseIsoDateTime(found->toString())) return time;
  }
  return std::nullopt;
}

}  // namespace

DateReading ReadPhotoDate(const std::string& path) {
  DateReading reading;
  const std::optional<RegularFile> file = RegularFile::Open(path, reading.reason);
  if (!file) return reading;
  if (file->Size() == 0) {
    reading.reason = "an empty file";
    return reading;
  }
  try {
    const DateKeys& keys = Keys();
    // The file is handed over as an io object, so that no path is ever taken for a URL.
    Exiv2::BasicIo::AutoPtr io(new Exiv2::FileIo(file->ReopenPath()));
    auto image = Exiv2::ImageFactory::open(io);
    if (image.get() == nullptr) {
      reading.reason = "not a photo format";
      return reading;
    }
    // The library also knows some video containers, and takes every MP4-like file whose brand
    // it does not know for a "generic" image; videos are the other reader's.
    const std::string mime = image->mimeType();
    if (std::string_view(mime).starts_with("video/") || mime == "image/generic") {
      reading.reason = "a video, not a photo";
      return reading;
    }
    image->readMetadata();
    reading.time = ExifDate(image->exifData(), keys);
    if (!reading.time) reading.time = XmpDate(image->xmpData(), keys);
    if (!reading.time) reading.reason = "no date taken in the photo's metadata";
  } catch (const std::exception& e) {
    reading.time.reset();
    reading.reason = std::string("photo metadata cannot be read: ") + e.what();
  } catch (...) {
    reading.time.reset();
    reading.reason = "photo metadata cannot be read";
  }
  return reading;
}

}  // namespace stampwright::platform
