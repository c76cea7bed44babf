/* vdm_abafilhist.h - what the history keywords of the ABAQUS input-deck
 * reader share: nodes and elements named by a data field, the step's
 * load case, and the step check.
 */
#ifndef VDM_ABAFILHIST_H
#define VDM_ABAFILHIST_H

#include "vdm_abafil.h"
#include "vdm_abascan.h"

#include <vector>

struct vis_LCase;

/* fn(i, name, value) for each parameter of the keyword line, upper case;
   false when fn ended the walk by returning false */
template <class Fn> bool vdm_ABAFil_ForParams(vdm_ABAFil* p, Fn fn)
{
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    for (int i = 0; i < n; i++)
    {
        char name[VDM_ABASCAN_TEXTLEN], value[VDM_ABASCAN_TEXTLEN];
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, name, &kind);
        vdm_ABAScanValue(p->reader, i, value);
        if (!fn(i, (const char*)name, (const char*)value))
            return false;
    }
    return true;
}

/* data field i: its kind (0 empty, 1 integer, 3 text, 4 real), its real
   value, its integer value (a real one truncated), 0 when missing */
int vdm_ABAFil_FieldKind(vdm_ABAFil* p, int i);
double vdm_ABAFil_FieldReal(vdm_ABAFil* p, int i);
int vdm_ABAFil_FieldInt(vdm_ABAFil* p, int i);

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
/* a new load case of the id on the mesh's grid functions, in `lcases` */
struct vis_LCase* vdm_ABAFil_NewLoadCase(vdm_ABAFil* p, int id);
/* false, with "Improper level", outside a step */
bool vdm_ABAFil_InStep(vdm_ABAFil* p);

#endif
