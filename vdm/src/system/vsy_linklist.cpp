/*
 * Keeps fixed-size entries in a doubly linked list whose nodes are addressed by number. A table
 * maps node numbers to memory from an arena, and free and used nodes form two chains through the
 * same prev and next fields. Def must come before Add, Remove and Clear. Add moves the first free
 * node to the head of the list, growing the table when none is left, and Remove puts a node back
 * at the front of the free chain. Iteration uses one cursor in the list object, so walks cannot be
 * nested.
 */
#include "vsy_linklist.h"

#include "vsy_concat.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <limits.h>
#include <stdint.h>
#include <stdio.h>

namespace vsy_linkimpl
{
/* Node header; the entry's data starts 16 bytes into the node. */
struct Node
{
    // 0 ends a chain, as node numbers start at 1. A node with prev 0 is the front of its chain,
    // which Remove relies on.
    int prev;
    int next;
    int inuse;
    int pad;
};

// Must match the size of the Node header, or the caller's data would overlap the links.
const int dataOffset = 16;
// Most nodes that one growth step adds: 17 nodes grow to 34, but 30000 only to 50000.
const int growthLimit = 20000;

inline Node* node(const vsy_LinkList* p, int k)
{
    return (Node*)p->nodes[k];
}

inline void* data(const vsy_LinkList* p, int k)
{
    return (unsigned char*)p->nodes[k] + dataOffset;
}

void fail(vsy_LinkList* p, const char* name, int code, const char* text)
{
    p->ierr = code;
    vut_reportError(name, code, text);
}

void failIdx(vsy_LinkList* p, const char* name, int code, const char* format, int arg)
{
    char text[1024];
    snprintf(text, sizeof(text), format, arg);
    fail(p, name, code, text);
}

/* Without Def there are no nodes: refuse instead of following node 0. */
bool defined(vsy_LinkList* p, const char* name)
{
    if (p->maxnode >= 1)
        return true;
    fail(p, name, SYS_ERROR_OPERATION, "vsy_LinkListDef not called");
    return false;
}

// Nodes are not freed singly, as their memory belongs to the arena. With maxnode 0 the list counts
// as undefined again, and cursor -1 ends any walk.
void release(vsy_LinkList* p)
{
    if (p->nodes)
        vut_freeMem(p->nodes);
    p->nodes = NULL;
    if (p->arena)
        vsy_ConcatEnd(p->arena);
    p->arena = NULL;
    p->maxnode = 0;
    p->freenode = 0;
    p->headnode = 0;
    p->cursor = -1;
}

/* Reserves nodes first..last in the arena; returns the last one reserved. */
int reserve(vsy_LinkList* p, int first, int last)
{
    for (int k = first; k <= last; k++)
    {
        void* mem;
        vsy_ConcatMem(p->arena, p->lenent, &mem);
        // If first is 18 and the third request fails, the result is 19; first - 1 means that no
        // node was obtained.
        if (!mem)
            return k - 1;
        p->nodes[k] = mem;
    }
    return last;
}

/* Chains nodes first..last as free nodes in number order. */
void chainFree(vsy_LinkList* p, int first, int last)
{
    for (int k = first; k <= last; k++)
    {
        Node* n = node(p, k);
        n->prev = k == first ? 0 : k - 1;
        n->next = k == last ? 0 : k + 1;
        n->inuse = 0;
        n->pad = 0;
    }
}

void reset(vsy_LinkList* p)
{
    chainFree(p, 1, p->maxnode);
    p->freenode = p->maxnode >= 1 ? 1 : 0;
    p->headnode = 0;
}

void printChain(const vsy_LinkList* p, FILE* out, int k)
{
    /* bounded by the node count so that a damaged chain cannot loop */
    for (int steps = 0; k >= 1 && k <= p->maxnode && steps < p->maxnode; steps++)
    {
        const Node* n = node(p, k);
        fprintf(out, "index= %d, prev= %d, next= %d\n", k, n->prev, n->next);
        k = n->next;
    }
}
} // namespace vsy_linkimpl

