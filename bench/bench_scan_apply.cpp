// Reading a large folder tree into the catalogue and applying new write times to all of it, each
// beside a reference measured in the same run on the same tree:
//   reading   vs  find DIR -printf '%s %A@ %T@ %B@ %p\n' >/dev/null   (warm cache; goal <= 1.3x)
//   applying  vs  a plain loop of utimensat over the same paths        (goal <= 1.5x)
// and the memory the catalogue holds per entry.
//
// Usage: bench_scan_apply [folders] [files-per-folder] [rounds]   (default 1000 100 5)

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ftw.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/catalogue/add_files.h"
#include "core/catalogue/apply_changes.h"
#include "core/catalogue/catalogue.h"
#include "core/controller/list_controller.h"

using namespace stampwright;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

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
      if (write(fd, name, static_cast<std::size_t>(f % 40)) < 0) std::perror("write");
      close(fd);
    }
  }
}

void RemoveTree(const std::string& root) {
  nftw(
      root.c_str(),
      [](const char* p, const struct stat*, int type, FTW*) {
        return type == FTW_DP ? rmdir(p) : unlink(p);
      },
      32, FTW_DEPTH | FTW_PHYS);
}

void SetAllWritePreviews(Catalogue& catalogue, const std::string& text) {
  catalogue.Walk([&](CatalogueNode& n) {
    n.entry.SetPreviewTime(TimeKind::Write, text);
    n.entry.PendingWrite = true;
  });
}

}  // namespace

int main(int argc, char** argv) {
  const int folders = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int filesPerFolder = argc > 2 ? std::atoi(argv[2]) : 100;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
  const std::string only = argc > 4 ? argv[4] : "";  // "read" or "apply": profile one part
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  const RegionalSettings settings = RegionalSettings::EnglishUnitedStates();

  char pattern[] = "/tmp/stampwright-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const std::string root = pattern;
  std::printf("tree: %d folders x %d files in %s\n", folders, filesPerFolder, root.c_str());
  MakeTree(root, folders, filesPerFolder);

  // ---- Reading ----
  const std::string findCommand = "find " + root + " -printf '%s %A@ %T@ %B@ %p\\n' >/dev/null";
  if (std::system(findCommand.c_str()) != 0) return 1;  // warms the cache
  // find and the catalogue take turns, so that both see the same state of the machine.
  double findTime = 1e300;
  double readTime = 1e300;
  std::size_t entries = 0;
  for (int round = 0; round < (only.empty() ? rounds : 1); ++round) {
    auto start = Clock::now();
    if (std::system(findCommand.c_str()) != 0) return 1;
    findTime = std::min(findTime, Seconds(start));
    if (only == "apply") continue;
    for (int again = 0; again < (only == "read" ? rounds : 1); ++again) {
      start = Clock::now();
      FolderTree tree = ReadFolderTree(root, settings);
      readTime = std::min(readTime, Seconds(start));
      entries = tree.summary.entries;
      Catalogue discard;  // dropping the tree is not part of reading it
      AttachFolderTree(discard, tree);
    }
  }
  std::printf("reading  %zu entries: catalogue %.1f ms, find %.1f ms, ratio %.2f (goal <= 1.30)\n",
              entries, readTime * 1e3, findTime * 1e3, readTime / findTime);

  // ---- Memory of the catalogue ----
  Catalogue catalogue;
  const std::size_t heapBefore = HeapInUse();
  AddFolder(catalogue, root, settings);
  const std::size_t heapAfter = HeapInUse();
  const std::size_t nodes = catalogue.CountNodes();
  std::size_t entryHeap = 0;
  catalogue.Walk([&](const CatalogueNode& n) { entryHeap += n.entry.HeapBytes(); });
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  std::printf(
      "memory   %zu entries: %.0f bytes per entry on the heap (node %zu + texts %.0f + allocator), "
      "process peak RSS %ld MiB\n",
      nodes, static_cast<double>(heapAfter - heapBefore) / static_cast<double>(nodes),
      sizeof(CatalogueNode), static_cast<double>(entryHeap) / static_cast<double>(nodes),
      usage.ru_maxrss / 1024);

  // ---- Applying ----
  if (only == "read") {  // reading alone was asked for
    catalogue.Clear();
    RemoveTree(root);
    return 0;
  }
  std::vector<std::string> paths;
  catalogue.Walk([&](const CatalogueNode& n) { paths.push_back(n.entry.FullPath()); });
  ListController ctrl(catalogue, settings);
  std::string report;
  double applyTime = 1e300, snapshotTime = 0, writeTime = 0, finishTime = 0, loopTime = 1e300;
  // The loop and the catalogue take turns, each setting new times every round.
  for (int round = 0; round < rounds; ++round) {
    if (only.empty()) {
      const struct timespec times[2] = {{0, UTIME_OMIT}, {1'577'869'200 + round, 0}};
      sync();  // neither side pays for writing back the other's changes
      const auto loopStart = Clock::now();
      for (const std::string& p : paths)
        if (utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
          std::perror("utimensat");
      loopTime = std::min(loopTime, Seconds(loopStart));
    }
    // A new write time each round, so that every entry is written every time.
    SetAllWritePreviews(catalogue, "1/1/2021 10:00:" + std::to_string(10 + round) + " AM");
    sync();
    const auto start = Clock::now();
    const ApplySnapshot snapshot = ctrl.TakeApplySnapshot();
    const auto snapshotTaken = Clock::now();
    const ApplyResult result = ctrl.WriteApplySnapshot(snapshot);
    const auto written = Clock::now();
    report = ctrl.FinishApply(snapshot, result);
    const double total = Seconds(start);
    if (total < applyTime) {
      applyTime = total;
      snapshotTime = std::chrono::duration<double>(snapshotTaken - start).count();
      writeTime = std::chrono::duration<double>(written - snapshotTaken).count();
      finishTime = Seconds(written);
    }
  }
  std::printf(
      "applying %zu entries: catalogue %.1f ms (snapshot %.1f, write %.1f, merge and report "
      "%.1f)",
      paths.size(), applyTime * 1e3, snapshotTime * 1e3, writeTime * 1e3, finishTime * 1e3);
  // The loop runs only when both are timed (not when the apply alone is profiled).
  if (only.empty())
    std::printf(", utimensat loop %.1f ms, ratio %.2f (goal <= 1.50)", loopTime * 1e3,
                applyTime / loopTime);
  std::printf("\n");
  std::printf("report: %s\n", report.substr(0, report.find('\n')).c_str());

  catalogue.Clear();
  RemoveTree(root);
  return 0;
}
