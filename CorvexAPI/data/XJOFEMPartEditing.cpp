/*
 * Adds, inserts, replaces and deletes the nodes, elements and polygons of one part while keeping
 * the links between them right. Elements and polygons refer to nodes by index, so an edit that
 * moves nodes also rewrites the connectivity and the face set's node list. Batch adds turn node
 * IDs, or nodes the records bring along, into indices before the records reach the part. On
 * request, node and element edits also carry the per-part results of the loaded models along. That
 * step runs after nodes or elements are added and after nodes are removed, but before elements are
 * deleted.
 */
#include "XJOFEMPartEditing.h"

#include "XJODataElementResults.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJOElementTypes.h"
#include "XJOIFS.h"

#include <cfloat>
#include <new>
#include <vector>

namespace XJFEMPartEditingImpl
{
const char* const kSourceFile = "XJOFEMPartEditing";

// Entries at or above from move by delta.
void ShiftFrom(XJIntArray& list, int from, int delta)
{
    // The list is changed in place. With from 3 and delta 1, {0, 3, 5} becomes {0, 4, 6}, which
    // opens a slot at 3. To close the gap left by a deleted node, callers pass index + 1 and -1,
    // so an entry equal to the deleted index would stay as it is; they must have dropped its users
    // first.
    int* data = list.GetData();
    const int n = list.GetNumItems();
    for (int k = 0; k < n; ++k)
    {
        if (data[k] >= from)
            data[k] += delta;
    }
}

// Gives the deletion loops what they rely on: ascending order without repeats, so {5, 2, 5}
// becomes {2, 5}. The input is not changed, and false means that the copy could not be made.
bool SortedUnique(const XJIntArray& in, XJIntArray& out)
{
    out = in;
    // The assignment returns nothing that is checked here, so a short copy is found by comparing
    // the counts. Going on with a short list would silently leave items out of a deletion.
    if (out.GetNumItems() != in.GetNumItems())
        return false;
    out.Sort(true);
    out.RemoveDuplicates(true);
    return true;
}

// IDs to indices through one sorted index over the node IDs, so that a
// batch does not search the nodes once per reference.
bool ConvertList(const XJIntArray& ids, XJIntArrayLookup& lookup, XJIntArray& indices,
                 const char* function)
{
    // The output starts empty, and an empty ID list succeeds with no indices. On failure the
    // output may hold the entries converted so far, so callers must drop it.
    const int n = ids.GetNumItems();
    indices.Free();
    for (int k = 0; k < n; ++k)
    {
        const int index = lookup.FindIndex(ids[k]);
        if (index < 0)
            return XJDebugError(function, kSourceFile, __LINE__, "ID not found: %d.", ids[k]);
        if (!indices.Add(index))
            return XJAllocationError(function, kSourceFile, __LINE__);
    }
    return true;
}

// Remembers the per-part objects already changed: two results may share
// one, and it must move once. When it cannot remember an object it answers
// "not first" and Failed() tells the caller to stop with 1002.
class Visited
{
  public:
    // Identity is the address, so one list serves scalar, vector, element, visibility and
    // displacement objects alike. The scan is linear, and its cost grows with the number of
    // distinct objects changed in one update.
    bool First(const void* p)
    {
        for (int i = 0; i < m_seen.GetNumItems(); ++i)
        {
            if (m_seen[i] == p)
                return false;
        }
        // Writing at the current count appends the pointer. Once this fails the flag stays set,
        // which lets callers tell "already seen" from "could not be remembered" after the same
        // false answer.
        if (!m_seen.SetAt(m_seen.GetNumItems(), p))
        {
            m_bFailed = true;
            return false;
        }
        return true;
    }
    bool Failed() const { return m_bFailed; }

  private:
    XJOArray<const void*> m_seen;
    bool m_bFailed = false;
};

// Opens a run of count values at position, filled with FLT_MAX as the undefined value. Building
// the run first means the later values move up once rather than once per new value. False means
// memory ran out or the insertion was refused.
bool InsertUndefinedValues(XJFloatArray& values, int position, int count)
{
    XJFloatArray gap;
    if (!gap.SetSize(count, -1, true))
        return false;
    gap.Fill(FLT_MAX);
    return values.Insert(position, gap);
}
} // namespace XJFEMPartEditingImpl

namespace XJPE = XJFEMPartEditingImpl;

// ---------------------------------------------------------------------------
// Keeping results in step

