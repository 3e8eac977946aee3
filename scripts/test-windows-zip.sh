#!/usr/bin/env bash
# Builds the Windows zip, checks what it holds, and runs kestrum.exe from it under Wine.
# Usage: scripts/test-windows-zip.sh [screenshot.png]
#   KESTRUM_JOBS  build jobs (default: all cores); the first run builds Qt for MinGW (see qt-mingw.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh wine wine64 xvfb xdotool imagemagick icoutils locales-all python3
zip=$(scripts/package-windows.sh "${KESTRUM_JOBS:-$(nproc)}")
python3 tests/winpackage/check_package.py "$zip"
python3 tests/winpackage/e2e_wine.py "$zip" "$@"
