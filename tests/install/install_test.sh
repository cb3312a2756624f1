#!/bin/sh
# Installs the program as a user does: in a fresh clone of the source tree
# (what is committed; changes not yet committed are not part of it), make
# build alone, then make install into a staging folder with PREFIX=/usr.
# Checks the installed files, runs the installed program on the small
# example with its base name piped in, compares the three reports with the
# reference outputs in examples/, and checks that the installed manual page
# formats without a single warning. Then make uninstall must remove all
# that the installation put there and nothing else: not what the user made
# or changed there, nor anything outside it; also after an installation
# that failed on the way. Last, make deb builds
# the Debian package in the same tree; the test checks that it holds what a
# Debian package holds and lets lintian check it: any error or warning
# fails.
#
# Usage: install_test.sh SOURCE_DIR
set -eu

source=$1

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

# The clone, of the commit that is checked out (even a detached one); a tree
# that is no git checkout is copied without its build folders.
clone=$work/clone
if [ -e "$source/.git" ]; then
  command -v git >/dev/null 2>&1 ||
    fail "git is missing; install it with: sudo apt-get install git"
  commit=$(git -C "$source" rev-parse HEAD)
  git clone -q --no-checkout "$source" "$clone" &&
    git -C "$clone" checkout -q --detach "$commit" ||
    fail "cannot clone $source"
else
  mkdir "$clone"
  (cd "$source" && tar --exclude='./build*' -cf - .) | tar -C "$clone" -xf -
fi

# A make of its own, not a part of the make that may run this test, with
# nothing to read on its standard input.
clone_make() {  # clone_make LOG TARGET [VARIABLE=VALUE...]
  log=$1
  shift
  env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS make -C "$clone" --no-print-directory \
    JOBS=2 "$@" </dev/null >"$work/$log" 2>&1
}

clone_make build.log build || { cat "$work/build.log" >&2; fail "make build failed"; }

# An installation beside a program of someone else's.
root=$work/root
mkdir -p "$root/usr/bin"
echo 'another program' >"$root/usr/bin/other"
clone_make install.log install DESTDIR="$root" PREFIX=/usr ||
  { cat "$work/install.log" >&2; fail "make install failed"; }

program=$root/usr/bin/quiralen
manual=$root/usr/share/man/man1/quiralen.1.gz
doc=$root/usr/share/doc/quiralen
[ -x "$program" ] || fail "no executable $program"
[ -f "$manual" ] || fail "no compressed manual page $manual"
gzip -dc "$manual" | cmp -s - "$clone/man/quiralen.1" ||
  fail "the installed manual page differs from man/quiralen.1"
[ -f "$doc/copyright" ] || fail "no $doc/copyright"
gzip -dc "$doc/changelog.gz" | cmp -s - "$clone/packaging/changelog" ||
  fail "the installed changelog differs from packaging/changelog"
for example in BEISPIEL.DAT SAISON.DAT; do
  cmp -s "$doc/examples/$example" "$clone/examples/$example" ||
    fail "$doc/examples/$example differs from examples/$example"
done

# The run, in a session of its own so that it has no controlling terminal
# and takes the base name from the pipe; CR ends the line like Enter.
mkdir "$work/run"
cp "$clone/examples/BEISPIEL.DAT" "$work/run/"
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
  cmp "$work/run/$report" "$clone/examples/$report" ||
    fail "$report differs from examples/$report"
done

# Any warning of groff's, on any category, fails the manual page.
gzip -dc "$manual" >"$work/quiralen.1"
groff -man -ww -z "$work/quiralen.1" >"$work/groff.log" 2>&1 ||
  { cat "$work/groff.log" >&2; fail "groff failed on the manual page"; }
[ ! -s "$work/groff.log" ] ||
  { cat "$work/groff.log" >&2; fail "groff warns about the manual page"; }

