#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Does nothing when they are all there already.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev libgl-dev
  libssl-dev zlib1g-dev libdeflate-dev libexpat1-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libpugixml-dev
  fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra fontconfig
  poppler-utils qpdf zbar-tools libxml2-utils
  xvfb xauth openbox
  qt6-translations-l10n
  locales libc-l10n
)

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The Brazilian and the American locales: the tests print and convert under
# them and under C.UTF-8 to show that the machine's language changes nothing.
for name in pt_BR en_US; do
  if ! locale -a 2>/dev/null | grep -qix "$name.utf8"; then
    $SUDO localedef -i "$name" -f UTF-8 "$name.UTF-8"
  fi
done
