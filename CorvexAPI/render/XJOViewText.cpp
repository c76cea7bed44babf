/*
 * Keeps a list of text boxes, draws them as a 2D overlay on a view, and turns each one into a
 * property group and back. XJViewTextManager owns the items; a slot may be empty, so every walk
 * over them tests for null. Drawing and hit testing share one path: the text is split into lines,
 * the font measures them, and XJViewTextComputeBox sizes and places the box in viewport pixels
 * with y going up. A change to that layout therefore moves the picture and the hit area together.
 */
#include "XJOViewText.h"

#include "XJOBitmapFont.h"
#include "XJODrawContext.h"
#include "XJODrawPrimitives.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOTolerance.h"
#include "XJOValueTypes.h"

#include <GL/gl.h>

#include <cstring>
#include <new>

namespace xjview_text
{
// ApplyPropertyGroup and GetPropertyGroup must use the same ids, or a group written by one is not
// understood by the other.
enum
{
    kText = 19001,
    kVisible = 19002,
    kTextColor = 19003,
    kPositionBase = 19004,
    kOffsetX = 19005,
    kOffsetY = 19006,
    kDrawBackground = 19007,
    kBackgroundColor = 19008,
    kDrawBorder = 19009,
    kBorderColor = 19010,
    kFontType = 19011,
    kTextMargin = 19012,
    kLineSpacing = 19013
};

template <class T> bool Change(T& member, T value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

// Both pointers must reach at least three bytes. A null colour is refused and counts as no change.
bool ChangeBytes(unsigned char* member, const unsigned char* rgb)
{
    if (!rgb || std::memcmp(member, rgb, 3) == 0)
        return false;
    std::memcpy(member, rgb, 3);
    return true;
}
} // namespace xjview_text

XJViewTextItem::XJViewTextItem()
    : m_text("N/A"), m_iID(-1), m_bVisible(true), m_iPositionBase(2), m_bDrawBackground(true),
      m_bDrawBorder(true), m_iTextMargin(3), m_iLineSpacing(2), m_iFontType(2)
{
    m_aTextColor[0] = m_aTextColor[1] = m_aTextColor[2] = 0;
    m_aiOffset[0] = m_aiOffset[1] = 0;
    m_afBackground[0] = 1.0f;
    m_afBackground[1] = 1.0f;
    m_afBackground[2] = 0.0f;
    m_afBackground[3] = 1.0f;
    m_aBorderColor[0] = m_aBorderColor[1] = m_aBorderColor[2] = 255;
}

bool XJViewTextItem::SetText(const XJString& text)
{
    if (std::strcmp(~m_text, ~text) == 0)
        return false;
    m_text = text;
    return true;
}

bool XJViewTextItem::SetVisible(bool on)
{
    return xjview_text::Change(m_bVisible, on);
}
bool XJViewTextItem::SetTextColor(const unsigned char* rgb)
{
    return xjview_text::ChangeBytes(m_aTextColor, rgb);
}
bool XJViewTextItem::SetPositionBase(int base)
{
    return xjview_text::Change(m_iPositionBase, base);
}
bool XJViewTextItem::SetOffset(int x, int y)
{
    if (m_aiOffset[0] == x && m_aiOffset[1] == y)
        return false;
    m_aiOffset[0] = x;
    m_aiOffset[1] = y;
    return true;
}
bool XJViewTextItem::SetDrawBackground(bool on)
{
    return xjview_text::Change(m_bDrawBackground, on);
}
bool XJViewTextItem::SetBackgroundColor(const float* rgba)
{
    // Compares bits, not values: 0.0 and -0.0 count as different, a NaN with the same bits as
    // unchanged.
    if (!rgba || std::memcmp(m_afBackground, rgba, sizeof(m_afBackground)) == 0)
        return false;
    std::memcpy(m_afBackground, rgba, sizeof(m_afBackground));
    return true;
}
bool XJViewTextItem::SetDrawBorder(bool on)
{
    return xjview_text::Change(m_bDrawBorder, on);
}
bool XJViewTextItem::SetBorderColor(const unsigned char* rgb)
{
    return xjview_text::ChangeBytes(m_aBorderColor, rgb);
}
bool XJViewTextItem::SetTextMargin(int margin)
{
    return xjview_text::Change(m_iTextMargin, margin);
}
bool XJViewTextItem::SetLineSpacing(int spacing)
{
    return xjview_text::Change(m_iLineSpacing, spacing);
}
bool XJViewTextItem::SetFontType(int type)
{
    return xjview_text::Change(m_iFontType, type);
}

// Takes only the values present in the group, so a partial group leaves the other members as they
// were; of two values with the same id the later one wins. The result is true in all cases and
// does not tell whether anything changed.
bool XJViewTextItem::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    using namespace xjview_text;
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* value = group.GetValue(i);
        if (!value)
            continue;
        switch (value->GetId())
        {
        case kText:
            SetText(value->GetString());
            break;
        case kTextColor:
        {
            const XJColor c = value->GetColor();
            const unsigned char rgb[3] = {c.r, c.g, c.b};
            SetTextColor(rgb);
            break;
        }
        case kBackgroundColor:
        {
            const XJColorRGBA c = value->GetColorRGBA();
            const float rgba[4] = {c.r, c.g, c.b, c.a};
            SetBackgroundColor(rgba);
            break;
        }
        case kBorderColor:
        {
            const XJColor c = value->GetColor();
            const unsigned char rgb[3] = {c.r, c.g, c.b};
            SetBorderColor(rgb);
            break;
        }
        case kVisible:
            m_bVisible = value->GetBool() != 0;
            break;
        case kPositionBase:
            m_iPositionBase = value->GetInt();
            break;
        case kOffsetX:
            m_aiOffset[0] = value->GetInt();
            break;
        case kOffsetY:
            m_aiOffset[1] = value->GetInt();
            break;
        case kDrawBackground:
            m_bDrawBackground = value->GetBool() != 0;
            break;
        case kDrawBorder:
            m_bDrawBorder = value->GetBool() != 0;
            break;
        case kFontType:
            m_iFontType = value->GetInt();
            break;
        case kTextMargin:
            m_iTextMargin = value->GetInt();
            break;
        case kLineSpacing:
            m_iLineSpacing = value->GetInt();
            break;
        default:
            break;
        }
    }
    return true;
}

