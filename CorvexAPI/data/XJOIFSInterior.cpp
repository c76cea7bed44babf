// Interior polygon removal: a face shared by two elements of a solid part
// is in the face set twice, once from each side, and never seen. Polygons
// with the same node set land in the same bucket of a sum-of-indices hash;
// only bucket mates are compared, and the buckets in parallel.
#include "XJOIFS.h"

#include "XJOHash.h"
#include "XJOTrace.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

#include <new>

namespace XJIFSInteriorImpl
{
const char* const kSourceFile = "XJOIFSGeometry";
// Starting value of each mark. A polygon that shares a bucket with others but matches none of them
// keeps it, and the later test against kTwin then keeps the polygon just as for kAlone.
const unsigned char kUndecided = 255;
const unsigned char kAlone = 1;
const unsigned char kTwin = 0;

// Compares each undecided entry with the entries behind it in the chain, so each pair is tested at
// most once. Both partners of a match are marked, since neither side of a shared face is to
// remain.
void ProcessBucket(const XJIFS& ifs, const XJHashEntry* head, unsigned char* marks)
{
    if (!head)
        return;
    if (!head->next)
    {
        marks[head->value] = kAlone;
        return;
    }
    for (const XJHashEntry* e = head; e; e = e->next)
    {
        if (marks[e->value] != kUndecided)
            continue;
        // The scan goes on after a match, so further copies are marked as well: with entries A, B,
        // A, A in the chain, the first pass marks the three A entries and B stays undecided.
        for (const XJHashEntry* f = e->next; f; f = f->next)
        {
            if (marks[f->value] == kUndecided && ifs.IsSamePolygon(e->value, f->value))
            {
                marks[e->value] = kTwin;
                marks[f->value] = kTwin;
            }
        }
    }
}
} // namespace XJIFSInteriorImpl

// Each polygon index lies in one bucket, so the marks that different
// ranges write are disjoint bytes.
class XJTBBHashProcessIFSBuckets
{
public:
    XJTBBHashProcessIFSBuckets(const XJIFS& ifs, const XJHash& hash, unsigned char* marks)
        : m_ifs(ifs), m_hash(hash), m_pMarks(marks)
    {
    }
    // TBB may copy the body and run the copies at the same time. They share the hash, which is
    // only read here, and the mark bytes.
    void operator()(const tbb::blocked_range<int>& range) const
    {
        for (int b = range.begin(); b != range.end(); ++b)
        {
            const XJHashEntry* head = m_hash.GetBucketHead(b);
            if (head)
                XJIFSInteriorImpl::ProcessBucket(m_ifs, head, m_pMarks);
        }
    }

private:
    const XJIFS& m_ifs;
    const XJHash& m_hash;
    unsigned char* m_pMarks;
};

// The sum doesn't depend on node order, so both windings of a face get the same bucket: nodes 4,
// 7, 9, 2 and 2, 9, 7, 4 both sum to 22, which is bucket 2 of 10. Equal buckets don't prove equal
// polygons; IsSamePolygon decides that.
int XJIFS::GetPolygonHash(int i, int numBuckets) const
{
    const int n = GetPolygonNodeCount(i);
    if (n <= 0 || numBuckets <= 0)
        return 0;
    const int* nodes = GetPolygonNodes(i);
    // Summed in 64 bits because large node indices could overflow an int.
    long long sum = 0;
    for (int k = 0; k < n; ++k)
        sum += nodes[k];
    const long long b = sum % numBuckets;
    // The remainder takes the sign of the sum; a sum of -3 with 10 buckets gives -3, moved to
    // bucket 7.
    return static_cast<int>(b < 0 ? b + numBuckets : b);
}

// Looks up each node of i among the nodes of j, so neither the starting corner nor the winding
// matters.
bool XJIFS::IsSamePolygon(int i, int j) const
{
    const int n = GetPolygonNodeCount(i);
    const int m = GetPolygonNodeCount(j);
    // Without a count array the polygons share one node count, and there is nothing to compare.
    if (m_pNodeCounts && n != m)
        return false;
    const int* a = GetPolygonNodes(i);
    const int* b = GetPolygonNodes(j);
    for (int k = 0; k < n; ++k)
    {
        bool found = false;
        for (int l = 0; l < m && !found; ++l)
            found = a[k] == b[l];
        if (!found)
            return false;
    }
    return true;
}

