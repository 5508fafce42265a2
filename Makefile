# ROVAN: the two set-up commands are `make run` and `make test`; both install what is missing.
BUILD      ?= build
TEST_BUILD ?= build-test
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
DEB_BUILD  ?= build-deb
PREFIX     ?= /usr/local
DESTDIR    ?=
FUZZ_RUNS  ?= 200000
CMAKE_GEN  := -G Ninja
# ccache, when installed, keeps compiled objects across trees and `make clean`.
CMAKE_GEN  += $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# A tree is configured once; later builds re-run CMake by themselves when a CMakeLists.txt
# changes, so `make run` after a first build only builds what changed.
configure = $(if $(wildcard $(1)/CMakeCache.txt),,cmake -S . -B $(1) $(CMAKE_GEN) $(2))

.PHONY: deps build test run bench fuzz install deb clean

deps:
	bash scripts/install-deps.sh

build: deps
	$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DROVAN_BUILD_TESTS=OFF)
	cmake --build $(BUILD)

run: build
	bash scripts/run-demo.sh $(BUILD)/src/rovan

test: deps
	$(call configure,$(TEST_BUILD),-DCMAKE_BUILD_TYPE=Debug -DROVAN_SANITIZE=ON)
	cmake --build $(TEST_BUILD)
	cd $(TEST_BUILD) && ctest --output-on-failure --timeout 300 --output-log ctest.log
	@# The fuzzer's build lines and its result follow the tests; the tests' summary is said
	@# again at the very end, so it stays in sight.
	@status=0; $(MAKE) --no-print-directory fuzz || status=$$?; \
	    echo; echo "make test: the tests' summary (whole log: $(TEST_BUILD)/ctest.log)"; \
	    sed -n '/tests passed, .* tests failed out of/,$$p' $(TEST_BUILD)/ctest.log; \
	    exit $$status

fuzz: deps
	$(call configure,$(FUZZ_BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DROVAN_BUILD_FUZZ=ON \
	    -DCMAKE_CXX_COMPILER=clang++)
	cmake --build $(FUZZ_BUILD)
	bash fuzz/run.sh $(FUZZ_BUILD)/fuzz/fuzz_intake $(FUZZ_RUNS)

# `make install PREFIX=/usr DESTDIR=/tmp/stage` honours both, as usual.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package (rovan_VERSION_ARCH.deb in $(DEB_BUILD)), checked by lintian when it
# is installed. cpack refuses to make it without dpkg-shlibdeps (packaging/deb-tools.cmake);
# a package whose Depends still lacks the C library, so whose library dependencies were
# not computed, is removed and the build fails.
deb: deps
	$(call configure,$(DEB_BUILD),-DCMAKE_BUILD_TYPE=Release -DROVAN_BUILD_TESTS=OFF \
	    -DCMAKE_INSTALL_PREFIX=/usr)
	cmake --build $(DEB_BUILD)
	cd $(DEB_BUILD) && cpack -G DEB
	@for p in $(DEB_BUILD)/rovan_*.deb; do \
	    depends=$$(dpkg-deb -f "$$p" Depends); \
	    case "$$depends" in *libc6*) ;; *) \
	        echo "make deb: $$p depends only on \"$$depends\": its library dependencies" \
	            "were not computed; removed" >&2; \
	        rm -f "$$p"; exit 1;; \
	    esac; \
	done
	if command -v lintian >/dev/null; then lintian $(DEB_BUILD)/rovan_*.deb || true; fi

bench: deps
	cmake -S . -B $(BENCH_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DROVAN_BUILD_TESTS=OFF \
	    -DROVAN_BUILD_BENCH=ON
	cmake --build $(BENCH_BUILD)
	bash bench/run.sh $(BENCH_BUILD)

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(DEB_BUILD)
