/* vdm_abaelemtab.h - the ABAQUS element-type table of the results reader:
 * 215 rows, the last one "UNKNOWN" for every name no other row begins.
 */
#ifndef VDM_ABAELEMTAB_H
#define VDM_ABAELEMTAB_H

#define VDM_ABA_NUMELEMTYPE 215
#define VDM_ABA_UNKNOWNROW 214

typedef struct vdm_ABAElemType
{
    const char* name; /* a type name, or the leading part of a family */
    int shape, maxi, maxj, maxk;
    int featype, feaspec;
    int plane; /* featwod: 1 plane strain, 2 plane stress, 3 axisymmetric */
    int order; /* node-order variant */
    int csys;  /* element system code */
    int field; /* analysis field of the family, for the way back */
} vdm_ABAElemType;

extern const vdm_ABAElemType vdm_ABAElemTypeTable[VDM_ABA_NUMELEMTYPE];

/* the first row whose name begins the given name; UNKNOWN when none */
int vdm_ABALib_ElemTypeRow(const char* name);
/* the type name of a kit topology, padded with blanks to 8 characters and
   terminated, and the row's order variant; "UNKNOWN " and -1 when no row
   matches */
void vdm_ABALib_ElemTypeName(int shape, int maxi, int maxj, int maxk, int field, int featype,
                             int plane, char name[9], int* order);

#endif
