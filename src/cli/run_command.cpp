#include "cli/run_command.h"

#include <cstdio>
#include <string>

namespace stampwright::cli {

int RunCommand(const CommandLine& commandLine) {
  std::fprintf(stderr, "stampwright-cli: %s is not available in this build yet\n",
               std::string(SubcommandName(*commandLine.subcommand)).c_str());
  return kExitFailed;
}

}  // namespace stampwright::cli
