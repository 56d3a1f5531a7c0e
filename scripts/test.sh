#!/usr/bin/env bash
# Sets everything up and runs every test; Qt tests need no display. CI runs this too: after the
# tests of build/ and the Release build, it builds and runs every test again with sanitizers,
# then fuzzes the readers of the saved history and of its journal for a minute each
# (VARNEL_FUZZ_SECONDS to change it).
set -euo pipefail
cd "$(dirname "$0")/.."
# In CI every warning is an error (a user's own build only warns).
bash scripts/setup.sh -DVARNEL_WERROR=ON
export QT_QPA_PLATFORM=offscreen

# Runs ctest in one build folder and adds its counts to the totals said at the end.
passed=0
failed=0
run_ctest() {
  local log
  log=$(mktemp)
  ctest --test-dir "$1" --output-on-failure -j "$(nproc)" | tee "$log"
  local summary
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  rm -f "$log"
  local bad=${summary#*passed, }
  bad=${bad%% tests failed*}
  local total=${summary##* out of }
  passed=$((passed + total - bad))
  failed=$((failed + bad))
}

run_ctest build

# --- Release build: -O3 brings warnings of its own, so CI builds it as well (warnings are errors).
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNEL_WERROR=ON >/dev/null
cmake --build build-release -j "$(nproc)"

# --- Sanitizers: every test again, built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/; the benchmarks are left out, nothing runs them there).
run_sanitized_tests() {
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_SANITIZE=ON \
        -DVARNEL_BUILD_BENCH=OFF -DVARNEL_WERROR=ON >/dev/null
  cmake --build build-asan -j "$(nproc)"
  run_ctest build-asan
}

# --- Fuzzers of the saved history and of its journal, each for a bounded time (build-fuzz/).
# What they learn stays in build-fuzz/corpus/ for the next run; an input that fails is written
# to build-fuzz/ and named in the output.
run_fuzzers() {
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DVARNEL_FUZZ=ON -DVARNEL_WERROR=ON >/dev/null
  cmake --build build-fuzz -j "$(nproc)"
  local name
  for name in history journal; do
    mkdir -p "build-fuzz/corpus/$name"
    "build-fuzz/bin/varnel-fuzz-$name" -max_total_time="${VARNEL_FUZZ_SECONDS:-60}" \
      -print_final_stats=1 -artifact_prefix=build-fuzz/ "build-fuzz/corpus/$name" \
      "tests/fuzz/corpus/$name"
  done
}

# Runs one of the above and says how long it took.
timed() {
  local start=$SECONDS
  "$1"
  echo "== $1: $((SECONDS - start)) s"
}

timed run_sanitized_tests
timed run_fuzzers

# The closing line counts the tests of both runs.
echo "ctest: $passed passed, $failed failed"
