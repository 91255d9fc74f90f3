# Quick start on a fresh Debian machine:
#   make run    installs what is missing, builds and starts the bench
#   make test   installs what is missing, builds and runs the whole test suite
#   make perf   installs what is missing, builds the benchmarks and measures (perf/run, a few minutes)
BUILD := build

.PHONY: run test perf build deps test-deps all-deps clean

run: deps build
	@if [ -z "$$DISPLAY" ] && [ -z "$$QT_QPA_PLATFORM" ]; then \
	  echo "No display here. Start the bench under a virtual X server instead:"; \
	  echo "  xvfb-run -a $(BUILD)/stokes-bench"; exit 1; fi
	$(BUILD)/stokes-bench

test: test-deps build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure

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

all-deps:
	scripts/install-deps all

clean:
	rm -rf $(BUILD)
