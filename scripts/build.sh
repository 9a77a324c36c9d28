#!/usr/bin/env bash
# Configures and builds everything into build/ (or $VELMARIS_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${VELMARIS_BUILD_DIR:-build}
launcher=()
# Rebuilds across several checkouts share one compiler cache where ccache is installed.
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
