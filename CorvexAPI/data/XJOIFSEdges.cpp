// Edge and node classification of part face sets: one edge-type byte per
// node-index-list entry (0 not drawn, 1 mesh line, 3 mesh and outline line)
// for the edge from that corner to the next. Shared edges are found by
// hashing each edge's node pair into buckets and comparing only within a
// bucket; the buckets are marked in parallel.
#include "XJOIFS.h"

#include "XJOHash.h"
#include "XJOTrace.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace XJIFSEdgesImpl
{
const char* const kSourceFile = "XJOIFSGeometry";
const float kUndefinedLimit = 2.99e38f;
const float kDefaultCreaseAngle = 1.0471976f;

struct EdgeRecord
{
    int polygon;
    int polygonID;
    unsigned char face;
    int lo; // smaller node index
    int hi; // larger node index
};

inline int EdgeBucket(int lo, int hi, int numBuckets)
{
    // 32-bit wrap-around, sign bit cleared.
    const uint32_t h = (static_cast<uint32_t>(lo) * 729u + static_cast<uint32_t>(hi) * 13u) &
                       0x7FFFFFFFu;
    return static_cast<int>(h % static_cast<uint32_t>(numBuckets));
}

// Threshold of the byte dot product of two normals (16129 for two equal
// unit normals) at and below which an edge is sharp.
inline int CreaseThreshold(float creaseAngle)
{
    if (creaseAngle > kUndefinedLimit)
        creaseAngle = kDefaultCreaseAngle;
    return static_cast<int>(std::cos(creaseAngle) * 128.0f * 128.0f + 0.5f);
}

// What marking reads: the records, the polygon normals and the threshold.
struct EdgeMarker
{
    const EdgeRecord* records;
    const signed char* normals; // 3 bytes per polygon, or null
    int numNormals;
    int threshold;
    bool compareIDs; // the general pass; the quad pass has no IDs
    unsigned char* types;

    int Dot(int p, int q) const
    {
        // Without normals a shared edge never counts as sharp.
        if (!normals || p >= numNormals || q >= numNormals)
            return INT_MAX;
        const signed char* a = normals + 3 * p;
        const signed char* b = normals + 3 * q;
        return int(a[0]) * b[0] + int(a[1]) * b[1] + int(a[2]) * b[2];
    }

    bool SameKey(int r, int s) const
    {
        return records[r].lo == records[s].lo && records[r].hi == records[s].hi;
    }
    bool LessKey(int r, int s) const
    {
        const EdgeRecord& a = records[r];
        const EdgeRecord& b = records[s];
        return a.lo < b.lo || (a.lo == b.lo && a.hi < b.hi);
    }
    // A split face: another polygon of the same element face.
    bool SameFace(int r, int s) const
    {
        return compareIDs && records[r].polygon != records[s].polygon &&
               records[r].polygonID == records[s].polygonID && records[r].face == records[s].face;
    }

    void MarkBucket(const XJHashEntry* head, std::vector<int>& scratch) const
    {
        if (!head)
            return;
        if (!head->next)
        {
            types[head->value] = 3;
            return;
        }
        if (!head->next->next)
        {
            const int f = head->value;
            const int s = head->next->value;
            if (!SameKey(f, s))
            {
                types[f] = 3;
                types[s] = 3;
            }
            else if (records[f].polygon == records[s].polygon)
            {
                types[f] = 1;
            }
            else if (!SameFace(f, s))
            {
                types[f] = Dot(records[f].polygon, records[s].polygon) <= threshold ? 3 : 1;
            }
            return;
        }

        scratch.clear();
        for (const XJHashEntry* e = head; e; e = e->next)
            scratch.push_back(e->value);
        int* list = scratch.data();
        const int n = int(scratch.size());
        // Selection sort by node pair: of equal keys the first found stays
        // the minimum, which decides the record that carries the mark.
        for (int i = 0; i + 1 < n; ++i)
        {
            int m = i;
            for (int j = i + 1; j < n; ++j)
            {
                if (LessKey(list[j], list[m]))
                    m = j;
            }
            if (m != i)
            {
                const int t = list[i];
                list[i] = list[m];
                list[m] = t;
            }
        }
        for (int g = 0; g < n;)
        {
            int end = g + 1;
            while (end < n && SameKey(list[g], list[end]))
                ++end;
            const int f = list[g];
            bool splitFace = false;
            bool samePolygon = false;
            for (int k = g + 1; k < end; ++k)
            {
                if (SameFace(f, list[k]))
                    splitFace = true;
                if (records[list[k]].polygon == records[f].polygon)
                    samePolygon = true;
            }
            if (splitFace)
            {
            }
            else if (samePolygon)
            {
                types[f] = 1;
            }
            else if (end - g > 1)
            {
                int largest = INT_MIN;
                for (int k = g; k + 1 < end; ++k)
                {
                    const int d = Dot(records[list[k]].polygon, records[list[k + 1]].polygon);
                    if (d > largest)
                        largest = d;
                }
                types[f] = largest <= threshold ? 3 : 1;
            }
            else
            {
                types[f] = 3;
            }
            g = end;
        }
    }
};
} // namespace XJIFSEdgesImpl

