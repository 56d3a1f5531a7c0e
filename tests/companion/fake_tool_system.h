#pragma once

// varnel-history's machine in memory, for the tests of its commands.

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "companion/history_tool.h"
#include "history/history_file.h"
#include "history/journal.h"

namespace varnel::companion::tool_testing {

// Input that gives `text`, then the same again for ever, or a failed read.
class ScriptedInput : public std::streambuf {
 public:
  enum class Then { kRepeat, kFail };
  ScriptedInput(std::string text, Then then) : text_(std::move(text)), then_(then) {}

 protected:
  int_type underflow() override {
    if (gptr() == egptr()) {
      if (given_ && then_ == Then::kFail)
        throw std::ios_base::failure("the disk failed");
      given_ = true;
      setg(text_.data(), text_.data(), text_.data() + text_.size());
    }
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::string text_;
  Then then_;
  bool given_ = false;
};

class ScriptedStream : public std::istream {
 public:
  ScriptedStream(std::string text, ScriptedInput::Then then)
      : std::istream(nullptr), input_(std::move(text), then) {
    rdbuf(&input_);
  }

 private:
  ScriptedInput input_;
};

// The machine in memory: files by path, the program's lock as a flag.
class FakeSystem : public ToolSystem {
 public:
  std::map<std::string, std::string> files;
  // Folders that are there besides those of the files; taking a folder makes it, as the
  // program's store does.
  std::set<std::string> folders = {"/data"};
  // Input that is no file: the text given, then again and again, or then a failed read.
  std::map<std::string, std::pair<std::string, ScriptedInput::Then>> streams;
  std::string standardInput;
  bool programRunning = false;
  std::string outputError;

  std::string Version() override { return "9.8.7"; }
  std::string DefaultDataFolder() override { return "/data"; }
  std::string HistoryPath(const std::string& folder) override { return folder + "/history.txt"; }
  std::string JournalPath(const std::string& folder) override {
    return folder + "/history.journal";
  }
  std::string TicketsPath(const std::string& folder) override { return folder + "/tickets.txt"; }
  FolderKind KindOfFolder(const std::string& folder) override {
    if (files.contains(folder))
      return FolderKind::kNotFolder;
    const bool holdsFiles = std::any_of(files.begin(), files.end(), [&](const auto& file) {
      return file.first.starts_with(folder + "/");
    });
    return folders.contains(folder) || holdsFiles ? FolderKind::kFolder : FolderKind::kMissing;
  }
  FileText ReadFile(const std::string& path) override {
    const auto it = files.find(path);
    if (it == files.end())
      return {std::nullopt, true, "there is no such file"};
    return {it->second, false, {}};
  }
  InputStream OpenInput(const std::string& path) override {
    if (path == "-")
      return {std::make_unique<std::istringstream>(standardInput), false, {}};
    if (const auto s = streams.find(path); s != streams.end())
      return {std::make_unique<ScriptedStream>(s->second.first, s->second.second), false, {}};
    const auto it = files.find(path);
    if (it == files.end())
      return {nullptr, true, "there is no such file"};
    return {std::make_unique<std::istringstream>(it->second), false, {}};
  }
  bool WriteNewFile(const std::string& path, std::string_view text, std::string* error) override {
    if (files.contains(path)) {
      *error = "the file exists already";
      return false;
    }
    files[path] = std::string(text);
    return true;
  }
  // As the program's store does: the change against the file is journalled, then the file is
  // replaced.
  bool SaveHistory(const std::string& folder, const DrawHistory& history, const std::string& action,
                   std::string*, std::string*) override {
    const FileText old = ReadFile(HistoryPath(folder));
    const DrawHistory before = old.text ? *ParseHistoryFile(*old.text) : DrawHistory::Supplied();
    std::string& journal = files[JournalPath(folder)];
    if (journal.empty())
      journal = std::string(kJournalHeader) + "\n";
    journal += FormatJournalEntry(
        {Now(), action, DiffHistories(before.ArchiveView(), history.ArchiveView())});
    files[HistoryPath(folder)] = FormatHistoryFile(history);
    return true;
  }
  // As the program's store does: the entry names the sets' file and the checksum it gets.
  bool SaveTickets(const std::string& folder, const PlayedSets& sets, const std::string& action,
                   std::string*, std::string*) override {
    const FileText old = ReadFile(TicketsPath(folder));
    const PlayedSets before = old.text ? *ParsePlayedSetsFile(*old.text) : PlayedSets{};
    std::string& journal = files[JournalPath(folder)];
    if (journal.empty())
      journal = std::string(kJournalHeader) + "\n";
    const std::string text = FormatPlayedSetsFile(sets);
    JournalEntry entry{Now(), action, {}, "tickets", Crc32(text)};
    DiffPlayedSets(before, sets, entry);
    journal += FormatJournalEntry(entry);
    files[TicketsPath(folder)] = text;
    return true;
  }
  // The time of the next change: a second later each time.
  std::string Now() override {
    ++saves_;
    auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
    return "2026-12-24T12:" + two(saves_ / 60) + ":" + two(saves_ % 60) + "+01:00";
  }
  bool TakeDataFolder(const std::string& folder, std::string* holder, std::string*) override {
    if (programRunning) {
      *holder = "the analyzer, pid 4242";
      return false;
    }
    folders.insert(folder);
    return true;
  }
  std::string OutputError() override { return outputError; }

 private:
  int saves_ = 0;
};

struct Ran {
  int code = -1;
  std::string out;
  std::string err;
};

inline Ran Tool(FakeSystem& system, const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int code = RunHistoryTool(args, system, out, err);
  return {code, out.str(), err.str()};
}

inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace varnel::companion::tool_testing
