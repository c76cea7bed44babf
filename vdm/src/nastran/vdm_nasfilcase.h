/* vdm_nasfilcase.h - what a deck asks of its solution: the executive and
 * case control statements, the subcases with their selections and output
 * requests, the solution and parameter cards, sets, constraint and load
 * cards, and the restraint, MPC and load cases built from them once the
 * whole deck is read.
 */
#ifndef VDM_NASFILCASE_H
#define VDM_NASFILCASE_H

struct vdm_NASFil;
struct vsy_HashTable;

/* one executive or case control statement (the card reader's line) */
void vdm_NASFilControl(vdm_NASFil* p);
/* the solution, parameter, set, constraint and load cards of the bulk
   data; false when the card is none of them */
int vdm_NASFilCaseCard(vdm_NASFil* p, const char* name);
/* after the pass: the sets' load cases of the subcases, then the
   restraint, MPC and load cases */
void vdm_NASFilBuildCases(vdm_NASFil* p);
/* the sets of SET and SET1 by id (vis_IdTran, ids from index 1) */
vsy_HashTable* vdm_NASFilCaseSets(vdm_NASFil* p);

/* the side (from 1) of an element with the node list elemnodes whose edge
   (kind 2) runs from id1 to id2, or whose face (kind 3) holds id1 and,
   for a quadrilateral, id2 diagonally opposite; *side is left alone when
   none matches */
void vdm_NASFilFindSide(int id1, int id2, int kind, int shape, int maxi, int maxj, int maxk,
                        const int* elemnodes, int* side);

#endif