namespace XJIFSE = XJIFSEdgesImpl;

// Marks whole buckets; a record lies in one bucket only, so the bytes that
// different ranges write are disjoint.
class XJTBBHashMarkEdges
{
public:
    XJTBBHashMarkEdges(const XJIFSE::EdgeMarker& marker, const XJHash& hash) : m_marker(marker), m_hash(hash)
    {
    }
    void operator()(const tbb::blocked_range<int>& range) const
    {
        std::vector<int> scratch;
        const int end = range.end();
        for (int b = range.begin(); b != end; ++b)
        {
            // The entries and records of a bucket lie anywhere in memory;
            // fetching a few buckets ahead hides most of the waiting.
            if (b + 8 < end)
            {
                if (const XJHashEntry* ahead = m_hash.GetBucketHead(b + 8))
                    __builtin_prefetch(ahead);
            }
            if (b + 4 < end)
            {
                if (const XJHashEntry* ahead = m_hash.GetBucketHead(b + 4))
                {
                    __builtin_prefetch(m_marker.records + ahead->value);
                    if (ahead->next)
                        __builtin_prefetch(ahead->next);
                }
            }
            const XJHashEntry* head = m_hash.GetBucketHead(b);
            if (head)
                m_marker.MarkBucket(head, scratch);
        }
    }

private:
    const XJIFSE::EdgeMarker& m_marker;
    const XJHash& m_hash;
};

namespace XJIFSEdgesImpl
{
void MarkAllBuckets(const EdgeMarker& marker, const XJHash& hash, bool parallel)
{
    const int numBuckets = hash.GetBucketCount();
    if (parallel && XJAPIGetMultiThreading() && numBuckets > 0)
    {
        tbb::parallel_for(tbb::blocked_range<int>(0, numBuckets, 200),
                          XJTBBHashMarkEdges(marker, hash), tbb::auto_partitioner());
        return;
    }
    XJTBBHashMarkEdges(marker, hash)(tbb::blocked_range<int>(0, numBuckets, 200));
}

bool IsQuadFaceSet(const XJIFS& ifs)
{
    const int n = ifs.GetNumPolygons();
    const unsigned char* counts = ifs.GetPolygonNodeCounts();
    if (!counts)
        return ifs.GetNumNodesPerPolygon() == 4;
    for (int i = 0; i < n; ++i)
    {
        if (counts[i] != 4)
            return false;
    }
    return ifs.GetNumPolygonNodes() == 4 * n;
}
} // namespace XJIFSEdgesImpl

// ---------------------------------------------------------------------------

