/*
 * Renders one view, or the views of all viewports joined into one picture, and saves images to
 * disk. RenderViewports drives the joined case: it asks ComputeTileSizes how to share the wanted
 * size among the four slots, fills each occupied slot through RenderView or with grey, and lets
 * JoinTiles put the tiles together. Two orders of views are in use: the compact list, without
 * gaps, and the slot order, where a place without a view stays empty. ComputeLayoutSize takes the
 * compact order, while ComputeTileSizes and JoinTiles take slots.
 */
#include "NGImageExporter.h"

#include "NGGlobals.h"
#include "NGOutputFiles.h"
#include "NGView.h"

#include "XJQImageSave.h"
#include "XJQRGBImage.h"

#include "XJOBackground.h"
#include "XJODrawSettings.h"
#include "XJOPath.h"
#include "XJOString.h"
#include "XJOView.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace ng_image_exporter
{
// Compact-list position to slot, per layout code 1 to 9.
const int kSlots[9][4] = {
    {0, -1, -1, -1}, {0, 2, -1, -1}, {0, 1, -1, -1}, {0, 2, 3, -1}, {0, 1, 2, -1},
    {0, 1, 3, -1},   {0, 1, 2, -1},  {0, 1, 2, 3},   {0, 1, 2, 3},
};
// The number of entries in the matching kSlots row that are not -1; the two tables must change
// together.
const int kNumViews[9] = {1, 2, 2, 3, 3, 3, 3, 4, 4};

void SetText(XJString* out, const XJString& text)
{
    if (out)
        *out = text;
}

int RoundHalfAway(double x)
{
    return int(std::lround(x));
}

// Adds to the text already there, where SetText and SetError replace it.
void Append(XJString* error, const XJString& text)
{
    if (error)
        *error += text;
}

void SetError(XJString* error, const char* text)
{
    if (error)
        *error = XJString(text);
}

// The views' own colours come back whatever the drawing did.
class ColourScope
{
  public:
    // The initialisers save the old background and text colour before the body changes them. A
    // null colour leaves that setting as it is.
    ColourScope(XJView* view, const XJColor* text, const XJColor* background)
        : m_view(view), m_background(view->GetBackground()),
          m_text(view->GetDrawSettings().GetTextColor())
    {
        if (text)
            view->GetDrawSettings().SetTextColor(*text);
        if (background)
            view->GetBackground().SetColor(*background);
    }
    ~ColourScope()
    {
        m_view->GetBackground() = m_background;
        m_view->GetDrawSettings().SetTextColor(m_text);
    }
    // A copy would restore the colours a second time, possibly over later changes.
    ColourScope(const ColourScope&) = delete;
    ColourScope& operator=(const ColourScope&) = delete;

  private:
    XJView* m_view;
    XJBackground m_background;
    XJColor m_text;
};

XJIntPair ViewSize(const XJView* view)
{
    // A missing view counts as 0 x 0, the size that marks an empty slot in ComputeTileSizes.
    if (!view)
        return XJIntPair(0, 0);
    const int* size = view->GetViewportSize();
    return XJIntPair(size[0], size[1]);
}

bool Drawable(XJView* view)
{
    return NGImageExporter::WhyNotDrawn(view).IsEmpty();
}
} // namespace ng_image_exporter

XJString NGImageExporter::WhyNotDrawn(const XJView* view)
{
    // The cast gives null both for a null view and for one that is not an NGView, so both get the
    // first text. An empty result means the view can be drawn.
    const auto* ngView = dynamic_cast<const NGView*>(view);
    if (!ngView)
        return XJString("Couldn't render the image: there is no view to draw.");
    if (!ngView->IsWidgetVisible())
        return XJString::Format(
            "Couldn't render the image: view \"%s\" is not shown in a viewport.",
            ~ngView->GetTitle());
    if (!ngView->HasContent())
        return XJString::Format(
            "Couldn't render the image: view \"%s\" shows no model and no plot.",
            ~ngView->GetTitle());
    return XJString();
}

XJString NGImageExporter::NoViewDrawnText(const XJString& fileName)
{
    return XJString::Format(
        "Couldn't render the image: no viewport shows a view; nothing was written to \"%s\".",
        ~fileName);
}

