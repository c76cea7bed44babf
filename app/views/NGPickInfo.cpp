// Finding selected items again in the case and reading their values, and
// the tables that list several selected nodes, elements or element nodes.
#include "NGPickInfo.h"

#include "NGViewCase.h"

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOElementTypes.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOIdArrays.h"
#include "XJOPart.h"
#include "XJOPick.h"
#include "XJOSelection.h"

namespace ng_pick_info
{

// Follows an item from frame to part to FEM data and stops at the first link that is missing,
// returning which one. The fields found up to then stay filled in out, so a caller may still use
// them after a failure, as ResolveNodeRow does.
ResolveStatus Resolve(const NGViewCase& viewCase, const XJSelectItem& item, bool needElements,
                      ResolvedItem& out)
{
    out = ResolvedItem();
    // A regeneration may have left fewer frames or parts than the item was
    // picked in: such an item names nothing any more.
    out.frame = viewCase.GetFrame(item.m_frame.first);
    if (!out.frame)
        return kNoFrame;
    // The item holds the part as an index into the frame and not as a pointer, so it must be
    // checked against the part count of today's frame before use.
    const int partIndex = item.m_part.first;
    if (partIndex < 0 || partIndex >= out.frame->GetNumParts())
        return kNoPart;
    out.part = out.frame->GetPart(partIndex);
    if (!out.part)
        return kNoPart;
    // Set before the FEM checks, so the name is available even for a part that has no FEM data.
    out.partName =
        PartName(viewCase, XJPartKey(out.part->GetDataPartGeometryID(), out.part->GetDataPartID()));
    out.fem = out.part->GetDataFEMPart();
    if (!out.fem)
        return kNoFEMPart;
    // This index is the key by which the scalar, vector and displacement results below find the
    // values of the part.
    out.partKey = out.fem->GetIndexInGeometry();
    out.model = out.part->GetDataFEMModel();
    out.elements = out.fem->GetElements();
    // Tested after the elements are fetched, so that a missing model does not also leave
    // out.elements empty.
    if (!out.model)
        return kNoFEMModel;
    // Node look-ups pass false here, because a part can have nodes worth listing without having
    // elements.
    if (needElements && (!out.elements || out.elements->GetNumElements() <= 0))
        return kNoFEMElements;
    return kResolved;
}

// Turns a failed status into a translated paragraph to show in place of the item's information.
// kResolved has no message and gives an empty string.
XJString StatusMessage(const NGViewCase& viewCase, ResolveStatus status)
{
    switch (status)
    {
    case kNoFrame:
        return viewCase.Translate("<p>No Frame</p>");
    case kNoPart:
        return viewCase.Translate("<p>No Part</p>");
    case kNoFEMPart:
        return viewCase.Translate("<p>No FEM Part</p>");
    case kNoFEMModel:
        return viewCase.Translate("<p>No FEM Model</p>");
    case kNoFEMElements:
        return viewCase.Translate("<p>No FEM Elements</p>");
    default:
        return XJString();
    }
}

// Returns the index unchanged when the element can be used, otherwise -1. Besides the range, the
// element's slice must be valid and its type known, so that later code can read its nodes and name
// its type.
int CheckedElement(const ResolvedItem& r, int element)
{
    if (!r.elements || element < 0 || element >= r.elements->GetNumElements() ||
        !r.elements->IsElementSliceValid(element))
        return -1;
    return ElementType(r.elements, element) < 0 ? -1 : element;
}

// The item's element of the resolved part; a message instead when the item
// does not resolve or its element index is past the part (a stale item).
bool ResolveElement(const NGViewCase& c, const XJSelectItem& item, ResolvedItem& r, int& element,
                    XJString& message)
{
    const ResolveStatus status = Resolve(c, item, true, r);
    // CheckedElement is called only after a full resolve, and any failure leaves element at -1.
    // The return value therefore depends on element alone.
    element = status == kResolved ? CheckedElement(r, item.m_element.first) : -1;
    if (status != kResolved)
        message = StatusMessage(c, status);
    else if (element < 0)
        message = StatusMessage(c, kNoFEMElements);
    return element >= 0;
}

// Returns the node index, or -1 when it is outside the part or there is no part. This catches
// items picked before a regeneration left the part with fewer nodes.
int CheckedNode(const ResolvedItem& r, int node)
{
    return r.part && node >= 0 && node < r.part->GetNumNodes() ? node : -1;
}

// Returns -1 for an index out of range and also for a type number outside the known records, so a
// result of 0 or more can be used to look up the type tables.
int ElementType(const XJDataFEMElements* elements, int element)
{
    if (!elements || element < 0 || element >= elements->GetNumElements())
        return -1;
    const int type = elements->GetElementType(element);
    return type >= 0 && type < XJET_NumRecords ? type : -1;
}

// These three helpers check the type themselves, so the -1 from ElementType may be passed straight
// in: it gives 0 nodes, 0 faces and an empty name instead of a read outside the tables.
int TypeNumNodes(int type)
{
    return type >= 0 && type < XJET_NumRecords ? XJElementTypeNumNodes(type) : 0;
}

int TypeNumFaces(int type)
{
    return type >= 0 && type < XJET_NumRecords ? XJElementTypeNumFaces(type) : 0;
}

XJString TypeName(int type)
{
    return type >= 0 && type < XJET_NumRecords ? XJElementTypeName(type) : XJString();
}

// Null when the case has no database; the functions below pass that on as "no description found".
const XJDatabaseMetaData* MetaData(const NGViewCase& viewCase)
{
    const XJDatabase* database = viewCase.GetDatabase();
    return database ? database->GetMetaData() : nullptr;
}

// Falls back to a translated "N/A" when there is no metadata or the key is not in it, so the
// tables always have something to print.
XJString PartName(const NGViewCase& viewCase, const XJPartKey& key)
{
    const XJDatabaseMetaData* meta = MetaData(viewCase);
    const XJDataFEMPartInfo* info = meta ? meta->FindPartInfo(key) : nullptr;
    return info ? info->m_sName : viewCase.Translate("N/A");
}

// Linear search that returns the first entry with the id. A null list and null entries are
// allowed, and null is returned when nothing matches.
const XJDataResultInfo* FindInfo(const XJDataResultInfoINPArray* list, int id)
{
    if (!list)
        return nullptr;
    for (int i = 0; i < list->GetNumItems(); ++i)
        if ((*list)[i] && (*list)[i]->m_iID == id)
            return (*list)[i];
    return nullptr;
}

XJString ResultName(const XJDataResultInfo* info, int id)
{
    // A result the metadata does not describe is still told apart by its id.
    return info ? info->m_sName : XJString::Format("%d", id);
}

// Describes the scalar result now shown as fringes. The result is null when there is no generator,
// when no fringe is chosen, or when the metadata does not list it; the tables then leave out the
// fringe column altogether.
const XJDataResultInfo* FringeInfo(const NGViewCase& viewCase)
{
    const XJFrameGenerator* generator = viewCase.GetFrameGenerator();
    if (!generator)
        return nullptr;
    const XJResultID id = generator->GetFringeResultID();
    // A default-constructed id is what the generator gives when no fringe result is chosen, so it
    // is not looked up.
    if (id == XJResultID())
        return nullptr;
    const XJDatabaseMetaData* meta = MetaData(viewCase);
    return meta ? FindInfo(&meta->m_apScalarInfo, id.resultID) : nullptr;
}

// Finds the fringe values of the resolved part. modelHasResult is optional and separates two
// reasons for a null return: false when the model has no such result at all, true when the model
// has it but this part may lack values.
const XJDataPartScalarResult* FringeValues(const NGViewCase& viewCase, const ResolvedItem& r,
                                           bool* modelHasResult)
{
    if (modelHasResult)
        *modelHasResult = false;
    const XJFrameGenerator* generator = viewCase.GetFrameGenerator();
    if (!generator || !r.model)
        return nullptr;
    const XJDataScalarResult* result = r.model->GetScalarResultByID(generator->GetFringeResultID());
    if (!result)
        return nullptr;
    if (modelHasResult)
        *modelHasResult = true;
    return result->GetPartResult(r.partKey);
}

// Gives the value at a node and says whether it had to be derived: any mapping other than one
// value per node counts as interpolated. Without values it returns 3.4028235e38f with interpolated
// false. The two functions below follow the same pattern for elements and element nodes.
float NodeValue(const XJDataPartScalarResult* values, int node, bool* interpolated)
{
    *interpolated = false;
    if (!values)
        return 3.4028235e38f;
    *interpolated = values->GetMapping() != XJ_RM_PER_NODE;
    return values->GetNodeValue(node);
}

float ElementValue(const XJDataPartScalarResult* values, const XJDataFEMElements* elements,
                   int element, bool* interpolated)
{
    *interpolated = false;
    if (!values)
        return 3.4028235e38f;
    *interpolated = values->GetMapping() != XJ_RM_PER_ELEMENT;
    // The elements are passed along because a result stored per node can be turned into an element
    // value only through the element's nodes.
    return values->GetElementValue(element, elements);
}

float ElementNodeValue(const XJDataPartScalarResult* values, const XJDataFEMElements* elements,
                       int element, int localNode, bool* interpolated)
{
    *interpolated = false;
    if (!values)
        return 3.4028235e38f;
    *interpolated = values->GetMapping() != XJ_RM_PER_ELEMENT_NODE;
    return values->GetElementNodeValue(element, localNode, elements);
}

// The undefined test comes first, so the marker for a missing value is never formatted as a
// number.
XJString ValueText(const NGViewCase& viewCase, float value, bool interpolated)
{
    return IsUndefined(value) ? viewCase.Translate("Undefined")
                              : viewCase.FormatResultValue(interpolated, value);
}

// Keeps two cases apart in the tables: "N/A" when the part has no values for the result, and
// "Undefined", through ValueText, when it has values but none at this place.
XJString ValueCell(const NGViewCase& viewCase, bool hasValues, float value, bool interpolated)
{
    if (!hasValues)
        return XJString("<td>") + viewCase.Translate("N/A") + "</td>";
    return XJString::Format("<td>%s</td>", ~ValueText(viewCase, value, interpolated));
}

// Fills one table row for a selected node. A point on an iso surface or cut plane takes its data
// from the item itself; any other item is resolved to a node of its part. False means the item no
// longer names a node and the caller should skip it.
bool ResolveNodeRow(const NGViewCase& viewCase, const XJSelectItem& item, NodeRow& row)
{
    row = NodeRow();
    row.derived = item.m_nPartType == XJ_PICK_PART_ISO_SURFACE ||
                  item.m_nPartType == XJ_PICK_PART_CUT_PLANE;
    if (row.derived)
    {
        row.idText = viewCase.Translate("N/A");
        // A derived part has no entry of its own in the metadata, so a default key is used for the
        // look-up.
        row.partName = PartName(viewCase, XJPartKey());
        row.x = item.m_coordinate.x;
        row.y = item.m_coordinate.y;
        row.z = item.m_coordinate.z;
        // The value where the point lies on the derived part, from its
        // polygon's corners.
        float value = 3.4028235e38f;
        // Value and vector start out as undefined, so whatever GetDerivedItemValues does not fill
        // in is printed as "Undefined" and not as a zero.
        XJVector vector(3.4028235e38f, 3.4028235e38f, 3.4028235e38f);
        row.hasValues = viewCase.GetDerivedItemValues(item, &value, &vector);
        row.value = value;
        row.vx = vector.x;
        row.vy = vector.y;
        row.vz = vector.z;
        row.interpolated = true;
        // Returns with row.r empty and row.node unset, so code that handles derived rows must not
        // reach for the part or the model.
        return true;
    }
    // A missing FEM model is accepted here: the node's id and coordinates come from the part, and
    // FringeValues returns null without a model, so only the value columns are affected.
    if (Resolve(viewCase, item, false, row.r) == kNoFrame || !row.r.part || !row.r.fem)
        return false;
    row.node = CheckedNode(row.r, item.m_node.first);
    if (row.node < 0)
        return false;
    XJNode record;
    row.r.part->GetNode(row.node, record, false);
    row.idText = XJSelectItemText(item, XJ_PICK_NODE);
    row.partName = row.r.partName;
    row.x = record.x;
    row.y = record.y;
    row.z = record.z;
    const XJDataPartScalarResult* values = FringeValues(viewCase, row.r, nullptr);
    row.hasValues = values != nullptr;
    row.value = NodeValue(values, row.node, &row.interpolated);
    return true;
}

// Fills a row for a selected element or, with withNode, for one node of an element. The two uses
// differ in the value they fetch: one for the whole element, or the one this element has at its
// local node.
bool ResolveElementRow(const NGViewCase& viewCase, const XJSelectItem& item, bool withNode,
                       ElementRow& row)
{
    row = ElementRow();
    // The message is thrown away, since in a table a stale item is left out instead of being
    // explained.
    XJString skipped;
    if (!ResolveElement(viewCase, item, row.r, row.element, skipped))
        return false;
    row.type = ElementType(row.r.elements, row.element);
    row.idText = XJSelectItemText(item, XJ_PICK_ELEMENT);
    const XJDataPartScalarResult* values = FringeValues(viewCase, row.r, nullptr);
    row.hasValues = values != nullptr;
    if (!withNode)
    {
        row.value = ElementValue(values, row.r.elements, row.element, &row.interpolated);
        return true;
    }
    // If the node index no longer fits the part, the coordinates keep the defaults of ElementRow,
    // and the row is still produced because the element itself is good.
    if (CheckedNode(row.r, item.m_node.first) >= 0)
    {
        XJNode node;
        row.r.part->GetNode(item.m_node.first, node, false);
        row.x = node.x;
        row.y = node.y;
        row.z = node.z;
    }
    row.nodeText = XJSelectItemText(item, XJ_PICK_NODE);
    // Zero-based position of the node within the element; the table adds 1 when it prints it.
    row.local = int(item.m_nElementNode);
    row.value =
        ElementNodeValue(values, row.r.elements, row.element, row.local, &row.interpolated);
    return true;
}

} // namespace ng_pick_info

