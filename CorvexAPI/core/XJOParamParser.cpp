// The command parameter parser. Every getter counts its parameter before
// anything can fail, so the number in an error text is the number of the
// parameter that failed.
#include "XJOParamParser.h"
#include "XJOGeometryMath.h"
#include "XJOStringArray.h"
#include "XJOValueTypes.h"

namespace XJParamParserImpl
{
const char* const kMissing = "Required paramter missing";

// No range is asked for when the minimum is beyond any real bound.
inline bool FloatRangeWanted(float minimum) { return !(minimum > 2.99e38f); }
// The float test takes FLT_MAX, about 3.4e38, as no range. This one needs a minimum above 1e308,
// such as DBL_MAX: FLT_MAX handed to the double getter would count as a real lower bound and
// refuse ordinary values.
inline bool DoubleRangeWanted(double minimum) { return !(minimum > 1e308); }
} // namespace XJParamParserImpl

XJParamParser::XJParamParser() : XJErrorBase(false), XJString("") { InitDefaults(); }

XJParamParser::XJParamParser(const char* text) : XJErrorBase(false), XJString(text)
{
    InitDefaults();
}

XJParamParser::XJParamParser(const XJString& text) : XJErrorBase(false), XJString(text)
{
    InitDefaults();
}

// Only the text is taken over. The count, the separator, the quote settings and the command
// pointer start from the defaults, whatever the other parser had.
XJParamParser::XJParamParser(const XJParamParser& other)
    : XJErrorBase(false), XJString(static_cast<const XJString&>(other))
{
    InitDefaults();
}

XJParamParser::~XJParamParser() {}

void XJParamParser::InitDefaults()
{
    m_uParamNumber = 0;
    m_cSeparator = ' ';
    m_bAllowQuotes = false;
    m_bRemoveQuotes = false;
    m_bReportErrors = true;
    m_pCommand = nullptr;
}

void XJParamParser::SetParams(const char* text) { Set(text); }

void XJParamParser::SetParams(const XJString& text)
{
    if (text.IsNull())
        Set(nullptr);
    else
        Set(~text, text.GetLength());
}

void XJParamParser::SetParams(const XJParamParser& other)
{
    // The cast selects the XJString overload; without it this method would call itself without
    // end. The separator and quote settings of this parser stay as they are.
    SetParams(static_cast<const XJString&>(other));
}

// Sets the count and the reading position back together, so that the number in an error text
// matches the parameter read. An error already set is not cleared here, and GetNextParam() then
// goes on returning false.
void XJParamParser::Restart()
{
    m_uParamNumber = 0;
    SetTokenPosition(0);
}

// Answers false in every case, so a getter can report and leave in one return statement. When a
// second parameter abc is read as a number, the text says "Error parsing parameter number 2." and
// then, on a new line, the detail that names abc. With reporting off no error is stored, so the
// next getter still reads.
bool XJParamParser::ReportError(const XJString& location, int code, const XJString& detail)
{
    if (!m_bReportErrors)
        return false;
    XJString text = XJString::Format("Error parsing parameter number %d.",
                                     static_cast<int>(m_uParamNumber));
    if (!detail.IsBlank())
    {
        text += "\n";
        text += detail;
    }
    SetErrorText(location, code, text);
    return false;
}

// ---------------------------------------------------------------------------
// Raw reading

bool XJParamParser::FetchNextParamAsString(XJString& text, bool required, bool quotes, bool* last)
{
    // Tells a blank token from the end of the text: *last becomes true only when no token was
    // found. GetRemainingParams() needs the difference to keep blank entries.
    bool found = false;
    XJString token = quotes ? GetNextQuotedToken(m_cSeparator, '"', '"', &found)
                            : GetNextToken(m_cSeparator, &found);
    if (last)
        *last = !found;
    token.Trim();
    // The output is overwritten on failure too. The getters therefore read into a local string,
    // and the caller's value changes only on success.
    text = token.IsNull() ? XJString("") : token;
    if (!text.IsBlank())
        return true;
    if (required)
        ReportError(XJ_ERROR_LOCATION("XJParamParser::FetchNextParamAsString"),
                    kErrMissingParameters, XJString(XJParamParserImpl::kMissing));
    return false;
}

void XJParamParser::GetNextWords(XJString& text, int count)
{
    // Appends to what text already holds, so CollectComponents() hands in an empty string. The
    // space keeps neighbouring words apart for the later split.
    for (int i = 0; i < count; ++i)
    {
        text += GetNextWord();
        text += " ";
    }
}

