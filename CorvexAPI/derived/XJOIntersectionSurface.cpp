// Cut planes, iso-surfaces and iso-volumes of an element part: the nodes are
// classified once, the elements are cut in chunks (in parallel with TBB on),
// the chunks are merged in element order so that the points two elements
// share are merged as a serial run would, and the result becomes a display
// part with its results.
#include "XJODataFEMGeometry.h"

#include "XJODataFEMElements.h"
#include "XJODataPartResults.h"
#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODuplicateNodes.h"
#include "XJOElementTypes.h"
#include "XJOIFS.h"
#include "XJONumericArrays.h"
#include "XJOPart.h"
#include "XJOPartContourLines.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJORef.h"
#include "XJOSurfaceIntersector.h"
#include "XJOTrace.h"
#include "XJOVectorArrays.h"

#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/parallel_sort.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cfloat>
#include <cmath>
#include <memory>
#include <mutex>
#include <new>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace XJIntersectionSurfaceImpl
{
const char* const kSourceFile = "XJOIntersectionSurface.cpp";
const int kChunkElements = 10000;
// Elements of one chunk of a surface cut on the TBB workers.
const int kCutElements = 1000;
// Below this many references a surface cut on threads is merged through its
// chunks' own points (MergeMatchedChunks), which go through the buckets on
// one thread; the parallel merge costs about 0.35 ms on six threads whatever
// the size up to some fifty thousand.
const long long kSerialMergeRefs = 45000;
const int kMaxCutPoints = 12;

bool Fail(const char* function, int line)
{
    return XJAllocationError(function, kSourceFile, line);
}

// The newest merged point of each node's bucket, for the nodes that have
// one: an open-addressed table sized by the points, so that a surface of a
// few points in a large part clears no table of all its nodes.
class NodeHeads
{
  public:
    // Room for about count buckets before it grows.
    bool Reset(int count)
    {
        int bits = 4;
        while (bits < 30 && (1 << bits) < 2 * count)
            ++bits;
        return Allocate(bits);
    }
    // The slot of node: its own, or the empty one where it would go.
    int Slot(int node) const
    {
        unsigned s = Hash(node);
        while (m_slots[s].node >= 0 && m_slots[s].node != node)
            s = (s + 1) & m_mask;
        return int(s);
    }
    // The newest point in the slot's bucket, -1 for none.
    int Head(int slot) const { return m_slots[slot].node >= 0 ? m_slots[slot].head : -1; }
    // Makes point the newest of node's bucket, node's slot being slot.
    bool Set(int slot, int node, int point)
    {
        if (m_slots[slot].node < 0)
        {
            m_slots[slot].node = node;
            ++m_used;
        }
        m_slots[slot].head = point;
        return 2 * m_used <= int(m_mask) || Grow();
    }

  private:
    struct Entry
    {
        int node;
        int head;
    };
    unsigned Hash(int node) const { return (unsigned(node) * 0x9E3779B1u) >> m_shift; }
    bool Allocate(int bits)
    {
        const size_t size = size_t(1) << bits;
        // A table made for an earlier group serves a smaller one.
        if (size > m_capacity)
        {
            m_capacity = 0;
            m_slots.reset(new (std::nothrow) Entry[size]);
            if (!m_slots)
                return false;
            m_capacity = size;
        }
        std::fill(m_slots.get(), m_slots.get() + size, Entry{-1, -1});
        m_mask = unsigned(size - 1);
        m_shift = 32 - bits;
        m_used = 0;
        return true;
    }
    bool Grow()
    {
        if (m_shift <= 2)
            return false;
        std::unique_ptr<Entry[]> old(std::move(m_slots));
        m_capacity = 0;
        const size_t size = size_t(m_mask) + 1;
        const int used = m_used;
        if (!Allocate(32 - m_shift + 1))
            return false;
        for (size_t i = 0; i < size; ++i)
            if (old[i].node >= 0)
                m_slots[Slot(old[i].node)] = old[i];
        m_used = used;
        return true;
    }

    std::unique_ptr<Entry[]> m_slots;
    size_t m_capacity = 0;
    unsigned m_mask = 0;
    int m_shift = 32;
    int m_used = 0;
};

// The merged output of one computation.
struct Outputs
{
    XJVectorArray points;
    XJIntArray refs;
    XJUbyteArray sizes;
    XJIntArray elements;
    std::unique_ptr<XJFloatArray> values;
    std::unique_ptr<XJFloatArray> second;
    std::unique_ptr<XJVectorArray> vectors;
    // Merge hash: the newest point of each node's bucket, and per point the
    // next older point in its bucket.
    NodeHeads heads;
    XJIntArray chain;
    double tolerance = 0.0;
    int mapping = 1;
};

// Newell's normal: sound for any ring, also the six-point cuts of a hexahedron.
XJVector PolygonNormal(const XJVector* p, int n)
{
    XJVector normal(0.0f, 0.0f, 0.0f);
    for (int k = 0; k < n; ++k)
    {
        const XJVector& a = p[k];
        const XJVector& b = p[(k + 1) % n];
        normal.x += (a.y - b.y) * (a.z + b.z);
        normal.y += (a.z - b.z) * (a.x + b.x);
        normal.z += (a.x - b.x) * (a.y + b.y);
    }
    return normal;
}
} // namespace XJIntersectionSurfaceImpl

// One unit of work: the cut polygons of an element range, with
// chunk-local point indices. Buffers keep their capacity between chunks.
class XJIsectSurfChunk
{
  public:
    int first = -1;
    int last = -1;
    bool ok = true;
    XJVectorArray points;
    // The node each point is merged by; the polygons take the points in
    // order, sizes[j] at a time.
    XJIntArray nearer;
    XJUbyteArray sizes;
    XJIntArray elements;
    std::unique_ptr<XJFloatArray> values;
    std::unique_ptr<XJVectorArray> vectors;
    std::unique_ptr<XJFloatArray> second;
    // For the merge of a small surface cut on threads (MatchWithinChunk):
    // per point, which of its chunk's own points it equals; the own points'
    // places in their chunk, chunk after chunk; and the room that finds them.
    XJIntArray same;
    XJIntArray own;
    std::vector<int> older;
    XJIntersectionSurfaceImpl::NodeHeads ownHeads;

    // Optional lists as the intersector needs them, and room for a chunk.
    bool Prepare(const XJSurfaceIntersector& intersector, int numPoints, int numPolygons)
    {
        // A chunk kept from another surface drops the lists this one lacks.
        if (!intersector.GetMappedValues())
            values.reset();
        if (!intersector.GetVectors())
            vectors.reset();
        if (!intersector.GetContourValues())
            second.reset();
        if (intersector.GetMappedValues() && !values)
            values.reset(new (std::nothrow) XJFloatArray);
        if (intersector.GetVectors() && !vectors)
            vectors.reset(new (std::nothrow) XJVectorArray);
        if (intersector.GetContourValues() && !second)
            second.reset(new (std::nothrow) XJFloatArray);
        if ((intersector.GetMappedValues() && !values) || (intersector.GetVectors() && !vectors) ||
            (intersector.GetContourValues() && !second))
            return false;
        return Reserve(points, numPoints) && Reserve(nearer, numPoints) && Reserve(sizes, numPolygons) &&
               Reserve(elements, numPolygons) && (!values || Reserve(*values, numPoints)) &&
               (!vectors || Reserve(*vectors, numPoints)) && (!second || Reserve(*second, numPoints));
    }
    void Clear()
    {
        ok = true;
        Empty(points);
        Empty(nearer);
        Empty(own);
        Empty(sizes);
        Empty(elements);
        if (values)
            Empty(*values);
        if (vectors)
            Empty(*vectors);
        if (second)
            Empty(*second);
    }

    // Room for one more polygon of up to n points, doubling: the arrays'
    // own steps of an eighth made a chunk full of cuts reallocate dozens
    // of times.
    bool MakeRoom(int n)
    {
        const int need = points.GetNumItems() + n;
        if (points.GetNumAllocated() < need || nearer.GetNumAllocated() < need ||
            (values && values->GetNumAllocated() < need) || (vectors && vectors->GetNumAllocated() < need) ||
            (second && second->GetNumAllocated() < need))
        {
            const int room = std::max(need, points.GetNumAllocated() > INT_MAX / 2 ? INT_MAX : 2 * points.GetNumAllocated());
            if (!Reserve(points, room) || !Reserve(nearer, room) ||
                (values && !Reserve(*values, room)) || (vectors && !Reserve(*vectors, room)) ||
                (second && !Reserve(*second, room)))
                return false;
        }
        const int polygons = sizes.GetNumItems() + 1;
        if (sizes.GetNumAllocated() < polygons || elements.GetNumAllocated() < polygons)
        {
            const int room = std::max(polygons, sizes.GetNumAllocated() > INT_MAX / 2 ? INT_MAX : 2 * sizes.GetNumAllocated());
            if (!Reserve(sizes, room) || !Reserve(elements, room))
                return false;
        }
        return true;
    }
    // Points the chunk has room for.
    int GetRoom() const { return points.GetNumAllocated(); }

  private:
    // Capacity only grows.
    template <class A> static bool Reserve(A& a, int n)
    {
        return a.GetNumAllocated() >= n || a.Resize(n, -1, false);
    }
    template <class A> static void Empty(A& a)
    {
        if (a.GetNumItems() > 0)
            a.Remove(0, a.GetNumItems());
    }
};

