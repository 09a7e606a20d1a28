#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program from build/bin.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
cd "${BUILD_DIR:-build}/bin"
exec ./LumoAnalyze "$@"