void vsy_LinkListInit(vsy_LinkList* p)
{
    if (!p)
    {
        vut_reportError("LinkList", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    p->ierr = SYS_ERROR_NONE;
    p->maxnode = 0;
    p->nbytes = -1;
    p->lenent = 0;
    p->cursor = -1;
    p->nodes = NULL;
    p->arena = NULL;
    p->freenode = 0;
    p->headnode = 0;
}

vsy_LinkList* vsy_LinkListBegin(void)
{
    vsy_LinkList* p = (vsy_LinkList*)vut_mallocMem(sizeof(vsy_LinkList));
    vsy_LinkListInit(p);
    return p;
}

void vsy_LinkListTerm(vsy_LinkList* p)
{
    vsy_linkimpl::release(p);
}

void vsy_LinkListEnd(vsy_LinkList* p)
{
    if (!p)
        return;
    vsy_LinkListTerm(p);
    vut_freeMem(p);
}

int vsy_LinkListError(vsy_LinkList* p)
{
    int code = p->ierr;
    p->ierr = SYS_ERROR_NONE;
    return code;
}

// Bad arguments leave an existing list as it was; otherwise it is replaced. num 0 stands for 16,
// and one node is added on top, so num 10 reserves 11.
void vsy_LinkListDef(vsy_LinkList* p, int num, int nbytes)
{
    using namespace vsy_linkimpl;
    if (num < 0)
    {
        failIdx(p, "vsy_LinkListDef", SYS_ERROR_VALUE, "len= %d", num);
        return;
    }
    /* the node length must stay an int */
    if (nbytes < 0 || nbytes > INT_MAX - 2 * dataOffset)
    {
        failIdx(p, "vsy_LinkListDef", SYS_ERROR_VALUE, "nbytes= %d", nbytes);
        return;
    }
    int m = num == 0 ? 16 : num;
    release(p);
    p->nbytes = nbytes;
    // Rounded up to a multiple of 8: nbytes 10 gives (16 + 10 + 7) / 8 * 8 = 32.
    p->lenent = (dataOffset + nbytes + 7) / 8 * 8;
    /* node numbers are ints and the table holds m + 2 entries */
    if (m <= INT_MAX - 2)
        p->nodes = (void**)vut_mallocMem((uint64_t)(m + 2) * sizeof(void*));
    if (p->nodes)
        p->arena = vsy_ConcatBegin();
    if (p->arena)
    {
        vsy_ConcatSetParami(p->arena, 1, 0);
        vsy_ConcatDef(p->arena, (int64_t)p->lenent * num);
        p->nodes[0] = NULL;
        p->maxnode = reserve(p, 1, m + 1);
    }
    // One test covers table, arena and nodes, because maxnode stays 0 from release unless reserve
    // ran. A partial reservation is given up.
    if ((int64_t)p->maxnode < (int64_t)m + 1)
    {
        release(p);
        fail(p, "vsy_LinkListDef", SYS_ERROR_MEMORY, "Malloc node");
        return;
    }
    reset(p);
}

// New entries go to the head, so after nodes 1, 2 and 3 are added a walk meets 3, 2, 1. The data
// is not cleared; a reused node may hold old bytes.
void vsy_LinkListAdd(vsy_LinkList* p, int* k, void** ptr)
{
    using namespace vsy_linkimpl;
    *k = 0;
    *ptr = NULL;
    if (!defined(p, "vsy_LinkListAdd"))
        return;
    if (p->freenode == 0)
    {
        int64_t count = 2 * (int64_t)p->maxnode;
        if (count > (int64_t)p->maxnode + growthLimit)
            count = (int64_t)p->maxnode + growthLimit;
        if (count > INT_MAX - 1)
            count = INT_MAX - 1;
        void** nodes = NULL;
        // At the highest node number count equals maxnode, so nodes stays NULL and the call fails.
        if (count > p->maxnode)
            nodes = (void**)vut_reallocMem(p->nodes, (uint64_t)(count + 1) * sizeof(void*));
        if (!nodes)
        {
            fail(p, "vsy_LinkListAdd", SYS_ERROR_MEMORY, "Realloc node");
            return;
        }
        // Stored before reserve can fail, since the old table may be gone. Only the table moves;
        // the node addresses in it stay the same.
        p->nodes = nodes;
        int first = p->maxnode + 1;
        int last = reserve(p, first, (int)count);
        // Fewer nodes than asked for are accepted; the call fails only if none was added.
        if (last < first)
        {
            fail(p, "vsy_LinkListAdd", SYS_ERROR_MEMORY, "Realloc node");
            return;
        }
        chainFree(p, first, last);
        p->maxnode = last;
        p->freenode = first;
    }
    int n = p->freenode;
    Node* nd = node(p, n);
    p->freenode = nd->next;
    if (p->freenode)
        node(p, p->freenode)->prev = 0;
    nd->prev = 0;
    nd->next = p->headnode;
    if (p->headnode)
        node(p, p->headnode)->prev = n;
    p->headnode = n;
    nd->inuse = 1;
    *k = n;
    *ptr = data(p, n);
}

void vsy_LinkListRemove(vsy_LinkList* p, int k)
{
    using namespace vsy_linkimpl;
    if (!defined(p, "vsy_LinkListRemove"))
        return;
    if (k < 1 || k > p->maxnode)
    {
        failIdx(p, "vsy_LinkListRemove", SYS_ERROR_VALUE, "index= %d", k);
        return;
    }
    Node* nd = node(p, k);
    nd->inuse = 0;
    // In the list 3, 2, 1, removing 2 links 3 to 1. A free node behind the front of its chain also
    // comes this way and moves to the front without an error.
    if (nd->prev)
    {
        node(p, nd->prev)->next = nd->next;
        if (nd->next)
            node(p, nd->next)->prev = nd->prev;
    }
    else if (k == p->freenode)
        return;
    else if (k == p->headnode)
    {
        p->headnode = nd->next;
        if (nd->next)
            node(p, nd->next)->prev = 0;
    }
    else
    {
        // The node has no predecessor yet heads neither chain, so its links are inconsistent and
        // it is not put on the free chain.
        failIdx(p, "vsy_LinkListRemove", SYS_ERROR_OPERATION, "index= %d", k);
        return;
    }
    nd->next = p->freenode;
    nd->prev = 0;
    if (p->freenode)
        node(p, p->freenode)->prev = k;
    p->freenode = k;
}

void vsy_LinkListLookup(const vsy_LinkList* p, int k, void** ptr)
{
    // A free node's number is in range too, so inuse decides. A miss gives NULL and sets no error.
    if (k < 1 || k > p->maxnode || !vsy_linkimpl::node(p, k)->inuse)
        *ptr = NULL;
    else
        *ptr = vsy_linkimpl::data(p, k);
}

void vsy_LinkListHead(const vsy_LinkList* p, int* k, void** ptr)
{
    *k = p->headnode;
    *ptr = p->headnode ? vsy_linkimpl::data(p, p->headnode) : NULL;
}

void vsy_LinkListCount(const vsy_LinkList* p, int* num)
{
    int n = 0;
    for (int k = p->headnode; k && n < p->maxnode; k = vsy_linkimpl::node(p, k)->next)
        n++;
    *num = n;
}

void vsy_LinkListInq(const vsy_LinkList* p, int* maxnode, int* nbytes)
{
    *maxnode = p->maxnode;
    *nbytes = p->nbytes;
}

void vsy_LinkListClear(vsy_LinkList* p)
{
    if (!vsy_linkimpl::defined(p, "vsy_LinkListClear"))
        return;
    vsy_linkimpl::reset(p);
}

void vsy_LinkListInitIter(vsy_LinkList* p)
{
    // 0 means ready to start at the head, -1 not started or finished; a positive cursor is the
    // node returned last.
    p->cursor = 0;
}

void vsy_LinkListNextIter(vsy_LinkList* p, int* k, void** ptr)
{
    using namespace vsy_linkimpl;
    *k = 0;
    *ptr = NULL;
    if (p->cursor < 0)
    {
        fail(p, "vsy_LinkListNextIter", SYS_ERROR_OPERATION, "vsy_LinkListInitIter not called");
        return;
    }
    // The link is read only now, so the node returned last must still be in the list; after a
    // removal its next leads into the free chain.
    int next = p->cursor == 0 ? p->headnode : node(p, p->cursor)->next;
    if (next == 0)
    {
        // Past the last entry another call without InitIter is an error, while an empty list
        // leaves the cursor at 0 and keeps returning k = 0.
        if (p->cursor != 0)
            p->cursor = -1;
        return;
    }
    *k = next;
    *ptr = data(p, next);
    p->cursor = next;
}

// func must neither remove the entry it is given nor start another walk on this list, as the loop
// goes on from the shared cursor. Entries it adds go to the head and are not visited.
void vsy_LinkListForEach(vsy_LinkList* p, vsy_LinkListFunc func)
{
    vsy_LinkListInitIter(p);
    int k;
    void* ptr;
    for (vsy_LinkListNextIter(p, &k, &ptr); k; vsy_LinkListNextIter(p, &k, &ptr))
        func(ptr);
}

void vsy_LinkListPrint(const vsy_LinkList* p)
{
    FILE* out = vut_getErrorFile();
    fprintf(out, "\n LinkList Object:\n");
    fprintf(out, " ierr  = %d\n", p->ierr);
    fprintf(out, " maxnode = %d\n", p->maxnode);
    fprintf(out, " nbytes = %d\n", p->nbytes);
    fprintf(out, " lenent = %d\n", p->lenent);
    fprintf(out, " freenode = %d\n", p->freenode);
    fprintf(out, " headnode = %d\n", p->headnode);
    fprintf(out, " Free List\n");
    vsy_linkimpl::printChain(p, out, p->freenode);
    fprintf(out, " Link List\n");
    vsy_linkimpl::printChain(p, out, p->headnode);
}
