#!/usr/bin/env bash
# Installs what is missing, builds what the demo run needs (the program with its staged data,
# the service emulator, the demo registers), starts the emulator on a free loopback port and
# runs the program from a private copy of its installation folder whose login.ini points at
# that emulator. The emulator is stopped and the copy removed when the program exits.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
BUILD="$PWD/$BUILD_DIR"
JOBS=${JOBS:-$(nproc)}

# The build as one progress line; its whole output goes to a log, shown only when it fails.
# One target (demo-run) depends on all the demo needs, so that one count runs over the whole
# build; the line only moves forward.
mkdir -p "$BUILD"
LOG="$BUILD/run-build.log"
export CCACHE_NOHASHDIR=true CCACHE_BASEDIR="$PWD"
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
progress() {
    local line percent shown=-1
    while IFS= read -r line; do
        printf '%s\n' "$line" >>"$LOG"
        if [[ "$line" =~ ^\[\ *([0-9]+)%\] ]]; then
            percent=$((10#${BASH_REMATCH[1]}))
            if ((percent > shown)); then
                shown=$percent
                printf '\rBuilding LumoAnalyze ... %3s%%' "$percent"
            fi
        fi
    done
}
: >"$LOG"
printf 'Building LumoAnalyze ...'
set +e
{ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} ${CMAKE_ARGS:-} &&
  cmake --build "$BUILD" -j "$JOBS" --target demo-run; } 2>&1 | progress
status=${PIPESTATUS[0]}
set -e
if ((status != 0)); then
    printf '\n'
    tail -n 40 "$LOG" >&2
    echo "The build failed; the whole output is in $LOG" >&2
    exit 1
fi
printf '\rBuilding LumoAnalyze ... done\n'

WORK=$(mktemp -d "${TMPDIR:-/tmp}/lumo-demo-XXXXXX")
cp -a "$BUILD/bin/." "$WORK/"

# The update package the demo service offers, and its digest in the demo's login.ini, so
# that the update can be tried from download to the start of the installer.
UPDATE_DIR="$WORK/demo-update"
mkdir -p "$UPDATE_DIR"
coproc EMULATOR { exec "$BUILD/tools/bin/service-emulator" --port 0 --demo-update "$UPDATE_DIR" 2>"$WORK/service-emulator.log"; }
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
if [[ -s "$UPDATE_DIR/sha256" ]]; then
    DIGEST=$(cat "$UPDATE_DIR/sha256")
    sed -i "s#^DOWNLOAD_SHA256=.*#DOWNLOAD_SHA256=${DIGEST}#" "$WORK/login.ini"
fi

DEMO_DIR="$HOME/Documents/LumoAnalyze Demo Registers"
"$BUILD/tools/bin/demo-registers" "$DEMO_DIR" 600999 >/dev/null

# The chart pages' browser engine cannot use its sandbox when run as root (containers).
if [[ $(id -u) -eq 0 ]]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
# Without a GPU the browser engine draws in software; it says so at length on every page.
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu --disable-gpu-compositing --log-level=3}"
QUIET='(gpu_init|gpu_process|gl_context|gl_surface|gl_display|egl|EGL|viz_main|command_buffer|shared_image|dri3|libva|GLX|glx|MESA|Mesa|ANGLE|angle_platform|sandbox_linux|Fontconfig|QOpenGL|xdg_runtime|XDG_RUNTIME_DIR|qt.qpa.xcb|js: *$)'

cat <<INFO
Local service emulator: http://127.0.0.1:${PORT}/
Demo registers to import: $DEMO_DIR
  (600999/<date>/: the t1 and t5 registers of one date, imported together with "数据合并导入";
   900999/: the B share's t1 registers, imported with "导入数据" after switching to the B share)

Demo account
  公司代码 (company code): 600999
  用户名   (user name):    demo
  密码     (password):     Demo@2026
  or phone login: 13800138000 with verification code 246810
INFO

cd "$WORK"
set +e
./LumoAnalyze "$@" 2> >(grep --line-buffered -Ev "$QUIET" >&2)
status=$?
set -e
exit $status
