// The settings of an exported view: the view's and every frame set's
// property groups as properties blocks, adjusted so that they fit the
// file they travel in (one model, the file's own block IDs, the states of
// the exported frames). A reader applies them when it opens the file, so
// the view comes back with its derived objects and display settings.
#include "XJOXJFExport.h"

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODerivedObjects.h"
#include "XJOParticleTrace.h"
#include "XJODisplayGeometry.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOPart.h"
#include "XJOFrameSetSettings.h"
#include "XJOIFS.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOProperties.h"
#include "XJOView.h"
#include "XJOXJFPropertiesBlock.h"
#include "XJODataImageManager.h"
#include "XJORGBImage.h"

#include <new>
#include <set>

namespace XJOXJFExportSettingsImpl
{
// Group types the export adjusts.
const int kTypeView = 101;
const int kTypeAnimationControl = 103;
const int kTypeScalarSettings = 108;
const int kTypeVectorSettings = 109;
const int kTypeFrameGenerator = 114;
const int kTypePartAttributes = 119;
const int kTypeCutSurface = 121;
const int kTypeAnnotation = 123;
const int kTypeNavigationCube = 127;

// Property IDs the export sets or removes.
const int kAnimationRunning = 3002;
const int kAutoFullRange = 7001;
const int kVectorAutoScale = 8007;
const int kVectorScaleFactor = 8022;
const int kStateIDs = 12002;
const int kFemModelIDs = 12003;
const int kVisibleSetIDs = 12004;
const int kFringeResultID = 12007;
const int kDisplacementResultID = 12009;
const int kVectorResultIDs = 12010;
const int kTransformationResultIDs = 12013;
const int kSetMode = 12017;
const int kCutSurfaceIFS = 18007;
const int kCutSurfaceNodes = 18008;

// Every group of the tree, the root's sub-groups first, depth first.
template <class Visit> bool ForEachGroup(XJPropertyGroup& group, Visit visit)
{
    // The root passed in is not itself visited. Each sub-group is visited before its own children
    // are counted, so a visit may still change what lies below it. The visitor is passed on by
    // value at each level, so its state has to live outside it, as the lambdas here do by
    // capturing by reference.
    for (int i = 0; i < group.GetNumSubGroups(); ++i)
    {
        XJPropertyGroup* sub = group.GetSubGroup(i);
        // A false from the visitor ends the whole walk, at whatever depth it occurs, and comes
        // back to the first caller. Null sub-groups are skipped.
        if (sub && (!visit(*sub) || !ForEachGroup(*sub, visit)))
            return false;
    }
    return true;
}
} // namespace XJOXJFExportSettingsImpl

namespace XJOXJFExportSettingsImpl
{
const int kTypeCutPlane = 115;
const int kTypeIsoSurface = 116;
const int kTypeIsoVolume = 129;

// The record of the object the group names (target 1), filled in by its
// manager; groups of other types are left as they are.
bool FillDerivedObjectGroup(XJFrameSet& frameSet, XJPropertyGroupAPI& group)
{
    // Target 1 is the object's ID and target 0 the frame set's ID. Both are read before the
    // manager writes into the same group.
    const int id = group.GetTargetID(1);
    const int frameSetID = group.GetTargetID(0);
    // Generic because the four managers are of different types but offer the same two calls.
    auto fill = [&](auto* manager) -> bool
    {
        // A missing manager or an ID it does not list gives index -1, which counts as success and
        // leaves the group as collected. Only a failing GetPropertyGroup makes the result false.
        const int i = manager ? manager->GetList().GetIndex(id) : -1;
        return i < 0 || manager->GetPropertyGroup(i, group, frameSetID);
    };
    switch (group.GetGroupType())
    {
    case kTypeCutPlane:
        return fill(frameSet.GetCutPlaneManager());
    case kTypeCutSurface:
        return fill(frameSet.GetCutSurfaceManager());
    case kTypeIsoSurface:
        return fill(frameSet.GetIsoSurfaceManager());
    case kTypeIsoVolume:
        return fill(frameSet.GetIsoVolumeManager());
    default:
        return true;
    }
}
} // namespace XJOXJFExportSettingsImpl

