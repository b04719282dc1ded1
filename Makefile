# orvball: `make run` plays, `make test` runs the whole suite. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps configure build run test test-asan fuzz bench soak web serve-web test-web clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

run: build
	./$(BUILD)/app/orvball

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, in its own build folder;
# tests labelled "long" (minutes of play, see tests/CMakeLists.txt) run in `make test` only.
test-asan: deps
	cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVBALL_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)-asan -j$(JOBS)
	ctest --test-dir $(BUILD)-asan --output-on-failure -j$(JOBS) -LE long

# Each fuzz target for FUZZ_SECONDS (60 by default), seeded with the project's own files and saves.
FUZZ_SECONDS ?= 60
fuzz:
	@bash scripts/install-deps.sh fuzz
	bash scripts/fuzz.sh $(BUILD)-fuzz $(FUZZ_SECONDS) $(JOBS)

# Every benchmark, then one table of the figures (bench/report.py).
bench: build
	python3 bench/report.py --build $(BUILD)
	bash bench/desktop-bench.sh $(BUILD)

# One hour of game time looping a level headless, resources reported every 10 game minutes and
# checked to stay flat; `make test` runs five minutes of it. SOAK_SCENE picks the scene the
# autopilot plays (default: level1e).
SOAK_SCENE ?=
soak: build
	ORVBALL_SOAK_SECONDS=3600 ORVBALL_SOAK_REPORT=600 ORVBALL_SOAK_SCENE=$(SOAK_SCENE) \
	  $(BUILD)/tests/reliability/test_reliability --gtest_filter='SoakTest.*'

# The browser build in its own folder (see README, "In the browser"): the libraries from Debian's
# sources once (scripts/web-deps.sh), then the game with Debian's emscripten into $(WEB_BUILD)/site.
WEB_BUILD ?= build-web
WEB_PORT ?= 8731
web:
	@bash scripts/install-deps.sh web
	bash scripts/web-deps.sh $(WEB_BUILD) $(JOBS)
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j$(JOBS)

serve-web: web
	@echo "orvball: http://127.0.0.1:$(WEB_PORT)/  (?scene=level1e&autopilot=1&save=NAME)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)/site

# Headless chromium plays the page (tests/web/); the driver's node modules go in the build folder.
test-web: web
	bash tests/web/run.sh $(WEB_BUILD)

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-fuzz $(WEB_BUILD)
