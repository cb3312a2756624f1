# The two commands of the README:
#   make run    builds the program and starts it in examples/
#   make test   builds everything and runs every test: the unit tests under
#               AddressSanitizer and UndefinedBehaviorSanitizer, a short
#               fuzzing session, then the unit and end-to-end tests
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test check sanitize-test fuzz clean

all: build

build:
	@tools/ensure-tools
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd examples && ../$(BUILD)/quiralen

# The release suite runs last, so that its summary closes the output.
test: sanitize-test fuzz check

# The release build with every test.
check:
	@tools/ensure-tools --tests
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The unit tests built with the sanitizers.
sanitize-test:
	@tools/ensure-tools --tests
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DQUIRALEN_SANITIZE=ON >/dev/null
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) -LE 'e2e|install'

# A bounded fuzzing session over the seed corpus; any finding fails.
fuzz:
	@tools/ensure-tools --tests
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DQUIRALEN_FUZZ=ON -DQUIRALEN_TESTS=OFF >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target pipeline_fuzzer
	rm -rf $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/findings
	mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/findings
	$(FUZZ_BUILD)/fuzz/pipeline_fuzzer -max_total_time=$(FUZZ_SECONDS) \
	  -max_len=8192 -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_BUILD)/findings/ \
	  $(FUZZ_BUILD)/corpus fuzz/corpus fuzz/regressions

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
