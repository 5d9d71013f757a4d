#pragma once
// Counts the heap that operator new hands out while a measurement runs, for
// the benchmarks that report peak memory. Linked into a benchmark, it replaces
// the global operator new and delete; outside a measurement they cost one
// test of a flag.
#include <cstddef>

namespace bench {

// The heap held above the level at its start, at its highest, over the life
// of this object (not reentrant, one thread).
class HeapPeak {
public:
    HeapPeak();
    ~HeapPeak();
    HeapPeak(const HeapPeak&) = delete;
    HeapPeak& operator=(const HeapPeak&) = delete;

    std::size_t PeakBytes() const;
};

}  // namespace bench
