# Quick start on a fresh Debian machine:
#   make run            installs what is missing, builds and starts the bench
#   make test           installs what is missing, builds (the browser page too) and runs the whole
#                       test suite, the browser page's checks in Chromium, Firefox and WebKit and the
#                       Windows program's under Wine among them, then again under the address and undefined-behaviour sanitizers, with a
#                       short fuzz run
#   make test-sanitize  only the sanitizer part of make test
#   make package        builds the Debian package build/stokes-bench_<version>_<arch>.deb and checks it
#                       with lintian
#   make perf           builds the benchmarks and measures against the toolkit's floor, the browser
#                       page against its hand-written floor page and the Windows program against a
#                       plain Win32 form of its window under Wine (about ten minutes)
#   make soak           a long random run against the model: make soak EVENTS=2000000 SEED=7; then
#                       random scripts played on the desktop, the page and the Windows program under
#                       Wine, their traces compared: TRACE_SEEDS scripts (20) from SEED of TRACE_EVENTS
#                       events (500), the page in TRACE_BROWSER (chromium, firefox or webkit)
#   make fuzz           fuzzes the number/text conversions: make fuzz FUZZ_SECONDS=600
#   make reference-pictures  draws the window's reference pictures anew into tests/reference/, and
#                       the browser page's style parts cut from the same window (bench/web-parts@*)
#   make web            builds the bench for the browser: build-web/stokes-bench.html, one file that
#                       opens from disk, and build-web/stokes-bench-testing.html with the test hooks
#   make web-checked    builds the page twice more, under emscripten's address sanitizer and with
#                       every load and store checked (SAFE_HEAP), and runs the page's checks on both
#                       in Chromium, Firefox and WebKit (scripts/web-checked; some minutes)
#   make windows        cross-compiles the bench for Windows: build-windows/stokes-bench.exe, one file
#                       that runs with nothing installed, and build-windows/stokes-bench-testing.exe
#                       with the test switches (runtime/win32/README-tests.txt)
BUILD := build
WEB_BUILD := build-web
WINDOWS_BUILD := build-windows
# emscripten's optimizer needs Node's acorn module, which Debian keeps here.
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs
EVENTS ?= 2000000
SEED ?= $(shell date +%s)
TRACE_SEEDS ?= 20
TRACE_EVENTS ?= 500
TRACE_BROWSER ?= chromium
FUZZ_SECONDS ?= 300

.PHONY: run test test-sanitize package perf soak fuzz reference-pictures web web-checked windows windows-if-mingw build deps test-deps package-deps all-deps web-deps windows-deps clean

run: deps build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && [ -z "$$QT_QPA_PLATFORM" ]; then \
	  echo "No display here. Start the bench under a virtual X server instead:"; \
	  echo "  xvfb-run -a $(BUILD)/stokes-bench"; exit 1; fi
	$(BUILD)/stokes-bench

# The browser page and the Windows programs are built first, so that configuring the build finds
# them and adds their checks.
test: test-deps web windows-if-mingw build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure
	$(MAKE) --no-print-directory test-sanitize

test-sanitize: test-deps
	scripts/fuzz 20
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

package: package-deps build
	cd $(BUILD) && cpack -G DEB
	lintian --fail-on error $(BUILD)/stokes-bench_*.deb

perf: all-deps web windows
	cmake --preset default -DSTOKES_BUILD_PERF=ON
	cmake --build $(BUILD) --target perf-programs
	cmake --build --preset windows --target floor-win32
	perf/run $(BUILD)

# WebKit's traces run with its compilers in the foreground, as in the suite (tests/page/CMakeLists.txt says why).
soak: test-deps web windows-if-mingw build
	STOKES_MODEL_SEED=$(SEED) STOKES_MODEL_EVENTS=$(EVENTS) QT_QPA_PLATFORM=offscreen $(BUILD)/tests/bench/tst_model
	@if [ ! -f $(WINDOWS_BUILD)/stokes-bench-testing.exe ] || ! command -v wine >/dev/null; then \
	  echo "No Windows program or no Wine here: the random traces of the three backends are left out"; exit 0; fi; \
	tests/windows/wine/new-prefix $(BUILD)/soak-prefix && \
	JSC_useConcurrentJIT=false STOKES_BROWSER=$(TRACE_BROWSER) STOKES_TRACE_SEEDS=$(SEED):$(TRACE_SEEDS) STOKES_TRACE_EVENTS=$(TRACE_EVENTS) \
	  STOKES_TRACE_SCRIPTS=none STOKES_TRACE_PLAYER=$(BUILD)/tests/desktop/trace_player STOKES_WEB_DIR=$(CURDIR)/$(WEB_BUILD) \
	  STOKES_WINDOWS_DIR=$(CURDIR)/$(WINDOWS_BUILD) QT_QPA_PLATFORM=offscreen \
	  tests/windows/wine/under-wine $(BUILD)/soak-prefix /usr/bin/python3 tests/windows/wine/test_traces.py

fuzz: test-deps
	scripts/fuzz $(FUZZ_SECONDS)

reference-pictures: test-deps build
	STOKES_UPDATE_REFERENCE=1 ctest --test-dir $(BUILD) -R '^(tst_reference_pictures|web_parts)_' --output-on-failure
	git status --short tests/reference bench/web-parts@*

web: web-deps
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD)
	@ls -l $(WEB_BUILD)/stokes-bench.html $(WEB_BUILD)/stokes-bench-testing.html

web-checked: web-deps test-deps
	scripts/web-checked

windows: windows-deps
	cmake --preset windows
	cmake --build --preset windows -j4
	@ls -l $(WINDOWS_BUILD)/stokes-bench.exe $(WINDOWS_BUILD)/stokes-bench-testing.exe

# Where the cross-compiler is missing (scripts/install-deps test installs it), the Windows program
# and its checks under Wine are left out.
windows-if-mingw:
	@if command -v x86_64-w64-mingw32-g++-posix >/dev/null; then $(MAKE) --no-print-directory windows; \
	  else echo "No mingw-w64 here: the Windows program and its checks under Wine are left out"; fi

build:
	cmake --preset default
	cmake --build $(BUILD)

deps:
	scripts/install-deps run

test-deps:
	scripts/install-deps test

package-deps:
	scripts/install-deps package

all-deps:
	scripts/install-deps all

web-deps:
	scripts/install-deps web

windows-deps:
	scripts/install-deps windows

clean:
	rm -rf $(BUILD) build-asan build-fuzz $(WEB_BUILD) build-web-address build-web-safe-heap $(WINDOWS_BUILD)
