// Sorting 100,000 entries of one level by "File Name", "File Size" and "Create Time": the
// program's sort (each entry read once, then merged) beside the same merge sort calling the
// list's comparison on the texts for every pair (a time text parsed twice per comparison).
// Both orders are checked to be the same.

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/catalogue/calendar.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/regional_settings.h"
#include "core/catalogue/time_text.h"
#include "core/columns/merge_sort.h"
#include "core/columns/sort_catalogue.h"
#include "core/columns/sort_rules.h"

using namespace stampwright;

namespace {

constexpr int kEntries = 100'000;
constexpr int kYear = 2026;

// Fills the catalogue from a generator seeded with 7 on each call, so the keyed and the per-pair
// catalogue of every run hold the same entries in the same order.
void Fill(Catalogue& catalogue, const RegionalSettings& settings) {
  std::mt19937_64 random(7);
  // Held for every add of the fill and released when Fill returns.
  UpdateBracket bracket(catalogue);
  for (int i = 0; i < kEntries; ++i) {
    FileEntry e;
    // About one entry in ten is marked as a folder.
    const bool folder = random() % 10 == 0;
    e.SetText(ColumnKind::FileName,
              "file_" + std::to_string(random() % 1'000'000) + (random() % 2 ? ".TXT" : ".txt"));
    e.SetText(ColumnKind::FileType, folder ? "folder" : "file");
    // Sizes run up to 5,000,000,000, beyond what 32 bits can hold.
    e.SetText(ColumnKind::FileSize, std::to_string(random() % 5'000'000'000ULL));
    LocalDateTime t =
        LocalDateTimeOf(946'684'800 + static_cast<std::int64_t>(random() % 800'000'000));
    e.SetCurrentTime(TimeKind::Create, FormatTimeText(t, settings));
    catalogue.AddTopLevel(std::move(e));
  }
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

}  // namespace

int main() {
  const RegionalSettings settings = RegionalSettings::EnglishUnitedStates();
  std::printf("sorting %d entries of one level, ascending (best of 3 runs each)\n", kEntries);
  std::printf("%-12s %14s %14s %8s\n", "column", "keyed (s)", "per pair (s)", "ratio");

  for (ColumnKind kind : {ColumnKind::FileName, ColumnKind::FileSize, ColumnKind::CreateTime}) {
    double keyedBest = 1e9;
    double naiveBest = 1e9;
    bool same = true;
    // Each run fills new catalogues, because a sort leaves its catalogue in order and a second
    // sort would time sorted input.
    for (int run = 0; run < 3; ++run) {
      Catalogue keyed;
      Fill(keyed, settings);
      auto start = std::chrono::steady_clock::now();
      SortCatalogue(keyed, kind, SortOrder::Ascending, settings, kYear);
      keyedBest = std::min(keyedBest, Seconds(std::chrono::steady_clock::now() - start));

      Catalogue naive;
      Fill(naive, settings);
      // The per-pair sort works directly on the root's children, the one level Fill made.
      NodeList& level = naive.Root().MutableChildren();
      start = std::chrono::steady_clock::now();
      ListMergeSort(
          level,
          [&](const std::unique_ptr<CatalogueNode>& a, const std::unique_ptr<CatalogueNode>& b) {
            return CompareEntries(a->entry, b->entry, kind, SortOrder::Ascending, settings, kYear);
          },
          SortOrder::Ascending);
      naiveBest = std::min(naiveBest, Seconds(std::chrono::steady_clock::now() - start));
      // Renumbered after the timer stops, so the per-pair time covers the sort alone.
      naive.Root().RenumberChildren();

      // Checks position by position against the keyed order; once any position differs in any run,
      // same stays false and the column is flagged.
      for (std::size_t i = 0; i < level.size(); ++i) {
        const FileEntry& a = keyed.TopLevel()[i]->entry;
        const FileEntry& b = level[i]->entry;
        same = same && a.FileName() == b.FileName() && a.FileSize() == b.FileSize() &&
               a.CurrentTime(TimeKind::Create) == b.CurrentTime(TimeKind::Create);
      }
    }
    // A ratio above 1 means the keyed sort was faster by that factor.
    std::printf("%-12s %14.4f %14.4f %7.1fx%s\n", std::string(ColumnNames[IndexOf(kind)]).c_str(),
                keyedBest, naiveBest, naiveBest / keyedBest, same ? "" : "  ORDERS DIFFER");
  }
  return 0;
}
