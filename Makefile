# The two commands of the README: `make play` and `make test`. Both install what is missing first.
JOBS     ?= $(shell nproc)
RELEASE  := build/release
ASAN     := build/asan
FUZZ     := build/fuzz
# make fuzz: seconds each fuzz target runs (fuzz/run); 0 runs the seed corpora only.
FUZZ_SECONDS ?= 60
# make kill-test: how many times the game is killed in the middle of saving.
KILLS    ?= 200
GAME     := $(RELEASE)/src/app/ferrovale
# The release build is GCC's; the sanitizer build is clang's, whose checks (float casts out of range
# among them) complement GCC's warnings.
RELEASE_CC  := gcc
RELEASE_CXX := g++
ASAN_CC     := clang-14
ASAN_CXX    := clang++-14
# Tests never need a display or a sound card.
CTEST    := SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ctest --output-on-failure -j$(JOBS) --timeout 600

.PHONY: all deps build build-asan play test test-release test-asan bench fuzz kill-test clean

all: build

deps:
	@./scripts/install-deps

$(RELEASE)/CMakeCache.txt: | deps
	CC=$(RELEASE_CC) CXX=$(RELEASE_CXX) cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release

# The sanitizer build holds only what its tests need: no benchmarks, no tools' or
# game programs, no link checks (the release build links those).
$(ASAN)/CMakeCache.txt: | deps
	CC=$(ASAN_CC) CXX=$(ASAN_CXX) cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Asan -DFERRO_BUILD_BENCH=OFF \
	  -DFERRO_BUILD_TOOLS=OFF -DFERRO_BUILD_APP=OFF -DFERRO_LINK_CHECKS=OFF -DFERRO_BUILD_FUZZ=ON

# The fuzzing tree: clang, every library instrumented for libFuzzer's coverage and sanitized.
FUZZ_CFLAGS := -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined \
               -fno-sanitize-recover=undefined -fsanitize-coverage-ignorelist=$(CURDIR)/fuzz/coverage-ignore.txt
$(FUZZ)/CMakeCache.txt: | deps
	cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_C_COMPILER=$(ASAN_CC) -DCMAKE_CXX_COMPILER=$(ASAN_CXX) \
	  -DCMAKE_C_FLAGS="$(FUZZ_CFLAGS)" -DCMAKE_CXX_FLAGS="$(FUZZ_CFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
	  -DFERRO_BUILD_FUZZ=ON -DFERRO_BUILD_BENCH=OFF \
	  -DFERRO_BUILD_TOOLS=OFF -DFERRO_BUILD_APP=OFF -DFERRO_LINK_CHECKS=OFF

build: deps $(RELEASE)/CMakeCache.txt
	cmake --build $(RELEASE) -j$(JOBS)

build-asan: deps $(ASAN)/CMakeCache.txt
	cmake --build $(ASAN) -j$(JOBS)

# Only the game: the executable and the libraries it links, none of the tests, tools or benchmarks.
play: deps $(RELEASE)/CMakeCache.txt
	cmake --build $(RELEASE) -j$(JOBS) --target ferrovale
	@./scripts/play "$(GAME)"

test-release: build
	cd $(RELEASE) && $(CTEST)

test-asan: build-asan
	cd $(ASAN) && UBSAN_OPTIONS=print_stacktrace=1 $(CTEST)

test: test-release test-asan

bench: build
	@for b in $(RELEASE)/bench/bench_*; do echo "== $$b"; $$b; done
	@echo "== the goals, measured side by side"
	@./bench/goals $(RELEASE)

fuzz: deps $(FUZZ)/CMakeCache.txt
	cmake --build $(FUZZ) -j$(JOBS) --target fuzzers
	./fuzz/run $(FUZZ) $(FUZZ_SECONDS)

kill-test: build
	./scripts/kill-test --kills $(KILLS) "$(GAME)"

clean:
	rm -rf build
