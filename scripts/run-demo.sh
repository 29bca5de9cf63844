#!/usr/bin/env bash
# Starts the package on its demo data (the main menu comes with a later step).
set -euo pipefail
build=${1:-build}
if [ ! -x "$build/bin/rl5main" ]; then
  echo "The main menu program is not built yet; the programs so far are in $build/bin."
  exit 0
fi
exec "$build/bin/rl5main"
