#!/usr/bin/env bash
# Installs what is missing, then checks the whole project:
#  1. the formatting of every C++ file (.clang-format);
#  2. the include rules between folders (at configure time, cmake/check_layers.cmake);
#  3. every test, built under AddressSanitizer + UndefinedBehaviorSanitizer;
#  4. the release build (benchmarks included) with warnings as errors;
#  5. the core and the command line alone, without Qt, with their tests;
#  6. every fuzz target for 30 seconds from its seed corpus, with a fixed seed (scripts/fuzz.sh).
# `scripts/test.sh --quick` runs 1 to 3 only.
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
[ "${1:-}" = "--quick" ] && quick=1
jobs=$(nproc)

scripts/install-deps.sh
echo "== formatting"
scripts/check-format.sh
echo "== sanitizers"
cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"
if [ "$quick" -eq 1 ]; then exit 0; fi
echo "== release, warnings as errors"
cmake --preset release
cmake --build --preset release -j "$jobs"
echo "== without the window"
cmake --preset no-gui
cmake --build --preset no-gui -j "$jobs"
ctest --preset no-gui -j "$jobs"
echo "== fuzzing"
scripts/fuzz.sh --seed 1 30
