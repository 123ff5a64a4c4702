# The two commands: `make play` builds and starts the game; `make test` builds with sanitizers and runs the tests.
# Each installs the missing Debian packages it needs first (scripts/install-deps with its set: as root; otherwise it
# prints the apt-get line to run): playing needs only the compiler, CMake, the game's libraries and the asset tools.
# `make bench` builds a Release of its own and runs the benchmark suite (BENCH_ARGS are passed on to it).

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# make install: where the game goes (DESTDIR, when given, is put before it, as packagers stage a tree).
PREFIX ?= /usr/local

.PHONY: play test install deb bench bench-web build-release build-test build-bench clean web serve-web

play: build-release
	./build/release/game/zorbic

# The web edition too: its browser tests (label "web") serve build/web.
test: build-test web
	cd build/test && ctest --output-on-failure -j$(JOBS)

bench: build-bench
	./build/bench/bench/zorbic_bench $(BENCH_ARGS)

build-release:
	@./scripts/install-deps play
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DZORBIC_TESTS=OFF -DZORBIC_BENCH=OFF \
		-DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build build/release -j$(JOBS)

# The Release installed as a Debian game: the program in PREFIX/games, its data in PREFIX/share/games/zorbic, the
# menu entry, metainfo, icons and manual page (see packaging/CMakeLists.txt).
install: build-release
	DESTDIR="$(DESTDIR)" cmake --install build/release

# The Debian package, built by dpkg-buildpackage and debhelper (debian/) from a copy of the sources in build/deb,
# checked with lintian, its desktop entry and metainfo validated, and copied into build/: install it with
# `apt install ./build/zorbic-christmas_*.deb`.
deb:
	@./scripts/install-deps deb
	rm -rf build/deb build/zorbic-christmas_*.deb
	mkdir -p build/deb/src
	tar -c --exclude=./build --exclude=./.git . | tar -x -C build/deb/src
	cd build/deb/src && DEB_BUILD_OPTIONS="parallel=$(JOBS)" dpkg-buildpackage -b -us -uc
	lintian --fail-on error --info build/deb/zorbic-christmas_*.changes
	dpkg-deb -x build/deb/zorbic-christmas_*.deb build/deb/unpacked
	desktop-file-validate build/deb/unpacked/usr/share/applications/*.desktop
	appstreamcli validate --no-net build/deb/unpacked/usr/share/metainfo/*.metainfo.xml
	cp build/deb/zorbic-christmas_*.deb build/

build-test:
	@./scripts/install-deps test
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DZORBIC_SANITIZE=ON
	cmake --build build/test -j$(JOBS)

# The browser edition in build/web: the libraries built once from Debian's sources (cached, see
# scripts/build-web-deps), then the game with emscripten in build/web-build.
web: export NODE_PATH := /usr/share/nodejs
web:
	@./scripts/install-deps web
	@prefix=$$(./scripts/build-web-deps | tail -n 1) && \
	emcmake cmake -S . -B build/web-build -DCMAKE_BUILD_TYPE=Release -DZORBIC_WEB_PREFIX=$$prefix \
		-DZORBIC_WEB_OUT=$(CURDIR)/build/web
	cmake --build build/web-build -j$(JOBS)

# Serves build/web (made by make web) on http://127.0.0.1:8000/ until stopped with Ctrl+C.
serve-web:
	@./scripts/serve-web build/web --port 8000

build-bench:
	@./scripts/install-deps bench
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DZORBIC_TESTS=OFF -DZORBIC_BENCH=ON
	cmake --build build/bench -j$(JOBS)

# The web edition's start and frame times in headless Chromium, against the display's pace in the same run.
bench-web: web
	@./scripts/install-deps bench-web
	@./scripts/web-test-deps >/dev/null
	node bench/web/timing.mjs

clean:
	rm -rf build
