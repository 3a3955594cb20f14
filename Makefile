# Wraps CMake. `make run` and `make test` work on a fresh machine.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CTEST_TIMEOUT ?= 300
CTEST_FLAGS ?= --output-on-failure -j2 --timeout $(CTEST_TIMEOUT)
# Extra configure options, e.g. CMAKE_ARGS="-DVELURN_FOLDERS=platform;qev".
CMAKE_ARGS ?=

.PHONY: all deps configure build test asan tsan bench bench-compare bench-floor bench-growth bench-parallel bench-redraw bench-snapshot bench-thumbnails montage fuzz fuzz-replay corpus run golden readme format-check install deb clean

all: build

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD_DIR) -j$(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) $(CTEST_FLAGS)

asan: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVELURN_SANITIZE=address,undefined $(CMAKE_ARGS)
	cmake --build build-asan -j$(JOBS)
	ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		ctest --test-dir build-asan $(CTEST_FLAGS)

tsan: deps
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DVELURN_SANITIZE=thread $(CMAKE_ARGS)
	cmake --build build-tsan -j$(JOBS)
	TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan $(CTEST_FLAGS) -L 'app|platform|threads'

bench: build
	scripts/run-benchmarks $(BUILD_DIR)

# Our readers against assimp on the same generated files: time and peak memory.
bench-compare: build
	bench/compare/run-compare $(BUILD_DIR)

# Our loads against the floor of each format: read and convert, and a lean loader.
bench-floor: build
	bench/floor/run-floor $(BUILD_DIR)

# How our load grows from 100,000 to 10,000,000 triangles (NFF, DXF, 3DS, trueSpace).
bench-growth: build
	bench/growth/run-growth $(BUILD_DIR)

# Big NFF, DXF, ASCII PLY and OBJ files loaded with 1, 2, 4 and 8 threads.
bench-parallel: build
	bench/parallel/run-parallel $(BUILD_DIR)

# A snapshot of a million-triangle 3DS against f3d's --output, under Xvfb.
bench-redraw: build
	bench/viewer/run-redraw $(BUILD_DIR)

bench-snapshot: build
	bench/snapshot/run-snapshot $(BUILD_DIR)

# The thumbnailer's command on files of about 10 MB of several formats.
bench-thumbnails: build
	bench/snapshot/run-thumbnails $(BUILD_DIR)

# Thumbnails of every sample and of chosen real files, unlit and lit, side by
# side in doc/montage.png.
montage: build
	scripts/make-montage $(BUILD_DIR)

# Every reader's libFuzzer target for FUZZ_SECONDS under ASan and UBSan (clang).
FUZZ_SECONDS ?= 60
fuzz: deps
	FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run-fuzzers

# The inputs fuzzing found, replayed through every reader (part of `make test`).
fuzz-replay: build
	ctest --test-dir $(BUILD_DIR) $(CTEST_FLAGS) -L fuzz-replay

# Every reader over real model files from Debian packages (installed when
# missing), checked against tests/corpus/expected; CORPUS_UPDATE=1 rewrites it.
corpus: build
	tests/corpus/run-corpus $(BUILD_DIR)

# Builds only the viewer, the probe and the readers, not the tests.
run: configure
	cmake --build $(BUILD_DIR) -j$(JOBS) --target viewer
	scripts/run-samples $(BUILD_DIR)

# Rewrites the README's list of formats from the readers' declarations.
readme: configure
	cmake --build $(BUILD_DIR) --target readme

# Fails on any tracked C++ file whose layout differs from .clang-format; a
# table may opt out between `// clang-format off` and `// clang-format on`.
CLANG_FORMAT ?= clang-format-14
format-check: deps
	git ls-files -z '*.cpp' '*.h' | xargs -0 $(CLANG_FORMAT) --style=file --dry-run -Werror

# Developer use: rewrites the expected traces of the golden tests.
golden: build
	VELURN_GOLDEN_UPDATE=1 ctest --test-dir $(BUILD_DIR) -L golden --output-on-failure

# Installs by the freedesktop.org conventions, e.g.
# `make install PREFIX=/usr DESTDIR=/tmp/stage`.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

# The Debian package, in $(BUILD_DIR)/packages/.
deb: build
	cpack --config $(BUILD_DIR)/CPackConfig.cmake -B $(BUILD_DIR)/packages

clean:
	rm -rf $(BUILD_DIR) build-asan build-tsan
