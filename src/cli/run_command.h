#pragma once

#include "cli/command_line.h"

namespace stampwright::cli {

// Exit statuses of the program.
inline constexpr int kExitOk = 0;      // every entry written, or every preview made
inline constexpr int kExitFailed = 1;  // some entry or path failed
inline constexpr int kExitUsage = 2;   // a command line that cannot run

// Runs a subcommand and returns the exit status. Throws UsageError for values that turn out
// unusable only when read (a time in the user's settings).
int RunCommand(const CommandLine& commandLine);

}  // namespace stampwright::cli
