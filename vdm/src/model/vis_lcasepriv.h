/* vis_lcasepriv.h - private: helpers shared by the two halves of the load
 * case. Only the load case sources include it.
 */
#ifndef VIS_LCASEPRIV_H
#define VIS_LCASEPRIV_H

struct vis_LCase;
struct vis_LCaseIter;
struct vsy_HashTable;

namespace vis_lcaseimpl
{
extern const int concComp[6];
extern const int distComp[10];
extern const int elemComp[2];
void fail(vis_LCase* p, const char* name, int code, const char* format, ...);
void memFail(vis_LCase* p, const char* name);
void* lookup(vsy_HashTable* h, int key);
/* ascending keys, freed by the caller */
int* sortedKeys(vsy_HashTable* h, int* n);
void startIter(vis_LCaseIter* it, vsy_HashTable* h);
void nextIter(vis_LCaseIter* it, int* index);
void putParts(vis_LCase* p, int m, double** vr, double** vi, const double* values, const char* name);
void getParts(const vis_LCase* p, int m, const double* vr, const double* vi, double* values);
} // namespace vis_lcaseimpl

#endif
