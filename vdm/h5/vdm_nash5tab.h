/* vdm_nash5tab.h - how the result datasets of a NASTRAN HDF5 file become
 * kit results: one row per (dataset, kit quantity); several rows may share
 * a dataset path.
 */
#ifndef VDM_NASH5TAB_H
#define VDM_NASH5TAB_H

#include <stdint.h>

#include <vector>

struct vdm_NASH5Row
{
    const char* path; /* below NASTRAN/RESULT/NODAL or .../ELEMENTAL */
    int cls;          /* 1 structural, 2 heat transfer */
    const char* prefix;
    const char* qual[2]; /* own qualifiers, null when fewer */
    int part;            /* 0 real, 1 real part, 3 imaginary part, 5 both */
    int loc;             /* 1 node, 4 element, 5 element node */
    int nval;            /* values per position */
    int kind;            /* 1 results, 2 grid point forces (two ids) */
    const char* id;      /* the id member; element rows also try "EID" */
    const char* second;  /* a second id member ("PLY" for plies), or null */
    std::vector<const char*> values;
    /* sections: the position code of the section word and the number of
       sections an element gets (0: the dataset needs no section table) */
    int group, nsect;
    /* component k of section s at position n takes the value
       map[n ? 1 : 0][k] + s * sstride + (n > 1 ? (n - 1) * pstride : 0),
       none where the map holds -1; npos positions are read (0: one at the
       element, every node at the element nodes) */
    signed char map[2][8];
    int sstride, pstride, npos;
    int arrays;        /* values of each array member, 0 when scalars */
    int solid;         /* 39, 67, 68 solid stresses, negated for strains */
    int bar;           /* 1 the axial value added, 2 margins turned into factors */
    int64_t low, high; /* the schema versions the row holds for (0: open) */
    int nreal;         /* of a row of both parts: where the imaginary ones start */
};

/* the rows, built once */
const std::vector<vdm_NASH5Row>& vdm_NASH5ResultRows(void);
/* the rows with the real and imaginary parts of one quantity joined: the
   real part's rows that have an imaginary partner, as rows of both parts,
   and every other row as it stands */
std::vector<vdm_NASH5Row> vdm_NASH5MergedRows(const std::vector<vdm_NASH5Row>& rows);

#endif
