/*
 * Stores one callable of any matching type behind a fixed signature. emplace puts it in room_, or
 * puts a pointer to a heap object there, and sets call_ and manage_ to functions made for that
 * type. Calls, moves, copies and destruction then go through those two pointers, with no other
 * record of the type. Both are null when the object is empty and are set and cleared together.
 */
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace cs {

template <class Signature, std::size_t Room = 48> class SmallFunction;

/// A callable like std::function that keeps anything up to `Room` bytes in itself: a
/// lambda of a few captures is stored without a heap allocation (std::function takes one
/// for most captures). Larger callables go on the heap as before.
template <class R, class... Args, std::size_t Room> class SmallFunction<R(Args...), Room> {
public:
    SmallFunction() noexcept = default;
    SmallFunction(std::nullptr_t) noexcept {}
    // SmallFunction itself is shut out, or copying a non-const one would pick this constructor and
    // wrap it in another layer.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, SmallFunction> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    SmallFunction(F&& f) {
        emplace<D>(std::forward<F>(f));
    }
    SmallFunction(SmallFunction&& o) noexcept { take(o); }
    SmallFunction(const SmallFunction& o) { copy(o); }
    SmallFunction& operator=(SmallFunction&& o) noexcept {
        if (this != &o) {
            reset();
            take(o);
        }
        return *this;
    }
    SmallFunction& operator=(const SmallFunction& o) {
        if (this != &o) {
            // The copy is made before the old callable is dropped, so a copy that throws leaves
            // this object as it was.
            SmallFunction c(o);
            *this = std::move(c);
        }
        return *this;
    }
    SmallFunction& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    ~SmallFunction() { reset(); }

    explicit operator bool() const noexcept { return call_ != nullptr; }
    // There is no check for empty, so test with operator bool first. The call is const, yet the
    // callable may change its own captures.
    R operator()(Args... args) const {
        return call_(const_cast<unsigned char*>(room_), std::forward<Args>(args)...);
    }

    /// Whether a callable of this type is kept without the heap.
    template <class F> static constexpr bool fitsInside() {
        // A move that could throw rules a type out, because take is noexcept. With 48 bytes of
        // room, six 8-byte captures fit and a seventh, making 56, sends the callable to the heap.
        return sizeof(F) <= Room && alignof(F) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<F>;
    }

private:
    enum class Op { Move, Copy, Destroy };
    using Call = R (*)(unsigned char*, Args&&...);
    using Manage = void (*)(Op, unsigned char* to, unsigned char* from);

    template <class F> static F* inside(unsigned char* room) {
        if constexpr (fitsInside<F>()) {
            return std::launder(reinterpret_cast<F*>(room));
        } else {
            return *std::launder(reinterpret_cast<F**>(room));
        }
    }
    template <class F> static R invoke(unsigned char* room, Args&&... args) {
        return static_cast<R>((*inside<F>(room))(std::forward<Args>(args)...));
    }
    template <class F> static void manage(Op op, unsigned char* to, unsigned char* from) {
        if constexpr (fitsInside<F>()) {
            F* f = inside<F>(from);
            if (op == Op::Move) {
                ::new (static_cast<void*>(to)) F(std::move(*f));
                // Move also ends the source object, so take only has to null the source's pointers
                // and must not destroy it again.
                f->~F();
            } else if (op == Op::Copy) {
                if constexpr (std::is_copy_constructible_v<F>) {
                    ::new (static_cast<void*>(to)) F(*f);
                }
            } else {
                f->~F();
            }
        } else {
            F* f = inside<F>(from);
            // Only the pointer changes hands here; the heap object stays where it is.
            if (op == Op::Move) {
                ::new (static_cast<void*>(to)) F*(f);
            } else if (op == Op::Copy) {
                if constexpr (std::is_copy_constructible_v<F>) {
                    ::new (static_cast<void*>(to)) F*(new F(*f));
                }
            } else {
                delete f;
            }
        }
    }
    template <class D, class F> void emplace(F&& f) {
        static_assert(Room >= sizeof(void*), "room for at least a pointer");
        static_assert(std::is_copy_constructible_v<D>, "copied as std::function is");
        if constexpr (fitsInside<D>()) {
            ::new (static_cast<void*>(room_)) D(std::forward<F>(f));
        } else {
            ::new (static_cast<void*>(room_)) D*(new D(std::forward<F>(f)));
        }
        call_ = &invoke<D>;
        manage_ = &manage<D>;
    }
    // Expects this object to be empty, since room_ is overwritten without destroying what it held;
    // assignment calls reset first.
    void take(SmallFunction& o) noexcept {
        if (o.call_ != nullptr) {
            o.manage_(Op::Move, room_, o.room_);
            call_ = o.call_;
            manage_ = o.manage_;
            o.call_ = nullptr;
            o.manage_ = nullptr;
        }
    }
    void copy(const SmallFunction& o) {
        if (o.call_ != nullptr) {
            o.manage_(Op::Copy, room_, const_cast<unsigned char*>(o.room_));
            call_ = o.call_;
            manage_ = o.manage_;
        }
    }
    void reset() noexcept {
        if (call_ != nullptr) {
            manage_(Op::Destroy, nullptr, room_);
            call_ = nullptr;
            manage_ = nullptr;
        }
    }

    Call call_ = nullptr;
    Manage manage_ = nullptr;
    // Aligned to match the limit in fitsInside; callables with stricter alignment live on the
    // heap.
    alignas(std::max_align_t) unsigned char room_[Room];
};

} // namespace cs
