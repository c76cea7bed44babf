/* vis_userids.h - the numbers a writer puts into its file for nodes and
 * elements: their user ids when these are unique, else their indices.
 *
 * The mesh is reached through its query table only (slot 1 counts, slot 6
 * node values, slot 7 element values; value type 10 is the user id). A
 * flag is 0 when the user ids of that kind are free of repeats, 1 when the
 * indices must be written instead.
 */
#ifndef VIS_USERIDS_H
#define VIS_USERIDS_H

struct vis_GridFun;

void vis_GridFunCheckUserIds(struct vis_GridFun* gf, int* nodeflag, int* elemflag);
/* ix and ids may be the same array; a zero index is left as it is */
void vis_GridFunNodeUserIds(struct vis_GridFun* gf, int flag, int n, const int* ix, int* ids);
void vis_GridFunElemUserIds(struct vis_GridFun* gf, int flag, int n, const int* ix, int* ids);

#endif
