/*
 * Collects the texts of a view's information box, works out how much room they need and paints
 * them as a 2D overlay. Information set from outside lands in plain strings and parallel arrays,
 * which GetLines turns into text and Draw into rows on the screen. Draw first asks GetBoxRect for
 * the rectangle, and that adds up rows and widths by the same flags and texts that Draw then walks
 * through, so a row added to one must be added to the other. Custom lines with a wrap tag go
 * through WrapLineWith both when rows are counted and when they are drawn. Setters of the options
 * end in Notify, while the gathered information changes silently.
 */
#include "XJOInfoBox.h"

#include "XJOBitmapFont.h"
#include "XJODrawContext.h"
#include "XJODrawPrimitives.h"
#include "XJOViewSettings.h"

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace xjinfo_box
{
// Only the opening part of the tag, so that "{{WRAP 3}}" and "{{WRAP}}" are both found; the number
// and the closing braces are read separately.
const char* const kWrapTag = "{{WRAP";

// The local time in a struct the caller owns; localtime_r writes there instead of into the static
// buffer that localtime shares between calls.
struct tm LocalNow()
{
    const time_t now = time(nullptr);
    struct tm local;
    std::memset(&local, 0, sizeof(local));
    localtime_r(&now, &local);
    return local;
}

// tm_year counts from 1900 and tm_mon from 0, hence the two additions: 101 and 7 with day 29 give
// "2001-08-29".
XJString DateText()
{
    const struct tm t = LocalNow();
    return XJString::Format("%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

XJString TimeText()
{
    const struct tm t = LocalNow();
    return XJString::Format("%02d:%02d", t.tm_hour, t.tm_min);
}

void Color(XJDrawContext& context, const XJColor& c)
{
    const unsigned char rgb[3] = {c.r, c.g, c.b};
    context.SetColor3ub(rgb);
}
} // namespace xjinfo_box

// Starts without an owner, so Notify stays silent until one is set. The width of 160 is a lower
// bound while the automatic width is on, and the background alpha of 170 out of 255 lets about a
// third of the picture show through.
XJInfoBox::XJInfoBox()
    : XJObject("XJInfoBox"), m_bShow(true), m_bShowAppName(true), m_bShowViewTitle(true),
      m_bShowModelNames(true), m_bShowDatabaseName(true), m_bShowAnalysisTitle(true),
      m_bShowCustom1(false), m_bShowCustom2(false), m_bShowResultNames(true),
      m_bShowResultInfo(false), m_bShowIDs(false), m_bTransparent(true), m_iWidth(160),
      m_bAutoWidth(true), m_bUserMode(false), m_bUserModeDAndT(false),
      m_backgroundColor(0, 0, 200), m_iBackgroundAlpha(170), m_frameColor(50, 200, 255),
      m_headingColor(50, 200, 255), m_textColor(255, 255, 255), m_pOwner(nullptr)
{
}

XJInfoBox::~XJInfoBox() = default;

// Replaces all custom lines. The loop runs one step past the last character so that the end of the
// text closes a piece just as a separator does: "a\n\nb\n" gives "a", an empty line and "b".
void XJInfoBox::SetCustomtext(const XJString& text)
{
    m_customLines.Free();
    const char* s = ~text;
    const int length = text.GetLength();
    int start = 0;
    for (int i = 0; i <= length; ++i)
    {
        if (i == length || s[i] == '\n')
        {
            // No empty piece after a final separator.
            if (i == length && start == length && length > 0 && s[length - 1] == '\n')
                break;
            // An empty text leaves no lines at all, rather than one empty line.
            if (i == length && length == 0)
                break;
            m_customLines.Add(text.Mid(start, i - start));
            start = i + 1;
        }
    }
    Notify();
}

// Puts separators between the lines only, so a final one given to SetCustomtext does not come
// back: "a\n" returns as "a".
XJString XJInfoBox::GetCustomtext() const
{
    XJString joined;
    for (int i = 0; i < m_customLines.GetNumItems(); ++i)
    {
        if (i > 0)
            joined += "\n";
        joined += m_customLines[i];
    }
    return joined;
}

void XJInfoBox::AddCustomTextLine(const XJString& line)
{
    m_customLines.Add(line);
    Notify();
}

void XJInfoBox::ClearCustomText()
{
    m_customLines.Free();
    Notify();
}

// Both values are stored before the single Notify, so the owner never hears of a new colour with
// the old alpha.
void XJInfoBox::SetBackgroundColor(const XJColor& color, int alpha)
{
    m_backgroundColor = color;
    m_iBackgroundAlpha = alpha;
    Notify();
}

// Either pointer may be null when the caller wants just the other value.
void XJInfoBox::GetBackgroundColor(XJColor* color, char* alpha) const
{
    if (color)
        *color = m_backgroundColor;
    if (alpha)
        *alpha = char(m_iBackgroundAlpha);
}

// Empties the lists that grow by adding. The four single strings stay, since SetInfo overwrites
// them anyway.
void XJInfoBox::ClearInfo()
{
    m_modelLines.Free();
    m_resultPrefixes.Free();
    m_resultNames.Free();
    m_resultInfos.Free();
}

void XJInfoBox::SetInfo(const XJString& appName, const XJString& viewTitle,
                        const XJString& databaseName, const XJString& analysisTitle)
{
    m_appName = appName;
    m_viewTitle = viewTitle;
    m_databaseName = databaseName;
    m_analysisTitle = analysisTitle;
}

// The three arrays run in parallel and must keep equal lengths: GetLines and Draw count the
// prefixes and use that index in the other two.
void XJInfoBox::AddResult(const XJString& prefix, const XJString& name, const XJString& info)
{
    m_resultPrefixes.Add(prefix);
    m_resultNames.Add(name);
    m_resultInfos.Add(info);
}

// Appends to the list without clearing it first. User mode gives the custom lines as stored, wrap
// tags included, and ignores the show flags. Otherwise the order is that of Draw, but each model
// line carries its own "Mod:" and an empty line follows the heading.
void XJInfoBox::GetLines(XJStringArray& out) const
{
    if (m_bUserMode)
    {
        for (int i = 0; i < m_customLines.GetNumItems(); ++i)
            out.Add(m_customLines[i]);
        if (m_bUserModeDAndT)
            out.Insert(1, xjinfo_box::DateText() + " " + xjinfo_box::TimeText());
        return;
    }
    if (m_bShowAppName || m_bShowViewTitle)
    {
        if (m_bShowAppName)
        {
            out.Add(m_appName);
            out.Add(xjinfo_box::DateText());
        }
        if (m_bShowViewTitle && !m_viewTitle.IsBlank())
            out.Add(m_viewTitle);
        out.Add(XJString());
    }
    if (m_bShowCustom1 && !m_custom1.IsBlank())
        out.Add(m_custom1);
    if (m_bShowCustom2 && !m_custom2.IsBlank())
        out.Add(m_custom2);
    if (m_bShowDatabaseName && !m_databaseName.IsBlank())
        out.Add(XJString::Format("DB: %s", ~m_databaseName));
    if (m_bShowAnalysisTitle && !m_analysisTitle.IsBlank())
        out.Add(XJString::Format("AT: %s", ~m_analysisTitle));
    if (m_bShowModelNames)
        for (int i = 0; i < m_modelLines.GetNumItems(); ++i)
            out.Add(XJString::Format("Mod: %s", ~m_modelLines[i]));
    if (m_bShowResultNames || m_bShowResultInfo)
        for (int i = 0; i < m_resultPrefixes.GetNumItems(); ++i)
        {
            if (m_bShowResultNames)
                out.Add(m_resultPrefixes[i] + " " + m_resultNames[i]);
            if (m_bShowResultInfo)
                out.Add(m_resultPrefixes[i] + m_resultInfos[i]);
        }
}

// Counts rows in n and the widest one in w, then places the box. The conditions mirror those in
// Draw; if they drift apart, text runs out of the frame or leaves a gap. On false both rectangles
// are left untouched.
bool XJInfoBox::ComputeBoxRect(int W, int H, int lh, const XJInfoBoxMeasure* measure,
                               XJRectF& box, XJRectF& textArea) const
{
    // The configured width may take at most half the viewport: with 160, a viewport 300 wide gets
    // no box, as 160 is more than 150.
    if (m_iWidth > W / 2)
        return false;
    // Without a measure or with automatic width off every text counts as 0 wide, so w stays at 3
    // or less and the configured width decides unless it is below 13.
    const bool measuring = measure && m_bAutoWidth;
    auto width = [&](const XJString& s) { return measuring ? (*measure)(s) : 0; };
    int n = 0;
    int w = 0;
    auto widen = [&](int v) {
        if (v > w)
            w = v;
    };
    bool anyWrap = false;
    if (!m_bUserMode)
    {
        // The same label column as in Draw, where the values start to the right of "DB:", "AT:"
        // and "Mod:"; both places must use the same text and margin.
        const int indent = width(XJString("Cont:")) + 3;
        if (m_bShowAppName)
        {
            ++n;
            // A sample date reserves room for the real one, which Draw sets at the right end of
            // the same row.
            widen(width(m_appName) + width(XJString("  2001-08-29 ")));
        }
        if (m_bShowViewTitle && !m_viewTitle.IsBlank())
        {
            ++n;
            widen(width(m_viewTitle));
        }
        if (m_bShowDatabaseName && !m_databaseName.IsBlank())
        {
            ++n;
            widen(width(m_databaseName) + indent);
        }
        if (m_bShowAnalysisTitle && !m_analysisTitle.IsBlank())
        {
            ++n;
            widen(width(m_analysisTitle) + indent);
        }
        if (m_bShowCustom1 && !m_custom1.IsBlank())
        {
            ++n;
            widen(width(m_custom1));
        }
        if (m_bShowCustom2 && !m_custom2.IsBlank())
        {
            ++n;
            widen(width(m_custom2));
        }
        if (m_bShowModelNames)
        {
            n += m_modelLines.GetNumItems();
            for (int i = 0; i < m_modelLines.GetNumItems(); ++i)
                widen(width(m_modelLines[i]) + indent);
        }
        if (m_bShowResultNames)
        {
            n += m_resultNames.GetNumItems();
            for (int i = 0; i < m_resultNames.GetNumItems(); ++i)
                widen(width(m_resultNames[i]) + indent);
        }
        // Names and ranges each take a row, so a result with both shown counts twice, as it does
        // in Draw.
        if (m_bShowResultInfo)
        {
            n += m_resultInfos.GetNumItems();
            // A sample text stands for the range, so the box does not change its width as the
            // values change.
            if (m_resultInfos.GetNumItems() > 0)
                widen(width(XJString("min: 0.000000000  max: 0.000000000")) + indent);
        }
    }
    else
    {
        // The extra row is the gap Draw leaves below the first custom line when the application
        // name flag is on.
        n = m_customLines.GetNumItems() + (m_bShowAppName ? 1 : 0);
        for (int i = 0; i < m_customLines.GetNumItems(); ++i)
        {
            // A line to be wrapped adapts to the box, so it must not widen it; its rows are
            // counted once the width is known.
            if (HasWrapTag(m_customLines[i], nullptr))
            {
                anyWrap = true;
                continue;
            }
            int v = width(m_customLines[i]);
            // The date shares the first row with this line, so its width is added.
            if (i == 0 && m_bUserModeDAndT)
                v += width(XJString("0000-00-00"));
            widen(v);
        }
    }
    // Five pixels of margin on each side: a widest row of 200 gives 210, while one of 140 needs
    // only 150 and stays at a configured 160.
    const int bw = m_iWidth > w + 10 ? m_iWidth : w + 10;
    // Each tagged line is already in n once, hence the minus one: a line that wraps to three rows
    // adds two.
    if (m_bUserMode && measuring && anyWrap)
        for (int i = 0; i < m_customLines.GetNumItems(); ++i)
            if (HasWrapTag(m_customLines[i], nullptr))
                n += GetWrappedLineCountWith(m_customLines[i], *measure, bw) - 1;
    // The rows may fill at most half the height: with a height of 600 and rows of 14, 21 rows
    // (294) pass and 22 (308) do not.
    if (n * lh > H / 2)
        return false;
    // Placed 3 pixels from the right edge and 2 from the bottom, y growing upwards. A viewport 800
    // wide, a box width of 210 and five rows of 14 give x from 587 to 797 and y from 2 to 78.
    box.Set(float(W - 3 - bw), 2.0f, float(W - 3), float(n * lh + 8));
    textArea.Set(box.x1 + 3.0f, box.y1, box.x2 - 3.0f, box.y2);
    return true;
}

// Feeds ComputeBoxRect with the widths of font 0, the font Draw uses. Without a font the box falls
// back to the configured width.
bool XJInfoBox::GetBoxRect(int W, int H, int lh, XJRectF& box, XJRectF& textArea,
                           XJDrawContext& context) const
{
    XJBitmapFont* font = context.GetFont(0);
    if (!font)
        return ComputeBoxRect(W, H, lh, nullptr, box, textArea);
    const XJInfoBoxMeasure measure = [font](const XJString& s) { return font->GetTextWidth(s); };
    return ComputeBoxRect(W, H, lh, &measure, box, textArea);
}

// Paints background, frame and then the rows from the top down. Each row is drawn at y, which is
// then lowered by the row height, so the order of the blocks is the order on the screen. Nothing
// is drawn without a font or when the box does not fit.
void XJInfoBox::Draw(XJDrawContext& context)
{
    using namespace xjinfo_box;
    XJBitmapFont* font = context.GetFont(0);
    if (!font)
        return;
    const int lh = font->GetTextHeight(XJString("A")) + 1;
    const XJIntPair size = context.GetViewportSize();
    XJRectF box, text;
    if (!GetBoxRect(size.first, size.second, lh, box, text, context))
        return;
    // The box lies flat over the scene: it must neither be hidden by the depths already there nor
    // write its own.
    context.SetDepthTest(false);
    context.SetDepthMask(false);
    context.SetLighting(false);
    context.SetBlending(m_bTransparent);
    context.SetLineWidth(1);
    context.SetLineSmooth(false);
    if (!context.BeginOverlay2D())
        return;
    // The identity keeps the box coordinates from being moved by whatever transform was loaded
    // before.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const float background[4] = {m_backgroundColor.r / 255.0f, m_backgroundColor.g / 255.0f,
                                 m_backgroundColor.b / 255.0f, m_iBackgroundAlpha / 255.0f};
    context.SetColor4f(background);
    glRectf(box.x1, box.y1, box.x2, box.y2);
    // Blending serves the background only; the frame and the texts that follow are drawn opaque.
    context.SetBlending(false);
    Color(context, m_frameColor);
    XJDrawRect2D(box.x1, box.y1, box.x2, box.y2);

    const int indent = font->GetTextWidth(XJString("Cont:")) + 3;
    const float x = text.x1;
    // What is left for a value beside its label. A box 210 wide has a text area of 204, and the
    // label column comes off that.
    const int limit = int(text.x2 - text.x1) - indent;
    float y = text.y2 - float(lh);
    // Captures y by reference, so each call draws on the row y stands at then; call it before y is
    // lowered.
    auto fitted = [&](const XJString& s) {
        font->DrawFitted(s, limit, false, x + float(indent), y);
    };
    if (!m_bUserMode)
    {
        Color(context, m_headingColor);
        if (m_bShowAppName || m_bShowViewTitle)
        {
            if (m_bShowAppName)
            {
                font->DrawAt(m_appName, x, y);
                // Aligned to the right edge on the row of the application name, so y must not move
                // between the two.
                font->DrawText(DateText(), XJBitmapFont::kAlignRight, 3, -1, nullptr, text.x2, y,
                               false, false);
                y -= float(lh);
            }
            if (m_bShowViewTitle && !m_viewTitle.IsBlank())
            {
                font->DrawAt(m_viewTitle, x, y);
                y -= float(lh);
            }
            // A small gap below the heading, taken from the pixels the box height has beyond its
            // rows.
            y -= 2.0f;
        }
        Color(context, m_textColor);
        if (m_bShowCustom1 && !m_custom1.IsBlank())
        {
            font->DrawAt(m_custom1, x, y);
            y -= float(lh);
        }
        if (m_bShowCustom2 && !m_custom2.IsBlank())
        {
            font->DrawAt(m_custom2, x, y);
            y -= float(lh);
        }
        if (m_bShowDatabaseName && !m_databaseName.IsBlank())
        {
            font->DrawAt(XJString("DB:"), x, y);
            fitted(m_databaseName);
            y -= float(lh);
        }
        if (m_bShowAnalysisTitle && !m_analysisTitle.IsBlank())
        {
            font->DrawAt(XJString("AT:"), x, y);
            fitted(m_analysisTitle);
            y -= float(lh);
        }
        // The label appears once, beside the first model; the test on the count keeps it from
        // standing alone and overprinting the next row.
        if (m_bShowModelNames && m_modelLines.GetNumItems() > 0)
        {
            font->DrawAt(XJString("Mod:"), x, y);
            for (int i = 0; i < m_modelLines.GetNumItems(); ++i)
            {
                fitted(m_modelLines[i]);
                y -= float(lh);
            }
        }
        if (m_bShowResultNames || m_bShowResultInfo)
            for (int i = 0; i < m_resultPrefixes.GetNumItems(); ++i)
            {
                // Drawn once per result; with names and ranges both on, the range row below has no
                // prefix of its own.
                font->DrawAt(m_resultPrefixes[i], x, y);
                if (m_bShowResultNames)
                {
                    fitted(m_resultNames[i]);
                    y -= float(lh);
                }
                if (m_bShowResultInfo)
                {
                    fitted(m_resultInfos[i]);
                    y -= float(lh);
                }
            }
    }
    else
    {
        // Kept because the loop moves y, while the date and time belong to the top rows.
        const float firstRow = y;
        for (int i = 0; i < m_customLines.GetNumItems(); ++i)
        {
            Color(context, i == 0 && m_bShowAppName ? m_headingColor : m_textColor);
            XJStringArray pieces;
            // False for a line without a tag, which is then drawn whole, without shortening.
            if (WrapLine(m_customLines[i], *font, int(text.x2 - text.x1), pieces))
            {
                for (int k = 0; k < pieces.GetNumItems(); ++k)
                {
                    font->DrawAt(pieces[k], x, y);
                    y -= float(lh);
                }
            }
            else
            {
                font->DrawAt(m_customLines[i], x, y);
                y -= float(lh);
            }
            // The blank row that ComputeBoxRect counted for the application name flag.
            if (i == 0 && m_bShowAppName)
                y -= float(lh);
        }
        if (m_bUserModeDAndT)
        {
            Color(context, m_headingColor);
            font->DrawText(DateText(), XJBitmapFont::kAlignRight, 3, -1, nullptr, text.x2,
                           firstRow, false, false);
            font->DrawText(TimeText(), XJBitmapFont::kAlignRight, 3, -1, nullptr, text.x2,
                           firstRow - float(lh), false, false);
        }
    }
    // Depth test and depth writing are switched on, not put back to what they were before the
    // call.
    context.SetDepthTest(true);
    context.SetDepthMask(true);
    context.EndOverlay2D();
}

// Finds the tag anywhere in the line. The row limit is read only when asked for, and is -1 if
// missing or not a plain number: "{{WRAP 3}}" gives 3, "{{WRAP}}" and "{{WRAP x}}" give -1.
bool XJInfoBox::HasWrapTag(const XJString& line, int* maxLines)
{
    if (line.IsBlank())
        return false;
    const char* s = ~line;
    const char* tag = std::strstr(s, xjinfo_box::kWrapTag);
    if (!tag)
        return false;
    if (maxLines)
    {
        const char* begin = tag + std::strlen(xjinfo_box::kWrapTag);
        const char* end = std::strstr(begin, "}}");
        XJString inner = XJString(begin).Left(end ? int(end - begin) : int(std::strlen(begin)));
        inner.Trim();
        char* stop = nullptr;
        const long value = inner.IsBlank() ? -1 : std::strtol(~inner, &stop, 10);
        *maxLines = (inner.IsBlank() || !stop || *stop != 0) ? -1 : int(value);
    }
    return true;
}

// Returns what follows the first tag; text in front of it is dropped too, so "ab{{WRAP 2}}cd"
// becomes "cd". A line without a tag, or with one never closed, comes back whole.
XJString XJInfoBox::StripWrapTags(const XJString& line)
{
    const char* s = ~line;
    const char* tag = std::strstr(s, xjinfo_box::kWrapTag);
    if (!tag)
        return line;
    const char* close = std::strstr(tag, "}}");
    if (!close)
        return line;
    const char* rest = close + 2;
    // Further tags are cut off with what they enclose.
    while (const char* first = std::strstr(rest, "}}"))
    {
        // Closing braces are used up in pairs; a single one left over ends the loop and stays in
        // the text.
        const char* second = std::strstr(first + 2, "}}");
        if (!second)
            break;
        rest = second + 2;
    }
    return XJString(rest);
}

// Cuts a tagged line into rows narrower than maxWidth where possible; a limit of 0 or less means
// any number of rows. With one unit per character, a width of 6 and "{{WRAP 2}}abcdefghijkl", the
// first row is "abcd-" and the second, being the last allowed, "ef...".
bool XJInfoBox::WrapLineWith(const XJString& line, const XJInfoBoxMeasure& measure,
                             int maxWidth, XJStringArray& out)
{
    int limit = -1;
    if (!HasWrapTag(line, &limit))
        return false;
    // Cleared only for a tagged line; without a tag the caller's list stays as it was.
    out.Free();
    const XJString text = StripWrapTags(line);
    const int len = text.GetLength();
    int s = 0;
    for (int r = 1; s < len && (limit <= 0 || r <= limit); ++r)
    {
        int e = s;
        if (limit > 0 && r == limit)
        {
            // The dots are measured along with the text, so that a shortened last row still fits
            // with them.
            while (e < len && measure(text.Mid(s, e - s + 1) + "...") < maxWidth)
                ++e;
            if (e >= len)
            {
                out.Add(text.Mid(s));
                s = len;
            }
            else
            {
                if (e == s)
                    ++e; // every row takes a character
                out.Add(text.Mid(s, e - s) + "...");
                s = e;
            }
            continue;
        }
        while (e < len && measure(text.Mid(s, e - s + 1)) < maxWidth)
            ++e;
        if (e >= len)
        {
            out.Add(text.Mid(s));
            s = len;
        }
        else if (e - s <= 1)
        {
            // Too narrow for a hyphen: one character per row still moves on.
            const int take = e > s ? e - s : 1;
            out.Add(text.Mid(s, take));
            // s has to grow in each pass, or a very narrow box without a row limit would loop
            // forever.
            s += take;
        }
        else if ((~text)[e - 1] == ' ')
        {
            // The row ends at a space, so no word is split and no hyphen needed; the space stays
            // at the end of this row.
            out.Add(text.Mid(s, e - s));
            s = e;
        }
        else
        {
            // The hyphen takes the place of the last character that fitted, which opens the next
            // row. At least two characters fitted here, so one is still used up.
            out.Add(text.Mid(s, e - 1 - s) + "-");
            s = e - 1;
        }
    }
    return true;
}

bool XJInfoBox::WrapLine(const XJString& line, XJBitmapFont& font, int maxWidth,
                         XJStringArray& out)
{
    return WrapLineWith(
        line, [&font](const XJString& s) { return font.GetTextWidth(s); }, maxWidth, out);
}

// Never less than 1: a line without a tag yields no rows here but is drawn as one.
int XJInfoBox::GetWrappedLineCountWith(const XJString& line, const XJInfoBoxMeasure& measure,
                                       int maxWidth)
{
    XJStringArray rows;
    WrapLineWith(line, measure, maxWidth, rows);
    return rows.GetNumItems() > 1 ? rows.GetNumItems() : 1;
}

int XJInfoBox::GetWrappedLineCount(const XJString& line, XJBitmapFont& font, int maxWidth)
{
    return GetWrappedLineCountWith(
        line, [&font](const XJString& s) { return font.GetTextWidth(s); }, maxWidth);
}

// Measures the lines as they stand, wrap tags included; an empty list gives 0.
int XJInfoBox::GetMaxTextWidth(XJBitmapFont& font, const XJStringArray& lines)
{
    int w = 0;
    for (int i = 0; i < lines.GetNumItems(); ++i)
    {
        const int v = font.GetTextWidth(lines[i]);
        if (v > w)
            w = v;
    }
    return w;
}

// The view settings that own it hear of every change; one owned by none
// tells nobody.
void XJInfoBox::Notify()
{
    if (m_pOwner)
        m_pOwner->NotifyChanged();
}
