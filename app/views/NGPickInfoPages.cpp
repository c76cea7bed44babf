// The pages of one picked or selected node, element or element node, and
// the node table of an element they share.
#include "NGPickInfo.h"
#include "NGViewCase.h"

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOPart.h"
#include "XJOPartDisplacements.h"
#include "XJOPick.h"

namespace ng_pick_info_pages
{

// Fifteen spaces set a cell line one level below the row lines of the element pages, which are
// indented by twelve; this affects only the look of the page source.
const char* const kIndent = "               ";

// White space between table cells is not rendered, so cells passed through here and cells appended
// bare, as on the node page, lay out alike.
XJString CellLine(const XJString& cell)
{
    return XJString(kIndent) + cell + "\n";
}

// The model's scalar results in page order: the fringe result first when
// the model has it, then the others in model order.
XJIntArray ScalarOrder(const NGViewCase& c, const XJDataFEMModel* model)
{
    // The list holds indices into the model's scalar results, not result ids. It stays empty
    // without a model, so callers can loop over it without a further test.
    XJIntArray order;
    if (!model)
        return order;
    const XJFrameGenerator* generator = c.GetFrameGenerator();
    // A default-constructed result id stands for "no fringe", both when there is no generator and
    // when the generator has none set.
    const XJResultID fringe = generator ? generator->GetFringeResultID() : XJResultID();
    // The value -1 equals no loop index, so without a fringe in the model the plain model order
    // comes out. With four results and the fringe at index 2 the order is 2, 0, 1, 3.
    const int first = fringe == XJResultID() ? -1 : model->FindScalarResult(fringe);
    if (first >= 0)
        order.Add(first);
    // Null entries are left out here because the callers use the result behind an index without
    // testing it.
    for (int i = 0; i < model->GetNumScalarResults(); ++i)
        if (i != first && model->GetScalarResult(i))
            order.Add(i);
    return order;
}

// The name is looked up by result id in the case's metadata. Without metadata the lookup gets a
// null list and ResultName has only the id to work with.
XJString ScalarName(const NGViewCase& c, const XJDataScalarResult* result)
{
    const XJDatabaseMetaData* meta = ng_pick_info::MetaData(c);
    const int id = result->GetResultID().resultID;
    return ng_pick_info::ResultName(
        ng_pick_info::FindInfo(meta ? &meta->m_apScalarInfo : nullptr, id), id);
}

// The text of an element of the part for links: its id, or its index text.
XJString ElementIDText(const XJDataFEMElements* elements, int element, int partIndex)
{
    // An element beyond the id array, or a part without one, gives id -1, and the text then has to
    // come from the element and part index. The element must not be negative, as only the upper
    // end is tested.
    const XJIntArray* ids = elements->GetElementIDArray();
    const int id = ids && element < ids->GetNumItems() ? (*ids)[element] : -1;
    return XJSelectItemIDText(id, element, partIndex);
}

// The result rows of the element and element-node pages: results without
// values for the part give no row. local below 0 reads element values.
XJString ElementResultBlock(const NGViewCase& c, const ng_pick_info::ResolvedItem& r, int element,
                            int local, const char* prefix)
{
    using namespace ng_pick_info;
    // An empty string rather than an empty table, so that a model without scalar results shows no
    // heading at all.
    if (r.model->GetNumScalarResults() <= 0)
        return XJString();
    // The whole block is one row of the caller's table, with its own table nested in a cell four
    // columns wide. It must therefore be inserted between finished rows, while the caller's table
    // is still open.
    XJString html =
        XJString("<tr><td colspan=4><table border=0 cellpadding=0 cellspacing=0><tr><td><b>") +
        c.Translate("Result name") + "</b></td> <td><b>" + c.Translate("Value") + "</b></td></tr>";
    const XJIntArray order = ScalarOrder(c, r.model);
    for (int k = 0; k < order.GetNumItems(); ++k)
    {
        const XJDataScalarResult* result = r.model->GetScalarResult(order[k]);
        const XJDataPartScalarResult* values = result->GetPartResult(r.partKey);
        if (!values)
            continue;
        bool interpolated = false;
        // The local index counts from 0. The flag interpolated is set by the value helpers and
        // passed on to ValueText, so value and flag must come from the same call.
        const float value =
            local < 0 ? ElementValue(values, r.elements, element, &interpolated)
                      : ElementNodeValue(values, r.elements, element, local, &interpolated);
        // The strings made by ScalarName and ValueText live until the end of this statement, which
        // keeps the character pointers taken from them with ~ valid while Format reads them.
        html += XJString::Format("<tr><td>%s%s</td> <td>%s</td></tr>", prefix,
                                 ~ScalarName(c, result), ~ValueText(c, value, interpolated));
    }
    return html + "</table></td></tr>";
}

// The closing of the left column and the picture column of those pages.
XJString ElementImageColumn(const NGViewCase& c, int type, int width, int cellpadding)
{
    // Closes what the caller opened: first the inner table, then the left cell, and at the end the
    // row and the outer table. The caller must have no row of the inner table open here, and
    // nothing more can be added to either table afterwards.
    XJString html = "         </table>\n";
    html += "      </td>\n";
    html += "      <td>\n";
    html +=
        XJString::Format("         <table border=0 cellpadding=%d cellspacing=0>\n", cellpadding);
    html += "            <tr>\n";
    // The picture goes in as the value of a label pair whose label is empty, so it gets the same
    // cell layout as the text fields.
    html += CellLine(c.MakeLabelCells(XJString(), c.MakeElementImage(type, width), XJString(), 0));
    html += "            </tr>\n";
    html += "         </table>\n";
    html += "      </td>\n";
    html += "   </tr>\n";
    html += "</table>\n";
    return html;
}

} // namespace ng_pick_info_pages

