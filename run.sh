#!/usr/bin/env bash
# Installs what is missing, builds into build/, writes the sample world
# (once) and starts the editor on it with a settings file of its own, so the
# user's real settings are never touched.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
glebe_install_missing
glebe_build
world="$GLEBE_BUILD/sample-world"
# The client folder's art is written last: a world that has it is whole.
if [ ! -f "$world/client/artLegacyMUL.uop" ]; then
    "$GLEBE_BUILD/bin/sample_world" "$world"
fi

# A value in the quoted form of the settings file.
ini_quote() {
    local v="${1//\\/\\\\}"
    printf '"%s"' "${v//\"/\\\"}"
}

settings="$GLEBE_BUILD/sample-world/demo-settings.ini"
if [ ! -f "$settings" ]; then
    {
        echo "[General]"
        echo "MAPx.mul=$(ini_quote "$world/maps/mondains-legacy/map0.mul")"
        echo "UOPath=$(ini_quote "$world")"
    } > "$settings"
fi
echo "Starting the editor on the sample world; press \"Load\" to open its map."
ORVANE_GLEBECRAFT_SETTINGS="$settings" exec "$GLEBE_BUILD/bin/orvane_glebecraft"
