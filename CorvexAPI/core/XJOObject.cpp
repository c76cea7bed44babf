/*
 * Gives objects a short name tag and a life marker, adds shared ownership by counting holders, and
 * wraps the C allocator together with its error reports. A shared object starts at a count of
 * zero, so each holder calls Retain first and Release later, and the Release that uses up the
 * count deletes it. Allocation failures set one process-wide flag that stays set until a caller
 * clears it.
 */
#include "XJOObject.h"

#include "XJOAllocation.h"

#include "XJOError.h"
#include "XJOString.h"
#include "XJOTrace.h"

#include <cstdarg>
#include <cstdlib>

namespace XJObjectImpl
{
std::atomic<bool> g_allocationFailed{false};

// The marker must survive the end of the object's lifetime for a debugger or
// a memory dump to see it; a plain store there is dead to the optimiser.
inline void WriteMarker(int32_t* pMarker, int32_t value)
{
    *static_cast<volatile int32_t*>(pMarker) = value;
}
} // namespace XJObjectImpl

XJObject::XJObject()
{
    SetClassName("*XJObject");
    XJObjectImpl::WriteMarker(&m_lifeMarker, kAliveMarker);
}

XJObject::XJObject(const char* className)
{
    // The default tag goes in first because SetClassName ignores a null name, which would
    // otherwise leave the tag uninitialised.
    SetClassName("*XJObject");
    SetClassName(className);
    XJObjectImpl::WriteMarker(&m_lifeMarker, kAliveMarker);
}

XJObject::XJObject(const XJObject& other)
{
    SetClassName(other.m_szClassName);
    XJObjectImpl::WriteMarker(&m_lifeMarker, kAliveMarker);
}

XJObject::~XJObject() { XJObjectImpl::WriteMarker(&m_lifeMarker, kDestroyedMarker); }

void XJObject::SetClassName(const char* className)
{
    if (!className)
        return;
    int i = 0;
    // At most 15 characters fit before the terminator: "*XJRefCountClass" has 16 and is stored as
    // "*XJRefCountClas".
    for (; i < 15; ++i)
    {
        m_szClassName[i] = className[i];
        if (className[i] == '\0')
            return;
    }
    m_szClassName[15] = '\0';
}

XJRefCountClass::XJRefCountClass() : XJObject(), m_refCount(0), m_bUpToDate(false)
{
    SetClassName("*XJRefCountClass");
}

XJRefCountClass::XJRefCountClass(const char* className)
    : XJObject(), m_refCount(0), m_bUpToDate(false)
{
    SetClassName("*XJRefCountClass");
    SetClassName(className);
}

XJRefCountClass::~XJRefCountClass() = default;

int XJRefCountClass::Retain(XJRefCountClass* pObject)
{
    if (!pObject)
        return 0;
    // Returns the count before the increment, so the first holder gets 0, while Release returns
    // the count after its decrement.
    return pObject->m_refCount.fetch_add(1, std::memory_order_relaxed);
}

int XJRefCountClass::Release(XJRefCountClass* pObject)
{
    if (!pObject)
        return 0;
    // acq_rel so that the deleting thread sees every write made by the
    // holders that released before it.
    const int count = pObject->m_refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    // Releasing an object that was never retained takes the count to -1 and deletes it too, so
    // counted objects must come from new.
    if (count <= 0)
    {
        delete pObject;
        return 0;
    }
    return count;
}

int XJRefCountClass::GetRefCount(const XJRefCountClass* pObject)
{
    return pObject ? pObject->m_refCount.load(std::memory_order_relaxed) : 0;
}

// Null for a zero size is not a failure, so callers must check the size before reporting one.
void* XJMalloc(uint32_t size) { return size == 0 ? nullptr : std::malloc(size); }

void* XJCalloc(uint32_t count, uint32_t size)
{
    return (count == 0 || size == 0) ? nullptr : std::calloc(count, size);
}

// When realloc fails it returns null and the old block stays allocated, so the caller must keep
// the old pointer until the result is checked.
void* XJRealloc(void* block, uint32_t size) { return std::realloc(block, size); }

void XJFree(void* block) { std::free(block); }

bool XJAllocationError(const char* function, const char* file, int line)
{
    // The flag is set even when logging is off. The constant false result lets a caller report and
    // fail in one return statement.
    XJSetAllocationFailed(true);
    XJNoteAllocationFailure();
    if (XJErrorLogEnabled())
    {
        XJString text("Memory allocation error.");
        text += XJString::Format("\n  Function:   %s", function ? function : "");
        text += XJString::Format("\n  File:       %s", file ? file : "");
        text += XJString::Format("\n  Line:       %d", line);
        XJTraceMessage(XJString("ALLOC ERROR"), text);
    }
    return false;
}

bool XJDebugError(const char* function, const char* file, int line, const char* format, ...)
{
    if (!XJTraceEnabled.load(std::memory_order_relaxed))
        return false;
    XJString text;
    if (format)
    {
        va_list args;
        va_start(args, format);
        text.SetFormatV(format, args);
        va_end(args);
    }
    else
    {
        text = "";
    }
    text += XJString::Format("\n  Function:   %s", function ? function : "");
    text += XJString::Format("\n  File:       %s", file ? file : "");
    text += XJString::Format("\n  Line:       %d", line);
    XJTraceMessage(XJString("DEBUG ERROR"), text);
    return false;
}

void XJSetAllocationFailed(bool failed) { XJObjectImpl::g_allocationFailed = failed; }

bool XJCheckAllocationFailed(bool clear)
{
    // Outside global mode a failure reads as false, yet clear still resets the flag.
    const bool failed = XJObjectImpl::g_allocationFailed && XJAPIGetGlobalMode();
    if (clear)
        XJObjectImpl::g_allocationFailed = false;
    return failed;
}

void XJClearAllocationFailed() { XJObjectImpl::g_allocationFailed = false; }
