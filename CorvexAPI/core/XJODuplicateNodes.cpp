#include "XJODuplicateNodes.h"

#include "XJOAllocation.h"
#include "XJOGeometryMath.h"
#include "XJOObject.h"
#include "XJOSort.h"

#include <cstring>
#include <memory>
#include <new>

namespace XJDuplicateNodesImpl
{
const char* const kSourceFile = "XJODuplicateNodes";

// Sorts the nodes, lets each node that coincides with its sorted
// predecessor take that predecessor's representative, and redirects the
// indices. Same(p, q) decides whether two nodes coincide.
template <class Same>
bool Merge(int* indices, int numIndices, const XJVector* coordinates, int numCoordinates,
           const int* componentOrder, int line, Same same)
{
    if (numIndices <= 0 || numCoordinates <= 0)
        return true;
    if (!indices || !coordinates)
        return false;

    // The nodes in sorted order with their numbers: the neighbours compared
    // are read in order, not at random through a sorted index.
    std::unique_ptr<XJSortedVector[]> sorted(new (std::nothrow) XJSortedVector[numCoordinates]);
    if (!sorted)
        return XJAllocationError("XJRemoveDuplicatedNodes()", kSourceFile, line);
    // The sort writes the whole array at once.
    XJAdviseHugePages(sorted.get(), sizeof(XJSortedVector) * size_t(numCoordinates));
    XJSortVectors(coordinates, numCoordinates, componentOrder, sorted.get());
    std::unique_ptr<int[]> representative(new (std::nothrow) int[numCoordinates]);
    if (!representative)
        return XJAllocationError("XJRemoveDuplicatedNodes()", kSourceFile, line);

    // A node's representative is the first node of its run of coinciding
    // sorted neighbours; a node that starts a run stands for itself. Every
    // node is written once, so the array needs no clearing first.
    int first = sorted[0].index;
    representative[first] = first;
    XJVector previous(sorted[0].x, sorted[0].y, sorted[0].z);
    for (int i = 1; i < numCoordinates; ++i)
    {
        const XJVector current(sorted[i].x, sorted[i].y, sorted[i].z);
        const int q = sorted[i].index;
        if (!same(previous, current))
            first = q;
        representative[q] = first;
        previous = current;
    }

    for (int i = 0; i < numIndices; ++i)
    {
        const int k = indices[i];
        if (k >= 0 && k < numCoordinates)
            indices[i] = representative[k];
    }
    return true;
}
} // namespace XJDuplicateNodesImpl

bool XJRemoveDuplicatedNodes(int* indices, int numIndices, const XJVector* coordinates,
                             int numCoordinates)
{
    return XJDuplicateNodesImpl::Merge(indices, numIndices, coordinates, numCoordinates, nullptr,
                                       __LINE__, [](const XJVector& a, const XJVector& b) {
                                           // Equal components are equal within the
                                           // tolerance too: most sorted neighbours
                                           // are the same corner, decided here
                                           // without the tolerance's calls.
                                           return (a.x == b.x && a.y == b.y && a.z == b.z) ||
                                                  a.IsEqual(b);
                                       });
}

bool XJRemoveDuplicatedNodes(int* indices, int numIndices, const XJVector* coordinates,
                             int numCoordinates, const int componentOrder[3], float tolerance)
{
    const float tol2 = tolerance * tolerance;
    return XJDuplicateNodesImpl::Merge(indices, numIndices, coordinates, numCoordinates,
                                       componentOrder, __LINE__,
                                       [tol2](const XJVector& a, const XJVector& b) {
                                           return XJVector::DistanceSquared(a, b) < tol2;
                                       });
}

int XJCompactPolygonIndices(const int* source, int count, bool closed, int* destination)
{
    if (count < 2 || !source || !destination)
        return 0;

    if (!closed)
    {
        int i = 1;
        while (i < count && source[i] == source[0])
            ++i;
        if (i == count)
            return 0;
        // memmove: the destination may overlap the source.
        if (destination != source)
            std::memmove(destination, source, sizeof(int) * static_cast<size_t>(count));
        return count;
    }

    // Each write lands at or before the position being read, so compacting
    // in place (or toward the front) never overwrites an unread index.
    int written = 0;
    int first = 0;
    for (int i = 0; i + 1 < count; ++i)
    {
        const int v = source[i];
        if (v != source[i + 1])
        {
            if (written == 0)
                first = v;
            destination[written++] = v;
        }
    }
    if (written == 0)
        return 0;
    const int last = source[count - 1];
    if (last != first)
        destination[written++] = last;
    return written;
}

bool XJCompactPolygonList(int* indices, int totalCount, unsigned char* sizes, int numPolygons,
                          bool closed, int& newTotal, int& newNumPolygons)
{
    newTotal = totalCount;
    newNumPolygons = numPolygons;
    if (numPolygons > 0 && (!indices || !sizes))
        return false;

    // Sizes that run past the index list would read beyond it.
    long long needed = 0;
    for (int j = 0; j < numPolygons; ++j)
        needed += sizes[j];
    if (needed > totalCount)
        return false;

    int readPos = 0;
    int writePos = 0;
    int kept = 0;
    for (int j = 0; j < numPolygons; ++j)
    {
        const int n = sizes[j];
        const int m = XJCompactPolygonIndices(indices + readPos, n, closed, indices + writePos);
        readPos += n;
        if (m > 0)
        {
            sizes[kept++] = static_cast<unsigned char>(m);
            writePos += m;
        }
    }
    newTotal = writePos;
    newNumPolygons = kept;
    return newTotal != totalCount || newNumPolygons != numPolygons;
}