namespace XJIntersectionSurfaceImpl
{
struct CutJob
{
    const XJSurfaceIntersector* intersector;
    const XJDataFEMElements* elements;
    const unsigned char* flags;
    int numFlags;
    unsigned char mask;
    unsigned char value;
    // Per node, 1 above the surface, when the intersector tells it by the
    // node alone (else null); numNodes entries.
    const unsigned char* above = nullptr;
    int numNodes = 0;
    // For a part of one element type, the cut edges (bit j for edge j) of
    // each pattern of corner sides; null else.
    const uint16_t* edgesBySides = nullptr;
};

// The cut edges of every pattern of corner sides of the type, as
// CutBySides finds them edge by edge; false (nothing written) for a type
// of more than 8 corners or 16 edges.
bool MakeEdgesBySides(const XJElementTypeInfo& info, std::vector<uint16_t>& table)
{
    const int corners = info.numCornerNodes;
    if (!info.edges || corners < 1 || corners > 8 || info.numEdges > 16)
        return false;
    table.assign(size_t(1) << corners, 0);
    for (unsigned up = 0; up < (1u << corners); ++up)
        for (int j = 0; j < info.numEdges; ++j)
            if (((up >> info.edges[j].nodes[0]) ^ (up >> info.edges[j].nodes[1])) & 1u)
                table[up] = uint16_t(table[up] | (1u << j));
    return true;
}

// True when the element's corners all lie on one side, so that the
// intersector would find no cut edge. Undecided (false) when a corner lies
// outside the nodes: the intersector then decides.
inline bool OnOneSide(const CutJob& job, int element)
{
    const XJDataFEMElements& elems = *job.elements;
    const int type = elems.GetElementType(element);
    if (!XJElementTypeIsValid(type))
        return true;
    const int corners = XJElementTypeGetInfo(type).numCornerNodes;
    if (corners == 0 || corners > 8)
        return true;
    const int* nodes = elems.GetElementNodes(element);
    unsigned any = 0, all = 1;
    for (int k = 0; k < corners; ++k)
    {
        const unsigned node = static_cast<unsigned>(nodes[k]);
        if (node >= static_cast<unsigned>(job.numNodes))
            return false;
        const unsigned up = job.above[node];
        any |= up;
        all &= up;
    }
    return any == all;
}

// The element's cut polygon into the chunk; the number of points, 0 for an
// element whose nodes or values lie outside the arrays, -1 on a failed append.
int AddElementPolygon(const CutJob& job, int element, int mask, int n, XJIsectSurfChunk& chunk)
{
    const XJSurfaceIntersector& is = *job.intersector;
    const XJDataFEMElements& elems = *job.elements;
    const int type = elems.GetElementType(element);
    const XJElementTypeEdge* edges = XJElementTypeEdges(type);
    const int* nodes = elems.GetElementNodes(element);
    const int mapping = is.GetMappedMapping();
    const int contourMapping = is.GetContourMapping();
    const bool wantValue = is.GetMappedValues() != nullptr;
    const bool wantVector = is.GetVectors() != nullptr;
    const bool wantSecond = is.GetContourValues() != nullptr;

    static_assert(XJCutEdges::kMax >= kMaxCutPoints, "an element's cut edges fit the batch");
    XJVector pts[kMaxCutPoints], vecs[kMaxCutPoints], dirs[kMaxCutPoints];
    float vals[kMaxCutPoints], secs[kMaxCutPoints], ts[kMaxCutPoints];
    int near[kMaxCutPoints];
    if (n > kMaxCutPoints)
        n = kMaxCutPoints;
    XJCutEdges cut;
    for (int i = 0; i < n; ++i)
    {
        const int e = XJCutEdgeOrder(mask, i);
        if (e < 0)
            break;
        const int la = edges[e].nodes[0], lb = edges[e].nodes[1];
        int a = nodes[la], b = nodes[lb];
        // Values by node, the common case, without the call.
        auto valueIndex = [&](int m, int local, int node)
        { return m == 1 ? node : XJSurfaceIntersector::ValueIndex(m, elems, element, local, node); };
        int va = valueIndex(mapping, la, a);
        int vb = valueIndex(mapping, lb, b);
        int sa = valueIndex(contourMapping, la, a);
        int sb = valueIndex(contourMapping, lb, b);
        // An edge shared by several elements is always cut from its lower
        // node, so that they all get bit-identical points.
        if (b < a)
        {
            std::swap(a, b);
            std::swap(va, vb);
            std::swap(sa, sb);
        }
        const int k = cut.count++;
        cut.node1[k] = a;
        cut.node2[k] = b;
        cut.value1a[k] = va;
        cut.value1b[k] = vb;
        cut.value2a[k] = sa;
        cut.value2b[k] = sb;
    }
    // The whole element in one call: a call per edge was a third of the cut.
    if (!is.ComputeEdgeIntersections(cut, pts, wantValue ? vals : nullptr, wantVector ? vecs : nullptr,
                                     wantSecond ? secs : nullptr, dirs, ts))
        return 0;
    const int count = cut.count;
    XJVector dirSum(0.0f, 0.0f, 0.0f);
    for (int k = 0; k < count; ++k)
    {
        near[k] = ts[k] < 0.5f ? cut.node1[k] : cut.node2[k];
        dirSum += dirs[k];
    }
    if (count < 2)
        return 0;

    int order[kMaxCutPoints];
    for (int k = 0; k < count; ++k)
        order[k] = k;
    if (type == XJET_Pyramid || type == XJET_Pyramid13)
    {
        // The walk around a pyramid's cut is not trusted: points after the
        // first go by their angle seen from the first.
        float angle[kMaxCutPoints];
        const XJVector ref = pts[1] - pts[0];
        angle[0] = 0.0f;
        for (int k = 1; k < count; ++k)
            angle[k] = k == 1 ? 0.0f : ref.GetAngle(pts[k] - pts[0]);
        std::stable_sort(order + 1, order + count, [&](int x, int y) { return angle[x] < angle[y]; });
    }
    if (is.OrientPolygons() && count > 2)
    {
        XJVector ring[kMaxCutPoints];
        for (int k = 0; k < count; ++k)
            ring[k] = pts[order[k]];
        if (PolygonNormal(ring, count).Dot(dirSum) < 0.0f)
            std::reverse(order, order + count);
    }

    const int base = chunk.points.GetNumItems();
    for (int k = 0; k < count; ++k)
    {
        const int j = order[k];
        if (!chunk.points.SetGrow(base + k, pts[j]) || !chunk.nearer.Add(near[j]) ||
            (wantValue && !chunk.values->SetGrow(base + k, vals[j])) ||
            (wantVector && !chunk.vectors->SetGrow(base + k, vecs[j])) ||
            (wantSecond && !chunk.second->SetGrow(base + k, secs[j])))
            return -1;
    }
    return count;
}

// The element's cut into the chunk, from the edges the classification
// found cut; false on a failed append.
inline bool AddCut(const CutJob& job, int e, int mask, int n, XJIsectSurfChunk& chunk)
{
    if (n < 2)
        return true;
    if (!chunk.MakeRoom(kMaxCutPoints))
        return false;
    const int added = AddElementPolygon(job, e, mask, n, chunk);
    if (added < 0)
        return false;
    return added <= 1 || (chunk.sizes.Add(static_cast<uint8_t>(added)) && chunk.elements.Add(e));
}

// The element's cut when the intersector finds one; false on a failed append.
inline bool CutElement(const CutJob& job, int e, XJIsectSurfChunk& chunk)
{
    int mask = 0;
    const int n = job.intersector->ClassifyElement(*job.elements, e, &mask);
    return AddCut(job, e, mask, n, chunk);
}

inline bool PassesFilter(const CutJob& job, int e)
{
    if (!job.flags)
        return true;
    const unsigned char flag = e < job.numFlags ? job.flags[e] : 0;
    return (flag & job.mask) == job.value;
}

// Elements of one type with C corners each, with the nodes classified:
// only the elements whose corners lie on both sides (or outside the nodes)
// go to the intersector.
// The cut of an element whose corner sides are up (bit k for corner k),
// with the cut edges found as ClassifyElement finds them.
inline bool CutBySides(const CutJob& job, const XJElementTypeInfo& info, int e, unsigned up, XJIsectSurfChunk& chunk)
{
    if (!PassesFilter(job, e))
        return true;
    if (job.edgesBySides)
    {
        const unsigned edges = job.edgesBySides[up];
        return AddCut(job, e, int(edges), __builtin_popcount(edges), chunk);
    }
    int count = 0, mask = 0;
    for (int j = 0; j < info.numEdges; ++j)
        if (((up >> info.edges[j].nodes[0]) ^ (up >> info.edges[j].nodes[1])) & 1u)
        {
            ++count;
            mask |= 1 << j;
        }
    return AddCut(job, e, mask, count, chunk);
}

template <int C> inline unsigned CornerSides(const unsigned char* above, const int* nodes)
{
    unsigned up = 0;
    for (int k = 0; k < C; ++k)
    {
        const unsigned node = static_cast<unsigned>(nodes[k]);
        up |= unsigned(above[node]) << k;
    }
    return up;
}

// True when one of the element's C node indices is limit or past it; the
// comparisons are independent, so they do not wait on each other.
template <int C> inline bool AnyNodeOutside(const int* nodes, unsigned limit)
{
#ifdef __SSE2__
    if (C == 8 && limit > 0)
    {
        // Unsigned order through the signed compare: both sides shifted by
        // the sign bit.
        const __m128i sign = _mm_set1_epi32(INT_MIN);
        const __m128i last = _mm_set1_epi32(int((limit - 1) ^ 0x80000000u));
        const __m128i a = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(nodes)), sign);
        const __m128i b = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(nodes + 4)), sign);
        return _mm_movemask_epi8(_mm_or_si128(_mm_cmpgt_epi32(a, last), _mm_cmpgt_epi32(b, last))) != 0;
    }
#endif
    bool outside = false;
    for (int k = 0; k < C; ++k)
        outside |= static_cast<unsigned>(nodes[k]) >= limit;
    return outside;
}

template <int C> bool CutUniformChunk(const CutJob& job, const XJElementTypeInfo& info, XJIsectSurfChunk& chunk)
{
    const int* conn = job.elements->GetConnectivity().GetData();
    const int* starts = job.elements->GetStartIndices().GetData();
    const unsigned char* above = job.above;
    const unsigned all = (1u << C) - 1;
    const unsigned limit = static_cast<unsigned>(job.numNodes);
    for (int e = chunk.first; e <= chunk.last; ++e)
    {
        const int* nodes = conn + starts[e];
        // The corners are checked where they are read: a pass of its own
        // over the connectivity cost as much as the cut.
        if (AnyNodeOutside<C>(nodes, limit))
        {
            // A corner outside the nodes: the intersector decides.
            if (PassesFilter(job, e) && !CutElement(job, e, chunk))
                return false;
            continue;
        }
        const unsigned up = CornerSides<C>(above, nodes);
        if (up != 0 && up != all && !CutBySides(job, info, e, up, chunk))
            return false;
    }
    return true;
}

// The chunk worker: elements first..last, both inside the element range.
bool CutChunk(const CutJob& job, XJIsectSurfChunk& chunk)
{
    const int count = job.elements->GetNumElements();
    if (chunk.first < 0 || chunk.last >= count || chunk.first > chunk.last)
        return false;
    const XJDataFEMElements& elems = *job.elements;
    if (job.above && !elems.GetElementTypes() && XJElementTypeIsValid(elems.GetCommonElementType()) &&
        elems.GetStartIndices().GetNumItems() >= count)
    {
        const XJElementTypeInfo& info = XJElementTypeGetInfo(elems.GetCommonElementType());
        if (!info.edges)
            return true;
        switch (info.numCornerNodes)
        {
        case 8:
            return CutUniformChunk<8>(job, info, chunk);
        case 6:
            return CutUniformChunk<6>(job, info, chunk);
        case 5:
            return CutUniformChunk<5>(job, info, chunk);
        case 4:
            return CutUniformChunk<4>(job, info, chunk);
        default:
            break;
        }
    }
    for (int e = chunk.first; e <= chunk.last; ++e)
    {
        if (!PassesFilter(job, e) || (job.above && OnOneSide(job, e)))
            continue;
        if (!CutElement(job, e, chunk))
            return false;
    }
    return true;
}

// Capacity for needed items, at least doubling, so that the outputs grow
// in amortised constant time.
template <class A> bool EnsureRoom(A& a, int needed)
{
    if (a.GetNumAllocated() >= needed)
        return true;
    const int doubled = a.GetNumAllocated() > INT_MAX / 2 ? INT_MAX : 2 * a.GetNumAllocated();
    return a.Resize(std::max(needed, doubled), -1, false);
}

// The polygons one chunk of elements cut, in the buffer of the thread that
// cut them: numPoints points (with their values), taken sizes[j] at a time
// by numPolygons polygons.
struct ChunkPart
{
    const XJVector* points;
    const int* nearer;
    const float* values;
    const XJVector* vectors;
    const float* second;
    const uint8_t* sizes;
    const int* elements;
    int numPoints;
    int numPolygons;
};

// The points point..pointEnd-1 and the polygons polygon..polygonEnd-1 of a
// buffer.
ChunkPart PartOf(const XJIsectSurfChunk& b, int point, int pointEnd, int polygon, int polygonEnd)
{
    ChunkPart part;
    part.points = b.points.GetData() + point;
    part.nearer = b.nearer.GetData() + point;
    part.values = b.values ? b.values->GetData() + point : nullptr;
    part.vectors = b.vectors ? b.vectors->GetData() + point : nullptr;
    part.second = b.second ? b.second->GetData() + point : nullptr;
    part.sizes = b.sizes.GetData() + polygon;
    part.elements = b.elements.GetData() + polygon;
    part.numPoints = pointEnd - point;
    part.numPolygons = polygonEnd - polygon;
    return part;
}

// The chunk's polygons into the outputs, the first at j0, with their sizes,
// elements and, for values by element, the value of each one's first
// reference (the outputs sized already).
void CopyPolygons(const ChunkPart& chunk, int j0, Outputs& out)
{
    int k = 0;
    for (int j = 0; j < chunk.numPolygons; ++j)
    {
        out.sizes[j0 + j] = chunk.sizes[j];
        out.elements[j0 + j] = chunk.elements[j];
        if (out.values && out.mapping == 2)
            (*out.values)[j0 + j] = chunk.values[k];
        k += chunk.sizes[j];
    }
}

// The output point that point r of the chunk merges into: the newest of
// its nearer node's bucket within the tolerance, else a new one with the
// point's values. -1 on a failed allocation, and, with inexact given, for a
// point within the tolerance that is not equal (which sets it).
inline int MergePoint(const ChunkPart& chunk, int r, Outputs& out, bool* inexact)
{
    const XJVector& p = chunk.points[r];
    const int node = chunk.nearer[r];
    const int slot = out.heads.Slot(node);
    const int head = out.heads.Head(slot);
    for (int g = head; g >= 0; g = out.chain[g])
    {
        const XJVector& q = out.points[g];
        const double dx = double(q.x) - p.x, dy = double(q.y) - p.y, dz = double(q.z) - p.z;
        const double d2 = dx * dx + dy * dy + dz * dz;
        if (d2 <= out.tolerance)
        {
            if (inexact && d2 != 0.0)
            {
                *inexact = true;
                return -1;
            }
            return g;
        }
    }
    const int found = out.points.GetNumItems();
    if ((out.values && out.mapping != 2 && out.mapping != 3 &&
         !out.values->SetGrow(found, chunk.values[r])) ||
        (out.second && !out.second->SetGrow(found, chunk.second[r])) ||
        (out.vectors && !out.vectors->SetGrow(found, chunk.vectors[r])) ||
        !out.points.SetGrow(found, p) || !out.chain.SetGrow(found, head) ||
        !out.heads.Set(slot, node, found))
        return -1;
    return found;
}

