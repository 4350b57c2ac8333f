# The two set-up commands of the README, plus a few conveniences.
#   make run   install what is missing, build, start the program
#   make test  install what is missing, build, run every test twice:
#              once normally and once under ASan + UBSan
JOBS ?= $(shell nproc)

.PHONY: run test deps release dev asan format check-format bench clean

deps:
	@scripts/install-deps.sh

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: release
	./build/release/bin/janggi-engine demo

check-format: deps
	@scripts/check-format.sh

dev: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

test: check-format dev asan
	ctest --preset dev -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: release
	./build/release/bin/janggi-engine perft 5
	@for b in build/release/bin/bench-*; do [ -x "$$b" ] && "$$b" || exit 1; done

format:
	@scripts/check-format.sh --fix

clean:
	rm -rf build