// Rewrites one anchor of an annotation in place. For a polygon model the item index is translated
// through the maps of the part it names; in both kinds of export the geometry ID then becomes 1.
// Returns false when a map cannot be built or the item cannot be stored back.
bool XJFExport::ConvertAnnotationAnchor(bool polygonModel, XJFrameSet* frameSet,
                                        XJPropertyGroup& group, int typeProperty,
                                        int itemProperty)
{
    const char* const kLoc = "XJFExport::ConvertAnnotationAnchor";
    // An annotation need not have this anchor. Leaving here keeps the default item below from
    // being stored as if it were one.
    if (!group.FindValue(itemProperty))
        return true;
    XJPartItem item = group.GetPartItem(itemProperty, XJPartItem());
    const XJPart* part = nullptr;
    // With polygonModel false the loop never runs, so part stays null and the indices are kept.
    // Otherwise the first frame that has the part supplies the maps, and the search stops there.
    for (int f = 0; polygonModel && frameSet && !part && f < frameSet->GetNumFrames(); ++f)
        if (const XJFrame* frame = frameSet->GetFrame(f))
            part = frame->FindPart(item);
    if (part)
    {
        // The anchor names what the polygon model holds: its renumbered
        // nodes and its polygon elements.
        const XJFrameSetPartAttributes* attributes = part->GetPartAttributes();
        const bool outline = attributes && attributes->m_draw.m_iDrawStyle == 3;
        const int type = group.GetInt(typeProperty, -1);
        XJIntArray map;
        if (type == 1)
        {
            if (!part->GetPartNodeToPolygonNodeMapping(map, outline))
                return SetAllocError(XJ_ERROR_LOCATION(kLoc));
            // The map is indexed by part node and holds polygon nodes. With a map of {4, 7, 2},
            // index 1 becomes 7, while index 3 is out of range and becomes -1.
            item.itemIndex = item.itemIndex >= 0 && item.itemIndex < map.GetNumItems()
                                 ? map[item.itemIndex]
                                 : -1;
        }
        else if (type == 4)
        {
            if (!part->GetPolygonToElementMapping(map, false, false))
                return SetAllocError(XJ_ERROR_LOCATION(kLoc));
            // This map runs the other way, from polygon to element, so the element is searched for
            // as a value and its position is the polygon. With {0, 0, 1}, element 1 is found at
            // polygon 2.
            item.itemIndex = map.Find(item.itemIndex);
        }
        else if (type == 5)
        {
            const XJDataFEMPart* data = part->GetDataFEMPart();
            const XJDataFEMElements* elements = data ? data->GetElements() : nullptr;
            const int e = item.itemIndex;
            // Type 5 names a node by element and corner. Without element data, a valid element or
            // a corner, the anchor keeps its type and indices.
            if (elements && e >= 0 && e < elements->GetNumElements() &&
                item.itemSubIndex != XJPartItem::kNoSubIndex)
            {
                // The corner is resolved through the connectivity: if element e starts at 8 and
                // the corner is 2, entry 10 holds the part node, which is then mapped like the
                // node of a type 1 anchor.
                const int at = elements->GetStartIndex(e) + item.itemSubIndex;
                const int node = at >= 0 && at < elements->GetConnectivity().GetNumItems()
                                     ? elements->GetConnectivity()[at]
                                     : -1;
                if (!part->GetPartNodeToPolygonNodeMapping(map, outline))
                    return SetAllocError(XJ_ERROR_LOCATION(kLoc));
                item.itemIndex = node >= 0 && node < map.GetNumItems() ? map[node] : -1;
                // The index now names a polygon node directly, so the corner is cleared and the
                // type changes to 1. Keeping type 5 would make the new index read as an element.
                item.itemSubIndex = XJPartItem::kNoSubIndex;
                group.SetInt(typeProperty, 1, true);
            }
        }
    }
    // The file holds one geometry.
    item.geometryID = 1;
    return group.SetPartItem(itemProperty, item, true);
}

