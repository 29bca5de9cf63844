#!/usr/bin/env bash
# Installs what the build needs when it is missing: Debian packages through apt-get.
set -euo pipefail

packages=(cmake g++ make libsqlite3-dev libncurses-dev libgtest-dev tmux)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: missing packages: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
    exit 0
  fi
  echo "setup: these packages are needed to build and test, and installing them needs root."
  echo "setup: run:  sudo apt-get install ${missing[*]}"
  echo "setup: then run make again."
  exit 1
fi
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
