#!/usr/bin/env bash
# Installs what the program and its tests need on Debian 12, and only what is missing. It
# never removes a package: apt-get runs with --no-remove and fails instead.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  cmake g++ make pkg-config ccache
  qtbase5-dev libqt5sql5-sqlite qttools5-dev-tools qtwebengine5-dev libqt5webchannel5-dev
  libquazip1-qt5-dev libqcustomplot-dev libfreexl-dev libsodium-dev libsqlite3-dev libxcb1-dev
  fonts-noto-cjk qttranslations5-l10n xvfb xauth
  # The Word reports name Times New Roman for their figures; LibreOffice shows it in this
  # metric-compatible face, without which a wider serif breaks the figures in table cells.
  fonts-liberation2
  # The tests make the certificates of their TLS servers with the openssl command line.
  openssl
  nodejs npm
)

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# LibreOffice Calc and Writer: the tests open the exports and reports in them, through the
# soffice on the PATH, whichever LibreOffice that is. Debian has a desktop and a headless
# ("-nogui") variant of each, which exclude each other: a missing one is added in the
# variant of the LibreOffice already there (so nothing of it is replaced), the headless one
# where there is none. A LibreOffice from elsewhere whose soffice has both is used as it is.
libreoffice_packages() {
  local variant=-nogui
  if installed libreoffice-core; then
    variant=
  elif ! installed libreoffice-core-nogui; then
    local soffice
    soffice=$(command -v soffice || true)
    if [[ -n "$soffice" ]]; then
      local program
      program=$(dirname "$(readlink -f "$soffice")")
      [[ -e "$program/libsclo.so" && -e "$program/libswlo.so" ]] && return 0
    fi
  fi
  local component
  for component in calc writer; do
    installed "libreoffice-$component" || installed "libreoffice-$component-nogui" \
      || echo "libreoffice-$component$variant"
  done
}

missing=()
for p in "${PACKAGES[@]}"; do
  installed "$p" || missing+=("$p")
done
# A machine may bring node and npm from elsewhere: then the Debian ones are not needed.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=()
  for p in "${missing[@]:-}"; do
    [[ -z "$p" || "$p" == nodejs || "$p" == npm ]] || filtered+=("$p")
  done
  missing=("${filtered[@]:-}")
  [[ -z "${missing[0]:-}" ]] && missing=()
fi
while read -r p; do
  [[ -n "$p" ]] && missing+=("$p")
done < <(libreoffice_packages)

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update -qq
  if ! DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends --no-remove \
      "${missing[@]}" </dev/null; then
    echo "install-deps.sh: apt-get could not install ${missing[*]} without removing installed packages" \
         "(or failed otherwise; see above). Nothing was removed. Install them by hand and run again." >&2
    exit 1
  fi
fi

# Chart library for the chart pages (pinned by package-lock.json). What npm prints besides an
# error (its spinner, "added N packages", its notice of a newer npm, which it prints whatever the
# log level) would run into the one-line progress of scripts/run.sh: it goes to a log that is
# shown only when npm fails.
if [[ ! -f node_modules/echarts/dist/echarts.min.js ]]; then
  echo "Installing the chart library (npm ci)"
  npm_log=$(mktemp)
  if ! npm ci --no-audit --no-fund --no-progress --no-update-notifier --loglevel=error </dev/null >"$npm_log" 2>&1; then
    cat "$npm_log" >&2
    rm -f "$npm_log"
    echo "install-deps.sh: npm could not install the chart library (see above)." >&2
    exit 1
  fi
  rm -f "$npm_log"
fi
