#!/usr/bin/env bash
# Sets up what the program needs, builds it alone (no tests, no benchmarks) and starts it;
# arguments go to the program (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --program
exec build-program/bin/varnel-analyzer "$@"
