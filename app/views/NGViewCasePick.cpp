// The view case's picking and measuring services: what is picked and its
// prompt, the frozen node, cut-plane statistics, the one selected iso
// object, and the reader hooks.
#include "NGViewCase.h"

#include "NGFEMReader.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPropVal.h"
#include "NGStoredItems.h"
#include "NGUILink.h"
#include "NGViewCaseOCManager.h"

#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataMetaData.h"
#include "XJODataModelResults.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJODataPartResults.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOGeometryMath.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOPartDisplacements.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJOPick.h"
#include "XJOSelection.h"
#include "XJOViewSettings.h"

#include <cmath>

namespace ng_view_case_pick
{
// Null for a case without frames, so callers need no count of their own.
const XJFrame* FirstFrame(const NGViewCase& viewCase)
{
    return viewCase.GetNumFrames() > 0 ? viewCase.GetFrame(0) : nullptr;
}

const XJDatabaseMetaData* MetaOf(const NGViewCase& viewCase)
{
    const XJDatabase* database = viewCase.GetDatabase();
    return database ? database->GetMetaData() : nullptr;
}

// Tests compare with the lower limit rather than with the mark itself, so a mark slightly changed
// by rounding still counts as undefined.
const float kUndefinedLimit = 2.99e38f;
const float kUndefinedValue = 3.4028235e38f;

// Only the geometry and part ids decide; the model and state ids may be unset.
bool IsDefinedIdentity(const XJIdQuad& identity)
{
    return identity.geometryID >= 0 && identity.partID >= 0;
}

// One display part's share of the statistics.
void AddPartStatistics(const XJPart& part, float& resultant, float& area, double& sum, int& count,
                       int& polygons, int& nodes)
{
    polygons += part.GetNumPolygons();
    nodes += part.GetNumNodes();
    const XJPartScalarResult* result = part.GetScalarResult();
    const XJDataPartScalarResult* data = result ? result->GetDataPartResult() : nullptr;
    const XJFloatArray* values = data ? data->GetValues() : nullptr;
    if (values)
    {
        // This sum feeds the average and takes each defined value once, without regard to area.
        // The resultant below is weighted by area instead.
        for (int i = 0; i < values->GetNumItems(); ++i)
            if ((*values)[i] <= kUndefinedLimit)
            {
                sum += (*values)[i];
                ++count;
            }
    }

    const XJDisplayNodes* displayNodes = part.GetDisplayNodes();
    const XJPartIFS* partIFS = part.GetPartIFS();
    const XJIFS* ifs = partIFS ? partIFS->GetIFS() : nullptr;
    const float* xyz = displayNodes ? displayNodes->GetCoordinates() : nullptr;
    // A part without coordinates or polygons has already given its counts and its values to the
    // sum; only its area and resultant are missing.
    if (!xyz || !ifs)
        return;
    const int numNodes = displayNodes->GetNumNodes();
    for (int p = 0; p < ifs->GetNumPolygons(); ++p)
    {
        const int n = ifs->GetPolygonNodeCount(p);
        if (n <= 2)
            continue;
        const int* poly = ifs->GetPolygonNodes(p);
        double cross[3] = {0.0, 0.0, 0.0};
        bool inside = true;
        for (int k = 0; k < n; ++k)
        {
            const int a = poly[k];
            // The remainder joins the last node back to the first, because the sum gives the area
            // only for a closed outline.
            const int b = poly[(k + 1) % n];
            if (a < 0 || b < 0 || a >= numNodes || b >= numNodes)
            {
                // A node index out of range drops the whole polygon. Its cross products are still
                // in local variables, so nothing partial reaches the totals.
                inside = false;
                break;
            }
            const float* pa = xyz + 3 * a;
            const float* pb = xyz + 3 * b;
            // Each edge adds the cross product of its end points, and half the length of the sum
            // is the area. For the unit square (0,0), (1,0), (1,1), (0,1) the z terms are 0, 1, 1
            // and 0, so the area is 2 / 2 = 1. Double precision matters because far from the
            // origin the terms are large and nearly cancel.
            cross[0] += double(pa[1]) * pb[2] - double(pa[2]) * pb[1];
            cross[1] += double(pa[2]) * pb[0] - double(pa[0]) * pb[2];
            cross[2] += double(pa[0]) * pb[1] - double(pa[1]) * pb[0];
        }
        if (!inside)
            continue;
        // The length of the summed cross products, not their part along the
        // byte-packed display normal, which is a few tenths of a percent off
        // a slanted plane (and a polygon without normals would count only
        // its extent in x and y).
        const float polygonArea =
            float(std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]) / 2.0);
        area += polygonArea;
        if (!values)
            continue;
        double u = 0.0;
        bool defined = true;
        for (int k = 0; k < n && defined; ++k)
        {
            const float v = data->GetValue(poly[k]);
            if (v > kUndefinedLimit)
                defined = false;
            else
                u += v;
        }
        // One undefined node makes the resultant undefined, and the test below keeps it so for all
        // later polygons and parts, since the variable is shared across the cut plane. Otherwise
        // the polygon adds its area times the mean of its node values: area 0.5 with values 1, 2
        // and 3 adds 1.
        if (!defined)
            resultant = kUndefinedValue;
        else if (resultant <= kUndefinedLimit)
            resultant += float(polygonArea * (u / n));
    }
}

} // namespace ng_view_case_pick

