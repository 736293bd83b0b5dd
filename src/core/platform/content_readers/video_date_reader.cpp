// The video half of embedded_date_reader.h: libavformat stays inside this file.
extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string_view>

#include "core/platform/content_readers/content_readers.h"
#include "core/platform/metadata_date_text.h"
#include "core/platform/regular_file.h"

namespace stampwright::platform {
namespace {

// The library prints nothing of its own: a reason is returned instead.
void PrepareLibav() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// Whether the file begins like an ISO base media (MP4) or QuickTime file: its first box is one
// that such files begin with. Anything else is not handed to the library at all.
bool LooksLikeMp4(const RegularFile& file) {
  std::array<char, 8> head{};
  if (pread(file.Descriptor(), head.data(), head.size(), 0) != static_cast<ssize_t>(head.size()))
    return false;
  const std::string_view type(head.data() + 4, 4);
  for (const std::string_view box : {"ftyp", "moov", "mdat", "free", "skip", "wide", "pnot"})
    if (type == box) return true;
  return false;
}

// The library reads through these two calls on the file already opened and checked, so it can
// reach no other file and no protocol.
struct FileCursor {
  int fd;
  std::int64_t size;
};

int ReadPacket(void* opaque, std::uint8_t* buffer, int size) {
  const auto* cursor = static_cast<const FileCursor*>(opaque);
  ssize_t n;
  do {
    n = read(cursor->fd, buffer, static_cast<std::size_t>(size));
  } while (n < 0 && errno == EINTR);
  if (n < 0) return AVERROR(errno);
  if (n == 0) return AVERROR_EOF;
  return static_cast<int>(n);
}

std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
  const auto* cursor = static_cast<const FileCursor*>(opaque);
  if (whence & AVSEEK_SIZE) return cursor->size;
  const off_t at = lseek(cursor->fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
  return at < 0 ? AVERROR(errno) : at;
}

std::string AvErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// The date of the file's metadata: Apple's creation date names its zone ("+0200"); the
// container's creation_time is UTC.
std::optional<StatedTime> VideoDate(const AVFormatContext& format) {
  if (const AVDictionaryEntry* apple =
          av_dict_get(format.metadata, "com.apple.quicktime.creationdate", nullptr, 0)) {
    std::optional<StatedTime> time = ParseIsoDateTime(apple->value);
    if (time && time->offsetSeconds) return time;
  }
  auto utc = [](const AVDictionary* metadata) -> std::optional<StatedTime> {
    const AVDictionaryEntry* entry = av_dict_get(metadata, "creation_time", nullptr, 0);
    if (entry == nullptr) return std::nullopt;
    std::optional<StatedTime> time = ParseIsoDateTime(entry->value);
    if (time && !time->offsetSeconds) time->offsetSeconds = 0;
    return time;
  };
  if (std::optional<StatedTime> time = utc(format.metadata)) return time;
  for (unsigned i = 0; i < format.nb_streams; ++i)
    if (std::optional<StatedTime> time = utc(format.streams[i]->metadata)) return time;
  return std::nullopt;
}

// Owns what the library allocates for one file.
class VideoHeader {
 public:
  explicit VideoHeader(const RegularFile& file)
      : cursor_{file.Descriptor(), static_cast<std::int64_t>(file.Size())} {}
  ~VideoHeader() {
    avformat_close_input(&format_);  // leaves the io context alone: it is the caller's
    if (io_ != nullptr) av_freep(&io_->buffer);
    avio_context_free(&io_);
  }
  VideoHeader(const VideoHeader&) = delete;
  VideoHeader& operator=(const VideoHeader&) = delete;

  // Reads the header; an empty text when it was read, else the reason.
  std::string Read() {
    constexpr int kBufferSize = 16 * 1024;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    if (buffer == nullptr) return "out of memory";
    io_ = avio_alloc_context(buffer, kBufferSize, 0, &cursor_, ReadPacket, nullptr, Seek);
    if (io_ == nullptr) {
      av_free(buffer);
      return "out of memory";
    }
    format_ = avformat_alloc_context();
    if (format_ == nullptr) return "out of memory";
    format_->pb = io_;
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    const int rc = avformat_open_input(&format_, "", av_find_input_format("mov"), nullptr);
    if (rc < 0) return AvErrorText(rc);  // format_ is freed and null then
    return {};
  }

  const AVFormatContext& Format() const { return *format_; }

 private:
  FileCursor cursor_;
  AVIOContext* io_ = nullptr;
  AVFormatContext* format_ = nullptr;
};

}  // namespace

DateReading ReadVideoDateInModule(const std::string& path) {
  DateReading reading;
  const std::optional<RegularFile> file = RegularFile::Open(path, reading.reason);
  if (!file) return reading;
  if (file->Size() == 0) {
    reading.reason = "an empty file";
    return reading;
  }
  if (!LooksLikeMp4(*file)) {
    reading.reason = "not an MP4 or QuickTime video";
    return reading;
  }
  PrepareLibav();
  VideoHeader header(*file);
  if (const std::string failure = header.Read(); !failure.empty()) {
    reading.reason = "video header cannot be read: " + failure;
    return reading;
  }
  reading.time = VideoDate(header.Format());
  if (!reading.time) reading.reason = "no creation time in the video's metadata";
  return reading;
}

}  // namespace stampwright::platform
