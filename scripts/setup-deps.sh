#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, and only what is
# missing, so running it again costs nothing.
set -euo pipefail

packages=(
  build-essential clang libclang-rt-14-dev cmake ninja-build ccache pkg-config mold
  qt6-base-dev libqt6printsupport6 libgl-dev
  libsqlite3-dev libicu-dev libsodium-dev libzip-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei poppler-utils qt6-translations-l10n
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
