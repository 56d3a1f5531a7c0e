#!/usr/bin/env bash
# Installs what the build needs (Debian 12), then configures and builds.
#   scripts/setup.sh [CMAKE_OPTION...]            everything (the program, its tools, the tests and
#                                                 the benchmarks) into build/
#   scripts/setup.sh --program [CMAKE_OPTION...]  the program alone into build-program/, without
#                                                 GoogleTest and Google Benchmark
# Safe to run again: it installs only what is missing and rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

program_only=0
if [ "${1:-}" = "--program" ]; then
  program_only=1
  shift
fi

# Boost's headers give the fair game's distributions (Boost.Math) that the chance figures use.
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl-dev fonts-dejavu-core
          fonts-dejavu-extra libboost-dev)
# The tests also validate the desktop entry and the AppStream data, and redraw the artwork.
[ "$program_only" -eq 1 ] || packages+=(libgtest-dev libgmock-dev libbenchmark-dev
                                        desktop-file-utils appstream python3 strace)
# The fuzzers of the saved files need clang and its runtimes.
[ "$program_only" -eq 1 ] || packages+=(clang libclang-rt-14-dev)
# The static checks of .clang-tidy.
[ "$program_only" -eq 1 ] || packages+=(clang-tidy)
# The Qt tests run again on an emulated processor without AVX (scripts/test.sh).
[ "$program_only" -eq 1 ] || packages+=(qemu-user)
# The checks of the Debian package: lintian, and hardening-check of devscripts.
[ "$program_only" -eq 1 ] || packages+=(lintian devscripts)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
fi

if [ "$program_only" -eq 1 ]; then
  cmake -S . -B build-program -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_BUILD_TESTS=OFF \
    -DVARNEL_BUILD_BENCH=OFF "$@" >/dev/null
  cmake --build build-program -j "$(nproc)" --target varnel-analyzer
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build build -j "$(nproc)"
fi
