#include "history/history_file.h"

#include <gtest/gtest.h>

#include <string>

#include "history/draw_history.h"

namespace varnel {
namespace {

// The header and `count` good draw lines.
std::string GoodFile(int count) {
  std::string text = std::string(kHistoryFileHeader) + "\n";
  for (int i = 0; i < count; ++i)
    text += "1 2 3 4 " + std::to_string(5 + i % 30) + "\n";
  return text;
}

TEST(HistoryFile, TheBuiltInHistoryGoesRoundTrip) {
  const DrawHistory supplied = DrawHistory::Supplied();
  const std::string text = FormatHistoryFile(supplied);
  EXPECT_TRUE(text.starts_with("# Varnel Lottery Analyzer draw history v1\n12 15 20 36 39\n"));
  EXPECT_TRUE(text.ends_with("\n5 25 26 36 38\n"));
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
  EXPECT_EQ(FormatHistoryFile(*read), text);
}

TEST(HistoryFile, AStoredChangeIsWhatTheFileReadsBack) {
  DrawHistory history = DrawHistory::Supplied();
  ASSERT_EQ(history.StoreDraw(261, {39, 1, 20, 7, 8}), StoreResult::kStored);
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
  const std::string good = GoodFile(260);
  // Line 2 replaced by `line`.
  auto withLine2 = [&](const std::string& line) {
    return header + line + "\n" + good.substr(header.size() + std::string("1 2 3 4 5\n").size());
  };
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"empty", "", "the file is empty"},
      {"foreign header", "# Some other list v1\n" + good.substr(header.size()),
       "line 1 is not \"# Varnel Lottery Analyzer draw history v1\", so this is not a draw "
       "history file of this program"},
      {"newer version", "# Varnel Lottery Analyzer draw history v2\n" + good.substr(header.size()),
       "line 1 is not \"# Varnel Lottery Analyzer draw history v1\", so this is not a draw "
       "history file of this program"},
      {"cut short", good.substr(0, good.size() - 1),
       "the file does not end with a complete line; it may have been cut short"},
      {"four numbers", withLine2("1 2 3 4"),
       "line 2: it holds 4 entries; five numbers were expected"},
      {"six numbers", withLine2("1 2 3 4 5 6"),
       "line 2: it holds 6 entries; five numbers were expected"},
      {"zero", withLine2("0 2 3 4 5"), "line 2: the number 0 is outside 1 to 39"},
      {"forty", withLine2("1 2 3 4 40"), "line 2: the number 40 is outside 1 to 39"},
      {"three digits", withLine2("1 2 3 4 100"), "line 2: the number 100 is outside 1 to 39"},
      {"repeated", withLine2("7 2 3 7 5"), "line 2: the number 7 appears twice"},
      {"letters", withLine2("1 2 x3 4 5"), "line 2: \"x3\" is not a number"},
      {"sign", withLine2("1 2 +3 4 5"), "line 2: \"+3\" is not a number"},
      {"double space", withLine2("1 2  3 4 5"),
       "line 2: the numbers must be separated by single spaces"},
      {"trailing space", withLine2("1 2 3 4 5 "),
       "line 2: the numbers must be separated by single spaces"},
      {"tab", withLine2("1\t2 3 4 5"), "line 2: it holds 4 entries; five numbers were expected"},
      {"windows line ends", withLine2("1 2 3 4 5\r"),
       "line 2: the line ends in a carriage return; only plain newlines are used"},
      {"blank line", good + "\n", "line 262: the line is empty; five numbers were expected"},
      {"too few draws", GoodFile(259), "the history holds 259 draws; at least 260 are needed"},
      {"too many draws", GoodFile(DrawHistory::kMaxDraws + 1),
       "the file holds more than 32767 draws"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseHistoryFile(c.text, &error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
  // The edges that are fine.
  EXPECT_TRUE(ParseHistoryFile(GoodFile(260)));
  EXPECT_TRUE(ParseHistoryFile(GoodFile(DrawHistory::kMaxDraws)));
  EXPECT_TRUE(ParseHistoryFile(withLine2("39 1 38 2 37")));
}

}  // namespace
}  // namespace varnel