// Writes one properties block for each direct sub-group; the group passed in is only their
// container and gets no block. Changes to the groups have to be made before this call, since it
// writes them as they stand.
bool XJFExport::ExportPropertyGroup(XJPropertyGroupAPI& group)
{
    for (int i = 0; i < group.GetNumSubGroups(); ++i)
    {
        auto* sub = dynamic_cast<XJPropertyGroupAPI*>(group.GetSubGroup(i));
        if (!sub)
            continue;
        // The ID counter is shared by the view's groups and those of the frame sets, so block IDs
        // run on from one call to the next. It advances before the write, whether or not that
        // succeeds.
        XJFPropertiesBlock block(&parser, nextPropertiesBlockID++);
        if (!block.WritePropertiesBlock(sub))
        {
            // Memory refused stays that, not a write failure.
            if (block.GetErrorCode() == kErrAllocationFailed)
                return SetAllocError(XJ_ERROR_LOCATION("XJFExport::ExportPropertyGroup"));
            return SetErrorWithCause(XJ_ERROR_LOCATION("XJFExport::ExportPropertyGroup"), block,
                                     kErrXJFExport);
        }
    }
    return true;
}

// Collects the file's state IDs for the frames of one frame set, appending to out without clearing
// it. It walks the export frames of the whole view because GetExportFrameStateID counts across all
// sets: with sets of 3 and 2 export frames, the second set owns k = 3 and 4, whose records have
// steps 4 and 5.
bool XJFExport::GetFrameSetStateIDs(const XJView* view, int frameSetID, XJIntArray& out) const
{
    for (int k = 0; k < GetNumExportFrames(view); ++k)
    {
        const XJFrame* frame = GetExportFrame(view, k);
        const XJFrameSet* frameSet = frame ? frame->GetFrameSet() : nullptr;
        if (frameSet && frameSet->GetID() == frameSetID && !out.Add(GetExportFrameStateID(k)))
            return false;
    }
    return true;
}

// Writes the view's groups first, then those of each frame set, then the part textures if asked
// for. The groups are a collected tree that is adjusted here and written afterwards. ExportView
// calls this after the geometry and the derived objects, so item IDs taken here follow the ones
// used there.
bool XJFExport::ExportSettings(XJView* view, XJProgress* progress, bool polygonModel)
{
    using namespace XJOXJFExportSettingsImpl;
    const char* const kLoc = "XJFExport::ExportSettings";
    XJProgress::Message(progress, "Exporting properties...");
    XJFrameSet* first = GetCurrentFrameSet(view);
    if (!first)
        return false;
    XJRef<XJPropertyGroupAPI> group(new (std::nothrow) XJPropertyGroupAPI);
    if (!group)
        return SetAllocError(XJ_ERROR_LOCATION(kLoc));
    // Collecting the groups fails only when memory is refused.
    if (!view->GetAllPropertyGroups(*group))
        return SetAllocError(XJ_ERROR_LOCATION(kLoc));
    // With one image or none, the running flag stays as the view gave it; startAnimation only
    // decides for a view that has something to animate.
    const bool animated = view->GetAnimationControl()->GetNumImages() > 1;
    ForEachGroup(*group,
                 [&](XJPropertyGroup& sub)
                 {
                     if (sub.GetType() == kTypeAnimationControl && animated)
                         sub.SetBool(kAnimationRunning, settings.startAnimation, true);
                     else if (sub.GetType() == kTypeView)
                         for (int id = 1401; id <= 1407; ++id)
                             sub.RemoveValues(id);
                     else if (sub.GetType() == kTypeNavigationCube)
                         for (int id = 23021; id <= 23026; ++id)
                             sub.RemoveValues(id);
                     // Returning true for each group, changed or not, keeps the walk going to the
                     // end of the tree.
                     return true;
                 });
    if (!ExportPropertyGroup(*group))
        return false;
    // The current frame set is handed to every call, itself included, because the other sets take
    // their result choices from it.
    for (int s = 0; s < view->GetNumFrameSets(); ++s)
        if (XJFrameSet* frameSet = view->GetFrameSet(s))
            if (!ExportFrameSetSettings(view, frameSet, first, polygonModel))
                return false;
    // An error already recorded keeps its code, so refused memory is still reported as such under
    // the added message; the general code serves only when nothing was recorded.
    if (settings.exportTextures && !ExportPartTextures(view))
        return PushError(XJ_ERROR_LOCATION(kLoc), HasError() ? GetErrorCode() : kErrGeneral,
                         "Error exporting part textures");
    XJProgress::Message(progress, "Done.");
    return true;
}