bool NGImageExporter::GreyStandsFor(const XJView* view)
{
    const auto* ngView = dynamic_cast<const NGView*>(view);
    if (!ngView)
        return false;
    // Without a main window every refusal of WhyNotDrawn counts. With one, only a view that is
    // shown but has no content does; a hidden view gives false.
    if (!NGGetMainWindow())
        return !WhyNotDrawn(view).IsEmpty();
    return ngView->IsWidgetVisible() && !ngView->HasContent();
}

bool NGImageExporter::GetLayoutSlots(int layout, int bySlot[4], int* numViews)
{
    // An unknown layout leaves both outputs untouched.
    if (layout < 1 || layout > 9)
        return false;
    // Despite its name, the array is indexed by compact position and receives slot numbers: layout
    // 6 gives 0, 1, 3, -1 and three views.
    for (int i = 0; i < 4; ++i)
        bySlot[i] = ng_image_exporter::kSlots[layout - 1][i];
    if (numViews)
        *numViews = ng_image_exporter::kNumViews[layout - 1];
    return true;
}

bool NGImageExporter::ComputeLayoutSize(int layout, const XJIntPair v[4], XJIntPair& size)
{
    // The sizes are in compact order, so in layout 4 the second and third are the two lower views,
    // not the slots with those indices.
    const int w1 = v[0].first, w2 = v[1].first, w3 = v[2].first, w4 = v[3].first;
    const int h1 = v[0].second, h2 = v[1].second, h3 = v[2].second, h4 = v[3].second;
    using std::max;
    switch (layout)
    {
    case 1:
        size.Set(w1, h1);
        return true;
    case 2:
        size.Set(w1, h1 + h2);
        return true;
    case 3:
        size.Set(w1 + w2, h1);
        return true;
    case 4:
        // A view of 800 x 300 over views of 400 x 200 and 410 x 220 gives max(800, 810) by 300 +
        // 220, so 810 x 520.
        size.Set(max(w1, w2 + w3), h1 + max(h2, h3));
        return true;
    case 5:
        size.Set(max(w1 + w2, w3), max(h1, h2) + h3);
        return true;
    case 6:
        size.Set(w1 + w2, max(h1, h2 + h3));
        return true;
    case 7:
        size.Set(w2 + max(w1, w3), max(h2, h1 + h3));
        return true;
    case 8:
        size.Set(max(w1 + w2, w3 + w4), max(h1, h2) + max(h3, h4));
        return true;
    case 9:
        // Layout 9 measures by columns, layout 8 by rows. With heights 100, 50, 60 and 120, layout
        // 8 gives 100 + 120 = 220, while layout 9 gives max(160, 170) = 170.
        size.Set(max(w1, w3) + max(w2, w4), max(h1 + h3, h2 + h4));
        return true;
    default:
        return false;
    }
}

bool NGImageExporter::GetImageSize(bool allViewports, XJIntPair& size)
{
    using namespace ng_image_exporter;
    if (!allViewports)
    {
        XJView* view = NGGetActiveView();
        if (!view)
            return false;
        size = ViewSize(view);
        return true;
    }
    if (!NGGetMainWindow())
        return false;
    XJView* compact[4] = {nullptr, nullptr, nullptr, nullptr};
    XJView* bySlot[4] = {nullptr, nullptr, nullptr, nullptr};
    const int layout = NGGetViewportViews(compact, bySlot);
    int slotOf[4];
    int numViews = 0;
    if (!GetLayoutSlots(layout, slotOf, &numViews))
        return false;
    XJIntPair sizes[4] = {XJIntPair(0, 0), XJIntPair(0, 0), XJIntPair(0, 0), XJIntPair(0, 0)};
    // Each place the layout counts must hold a view; a null one gives false before size is
    // written.
    for (int i = 0; i < numViews; ++i)
    {
        if (!compact[i])
            return false;
        sizes[i] = ViewSize(compact[i]);
    }
    return ComputeLayoutSize(layout, sizes, size);
}

