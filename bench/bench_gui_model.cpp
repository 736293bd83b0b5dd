// The list model with 1,000,000 entries as adding fills them: what the window pays on top of the
// core for adding, painting, sorting and checking, each beside the core's own work measured in
// the same run, and the goal for a million entries.
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/bench_gui_model [entries] [flat]

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/catalogue/check_all.h"
#include "core/catalogue/time_text.h"
#include "core/columns/cell_text.h"
#include "core/columns/sort_catalogue.h"
#include "gui/app/catalogue_model.h"
#include "gui/app/file_list_view.h"

using namespace stampwright;
using namespace stampwright::gui;

namespace {

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

class CoreCells : public CellSource {
 public:
  std::string Text(ColumnKind kind, const FileEntry& e) const override {
    return CellText(kind, &e, settings);
  }
  CellShade Shade(const CatalogueNode& n, int column) const override {
    return ShadeOf(CellBackgroundOf(n.checked, n.entry.PendingWrite, column, {true, false, false}));
  }
  RegionalSettings settings = RegionalSettings::EnglishUnitedStates();
};

// Entries as adding a folder fills them: times read from the file system (their texts made when
// shown), paths below their folder's.
struct Filler {
  SharedRegionalSettings settings =
      std::make_shared<const RegionalSettings>(RegionalSettings::EnglishUnitedStates());
  platform::LocalTimeZone zone;

  void SetTimes(FileEntry& e, std::size_t i) {
    // Spread over twenty years, in no order.
    const std::int64_t base =
        1'000'000'000 + static_cast<std::int64_t>((i * 7'919'993) % 631'152'000);
    for (const TimeKind k : kTimeKinds) {
      const FileInstant instant{base + static_cast<std::int64_t>(k) * 86'399, 0};
      e.SetReadTimeAndPreview(k, instant, FileTimeWallSeconds(instant, zone), settings);
    }
  }

  FileEntry MakeFile(const std::string& folderPath, std::size_t i) {
    FileEntry e;
    const std::string name = "file" + std::to_string(1000000 - i) + ".txt";
    e.SetText(ColumnKind::FullPath, folderPath + "/" + name);
    e.SetText(ColumnKind::FileName, name);
    e.SetText(ColumnKind::FileType, "file");
    e.SetText(ColumnKind::FileSize, std::to_string(i * 37));
    e.SetText(ColumnKind::FileExt, "txt");
    SetTimes(e, i);
    return e;
  }

  // Folders of 1,000 files each, names in falling order so that a sort moves everything; or,
  // flat, every entry at the top level (as many "Add File(s)" would leave it).
  NodeList MakeTree(std::size_t entries, bool flat) {
    NodeList top;
    if (flat) {
      for (std::size_t i = 0; i < entries; ++i)
        top.push_back(std::make_unique<CatalogueNode>(MakeFile("/data/folder", i)));
      return top;
    }
    const std::size_t perFolder = 1000;
    for (std::size_t f = 0; f * perFolder < entries; ++f) {
      FileEntry folder;
      const std::string name = "folder" + std::to_string(1000000 - f);
      const std::string path = "/data/" + name;
      folder.SetText(ColumnKind::FullPath, path);
      folder.SetText(ColumnKind::FileName, name);
      folder.SetText(ColumnKind::FileType, "folder");
      SetTimes(folder, f);
      auto node = std::make_unique<CatalogueNode>(std::move(folder));
      for (std::size_t i = 0; i < perFolder && f * perFolder + i < entries; ++i)
        node->AddChild(MakeFile(path, f * perFolder + i));
      top.push_back(std::move(node));
    }
    return top;
  }
};

std::vector<ModelColumn> Columns() {
  std::vector<ModelColumn> columns;
  for (const char* name :
       {"File Name", "Full Path", "File Size", "Create Time", "Create Time Perview", "Access Time",
        "Access Time Perview", "Write Time", "Write Time Perview"}) {
    const std::string_view n(name);
    ModelColumn c;
    c.caption = QString::fromLatin1(name);
    for (std::size_t k = 0; k < kColumnKindCount; ++k)
      if (ColumnNames[k] == n) c.kind = static_cast<ColumnKind>(k);
    columns.push_back(c);
  }
  return columns;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  QApplication app(argc, argv);
  const std::size_t entries = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000000;
  const bool flat = argc > 2 && std::string(argv[2]) == "flat";
  const RegionalSettings settings = RegionalSettings::EnglishUnitedStates();
  Filler filler;

  // Adding: the core attaching the trees, without and with the model and a view over it.
  Catalogue bare;
  NodeList trees = filler.MakeTree(entries, flat);
  auto start = std::chrono::steady_clock::now();
  bare.AttachTopLevel(std::move(trees));
  const double attachBare = MsSince(start);

  Catalogue catalogue;
  CoreCells cells;
  CatalogueModel model(catalogue, cells);
  model.SetColumns(Columns());
  FileListView view;  // the window's list, with its delegate
  view.setModel(&model);
  view.resize(900, 600);
  view.show();
  QApplication::processEvents();
  trees = filler.MakeTree(entries, flat);
  start = std::chrono::steady_clock::now();
  catalogue.AttachTopLevel(std::move(trees));
  if (!flat) view.expand(model.index(0, 0));
  view.viewport()->repaint();
  const double attachModel = MsSince(start);

  // Painting one screen of rows: the model's answers beside the core's cell texts alone.
  const int rows = 40;
  const QModelIndex parent = flat ? QModelIndex() : model.index(0, 0);
  start = std::chrono::steady_clock::now();
  std::size_t chars = 0;
  for (int round = 0; round < 100; ++round)
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < model.columnCount(); ++c) {
        const QModelIndex i = model.index(r, c, parent);
        chars += static_cast<std::size_t>(i.data().toString().size());
        chars += i.data(Qt::BackgroundRole).isValid() ? 1 : 0;
        chars += i.data(Qt::DecorationRole).isValid() ? 1 : 0;
      }
  const double paintModel = MsSince(start) / 100;
  start = std::chrono::steady_clock::now();
  const auto& children = flat ? catalogue.TopLevel() : catalogue.TopLevel()[0]->Children();
  for (int round = 0; round < 100; ++round)
    for (int r = 0; r < rows; ++r)
      for (const ModelColumn& c : model.Columns())
        chars += CellText(c.kind, &children[static_cast<std::size_t>(r)]->entry, settings).size();
  const double paintCore = MsSince(start) / 100;

