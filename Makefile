# The two set-up commands: `make run` and `make test`. Each installs what is missing, configures and builds.
PRESET ?= default
BUILD := build
ARGS ?=
# Where `make run` keeps the saved game, so that progress survives from one run to the next.
DATA_DIR ?= $(HOME)/.local/share/runewake

# `make run` builds only what it runs. Without a display the game runs headless for a minute of game time
# and plays the shipped demo input, unless ARGS names an input of its own.
RUN_TARGETS := runewake runewake-asset
DEMO_INPUT := assets/demo/Demo.input.json
HAS_DISPLAY := $(or $(DISPLAY),$(WAYLAND_DISPLAY),$(SDL_VIDEODRIVER))
RUN_INPUT := $(if $(HAS_DISPLAY)$(findstring --input,$(ARGS)),,--input $(DEMO_INPUT))

.PHONY: deps configure build build-run run test asan bench bench-smoke fuzz screenshots format format-check clean

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

build-run: configure
	@cmake --build --preset $(PRESET) --target $(RUN_TARGETS)

run: build-run
	$(BUILD)/app/runewake --data-dir "$(DATA_DIR)" $(RUN_INPUT) $(ARGS)

test: build
	ctest --preset $(PRESET)

asan:
	@$(MAKE) --no-print-directory test PRESET=asan BUILD=build-asan

bench: build
	$(BUILD)/bench/runewake-bench --benchmark_out=$(BUILD)/bench.json --benchmark_out_format=json $(ARGS)

# Every benchmark once and briefly (about 15 s), so that none stops building or running unnoticed; a
# benchmark that reports an error fails it.
bench-smoke: build
	$(BUILD)/bench/runewake-bench --benchmark_min_time=0.01 --benchmark_out=$(BUILD)/bench-smoke.json \
		--benchmark_out_format=json
	@! grep -q '"error_occurred": true' $(BUILD)/bench-smoke.json || \
		{ echo "bench-smoke: a benchmark reported an error" >&2; exit 1; }

# `make screenshots` plays the demo offscreen, landscape (1280x720) and portrait (720x1280, the same demo with
# the buttons where a portrait screen has them), each from a fresh data folder, and keeps the chosen frames in
# docs/images/: the player fallen to the mage, and the level-up with three spells cooling down.
SCREENSHOT_FRAMES ?= 1530 3060
DEMO_PORTRAIT_INPUT := assets/demo/Demo.portrait.input.json

screenshots: build-run
	@mkdir -p docs/images
	@for view in landscape portrait; do \
	  if [ $$view = portrait ]; then script=$(DEMO_PORTRAIT_INPUT); else script=$(DEMO_INPUT); fi; \
	  for frame in $(SCREENSHOT_FRAMES); do \
	    picture=docs/images/demo-$$view-$$frame.png; data=$$(mktemp -d); \
	    if SDL_VIDEODRIVER=offscreen $(BUILD)/app/runewake --data-dir "$$data" --input $$script \
	         --frames $$frame --screenshot $$picture >"$$data.log" 2>&1; then \
	      echo "$$picture"; rm -rf "$$data" "$$data.log"; \
	    else \
	      cat "$$data.log"; rm -rf "$$data" "$$data.log"; exit 1; \
	    fi; \
	  done; \
	done

fuzz: deps
	@scripts/run-fuzzers $(or $(FUZZ_SECONDS),30)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

format-check:
	@git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build build-debug build-asan build-fuzz