bool XJIFS::RemoveInteriorPolygons()
{
    const char* const function = "XJIFS::RemoveInteriorPolygons()";
    const int n = m_iNumPolygons;
    if (n <= 0)
        return true;

    XJUbyteArray marks;
    if (!marks.SetSize(n, -1, true))
        return XJAllocationError(function, XJIFSInteriorImpl::kSourceFile, __LINE__);
    marks.Fill(XJIFSInteriorImpl::kUndecided);
    // At least one bucket: a single polygon is simply kept.
    const int numBuckets = n / 2 > 0 ? n / 2 : 1;
    XJHash hash;
    if (!hash.Init(n, numBuckets))
        return XJAllocationError(function, XJIFSInteriorImpl::kSourceFile, __LINE__);
    for (int i = 0; i < n; ++i)
        hash.Add(GetPolygonHash(i, numBuckets), i);
    // A polygon missing from the hash would never be compared, and its twin would be kept too, so
    // an incomplete hash ends the call before anything is changed.
    if (hash.GetCount() != n)
        return XJAllocationError(function, XJIFSInteriorImpl::kSourceFile, __LINE__);

    XJTBBHashProcessIFSBuckets body(*this, hash, marks.GetData());
    if (XJAPIGetMultiThreading() && numBuckets > 0)
        tbb::parallel_for(tbb::blocked_range<int>(0, numBuckets, 200), body, tbb::auto_partitioner());
    else
        body(tbb::blocked_range<int>(0, numBuckets, 200));

    const unsigned char* m = marks.GetData();
    int kept = 0;
    int keptEntries = 0;
    for (int i = 0; i < n; ++i)
    {
        if (m[i] != XJIFSInteriorImpl::kTwin)
        {
            ++kept;
            keptEntries += GetPolygonNodeCount(i);
        }
    }
    // If nothing would remain, the face set is left as it was and the result is false.
    if (kept == 0)
        return false;
    if (kept == n)
        return true;

    XJIntArray list, starts, ids;
    XJUbyteArray counts, faces;
    // Space for the new arrays is obtained before any member changes, so a failed allocation
    // leaves the face set intact. Optional arrays are rebuilt only where the face set has them.
    if ((keptEntries > 0 && !list.SetSize(keptEntries, -1, false)) ||
        (m_pStartIndices && !starts.SetSize(kept, -1, false)) ||
        (m_pNodeCounts && !counts.SetSize(kept, -1, false)) ||
        (m_pPolygonIDs && !ids.SetSize(kept, -1, false)) ||
        (m_pFaceNumbers && !faces.SetSize(kept, -1, false)))
        return XJAllocationError(function, XJIFSInteriorImpl::kSourceFile, __LINE__);
    for (int i = 0; i < n; ++i)
    {
        if (m[i] == XJIFSInteriorImpl::kTwin)
            continue;
        const int count = GetPolygonNodeCount(i);
        // Taken before the nodes are appended, so it is the position of the polygon's first node:
        // kept polygons of 4, 3 and 4 nodes start at 0, 4 and 7.
        if (m_pStartIndices)
            starts.Add(list.GetNumItems());
        if (m_pNodeCounts)
            counts.Add(static_cast<unsigned char>(count));
        if (m_pPolygonIDs)
            ids.Add((*m_pPolygonIDs)[i]);
        if (m_pFaceNumbers)
            faces.Add((*m_pFaceNumbers)[i]);
        list.AppendNoGrow(GetPolygonNodes(i), count);
    }
    // The members are replaced only after the copy loop, which still reads the old nodes, counts
    // and IDs through them. The arrays and the polygon count must change together, as they
    // describe the same polygons.
    m_polygonNodeIndices.Attach(list.Detach(), keptEntries);
    if (m_pStartIndices)
        m_pStartIndices->Attach(starts.Detach(), kept);
    if (m_pNodeCounts)
        m_pNodeCounts->Attach(counts.Detach(), kept);
    if (m_pPolygonIDs)
        m_pPolygonIDs->Attach(ids.Detach(), kept);
    if (m_pFaceNumbers)
        m_pFaceNumbers->Attach(faces.Detach(), kept);
    m_iNumPolygons = kept;
    return true;
}
