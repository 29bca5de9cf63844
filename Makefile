# Top-level commands. Every target first makes sure the build tools are installed.
BUILD  ?= build
ASAN   ?= build-asan
JOBS   ?= $(shell nproc)
MAKEFLAGS += --no-print-directory

.PHONY: all configure build test bench run setup clean

all: build

setup:
	@scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

# Every test, in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
test: setup
	@cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRL_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN) -j$(JOBS)
	@cd $(ASAN) && ctest --output-on-failure -j$(JOBS)

# Benchmarks: run by hand, never as tests.
bench: build
	@scripts/run-bench.sh $(BUILD)

# The programs only (not the tests and benchmarks), then the demo.
run: configure
	@cmake --build $(BUILD) -j$(JOBS) --target programs
	@scripts/run-demo.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN)
