// The tables of the selected items that "rep addtable" sends to the report
// builder: one row per node, element, element node or picked point, read
// through the resolver the case's own selection pages use.
#include "NGCMExport.h"

#include "NGGlobals.h"
#include "NGPickInfo.h"
#include "NGViewCase.h"

#include "XJReporterTables.h"

#include "XJODataFEMGeometry.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOPart.h"
#include "XJOPick.h"
#include "XJOSelection.h"
#include "XJOStringArray.h"
#include "XJOValueTypes.h"

#include <initializer_list>

namespace ng_cm_selection_table
{
// The fringe result's column: its name, when the case's generator has a
// current scalar result.
bool ResultColumn(const NGViewCase& c, XJString& head)
{
    using namespace ng_pick_info;
    const XJFrameGenerator* generator = c.GetFrameGenerator();
    // A default-constructed id stands for no fringe result, and the table then has no value
    // column.
    if (!generator || generator->GetFringeResultID() == XJResultID())
        return false;
    const int id = generator->GetFringeResultID().resultID;
    // Without metadata FindInfo gets a null list, and ResultName still receives the numeric id to
    // build a heading from.
    const XJDatabaseMetaData* meta = MetaData(c);
    head = ResultName(FindInfo(meta ? &meta->m_apScalarInfo : nullptr, id), id);
    return true;
}

// The header, with the result column when there is one; tells which.
bool AddHead(const NGViewCase& c, XJStringArray head, XJReporterTableData& table)
{
    // The head is a copy, so the added heading does not reach the caller's array. The caller must
    // hand the returned flag to AddValueRow for each row, or the rows would not line up with the
    // header.
    XJString result;
    const bool withResult = ResultColumn(c, result);
    if (withResult)
        head.Add(result);
    table.AddRow(head);
    return withResult;
}

// A row, ended with its value (or "N/A" when the part has no values of the
// result) when the table has the result column.
template <class Resolved>
void AddValueRow(const NGViewCase& c, XJStringArray cells, bool withResult, const Resolved& row,
                 XJReporterTableData& table)
{
    // Exactly one cell is added when the header has the result column and none otherwise, which
    // keeps the row as wide as the header.
    if (withResult)
        cells.Add(row.hasValues ? ng_pick_info::ValueText(c, row.value, row.interpolated)
                                : c.Translate("N/A"));
    table.AddRow(cells);
}

// Turns a zero-based index into a position for the reader: index 4 with a count of 120 gives "5 of
// 120".
XJString Of(int index, int count)
{
    return XJString::Format("%i of %i", index + 1, count);
}

// Gives null for a row number outside the selection or a case without a selection manager, and the
// table builders skip such rows.
const XJSelectItem* ItemAt(const NGViewCase& c, int index)
{
    const XJSelectionManager* selection = c.GetSelectionManager();
    return selection && index >= 0 && index < selection->GetNumItems() ? selection->GetItem(index)
                                                                        : nullptr;
}

// Keeps the cells in the order written, and the builders append their optional columns afterwards.
XJStringArray Row(std::initializer_list<XJString> cells)
{
    XJStringArray row;
    for (const XJString& cell : cells)
        row.Add(cell);
    return row;
}
} // namespace ng_cm_selection_table

// Fails only without a database, before the header is added, so the table is then untouched. Items
// that cannot be resolved are left out, which means the table can have fewer rows than there are
// items.
bool NGCMExport::AddNodeSelectionTable(const NGViewCase& c, const XJIntArray& items, bool details,
                                       XJReporterTableData& table)
{
    using namespace ng_cm_selection_table;
    using namespace ng_pick_info;
    if (!c.GetDatabase())
        return false;
    // The cells of each row below must follow this order: the fixed columns, then the index, then
    // the result value.
    XJStringArray head = Row({"ID", "Part", "X", "Y", "Z"});
    if (details)
        head.Add(XJString("Index"));
    const bool withResult = AddHead(c, head, table);
    for (int k = 0; k < items.GetNumItems(); ++k)
    {
        const XJSelectItem* item = ItemAt(c, items[k]);
        NodeRow row;
        if (!item || !ResolveNodeRow(c, *item, row))
            continue;
        XJStringArray cells = Row({row.idText, row.partName, c.FormatNumber(row.x),
                                   c.FormatNumber(row.y), c.FormatNumber(row.z)});
        // A derived node gets "N/A" in place of a position among its part's nodes.
        if (details)
            cells.Add(row.derived ? c.Translate("N/A") : Of(row.node, row.r.part->GetNumNodes()));
        AddValueRow(c, cells, withResult, row, table);
    }
    return true;
}

