# make run          install packages, build, start Quillane
# make test         install packages, then every check: the format check, the
#                   normal build with its tests (each test program twice in a
#                   shuffled order), the clang ASan+UBSan build of the core with
#                   its tests (once each: the repeat that catches state left
#                   behind runs in the normal build), and a fixed-seed run of
#                   every fuzz target
# make install      build, then install both programs under PREFIX (default /usr/local):
#                   Quillane and Ombrevane, the scanner host, the tips files, the help
#                   pages, the frames, the example picture, the desktop entries, the
#                   layout file type and the icons
# make bench        build the benchmark programs (not part of the normal build) and
#                   install the peer tools their scripts time them beside
# make check        build and run the normal tests only (no package check, no sanitizer/fuzz)
# make test-asan    build the core libraries, their tests and the fuzz targets with
#                   ASan + UBSan (build-san) and run those tests
# make test-tsan    build the core libraries and their tests with ThreadSanitizer
#                   (build-tsan) and run those tests; cmake/tsan.supp holds what it
#                   misreads inside Qt's own (uninstrumented) libraries
# make check-format / make format     check / apply .clang-format on the tracked sources
# make translations refresh the Chinese catalogs (*.ts) from the sources (lupdate);
#                   the build only compiles them (lrelease)
# make test-fuzz FUZZ_SECONDS=60      longer fuzz runs with random seeds, each target
#                   for that long (what they find is kept in build-san/fuzz-corpus/)
# make fuzz-merge   add what those runs found to tests/fuzz/corpus/
# make hooks        install the pre-commit hook (.githooks/pre-commit) into the
#                   repository's hooks folder: the staged files' format, then
#                   clang-tidy on the staged .cpp files (every build does this
#                   where the repository has no pre-commit hook yet)
# make tidy         clang-tidy (.clang-tidy) over the .cpp files changed since the
#                   branch left TIDY_BASE (default main), committed or not, in a
#                   file-by-file build (build-tidy) of which only the generated
#                   sources are made (scripts/tidy.sh)
# make tidy-all     the same over every .cpp file of the tree and every header
#                   they include (about two hours of CPU time: too dear for make test)
#
# Each build is defined once, in CMakePresets.json (default, sanitizer, fuzz,
# tsan, tidy), which IDEs read too: the targets here configure through
# `cmake --preset` into the folder their variable names and test through
# `ctest --preset` (see ctest_in below).
#
# Both builds compile in unity batches with precompiled headers and the test
# programs at -O0, which about halves the CPU time of a fresh `make test`;
# CMakeLists.txt lists the files that compile on their own.

BUILD       ?= build
# One clang build serves the sanitizer tests and the fuzz targets: the core
# libraries and their tests with ASan + UBSan, plus the libFuzzer programs.
SAN_BUILD   ?= build-san
# ThreadSanitizer cannot share a build with ASan, so it has its own (core only).
TSAN_BUILD  ?= build-tsan
# clang-tidy reads compile_commands.json, which names unity batches in the
# normal build: it gets a build of its own, configured file by file.
TIDY_BUILD  ?= build-tidy
TIDY_BASE   ?= main
FUZZ_SECONDS ?= 60
# The compiler of the normal build. Both GCC 12 and Clang 14 build the tree
# warning-free; Clang builds it in about a third of GCC's CPU time here (its
# precompiled headers load lazily and it touches far less memory), which
# keeps `make test` within its budget. QL_CC=gcc QL_CXX=g++ for GCC.
QL_CC       ?= clang
QL_CXX      ?= clang++
# Half the processors: on the virtual machines this runs on, compiling on
# every processor at once costs a fifth more CPU time for a fifth less wall
# time, and CPU time is what `make test` is held to.
JOBS        ?= $(shell n=$$(nproc); echo $$(( n > 1 ? n / 2 : 1 )))
PREFIX      ?= /usr/local
CMAKE_FLAGS ?=
# `make test` runs every normal test program twice in one process, which
# catches a test that passes only the first time (state left in a static, a
# cache, an application object).
TEST_REPEAT ?= 2

.PHONY: all deps configure build run install test check check-format format san-build test-asan \
        tsan-build test-tsan test-fuzz test-fuzz-fixed fuzz-merge bench clean translations hooks tidy tidy-all

all: build

deps:
	./scripts/install-deps.sh

# ctest_in DIR PRESET [OPTIONS]: the tests of the build in DIR. ctest takes
# a test preset's folder from its configure preset and cannot be sent to
# another (CMake 3.25), so a build moved elsewhere (BUILD=...) runs ctest in
# its own folder with the preset's output option (and OPTIONS for what else
# the preset says).
ctest_in = $(if $(filter $(abspath $(1)),$(abspath $(CURDIR)/$(ctest_dir_$(2)))),ctest --preset $(2),cd $(1) && ctest --output-on-failure $(3))
ctest_dir_default   = build
ctest_dir_sanitizer = build-san
ctest_dir_tsan      = build-tsan

