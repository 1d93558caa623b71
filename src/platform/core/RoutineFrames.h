#pragma once

#include <cstddef>

namespace cs {

/// Where timed routines keep their coroutine frames: blocks in a few sizes, each handed
/// back to its size's list when its routine ends and taken again by the next one, so a
/// routine started in play takes no allocation once a routine of its size has run (a few
/// of each size are made at the first). Frames larger than the largest size, and every
/// frame in a sanitizer build (so it checks them), use the heap as before.
namespace RoutineFrames {

/// Block sizes: 128, 256, ... bytes.
constexpr std::size_t kSmallest = 128;
constexpr std::size_t kSizes = 6;
constexpr std::size_t kLargest = kSmallest << (kSizes - 1);
/// Blocks of each size made when the first is asked for.
constexpr std::size_t kMadeAtFirst = 16;

void* take(std::size_t bytes);
void give(void* frame, std::size_t bytes) noexcept;
/// Frames waiting in the lists of this thread.
std::size_t waiting();
/// True when frames come from the lists (false in a sanitizer build).
bool pooled();

} // namespace RoutineFrames
} // namespace cs
