# make run    install packages, build, start Quillane
# make test   install packages, build, run every test (normal build; clang ASan+UBSan build of the
#             core with its tests and short runs of every fuzz target)
# make check  build and run the normal tests only (no package check, no sanitizer/fuzz)

BUILD       ?= build
# One clang build serves the sanitizer tests and the fuzz targets: the core
# libraries and their tests with ASan + UBSan, plus the libFuzzer programs.
SAN_BUILD   ?= build-san
FUZZ_SECONDS ?= 15
JOBS        ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test check san-build test-asan test-fuzz bench clean

all: build

deps:
	./scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: deps build
	@if [ -x $(BUILD)/quillane/quillane ]; then \
	  exec $(BUILD)/quillane/quillane; \
	else \
	  echo "Quillane is not built yet in this tree (only the core libraries and tools exist so far)."; \
	fi

check: build
	cd $(BUILD) && ctest -j $(JOBS) --output-on-failure

test: deps
	$(MAKE) check
	$(MAKE) test-asan
	$(MAKE) test-fuzz

san-build:
	CC=clang CXX=clang++ cmake -S . -B $(SAN_BUILD) -G Ninja -DQL_SANITIZE=ON -DQL_FUZZ=ON -DQL_CORE_ONLY=ON $(CMAKE_FLAGS)
	cmake --build $(SAN_BUILD) -j $(JOBS)

test-asan: san-build
	cd $(SAN_BUILD) && ctest -j $(JOBS) --output-on-failure

test-fuzz: san-build
	./scripts/run-fuzzers.sh $(SAN_BUILD) $(FUZZ_SECONDS)

bench: build
	./scripts/install-bench-deps.sh

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