$(BUILD)/build.ninja:
	cmake --preset default -B $(BUILD) -DCMAKE_C_COMPILER=$(QL_CC) -DCMAKE_CXX_COMPILER=$(QL_CXX) $(CMAKE_FLAGS)

# Configuring also installs the pre-commit hook in a repository that has no
# pre-commit hook yet, so that a new clone checks its commits unasked.
configure: $(BUILD)/build.ninja
	@hooks=$$(git rev-parse --git-path hooks 2>/dev/null) && [ ! -e "$$hooks/pre-commit" ] && \
	  $(MAKE) -s --no-print-directory hooks || true

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: deps build
	@if [ -x $(BUILD)/quillane/quillane ]; then \
	  exec $(BUILD)/quillane/quillane; \
	else \
	  echo "Quillane is not built yet in this tree (only the core libraries and tools exist so far)."; \
	fi

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

check: build
	$(call ctest_in,$(BUILD),default) -j $(JOBS)

translations: configure
	cmake --build $(BUILD) --target translations

# Draws the toolbar and menu icon strips again from the command table, with
# the other pictures of quillane/res/icons.
.PHONY: icons
icons: configure
	cmake --build $(BUILD) --target icons

check-format:
	./scripts/check-format.sh

format:
	./scripts/check-format.sh --fix

test: deps
	$(MAKE) check-format
	GTEST_REPEAT=$(TEST_REPEAT) $(MAKE) check
	$(MAKE) test-asan
	$(MAKE) test-fuzz-fixed

$(SAN_BUILD)/build.ninja:
	cmake --preset sanitizer -B $(SAN_BUILD) $(CMAKE_FLAGS)

san-build: $(SAN_BUILD)/build.ninja
	cmake --build $(SAN_BUILD) -j $(JOBS)

test-asan: san-build
	$(call ctest_in,$(SAN_BUILD),sanitizer) -j $(JOBS)

$(TSAN_BUILD)/build.ninja:
	cmake --preset tsan -B $(TSAN_BUILD) $(CMAKE_FLAGS)

tsan-build: $(TSAN_BUILD)/build.ninja
	cmake --build $(TSAN_BUILD) -j $(JOBS)

# The tsan test preset leaves out the tests that start programs: Qt starts a
# child with clone(), and this ThreadSanitizer runtime (LLVM 14) fails its
# own check in the child; those tests check what the programs they start
# print and write. A tsan build moved elsewhere reads the same list from the
# preset.
tsan_skip = $(shell python3 -c 'import json; print(next(p for p in json.load(open("CMakePresets.json"))["testPresets"] if p["name"] == "tsan")["filter"]["exclude"]["name"])')

test-tsan: tsan-build
	$(call ctest_in,$(TSAN_BUILD),tsan,-E '$(tsan_skip)') -j $(JOBS)

# Every fuzz target replays its corpus, then -seed=1 for the new inputs tests/fuzz/CMakeLists.txt
# gives it: the same answer for the same commit.
test-fuzz-fixed: san-build
	./scripts/run-fuzzers.sh fixed $(SAN_BUILD) $(JOBS)

test-fuzz: san-build
	./scripts/run-fuzzers.sh time $(SAN_BUILD) $(FUZZ_SECONDS) $(JOBS)

fuzz-merge: san-build
	./scripts/run-fuzzers.sh merge $(SAN_BUILD)

# Worktrees of a repository share its hooks folder; the hook runs the check
# of whichever worktree commits. An earlier copy of this hook is replaced; a
# hook of another kind is kept.
hooks:
	@hooks=$$(git rev-parse --git-path hooks) && mkdir -p "$$hooks" && \
	if [ -e "$$hooks/pre-commit" ] && ! cmp -s .githooks/pre-commit "$$hooks/pre-commit" && \
	   ! grep -qF 'scripts/check-format.sh" --staged' "$$hooks/pre-commit"; then \
	  echo "hooks: $$hooks/pre-commit exists and is another hook; move it away first" >&2; exit 1; \
	fi && \
	cp .githooks/pre-commit "$$hooks/pre-commit" && chmod +x "$$hooks/pre-commit" && \
	echo "hooks: installed $$hooks/pre-commit"

# scripts/tidy.sh configures $(TIDY_BUILD) when it is missing and makes only
# its generated sources; a changed header is checked through the files that
# include it.
tidy:
	TIDY_BUILD=$(TIDY_BUILD) CMAKE_FLAGS="$(CMAKE_FLAGS)" ./scripts/tidy.sh --base $(TIDY_BASE) -j $(JOBS)

tidy-all:
	TIDY_BUILD=$(TIDY_BUILD) CMAKE_FLAGS="$(CMAKE_FLAGS)" ./scripts/tidy.sh --all -j $(JOBS)

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benches
	./scripts/install-bench-deps.sh

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(TSAN_BUILD) $(TIDY_BUILD)
