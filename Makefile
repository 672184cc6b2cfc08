# The two commands of the README: `make play` and `make test`. Both install what is missing first.
JOBS     ?= $(shell nproc)
RELEASE  := build/release
ASAN     := build/asan
GAME     := $(RELEASE)/src/app/ferrovale
# Tests never need a display or a sound card.
CTEST    := SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ctest --output-on-failure -j$(JOBS) --timeout 600

.PHONY: all deps build build-asan play test test-release test-asan bench clean

all: build

deps:
	@./scripts/install-deps

$(RELEASE)/CMakeCache.txt: | deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release

$(ASAN)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Asan -DFERRO_BUILD_BENCH=OFF

build: deps $(RELEASE)/CMakeCache.txt
	cmake --build $(RELEASE) -j$(JOBS)

build-asan: deps $(ASAN)/CMakeCache.txt
	cmake --build $(ASAN) -j$(JOBS)

play: build
	@./scripts/play "$(GAME)"

test-release: build
	cd $(RELEASE) && $(CTEST)

test-asan: build-asan
	cd $(ASAN) && UBSAN_OPTIONS=print_stacktrace=1 $(CTEST)

test: test-release test-asan

bench: build
	@for b in $(RELEASE)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build