// Lists the nodes of one element in connectivity order with their coordinates, plus a result
// column when the caller passes both values and info. It works from the item's part and element
// indices alone and gives an empty string when these do not lead to an element.
XJString NGViewCase::MakeElementNodesTable(const XJSelectItem& item, const XJPart* part,
                                           const XJDataFEMPart* femPart,
                                           const XJDataPartScalarResult* values,
                                           const XJDataResultInfo* info) const
{
    using namespace ng_pick_info;
    const XJDataFEMElements* elements = femPart ? femPart->GetElements() : nullptr;
    // Only the part and the elements are filled in, which is what the two index checks are given
    // here; the model and the part key keep their defaults and must not be used from this item.
    ResolvedItem r;
    r.part = part;
    r.elements = elements;
    const int element = CheckedElement(r, item.m_element.first);
    if (!part || element < 0)
        return XJString();
    const int type = ElementType(elements, element);
    XJString html = MakeSectionHeader(Translate("Element nodes"));
    html += MakeTableStart();
    html += XJString("<tr><td><b>") + Translate("Index") + "</b></td> <td><b>" +
            Translate("Node ID") +
            "</b></td> <td><b>X</b></td> <td><b>Y</b></td> <td><b>Z</b></td>";
    // The column needs the info for its heading and the values for its cells, so one without the
    // other leaves the column out of the heading and of each row.
    const bool withValues = values && info;
    if (withValues)
        html += XJString::Format("<td><b>%s</b></td>", ~info->m_sName);
    html += "</tr>";
    const int* connects = elements->GetElementNodes(element);
    // The row number counts from 1 for the reader, while the connectivity and the local node index
    // count from 0; hence the i - 1 in both places below.
    for (int i = 1; i <= TypeNumNodes(type); ++i)
    {
        const int index = connects[i - 1];
        XJNode node;
        // The largest float marks an undefined coordinate. It is set before the lookup, so a node
        // index that fails the check still gives a row.
        node.x = node.y = node.z = 3.4028235e38f;
        if (CheckedNode(r, index) >= 0)
            part->GetNode(index, node, false);
        const XJString nodeText = XJSelectItemIDText(node.id, index, item.m_part.first);
        html +=
            XJString::Format("<tr> <td>%d</td> <td>%s</td> <td>%s</td> <td>%s</td> <td>%s</td>", i,
                             ~MakeItemLink("NODE", nodeText, item.m_part.second),
                             ~FormatNumber(node.x), ~FormatNumber(node.y), ~FormatNumber(node.z));
        if (withValues)
        {
            bool interpolated = false;
            const float value = ElementNodeValue(values, elements, element, i - 1, &interpolated);
            html += XJString::Format("<td>%s</td>", ~ValueText(*this, value, interpolated));
        }
        html += "</tr>";
    }
    html += "</table>";
    return html;
}

