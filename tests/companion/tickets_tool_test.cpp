// varnel-history tickets, and undo, redo, log and check across the history's and the sets'
// changes, on the machine in memory.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companion/history_tool.h"
#include "fake_tool_system.h"
#include "history/history_file.h"
#include "history/journal.h"
#include "history/played_sets_file.h"

namespace varnel::companion {
namespace {

using tool_testing::Contains;
using tool_testing::FakeSystem;
using tool_testing::Ran;
using tool_testing::Tool;

using Args = std::vector<std::string>;

// The built-in history (draws 0..526) and two more: 527 and 528.
DrawHistory TwoMore() {
  // Supplied ends at draw 526, so each StoreDraw at kNextRow appends one: the first becomes 527,
  // the second 528. The history then holds 529 draws, and the next drawing is 529, the number most
  // tests below expect as the start of a new set.
  DrawHistory history = DrawHistory::Supplied();
  history.StoreDraw(DrawHistory::kNextRow, {1, 2, 3, 4, 5});
  // Given in falling order, as 528. The check test replaces this row before it counts any matches.
  history.StoreDraw(DrawHistory::kNextRow, {39, 38, 37, 36, 35});
  return history;
}

// A folder holding the history of TwoMore.
FakeSystem WithTwoMore() {
  FakeSystem system;
  // /data is the folder the tool works in when no --data-dir is given. Only the history is put
  // there, so the sets' file and the journal come into being with the first change a test makes.
  system.files["/data/history.txt"] = FormatHistoryFile(TwoMore());
  return system;
}

// Each case is a command line that can be judged wrong without touching the sets. It must end with
// the usage code even though the program is marked as running, which would otherwise refuse a
// change with kExitFailed.
TEST(Tickets, BadUsageEndsWithExitCodeTwoBeforeTheRunningProgramIsNamed) {
  // Each entry pairs the arguments with the message that must follow "varnel-history: " on the
  // error stream. The bounds are tried just outside: 40 for a number, 0 for --draws, 32768 for
  // --from. A date fails in two ways, as one that does not exist (February 30) and as a real day
  // without a drawing.
  const std::vector<std::pair<Args, std::string>> usages = {
      {{"tickets"}, "tickets needs what to do: add, list, remove, export, import or check"},
      {{"tickets", "frob"}, "unknown tickets command \"frob\""},
      {{"tickets", "add", "1", "2", "3", "4"}, "tickets add needs five numbers, N1 N2 N3 N4 N5"},
      {{"tickets", "add", "1", "2", "3", "4", "40"},
       "a set's numbers are from 1 to 39, not \"40\""},
      {{"tickets", "add", "1", "2", "3", "4", "x"}, "a set's numbers are from 1 to 39, not \"x\""},
      {{"tickets", "add", "1", "2", "3", "4", "4"},
       "the number 4 is given twice; a set is five different numbers"},
      {{"tickets", "add", "1", "2", "3", "4", "5", "6"}, "unexpected argument \"6\""},
      {{"tickets", "add", "1", "2", "3", "4", "5", "--draws", "0"},
       "--draws must be a number from 1 to 32767, not \"0\""},
      {{"tickets", "add", "1", "2", "3", "4", "5", "--from", "32768"},
       "--from must be a number from 0 to 32767, not \"32768\""},
      {{"tickets", "add", "1", "2", "3", "4", "5", "--from", "1997-02-30"},
       "--from takes a draw INDEX or a DATE written YYYY-MM-DD, not \"1997-02-30\""},
      // A Wednesday: the drawings of 1997 were on Mondays, Tuesdays, Thursdays and Fridays.
      {{"tickets", "add", "1", "2", "3", "4", "5", "--from", "1997-02-26"},
       "there was no drawing on 1997-02-26; the next one after it is draw 527, Thursday February "
       "27, 1997 and the one before it draw 526, Tuesday February 25, 1997"},
      {{"tickets", "add", "1", "2", "3", "4", "5", "--name", "a\tb"},
       "--name: the name \"a\\x09b\" holds a control character"},
      {{"tickets", "add", "1", "2", "3", "4", "5", "--apply"},
       "--apply does not apply to tickets add"},
      {{"tickets", "list", "--name", "x"}, "--name does not apply to tickets list"},
      {{"tickets", "list", "3"}, "unexpected argument \"3\" for tickets list"},
      {{"tickets", "remove"}, "tickets remove needs the ID of a set, as 'tickets list' shows it"},
      {{"tickets", "remove", "0"}, "tickets remove takes the ID of a set"},
      {{"tickets", "export"}, "tickets export needs a FILE, or - for standard output"},
      {{"tickets", "import"}, "tickets import needs a FILE, or - for standard input"},
      {{"tickets", "import", "/in.csv", "--summary"}, "--summary does not apply to tickets import"},
      {{"tickets", "add", "1", "2", "3", "4", "5", "--bogus"}, "unknown option \"--bogus\""},
  };
  for (const auto& [args, message] : usages) {
    SCOPED_TRACE(message);
    FakeSystem system;
    // Set for every case, so a check of the running program that came before the check of the
    // arguments would show up as the wrong exit code and as "is running" in the message.
    system.programRunning = true;
    const Ran ran = Tool(system, args);
    EXPECT_EQ(ran.code, kExitUsage);
    EXPECT_TRUE(Contains(ran.err, "varnel-history: " + message)) << ran.err;
    EXPECT_FALSE(Contains(ran.err, "is running")) << ran.err;
    // A refused command must not leave even an empty sets' file behind.
    EXPECT_FALSE(system.files.contains("/data/tickets.txt"));
  }
}

// The running program owns the history, so the three commands that write are refused, while list,
// export and an import without --apply go on working. The import shows that --apply, not the
// command's name, makes it a change.
TEST(Tickets, ChangesAreRefusedWhileTheProgramRunsAndReadingStillWorks) {
  FakeSystem system = WithTwoMore();
  ASSERT_EQ(Tool(system, {"tickets", "add", "1", "2", "3", "4", "5"}).code, kExitDone);
  // The exported file serves twice below, as the input of the refused import and of the preview.
  // Its one set is kept already, so the import is refused for the running program even though it
  // would add nothing.
  ASSERT_EQ(Tool(system, {"tickets", "export", "/sets.csv.2"}).code, kExitDone);
  // Taken after the set-up and before any refusal, so it holds the history, the sets, the journal
  // and the exported file.
  const auto before = system.files;
  system.programRunning = true;
  const std::vector<std::pair<Args, std::string>> changes = {
      {{"tickets", "add", "1", "2", "3", "4", "6"}, "add the set"},
      {{"tickets", "remove", "1"}, "remove the set"},
      {{"tickets", "import", "/sets.csv.2", "--apply"}, "import the sets"},
  };
  for (const auto& [args, what] : changes) {
    const Ran refused = Tool(system, args);
    EXPECT_EQ(refused.code, kExitFailed) << args[1];
    EXPECT_TRUE(Contains(refused.err,
                         "the Varnel Lottery Analyzer is running (pid 4242), and "
                         "while it runs it owns the history. Close it, then " +
                             what + " again. Nothing was changed."))
        << refused.err;
  }
  // Compares the whole map of files, so a journal entry written before the refusal would fail here
  // as surely as a changed set.
  EXPECT_EQ(system.files, before);
  for (const Args& reading : {Args{"tickets", "list"}, Args{"tickets", "export", "-"},
                              Args{"tickets", "import", "/sets.csv.2"}}) {
    // The preview finds only a set that is kept already, and that still counts as done, not as a
    // failure.
    EXPECT_EQ(Tool(system, reading).code, kExitDone) << reading[1];
  }
}

// Follows three sets through add, list, the stored file and remove. The clock of the fake system
// matters: every add reads it twice, first for the set's own time and then for its journal entry,
// so the sets are stamped 12:00:01, 12:00:03 and 12:00:05.
TEST(Tickets, ASetIsKeptFromTheNextDrawingListedSortedAndItsIdNeverGivenAgain) {
  FakeSystem system = WithTwoMore();
  const std::string history = system.files.at("/data/history.txt");
  // With no sets' file yet, list succeeds with the header alone.
  EXPECT_EQ(Tool(system, {"tickets", "list"}).out, "id,name,n1,n2,n3,n4,n5,from,draws,added_at\n");

  // The numbers are given out of order, and the name holds a comma and quotes, to try the sorting
  // and both ways of quoting: backslashes in the message, doubled quotes in the CSV.
  const Ran first =
      Tool(system, {"tickets", "add", "39", "7", "12", "25", "3", "--name", "Lucky, \"7\""});
  ASSERT_EQ(first.code, kExitDone) << first.err;
  // Without --from the set starts at the next drawing, 529, so none of its drawings is known and
  // no note about drawn ones appears between these two lines.
  EXPECT_EQ(first.out,
            "Keeping set 1 (3 7 12 25 39, from draw 529, Monday March  3, 1997, open-ended, "
            "\"Lucky, \\\"7\\\"\").\nDone. 'varnel-history undo' takes it back.\n");
  // From a drawing already drawn: the ones drawn by now are known.
  const Ran second = Tool(
      system, {"tickets", "add", "1", "2", "3", "4", "5", "--from", "1997-02-27", "--draws", "10"});
  ASSERT_EQ(second.code, kExitDone) << second.err;
  // The date 1997-02-27 is draw 527, and ten drawings from there reach 536. The history ends at
  // 528, so only 527 and 528 are already drawn.
  EXPECT_TRUE(Contains(second.out,
                       "Draws 527 to 528 were drawn already: they are marked known, "
                       "and left out of its p-value.\n"))
      << second.out;
  // Ending before the history does: every drawing of it is known.
  const Ran third =
      Tool(system, {"tickets", "add", "9", "8", "7", "6", "5", "--from", "520", "--draws", "2"});
  ASSERT_EQ(third.code, kExitDone) << third.err;
  // Two drawings from 520 are 520 and 521. The note must stop where the set ends, not run on to
  // the history's last draw, 528.
  EXPECT_TRUE(Contains(third.out, "Draws 520 to 521 were drawn already")) << third.out;
  // The listing sorts each set's numbers, writes a date given to --from as its draw index, and
  // leaves draws empty for an open-ended set. An empty name stays an empty field.
  EXPECT_EQ(Tool(system, {"tickets", "list"}).out,
            "id,name,n1,n2,n3,n4,n5,from,draws,added_at\n"
            "1,\"Lucky, \"\"7\"\"\",3,7,12,25,39,529,,2026-12-24T12:00:01+01:00\n"
            "2,,1,2,3,4,5,527,10,2026-12-24T12:00:03+01:00\n"
            "3,,5,6,7,8,9,520,2,2026-12-24T12:00:05+01:00\n");
  // The file keeps the numbers as entered, and what was known.
  const std::optional<PlayedSets> kept = ParsePlayedSetsFile(system.files.at("/data/tickets.txt"));
  ASSERT_TRUE(kept);
  // Sorting belongs to the output alone: the file still has 39 first, as it was typed.
  EXPECT_EQ(kept->sets[0].numbers, (std::array<int, 5>{39, 7, 12, 25, 3}));
  // knownBefore is the number of draws the history held when the set was added, 529 for all three.
  // It does not depend on the set's own span, so the third has it too although it ended at 521.
  for (const PlayedSet& set : kept->sets)
    EXPECT_EQ(set.knownBefore, 529);

  const Ran removed = Tool(system, {"tickets", "remove", "3"});
  ASSERT_EQ(removed.code, kExitDone) << removed.err;
  EXPECT_TRUE(Contains(removed.out,
                       "Removing set 3 (5 6 7 8 9, from draw 520, Friday February "
                       "14, 1997, for 2 drawings).\n"))
      << removed.out;
  // A well-formed id that no set has is a failure of the command, not bad usage, unlike "remove 0"
  // in the usage table.
  const Ran missing = Tool(system, {"tickets", "remove", "3"});
  EXPECT_EQ(missing.code, kExitFailed);
  EXPECT_TRUE(Contains(missing.err, "there is no set 3")) << missing.err;
  ASSERT_EQ(Tool(system, {"tickets", "add", "11", "12", "13", "14", "15"}).code, kExitDone);
  // Id 3 is free again after the removal, yet the new set gets 4. An id that came back could make
  // an older journal entry or exported file seem to speak of another set.
  EXPECT_TRUE(Contains(Tool(system, {"tickets", "list"}).out, "\n4,,11,12,13,14,15,529,,"));
  // No change of the sets touched the history.
  EXPECT_EQ(system.files.at("/data/history.txt"), history);
}

// Carries sets from one folder to another whose history is two draws shorter. What belongs to the
// set travels with it (numbers, start, count, time added), while the id and what was known are
// worked out anew in the receiving folder.
TEST(Tickets, ExportedSetsImportElsewhereWithNewIdsTheirTimesKeptAndOnlyWithApply) {
  FakeSystem system = WithTwoMore();
  for (const Args& add : {Args{"tickets", "add", "1", "2", "3", "4", "5", "--name", "a; b"},
                          Args{"tickets", "add", "6", "7", "8", "9", "10", "--draws", "3"},
                          Args{"tickets", "add", "11", "12", "13", "14", "15"}}) {
    ASSERT_EQ(Tool(system, add).code, kExitDone);
  }
  // Leaves ids 2 and 3 in the export, so its first row is not set 1.
  ASSERT_EQ(Tool(system, {"tickets", "remove", "1"}).code, kExitDone);
  ASSERT_EQ(Tool(system, {"tickets", "export", "/sets.csv"}).code, kExitDone);
  const std::string csv = system.files.at("/sets.csv");
  // Export and list write the same text, so either one can be fed back to import.
  EXPECT_EQ(csv, Tool(system, {"tickets", "list"}).out);

  // Another folder, with the built-in history of 527 draws and a set of its own.
  system.folders.insert("/other");
  // /other now has its own set 1 and the next id 2. Its numbers differ from those exported, so
  // neither imported set is taken for a duplicate of it.
  ASSERT_EQ(Tool(system, {"--data-dir", "/other", "tickets", "add", "1", "2", "3", "4", "6"}).code,
            kExitDone);
  const std::string otherBefore = system.files.at("/other/tickets.txt");
  const Ran preview = Tool(system, {"--data-dir", "/other", "tickets", "import", "/sets.csv"});
  ASSERT_EQ(preview.code, kExitDone) << preview.err;
  // The ids shown are those the sets would get here: /other has given only 1, so they are 2 and 3.
  // The start stays draw 529 although the next drawing here is 527, because a set may begin later
  // than the next one.
  EXPECT_EQ(preview.out,
            "Importing would add 2 sets:\n"
            "  set 2 (6 7 8 9 10, from draw 529, Monday March  3, 1997, for 3 drawings)\n"
            "  set 3 (11 12 13 14 15, from draw 529, Monday March  3, 1997, open-ended)\n"
            "Nothing has been changed yet: add --apply to keep these sets.\n");
  // A preview must not even rewrite the file.
  EXPECT_EQ(system.files.at("/other/tickets.txt"), otherBefore);

  const Ran applied =
      Tool(system, {"--data-dir", "/other", "tickets", "import", "/sets.csv", "--apply"});
  ASSERT_EQ(applied.code, kExitDone) << applied.err;
  const std::optional<PlayedSets> other =
      ParsePlayedSetsFile(system.files.at("/other/tickets.txt"));
  ASSERT_TRUE(other);
  ASSERT_EQ(other->sets.size(), 3u);
  EXPECT_EQ(other->sets[1].id, 2);
  EXPECT_EQ(other->sets[1].numbers, (std::array<int, 5>{6, 7, 8, 9, 10}));
  EXPECT_EQ(other->sets[1].draws, 3);
  // The time it was added where it came from; known: what the history here holds, 527 draws.
  EXPECT_EQ(other->sets[1].addedAt, "2026-12-24T12:00:03+01:00");
  // Sets exported from a folder with 529 draws carried 529 there. Here they get 527, since draws
  // 527 and 528 are not yet in this history and would still count as unknown when they arrive.
  EXPECT_EQ(other->sets[1].knownBefore, 527);
  EXPECT_EQ(other->nextId, 4);

  // Again: every set is there already.
  const Ran again =
      Tool(system, {"--data-dir", "/other", "tickets", "import", "/sets.csv", "--apply"});
  EXPECT_EQ(again.code, kExitDone);
  EXPECT_TRUE(Contains(again.out, "Nothing to change: every set of /sets.csv is kept already."))
      << again.out;
  EXPECT_TRUE(Contains(again.err, "/sets.csv: line 2: the same as set 2, which is kept already"))
      << again.err;
  // And undo takes the import back as one change.
  ASSERT_EQ(Tool(system, {"--data-dir", "/other", "undo"}).code, kExitDone);
  const std::optional<PlayedSets> undone =
      ParsePlayedSetsFile(system.files.at("/other/tickets.txt"));
  ASSERT_TRUE(undone);
  // Both imported sets go with a single undo, since an import is one journal entry however many
  // sets it adds. The folder's own set remains.
  EXPECT_EQ(undone->sets.size(), 1u);
  // Undo does not turn the id counter back: 2 and 3 were given, so the next set still gets 4.
  EXPECT_EQ(undone->nextId, 4);
}

TEST(Tickets, ASpreadsheetsSetsImportAndAnyBadRowRefusesTheWholeFileNamingItsLine) {
  const std::string head = "id,name,n1,n2,n3,n4,n5,from,draws,added_at\n";
  // A row that reads well, with id 7. It serves as the expected listing of the respelled file and
  // as the neighbour of each bad row.
  const std::string good = "7,\"Lucky, \"\"7\"\"\",3,7,12,25,39,529,,2026-12-24T12:00:01+01:00\n";
  // As a spreadsheet may write it back: semicolons, quotes everywhere, Windows line ends, a
  // byte-order mark, the header in capitals, an empty id.
  const std::string respelled =
      "\xEF\xBB\xBFID;NAME;N1;N2;N3;N4;N5;FROM;DRAWS;ADDED_AT\r\n"
      "\"\";\"Lucky, \"\"7\"\"\";\"3\";\"7\";\"12\";\"25\";\"39\";\"529\";\"\";"
      "\"2026-12-24T12:00:01+01:00\"\r\n";
  {
    FakeSystem system = WithTwoMore();
    system.files["/in.csv"] = respelled;
    const Ran ran = Tool(system, {"tickets", "import", "/in.csv", "--apply"});
    ASSERT_EQ(ran.code, kExitDone) << ran.err;
    // The empty id is accepted and the set is given id 1. Replacing the leading "7" of the good
    // row by "1" gives the listing expected, so the name with its comma and quotes and the time
    // came through unchanged.
    EXPECT_EQ(Tool(system, {"tickets", "list"}).out, head + "1" + good.substr(1));
  }
  struct Case {
    std::string row;
    std::string reason;
  };
  // Each row breaks one rule, so the reason expected is the only one there can be. The short row
  // "1,,1,2,3,4,5,529," has nine fields, counting the empty last one; the header is quoted in its
  // message without its line end.
  const std::vector<Case> cases = {
      {"1,,1,2,3,4,40,529,,2026-12-24T12:00:01+01:00", "n5 \"40\" is not a number from 1 to 39"},
      {"1,,1,2,3,4,4,529,,2026-12-24T12:00:01+01:00", "the number 4 appears twice"},
      {"1,,1,2,3,4,5,529,0,2026-12-24T12:00:01+01:00", "draws \"0\" is not a count from 1"},
      {"1,,1,2,3,4,5,x,,2026-12-24T12:00:01+01:00", "from \"x\" is not a draw index"},
      {"1,,1,2,3,4,5,529,,yesterday", "the time it was added, \"yesterday\", does not read"},
      {"1,,1,2,3,4,5,529,", "10 fields (" + head.substr(0, head.size() - 1) + ") expected, 9"},
      {"x,,1,2,3,4,5,529,,2026-12-24T12:00:01+01:00", "the id \"x\" is not a whole number"},
      {"1,\"open,1,2,3,4,5,529,,2026-12-24T12:00:01+01:00",
       "a field begins with a double quote that does not end on the line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    FakeSystem system = WithTwoMore();
    // Puts a sets' file and a journal in place, so the comparison below can show that neither was
    // touched.
    ASSERT_EQ(Tool(system, {"tickets", "add", "1", "2", "3", "4", "6"}).code, kExitDone);
    const auto before = system.files;
    // The bad row between two good ones: on line 3.
    system.files["/in.csv"] = head + good + c.row + "\n" + good;
    const Ran ran = Tool(system, {"tickets", "import", "/in.csv", "--apply"});
    EXPECT_EQ(ran.code, kExitFailed);
    EXPECT_TRUE(Contains(ran.err, "/in.csv: line 3: " + c.reason)) << ran.err;
    EXPECT_TRUE(Contains(ran.err, "nothing was imported: 1 problem in /in.csv")) << ran.err;
    // The input was added after the snapshot, so it has to go before the two maps can be equal.
    system.files.erase("/in.csv");
    // The good rows are not kept either: an import is made whole or not at all.
    EXPECT_EQ(system.files, before);
  }
  // Not the header first: refused, whatever follows.
  FakeSystem system = WithTwoMore();
  system.files["/in.csv"] = "index,date,n1,n2,n3,n4,n5\n527,,1,2,3,4,5\n";
  // Run without --apply: a preview refuses such a file too.
  const Ran draws = Tool(system, {"tickets", "import", "/in.csv"});
  EXPECT_EQ(draws.code, kExitFailed);
  EXPECT_TRUE(Contains(draws.err, "/in.csv: line 1: the first line must be the header"))
      << draws.err;
}

// The journal holds both kinds of change; undo takes back the newest of either kind, redo
// brings back what the last undo took back, and log says which file each changed.
TEST(Tickets, UndoRedoAndLogGoAcrossTheHistorysAndTheSetsChanges) {
  FakeSystem system;
  const std::string builtIn = FormatHistoryFile(DrawHistory::Supplied());
  // The built-in history is written out as a file, so that undoing the import can be checked
  // against the exact bytes it started from.
  system.files["/data/history.txt"] = builtIn;
  ASSERT_EQ(Tool(system, {"tickets", "add", "1", "2", "3", "4", "5"}).code, kExitDone);
  const std::string oneSet = system.files.at("/data/tickets.txt");
  // A row of draws with its date left empty. Draw 527 is the one after the last built-in draw, so
  // the import appends and needs no --replace.
  system.files["/in.csv"] = "527,,6,7,8,9,10\n";
  ASSERT_EQ(Tool(system, {"import", "/in.csv", "--apply"}).code, kExitDone);
  const std::string imported = system.files.at("/data/history.txt");
  // Guards the test itself: if the import had changed nothing, the comparisons after undo would
  // prove nothing.
  ASSERT_NE(imported, builtIn);
  EXPECT_EQ(system.files.at("/data/tickets.txt"), oneSet);

  // The newest change is the import.
  const Ran first = Tool(system, {"undo"});
  ASSERT_EQ(first.code, kExitDone) << first.err;
  EXPECT_TRUE(Contains(first.out, "Undoing entry 2 (import, ")) << first.out;
  // Only the file that entry 2 changed goes back; the sets, changed earlier, stay as they were.
  EXPECT_EQ(system.files.at("/data/history.txt"), builtIn);
  EXPECT_EQ(system.files.at("/data/tickets.txt"), oneSet);
  // Then the set; its id stays given.
  const Ran second = Tool(system, {"undo"});
  ASSERT_EQ(second.code, kExitDone) << second.err;
  EXPECT_TRUE(Contains(second.out, "Undoing entry 1 (add set 1, ")) << second.out;
  EXPECT_TRUE(Contains(second.out,
                       "    set 1: 1 2 3 4 5 from 527 known 527 added "
                       "2026-12-24T12:00:01+01:00 -> removed\n"))
      << second.out;
  // The file is not removed. It stays with no sets and the next id 2, so the id given to the
  // undone set is not used for another.
  EXPECT_EQ(system.files.at("/data/tickets.txt"), FormatPlayedSetsFile(PlayedSets{2, {}}));
  EXPECT_EQ(system.files.at("/data/history.txt"), builtIn);
  // Redo brings back the set, which the last undo took back.
  const Ran redo = Tool(system, {"redo"});
  ASSERT_EQ(redo.code, kExitDone) << redo.err;
  // The entries so far are 1 add, 2 import, 3 undo 2 and 4 undo 1. Entry 4 is the newest undo, so
  // redo reverses that one and not the undo of the import.
  EXPECT_TRUE(Contains(redo.out, "Redoing what entry 4 (undo 1, ")) << redo.out;
  EXPECT_EQ(system.files.at("/data/tickets.txt"), oneSet);
  EXPECT_EQ(system.files.at("/data/history.txt"), builtIn);

  // Undo and redo append entries rather than erase any, so the journal keeps growing and the log
  // shows every step. The times run from 12:00:02 because the add read the clock once before, for
  // the set itself. Entry 1 carries no "taken back" note, since its undo was itself taken back by
  // entry 5.
  const Ran log = Tool(system, {"log"});
  ASSERT_EQ(log.code, kExitDone);
  EXPECT_TRUE(
      Contains(log.out,
               "Each entry changed the draw history, or the played sets where it says so.\n"
               "   1  2026-12-24T12:00:02+01:00  add set 1  (played sets)\n"
               "    set 1: new -> 1 2 3 4 5 from 527 known 527 added 2026-12-24T12:00:01+01:00\n"
               "   2  2026-12-24T12:00:03+01:00  import  (taken back by entry 3)\n"
               "    527  Thursday February 27, 1997: new -> 6 7 8 9 10\n"
               "   3  2026-12-24T12:00:04+01:00  undo 2\n"
               "    527  Thursday February 27, 1997: 6 7 8 9 10 -> removed\n"
               "   4  2026-12-24T12:00:05+01:00  undo 1  (played sets)  (taken back by entry 5)\n"))
      << log.out;
  EXPECT_TRUE(Contains(log.out, "   5  2026-12-24T12:00:06+01:00  redo 4  (played sets)\n"))
      << log.out;
  const Ran check = Tool(system, {"check"});
  EXPECT_EQ(check.code, kExitDone) << check.out;
  // The set and the counter are both back: one set, and the next id 2.
  EXPECT_TRUE(Contains(check.out, "/data/tickets.txt: sound, 1 played set, the next id 2.\n"))
      << check.out;

  // Redo again: the import's undo is the one left to redo.
  ASSERT_EQ(Tool(system, {"redo"}).code, kExitDone);
  EXPECT_EQ(system.files.at("/data/history.txt"), imported);
  EXPECT_EQ(system.files.at("/data/tickets.txt"), oneSet);
}

// undo N takes back entry N and the entries of its own file after it, and leaves the other
// file's alone.
TEST(Tickets, UndoOfAnEntryTakesBackTheLaterEntriesOfItsOwnFileOnly) {
  FakeSystem system;
  system.files["/data/history.txt"] = FormatHistoryFile(DrawHistory::Supplied());
  ASSERT_EQ(Tool(system, {"tickets", "add", "1", "2", "3", "4", "5"}).code, kExitDone);
  system.files["/in.csv"] = "527,,6,7,8,9,10\n";
  ASSERT_EQ(Tool(system, {"import", "/in.csv", "--apply"}).code, kExitDone);
  const std::string imported = system.files.at("/data/history.txt");
  // Makes entry 3, another change of the sets. The import, entry 2, now lies between two entries
  // of the other file.
  ASSERT_EQ(Tool(system, {"tickets", "add", "1", "2", "3", "4", "6"}).code, kExitDone);

  const Ran undo = Tool(system, {"undo", "1"});
  ASSERT_EQ(undo.code, kExitDone) << undo.err;
  // The range runs from 1 to 3 but counts 2 changes, because entry 2 belongs to the history and is
  // left out.
  EXPECT_TRUE(Contains(undo.out, "Undoing entries 1 to 3 of the played sets: 2 changes:\n"))
      << undo.out;
  // Both sets are gone, and the next id is 3 because ids 1 and 2 had been given.
  EXPECT_EQ(system.files.at("/data/tickets.txt"), FormatPlayedSetsFile(PlayedSets{3, {}}));
  EXPECT_EQ(system.files.at("/data/history.txt"), imported);
  // The undo is a single entry, number 4, so both adds name it as what took them back while the
  // import has no such note.
  const Ran log = Tool(system, {"log"});
  EXPECT_TRUE(Contains(log.out, "add set 1  (played sets)  (taken back by entry 4)\n")) << log.out;
  EXPECT_TRUE(Contains(log.out, "  import\n")) << log.out;
  EXPECT_TRUE(Contains(log.out, "add set 2  (played sets)  (taken back by entry 4)\n")) << log.out;
  EXPECT_EQ(Tool(system, {"check"}).code, kExitDone);
  // The history's own change is still there to undo.
  const Ran next = Tool(system, {"undo"});
  EXPECT_TRUE(Contains(next.out, "Undoing entry 2 (import, ")) << next.out;
}

// A sets' file changed behind the journal, or damaged: check says so, and undo refuses.
TEST(Tickets, CheckAndUndoRefuseSetsThatTheJournalDoesNotDescribe) {
  FakeSystem system = WithTwoMore();
  ASSERT_EQ(Tool(system, {"tickets", "add", "1", "2", "3", "4", "5"}).code, kExitDone);
  PlayedSets changed = *ParsePlayedSetsFile(system.files.at("/data/tickets.txt"));
  // The file stays well formed, as it is written by the same formatter. Only its content differs
  // from what entry 1 recorded, so the fault can be found only by comparing it with the journal.
  changed.sets[0].name = "renamed by hand";
  system.files["/data/tickets.txt"] = FormatPlayedSetsFile(changed);
  const Ran check = Tool(system, {"check"});
  EXPECT_EQ(check.code, kExitFailed);
  // The complaint is made against the journal's entry, not against the sets' file, which reads
  // correctly by itself.
  EXPECT_TRUE(Contains(check.out, "/data/history.journal: NOT SOUND: entry 1 (add set 1, "))
      << check.out;
  const auto before = system.files;
  const Ran undo = Tool(system, {"undo"});
  EXPECT_EQ(undo.code, kExitFailed);
  EXPECT_TRUE(Contains(undo.err, "does not match the played sets")) << undo.err;
  // Undo must refuse before it writes anything, or it would overwrite the change made by hand.
  EXPECT_EQ(system.files, before);

  // Now the sets' file itself is cut short after its first line, so it cannot be read at all and
  // check names this file instead of the journal.
  system.files["/data/tickets.txt"] = "# Varnel Lottery Analyzer played sets v1\n";
  const Ran damaged = Tool(system, {"check"});
  EXPECT_EQ(damaged.code, kExitFailed);
  EXPECT_TRUE(Contains(damaged.out,
                       "/data/tickets.txt: NOT SOUND: the file ends after its first "
                       "line"))
      << damaged.out;
  // A damaged file must not pass for an empty one: list fails with the reason instead of printing
  // the header alone.
  const Ran list = Tool(system, {"tickets", "list"});
  EXPECT_EQ(list.code, kExitFailed);
  EXPECT_TRUE(Contains(list.err, "/data/tickets.txt: the file ends after its first line"))
      << list.err;
}

// One row of `tickets check --summary`: its counts as written, then the fair game's figures over
// `fresh` drawings not known, which follow from the hand counts of C(5,m) C(34,5-m) among the
// C(39,5) = 575,757 sets of five (278256, 231880, 59840, 5610, 170, 1), and its p-value.
struct SummaryRow {
  // Compared as text, with the name quoted just as in the CSV.
  std::string counts;  // "id,name,draws,known,matches,m0,...,m5"
  // The draws minus the known ones: a row with 4 draws of which 2 are known has 2 here.
  int fresh = 0;
  // 1 is also what a set without fresh drawings must show, whatever its known drawings matched.
  double pValue = 1;
};

// Splits the output into rows, compares the counts as text and the computed figures as numbers.
// The reals are not compared as text, so the number of digits printed is free as long as they read
// back within the tolerance.
void ExpectSummary(const std::string& out, const std::vector<SummaryRow>& rows) {
  const std::string head =
      "id,name,draws,known,matches,m0,m1,m2,m3,m4,m5,e0,e1,e2,e3,e4,e5,expected,p_value\n";
  ASSERT_TRUE(out.starts_with(head)) << out;
  std::vector<std::string> lines;
  for (std::size_t at = head.size(); at < out.size();) {
    const std::size_t end = out.find('\n', at);
    lines.push_back(out.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), rows.size()) << out;
  // Indexed by the number of matches. For two matches it is C(5,2) C(34,3) = 10 * 5984 = 59840,
  // and the six values add up to 575757.
  constexpr double kWays[] = {278256, 231880, 59840, 5610, 170, 1};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE(lines[r]);
    // The comma after the counts makes the last of them end there, so an expected 1 cannot pass
    // for the start of a 10.
    ASSERT_TRUE(lines[r].starts_with(rows[r].counts + ","));
    // The figures after the counts, each a number that reads back as written.
    std::vector<double> figures;
    std::string rest = lines[r].substr(rows[r].counts.size() + 1);
    // The last figure has no comma after it. find then returns npos, which min turns into the end
    // of the string, and the following step goes past the end and stops the loop.
    for (std::size_t at = 0; at <= rest.size();) {
      const std::size_t comma = std::min(rest.find(',', at), rest.size());
      figures.push_back(std::stod(rest.substr(at, comma - at)));
      at = comma + 1;
    }
    // Six expected counts e0 to e5, the expected matches and the p-value.
    ASSERT_EQ(figures.size(), 8u);
    for (std::size_t m = 0; m < 6; ++m)
      EXPECT_NEAR(figures[m], rows[r].fresh * kWays[m] / 575757, 1e-12) << "e" << m;
    // Each of a set's five numbers is among the five drawn with chance 5/39, so one drawing gives
    // 25/39 matches on average; two fresh drawings give about 1.28.
    EXPECT_NEAR(figures[6], rows[r].fresh * 25.0 / 39, 1e-12) << "expected";
    // The tolerance scales with the value, since a p-value can be as small as 1/575757, about
    // 0.0000017, where a fixed margin would be a much looser test.
    EXPECT_NEAR(figures[7], rows[r].pValue, 1e-12 * rows[r].pValue) << "p_value";
  }
}

// Sets against a small history whose matches were counted by hand: draws 527 to 530 appended to
// the built-in ones (520 to 522 are the built-in 12 14 22 23 28, 15 17 28 31 37, 2 10 34 35 37).
// The p-values were worked out apart with Python's fractions: one drawing with five matches is
// 1/575757, and four or more over two drawings 1011753679/47356589007.
TEST(Tickets, CheckGivesEverySetsMatchesAndItsRecordBesideTheFairGame) {
  FakeSystem system = WithTwoMore();  // 527: 1 2 3 4 5, 528: 39 38 37 36 35
  // Draw 528 exists already, so the row needs --replace. It becomes 1 2 3 30 31, which shares
  // three numbers with the first set below and two with the second.
  system.files["/in.csv"] = "528,,1,2,3,30,31\n";
  ASSERT_EQ(Tool(system, {"import", "/in.csv", "--apply", "--replace"}).code, kExitDone);
  // Added while the history holds 529 draws: 527 and 528 are known to them.
  for (const Args& add : {
           Args{"tickets", "add", "5", "4", "3", "2", "1", "--name", "A, first", "--from", "527"},
           Args{"tickets", "add", "30", "31", "32", "10", "20", "--from", "528", "--draws", "2"},
           Args{"tickets", "add", "1", "2", "3", "4", "5", "--from", "531"},
       }) {
    ASSERT_EQ(Tool(system, add).code, kExitDone) << add[2];
  }
  // Draws 529 and 530 arrive after the first three sets were added, so for those sets they are
  // fresh: 529 matches the second set completely, and neither matches the first.
  system.files["/in.csv"] = "529,,10,20,30,31,32\n530,,6,7,8,9,10\n";
  ASSERT_EQ(Tool(system, {"import", "/in.csv", "--apply"}).code, kExitDone);
  // Added at 531 draws: all they are played in is known.
  ASSERT_EQ(Tool(system, {"tickets", "add", "6", "7", "8", "9", "11", "--from", "530"}).code,
            kExitDone);
  ASSERT_EQ(Tool(system,
                 {"tickets", "add", "12", "14", "22", "23", "28", "--from", "520", "--draws", "3"})
                .code,
            kExitDone);

  const Ran all = Tool(system, {"tickets", "check"});
  ASSERT_EQ(all.code, kExitDone) << all.err;
  // Set 1 shows the edge between known and fresh: it knew 529 draws, so 528 says yes and 529 says
  // no. Set 2 plays two drawings and ends at 529. Set 3 starts at 531, after the last draw, and
  // has no row. Set 5 shares only 28 with draw 521.
  EXPECT_EQ(all.out,
            "id,index,matches,known\n"
            "1,527,5,yes\n1,528,3,yes\n1,529,0,no\n1,530,0,no\n"
            "2,528,2,yes\n2,529,5,no\n"
            "4,530,4,yes\n"
            "5,520,5,yes\n5,521,1,yes\n5,522,0,yes\n");
  EXPECT_EQ(Tool(system, {"tickets", "check", "2"}).out,
            "id,index,matches,known\n2,528,2,yes\n2,529,5,no\n");
  // Set 4 starts at 530 and set 5 ended at 522, so only sets 1 and 2 are played in 529.
  EXPECT_EQ(Tool(system, {"tickets", "check", "--draw", "529"}).out,
            "id,index,matches,known\n1,529,0,no\n2,529,5,no\n");
  // Set 3 exists but is not played in 530, which gives a header without rows and not an error.
  EXPECT_EQ(Tool(system, {"tickets", "check", "3", "--draw", "530"}).out,
            "id,index,matches,known\n");

  const Ran summary = Tool(system, {"tickets", "check", "--summary"});
  ASSERT_EQ(summary.code, kExitDone) << summary.err;
  // The counts take in every drawing, the p-value only the fresh ones. Set 1 has 5 + 3 + 0 + 0 = 8
  // matches, but its two fresh drawings gave none, so its p-value is 1. Set 2 matched five in its
  // one fresh drawing, hence 1/575757. Set 3, with no drawings yet, still gets a row.
  ExpectSummary(summary.out, {
                                 {"1,\"A, first\",4,2,8,2,0,0,1,0,1", 2, 1},
                                 {"2,,2,1,7,0,0,1,0,0,1", 1, 1.0 / 575757},
                                 {"3,,0,0,0,0,0,0,0,0,0", 0, 1},
                                 {"4,,1,1,4,0,0,0,0,1,0", 0, 1},
                                 {"5,,3,3,6,1,1,0,0,0,1", 0, 1},
                             });

  // A correction of drawing 529 changes the matches of both sets played in it, and the records.
  system.files["/in.csv"] = "529,,1,2,3,4,6\n530,,6,7,8,9,10\n";
  ASSERT_EQ(Tool(system, {"import", "/in.csv", "--apply", "--replace"}).code, kExitDone);
  EXPECT_EQ(Tool(system, {"tickets", "check", "--draw", "529"}).out,
            "id,index,matches,known\n1,529,4,no\n2,529,0,no\n");
  // Set 1 now has 5 + 3 + 4 + 0 = 12 matches. Its p-value concerns the total over the two fresh
  // drawings, here 4 + 0: the chance that two drawings together give at least four matches, about
  // 0.0214. That includes splits such as 2 + 2, not just four in one drawing.
  ExpectSummary(Tool(system, {"tickets", "check", "1", "--summary"}).out,
                {{"1,\"A, first\",4,2,12,1,0,0,1,1,1", 2, 1011753679.0 / 47356589007.0}});
  // Set 2 loses its five matches, and its one fresh drawing now gives none, so its p-value goes
  // from 1/575757 to 1.
  ExpectSummary(Tool(system, {"tickets", "check", "2", "--summary"}).out,
                {{"2,,2,1,2,1,0,1,0,0,0", 1, 1}});

  // Asked for what is not there.
  const Ran missing = Tool(system, {"tickets", "check", "9"});
  EXPECT_EQ(missing.code, kExitFailed);
  EXPECT_TRUE(Contains(missing.err, "there is no set 9")) << missing.err;
  const Ran beyond = Tool(system, {"tickets", "check", "--draw", "531"});
  // The history ends at 530, so 531 is outside the range of the option and counts as bad usage,
  // while an id that no set has is a failure.
  EXPECT_EQ(beyond.code, kExitUsage);
  EXPECT_TRUE(Contains(beyond.err, "--draw must be a number from 0 to 530")) << beyond.err;
  const Ran both = Tool(system, {"tickets", "check", "--draw", "529", "--summary"});
  // A summary covers all of a set's drawings, so choosing one draw is refused rather than ignored.
  EXPECT_EQ(both.code, kExitUsage);
  EXPECT_TRUE(Contains(both.err, "--draw does not apply to tickets check --summary")) << both.err;
}

// A writer that ended after its entry reached the journal and before the sets' file was
// replaced: the entry names a state the sets never reached, log says so, check too, and undo
// passes over it to the change before.
TEST(Tickets, AnEntryWhoseChangeNeverReachedTheSetsIsNotMade) {
  FakeSystem system = WithTwoMore();
  ASSERT_EQ(Tool(system, {"tickets", "add", "1", "2", "3", "4", "5"}).code, kExitDone);
  const std::string oneSet = system.files.at("/data/tickets.txt");
  // A second copy is parsed and changed in memory only; the file keeps the one set.
  PlayedSets two = *ParsePlayedSetsFile(oneSet);
  // An empty string is the answer when the set was added. The copy now has set 2 and the next id
  // 3.
  ASSERT_EQ(AddPlayedSet(two, NewPlayedSet({6, 7, 8, 9, 10}, 529, "2026-12-24T12:00:03+01:00")),
            "");
  // The entry is built by hand as the tool would have written it. Its checksum is taken over the
  // text with both sets, a state tickets.txt never held, and "tickets" marks it as a change of the
  // sets.
  JournalEntry cut{
      "2026-12-24T12:00:04+01:00", "add set 2", {}, "tickets", Crc32(FormatPlayedSetsFile(two))};
  // Fills in the entry's changes from the set-up with one set to the one with two; it must run
  // before the entry is formatted.
  DiffPlayedSets(*ParsePlayedSetsFile(oneSet), two, cut);
  // Appended to the journal while tickets.txt stays as it was, which is just what is left when the
  // writer ends between the two writes.
  system.files["/data/history.journal"] += FormatJournalEntry(cut);

  const Ran log = Tool(system, {"log"});
  EXPECT_TRUE(Contains(log.out,
                       "   2  2026-12-24T12:00:04+01:00  add set 2  (played sets)  (not "
                       "made: its writer ended before the played sets were replaced)\n"))
      << log.out;
  const Ran check = Tool(system, {"check"});
  // An entry that was never carried out is reported, but the folder still counts as sound.
  EXPECT_EQ(check.code, kExitDone) << check.out;
  EXPECT_TRUE(Contains(check.out, "entry 2 never reached the played sets' file")) << check.out;
  const Ran undo = Tool(system, {"undo"});
  ASSERT_EQ(undo.code, kExitDone) << undo.err;
  EXPECT_TRUE(Contains(undo.out, "Undoing entry 1 (add set 1, ")) << undo.out;
  // The next id is 2 and not 3: set 2 never reached the file, so its id was not given.
  EXPECT_EQ(system.files.at("/data/tickets.txt"), FormatPlayedSetsFile(PlayedSets{2, {}}));
  // The journal must still check out with an unmade entry in its middle and the undo of entry 1
  // after it.
  EXPECT_EQ(Tool(system, {"check"}).code, kExitDone);
}

}  // namespace
}  // namespace varnel::companion
