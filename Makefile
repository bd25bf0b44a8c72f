# The two front doors: `make play` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: play test deps dev-deps release debug asan bench soak package web web-serve clean

# What building and playing need; dev-deps adds the tests', benchmarks' and package's tools.
deps:
	@bash tools/install-deps.sh

dev-deps: deps
	@bash tools/install-deps.sh --dev

release: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCROWNKEEP_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build build/release -j $(JOBS) --target crownkeep

play: release
	./build/release/crownkeep

debug: dev-deps
	cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)
	cmake --build build/debug -j $(JOBS)

test: debug
	cd build/debug && ctest --output-on-failure -j $(JOBS)

asan: dev-deps
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DCROWNKEEP_SANITIZE=ON -DCROWNKEEP_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build build/asan -j $(JOBS)
	cd build/asan && ctest --output-on-failure -j $(JOBS)

# Speed and memory figures (they print, never pass or fail), on an optimised build, drawn in a
# real window: a private X display (Xvfb) large enough for a 1170 x 2532 phone; then the
# browser page's own cost in headless Chromium.
BENCHES = match_bench physics_bench physics_match_bench startup_bench frame_bench audio_bench
BENCH_DISPLAY = xvfb-run -a -s "-screen 0 1200x2600x24"
bench: dev-deps web
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCROWNKEEP_TESTS=OFF -DCROWNKEEP_BENCH=ON $(CMAKE_FLAGS)
	cmake --build build/release -j $(JOBS) --target crownkeep bare_sdl crownkeep_sdl_recorder $(BENCHES)
	rm -f build/release/bench.json
	for b in $(BENCHES); do $(BENCH_DISPLAY) ./build/release/$$b || exit 1; done
	[ -d web/smoke/node_modules ] || (cd web/smoke && npm ci --no-audit --no-fund --loglevel=error)
	CROWNKEEP_BENCH_JSON=build/release/bench.json node web/pagecost/pagecost.mjs
	@python3 -c 'import json; [print("%-36s %10.4g %-3s  anchor %-32s %10.4g  ratio %.2f" % (f["name"], f["value"], f["unit"], f["anchor"], f["anchor_value"], f["ratio"])) for f in json.load(open("build/release/bench.json"))]'
	@echo "Figures: build/release/bench.json"

soak: asan
	bash tools/soak.sh build/asan 30

# A Debian package of the release build (build/release/crownkeep_*.deb), with its manual page.
package: release dev-deps
	cmake --build build/release -j $(JOBS) --target package_files
	cd build/release && cpack

# The browser build: build/web/site/ holds the page, and only what is served (web/site.py).
# The libraries it links are built once from Debian's sources into ~/.cache/crownkeep-web.
WEB_ENV = NODE_PATH=/usr/share/nodejs
web: release
	@bash tools/install-deps.sh --web
	prefix="$$($(WEB_ENV) JOBS=$(JOBS) bash web/build-deps.sh)" && \
	$(WEB_ENV) EM_PKG_CONFIG_PATH="$$prefix/lib/pkgconfig" PKG_CONFIG_LIBDIR="$$prefix/lib/pkgconfig" \
	  emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release -DCROWNKEEP_TESTS=OFF \
	  -DCROWNKEEP_BENCH=OFF -Dbox2d_DIR="$$prefix/lib/cmake/box2d" \
	  -DCROWNKEEP_NATIVE_SOUNDS="$(CURDIR)/build/release/assets/sound" $(CMAKE_FLAGS) >/dev/null && \
	$(WEB_ENV) cmake --build build/web -j $(JOBS) --target crownkeep

# Serves the site folder at http://$(HOST):$(PORT)/; HOST=0.0.0.0 serves the machine's
# networks too (a phone beside it).
HOST ?= 127.0.0.1
PORT ?= 8000
web-serve: web
	python3 web/serve.py --host $(HOST) --port $(PORT) build/web/site

clean:
	rm -rf build
