#pragma once
// A growable list that owns its elements, with the index rules every child list of the
// order and customer models shares. Used by the thread that owns the parent object.

#include <memory>
#include <vector>

template <typename T> class TListaObjetos {
public:
    TListaObjetos() = default;
    TListaObjetos(const TListaObjetos&) = delete;
    TListaObjetos& operator=(const TListaObjetos&) = delete;

    // Appends the element; the list owns it from now on. Returns it for convenience.
    T* Add(std::unique_ptr<T> element) {
        FLista.push_back(std::move(element));
        return FLista.back().get();
    }
    int Count() const { return static_cast<int>(FLista.size()); }
    // The index must be within 0..Count()-1.
    T* getItem(int index) const { return FLista.at(index).get(); }
    // Puts another element at the index, freeing the one it replaces.
    void setItem(int index, std::unique_ptr<T> element) { FLista.at(index) = std::move(element); }
    // Frees the element and closes the gap; an index outside 0..Count()-1 is ignored.
    void Remove(int index) {
        if (index >= 0 && index < Count())
            FLista.erase(FLista.begin() + index);
    }
    // Frees every element, from the last to the first.
    void Clear() {
        while (!FLista.empty())
            FLista.pop_back();
    }

    auto begin() const { return FLista.begin(); }
    auto end() const { return FLista.end(); }

private:
    std::vector<std::unique_ptr<T>> FLista;
};
