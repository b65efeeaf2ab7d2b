#!/usr/bin/env bash
# Builds the preset reader's libFuzzer target with clang and runs it for a bounded time, seeded
# with the factory presets and the test fixtures. Fails on any crash or sanitizer report.
# Usage: run-preset-reader-fuzzer.sh <repository> <build folder> <clang> <clang++> <seconds>
set -euo pipefail
source_dir=$1 build_dir=$2 cc=$3 cxx=$4 seconds=$5

if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S "$source_dir/tests/presets/fuzz" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DBRIMTAL_SOURCE_DIR="$source_dir" >/dev/null
fi
cmake --build "$build_dir" -- --quiet

corpus="$build_dir/corpus"
mkdir -p "$corpus"
find "$source_dir/resources/presets" "$source_dir/tests/presets/fixtures" -type f \( -name '*.nbprs' -o -name '*.plist' \) \
    -exec cp {} "$corpus/" \;

fuzzer=$(find "$build_dir" -type f -name PresetReaderFuzzer -perm -u+x | head -n 1)
ASAN_OPTIONS=detect_leaks=1 "$fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$corpus" 2>&1 | tail -n 25
exit "${PIPESTATUS[0]}"
