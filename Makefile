# The two set-up commands: `make run` and `make test`. Each installs what is missing, configures and builds.
PRESET ?= default
BUILD := build
ARGS ?=

# With no display the game runs headless for a minute of game time and prints its log.
ifeq ($(strip $(DISPLAY)$(WAYLAND_DISPLAY)),)
RUN_DEFAULTS := --headless --seconds 60
endif

.PHONY: deps configure build run test asan bench fuzz format clean

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

run: build
	$(BUILD)/app/runewake $(RUN_DEFAULTS) $(ARGS)

test: build
	ctest --preset $(PRESET)

asan:
	@$(MAKE) --no-print-directory test PRESET=asan BUILD=build-asan

bench: build
	$(BUILD)/bench/runewake-bench --benchmark_out=$(BUILD)/bench.json --benchmark_out_format=json $(ARGS)

fuzz: deps
	@scripts/run-fuzzers $(or $(FUZZ_SECONDS),30)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build build-debug build-asan build-fuzz
