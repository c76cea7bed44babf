/*
 * Keeps the properties of a result dataset: the parts that make up its name, some plain settings,
 * and a table of optional typed values. A dataset name can be parsed into its parts or built from
 * them, and the changed flag decides whether the stored text or a newly built one is returned.
 * Values live in one slot per type; the valueTypes table fixes the kind of each slot, and the
 * buffer is made on the first set. Setters and getters check the type against that table before
 * they cast a buffer. Failures leave a code in ierr until vis_RPropError reads it.
 */
#include "vis_rprop.h"

#include "vdm_nametab.h"
#include "vut_err.h"
#include "vut_mem.h"
#include "vut_string.h"

#include <stdio.h>
#include <string.h>

namespace vis_rpropimpl
{
struct ValueType
{
    const char* name;
    int datatype; /* 1 int, 2 float (held as double), 3 string */
};

// The position in this table is the type number callers pass, so reordering it changes the meaning
// of their calls. Types 0 to 7 hold a double, 8 an int, and 9 onward text.
const ValueType valueTypes[VIS_RPROP_NUMTYPES] = {
    {"LoadFactor", 2},   {"Frequency", 2},    {"Eigenvalue", 2},   {"Time", 2},
    {"TimeStep", 2},     {"Amplitude", 2},    {"Phase", 2},        {"GeneralizedMass", 2},
    {"LoadCase", 1},     {"Contents", 3},     {"DataType", 3},     {"Complex", 3},
    {"Title", 3},        {"Subtitle", 3},     {"Subtitle1", 3},    {"Subtitle2", 3},
    {"Subtitle3", 3},    {"Subtitle4", 3},    {"Label", 3},        {"Sublabel", 3},
    {"Link.RotAng", 3},  {"Link.Cid", 3},     {"Link.Complex", 3}, {"Link.Section", 3},
    {"Link.Layers", 3},  {"StrainType", 3},   {"DataSource", 3},   {"Category", 3},
    {"Link.EntDof", 3},  {"Link.Index", 3},   {"Label1", 3},       {"Scalar", 3},
    {"Scalar1", 3},      {"Scalar2", 3},      {"Scalar3", 3},
};

// format must take exactly one int. vis_RPropDef has two numbers to show and therefore builds its
// message itself.
void fail(vis_RProp* p, const char* name, int code, const char* format, int value)
{
    char text[1024];
    snprintf(text, sizeof text, format, value);
    p->ierr = code;
    vut_reportError(name, code, text);
}

bool typeOk(vis_RProp* p, int type, const char* name)
{
    if (type >= 0 && type < VIS_RPROP_NUMTYPES)
        return true;
    fail(p, name, SYS_ERROR_ENUM, "type= %d", type);
    return false;
}

// The range test has to come first, since type is then used as an index. Setting an int on type 3
// fails as an operation error, while type -1 fails as an enum error.
bool dataTypeOk(vis_RProp* p, int type, int datatype, const char* name)
{
    if (!typeOk(p, type, name))
        return false;
    if (valueTypes[type].datatype == datatype)
        return true;
    fail(p, name, SYS_ERROR_OPERATION, "Improper data type, type= %d", type);
    return false;
}

// For text this is the capacity of the buffer, not the length of the current string.
int valueCount(int type)
{
    return valueTypes[type].datatype == 3 ? VIS_RPROP_STRING : 1;
}

/* The slot's buffer, made on the first set; NULL when that failed. */
void* slotBuffer(vis_RProp* p, int type, const char* name)
{
    vis_RPropSlot* s = &p->slots[type];
    if (!s->values)
    {
        const int dt = valueTypes[type].datatype;
        // Bytes per element: LoadCase gets 1 * 4 bytes, Time gets 1 * 8, and a text type gets
        // VIS_RPROP_STRING * 1. The setters and getters cast to int, double or char to match.
        const int width = dt == 1 ? 4 : (dt == 2 ? 8 : 1);
        s->values = vut_mallocMem((uint64_t)valueCount(type) * width);
        if (!s->values)
        {
            fail(p, name, SYS_ERROR_MEMORY, "type= %d", type);
            return NULL;
        }
        memset(s->values, 0, (size_t)valueCount(type) * width);
    }
    // The slot is not marked as set here. The caller does that after storing its value.
    return s->values;
}

// Value buffers go first, since the array holds the only pointers to them. Afterwards slots is
// NULL, and the value calls need a new table before they can run.
void freeSlots(vis_RProp* p)
{
    if (!p->slots)
        return;
    for (int i = 0; i < p->ntyps; i++)
        if (p->slots[i].values)
            vut_freeMem(p->slots[i].values);
    vut_freeMem(p->slots);
    p->slots = NULL;
}

// Overwrites the slots pointer, so an old table must be freed beforehand. It sets ierr but leaves
// the report to the caller, which knows the name to report under.
bool makeSlots(vis_RProp* p)
{
    p->slots = (vis_RPropSlot*)vut_mallocMem(sizeof(vis_RPropSlot) * VIS_RPROP_NUMTYPES);
    if (!p->slots)
    {
        p->ierr = SYS_ERROR_MEMORY;
        return false;
    }
    memset(p->slots, 0, sizeof(vis_RPropSlot) * VIS_RPROP_NUMTYPES);
    p->ntyps = VIS_RPROP_NUMTYPES;
    return true;
}

// Empties the slots but keeps the table itself, so values can be set again at once.
void unsetAll(vis_RProp* p)
{
    if (!p->slots)
        return;
    for (int i = 0; i < p->ntyps; i++)
    {
        if (p->slots[i].values)
            vut_freeMem(p->slots[i].values);
        p->slots[i].values = NULL;
        p->slots[i].set = 0;
    }
}

bool parentOk(int parent)
{
    return parent == 1 || parent == 2 || parent == 3 || parent == 4 || parent == 10 || parent == 13 ||
           parent == 14 || parent == 15;
}

/* Puts text, and a comma when cqua is not empty, before cqua, within its
   255 characters. */
void joinQual(char* cqua, const char* text)
{
    // cqua is both a source and the target, so the text is put together in a separate buffer. "A"
    // before "B,C" gives "A,B,C", and before an empty text just "A".
    char buf[VIS_RPROP_TEXT * 2 + 2];
    snprintf(buf, sizeof buf, "%s%s%s", text, cqua[0] ? "," : "", cqua);
    vut_copyString(buf, cqua, VIS_RPROP_TEXT);
}
} // namespace vis_rpropimpl

