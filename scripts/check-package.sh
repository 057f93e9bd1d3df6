#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch root (no installation
# into the system) and starts the unpacked editor offscreen with a fresh home:
# it must stay up without printing anything and fill the user's data folder
# with the shipped defaults it found beside its "bin" folder.
# Usage: scripts/check-package.sh [BUILD_DIR]   (default: build)
set -euo pipefail
build=$(realpath "${1:-$(dirname "$0")/../build}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB >/dev/null 2>&1) || fail "cpack failed"
deb=$(ls -t "$build"/orvane-glebecraft_*.deb | head -n 1)
echo "package: $deb"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins; do
    [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
for file in usr/bin/orvane_glebecraft usr/bin/keysweep \
            usr/share/orvane-glebecraft/tilelist.xml \
            usr/share/orvane-glebecraft/textures/tileids.lst \
            usr/share/orvane-glebecraft/README.md \
            usr/share/applications/orvane-glebecraft.desktop \
            usr/share/icons/hicolor/scalable/apps/orvane-glebecraft.svg \
            usr/share/icons/hicolor/48x48/apps/orvane-glebecraft.png; do
    [[ -f "$root/$file" ]] || fail "missing $file"
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/usr/share/applications/orvane-glebecraft.desktop"
fi

home="$scratch/home"
mkdir -p "$home/run"
chmod 700 "$home/run"
status=0
HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
    ORVANE_GLEBECRAFT_SETTINGS="$home/settings.ini" QT_QPA_PLATFORM=offscreen \
    timeout 5 "$root/usr/bin/orvane_glebecraft" >"$scratch/out" 2>&1 || status=$?
# 124: still running when the time was up, i.e. the main window came up.
[[ $status -eq 124 ]] || { cat "$scratch/out"; fail "the editor ended with status $status"; }
# The offscreen platform's own notice about window sizes is no fault of ours.
grep -v "does not support propagateSizeHints" "$scratch/out" >"$scratch/messages" || true
[[ ! -s "$scratch/messages" ]] || { cat "$scratch/messages"; fail "the editor printed messages"; }

data="$home/.local/share/Orvane Glebecraft"
for file in tilelist.xml textures/tileids.lst brushes/ridge.brs; do
    cmp -s "$data/$file" "$root/usr/share/orvane-glebecraft/$file" \
        || fail "the user's data folder lacks a copy of $file"
done
echo "check-package: OK (the installed editor started and copied its shipped defaults)"