// ---------------------------------------------------------------------------
// Text

bool XJParamParser::GetNextParam(XJString& text, bool required, int readMode, bool* quotesRemoved)
{
    if (quotesRemoved)
        *quotesRemoved = false;
    // After the first error nothing more is read or counted, which keeps the error text about the
    // parameter that failed first.
    if (HasError())
        return false;
    ++m_uParamNumber;
    XJString value("");
    bool ok = false;
    switch (readMode)
    {
    case kReadNext:
        ok = FetchNextParamAsString(value, required, m_bAllowQuotes);
        break;
    case kReadNextQuoted:
        ok = FetchNextParamAsString(value, required, true);
        break;
    // Takes the unread text as one parameter, counted once. It does not pass through
    // FetchNextParamAsString(), so the trimming and the error report there do not apply.
    case kReadRest:
        value = GetRemainder();
        ok = !value.IsBlank();
        break;
    default:
        break;
    }
    if (!ok)
    {
        // For the two token modes FetchNextParamAsString() has reported the missing parameter
        // already; the rest mode, or a mode not listed above, still needs the report.
        if (required && readMode != kReadNext && readMode != kReadNextQuoted)
            ReportError(XJ_ERROR_LOCATION("XJParamParser::GetNextParam"), kErrMissingParameters,
                        XJString(XJParamParserImpl::kMissing));
        return false;
    }
    if (m_bRemoveQuotes)
    {
        const bool removed = value.StripEnclosing('"', false);
        if (quotesRemoved)
            *quotesRemoved = removed;
    }
    text = value;
    return true;
}

// ---------------------------------------------------------------------------
// Numbers

bool XJParamParser::GetNextParam(int& value, int mode, int minimum, int maximum)
{
    if (HasError())
        return false;
    // Keeps the count from before this parameter, while m_uParamNumber already includes it.
    // Together with the token position it lets a tentative read be undone.
    const unsigned number = m_uParamNumber++;
    const int position = GetTokenPosition();
    XJString text;
    if (!FetchNextParamAsString(text, mode == kRequired, false))
        return false;
    if (!text.IsNumeric(false))
    {
        // A tentative read that meets a word puts it back without an error. In "5 abc" the read at
        // abc raises the count from 1 to 2 and sets it back to 1, so a text getter can then read
        // abc as parameter 2.
        if (mode == kTentative)
        {
            SetTokenPosition(position);
            m_uParamNumber = number;
            return false;
        }
        return ReportError(
            XJ_ERROR_LOCATION("XJParamParser::GetNextParam"), kErrIllegalParameters,
            XJString::Format("Numerical parameter expected. \"%s\" is not a number.", ~text));
    }
    // Read wide first: a number past the int range must not wrap into one
    // that passes.
    const long long wide = text.ToInt64(0);
    // Cast to int, 3000000000 would typically become -1294967296 and could pass for a valid value.
    // When no range was asked for, the text shows the limits of int. This is an error in tentative
    // mode too.
    if (wide < INT_MIN || wide > INT_MAX)
        return ReportError(
            XJ_ERROR_LOCATION("XJParamParser::GetNextParam"), kErrIllegalParameters,
            XJString::Format("Parameter out of range. Value: %s. Legal range: %d - %d", ~text,
                             minimum != INT_MAX ? minimum : INT_MIN,
                             minimum != INT_MAX ? maximum : INT_MAX));
    const int v = static_cast<int>(wide);
    // A minimum of INT_MAX means no range, so a maximum alone has no effect; to bound only the
    // top, pass INT_MIN as the minimum.
    if (minimum != INT_MAX && (v < minimum || v > maximum))
        return ReportError(
            XJ_ERROR_LOCATION("XJParamParser::GetNextParam"), kErrIllegalParameters,
            XJString::Format("Parameter out of range. Value: %d. Legal range: %d - %d", v, minimum,
                             maximum));
    value = v;
    return true;
}

