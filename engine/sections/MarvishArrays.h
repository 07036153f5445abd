#pragma once
// Growable arrays shared by the whole section library. They grow by a fixed step (5 unless set
// otherwise), not geometrically, and keep a count separate from the capacity: the slots between
// count and capacity hold default elements.

#include <cassert>
#include <utility>
#include <vector>

namespace marvish {

template <typename T> class MyArray {
public:
    explicit MyArray(int step = 5) : m_step(step < 1 ? 1 : step) { m_data.resize(m_step); }
    MyArray(const MyArray&) = default;
    MyArray& operator=(const MyArray&) = default;
    MyArray(MyArray&&) noexcept = default;
    MyArray& operator=(MyArray&&) noexcept = default;
    virtual ~MyArray() = default;

    virtual T* data() { return m_data.data(); }

    // Appends every element of `other`; returns the index of the last element (−1 when both are empty).
    virtual int append(const MyArray& other) {
        if (&other == this)
            return append(MyArray(other));
        const int n = other.m_count;
        if (m_count + n >= capacity())
            setCapacity(m_count + n + m_step);
        for (int i = 0; i < n; ++i)
            m_data[m_count + i] = other.m_data[i];
        m_count += n;
        return m_count - 1;
    }

    // Appends one element; returns its index.
    virtual int push(const T& e) {
        T copy = e; // e may be an element of this array, which growing moves
        if (m_count >= capacity())
            setCapacity(capacity() + m_step);
        m_data[m_count] = std::move(copy);
        return m_count++;
    }

    // Inserts the elements of `other` before index `at` (clamped to [0, count]); returns `at`.
    virtual int insert(int at, const MyArray& other) {
        if (&other == this)
            return insert(at, MyArray(other));
        at = clampIndex(at);
        const int n = other.m_count;
        if (m_count + n >= capacity())
            setCapacity(m_count + n + m_step);
        for (int i = m_count - 1; i >= at; --i)
            m_data[i + n] = std::move(m_data[i]);
        for (int i = 0; i < n; ++i)
            m_data[at + i] = other.m_data[i];
        m_count += n;
        return at;
    }

    // Inserts one element before index `at` (clamped to [0, count]); returns `at`.
    virtual int insert(int at, const T& e) {
        T copy = e;
        at = clampIndex(at);
        if (m_count >= capacity())
            setCapacity(capacity() + m_step);
        for (int i = m_count - 1; i >= at; --i)
            m_data[i + 1] = std::move(m_data[i]);
        m_data[at] = std::move(copy);
        ++m_count;
        return at;
    }

    // Element access. Reading past the end extends the array: the capacity becomes i + step when
    // i ≥ capacity and the count i + 1 when i ≥ count, the new elements default-initialised.
    virtual T& at(int i) {
        assert(i >= 0);
        if (i >= capacity())
            setCapacity(i + m_step);
        if (i >= m_count)
            m_count = i + 1;
        return m_data[i];
    }

    const T& operator[](int i) const { return m_data[i]; }
    T& operator[](int i) { return m_data[i]; }
    const T* data() const { return m_data.data(); }

    int getCount() const { return m_count; }
    int getCapacity() const { return capacity(); }
    int getStep() const { return m_step; }
    void setStep(int step) { m_step = step < 1 ? 1 : step; }

    // Raises the capacity to at least n (never lowers it).
    void reserve(int n) {
        if (n > capacity())
            setCapacity(n);
    }
    // Empties the array; the capacity and the stored elements stay.
    void setCount0() { m_count = 0; }
    // Removes the element at i, moving the following ones down.
    void removeAt(int i) {
        if (i < 0 || i >= m_count)
            return;
        for (int k = i; k + 1 < m_count; ++k)
            m_data[k] = std::move(m_data[k + 1]);
        m_data[m_count - 1] = T();
        --m_count;
    }

    // Explicit copy: takes the source's count, capacity, step and elements.
    // Back to the state of a newly made array of this step, without making one to copy.
    void resetToNew() {
        m_data.clear();
        m_data.resize(static_cast<std::size_t>(m_step));
        m_count = 0;
    }

    void assign(const MyArray& other) {
        if (this == &other)
            return;
        m_data = other.m_data;
        m_count = other.m_count;
        m_step = other.m_step;
    }

protected:
    int capacity() const { return static_cast<int>(m_data.size()); }
    void setCapacity(int n) { m_data.resize(static_cast<std::size_t>(n)); }
    int clampIndex(int at) const { return at < 0 ? 0 : (at > m_count ? m_count : at); }

    std::vector<T> m_data;
    int m_count = 0;
    int m_step = 5;
};

// The same array without implicit copies: copying between arrays is the explicit `assign`.
template <typename T> class MyArrayNoCopy : public MyArray<T> {
public:
    explicit MyArrayNoCopy(int step = 5) : MyArray<T>(step) {}
    MyArrayNoCopy(const MyArrayNoCopy&) = delete;
    MyArrayNoCopy& operator=(const MyArrayNoCopy&) = delete;
    MyArrayNoCopy(MyArrayNoCopy&&) noexcept = default;
    MyArrayNoCopy& operator=(MyArrayNoCopy&&) noexcept = default;
};

// A list of pointers; when it owns them, clearing it deletes every non-null element.
template <typename T> class PtrArray {
public:
    explicit PtrArray(bool owns = true, int step = 5) : m_owns(owns), m_step(step < 1 ? 1 : step) {
        m_ptrs.resize(m_step, nullptr);
    }
    PtrArray(const PtrArray&) = delete;
    PtrArray& operator=(const PtrArray&) = delete;
    virtual ~PtrArray() { clear(); }

    virtual void clear() {
        for (int i = 0; i < m_count; ++i) {
            if (m_owns)
                delete m_ptrs[i];
            m_ptrs[i] = nullptr;
        }
        m_count = 0;
    }

    // Appends a pointer (the capacity grows by the step when full); returns its index.
    int push(T* p) {
        if (m_count >= static_cast<int>(m_ptrs.size()))
            m_ptrs.resize(m_ptrs.size() + m_step, nullptr);
        m_ptrs[m_count] = p;
        return m_count++;
    }
    void reserve(int n) {
        if (n > static_cast<int>(m_ptrs.size()))
            m_ptrs.resize(static_cast<std::size_t>(n), nullptr);
    }
    T* get(int i) const { return (i < 0 || i >= m_count) ? nullptr : m_ptrs[i]; }
    T* operator[](int i) const { return m_ptrs[i]; }
    int getCount() const { return m_count; }
    int getCapacity() const { return static_cast<int>(m_ptrs.size()); }
    bool ownsElements() const { return m_owns; }

protected:
    std::vector<T*> m_ptrs;
    int m_count = 0;
    bool m_owns = true;
    int m_step = 5;
};

// The same list used without ownership.
template <typename T> class IndirectPtrArray : public PtrArray<T> {
public:
    explicit IndirectPtrArray(int step = 5) : PtrArray<T>(false, step) {}
};

} // namespace marvish
