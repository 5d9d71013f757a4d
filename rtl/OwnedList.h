#pragma once
// An owned collection of items with the classic typed add and item access:
// AddItem appends a new default item and returns it, ItemAt gives the item at
// a zero-based index and raises EListError for a bad index.
//
// Each item lives in its own allocation, so a reference to an item stays
// valid while others are added. Most lists of a document hold one item or
// none (a transported invoice's one transport unit, its one cargo unit, its
// one seal), so a list keeps its only item's pointer in place of its array
// of pointers, and makes that array on the second item: a list of one item
// takes one allocation, not two.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "rtl/Exceptions.h"

namespace rtl {

[[noreturn]] void RaiseListIndexError(int index);

template <class T>
class TOwnedList {
public:
    TOwnedList() = default;
    TOwnedList(TOwnedList&& other) noexcept { Take(other); }
    TOwnedList& operator=(TOwnedList&& other) noexcept {
        if (this != &other) {
            Release();
            Take(other);
        }
        return *this;
    }
    // Deep copy.
    TOwnedList(const TOwnedList& other) { *this = other; }
    TOwnedList& operator=(const TOwnedList& other) {
        if (this != &other) {
            TOwnedList items;
            items.Reserve(other.size_);
            for (const T& item : other) items.Add(std::make_unique<T>(item));
            *this = std::move(items);
        }
        return *this;
    }
    ~TOwnedList() { Release(); }

    T& AddItem() { return Add(std::make_unique<T>()); }
    T& Add(std::unique_ptr<T> item) {
        if (size_ == capacity_) Reserve(size_ == 0 ? 1 : 2 * size_);
        T* const added = item.release();
        Slots()[size_++] = added;
        return *added;
    }
    T& ItemAt(int index) { return *Slots()[Checked(index)]; }
    const T& ItemAt(int index) const { return *Slots()[Checked(index)]; }
    T& operator[](int index) { return ItemAt(index); }
    const T& operator[](int index) const { return ItemAt(index); }
    int Count() const { return static_cast<int>(size_); }
    bool Empty() const { return size_ == 0; }
    void Clear() {
        Release();
        many_ = nullptr;
        one_ = nullptr;
        size_ = capacity_ = 0;
    }
    void Delete(int index) {
        const std::uint32_t at = static_cast<std::uint32_t>(Checked(index));
        T** const array = Slots();
        delete array[at];
        for (std::uint32_t i = at + 1; i < size_; ++i) array[i - 1] = array[i];
        --size_;
    }

    // Iteration over the items themselves.
    template <class V>
    struct Iter {
        T* const* it;
        V& operator*() const { return **it; }
        V* operator->() const { return *it; }
        Iter& operator++() { ++it; return *this; }
        bool operator==(const Iter& o) const { return it == o.it; }
    };
    auto begin() { return Iter<T>{Slots()}; }
    auto end() { return Iter<T>{Slots() + size_}; }
    auto begin() const { return Iter<const T>{Slots()}; }
    auto end() const { return Iter<const T>{Slots() + size_}; }

private:
    // Up to one item (capacity 0 or 1) the slot is one_ itself; beyond,
    // many_ holds `capacity_` slots. The list is as large as a vector.
    T** Slots() { return capacity_ > 1 ? many_ : &one_; }
    T* const* Slots() const { return capacity_ > 1 ? many_ : &one_; }

    // Room for `capacity` items at least, the items kept in order.
    void Reserve(std::uint32_t capacity) {
        if (capacity <= capacity_) return;
        if (capacity == 1) {
            capacity_ = 1;
            return;
        }
        T** const array = new T*[capacity];
        T** const from = Slots();
        for (std::uint32_t i = 0; i < size_; ++i) array[i] = from[i];
        if (capacity_ > 1) delete[] many_;
        many_ = array;
        capacity_ = capacity;
    }
    void Release() noexcept {
        T** const array = Slots();
        for (std::uint32_t i = 0; i < size_; ++i) delete array[i];
        if (capacity_ > 1) delete[] many_;
    }
    void Take(TOwnedList& other) noexcept {
        many_ = std::exchange(other.many_, nullptr);
        one_ = std::exchange(other.one_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    std::size_t Checked(int index) const {
        if (index < 0 || index >= Count()) RaiseListIndexError(index);
        return static_cast<std::size_t>(index);
    }

    T** many_ = nullptr;
    T* one_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 0;
};

}  // namespace rtl
