#pragma once
// Counts every heap allocation of the process, whoever makes it (the game, the C++ library,
// SDL, the font and X libraries, on any thread): the C library's allocation functions are
// defined here in front of its own and pass on to them. Include it in one source file of a
// benchmark program only.
#include <atomic>
#include <cerrno>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace AllocationCounter {
inline std::atomic<unsigned long long> g_count{0};
// Above 0 while the benchmark's own tools work on this thread (the SDL recorder).
inline thread_local int t_notCounted = 0;
inline unsigned long long Count() {
    return g_count.load(std::memory_order_relaxed);
}
inline void Counted() {
    if (t_notCounted == 0)
        g_count.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace AllocationCounter

extern "C" {
// The SDL recorder's own work (SdlRecorder.cpp).
void CrownKeepOwnWork(bool bStarts) {
    AllocationCounter::t_notCounted += bStarts ? 1 : -1;
}
void* malloc(size_t n) {
    AllocationCounter::Counted();
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    AllocationCounter::Counted();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    AllocationCounter::Counted();
    return __libc_realloc(p, n);
}
void free(void* p) {
    __libc_free(p);
}
void* memalign(size_t alignment, size_t n) {
    AllocationCounter::Counted();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
    AllocationCounter::Counted();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    AllocationCounter::Counted();
    void* p = __libc_memalign(alignment, n);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}
}
