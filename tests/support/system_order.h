#pragma once

// The names of a folder in the order the system lists them: the reference that listing-order
// tests compare against.

#include <dirent.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace stampwright::testing {

inline std::vector<std::string> SystemOrder(const std::string& folder) {
  DIR* d = opendir(folder.c_str());
  if (d == nullptr) throw std::runtime_error("cannot list " + folder);
  std::vector<std::string> names;
  while (const dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  closedir(d);
  return names;
}

}  // namespace stampwright::testing
