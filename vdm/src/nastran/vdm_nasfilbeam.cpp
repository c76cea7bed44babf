/* vdm_nasfilbeam.cpp - beam section shapes and unit systems. */
#include "vdm_nasfilbeam.h"

#include "vdm_nascard.h"
#include "vdm_nasfilprops.h"
#include "vis_eprop.h"
#include "vis_units.h"
#include "vsy_dictionary.h"

#include <math.h>
#include <string.h>

#include <string>
#include <vector>

namespace vdm_nasfilbeamimpl
{
// Translates a named cross-section and its DIM values into the fixed layout of a
// vdm_NASBeamSection, stores sections in an element property found by property id, and turns
// unit-system names into base units. A card enters at vdm_NASFil_bdBeamSection, which collects the
// values from field 8 on, has vdm_NASFilBeamShape work out end A, and end B too when a station at
// 1.0 is found, then passes both ends to vdm_NASFilStoreBeamSection. The value count in the shape
// table ties these steps together: it places the NSM and sets the distance between stations.
// vdm_NASFilSetUnits is independent of the beam path.
struct Shape
{
    const char* name;
    int type, values, angle;
};

const Shape kShapes[] = {
    {"ROD", 5, 2, 0},     {"TUBE", 6, 3, 0},    {"L", 3, 5, 0},       {"CROSS", 17, 5, 0},
    {"HAT1", 19, 6, 270}, {"HAT", 16, 5, 270},  {"I1", 4, 5, 90},     {"I", 4, 7, 90},
    {"T1", 11, 5, 0},     {"T2", 11, 5, 90},    {"T", 11, 5, 270},    {"CHAN1", 13, 5, 90},
    {"CHAN2", 13, 5, 0},  {"CHAN", 13, 5, 90},  {"BOX1", 2, 7, 0},    {"BOX", 2, 5, 0},
    {"BAR", 8, 3, 0},     {"DBOX", 18, 13, 90}, {"HEXA", 22, 4, 90},  {"H", 4, 5, 0},
    {"Z", 12, 5, 90},
};

// A null pointer gives an empty string, and blanks inside the text stay; the shape lookup compares
// whole names, so padding left on would make it miss.
std::string trimmedText(const char* s)
{
    std::string t = s ? s : "";
    size_t a = t.find_first_not_of(' ');
    if (a == std::string::npos)
        return std::string();
    size_t b = t.find_last_not_of(' ');
    return t.substr(a, b - a + 1);
}
} // namespace vdm_nasfilbeamimpl

