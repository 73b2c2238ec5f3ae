# make run    install packages, build, start Quillane
# make test   install packages, build, run every test (normal, sanitizer, short fuzz runs)
# make check  build and run the normal tests only (no package check, no sanitizer/fuzz)

BUILD       ?= build
ASAN_BUILD  ?= build-asan
FUZZ_BUILD  ?= build-fuzz
FUZZ_SECONDS ?= 20
JOBS        ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test check test-asan test-fuzz bench clean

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

test-asan:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DQL_SANITIZE=ON -DQL_CORE_ONLY=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest -j $(JOBS) --output-on-failure

test-fuzz:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DQL_FUZZ=ON $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	./scripts/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build
	./scripts/install-bench-deps.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
