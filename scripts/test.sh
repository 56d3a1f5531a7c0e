#!/usr/bin/env bash
# Sets everything up and runs every test; Qt tests need no display.
set -euo pipefail
cd "$(dirname "$0")/.."
# In CI every warning is an error (a user's own build only warns).
bash scripts/setup.sh -DVARNEL_WERROR=ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"

# --- Release build: -O3 brings warnings of its own, so CI builds it as well (warnings are errors).
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNEL_WERROR=ON >/dev/null
cmake --build build-release -j "$(nproc)"