// Appends the chunk to the outputs, merging its points with those already
// there through the bucket of the node nearer to each.
bool MergeChunk(const ChunkPart& chunk, Outputs& out)
{
    if (chunk.numPolygons == 0)
        return true;
    const int numRefs = chunk.numPoints;
    const int maxPoints = out.points.GetNumItems() + numRefs;
    const int numPolygons = out.sizes.GetNumItems() + chunk.numPolygons;
    const int maxValues = out.values ? out.values->GetNumItems() + numRefs : 0;
    if (!EnsureRoom(out.points, maxPoints) || !EnsureRoom(out.chain, maxPoints) ||
        !EnsureRoom(out.refs, out.refs.GetNumItems() + numRefs) ||
        !EnsureRoom(out.sizes, numPolygons) || !EnsureRoom(out.elements, numPolygons) ||
        (out.values && !EnsureRoom(*out.values, maxValues)) ||
        (out.second && !EnsureRoom(*out.second, maxPoints)) ||
        (out.vectors && !EnsureRoom(*out.vectors, maxPoints)))
        return false;
    for (int r = 0; r < numRefs; ++r)
    {
        const int found = MergePoint(chunk, r, out, nullptr);
        if (found < 0 || !out.refs.Add(found))
            return false;
    }
    if (out.values && (out.mapping == 2 || out.mapping == 3))
    {
        int r = 0;
        for (int j = 0; j < chunk.numPolygons; ++j)
        {
            const int size = chunk.sizes[j];
            if (out.mapping == 2 && !out.values->SetGrow(out.values->GetNumItems(), chunk.values[r]))
                return false;
            for (int k = 0; out.mapping == 3 && k < size; ++k)
                if (!out.values->SetGrow(out.values->GetNumItems(), chunk.values[r + k]))
                    return false;
            r += size;
        }
    }
    for (int j = 0; j < chunk.numPolygons; ++j)
        if (!out.sizes.Add(chunk.sizes[j]) || !out.elements.Add(chunk.elements[j]))
            return false;
    return true;
}

// The points first..last-1 of a buffer, one chunk's cut, matched among
// themselves by the thread that cut them while they are in its cache: a
// point that equals an earlier point of its bucket exactly (the merge's
// distance 0; a NaN equals nothing) is that point's, the others are the
// chunk's own. same[i] is the ordinal of the own point that point i is or
// equals; own lists the own points from first. False on a failed
// allocation.
bool MatchWithinChunk(XJIsectSurfChunk& b, int first, int last)
{
    const int n = last - first;
    if (n <= 0)
        return true;
    if (!EnsureRoom(b.same, last) || !EnsureRoom(b.own, b.own.GetNumItems() + n) || !b.ownHeads.Reset(n))
        return false;
    if (b.older.size() < size_t(n))
        b.older.resize(size_t(n));
    const XJVector* points = b.points.GetData() + first;
    const int* nearer = b.nearer.GetData() + first;
    int* same = b.same.GetData() + first;
    int* own = b.own.GetData() + b.own.GetNumItems();
    int* older = b.older.data();
    int numOwn = 0;
    for (int i = 0; i < n; ++i)
    {
        const XJVector& p = points[i];
        const int node = nearer[i];
        const int slot = b.ownHeads.Slot(node);
        const int head = b.ownHeads.Head(slot);
        int found = -1;
        for (int m = head; m >= 0; m = older[m])
        {
            const XJVector& q = points[own[m]];
            const double dx = double(q.x) - p.x, dy = double(q.y) - p.y, dz = double(q.z) - p.z;
            if (dx * dx + dy * dy + dz * dz == 0.0)
            {
                found = m;
                break;
            }
        }
        if (found < 0)
        {
            found = numOwn++;
            own[found] = i;
            older[found] = head;
            if (!b.ownHeads.Set(slot, node, found))
                return false;
        }
        same[i] = found;
    }
    // The count only: the items are in place.
    return b.own.SetGrow(b.own.GetNumItems() + numOwn - 1, own[numOwn - 1]);
}

// A chunk as MatchWithinChunk left it: its part of the buffer, and its own
// points.
struct MatchedPart
{
    ChunkPart part;
    const int* same = nullptr;
    const int* own = nullptr;
    int numOwn = 0;
};

template <class A> void EmptyOutput(A& a)
{
    if (a.GetNumItems() > 0)
        a.Remove(0, a.GetNumItems());
}

// The merge of matched chunks, with MergeChunk's result for them in turn:
// only the chunks' own points look through the buckets, on this thread,
// and every reference then takes the number of its own point on the TBB
// workers. A point equals its own point exactly, so it merges into the
// same point as long as no two points of a bucket lie within the tolerance
// without being equal (the tolerance is 1e-30 of the box, far below a
// float's step but near zero): a comparison that finds such a pair sets
// near and stops with the outputs half made, for the caller to clear and
// merge anew. False on a failed allocation too.
bool MergeMatchedChunks(const std::vector<MatchedPart>& chunks, Outputs& out, bool& near)
{
    near = false;
    const int numChunks = int(chunks.size());
    std::vector<int> ownStart(size_t(numChunks) + 1, 0), refStart(size_t(numChunks) + 1, 0),
        polygonStart(size_t(numChunks) + 1, 0);
    for (int c = 0; c < numChunks; ++c)
    {
        const MatchedPart& chunk = chunks[size_t(c)];
        const bool any = chunk.part.numPolygons > 0;
        ownStart[size_t(c) + 1] = ownStart[size_t(c)] + (any ? chunk.numOwn : 0);
        refStart[size_t(c) + 1] = refStart[size_t(c)] + (any ? chunk.part.numPoints : 0);
        polygonStart[size_t(c) + 1] = polygonStart[size_t(c)] + chunk.part.numPolygons;
    }
    const int numOwn = ownStart.back(), numRefs = refStart.back(), numPolygons = polygonStart.back();
    if (numRefs == 0)
        return true;
    const bool perNode = out.values && out.mapping != 2 && out.mapping != 3;
    if (!EnsureRoom(out.points, numOwn) || !EnsureRoom(out.chain, numOwn) ||
        (perNode && !EnsureRoom(*out.values, numOwn)) || (out.second && !EnsureRoom(*out.second, numOwn)) ||
        (out.vectors && !EnsureRoom(*out.vectors, numOwn)))
        return false;
    // The table for all own points at once: grown from a small one, its
    // rehashing was a fifth of this loop.
    if (!out.heads.Reset(numOwn))
        return false;
    std::unique_ptr<int[]> ids(new (std::nothrow) int[static_cast<size_t>(numOwn)]);
    if (!ids)
        return false;
    for (int c = 0; c < numChunks; ++c)
    {
        const MatchedPart& chunk = chunks[size_t(c)];
        if (chunk.part.numPolygons == 0)
            continue;
        const ChunkPart& part = chunk.part;
        int* id = ids.get() + ownStart[size_t(c)];
        for (int o = 0; o < chunk.numOwn; ++o)
        {
            id[o] = MergePoint(part, chunk.own[o], out, &near);
            if (id[o] < 0)
                return false;
        }
    }
    const long long numValues = !out.values || perNode ? 0 : out.mapping == 2 ? numPolygons : numRefs;
    if (!out.refs.SetSize(numRefs, -1, true) || !out.sizes.SetSize(numPolygons, -1, true) ||
        !out.elements.SetSize(numPolygons, -1, true) ||
        (numValues > 0 && !out.values->SetSize(int(numValues), -1, true)))
        return false;
    // Pieces of a few thousand references: the surface may lie in a few
    // chunks. The first piece of a chunk takes its polygons too.
    struct Piece
    {
        int chunk, first, last;
    };
    const int kPiece = 4096;
    std::vector<Piece> pieces;
    for (int c = 0; c < numChunks; ++c)
        if (chunks[size_t(c)].part.numPolygons > 0)
            for (int k = 0; k < chunks[size_t(c)].part.numPoints; k += kPiece)
                pieces.push_back(Piece{c, k, std::min(chunks[size_t(c)].part.numPoints, k + kPiece)});
    tbb::parallel_for(tbb::blocked_range<int>(0, int(pieces.size()), 1), [&](const tbb::blocked_range<int>& range) {
        for (int i = range.begin(); i < range.end(); ++i)
        {
            const Piece& piece = pieces[size_t(i)];
            const MatchedPart& chunk = chunks[size_t(piece.chunk)];
            const ChunkPart& part = chunk.part;
            const int* id = ids.get() + ownStart[size_t(piece.chunk)];
            const int r0 = refStart[size_t(piece.chunk)];
            for (int k = piece.first; k < piece.last; ++k)
                out.refs[r0 + k] = id[chunk.same[k]];
            if (out.values && out.mapping == 3)
                for (int k = piece.first; k < piece.last; ++k)
                    (*out.values)[r0 + k] = part.values[k];
            if (piece.first > 0)
                continue;
            CopyPolygons(part, polygonStart[size_t(piece.chunk)], out);
        }
    });
    return true;
}

// Outputs as they were before the first chunk was merged.
bool ClearMerged(Outputs& out)
{
    EmptyOutput(out.points);
    EmptyOutput(out.refs);
    EmptyOutput(out.sizes);
    EmptyOutput(out.elements);
    EmptyOutput(out.chain);
    if (out.values)
        EmptyOutput(*out.values);
    if (out.second)
        EmptyOutput(*out.second);
    if (out.vectors)
        EmptyOutput(*out.vectors);
    return out.heads.Reset(1024);
}
} // namespace XJIntersectionSurfaceImpl

