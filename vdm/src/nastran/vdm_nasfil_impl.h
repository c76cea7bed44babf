/* vdm_nasfil_impl.h - what the parts of the bulk data reader share: the
 * staged grids and elements of the first pass and the storing routines. */
#ifndef VDM_NASFIL_IMPL_H
#define VDM_NASFIL_IMPL_H

#include <stddef.h>

#include <vector>

struct vdm_NASFil;
struct vdm_NASFilStage;
struct vdm_NASFilCase;
struct vdm_Library;
struct vsy_List;
struct vsy_HashTable;

/* the subcases, sets, constraints and loads of a deck */
vdm_NASFilCase* vdm_NASFilCaseBegin(void);
void vdm_NASFilCaseEnd(vdm_NASFilCase* s);
/* drops everything a deck left; a new deck starts from solution 101 */
void vdm_NASFilCaseClear(vdm_NASFil* p);

/* the solution properties, and the restraint, multipoint constraint and
   load cases, as the library's datasets */
void vdm_NASFilDefSProps(vdm_NASFil* p, vdm_Library* lib);
void vdm_NASFilDefCases(vdm_NASFil* p, vdm_Library* lib);
void vdm_NASFilCaseTables(vdm_NASFil* p, vsy_List** sprop, vsy_HashTable** rcase,
                          vsy_HashTable** mcase, vsy_HashTable** lcase);
/* the units of the deck's UNITSYS parameter, null without one */
struct vis_Units* vdm_NASFilCaseUnits(vdm_NASFil* p);
/* the solution class of the deck's SOL (0 for none) and its nonlinear flag */
void vdm_NASFilCaseClass(vdm_NASFil* p, int* sclass, int* nonlinear);

vdm_NASFilStage* vdm_NASFilStageBegin(void);
void vdm_NASFilStageEnd(vdm_NASFilStage* s);
void vdm_NASFilStageClear(vdm_NASFilStage* s);
int vdm_NASFilStageNumUnrec(vdm_NASFilStage* s);
/* the element data queued in the first pass */
struct vdm_NASThickRec;
struct vdm_NASOrientRec;
/* false (nothing handed out) without memory for the marked zero records */
bool vdm_NASFilStageThickness(vdm_NASFilStage* s, const vdm_NASThickRec** recs, size_t* n);
void vdm_NASFilStageMatOrient(vdm_NASFilStage* s, vdm_NASOrientRec** recs, size_t* n);
/* the count the records above will have, without making them */
size_t vdm_NASFilStageNumMatOrient(vdm_NASFilStage* s);
struct vdm_NASOffsetRec;
struct vdm_NASElemSysRec;
void vdm_NASFilStageOffsets(vdm_NASFilStage* s, vdm_NASOffsetRec** recs, size_t* n);
void vdm_NASFilStageElemSys(vdm_NASFilStage* s, vdm_NASElemSysRec** recs, size_t* n);
void vdm_NASFilStageUnrecInts(vdm_NASFilStage* s, int type, int* values);
/* -4 card images, -5 commands; any other type gives NULL for each line */
void vdm_NASFilStageUnrecTexts(vdm_NASFilStage* s, int type, const char** texts);

void vdm_NASFilFail(vdm_NASFil* p, const char* name, int code, const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 4, 5)))
#endif
    ;

/* reads the whole deck; false ends the open (the error is reported);
   *interrupted tells an interrupt at a progress point */
int vdm_NASFil_ReadBULKDATA(vdm_NASFil* p, int* interrupted);

/* a grid point (kind 1) or scalar point (kind 2) unless its id exists;
   true when it was added */
int vdm_NASFilStoreGrid(vdm_NASFil* p, int kind, int id, int cp, const double x[3], int cd,
                        int ps, int seid);
/* coordinate systems (type 1 rectangular, 2 cylindrical, 4 spherical) by
   three grids, by points A, B, C in reference system rid, or by origin and
   triad (rows the unit axes); a system of the same id is redefined */
void vdm_NASFilStoreCoordNodes(vdm_NASFil* p, int id, int type, const int gids[3]);
void vdm_NASFilStoreCoordPoints(vdm_NASFil* p, int id, int type, int rid, const double a[3],
                                const double b[3], const double c[3]);
void vdm_NASFilStoreCoordTriad(vdm_NASFil* p, int id, int type, const double origin[3],
                               const double triad[9]);
