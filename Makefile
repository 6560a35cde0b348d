# Set-up and everyday commands; see README.md.
JOBS      ?= $(shell nproc)
ASAN_DIR  := build/asan
REL_DIR   := build/release
BENCH_DIR := build/bench
FUZZ_DIR  := build/fuzz
# Seconds each fuzz target runs for: make fuzz FUZZ_SECONDS=600
FUZZ_SECONDS ?= 60
CMAKE_GEN := -G Ninja

export ASAN_OPTIONS  ?= detect_leaks=1:abort_on_error=0:strict_string_checks=1
export LSAN_OPTIONS  ?= suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS ?= print_stacktrace=1:halt_on_error=1

.PHONY: deps build test run bench fuzz clean

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(REL_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DTAVRO_TESTS=OFF
	cmake --build $(REL_DIR) -j $(JOBS)

test: deps
	cmake -S . -B $(ASAN_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DTAVRO_SANITIZE=ON -DTAVRO_WERROR=ON
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j $(JOBS)

run: build
	scripts/run-with-simulator.sh $(REL_DIR)/bin

bench: deps
	cmake -S . -B $(BENCH_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DTAVRO_TESTS=OFF -DTAVRO_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	scripts/run-benchmarks.sh $(BENCH_DIR)/bin

# Not part of test: Debian's clang with libFuzzer, each target for FUZZ_SECONDS. Findings
# (crash-*, leak-*, timeout-* files) land in $(FUZZ_DIR)/findings; the corpora grow in
# $(FUZZ_DIR)/corpus from one run to the next.
fuzz:
	@scripts/install-deps.sh fuzz
	cmake -S . -B $(FUZZ_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DTAVRO_TESTS=OFF -DTAVRO_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_scenario fuzz_packets fuzz_lecture
	mkdir -p $(FUZZ_DIR)/corpus/scenario $(FUZZ_DIR)/corpus/packets $(FUZZ_DIR)/corpus/lecture $(FUZZ_DIR)/findings
	cp -n simulator/scenarios/*.xml $(FUZZ_DIR)/corpus/scenario/ 2>/dev/null || true
	cd $(FUZZ_DIR)/findings && ASAN_OPTIONS=detect_leaks=1 ../bin/fuzz_scenario -max_total_time=$(FUZZ_SECONDS) \
	  -max_len=65536 -timeout=20 -dict=$(CURDIR)/simulator/fuzz/scenario.dict ../corpus/scenario
	cd $(FUZZ_DIR)/findings && ASAN_OPTIONS=detect_leaks=0 ../bin/fuzz_packets -max_total_time=$(FUZZ_SECONDS) \
	  -max_len=16384 -timeout=20 ../corpus/packets
	cd $(FUZZ_DIR)/findings && ASAN_OPTIONS=detect_leaks=1 ../bin/fuzz_lecture -max_total_time=$(FUZZ_SECONDS) \
	  -max_len=140000 -timeout=20 -dict=$(CURDIR)/chart/model/fuzz/lecture.dict ../corpus/lecture

clean:
	rm -rf build
