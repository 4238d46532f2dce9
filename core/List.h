#pragma once

#include "platform/Error.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

class BoundsError : public Error {
public:
    static constexpr std::uint32_t Code = 0xC000008C; // array bounds exceeded

    BoundsError(int index, int count)
        : Error(QString("Array bounds exceeded (0x%1): index %2 in a list of %3.")
                    .arg(QString::number(Code, 16).toUpper())
                    .arg(index)
                    .arg(count))
    {
    }
};

// A growable array with checked access. It owns its elements and locks nothing.
template <typename T>
class TTList {
public:
    int Count() const { return static_cast<int>(Items.size()); }
    int Capacity() const { return static_cast<int>(Items.capacity()); }
    bool Has(int index) const { return index >= 0 && index < Count(); }

    // Raise BoundsError for an index outside the list.
    T& At(int index) { return Items[Checked(index)]; }
    const T& At(int index) const { return Items[Checked(index)]; }

    // Returns the new element's index, or -1 when the array cannot grow.
    int Add(T item)
    {
        try {
            if (Count() == Capacity())
                Items.reserve(Items.empty() ? 1 : 2 * Items.size());
        } catch (const std::bad_alloc&) {
            return -1;
        }
        Items.push_back(std::move(item));
        return Count() - 1;
    }

    // Inserts before an existing element only; the end is reached with Add.
    bool Insert(int index, T item)
    {
        if (!Has(index) || Add(std::move(item)) < 0)
            return false;
        std::rotate(begin() + index, end() - 1, end());
        return true;
    }

    bool Delete(int index)
    {
        if (!Has(index))
            return false;
        Items.erase(begin() + index);
        return true;
    }

    void Exchange(int a, int b)
    {
        if (Has(a) && Has(b) && a != b)
            std::swap(Items[a], Items[b]);
    }

    // Releases the array too.
    void Clear()
    {
        while (!Items.empty())
            Items.pop_back();
        Items = std::vector<T>();
    }

    auto begin() { return Items.begin(); }
    auto end() { return Items.end(); }
    auto begin() const { return Items.begin(); }
    auto end() const { return Items.end(); }

private:
    int Checked(int index) const
    {
        if (!Has(index))
            throw BoundsError(index, Count());
        return index;
    }

    std::vector<T> Items;
};
