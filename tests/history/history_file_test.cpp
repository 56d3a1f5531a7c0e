/*
 * Checks the text form of a saved history in both directions: what FormatHistoryFile writes, and
 * what ParseHistoryFile accepts or refuses. The current layout is a header, one line for each draw
 * and an end line with the draw count and a checksum; the first version has no end line and must
 * still be readable. Small helpers build good files, and the tests then damage these or the
 * supplied history in one place and expect the exact message. That makes the wording and the line
 * numbers of the messages part of what is tested.
 */
#include "history/history_file.h"

#include <gtest/gtest.h>

#include <string>

#include "history/draw_history.h"

namespace varnel {
namespace {

// `body` (the header and the draw lines) followed by the end line that states `draws` and the
// checksum of the body.
std::string WithEndLine(const std::string& body, int draws) {
  // The checksum covers the body with its last newline, but not the end line itself, so the body
  // must be complete before this is called.
  return body + HistoryFileEndLine(draws, Crc32(body)) + "\n";
}

// The header and `count` good draw lines, without the end line.
std::string GoodBody(int count, std::string_view header = kHistoryFileHeader) {
  std::string text = std::string(header) + "\n";
  for (int i = 0; i < count; ++i)
    text += "1 2 3 4 " + std::to_string(5 + i % 30) + "\n";
  return text;
}

// The first `count` lines of `text`.
std::string FirstLines(const std::string& text, int count) {
  // Each step moves end just past the next newline, so the result keeps its last newline. The text
  // must hold at least count lines, because a search that finds nothing gives npos, and adding 1
  // to that wraps to 0.
  std::size_t end = 0;
  for (int i = 0; i < count; ++i)
    end = text.find('\n', end) + 1;
  return text.substr(0, end);
}

std::string GoodFile(int count) {
  return WithEndLine(GoodBody(count), count);
}

TEST(HistoryFile, Crc32IsTheUsualOne) {
  // The check value of CRC-32 (as zlib, PNG and Ethernet compute it).
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  // No bytes at all give a checksum of 0, so an empty text is a valid argument.
  EXPECT_EQ(Crc32(""), 0u);
  EXPECT_EQ(Crc32("a"), 0xE8B7BE43u);
  // The checksum is written as eight lower-case hexadecimal digits, filled with zeros on the left.
  EXPECT_EQ(HistoryFileEndLine(527, 0x0000BEEFu), "# end 527 draws crc32 0000beef");
}

TEST(HistoryFile, TheBuiltInHistoryGoesRoundTrip) {
  const DrawHistory supplied = DrawHistory::Supplied();
  const std::string text = FormatHistoryFile(supplied);
  EXPECT_TRUE(text.starts_with("# Varnel Lottery Analyzer draw history v2\n12 15 20 36 39\n"));
  // The checksum is zlib's crc32 of every byte before the end line.
  EXPECT_TRUE(text.ends_with("\n5 25 26 36 38\n# end 527 draws crc32 99d94b46\n"));
  // The draw kept in its supplied order, not sorted.
  EXPECT_NE(text.find("\n6 15 11 16 32\n"), std::string::npos);

  std::string error;
  const std::optional<DrawHistory> read = ParseHistoryFile(text, &error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->drawCount(), 527);
  EXPECT_EQ(read->ringPos(), 7);
  EXPECT_EQ(read->ringWraps(), 2);
  for (int d = 0; d < 527; ++d)
    ASSERT_EQ(read->Archive(d), supplied.Archive(d)) << d;
  EXPECT_EQ(read->Recent(136), (Draw{{15, 4, 3, 31, 18}}));
  // Writing the parsed history again must give the same bytes, so loading and saving without a
  // change leaves the file as it was.
  EXPECT_EQ(FormatHistoryFile(*read), text);
}

TEST(HistoryFile, AFileOfTheFirstVersionIsStillReadAndWrittenBackInTheNewOne) {
  const DrawHistory supplied = DrawHistory::Supplied();
  // The old layout is put together by hand, since FormatHistoryFile writes the new one.
  std::string old = std::string(kHistoryFileHeaderV1) + "\n";
  for (const Draw& draw : supplied.ArchiveView()) {
    // Numbers of a draw are indexed from 1 here. A space follows the first four and a newline the
    // fifth, because the reader refuses a space at the end of a line.
    for (int j = 1; j <= kNumbersPerDraw; ++j)
      old += std::to_string(draw[j]) + (j < kNumbersPerDraw ? " " : "\n");
  }
  // The 57 bytes are the header of 41, the first draw of 14 and their two newlines. Comparing with
  // literal text pins the old layout even if the header constant were edited.
  ASSERT_EQ(old.substr(0, 57), "# Varnel Lottery Analyzer draw history v1\n12 15 20 36 39\n");
  std::string error;
  const std::optional<DrawHistory> read = ParseHistoryFile(old, &error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->drawCount(), 527);
  EXPECT_EQ(read->Archive(402), (Draw{{15, 4, 3, 31, 18}}));
  // Saving a history read from an old file gives the new layout, end line included, so the version
  // it came from leaves no trace.
  EXPECT_EQ(FormatHistoryFile(*read), FormatHistoryFile(supplied));
}

TEST(HistoryFile, AStoredChangeIsWhatTheFileReadsBack) {
  DrawHistory history = DrawHistory::Supplied();
  ASSERT_EQ(history.StoreDraw(261, {39, 1, 20, 7, 8}), StoreResult::kStored);
  // The append comes first and moves the rows by one. With 528 draws row 1 is archive index 528 -
  // 261 + 1 = 268; before the append it was 267.
  ASSERT_EQ(history.StoreDraw(1, {9, 8, 7, 6, 5}), StoreResult::kStored);
  const std::optional<DrawHistory> read = ParseHistoryFile(FormatHistoryFile(history));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->drawCount(), 528);
  EXPECT_EQ(read->Archive(527), (Draw{{39, 1, 20, 7, 8}}));
  EXPECT_EQ(read->Archive(268), (Draw{{9, 8, 7, 6, 5}}));
  EXPECT_EQ(read->Recent(260), (Draw{{39, 1, 20, 7, 8}}));
}

TEST(HistoryFile, AnythingButAGoodFileIsRefusedWithItsLine) {
  const std::string header = std::string(kHistoryFileHeader) + "\n";
  const std::string body = GoodBody(260);
  const std::string good = GoodFile(260);
  // Line 2 replaced by `line` (and the end line made to fit, so that only the line is wrong).
  auto withLine2 = [&](const std::string& line) {
    return WithEndLine(header + line + "\n" + body.substr(header.size() + 10), 260);
  };
  const std::string supplied = FormatHistoryFile(DrawHistory::Supplied());
  const std::size_t endLine = supplied.rfind("# end");
  // The first version's files end without an end line, and nothing else may follow their draws.
  const std::string v1 = GoodBody(260, kHistoryFileHeaderV1);
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  // The cases also fix which message wins when several would fit. With the last draw missing,
  // count and checksum are both wrong, and the count is reported. A first-version file has no end
  // line, so one added to it is read as a draw line and fails at its "#". Quoted text is limited
  // to 20 characters followed by "...", and bytes that cannot be printed appear as \x00. The
  // binary case passes its length of 10, because its zero byte would otherwise end the string.
  const Case cases[] = {
      {"empty", "", "the file is empty"},
      {"foreign header", "# Some other list v1\n" + good.substr(header.size()),
       "line 1 is not \"# Varnel Lottery Analyzer draw history v2\", so this is not a draw "
       "history file of this program"},
      {"newer version", "# Varnel Lottery Analyzer draw history v3\n" + good.substr(header.size()),
       "line 1 reads \"# Varnel Lottery Analyzer draw history v3\": the file was written by "
       "another version of the program, which this version cannot read"},
      {"cut inside a line", good.substr(0, good.size() - 1),
       "the file does not end with a complete line; it may have been cut short"},
      // Cut at a line boundary: the end line is gone.
      {"cut before the end line", supplied.substr(0, endLine),
       "the file ends at line 528 without its end line (\"# end COUNT draws crc32 CHECKSUM\"); "
       "it has been cut short"},
      {"cut to its first 300 lines", FirstLines(supplied, 300),
       "the file ends at line 300 without its end line (\"# end COUNT draws crc32 CHECKSUM\"); "
       "it has been cut short"},
      {"draws missing before the end line",
       supplied.substr(0, supplied.find("\n5 25 26 36 38\n") + 1) + supplied.substr(endLine),
       "the end line states 527 draws, but the file holds 526; it has been cut short or "
       "changed"},
      {"a number changed",
       [&] {
         std::string changed = supplied;
         // The 16 bytes replaced include both newlines, so the match is a whole line. The new line
         // is still a valid draw and the count is unchanged, which leaves the checksum as the one
         // check that can notice.
         changed.replace(changed.find("\n12 15 20 36 39\n"), 16, "\n12 15 20 36 38\n");
         return changed;
       }(),
       "the checksum on the end line does not match the file; it has been changed or damaged"},
      {"end line not last", supplied + "1 2 3 4 5\n",
       "line 529: the end line must be the last line of the file"},
      {"end line twice", supplied + supplied.substr(endLine),
       "line 529: the end line must be the last line of the file"},
      {"end line garbled", supplied.substr(0, endLine) + "# end 527 draws\n",
       "line 529: the end line does not read \"# end COUNT draws crc32 CHECKSUM\""},
      {"upper-case checksum", supplied.substr(0, endLine) + "# end 527 draws crc32 99D94B46\n",
       "line 529: the end line does not read \"# end COUNT draws crc32 CHECKSUM\""},
      {"leading zero count", supplied.substr(0, endLine) + "# end 0527 draws crc32 99d94b46\n",
       "line 529: the end line does not read \"# end COUNT draws crc32 CHECKSUM\""},
      {"huge count", supplied.substr(0, endLine) + "# end 99999999999 draws crc32 99d94b46\n",
       "line 529: the end line does not read \"# end COUNT draws crc32 CHECKSUM\""},
      {"end line in a first-version file", v1 + "# end 260 draws crc32 00000000\n",
       "line 262: \"#\" is not a number; only the digits 0 to 9 may be used"},
      {"four numbers", withLine2("1 2 3 4"),
       "line 2: the line holds 4 numbers; a draw has five "
       "numbers"},
      {"six numbers", withLine2("1 2 3 4 5 6"),
       "line 2: the line holds 6 numbers; a draw has five numbers"},
      {"one number", withLine2("12345"),
       "line 2: the line holds 1 number; a draw has five numbers"},
      {"zero", withLine2("0 2 3 4 5"), "line 2: the number 0 is outside 1 to 39"},
      {"forty", withLine2("1 2 3 4 40"), "line 2: the number 40 is outside 1 to 39"},
      {"three digits", withLine2("1 2 3 4 100"), "line 2: the number 100 is outside 1 to 39"},
      {"many digits", withLine2("1 2 3 4 123456789012345678901234567890"),
       "line 2: the number 12345678901234567890... is outside 1 to 39"},
      {"leading zero", withLine2("01 2 3 4 5"),
       "line 2: \"01\" has a leading zero; the numbers 1 to 39 are written without leading "
       "zeros"},
      {"two leading zeros", withLine2("1 2 3 4 001"),
       "line 2: \"001\" has a leading zero; the numbers 1 to 39 are written without leading "
       "zeros"},
      {"zero written twice", withLine2("1 2 00 4 5"),
       "line 2: \"00\" has a leading zero; the numbers 1 to 39 are written without leading "
       "zeros"},
      {"repeated", withLine2("7 2 3 7 5"), "line 2: the number 7 appears twice"},
      {"letters", withLine2("1 2 x3 4 5"),
       "line 2: \"x3\" is not a number; only the digits 0 to 9 may be used"},
      {"sign", withLine2("1 2 +3 4 5"),
       "line 2: \"+3\" is not a number; only the digits 0 to 9 may be used"},
      {"commas", withLine2("1,2,3,4,5"),
       "line 2: \"1,2,3,4,5\" is not a number; only the digits 0 to 9 may be used"},
      {"binary", withLine2(std::string("1 2 3 4 \x00\xff", 10)),
       "line 2: \"\\x00\\xff\" is not a number; only the digits 0 to 9 may be used"},
      {"long garbage", withLine2("1 2 3 4 abcdefghijklmnopqrstuvwxyz"),
       "line 2: \"abcdefghijklmnopqrst...\" is not a number; only the digits 0 to 9 may be "
       "used"},
      {"double space", withLine2("1 2  3 4 5"),
       "line 2: the numbers must be separated by single spaces (found two spaces in a row)"},
      {"leading space", withLine2(" 1 2 3 4 5"),
       "line 2: the numbers must be separated by single spaces (the line starts with a space)"},
      {"trailing space", withLine2("1 2 3 4 5 "),
       "line 2: the numbers must be separated by single spaces (the line ends with a space)"},
      {"tab", withLine2("1\t2 3 4 5"),
       "line 2: the numbers must be separated by single spaces (found a tab)"},
      {"windows line ends", withLine2("1 2 3 4 5\r"),
       "line 2: the line ends in a carriage return; only plain newlines are used"},
      {"blank line", body + "\n" + HistoryFileEndLine(260, Crc32(body + "\n")) + "\n",
       "line 262: the line is empty; five numbers were expected"},
      {"too few draws", GoodFile(259), "the history holds 259 draws; at least 260 are needed"},
      {"too many draws", GoodFile(DrawHistory::kMaxDraws + 1),
       "the file holds more than 32767 draws"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case keeps a message from an earlier case from passing as this
    // one's.
    std::string error;
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the name tells
    // which one failed.
    EXPECT_FALSE(ParseHistoryFile(c.text, &error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
  // The edges that are fine.
  EXPECT_TRUE(ParseHistoryFile(GoodFile(260)));
  // Exactly 32767 draws are accepted; the case above with one more is refused. In the same way 260
  // pass and 259 do not.
  EXPECT_TRUE(ParseHistoryFile(GoodFile(DrawHistory::kMaxDraws)));
  // Both ends of the range, 1 and 39, are allowed, and the numbers need not ascend.
  EXPECT_TRUE(ParseHistoryFile(withLine2("39 1 38 2 37")));
  // This is the same text that is refused above once an end line is added, so the refusal there
  // comes from that line alone.
  EXPECT_TRUE(ParseHistoryFile(v1));
}

}  // namespace
}  // namespace varnel