bool XJPartIFS::UpdateEdgeTypes(XJDisplayNodes* nodes, const XJUbyteArray* polygonFlags,
                                unsigned char mask, float creaseAngle)
{
    if (!AreEdgeTypesOutOfDate())
        return true;
    if (m_pIFS->GetNumNodesPerPolygon() == 0)
        m_pIFS->ComputeNumNodesPerPolygon();
    ComputeNodeTypes(nodes);
    ComputeEdgeTypes(nodes ? nodes->GetPolygonNormals() : nullptr, polygonFlags, mask, creaseAngle);
    SetEdgeTypesOutOfDate(false);
    return true;
}

bool XJPartIFS::UpdateEdgeTypesQuadElementsOnly(XJDisplayNodes* nodes, float creaseAngle)
{
    if (!AreEdgeTypesOutOfDate())
        return true;
    if (m_pIFS->GetNumNodesPerPolygon() == 0)
        m_pIFS->ComputeNumNodesPerPolygon();
    // A quad-element part may still hold triangles (split faces, cleaned
    // polygons); only a face set of 4-node polygons is declared one.
    if (m_pIFS->GetNumPolygons() > 0 && XJIFSE::IsQuadFaceSet(*m_pIFS))
        m_pIFS->SetNumNodesPerPolygon(4);
    ComputeNodeTypes(nodes);
    ComputeEdgeTypesQuadElementsOnly(nodes ? nodes->GetPolygonNormals() : nullptr, creaseAngle);
    SetEdgeTypesOutOfDate(false);
    return true;
}

bool XJPartIFS::ComputeNodeTypes(XJDisplayNodes* nodes)
{
    const int numNodes = nodes ? nodes->GetNumNodes() : 0;
    if (numNodes < 1)
        return false;
    XJUbyteArray* types = new (std::nothrow) XJUbyteArray();
    if (!types || !types->SetSize(numNodes, -1, true))
    {
        delete types;
        return XJAllocationError("XJPartIFS::ComputeNodeTypes(", XJIFSE::kSourceFile, __LINE__);
    }
    types->Fill(0);
    delete m_pNodeTypes;
    m_pNodeTypes = types;
    if (m_pIFS->GetNumPolygons() < 1)
        return true;
    unsigned char* t = types->GetData();
    const int* list = m_pIFS->GetPolygonNodeIndices().GetData();
    const int numEntries = m_pIFS->GetNumPolygonNodes();
    for (int k = 0; k < numEntries; ++k)
    {
        if (list[k] >= 0 && list[k] < numNodes)
            t[list[k]] = 1;
    }
    return true;
}

