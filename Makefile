# The two commands of the README: `make run` (the handheld emulator) and `make test`.
JOBS       ?= $(shell nproc)
BUILD      ?= build
TEST_BUILD ?= build-asan
DATA       ?= $(abspath ../shared/data)

.PHONY: all deps build test run demo bench package format

all: build

deps:
	@./scripts/install-deps

# Optimised build at the fixed output paths build/lib and build/bin.
build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DSCRIV_DATA_DIR=$(DATA)
	cmake --build $(BUILD) -j $(JOBS)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSCRIV_SANITIZE=ON -DSCRIV_DATA_DIR=$(DATA)
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The handheld emulator: device screen, Control Panel with Scrivlock, power button.
# RUN_ARGS passes options, e.g. RUN_ARGS="--zoom 3" or RUN_ARGS="--device /tmp/dev".
run: build
	./$(BUILD)/bin/handheld $(RUN_ARGS)

# The engine alone on one sample signature.
demo: build
	./$(BUILD)/bin/stylomatch features $(DATA)/svc2004-task1/U1S1.TXT

# The Debian packages of the optimised build (cmake/Packaging.cmake), into build/*.deb.
package: build
	cmake --build $(BUILD) --target package

bench: build
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; $$b; done

format:
	git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format -i
