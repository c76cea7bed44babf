/* vdm_readutil.h - what many kit readers need once their own file is
 * parsed: model datasets filled from kit objects by kind, node ids turned
 * into indices with the first undefined connection, renumbering of
 * appended ids, and small conversions.
 */
#ifndef VDM_READUTIL_H
#define VDM_READUTIL_H

#include <stdio.h>

struct vdm_Library;
struct vdm_Dataset;
struct vis_Connect;
struct vis_IdTran;
struct vis_GridFun;
struct vis_GProp;
struct vis_Units;
struct vsy_HashTable;
struct vsy_List;

/* Fills the buffer for a kind whose object is given and sets filled to 1;
   any other kind leaves both alone. Analytic-surface kinds are filled
   and leave filled 0. */
void vdm_LibraryReadModelDataset(
    struct vis_Connect* connect, struct vsy_HashTable* coordsys, struct vsy_HashTable* elemsets,
    struct vsy_HashTable* nodesets, struct vsy_HashTable* entsets, struct vsy_HashTable* mprop,
    struct vsy_HashTable* eprop, struct vsy_HashTable* tcurve, struct vsy_HashTable* rcase,
    struct vsy_HashTable* icase, struct vsy_HashTable* lcase, struct vsy_HashTable* mcase,
    struct vsy_HashTable* asurf, struct vsy_HashTable* cpair, struct vsy_List* sprop,
    struct vis_GProp* gprop, struct vis_Units* units, int kind, int id, int dbl, void* values,
    int* filled);

void vdm_IdTranIdsToIndices(struct vis_IdTran* a, struct vis_IdTran* b);
/* element and nodeid receive the first element with a node id below 1 or
   unknown to the node list, 0 when none */
void vdm_ConnectResolveNodeIds(struct vis_Connect* connect, struct vis_IdTran* nodes,
                               int* element, int* nodeid);
/* "Undefined element connection, element= %d, index= %d, node= %d";
   returns SYS_ERROR_OPERATION */
int vdm_ReportUndefConnect(struct vis_IdTran* elems, int element, int nodeid, const char* fn);
/* status 0 all resolved, 1 a table entry missing, 2 systems left that
   refer to each other or to missing systems */
void vdm_CoordSysResolveAll(struct vsy_HashTable* coordsys, struct vis_IdTran* ids,
                            struct vis_GridFun* gridfun, int* status);
void vdm_ConnectNodesToGlobal(struct vis_Connect* connect, struct vsy_HashTable* coordsys);
void vdm_LibraryUniqueName(struct vdm_Library* lib, struct vdm_Dataset* dataset, int* n);

/* mode 0 add the offset, 1 the first id met takes the offset, 2 replace */
void vdm_IdOffsetCombine(int mode, int offset, int* first, int* id);
void vdm_IdRangeCombine(int mode, const int offset[2], int first[2], int id[2]);
void vdm_IdOffsetCombine3(int mode, const int offset[3], int first[3], int id[3]);

void vdm_TrimFixedText(const char* text, int width, char* out);
void vdm_DofDigits(int code, int flags[6]);
void vdm_DataTypeFill(void* buffer, int count, int type, int flag);
void vdm_IntsUnsetToZero(int* values, int n);
void vdm_DoublesUnsetToZero(double* values, int n);
void vdm_UnitsDatasetValues(struct vis_Units* units, int kind, void* values, int* flag);
/* values hold c values per node of the element, corners given */
void vdm_ElemMidsideFill(int shape, int maxi, int maxj, int c, float* values);
void vdm_FileCheckText(FILE* file, int length, int* code);
/* out holds 32 characters */
void vdm_ElemFeatureName(int feature, int sub, char* out);
void vdm_SortIndex(int n, int* keys, int* index);
void vdm_IdLookup(int mode, int n, const int* keys, const int* values, int id, int* out);

#endif
