// Figures for the change operations, each beside a reference measured in the same run:
// - the related-files search of a folder tree against a catalogue holding every item of it,
//   beside the time to merely read that tree into a catalogue (goal: at most 1.5 times), and the
//   plain walk-per-item lookup on a small part of the tree for comparison;
// - PieceChange over every entry, beside SimpleChange over the same entries (goal: well under a
//   second).
//
// Usage: bench_changers [files]   (default 100000; the tree is made under /tmp and removed)

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/catalogue/add_files.h"
#include "core/catalogue/catalogue.h"
#include "core/changers/checked_name_index.h"
#include "core/columns/config_store.h"
#include "core/controller/list_controller.h"
#include "core/platform/directory_reader.h"

namespace {

using namespace stampwright;
using Clock = std::chrono::steady_clock;

// The best of a few runs, in seconds; prepare runs before each and is not timed.
double BestOf(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    prepare();
    const auto start = Clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

// folder/dNN/dNN/fNNNNNN.txt: 100 folders of two levels, files spread evenly, unique names.
void MakeTree(const std::string& root, std::size_t files) {
  const std::size_t folders = 100;
  for (std::size_t f = 0; f < folders; ++f) {
    const std::string top = root + "/d" + std::to_string(f / 10);
    const std::string sub = top + "/d" + std::to_string(f);
    ::mkdir(top.c_str(), 0755);
    if (::mkdir(sub.c_str(), 0755) != 0) throw std::runtime_error("mkdir " + sub);
  }
  for (std::size_t i = 0; i < files; ++i) {
    const std::size_t f = i % folders;
    const std::string path = root + "/d" + std::to_string(f / 10) + "/d" + std::to_string(f) +
                             "/f" + std::to_string(i) + ".txt";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("create " + path);
    ::close(fd);
  }
}

class NullObserver : public CatalogueObserver {
 public:
  void CatalogueChanged(const CatalogueChange&) override {}
};

// The plain lookup: a walk over the catalogue for every found item.
std::size_t NaiveSearch(ListController& ctrl, const std::string& folder) {
  struct Visitor : platform::TreeVisitor {
    ListController& ctrl;
    std::size_t found = 0;
    explicit Visitor(ListController& c) : ctrl(c) {}
    Action OnItem(const platform::DirectoryItem& item, std::string_view) override {
      if (ctrl.FindCheckedEntryByName(item.name)) ++found;
      return Action::Descend;
    }
  } visitor(ctrl);
  platform::WalkFolderTree(folder, visitor);
  return visitor.found;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t files = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
  char pattern[] = "/tmp/stampwright-bench-XXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  const std::string root = pattern;
  const std::string tree = root + "/tree";
  ::mkdir(tree.c_str(), 0755);
  int status = 0;
  try {
    std::printf("making %zu files in 100 folders under %s ...\n", files, tree.c_str());
    MakeTree(tree, files);
    const RegionalSettings settings = RegionalSettings::EnglishUnitedStates();
    ConfigStore config(root + "/StampwrightConfig.xml");

    // Reference: reading the tree into a catalogue (warm cache: one untimed read first).
    std::size_t entries = 0;
    {
      Catalogue warm;
      AddFolder(warm, tree, settings);
    }
    const double read = BestOf(
        3, [] {},
        [&] {
          Catalogue catalogue;
          const ReadSummary s = AddFolder(catalogue, tree, settings);
          entries = s.entries;
        });

    // The catalogue searched: the same tree, every item a checked entry.
    Catalogue catalogue;
    AddFolder(catalogue, tree, settings);
    NullObserver observer;
    catalogue.AddObserver(&observer);
    ListController ctrl(catalogue, settings);
    ctrl.ColumnConfig = &config;

    std::size_t matched = 0;
    const double search = BestOf(
        3, [] {},
        [&] {
          matched = ctrl.CopyFromRelatedFiles({true, true, true}, tree).matched;
        });

    std::size_t found = 0;
    const double walkOnly = BestOf(
        3, [] {}, [&] { found = ctrl.SearchRelatedFiles(tree + "/").size(); });

    std::printf("\nrelated-files search, %zu items against %zu entries\n", entries,
                catalogue.CountNodes());
    std::printf("  read the tree into a catalogue (reference)  %8.3f s\n", read);
    std::printf(
        "  CopyFromRelatedFiles, %zu matched        %8.3f s   %.2fx the read (goal <= 1.5x)\n",
        matched, search, search / read);

    std::printf("    of which the search alone (SearchRelatedFiles) %6.3f s, %zu found\n", walkOnly,
                found);

    // The plain walk per found item is quadratic: shown on one folder of the tree only.
    const std::string part = tree + "/d0/d0";
    std::size_t naiveFound = 0, indexFound = 0;
    const double naive = BestOf(
        1, [] {}, [&] { naiveFound = NaiveSearch(ctrl, part); });
    const double indexed = BestOf(
        3, [] {}, [&] { indexFound = ctrl.SearchRelatedFiles(part + "/").size(); });
    std::printf(
        "  one folder (%zu items): walk per item %.3f s, name index %.4f s (%zu/%zu found)\n",
        naiveFound, naive, indexed, naiveFound, indexFound);

    // PieceChange over every entry, beside SimpleChange over the same entries.
    const double simple = BestOf(
        3, [] {},
        [&] {
          ctrl.SimpleChange({true, true, true}, {"1/1/2000 12:00:00 AM", "1/1/2000 12:00:00 AM",
                                                 "1/1/2000 12:00:00 AM"});
        });
    const double piece = BestOf(
        3, [] {},
        [&] {
          ctrl.PieceChange({true, true, true},
                           {KindShift{true, "1,1,1,1,1,1"}, KindShift{false, "0,2,0,0,0,5"},
                            KindShift{true, "0,0,99,0,0,0"}});
        });
    std::printf("\nchange operations over %zu entries\n", catalogue.CountNodes());
    std::printf("  SimpleChange (reference)                    %8.3f s\n", simple);
    std::printf(
        "  PieceChange, three kinds                    %8.3f s   %.1fx SimpleChange "
        "(goal well under 1 s)\n",
        piece, piece / simple);
    catalogue.RemoveObserver(&observer);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_changers: %s\n", e.what());
    status = 1;
  }
  std::filesystem::remove_all(root);
  return status;
}