bool NGImageExporter::ComputeTileSizes(const XJIntPair& size, const XJIntPair s[4],
                                       XJIntPair tiles[4], int layout)
{
    using ng_image_exporter::RoundHalfAway;
    // The extent of the slots at their present sizes: the wider row and the taller column. The
    // test below also keeps the two divisions from a zero divisor.
    const int layoutWidth = std::max(s[kTL].first + s[kTR].first, s[kBL].first + s[kBR].first);
    const int layoutHeight =
        std::max(s[kTL].second + s[kBL].second, s[kTR].second + s[kBR].second);
    if (layoutWidth <= 0 || layoutHeight <= 0)
        return false;
    const double sx = double(size.first) / double(layoutWidth);
    const double sy = double(size.second) / double(layoutHeight);
    // A slot is empty only when both its sides are zero.
    const bool hasTL = s[kTL].first > 0 || s[kTL].second > 0;
    const bool hasTR = s[kTR].first > 0 || s[kTR].second > 0;
    const bool hasBL = s[kBL].first > 0 || s[kBL].second > 0;
    // The top left tile is rounded first and its neighbours take what is left, so the sum is
    // exact. Two views 512 wide in an image 801 wide scale to 400.5 each: the first becomes 401
    // and the second 801 - 401 = 400, where rounding both would give 802.
    tiles[kTL].Set(RoundHalfAway(s[kTL].first * sx), RoundHalfAway(s[kTL].second * sy));
    tiles[kTR].Set(hasTL ? size.first - tiles[kTL].first : RoundHalfAway(s[kTR].first * sx),
                   RoundHalfAway(s[kTR].second * sy));
    tiles[kBL].Set(RoundHalfAway(s[kBL].first * sx),
                   hasTL ? size.second - tiles[kTL].second : RoundHalfAway(s[kBL].second * sy));
    // The bottom right tile fills the rest of the width beside whatever stands to its left: the
    // bottom left tile, or the top left one in layout 6, where that view has the whole left side.
    const int brWidth = hasBL   ? size.first - tiles[kBL].first
                        : hasTL ? size.first - tiles[kTL].first
                                : RoundHalfAway(s[kBR].first * sx);
    tiles[kBR].Set(brWidth,
                   hasTR ? size.second - tiles[kTR].second : RoundHalfAway(s[kBR].second * sy));
    // Views rounded on their own may differ by a pixel where the layout
    // joins them; the join then pads to the larger and the image outgrows
    // the size asked (a video refuses such frames).
    switch (layout)
    {
    case 2: // top over bottom
        tiles[kBL].first = tiles[kTL].first;
        break;
    case 3: // left beside right
        tiles[kTR].second = tiles[kTL].second;
        break;
    case 4: // one over two
        // The single view must span the row under it. With 800 over 405 and 405 and an image 810
        // wide, scaling alone would leave it at 800, and the join would pad it.
        tiles[kTL].first = size.first;
        tiles[kBR].second = tiles[kBL].second;
        break;
    case 5: // two over one
        tiles[kTR].second = tiles[kTL].second;
        tiles[kBL].first = size.first;
        break;
    case 6: // one beside two
        // The left view takes the full height, and the two on the right share one width, so their
        // column has a straight edge.
        tiles[kTL].second = size.second;
        tiles[kBR].first = tiles[kTR].first;
        break;
    case 7: // two beside one
        tiles[kBL].first = tiles[kTL].first;
        tiles[kTR].second = size.second;
        break;
    case 8: // two by two
    case 9:
        // Each row takes the height of its left tile. With a top left view the bottom left height
        // is the remainder, so the two rows add up to the height asked.
        tiles[kTR].second = tiles[kTL].second;
        tiles[kBR].second = tiles[kBL].second;
        break;
    default:
        break;
    }
    return true;
}

