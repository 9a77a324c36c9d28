#!/usr/bin/env bash
# Fuzzes one target of tests/fuzz for some minutes: scripts/fuzz.sh TARGET MINUTES
# (TARGET as in tests/fuzz/CMakeLists.txt: skin_bundle, list_file, ...). Builds it with clang,
# libFuzzer and the address and undefined-behaviour sanitizers into build-fuzz/ (or
# $VELMARIS_FUZZ_BUILD_DIR), grows a working corpus in build-fuzz/corpus/TARGET from the
# target's seeds and regression inputs, and leaves any input that finds a fault in
# build-fuzz/findings/TARGET/. Copy such an input, once fixed, into tests/fuzz/regressions/.
set -euo pipefail
target=${1:?usage: fuzz.sh TARGET MINUTES}
minutes=${2:?usage: fuzz.sh TARGET MINUTES}
cd "$(dirname "$0")/.."
build_dir=${VELMARIS_FUZZ_BUILD_DIR:-build-fuzz}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Several sessions may start at once: one configures and builds at a time.
exec 9>"$build_dir.lock"
flock 9
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DVELMARIS_FUZZ=ON "${launcher[@]}" >/dev/null
cmake --build "$build_dir" --target "fuzz_$target" -j "${FUZZ_BUILD_JOBS:-$(nproc)}"
flock -u 9

work=$build_dir/corpus/$target
findings=$build_dir/findings/$target
mkdir -p "$work" "$findings"
seeds=("tests/fuzz/corpus/$target")
[ -d "tests/fuzz/regressions/$target" ] && seeds+=("tests/fuzz/regressions/$target")
export QT_QPA_PLATFORM=offscreen
exec "$build_dir/bin/fuzz_$target" "$work" "${seeds[@]}" \
    -max_total_time=$((minutes * 60)) -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$findings/" -print_final_stats=1
