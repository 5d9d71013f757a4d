#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Does nothing when they are all there already.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev libgl-dev
  libssl-dev zlib1g-dev libdeflate-dev libexpat1-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libpugixml-dev libxml2-dev libcups2-dev
  fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra fontconfig
  poppler-utils qpdf zbar-tools libxml2-utils
  xvfb xauth openbox
  qt6-translations-l10n
  locales libc-l10n
)

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

# One query for every package, read by the shell itself (no process a
# package: the check of a second start with nothing to install takes a
# moment, even on a busy machine).
declare -A installed=()
while read -r name status; do
  [ "$status" = "install ok installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The Brazilian and the American locales: the tests print and convert under
# them and under C.UTF-8 to show that the machine's language changes nothing.
locales=$(locale -a 2>/dev/null || true)
for name in pt_BR en_US; do
  if [[ $'\n'"${locales,,}"$'\n' != *$'\n'"${name,,}.utf8"$'\n'* ]]; then
    $SUDO localedef -i "$name" -f UTF-8 "$name.UTF-8"
  fi
done
