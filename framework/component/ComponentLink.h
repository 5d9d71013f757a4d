#pragma once
// The two-way link between a document component and its print component.
// Either side keeps a pointer to the other and, when it changes, sets both:
// nothing for the same partner; otherwise store the new one, unlink the
// previous partner when it still points back to `self`, and link the new
// partner to `self`.
#include <type_traits>

namespace framework {

template <class Self, class Partner>
void RelinkPartner(Partner*& slot, Partner* partner, std::type_identity_t<Self>* self,
                   Self* (Partner::*linked)() const, void (Partner::*setLinked)(Self*)) {
    if (partner == slot) return;
    Partner* old = slot;
    slot = partner;
    if (old && (old->*linked)() == self) (old->*setLinked)(nullptr);
    if (partner) (partner->*setLinked)(self);
}

}  // namespace framework
