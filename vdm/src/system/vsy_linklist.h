/* vsy_linklist.h - linked list of fixed-length entries of the reading kit.
 *
 * Entries live in numbered nodes (1 up) carved from an arena, so a node
 * never moves and its number stays valid for the life of the list. Nodes
 * in use form a doubly linked list, newest first; free nodes form a second
 * chain that Add takes from and Remove gives back to. Def must come first.
 */
#ifndef VSY_LINKLIST_H
#define VSY_LINKLIST_H

struct vsy_Concat;

typedef struct vsy_LinkList
{
    int ierr;    /* SYS_ERROR code of the last failure */
    int maxnode; /* nodes 1..maxnode exist */
    int nbytes;  /* entry length, -1 before Def */
    int lenent;  /* node length: 16 + nbytes rounded up to 8 */
    int cursor;  /* -1 no iteration, 0 before the first entry, else last node */
    void** nodes;
    struct vsy_Concat* arena;
    int freenode;
    int headnode;
} vsy_LinkList;

typedef void (*vsy_LinkListFunc)(void* data);

void vsy_LinkListInit(vsy_LinkList* p);
vsy_LinkList* vsy_LinkListBegin(void);
void vsy_LinkListTerm(vsy_LinkList* p);
void vsy_LinkListEnd(vsy_LinkList* p);
int vsy_LinkListError(vsy_LinkList* p);
void vsy_LinkListDef(vsy_LinkList* p, int num, int nbytes);
void vsy_LinkListAdd(vsy_LinkList* p, int* node, void** data);
void vsy_LinkListRemove(vsy_LinkList* p, int node);
void vsy_LinkListLookup(const vsy_LinkList* p, int node, void** data);
void vsy_LinkListHead(const vsy_LinkList* p, int* node, void** data);
void vsy_LinkListCount(const vsy_LinkList* p, int* num);
void vsy_LinkListInq(const vsy_LinkList* p, int* maxnode, int* nbytes);
void vsy_LinkListClear(vsy_LinkList* p);
void vsy_LinkListInitIter(vsy_LinkList* p);
void vsy_LinkListNextIter(vsy_LinkList* p, int* node, void** data);
void vsy_LinkListForEach(vsy_LinkList* p, vsy_LinkListFunc func);
void vsy_LinkListPrint(const vsy_LinkList* p);

#endif
