/* vdm_abaresult.h - the description of one declared output-database result
 * dataset, attached to the dataset as its object: which step, frame and
 * outputs its values come from, with the components each output fills.
 * It is the results file's record (vdm_abaloc.h) with the nine definition
 * slots given their output-database meanings, plus variable entries.
 */
#ifndef VDM_ABARESULT_H
#define VDM_ABARESULT_H

#include "vdm_abaloc.h"

#include <stdint.h>

struct vis_Group;

/* null when memory runs out */
vdm_ABAResult* vdm_ABAResultBegin(void);
void vdm_ABAResultEnd(vdm_ABAResult* p);
void vdm_ABAResultDef(vdm_ABAResult* p, int step, void* link, int frame, int kind, int section,
                      int variable, int reserved1, int components, int reserved2);
void vdm_ABAResultInq(const vdm_ABAResult* p, int* step, void** link, int* frame, int* kind,
                      int* section, int* variable, int* reserved1, int* components, int* reserved2);
void vdm_ABAResultSetComplex(vdm_ABAResult* p, int code);
void vdm_ABAResultGetComplex(const vdm_ABAResult* p, int* code);
void vdm_ABAResultSetSpare(vdm_ABAResult* p, int value);
void vdm_ABAResultGetSpare(const vdm_ABAResult* p, int* value);
void vdm_ABAResultNumVar(const vdm_ABAResult* p, int* n);
/* The first output of a contact variable (CPRESS, COPEN, ...) also enters
   the bare variable name before its own. Names keep 254 characters. */
void vdm_ABAResultAddVar(vdm_ABAResult* p, const char* name, int first, int valuekind,
                         int contactkind);
/* index from 1; name holds 256 characters */
void vdm_ABAResultGetVar(const vdm_ABAResult* p, int index, char* name, int* first, int* valuekind,
                         int* contactkind);
void vdm_ABAResultSetRange(vdm_ABAResult* p, int first, int last);
void vdm_ABAResultGetRange(const vdm_ABAResult* p, int* first, int* last);
/* q takes p's definition for another frame, its complex code, spare,
   entries (through AddVar), range and group; not its length */
void vdm_ABAResultCopy(vdm_ABAResult* q, int frame, const vdm_ABAResult* p);
void vdm_ABAResultSetGroup(vdm_ABAResult* p, struct vis_Group* group);
void vdm_ABAResultGetGroup(const vdm_ABAResult* p, struct vis_Group** group);
void vdm_ABAResultSetLength(vdm_ABAResult* p, int64_t length);
void vdm_ABAResultGetLength(const vdm_ABAResult* p, int64_t* length);
void vdm_ABAResultSetKind(vdm_ABAResult* p, int kind);
void vdm_ABAResultSetNumComp(vdm_ABAResult* p, int n);

#endif
