#pragma once

// Runs the built stampwright-cli (found through STAMPWRIGHT_CLI) with arguments and an
// environment of the test's choosing, and captures what it prints and its exit status.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace stampwright::testing {

struct CliRun {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// $STAMPWRIGHT_CLI (set by ctest), else the program of the same build as this test program
// (<build>/tests/cli/test_cli beside <build>/src/cli/stampwright-cli).
inline std::string CliProgram() {
  if (const char* path = std::getenv("STAMPWRIGHT_CLI")) return path;
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) throw std::runtime_error("STAMPWRIGHT_CLI is not set");
  std::string folder(self, static_cast<std::size_t>(n));
  folder = folder.substr(0, folder.find_last_of('/'));
  return folder + "/../../src/cli/stampwright-cli";
}

inline std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the program with the process environment, less LC_* and LANG, plus `env` (NAME -> value),
// in the folder workDir (when given). Standard input is empty.
inline CliRun RunCli(const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& env = {},
                     const std::string& workDir = {}) {
  std::vector<std::string> envStrings;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (name == "LANG" || name.starts_with("LC_") || env.count(name) > 0) continue;
    envStrings.push_back(entry);
  }
  for (const auto& [name, value] : env) envStrings.push_back(name + "=" + value);

  const std::string program = CliProgram();
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  char outFolder[] = "/tmp/stampwright-cli-out-XXXXXX";
  if (mkdtemp(outFolder) == nullptr) throw std::runtime_error("mkdtemp failed");
  const std::string outPath = std::string(outFolder) + "/stdout";
  const std::string errPath = std::string(outFolder) + "/stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + program);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);

  CliRun run;
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  run.out = ReadFileText(outPath);
  run.err = ReadFileText(errPath);
  unlink(outPath.c_str());
  unlink(errPath.c_str());
  rmdir(outFolder);
  return run;
}

}  // namespace stampwright::testing
