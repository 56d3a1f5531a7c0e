/*
 * Keeps the sets a player plays and turns them into a text file and back. A new set starts in
 * NewPlayedSet and gets its id in AddPlayedSet; FormatPlayedSetsFile writes each set through
 * PlayedSetText, and ParsePlayedSetsFile reads each one through ParsePlayedSetText. Adding and
 * reading both go through PlayedSetProblem, so a set from a file meets the same rules as one
 * entered by hand. The sets stay in ascending id order below nextId: adding and removing keep that
 * order, the file reader refuses a text that breaks it, and Find depends on it.
 */
#include "history/played_sets_file.h"

#include <algorithm>

#include "history/draw.h"
#include "history/draw_history.h"
#include "history/draw_text.h"
#include "history/end_line.h"
#include "history/history_file.h"

namespace varnel {
namespace {

constexpr std::string_view kNextIdStart = "# next id ";
constexpr std::string_view kWhat = "sets";

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A whole number in plain digits without leading zeros, up to `highest`; -1 for anything else.
long long Count(std::string_view text, long long highest) {
  // Ten digits fit a long long with room to spare, so the sum cannot overflow before it is
  // compared with `highest`, and they are just enough for the largest next id, 1000000000. Without
  // leading zeros each number has one spelling: "0" is read, "07" is refused.
  if (text.empty() || text.size() > 10 || (text.size() > 1 && text.front() == '0'))
    return -1;
  long long value = 0;
  for (char c : text) {
    if (!IsDigit(c))
      return -1;
    value = value * 10 + (c - '0');
  }
  return value <= highest ? value : -1;
}

// '|' is escaped because it separates the fields of a journal line. '%' must be escaped too, or a
// name that really holds "%7C" would come back as "|". The name "50%|a" is written "50%25%7Ca".
std::string EscapedName(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == '%')
      out += "%25";
    else if (c == '|')
      out += "%7C";
    else
      out += c;
  }
  return out;
}

// The name as written back to itself; nullopt for a '%' that is not %25 or %7C.
std::optional<std::string> UnescapedName(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // For a '%' at the very end, substr starts at text.size(), which is allowed and gives an empty
    // code, so the name is refused. Case counts: "%7c" is refused as well.
    const std::string_view code = text.substr(i + 1, 2);
    if (code == "25")
      out += '%';
    else if (code == "7C")
      out += '|';
    else
      return std::nullopt;
    // Together with the loop's own step this passes the whole code, so nothing is decoded twice:
    // "%257C" gives "%7C", not "|".
    i += 2;
  }
  return out;
}

}  // namespace

// A binary search, right only while the ids ascend. The pointer leads into the vector, so it must
// not be used after a set was added or removed.
const PlayedSet* PlayedSets::Find(int id) const {
  const auto it = std::lower_bound(sets.begin(), sets.end(), id,
                                   [](const PlayedSet& set, int key) { return set.id < key; });
  return it != sets.end() && it->id == id ? &*it : nullptr;
}

PlayedSet NewPlayedSet(const std::array<int, 5>& numbers, int drawCount, std::string addedAt) {
  PlayedSet set;
  set.numbers = numbers;
  // Archive indexes begin at 0, so the count is also the index of the next drawing: with 528
  // drawings held, the newest is 527 and the set is first played in 528.
  set.from = drawCount;
  set.knownBefore = drawCount;
  set.addedAt = std::move(addedAt);
  return set;
}

std::string AddPlayedSet(PlayedSets& sets, PlayedSet set, int* id) {
  if (std::string why = PlayedSetProblem(set); !why.empty())
    return why;
  if (sets.sets.size() >= static_cast<std::size_t>(kMaxPlayedSets))
    return "at most " + std::to_string(kMaxPlayedSets) + " sets can be kept";
  // The highest id can still be given; nextId then stands one above it, a value the file reader
  // accepts too.
  if (sets.nextId > kMaxPlayedSetId)
    return "every id a set can have has been given";
  // The id is taken only after all checks, so a refused set uses none up. As nextId is above every
  // id kept, appending the set keeps the order.
  set.id = sets.nextId++;
  if (id)
    *id = set.id;
  sets.sets.push_back(std::move(set));
  return {};
}

