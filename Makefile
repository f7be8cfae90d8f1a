# Exhibit build entry points. `make demo` runs the sample lesson's tour and serves it; `make test`
# builds everything and runs every test. Dependencies are Debian packages,
# installed on first use by scripts/install-deps.sh.

SHELL := /bin/bash
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)

BUILD      ?= build
ASAN_BUILD ?= build-asan
WASM_BUILD ?= build-wasm
WEB_BUILD  ?= build-web
FUZZ_BUILD ?= build-fuzz
# make fuzz: seconds each fuzz target runs. make soak: frames of random input
# each module gets (the lesson joins when it is there).
FUZZ_SECONDS ?= 60
SOAK_FRAMES  ?= 1000000
SOAK_MODULES ?= samples/starter $(wildcard samples/plant-cell)
# make serve's module: the sample lesson once there is one, else the starter.
MODULE     ?= $(if $(wildcard samples/plant-cell/scene.json),samples/plant-cell,samples/starter)
PORT       ?= 8080
DEMO       ?= samples/plant-cell

# Sanitizer runs: report leaks and initialisation-order bugs, stop at the first
# undefined-behaviour report with a stack trace.
ASAN_OPTIONS  ?= detect_leaks=1:check_initialization_order=1:strict_init_order=1
UBSAN_OPTIONS ?= print_stacktrace=1:halt_on_error=1

.PHONY: all deps deps-wasm deps-web deps-fuzz deps-narration narration build test demo docs asan bench wasm web web-test web-bench serve fuzz soak clean

# Build progress is quiet: a step's output is kept and shown only when it
# fails (then in full), and its compiler warnings are shown either way.
# VERBOSE=1 shows everything as it goes.
define quiet
	@if [[ -n "$(VERBOSE)" ]]; then $(1); else \
	  log=$$(mktemp); \
	  if $(1) >"$$log" 2>&1; then grep -A4 -E 'warning:' "$$log" || true; rm -f "$$log"; \
	  else status=$$?; cat "$$log"; rm -f "$$log"; echo "make: failed: $(1)" >&2; exit $$status; fi; \
	fi
endef
CONFIGURE = cmake -G Ninja -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

all: build

deps:
	@bash scripts/install-deps.sh

deps-wasm:
	@bash scripts/install-deps.sh --wasm

deps-web:
	@bash scripts/install-deps.sh --web

deps-fuzz:
	@bash scripts/install-deps.sh --fuzz

deps-narration:
	@bash scripts/install-deps.sh --narration

# The lesson's narration spoken by espeak-ng from its language files (a clip
# is made again when its text changed), then the scene written with the
# measured lengths. The tests read the committed files, so only this needs
# espeak-ng and sox.
narration: deps-narration
	python3 samples/plant-cell/tools/make_narration.py
	python3 samples/plant-cell/tools/build_scene.py

# The build shows ninja's progress on one line (a line per tenth of the work
# when the output is no terminal); the full output is kept in $(BUILD)/build.log.
build: deps
	@echo "building in $(BUILD)/ (VERBOSE=1 shows every step; the full output goes to $(BUILD)/build.log)"
	$(call quiet,$(CONFIGURE))
	@if [[ -n "$(VERBOSE)" ]]; then cmake --build $(BUILD) -j$(JOBS); \
	else bash scripts/progress.sh $(BUILD)/build.log cmake --build $(BUILD) -j$(JOBS); fi

# ctest prints only the failed tests (with their output) and the summary; its
# full output is kept in $(BUILD)/ctest.log. The browser tests join when
# chromium is there (make deps-web installs it).
test: build
	@if [[ -n "$(VERBOSE)" ]]; then ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS); \
	else bash scripts/progress.sh --tests $(BUILD)/ctest.log ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS); fi
	@if command -v chromium >/dev/null 2>&1; then \
	  $(MAKE) --no-print-directory web-test; \
	else echo "test: chromium is not installed, so the browser tests did not run (make deps-web installs it)"; fi

# The demo: the plant-cell lesson's guided tour run headless, with its
# summary (TRANSCRIPT=1 prints every step, its log lines and what it showed or
# hid), then the lesson served in the web player on localhost (Ctrl-C ends
# it). A DEMO module without a tour.scenario.json is run and its log printed.
# Only the command is built for the tour: not the tests or the benchmarks.
demo: deps
	$(call quiet,$(CONFIGURE))
	$(call quiet,cmake --build $(BUILD) -j$(JOBS) --target exhibit)
	@if [[ -f $(DEMO)/tour.scenario.json ]]; then \
	  echo "the guided tour of $(DEMO), headless:"; \
	  $(BUILD)/player/exhibit test $(if $(TRANSCRIPT),--transcript) $(DEMO)/tour.scenario.json; \
	else $(BUILD)/player/exhibit run $(DEMO); fi
	@$(MAKE) --no-print-directory serve MODULE=$(DEMO)

