// stampwright-cli: the command-line companion of Stampwright, over the same core.

#include <clocale>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/run_command.h"
#include "cli/usage_error.h"
#include "generated/version.h"

int main(int argc, char* argv[]) {
  using namespace stampwright::cli;
  // Adopts the locale named by the environment instead of the default "C" locale.
  std::setlocale(LC_ALL, "");
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  CommandLine commandLine;
  try {
    commandLine = ParseCommandLine(args);
  } catch (const UsageError& e) {
    // The retry hint names the subcommand only when the first argument is one, as in "Try
    // 'stampwright-cli set --help'".
    const bool known = !args.empty() && SubcommandNamed(args[0]).has_value();
    std::fprintf(stderr, "stampwright-cli: %s\nTry 'stampwright-cli %s--help'.\n", e.what(),
                 known ? (std::string(args[0]) + " ").c_str() : "");
    return kExitUsage;
  }
  // --version and --help are answered before RunCommand runs; when both are given, the version
  // wins.
  if (commandLine.version) {
    std::fputs("stampwright-cli " STAMPWRIGHT_VERSION "\n", stdout);
    return kExitOk;
  }
  if (commandLine.help) {
    std::fputs(UsageText(commandLine.subcommand).c_str(), stdout);
    return kExitOk;
  }
  try {
    return RunCommand(commandLine);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "stampwright-cli: %s\nTry 'stampwright-cli %s --help'.\n", e.what(),
                 std::string(SubcommandName(*commandLine.subcommand)).c_str());
    return kExitUsage;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "stampwright-cli: %s\n", e.what());
    return kExitFailed;
  }
}
