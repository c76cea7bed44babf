/* vis_chash.h - integer values of sub-entities (edges, faces) of entities.
 *
 * Layout of vis_CHash:
 *   ierr      SYS_ERROR code of the last failure
 *   nblock    node blocks allocated (1024 nodes each, freed only by Term)
 *   freelist  first free node; free nodes have no 0
 *   blocks    the node blocks
 *   hash      entity index -> first node of its list of (no, aid) pairs
 *
 * The pairs of one index form a singly linked list in the order they were
 * first stored. Most entities carry nothing, so only stored pairs cost.
 */
#ifndef VIS_CHASH_H
#define VIS_CHASH_H

#include "vsy_hashtable.h"

typedef struct vis_CHashNode
{
    struct vis_CHashNode* next;
    int no;
    int aid;
} vis_CHashNode;

typedef struct vis_CHash
{
    int ierr;
    int nblock;
    vis_CHashNode* freelist;
    vis_CHashNode** blocks;
    vsy_HashTable* hash;
} vis_CHash;

vis_CHash* vis_CHashBegin(void);
void vis_CHashInit(vis_CHash* h);
void vis_CHashTerm(vis_CHash* h);
void vis_CHashEnd(vis_CHash* h);
int vis_CHashError(vis_CHash* h);
void vis_CHashSet(vis_CHash* h, int index, int no, int aid);
void vis_CHashAdd(vis_CHash* h, int index, int no, int aid);
void vis_CHashUni(vis_CHash* h, int index, int no, int aid);
void vis_CHashGet(vis_CHash* h, int index, int no, int* aid);
void vis_CHashNum(vis_CHash* h, int index, int no, int* num);
/* aids holds at least what vis_CHashNum gives */
void vis_CHashAll(vis_CHash* h, int index, int no, int* num, int* aids);
void vis_CHashDel(vis_CHash* h, int index, int no);
void vis_CHashPrint(vis_CHash* h);

#endif
