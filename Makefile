# SPDX-License-Identifier: GPL-3.0-or-later
# Front door: deps, build, run, test, bench, asan, soak, install, deb, arm64.
BUILD ?= build
ASAN_BUILD ?= build-asan
DEB_BUILD ?= build-deb
ARM64_BUILD ?= build-arm64
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
WERROR ?= OFF

.PHONY: all deps deps-run check configure build run test bench asan asan-build soak install deb deb-test deb-installed-test arm64 arm64-test format clean web serve-web test-web

all: build

deps:
	@bash scripts/install-deps all

deps-run:
	@bash scripts/install-deps run

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DQUENNET_WERROR=$(WERROR) $(CMAKE_FLAGS)

configure: $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j$(JOBS)

# The game alone: a first configure leaves the tests, benchmarks and JNI library out.
run: deps-run
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DQUENNET_WERROR=$(WERROR) \
	  -DQUENNET_TESTS=OFF -DQUENNET_BENCH=OFF -DQUENNET_LIBRARY=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS) --target quennet_desktop
	@bash scripts/run-desktop $(BUILD) $(ARGS)

# Everything, tests included (switched on again after a `make run`).
test: deps configure
	cmake -S . -B $(BUILD) -DQUENNET_TESTS=ON -DQUENNET_BENCH=ON -DQUENNET_LIBRARY=ON
	cmake --build $(BUILD) -j$(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) --timeout 600

# The sources as committed: clang-format clean, a licence line in every source file.
check:
	@bash scripts/check-sources

bench: deps configure
	cmake -S . -B $(BUILD) -DQUENNET_BENCH=ON
	cmake --build $(BUILD) -j$(JOBS)
	@bash scripts/run-bench $(BUILD)

asan-build: deps
	cmake -S . -B $(ASAN_BUILD) -DQUENNET_SANITIZE=ON -DQUENNET_BENCH=OFF -DQUENNET_WERROR=$(WERROR) -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j$(JOBS)

asan: asan-build
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --output-on-failure -j$(JOBS) --timeout 900

soak: deps build
	cd $(BUILD) && QUENNET_SOAK=1 ctest --output-on-failure -R 'Robustness|Soak' --timeout 3600
	bash scripts/soak-two-copies.sh --iterations 150 --build $(BUILD)

install: build
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX),)

# The Debian packages (lintian-checked) in $(DEB_BUILD)/; deb-test installs, runs and purges them.
deb:
	@bash scripts/build-deb $(DEB_BUILD)

deb-test: deb build
	bash tests/packaging/deb-install-test.sh $(DEB_BUILD) $(BUILD)

# The install test alone, on a package already built (CI builds it beside the tests).
deb-installed-test: build
	bash tests/packaging/deb-install-test.sh $(DEB_BUILD) $(BUILD)

# The library and program cross-built for arm64; arm64-test runs them under qemu-user.
arm64:
	@JOBS=$(JOBS) WERROR=$(WERROR) bash scripts/build-arm64 $(ARM64_BUILD)

arm64-test: arm64 build
	bash tests/arm64/qemu-test.sh $(ARM64_BUILD) $(BUILD)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# The browser build (emscripten): build-web/site/ is the whole site.
WEB_BUILD ?= build-web
WEB_PORT ?= 8080

web:
	@JOBS=$(JOBS) WERROR=$(WERROR) bash scripts/web/build-site $(abspath $(WEB_BUILD))

serve-web: web
	node scripts/web/server.js $(WEB_BUILD)/site $(WEB_PORT)

test-web: web
	@bash scripts/web/run-tests $(abspath $(WEB_BUILD))

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(DEB_BUILD) $(ARM64_BUILD) $(WEB_BUILD)
