/* vis_idtran.h - lists of entity ids by position (1-based).
 *
 * Layout of vis_IdTran:
 *   ierr      SYS_ERROR code of the last failure
 *   nument    entries; raised to the highest index set
 *   maxent    capacity of ids and entids (maxent + 1 entries each, entry 0
 *             unused and 0); 0 when neither exists
 *   setent    highest index set; ids above it read 0
 *   isort     1 while sorttype and the sorted copy are current
 *   sorttype  0 uniform (every id = offset), 1 range (offset + i - 1),
 *             2 ascending array, 3 unsorted array with sortids/sortins
 *   offset    the first id of modes 0 and 1
 *   ids       modes 2 and 3: the id of each entry
 *   entids    sub-entity (face, edge) number of each entry, once any is set
 *   sortids   mode 3: the nument ids ascending; sortins: the 0-based
 *             position of each of them in the list
 *   name      up to 80 characters, once set
 *   tag, mark, user, type, spec   stored for the caller only
 *   enttype, subtype   parent (0, 1 node, 4 element) and child (0, 2 edge,
 *             3 face) entity types
 *   nblock, blockstep, blocks   reverse lookup: block k holds the index of
 *             each id k*65536 .. k*65536 + 65535 (0 for none); nblock is
 *             16, 256, 4096 or 65536 (blockstep 0..3, -1 before any)
 *   indexed   1 while the reverse lookup is built and kept current
 *   uprop     attached user values; released only by vis_IdTranFreeUProp
 *
 * Numbering 1..n, n..n+k and one id for all cost no array; the reverse
 * lookup is one shift and two loads.
 */
#ifndef VIS_IDTRAN_H
#define VIS_IDTRAN_H

struct vis_UProp;
struct vis_Group;

typedef struct vis_IdTran
{
    int ierr;
    int nument;
    int maxent;
    int setent;
    int isort;
    int sorttype;
    int offset;
    int* ids;
    int* entids;
    int* sortids;
    int* sortins;
    char* name;
    int tag;
    int mark;
    void* user;
    int enttype;
    int subtype;
    int type;
    int spec;
    int nblock;
    int blockstep;
    int** blocks;
    int indexed;
    struct vis_UProp* uprop;
    int qualcode; /* dataset qualifier naming the list, 0: its own text */
} vis_IdTran;

vis_IdTran* vis_IdTranBegin(void);
void vis_IdTranInit(vis_IdTran* t);
void vis_IdTranTerm(vis_IdTran* t);
void vis_IdTranEnd(vis_IdTran* t);
int vis_IdTranError(vis_IdTran* t);
void vis_IdTranDef(vis_IdTran* t, int nument);
void vis_IdTranClear(vis_IdTran* t);
void vis_IdTranInq(const vis_IdTran* t, int* nument);
void vis_IdTranSetEntType(vis_IdTran* t, int parenttype, int childtype);
void vis_IdTranGetEntType(const vis_IdTran* t, int* parenttype, int* childtype);
void vis_IdTranSetName(vis_IdTran* t, const char* name);
/* name holds at least 81 characters */
void vis_IdTranGetName(const vis_IdTran* t, char* name);
void vis_IdTranSetTag(vis_IdTran* t, int tag);
void vis_IdTranGetTag(const vis_IdTran* t, int* tag);
void vis_IdTranSetMark(vis_IdTran* t, int mark);
void vis_IdTranGetMark(const vis_IdTran* t, int* mark);
void vis_IdTranSetListType(vis_IdTran* t, int type);
void vis_IdTranGetListType(const vis_IdTran* t, int* type);
/* the set's Type, declared as its dataset's "Type" attribute */
void vis_IdTranSetType(vis_IdTran* t, int type);
void vis_IdTranSetSpec(vis_IdTran* t, int spec);
void vis_IdTranGetSpec(const vis_IdTran* t, int* spec);
void vis_IdTranSetQualCode(vis_IdTran* t, int code);
void vis_IdTranGetQualCode(const vis_IdTran* t, int* code);
void vis_IdTranSetUser(vis_IdTran* t, void* user);
void vis_IdTranGetUser(const vis_IdTran* t, void** user);
void vis_IdTranSetUProp(vis_IdTran* t, struct vis_UProp* uprop);
void vis_IdTranGetUProp(const vis_IdTran* t, struct vis_UProp** uprop);
void vis_IdTranFreeUProp(vis_IdTran* t);
void vis_IdTranEndUProp(vis_IdTran* t);