// Gathers the image IDs from the part attributes of all frame sets, then looks each one up in the
// image manager and writes it. The set drops duplicates and gives ascending order: parts showing
// images 5, 2 and 5 lead to 2 and then 5 being written.
bool XJFExport::ExportPartTextures(XJView* view)
{
    // Each image once, by ID, however many parts show it: the reader puts
    // them into its image manager, where the parts' settings find them by
    // name.
    std::set<int> ids;
    XJDataImageManager* images = nullptr;
    for (int s = 0; s < view->GetNumFrameSets(); ++s)
    {
        XJFrameSet* frameSet = view->GetFrameSet(s);
        if (!frameSet)
            continue;
        // The first manager found serves for the images of all frame sets.
        if (!images)
            images = frameSet->GetImageManager();
        for (int i = 0; i < frameSet->GetNumPartAttributes(); ++i)
            if (const XJFrameSetPartAttributes* record = frameSet->GetPartAttributes(i))
                if (const XJRGBImage* image = record->m_texture.GetImage())
                    ids.insert(image->GetID());
    }
    // Without a manager there is nothing to look the images up in, and the export goes on without
    // textures.
    if (!images)
        return true;
    // An ID the manager does not know is passed over; only a failed write ends the export.
    for (int id : ids)
        if (XJRGBImage* image = images->GetImageByID(id))
            if (!ExportTexture(image, false))
                return false;
    return true;
}

