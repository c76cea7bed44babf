/* vsy_adtree.h - alternating digital tree of the reading kit.
 *
 * Stores points (type 1) or axis-aligned extents (type 2) under non-zero
 * integer keys inside the box given to Def, and finds the items near a
 * point or inside (overlapping) a query box, widened by the tolerance. An
 * extent is a point in six dimensions (minima, then maxima), so one tree
 * serves both. The tree is never rebalanced; nodes live in a LinkList and
 * an IntHash maps each key to its node (-1 once removed).
 */
#ifndef VSY_ADTREE_H
#define VSY_ADTREE_H

struct vsy_LinkList;
struct vsy_IntHash;

typedef struct vsy_ADTree
{
    int ierr;
    int root;         /* node number, 0 for an empty tree */
    double tol;       /* widening of every query box */
    int cursor;       /* next hit NextIter hands out */
    int type;         /* 1 points, 2 extents, 0 before Def */
    int ndim;         /* 3 or 6 */
    int numinsert;    /* insertions since Def */
    int maxlevel;     /* deepest attachment, -1 after Def */
    struct vsy_LinkList* nodes;
    struct vsy_IntHash* keys;
    double xmin[3], xmax[3];
    int maxhits;      /* allocated length of hits */
    int numhits;
    int* hits;
    int nvisits;
    double lo[6], hi[6]; /* region of the node being visited */
} vsy_ADTree;

void vsy_ADTreeInit(vsy_ADTree* p);
vsy_ADTree* vsy_ADTreeBegin(void);
void vsy_ADTreeTerm(vsy_ADTree* p);
void vsy_ADTreeEnd(vsy_ADTree* p);
int vsy_ADTreeError(vsy_ADTree* p);
void vsy_ADTreeDef(vsy_ADTree* p, int type, int nument, double xmin[3], double xmax[3]);
/* type 1: tolerance */
void vsy_DataTableSetParamd(vsy_ADTree* p, int type, double value);
/* type 1: hits of the last search, 2: nodes it visited, 3: max level */
void vsy_ADTreeGetInteger(vsy_ADTree* p, int type, int* value);
void vsy_ADTreeInq(vsy_ADTree* p, int* type, int* numnode, double xmin[3], double xmax[3]);
void vsy_ADTreeInsertPoint(vsy_ADTree* p, int key, double x[3]);
void vsy_ADTreeInsertExtent(vsy_ADTree* p, int key, double xmin[3], double xmax[3]);
void vsy_ADTreeInsertLine(vsy_ADTree* p, int key, double a[3], double b[3]);
void vsy_ADTreeInsertPoints(vsy_ADTree* p, int key, int n, double x[][3]);
void vsy_ADTreeRemove(vsy_ADTree* p, int key);
void vsy_ADTreeRefPoint(vsy_ADTree* p, double x[3]);
void vsy_ADTreeRefExtent(vsy_ADTree* p, double bmin[3], double bmax[3]);
/* next hit of the last search, 0 when none is left */
void vsy_ADTreeNextIter(vsy_ADTree* p, int* key);
void vsy_ADTreeRefNext(vsy_ADTree* p, int* key);
void vsy_ADTreePrint(vsy_ADTree* p);
void vsy_ADTreeCheck(vsy_ADTree* p);

#endif
