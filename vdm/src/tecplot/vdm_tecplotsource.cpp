/*
 * Allocates, fills and copies out two small records of plain numbers. Begin returns a zeroed
 * block, or reports a memory error and returns NULL; End frees it. Def stores the describing
 * numbers, the setters fill a fixed array by component, and nset rises to the highest component
 * seen. Get copies the whole array out together with that mark. Component numbers start at 1, and
 * one outside the array is ignored without an error. Apart from End, the functions need a valid
 * record.
 */
#include "vdm_tecplotsource.h"

#include "vut_err.h"
#include "vut_mem.h"

#include <string.h>

vdm_FLUENTSource* vdm_FLUENTSourceBegin(void)
{
    vdm_FLUENTSource* p = (vdm_FLUENTSource*)vut_mallocMem(sizeof(vdm_FLUENTSource));
    if (!p)
    {
        vut_reportError("FLUENTSource", SYS_ERROR_MEMORY, "Creation Failure");
        return NULL;
    }
    /* the positions mean nothing until the first one is set; zero keeps a
       record that never gets one harmless */
    memset(p, 0, sizeof *p);
    return p;
}

void vdm_FLUENTSourceEnd(vdm_FLUENTSource* p)
{
    if (p)
        vut_freeMem(p);
}

void vdm_FLUENTSourceDef(vdm_FLUENTSource* p, int size, int form, int sections)
{
    p->size = size;
    p->form = form;
    p->sections = sections;
}

void vdm_FLUENTSourceSetPos(vdm_FLUENTSource* p, int64_t position, int component)
{
    if (component < 1 || component > 6)
        return;
    // Position 800 for component 2 as the first call fills all six slots; 1600 for component 3
    // then leaves 800, 800, 1600, 800, 800, 800 and nset 3.
    if (p->nset == 0)
        for (int k = 0; k < 6; k++)
            p->pos[k] = position;
    p->pos[component - 1] = position;
    if (component > p->nset)
        p->nset = component;
}

void vdm_FLUENTSourceAddSection(vdm_FLUENTSource* p)
{
    p->sections++;
}

void vdm_FLUENTSourceGet(const vdm_FLUENTSource* p, int64_t positions[6], int* set, int* size,
                         int* form, int* sections)
{
    memcpy(positions, p->pos, sizeof p->pos);
    *set = p->nset;
    *size = p->size;
    *form = p->form;
    *sections = p->sections;
}

vdm_TecplotSource* vdm_TecplotSourceBegin(void)
{
    vdm_TecplotSource* p = (vdm_TecplotSource*)vut_mallocMem(sizeof(vdm_TecplotSource));
    if (!p)
    {
        vut_reportError("TecplotSource", SYS_ERROR_MEMORY, "Creation Failure");
        return NULL;
    }
    memset(p, 0, sizeof *p);
    return p;
}

void vdm_TecplotSourceEnd(vdm_TecplotSource* p)
{
    if (p)
        vut_freeMem(p);
}

void vdm_TecplotSourceDef(vdm_TecplotSource* p, int first, int second)
{
    // Def comes before the Set calls: nset restarts at 0 here, so a later Def would hide
    // components already recorded.
    p->nset = 0;
    p->first = first;
    p->second = second;
}

void vdm_TecplotSourceSet(vdm_TecplotSource* p, int component, int value)
{
    if (component < 1 || component > 9)
        return;
    p->value[component - 1] = value;
    if (component > p->nset)
        p->nset = component;
}

void vdm_TecplotSourceGet(const vdm_TecplotSource* p, int values[9], int* set, int* first,
                          int* second)
{
    memcpy(values, p->value, sizeof p->value);
    *set = p->nset;
    *first = p->first;
    *second = p->second;
}

void vdm_TecplotSourceSetExtra(vdm_TecplotSource* p, int value)
{
    p->extra = value;
}

void vdm_TecplotSourceGetExtra(const vdm_TecplotSource* p, int* value)
{
    *value = p->extra;
}
