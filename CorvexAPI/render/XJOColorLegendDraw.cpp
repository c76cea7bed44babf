// The colour legend as a 2D overlay in window pixels: description, the
// squares for undefined, above and below, the colour bar, level labels or
// tick marks, and the shading of a filtered range. The layout it follows
// (tick mark values, the levels' edges and labels) is the legend's own, in
// settings (XJOColorLegend.cpp).
#include "XJOColorLegend.h"

#include "XJOArray.h"
#include "XJONumericArrays.h"
#include "XJOBitmapFont.h"
#include "XJOContextObject.h"
#include "XJODrawContext.h"
#include "XJOFrameSetSettings.h"
#include "XJOStringArray.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace XJColorLegendDrawImpl
{

void TextColor(XJDrawContext* dc, const XJColor& c)
{
    const unsigned char rgb[3] = {c.r, c.g, c.b};
    dc->SetColor3ub(rgb);
}

// hAlign: 0 starts at x, 1 ends at x; vCentre centres on y. Without a
// face, the draw context's font 0.
void DrawLegendText(XJDrawContext* dc, const XJString& text, float x, float y, int hAlign,
                    bool vCentre, XJBitmapFont* face = nullptr)
{
    XJBitmapFont* font = face ? face : dc->GetFont(0);
    if (!font || text.IsEmpty())
        return;
    const XJIntPair size = XJBitmapFontGetTextSize(font, text);
    if (hAlign == 1)
        x -= float(size.first);
    if (vCentre)
        y -= float(size.second) * 0.5f;
    font->DrawAt(text, x, y);
}

// Splits one title line into pieces no wider than maxWidth: at blanks
// where it can, inside a word only where the word alone is too wide, so
// every character stays on screen.
void WrapLegendLine(XJBitmapFont* font, const XJString& line, float maxWidth,
                    XJStringArray& out)
{
    auto width = [font](const std::string& t)
    { return float(XJBitmapFontGetTextSize(font, XJString(t.c_str())).first); };
    const std::string text = ~line;
    if (!font || !(maxWidth > 0.0f) || width(text) <= maxWidth)
    {
        out.Add(line);
        return;
    }
    std::string current;
    size_t i = 0;
    while (i < text.size())
    {
        size_t end = text.find(' ', i);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(i, end - i);
        const std::string joined = current.empty() ? word : current + " " + word;
        if (width(joined) <= maxWidth)
            current = joined;
        else
        {
            if (!current.empty())
                out.Add(XJString(current.c_str()));
            current.clear();
            // A word wider than the room goes on in pieces of what fits.
            for (char c : word)
            {
                if (!current.empty() && width(current + c) > maxWidth)
                {
                    out.Add(XJString(current.c_str()));
                    current.clear();
                }
                current += c;
            }
        }
        i = end + 1;
    }
    if (!current.empty())
        out.Add(XJString(current.c_str()));
}

// How wide the title may run from the legend's edge: the strip beside the
// view edge that the bar and its labels stand in, a fifth of the view, so
// that in a small picture it stays off the model the view frames.
float LegendTitleRoom(XJDrawContext* dc, float barWidth)
{
    const float view = float(dc->GetViewportSize().first);
    return std::fmax(0.2f * view, 2.5f * barWidth);
}

// The smaller faces a legend steps down to where its texts at font 0 do
// not fit, as in small exported pictures. They live in the draw context
// beside its own fonts, so that their glyph lists go with its render
// context; the draw context's fonts themselves stay as they are.
class LegendSmallFaces : public XJContextObject
{
  public:
    enum
    {
        kKey = 150,
        kTypeId = 150,
        kNumFaces = 2
    };

    explicit LegendSmallFaces(XJRenderContext* renderContext)
        : XJContextObject(kKey, XJString("XJColorLegend small faces"))
    {
        // Lucida's smallest drawn face is 8 pixels; below it the server
        // scales lucida into blots, while the 4 x 6 fixed face is drawn for
        // its size and stays legible.
        const int sizes[kNumFaces] = {8, 6};
        const char* families[kNumFaces] = {"lucida", "fixed"};
        for (int i = 0; i < kNumFaces; ++i)
        {
            m_faces[i].SetFamily(XJString(families[i]));
            m_faces[i].SetSize(sizes[i]);
            m_faces[i].SetRenderContext(renderContext);
        }
    }
    ~LegendSmallFaces() override = default;

    void Release(XJRenderContext*) override
    {
        for (XJBitmapFont& face : m_faces)
            face.ReleaseRenderContext();
    }
    void SetRenderContext(XJRenderContext* renderContext) override
    {
        for (XJBitmapFont& face : m_faces)
            face.SetRenderContext(renderContext);
    }
    int GetTypeId() override { return kTypeId; }

    XJBitmapFont* Face(int i) { return i >= 0 && i < kNumFaces ? &m_faces[i] : nullptr; }

  private:
    XJBitmapFont m_faces[kNumFaces];
};

const int kNumLegendFaces = 1 + LegendSmallFaces::kNumFaces;

// Face 0 is the draw context's font 0, higher numbers are ever smaller
// faces; null when the face cannot be had or built.
XJBitmapFont* LegendFace(XJDrawContext* dc, int face)
{
    XJBitmapFont* font = nullptr;
    if (face == 0)
        font = dc->GetFont(0);
    else if (dc->GetRenderContext())
    {
        auto* faces = static_cast<LegendSmallFaces*>(
            dc->FindContextObject(LegendSmallFaces::kKey, LegendSmallFaces::kTypeId));
        if (!faces)
        {
            faces = new (std::nothrow) LegendSmallFaces(dc->GetRenderContext());
            if (faces && !dc->AddContextObject(faces))
            {
                delete faces;
                faces = nullptr;
            }
        }
        font = faces ? faces->Face(face - 1) : nullptr;
    }
    // Measuring builds the face: one that does not build measures nothing.
    return font && XJBitmapFontGetTextSize(font, XJString("X")).second > 0 ? font : nullptr;
}

// The description's lines as drawn: split at line feeds (a trailing one
// makes no line), each wrapped to the room.
void SplitLegendDescription(XJBitmapFont* font, const XJString& description, float room,
                            XJStringArray& out)
{
    out.Remove(0, out.GetNumItems());
    XJString rest = description;
    const char* text = ~rest;
    const char* start = text;
    for (const char* p = text;; ++p)
    {
        if (*p == '\n' || *p == '\0')
        {
            if (*p == '\0' && p == start && out.GetNumItems() > 0)
                break;
            const XJString line = XJString::Format("%.*s", int(p - start), start);
            WrapLegendLine(font, line, room, out);
            if (*p == '\0')
                break;
            start = p + 1;
        }
    }
}

float LegendDescriptionLineHeight(XJBitmapFont* font)
{
    return (font ? float(XJBitmapFontGetTextSize(font, XJString("X")).second) : 0.0f) + 3.0f;
}

// Keeps the first keep lines of a description; when lines go, the last one
// kept ends in "..." within the room, so that the cut shows.
void ShortenLegendDescription(XJBitmapFont* font, XJStringArray& lines, int keep, float room)
{
    const int n = lines.GetNumItems();
    if (keep >= n)
        return;
    lines.Remove(keep, n - keep);
    if (keep <= 0 || !font)
        return;
    auto width = [font](const std::string& t)
    { return float(XJBitmapFontGetTextSize(font, XJString(t.c_str())).first); };
    std::string last = ~lines[keep - 1];
    while (!last.empty() && width(last + "...") > room)
        last.pop_back();
    while (!last.empty() && last.back() == ' ')
        last.pop_back();
    lines[keep - 1] = XJString((last + "...").c_str());
}

void Rect(float x0, float y0, float x1, float y1, GLenum mode)
{
    glBegin(mode);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}

} // namespace XJColorLegendDrawImpl

