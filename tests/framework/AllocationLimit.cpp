/*
 * Routes every global operator new and delete of the program through malloc and free, with a
 * per-thread bound set by an AllocationLimit's constructor and cleared by its destructor. While
 * that bound is nonzero, Allocate records the largest size asked and refuses any larger than the
 * bound with std::bad_alloc.
 */
#include "tests/framework/AllocationLimit.h"

#include <cstdlib>
#include <new>

namespace {

// The bound of the thread's live limit; none when 0.
thread_local std::size_t bound = 0;
// Updated only while a bound is set; the constructor resets it to 0.
thread_local std::size_t largestAsked = 0;

void* Allocate(std::size_t size) {
    if (bound != 0) {
        if (size > largestAsked) largestAsked = size;
        if (size > bound) throw std::bad_alloc();
    }
    // malloc(0) may return null, so a zero-size request asks for 1 byte rather than throwing.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// The nothrow forms turn the refusal into a null return.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// Every allocation came from malloc, so each delete form frees it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace vxtest {

AllocationLimit::AllocationLimit(std::size_t largest) {
    bound = largest;
    largestAsked = 0;
}

// Sets the bound to 0 whatever it was before, so an inner limit's end also lifts an outer one.
AllocationLimit::~AllocationLimit() { bound = 0; }

std::size_t AllocationLimit::LargestAsked() const { return largestAsked; }

}  // namespace vxtest