bool XJDataFEMPartEditor::UpdateResultsForItems(bool nodes, bool insert, const XJIntArray* items,
                                                int position, int count, XJDatabase* database)
{
    // With insert set, position and count describe the new run and items is ignored; otherwise
    // items lists what goes and the other two are ignored. The nodes flag chooses between node and
    // element data. New nodes must already be in the part, because their coordinates are read from
    // it, while removed elements must still be there. The first failure ends the update, and
    // results handled before it keep their change.
    const char* const function = "XJDataFEMPartEditor::UpdateResultsForItems";
    XJDataFEMGeometry* geometry = m_pPart ? m_pPart->GetGeometry() : nullptr;
    const int partIndex = m_pPart ? m_pPart->GetIndexInGeometry() : -1;
    // Without a database, a geometry or a place in that geometry there are no results to look up
    // for this part, so there is nothing to do and the call counts as a success.
    if (!database || !geometry || partIndex < 0)
        return true;
    XJIntArray sorted;
    if (!insert)
    {
        // RemoveUnusedNodes can arrive here with an empty list when every node is in use.
        if (!items || items->GetNumItems() == 0)
            return true;
        if (!XJPE::SortedUnique(*items, sorted))
            return XJAllocationError("XJDataFEMPartEditor::UpdateResultsForItems",
                                     XJPE::kSourceFile, __LINE__);
    }
    else if (count <= 0)
    {
        return true;
    }

    const XJDataFEMElements* elements = m_pPart->GetElements();
    XJDataFEMModelPArray models;
    // A model left out would keep results that no longer fit the part.
    if (!database->GetLoadedModels(geometry->GetID(), models, nullptr, nullptr))
        return XJAllocationError(function, XJPE::kSourceFile, __LINE__);
    // Lives across the loop over the models, so an object shared by two models is also changed
    // once.
    XJPE::Visited visited;
    for (int m = 0; m < models.GetNumItems(); ++m)
    {
        XJDataFEMModel* model = models[m];
        // Another geometry under the same ID has parts of its own.
        if (!model || model->GetGeometry() != geometry)
            continue;

        for (int i = 0; i < model->GetNumScalarResults(); ++i)
        {
            XJDataScalarResult* result = model->GetScalarResult(i);
            XJDataPartScalarResult* part = result ? result->GetPartResult(partIndex) : nullptr;
            if (!part || !visited.First(part))
            {
                if (visited.Failed())
                    return XJAllocationError(function, XJPE::kSourceFile, __LINE__);
                continue;
            }
            // Scalar results are given the elements as well, since their values can be stored per
            // element node or per face, where one element owns a varying number of values. Vector
            // results get by with the item indices alone.
            const bool ok = insert ? part->InsertItems(nodes, position, count, elements)
                                   : part->RemoveItems(nodes, sorted, elements);
            if (!ok)
                return false;
        }
        for (int i = 0; i < model->GetNumVectorResults(); ++i)
        {
            XJDataVectorResult* result = model->GetVectorResult(i);
            XJDataPartVectorResult* part = result ? result->GetPartResult(partIndex) : nullptr;
            if (!part || !visited.First(part))
            {
                if (visited.Failed())
                    return XJAllocationError(function, XJPE::kSourceFile, __LINE__);
                continue;
            }
            const bool ok = insert ? part->InsertItems(nodes, position, count)
                                   : part->RemoveItems(nodes, sorted);
            if (!ok)
                return false;
        }

        // An element edit touches element results and visibility, a node edit touches
        // displacements. Scalar and vector results above are handled for both and sort out by the
        // nodes flag what applies to them.
        if (!nodes)
        {
            for (int i = 0; i < model->GetNumElementResults(); ++i)
            {
                XJDataElementResult* result = model->GetElementResult(i);
                XJDataPartElementResult* part = result && partIndex < result->GetNumParts()
                                                    ? result->GetPartResult(partIndex)
                                                    : nullptr;
                if (!part || !visited.First(part))
                {
                    if (visited.Failed())
                        return XJAllocationError(function, XJPE::kSourceFile, __LINE__);
                    continue;
                }
                const bool ok =
                    insert ? part->InsertItemSlots(position, count) : part->RemoveItems(sorted);
                if (!ok)
                    return false;
            }
            // One visibility byte per element moves with its element; new
            // elements are shown.
            for (int i = 0; i < model->GetNumVisibilityResults(); ++i)
            {
                XJDataVisibilityResult* result = model->GetVisibilityResult(i);
                XJUbyteArray* bytes = XJDataPartVisibilityResult::GetVisibility(
                    result ? result->GetPartResult(partIndex) : nullptr);
                if (!bytes || !visited.First(bytes))
                {
                    if (visited.Failed())
                        return XJAllocationError(function, XJPE::kSourceFile, __LINE__);
                    continue;
                }
                if (insert)
                {
                    // A position equal to the number of bytes appends. An array that ends before
                    // the position, say 10 bytes with position 12, is left as it is and the
                    // remaining results are still handled.
                    if (position < 0 || position > bytes->GetNumItems())
                        continue;
                    XJUbyteArray shown;
                    if (!shown.SetSize(count, -1, true))
                        return false;
                    shown.Fill(1);
                    if (!bytes->Insert(position, shown))
                        return false;
                }
                else
                {
                    // Goes from the highest index down, so the indices still to come keep their
                    // meaning. Removing {1, 3} takes byte 3 and then byte 1; the other way round,
                    // the byte meant by 3 would already have moved to 2.
                    for (int k = sorted.GetNumItems() - 1; k >= 0; --k)
                    {
                        if (sorted[k] >= 0 && sorted[k] < bytes->GetNumItems())
                            bytes->Remove(sorted[k], 1);
                    }
                }
            }
            // Displacements are stored per node, so an element edit has nothing more to do for
            // this model.
            continue;
        }

        // Displaced positions, one per node. A new node is not displaced:
        // its displaced position is its own.
        const XJNodes* partNodes = m_pPart->GetNodes();
        for (int i = 0; i < model->GetNumDisplacements(); ++i)
        {
            XJDataDisplacements* result = model->GetDisplacements(i);
            XJNodes* displaced = XJDataPartDisplacements::GetNodes(
                result ? result->GetPartDisplacements(partIndex) : nullptr);
            if (!displaced || !visited.First(displaced))
            {
                if (visited.Failed())
                    return XJAllocationError(function, XJPE::kSourceFile, __LINE__);
                continue;
            }
            if (insert)
            {
                // Taken once before the loop, because the displaced set grows with each node added
                // and the choice between appending and inserting below must not change halfway.
                const int held = displaced->GetNumNodes();
                // The new nodes are copied from the part, so the part must already hold the whole
                // run. A displaced set that ends before the position is passed over.
                if (position < 0 || position > held || !partNodes ||
                    position + count > partNodes->GetNumNodes())
                    continue;
                const XJVector* positions = partNodes->GetCoordinates();
                // With 8 displaced positions, position 8 and count 2, nodes 8 and 9 of the part
                // are appended in that order. With position 3 they are inserted at 3 and 4, and
                // the displaced position that was at 3 ends up at 5.
                for (int k = 0; k < count; ++k)
                {
                    const bool ok =
                        position == held
                            ? displaced->AddNode(positions[position + k]) >= 0
                            : displaced->InsertNode(position + k, positions[position + k]);
                    if (!ok)
                        return false;
                }
            }
            else
            {
                // Highest index first again, so that a removal does not shift the nodes still to
                // be removed.
                for (int k = sorted.GetNumItems() - 1; k >= 0; --k)
                {
                    if (sorted[k] >= 0 && sorted[k] < displaced->GetNumNodes())
                        displaced->RemoveNode(sorted[k]);
                }
            }
        }
    }
    return true;
}

