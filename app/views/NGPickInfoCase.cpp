// The case page, the selection page the selection pane shows, the page of
// one selected item and the page of one picked polygon.
#include "NGPickInfo.h"
#include "NGViewCase.h"

#include "XJOBoundingBox.h"
#include "XJODataFEMModel.h"
#include "XJODataInterface.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataPartResults.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJOFrame.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJOPick.h"
#include "XJOSelection.h"

namespace ng_pick_info_case
{

const char* ItemTypeName(int type, bool plural)
{
    static const char* const one[] = {
        "None",         "Node",          "Polygon",           "Polygon Edge", "Element",
        "Element Node", "Element Face",  "Element Face Node", "Element Edge", "Part",
        "Intersection", "3D coordinate", "2D coordinate"};
    static const char* const many[] = {
        "None",          "Nodes",          "Polygons",           "Polygon Edges", "Elements",
        "Element Nodes", "Element Faces",  "Element Face Nodes", "Element Edges", "Parts",
        "Intersections", "3D coordinates", "2D coordinates"};
    if (type < 0 || type > 12)
        return "Unknown";
    return plural ? many[type] : one[type];
}

const char* AnalysisTypeName(int type)
{
    static const char* const names[] = {"Static", "Transient", "Modal", "Non-Linear", "Other"};
    return type >= 0 && type < 5 ? names[type] : "Unknown";
}

template <class List> int CountNonGroups(const List& list)
{
    int n = 0;
    for (int i = 0; i < list.GetNumItems(); ++i)
        if (list[i] && !list[i]->m_bGroup)
            ++n;
    return n;
}

} // namespace ng_pick_info_case

XJString NGViewCase::GetCaseInfo() const
{
    using namespace ng_pick_info_case;
    const XJDatabase* database = GetDatabase();
    if (!database)
        return Translate("<p>No data base assigned to this case</p>");
    const XJDatabaseMetaData* meta = database->GetMetaData();
    const XJDataInterface* dataInterface = database->GetInterface();
    if (!dataInterface || !database->IsOpen() || !meta)
        return Translate("<p>No interface open</p>");

    XJString html = MakeSectionHeader(Translate("Case information"));
    html += "<table><tr>";
    html += MakeLabelIntCells(Translate("Num. frames:"), GetNumFrames(), XJString());
    XJBoundingBox box;
    if (!GetBoundingBox(box, 0, false, false, false))
        box.SetMinMax(XJVector(3.4028235e38f, 3.4028235e38f, 3.4028235e38f),
                      XJVector(3.4028235e38f, 3.4028235e38f, 3.4028235e38f));
    html += "</tr><tr>";
    html += MakeLabelVectorCells(Translate("Bounding box min:"), box.GetMin().x, box.GetMin().y,
                                 box.GetMin().z);
    html += "</tr><tr>";
    html += MakeLabelVectorCells(Translate("Bounding box Max:"), box.GetMax().x, box.GetMax().y,
                                 box.GetMax().z);
    html += "</tr></table>";

    html += MakeSectionHeader(Translate("Analysis information"));
    html += "<table><tr>";
    html += MakeLabelCells(Translate("Name:"), database->GetName(), XJString(), 0);
    html += "</tr><tr>";
    html += MakeLabelCells(Translate("Interface name:"),
                           dataInterface->GetInterfaceInfo().m_sKindName, XJString(), 0);
    html += "</tr><tr>";
    html += MakeLabelCells(Translate("Analysis title:"), meta->m_sAnalysisTitle, XJString(), 0);
    html += "</tr><tr>";
    html += MakeLabelCells(Translate("Analysis type:"),
                           Translate(AnalysisTypeName(meta->m_analysisType)), XJString(), 0);
    if (!meta->m_sAnalysisDescription.IsBlank())
    {
        html += "</tr><tr>";
        html += MakeLabelCells(Translate("Analysis descr.:"), meta->m_sAnalysisDescription,
                               XJString(), 2);
    }
    html += "</tr><tr>";
    XJString files;
    const XJStringArray& names = database->GetFileNames();
    for (int i = 0; i < names.GetNumItems(); ++i)
        files += XJString(i ? ", " : "") + names[i];
    html += MakeLabelCells(Translate("Filename:"), files, XJString(), 2);
    html += "</tr></table>";

    html += MakeSectionHeader(Translate("Analysis statistics"));
    html += "<table><tr>";
    html += MakeLabelIntCells(Translate("Num. models:"), meta->m_apFEMModelInfo.GetNumItems(),
                              XJString());
    html += "</tr><tr>";
    html += MakeLabelIntCells(Translate("Num. geometries:"),
                              meta->m_apFEMGeometryInfo.GetNumItems(), XJString());
    html += "</tr><tr>";
    html += MakeLabelCells(Translate("Num. states:"),
                           XJString::Format("%d (%d %s)", CountNonGroups(meta->m_apStateInfo),
                                            database->GetNumStates(), ~Translate("loaded")),
                           XJString(), 0);
    const struct
    {
        const char* label;
        const XJDataResultInfoINPArray* list;
    } results[] = {{"Num. scalars:", &meta->m_apScalarInfo},
                   {"Num. vectors:", &meta->m_apVectorInfo},
                   {"Num. displacements:", &meta->m_apDisplacementInfo},
                   {"Num. visibilities:", &meta->m_apVisibilityResultInfo}};
    for (const auto& row : results)
    {
        html += "</tr><tr>";
        html += MakeLabelIntCells(Translate(row.label), CountNonGroups(*row.list), XJString());
    }
    html += "</tr><tr>";
    html += MakeLabelIntCells(Translate("Num. transformations:"),
                              meta->m_apTransformationInfo.GetNumItems(), XJString());
    html += "</tr><tr>";
    html += MakeLabelIntCells(Translate("Num. sets:"), meta->m_apSetInfo.GetNumItems(), XJString());
    html += "</tr></table>";
    return html;
}