bool RemovePlayedSet(PlayedSets& sets, int id) {
  // nextId stays as it is: if set 4 is removed while the next id is 5, the next set added is still
  // 5.
  return std::erase_if(sets.sets, [id](const PlayedSet& set) { return set.id == id; }) > 0;
}

std::string AddSetAction(int id) {
  return "add set " + std::to_string(id);
}

std::string RemoveSetAction(int id) {
  return "remove set " + std::to_string(id);
}

bool IsJournalTime(std::string_view when) {
  // 2027-01-04T13:05:00+01:00
  constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd+dd:dd";
  // Length and shape come first, so that number() below can index `when` freely and take its
  // characters for digits.
  if (when.size() != kShape.size())
    return false;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    const bool good = kShape[i] == 'd'   ? IsDigit(when[i])
                      : kShape[i] == '+' ? when[i] == '+' || when[i] == '-'
                                         : when[i] == kShape[i];
    if (!good)
      return false;
  }
  auto number = [&](std::size_t at, std::size_t length) {
    int value = 0;
    for (std::size_t i = at; i < at + length; ++i)
      value = value * 10 + (when[i] - '0');
    return value;
  };
  // The fields are month, day, hour, minute, second, then the hours and minutes of the offset. A
  // second of 60 is let through, as a leap second has it.
  return number(5, 2) >= 1 && number(5, 2) <= 12 && number(8, 2) >= 1 && number(8, 2) <= 31 &&
         number(11, 2) <= 23 && number(14, 2) <= 59 && number(17, 2) <= 60 && number(20, 2) <= 23 &&
         number(23, 2) <= 59;
}

std::string PlayedSetNameProblem(std::string_view name) {
  // Counted in bytes, not letters: a letter outside ASCII takes two or more in UTF-8.
  if (name.size() > kMaxPlayedSetNameBytes)
    return "the name is longer than " + std::to_string(kMaxPlayedSetNameBytes) + " bytes";
  if (!PrintableText(name))
    return "the name " + Quoted(name) +
           " holds a control character or bytes that are not UTF-8 text";
  if (Trimmed(name).size() != name.size())
    return "the name " + Quoted(name) + " begins or ends with a blank";
  return {};
}

std::string PlayedSetProblem(const PlayedSet& set) {
  for (std::size_t j = 0; j < set.numbers.size(); ++j) {
    const int n = set.numbers[j];
    if (n < 1 || n > kHighestNumber)
      return "the number " + std::to_string(n) + " is outside 1 to 39";
    // Comparing with the earlier numbers is enough: a 7 in places 0 and 3 is found when j is 3.
    for (std::size_t k = 0; k < j; ++k) {
      if (set.numbers[k] == n)
        return "the number " + std::to_string(n) + " appears twice";
    }
  }
  if (std::string why = PlayedSetNameProblem(set.name); !why.empty())
    return why;
  // The upper bound itself is allowed, since NewPlayedSet uses the count of drawings as the first
  // index.
  if (set.from < 0 || set.from > DrawHistory::kMaxDraws)
    return "the first drawing " + std::to_string(set.from) + " is outside 0 to " +
           std::to_string(DrawHistory::kMaxDraws);
  if (set.draws && (*set.draws < 1 || *set.draws > DrawHistory::kMaxDraws))
    return "the count of drawings " + std::to_string(*set.draws) + " is outside 1 to " +
           std::to_string(DrawHistory::kMaxDraws);
  if (set.knownBefore < 0 || set.knownBefore > DrawHistory::kMaxDraws)
    return "the count of drawings known " + std::to_string(set.knownBefore) + " is outside 0 to " +
           std::to_string(DrawHistory::kMaxDraws);
  if (!IsJournalTime(set.addedAt))
    return "the time it was added, " + Quoted(set.addedAt) +
           ", does not read as 2027-01-04T13:05:00+01:00";
  return {};
}

