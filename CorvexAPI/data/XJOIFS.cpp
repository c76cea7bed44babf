/*
 * Keeps the polygons of a surface as one flat list of node indices, with optional per-polygon
 * arrays beside it, and builds, validates, edits, orders, merges, shades and picks them. A uniform
 * set takes every polygon's size from m_iNumNodesPerPolygon and may go without starts and counts;
 * MakeMixed creates both before a polygon of another size comes in. Each per-polygon array in use
 * has its entry i for polygon i, so an edit changes all of them together with m_iNumPolygons. Type
 * ranges describe the order found when ComputeTypeRanges ran, so it belongs after the last edit.
 * XJPartIFS holds a face set, possibly shared, forwards edits to it and looks after the node and
 * edge types that depend on it.
 */
#include "XJOIFS.h"

#include "XJODataFEMElements.h"
#include "XJODuplicateNodes.h"
#include "XJORayTests.h"
#include "XJOTrace.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdint>
#include <memory>
#include <new>

namespace XJIFSImpl
{
// Goes with the line number into each XJAllocationError call; the methods hand that call's result
// on as their own failure result.
const char* const kSourceFile = "XJOIFSGeometry";
// A float above this stands for "not given" or "undefined": a crease angle, a ray distance limit,
// or a normal sum marked with FLT_MAX (about 3.4e38).
const float kUndefinedLimit = 2.99e38f;
// In radians, pi / 3: ComputeNormals turns it into the cosine limit 0.5.
const float kDefaultCreaseAngle = 1.0471976f;

// Room for n items and no items; an array cannot hold an allocation of
// none, so n = 0 frees it.
template <class A> bool Reserve(A& array, int n)
{
    // Freeing counts as success, so a caller with nothing to store needs no case of its own.
    if (n <= 0)
    {
        array.Free();
        return true;
    }
    // With false as the last argument the item count stays at 0, ready for Add and AppendNoGrow.
    // Where the code passes true, the n items exist at once and are written through GetData or
    // Fill.
    return array.SetSize(n, -1, false);
}

// Room for at least n items, keeping the contents.
template <class A> bool Grow(A& array, int n)
{
    // Tests the room first, so a later append within that room does not move the buffer.
    return n <= array.GetNumAllocated() || array.Resize(n, -1, false);
}

// The assignment reports no failure, so the item counts tell: a source of 10 items and a target
// left with fewer means that the copy failed.
template <class A> bool CopyArray(A& target, const A& source)
{
    target = source;
    return target.GetNumItems() == source.GetNumItems();
}

// Null stands for both failures, no memory for the array object and none for its items; a
// half-copied array is deleted here and does not reach the caller.
template <class A> A* NewCopy(const A& source)
{
    A* copy = new (std::nothrow) A();
    if (copy && !CopyArray(*copy, source))
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

// Sets the pointer to null as well, since the class reads a null array pointer as "this set has no
// such array" and may delete the same member again later.
template <class A> void Delete(A*& p)
{
    delete p;
    p = nullptr;
}

// Slot of a polygon kind in the type ranges: 1..4 and 255 (more than 4).
int KindSlot(int kind)
{
    // Kind 3 gives slot 2 and kind 255 gives slot 4. Other values, such as 0 or 7, give -1, so a
    // caller with a polygon size must turn sizes above 4 into 255 first.
    if (kind >= 1 && kind <= 4)
        return kind - 1;
    return kind == 255 ? 4 : -1;
}

// Kinds 1 to 4 match exactly that size; 255 matches 5 nodes and more.
bool MatchesKind(int size, int kind) { return kind < 5 ? size == kind : size > 4; }
} // namespace XJIFSImpl

namespace XJIFSI = XJIFSImpl;

// ---------------------------------------------------------------------------
// Construction

XJIFS::XJIFS()
    : XJRefCountClass("XJIFS"), m_iNumPolygons(0), m_iNumNodesPerPolygon(0),
      m_pStartIndices(nullptr), m_pNodeCounts(nullptr), m_pTypeRangeStarts(nullptr),
      m_pTypeRangeCounts(nullptr), m_pPolygonIDs(nullptr), m_pFaceNumbers(nullptr),
      m_pItemFlags(nullptr)
{
}

// Starts from an empty set with null pointers, because Copy first deletes what the target holds. A
// copy that fails leaves the new set without polygons, which AppendFaceSet uses to detect the
// failure.
XJIFS::XJIFS(const XJIFS& other)
    : XJRefCountClass("XJIFS"), m_iNumPolygons(0), m_iNumNodesPerPolygon(0),
      m_pStartIndices(nullptr), m_pNodeCounts(nullptr), m_pTypeRangeStarts(nullptr),
      m_pTypeRangeCounts(nullptr), m_pPolygonIDs(nullptr), m_pFaceNumbers(nullptr),
      m_pItemFlags(nullptr)
{
    Copy(other);
}

// DeleteArrays leaves out the two type range arrays, so they are deleted here on their own.
XJIFS::~XJIFS()
{
    DeleteArrays();
    XJIFSI::Delete(m_pTypeRangeStarts);
    XJIFSI::Delete(m_pTypeRangeCounts);
}

// Drops the optional arrays but neither the node index list nor the polygon count; a caller has to
// bring these in line, as Clear does.
void XJIFS::DeleteArrays()
{
    XJIFSI::Delete(m_pStartIndices);
    XJIFSI::Delete(m_pNodeCounts);
    XJIFSI::Delete(m_pPolygonIDs);
    XJIFSI::Delete(m_pFaceNumbers);
    XJIFSI::Delete(m_pItemFlags);
}

void XJIFS::Clear()
{
    m_polygonNodeIndices.Free();
    DeleteArrays();
    m_iNumPolygons = 0;
}

// Makes deep copies, so the two sets share no buffer afterwards. The old contents go first: a
// failure does not bring them back but ends in Clear and an empty set.
bool XJIFS::Copy(const XJIFS& other)
{
    if (&other == this)
        return true;
    DeleteArrays();
    XJIFSI::Delete(m_pTypeRangeStarts);
    XJIFSI::Delete(m_pTypeRangeCounts);
    m_iNumPolygons = 0;
    m_iNumNodesPerPolygon = 0;

    bool ok = XJIFSI::CopyArray(m_polygonNodeIndices, other.m_polygonNodeIndices);
    // Counts are copied only along with starts, and face numbers only along with IDs. A uniform
    // source without starts needs neither, as its size per polygon is copied below.
    if (ok && other.m_pStartIndices)
    {
        ok = (m_pStartIndices = XJIFSI::NewCopy(*other.m_pStartIndices)) != nullptr;
        if (ok && other.m_pNodeCounts)
            ok = (m_pNodeCounts = XJIFSI::NewCopy(*other.m_pNodeCounts)) != nullptr;
    }
    if (ok && other.m_pTypeRangeStarts)
        ok = (m_pTypeRangeStarts = XJIFSI::NewCopy(*other.m_pTypeRangeStarts)) != nullptr;
    if (ok && other.m_pTypeRangeCounts)
        ok = (m_pTypeRangeCounts = XJIFSI::NewCopy(*other.m_pTypeRangeCounts)) != nullptr;
    if (ok && other.m_pPolygonIDs)
    {
        ok = (m_pPolygonIDs = XJIFSI::NewCopy(*other.m_pPolygonIDs)) != nullptr;
        if (ok && other.m_pFaceNumbers)
            ok = (m_pFaceNumbers = XJIFSI::NewCopy(*other.m_pFaceNumbers)) != nullptr;
    }
    if (ok && other.m_pItemFlags)
        ok = (m_pItemFlags = XJIFSI::NewCopy(*other.m_pItemFlags)) != nullptr;
    if (!ok)
    {
        Clear();
        return XJAllocationError("XJIFS::Copy(", XJIFSI::kSourceFile, __LINE__);
    }
    // The size and the count are set last, once every array they describe is in place.
    m_iNumNodesPerPolygon = other.m_iNumNodesPerPolygon;
    m_iNumPolygons = other.m_iNumPolygons;
    return true;
}

bool XJIFS::Allocate(int numPolygons, int numPolygonNodes, bool withIDs, int numItems,
                     bool withFaceNumbers, bool uniform, bool setPolygonCount)
{
    // Prepares empty arrays with room for the polygons to come. For 100 triangles a uniform set
    // gets room for 300 node indices only, a mixed one also for 100 starts and 100 counts.
    // m_iNumNodesPerPolygon is left alone, so the caller of a uniform set has to set it.
    const char* const function = "XJIFS::Allocate(";
    // A caller that fills the arrays directly wants the count at once. The Add methods count up by
    // one per polygon and so need it to start at 0.
    m_iNumPolygons = setPolygonCount ? numPolygons : 0;
    if (uniform)
        XJIFSI::Delete(m_pStartIndices);
    else if (!m_pStartIndices && !(m_pStartIndices = new (std::nothrow) XJIntArray()))
        return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
    if (!withIDs)
        XJIFSI::Delete(m_pPolygonIDs);
    else if (!m_pPolygonIDs && !(m_pPolygonIDs = new (std::nothrow) XJIntArray()))
        return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
    // Face numbers only ever go with IDs; stale ones would misalign.
    if (!withIDs || !withFaceNumbers)
        XJIFSI::Delete(m_pFaceNumbers);

    if (!XJIFSI::Reserve(m_polygonNodeIndices, numPolygonNodes))
        return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
    if (m_pStartIndices && !XJIFSI::Reserve(*m_pStartIndices, numPolygons))
        return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
    if (uniform)
    {
        XJIFSI::Delete(m_pNodeCounts);
    }
    else
    {
        if (!m_pNodeCounts && !(m_pNodeCounts = new (std::nothrow) XJUbyteArray()))
            return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
        if (!XJIFSI::Reserve(*m_pNodeCounts, numPolygons))
            return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
    }
    if (withIDs)
    {
        if (!XJIFSI::Reserve(*m_pPolygonIDs, numPolygons))
            return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
        if (withFaceNumbers)
        {
            XJIFSI::Delete(m_pFaceNumbers);
            m_pFaceNumbers = new (std::nothrow) XJUbyteArray();
            if (!m_pFaceNumbers || !XJIFSI::Reserve(*m_pFaceNumbers, numPolygons))
                return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
        }
    }
    // Unlike the arrays above, the flags get their full item count here and start as 0. With
    // numItems below 1, flags already held stay as they are.
    if (numItems >= 1)
    {
        XJIFSI::Delete(m_pItemFlags);
        m_pItemFlags = new (std::nothrow) XJUbyteArray();
        if (!m_pItemFlags || !m_pItemFlags->SetSize(numItems, -1, true))
            return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
        m_pItemFlags->Fill(0);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Adding polygons

bool XJIFS::AppendPolygon(const int* nodes, unsigned char count, int id, unsigned char face)
{
    // The builder reserved the room; the appends only grow when it fell
    // short, and a polygon that cannot be stored whole is not stored.
    const int before = m_polygonNodeIndices.GetNumItems();
    // The old length of the list is where the new polygon starts, which is why it was read before
    // the append.
    m_polygonNodeIndices.AppendNoGrow(nodes, count);
    // The node list itself does not grow here. When the entries did not go in, the method returns
    // before any per-polygon array is touched.
    if (m_polygonNodeIndices.GetNumItems() != before + count)
        return false;
    // Every polygon gets an entry in each per-polygon array, -1 IDs
    // included, so that they stay aligned.
    const bool ok =
        (!m_pStartIndices || m_pStartIndices->SetGrow(m_pStartIndices->GetNumItems(), before)) &&
        (!m_pNodeCounts || m_pNodeCounts->SetGrow(m_pNodeCounts->GetNumItems(), count)) &&
        (!m_pPolygonIDs || m_pPolygonIDs->SetGrow(m_pPolygonIDs->GetNumItems(), id)) &&
        (!m_pFaceNumbers || m_pFaceNumbers->SetGrow(m_pFaceNumbers->GetNumItems(), face));
    if (!ok)
    {
        // Some arrays may have taken the entry before another failed. The polygon count has not
        // gone up yet, so cutting all of them back to it restores the former state.
        m_polygonNodeIndices.Remove(before, -1);
        CutPolygonArrays();
        return XJAllocationError("XJIFS::AddPolygon()", XJIFSI::kSourceFile, __LINE__);
    }
    ++m_iNumPolygons;
    return true;
}

// Stores kNoFace as the face number, so ComputeNormals does not average this polygon with others
// of an element face.
bool XJIFS::AddPolygon(const int* nodes, unsigned char count, int id)
{
    return AppendPolygon(nodes, count, id, kNoFace);
}

bool XJIFS::AddElementPolygon(const int* elementNodes, const unsigned char* localNodes,
                              unsigned char count, int id, unsigned char faceNumber)
{
    // A count in an unsigned char is at most 255, so the buffer always suffices. Local nodes 0, 2,
    // 3 of an element with nodes 10, 11, 12, 13 give the polygon 10, 12, 13.
    int nodes[256];
    for (int k = 0; k < count; ++k)
        nodes[k] = elementNodes[localNodes[k]];
    return AppendPolygon(nodes, count, id, faceNumber);
}

bool XJIFS::AddCleanPolygon(bool removeRepeated, bool keepCollapsed, const int* nodes,
                            unsigned char count, int id)
{
    int cleaned[256];
    const int size = XJCompactPolygonIndices(nodes, count, removeRepeated, cleaned);
    // A quad that comes down to two nodes is dropped unless keepCollapsed is set, while a polygon
    // given with two nodes is a line and stays. What comes down to one node or none is always
    // dropped. False therefore means either "dropped" or "could not be stored".
    if (size <= 1 || (size == 2 && count > 2 && !keepCollapsed))
        return false;
    return AddPolygon(cleaned, static_cast<unsigned char>(size), id);
}

// Makes sure that both starts and counts exist, whichever of the two was there before. The node
// list and m_iNumNodesPerPolygon stay as they are; the caller sets the latter to kMixed once a
// polygon of another size is in.
bool XJIFS::MakeMixed(int reserve, const char* function)
{
    // Polygons already held get their entries, so that appending to a
    // uniform face set keeps the per-polygon arrays aligned.
    if (!m_pStartIndices && !m_pNodeCounts)
    {
        m_pStartIndices = new (std::nothrow) XJIntArray();
        m_pNodeCounts = new (std::nothrow) XJUbyteArray();
        if (!m_pStartIndices || !m_pNodeCounts)
        {
            // Both go together, so a failure leaves the set in its uniform form instead of with
            // one array of the two.
            XJIFSI::Delete(m_pStartIndices);
            XJIFSI::Delete(m_pNodeCounts);
            return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
        }
        const int n = m_iNumPolygons;
        // Three triangles get the starts 0, 3, 6 and the count 3 each. Without a uniform size the
        // entries are 0.
        const int k = IsUniform() ? m_iNumNodesPerPolygon : 0;
        // Never less than the polygons already held, as callers may pass a reserve of 0.
        const int room = std::max(n, reserve);
        if (room > 0 && (!m_pStartIndices->SetSize(room, -1, false) ||
                         !m_pNodeCounts->SetSize(room, -1, false)))
        {
            XJIFSI::Delete(m_pStartIndices);
            XJIFSI::Delete(m_pNodeCounts);
            return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
        }
        for (int i = 0; i < n; ++i)
        {
            m_pStartIndices->Add(i * k);
            m_pNodeCounts->Add(static_cast<unsigned char>(k));
        }
        return true;
    }
    // Only the starts are missing: they are summed up from the counts.
    if (!m_pStartIndices)
    {
        if (!ComputeStartIndices())
            return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
    }
    else if (!m_pNodeCounts && m_iNumPolygons > 0)
    {
        // Only the counts are missing: they are the distances between the starts.
        if (!ComputePolygonNodeCounts())
            return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
    }
    else if (!m_pNodeCounts)
    {
        // ComputePolygonNodeCounts refuses a set without polygons, so an empty array is made here
        // for the appends that follow.
        m_pNodeCounts = new (std::nothrow) XJUbyteArray();
        if (!m_pNodeCounts)
            return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
    }
    return true;
}

bool XJIFS::AddGrowPolygon(const int* nodes, unsigned char count, int id)
{
    const char* const function = "XJIFS::AddGrowPolygon()";
    // Reserves nothing beyond the polygons held, so each call may move the buffers. For many
    // polygons AddPolygons, or Allocate followed by AddPolygon, is the cheaper way.
    if (!MakeMixed(0, function))
        return false;
    // The start is the length of the node list before this polygon's nodes go in, so this must
    // come ahead of the loop below.
    if (!m_pStartIndices->Add(m_polygonNodeIndices.GetNumItems()) || !m_pNodeCounts->Add(count))
        return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
    if (m_pPolygonIDs && !m_pPolygonIDs->Add(id))
        return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
    if (m_pFaceNumbers && !m_pFaceNumbers->Add(kNoFace))
        return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
    for (int k = 0; k < count; ++k)
    {
        if (!m_polygonNodeIndices.Add(nodes[k]))
            return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
    }
    ++m_iNumPolygons;
    // Set even when the new polygon has the same size as the others; ComputeNumNodesPerPolygon
    // finds a uniform size again.
    m_iNumNodesPerPolygon = kMixed;
    return true;
}

bool XJIFS::AddPolygons(const XJPolygon* polygons, int count)
{
    const char* const function = "XJIFS::AddPolygons";
    if (count <= 0)
        return true;
    if (!polygons)
        return false;
    // Node records cannot go into an index list; refuse before changing
    // anything.
    int totalNodes = 0;
    // A first pass only checks and adds up. Node counts are kept in unsigned chars, so a polygon
    // of more than 255 nodes makes the whole call fail.
    for (int p = 0; p < count; ++p)
    {
        const XJIntArray* list = polygons[p].GetNodeList();
        if (!list || list->GetNumItems() > 255)
            return false;
        totalNodes += list->GetNumItems();
    }
    const int n = m_iNumPolygons + count;
    // All the room is made before the first polygon is stored. AppendNoGrow in the loop below
    // depends on it, and the Add calls there go unchecked because of it.
    if (!MakeMixed(n, function) || !XJIFSI::Grow(*m_pStartIndices, n) || !XJIFSI::Grow(*m_pNodeCounts, n) ||
        !XJIFSI::Grow(m_polygonNodeIndices, m_polygonNodeIndices.GetNumItems() + totalNodes))
        return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
    // The first polygon decides whether a set without IDs gets them. The polygons already held are
    // given -1: with two held and one added under ID 7 the array reads -1, -1, 7.
    if (!m_pPolygonIDs && polygons[0].GetID() >= 0)
    {
        m_pPolygonIDs = new (std::nothrow) XJIntArray();
        if (!m_pPolygonIDs || (m_iNumPolygons > 0 && !m_pPolygonIDs->SetSize(m_iNumPolygons, -1, true)))
            return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
        m_pPolygonIDs->Fill(-1);
    }
    if (m_pPolygonIDs && !XJIFSI::Grow(*m_pPolygonIDs, n))
        return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
    if (m_pFaceNumbers && !XJIFSI::Grow(*m_pFaceNumbers, n))
        return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
    for (int p = 0; p < count; ++p)
    {
        const XJIntArray& list = *polygons[p].GetNodeList();
        const int size = list.GetNumItems();
        m_pStartIndices->Add(m_polygonNodeIndices.GetNumItems());
        m_pNodeCounts->Add(static_cast<unsigned char>(size));
        if (m_pPolygonIDs)
            m_pPolygonIDs->Add(polygons[p].GetID());
        if (m_pFaceNumbers)
            m_pFaceNumbers->Add(kNoFace);
        m_polygonNodeIndices.AppendNoGrow(list.GetData(), size);
        // The uniform size survives only if every added polygon has it. Adding triangles to a set
        // of triangles keeps 3; one quad among them makes the set mixed.
        if (size != m_iNumNodesPerPolygon)
            m_iNumNodesPerPolygon = kMixed;
    }
    m_iNumPolygons = n;
    return true;
}

bool XJIFS::ReallocGrow(int numPolygons)
{
    // Makes room only: the polygon count stays and nothing is ever cut off. It also leaves starts
    // and counts in existence, which AppendPolygonsOf relies on, except when the number asked for
    // is the one already held.
    const char* const function = "XJIFS::ReallocGrow()";
    if (numPolygons == m_iNumPolygons)
        return true;
    if (!MakeMixed(numPolygons, function))
        return false;
    if (!XJIFSI::Grow(*m_pStartIndices, numPolygons) || !XJIFSI::Grow(*m_pNodeCounts, numPolygons))
        return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
    if (m_pPolygonIDs && !XJIFSI::Grow(*m_pPolygonIDs, numPolygons))
        return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
    if (m_pFaceNumbers && !XJIFSI::Grow(*m_pFaceNumbers, numPolygons))
        return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
    return true;
}

// ---------------------------------------------------------------------------
// Queries

bool XJIFS::SetPolygonNodeIndices(const XJIntArray& indices)
{
    // Assigning a list to itself is skipped. Starts, counts and the polygon count are not adapted
    // to the new list; that is left to the caller.
    if (&indices == &m_polygonNodeIndices)
        return true;
    if (!XJIFSI::CopyArray(m_polygonNodeIndices, indices))
        return XJAllocationError("XJIFS::SetPolygonNodeIndices()", XJIFSI::kSourceFile, __LINE__);
    return true;
}

// Takes over an array made with new and derives the polygon count from it; null leaves a count of
// 0. The node counts are not derived here: ComputePolygonNodeCounts does that, once the node list
// is in place too.
void XJIFS::SetPolygonStartIndices(XJIntArray* starts)
{
    if (starts != m_pStartIndices)
        delete m_pStartIndices;
    m_pStartIndices = starts;
    m_iNumPolygons = starts ? starts->GetNumItems() : 0;
}

// Takes over the array. Passing the one already held is allowed and does not delete it.
void XJIFS::SetPolygonIDArray(XJIntArray* ids)
{
    if (ids != m_pPolygonIDs)
        delete m_pPolygonIDs;
    m_pPolygonIDs = ids;
}

bool XJIFS::SetItemFlags(unsigned char* flags, int count)
{
    // Taken over in any case, so the caller never has to know whether the
    // array existed.
    if (!m_pItemFlags && !(m_pItemFlags = new (std::nothrow) XJUbyteArray()))
    {
        // The buffer must come from new[], as this path frees it that way.
        delete[] flags;
        return XJAllocationError("XJIFS::SetItemFlags()", XJIFSI::kSourceFile, __LINE__);
    }
    m_pItemFlags->Attach(flags, count);
    return true;
}

// Finds out whether all polygons have the same size of 1 to 4 nodes. Starts 0, 3, 6 with nine list
// entries give 3, while five nodes each still give kMixed. False means that the starts are missing
// or too short, not that the sizes differ.
bool XJIFS::ComputeNumNodesPerPolygon()
{
    m_iNumNodesPerPolygon = kMixed;
    const int n = m_iNumPolygons;
    if (n <= 0)
        return true;
    if (!m_pStartIndices || m_pStartIndices->GetNumItems() < n)
        return false;
    const int* starts = m_pStartIndices->GetData();
    // The last polygon has no following start, so its size comes from the end of the list; the
    // others are compared with it.
    const int length = m_polygonNodeIndices.GetNumItems() - starts[n - 1];
    for (int i = 0; i + 1 < n; ++i)
    {
        if (starts[i + 1] - starts[i] != length)
            return true;
    }
    if (length >= 1 && length <= 4)
        m_iNumNodesPerPolygon = length;
    return true;
}

// Sums up the sizes from 0, so counts 3, 4, 3 give starts 0, 3, 7. The polygons must lie in the
// list in order and without gaps, and counts or a uniform size must be valid beforehand.
bool XJIFS::ComputeStartIndices()
{
    const int n = m_iNumPolygons;
    if (!m_pStartIndices && !(m_pStartIndices = new (std::nothrow) XJIntArray()))
        return XJAllocationError("XJIFS::ComputeStartIndices()", XJIFSI::kSourceFile, __LINE__);
    if (n <= 0)
    {
        m_pStartIndices->Free();
        return true;
    }
    if (!m_pStartIndices->SetSize(n, -1, true))
        return XJAllocationError("XJIFS::ComputeStartIndices()", XJIFSI::kSourceFile, __LINE__);
    int* starts = m_pStartIndices->GetData();
    const unsigned char* counts = GetPolygonNodeCounts();
    int start = 0;
    for (int i = 0; i < n; ++i)
    {
        starts[i] = start;
        // Stored counts win over the uniform size. RemoveDegeneratePolygons depends on this, as it
        // still has the old uniform size when it calls here.
        start += counts ? counts[i] : m_iNumNodesPerPolygon;
    }
    return true;
}

// Takes each size as the distance to the next start: starts 0, 3, 7 with ten list entries give 3,
// 4, 3. Needs the starts and at least one polygon. The old counts are replaced only when the new
// ones are complete.
bool XJIFS::ComputePolygonNodeCounts()
{
    const int n = m_iNumPolygons;
    if (!m_pStartIndices || n < 1 || m_pStartIndices->GetNumItems() < n)
        return false;
    XJUbyteArray* counts = new (std::nothrow) XJUbyteArray();
    if (!counts || !counts->SetSize(n, -1, true))
    {
        delete counts;
        return XJAllocationError("XJIFS::ComputePolygonNodeCounts()", XJIFSI::kSourceFile, __LINE__);
    }
    const int* starts = m_pStartIndices->GetData();
    unsigned char* c = counts->GetData();
    for (int i = 0; i + 1 < n; ++i)
        c[i] = static_cast<unsigned char>(starts[i + 1] - starts[i]);
    c[n - 1] = static_cast<unsigned char>(m_polygonNodeIndices.GetNumItems() - starts[n - 1]);
    delete m_pNodeCounts;
    m_pNodeCounts = counts;
    return true;
}

// Checks the set against itself and, with numNodes of 0 or more, every node index against that
// number of nodes. A negative numNodes leaves the node indices unchecked.
bool XJIFS::IsValid(int numNodes) const
{
    const int n = m_iNumPolygons;
    if (n < 0)
        return false;
    // Without starts or counts every polygon has the uniform size.
    if ((!m_pStartIndices || !m_pNodeCounts) && n > 0 && !IsUniform())
        return false;
    // An array that is absent passes, as does one longer than the polygon count. This test has to
    // come before the loop, which reads an entry of these arrays for every polygon.
    const auto shortOf = [n](const auto* array) { return array && array->GetNumItems() < n; };
    if (shortOf(m_pStartIndices) || shortOf(m_pNodeCounts) || shortOf(m_pPolygonIDs) ||
        shortOf(m_pFaceNumbers))
        return false;
    const int total = m_polygonNodeIndices.GetNumItems();
    const int* nodes = m_polygonNodeIndices.GetData();
    for (int i = 0; i < n; ++i)
    {
        const long start = GetPolygonStart(i);
        const long count = GetPolygonNodeCount(i);
        if (start < 0 || start + count > total)
            return false;
        for (long k = 0; numNodes >= 0 && k < count; ++k)
            if (nodes[start + k] < 0 || nodes[start + k] >= numNodes)
                return false;
    }
    // The two range arrays exist together or not at all; the negations turn the pointers into
    // comparable truth values.
    if (!m_pTypeRangeStarts != !m_pTypeRangeCounts)
        return false;
    if (m_pTypeRangeStarts)
    {
        if (m_pTypeRangeStarts->GetNumItems() != m_pTypeRangeCounts->GetNumItems())
            return false;
        for (int k = 0; k < m_pTypeRangeStarts->GetNumItems(); ++k)
        {
            const long first = (*m_pTypeRangeStarts)[k];
            const long count = (*m_pTypeRangeCounts)[k];
            // A kind without polygons is stored as start -1 and count 0, so the start is checked
            // only when the count is above 0.
            if (count < 0 || (count > 0 && (first < 0 || first + count > n)))
                return false;
        }
    }
    return true;
}

bool XJIFS::GetPolygon(int i, XJPolygon& polygon) const
{
    if (!polygon.Set(GetPolygonNodes(i), static_cast<unsigned char>(GetPolygonNodeCount(i))))
        return false;
    polygon.SetID(GetPolygonID(i));
    return true;
}

// Gives the polygon that owns an entry of the node index list, -1 for a position outside. It turns
// the edgePosition of a pick hit back into a polygon.
int XJIFS::FindPolygonOfPosition(int position) const
{
    const int n = m_iNumPolygons;
    if (position < 0 || position >= m_polygonNodeIndices.GetNumItems() || n <= 0)
        return -1;
    // The list may be longer than the polygons use; a position in such a tail belongs to none of
    // them.
    if (position >= GetPolygonStart(n - 1) + GetPolygonNodeCount(n - 1))
        return -1;
    if (IsUniform())
    {
        // With one size a division is enough: position 10 in a set of quads is polygon 2.
        const int k = m_pNodeCounts ? (*m_pNodeCounts)[0] : m_iNumNodesPerPolygon;
        return k > 0 ? position / k : -1;
    }
    if (!m_pStartIndices)
        return -1;
    // The last polygon starting at or before the position: polygons without
    // nodes that share a start are passed over.
    const int* starts = m_pStartIndices->GetData();
    // Starts 0, 3, 3, 7 and position 3: the first start above 3 has index 3, so the answer is
    // polygon 2. Polygon 1, which has no nodes, is skipped. The starts must be ascending.
    return int(std::upper_bound(starts, starts + n, position) - starts) - 1;
}

// Takes in only nodes that a polygon uses, unlike a box around the whole node block. Indices
// outside the nodes are passed over, and a set without any entries leaves the box as Reset made
// it.
bool XJIFS::ComputeUsedNodesBoundingBox(const XJNodes& nodes, XJBoundingBox& box) const
{
    box.Reset();
    const XJVector* c = nodes.GetCoordinates();
    const int numNodes = nodes.GetNumNodes();
    const int* list = m_polygonNodeIndices.GetData();
    const int numEntries = m_polygonNodeIndices.GetNumItems();
    for (int k = 0; k < numEntries; ++k)
    {
        const int index = list[k];
        if (index >= 0 && index < numNodes)
            box.IncludePoints(c + index, 1);
    }
    box.dirty = 0;
    return true;
}

// Widens a box the caller already has. True when at least one node of the polygon changed it,
// which lets a caller see whether the polygon lay inside.
bool XJIFS::IncludePolygonInBox(int i, const XJNodes& nodes, XJBoundingBox& box) const
{
    const XJVector* c = nodes.GetCoordinates();
    const int numNodes = nodes.GetNumNodes();
    const int* p = GetPolygonNodes(i);
    const int count = GetPolygonNodeCount(i);
    bool changed = false;
    for (int k = 0; k < count; ++k)
    {
        if (p[k] >= 0 && p[k] < numNodes && box.IncludePoints(c + p[k], 1))
            changed = true;
    }
    return changed;
}

// ---------------------------------------------------------------------------
// Normals

bool XJIFS::ComputeNormals(XJDisplayNodes* nodes, bool elementFaceNormals,
                           const XJDataFEMElements* elements, float creaseAngle) const
{
    // Fills the polygon normals with the face normals and the node normals with the unit sums of
    // the faces around each node. A node where faces bend more than the crease angle gets an
    // undefined normal. Node indices are used without a check here; IsValid with the number of
    // nodes provides it.
    const char* const function = "XJIFS::ComputeNormals()";
    if (creaseAngle > XJIFSI::kUndefinedLimit)
        creaseAngle = XJIFSI::kDefaultCreaseAngle;
    if (!nodes)
        return false;
    if (!nodes->GetNodes())
    {
        nodes->DeleteNormals();
        return false;
    }
    const int numNodes = nodes->GetNumNodes();
    if (numNodes < 1)
    {
        nodes->DeleteNormals();
        return true;
    }
    const int numPolygons = m_iNumPolygons;
    // One running sum per node: zero means no face yet, and an x above kUndefinedLimit means a
    // crease was found.
    std::unique_ptr<XJVector[]> sums(new (std::nothrow) XJVector[static_cast<size_t>(numNodes)]);
    if (!sums || !nodes->AllocateNodeNormals(numNodes) ||
        !nodes->AllocatePolygonNormals(numPolygons))
    {
        // Failures below also delete the normals, so the display nodes are not left with
        // half-computed ones.
        nodes->DeleteNormals();
        return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
    }
    const int grain = 1 << 12;
    const bool threads = XJAPIGetMultiThreading();
    auto clearSums = [&](int first, int last) {
        for (int i = first; i < last; ++i)
            sums[i].Set(0.0f, 0.0f, 0.0f);
    };
    if (threads && numNodes > 16 * grain)
        tbb::parallel_for(tbb::blocked_range<int>(0, numNodes, 4 * grain),
                          [&](const tbb::blocked_range<int>& r) { clearSums(r.begin(), r.end()); });
    else
        clearSums(0, numNodes);

    // A larger angle means a smaller cosine, so a crease is a cosine below K. From pi on the
    // cosine would rise again, hence the fixed -1.
    const float K = creaseAngle < 3.1415927f ? std::cos(creaseAngle) : -1.0f;
    const XJVector* coordinates = nodes->GetNodes()->GetCoordinates();
    XJNormals& polygonNormals = *nodes->GetPolygonNormals();
    XJNormals& nodeNormals = *nodes->GetNodeNormals();
    const float marked = FLT_MAX;

    // The face normals first, each on its own (on the TBB workers for a
    // large set), then the sums at the nodes, each node's faces taken in
    // polygon order: whether a node's sum is marked as a crease depends on
    // the order its faces come in. The node normals are again each on its own.
    std::unique_ptr<XJVector[]> faces(new (std::nothrow) XJVector[static_cast<size_t>(std::max(numPolygons, 1))]);
    if (!faces)
    {
        nodes->DeleteNormals();
        return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
    }
    // Per block of polygons, the lowest and highest node they use, so that
    // a range of nodes reads only the blocks that reach into it. Small
    // blocks: a cut's polygons also reach back to the points of the layer
    // of elements before theirs, and large blocks then reached into every
    // range, each range reading them all.
    const int blockSize = 1 << 8;
    // Tasks of about a thousand items: a surface of ten thousand polygons
    // was three tasks for six threads.
    const int taskItems = 1 << 10;
    // Rounded up: 10000 polygons give 40 blocks, the last one holding only 16.
    const int numBlocks = (numPolygons + blockSize - 1) / blockSize;
    std::unique_ptr<int[]> blockLo(new (std::nothrow) int[static_cast<size_t>(std::max(numBlocks, 1))]);
    std::unique_ptr<int[]> blockHi(new (std::nothrow) int[static_cast<size_t>(std::max(numBlocks, 1))]);
    if (!blockLo || !blockHi)
    {
        nodes->DeleteNormals();
        return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
    }
    auto faceNormals = [&](int firstBlock, int lastBlock) {
        for (int b = firstBlock; b < lastBlock; ++b)
        {
            // A block whose polygons have no nodes keeps these values, and the test in sumRange
            // then passes over it for every range.
            int lo = INT_MAX, hi = INT_MIN;
            for (int p = b * blockSize; p < std::min(numPolygons, (b + 1) * blockSize); ++p)
            {
                const int* list = GetPolygonNodes(p);
                const int count = GetPolygonNodeCount(p);
                XJFaceNormal(list, count, coordinates, &faces[p]);
                // Each polygon writes only its own entries and each block its own bounds, so the
                // workers need no lock.
                polygonNormals.Set(p, faces[p]);
                for (int k = 0; k < count; ++k)
                {
                    lo = std::min(lo, list[k]);
                    hi = std::max(hi, list[k]);
                }
            }
            blockLo[b] = lo;
            blockHi[b] = hi;
        }
    };
    auto unitNormals = [&](int first, int last) {
        for (int i = first; i < last; ++i)
        {
            XJVector& S = sums[i];
            // Crease nodes are marked undefined instead of normalized; the FLT_MAX in x is a mark,
            // not a direction.
            if (S.x > XJIFSI::kUndefinedLimit)
            {
                nodeNormals.SetUndefined(i);
                continue;
            }
            S.Normalize();
            nodeNormals.Set(i, S);
        }
    };
    // A task covers 1024 / 256 = 4 blocks. The blocks stay whole, since their bounds are written
    // once at the end of each.
    if (threads && numPolygons > grain)
        tbb::parallel_for(tbb::blocked_range<int>(0, numBlocks, taskItems / blockSize),
                          [&](const tbb::blocked_range<int>& r) { faceNormals(r.begin(), r.end()); });
    else
        faceNormals(0, numBlocks);

    // The nodes lo..hi-1, each with its faces in polygon order: a split
    // of the nodes into ranges changes no node's sum.
    auto sumRange = [&](int lo, int hi) {
        for (int b = 0; b < numBlocks; ++b)
        {
            // Skips a block that uses no node of this range. The bounds say only that a block may
            // reach in, so the single indices are tested again below.
            if (blockHi[b] < lo || blockLo[b] >= hi)
                continue;
            for (int p = b * blockSize; p < std::min(numPolygons, (b + 1) * blockSize); ++p)
            {
                const int* list = GetPolygonNodes(p);
                const int count = GetPolygonNodeCount(p);
                const XJVector& n = faces[p];
                for (int k = 0; k < count; ++k)
                {
                    const int index = list[k];
                    // A node's sum is written by the one range that contains it. This keeps
                    // parallel ranges off each other's sums without locks.
                    if (index < lo || index >= hi)
                        continue;
                    XJVector& S = sums[index];
                    // The first face is taken over as it is; there is no direction yet to compare
                    // it with. The order matters: the mark test comes next and the crease test
                    // last.
                    if (S.x == 0.0f && S.y == 0.0f && S.z == 0.0f)
                    {
                        S = n;
                        continue;
                    }
                    // Once marked, a node stays marked, whatever its later faces look like.
                    if (S.x > XJIFSI::kUndefinedLimit)
                        continue;
                    // Faces that do not point apart are no crease for a
                    // limit of 90 degrees or more: their cosine is not
                    // negative, and the root need not be taken.
                    const float dot = n.Dot(S);
                    // The face is compared with the sum so far, not with its neighbour. With the
                    // default limit K is 0.5, so the shortcut does not apply and the cosine is
                    // always worked out.
                    if (!(dot >= 0.0f && K <= 0.0f))
                    {
                        // Taken in double, as the product of two squared lengths can leave the
                        // range of a float. A root near zero, from a face without area, counts as
                        // cosine 1 and so as no crease.
                        const double root = std::sqrt(double(n.GetLengthSquared()) * double(S.GetLengthSquared()));
                        const double cosine = root > 1e-30 ? double(dot) / root : 1.0;
                        if (cosine < double(K))
                        {
                            S.x = marked;
                            continue;
                        }
                    }
                    S += n;
                }
            }
        }
    };
    // A range reads the blocks that reach into it: many ranges, to keep the
    // threads busy, where the polygons' nodes follow their order (as the
    // merged points of a cut do), else a few, each reading all blocks.
    auto blockReads = [&](int ranges) {
        // Counts how many blocks all ranges together would go through. For 40 blocks, 32 ranges
        // that each read all of them come to 1280, far above the accepted 320.
        long long reads = 0;
        for (int j = 0; j < ranges; ++j)
        {
            const int lo = int(int64_t(numNodes) * j / ranges), hi = int(int64_t(numNodes) * (j + 1) / ranges);
            for (int b = 0; b < numBlocks; ++b)
                reads += !(blockHi[b] < lo || blockLo[b] >= hi);
        }
        return reads;
    };
    // 32 ranges are used only if a block is read by no more than 8 of them on average, which is
    // the most that the 8-range split can cost.
    const int numRanges =
        threads && numPolygons > grain && numNodes >= 32 && blockReads(32) <= 8LL * numBlocks ? 32 : 8;
    if (threads && numPolygons > grain && numNodes >= numRanges)
        tbb::parallel_for(tbb::blocked_range<int>(0, numRanges, 1), [&](const tbb::blocked_range<int>& r) {
            for (int b = r.begin(); b < r.end(); ++b)
                sumRange(int(int64_t(numNodes) * b / numRanges), int(int64_t(numNodes) * (b + 1) / numRanges));
        });
    else
        sumRange(0, numNodes);
    // Frees the face normals early; polygonNormals holds them for the steps below.
    faces.reset();
    if (threads && numNodes > grain)
        tbb::parallel_for(tbb::blocked_range<int>(0, numNodes, taskItems),
                          [&](const tbb::blocked_range<int>& r) { unitNormals(r.begin(), r.end()); });
    else
        unitNormals(0, numNodes);

    // The averaging below replaces polygon normals, so it has to follow the node sums, which are
    // built from each polygon's own normal.
    if (!elementFaceNormals || !elements)
        return true;
    const int numSlots = elements->GetNumElementFaces(-1);
    if (numSlots < 1)
        return true;
    std::unique_ptr<XJVector[]> slots(new (std::nothrow) XJVector[static_cast<size_t>(numSlots)]);
    if (!slots)
    {
        nodes->DeleteNormals();
        return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
    }
    // One slot per element face collects the normals of all polygons that lie on that face.
    for (int s = 0; s < numSlots; ++s)
        slots[s].Set(0.0f, 0.0f, 0.0f);
    // Slot of polygon p's element face, or -1 when it has none.
    auto slotOf = [&](int p) {
        // The polygon's ID serves as the element index here. An element whose faces start at slot
        // 12 puts its face 2 into slot 14.
        const int e = GetPolygonID(p);
        const int f = GetFaceNumber(p);
        if (e < 0 || f < 0 || f == kNoFace)
            return -1;
        const int s = elements->GetNeighbourStartIndex(e);
        if (s < 0 || s + f >= numSlots)
            return -1;
        return s + f;
    };
    for (int p = 0; p < numPolygons; ++p)
    {
        const int slot = slotOf(p);
        if (slot < 0)
            continue;
        XJVector n;
        polygonNormals.Get(p, &n);
        slots[slot] += n;
    }
    for (int s = 0; s < numSlots; ++s)
        slots[s].Normalize();
    for (int p = 0; p < numPolygons; ++p)
    {
        const int slot = slotOf(p);
        // All polygons of an element face get the same normal, so a face split into several
        // polygons is shaded as one. Polygons without a slot keep their own.
        if (slot >= 0)
            polygonNormals.Set(p, slots[slot]);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Picking

bool XJIFS::Pick(const XJIFSPickRay& ray, const XJDisplayNodes* nodes,
                 const unsigned char* polygonStates, XJIFSPickHitArray& hits) const
{
    // Emptied first, so that a return of false leaves no hits of an earlier pick. The search keeps
    // the nearest hit and any others at exactly the same distance.
    hits.SetSize(0);
    const XJNodes* nodeSet = XJDisplayNodes::GetNodes(nodes);
    const XJVector* coordinates = nodeSet ? nodeSet->GetCoordinates() : nullptr;
    if (m_polygonNodeIndices.GetNumItems() < 1 || !coordinates || m_iNumPolygons < 1)
        return false;
    const int numNodes = nodeSet->GetNumNodes();

    // Distances along a unit direction are true distances, which is what
    // the distance limits are given in.
    XJVector dir = ray.rayVector;
    // Fails for a direction without length, which could not give distances.
    if (!dir.Normalize())
        return false;
    const XJVector& origin = ray.rayPoint;
    const bool hasMin = ray.minDistance <= XJIFSI::kUndefinedLimit;
    const bool hasMax = ray.maxDistance <= XJIFSI::kUndefinedLimit;
    float best = 1e30f;

    for (int p = 0; p < m_iNumPolygons; ++p)
    {
        // A polygon is passed over if any of its state bits is in the ray's mask; without a state
        // array all are candidates.
        if (polygonStates && (polygonStates[p] & ray.polygonStateMask))
            continue;
        const int n = GetPolygonNodeCount(p);
        if (n <= 0)
            continue;
        const int* list = GetPolygonNodes(p);
        bool inside = true;
        // One index outside the nodes rules the polygon out, before any of its coordinates are
        // read.
        for (int k = 0; k < n && inside; ++k)
            inside = list[k] >= 0 && list[k] < numNodes;
        if (!inside)
            continue;
        XJVector hit;
        float t = 0.0f;
        bool isHit;
        // Points and lines have no area to hit, so they are tested with their own radius and that
        // of the ray. From three nodes on the polygon itself is hit.
        if (n == 1)
            isHit = XJIntersectRaySphere(coordinates[list[0]], origin, dir, &hit, &t,
                                         ray.pointRadius, ray.rayRadius);
        else if (n == 2)
            isHit = XJPickSegment(coordinates[list[0]], coordinates[list[1]], origin, dir, &hit,
                                  &t, ray.lineRadius, ray.rayRadius);
        else
            isHit = XJIntersectRayIndexedPolygon(coordinates, list, n, origin, dir, &hit, &t);
        if (!isHit)
            continue;
        // Tested before the comparison with the best hit, so a polygon in front of the minimum
        // distance does not hide those behind it.
        if ((hasMax && t > ray.maxDistance) || (hasMin && t < ray.minDistance))
            continue;
        if (t > best)
            continue;
        XJIFSPickHit item;
        item.elementIndex = GetPolygonID(p);
        item.nodeIndex = XJFindNearestIndexedPoint(list, n, coordinates, hit);
        item.nodeID = item.nodeIndex >= 0 ? nodeSet->GetID(item.nodeIndex) : -1;
        item.polygonIndex = p;
        // A position in the whole node index list, not within the polygon: start 8 and nearest
        // edge 2 give 10.
        item.edgePosition = GetPolygonStart(p) + XJFindNearestPolygonEdge(list, n, coordinates, hit);
        item.hitPoint = hit;
        item.distance = t;
        // A nearer hit replaces what was kept; hits at the same distance
        // are all kept.
        if (t < best)
            hits.SetSize(0);
        // If a hit cannot be stored the search ends early with the hits kept so far.
        if (!hits.SetAt(hits.GetNumItems(), item))
            return hits.GetNumItems() > 0;
        best = t;
    }
    return hits.GetNumItems() > 0;
}

// ---------------------------------------------------------------------------
// Editing

bool XJIFS::ReplacePolygon(int i, const XJPolygon& polygon)
{
    // Replaces the nodes and, where IDs are kept, the ID of polygon i. Only a change of size moves
    // later entries. The index and the limit of 255 nodes are checked before anything changes.
    const XJIntArray* list = polygon.GetNodeList();
    if (i < 0 || i >= m_iNumPolygons || !list || list->GetNumItems() > 255)
        return false;
    const int newCount = list->GetNumItems();
    const int oldCount = GetPolygonNodeCount(i);
    // A uniform face set takes a polygon of another size as a mixed one.
    if (newCount != oldCount && !MakeMixed(m_iNumPolygons, "XJIFS::ReplacePolygon()"))
        return false;
    const int start = GetPolygonStart(i);
    if (newCount == oldCount)
    {
        int* out = m_polygonNodeIndices.GetData() + start;
        for (int k = 0; k < newCount; ++k)
            out[k] = (*list)[k];
    }
    else
    {
        m_polygonNodeIndices.Remove(start, oldCount);
        if (!m_polygonNodeIndices.Insert(start, *list))
            return XJAllocationError("XJIFS::ReplacePolygon()", XJIFSI::kSourceFile, __LINE__);
        const int diff = newCount - oldCount;
        int* starts = m_pStartIndices->GetData();
        // Everything behind the polygon moves by the difference: with starts 0, 4, 8 and a
        // triangle in place of quad 0, the later starts become 3 and 7.
        for (int j = i + 1; j < m_iNumPolygons; ++j)
            starts[j] += diff;
        (*m_pNodeCounts)[i] = static_cast<unsigned char>(newCount);
        if (newCount != m_iNumNodesPerPolygon)
            m_iNumNodesPerPolygon = kMixed;
    }
    if (m_pPolygonIDs)
        (*m_pPolygonIDs)[i] = polygon.GetID();
    return true;
}

bool XJIFS::RemovePolygon(int i) { return RemovePolygons(i, 1); }

// Closes the gap in every array at once. An impossible range is refused as a whole, and a count of
// 0 succeeds without touching anything.
bool XJIFS::RemovePolygons(int first, int count)
{
    if (first < 0 || count < 0 || first + count > m_iNumPolygons)
        return false;
    if (count == 0)
        return true;
    // Both ends must be read before the list and the starts change, because they come from the old
    // layout.
    const int start = GetPolygonStart(first);
    const int end = first + count < m_iNumPolygons ? GetPolygonStart(first + count)
                                                  : m_polygonNodeIndices.GetNumItems();
    const int removed = end - start;
    m_polygonNodeIndices.Remove(start, removed);
    if (m_pStartIndices)
    {
        m_pStartIndices->Remove(first, count);
        int* starts = m_pStartIndices->GetData();
        // Starts 0, 3, 7 without polygon 1 first become 0, 7. The four removed entries then bring
        // the 7 down to 3.
        for (int j = first; j < m_pStartIndices->GetNumItems(); ++j)
            starts[j] -= removed;
    }
    if (m_pNodeCounts)
        m_pNodeCounts->Remove(first, count);
    if (m_pPolygonIDs)
        m_pPolygonIDs->Remove(first, count);
    if (m_pFaceNumbers)
        m_pFaceNumbers->Remove(first, count);
    m_iNumPolygons -= count;
    return true;
}

// Compacts every polygon in place and drops those left without nodes; ones reduced to a point or a
// line stay. This differs from AddCleanPolygon, which refuses them.
bool XJIFS::RemoveDegeneratePolygons(bool removeRepeated)
{
    const int n = m_iNumPolygons;
    if (n <= 0)
        return true;
    // The new sizes are collected apart, since the loop still reads the old counts and starts to
    // find each polygon.
    XJUbyteArray newCounts;
    if (!newCounts.SetSize(n, -1, false))
        return XJAllocationError("XJIFS::RemoveDegeneratePolygons()", XJIFSI::kSourceFile, __LINE__);
    int* list = m_polygonNodeIndices.GetData();
    int* ids = m_pPolygonIDs ? m_pPolygonIDs->GetData() : nullptr;
    unsigned char* faces = m_pFaceNumbers ? m_pFaceNumbers->GetData() : nullptr;
    int kept = 0;
    int keptEntries = 0;
    bool changed = false;
    for (int p = 0; p < n; ++p)
    {
        // The kept part of the list never reaches past the polygon read.
        const int count = GetPolygonNodeCount(p);
        const int size = XJCompactPolygonIndices(list + GetPolygonStart(p), count, removeRepeated,
                                                 list + keptEntries);
        if (size != count)
            changed = true;
        if (size <= 0)
            continue;
        newCounts.Add(static_cast<unsigned char>(size));
        if (ids)
            ids[kept] = ids[p];
        if (faces)
            faces[kept] = faces[p];
        ++kept;
        keptEntries += size;
    }
    if (!changed)
        return true;
    // The new count has to be in place before ComputeStartIndices runs, which covers
    // m_iNumPolygons polygons.
    m_iNumPolygons = kept;
    m_polygonNodeIndices.Remove(keptEntries, -1);
    if (m_pPolygonIDs)
        m_pPolygonIDs->Remove(kept, -1);
    if (m_pFaceNumbers)
        m_pFaceNumbers->Remove(kept, -1);
    // The old starts and counts no longer fit the shortened list. The starts are rebuilt from the
    // new counts, and the uniform size is then worked out from these starts.
    XJIFSI::Delete(m_pStartIndices);
    XJIFSI::Delete(m_pNodeCounts);
    m_pNodeCounts = new (std::nothrow) XJUbyteArray();
    if (!m_pNodeCounts || (kept > 0 && !XJIFSI::CopyArray(*m_pNodeCounts, newCounts)) ||
        !ComputeStartIndices())
        return XJAllocationError("XJIFS::RemoveDegeneratePolygons()", XJIFSI::kSourceFile, __LINE__);
    ComputeNumNodesPerPolygon();
    return true;
}

// Entry s receives the number of polygons with s nodes: sizes 3, 4, 3 give 0, 0, 0, 2, 1. The
// result is the number of polygons, also when the histogram could not be allocated.
int XJIFS::CountPolygonsBySize(XJIntArray& histogram) const
{
    int largest = 0;
    for (int p = 0; p < m_iNumPolygons; ++p)
        largest = std::max(largest, GetPolygonNodeCount(p));
    histogram.Remove(0, -1);
    if (!histogram.SetSize(largest + 1, -1, true))
        return m_iNumPolygons;
    histogram.Fill(0);
    for (int p = 0; p < m_iNumPolygons; ++p)
        ++histogram[GetPolygonNodeCount(p)];
    return m_iNumPolygons;
}

// ---------------------------------------------------------------------------
// Type ranges and ordering

bool XJIFS::HasTypeRanges() const
{
    if (m_iNumPolygons <= 0)
        return false;
    if (IsUniform())
        return true;
    return m_pTypeRangeStarts && m_pTypeRangeStarts->GetNumItems() > 0;
}

bool XJIFS::GetTypeRange(int kind, int* first, int* count) const
{
    *first = 0;
    *count = 0;
    if (m_iNumPolygons <= 0)
        return false;
    if (IsUniform())
    {
        // A uniform set answers only for its own size, with the range from 0 over all polygons.
        if (kind != m_iNumNodesPerPolygon)
            return false;
        *count = m_iNumPolygons;
        return true;
    }
    const int slot = XJIFSI::KindSlot(kind);
    if (slot < 0 || !m_pTypeRangeStarts || !m_pTypeRangeCounts ||
        m_pTypeRangeStarts->GetNumItems() != 5 || m_pTypeRangeCounts->GetNumItems() != 5)
        return false;
    // A negative start marks a kind that no polygon has; the outputs then stay 0 and the result is
    // false.
    if ((*m_pTypeRangeStarts)[slot] < 0)
        return false;
    *first = (*m_pTypeRangeStarts)[slot];
    *count = (*m_pTypeRangeCounts)[slot];
    return true;
}

// Empties the arrays but keeps the objects, which ComputeTypeRanges fills again right afterwards.
void XJIFS::ClearTypeRanges()
{
    if (m_pTypeRangeStarts)
        m_pTypeRangeStarts->Remove(0, -1);
    if (m_pTypeRangeCounts)
        m_pTypeRangeCounts->Remove(0, -1);
}

// Sizes 3, 3, 4 give kind 3 the range 0 with count 2. Sizes 3, 4, 3 fail at the last polygon, as
// position 2 does not continue the range that ended before 1. A kind that does not occur succeeds
// with first -1 and count 0.
bool XJIFS::FindContiguousTypeRange(int kind, int* first, int* count) const
{
    *first = -1;
    *count = 0;
    if (!m_pNodeCounts)
        return true;
    const unsigned char* counts = m_pNodeCounts->GetData();
    for (int p = 0; p < m_iNumPolygons; ++p)
    {
        if (!XJIFSI::MatchesKind(counts[p], kind))
            continue;
        if (*first < 0)
        {
            *first = p;
            *count = 1;
        }
        else if (p == *first + *count)
        {
            ++*count;
        }
        else
        {
            *first = -1;
            *count = 0;
            return false;
        }
    }
    return true;
}

// Stores where the polygons of each kind lie, in five slots. If a kind is scattered,
// sortWhenNeeded decides between reordering the polygons and failing without ranges. Reordering
// changes polygon indices, so indices held elsewhere no longer fit afterwards.
bool XJIFS::ComputeTypeRanges(bool sortWhenNeeded)
{
    if (!m_pTypeRangeStarts && !(m_pTypeRangeStarts = new (std::nothrow) XJIntArray()))
        return XJAllocationError("XJIFS::ComputeTypeRanges()", XJIFSI::kSourceFile, __LINE__);
    if (!m_pTypeRangeCounts && !(m_pTypeRangeCounts = new (std::nothrow) XJIntArray()))
        return XJAllocationError("XJIFS::ComputeTypeRanges()", XJIFSI::kSourceFile, __LINE__);
    // Leftover entries would push the new ones out of their five slots, since they are appended.
    ClearTypeRanges();
    if (IsUniform())
        return true;
    if (m_iNumPolygons <= 0)
        return false;
    static const int kinds[5] = {1, 2, 3, 4, 255};
    bool all = true;
    for (int kind : kinds)
    {
        int first, count;
        if (!FindContiguousTypeRange(kind, &first, &count))
        {
            all = false;
            break;
        }
        m_pTypeRangeStarts->Add(first);
        m_pTypeRangeCounts->Add(count);
    }
    if (all)
        return true;
    ClearTypeRanges();
    if (!sortWhenNeeded)
        return false;

    XJIntArray order;
    if (!order.SetSize(m_iNumPolygons, -1, false))
        return XJAllocationError("XJIFS::ComputeTypeRanges()", XJIFSI::kSourceFile, __LINE__);
    // One pass per slot keeps the former order within a kind. Sizes 4, 3, 5, 3 give the order 1,
    // 3, 0, 2, with starts -1, -1, 0, 2, 3 and counts 0, 0, 2, 1, 1.
    for (int slot = 0; slot < 5; ++slot)
    {
        const int start = order.GetNumItems();
        for (int p = 0; p < m_iNumPolygons; ++p)
        {
            const int size = GetPolygonNodeCount(p);
            if (XJIFSI::KindSlot(size > 4 ? 255 : size) == slot)
                order.Add(p);
        }
        const int count = order.GetNumItems() - start;
        m_pTypeRangeStarts->Add(count > 0 ? start : -1);
        m_pTypeRangeCounts->Add(count);
    }
    // A polygon without nodes fits no slot. The order is then shorter than the polygon count,
    // ReorderPolygons refuses it, and the ranges just stored are dropped again.
    if (!ReorderPolygons(order))
    {
        ClearTypeRanges();
        return false;
    }
    return true;
}

// Brings the polygons into the same order as the sorting branch of ComputeTypeRanges, but stores
// no ranges.
bool XJIFS::SortPolygonsByType()
{
    if (IsUniform())
        return true;
    XJIntArray order;
    if (m_iNumPolygons > 0 && !order.SetSize(m_iNumPolygons, -1, false))
        return XJAllocationError("XJIFS::SortPolygonsByType()", XJIFSI::kSourceFile, __LINE__);
    for (int slot = 0; slot < 5; ++slot)
    {
        for (int p = 0; p < m_iNumPolygons; ++p)
        {
            const int size = GetPolygonNodeCount(p);
            if (XJIFSI::KindSlot(size > 4 ? 255 : size) == slot)
                order.Add(p);
        }
    }
    return ReorderPolygons(order);
}

// Entry k of the order names the old polygon that becomes polygon k. The new arrays are built
// aside while the old ones are still read, then swapped in.
bool XJIFS::ReorderPolygons(const XJIntArray& order)
{
    const char* const function = "XJIFS::ReorderPolygons()";
    const int n = m_iNumPolygons;
    if (order.GetNumItems() != n)
        return false;
    if (n == 0)
        return true;
    // Each polygon exactly once: anything else would read outside the list
    // or lose polygons.
    {
        XJUbyteArray seen;
        if (!seen.SetSize(n, -1, true))
            return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
        seen.Fill(0);
        for (int k = 0; k < n; ++k)
        {
            const int p = order[k];
            if (p < 0 || p >= n || seen[p])
                return false;
            seen[p] = 1;
        }
    }
    XJIntArray list, starts, ids;
    XJUbyteArray faces;
    if (!XJIFSI::Reserve(list, m_polygonNodeIndices.GetNumItems()) ||
        (m_pStartIndices && !starts.SetSize(n, -1, false)) ||
        (m_pPolygonIDs && !ids.SetSize(n, -1, false)) ||
        (m_pFaceNumbers && !faces.SetSize(n, -1, false)))
        return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
    for (int k = 0; k < n; ++k)
    {
        const int p = order[k];
        if (m_pStartIndices)
            starts.Add(list.GetNumItems());
        if (m_pPolygonIDs)
            ids.Add((*m_pPolygonIDs)[p]);
        if (m_pFaceNumbers)
            faces.Add((*m_pFaceNumbers)[p]);
        list.AppendNoGrow(GetPolygonNodes(p), GetPolygonNodeCount(p));
    }
    // The length is read first, because Detach gives the buffer away.
    const int listLength = list.GetNumItems();
    m_polygonNodeIndices.Attach(list.Detach(), listLength);
    if (m_pStartIndices)
    {
        m_pStartIndices->Attach(starts.Detach(), n);
        // Sizes follow from the new starts and the new list, so both have to be swapped in before
        // this call.
        if (!ComputePolygonNodeCounts())
            return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
    }
    if (m_pPolygonIDs)
        m_pPolygonIDs->Attach(ids.Detach(), n);
    if (m_pFaceNumbers)
        m_pFaceNumbers->Attach(faces.Detach(), n);
    return true;
}

// ---------------------------------------------------------------------------
// Merging

void XJIFS::AppendPolygonsOf(const XJIFS& other, int nodeOffset)
{
    // ReallocGrow and the callers' list growth made the room.
    int running = m_polygonNodeIndices.GetNumItems();
    for (int p = 0; p < other.m_iNumPolygons; ++p)
    {
        const int count = other.GetPolygonNodeCount(p);
        m_pStartIndices->Add(running);
        m_pNodeCounts->Add(static_cast<unsigned char>(count));
        running += count;
        if (m_pPolygonIDs)
            m_pPolygonIDs->Add(other.GetPolygonID(p));
        // A face set that keeps face numbers keeps one per polygon.
        if (m_pFaceNumbers)
            m_pFaceNumbers->Add(other.m_pFaceNumbers ? (*other.m_pFaceNumbers)[p]
                                                     : static_cast<unsigned char>(kNoFace));
    }
    const int* src = other.m_polygonNodeIndices.GetData();
    const int count = other.m_polygonNodeIndices.GetNumItems();
    const int base = m_polygonNodeIndices.GetNumItems();
    for (int k = 0; k < count; ++k)
        m_polygonNodeIndices.SetGrow(base + k, src[k] + nodeOffset);
    m_iNumPolygons += other.m_iNumPolygons;
}

// Cuts every per-polygon array to m_iNumPolygons entries. Surplus entries would otherwise come
// before appended ones and shift them against their polygons.
void XJIFS::CutPolygonArrays()
{
    if (m_pStartIndices)
        m_pStartIndices->Remove(m_iNumPolygons, -1);
    if (m_pNodeCounts)
        m_pNodeCounts->Remove(m_iNumPolygons, -1);
    if (m_pPolygonIDs)
        m_pPolygonIDs->Remove(m_iNumPolygons, -1);
    if (m_pFaceNumbers)
        m_pFaceNumbers->Remove(m_iNumPolygons, -1);
}

// The caller joins the nodes; this only joins the polygons, with the offset added to the other
// set's indices. An empty set to append is a success without change.
bool XJIFS::AppendFaceSet(const XJIFS& other, int nodeOffset)
{
    if (other.m_polygonNodeIndices.GetNumItems() < 1 || other.m_iNumPolygons < 1)
        return true;
    if (&other == this)
    {
        // Appending a set to itself would read the list while it grows, so a copy is appended. The
        // count comparison detects a copy that failed.
        XJIFS copy(other);
        if (copy.GetNumPolygons() != m_iNumPolygons)
            return false;
        return AppendFaceSet(copy, nodeOffset);
    }
    const int total = m_iNumPolygons + other.m_iNumPolygons;
    if (!ReallocGrow(total))
        return false;
    CutPolygonArrays();
    if (!XJIFSI::Grow(m_polygonNodeIndices, m_polygonNodeIndices.GetNumItems() +
                                        other.m_polygonNodeIndices.GetNumItems()))
        return XJAllocationError("XJIFS::AppendFaceSet()", XJIFSI::kSourceFile, __LINE__);
    AppendPolygonsOf(other, nodeOffset);
    // The sets may have had different sizes, or the same one: two sets of triangles come out
    // uniform again.
    ComputeNumNodesPerPolygon();
    return true;
}

bool XJIFS::AppendFaceSets(const XJIFSConstPArray& faceSets, const XJIntArray& nodeOffsets)
{
    // Adds up all sizes first and makes room once, instead of once per set. Null entries are
    // passed over, but this set among them makes the call fail before anything changes.
    const int n = faceSets.GetNumItems();
    if (n != nodeOffsets.GetNumItems() || n == 0)
        return false;
    int total = m_iNumPolygons;
    int entries = m_polygonNodeIndices.GetNumItems();
    for (int k = 0; k < n; ++k)
    {
        if (faceSets[k] == this)
            return false;
        if (faceSets[k])
        {
            total += faceSets[k]->m_iNumPolygons;
            entries += faceSets[k]->m_polygonNodeIndices.GetNumItems();
        }
    }
    if (!ReallocGrow(total))
        return false;
    CutPolygonArrays();
    if (!XJIFSI::Grow(m_polygonNodeIndices, entries))
        return XJAllocationError("XJIFS::AppendFaceSets()", XJIFSI::kSourceFile, __LINE__);
    for (int k = 0; k < n; ++k)
    {
        const XJIFS* other = faceSets[k];
        if (other && other->m_iNumPolygons > 0 && other->m_polygonNodeIndices.GetNumItems() > 0)
            AppendPolygonsOf(*other, nodeOffsets[k]);
    }
    ComputeNumNodesPerPolygon();
    return true;
}

// Keeps only the nodes the polygons use and renumbers the index list to match. The source and
// target nodes may be the same object. Without polygons no node is in use, so the target becomes
// empty.
bool XJIFS::RemoveUnusedNodes(const XJNodes& in, XJNodes& out)
{
    const char* const function = "XJIFS::RemoveUnusedNodes";
    if (m_iNumPolygons <= 0 || m_polygonNodeIndices.GetNumItems() < 1)
    {
        out.Resize(0);
        return true;
    }
    const int numIn = in.GetNumNodes();
    if (numIn < 1)
        return false;
    // The used nodes' new numbers, in ascending order of the old (-1 for
    // the others), found before anything changes, so that a failure leaves
    // the face set as it was without renumbering a copy of it.
    XJIntArray map;
    int highest = -1;
    if (!m_polygonNodeIndices.GetCompactMap(numIn - 1, map, &highest))
        return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
    // With six nodes of which 1, 4 and 5 are used the map is -1, 0, -1, -1, 1, 2. The highest new
    // number is 2, so three nodes remain.
    const int numOut = highest + 1;
    const int* const newNumber = map.GetData();
    int* const items = m_polygonNodeIndices.GetData();
    const int numItems = m_polygonNodeIndices.GetNumItems();
    // A lent index list is its owner's to keep: the new numbers go into a
    // list of the face set's own.
    std::unique_ptr<int[]> ownItems(m_polygonNodeIndices.IsBorrowed()
                                        ? new (std::nothrow) int[numItems]
                                        : nullptr);
    if (m_polygonNodeIndices.IsBorrowed() && !ownItems)
        return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
    const XJVector* from = in.GetCoordinates();
    // IDs and source indices are carried over only when both node blocks keep them.
    const bool ids = in.HasIDs() && out.HasIDs();
    const bool sources = in.HasSourceIndices() && out.HasSourceIndices();
    // In place: new buffers, filled and then taken over, so that a failure
    // leaves the nodes as they were; a copy of the whole node block made
    // first cost two allocations and two copies of it.
    const bool inPlace = &in == &out;
    std::unique_ptr<XJVector[]> newCoordinates;
    std::unique_ptr<int[]> newIDs, newSources;
    XJVector* to = nullptr;
    int* toIDs = nullptr;
    int* toSources = nullptr;
    if (inPlace)
    {
        newCoordinates.reset(new (std::nothrow) XJVector[numOut]);
        newIDs.reset(ids ? new (std::nothrow) int[numOut] : nullptr);
        newSources.reset(sources ? new (std::nothrow) int[numOut] : nullptr);
        if (!newCoordinates || (ids && !newIDs) || (sources && !newSources))
            return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
        to = newCoordinates.get();
        toIDs = newIDs.get();
        toSources = newSources.get();
    }
    else
    {
        if (!out.Resize(numOut))
            return XJAllocationError(function, XJIFSI::kSourceFile, __LINE__);
        to = out.GetCoordinates();
        toIDs = ids ? out.GetIDArray()->GetData() : nullptr;
        toSources = sources ? out.GetSourceIndexArray()->GetData() : nullptr;
    }
    for (int old = 0; old < numIn; ++old)
    {
        const int index = newNumber[old];
        if (index < 0)
            continue;
        // The new numbers ascend with the old ones, so the remaining nodes keep their relative
        // order.
        to[index] = from[old];
        if (toIDs)
            toIDs[index] = in.GetID(old);
        if (toSources)
            toSources[index] = in.GetSourceIndex(old);
    }
    if (inPlace)
    {
        out.GetCoordinateArray()->Attach(newCoordinates.release(), numOut);
        if (ids)
            out.GetIDArray()->Attach(newIDs.release(), numOut);
        if (sources)
            out.GetSourceIndexArray()->Attach(newSources.release(), numOut);
    }
    out.SetBoundingBoxOutOfDate();
    // Indices outside the nodes stay as they are.
    int* const renumbered = ownItems ? ownItems.get() : items;
    // Comes last, after every step that can fail, so a failed call leaves the polygons with their
    // old numbers.
    for (int k = 0; k < numItems; ++k)
        renumbered[k] = items[k] >= 0 && items[k] < numIn ? newNumber[items[k]] : items[k];
    if (ownItems)
        m_polygonNodeIndices.Attach(ownItems.release(), numItems);
    return true;
}

// ---------------------------------------------------------------------------
// XJPartIFS

std::atomic<int> XJPartIFS::s_serialCounter(0);

// Returns the value before the increment. The atomic addition gives two parts created at the same
// time different numbers.
int XJPartIFS::NextSerialNumber() { return s_serialCounter.fetch_add(1); }

// The constructor cannot report that its face set was not allocated, so this checks for it and
// returns null instead of a part without one.
XJPartIFS* XJPartIFS::Create()
{
    XJPartIFS* ifs = new (std::nothrow) XJPartIFS();
    if (!ifs || !ifs->m_pIFS)
    {
        delete ifs;
        XJAllocationError("XJPartIFS::Create()", XJIFSI::kSourceFile, __LINE__);
        return nullptr;
    }
    return ifs;
}

// Gives a deep copy with a face set of its own, or null if any part of the copying failed.
XJPartIFS* XJPartIFS::Create(const XJPartIFS& other)
{
    XJPartIFS* ifs = Create();
    if (ifs && !ifs->Copy(other, false))
    {
        delete ifs;
        return nullptr;
    }
    return ifs;
}

XJPartIFS::XJPartIFS()
    : XJRefCountClass("XJPartIFS"), m_pIFS(new (std::nothrow) XJIFS()), m_pNodeTypes(nullptr),
      m_pEdgeTypes(nullptr), m_iSerialNumber(NextSerialNumber())
{
    SetEdgeTypesOutOfDate(true);
}

XJPartIFS::XJPartIFS(const XJPartIFS& other)
    : XJRefCountClass("XJPartIFS"), m_pIFS(new (std::nothrow) XJIFS()), m_pNodeTypes(nullptr),
      m_pEdgeTypes(nullptr), m_iSerialNumber(NextSerialNumber())
{
    // Copy writes through m_pIFS, so it is skipped when that could not be allocated.
    if (m_pIFS)
        Copy(other, false);
}

XJPartIFS::~XJPartIFS() { DeleteTypes(); }

void XJPartIFS::DeleteTypes()
{
    XJIFSI::Delete(m_pNodeTypes);
    XJIFSI::Delete(m_pEdgeTypes);
}

void XJPartIFS::SetIFS(XJIFS* ifs) { m_pIFS.Reset(ifs); }

// With share both parts hold the same face set, and an edit through one shows in the other.
// Without it the contents are copied, unless both already hold the same set. The types are not
// copied but dropped and marked out of date.
bool XJPartIFS::Copy(const XJPartIFS& other, bool share)
{
    bool ok = true;
    if (share)
        SetIFS(other.m_pIFS.Get());
    else if (other.m_pIFS.Get() != m_pIFS.Get())
        ok = m_pIFS->Copy(*other.m_pIFS);
    DeleteTypes();
    SetEdgeTypesOutOfDate(true);
    return ok;
}

bool XJPartIFS::Allocate(int numPolygons, int numPolygonNodes, bool withIDs, int numItems,
                         bool withFaceNumbers, bool uniform, bool setPolygonCount)
{
    if (!m_pIFS->Allocate(numPolygons, numPolygonNodes, withIDs, numItems, withFaceNumbers,
                          uniform, setPolygonCount))
        return false;
    // Types computed for the former polygons do not fit the new arrays; after a failed allocation
    // they are kept.
    DeleteTypes();
    return true;
}

void XJPartIFS::Clear()
{
    m_pIFS->Clear();
    DeleteTypes();
}

// Gives the part a higher serial number after a change, and raises the shared counter above it
// where needed. With the counter at 6, a part going from 5 to 6 moves the counter to 7.
void XJPartIFS::Touch()
{
    const int serial = ++m_iSerialNumber;
    // The counter stays above every serial in use, also while other threads
    // take new ones.
    int counter = s_serialCounter.load();
    // A failed exchange reloads the counter, so the loop ends once this thread or another has
    // raised it far enough.
    while (counter <= serial && !s_serialCounter.compare_exchange_weak(counter, serial + 1))
    {
    }
}

bool XJPartIFS::ReplacePolygon(int i, const XJPolygon& polygon)
{
    // Read before the replacement, because the edge types still lie in the old layout.
    const int oldStart = m_pIFS->GetPolygonStart(i);
    const int oldCount = m_pIFS->GetPolygonNodeCount(i);
    if (!m_pIFS->ReplacePolygon(i, polygon))
        return false;
    if (m_pEdgeTypes)
    {
        const int newCount = polygon.GetNumNodes();
        // Edge types run parallel to the node index list, one per entry. The old polygon's entries
        // go and the new one's come in as 0, even if the size is the same.
        m_pEdgeTypes->Remove(oldStart, oldCount);
        XJUbyteArray zeros;
        if (newCount > 0)
        {
            if (!zeros.SetSize(newCount, -1, true))
                return XJAllocationError("XJPartIFS::ReplacePolygon()", XJIFSI::kSourceFile, __LINE__);
            zeros.Fill(0);
            if (!m_pEdgeTypes->Insert(oldStart, zeros))
                return XJAllocationError("XJPartIFS::ReplacePolygon()", XJIFSI::kSourceFile, __LINE__);
        }
    }
    return true;
}

bool XJPartIFS::RemovePolygon(int i) { return RemovePolygons(i, 1); }

bool XJPartIFS::RemovePolygons(int first, int count)
{
    // The same check as in the face set, needed here already because the start and end are read
    // before that is called.
    if (first < 0 || count < 0 || first + count > m_pIFS->GetNumPolygons())
        return false;
    if (count == 0)
        return true;
    const int start = m_pIFS->GetPolygonStart(first);
    const int end = first + count < m_pIFS->GetNumPolygons() ? m_pIFS->GetPolygonStart(first + count)
                                                             : m_pIFS->GetNumPolygonNodes();
    if (!m_pIFS->RemovePolygons(first, count))
        return false;
    // Only after the face set has removed the polygons, so a refusal leaves both lists as they
    // were and still in step.
    if (m_pEdgeTypes)
        m_pEdgeTypes->Remove(start, end - start);
    return true;
}

bool XJPartIFS::AddPolygons(const XJPolygon* polygons, int count)
{
    const int before = m_pIFS->GetNumPolygonNodes();
    if (!m_pIFS->AddPolygons(polygons, count))
        return false;
    if (m_pEdgeTypes)
    {
        // One 0 for each node index that the new polygons added, which keeps the edge types as
        // long as the index list.
        for (int k = before; k < m_pIFS->GetNumPolygonNodes(); ++k)
        {
            if (!m_pEdgeTypes->Add(0))
                return XJAllocationError("XJPartIFS::AddPolygons()", XJIFSI::kSourceFile, __LINE__);
        }
    }
    return true;
}

bool XJPartIFS::AppendFaceSet(const XJPartIFS& other, int nodeOffset)
{
    if (other.m_pIFS->GetNumPolygons() < 1 || other.m_pIFS->GetNumPolygonNodes() < 1)
        return true;
    if (!m_pIFS->AppendFaceSet(*other.m_pIFS, nodeOffset))
        return false;
    // Marks the edge types as out of date instead of extending them: a joined face set can have
    // neighbours across the seam. Touch then gives the part a new serial number.
    SetEdgeTypesOutOfDate(true);
    Touch();
    return true;
}
