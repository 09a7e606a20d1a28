#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program from build/bin.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
cd "${BUILD_DIR:-build}/bin"
# The chart pages' browser engine cannot use its sandbox when run as root (containers).
if [[ $(id -u) -eq 0 ]]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
exec ./LumoAnalyze "$@"
