#include "history/played_sets_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnel {
namespace {

PlayedSet Set(std::array<int, 5> numbers, int from, std::optional<int> draws, int known,
              std::string name = {}) {
  PlayedSet set;
  set.numbers = numbers;
  set.from = from;
  set.draws = draws;
  set.knownBefore = known;
  set.name = std::move(name);
  set.addedAt = "2027-01-04T13:05:00+01:00";
  return set;
}

// The file of three sets, written out by hand; its checksum is the CRC-32 of the lines above the
// end line, worked out with Python's zlib.crc32. A '|' may stand as it is in the file; the
// program writes it %7C, so that a set's line can go into the journal as it is.
std::string HandWritten() {
  const std::string body =
      "# Varnel Lottery Analyzer played sets v1\n"
      "# next id 6\n"
      "1: 39 7 12 25 3 from 528 known 528 added 2027-01-04T13:05:00+01:00\n"
      "4: 1 2 3 4 5 from 500 draws 40 known 528 added 2027-01-04T13:05:00+01:00 name Lucky "
      "100%25 | not%7Cpiped\n"
      "5: 10 20 30 31 32 from 0 draws 1 known 0 added 2027-01-04T13:05:00-05:30 name x\n";
  return body + "# end 3 sets crc32 4ed032d8\n";
}

TEST(PlayedSetsFile, WritesEachSetOnALineAPersonCanReadAndReadsItBack) {
  PlayedSets sets;
  sets.nextId = 6;
  sets.sets.push_back(Set({39, 7, 12, 25, 3}, 528, std::nullopt, 528));
  sets.sets.back().id = 1;
  sets.sets.push_back(Set({1, 2, 3, 4, 5}, 500, 40, 528, "Lucky 100% | not|piped"));
  sets.sets.back().id = 4;
  sets.sets.push_back(Set({10, 20, 30, 31, 32}, 0, 1, 0, "x"));
  sets.sets.back().id = 5;
  sets.sets.back().addedAt = "2027-01-04T13:05:00-05:30";

  // The line with " | " in its name is not what the hand-written file has: it has '|' escaped.
  std::string expected = HandWritten();
  const std::string text = FormatPlayedSetsFile(sets);
  EXPECT_NE(text.find("name Lucky 100%25 %7C not%7Cpiped\n"), std::string::npos) << text;
  std::string why;
  const std::optional<PlayedSets> back = ParsePlayedSetsFile(text, &why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(*back, sets);

  // The numbers stay in the order entered, and the hand-written file reads as what it says.
  const std::optional<PlayedSets> hand = ParsePlayedSetsFile(expected, &why);
  ASSERT_TRUE(hand) << why;
  ASSERT_EQ(hand->sets.size(), 3u);
  EXPECT_EQ(hand->nextId, 6);
  EXPECT_EQ(hand->sets[0].numbers, (std::array<int, 5>{39, 7, 12, 25, 3}));
  EXPECT_FALSE(hand->sets[0].draws);
  EXPECT_EQ(hand->sets[1].name, "Lucky 100% | not|piped");
  EXPECT_EQ(hand->sets[1].draws, 40);
  EXPECT_EQ(hand->sets[2].from, 0);
  EXPECT_EQ(hand->Find(4), &hand->sets[1]);
  EXPECT_EQ(hand->Find(2), nullptr);
}

TEST(PlayedSetsFile, NoSetsAtAllIsAFileToo) {
  const PlayedSets none;
  const std::string text = FormatPlayedSetsFile(none);
  EXPECT_EQ(text.substr(0, text.rfind("crc32")),
            "# Varnel Lottery Analyzer played sets v1\n# next id 1\n# end 0 sets ");
  EXPECT_EQ(ParsePlayedSetsFile(text), none);
}

TEST(PlayedSetsFile, AnIdIsNeverGivenAgainEvenAfterTheHighestIsRemoved) {
  PlayedSets sets;
  int id = 0;
  for (int n = 0; n < 3; ++n) {
    ASSERT_EQ(AddPlayedSet(sets, Set({1, 2, 3, 4, 5 + n}, 528, std::nullopt, 528), &id), "");
    EXPECT_EQ(id, n + 1);
  }
  EXPECT_TRUE(RemovePlayedSet(sets, 3));
  EXPECT_FALSE(RemovePlayedSet(sets, 3));
  // Through the file: the next id survives the highest set's removal.
  const std::optional<PlayedSets> back = ParsePlayedSetsFile(FormatPlayedSetsFile(sets));
  ASSERT_TRUE(back);
  PlayedSets again = *back;
  ASSERT_EQ(AddPlayedSet(again, Set({9, 8, 7, 6, 5}, 528, 2, 528), &id), "");
  EXPECT_EQ(id, 4);
  ASSERT_EQ(again.sets.size(), 3u);
  EXPECT_EQ(again.sets.back().id, 4);
  // A set that may not be kept gets no id and uses none.
  EXPECT_NE(AddPlayedSet(again, Set({9, 9, 7, 6, 5}, 528, 2, 528), &id), "");
  EXPECT_EQ(again.nextId, 5);
}

TEST(PlayedSetsFile, ASetThatMayNotBeKeptIsRefusedWithItsReason) {
  struct Case {
    PlayedSet set;
    std::string reason;
  };
  PlayedSet late = Set({1, 2, 3, 4, 5}, 528, std::nullopt, 528);
  late.addedAt = "2027-01-04 13:05:00";
  PlayedSet badMonth = late;
  badMonth.addedAt = "2027-13-04T13:05:00+01:00";
  const std::vector<Case> cases = {
      {Set({1, 2, 3, 4, 40}, 528, std::nullopt, 528), "the number 40 is outside 1 to 39"},
      {Set({0, 2, 3, 4, 5}, 528, std::nullopt, 528), "the number 0 is outside 1 to 39"},
      {Set({7, 2, 3, 7, 5}, 528, std::nullopt, 528), "the number 7 appears twice"},
      {Set({1, 2, 3, 4, 5}, 528, 0, 528), "the count of drawings 0 is outside 1 to 32767"},
      {Set({1, 2, 3, 4, 5}, 32768, 1, 528), "the first drawing 32768 is outside 0 to 32767"},
      {Set({1, 2, 3, 4, 5}, 528, 1, 528, " padded"), "the name \" padded\" begins or ends"},
      {Set({1, 2, 3, 4, 5}, 528, 1, 528, "tab\there"), "the name \"tab\\x09here\" holds a control"},
      {Set({1, 2, 3, 4, 5}, 528, 1, 528, std::string(101, 'a')), "the name is longer than 100"},
      {late, "does not read as 2027-01-04T13:05:00+01:00"},
      {badMonth, "does not read as"},
  };
  for (const Case& c : cases) {
    const std::string why = PlayedSetProblem(c.set);
    EXPECT_NE(why.find(c.reason), std::string::npos) << why << "\nexpected: " << c.reason;
  }
  EXPECT_EQ(PlayedSetProblem(Set({1, 2, 3, 4, 5}, 0, 32767, 32767, std::string(100, 'a'))), "");
}

TEST(PlayedSetsFile, ADamagedFileIsRefusedWithTheLineAndTheReason) {
  const std::string good = HandWritten();
  auto replaced = [&](std::string_view from, std::string_view to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // Each damage with what the reason must say. A change inside a line whose checksum is not
  // recomputed is caught by the checksum; a damage that leaves the line unreadable is caught by
  // the line first.
  struct Case {
    std::string text;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"", "the file is empty"},
      {good.substr(0, good.size() - 1), "does not end with a complete line"},
      {good.substr(0, good.find("# end")), "without its end line"},
      {replaced("played sets v1", "played sets v2"), "another version of the program"},
      {replaced("# Varnel", "# Varnal"), "not a file of played sets"},
      {replaced("# next id 6", "# next id six"), "line 2: not \"# next id N\""},
      {replaced("# next id 6", "# next id 5"), "line 5: set 5 is not below the next id, 5"},
      {replaced("4: 1 2 3 4 5", "4: 1 2 3 4 4"), "line 4: the number 4 appears twice"},
      {replaced("4: 1 2 3 4 5", "1: 1 2 3 4 5"), "line 4: set 1 does not come after set 1"},
      {replaced("4: 1 2", "4 1 2"), "line 4: not \"ID: \""},
      {replaced(" known 0 ", " known 0  "), "line 5: a set reads"},
      {replaced("from 500", "from 499"), "the checksum on the end line does not match"},
      {replaced("100%25", "100%"), "line 4: the name holds a '%'"},
      {replaced("# end 3 sets", "# end 2 sets"), "states 2 sets, but the file holds 3"},
      {replaced("# end 3 sets", "# end 3 set"), "the end line does not read"},
      {good + "1: 1 2 3 4 5 from 0 known 0 added 2027-01-04T13:05:00+01:00\n",
       "the end line must be the last line"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(ParsePlayedSetsFile(c.text, &why)) << c.reason;
    EXPECT_NE(why.find(c.reason), std::string::npos) << why << "\nexpected: " << c.reason;
  }
  // The hand-written file itself is good, so every refusal above is the damage's.
  EXPECT_TRUE(ParsePlayedSetsFile(good));
}

TEST(PlayedSetsFile, ASetEnteredNowIsPlayedFromTheNextDrawingOnAndKnowsNoneOfItsOwn) {
  const PlayedSet set = NewPlayedSet({5, 1, 2, 3, 4}, 529, "2027-01-04T13:05:00+01:00");
  EXPECT_EQ(PlayedSetProblem(set), "");
  EXPECT_FALSE(PlayedIn(set, 528));
  EXPECT_TRUE(PlayedIn(set, 529));
  EXPECT_TRUE(PlayedIn(set, 32766));
  EXPECT_FALSE(KnownWhenAdded(set, 529));
  EXPECT_EQ(set.numbers, (std::array<int, 5>{5, 1, 2, 3, 4}));
  PlayedSets sets;
  int id = 0;
  ASSERT_EQ(AddPlayedSet(sets, set, &id), "");
  EXPECT_EQ(id, 1);
}

}  // namespace
}  // namespace varnel
