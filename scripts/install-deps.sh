#!/usr/bin/env bash
# Installs what the program and its tests need on Debian 12, and only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  cmake g++ make pkg-config ccache
  qtbase5-dev libqt5sql5-sqlite qttools5-dev-tools qtwebengine5-dev libqt5webchannel5-dev
  libquazip1-qt5-dev libqcustomplot-dev libfreexl-dev libsodium-dev libsqlite3-dev
  fonts-noto-cjk qttranslations5-l10n xvfb xauth
  nodejs npm
  libreoffice-calc-nogui libreoffice-writer-nogui
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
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

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

# Chart library for the chart pages (pinned by package-lock.json).
if [[ ! -f node_modules/echarts/dist/echarts.min.js ]]; then
  npm ci --no-audit --no-fund --loglevel=error </dev/null
fi