bool NGImageExporter::RenderView(XJRGBImage* image, XJView* view, const XJIntPair* size,
                                 const XJColor* textColor, const XJColor* backgroundColor,
                                 XJString* error)
{
    using namespace ng_image_exporter;
    // Checked before ColourScope, which uses the view without testing it for null.
    const XJString nothing = WhyNotDrawn(view);
    if (!nothing.IsEmpty())
    {
        SetText(error, nothing);
        return false;
    }
    bool ok = false;
    {
        // The block ends before the redraw request, so the view has its own colours back by then.
        ColourScope colours(view, textColor, backgroundColor);
        int wanted[2] = {0, 0};
        if (size)
        {
            wanted[0] = size->first;
            wanted[1] = size->second;
        }
        XJString text;
        ok = XJQRenderViewImage(image, view, size ? wanted : nullptr, &text, true);
        // A size the off-screen buffer cannot take falls back to the view's
        // own: a picture of another size is no picture of the one asked.
        if (ok && size && (image->GetWidth() != size->first || image->GetHeight() != size->second))
        {
            ok = false;
            text = XJString::Format("Couldn't render the image.\nThe size %d x %d cannot be drawn.",
                                    size->first, size->second);
        }
        // The caller's text is written only on failure; after a success it keeps what it held.
        if (!ok && error)
            *error = text;
    }
    view->RequestRedraw(false);
    return ok;
}

// The tiles are joined into one another, so the caller's images are changed and can't be used as
// single tiles afterwards. The result gets a copy of the finished one.
bool NGImageExporter::JoinTiles(int layout, XJRGBImage* t[4], int gap, XJRGBImage& result)
{
    const XJColor black(0, 0, 0);
    // a joined right (horizontal) or below with b, into a.
    // An empty side (a slot of the layout without a view) adds nothing.
    auto join = [&](XJRGBImage* a, XJRGBImage* b, bool right)
    {
        // An empty second image counts as success and leaves the first as it is; only a missing
        // first image fails.
        if (!a || !b || b->GetWidth() <= 0 || b->GetHeight() <= 0)
            return a != nullptr;
        // An empty first image becomes a copy of the second, without a gap or padding.
        if (a->GetWidth() <= 0 || a->GetHeight() <= 0)
            return a->Set(*b);
        return a->Append(*b, right, gap, black);
    };
    XJRGBImage* first = nullptr;
    bool ok = true;
    switch (layout)
    {
    case 1:
        first = t[kTL];
        break;
    case 2:
        ok = join(t[kTL], t[kBL], false);
        first = t[kTL];
        break;
    case 3:
        ok = join(t[kTL], t[kTR], true);
        first = t[kTL];
        break;
    case 4:
        // The lower row is joined first and then set under the top view. The other way round, the
        // bottom right tile would land beside the whole stack.
        ok = join(t[kBL], t[kBR], true) && join(t[kTL], t[kBL], false);
        first = t[kTL];
        break;
    case 5:
        ok = join(t[kTL], t[kTR], true) && join(t[kTL], t[kBL], false);
        first = t[kTL];
        break;
    case 6:
        // The right column is built first here, for the same reason, and then set beside the left
        // view.
        ok = join(t[kTR], t[kBR], false) && join(t[kTL], t[kTR], true);
        first = t[kTL];
        break;
    case 7:
        ok = join(t[kTL], t[kBL], false) && join(t[kTL], t[kTR], true);
        first = t[kTL];
        break;
    case 8:
    case 9:
        // Both layouts with four views are joined as two rows that are then stacked, which works
        // for layout 9 too because ComputeTileSizes gave each row a single height.
        ok = join(t[kTL], t[kTR], true) && join(t[kBL], t[kBR], true) &&
             join(t[kTL], t[kBL], false);
        first = t[kTL];
        break;
    default:
        return false;
    }
    return ok && first && result.Set(*first);
}

