# The two commands of the README:
#   make run    builds the program alone and starts it in examples/
#   make test   builds everything and runs every test: the unit tests under
#               AddressSanitizer and UndefinedBehaviorSanitizer, a short
#               fuzzing session, then the unit and end-to-end tests; it ends
#               with a summary of the three
# and those of its installation:
#   make install     the program, its manual page and its documents into
#                    DESTDIR followed by PREFIX
#   make uninstall   removes what make install installed there
#   make deb         the Debian package, in $(BUILD)/
#   make windows     the program for Windows, cross-built, and its zip, in
#                    $(WINDOWS_BUILD)/
#   make release     the package, the Windows zip, the source tarball of the
#                    commit and their SHA256SUMS, in $(DIST)/
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
WINDOWS_BUILD ?= build-windows
RELEASE_BUILD ?= build-release
DIST ?= dist
# GoogleTest's sources as Debian's googletest package installs them, for
# the unit tests of the Windows build.
GOOGLETEST_SOURCE ?= /usr/src/googletest
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# More options for every CMake configuration.
CMAKE_ARGS ?=
# Where make install puts the files, as in the GNU conventions: PREFIX is
# the tree the program runs from, DESTDIR (empty, or set on the command line
# or in the environment) a folder the tree is staged under. PREFIX is not
# taken from the environment, where it often means something else.
PREFIX = /usr/local

.PHONY: all build run test check sanitize-test fuzz clean install uninstall deb windows \
  windows-test release release-test

all: build

# The program alone, with all that installing it and packaging it need (the
# compressed manual page and changelog): no tests configured, so GoogleTest
# is not needed.
build:
	@tools/ensure-tools
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIRALEN_TESTS=OFF \
	  $(CMAKE_ARGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target installable

run: build
	cd examples && $(abspath $(BUILD))/quiralen

# Every stage, each one even when an earlier one failed, then one summary.
# The tools of all stages are installed first, in one go.
test:
	@tools/ensure-tools --all
	@MAKE="$(MAKE)" SANITIZE_BUILD=$(SANITIZE_BUILD) FUZZ_BUILD=$(FUZZ_BUILD) \
	  BUILD=$(BUILD) tools/run-tests

# The release build with every test.
check:
	@tools/ensure-tools --tests
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIRALEN_TESTS=ON \
	  $(CMAKE_ARGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE windows

# The unit tests built with the sanitizers.
sanitize-test:
	@tools/ensure-tools --unit-tests
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DQUIRALEN_SANITIZE=ON $(CMAKE_ARGS) >/dev/null
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) -LE 'e2e|install'

# A bounded fuzzing session; any finding fails. The seeds are the reader's
# and the rating's fixtures, read where they are, the examples' results files
# (copied into the session's own corpus, since their folder holds reports
# too), and fuzz/corpus. The fuzzer's own output goes to $(FUZZ_BUILD)/fuzz.log
# and is shown only when it finds something.
fuzz:
	@tools/ensure-tools --fuzz
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DQUIRALEN_FUZZ=ON -DQUIRALEN_TESTS=OFF $(CMAKE_ARGS) >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target pipeline_fuzzer
	rm -rf $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/findings
	mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/findings
	cp examples/*.DAT $(FUZZ_BUILD)/corpus/
	@echo "fuzzing for $(FUZZ_SECONDS) s (output in $(FUZZ_BUILD)/fuzz.log)"
	@$(FUZZ_BUILD)/fuzz/pipeline_fuzzer -max_total_time=$(FUZZ_SECONDS) \
	  -max_len=8192 -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_BUILD)/findings/ \
	  $(FUZZ_BUILD)/corpus tests/fixtures/reader tests/fixtures/rating \
	  fuzz/corpus fuzz/regressions >$(FUZZ_BUILD)/fuzz.log 2>&1 || \
	  { cat $(FUZZ_BUILD)/fuzz.log; echo "fuzzing: the fuzzer found something;" \
	    "the input is in $(FUZZ_BUILD)/findings/"; exit 1; }
	@echo "fuzzing: $$(sed -n 's/^stat::number_of_executed_units: *//p' \
	  $(FUZZ_BUILD)/fuzz.log) runs, nothing found"

# make uninstall takes the same PREFIX and DESTDIR as the make install it
# undoes; what it removes is recorded in $(BUILD)/ (tools/installation).
install: build
	@tools/installation install $(BUILD) "$(PREFIX)" "$(DESTDIR)"

uninstall:
	@tools/installation uninstall $(BUILD) "$(PREFIX)" "$(DESTDIR)"

deb: build
	@tools/ensure-tools --package
	cd $(BUILD) && umask 022 && cpack -G DEB

# The Windows build: cross-built with MinGW-w64, utf8proc from Debian's
# source package of the version that the Linux build links (fetched into
# the build folder), the program and its zip.
WINDOWS_CONFIGURE = tools/ensure-tools --windows && \
	tools/fetch-debian-source utf8proc libutf8proc-dev $(WINDOWS_BUILD)/utf8proc && \
	cmake --no-warn-unused-cli -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DQUIRALEN_UTF8PROC_SOURCE=$(abspath $(WINDOWS_BUILD))/utf8proc/source \
	  -DQUIRALEN_GOOGLETEST_SOURCE=$(GOOGLETEST_SOURCE) $(CMAKE_ARGS) >/dev/null

windows:
	@$(WINDOWS_CONFIGURE) -DQUIRALEN_TESTS=OFF
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target quiralen windows_zip

# The Windows build's tests under wine: its unit tests, then the program
# against the examples, the Linux build's reports and its runtime errors
# (tests/windows). The wine prefix is made once, in the build folder.
WINE_ENV = WINEPREFIX=$(abspath $(WINDOWS_BUILD))/wine WINEDEBUG=-all

windows-test:
	@tools/ensure-tools --windows --tests
	@$(WINDOWS_CONFIGURE) -DQUIRALEN_TESTS=ON
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	@tools/wine-prefix $(WINDOWS_BUILD)/wine
	cd $(WINDOWS_BUILD) && $(WINE_ENV) ctest --output-on-failure
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIRALEN_TESTS=ON \
	  -DQUIRALEN_WINDOWS_BUILD=$(abspath $(WINDOWS_BUILD)) $(CMAKE_ARGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target quiralen windows_e2e_tests
	cd $(BUILD) && $(WINE_ENV) ctest --output-on-failure -j $(JOBS) -L windows

# The release of the commit that is checked out, built from its own source
# tarball (what is committed; changes not yet committed are not part of
# it) in $(RELEASE_BUILD)/, into $(DIST)/ (tools/make-release).
release:
	@tools/ensure-tools --package --windows
	@MAKE="$(MAKE)" JOBS=$(JOBS) tools/make-release $(RELEASE_BUILD) $(DIST)

# The release built twice, in two clones with different folders, time
# zones, locales and umasks, and compared byte for byte
# (tools/release-test).
release-test:
	@tools/ensure-tools --package --windows
	@MAKE="$(MAKE)" JOBS=$(JOBS) tools/release-test $(RELEASE_BUILD)-test

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(WINDOWS_BUILD) $(BUILD)-logs \
	  $(RELEASE_BUILD) $(RELEASE_BUILD)-test
