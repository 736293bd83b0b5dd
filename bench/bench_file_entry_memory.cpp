// Memory of a catalogue of a million entries with typical paths, as adding a folder tree fills
// them (MakeEntry below its folder's node, times read as instants): bytes per entry by the
// allocator's own count, beside a plain record of 24 strings (the straightforward layout) filled
// with the same texts in the same run. Goal: at most 300 bytes per entry.
#include <malloc.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/add_files.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/file_entry.h"
#include "core/catalogue/time_text.h"

namespace {

using stampwright::ColumnKind;
using stampwright::TimeKind;

constexpr std::size_t kFolders = 1000;
constexpr std::size_t kFilesPerFolder = 999;  // with its folder entry, 1000 entries per folder

// Bytes handed out by malloc, small blocks and large mapped ones.
std::size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

struct Texts {
  std::string name, path, folder, size, ext, type, create, access, write;
  stampwright::platform::ItemTimes times;
};

// A photo library: "/home/alice/Pictures/2019/Holiday 0042/IMG_20190714_153012_0042.jpg".
Texts FileTexts(std::size_t folder, std::size_t file, const stampwright::RegionalSettings& settings,
                stampwright::platform::LocalTimeZone& zone) {
  char name[64], path[160], size[24];
  std::snprintf(name, sizeof name, "IMG_2019%02zu%02zu_%06zu.jpg", folder % 12 + 1, file % 28 + 1,
                file);
  std::snprintf(path, sizeof path, "/home/alice/Pictures/%zu/Holiday %04zu/%s", 2000 + folder % 25,
                folder, name);
  std::snprintf(size, sizeof size, "%zu", 1'000'000 + file * 7919);
  const std::string p = path;
  Texts t{name, p, p.substr(0, p.rfind('/')), size, "jpg", "file", {}, {}, {}, {}};
  const std::int64_t taken = 1'546'300'800 + static_cast<std::int64_t>(folder * 86'400 + file * 61);
  t.times.birth = stampwright::FileInstant{taken, 123'000'000};
  t.times.access = stampwright::FileInstant{taken + 3'600, 0};
  t.times.write = stampwright::FileInstant{taken + 7'200, 999};
  t.create = stampwright::FileTimeToText(*t.times.birth, settings, zone);
  t.access = stampwright::FileTimeToText(t.times.access, settings, zone);
  t.write = stampwright::FileTimeToText(t.times.write, settings, zone);
  return t;
}

// The straightforward record: every text a string of its own.
struct PlainEntry {
  std::int32_t expandedImageIndex = 0, collapsedImageIndex = 0, changed = 0;
  std::array<std::string, 24> texts;
};

}  // namespace

int main() {
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  const std::size_t entries = kFolders * (kFilesPerFolder + 1);
  const stampwright::RegionalSettings settings =
      stampwright::RegionalSettings::EnglishUnitedStates();
  stampwright::platform::LocalTimeZone zone;

  // The catalogue as the program holds it.
  const std::size_t before = HeapInUse();
  auto catalogue = std::make_unique<stampwright::Catalogue>();
  {
    const auto shared = std::make_shared<const stampwright::RegionalSettings>(settings);
    for (std::size_t folder = 0; folder < kFolders; ++folder) {
      const Texts ft = FileTexts(folder, 0, settings, zone);
      stampwright::FileEntry folderEntry = stampwright::MakeEntry(
          ft.folder, ft.folder.substr(ft.folder.rfind('/') + 1), true, 0, ft.times, shared, zone);
      folderEntry.SetText(ColumnKind::FileSize, "1234567890");
      stampwright::CatalogueNode& node = catalogue->AddTopLevel(std::move(folderEntry));
      for (std::size_t file = 1; file <= kFilesPerFolder; ++file) {
        const Texts t = FileTexts(folder, file, settings, zone);
        node.AddChild(stampwright::MakeEntry(t.path, t.name, false, 1'000'000 + file * 7919,
                                             t.times, shared, zone));
      }
    }
  }
  const std::size_t catalogueBytes = HeapInUse() - before;
  std::size_t heapBytes = 0;
  catalogue->Walk([&](const stampwright::CatalogueNode& n) { heapBytes += n.entry.HeapBytes(); });

  // The texts are the ones made when reading stored them.
  bool same = true;
  std::size_t folderIndex = 0;
  for (const auto& top : catalogue->TopLevel()) {
    std::size_t file = 1;
    for (const auto& child : top->Children()) {
      const Texts t = FileTexts(folderIndex, file++, settings, zone);
      const stampwright::FileEntry& e = child->entry;
      same = same && e.FullPath() == t.path && e.FileName() == t.name && e.FileSize() == t.size &&
             e.FileExt() == t.ext && e.FileType() == t.type &&
             e.CurrentTime(TimeKind::Create) == t.create &&
             e.CurrentTime(TimeKind::Access) == t.access &&
             e.CurrentTime(TimeKind::Write) == t.write && e.PreviewTime(TimeKind::Write) == t.write;
    }
    ++folderIndex;
  }

  // The plain record, filled with the same texts.
  const std::size_t beforePlain = HeapInUse();
  auto plain = std::make_unique<std::vector<PlainEntry>>();
  plain->reserve(entries);
  for (std::size_t folder = 0; folder < kFolders; ++folder) {
    for (std::size_t file = 0; file <= kFilesPerFolder; ++file) {
      const Texts t = FileTexts(folder, file, settings, zone);
      PlainEntry& e = plain->emplace_back();
      const std::string* sources[] = {&t.name, &t.path, &t.size, &t.ext, &t.type};
      for (std::size_t i = 0; i < 5; ++i) e.texts[i] = *sources[i];
      e.texts[10] = e.texts[19] = t.create;
      e.texts[11] = e.texts[20] = t.access;
      e.texts[12] = e.texts[21] = t.write;
    }
  }
  const std::size_t plainBytes = HeapInUse() - beforePlain;

  const auto perEntry = [&](std::size_t bytes) {
    return static_cast<double>(bytes) / static_cast<double>(entries);
  };
  std::printf("%zu entries; typical path \"%s\"%s\n", entries,
              FileTexts(7, 42, settings, zone).path.c_str(), same ? "" : "; TEXTS DIFFER");
  std::printf("sizeof(FileEntry) %zu, sizeof(CatalogueNode) %zu, FileEntry::HeapBytes %.1f\n",
              sizeof(stampwright::FileEntry), sizeof(stampwright::CatalogueNode),
              perEntry(heapBytes));
  std::printf(
      "catalogue, allocator count: %.1f bytes per entry (%.0f MiB per million; goal <= 300)\n",
      perEntry(catalogueBytes), perEntry(catalogueBytes) * 1e6 / 1048576.0);
  std::printf("reference, 24 plain strings: %.1f bytes per entry (%.0f MiB per million)\n",
              perEntry(plainBytes), perEntry(plainBytes) * 1e6 / 1048576.0);
  return 0;
}