/* the mesh index (from 1) of a grid or element id, 0 when none has it */
int vdm_NASFilNodeIndex(vdm_NASFil* p, int id);
int vdm_NASFilElemIndex(vdm_NASFil* p, int id);
/* the element ids a, a + step, ... up to b that exist, in order; a wide
   range costs no more than the deck's own elements */
std::vector<int> vdm_NASFilElemIdsIn(vdm_NASFil* p, long long a, long long b, long long step);
/* a control statement no handler knows, kept as an unrecognized line */
void vdm_NASFilUnrecognizedLine(vdm_NASFil* p);
/* the constraint and load cards of the second pass; false for others */
int vdm_NASFilLoadCard(vdm_NASFil* p, const char* name);
/* the coordinate-system table (a vsy_HashTable of vis_CoordSys by id) */
void* vdm_NASFilCoordSysTable(vdm_NASFil* p);
/* most grids one element may have */
#define VDM_NASFIL_MAXELEMNODE 1000000

/* appends an element of element table row `row` with its node ids */
void vdm_NASFilAddElement(vdm_NASFil* p, int row, int eid, int mid, int pid, int shape, int maxi,
                          int maxj, int maxk, const int* nodes, int nnode);
/* per-element extras of the element appended last */
void vdm_NASFilLastElemAssoc(vdm_NASFil* p, int type, int value);
/* the same for the element at 0-based position `at` of the pass */
void vdm_NASFilElemAssocAt(vdm_NASFil* p, int at, int type, int value);
/* the element appended last: its corner thicknesses (a corner not above 0
   takes T1) with TFLAG and ZOFFS, and its material orientation, a system
   MCID (0 or more) or the angle THETA (MCID negative) */
void vdm_NASFilQueueThickness(vdm_NASFil* p, int tflag, const double t[4], double zoffs);
void vdm_NASFilQueueMatOrient(vdm_NASFil* p, int mcid, double theta);
/* the element appended last: end offsets WA and WB (nothing when all are
   0); a spring location (kind -1: the fraction along the element, else
   the vector in system kind); an orientation by grid g0 or vector x */
void vdm_NASFilQueueOffsets(vdm_NASFil* p, const double wa[3], const double wb[3]);
void vdm_NASFilQueueOrient(vdm_NASFil* p, int kind, const double v[3], double frac);
void vdm_NASFilQueueElemSys(vdm_NASFil* p, int g0, const double x[3]);
/* surfaces of boundary elements: CHBDYG type codes 1 point, 2 and 3
   line, 4 triangle, 5 quadrilateral, 8 six-node triangle, 9 eight-node
   quadrilateral; CHBDYP code 1 point, else a line (with its middle grid
   when gmid is not 0). Two-sided, the surface is stored one dimension up
   with its nodes twice. nodes holds 16; the node count is returned, 0
   when the code or the grids do not make a surface */
int vdm_NASFilRigidTopology(int twosided, int code, int n, const int* grids, int* shape,
                            int* maxi, int* maxj, int* maxk, int* nodes);
int vdm_NASFilLineTopology(int twosided, int code, int n, const int* grids, int gmid, int* shape,
                           int* maxi, int* maxj, int* nodes);
/* the surface of side `side` (the solver's number) of an element of
   feature type featype with its node list: shape, orders and nodes, two-
   sided one dimension up with the nodes twice (not for an element lacking
   midside nodes). nodes holds 54; the node count is returned, 0 when the
   side names nothing */
int vdm_NASFilSideTopology(int featype, int shape, int maxi, int maxj, const int* elemnodes,
                           int nelemnode, int twosided, int side, int* oshape, int* omaxi,
                           int* omaxj, int* omaxk, int* nodes);
/* the same for element id eid of a mesh, with its node indices */
struct vis_Connect;
int vdm_NASFilElemTopology(vis_Connect* c, int twosided, int eid, int side, int* shape, int* maxi,
                           int* maxj, int* maxk, int* nodes);
/* the element card handlers of the first pass; false when the card is
   not an element card */
int vdm_NASFilElementCard(vdm_NASFil* p, const char* name);
/* the shell and solid cards a plain image holds whole when it is the
   card's only one: their row of the handlers (-1 for other names), and
   the element of such a row from the image's 80 columns */
int vdm_NASFilShellSolidRow(const char* name);
void vdm_NASFilPlainShellSolid(vdm_NASFil* p, int k, const char* image);

/* the property cards of the second pass; false when the card is not one */
int vdm_NASFilPropertyCard(vdm_NASFil* p, const char* name);
/* the convection properties take the film coefficients of their materials */
void vdm_NASFilConvectionFilms(vdm_NASFil* p);

#endif
