#!/bin/sh
# Installs the build into a temporary prefix, runs the installed program on
# the small example with its base name piped in, compares the three reports
# with the reference outputs in examples/, and checks that the installed
# manual page formats without a single warning. Then builds the Debian
# package, checks that it holds what a Debian package holds, and lets
# lintian check it: any error fails.
#
# Usage: install_test.sh BUILD_DIR SOURCE_DIR [CMAKE [CPACK]]
set -eu

build=$1
source=$2
cmake=${3:-cmake}
cpack=${4:-cpack}

fail() {
  echo "install test: $*" >&2
  exit 1
}

command -v groff >/dev/null 2>&1 ||
  fail "groff is missing; install it with: sudo apt-get install groff-base"
command -v setsid >/dev/null 2>&1 ||
  fail "setsid is missing; install it with: sudo apt-get install util-linux"
command -v lintian >/dev/null 2>&1 ||
  fail "lintian is missing; install it with: sudo apt-get install lintian"
command -v dpkg-shlibdeps >/dev/null 2>&1 ||
  fail "dpkg-shlibdeps is missing; install it with: sudo apt-get install dpkg-dev"

work=$(mktemp -d -t quiralen-install-XXXXXX)
trap 'rm -rf "$work"' EXIT INT TERM
prefix=$work/prefix

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }

program=$prefix/bin/quiralen
manual=$prefix/share/man/man1/quiralen.1.gz
doc=$prefix/share/doc/quiralen
[ -x "$program" ] || fail "no executable $program"
[ -f "$manual" ] || fail "no compressed manual page $manual"
gzip -dc "$manual" | cmp -s - "$source/man/quiralen.1" ||
  fail "the installed manual page differs from man/quiralen.1"
[ -f "$doc/copyright" ] || fail "no $doc/copyright"
gzip -dc "$doc/changelog.gz" | cmp -s - "$source/packaging/changelog" ||
  fail "the installed changelog differs from packaging/changelog"
for example in BEISPIEL.DAT SAISON.DAT; do
  cmp -s "$doc/examples/$example" "$source/examples/$example" ||
    fail "$doc/examples/$example differs from examples/$example"
done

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
gzip -dc "$manual" >"$work/quiralen.1"
groff -man -ww -z "$work/quiralen.1" >"$work/groff.log" 2>&1 ||
  { cat "$work/groff.log" >&2; fail "groff failed on the manual page"; }
[ ! -s "$work/groff.log" ] ||
  { cat "$work/groff.log" >&2; fail "groff warns about the manual page"; }

# The Debian package, built from the same tree.
"$cpack" -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" \
  >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
set -- "$work"/package/quiralen_*.deb
[ -f "$1" ] || fail "cpack made no package"
package=$1
dpkg-deb -c "$package" | awk '{ print $6 }' >"$work/contents"
for path in ./usr/bin/quiralen ./usr/share/man/man1/quiralen.1.gz \
  ./usr/share/doc/quiralen/copyright ./usr/share/doc/quiralen/changelog.gz \
  ./usr/share/doc/quiralen/examples/BEISPIEL.DAT \
  ./usr/share/doc/quiralen/examples/SAISON.DAT \
  ./usr/share/doc/quiralen/examples/VEREIN.DAT; do
  grep -qx "$path" "$work/contents" || fail "the package lacks $path"
done
# The program links utf8proc: the package must depend on its library.
dpkg-deb -f "$package" Depends | grep -q 'libutf8proc' ||
  fail "the package does not depend on utf8proc's library: $(dpkg-deb -f "$package" Depends)"
# Errors fail the test; warnings and notes are shown. (lintian warns on
# standard error that it runs as root; that is no finding.)
lintian --fail-on error "$package" >"$work/lintian.log" 2>/dev/null ||
  { cat "$work/lintian.log" >&2; fail "lintian reports errors in the package"; }
cat "$work/lintian.log"

echo "install test: passed"
