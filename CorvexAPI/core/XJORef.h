// XJRef<T>: one reference to a reference-counted engine object, taken when
// the holder gets the object and given back when it lets go, so that early
// returns cannot leak a reference or drop one twice.
#ifndef XJOREF_H
#define XJOREF_H

#include "XJOObject.h"

#include <type_traits>

template <class T> class XJRef
{
  public:
    XJRef() : m_pObject(nullptr) {}
    // Takes a reference: a new object (count 0) is then held once and goes
    // when the last holder lets go.
    explicit XJRef(T* object) : m_pObject(object) { XJRefCountClass::Retain(Counted()); }
    XJRef(const XJRef& other) : m_pObject(other.m_pObject) { XJRefCountClass::Retain(Counted()); }
    XJRef(XJRef&& other) noexcept : m_pObject(other.m_pObject) { other.m_pObject = nullptr; }
    ~XJRef() { XJRefCountClass::Release(Counted()); }

    // By value: a copy or a move is made first, so self-assignment and an
    // object that the old one keeps alive are both safe.
    XJRef& operator=(XJRef other) noexcept
    {
        T* held = m_pObject;
        m_pObject = other.m_pObject;
        other.m_pObject = held;
        return *this;
    }

    void Reset(T* object = nullptr) { *this = XJRef(object); }
    // Hands the reference to the caller, who must release it.
    T* Detach()
    {
        T* held = m_pObject;
        m_pObject = nullptr;
        return held;
    }

    T* Get() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }
    explicit operator bool() const { return m_pObject != nullptr; }

  private:
    // The count is the holders' business, not the object's state: a
    // reference to a const object counts like any other.
    std::remove_const_t<T>* Counted() const { return const_cast<std::remove_const_t<T>*>(m_pObject); }

    T* m_pObject;
};

#endif
