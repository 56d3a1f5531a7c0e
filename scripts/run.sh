#!/usr/bin/env bash
# Sets up what the program needs, builds it and its companion varnel-history alone (no tests, no
# benchmarks) and starts it; arguments go to the program (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --program
cmake --build build-program -j "$(nproc)" --target varnel-history
exec build-program/bin/varnel-analyzer "$@"