// Sets the prompt and the selection manager's item type together. A type without a prompt of its
// own clears the text but is still passed on.
void NGViewCase::SetSelectItemType(int itemType)
{
    const char* prompt = "";
    switch (itemType)
    {
    case 1:
        prompt = "Node: ";
        break;
    case 2:
        prompt = "Polygon: ";
        break;
    case 4:
        prompt = "Element: ";
        break;
    case 5:
        prompt = "Element Node: ";
        break;
    case 11:
        prompt = "3D Coordinate:";
        break;
    default:
        break;
    }
    m_sPromptText = *prompt ? Translate(prompt) : XJString("");
    if (XJSelectionManager* selection = GetSelectionManager())
        selection->SetItemType(itemType);
}

// Builds the text for the thing under the cursor, or returns false and leaves the text untouched.
// Items on derived objects go to GetDerivedHitText before any part lookup, because their part
// index does not count the frame's parts.
bool NGViewCase::GetHitText(const XJSelectItem& item, XJString* text) const
{
    const int nodeIndex = item.GetItemIndex(1);
    if (!text || nodeIndex < 0)
        return false;
    if (item.m_nPartType >= XJ_PICK_PART_ISO_SURFACE && item.m_nPartType <= XJ_PICK_PART_ISO_VOLUME)
        return GetDerivedHitText(item, text);
    if (item.m_nPartType != XJ_PICK_PART_MODEL)
        return false;
    const XJFrame* frame = GetFrame(item.m_frame.first);
    const int partIndex = item.m_part.first;
    const XJPart* part = frame && partIndex >= 0 && partIndex < frame->GetNumParts()
                             ? frame->GetPart(partIndex)
                             : nullptr;
    const XJDataFEMPartInfo* info = HitPartInfo(part);
    // A non-null info also proves that the part and its FEM part exist, as HitPartInfo checks
    // both; the lines below dereference them without asking again.
    if (!info)
        return false;

    XJString scalarText;
    const XJPartScalarResult* scalar = part->GetScalarResult();
    const XJDataPartScalarResult* scalarData = scalar ? scalar->GetDataPartResult() : nullptr;
    if (scalarData)
    {
        bool averaged = false;
        const float value = scalarData->GetNodeValue(nodeIndex, &averaged);
        if (value <= ng_view_case_pick::kUndefinedLimit)
            scalarText = XJString(" - Scl: ") + FormatResultValue(averaged, value);
    }
    // The model's first vector result, whether it is shown or not.
    XJString vectorText;
    const XJDataFEMModel* model = part->GetDataFEMModel();
    const XJDataVectorResult* vector =
        model && model->GetNumVectorResults() > 0 ? model->GetVectorResult(0) : nullptr;
    const XJVectorArray* vectors =
        vector ? vector->GetPartVectors(part->GetDataFEMPart()->GetIndexInGeometry()) : nullptr;
    // The vector array may be shorter than the node index, so the index is checked first. An
    // undefined vector yields an empty text and leaves no trace in the line.
    if (vectors && nodeIndex < vectors->GetNumItems())
        vectorText = HitVectorText((*vectors)[nodeIndex]);
    *text = XJString::Format("Hitting part \"%s\"%s%s", ~info->m_sName, ~scalarText, ~vectorText);
    return true;
}

