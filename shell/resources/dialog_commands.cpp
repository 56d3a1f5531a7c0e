/*
 * Looks up a dialog's name by command number; the names are string literals, so the returned views
 * stay valid for the whole run.
 */
#include "shell/resources/dialogs.h"

namespace varnel {

std::string_view DialogForCommand(int command) {
  switch (command) {
    case 12:
      return "ABOUT";
    case 109:
      return "DIALOG_1";
    case 110:
      return "DIALOG_2";
    case 111:
      return "DIALOG_3";
    case 112:
      return "DIALOG_4";
    case 113:
      return "DIALOG_5";
    case 1131:
      return "DIALOG_5A";
    case 1132:
      return "DIALOG_5B";
    case 114:
      return "DIALOG_6";
    case 115:
      return "DIALOG_7";
    case 1151:
      return "DIALOG_7A";
    case 1152:
      return "DIALOG_7B";
    case 116:
      return "DIALOG_8";
    case 1161:
      return "DIALOG_8A";
    case 1162:
      return "DIALOG_8B";
    case 117:
      return "DIALOG_9";
    // The digit wraps here: 117 gives DIALOG_9, 118 gives DIALOG_0.
    case 118:
      return "DIALOG_0";
    default:
      // An empty view means the command has no dialog here.
      return {};
  }
}

}  // namespace varnel