# docs/components.md is the catalogue `exhibit types --markdown` prints; a
# test fails when it is stale.
docs: deps
	$(call quiet,$(CONFIGURE))
	$(call quiet,cmake --build $(BUILD) -j$(JOBS) --target exhibit)
	$(BUILD)/player/exhibit types --markdown > docs/components.md.new && mv docs/components.md.new docs/components.md
	$(BUILD)/player/exhibit schema > docs/exhibit.schema.json.new && mv docs/exhibit.schema.json.new docs/exhibit.schema.json
	@echo "docs/components.md and docs/exhibit.schema.json regenerated"

asan: export ASAN_OPTIONS := $(ASAN_OPTIONS)
asan: export UBSAN_OPTIONS := $(UBSAN_OPTIONS)
asan: deps
	cmake -G Ninja -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DEXHIBIT_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS)

bench: build
	@test -x $(BUILD)/bench/exhibit_bench || \
	  { echo "bench: $(BUILD)/bench/exhibit_bench was not built (does bench/CMakeLists.txt exist?)" >&2; exit 1; }
	$(BUILD)/bench/exhibit_bench

# libFuzzer targets built with clang in $(FUZZ_BUILD)/ (ASan and UBSan), each
# run for FUZZ_SECONDS from the committed corpus; any finding fails, and is
# kept in $(FUZZ_BUILD)/findings/ (docs/robustness.md says what to do with it).
fuzz: export ASAN_OPTIONS := $(ASAN_OPTIONS)
fuzz: export UBSAN_OPTIONS := $(UBSAN_OPTIONS)
fuzz: deps-fuzz
	$(call quiet,cmake -G Ninja -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DEXHIBIT_FUZZ=ON)
	$(call quiet,cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzzers)
	bash tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# SOAK_FRAMES frames of seeded random gestures per module: resident memory
# must stay flat after the warm-up and nothing may be logged as an error.
soak: build
	@for module in $(SOAK_MODULES); do \
	  $(BUILD)/tools/soak/exhibit_soak $$module --frames $(SOAK_FRAMES) || exit 1; \
	done

wasm: deps-wasm
	JOBS=$(JOBS) bash scripts/build-wasm.sh $(WASM_BUILD)

# The web player in $(WEB_BUILD)/dist; reports the download size and, with
# chromium, the first frame and the wasm step against the native one.
web: deps-web
	JOBS=$(JOBS) bash scripts/build-web.sh $(WEB_BUILD)
	@if command -v chromium >/dev/null 2>&1; then node web/scripts/measure.mjs $(WEB_BUILD)/dist $(BUILD); fi

# The browser tests: those written with playwright's API in Chromium; those
# written with the harness's page API (engines, offline) in Chromium, Firefox
# ESR and WebKitGTK where installed (an engine that is not says why it was
# skipped); EXHIBIT_ENGINES=firefox,webkit limits those.
web-test: web
	cd web && EXHIBIT_WEB_DIST=$(abspath $(WEB_BUILD))/dist EXHIBIT_BIN=$(abspath $(BUILD))/player/exhibit node --test tests/

# The web player beside <model-viewer> (a dev dependency) on the same
# generated .glb, side by side: bytes on the wire, first model frame, orbit
# frames, at 1x and 4x CPU throttling and on a slow network (RUNS runs each,
# alternating; about two minutes at the default 5); then the session
# recorder's cost per frame in the wasm and its bytes a minute
# (docs/recording.md). Not part of make test.
web-bench: web
	node web/scripts/bench-peer.mjs $(WEB_BUILD)/dist $(if $(RUNS),--runs $(RUNS))
	node web/scripts/bench-recorder.mjs $(WEB_BUILD)/dist

# Serves the player with MODULE (a module folder, served as it is) on
# localhost, building the web player first only when a source is newer than
# the built page. Ctrl-C ends it normally.
WEB_SOURCES = CMakeLists.txt engine behaviour player/web web/src web/index.html web/vite.config.js web/package.json scripts/build-web.sh
serve:
	@if [[ -f $(WEB_BUILD)/dist/index.html ]] && \
	   [[ -z "$$(find $(WEB_SOURCES) -newer $(WEB_BUILD)/dist/index.html -print -quit 2>/dev/null)" ]]; then \
	  echo "the web player in $(WEB_BUILD)/dist is up to date"; \
	else $(MAKE) --no-print-directory web; fi
	@trap 'true' INT TERM; node web/scripts/serve.mjs $(WEB_BUILD)/dist $(MODULE) --port $(PORT)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WASM_BUILD) $(WEB_BUILD) $(FUZZ_BUILD)
