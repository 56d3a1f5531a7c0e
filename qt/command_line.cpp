/*
 * Turns the words after the program's name into one action, and holds the texts that answer help
 * and version. The first word that settles the matter ends the parse, so later words are not
 * looked at. Qt's options are recognised only to be stepped over together with their values; they
 * are neither stored nor applied here. An empty list, or one of nothing but well-formed Qt
 * options, leaves the action at kRun.
 */
#include "qt/command_line.h"

#include <array>
#include <string_view>

#include "varnel_version.h"

namespace varnel::qt {
namespace {

struct QtOption {
  // Without dashes, as ParseCommandLine looks it up.
  std::string_view name;
  bool takesValue;
};

// The options QGuiApplication, QApplication and the X11 platform read themselves.
constexpr std::array<QtOption, 21> kQtOptions = {{
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"display", true},         {"name", true},
    {"visual", true},          {"geometry", true},
    {"qwindowgeometry", true}, {"title", true},
    {"qwindowtitle", true},    {"icon", true},
    {"qwindowicon", true},     {"session", true},
    {"style", true},           {"stylesheet", true},
    {"reverse", false},        {"widgetcount", false},
    {"nograb", false},         {"dograb", false},
    {"sync", false},
}};

// Matches the whole name, case included. The result points into the constant table, so it stays
// valid as long as the program runs; nullptr means the name is not Qt's.
const QtOption* FindQtOption(std::string_view name) {
  for (const QtOption& option : kQtOptions) {
    if (option.name == name)
      return &option;
  }
  return nullptr;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine result;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "-h" || arg == "--help") {
      result.action = CommandLine::Action::kHelp;
      return result;
    }
    if (arg == "-v" || arg == "--version") {
      result.action = CommandLine::Action::kVersion;
      return result;
    }
    // Qt accepts its options with one dash or two, and a value after '=' or as the next word.
    std::string_view name = arg;
    if (name.size() > 1 && name[0] == '-') {
      // At most two dashes go: "-style" and "--style" both become "style", while "---style" keeps
      // a dash and is unknown. A lone "-" never gets here and ends as an unexpected argument.
      name.remove_prefix(name.substr(0, 2) == "--" ? 2 : 1);
      const std::size_t equals = name.find('=');
      const bool valueAttached = equals != std::string_view::npos;
      if (valueAttached)
        name = name.substr(0, equals);
      if (const QtOption* option = FindQtOption(name)) {
        // "-style=fusion" is complete in one word; "-style fusion" takes two, and the second is
        // skipped unread, so in "-title --help" the help option is only a title.
        if (option->takesValue && !valueAttached) {
          if (i + 1 >= args.size()) {
            result.action = CommandLine::Action::kError;
            result.error = "option '" + std::string(arg) + "' needs a value";
            return result;
          }
          ++i;
        }
        continue;
      }
      result.action = CommandLine::Action::kError;
      // Quotes the word as typed, with its dashes and any "=value", not the stripped name.
      result.error = "unknown option '" + std::string(arg) + "'";
      return result;
    }
    result.action = CommandLine::Action::kError;
    result.error = "unexpected argument '" + std::string(arg) + "' (the program opens no files)";
    return result;
  }
  return result;
}

// The options and exit statuses are written out by hand, so a change to the parser has to be
// repeated here.
std::string HelpText(const std::string& historyFile) {
  return "Usage: varnel-analyzer [OPTION]\n"
         "Charts and tables of the drawings of a lottery in which five different numbers from\n"
         "1 to 39 are drawn, and the entry of new drawings.\n"
         "\n"
         "Options:\n"
         "  -h, --help     show this help and exit\n"
         "  -v, --version  show the program's name and version and exit\n"
         "Qt's own options (-platform NAME, -display DISPLAY, -style STYLE, -session ID, ...)\n"
         "are passed on to Qt.\n"
         "\n"
         "The drawings you enter or correct are saved in\n"
         "  " +
         historyFile +
         "\n"
         "and read at the next start. The built-in drawings are a sample of 527, from 1992\n"
         "to 1997; 'varnel-history import' brings in a game's own results.\n"
         "\n"
         "Only one copy runs at a time: starting the program again brings the running window\n"
         "to the front.\n"
         "\n"
         "Exit status: 0 when the program ended normally, 1 when it could not start (no\n"
         "display), 2 for a bad command line.\n";
}

std::string VersionText() {
  // Starting from a std::string makes every + an append; two bare character pointers could not be
  // added.
  return std::string("Varnel Lottery Analyzer ") + kProgramVersion + "\nLicense " +
         kProgramLicense + ": GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n";
}

}  // namespace varnel::qt
