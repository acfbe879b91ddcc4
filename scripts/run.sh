#!/usr/bin/env bash
# Installs what is needed, builds Tuvexa and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUVEXA_TESTS=OFF >/dev/null
cmake --build build --target tuvexa
exec ./build/tuvexa