namespace XJIntersectionSurfaceImpl
{
template <class A> bool ReserveOutput(A& a, int n)
{
    return a.SetSize(n, -1, false);
}

// A reference dealt to its group, with its point and bucket node beside it,
// so that a group is merged from one run of memory.
struct MergeItem
{
    XJVector point;
    int node;
    int ref;
};

// The merge of all chunks at once, on the TBB workers, with the result of
// merging them one after the other: the points of one node's bucket are
// compared in element order exactly as the serial merge compares them, and
// the merged points are numbered in the order of their first reference.
// The references are dealt by their bucket node into groups of neighbouring
// node numbers, each kept in reference order, and each group is merged on
// its own as the serial merge would: a sort of all references by node cost
// more than the cut itself on a surface of many shells.
bool MergeChunksInParallel(const std::vector<ChunkPart>& chunks, int numNodes, Outputs& out)
{
    const int numChunks = int(chunks.size());
    std::vector<long long> refStart(size_t(numChunks) + 1, 0), polygonStart(size_t(numChunks) + 1, 0);
    for (int c = 0; c < numChunks; ++c)
    {
        // The polygons' references only: a chunk merges nothing without them.
        const ChunkPart& chunk = chunks[size_t(c)];
        const int refs = chunk.numPolygons > 0 ? chunk.numPoints : 0;
        refStart[size_t(c) + 1] = refStart[size_t(c)] + refs;
        polygonStart[size_t(c) + 1] = polygonStart[size_t(c)] + chunk.numPolygons;
    }
    const long long numRefs = refStart.back(), numPolygons = polygonStart.back();
    if (numRefs >= INT_MAX || numPolygons >= INT_MAX)
        return false;
    if (numRefs == 0)
        return true;
    const int R = int(numRefs);
    // Runs of whole chunks of about equal numbers of references, each dealt
    // by one task (runs of equal numbers of chunks left a surface in a
    // layer of elements to one or two tasks); groups of node numbers, which
    // in a mesh numbered as most are lie in a few neighbouring chunks.
    const int kGroups = 256;
    const int numRuns = std::min(numChunks, 64);
    std::vector<int> runFirst(size_t(numRuns) + 1, numChunks);
    for (int run = 0; run < numRuns; ++run)
        runFirst[size_t(run)] = int(std::lower_bound(refStart.begin(), refStart.begin() + numChunks,
                                                     numRefs * run / numRuns) -
                                    refStart.begin());
    auto runChunk = [&](int run) { return runFirst[size_t(run)]; };
    // Groups of a power of two of node numbers: a division for every
    // reference, twice, was a pass's whole cost. They span the nodes the
    // surface lies at, as the first and last reference of each chunk show
    // them: an iso-surface in a band of node numbers fell into a few
    // groups of all the part's, merged on a few threads. A node outside
    // the span goes to the last group; any split gives the same output.
    int low = numNodes, high = 0;
    for (int c = 0; c < numChunks; ++c)
    {
        const ChunkPart& chunk = chunks[size_t(c)];
        if (chunk.numPolygons == 0 || chunk.numPoints == 0)
            continue;
        for (int node : {chunk.nearer[0], chunk.nearer[chunk.numPoints - 1]})
        {
            low = std::min(low, node);
            high = std::max(high, node);
        }
    }
    if (low > high)
        low = high = 0;
    int shift = 0;
    while (shift < 31 && (long long)(kGroups) << shift < (long long)(high) - low + 1)
        ++shift;
    auto groupOf = [shift, low](int node)
    { return int(std::min(unsigned(kGroups - 1), unsigned(node - low) >> shift)); };
    // The arrays of all references are left uninitialised, each written in
    // full before it is read: clearing them on one thread was a serial tail.
    std::vector<int> counts(size_t(numRuns) * kGroups, 0);
    tbb::parallel_for(tbb::blocked_range<int>(0, numRuns, 1), [&](const tbb::blocked_range<int>& range) {
        for (int run = range.begin(); run < range.end(); ++run)
        {
            int* count = &counts[size_t(run) * kGroups];
            for (int c = runChunk(run); c < runChunk(run + 1); ++c)
            {
                const ChunkPart& chunk = chunks[size_t(c)];
                const int n = int(refStart[size_t(c) + 1] - refStart[size_t(c)]);
                for (int k = 0; k < n; ++k)
                    ++count[groupOf(chunk.nearer[k])];
            }
        }
    });
    // Each group's references, run by run, so in reference order.
    std::vector<int> groupStart(size_t(kGroups) + 1, 0);
    {
        int at = 0;
        for (int g = 0; g < kGroups; ++g)
        {
            groupStart[size_t(g)] = at;
            for (int run = 0; run < numRuns; ++run)
            {
                int& count = counts[size_t(run) * kGroups + size_t(g)];
                const int n = count;
                count = at;
                at += n;
            }
        }
        groupStart[size_t(kGroups)] = at;
    }
    std::unique_ptr<MergeItem[]> byGroup(new MergeItem[static_cast<size_t>(R)]);
    tbb::parallel_for(tbb::blocked_range<int>(0, numRuns, 1), [&](const tbb::blocked_range<int>& range) {
        for (int run = range.begin(); run < range.end(); ++run)
        {
            int* next = &counts[size_t(run) * kGroups];
            for (int c = runChunk(run); c < runChunk(run + 1); ++c)
            {
                const ChunkPart& chunk = chunks[size_t(c)];
                const int r0 = int(refStart[size_t(c)]), n = int(refStart[size_t(c) + 1]) - r0;
                for (int k = 0; k < n; ++k)
                {
                    const int node = chunk.nearer[k];
                    MergeItem& item = byGroup[size_t(next[groupOf(node)]++)];
                    item.point = chunk.points[k];
                    item.node = node;
                    item.ref = r0 + k;
                }
            }
        }
    });
    // first[r]: the first reference of the point r merges into (r itself
    // for a new point). older[i]: for the item at i that made a new point,
    // the place of the next older one of its bucket.
    std::unique_ptr<int[]> first(new int[static_cast<size_t>(R)]), older(new int[static_cast<size_t>(R)]);
    const double tolerance = out.tolerance;
    std::atomic<bool> failed(false);
    tbb::parallel_for(tbb::blocked_range<int>(0, kGroups, 1), [&](const tbb::blocked_range<int>& range) {
        NodeHeads heads;
        for (int g = range.begin(); g < range.end() && !failed.load(std::memory_order_relaxed); ++g)
        {
            const int begin = groupStart[size_t(g)], end = groupStart[size_t(g) + 1];
            if (begin == end)
                continue;
            if (!heads.Reset(end - begin))
            {
                failed.store(true);
                break;
            }
            for (int i = begin; i < end; ++i)
            {
                const MergeItem& item = byGroup[size_t(i)];
                const XJVector& p = item.point;
                const int node = item.node;
                const int slot = heads.Slot(node);
                const int head = heads.Head(slot);
                int found = -1;
                for (int m = head; m >= 0; m = older[size_t(m)])
                {
                    const XJVector& q = byGroup[size_t(m)].point;
                    const double dx = double(q.x) - p.x, dy = double(q.y) - p.y, dz = double(q.z) - p.z;
                    if (dx * dx + dy * dy + dz * dz <= tolerance)
                    {
                        found = m;
                        break;
                    }
                }
                if (found < 0)
                {
                    older[size_t(i)] = head;
                    found = i;
                    if (!heads.Set(slot, node, i))
                    {
                        failed.store(true);
                        break;
                    }
                }
                first[size_t(item.ref)] = byGroup[size_t(found)].ref;
            }
        }
    });
    if (failed.load())
        return false;
    // Numbers of the new points in reference order: each run counts its
    // own, then numbers them from the runs before it.
    // The buckets' links are done with: their room takes the numbers.
    int* number = older.get();
    std::vector<int> runPoints(size_t(numRuns) + 1, 0);
    auto runRefs = [&](int run) { return int(refStart[size_t(runChunk(run))]); };
    tbb::parallel_for(tbb::blocked_range<int>(0, numRuns, 1), [&](const tbb::blocked_range<int>& range) {
        for (int run = range.begin(); run < range.end(); ++run)
        {
            int made = 0;
            for (int r = runRefs(run); r < runRefs(run + 1); ++r)
                made += first[size_t(r)] == r;
            runPoints[size_t(run) + 1] = made;
        }
    });
    for (int run = 0; run < numRuns; ++run)
        runPoints[size_t(run) + 1] += runPoints[size_t(run)];
    const int numPoints = runPoints[size_t(numRuns)];
    tbb::parallel_for(tbb::blocked_range<int>(0, numRuns, 1), [&](const tbb::blocked_range<int>& range) {
        for (int run = range.begin(); run < range.end(); ++run)
        {
            int id = runPoints[size_t(run)];
            for (int r = runRefs(run); r < runRefs(run + 1); ++r)
                if (first[size_t(r)] == r)
                    number[size_t(r)] = id++;
        }
    });
    const bool perNode = out.values && out.mapping != 2 && out.mapping != 3;
    const long long numValues = !out.values ? 0 : out.mapping == 2 ? numPolygons : out.mapping == 3 ? numRefs : numPoints;
    if (!out.points.SetSize(numPoints, -1, true) || !out.refs.SetSize(R, -1, true) ||
        !out.sizes.SetSize(int(numPolygons), -1, true) || !out.elements.SetSize(int(numPolygons), -1, true) ||
        (out.values && !out.values->SetSize(int(numValues), -1, true)) ||
        (out.second && !out.second->SetSize(numPoints, -1, true)) ||
        (out.vectors && !out.vectors->SetSize(numPoints, -1, true)))
        return false;
    tbb::parallel_for(tbb::blocked_range<int>(0, numChunks, 1), [&](const tbb::blocked_range<int>& range) {
        for (int c = range.begin(); c < range.end(); ++c)
        {
            const ChunkPart& chunk = chunks[size_t(c)];
            if (chunk.numPolygons == 0)
                continue;
            const int r0 = int(refStart[size_t(c)]);
            for (int k = 0; k < chunk.numPoints; ++k)
            {
                const int r = r0 + k;
                const int id = number[size_t(first[size_t(r)])];
                out.refs[r] = id;
                if (first[size_t(r)] != r)
                    continue;
                out.points[id] = chunk.points[k];
                if (perNode)
                    (*out.values)[id] = chunk.values[k];
                if (out.second)
                    (*out.second)[id] = chunk.second[k];
                if (out.vectors)
                    (*out.vectors)[id] = chunk.vectors[k];
            }
            if (out.values && out.mapping == 3)
                for (int k = 0; k < chunk.numPoints; ++k)
                    (*out.values)[r0 + k] = chunk.values[k];
            CopyPolygons(chunk, int(polygonStart[size_t(c)]), out);
        }
    });
    return true;
}

// Bounds of first..last-1 onto lo and hi. A NaN is passed over as fmin and
// fmax would. The coordinates are taken as one run of floats, twelve lanes
// at a time (four points), so that no lane waits on the one before it; the
// lanes of one axis are joined at the end, and minimum and maximum are
// exact, so the order changes nothing.
void ExtendBox(const XJVector* p, int first, int last, float lo[3], float hi[3])
{
    static_assert(sizeof(XJVector) == 3 * sizeof(float), "coordinates are read as float triples");
    if (last <= first)
        return;
    const float* f = reinterpret_cast<const float*>(p + first);
    const long n = 3L * (last - first);
    float l[12], h[12];
    for (int j = 0; j < 12; ++j)
    {
        l[j] = lo[j % 3];
        h[j] = hi[j % 3];
    }
    long i = 0;
#ifdef __SSE2__
    // minps and maxps give their second operand where the first is a NaN,
    // as the comparisons below do.
    __m128 l0 = _mm_loadu_ps(l), l1 = _mm_loadu_ps(l + 4), l2 = _mm_loadu_ps(l + 8);
    __m128 h0 = _mm_loadu_ps(h), h1 = _mm_loadu_ps(h + 4), h2 = _mm_loadu_ps(h + 8);
    for (; i + 12 <= n; i += 12)
    {
        const __m128 v0 = _mm_loadu_ps(f + i), v1 = _mm_loadu_ps(f + i + 4), v2 = _mm_loadu_ps(f + i + 8);
        l0 = _mm_min_ps(v0, l0);
        l1 = _mm_min_ps(v1, l1);
        l2 = _mm_min_ps(v2, l2);
        h0 = _mm_max_ps(v0, h0);
        h1 = _mm_max_ps(v1, h1);
        h2 = _mm_max_ps(v2, h2);
    }
    _mm_storeu_ps(l, l0), _mm_storeu_ps(l + 4, l1), _mm_storeu_ps(l + 8, l2);
    _mm_storeu_ps(h, h0), _mm_storeu_ps(h + 4, h1), _mm_storeu_ps(h + 8, h2);
#else
    for (; i + 12 <= n; i += 12)
        for (int j = 0; j < 12; ++j)
        {
            const float v = f[i + j];
            l[j] = v < l[j] ? v : l[j];
            h[j] = v > h[j] ? v : h[j];
        }
#endif
    for (int j = 0; i < n; ++i, ++j)
    {
        const float v = f[i];
        l[j] = v < l[j] ? v : l[j];
        h[j] = v > h[j] ? v : h[j];
    }
    for (int j = 0; j < 12; ++j)
    {
        lo[j % 3] = l[j] < lo[j % 3] ? l[j] : lo[j % 3];
        hi[j % 3] = h[j] > hi[j % 3] ? h[j] : hi[j % 3];
    }
}

// One pass over nodes first..last-1: their bounds onto lo and hi when box,
// and their sides into above while it is set (it is cleared when the
// intersector cannot tell a node's side by the node alone). Each piece of
// nodes is still in the cache for its second look.
void NodePass(const XJSurfaceIntersector& intersector, int first, int last, bool box, float lo[3], float hi[3],
              unsigned char*& above)
{
    const XJVector* xyz = intersector.GetCoordinates() ? intersector.GetCoordinates()->GetData() : nullptr;
    for (int start = first; start < last && (box || above); start += 4096)
    {
        const int end = std::min(last, start + 4096);
        if (box && xyz)
            ExtendBox(xyz, start, end, lo, hi);
        if (above && !intersector.ClassifyNodes(start, end, above + start))
            above = nullptr;
    }
}

// Room for the sides of the nodes, one byte each. The room of the last
// surface made on the thread is kept for the next: a fresh array of a large
// part's nodes paid its page faults again on every surface. A surface made
// while the thread's room is taken (a task run from inside another's wait)
// gets a room of its own.
class SideLease
{
  public:
    SideLease() = default;
    SideLease(const SideLease&) = delete;
    SideLease& operator=(const SideLease&) = delete;
    ~SideLease()
    {
        if (m_shared)
            Kept().busy = false;
    }
    // Room for n nodes, null when there is none.
    unsigned char* Take(int n)
    {
        if (n < 1)
            return nullptr;
        Room& kept = Kept();
        if (!kept.busy)
        {
            if (kept.size < size_t(n))
            {
                kept.data.reset();
                kept.size = 0;
                kept.data.reset(new (std::nothrow) unsigned char[size_t(n)]);
                if (!kept.data)
                    return nullptr;
                kept.size = size_t(n);
            }
            kept.busy = true;
            m_shared = true;
            return kept.data.get();
        }
        m_own.reset(new (std::nothrow) unsigned char[size_t(n)]);
        return m_own.get();
    }

