#pragma once

// A broken invariant in a fuzz target: stop at once, so the fuzzer keeps the input.
inline void Require(bool bHolds) {
    if (!bHolds)
        __builtin_trap();
}
