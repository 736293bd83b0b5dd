/*
 * Builds a small fixed catalogue and its controller for the change tests, and gives them a way to
 * read the list back as text. World fills the catalogue with a mix of checked, unchecked and
 * already changed entries and registers a CountingObserver, so a test can count change
 * notifications. Lines walks the catalogue and renders each entry with Line, and kUntouched is the
 * expected result before any operation. A test compares Lines with kUntouched to see which entries
 * changed, and Flags to see which time kinds the controller marks as changed.
 */
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/controller/list_controller.h"
#include "core/platform/file_system.h"
#include "support/entries.h"
#include "support/fake_file_system.h"

namespace stampwright::testing {

// Counts each CatalogueChanged call, whatever the change.
struct CountingObserver : CatalogueObserver {
  int told = 0;
  void CatalogueChanged(const CatalogueChange&) override { ++told; }
};

// One entry as a line: name, pending mark and the three previews.
inline std::string Line(const FileEntry& e) {
  // The pending mark prints as 0 or 1, and an empty preview leaves nothing between its separators,
  // as in e.txt's "[|".
  return e.FileName() + " " + std::to_string(int{e.PendingWrite}) + " [" +
         e.PreviewTime(TimeKind::Create) + "|" + e.PreviewTime(TimeKind::Access) + "|" +
         e.PreviewTime(TimeKind::Write) + "]";
}

// A controller over a small list in US settings:
//   docs/          checked folder
//     a.txt        checked
//     b.txt        unchecked, marked changed by an earlier operation
//     sub/         unchecked folder
//       c.txt      checked (below an unchecked folder)
//   e.txt          checked, no birth time
struct World {
  // The members are built in their declared order, so fs and tree exist before ctrl takes them.
  World() : ctrl(tree, RegionalSettings::EnglishUnitedStates(), fs) {
    CatalogueNode& docs = tree.AddTopLevel(EntryWithTimes(
        "docs", "/home/u", {"1/5/2020 9:00:00 AM", "2/5/2020 9:00:00 AM", "3/5/2020 9:00:00 AM"},
        true));
    docs.AddChild(EntryWithTimes("a.txt", "/home/u/docs",
                                 {"1/31/2023 10:00:00 AM", "3/1/2024", "6/15/2022"}));
    CatalogueNode& b = docs.AddChild(
        EntryWithTimes("b.txt", "/home/u/docs",
                       {"1/1/2021 1:00:00 AM", "1/1/2021 2:00:00 AM", "1/1/2021 3:00:00 AM"}));
    b.checked = false;
    b.entry.PendingWrite = true;
    // b.txt's Write preview now differs from its current time, one day later, so it starts out
    // already changed.
    b.entry.SetPreviewTime(TimeKind::Write, "1/2/2021 3:00:00 AM");
    CatalogueNode& sub = docs.AddChild(
        EntryWithTimes("sub", "/home/u/docs", {"4/4/2019", "4/5/2019", "4/6/2019"}, true));
    // Leaving sub unchecked puts the checked c.txt below an unchecked folder.
    sub.checked = false;
    sub.AddChild(EntryWithTimes("c.txt", "/home/u/docs/sub",
                                {"12/31/2023 11:59:59 PM", "2/29/2024 12:00:00 PM", "7/7/2007"}));
    tree.AddTopLevel(EntryWithTimes("e.txt", "/home/u", {"", "5/5/2025 5:05:05 AM", "5/6/2025"}));
    // The observer is added only after the list is built, so told counts only what a test does.
    tree.AddObserver(&observer);
  }
  // This runs before any member is destroyed, so the observer is removed while tree and observer
  // both still exist.
  ~World() { tree.RemoveObserver(&observer); }
  // ctrl refers to tree and fs, and tree holds &observer, so a copy would point into the original.
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    // Lines come in Walk order, with each folder before its children, as kUntouched lists them.
    tree.Walk([&](const CatalogueNode& n) { lines.push_back(Line(n.entry)); });
    return lines;
  }
  std::array<bool, 3> Flags() const { return ctrl.ChangedKinds.values; }

  FakeFileSystem fs{FakeFileSystem::Backing::None, true};
  Catalogue tree;
  ListController ctrl;
  CountingObserver observer;
};

// The lines of World before any operation.
inline const std::vector<std::string> kUntouched = {
    "docs 0 [1/5/2020 9:00:00 AM|2/5/2020 9:00:00 AM|3/5/2020 9:00:00 AM]",
    "a.txt 0 [1/31/2023 10:00:00 AM|3/1/2024|6/15/2022]",
    "b.txt 1 [1/1/2021 1:00:00 AM|1/1/2021 2:00:00 AM|1/2/2021 3:00:00 AM]",
    "sub 0 [4/4/2019|4/5/2019|4/6/2019]",
    "c.txt 0 [12/31/2023 11:59:59 PM|2/29/2024 12:00:00 PM|7/7/2007]",
    "e.txt 0 [|5/5/2025 5:05:05 AM|5/6/2025]",
};

}  // namespace stampwright::testing
