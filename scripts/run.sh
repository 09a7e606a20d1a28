#!/usr/bin/env bash
# Installs what is missing, builds, starts the local service emulator on a free loopback
# port and runs the program from a private copy of its installation folder whose login.ini
# points at that emulator. The emulator is stopped when the program exits.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD="$PWD/${BUILD_DIR:-build}"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/lumo-demo-XXXXXX")
cp -a "$BUILD/bin/." "$WORK/"

coproc EMULATOR { exec "$BUILD/tools/bin/service-emulator" --port 0 2>"$WORK/service-emulator.log"; }
EMU_PID=$EMULATOR_PID
cleanup() {
    kill "$EMU_PID" 2>/dev/null || true
    wait "$EMU_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
read -r PORT <&"${EMULATOR[0]}"
if ! [[ "$PORT" =~ ^[0-9]+$ ]]; then
    echo "the service emulator did not start (see $WORK/service-emulator.log)" >&2
    exit 1
fi
# The staged login.ini names the emulator's default port; point it at the one chosen now.
sed -i "s#127\.0\.0\.1:47310#127.0.0.1:${PORT}#g" "$WORK/login.ini"

cat <<INFO
Local service emulator: http://127.0.0.1:${PORT}/
Demo account
  公司代码 (company code): 600999
  用户名   (user name):    demo
  密码     (password):     Demo@2026
  or phone login: 13800138000 with verification code 246810
INFO

# The chart pages' browser engine cannot use its sandbox when run as root (containers).
if [[ $(id -u) -eq 0 ]]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
cd "$WORK"
./LumoAnalyze "$@"