int NGImageExporter::RenderViewports(XJRGBImage* image, const XJIntPair* size, int gap,
                                     const XJColor* textColor, const XJColor* backgroundColor,
                                     XJString* error)
{
    using namespace ng_image_exporter;
    // The comma operator sets the text and then yields -1. The results are -1 for a failure with
    // its text, 0 when there was nothing to draw, and otherwise the number of slots filled.
    if (!image)
        return SetError(error, "Invalid image: None provided!"), -1;
    if (!size)
        return SetError(error, "Invalid image size: None provided!"), -1;
    if (size->first == INT_MAX || size->second == INT_MAX)
        return SetError(error, "Invalid image size: Undefined!"), -1;
    if (size->first == 0 && size->second == 0)
        return SetError(error, "Invalid image size: Is zero!"), -1;
    // A negative side cannot be drawn either; refused the same way.
    if (size->first < 0 || size->second < 0)
        return SetError(error, "Invalid image size: Undefined!"), -1;

    XJView* compact[4] = {nullptr, nullptr, nullptr, nullptr};
    XJView* bySlot[4] = {nullptr, nullptr, nullptr, nullptr};
    const int layout = NGGetViewportViews(compact, bySlot);
    XJQRGBImage tiles[4];
    XJIntPair slotSizes[4];
    for (int i = 0; i < 4; ++i)
        slotSizes[i] = bySlot[i] ? ViewSize(bySlot[i]) : XJIntPair(0, 0);
    XJIntPair tileSizes[4];
    // No slot has any extent, so there is nothing to draw; that is no error and adds no text.
    if (!ComputeTileSizes(*size, slotSizes, tileSizes, layout))
        return 0;
    int count = 0;
    for (int i = 0; i < 4; ++i)
    {
        if (!bySlot[i])
            continue;
        // A view that can't be drawn gets a grey tile of its size, so the others keep their places
        // in the layout. A view that could be drawn but failed ends the whole picture.
        if (Drawable(bySlot[i]))
        {
            XJString text;
            if (!RenderView(&tiles[i], bySlot[i], &tileSizes[i], textColor, backgroundColor, &text))
            {
                Append(error, text);
                return -1;
            }
        }
        else if (tiles[i].Alloc(tileSizes[i], false))
        {
            tiles[i].Fill(XJColor(128, 128, 128));
        }
        else
        {
            Append(error, XJString("Couldn't render the image."));
            return -1;
        }
        // Grey tiles count too, so a positive result doesn't mean that a view was drawn.
        ++count;
    }
    if (count == 0)
        return 0;
    // The tiles come top row first; joining places images as the engine
    // stores them, bottom row first, so they are turned for it and back.
    XJRGBImage* pointers[4] = {&tiles[0], &tiles[1], &tiles[2], &tiles[3]};
    // Empty slots left their tile without pixels, so there is nothing to turn.
    for (XJQRGBImage& tile : tiles)
        if (tile.GetWidth() > 0 && tile.GetHeight() > 0)
            tile.FlipVertical();
    XJQRGBImage joined;
    // The caller's image is set only as the last step; an earlier failure leaves it as it was.
    if (!JoinTiles(layout, pointers, gap, joined) || !joined.FlipVertical() ||
        !image->Set(joined))
    {
        Append(error, XJString("Couldn't render the image."));
        return -1;
    }
    return count;
}

XJString NGImageExporter::ImageFileName(const XJString& fileName, const XJString& format)
{
    // An extension in the name wins over the format: "plot.jpg" stays as it is even for PNG, while
    // "plot" becomes "plot.png".
    if (!XJFileGetExtension(fileName).IsBlank())
        return fileName;
    return fileName + XJString(".") + format.ToLower();
}

bool NGImageExporter::SaveImage(XJQRGBImage* image, const XJString& fileName,
                                const XJString& format, XJString* error, XJString* refusal)
{
    XJOutputFile out(ImageFileName(fileName, format));
    const XJString failed = XJString::Format("Error saving image to file %s.", ~out.GetFileName());
    if (!out.Begin())
    {
        const XJString text = NGOutputNotBegunText(out, failed);
        ng_image_exporter::SetText(error, text);
        // The refusal text is set only when it says more than the plain failure, so a caller can
        // tell a file that may not be written from an ordinary error.
        if (text != failed)
            ng_image_exporter::SetText(refusal, text);
        return false;
    }
    // The temporary keeps the extension, so the writer adds none to it.
    // The writer's own text names the temporary; the user's file is named.
    XJString ignored;
    const bool written = XJQSaveImage(image, out.GetTempName(), format, &ignored);
    // Commit is called after a failed write as well and is told so through its argument.
    if (out.Commit(written))
        return true;
    // When the image was written but could not be put in place, the output file's own error says
    // why; otherwise the plain text naming the user's file is used.
    ng_image_exporter::SetText(error, written ? out.GetError() : failed);
    return false;
}
