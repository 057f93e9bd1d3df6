#!/usr/bin/env bash
# Builds the core and its test programs for 64-bit Windows with MinGW-w64
# (no Qt: the window code needs Qt for Windows, which Debian does not ship)
# and runs every test program under Wine, in a Wine prefix of its own below
# the build folder. Installs the packages it needs that are missing. Prints
# "N passed, N failed" (and the skipped tests with their reasons) and exits
# non-zero when a test failed or a program did not finish.
set -euo pipefail

GLEBE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
WIN_BUILD="${GLEBE_WINDOWS_BUILD:-$GLEBE_ROOT/build-windows}"
# The GoogleTest sources Debian ships, built for the target with the project.
GTEST_SOURCES=/usr/src/googletest

source "$GLEBE_ROOT/scripts/setup.sh"
glebe_packages=(cmake ninja-build ccache googletest g++-mingw-w64-x86-64-posix wine64)
glebe_install_missing

# The 64-bit loader lies in the package's library folder, not on PATH.
WINE_LOADER="$(dpkg -L wine64 | grep -m1 '/wine64$')"
WINE_SERVER="$(dpkg -L wine64 | grep -m1 '/wineserver64$')"

cmake -S "$GLEBE_ROOT" -B "$WIN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$GLEBE_ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DGLEBE_CORE_ONLY=ON -DGLEBE_GTEST_SOURCE_DIR="$GTEST_SOURCES" >/dev/null
nice cmake --build "$WIN_BUILD" --target glebe_core glebe_core_tests --parallel "$(nproc)"

export WINEPREFIX="$WIN_BUILD/wineprefix"
export WINEDEBUG=-all
# No display, and neither the .NET nor the HTML engine installer.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$WINE_LOADER" wineboot --init >/dev/null 2>&1 || true
fi

passed=0
failed=0
skipped=0
broken=()
logs="$WIN_BUILD/test-logs"
mkdir -p "$logs"
# Paths of the source tree built into the tests (shipped defaults, fuzz
# inputs) are found through Wine's drive of the root folder, from here.
cd "$WIN_BUILD"
for program in tests/*_tests.exe; do
    name="$(basename "$program" .exe)"
    log="$logs/$name.log"
    echo "== $name"
    status=0
    # Wine's console ends lines with CR LF.
    timeout 900 "$WINE_LOADER" "$program" --gtest_color=no --gtest_brief=1 2>&1 |
        tr -d '\r' >"$log" || status=$?
    # Failures in full, and each skipped test with its reason.
    sed -n '/: Failure$/,/^\[  FAILED  \]/p; /: Skipped$/{N;p}' "$log"
    p=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\.$/\1/p' "$log")
    s=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) tests\?\.$/\1/p' "$log")
    # The brief output names each failed test once.
    f=$(grep -c '^\[  FAILED  \] [A-Za-z]' "$log" || true)
    passed=$((passed + ${p:-0}))
    failed=$((failed + ${f:-0}))
    skipped=$((skipped + ${s:-0}))
    if [ -z "$p" ] || { [ "$status" -ne 0 ] && [ "$f" -eq 0 ]; }; then
        # Ended without the summary (a crash, a hang), or failed otherwise.
        broken+=("$name (exit status $status; see $log)")
    fi
done
"$WINE_SERVER" -k >/dev/null 2>&1 || true

echo
echo "Windows build under Wine: $passed passed, $failed failed, $skipped skipped"
for b in "${broken[@]}"; do
    echo "Did not finish: $b"
done
[ "$failed" -eq 0 ] && [ ${#broken[@]} -eq 0 ]
