#pragma once

#include <span>

#include "history/draw.h"

namespace varnel {

// The game's drawings from the first one (index 0, Friday January 17, 1992) to the newest,
// built into the program from history/supplied_draws.txt.
std::span<const Draw> SuppliedDraws();

}  // namespace varnel
