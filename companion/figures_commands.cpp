// The figures' commands: figures, chance and backtest.

#include <algorithm>
#include <span>

#include "companion/history_tool_internal.h"
#include "figures/backtest.h"
#include "figures/chance_figures.h"
#include "figures/screen_figures.h"
#include "figures/text_format.h"
#include "history/draw_text.h"

namespace varnel::companion::tool {

// The screen a figures or chance command names, and the selections its options make, checked
// against the screen's ranges: the history is loaded into `history` for the draw's. Returns
// the exit status of a refusal, or nothing.
std::optional<int> Tool::ScreenRequest(const Arguments& a, std::string_view command,
                                       const FiguresScreen*& screen, FiguresRequest& request,
                                       std::optional<DrawHistory>& history) {
  // Refusals that need no history come first, so a wrong screen or option ends with the usage
  // status even when the history cannot be loaded.
  if (a.positional.empty())
    return Usage(std::string(command) + " needs a SCREEN (see --help)");
  screen = FindFiguresScreen(a.positional.front());
  if (screen == nullptr)
    return Usage("unknown screen " + Quoted(a.positional.front()) + " (see --help)");
  auto refuse = [&](std::string_view option) {
    return Usage(std::string(option) + " does not apply to " + std::string(screen->name));
  };
  // The chance command and figures with --chance need the same thing of a screen, so both are held
  // to it here, before either caller computes anything.
  const bool chance = command == "chance" || a.options.contains("--chance");
  if (chance && !HasChanceFigures(*screen)) {
    return Usage(std::string(screen->name) +
                 " has no figures to set beside the fair game; those that have are "
                 "frequency-analyzer, conjunction-analyzer, overdue-chart, skipping-habit and "
                 "frequency-chart");
  }
  if (a.options.contains("--period")) {
    // A lastPeriod of 0 marks a screen that takes no period, so the option is refused rather than
    // silently ignored.
    if (screen->lastPeriod == 0)
      return refuse("--period");
    const std::optional<int> p = Number(a, "--period", screen->firstPeriod, screen->lastPeriod);
    if (!p)
      return kExitUsage;
    request.timePeriod = *p;
  }
  if (a.options.contains("--number")) {
    if (!screen->takesNumber)
      return refuse("--number");
    const std::optional<int> n = Number(a, "--number", 1, kHighestNumber);
    if (!n)
      return kExitUsage;
    request.testedNumber = *n;
  }
  // Loaded before --draw is looked at, because that option's range depends on it: with 500 draws
  // the archive indexes run from 0 to 499. The caller gets the same loaded history to compute
  // from.
  history = LoadHistory();
  if (!history)
    return kExitFailed;
  if (a.options.contains("--draw")) {
    if (!screen->takesDraw)
      return refuse("--draw");
    const std::optional<int> d = Number(a, "--draw", 0, history->drawCount() - 1);
    if (!d)
      return kExitUsage;
    request.draw = *d;
  }
  // Only on this path are both `screen` and `history` set for certain; after a refusal either may
  // still be empty.
  return std::nullopt;
}

int Tool::Figures(const Arguments& a) {
  const FiguresScreen* screen = nullptr;
  FiguresRequest request;
  std::optional<DrawHistory> history;
  // Any value here means stop, whatever status it holds; screen and history may be dereferenced
  // only past this return.
  if (const std::optional<int> refused = ScreenRequest(a, "figures", screen, request, history))
    return *refused;
  out_ << (a.options.contains("--chance") ? ChanceFiguresCsv(*screen, *history, request)
                                          : FiguresCsv(*screen, *history, request));
  return kExitDone;
}

int Tool::Chance(const Arguments& a) {
  const FiguresScreen* screen = nullptr;
  FiguresRequest request;
  std::optional<DrawHistory> history;
  if (const std::optional<int> refused = ScreenRequest(a, "chance", screen, request, history))
    return *refused;
  const ChanceChart chart = ComputeChanceChart(*screen, *history, request);
  out_ << ChanceSummaryCsv(chart);
  // The sentence goes to err_ and the CSV to out_, so output sent to a file holds only the table.
  err_ << chart.sentence << "\n";
  return kExitDone;
}

int Tool::Backtest(const Arguments& a) {
  if (a.positional.empty())
    return Usage("backtest needs a way of picking: hot, cold, overdue or random");
  const std::optional<BacktestStrategy> strategy = ParseBacktestStrategy(a.positional.front());
  if (!strategy) {
    return Usage("unknown way of picking " + Quoted(a.positional.front()) +
                 ": hot, cold, overdue or random");
  }
  int lookback = kDefaultBacktestLookback;
  if (a.options.contains("--last")) {
    // One below kMaxDraws, since at least one draw must be left to play after the lookback. The
    // loaded history may set a tighter limit, checked below.
    const std::optional<int> d = Number(a, "--last", 1, DrawHistory::kMaxDraws - 1);
    if (!d)
      return kExitUsage;
    lookback = *d;
  }
  std::optional<int> from;
  if (a.options.contains("--from")) {
    // Only the widest range is checked here; how the index stands to the lookback and to the
    // newest draw has to wait until the history is loaded.
    from = Number(a, "--from", 0, DrawHistory::kMaxDraws - 1);
    if (!from)
      return kExitUsage;
  }
  const std::optional<DrawHistory> history = LoadHistory();
  if (!history)
    return kExitFailed;
  const int count = history->drawCount();
  // The default lookback passes through this check too. With 500 draws, a lookback of 499 leaves
  // just draw 499 to play, and 500 leaves none.
  if (lookback >= count) {
    return Usage("--last " + std::to_string(lookback) +
                 " leaves no draw to play: the history has " +
                 Plural(static_cast<std::size_t>(count), "draw") + ", so D is at most " +
                 std::to_string(count - 1));
  }
  // Indexes start at 0, so draw i has exactly i draws before it: with a lookback of 50, --from 49
  // is refused and 50 is the first accepted.
  if (from && *from < lookback) {
    return Usage("--from " + std::to_string(*from) + " has fewer than " + std::to_string(lookback) +
                 " draws before it to pick from; the first it can be is " +
                 std::to_string(lookback));
  }
  if (from && *from >= count) {
    return Usage("--from " + std::to_string(*from) + " is past the newest draw, " +
                 std::to_string(count - 1));
  }
  // By now lookback <= from < count holds for a given --from. Without one, play starts at index
  // `lookback`, the earliest draw with enough draws before it.
  const std::vector<BacktestPlay> plays =
      RunBacktest(*history, *strategy, lookback, from.value_or(lookback));
  if (a.options.contains("--summary")) {
    const BacktestSummary s = SummarizeBacktest(plays);
    out_ << "strategy,draws,matches,expected,p_value\n"
         << BacktestStrategyName(*strategy) << "," << s.draws << "," << s.matches << ","
         << ExactFigure(s.expected) << "," << ExactFigure(s.pValue) << "\n";
    return kExitDone;
  }
  std::string text = "index,n1,n2,n3,n4,n5,matches\n";
  for (const BacktestPlay& play : plays) {
    text += std::to_string(play.index);
    for (int n : play.numbers)
      text += "," + std::to_string(n);
    text += "," + std::to_string(play.matches) + "\n";
  }
  out_ << text;
  return kExitDone;
}

}  // namespace varnel::companion::tool
