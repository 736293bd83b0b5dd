// Memory of a catalogue of a million entries with typical paths, as adding a folder tree fills
// them: bytes per entry by the allocator's own count, beside a plain record of 24 strings (the
// straightforward layout) filled with the same texts in the same run.
#include <malloc.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/file_entry.h"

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
  std::string name, path, size, ext, type, create, access, write;
};

// A photo library: "/home/alice/Pictures/2019/Holiday 0042/IMG_20190714_153012_0042.jpg".
Texts FileTexts(std::size_t folder, std::size_t file) {
  char name[64], path[160], size[24], time[32];
  std::snprintf(name, sizeof name, "IMG_2019%02zu%02zu_%06zu.jpg", folder % 12 + 1, file % 28 + 1,
                file);
  std::snprintf(path, sizeof path, "/home/alice/Pictures/%zu/Holiday %04zu/%s", 2000 + folder % 25,
                folder, name);
  std::snprintf(size, sizeof size, "%zu", 1'000'000 + file * 7919);
  std::snprintf(time, sizeof time, "%02zu/%02zu/2019 %02zu:%02zu:%02zu PM", folder % 12 + 1,
                file % 28 + 1, file % 12 + 1, file % 60, folder % 60);
  return {name, path, size, "jpg", "file", time, time, time};
}

// The straightforward record: every text a string of its own.
struct PlainEntry {
  std::int32_t expandedImageIndex = 0, collapsedImageIndex = 0, changed = 0;
  std::array<std::string, 24> texts;
};

}  // namespace

int main() {
  const std::size_t entries = kFolders * (kFilesPerFolder + 1);

  // The catalogue as the program holds it.
  const std::size_t before = HeapInUse();
  auto catalogue = std::make_unique<stampwright::Catalogue>();
  std::size_t heapBytes = 0;
  for (std::size_t folder = 0; folder < kFolders; ++folder) {
    stampwright::FileEntry folderEntry;
    const Texts ft = FileTexts(folder, 0);
    const std::string folderPath = ft.path.substr(0, ft.path.rfind('/'));
    folderEntry.SetText(ColumnKind::FileName, folderPath.substr(folderPath.rfind('/') + 1));
    folderEntry.SetText(ColumnKind::FullPath, folderPath);
    folderEntry.SetText(ColumnKind::FileSize, "1234567890");
    folderEntry.SetText(ColumnKind::FileType, "folder");
    for (TimeKind k : stampwright::kTimeKinds) {
      folderEntry.SetCurrentTime(k, ft.write);
      folderEntry.SetPreviewTime(k, ft.write);
    }
    heapBytes += folderEntry.HeapBytes();
    stampwright::CatalogueNode& node = catalogue->AddTopLevel(std::move(folderEntry));
    for (std::size_t file = 1; file <= kFilesPerFolder; ++file) {
      const Texts t = FileTexts(folder, file);
      stampwright::FileEntry e;
      e.SetText(ColumnKind::FileName, t.name);
      e.SetText(ColumnKind::FullPath, t.path);
      e.SetText(ColumnKind::FileSize, t.size);
      e.SetText(ColumnKind::FileExt, t.ext);
      e.SetText(ColumnKind::FileType, t.type);
      e.SetCurrentTime(TimeKind::Create, t.create);
      e.SetCurrentTime(TimeKind::Access, t.access);
      e.SetCurrentTime(TimeKind::Write, t.write);
      for (TimeKind k : stampwright::kTimeKinds) e.SetPreviewTime(k, e.CurrentTime(k));
      heapBytes += e.HeapBytes();
      node.AddChild(std::move(e));
    }
  }
  const std::size_t catalogueBytes = HeapInUse() - before;

  // The plain record, filled with the same texts.
  const std::size_t beforePlain = HeapInUse();
  auto plain = std::make_unique<std::vector<PlainEntry>>();
  plain->reserve(entries);
  for (std::size_t folder = 0; folder < kFolders; ++folder) {
    for (std::size_t file = 0; file <= kFilesPerFolder; ++file) {
      const Texts t = FileTexts(folder, file);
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
  std::printf("%zu entries; typical path \"%s\"\n", entries, FileTexts(7, 42).path.c_str());
  std::printf("sizeof(FileEntry) %zu, sizeof(CatalogueNode) %zu, FileEntry::HeapBytes %.1f\n",
              sizeof(stampwright::FileEntry), sizeof(stampwright::CatalogueNode),
              perEntry(heapBytes));
  std::printf("catalogue, allocator count: %.1f bytes per entry (%.0f MiB per million)\n",
              perEntry(catalogueBytes), perEntry(catalogueBytes) * 1e6 / 1048576.0);
  std::printf("reference, 24 plain strings: %.1f bytes per entry (%.0f MiB per million)\n",
              perEntry(plainBytes), perEntry(plainBytes) * 1e6 / 1048576.0);
  return 0;
}
