# make run    installs what is missing, builds, starts Corvane on the default simulated computer
# make check  installs what is missing, builds, runs every test (also the Windows build under Wine,
#             the worker's and the windows' tests under ThreadSanitizer and each fuzz target briefly)
BUILD ?= build
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
CHECK_FUZZ_SECONDS ?= 20

.PHONY: deps configure build run check sanitize fuzz bench format

deps:
	@bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only the programs and what ships beside them: no tests, no benchmarks.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target Corvane Lorvin corvanectl corvane_data
	@bash scripts/run.sh $(BUILD)

# The full AddressSanitizer build is left to `make sanitize`: it alone takes longer than the time
# CI has for the checkers (README.md, "Sanitizers and fuzzing").
check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	bash scripts/check-windows.sh
	bash scripts/check-sanitizers.sh thread
	bash scripts/fuzz.sh $(CHECK_FUZZ_SECONDS)

# Every test under AddressSanitizer and UndefinedBehaviorSanitizer, and the ThreadSanitizer tests.
sanitize: deps
	bash scripts/check-sanitizers.sh all

# Each fuzz target for FUZZ_SECONDS.
fuzz: deps
	bash scripts/fuzz.sh $(FUZZ_SECONDS)

bench: build
	$(BUILD)/corvane_bench

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
