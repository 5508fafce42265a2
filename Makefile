# ROVAN: the two set-up commands are `make run` and `make test`; both install what is missing.
BUILD      ?= build
TEST_BUILD ?= build-test
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
FUZZ_RUNS  ?= 200000
CMAKE_GEN  := -G Ninja

.PHONY: deps build test run bench fuzz clean

deps:
	bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROVAN_BUILD_TESTS=OFF
	cmake --build $(BUILD)

run: build
	bash scripts/run-demo.sh $(BUILD)/src/app/rovan

test: deps
	cmake -S . -B $(TEST_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DROVAN_SANITIZE=ON
	cmake --build $(TEST_BUILD)
	cd $(TEST_BUILD) && ctest --output-on-failure --timeout 300
	$(MAKE) fuzz

fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROVAN_BUILD_FUZZ=ON \
	    -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD)
	bash fuzz/run.sh $(FUZZ_BUILD)/fuzz/fuzz_intake $(FUZZ_RUNS)

bench: deps
	cmake -S . -B $(BENCH_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DROVAN_BUILD_TESTS=OFF \
	    -DROVAN_BUILD_BENCH=ON
	cmake --build $(BENCH_BUILD)
	bash bench/run.sh $(BENCH_BUILD)

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)