// Must run after the element has been replaced, with the type it had before passed in. It matters
// for values stored per element node, per face or per face node, because their number depends on
// the type; under other mappings an element keeps its share. Arguments that give nothing to
// adjust, such as a missing database or an invalid type, return true.
bool XJDataFEMPartEditor::UpdateResultsForTypeChange(int element, int oldType, int newType,
                                                     XJDatabase* database)
{
    const char* const function = "XJDataFEMPartEditor::UpdateResultsForTypeChange";
    XJDataFEMGeometry* geometry = m_pPart ? m_pPart->GetGeometry() : nullptr;
    const int partIndex = m_pPart ? m_pPart->GetIndexInGeometry() : -1;
    const XJDataFEMElements* elements = m_pPart ? m_pPart->GetElements() : nullptr;
    if (!database || !geometry || partIndex < 0 || !elements || element < 0 ||
        element >= elements->GetNumElements() || !XJElementTypeIsValid(oldType) ||
        !XJElementTypeIsValid(newType))
        return true;

    XJDataFEMModelPArray models;
    // A model left out would keep results that no longer fit the part.
    if (!database->GetLoadedModels(geometry->GetID(), models, nullptr, nullptr))
        return XJAllocationError(function, XJPE::kSourceFile, __LINE__);
    XJPE::Visited visited;
    for (int m = 0; m < models.GetNumItems(); ++m)
    {
        XJDataFEMModel* model = models[m];
        if (!model || model->GetGeometry() != geometry)
            continue;
        for (int i = 0; i < model->GetNumScalarResults(); ++i)
        {
            XJDataScalarResult* result = model->GetScalarResult(i);
            XJDataPartScalarResult* part = result ? result->GetPartResult(partIndex) : nullptr;
            if (!part || !visited.First(part))
            {
                if (visited.Failed())
                    return XJAllocationError(function, XJPE::kSourceFile, __LINE__);
                continue;
            }
            const XJResultMapping mapping = part->GetMapping();
            int oldCount = 0;
            int newCount = 0;
            int position = -1;
            // The elements before this one are unchanged, so its first value
            // sits where it sat before the replacement.
            switch (mapping)
            {
            case XJ_RM_PER_ELEMENT_NODE:
                oldCount = XJElementTypeNumNodes(oldType);
                newCount = XJElementTypeNumNodes(newType);
                position = elements->GetStartIndex(element);
                break;
            case XJ_RM_PER_ELEMENT_FACE:
                oldCount = XJElementTypeNumFaces(oldType);
                newCount = XJElementTypeNumFaces(newType);
                position = XJDataResultLayout::GetElementItemStart(mapping, *elements, element);
                break;
            case XJ_RM_PER_ELEMENT_FACE_NODE:
                oldCount = XJDataResultLayout::GetFaceNodeValueCount(oldType);
                newCount = XJDataResultLayout::GetFaceNodeValueCount(newType);
                position = XJDataResultLayout::GetElementItemStart(mapping, *elements, element);
                break;
            default:
                // This continues the loop over the results, not the switch: a mapping whose count
                // does not depend on the element type needs no change.
                continue;
            }
            // Positive when the element gains values, negative when it loses them. Going from 4 to
            // 6 nodes with the first value at 12 puts two undefined values at 12 and 13 and moves
            // the old ones to 14 through 17. Going from 8 to 4 gives -4 and removes the values at
            // 12 through 15.
            const int diff = newCount - oldCount;
            // Two types with the same number of values leave the array and its averages as they
            // are.
            if (diff == 0)
                continue;
            XJFloatArray* values = part->GetValues();
            const int held = values ? values->GetNumItems() : 0;
            if (position < 0 || position > held || (diff < 0 && position - diff > held))
                return false;
            if (diff > 0 && !XJPE::InsertUndefinedValues(*values, position, diff))
                return false;
            if (diff < 0)
                values->Remove(position, -diff);
            // Averages over the old values no longer match.
            part->DeleteNodeAverageResults();
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Nodes

int XJDataFEMPartEditor::AppendNodes(const XJNode* records, int count)
{
    // Returns the index of the first new node, or -1 on failure. The part must exist and count
    // must be at least 1, because the first record is read when the part has no node set yet.
    // Marking the nodes as changed is left to the callers, which can then do it once for several
    // blocks.
    XJNodes* nodes = m_pPart->GetNodes();
    if (!nodes)
    {
        // The first record alone decides for the whole new set: an id of 0 or more asks for node
        // IDs, a sourceIndex of 0 or more for source indices. Later records are not looked at for
        // this.
        nodes = XJNodes::Create(records[0].id >= 0, records[0].sourceIndex >= 0);
        if (!nodes)
        {
            XJAllocationError("XJDataFEMPartEditor::AppendNodes", XJPE::kSourceFile, __LINE__);
            return -1;
        }
        m_pPart->SetNodes(nodes);
    }
    // The count before the add is the index of the first new node: with 10 nodes and 3 records the
    // result is 10, and the new nodes are 10 through 12. It is also the size to go back to when
    // the add fails.
    const int first = nodes->GetNumNodes();
    if (!nodes->AddNodes(records, count))
    {
        // A half-appended block is no block at all.
        nodes->Resize(first);
        XJAllocationError("XJDataFEMPartEditor::AppendNodes", XJPE::kSourceFile, __LINE__);
        return -1;
    }
    return first;
}

// For callers that rewrite the face set's node indices directly in its list. Such a write does not
// go through a polygon method of the set, so the edge types are marked out of date and both the
// set and the part are touched here.
void XJDataFEMPartEditor::FaceSetChanged()
{
    XJPartIFS* ifs = m_pPart->GetIFS();
    if (ifs)
    {
        ifs->SetEdgeTypesOutOfDate(true);
        ifs->Touch();
    }
    m_pPart->TouchIFS();
}

bool XJDataFEMPartEditor::AddNodes(const XJNode* records, int count, bool updateResults,
                                   XJDatabase* database)
{
    if (!m_pPart || count < 0 || (count > 0 && !records))
        return false;
    // Has to come before AppendNodes, which may read the first record. An empty batch is a success
    // and does not create a node set.
    if (count == 0)
        return true;
    // New nodes go to the end, so no existing index moves and neither the connectivity nor the
    // face set needs shifting.
    const int first = AppendNodes(records, count);
    if (first < 0)
        return false;
    m_pPart->TouchNodes();
    // The nodes are in the part by now. When the results cannot follow, the answer is false but
    // the nodes stay.
    return !updateResults || UpdateResultsForItems(true, true, nullptr, first, count, database);
}

bool XJDataFEMPartEditor::AddNode(const XJNode& record, bool updateResults, XJDatabase* database)
{
    return AddNodes(&record, 1, updateResults, database);
}

// The new node takes the given index, and the nodes from there on move up by one. An index equal
// to the node count is allowed and appends. A part without nodes accepts index 0 alone, which then
// goes through AddNodes.
bool XJDataFEMPartEditor::InsertNode(int index, const XJNode& record, bool updateResults,
                                     XJDatabase* database)
{
    if (!m_pPart)
        return false;
    XJNodes* nodes = m_pPart->GetNodes();
    if (!nodes)
        return index == 0 && AddNodes(&record, 1, updateResults, database);
    if (index < 0 || index > nodes->GetNumNodes())
        return false;
    if (!nodes->InsertNode(index, record))
        return XJAllocationError("XJDataFEMPartEditor::InsertNode", XJPE::kSourceFile, __LINE__);

    // Entries at or above index mean nodes that have just moved up by one. After an insertion at
    // 3, an element on {2, 3, 4} must read {2, 4, 5} to stay on the same nodes.
    if (XJDataFEMElements* elements = m_pPart->GetElements())
        XJPE::ShiftFrom(elements->GetConnectivity(), index, 1);
    // The face set names nodes too; without this a polygon-only part would
    // point one node off after the insertion.
    if (XJPartIFS* ifs = m_pPart->GetIFS())
    {
        if (ifs->GetIFS() && ifs->GetNumPolygonNodes() > 0)
        {
            XJPE::ShiftFrom(ifs->GetPolygonNodeIndices(), index, 1);
            FaceSetChanged();
        }
    }
    m_pPart->TouchNodes();
    return !updateResults || UpdateResultsForItems(true, true, nullptr, index, 1, database);
}

// Deleting a node takes the elements and polygons that use it along. The order matters: users go
// first, then the remaining indices close the gap. By the time the indices are shifted, no
// reference to the deleted node may be left.
bool XJDataFEMPartEditor::DeleteNode(int index, bool updateResults, XJDatabase* database)
{
    if (!m_pPart)
        return false;
    XJNodes* nodes = m_pPart->GetNodes();
    if (!nodes)
        return XJDebugError("XJDataFEMPartEditor::DeleteNode", XJPE::kSourceFile, __LINE__,
                            "No nodes available");
    if (index < 0 || index >= nodes->GetNumNodes())
        return false;

    // Turns false when the results could not follow the deleted elements. The node is still
    // deleted in that case, and the flag is handed back at the end.
    bool resultsOK = true;
    if (XJDataFEMElements* elements = m_pPart->GetElements())
    {
        // An element may be reported more than once, so the list is sorted and made unique, as
        // DeleteSortedElements requires.
        XJIntArray users;
        XJIntArray sorted;
        // A user left out would keep pointing at the deleted node.
        if (!elements->FindElementsUsingNode(index, users) || !XJPE::SortedUnique(users, sorted))
            return XJAllocationError("XJDataFEMPartEditor::DeleteNode", XJPE::kSourceFile,
                                     __LINE__);
        // Elements left on a deleted node would point at its successor.
        if (sorted.GetNumItems() > 0 &&
            !DeleteSortedElements(sorted, updateResults, database, &resultsOK))
            return false;
    }
    if (XJPartIFS* ifs = m_pPart->GetIFS())
    {
        if (ifs->GetIFS() && ifs->GetNumPolygons() > 0)
        {
            // Runs from the last polygon down, so removing one does not move those still to be
            // checked. The node pointer and count are fetched again in each round because a
            // removal changes the lists behind them.
            for (int p = ifs->GetNumPolygons() - 1; p >= 0; --p)
            {
                const int* polygon = ifs->GetPolygonNodes(p);
                const int count = ifs->GetPolygonNodeCount(p);
                bool uses = false;
                for (int k = 0; k < count && !uses; ++k)
                    uses = polygon[k] == index;
                if (uses && !ifs->RemovePolygon(p))
                    return false;
            }
            // No polygon names the deleted node any more, so shifting starts one above it: after
            // deleting node 3, {2, 4, 5} becomes {2, 3, 4}. This is needed even when no polygon
            // was removed.
            XJPE::ShiftFrom(ifs->GetPolygonNodeIndices(), index + 1, -1);
            FaceSetChanged();
        }
    }

    nodes->RemoveNode(index);
    if (XJDataFEMElements* elements = m_pPart->GetElements())
        XJPE::ShiftFrom(elements->GetConnectivity(), index + 1, -1);
    m_pPart->TouchNodes();

    if (updateResults)
    {
        // The update takes removals as a list, so the single index is wrapped in one. The two
        // zeros after it are not read for a removal.
        XJIntArray removed;
        if (!removed.Add(index))
            return XJAllocationError("XJDataFEMPartEditor::DeleteNode", XJPE::kSourceFile,
                                     __LINE__);
        if (!UpdateResultsForItems(true, false, &removed, 0, 0, database))
            return false;
    }
    return resultsOK;
}

// A missing part, a missing node set and an unknown ID all end as -1 here and return false without
// changing anything.
bool XJDataFEMPartEditor::DeleteNodeByID(int id, bool updateResults, XJDatabase* database)
{
    const XJNodes* nodes = m_pPart ? m_pPart->GetNodes() : nullptr;
    const int index = nodes ? nodes->FindNodeIndex(id) : -1;
    if (index < 0)
        return false;
    return DeleteNode(index, updateResults, database);
}

// Marks the nodes in use, numbers them from 0, moves them together and then rewrites the
// references. When neither elements nor polygons refer to a node, all nodes are removed. Entries
// outside the node range are ignored when marking and are left unchanged.
bool XJDataFEMPartEditor::RemoveUnusedNodes(bool updateResults, XJDatabase* database)
{
    if (!m_pPart)
        return false;
    XJNodes* nodes = m_pPart->GetNodes();
    if (!nodes)
        return XJDebugError("XJDataFEMPartEditor::RemoveUnusedNodes", XJPE::kSourceFile, __LINE__,
                            "No nodes available");
    const int n = nodes->GetNumNodes();
    XJDataFEMElements* elements = m_pPart->GetElements();
    XJPartIFS* ifs = m_pPart->GetIFS();
    // Both pointers lead to the live lists, so the renumbering further down changes the part
    // itself.
    XJIntArray* connectivity = elements ? &elements->GetConnectivity() : nullptr;
    XJIntArray* polygonNodes = ifs && ifs->GetIFS() && ifs->GetNumPolygonNodes() > 0
                                   ? &ifs->GetPolygonNodeIndices()
                                   : nullptr;

    // A node either list names is in use: a part with elements and a face
    // set of its own must not lose the nodes of its polygons.
    XJIntArray newIndex;
    if (!newIndex.SetSize(n, -1, true))
        return XJAllocationError("XJDataFEMPartEditor::RemoveUnusedNodes", XJPE::kSourceFile,
                                 __LINE__);
    // The array serves twice: first -1 means unused and 0 means in use, then the zeros are
    // replaced by the new indices. Each slot is read before it is overwritten, so a final index of
    // 0 cannot be taken for a mark.
    newIndex.Fill(-1);
    for (XJIntArray* list : {connectivity, polygonNodes})
    {
        if (!list)
            continue;
        const int* data = list->GetData();
        for (int k = 0; k < list->GetNumItems(); ++k)
        {
            if (data[k] >= 0 && data[k] < n)
                newIndex[data[k]] = 0;
        }
    }
    XJIntArray removed;
    int kept = 0;
    // With 5 nodes of which 1, 3 and 4 are in use, the marks {-1, 0, -1, 0, 0} become {-1, 0, -1,
    // 1, 2}. Then kept is 3, and removed holds {0, 2}, already in ascending order.
    for (int i = 0; i < n; ++i)
    {
        if (newIndex[i] == 0)
            newIndex[i] = kept++;
        else if (!removed.Add(i))
            return XJAllocationError("XJDataFEMPartEditor::RemoveUnusedNodes", XJPE::kSourceFile,
                                     __LINE__);
    }

    if (removed.GetNumItems() > 0)
    {
        // One compacting pass instead of one removal per node.
        XJVector* coordinates = nodes->GetCoordinates();
        XJIntArray* ids = nodes->GetIDArray();
        XJIntArray* sources = nodes->GetSourceIndexArray();
        // A new index is never above the old one, so walking upwards overwrites only slots whose
        // node is unused or has already been moved down. IDs and source indices may be absent, but
        // where present they must move with their node.
        for (int i = 0; i < n; ++i)
        {
            const int target = newIndex[i];
            if (target < 0 || target == i)
                continue;
            coordinates[target] = coordinates[i];
            if (ids && i < ids->GetNumItems())
                (*ids)[target] = (*ids)[i];
            if (sources && i < sources->GetNumItems())
                (*sources)[target] = (*sources)[i];
        }
        if (!nodes->Resize(kept))
            return false;
        for (XJIntArray* list : {connectivity, polygonNodes})
        {
            if (!list)
                continue;
            int* data = list->GetData();
            for (int k = 0; k < list->GetNumItems(); ++k)
            {
                // Every entry in range was marked above, so it has a new index of 0 or more and
                // cannot turn into -1 here.
                if (data[k] >= 0 && data[k] < n)
                    data[k] = newIndex[data[k]];
            }
        }
        if (polygonNodes)
            FaceSetChanged();
    }
    m_pPart->TouchNodes();
    m_pPart->TouchElements();
    // The coordinates were written through a plain pointer, so the node set has to be told that
    // its bounding box may no longer fit.
    nodes->SetBoundingBoxOutOfDate();
    return !updateResults || UpdateResultsForItems(true, false, &removed, 0, 0, database);
}

// ---------------------------------------------------------------------------
// Elements

bool XJDataFEMPartEditor::AddElements(const XJElement* records, int count, bool convertIDs,
                                      bool updateResults, XJDatabase* database)
{
    // With convertIDs the records' lists hold node IDs, which are translated. Without it, a list
    // holds node indices, and a record without a list may bring its own nodes, which are appended
    // to the part. Records that offer neither are skipped, and a batch with nothing left to add
    // succeeds.
    const char* const function = "XJDataFEMPartEditor::AddElements";
    if (!m_pPart || count < 0 || (count > 0 && !records))
        return false;

    XJDataFEMElements* elements = m_pPart->GetElements();
    if (!elements)
    {
        elements = new (std::nothrow) XJDataFEMElements;
        if (!elements)
            return XJAllocationError(function, XJPE::kSourceFile, __LINE__);
        m_pPart->SetElements(elements);
    }
    m_pPart->TouchElements();

    // Every record is checked and converted before anything changes.
    // Room for every record is taken here, so the adds below never grow.
    std::vector<XJElement> batch;
    try
    {
        // The count is known not to be negative here; as a size_t, a negative one would turn into
        // a huge request.
        batch.reserve(static_cast<size_t>(count));
    }
    catch (const std::bad_alloc&)
    {
        return XJAllocationError(function, XJPE::kSourceFile, __LINE__);
    }
    if (convertIDs)
    {
        const XJNodes* nodes = m_pPart->GetNodes();
        const XJIntArray* nodeIDs = nodes ? nodes->GetIDArray() : nullptr;
        const XJIntArray noIDs;
        // A part without node IDs gets a lookup over an empty list, so any record that names an ID
        // fails and the batch is refused.
        XJIntArrayLookup lookup(nodeIDs ? *nodeIDs : noIDs);
        for (int k = 0; k < count; ++k)
        {
            const XJIntArray* list = records[k].GetConnects();
            if (!list)
                continue;
            XJIntArray indices;
            if (!XJPE::ConvertList(*list, lookup, indices, function))
                return false;
            // The copy keeps the record's other data, and only its node list is replaced by the
            // indices.
            batch.emplace_back(records[k]);
            if (!batch.back().SetConnects(indices))
                return false;
        }
    }
    else
    {
        // Checks the whole batch before the next loop starts appending nodes. An invalid type or a
        // list of the wrong length in the last record therefore refuses the batch while the part's
        // nodes are still untouched.
        for (int k = 0; k < count; ++k)
        {
            const XJElement& record = records[k];
            if (!record.GetConnects() && !record.GetNodes())
                continue;
            if (!XJElementTypeIsValid(record.GetType()) ||
                (record.GetConnects() &&
                 record.GetConnects()->GetNumItems() != XJElementTypeNumNodes(record.GetType())))
                return false;
        }
        // After a failed results update, later records skip theirs but still append their nodes.
        // The nodes are then touched, since they stay in the part, and the call returns false
        // before any element is added.
        bool broughtNodes = false;
        bool resultsOK = true;
        for (int k = 0; k < count; ++k)
        {
            const XJElement& record = records[k];
            if (record.GetConnects())
            {
                batch.emplace_back(record);
                continue;
            }
            if (!record.GetNodes())
                continue;
            const int numNodes = XJElementTypeNumNodes(record.GetType());
            if (numNodes <= 0)
                continue;
            // With 10 nodes in the part, a record with 4 nodes gets first 10 and the indices {10,
            // 11, 12, 13}, and the next such record starts at 14. Nodes are not merged, even when
            // two records bring the same position.
            const int first = AppendNodes(record.GetNodes(), numNodes);
            if (first < 0)
                return false;
            broughtNodes = true;
            XJIntArray indices;
            if (!indices.SetConsecutive(numNodes, first))
                return XJAllocationError(function, XJPE::kSourceFile, __LINE__);
            batch.emplace_back(record);
            if (!batch.back().SetConnects(indices))
                return false;
            // Done per record, right after its nodes arrive. Displacements that were in step then
            // still hold exactly first positions, so the new ones are appended in the right place.
            if (updateResults && resultsOK)
                resultsOK = UpdateResultsForItems(true, true, nullptr, first, numNodes, database);
        }
        if (broughtNodes)
            m_pPart->TouchNodes();
        if (!resultsOK)
            return false;
    }

    const int added = static_cast<int>(batch.size());
    if (added == 0)
        return true;
    // Read before the add, because it is the index of the first new element that the results need.
    const int oldCount = elements->GetNumElements();
    if (!elements->AddElement(batch.data(), added))
        return false;
    return !updateResults || UpdateResultsForItems(false, true, nullptr, oldCount, added, database);
}

bool XJDataFEMPartEditor::AddElement(const XJElement& record, bool convertIDs, bool updateResults,
                                     XJDatabase* database)
{
    return AddElements(&record, 1, convertIDs, updateResults, database);
}

bool XJDataFEMPartEditor::SetElement(int index, const XJElement& record, bool convertIDs,
                                     bool updateResults, XJDatabase* database)
{
    XJDataFEMElements* elements = m_pPart ? m_pPart->GetElements() : nullptr;
    if (!elements || index < 0 || index >= elements->GetNumElements())
        return false;
    // Has to be read before the replacement: the results are adjusted by the difference between
    // the old and the new type.
    const int oldType = elements->GetElementType(index);
    const XJElement* replacement = &record;
    XJElement converted(record);
    if (convertIDs)
    {
        const XJNodes* nodes = m_pPart->GetNodes();
        if (!nodes || !converted.ConvertIDsToIndices(*nodes))
            return false;
        replacement = &converted;
    }
    if (!elements->SetElement(index, *replacement))
        return false;
    m_pPart->TouchElements();
    return !updateResults ||
           UpdateResultsForTypeChange(index, oldType, replacement->GetType(), database);
}

// The list must be ascending and without repeats, and the part must exist. The return value says
// whether the elements were deleted. The flag behind resultsOK is written only when the results
// could not follow, so callers set it to true first and look at both.
bool XJDataFEMPartEditor::DeleteSortedElements(const XJIntArray& sorted, bool updateResults,
                                               XJDatabase* database, bool* resultsOK)
{
    XJDataFEMElements* elements = m_pPart->GetElements();
    if (!elements)
        return false;
    const int n = elements->GetNumElements();
    // Checks every index before anything changes, so one that is out of range refuses the whole
    // list and leaves results and elements alone.
    for (int k = 0; k < sorted.GetNumItems(); ++k)
    {
        if (sorted[k] < 0 || sorted[k] >= n || !elements->IsElementSliceValid(sorted[k]))
            return false;
    }
    // Values per element node are found through the elements, so they go
    // while the elements are still there.
    if (updateResults && !UpdateResultsForItems(false, false, &sorted, 0, 0, database))
        *resultsOK = false;
    // The highest index goes first, so the lower ones keep their meaning. A repeated index would
    // delete the element that moved into the gap as well.
    for (int k = sorted.GetNumItems() - 1; k >= 0; --k)
    {
        if (!elements->DeleteElement(sorted[k]))
            return false;
    }
    m_pPart->TouchElements();
    return true;
}

bool XJDataFEMPartEditor::DeleteElement(int index, bool updateResults, XJDatabase* database)
{
    if (!m_pPart)
        return false;
    XJIntArray one;
    if (!one.Add(index))
        return XJAllocationError("XJDataFEMPartEditor::DeleteElement", XJPE::kSourceFile, __LINE__);
    bool resultsOK = true;
    // The flag is read after the call has had its chance to change it, because && evaluates its
    // left side first.
    return DeleteSortedElements(one, updateResults, database, &resultsOK) && resultsOK;
}

bool XJDataFEMPartEditor::DeleteElementByID(int id, bool updateResults, XJDatabase* database)
{
    const XJDataFEMElements* elements = m_pPart ? m_pPart->GetElements() : nullptr;
    if (!elements || !elements->GetElementIDArray())
        return false;
    const int index = elements->FindElementByID(id);
    if (index < 0)
        return false;
    return DeleteElement(index, updateResults, database);
}

bool XJDataFEMPartEditor::DeleteElements(const XJIntArray& indices, bool updateResults,
                                         XJDatabase* database)
{
    // An empty list is refused here, unlike an empty batch in AddElements, which succeeds.
    if (!m_pPart || indices.GetNumItems() == 0)
        return false;
    XJIntArray sorted;
    if (!XJPE::SortedUnique(indices, sorted))
        return XJAllocationError("XJDataFEMPartEditor::DeleteElements", XJPE::kSourceFile,
                                 __LINE__);
    bool resultsOK = true;
    return DeleteSortedElements(sorted, updateResults, database, &resultsOK) && resultsOK;
}

// ---------------------------------------------------------------------------
// Polygons

bool XJDataFEMPartEditor::AddPolygons(const XJPolygon* records, int count, bool convertIDs)
{
    // Follows the same path as AddElements: IDs are looked up, indices are taken over, and nodes
    // brought by a record are appended and numbered from the first new index. A face set is
    // created when the part has none, even if no polygon is left to add in the end.
    const char* const function = "XJDataFEMPartEditor::AddPolygons";
    if (!m_pPart || count < 0 || (count > 0 && !records))
        return false;
    XJPartIFS* ifs = m_pPart->GetIFS();
    if (!ifs)
    {
        ifs = XJPartIFS::Create();
        if (!ifs)
            return false;
        m_pPart->SetIFS(ifs);
    }
    m_pPart->TouchIFS();

    // Room for every record is taken here, so the adds below never grow.
    std::vector<XJPolygon> batch;
    try
    {
        batch.reserve(static_cast<size_t>(count));
    }
    catch (const std::bad_alloc&)
    {
        return XJAllocationError(function, XJPE::kSourceFile, __LINE__);
    }
    if (convertIDs)
    {
        const XJNodes* nodes = m_pPart->GetNodes();
        const XJIntArray* nodeIDs = nodes ? nodes->GetIDArray() : nullptr;
        const XJIntArray noIDs;
        XJIntArrayLookup lookup(nodeIDs ? *nodeIDs : noIDs);
        for (int k = 0; k < count; ++k)
        {
            const XJIntArray* list = records[k].GetNodeList();
            if (!list)
                continue;
            XJIntArray indices;
            if (!XJPE::ConvertList(*list, lookup, indices, function))
                return false;
            batch.emplace_back(records[k]);
            if (!batch.back().Set(indices))
                return false;
        }
    }
    else
    {
        bool broughtNodes = false;
        for (int k = 0; k < count; ++k)
        {
            const XJPolygon& record = records[k];
            // A node list takes precedence over nodes the record brings along. Its entries are
            // taken as indices because convertIDs is off in this branch.
            if (record.GetNodeList())
            {
                batch.emplace_back(record);
                continue;
            }
            const int numNodes = record.GetNumNodes();
            if (!record.GetNodes() || numNodes <= 0)
                continue;
            const int first = AppendNodes(record.GetNodes(), numNodes);
            if (first < 0)
                return false;
            broughtNodes = true;
            XJIntArray indices;
            if (!indices.SetConsecutive(numNodes, first))
                return XJAllocationError(function, XJPE::kSourceFile, __LINE__);
            batch.emplace_back(record);
            if (!batch.back().Set(indices))
                return false;
            batch.back().SetID(record.GetID());
        }
        if (broughtNodes)
            m_pPart->TouchNodes();
    }
    if (batch.empty())
        return true;
    // The polygons are handed over in one call after all records have been converted, so a record
    // that fails to convert leaves the polygons of the set unchanged.
    if (!ifs->AddPolygons(batch.data(), static_cast<int>(batch.size())))
        return false;
    ifs->Touch();
    return true;
}

bool XJDataFEMPartEditor::AddPolygon(const XJPolygon& record, bool convertIDs)
{
    return AddPolygons(&record, 1, convertIDs);
}

bool XJDataFEMPartEditor::SetPolygon(int index, const XJPolygon& record, bool convertIDs)
{
    XJPartIFS* ifs = m_pPart ? m_pPart->GetIFS() : nullptr;
    if (!ifs || !ifs->GetIFS())
        return XJDebugError("XJDataFEMPartEditor::SetPolygon", XJPE::kSourceFile, __LINE__,
                            "No face set available");
    m_pPart->TouchIFS();
    // Points to the caller's record unless IDs must be translated. The translation works on a
    // copy, so the caller's record keeps its IDs.
    const XJPolygon* replacement = &record;
    XJPolygon converted(record);
    if (convertIDs)
    {
        const XJNodes* nodes = m_pPart->GetNodes();
        if (!nodes || !converted.ConvertIDsToIndices(*nodes))
            return false;
        replacement = &converted;
    }
    if (!ifs->ReplacePolygon(index, *replacement))
        return false;
    ifs->Touch();
    return true;
}

bool XJDataFEMPartEditor::DeletePolygon(int index)
{
    XJPartIFS* ifs = m_pPart ? m_pPart->GetIFS() : nullptr;
    if (!ifs || !ifs->GetIFS())
        return XJDebugError("XJDataFEMPartEditor::DeletePolygon", XJPE::kSourceFile, __LINE__,
                            "No face set available");
    // The index is not checked here; the outcome of RemovePolygon decides. After a refusal nothing
    // is marked as changed.
    if (!ifs->RemovePolygon(index))
        return false;
    ifs->Touch();
    m_pPart->TouchIFS();
    return true;
}

// An empty list returns false. That check comes first and also guarantees that the sorted list
// below has a first and a last entry.
bool XJDataFEMPartEditor::DeletePolygons(const XJIntArray& indices)
{
    if (indices.GetNumItems() == 0)
        return false;
    XJPartIFS* ifs = m_pPart ? m_pPart->GetIFS() : nullptr;
    if (!ifs || !ifs->GetIFS())
        return XJDebugError("XJDataFEMPartEditor::DeletePolygons", XJPE::kSourceFile, __LINE__,
                            "No face set available");
    XJIntArray sorted;
    if (!XJPE::SortedUnique(indices, sorted))
        return XJAllocationError("XJDataFEMPartEditor::DeletePolygons", XJPE::kSourceFile,
                                 __LINE__);
    // Nothing goes when one index is outside the face set.
    const int n = ifs->GetNumPolygons();
    // The list is ascending, so its two ends bound the rest. With 7 polygons, {7, 2, 2} becomes
    // {2, 7} and is refused, because the last valid index is 6.
    if (sorted[0] < 0 || sorted[sorted.GetNumItems() - 1] >= n)
        return false;
    // Polygons behind a removed one move down by one, so the highest index goes first.
    for (int k = sorted.GetNumItems() - 1; k >= 0; --k)
    {
        if (!ifs->RemovePolygon(sorted[k]))
            return false;
    }
    ifs->Touch();
    m_pPart->TouchIFS();
    return true;
}
