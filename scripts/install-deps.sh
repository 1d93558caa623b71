#!/usr/bin/env bash
# Installs every Debian package that building, testing and playing Curbside needs.
# Does nothing when all of them are present already.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev zlib1g-dev
  libbox2d-dev libsqlite3-dev sqlite3
  nlohmann-json3-dev libcli11-dev
  librsvg2-bin fonts-dejavu-core
  libgtest-dev libgmock-dev
  desktop-file-utils appstream
  clang-format xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! "${sudo[@]}" apt-get update -qq; then
  echo "install-deps: 'apt-get update' failed; check the network and apt sources" >&2
  exit 1
fi
if ! "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
  echo "install-deps: could not install: ${missing[*]}" >&2
  exit 1
fi
echo "install-deps: done"