// Writes all thirteen values that ApplyPropertyGroup reads. The item's ID travels as a target, not
// as a value, so applying the group to another item leaves that item's ID alone.
bool XJViewTextItem::GetPropertyGroup(XJPropertyGroupAPI& group, int viewID) const
{
    using namespace xjview_text;
    group.SetGroupType(kGroupType);
    group.SetTargetID(0, viewID);
    group.SetTargetID(1, m_iID);
    group.SetString(kText, m_text, true);
    group.SetBool(kVisible, m_bVisible ? 1 : 0, true);
    group.SetColor(kTextColor, XJColor(m_aTextColor[0], m_aTextColor[1], m_aTextColor[2]), true);
    group.SetInt(kPositionBase, m_iPositionBase, true);
    group.SetInt(kOffsetX, m_aiOffset[0], true);
    group.SetInt(kOffsetY, m_aiOffset[1], true);
    group.SetBool(kDrawBackground, m_bDrawBackground ? 1 : 0, true);
    group.SetColorRGBA(kBackgroundColor,
                       XJColorRGBA(m_afBackground[0], m_afBackground[1], m_afBackground[2],
                                   m_afBackground[3]),
                       true);
    group.SetBool(kDrawBorder, m_bDrawBorder ? 1 : 0, true);
    group.SetColor(kBorderColor, XJColor(m_aBorderColor[0], m_aBorderColor[1], m_aBorderColor[2]),
                   true);
    group.SetInt(kFontType, m_iFontType, true);
    group.SetInt(kTextMargin, m_iTextMargin, true);
    group.SetInt(kLineSpacing, m_iLineSpacing, true);
    return true;
}

// A newline at the very end closes the last line and starts no new one: "a\nb" and "a\nb\n" both
// give 2, a lone newline gives 1 and empty text 0.
int XJViewTextCountLines(const XJString& text)
{
    const int length = text.GetLength();
    if (length == 0)
        return 0;
    const char* s = ~text;
    int n = 1;
    for (int i = 0; i < length; ++i)
        if (s[i] == '\n')
            ++n;
    if (s[length - 1] == '\n')
        --n;
    return n;
}

