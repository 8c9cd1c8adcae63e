# The two commands of the README. Everything else is CMake's business.
BUILD_DIR := build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench clean format format-check clang fuzz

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

# The same tree built and tested with clang (warnings as errors there too).
clang:
	@bash tools/deps.sh clang
	@test -f build-clang/build.ninja || cmake --preset clang
	@cmake --build build-clang -j $(JOBS)
	ctest --test-dir build-clang --output-on-failure --no-tests=error -j $(JOBS)

# The scene reader's fuzz target for FUZZ_SECONDS. New inputs go to build-fuzz/corpus, inputs
# that crash or hang to build-fuzz/crashes; keep those under tests/fixtures/hostile/found so the
# normal suite replays them. The game's scenes, templates and the kept inputs are the seeds.
FUZZ_DIR := build-fuzz
FUZZ_SECONDS ?= 60
fuzz:
	@bash tools/deps.sh clang
	@test -f $(FUZZ_DIR)/build.ninja || cmake --preset fuzz
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target scene_fuzz
	@mkdir -p $(FUZZ_DIR)/corpus $(FUZZ_DIR)/crashes
	$(FUZZ_DIR)/fuzz/scene_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=20 -rss_limit_mb=2048 \
	  -dict=fuzz/scene.dict -artifact_prefix=$(FUZZ_DIR)/crashes/ $(FUZZ_DIR)/corpus \
	  assets/scenes assets/templates tests/fixtures/hostile


format: deps
	@bash tools/format.sh --fix

format-check: deps
	@bash tools/format.sh

clean:
	rm -rf $(BUILD_DIR)
