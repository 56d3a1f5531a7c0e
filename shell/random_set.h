#pragma once

// The generator lives beside the history, so that the figures can replay its sets too.
#include "history/random_set.h"