// Builds the page from the top down: heading, position and part, one row per result, and with
// details the elements that use the node. A node index that fails its check does not stop the
// page; each later lookup guards against it and leaves its text undefined.
XJString NGViewCase::GetNodeInfo(const XJSelectItem& item, bool title, bool details) const
{
    using namespace ng_pick_info;
    using namespace ng_pick_info_pages;
    ResolvedItem r;
    const ResolveStatus status = Resolve(*this, item, false, r);
    // Anything short of a full resolve returns a message in place of the page, so the code below
    // can use the part and the model without testing them.
    if (status != kResolved)
        return StatusMessage(*this, status);
    const XJDatabaseMetaData* meta = MetaData(*this);
    // This can be negative, unlike the part and the model, and is tested again before each use as
    // an index.
    const int node = CheckedNode(r, item.m_node.first);
    const XJString nodeText = XJSelectItemText(item, XJ_PICK_NODE);

    XJString html;
    if (title)
        html += MakePageHeader(XJString::Format("%s %s", ~Translate("Node"), ~nodeText), "NODE");

    // Preset to the undefined marker, which remains when the node cannot be read.
    XJNode position;
    position.x = position.y = position.z = 3.4028235e38f;
    if (node >= 0)
        r.part->GetNode(node, position, false);
    html += "<table><tr>";
    html += MakeLabelCells(Translate("ID:"), nodeText, XJString(), 0);
    // Indices are stored from 0 and shown from 1: index 0 in a part of 8 nodes reads as 1 of 8.
    html += MakeLabelCountCells(Translate("Index:"), item.m_node.first + 1, r.part->GetNumNodes());
    html += "</tr><tr>";
    html += MakeLabelVectorCells(Translate("Coordinate:"), position.x, position.y, position.z);
    if (details)
        html += MakeLabelVectorCells(Translate("Intersection Point:"), item.m_coordinate.x,
                                     item.m_coordinate.y, item.m_coordinate.z);
    const XJPartDisplacements* displaced = r.part->GetDisplacements();
    // These are the nodes of the displacements set on the part at present. A part without them
    // gets no row, which differs from a row with undefined coordinates when only this node is out
    // of range.
    const XJNodes* movedNodes =
        displaced ? XJDisplayNodes::GetNodes(displaced->GetDisplayNodes()) : nullptr;
    if (movedNodes)
    {
        XJNode moved;
        moved.x = moved.y = moved.z = 3.4028235e38f;
        if (movedNodes->IsValidIndex(node))
            movedNodes->GetNode(node, &moved);
        html += MakeLabelVectorCells(Translate("Displaced coord:"), moved.x, moved.y, moved.z);
    }
    html += "</tr><tr>";
    html +=
        MakeLabelCells(Translate("Part:"), r.partName, XJString::Format("PART,%s", ~r.partName), 0);
    html += "</tr></table>";

    const XJDataFEMModel* model = r.model;
    // The table is opened when the model has results of any of the three kinds, even if the loops
    // below then skip some of them for this part.
    if (model->GetNumScalarResults() > 0 || model->GetNumVectorResults() > 0 ||
        model->GetNumDisplacements() > 0)
    {
        html += MakeTableStart();
        html += XJString("<tr><td><b>") + Translate("Result name") + "</b></td> <td><b>" +
                Translate("Value") + "</b></td></tr>";
        const XJIntArray order = ScalarOrder(*this, model);
        for (int k = 0; k < order.GetNumItems(); ++k)
        {
            const XJDataScalarResult* result = model->GetScalarResult(order[k]);
            const XJDataPartScalarResult* values = result->GetPartResult(r.partKey);
            bool interpolated = false;
            // A result without values for the part still gets a row here and reads N/A, whereas
            // ElementResultBlock leaves such results out.
            const float value = NodeValue(values, node, &interpolated);
            html += XJString::Format(
                "<tr><td>Scl: %s</td> <td>%s</td></tr>", ~ScalarName(*this, result),
                values ? ~ValueText(*this, value, interpolated) : ~Translate("N/A"));
        }
        for (int v = 0; v < model->GetNumVectorResults(); ++v)
        {
            const XJDataVectorResult* result = model->GetVectorResult(v);
            if (!result)
                continue;
            const int id = result->GetResultID().resultID;
            const XJVectorArray* vectors = result->GetPartVectors(r.partKey);
            // The text stays "Undefined" when the part has no vectors for the result, when the
            // node lies outside the array, or when a component is undefined.
            XJString text = Translate("Undefined");
            if (vectors && node >= 0 && node < vectors->GetNumItems())
            {
                const XJVector& vec = (*vectors)[node];
                // One undefined component makes the whole vector undefined, so no marker value is
                // ever shown next to real numbers.
                if (!IsUndefined(vec.x) && !IsUndefined(vec.y) && !IsUndefined(vec.z))
                    text = FormatVector(vec.x, vec.y, vec.z);
            }
            html += XJString::Format(
                "<tr><td>%s</td> <td>%s</td></tr>",
                ~ResultName(FindInfo(meta ? &meta->m_apVectorInfo : nullptr, id), id), ~text);
        }
        // The nodes the part is drawn with now are the base from which the displacements below are
        // measured.
        const XJNodes* shown = XJDisplayNodes::GetNodes(r.part->GetDisplayNodes());
        for (int d = 0; d < model->GetNumDisplacements(); ++d)
        {
            const XJDataDisplacements* result = model->GetDisplacements(d);
            const XJDataPartDisplacements* part =
                result ? result->GetPartDisplacements(r.partKey) : nullptr;
            const XJNodes* moved = part ? part->GetNodes() : nullptr;
            // A displacement result without nodes for this part gives no row at all, unlike a
            // missing vector array above, which gives an undefined one.
            if (!moved)
                continue;
            const int id = result->GetID();
            XJString text = Translate("Undefined");
            if (shown && moved->IsValidIndex(node) && shown->IsValidIndex(node))
            {
                XJNode a;
                XJNode b;
                moved->GetNode(node, &a);
                shown->GetNode(node, &b);
                // The difference of the two positions carries the result's scale factor, which is
                // divided out: 1.5 against 1.0 at scale 10 gives 0.05. A scale of 0 counts as 1,
                // so that nothing is divided by zero.
                const float scale = part->GetScaleFactor() != 0.0f ? part->GetScaleFactor() : 1.0f;
                text = FormatVector((a.x - b.x) / scale, (a.y - b.y) / scale, (a.z - b.z) / scale);
            }
            html += XJString::Format(
                "<tr><td>%s</td> <td>%s</td></tr>",
                ~ResultName(FindInfo(meta ? &meta->m_apDisplacementInfo : nullptr, id), id), ~text);
        }
        html += "</table>";
    }

    if (details && r.elements && r.elements->GetNumElements() > 0)
    {
        html += MakeSectionHeader(
            XJString::Format("%s %s", ~Translate("Elements using node"), ~nodeText));
        html += MakeTableStart();
        bool modelHasFringe = false;
        const XJDataPartScalarResult* fringe = FringeValues(*this, r, &modelHasFringe);
        // The test for the node stands in the loop condition, so an unresolved node leaves the
        // table empty instead of searching for a negative index.
        for (int e = 0; node >= 0 && e < r.elements->GetNumElements(); ++e)
        {
            // The element's range in the connectivity is checked before the pointer to its nodes
            // is fetched and read.
            if (!r.elements->IsElementSliceValid(e))
                continue;
            const int count = r.elements->GetNumElementNodes(e);
            const int* connects = r.elements->GetElementNodes(e);
            int k = -1;
            // The search stops at the first match, so an element that repeats a node is listed
            // once, under its first position. For nodes 7, 9, 9 and node 9 the row reads 2 of 3.
            for (int j = 0; j < count; ++j)
                if (connects[j] == node)
                {
                    k = j;
                    break;
                }
            if (k < 0)
                continue;
            const XJString link = MakeItemLink(
                "ELEMENT", ElementIDText(r.elements, e, item.m_part.first), item.m_part.second);
            const XJString head =
                XJString::Format("<tr><td>%s %s (%s: %d %s %d)</td>", ~Translate("Element"), ~link,
                                 ~Translate("local index"), k + 1, ~Translate("of"), count);
            if (fringe)
            {
                bool interpolated = false;
                const float value = ElementValue(fringe, r.elements, e, &interpolated);
                html += head + XJString::Format(" <td>%s</td></tr>",
                                                ~ValueText(*this, value, interpolated));
            }
            else
                html += head + "</tr>";
        }
        html += "</table>";
    }
    return html;
}