# A report the user made in an installed folder, an installed example the
# user edited in place, and a record that names a file outside the
# installation (DESTDIR followed by PREFIX); then make uninstall: what stays
# is the other program with its folders, the report and the edited example
# with the folders that hold them, and the file outside.
cp "$work/run/BEISPIEL.LST" "$doc/examples/"
printf ' Partie 3\r\n' >>"$doc/examples/SAISON.DAT"
cp "$doc/examples/SAISON.DAT" "$work/edited"
echo 'not installed' >"$work/outside"
set -- "$clone"/build/installed-*.files
[ "$#" -eq 1 ] && [ -f "$1" ] || fail "make install left no record of its files"
printf '%s\n' "$work/outside" >>"$1"
clone_make uninstall.log uninstall DESTDIR="$root" PREFIX=/usr ||
  { cat "$work/uninstall.log" >&2; fail "make uninstall failed"; }
(cd "$root" && find . | LC_ALL=C sort) >"$work/left"
printf '%s\n' . ./usr ./usr/bin ./usr/bin/other ./usr/share ./usr/share/doc \
  ./usr/share/doc/quiralen ./usr/share/doc/quiralen/examples \
  ./usr/share/doc/quiralen/examples/BEISPIEL.LST \
  ./usr/share/doc/quiralen/examples/SAISON.DAT >"$work/expected"
diff "$work/expected" "$work/left" >&2 ||
  fail "make uninstall did not leave exactly the other program, the report and the edited example (diff: expected, left)"
[ "$(cat "$root/usr/bin/other")" = 'another program' ] ||
  fail "make uninstall changed the other program"
cmp -s "$doc/examples/BEISPIEL.LST" "$clone/examples/BEISPIEL.LST" ||
  fail "make uninstall changed the report"
cmp -s "$doc/examples/SAISON.DAT" "$work/edited" || fail "make uninstall changed the edited example"
grep -qF "Keeping: $doc/examples/SAISON.DAT (changed since it was installed)" "$work/uninstall.log" ||
  { cat "$work/uninstall.log" >&2; fail "make uninstall does not say that it keeps the edited example"; }
[ "$(cat "$work/outside")" = 'not installed' ] ||
  fail "make uninstall removed a file outside the installation"

# An installation that fails on the way (a file where a folder of it should
# be, as a full disk stops it after the program): make uninstall removes
# what it copied and leaves the file that was in the way.
failing=$work/failing
mkdir -p "$failing/usr/share"
echo 'in the way' >"$failing/usr/share/man"
if clone_make install-failing.log install DESTDIR="$failing" PREFIX=/usr; then
  fail "make install succeeded with a file where a folder should be"
fi
[ -f "$failing/usr/bin/quiralen" ] || fail "the failing installation copied no program first"
clone_make uninstall-failing.log uninstall DESTDIR="$failing" PREFIX=/usr ||
  { cat "$work/uninstall-failing.log" >&2; fail "make uninstall after a failed installation failed"; }
(cd "$failing" && find . | LC_ALL=C sort) >"$work/left"
printf '%s\n' . ./usr ./usr/share ./usr/share/man >"$work/expected"
diff "$work/expected" "$work/left" >&2 ||
  fail "make uninstall after a failed installation did not remove what it copied (diff: expected, left)"

# Into a DESTDIR that does not exist yet, twice, the second installation
# over the first (which created the folders): make uninstall leaves nothing
# behind, and a second one finds nothing to remove and says so.
fresh=$work/fresh
for round in 1 2; do
  clone_make install-fresh.log install DESTDIR="$fresh" PREFIX=/usr ||
    { cat "$work/install-fresh.log" >&2; fail "make install into a new folder failed ($round)"; }
done
[ -x "$fresh/usr/bin/quiralen" ] || fail "no executable $fresh/usr/bin/quiralen"
clone_make uninstall-fresh.log uninstall DESTDIR="$fresh" PREFIX=/usr ||
  { cat "$work/uninstall-fresh.log" >&2; fail "make uninstall of the new folder failed"; }