XJString NGViewCase::GetSelectionInfo(const XJIntArray* indices, bool details) const
{
    using namespace ng_pick_info_case;
    const XJSelectionManager* selection = GetSelectionManager();
    const int count = indices ? indices->GetNumItems() : 0;
    if (count == 0 || !selection || selection->GetNumItems() == 0)
        return Translate("<p>No items selected</p>");
    const int type = selection->GetItemType();
    if (count == 1)
    {
        const int index = (*indices)[0];
        // An index the selection no longer holds describes nothing.
        if (index < 0 || index >= selection->GetNumItems() || !selection->GetItem(index))
            return Translate("<p>No items selected</p>");
        return GetSelectItemInfo(type, *selection->GetItem(index), details);
    }
    XJString html = MakeDetailsHeader(
        XJString::Format("%d %s", count, ~Translate(ItemTypeName(type, true))), !details);
    switch (type)
    {
    case XJ_PICK_NODE:
        html += GetSelectedNodesInfo(indices, details);
        break;
    case XJ_PICK_ELEMENT:
        html += GetSelectedElementsInfo(indices, details);
        break;
    case XJ_PICK_ELEMENT_NODE:
        html += GetSelectedElementNodesInfo(indices, details);
        break;
    case XJ_PICK_3D_COORDINATE:
        html += MakeCoordinateTable(indices, details);
        break;
    default:
        break;
    }
    return html;
}

XJString NGViewCase::GetSelectItemInfo(int itemType, const XJSelectItem& item, bool details) const
{
    using namespace ng_pick_info_case;
    if (item.m_nPartType == XJ_PICK_PART_ISO_SURFACE ||
        item.m_nPartType == XJ_PICK_PART_CUT_PLANE || item.m_nPartType == XJ_PICK_PART_ISO_VOLUME)
        // This page has no details link of its own: it always names its
        // object.
        return GetDerivedItemInfo(item, true);
    if (item.m_nPartType != XJ_PICK_PART_MODEL)
        // Cut surfaces and traces have no page of their own: one paragraph
        // naming the item stands for it.
        return XJString::Format("<p>%s</p>", ~XJSelectItemDescription(item, itemType));
    XJString html =
        MakeDetailsHeader(XJString::Format("%s: %s", ~Translate(ItemTypeName(itemType, false)),
                                           ~XJSelectItemText(item, itemType)),
                          !details);
    switch (itemType)
    {
    case XJ_PICK_NODE:
        html += GetNodeInfo(item, false, details);
        break;
    case XJ_PICK_POLYGON:
        html += GetPolygonInfo(item, details);
        break;
    case XJ_PICK_POLYGON_EDGE:
        html += XJString::Format("%s: %d (%s %d)", ~Translate("Polygon edge"), item.m_iEdgeIndex,
                                 ~Translate("Part"), item.m_part.second);
        break;
    case XJ_PICK_ELEMENT:
        html += GetElementInfo(item, false, details);
        break;
    case XJ_PICK_ELEMENT_NODE:
        html += GetElementNodeInfo(item, false, details);
        break;
    case XJ_PICK_ELEMENT_FACE:
        html += XJString::Format("%s: %d, %d (%s %d)", ~Translate("Element Face"),
                                 item.m_element.second, int(item.m_nElementFace) + 1,
                                 ~Translate("Part"), item.m_part.second);
        break;
    case XJ_PICK_ELEMENT_FACE_NODE:
        html += XJString::Format("%s: %d, %d (%s %d)", ~Translate("Element Face Node"),
                                 item.m_element.second, int(item.m_nElementFaceNode),
                                 ~Translate("Part"), item.m_part.second);
        break;
    case XJ_PICK_PART:
        html += XJString::Format("%s: %d", ~Translate("Part"), item.m_part.second);
        break;
    case XJ_PICK_3D_COORDINATE:
        html += GetCoordinateItemInfo(item, details);
        break;
    default:
        break;
    }
    return html;
}

