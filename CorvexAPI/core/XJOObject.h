// Root of the engine's classes and the reference-counted base of every
// object that several holders share.
#ifndef XJOOBJECT_H
#define XJOOBJECT_H

#include <atomic>
#include <cstdint>

class XJObject
{
public:
    enum
    {
        kAliveMarker = 12345678,
        kDestroyedMarker = 87654321
    };

    XJObject();
    explicit XJObject(const char* className);
    XJObject(const XJObject& other);
    XJObject& operator=(const XJObject&) { return *this; }
    virtual ~XJObject();

    virtual void VirtualHook() {}
    virtual void Dump() {}

    const char* GetClassName() const { return m_szClassName; }

protected:
    // Each constructor in the chain calls this with its own class name, so the
    // tag ends up naming the most derived class that sets one.
    void SetClassName(const char* className);

private:
    char m_szClassName[16];
    int32_t m_lifeMarker;
};

class XJRefCountClass : public XJObject
{
public:
    XJRefCountClass();
    explicit XJRefCountClass(const char* className);
    ~XJRefCountClass() override;

    XJRefCountClass(const XJRefCountClass&) = delete;
    XJRefCountClass& operator=(const XJRefCountClass&) = delete;

    static int Retain(XJRefCountClass* pObject);
    static int Release(XJRefCountClass* pObject);
    static int GetRefCount(const XJRefCountClass* pObject);

    void SetFlag(bool upToDate) { m_bUpToDate = upToDate; }
    bool GetFlag() const { return m_bUpToDate; }

private:
    // Atomic because shared objects are retained and released inside
    // parallel loops.
    std::atomic<int> m_refCount;
    bool m_bUpToDate;
};

// Keeps the tag of its base on purpose: it adds nothing worth naming.
class XJDebugErrorHandler : public XJObject
{
};

void* XJMalloc(uint32_t size);
void* XJCalloc(uint32_t count, uint32_t size);
void* XJRealloc(void* block, uint32_t size);
void XJFree(void* block);

bool XJAllocationError(const char* function, const char* file, int line);
bool XJDebugError(const char* function, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

void XJSetAllocationFailed(bool failed);
bool XJCheckAllocationFailed(bool clear);
void XJClearAllocationFailed();

#endif
