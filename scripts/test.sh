#!/usr/bin/env bash
# Sets everything up and runs every test; Qt tests need no display. CI runs this too: after the
# tests of build/, it runs the Qt tests of build/ again on an emulated processor without AVX,
# builds the Release build and checks its Debian package, runs clang-tidy, builds and runs
# every test again with sanitizers, then fuzzes the readers of the saved history, of its
# journal and of the played sets for a minute each (VARNEL_FUZZ_SECONDS to change it).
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

# Runs one of the steps below and says how long it took.
timed() {
  local start=$SECONDS
  "$1"
  echo "== $1: $((SECONDS - start)) s"
}

# --- The Qt tests on a processor without AVX. The surface's fills and text copies come in two
# versions, for AVX2 and for any x86-64, and the program picks one when it starts, by the
# processor it runs on. The machines here have AVX2, so the tests above ran only the AVX2
# versions. Under qemu-x86_64 as a Nehalem the program picks the others, and the tests of
# qt_tests run again on them, each in a process of its own, as many at once as there are
# processors. Left out: the tests that start another program (QProcess cannot start one under
# qemu-x86_64, which refuses the clone it asks for), and the fresh paints at other scales, which
# alone take as long emulated as all the rest (the surface's own tests cover every scale).
emulated_left_out=(
  'SnapshotTool.*'
  'SaveCrash.*'
  CommandLine.TheProgramAnswersItsFlagsWithoutADisplay
  'HistoryToolOnDisk.*'
  'DataFolder.*'
  ContextMenu.CopyFiguresCopiesWhatTheCompanionPrints
  SingleInstance.TheProgramStartsOverALockHeldInAFolderNotTheUsersOwn
  SingleInstance.ALockLeftByADeadProcessIsTakenOver
  SingleInstance.ASecondStartOfTheProgramEndsAtOnce
  SingleInstance.TheProgramStartsOverAGarbageLock
  RunningCopy.ALiveCopyBlocksWhateverItsLockFileSays
  RunningCopy.TheProgramsSecondStartAsksTheRunningCopyToShowItself
  FreshPaint.AtOtherScalesThePictureIsAFreshPaintOfTheSameStateToo
)
run_emulated_cpu_tests() {
  if [ "$(uname -m)" != x86_64 ]; then
    echo "Not an x86-64 machine: the surface has one version of each fill, tested above."
    return
  fi
  local filter
  filter="-$(IFS=:; echo "${emulated_left_out[*]}")"
  local names
  names=$(build/bin/qt_tests --gtest_filter="$filter" --gtest_list_tests |
          awk '/^[^ ]/ { suite = $1 } /^  [^ ]/ { print suite $1 }')
  if [ -z "$names" ]; then
    echo "Nehalem: no test found to run"
    return 1
  fi
  local logs
  logs=$(mktemp -d)
  # Each test writes its output to a file of its own, then one line: its exit code and name.
  # shellcheck disable=SC2016
  echo "$names" | xargs -P "$(nproc)" -I{} sh -c '
    log="$1/$(echo "$2" | tr / _).log"
    timeout 600 qemu-x86_64 -cpu Nehalem build/bin/qt_tests --gtest_filter="$2" >"$log" 2>&1
    echo "$? $2"' sh "$logs" {} >"$logs/results"
  local ok=0 bad=0 code name log
  while read -r code name; do
    log="$logs/$(echo "$name" | tr / _).log"
    if [ "$code" -eq 0 ] && grep -q '^\[  PASSED  \] 1 test' "$log"; then
      ok=$((ok + 1))
    else
      bad=$((bad + 1))
      echo "--- $name failed on the emulated Nehalem (exit code $code):"
      cat "$log"
    fi
  done <"$logs/results"
  rm -rf "$logs"
  echo "Nehalem: $ok passed, $bad failed"
  passed=$((passed + ok))
  failed=$((failed + bad))
  [ "$bad" -eq 0 ]
}

timed run_emulated_cpu_tests

# --- Release build: -O3 brings warnings of its own, so CI builds it as well (warnings are errors).
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNEL_WERROR=ON >/dev/null
cmake --build build-release -j "$(nproc)"

# --- The Debian package of the Release build as Debian's own tools see it: lintian --pedantic
# finds no error and no warning, and the programs in it carry the hardening flags, which
# lintian does not look for (hardening-check, of devscripts). Control-flow protection is not
# asked: it needs every object linked in to have it, Debian's own start files too.
run_package_checks() {
  if ! command -v lintian >/dev/null || ! command -v hardening-check >/dev/null; then
    echo "lintian or hardening-check (devscripts) is not installed: the package is not checked."
    return
  fi
  rm -f build-release/varnel-analyzer_*.deb
  (cd build-release && cpack -G DEB >/dev/null)
  local deb unpacked
  deb=$(echo build-release/varnel-analyzer_*.deb)
  lintian --pedantic --fail-on error,warning "$deb"
  unpacked=$(mktemp -d)
  dpkg-deb -x "$deb" "$unpacked"
  hardening-check --nocfprotection "$unpacked/usr/bin/varnel-analyzer" \
                  "$unpacked/usr/bin/varnel-history"
  rm -rf "$unpacked"
}

timed run_package_checks

# --- Sanitizers: every test again, built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/; the benchmarks are left out, nothing runs them there).
run_sanitized_tests() {
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_SANITIZE=ON \
        -DVARNEL_BUILD_BENCH=OFF -DVARNEL_WERROR=ON >/dev/null
  cmake --build build-asan -j "$(nproc)"
  run_ctest build-asan
}

# --- Fuzzers of the saved history, its journal and the played sets, each for a bounded time
# (build-fuzz/).
# What they learn stays in build-fuzz/corpus/ for the next run; an input that fails is written
# to build-fuzz/ and named in the output.
run_fuzzers() {
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DVARNEL_FUZZ=ON -DVARNEL_WERROR=ON >/dev/null
  cmake --build build-fuzz -j "$(nproc)"
  local name
  for name in history journal played_sets; do
    mkdir -p "build-fuzz/corpus/$name"
    "build-fuzz/bin/varnel-fuzz-$name" -max_total_time="${VARNEL_FUZZ_SECONDS:-60}" \
      -print_final_stats=1 -artifact_prefix=build-fuzz/ "build-fuzz/corpus/$name" \
      "tests/fuzz/corpus/$name"
  done
}

# --- The static checks of .clang-tidy over every source file, on the compile commands of build/;
# a finding is an error. The fuzzers are built by clang with flags of their own, and left out.
run_clang_tidy() {
  git ls-files '*.cpp' | grep -v '^tests/fuzz/' |
    xargs -P "$(nproc)" -n 4 clang-tidy -p build --quiet --extra-arg=-Wno-unknown-warning-option
}

timed run_clang_tidy
timed run_sanitized_tests
timed run_fuzzers

# The closing line counts the tests of all three runs.
echo "ctest: $passed passed, $failed failed"
