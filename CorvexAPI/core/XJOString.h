// The engine's string: one owned heap buffer of 8-bit characters with a
// cached length and a read position for the token readers. Null and empty
// are different states. Included by nearly every engine file, so this
// header stays light.
#ifndef XJOSTRING_H
#define XJOSTRING_H

#include <cstdarg>
#include <cstddef>

// The self-test writes to a standard I/O stream; declared here without
// pulling <cstdio> into every engine file (FILE is this struct on glibc).
struct _IO_FILE;

// Growth never throws: a refused allocation leaves the text as it was
// (building functions give an empty result) and is noted for
// XJGetAllocationFailures.
class XJString
{
  public:
    // Construction and assignment.
    XJString() : m_pBuffer(nullptr), m_length(0), m_capacity(0), m_tokenPosition(0) {}
    XJString(const char* text);
    XJString(const XJString& other);
    ~XJString();

    void Set(const char* text, int count = -1);
    XJString& operator=(const XJString& other);
    XJString& operator=(const char* text);

    // Formatting: only the format argument is read as a format; the result
    // grows to any length.
    void SetFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void SetFormatV(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
    static XJString Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static XJString FormatV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
    static XJString FromInt(int value);
    static XJString FromUnsigned(unsigned int value);
    static XJString FromFloat(float value);

    // Concatenation. Text operands are appended as they are, never formatted.
    XJString operator+(const XJString& other) const;
    XJString operator+(const char* text) const;
    XJString operator+(char c) const;
    XJString operator+(int value) const;
    XJString operator+(unsigned int value) const;
    XJString operator+(short value) const;
    XJString operator+(bool value) const;
    XJString operator+(float value) const;
    XJString operator+(double value) const;

    XJString& operator+=(const XJString& other);
    XJString& operator+=(const char* text);
    XJString& operator+=(char c);
    XJString& operator+=(int value);
    XJString& operator+=(unsigned int value);
    XJString& operator+=(short value);
    XJString& operator+=(bool value);
    XJString& operator+=(float value);
    XJString& operator+=(double value);

    // Access and state.
    const char* operator~() const { return m_pBuffer ? m_pBuffer : ""; }
    char* GetBuffer()
    {
        m_length = -1;
        return m_pBuffer;
    }
    const char* ShortChar() const { return m_pBuffer; }
    int GetLength() const
    {
        if (m_length >= 0)
            return m_length;
        return m_pBuffer ? static_cast<int>(__builtin_strlen(m_pBuffer)) : 0;
    }
    int GetCapacity() const { return m_capacity; }
    bool IsNull() const { return m_pBuffer == nullptr; }
    bool IsEmpty() const { return m_pBuffer == nullptr || GetLength() == 0; }
    bool IsBlank() const;
    void SetAt(int index, char c)
    {
        m_pBuffer[index] = c;
        m_length = -1;
    }
    bool CopyTo(char* target, int n) const;

    // Comparison.
    int Compare(const XJString& other, int count = -1) const;
    int CompareNoCase(const XJString& other, int count = -1) const;
    bool StartsWith(const XJString& prefix) const;
    bool StartsWithNoCase(const XJString& prefix) const;
    bool operator==(const XJString& other) const;
    bool operator==(const char* text) const;
    bool operator!=(const XJString& other) const { return !(*this == other); }
    bool operator!=(const char* text) const { return !(*this == text); }
    bool operator<(const XJString& other) const;
    bool operator>(const XJString& other) const;

    // Case.
    void MakeLower();
    void MakeUpper();
    XJString ToLower() const;
    XJString ToUpper() const;
    void CapitalizeWords();
    void Capitalize();

    // Trimming and white space.
    void TrimLeft(bool alsoControl = false);
    void TrimRight(bool alsoControl = false);
    void Trim(bool alsoControl = false);
    XJString Trimmed() const;
    void SimplifyWhiteSpace();
    // Command tokens are compared word by word; this gives them one blank
    // between words whatever the table was typed with.
    void CollapseBlanks();

    // Substrings; out-of-range positions give an empty (not null) string.
    XJString SubString(int first, int last) const;
    XJString Mid(int position, int count = -1) const;
    XJString Left(int n) const;
    XJString Right(int n) const;

    // Searching and counting; -1 means not found.
    int Find(const XJString& what, int start = 0, bool forward = true,
             bool caseSensitive = true) const;
    int Find(char c, int start = 0, bool forward = true, bool caseSensitive = true) const;
    bool Contains(const XJString& what) const;
    bool ContainsNoCase(const XJString& what) const;
    int CountChar(char c, int start = 0, bool forward = true) const;

    // Editing.
    int Replace(const XJString& what, const XJString& with, int count = 0,
                bool caseSensitive = true);
    int ReplaceChar(char what, char with, int count = 0, bool caseSensitive = true);
    int RemoveChar(char c);
    bool EncloseIn(char c);
    bool StripEnclosing(char c, bool requireBoth = true);
    bool IncrementTrailingNumber(int add = 1);
    bool CutAtChar(char c, int start = 0, bool forward = true);
    bool CutAt(const XJString& what, int start = 0, bool forward = true);
    void Truncate(int length)
    {
        m_pBuffer[length] = '\0';
        m_length = -1;
    }

    // Storage and length.
    bool SetCapacity(int size);
    bool SetLength(int length, char fill = ' ', bool padRight = true, bool allowCut = false);
    void Compact();
    int EnsureTerminated();

    // Runs the built-in checks; writes a line per check when output is given.
    static bool SelfTest(_IO_FILE* output = nullptr);

    // Read position of the token readers.
    int GetTokenPosition() const { return m_tokenPosition; }
    void SetTokenPosition(int position) { m_tokenPosition = position; }

    // Tokens. The First forms restart at 0, the Next forms continue at the
    // token position and move it past what they consumed. A token read at or
    // past the end is null; found (optional) is false when the token was not
    // ended by a delimiter.
    XJString GetNextToken(char delimiter, bool* found = nullptr);
    XJString GetFirstToken(char delimiter, bool* found = nullptr);
    XJString GetNextToken(const XJString& delimiter, bool* found = nullptr);
    XJString GetFirstToken(const XJString& delimiter, bool* found = nullptr);
    // Delimiters between an open and a close quote do not split; the quotes
    // stay in the token.
    XJString GetNextQuotedToken(char delimiter, char openQuote, char closeQuote,
                                bool* found = nullptr);
    XJString GetFirstQuotedToken(char delimiter, char openQuote, char closeQuote,
                                 bool* found = nullptr);
    int CountQuotedItems(char delimiter, char openQuote, char closeQuote) const;

    // Words end at a blank, tab or comma; past the end a word is empty.
    XJString GetNextWord();
    XJString GetFirstWord();
    XJString GetWordAt(int n);
    XJString GetRemainder() const;
    int CountItems() const;
    int CountLines() const;
    void LinesToCRLF();

    // Number texts. Conversions give the default when the text does not
    // convert; they never fail otherwise.
    bool IsNumeric(bool allowD = false) const;
    int ToInt(int defaultValue = 0) const;
    long long ToInt64(long long defaultValue = 0) const;
    float ToFloat(float defaultValue = 0.0f) const;
    double ToDouble(double defaultValue = 0.0) const;
    // 1 true, 0 false, -1 blank, otherwise the default.
    int ToBool(int defaultValue = 0) const;
    int FindNumberStart() const;
    float FindFloat(int start = 0) const;
    int CountIntegerWords();
    int CountRealWords();

  protected:
    // Length recomputed and stored back, for the operations that keep it.
    int RefreshLength()
    {
        if (m_length < 0)
            m_length = GetLength();
        return m_length;
    }
    // Frees the own buffer and takes over the other's, leaving it null.
    void TakeBuffer(XJString& from);
    static XJString Concat(const char* a, int lengthA, const char* b, int lengthB);

    char* m_pBuffer;
    int m_length; // -1: stale, recompute with strlen
    int m_capacity;
    int m_tokenPosition;
};

// Both null, or both non-null with the same characters.
bool XJStringsEqual(const char* a, const char* b);

// scanf readers: false for a blank text or when not every value was read;
// the outputs are written only on success.
bool XJReadInt(const XJString& text, int* value);
bool XJReadFloat(const XJString& text, float* value);
bool XJReadDouble(const XJString& text, double* value);
bool XJReadVector(const XJString& text, float* x, float* y, float* z, bool commaSeparated);
bool XJReadVectorD(const XJString& text, double* x, double* y, double* z, bool commaSeparated);
bool XJReadColor(const XJString& text, unsigned char* red, unsigned char* green,
                 unsigned char* blue, bool commaSeparated, bool allowClamp);

// Copies first (or appends it to the target's own text), then appends
// second, never writing beyond size bytes; the result is always terminated.
char* XJStrCopyCat(char* target, const char* first, const char* second, int size, bool copyFirst);
// Ends the text at its first line feed.
void XJCutAtNewline(char* text);

#endif