// Accepts null, so callers can hand over a failed lookup as it is. A part without elements or
// without a name also gives null, and then no hit text is made.
const XJDataFEMPartInfo* NGViewCase::HitPartInfo(const XJPart* part) const
{
    const XJDatabase* database = GetDatabase();
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    if (!part || !meta || !part->GetDataFEMPart() || part->GetNumElements() <= 0)
        return nullptr;
    const XJDataFEMPartInfo* info =
        meta->FindPartInfo(XJPartKey(part->GetDataPartGeometryID(), part->GetDataPartID()));
    return info && !info->m_sName.IsEmpty() ? info : nullptr;
}

XJString NGViewCase::HitVectorText(const XJVector& v) const
{
    using ng_view_case_pick::kUndefinedLimit;
    if (v.x > kUndefinedLimit || v.y > kUndefinedLimit || v.z > kUndefinedLimit)
        return XJString();
    return XJString(" - Vec: ") + FormatVector(v.x, v.y, v.z);
}

// Gives the object class kind that GetObjectName expects. Everything that is not an iso-surface or
// iso-volume comes out as 32, the cut planes, so callers have to rule out model items first.
int NGViewCase::DerivedItemKind(const XJSelectItem& item)
{
    return item.m_nPartType == XJ_PICK_PART_ISO_SURFACE  ? 64
           : item.m_nPartType == XJ_PICK_PART_ISO_VOLUME ? 8192
                                                         : 32;
}

bool NGViewCase::GetDerivedHitText(const XJSelectItem& item, XJString* text) const
{
    // The item's part and node indices count the pieces of its derived
    // object and their nodes: the model part is found through the piece, and
    // the values are the piece's own at the hit point, never the model
    // part's at a node of the same number.
    const XJFrame* frame = GetFrame(item.m_frame.first);
    const XJPart* piece = FindDerivedItemPart(item);
    // GetModelPartID only reads the frame set; it takes it non-const.
    const int modelPart = piece ? item.GetModelPartID(const_cast<NGViewCase*>(this)) : -1;
    const XJPart* part = frame && modelPart >= 0 && modelPart < frame->GetNumParts()
                             ? frame->GetPart(modelPart)
                             : nullptr;
    const XJDataFEMPartInfo* info = HitPartInfo(part);
    float scalar = ng_view_case_pick::kUndefinedValue;
    XJVector vector(scalar, scalar, scalar);
    if (!info || !GetDerivedItemValues(item, &scalar, &vector))
        return false;
    const int kind = DerivedItemKind(item);
    XJString scalarText;
    if (scalar <= ng_view_case_pick::kUndefinedLimit)
    {
        // The piece cannot be null here: without it the model part index is -1, the info is null
        // and the function has already returned.
        const XJPartScalarResult* result = piece->GetScalarResult();
        const bool interpolated = result && result->GetMapping() == XJ_RM_PER_NODE;
        scalarText = XJString(" - Scl: ") + FormatResultValue(interpolated, scalar);
    }
    *text = XJString::Format("Hitting \"%s\" of part \"%s\"%s%s",
                             ~GetObjectName(kind, item.m_partTypeItem.second), ~info->m_sName,
                             ~scalarText, ~HitVectorText(vector));
    return true;
}

