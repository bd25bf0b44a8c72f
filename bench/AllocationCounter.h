#pragma once
// Counts the heap allocations of the program: include it in one source file of a benchmark
// program only (it replaces the global allocation functions).
#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace AllocationCounter {
inline std::atomic<unsigned long long> g_count{0};
inline unsigned long long Count() {
    return g_count.load(std::memory_order_relaxed);
}
inline void* Allocate(std::size_t n) {
    g_count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}

inline void* SdlMalloc(size_t n) {
    g_count.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n);
}
inline void* SdlCalloc(size_t n, size_t size) {
    g_count.fetch_add(1, std::memory_order_relaxed);
    return std::calloc(n, size);
}
inline void* SdlRealloc(void* p, size_t n) {
    g_count.fetch_add(1, std::memory_order_relaxed);
    return std::realloc(p, n);
}
inline void SdlFree(void* p) {
    std::free(p);
}
// SDL's own allocations (surfaces, temporary images) count too. Call first thing in main,
// before SDL allocates anything.
inline void CountSdlToo() {
    SDL_SetMemoryFunctions(SdlMalloc, SdlCalloc, SdlRealloc, SdlFree);
}
}  // namespace AllocationCounter

void* operator new(std::size_t n) {
    return AllocationCounter::Allocate(n);
}
void* operator new[](std::size_t n) {
    return AllocationCounter::Allocate(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