[ ! -e "$fresh" ] ||
  fail "make uninstall left behind: $(cd "$fresh" && find . | LC_ALL=C sort | tr '\n' ' ')"
if clone_make uninstall-again.log uninstall DESTDIR="$fresh" PREFIX=/usr; then
  fail "a second make uninstall succeeded"
fi
grep -q 'installed nothing with PREFIX=/usr DESTDIR=' "$work/uninstall-again.log" ||
  { cat "$work/uninstall-again.log" >&2; fail "a second make uninstall does not say why it fails"; }

# Uninstalling goes by the paths as the system finds them, not by their
# text: a record line with a ".." step that leads to a file and an empty
# folder beside the tree, and an examples folder that the user replaced by
# a link to a folder of their own (holding copies of the examples, the
# same bytes as installed, and a file of theirs): all of it stays, the
# link too, and make uninstall says why; the rest of the installation goes.
linked=$work/linked
clone_make install-linked.log install DESTDIR="$linked" PREFIX=/usr ||
  { cat "$work/install-linked.log" >&2; fail "make install into $linked failed"; }
examples=$linked/usr/share/doc/quiralen/examples
mkdir "$work/mine"
cp "$examples"/* "$work/mine/"
echo 'my own' >"$work/mine/NOTIZ.TXT"
(cd "$work/mine" && sha256sum -- *) >"$work/mine.sums"
rm -r "$examples"
ln -s "$work/mine" "$examples"
echo 'not installed' >"$linked/victim"
mkdir "$linked/vdir"
record=
for destination in "$clone"/build/installed-*.destination; do
  [ "$(cat "$destination")" = "PREFIX=/usr DESTDIR=$linked" ] && record=${destination%.destination}
done
[ -n "$record" ] || fail "make install into $linked left no record"
printf '%s\n' "$linked/usr/../victim" >>"$record.files"
printf '%s\n' "$linked/usr/../vdir" >>"$record.directories"
clone_make uninstall-linked.log uninstall DESTDIR="$linked" PREFIX=/usr ||
  { cat "$work/uninstall-linked.log" >&2; fail "make uninstall of $linked failed"; }
(cd "$linked" && find . | LC_ALL=C sort) >"$work/left"
printf '%s\n' . ./usr ./usr/share ./usr/share/doc ./usr/share/doc/quiralen \
  ./usr/share/doc/quiralen/examples ./vdir ./victim >"$work/expected"
diff "$work/expected" "$work/left" >&2 ||
  fail "make uninstall did not keep exactly the linked folder, the file and the folder beside the tree (diff: expected, left)"
[ -L "$examples" ] || fail "make uninstall did not keep the link in place of the examples folder"
[ "$(cat "$linked/victim")" = 'not installed' ] || fail "make uninstall changed the file beside the tree"
(cd "$work/mine" && sha256sum -c --quiet "$work/mine.sums") ||
  fail "make uninstall changed the user's own folder behind the link"
grep -qF "Keeping: $examples/BEISPIEL.DAT (the folder $examples is a symbolic link to $work/mine" \
  "$work/uninstall-linked.log" ||
  { cat "$work/uninstall-linked.log" >&2; fail "make uninstall does not say that it keeps the linked folder"; }

# The Debian package, built from the same tree.
clone_make deb.log deb || { cat "$work/deb.log" >&2; fail "make deb failed"; }
set -- "$clone"/build/quiralen_*.deb
[ -f "$1" ] || fail "make deb made no package"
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
# Errors and warnings fail the test; notes are shown. (lintian warns on
# standard error that it runs as root; that is no finding.)
lintian --fail-on error,warning "$package" >"$work/lintian.log" 2>/dev/null ||
  { cat "$work/lintian.log" >&2; fail "lintian reports errors or warnings in the package"; }
cat "$work/lintian.log"

echo "install test: passed"
