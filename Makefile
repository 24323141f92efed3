# Orvinder: one command to run the program, one to run every test.
#   make run    install what is missing, build, start the window on the example databases
#   make test   install what is missing, build, run every test, then the core tests again
#               under AddressSanitizer and UndefinedBehaviorSanitizer, built for
#               Windows under Wine with the zip of orvinder-cli (make test-windows),
#               and each fuzz target for FUZZ_SMOKE_SECONDS (make test-fuzz)
#   make bench  build and run the benchmarks, print the figures of big databases against
#               their limits, and the window's figures too (bench-window); a figure
#               that is not met is reported, never a failure
#   make fuzz   build the fuzz targets with clang and run each for FUZZ_SECONDS
#   make package        build build/orvinder_VERSION_ARCH.deb
#   make package-check  build the package, run lintian on it and check what it installs,
#                       the hardening of its programs among it
#   make build-windows  build orvinder.exe and orvinder-cli.exe in build-windows/, with a
#               static Qt for Windows built once from Debian's sources into ~/.cache/orvinder
#   make package-windows  build build-windows/orvinder-VERSION-windows-x64.zip and
#               build-windows/orvinder-VERSION-setup.exe and check both under Wine

BUILD_DIR    ?= build
SANITIZE_DIR ?= build-sanitize
BENCH_DIR    ?= build-bench
BENCH_WINDOW_DIR ?= build-bench-window
WINDOWS_DIR  ?= build-windows
FUZZ_DIR     ?= build-fuzz
FUZZ_CXX     ?= clang++-14
FUZZ_SECONDS ?= 300
# How long make test runs each fuzz target.
FUZZ_SMOKE_SECONDS ?= 20
JOBS         ?= $(shell nproc 2>/dev/null || echo 2)
DEMO_DIR     := $(BUILD_DIR)/demo

.PHONY: all deps build run test test-main test-sanitize test-windows build-windows \
        windows-build package-windows test-fuzz fuzz fuzz-build bench bench-window \
        bench-windows clean format

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVINDER_BUILD_APP=ON
	cmake --build $(BUILD_DIR) --parallel $(JOBS)

run: build
	@bash scripts/run-demo.sh $(BUILD_DIR)

test: test-main test-sanitize test-windows test-fuzz

test-main: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure --parallel $(JOBS)

test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	    -DORVINDER_SANITIZE=ON -DORVINDER_BUILD_APP=OFF
	cmake --build $(SANITIZE_DIR) --parallel $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    ctest --test-dir $(SANITIZE_DIR) --output-on-failure --parallel $(JOBS)

# The core, orvinder-cli, the window and their tests cross-built with MinGW-w64 and
# run under Wine, after the two downloads have been made and tried; then the window
# itself on a virtual display, as a user would use it.
test-windows: package-windows
	bash scripts/test-windows.sh $(WINDOWS_DIR) $(JOBS)
	bash packaging/checks/windows-window.sh $(WINDOWS_DIR)

# The Qt for Windows is built once (about a quarter of an hour on two cores) and
# then found in the cache.
# A build folder made with another Qt is made afresh, so that nothing of that Qt stays.
build-windows: deps
	bash scripts/build-windows-qt.sh $(JOBS)
	qt="$$(bash scripts/build-windows-qt.sh --prefix)"; \
	    made_with=$$(sed -n 's/^ORVINDER_WINDOWS_QT:[A-Z]*=//p' $(WINDOWS_DIR)/CMakeCache.txt \
	        2>/dev/null); \
	    if [ -n "$$made_with" ] && [ "$$made_with" != "$$qt" ]; then rm -rf $(WINDOWS_DIR); fi; \
	    cmake -S . -B $(WINDOWS_DIR) -G Ninja --toolchain cmake/MinGW-w64.cmake \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVINDER_BUILD_APP=ON -DORVINDER_WINDOWS_QT="$$qt" \
	    -DORVINDER_GOOGLETEST_SOURCE=/usr/src/googletest
	cmake --build $(WINDOWS_DIR) --parallel $(JOBS)
windows-build: build-windows

package-windows: build-windows
	cmake --build $(WINDOWS_DIR) --target package
	cmake --build $(WINDOWS_DIR) --target windows_installer
	bash packaging/checks/windows-zip.sh $(WINDOWS_DIR)
	bash packaging/checks/windows-installer.sh $(WINDOWS_DIR)

# The fuzz targets run in parallel, at most JOBS at a time; any crash, leak,
# sanitizer report or failed check fails the run. make test starts from the seeds
# alone, so that its time does not grow with what make fuzz has collected.
test-fuzz: fuzz-build
	bash scripts/run-fuzz.sh $(FUZZ_DIR) $(FUZZ_SMOKE_SECONDS) $(JOBS) fresh

fuzz: fuzz-build
	bash scripts/run-fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(JOBS)

fuzz-build: deps
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DORVINDER_BUILD_FUZZ=ON -DORVINDER_BUILD_APP=OFF \
	    -DBUILD_TESTING=OFF
	cmake --build $(FUZZ_DIR) --parallel $(JOBS) --target fuzzers

bench: deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DORVINDER_BUILD_BENCHMARKS=ON -DORVINDER_BUILD_APP=OFF -DBUILD_TESTING=OFF
	cmake --build $(BENCH_DIR) --parallel $(JOBS)
	$(BENCH_DIR)/benchmarks/orvinder_benchmarks
	$(BENCH_DIR)/benchmarks/orvinder_figures $(BENCH_DIR)/cli/orvinder-cli
	$(BENCH_DIR)/benchmarks/orvinder_many_figures $(BENCH_DIR)/cli/orvinder-cli

# The window's figures: start-up on the examples, memory and a copy on 1M-line files.
# Built as the program is (RelWithDebInfo); on the display when there is one
# (xvfb-run make bench-window), else offscreen.
bench: bench-window
bench-window: deps
	cmake -S . -B $(BENCH_WINDOW_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DORVINDER_BUILD_BENCHMARKS=ON -DORVINDER_BUILD_APP=ON -DBUILD_TESTING=OFF
	cmake --build $(BENCH_WINDOW_DIR) --parallel $(JOBS) --target window_benchmarks
	if [ -z "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}$${QT_QPA_PLATFORM:-}" ]; then \
	    export QT_QPA_PLATFORM=offscreen; fi; \
	    $(BENCH_WINDOW_DIR)/benchmarks/window/window_benchmarks

# The start-up of orvinder.exe under Wine against a bare Qt window of the same Qt.
bench: bench-windows
bench-windows: build-windows
	cmake --build $(WINDOWS_DIR) --target bare_window
	bash benchmarks/windows/start-up.sh $(WINDOWS_DIR)

.PHONY: package package-check
package: build
	cmake --build $(BUILD_DIR) --target package

package-check: package
	bash packaging/checks/package-check.sh $(BUILD_DIR)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(BENCH_DIR) $(BENCH_WINDOW_DIR) $(WINDOWS_DIR) $(FUZZ_DIR)
