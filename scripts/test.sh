#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Tests that need a server (the update
# server, PostgreSQL, a sound server) start it themselves on 127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
cd "${VELMARIS_BUILD_DIR:-build}"
ctest --output-on-failure --timeout 300 -j "$(nproc)"
