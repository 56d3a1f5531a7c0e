#pragma once

#include <ostream>
#include <utility>
#include <vector>

#include "figures/count_axis.h"
#include "history/draw_history.h"

namespace varnel {

inline void PrintTo(const CountAxis& a, std::ostream* os) {
  *os << "{min " << a.minCount << ", max " << a.maxCount << ", scale " << a.scale << ", labelEvery "
      << a.labelEvery << "}";
}

}  // namespace varnel

namespace varnel::testing_support {

// A history of the given draws repeated in turn up to `count` draws, with `last` as the newest
// ones; the screens read only its last 260.
inline DrawHistory FixtureHistory(const std::vector<Draw>& filler, const std::vector<Draw>& last,
                                  int count = 260) {
  std::vector<Draw> archive;
  while (static_cast<int>(archive.size() + last.size()) < count)
    archive.push_back(filler[archive.size() % filler.size()]);
  archive.insert(archive.end(), last.begin(), last.end());
  // value() throws on a refused fixture, which fails the test that built it.
  return DrawHistory::FromArchive(std::move(archive)).value();
}

// 260 draws, so that RecentDraws row k is archive draw k - 1, every one {1, 2, 3, 4, 5} except
// a few that mark the edges of the periods:
//   row 245 (archive 244), the last one before the 15 newest:  {11, 12, 13, 14, 15}
//   row 246 (archive 245), the oldest of the 15 newest:        {16, 17, 18, 19, 20}
//   row 259 (archive 258):                                     {1, 2, 3, 4, 6}
//   row 260 (archive 259), the newest:                         {35, 36, 37, 38, 39}
inline DrawHistory MarkedHistory() {
  const Draw plain{{1, 2, 3, 4, 5}};
  std::vector<Draw> last = {Draw{{11, 12, 13, 14, 15}}, Draw{{16, 17, 18, 19, 20}}};
  last.insert(last.end(), 12, plain);
  last.push_back(Draw{{1, 2, 3, 4, 6}});
  last.push_back(Draw{{35, 36, 37, 38, 39}});
  return FixtureHistory({plain}, last);
}

}  // namespace varnel::testing_support
