/*
 * Keeps integer values under an entity index and a sub-number, reaching each index's linked list
 * of nodes through a hash table. The three storing calls share one routine and differ only by
 * mode, while the queries walk the same lists from the same lookup. Nodes are carved from blocks
 * that stay put until vis_CHashTerm, so the hash and the links can hold plain node pointers. Init
 * or Begin must run first. Failures leave a code in ierr, which vis_CHashError hands over and
 * clears.
 */
#include "vis_chash.h"

#include "vut_err.h"
#include "vut_mem.h"

#include <stdint.h>
#include <stdio.h>

namespace vis_chashimpl
{
const int BLOCK = 1024;

bool checkArgs(vis_CHash* h, const char* name, int index, int no)
{
    if (index >= 1 && no >= 1)
        return true;
    char text[64];
    snprintf(text, sizeof(text), "index= %d, no= %d", index, no);
    h->ierr = SYS_ERROR_VALUE;
    vut_reportError(name, SYS_ERROR_VALUE, text);
    return false;
}

vis_CHashNode* first(const vis_CHash* h, int index)
{
    void* v = NULL;
    vsy_HashTableLookup(h->hash, index, &v);
    return (vis_CHashNode*)v;
}

// The node must already be out of every list, since its next link is overwritten to join the free
// chain.
void release(vis_CHash* h, vis_CHashNode* n)
{
    n->no = 0;
    n->aid = 0;
    n->next = h->freelist;
    h->freelist = n;
}

/* A cleared node linked after pred, if any. A node block that cannot be had
   is reported; NULL then, and nothing is linked. */
vis_CHashNode* take(vis_CHash* h, vis_CHashNode* pred, const char* name)
{
    if (!h->freelist)
    {
        vis_CHashNode** blocks = (vis_CHashNode**)vut_reallocMem(
            h->blocks, ((uint64_t)h->nblock + 1) * sizeof(vis_CHashNode*));
        vis_CHashNode* block =
            blocks ? (vis_CHashNode*)vut_mallocMem((uint64_t)BLOCK * sizeof(vis_CHashNode)) : NULL;
        // The old table may have moved, so the new pointer is kept even when the node block
        // failed; nblock is then unchanged and the spare slot is ignored.
        if (blocks)
            h->blocks = blocks;
        if (!block)
        {
            h->ierr = SYS_ERROR_MEMORY;
            vut_reportError(name, SYS_ERROR_MEMORY, "");
            return NULL;
        }
        h->blocks[h->nblock++] = block;
        for (int i = 0; i < BLOCK; i++)
        {
            // Chains the new nodes in address order: node 0 leads to node 1, and node 1023 ends
            // the chain.
            block[i].next = i + 1 < BLOCK ? &block[i + 1] : NULL;
            block[i].no = 0;
            block[i].aid = 0;
        }
        h->freelist = block;
    }
    vis_CHashNode* n = h->freelist;
    h->freelist = n->next;
    n->next = NULL;
    n->no = 0;
    n->aid = 0;
    if (pred)
    {
        n->next = pred->next;
        pred->next = n;
    }
    return n;
}

// How a pair meets those already stored. With (2,5) in the list, UNI of (2,5) changes nothing and
// ADD of (2,5) appends a second copy; SET of (2,8) then rewrites only the first, the one
// vis_CHashGet returns.
enum Mode
{
    SET,
    ADD,
    UNI
};

void store(vis_CHash* h, const char* name, int index, int no, int aid, Mode mode)
{
    if (!checkArgs(h, name, index, no))
        return;
    vis_CHashNode* n = first(h, index);
    if (!n)
    {
        n = take(h, NULL, name);
        if (!n)
            return;
        vsy_HashTableInsert(h->hash, index, n);
        // The insert returns no status here, so a second lookup tells whether the node was taken;
        // if not, it goes back to the free chain.
        if (first(h, index) != n)
        {
            /* the table could not take the index */
            release(h, n);
            h->ierr = SYS_ERROR_MEMORY;
            vut_reportError(name, SYS_ERROR_MEMORY, "");
            return;
        }
    }
    else
    {
        for (;;)
        {
            if (mode == UNI && n->no == no && n->aid == aid)
                return;
            if (n->no == 0 || (mode == SET && n->no == no))
                break;
            if (!n->next)
            {
                // n is the tail here, so the pair goes last and the hash entry, which points at
                // the head, stays valid. On failure the list is unchanged.
                n = take(h, n, name);
                if (!n)
                    return;
                break;
            }
            n = n->next;
        }
    }
    n->no = no;
    n->aid = aid;
}
} // namespace vis_chashimpl

