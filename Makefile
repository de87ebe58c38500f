# make test: install what is missing, build, run every test under Wine.
SHELL := /bin/bash
.ONESHELL:
.PHONY: setup build test bench run clean

JOBS := $(shell nproc)

setup:
	scripts/setup.sh i686
	scripts/setup.sh "$$(scripts/test-arch.sh)"

# The deliverables are always built for i686; where this machine cannot run 32-bit Wine, the tests
# are built and run as an x86_64 build of the same sources.
build: setup
	set -e
	arch=$$(scripts/test-arch.sh)
	tests=$$([ "$$arch" = i686 ] && echo ON || echo OFF)
	cmake -S . -B build/i686 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DKESTRUNE_TESTS=$$tests >/dev/null
	cmake --build build/i686 -j$(JOBS)
	scripts/check-binaries.sh build/i686/bin
	if [ "$$arch" != i686 ]; then
	  cmake -S . -B build/$$arch -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-$$arch.cmake -DKESTRUNE_TESTS=ON >/dev/null
	  cmake --build build/$$arch -j$(JOBS)
	fi

test: build
	arch=$$(scripts/test-arch.sh)
	scripts/run-tests.sh build/$$arch $$arch

# Benchmarks (not tests): the photo set is built outside the repository on first use.
bench: build
	JOBS=$(JOBS) bench/run-photo-bench.sh

# make run: build, then start Kestrune under Wine (the build the tests run as); without a display on
# Xvfb, with screenshots of the splash and the main window in the build folder.
run: build
	arch=$$(scripts/test-arch.sh)
	scripts/run-kestrune.sh build/$$arch $$arch

clean:
	rm -rf build
