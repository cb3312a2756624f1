#!/bin/sh
# make build (what make run builds) with GoogleTest out of CMake's reach:
# the program alone must configure and build, and run on the small example.
#
# Usage: program_alone_test.sh SOURCE_DIR
set -eu

source=$1

fail() {
  echo "program alone: $*" >&2
  exit 1
}

work=$(mktemp -d -t quiralen-alone-XXXXXX)
trap 'rm -rf "$work"' EXIT INT TERM

# A make of its own, not a part of the make that may run this test.
env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS make -C "$source" --no-print-directory build \
  BUILD="$work/build" JOBS=2 CMAKE_ARGS=-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  >"$work/make.log" 2>&1 ||
  { cat "$work/make.log" >&2; fail "make build needs GoogleTest or failed"; }
[ -x "$work/build/quiralen" ] || fail "make build made no program"
[ ! -e "$work/build/tests" ] || fail "make build configured the tests"

mkdir "$work/run"
cp "$source/examples/BEISPIEL.DAT" "$work/run/"
status=0
(cd "$work/run" && printf 'BEISPIEL\r' | setsid -w "$work/build/quiralen" >"$work/stdout") ||
  status=$?
[ "$status" -eq 0 ] || fail "the program ended with exit code $status"
cmp -s "$work/run/BEISPIEL.LST" "$source/examples/BEISPIEL.LST" ||
  fail "BEISPIEL.LST differs from examples/BEISPIEL.LST"

echo "program alone: passed"
