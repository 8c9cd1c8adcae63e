#!/usr/bin/env bash
# Installs the Debian packages the build needs, or says which to install.
# Kept as the one list so `make run`, `make test` and CI can never drift apart.
# `deps.sh clang` adds clang 14 and its sanitizer and fuzzer runtime, for the clang and fuzz
# presets only, so the default set-up stays as small as it was.
set -euo pipefail

packages=(
  g++ cmake ninja-build make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3 nlohmann-json3-dev libglm-dev
  libbullet-dev librecast-dev libxxhash-dev libtinygltf-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libepoxy-dev fonts-dejavu-core
  libfribidi-dev libharfbuzz-dev libfreetype-dev fonts-lemonada
  clang-format
)
if [[ "${1:-}" == "clang" ]]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run this once, then try again:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
