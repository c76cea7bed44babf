/*
 * Keeps points or extents in a binary tree whose nodes halve the box along one axis after another,
 * and answers box queries by entering just the halves that meet the query. Insertion, search and
 * removal narrow the region in lo and hi as they descend, so they cannot overlap on one tree. The
 * hash leads from a key to a node number; links are node numbers too, with 0 for no child. A
 * search collects its hits in one array, from which the iterator hands them out. Def must succeed
 * before the first insertion.
 */
#include "vsy_adtree.h"

#include "vsy_hashtable.h"
#include "vsy_linklist.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

namespace vsy_adtreeimpl
{
/* One LinkList entry: 40 bytes for a point, 64 for an extent. */
struct AdtNode
{
    int key;
    int left;
    int right;
    int pad;
    // A point's entry ends after x[2], at 16 + 3 * 8 = 40 bytes, so x[3] to x[5] exist in extent
    // trees only.
    double x[6];
};

// Put into both links of a removed node. Being negative it is not followed as a child, and
// checkNode reports a node that carries it.
const int removedKey = -10000000;
const int firstHits = 1000;

void fail(vsy_ADTree* p, const char* name, int code, const char* text)
{
    p->ierr = code;
    vut_reportError(name, code, text);
}

void failInt(vsy_ADTree* p, const char* name, int code, const char* format, int arg)
{
    char text[1024];
    snprintf(text, sizeof(text), format, arg);
    fail(p, name, code, text);
}

AdtNode* node(const vsy_ADTree* p, int n)
{
    void* data = NULL;
    vsy_LinkListLookup(p->nodes, n, &data);
    return (AdtNode*)data;
}

// A result of 1 or more is a node number. Removal stores -1 for the key, and insert refuses only
// results from 1 up, so a removed key can be used again.
int lookupKey(const vsy_ADTree* p, int key)
{
    int v = 0;
    if (p->keys)
        vsy_IntHashLookup(p->keys, key, &v);
    return v;
}

void releaseStore(vsy_ADTree* p)
{
    if (p->nodes)
        vsy_LinkListEnd(p->nodes);
    p->nodes = NULL;
    if (p->keys)
        vsy_IntHashEnd(p->keys);
    p->keys = NULL;
    p->root = 0;
}

// Axes 3 to 5 hold the maxima of extents and span the same box as the minima: lo[4] is xmin[1]. A
// descent must start with this call, because insert leaves the region narrowed.
void setRootRegion(vsy_ADTree* p)
{
    for (int k = 0; k < 6; k++)
    {
        p->lo[k] = p->xmin[k % 3];
        p->hi[k] = p->xmax[k % 3];
    }
}

/* Appends a hit; a failed growth ends the search instead of writing
   through NULL. Sizes are formed in 64 bits. */
bool addHit(vsy_ADTree* p, const char* name, int key)
{
    if (p->numhits >= p->maxhits)
    {
        // Room grows from 0 to 1000, 2000, 4000 and on to INT_MAX. At that limit want no longer
        // exceeds maxhits, which counts as a failed growth.
        int64_t want = p->maxhits ? 2 * (int64_t)p->maxhits : firstHits;
        if (want > INT_MAX)
            want = INT_MAX;
        int* hits = want > p->maxhits
                        ? (int*)vut_reallocMem(p->hits, (uint64_t)want * sizeof(int))
                        : NULL;
        if (!hits)
        {
            failInt(p, name, SYS_ERROR_MEMORY, "hits= %d", p->numhits);
            return false;
        }
        // Stored only after success, so after a failed growth the hits found so far can still be
        // read.
        p->hits = hits;
        p->maxhits = (int)want;
    }
    p->hits[p->numhits++] = key;
    return true;
}

struct Query
{
    double qlo[6], qhi[6];
    const char* name;
    bool stopped;
};

// Tests the node's own item, then enters each child whose half meets the query. A child's region
// differs from its parent's in one bound, which is put back after the call, so lo and hi fit node
// n again on return.
void visit(vsy_ADTree* p, Query* q, int n, int d)
{
    const AdtNode* nd = node(p, n);
    p->nvisits++;
    bool inside = true;
    for (int k = 0; k < p->ndim && inside; k++)
        inside = q->qlo[k] <= nd->x[k] && nd->x[k] <= q->qhi[k];
    if (inside && !addHit(p, q->name, nd->key))
    {
        q->stopped = true;
        return;
    }
    // Depth picks the axis: an extent tree splits by the minima at depths 0 to 2, by the maxima at
    // 3 to 5, and by axis 0 again at 6. insert and findParent must keep to the same rule, or items
    // are sought in the wrong half.
    int i = d % p->ndim;
    double mid = (p->lo[i] + p->hi[i]) * 0.5;
    // With a region from 0 to 10 and a query from 6 to 7, mid is 5: the left half fails 5 >= 6,
    // the right half passes 10 >= 6 and 5 <= 7.
    if (nd->left > 0 && mid >= q->qlo[i] && p->lo[i] <= q->qhi[i])
    {
        double save = p->hi[i];
        p->hi[i] = mid;
        visit(p, q, nd->left, d + 1);
        p->hi[i] = save;
        if (q->stopped)
            return;
    }
    if (nd->right > 0 && p->hi[i] >= q->qlo[i] && mid <= q->qhi[i])
    {
        double save = p->lo[i];
        p->lo[i] = mid;
        visit(p, q, nd->right, d + 1);
        p->lo[i] = save;
    }
}

void search(vsy_ADTree* p, Query* q)
{
    p->numhits = 0;
    p->nvisits = 0;
    p->cursor = 0;
    q->stopped = false;
    if (p->root <= 0 || !p->nodes)
        return;
    setRootRegion(p);
    visit(p, q, p->root, 0);
}

/* Descends along the path of the node's own coordinates to its parent. */
int findParent(vsy_ADTree* p, int target, const double* x, int n, int d)
{
    const AdtNode* nd = node(p, n);
    if (nd->left == target || nd->right == target)
        return n;
    int i = d % p->ndim;
    double mid = (p->lo[i] + p->hi[i]) * 0.5;
    int found = 0;
    // Both halves include mid, so a coordinate equal to it tries the left and, if that fails, the
    // right. Comparing with n stops a node linked to itself from recursing endlessly.
    if (nd->left > 0 && nd->left != n && mid >= x[i] && p->lo[i] <= x[i])
    {
        double save = p->hi[i];
        p->hi[i] = mid;
        found = findParent(p, target, x, nd->left, d + 1);
        p->hi[i] = save;
    }
    if (!found && nd->right > 0 && nd->right != n && p->hi[i] >= x[i] && mid <= x[i])
    {
        double save = p->lo[i];
        p->lo[i] = mid;
        found = findParent(p, target, x, nd->right, d + 1);
        p->lo[i] = save;
    }
    return found;
}

// Parent 0 stands for the root link, so callers need no separate path for taking out the root.
void replaceChild(vsy_ADTree* p, int parent, int child, int with)
{
    if (parent == 0)
    {
        p->root = with;
        return;
    }
    AdtNode* pn = node(p, parent);
    if (pn->left == child)
        pn->left = with;
    else if (pn->right == child)
        pn->right = with;
}

// c holds ndim values, for an extent the minima and then the maxima. The type check also turns
// away a tree without a successful Def, whose type is 0, before its stores are used.
void insert(vsy_ADTree* p, const char* name, int type, int key, const double* c)
{
    if (p->type != type)
    {
        fail(p, name, SYS_ERROR_OPERATION, "");
        return;
    }
    // The iterator returns 0 when no hit is left, so 0 cannot name an item.
    if (key == 0)
    {
        failInt(p, name, SYS_ERROR_VALUE, "key= %d", key);
        return;
    }
    if (lookupKey(p, key) >= 1)
    {
        failInt(p, name, SYS_ERROR_OPERATION,
                type == 1 ? "Insert existing index= %d" : "Insert existing key= %d", key);
        return;
    }
    for (int k = 0; k < 3; k++)
    {
        bool out = type == 1 ? (c[k] < p->xmin[k] || c[k] > p->xmax[k])
                             : (c[k] < p->xmin[k] || c[3 + k] > p->xmax[k]);
        if (out)
        {
            failInt(p, name, SYS_ERROR_OPERATION, "Insert outside bounds, key= %d", key);
            return;
        }
    }
    int n;
    void* data;
    vsy_LinkListAdd(p->nodes, &n, &data);
    if (n == 0)
    {
        failInt(p, name, SYS_ERROR_MEMORY, "key= %d", key);
        return;
    }
    vsy_IntHashInsert(p->keys, key, n);
    AdtNode* nd = (AdtNode*)data;
    nd->key = key;
    nd->left = 0;
    nd->right = 0;
    memcpy(nd->x, c, (size_t)p->ndim * sizeof(double));
    p->numinsert++;
    if (p->root == 0)
    {
        p->root = n;
        if (p->maxlevel < 0)
            p->maxlevel = 0;
        return;
    }
    if (type == 2)
    {
        const AdtNode* r = node(p, p->root);
        if (r->left == p->root || r->right == p->root)
        {
            failInt(p, name, SYS_ERROR_OPERATION, "Root cyclic, index= %d", key);
            return;
        }
    }
    setRootRegion(p);
    int cur = p->root;
    // Descends to the first free link. In a box from 0 to 10, 3 lies below mid = 5 and goes left,
    // while 5 itself goes right. Items with equal coordinates end up below one another, so many of
    // them make the tree deep.
    for (int d = 0;; d++)
    {
        AdtNode* cn = node(p, cur);
        int i = d % p->ndim;
        double mid = (p->lo[i] + p->hi[i]) * 0.5;
        int* child;
        if (c[i] < mid)
        {
            child = &cn->left;
            if (*child)
                p->hi[i] = mid;
        }
        else
        {
            child = &cn->right;
            if (*child)
                p->lo[i] = mid;
        }
        if (*child == 0)
        {
            *child = n;
            if (d + 1 > p->maxlevel)
                p->maxlevel = d + 1;
            return;
        }
        cur = *child;
    }
}

void printNode(vsy_ADTree* p, FILE* out, int n)
{
    p->nvisits++;
    // Removal does not lower numinsert, so it bounds the number of linked nodes; a higher count
    // means that some node was reached twice.
    if (p->nvisits > p->numinsert)
    {
        fprintf(out, "print exceeded, id = %d\n", n);
        return;
    }
    const AdtNode* nd = node(p, n);
    fprintf(out, "id   = %d\n", n);
    fprintf(out, "index= %d\n", nd->key);
    fprintf(out, "left = %d\n", nd->left);
    fprintf(out, "right= %d\n", nd->right);
    fprintf(out, "nvisits= %d\n", p->nvisits);
    if (p->type == 1)
        fprintf(out, "x= %e, %e %e\n", nd->x[0], nd->x[1], nd->x[2]);
    else
    {
        fprintf(out, "xmin= %e, %e %e\n", nd->x[0], nd->x[1], nd->x[2]);
        fprintf(out, "xmax= %e, %e %e\n", nd->x[3], nd->x[4], nd->x[5]);
    }
    if (nd->left == n || nd->right == n)
    {
        fprintf(out, "print circular, id = %d\n", n);
        return;
    }
    int left = nd->left, right = nd->right;
    if (left > 0)
        printNode(p, out, left);
    if (right > 0)
        printNode(p, out, right);
}

void checkNode(vsy_ADTree* p, int n)
{
    p->nvisits++;
    if (p->nvisits > p->numinsert)
    {
        printf("CHECK visits exceeded , id= %d\n", n);
        return;
    }
    const AdtNode* nd = node(p, n);
    if (nd->left == removedKey || nd->right == removedKey)
    {
        printf("CHECK -10000000, id= %d, right= %d, left= %d\n", n, nd->right, nd->left);
        printf("nvisits= %d\n", p->nvisits);
        return;
    }
    if (nd->left == n || nd->right == n)
    {
        printf("CHECK cyclic, id= %d\n", n);
        printf("nvisits= %d\n", p->nvisits);
        return;
    }
    int left = nd->left, right = nd->right;
    if (left > 0)
        checkNode(p, left);
    if (right > 0)
        checkNode(p, right);
}
} // namespace vsy_adtreeimpl

