// Error records: a code from the error table, a free text and the place in
// the code, chained to the errors that caused them. Nothing is thrown; the
// error stays in its object until read and cleared.
#ifndef XJOERROR_H
#define XJOERROR_H

#include "XJOErrorCodes.h"
#include "XJOString.h"

// Source file name without directory and extension, as locations carry it.
const char* XJSourceName(const char* path, char* buffer, int bufferSize);

// The location text of the raising code: "%" file, method and line,
// separated by line feeds.
XJString XJMakeErrorLocation(const char* sourcePath, const char* method, int line);
#define XJ_ERROR_LOCATION(method) XJMakeErrorLocation(__FILE__, method, __LINE__)

class XJError
{
public:
    XJError();
    XJError(const XJError& other);
    XJError& operator=(const XJError& other);
    virtual ~XJError();

    void Clear();
    void Copy(const XJError& other);
    void SetContext(const XJString& location);
    void Set(const XJString& location, int code, const char* format = nullptr, ...)
        __attribute__((format(printf, 4, 5)));
    void SetEarlier(XJError* pEarlier);
    void SetEarlierCopy(const XJError* pEarlier);

    XJString GetDescription(bool location, int depth) const;
    XJString GetRootDescription(bool location) const;
    static bool IsError(const XJError* pError);

    int GetCode() const { return m_code; }
    void SetCode(int code) { m_code = code; }
    const XJString& GetText() const { return m_text; }
    void SetText(const XJString& text) { m_text = text; }
    const XJString& GetFile() const { return m_file; }
    const XJString& GetFunction() const { return m_function; }
    int GetLine() const { return m_line; }
    const XJError* GetEarlier() const { return m_pEarlier; }

private:
    int m_code;
    XJString m_text;
    XJString m_file;
    XJString m_function;
    int m_line;
    XJError* m_pEarlier;
};

class XJErrorBase
{
public:
    explicit XJErrorBase(bool overwrite = false);
    XJErrorBase(const XJErrorBase& other);
    XJErrorBase& operator=(const XJErrorBase& other);
    virtual ~XJErrorBase();

    bool SetError(const XJString& location, int code, const char* format = nullptr, ...)
        __attribute__((format(printf, 4, 5)));
    bool SetErrorV(const XJString& location, int code, const char* format, va_list args);
    bool SetAllocError(const XJString& location);
    bool SetErrorText(const XJString& location, int code, const XJString& text);
    bool SetErrorFrom(const XJString& location, const XJError& error);
    bool PushError(const XJString& location, int code, const char* format = nullptr, ...)
        __attribute__((format(printf, 4, 5)));
    bool PushGeneralError(const XJString& location, const char* format = nullptr, ...)
        __attribute__((format(printf, 3, 4)));
    bool SetErrorWithCause(const XJString& location, XJErrorBase& other, int code,
                           const char* format = nullptr, ...)
        __attribute__((format(printf, 5, 6)));
    bool SetErrorWithCauseText(const XJString& location, XJErrorBase& other, int code,
                               const XJString& text);
    bool SetErrorFromObject(const XJString& location, XJErrorBase& other,
                            const char* format = nullptr, ...)
        __attribute__((format(printf, 4, 5)));

    bool HasError() const;
    bool GetError(XJError& out, bool clear = false);
    int GetErrorCode(bool clear = false);
    void ClearError();

    // The record held, or null before the first raise.
    const XJError* GetErrorRecord() const { return m_pError; }
    bool GetOverwrite() const { return m_bOverwrite; }
    void SetOverwrite(bool overwrite) { m_bOverwrite = overwrite; }

private:
    bool RaiseText(const XJString& location, int code, const XJString& text);
    void LogError() const;
    void AttachCause(XJErrorBase& other);

    XJError* m_pError;
    bool m_bOverwrite;
};

// Answers the texts of codes from 90000 up.
class XJUserErrorTextHandler
{
public:
    virtual const char* GetErrorText(int code) = 0;
    virtual ~XJUserErrorTextHandler() = default;
};

const char* XJGetErrorText(int code);
void XJSetErrorLogEnabled(bool on);
bool XJErrorLogEnabled();
void XJSetUserErrorTextHandler(XJUserErrorTextHandler* pHandler);

// Called with the record of every raise, whether or not the error log is on,
// so that a host (or a test) can see errors without the stderr echo.
// Returns the observer it replaces; null removes it.
typedef void (*XJErrorObserver)(const XJError& error);
XJErrorObserver XJSetErrorObserver(XJErrorObserver observer);

#endif