XJString NGViewCase::GetPolygonInfo(const XJSelectItem& item, bool details) const
{
    using namespace ng_pick_info;
    const XJFrame* frame = GetFrame(item.m_frame.first);
    if (!frame)
        return Translate("<p>No Frame</p>");
    const int partIndex = item.m_part.first;
    const XJPart* part =
        partIndex >= 0 && partIndex < frame->GetNumParts() ? frame->GetPart(partIndex) : nullptr;
    if (!part)
        return Translate("<p>No Part</p>");
    const XJPartIFS* ifs = part->GetPartIFS();
    if (!ifs || !ifs->GetIFS())
        return Translate("<p>No Part IFS</p>");

    const XJString partName =
        PartName(*this, XJPartKey(part->GetDataPartGeometryID(), part->GetDataPartID()));
    const XJPartScalarResult* scalar = part->GetScalarResult();
    const XJDataPartScalarResult* values = scalar ? scalar->GetDataPartResult() : nullptr;
    const XJDatabaseMetaData* meta = MetaData(*this);
    const XJDataResultInfo* info =
        values && meta ? FindInfo(&meta->m_apScalarInfo, scalar->GetResultID().resultID) : nullptr;

    const int numPolygons = ifs->GetNumPolygons();
    const int polygonIndex = item.m_iPolygonIndex;
    XJPolygon polygon;
    const bool havePolygon =
        polygonIndex >= 0 && polygonIndex < numPolygons && ifs->GetPolygon(polygonIndex, polygon);
    const int numNodes = havePolygon ? polygon.GetNumNodes() : 0;

    XJString html = "<table><tr>";
    html += MakeLabelCountCells(Translate("Index:"), polygonIndex + 1, numPolygons);
    html += MakeLabelIntCells(Translate("Num nodes:"), numNodes, XJString());
    html += "</tr><tr>";
    html += MakeLabelCells(Translate("Part:"), partName, XJString::Format("PART,%s", ~partName), 0);
    if (values && info && values->GetMapping() == XJ_RM_PER_POLYGON)
    {
        const float value = values->GetValue(polygonIndex);
        html += MakeLabelCells(info->m_sName + ":",
                               IsUndefined(value) ? Translate("Undefined")
                                                  : FormatResultValue(false, value),
                               XJString(), 0);
    }
    html += "</tr></table>";
    if (!details)
        return html;

    html += MakeSectionHeader(Translate("Polygon nodes"));
    html += MakeTableStart();
    html += XJString("<tr><td><b>") + Translate("Index") + "</b></td> <td><b>" +
            Translate("Node ID") +
            "</b></td> <td><b>X</b></td> <td><b>Y</b></td> <td><b>Z</b></td>";
    if (values && info)
        html += XJString::Format("<td><b>%s</b></td>", ~info->m_sName);
    html += "</tr>";
    const XJIntArray* list = havePolygon ? polygon.GetNodeList() : nullptr;
    for (int i = 1; list && i <= list->GetNumItems(); ++i)
    {
        const int index = (*list)[i - 1];
        XJNode node;
        node.x = node.y = node.z = 3.4028235e38f;
        if (index >= 0 && index < part->GetNumNodes())
            part->GetNode(index, node, false);
        const XJString nodeText = XJSelectItemIDText(node.id, index, partIndex);
        html +=
            XJString::Format("<tr> <td>%d</td> <td>%s</td> <td>%s</td> <td>%s</td> <td>%s</td>", i,
                             ~MakeItemLink("NODE", nodeText, item.m_part.second),
                             ~FormatNumber(node.x), ~FormatNumber(node.y), ~FormatNumber(node.z));
        if (values && info)
        {
            bool interpolated = false;
            const float value = NodeValue(values, index, &interpolated);
            html += XJString::Format("<td>%s</td>", ~ValueText(*this, value, interpolated));
        }
        html += "</tr>";
    }
    html += "</table>";
    return html;
}