void XJViewTextSplitLines(const XJString& text, std::vector<XJString>& lines)
{
    lines.clear();
    const int n = XJViewTextCountLines(text);
    const char* s = ~text;
    const char* start = s;
    // Runs by count rather than to the end of the text, so that a final newline adds no empty
    // line; empty lines in the middle are kept.
    for (int i = 0; i < n; ++i)
    {
        const char* end = std::strchr(start, '\n');
        const int length = end ? int(end - start) : int(std::strlen(start));
        lines.push_back(XJString(start).Left(length));
        start = end ? end + 1 : start + length;
    }
}

namespace xjview_text
{
// Margins, spacings and offsets come from files: sums are taken wide and
// held to the int range.
int Held(long long v)
{
    // With the bounds at 1e9, two held values can still be added as int: at most 2e9, below the
    // limit of 2147483647. DrawItem and FindItemsAt rely on this when they add a box's origin and
    // size.
    return v > 1000000000LL ? 1000000000 : (v < -1000000000LL ? -1000000000 : int(v));
}
} // namespace xjview_text

// A horizontal font stacks the lines, a vertical one sets them side by side. Three lines of 80 by
// 12 with margin 3 and spacing 2 give 86 by 46 (3*12 + 2*2 + 2*3) in the first case and 250 by 18
// in the second.
XJViewTextBox XJViewTextComputeBox(const XJViewTextItem& item, int lineCount, int lineWidth,
                                   int lineHeight, bool verticalFont, int viewportWidth,
                                   int viewportHeight)
{
    using xjview_text::Held;
    const long long n = lineCount;
    const long long m = item.GetTextMargin();
    const long long s = item.GetLineSpacing();
    XJViewTextBox box;
    if (verticalFont)
    {
        box.width = Held(lineWidth * n + (n - 1) * s + 2 * m);
        box.height = Held(lineHeight + 2 * m);
    }
    else
    {
        box.width = Held(lineWidth + 2 * m);
        box.height = Held(lineHeight * n + (n - 1) * s + 2 * m);
    }
    // The origin depends on the finished size, so it comes after it. The item's offset is added
    // last and shifts the box in pixels, positive being right and up.
    XJViewTextManager::ComputeItemOrigin(item.GetPositionBase(), box.width, box.height,
                                         viewportWidth, viewportHeight, &box.x, &box.y);
    int ox = 0, oy = 0;
    item.GetOffset(&ox, &oy);
    box.x = Held(static_cast<long long>(box.x) + ox);
    box.y = Held(static_cast<long long>(box.y) + oy);
    return box;
}

XJViewTextManager::XJViewTextManager() : XJObject("XJViewTextManager") {}

XJViewTextManager::~XJViewTextManager() = default;

XJViewTextItem* XJViewTextManager::GetItem(int index)
{
    return index >= 0 && index < GetNumItems() ? m_items[size_t(index)].get() : nullptr;
}

const XJViewTextItem* XJViewTextManager::GetItemConst(int index) const
{
    return index >= 0 && index < GetNumItems() ? m_items[size_t(index)].get() : nullptr;
}

// Returns the first match; AddItem does not refuse an ID already in use, so there may be more.
int XJViewTextManager::FindItemIndex(int id) const
{
    for (int i = 0; i < GetNumItems(); ++i)
        if (m_items[size_t(i)] && m_items[size_t(i)]->HasID(id))
            return i;
    return -1;
}

// Looks only at the listed slots, in list order, and returns the index in the manager, not the
// place in the list. Indices out of range are skipped; a null list means all items.
int XJViewTextManager::FindItemIndex(int id, const XJIntArray* indices) const
{
    if (!indices)
        return FindItemIndex(id);
    for (int k = 0; k < indices->GetNumItems(); ++k)
    {
        const XJViewTextItem* item = GetItemConst((*indices)[k]);
        if (item && item->HasID(id))
            return (*indices)[k];
    }
    return -1;
}

