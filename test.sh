#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs every test.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
glebe_install_missing
glebe_build
cd "$GLEBE_BUILD"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
# Folders include each other in one direction only.
"$GLEBE_ROOT/scripts/check-layers.sh"
# Every source is laid out as .clang-format says.
"$GLEBE_ROOT/scripts/check-format.sh"
