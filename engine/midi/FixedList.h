#pragma once

// A list whose storage is allocated once, at construction. Adding to a full list fails and
// returns false instead of growing, so lists that the audio thread edits never allocate.
// Elements must be default-constructible and cheap to copy.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

template <typename Element>
class FixedList
{
public:
    explicit FixedList (std::size_t capacity) : storage (new Element[capacity]()), maximum (capacity) {}

    FixedList (const FixedList&) = delete;
    FixedList& operator= (const FixedList&) = delete;

    std::size_t size() const noexcept { return count; }
    std::size_t capacity() const noexcept { return maximum; }
    std::size_t space() const noexcept { return maximum - count; }
    bool empty() const noexcept { return count == 0; }
    bool full() const noexcept { return count == maximum; }

    Element& operator[] (std::size_t i) noexcept { return storage[i]; }
    const Element& operator[] (std::size_t i) const noexcept { return storage[i]; }
    Element& back() noexcept { return storage[count - 1]; }
    const Element& back() const noexcept { return storage[count - 1]; }

    Element* begin() noexcept { return storage.get(); }
    Element* end() noexcept { return storage.get() + count; }
    const Element* begin() const noexcept { return storage.get(); }
    const Element* end() const noexcept { return storage.get() + count; }

    bool add (const Element& element) noexcept
    {
        if (count == maximum)
            return false;
        storage[count++] = element;
        return true;
    }

    // Inserts before position index (index <= size()); later elements move up.
    bool insert (std::size_t index, const Element& element) noexcept
    {
        if (count == maximum)
            return false;
        std::move_backward (begin() + index, end(), end() + 1);
        storage[index] = element;
        ++count;
        return true;
    }

    // Removes the element at index; later elements move down, keeping their order.
    void remove (std::size_t index) noexcept
    {
        std::move (begin() + index + 1, end(), begin() + index);
        --count;
    }

    // Removes every element the predicate selects, keeping the order of the rest.
    template <typename Predicate>
    std::size_t removeIf (Predicate shouldRemove)
    {
        auto* newEnd = std::remove_if (begin(), end(), shouldRemove);
        const auto removed = (std::size_t) (end() - newEnd);
        count -= removed;
        return removed;
    }

    void clear() noexcept { count = 0; }

    void swapWith (FixedList& other) noexcept
    {
        storage.swap (other.storage);
        std::swap (count, other.count);
        std::swap (maximum, other.maximum);
    }

private:
    std::unique_ptr<Element[]> storage;
    std::size_t maximum;
    std::size_t count = 0;
};
