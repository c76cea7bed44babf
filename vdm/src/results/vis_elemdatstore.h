/* vis_elemdatstore.h - the record store's own steps for the element data
 * code that fills many records at once (not part of the kit's calls).
 */
#ifndef VIS_ELEMDATSTORE_H
#define VIS_ELEMDATSTORE_H

struct vis_ElemDat;

namespace vis_elemdatimpl
{
/* A new real record of n values (n >= 0; none reads as one zero) for
   (id, no), which the store must not hold yet: a record made and filled as
   vis_ElemDatSetDatadv would, without its checks. False on a failed
   allocation, with ierr set. */
bool addRecord(struct vis_ElemDat* p, int id, int no, int n, const double* v, const char* name);
/* asks the memory for the slot of (id, no) ahead of its addRecord */
void prefetchRecord(const struct vis_ElemDat* p, int id, int no);
} // namespace vis_elemdatimpl

#endif