  private:
    struct Room
    {
        std::unique_ptr<unsigned char[]> data;
        size_t size = 0;
        bool busy = false;
    };
    static Room& Kept()
    {
        static thread_local Room room;
        return room;
    }
    std::unique_ptr<unsigned char[]> m_own;
    bool m_shared = false;
};

// Classifies every node once when the intersector can, so that the elements
// on one side are passed over without the intersector, and finds the box of
// the nodes in the same pass when the intersector was given none. The sides
// go into the lease's room; null when the nodes were not classified.
unsigned char* ClassifyAllNodes(const XJSurfaceIntersector& intersector, int numNodes, XJBoundingBox& box,
                                SideLease& lease)
{
    const bool findBox = !intersector.HasBoundingBox();
    if (findBox)
        box.Reset();
    else
        intersector.GetBoundingBox(box);
    float lo[3] = {box.min.x, box.min.y, box.min.z}, hi[3] = {box.max.x, box.max.y, box.max.z};
    unsigned char* above = lease.Take(numNodes);
    unsigned char* sides = above;
    const int grain = 1 << 16;
    const int numBlocks = (numNodes + grain - 1) / grain;
    bool done = false;
    if (XJAPIGetMultiThreading() && numBlocks > 1)
    {
        try
        {
            // Each block its own bounds, joined in order; minimum and maximum
            // are exact, so the split changes nothing.
            std::vector<float> bounds(size_t(numBlocks) * 6);
            std::atomic<bool> classified(sides != nullptr);
            tbb::parallel_for(tbb::blocked_range<int>(0, numBlocks, 1), [&](const tbb::blocked_range<int>& r) {
                for (int b = r.begin(); b < r.end(); ++b)
                {
                    float* l = &bounds[size_t(b) * 6];
                    float* h = l + 3;
                    std::copy(lo, lo + 3, l);
                    std::copy(hi, hi + 3, h);
                    unsigned char* blockSides = classified.load(std::memory_order_relaxed) ? sides : nullptr;
                    NodePass(intersector, b * grain, std::min(numNodes, (b + 1) * grain), findBox, l, h, blockSides);
                    if (!blockSides)
                        classified.store(false);
                }
            });
            for (int b = 0; b < numBlocks; ++b)
                for (int k = 0; k < 3; ++k)
                {
                    const float l = bounds[size_t(b) * 6 + size_t(k)], h = bounds[size_t(b) * 6 + 3 + size_t(k)];
                    lo[k] = l < lo[k] ? l : lo[k];
                    hi[k] = h > hi[k] ? h : hi[k];
                }
            if (!classified.load())
                above = nullptr;
            done = true;
        }
        catch (const std::bad_alloc&)
        {
        }
    }
    if (!done)
    {
        NodePass(intersector, 0, numNodes, findBox, lo, hi, sides);
        if (!sides)
            above = nullptr;
    }
    if (findBox && numNodes > 0)
    {
        box.min.Set(lo[0], lo[1], lo[2]);
        box.max.Set(hi[0], hi[1], hi[2]);
    }
    return above;
}

// Emptied buffers of earlier surfaces, with their room. Fresh buffers for
// every surface paid their page faults each time, the threads' faults
// waiting on each other. Past a budget of room the buffers are let go, so
// the pool holds about ten megabytes (twenty with vectors and contour
// values).
class ChunkPool
{
  public:
    static std::unique_ptr<XJIsectSurfChunk> Take()
    {
        Pool& pool = ThePool();
        {
            std::lock_guard<std::mutex> guard(pool.lock);
            if (!pool.chunks.empty())
            {
                std::unique_ptr<XJIsectSurfChunk> chunk(std::move(pool.chunks.back()));
                pool.chunks.pop_back();
                pool.room -= chunk->GetRoom();
                return chunk;
            }
        }
        return std::unique_ptr<XJIsectSurfChunk>(new (std::nothrow) XJIsectSurfChunk);
    }
    static void Give(std::vector<std::unique_ptr<XJIsectSurfChunk>>& chunks)
    {
        // Points of room the pool keeps in all, 20 to 40 bytes each.
        const long kMaxRoom = 1L << 19;
        for (std::unique_ptr<XJIsectSurfChunk>& chunk : chunks)
            if (chunk)
                chunk->Clear();
        Pool& pool = ThePool();
        {
            std::lock_guard<std::mutex> guard(pool.lock);
            for (std::unique_ptr<XJIsectSurfChunk>& chunk : chunks)
                if (chunk && pool.room + chunk->GetRoom() <= kMaxRoom)
                {
                    pool.room += chunk->GetRoom();
                    pool.chunks.push_back(std::move(chunk));
                }
        }
    }

