#!/usr/bin/env bash
# Installs what is missing, builds the tool and its sample generator, writes a sample level
# (build/sample/level1_Final.dat with its .raw and .sep files) and lists its textures.
# Usage: scripts/sample.sh [pellim arguments...]   (default: the texture list of the sample)
# The sample's path is build/sample/level1_Final.dat, for other commands.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" --target pellim pellim_sample
build/pellim_sample build/sample
if [ $# -eq 0 ]; then
  set -- --list --source build/sample/level1_Final.dat --filter-tag TXMP
fi
exec build/pellim "$@"
