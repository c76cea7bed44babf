/*
 * Keeps a table of units with their SI sizes and turns a base and a conversion unit per quantity
 * into multiplying factors. Setting a unit stores a code from the table, and the factors follow
 * when vis_UnitsCompute runs, so the working order is base, conversion, compute, then read the
 * factors. A quantity type selects both the struct field and the hundreds of the unit code, and
 * the two numberings differ from temperature on. Failures leave the units as they were, record a
 * code in ierr and report a message; vis_UnitsError reads that code and clears it.
 */
#include "vis_units.h"

#include "vut_err.h"
#include "vut_mem.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

namespace vis_unitsimpl
{
// One row of the unit table. A value v in the unit is (v + off) * si in SI, so the offset is
// counted in the unit's own degrees: 32 Fahrenheit gives (32 + 459.67) * 5/9 = 273.15 kelvin.
struct Unit
{
    int code;
    const char* name;
    double si;
    double off;
    // 0 marks a unit that has a name and a size but is refused as a base or conversion unit, such
    // as Mile or Cycle.
    int settable;
};

// Kilograms in one slug; the Blob row is twelve of these, 175.1268 kg.
const double kSlug = 14.5939;

const Unit kUnits[] = {
    {1, "Meter", 1.0, 0.0, 1},
    {2, "Centimeter", 0.01, 0.0, 1},
    {3, "Millimeter", 0.001, 0.0, 1},
    {4, "Micron", 1e-6, 0.0, 1},
    {5, "Nanometer", 1e-9, 0.0, 0},
    {6, "Angstrom", 1e-10, 0.0, 0},
    {7, "Kilometer", 1000.0, 0.0, 0},
    {8, "Inch", 0.0254, 0.0, 1},
    {9, "Foot", 0.3048, 0.0, 1},
    {10, "Mile", 1609.344, 0.0, 0},
    {11, "User", 1.0, 0.0, 1},
    {101, "Kilogram", 1.0, 0.0, 1},
    {102, "Gram", 0.001, 0.0, 1},
    {103, "Pound", 0.45359237, 0.0, 1},
    {104, "Slug", kSlug, 0.0, 1},
    {105, "Metricton", 1000.0, 0.0, 1},
    {106, "Blob", 12.0 * kSlug, 0.0, 1},
    {107, "KiloGramFM", 9.80665, 0.0, 1},
    {108, "KiloGramFMM", 9806.65, 0.0, 1},
    {109, "User", 1.0, 0.0, 1},
    {201, "Second", 1.0, 0.0, 1},
    {202, "Minute", 60.0, 0.0, 0},
    {203, "Hour", 3600.0, 0.0, 1},
    {204, "User", 1.0, 0.0, 1},
    {301, "Kelvin", 1.0, 0.0, 1},
    {302, "Celsius", 1.0, 273.15, 1},
    {303, "Rankine", 5.0 / 9.0, 0.0, 1},
    {304, "Fahrenheit", 5.0 / 9.0, 459.67, 1},
    {305, "User", 1.0, 0.0, 1},
    {401, "Radian", 1.0, 0.0, 1},
    {402, "Degree", M_PI / 180.0, 0.0, 1},
    {403, "Cycle", 2.0 * M_PI, 0.0, 0},
    {404, "User", 1.0, 0.0, 1},
    {501, "Coulomb", 1.0, 0.0, 1},
    {502, "User", 1.0, 0.0, 1},
};

/* quantity of a unit code by its hundreds: 0 length, 1 mass, 2 time, 3
   temperature, 4 angle, 5 charge */
int quantityOf(int type)
{
    switch (type)
    {
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    // Type 5 is the temperature offset and has no codes of its own, so from here the type runs two
    // ahead of the hundreds: angle is type 6 with codes 401 and up.
    case 6:
        return 4;
    case 7:
        return 5;
    default:
        return -1;
    }
}

// Looks a code up within one quantity. The result points into the static table and is not to be
// freed; NULL means a bad type, a code of another quantity or an unknown code.
const Unit* find(int type, int code)
{
    int q = quantityOf(type);
    // Rejects a real code used with the wrong type: 201 with type 1 gives 2 against 0.
    if (q < 0 || code / 100 != q)
        return NULL;
    for (const Unit& u : kUnits)
        if (u.code == code)
            return &u;
    return NULL;
}

// The format must take exactly one int. A newer failure overwrites an ierr that has not been read
// yet.
void fail(vis_Units* p, const char* name, int code, const char* format, int value)
{
    char text[64];
    snprintf(text, sizeof(text), format, value);
    p->ierr = code;
    vut_reportError(name, code, text);
}

// NULL for type 5 as well as for unknown types, since the offset has no unit of its own; callers
// test the type before they dereference.
int* baseField(vis_Units* p, int type)
{
    switch (type)
    {
    case 1:
        return &p->baselength;
    case 2:
        return &p->basemass;
    case 3:
        return &p->basetime;
    case 4:
        return &p->basetemp;
    case 6:
        return &p->baseangle;
    case 7:
        return &p->basecharge;
    default:
        return NULL;
    }
}

int* convField(vis_Units* p, int type)
{
    switch (type)
    {
    case 1:
        return &p->convlength;
    case 2:
        return &p->convmass;
    case 3:
        return &p->convtime;
    case 4:
        return &p->convtemp;
    case 6:
        return &p->convangle;
    case 7:
        return &p->convcharge;
    default:
        return NULL;
    }
}

// Unlike the two unit lookups, this one accepts type 5, so the offset can be set and read like a
// factor.
double* factorField(vis_Units* p, int type)
{
    switch (type)
    {
    case 1:
        return &p->faclength;
    case 2:
        return &p->facmass;
    case 3:
        return &p->factime;
    case 4:
        return &p->factemp;
    case 5:
        return &p->offtemp;
    case 6:
        return &p->facangle;
    case 7:
        return &p->faccharge;
    default:
        return NULL;
    }
}

/* a code the quantity can take; nothing changes otherwise */
bool settable(vis_Units* p, int type, int code, const char* name)
{
    // The type is tested first so that the message names the argument that is wrong.
    if (quantityOf(type) < 0)
    {
        fail(p, name, SYS_ERROR_ENUM, "type= %d", type);
        return false;
    }
    const Unit* u = find(type, code);
    if (!u || !u->settable)
    {
        fail(p, name, SYS_ERROR_ENUM, "value= %d", code);
        return false;
    }
    return true;
}

// An unknown code counts as size 1.0 without raising an error, which also keeps ratios free of
// division by zero.
double si(int type, int code)
{
    const Unit* u = find(type, code);
    return u ? u->si : 1.0;
}

double off(int code)
{
    const Unit* u = find(4, code);
    return u ? u->off : 0.0;
}
} // namespace vis_unitsimpl

