#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "history/draw_history.h"

namespace varnel {

// The first line of every history file: what the file is and which layout follows.
inline constexpr std::string_view kHistoryFileHeader = "# Varnel Lottery Analyzer draw history v1";

// The whole history as the program keeps it between runs: the header line, then one line per
// draw, oldest first, its five numbers in stored order separated by single spaces.
std::string FormatHistoryFile(const DrawHistory& history);

// Reads a text written by FormatHistoryFile. Anything else is refused rather than guessed at: on
// refusal `error` (if given) says in plain words what is wrong and on which line.
std::optional<DrawHistory> ParseHistoryFile(std::string_view text, std::string* error = nullptr);

}  // namespace varnel
