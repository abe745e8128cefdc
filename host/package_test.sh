#!/usr/bin/env bash
# The Windows download as a user gets it: the zip holds exactly the
# installed program folder, and the program starts from the unpacked folder
# under Wine (in a prefix and a network namespace of its own), shows its main
# window and ends with 0 when the window is closed.
#   package_test.sh ZIP BUILD_DIR PROGRAM_TEST.exe
set -uo pipefail
zip=$1 build=$(cd "$2" && pwd) program_test=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
fail() { echo "package test: $*" >&2; exit 1; }

[ -f "$zip" ] || fail "no $zip (cmake --build --preset windows --target package makes it)"
work=$(mktemp -d "${TMPDIR:-/tmp}/tolven-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

unzip -q "$zip" -d "$work/unpacked" || fail "$zip does not unpack"
top=$(basename "$zip" .zip)
[ "$(ls "$work/unpacked")" = "$top" ] || fail "the zip should hold the one folder $top, it holds: $(ls "$work/unpacked")"

cmake --install "$build" --prefix "$work/installed" >/dev/null || fail "cmake --install failed"
diff -r "$work/unpacked/$top" "$work/installed" || fail "the zip differs from the installed program folder"
echo "package test: $top holds exactly the installed program folder ($(cd "$work/installed" && find . -type f | wc -l) files)"

# The program test finds the program in the folder named here. It copies the
# folder before it starts the program, so the unpacked one stays as it was.
export TOLVEN_PROGRAM_FOLDER="Z:$work/unpacked/$top"
"$here/../scripts/wine-own-prefix" --netns "$build/wineprefix-package" "$program_test" \
  --gtest_filter='Program.ShowsItsMainWindowAndEndsWithZeroWhenTheWindowIsClosed' | tee "$work/run.txt"
status=${PIPESTATUS[0]}
# A filter that matches nothing passes too: the one case must have run.
grep -q '^\[  PASSED  \] 1 test\.' "$work/run.txt" && [ "$status" -eq 0 ] ||
  fail "the program did not start and end as it should from the unpacked zip"