void vis_CHashInit(vis_CHash* h)
{
    if (!h)
    {
        vut_reportError("CHash", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    h->ierr = SYS_ERROR_NONE;
    h->nblock = 0;
    h->freelist = NULL;
    h->blocks = NULL;
    h->hash = vsy_HashTableBegin();
    if (!h->hash)
        h->ierr = SYS_ERROR_MEMORY;
}

vis_CHash* vis_CHashBegin(void)
{
    vis_CHash* h = (vis_CHash*)vut_mallocMem(sizeof(vis_CHash));
    vis_CHashInit(h);
    // Without its hash the object is useless; no block exists yet, so freeing the struct alone
    // suffices.
    if (h && !h->hash)
    {
        vut_freeMem(h);
        return NULL;
    }
    return h;
}

void vis_CHashTerm(vis_CHash* h)
{
    // Freeing the blocks releases listed and free nodes alike, so no list is walked.
    for (int i = 0; i < h->nblock; i++)
        vut_freeMem(h->blocks[i]);
    if (h->blocks)
        vut_freeMem(h->blocks);
    if (h->hash)
        vsy_HashTableEnd(h->hash);
    h->blocks = NULL;
    h->hash = NULL;
    h->nblock = 0;
    h->freelist = NULL;
    h->ierr = SYS_ERROR_NONE;
}

void vis_CHashEnd(vis_CHash* h)
{
    if (!h)
        return;
    vis_CHashTerm(h);
    vut_freeMem(h);
}

int vis_CHashError(vis_CHash* h)
{
    int code = h->ierr;
    h->ierr = SYS_ERROR_NONE;
    return code;
}

void vis_CHashSet(vis_CHash* h, int index, int no, int aid)
{
    vis_chashimpl::store(h, "vis_CHashSet", index, no, aid, vis_chashimpl::SET);
}

void vis_CHashAdd(vis_CHash* h, int index, int no, int aid)
{
    vis_chashimpl::store(h, "vis_CHashAdd", index, no, aid, vis_chashimpl::ADD);
}

void vis_CHashUni(vis_CHash* h, int index, int no, int aid)
{
    vis_chashimpl::store(h, "vis_CHashUni", index, no, aid, vis_chashimpl::UNI);
}

// A missing pair and a refused argument both give 0, just like a stored 0.
void vis_CHashGet(vis_CHash* h, int index, int no, int* aid)
{
    *aid = 0;
    if (!vis_chashimpl::checkArgs(h, "vis_CHashGet", index, no))
        return;
    for (vis_CHashNode* n = vis_chashimpl::first(h, index); n; n = n->next)
        if (n->no == no)
        {
            *aid = n->aid;
            return;
        }
}

void vis_CHashNum(vis_CHash* h, int index, int no, int* num)
{
    *num = 0;
    if (!vis_chashimpl::checkArgs(h, "vis_CHashNum", index, no))
        return;
    vis_CHashNode* n = vis_chashimpl::first(h, index);
    // An index without a list counts as one value, the 0 that vis_CHashAll gives for it; an index
    // whose list lacks this no counts 0.
    if (!n)
    {
        *num = 1;
        return;
    }
    for (; n; n = n->next)
        if (n->no == no)
            (*num)++;
}

void vis_CHashAll(vis_CHash* h, int index, int no, int* num, int* aids)
{
    *num = 0;
    if (!vis_chashimpl::checkArgs(h, "vis_CHashAll", index, no))
        return;
    vis_CHashNode* n = vis_chashimpl::first(h, index);
    if (!n)
    {
        *num = 1;
        // So aids needs room for one entry even when nothing was stored for the index.
        aids[0] = 0;
        return;
    }
    for (; n; n = n->next)
        if (n->no == no)
            aids[(*num)++] = n->aid;
}

void vis_CHashDel(vis_CHash* h, int index, int no)
{
    if (!vis_chashimpl::checkArgs(h, "vis_CHashDel", index, no))
        return;
    vis_CHashNode* n = vis_chashimpl::first(h, index);
    while (n && n->no != no)
        n = n->next;
    if (!n)
        return;
    vis_CHashNode* pred = n;
    while (pred->next)
    {
        vis_CHashNode* c = pred->next;
        if (c->no == no)
        {
            pred->next = c->next;
            vis_chashimpl::release(h, c);
        }
        else
            pred = c;
    }
}

void vis_CHashPrint(vis_CHash* h)
{
    FILE* out = vut_getErrorFile();
    fprintf(out, "\n CHash Object:\n");
    vsy_HashTableInitIter(h->hash);
    for (;;)
    {
        int key = 0;
        void* v = NULL;
        vsy_HashTableNextIter(h->hash, &key, &v);
        // Stored values are node pointers and never NULL, so NULL can only mean the end of the
        // iteration.
        if (!v)
            break;
        fprintf(out, "index= %d\n", key);
        for (vis_CHashNode* n = (vis_CHashNode*)v; n; n = n->next)
            fprintf(out, "   no= %d, aid= %d\n", n->no, n->aid);
    }
}