namespace ng_pick_info_tables
{

// The items a table walks: the given indices that name an item, else all.
XJIntArray ItemsToWalk(const XJSelectionManager* selection, const XJIntArray* indices)
{
    XJIntArray out;
    // A missing selection counts as zero items, so the result is empty and the loops in the
    // callers never reach their selection pointer.
    const int count = selection ? selection->GetNumItems() : 0;
    // A null pointer asks for the whole selection, while an empty array asks for no items.
    if (!indices)
    {
        for (int i = 0; i < count; ++i)
            out.Add(i);
        return out;
    }
    // Order and repeats are kept, and only indices outside the selection are dropped. With 3
    // items, the indices 2, 5, -1, 2 give 2, 2.
    for (int k = 0; k < indices->GetNumItems(); ++k)
        if ((*indices)[k] >= 0 && (*indices)[k] < count)
            out.Add((*indices)[k]);
    return out;
}

// Without closed, the last head is left for the coordinate heads to close.
XJString HeadRow(const NGViewCase& c, const char* const* heads, int count, bool closed)
{
    // The first head is read without looking at count, so count must be at least 1. Each later
    // head first closes the cell before it, which is why the last cell is still open when the loop
    // ends.
    XJString row = XJString("<tr> <td><b>") + c.Translate(heads[0]);
    for (int i = 1; i < count; ++i)
        row += XJString("</b></td> <td><b>") + c.Translate(heads[i]);
    if (closed)
        row += "</b></td>";
    return row;
}

// Empty without a fringe result, so that the head row has no fringe cell when the data rows have
// none.
XJString FringeHead(const XJDataResultInfo* fringe)
{
    return fringe ? XJString::Format("<td><b>%s</b></td>", ~fringe->m_sName) : XJString();
}

} // namespace ng_pick_info_tables

