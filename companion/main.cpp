// varnel-history: the saved draws of the Varnel Lottery Analyzer on the command line.

#include <iostream>
#include <string>
#include <vector>

#include "companion/companion_system.h"
#include "companion/history_tool.h"
#include "storage/app_names.h"

int main(int argc, char** argv) {
  // The same data folder as the program's, without starting any part of Qt's GUI.
  varnel::storage::NameApplication();
  varnel::companion::CompanionSystem system(VARNEL_VERSION);
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::ostream& out = system.Output();
  // A message on standard error comes after the output before it.
  std::cerr.tie(&out);
  const int code = varnel::companion::RunHistoryTool(args, system, out, std::cerr);
  std::cerr.tie(nullptr);  // `out` goes with `system`, before the standard streams
  return code;
}