// Writes the picked item into one property of the annotation class (kind 128). A pick that hit
// nothing returns true and changes nothing; a missing class or property returns false.
bool NGViewCase::SetPointFromPick(const XJPickResult& result, int propertyID)
{
    const XJPickItem* item = result.GetFirstItem();
    if (!item)
        return true;
    NGObjectClass* annotations =
        m_pObjectClassManager ? m_pObjectClassManager->FindByType(128) : nullptr;
    NGPropInfo* info = annotations ? annotations->FindPropInfo(propertyID) : nullptr;
    if (!info)
        return false;
    NGPropValItemSpec value(info, true);
    // Items on anything but a model part are stored as a fixed coordinate, while a model item is
    // stored as a node.
    if (item->m_nPartType != 0)
    {
        value.SetItemType(NGPropValItemSpec::kCoordinate);
        value.SetCoordinate(item->m_coordinate);
    }
    else
    {
        value.SetItemType(NGPropValItemSpec::kNode);
        const int id = item->GetItemID(1);
        XJPartItem partItem;
        item->GetItemIDByType(partItem, value.GetItemType());
        // A node without an id is stored by its index, and the third argument tells which of the
        // two the number is.
        value.SetItem(item->m_part.first, id >= 0 ? id : item->GetItemIndex(1), id >= 0, partItem);
    }
    const int status = annotations->SetPropertyValue(propertyID, &value, 0, -1);
    return status == 256 || status == 257;
}

// Mode 7 sets property 307 and every other mode 308, so the caller must pass only the two distance
// modes.
bool NGViewCase::SetDistancePointFromPick(const XJPickResult& result, int mode)
{
    return SetPointFromPick(result, mode == 7 ? 307 : 308);
}

// Modes 9, 10 and 11 map to properties 318, 319 and 320; other modes are refused before anything
// is written.
bool NGViewCase::SetAnglePointFromPick(const XJPickResult& result, int mode)
{
    if (mode < 9 || mode > 11)
        return false;
    return SetPointFromPick(result, 318 + (mode - 9));
}

// Holds one node in place by shifting each frame against that node's displacement. An undefined
// identity or negative index clears the stored freeze and returns false. Otherwise it returns
// true, even if no frame contains the node.
bool NGViewCase::FreezeNode(const XJIdQuad& identity, int nodeIndex)
{
    if (!ng_view_case_pick::IsDefinedIdentity(identity) || nodeIndex < 0)
    {
        m_frozenNodePart.SetUndefined();
        m_iFrozenNodeIndex = -1;
        m_pFrozenNodeKept.reset();
        return false;
    }
    m_frozenNodePart = identity;
    m_iFrozenNodeIndex = nodeIndex;
    {
        using namespace ng_view_case_pick;
        const NGStoredItemFinder model(FirstFrame(*this), MetaOf(*this));
        XJPartItem item;
        item.Set(identity, nodeIndex, XJPartItem::kNoSubIndex);
        m_pFrozenNodeKept.reset(new (std::nothrow) NGStoredItem);
        // FreezeNodeAgain searches with this record once the frames are made anew. If it cannot be
        // filled the pointer goes back to null, and the freeze is then not put on again.
        if (m_pFrozenNodeKept && !model.Keep(item, NGStoredItem::kNode, m_pFrozenNodeKept.get()))
            m_pFrozenNodeKept.reset();
    }
    for (int f = 0; f < GetNumFrames(); ++f)
    {
        XJFrame* frame = GetFrame(f);
        XJPart* part = frame ? frame->FindPart(identity) : nullptr;
        if (!part)
            continue;
        const XJPartDisplacements* displacements = part->GetDisplacements();
        const XJDisplayNodes* own = part->GetDisplayNodes();
        const XJDisplayNodes* moved = displacements ? displacements->GetDisplayNodes() : nullptr;
        // Frames where the part has no displaced nodes, or where the index is beyond either node
        // list, are passed over and keep their matrices.
        if (!own || !moved || !own->GetCoordinates() || !moved->GetCoordinates() ||
            nodeIndex >= own->GetNumNodes() || nodeIndex >= moved->GetNumNodes())
            continue;
        // Coordinates are packed as x, y, z per node, hence the factor 3. A node at (1, 2, 3)
        // displaced to (1, 2.5, 3) gives the translation (0, -0.5, 0).
        const float* a = own->GetCoordinates() + 3 * nodeIndex;
        const float* b = moved->GetCoordinates() + 3 * nodeIndex;
        XJMatrix4 translation;
        translation.SetIdentity();
        // Column-major: the translation sits in the last column.
        translation.m[12] = -(b[0] - a[0]);
        translation.m[13] = -(b[1] - a[1]);
        translation.m[14] = -(b[2] - a[2]);
        // Every part of the frame gets the same translation, not just the node's own, so the parts
        // do not move against each other.
        for (int p = 0; p < frame->GetNumParts(); ++p)
            if (XJPart* each = frame->GetPart(p))
                each->SetTransformationMatrix(&translation);
    }
    return true;
}

