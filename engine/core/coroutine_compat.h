#pragma once
// Debian's emscripten ships a libc++ that still keeps coroutines under
// <experimental/coroutine>; everything else uses the standard header.
#if __has_include(<coroutine>)
#include <coroutine>
namespace exhibit::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace exhibit::coro
#else
#include <experimental/coroutine>
namespace exhibit::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace exhibit::coro
#endif