std::string PlayedSetText(const PlayedSet& set) {
  std::string text;
  for (int n : set.numbers)
    text += std::to_string(n) + ' ';
  text += "from " + std::to_string(set.from);
  if (set.draws)
    text += " draws " + std::to_string(*set.draws);
  text += " known " + std::to_string(set.knownBefore) + " added " + set.addedAt;
  if (!set.name.empty())
    text += " name " + EscapedName(set.name);
  return text;
}

std::string ParsePlayedSetText(std::string_view text, PlayedSet& set) {
  // The name is last and may hold blanks: everything after " name " is it.
  constexpr std::string_view kName = " name ";
  // Nothing PlayedSetText writes ahead of the name holds " name ", so the first match is the
  // marker, and a name such as "my name is Al" stays whole.
  const std::size_t named = text.find(kName);
  std::string name;
  if (named != std::string_view::npos) {
    const std::optional<std::string> unescaped = UnescapedName(text.substr(named + kName.size()));
    if (!unescaped)
      return "the name holds a '%' that is not %25 or %7C";
    name = *unescaped;
    // An unnamed set is written without the marker, so a marker with nothing after it is refused.
    if (name.empty())
      return "\"name\" is followed by no name";
    text = text.substr(0, named);
  }
  const std::vector<std::string_view> words = SplitAt(text, ' ');
  const std::string form =
      "a set reads N1 N2 N3 N4 N5 from INDEX [draws COUNT] known COUNT added TIME [name NAME]";
  std::size_t w = 0;
  // The numbers go into `set` as they are read, so after a refusal it may be partly filled and
  // should be dropped.
  for (std::size_t j = 0; j < set.numbers.size(); ++j, ++w) {
    const long long n = w < words.size() ? Count(words[w], kHighestNumber) : -1;
    if (n < 1)
      return form;
    set.numbers[j] = static_cast<int>(n);
  }
  // Reads a key and its count and moves `w` past both. A count that does not parse is -1 and gives
  // false, on which the callers below give up.
  auto valued = [&](std::string_view key, long long& value) {
    if (w + 1 >= words.size() || words[w] != key)
      return false;
    value = Count(words[w + 1], DrawHistory::kMaxDraws);
    w += 2;
    return value >= 0;
  };
  long long from = 0;
  long long draws = 0;
  long long known = 0;
  if (!valued("from", from))
    return form;
  set.from = static_cast<int>(from);
  // The caller's set may hold a count from before; without the word "draws" it must end up
  // open-ended.
  set.draws.reset();
  if (w < words.size() && words[w] == "draws") {
    if (!valued("draws", draws))
      return form;
    set.draws = static_cast<int>(draws);
  }
  if (!valued("known", known))
    return form;
  set.knownBefore = static_cast<int>(known);
  // Exactly two words must be left, so a stray word after the time is refused.
  if (w + 2 != words.size() || words[w] != "added")
    return form;
  set.addedAt = std::string(words[w + 1]);
  set.name = std::move(name);
  // Count has checked only digits and upper limits; repeated numbers, "draws 0" and a malformed
  // time or name are caught here.
  return PlayedSetProblem(set);
}

std::string FormatPlayedSetsFile(const PlayedSets& sets) {
  std::string text(kPlayedSetsFileHeader);
  text += '\n';
  text += std::string(kNextIdStart) + std::to_string(sets.nextId) + '\n';
  for (const PlayedSet& set : sets.sets)
    text += std::to_string(set.id) + ": " + PlayedSetText(set) + '\n';
  // The checksum is taken before the end line is appended, so it covers the header, the next id
  // and the sets but not itself.
  text += end_line::Format(static_cast<long long>(sets.sets.size()), kWhat, Crc32(text)) + '\n';
  return text;
}

