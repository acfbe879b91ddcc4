#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/*.cpp) with clang's libFuzzer, AddressSanitizer
# and UBSan into build-fuzz, and runs them.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]   fuzz each target for SECONDS (default 60)
#   scripts/fuzz.sh --once [TARGET...]      run each target once over its seeds, no
#                                           mutation: the regression check CI runs
#
# TARGET is a name of fuzz/ without ".cpp" (picture, template_package, xls_import,
# ini, qr); all of them when none is given. The seeds are the test fixtures and the
# hostile files of tests/data (and fuzz/corpus for the QR target). A longer run
# keeps what it learns in build-fuzz/corpus/TARGET, and writes an input that
# crashes, hangs, takes too much memory or leaks to build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

once=false
seconds=60
if [ "${1:-}" = "--once" ]; then
  once=true
  shift
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then targets=(picture template_package xls_import ini qr); fi

# The seeds of a target, one path a line.
seeds() {
  local d="$root/tests/data"
  case "$1" in
    picture)
      ls "$d"/images/* "$d"/template/*.bmp "$d"/template/*.png "$d"/template/*.gif \
         "$d"/hostile/*.gif "$d"/hostile/*.png "$d"/hostile/*.jpg "$d"/hostile/*.tif | grep -v -e '\.rgba$' -e '\.md$' ;;
    template_package) ls "$d"/template/*.vqd "$d"/hostile/*.vqd ;;
    xls_import) ls "$d"/xls/*.xls "$d"/batch/*.xls "$d"/hostile/*.xls ;;
    ini) ls "$d"/ini/* "$d"/template/golden-config.ini ;;
    qr) ls "$root"/fuzz/corpus/qr/* ;;
    *) echo "unknown fuzz target: $1" >&2; return 1 ;;
  esac
}

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUVEXA_TESTS=OFF \
  -DTUVEXA_FUZZ=ON "${launcher[@]}" >/dev/null
build_targets=()
for t in "${targets[@]}"; do build_targets+=("fuzz_$t"); done
cmake --build build-fuzz -j "$(nproc)" --target "${build_targets[@]}"

export QT_QPA_PLATFORM=offscreen
# Leaks are findings too: memory an input leaves behind is memory a user's
# long session loses file by file.
export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"
mkdir -p build-fuzz/findings
# FUZZ_OPTIONS: more libFuzzer options for a run by hand (-max_len=65536, -jobs=4, ...).
read -r -a extra <<<"${FUZZ_OPTIONS:-}"
failed=()
for t in "${targets[@]}"; do
  mapfile -t files < <(seeds "$t")
  program="build-fuzz/fuzz/fuzz_$t"
  options=(-rss_limit_mb=4096 -timeout=120 "-artifact_prefix=build-fuzz/findings/$t-" "${extra[@]}")
  if $once; then
    echo "== fuzz_$t: ${#files[@]} seeds, once each"
    if ! "$program" "${options[@]}" "${files[@]}" >"build-fuzz/$t.log" 2>&1; then
      tail -n 40 "build-fuzz/$t.log"
      failed+=("$t")
    fi
  else
    echo "== fuzz_$t: $seconds s"
    rm -rf "build-fuzz/seeds/$t"
    mkdir -p "build-fuzz/seeds/$t" "build-fuzz/corpus/$t"
    for i in "${!files[@]}"; do cp "${files[$i]}" "build-fuzz/seeds/$t/$i-$(basename "${files[$i]}")"; done
    "$program" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 \
      "build-fuzz/corpus/$t" "build-fuzz/seeds/$t" || failed+=("$t")
  fi
done

if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzz targets with findings: ${failed[*]} (inputs in build-fuzz/findings/)"
  exit 1
fi
echo "fuzz targets without findings: ${targets[*]}"