void vis_IdTranSetId(vis_IdTran* t, int index, int id);
void vis_IdTranAddId(vis_IdTran* t, int id);
/* what n vis_IdTranAddId calls with ids first, first + 1, ..., first + n -
   1 do; a list of consecutive ids goes on at once */
void vis_IdTranAddIdRange(vis_IdTran* t, int first, int n);
/* replaces the list by n entries: ids[k] is entry k + 1, and nos[k], unless
   nos is NULL, its sub-entity number */
void vis_IdTranSetIdEnts(vis_IdTran* t, int n, const int* ids, const int* nos);
void vis_IdTranSetAllId(vis_IdTran* t, int id);
void vis_IdTranGetId(const vis_IdTran* t, int index, int* id);
void vis_IdTranGetIds(const vis_IdTran* t, int n, const int* indices, int* ids);
void vis_IdTranPtrIds(vis_IdTran* t, int* n, int** ptr);
void vis_IdTranAddThruByIds(vis_IdTran* t, int n, const int* values);
/* The ranges of such a list (an id, -1 and the last, -2 and the step),
   each handed to visit in list order; an improper entry ends the walk
   with "Improper ThruBy" and 0, after the ranges before it. */
int vis_IdTranWalkThruBy(int n, const int* values,
                         void (*visit)(int first, int last, int step, void* data), void* data);

void vis_IdTranSetEnt(vis_IdTran* t, int index, int no);
void vis_IdTranGetEnt(const vis_IdTran* t, int index, int* no);
void vis_IdTranGetEnts(const vis_IdTran* t, int n, const int* indices, int* nos);

void vis_IdTranType(vis_IdTran* t, int* sorttype);
void vis_IdTranCount(vis_IdTran* t, int type, int* n);
void vis_IdTranIndex(vis_IdTran* t, int id, int* index);
void vis_IdTranIndices(vis_IdTran* t, int n, const int* ids, int* indices);
void vis_IdTranNumIndex(vis_IdTran* t, int id, int* num);
/* indices holds as many entries as the list */
void vis_IdTranAllIndex(vis_IdTran* t, int id, int* num, int* indices);
void vis_IdTranUnique(vis_IdTran* dst, vis_IdTran* src);
void vis_IdTranOrder(vis_IdTran* t);

void vis_IdTranCopy(vis_IdTran* dst, vis_IdTran* src);
void vis_IdTranAppend(vis_IdTran* dst, vis_IdTran* src);
void vis_IdTranEqual(const vis_IdTran* a, const vis_IdTran* b, int* equal);
void vis_IdTranCheckSum(const vis_IdTran* t, int* sum);
void vis_IdTranSortPair(vis_IdTran* a, vis_IdTran* b);
void vis_IdTranGroup(vis_IdTran* t, struct vis_Group* group);
void vis_IdTranEquId(vis_IdTran* t, int i1, int i2);
void vis_IdTranEquResolve(vis_IdTran* t);
void vis_IdTranEquNumber(vis_IdTran* t, int* k);
void vis_IdTranPrint(const vis_IdTran* t);

/* as SetIdEnts, the list taking over the arrays instead of a copy: ids and
   nos (or NULL) come from vut_mallocMem, hold at least n + 1 ints each and
   entry k at [k] ([0] is set to 0); they are the list's from now on */
void vis_IdTranTakeIdEnts(vis_IdTran* t, int n, int* ids, int* nos);

#endif