// Works in two walks over the frame set's groups and then writes them. The first lets the managers
// fill in the derived objects; the second fits the values to the file. The order matters: the cut
// surface case takes its face set and nodes from values the first walk may have put there.
bool XJFExport::ExportFrameSetSettings(XJView* view, XJFrameSet* frameSet, XJFrameSet* first,
                                       bool polygonModel)
{
    using namespace XJOXJFExportSettingsImpl;
    const char* const kLoc = "XJFExport::ExportFrameSetSettings";
    XJRef<XJPropertyGroupAPI> group(new (std::nothrow) XJPropertyGroupAPI);
    if (!group)
        return SetAllocError(XJ_ERROR_LOCATION(kLoc));
    if (!frameSet->GetAllPropertyGroups(*group))
        return SetAllocError(XJ_ERROR_LOCATION(kLoc));
    const XJFrameGenerator* firstGenerator = first ? first->GetFrameGenerator() : nullptr;
    bool ok = true;
    // The frame set lists its derived objects by ID only; their settings
    // (a cut surface's own face set among them) come from the managers,
    // or the file would name objects it cannot rebuild.
    ForEachGroup(*group,
                 [&](XJPropertyGroup& sub)
                 {
                     auto* api = dynamic_cast<XJPropertyGroupAPI*>(&sub);
                     // The call stands before "&& ok" so that it runs for the remaining groups
                     // even after one has failed. The failure is remembered and acted on after the
                     // second walk.
                     if (api)
                         ok = FillDerivedObjectGroup(*frameSet, *api) && ok;
                     return true;
                 });
    ForEachGroup(
        *group,
        [&](XJPropertyGroup& sub)
        {
            // Null when the group is not of the API type. Target IDs can only be read through it,
            // so the cases below that use them test it first.
            auto* api = dynamic_cast<XJPropertyGroupAPI*>(&sub);
            switch (sub.GetType())
            {
            case kTypeFrameGenerator:
            {
                // The file holds one model. Setting an array adds to the
                // values there, so the frame set's own list goes first: left
                // in, the reader would show the model twice.
                XJIntArray one;
                sub.RemoveValues(kFemModelIDs);
                ok = one.Add(1) && sub.SetIntArray(kFemModelIDs, &one) && ok;
                if (polygonModel)
                {
                    // A polygon model is written without sets, so the reader must not be told to
                    // select elements by them.
                    sub.SetInt(kSetMode, 0, true);
                    sub.RemoveValues(kVisibleSetIDs);
                }
                // The other frame sets are given the fringe, vector, displacement and
                // transformation results of the current one, which is also where
                // ApplyFrameGeneratorSettings takes the exported results from. The state list
                // stays their own.
                if (frameSet != first && firstGenerator)
                {
                    sub.SetResultID(kFringeResultID, firstGenerator->GetFringeResultID(), true);
                    XJResultIDArray vectors;
                    ok = firstGenerator->GetVectorResultIDs(vectors) && ok;
                    // Arrays are removed before they are set, since setting adds to what is there.
                    // If the current set has no vector results, the removal alone leaves the list
                    // empty.
                    sub.RemoveValues(kVectorResultIDs);
                    if (vectors.GetNumItems() > 0)
                        ok = sub.SetResultIDArray(kVectorResultIDs, &vectors) && ok;
                    sub.SetInt(kDisplacementResultID, firstGenerator->GetDisplacementResultID(),
                               true);
                    XJIntArray transformations;
                    ok = firstGenerator->GetTransformationResultIDs(transformations) && ok;
                    sub.RemoveValues(kTransformationResultIDs);
                    if (transformations.GetNumItems() > 0)
                    {
                        // Just the first transformation result is carried over: {4, 9} becomes
                        // {4}.
                        XJIntArray firstOnly;
                        ok = firstOnly.Add(transformations[0]) &&
                             sub.SetIntArray(kTransformationResultIDs, &firstOnly) && ok;
                    }
                    XJIntArray states;
                    sub.RemoveValues(kStateIDs);
                    // These are state IDs as recorded in the file, not the ones the frame set
                    // held, so that its generator finds its states when the file is read.
                    ok = GetFrameSetStateIDs(view, frameSet->GetID(), states) &&
                         sub.SetIntArray(kStateIDs, &states) && ok;
                }
                break;
            }
            case kTypePartAttributes:
                // Target 2 becomes 1, the same ID that the model list and the annotation anchors
                // are given.
                if (api)
                    api->SetTargetID(2, 1);
                break;
            case kTypeScalarSettings:
                if (polygonModel)
                    sub.SetBool(kAutoFullRange, 0, true);
                break;
            case kTypeVectorSettings:
                // Automatic scaling is replaced by the factor it currently gives, so the arrows
                // keep their length instead of being scaled anew by the reader. The live settings
                // are found by the result in targets 1 and 2; if there are none, the factor
                // already in the group stays.
                if (sub.GetBool(kVectorAutoScale, 0) && api)
                {
                    sub.SetBool(kVectorAutoScale, 0, true);
                    const XJVectorSettings* vectorSettings = frameSet->GetVectorSettings(
                        XJResultID(api->GetTargetID(1), api->GetTargetID(2)));
                    if (vectorSettings)
                        sub.SetFloat(kVectorScaleFactor, vectorSettings->GetAutoScaleFactor(),
                                     true);
                }
                break;
            case kTypeCutSurface:
            {
                // The surface travels as blocks of this file, named by ID.
                const XJPropertyValue* ifsValue = sub.FindValue(kCutSurfaceIFS);
                // The values hold pointers to objects in memory, which mean nothing in a file.
                // They are fetched here, while the properties still exist.
                const XJPropertyValue* nodesValue = sub.FindValue(kCutSurfaceNodes);
                const auto* ifs =
                    ifsValue ? dynamic_cast<const XJPartIFS*>(ifsValue->GetPointer()) : nullptr;
                const auto* nodes =
                    nodesValue ? dynamic_cast<const XJNodes*>(nodesValue->GetPointer()) : nullptr;
                // One ID names both the face-set block and the node block. If nextItemID is 12,
                // both blocks and both properties get 12, and the next item gets 13.
                const int itemID = nextItemID++;
                const int partID = api ? api->GetTargetID(1) : -1;
                // A surface not given yet still gets its (empty) blocks: a
                // reader refuses settings that name blocks the file lacks.
                XJRef<XJPartIFS> none;
                if (!ifs)
                {
                    // The reference is declared outside this branch because ifs points to its
                    // object until the face set has been written.
                    none.Reset(XJPartIFS::Create());
                    if (!none)
                    {
                        ok = SetAllocError(XJ_ERROR_LOCATION(kLoc));
                        // False stops the walk at once, and ok, already false, makes the code
                        // after it return before any of this frame set's properties are written.
                        return false;
                    }
                    ifs = none.Get();
                }
                if (!WriteIndexedFaceSet(ifs, partID, itemID))
                {
                    ok = PushError(XJ_ERROR_LOCATION(kLoc), kErrXJFExport,
                                   "Error writing IFS for cut surface");
                    return false;
                }
                if (!WriteNodes(nodes, itemID))
                {
                    ok = PushError(XJ_ERROR_LOCATION(kLoc), kErrXJFExport,
                                   "Error writing Nodes for cut surface");
                    return false;
                }
                // The pointers go before the IDs take their place.
                sub.RemoveValues(kCutSurfaceIFS);
                sub.RemoveValues(kCutSurfaceNodes);
                ok = sub.SetInt(kCutSurfaceIFS, itemID, false) &&
                     sub.SetInt(kCutSurfaceNodes, itemID, false) && ok;
                break;
            }
            case kTypeAnnotation:
            {
                // Each anchor of the kind: its type and its part item.
                static const int kAnchors[6][7] = {
                    {0},
                    {1, 20015, 20016},
                    {2, 20030, 20031, 20033, 20034},
                    {2, 20063, 20064, 20066, 20067},
                    {0},
                    {3, 20090, 20091, 20093, 20094, 20096, 20097}};
                const int kind = api ? api->GetTargetID(2) : -1;
                // Keeps the table index within its six rows. The break leaves only the switch, so
                // the walk goes on with the next group.
                if (kind < 1 || kind > 5)
                    break;
                // A row starts with its number of anchors, followed by pairs of type and item
                // property. For kind 3 and a = 1 the columns are 3 and 4, giving 20066 and 20067.
                // Kind 4 has a count of 0 and so converts nothing.
                for (int a = 0; a < kAnchors[kind][0]; ++a)
                    ConvertAnnotationAnchor(polygonModel, frameSet, sub, kAnchors[kind][1 + 2 * a],
                                            kAnchors[kind][2 + 2 * a]);
                break;
            }
            default:
                break;
            }
            return true;
        });
    if (!ok)
    {
        // A write pushed its own error; anything else was memory refused.
        if (!HasError())
            SetAllocError(XJ_ERROR_LOCATION(kLoc));
        return false;
    }
    // The properties come last, so the cut surface blocks they name by ID are already in the file.
    return ExportPropertyGroup(*group);
}
