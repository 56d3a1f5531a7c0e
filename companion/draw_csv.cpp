/*
 * Turns draw histories into CSV and CSV back into draws. For an import, BoundedLines reads lines
 * within fixed limits, CsvRows skips the empty ones and splits the rest, and ParseImport settles
 * the columns from a header or the first usable row before ParseRow checks each row. One
 * DateReader lives through the whole import, because how one date is read binds the later ones.
 * Problems are collected with their line numbers rather than ending the import at the first.
 * MergeImport then lays the accepted rows over the current draws; it relies on the ascending order
 * that ParseImport enforces.
 */
#include "companion/draw_csv.h"

#include <algorithm>
#include <array>
#include <optional>

#include "figures/screen_figures.h"
#include "history/draw_calendar.h"
#include "history/draw_text.h"
#include "history/journal.h"
#include "history/supplied_draws.h"

namespace varnel::companion {
namespace {

// "1 number", "5 numbers".
std::string Count(std::size_t n, std::string_view word) {
  return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}

// The separators a spreadsheet writes; a blank stands for runs of blanks and tabs.
constexpr std::string_view kSeparators = ",;\t";
constexpr char kBlanks = ' ';

std::string SeparatorName(char separator) {
  return separator == '\t' ? "a tab" : "'" + std::string(1, separator) + "'";
}

// The file's separator, from its first line: the one it uses most outside double quotes (or
// anywhere, on a line whose quotes do not pair up).
char SeparatorOf(std::string_view line) {
  // The first pass skips separators inside quotes: in "a;b;c",1,2 it counts two commas and no
  // semicolon. If a quote is left open the counts mean little, and the second pass counts every
  // separator, quotes or not.
  for (const bool minding : {true, false}) {
    std::array<std::size_t, kSeparators.size()> counts{};
    bool quoted = false;
    for (char c : line) {
      if (c == '"' && minding)
        quoted = !quoted;
      else if (const std::size_t at = kSeparators.find(c); !quoted && at != std::string_view::npos)
        ++counts[at];
    }
    if (quoted)
      continue;
    // max_element gives the first of equals, so a tie goes by the order of kSeparators: comma,
    // then semicolon, then tab. With no separator at all, the line is taken as split by blanks.
    const auto most = std::max_element(counts.begin(), counts.end());
    return *most == 0 ? kBlanks : kSeparators[static_cast<std::size_t>(most - counts.begin())];
  }
  return kBlanks;
}

// The column a header name is for: a number's place 1..5, or one of these.
constexpr int kIndexColumn = 10;
constexpr int kDateColumn = 11;
constexpr int kOtherColumn = 0;

// Compares names without regard to case, blanks or the marks _ - . and #. "Ball 1" becomes ball1,
// whose last digit is the place and whose rest, ball, is a known prefix, so it gives 1. "Ball 15"
// leaves ball1 as the prefix and names no column.
int ColumnNamed(std::string_view name) {
  std::string key;
  for (char c : name) {
    if (c >= 'A' && c <= 'Z')
      key += static_cast<char>(c - 'A' + 'a');
    else if (c != ' ' && c != '_' && c != '-' && c != '.' && c != '#')
      key += c;
  }
  // Not "draw" or "draw number": a game's own numbering of its draws is not the history's index.
  if (key == "index" || key == "drawindex")
    return kIndexColumn;
  for (std::string_view date : {"date", "drawdate", "drawingdate"}) {
    if (key == date)
      return kDateColumn;
  }
  if (key.empty() || key.back() < '1' || key.back() > '5')
    return kOtherColumn;
  const std::string_view prefix = std::string_view(key).substr(0, key.size() - 1);
  for (std::string_view number : {"", "n", "b", "ball", "number", "num", "no", "nr"}) {
    if (prefix == number)
      return key.back() - '0';
  }
  return kOtherColumn;
}

// Whether a field is a word that names a column: the line is a header.
bool NamesAColumn(const std::vector<std::string>& fields) {
  return std::any_of(fields.begin(), fields.end(), [](const std::string& field) {
    // A field must begin with a letter to count. ColumnNamed reads a bare 1 to 5 as a number's
    // column, so without this test a first row of 1,2,3,4,5 would be taken for a header.
    const bool word = !field.empty() && ((field[0] >= 'a' && field[0] <= 'z') ||
                                         (field[0] >= 'A' && field[0] <= 'Z'));
    return word && ColumnNamed(field) != kOtherColumn;
  });
}

// The fields of a line, without the blanks around them; a field in double quotes may hold the
// separator, and "" within it is one double quote.
CsvFields Split(std::string_view line, char separator) {
  CsvFields split;
  auto add = [&](std::string field) { split.fields.push_back(std::move(field)); };
  // Runs of blanks and tabs part the fields, so this way of splitting never gives an empty field,
  // and double quotes have no special meaning in it.
  if (separator == kBlanks) {
    for (std::size_t at = 0;;) {
      at = line.find_first_not_of(" \t", at);
      if (at == std::string_view::npos)
        return split;
      const std::size_t end = line.find_first_of(" \t", at);
      add(std::string(line.substr(at, end == std::string_view::npos ? line.npos : end - at)));
      at = end;
    }
  }
  // When the tab is the separator it must not be skipped as a blank, or empty fields would vanish
  // and the later ones would shift left.
  const std::string_view blanks = separator == '\t' ? " " : " \t";
  for (std::size_t at = 0;;) {
    // find_first_not_of gives npos when only blanks are left; min turns that into the line's end,
    // which the code below reads as an empty field.
    at = std::min(line.size(), line.find_first_not_of(blanks, at));
    std::string field;
    if (at < line.size() && line[at] == '"') {
      bool closed = false;
      // A doubled quote adds one quote and steps over both. The closing quote only sets closed,
      // and the loop's own step then moves at past it.
      for (++at; at < line.size() && !closed; ++at) {
        if (line[at] != '"')
          field += line[at];
        else if (at + 1 < line.size() && line[at + 1] == '"')
          field += line[++at];
        else
          closed = true;
      }
      if (!closed) {
        split.why = "a field begins with a double quote that does not end on the line";
        return split;
      }
      // After the closing quote only blanks may stand before the separator or the line's end.
      // Anything else is a problem, so that no text is dropped unseen.
      at = std::min(line.size(), line.find_first_not_of(blanks, at));
      if (at < line.size() && line[at] != separator) {
        split.why = "a field in double quotes is followed by " + Quoted(line.substr(at), 10) +
                    " where " + SeparatorName(separator) + " or the line's end was expected";
        return split;
      }
      field = std::string(Trimmed(field));
    } else {
      const std::size_t end = line.find(separator, at);
      field = std::string(
          Trimmed(line.substr(at, end == std::string_view::npos ? line.npos : end - at)));
      at = end == std::string_view::npos ? line.size() : end;
    }
    add(std::move(field));
    if (at >= line.size())
      return split;
    ++at;  // past the separator; one at the line's end leaves an empty field
  }
}

// Where a row's fields are.
struct Columns {
  // For index and date, -1 means that the file has no such column. The other values are positions
  // in the fields of a row, counted from 0.
  int index = -1;
  int date = -1;
  std::array<int, kNumbersPerDraw> numbers{};
  std::size_t count = 0;  // of fields in a row
  std::string names;      // for messages: "index,date,n1,n2,n3,n4,n5"
  bool numbersOnly() const { return index < 0 && date < 0; }
};

bool LooksLikeDate(std::string_view field) {
  return field.find_first_of("-/.") != std::string_view::npos;
}

// The columns of a file without a header, from the fields of its first row.
std::optional<Columns> ColumnsOfRow(const std::vector<std::string>& fields) {
  // Seven fields are index, date and the five numbers; six are a date or an index before the five;
  // five are the numbers alone. For 2/26/1997,1,2,3,4,5 the slash in the first field makes it the
  // date, and the numbers start at position 1.
  Columns columns;
  columns.count = fields.size();
  int first = 0;
  if (fields.size() == 7) {
    columns = {0, 1, {}, 7, std::string(kCsvHeader)};
    first = 2;
  } else if (fields.size() == 6) {
    const bool date = LooksLikeDate(fields[0]);
    columns.index = date ? -1 : 0;
    columns.date = date ? 0 : -1;
    columns.names = date ? "date,n1,n2,n3,n4,n5" : "index,n1,n2,n3,n4,n5";
    first = 1;
  } else if (fields.size() != static_cast<std::size_t>(kNumbersPerDraw)) {
    return std::nullopt;
  }
  for (int j = 0; j < kNumbersPerDraw; ++j)
    columns.numbers[static_cast<std::size_t>(j)] = first + j;
  return columns;
}

// The columns a header names, or what is wrong with it.
std::optional<Columns> ColumnsOfHeader(const std::vector<std::string>& fields, std::string& why) {
  Columns columns;
  columns.count = fields.size();
  // -1 marks a number whose column is not found yet. It serves both to catch a column named twice
  // and to see at the end whether one of the five is absent.
  columns.numbers.fill(-1);
  for (std::size_t f = 0; f < fields.size(); ++f) {
    const int column = ColumnNamed(fields[f]);
    // An unknown column is passed over but still counts towards columns.count. A header of Date,
    // Ball 1 to Ball 5 and Jackpot gives date 0, numbers 1 to 5 and rows of seven fields.
    if (column == kOtherColumn)
      continue;
    int& at = column == kIndexColumn  ? columns.index
              : column == kDateColumn ? columns.date
                                      : columns.numbers[static_cast<std::size_t>(column - 1)];
    if (at >= 0) {
      why = "the header names one column twice: " + Quoted(fields[static_cast<std::size_t>(at)]) +
            " and " + Quoted(fields[f]);
      return std::nullopt;
    }
    at = static_cast<int>(f);
  }
  for (const std::string& field : fields)
    columns.names += (columns.names.empty() ? "" : ",") + field;
  if (std::find(columns.numbers.begin(), columns.numbers.end(), -1) != columns.numbers.end()) {
    why = "the header " + Quoted(columns.names) +
          " does not name the five numbers' columns: n1 to n5, or ball 1 to ball 5 and the like, "
          "were expected";
    return std::nullopt;
  }
  return columns;
}

// How the dates of a file are written.
enum class Style { kNone, kIso, kSlashed, kDotted };

std::string StyleName(Style style, bool dayFirst) {
  switch (style) {
    case Style::kIso:
      return "YYYY-MM-DD";
    case Style::kSlashed:
      return dayFirst ? "DD/MM/YYYY" : "MM/DD/YYYY";
    case Style::kDotted:
      return "DD.MM.YYYY";
    case Style::kNone:
      break;
  }
  return "YYYY-MM-DD, MM/DD/YYYY or DD.MM.YYYY";
}

// A date's three numbers as written: for YYYY-MM-DD first = month and second = day; for the
// others first and second in the order written.
struct WrittenDate {
  Style style = Style::kNone;
  int first = 0;
  int second = 0;
  int year = 0;
};

std::optional<WrittenDate> DateWritten(std::string_view text) {
  // The first character that is not a digit is taken as the mark, and the text must fall into
  // exactly three parts at it. 2/26/1997 gives slashed, 2, 26 and 1997; 1997-02-26 gives ISO, 2,
  // 26 and 1997.
  const std::size_t mark = text.find_first_not_of("0123456789");
  if (mark == std::string_view::npos)
    return std::nullopt;
  const char c = text[mark];
  const std::vector<std::string_view> parts = SplitAt(text, c);
  if (parts.size() != 3)
    return std::nullopt;
  for (std::string_view part : parts) {
    if (PlainNumber(part) < 0)
      return std::nullopt;
  }
  // The year must have four digits, which fixes its place: first with dashes, last with slashes or
  // dots. A two-digit year fits neither form and is refused rather than guessed.
  auto sized = [&](std::size_t p, std::size_t lo, std::size_t hi) {
    return parts[p].size() >= lo && parts[p].size() <= hi;
  };
  if (c == '-' && sized(0, 4, 4) && sized(1, 1, 2) && sized(2, 1, 2))
    return WrittenDate{Style::kIso, PlainNumber(parts[1]), PlainNumber(parts[2]),
                       PlainNumber(parts[0])};
  if ((c == '/' || c == '.') && sized(0, 1, 2) && sized(1, 1, 2) && sized(2, 4, 4)) {
    return WrittenDate{c == '/' ? Style::kSlashed : Style::kDotted, PlainNumber(parts[0]),
                       PlainNumber(parts[1]), PlainNumber(parts[2])};
  }
  return std::nullopt;
}

// "Wednesday February 26, 1997" for any day of the calendar.
std::string CalendarText(int year, int month, int day) {
  // FirstWeekday takes the month before the year, and its result is used as counting from 1. A
  // first weekday of 7 and day 26 give (7 - 1 + 26 - 1) % 7 = 3, an index into kWeekdayNames that
  // counts from 0.
  const int weekday = (FirstWeekday(month, year) - 1 + day - 1) % 7;
  return std::string(kWeekdayNames[static_cast<std::size_t>(weekday)]) + " " +
         std::string(kMonthNames[static_cast<std::size_t>(month)]) + " " + std::to_string(day) +
         ", " + std::to_string(year);
}

std::string DrawText(int index) {
  return DateText(index) + " (draw " + std::to_string(index) + ")";
}

// The reading of a file's dates, kept across its rows.
class DateReader {
 public:
  // A named format fixes the style before any date is read. With kAny the style stays open until
  // the first date that can be read.
  explicit DateReader(DateFormat format) : format_(format) {
    switch (format) {
      case DateFormat::kAny:
        break;
      case DateFormat::kIso:
        style_ = Style::kIso;
        break;
      case DateFormat::kMonthFirst:
        style_ = Style::kSlashed;
        break;
      case DateFormat::kDayFirst:
        style_ = Style::kSlashed;
        dayFirst_ = true;
        break;
      case DateFormat::kDotted:
        style_ = Style::kDotted;
        dayFirst_ = true;
        break;
    }
  }

