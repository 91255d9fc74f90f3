# Quick start on a fresh Debian machine:
#   make run      installs what is missing, builds and starts the bench
#   make test     installs what is missing, builds and runs the whole test suite
#   make package  builds the Debian package build/stokes-bench_<version>_<arch>.deb
BUILD := build

.PHONY: run test package build deps test-deps package-deps clean

run: deps build
	@if [ -z "$$DISPLAY" ] && [ -z "$$QT_QPA_PLATFORM" ]; then \
	  echo "No display here. Start the bench under a virtual X server instead:"; \
	  echo "  xvfb-run -a $(BUILD)/stokes-bench"; exit 1; fi
	$(BUILD)/stokes-bench

test: test-deps build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure

package: package-deps build
	cd $(BUILD) && cpack -G DEB

build:
	cmake --preset default
	cmake --build $(BUILD)

deps:
	scripts/install-deps run

test-deps:
	scripts/install-deps test

package-deps:
	scripts/install-deps package

clean:
	rm -rf $(BUILD)