bool XJParamParser::GetNextParam(float& value, int mode, float minimum, float maximum)
{
    if (HasError())
        return false;
    const unsigned number = m_uParamNumber++;
    const int position = GetTokenPosition();
    XJString text;
    if (!FetchNextParamAsString(text, mode == kRequired, false))
        return false;
    if (!text.IsNumeric(false))
    {
        if (mode == kTentative)
        {
            SetTokenPosition(position);
            m_uParamNumber = number;
            return false;
        }
        return ReportError(
            XJ_ERROR_LOCATION("XJParamParser::GetNextParam"), kErrIllegalParameters,
            XJString::Format("Numerical parameter expected. \"%s\" is not a number.", ~text));
    }
    const float v = text.ToFloat(0.0f);
    // The maximum is looked at only when the minimum counts as a real bound. Both ends are legal:
    // with 0 and 1, the value 1 passes and 1.5 is refused.
    if (XJParamParserImpl::FloatRangeWanted(minimum) && (v < minimum || v > maximum))
        return ReportError(
            XJ_ERROR_LOCATION("XJParamParser::GetNextParam"), kErrIllegalParameters,
            XJString::Format("Parameter out of range. Value: %g. Legal range: %g - %g", v, minimum,
                             maximum));
    value = v;
    return true;
}

bool XJParamParser::GetNextParam(double& value, int mode, double minimum, double maximum)
{
    if (HasError())
        return false;
    const unsigned number = m_uParamNumber++;
    const int position = GetTokenPosition();
    XJString text;
    if (!FetchNextParamAsString(text, mode == kRequired, false))
        return false;
    if (!text.IsNumeric(false))
    {
        // Only a word that is no number is put back; a number outside the range is an error in
        // tentative mode as well.
        if (mode == kTentative)
        {
            SetTokenPosition(position);
            m_uParamNumber = number;
            return false;
        }
        return ReportError(
            XJ_ERROR_LOCATION("XJParamParser::GetNextParam"), kErrIllegalParameters,
            XJString::Format("Numerical parameter expected. \"%s\" is not a number.", ~text));
    }
    const double v = text.ToDouble(0.0);
    if (XJParamParserImpl::DoubleRangeWanted(minimum) && (v < minimum || v > maximum))
        return ReportError(
            XJ_ERROR_LOCATION("XJParamParser::GetNextParam"), kErrIllegalParameters,
            XJString::Format("Parameter out of range. Value: %g. Legal range: %g - %g", v, minimum,
                             maximum));
    value = v;
    return true;
}

// ---------------------------------------------------------------------------
// Vectors and colours

int XJParamParser::CollectComponents(XJString* words, int count, bool required, const char* method)
{
    // The answer is 2 when every component is there, 1 when some are blank and the parameter is
    // optional, and 0 after an earlier error, a missing required component or a token that came
    // back blank. The getters convert only on 2 and turn 1 into true with their value unchanged,
    // so a caller of an optional vector sets its default first.
    if (HasError())
        return 0;
    // All components count as one parameter: in "1 2 3 7", separated by spaces, the vector is
    // parameter 1 and the 7 is parameter 2.
    ++m_uParamNumber;
    XJString collected("");
    // With a space as separator each component is a token of its own, so count words are taken.
    // With a comma, "1 2 3, 7" gives the single token "1 2 3", which is split into words below.
    if (m_cSeparator == ' ')
    {
        GetNextWords(collected, count);
    }
    else if (!FetchNextParamAsString(collected, required, false))
    {
        return 0;
    }
    bool anyBlank = false;
    for (int i = 0; i < count; ++i)
    {
        words[i] = i == 0 ? collected.GetFirstWord() : collected.GetNextWord();
        if (words[i].IsNull())
            words[i] = "";
        anyBlank = anyBlank || words[i].IsBlank();
    }
    if (!anyBlank)
        return 2;
    if (!required)
        return 1;
    ReportError(XJ_ERROR_LOCATION(method), kErrMissingParameters,
                XJString(XJParamParserImpl::kMissing));
    return 0;
}

bool XJParamParser::GetNextParam(XJVector& value, bool required, float minimum, float maximum)
{
    XJString w[3];
    const int collected = CollectComponents(w, 3, required, "XJParamParser::GetNextParam");
    if (collected != 2)
        return collected == 1;
    for (int i = 0; i < 3; ++i)
    {
        if (!w[i].IsNumeric(false))
            return ReportError(
                XJ_ERROR_LOCATION("XJParamParser::GetNextParam"), kErrIllegalParameters,
                XJString::Format("Numerical vector parameter expected. \"<%s %s %s>\" "
                                 "is not a numerical vector.",
                                 ~w[0], ~w[1], ~w[2]));
    }
    float v[3];
    bool inRange = true;
    for (int i = 0; i < 3; ++i)
    {
        v[i] = w[i].ToFloat(0.0f);
        // Computed even when no range is wanted. With FLT_MAX as the minimum a component of 1
        // makes it false, so the FloatRangeWanted() test below has to stay.
        inRange = inRange && (v[i] >= minimum && v[i] <= maximum);
    }
    if (XJParamParserImpl::FloatRangeWanted(minimum) && !inRange)
        return ReportError(XJ_ERROR_LOCATION("XJParamParser::GetNextParam"), kErrIllegalParameters,
                           XJString::Format("Parameter out of range. Value: <%g %g %g>. Legal "
                                            "range: %g - %g",
                                            v[0], v[1], v[2], minimum, maximum));
    // Assigned only after every check, so a failed read does not leave a mix of old and new
    // components.
    value.x = v[0];
    value.y = v[1];
    value.z = v[2];
    return true;
}