XJString XJColorLegend::FormatValue(float value, XJDrawContext* dc, const char* suffix) const
{
    double v = double(ScaleValue(value));
    if (std::fabs(v) < 1e-30)
        v = 0.0;
    XJString numberFormat = dc ? dc->GetNumberFormat() : XJString();
    const char* f = ~numberFormat;
    if (!XJDrawContext::IsSafeNumberFormat(f))
        f = "%g";
    char number[128];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(number, sizeof number, f, v);
#pragma GCC diagnostic pop
    return XJString::Format("%s %s", number, suffix ? suffix : "");
}

float XJColorLegend::GetLabelDistance(XJBitmapFont* font, int face) const
{
    if (face == 0 || !font)
        return m_fMinTickMarkTextDistance;
    return std::fmin(m_fMinTickMarkTextDistance, float(font->GetAscent()) + 2.0f);
}

bool XJColorLegend::DrawLegend(XJDrawContext* dc, const XJScalarSettings* scalarSettings,
                               const XJColor& textColor, bool labelsOnRight)
{
    return DrawInRect(dc, m_position, m_size, scalarSettings, textColor, labelsOnRight);
}

void XJColorLegend::DrawColorSquare(XJDrawContext* dc, const float rect[4],
                                    const XJColor& textColor, int colorIndex, const XJString& text)
{
    using namespace XJColorLegendDrawImpl;
    if (m_bTexturedFringes && HasColorTexture())
    {
        dc->CallFrameSetDisplayList(true, m_iHandlerIndex);
        float s = 0.0f;
        float t = 0.0f;
        GetTexCoordOfIndex(colorIndex, &s, &t);
        glTexCoord2f(s, t);
        Rect(rect[0], rect[1], rect[2], rect[3], GL_QUADS);
        dc->CallFrameSetDisplayList(false, -1);
    }
    else
    {
        XJColor c;
        GetColorOfIndex(colorIndex, &c);
        glColor4ub(c.r, c.g, c.b, 255);
        Rect(rect[0], rect[1], rect[2], rect[3], GL_QUADS);
    }
    TextColor(dc, textColor);
    Rect(rect[0], rect[1], rect[2], rect[3], GL_LINE_LOOP);
    if (!text.IsBlank())
    {
        XJBitmapFont* font = dc->GetFont(0);
        const float gap = font ? float(font->GetLineHeight(false)) : 0.0f;
        DrawLegendText(dc, text, rect[2] + gap, 0.5f * (rect[1] + rect[3]), 0, true);
    }
}

