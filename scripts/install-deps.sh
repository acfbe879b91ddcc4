#!/usr/bin/env bash
# Installs what building, running and testing Tuvexa needs on Debian 12.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev qt6-translations-l10n
  libpng-dev libjpeg62-turbo-dev zlib1g-dev libgif-dev libtiff-dev
  libgsf-1-dev libasound2-dev
  fonts-wqy-microhei fonts-noto-cjk fontconfig xdg-utils
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev llvm
  zbar-tools libzbar-dev libfreexl-dev
  python3 locales
  xvfb xauth imagemagick xdotool
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
