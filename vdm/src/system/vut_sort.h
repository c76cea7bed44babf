/* vut_sort.h - sorting, searching and profile renumbering of the reading kit.
 *
 * The sorts are one in-place heap sort: ascending unless stated, the order
 * of equal keys is not kept, a companion array moves with its keys, and n
 * of 1 or less changes nothing.
 */
#ifndef VUT_SORT_H
#define VUT_SORT_H

#include <stdint.h>

void vut_sortInt(int n, int* keys);
void vut_sortFloat(int n, float* keys);
void vut_sortDouble(int n, double* keys);
void vut_heapSortInt(int n, int* keys, int* companion);
void vut_heapSortLong(int n, int64_t* keys, int* companion);
void vut_heapSortIntDouble(int n, int* keys, double* companion);
void vut_heapSortFloat(int n, float* keys, int* companion);
void vut_heapSortDouble(int n, double* keys, int* companion);
void vut_heapSortDoubleLong(int n, double* keys, int64_t* companion);
/* Largest magnitude first. */
void vut_heapSortAbsDouble(int n, double* keys, int* companion);
/* Byte-wise ascending (strcmp). */
void vut_heapSortString(int n, char** keys, int* companion);
/* For id lists made of disjoint ascending runs (n up to 1000; above that a
   plain vut_sortInt): sorts the runs, not a general sort. */
void vut_sortIntRuns(int n, int* keys);

/* Searches in ascending arrays. */
void vut_bsearchInt(int n, const int* a, int value, int* position);
/* Equal element, else the nearer neighbour (the lower on a tie), else the
   first or last element; -1 for an empty array. */
void vut_bsearchFloat(int n, const float* a, int* position, float value);
void vut_bsearchDouble(int n, const double* a, int* position, double value);

/* Profile-reducing renumbering of a graph with nodes 1..n (Sloan 1986).
 * Arrays are indexed from 1 as the graph is: the neighbours of node i are
 * adjacency[offsets[i]] .. adjacency[offsets[i+1]-1] (offsets[1..n+1]);
 * newnum[1..n] receives the new numbers (identity when the profile would
 * not drop); work holds 3*(n+2) ints. */
void vut_renumberProfile(int n, const int* adjacency, const int64_t* offsets, int* newnum,
                         int* work, int64_t* oldprofile, int64_t* newprofile);

/* Rooted level structure over the nodes whose mark is 0: levellist[1..]
 * holds the nodes level by level, level k spans levellist[levelstart[k]] ..
 * levellist[levelstart[k+1]-1] for k = 1..depth. The build stops as soon as
 * the width reaches widthlimit. Marks are back at 0 on return. */
void vut_rootedLevels(int root, int widthlimit, const int* adjacency, const int64_t* offsets,
                      int* mark, int* levellist, int* levelstart, int* depth, int* width);

#endif