void vdm_NASFilBeamShape(const double* dim, int ndim, const char* shape, int nsmoffset,
                         vdm_NASBeamSection* out)
{
    namespace B = vdm_nasfilbeamimpl;
    // Clearing first means an unknown shape returns with nvalues 0 and type -1, which is how the
    // card reader knows not to look for stations.
    memset(out, 0, sizeof *out);
    out->type = -1;
    const B::Shape* s = nullptr;
    for (const B::Shape& k : B::kShapes)
        if (shape && !strcmp(shape, k.name))
            s = &k;
    if (!s)
        return;
    // Short cards are normal input: with ndim 4, D(4) reads 0.0 instead of running past the array.
    auto D = [&](int i) { return i >= 0 && i < ndim ? dim[i] : 0.0; };
    double* k = out->dims;
    // Worked values: TUBE with DIMs 5 and 4 gives 5 and a wall of 1. I1 with DIMs 2, 1, 8, 10
    // gives widths 3 and 3, height 10, flanges (10 - 8) / 2 = 1 twice, and web 1.
    std::string n = s->name;
    if (n == "ROD")
        k[0] = D(1);
    else if (n == "TUBE")
        k[0] = D(1), k[1] = D(1) - D(2);
    else if (n == "L")
        k[0] = D(2), k[1] = D(1), k[2] = D(4), k[3] = D(3);
    else if (n == "CROSS")
        k[0] = D(3), k[1] = D(1) + D(2), k[2] = D(4), k[3] = D(2);
    else if (n == "HAT1")
        k[0] = D(1), k[1] = D(3), k[2] = D(2) - D(5), k[3] = D(5), k[4] = k[5] = k[6] = D(4);
    else if (n == "HAT")
        k[0] = 2 * D(4) + D(3), k[1] = D(3), k[2] = D(1), k[3] = k[4] = k[5] = D(2);
    else if (n == "I1" || n == "CHAN1" || n == "Z")
        k[0] = k[1] = D(1) + D(2), k[2] = D(4), k[3] = k[4] = (D(4) - D(3)) / 2, k[5] = D(2);
    else if (n == "I")
        k[0] = D(3), k[1] = D(2), k[2] = D(1), k[3] = D(6), k[4] = D(5), k[5] = D(4);
    else if (n == "T1")
        k[0] = D(1), k[1] = D(2) + D(3), k[2] = D(3), k[3] = D(4);
    else if (n == "T2" || n == "T")
        k[0] = D(1), k[1] = D(2), k[2] = D(3), k[3] = D(4);
    else if (n == "CHAN2")
        k[0] = k[1] = D(3), k[2] = D(4), k[3] = k[4] = D(1), k[5] = D(2);
    else if (n == "CHAN")
        k[0] = k[1] = D(1), k[2] = D(2), k[3] = k[4] = D(4), k[5] = D(3);
    else if (n == "BOX1")
        k[0] = D(2), k[1] = D(1), k[2] = D(6), k[3] = D(5), k[4] = D(4), k[5] = D(3);
    else if (n == "BOX")
        k[0] = D(2), k[1] = D(1), k[2] = k[3] = D(4), k[4] = k[5] = D(3);
    else if (n == "BAR")
        k[0] = D(2), k[1] = D(1);
    else if (n == "DBOX")
        k[0] = D(3), k[1] = D(1) - D(3), k[2] = D(12), k[3] = D(8), k[4] = D(7), k[5] = D(10),
        k[6] = D(9), k[7] = D(4), k[8] = D(5), k[9] = D(6);
    else if (n == "HEXA")
        k[0] = D(2), k[1] = D(3), k[2] = D(1);
    else if (n == "H")
        k[0] = k[1] = D(3), k[2] = D(1) + D(2), k[3] = k[4] = D(2) / 2, k[5] = D(4);
    out->type = s->type;
    out->angle = s->angle;
    out->nvalues = s->values;
    /* the NSM follows the shape's last DIM */
    out->nsm = D(s->values + nsmoffset);
}

void vdm_NASFilStoreBeamSection(vsy_Dictionary* dict, int beam, int pid, int mid, int type,
                                const double dims[40], double angle, const double nsm[2],
                                int refly, int reflz)
{
    // The name is padded to eight characters and is part of the key, so a bar and a beam with the
    // same pid are separate entries.
    const char* name = beam ? "PBEAM   " : "PBAR    ";
    vis_EProp* e = vdm_NASFilDictFind(dict, name, pid);
    if (!e)
    {
        e = vis_EPropBegin();
        if (!e)
            return;
        vis_EPropDef(e, 4);
        vis_EPropSetId(e, pid);
        vdm_NASFilDictKey(dict, name, 0, pid, e);
    }
    // The material is written even without dims; an existing property is updated in place.
    vis_EPropSetValuei(e, 0, mid);
    if (!dims)
        return;
    vis_EPropSetValuei(e, 81, type);
    vis_EPropSetValuedv(e, 82, dims);
    if (nsm && (nsm[0] != 0.0 || nsm[1] != 0.0))
    {
        /* the value holds four node values: ends A and B, then again */
        const double four[4] = {nsm[0], nsm[1], nsm[0], nsm[1]};
        vis_EPropSetValuedv(e, 11, four);
    }
    // A zero angle or reflection is not written, so a value already in a reused property stays.
    if (angle != 0.0)
        vis_EPropSetValued(e, 104, angle);
    if (refly)
        vis_EPropSetValuei(e, 102, refly);
    if (reflz)
        vis_EPropSetValuei(e, 103, reflz);
}

