#pragma once

// Which figures the open screen shows, for the context menu's "Copy figures" and the window
// "What chance gives" alike.

#include "figures/screen_figures.h"
#include "shell/shared_state.h"

namespace varnel::qt {

// The companion's name of the screen open in `screenState`, or nullptr for one without figures.
const FiguresScreen* FiguresOfScreen(int screenState);

// The request the open screen computes its figures from, out of the shared selections.
FiguresRequest RequestOf(const FiguresScreen& screen, const SharedState& state);

}  // namespace varnel::qt
