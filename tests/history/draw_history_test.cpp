/*
 * Checks that a draw history shows the same draws in its three views: the whole archive by index
 * from 0, a ring of 260 slots, and the latest 260 draws as rows with the newest in row 260.
 * StoreDraw replaces a draw at positions 1 to 260 and appends at 261, and after either one
 * ExpectConsistent compares the views again. Refused requests must leave everything as it was, the
 * revision included. Each test builds its own histories, so the tests share no state.
 */
#include "history/draw_history.h"

#include <gtest/gtest.h>

#include <vector>

namespace varnel {
namespace {

// Does not check the numbers, so tests can also build draws that must be refused, such as one with
// a number twice.
Draw MakeDraw(std::array<int, 5> n) {
  Draw d;
  for (std::size_t j = 0; j < 5; ++j)
    d.slots[j] = static_cast<std::uint8_t>(n[j]);
  return d;
}

// A fixture history of `count` valid, distinguishable draws.
DrawHistory Fixture(int count) {
  std::vector<Draw> archive;
  for (int i = 0; i < count; ++i) {
    // The first number runs from 1 to 35, so the last never passes 39. The pattern repeats every
    // 35 draws, which does not divide 260: index 0 starts with 1 but index 260 with 16, so a ring
    // slot left with its old draw shows up.
    const int a = i % 35 + 1;
    archive.push_back(MakeDraw({a, a + 1, a + 2, a + 3, a + 4}));
  }
  // The count must be from 260 to kMaxDraws: FromArchive gives nothing for a history too short,
  // and the result is used unchecked.
  return *DrawHistory::FromArchive(std::move(archive));
}

// The relations that must hold between the three views.
void ExpectConsistent(const DrawHistory& h) {
  const int count = h.drawCount();
  // The ring position runs from 1 to 260 and is never 0. For 520 draws it is 519 % 260 + 1 = 260
  // with 519 / 260 = 1 wrap; for 527 it is 7 with 2 wraps.
  EXPECT_EQ(count, h.ringWraps() * 260 + h.ringPos());
  EXPECT_EQ(h.ringPos(), (count - 1) % 260 + 1);
  EXPECT_EQ(h.ringWraps(), (count - 1) / 260);
  for (int d = count - 260; d < count; ++d) {
    // Index 526 of 527 draws sits in slot 526 % 260 + 1 = 7, which is also the ring position.
    ASSERT_EQ(h.RingSlot(d % 260 + 1), h.Archive(d)) << "archive index " << d;
  }
  for (int k = 1; k <= 260; ++k) {
    // With 527 draws, row 1 is index 267 and row 260 is index 526.
    ASSERT_EQ(h.Recent(k), h.Archive(count - 261 + k)) << "row " << k;
  }
  // Row 261 is the place for the next draw, so it reads as empty.
  EXPECT_TRUE(h.Recent(261).IsEmpty());
  // The oldest draw kept in the ring is in the slot after the newest. The remainder takes slot 260
  // on to slot 1.
  EXPECT_EQ(h.Recent(1), h.RingSlot(h.ringPos() % 260 + 1));
  EXPECT_EQ(h.Recent(260), h.RingSlot(h.ringPos()));
}

TEST(DrawHistory, SuppliedHistoryHasItsKnownShape) {
  const DrawHistory h = DrawHistory::Supplied();
  EXPECT_EQ(h.drawCount(), 527);
  EXPECT_EQ(h.ringPos(), 7);
  EXPECT_EQ(h.ringWraps(), 2);
  ExpectConsistent(h);
  EXPECT_EQ(h.Archive(0), MakeDraw({12, 15, 20, 36, 39}));
  EXPECT_EQ(h.Archive(1), MakeDraw({3, 6, 15, 27, 36}));
  EXPECT_EQ(h.Archive(7), MakeDraw({6, 15, 11, 16, 32}));
  EXPECT_EQ(h.RingSlot(7), MakeDraw({5, 25, 26, 36, 38}));
  EXPECT_EQ(h.RingSlot(1), MakeDraw({12, 14, 22, 23, 28}));
  EXPECT_EQ(h.Recent(1), h.RingSlot(8));
  // The non-ascending draw keeps its order in every view.
  const Draw odd = MakeDraw({15, 4, 3, 31, 18});
  // One draw under three numbers: index 402 is slot 402 % 260 + 1 = 143 and row 402 - 527 + 261 =
  // 136.
  EXPECT_EQ(h.Archive(402), odd);
  EXPECT_EQ(h.RingSlot(143), odd);
  EXPECT_EQ(h.Recent(136), odd);
}

TEST(DrawHistory, ReplacingChangesOneDrawInEveryViewAndNothingElse) {
  // The oldest row, the row of the non-ascending draw, and the newest row.
  for (int position : {1, 136, 260}) {
    SCOPED_TRACE(position);
    DrawHistory h = DrawHistory::Supplied();
    const DrawHistory before = h;
    const Draw entered = MakeDraw({39, 1, 20, 2, 38});
    ASSERT_EQ(h.StoreDraw(position, {39, 1, 20, 2, 38}), StoreResult::kStored);
    EXPECT_EQ(h.drawCount(), 527);
    EXPECT_EQ(h.ringPos(), 7);
    EXPECT_EQ(h.ringWraps(), 2);
    ExpectConsistent(h);
    // Rows 1, 136 and 260 are archive indexes 267, 402 and 526.
    const int changed = 527 - 261 + position;
    for (int d = 0; d < 527; ++d) {
      ASSERT_EQ(h.Archive(d), d == changed ? entered : before.Archive(d)) << d;
    }
    EXPECT_EQ(h.Recent(position), entered);
  }
}

TEST(DrawHistory, AppendingAdvancesTheRingAndWrapsAt260) {
  struct Case {
    int initialCount;
    int ringPosBefore;
    int ringPosAfter;
    int wrapsAfter;
  };
  // An append in the middle of the ring, then two onto a full ring, where the position goes from
  // 260 back to 1 and the wraps go up by one. At 260 draws this is the first wrap.
  for (const Case c : {Case{527, 7, 8, 2}, Case{520, 260, 1, 2}, Case{260, 260, 1, 1}}) {
    SCOPED_TRACE(c.initialCount);
    DrawHistory h = c.initialCount == 527 ? DrawHistory::Supplied() : Fixture(c.initialCount);
    ASSERT_EQ(h.ringPos(), c.ringPosBefore);
    // Taken before the append, because every row then moves up by one and row 2 becomes row 1.
    const Draw oldRow2 = h.Recent(2);
    ASSERT_EQ(h.StoreDraw(261, {7, 3, 33, 21, 9}), StoreResult::kStored);
    EXPECT_EQ(h.drawCount(), c.initialCount + 1);
    EXPECT_EQ(h.ringPos(), c.ringPosAfter);
    EXPECT_EQ(h.ringWraps(), c.wrapsAfter);
    ExpectConsistent(h);
    EXPECT_EQ(h.Archive(c.initialCount), MakeDraw({7, 3, 33, 21, 9}));
    EXPECT_EQ(h.Recent(260), MakeDraw({7, 3, 33, 21, 9}));
    EXPECT_EQ(h.Recent(1), oldRow2);
  }
}

TEST(DrawHistory, RefusedRequestsChangeNothing) {
  struct Case {
    int position;
    std::array<int, 5> numbers;
    StoreResult expected;
  };
  // Positions just outside 1 to 261 and a negative one, then numbers below 1, above 39 and
  // repeated, both for an append and for a replacement.
  const Case cases[] = {
      {0, {1, 2, 3, 4, 5}, StoreResult::kBadPosition},
      {262, {1, 2, 3, 4, 5}, StoreResult::kBadPosition},
      {-5, {1, 2, 3, 4, 5}, StoreResult::kBadPosition},
      {261, {0, 2, 3, 4, 5}, StoreResult::kBadNumbers},
      {100, {1, 2, 3, 4, 40}, StoreResult::kBadNumbers},
      {261, {1, 2, 3, 2, 5}, StoreResult::kBadNumbers},
      {260, {-1, 2, 3, 4, 5}, StoreResult::kBadNumbers},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    DrawHistory h = DrawHistory::Supplied();
    EXPECT_EQ(h.StoreDraw(c.position, c.numbers), c.expected);
    EXPECT_EQ(h.drawCount(), 527);
    const DrawHistory fresh = DrawHistory::Supplied();
    for (int d = 0; d < 527; ++d)
      ASSERT_EQ(h.Archive(d), fresh.Archive(d));
    // Row 261 is compared too, so a refused append may not leave its numbers in the empty row.
    for (int k = 1; k <= 261; ++k)
      ASSERT_EQ(h.Recent(k), fresh.Recent(k));
  }
}

TEST(DrawHistory, AFullHistoryRefusesToGrowButStillTakesCorrections) {
  DrawHistory h = Fixture(DrawHistory::kMaxDraws);
  EXPECT_EQ(h.drawCount(), 32767);
  // Only position 261 makes the history longer, so only it is refused here; 260 replaces the
  // newest draw, at index 32766.
  EXPECT_EQ(h.StoreDraw(261, {1, 2, 3, 4, 5}), StoreResult::kHistoryFull);
  EXPECT_EQ(h.drawCount(), 32767);
  EXPECT_EQ(h.StoreDraw(260, {1, 2, 3, 4, 5}), StoreResult::kStored);
  EXPECT_EQ(h.Archive(32766), MakeDraw({1, 2, 3, 4, 5}));
  ExpectConsistent(h);
}

TEST(DrawHistory, FromArchiveRefusesShortOrDamagedHistories) {
  std::string why;
  // One draw fewer than the 260 that the ring and the rows need.
  EXPECT_FALSE(DrawHistory::FromArchive(std::vector<Draw>(259, MakeDraw({1, 2, 3, 4, 5})), &why));
  EXPECT_NE(why.find("260"), std::string::npos);
  std::vector<Draw> damaged(300, MakeDraw({1, 2, 3, 4, 5}));
  damaged[42] = MakeDraw({1, 1, 3, 4, 5});
  EXPECT_FALSE(DrawHistory::FromArchive(damaged, &why));
  // The message counts draws from 1, so index 42 is draw 43.
  EXPECT_NE(why.find("draw 43"), std::string::npos);
}

// What is worked out from a history may be kept while its revision stays: every stored draw
// gives a new one, a refused request keeps it, a copy shares it until either changes, and
// histories built apart never share one, even of the same draws.
TEST(DrawHistory, EveryChangeGivesANewRevision) {
  DrawHistory h = Fixture(300);
  const std::uint64_t built = h.revision();
  EXPECT_NE(DrawHistory::Supplied().revision(), DrawHistory::Supplied().revision());
  EXPECT_NE(Fixture(300).revision(), built);

  DrawHistory copy = h;
  EXPECT_EQ(copy.revision(), built);
  EXPECT_EQ(h.StoreDraw(0, {1, 2, 3, 4, 5}), StoreResult::kBadPosition);
  EXPECT_EQ(h.StoreDraw(261, {1, 1, 3, 4, 5}), StoreResult::kBadNumbers);
  EXPECT_EQ(h.revision(), built);

  ASSERT_EQ(h.StoreDraw(200, {1, 2, 3, 4, 5}), StoreResult::kStored);
  const std::uint64_t replaced = h.revision();
  EXPECT_NE(replaced, built);
  // The copy has not changed, so it keeps the revision that it shared with the original.
  EXPECT_EQ(copy.revision(), built);
  ASSERT_EQ(h.StoreDraw(261, {6, 7, 8, 9, 10}), StoreResult::kStored);
  EXPECT_NE(h.revision(), replaced);
  EXPECT_NE(h.revision(), built);
  // The same change to the copy is still another state of another history.
  ASSERT_EQ(copy.StoreDraw(200, {1, 2, 3, 4, 5}), StoreResult::kStored);
  // The copy now holds the same draws as the original did at that revision. Equal draws are not
  // enough for equal revisions.
  EXPECT_NE(copy.revision(), replaced);

  // Assigning takes over the revision together with the draws.
  h = copy;
  EXPECT_EQ(h.revision(), copy.revision());
}

TEST(PeriodTables, StartsLengthsAndHalves) {
  const int start[] = {1, 131, 196, 231, 246, 261};
  const int length[] = {260, 130, 65, 30, 15, 0};
  // Halves are rounded down: 65 gives 32 and 15 gives 7. Period 6 is empty and starts just past
  // the last row.
  const int half[] = {130, 65, 32, 15, 7, 0};
  for (int p = 1; p <= 6; ++p) {
    EXPECT_EQ(PeriodStart(p), start[p - 1]);
    EXPECT_EQ(PeriodLength(p), length[p - 1]);
    EXPECT_EQ(PeriodHalf(p), half[p - 1]);
    if (p <= 5) {
      // Periods 1 to 5 all end at row 260, so the start follows from the length: 261 - 65 = 196
      // for period 3.
      EXPECT_EQ(PeriodStart(p), 261 - PeriodLength(p));
    }
  }
}

}  // namespace
}  // namespace varnel