  // A full repaint of the view: the median of 21, so that a moment of other work on the machine
  // does not count. These rows were painted before (as when the window is uncovered or a
  // selection changes).
  const auto median = [](std::vector<double> times) {
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
  };
  std::vector<double> repaints;
  for (int i = 0; i < 21; ++i) {
    start = std::chrono::steady_clock::now();
    view.viewport()->repaint();
    repaints.push_back(MsSince(start));
  }
  const double repaint = median(repaints);

  // Paging down: each page's rows painted for the first time, the scroll bar with them.
  QScrollBar* scrollBar = view.verticalScrollBar();
  std::vector<double> pages;
  for (int i = 0; i < 21; ++i) {
    scrollBar->setValue(scrollBar->value() + scrollBar->pageStep());
    start = std::chrono::steady_clock::now();
    view.viewport()->repaint();
    pages.push_back(MsSince(start));
  }
  const double pageDown = median(pages);
  scrollBar->setValue(0);

  // Sorting every level by name, then by a time column: the core alone, then with the model
  // announcing it to the view.
  const auto sortBoth = [&](ColumnKind kind, SortOrder order, double& coreAlone,
                            double& withModel) {
    start = std::chrono::steady_clock::now();
    SortCatalogue(bare, kind, order, settings, 2024);
    coreAlone = MsSince(start);
    start = std::chrono::steady_clock::now();
    {
      ReorderScope announce(model);
      SortCatalogue(catalogue, kind, order, settings, 2024);
    }
    view.viewport()->repaint();
    withModel = MsSince(start);
  };
  double sortNameBare = 0, sortNameModel = 0, sortTimeBare = 0, sortTimeModel = 0;
  sortBoth(ColumnKind::FileName, SortOrder::Ascending, sortNameBare, sortNameModel);
  sortBoth(ColumnKind::WriteTime, SortOrder::Descending, sortTimeBare, sortTimeModel);

  // Check All.
  start = std::chrono::steady_clock::now();
  CheckAll(bare, false);
  const double checkBare = MsSince(start);
  start = std::chrono::steady_clock::now();
  CheckAll(catalogue, false);
  view.viewport()->repaint();
  const double checkModel = MsSince(start);

  std::printf("entries: %zu (top-level folders: %zu)\n", catalogue.CountNodes(),
              catalogue.TopLevel().size());
  std::printf("%-34s %10s %14s %10s\n", "", "with model", "core alone", "goal");
  std::printf("%-34s %8.2f ms %11.2f ms\n", "attach + first paint", attachModel, attachBare);
  std::printf("%-34s %8.3f ms %11.3f ms\n", "one screen of cells (40 rows)", paintModel, paintCore);
  std::printf("%-34s %8.2f ms %14s %7s ms\n", "full repaint of the view (median)", repaint, "",
              "< 5");
  std::printf("%-34s %8.2f ms %14s %7s ms\n", "page down + repaint (median)", pageDown, "", "< 5");
  std::printf("%-34s %8.2f ms %11.2f ms\n", "sort by name + repaint", sortNameModel, sortNameBare);
  std::printf("%-34s %8.2f ms %11.2f ms %7s ms\n", "sort by Write Time + repaint", sortTimeModel,
              sortTimeBare, "< 1000");
  std::printf("%-34s %8.2f ms %11.2f ms %7s ms\n", "check all + repaint", checkModel, checkBare,
              "< 100");
  std::printf("(checksum %zu)\n", chars);
  return 0;
}