// Shows the short table with the picture first and, with details, the element's nodes and its
// surfaces with their neighbours. The short form ends as soon as the picture column has closed the
// tables.
XJString NGViewCase::GetElementInfo(const XJSelectItem& item, bool title, bool details) const
{
    using namespace ng_pick_info;
    using namespace ng_pick_info_pages;
    ResolvedItem r;
    int element = -1;
    XJString message;
    // On failure the message is the page. On success the part, the elements and the element index
    // are usable, so they are not tested again below.
    if (!ResolveElement(*this, item, r, element, message))
        return message;
    const int type = ElementType(r.elements, element);
    const XJString idText = XJSelectItemText(item, XJ_PICK_ELEMENT);

    XJString html;
    if (title)
        html += MakePageHeader(XJString("<a name=\"ELEMENT\">") +
                                   XJString::Format("%s %s", ~Translate("Element"), ~idText),
                               XJString());
    html += "<table border=0 cellpadding=0 cellspacing=0>\n";
    html += "   <tr>\n";
    html += "      <td>\n";
    html += "         <table border=0 cellpadding=0 cellspacing=0>\n";
    html += "            <tr>\n";
    html += CellLine(MakeLabelCells(Translate("ID:"), idText, XJString(), 0));
    html += CellLine(MakeLabelCells(Translate("Part:"), r.partName,
                                    XJString::Format("PART,%s", ~r.partName), 0));
    html += "            </tr>\n";
    html += "            <tr>\n";
    html +=
        CellLine(MakeLabelCountCells(Translate("Index:"), element + 1, r.part->GetNumElements()));
    html += CellLine(MakeLabelCells(Translate("Elt type:"), TypeName(type), XJString(), 0));
    html += "            </tr>\n";
    if (details)
    {
        html += "            <tr>\n";
        html +=
            CellLine(MakeLabelIntCells(Translate("Num nodes:"), TypeNumNodes(type), XJString()));
        html +=
            CellLine(MakeLabelIntCells(Translate("Num surfaces:"), TypeNumFaces(type), XJString()));
        html += "            </tr>\n";
    }
    // The local index -1 asks for the value of the element itself instead of a value at one of its
    // nodes.
    html += ElementResultBlock(*this, r, element, -1, "Scl: ");
    html += ElementImageColumn(*this, type, 10, 0);
    if (!details)
        return html;

    bool modelHasFringe = false;
    const XJDataPartScalarResult* fringe = FringeValues(*this, r, &modelHasFringe);
    // The info is fetched only if this model has the fringe result, so the heading never names a
    // result of another model. Fringe values may still be missing for this part while the info
    // exists.
    const XJDataResultInfo* fringeInfo = modelHasFringe ? FringeInfo(*this) : nullptr;
    // The fallback 99 only has to differ from 4. Mapping 4 therefore implies a fringe info, which
    // the heading below relies on when it reads the name.
    const int mapping = fringeInfo ? fringeInfo->m_mappingType : 99;
    html += MakeElementNodesTable(item, r.part, r.fem, fringe, fringeInfo);
    html += MakeSectionHeader(Translate("Surfaces"));
    const int faces = r.elements->GetNumElementFaces(element);
    // An element without faces ends the page here, before the table and its headings are opened.
    if (faces <= 0)
        return html + "<table><tr><td>N/A</td></tr></table>";
    html += MakeTableStart();
    if (mapping == 4)
        html += XJString::Format(
            "<tr><td><b>%s</b></td> <td><b>%s</b></td> <td><b>%s</b></td></tr>",
            ~Translate("Surface"), ~fringeInfo->m_sName, ~Translate("Neighbour Elt"));
    else
        html += XJString("<tr><td><b>") + Translate("Surface") + "</b></td> <td><b>" +
                Translate("Neighbour Elt") + "</b></td></tr>";
    for (int f = 1; f <= faces; ++f)
    {
        XJString neighbourText = Translate("N/A");
        int neighbour = -1;
        int neighbourFace = -1;
        // The neighbour index is checked against the part's element count before its id is looked
        // up. A face without a usable neighbour keeps N/A.
        if (r.elements->GetFaceNeighbour(element, f - 1, &neighbour, &neighbourFace) &&
            neighbour >= 0 && neighbour < r.elements->GetNumElements())
            neighbourText = XJString::Format(
                "%s (%s %d)",
                ~MakeItemLink("ELEMENT", ElementIDText(r.elements, neighbour, item.m_part.first),
                              item.m_part.second),
                ~Translate("surface"), neighbourFace + 1);
        if (mapping == 4)
        {
            float value = 3.4028235e38f;
            // With this mapping the values lie face by face, element after element. If the
            // element's faces start at 12, its surface 3 reads value 12 + 3 - 1 = 14.
            if (fringe)
                value = fringe->GetValue(r.elements->GetNeighbourStartIndex(element) + f - 1);
            html += XJString::Format("<tr><td>%d</td> <td>%s</td> <td>%s</td></tr>", f,
                                     IsUndefined(value) ? ~Translate("Undefined")
                                                        : ~FormatNumber(value),
                                     ~neighbourText);
        }
        else
            html += XJString::Format("<tr><td>%d</td> <td>%s</td></tr>", f, ~neighbourText);
    }
    html += "</table>";
    return html;
}

