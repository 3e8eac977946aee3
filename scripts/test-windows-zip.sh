#!/usr/bin/env bash
# Builds the Windows zip, checks what it holds, and runs kestrum.exe from it under Wine.
# Usage: scripts/test-windows-zip.sh [screenshot.png]     JOBS=N limits the builds' parallel jobs;
#                                                         the first run builds Qt (qt-mingw.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh wine wine64 xvfb xdotool imagemagick icoutils locales-all python3
zip=$(scripts/package-windows.sh)
python3 tests/winpackage/check_package.py "$zip"
python3 tests/winpackage/e2e_wine.py "$zip" "$@"