// Builds an HTML table of the selected elements. Without a database the result is an empty string;
// with one but nothing selected it is a table holding the head row only.
XJString NGViewCase::GetSelectedElementsInfo(const XJIntArray* indices, bool details) const
{
    using namespace ng_pick_info;
    using namespace ng_pick_info_tables;
    if (!GetDatabase())
        return XJString();
    const XJSelectionManager* selection = GetSelectionManager();
    const XJDataResultInfo* fringe = FringeInfo(*this);

    // The counts handed to HeadRow below are the lengths of these two arrays and must be changed
    // with them, as must the cells of the data rows.
    static const char* const withDetails[] = {"ID", "Index", "Element type", "Part"};
    static const char* const without[] = {"ID", "Element type", "Part"};
    XJString html = MakeTableStart();
    html += details ? HeadRow(*this, withDetails, 4, true) : HeadRow(*this, without, 3, true);
    html += FringeHead(fringe) + "</tr>";

    const XJIntArray walk = ItemsToWalk(selection, indices);
    for (int k = 0; k < walk.GetNumItems(); ++k)
    {
        const XJSelectItem* item = selection->GetItem(walk[k]);
        ElementRow row;
        // An item that is gone or no longer resolves is passed over, so the table can have fewer
        // rows than the selection has items.
        if (!item || !ResolveElementRow(*this, *item, false, row))
            continue;
        const int type = row.type;
        if (details)
            html += XJString::Format(
                "<tr> <td>%s</td> <td>%d %s %d</td> <td>%s (%d nodes)</td> <td>%s</td>",
                ~row.idText, row.element + 1, ~Translate("of"), row.r.frame->GetNumElements(),
                ~TypeName(type), TypeNumNodes(type), ~row.r.partName);
        else
            html += XJString::Format("<tr> <td>%s</td> <td>%s (%d nodes)</td> <td>%s</td>",
                                     ~row.idText, ~TypeName(type), TypeNumNodes(type),
                                     ~row.r.partName);
        // Tests fringe and not row.hasValues, so that under a fringe head a part without values
        // still gets its cell, reading "N/A", and the columns stay aligned.
        if (fringe)
            html += ValueCell(*this, row.hasValues, row.value, row.interpolated) + "</tr>";
    }
    html += "</table>";
    return html;
}

