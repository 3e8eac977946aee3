#!/usr/bin/env bash
# Fails on any tracked C++ source that clang-format (the repository's .clang-format) would change;
# the generated width table stays as its generator wrote it. Installs clang-format where missing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh clang-format
git ls-files -z '*.cpp' '*.h' | grep -zv '^src/core/charwidth_table\.h$' |
    xargs -0 clang-format --dry-run --Werror
echo "check-format: every tracked source is formatted"