void XJColorLegend::DrawFilterRange(XJDrawContext* dc, const float rect[4],
                                    const XJScalarSettings* settings, float scale)
{
    using namespace XJColorLegendDrawImpl;
    const float min = m_range.min;
    const float max = m_range.max;
    if (!settings || !settings->GetShowFilterRange() || !(max - min > 0.0f))
        return;
    const float y0 = rect[1];
    const float y1 = rect[3];
    const float H = y1 - y0;
    auto place = [&](float v)
    {
        float y;
        if (m_bLogarithmic && v > 0.0f && min > 0.0f)
            y = y0 + H * (std::log10(v) - std::log10(min)) / (std::log10(max) - std::log10(min));
        else
            y = y0 + H * (v - min) / (max - min);
        return y < y0 ? y0 : (y > y1 ? y1 : y);
    };
    const XJFloatRange& visible = settings->GetVisibleRange();
    const float yLow = place(visible.min);
    const float yHigh = place(visible.max);
    dc->SetBlending(true);
    const float shade[4] = {0.1f, 0.1f, 0.1f, 0.5f};
    dc->SetColor4f(shade);
    if (settings->GetInvertedFiltering())
        Rect(rect[0], yLow, rect[2], yHigh, GL_QUADS);
    else
    {
        Rect(rect[0], y0, rect[2], yLow, GL_QUADS);
        Rect(rect[0], yHigh, rect[2], y1, GL_QUADS);
    }
    dc->SetBlending(false);
    const unsigned char magenta[3] = {255, 0, 255};
    dc->SetColor3ub(magenta);
    if (!(visible.min < min))
        Rect(rect[0], std::fmax(yLow - 2.0f * scale, y0), rect[2], yLow + 2.0f * scale, GL_QUADS);
    if (!(visible.max > max))
        Rect(rect[0], yHigh - 2.0f * scale, rect[2], std::fmin(yHigh + 2.0f * scale, y1), GL_QUADS);
}