// True means only that both pointers were given. With nothing frozen the caller receives an
// undefined identity and index -1, so HasFrozenNode is the test for a freeze.
bool NGViewCase::GetFrozenNode(XJIdQuad* identity, int* nodeIndex) const
{
    if (!identity || !nodeIndex)
        return false;
    *identity = m_frozenNodePart;
    *nodeIndex = m_iFrozenNodeIndex;
    return true;
}

bool NGViewCase::HasFrozenNode() const
{
    return ng_view_case_pick::IsDefinedIdentity(m_frozenNodePart) && m_iFrozenNodeIndex >= 0;
}

// All four ids have to match, which is stricter than HasFrozenNode: the same part in another state
// is not the frozen one.
bool NGViewCase::IsFrozenNode(const XJIdQuad& identity, int nodeIndex) const
{
    return HasFrozenNode() && identity.geometryID == m_frozenNodePart.geometryID &&
           identity.partID == m_frozenNodePart.partID &&
           identity.modelID == m_frozenNodePart.modelID &&
           identity.stateID == m_frozenNodePart.stateID && nodeIndex == m_iFrozenNodeIndex;
}

void NGViewCase::UnfreezeNode()
{
    // Without a freeze the function must leave at once, because the loop below would overwrite
    // every part's matrix.
    if (!HasFrozenNode())
        return;
    XJMatrix4 identity;
    identity.SetIdentity();
    for (int f = 0; f < GetNumFrames(); ++f)
        if (XJFrame* frame = GetFrame(f))
            for (int p = 0; p < frame->GetNumParts(); ++p)
                if (XJPart* part = frame->GetPart(p))
                    part->SetTransformationMatrix(&identity);
    m_frozenNodePart.SetUndefined();
    m_iFrozenNodeIndex = -1;
    m_pFrozenNodeKept.reset();
}

// Sums up all pieces of the cut plane; any output pointer may be null. Average and resultant treat
// gaps differently: values 2, 4 and an undefined one average to 3, while a polygon touching the
// undefined node makes the resultant undefined.
void NGViewCase::ComputeCutPlaneStatistics(const XJDisplayCutPlane& cutPlane, float* resultant,
                                           float* area, float* average, int* numPolygons,
                                           int* numNodes) const
{
    float sumResultant = 0.0f;
    float sumArea = 0.0f;
    double sum = 0.0;
    int count = 0;
    int polygons = 0;
    int nodes = 0;
    for (int i = 0; i < cutPlane.GetNumParts(); ++i)
        if (const XJPart* part = cutPlane.GetPart(i))
            ng_view_case_pick::AddPartStatistics(*part, sumResultant, sumArea, sum, count, polygons,
                                                 nodes);
    // Only defined values are counted: an undefined one adds nothing to
    // the sum and must not lower the average either.
    const float mean = count > 0 ? float(sum / count) : 0.0f;
    if (resultant)
        *resultant = sumResultant;
    if (area)
        *area = sumArea;
    if (average)
        *average = mean;
    if (numPolygons)
        *numPolygons = polygons;
    if (numNodes)
        *numNodes = nodes;
}

namespace ng_view_case_pick
{

// Turns the one selected object of a kind into its engine index by way of its id. No manager, no
// class, no selection or more than one selected object all give -1. The function pointer supplies
// the lookup that differs between iso-surfaces and iso-volumes.
int SelectedIndex(const NGViewCaseOCManager* manager, int kind,
                  int (*indexOf)(const XJFrameSet&, int), const XJFrameSet& frameSet)
{
    const NGObjectClass* objectClass = manager ? manager->FindByType(kind) : nullptr;
    if (!objectClass || objectClass->GetNumSelectedObjects() != 1)
        return -1;
    XJIntArray ids;
    objectClass->GetSelectedObjectIDs(ids);
    return ids.GetNumItems() == 1 ? indexOf(frameSet, ids[0]) : -1;
}

int IsoSurfaceIndex(const XJFrameSet& frameSet, int id)
{
    return frameSet.GetIsoSurfaceManager() ? frameSet.GetIsoSurfaceManager()->GetIndexByID(id) : -1;
}

int IsoVolumeIndex(const XJFrameSet& frameSet, int id)
{
    return frameSet.GetIsoVolumeManager() ? frameSet.GetIsoVolumeManager()->GetIndexByID(id) : -1;
}

} // namespace ng_view_case_pick

