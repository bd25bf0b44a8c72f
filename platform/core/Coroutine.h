#pragma once
// The coroutine library types under one name: C++20's <coroutine>, or, with a standard
// library that still ships them only as <experimental/coroutine> (the browser toolchain),
// those.
#if __has_include(<coroutine>)
#include <coroutine>
namespace coro = std;
#else
#include <experimental/coroutine>
namespace coro = std::experimental;
#endif
