# Quick start on a fresh Debian machine:
#   make run      installs what is missing, builds and starts the bench
#   make test     installs what is missing, builds and runs the whole test suite
#   make package  builds the Debian package build/stokes-bench_<version>_<arch>.deb
#   make perf     builds the benchmarks and measures against the toolkit's floor (a few minutes)
BUILD := build

.PHONY: run test package perf build deps test-deps package-deps all-deps clean

run: deps build
	@if [ -z "$$DISPLAY" ] && [ -z "$$QT_QPA_PLATFORM" ]; then \
	  echo "No display here. Start the bench under a virtual X server instead:"; \
	  echo "  xvfb-run -a $(BUILD)/stokes-bench"; exit 1; fi
	$(BUILD)/stokes-bench

test: test-deps build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure

package: package-deps build
	cd $(BUILD) && cpack -G DEB

perf: all-deps
	cmake --preset default -DSTOKES_BUILD_PERF=ON
	cmake --build $(BUILD) --target perf-programs
	perf/run $(BUILD)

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

clean:
	rm -rf $(BUILD)
