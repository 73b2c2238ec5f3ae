# make run    install packages, build, start Quillane
# make test   install packages, build, run every test (normal build; clang ASan+UBSan build of the
#             core with its tests and a fixed-seed run of every fuzz target)
# make test-fuzz FUZZ_SECONDS=60   longer fuzz runs with random seeds
# make fuzz-merge   add what those runs found to tests/fuzz/corpus/
# make check  build and run the normal tests only (no package check, no sanitizer/fuzz)

BUILD       ?= build
# One clang build serves the sanitizer tests and the fuzz targets: the core
# libraries and their tests with ASan + UBSan, plus the libFuzzer programs.
SAN_BUILD   ?= build-san
FUZZ_SECONDS ?= 60
JOBS        ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test check san-build test-asan test-fuzz test-fuzz-fixed fuzz-merge bench clean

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
	$(MAKE) test-fuzz-fixed

san-build:
	CC=clang CXX=clang++ cmake -S . -B $(SAN_BUILD) -G Ninja -DQL_SANITIZE=ON -DQL_FUZZ=ON -DQL_CORE_ONLY=ON $(CMAKE_FLAGS)
	cmake --build $(SAN_BUILD) -j $(JOBS)

test-asan: san-build
	cd $(SAN_BUILD) && ctest -j $(JOBS) --output-on-failure

# Every fuzz target with -seed=1 for the number of runs tests/fuzz/CMakeLists.txt
# gives it: the same answer for the same commit.
test-fuzz-fixed: san-build
	./scripts/run-fuzzers.sh fixed $(SAN_BUILD) $(JOBS)

test-fuzz: san-build
	./scripts/run-fuzzers.sh time $(SAN_BUILD) $(FUZZ_SECONDS) $(JOBS)

fuzz-merge: san-build
	./scripts/run-fuzzers.sh merge $(SAN_BUILD)

bench: build
	./scripts/install-bench-deps.sh

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
