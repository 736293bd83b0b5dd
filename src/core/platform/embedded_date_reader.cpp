// The date readers through the module that holds them (content_readers/content_readers.h),
// loaded the first time a file is read for its date.
#include "core/platform/embedded_date_reader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <mutex>
#include <string_view>
#include <vector>

#include "core/platform/content_readers/content_readers.h"

namespace stampwright::platform {
namespace {

// The folder of the running program.
std::string ProgramFolder() {
  std::vector<char> buffer(4096);
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return {};
  const std::string path(buffer.data(), static_cast<std::size_t>(n));
  return path.substr(0, path.find_last_of('/'));
}

// Where the module is looked for, first found first: beside a program run from its build folder,
// the build's own; else the installed one, relative to the program (a moved installation) and
// where it was installed.
std::vector<std::string> ModulePlaces() {
  const std::string build = STAMPWRIGHT_READERS_BUILD_PATH;
  const std::string buildFolder = STAMPWRIGHT_READERS_BUILD_FOLDER;
  const std::string program = ProgramFolder();
  std::vector<std::string> places;
  if (!program.empty() && program.starts_with(buildFolder + "/")) places.push_back(build);
  if (!program.empty())
    places.push_back(program + "/../" STAMPWRIGHT_READERS_INSTALL_RELATIVE_PATH);
  places.push_back(STAMPWRIGHT_READERS_INSTALL_PATH);
  return places;
}

struct LoadedReaders {
  const ContentReaderTable* table = nullptr;
  std::string problem;  // why there is no table
};

LoadedReaders Load() {
  LoadedReaders loaded;
  const std::vector<std::string> places = ModulePlaces();
  for (const std::string& place : places) {
    if (::access(place.c_str(), R_OK) != 0) continue;
    // Kept loaded for the rest of the run: the readers may be called at any time.
    void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      loaded.problem = std::string("the date readers cannot be loaded: ") + ::dlerror();
      return loaded;
    }
    using Entry = const ContentReaderTable* (*)();
    const auto entry = reinterpret_cast<Entry>(::dlsym(module, STAMPWRIGHT_CONTENT_READERS_ENTRY));
    if (entry == nullptr) {
      loaded.problem = "the date readers at " + place + " belong to another version";
      return loaded;
    }
    loaded.table = entry();
    return loaded;
  }
  loaded.problem = "the date readers are not installed (" + places.back() + ")";
  return loaded;
}

const LoadedReaders& Readers() {
  static std::once_flag once;
  static LoadedReaders readers;
  std::call_once(once, [] { readers = Load(); });
  return readers;
}

}  // namespace

DateReading ReadPhotoDate(const std::string& path) {
  const LoadedReaders& readers = Readers();
  if (readers.table == nullptr) return {std::nullopt, readers.problem};
  return readers.table->photo(path);
}

DateReading ReadVideoDate(const std::string& path) {
  const LoadedReaders& readers = Readers();
  if (readers.table == nullptr) return {std::nullopt, readers.problem};
  return readers.table->video(path);
}

}  // namespace stampwright::platform