bool XJPartIFS::ComputeEdgeTypes(const XJNormals* polygonNormals, const XJUbyteArray* polygonFlags,
                                 unsigned char mask, float creaseAngle)
{
    const char* const function = "XJPartIFS::ComputeEdgeTypes";
    XJStepTimer timer(function);
    delete m_pEdgeTypes;
    m_pEdgeTypes = nullptr;
    const XJIFS& ifs = *m_pIFS;
    const int numPolygons = ifs.GetNumPolygons();
    if (numPolygons < 1 || ifs.GetNumNodesPerPolygon() == 1)
        return true;

    const int L = ifs.GetNumPolygonNodes();
    // Flags shorter than the face set exclude nothing beyond their end.
    const unsigned char* flags = polygonFlags ? polygonFlags->GetData() : nullptr;
    const int numFlags = polygonFlags ? polygonFlags->GetNumItems() : 0;
    auto excluded = [&](int i) { return flags && i < numFlags && (flags[i] & mask) != 0; };
    int R = L;
    if (flags)
    {
        R = 0;
        for (int i = 0; i < numPolygons; ++i)
        {
            if (!excluded(i))
                R += ifs.GetPolygonNodeCount(i);
        }
    }
    if (R <= 0 || L <= 0)
        return true;

    // At least one bucket: a single counted entry is still a free edge.
    const int numBuckets = R / 2 > 0 ? R / 2 : 1;
    XJHash hash;
    if (!hash.Init(R, numBuckets))
        return XJAllocationError(function, XJIFSE::kSourceFile, __LINE__);
    // Records of 2-node polygons are never read, so nothing needs clearing.
    std::unique_ptr<XJIFSE::EdgeRecord[]> records(new (std::nothrow) XJIFSE::EdgeRecord[static_cast<size_t>(R)]);
    // Held until the types are complete: the edge marking may throw.
    std::unique_ptr<XJUbyteArray> types(new (std::nothrow) XJUbyteArray());
    if (!records || !types || !types->SetSize(L, -1, true))
        return XJAllocationError(function, XJIFSE::kSourceFile, __LINE__);
    types->Fill(0);
    unsigned char* t = types->GetData();

    const int* list = ifs.GetPolygonNodeIndices().GetData();
    const bool hasIDs = ifs.GetPolygonIDArray() != nullptr;
    const bool hasFaces = ifs.GetFaceNumbers() != nullptr;
    int r = 0;
    for (int i = 0; i < numPolygons; ++i)
    {
        if (excluded(i))
            continue;
        const int n = ifs.GetPolygonNodeCount(i);
        if (n == 2)
        {
            t[r] = 3;
            r += 2;
            continue;
        }
        const int* nodes = list + ifs.GetPolygonStart(i);
        const int id = hasIDs ? ifs.GetPolygonID(i) : i;
        const unsigned char face = hasFaces ? static_cast<unsigned char>(ifs.GetFaceNumber(i)) : 0;
        for (int k = 0; k < n; ++k, ++r)
        {
            const int a = nodes[k];
            const int b = nodes[k + 1 < n ? k + 1 : 0];
            XJIFSE::EdgeRecord& e = records[r];
            e.polygon = i;
            e.polygonID = id;
            e.face = face;
            e.lo = a < b ? a : b;
            e.hi = a < b ? b : a;
            if (a != b)
                hash.Add(XJIFSE::EdgeBucket(e.lo, e.hi, numBuckets), r);
        }
    }
    if (hash.GetCount() < 0 || (r > 0 && hash.GetBucketCount() == 0))
        return XJAllocationError(function, XJIFSE::kSourceFile, __LINE__);
    timer.PrintLapMs("Init", true);

    XJIFSE::EdgeMarker marker;
    marker.records = records.get();
    marker.normals = polygonNormals ? polygonNormals->GetNormals() : nullptr;
    marker.numNormals = polygonNormals ? polygonNormals->GetNumNormals() : 0;
    marker.threshold = XJIFSE::CreaseThreshold(creaseAngle);
    marker.compareIDs = true;
    marker.types = t;
    timer.PrintLapMs("Hashing", true);
    XJIFSE::MarkAllBuckets(marker, hash, true);
    timer.PrintLapMs("MarkEdges", true);

    if (flags)
    {
        // Types were written at record numbers; move them to list positions,
        // from the back so that nothing is overwritten before it is read.
        int p = L;
        int rr = R;
        for (int i = numPolygons - 1; i >= 0; --i)
        {
            const int n = ifs.GetPolygonNodeCount(i);
            p -= n;
            if (excluded(i))
            {
                std::memset(t + p, 0, static_cast<size_t>(n));
                continue;
            }
            rr -= n;
            if (rr != p)
                std::memmove(t + p, t + rr, static_cast<size_t>(n));
        }
    }
    m_pEdgeTypes = types.release();
    timer.PrintMs("Done");
    return true;
}

