/* vis_icase.h - initial-condition case: per node, initial values (type 1)
 * and initial time derivatives (type 2) of degree-of-freedom tags 1..31.
 * Each node record packs the values of a type in ascending tag order, with
 * bit tag-1 of the type's mask set for every tag that holds one.
 */
#ifndef VIS_ICASE_H
#define VIS_ICASE_H

struct vsy_HashTable;
struct vis_Group;

#define VIS_ICASE 2340

typedef struct vis_ICaseNode
{
    int maxtag[2];
    int num[2];
    unsigned int mask[2];
    double* values[2];
} vis_ICaseNode;

typedef struct vis_ICase
{
    int ierr;
    int maxspvindex[2];
    struct vsy_HashTable* nodes;
    int icid;
    char* name;
} vis_ICase;

vis_ICase* vis_ICaseBegin(void);
void vis_ICaseInit(vis_ICase* p);
void vis_ICaseTerm(vis_ICase* p);
void vis_ICaseEnd(vis_ICase* p);
int vis_ICaseError(vis_ICase* p);
void vis_ICaseSetSPVdv(vis_ICase* p, int index, int type, int ntags, const int* tags, const double* values);
void vis_ICaseSetSPV(vis_ICase* p, int index, int type, int ntags, const int* tags, const float* values);
/* tags and values hold up to 31 entries */
void vis_ICaseSPVdv(vis_ICase* p, int index, int type, int* ntags, int* tags, double* values);
void vis_ICaseSPV(vis_ICase* p, int index, int type, int* ntags, int* tags, float* values);
void vis_ICaseSPVType(vis_ICase* p, int index, int* num, int* types);
void vis_ICaseSPVNum(vis_ICase* p, int type, int* num);
void vis_ICaseSPVMax(vis_ICase* p, int type, int* max);
void vis_ICaseSPVUseTag(vis_ICase* p, int type, int* num, int* tags);
void vis_ICaseNodeGroup(vis_ICase* p, struct vis_Group* in, struct vis_Group* out);
void vis_ICaseClear(vis_ICase* p);
void vis_ICaseAnySPV(vis_ICase* p, int* flag);
void vis_ICaseSetId(vis_ICase* p, int id);
void vis_ICaseGetId(vis_ICase* p, int* id);
void vis_ICaseSetName(vis_ICase* p, const char* name);
/* name holds 81 characters */
void vis_ICaseGetName(vis_ICase* p, char* name);
void vis_ICasePrint(vis_ICase* p);

#endif