XJViewTextItem* XJViewTextManager::FindItem(int id)
{
    return GetItem(FindItemIndex(id));
}

const XJViewTextItem* XJViewTextManager::FindItemConst(int id) const
{
    return GetItemConst(FindItemIndex(id));
}

// Finds the smallest ID not in use: IDs 0, 1 and 3 give 2. The n items take at most n IDs, so when
// 0 to n-1 are all in use, n itself is free.
int XJViewTextManager::GetFreeItemID() const
{
    const int count = GetNumItems();
    for (int id = 0; id < count; ++id)
        if (FindItemIndex(id) < 0)
            return id;
    return count;
}

int XJViewTextManager::AddItem(XJViewTextItem* item)
{
    // Ownership passes at once, so the item is deleted if the list cannot grow, and the caller
    // must not touch it after a -1.
    std::unique_ptr<XJViewTextItem> owned(item);
    if (!item)
        return -1;
    if (item->GetID() < 0)
        item->SetID(GetFreeItemID());
    try
    {
        m_items.push_back(std::move(owned));
    }
    catch (const std::bad_alloc&)
    {
        return -1;
    }
    return GetNumItems() - 1;
}

// Takes ownership even on failure: with a bad index the item is deleted. A null item empties the
// slot.
bool XJViewTextManager::SetItem(int index, XJViewTextItem* item)
{
    if (index < 0 || index >= GetNumItems())
    {
        delete item;
        return false;
    }
    // Resetting to the pointer already held would delete the item and leave the slot dangling.
    if (m_items[size_t(index)].get() != item)
        m_items[size_t(index)].reset(item);
    return true;
}

bool XJViewTextManager::RemoveItemAt(int index)
{
    if (index < 0 || index >= GetNumItems())
        return false;
    // Later items move down one index, so indices kept elsewhere no longer match, while IDs still
    // do.
    m_items.erase(m_items.begin() + index);
    return true;
}

bool XJViewTextManager::RemoveItem(int id)
{
    return RemoveItemAt(FindItemIndex(id));
}

