/*
 * Keeps the typed values of one element property by handing the work to the shared property store,
 * and adds what is special to elements. Value calls build a View on the object and pass it on with
 * a letter for the kind of data. A count set through vis_EPropSetValuei also sizes the types that
 * depend on it, so counts come before the arrays they size, and types 83 and 85 come before 122 or
 * 123. User values live in a separate vis_UProp object owned by the property. Failures stay in
 * ierr until vis_EPropError reads and clears it.
 */
#include "vis_eprop.h"

#include "vis_natcoords.h"
#include "vis_propview.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"
#include "vis_uprop.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <limits.h>
#include <string.h>

namespace vis_propstore
{
// The view points at the object's own error code, slot array and counters, so what the store
// changes through it lands in p. The user value pointer is copied, so a view taken before
// vis_EPropDef or vis_EPropTerm must not be used after it.
View viewOf(vis_EProp* p)
{
    View v;
    v.ierr = &p->ierr;
    v.rows = vis_EPropRows;
    v.ntypes = VIS_EPROP_NUM;
    v.bidx = p->index;
    v.iidx = NULL;
    v.nvecs = &p->nvecs;
    v.mvecs = &p->mvecs;
    v.slots = &p->slots;
    v.uprop = p->uprop;
    v.owner = OWNER_E;
    v.rangeText = "Improper type= %d";
    return v;
}
} // namespace vis_propstore

