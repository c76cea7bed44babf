/* vis_anselem.h - lookups between ANSYS element types and the kit's
 * element description, over the element routine table the ANSYS readers
 * share (vdm_anselemtab.h): names and numbers, topology, feature, planar
 * kind, physics, and the degenerate forms in which a full ANSYS element
 * (line, quadrilateral, hexahedron) carries a smaller kit shape by
 * repeating nodes.
 *
 * Numbers are 1 to 300; forms 1 to 12, 0 for an element that is not a
 * degenerate form. Any other number or form answers 0 and reads no table.
 * Key options are indexed by their number (entry 0 unused, 13 entries).
 */
#ifndef VIS_ANSELEM_H
#define VIS_ANSELEM_H

void vis_ANSElemNumber(const char* name, int* number);
void vis_ANSElemMaxNumber(int* number);
/* name holds at least 16 characters; empty for an unknown number */
void vis_ANSElemName(int number, char* name);
void vis_ANSElemTopology(int number, const int* keyopt, int override, int* shape, int* maxi,
                         int* maxj, int* maxk, int* nodes, int* flag);
void vis_ANSElemFeature(int number, const int* keyopt, int* feature);
void vis_ANSElemPlanar(int number, const int* keyopt, int* planar);
void vis_ANSElemSpec(int number, const int* keyopt, int* spec);
void vis_ANSElemSystem(int number, const int* keyopt, int* code);
void vis_ANSElemPhysics(int number, int flags[5]);
void vis_ANSElemNoResults(int number, int* flag);

void vis_ANSElemDegenerate(int shape, int maxi, int maxj, int maxk, int number, int* form);
void vis_ANSElemDegenTopo(int form, int* shape, int* maxi, int* maxj, int* maxk);
void vis_ANSElemDegenNodes(int form, int* ansshape, int* ansnodes);
/* form 0: 32 and the identity; map holds 32 entries */
void vis_ANSElemDegenMap(int form, int* count, int* map);
/* direction 1 kit to ANSYS (ans[i] = kit[map[i]]), 0 ANSYS to kit (a zero
   ANSYS entry never lands on a corner); count serves form 0 only */
void vis_ANSElemPermute(int direction, int form, int count, int* ans, int* kit);

/* the same moves for ncomp values per node, without the corner rule */
void vis_ANSElemPermutef(int direction, int form, int count, int ncomp, float* ans, float* kit);
void vis_ANSElemPermutedv(int direction, int form, int count, int ncomp, double* ans, double* kit);
/* ANSYS-ordered values to kit order, dropping the midside positions that
   bits 16 and up of missing flag (bit 16 + k: midside k) */
void vis_ANSElemPermuteMidside(int form, int corners, int missing, int count, int ncomp,
                               const double* ans, double* kit);
/* absent nodes: a point element drops its zero entries; a quadratic element
   whose midside entries are all zero becomes linear */
void vis_ANSElemCompact(int shape, int nnodes, int* nodes, int* maxi, int* count);
/* missing midside nodes of a quadratic element: compacted behind the
   corners and flagged in maxj (bit 16 + k), or the element made linear
   when all are missing */
void vis_ANSElemMidside(int shape, int* count, int* maxi, int* maxj, int* nodes);

/* Face numbers: direction 1 kit to ANSYS (kind 2 edge, else face; kit
   face in, ANSYS face out), 0 ANSYS to kit (ANSYS face in; kind and kit
   face out). Unknown numbers and shapes give 0. */
void vis_ANSElemFaceNumber(int direction, int number, int form, int* ansface, int* kind,
                           int* kitface);
/* For each ANSYS face node position, the position in the kit face's node
   list; list holds 8 entries. Count 0 where there is no order. */
void vis_ANSElemFaceOrder(int number, int form, int kind, int kitface, int* count, int* list);
/* per-node values of one face, ncomp each: direction 1 fills ans from kit,
   0 the reverse */
void vis_ANSElemFaceValues(int direction, int number, int form, int kind, int kitface, int ncomp,
                           double* ans, double* kit);

#endif