// Starts from metre, kilogram, second, kelvin, radian and coulomb on both sides, so the unit
// factors of 1 and the zero offset already agree with the codes.
void vis_UnitsInit(vis_Units* p)
{
    if (!p)
    {
        vut_reportError("Units", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    p->ierr = 0;
    p->baselength = p->convlength = 1;
    p->basetime = p->convtime = 201;
    p->basemass = p->convmass = 101;
    p->basetemp = p->convtemp = 301;
    p->baseangle = p->convangle = 401;
    p->basecharge = p->convcharge = 501;
    p->faclength = p->facmass = p->factime = p->factemp = 1.0;
    p->offtemp = 0.0;
    p->facangle = p->faccharge = 1.0;
}

vis_Units* vis_UnitsBegin(void)
{
    vis_Units* p = (vis_Units*)vut_mallocMem(sizeof(vis_Units));
    // Runs even when the allocation failed: the init call reports the null pointer, and the caller
    // then receives NULL.
    vis_UnitsInit(p);
    return p;
}

// The struct owns no further memory, so clearing the error is all there is to release.
void vis_UnitsTerm(vis_Units* p)
{
    p->ierr = 0;
}

void vis_UnitsEnd(vis_Units* p)
{
    if (!p)
        return;
    vis_UnitsTerm(p);
    vut_freeMem(p);
}

int vis_UnitsError(vis_Units* p)
{
    int e = p->ierr;
    p->ierr = 0;
    return e;
}

// Sets the conversion unit to the same code and resets the factor, so an earlier vis_UnitsSetConv
// for this quantity is lost. Set the base first.
void vis_UnitsSetBase(vis_Units* p, int type, int code)
{
    if (!vis_unitsimpl::settable(p, type, code, "vis_UnitsSetBase"))
        return;
    *vis_unitsimpl::baseField(p, type) = code;
    *vis_unitsimpl::convField(p, type) = code;
    *vis_unitsimpl::factorField(p, type) = 1.0;
    // Temperature carries a second value, which must return to zero along with its factor.
    if (type == 4)
        p->offtemp = 0.0;
}

// Changes the code alone; the factor keeps its old value until vis_UnitsCompute runs.
void vis_UnitsSetConv(vis_Units* p, int type, int code)
{
    if (!vis_unitsimpl::settable(p, type, code, "vis_UnitsSetConv"))
        return;
    *vis_unitsimpl::convField(p, type) = code;
}

void vis_UnitsGetBase(vis_Units* p, int type, int* code)
{
    int* f = vis_unitsimpl::baseField(p, type);
    if (!f)
    {
        vis_unitsimpl::fail(p, "vis_UnitsGetBase", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    *code = *f;
}

void vis_UnitsGetConv(vis_Units* p, int type, int* code)
{
    int* f = vis_unitsimpl::convField(p, type);
    if (!f)
    {
        vis_unitsimpl::fail(p, "vis_UnitsGetConv", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    *code = *f;
}

void vis_UnitsGetName(vis_Units* p, int type, int code, char* name)
{
    if (vis_unitsimpl::quantityOf(type) < 0)
    {
        vis_unitsimpl::fail(p, "vis_UnitsGetName", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    const vis_unitsimpl::Unit* u = vis_unitsimpl::find(type, code);
    // The longest name, KiloGramFMM, takes 12 bytes with its terminator. After a bad type the
    // buffer is not written at all.
    strcpy(name, u ? u->name : "");
}

// Stores the value unchecked and leaves the unit codes alone; a later vis_UnitsCompute replaces
// it.
void vis_UnitsSetFactor(vis_Units* p, int type, double factor)
{
    double* f = vis_unitsimpl::factorField(p, type);
    if (!f)
    {
        vis_unitsimpl::fail(p, "vis_UnitsSetFactor", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    *f = factor;
}

void vis_UnitsGetFactor(vis_Units* p, int type, double* factor)
{
    double* f = vis_unitsimpl::factorField(p, type);
    if (!f)
    {
        vis_unitsimpl::fail(p, "vis_UnitsGetFactor", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    *factor = *f;
}

void vis_UnitsGetSIFactor(vis_Units* p, int type, int code, double* factor)
{
    if (type < 1 || type > 7)
    {
        vis_unitsimpl::fail(p, "vis_UnitsGetSIFactor", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    // For the offset, the code is a temperature code: 302 gives 273.15.
    if (type == 5)
    {
        *factor = vis_unitsimpl::off(code);
        return;
    }
    *factor = vis_unitsimpl::si(type, code);
}

void vis_UnitsGetBaseSIFactor(vis_Units* p, int type, double* factor)
{
    if (type < 1 || type > 7)
    {
        vis_unitsimpl::fail(p, "vis_UnitsGetBaseSIFactor", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    // Type 5 borrows the temperature's base code. The range test above must come first, because
    // the lookup gives NULL outside 1 to 7.
    int code = *vis_unitsimpl::baseField(p, type == 5 ? 4 : type);
    vis_UnitsGetSIFactor(p, type, code, factor);
}

// Each factor is base size over conversion size: inch to millimeter is 0.0254 / 0.001 = 25.4.
// Factors set by hand are overwritten.
void vis_UnitsCompute(vis_Units* p)
{
    using vis_unitsimpl::si;
    p->faclength = si(1, p->baselength) / si(1, p->convlength);
    p->facmass = si(2, p->basemass) / si(2, p->convmass);
    p->factime = si(3, p->basetime) / si(3, p->convtime);
    p->facangle = si(6, p->baseangle) / si(6, p->convangle);
    p->faccharge = si(7, p->basecharge) / si(7, p->convcharge);
    double sb = si(4, p->basetemp), sc = si(4, p->convtemp);
    p->factemp = sb / sc;
    // The conversion offset is rescaled into base degrees because it is added before the factor.
    // Celsius to Fahrenheit gives 273.15 - 459.67 * 5/9 = 17.78, and 0 degrees becomes 17.78 * 1.8
    // = 32.
    p->offtemp = vis_unitsimpl::off(p->basetemp) - (sc / sb) * vis_unitsimpl::off(p->convtemp);
}

// Copies the whole struct, a pending ierr included.
void vis_UnitsCopy(vis_Units* p, vis_Units* src)
{
    if (p != src)
        *p = *src;
}

void vis_UnitsPrint(vis_Units* p)
{
    FILE* out = vut_getErrorFile();
    char name[16];
    // Each label is itself the printf format and must take the code and then the name, in that
    // order.
    struct Line
    {
        const char* label;
        int type;
        int code;
    };
    const Line base[6] = {{" deflength  = %d, %s\n", 1, p->baselength}, {" defmass    = %d, %s\n", 2, p->basemass},
                          {" deftime    = %d, %s\n", 3, p->basetime},   {" deftemp    = %d, %s\n", 4, p->basetemp},
                          {" defangle   = %d, %s\n", 6, p->baseangle},  {" defcharge  = %d, %s\n\n", 7, p->basecharge}};
    const Line conv[6] = {{" setlength  = %d, %s\n", 1, p->convlength}, {" setmass    = %d, %s\n", 2, p->convmass},
                          {" settime    = %d, %s\n", 3, p->convtime},   {" settemp    = %d, %s\n", 4, p->convtemp},
                          {" setangle   = %d, %s\n", 6, p->convangle},  {" setcharge  = %d, %s\n\n", 7, p->convcharge}};
    fprintf(out, "\n Units Object:\n");
    for (const Line& l : base)
    {
        vis_UnitsGetName(p, l.type, l.code, name);
        fprintf(out, l.label, l.code, name);
    }
    for (const Line& l : conv)
    {
        vis_UnitsGetName(p, l.type, l.code, name);
        fprintf(out, l.label, l.code, name);
    }
    fprintf(out, " faclength  = %e\n", p->faclength);
    fprintf(out, " facmass    = %e\n", p->facmass);
    fprintf(out, " factime    = %e\n", p->factime);
    fprintf(out, " factemp    = %e\n", p->factemp);
    fprintf(out, " offtemp    = %e\n", p->offtemp);
    fprintf(out, " facangle   = %e\n", p->facangle);
    fprintf(out, " faccharge  = %e\n", p->faccharge);
}