  // The day a date names, as year, month, day; or the problem with it.
  std::string Read(std::string_view text, int line, std::array<int, 3>& ymd) {
    const std::optional<WrittenDate> written = DateWritten(text);
    if (!written) {
      return "the date " + Quoted(text) + " is not written " + StyleName(style_, dayFirst_) +
             (style_ == Style::kNone ? "" : Unlike());
    }
    // The first readable date settles the style for the rest of the file. Dots mean day first;
    // slashes are read month first unless the format says otherwise.
    if (style_ == Style::kNone) {
      style_ = written->style;
      dayFirst_ = style_ == Style::kDotted;
    } else if (written->style != style_) {
      return "the date " + Quoted(text) + " is not written " + StyleName(style_, dayFirst_) +
             Unlike();
    }
    // Written 26.02.1997, first is 26 and second is 2, so the two change places to give month 2
    // and day 26. ISO dates are already stored month first.
    const bool swap = written->style != Style::kIso && dayFirst_;
    ymd = {written->year, swap ? written->second : written->first,
           swap ? written->first : written->second};
    if (style_ == Style::kSlashed && format_ == DateFormat::kAny) {
      // Month first, as read; and day first, as it might have been meant.
      const std::optional<int> asRead = DrawOnDate(ymd[0], ymd[1], ymd[2]);
      dayFirstDraw_ = DrawOnDate(written->year, written->second, written->first);
      // One slashed date that is a drawing day only one way round, or neither way, ends the doubt
      // for the whole file. Otherwise the first date whose two readings differ is kept for
      // Ambiguity; 3/3 reads the same both ways, so it neither settles the question nor raises it.
      if (!asRead || !dayFirstDraw_)
        bothWays_ = false;
      else if (written->first != written->second && ambiguousLine_ == 0) {
        ambiguousLine_ = line;
        ambiguous_ = "the date " + std::string(text) + " is " + DrawText(*asRead) +
                     " read month first, and " + DrawText(*dayFirstDraw_) +
                     " read day first; one format holds for the whole file: say which with "
                     "--date-format MM/DD/YYYY or --date-format DD/MM/YYYY";
      }
    } else {
      // Clears what an earlier slashed date left, so that DayFirstHint speaks only of the date
      // just read.
      dayFirstDraw_.reset();
    }
    // Checked after the day-first reading is worked out, because the message adds DayFirstHint.
    if (!IsCalendarDate(ymd[0], ymd[1], ymd[2]))
      return "the date " + Quoted(text) + ", read " + StyleName(style_, dayFirst_) +
             ", is no day of the calendar" + DayFirstHint();
    return {};
  }

