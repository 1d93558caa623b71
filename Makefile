# Front door: make play, make test, make bench, make install, make package, make web.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
# Our builds hold every warning as an error; a plain cmake build does not.
WERROR = -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
# Tests draw offscreen and mix into a dummy sound device.
TEST_ENV = SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

.PHONY: all deps build play test test-fast test-asan bench install package format clean \
	web-deps web serve-web test-web bench-web

all: build

deps:
	@./scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Starts the game; without a display it runs the headless demo instead.
play: build
	@./scripts/play.sh $(BUILD)/curbside $(ARGS)

test: deps test-fast test-asan

test-fast: build
	cd $(BUILD) && $(TEST_ENV) ctest --output-on-failure -j $(JOBS) --timeout 300

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCURBSIDE_SANITIZE=ON $(WERROR) $(CMAKE_FLAGS)

test-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(TEST_ENV) ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan-suppressions.txt \
		ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	$(BUILD)/curbside_bench

# The game, its assets, desktop entry, icons and manual page under PREFIX.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

# A Debian package, $(BUILD)/curbside_<version>_<arch>.deb.
package: build
	cd $(BUILD) && cpack -G DEB

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WEB_BUILD)

# --- The browser build: WebAssembly with Debian's emscripten, libraries built from Debian's
# sources into $(WEB_BUILD)/deps, sprites from the native build.
WEB_BUILD ?= build-web
WEB_DEPS ?= $(WEB_BUILD)/deps
WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8080
WEB_ENV = NODE_PATH=/usr/share/nodejs

web-deps:
	@./scripts/install-web-deps.sh $(WEB_DEPS)

web: deps web-deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --target sprites icons -j $(JOBS)
	@test -f $(WEB_BUILD)/game/CMakeCache.txt || \
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD)/game -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_PREFIX_PATH=$(abspath $(WEB_DEPS))/prefix \
		-DCMAKE_FIND_ROOT_PATH=$(abspath $(WEB_DEPS))/prefix \
		-DCURBSIDE_WEB_SPRITES=$(abspath $(BUILD))/sprites $(CMAKE_FLAGS)
	$(WEB_ENV) cmake --build $(WEB_BUILD)/game -j $(JOBS)
	@./scripts/web-finish.sh $(WEB_BUILD) $(BUILD)
	@./scripts/web-sizes.sh $(WEB_BUILD)

# Serves the page on $(WEB_HOST):$(WEB_PORT); WEB_HOST=0.0.0.0 opens it to the network.
serve-web: web
	@echo "Open http://$(WEB_HOST):$(WEB_PORT)/ (Ctrl+C stops)"
	./scripts/serve-web.py $(WEB_BUILD) --port $(WEB_PORT) --bind $(WEB_HOST)

test-web: web
	$(WEB_ENV) ./tests/web/run.sh $(WEB_BUILD)

# The browser build's frame rate on a phone viewport (level 59, autopilot). Not part of
# make test.
bench-web: web
	$(WEB_ENV) ./tests/web/framerate.sh $(WEB_BUILD)

# Soak: SOAK_LEVELS levels in a row under the sanitizers, memory checked flat. Not part of
# make test.
SOAK_LEVELS ?= 100
.PHONY: soak
soak: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target curbside
	./scripts/soak.sh $(ASAN_BUILD)/curbside $(SOAK_LEVELS)
