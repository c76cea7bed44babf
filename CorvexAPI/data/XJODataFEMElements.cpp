// Element connectivity of a FEM part and its derived topology.
#include "XJODataFEMElements.h"

#include <cfloat>
#include <cstdint>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include <sys/mman.h>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_group.h>

#include "XJOBeamExpansion.h"
#include "XJOBoundingBox.h"
#include "XJODisplayGeometry.h"
#include "XJOGeometryMath.h"
#include "XJOHash.h"
#include "XJOIFS.h"
#include "XJOPlane.h"
#include "XJOTrace.h"

namespace XJDataFEMElementsImpl
{
const char* const kSourceFile = "XJODataFEMElements";

// An eighth of the capacity, held between 4 and 1024. Capacity 16 gives 2, raised to 4; 800 gives
// 100; 80000 gives 10000, cut to 1024. AddElement puts this on top of the element count it needs,
// so small sets gain a few spare slots and huge ones do not reserve a large unused tail.
inline int ClampGrowth(int capacity)
{
    const int g = capacity / 8;
    return g < 4 ? 4 : (g > 1024 ? 1024 : g);
}

// The type code, or NULL for a code outside the table, so that a corrupt
// type buffer never indexes past the table.
inline int SafeType(int type)
{
    return XJElementTypeIsValid(type) ? type : XJET_NULL;
}

// Bucket of a face: the sum of its node indices modulo the bucket count,
// summed wide and kept non-negative whatever the indices are.
inline int FaceBucket(const int* elementNodes, const XJElementTypeFace& face, int bucketCount)
{
    // A sum does not depend on node order, so a face seen from two neighbours with opposite
    // winding lands in one bucket: 7,3,9 and 9,3,7 both give 19, which is bucket 4 of 5. Different
    // faces may share a sum, so the bucket gives candidates and FacesMatch decides. The bucket
    // count must be above zero.
    int64_t sum = 0;
    for (int k = 0; k < face.numNodes; ++k)
        sum += elementNodes[face.nodes[k]];
    int64_t b = sum % bucketCount;
    // The remainder in C++ takes the sign of the dividend: -7 % 5 is -2, moved here to bucket 3.
    // Without this step a negative node index could produce a negative bucket number.
    if (b < 0)
        b += bucketCount;
    return static_cast<int>(b);
}

bool CopyArray(XJIntArray& dst, const XJIntArray& src)
{
    // The assignment's result is judged afterwards by comparing item count and capacity. A copy
    // with the right items but another capacity counts as failed too, so a success means that the
    // spare room was reproduced along with the values.
    dst = src;
    return dst.GetNumItems() == src.GetNumItems() && dst.GetNumAllocated() == src.GetNumAllocated();
}

// Null means either that there was nothing to copy or that memory ran out. Callers that must tell
// these apart test the source first, as CopyFrom does. The caller owns the copy.
XJIntArray* NewCopy(const XJIntArray* src)
{
    if (!src)
        return nullptr;
    XJIntArray* copy = new (std::nothrow) XJIntArray();
    if (copy && !CopyArray(*copy, *src))
    {
        delete copy;
        copy = nullptr;
    }
    return copy;
}
} // namespace XJDataFEMElementsImpl

// Loop body of the parallel neighbour search: every bucket holds whole
// faces, so the buckets of one range write entries no other range touches.
class XJTBBHashProcessBuckets
{
  public:
    // Holds plain pointers, so the set and the hash must outlive the parallel loop. The loop may
    // copy this body for its tasks; the copies share the same set and write into its one neighbour
    // array.
    XJTBBHashProcessBuckets(XJDataFEMElements* elements, const XJHash* hash)
        : m_pElements(elements), m_pHash(hash)
    {
    }
    void operator()(const tbb::blocked_range<int>& range) const
    {
        for (int b = range.begin(); b != range.end(); ++b)
        {
            if (m_pHash->GetBucketHead(b))
                m_pElements->ProcessNeighbourBucket(*m_pHash, b);
        }
    }

  private:
    XJDataFEMElements* m_pElements;
    const XJHash* m_pHash;
};

