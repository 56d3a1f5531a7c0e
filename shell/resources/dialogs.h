#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace varnel {

enum class DialogControlKind {
  kText,         // left-aligned static text that wraps inside its rectangle
  kCentredText,  // centred static text
  kIcon,         // the icon named by `text`
  kBlackFrame,   // a black rectangle outline
  kButton,       // a push button; `id` 1 is "OK"
};

// Positions and sizes in dialog units: a quarter (x) and an eighth (y) of the dialog font's
// average character size.
struct DialogControl {
  DialogControlKind kind = DialogControlKind::kText;
  std::string text;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int id = 0;
};

struct DialogResource {
  int command = 0;      // the menu command that opens it
  std::string name;     // "ABOUT", "DIALOG_1", ...
  std::string caption;  // kept exactly, trailing spaces included
  int x = 0;            // relative to the owner's client area
  int y = 0;
  int width = 0;
  int height = 0;
  bool largeFont = false;  // the About dialog uses the 10-point font
  std::vector<DialogControl> controls;
};

const DialogResource* FindDialog(std::string_view name);
// The dialog a menu command opens ("ABOUT" for 12, "DIALOG_1" for 109, ...), empty if none.
std::string_view DialogForCommand(int command);
// Every dialog, in the order of its commands.
const std::vector<DialogResource>& AllDialogs();

}  // namespace varnel