// Frees nothing that the fields held before, so it is meant for fresh memory. Reporting NULL lets
// Begin pass on a failed allocation and return NULL.
void vsy_ADTreeInit(vsy_ADTree* p)
{
    if (!p)
    {
        vut_reportError("ADTree", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(p, 0, sizeof(*p));
    p->tol = 1.0e-4;
    p->maxlevel = -1;
}

vsy_ADTree* vsy_ADTreeBegin(void)
{
    vsy_ADTree* p = (vsy_ADTree*)vut_mallocMem(sizeof(vsy_ADTree));
    vsy_ADTreeInit(p);
    return p;
}

void vsy_ADTreeTerm(vsy_ADTree* p)
{
    vsy_adtreeimpl::releaseStore(p);
    if (p->hits)
        vut_freeMem(p->hits);
    p->hits = NULL;
    p->maxhits = 0;
    p->numhits = 0;
}

void vsy_ADTreeEnd(vsy_ADTree* p)
{
    if (!p)
        return;
    vsy_ADTreeTerm(p);
    vut_freeMem(p);
}

int vsy_ADTreeError(vsy_ADTree* p)
{
    int e = p->ierr;
    p->ierr = SYS_ERROR_NONE;
    return e;
}

void vsy_ADTreeDef(vsy_ADTree* p, int type, int nument, double xmin[3], double xmax[3])
{
    // The old items are gone from here on, even if the new definition is refused. A refused or
    // failed one leaves type 0; the tolerance is kept in any case.
    vsy_adtreeimpl::releaseStore(p);
    if (type != 1 && type != 2)
    {
        p->type = 0;
        vsy_adtreeimpl::failInt(p, "vsy_ADTreeDef", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    p->nodes = vsy_LinkListBegin();
    p->keys = vsy_IntHashBegin();
    if (!p->nodes || !p->keys)
    {
        vsy_adtreeimpl::releaseStore(p);
        p->type = 0;
        vsy_adtreeimpl::fail(p, "vsy_ADTreeDef", SYS_ERROR_MEMORY, "");
        return;
    }
    p->ndim = type == 1 ? 3 : 6;
    vsy_LinkListDef(p->nodes, nument, type == 1 ? 40 : 64);
    vsy_IntHashDef(p->keys, nument);
    p->type = type;
    p->numinsert = 0;
    p->maxlevel = -1;
    for (int k = 0; k < 3; k++)
    {
        p->xmin[k] = xmin[k];
        p->xmax[k] = xmax[k];
    }
}

void vsy_DataTableSetParamd(vsy_ADTree* p, int type, double value)
{
    if (type != 1)
    {
        vsy_adtreeimpl::failInt(p, "vsy_DataTableSetParamd", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    p->tol = value;
}

// Print and check count in nvisits too, so type 2 describes the last search only until one of them
// runs. An unknown type leaves value unchanged.
void vsy_ADTreeGetInteger(vsy_ADTree* p, int type, int* value)
{
    switch (type)
    {
    case 1:
        *value = p->numhits;
        break;
    case 2:
        *value = p->nvisits;
        break;
    case 3:
        *value = p->maxlevel;
        break;
    default:
        vsy_adtreeimpl::failInt(p, "vsy_ADTreeGetInteger", SYS_ERROR_ENUM, "type= %d", type);
    }
}

void vsy_ADTreeInq(vsy_ADTree* p, int* type, int* numnode, double xmin[3], double xmax[3])
{
    *type = p->type;
    *numnode = 0;
    if (p->nodes)
    {
        int nbytes;
        vsy_LinkListInq(p->nodes, numnode, &nbytes);
    }
    for (int k = 0; k < 3; k++)
    {
        xmin[k] = p->xmin[k];
        xmax[k] = p->xmax[k];
    }
}

void vsy_ADTreeInsertPoint(vsy_ADTree* p, int key, double x[3])
{
    vsy_adtreeimpl::insert(p, "vsy_ADTreeInsertPoint", 1, key, x);
}

void vsy_ADTreeInsertExtent(vsy_ADTree* p, int key, double xmin[3], double xmax[3])
{
    double c[6] = {xmin[0], xmin[1], xmin[2], xmax[0], xmax[1], xmax[2]};
    vsy_adtreeimpl::insert(p, "vsy_ADTreeInsertExtent", 2, key, c);
}

// Stores the bounding box of the line, so a hit says that this box meets the query, not that the
// line does. The ends may come in either order.
void vsy_ADTreeInsertLine(vsy_ADTree* p, int key, double a[3], double b[3])
{
    double lo[3], hi[3];
    for (int k = 0; k < 3; k++)
    {
        lo[k] = a[k] < b[k] ? a[k] : b[k];
        hi[k] = a[k] < b[k] ? b[k] : a[k];
    }
    vsy_ADTreeInsertExtent(p, key, lo, hi);
}

// x must hold at least one point, since x[0] starts both bounds; a single point gives an extent of
// size zero.
void vsy_ADTreeInsertPoints(vsy_ADTree* p, int key, int n, double x[][3])
{
    double lo[3] = {x[0][0], x[0][1], x[0][2]};
    double hi[3] = {x[0][0], x[0][1], x[0][2]};
    for (int i = 1; i < n; i++)
        for (int k = 0; k < 3; k++)
        {
            if (x[i][k] < lo[k])
                lo[k] = x[i][k];
            if (x[i][k] > hi[k])
                hi[k] = x[i][k];
        }
    vsy_ADTreeInsertExtent(p, key, lo, hi);
}

// Nodes have no upward link, so the parent is found by descending along the node's coordinates. A
// leaf is just unlinked; for an inner node, a leaf from below it takes over its place.
void vsy_ADTreeRemove(vsy_ADTree* p, int key)
{
    const char* name = "vsy_ADTreeRemove";
    if (key == 0)
    {
        vsy_adtreeimpl::failInt(p, name, SYS_ERROR_VALUE, "key= %d", key);
        return;
    }
    int n = vsy_adtreeimpl::lookupKey(p, key);
    if (n < 1)
    {
        vsy_adtreeimpl::failInt(p, name, SYS_ERROR_OPERATION, "key= %d", key);
        return;
    }
    vsy_adtreeimpl::AdtNode* nd = vsy_adtreeimpl::node(p, n);
    int parent = 0;
    if (n != p->root)
    {
        vsy_adtreeimpl::setRootRegion(p);
        parent = vsy_adtreeimpl::findParent(p, n, nd->x, p->root, 0);
        // The parent's key becomes the only hit, so the iterator returns it after such a removal.
        // Removing the root leaves the earlier hits alone.
        p->numhits = 0;
        p->cursor = 0;
        if (parent == 0)
        {
            vsy_adtreeimpl::failInt(p, name, SYS_ERROR_OPERATION, "Key not found, key= %d", key);
            return;
        }
        if (!vsy_adtreeimpl::addHit(p, name, vsy_adtreeimpl::node(p, parent)->key))
            return;
    }
    if (nd->left == 0 && nd->right == 0)
        vsy_adtreeimpl::replaceChild(p, parent, n, 0);
    else
    {
        // A leaf below n can stand in its place, because its item lies within the regions of the
        // nodes above it. The walk goes left where it can.
        int leafParent = n, leaf = n;
        for (;;)
        {
            const vsy_adtreeimpl::AdtNode* ln = vsy_adtreeimpl::node(p, leaf);
            if (ln->left == leaf || ln->right == leaf)
            {
                vsy_adtreeimpl::failInt(p, name, SYS_ERROR_OPERATION, "Cyclic, key= %d", key);
                return;
            }
            int next = ln->left > 0 ? ln->left : ln->right;
            if (next <= 0)
                break;
            leafParent = leaf;
            leaf = next;
        }
        // The leaf is cut off before it takes over the links. If leaf 8 is the left child of node
        // 5, that link becomes 0 first; copied earlier, it would make 8 its own child.
        vsy_adtreeimpl::replaceChild(p, leafParent, leaf, 0);
        vsy_adtreeimpl::AdtNode* lf = vsy_adtreeimpl::node(p, leaf);
        lf->left = nd->left;
        lf->right = nd->right;
        vsy_adtreeimpl::replaceChild(p, parent, n, leaf);
    }
    nd->left = vsy_adtreeimpl::removedKey;
    nd->right = vsy_adtreeimpl::removedKey;
    vsy_LinkListRemove(p->nodes, n);
    vsy_IntHashInsert(p->keys, key, -1);
}

void vsy_ADTreeRefPoint(vsy_ADTree* p, double x[3])
{
    vsy_adtreeimpl::Query q;
    q.name = "vsy_ADTreeRefPoint";
    for (int k = 0; k < 3; k++)
    {
        if (p->type == 2)
        {
            // An extent is near the point if its minima are at most x + tol and its maxima at
            // least x - tol. The other two limits are the box itself and exclude nothing.
            q.qlo[k] = p->xmin[k];
            q.qhi[k] = x[k] + p->tol;
            q.qlo[3 + k] = x[k] - p->tol;
            q.qhi[3 + k] = p->xmax[k];
        }
        else
        {
            q.qlo[k] = x[k] - p->tol;
            q.qhi[k] = x[k] + p->tol;
        }
    }
    vsy_adtreeimpl::search(p, &q);
}

void vsy_ADTreeRefExtent(vsy_ADTree* p, double bmin[3], double bmax[3])
{
    vsy_adtreeimpl::Query q;
    q.name = "vsy_ADTreeRefExtent";
    for (int k = 0; k < 3; k++)
    {
        if (p->type == 2)
        {
            // Overlap on each axis: with tol 0, a query from 3 to 6 wants a minimum up to 6 and a
            // maximum from 3. The extent 2 to 4 matches; 7 to 8 fails on its minimum.
            q.qlo[k] = p->xmin[k];
            q.qhi[k] = bmax[k] + p->tol;
            q.qlo[3 + k] = bmin[k] - p->tol;
            q.qhi[3 + k] = p->xmax[k];
        }
        else
        {
            q.qlo[k] = bmin[k] - p->tol;
            q.qhi[k] = bmax[k] + p->tol;
        }
    }
    vsy_adtreeimpl::search(p, &q);
}

// Hits come in the order of the visits: a node before its children, the left subtree before the
// right.
void vsy_ADTreeNextIter(vsy_ADTree* p, int* key)
{
    *key = 0;
    if (p->cursor < p->numhits)
        *key = p->hits[p->cursor++];
}

void vsy_ADTreeRefNext(vsy_ADTree* p, int* key)
{
    vsy_ADTreeNextIter(p, key);
}

void vsy_ADTreePrint(vsy_ADTree* p)
{
    FILE* out = vut_getErrorFile();
    fprintf(out, "\n ADTree Object:\n");
    fprintf(out, " root = %d\n", p->root);
    fprintf(out, " ndim = %d\n", p->ndim);
    fprintf(out, " type = %d\n", p->type);
    fprintf(out, " xmin = %e %e %e\n", p->xmin[0], p->xmin[1], p->xmin[2]);
    fprintf(out, " xmax = %e %e %e\n", p->xmax[0], p->xmax[1], p->xmax[2]);
    fprintf(out, " numinsert = %d\n", p->numinsert);
    fprintf(out, " maxlevel  = %d\n", p->maxlevel);
    p->nvisits = 0;
    if (p->root > 0 && p->nodes)
        vsy_adtreeimpl::printNode(p, out, p->root);
}

// Findings go to standard output; no output means none were found.
void vsy_ADTreeCheck(vsy_ADTree* p)
{
    p->nvisits = 0;
    if (p->root > 0 && p->nodes)
        vsy_adtreeimpl::checkNode(p, p->root);
}
