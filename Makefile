BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
JOBS ?= $(shell nproc)
# Each phase says how long it took (scripts/timed); CI prints them all at its end.
TIMED = bash $(CURDIR)/scripts/timed

.PHONY: all bootstrap configure build run test test-sanitize package fuzz format clean

all: build

bootstrap:
	$(TIMED) bootstrap bash scripts/bootstrap

$(BUILD_DIR)/build.ninja: | bootstrap
	$(TIMED) configure cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

configure: bootstrap
	$(TIMED) configure cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: bootstrap $(BUILD_DIR)/build.ninja
	$(TIMED) build cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/bin/quorint

# The tests of the server engine need a PostgreSQL server: each run starts one of its own
# (scripts/with-test-postgres) and stops it at the end.
WITH_POSTGRES = bash $(CURDIR)/scripts/with-test-postgres

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen $(TIMED) test $(WITH_POSTGRES) \
		ctest --output-on-failure -j $(JOBS)

# Address and undefined-behaviour sanitizers, in a build folder of their own so the normal build
# stays as it is. Tests labelled "once" (the JVM's e-Factura rules, the package) gain nothing
# from the sanitizers and run in the normal tree only.
test-sanitize: bootstrap
	$(TIMED) sanitize-configure cmake -S . -B $(SANITIZE_DIR) $(CMAKE_FLAGS) -DQUORINT_SANITIZE=ON \
		-DQUORINT_BUILD_BENCH=OFF
	$(TIMED) sanitize-build cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && QT_QPA_PLATFORM=offscreen \
		ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1 \
		$(TIMED) sanitize-test $(WITH_POSTGRES) ctest --output-on-failure -j $(JOBS) -LE once

# The Debian package quorint_<version>_amd64.deb, in the build folder.
package: build
	cd $(BUILD_DIR) && cpack --config CPackConfig.cmake

# Each fuzz harness for FUZZ_SECONDS (make fuzz FUZZ_SECONDS=600 for a longer run), built with
# clang and libFuzzer in a build folder of its own.
fuzz: bootstrap
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
		-DQUORINT_FUZZ=ON -DQUORINT_BUILD_BENCH=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers
	bash scripts/fuzz $(FUZZ_DIR) $(FUZZ_SECONDS)

format:
	find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
