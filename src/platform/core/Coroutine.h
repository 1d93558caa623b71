#pragma once

// The coroutine names the routines use. Older standard libraries (the browser build's) ship
// them only under std::experimental; the compiler finds the traits there on its own.
#if __has_include(<coroutine>)
#include <coroutine>
namespace cs::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace cs::coro
#else
#include <experimental/coroutine>
namespace cs::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace cs::coro
#endif
