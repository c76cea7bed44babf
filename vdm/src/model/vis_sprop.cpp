/*
 * Keeps a solution property: a class from 0 to 10, an id, a name and typed values, with user
 * values held in a separate vis_UProp object. The value calls do no storage work here; they build
 * a View of the object and pass it to the shared vis_propstore functions with a value type, a
 * letter for the data format and a function name. An object has to go through vis_SPropInit or
 * vis_SPropBegin first, since the other calls read its pointers.
 */
#include "vis_sprop.h"

#include "vis_propview.h"
#include "vis_uprop.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <string.h>

namespace vis_propstore
{
View viewOf(vis_SProp* p)
{
    // The view points into p for the error code, the counts and the slot array, so the shared code
    // can change them in place. uprop is copied as it stands, so a view made before vis_SPropDef
    // replaces that object must not be used afterwards; building a new view per call avoids this.
    View v;
    v.ierr = &p->ierr;
    v.rows = vis_SPropRows;
    v.ntypes = VIS_SPROP_NUM;
    v.bidx = NULL;
    v.iidx = p->index;
    v.nvecs = &p->nvecs;
    v.mvecs = &p->mvecs;
    v.slots = &p->slots;
    v.uprop = p->uprop;
    v.owner = OWNER_S;
    v.rangeText = "type= %d";
    return v;
}
} // namespace vis_propstore