  private:
    struct Pool
    {
        std::mutex lock;
        std::vector<std::unique_ptr<XJIsectSurfChunk>> chunks;
        long room = 0;
    };
    static Pool& ThePool()
    {
        static Pool pool;
        return pool;
    }
};

// The chunks of one surface, back to the pool however the surface ends.
struct PooledChunks
{
    std::vector<std::unique_ptr<XJIsectSurfChunk>> chunks;
    ~PooledChunks()
    {
        try
        {
            ChunkPool::Give(chunks);
        }
        catch (const std::bad_alloc&)
        {
        }
    }
};

bool ComputeIntersectionMesh(const XJDataFEMElements* elements, const CutJob& cutJob, Outputs& out)
{
    CutJob job = cutJob;
    const int count = elements ? elements->GetNumElements() : 0;
    if (count < 1)
        return true;
    // A first guess that grows by doubling: reserving for a tenth of the
    // elements up front cleared megabytes a cut of a large part never uses.
    const int f = std::min(count > 99 ? count / 10 : 10, kChunkElements);
    const int e = 4 * f;
    if (!ReserveOutput(out.points, e) || !ReserveOutput(out.refs, e) ||
        !ReserveOutput(out.chain, e) || (out.values && !ReserveOutput(*out.values, e)) ||
        (out.vectors && !ReserveOutput(*out.vectors, e)) ||
        (out.second && !ReserveOutput(*out.second, e)) || !ReserveOutput(out.sizes, f) ||
        !ReserveOutput(out.elements, f))
        return false;
    const int numNodes = job.intersector->GetNumNodes();
    XJBoundingBox box;
    SideLease lease;
    const unsigned char* above = ClassifyAllNodes(*job.intersector, numNodes, box, lease);
    const double side = box.IsValid() ? double(box.GetMaxExtent()) * 1e-30 : 0.0;
    out.tolerance = side * side;
    job.above = above;
    job.numNodes = above ? numNodes : 0;
    // The uniform element loop looks the cut edges up by the corner sides.
    std::vector<uint16_t> edgesBySides;
    try
    {
        if (above && !elements->GetElementTypes() && XJElementTypeIsValid(elements->GetCommonElementType()) &&
            MakeEdgesBySides(XJElementTypeGetInfo(elements->GetCommonElementType()), edgesBySides))
            job.edgesBySides = edgesBySides.data();
    }
    catch (const std::bad_alloc&)
    {
        // The edge-by-edge test serves.
    }

    const int numChunks = (count + kChunkElements - 1) / kChunkElements;
    if (!XJAPIGetMultiThreading() || numChunks < 2)
    {
        if (!out.heads.Reset(1024))
            return false;
        // One buffer, cut and merged a chunk at a time.
        XJIsectSurfChunk chunk;
        const int o = std::min(count, 1000);
        if (!chunk.Prepare(*job.intersector, 2 * o, std::max(o / 2, 1)))
            return false;
        for (int t = 0; t < count;)
        {
            chunk.Clear();
            chunk.first = t;
            chunk.last = std::min(count - 1, t + o);
            if (!CutChunk(job, chunk) ||
                !MergeChunk(PartOf(chunk, 0, chunk.points.GetNumItems(), 0, chunk.sizes.GetNumItems()), out))
                return false;
            t = chunk.last + 1;
        }
        return true;
    }
    // Every chunk cuts at once, each into the buffer of the thread that
    // takes it; the chunks are then merged in element order, so the output
    // is that of one thread. The chunks are much smaller than the threshold:
    // a flat surface through a large part lies in a few layers of elements,
    // and chunks of many thousand elements left it to one or two threads.
    // A buffer a thread, not one a chunk: a thousand buffers allocated,
    // grown and freed for every surface were a tenth of its time.
    try
    {
        const int size = kCutElements;
        const int numCuts = (count + size - 1) / size;
        PooledChunks pooled;
        std::mutex poolLock;
        // The buffer of each thread for this surface (a thread that takes a
        // task of another surface while it waits uses that surface's own).
        tbb::enumerable_thread_specific<XJIsectSurfChunk*> buffers(nullptr);
        // Where each chunk's cut lies in its buffer: a thread appends one
        // chunk after the other, in whatever order it takes them.
        struct Placed
        {
            XJIsectSurfChunk* buffer = nullptr;
            int point = 0, pointEnd = 0;
            int polygon = 0, polygonEnd = 0;
            // The chunk's own points in the buffer's list, when matched.
            int own = 0, ownEnd = 0;
            bool matched = false;
        };
        std::vector<Placed> placed(static_cast<size_t>(numCuts));
        std::atomic<bool> failed(false);
        // References cut so far: while the surface may still be a small
        // one, each chunk's points are matched by the thread that cut them.
        std::atomic<long long> cutRefs(0);
        // Each chunk a task of its own: the cuts of a flat surface lie in a
        // run of neighbouring chunks, which the automatic split handed to
        // one thread.
        tbb::parallel_for(tbb::blocked_range<int>(0, numCuts, 1), [&](const tbb::blocked_range<int>& r) {
            XJIsectSurfChunk*& buffer = buffers.local();
            if (!buffer)
            {
                std::unique_ptr<XJIsectSurfChunk> taken(ChunkPool::Take());
                // Room for cuts through a few layers, growing by doubling.
                if (!taken || !taken->Prepare(*job.intersector, 1024, 256))
                {
                    failed.store(true);
                    return;
                }
                buffer = taken.get();
                std::lock_guard<std::mutex> guard(poolLock);
                pooled.chunks.push_back(std::move(taken));
            }
            for (int c = r.begin(); c < r.end() && !failed.load(std::memory_order_relaxed); ++c)
            {
                Placed& at = placed[size_t(c)];
                at.buffer = buffer;
                at.point = buffer->points.GetNumItems();
                at.polygon = buffer->sizes.GetNumItems();
                buffer->first = c * size;
                buffer->last = std::min(count, (c + 1) * size) - 1;
                if (!CutChunk(job, *buffer))
                    failed.store(true);
                at.pointEnd = buffer->points.GetNumItems();
                at.polygonEnd = buffer->sizes.GetNumItems();
                const int refs = at.polygonEnd > at.polygon ? at.pointEnd - at.point : 0;
                if (refs > 0 && cutRefs.fetch_add(refs, std::memory_order_relaxed) + refs < kSerialMergeRefs)
                {
                    at.own = buffer->own.GetNumItems();
                    try
                    {
                        at.matched = MatchWithinChunk(*buffer, at.point, at.pointEnd);
                    }
                    catch (const std::bad_alloc&)
                    {
                        // The plain merge serves.
                    }
                    at.ownEnd = buffer->own.GetNumItems();
                }
            }
        }, tbb::simple_partitioner());
        // A failed chunk fails the whole surface, as in one thread, instead
        // of merging its partial lists.
        if (failed.load())
            return false;
        // The buffers are whole now, and their data stays where it is.
        std::vector<ChunkPart> parts(static_cast<size_t>(numCuts));
        long long numRefs = 0;
        for (int c = 0; c < numCuts; ++c)
        {
            const Placed& at = placed[size_t(c)];
            ChunkPart& part = parts[size_t(c)];
            part = PartOf(*at.buffer, at.point, at.pointEnd, at.polygon, at.polygonEnd);
            numRefs += part.numPolygons > 0 ? part.numPoints : 0;
        }
        // A surface of few references merges faster through its chunks'
        // own points (about a quarter of the references in a mesh of
        // hexahedra) than in the parallel merge's half a dozen passes, each
        // waking the workers; all give the same output. A tolerance that is
        // no number merges nothing, not even equal points: that is left to
        // the plain merge.
        if (numRefs < kSerialMergeRefs)
        {
            if (!out.heads.Reset(1024))
                return false;
            std::vector<MatchedPart> matched(static_cast<size_t>(numCuts));
            bool allMatched = out.tolerance >= 0.0;
            for (int c = 0; c < numCuts && allMatched; ++c)
            {
                const Placed& at = placed[size_t(c)];
                MatchedPart& m = matched[size_t(c)];
                m.part = parts[size_t(c)];
                if (m.part.numPolygons == 0)
                    continue;
                allMatched = at.matched;
                m.same = at.buffer->same.GetData() + at.point;
                m.own = at.buffer->own.GetData() + at.own;
                m.numOwn = at.ownEnd - at.own;
            }
            if (allMatched)
            {
                bool near = false;
                if (MergeMatchedChunks(matched, out, near))
                    return true;
                if (!near || !ClearMerged(out))
                    return false;
            }
            for (const ChunkPart& part : parts)
                if (!MergeChunk(part, out))
                    return false;
            return true;
        }
        return MergeChunksInParallel(parts, numNodes, out);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}
} // namespace XJIntersectionSurfaceImpl

namespace XJIntersectionSurfaceImpl
{
// Keeps of values only the entries whose flag is set.
bool KeepFlagged(XJFloatArray& values, int start, const unsigned char* kept, int count)
{
    int w = start;
    for (int k = 0; k < count; ++k)
        if (kept[k])
            values[w++] = values[start + k];
    if (w < start + count)
        values.Remove(w, start + count - w);
    return true;
}
} // namespace XJIntersectionSurfaceImpl

namespace XJIntersectionSurfaceImpl
{
// The positions XJCompactPolygonIndices keeps: the last of each run of
// equal neighbours, and the closing one when it differs from the first.
// The kept nodes go to cleaned, a 1 per kept position to keep when given;
// the number kept.
inline int CompactRing(const int* nodes, int count, int* cleaned, unsigned char* keep)
{
    int written = 0, first = 0;
    if (keep)
        for (int i = 0; i < count; ++i)
            keep[i] = 0;
    for (int i = 0; i + 1 < count; ++i)
    {
        if (nodes[i] != nodes[i + 1])
        {
            if (written == 0)
                first = nodes[i];
            if (keep)
                keep[i] = 1;
            cleaned[written++] = nodes[i];
        }
    }
    if (written > 0 && nodes[count - 1] != first)
    {
        if (keep)
            keep[count - 1] = 1;
        cleaned[written++] = nodes[count - 1];
    }
    return written;
}

// A compacted ring of written nodes from count is a polygon.
inline bool KeepsRing(int written, int count)
{
    return !(written <= 1 || (written == 2 && count > 2));
}
} // namespace XJIntersectionSurfaceImpl

bool XJIFS::AddPolygonCompact(const int* nodes, unsigned char count, int id, unsigned char* kept)
{
    using namespace XJIntersectionSurfaceImpl;
    int cleaned[256];
    unsigned char keep[256];
    const int written = CompactRing(nodes, count, cleaned, keep);
    if (kept)
        for (int i = 0; i < count; ++i)
            kept[i] = keep[i];
    if (!KeepsRing(written, count))
        return false;
    return AddPolygon(cleaned, static_cast<unsigned char>(written), id);
}

namespace XJIntersectionSurfaceImpl
{
// The polygons of the outputs into an empty mixed face set with IDs, as
// AddPolygonCompact would add them one by one: blocks of polygons count
// what they keep, then write it at their place on the TBB workers, and
// the face set takes the lot in one append per array. False when the
// face set is not of that kind (nothing added) or on a failed allocation.
bool AddCompactPolygonsInParallel(const Outputs& out, XJIFS& faceSet)
{
    XJIntArray* starts = faceSet.GetPolygonStartIndices();
    XJUbyteArray* counts = faceSet.GetPolygonNodeCountArray();
    XJIntArray* ids = faceSet.GetPolygonIDArray();
    if (!starts || !counts || !ids || faceSet.GetFaceNumbers() || faceSet.GetNumPolygons() != 0 ||
        faceSet.GetNumPolygonNodes() != 0 || starts->GetNumItems() != 0 || counts->GetNumItems() != 0 ||
        ids->GetNumItems() != 0)
        return false;
    const int numPolygons = out.sizes.GetNumItems();
    // Blocks of four thousand left a surface of ten thousand polygons to
    // three threads.
    const int kBlock = 1024;
    const int numBlocks = (numPolygons + kBlock - 1) / kBlock;
    const uint8_t* sizes = out.sizes.GetData();
    const int* refs = out.refs.GetData();
    // Per block: its first reference, then the polygons and nodes it keeps,
    // both made into starts.
    std::vector<int> blockRef(size_t(numBlocks) + 1, 0), blockKept(size_t(numBlocks) + 1, 0),
        blockNodes(size_t(numBlocks) + 1, 0);
    tbb::parallel_for(tbb::blocked_range<int>(0, numBlocks, 1), [&](const tbb::blocked_range<int>& range) {
        for (int b = range.begin(); b < range.end(); ++b)
        {
            int n = 0;
            for (int j = b * kBlock; j < std::min(numPolygons, (b + 1) * kBlock); ++j)
                n += sizes[j];
            blockRef[size_t(b) + 1] = n;
        }
    });
    for (int b = 0; b < numBlocks; ++b)
        blockRef[size_t(b) + 1] += blockRef[size_t(b)];
    if (blockRef[size_t(numBlocks)] > out.refs.GetNumItems())
        return false;
    tbb::parallel_for(tbb::blocked_range<int>(0, numBlocks, 1), [&](const tbb::blocked_range<int>& range) {
        int cleaned[256];
        for (int b = range.begin(); b < range.end(); ++b)
        {
            int r = blockRef[size_t(b)], kept = 0, nodes = 0;
            for (int j = b * kBlock; j < std::min(numPolygons, (b + 1) * kBlock); ++j)
            {
                const int written = CompactRing(refs + r, sizes[j], cleaned, nullptr);
                if (KeepsRing(written, sizes[j]))
                {
                    ++kept;
                    nodes += written;
                }
                r += sizes[j];
            }
            blockKept[size_t(b) + 1] = kept;
            blockNodes[size_t(b) + 1] = nodes;
        }
    });
    for (int b = 0; b < numBlocks; ++b)
    {
        blockKept[size_t(b) + 1] += blockKept[size_t(b)];
        blockNodes[size_t(b) + 1] += blockNodes[size_t(b)];
    }
    const int numKept = blockKept[size_t(numBlocks)], numNodes = blockNodes[size_t(numBlocks)];
    if (numKept == 0)
        return true;
    // Written in place, in full below: copies of the lot made first cost
    // their page faults and a serial copy each. The arrays allocated for
    // all polygons are kept when nothing is dropped.
    XJIntArray& nodeIndices = faceSet.GetPolygonNodeIndices();
    if (!nodeIndices.SetSize(numNodes, -1, true) || !starts->SetSize(numKept, -1, true) ||
        !counts->SetSize(numKept, -1, true) || !ids->SetSize(numKept, -1, true))
        return false;
    int* keptNodes = nodeIndices.GetData();
    int* keptStarts = starts->GetData();
    int* keptIDs = ids->GetData();
    uint8_t* keptCounts = counts->GetData();
    tbb::parallel_for(tbb::blocked_range<int>(0, numBlocks, 1), [&](const tbb::blocked_range<int>& range) {
        // A refused ring is not written: the last one would run past the end.
        int cleaned[256];
        for (int b = range.begin(); b < range.end(); ++b)
        {
            int r = blockRef[size_t(b)], k = blockKept[size_t(b)], at = blockNodes[size_t(b)];
            for (int j = b * kBlock; j < std::min(numPolygons, (b + 1) * kBlock); ++j)
            {
                const int written = CompactRing(refs + r, sizes[j], cleaned, nullptr);
                if (KeepsRing(written, sizes[j]))
                {
                    std::copy(cleaned, cleaned + written, keptNodes + at);
                    keptStarts[size_t(k)] = at;
                    keptCounts[size_t(k)] = static_cast<uint8_t>(written);
                    keptIDs[size_t(k)] = out.elements[j];
                    ++k;
                    at += written;
                }
                r += sizes[j];
            }
        }
    });
    faceSet.SetNumPolygons(numKept);
    return true;
}
} // namespace XJIntersectionSurfaceImpl

bool XJDataFEMPart::ComputeIntersectionSurface(XJPart* target, const XJSurfaceIntersector& intersector,
                                               const unsigned char* elementFlags, int numElementFlags, unsigned char mask,
                                               unsigned char value)
{
    using namespace XJIntersectionSurfaceImpl;
    const char* const function = "XJDataFEMPart::ComputeIntersectionSurface()";
    if (!target)
        return false;
    XJStepTimer timer(function);
    timer.PrintSeconds("starting");

    Outputs out;
    out.mapping = intersector.GetMappedMapping();
    if (intersector.GetMappedValues() && !(out.values.reset(new (std::nothrow) XJFloatArray), out.values))
        return Fail(function, __LINE__);
    if (intersector.GetContourValues() &&
        !(out.second.reset(new (std::nothrow) XJFloatArray), out.second))
        return Fail(function, __LINE__);
    if (intersector.GetVectors() && !(out.vectors.reset(new (std::nothrow) XJVectorArray), out.vectors))
        return Fail(function, __LINE__);

    const CutJob job{&intersector, GetElements(), elementFlags, numElementFlags, mask, value};
    if (!ComputeIntersectionMesh(GetElements(), job, out))
        return Fail(function, __LINE__);
    timer.PrintLapSeconds("find intersects and generate surface", true);

    const int numPolygons = out.sizes.GetNumItems();
    if (numPolygons == 0)
        return false;

    XJRef<XJPartIFS> ifs(XJPartIFS::Create());
    XJVectorArray* coordinates = new (std::nothrow) XJVectorArray;
    if (!coordinates)
        return Fail(function, __LINE__);
    XJRef<XJNodes> nodes(new (std::nothrow) XJNodes(coordinates, nullptr, nullptr));
    if (!nodes)
    {
        delete coordinates;
        return Fail(function, __LINE__);
    }
    // The merged points become the nodes as they are when they fill their
    // array (the threaded merge sizes it exactly), instead of a copy.
    const int numPoints = out.points.GetNumItems();
    if (numPoints > 0 && out.points.GetNumAllocated() == numPoints && !out.points.IsBorrowed())
        coordinates->Attach(out.points.Detach(), numPoints);
    else if (!coordinates->SetData(out.points, numPoints))
        return Fail(function, __LINE__);
    if (!ifs || coordinates->GetNumItems() != numPoints ||
        !ifs->Allocate(numPolygons, out.refs.GetNumItems(), true, 0, false, false, false))
        return Fail(function, __LINE__);

    XJIFS* faceSet = ifs->GetIFS();
    // Values per polygon or per polygon node follow each polygon's
    // compaction, one at a time.
    const bool valuesByPolygon = out.values && (out.mapping == 2 || out.mapping == 3);
    bool added = false;
    if (!valuesByPolygon && XJAPIGetMultiThreading() && numPolygons > 8192)
    {
        try
        {
            added = AddCompactPolygonsInParallel(out, *faceSet);
        }
        catch (const std::bad_alloc&)
        {
        }
        // A partial face set is not kept.
        if (!added && faceSet->GetNumPolygons() + faceSet->GetNumPolygonNodes() > 0)
            return Fail(function, __LINE__);
    }
    unsigned char kept[256];
    int r = 0;
    for (int j = 0; j < numPolygons && !added; ++j)
    {
        const int size = out.sizes[j];
        const int added = faceSet->GetNumPolygons();
        const int addedRefs = faceSet->GetNumPolygonNodes();
        const bool ok = faceSet->AddPolygonCompact(out.refs.GetData() + r, static_cast<unsigned char>(size),
                                                   out.elements[j], kept);
        if (out.values && out.mapping == 2 && !ok)
            out.values->Remove(added, 1);
        else if (out.values && out.mapping == 3)
        {
            // The values of the references compaction dropped go with them;
            // a refused polygon drops them all.
            if (!ok)
                out.values->Remove(addedRefs, size);
            else
                KeepFlagged(*out.values, addedRefs, kept, size);
        }
        r += size;
    }
    if (faceSet->GetNumPolygons() == 0)
        return false;
    timer.PrintLapSeconds("copy nodes and build IFS", true);

    XJRef<XJDisplayNodes> display(new (std::nothrow) XJDisplayNodes);
    if (!display)
        return Fail(function, __LINE__);
    display->SetNodes(nodes.Get());
    target->SetDisplayNodes(display.Get());
    target->SetPartIFS(ifs.Get());

    if (target->GetPartKind() == 2)
    {
        XJVector normal = intersector.GetNormal();
        normal.Normalize();
        if (!display->SetConstantNormals(normal, faceSet->GetNumPolygons()))
            return Fail(function, __LINE__);
    }
    else if (!ifs->ComputeNormals(display.Get(), false, nullptr, float(M_PI)))
        return Fail(function, __LINE__);

    if (out.values)
    {
        XJRef<XJDataPartScalarResult> data(new (std::nothrow) XJDataPartScalarResult);
        XJRef<XJPartScalarResult> result(new (std::nothrow) XJPartScalarResult);
        if (!data || !result)
            return Fail(function, __LINE__);
        data->SetValueArray(out.values.release());
        data->SetMapping(out.mapping == 2 ? XJ_RM_PER_POLYGON
                                          : out.mapping == 3 ? XJ_RM_PER_POLYGON_NODE : XJ_RM_PER_NODE);
        data->ComputeRanges();
        result->SetResultID(intersector.GetMappedResultID());
        result->SetDataPartResult(data.Get());
        target->SetScalarResult(result.Get());
    }
    if (out.second)
    {
        XJRef<XJDataPartScalarResult> data(new (std::nothrow) XJDataPartScalarResult);
        XJRef<XJPartContourLines> lines(new (std::nothrow) XJPartContourLines);
        if (!data || !lines)
            return Fail(function, __LINE__);
        data->SetValueArray(out.second.release());
        data->SetMapping(XJ_RM_PER_NODE);
        data->ComputeRanges();
        lines->SetResultID(intersector.GetContourResultID());
        lines->SetDataPartResult(data.Get());
        target->SetContourLines(lines.Get());
    }
    if (out.vectors)
    {
        XJRef<XJDataPartVectorResult> data(new (std::nothrow) XJDataPartVectorResult);
        XJRef<XJPartVectorResult> result(new (std::nothrow) XJPartVectorResult);
        if (!data || !result)
            return Fail(function, __LINE__);
        data->SetVectorArray(out.vectors.release());
        data->SetMapping(XJ_RM_PER_NODE);
        result->SetResultID(intersector.GetVectorResultID());
        result->SetDataPartResult(data.Get());
        if (target->AddVectorResult(result.Get()) < 0)
            return Fail(function, __LINE__);
    }
    timer.PrintSeconds("total");
    return true;
}

// ---------------------------------------------------------------------------
// Entry points

namespace XJIntersectionSurfaceImpl
{
const XJVectorArray* Positions(const XJDataFEMPart& part, const XJNodes* nodes)
{
    if (part.GetNumNodes() < 1 || !nodes || nodes->GetNumNodes() < 1)
        return nullptr;
    return nodes->GetCoordinateArray();
}

// Runs the intersection into a new part of the kind; null when it made no
// polygon or failed.
XJPart* RunIntersection(XJDataFEMPart& part, const XJSurfaceIntersector& intersector, int kind,
                        const unsigned char* flags, int numFlags, unsigned char mask, unsigned char value)
{
    XJPart* target = new (std::nothrow) XJPart(static_cast<unsigned char>(kind));
    if (!target)
    {
        Fail("XJDataFEMPart::ComputeIntersectionSurface()", __LINE__);
        return nullptr;
    }
    if (!part.ComputeIntersectionSurface(target, intersector, flags, numFlags, mask, value))
    {
        delete target;
        return nullptr;
    }
    return target;
}
} // namespace XJIntersectionSurfaceImpl

XJPart* XJDataFEMPart::ComputeCutPlane(const XJCutPlane& plane, int mapping, const XJNodes* nodes,
                                       const unsigned char* elementFlags, int numElementFlags, const XJFloatArray* values,
                                       const XJVectorArray* vectors, int secondMapping,
                                       const XJFloatArray* secondValues)
{
    using namespace XJIntersectionSurfaceImpl;
    const XJVectorArray* positions = Positions(*this, nodes);
    if (!positions)
        return nullptr;
    // The box of the nodes is found in the intersection's first pass over them.
    std::unique_ptr<XJSurfaceIntersector> intersector(new (std::nothrow) XJPlaneIntersector(
        plane, values, mapping, vectors, secondValues, secondMapping, positions, nullptr));
    if (!intersector)
    {
        Fail("XJDataFEMPart::ComputeCutPlane()", __LINE__);
        return nullptr;
    }
    return RunIntersection(*this, *intersector, 2, elementFlags, numElementFlags, plane.GetElementFlagMask(),
                           plane.GetElementFlagValue());
}

XJPart* XJDataFEMPart::ComputeIsoSurface(const XJIsoSurface& settings, int mapping,
                                         const XJNodes* nodes, const XJFloatArray* isoValues,
                                         const unsigned char* elementFlags, int numElementFlags,
                                         const XJFloatArray* mappedValues,
                                         const XJVectorArray* vectors, int secondMapping,
                                         const XJFloatArray* secondValues)
{
    using namespace XJIntersectionSurfaceImpl;
    const XJVectorArray* positions = Positions(*this, nodes);
    if (!positions || !isoValues)
        return nullptr;
    std::unique_ptr<XJSurfaceIntersector> intersector(new (std::nothrow) XJIsoSurfaceIntersector(
        settings, isoValues, mappedValues ? mappedValues : isoValues, mapping, vectors, secondValues,
        secondMapping, positions, nullptr));
    if (!intersector)
    {
        Fail("XJDataFEMPart::ComputeIsoSurface()", __LINE__);
        return nullptr;
    }
    return RunIntersection(*this, *intersector, 1, elementFlags, numElementFlags, settings.GetElementFlagMask(),
                           settings.GetElementFlagValue());
}

// ---------------------------------------------------------------------------
// Iso-volumes

namespace XJIntersectionSurfaceImpl
{
// A corner of a boundary triangle, with what is interpolated along with it.
struct VolumeVertex
{
    XJVector point;
    float range;
    float mapped;
    XJVector vector;
};

struct VolumeOutput
{
    XJVectorArray* points;
    XJFloatArray* values;
    XJVectorArray* vectors;
    XJIntArray* elements;
    bool perTriangleValue;
    float elementValue;
    bool ok = true;

