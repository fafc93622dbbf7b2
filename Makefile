# Thin wrapper over the CMake presets. Every target installs what is missing first.
PRESET ?= default
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: deps configure build test test-unit demo demo-gui run install package bench soak fuzz \
        format clean windows windows-check

deps:
	@tools/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	@ctest --preset $(PRESET)

demo: build
	@tools/demo.sh $(BUILD)

demo-gui: build
	@tools/demo.sh $(BUILD) --gui

run: build
	@$(BUILD)/app/articlecheck

# The programs, menu entry, icon, metadata and manual pages below
# PREFIX (DESTDIR is honoured).
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of the default build (the one the tests run), in build/default/.
package:
	@$(MAKE) --no-print-directory build PRESET=default
	@cmake --build build/default --target package

bench: build
	@tools/bench.sh $(BUILD)

# 200 checks in one process against local sample services with faults;
# prints verdict mismatches, memory and threads.
soak: build
	@$(BUILD)/tools/articlecheck-soak

# The Windows programs, installer and zip in build/windows (mingw-w64; the
# libraries it needs are built once into build/windows-deps).
windows:
	@tools/install-deps.sh windows
	@tools/windows-deps.sh
	@cmake --preset windows >/dev/null
	@cmake --build --preset windows -j $(JOBS)

# The Windows build tested under wine (unit, network, command line, installer).
windows-check: windows
	@cmake --preset default >/dev/null
	@tools/windows-check.sh build/default

fuzz: deps
	@tools/fuzz.sh

format: deps
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build