void vis_SPropInit(vis_SProp* p)
{
    if (!p)
    {
        // vis_SPropBegin passes a failed allocation straight on, so NULL is reported here and
        // Begin then returns NULL.
        vut_reportError("SProp", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(p, 0, sizeof(*p));
    p->uprop = vis_UPropBegin();
}

vis_SProp* vis_SPropBegin(void)
{
    vis_SProp* p = (vis_SProp*)vut_mallocMem(sizeof(vis_SProp));
    vis_SPropInit(p);
    return p;
}

void vis_SPropTerm(vis_SProp* p)
{
    // The values go first, while the view still holds a live uprop. p itself is left to its owner,
    // so this also suits an object set up with vis_SPropInit.
    vis_propstore::freeAll(vis_propstore::viewOf(p));
    if (p->uprop)
        vis_UPropEnd(p->uprop);
    p->uprop = NULL;
    if (p->name)
        vut_freeMem(p->name);
    p->name = NULL;
}

void vis_SPropEnd(vis_SProp* p)
{
    if (!p)
        return;
    vis_SPropTerm(p);
    vut_freeMem(p);
}

int vis_SPropError(vis_SProp* p)
{
    int e = p->ierr;
    p->ierr = 0;
    return e;
}

void vis_SPropDef(vis_SProp* p, int stype)
{
    // The range check comes before the release, so a refused class leaves the values and the old
    // class in place.
    if (stype < 0 || stype > 10)
    {
        vis_propstore::fail(vis_propstore::viewOf(p), "vis_SPropDef", SYS_ERROR_ENUM, "class= %d", stype);
        return;
    }
    vis_propstore::freeAll(vis_propstore::viewOf(p));
    if (p->uprop)
        vis_UPropEnd(p->uprop);
    // User values go with the old object; the id, the name and fixed stay.
    p->uprop = vis_UPropBegin();
    p->stype = stype;
}

void vis_SPropReDef(vis_SProp* p, int stype)
{
    if (stype < 0 || stype > 10)
    {
        vis_propstore::fail(vis_propstore::viewOf(p), "vis_SPropReDef", SYS_ERROR_ENUM, "class= %d", stype);
        return;
    }
    // Unlike vis_SPropDef this keeps the stored values and changes just the class.
    p->stype = stype;
}

void vis_SPropInq(vis_SProp* p, int* stype)
{
    *stype = p->stype;
}

void vis_SPropSetParami(vis_SProp* p, int type, int value)
{
    if (type != 1)
    {
        vis_propstore::fail(vis_propstore::viewOf(p), "vis_SPropSetParami", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    p->fixed = value;
}

void vis_SPropSetId(vis_SProp* p, int id)
{
    p->sid = id;
}

void vis_SPropGetId(vis_SProp* p, int* id)
{
    *id = p->sid;
}

void vis_SPropSetName(vis_SProp* p, const char* name)
{
    vis_propstore::setName(&p->name, name, &p->ierr, "vis_SPropSetName");
}

void vis_SPropGetName(vis_SProp* p, char* name)
{
    vis_propstore::getName(p->name, name);
}

void vis_SPropSetValuei(vis_SProp* p, int type, int value)
{
    const char* name = "vis_SPropSetValuei";
    // Type 59 is the count of user values. The user value object is told of it only when the store
    // has accepted the number.
    if (vis_propstore::setValue(vis_propstore::viewOf(p), type, 'i', &value, name) && type == 59)
    {
        vis_UPropSetNum(p->uprop, value, name);
        vis_propstore::takeUserError(vis_propstore::viewOf(p));
    }
}

void vis_SPropSetValueiv(vis_SProp* p, int type, const int* values)
{
    // An upper-case letter marks an array from the caller; the single-value setters pass the
    // address of their parameter with a lower-case one.
    vis_propstore::setValue(vis_propstore::viewOf(p), type, 'I', values, "vis_SPropSetValueiv");
}

void vis_SPropSetValuec(vis_SProp* p, int type, const char* text)
{
    vis_propstore::setValue(vis_propstore::viewOf(p), type, 'c', text, "vis_SPropSetValuec");
}

void vis_SPropSetValuef(vis_SProp* p, int type, float value)
{
    vis_propstore::setValue(vis_propstore::viewOf(p), type, 'f', &value, "vis_SPropSetValuef");
}

void vis_SPropSetValued(vis_SProp* p, int type, double value)
{
    vis_propstore::setValue(vis_propstore::viewOf(p), type, 'd', &value, "vis_SPropSetValued");
}

void vis_SPropSetValuefv(vis_SProp* p, int type, const float* values)
{
    vis_propstore::setValue(vis_propstore::viewOf(p), type, 'F', values, "vis_SPropSetValuefv");
}

void vis_SPropSetValuedv(vis_SProp* p, int type, const double* values)
{
    vis_propstore::setValue(vis_propstore::viewOf(p), type, 'D', values, "vis_SPropSetValuedv");
}

void vis_SPropSetValueId(vis_SProp* p, int type, int id)
{
    vis_propstore::setValueId(vis_propstore::viewOf(p), type, id, "vis_SPropSetValueId");
}

void vis_SPropUnSetValue(vis_SProp* p, int type)
{
    vis_propstore::unsetValue(vis_propstore::viewOf(p), type, "vis_SPropUnSetValue");
}

void vis_SPropNumValue(vis_SProp* p, int* num)
{
    vis_propstore::numValue(vis_propstore::viewOf(p), num);
}

void vis_SPropValueTypes(vis_SProp* p, int* num, int* types)
{
    vis_propstore::valueTypes(vis_propstore::viewOf(p), num, types);
}

void vis_SPropValueParams(vis_SProp* p, int type, int* length, int* datatype)
{
    vis_propstore::valueParams(vis_propstore::viewOf(p), type, length, NULL, datatype, "vis_SPropValueParams");
}

void vis_SPropValueString(vis_SProp* p, int type, char* text)
{
    vis_propstore::getValue(vis_propstore::viewOf(p), type, 'c', text, "vis_SPropValueString");
}

void vis_SPropAddUserValue(vis_SProp* p, int ndim, const char* name, const int* dims, int datatype,
                           const void* values)
{
    // c is the old count and so the zero-based index of the new user value. With c = 2 the count
    // becomes 3, and the codes are -999998 for ndim, -2999998 for the name, -1999998 for the dims,
    // -3999998 for the data type and -4999998 for the values. The count is raised first to make
    // room for the entry, and ndim goes in before the dims it counts.
    int c = 0;
    vis_UPropNum(p->uprop, &c);
    vis_SPropSetValuei(p, 59, c + 1);
    vis_SPropSetValuei(p, c - 1000000, ndim);
    vis_SPropSetValuec(p, c - 3000000, name);
    vis_SPropSetValueiv(p, c - 2000000, dims);
    // Data type 4 is recorded as 2, while the values below are still passed with the caller's own
    // code.
    vis_SPropSetValuei(p, c - 4000000, datatype == 4 ? 2 : datatype);
    vis_UPropSetValue(p->uprop, c - 5000000, datatype, values, "vis_SPropAddUserValue");
    vis_propstore::takeUserError(vis_propstore::viewOf(p));
}

void vis_SPropValueFlag(vis_SProp* p, int type, int* flag)
{
    vis_propstore::valueFlag(vis_propstore::viewOf(p), type, flag, "vis_SPropValueFlag");
}

void vis_SPropValueId(vis_SProp* p, int type, int* id)
{
    vis_propstore::valueId(vis_propstore::viewOf(p), type, id, "vis_SPropValueId");
}

void vis_SPropValueName(vis_SProp* p, int type, char* text)
{
    vis_propstore::valueName(vis_propstore::viewOf(p), type, text, "vis_SPropValueName");
}

void vis_SPropValueInteger(vis_SProp* p, int type, int* values)
{
    vis_propstore::getValue(vis_propstore::viewOf(p), type, 'i', values, "vis_SPropValueInteger");
}

void vis_SPropValueFloat(vis_SProp* p, int type, float* values)
{
    vis_propstore::getValue(vis_propstore::viewOf(p), type, 'f', values, "vis_SPropValueFloat");
}

void vis_SPropValueDouble(vis_SProp* p, int type, double* values)
{
    vis_propstore::getValue(vis_propstore::viewOf(p), type, 'd', values, "vis_SPropValueDouble");
}

void vis_SPropPrint(vis_SProp* p)
{
    FILE* out = vut_getErrorFile();
    fprintf(out, "\n SProp Object:\n");
    fprintf(out, " stype    = %d\n", p->stype);
    fprintf(out, " nvecs    = %d\n", p->nvecs);
    fprintf(out, " mvecs    = %d\n", p->mvecs);
    fprintf(out, " sid      = %d\n", p->sid);
    if (p->name)
        fprintf(out, " name     = %s\n", p->name);
    else
        fprintf(out, " name     = NULL\n");
    vis_propstore::printSlots(vis_propstore::viewOf(p), out, 0);
    vis_UPropPrint(p->uprop);
}
