// Creation times on the file system of a given folder (an NTFS mount made by
// bench_creation_times.sh, or any other), each beside a reference measured in the same run on the
// same tree:
//   reading   vs  a plain loop of readdir, statx and, where statx gives no birth time, lgetxattr
//                 of the NTFS creation time (the least any reader of creation times must do);
//                 and find -printf (which reads no NTFS creation time) for scale
//   applying a new creation and write time to every entry
//             vs  a plain loop of lsetxattr and utimensat over the same paths
//
// Usage: bench_creation_times DIR [folders] [files-per-folder] [rounds]   (default 20 500 3)

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/catalogue/add_files.h"
#include "core/catalogue/catalogue.h"
#include "core/controller/list_controller.h"
#include "core/platform/nt_time.h"

using namespace stampwright;
using Clock = std::chrono::steady_clock;

namespace {

// Wall-clock seconds since start, read on the steady clock so that a clock change during a round
// does not skew the figure.
double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Builds folder-NNNN folders, each holding filesPerFolder empty document-NNNNN.txt files; the
// defaults of 20 and 500 give 10,000 files plus 20 folders. The result of mkdir is not checked, so
// a folder left from an earlier run is reused, and O_TRUNC empties any file already there. A file
// that cannot be created ends the program.
void MakeTree(const std::string& root, int folders, int filesPerFolder) {
  char name[64];
  for (int d = 0; d < folders; ++d) {
    std::snprintf(name, sizeof name, "/folder-%04d", d);
    const std::string folder = root + name;
    mkdir(folder.c_str(), 0755);
    for (int f = 0; f < filesPerFolder; ++f) {
      std::snprintf(name, sizeof name, "/document-%05d.txt", f);
      const int fd = open((folder + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd < 0) {
        std::perror("create");
        std::exit(1);
      }
      close(fd);
    }
  }
}

// FTW_DEPTH reports each folder as FTW_DP only after its contents, so rmdir meets an empty folder;
// FTW_PHYS keeps links from being followed, and nftw holds at most 32 descriptors open.
void RemoveTree(const std::string& root) {
  nftw(
      root.c_str(),
      [](const char* p, const struct stat*, int type, FTW*) {
        return type == FTW_DP ? rmdir(p) : unlink(p);
      },
      32, FTW_DEPTH | FTW_PHYS);
}

// The reference reader: every item's statx and, without a birth time, its NTFS attribute.
std::size_t PlainRead(const std::string& folder, std::size_t& withCreation) {
  std::size_t items = 0;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  while (const dirent* d = readdir(dir)) {
    // Skips "." and "..", compared byte by byte.
    if (d->d_name[0] == '.' && (d->d_name[1] == 0 || (d->d_name[1] == '.' && d->d_name[2] == 0)))
      continue;
    const std::string path = folder + "/" + d->d_name;
    // statx on the name relative to the open folder, without following links; a file system
    // without birth times leaves STATX_BTIME out of stx_mask.
    struct statx st;
    if (statx(dirfd(dir), d->d_name, AT_SYMLINK_NOFOLLOW,
              STATX_TYPE | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_BTIME, &st) != 0)
      continue;
    ++items;
    unsigned char bytes[8];
    // An item has a creation time if statx gave a birth time or the attribute read returned
    // exactly 8 bytes.
    if ((st.stx_mask & STATX_BTIME) ||
        lgetxattr(path.c_str(), "system.ntfs_crtime", bytes, sizeof bytes) == 8)
      ++withCreation;
    // Recursion adds the subfolder's items, since the folder itself was counted above, and
    // withCreation keeps adding through the shared reference.
    if (S_ISDIR(st.stx_mode)) items += PlainRead(path, withCreation);
  }
  closedir(dir);
  return items;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_creation_times DIR [folders] [files-per-folder] [rounds]\n");
    return 2;
  }
  const std::string parent = argv[1];
  const int folders = argc > 2 ? std::atoi(argv[2]) : 20;
  const int filesPerFolder = argc > 3 ? std::atoi(argv[3]) : 500;
  const int rounds = argc > 4 ? std::atoi(argv[4]) : 3;
  // The zone is fixed before any time text is made, so that reading and applying convert with the
  // same zone on every run.
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  const RegionalSettings settings = RegionalSettings::EnglishUnitedStates();

  const std::string root = parent + "/stampwright-bench-creation";
  // Not checked here: KindOf reports a root it cannot use, with its reason, and the program stops
  // there.
  mkdir(root.c_str(), 0755);
  std::string reason;
  const auto kind = platform::RealFileSystem().KindOf(root, reason);
  if (!kind) {
    std::fprintf(stderr, "%s: %s\n", root.c_str(), reason.c_str());
    return 1;
  }
  std::printf("tree: %d folders x %d files in %s (%s, creation time %s)\n", folders, filesPerFolder,
              root.c_str(), kind->name.c_str(),
              kind->CreationSettable() ? "settable" : "not settable");
  MakeTree(root, folders, filesPerFolder);

  // ---- Reading ----
  const std::string findCommand = "find " + root + " -printf '%s %A@ %T@ %B@ %p\\n' >/dev/null";
  // Each figure is the best of the rounds, so 1e300 lets the first round's time become the
  // minimum.
  double findTime = 1e300, plainTime = 1e300, readTime = 1e300;
  std::size_t entries = 0, plainItems = 0, plainCreation = 0, withCreation = 0;
  for (int round = 0; round < rounds; ++round) {
    auto start = Clock::now();
    if (std::system(findCommand.c_str()) != 0) return 1;
    findTime = std::min(findTime, Seconds(start));

    start = Clock::now();
    // Reset every round because PlainRead only adds to the count.
    plainCreation = 0;
    plainItems = PlainRead(root, plainCreation);
    plainTime = std::min(plainTime, Seconds(start));

    start = Clock::now();
    // Only ReadFolderTree is timed; attaching the tree and counting creation times come after the
    // clock is read.
    FolderTree tree = ReadFolderTree(root, settings);
    readTime = std::min(readTime, Seconds(start));
    entries = tree.summary.entries;
    Catalogue catalogue;
    AttachFolderTree(catalogue, tree);
    withCreation = 0;
    catalogue.Walk([&](const CatalogueNode& n) {
      // An entry counts as having a creation time when its current create text is not empty.
      withCreation += n.entry.CurrentTime(TimeKind::Create).empty() ? 0 : 1;
    });
  }
  std::printf(
      "reading  %zu entries (%zu with a creation time): catalogue %.1f ms, plain loop %.1f ms "
      "(%zu items, %zu with a creation time), ratio %.2f; find %.1f ms\n",
      entries, withCreation, readTime * 1e3, plainTime * 1e3, plainItems, plainCreation,
      readTime / plainTime, findTime * 1e3);

  // ---- Applying a creation and a write time ----
  Catalogue catalogue;
  // A fresh, untimed catalogue to apply to, whose paths the plain loop uses too.
  AddFolder(catalogue, root, settings);
  std::vector<std::string> paths;
  catalogue.Walk([&](const CatalogueNode& n) { paths.push_back(n.entry.FullPath()); });
  ListController ctrl(catalogue, settings);
  double applyTime = 1e300, loopTime = 1e300;
  std::string report;
  for (int round = 0; round < rounds; ++round) {
    // Each round writes a different instant, 2 seconds apart, so that no round writes back the
    // values already on disk.
    const std::int64_t seconds = 1'577'869'200 + 2 * round;
    const auto bytes =
        platform::LittleEndianBytesOf(platform::NtTimeFromInstant({seconds, 0}).value());
    // UTIME_OMIT leaves the access time as it is; the second element sets the write time to the
    // same seconds.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
    auto start = Clock::now();
    for (const std::string& p : paths) {
      // The attribute is written only where the file system kind says creation is settable;
      // elsewhere the loop times utimensat alone.
      if (kind->CreationSettable() &&
          lsetxattr(p.c_str(), "system.ntfs_crtime", bytes.data(), bytes.size(), 0) != 0)
        std::perror("lsetxattr");
      if (utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) std::perror("utimensat");
    }
    loopTime = std::min(loopTime, Seconds(start));

    // For example, round 0 gives "1/1/2021 10:00:10 AM" and round 2 gives "1/1/2021 10:00:12 AM",
    // so the text also differs from round to round.
    const std::string text = "1/1/2021 10:00:" + std::to_string(10 + round) + " AM";
    catalogue.Walk([&](CatalogueNode& n) {
      n.entry.SetPreviewTime(TimeKind::Create, text);
      n.entry.SetPreviewTime(TimeKind::Write, text);
      // Marks each entry for ApplyChanges; setting these previews stays outside the timed part.
      n.entry.PendingWrite = true;
    });
    start = Clock::now();
    report = ctrl.ApplyChanges();
    applyTime = std::min(applyTime, Seconds(start));
  }
  std::printf(
      "applying %zu entries (creation and write time): catalogue %.1f ms, lsetxattr and utimensat "
      "loop %.1f ms, ratio %.2f\n",
      paths.size(), applyTime * 1e3, loopTime * 1e3, applyTime / loopTime);
  // Prints only the first line of the report.
  std::printf("report: %s\n", report.substr(0, report.find('\n')).c_str());

  // The catalogue is emptied before its files are removed.
  catalogue.Clear();
  RemoveTree(root);
  return 0;
}
