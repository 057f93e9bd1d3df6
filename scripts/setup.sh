#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing) and
# configures and builds the project into build/. Sourced by run.sh, test.sh
# and scripts/check-package.sh.
set -euo pipefail

GLEBE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
GLEBE_BUILD="$GLEBE_ROOT/build"

glebe_packages=(cmake ninja-build g++ ccache clang-format qt6-base-dev libpng-dev libgl-dev libgtest-dev libbenchmark-dev fonts-dejavu-core hyperfine time)
# What scripts/check-package.sh needs besides: dpkg-shlibdeps (dpkg-dev) and
# file for CPack's dependencies, the linter and the validators, and
# bash-completion to try the completion.
glebe_package_tools=(dpkg-dev file lintian appstream desktop-file-utils bash-completion)

# Installs the packages of glebe_packages and those given that are missing.
glebe_install_missing() {
    local missing=()
    for p in "${glebe_packages[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

glebe_build() {
    cmake -S "$GLEBE_ROOT" -B "$GLEBE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$GLEBE_BUILD" --parallel "$(nproc)"
}