// Builds the table for nodes picked as part of an element. It differs from the plain node table in
// that the fringe value belongs to the element and local node together, so a node shared by two
// elements can appear twice with different values.
XJString NGViewCase::GetSelectedElementNodesInfo(const XJIntArray* indices, bool details) const
{
    using namespace ng_pick_info;
    using namespace ng_pick_info_tables;
    if (!GetDatabase())
        return XJString();
    const XJSelectionManager* selection = GetSelectionManager();
    const XJDataResultInfo* fringe = FringeInfo(*this);

    static const char* const withDetails[] = {"Elt ID", "Elt index", "Local idx", "Elt type",
                                              "Node ID"};
    static const char* const without[] = {"Elt ID", "Local idx", "Node ID"};
    XJString html = MakeTableStart();
    // The heads are requested unclosed because the coordinate heads that follow start by closing
    // the last cell.
    html += details ? HeadRow(*this, withDetails, 5, false) : HeadRow(*this, without, 3, false);
    html += XJString("</b></td> <td><b>X</b></td> <td><b>Y</b></td> <td><b>Z</b></td> <td><b>") +
            Translate("Part") + "</b></td>";
    html += FringeHead(fringe) + "</tr>";

    const XJIntArray walk = ItemsToWalk(selection, indices);
    for (int k = 0; k < walk.GetNumItems(); ++k)
    {
        const XJSelectItem* item = selection->GetItem(walk[k]);
        ElementRow row;
        if (!item || !ResolveElementRow(*this, *item, true, row))
            continue;
        const ResolvedItem& r = row.r;
        const int element = row.element;
        const int type = row.type;
        const XJString x = FormatNumber(row.x);
        const XJString y = FormatNumber(row.y);
        const XJString z = FormatNumber(row.z);
        const XJString& eltText = row.idText;
        const XJString& nodeText = row.nodeText;
        const int local = row.local;
        // Indices are stored from 0 and shown from 1: local node 0 of an 8-node element is printed
        // as 1 of 8, the total coming from the element type.
        if (details)
            html +=
                XJString::Format("<tr> <td>%s</td> <td>%d %s %d</td> <td>%d %s %d</td> "
                                 "<td>%s</td> <td>%s</td> <td>%s</td> <td>%s</td> "
                                 "<td>%s</td> <td>%s</td>",
                                 ~eltText, element + 1, ~Translate("of"), r.fem->GetNumElements(),
                                 local + 1, ~Translate("of"), TypeNumNodes(type), ~TypeName(type),
                                 ~nodeText, ~x, ~y, ~z, ~r.partName);
        else
            html += XJString::Format("<tr> <td>%s</td> <td>%d %s %d</td> <td>%s</td> <td>%s</td> "
                                     "<td>%s</td> <td>%s</td> <td>%s</td>",
                                     ~eltText, local + 1, ~Translate("of"), TypeNumNodes(type),
                                     ~nodeText, ~x, ~y, ~z, ~r.partName);
        if (fringe)
            html += ValueCell(*this, row.hasValues, row.value, row.interpolated) + "</tr>";
    }
    html += "</table>";
    return html;
}

