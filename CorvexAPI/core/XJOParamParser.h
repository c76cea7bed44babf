// Reads the parameters of one command, front to back, as the types the
// command expects, counting them so that every failure names the number of
// the parameter that failed. The parser is the parameter text itself (its
// token position is the read position) and holds the first error raised;
// from then on every typed getter answers false until the error is cleared.
#ifndef XJOPARAMPARSER_H
#define XJOPARAMPARSER_H

#include "XJOError.h"
#include "XJOString.h"

#include <cfloat>
#include <climits>
#include <cstdint>

class XJStringArray;
class XJVector;
struct XJVector4;
class XJColor;
class XJColorF;

// A three-valued switch: 1 on, 0 off, 255 the third state (written "*").
typedef uint8_t XJTristate;

class XJParamParser : public XJErrorBase, public XJString
{
  public:
    // Text getters' read modes.
    enum
    {
        kReadNext = 0,       // quotes as set
        kReadNextQuoted = 1, // quotes always allowed
        kReadRest = 2        // the rest of the text; the position stays
    };
    // Number getters' requirement modes.
    enum
    {
        kOptional = 0,
        kTentative = 1, // optional; a non-number is left to be read again
        kRequired = 2
    };

    XJParamParser();
    explicit XJParamParser(const char* text);
    explicit XJParamParser(const XJString& text);
    // Takes the other's text only; everything else starts at its default.
    XJParamParser(const XJParamParser& other);
    XJParamParser& operator=(const XJParamParser&) = delete;
    ~XJParamParser() override;

    void InitDefaults();
    // The read position and the parameter count stay.
    void SetParams(const char* text);
    void SetParams(const XJString& text);
    void SetParams(const XJParamParser& other);
    bool HasParams() const { return !IsBlank(); }

    void SetSeparator(char separator) { m_cSeparator = separator; }
    void SetAllowQuotes(bool allow) { m_bAllowQuotes = allow; }
    void SetRemoveQuotes(bool remove) { m_bRemoveQuotes = remove; }
    void SetReportErrors(bool report) { m_bReportErrors = report; }
    void SetCommand(void* command) { m_pCommand = command; }
    char GetSeparator() const { return m_cSeparator; }
    bool GetAllowQuotes() const { return m_bAllowQuotes; }
    bool GetRemoveQuotes() const { return m_bRemoveQuotes; }
    bool GetReportErrors() const { return m_bReportErrors; }
    void* GetCommand() const { return m_pCommand; }
    unsigned GetParamNumber() const { return m_uParamNumber; }

    // The raw reader under all getters; it does not count.
    bool FetchNextParamAsString(XJString& text, bool required, bool quotes, bool* last = nullptr);

    bool GetNextParam(XJString& text, bool required = false, int readMode = kReadNext,
                      bool* quotesRemoved = nullptr);
    bool GetNextParam(int& value, int mode = kOptional, int minimum = INT_MAX,
                      int maximum = INT_MAX);
    bool GetNextParam(float& value, int mode = kOptional, float minimum = FLT_MAX,
                      float maximum = FLT_MAX);
    bool GetNextParam(double& value, int mode = kOptional, double minimum = DBL_MAX,
                      double maximum = DBL_MAX);
    bool GetNextParam(XJVector& value, bool required = false, float minimum = FLT_MAX,
                      float maximum = FLT_MAX);
    bool GetNextParam(XJVector4& value, bool required = false, float minimum = FLT_MAX,
                      float maximum = FLT_MAX);
    bool GetNextParam(XJColor& value, bool required = false);
    bool GetNextParam(XJColorF& value, int mode = kOptional);
    bool GetNextParam(XJTristate& value, bool required = false);

    // Restart at the first parameter, then read as GetNextParam does.
    bool GetFirstParam(XJString& text, bool required = false, int readMode = kReadNext,
                       bool* quotesRemoved = nullptr);
    bool GetFirstParam(int& value, int mode = kOptional, int minimum = INT_MAX,
                       int maximum = INT_MAX);
    bool GetFirstParam(float& value, int mode = kOptional, float minimum = FLT_MAX,
                       float maximum = FLT_MAX);
    bool GetFirstParam(double& value, int mode = kOptional, double minimum = DBL_MAX,
                       double maximum = DBL_MAX);
    bool GetFirstParam(XJVector& value, bool required = false, float minimum = FLT_MAX,
                       float maximum = FLT_MAX);
    bool GetFirstParam(XJVector4& value, bool required = false, float minimum = FLT_MAX,
                       float maximum = FLT_MAX);
    bool GetFirstParam(XJColor& value, bool required = false);
    bool GetFirstParam(XJColorF& value, int mode = kOptional);
    bool GetFirstParam(XJTristate& value, bool required = false);

    int GetRemainingParams(XJStringArray& params);
    int GetAllParams(XJStringArray& params);
    void GetNextWords(XJString& text, int count);

    // "Error parsing parameter number %d." and the detail on its own line;
    // the detail is never read as a format. Always false.
    bool ReportError(const XJString& location, int code, const XJString& detail);

  private:
    void Restart();
    // Counts one parameter and collects the words of a vector or colour:
    // 0 failed, 1 absent and optional, 2 words read.
    int CollectComponents(XJString* words, int count, bool required, const char* method);

    unsigned m_uParamNumber;
    char m_cSeparator;
    bool m_bAllowQuotes;
    bool m_bRemoveQuotes;
    bool m_bReportErrors;
    void* m_pCommand;
};

#endif
