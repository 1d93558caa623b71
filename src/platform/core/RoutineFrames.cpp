/*
 * Hands out coroutine frames from per-thread free lists, one for each block size, and falls back
 * to the heap for frames above the largest size or when pooling is off. take and give both turn
 * the byte count into a list index through sizeFor, so a block returns to the list it fits only if
 * give gets the same count that take did.
 */
#include "platform/core/RoutineFrames.h"

#include <array>
#include <new>

namespace cs::RoutineFrames {

namespace {

#if defined(CURBSIDE_SANITIZED) || defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

struct Block {
    // Written over the start of a block while it waits, so the lists need no memory of their own.
    Block* next;
};

struct Lists {
    std::array<Block*, kSizes> heads{};
    std::size_t waiting = 0;
    bool made = false;
};

// One set per thread, so no locking is needed; a block given back on another thread joins that
// thread's lists.
thread_local Lists tLists;

/// The size a frame of `bytes` takes, or kSizes when it is larger than any.
std::size_t sizeFor(std::size_t bytes) {
    // Doubles the size until it holds the frame: 300 bytes passes 128 and 256 and stops at 512,
    // index 2.
    std::size_t k = 0;
    for (std::size_t side = kSmallest; k < kSizes && side < bytes; side <<= 1) {
        ++k;
    }
    return k;
}

void push(Lists& l, std::size_t k, void* p) {
    Block* b = static_cast<Block*>(p);
    b->next = l.heads[k];
    l.heads[k] = b;
    ++l.waiting;
}

} // namespace

bool pooled() {
    return kPooled;
}

void* take(std::size_t bytes) {
    const std::size_t k = sizeFor(bytes);
    if (kPooled && k < kSizes) {
        Lists& l = tLists;
        if (!l.made) {
            l.made = true;
            for (std::size_t s = 0; s < kSizes; ++s) {
                for (std::size_t i = 0; i < kMadeAtFirst; ++i) {
                    push(l, s, ::operator new(kSmallest << s));
                }
            }
        }
        if (Block* b = l.heads[k]) {
            l.heads[k] = b->next;
            --l.waiting;
            return b;
        }
        return ::operator new(kSmallest << k);
    }
    return ::operator new(bytes);
}

void give(void* frame, std::size_t bytes) noexcept {
    if (frame == nullptr) {
        return;
    }
    const std::size_t k = sizeFor(bytes);
    if (kPooled && k < kSizes) {
        push(tLists, k, frame);
        return;
    }
    ::operator delete(frame);
}

std::size_t waiting() {
    return tLists.waiting;
}

} // namespace cs::RoutineFrames