void vdm_NASFil_bdBeamSection(vdm_NASCard* c, vsy_Dictionary* dict, int beam)
{
    namespace B = vdm_nasfilbeamimpl;
    int pid = vdm_NASCardInt(c, 0), mid = vdm_NASCardInt(c, 1);
    std::string shape = B::trimmedText(vdm_NASCardText(c, 3));
    int nfield = vdm_NASCardNumFields(c);
    /* values from field 8 on, numbered from 1 as DIM1, DIM2, ... */
    std::vector<double> v(1, 0.0);
    for (int f = 8; f < nfield; f++)
        v.push_back(vdm_NASCardReal(c, f));
    // A bar card with more than 24 fields keeps its shape but has its values zeroed.
    bool tooLong = !beam && nfield > 24;
    if (tooLong)
        std::fill(v.begin(), v.end(), 0.0);
    vdm_NASBeamSection a, b;
    vdm_NASFilBeamShape(v.data(), (int)v.size(), shape.c_str(), 0, &a);
    b = a;
    int n = a.nvalues;
    // Fields 0 to 7, n values of end A, then SO, X/XB and n more values make 2n + 10 fields, the
    // least that holds one full station. ROD has n = 2 and needs 14.
    if (beam && n > 0 && nfield >= 2 * n + 10)
    {
        /* stations after end A: SO, X/XB, the DIMs, NSM */
        for (int s = 1 + n; s + n + 1 < (int)v.size(); s += n + 2)
        {
            // For ROD, s starts at 3: v[3] is SO, v[4] is X/XB, v[5] is DIM1 and v[6] the NSM; the
            // next station starts at 7. Stations between the ends are passed over, and one at 0
            // stops the search, leaving end B equal to end A.
            double x = v[(size_t)s + 1];
            if (fabs(x) <= 2e-7)
                break;
            if (fabs(x - 1.0) <= 2e-7)
            {
                /* the station's DIM1 sits right after its X/XB */
                vdm_NASFilBeamShape(v.data() + s + 1, (int)v.size() - (s + 1), shape.c_str(), 0,
                                    &b);
                break;
            }
        }
    }
    double dims[40];
    memcpy(dims, a.dims, sizeof a.dims);
    memcpy(dims + 20, b.dims, sizeof b.dims);
    double nsm[2] = {a.nsm, b.nsm};
    vdm_NASFilStoreBeamSection(dict, beam, pid, mid, a.type, dims, a.angle, nsm, 0, 0);
}

void vdm_NASFilSetUnits(const char* name, vis_Units* units)
{
    struct Row
    {
        const char* name;
        int length, mass, temp;
    };
    // Names are matched as prefixes and the first hit wins, so N-MM must stand before N-M, and
    // KGF-MM before KGF-M.
    static const Row rows[] = {
        {"N-MM", 3, 105, 302},   {"N-M", 1, 101, 302},    {"MN-MM", 3, 101, 302},
        {"CN-CM", 2, 101, 302},  {"KGF-MM", 3, 108, 302}, {"KGF-M", 1, 107, 302},
        {"LBF-FT", 9, 104, 304}, {"LBF-IN", 8, 106, 304}, {"PDL-FT", 9, 103, 304},
    };
    if (!name || !units)
        return;
    for (const Row& r : rows)
    {
        size_t len = strlen(r.name);
        if (strncmp(name, r.name, len) != 0)
            continue;
        // The row's temperature unit holds unless a known letter follows: "N-MM-F" has '-' at
        // position 4 and 'F' at 5, giving 304 instead of 302.
        int temp = r.temp;
        /* one separator, then the temperature letter; never past the end */
        if (name[len] && name[len + 1])
        {
            switch (name[len + 1])
            {
            case 'C': temp = 302; break;
            case 'F': temp = 304; break;
            case 'K': temp = 301; break;
            case 'R': temp = 303; break;
            default: break;
            }
        }
        vis_UnitsSetBase(units, 1, r.length);
        vis_UnitsSetBase(units, 2, r.mass);
        vis_UnitsSetBase(units, 4, temp);
        return;
    }
}
