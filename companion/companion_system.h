#pragma once

#include <memory>
#include <ostream>

#include "companion/history_tool.h"

namespace varnel::storage {
class HistoryStore;
}

namespace varnel::companion {

class DescriptorOutput;

// varnel-history on this machine: the program's data folder and history store, its journal,
// and its single-instance lock. Needs no QCoreApplication.
class CompanionSystem : public companion::ToolSystem {
 public:
  explicit CompanionSystem(std::string version);
  ~CompanionSystem() override;

  std::string Version() override { return version_; }
  std::string DefaultDataFolder() override;
  std::string HistoryPath(const std::string& folder) override;
  std::string JournalPath(const std::string& folder) override;
  std::string TicketsPath(const std::string& folder) override;
  FolderKind KindOfFolder(const std::string& folder) override;
  FileText ReadFile(const std::string& path) override;
  FileText ReadDataFile(const std::string& path) override;
  InputStream OpenInput(const std::string& path) override;
  bool WriteNewFile(const std::string& path, std::string_view text, std::string* error) override;
  bool SaveHistory(const std::string& folder, const DrawHistory& history, const std::string& action,
                   std::string* error, std::string* notice) override;
  bool SaveTickets(const std::string& folder, const PlayedSets& sets, const std::string& action,
                   std::string* error, std::string* notice) override;
  std::string Now() override;
  bool TakeDataFolder(const std::string& folder, std::string* holder, std::string* error) override;
  std::string OutputError() override;

  // Standard output, written with write(2) so that a failure is known with its reason.
  std::ostream& Output();

 private:
  std::string version_;
  std::unique_ptr<DescriptorOutput> output_;
  // The store of the folder this command holds: its lock, taken once, serves its Save.
  std::unique_ptr<storage::HistoryStore> held_;
  std::string heldFolder_;
};

}  // namespace varnel::companion
