// Reading the date taken of many photos, on the core's threads, beside the exiv2 program reading
// the same tag of the same files in the same run:
//   FindContentDates (exif)  vs  find DIR -name '*.jpg' -print0 | xargs -0 exiv2 -g
//                                Exif.Photo.DateTimeOriginal >/dev/null   (warm cache; goal
//                                <= 1.0x)
// and the photos read per second. Every photo carries its own date, and every date read is
// checked against the one written.
//
// Needs the ffmpeg and exiv2 programs (scripts/install-deps.sh) to make the first photo.
// Usage: bench_content_dates [photos] [rounds] [threads]   (default 10000 5, threads of the
// machine)

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ftw.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/catalogue/calendar.h"
#include "core/changers/content_date_search.h"

using namespace stampwright;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void RemoveTree(const std::string& root) {
  nftw(
      root.c_str(),
      [](const char* p, const struct stat*, int type, FTW*) {
        return type == FTW_DP ? rmdir(p) : unlink(p);
      },
      32, FTW_DEPTH | FTW_PHYS);
}

bool Run(const std::string& command) {
  if (std::system(command.c_str()) == 0) return true;
  std::fprintf(stderr, "failed: %s\n", command.c_str());
  return false;
}

constexpr const char* kTemplateDate = "2019:08:14 10:31:07";

// A camera-like photo: 1024 x 768 pixels, a dozen Exif tags besides the date taken.
bool MakeTemplate(const std::string& path) {
  return Run("ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "
             "testsrc=size=1024x768 -frames:v 1 -q:v 5 '" +
             path + "'") &&
         Run("exiv2 -M'set Exif.Image.Make Ascii BenchCamera' -M'set Exif.Image.Model Ascii B-1' "
             "-M'set Exif.Image.Orientation Short 1' -M'set Exif.Image.Software Ascii bench' "
             "-M'set Exif.Image.DateTime Ascii 2019:08:15 09:00:00' "
             "-M'set Exif.Photo.ExposureTime Rational 1/125' -M'set Exif.Photo.FNumber Rational "
             "28/10' "
             "-M'set Exif.Photo.ISOSpeedRatings Short 200' -M'set Exif.Photo.FocalLength Rational "
             "50/1' "
             "-M'set Exif.Photo.DateTimeDigitized Ascii 2019:08:14 10:31:07' "
             "-M'set Exif.Photo.DateTimeOriginal Ascii " +
             std::string(kTemplateDate) +
             "' "
             "-M'set Exif.Photo.SubSecTimeOriginal Ascii 00' "
             "-M'set Exif.Photo.OffsetTimeOriginal Ascii +02:00' "
             "-M'set Xmp.dc.title Bench photo' '" +
             path + "'");
}

// Processor seconds used so far by this process (self) or by its finished children.
double CpuSeconds(int who) {
  struct rusage usage {};
  getrusage(who, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  const int photos = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  const unsigned threads = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3]))
                                    : std::max(1u, std::thread::hardware_concurrency());

  char pattern[] = "/tmp/stampwright-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const std::string root = pattern;
  const std::string templatePath = root + "/template.jpeg";
  if (!MakeTemplate(templatePath)) return 1;
  std::ifstream in(templatePath, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t datePos = bytes.find(kTemplateDate);  // DateTimeOriginal comes first
  if (datePos == std::string::npos) return 1;
  unlink(templatePath.c_str());

  // Each photo its own date taken: a day of 2019 and a time of day, counted from its number.
  std::vector<ContentDateItem> items;
  std::vector<FileInstant> expected;
  for (int i = 0; i < photos; ++i) {
    const LocalDateTime when =
        LocalDateTimeOf(WallSecondsOf({2019, 1, 1, 0, 0, 0}) + static_cast<std::int64_t>(i) * 3037);
    char date[32];
    std::snprintf(date, sizeof date, "%04d:%02d:%02d %02d:%02d:%02d", when.year, when.month,
                  when.day, when.hour, when.minute, when.second);
    std::string photo = bytes;
    photo.replace(datePos, 19, date);
    char name[64];
    std::snprintf(name, sizeof name, "/photo-%05d.jpg", i);
    std::ofstream(root + name, std::ios::binary) << photo;
    items.push_back({root + name});
    expected.push_back({WallSecondsOf(when) - 7200, 0});  // the photos say +02:00
  }
  std::printf("photos: %d JPEG files of %zu bytes in %s, %u threads, best of %d rounds\n", photos,
              bytes.size(), root.c_str(), threads, rounds);

  const std::string exiv2Command = "find '" + root +
                                   "' -name '*.jpg' -print0 | xargs -0 exiv2 -g "
                                   "Exif.Photo.DateTimeOriginal >/dev/null";
  if (!Run(exiv2Command)) return 1;  // warms the cache
  ContentDateOptions options;
  options.order = {DateSource::Photo};

  // The exiv2 program and the core take turns, so that both see the same state of the machine.
  double exiv2Time = 1e300;
  double coreTime = 1e300;
  double exiv2Cpu = 0;
  double coreCpu = 0;
  std::size_t wrong = 0;
  for (int round = 0; round < rounds; ++round) {
    double cpu = CpuSeconds(RUSAGE_CHILDREN);
    auto start = Clock::now();
    if (!Run(exiv2Command)) return 1;
    exiv2Time = std::min(exiv2Time, Seconds(start));
    exiv2Cpu += CpuSeconds(RUSAGE_CHILDREN) - cpu;
    cpu = CpuSeconds(RUSAGE_SELF);
    start = Clock::now();
    const ContentDateSearch search = FindContentDates(items, options, threads);
    coreTime = std::min(coreTime, Seconds(start));
    coreCpu += CpuSeconds(RUSAGE_SELF) - cpu;
    wrong = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (search.findings[i].source != DateSource::Photo ||
          search.findings[i].instant != expected[i])
        ++wrong;
  }
  std::printf(
      "reading  %d photos: core %.1f ms (%.0f photos/s), exiv2 -g %.1f ms (%.0f photos/s), "
      "ratio %.2f (goal <= 1.00)\n",
      photos, coreTime * 1e3, photos / coreTime, exiv2Time * 1e3, photos / exiv2Time,
      coreTime / exiv2Time);
  std::printf("processor time per photo: core %.1f us, exiv2 -g %.1f us\n",
              coreCpu / rounds / photos * 1e6, exiv2Cpu / rounds / photos * 1e6);
  std::printf("dates read wrong or not at all: %zu\n", wrong);
  RemoveTree(root);
  return wrong == 0 ? 0 : 1;
}
