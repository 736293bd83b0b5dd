#pragma once

#include <optional>
#include <string>

#include "core/platform/stated_time.h"

namespace stampwright::platform {

// What reading one file for its date gave: the date, or why there is none.
struct DateReading {
  std::optional<StatedTime> time;
  std::string reason;  // when there is no time: what was missing or what went wrong
};

// The date a photo's metadata says it was taken, read through exiv2 (JPEG, TIFF, PNG, WebP, HEIF
// and AVIF, camera raw formats): Exif.Photo.DateTimeOriginal with its sub-seconds and, where
// present, Exif.Photo.OffsetTimeOriginal; failing that, the XMP dates Xmp.exif.DateTimeOriginal
// and Xmp.photoshop.DateCreated. Only regular files are read, opened without following a
// symbolic link; only as much of the file is read as the library needs for the metadata.
// Any file may be given: one that is no photo or cannot be parsed gives a reason, never a throw.
// Safe to call from several threads at once.
DateReading ReadPhotoDate(const std::string& path);

// The date an MP4, MOV, M4V or 3GP video says it was recorded, read through libavformat: the
// Apple creation date with its zone where present, else the container's creation_time, which is
// UTC. Same terms as ReadPhotoDate: regular files only, the header read and no more, any file
// may be given, safe on several threads.
DateReading ReadVideoDate(const std::string& path);

}  // namespace stampwright::platform
