/* vdm_cgnssol.cpp - flow solutions of a CGNS base as result datasets: the
 * scan names one dataset per quantity, location and state and notes where
 * its values lie; the values are read only when the dataset is read. */
#include "vdm_cgnsfun.h"
#include "vdm_cgnsvlib.h"
#include "vdm_cgnsvlib_impl.h"
#include "vdm_readutil.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_natio.h"
#include "vdm_nametab.h"
#include "vdm_resultdef.h"
#include "vis_connect.h"
#include "vis_idtran.h"
#include "vut_err.h"
#include "vut_string.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace vdm_cgnssolimpl
{
// One row ties the base name of a CGNS field, after its component suffixes are gone, to a prefix
// name and, where qual is not NULL, a qualifier. resultName compares field exactly, case included,
// so "ReynoldsStressXY" arrives here as "ReynoldsStress" and gives S with REYNOLDS.
struct FieldRow
{
    const char* field;
    const char* prefix;
    const char* qual;
};

/* field names whose quantity the prefix descriptions do not spell */
const FieldRow fieldRows[] = {
    {"Temperature", "TEMP", NULL},
    {"TemperatureStagnation", "TEMP", "STAG"},
    {"Entropy", "ENTROPY", NULL},
    {"Enthalpy", "H", NULL},
    {"EnthalpyStagnation", "H", "STAG"},
    {"EnergyStagnation", "ENERGY", "STAG"},
    {"EnergyInternal", "ENERGY", "INTERNAL"},
    {"SkinFriction", "WALL_SHEAR", NULL},
    {"TurbulentDistance", "TURB_DIST", NULL},
    {"TurbulentEnergyKinetic", "TURB_KE", NULL},
    {"ReynoldsStress", "S", "REYNOLDS"},
    {"TurbulentDissipationRate", "TURB_ED", NULL},
    {"ViscosityEddy", "VISC_EDDY", NULL},
    {"Prandtl", "PRANDTL", NULL},
    {"Pressure", "PRES", NULL},
    {"CoefPressure", "PRES_COEF", NULL},
    {"PressureStagnation", "PRES", "STAG"},
    {"EnergyStagnationDensity", "ENERGY_DENSITY", "STAG"},
    {"PressureDynamic", "PRES", "DYNAMIC"},
    {"Density", "DENS", NULL},
    {"Velocity", "V", NULL},
    {"Momentum", "P", NULL},
    {"Vorticity", "VORTICITY", NULL},
    {"EnergyKinetic", "KE", NULL},
    {"SpecificHeatVolume", "CP", NULL},
    {"Mach", "MACH", NULL},
    {"StreamFunction", "STREAM", NULL},
    {"Total_Pressure", "PRES", "TOT"},
    {"Total_Temperature", "TEMP", "TOT"},
    {"Turbulence_Kinetic_Energy", "TURB_KE", NULL},
    {"Turbulence_Eddy_Dissipation", "TURB_ED", NULL},
    {"Eddy_Viscosity", "VISC_EDDY", NULL},
    {"Mach_Number", "MACH", NULL},
    {"VEL", "V", NULL},
    {"PRES", "PRES", NULL},
    {"YPLS", "YPLUS", NULL},
};

// Pairs of the suffix text as it stands in a field name and the qualifier name that vdm_QualCodeOf
// is asked for. resultName tries them in this order and stops at the first one it finds in the
// name.
const char* const qualSuffixes[5][2] = {{"_TOT", "TOT"},
                                        {"_DYNAMIC", "DYNAMIC"},
                                        {"_STAG", "STAG"},
                                        {"_INTERNAL", "INTERNAL"},
                                        {"_REYNOLDS", "REYNOLDS"}};

// The length test comes first because s.size() - n is unsigned and would wrap for a name shorter
// than the tail.
bool endsWith(const std::string& s, const char* tail)
{
    size_t n = strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

/* strips component suffixes from the end; the suffixes in the order they
   stand in the name */
std::string strip(const std::string& name, int* bits, std::vector<std::string>* suffixes)
{
    // Each pass takes one suffix off the end and sets its bit: X 1, Y 2, Z 4, R 8, Theta 16, Phi
    // 32. "VelocityX" gives "Velocity" with bits 1, and "ReynoldsStressXY" gives "ReynoldsStress"
    // with bits 3.
    std::string s = name;
    *bits = 0;
    std::vector<std::string> removed;
    for (;;)
    {
        // The '\0' stands for an empty string, on which back() is not allowed; it matches no
        // suffix, so a name made of nothing but X, Y, Z and R ends the loop as an empty base.
        char c = s.empty() ? '\0' : s.back();
        if (c == 'X' || c == 'Y' || c == 'Z' || c == 'R')
        {
            *bits |= c == 'X' ? 1 : c == 'Y' ? 2 : c == 'Z' ? 4 : 8;
            removed.push_back(std::string(1, c));
            s.pop_back();
        }
        else if (s.size() > 6 && endsWith(s, "Theta"))
        {
            *bits |= 16;
            // The size test before this leaves at least two characters in front of Theta, and the
            // one for Phi does the same, so a short name such as "VPhi" is kept whole.
            removed.push_back("Theta");
            s.resize(s.size() - 5);
        }
        else if (s.size() > 4 && endsWith(s, "Phi"))
        {
            *bits |= 32;
            removed.push_back("Phi");
            s.resize(s.size() - 3);
        }
        else
            break;
    }
    // The suffixes were collected from the back, so the reverse iterators restore the order of the
    // name: "StressXY" removes Y, then X, and returns X, Y.
    if (suffixes)
        suffixes->assign(removed.rbegin(), removed.rend());
    return s;
}

// Turns the suffix bits of all fields with one base name into a system: 1 Cartesian, 2 spherical,
// 3 cylindrical with Z as the axis, 4 cylindrical with X as the axis. Sets that fit none of the
// lists, such as R alone (8), count as 1.
int coordKind(int bits)
{
    if (bits <= 7)
        return 1;
    // Theta with Phi is 16 + 32 = 48, and R with them makes 56.
    if (bits == 48 || bits == 56)
        return 2;
    // R with Z is 12, Theta with Z is 20, R with Theta is 24 and all three are 28; R and Theta
    // without an axis letter are taken as this system.
    if (bits == 12 || bits == 28 || bits == 20 || bits == 24)
        return 3;
    // R with X is 9, Theta with X is 17 and all three are 25.
    if (bits == 9 || bits == 25 || bits == 17)
        return 4;
    return 1;
}

/* values per entity and the component index of a field */
void component(int kind, const std::vector<std::string>& sfx, int* k, int* index)
{
    *k = 1;
    *index = 0;
    // Position of a suffix within a vector. In kind 4 R and Theta hold places 0 and 1, so X moves
    // to place 2; in the other kinds X is place 0.
    auto axis = [kind](const std::string& a)
    {
        if (a == "X")
            return kind == 4 ? 2 : 0;
        if (a == "Y" || a == "Theta")
            return 1;
        if (a == "Z" || a == "Phi")
            return 2;
        if (a == "R")
            return 0;
        return -1;
    };
    // A single suffix means one component of a vector: "MomentumY" gives 3 values per entity and
    // index 1.
    if (sfx.size() == 1)
    {
        *k = 3;
        *index = axis(sfx[0]);
        return;
    }
    // No suffix, or three and more, leaves the scalar defaults of one value at index 0.
    if (sfx.size() != 2)
        return;
    std::string a = sfx[0], b = sfx[1];
    // A doubled suffix is a diagonal term of a symmetric tensor; these take places 0 to 2 of the
    // 6, and the mixed terms below take 3 to 5.
    if (a == b && axis(a) >= 0)
    {
        *k = 6;
        *index = axis(a);
        return;
    }
    struct Pair
    {
        const char *a, *b;
        int index;
    };
    // Mixed terms in storage order 01, 12, 02, written once for each system's letters. The search
    // accepts both orders, so YX and XY share index 3. Theta with X is 4 and R with X is 5 because
    // X is the third axis beside R and Theta. A pair that is not listed stays a scalar.
    static const Pair pairs[] = {
        {"X", "Y", 3},     {"Y", "Z", 4},       {"X", "Z", 5}, {"R", "Theta", 3}, {"Theta", "Z", 4},
        {"Theta", "X", 4}, {"Theta", "Phi", 4}, {"R", "Z", 5}, {"R", "X", 5},     {"R", "Phi", 5}};
    for (const Pair& q : pairs)
        if ((a == q.a && b == q.b) || (a == q.b && b == q.a))
        {
            *k = 6;
            *index = q.index;
            return;
        }
}

// Returns the lowest prefix code whose description, shortened to width, equals rest, or -1. The
// width must be the room the name had for the description, otherwise a long description is cut at
// another place and does not match.
int matchPrefix(const std::string& rest, int width)
{
    char buf[256];
    for (int i = 0; i < VDM_NUMPREFIX; i++)
    {
        if (!vdm_PrefixTable[i].text)
            continue;
        vut_copyShorten(vdm_PrefixTable[i].text, width, buf);
        if (rest == buf)
            return i;
    }
    return -1;
}

// The parts of a dataset name that can be read from a field name. other holds the text of a
// quantity that was not recognised. section is 0 for none, a positive number as written, or -1
// bottom, -2 top, -3 middle.
struct ResultName
{
    int prefix = VDM_PREFIX_UNKNOWN;
    int nqual = 0;
    int qual[2] = {0, 0};
    std::string other;
    int section = 0;
};

// Resolves a base name in steps, and the first hit wins: the whole name as a prefix description,
// the name cut at a qualifier suffix, the fieldRows table, and at last an unknown prefix that
// carries the text in other.
ResultName resultName(std::string base)
{
    ResultName r;
    for (char& c : base)
        if (c == ' ')
            c = '_';
    std::string rest = base;
    int width = 30;
    if (base.compare(0, 6, "SecTop") == 0 || base.compare(0, 6, "SecBot") == 0 ||
        base.compare(0, 6, "SecMid") == 0)
    {
        // The fourth letter tells the three words apart. They take 6 characters, which leaves 30 -
        // 6 = 24 for the description.
        r.section = base[3] == 'T' ? -2 : base[3] == 'B' ? -1 : -3;
        rest = base.substr(6);
        width = 24;
    }
    else if (base.compare(0, 3, "Sec") == 0 && base.size() > 3 && base[3] >= '0' && base[3] <= '9')
    {
        // Reads the digits after "Sec": "Sec12Pressure" ends with e = 5, section 12, rest
        // "Pressure" and width 25. The bound of 12 admits at most nine digits, so the number fits
        // an int.
        size_t e = 3;
        while (e < base.size() && base[e] >= '0' && base[e] <= '9' && e < 12)
            e++;
        r.section = atoi(base.substr(3, e - 3).c_str());
        rest = base.substr(e);
        width = 30 - (int)e;
    }
    if (rest.size() > 32)
        rest.resize(32);
    // The uncut name goes first, so a description that itself contains a text such as "_TOT" is
    // not split.
    int pre = matchPrefix(rest, width);
    if (pre >= 0)
    {
        r.prefix = pre;
        return r;
    }
    std::string cut = rest;
    for (const auto& qs : qualSuffixes)
    {
        size_t at = rest.find(qs[0]);
        if (at == std::string::npos)
            continue;
        // The cut name is also what the fieldRows search and the unknown case below use, whether
        // or not it matches a prefix here.
        cut = rest.substr(0, at);
        int q = vdm_QualCodeOf(qs[1]);
        if (q >= 0)
        {
            r.nqual = 1;
            r.qual[0] = q;
        }
        pre = matchPrefix(cut, width);
        if (pre >= 0)
        {
            r.prefix = pre;
            return r;
        }
        // One name gets at most one qualifier: after the first suffix found, the others are not
        // looked for.
        break;
    }
    for (const FieldRow& row : fieldRows)
        if (cut == row.field)
        {
            vdm_DatasetPrefixCode(row.prefix, &r.prefix);
            // The row alone decides the qualifier here, so one found from a suffix above is
            // dropped.
            r.nqual = 0;
            int q = row.qual ? vdm_QualCodeOf(row.qual) : -1;
            if (q >= 0)
            {
                r.nqual = 1;
                r.qual[0] = q;
            }
            return r;
        }
    // A qualifier found from a suffix stays set, so an unknown quantity keeps it beside its text.
    r.prefix = VDM_PREFIX_UNKNOWN;
    r.other = cut;
    return r;
}

// Reads at most 32 characters, so a name that fills its field needs no terminator. Trailing blanks
// and line ends go, because the result is a key into flowptr and solnames and must compare equal
// in every zone.
std::string trimName(const char* s)
{
    std::string n(s, strnlen(s, 32));
    while (!n.empty() && (n.back() == ' ' || n.back() == '\r' || n.back() == '\n'))
        n.pop_back();
    return n;
}

/* the dataset of a name, made when the scan meets it first */
vdm_CGNSVLibSrc* resultDataset(vdm_CGNSVLib* p, const ResultName& rn, bool vertex, int k, int state,
                               int kind, const std::string& field, int step)
{
    /* a member of a decomposed set adds to its master's datasets */
    vdm_CGNSVLib* owner = p->master ? p->master : p;
    // The section becomes part of the text in the name, so each section of an element result is a
    // dataset of its own: "Foo" with section 3 gives "Foo,Section=3". Vertex results do not take
    // it.
    std::string other = rn.other;
    if (!vertex && rn.section != 0)
    {
        char sec[32];
        if (rn.section > 0)
            snprintf(sec, sizeof sec, "Section=%d", rn.section);
        else
            snprintf(sec, sizeof sec, "Section=%s",
                     rn.section == -2   ? "TOP"
                     : rn.section == -1 ? "BOT"
                                        : "MID");
        other += other.empty() ? sec : std::string(",") + sec;
    }
    char name[VDM_NAME_MAX];
    // The name is the key under which fields share a dataset. It holds quantity, location (1
    // vertex, 4 element) and state, but not the component or zone, so VelocityX, VelocityY and
    // VelocityZ of all zones meet in one. k and kind come from the field that made it.
    vdm_DatasetMakeName(0, rn.prefix, rn.nqual, rn.qual, other.c_str(), 0, vertex ? 1 : 4, 0, state,
                        0, 0, name);
    std::map<std::string, int>& known = owner->zones->results;
    auto it = known.find(name);
    if (it != known.end())
    {
        vdm_Dataset* d = NULL;
        void* obj = NULL;
        vdm_LibraryGetDataset(owner->frame.library, it->second, &d);
        if (d)
            vdm_DatasetGetObject(d, &obj);
        // The result stays NULL if the library no longer gives the dataset or its object; the scan
        // then adds no entry for the field.
        return (vdm_CGNSVLibSrc*)obj;
    }
    int dbl = (owner->frame.convention & 0x2) != 0;
    vdm_Dataset* d = NULL;
    if (vertex)
        vdm_DatasetDefNodeData(rn.prefix, rn.nqual, rn.qual, other.c_str(), dbl, 0, 0, 0, k,
                               owner->numnode, state, 0, 0, &d);
    else
        vdm_DatasetDefElemData(rn.prefix, rn.nqual, rn.qual, other.c_str(), dbl, 0, 0, 0, 0, k,
                               owner->numelem, state, 0, 0, &d);
    vdm_CGNSVLibSrc* src = vdm_CGNSVLibSrcBegin();
    if (!d || !src)
    {
        // Ending a NULL source does nothing, so one path serves a failure of either of the two.
        vdm_CGNSVLibSrcEnd(src);
        if (d)
            vdm_DatasetEnd(d);
        return NULL;
    }
    // Integer 1 of the dataset keeps the coordinate kind until vdm_CGNSVLibNodalSystems reads it
    // back after the scan.
    vdm_DatasetSetInt(d, 1, kind);
    vdm_DatasetAddAttributec(d, "DataSource", field.c_str());
    const std::vector<float>& times = owner->zones->steptimes;
    // Steps count from 1, and step 0 means the solution belongs to no step, so such a dataset gets
    // no time.
    if (step >= 1 && (size_t)step <= times.size())
        vdm_DatasetAddAttributefv(d, "Time", 1, &times[(size_t)step - 1]);
    // An unknown prefix says nothing about the shape of the values, so the type is set from the
    // count: 3 values a vector, 6 a tensor.
    if (rn.prefix == VDM_PREFIX_UNKNOWN && (k == 3 || k == 6))
    {
        int code = 0;
        vdm_DataTypeCode(k == 3 ? "Vector" : "Tensor", &code);
        vdm_DatasetSetDataType(d, code);
    }
    vdm_CGNSVLibSrcDef(src, k, state, 0, 0);
    // From here the dataset carries the source, so it must be attached before the dataset is
    // handed to the library.
    vdm_DatasetSetObject(d, src);
    if (!vdm_natio::appendTaken(owner->frame.library, d))
    {
        /* the table did not take the dataset (ended there): its source is ours */
        vdm_CGNSVLibSrcEnd(src);
        return NULL;
    }
    vdm_LibraryNumDataset(owner->frame.library, &owner->frame.numdataset);
    // The new dataset is the last of the table, hence count - 1. The map keeps this index, so it
    // holds only while datasets before it are neither removed nor moved.
    known[name] = owner->frame.numdataset - 1;
    return src;
}

/* the coordinates of step t, one dataset X.N:t for all zones */
vdm_CGNSVLibSrc* gridDataset(vdm_CGNSVLib* p, int t, const std::string& grid)
{
    /* a member of a decomposed set adds to its master's datasets */
    vdm_CGNSVLib* owner = p->master ? p->master : p;
    char name[VDM_NAME_MAX];
    // The key differs from one grid to the next only by the step t, so zones that move in the same
    // step add their entries to one dataset.
    vdm_DatasetMakeName(0, 0, 0, NULL, "", 0, 1, 0, t, 0, 0, name);
    std::map<std::string, int>& known = owner->zones->results;
    auto it = known.find(name);
    if (it != known.end())
    {
        vdm_Dataset* d = NULL;
        void* obj = NULL;
        vdm_LibraryGetDataset(owner->frame.library, it->second, &d);
        if (d)
            vdm_DatasetGetObject(d, &obj);
        return (vdm_CGNSVLibSrc*)obj;
    }
    vdm_Dataset* d = NULL;
    // Sized by the owner's node count, not by the zone's: nodes that no moving zone gives are
    // filled in by vdm_CGNSVLibReadGrid.
    vdm_DatasetDefNodeData(0, 0, NULL, "", (owner->frame.convention & 0x2) != 0, 0, 0, 0, 3,
                           owner->numnode, t, 0, 0, &d);
    vdm_CGNSVLibSrc* src = vdm_CGNSVLibSrcBegin();
    if (!d || !src)
    {
        vdm_CGNSVLibSrcEnd(src);
        if (d)
            vdm_DatasetEnd(d);
        return NULL;
    }
    vdm_DatasetAddAttributec(d, "DataSource", grid.c_str());
    const std::vector<float>& times = owner->zones->steptimes;
    if (t >= 1 && (size_t)t <= times.size())
        vdm_DatasetAddAttributefv(d, "Time", 1, &times[(size_t)t - 1]);
    vdm_CGNSVLibSrcDef(src, 3, t, 0, 0);
    vdm_DatasetSetObject(d, src);
    if (!vdm_natio::appendTaken(owner->frame.library, d))
    {
        /* the table did not take the dataset (ended there): its source is ours */
        vdm_CGNSVLibSrcEnd(src);
        return NULL;
    }
    vdm_LibraryNumDataset(owner->frame.library, &owner->frame.numdataset);
    // Grid and field datasets share this map; a later call for the same step finds the index here.
    known[name] = owner->frame.numdataset - 1;
    return src;
}

/* the zone's cells, as CellCenter fields count them */
int64_t zoneCells(vdm_CGNSVLib* p, int zone, const cgsize_t* size)
{
    // An unstructured zone gives its cell count in size[1]. A structured one lists idim vertex
    // counts and then idim cell counts: a 2-D zone of 5 x 4 vertices has size {5, 4, 4, 3, ...}
    // and 4 * 3 = 12 cells.
    int idim = p->zones->indexdim[(size_t)zone - 1];
    if (p->zones->ztype[(size_t)zone - 1] != Structured)
        return size[1];
    int64_t n = 1;
    // A direction with a cell count of 0 counts as 1, so that it does not turn the whole product
    // to 0.
    for (int d = 0; d < idim; d++)
        n *= size[idim + d] ? size[idim + d] : 1;
    return n;
}
} // namespace vdm_cgnssolimpl

// Gives the field name for a prefix code. The names in rows also stand in fieldRows, so a name
// made here is recognised when it is scanned again; other codes fall back to the shortened
// description.
std::string vdm_CGNSVLibFieldName(int type)
{
    struct Row
    {
        int type;
        const char* name;
    };
    static const Row rows[] = {
        {4, "VEL"},
        {8, "Density"},
        {11, "Mach"},
        {12, "StreamFunction"},
        {13, "Entropy"},
        {15, "Temperature"},
        {19, "Pressure"},
        {33, "Momentum"},
        {71, "CoefPressure"},
        {85, "TurbulentEnergyKinetic"},
        {86, "TurbulentDissipationRate"},
        {88, "Enthalpy"},
        {89, "SpecificHeatVolume"},
        {97, "EnergyKinetic"},
        {123, "YPLS"},
        {153, "SkinFriction"},
        {154, "Vorticity"},
        {159, "ViscosityEddy"},
        {167, "Prandtl"},
        {168, "TurbulentDistance"},
    };
    for (const Row& r : rows)
        if (r.type == type)
            return r.name;
    return vdm_CGNSVLibPrefixBase(type);
}

// Shortens to 30 characters, the width matchPrefix uses for a name without a section. That leaves
// two of the 32 characters of a CGNS name for a suffix such as XY.
std::string vdm_CGNSVLibPrefixBase(int type)
{
    char text[256] = {0}, shortened[256] = {0};
    vdm_DatasetPrefixText(type, text);
    vut_copyShorten(text, 30, shortened);
    std::string name(shortened);
    for (char& ch : name)
        if (ch == ' ')
            ch = '_';
    if (name.size() > 32)
        name.resize(32);
    return name;
}

// Returns NULL when the object cannot be allocated. The new source has no entries and its cursor
// stands at the start; vdm_CGNSVLibSrcDef must still give it its component count and state.
vdm_CGNSVLibSrc* vdm_CGNSVLibSrcBegin(void)
{
    vdm_CGNSVLibSrc* r = new (std::nothrow) vdm_CGNSVLibSrc;
    if (r)
    {
        r->ncomp = r->state = r->id2 = r->id3 = 0;
        r->next = 0;
        r->entries.reserve(10);
    }
    return r;
}

void vdm_CGNSVLibSrcDef(vdm_CGNSVLibSrc* r, int ncomp, int state, int id2, int id3)
{
    r->ncomp = ncomp;
    r->state = state;
    r->id2 = id2;
    r->id3 = id3;
}

// Notes where one piece of the dataset lies without reading it. The object is held by pointer and
// must stay alive until the values are read. Grid coordinates are entered with sol and field 0,
// and comp is the place within the values of an entity.
void vdm_CGNSVLibSrcAdd(vdm_CGNSVLibSrc* r, vdm_CGNSVLib* object, int zone, int sol, int field,
                        int comp)
{
    r->entries.push_back({object, zone, sol, field, comp});
}

void vdm_CGNSVLibSrcInq(const vdm_CGNSVLibSrc* r, int* ncomp, int* state, int* id2, int* id3)
{
    *ncomp = r->ncomp;
    *state = r->state;
    *id2 = r->id2;
    *id3 = r->id3;
}

// Puts the cursor back to the first entry. The cursor lives in the source, so two walks over it at
// the same time would disturb each other; the read functions below go over the entries directly
// and leave it alone.
void vdm_CGNSVLibSrcReset(vdm_CGNSVLibSrc* r)
{
    r->next = 0;
}

void vdm_CGNSVLibSrcNext(vdm_CGNSVLibSrc* r, vdm_CGNSVLib** object, int* zone, int* sol, int* field,
                         int* comp)
{
    // The end of the list shows as a NULL object with all numbers 0, and further calls give the
    // same until a reset.
    if (r->next >= r->entries.size())
    {
        *object = NULL;
        *zone = *sol = *field = *comp = 0;
        return;
    }
    const vdm_CGNSVLibSrc::Entry& e = r->entries[r->next++];
    *object = e.object;
    *zone = e.zone;
    *sol = e.sol;
    *field = e.field;
    *comp = e.comp;
}

void vdm_CGNSVLibSrcEnd(void* r)
{
    delete (vdm_CGNSVLibSrc*)r;
}

// Returns 2 as soon as one zone has two or more solutions at the same location, which means
// several states, else 1. One Vertex and one CellCenter solution side by side still give 1. Zones
// and solutions that cannot be read are passed over here.
int vdm_CGNSVLibSolCheck(vdm_CGNSVLib* p)
{
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    for (int z = 1; z <= p->numzone; z++)
    {
        int ns = 0, vertex = 0, cell = 0;
        if (f->nsols(p->fileindex, p->base, z, &ns))
            continue;
        for (int s = 1; s <= ns; s++)
        {
            char name[64] = {0};
            GridLocation_t loc = GridLocationNull;
            if (f->sol_info(p->fileindex, p->base, z, s, name, &loc))
                continue;
            vertex += loc == Vertex;
            cell += loc == CellCenter;
        }
        if (vertex >= 2 || cell >= 2)
            return 2;
    }
    return 1;
}

void vdm_CGNSVLibScanZone(vdm_CGNSVLib* p, int z, int check)
{
    using namespace vdm_cgnssolimpl;
    const char* op = "vdm_CGNSVLibOpen";
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    int fn = p->fileindex, B = p->base;
    char zname[64] = {0};
    cgsize_t size[9];
    int ns = 0;
    if (f->zone_read(fn, B, z, zname, size) || f->nsols(fn, B, z, &ns))
    {
        vdm_CGNSVLibFail(p, op, SYS_ERROR_FILE, "Unable to read nsols for zone= %d\nCGNS Error: %s",
                         z, vdm_CGNSVLibCGNSError());
        return;
    }
    // Coordinate node names by step, for a zone whose grid moves.
    const std::map<int, std::string>& grids = p->zones->gridptr[(size_t)z - 1];
    // A zone without solutions has no loop to add its grids from, so its steps are entered here.
    if (ns == 0)
    {
        for (const auto& g : grids)
        {
            vdm_CGNSVLibSrc* src = gridDataset(p, g.first, g.second);
            if (src)
                vdm_CGNSVLibSrcAdd(src, p, z, 0, 0, 0);
        }
        return;
    }
    for (int s = 1; s <= ns; s++)
    {
        char sname[64] = {0};
        GridLocation_t loc = GridLocationNull;
        if (f->sol_info(fn, B, z, s, sname, &loc))
        {
            vdm_CGNSVLibFail(p, op, SYS_ERROR_FILE, "Unable to read sol info for zone= %d, sol= %d",
                             z, s);
            return;
        }
        std::string solname = trimName(sname);
        int step = 0;
        /* that solver names its one solution apart from the pointers it
           writes: the one solution is the first step (of a zone that keeps
           pointers; one without them has no step) */
        if (ns == 1 && p->zones->nsteps > 0 && !p->zones->flowptr[(size_t)z - 1].empty() &&
            strncmp(p->basename, "CFD++", 5) == 0)
            p->zones->flowptr[(size_t)z - 1][solname] = 1;
        // The pointers tie a solution name to its step. A solution that no pointer names has step
        // 0 and gets no time.
        if (p->zones->nsteps > 0)
        {
            const std::map<std::string, int>& flows = p->zones->flowptr[(size_t)z - 1];
            auto st = flows.find(solname);
            step = st == flows.end() ? 0 : st->second;
            auto g = grids.find(step);
            if (g != grids.end())
            {
                vdm_CGNSVLibSrc* src = gridDataset(p, step, g->second);
                if (src)
                    vdm_CGNSVLibSrcAdd(src, p, z, 0, 0, 0);
            }
        }
        // Each new solution name takes the next number from 1. The map outlives the zone, so a
        // name that comes again in another zone gets the same state there.
        auto it = p->zones->solnames.find(solname);
        int number = 0;
        if (it == p->zones->solnames.end())
        {
            number = (int)p->zones->solnames.size() + 1;
            p->zones->solnames[solname] = number;
        }
        else
            number = it->second;
        int state = number;
        char word[64];
        int a = 0, b = 0, c = 0;
        // A name made of a word and three integers carries its own state: "Sol 7 1 2" gives 7
        // instead of the running number. With fewer integers the running number stays.
        if (sscanf(solname.c_str(), "%63s %d %d %d", word, &a, &b, &c) == 4)
            state = a;
        // This goes over both numbers above, so with check 1 all solutions share state 1 before
        // the caller's renumbering is applied.
        if (check == 1)
            state = 1;
        /* the caller's renumbering of states (SetParams) */
        vdm_IdOffsetCombine(p->frame.params[0], p->frame.params[1], &p->frame.first[0], &state);
        // Solutions at other locations give no results, but they have already used up a number and
        // may have added their grid.
        if (loc != Vertex && loc != CellCenter)
            continue;
        int nf = 0;
        if (f->nfields(fn, B, z, s, &nf))
        {
            vdm_CGNSVLibFail(p, op, SYS_ERROR_FILE,
                             "Unable to read nfields for zone= %d, sol= %d\nCGNS Error: %s", z, s,
                             vdm_CGNSVLibCGNSError());
            return;
        }
        /* the component suffixes that the fields of one base name carry
           decide its coordinate system */
        std::map<std::string, int> basebits;
        // Field numbers start at 1 as in CGNS, so slot 0 stays empty.
        std::vector<std::string> names((size_t)nf + 1);
        for (int fi = 1; fi <= nf; fi++)
        {
            char fname[64] = {0};
            DataType_t t;
            if (f->field_info(fn, B, z, s, fi, &t, fname))
            {
                vdm_CGNSVLibFail(p, op, SYS_ERROR_FILE,
                                 "Unable to read field info for zone= %d, sol= %d\nCGNS Error: %s",
                                 z, s, vdm_CGNSVLibCGNSError());
                return;
            }
            names[(size_t)fi] = std::string(fname, strnlen(fname, 32));
            int bits = 0;
            std::string base = strip(names[(size_t)fi], &bits, NULL);
            // This pass must finish before datasets are made, since one suffix alone does not tell
            // the system. For VelocityX the bits are 1, but with VelocityR and VelocityTheta
            // beside it they add up to 25, kind 4, and X becomes component 2.
            basebits[base] |= bits;
        }
        for (int fi = 1; fi <= nf; fi++)
        {
            const std::string& field = names[(size_t)fi];
            snprintf(p->frame.text, sizeof p->frame.text, "zone= %s, solution= %s, field= %s\n",
                     zname, solname.c_str(), field.c_str());
            // A stop from the progress call ends the scan of this zone; the datasets and entries
            // made so far stay.
            if (!vdm_CGNSVLibProgress(p))
                return;
            int bits = 0, k = 1, index = 0;
            std::vector<std::string> sfx;
            std::string base = strip(field, &bits, &sfx);
            int kind = coordKind(basebits[base]);
            component(kind, sfx, &k, &index);
            if (index < 0)
                k = 1, index = 0;
            // The base is looked up, not the full field name, so the components of one quantity
            // lead to the same dataset.
            ResultName rn = resultName(base);
            vdm_CGNSVLibSrc* src = resultDataset(p, rn, loc == Vertex, k, state, kind, field, step);
            if (src)
                vdm_CGNSVLibSrcAdd(src, p, z, s, fi, index);
        }
    }
}

void vdm_CGNSVLibReadSolution(vdm_CGNSVLib* p, vdm_Dataset* d, void* data)
{
    using namespace vdm_cgnssolimpl;
    const char* op = "vdm_CGNSVLibReadDataset";
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    void* obj = NULL;
    vdm_DatasetGetObject(d, &obj);
    vdm_CGNSVLibSrc* src = (vdm_CGNSVLibSrc*)obj;
    int64_t lrec = 0;
    int nrow = 0, nent = 0, type = 0;
    char name[VDM_NAME_MAX];
    vdm_DatasetInq(d, name, &lrec, &nrow, &nent, &type);
    // The values of entity id start at (id - 1) * M, and an entry fills the one at its comp.
    const int M = src->ncomp;
    const bool dbl = type == SYS_DOUBLE;
    const size_t width = dbl ? sizeof(double) : sizeof(float);
    unsigned char* bytes = (unsigned char*)data;
    const bool undef = p->frame.mode1 != 0;
    /* values the file does not give read 0 (all bits set with mode 1);
       the buffer is cleared only when something else than one sweep over
       all of it is to be written, or nothing */
    bool cleared = false;
    // Fills the buffer with 0 on the first call and does nothing later, so it can be called in
    // front of each entry without wiping what earlier ones wrote. The error exits call it too, so
    // that the buffer never goes back unset.
    auto clear = [&]()
    {
        if (!cleared)
            vdm_DataTypeFill(data, (int)lrec, type, 0);
        cleared = true;
    };
    if (undef)
    {
        memset(data, 0xff, (size_t)lrec * width);
        cleared = true;
    }
    // True if all bytes of one value are still 0xff, as the fill above left them.
    auto isUndef = [&](int64_t pos)
    {
        for (size_t b = 0; b < width; b++)
            if (bytes[(size_t)pos * width + b] != 0xff)
                return false;
        return true;
    };
    for (const vdm_CGNSVLibSrc::Entry& e : src->entries)
    {
        snprintf(p->frame.text, sizeof p->frame.text,
                 "zoneid= %d, solutionid= %d, fieldid= %d, component= %d", e.zone, e.sol, e.field,
                 e.comp);
        if (!vdm_CGNSVLibProgress(p))
            return clear();
        // The entry may belong to another member of a decomposed set, so file, zone tables and
        // offsets come from o, while progress and errors go to p.
        vdm_CGNSVLib* o = e.object;
        int fn = o->fileindex, B = o->base, z = e.zone;
        char zname[64] = {0}, sname[64] = {0}, fname[64] = {0};
        cgsize_t size[9] = {0};
        GridLocation_t loc = GridLocationNull;
        DataType_t ft;
        int rind[6] = {0, 0, 0, 0, 0, 0};
        if (f->zone_read(fn, B, z, zname, size) || f->sol_info(fn, B, z, e.sol, sname, &loc) ||
            f->field_info(fn, B, z, e.sol, e.field, &ft, fname))
        {
            vdm_CGNSVLibFail(p, op, SYS_ERROR_FILE,
                             "Unable to read %s for zone= %d, sol= %d\nCGNS Error: %s", fname, z,
                             e.sol, vdm_CGNSVLibCGNSError());
            return clear();
        }
        // Rind planes are extra layers around the zone's own values. If they cannot be read, the
        // counts are taken as 0.
        if (f->go(fn, B, "Zone_t", z, "FlowSolution_t", e.sol, NULL, 0) == 0)
            if (f->rind_read(rind))
                memset(rind, 0, sizeof rind);
        bool vertex = loc == Vertex;
        int64_t count = vertex ? o->zones->numnode[(size_t)z - 1] : zoneCells(o, z, size);
        int idim = o->zones->indexdim[(size_t)z - 1];
        cgsize_t rmin[3] = {1, 1, 1}, rmax[3] = {1, 1, 1};
        // The range starts behind the low rind planes. With 5 vertices in a direction and rind 1
        // and 1, it runs from 2 to 1 + 5 = 6, which is 5 values; for cells it ends at 5, which is
        // 4 values.
        for (int q = 0; q < 3; q++)
            rmin[q] = 1 + rind[2 * q];
        if (o->zones->ztype[(size_t)z - 1] == Structured)
            for (int q = 0; q < idim; q++)
                rmax[q] = rind[2 * q] + size[q] - (vertex ? 0 : 1);
        else
            rmax[0] = rind[0] + (cgsize_t)count;
        /* read straight over its storage: no zeroing first */
        std::unique_ptr<double[]> values;
        try
        {
            // At least one element is allocated, so a zone with no values still gets a valid
            // pointer; the read below is skipped for it.
            values.reset(new double[(size_t)std::max<int64_t>(count, 1)]);
        }
        catch (const std::bad_alloc&)
        {
            vdm_CGNSVLibFail(p, op, SYS_ERROR_MEMORY, "Unable to allocate %s for zone= %d", fname,
                             z);
            return clear();
        }
        // The library is asked for doubles whatever type the file holds, so there is one path from
        // here; the change to float happens when the values are stored.
        if (count > 0 &&
            f->field_read(fn, B, z, e.sol, fname, RealDouble, rmin, rmax, values.get()))
        {
            vdm_CGNSVLibFail(p, op, SYS_ERROR_FILE,
                             "Unable to read %s for zone= %d, sol= %d\nCGNS Error: %s", fname, z,
                             e.sol, vdm_CGNSVLibCGNSError());
            return clear();
        }
        // Maps a cell number of the zone, from 1, to an element id, with 0 for a cell that has
        // none. The cell map serves only where the element map is empty.
        const std::vector<int>& map = !o->zones->elemmap[(size_t)z - 1].empty()
                                          ? o->zones->elemmap[(size_t)z - 1]
                                          : o->zones->cellmap[(size_t)z - 1];
        if (vertex && o->zones->identity && !undef)
        {
            /* file node off + j + 1 is mesh node off + j + 1 + the id
               offset: the values go in one sweep */
            const int64_t off = o->zones->nodeoffset[(size_t)z - 1];
            // The limits keep the sweep free of tests. The two lines for last hold it to nodelimit
            // and to nent, and first skips ids below 1. With off 100, no id offset, nent 150 and
            // 80 values, last is 150 - 100 = 50.
            int64_t last = std::min<int64_t>(count, (int64_t)o->zones->nodelimit - off);
            last = std::min<int64_t>(last, (int64_t)nent - off - o->nodeidoffset);
            const int64_t first = std::max<int64_t>(0, -off - o->nodeidoffset);
            /* one zone's values over every value of the dataset */
            const bool whole = src->entries.size() == 1 && M == 1 && e.comp == 0 &&
                               lrec == (int64_t)nent && off + o->nodeidoffset + first == 0 &&
                               off + o->nodeidoffset + last == nent;
            // Without this the gaps between the values written would keep whatever the caller's
            // buffer held.
            if (!whole)
                clear();
            for (int64_t j = first; j < last; j++)
            {
                const int64_t at = (off + j + o->nodeidoffset) * M + e.comp;
                if (dbl)
                    ((double*)data)[at] = values[(size_t)j];
                else
                    ((float*)data)[at] = (float)values[(size_t)j];
            }
            continue;
        }
        // Ids may be skipped or missing on this path, so the buffer has to be filled before the
        // first value is stored.
        clear();
        for (int64_t j = 0; j < count; j++)
        {
            int id = 0;
            if (vertex)
            {
                // Nodes joined between zones lead to the same id, so the value stored last is the
                // one that stays.
                id = vdm_CGNSVLibMergedNode(o, o->zones->nodeoffset[(size_t)z - 1] + (int)j + 1);
                if (id <= 0)
                    continue;
                id += o->nodeidoffset;
            }
            else
            {
                int number = (int)j + 1;
                if (!map.empty())
                    id = number < (int)map.size() ? map[(size_t)number] : 0;
                else
                    id = o->zones->elemoffset[(size_t)z - 1] + o->elemidoffset + number;
                // Without a map the elements follow each other behind the zone's offset: with
                // offset 200 and no id offset, the third cell is element 203.
                if (id <= 0)
                    continue;
            }
            /* an entity outside the dataset is never written */
            if (id > nent)
                continue;
            int64_t at = (int64_t)(id - 1) * M;
            // Once an entity gets one component, its others must read 0 and not undefined. With M
            // = 3 and only Y in the file, X and Z become 0. Values that an earlier entry stored no
            // longer have all bits set, so they are kept.
            if (undef)
                for (int c = 0; c < M; c++)
                    if (isUndef(at + c))
                        memset(bytes + (size_t)(at + c) * width, 0, width);
            at += e.comp;
            if (dbl)
                ((double*)data)[at] = values[(size_t)j];
            else
                ((float*)data)[at] = (float)values[(size_t)j];
        }
    }
    // With no entries the loop never ran, so nothing has filled the buffer yet.
    if (src->entries.empty())
        clear();
}

void vdm_CGNSVLibReadGrid(vdm_CGNSVLib* p, vdm_Dataset* d, void* data)
{
    void* obj = NULL;
    vdm_DatasetGetObject(d, &obj);
    vdm_CGNSVLibSrc* src = (vdm_CGNSVLibSrc*)obj;
    int64_t lrec = 0;
    int nrow = 0, nent = 0, type = 0;
    char name[VDM_NAME_MAX];
    vdm_DatasetInq(d, name, &lrec, &nrow, &nent, &type);
    const bool dbl = type == SYS_DOUBLE;
    const size_t width = dbl ? sizeof(double) : sizeof(float);
    // Each value starts with all bits set, and it stays so if the function returns early on an
    // error below.
    memset(data, 0xff, (size_t)lrec * width);
    /* a node that several moving zones give (joined at an interface) takes
       the mean of their places, as the mesh took it at open */
    std::vector<int> set((size_t)nent + 1, 0);
    std::vector<double> sum;
    try
    {
        // Sums are kept in double even for a float dataset, three per node, next to the count of
        // places in set.
        sum.assign((size_t)nent * 3, 0.0);
    }
    catch (const std::bad_alloc&)
    {
        vdm_CGNSVLibFail(p, "vdm_CGNSVLibReadDataset", SYS_ERROR_MEMORY,
                         "Unable to allocate coordinates");
        return;
    }
    vdm_CGNSVLibZones* zs = p->zones;
    const int t = src->state;
    for (const vdm_CGNSVLibSrc::Entry& e : src->entries)
    {
        vdm_CGNSVLib* o = e.object;
        int z = e.zone;
        // A zone that has no grid for this step adds nothing.
        auto g = o->zones->gridptr[(size_t)z - 1].find(t);
        if (g == o->zones->gridptr[(size_t)z - 1].end())
            continue;
        if (!vdm_CGNSVLibReadCoords(o, z, g->second.c_str()))
            return;
        vdm_CGNSVLibXYZ& xyz = o->zones->coords[(size_t)z - 1];
        int m = o->zones->numnode[(size_t)z - 1];
        for (int u = 0; u < m && (size_t)u < xyz.n; u++)
        {
            int id = 0;
            id = vdm_CGNSVLibMergedNode(o, o->zones->nodeoffset[(size_t)z - 1] + u + 1);
            id += o->nodeidoffset;
            if (id <= 0 || id > nent)
                continue;
            set[(size_t)id]++;
            for (int c = 0; c < 3; c++)
                sum[(size_t)(id - 1) * 3 + c] += xyz.c[c][(size_t)u];
        }
        // Releases the zone's coordinates before the next zone is read, so they are not all held
        // at once and this step's places do not stay in the zone table.
        xyz.clear();
    }
    for (int id = 1; id <= nent; id++)
    {
        if (set[(size_t)id])
        {
            for (int c = 0; c < 3; c++)
            {
                // A node given at x = 1.0 by one zone and 1.2 by another gets 2.2 / 2 = 1.1.
                const double v = sum[(size_t)(id - 1) * 3 + c] / set[(size_t)id];
                if (dbl)
                    ((double*)data)[(size_t)(id - 1) * 3 + c] = v;
                else
                    ((float*)data)[(size_t)(id - 1) * 3 + c] = (float)v;
            }
            continue;
        }
        /* nodes of zones that do not move keep the mesh's place */
        double x[1][3] = {{0, 0, 0}};
        if (p->frame.inuse)
            vis_ConnectCoordsdv(p->frame.inuse, 1, &id, x);
        for (int c = 0; c < 3; c++)
            if (dbl)
                ((double*)data)[(size_t)(id - 1) * 3 + c] = x[0][c];
            else
                ((float*)data)[(size_t)(id - 1) * 3 + c] = (float)x[0][c];
    }
    (void)zs;
}

// Runs over the datasets the scan has made and finds the one system their nodes need. running
// stays 1 until a dataset of kind 2, 3 or 4 comes up; Cartesian results may stand beside it, but a
// second other kind is an error.
void vdm_CGNSVLibNodalSystems(vdm_CGNSVLib* p)
{
    int n = 0, running = 1;
    vdm_LibraryNumDataset(p->frame.library, &n);
    for (int i = 0; i < n; i++)
    {
        vdm_Dataset* d = NULL;
        void* obj = NULL;
        vdm_LibraryGetDataset(p->frame.library, i, &d);
        if (!d)
            continue;
        vdm_DatasetGetObject(d, &obj);
        // Datasets without a source object are not from this scan's results and carry no kind to
        // read.
        if (!obj)
            continue;
        int kind = 0;
        vdm_DatasetGetInt(d, 1, &kind);
        if (kind < 2 || kind > 4)
            continue;
        if (running != 1 && running != kind)
        {
            vdm_CGNSVLibFail(p, "vdm_CGNSVLibOpen", SYS_ERROR_OPERATION,
                             "Different nodal coordinate systems found");
            return;
        }
        vdm_DatasetAddAttributec(d, "Link.Cid", "DOF.CID.N");
        running = kind;
    }
    /* the nodes are set on the mesh in use: a file appended to another
       has no mesh of its own, yet its results name the system of its
       nodes in the mesh it was given */
    if (running == 1 || !p->frame.inuse)
        return;
    // With later set, the kind is only noted in nodalsys; otherwise the nodes get it at once.
    if (p->zones->later)
        p->zones->nodalsys = running;
    else
        vdm_CGNSVLibSetNodalSystem(p, running);
}

// Needs a mesh in use, which the caller above has tested. It covers this file's own nodes only:
// with id offset 100 and 50 nodes, ids 101 to 150.
void vdm_CGNSVLibSetNodalSystem(vdm_CGNSVLib* p, int kind)
{
    for (int id = p->nodeidoffset + 1; id <= p->nodeidoffset + p->numnode; id++)
        vis_ConnectSetNodeAssoc(p->frame.inuse, 4, id, kind);
}