bool XJParamParser::GetNextParam(XJVector4& value, bool required, float minimum, float maximum)
{
    XJString w[4];
    const int collected = CollectComponents(w, 4, required, "XJParamParser::GetNextParam");
    if (collected != 2)
        return collected == 1;
    for (int i = 0; i < 4; ++i)
    {
        if (!w[i].IsNumeric(false))
            return ReportError(XJ_ERROR_LOCATION("XJParamParser::GetNextParam"),
                               kErrIllegalParameters,
                               XJString::Format("Numerical vector parameter expected. \"<%s %s %s "
                                                "%s>\" is not a numerical 4D vector.",
                                                ~w[0], ~w[1], ~w[2], ~w[3]));
    }
    float v[4];
    bool inRange = true;
    for (int i = 0; i < 4; ++i)
    {
        v[i] = w[i].ToFloat(0.0f);
        inRange = inRange && (v[i] >= minimum && v[i] <= maximum);
    }
    // One component outside is enough to refuse the vector: with 0 and 1 as bounds, <0 0.5 1 2>
    // fails on the last.
    if (XJParamParserImpl::FloatRangeWanted(minimum) && !inRange)
        return ReportError(XJ_ERROR_LOCATION("XJParamParser::GetNextParam"), kErrIllegalParameters,
                           XJString::Format("Parameter out of range. Value: <%g %g %g %g>. Legal "
                                            "range: %g - %g",
                                            v[0], v[1], v[2], v[3], minimum, maximum));
    value.x = v[0];
    value.y = v[1];
    value.z = v[2];
    value.w = v[3];
    return true;
}

bool XJParamParser::GetNextParam(XJColor& value, bool required)
{
    XJString w[3];
    const int collected = CollectComponents(w, 3, required, "XJParamParser::GetNextParam");
    if (collected != 2)
        return collected == 1;
    for (int i = 0; i < 3; ++i)
    {
        if (!w[i].IsNumeric(false))
            return ReportError(
                XJ_ERROR_LOCATION("XJParamParser::GetNextParam"), kErrIllegalParameters,
                XJString::Format("Numerical color parameter expected. \"<%s %s %s>\" "
                                 "is not a numerical color.",
                                 ~w[0], ~w[1], ~w[2]));
    }
    int v[3];
    bool inRange = true;
    for (int i = 0; i < 3; ++i)
    {
        v[i] = w[i].ToInt(0);
        inRange = inRange && v[i] >= 0 && v[i] <= 255;
    }
    // Checked as int before the cast to uint8_t, where 256 would become 0 and -1 would become 255.
    if (!inRange)
        return ReportError(XJ_ERROR_LOCATION("XJParamParser::GetNextParam"), kErrIllegalParameters,
                           XJString::Format("Parameter out of range. Value: <%d %d %d>. Legal "
                                            "range: 0 - 255",
                                            v[0], v[1], v[2]));
    value.r = static_cast<uint8_t>(v[0]);
    value.g = static_cast<uint8_t>(v[1]);
    value.b = static_cast<uint8_t>(v[2]);
    return true;
}