void XJColorLegend::DrawTickMarks(float scale, XJDrawContext* dc, const float rect[4],
                                  const XJColor& textColor, bool labelsOnRight)
{
    using namespace XJColorLegendDrawImpl;
    const float x0 = rect[0], y0 = rect[1], x1 = rect[2], y1 = rect[3];
    const float w = x1 - x0;
    const float H = y1 - y0;
    const float tickA = labelsOnRight ? x1 : x0 - 0.25f * w;
    const float tickB = labelsOnRight ? x1 + 0.25f * w : x0;
    const float textX = labelsOnRight ? x1 + 0.5f * w : x0 - 0.4f * w;
    const int hAlign = labelsOnRight ? 0 : 1;
    const float min = m_range.min;
    const float len = m_range.max - min;
    XJFloatArray ticks;
    float step = 0.0f;
    if (!ComputeTickMarkValues(ticks, &step) || !(H > 0.0f))
        return;
    XJBitmapFont* font = dc->GetFont(0);
    const float half = (font ? float(font->GetLineHeight(false)) : 0.0f) * scale * 0.5f;
    TextColor(dc, textColor);
    const float zeroY = y0 + H * (0.0f - min) / len;
    float lastY = y0;
    bool downwards = false;
    for (int i = 0; i < ticks.GetNumItems(); ++i)
    {
        const float t = ticks[i];
        if (t < 0.0f && !downwards && min <= 0.0f && m_range.max >= 0.0f)
        {
            // The labels below zero have zero as their upper limit.
            downwards = true;
            lastY = y0;
        }
        const float y = y0 + H * (t - min) / len;
        glBegin(GL_LINES);
        glVertex2f(tickA, y);
        glVertex2f(tickB, y);
        glEnd();
        const float top = downwards ? zeroY : y1;
        if ((y - half) - lastY > m_fMinTickMarkTextDistance &&
            top - (y - half) > m_fMinTickMarkTextDistance)
        {
            DrawLegendText(dc, FormatValue(t, dc, ""), textX, y, hAlign, true);
            lastY = y - half;
        }
    }
    if (m_bDrawEndLabels)
    {
        const float ends[2] = {y0, y1};
        const float values[2] = {min, m_range.max};
        for (int k = 0; k < 2; ++k)
        {
            glBegin(GL_LINES);
            glVertex2f(tickA, ends[k]);
            glVertex2f(tickB, ends[k]);
            glEnd();
            DrawLegendText(dc, FormatValue(values[k], dc, ""), textX, ends[k], hAlign, true);
        }
    }
}

