#pragma once
// The copy operation of the document models. Every model class copies itself
// field by field with Assign; sub-objects are copied in place (the target keeps
// its own objects) and collections are rebuilt item by item with new items
// (rtl::TOwnedList copies deeply), so a copy never shares a list with its
// source.
//
// Assign takes the class's own type, so handing it an object of another model
// class (a recipient to an issuer, say) is refused when the program is
// compiled rather than when it runs.
namespace framework {

template <class T>
class TAssignable {
public:
    void Assign(const T& source) { static_cast<T&>(*this) = source; }
};

}  // namespace framework
