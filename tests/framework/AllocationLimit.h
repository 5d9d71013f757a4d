#pragma once
// A bound on what operator new gives in the framework tests: while a limit
// is alive, on the thread that made it, an allocation larger than its bound
// is refused with std::bad_alloc, as when memory runs out. The program's
// operator new is replaced for that (AllocationLimit.cpp); without a limit
// it allocates as the standard one does.
#include <cstddef>

namespace vxtest {

class AllocationLimit {
public:
    explicit AllocationLimit(std::size_t largest);
    ~AllocationLimit();
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

    // The largest allocation asked for while the limit was alive, refused
    // or not.
    std::size_t LargestAsked() const;
};

}  // namespace vxtest
