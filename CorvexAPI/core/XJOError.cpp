/*
 * Keeps coded errors in the objects that raise them and turns codes into texts. A raise passes the
 * overwrite check, fills the held record or puts a new one in its place, and then reports it
 * through LogError to the observer and the trace. The raising functions return false, so a failing
 * function can return the raise itself. Each record owns the chain of earlier errors below it, so
 * copies are deep and deleting the head deletes the rest. The log switch, text handler and
 * observer are shared by the whole process as atomics; the records have no lock of their own.
 */
#include "XJOError.h"

#include "XJOAllocation.h"
#include "XJOTrace.h"

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>

namespace XJErrorImpl
{
// The text is a string literal, so XJGetErrorText hands out the pointer itself and it stays valid
// for the whole run.
struct ErrorText
{
    int code;
    const char* text;
};

// Sorted by code for the binary search in XJGetErrorText.
const ErrorText kErrorTable[] = {
    {0, "No error."},
    {1001, "General error"},
    {1002, "Allocation failed"},
    {1003, "Missing parameters"},
    {1004, "Illegal parameters"},
    {1005, "Error in parameter range"},
    {1006, "No data"},
    {1007, "Inconsistent data"},
    {1100, "File error"},
    {1101, "File not found"},
    {1102, "File creation error"},
    {1103, "No filename specified"},
    {1104, "File open error"},
    {1105, "File read error"},
    {1106, "File write error"},
    {1107, "File I/O error"},
    {1108, "File position error"},
    {1109, "Unsupported file format"},
    {1110, "Binary file specified"},
    {1111, "No header found"},
    {1112, "Unknown keyword found"},
    {1113, "Keyword is missing"},
    {1114, "Mandatory keyword is missing"},
    {1200, "XJF error"},
    {1201, "Bad magic number in XJF file"},
    {1202, "The XJF file uses a newer version of the XJF format than this program supports"},
    {1203, "Error in header. *XJF not found on first line"},
    {1204, "No blocks found in XJF file"},
    {1205, "Illegal XJF block type found"},
    {1206, "Missing End Of Block marker"},
    {1207, "Illegal block header found"},
    {1208, "No geometry block found in XJF file"},
    {1209, "Error exporting to XJF file"},
    {1210, "Could not find the block in the XJF file"},
    {1211, "Illegal or no vender code specified. Could not export with the XJFEx library"},
    {1212, "Illegal element type specified"},
    {1213, "ID mismatch. Number of IDs does not match number of items"},
    {1214, "Illegal ID Specified."},
    {1250, "Invalid Table of Contents (TOC)"},
    {1251, "Invalid XML in block description"},
    {1252, "Invalid file structure"},
    {1253, "Error extracting (reading) data files in archive"},
    {1254, "The file is read only"},
    {1255, "No valid archive"},
    {1256, "Invalid XML"},
    {1257, "Missing data"},
    {1300, "Interface error"},
    {1301, "Creation of interface failed"},
    {1302, "Unable to auto-detect interface type"},
    {1303, "Failed to detect image file format"},
    {1400, "Error in FEM interface"},
    {1401, "Error in IFS interface"},
    {1500, "Error in display generator"},
    {1501, "No geometry found or specified"},
    {1502, "No scalar result found or specified"},
    {1503, "No vector result found or specified"},
    {1504, "No displacement result found or specified"},
    {1505, "No state found or specified"},
    {1506, "No element result found or specified"},
    {1801, "Error in image module"},
    {1802, "Error in image export"},
    {1804, "Unknown image file format specified"},
    {1805, "Unsupported image file format specified"},
    {1806, "Error in animation export"},
    {1807, "Error saving animation to file"},
    {1808, "File not open"},
    {1901, "Failed to get handle to device context"},
    {1902, "Failed to choose a pixelformat"},
    {1903, "Setting pixelformat failed"},
    {1904, "Creation of render context failed"},
    {1905, "Error creating offscreen render context"},
    {1906, "Error making render context current"},
    {1907, "X server does not support the GLX extension"},
    {2001, "Operation aborted by user"},
    {2002, "Method not implemented"},
};

// Raises happen in TBB workers too; relaxed is enough since neither value
// publishes other data.
std::atomic<bool> g_errorLogEnabled{true};
// Not owned: only the address is kept, so the handler must live until it is replaced or no more
// texts are asked for.
std::atomic<XJUserErrorTextHandler*> g_pUserHandler{nullptr};
std::atomic<XJErrorObserver> g_observer{nullptr};

// An empty string counts as blank too: the loop ends at once.
bool IsBlankText(const char* s)
{
    for (; *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n')
            return false;
    return true;
}
} // namespace XJErrorImpl

// Codes from 90000 up go to the host's handler and never reach the table. The result is never
// null, so callers can use it without a test.
const char* XJGetErrorText(int code)
{
    if (code >= 90000)
    {
        // One load serves both the test and the call, so a handler taken away by another thread in
        // between cannot turn up as null here.
        if (XJUserErrorTextHandler* pHandler =
                XJErrorImpl::g_pUserHandler.load(std::memory_order_relaxed))
        {
            const char* text = pHandler->GetErrorText(code);
            return text ? text : "";
        }
        return "User defined error";
    }
    const XJErrorImpl::ErrorText* first = XJErrorImpl::kErrorTable;
    const XJErrorImpl::ErrorText* last =
        first + sizeof(XJErrorImpl::kErrorTable) / sizeof(XJErrorImpl::kErrorTable[0]);
    // Narrows the half-open range [first, last) to the first entry whose code is not below the
    // wanted one. For 1803 that is the entry of 1804, and the comparison after the loop rejects
    // it.
    while (first < last)
    {
        const XJErrorImpl::ErrorText* mid = first + (last - first) / 2;
        if (mid->code < code)
            first = mid + 1;
        else
            last = mid;
    }
    // Worked out again because the search has moved last.
    const XJErrorImpl::ErrorText* end =
        XJErrorImpl::kErrorTable + sizeof(XJErrorImpl::kErrorTable) / sizeof(XJErrorImpl::kErrorTable[0]);
    // A code above the last entry, such as 2003, leaves first at the end, where there is no entry
    // to read.
    if (first != end && first->code == code)
        return first->text;
    return "Unknown error";
}

void XJSetErrorLogEnabled(bool on)
{
    XJErrorImpl::g_errorLogEnabled.store(on, std::memory_order_relaxed);
}
bool XJErrorLogEnabled()
{
    return XJErrorImpl::g_errorLogEnabled.load(std::memory_order_relaxed);
}
void XJSetUserErrorTextHandler(XJUserErrorTextHandler* pHandler)
{
    XJErrorImpl::g_pUserHandler.store(pHandler, std::memory_order_relaxed);
}
// Exchange stores the new observer and fetches the old one in one step, so a caller can put the
// old one back afterwards.
XJErrorObserver XJSetErrorObserver(XJErrorObserver observer)
{
    return XJErrorImpl::g_observer.exchange(observer, std::memory_order_relaxed);
}

// "/src/core/XJOFile.cpp" gives "XJOFile". The result points into the caller's buffer and lives
// only as long as that does.
const char* XJSourceName(const char* path, char* buffer, int bufferSize)
{
    if (!buffer || bufferSize <= 0)
        return "";
    buffer[0] = '\0';
    if (!path)
        return buffer;
    const char* base = std::strrchr(path, '/');
    base = base ? base + 1 : path;
    // Searched in the base name only, so a dot in a directory name does not cut the path short. Of
    // several dots the last one counts: "a.b.cpp" gives "a.b".
    const char* dot = std::strrchr(base, '.');
    size_t n = dot ? static_cast<size_t>(dot - base) : std::strlen(base);
    // A long name is cut to leave room for the terminator: a buffer of 4 keeps "XJO" of "XJOFile".
    if (n >= static_cast<size_t>(bufferSize))
        n = static_cast<size_t>(bufferSize) - 1;
    std::memcpy(buffer, base, n);
    buffer[n] = '\0';
    return buffer;
}

XJString XJMakeErrorLocation(const char* sourcePath, const char* method, int line)
{
    char name[256];
    // Gives for example "%XJOFile\nXJFile::Open\n42". SetContext takes this apart again, so the
    // two must change together.
    return XJString::Format("%%%s\n%s\n%d", XJSourceName(sourcePath, name, sizeof(name)),
                            method ? method : "", line);
}

// ---------------------------------------------------------------- XJError

XJError::XJError() : m_code(0), m_line(-1), m_pEarlier(nullptr)
{
    m_text = "";
    m_file = "";
    m_function = "";
}

// The chain pointer must be null before Copy runs, since Copy deletes what it finds there.
XJError::XJError(const XJError& other) : m_code(0), m_line(-1), m_pEarlier(nullptr)
{
    Copy(other);
}

XJError& XJError::operator=(const XJError& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

// Each record deletes the one below it, so this runs down the whole chain.
XJError::~XJError() { delete m_pEarlier; }

void XJError::Clear()
{
    m_code = 0;
    m_text = "";
    m_file = "";
    m_function = "";
    m_line = -1;
    delete m_pEarlier;
    m_pEarlier = nullptr;
}

// The earlier record is copied by the copy constructor, which calls Copy again, so the whole chain
// is duplicated and nothing is shared.
void XJError::Copy(const XJError& other)
{
    if (this == &other)
        return;
    // Copy the chain first: other may be part of our own chain.
    // Nothing here throws: without room for the copy the chain ends here.
    XJError* pEarlier = other.m_pEarlier ? new (std::nothrow) XJError(*other.m_pEarlier) : nullptr;
    m_code = other.m_code;
    m_text = other.m_text;
    m_file = other.m_file;
    m_function = other.m_function;
    m_line = other.m_line;
    // Only now, with every field of the other record read, may the old chain go: the other record
    // may be part of it.
    delete m_pEarlier;
    m_pEarlier = pEarlier;
}

void XJError::SetContext(const XJString& location)
{
    const char* s = ~location;
    if (XJErrorImpl::IsBlankText(s))
    {
        m_file = "UNKNOWN";
        m_function = "UNKNOWN";
        m_line = -1;
        return;
    }
    // Without the mark the whole text is taken as the file name.
    if (s[0] != '%')
    {
        m_file = location;
        m_function = "UNKNOWN";
        m_line = -1;
        return;
    }
    ++s;
    const char* nl1 = std::strchr(s, '\n');
    if (!nl1)
    {
        m_file = s;
        m_function = "";
        m_line = 0;
        return;
    }
    m_file.Set(s, static_cast<int>(nl1 - s));
    const char* f = nl1 + 1;
    const char* nl2 = std::strchr(f, '\n');
    if (!nl2)
    {
        m_function = f;
        m_line = 0;
        return;
    }
    m_function.Set(f, static_cast<int>(nl2 - f));
    m_line = std::atoi(nl2 + 1);
}

// Sets place, code and text only; the chain of earlier errors stays as it is. A null format gives
// an empty text.
void XJError::Set(const XJString& location, int code, const char* format, ...)
{
    SetContext(location);
    m_code = code;
    if (format)
    {
        va_list args;
        va_start(args, format);
        m_text.SetFormatV(format, args);
        va_end(args);
    }
    else
    {
        m_text = "";
    }
}

// Takes ownership: the record must come from new and must not be deleted by the caller. Passing
// the record already held changes nothing; without that test it would be deleted and then kept.
void XJError::SetEarlier(XJError* pEarlier)
{
    if (pEarlier == m_pEarlier)
        return;
    delete m_pEarlier;
    m_pEarlier = pEarlier;
}

void XJError::SetEarlierCopy(const XJError* pEarlier)
{
    if (pEarlier == m_pEarlier)
        return;
    // The copy is made before SetEarlier deletes the old chain, so the argument may be a record
    // from that chain. Null just drops the chain.
    SetEarlier(pEarlier ? new (std::nothrow) XJError(*pEarlier) : nullptr);
}

// Depth is the number of earlier records to append: 0 describes this record alone, 1 adds its
// direct cause, and a negative depth adds up to 99.
XJString XJError::GetDescription(bool location, int depth) const
{
    XJString description(XJGetErrorText(m_code));
    if (!m_text.IsBlank())
    {
        description += "\n";
        description += m_text;
    }
    if (location)
        description += XJString::Format("\n  -Function name: %s\n  -File name: %s\n  -Line number: %d",
                                        ~m_function, ~m_file, m_line);
    if (depth < 0)
        depth = 99;
    if (depth > 0 && m_pEarlier)
    {
        description += "\n------------\n";
        description += m_pEarlier->GetDescription(location, depth - 1);
    }
    return description;
}

// The last record of the chain has nothing below it and is the first cause.
XJString XJError::GetRootDescription(bool location) const
{
    const XJError* pRoot = this;
    while (pRoot->m_pEarlier)
        pRoot = pRoot->m_pEarlier;
    return pRoot->GetDescription(location, 0);
}

// A record with code 0 is a cleared one and counts as no error, just like null.
bool XJError::IsError(const XJError* pError) { return pError && pError->m_code != 0; }

// ------------------------------------------------------------ XJErrorBase

XJErrorBase::XJErrorBase(bool overwrite) : m_pError(nullptr), m_bOverwrite(overwrite) {}

// The copy gets its own record and chain. Without memory for it, the copy simply holds no error.
XJErrorBase::XJErrorBase(const XJErrorBase& other)
    : m_pError(other.m_pError ? new (std::nothrow) XJError(*other.m_pError) : nullptr),
      m_bOverwrite(other.m_bOverwrite)
{
}

XJErrorBase& XJErrorBase::operator=(const XJErrorBase& other)
{
    if (this != &other)
    {
        // Copied before the old record is deleted, as the other object's record is read in full
        // first.
        XJError* pCopy = other.m_pError ? new (std::nothrow) XJError(*other.m_pError) : nullptr;
        delete m_pError;
        m_pError = pCopy;
        m_bOverwrite = other.m_bOverwrite;
    }
    return *this;
}

XJErrorBase::~XJErrorBase() { delete m_pError; }

// The observer comes first and is called even with the log off. The trace gets this record alone
// (depth 0), without its chain.
void XJErrorBase::LogError() const
{
    if (!m_pError)
        return;
    if (XJErrorObserver observer = XJErrorImpl::g_observer.load(std::memory_order_relaxed))
        observer(*m_pError);
    if (XJErrorLogEnabled())
        XJTraceMessage(XJString("ERROR"), m_pError->GetDescription(true, 0));
}

// Without overwrite the first error wins: with 1101 held, a later 1001 is dropped until the error
// is cleared. A cleared record is filled again in place, without a new allocation.
bool XJErrorBase::RaiseText(const XJString& location, int code, const XJString& text)
{
    // Noted even where a held error keeps this one out, and even where the
    // raiser then falls back on a slower way: the task it served ran short.
    if (code == kErrAllocationFailed)
        XJNoteAllocationFailure();
    if (!m_bOverwrite && XJError::IsError(m_pError))
        return false;
    if (!m_pError)
    {
        // Raising never throws: without a record there is nothing to hold.
        m_pError = new (std::nothrow) XJError;
        if (!m_pError)
            return false;
    }
    m_pError->SetContext(location);
    m_pError->SetCode(code);
    m_pError->SetText(text);
    // Last, because the observer is handed the record itself and must find it complete.
    LogError();
    return false;
}

bool XJErrorBase::SetErrorV(const XJString& location, int code, const char* format, va_list args)
{
    if (!m_bOverwrite && XJError::IsError(m_pError))
        return false;
    XJString text("");
    if (format)
        text.SetFormatV(format, args);
    return RaiseText(location, code, text);
}

bool XJErrorBase::SetError(const XJString& location, int code, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    SetErrorV(location, code, format, args);
    va_end(args);
    return false;
}

// 1002 is kErrAllocationFailed, so RaiseText also notes the allocation failure.
bool XJErrorBase::SetAllocError(const XJString& location)
{
    return RaiseText(location, 1002, XJString(""));
}

bool XJErrorBase::SetErrorText(const XJString& location, int code, const XJString& text)
{
    return RaiseText(location, code, text);
}

// Takes over code, text and chain of an existing record, but with the place of this raise.
bool XJErrorBase::SetErrorFrom(const XJString& location, const XJError& error)
{
    if (!m_bOverwrite && XJError::IsError(m_pError))
        return false;
    XJError* pCopy = new (std::nothrow) XJError(error);
    if (!pCopy)
        return false;
    pCopy->SetContext(location);
    // Deleted only after the copy exists, since the error passed in may be the held record or part
    // of its chain.
    delete m_pError;
    m_pError = pCopy;
    LogError();
    return false;
}

// Ignores the overwrite setting: nothing is lost, because a held error moves down the chain. With
// 1101 held, pushing 1001 leaves 1001 on top and 1101 as its earlier error.
bool XJErrorBase::PushError(const XJString& location, int code, const char* format, ...)
{
    if (code == kErrAllocationFailed)
        XJNoteAllocationFailure();
    XJError* pNew = new (std::nothrow) XJError;
    if (!pNew)
        return false;
    pNew->SetContext(location);
    pNew->SetCode(code);
    XJString text("");
    if (format)
    {
        va_list args;
        va_start(args, format);
        text.SetFormatV(format, args);
        va_end(args);
    }
    pNew->SetText(text);
    if (XJError::IsError(m_pError))
    {
        // The held record moves below the new one as it is; no copy needed
        // since nothing else refers to it.
        pNew->SetEarlier(m_pError);
    }
    else
    {
        // A cleared record would only add a "No error." entry to the chain. It goes after the text
        // is formatted, so format arguments may still point into it.
        delete m_pError;
    }
    m_pError = pNew;
    LogError();
    return false;
}

// Adds context without changing the code: GetErrorCode still answers 1101 after a push on top of
// 1101. With no error held the code is 1001.
bool XJErrorBase::PushGeneralError(const XJString& location, const char* format, ...)
{
    const int code = XJError::IsError(m_pError) ? m_pError->GetCode() : 1001;
    XJString text("");
    if (format)
    {
        va_list args;
        va_start(args, format);
        text.SetFormatV(format, args);
        va_end(args);
    }
    // Passed through "%s" so that percent signs in the finished text are not read as format again.
    return PushError(location, code, "%s", ~text);
}

// Copies the cause instead of moving it, then clears the other object, so that the error is not
// reported a second time from there.
void XJErrorBase::AttachCause(XJErrorBase& other)
{
    // A cleared record of the other object is no cause worth chaining.
    if (m_pError && XJError::IsError(other.m_pError))
        m_pError->SetEarlierCopy(other.m_pError);
    if (other.m_pError)
        other.m_pError->Clear();
}

bool XJErrorBase::SetErrorWithCause(const XJString& location, XJErrorBase& other, int code,
                                    const char* format, ...)
{
    va_list args;
    va_start(args, format);
    SetErrorV(location, code, format, args);
    va_end(args);
    // Comes after the raise, so an observer called during the raise does not see this cause yet.
    AttachCause(other);
    return false;
}

// The text is taken as it is; percent signs in it have no meaning.
bool XJErrorBase::SetErrorWithCauseText(const XJString& location, XJErrorBase& other, int code,
                                        const XJString& text)
{
    RaiseText(location, code, text);
    AttachCause(other);
    return false;
}

bool XJErrorBase::SetErrorFromObject(const XJString& location, XJErrorBase& other,
                                     const char* format, ...)
{
    // Read before AttachCause clears the other object. When that object holds no error the code is
    // 0, and HasError then stays false for a new record.
    const int code = other.m_pError ? other.m_pError->GetCode() : 0;
    va_list args;
    va_start(args, format);
    SetErrorV(location, code, format, args);
    va_end(args);
    AttachCause(other);
    return false;
}

bool XJErrorBase::HasError() const { return XJError::IsError(m_pError); }

// Returns whether there was an error. Without one the output is cleared, so nothing from an
// earlier use remains in it.
bool XJErrorBase::GetError(XJError& out, bool clear)
{
    if (m_pError)
        out.Copy(*m_pError);
    else
        out.Clear();
    if (clear && m_pError)
        m_pError->Clear();
    return out.GetCode() != 0;
}

// The code is fetched before the clearing sets it to 0.
int XJErrorBase::GetErrorCode(bool clear)
{
    const int code = m_pError ? m_pError->GetCode() : 0;
    if (clear && m_pError)
        m_pError->Clear();
    return code;
}

// The record is emptied, not deleted, so GetErrorRecord may be non-null with code 0. Use HasError
// to test for an error.
void XJErrorBase::ClearError()
{
    if (m_pError)
        m_pError->Clear();
}