namespace vis_epropimpl
{
using vis_propstore::View;

/* Resizes what a count type sizes; value n has just been stored. */
void resizeDependents(vis_EProp* p, int type, int n, const char* name)
{
    View v = vis_propstore::viewOf(p);
    // Type 134 is the number of user values, which the vis_UProp object sizes itself;
    // takeUserError then looks after an error raised there.
    if (type == 134)
    {
        vis_UPropSetNum(p->uprop, n, name);
        vis_propstore::takeUserError(v);
        return;
    }
    // One dependent type, with its size as a linear function of the count. Setting 118 to 3 gives
    // type 119 the length 3 and type 120 the length 2 * 3 + 2 = 8.
    struct Dep
    {
        int type;
        int mult, add; /* size = mult * n + add */
        int onLocations;
    };
    // Five places fit the longest list, that of type 96; a longer list needs a larger array.
    Dep deps[5];
    int nd = 0;
    switch (type)
    {
    // Types 57 and 83 set the number of locations, not the length: 83 set to 2 gives 84, 85 and 86
    // two locations each and leaves their lengths alone.
    case 57:
        deps[nd++] = {58, 1, 0, 1};
        deps[nd++] = {60, 1, 0, 1};
        break;
    case 83:
        deps[nd++] = {84, 1, 0, 1};
        deps[nd++] = {85, 1, 0, 1};
        deps[nd++] = {86, 1, 0, 1};
        break;
    case 96:
        deps[nd++] = {97, 1, 0, 0};
        deps[nd++] = {98, 1, 0, 0};
        deps[nd++] = {99, 1, 0, 0};
        deps[nd++] = {100, 1, 0, 0};
        deps[nd++] = {130, 1, 0, 0};
        break;
    case 106:
        deps[nd++] = {107, 1, 0, 0};
        break;
    case 111:
        deps[nd++] = {112, 2, 0, 0};
        deps[nd++] = {117, 1, 0, 0};
        break;
    case 113:
        deps[nd++] = {114, 1, 0, 0};
        deps[nd++] = {115, 1, 0, 0};
        deps[nd++] = {116, 1, 0, 0};
        break;
    case 118:
        deps[nd++] = {119, 1, 0, 0};
        deps[nd++] = {120, 2, 2, 0};
        break;
    default:
        return;
    }
    /* 2n + 2 must stay an int, like every size */
    if (n < 0 || n > (INT_MAX - 2) / 2)
    {
        // The largest count that passes is 1073741822, for which 2n + 2 is 2147483646.
        vis_propstore::fail(v, name, SYS_ERROR_VALUE, "type= %d, iparam= %d ", type, n);
        return;
    }
    for (int k = 0; k < nd; k++)
    {
        // Numbers stored under the old size would be read with the new one, so they are dropped
        // first. The dependent arrays must be set again after their count, even if the count did
        // not change.
        vis_PropSlot* s = vis_propstore::slotOf(v, deps[k].type);
        if (s)
            vis_propstore::dropNumbers(s);
        // The slot is fetched through getSlot so that a size can be recorded for a type that has
        // no slot yet.
        s = vis_propstore::getSlot(v, deps[k].type, name);
        if (!s)
            return;
        int size = deps[k].mult * n + deps[k].add;
        if (deps[k].onLocations)
            s->nloc = size;
        else
            s->length = size;
    }
}

/* The dof words of 85 that exist; words beyond them count as 0. */
int loadDofWords(vis_EProp* p)
{
    // Type 83 gives the number of words and type 85 the words themselves. The smaller of the two
    // wins: with 83 at 3 and two entries in 85, two words are copied and 2 is returned.
    View v = vis_propstore::viewOf(p);
    int n = 0;
    const vis_PropSlot* c = vis_propstore::slotOf(v, 83);
    if (c && c->flag == 1 && c->data)
        n = *(const int*)c->data;
    if (n < 0)
        n = 0;
    const vis_PropSlot* w = vis_propstore::slotOf(v, 85);
    int64_t have = (w && w->flag == 1 && w->data) ? vis_propstore::entries(w) : 0;
    if (have < n)
        n = (int)have;
    // p->dof is a work buffer that grows and is reused by later calls, so its content holds until
    // the next load. If it cannot grow, the old buffer is kept and the caller sees no dof words.
    if (n > p->ndof || (n > 0 && !p->dof))
    {
        int* d = (int*)vut_reallocMem(p->dof, (uint64_t)n * sizeof(int));
        if (!d)
            return 0;
        p->dof = d;
        p->ndof = n;
    }
    if (n > 0)
        memcpy(p->dof, w->data, (size_t)n * sizeof(int));
    return n;
}

// Sizes matrix 124 for type 122 and matrix 125 for type 123 from the number g of independent dofs.
// With g = 6, the values 6, 7 and 8 give 6, 21 and 36 numbers. The size is fixed at this moment,
// so a later change of the dof words does not reach it until 122 or 123 is set again.
void sizeMatrix(vis_EProp* p, int type, int t, const char* name)
{
    View v = vis_propstore::viewOf(p);
    int g = 0;
    vis_EPropNumIndepDof(p, &g);
    if (g == 0)
    {
        vis_propstore::fail(v, name, SYS_ERROR_OPERATION, "Independent Dof undefined, type= %d, iparam= %d ",
                            type, t);
        return;
    }
    // The products are formed in 64 bits, because g = 50000 already gives 2500000000 for value 8,
    // more than an int holds; the limit is tested before the size is narrowed.
    int64_t size;
    if (t == 6)
        size = g;
    else if (t == 7)
        size = (int64_t)g * (g + 1) / 2;
    else if (t == 8)
        size = (int64_t)g * g;
    else
    {
        vis_propstore::fail(v, name, SYS_ERROR_ENUM, "type= %d, iparam= %d ", type, t);
        return;
    }
    if (size > INT_MAX)
    {
        vis_propstore::fail(v, name, SYS_ERROR_VALUE, "type= %d, iparam= %d ", type, t);
        return;
    }
    int target = type == 122 ? 124 : 125;
    vis_PropSlot* s = vis_propstore::getSlot(v, target, name);
    if (!s)
        return;
    vis_propstore::dropNumbers(s);
    s->length = (int)size;
}

// Releases the values and the user values but leaves name, id and dof buffer, so both vis_EPropDef
// and vis_EPropTerm can share it. The user value pointer is cleared, and a new object must be put
// there before values are set again.
void freeObject(vis_EProp* p)
{
    vis_propstore::freeAll(vis_propstore::viewOf(p));
    if (p->uprop)
        vis_UPropEnd(p->uprop);
    p->uprop = NULL;
}
} // namespace vis_epropimpl

