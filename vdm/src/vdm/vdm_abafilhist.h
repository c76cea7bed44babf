/* vdm_abafilhist.h - what the history keywords of the ABAQUS input-deck
 * reader share: nodes and elements named by a data field, the step's
 * load case, and the step check.
 */
#ifndef VDM_ABAFILHIST_H
#define VDM_ABAFILHIST_H

#include <vector>

struct vdm_ABAFil;
struct vis_LCase;

/* The nodes named by data field i: a node label, the members of a node
   set, or with `instnode` an instance node "instance.label". 1 when
   resolved, -1 for a label that is no node, -2 for a text naming none. */
int vdm_ABAFil_FieldNodes(vdm_ABAFil* p, int i, bool instnode, std::vector<int>& nodes);
/* The same for elements: a label, an element set, or with `instelem` an
   instance element. */
int vdm_ABAFil_FieldElems(vdm_ABAFil* p, int i, bool instelem, std::vector<int>& elems);
/* The load case of the open step for a load keyword: made at the step's
   first load keyword, starting from the loads the step began with unless
   `opnew`. Null when memory is short. */
struct vis_LCase* vdm_ABAFil_StepLoadCase(vdm_ABAFil* p, int opnew);
/* false, with "Improper level", outside a step */
bool vdm_ABAFil_InStep(vdm_ABAFil* p);

#endif