// Face neighbours by sorted face keys. Two faces without repeated nodes
// match under the bucket rule exactly when their sorted node lists are
// equal. Faces are listed under their smallest node (a counting sort, so
// neighbouring elements stay near each other in memory) and only faces of
// one list with an equal key for the other nodes are compared. Faces with a
// repeated node (collapsed elements) may match a face with another node
// list; such sets keep the bucket search.
namespace XJFaceKeySearch
{
// Length of the stack buffer that Find hands to SortedFace and RestKey. No face in the type table
// may have more nodes than this.
constexpr int kMaxFaceNodes = 8;

// Scratch arrays of a few bytes per face: on large models these are
// hundreds of megabytes, touched once. Huge pages where the system offers
// them spare most of the page faults of the first touch.
struct FreeScratch
{
    // Both ways NewScratch obtains memory, posix_memalign and malloc, are released with free;
    // delete[] would be the wrong counterpart.
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Scratch = std::unique_ptr<T[], FreeScratch>;

// The memory comes back uninitialised and no constructors run, so T has to be a plain type such as
// int or uint64_t, and whoever reads an entry must have written it first. A null result means out
// of memory.
template <class T> Scratch<T> NewScratch(size_t count)
{
    // At least one byte is requested because malloc may answer a request for zero bytes with null,
    // which the callers would take for a failure.
    const size_t bytes = std::max<size_t>(count * sizeof(T), 1);
    constexpr size_t kHuge = size_t(2) << 20;
    void* p = nullptr;
    if (bytes >= kHuge)
    {
        // Size and alignment are both whole multiples of 2 MB, since a huge page can back only a
        // fully covered, aligned stretch: a request for 3 MB becomes 4 MB. The result of madvise
        // is ignored because it is a hint; the memory is usable without it. The pointer is reset
        // on failure, as its value is not defined then.
        if (posix_memalign(&p, kHuge, (bytes + kHuge - 1) / kHuge * kHuge) != 0)
            p = nullptr;
        else
            madvise(p, (bytes + kHuge - 1) / kHuge * kHuge, MADV_HUGEPAGE);
    }
    else
    {
        p = std::malloc(bytes);
    }
    return Scratch<T>(static_cast<T*>(p));
}

// Sorted node list of a face; false when a node repeats. Faces of three
// and four nodes (nearly all of them) go through a sorting network of
// minima and maxima: no branch for the data to mispredict.
inline void SortPair(int& a, int& b)
{
    // The minimum is held aside because a is still needed to work out the maximum; storing it in a
    // straight away would lose the larger value whenever a was the larger.
    const int lo = std::min(a, b);
    b = std::max(a, b);
    a = lo;
}

// The five-comparator network of four nodes.
inline void SortFour(int& a, int& b, int& c, int& d)
{
    // The first two steps order the pairs, the next two bring the smallest to a and the largest to
    // d, and the last orders the middle. For 7,2,9,4 the pairs become 2,7 and 4,9, then 2,7,4,9,
    // and the last step gives 2,4,7,9.
    SortPair(a, b);
    SortPair(c, d);
    SortPair(a, c);
    SortPair(b, d);
    SortPair(b, c);
}

inline bool SortedFace(const int* elementNodes, const XJElementTypeFace& face, int* out)
{
    const int n = face.numNodes;
    if (n == 4)
    {
        int a = elementNodes[face.nodes[0]], b = elementNodes[face.nodes[1]];
        int c = elementNodes[face.nodes[2]], d = elementNodes[face.nodes[3]];
        SortFour(a, b, c, d);
        out[0] = a;
        out[1] = b;
        out[2] = c;
        out[3] = d;
        // In a sorted list equal nodes are adjacent, so three comparisons find any repeat. The
        // single & evaluates all of them without the branches that && could bring in.
        return (a != b) & (b != c) & (c != d);
    }
    if (n == 3)
    {
        int a = elementNodes[face.nodes[0]], b = elementNodes[face.nodes[1]];
        int c = elementNodes[face.nodes[2]];
        SortPair(a, b);
        SortPair(b, c);
        SortPair(a, b);
        out[0] = a;
        out[1] = b;
        out[2] = c;
        return (a != b) & (b != c);
    }
    // Insertion sort for the other face sizes, building the sorted part directly in out. The whole
    // list is sorted before repeats are looked for, so out is complete even when the result is
    // false.
    for (int k = 0; k < n; ++k)
    {
        const int v = elementNodes[face.nodes[k]];
        int j = k;
        for (; j > 0 && out[j - 1] > v; --j)
            out[j] = out[j - 1];
        out[j] = v;
    }
    for (int k = 1; k < n; ++k)
        if (out[k] == out[k - 1])
            return false;
    return true;
}

// Each step can be undone (a shift-xor or a multiplication by an odd number), so different inputs
// give different outputs. Zero maps to zero, which is why RestKey adds a constant to the values it
// feeds in.
inline uint64_t Mix(uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

// Key of the nodes after the smallest: exact for faces of up to four nodes
// below 2^20 (a bit above every such key marks it), else a hash that a
// comparison of the node lists confirms.
inline uint64_t RestKey(const int* sorted, int n, bool& exact)
{
    // The list is sorted, so testing its last node covers the others. The nodes must not be
    // negative, which Find has checked. The smallest node is left out of the key because only
    // faces listed under the same smallest node are compared.
    if (n <= 4 && sorted[n - 1] < (1 << 20))
    {
        // The node count sits above bit 60 and the three possible nodes take 20 bits each below
        // it, so a triangle and a quadrilateral cannot share a key. Nodes 5,8,12,20 give 4 << 60,
        // plus 8, plus 12 << 20, plus 20 << 40.
        uint64_t key = uint64_t(n) << 60;
        for (int k = 1; k < n; ++k)
            key |= uint64_t(sorted[k]) << (20 * (k - 1));
        return key;
    }
    // The flag is only ever cleared here, so one variable can gather the answer over many faces. A
    // single hashed face makes Find confirm every equal pair of keys by comparing nodes, also
    // pairs whose own keys were exact.
    exact = false;
    uint64_t h = Mix(uint64_t(n) + 0x9e3779b97f4a7c15ULL);
    for (int k = 1; k < n; ++k)
        h = Mix(h ^ (uint64_t(uint32_t(sorted[k])) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2)));
    return h;
}

// Calls body with half-open index ranges: several, perhaps at the same time, when threading is on
// and count exceeds the grain, otherwise one call for the whole range. The body must therefore not
// rely on the order of ranges, and a return inside it ends its own range, not the loop.
template <class Body> void Loop(int count, int grain, const Body& body)
{
    if (XJAPIGetMultiThreading() && count > grain)
    {
        tbb::task_group_context context;
        tbb::parallel_for(
            tbb::blocked_range<int>(0, count, grain),
            [&body](const tbb::blocked_range<int>& r) { body(r.begin(), r.end()); },
            tbb::auto_partitioner(), context);
    }
    else if (count > 0)
    {
        body(0, count);
    }
}

// 1: done; 0: use the bucket search (a face repeats a node or names a
// negative node, or node numbers are sparse); -1: out of memory.
int Find(const XJDataFEMElements& set, int* neighbours, const int* starts, int faceCount)
{
    using XJDataFEMElementsImpl::SafeType;
    const int n = set.GetNumElements();
    // Both arrays are indexed by face position, starts[element] + face, the same numbering as the
    // neighbour array. An entry of -1 in smallest keeps that face out of the lists.
    Scratch<int> smallest = NewScratch<int>(size_t(faceCount));
    Scratch<uint64_t> rest = NewScratch<uint64_t>(size_t(faceCount));
    if (!smallest || !rest)
        return -1;

    // Relaxed access is enough inside the loop because nothing else is published through these
    // values. They are read after the loop has returned, and its completion makes the writes of
    // its tasks visible.
    std::atomic<bool> fallBack(false);
    std::atomic<bool> allExact(true);
    std::atomic<int> largest(-1);
    Loop(n, 4096,
         [&](int first, int last)
         {
             int sorted[kMaxFaceNodes];
             bool exact = true;
             int top = -1;
             for (int i = first; i < last; ++i)
             {
                 const int start = starts[i];
                 if (start < 0)
                     continue;
                 const int type = SafeType(set.GetElementType(i));
                 const XJElementTypeInfo& info = XJElementTypeGetInfo(type);
                 if (!XJElementTypeIsSolid(type))
                 {
                     // Faces of non-solid elements hold positions but take no part in the
                     // matching. Their rest entries stay unwritten, and the -1 ensures that nobody
                     // reads them.
                     for (int f = 0; f < info.numFaces; ++f)
                         smallest[size_t(start + f)] = -1;
                     continue;
                 }
                 const int* nodes = set.GetElementNodes(i);
                 for (int f = 0; f < info.numFaces; ++f)
                 {
                     const XJElementTypeFace& face = info.faces[f];
                     if (face.numNodes == 4)
                     {
                         // The common face, kept in registers: the same
                         // sort and the same exact key as below.
                         int a = nodes[face.nodes[0]], b = nodes[face.nodes[1]];
                         int c = nodes[face.nodes[2]], d = nodes[face.nodes[3]];
                         SortFour(a, b, c, d);
                         // After sorting, a is the smallest and d the largest, so two range tests
                         // cover four nodes. A face failing here is not rejected yet: the general
                         // path below decides whether it needs a hashed key, as with a node of
                         // 2^20 or more, or sends the whole set to the bucket search.
                         if (a >= 0 && d < (1 << 20) && ((a != b) & (b != c) & (c != d)))
                         {
                             smallest[size_t(start + f)] = a;
                             // Must match the layout of RestKey bit for bit. Otherwise two equal
                             // faces, one keyed here and one there, would not find each other.
                             rest[size_t(start + f)] = uint64_t(4) << 60 | uint64_t(b) |
                                                       uint64_t(c) << 20 | uint64_t(d) << 40;
                             top = std::max(top, d);
                             continue;
                         }
                     }
                     // Leaving the rest of this range unfilled does no harm: Find returns 0 as
                     // soon as the loop ends, before either scratch array is read.
                     if (!SortedFace(nodes, face, sorted) || sorted[0] < 0)
                     {
                         fallBack.store(true, std::memory_order_relaxed);
                         return;
                     }
                     smallest[size_t(start + f)] = sorted[0];
                     rest[size_t(start + f)] = RestKey(sorted, face.numNodes, exact);
                     top = std::max(top, sorted[face.numNodes - 1]);
                 }
             }
             if (!exact)
                 allExact.store(false, std::memory_order_relaxed);
             int seen = largest.load(std::memory_order_relaxed);
             // Raises the shared maximum. When the exchange fails, seen is reloaded with the
             // current value, so the loop ends once another range has stored something at least as
             // large: with top 90 and seen 70, a concurrent store of 95 makes seen 95 and nothing
             // more is written.
             while (top > seen && !largest.compare_exchange_weak(seen, top))
             {
             }
         });
    if (fallBack.load())
        return 0;
    // Counted wide: a node number of INT_MAX has no int count.
    const int64_t wideCount = int64_t(largest.load()) + 1;
    // The maximum is still -1 when no solid face was seen. There is nothing to match then, and the
    // entries keep their negative codes, which the caller turns into -1.
    if (wideCount <= 0)
        return 1;
    // Lists per node cost memory per node: node numbers far beyond what the
    // faces can use (sparse or corrupt) go to the bucket search instead.
    if (wideCount > 4 * int64_t(faceCount) + 1024)
        return 0;
    // With 600 faces the limit is 4 * 600 + 1024 = 3424 lists, so node numbers up to 3423 get here
    // and a single node numbered 3424 sends the set to the bucket search.
    const int nodeCount = int(wideCount);

    // Faces listed under their smallest node, in position order.
    Scratch<int> listStart = NewScratch<int>(size_t(nodeCount) + 1);
    Scratch<int> order = NewScratch<int>(size_t(faceCount));
    if (!listStart || !order)
        return -1;
    // Counts are stored one slot above their node, so that after the summing listStart[v] is where
    // the list of v begins and listStart[v + 1] where it ends. Smallest nodes 2,0,2 give counts
    // 0,1,0,2 and sums 0,1,1,3: node 0 owns slot 0, node 1 none, node 2 slots 1 and 2.
    std::fill(listStart.get(), listStart.get() + nodeCount + 1, 0);
    for (int p = 0; p < faceCount; ++p)
        if (smallest[size_t(p)] >= 0)
            ++listStart[size_t(smallest[size_t(p)]) + 1];
    for (int v = 0; v < nodeCount; ++v)
        listStart[size_t(v) + 1] += listStart[size_t(v)];
    {
        Scratch<int> fill = NewScratch<int>(size_t(nodeCount));
        if (!fill)
            return -1;
        // The write positions advance in a copy, since listStart is still needed as the list
        // bounds. Going through the positions in ascending order keeps each list ascending, and
        // the backward walk below depends on that.
        std::copy(listStart.get(), listStart.get() + nodeCount, fill.get());
        for (int p = 0; p < faceCount; ++p)
            if (smallest[size_t(p)] >= 0)
                order[size_t(fill[size_t(smallest[size_t(p)])]++)] = p;
    }

    // When no face needed a hash, equal keys within a list prove equal node sets, and the
    // FacesMatch call can be left out for all pairs.
    const bool exact = allExact.load();
    std::atomic<bool> outOfMemory(false);
    // A bucket lists its faces latest first: so are they walked here. An
    // unmatched face (read once) meets every later unmatched face of another
    // element with the same nodes. Keys are compared first, from a copy in
    // list order: most pairs differ there, and then neither face's
    // neighbour entry (far apart in memory) needs reading. A face is in one
    // list only, so its entry cannot change before its own list's first
    // equal key.
    Loop(nodeCount, 1024,
         [&](int firstNode, int lastNode)
         {
             // Lists of up to 64 faces copy their keys to this stack buffer, so the usual short
             // list costs no heap allocation. It is reused for one list after another within the
             // range.
             uint64_t local[64];
             for (int v = firstNode; v < lastNode; ++v)
             {
                 const int* list = order.get() + listStart[size_t(v)];
                 const int length = listStart[size_t(v) + 1] - listStart[size_t(v)];
                 if (length < 2)
                     continue;
                 uint64_t* keys = local;
                 std::unique_ptr<uint64_t[]> wide;
                 if (length > 64)
                 {
                     wide.reset(new (std::nothrow) uint64_t[size_t(length)]);
                     if (!wide)
                     {
                         // An allocation failure cannot be returned from inside the loop, so it is
                         // flagged and this range given up. Other ranges may have written matches
                         // by then; Find answers -1 and the caller drops the whole neighbour
                         // array.
                         outOfMemory.store(true, std::memory_order_relaxed);
                         return;
                     }
                     keys = wide.get();
                 }
                 for (int k = 0; k < length; ++k)
                     keys[k] = rest[size_t(list[k])];
                 for (int x = length - 1; x > 0; --x)
                 {
                     const uint64_t key = keys[x];
                     const int a = list[x];
                     int elementA = -1;
                     for (int y = x - 1; y >= 0; --y)
                     {
                         if (keys[y] != key)
                             continue;
                         if (elementA < 0)
                         {
                             const int va = neighbours[a];
                             // This entry is looked at once, at the first equal key. A value of
                             // zero or more means that a later face has claimed this one already,
                             // so the rest of the list is skipped for it.
                             if (va >= 0)
                                 break;
                             // Undoes the starting code -element - 2, so an entry of -7 belongs to
                             // element 5. The code names the owner of a face position without a
                             // search through the start indices.
                             elementA = -va - 2;
                         }
                         const int b = list[y];
                         const int vb = neighbours[b];
                         // Meaningful only while vb is negative; the condition below tests for
                         // that. Equal element numbers are two faces of one element, which must
                         // not become neighbours of each other.
                         const int elementB = -vb - 2;
                         // Faces reaching here repeat no node, so equal node
                         // sets are equal sorted lists.
                         if (vb >= 0 || elementB == elementA ||
                             !(exact || set.FacesMatch(elementA, a - starts[elementA], elementB,
                                                       b - starts[elementB])))
                             continue;
                         // There is no break after a match. If three elements share a face at
                         // positions 4, 9 and 15, position 15 first pairs with 9 and then with 4:
                         // it ends up naming the element of 4, while 9 and 4 both name the element
                         // of 15.
                         neighbours[a] = elementB;
                         neighbours[b] = elementA;
                     }
                 }
             }
         });
    if (outOfMemory.load())
        return -1;
    return 1;
}
} // namespace XJFaceKeySearch

// -----------------------------------------------------------------------------
// Life cycle and storage.

XJDataFEMElements::XJDataFEMElements()
    : XJRefCountClass("XJDataFEMElements"), m_pElementIDs(nullptr), m_pGlobalIndices(nullptr),
      m_pElementTypes(nullptr), m_iTypeCapacity(0), m_iCommonType(XJET_NULL),
      m_pFaceNeighbours(nullptr), m_pNeighbourStarts(nullptr), m_pExpansionManager(nullptr)
{
    // The initialiser list does not cover these pointers, and Free deletes whatever they hold, so
    // they must be null before anything else can run.
    for (XJIntArray*& p : m_apUserProperties)
        p = nullptr;
}

// The expansion manager is deleted here and not in Free. It therefore survives Free and everything
// that starts with it, such as Allocate and CopyFrom.
XJDataFEMElements::~XJDataFEMElements()
{
    Free();
    delete m_pExpansionManager;
}

// Returns the set to the state of a new one except for the expansion manager. The pointers are
// cleared after deletion, so a second call does nothing further; error paths rely on this to leave
// an empty set and not a half-built one.
void XJDataFEMElements::Free()
{
    m_connectivity.Free();
    m_startIndices.Free();
    delete m_pElementIDs;
    m_pElementIDs = nullptr;
    delete m_pGlobalIndices;
    m_pGlobalIndices = nullptr;
    DeleteNeighbourInformation();
    for (XJIntArray*& p : m_apUserProperties)
    {
        delete p;
        p = nullptr;
    }
    delete[] m_pElementTypes;
    m_pElementTypes = nullptr;
    m_iTypeCapacity = 0;
    m_iCommonType = XJET_NULL;
}

// The copy belongs to the caller; null means out of memory. The expansion manager is not carried
// over, because CopyFrom does not touch it.
XJDataFEMElements* XJDataFEMElements::Clone() const
{
    XJDataFEMElements* copy = new (std::nothrow) XJDataFEMElements();
    if (!copy)
    {
        XJAllocationError("XJDataFEMElements::Clone", XJDataFEMElementsImpl::kSourceFile, __LINE__);
        return nullptr;
    }
    if (!copy->CopyFrom(*this))
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

bool XJDataFEMElements::CopyFrom(const XJDataFEMElements& other)
{
    using namespace XJDataFEMElementsImpl;
    if (&other == this)
        return true;
    // The old content goes first, so a failed copy leaves this set empty and not as it was.
    // Self-assignment has to be caught before this line, or the source would be freed too.
    Free();
    const int n = other.GetNumElements();
    bool ok = true;
    if (other.m_pElementIDs)
        ok = ok && (m_pElementIDs = NewCopy(other.m_pElementIDs)) != nullptr;
    if (other.m_pGlobalIndices)
        ok = ok && (m_pGlobalIndices = NewCopy(other.m_pGlobalIndices)) != nullptr;
    if (other.m_pFaceNeighbours)
        ok = ok && (m_pFaceNeighbours = NewCopy(other.m_pFaceNeighbours)) != nullptr;
    if (other.m_pNeighbourStarts)
        ok = ok && (m_pNeighbourStarts = NewCopy(other.m_pNeighbourStarts)) != nullptr;
    for (int k = 0; k < kMaxUserProperties && ok; ++k)
    {
        if (other.m_apUserProperties[k])
            ok = (m_apUserProperties[k] = NewCopy(other.m_apUserProperties[k])) != nullptr;
    }
    ok = ok && CopyArray(m_connectivity, other.m_connectivity) &&
         CopyArray(m_startIndices, other.m_startIndices);
    if (ok && other.m_pElementTypes)
    {
        // Sized to the copied capacity: adding elements writes the types of
        // new elements before the arrays grow.
        const int capacity =
            m_startIndices.GetNumAllocated() > n ? m_startIndices.GetNumAllocated() : n;
        // At least one entry is allocated, so the buffer exists even for an empty set whose source
        // had per-element types. Slots past the source's elements are filled with XJET_NULL and
        // not left undefined.
        m_pElementTypes = new (std::nothrow) int[capacity > 0 ? capacity : 1];
        ok = m_pElementTypes != nullptr;
        if (ok)
        {
            m_iTypeCapacity = capacity;
            for (int i = 0; i < capacity; ++i)
                m_pElementTypes[i] = i < n && i < other.m_iTypeCapacity
                                         ? other.m_pElementTypes[i]
                                         : static_cast<int>(XJET_NULL);
        }
    }
    if (!ok)
    {
        Free();
        return XJAllocationError("XJDataFEMElements::CopyFrom", kSourceFile, __LINE__);
    }
    // Free has reset this to XJET_NULL. For a set without a type buffer it is the sole record of
    // the element type, so it has to be restored last, on the success path.
    m_iCommonType = other.m_iCommonType;
    return true;
}

bool XJDataFEMElements::Allocate(int numElements, int connectivityLength, bool withTypes,
                                 bool withIDs, bool withGlobalIndices, int numUserProperties,
                                 bool setCounts)
{
    // The old content is gone before the arguments are looked at, also when numElements is
    // negative, which ends in the error path below. Zero elements is a success with an empty set.
    // The common type stays XJET_NULL, so without a type buffer the types remain to be set.
    Free();
    if (numElements == 0)
        return true;
    bool ok = numElements > 0;
    if (ok && connectivityLength >= 1)
    {
        ok = m_connectivity.SetSize(connectivityLength, -1, setCounts);
        if (ok)
            m_connectivity.SetZero();
    }
    if (ok)
    {
        ok = m_startIndices.SetSize(numElements, -1, setCounts);
        if (ok)
            m_startIndices.SetZero();
    }
    if (ok && withTypes)
    {
        m_pElementTypes = new (std::nothrow) int[numElements];
        ok = m_pElementTypes != nullptr;
        if (ok)
        {
            m_iTypeCapacity = numElements;
            for (int i = 0; i < numElements; ++i)
                m_pElementTypes[i] = XJET_NULL;
        }
    }
    if (ok && withIDs)
        ok = CreateFilledArray(m_pElementIDs, -1);
    if (ok && withGlobalIndices)
        ok = CreateFilledArray(m_pGlobalIndices, -1);
    // A request for more property arrays than there are slots is cut down, not refused.
    if (numUserProperties > kMaxUserProperties)
        numUserProperties = kMaxUserProperties;
    for (int k = 0; ok && k < numUserProperties; ++k)
        ok = CreateFilledArray(m_apUserProperties[k], 0);
    if (!ok)
    {
        Free();
        return XJAllocationError("XJDataFEMElements::Allocate", XJDataFEMElementsImpl::kSourceFile,
                                 __LINE__);
    }
    return true;
}

// A per-element array of the element capacity, every slot holding fill and
// the item count equal to the element count.
bool XJDataFEMElements::CreateFilledArray(XJIntArray*& array, int fill)
{
    delete array;
    // The pointer is overwritten directly after the deletion, with the new array or null, so it
    // never refers to the deleted one.
    array = new (std::nothrow) XJIntArray();
    const int capacity = GetElementCapacity();
    if (!array || (capacity > 0 && !array->SetSize(capacity, -1, true)))
    {
        delete array;
        array = nullptr;
        return false;
    }
    array->Fill(fill);
    // The fill covers the spare slots too; then the item count is cut back to the elements. With
    // capacity 12 and 10 elements, twelve slots hold the fill value and ten count, which leaves
    // room for AddElement to append.
    array->Remove(GetNumElements(), -1);
    return true;
}

// The type buffer at the element capacity, every element holding fillType.
bool XJDataFEMElements::CreateTypeBuffer(int fillType)
{
    // The new buffer is finished before the old one is deleted, so a failure keeps the old types.
    // AddElement and SetElement call this when the first element of another type arrives: the
    // existing elements then receive the type they had in common. Resetting m_iCommonType is left
    // to those callers.
    const int capacity = GetElementCapacity() > 0 ? GetElementCapacity() : 1;
    int* buffer = new (std::nothrow) int[capacity];
    if (!buffer)
        return false;
    const int n = GetNumElements();
    for (int i = 0; i < capacity; ++i)
        buffer[i] = i < n ? fillType : static_cast<int>(XJET_NULL);
    delete[] m_pElementTypes;
    m_pElementTypes = buffer;
    m_iTypeCapacity = capacity;
    return true;
}

bool XJDataFEMElements::GrowTypeBuffer(int capacity)
{
    if (capacity < 1)
        return false;
    int* buffer = new (std::nothrow) int[capacity];
    if (!buffer)
        return false;
    // Works in both directions: going from 10 slots to 6 keeps the first 6 types, going from 6 to
    // 10 keeps all 6 and sets the other 4 to XJET_NULL.
    const int keep = m_iTypeCapacity < capacity ? m_iTypeCapacity : capacity;
    if (keep > 0)
        std::memcpy(buffer, m_pElementTypes, sizeof(int) * static_cast<size_t>(keep));
    for (int i = keep; i < capacity; ++i)
        buffer[i] = XJET_NULL;
    delete[] m_pElementTypes;
    m_pElementTypes = buffer;
    m_iTypeCapacity = capacity;
    return true;
}

bool XJDataFEMElements::SetNumElements(int n)
{
    if (n == GetNumElements())
        return true;
    // Zero or less empties the whole set, connectivity included. For other counts the connectivity
    // is left alone, so the nodes and start indices of added elements are for the caller to set.
    if (n < 1)
    {
        Free();
        return true;
    }
    if (!ReallocNumElementSizeArrays(n))
        return false;
    // Capacity was settled by the call above; this pass sets the item counts. The property slots
    // are named one by one here, in ReallocNumElementSizeArrays and in DeleteElement, so a change
    // of kMaxUserProperties has to reach all three lists.
    XJIntArray* arrays[] = {&m_startIndices,       m_pElementIDs,         m_pGlobalIndices,
                            m_apUserProperties[0], m_apUserProperties[1], m_apUserProperties[2]};
    for (XJIntArray* a : arrays)
    {
        if (a && !a->Resize(n, -1, true))
        {
            Free();
            return XJAllocationError("XJDataFEMElements::SetNumElements",
                                     XJDataFEMElementsImpl::kSourceFile, __LINE__);
        }
    }
    DeleteNeighbourInformation();
    return true;
}

bool XJDataFEMElements::ReallocNumElementSizeArrays(int n)
{
    if (n == GetElementCapacity())
        return true;
    bool ok = true;
    if (m_pElementTypes)
        ok = GrowTypeBuffer(n);
    XJIntArray* arrays[] = {m_pElementIDs,         m_pGlobalIndices,      m_apUserProperties[0],
                            m_apUserProperties[1], m_apUserProperties[2], &m_startIndices};
    for (XJIntArray* a : arrays)
    {
        if (ok && a)
            ok = a->Resize(n < 0 ? 0 : n, -1, false);
    }
    if (!ok)
    {
        Free();
        return XJAllocationError("XJDataFEMElements::ReallocNumElementSizeArrays",
                                 XJDataFEMElementsImpl::kSourceFile, __LINE__);
    }
    return true;
}

void XJDataFEMElements::AttachConnectivity(int* buffer, int count)
{
    m_connectivity.AttachShared(buffer, count);
    DeleteNeighbourInformation();
}

// -----------------------------------------------------------------------------
// Element access.

void XJDataFEMElements::SetElementTypes(int* buffer)
{
    // The set takes ownership and later releases the buffer with delete[], so it must come from
    // new int[] and hold at least GetElementCapacity() entries, the size recorded below. Passing
    // the present buffer again keeps it. Passing null goes back to the common type, which is not
    // changed here.
    if (buffer != m_pElementTypes)
        delete[] m_pElementTypes;
    m_pElementTypes = buffer;
    m_iTypeCapacity = buffer ? GetElementCapacity() : 0;
    if (buffer)
        m_iCommonType = XJET_NULL;
    DeleteNeighbourInformation();
}

bool XJDataFEMElements::SetElementType(int i, int type)
{
    // Without a type buffer the call fails; it does not create one, as SetElement would. The upper
    // bound is the buffer's capacity, so types may be written before the element count grows. The
    // connectivity is not adapted: the caller must see to it that the node list fits the new type.
    if (!m_pElementTypes || i < 0 || i >= m_iTypeCapacity)
        return false;
    m_pElementTypes[i] = type;
    DeleteNeighbourInformation();
    return true;
}

bool XJDataFEMElements::SetElementNode(int i, int localNode, int nodeIndex)
{
    // The element index itself is not checked here. A position past the end of the connectivity is
    // accepted and makes it grow; only a negative one is refused.
    const int position = m_startIndices[i] + localNode;
    if (position < 0)
        return false;
    DeleteNeighbourInformation();
    return m_connectivity.SetGrow(position, nodeIndex);
}

bool XJDataFEMElements::SetElementNodes(int i, const int* nodeIndices)
{
    if (!nodeIndices)
        return false;
    int start = 0;
    int count = 0;
    // A negative index addresses the whole connectivity at its present length. Otherwise the
    // element's type decides how many values are read, so nodeIndices must hold that many.
    if (i < 0)
    {
        count = m_connectivity.GetNumItems();
    }
    else
    {
        const int type = GetElementType(i);
        if (!XJElementTypeIsValid(type))
            return false;
        count = XJElementTypeNumNodes(type);
        start = m_startIndices[i];
        if (count < 1 || start < 0)
            return false;
    }
    DeleteNeighbourInformation();
    return m_connectivity.SetData(nodeIndices, count, start);
}

bool XJDataFEMElements::SetElementNodes(int i, const XJIntArray& nodeIndices)
{
    // Works out how many values the pointer version will read and refuses a shorter array. Surplus
    // values are ignored. An invalid type gives 0 here and is then refused by the pointer version.
    const int needed =
        i < 0 ? m_connectivity.GetNumItems()
              : (XJElementTypeIsValid(GetElementType(i)) ? XJElementTypeNumNodes(GetElementType(i))
                                                         : 0);
    if (nodeIndices.GetNumItems() < needed)
        return false;
    return SetElementNodes(i, nodeIndices.GetData());
}

bool XJDataFEMElements::SetStartIndex(int i, int value)
{
    // Bounded by the allocated slots and not by the item count, so slots reserved beyond the
    // counted elements can be filled as well. SetElementID and SetGlobalIndex use the same bound.
    if (i < 0 || i >= m_startIndices.GetNumAllocated())
        return false;
    m_startIndices[i] = value;
    DeleteNeighbourInformation();
    return true;
}

bool XJDataFEMElements::SetElementID(int i, int id)
{
    if (!m_pElementIDs || i < 0 || i >= m_pElementIDs->GetNumAllocated())
        return false;
    (*m_pElementIDs)[i] = id;
    return true;
}

bool XJDataFEMElements::SetGlobalIndex(int i, int value)
{
    if (!m_pGlobalIndices || i < 0 || i >= m_pGlobalIndices->GetNumAllocated())
        return false;
    (*m_pGlobalIndices)[i] = value;
    return true;
}

int XJDataFEMElements::GetNumNodeRefs(int first, int last) const
{
    const int n = GetNumElements();
    if (first < 0)
        first = 0;
    if (first >= n)
        return 0;
    // last is inclusive, and a negative one means up to the end. The final element has no
    // successor, so the connectivity length closes its range. With starts 0,8,16,20 and 24
    // references, elements 1 to 2 give 20 - 8 = 12 and elements 1 to 3 give 24 - 8 = 16. This
    // holds as long as the node lists are stored in element order.
    if (last < 0 || last >= n - 1)
        return m_connectivity.GetNumItems() - m_startIndices[first];
    return m_startIndices[last + 1] - m_startIndices[first];
}

int XJDataFEMElements::GetTotalNumFaces() const
{
    using XJDataFEMElementsImpl::SafeType;
    // Counts the faces of solid and non-solid types alike and treats invalid types as XJET_NULL.
    // ComputeNeighbourInformation sizes its array with this number and then steps through the
    // faces by the same rule; if the two differed, it would write past the end.
    const int n = GetNumElements();
    if (!m_pElementTypes)
        return n * XJElementTypeNumFaces(SafeType(m_iCommonType));
    int total = 0;
    for (int i = 0; i < n; ++i)
        total += XJElementTypeNumFaces(SafeType(m_pElementTypes[i]));
    return total;
}

int XJDataFEMElements::GetNumFaceNodeValues(int i) const
{
    using XJDataFEMElementsImpl::SafeType;
    // An index of zero or more asks for one element, a negative one for the sum over the set. When
    // the elements share a type the sum is a single multiplication.
    if (i >= 0)
        return XJElementTypeNumFaceNodeValues(GetElementType(i));
    const int n = GetNumElements();
    if (!m_pElementTypes)
        return n * XJElementTypeNumFaceNodeValues(SafeType(m_iCommonType));
    int total = 0;
    for (int e = 0; e < n; ++e)
        total += XJElementTypeNumFaceNodeValues(SafeType(m_pElementTypes[e]));
    return total;
}

int XJDataFEMElements::GetElementFaceNodeOffset(int element, int face) const
{
    using XJDataFEMElementsImpl::SafeType;
    // Adds up all elements before this one, so the cost grows with the element index and calling
    // it in a loop over the set is quadratic. ComputeElementSurfaceNodeStartArray keeps a running
    // sum for that purpose. A face number past the last face gives the offset just behind the
    // element.
    int offset = 0;
    for (int e = 0; e < element; ++e)
        offset += XJElementTypeFaceNodeTotal(SafeType(GetElementType(e)));
    const int type = SafeType(GetElementType(element));
    const int faces = XJElementTypeNumFaces(type);
    for (int f = 0; f < face && f < faces; ++f)
        offset += XJElementTypeFaceNodeCount(type, f);
    return offset;
}

bool XJDataFEMElements::HasElementType(int type) const
{
    if (!m_pElementTypes)
        return m_iCommonType == type;
    const int n = GetNumElements();
    for (int i = 0; i < n; ++i)
    {
        if (m_pElementTypes[i] == type)
            return true;
    }
    return false;
}

int XJDataFEMElements::FindElementByID(int id) const
{
    return m_pElementIDs ? m_pElementIDs->Find(id, 0, true) : -1;
}

bool XJDataFEMElements::FindElementsUsingNode(int node, XJIntArray& out) const
{
    // Matches are appended; out is not cleared. An element that names the node in two places is
    // appended twice. False means that out could not grow.
    const int n = GetNumElements();
    for (int i = 0; i < n; ++i)
    {
        if (!IsElementSliceValid(i))
            continue;
        const int* nodes = GetElementNodes(i);
        const int count = XJElementTypeNumNodes(GetElementType(i));
        for (int k = 0; k < count; ++k)
        {
            if (nodes[k] == node && !out.Add(i))
                return false;
        }
    }
    return true;
}

bool XJDataFEMElements::FindElementsUsingEdge(int nodeA, int nodeB, XJIntArray& out) const
{
    const int n = GetNumElements();
    for (int i = 0; i < n; ++i)
    {
        if (!IsElementSliceValid(i))
            continue;
        const XJElementTypeInfo& info = XJElementTypeGetInfo(GetElementType(i));
        const int* nodes = GetElementNodes(i);
        bool found = false;
        for (int f = 0; f < info.numFaces && !found; ++f)
        {
            // Edges are taken from the corner faces, read as closed loops: the modulo joins the
            // last node to the first, so 1,5,8 gives 1-5, 5-8 and 8-1. Either direction counts.
            // The flag ends both loops, so an element is appended once although neighbouring faces
            // share the edge; types without faces are not found.
            const XJElementTypeFace& cf = info.cornerFaces[f];
            for (int k = 0; k < cf.numNodes && !found; ++k)
            {
                const int a = nodes[cf.nodes[k]];
                const int b = nodes[cf.nodes[(k + 1) % cf.numNodes]];
                found = (a == nodeA && b == nodeB) || (a == nodeB && b == nodeA);
            }
        }
        if (found && !out.Add(i))
            return false;
    }
    return true;
}

bool XJDataFEMElements::GetElement(int i, XJElement& out) const
{
    if (i < 0 || i >= GetNumElements() || !IsElementSliceValid(i))
        return false;
    const int type = GetElementType(i);
    if (!out.Set(type, GetElementNodes(i), XJElementTypeNumNodes(type), GetElementID(i),
                 GetGlobalIndex(i)))
        return false;
    // A property without an array reads as 0, so the record always has a defined value in each
    // slot.
    for (int k = 0; k < kMaxUserProperties; ++k)
        out.SetUserProperty(k, m_apUserProperties[k] ? (*m_apUserProperties[k])[i] : 0);
    return true;
}

namespace XJDataFEMElementsImpl
{
// An element record that can go into the connectivity: a table type and a
// node list exactly as long as the type has nodes.
int RecordNodeCount(const XJElement& element)
{
    // A missing node list counts as an empty one, which is accepted for a type without nodes. For
    // this reason AddElement tests the pointer and SetElement the count before they use the list.
    const int type = element.GetType();
    if (!XJElementTypeIsValid(type))
        return -1;
    const int count = XJElementTypeNumNodes(type);
    const XJIntArray* connects = element.GetConnects();
    const int given = connects ? connects->GetNumItems() : 0;
    return given == count ? count : -1;
}
} // namespace XJDataFEMElementsImpl

bool XJDataFEMElements::AddElement(const XJElement* elements, int n)
{
    using namespace XJDataFEMElementsImpl;
    if (n == 0)
        return true;
    if (!elements || n < 0)
        return false;
    // Records are all checked before anything is changed, so one bad record refuses the whole
    // batch. The sum is 64 bits wide because the node counts of a large batch could exceed an int.
    int64_t addedNodes = 0;
    bool anyID = false;
    bool anyGlobal = false;
    for (int k = 0; k < n; ++k)
    {
        const int count = RecordNodeCount(elements[k]);
        if (count < 0)
            return false;
        addedNodes += count;
        anyID = anyID || elements[k].GetID() >= 0;
        anyGlobal = anyGlobal || elements[k].GetSecondID() >= 0;
    }
    const int oldCount = GetNumElements();
    const int64_t connectivityNeeded = m_connectivity.GetNumItems() + addedNodes;
    // The limit at half the int range leaves headroom for the growth reserve: the count plus at
    // most 1024 still fits an int.
    if (int64_t(oldCount) + n >= INT_MAX / 2 || connectivityNeeded >= INT_MAX / 2)
        return XJAllocationError("XJDataFEMElements::AddElement", kSourceFile, __LINE__);

    // Everything that can fail happens before the first element is written,
    // so a failure leaves the set as it was.
    if (oldCount + n >= GetElementCapacity() &&
        !ReallocNumElementSizeArrays(oldCount + n + ClampGrowth(GetElementCapacity())))
        return false;
    if (connectivityNeeded > m_connectivity.GetNumAllocated())
    {
        // Geometric growth: element-by-element filling of a large model must
        // not copy the connectivity over and over.
        int64_t grown = m_connectivity.GetNumAllocated() + m_connectivity.GetNumAllocated() / 2;
        // With 100 slots allocated and 108 needed, half as much again gives 150; with 400 needed
        // the growth is too small and exactly 400 are taken. Near the int limit the reserve is
        // dropped as well.
        if (grown < connectivityNeeded)
            grown = connectivityNeeded;
        if (grown >= INT_MAX / 2)
            grown = connectivityNeeded;
        if (!m_connectivity.Resize(static_cast<int>(grown), -1, false))
            return XJAllocationError("XJDataFEMElements::AddElement", kSourceFile, __LINE__);
    }
    // The first element of an empty set decides the common type. A type buffer is made only when
    // some element differs from it, so a mesh of one type does without per-element types.
    if (!m_pElementTypes && oldCount == 0)
        m_iCommonType = elements[0].GetType();
    bool needTypes = m_pElementTypes != nullptr;
    for (int k = 0; k < n && !needTypes; ++k)
        needTypes = elements[k].GetType() != m_iCommonType;
    // An array created this late also covers the elements already present: they get -1 as ID or
    // global index and, in the type buffer, the type they shared. That has to happen before the
    // loop below raises the element count.
    if ((anyID && !m_pElementIDs && !CreateFilledArray(m_pElementIDs, -1)) ||
        (anyGlobal && !m_pGlobalIndices && !CreateFilledArray(m_pGlobalIndices, -1)) ||
        (needTypes && !m_pElementTypes && !CreateTypeBuffer(m_iCommonType)))
        return XJAllocationError("XJDataFEMElements::AddElement", kSourceFile, __LINE__);

    for (int k = 0; k < n; ++k)
    {
        const XJElement& e = elements[k];
        // The start is the connectivity length before this element's nodes are appended; with the
        // two steps swapped it would point behind them. Adding it also raises the element count,
        // which is why the type below is placed by oldCount + k.
        m_startIndices.Add(m_connectivity.GetNumItems());
        if (e.GetConnects())
            m_connectivity.AddGrow(*e.GetConnects());
        if (m_pElementIDs)
            m_pElementIDs->Add(e.GetID());
        if (m_pGlobalIndices)
            m_pGlobalIndices->Add(e.GetSecondID());
        if (m_pElementTypes)
            m_pElementTypes[oldCount + k] = e.GetType();
        for (int p = 0; p < kMaxUserProperties; ++p)
        {
            if (m_apUserProperties[p])
                m_apUserProperties[p]->Add(e.GetUserProperty(p));
        }
    }
    // Once types are kept per element the common type has no meaning, and clearing it keeps a
    // stale value from being used.
    if (m_pElementTypes)
        m_iCommonType = XJET_NULL;
    DeleteNeighbourInformation();
    return true;
}

bool XJDataFEMElements::SetElement(int i, const XJElement& element)
{
    using namespace XJDataFEMElementsImpl;
    const int n = GetNumElements();
    if (i < 0 || i >= n || !IsElementSliceValid(i))
        return false;
    const int newCount = RecordNodeCount(element);
    if (newCount < 0)
        return false;
    const int newType = element.GetType();
    const int oldCount = XJElementTypeNumNodes(GetElementType(i));
    const int start = m_startIndices[i];
    const int diff = newCount - oldCount;

    // The optional arrays are created before the connectivity is touched, so running out of memory
    // here leaves the node lists as they were.
    if ((element.GetID() >= 0 && !m_pElementIDs && !CreateFilledArray(m_pElementIDs, -1)) ||
        (element.GetSecondID() >= 0 && !m_pGlobalIndices &&
         !CreateFilledArray(m_pGlobalIndices, -1)) ||
        (!m_pElementTypes && newType != m_iCommonType && !CreateTypeBuffer(m_iCommonType)))
        return XJAllocationError("XJDataFEMElements::SetElement", kSourceFile, __LINE__);
    if (diff > 0)
    {
        // The gap's contents do not matter, because the copy below writes the full new node list
        // over it. Going from 4 to 8 nodes inserts 4 slots at start + 4; going from 8 to 4 removes
        // 4 from the same place.
        XJIntArray gap;
        if (!gap.SetSize(diff, -1, true) || !m_connectivity.Insert(start + oldCount, gap))
            return XJAllocationError("XJDataFEMElements::SetElement", kSourceFile, __LINE__);
    }
    else if (diff < 0)
    {
        m_connectivity.Remove(start + newCount, -diff);
    }
    if (newCount > 0)
        std::memcpy(m_connectivity.GetData() + start, element.GetConnects()->GetData(),
                    sizeof(int) * static_cast<size_t>(newCount));
    if (diff != 0)
    {
        // Elements after this one are taken to be stored behind it, so their starts move by the
        // same amount. Without this they would read nodes shifted by diff.
        for (int j = i + 1; j < n; ++j)
            m_startIndices[j] += diff;
    }

    // A record without an ID leaves the element's present ID in place and does not erase it; the
    // global index follows the same rule. User properties are overwritten in any case.
    if (element.GetID() >= 0)
        (*m_pElementIDs)[i] = element.GetID();
    if (element.GetSecondID() >= 0)
        (*m_pGlobalIndices)[i] = element.GetSecondID();
    if (m_pElementTypes)
    {
        m_pElementTypes[i] = newType;
        m_iCommonType = XJET_NULL;
    }
    for (int k = 0; k < kMaxUserProperties; ++k)
    {
        if (m_apUserProperties[k])
            (*m_apUserProperties[k])[i] = element.GetUserProperty(k);
    }
    DeleteNeighbourInformation();
    return true;
}

bool XJDataFEMElements::DeleteElement(int i)
{
    const int n = GetNumElements();
    if (i < 0 || i >= n || !IsElementSliceValid(i))
        return false;
    // The node count must be read before anything is removed, because afterwards the type at index
    // i belongs to the next element.
    const int count = XJElementTypeNumNodes(GetElementType(i));
    m_connectivity.Remove(m_startIndices[i], count);
    m_startIndices.Remove(i, 1);
    // The start of the deleted element is already gone, so index i now holds its successor. Starts
    // 0,4,8 with the middle element of 4 nodes deleted become 0,8 and then 0,4.
    for (int j = i; j < n - 1; ++j)
        m_startIndices[j] -= count;
    XJIntArray* arrays[] = {m_pElementIDs, m_pGlobalIndices, m_apUserProperties[0],
                            m_apUserProperties[1], m_apUserProperties[2]};
    for (XJIntArray* a : arrays)
    {
        if (a)
            a->Remove(i, 1);
    }
    if (m_pElementTypes)
    {
        // The whole capacity moves down by one, not just the counted elements, and the freed last
        // slot is set to XJET_NULL. The capacity itself stays as it is.
        const int last = m_iTypeCapacity - 1;
        if (last > i)
            std::memmove(m_pElementTypes + i, m_pElementTypes + i + 1,
                         sizeof(int) * static_cast<size_t>(last - i));
        m_pElementTypes[last] = XJET_NULL;
    }
    DeleteNeighbourInformation();
    return true;
}

bool XJDataFEMElements::DeleteElements(int first, int n)
{
    // Goes from the last element to the first, because a deletion shifts those behind it and the
    // remaining indices must stay right. If one deletion fails, the elements above it are already
    // gone.
    for (int i = first + n - 1; i >= first; --i)
    {
        if (!DeleteElement(i))
            return false;
    }
    return true;
}

// -----------------------------------------------------------------------------
// User properties and expansions.

int XJDataFEMElements::GetNumUserProperties() const
{
    int count = 0;
    for (const XJIntArray* p : m_apUserProperties)
        count += p ? 1 : 0;
    return count;
}

bool XJDataFEMElements::SetNumUserProperties(int n)
{
    if (n < 0)
        n = 0;
    if (n > kMaxUserProperties)
        n = kMaxUserProperties;
    // Slots from n upward lose their array and values; slots below n keep theirs. The count is
    // clamped to 0..kMaxUserProperties, so no value of n is refused.
    for (int k = n; k < kMaxUserProperties; ++k)
    {
        delete m_apUserProperties[k];
        m_apUserProperties[k] = nullptr;
    }
    const int count = GetNumElements();
    for (int k = 0; k < n; ++k)
    {
        if (!m_apUserProperties[k])
        {
            if (!CreateFilledArray(m_apUserProperties[k], 0))
                return XJAllocationError("XJDataFEMElements::SetNumUserProperties",
                                         XJDataFEMElementsImpl::kSourceFile, __LINE__);
        }
        else if (count < 1)
        {
            m_apUserProperties[k]->Free();
        }
        else if (m_apUserProperties[k]->GetNumItems() != count)
        {
            // Existing values stay; only the length follows the elements.
            const int old = m_apUserProperties[k]->GetNumItems();
            if (!m_apUserProperties[k]->Resize(GetElementCapacity(), -1, false))
                return XJAllocationError("XJDataFEMElements::SetNumUserProperties",
                                         XJDataFEMElementsImpl::kSourceFile, __LINE__);
            for (int i = old; i < count; ++i)
                m_apUserProperties[k]->SetGrow(i, 0);
        }
    }
    return true;
}

bool XJDataFEMElements::AddUserPropertyArray(const XJIntArray& values)
{
    if (values.GetNumItems() != GetNumElements())
        return false;
    // The number of arrays in use is the next free slot as long as there are no holes. With slots
    // 0 and 2 in use the count is 2, which is taken, so the search below finds slot 1.
    int slot = GetNumUserProperties();
    if (slot >= kMaxUserProperties)
        return false;
    if (m_apUserProperties[slot])
    {
        slot = 0;
        while (slot < kMaxUserProperties && m_apUserProperties[slot])
            ++slot;
    }
    XJIntArray* copy = XJDataFEMElementsImpl::NewCopy(&values);
    if (!copy)
        return XJAllocationError("XJDataFEMElements::AddUserPropertyArray",
                                 XJDataFEMElementsImpl::kSourceFile, __LINE__);
    m_apUserProperties[slot] = copy;
    return true;
}

bool XJDataFEMElements::SetUserProperty(int k, int i, int value)
{
    if (!ValidProperty(k) || !m_apUserProperties[k] || i < 0 ||
        i >= m_apUserProperties[k]->GetNumItems())
        return false;
    (*m_apUserProperties[k])[i] = value;
    return true;
}

bool XJDataFEMElements::GetUserPropertyByElementID(int k, int id, int* value) const
{
    const int i = FindElementByID(id);
    if (i < 0 || !ValidProperty(k) || !m_apUserProperties[k] ||
        i >= m_apUserProperties[k]->GetNumItems())
        return false;
    if (value)
        *value = (*m_apUserProperties[k])[i];
    return true;
}

bool XJDataFEMElements::SetUserPropertyByElementID(int k, int id, int value)
{
    const int i = FindElementByID(id);
    return i >= 0 && SetUserProperty(k, i, value);
}

void XJDataFEMElements::SetElementExpansionManager(XJElementExpansionManager* manager)
{
    // The set owns the manager and deletes the previous one, except when the same pointer is
    // handed in again. A null pointer just removes it.
    if (manager != m_pExpansionManager)
        delete m_pExpansionManager;
    m_pExpansionManager = manager;
}

XJElementExpansionManager* XJDataFEMElements::TakeElementExpansionManager()
{
    // Ownership passes to the caller. The member is cleared so that the destructor will not delete
    // the manager as well.
    XJElementExpansionManager* manager = m_pExpansionManager;
    m_pExpansionManager = nullptr;
    return manager;
}

// -----------------------------------------------------------------------------
// Face neighbours.

void XJDataFEMElements::DeleteNeighbourInformation()
{
    // The two arrays go together, since the positions in one can be read only through the starts
    // in the other. Methods that change connectivity, types or element count call this, and
    // ComputeNeighbourInformation builds both anew.
    delete m_pFaceNeighbours;
    m_pFaceNeighbours = nullptr;
    delete m_pNeighbourStarts;
    m_pNeighbourStarts = nullptr;
}

bool XJDataFEMElements::FacesMatch(int elementA, int faceA, int elementB, int faceB) const
{
    const XJElementTypeFace& fa = XJElementTypeFaces(GetElementType(elementA))[faceA];
    const XJElementTypeFace& fb = XJElementTypeFaces(GetElementType(elementB))[faceB];
    if (fa.numNodes != fb.numNodes)
        return false;
    const int* na = GetElementNodes(elementA);
    const int* nb = GetElementNodes(elementB);
    // Looks for the nodes of A in B in any order, so opposite winding matches. With equal sizes
    // and no repeats that means equal sets. With repeats it depends on the direction: 3,3,5,8 is
    // contained in 3,5,8,9, but not the other way round, so swapping the arguments can change the
    // result.
    for (int i = 0; i < fa.numNodes; ++i)
    {
        const int node = na[fa.nodes[i]];
        bool found = false;
        for (int j = 0; j < fb.numNodes && !found; ++j)
            found = nb[fb.nodes[j]] == node;
        if (!found)
            return false;
    }
    return true;
}

void XJDataFEMElements::ProcessNeighbourBucket(const XJHash& hash, int bucket)
{
    const XJHashEntry* head = hash.GetBucketHead(bucket);
    if (!head)
        return;
    int* neighbours = m_pFaceNeighbours->GetData();
    const int* starts = m_pNeighbourStarts->GetData();
    if (!head->next)
    {
        // A face alone in its bucket has no partner, so its final value is written directly. No
        // other bucket holds this position, hence nobody will try to decode the -1 as an element.
        neighbours[head->value] = -1;
        return;
    }
    for (const XJHashEntry* a = head; a; a = a->next)
    {
        // Read once: a face matched during its own pass goes on matching.
        const int va = neighbours[a->value];
        if (va >= 0)
            continue;
        const int elementA = -va - 2;
        const int faceA = a->value - starts[elementA];
        for (const XJHashEntry* b = a->next; b; b = b->next)
        {
            const int vb = neighbours[b->value];
            if (vb >= 0)
                continue;
            const int elementB = -vb - 2;
            // Faces of one element can share a bucket, and a collapsed element may even have two
            // with the same nodes; they must not be joined to each other.
            if (elementB == elementA)
                continue;
            const int faceB = b->value - starts[elementB];
            if (FacesMatch(elementA, faceA, elementB, faceB))
            {
                neighbours[a->value] = elementB;
                neighbours[b->value] = elementA;
            }
        }
    }
}

bool XJDataFEMElements::ComputeNeighbourInformation()
{
    using XJDataFEMElementsImpl::kSourceFile;
    // The result is kept until something changes the elements, so repeated calls are cheap.
    // Otherwise the faces are numbered and marked with their owner, partners are searched by
    // sorted keys or, where that is not possible, by buckets, and the marks left over become -1.
    // On failure both arrays are dropped.
    if (HasNeighbourInformation())
        return true;
    XJStepTimer timer("FEMElements::CompNeighbourInfo");
    DeleteNeighbourInformation();
    m_pFaceNeighbours = new (std::nothrow) XJIntArray();
    m_pNeighbourStarts = new (std::nothrow) XJIntArray();
    if (!m_pFaceNeighbours || !m_pNeighbourStarts)
    {
        DeleteNeighbourInformation();
        return XJAllocationError("XJDataFEMElements::ComputeNeighbourInformation", kSourceFile,
                                 __LINE__);
    }
    const int faceCount = GetTotalNumFaces();
    // A set without faces succeeds with both arrays present but empty, so readers have to check
    // positions against the array length.
    if (faceCount < 1)
        return true;
    const int n = GetNumElements();
    if (!m_pFaceNeighbours->SetSize(faceCount, -1, true) ||
        !m_pNeighbourStarts->SetSize(n, -1, true))
    {
        DeleteNeighbourInformation();
        return XJAllocationError("XJDataFEMElements::ComputeNeighbourInformation", kSourceFile,
                                 __LINE__);
    }

    int* neighbours = m_pFaceNeighbours->GetData();
    int* starts = m_pNeighbourStarts->GetData();
    int position = 0;
    for (int i = 0; i < n; ++i)
    {
        const int type = XJDataFEMElementsImpl::SafeType(GetElementType(i));
        const int faces = XJElementTypeNumFaces(type);
        if (faces == 0)
        {
            // Marks an element without faces. A start below zero tells IsFaceExposed and
            // GetFaceNeighbour that there is nothing to look up.
            starts[i] = -1;
            continue;
        }
        // A face whose nodes lie outside the connectivity cannot be compared.
        if (XJElementTypeIsSolid(type) && !IsElementSliceValid(i))
        {
            DeleteNeighbourInformation();
            return false;
        }
        starts[i] = position;
        // Until the search is done an entry names its own element: element 0 as -2, element 5 as
        // -7. The offset of 2 keeps -1 free for no neighbour, and real neighbours are zero or
        // above, so the three meanings do not overlap.
        for (int f = 0; f < faces; ++f)
            neighbours[position++] = -i - 2;
    }
    timer.PrintLapMs("Done creating array", true);

    const int found = XJFaceKeySearch::Find(*this, neighbours, starts, faceCount);
    if (found < 0)
    {
        DeleteNeighbourInformation();
        return XJAllocationError("XJDataFEMElements::ComputeNeighbourInformation", kSourceFile,
                                 __LINE__);
    }
    // Collapsed faces or negative node indices: the bucket search.
    if (found == 0)
    {
        // When Find answers 0 it has not written to the neighbour array, so the owner codes set
        // above are intact for this second method. About two faces share a bucket on average, and
        // the minimum of one keeps the modulo valid.
        const int bucketCount = faceCount > 1 ? faceCount / 2 : 1;
        XJHash hash;
        if (!hash.Init(faceCount, bucketCount))
        {
            DeleteNeighbourInformation();
            return XJAllocationError("XJDataFEMElements::ComputeNeighbourInformation", kSourceFile,
                                     __LINE__);
        }
        for (int i = 0; i < n; ++i)
        {
            const int type = XJDataFEMElementsImpl::SafeType(GetElementType(i));
            if (!XJElementTypeIsSolid(type))
                continue;
            const XJElementTypeInfo& info = XJElementTypeGetInfo(type);
            const int* nodes = GetElementNodes(i);
            for (int f = 0; f < info.numFaces; ++f)
                hash.Add(XJDataFEMElementsImpl::FaceBucket(nodes, info.faces[f], bucketCount),
                         starts[i] + f);
        }
        timer.PrintLapMs("Hashing", true);

        if (XJAPIGetMultiThreading())
        {
            tbb::task_group_context context;
            tbb::parallel_for(tbb::blocked_range<int>(0, bucketCount, 200),
                              XJTBBHashProcessBuckets(this, &hash), tbb::auto_partitioner(),
                              context);
        }
        else
        {
            for (int b = 0; b < bucketCount; ++b)
                ProcessNeighbourBucket(hash, b);
        }
    }
    timer.PrintLapMs("Finding neighbours", true);

    // Faces without a partner still carry their owner code, as do the faces of non-solid elements.
    // Left in place, those codes would be other negative numbers than the -1 that GetFaceNeighbour
    // hands out for no neighbour.
    for (int k = 0; k < faceCount; ++k)
    {
        if (neighbours[k] < 0)
            neighbours[k] = -1;
    }
    timer.PrintMs("Total.");
    return true;
}

bool XJDataFEMElements::GetFaceNeighbour(int element, int face, int* neighbour,
                                         int* neighbourFace) const
{
    // Outputs are preset, so they are defined on every return. True with a neighbour of -1 means a
    // face with nothing behind it; false means that the question could not be answered, for
    // instance because the neighbours have not been computed.
    if (neighbour)
        *neighbour = -1;
    if (neighbourFace)
        *neighbourFace = -1;
    if (!HasNeighbourInformation())
        return false;
    const int start = GetNeighbourStartIndex(element);
    if (start < 0 || face < 0 ||
        face >= XJElementTypeNumFaces(XJDataFEMElementsImpl::SafeType(GetElementType(element))) ||
        start + face >= m_pFaceNeighbours->GetNumItems())
        return false;
    const int other = (*m_pFaceNeighbours)[start + face];
    if (neighbour)
        *neighbour = other;
    if (other >= 0 && neighbourFace)
    {
        const int otherStart = GetNeighbourStartIndex(other);
        const int otherFaces =
            XJElementTypeNumFaces(XJDataFEMElementsImpl::SafeType(GetElementType(other)));
        // The partner's face is not stored, so it is found as the first face of the other element
        // that points back. It stays -1 when none does, which can happen when more than two
        // elements share a face and the other one names a different element.
        for (int f = 0; otherStart >= 0 && f < otherFaces; ++f)
        {
            if ((*m_pFaceNeighbours)[otherStart + f] == element)
            {
                *neighbourFace = f;
                break;
            }
        }
    }
    return true;
}

bool XJDataFEMElements::IsFaceExposed(int element, int face, const XJUbyteArray* flags,
                                      uint8_t mask, uint8_t value, const XJUbyteArray* shown) const
{
    // Missing or incomplete information counts as exposed, so a face is drawn rather than lost.
    const int start = GetNeighbourStartIndex(element);
    if (start < 0 || !m_pFaceNeighbours || start + face >= m_pFaceNeighbours->GetNumItems())
        return true;
    const int other = (*m_pFaceNeighbours)[start + face];
    if (other < 0)
        return true;
    if (shown && other < shown->GetNumItems() && ((*shown)[other] & 1) == 0)
        return true;
    // The neighbour covers the face only if it passes the same filter. With mask 6 and value 2, a
    // neighbour byte of 3 gives 2 and hides the face; a byte of 4 gives 4, so the neighbour is
    // filtered out and the face shows.
    if (flags && other < flags->GetNumItems() && ((*flags)[other] & mask) != value)
        return true;
    return false;
}

bool XJDataFEMElements::GetElementSurface(int element, int face, XJIntArray& out) const
{
    if (face == XJET_NoFace || face < 0 || !IsElementSliceValid(element))
        return false;
    const int type = GetElementType(element);
    if (face >= XJElementTypeNumFaces(type))
        return false;
    const XJElementTypeFace& f = XJElementTypeFaces(type)[face];
    if (!out.SetSize(f.numNodes, -1, true))
        return XJAllocationError("XJDataFEMElements::GetElementSurface",
                                 XJDataFEMElementsImpl::kSourceFile, __LINE__);
    const int* nodes = GetElementNodes(element);
    for (int k = 0; k < f.numNodes; ++k)
        out[k] = nodes[f.nodes[k]];
    return true;
}

bool XJDataFEMElements::ComputeElementSurfaceNodeStartArray(XJIntArray& out) const
{
    using XJDataFEMElementsImpl::SafeType;
    // Writes for each face the number of face nodes before it: an element with four triangles
    // gives 0,3,6,9 and the next one starts at 12. The array is sized by GetNumFaceNodeValues, and
    // slots not reached keep the zero. An element set without face nodes returns true and leaves
    // out untouched.
    const int total = GetNumFaceNodeValues(-1);
    if (GetNumElements() == 0 || total < 1)
        return true;
    if (!out.SetSize(total, -1, true))
        return XJAllocationError("XJDataFEMElements::ComputeElementSurfaceNodeStartArray",
                                 XJDataFEMElementsImpl::kSourceFile, __LINE__);
    out.SetZero();
    const int n = GetNumElements();
    int position = 0;
    int running = 0;
    for (int i = 0; i < n; ++i)
    {
        const int type = SafeType(GetElementType(i));
        const int faces = XJElementTypeNumFaces(type);
        for (int f = 0; f < faces && position < total; ++f)
        {
            out[position++] = running;
            running += XJElementTypeFaceNodeCount(type, f);
        }
    }
    return true;
}

// -----------------------------------------------------------------------------
// Geometry.

bool XJDataFEMElements::AreElementNodesValid(int i, int numNodes) const
{
    // To be called before element nodes are used to index the coordinates. An element without
    // nodes passes, so callers that divide by the node count test it separately.
    if (!IsElementSliceValid(i))
        return false;
    const int* nodes = GetElementNodes(i);
    const int count = XJElementTypeNumNodes(GetElementType(i));
    for (int k = 0; k < count; ++k)
    {
        if (nodes[k] < 0 || nodes[k] >= numNodes)
            return false;
    }
    return true;
}

int XJDataFEMElements::FindLocalNode(int i, int node) const
{
    if (!IsElementSliceValid(i))
        return -1;
    const int* nodes = GetElementNodes(i);
    const int count = GetNumElementNodes(i);
    for (int k = 0; k < count; ++k)
        if (nodes[k] == node)
            return k;
    return -1;
}

bool XJDataFEMElements::GetElementCenter(int i, const XJNodes& nodes, XJVector& out) const
{
    const XJVector* positions = nodes.GetCoordinates();
    if (!positions || !AreElementNodesValid(i, nodes.GetNumNodes()))
        return false;
    const int count = XJElementTypeNumNodes(GetElementType(i));
    if (count < 1)
        return false;
    const int* element = GetElementNodes(i);
    // The mean of all the element's nodes, not the centre of its volume; where the nodes are
    // unevenly spread the two differ.
    XJVector sum(0.0f, 0.0f, 0.0f);
    for (int k = 0; k < count; ++k)
        sum += positions[element[k]];
    out = sum / static_cast<float>(count);
    return true;
}

int XJDataFEMElements::GetElementFaceCenter(int i, int face, const XJNodes& nodes, XJVector& out,
                                            const float* shrinkFactor) const
{
    XJVector centre;
    if (!GetElementCenter(i, nodes, centre))
        return 0;
    const int type = GetElementType(i);
    // Has to come before the range check, which would be free to refuse this value. It yields the
    // element's own centre, and the shrink factor plays no part there.
    if (face == XJET_NoFace)
    {
        out = centre;
        return XJElementTypeNumNodes(type);
    }
    if (face < 0 || face >= XJElementTypeNumFaces(type))
        return 0;
    const XJElementTypeFace& f = XJElementTypeFaces(type)[face];
    const XJVector* positions = nodes.GetCoordinates();
    const int* element = GetElementNodes(i);
    XJVector sum(0.0f, 0.0f, 0.0f);
    for (int k = 0; k < f.numNodes; ++k)
    {
        // Moves each node towards the element's centre before averaging: with the centre at 2, a
        // node at 4 and a factor of 0.25 it lands at 3.5. The return value is the number of nodes
        // averaged, so 0 means failure.
        XJVector p = positions[element[f.nodes[k]]];
        if (shrinkFactor)
            p += (centre - p) * *shrinkFactor;
        sum += p;
    }
    out = sum / static_cast<float>(f.numNodes);
    return f.numNodes;
}

bool XJDataFEMElements::GetElementBoundingBox(int i, const XJNodes& nodes, XJBoundingBox& box) const
{
    const XJVector* positions = nodes.GetCoordinates();
    const int numNodes = nodes.GetNumNodes();
    if (!positions)
        return false;
    const int* indices = nullptr;
    int count = 0;
    // A negative index asks for the box of all nodes the elements refer to; nodes no element uses
    // do not count. One index outside the coordinates refuses the whole box. The caller's box is
    // reset only after the checks, so a failure leaves it unchanged.
    if (i < 0)
    {
        indices = m_connectivity.GetData();
        count = m_connectivity.GetNumItems();
        for (int k = 0; k < count; ++k)
        {
            if (indices[k] < 0 || indices[k] >= numNodes)
                return false;
        }
    }
    else
    {
        if (!AreElementNodesValid(i, numNodes))
            return false;
        indices = GetElementNodes(i);
        count = XJElementTypeNumNodes(GetElementType(i));
    }
    if (count < 1)
        return false;
    box.Reset();
    box.IncludeIndexedPoints(positions, indices, count);
    return true;
}

bool XJDataFEMElements::IsPointInElementNodes(const XJVector& point, const XJVector* positions,
                                              const int* nodeIndices, int numNodes, int type,
                                              int* face)
{
    if (face)
        *face = -1;
    if (numNodes < 3)
        return false;
    return XJElementTypeIsPointInside(point, positions, nodeIndices, type, face);
}

bool XJDataFEMElements::IsPointInElement(int i, const XJVector& point, const XJNodes& nodes,
                                         int* face) const
{
    if (face)
        *face = -1;
    XJBoundingBox box;
    // The box is a cheap first test that spares most points the exact one. Non-solid types and
    // those of one or two nodes are refused next, since they enclose nothing.
    if (!GetElementBoundingBox(i, nodes, box) || !box.IsPointInside(point))
        return false;
    const int type = GetElementType(i);
    if (XJElementTypeNumNodes(type) <= 2 || !XJElementTypeIsSolid(type))
        return false;
    return XJElementTypeIsPointInside(point, nodes.GetCoordinates(), GetElementNodes(i), type,
                                      face);
}

bool XJDataFEMElements::FindElementContainingPoint(const XJVector& point, const XJNodes& nodes,
                                                   int* element, int* face, float* distance,
                                                   float tolerance) const
{
    if (element)
        *element = -1;
    if (face)
        *face = -1;
    if (distance)
        *distance = FLT_MAX;
    const XJVector* positions = nodes.GetCoordinates();
    const int numNodes = nodes.GetNumNodes();
    if (!positions)
        return false;
    const int n = GetNumElements();
    XJIntArray candidates;
    XJBoundingBox box;
    for (int i = 0; i < n; ++i)
    {
        const int type = XJDataFEMElementsImpl::SafeType(GetElementType(i));
        if (!XJElementTypeIsSolid(type) || !AreElementNodesValid(i, numNodes))
            continue;
        const int* indices = GetElementNodes(i);
        const int count = XJElementTypeNumNodes(type);
        box.Reset();
        box.IncludeIndexedPoints(positions, indices, count);
        if (!box.IsPointInside(point) || count <= 2)
            continue;
        int insideFace = -1;
        if (XJElementTypeIsPointInside(point, positions, indices, type, &insideFace))
        {
            if (element)
                *element = i;
            if (face)
                *face = insideFace;
            if (distance)
                *distance = 0.0f;
            // Elements are tried in index order, and the first that contains the point ends the
            // search with distance 0.
            return true;
        }
        // The box contains the point but the exact test said no, so this element is kept for the
        // tolerance pass below. Elements whose box misses the point are not considered there,
        // however large the tolerance is.
        candidates.Add(i);
    }

    float best = FLT_MAX;
    int bestElement = -1;
    int bestFace = -1;
    for (int c = 0; c < candidates.GetNumItems(); ++c)
    {
        const int i = candidates[c];
        const XJElementTypeInfo& info = XJElementTypeGetInfo(GetElementType(i));
        const int* indices = GetElementNodes(i);
        for (int f = 0; f < info.numFaces; ++f)
        {
            const XJElementTypeFace& cf = info.cornerFaces[f];
            if (cf.numNodes <= 2)
                return false;
            XJPlane plane;
            plane.SetFromPoints(positions[indices[cf.nodes[0]]], positions[indices[cf.nodes[1]]],
                                positions[indices[cf.nodes[2]]]);
            // Distance to the unbounded plane through the first three corners, not to the face
            // itself; having the point within the element's box is what keeps this sensible. With
            // tolerance 0.1, a distance of 0.08 is taken and then replaced by 0.03. Of equal
            // distances the first stays.
            const float d = std::fabs(plane.GetDistance(point));
            if (d < tolerance && d < best)
            {
                best = d;
                bestElement = i;
                bestFace = f;
            }
        }
    }
    // Written also when nothing was near enough, and then it is still FLT_MAX.
    if (distance)
        *distance = best;
    if (bestElement < 0)
        return false;
    if (element)
        *element = bestElement;
    if (face)
        *face = bestFace;
    return true;
}

bool XJDataFEMElements::GetPositionAtNaturalCoordinates(int i, const XJVector& natural,
                                                        const XJNodes& nodes, XJVector& out) const
{
    if (!nodes.GetCoordinates() || !AreElementNodesValid(i, nodes.GetNumNodes()))
        return false;
    return XJElementTypeGetPositionAtNaturalCoordinates(GetElementType(i), nodes.GetCoordinates(),
                                                        GetElementNodes(i), natural, out);
}

bool XJDataFEMElements::GetShrunkPosition(int i, const XJVector& natural, const XJNodes& nodes,
                                          XJVector& out, float factor) const
{
    XJVector shrunk;
    XJElementTypeShrinkNaturalCoordinates(natural, factor, shrunk);
    return GetPositionAtNaturalCoordinates(i, shrunk, nodes, out);
}

void XJDataFEMElements::GetNodeNaturalCoordinates(int i, int localNode, XJVector& out) const
{
    XJElementTypeGetNodeNaturalCoordinates(GetElementType(i), localNode, out);
}

// -----------------------------------------------------------------------------
// Face set of the elements.

namespace XJDataFEMElementsImpl
{
// What one face (or a whole element drawn without faces) adds to a face
// set: polygons, node references and the range of polygon sizes.
struct FaceCount
{
    int polygons;
    int nodes;
    int minSize;
    int maxSize;
};

// Per type, slot 0 for the element drawn whole (face -1) and slots 1..6 for
// its faces, for one corner-faces choice.
struct FaceCountTable
{
    FaceCount counts[XJET_NumRecords][7];

    explicit FaceCountTable(bool cornersOnly)
    {
        for (int t = 0; t < XJET_NumRecords; ++t)
        {
            const XJElementTypeInfo& info = XJElementTypeGetInfo(t);
            for (int slot = 0; slot < 7; ++slot)
            {
                const int face = slot - 1;
                FaceCount& c = counts[t][slot];
                c.polygons = c.nodes = 0;
                // An empty range, minimum above maximum. Slots for faces the type does not have
                // keep it together with zero polygons, so they add nothing to the totals.
                c.minSize = 256;
                c.maxSize = 0;
                if (face >= info.numFaces)
                    continue;
                XJElementTypeGetFace(t, face, &c.polygons, &c.nodes, cornersOnly);
                // A single polygon has the size of the counted nodes, which already follow the
                // corner-faces choice. When a face is split into several polygons, their sizes are
                // read from the type's polygon table; slot 0 looks at the polygons of all faces.
                if (c.polygons == 1)
                {
                    c.minSize = c.maxSize = c.nodes;
                    continue;
                }
                for (int p = 0; p < info.numPolygons; ++p)
                {
                    const XJElementTypePolygon& poly = info.polygons[p];
                    if (face >= 0 && poly.face != face)
                        continue;
                    c.minSize = poly.numNodes < c.minSize ? poly.numNodes : c.minSize;
                    c.maxSize = poly.numNodes > c.maxSize ? poly.numNodes : c.maxSize;
                }
            }
        }
    }
};
} // namespace XJDataFEMElementsImpl

bool XJDataFEMElements::CreateIFS(XJPartIFS* ifs, const XJUbyteArray* flags, uint8_t mask,
                                  uint8_t value, const XJUbyteArray* shown, bool exposedOnly,
                                  bool cornerFacesOnly)
{
    using namespace XJDataFEMElementsImpl;
    // Works in two passes over the elements: the first counts polygons and node references, the
    // second writes them into storage of that size. Both must select the same faces. An element
    // set that yields no polygon returns true without allocating anything.
    if (!ComputeNeighbourInformation())
    {
        XJDebugError("XJDataFEMElements::CreateIFS", kSourceFile, __LINE__,
                     "Error computing element neighbour information");
        return false;
    }
    const int n = GetNumElements();
    if (n == 0)
        return true;
    // Byte arrays shorter than the element set would be read past their end.
    if (!ifs || !ifs->GetIFS() || (flags && flags->GetNumItems() < n) ||
        (shown && shown->GetNumItems() < n))
        return false;

    // IsFaceExposed with the arrays looked up once: it runs twice for every
    // face of the part.
    const int* faceNeighbours = m_pFaceNeighbours ? m_pFaceNeighbours->GetData() : nullptr;
    const int faceNeighbourCount = m_pFaceNeighbours ? m_pFaceNeighbours->GetNumItems() : 0;
    const int* neighbourStarts = m_pNeighbourStarts ? m_pNeighbourStarts->GetData() : nullptr;
    const int neighbourStartCount = m_pNeighbourStarts ? m_pNeighbourStarts->GetNumItems() : 0;
    const unsigned char* flagBytes = flags ? flags->GetData() : nullptr;
    const int flagCount = flags ? flags->GetNumItems() : 0;
    const unsigned char* shownBytes = shown ? shown->GetData() : nullptr;
    const int shownCount = shown ? shown->GetNumItems() : 0;
    // Must give the same answers as IsFaceExposed, so a change to the rule belongs in both. An
    // element without a start or a face beyond the array is exposed here too.
    auto exposed = [&](int element, int face)
    {
        const int start = element < neighbourStartCount ? neighbourStarts[element] : -1;
        if (start < 0 || !faceNeighbours || start + face >= faceNeighbourCount)
            return true;
        const int other = faceNeighbours[start + face];
        if (other < 0)
            return true;
        if (shownBytes && other < shownCount && (shownBytes[other] & 1) == 0)
            return true;
        return flagBytes && other < flagCount && (flagBytes[other] & mask) != value;
    };

    const FaceCountTable table(cornerFacesOnly);
    int64_t polygons = 0;
    int64_t nodeRefs = 0;
    int minSize = 256;
    int maxSize = 0;
    for (int i = 0; i < n; ++i)
    {
        if (flags && ((*flags)[i] & mask) != value)
            continue;
        // Checked once here, before anything is allocated. The second pass relies on it and reads
        // the nodes of the same elements without a further test.
        if (!IsElementSliceValid(i))
            return false;
        const int type = GetElementType(i);
        const int faces = XJElementTypeNumFaces(type);
        // A type with faces runs from 0 to its last face. A type without faces runs once with -1,
        // which reads slot 0 of the table; such an element has no neighbours, so the exposure test
        // is skipped for it.
        for (int f = faces > 0 ? 0 : -1; f < faces; ++f)
        {
            if (f >= 0 && exposedOnly && !exposed(i, f))
                continue;
            const FaceCount& c = table.counts[type][f + 1];
            polygons += c.polygons;
            nodeRefs += c.nodes;
            if (c.polygons > 0)
            {
                minSize = c.minSize < minSize ? c.minSize : minSize;
                maxSize = c.maxSize > maxSize ? c.maxSize : maxSize;
            }
        }
    }
    if (polygons == 0 || nodeRefs == 0)
        return true;
    if (polygons >= INT_MAX || nodeRefs >= INT_MAX)
        return XJAllocationError("XJDataFEMElements::CreateIFS", kSourceFile, __LINE__);
    // One polygon size throughout (a hexahedral mesh) needs no per-polygon
    // start and count arrays.
    const bool uniform = minSize == maxSize && minSize >= 1 && minSize <= 4;
    if (!ifs->Allocate(static_cast<int>(polygons), static_cast<int>(nodeRefs), true, n, true,
                       uniform, false))
        return XJAllocationError("XJDataFEMElements::CreateIFS", kSourceFile, __LINE__);
    // Quadrilaterals throughout give a minimum and maximum of 4 and count as uniform. A mix of
    // triangles and quadrilaterals does not, nor does a single size above 4.
    ifs->SetNumNodesPerPolygon(uniform ? minSize : static_cast<int>(XJIFS::kMixed));

    unsigned char* itemFlags = ifs->GetItemFlags();
    for (int i = 0; i < n; ++i)
    {
        // Comparing the polygon count before and after tells whether this element added any,
        // without a separate flag in each branch.
        const int before = ifs->GetNumPolygons();
        if (!flags || ((*flags)[i] & mask) == value)
        {
            const int type = GetElementType(i);
            const int* nodes = GetElementNodes(i);
            const int faces = XJElementTypeNumFaces(type);
            bool ok = true;
            if (faces == 0)
                ok = XJElementTypeGetPolygons(type, nodes, ifs, i, -1, cornerFacesOnly);
            for (int f = 0; f < faces && ok; ++f)
            {
                if (!exposedOnly || exposed(i, f))
                    ok = XJElementTypeGetPolygons(type, nodes, ifs, i, f, cornerFacesOnly);
            }
            if (!ok)
            {
                // Polygons of earlier elements are already stored, so the set is cleared and the
                // caller does not see part of a surface.
                ifs->Clear();
                return false;
            }
        }
        if (itemFlags)
        {
            // Bit 0 says that the element has no polygon, because it was filtered out or lies
            // hidden behind others; bit 1 that its shown byte is not zero; the element's own flag
            // bits are merged in last. A hidden element with shown 1 and flags 4 gets 1 | 2 | 4 =
            // 7.
            unsigned char b = ifs->GetNumPolygons() == before ? 1 : 0;
            if (shown && (*shown)[i] != 0)
                b |= 2;
            if (flags)
                b |= (*flags)[i];
            itemFlags[i] = b;
        }
    }
    return true;
}
