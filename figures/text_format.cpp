#include "figures/text_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace varnel {

std::string RightAligned(int value, int width) {
  return PadLeft(std::to_string(value), width);
}

std::string ExactFigure(double value) {
  std::array<char, 32> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
  return std::string(text.data(), result.ptr);
}

std::string FixedPoint(double value, int decimals) {
  decimals = std::clamp(decimals, 0, 4);
  const bool negative = value < 0;
  const double magnitude = std::fabs(value);

  int exponent = 0;
  const double mantissa = std::frexp(magnitude, &exponent);
  // magnitude = m * 2^(exponent - 53) exactly, so magnitude * 10^decimals is
  // m * 5^decimals * 2^shift; with m below 2^53 and 5^4 below 2^10 the product fits 64 bits.
  const int shift = exponent - 53 + decimals;
  if (!std::isfinite(value) || shift >= 0) {
    // Nothing beyond the last decimal to round away: the C library prints it exactly.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
  }
  constexpr std::uint64_t kPow5[] = {1, 5, 25, 125, 625};
  const auto m = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
  const std::uint64_t scaled = m * kPow5[decimals];
  const int drop = -shift;
  std::uint64_t units = 0;
  if (drop < 64) {
    units = scaled >> drop;
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << drop) - 1);
    if (rest >= std::uint64_t{1} << (drop - 1))
      ++units;  // a half or more rounds away from zero
  }             // else scaled / 2^drop is below one half

  std::string digits = std::to_string(units);
  const auto d = static_cast<std::size_t>(decimals);
  if (digits.size() <= d)
    digits.insert(0, d + 1 - digits.size(), '0');
  if (d > 0)
    digits.insert(digits.size() - d, 1, '.');
  return negative ? "-" + digits : digits;
}

std::string PadLeft(std::string_view text, int width) {
  const auto w = static_cast<std::size_t>(std::max(width, 0));
  std::string padded;
  if (text.size() < w)
    padded.assign(w - text.size(), ' ');
  padded += text;
  return padded;
}

std::string FitTo(std::string_view text, int length) {
  const auto n = static_cast<std::size_t>(std::max(length, 0));
  std::string fitted(text.substr(0, n));
  fitted.resize(n, ' ');
  return fitted;
}

std::string_view TimesWord(int count) {
  return count == 1 ? "Time" : "Times";
}

std::string_view PeriodTitle(int timePeriod) {
  constexpr std::string_view kTitles[] = {"Past 260 Draws", "Past 130 Draws", "Past 65 Draws",
                                          "Past 30 Draws", "Past 15 Draws"};
  if (timePeriod < 1 || timePeriod > 5)
    return {};
  return kTitles[timePeriod - 1];
}

}  // namespace varnel
