/* vdm_nasxdbtab.h - the XDB forms of the NASTRAN element kinds and the XDB
 * result tables the reader knows.
 */
#ifndef VDM_NASXDBTAB_H
#define VDM_NASXDBTAB_H

/* how an element table's records are read */
enum
{
    VDM_NASXDB_GENERIC = 0,
    VDM_NASXDB_SCALAR,
    VDM_NASXDB_LINE,
    VDM_NASXDB_SHELL,
    VDM_NASXDB_CONROD,
    VDM_NASXDB_CONM1,
    VDM_NASXDB_CONM2,
    VDM_NASXDB_PASS2, /* rigid, boundary and weld tables, read on their own */
    VDM_NASXDB_CARD   /* known by its card name only (a given mesh's elements):
                         no table of its is read */
};

typedef struct vdm_NASXDBElem
{
    const char* table; /* 8 characters */
    const char* card;  /* the element table's card name */
    int type;          /* the type code of its results, -1 none */
    /* 1-based words of the id, property, material and first grid (0
       none) */
    int idw, pidw, midw, nodew;
    int handler;
    /* shells: thickness, offset, material system and angle; lines: end A,
       end B, third point and orientation (0 none) */
    int thick, offset, mcid, theta;
} vdm_NASXDBElem;

/* the element kind of an XDB table name, NULL when none; where two kinds
   share a name the later one is found */
const vdm_NASXDBElem* vdm_NASXDBElemFind(const char* table);
/* the element kind of a card name ("CHEXA"), NULL when none */
const vdm_NASXDBElem* vdm_NASXDBElemOfCard(const char* card);

#define VDM_NASXDB_GROUPS 32

typedef struct vdm_NASXDBResult
{
    const char* table; /* 8 characters */
    const char* card;  /* element card name, NULL for node tables */
    int form;          /* 0 real, 5 real and imaginary, 6 magnitude and phase */
    int ncomp;
    int xform;          /* NASTRAN element type of the rotation, 0 none */
    const char* prefix; /* of the dataset names */
    const char* quals;  /* qualifier names, blank separated, or NULL */
    /* 0 plain, 9 structure nodes, 10 fluid nodes, 13 to 16 the grid point
       force balance (applied loads, single-point forces, multipoint
       forces, element forces), 11 bar stresses with their axial part,
       6 stations of a beam, 1 3 36 4 7 scalar elements of several type
       codes, 41 42 5 layered records, 8 three-node beams, 69 heat flux */
    int keykind;
    int elemnode; /* 1: a value set per corner of the element */
    /* sections of each element location, packed as type << 24 | count (0:
       one, nothing recorded); group s x 8 + location holds section s */
    int sections;
    int shared; /* 1: one value set of the record serves every corner */
    /* word positions of the components after the key words (0 none), by
       location: the element or node, or corner 1, 2, ...; entry 7 of a
       bar row's group is its axial value */
    int re[VDM_NASXDB_GROUPS][8], im[VDM_NASXDB_GROUPS][8];
} vdm_NASXDBResult;

/* the r-th row of the result tables (from 0), NULL past the last */
const vdm_NASXDBResult* vdm_NASXDBResultRow(int r);
/* the n-th row (from 1) of a table name, -1 when none */
int vdm_NASXDBResultFind(const char* table, int n);
/* the element type codes a scalar-element key kind searches, first and
   last; false for other kinds */
bool vdm_NASXDBScalarTypes(int keykind, int* first, int* last);

#endif
