/* vdm_anselemtab.h - the ANSYS element routines 1 to 300: name and the
 * kit form of each, shared by the ANSYS readers.
 *
 * Columns: 0 kit shape (-1 none, 0 point, 1 line, 2 triangle,
 * 3 quadrilateral, 4 tetrahedron, 7 hexahedron); 1-3 maxi, maxj, maxk;
 * 4 element class (1 solid, 2 shell, 3 membrane, 4 beam, 5 link,
 * 6 infinite, 7 contact, 8 joint, 9 spring, 11 constraint, 12 mesh facet,
 * 13 mass, 14 surface, 15 superelement); 5 special type; 6 nodes of the
 * kit form; 7 a further node count; 8 planar code (negative: decided by
 * KEYOPT(3)); 9-13 structural, thermal, electric, magnetic, fluid; 14, 15
 * element coordinate-system codes; 16 the two old contact elements; 17 0.
 */
#ifndef VDM_ANSELEMTAB_H
#define VDM_ANSELEMTAB_H

#define VDM_ANSELEM_NUM 300
#define VDM_ANSELEM_COLS 18

typedef struct vdm_ANSElemEntry
{
    const char* name;
    int col[VDM_ANSELEM_COLS];
} vdm_ANSElemEntry;

/* the entry of routine 1..300; NULL for any other number */
const vdm_ANSElemEntry* vdm_ANSElemTable(int routine);

#endif
