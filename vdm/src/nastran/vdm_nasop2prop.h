/* vdm_nasop2prop.h - element properties and materials of the OUTPUT2
 * property (EPT family) and material (MPT family) tables, made by the
 * bulk-data reader's property and material makers.
 *
 * Both read from after the table's head to its end. With take 0 every
 * record is consumed and nothing is made (a later table of a family that
 * was read already). They return 0, or 1 on a read error (what was made
 * stays).
 */
#ifndef VDM_NASOP2PROP_H
#define VDM_NASOP2PROP_H

#include <vector>

struct vdm_NASLibio;

/* a material system given to elements by an element-list record: ids
   first..last by step (kind 1), or the elements entered so far, 1..last
   by position (kind 2), or, with none entered yet, every later element
   without a material angle (kind 3) */
struct vdm_NASOP2MatSys
{
    int sys, kind, first, last, step;
};
struct vsy_Dictionary;
struct vsy_HashTable;

/* most plies of a laminate after mirroring, most reals of a section */
#define VDM_NASOP2_MAXPLY 4096
#define VDM_NASOP2_MAXSECTION 2000

/* props: the property dictionary ("%s %d %d" keys); family: producer
   family (2, 6 or 7); matorient set to 1 when a solid property or an
   element list names a material system; nelem: the elements entered so
   far; systems: the element lists' assignments (a stepped range whose step
   is not above 0 is refused) */
int vdm_NASOP2ReadEPT(struct vdm_NASLibio* io, int family, int take,
                      struct vsy_Dictionary* props, int* matorient, int nelem,
                      std::vector<vdm_NASOP2MatSys>* systems);
/* mprop: material id to vis_MProp; thermal set to 1 by a MAT4 */
int vdm_NASOP2ReadMPT(struct vdm_NASLibio* io, int family, int take,
                      struct vsy_HashTable* mprop, int* thermal);

/* the property of a superelement's element (class 15, value 126 the
   superelement id, 127 and 128 zero, 129 the identity), registered under
   ("SUPER", 0, seid) unless there is one */
void vdm_NASOP2SuperProp(struct vsy_Dictionary* props, int seid);

#endif