bool XJColorLegend::DrawInRect(XJDrawContext* dc, const float position[2], const float size[2],
                               const XJScalarSettings* scalarSettings, const XJColor& textColor,
                               bool labelsOnRight, bool measureOnly)
{
    using namespace XJColorLegendDrawImpl;
    if (!dc || GetNumLevels() == 0 || NeedsColorTables())
        return false;
    float x0 = position[0], y0 = position[1];
    float x1 = position[0] + size[0], y1 = position[1] + size[1];

    // The bar is what the description and the squares leave of the
    // rectangle, and it comes first: a description that would leave it
    // less than kMinBarHeight loses its last lines, as in the small tiles
    // of several views, where it wraps to many short lines. Where the
    // squares alone leave too little, nothing is drawn: a bar squeezed
    // further would run downwards, its colours upside down.
    const bool undefinedSquare = m_bDrawUndefinedColor && m_iLegendType == kResultLegend;
    const bool aboveBelow = ShouldDrawAboveBelow();
    const float minBar = std::fmin(kMinBarHeight, size[1]);
    const float titleRoom = LegendTitleRoom(dc, x1 - x0);
    auto barFits = [&](XJBitmapFont* face, XJStringArray& lines, float* bottom, float* top)
    {
        *top = y1;
        *bottom = y0;
        if (undefinedSquare)
            *top -= 20.0f;
        if (aboveBelow)
        {
            *top -= 20.0f;
            *bottom += 20.0f;
        }
        auto fits = [&](float bar) { return bar > 0.0f && bar >= minBar; };
        const float lineHeight = LegendDescriptionLineHeight(face);
        int keep = lines.GetNumItems();
        while (keep > 0 && !fits(*top - *bottom - float(keep) * lineHeight))
            --keep;
        ShortenLegendDescription(face, lines, keep, titleRoom);
        *top -= float(lines.GetNumItems()) * lineHeight;
        return fits(*top - *bottom);
    };

    // The legend's texts take one face: font 0 as designed, or, where the
    // level labels at font 0 would leave levels out, the smaller face
    // that labels the most of them; a smaller description leaves the bar
    // more room too. A face whose description leaves no bar is no choice.
    const bool levelLabels = m_iLegendMode != 1 && m_iLegendType == kResultLegend;
    const int barFaces = levelLabels ? kNumLegendFaces : 1;
    int face = 0;
    XJBitmapFont* font = dc->GetFont(0);
    XJStringArray description;
    if (!m_description.IsBlank())
        SplitLegendDescription(font, m_description, titleRoom, description);
    float barBottom = y0;
    float barTop = y1;
    bool fits = barFits(font, description, &barBottom, &barTop);
    {
        int bestCount = -1;
        for (int f = 0; f < barFaces; ++f)
        {
            XJBitmapFont* candidate = LegendFace(dc, f);
            if (!candidate)
                continue;
            XJStringArray lines;
            if (!m_description.IsBlank())
                SplitLegendDescription(candidate, m_description, titleRoom, lines);
            float bottom = y0;
            float top = y1;
            const bool room = barFits(candidate, lines, &bottom, &top);
            if (barFaces == 1)
            {
                font = candidate;
                description = lines;
                fits = room;
                break;
            }
            if (!room)
                continue;
            int wanted = 0;
            const int count = CountLevelLabels(bottom, top, GetLabelDistance(candidate, f), &wanted);
            if (count > bestCount)
            {
                bestCount = count;
                face = f;
                font = candidate;
                description = lines;
                fits = true;
            }
            if (count >= wanted)
                break;
        }
    }
    if (!fits || measureOnly)
        return fits;

    dc->SetDepthTest(false);
    dc->SetDepthMask(false);
    dc->SetLighting(false);
    dc->SetLineSmooth(false);
    dc->SetSmoothShading(true);
    dc->SetLineWidth(1);
    if (!m_description.IsBlank())
    {
        dc->SetTexture2D(false);
        const float lineHeight = LegendDescriptionLineHeight(font);
        TextColor(dc, textColor);
        for (int k = 0; k < description.GetNumItems(); ++k)
            DrawLegendText(dc, description[k], labelsOnRight ? x0 : x1,
                           y1 - float(k) * lineHeight, labelsOnRight ? 0 : 1, true, font);
        y1 -= float(description.GetNumItems()) * lineHeight;
    }
    if (m_bTexturedFringes)
        dc->SetTextureModulate(false);
    if (undefinedSquare)
    {
        const float r[4] = {x0, y1 - 16.0f, x1, y1};
        DrawColorSquare(dc, r, textColor, 0, m_undefinedText);
        y1 -= 20.0f;
    }
    if (aboveBelow)
    {
        const float above[4] = {x0, y1 - 16.0f, x1, y1};
        DrawColorSquare(dc, above, textColor, 2, m_aboveText);
        const float below[4] = {x0, y0, x1, y0 + 16.0f};
        DrawColorSquare(dc, below, textColor, 1, m_belowText);
        y0 += 20.0f;
        y1 -= 20.0f;
    }
    const float H = y1 - y0;
    const float bar[4] = {x0, y0, x1, y1};
    const float min = m_range.min;
    const float max = m_range.max;

    if (m_iLegendMode == 1)
    {
        if (HasTransparency())
        {
            glColor4ub(0, 0, 0, 255);
            Rect(x0, y0, x1, y1, GL_QUADS);
        }
        if (m_bTexturedFringes && HasColorTexture())
        {
            dc->CallFrameSetDisplayList(true, m_iHandlerIndex);
            const float sLow = m_pTexCoords[3];
            const float sHigh = m_pTexCoords[m_iNumTableColors + 2];
            glColor4ub(255, 255, 255, 255);
            glBegin(GL_QUADS);
            glTexCoord2f(sLow, 0.0125f);
            glVertex2f(x0, y0);
            glTexCoord2f(sLow, 0.0125f);
            glVertex2f(x1, y0);
            glTexCoord2f(sHigh, 0.0125f);
            glVertex2f(x1, y1);
            glTexCoord2f(sHigh, 0.0125f);
            glVertex2f(x0, y1);
            glEnd();
            dc->CallFrameSetDisplayList(false, -1);
        }
        else if (max > min)
        {
            glBegin(GL_QUADS);
            for (int i = 0; i < GetNumLevels(); ++i)
            {
                const XJColorLegendLevel& level = m_levels[i];
                const float ya = y0 + H * (level.range.min - min) / (max - min);
                const float yb = y0 + H * (level.range.max - min) / (max - min);
                glColor3ub(level.bottomColor.r, level.bottomColor.g, level.bottomColor.b);
                glVertex2f(x0, ya);
                glVertex2f(x1, ya);
                glColor3ub(level.topColor.r, level.topColor.g, level.topColor.b);
                glVertex2f(x1, yb);
                glVertex2f(x0, yb);
            }
            glEnd();
        }
        if (scalarSettings)
            DrawFilterRange(dc, bar, scalarSettings, 1.0f);
        if (m_bDrawTickMarks)
            DrawTickMarks(1.0f, dc, bar, textColor, labelsOnRight);
    }
    else
    {
        const int n = GetNumLevels();
        const bool result = m_iLegendType == kResultLegend;
        const int m = result ? n : (n < m_iMaxNumDrawLevels ? n : m_iMaxNumDrawLevels);
        const float total = GetTotalLevelSize(!result);
        const float w = x1 - x0;
        const float tickA = labelsOnRight ? x1 : x0 - 0.25f * w;
        const float tickB = labelsOnRight ? x1 + 0.25f * w : x0;
        const float textX = labelsOnRight ? x1 + 0.5f * w : x0 - 0.4f * w;
        const int hAlign = labelsOnRight ? 0 : 1;
        const bool transparent = HasTransparency();
        if (transparent)
        {
            dc->SetBlending(true);
            glColor4ub(0, 0, 0, 255);
            Rect(x0, y0, x1, y1, GL_QUADS);
        }
        auto edge = [&](int i, float acc, float size, float* bottom, float* top)
        { GetLevelEdges(i, m, acc, size, total, y0, H, bottom, top); };
        float acc = 0.0f;
        glBegin(GL_QUADS);
        for (int i = 0; i < m; ++i)
        {
            const XJColorLegendLevel& level = m_levels[i];
            const float size = GetLevelSize(i);
            float yb, yt;
            edge(i, acc, size, &yb, &yt);
            glColor4ub(level.bottomColor.r, level.bottomColor.g, level.bottomColor.b,
                       level.bottomAlpha);
            glVertex2f(x0, yb);
            glVertex2f(x1, yb);
            glColor4ub(level.topColor.r, level.topColor.g, level.topColor.b, level.topAlpha);
            glVertex2f(x1, yt);
            glVertex2f(x0, yt);
            acc += size;
        }
        glEnd();
        if (transparent)
            dc->SetBlending(false);
        dc->SetColorMaterial(true);
        TextColor(dc, textColor);
        if (m_bDrawEndLabels)
        {
            glBegin(GL_LINES);
            glVertex2f(x0, y0);
            glVertex2f(x1, y0);
            glVertex2f(tickA, y0);
            glVertex2f(tickB, y0);
            glEnd();
            // The bar's foot is the first level's start: levels laid by
            // hand (a custom legend) need not start at the legend's range.
            if (result && n > 0 && m_levels[0].name.IsBlank())
                DrawLegendText(dc, FormatValue(m_levels[0].range.min, dc, ""), textX, y0, hAlign,
                               true, font);
        }
        const int labelled = m_bDrawEndLabels ? m : m - 1;
        const float labelDistance = GetLabelDistance(font, face);
        float lastY = y0;
        acc = 0.0f;
        for (int i = 0; i < labelled; ++i)
        {
            const XJColorLegendLevel& level = m_levels[i];
            const float size = GetLevelSize(i);
            float yb, yt;
            edge(i, acc, size, &yb, &yt);
            acc += size;
            if (result && level.name.IsBlank())
            {
                XJString text = FormatValue(level.range.max, dc, "");
                if (m_bLetteredLabels && i < m - 1)
                    text = XJString::Format("%c : %s", 'A' + i % 26, ~text);
                const bool last = i == labelled - 1;
                if (last || (yt - lastY > labelDistance && y1 - yt > labelDistance))
                {
                    DrawLegendText(dc, text, textX, yt, hAlign, true, font);
                    lastY = yt;
                }
            }
            else
            {
                XJString text =
                    level.name.IsBlank() ? XJString::Format("%d", level.levelID) : level.name;
                if (!result && n > m_iMaxNumDrawLevels && i == m - 1)
                    text = XJString::Format("... #%d", n);
                DrawLegendText(dc, text, textX, 0.5f * (yb + yt), hAlign, true, font);
            }
            glBegin(GL_LINES);
            glVertex2f(x0, yt);
            glVertex2f(x1, yt);
            glVertex2f(tickA, yt);
            glVertex2f(tickB, yt);
            glEnd();
        }
        if (scalarSettings)
            DrawFilterRange(dc, bar, scalarSettings, 1.0f);
    }
    TextColor(dc, textColor);
    Rect(x0, y0, x1, y1, GL_LINE_LOOP);
    dc->SetDepthTest(true);
    dc->SetDepthMask(true);
    return true;
}
