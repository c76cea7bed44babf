/* vis_elemdatstore.h - the record store's own steps for the element data
 * code that fills many records at once (not part of the kit's calls).
 */
#ifndef VIS_ELEMDATSTORE_H
#define VIS_ELEMDATSTORE_H

#include <stddef.h>

struct vis_ElemDat;

namespace vis_elemdatimpl
{
struct Record
{
    int n;
    int packed; /* 1: the record and re lie in one of the object's blocks;
                   2: the record alone does (re made anew since) */
    void* re;
    void* im;
};

/* Records made many at a time, one after another in blocks chained from
   the first, instead of an allocation each. */
struct Batch
{
    struct vis_ElemDat* p;
    void* first; /* the chain, NULL while empty */
    void* last;
    size_t used, room; /* bytes of the last block */
};

void batchBegin(Batch& b, struct vis_ElemDat* p);
/* A real record of n values (n >= 0; none reads as one zero) with zeroed
   room for at least `room` values, not entered into the store. NULL on a
   failed allocation, with ierr set. */
Record* batchRecord(Batch& b, int n, int room, const char* name);
/* the bytes batchRecord takes for such a record */
size_t batchRecordBytes(const Batch& b, int n, int room);
/* Room for records of `bytes` in all (batchRecordBytes summed) in one block,
   made present at once, when the batch's last block cannot take them;
   false with ierr set on a failed allocation. */
bool batchReserve(Batch& b, size_t bytes, const char* name);
/* Enters the batch's records under their keys (element ids and
   sub-entities), which the store must not hold, as vis_ElemDatSetDatadv
   would make them one after another; the store then owns their blocks. */
void batchEnter(Batch& b, size_t num, const int* ids, const int* nos, Record* const* recs);
/* frees the blocks of a batch never entered */
void batchFree(Batch& b);
} // namespace vis_elemdatimpl

#endif
