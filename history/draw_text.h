#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "history/draw.h"

namespace varnel {

// `text` cut at every `separator`; empty pieces are kept.
std::vector<std::string_view> SplitAt(std::string_view text, char separator);

// `text` without blanks and tabs at either end.
std::string_view Trimmed(std::string_view text);

// A whole number 0..99999 written in plain digits, or -1 for anything else.
int PlainNumber(std::string_view text);

// A piece of input as a message quotes it: in double quotes, cut after `shown` characters with
// "...", and every byte that could upset a terminal or is not UTF-8 written as \xNN (control
// bytes, bytes of no valid UTF-8 character, the characters that reorder text); a backslash and a
// double quote are written \\ and \". So a message stays short and readable whatever was read.
std::string Quoted(std::string_view text, std::size_t shown = 40);

// Whether `text` is well-formed UTF-8 of characters that Quoted writes as they are: no control
// characters and none that reorder the text after them or break the line.
bool PrintableText(std::string_view text);

// Five fields that must be five different numbers 1..39, in the order given. Returns an empty
// string when they are, otherwise what is wrong in plain words.
std::string ParseDrawNumbers(std::span<const std::string_view> fields, Draw& draw);

}  // namespace varnel
