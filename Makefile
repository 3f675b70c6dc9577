# Wymiarnia: the two everyday commands are `make run` and `make test`.
BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all setup configure build test bench run asan fuzz fuzz-run fuzz-smoke roznicowy format format-check clean tlumaczenia

all: build

setup:
	./scripts/setup.sh

$(BUILD)/build.ninja: | setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS)

configure: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS)

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DWYMIARNIA_WERROR=ON $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen dbus-run-session -- ctest --output-on-failure -j $(JOBS)

bench: setup
	cmake -S . -B $(BUILD)-release -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)
	cmake --build $(BUILD)-release -j $(JOBS)
	@# Every program runs even when one before it fails; the failed ones are named at the end.
	@failed=""; for b in $(BUILD)-release/bench/bench_*; do \
	  [ -f "$$b" ] && [ -x "$$b" ] || continue; echo "== $$b"; \
	  QT_QPA_PLATFORM=offscreen "$$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
	    || { rc=$$?; failed="$$failed $$(basename $$b) (exit $$rc)"; }; \
	done; \
	if [ -n "$$failed" ]; then echo "== benches that failed:$$failed"; exit 1; fi; \
	echo "== every bench ran"

run: build
	$(BUILD)/src/wymiarnia data/dom.jpg

# New and changed texts of src/ into translations/wymiarnia_en.ts (then translate them there).
# lupdate reads the sources as text: the CMake target's project file makes it follow
# every include into Boost and OpenCV, which takes it twenty minutes instead of a blink.
LUPDATE ?= $(firstword $(wildcard /usr/lib/qt6/bin/lupdate) lupdate)
tlumaczenia: setup
	$(LUPDATE) -recursive src -ts translations/wymiarnia_en.ts -no-obsolete -locations none \
	  -source-language pl_PL -target-language en_US

asan: setup
	cmake -S . -B $(BUILD)-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWYMIARNIA_SANITIZE=ON $(CMAKE_ARGS)
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && QT_QPA_PLATFORM=offscreen dbus-run-session -- ctest --output-on-failure -j $(JOBS)

# libFuzzer targets (clang, ASan, UBSan) and their seeds from the program's own writers
# in $(BUILD)-fuzz/corpus. `make fuzz-run` runs each target FUZZ_SECONDS long;
# `make fuzz-smoke` runs each a few seconds from its seeds, as CI does.
FUZZ_SECONDS ?= 120
FUZZ_SMOKE_SECONDS ?= 5
# Light optimisation and line tables only: the sanitized build compiles faster and the
# stacks still name file and line.
FUZZ_CXXFLAGS ?= -O1 -gline-tables-only -DNDEBUG
FUZZ_TARGETS = fuzz_stan fuzz_projekt fuzz_projekt_zawartosc fuzz_opcje fuzz_historia fuzz_kolejka_bledow \
               fuzz_przedmiar fuzz_rasteryzator
# An allocation larger than the sanitizer allows comes back as null, as an absurd
# request does in a normal build (a damaged archive's sizes ask libarchive for that),
# instead of ending the run with a report: the readers' refusal of it is under test.
FUZZ_ASAN_OPTIONS ?= allocator_may_return_null=1:max_allocation_size_mb=2048

fuzz:
	./scripts/setup.sh fuzz
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWYMIARNIA_FUZZ=ON \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$(FUZZ_CXXFLAGS)" $(CMAKE_ARGS)
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target $(FUZZ_TARGETS) ziarna
	QT_QPA_PLATFORM=offscreen $(BUILD)-fuzz/fuzz/ziarna $(BUILD)-fuzz/ziarna

# Every target runs even when one before it fails; the failed ones are named at the end.
fuzz-run: fuzz
	@failed=""; for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(BUILD)-fuzz/corpus/$$t $(BUILD)-fuzz/artefakty/$$t; echo "== $$t"; \
	  ASAN_OPTIONS=$(FUZZ_ASAN_OPTIONS) QT_QPA_PLATFORM=offscreen $(BUILD)-fuzz/fuzz/$$t \
	    -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=4096 -print_final_stats=1 \
	    -artifact_prefix=$(BUILD)-fuzz/artefakty/$$t/ $(BUILD)-fuzz/corpus/$$t $(BUILD)-fuzz/ziarna/$$t \
	    || { rc=$$?; failed="$$failed $$t (exit $$rc)"; }; \
	done; \
	if [ -n "$$failed" ]; then echo "== fuzz targets that failed:$$failed"; exit 1; fi; \
	echo "== every fuzz target ran"

fuzz-smoke:
	$(MAKE) fuzz-run FUZZ_SECONDS=$(FUZZ_SMOKE_SECONDS)

# The long run of the seeded differential test (tests/app/test_roznicowy.cpp): KROKI steps
# for each seed of ZIARNA, every seed a process of its own, ROWNOLEGLE at a time.
KROKI      ?= 2500
ZIARNA     ?= 1 2 3 4 5 6 7 8
ROWNOLEGLE ?= 4
roznicowy: build
	@echo $(ZIARNA) | tr ' ' '\n' | xargs -P $(ROWNOLEGLE) -I{} sh -c \
	  'WYMIARNIA_KROKI=$(KROKI) WYMIARNIA_ZIARNA={} QT_QPA_PLATFORM=offscreen \
	   $(BUILD)/tests/test_app --gtest_filter=Roznicowy.Losowe* > $(BUILD)/roznicowy-{}.log 2>&1 \
	   && echo "seed {}: $(KROKI) steps, no divergence" \
	   || { echo "seed {}: divergence, see $(BUILD)/roznicowy-{}.log"; exit 1; }'

FORMAT_FILES = $(shell git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
                 'tools/*.cpp' 'fuzz/*.cpp' 'fuzz/*.h')

format:
	clang-format -i $(FORMAT_FILES)

# Lists every file clang-format would change and fails if there is one.
format-check:
	@clang-format --dry-run --Werror $(FORMAT_FILES)

clean:
	rm -rf $(BUILD) $(BUILD)-release $(BUILD)-asan $(BUILD)-fuzz
