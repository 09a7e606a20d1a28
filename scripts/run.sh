#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
LUMO_BUILD_TESTS=${LUMO_BUILD_TESTS:-ON}
scripts/build.sh
cd build/bin
# The chart pages' browser engine cannot use its sandbox when run as root (containers).
if [[ $(id -u) -eq 0 ]]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
exec ./LumoAnalyze
