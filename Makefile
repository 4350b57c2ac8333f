# The two set-up commands of the README, plus a few conveniences.
#   make run   install what is missing, build, start the game
#              (make run ARGS="--lang ko" passes options to janggi)
#   make test  install what is missing, build, run every test twice:
#              once normally and once under ASan + UBSan, and the
#              threaded ones (label tsan) once more under TSan
JOBS ?= $(shell nproc)

.PHONY: run test deps release dev asan tsan format check-format bench clean fuzz

deps:
	@scripts/install-deps.sh

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: release
	./build/release/bin/janggi $(ARGS)

check-format: deps
	@scripts/check-format.sh

dev: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

tsan: deps
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS)

test: check-format dev asan tsan
	ctest --preset dev -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

bench: release
	./build/release/bin/janggi-engine perft 5
	@for b in build/release/bin/bench-*; do [ -x "$$b" ] && "$$b" || exit 1; done

format:
	@scripts/check-format.sh --fix

# make fuzz: builds the libFuzzer targets with clang (preset fuzz) and runs
# each for FUZZ_SECONDS seconds (new inputs stay out of the committed corpus).
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	scripts/run-fuzz.sh $(FUZZ_SECONDS) build/fuzz

clean:
	rm -rf build

# Debian packages of the game and the room service (build/package/*.deb),
# built with CPack from an optimised build without tests, with Debian's
# usual hardening (fortified calls, read-only relocations bound at start).
.PHONY: package
package: deps
	@cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DJANGGI_WERROR=ON \
		-DJANGGI_BUILD_TESTS=OFF -DJANGGI_BUILD_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr \
		-DCMAKE_CXX_FLAGS="-D_FORTIFY_SOURCE=2" \
		-DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro,-z,now" >/dev/null
	@cmake --build build/package -j $(JOBS)
	@cd build/package && cpack -G DEB >/dev/null && ls -1 $$PWD/*.deb
