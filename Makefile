# Front door: make play, make test, make bench, make install, make package.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
# Our builds hold every warning as an error; a plain cmake build does not.
WERROR = -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
# Tests draw offscreen and mix into a dummy sound device.
TEST_ENV = SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

.PHONY: all deps build play test test-fast test-asan bench install package format clean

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
	cd $(ASAN_BUILD) && $(TEST_ENV) ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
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
	rm -rf $(BUILD) $(ASAN_BUILD)

# Soak: SOAK_LEVELS levels in a row under the sanitizers, memory checked flat. Not part of
# make test.
SOAK_LEVELS ?= 100
.PHONY: soak
soak: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target curbside
	./scripts/soak.sh $(ASAN_BUILD)/curbside $(SOAK_LEVELS)
