/* vis_statelist.h - leaf operations on a whole vis_State: the full text
 * listing of its values, demonstration displacement fields, deformed node
 * coordinates, and in-place conversions of the stored form (tensor shears
 * between tensor and engineering strain, complex numbers between real and
 * imaginary part and magnitude and phase in degrees).
 */
#ifndef VIS_STATELIST_H
#define VIS_STATELIST_H

struct vis_State;
struct vis_Group;

/* appends the listing to path ("a+"), or to standard output for NULL; err
   1 and nothing written when the state has no layout, lacks the mesh it
   needs, or the file cannot be opened */
void vis_StateListValues(struct vis_State* s, const char* path, struct vis_Group* group, int* err);
void vis_StateDemo(struct vis_State* s, int type, struct vis_Group* group, float amplitude);
void vis_StateDeform(struct vis_State* s, struct vis_State* displacements, struct vis_Group* group,
                     float factor);
void vis_StateConvertStrain(struct vis_State* s, int toengineering);
void vis_StateConvertComplex(struct vis_State* s, int form);

#endif
