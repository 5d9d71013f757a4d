#pragma once
// An owned collection of items with the classic typed add and item access:
// AddItem appends a new default item and returns it, ItemAt gives the item at
// a zero-based index and raises EListError for a bad index.
#include <memory>
#include <string>
#include <vector>

#include "rtl/Exceptions.h"

namespace rtl {

[[noreturn]] void RaiseListIndexError(int index);

template <class T>
class TOwnedList {
public:
    TOwnedList() = default;
    TOwnedList(TOwnedList&&) noexcept = default;
    TOwnedList& operator=(TOwnedList&&) noexcept = default;
    // Deep copy.
    TOwnedList(const TOwnedList& other) { *this = other; }
    TOwnedList& operator=(const TOwnedList& other) {
        if (this != &other) {
            std::vector<std::unique_ptr<T>> items;
            items.reserve(other.items_.size());
            for (const auto& item : other.items_) items.push_back(std::make_unique<T>(*item));
            items_ = std::move(items);
        }
        return *this;
    }

    T& AddItem() { return *items_.emplace_back(std::make_unique<T>()); }
    T& Add(std::unique_ptr<T> item) { return *items_.emplace_back(std::move(item)); }
    T& ItemAt(int index) { return *items_[Checked(index)]; }
    const T& ItemAt(int index) const { return *items_[Checked(index)]; }
    T& operator[](int index) { return ItemAt(index); }
    const T& operator[](int index) const { return ItemAt(index); }
    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    void Clear() { items_.clear(); }
    void Delete(int index) { items_.erase(items_.begin() + Checked(index)); }

    // Iteration over the items themselves.
    template <class It, class V>
    struct Iter {
        It it;
        V& operator*() const { return **it; }
        V* operator->() const { return it->get(); }
        Iter& operator++() { ++it; return *this; }
        bool operator==(const Iter& o) const { return it == o.it; }
    };
    auto begin() { return Iter<typename Items::iterator, T>{items_.begin()}; }
    auto end() { return Iter<typename Items::iterator, T>{items_.end()}; }
    auto begin() const { return Iter<typename Items::const_iterator, const T>{items_.begin()}; }
    auto end() const { return Iter<typename Items::const_iterator, const T>{items_.end()}; }

private:
    using Items = std::vector<std::unique_ptr<T>>;
    size_t Checked(int index) const {
        if (index < 0 || index >= Count()) RaiseListIndexError(index);
        return static_cast<size_t>(index);
    }
    Items items_;
};

}  // namespace rtl
