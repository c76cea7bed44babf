/* vis_group.h - sets of entities by index, with child flags per entity.
 *
 * Layout of vis_Group:
 *   ierr      SYS_ERROR code of the last failure
 *   nument    entities 1..nument
 *   maxent    capacity of the flag storage in entities
 *   enttype   parent entity type (1 node, 2 edge, 3 face, 4 element)
 *   subtype   child entity type, 0 for one flag per entity
 *   length    storage kind: 1 bits, 8 bytes, 16 shorts (child flags n at
 *             bit n - 1), 32 chained words
 *   maxno     highest child flag number ever set (at least length)
 *   bits      length 1: entity i is bit i % 8 of byte i / 8
 *   bytes, shorts   lengths 8 and 16: the flags of entity i at entry i
 *   first     length 32: first word of entity i's chain, 0 for none
 *   numext, maxext, words   length 32: words in use and capacity; word k
 *             holds flags 32k+1 .. 32k+32 of its entity and the number of
 *             the next word of the chain (0 ends it); word 0 is unused
 *   cursor    position of the iteration
 *   maxsize   bytes of the fixed-width array (length 32: of first)
 *   name      up to 80 characters, once set
 *   tag, mark, type, spec   stored for the caller only
 *
 * Element faces (4, 3) and face edges (3, 2) take bytes, element edges
 * (4, 2) shorts; a flag number beyond the width turns the group chained.
 */
#ifndef VIS_GROUP_H
#define VIS_GROUP_H

struct vis_IdTran;

typedef struct vis_GroupWord
{
    unsigned int value;
    int next;
} vis_GroupWord;

typedef struct vis_Group
{
    int ierr;
    int nument;
    int maxent;
    int enttype;
    int subtype;
    int length;
    int maxno;
    unsigned char* bits;
    unsigned char* bytes;
    unsigned short* shorts;
    int* first;
    int numext;
    int maxext;
    vis_GroupWord* words;
    int cursor;
    int maxsize;
    char* name;
    int tag;
    int mark;
    int type;
    int spec;
} vis_Group;

vis_Group* vis_GroupBegin(void);
void vis_GroupInit(vis_Group* g);
void vis_GroupTerm(vis_Group* g);
void vis_GroupEnd(vis_Group* g);
int vis_GroupError(vis_Group* g);
void vis_GroupDef(vis_Group* g, int nument, int parenttype, int childtype);
void vis_GroupInq(const vis_Group* g, int* nument, int* parenttype, int* childtype);
/* 0 when the group fits (0 matches anything), else 1 with err set */
int vis_GroupMatch(const vis_Group* g, int nument, int parenttype, int childtype, int* err);
/* the same, setting the error code of the calling object (an object whose
   first member is its int error code) instead of reporting */
int vis_GroupCheck(const vis_Group* g, int nument, int parenttype, int childtype, void* object);
void vis_GroupSetName(vis_Group* g, const char* name);
/* name holds at least 81 characters */
void vis_GroupGetName(const vis_Group* g, char* name);
void vis_GroupSetTag(vis_Group* g, int tag);
void vis_GroupGetTag(const vis_Group* g, int* tag);
void vis_GroupSetMark(vis_Group* g, int mark);
void vis_GroupGetMark(const vis_Group* g, int* mark);
void vis_GroupSetType(vis_Group* g, int type);
void vis_GroupGetType(const vis_Group* g, int* type);
void vis_GroupSetSpec(vis_Group* g, int spec);
void vis_GroupGetSpec(const vis_Group* g, int* spec);

void vis_GroupSetIndex(vis_Group* g, int index, int value);
void vis_GroupSetIndices(vis_Group* g, int n, const int* indices, int value);
void vis_GroupGetIndex(const vis_Group* g, int index, int* value);
void vis_GroupClear(vis_Group* g);
void vis_GroupAll(vis_Group* g);
void vis_GroupComplement(vis_Group* g);
/* 1 copy, 2 union, 3 remove other's flags, 4 intersection */
void vis_GroupBoolean(vis_Group* g, int operation, const vis_Group* other);
void vis_GroupCount(const vis_Group* g, int* numentities, int* numflags);

void vis_GroupSetEntFlag(vis_Group* g, int index, int no, int value);
void vis_GroupGetEntFlag(const vis_Group* g, int index, int no, int* flag);
void vis_GroupNumEntFlag(const vis_Group* g, int index, int* num, int* last);
void vis_GroupNthEntFlag(const vis_Group* g, int index, int n, int* count);

/* inner-loop tests: no messages; a NULL group holds every entity, an index
   outside 1..nument none */
int vis_GroupTestBit(const vis_Group* g, int index);
int vis_GroupTestIndex(const vis_Group* g, int index);
int vis_GroupTestEntFlag(const vis_Group* g, int index, int no);
int vis_GroupBit(const vis_Group* g, int index);
int vis_GroupFlag(const vis_Group* g, int index);

void vis_GroupInitIter(vis_Group* g);
void vis_GroupNextIter(vis_Group* g, int* index, int* value);

void vis_GroupIdTran(vis_Group* g, const struct vis_IdTran* list);
void vis_GroupCopy(vis_Group* dst, const vis_Group* src);
void vis_GroupPrint(const vis_Group* g);

#endif
