#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test gmouse.
# Non-interactive and idempotent: packages already present are skipped.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-l10n-tools qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  libhidapi-dev libudev-dev
  unixodbc unixodbc-dev libsqliteodbc libsqlite3-dev sqlite3
  libxkbcommon-dev libxkbcommon-x11-dev xkb-data
  libx11-dev libxi-dev libxdamage-dev libxtst-dev
  fonts-liberation fonts-wqy-microhei
  xvfb xauth x11-utils x11-apps xdotool imagemagick trayer dbus-daemon
  clang-format
  desktop-file-utils appstream dpkg-dev file
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  SUDO=(sudo -E)
fi

echo "Installing Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
