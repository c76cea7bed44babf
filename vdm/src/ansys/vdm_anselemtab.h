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

/* element class of a routine under its key options (SHELL181 and SHELL281
   with KEYOPT(1) = 1 are membranes); 0 for an unknown routine */
int vdm_ANSElemClassOf(int routine, const int keyopt[12]);

/* Collapsed and reordered forms, topology 1 to 12: the kit shape and node
   counts, and where each of the element's nodes goes (source k to
   perm[k]) */
typedef struct vdm_ANSCollapse
{
    int shape, maxi, maxj, maxk;
    int nperm; /* source nodes */
    int nodes; /* nodes of the new form */
    int perm[20];
} vdm_ANSCollapse;

/* the row of topology 1..12; NULL for any other number */
const vdm_ANSCollapse* vdm_ANSCollapseRow(int topology);

/* the topology number of an element whose repeated nodes collapse it (or
   whose form needs reordering), 0 when it keeps its own: routine, its key
   options, the table shape, the node count and the nodes in record order */
int vdm_ANSFilDegenerate(int routine, const int keyopt[12], int shape, int nnode, const int* nodes);

/* The kit form of one element of a routine: its nodes in record order
   (0 for a node not given; have of them) become the shape, the node
   counts along i, j, k and the kit's node list (out holds at least
   have + 20). Repeated nodes collapse the element; mid-side nodes that are
   0 leave it, flagged from bit 16 of maxj, and an element left without
   any is linear. Nodes past the form stay out of it (a surface element's
   extra node behind its corners). A routine the table lacks keeps its
   non-zero nodes as a point element. Returns the node count; topo
   receives the collapse code (0 none). MESH200 takes its form from
   KEYOPT(1). */
int vdm_ANSElemForm(int routine, const int keyopt[12], const int* nodes, int have, int* shape,
                    int* maxi, int* maxj, int* maxk, int* out, int* topo);

/* What the form takes from the routine and key options alone, worked out
   once for the many elements of one type */
typedef struct vdm_ANSElemPlan
{
    int routine;
    int keyopt[12];
    const vdm_ANSElemEntry* row; /* NULL: a routine the table lacks */
    int cls;                     /* element class */
    int shape, maxi, maxj, maxk, nodes, corners;
} vdm_ANSElemPlan;

/* the plan of a routine under its key options (NULL: all 0) */
/* shape, extents, node count and extra-node flag of a type as its key
   options (keyopt[1..]) make it; vis_ANSElemTopology is this */
void vdm_ANSElemTopology(int number, const int* keyopt, int override, int* shape, int* maxi,
                         int* maxj, int* maxk, int* nodes, int* flag);

void vdm_ANSElemPlanMake(vdm_ANSElemPlan* plan, int routine, const int keyopt[12]);

/* vdm_ANSElemForm of one element by a plan */
int vdm_ANSElemFormPlanned(const vdm_ANSElemPlan* plan, const int* nodes, int have, int* shape,
                           int* maxi, int* maxj, int* maxk, int* out, int* topo);

#endif
