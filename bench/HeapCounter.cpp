/*
 * Replaces every global operator new and delete with versions over malloc that, while a HeapPeak
 * lives, add each block's usable size to a running total and keep its highest value. HeapPeak's
 * constructor zeroes both totals and turns counting on; its destructor turns it off. A block
 * allocated before counting began and freed during it is still subtracted, so the total can fall
 * below zero.
 */
#include "HeapCounter.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace {

bool counting = false;
long long live = 0;  // bytes allocated minus bytes freed since the start
long long peak = 0;

void* Allocate(std::size_t size) {
    // A request for zero bytes asks malloc for one, so new still returns a distinct non-null
    // pointer.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    if (counting) {
        // The usable size, not the requested one, is counted, so Free subtracts exactly what was
        // added for the same block.
        live += static_cast<long long>(malloc_usable_size(p));
        if (live > peak) peak = live;
    }
    return p;
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up:
    // 40 bytes at alignment 32 gives (40 + 31) & ~31 = 64.
    void* p = std::aligned_alloc(static_cast<std::size_t>(align),
                                 (size + static_cast<std::size_t>(align) - 1) &
                                     ~(static_cast<std::size_t>(align) - 1));
    if (!p) throw std::bad_alloc();
    if (counting) {
        live += static_cast<long long>(malloc_usable_size(p));
        if (live > peak) peak = live;
    }
    return p;
}

void Free(void* p) noexcept {
    if (!p) return;
    if (counting) live -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
// Every delete form ignores its size and alignment arguments, since malloc_usable_size and free
// serve blocks from both malloc and aligned_alloc.
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete(void* p, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Free(p); }

namespace bench {

HeapPeak::HeapPeak() {
    live = 0;
    peak = 0;
    counting = true;
}

HeapPeak::~HeapPeak() { counting = false; }

std::size_t HeapPeak::PeakBytes() const { return static_cast<std::size_t>(peak); }

}  // namespace bench