bool XJViewTextManager::SetNumItems(int n)
{
    if (n < 0)
        return false;
    try
    {
        // Growing adds empty slots, to be filled by SetItem; shrinking deletes the items cut off.
        m_items.resize(size_t(n));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return true;
}

// Bases 0 to 8 form a grid of three columns (left, centre, right) and three rows from the top
// down; any other base gives the lower left corner. In an 800 by 600 viewport a box of 86 by 46
// lands at (714, 554) for base 2 and at (357, 277) for base 4.
void XJViewTextManager::ComputeItemOrigin(int base, int boxWidth, int boxHeight,
                                          int viewportWidth, int viewportHeight, int* x, int* y)
{
    const int halfW = viewportWidth / 2;
    const int halfH = viewportHeight / 2;
    // Box sizes are held to +-1e9, so these differences stay in range.
    if (base == 2 || base == 5 || base == 8)
        *x = viewportWidth - boxWidth;
    else if (base == 1 || base == 4 || base == 7)
        *x = int(float(halfW) - 0.5f * float(boxWidth));
    else
        *x = 0;
    if (base >= 0 && base <= 2)
        *y = viewportHeight - boxHeight;
    else if (base >= 3 && base <= 5)
        *y = int(float(halfH) - 0.5f * float(boxHeight));
    else
        *y = 0;
}

// The widest and the tallest line set the size for all lines. lineWidth and lineHeight must not be
// null; without a font the outputs stay untouched.
bool XJViewTextManager::ComputeBox(const XJViewTextItem& item, XJDrawContext& context,
                                   XJViewTextBox& box, int* lineWidth, int* lineHeight)
{
    XJBitmapFont* font = context.GetFont(item.GetFontType());
    if (!font)
        return false;
    std::vector<XJString> lines;
    XJViewTextSplitLines(item.GetText(), lines);
    int w = 0, h = 0;
    for (const XJString& line : lines)
    {
        const int lw = font->GetTextWidth(line);
        const int lh = font->GetTextHeight(line);
        if (lw > w)
            w = lw;
        if (lh > h)
            h = lh;
    }
    const XJIntPair size = context.GetViewportSize();
    box = XJViewTextComputeBox(item, int(lines.size()), w, h, font->IsVertical(), size.first,
                               size.second);
    *lineWidth = w;
    *lineHeight = h;
    return true;
}

bool XJViewTextManager::GetItemRect(int index, XJDrawContext& context, int rect[4])
{
    rect[0] = rect[1] = rect[2] = rect[3] = 0;
    const XJViewTextItem* item = GetItemConst(index);
    XJViewTextBox box;
    int w = 0, h = 0;
    if (!item || !ComputeBox(*item, context, box, &w, &h))
        return false;
    rect[0] = box.x;
    rect[1] = box.y;
    rect[2] = box.width;
    rect[3] = box.height;
    return true;
}

bool XJViewTextManager::FindItemsAt(XJDrawContext& context, const int point[2], XJIntArray& out)
{
    out.SetSize(0, -1, true);
    bool found = false;
    // Hits come out in drawing order, so the last one lies on top. The point must use the box's
    // coordinates, with y counted from the bottom; points on the edge count as inside.
    for (int i = 0; i < GetNumItems(); ++i)
    {
        int r[4];
        if (!GetItemRect(i, context, r))
            continue;
        if (point[0] >= r[0] && point[0] <= r[0] + r[2] && point[1] >= r[1] &&
            point[1] <= r[1] + r[3])
        {
            out.Add(i);
            found = true;
        }
    }
    return found;
}

bool XJViewTextManager::Draw(XJDrawContext& context)
{
    if (m_items.empty())
        return true;
    context.SetLighting(false);
    context.SetLineWidth(1);
    if (!context.BeginOverlay2D())
        return false;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Without the depth test a later item covers an earlier one, and the scene's depth cannot hide
    // the text.
    context.SetDepthTest(false);
    // The visible flag is kept and copied; removing an item is what hides it.
    for (const std::unique_ptr<XJViewTextItem>& item : m_items)
        if (item)
            DrawItem(*item, context);
    context.EndOverlay2D();
    context.SetDepthTest(true);
    context.SetLighting(true);
    // DrawItem may turn blending on for a see-through background and does not turn it off; left
    // on, it would affect what is drawn next.
    context.SetBlending(false);
    return true;
}

void XJViewTextManager::DrawItem(const XJViewTextItem& item, XJDrawContext& context)
{
    XJViewTextBox box;
    int w = 0, h = 0;
    if (!ComputeBox(item, context, box, &w, &h))
        return;
    // A box pushed out at the left or bottom edge is dropped whole.
    if (box.x < 0 || box.y < 0)
        return;
    const float x0 = float(box.x), y0 = float(box.y);
    const float x1 = float(box.x + box.width), y1 = float(box.y + box.height);
    if (item.GetDrawBackground())
    {
        const float* rgba = item.GetBackgroundColor();
        if (!XJFloatEqual(rgba[3], 1.0f))
            context.SetBlending(true);
        context.SetColor4f(rgba);
        glRectf(x0, y0, x1, y1);
    }
    if (item.GetDrawBorder())
    {
        context.SetColor3ub(item.GetBorderColor());
        XJDrawRect2D(x0, y0, x1, y1);
    }
    XJBitmapFont* font = context.GetFont(item.GetFontType());
    std::vector<XJString> lines;
    XJViewTextSplitLines(item.GetText(), lines);
    context.SetColor3ub(item.GetTextColor());
    const int m = item.GetTextMargin();
    const int s = item.GetLineSpacing();
    float tx = float(box.x + m);
    // Bottom of the first line, one margin below the top of the box. A box at y 554 of height 46,
    // with lines of 12, margin 3 and spacing 2, gives 585, then 571 and 557, which leaves exactly
    // the margin of 3 at the bottom.
    float ty = float(box.y + box.height - h - m);
    for (const XJString& line : lines)
    {
        font->DrawText(line, XJBitmapFont::kAlignLeft, XJBitmapFont::kAlignBottom, -1, nullptr, tx,
                       ty, false, false);
        // Steps the way XJViewTextComputeBox counted; the two must change together or the text
        // leaves its box.
        if (font->IsVertical())
            tx += float(w + s);
        else
            ty -= float(h + s);
    }
}
