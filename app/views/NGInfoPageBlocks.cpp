// The small HTML blocks every page of a view case is built from: translated
// texts, numbers, title bars, label and value cells, item links and the
// element image. Each block formats only and keeps no state.
#include "NGViewCase.h"

#include "NGMimeSourceFactory.h"

#include "XJOElementTypes.h"
#include "XJOViewManager.h"

#include <QCoreApplication>

#include <cstring>

namespace ng_info_page_blocks
{

// The engine stores an undefined value as the largest float.
bool IsUndefined(float x)
{
    // The limit lies a little below the largest float, 3.4028e38, so a slightly smaller value
    // still counts as undefined. Large negative values do not.
    return x > 2.99e38f;
}

// Leaves the table open: whoever uses it must add the rows and the closing tag.
const char* const kTitleTable = "<table border=0 cellpadding=0 cellspacing=0 width=100%>";

} // namespace ng_info_page_blocks

XJString NGViewCase::Translate(const char* text, const char* comment) const
{
    if (!text)
        return XJString();
    // The lookup uses the case's own translation context. Qt returns the source text if it has no
    // translation.
    return XJString(QCoreApplication::translate(~m_sTrContext, text, comment).toUtf8().constData());
}

XJString NGViewCase::FormatNumber(float x) const
{
    const XJViewManager* views = GetViewManager();
    XJString format = views ? views->GetNumberFormat() : XJString("%g");
    // A blank format would print nothing at all, so it falls back like a missing view manager.
    if (format.IsBlank())
        format = "%g";
    // The format must hold exactly one conversion for a double: "%.2f" turns 3.14159 into 3.14.
    return XJString::Format(~format, double(x));
}

XJString NGViewCase::FormatResultValue(bool interpolated, float x) const
{
    XJString text = FormatNumber(x);
    if (interpolated)
        text += " (interpolated)";
    return text;
}

XJString NGViewCase::FormatVector(float x, float y, float z) const
{
    const XJViewManager* views = GetViewManager();
    XJString one = views ? views->GetNumberFormat() : XJString("%g");
    if (one.IsBlank())
        one = "%g";
    // The one-number format is repeated, "%g" becoming "%g, %g, %g". A setting with a second
    // conversion would shift the arguments.
    const XJString format = one + ", " + one + ", " + one;
    return XJString::Format(~format, double(x), double(y), double(z));
}

XJString NGViewCase::MakePageHeader(const XJString& title, const XJString& anchor) const
{
    XJString anchorTag;
    // Without an anchor the title stands alone, with no empty name to jump to.
    if (!anchor.IsBlank())
        anchorTag = XJString::Format("<a name=\"%s\">", ~anchor);
    return XJString(ng_info_page_blocks::kTitleTable) +
           XJString::Format("<tr bgcolor=#E5E5E5> <td valign=center nowrap><font color=#004faf "
                            "size=5><b>%s%s</b></font></td> </tr></table>",
                            ~anchorTag, ~title);
}

XJString NGViewCase::MakeDetailsHeader(const XJString& title, bool show) const
{
    // show tells which link to offer, not what is visible: true belongs on a page whose details
    // are hidden.
    const char* link =
        show ? "<a href=\"#details\">Show details</a>" : "<a href=\"#nodetails\">Hide details</a>";
    return XJString(ng_info_page_blocks::kTitleTable) +
           XJString::Format(
               "<tr bgcolor=#E5E5E5> <td valign=center nowrap><font color=#004faf "
               "size=5><b>%s</b></font></td> <td ALIGN=\"right\">%s</td> </tr></table>",
               ~title, link);
}

XJString NGViewCase::MakeSectionHeader(const XJString& title) const
{
    return XJString(ng_info_page_blocks::kTitleTable) +
           XJString::Format("<tr bgcolor=#CCFFFF> <td valign=center nowrap><font color=#004faf "
                            "size=4><b>%s</b></font></td></tr></table>",
                            ~title);
}

XJString NGViewCase::MakeTableStart() const
{
    // The caller adds the rows and closes the table.
    return XJString("<table border=0 cellpadding=0 cellspacing=0>");
}

// The other label functions end here. It returns two cells without a row around them, so the
// caller must open and close the row and can put several pairs in one.
XJString NGViewCase::MakeLabelCells(const XJString& label, const XJString& value,
                                    const XJString& link, int colspan) const
{
    XJString span;
    // Zero or less writes no colspan attribute.
    if (colspan > 0)
        span = XJString::Format(" colspan=%d", colspan);
    if (link.IsBlank())
        return XJString::Format("<td><font color=#888888>%s</font></td><td%s>%s</td>", ~label,
                                ~span, ~value);
    // The "#" is added here, so link must come without it.
    return XJString::Format(
        "<td><font color=#888888>%s</font></td><td%s><a href=\"#%s\">%s</a></td>", ~label, ~span,
        ~link, ~value);
}

XJString NGViewCase::MakeLabelIntCells(const XJString& label, int value, const XJString& link) const
{
    return MakeLabelCells(label, XJString::Format("%d", value), link, 0);
}

XJString NGViewCase::MakeLabelNumberCells(const XJString& label, float value) const
{
    // Tested before formatting, or the page would show the huge marker number.
    const XJString text =
        ng_info_page_blocks::IsUndefined(value) ? Translate("N/A") : FormatNumber(value);
    return MakeLabelCells(label, text, XJString(), 0);
}

XJString NGViewCase::MakeLabelVectorCells(const XJString& label, float x, float y, float z) const
{
    using ng_info_page_blocks::IsUndefined;
    // One undefined component makes the whole vector N/A.
    const XJString text = IsUndefined(x) || IsUndefined(y) || IsUndefined(z)
                              ? Translate("N/A")
                              : FormatVector(x, y, z);
    return MakeLabelCells(label, text, XJString(), 0);
}

XJString NGViewCase::MakeLabelCountCells(const XJString& label, int a, int b) const
{
    // Gives "3 of 12", with the middle word translated.
    return MakeLabelCells(label, XJString::Format("%d %s %d", a, ~Translate("of"), b), XJString(),
                          0);
}

XJString NGViewCase::MakeItemLink(const XJString& kind, const XJString& itemText,
                                  int partNumber) const
{
    // An index text ("part:#index") keeps only what follows its colon.
    const char* text = ~itemText;
    const char* target = text;
    // With kind "E" and part 3, "Wing:#12" links to "#E,#12$3" but still shows "Wing:#12". A text
    // without "#" is the target as a whole, even if it has a colon.
    if (std::strchr(text, '#'))
        if (const char* colon = std::strchr(text, ':'))
            target = colon + 1;
    return XJString::Format("<a href=\"#%s,%s$%d\">%s</a>", ~kind, target, partNumber, text);
}

XJString NGViewCase::MakeElementImage(int elementType, int width) const
{
    // The type table has no row for a code outside it.
    if (elementType < 0 || elementType >= XJET_NumRecords)
        return XJString();
    const XJString name = XJElementTypeName(elementType);
    // An element type without a picture in the factory gives an empty string, not a broken image.
    if (name.IsBlank() || !NGMimeSourceFactory::Default().HasImage(QString::fromUtf8(~name)))
        return XJString();
    // The percent sign is added after formatting, since in the format it would start another
    // conversion. A width of 50 ends as width=50%.
    return XJString::Format("<img source=\"%s\" width=%d", ~name, width) + "%>";
}
