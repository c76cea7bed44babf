/*
 * Sorts arrays in place, searches ascending ones and renumbers graph nodes to shorten the matrix
 * profile. The sorts share one heap sort template and differ in key type, ordering and whether a
 * second array travels with the keys. The renumbering takes one connected component at a time:
 * level structures from several roots yield two nodes far apart, and numbering spreads from one of
 * them by priority. The level builder takes the array of new numbers as its marks, so numbered
 * nodes are closed to it.
 */
#include "vut_sort.h"

#include <limits.h>
#include <math.h>
#include <string.h>

namespace vut_sortimpl
{
// Companion type of the sorts that move keys alone. They pass a null pointer, and the overload and
// specialisation for this type never touch it.
struct NoCompanion
{
};

template <typename C>
inline void companionMove(C* comp, int64_t to, int64_t from)
{
    comp[to] = comp[from];
}
inline void companionMove(NoCompanion*, int64_t, int64_t)
{
}

// Holds a companion element aside while its slot is overwritten.
template <typename C>
struct CompanionValue
{
    C value;
    void load(const C* comp, int64_t at) { value = comp[at]; }
    void store(C* comp, int64_t at) const { comp[at] = value; }
};
template <>
struct CompanionValue<NoCompanion>
{
    void load(const NoCompanion*, int64_t) {}
    void store(NoCompanion*, int64_t) const {}
};

/* Sifts position i (1-based) down a heap of m elements: the element moves
   down while a child ranks above it, taking the higher-ranking child. */
template <typename K, typename C, typename Above>
inline void siftDown(K* key, C* comp, int64_t i, int64_t m, Above above)
{
    K k = key[i - 1];
    CompanionValue<C> c;
    c.load(comp, i - 1);
    // The children of 1-based position i are 2i and 2i+1, stored at key[2i-1] and key[2i]. The
    // 64-bit index keeps the doubling from overflowing.
    while (2 * i <= m)
    {
        int64_t j = 2 * i;
        if (j < m && above(key[j], key[j - 1]))
            j++;
        if (!above(key[j - 1], k))
            break;
        key[i - 1] = key[j - 1];
        companionMove(comp, i - 1, j - 1);
        i = j;
    }
    key[i - 1] = k;
    c.store(comp, i - 1);
}

template <typename K, typename C, typename Above>
void heapSort(int n, K* key, C* comp, Above above)
{
    if (n <= 1)
        return;
    for (int64_t i = n / 2; i >= 1; i--)
        siftDown(key, comp, i, n, above);
    // The root ranks highest and goes behind the shrinking heap, so ordering by greater ends
    // ascending: 3, 1, 2 becomes 2, 1, 3 and then 1, 2, 3.
    for (int64_t m = n; m >= 2; m--)
    {
        K k = key[0];
        key[0] = key[m - 1];
        key[m - 1] = k;
        CompanionValue<C> c;
        c.load(comp, 0);
        companionMove(comp, 0, m - 1);
        c.store(comp, m - 1);
        siftDown(key, comp, 1, m - 1, above);
    }
}

template <typename T>
inline bool greater(T a, T b)
{
    return a > b;
}

template <typename T>
void bsearchNearest(int n, const T* a, int* position, T value)
{
    if (n <= 0)
    {
        *position = -1;
        return;
    }
    int lo = 0, hi = n - 1;
    while (lo <= hi)
    {
        int mid = lo + (hi - lo) / 2;
        if (a[mid] == value)
        {
            *position = mid;
            return;
        }
        if (a[mid] < value)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    /* lo is now where the value would be inserted. */
    if (lo <= 0)
        *position = 0;
    else if (lo >= n)
        *position = n - 1;
    else
    {
        // Here a[lo - 1] < value < a[lo]. In {1, 4} the value 2.5 lies 1.5 from both, and the
        // strict test keeps index 0.
        double below = (double)value - (double)a[lo - 1];
        double above = (double)a[lo] - (double)value;
        *position = above < below ? lo : lo - 1;
    }
}

inline int degree(const int64_t* offsets, int node)
{
    return (int)(offsets[node + 1] - offsets[node]);
}
} // namespace vut_sortimpl

void vut_sortInt(int n, int* keys)
{
    vut_sortimpl::heapSort(n, keys, (vut_sortimpl::NoCompanion*)NULL,
                           vut_sortimpl::greater<int>);
}

void vut_sortFloat(int n, float* keys)
{
    vut_sortimpl::heapSort(n, keys, (vut_sortimpl::NoCompanion*)NULL,
                           vut_sortimpl::greater<float>);
}

void vut_sortDouble(int n, double* keys)
{
    vut_sortimpl::heapSort(n, keys, (vut_sortimpl::NoCompanion*)NULL,
                           vut_sortimpl::greater<double>);
}

void vut_heapSortInt(int n, int* keys, int* companion)
{
    vut_sortimpl::heapSort(n, keys, companion, vut_sortimpl::greater<int>);
}

void vut_heapSortLong(int n, int64_t* keys, int* companion)
{
    vut_sortimpl::heapSort(n, keys, companion, vut_sortimpl::greater<int64_t>);
}

void vut_heapSortIntDouble(int n, int* keys, double* companion)
{
    vut_sortimpl::heapSort(n, keys, companion, vut_sortimpl::greater<int>);
}

void vut_heapSortFloat(int n, float* keys, int* companion)
{
    vut_sortimpl::heapSort(n, keys, companion, vut_sortimpl::greater<float>);
}

void vut_heapSortDouble(int n, double* keys, int* companion)
{
    vut_sortimpl::heapSort(n, keys, companion, vut_sortimpl::greater<double>);
}

void vut_heapSortDoubleLong(int n, double* keys, int64_t* companion)
{
    vut_sortimpl::heapSort(n, keys, companion, vut_sortimpl::greater<double>);
}

void vut_heapSortAbsDouble(int n, double* keys, int* companion)
{
    /* A heap on the smaller magnitude leaves the largest magnitudes in front. */
    vut_sortimpl::heapSort(n, keys, companion,
                           [](double a, double b) { return fabs(a) < fabs(b); });
}

void vut_heapSortString(int n, char** keys, int* companion)
{
    vut_sortimpl::heapSort(n, keys, companion,
                           [](const char* a, const char* b) { return strcmp(a, b) > 0; });
}

// Sorts the runs by first value with their lengths as companions, then rebuilds the keys: 7 8 9 2
// 3 gives the runs (7, 3) and (2, 2), and these give 2 3 7 8 9.
void vut_sortIntRuns(int n, int* keys)
{
    if (n <= 1)
        return;
    // The run tables hold 1000 entries, and in the worst case each key is a run of its own.
    if (n > 1000)
    {
        vut_sortInt(n, keys);
        return;
    }
    int first[1000];
    int length[1000];
    int runs = 0;
    for (int i = 0; i < n;)
    {
        int len = 1;
        // INT_MAX ends a run because adding 1 to it would overflow.
        while (i + len < n && keys[i + len - 1] != INT_MAX && keys[i + len] == keys[i + len - 1] + 1)
            len++;
        first[runs] = keys[i];
        length[runs] = len;
        runs++;
        i += len;
    }
    vut_heapSortInt(runs, first, length);
    int k = 0;
    for (int r = 0; r < runs; r++)
    {
        for (int j = 0; j < length[r]; j++)
            keys[k++] = first[r] + j;
    }
}

// Exact match only: an absent value or n of 0 gives -1. Among duplicates any index may come back.
void vut_bsearchInt(int n, const int* a, int value, int* position)
{
    int lo = 0, hi = n - 1;
    while (lo <= hi)
    {
        int mid = lo + (hi - lo) / 2;
        if (a[mid] == value)
        {
            *position = mid;
            return;
        }
        if (a[mid] < value)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    *position = -1;
}

void vut_bsearchFloat(int n, const float* a, int* position, float value)
{
    vut_sortimpl::bsearchNearest(n, a, position, value);
}

void vut_bsearchDouble(int n, const double* a, int* position, double value)
{
    vut_sortimpl::bsearchNearest(n, a, position, value);
}

// Breadth-first walk with levellist as both queue and result. Any nonzero mark keeps a node out,
// which lets the renumbering pass its node states. The root's own mark is not tested, so it must
// be 0 beforehand.
void vut_rootedLevels(int root, int widthlimit, const int* adjacency, const int64_t* offsets,
                      int* mark, int* levellist, int* levelstart, int* depth, int* width)
{
    mark[root] = 1;
    levellist[1] = root;
    int count = 1;
    int levels = 1;
    int wide = 1;
    levelstart[1] = 1;
    int begin = 1; /* first entry of the last level */
    for (;;)
    {
        int end = count; /* last entry of the last level */
        for (int p = begin; p <= end; p++)
        {
            int node = levellist[p];
            for (int64_t k = offsets[node]; k < offsets[node + 1]; k++)
            {
                int nbr = adjacency[k];
                if (mark[nbr] == 0)
                {
                    mark[nbr] = 1;
                    levellist[++count] = nbr;
                }
            }
        }
        int size = count - end;
        if (size == 0)
            break;
        levels++;
        levelstart[levels] = end + 1;
        begin = end + 1;
        if (size > wide)
            wide = size;
        /* A structure as wide as the limit cannot win: no need to finish it. */
        if (wide >= widthlimit)
            break;
    }
    // Closes the last level for callers. A chain of n nodes has n levels from its end, so
    // levelstart must reach index n + 1.
    levelstart[levels + 1] = count + 1;
    // Only listed nodes are reset; other marks keep the caller's values.
    for (int p = 1; p <= count; p++)
        mark[levellist[p]] = 0;
    *depth = levels;
    *width = wide;
}

// Per component: start at a node of least degree, move it outward and find an end node, rank all
// by distance from the end, then number from the start. Each edge must be listed at both its
// nodes. An n of 0 or less leaves newnum alone.
void vut_renumberProfile(int n, const int* adjacency, const int64_t* offsets, int* newnum,
                         int* work, int64_t* oldprofile, int64_t* newprofile)
{
    using vut_sortimpl::degree;
    *oldprofile = 0;
    *newprofile = 0;
    if (n <= 0)
        return;

    /* Three lists: level list; level starts, later priorities by node;
       candidates, later distances by node, then the queue. */
    int* levellist = work;
    int* levelstart = work + (n + 2);
    int* list3 = work + 2 * (n + 2);
    // The storage is shared: priority overwrites levelstart, and candidates, distances and queue
    // follow each other in list3. This fixes the order of the steps below.
    int* priority = levelstart;

    /* newnum is the state of each node: 0 inactive, PREACTIVE, ACTIVE, or
       its new number once numbered. */
    const int PREACTIVE = -1;
    const int ACTIVE = -2;
    for (int i = 1; i <= n; i++)
        newnum[i] = 0;

    int next = 1;
    /* The least degree among unnumbered nodes never falls, so the search for
       each start node resumes where the last one stopped. */
    int mindeg = INT_MAX;
    for (int i = 1; i <= n; i++)
    {
        if (degree(offsets, i) < mindeg)
            mindeg = degree(offsets, i);
    }
    int scan = 1;

    while (next <= n)
    {
        while (scan <= n && !(newnum[scan] == 0 && degree(offsets, scan) == mindeg))
            scan++;
        // No unnumbered node of this degree is left. Since next <= n some node is still 0, so the
        // new minimum is found.
        if (scan > n)
        {
            mindeg = INT_MAX;
            for (int i = 1; i <= n; i++)
            {
                if (newnum[i] == 0 && degree(offsets, i) < mindeg)
                    mindeg = degree(offsets, i);
            }
            scan = 1;
            continue;
        }
        int start = scan;

        int sdepth, swidth;
        vut_rootedLevels(start, INT_MAX, adjacency, offsets, newnum, levellist, levelstart,
                         &sdepth, &swidth);
        int compsize = levelstart[sdepth + 1] - 1;
        int end = start;

        // Each restart needs a strictly deeper structure, so the loop ends.
        for (bool restart = true; restart;)
        {
            restart = false;
            /* One candidate per degree from the last level, by ascending degree. */
            int ncand = 0;
            for (int p = levelstart[sdepth]; p < levelstart[sdepth + 1]; p++)
            {
                int node = levellist[p];
                int d = degree(offsets, node);
                bool seen = false;
                for (int c = 0; c < ncand && !seen; c++)
                    seen = degree(offsets, list3[c]) == d;
                if (!seen)
                    list3[ncand++] = node;
            }
            for (int c = 1; c < ncand; c++)
            {
                int node = list3[c];
                int d = degree(offsets, node);
                int j = c;
                for (; j > 0 && degree(offsets, list3[j - 1]) > d; j--)
                    list3[j] = list3[j - 1];
                list3[j] = node;
            }

            // No level holds more than compsize nodes, so the first candidate is built in full and
            // either restarts the search or becomes the end node. Later ones count only if
            // strictly narrower.
            int widthbound = compsize + 1;
            for (int c = 0; c < ncand; c++)
            {
                int h = list3[c];
                int hdepth, hwidth;
                vut_rootedLevels(h, widthbound, adjacency, offsets, newnum, levellist, levelstart,
                                 &hdepth, &hwidth);
                if (hwidth < widthbound)
                {
                    // After this break the arrays hold the structure rooted at h, whose last level
                    // the next round reads.
                    if (hdepth > sdepth)
                    {
                        start = h;
                        sdepth = hdepth;
                        restart = true;
                        break;
                    }
                    end = h;
                    widthbound = hwidth;
                }
            }
        }

        /* Distances from the end node, then the initial priorities. */
        int edepth, ewidth;
        vut_rootedLevels(end, INT_MAX, adjacency, offsets, newnum, levellist, levelstart, &edepth,
                         &ewidth);
        int* distance = list3;
        for (int lev = 1; lev <= edepth; lev++)
        {
            for (int p = levelstart[lev]; p < levelstart[lev + 1]; p++)
                distance[levellist[p]] = lev - 1;
        }
        for (int p = 1; p <= compsize; p++)
        {
            int node = levellist[p];
            // Far from the end and of low degree ranks high: distance 5 and degree 3 give 5 - 2 *
            // 4 = -3. This overwrites levelstart, so the distances must be complete.
            priority[node] = distance[node] - 2 * (degree(offsets, node) + 1);
        }

        // The distances now live in the priorities, so their storage can hold the queue. A node
        // enters once, when its state leaves 0, so n entries suffice.
        int* queue = list3;
        int queued = 1;
        queue[0] = start;
        newnum[start] = PREACTIVE;
        while (queued > 0)
        {
            int best = 0;
            for (int j = 1; j < queued; j++)
            {
                if (priority[queue[j]] > priority[queue[best]])
                    best = j;
            }
            int node = queue[best];
            queue[best] = queue[--queued];

            // A preactive node has not yet raised its neighbours; an active one did so when it was
            // activated.
            if (newnum[node] == PREACTIVE)
            {
                for (int64_t k = offsets[node]; k < offsets[node + 1]; k++)
                {
                    int nbr = adjacency[k];
                    priority[nbr] += 2;
                    if (newnum[nbr] == 0)
                    {
                        newnum[nbr] = PREACTIVE;
                        queue[queued++] = nbr;
                    }
                }
            }
            newnum[node] = next++;

            for (int64_t k = offsets[node]; k < offsets[node + 1]; k++)
            {
                int nbr = adjacency[k];
                if (newnum[nbr] != PREACTIVE)
                    continue;
                // Activation gives back 2 of the points the degree took off, to the node and its
                // neighbours, which draws nodes near the numbered front forward.
                priority[nbr] += 2;
                newnum[nbr] = ACTIVE;
                for (int64_t m = offsets[nbr]; m < offsets[nbr + 1]; m++)
                {
                    int far = adjacency[m];
                    priority[far] += 2;
                    if (newnum[far] == 0)
                    {
                        newnum[far] = PREACTIVE;
                        queue[queued++] = far;
                    }
                }
            }
        }
    }

    // A node adds its distance back to its lowest neighbour if that comes first: node 5 with
    // lowest neighbour 2 adds 3. The n added later counts the diagonal.
    int64_t oldp = 0, newp = 0;
    for (int i = 1; i <= n; i++)
    {
        if (offsets[i + 1] <= offsets[i])
            continue;
        int minold = INT_MAX, minnew = INT_MAX;
        for (int64_t k = offsets[i]; k < offsets[i + 1]; k++)
        {
            int nbr = adjacency[k];
            if (nbr < minold)
                minold = nbr;
            if (newnum[nbr] < minnew)
                minnew = newnum[nbr];
        }
        if (minold < i)
            oldp += i - minold;
        if (minnew < newnum[i])
            newp += newnum[i] - minnew;
    }
    oldp += n;
    newp += n;
    // The old numbering returns only if strictly better; on a tie the new one stays.
    if (oldp < newp)
    {
        for (int i = 1; i <= n; i++)
            newnum[i] = i;
        newp = oldp;
    }
    *oldprofile = oldp;
    *newprofile = newp;
}
