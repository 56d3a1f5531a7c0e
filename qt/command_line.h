#pragma once

#include <string>
#include <vector>

namespace varnel::qt {

// What the program's command line asks for. The program has two options of its own; Qt's own
// options (-platform, -display, -style, -session, ...) are let through for QApplication, which
// takes them out of the arguments itself.
struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kError };
  Action action = Action::kRun;
  std::string error;  // kError: what is wrong, one line
};
CommandLine ParseCommandLine(const std::vector<std::string>& args);  // without the program name

// The texts of --help and --version. `historyFile` is where the saved history lives.
std::string HelpText(const std::string& historyFile);
std::string VersionText();

}  // namespace varnel::qt
