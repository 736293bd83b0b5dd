// The photo half of embedded_date_reader.h: exiv2 stays inside this file.
#include <sys/mman.h>
#include <unistd.h>
#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <string_view>
#include <vector>

#include "core/platform/content_readers/content_readers.h"
#include "core/platform/metadata_date_text.h"
#include "core/platform/regular_file.h"

namespace stampwright::platform {
namespace {

// The XMP toolkit keeps one table of namespaces for the whole process, and a photo may name a
// new one: the library registers it under this lock, so that threads do not meet there.
void LockXmpNamespaces(void* mutex, bool lock) {
  if (lock)
    static_cast<std::mutex*>(mutex)->lock();
  else
    static_cast<std::mutex*>(mutex)->unlock();
}

// Settings of the library itself, made once for the whole process before the first file: no
// messages of its own on stderr (a reason is returned instead), the XMP toolkit set up with its
// lock before threads use it (the library asks for both), and HEIF, AVIF and CR3 read, which it
// leaves off unless asked.
void PrepareExiv2() {
  static std::once_flag once;
  static std::mutex xmpNamespaces;
  std::call_once(once, [] {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::XmpParser::initialize(&LockXmpNamespaces, &xmpNamespaces);
    Exiv2::enableBMFF(true);
  });
}

// The library reads through this on the file already opened and checked: with no path to open
// again, no other file can take its place, and a file opened without touching its access time
// keeps it. Only reading is offered.
class DescriptorIo final : public Exiv2::BasicIo {
 public:
  DescriptorIo(const RegularFile& file, std::string path)
      : fd_(file.Descriptor()), size_(file.Size()), path_(std::move(path)) {}
  ~DescriptorIo() override { munmap(); }
  DescriptorIo(const DescriptorIo&) = delete;
  DescriptorIo& operator=(const DescriptorIo&) = delete;

  int open() override {
    position_ = 0;
    atEnd_ = false;
    error_ = 0;
    return 0;
  }
  int close() override { return munmap(); }
  long write(const Exiv2::byte*, long) override { return 0; }
  long write(Exiv2::BasicIo&) override { return 0; }
  int putb(Exiv2::byte) override { return EOF; }
  void transfer(Exiv2::BasicIo&) override {
    throw Exiv2::Error(Exiv2::kerFunctionNotSupported, "transfer");
  }

  Exiv2::DataBuf read(long count) override {
    // As the library's own file reader: never more than the file holds.
    if (count < 0 || static_cast<std::uint64_t>(count) > size_)
      throw Exiv2::Error(Exiv2::kerInvalidMalloc);
    Exiv2::DataBuf buffer(count);
    buffer.size_ = read(buffer.pData_, count);
    return buffer;
  }
  long read(Exiv2::byte* out, long count) override {
    if (count <= 0) return 0;
    // The library reads many small pieces (markers byte by byte): they come from a block read
    // ahead; large reads go straight to the file.
    std::size_t done = 0;
    const auto wanted = static_cast<std::size_t>(count);
    while (done < wanted) {
      if (position_ >= blockStart_ &&
          position_ < blockStart_ + static_cast<std::int64_t>(blockLength_)) {
        const auto offset = static_cast<std::size_t>(position_ - blockStart_);
        const std::size_t n = std::min(wanted - done, blockLength_ - offset);
        std::memcpy(out + done, block_.data() + offset, n);
        done += n;
        position_ += static_cast<std::int64_t>(n);
        continue;
      }
      const bool direct = wanted - done >= block_.size();
      Exiv2::byte* target = direct ? out + done : block_.data();
      const std::size_t size = direct ? wanted - done : block_.size();
      ssize_t n;
      do {
        n = pread(fd_, target, size, static_cast<off_t>(position_));
      } while (n < 0 && errno == EINTR);
      if (n < 0) error_ = errno;
      if (n <= 0) break;
      if (direct) {
        done += static_cast<std::size_t>(n);
        position_ += n;
      } else {
        blockStart_ = position_;
        blockLength_ = static_cast<std::size_t>(n);
      }
    }
    if (done < wanted) atEnd_ = true;
    return static_cast<long>(done);
  }
  int getb() override {
    Exiv2::byte b = 0;
    return read(&b, 1) == 1 ? b : EOF;
  }
  int seek(long offset, Position from) override {
    const std::int64_t base = from == beg   ? 0
                              : from == cur ? position_
                                            : static_cast<std::int64_t>(size_);
    // Offsets come from the file: one that leads before the start or past what a position can
    // hold fails the seek.
    std::int64_t target = 0;
    if (__builtin_add_overflow(base, static_cast<std::int64_t>(offset), &target) || target < 0)
      return 1;
    position_ = target;  // past the end as a C stream allows; reads there find nothing
    atEnd_ = false;
    return 0;
  }

  Exiv2::byte* mmap(bool writeable) override {
    if (writeable) throw Exiv2::Error(Exiv2::kerFailedToMapFileForReadWrite, path_, "read only");
    if (map_ == nullptr) {
      void* map = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd_, 0);
      if (map == MAP_FAILED) throw Exiv2::Error(Exiv2::kerCallFailed, path_, "mmap", errno);
      map_ = static_cast<Exiv2::byte*>(map);
    }
    return map_;
  }
  int munmap() override {
    if (map_ != nullptr) ::munmap(map_, size_);
    map_ = nullptr;
    return 0;
  }

  long tell() const override { return static_cast<long>(position_); }
  std::size_t size() const override { return size_; }
  bool isopen() const override { return true; }
  int error() const override { return error_; }
  bool eof() const override { return atEnd_; }
  std::string path() const override { return path_; }

 private:
  int fd_;
  std::size_t size_;
  std::string path_;
  std::int64_t position_ = 0;
  std::vector<Exiv2::byte> block_ = std::vector<Exiv2::byte>(16 * 1024);  // read ahead
  std::int64_t blockStart_ = 0;
  std::size_t blockLength_ = 0;
  bool atEnd_ = false;
  int error_ = 0;
  Exiv2::byte* map_ = nullptr;
};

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

DateReading ReadPhotoDateInModule(const std::string& path) {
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
// exiv2 0.27 hands its objects over as std::auto_ptr, which clang reports as deprecated at every
// use.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Exiv2::BasicIo::AutoPtr io(new DescriptorIo(*file, path));
    Exiv2::Image::AutoPtr image;
#pragma GCC diagnostic pop
    try {
      image = Exiv2::ImageFactory::open(io);
    } catch (const std::exception&) {
      // Too short or too strange for any format to recognise.
    }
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