std::optional<PlayedSets> ParsePlayedSetsFile(std::string_view text, std::string* error) {
  auto refuse = [error](std::string why) -> std::optional<PlayedSets> {
    if (error)
      *error = std::move(why);
    return std::nullopt;
  };
  // Must come before the loop, which expects a newline after each line: without one, lineEnd would
  // be npos, lineEnd + 1 would wrap to 0 and reading would start over.
  if (std::string why = end_line::WholeLinesProblem(text); !why.empty())
    return refuse(std::move(why));
  PlayedSets sets;
  bool ended = false;
  int lineNumber = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t lineEnd = text.find('\n', start);
    const std::string_view line = text.substr(start, lineEnd - start);
    const std::size_t lineStart = start;
    start = lineEnd + 1;
    const std::string where = "line " + std::to_string(++lineNumber) + ": ";
    if (lineNumber == 1) {
      // The header without its last character ends in "v", so "v2" is reported as another version,
      // while an unrelated text gets the message below.
      if (line.starts_with(kPlayedSetsFileHeader.substr(0, kPlayedSetsFileHeader.size() - 1)) &&
          line != kPlayedSetsFileHeader) {
        return refuse("line 1 reads " + Quoted(line, 60) +
                      ": the file was written by another version of the program, which this "
                      "version cannot read");
      }
      if (line != kPlayedSetsFileHeader) {
        return refuse("line 1 is not \"" + std::string(kPlayedSetsFileHeader) +
                      "\", so this is not a file of played sets of this program");
      }
      continue;
    }
    if (lineNumber == 2) {
      const long long next = line.starts_with(kNextIdStart)
                                 ? Count(line.substr(kNextIdStart.size()), kMaxPlayedSetId + 1LL)
                                 : -1;
      if (next < 1)
        return refuse(where + "not \"# next id N\" with N from 1 to " +
                      std::to_string(kMaxPlayedSetId + 1LL));
      sets.nextId = static_cast<int>(next);
      continue;
    }
    if (line.starts_with(end_line::kStart)) {
      if (std::string why = end_line::Problem(text, lineStart, lineNumber, sets.sets.size(), kWhat,
                                              kMaxPlayedSets);
          !why.empty())
        return refuse(std::move(why));
      ended = true;
      break;
    }
    // Tested after the end line, so a file with exactly kMaxPlayedSets sets still reaches its end.
    if (sets.sets.size() >= static_cast<std::size_t>(kMaxPlayedSets))
      return refuse(where + "the file holds more than " + std::to_string(kMaxPlayedSets) + " sets");
    const std::size_t colon = line.find(": ");
    const long long id =
        colon == std::string_view::npos ? -1 : Count(line.substr(0, colon), kMaxPlayedSetId);
    if (id < 1)
      return refuse(where + "not \"ID: \" and a set, ID a whole number from 1");
    if (id >= sets.nextId)
      return refuse(where + "set " + std::to_string(id) + " is not below the next id, " +
                    std::to_string(sets.nextId));
    // Refuses a repeated id as well as a wrong order; 4 after 4 fails just as 3 after 4 does.
    if (!sets.sets.empty() && id <= sets.sets.back().id)
      return refuse(where + "set " + std::to_string(id) + " does not come after set " +
                    std::to_string(sets.sets.back().id) + "; the sets are kept by ascending id");
    PlayedSet set;
    set.id = static_cast<int>(id);
    if (std::string why = ParsePlayedSetText(line.substr(colon + 2), set); !why.empty())
      return refuse(where + why);
    sets.sets.push_back(std::move(set));
  }
  // A text of the header alone would be refused below too, but this names the line that is
  // lacking.
  if (lineNumber < 2)
    return refuse("the file ends after its first line, without \"# next id N\"");
  if (!ended)
    return refuse(end_line::MissingProblem(lineNumber, kWhat));
  return sets;
}

}  // namespace varnel