bool XJParamParser::GetNextParam(XJColorF& value, int mode)
{
    XJString w[3];
    // Of the modes only kRequired makes a difference here. kTentative acts as optional: a word
    // that is no number is an error and nothing is put back.
    const int collected =
        CollectComponents(w, 3, mode == kRequired, "XJParamParser::GetNextParam");
    if (collected != 2)
        return collected == 1;
    for (int i = 0; i < 3; ++i)
    {
        if (!w[i].IsNumeric(false))
            return ReportError(
                XJ_ERROR_LOCATION("XJParamParser::GetNextParam"), kErrIllegalParameters,
                XJString::Format("Numerical color parameter expected. \"<%s %s %s>\" "
                                 "is not a numerical color.",
                                 ~w[0], ~w[1], ~w[2]));
    }
    float v[3];
    bool inRange = true;
    for (int i = 0; i < 3; ++i)
    {
        v[i] = w[i].ToFloat(0.0f);
        inRange = inRange && v[i] >= 0.0f && v[i] <= 1.0f;
    }
    // Both ends are legal. A colour given in the 0 to 255 form, such as "255 128 0", is refused
    // rather than scaled.
    if (!inRange)
        return ReportError(XJ_ERROR_LOCATION("XJParamParser::GetNextParam"), kErrIllegalParameters,
                           XJString::Format("Parameter out of range. Value: <%g %g %g>. Legal "
                                            "range: 0 - 1",
                                            v[0], v[1], v[2]));
    value.r = v[0];
    value.g = v[1];
    value.b = v[2];
    return true;
}

// ---------------------------------------------------------------------------
// Switch

bool XJParamParser::GetNextParam(XJTristate& value, bool required)
{
    if (HasError())
        return false;
    ++m_uParamNumber;
    XJString text;
    if (!FetchNextParamAsString(text, required, false))
        return false;
    // Lower case first, so that ON and True match too. The third state, written *, is stored as
    // 255. Any other word is an error even when the parameter is optional, since optional covers
    // only a blank one.
    text.MakeLower();
    if (text == "1" || text == "on" || text == "true")
        value = 1;
    else if (text == "0" || text == "off" || text == "false")
        value = 0;
    else if (text == "*")
        value = 255;
    else
        return ReportError(XJ_ERROR_LOCATION("XJParamParser::GetNextParam"), kErrIllegalParameters,
                           XJString("Illegal parameter specified for tristate variable"));
    return true;
}

// ---------------------------------------------------------------------------
// First forms

bool XJParamParser::GetFirstParam(XJString& text, bool required, int readMode, bool* quotesRemoved)
{
    // Restarting first makes this parameter number 1 in an error text. Since an earlier error is
    // kept, the call returns false on a parser that has already failed.
    Restart();
    return GetNextParam(text, required, readMode, quotesRemoved);
}

bool XJParamParser::GetFirstParam(int& value, int mode, int minimum, int maximum)
{
    // With kTentative, a first word that is no number leaves position and count at 0, so another
    // getter can read it.
    Restart();
    return GetNextParam(value, mode, minimum, maximum);
}

bool XJParamParser::GetFirstParam(float& value, int mode, float minimum, float maximum)
{
    Restart();
    return GetNextParam(value, mode, minimum, maximum);
}

bool XJParamParser::GetFirstParam(double& value, int mode, double minimum, double maximum)
{
    Restart();
    return GetNextParam(value, mode, minimum, maximum);
}

bool XJParamParser::GetFirstParam(XJVector& value, bool required, float minimum, float maximum)
{
    Restart();
    return GetNextParam(value, required, minimum, maximum);
}

bool XJParamParser::GetFirstParam(XJVector4& value, bool required, float minimum, float maximum)
{
    Restart();
    return GetNextParam(value, required, minimum, maximum);
}

bool XJParamParser::GetFirstParam(XJColor& value, bool required)
{
    Restart();
    return GetNextParam(value, required);
}

bool XJParamParser::GetFirstParam(XJColorF& value, int mode)
{
    Restart();
    return GetNextParam(value, mode);
}

bool XJParamParser::GetFirstParam(XJTristate& value, bool required)
{
    Restart();
    return GetNextParam(value, required);
}

// ---------------------------------------------------------------------------
// Lists

int XJParamParser::GetRemainingParams(XJStringArray& params)
{
    params.Free();
    for (;;)
    {
        ++m_uParamNumber;
        XJString text;
        bool last = false;
        FetchNextParamAsString(text, false, m_bAllowQuotes, &last);
        // A blank token that was found is kept as an empty entry, so later entries keep their
        // places; only the end of the text stops the loop. That last read is counted as well:
        // three entries after a restart leave m_uParamNumber at 4.
        if (last && text.IsBlank())
            break;
        if (m_bRemoveQuotes)
            text.RemoveChar('"');
        params.Add(text);
    }
    return params.GetNumItems();
}

int XJParamParser::GetAllParams(XJStringArray& params)
{
    // Makes the list start at the first parameter, however many have been read before.
    Restart();
    return GetRemainingParams(params);
}