// Overwrites the structure without freeing what it pointed to, so it is for fresh memory or an
// object that has been through vis_EPropTerm.
void vis_EPropInit(vis_EProp* p)
{
    if (!p)
    {
        vut_reportError("EProp", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(p, 0, sizeof(*p));
    p->uprop = vis_UPropBegin();
}

vis_EProp* vis_EPropBegin(void)
{
    // A failed allocation is passed on as NULL; vis_EPropInit reports it and the caller gets NULL
    // back.
    vis_EProp* p = (vis_EProp*)vut_mallocMem(sizeof(vis_EProp));
    vis_EPropInit(p);
    return p;
}

void vis_EPropTerm(vis_EProp* p)
{
    vis_epropimpl::freeObject(p);
    if (p->name)
        vut_freeMem(p->name);
    p->name = NULL;
    if (p->dof)
        vut_freeMem(p->dof);
    p->dof = NULL;
    p->ndof = 0;
}

void vis_EPropEnd(vis_EProp* p)
{
    if (!p)
        return;
    vis_EPropTerm(p);
    vut_freeMem(p);
}

int vis_EPropError(vis_EProp* p)
{
    int e = p->ierr;
    p->ierr = 0;
    return e;
}

void vis_EPropDef(vis_EProp* p, int eclass)
{
    // The class is tested before anything is freed, so a refused class leaves the property as it
    // was.
    if (eclass < 1 || eclass > 16)
    {
        p->ierr = SYS_ERROR_ENUM;
        char text[64];
        snprintf(text, sizeof(text), "class= %d", eclass);
        vut_reportError("vis_EPropDef", SYS_ERROR_ENUM, text);
        return;
    }
    // Changing the class discards the values, fixed and user alike, so the class is defined before
    // values are set. Name, id and the fixed parameter survive.
    vis_epropimpl::freeObject(p);
    p->uprop = vis_UPropBegin();
    p->etype = eclass;
}

void vis_EPropInq(vis_EProp* p, int* eclass)
{
    *eclass = p->etype;
}

void vis_EPropSetParami(vis_EProp* p, int type, int value)
{
    if (type != 1)
    {
        vis_propstore::fail(vis_propstore::viewOf(p), "vis_EPropSetParami", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    p->fixed = value;
}

void vis_EPropSetId(vis_EProp* p, int id)
{
    p->pid = id;
}

void vis_EPropGetId(vis_EProp* p, int* id)
{
    *id = p->pid;
}

void vis_EPropSetName(vis_EProp* p, const char* name)
{
    vis_propstore::setName(&p->name, name, &p->ierr, "vis_EPropSetName");
}

void vis_EPropGetName(vis_EProp* p, char* name)
{
    vis_propstore::getName(p->name, name);
}

void vis_EPropSetValuei(vis_EProp* p, int type, int value)
{
    const char* name = "vis_EPropSetValuei";
    // A refused value must not size anything, so the dependents are touched only after the store
    // has accepted it. The array setter below does no sizing, which is why counts have to be set
    // here.
    if (!vis_propstore::setValue(vis_propstore::viewOf(p), type, 'i', &value, name))
        return;
    if (type == 122 || type == 123)
        vis_epropimpl::sizeMatrix(p, type, value, name);
    else
        vis_epropimpl::resizeDependents(p, type, value, name);
}

void vis_EPropSetValueiv(vis_EProp* p, int type, const int* values)
{
    vis_propstore::setValue(vis_propstore::viewOf(p), type, 'I', values, "vis_EPropSetValueiv");
}

void vis_EPropSetValuef(vis_EProp* p, int type, float value)
{
    vis_propstore::setValue(vis_propstore::viewOf(p), type, 'f', &value, "vis_EPropSetValuef");
}

void vis_EPropSetValued(vis_EProp* p, int type, double value)
{
    vis_propstore::setValue(vis_propstore::viewOf(p), type, 'd', &value, "vis_EPropSetValued");
}

void vis_EPropSetValuefv(vis_EProp* p, int type, const float* values)
{
    vis_propstore::setValue(vis_propstore::viewOf(p), type, 'F', values, "vis_EPropSetValuefv");
}

void vis_EPropSetValuedv(vis_EProp* p, int type, const double* values)
{
    vis_propstore::setValue(vis_propstore::viewOf(p), type, 'D', values, "vis_EPropSetValuedv");
}

void vis_EPropSetValuec(vis_EProp* p, int type, const char* text)
{
    vis_propstore::setValue(vis_propstore::viewOf(p), type, 'c', text, "vis_EPropSetValuec");
}

void vis_EPropSetValueId(vis_EProp* p, int type, int id)
{
    vis_propstore::setValueId(vis_propstore::viewOf(p), type, id, "vis_EPropSetValueId");
}

void vis_EPropUnSetValue(vis_EProp* p, int type)
{
    vis_propstore::unsetValue(vis_propstore::viewOf(p), type, "vis_EPropUnSetValue");
}

void vis_EPropValueFlag(vis_EProp* p, int type, int* flag)
{
    vis_propstore::valueFlag(vis_propstore::viewOf(p), type, flag, "vis_EPropValueFlag");
}

void vis_EPropValueId(vis_EProp* p, int type, int* id)
{
    vis_propstore::valueId(vis_propstore::viewOf(p), type, id, "vis_EPropValueId");
}

void vis_EPropValueParams(vis_EProp* p, int type, int* length, int* nloc, int* datatype)
{
    vis_propstore::valueParams(vis_propstore::viewOf(p), type, length, nloc, datatype,
                               "vis_EPropValueParams");
}

void vis_EPropValueName(vis_EProp* p, int type, char* text)
{
    vis_propstore::valueName(vis_propstore::viewOf(p), type, text, "vis_EPropValueName");
}

void vis_EPropValueInteger(vis_EProp* p, int type, int* values)
{
    vis_propstore::getValue(vis_propstore::viewOf(p), type, 'i', values, "vis_EPropValueInteger");
}

void vis_EPropValueFloat(vis_EProp* p, int type, float* values)
{
    vis_propstore::getValue(vis_propstore::viewOf(p), type, 'f', values, "vis_EPropValueFloat");
}

void vis_EPropValueDouble(vis_EProp* p, int type, double* values)
{
    vis_propstore::getValue(vis_propstore::viewOf(p), type, 'd', values, "vis_EPropValueDouble");
}

void vis_EPropValueString(vis_EProp* p, int type, char* text)
{
    vis_propstore::getValue(vis_propstore::viewOf(p), type, 'c', text, "vis_EPropValueString");
}

void vis_EPropNumValue(vis_EProp* p, int* num)
{
    vis_propstore::numValue(vis_propstore::viewOf(p), num);
}

void vis_EPropValueTypes(vis_EProp* p, int* num, int* types)
{
    vis_propstore::valueTypes(vis_propstore::viewOf(p), num, types);
}

void vis_EPropAddUserValue(vis_EProp* p, int ndim, const char* name, const int* dims, int datatype,
                           const void* values)
{
    // The new value gets the index c, the old count, and its parts are addressed as c plus a
    // negative base. For the third user value c is 2, so its dimension count has code -999998 and
    // its values code -4999998.
    int c = 0;
    vis_UPropNum(p->uprop, &c);
    // Room for the new value is made first, and the number of dimensions goes in before the
    // dimensions, then the type before the values it describes.
    vis_EPropSetValuei(p, 134, c + 1);
    vis_EPropSetValuei(p, c - 1000000, ndim);
    vis_EPropSetValuec(p, c - 3000000, name);
    vis_EPropSetValueiv(p, c - 2000000, dims);
    // Datatype 4 is recorded as 2, while the values are still passed on with 4 so that they are
    // read as doubles.
    vis_EPropSetValuei(p, c - 4000000, datatype == 4 ? 2 : datatype);
    vis_UPropSetValue(p->uprop, c - 5000000, datatype, values, "vis_EPropAddUserValue");
    vis_propstore::takeUserError(vis_propstore::viewOf(p));
}

void vis_EPropNumIndepDof(vis_EProp* p, int* num)
{
    // Counts the set bits over the dof words: words 0x3F and 0x7 give 6 + 3 = 9.
    int n = vis_epropimpl::loadDofWords(p);
    int g = 0;
    for (int j = 0; j < n; j++)
        g += __builtin_popcount((unsigned)p->dof[j]);
    *num = g;
}

void vis_EPropIndepDof(vis_EProp* p, int* ix, int* tags)
{
    int n = vis_epropimpl::loadDofWords(p);
    int k = 0;
    // Word number and bit number are both returned from 1, in word order and then bit order. Words
    // 0x3 and 0x4 give ix 1, 1, 2 and tags 1, 2, 3.
    for (int j = 0; j < n; j++)
        for (int b = 0; b < 32; b++)
            if ((unsigned)p->dof[j] & (1u << b))
            {
                ix[k] = j + 1;
                tags[k] = b + 1;
                k++;
            }
}

namespace vis_epropimpl
{
/* 0 refused; else the corner count of the shape, and the node count */
int evalShape(vis_EProp* p, int type, int shape, int maxi, int maxj, int* nodes, const char* name)
{
    View v = vis_propstore::viewOf(p);
    // User value codes cannot be evaluated over an element, so they are turned away before the
    // general check.
    if (type < 0 && type >= -5000000)
    {
        vis_propstore::fail(v, name, SYS_ERROR_ENUM, "Improper type= %d", type);
        return 0;
    }
    if (vis_propstore::check(v, type, 4, name) < 0)
        return 0;
    const vis_PropSlot* s = vis_propstore::slotOf(v, type);
    if (!s)
        return 0;
    static const int corners[4] = {1, 2, 3, 4};
    if (shape < 0 || shape > 3)
    {
        vis_propstore::fail(v, name, SYS_ERROR_ENUM, "shape= %d", shape);
        return 0;
    }
    int nc = corners[shape];
    // A value at one location is constant over the element and fits any shape here. Otherwise each
    // corner needs its own location: a value at 2 locations serves a line but is refused for a
    // triangle with 3 corners.
    if (s->nloc > 1 && s->nloc < nc)
    {
        vis_propstore::fail(v, name, SYS_ERROR_VALUE, "numcor= %d", nc);
        return 0;
    }
    *nodes = 0;
    vis_ElemNodeNum(shape, maxi, maxj, 0, nodes);
    return nc;
}
} // namespace vis_epropimpl

void vis_EPropEvaldv(vis_EProp* p, int type, int shape, int maxi, int maxj, double* out)
{
    int nn = 0;
    int nc = vis_epropimpl::evalShape(p, type, shape, maxi, maxj, &nn, "vis_EPropEvaldv");
    if (nc == 0 || nn <= 0)
        return;
    // evalShape has already found the slot, so the pointer needs no test here; a slot without
    // numbers leaves out untouched.
    const vis_PropSlot* s = vis_propstore::slotOf(vis_propstore::viewOf(p), type);
    if (s->flag != 1 || !s->data)
        return;
    double(*nat)[3] = (double(*)[3])vut_mallocMem((uint64_t)nn * sizeof(double[3]));
    if (!nat)
        return;
    vis_ElemNatCoords(shape, maxi, maxj, 0, nat);
    const double* val = (const double*)s->data;
    int n = s->length;
    for (int k = 0; k < nn; k++)
    {
        // These starting weights serve the point shape, which has one corner and calls no shape
        // function.
        double w[4] = {1.0, 0.0, 0.0, 0.0};
        if (shape == SYS_SHAPE_LINE)
            vis_LineShapeFunc(1, 2, w, NULL, nat[k][0]);
        else if (shape != SYS_SHAPE_POINT)
            vis_ElemShapeFunc2D(1, shape, 2, 0, nat[k], w, NULL);
        // Numbers are stored location by location, n at a time. With 1.0 and 3.0 at the two ends
        // of a line, a node with weights 0.5 and 0.5 gets 2.0. One location or none means the
        // value is copied to the node as it is.
        for (int i = 0; i < n; i++)
        {
            double r = 0.0;
            if (s->nloc < 2)
                r = val[i];
            else
                for (int b = 0; b < nc; b++)
                    r += val[(int64_t)b * n + i] * w[b];
            out[(int64_t)k * n + i] = r;
        }
    }
    vut_freeMem(nat);
}

void vis_EPropEval(vis_EProp* p, int type, int shape, int maxi, int maxj, float* out)
{
    const char* name = "vis_EPropEval";
    int nn = 0;
    // The checks run here as well because the node count is needed to size the work area: 8 nodes
    // and length 3 take 24 doubles. The double version does the interpolation, and the result is
    // narrowed afterwards.
    if (vis_epropimpl::evalShape(p, type, shape, maxi, maxj, &nn, name) == 0 || nn <= 0)
        return;
    const vis_PropSlot* s = vis_propstore::slotOf(vis_propstore::viewOf(p), type);
    if (s->flag != 1 || !s->data)
        return;
    /* the work area follows the element and the value, however large */
    int64_t count = (int64_t)nn * s->length;
    double* work = (double*)vut_mallocMem((uint64_t)count * sizeof(double));
    if (!work)
    {
        vis_propstore::fail(vis_propstore::viewOf(p), name, SYS_ERROR_MEMORY, "type= %d", type);
        return;
    }
    vis_EPropEvaldv(p, type, shape, maxi, maxj, work);
    if (p->ierr == 0)
        for (int64_t k = 0; k < count; k++)
            out[k] = (float)work[k];
    vut_freeMem(work);
}

void vis_EPropPrint(vis_EProp* p)
{
    FILE* out = vut_getErrorFile();
    fprintf(out, "\n EProp Object:\n");
    fprintf(out, " etype    = %d\n", p->etype);
    fprintf(out, " nvecs    = %d\n", p->nvecs);
    fprintf(out, " mvecs    = %d\n", p->mvecs);
    fprintf(out, " pid      = %d\n", p->pid);
    if (p->name)
        fprintf(out, " name     = %s\n", p->name);
    else
        fprintf(out, " name     = NULL\n");
    vis_propstore::printSlots(vis_propstore::viewOf(p), out, 1);
    vis_UPropPrint(p->uprop);
}
