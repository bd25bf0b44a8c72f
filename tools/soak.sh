#!/usr/bin/env bash
# Soak: autoplay matches back to back across scene reloads in the sanitizer build (address,
# leak and undefined behaviour), checking after every reload that live objects, sound
# channels and the texture, text and clip caches are back where they belong (tests/soak_test.cpp).
# Fails on any sanitizer report or failed check, and prints how long it took.
#
#   tools/soak.sh [BUILD_DIR] [MATCHES]     (defaults: build/asan, 30)
#
# BUILD_DIR must be configured with -DCROWNKEEP_SANITIZE=ON, as `make asan` does.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/asan}"
matches="${2:-30}"

cmake --build "$build" -j "$(nproc)" --target soak_test
log="$build/soak.log"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export CROWNKEEP_SOAK_MATCHES="$matches"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

start=$(date +%s)
status=0
"$build/soak_test" --gtest_brief=0 >"$log" 2>&1 || status=$?
elapsed=$(($(date +%s) - start))

grep -E '^load ' "$log" || true
if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: UndefinedBehaviorSanitizer' "$log"; then
    echo "soak: sanitizer report (full log: $log)"
    grep -E -A20 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log" | head -60
    status=1
fi
if [ "$status" -ne 0 ]; then
    tail -40 "$log"
    echo "soak: FAILED after ${elapsed} s ($matches matches)"
    exit 1
fi
echo "soak: $matches matches clean in ${elapsed} s"
