#!/bin/sh
# tools/ensure-tools on machines of the test's own making: a PATH that
# holds only the shell, ls, a fake id (root or not) and a fake apt-get that
# notes its arguments, and an empty root for the files that it looks for.
# With nothing installed, each option must ask for exactly its own
# packages, each once, with one apt-get update and one apt-get install;
# with the tools present it must install nothing; and not as root it must
# name the packages and fail without calling apt-get.
#
# Usage: ensure_tools_test.sh SOURCE_DIR
set -eu

script=$1/tools/ensure-tools
work=$(mktemp -d -t quiralen-ensure-tools-XXXXXX)
trap 'rm -rf "$work"' EXIT INT TERM

fail() {
  echo "ensure-tools test: $*" >&2
  exit 1
}

bin=$work/bin
mkdir -p "$bin" "$work/root"
for tool in sh ls; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
cat >"$bin/id" <<'FAKE'
#!/bin/sh
echo "$FAKE_UID"
FAKE
cat >"$bin/apt-get" <<'FAKE'
#!/bin/sh
echo "$*" >>"$APT_LOG"
FAKE
chmod +x "$bin/id" "$bin/apt-get"

# run UID OPTION...: ensure-tools on the fake machine; its exit status in
# $status, its output in $work/out, apt-get's calls in $work/apt.log.
run() {
  uid=$1
  shift
  : >"$work/apt.log"
  status=0
  PATH=$bin ENSURE_TOOLS_ROOT=$work/root FAKE_UID=$uid APT_LOG=$work/apt.log \
    "$bin/sh" "$script" "$@" >"$work/out" 2>&1 || status=$?
}

# The packages of the install call, one a line, sorted (duplicates kept).
installed() {
  sed -n 's/^install -y -q //p' "$work/apt.log" | tr ' ' '\n' | LC_ALL=C sort
}

base="cmake g++ make ninja-build pkg-config libutf8proc-dev"
unit_tests="libgtest-dev libgmock-dev unicode-data bzip2"
package="dpkg-dev file git"
fuzz="clang libclang-rt-14-dev"
tests="$unit_tests $package tmux groff-base libxml2-utils w3c-sgml-lib lintian"
windows="g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine64 wine googletest dpkg-dev zip"
all="$tests $fuzz wine64 wine g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix googletest zip"

# OPTIONS|PACKAGES beyond the program's own
while IFS='|' read -r options packages; do
  # shellcheck disable=SC2086
  run 0 $options
  [ "$status" -eq 0 ] || { cat "$work/out" >&2; fail "ensure-tools $options failed ($status)"; }
  # shellcheck disable=SC2086
  printf '%s\n' $base $packages | LC_ALL=C sort >"$work/expected"
  installed >"$work/got"
  diff "$work/expected" "$work/got" >&2 ||
    fail "ensure-tools $options installs other packages than its own (diff: expected, installed)"
  [ "$(grep -c '^update' "$work/apt.log")" -eq 1 ] && [ "$(wc -l <"$work/apt.log")" -eq 2 ] ||
    { cat "$work/apt.log" >&2; fail "ensure-tools $options does not make one update and one install"; }
done <<TABLE
|
--unit-tests|$unit_tests
--package|$package
--fuzz|$fuzz
--tests|$tests
--windows|$windows
--package --windows|$package zip g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine64 wine googletest
--all|$all
TABLE

# The program's tools and the package's present: --package installs nothing.
for tool in cmake g++ make ninja dpkg-shlibdeps file git; do
  printf '#!/bin/sh\n' >"$bin/$tool"
  chmod +x "$bin/$tool"
done
printf '#!/bin/sh\nexit 0\n' >"$bin/pkg-config"
chmod +x "$bin/pkg-config"
run 0 --package
[ "$status" -eq 0 ] && [ ! -s "$work/apt.log" ] ||
  { cat "$work/out" "$work/apt.log" >&2; fail "ensure-tools --package installs though nothing is missing"; }

# The unit tests' files present under the root, bzip2 missing: only bzip2.
for file in /usr/include/gtest/gtest.h /usr/include/gmock/gmock.h \
  /usr/share/unicode/auxiliary/GraphemeBreakTest.txt; do
  mkdir -p "$work/root${file%/*}"
  : >"$work/root$file"
done
run 0 --unit-tests
[ "$status" -eq 0 ] && [ "$(installed)" = bzip2 ] ||
  { cat "$work/out" "$work/apt.log" >&2; fail "ensure-tools --unit-tests does not find the files under its root"; }

# Not root: the packages are named, apt-get is not called, the call fails.
rm "$bin/dpkg-shlibdeps" "$bin/file"
run 1000 --package
[ "$status" -eq 1 ] || fail "ensure-tools --package as a user ended with $status, not 1"
[ ! -s "$work/apt.log" ] || fail "ensure-tools called apt-get as a user"
grep -qx '  sudo apt-get install dpkg-dev file' "$work/out" ||
  { cat "$work/out" >&2; fail "ensure-tools --package as a user does not name dpkg-dev and file"; }

run 0 --packages
[ "$status" -eq 2 ] || fail "an unknown option ended with $status, not 2"

echo "ensure-tools test: passed"
