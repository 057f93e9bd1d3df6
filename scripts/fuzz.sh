#!/usr/bin/env bash
# Fuzzes every file reader: installs clang and libFuzzer when missing, builds
# the fuzz targets of fuzz/ into build-fuzz/ (clang, AddressSanitizer,
# UndefinedBehaviorSanitizer), writes their seed corpus into
# build-fuzz/corpus/<target>/ and runs the targets one after another for
# SECONDS each (default 60). Prints the executions of every target and their
# total. Inputs that crash a target are kept in build-fuzz/crashes/<target>/
# and make the script exit non-zero; a fixed one belongs in
# fuzz/regressions/<target>/, which ./test.sh runs.
#
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (targets without "_fuzz")
set -euo pipefail
source "$(dirname "$0")/setup.sh"

seconds="${1:-60}"
shift || true
# Large enough for every reader's real work (the diff patch tables are
# 4.5 MB), small enough that a reader trusting a damaged length is caught.
malloc_limit_mb=64

glebe_packages+=(clang libclang-rt-14-dev)
glebe_install_missing

build="$GLEBE_ROOT/build-fuzz"
cmake -S "$GLEBE_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLEBE_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target fuzz_all
"$build/fuzz/fuzz_seeds" "$build/corpus"

if [ $# -gt 0 ]; then
    targets=("$@")
else
    targets=()
    for source in "$GLEBE_ROOT"/fuzz/*_fuzz.cpp; do
        name="$(basename "$source" .cpp)"
        targets+=("${name%_fuzz}")
    done
fi

mkdir -p "$build/fuzz-logs"
total=0
failed=()
printf '%-14s %12s %10s  %s\n' target executions "exec/s" result
for target in "${targets[@]}"; do
    program="$build/fuzz/${target}_fuzz"
    corpus="$build/corpus/${target}_fuzz"
    crashes="$build/crashes/$target"
    log="$build/fuzz-logs/$target.log"
    mkdir -p "$corpus" "$crashes"
    limit="$malloc_limit_mb"
    # The clipboard's largest area is 7168 x 7168 cells (205 MB): a decoder
    # that makes the cells a header claims before it checks the length is
    # caught at the first such allocation.
    [ "$target" = cellclip ] && limit=1
    options=(-max_total_time="$seconds" -print_final_stats=1 -timeout=25
             -rss_limit_mb=2048 -malloc_limit_mb="$limit"
             -artifact_prefix="$crashes/")
    # Inputs no longer than a format needs keep the runs fast.
    case "$target" in
        tileart | radarcolors) options+=(-max_len=40000) ;;
        mapcontainer) options+=(-max_len=1048576) ;;
        mapimage | statics | pngreader) options+=(-max_len=4096) ;;
        artcontainer) options+=(-max_len=8192) ;;
        strtoint | spacedhex) options+=(-max_len=64) ;;
        *) options+=(-max_len=1024) ;;
    esac
    # libpng tells every fault it meets on standard error, an input at a
    # time: the target's standard error is closed (libFuzzer's own report
    # and the sanitizers' still come).
    [ "$target" = pngreader ] && options+=(-close_fd_mask=2)
    dict="$GLEBE_ROOT/fuzz/$target.dict"
    [ -f "$dict" ] && options+=(-dict="$dict")
    dirs=("$corpus")
    regressions="$GLEBE_ROOT/fuzz/regressions/$target"
    [ -d "$regressions" ] && dirs+=("$regressions")
    result=ok
    "$program" "${options[@]}" "${dirs[@]}" >"$log" 2>&1 || result="FINDING (see $log)"
    execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
    execs="${execs:-0}"
    total=$((total + execs))
    printf '%-14s %12d %10d  %s\n' "$target" "$execs" $((execs / seconds)) "$result"
    [ "$result" = ok ] || failed+=("$target")
done
printf '%-14s %12d\n' total "$total"

if [ ${#failed[@]} -gt 0 ]; then
    echo "Findings in: ${failed[*]}; inputs kept in $build/crashes/"
    exit 1
fi
