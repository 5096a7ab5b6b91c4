# The two ways in: `make play` and `make test`. Both install what is missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

WINDOWS_BUILD ?= build-windows
FUZZ_BUILD    ?= build-fuzz
FUZZ_SECONDS  ?= 60
FUZZ_TARGETS  ?=

# Lets ccache reuse objects between clones in different folders: paths under the clone are hashed
# as relative ones, and the working folder is left out of the hash of objects with debug info.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true

.PHONY: play test setup configure build test-all test-asan bench clean windows test-windows fuzz editor

play: build
	cd $(BUILD) && ./grimvale

# The level editor: Tiled with the game's extension and palette (docs/levels.md); LEVEL picks the file.
LEVEL ?= Resources/001.lvl
editor: build
	scripts/editor $(BUILD) $(LEVEL)

# The Windows stage last: it needs the Linux build for its screenshot comparison.
test: build test-all test-asan test-windows

setup:
	@scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS) >/dev/null
	@ln -sf $(BUILD)/compile_commands.json compile_commands.json

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test-all:
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer, with every fuzz
# target run over its committed corpus and regression inputs. Built at -O1, as the sanitizers
# advise: asserts stay on. Each suite runs in one process, so a suite that starts the engine (and
# decodes the sound banks) does so once. The cases that wait on the network or on other processes
# (links, the online menus' unreachable hosts, killed writers) and the join screen's tables of
# typed addresses, which only edit strings, run in the first stage only; so does the level kit's
# check, a Python tool run over the kinds file the first stage's build writes.
ASAN_FIRST_STAGE_ONLY := ^(Presses/JoinTypingTest|Addresses/JoinBadAddressTest|Ways/OnlineWayTest|OnlineMenuTest|NetLinkTest|ImpairedRelayTest|PlayerFilesKillTest)\.|^levelgen_
test-asan: setup
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_C_FLAGS_DEBUG=-g -O1" \
	       "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" -DTESSEL_SANITIZE=ON -DGRIMVALE_BENCH=OFF \
	       -DGRIMVALE_TESTS_PER_SUITE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target tessel_unit_tests levelcheck replayfind fuzz_targets
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L unit -E '$(ASAN_FIRST_STAGE_ONLY)'

# The readers under libFuzzer (clang, ASan + UBSan) in a build of their own, each for FUZZ_SECONDS;
# FUZZ_TARGETS="level png" picks some. What they find is kept as files under $(FUZZ_BUILD)/fuzz-out.
fuzz:
	@scripts/setup --fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	       -DTESSEL_FUZZ=ON -DGRIMVALE_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@scripts/fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

bench: build
	@for b in $(BUILD)/bench_*; do echo "== $$b"; $$b; done

# The Windows build, cross-compiled with mingw-w64; its shaders are compiled and its tests run
# under Wine. dist/grimvale-windows.zip holds grimvale.exe and its Resources. The generated
# pictures, fonts and sounds come from the Linux build, whose tools made them.
windows: build
	@scripts/setup --windows
	@cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW64.cmake \
	       -DCMAKE_BUILD_TYPE=Release -DGRIMVALE_BENCH=OFF \
	       -DGRIMVALE_NATIVE_RESOURCES=$(CURDIR)/$(BUILD)/Resources >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target grimvale
	@scripts/pack-windows $(WINDOWS_BUILD) dist/grimvale-windows.zip

test-windows: windows build
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target tessel_unit_tests windows_render_tests
	cd $(WINDOWS_BUILD) && ctest --output-on-failure -L windows
	scripts/compare-windows-screenshot $(BUILD) $(WINDOWS_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WINDOWS_BUILD) $(FUZZ_BUILD) dist