// Builds the table of selected nodes, including points on iso surfaces and cut planes. Beyond the
// fringe value, the detailed form adds a column for each shown vector result and one for the
// displacement.
XJString NGViewCase::GetSelectedNodesInfo(const XJIntArray* indices, bool details) const
{
    using namespace ng_pick_info;
    using namespace ng_pick_info_tables;
    if (!GetDatabase())
        return XJString();
    const XJSelectionManager* selection = GetSelectionManager();
    const XJDatabaseMetaData* meta = MetaData(*this);
    const XJFrameGenerator* generator = GetFrameGenerator();
    const XJDataResultInfo* fringe = FringeInfo(*this);

    XJResultIDArray vectorIDs;
    const XJDataResultInfo* displacementInfo = nullptr;
    // Both stay empty unless details are wanted and a generator exists. The head loop and the row
    // loop depend on these same two variables, which keeps heads and cells in step.
    if (details && generator)
    {
        vectorIDs = generator->GetVectorResultIDs();
        // A displacement id of -1 means none is chosen. If the metadata does not describe the
        // chosen one, the pointer stays null and the column is left out.
        if (generator->GetDisplacementResultID() != -1)
            displacementInfo = FindInfo(meta ? &meta->m_apDisplacementInfo : nullptr,
                                        generator->GetDisplacementResultID());
    }

    static const char* const withDetails[] = {"ID", "Index", "Part"};
    static const char* const without[] = {"ID", "Part"};
    XJString html = MakeTableStart();
    html += details ? HeadRow(*this, withDetails, 3, false) : HeadRow(*this, without, 2, false);
    html += "</b></td> <td><b>X</b> <td><b>Y</b> <td><b>Z</b></td>";
    html += FringeHead(fringe);
    for (int v = 0; v < vectorIDs.GetNumItems(); ++v)
    {
        const int id = vectorIDs.Get(v).resultID;
        // A vector result that the metadata does not describe still gets a column, headed by its
        // id number, because its values may exist all the same.
        html +=
            XJString::Format("<td><b>%s</b></td>",
                             ~ResultName(FindInfo(meta ? &meta->m_apVectorInfo : nullptr, id), id));
    }
    if (displacementInfo)
        html += XJString::Format("<td><b>%s</b></td>", ~displacementInfo->m_sName);
    html += "</tr>";
    const bool anyValueColumn = fringe || vectorIDs.GetNumItems() > 0 || displacementInfo;

    const XJIntArray walk = ItemsToWalk(selection, indices);
    for (int k = 0; k < walk.GetNumItems(); ++k)
    {
        const XJSelectItem* item = selection->GetItem(walk[k]);
        if (!item)
            continue;
        NodeRow row;
        if (!ResolveNodeRow(*this, *item, row))
            continue;
        const bool derived = row.derived;
        const ResolvedItem& r = row.r;
        const int node = row.node;
        const XJString& idText = row.idText;
        const XJString& partName = row.partName;
        const float x = row.x;
        const float y = row.y;
        const float z = row.z;
        // A derived point has no node index, so its "N/A" text fills both the ID and the index
        // column. The part pointer is empty in this case, and the branch below that asks it for
        // the node count must not be taken.
        if (details && derived)
            html += XJString::Format(
                "<tr> <td>%s</td> <td>%s</td> <td>%s</td> <td>%s</td> <td>%s</td> <td>%s</td>",
                ~idText, ~idText, ~partName, ~FormatNumber(x), ~FormatNumber(y), ~FormatNumber(z));
        else if (details)
            html +=
                XJString::Format("<tr> <td>%s</td> <td>%d %s %d</td> <td>%s</td> <td>%s</td> "
                                 "<td>%s</td> <td>%s</td>",
                                 ~idText, node + 1, ~Translate("of"), r.part->GetNumNodes(),
                                 ~partName, ~FormatNumber(x), ~FormatNumber(y), ~FormatNumber(z));
        else
            html += XJString::Format(
                "<tr> <td>%s</td> <td>%s</td> <td>%s</td> <td>%s</td> <td>%s</td>", ~idText,
                ~partName, ~FormatNumber(x), ~FormatNumber(y), ~FormatNumber(z));

        if (fringe)
        {
            // A point on a derived part has the value its polygon gives
            // there, always interpolated; none is an undefined value.
            if (derived)
                html += XJString::Format("<td>%s</td>", ~ValueText(*this, row.value, true));
            else
                html += ValueCell(*this, row.hasValues, row.value, row.interpolated);
        }
        for (int v = 0; v < vectorIDs.GetNumItems(); ++v)
        {
            // Every vector column of a derived point shows the derived
            // part's one vector there.
            if (derived)
            {
                html += XJString::Format("<td>%s</td>", IsUndefined(row.vx)
                                                            ? ~Translate("Undefined")
                                                            : ~FormatVector(row.vx, row.vy, row.vz));
                continue;
            }
            const XJDataVectorResult* vectors =
                derived || !r.model ? nullptr : r.model->GetVectorResultByID(vectorIDs.Get(v));
            // Null when the model has no such vector result or the result does not cover this
            // part; both cases print "N/A".
            const XJVectorArray* array = vectors ? vectors->GetPartVectors(r.partKey) : nullptr;
            if (!array)
                html += XJString("<td>") + Translate("N/A") + "</td>";
            else if (node >= array->GetNumItems())
                html += XJString("<td>") + Translate("Undefined") + "</td>";
            else
            {
                const XJVector& vec = (*array)[node];
                // Only the x component is tested; an undefined vector is recognised by it alone,
                // as in the branch for derived points.
                html += XJString::Format("<td>%s</td>", IsUndefined(vec.x)
                                                            ? ~Translate("Undefined")
                                                            : ~FormatVector(vec.x, vec.y, vec.z));
            }
        }
        if (displacementInfo)
        {
            // The displacements are taken from the first set of the model. Derived points and
            // models without any set get null, which the tests below carry through to "N/A".
            const XJDataDisplacements* displacements =
                derived || !r.model || r.model->GetNumDisplacements() <= 0
                    ? nullptr
                    : r.model->GetDisplacements(0);
            const XJDataPartDisplacements* part =
                displacements ? displacements->GetPartDisplacements(r.partKey) : nullptr;
            const XJNodes* moved = part ? part->GetNodes() : nullptr;
            // The displacement is worked out as the moved node minus the node now displayed, so
            // both node lists are needed.
            const XJNodes* shown =
                r.part ? XJDisplayNodes::GetNodes(r.part->GetDisplayNodes()) : nullptr;
            // Each list is checked for the index separately, because the two come from different
            // sources and need not have the same length.
            if (!moved || !moved->IsValidIndex(node) || !shown || !shown->IsValidIndex(node))
                html += XJString("<td>") + Translate("N/A") + "</td>";
            else
            {
                XJNode record;
                moved->GetNode(node, &record);
                XJNode at;
                shown->GetNode(node, &at);
                const XJVector position(at.x, at.y, at.z);
                // A scale factor of 0 is replaced by 1 so that the division below stays defined.
                // With a factor of 10, a moved x of 2.5 and a shown x of 2.0, the table gives (2.5
                // - 2.0) / 10 = 0.05.
                const float scale = part->GetScaleFactor() != 0.0f ? part->GetScaleFactor() : 1.0f;
                html +=
                    XJString::Format("<td>%s</td>", ~FormatVector((record.x - position.x) / scale,
                                                                  (record.y - position.y) / scale,
                                                                  (record.z - position.z) / scale));
            }
        }
        if (anyValueColumn)
            html += "</tr>";
    }
    html += "</table>";
    return html;
}