    void Triangle(const VolumeVertex& a, const VolumeVertex& b, const VolumeVertex& c, int element)
    {
        const VolumeVertex* v[3] = {&a, &b, &c};
        for (const VolumeVertex* p : v)
        {
            ok = ok && points->SetGrow(points->GetNumItems(), p->point);
            if (vectors)
                ok = ok && vectors->SetGrow(vectors->GetNumItems(), p->vector);
            if (values && !perTriangleValue)
                ok = ok && values->SetGrow(values->GetNumItems(), p->mapped);
        }
        if (values && perTriangleValue)
            ok = ok && values->SetGrow(values->GetNumItems(), elementValue);
        ok = ok && elements->Add(element);
    }
};

// The point on the edge where the range scalar passes the limit, taken from
// the end with the smaller value.
VolumeVertex CutAt(const VolumeVertex& u, const VolumeVertex& w, float limit)
{
    const VolumeVertex& lo = u.range <= w.range ? u : w;
    const VolumeVertex& hi = u.range <= w.range ? w : u;
    const float span = hi.range - lo.range;
    const float t = span == 0.0f ? 1.0f : (limit - lo.range) / span;
    VolumeVertex r;
    r.point = lo.point + (hi.point - lo.point) * t;
    r.range = limit;
    r.mapped = lo.mapped + (hi.mapped - lo.mapped) * t;
    r.vector = lo.vector + (hi.vector - lo.vector) * t;
    return r;
}

// One fan triangle clipped to lower <= range <= upper. Corners keep their
// ring order so the pieces face the way the face does.
void ClipTriangle(const VolumeVertex* v, float lower, float upper, int element, VolumeOutput& out)
{
    // 0 in range, 1 above, -1 below.
    int cls[3];
    int numIn = 0;
    for (int k = 0; k < 3; ++k)
    {
        cls[k] = v[k].range < lower ? -1 : (v[k].range > upper ? 1 : 0);
        numIn += cls[k] == 0;
    }
    auto limitOf = [&](int k) { return cls[k] < 0 ? lower : upper; };
    if (numIn == 3)
    {
        out.Triangle(v[0], v[1], v[2], element);
        return;
    }
    if (numIn == 2)
    {
        // Rotate so the outside corner is the last.
        int o = cls[0] != 0 ? 0 : (cls[1] != 0 ? 1 : 2);
        const VolumeVertex& in0 = v[(o + 1) % 3];
        const VolumeVertex& in1 = v[(o + 2) % 3];
        const VolumeVertex cut0 = CutAt(v[o], in0, limitOf(o));
        const VolumeVertex cut1 = CutAt(in1, v[o], limitOf(o));
        out.Triangle(in0, in1, cut1, element);
        out.Triangle(in0, cut1, cut0, element);
        return;
    }
    if (numIn == 1)
    {
        const int i = cls[0] == 0 ? 0 : (cls[1] == 0 ? 1 : 2);
        const VolumeVertex& in = v[i];
        const int a = (i + 1) % 3, b = (i + 2) % 3;
        if (cls[a] == cls[b])
        {
            out.Triangle(in, CutAt(in, v[a], limitOf(a)), CutAt(in, v[b], limitOf(b)), element);
            return;
        }
        // One above, one below: the band between them is cut at both limits.
        const VolumeVertex ia = CutAt(in, v[a], limitOf(a));
        const VolumeVertex ib = CutAt(in, v[b], limitOf(b));
        const VolumeVertex abA = CutAt(v[a], v[b], limitOf(a));
        const VolumeVertex abB = CutAt(v[a], v[b], limitOf(b));
        out.Triangle(in, ia, abA, element);
        out.Triangle(in, abA, abB, element);
        out.Triangle(in, abB, ib, element);
        return;
    }
    // None in range: a band only when the corners lie on both sides.
    int s = -1;
    for (int k = 0; k < 3 && s < 0; ++k)
        if (cls[k] != cls[(k + 1) % 3] && cls[k] != cls[(k + 2) % 3])
            s = k;
    if (s < 0)
        return;
    const int u = (s + 1) % 3, w = (s + 2) % 3;
    const float nearS = cls[s] < 0 ? lower : upper;
    const float farS = cls[s] < 0 ? upper : lower;
    const VolumeVertex su0 = CutAt(v[s], v[u], nearS), su1 = CutAt(v[s], v[u], farS);
    const VolumeVertex sw0 = CutAt(v[s], v[w], nearS), sw1 = CutAt(v[s], v[w], farS);
    out.Triangle(su0, su1, sw1, element);
    out.Triangle(su0, sw1, sw0, element);
}
} // namespace XJIntersectionSurfaceImpl

bool XJDataFEMPart::ComputeIsoVolumeBoundary(const XJNodes& nodes, int mode, int mapping,
                                             const XJFloatArray& range, const XJFloatArray* mapped,
                                             float lower, float upper, const XJVectorArray* vectors,
                                             XJVectorArray& points, XJFloatArray* values,
                                             XJVectorArray* outVectors, XJIntArray& elementIndices,
                                             const unsigned char* elementFlags, int numElementFlags,
                                             unsigned char mask, unsigned char value)
{
    using namespace XJIntersectionSurfaceImpl;
    const char* const function = "XJDataFEMPart::ComputeIsoVolumeBoundary()";
    XJDataFEMElements* elements = GetElements();
    const XJVectorArray* positions = nodes.GetCoordinateArray();
    if (!elements || !positions)
        return false;
    const int connectivity = elements->GetConnectivity().GetNumItems();
    if (connectivity < 3)
        return false;
    if (!points.SetSize(connectivity, -1, false) || !elementIndices.SetSize(std::max(connectivity / 3, 1), -1, false) ||
        (values && !values->SetSize(connectivity, -1, false)) ||
        (outVectors && !outVectors->SetSize(connectivity, -1, false)))
        return Fail(function, __LINE__);
    if (!elements->ComputeNeighbourInformation())
        return false;

    const int numNodes = positions->GetNumItems();
    auto inRange = [&](float v) { return lower <= v && v <= upper; };
    auto rangeAt = [&](const XJFloatArray* a, int i) { return a && i >= 0 && i < a->GetNumItems() ? (*a)[i] : FLT_MAX; };
    // An element left out by the set filter is not there: its faces are not
    // drawn and a face towards it bounds the region.
    auto included = [&](int e)
    {
        if (!elementFlags)
            return true;
        const unsigned char flag = e < numElementFlags ? elementFlags[e] : 0;
        return (flag & mask) == value;
    };
    VolumeOutput out{&points, values, outVectors, &elementIndices, mapping == 2, 0.0f};
    XJIntArray face;
    VolumeVertex ring[8];
    for (int e = 0; e < elements->GetNumElements(); ++e)
    {
        const int type = elements->GetElementType(e);
        if (!XJElementTypeIsValid(type) || XJElementTypeNumFaces(type) < 2 || !included(e))
            continue;
        const float elementRange = rangeAt(&range, e);
        out.elementValue = rangeAt(mapped, e);
        for (int f = 0; f < XJElementTypeNumFaces(type); ++f)
        {
            int neighbour = -1;
            elements->GetFaceNeighbour(e, f, &neighbour, nullptr);
            if (neighbour >= 0 && !included(neighbour))
                neighbour = -1;
            if (mode == 2)
            {
                if (!inRange(elementRange) ||
                    (neighbour >= 0 && inRange(rangeAt(&range, neighbour))))
                    continue;
            }
            else if (neighbour >= 0)
                continue;
            if (!elements->GetElementSurface(e, f, face) || face.GetNumItems() < 3)
                continue;
            const int n = std::min(face.GetNumItems(), 8);
            bool valid = true;
            bool allIn = true;
            for (int k = 0; k < n; ++k)
            {
                const int node = face[k];
                if (node < 0 || node >= numNodes)
                {
                    valid = false;
                    break;
                }
                ring[k].point = (*positions)[node];
                ring[k].range = mode == 2 ? elementRange : rangeAt(&range, mapping == 2 ? e : node);
                ring[k].mapped = rangeAt(mapped, mapping == 2 ? e : node);
                ring[k].vector = vectors && node < vectors->GetNumItems() ? (*vectors)[node]
                                                                         : XJVector(0.0f, 0.0f, 0.0f);
                allIn = allIn && inRange(ring[k].range);
            }
            if (!valid)
                continue;
            for (int j = 0; j + 2 < n; ++j)
            {
                const VolumeVertex tri[3] = {ring[0], ring[j + 1], ring[j + 2]};
                if (mode == 2 || allIn)
                    out.Triangle(tri[0], tri[1], tri[2], e);
                else
                    ClipTriangle(tri, lower, upper, e, out);
            }
            if (!out.ok)
                return Fail(function, __LINE__);
        }
    }
    return points.GetNumItems() > 0;
}

XJPart* XJDataFEMPart::ComputeIsoVolume(const XJIsoVolume& settings, int mode, int mapping,
                                        const XJNodes* nodes, const XJFloatArray* rangeValues,
                                        const unsigned char* elementFlags, int numElementFlags,
                                        const XJFloatArray* mappedValues,
                                        const XJVectorArray* vectors)
{
    using namespace XJIntersectionSurfaceImpl;
    const char* const function = "XJDataFEMPart::ComputeIsoVolume()";
    const XJVectorArray* positions = Positions(*this, nodes);
    if (!positions || !rangeValues)
        return nullptr;
    const bool withValues = settings.GetMappedScalarResultID().resultID >= 0 ||
                            settings.GetIsoResultID().resultID >= 0;
    const bool withVectors = settings.GetMappedVectorResultID().resultID >= 0 && vectors;
    const XJFloatArray* mapped = mappedValues ? mappedValues : rangeValues;

    XJIntArray refs, starts, elementIDs;
    XJVectorArray points, allVectors;
    XJFloatArray values;
    bool ok = true;
    auto appendSurface = [&](XJPart* surface)
    {
        std::unique_ptr<XJPart> owned(surface);
        XJDisplayNodes* dn = surface ? surface->GetDisplayNodes() : nullptr;
        XJPartIFS* ifs = surface ? surface->GetPartIFS() : nullptr;
        if (!dn || !dn->GetCoordinateArray() || !ifs)
            return;
        const XJIFS* faceSet = ifs->GetIFS();
        const int pointOffset = points.GetNumItems();
        for (int j = 0; j < faceSet->GetNumPolygons(); ++j)
        {
            ok = ok && starts.Add(refs.GetNumItems()) && elementIDs.Add(faceSet->GetPolygonID(j));
            const int* p = faceSet->GetPolygonNodes(j);
            for (int k = 0; k < faceSet->GetPolygonNodeCount(j); ++k)
                ok = ok && refs.Add(p[k] + pointOffset);
        }
        const XJVectorArray& coords = *dn->GetCoordinateArray();
        ok = ok && points.AddGrow(coords);
        const XJPartScalarResult* scalar = surface->GetScalarResult();
        const XJDataPartScalarResult* data = scalar ? scalar->GetDataPartResult() : nullptr;
        if (withValues && data && data->GetValues())
            ok = ok && values.AddGrow(*data->GetValues());
        if (withVectors && surface->GetNumVectorResults() > 0)
        {
            const XJPartVectorResult* vr = surface->GetVectorResult(0);
            const XJDataPartVectorResult* vd = vr ? vr->GetDataPartResult() : nullptr;
            if (vd && vd->GetVectors())
                ok = ok && allVectors.AddGrow(*vd->GetVectors());
        }
    };

    if (mode == 1)
    {
        XJIsoSurface iso;
        iso.SetIsoResultID(settings.GetIsoResultID());
        iso.SetMappedScalarResultID(settings.GetMappedScalarResultID());
        iso.SetMappedVectorResultID(settings.GetMappedVectorResultID());
        iso.SetElementFilter(settings.GetElementFlagMask(), settings.GetElementFlagValue());
        for (float limit : {settings.GetLowerLimit(), settings.GetUpperLimit()})
        {
            iso.SetIsoValue(limit);
            appendSurface(ComputeIsoSurface(iso, mapping, nodes, rangeValues, elementFlags,
                                            numElementFlags, mapped,
                                            withVectors ? vectors : nullptr, 1, nullptr));
        }
    }

    XJVectorArray triPoints, triVectors;
    XJFloatArray triValues;
    XJIntArray triElements;
    if (ComputeIsoVolumeBoundary(
            *nodes, mode, mapping, *rangeValues, mapped, settings.GetLowerLimit(),
            settings.GetUpperLimit(), withVectors ? vectors : nullptr, triPoints,
            withValues ? &triValues : nullptr, withVectors ? &triVectors : nullptr, triElements,
            elementFlags, numElementFlags, settings.GetElementFlagMask(),
            settings.GetElementFlagValue()))
    {
        const int numTriPoints = triPoints.GetNumItems();
        XJIntArray triRefs;
        ok = ok && triRefs.SetSize(numTriPoints, -1, true);
        for (int i = 0; ok && i < numTriPoints; ++i)
            triRefs[i] = i;
        ok = ok && XJRemoveDuplicatedNodes(triRefs.GetData(), numTriPoints, triPoints.GetData(),
                                           numTriPoints);
        const int pointOffset = points.GetNumItems();
        for (int k = 0; ok && k < triElements.GetNumItems(); ++k)
        {
            ok = starts.Add(refs.GetNumItems()) && elementIDs.Add(triElements[k]);
            for (int c = 0; ok && c < 3; ++c)
                ok = refs.Add(triRefs[3 * k + c] + pointOffset);
        }
        ok = ok && points.AddGrow(triPoints);
        if (withValues)
            ok = ok && values.AddGrow(triValues);
        if (withVectors)
            ok = ok && allVectors.AddGrow(triVectors);
    }
    if (!ok)
    {
        Fail(function, __LINE__);
        return nullptr;
    }
    if (refs.GetNumItems() == 0)
        return nullptr;

    std::unique_ptr<XJPart> part(new (std::nothrow) XJPart(4));
    XJRef<XJPartIFS> ifs(XJPartIFS::Create());
    XJVectorArray* coordinates = new (std::nothrow) XJVectorArray;
    XJRef<XJNodes> partNodes(coordinates ? new (std::nothrow) XJNodes(coordinates, nullptr, nullptr)
                                         : nullptr);
    XJRef<XJDisplayNodes> display(new (std::nothrow) XJDisplayNodes);
    XJIntArray* startArray = new (std::nothrow) XJIntArray;
    XJIntArray* idArray = new (std::nothrow) XJIntArray;
    if (!partNodes)
        delete coordinates;
    std::unique_ptr<XJIntArray> ownStarts(startArray), ownIDs(idArray);
    if (!part || !ifs || !partNodes || !display || !startArray || !idArray ||
        !coordinates->SetData(points, points.GetNumItems()) ||
        !startArray->SetData(starts, starts.GetNumItems()) ||
        !idArray->SetData(elementIDs, elementIDs.GetNumItems()) ||
        !ifs->GetIFS()->SetPolygonNodeIndices(refs))
    {
        Fail(function, __LINE__);
        return nullptr;
    }
    ifs->GetIFS()->SetPolygonStartIndices(ownStarts.release());
    ifs->GetIFS()->SetPolygonIDArray(ownIDs.release());
    if (!ifs->GetIFS()->ComputePolygonNodeCounts())
    {
        Fail(function, __LINE__);
        return nullptr;
    }
    display->SetNodes(partNodes.Get());
    part->SetDisplayNodes(display.Get());
    part->SetPartIFS(ifs.Get());
    if (!ifs->ComputeNormals(display.Get(), false, nullptr, float(M_PI)))
    {
        Fail(function, __LINE__);
        return nullptr;
    }
    const XJResultID mappedID = settings.GetMappedScalarResultID().resultID >= 0
                                    ? settings.GetMappedScalarResultID()
                                    : settings.GetIsoResultID();
    if (withValues && values.GetNumItems() > 0)
    {
        XJRef<XJDataPartScalarResult> data(new (std::nothrow) XJDataPartScalarResult);
        XJRef<XJPartScalarResult> result(new (std::nothrow) XJPartScalarResult);
        if (!data || !result || !data->SetValues(values))
        {
            Fail(function, __LINE__);
            return nullptr;
        }
        // Per element the values go one per polygon, whole or cut.
        data->SetMapping(mapping == 2 ? XJ_RM_PER_POLYGON : XJ_RM_PER_NODE);
        data->ComputeRanges();
        result->SetResultID(mappedID);
        result->SetDataPartResult(data.Get());
        part->SetScalarResult(result.Get());
    }
    if (withVectors && allVectors.GetNumItems() > 0)
    {
        XJRef<XJDataPartVectorResult> data(new (std::nothrow) XJDataPartVectorResult);
        XJRef<XJPartVectorResult> result(new (std::nothrow) XJPartVectorResult);
        if (!data || !result || !data->CopyVectors(allVectors))
        {
            Fail(function, __LINE__);
            return nullptr;
        }
        data->SetMapping(XJ_RM_PER_NODE);
        result->SetResultID(settings.GetMappedVectorResultID());
        result->SetDataPartResult(data.Get());
        if (part->AddVectorResult(result.Get()) < 0)
        {
            Fail(function, __LINE__);
            return nullptr;
        }
    }
    return part.release();
}
