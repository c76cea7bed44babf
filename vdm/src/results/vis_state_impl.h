/* vis_state_impl.h - helpers shared by the sources of vis_State. */
#ifndef VIS_STATE_IMPL_H
#define VIS_STATE_IMPL_H

#include "vis_state.h"

#include <stddef.h>
#include <stdint.h>

#include <vector>

namespace vis_stateimpl
{
/* reports and stores the code in ierr */
void fail(vis_State* s, const char* name, int code, const char* format, ...);
/* reports only */
void report(const char* name, int code, const char* format, ...);

int valuesPerPoint(int datatype);
/* the narrowing of a value read in double to the float a read gives */
float narrow(double v);
bool isFaceEdge(const vis_State* s);
bool offsetLayout(const vis_State* s);
bool deriving(const vis_State* s);
/* a derived quantity that reads give in one loop, one value an entity */
bool fastReadable(const vis_State* s);
int64_t entStart(const vis_State* s, int k);
int64_t entEnd(const vis_State* s, int k);
/* 0 on success, else the SYS_ERROR code of the failure */
int layout(vis_State* s);
/* realFilled: the caller writes every real value of a new float array
   itself, so that array is not cleared first */
int layoutFor(vis_State* s, bool realFilled);
/* vis_StateClear; realFilled as for layoutFor (an array held before is
   cleared all the same) */
void clearState(vis_State* s, bool realFilled);
/* sections a read of element k hands over */
int readSections(const vis_State* s, int k);
/* points of one face or edge of element id: 1, or its node count */
int facePoints(vis_State* s, int id, int no);
/* flagged faces (edges) of element id in increasing number */
std::vector<int> flaggedFaces(vis_State* s, int id);
int faceCount(vis_State* s, int id);
/* one entity into out; returns the numbers written */
int64_t readEntity(vis_State* s, int k, float* out);
int64_t readEntitydv(vis_State* s, int k, double* out);
/* face or edge state branches */
bool faceLayout(vis_State* s);
void faceStore(vis_State* s, int id, const float* f, const double* d);
int64_t faceRead(vis_State* s, int k, float* f, double* d, const char* name, bool* stop);
int64_t faceReadOne(vis_State* s, int k, int no, float* f, double* d, const char* name);
void faceNumbers(vis_State* s, int k, int* nchild);
/* Entities 1..nument from records of `per` values each, as a
   vis_StateSetDatadv of each record would store them; false, having done
   nothing, where the state is not of that kind (faces, edges, complex
   modes). A failure to lay out the state is reported and gives true. */
bool storeRecords(vis_State* s, const double* values, int per, const char* name);
/* The same for entities first .. first + count - 1 from records that lie
   stride bytes apart, each holding its per values as doubles of the
   machine's order (not aligned), as a binary state file keeps them */
bool storeRecordBytes(vis_State* s, int first, int count, const char* src, size_t stride,
                      int per, const char* name);
/* Flags all 0 (a new or cleared state) or all 1 (a state filled whole)
   point into an array shared, read only, by the states of as many
   entities or fewer. shareFlags makes the flags of s all `value` so;
   ownFlags gives s flags of its own to change, as they were, and returns
   them (NULL where memory fails, the flags left as they were); copyFlags
   gives s the flags of source; dropFlags lets them go. */
bool shareFlags(vis_State* s, int value);
unsigned char* ownFlags(vis_State* s);
bool copyFlags(vis_State* s, const vis_State* source);
void dropFlags(vis_State* s);
/* the flags are shared and all 1: storing values changes none */
bool flagsAllSet(const vis_State* s);
/* ownFlags, the shortage reported under name where memory fails */
unsigned char* changeFlags(vis_State* s, const char* name);
/* sets the flag of entity id; false, reported, where memory fails */
bool setFlag(vis_State* s, int id);
/* for tests: whole arrays copied with the baseline instruction set only */
void keepBaselineCopies(bool on);
} // namespace vis_stateimpl

#endif