bool XJPartIFS::ComputeEdgeTypesQuadElementsOnly(const XJNormals* polygonNormals, float creaseAngle)
{
    const char* const function = "XJPartIFS::ComputeEdgeTypesQuadElementsOnly";
    delete m_pEdgeTypes;
    m_pEdgeTypes = nullptr;
    const XJIFS& ifs = *m_pIFS;
    const int numPolygons = ifs.GetNumPolygons();
    if (numPolygons < 1 || ifs.GetNumNodesPerPolygon() == 1)
        return true;
    // The records are laid out four per polygon; anything but 4-node
    // polygons goes through the general pass.
    if (!XJIFSE::IsQuadFaceSet(ifs))
        return ComputeEdgeTypes(polygonNormals, nullptr, 0, creaseAngle);

    XJStepTimer timer(function);
    const int L = ifs.GetNumPolygonNodes();
    if (L <= 0)
        return true;
    const int numBuckets = L < 64 ? 1 : L / 32;
    XJHash hash;
    if (!hash.Init(L, numBuckets))
        return XJAllocationError(function, XJIFSE::kSourceFile, __LINE__);
    std::unique_ptr<XJIFSE::EdgeRecord[]> records(new (std::nothrow) XJIFSE::EdgeRecord[static_cast<size_t>(L)]);
    // Held until the types are complete: the edge marking may throw.
    std::unique_ptr<XJUbyteArray> types(new (std::nothrow) XJUbyteArray());
    if (!records || !types || !types->SetSize(L, -1, true))
        return XJAllocationError(function, XJIFSE::kSourceFile, __LINE__);
    types->Fill(0);

    const int* list = ifs.GetPolygonNodeIndices().GetData();
    for (int q = 0; q < numPolygons; ++q)
    {
        const int* nodes = list + ifs.GetPolygonStart(q);
        for (int k = 0; k < 4; ++k)
        {
            const int r = 4 * q + k;
            const int a = nodes[k];
            const int b = nodes[(k + 1) & 3];
            XJIFSE::EdgeRecord& e = records[r];
            e.polygon = q;
            e.polygonID = q;
            e.face = 0;
            e.lo = a < b ? a : b;
            e.hi = a < b ? b : a;
            if (a != b)
                hash.Add(XJIFSE::EdgeBucket(e.lo, e.hi, numBuckets), r);
        }
    }
    timer.PrintLapMs("Init", true);

    XJIFSE::EdgeMarker marker;
    marker.records = records.get();
    marker.normals = polygonNormals ? polygonNormals->GetNormals() : nullptr;
    marker.numNormals = polygonNormals ? polygonNormals->GetNumNormals() : 0;
    marker.threshold = XJIFSE::CreaseThreshold(creaseAngle);
    marker.compareIDs = false;
    marker.types = types->GetData();
    timer.PrintLapMs("Hashing", true);
    XJIFSE::MarkAllBuckets(marker, hash, false);
    timer.PrintLapMs("MarkEdges", true);
    m_pEdgeTypes = types.release();
    timer.PrintMs("Done");
    return true;
}

bool XJPartIFS::GetEdges(XJIntArray& out, unsigned char mask) const
{
    out.Remove(0, -1);
    if (!m_pEdgeTypes)
        return false;
    const XJIFS& ifs = *m_pIFS;
    const unsigned char* t = m_pEdgeTypes->GetData();
    const int numTypes = m_pEdgeTypes->GetNumItems();
    const int* list = ifs.GetPolygonNodeIndices().GetData();
    for (int i = 0; i < ifs.GetNumPolygons(); ++i)
    {
        const int start = ifs.GetPolygonStart(i);
        const int n = ifs.GetPolygonNodeCount(i);
        for (int k = 0; k < n && start + k < numTypes; ++k)
        {
            if (!(t[start + k] & mask))
                continue;
            if (!out.Add(list[start + k]) || !out.Add(list[start + (k + 1 < n ? k + 1 : 0)]))
                return XJAllocationError("XJPartIFS::GetEdges()", XJIFSE::kSourceFile, __LINE__);
        }
    }
    return true;
}
