/*
 * Reads the played sets from one file in the data folder at start, and writes them back whole with
 * a journal entry for what changed. Load() sorts what it finds into cases and leaves the outcome
 * in kept_: what the file is known to hold, or why saving is blocked. Save() goes through the same
 * kept_, so Load() has to come first. The sets themselves are not held here: Load() hands them out
 * and Save() takes them in.
 */
#include "storage/ticket_store.h"

#include <QDir>
#include <cerrno>

#include "history/history_file.h"
#include "history/journal.h"
#include "storage/data_files.h"
#include "storage/journal_store.h"
#include "storage/kept_file.h"

namespace varnel::storage {
namespace {

const std::string kName(kTicketsFileName);
// Ten thousand sets take about a megabyte.
constexpr std::size_t kMaxFileSize = 4 * 1024 * 1024;

// Ends the messages of those cases in Load() that also set kept_.blocked. A file moved aside gets
// other words, since saving goes on there.
std::string NothingSaved(const std::string& what) {
  return "No change of the played sets will be saved to disk in this run, so as not to "
         "overwrite " +
         what + ". The program starts with no played sets; the draw history is not affected.";
}

}  // namespace

TicketStore::TicketStore(const HistoryStore& history) : TicketStore(history.dataFolder()) {}

// kept_ gets the same name, header and size limit that Load() passes to FindKeptFile; the two must
// stay alike.
TicketStore::TicketStore(std::shared_ptr<DataFolder> folder)
    : data_(std::move(folder)), kept_(kName, kPlayedSetsFileHeader, kMaxFileSize) {}

QString TicketStore::filePath() const {
  return QDir(data_->path()).filePath(QString::fromUtf8(kName.data(), kName.size()));
}

TicketStore::Loaded TicketStore::Load() {
  if (data_->path().isEmpty())
    return {};
  const std::string shown = PathText(filePath());
  const FoundFile found = FindKeptFile(*data_, kName, kPlayedSetsFileHeader, kMaxFileSize);
  switch (found.kind) {
    case FoundFile::Kind::kMissing:
      // The outer optional is set and the inner one empty: it is known that there is no file,
      // which is not the same as not having looked.
      kept_.known.emplace(std::nullopt);
      return {};
    case FoundFile::Kind::kUnknown: {
      const std::string hint =
          found.code == EACCES ? " (a folder on its way may not be searched by this user)" : "";
      kept_.blocked = "at start it could not be found out whether played sets are saved in " +
                      shown + ", and saving could overwrite them";
      return {{},
              "Whether played sets are saved in " + shown + " could not be found out: " +
                  found.error + hint + ".\n\n" + NothingSaved("sets that may be there")};
    }
    case FoundFile::Kind::kLeftAlone:
      kept_.blocked = "the saved played sets " + shown +
                      (found.link ? " are a link, and the program writes only files of its own"
                                  : " could not be read when the program started, and saving would "
                                    "overwrite them");
      return {{},
              "The saved played sets " + shown + " could not be read: " + found.error +
                  ".\n\nThe file has been left as it is. " + NothingSaved("it")};
    case FoundFile::Kind::kText:
    // Both go on below: text may still fail to parse, and then it is set aside just as an
    // unreadable file is.
    case FoundFile::Kind::kNotReadable:
      break;
  }
  // Matched by its exact words, so a change of them where the file is read would bring back the
  // general text here.
  std::string why = found.error == "it is far too large"
                        ? "it is far too large to be a file of played sets"
                        : found.error;
  if (found.kind == FoundFile::Kind::kText) {
    if (std::optional<PlayedSets> sets = ParsePlayedSetsFile(found.text, &why)) {
      // Taken over the bytes as read, not over the sets formatted again, so it stands for the file
      // as it was on disk.
      kept_.known.emplace(Crc32(found.text));
      return {std::move(*sets), {}};
    }
  }
  const Folder* folder = data_->opened();
  const std::string problem = "The saved played sets " + shown + " could not be read: " + why + ".";
  std::string error;
  if (const std::string aside = SetAsideAt(*folder, kName, &error); !aside.empty()) {
    // With the old file under another name, the state is that of a missing file.
    kept_.known.emplace(std::nullopt);
    return {{},
            problem + "\n\nThe file has been kept unchanged as " + folder->PathOf(aside) +
                ". The program starts with no played sets; the next change of them writes a new "
                "file. The draw history is not affected."};
  }
  kept_.blocked = "the unreadable file of played sets " + shown +
                  " could not be moved aside, and saving would overwrite it";
  return {{},
          problem + "\n\nIt could not be moved aside either (" + error +
              "), so it has been left as it is. " + NothingSaved("it")};
}

bool TicketStore::Save(const PlayedSets& sets, std::string* error, std::string journalAction) {
  auto fail = [error](std::string why) {
    if (error)
      *error = std::move(why);
    return false;
  };
  const std::string shown = PathText(filePath());
  const KeptFile::Start start = kept_.BeginSave(*data_, shown);
  if (start.folder == nullptr)
    return fail(start.why);
  // Stays empty when there is no file yet, so the first save is journaled as a change from no
  // sets.
  PlayedSets before;
  if (start.text) {
    std::string why;
    std::optional<PlayedSets> parsed = ParsePlayedSetsFile(*start.text, &why);
    if (!parsed)
      return fail(shown + " could not be written: what it holds now cannot be read (" + why +
                  "), and it is not written over");
    before = std::move(*parsed);
  }
  if (std::string why = kept_.ChangedMeanwhile(start, shown, "the sets as they are"); !why.empty())
    return fail(std::move(why));
  for (const PlayedSet& set : sets.sets) {
    if (std::string why = PlayedSetProblem(set); !why.empty())
      return fail("set " + std::to_string(set.id) + " cannot be kept: " + why);
  }
  const std::string text = FormatPlayedSetsFile(sets);
  // The text is parsed back before anything is replaced, so that a file the next Load() would
  // refuse is never written.
  if (!ParsePlayedSetsFile(text))
    return fail("the sets cannot be kept: their ids are not ascending below the next id");
  JournalEntry entry{JournalTimeNow(), std::move(journalAction), {}, std::string(kJournalSetsFile)};
  // Compared with the sets read from disk just now, and done before the entry is moved into
  // Replace().
  DiffPlayedSets(before, sets, entry);
  return kept_.Replace(*start.folder, text, std::move(entry), shown, error);
}

}  // namespace varnel::storage
