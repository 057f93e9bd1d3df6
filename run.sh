#!/usr/bin/env bash
# Installs what is missing, builds into build/, writes the sample world
# (once) and starts the editor on it.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
glebe_install_missing
glebe_build
world="$GLEBE_BUILD/sample-world"
if [ ! -f "$world/art.mul" ]; then
    "$GLEBE_BUILD/bin/sample_world" "$world"
fi
echo "Sample world written to $world; the editor window comes with the next step."
