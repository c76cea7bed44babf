/* vdm_tecplotsource.h - the small records the Fluent and Tecplot readers
 * attach to their field datasets (as the dataset's user object), saying
 * where in the file the values lie, so that values are read only when the
 * dataset is read.
 */
#ifndef VDM_TECPLOTSOURCE_H
#define VDM_TECPLOTSOURCE_H

#include <stdint.h>

typedef struct vdm_FLUENTSource
{
    int64_t pos[6]; /* first data section of components 1 to 6 */
    int nset;       /* highest component given a position */
    int size;       /* components of the dataset */
    int form;       /* -1 scalar, -2 vector, -3 separate sections, -4 coordinates */
    int sections;   /* data sections per component */
} vdm_FLUENTSource;

vdm_FLUENTSource* vdm_FLUENTSourceBegin(void);
void vdm_FLUENTSourceEnd(vdm_FLUENTSource* p);
void vdm_FLUENTSourceDef(vdm_FLUENTSource* p, int size, int form, int sections);
/* component 1 to 6; the first position given fills all six */
void vdm_FLUENTSourceSetPos(vdm_FLUENTSource* p, int64_t position, int component);
void vdm_FLUENTSourceAddSection(vdm_FLUENTSource* p);
void vdm_FLUENTSourceGet(const vdm_FLUENTSource* p, int64_t positions[6], int* set, int* size,
                         int* form, int* sections);

typedef struct vdm_TecplotSource
{
    int value[9]; /* per component 1 to 9, the reader's number (0 none) */
    int nset;     /* highest component set */
    int first;
    int second;
    int extra;
} vdm_TecplotSource;

vdm_TecplotSource* vdm_TecplotSourceBegin(void);
void vdm_TecplotSourceEnd(vdm_TecplotSource* p);
void vdm_TecplotSourceDef(vdm_TecplotSource* p, int first, int second);
/* component 1 to 9; others are not recorded */
void vdm_TecplotSourceSet(vdm_TecplotSource* p, int component, int value);
void vdm_TecplotSourceGet(const vdm_TecplotSource* p, int values[9], int* set, int* first,
                          int* second);
void vdm_TecplotSourceSetExtra(vdm_TecplotSource* p, int value);
void vdm_TecplotSourceGetExtra(const vdm_TecplotSource* p, int* value);

#endif
