/* vdm_marctab.h - the built-in tables of the MARC post reader: element
 * types 1-243 (shape, orders, class, planar kind, node-order variant,
 * integration points), the element post codes and the nodal quantities.
 */
#ifndef VDM_MARCTAB_H
#define VDM_MARCTAB_H

#define VDM_MARC_MAXTYPE 243

typedef struct vdm_MarcElemType
{
    int shape; /* kit shape, -1 without topology */
    int maxi, maxj, maxk;
    int cls;      /* element associations 0 and 3 */
    int planar;   /* 0 none, 1-4 */
    int variant;  /* node-order variant, -1 first and fourth node only */
    int neip;     /* integration points */
    int assoc4;   /* element association 4 */
} vdm_MarcElemType;

typedef struct vdm_MarcPostCode
{
    int code;
    int prefix;        /* kit prefix code */
    int nqual;
    int qual[2];
    const char* extra; /* the unknown qualifier text, "" when none */
    int ncomp;
    int group;         /* first code of the group */
    int comp;          /* component filled, from 1 */
    int part;          /* 0 none, 1 real, 3 imaginary */
    int stored;        /* values stored per point */
} vdm_MarcPostCode;

typedef struct vdm_MarcNodal
{
    int code;
    int prefix;
    int nqual;
    int qual[2];
    const char* extra;
    int ncomp;   /* 0: from the file */
    int first;   /* the first half's code of a six-component pair, else 0 */
} vdm_MarcNodal;

/* type 1-243, NULL for any other */
const vdm_MarcElemType* vdm_MarcElemTypeRow(int type);
/* NULL for a code without a row */
const vdm_MarcPostCode* vdm_MarcPostCodeRow(int code);
int vdm_MarcPostCodeCount(void);
const vdm_MarcNodal* vdm_MarcNodalRow(int code);
int vdm_MarcNodalCount(void);

#endif
