#!/usr/bin/env bash
# Installs what is needed, builds Tuvexa with its tests and runs every test:
# once in a normal build, and once built with AddressSanitizer and UBSan.
# First the fuzz targets run once over their seeds (the test fixtures and
# hostile files), without mutation, as a regression check.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

bash scripts/fuzz.sh --once

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUVEXA_TESTS=ON >/dev/null
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTUVEXA_TESTS=ON -DTUVEXA_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-asan --output-on-failure -j "$jobs"