// Returns a complete object or NULL. If only the slot table failed, the struct is freed again; at
// that point it owns nothing else.
vis_RProp* vis_RPropBegin(void)
{
    vis_RProp* p = (vis_RProp*)vut_mallocMem(sizeof(vis_RProp));
    vis_RPropInit(p);
    if (p && !p->slots)
    {
        vut_freeMem(p);
        return NULL;
    }
    return p;
}

// Overwrites the struct without freeing, so an object in use needs vis_RPropTerm first. For an
// object in the caller's memory, vis_RPropError shows whether the slot table could be made.
void vis_RPropInit(vis_RProp* p)
{
    if (!p)
    {
        vut_reportError("RProp", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(p, 0, sizeof *p);
    // -1 stands for no type yet, a value that vis_RPropSetType does not accept.
    p->type = -1;
    p->analysis = 1;
    p->solution = 1;
    p->dsindex = -1;
    if (!vis_rpropimpl::makeSlots(p))
        vut_reportError("RProp", SYS_ERROR_MEMORY, "Creation Failure");
}

// Releases what the object owns but not the struct. vis_RPropInit must run before the object is
// used for values again.
void vis_RPropTerm(vis_RProp* p)
{
    vis_rpropimpl::freeSlots(p);
    if (p->name)
        vut_freeMem(p->name);
    p->name = NULL;
}

void vis_RPropEnd(vis_RProp* p)
{
    if (!p)
        return;
    vis_RPropTerm(p);
    vut_freeMem(p);
}

// Reading the code also clears it, so each failure is seen once.
int vis_RPropError(vis_RProp* p)
{
    const int e = p->ierr;
    p->ierr = 0;
    return e;
}

// Binds the object to a parent and child type and drops all values and the stored dataset name.
// The type, ids, qualifiers and object name stay. A refused pair changes nothing but ierr.
void vis_RPropDef(vis_RProp* p, int parenttype, int childtype)
{
    if (!vis_rpropimpl::parentOk(parenttype) || (childtype != 0 && childtype != 1 && childtype != 12))
    {
        char text[1024];
        snprintf(text, sizeof text, "parenttype= %d, childtype= %d", parenttype, childtype);
        p->ierr = SYS_ERROR_ENUM;
        vut_reportError("vis_RPropDef", SYS_ERROR_ENUM, text);
        return;
    }
    vis_rpropimpl::unsetAll(p);
    p->enttype = parenttype;
    p->subtype = childtype;
    p->dsname[0] = '\0';
    p->dsindex = -1;
}

void vis_RPropInq(vis_RProp* p, int* parenttype, int* childtype)
{
    *parenttype = p->enttype;
    *childtype = p->subtype;
}

void vis_RPropSetType(vis_RProp* p, int type)
{
    if (type < 0 || type >= VDM_NUMPREFIX)
    {
        vis_rpropimpl::fail(p, "vis_RPropSetType", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    p->type = type;
    // The stored dataset name no longer matches the parts, so vis_RPropGetDatasetName has to build
    // a new one. The other setters of name parts raise the flag for the same reason.
    p->changed = 1;
}

void vis_RPropGetType(vis_RProp* p, int* type)
{
    *type = p->type;
}

void vis_RPropSetIds(vis_RProp* p, int id1, int id2, int id3)
{
    p->id1 = id1;
    p->id2 = id2;
    p->id3 = id3;
    p->changed = 1;
}

void vis_RPropGetIds(vis_RProp* p, int* id1, int* id2, int* id3)
{
    *id1 = p->id1;
    *id2 = p->id2;
    *id3 = p->id3;
}

void vis_RPropSetHist(vis_RProp* p, int hist)
{
    p->hist = hist;
    p->changed = 1;
}

void vis_RPropGetHist(vis_RProp* p, int* hist)
{
    *hist = p->hist;
}

void vis_RPropSetCplx(vis_RProp* p, int cplx)
{
    p->cplx = cplx;
    p->changed = 1;
}

void vis_RPropGetCplx(vis_RProp* p, int* cplx)
{
    *cplx = p->cplx;
}

// A NULL cqua keeps the present text, whereas an empty string clears it.
void vis_RPropSetQual(vis_RProp* p, int nqua, const int* iqua, const char* cqua)
{
    // Tested before any copying, so the loop never runs past VIS_RPROP_MAXQUAL entries and a
    // refused call leaves the old qualifiers in place.
    if (nqua < 0 || nqua > VIS_RPROP_MAXQUAL)
    {
        vis_rpropimpl::fail(p, "vis_RPropSetQual", SYS_ERROR_VALUE, "nqua= %d", nqua);
        return;
    }
    p->nqua = nqua;
    for (int i = 0; i < nqua; i++)
        p->iqua[i] = iqua[i];
    if (cqua)
        vut_copyString(cqua, p->cqua, VIS_RPROP_TEXT);
    p->changed = 1;
}

// iqua needs room for up to VIS_RPROP_MAXQUAL numbers. Passing NULL for cqua skips the text.
void vis_RPropGetQual(vis_RProp* p, int* nqua, int* iqua, char* cqua)
{
    *nqua = p->nqua;
    for (int i = 0; i < p->nqua; i++)
        iqua[i] = p->iqua[i];
    if (cqua)
        strcpy(cqua, p->cqua);
}

// mode is not an input when a name is built, so changed stays as it is. The same holds for the
// analysis, solution and dataset index setters.
void vis_RPropSetMode(vis_RProp* p, int mode)
{
    p->mode = mode;
}

void vis_RPropGetMode(vis_RProp* p, int* mode)
{
    *mode = p->mode;
}

void vis_RPropSetAnalysis(vis_RProp* p, int analysis)
{
    p->analysis = analysis;
}

void vis_RPropGetAnalysis(vis_RProp* p, int* analysis)
{
    *analysis = p->analysis;
}

void vis_RPropSetSolution(vis_RProp* p, int solution)
{
    p->solution = solution;
}

void vis_RPropGetSolution(vis_RProp* p, int* solution)
{
    *solution = p->solution;
}

void vis_RPropSetDatasetIndex(vis_RProp* p, int index)
{
    p->dsindex = index;
}

void vis_RPropGetDatasetIndex(vis_RProp* p, int* index)
{
    *index = p->dsindex;
}

// Replaces all the name parts with those parsed from the text, including the parent and child
// types. Values in the slots are not touched.
void vis_RPropSetDatasetName(vis_RProp* p, const char* name)
{
    // The parser gets this copy, so the parts agree with the text kept even if it was cut, and a
    // NULL name is handled as an empty one.
    vut_copyString(name ? name : "", p->dsname, VIS_RPROP_TEXT);
    char prefixtext[VDM_NAME_MAX], other[VDM_NAME_MAX], middle[VDM_NAME_MAX];
    int qual[VDM_MAXQUAL];
    int nqual = 0, section = 0;
    vdm_DatasetParseName(p->dsname, prefixtext, &p->hist, &p->type, &nqual, qual, other, &p->cplx,
                         &section, middle, &p->enttype, &p->subtype, &p->id1, &p->id2, &p->id3);
    // Keeps the loops below from reading past the end of qual.
    if (nqual > VDM_MAXQUAL)
        nqual = VDM_MAXQUAL;
    /* known qualifiers beyond our four go back into the text, in order */
    vut_copyString(other, p->cqua, VIS_RPROP_TEXT);
    // Each step puts its text in front, so the loop runs backwards to keep the order. With six
    // qualifiers, index 5 goes in first and then index 4, which gives q4,q5 and then the remaining
    // text.
    for (int i = nqual - 1; i >= VIS_RPROP_MAXQUAL; i--)
    {
        char q[VDM_NAME_MAX];
        vdm_DatasetQualName(qual[i], q);
        vis_rpropimpl::joinQual(p->cqua, q);
    }
    p->nqua = nqual < VIS_RPROP_MAXQUAL ? nqual : VIS_RPROP_MAXQUAL;
    for (int i = 0; i < p->nqua; i++)
        p->iqua[i] = qual[i];
    // The parts now come from the stored text, so until one of them is set the name is returned
    // exactly as given. This must follow the parsing and undoes any earlier mark.
    p->changed = 0;
}

// The caller's buffer must hold VIS_RPROP_TEXT characters. A built name is not stored: dsname
// keeps the old text and each later call builds again.
void vis_RPropGetDatasetName(vis_RProp* p, char* name)
{
    if (!p->changed)
    {
        strcpy(name, p->dsname);
        return;
    }
    // The name is built at full size first and then shortened to what the caller's buffer is
    // expected to hold.
    char built[VDM_NAME_MAX];
    vdm_DatasetMakeName(p->hist, p->type, p->nqua, p->iqua, p->cqua, p->cplx, p->enttype, p->subtype,
                        p->id1, p->id2, p->id3, built);
    vut_copyString(built, name, VIS_RPROP_TEXT);
}

// The buffer is made once at full size and reused by later calls, so a longer name needs no new
// allocation. vis_RPropTerm frees it.
void vis_RPropSetName(vis_RProp* p, const char* name)
{
    if (!p->name)
    {
        p->name = (char*)vut_mallocMem(VIS_RPROP_STRING);
        if (!p->name)
        {
            p->ierr = SYS_ERROR_MEMORY;
            vut_reportError("vis_RPropSetName", SYS_ERROR_MEMORY, "name");
            return;
        }
    }
    vut_copyString(name ? name : "", p->name, VIS_RPROP_STRING);
}

// An object without a name gives an empty string. The caller's buffer should hold VIS_RPROP_STRING
// characters.
void vis_RPropGetName(vis_RProp* p, char* name)
{
    strcpy(name, p->name ? p->name : "");
}

void vis_RPropSetValuei(vis_RProp* p, int type, int value)
{
    if (!vis_rpropimpl::dataTypeOk(p, type, 1, "vis_RPropSetValuei"))
        return;
    int* v = (int*)vis_rpropimpl::slotBuffer(p, type, "vis_RPropSetValuei");
    if (!v)
        return;
    v[0] = value;
    // Marked only once the value is stored, so a failed allocation leaves the slot unset.
    p->slots[type].set = 1;
}

// Reads just one element, as numeric types have a count of 1.
void vis_RPropSetValueiv(vis_RProp* p, int type, const int* values)
{
    if (!vis_rpropimpl::dataTypeOk(p, type, 1, "vis_RPropSetValueiv"))
        return;
    int* v = (int*)vis_rpropimpl::slotBuffer(p, type, "vis_RPropSetValueiv");
    if (!v)
        return;
    v[0] = values[0];
    p->slots[type].set = 1;
}

void vis_RPropSetValuef(vis_RProp* p, int type, float value)
{
    if (!vis_rpropimpl::dataTypeOk(p, type, 2, "vis_RPropSetValuef"))
        return;
    double* v = (double*)vis_rpropimpl::slotBuffer(p, type, "vis_RPropSetValuef");
    if (!v)
        return;
    // Widened to double, the one form in which real values are kept. 0.1f therefore reads back
    // through vis_RPropValueDouble as about 0.100000001.
    v[0] = value;
    p->slots[type].set = 1;
}

void vis_RPropSetValuefv(vis_RProp* p, int type, const float* values)
{
    if (!vis_rpropimpl::dataTypeOk(p, type, 2, "vis_RPropSetValuefv"))
        return;
    double* v = (double*)vis_rpropimpl::slotBuffer(p, type, "vis_RPropSetValuefv");
    if (!v)
        return;
    v[0] = values[0];
    p->slots[type].set = 1;
}

void vis_RPropSetValued(vis_RProp* p, int type, double value)
{
    if (!vis_rpropimpl::dataTypeOk(p, type, 2, "vis_RPropSetValued"))
        return;
    double* v = (double*)vis_rpropimpl::slotBuffer(p, type, "vis_RPropSetValued");
    if (!v)
        return;
    v[0] = value;
    p->slots[type].set = 1;
}

void vis_RPropSetValuedv(vis_RProp* p, int type, const double* values)
{
    if (!vis_rpropimpl::dataTypeOk(p, type, 2, "vis_RPropSetValuedv"))
        return;
    double* v = (double*)vis_rpropimpl::slotBuffer(p, type, "vis_RPropSetValuedv");
    if (!v)
        return;
    v[0] = values[0];
    p->slots[type].set = 1;
}

// A NULL text is stored as an empty string, and the slot then still counts as set.
void vis_RPropSetValuec(vis_RProp* p, int type, const char* text)
{
    if (!vis_rpropimpl::dataTypeOk(p, type, 3, "vis_RPropSetValuec"))
        return;
    char* v = (char*)vis_rpropimpl::slotBuffer(p, type, "vis_RPropSetValuec");
    if (!v)
        return;
    vut_copyString(text ? text : "", v, VIS_RPROP_STRING);
    p->slots[type].set = 1;
}

// Also frees the buffer; the next set makes a new one filled with zeros. Unsetting a slot that is
// already empty does nothing.
void vis_RPropUnsetValue(vis_RProp* p, int type)
{
    if (!vis_rpropimpl::typeOk(p, type, "vis_RPropUnsetValue"))
        return;
    if (p->slots[type].values)
        vut_freeMem(p->slots[type].values);
    p->slots[type].values = NULL;
    p->slots[type].set = 0;
}

// A slot that is not set gives 0 without an error. With a bad type, flag is not written.
void vis_RPropValueFlag(vis_RProp* p, int type, int* flag)
{
    if (!vis_rpropimpl::typeOk(p, type, "vis_RPropValueFlag"))
        return;
    *flag = p->slots[type].set;
}

// Lets a caller size its buffer before reading: a text type gives VIS_RPROP_STRING, a numeric type
// 1. The answer does not depend on whether the slot is set.
void vis_RPropValueParams(vis_RProp* p, int type, int* num, int* datatype)
{
    if (!vis_rpropimpl::typeOk(p, type, "vis_RPropValueParams"))
        return;
    *num = vis_rpropimpl::valueCount(type);
    *datatype = vis_rpropimpl::valueTypes[type].datatype;
}

void vis_RPropValueName(vis_RProp* p, int type, char* name)
{
    if (!vis_rpropimpl::typeOk(p, type, "vis_RPropValueName"))
        return;
    strcpy(name, vis_rpropimpl::valueTypes[type].name);
}

// Lists the set types in ascending order. The caller's array should have room for all
// VIS_RPROP_NUMTYPES, since every slot may be set.
void vis_RPropValueTypes(vis_RProp* p, int* num, int* types)
{
    int n = 0;
    for (int i = 0; i < p->ntyps; i++)
        if (p->slots[i].set)
            types[n++] = i;
    *num = n;
}

// A slot that is not set leaves values untouched and raises no error, so ask vis_RPropValueFlag
// first. The other value getters behave the same way.
void vis_RPropValueInteger(vis_RProp* p, int type, int* values)
{
    if (!vis_rpropimpl::dataTypeOk(p, type, 1, "vis_RPropValueInteger"))
        return;
    if (p->slots[type].set)
        values[0] = ((const int*)p->slots[type].values)[0];
}

void vis_RPropValueFloat(vis_RProp* p, int type, float* values)
{
    if (!vis_rpropimpl::dataTypeOk(p, type, 2, "vis_RPropValueFloat"))
        return;
    // Narrowed from the stored double, so digits beyond float precision are lost here;
    // vis_RPropValueDouble returns them all.
    if (p->slots[type].set)
        values[0] = (float)((const double*)p->slots[type].values)[0];
}

void vis_RPropValueDouble(vis_RProp* p, int type, double* values)
{
    if (!vis_rpropimpl::dataTypeOk(p, type, 2, "vis_RPropValueDouble"))
        return;
    if (p->slots[type].set)
        values[0] = ((const double*)p->slots[type].values)[0];
}

void vis_RPropValueString(vis_RProp* p, int type, char* text)
{
    if (!vis_rpropimpl::dataTypeOk(p, type, 3, "vis_RPropValueString"))
        return;
    if (!p->slots[type].set)
        return;
    const char* v = (const char*)p->slots[type].values;
    int i = 0;
    // Stops one short of the capacity to leave room for the terminator, so the caller's buffer
    // needs VIS_RPROP_STRING characters at most.
    for (; i < VIS_RPROP_STRING - 1 && v[i]; i++)
        text[i] = v[i];
    text[i] = '\0';
}

// dst must already be initialised, because its old table is freed first. It must not be the same
// object as src, whose slots are read after that.
void vis_RPropCopy(vis_RProp* dst, vis_RProp* src)
{
    vis_rpropimpl::freeSlots(dst);
    // On failure dst is left without a slot table and its other fields keep their old values,
    // apart from ierr.
    if (!vis_rpropimpl::makeSlots(dst))
    {
        vut_reportError("vis_RPropCopy", SYS_ERROR_MEMORY, "slots");
        return;
    }
    dst->enttype = src->enttype;
    dst->subtype = src->subtype;
    dst->type = src->type;
    dst->hist = src->hist;
    dst->cplx = src->cplx;
    dst->nqua = src->nqua;
    for (int i = 0; i < src->nqua; i++)
        dst->iqua[i] = src->iqua[i];
    if (src->cqua[0])
        strcpy(dst->cqua, src->cqua);
    dst->id1 = src->id1;
    dst->id2 = src->id2;
    dst->id3 = src->id3;
    dst->mode = src->mode;
    dst->ntyps = src->ntyps;
    if (src->dsname[0])
        strcpy(dst->dsname, src->dsname);
    dst->dsindex = src->dsindex;
    if (src->name)
        vis_RPropSetName(dst, src->name);
    // Goes through the ordinary setters, so dst gets buffers of its own and either object can be
    // freed without affecting the other. A failed allocation shows up in the ierr of dst.
    for (int t = 0; t < src->ntyps; t++)
    {
        if (!src->slots[t].set)
            continue;
        const int dt = vis_rpropimpl::valueTypes[t].datatype;
        if (dt == 1)
            vis_RPropSetValueiv(dst, t, (const int*)src->slots[t].values);
        else if (dt == 2)
            vis_RPropSetValuedv(dst, t, (const double*)src->slots[t].values);
        else
            vis_RPropSetValuec(dst, t, (const char*)src->slots[t].values);
    }
}

void vis_RPropPrint(vis_RProp* p)
{
    FILE* f = vut_getErrorFile();
    fprintf(f, "\n RProp Object:\n");
    fprintf(f, " enttype = %d\n", p->enttype);
    fprintf(f, " subtype = %d\n", p->subtype);
    fprintf(f, " type    = %d\n", p->type);
    fprintf(f, " hist    = %d\n", p->hist);
    fprintf(f, " nqua    = %d\n", p->nqua);
    fprintf(f, " iqua    =");
    for (int i = 0; i < p->nqua; i++)
        fprintf(f, " %d", p->iqua[i]);
    fprintf(f, "\n");
    fprintf(f, " cqua    = %s\n", p->cqua);
    fprintf(f, " cplx    = %d\n", p->cplx);
    fprintf(f, " id1     = %d\n", p->id1);
    fprintf(f, " id2     = %d\n", p->id2);
    fprintf(f, " id3     = %d\n", p->id3);
    fprintf(f, " dsname  = %s\n", p->dsname);
    fprintf(f, " dsindex = %d\n", p->dsindex);
    fprintf(f, " mode    = %d\n", p->mode);
    fprintf(f, " analysis= %d\n", p->analysis);
    fprintf(f, " solution= %d\n", p->solution);
    fprintf(f, " ntyps    = %d\n", p->ntyps);
    if (p->name)
        fprintf(f, " name     = %s\n", p->name);
    else
        fprintf(f, " name     = NULL\n");
    // Every type gets a line, set or not. The set test comes before the casts because an unset
    // slot may have no buffer.
    for (int t = 0; t < p->ntyps; t++)
    {
        fprintf(f, " %s:", vis_rpropimpl::valueTypes[t].name);
        if (!p->slots[t].set)
        {
            fprintf(f, " undefined\n");
            continue;
        }
        // The cast has to follow the table, since the buffer itself does not record what it holds.
        const int dt = vis_rpropimpl::valueTypes[t].datatype;
        if (dt == 1)
            fprintf(f, " %d", ((const int*)p->slots[t].values)[0]);
        else if (dt == 2)
            fprintf(f, " %e", ((const double*)p->slots[t].values)[0]);
        else
            fprintf(f, " %s", (const char*)p->slots[t].values);
        fprintf(f, "\n");
    }
}
