/* vdm_nasop2hist.h - SORT2 grid-point tables of OUTPUT2 files described as
 * histories.
 *
 * In a SORT2 table each subtable holds the whole history of one grid.
 * Consecutive subtables of one subcase and quantity form one history
 * dataset ("HIST.D.N:1"), with the grids as "Link.Index", the step numbers
 * as "Link.Step" and the step values ("HIST.TIME.T:1" and the like); the
 * steps are read from the first subtable of the block. No value is read.
 */
#ifndef VDM_NASOP2HIST_H
#define VDM_NASOP2HIST_H

#include <stdint.h>

struct vdm_NASOP2Results;
struct vsy_DblVec;
struct vis_Connect;

/* the SORT2 grid-point table names */
bool vdm_NASOP2IsGridSort2(const char* name);
/* Declares the histories of one block; the reader stands at its first
   IDENT record. False on a read error. */
bool vdm_NASOP2DefGridSort2(vdm_NASOP2Results* r, const char* name);
/* SORT2 stress, strain (second code 1) and force or heat flux (2)
   element tables: one history per quantity and subcase at the element
   nodes ("HIST.S.EL:1"); 0 for other names */
int vdm_NASOP2ElemSort2Code(const char* name);
/* the second code of the SORT2 grid point force balance (OGPFB2) */
#define VDM_NASOP2_BALANCE2 17
struct vdm_NASOP2ElemClassOut;
/* a force balance SORT2 subtable: approach, sort form, complex form,
   random and thermal kinds, the element contributions (kind 10, or 31 of
   a heat transfer), layout -5 */
void vdm_NASOP2ClassifyBalance2(const vdm_NASOP2Results* r, const int* ident,
                                struct vdm_NASOP2ElemClassOut* c);
/* The second code of a block at pos the scan gives to
   vdm_NASOP2DefElemSort2, or 0 when it is none: the OES2 family by the
   sort code of its first header (SORT1 forms go to the element class
   tables), OEFNL3 only from producer family 2. The reader is left at
   pos. */
int vdm_NASOP2ElemSort2Route(vdm_NASOP2Results* r, const char* name, int64_t pos);
bool vdm_NASOP2DefElemSort2(vdm_NASOP2Results* r, struct vis_Connect* connect, const char* name,
                            int second);
/* "AUTO" and "PSDF" blocks: one history per quantity of grid items
   ("HIST.D.[PSD].N:1") with the components each grid has ("COMP.N") */
bool vdm_NASOP2DefRandomFunctions(vdm_NASOP2Results* r, const char* name);
/* the attribute that links a history to its step values of a link type
   ("Link.Time" ...), null for a type without one */
const char* vdm_NASOP2HistLinkName(int linktype);
/* declares (or finds) the step-value dataset of link type 1 time, 2
   frequency, 3 load factor, 4 eigenvalue, 8 arc length; name receives it */
void vdm_NASOP2DefHistValues(vdm_NASOP2Results* r, int linktype, struct vsy_DblVec* values,
                             char* name);
/* the values of a step or step-value dataset (kinds 5102, 5101) or component dataset (5103,
   5104); false
   when none is kept under the name */
bool vdm_NASOP2HistTableValues(const vdm_NASOP2Results* r, int kind, const char* name, int type,
                               int64_t lrec, void* values);

#endif
