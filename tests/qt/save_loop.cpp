// The child of the crash test: saves the small and the large history in turn into the folder
// given, beginning with the one named, until it is killed. "ready" on stdout says that the loop has
// begun. A Save that fails ends it with code 1 and the reason on stderr.

#include <cstdio>
#include <string>

#include "save_loop_histories.h"
#include "storage/history_store.h"

int main(int argc, char** argv) {
  if (argc != 3 || (std::string(argv[2]) != "small" && std::string(argv[2]) != "large")) {
    std::fprintf(stderr, "usage: varnel-save-loop FOLDER small|large\n");
    return 2;
  }
  const varnel::DrawHistory histories[] = {varnel::qt::testing::SmallHistory(),
                                           varnel::qt::testing::LargeHistory()};
  varnel::storage::HistoryStore store(QString::fromLocal8Bit(argv[1]));
  std::printf("ready\n");
  std::fflush(stdout);
  for (unsigned turn = std::string(argv[2]) == "small" ? 0 : 1;; ++turn) {
    std::string error;
    if (!store.Save(histories[turn % 2], &error)) {
      std::fprintf(stderr, "varnel-save-loop: %s\n", error.c_str());
      return 1;
    }
  }
}
