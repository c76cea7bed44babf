#include "vis_mprop.h"

#include "vis_propview.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <string.h>

namespace vis_propstore
{
View viewOf(vis_MProp* p)
{
    View v;
    v.ierr = &p->ierr;
    v.rows = vis_MPropRows;
    v.ntypes = VIS_MPROP_NUM;
    v.bidx = p->index;
    v.iidx = NULL;
    v.nvecs = &p->nvecs;
    v.mvecs = &p->mvecs;
    v.slots = &p->slots;
    v.uprop = NULL;
    v.owner = OWNER_M;
    v.rangeText = "type= %d";
    return v;
}
} // namespace vis_propstore

void vis_MPropInit(vis_MProp* p)
{
    if (!p)
    {
        vut_reportError("MProp", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(p, 0, sizeof(*p));
}

vis_MProp* vis_MPropBegin(void)
{
    vis_MProp* p = (vis_MProp*)vut_mallocMem(sizeof(vis_MProp));
    vis_MPropInit(p);
    return p;
}

void vis_MPropTerm(vis_MProp* p)
{
    vis_propstore::freeAll(vis_propstore::viewOf(p));
    if (p->name)
        vut_freeMem(p->name);
    p->name = NULL;
}

void vis_MPropEnd(vis_MProp* p)
{
    if (!p)
        return;
    vis_MPropTerm(p);
    vut_freeMem(p);
}

int vis_MPropError(vis_MProp* p)
{
    int e = p->ierr;
    p->ierr = 0;
    return e;
}

void vis_MPropDef(vis_MProp* p, int mtype)
{
    if (mtype < 0 || mtype > 5)
    {
        vis_propstore::fail(vis_propstore::viewOf(p), "vis_MPropDef", SYS_ERROR_ENUM, "proptype= %d", mtype);
        return;
    }
    vis_propstore::freeAll(vis_propstore::viewOf(p));
    p->mtype = mtype;
}

void vis_MPropReDef(vis_MProp* p, int mtype)
{
    if (mtype < 0 || mtype > 5)
    {
        vis_propstore::fail(vis_propstore::viewOf(p), "vis_MPropReDef", SYS_ERROR_ENUM, "proptype= %d", mtype);
        return;
    }
    p->mtype = mtype;
}

void vis_MPropInq(vis_MProp* p, int* mtype)
{
    *mtype = p->mtype;
}

void vis_MPropSetParami(vis_MProp* p, int type, int value)
{
    if (type != 1)
    {
        vis_propstore::fail(vis_propstore::viewOf(p), "vis_MPropSetParami", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    p->headerless = value;
}

void vis_MPropSetId(vis_MProp* p, int id)
{
    p->mid = id;
}

void vis_MPropGetId(vis_MProp* p, int* id)
{
    *id = p->mid;
}

void vis_MPropSetName(vis_MProp* p, const char* name)
{
    vis_propstore::setName(&p->name, name, &p->ierr, "vis_MPropSetName");
}

void vis_MPropGetName(vis_MProp* p, char* name)
{
    vis_propstore::getName(p->name, name);
}

void vis_MPropSetValuei(vis_MProp* p, int type, int value)
{
    vis_propstore::setValue(vis_propstore::viewOf(p), type, 'i', &value, "vis_MPropSetValuei");
}

void vis_MPropSetValuef(vis_MProp* p, int type, float value)
{
    vis_propstore::setValue(vis_propstore::viewOf(p), type, 'f', &value, "vis_MPropSetValuef");
}

void vis_MPropSetValued(vis_MProp* p, int type, double value)
{
    vis_propstore::setValue(vis_propstore::viewOf(p), type, 'd', &value, "vis_MPropSetValued");
}

void vis_MPropSetValuefv(vis_MProp* p, int type, const float* values)
{
    vis_propstore::setValue(vis_propstore::viewOf(p), type, 'F', values, "vis_MPropSetValuefv");
}

void vis_MPropSetValuedv(vis_MProp* p, int type, const double* values)
{
    vis_propstore::setValue(vis_propstore::viewOf(p), type, 'D', values, "vis_MPropSetValuedv");
}

void vis_MPropSetValueId(vis_MProp* p, int type, int id)
{
    vis_propstore::setValueId(vis_propstore::viewOf(p), type, id, "vis_MPropSetValueId");
}

void vis_MPropUnSetValue(vis_MProp* p, int type)
{
    vis_propstore::unsetValue(vis_propstore::viewOf(p), type, "vis_MPropUnSetValue");
}

void vis_MPropNumValue(vis_MProp* p, int* num)
{
    vis_propstore::numValue(vis_propstore::viewOf(p), num);
}

void vis_MPropValueTypes(vis_MProp* p, int* num, int* types)
{
    vis_propstore::valueTypes(vis_propstore::viewOf(p), num, types);
}

void vis_MPropGetParams(vis_MProp* p, int type, int* length, int* datatype)
{
    vis_propstore::valueParams(vis_propstore::viewOf(p), type, length, NULL, datatype, "vis_MPropGetParams");
}

void vis_MPropValueFlag(vis_MProp* p, int type, int* flag)
{
    vis_propstore::valueFlag(vis_propstore::viewOf(p), type, flag, "vis_MPropValueFlag");
}

void vis_MPropValueId(vis_MProp* p, int type, int* id)
{
    vis_propstore::valueId(vis_propstore::viewOf(p), type, id, "vis_MPropValueId");
}

void vis_MPropValueName(vis_MProp* p, int type, char* text)
{
    vis_propstore::valueName(vis_propstore::viewOf(p), type, text, "vis_MPropValueName");
}

void vis_MPropValueInteger(vis_MProp* p, int type, int* values)
{
    vis_propstore::getValue(vis_propstore::viewOf(p), type, 'i', values, "vis_MPropValueInteger");
}

void vis_MPropValueFloat(vis_MProp* p, int type, float* values)
{
    vis_propstore::getValue(vis_propstore::viewOf(p), type, 'f', values, "vis_MPropValueFloat");
}

void vis_MPropValueDouble(vis_MProp* p, int type, double* values)
{
    vis_propstore::getValue(vis_propstore::viewOf(p), type, 'd', values, "vis_MPropValueDouble");
}

void vis_MPropPrint(vis_MProp* p)
{
    FILE* out = vut_getErrorFile();
    fprintf(out, "\n MProp Object:\n");
    fprintf(out, " mtype    = %d\n", p->mtype);
    fprintf(out, " nvecs    = %d\n", p->nvecs);
    fprintf(out, " mvecs    = %d\n", p->mvecs);
    fprintf(out, " mid      = %d\n", p->mid);
    if (p->name)
        fprintf(out, " name     = %s\n", p->name);
    else
        fprintf(out, " name     = NULL\n");
    vis_propstore::printSlots(vis_propstore::viewOf(p), out, 0);
}