  // What to add to a date's problem when, read day first, it would be a drawing day.
  std::string DayFirstHint() const {
    if (!dayFirstDraw_)
      return {};
    return "; read day first it is " + DrawText(*dayFirstDraw_) +
           ": is the file's --date-format DD/MM/YYYY?";
  }
  // The problem of a file whose slashed dates are all drawing days read either way.
  std::optional<ImportProblem> Ambiguity() const {
    // Known only when the last row has been read, since a later date may still settle the
    // question. Ask after the rows, not between them.
    if (!bothWays_ || ambiguousLine_ == 0)
      return std::nullopt;
    return ImportProblem{ambiguousLine_, ambiguous_};
  }

 private:
  std::string Unlike() const {
    return format_ == DateFormat::kAny ? ", as the file's first date is"
                                       : ", as --date-format says";
  }

  DateFormat format_;
  Style style_ = Style::kNone;
  bool dayFirst_ = false;
  bool bothWays_ = true;
  int ambiguousLine_ = 0;
  std::string ambiguous_;
  std::optional<int> dayFirstDraw_;  // of the last date read, when it is slashed
};

// Where the numbers were expected and fewer were found, the separator that the line might use.
std::string SeparatorHint(std::string_view line, char separator, std::size_t expected,
                          std::size_t found) {
  // Only too few fields suggest a wrong separator. In a file split at commas, the row 1;2;3;4;5 is
  // a single field, and the semicolon found in it is offered.
  if (found >= expected)
    return {};
  for (char other : kSeparators) {
    if (other != separator && line.find(other) != std::string_view::npos)
      return ": is the separator " + SeparatorName(other) + "?";
  }
  return {};
}

// The problem with one row, or an empty string.
std::string ParseRow(const std::vector<std::string>& fields, std::string_view line, char separator,
                     const Columns& columns, DateReader& dates, int lineNumber, ImportRow& row) {
  // This check comes first because the positions in columns are used below as subscripts into
  // fields without another test.
  if (fields.size() != columns.count) {
    const std::string hint = SeparatorHint(line, separator, columns.count, fields.size());
    if (columns.numbersOnly() && columns.count == static_cast<std::size_t>(kNumbersPerDraw))
      return Count(columns.count, "number") + " expected, " + std::to_string(fields.size()) +
             " found" + hint;
    return Count(columns.count, "field") + " expected (" + columns.names + "), " +
           std::to_string(fields.size()) + " found" + hint;
  }
  std::array<std::string_view, kNumbersPerDraw> numbers;
  for (std::size_t j = 0; j < numbers.size(); ++j)
    numbers[j] = fields[static_cast<std::size_t>(columns.numbers[j])];
  // An index column overrides the number the caller put in row.index. With neither an index nor a
  // date column, the caller's number stands and the row is simply the next draw.
  if (columns.index >= 0) {
    const std::string& index = fields[static_cast<std::size_t>(columns.index)];
    row.index = PlainNumber(index);
    if (row.index < 0 || row.index >= DrawHistory::kMaxDraws) {
      return "the index " + Quoted(index) + " is not a draw index (0 to " +
             std::to_string(DrawHistory::kMaxDraws - 1) + ")";
    }
  }
  if (std::string why = ParseDrawNumbers(numbers, row.draw); !why.empty())
    return why;
  if (columns.date < 0)
    return {};
  const std::string& date = fields[static_cast<std::size_t>(columns.date)];
  // An empty date is allowed beside an index, which already says which draw it is. Without an
  // index, the date is the only thing that does.
  if (date.empty()) {
    if (columns.index >= 0)
      return {};
    return "the date is missing: without an index, a row's date says which draw it is";
  }
  std::array<int, 3> ymd{};
  if (std::string why = dates.Read(date, lineNumber, ymd); !why.empty())
    return why;
  // With an index the date is only a cross-check: it must be the very day of that draw, so rows
  // that have slipped against their dates are caught.
  if (columns.index >= 0) {
    const CalendarDate drawn = DateOfDraw(row.index);
    if (drawn.year != ymd[0] || drawn.month != ymd[1] || drawn.day != ymd[2]) {
      return "the date " + date + " is not the date of draw " + std::to_string(row.index) +
             ", which is " + DateText(row.index) + " (" + IsoDateOfDraw(row.index) + ")" +
             dates.DayFirstHint();
    }
    return {};
  }
  // Without an index the date gives it. The calendar can reach past the last draw a history holds,
  // so the limit is tested here as it was for a written index.
  if (const std::optional<int> index = DrawOnDate(ymd[0], ymd[1], ymd[2])) {
    row.index = *index;
    if (row.index < DrawHistory::kMaxDraws)
      return {};
    return "the date " + date + " is the date of draw " + std::to_string(*index) + ", past the " +
           std::to_string(DrawHistory::kMaxDraws) + " draws a history can hold";
  }
  // The first draw on or after the date. The draw before it is named as the other neighbour,
  // except when this is draw 0, which has none before it.
  const int after = FirstDrawFrom(ymd[0], ymd[1], ymd[2]);
  return "the date " + date + ", " + CalendarText(ymd[0], ymd[1], ymd[2]) +
         ", is not a drawing day; " +
         (after == 0
              ? "the first drawing was on " + DrawText(0)
              : "the nearest drawing days are " + DrawText(after - 1) + " and " + DrawText(after)) +
         dates.DayFirstHint();
}

}  // namespace

std::string ExportCsv(const DrawHistory& history) {
  std::string csv = std::string(kCsvHeader) + "\n";
  // Each line carries the index, the ISO date and the five numbers, a layout ColumnsOfHeader can
  // read back. The places of a draw's numbers count from 1, not 0.
  for (int d = 0; d < history.drawCount(); ++d) {
    const Draw& draw = history.Archive(d);
    csv += std::to_string(d) + "," + IsoDateOfDraw(d);
    for (int j = 1; j <= kNumbersPerDraw; ++j)
      csv += "," + std::to_string(draw[j]);
    csv += "\n";
  }
  return csv;
}

void ImportProblems::AddFirst(int line, std::string why) {
  // The new problem goes to the front, and if that makes more than kKept, the last one kept falls
  // out. count_ still counts it, so the total stays right.
  kept_.insert(kept_.begin(), {line, std::move(why)});
  if (kept_.size() > kKept)
    kept_.pop_back();
  ++count_;
}

void ImportProblems::Add(int line, std::string why) {
  // Past kKept problems only the count grows, which bounds the memory a file full of bad rows can
  // take.
  if (kept_.size() < kKept)
    kept_.push_back({line, std::move(why)});
  ++count_;
}

std::optional<DateFormat> DateFormatNamed(std::string_view name) {
  std::string upper;
  for (char c : name)
    upper += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  const std::pair<std::string_view, DateFormat> formats[] = {
      {"YYYY-MM-DD", DateFormat::kIso},
      {"MM/DD/YYYY", DateFormat::kMonthFirst},
      {"DD/MM/YYYY", DateFormat::kDayFirst},
      {"DD.MM.YYYY", DateFormat::kDotted},
  };
  for (const auto& [named, format] : formats) {
    if (upper == named)
      return format;
  }
  return std::nullopt;
}

bool BoundedLines::Next(std::string_view& line) {
  // Once a problem is set, each later call returns false without reading, so the first reason for
  // stopping is the one that remains.
  if (problem)
    return false;
  const std::string stopped = ": reading stopped here";
  ++lineNumber_;
  in_.getline(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  const auto got = static_cast<std::size_t>(in_.gcount());
  // Tested before the plain end of input: a read error also fails the stream and may leave nothing
  // read, and would otherwise pass for a complete file.
  if (in_.bad()) {
    problem = ImportProblem{lineNumber_, "it could not be read" + stopped};
    return false;
  }
  // getline fails at the end, having read nothing, and on a line too long for the buffer.
  if (in_.fail() && got == 0)
    return false;
  // For "ab" and a newline, gcount is 3 and the line is 2 long; for "ab" at the very end of the
  // input it is 2, and nothing is taken off. An empty line gives 1 and so a length of 0.
  bytesRead_ += got;
  // The count includes the newline taken, unless the line was cut or ended the input.
  line = std::string_view(buffer_.data(), in_.fail() || in_.eof() ? got : got - 1);
  if (lineNumber_ == 1 && line.starts_with("\xEF\xBB\xBF"))  // some spreadsheets write it
    line.remove_prefix(3);
  // Lines that end in CR LF keep the CR after getline, and it would otherwise stick to the last
  // field.
  if (line.ends_with('\r'))
    line.remove_suffix(1);
  // A failed getline that did read something means the buffer filled before a newline came. The
  // size test also catches a line that fitted the buffer but is over the limit.
  if (in_.fail() || line.size() > kMaxImportLine) {
    problem = ImportProblem{lineNumber_, "longer than " + std::to_string(kMaxImportLine) +
                                             " bytes (" + std::to_string(kMaxImportLine / 1024) +
                                             " KiB), far longer than " + row_ + stopped +
                                             ". It begins " + Quoted(line)};
    return false;
  }
  // The sum counts newlines, blank lines and comment lines too, so an endless input without a
  // single row still comes to a stop.
  if (bytesRead_ > kMaxImportBytes) {
    problem = ImportProblem{
        lineNumber_, "the input goes on past " + std::to_string(kMaxImportBytes / (1024 * 1024)) +
                         " MiB, far more than the rows of any history" + stopped};
    return false;
  }
  return true;
}

bool CsvRows::Next() {
  while (lines_.Next(line_)) {
    line_ = Trimmed(line_);
    if (line_.empty() || line_.starts_with('#'))
      continue;
    // 0 means not settled yet. The first line that is neither blank nor a comment decides, and the
    // same separator then holds for the whole input.
    if (separator_ == 0)
      separator_ = SeparatorOf(line_);
    // line_ is a view into the buffer that the next read overwrites, while the split fields are
    // strings of their own. A line that could not be split is still returned, with its reason in
    // why, for the caller to report.
    split_ = Split(line_, separator_);
    // A spreadsheet's empty row is a line of separators.
    if (split_.why.empty() && std::all_of(split_.fields.begin(), split_.fields.end(),
                                          [](const std::string& f) { return f.empty(); }))
      continue;
    return true;
  }
  return false;
}

std::string CsvField(std::string_view text) {
  // Blanks at either end also call for quotes, so that a reader which trims plain fields does not
  // lose them. A quote within the text is doubled: a"b becomes "a""b".
  const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                      (!text.empty() && (Trimmed(text).size() != text.size()));
  if (!quoted)
    return std::string(text);
  std::string field = "\"";
  for (char c : text) {
    if (c == '"')
      field += '"';
    field += c;
  }
  return field + "\"";
}

ParsedImport ParseImport(std::istream& in, DateFormat format) {
  ParsedImport parsed;
  std::optional<Columns> columns;
  bool badHeader = false;  // its rows are not read: what they hold is not known
  DateReader dates(format);
  // The index of the last row accepted; -1 lets the first row of a file without index or date
  // become draw 0.
  int lastIndex = -1;
  int rowCount = 0;
  const std::string stopped = ": reading stopped here";
  CsvRows lines(in, "a row of draws");
  while (lines.Next()) {
    const int lineNumber = lines.lineNumber();
    const std::string_view line = lines.line();
    const char separator = lines.separator();
    const CsvFields& split = lines.fields();
    // A header is looked for only until the columns are settled. After that, a line of names is
    // checked like a row and reported as one.
    if (!columns && !badHeader && split.why.empty() && NamesAColumn(split.fields)) {
      std::string why;
      columns = ColumnsOfHeader(split.fields, why);
      if (!columns) {
        parsed.problems.Add(lineNumber, why);
        badHeader = true;
      }
      continue;
    }
    // Rows under a bad header are counted as well, so the limit holds even when none of them is
    // read.
    if (++rowCount > kMaxImportRows) {
      parsed.problems.Add(lineNumber, "a row past the " + std::to_string(kMaxImportRows) +
                                          " draws a history can hold" + stopped);
      break;
    }
    if (badHeader)
      continue;
    if (!split.why.empty()) {
      parsed.problems.Add(lineNumber, split.why);
      continue;
    }
    if (!columns) {
      columns = ColumnsOfRow(split.fields);
      if (!columns) {
        parsed.problems.Add(lineNumber,
                            "5 numbers (or index, date and the five, as 'export' writes them) "
                            "expected, " +
                                std::to_string(split.fields.size()) + " found" +
                                SeparatorHint(line, separator, 5, split.fields.size()));
        continue;
      }
    }
    ImportRow row;
    row.line = lineNumber;
    // A guess that ParseRow replaces when the row has an index or a date. For bare numbers it
    // stands, so such rows count up from 0.
    row.index = lastIndex + 1;
    std::string why = ParseRow(split.fields, line, separator, *columns, dates, lineNumber, row);
    // Compared with the last accepted row, as a refused one does not move lastIndex. After draw 7,
    // a second row for draw 7 and a row for draw 5 are both refused.
    if (why.empty() && row.index <= lastIndex) {
      why = "draw " + std::to_string(row.index) + " comes after draw " + std::to_string(lastIndex) +
            "; the rows must be in ascending order of index, each " + "index once";
    }
    if (!why.empty()) {
      parsed.problems.Add(lineNumber, why);
      continue;
    }
    lastIndex = row.index;
    parsed.rows.push_back(row);
  }
  // Why the reading stopped is added after the loop, since Next returns false both at the end of
  // the input and at a problem.
  if (lines.problem())
    parsed.problems.Add(lines.problem()->line, lines.problem()->why);
  // Put at the front because it puts every slashed date in the file in doubt, even if the list of
  // kept problems is already full.
  if (const std::optional<ImportProblem> ambiguity = dates.Ambiguity())
    parsed.problems.AddFirst(ambiguity->line, ambiguity->why);
  // An empty input, or a header alone, is a problem too. It belongs to no line, so the line is
  // given as 0.
  if (parsed.rows.empty() && parsed.problems.empty())
    parsed.problems.Add(0, "it holds no draws");
  return parsed;
}

MergedImport MergeImport(const DrawHistory& current, std::span<const ImportRow> rows,
                         bool replace) {
  MergedImport merged;
  merged.archive.assign(current.ArchiveView().begin(), current.ArchiveView().end());
  const std::span<const Draw> supplied = SuppliedDraws();
  // A draw past the supplied ones, or one that differs from the supplied draw, was entered by the
  // user. Only these are protected; a draw that still equals the supplied one takes the file's
  // numbers even without replace.
  auto enteredHere = [&](std::size_t d) {
    return d >= supplied.size() || current.Archive(static_cast<int>(d)) != supplied[d];
  };
  for (const ImportRow& row : rows) {
    const auto d = static_cast<std::size_t>(row.index);
    // The size grows as rows are added, so it is the merged history that counts. With draws 0 to
    // 99 held, row 100 is added, but a row 102 after it leaves a gap, as 101 is next.
    if (d > merged.archive.size()) {
      merged.problems.Add(row.line, "draw " + std::to_string(row.index) +
                                        " would leave a gap: the history holds draws 0 to " +
                                        std::to_string(merged.archive.size() - 1) +
                                        ", so the next one is " +
                                        std::to_string(merged.archive.size()));
      continue;
    }
    if (d == merged.archive.size()) {
      merged.archive.push_back(row.draw);
    } else if (merged.archive[d] != row.draw) {
      if (enteredHere(d) && !replace) {
        merged.problems.Add(
            row.line, "draw " + std::to_string(row.index) + " was entered here as " +
                          DrawNumbersText(merged.archive[d], "") + " and the file has " +
                          DrawNumbersText(row.draw, "") + "; --replace takes the file's numbers");
        continue;
      }
      merged.archive[d] = row.draw;
    }
  }
  // With replace, the file also decides where the history ends: with 120 draws held and a last row
  // for draw 99, 100 remain. min keeps resize from adding empty draws when the last row was
  // refused for a gap, and the test for empty rows guards rows.back().
  if (replace && !rows.empty())
    merged.archive.resize(
        std::min(merged.archive.size(), static_cast<std::size_t>(rows.back().index) + 1));
  return merged;
}

}  // namespace varnel::companion
