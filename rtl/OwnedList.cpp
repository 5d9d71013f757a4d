#include "rtl/OwnedList.h"

namespace rtl {

void RaiseListIndexError(int index) {
    throw EListError("Índice da lista fora dos limites (" + std::to_string(index) + ")");
}

}  // namespace rtl