int NGViewCase::GetSelectedIsoSurfaceIndex() const
{
    return ng_view_case_pick::SelectedIndex(m_pObjectClassManager.get(), 64,
                                            ng_view_case_pick::IsoSurfaceIndex, *this);
}

int NGViewCase::GetSelectedIsoVolumeIndex() const
{
    return ng_view_case_pick::SelectedIndex(m_pObjectClassManager.get(), 8192,
                                            ng_view_case_pick::IsoVolumeIndex, *this);
}

// The last argument, false, selects the reader's hook before drawing; DrawFrameOverlays passes
// true for the one after it.
bool NGViewCase::OnPreDraw(XJDrawContext* dc, const XJViewSettings* viewSettings, int frameIndex,
                           bool interruptible)
{
    XJView* view = viewSettings ? const_cast<XJView*>(viewSettings->GetView()) : nullptr;
    return CallReaderDrawHook(dc, view, frameIndex, interruptible, false);
}

bool NGViewCase::CallReaderDrawHook(bool)
{
    // The hooks belong to the application's own readers, which report
    // reader kind 10; none exists yet, so no reader qualifies.
    return true;
}

void NGViewCase::FreezeNodeAgain()
{
    if (!HasFrozenNode() || !m_pFrozenNodeKept)
        return;
    // The frames were made anew without the freeze's translation: it is put
    // on again at the node found again by its id, or the freeze ends, said
    // once.
    using namespace ng_view_case_pick;
    // This has to be a copy: both FreezeNode and UnfreezeNode reset the kept record, which is
    // still needed for the warning.
    const NGStoredItem stored = *m_pFrozenNodeKept;
    const XJFrame* frame = FirstFrame(*this);
    const NGStoredItemFinder model(frame, MetaOf(*this));
    NGWhatWent went;
    XJPartItem found;
    if (frame && model.FindItem(stored, &found, went))
        for (int p = 0; p < frame->GetNumParts(); ++p)
        {
            const XJPart* part = frame->GetPart(p);
            const XJIdQuad identity = part ? part->GetPartIdentity() : XJIdQuad();
            // Only the geometry and part ids are compared with the found item. FreezeNode then
            // gets the part's current identity, with whatever model and state it has now.
            if (part && identity.geometryID == found.geometryID &&
                identity.partID == found.partID && FreezeNode(identity, found.itemIndex))
                return;
        }
    // The search may name no loss, as when there is no frame or no part takes the freeze. The node
    // itself is then entered, so that the warning has something to report.
    if (went.IsEmpty())
        went.AddItem(stored);
    UnfreezeNode();
    const XJDatabase* database = GetDatabase();
    // A node without an id is named by its index counted from one, so index 0 reads as 1.
    const XJString text = NGWhatWentWarning(
        "Frozen node", XJString::Format("%d", stored.id >= 0 ? stored.id : stored.index + 1),
        GetName(), database ? database->GetName() : XJString(), went,
        "the model is no longer held at it");
    // Without a user interface link the message is dropped, but the freeze has already ended.
    if (NGUILink* link = NGGetUILink())
        link->ShowWarning(text, false);
}

// The freeze is put back before the reader is told, so the reader's hook already finds the parts
// with their final matrices.
void NGViewCase::NotifyReaderRegenerated()
{
    // Called whenever the display model was made anew.
    FreezeNodeAgain();
    // Only the application's own readers have the hook.
    if (NGFEMReader* reader = NGGetFEMReader(GetDatabase()))
        reader->DisplayModelGenerated(this);
}
