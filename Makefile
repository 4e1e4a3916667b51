# mode13 — the two commands of the quick start:
#   make run    installs what is missing, builds and starts the editor in samples/
#   make test   installs what is missing, builds and runs every test
# and for the page:
#   make web        builds the editor as a web page in build-web/
#   make web-single builds the page as one file, build-web/mode13.html, that starts from disk
#   make serve-web  builds it and serves it compressed on http://127.0.0.1:8013/
# and for installing:
#   make deb        builds the Debian package mode13_VERSION_ARCH.deb here
#   make install    installs into PREFIX (default /usr/local), under DESTDIR if set
BUILD ?= build
JOBS ?= $(shell nproc)
PACKAGES = cmake ninja-build g++ pkg-config libsdl2-dev libx11-dev libasound2-dev libpng-dev zlib1g-dev \
           libgtest-dev libgmock-dev libbenchmark-dev libgif-dev console-setup-linux \
           python3 python3-pil python3-xlib xvfb xfonts-base xdotool x11-apps x11-utils imagemagick clang libclang-rt-14-dev \
           dpkg-dev lintian desktop-file-utils appstream man-db groff-base libstb-dev libimagequant-dev
# The page: Emscripten (its JS optimiser needs acorn), and Chromium for its tests.
WEB_PACKAGES = emscripten node-acorn chromium libstb-dev
WEB_BUILD ?= build-web
WEB_PORT ?= 8013
export NODE_PATH := /usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))

PREFIX ?= /usr/local

.PHONY: run test build deps asan fuzz bench bench-web clean samples docs web web-deps web-single serve-web install deb icons

run: build
	cd samples && ../$(BUILD)/mode13 $(ARGS)

test: build web
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build: deps
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j $(JOBS)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The package of the normal build directory, copied here for apt install ./mode13_*.deb.
deb: build
	rm -f $(BUILD)/mode13_*.deb
	cd $(BUILD) && cpack
	cp $(BUILD)/mode13_*.deb .

deps:
	@tools/install-deps.sh $(PACKAGES)

web-deps:
	@tools/install-deps.sh $(WEB_PACKAGES) console-setup-linux

web: web-deps
	emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DMODE13_SDL=OFF -DMODE13_TESTS=OFF
	cmake --build $(WEB_BUILD) -j $(JOBS)

web-single: web
	cmake --build $(WEB_BUILD) -j $(JOBS) --target mode13_single

serve-web: web
	/usr/bin/python3 tools/serve_web.py $(WEB_BUILD) $(WEB_PORT)

# The unit tests once more with AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps
	cmake -S . -B build-asan -G Ninja -DMODE13_SANITIZE=ON -DMODE13_SDL=OFF
	cmake --build build-asan -j $(JOBS) --target mode13_unit_tests
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 ./tests/mode13_unit_tests

# The readers under libFuzzer: FUZZ_SECONDS per target (default 30).
FUZZ_SECONDS ?= 30
fuzz: deps
	CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DMODE13_FUZZ=ON -DMODE13_SDL=OFF -DMODE13_TESTS=OFF
	cmake --build build-fuzz -j $(JOBS)
	fuzz/run-all.sh build-fuzz $(FUZZ_SECONDS)

bench: deps
	cmake -S . -B build-bench -G Ninja -DMODE13_BENCH=ON -DCMAKE_BUILD_TYPE=Release
	cmake --build build-bench -j $(JOBS)
	bench/table.sh build-bench
	bench/idle_cpu.sh build-bench/mode13
	bench/startup_time.sh build-bench/mode13

# The page in Chromium: idle CPU in every waiting state, and its speed beside
# the native binary.
bench-web: build web
	cmake --build $(BUILD) --target engine_kernels
	cmake --build $(WEB_BUILD) --target engine_kernels
	bench/page.sh $(WEB_BUILD) $(BUILD)/mode13

docs: build web
	tools/make_screenshots.sh $(BUILD)/mode13
	docs/import_shots.sh $(BUILD)/mode13
	docs/reveal_recording.sh $(BUILD)/mode13
	cd tests/browser && { [ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund; }
	node tools/make_web_screenshot.mjs $(WEB_BUILD)

samples:
	/usr/bin/python3 tools/make_samples.py samples

icons:
	/usr/bin/python3 tools/make_icons.py packaging/icons/hicolor

clean:
	rm -rf $(BUILD) build-asan build-fuzz build-bench $(WEB_BUILD)