// The optional index stands between the id and the element type here, not after the fixed columns
// as in the node table. That is why the header and the rows are built up step by step in the same
// order.
bool NGCMExport::AddElementSelectionTable(const NGViewCase& c, const XJIntArray& items,
                                          bool details, XJReporterTableData& table)
{
    using namespace ng_cm_selection_table;
    using namespace ng_pick_info;
    if (!c.GetDatabase())
        return false;
    XJStringArray head = Row({"ID"});
    if (details)
        head.Add(XJString("Index"));
    head.Add(XJString("Element type"));
    head.Add(XJString("Part"));
    const bool withResult = AddHead(c, head, table);
    for (int k = 0; k < items.GetNumItems(); ++k)
    {
        const XJSelectItem* item = ItemAt(c, items[k]);
        ElementRow row;
        // The element node table passes true here and then also reads the local node, its id text
        // and its coordinates from the row.
        if (!item || !ResolveElementRow(c, *item, false, row))
            continue;
        XJStringArray cells = Row({row.idText});
        // The position is counted among the elements of the whole frame, not of the element's
        // part.
        if (details)
            cells.Add(Of(row.element, row.r.frame->GetNumElements()));
        cells.Add(XJString::Format("%s (%i nodes)", ~TypeName(row.type), TypeNumNodes(row.type)));
        cells.Add(row.r.partName);
        AddValueRow(c, cells, withResult, row, table);
    }
    return true;
}

// A row stands for one node as seen from one element, so a node that two selected elements share
// can appear twice under different element ids.
bool NGCMExport::AddElementNodeSelectionTable(const NGViewCase& c, const XJIntArray& items,
                                              bool details, XJReporterTableData& table)
{
    using namespace ng_cm_selection_table;
    using namespace ng_pick_info;
    if (!c.GetDatabase())
        return false;
    XJStringArray head = Row({"Elt ID", "Local idx", "Node ID", "X", "Y", "Z", "Part"});
    if (details)
    {
        head.Add(XJString("Index"));
        head.Add(XJString("Elt type"));
    }
    const bool withResult = AddHead(c, head, table);
    for (int k = 0; k < items.GetNumItems(); ++k)
    {
        const XJSelectItem* item = ItemAt(c, items[k]);
        ElementRow row;
        if (!item || !ResolveElementRow(c, *item, true, row))
            continue;
        // The local index is shown against the node count of the element type: local 2 in a type
        // with 8 nodes gives "3 of 8".
        XJStringArray cells =
            Row({row.idText, Of(row.local, TypeNumNodes(row.type)), row.nodeText,
                 c.FormatNumber(row.x), c.FormatNumber(row.y), c.FormatNumber(row.z),
                 row.r.partName});
        if (details)
        {
            cells.Add(Of(row.element, row.r.fem->GetNumElements()));
            cells.Add(TypeName(row.type));
        }
        AddValueRow(c, cells, withResult, row, table);
    }
    return true;
}

// The table has no result column even when fringes are shown, so the header is added directly and
// not through AddHead.
bool NGCMExport::AddCoordinateSelectionTable(const NGViewCase& c, const XJIntArray& items,
                                             bool details, XJReporterTableData& table)
{
    using namespace ng_cm_selection_table;
    using namespace ng_pick_info;
    if (!c.GetDatabase())
        return false;
    XJStringArray head = Row({"X", "Y", "Z"});
    if (details)
        head.Add(XJString("Part"));
    table.AddRow(head);
    for (int k = 0; k < items.GetNumItems(); ++k)
    {
        const XJSelectItem* item = ItemAt(c, items[k]);
        ResolvedItem r;
        // The item is resolved only to make sure that its frame, part and geometry can be found,
        // and to get the part name.
        if (!item || Resolve(c, *item, false, r) == kNoFrame || !r.part || !r.fem)
            continue;
        // The coordinates are the ones stored with the picked item, not those of a nearby node.
        const XJVector& p = item->m_coordinate;
        XJStringArray cells = Row({c.FormatNumber(p.x), c.FormatNumber(p.y), c.FormatNumber(p.z)});
        if (details)
            cells.Add(r.partName);
        table.AddRow(cells);
    }
    return true;
}

// One item type holds for the whole selection, so a table never mixes kinds. A case without a
// selection manager gives -1 and takes the default branch, which returns true with no rows added.
bool NGCMExport::BuildSelectionTable(const NGViewCase& c, const XJIntArray& items, bool details,
                                     XJReporterTableData& table)
{
    const XJSelectionManager* selection = c.GetSelectionManager();
    switch (selection ? selection->GetItemType() : -1)
    {
    case XJ_PICK_NODE:
        return AddNodeSelectionTable(c, items, details, table);
    case XJ_PICK_ELEMENT:
        return AddElementSelectionTable(c, items, details, table);
    case XJ_PICK_ELEMENT_NODE:
        return AddElementNodeSelectionTable(c, items, details, table);
    case XJ_PICK_3D_COORDINATE:
        return AddCoordinateSelectionTable(c, items, details, table);
    default:
        // Kinds without rows of their own: an empty table, not a failure.
        return true;
    }
}

bool NGCMExport::BuildSelectionTable(XJReporterTableData& table)
{
    // The rows the user highlighted, in the pane's order; none without it.
    XJIntArray items;
    // Stays false unless the selection pane sets it.
    bool details = false;
    NGGetSelectionPaneRows(items, &details);
    NGViewCase* viewCase = GetActiveCase(true);
    return viewCase && BuildSelectionTable(*viewCase, items, details, table);
}
