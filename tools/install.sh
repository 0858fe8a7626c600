#!/usr/bin/env bash
# Builds the Release VST3 and installs it into the user's VST3 folder.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/ensure-packages.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
cmake --build build/release --target UlbricVantorelOrvix_VST3 -j"$(nproc)"

bundle="build/release/UlbricVantorelOrvix_artefacts/Release/VST3/Ulbric Vantorel Orvix.vst3"
destination="$HOME/.vst3"
mkdir -p "$destination"
rm -rf "$destination/Ulbric Vantorel Orvix.vst3"
cp -R "$bundle" "$destination/"
echo "Installed $destination/Ulbric Vantorel Orvix.vst3"
