#!/bin/sh
# Installs the build into a temporary prefix, runs the installed program on
# the small example with its base name piped in, compares the three reports
# with the reference outputs in examples/, and checks that the installed
# manual page formats without a single warning.
#
# Usage: install_test.sh BUILD_DIR SOURCE_DIR [CMAKE]
set -eu

build=$1
source=$2
cmake=${3:-cmake}

fail() {
  echo "install test: $*" >&2
  exit 1
}

command -v groff >/dev/null 2>&1 ||
  fail "groff is missing; install it with: sudo apt-get install groff-base"
command -v setsid >/dev/null 2>&1 ||
  fail "setsid is missing; install it with: sudo apt-get install util-linux"

work=$(mktemp -d -t quiralen-install-XXXXXX)
trap 'rm -rf "$work"' EXIT INT TERM
prefix=$work/prefix

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }

program=$prefix/bin/quiralen
manual=$prefix/share/man/man1/quiralen.1
[ -x "$program" ] || fail "no executable $program"
[ -f "$manual" ] || fail "no manual page $manual"
cmp -s "$manual" "$source/man/quiralen.1" ||
  fail "the installed manual page differs from man/quiralen.1"

# The run, in a session of its own so that it has no controlling terminal
# and takes the base name from the pipe; CR ends the line like Enter.
mkdir "$work/run"
cp "$source/examples/BEISPIEL.DAT" "$work/run/"
status=0
(cd "$work/run" && printf 'BEISPIEL\r' | setsid -w "$program" >"$work/stdout") ||
  status=$?
[ "$status" -eq 0 ] ||
  fail "the installed program ended with exit code $status: $(cat "$work/stdout")"
[ ! -s "$work/stdout" ] ||
  fail "the installed program wrote to standard output: $(cat "$work/stdout")"
for extension in PAR LST HTM; do
  report=BEISPIEL.$extension
  [ -f "$work/run/$report" ] || fail "the run wrote no $report"
  cmp "$work/run/$report" "$source/examples/$report" ||
    fail "$report differs from examples/$report"
done

# Any warning of groff's, on any category, fails the manual page.
groff -man -ww -z "$manual" >"$work/groff.log" 2>&1 ||
  { cat "$work/groff.log" >&2; fail "groff failed on the manual page"; }
[ ! -s "$work/groff.log" ] ||
  { cat "$work/groff.log" >&2; fail "groff warns about the manual page"; }

echo "install test: passed"