// Describes one corner of one element. The item must carry the element, the local node and the
// global node together, because the fields and links are taken from all three.
XJString NGViewCase::GetElementNodeInfo(const XJSelectItem& item, bool title, bool details) const
{
    using namespace ng_pick_info;
    using namespace ng_pick_info_pages;
    ResolvedItem r;
    int element = -1;
    XJString message;
    if (!ResolveElement(*this, item, r, element, message))
        return message;
    const int type = ElementType(r.elements, element);
    const int local = int(item.m_nElementNode);

    XJString html;
    if (title)
        html += MakePageHeader(XJString::Format("%s %s", ~Translate("Element Node"),
                                                ~XJSelectItemText(item, XJ_PICK_ELEMENT_NODE)),
                               XJString());
    const XJString nodeLink =
        MakeItemLink("NODE", XJSelectItemText(item, XJ_PICK_NODE), item.m_part.second);
    const XJString elementLink =
        MakeItemLink("ELEMENT", XJSelectItemText(item, XJ_PICK_ELEMENT), item.m_part.second);
    XJNode position;
    position.x = position.y = position.z = 3.4028235e38f;
    // The position comes from the item's own node index, not from the element's connectivity at
    // the local index, so both must name the same node for the page to agree with itself.
    if (CheckedNode(r, item.m_node.first) >= 0)
        r.part->GetNode(item.m_node.first, position, false);

    html += "<table>\n";
    html += "   <tr>\n";
    html += "      <td>\n";
    html += "         <table border=0 cellpadding=1 cellspacing=0>\n";
    html += "            <tr>\n";
    html += CellLine(MakeLabelCells(Translate("Elt ID:"), elementLink, XJString(), 0));
    html += CellLine(MakeLabelCountCells(Translate("Loc index:"), local + 1, TypeNumNodes(type)));
    html += "            </tr>\n";
    html += "            <tr>\n";
    html += CellLine(MakeLabelCells(Translate("Part:"), r.partName,
                                    XJString::Format("PART,%s", ~r.partName), 0));
    html += CellLine(MakeLabelCells(Translate("Node ID:"), nodeLink, XJString(), 0));
    html += "            </tr>\n";
    html += "            <tr>\n";
    html += CellLine(MakeLabelVectorCells(Translate("Coord:"), position.x, position.y, position.z));
    html += CellLine(MakeLabelCells(Translate("Elt type:"), TypeName(type), XJString(), 0));
    html += "            </tr>\n";
    // A local index of 0 or more selects the values at this node of the element; a negative one
    // would silently give the element's values.
    html += ElementResultBlock(*this, r, element, local, "");
    html += ElementImageColumn(*this, type, 100, 1);
    if (details)
    {
        // The two full pages are appended with their headings, and each resolves the item anew, so
        // they also report their own failures.
        html += GetNodeInfo(item, true, true);
        html += GetElementInfo(item, true, true);
    }
    return html;
}
