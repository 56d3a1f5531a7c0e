#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "history/draw_history.h"

namespace varnel {

// The first line of every history file: what the file is and which layout follows. Version 2
// ends with a line that states the number of draws and a checksum of everything before it, so
// that a file cut short anywhere, even at the end of a line, is recognised. A version 1 file has
// no such line; it is still read, and the next Save writes it as version 2. (Keeping the v1
// header and making the end line optional would let a new file cut just before its end line pass
// as an old one.)
inline constexpr std::string_view kHistoryFileHeader = "# Varnel Lottery Analyzer draw history v2";
inline constexpr std::string_view kHistoryFileHeaderV1 =
    "# Varnel Lottery Analyzer draw history v1";

// CRC-32 as zlib and PNG compute it (reflected polynomial 0xEDB88320).
std::uint32_t Crc32(std::string_view bytes);
// A CRC-32 as the files write it: eight lower-case hex digits.
std::string Crc32Hex(std::uint32_t crc);

// The last line of a version 2 file, without its newline, for `draws` draw lines whose text from
// the first byte of the file up to and including the newline before this line has the CRC-32
// `crc`: "# end 527 draws crc32 99d94b46" (eight lower-case hex digits).
std::string HistoryFileEndLine(int draws, std::uint32_t crc);

// The whole history as the program keeps it between runs: the header line, then one line per
// draw, oldest first, its five numbers in stored order separated by single spaces, then the end
// line.
std::string FormatHistoryFile(const DrawHistory& history);
// The same for the draws of `archive`, which need not make a valid history.
std::string FormatHistoryFile(std::span<const Draw> archive);

// Reads a text written by FormatHistoryFile (or by the first version, without the end line).
// Anything else is refused rather than guessed at: on refusal `error` (if given) says in plain
// words what is wrong and on which line.
std::optional<DrawHistory> ParseHistoryFile(std::string_view text, std::string* error = nullptr);

}  // namespace varnel
