#!/usr/bin/env bash
# Checks that every C++ source is laid out as .clang-format says; exits 1
# and names the files that are not, with the command that formats them.
#
#   scripts/check-format.sh          check
#   scripts/check-format.sh --fix    format them in place
set -uo pipefail
cd "$(dirname "$0")/.."

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Files not added yet count too, so a new file is laid out before its commit.
    mapfile -t sources < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
else
    mapfile -t sources < <(find . \( -path './build*' -o -path './.git' \) -prune -o \
                                \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi

if [[ ${1:-} == --fix ]]; then
    clang-format -i "${sources[@]}"
    exit 0
fi

unformatted=()
for file in "${sources[@]}"; do
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [ ${#unformatted[@]} -ne 0 ]; then
    echo "These files are not formatted as .clang-format says:" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    echo "Format them with: scripts/check-format.sh --fix" >&2
    exit 1
fi
