#!/usr/bin/env bash
# Builds every test program, and the programs the tests start, with
# AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/ and runs
# the whole suite there. A memory fault, undefined behaviour or a leak in our
# code stops the test in which it happens, and the run fails. CI runs it.
# The build is made at -O1 (CMakeLists.txt, GLEBE_SANITIZE) through ccache like
# the normal build, and leaves out what the suite does not run: benchmarks,
# fuzz targets, manual pages and the sample world program.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
glebe_install_missing

GLEBE_SANITIZE_BUILD="$GLEBE_ROOT/build-sanitize"
jobs="${GLEBE_JOBS:-$(nproc)}"

# The checking libraries come with g++; say so plainly when they are missing.
if ! echo 'int main() { return 0; }' |
        g++ -x c++ -fsanitize=address,undefined -o /dev/null - 2>/dev/null; then
    echo "g++ cannot link with -fsanitize=address,undefined (libasan/libubsan missing)" >&2
    exit 1
fi

# Set for the build too: test discovery runs the test programs.
# Qt's libraries are not instrumented; the leak suppressions name only frames
# of Qt and the libraries below it, never ours.
export ASAN_OPTIONS="halt_on_error=1:print_stacktrace=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_odr_violation=2"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$GLEBE_ROOT/scripts/lsan.supp:print_suppressions=0"

cmake -S "$GLEBE_ROOT" -B "$GLEBE_SANITIZE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGLEBE_SANITIZE=ON
cmake --build "$GLEBE_SANITIZE_BUILD" --parallel "$jobs" --target glebe_tests
cd "$GLEBE_SANITIZE_BUILD"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs" "$@"
