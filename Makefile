# The two commands of the README. Everything else is CMake's business.
BUILD_DIR := build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench clean format format-check soak check-asan clang fuzz screenshots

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

# Offscreen pictures of the front end and of levels 1 to 5, 7, 12 and 13 at fixed moments, in build/screenshots.
screenshots: build
	@bash tools/screenshots.sh $(BUILD_DIR) $(BUILD_DIR)/screenshots

# A long monkey run per seed across the game; fails when any seed finds something (its report
# and data folder stay for a look).
SOAK_EVENTS ?= 200000
SOAK_SEEDS ?= 1 2 3 4
soak: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target brumbolt
	@status=0; for s in $(SOAK_SEEDS); do \
	  echo "== monkey seed $$s, $(SOAK_EVENTS) events"; \
	  log=$(BUILD_DIR)/soak-$$s.log; \
	  ./$(BUILD_DIR)/app/brumbolt --monkey $(SOAK_EVENTS) --seed $$s > $$log 2>&1 || status=1; \
	  grep -v '^\[t=' $$log || true; \
	done; exit $$status

# The engine and game tests and a monkey run built with the address and undefined-behaviour
# sanitizers. Undefined behaviour stops the test that hits it. Leaks inside the GL driver (not
# ours) are suppressed by its name in tools/lsan.supp; the driver is unloaded before the leak
# check, which then cannot name it, so Mesa's software driver is preloaded to stay.
ASAN_DIR := build-asan
GL_DRIVER := $(firstword $(wildcard /usr/lib/*/dri/swrast_dri.so))
SAN_ENV := ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0 \
  $(if $(GL_DRIVER),LD_PRELOAD=$(GL_DRIVER))
check-asan: deps
	@test -f $(ASAN_DIR)/build.ninja || cmake --preset asan
	@cmake --build $(ASAN_DIR) -j $(JOBS)
	$(SAN_ENV) ctest --test-dir $(ASAN_DIR) --output-on-failure --no-tests=error -j $(JOBS)
	@$(SAN_ENV) ./$(ASAN_DIR)/app/brumbolt --monkey 3000 --seed 1 > $(ASAN_DIR)/monkey.log 2>&1; \
	  status=$$?; grep -v '^\[t=' $(ASAN_DIR)/monkey.log || true; exit $$status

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
