# The two commands of the README. Everything else is CMake's business.
BUILD_DIR := build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench clean format format-check screenshots

all: build

deps:
	@bash tools/deps.sh

configure: deps
	@test -f $(BUILD_DIR)/build.ninja || cmake --preset default

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/app/brumbolt $(ARGS)

# --no-tests=error: a run that finds no test is a failure, not a silent pass. An unformatted file
# fails the run before anything builds.
test: format-check build
	ctest --test-dir $(BUILD_DIR) --output-on-failure --no-tests=error -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

# Offscreen pictures of the front end and of levels 1 to 3 at fixed moments, in build/screenshots.
screenshots: build
	@bash tools/screenshots.sh $(BUILD_DIR) $(BUILD_DIR)/screenshots

format: deps
	@bash tools/format.sh --fix

format-check: deps
	@bash tools/format.sh

clean:
	rm -rf $(BUILD_DIR)
