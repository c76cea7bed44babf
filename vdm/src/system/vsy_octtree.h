/* vsy_octtree.h - octree of item ids of the reading kit.
 *
 * Files integer ids under points: a cell keeps up to threshold ids, later
 * ids go down to its octant children. A query hands out every id filed in
 * the cells from the root down to the deepest cell holding the query
 * point: candidates only, the caller checks the coordinates. Child cells
 * come from pool blocks of 65536 cells, each with one item block.
 */
#ifndef VSY_OCTTREE_H
#define VSY_OCTTREE_H

typedef struct vsy_OctCell
{
    int count;
    int* items;                    /* threshold ints */
    struct vsy_OctCell* children;  /* 8 consecutive cells of a pool block */
} vsy_OctCell;

typedef struct vsy_OctTree
{
    int ierr;
    int threshold; /* 0 while undefined */
    int readpos;
    int numinsert;
    int numentry;
    int numcells;  /* child cells taken from the pool */
    int maxcells;  /* child cells the pool can supply */
    int numblocks;
    int** itemblocks;
    double lo[3], hi[3];
    double x[3];
    double clo[3], chi[3];
    vsy_OctCell* root;
    vsy_OctCell* cur;
    vsy_OctCell** cellblocks;
} vsy_OctTree;

void vsy_OctTreeInit(vsy_OctTree* p);
vsy_OctTree* vsy_OctTreeBegin(void);
void vsy_OctTreeTerm(vsy_OctTree* p);
void vsy_OctTreeEnd(vsy_OctTree* p);
int vsy_OctTreeError(vsy_OctTree* p);
void vsy_OctTreeDef(vsy_OctTree* p, double xmin[3], double xmax[3], int threshold);
void vsy_OctTreeInsert(vsy_OctTree* p, int id, double x[3]);
void vsy_OctTreeRefInit(vsy_OctTree* p, double x[3]);
void vsy_OctTreeRefNext(vsy_OctTree* p, int* id);
/* type 1: insert calls, 2: ids filed, 3: cells in use with the root */
void vsy_OctTreeGetInteger(vsy_OctTree* p, int type, int* value);

#endif
