/* vdm_nasop2elem.cpp - OUTPUT2 element result blocks as datasets. */
#include "vdm_nasop2elem.h"

#include "vdm_naslibio.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_attribute.h"
#include "vdm_auxtab.h"
#include "vdm_nametab.h"
#include "vdm_readutil.h"
#include "vdm_resultdef.h"
#include "vis_connect.h"
#include "vis_idtran.h"
#include "vis_shape.h"
#include "vsy_dictionary.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <unordered_map>

namespace vdm_nasop2elem
{
// Turns the element result tables of an OUTPUT2 file into dataset declarations without loading the
// values. vdm_NASOP2ElemClass sorts a table by name, vdm_NASOP2ClassifyElem decodes an IDENT
// record into quantities and a layout, and vdm_NASOP2DefElemSort1 scans the table, declares the
// datasets of each state and notes the file positions their values will be read from. Quantities
// are numbers into kinds, which supplies the dataset name. State that outlasts a table, such as
// section tables, step lists and the last approach, lives in vdm_NASOP2Results, so the order of
// the tables matters. vdm_NASOP2RotAngLinks comes last, when the datasets exist.
const int IDENT = VDM_NASOP2_IDENT;

// A quantity is known everywhere by its index in kinds, for example 1 for stress, 5 for strain and
// 10 for element forces, so entries may be added at the end but not moved.
struct Kind
{
    const char* prefix;
    // Up to two qualifiers; the ones not given are null, which Quals and vdm_NASOP2ElemKind pass
    // over.
    const char* q[2];
};
/* the quantities of element tables */
const Kind kinds[91] = {
    {nullptr, {}},
    {"S", {}},
    {"S", {"VONMISES"}},
    {"S", {"TORSION"}},
    {"S", {"PRINCIPAL"}},
    {"E", {}},
    {"E", {"EQUIV", "PLAST"}},
    {"E", {"EQUIV", "CREEP"}},
    {"SFM", {}},
    {"SEK", {}},
    {"EN_FORC", {}},
    {"SE", {}},
    {"SE_PERCENT", {}},
    {"SE_DENSITY", {}},
    {"STRENGTH_RATIO", {"PLY"}},
    {"STRENGTH_RATIO", {"INTERLAMINAR"}},
    {"FAIL_INDEX", {"PLY"}},
    {"FAIL_INDEX", {"INTERLAMINAR"}},
    {"KE", {}},
    {"KE_PERCENT", {}},
    {"KE_DENSITY", {}},
    {"THICKNESS", {}},
    {"PRES", {"GASKET"}},
    {"CLOSURE", {"GASKET"}},
    {"CLOSURE", {"GASKET", "PLAST"}},
    {"S", {"GASKET", "YIELD"}},
    {"STAT", {"GASKET"}},
    {"FAIL_INDEX", {}},
    {"TEMP_GRAD", {}},
    {"HEAT_FLUX", {}},
    {"HEAT_FLUX", {"TOT"}},
    {"EN_FLUX", {}},
    {"SAFE_FACT", {"TENS"}},
    {"SAFE_FACT", {"COMP"}},
    {"SF", {}},
    {"SD", {}},
    {"S", {"PLY"}},
    {"E", {"PLY"}},
    {"S", {"NONLIN"}},
    {"E", {"NONLIN"}},
    {"R", {"GPF"}},
    {"R", {"MPC", "GPF"}},
    {"XF", {"GPF"}},
    {"TF", {"GPF"}},
    {"SFM", {"NONLIN"}},
    {"UNKNOWN", {}},
    {"S", {"AXIAL"}},
    {"S", {"INTERLAMINAR"}},
    {"E", {"INTERLAMINAR"}},
    {"E", {"TORSION"}},
    {"E", {"AXIAL"}},
    {"STRENGTH_RATIO", {"PLY", "SOLID"}},
    {"STRENGTH_RATIO", {"INTERLAMINAR", "SOLID"}},
    {"FAIL_INDEX", {"PLY", "SOLID"}},
    {"FAIL_INDEX", {"INTERLAMINAR", "SOLID"}},
    {"POWER", {}},
    {"POWER_DENSITY", {}},
    {"SE", {"ERROR"}},
    {"S", {"NORM", "ERROR"}},
    {"S", {"NORM"}},
    {"V", {"ACOUSTIC"}},
    {"A", {"ACOUSTIC"}},
    {"PRES", {"ACOUSTIC"}},
    {"E", {"VONMISES"}},
    {"S", {"PLY", "VONMISES"}},
    {"E", {"PLY", "VONMISES"}},
    {"PRES", {"COUPLED"}},
    {"PRES", {"COUPLED"}},
    {"DAMAGE", {"COHESIVE"}},
    {"SEP", {"COHESIVE", "NORMAL"}},
    {"D", {"COHESIVE", "SLIP"}},
    {"PRES", {"COHESIVE"}},
    {"TRAC", {"COHESIVE"}},
    {"DAMAGE", {"PLY"}},
    {"ENERGY", {"DAMAGE"}},
    {"STAT", {"DAMAGE"}},
    {"SCALARS", {"BOLT"}},
    {"SDV", {}},
    {"GAP", {"CHOCKING"}},
    {"DIST", {"ACOUSTIC"}},
    {"S", {"VONMISES", "SHELL"}},
    {"DENS", {"NORMALIZED"}},
    {"ROT_ANG", {}},
    {"ROT_ANG", {}},
    {"CRACK_DENSITY", {"PLY", "DAMAGE"}},
    {"TIME", {"INACTIVE"}},
    {"TRAC", {"COUPLED"}},
    {"FRACTION", {"VOLUME"}},
    {"PRES", {"PENETRATION"}},
    {"PRES", {"PENETRATION"}},
    {"TRAC", {"PENETRATION"}},
};

bool is(const char* name, const char* n)
{
    return strcmp(name, n) == 0;
}
bool isAny(const char* name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (strcmp(name, n) == 0)
            return true;
    return false;
}

// Adds qualifiers by name as well as by code. The using line keeps the base class's add visible,
// which the overload by name would otherwise hide.
struct Quals : vdm_NASOP2Quals
{
    using vdm_NASOP2Quals::add;
    // A null name adds nothing, so callers can pass optional qualifiers and table entries without
    // testing them.
    void add(const char* name)
    {
        if (name)
            add(vdm_NASOP2Qual(name));
    }
};

/* element types whose results lie at the element, not at its nodes */
bool centroidType(const vdm_NASOP2Results* r, int t, bool forces)
{
    // Element types in these ranges have results at their nodes in stress, strain and force tables
    // alike.
    if ((t >= 300 && t <= 303) || (t >= 312 && t <= 323) || (t >= 328 && t <= 331) ||
        (t >= 337 && t <= 340))
        return false;
    // These three types count as nodal in force tables but as centroidal in stress and strain
    // tables, hence the forces argument.
    if (forces && (t == 200 || t == 117 || t == 118))
        return false;
    if (r->family == 7 && ((t >= 341 && t <= 352) || t == 363))
        return false;
    return true;
}

bool randomSummary(int layout)
{
    // The layouts that vdm_NASOP2ClassifyElem gives the summary tables such as RMSOESS or LCROEFS.
    // In them the described component can change from record to record, so the caller classifies
    // each state anew.
    return layout == -39 || layout == -27 || layout == -26 || layout == -25;
}

std::string stateKey(int which, const vdm_NASOP2Random& rnd, bool summary, int subcase,
                     uint32_t keyword, int harm, int part, int bolt)
{
    // Two records with the same text belong to the same state. which is 1 or 2 and lets one map
    // hold both the first and the last dataset of a state. The two random words take part in
    // summary tables alone; elsewhere they are written as 0.
    char key[128];
    snprintf(key, sizeof key, "%d %d %d %x %x %d %d %d", which, summary ? rnd.word17 : 0,
             summary ? rnd.word27 : 0, (unsigned)subcase, (unsigned)keyword, harm, part, bolt);
    return key;
}
} // namespace vdm_nasop2elem

using namespace vdm_nasop2elem;

int vdm_NASOP2ElemClass(const char* name, int* second)
{
    *second = 1;
    // Names are compared with their padding blanks. The class returned picks the branch in
    // vdm_NASOP2DefElemSort1; second tells vdm_NASOP2ClassifyElem about energy tables (3) and
    // force tables (2), and is 1 for the rest.
    if (isAny(name, {"ONRGY1  ", "ONRGY   ", "OEKE1   ", "OEKE    ", "ELRSCALV", "RANCONS ",
                     "RANDATC ", "RANNATC ", "RANEATC ", "RSOEE1  "}))
    {
        *second = 3;
        return 1;
    }
    if (isAny(name, {"OES1X   ", "OES1X1  ", "OES1    ", "OES1G   ", "DOES1   ", "OES1S   ",
                     "OESB1   ", "OESNO1  ", "OESPSD1 ", "OESRMS1 ", "OESATO1 ", "OESCRM1 ",
                     "OBES1   ", "OESXRMS1", "OESXNO1 ", "OES1MX  ", "OESVM1  ", "OESPKTWO",
                     "OGK1    ", "OCKGAP1 ", "OCKGAP1G", "OSHT1   ", "OERPEL1 ", "RASCONS ",
                     "RASNATC ", "RASDATC ", "RASEATC ", "LCROES1 ", "RMSOES1 ", "PKOES1  ",
                     "RSFAIL1 ", "LCROEGF1", "RMSOEGF1", "PKOEGF1 ", "RSOEGF1 ", "RSOES1  ",
                     "RMSOESS ", "LCROESS ", "PKOESS  ", "RMSOEGFS", "LCROEGFS", "PKOEGFS ",
                     "OERRES  ", "OERREP  ", "OERRSS  ", "OERRSP  "}))
        return 3;
    if (isAny(name, {"OSTR1   ", "OSTR1IN ", "OSTR1ING", "OSTR1EL ", "OSTR1TH ", "OSTR1CR ",
                     "OSTR1PL ", "OSTR1G  ", "OSTR1CRG", "OSTR1ELG", "OSTR1PLG", "OSTR1THG",
                     "OSTRPSD1", "OSTRRMS1", "OSTRNO1 ", "OSTRATO1", "OSTRCRM1", "OSTR1S  ",
                     "OSTR1X  ", "OSTRVM1 ", "RAECONS ", "RAENATC ", "RAEDATC ", "RAEEATC ",
                     "LCROEN1 ", "RMSOEN1 ", "PKOEN1  ", "RSOEN1  ", "RMSOESN ", "LCROESN "}))
        return 4;
    if (isAny(name, {"OES1C   ", "OESVM1C ", "OESXRM1C", "OESXNO1C", "OESNO1C ", "OESRMS1C",
                     "OESCP   ", "OESTRCP ", "OESCPR  ", "OESTRCPR", "OSTR1C  ", "OSTRVM1C",
                     "OSTRMS1C", "OSTNO1C ", "OSTR1ELC", "OSTR1THC", "OSTR1PLC", "OSTR1CRC",
                     "RAPCONS ", "RAPDATC ", "RAPNATC ", "RAPEATC ", "RAQCONS ", "RAQDATC ",
                     "RAQNATC ", "RAQEATC ", "RMSOES1C", "LCROES1C", "PKOES1C ", "RMSOEN1C",
                     "LCROEN1C", "ODAMGPFD", "ODAMGPFR", "OEFIT   ", "OEFIIS  ", "OEFIIP  ",
                     "OESRIS  ", "OESRIP  ", "OESRT   "}))
        return 5;
    if (isAny(name, {"OESNLXR ", "OESNLXD ", "OESNL1X "}))
        return 6;
    if (isAny(name, {"OEF1X   ", "OEF1    ", "HOEF1   ", "OEF1S   ", "OEFPSD1 ", "OEFRMS1 ",
                     "OEFNO1  ", "OEFATO1 ", "OEFCRM1 ", "OEFB1   ", "OBEF1   ", "OEF1MX  ",
                     "RAFCONS ", "RAFNATC ", "RAFDATC ", "RAFEATC ", "LCROEF1 ", "RMSOEF1 ",
                     "PKOEF1  ", "RSOEF1  ", "RMSOEFS ", "LCROEFS ", "PKOEFS  "}))
    {
        *second = 2;
        return 7;
    }
    if (isAny(name, {"OGPFB1  ", "OGPFB1S ", "RAGCONS ", "RAGNATC ", "RAGEATC ", "RAGDATC "}))
        return 8;
    if (is(name, "OBOLT1  "))
        return 11;
    if (isAny(name, {"ODAMGCZD", "ODAMGCZR", "ODAMGCZT", "ODAMGPFE", "ODAMGPFS"}))
        return 12;
    if (is(name, "OACCQ   "))
        return 14;
    if (is(name, "ONMD    "))
        return 15;
    if (isAny(name, {"TRMBU   ", "TRMBD   "}))
        return 16;
    if (is(name, "OELAR   "))
        return 18;
    // Not an element result table known here.
    return 0;
}

void vdm_NASOP2ClassifyElem(const vdm_NASOP2Results* r, const char* name, const int* ident,
                            int second, vdm_NASOP2ElemClassOut* c)
{
    *c = vdm_NASOP2ElemClassOut();
    // The second word packs three numbers in decimal: 4805 is sort code 4, digit 8 and table
    // number 5. The sort code tells real, complex and random tables apart, the digit names a
    // random result and the table number the kind of result.
    c->approach = ident[0] / 10;
    int sortcode = ident[1] / 1000;
    int rdigit = (ident[1] / 100) % 10;
    int tnum = ident[1] % 100;
    int t = ident[2];
    // Random tables carry their type in word 7; the digit of the table code may override it
    // further down.
    c->random = (sortcode >= 4 && sortcode <= 6) ? ident[7] : 0;
    if (isAny(name, {"OESXRMS1", "OESXRM1C", "OESXNO1 ", "OESXNO1C"}))
        c->vonmises = 1;
    else if (isAny(name, {"OESVM1  ", "OESVM1C ", "OESVM2  ", "OESVM2C ", "OSTRVM1 ", "OSTRVM1C",
                          "OSTRVM2 ", "OSTRVM2C"}))
        c->vonmises = 2;
    static const int shells[] = {33, 74, 64, 82, 75, 70, 144, 237};
    // Shell types matter for strain tables, where they may hold curvatures instead of strains.
    for (int s : shells)
        if (t == s)
            c->shell = 1;
    bool nx = r->family == 7;
    if (nx && (t == 227 || t == 228 || (t >= 341 && t <= 346)))
        c->shell = 1;
    if (nx)
    {
        // One word with two uses: for the four OESX names it is the von Mises marker, for the
        // other tables the strain type that later becomes a qualifier such as ELAST or PLAST.
        if (c->vonmises != 1)
            c->straintype = ident[17];
        else
            c->rvm = ident[17];
        // The small margin keeps a version that went through single precision from falling just
        // below the limit.
        if (r->version >= 2019.2f - 1e-4f)
            c->measure = ident[23];
        if (isAny(name, {"OES1G   ", "OCKGAP1G", "OSTR1G  ", "OSTR1ING", "OSTR1CRG", "OSTR1ELG",
                         "OSTR1PLG", "OSTR1THG"}))
            c->eip = 1;
    }
    // The low bits say what a table 5 holds: without bit 2 stresses, with bit 2 but not bit 4
    // curvatures for shells, otherwise strains. RSOEN1 is fixed to 15, which always comes out as
    // strains.
    int bits = is(name, "RSOEN1  ") ? 15 : (ident[10] & 31);
    c->thermal = ident[22];
    // Force tables may hold heat flux without saying so. A zero thermal word in OEF1 or OEF1X is
    // read as heat when the run is known to be thermal, and HOEF1 is heat by its name.
    if (second == 2)
    {
        if ((is(name, "OEF1    ") || is(name, "OEF1X   ")) && c->thermal == 0 &&
            (r->heat || r->heatflux))
            c->thermal = 1;
        if (is(name, "HOEF1   "))
            c->thermal = 1;
    }
    // Nonzero in energy tables of family 7 alone; it shifts the slots of the percentage and
    // density below.
    int energyvariant = second == 3 && nx ? ident[10] : 0;
    c->sort = (sortcode == 0 || sortcode == 1 || sortcode == 4) ? 1 : 2;
    if (rdigit && (sortcode == 1 || sortcode == 3 || sortcode == 4 || sortcode == 6))
    {
        // Turns the digit into the random type used for qualifiers: 5 is CRM, 6 PSD, 7 ATO, 8 RMS
        // and 9 NOZ. Code 4805 thus gives type 3, RMS, whatever word 7 says. Digits below 5 leave
        // the type as it was.
        static const int bydigit[10] = {0, 0, 0, 0, 0, 5, 1, 2, 3, 4};
        if (bydigit[rdigit])
            c->random = bydigit[rdigit];
    }
    // A copy, because the call receives its address and may change it.
    int format = ident[8];
    c->cplx = vdm_NASOP2ComplexForm(sortcode, &format);
    // Arguments are the index in kinds, the slot where the quantity starts in an entry's layout
    // and the number of components.
    auto add = [&](int k, int s, int n) { c->descs.push_back({k, s, n}); };
    // Other thermal values mean heat transfer results, where table 4 is the one described, with a
    // gradient and a flux of three components each.
    bool structural = c->thermal == 0 || c->thermal == 2 || c->thermal == 3;
    if (is(name, "OERPEL1 "))
    {
        add(55, 1, 1);
        add(56, 2, 1);
        c->layout = -36;
    }
    else if (isAny(name, {"OERRES  ", "OERREP  ", "OERRSS  ", "OERRSP  "}))
    {
        // Error estimates come either on energy or on the stress norm; the estimate is in slot 1
        // and the quantity itself in slot 2.
        if (ident[10] == 0)
        {
            add(57, 1, 1);
            add(11, 2, 1);
        }
        else
        {
            add(58, 1, 1);
            add(59, 2, 1);
        }
        c->errest = ident[11];
        c->layout = -37;
    }
    else if (isAny(name, {"OESNLXR ", "OESNLXD ", "OESNL1X "}))
        c->layout = -28;
    else if (isAny(name, {"LCROES1 ", "RMSOES1 ", "PKOES1  ", "LCROEN1 ", "RMSOEN1 ", "PKOEN1  "}))
    {
        c->layout = -3;
        // The low 16 bits list what was saved: any of bits 8 to 13 gives the six component tensor,
        // bit 14 the von Mises value. 0x4100 has both, so two datasets are described.
        int w = ident[19] & 0xffff;
        if (w & (0x3f << 8))
        {
            if (isAny(name, {"LCROES1 ", "RMSOES1 ", "PKOES1  "}))
                add(1, 1, 6);
            else
                add(5, 10, 6);
        }
        if (w & (1 << 14))
            add(2, 4, 1);
    }
    else if (isAny(name, {"RMSOESS ", "LCROESS ", "PKOESS  "}))
    {
        add(1, 1, 1);
        c->layout = -25;
    }
    else if (isAny(name, {"RMSOESN ", "LCROESN "}))
    {
        add(5, 1, 1);
        c->layout = -25;
    }
    else if (isAny(name, {"RMSOES1C", "LCROES1C", "PKOES1C "}))
    {
        add(36, 1, 1);
        c->layout = -39;
    }
    else if (isAny(name, {"RMSOEN1C", "LCROEN1C"}))
    {
        add(37, 1, 1);
        c->layout = -39;
    }
    else if (isAny(name, {"RMSOEFS ", "LCROEFS ", "PKOEFS  "}))
    {
        add(8, 1, 1);
        c->layout = -26;
    }
    else if (isAny(name, {"RMSOEGFS", "LCROEGFS", "PKOEGFS "}))
    {
        add(10, 1, 1);
        c->layout = -27;
    }
    else if (is(name, "ELRSCALV"))
    {
        add(45, 1, 1);
        c->layout = -29;
    }
    else if (!structural)
    {
        if (tnum == 4)
        {
            add(28, 1, 3);
            add(29, 4, 3);
            c->layout = -6;
        }
    }
    else if (tnum == 4)
    {
        add(8, 1, 8);
        c->layout = -4;
    }
    else if (tnum == 5)
    {
        // Each branch adds exactly one descriptor, which the composite names below rely on when
        // they change descs[0].
        if (!(bits & 2))
            add(1, 1, 6);
        else if (!(bits & 4) && c->shell)
        {
            add(9, 1, 8);
            // Curvature tables share the layout of strains; this mark tells the two apart when the
            // values are read.
            c->curv = 1;
        }
        else
            add(5, 10, 6);
        c->layout = -3;
        if (isAny(name, {"OES1C   ", "OES2C   ", "OESCP   ", "OESCPR  ", "OESVM1C ", "OESVM2C ",
                         "OESXRM1C", "OESXNO1C", "OESNO1C ", "OESRMS1C", "RAPCONS ", "RAPDATC ",
                         "RAPNATC ", "RAPEATC "}))
        {
            // Composite tables hold ply values: the descriptor just added keeps its component
            // count but becomes ply stress, or ply strain in the next branch, and takes the ply
            // layout.
            c->descs[0].kind = 36;
            c->descs[0].slot = 1;
            c->layout = -8;
        }
        else if (isAny(name, {"OSTR1C  ", "OSTR2C  ", "OSTR1ELC", "OSTR1THC", "OSTR1PLC",
                              "OSTR1CRC", "OESTRCP ", "OESTRCPR", "OSTRVM1C", "OSTRVM2C",
                              "OSTRMS1C", "OSTNO1C ", "RAQCONS ", "RAQDATC ", "RAQNATC ",
                              "RAQEATC "}))
        {
            c->descs[0].kind = 37;
            c->descs[0].slot = 1;
            c->layout = -8;
        }
        // Picks the von Mises quantity to add, 0 for none: 2 and 63 are the stress and strain of
        // plain elements, 64 and 65 those of plies. Ordinary stress and strain tables, whose
        // marker is 0, get none.
        int vm = 0;
        if (isAny(name, {"OESVM1  ", "OESVM2  "}) && c->rvm == 0)
            vm = 2;
        else if (isAny(name, {"OESVM1C ", "OESVM2C "}))
            vm = 64;
        else if (c->rvm == 0)
            vm = isAny(name, {"OSTRVM1 ", "OSTRVM2 "})     ? 63
                 : isAny(name, {"OSTRVM1C", "OSTRVM2C"}) ? 65
                                                          : 0;
        else
            vm = 64;
        if (vm)
            add(vm, 11, 1);
    }
    else if (tnum == 18)
    {
        // Family 6 writes an element fraction instead of energies when the subcase is zero.
        if (r->family == 6 && ident[3] == 0)
            add(87, 1, 1);
        else
        {
            // Extra words before the percentage in complex energy tables. With variant 4 the
            // percentage and density sit in slots 5 and 6, with another nonzero variant in 3 and
            // 4, and without one in 2 and 3.
            int m = 0;
            if (nx && r->version >= 6.0f && c->cplx != 0 && energyvariant)
                m = energyvariant == 4 ? 3 : 1;
            add(11, 1, 1);
            add(12, 2 + m, 1);
            add(13, 3 + m, 1);
        }
        c->layout = -2;
    }
    else if (tnum == 25 || tnum == 89)
    {
        // One table number covers several ply tables, so the name decides: solid ply and
        // interlaminar results first, then strength ratios, and failure indices for what remains
        // of table 25. An unnamed table 89 gets no descriptor.
        if (tnum == 25 && is(name, "OEFIIS  "))
            add(54, 5, 1), c->layout = -32;
        else if (tnum == 25 && is(name, "OEFIIP  "))
            add(53, 5, 6), c->layout = -32;
        else if (is(name, "OESRIS  "))
            add(52, 5, 1), c->layout = -32;
        else if (is(name, "OESRIP  "))
            add(51, 5, 6), c->layout = -32;
        else if (is(name, "OESRT   "))
        {
            add(14, 4, 1);
            add(15, 6, 1);
            c->layout = -19;
        }
        else if (tnum == 25)
        {
            add(16, 4, 1);
            add(17, 6, 1);
            c->layout = -19;
        }
    }
    else if (tnum == 36)
    {
        add(18, 1, 1);
        add(19, 2, 1);
        add(20, 3, 1);
        c->layout = -2;
    }
    else if (tnum == 60)
        add(21, 1, 1), c->layout = -22;
    else if (tnum == 61)
    {
        // Gasket results: kinds 22 to 26 lie in slots 1 to 5 in the same order as in kinds.
        for (int k = 0; k < 5; k++)
            add(22 + k, 1 + k, 1);
        c->layout = -23;
    }
    else if (tnum == 65)
        add(27, 1, 1), c->layout = -20;
    else if (tnum == 66)
        add(10, 1, 6), c->layout = -21;
    else if (tnum == 85)
        add(73, 1, 6), c->layout = -46;
    else if (tnum == 88)
        add(84, 1, 1), c->layout = -46;
    else if (tnum == 81 && nx)
        add(78, 1, 1), c->layout = -50;
}

namespace vdm_nasop2elem
{
/* passes over the rest of the block */
void skipTable(vdm_NASLibio* io)
{
    while (vdm_NASOP2SkipRecord(io))
    {
    }
}

// Facts about a whole table, gathered from its records before any dataset is declared. centroid,
// barend and plypoint later decide whether values are kept per element or per element node; the
// others add quantities.
struct Flags
{
    bool centroid = false, barend = false, torsion = false, axial = false, principal = false,
         famvm = false, shellvm = false, heatfaces = false, plypoint = false, interlam = false;
};

/* Reads the IDENT records from the table start (data records passed over)
   up to the third occurrence of the first element type; each record's
   element type and words go to fn. */
void eachIdent(vdm_NASOP2Results* r, int64_t start, bool inclusive,
               const std::function<void(const int*)>& fn)
{
    // The reader is put back to start before and after the scan, so fn must not rely on the
    // position, and a caller can scan as often as it likes.
    vdm_NASLibioSeek(r->io, start);
    int first = -1, seen = 0;
    int ident[IDENT];
    float reals[IDENT];
    for (;;)
    {
        int count = 0;
        if (!vdm_NASOP2ReadIdent(r->io, ident, reals, &count))
            break;
        if (first < 0)
            first = ident[2];
        // The first type coming round for the third time means two states have been seen. With
        // types 33, 74, 33, 74, 33 fn gets four records, or five when inclusive is set.
        if (ident[2] == first && ++seen == 3)
        {
            if (inclusive)
                fn(ident);
            break;
        }
        fn(ident);
        if (!vdm_NASOP2SkipRecord(r->io))
            break;
    }
    vdm_NASLibioSeek(r->io, start);
}

bool anyOf(int t, std::initializer_list<int> ts)
{
    for (int x : ts)
        if (t == x)
            return true;
    return false;
}
} // namespace vdm_nasop2elem

namespace vdm_nasop2elem
{
/* Counts the plies of every element of a composite table: the records
   of its first state, entry by entry. False on a read error. */
bool layeredScan(vdm_NASOP2Results* r, const vdm_NASOP2ElemMesh* mesh, int64_t start,
                 vdm_NASOP2ElemClassOut* c, Flags* f)
{
    vdm_NASLibio* io = r->io;
    vdm_NASLibioSeek(io, start);
    // Set at once so that the caller declares section datasets; it is taken back below if no ply
    // is found.
    r->layered = true;
    r->sections.assign((size_t)mesh->numelem + 1, 0);
    // Slot 0 is unused, since element indices count from 1.
    std::vector<int> plies((size_t)mesh->numelem + 1, 0);
    int elements = 0, total = 0;
    bool nx = r->family == 7;
    int ident[IDENT];
    float reals[IDENT];
    int subcase0 = 0;
    uint32_t word50 = 0;
    bool first = true;
    for (;;)
    {
        int count = 0;
        if (!vdm_NASOP2ReadIdent(io, ident, reals, &count))
            break;
        uint32_t w5 = (uint32_t)ident[4];
        // For these approaches the word is a real number, such as a time or frequency. Its bits
        // are copied so that states can be compared exactly as integers.
        if (c->approach == 5 || c->approach == 6 || c->approach == 10)
            memcpy(&w5, &reals[4], 4);
        if (first)
        {
            subcase0 = ident[3];
            word50 = w5;
            first = false;
        }
        // Records of later states are still read to get past them, but counting them would
        // multiply the plies.
        bool counted = ident[3] == subcase0 && w5 == word50;
        // The entry length in words. A value outside 1 to 4096 is not used to size the buffer; the
        // record is skipped.
        int n = ident[9];
        if (n <= 0 || n > 4096)
        {
            if (!vdm_NASOP2SkipRecord(io))
                break;
            continue;
        }
        std::vector<int> e((size_t)n);
        int status = 0, failed = 0, nread = 0;
        for (;;)
        {
            vdm_NASLibioReadData(io, e.data(), n, 0, &nread, &status, &failed);
            if (failed)
                return false;
            if (nread == n && counted)
            {
                int t = 0, p = 1, type = ident[2];
                if (nx && (type == 269 || type == 270 || (type >= 304 && type <= 307)))
                {
                    // These types can put ply results at the corners or at the centre; types from
                    // 304 up, or a nonzero word 13, mean the corners.
                    if (type >= 304 || ident[13] != 0)
                        f->plypoint = true;
                    else
                        f->centroid = true;
                    int w15 = ident[14];
                    // Word 14 says how many places through the ply are written. 1 counts one
                    // section point, 2 counts two, and other values get type 3 with the number
                    // itself as count, or 1 when it is not positive.
                    t = w15 == 1 ? 1 : (w15 == 2 ? 2 : 3);
                    p = w15 == 1 ? 1 : (w15 == 2 ? 2 : (w15 > 0 ? w15 : 1));
                }
                else if (nx && type >= 355 && type <= 358)
                    f->plypoint = true;
                else
                {
                    f->centroid = true;
                    f->interlam = true;
                }
                // The first word is ten times the element id plus a digit, so 1015 belongs to
                // element 101. Without an element index the iterator is a placeholder that the
                // next test keeps from being used.
                auto it = mesh->elemindex ? mesh->elemindex->find(e[0] / 10)
                                          : std::unordered_map<int, int>::const_iterator();
                if (mesh->elemindex && it != mesh->elemindex->end() && it->second >= 1 &&
                    it->second <= mesh->numelem)
                {
                    int ix = it->second;
                    // The first entry of an element fixes its section type; the following ones
                    // just add to the count.
                    if (plies[(size_t)ix] == 0)
                    {
                        elements++;
                        r->sections[(size_t)ix] = t;
                    }
                    plies[(size_t)ix] += p;
                    total += p;
                }
            }
            if (status != 0)
                break;
        }
        if (status == 2)
            break;
    }
    if (vdm_NASLibioError(io))
        return false;
    // No ply belongs to an element of the mesh. Layout 0 makes the caller pass over the table,
    // which is not an error.
    if (elements == 0 || total == 0)
    {
        c->layout = 0;
        r->layered = false;
        return true;
    }
    for (int i = 1; i <= mesh->numelem; i++)
    {
        // sections held the bare type up to here. Now it gets type and ply count packed in one
        // word, or 0 for an element without plies; defSections reads the count back out.
        int word = 0;
        if (plies[(size_t)i])
            vut_packTypeId(r->sections[(size_t)i], plies[(size_t)i], &word);
        r->sections[(size_t)i] = word;
    }
    // Interlaminar values are in the same entries, so they are one more quantity of the table:
    // kind 47 when the first is ply stress, otherwise 48. Bit 0x1 of the convention suppresses it.
    if (!(r->convention & 0x1) && f->interlam && !c->descs.empty())
        c->descs.push_back({c->descs[0].kind == 36 ? 47 : 48, 4, 6});
    return true;
}

/* declares (or finds) the section table of the elements and sums its
   sections and section points */
void defSections(vdm_NASOP2Results* r, const vdm_NASOP2ElemMesh* mesh, std::string* name,
                 int64_t* total, int64_t* points)
{
    *total = *points = 0;
    vis_IdTran* sect = vis_IdTranBegin();
    if (!sect)
        return;
    // One entry per element of the mesh, also for those without plies, because the table is looked
    // up by element index.
    vis_IdTranDef(sect, mesh->numelem);
    for (int i = 1; i <= mesh->numelem; i++)
    {
        int word = (size_t)i < r->sections.size() ? r->sections[(size_t)i] : 0;
        vis_IdTranSetId(sect, i, word);
        // The low 24 bits are the ply count. An element with 4 plies and 4 nodes adds 4 to the
        // sections and 16 to the section points, the two record lengths needed for centroid and
        // corner results.
        int c = word & 0xffffff;
        int nn = 1;
        if (mesh->connect)
            vis_ConnectNumElemNode(mesh->connect, i, &nn);
        *total += c;
        *points += (int64_t)c * nn;
    }
    // Kept in the results object across tables, so that the next composite table with the same
    // sections can find this one.
    if (!r->sectdict)
        r->sectdict = vsy_DictionaryBegin();
    char text[VDM_NAME_MAX] = "";
    vdm_LibraryDefElemSect(r->library, r->sectdict, &r->numsect, sect, mesh->numelem,
                           mesh->appendindex, text, NULL, NULL);
    *name = text;
    vis_IdTranEnd(sect);
}

/* The faces of the acoustic coupling entries of one state: the face of
   the element that holds the entry's three grids. An entry whose grids lie
   on no face of its element is skipped. Reads the state's data record;
   false on a read error. */
bool acousticFaces(vdm_NASOP2Results* r, const vdm_NASOP2ElemMesh* mesh, const int* ident,
                   std::vector<int>* elems, std::vector<int>* faces)
{
    // An entry needs four words, the element id and three grid ids. Otherwise the record is
    // skipped, since the caller counts on it being consumed either way.
    int n = ident[9];
    if (n < 4 || n > 4096)
        return vdm_NASOP2SkipRecord(r->io) || vdm_NASLibioError(r->io) == 0;
    std::vector<int> e((size_t)n);
    int status = 0, failed = 0, nread = 0;
    for (;;)
    {
        vdm_NASLibioReadData(r->io, e.data(), n, 0, &nread, &status, &failed);
        if (failed)
            return false;
        if (nread == n && mesh->elemindex && mesh->connect && r->nodeindex)
        {
            auto it = mesh->elemindex->find(e[0]);
            if (it != mesh->elemindex->end())
            {
                int ix = it->second;
                // -1 stands for a grid the mesh does not have. It matches no node, so the entry
                // finds no face.
                int nodes[3] = {-1, -1, -1};
                for (int k = 0; k < 3; k++)
                {
                    auto g = r->nodeindex->find(e[(size_t)k + 1]);
                    if (g != r->nodeindex->end())
                        nodes[k] = g->second;
                }
                int shape = 0, maxi = 0, maxj = 0, maxk = 0, nix = 0;
                vis_ConnectTopology(mesh->connect, ix, &shape, &maxi, &maxj, &maxk);
                int conn[64];
                vis_ConnectNumElemNode(mesh->connect, ix, &nix);
                // The limit is the size of conn; elements with more nodes are passed over.
                if (nix > 0 && nix <= 64)
                {
                    // conn must be filled before the faces are searched: the face tables give
                    // places within the element, and conn turns these into node indices.
                    vis_ConnectElemNode(mesh->connect, ix, &nix, conn);
                    int nf = 0;
                    vis_ShapeFaceNum(shape, 0, &nf);
                    for (int f = 0; f < nf; f++)
                    {
                        int num = 0, fx[64];
                        vis_ElemFaceNodes(shape, maxi, maxj, maxk, f, &num, fx);
                        // Counts how many of the three grids lie on this face. The inner loop
                        // stops at the first match, so a grid is counted once.
                        int hits = 0;
                        for (int k = 0; k < 3; k++)
                            for (int j = 0; j < num && j < 64; j++)
                                if (fx[j] >= 0 && fx[j] < nix && conn[fx[j]] == nodes[k])
                                {
                                    hits++;
                                    break;
                                }
                        // All three grids must be on the face. Faces count from 1 in the result,
                        // and the search ends here, so an entry gives one face at most.
                        if (hits >= 3)
                        {
                            elems->push_back(ix);
                            faces->push_back(f + 1);
                            break;
                        }
                    }
                }
            }
        }
        if (status != 0)
            break;
    }
    return true;
}

/* the acoustic coupling quantity at the faces of one state */
void acousticDataset(vdm_NASOP2Results* r, const char* name, int k, const vdm_NASOP2ElemDesc& d,
                     const Quals& q, const std::string& text, int64_t pos,
                     const std::vector<int>& elems, const std::vector<int>& faces,
                     char text3[3][129])
{
    // A state without any matched face declares nothing.
    int count = (int)elems.size();
    if (!count)
        return;
    // Element and face pairs go into an index table that the dataset refers to by name, as row i
    // of the values belongs to pair i of the table. The dictionary is kept across states and
    // tables.
    char indexname[VDM_NAME_MAX] = "";
    vis_IdTran* list = vis_IdTranBegin();
    if (list)
    {
        vis_IdTranSetIdEnts(list, count, elems.data(), faces.data());
        if (!r->faceindexdict)
            r->faceindexdict = vsy_DictionaryBegin();
        vdm_LibraryDefIndex(r->library, r->faceindexdict, &r->numfaceindex, 3, list, indexname);
        vis_IdTranEnd(list);
    }
    int prefix = -1;
    vdm_DatasetPrefixCode(kinds[k].prefix, &prefix);
    vdm_Dataset* ds = nullptr;
    vdm_DatasetDefResultEnt(0, prefix, q.n, q.code, text.c_str(), 3, 0, 0, 0, 0, 0, count, 1,
                            count, 0, 0, 0, &ds);
    if (!ds)
        return;
    // The name is made unique before the dataset is added, because another table or state may have
    // produced the same one.
    vdm_NASOP2UniqueName(r, ds);
    vdm_NASOP2Desc desc;
    // What the reading side needs later: the position of the state's IDENT record, the layout and
    // the slot.
    desc.pos = pos;
    desc.layout = -60;
    desc.slot = d.slot;
    desc.ncomp = d.ncomp;
    desc.cplx = 0;
    desc.kind = k;
    desc.index = indexname[0] ? 1 : 0;
    desc.value = d.value;
    vdm_NASOP2AddDataset(r, ds, desc);
    vdm_DatasetSetTitles(ds, text3[0], text3[1], text3[2], "");
    vdm_DatasetSetDataSource(ds, name);
    // Without an index table the values could not be related to faces, so desc.index and this link
    // go together.
    if (indexname[0])
        vdm_DatasetAddAttributec(ds, "Link.Index", indexname);
}

/* a force balance quantity at the grid points */
void gpfNode(vdm_NASOP2Results* r, const vdm_NASOP2ElemMesh* mesh, const char* name, int k,
             const vdm_NASOP2ElemDesc& d, const Quals& q, const std::string& text, int cplx,
             int category, int id0, int id1, int64_t pos, int lt, const float* lv,
             const int* liv, char text3[3][129], const vdm_NASOP2Random& rnd)
{
    int prefix = -1;
    vdm_DatasetPrefixCode(kinds[k].prefix, &prefix);
    // A coordinate system link makes sense for whole vectors alone, not for single components
    // picked by a random table.
    bool cid = mesh->nodesys && (d.ncomp == 3 || d.ncomp == 6) && rnd.count == 0;
    // Complex results are kept in one of two ways. With bit 0x100000 of the convention one dataset
    // holds both parts and form 1 becomes 5. Without it there are two datasets, with codes 1 and 3
    // for form 1.
    int form = cplx;
    bool one = (form == 1 || form == 2) && (r->convention & 0x100000);
    int part = one ? form + 4 : form;
    vdm_Dataset* ds = nullptr;
    vdm_DatasetDefResult(0, prefix, q.n, q.code, text.c_str(), 0, one ? part : 0, category,
                         cid ? 1 : 0, d.ncomp, r->numnode, id0, id1, 0, &ds);
    if (!ds)
        return;
    vdm_NASOP2UniqueName(r, ds);
    vdm_NASOP2Desc desc;
    desc.pos = pos;
    desc.layout = -5;
    desc.slot = d.slot;
    desc.ncomp = d.ncomp;
    desc.cplx = part;
    desc.kind = k;
    desc.index = 0;
    bool pair = !one && (form == 1 || form == 2);
    // The partner's name is derived from the real dataset, so it must be taken after
    // vdm_NASOP2UniqueName; otherwise the two would not match.
    char imag[VDM_NAME_MAX] = "";
    if (pair)
        vdm_DatasetImagName(ds, imag);
    vdm_NASOP2AddDataset(r, ds, desc);
    vdm_NASOP2LinkAttributes(lt, lv, liv, ds);
    vdm_DatasetSetTitles(ds, text3[0], text3[1], text3[2], "");
    if (!one)
        vdm_DatasetSetComplex(ds, part, pair ? 1 : 0);
    vdm_DatasetSetDataSource(ds, name);
    if (rnd.label)
        vdm_DatasetAddAttributeiv(ds, "DCOMLABEL", 1, &rnd.label);
    if (rnd.count)
        vdm_DatasetAddAttributeiv(ds, "Component", rnd.count, rnd.comp);
    // Real results and combined complex ones are done with a single dataset.
    if (!pair)
        return;
    vdm_Dataset* im = nullptr;
    vdm_DatasetDefResult(0, prefix, q.n, q.code, text.c_str(), 0, form + 2, category,
                         cid ? 1 : 0, d.ncomp, r->numnode, id0, id1, 0, &im);
    if (!im)
        return;
    // Takes the name prepared above in place of the one just built, which may have missed a change
    // made for uniqueness.
    vdm_DatasetSetName(im, imag);
    // Same record and slot as the real part; the code is what selects the imaginary values.
    desc.cplx = form + 2;
    vdm_NASOP2AddDataset(r, im, desc);
    vdm_NASOP2LinkAttributes(lt, lv, liv, im);
    vdm_DatasetSetTitles(im, text3[0], text3[1], text3[2], "");
    vdm_DatasetSetDataSource(im, name);
}
} // namespace vdm_nasop2elem

bool vdm_NASOP2DefElemSort1(vdm_NASOP2Results* r, const vdm_NASOP2ElemMesh* mesh,
                            const char* name, int cls, int second)
{
    vdm_NASLibio* io = r->io;
    int64_t start = 0;
    // The pre-scans, the count of plies and the final pass all begin again from this position.
    vdm_NASLibioTell(io, &start);
    int ident[IDENT];
    float reals[IDENT];
    int count = 0;
    if (!vdm_NASOP2ReadIdent(io, ident, reals, &count))
        return vdm_NASLibioError(io) == 0;
    // Rotor text belongs to one table and must not leak from the previous one into this table's
    // dataset names.
    r->rotorflag = false;
    r->rotortext.clear();
    vdm_NASOP2ElemClassOut c;
    // This first record sets the layout of the whole table. The cases below either keep it or
    // replace it for classes that the general decoding does not cover.
    vdm_NASOP2ClassifyElem(r, name, ident, second, &c);
    bool nx = r->family == 7;
    if (nx && second != 3)
        vdm_NASOP2RotorLabel(r, 19, ident);
    Flags f;
    bool rsoee1 = is(name, "RSOEE1  ");
    r->layered = false;
    switch (cls)
    {
    // Energies, stresses, strains, plies and forces are fully described by vdm_NASOP2ClassifyElem;
    // further quantities come from the pre-scans.
    case 1:
    case 3:
    case 4:
    case 5:
    case 7:
        break;
    case 8:
    {
        /* grid point force balance: the source labels of the first data
           record name its quantities */
        c.descs.clear();
        if (c.thermal == 0 && (r->heat || r->heatflux))
            c.thermal = 1;
        bool elem = false, spc = false, mpc = false, load = false, total = false;
        int n = ident[9];
        if (n >= 4 && n <= 4096)
        {
            std::vector<int> e((size_t)n);
            int status = 0, failed = 0, nread = 0;
            for (;;)
            {
                vdm_NASLibioReadData(io, e.data(), n, 0, &nread, &status, &failed);
                if (failed || nread < n)
                    break;
                // The label is eight characters spread over two words. Anything that is not one of
                // the four fixed labels names an element type and counts as an element
                // contribution.
                char label[9];
                vdm_NASOP2WordChars(e[2], r->swap, label);
                vdm_NASOP2WordChars(e[3], r->swap, label + 4);
                label[8] = '\0';
                if (strcmp(label, "F-OF-SPC") == 0)
                    spc = true;
                else if (strcmp(label, "F-OF-MPC") == 0)
                    mpc = true;
                else if (strcmp(label, "APP-LOAD") == 0)
                    load = true;
                else if (strcmp(label, "*TOTALS*") == 0)
                    total = true;
                else
                    elem = true;
                if (status != 0)
                    break;
            }
        }
        bool structural = c.thermal == 0 || c.thermal == 2 || c.thermal == 3;
        // In a thermal run the element contribution is a flux of one component instead of six
        // force components.
        if (elem)
            c.descs.push_back(structural ? vdm_NASOP2ElemDesc(10, 1, 6) : vdm_NASOP2ElemDesc(31, 1, 1));
        if (spc)
            c.descs.push_back({40, 1, 6});
        if (mpc)
            c.descs.push_back({41, 1, 6});
        if (load)
            c.descs.push_back({42, 1, 6});
        if (total)
            c.descs.push_back({43, 1, 6});
        c.layout = -5;
        break;
    }
    case 11:
    {
        c.descs.clear();
        // The entry is an id followed by the components: 5 words give four named values, 7 words
        // give six.
        vdm_NASOP2ElemDesc d{76, 1, ident[9] - 1};
        if (ident[9] == 5)
            d.compnames = {"Axial Force", "Shear Force 1", "Bending Moment 1",
                           "Axial Initial Strain"};
        else
            d.compnames = {"Axial Force",      "Shear Force 1",    "Shear Force 2",
                           "Bending Moment 1", "Bending Moment 2", "Axial Initial Strain"};
        if (d.ncomp > 0)
            c.descs.push_back(d);
        c.layout = c.descs.empty() ? 0 : -48;
        break;
    }
    case 12:
        // Two of the five damage tables are declared here; for the other three layout 0 leads to
        // the skip below.
        c.descs.clear();
        c.layout = 0;
        if (is(name, "ODAMGPFE"))
            c.descs.push_back({74, 1, 1}), c.layout = -47;
        else if (is(name, "ODAMGPFS"))
            c.descs.push_back({75, 1, 1}), c.layout = -47;
        break;
    case 14:
        /* the faces and the one descriptor come with each state */
        c.descs.clear();
        c.layout = -60;
        break;
    case 15:
        // Normalised density, one value per element. Its layout has no state, so the ids in the
        // dataset name are set to 0 later.
        c.descs = {{81, 1, 1}};
        c.layout = -62;
        break;
    case 16:
        c.descs = {{is(name, "TRMBD   ") ? 83 : 82, 1, 3}};
        c.layout = is(name, "TRMBD   ") ? -64 : -63;
        break;
    case 18:
        c.descs = {{85, 2, 1}};
        c.layout = -66;
        break;
    default:
        /* composite plies, nonlinear stresses, pressures and the other
           classes are not described here */
        c.layout = 0;
        break;
    }
    /* the pre-scans look at the element types of the IDENT records only */
    if (c.layout != 0 && cls == 3 && strncmp(name, "OERR", 4) != 0)
    {
        bool maximum = is(name, "OES1MX  ");
        // Collects which optional quantities occur in any record, since datasets are declared for
        // a state before its other element types are seen.
        eachIdent(r, start, false, [&](const int* w) {
            int t = w[2];
            if (centroidType(r, t, false))
                f.centroid = true;
            // Type 363 has its axial and torsion stresses at the two ends, so they become element
            // node results.
            if (nx && t == 363)
                f.barend = f.axial = f.torsion = true;
            if (t == 34 || t == 100)
                f.axial = true;
            if (c.cplx == 0 && maximum &&
                (anyOf(t, {67, 68, 39, 33, 74, 75, 64, 82, 70, 144, 237}) || (nx && t == 255)))
                f.principal = true;
            if (c.cplx == 0 && t == 144)
                f.shellvm = true;
            if (nx && ((t >= 341 && t <= 346) || (t >= 300 && t <= 303)))
                f.famvm = true;
        });
        // These quantities are taken from the same entries as the stresses. RSFAIL1 is left with
        // what the classification gave it.
        if (!is(name, "RSFAIL1 "))
        {
            if (f.torsion)
                c.descs.push_back({3, 1, 1});
            if (f.axial)
                c.descs.push_back({46, 5, 1});
            if (f.principal || f.famvm)
            {
                c.descs.push_back({2, 4, 1});
                if (f.principal)
                    c.descs.push_back({4, 2, 3});
            }
            // Shell von Mises values are an option the caller switches on with bit 0x20.
            if (f.shellvm && (r->convention & 0x20))
                c.descs.push_back({80, 7, 1});
        }
    }
    else if (cls == 4)
    {
        vdm_NASOP2ElemClassOut first = c;
        // Shell records of a strain table may hold curvatures while solid records hold strains, so
        // each record is classified by itself. all gathers the different kinds once each; a table
        // with both kinds 9 and 5 ends up with both.
        std::vector<vdm_NASOP2ElemDesc> all;
        eachIdent(r, start, true, [&](const int* w) {
            vdm_NASOP2ElemClassOut k;
            vdm_NASOP2ClassifyElem(r, name, w, second, &k);
            for (const auto& d : k.descs)
                if (std::none_of(all.begin(), all.end(),
                                 [&](const vdm_NASOP2ElemDesc& e) { return e.kind == d.kind; }))
                    all.push_back(d);
            // These fields follow the last record scanned, not the first.
            c.layout = k.layout;
            c.curv = k.curv;
            c.straintype = k.straintype;
            c.eip = k.eip;
            c.measure = k.measure;
            int t = w[2];
            if (centroidType(r, t, false) || (nx && t == 363))
                f.centroid = true;
            if (nx && t == 363)
                f.barend = f.torsion = f.axial = true;
            if (t == 34)
                f.axial = true;
            if (nx && ((t >= 341 && t <= 346) || (t >= 300 && t <= 303)))
                f.famvm = true;
        });
        // Replaces the descriptors of the first record, which are in all as well; torsion, axial
        // and von Mises strains follow behind.
        c.descs = all;
        if (f.torsion)
            c.descs.push_back({49, 1, 1});
        if (f.axial)
            c.descs.push_back({50, 5, 1});
        if (f.famvm)
            c.descs.push_back({63, 4, 1});
        (void)first;
    }
    else if (c.layout != 0 && cls == 7)
    {
        if (c.thermal == 1)
        {
            // Remembered for the tables that follow, whose OEF1 records are then read as heat flux
            // even with a zero thermal word.
            r->heatflux |= is(name, "HOEF1   ");
            eachIdent(r, start, false, [&](const int* w) {
                if (w[2] >= 107 && w[2] <= 109)
                    f.heatfaces = true;
            });
            if (f.heatfaces)
                c.descs.push_back({30, 1, 1});
        }
        else
            eachIdent(r, start, false, [&](const int* w) {
                if (centroidType(r, w[2], true))
                    f.centroid = true;
            });
    }
    // The plies must be counted before any dataset is declared, because the record length depends
    // on them.
    if (c.layout != 0 && cls == 5 && mesh->numelem > 0)
    {
        if (!layeredScan(r, mesh, start, &c, &f))
            return false;
    }
    // The scans and the label reading above have moved the reader; the main loop has to begin at
    // the first IDENT record.
    vdm_NASLibioSeek(io, start);
    // Nothing to declare: no elements in the mesh, a layout not handled, or no quantity. The
    // acoustic layout is excepted, as its descriptor is made for each state.
    if (mesh->numelem <= 0 || c.layout == 0 || (c.descs.empty() && c.layout != -60))
    {
        skipTable(io);
        return vdm_NASLibioError(io) == 0;
    }
    // Energy tables take the approach of the last other element table, so that their states are
    // numbered like the results they belong to. This depends on such a table having come before.
    bool energy = c.layout == -2 && !rsoee1;
    if (energy && r->elemapproach)
        c.approach = r->elemapproach;
    else if (!energy)
        r->elemapproach = c.approach;
    int raq[2] = {-1, -1}, nraq = 0;
    r->racode = vdm_NASOP2RATable(name, &nraq, raq);
    vdm_NASOP2Random rnd;
    vdm_NASOP2RandomTable(name, ident, &rnd);
    vdm_NASOP2Approach ap = vdm_NASOP2ApproachOf(c.approach);
    int category = ap.category, linktype = ap.linktype;
    // Tables recognised by vdm_NASOP2RATable have their own category and kind of link, which
    // replace those of the approach.
    if (r->racode)
    {
        category = r->racode;
        if (r->racode == 7)
            linktype = 5;
        else if (r->racode == 5 || r->racode == 6)
            linktype = 6;
    }
    bool summary = randomSummary(c.layout);
    // Maps a state's two keys to the first and last dataset it declared. It lasts for the whole
    // table, so a later record can join any earlier state.
    std::unordered_map<std::string, int> keys;
    // States seen so far in the current subcase, counted by the first quantity of each.
    int counter[186] = {0};
    int prevsub = 0;
    std::string sectname;
    int64_t secttotal = 0, sectpoints = 0;
    int sectsubcase = -1;
    vdm_Library* lib = r->library;
    auto keysOf = [&](const int* w, const float* rw, const vdm_NASOP2Random& rr, int subcase,
                      int* k1, int* k2) {
        // The word that tells states of a subcase apart: word 4 as an integer, its bits as a real
        // for approaches 5, 6 and 10, and word 2 for energy tables.
        uint32_t keyword = (uint32_t)w[4];
        if (energy)
            keyword = (uint32_t)w[2];
        else if (c.approach == 5 || c.approach == 6 || c.approach == 10)
            memcpy(&keyword, &rw[4], 4);
        // Cyclic results have the harmonic and its part in words 25 and 26; without the mark these
        // words are kept out of the key.
        bool cyc = w[22] == 2 || w[22] == 3;
        int bolt = nx && r->version >= 13.0f ? w[27] : 0;
        std::string a = stateKey(1, rr, summary, subcase, keyword, cyc ? w[25] : 0,
                                 cyc ? w[26] : 0, bolt);
        std::string b = stateKey(2, rr, summary, subcase, keyword, cyc ? w[25] : 0,
                                 cyc ? w[26] : 0, bolt);
        auto ia = keys.find(a), ib = keys.find(b);
        *k1 = ia == keys.end() ? -1 : ia->second;
        *k2 = ib == keys.end() ? -1 : ib->second;
        return std::make_pair(a, b);
    };
    for (;;)
    {
        // Taken before the IDENT record is read, because the datasets store the position of that
        // record and not of the data behind it.
        int64_t pos = 0;
        vdm_NASLibioTell(io, &pos);
        if (!vdm_NASOP2ReadIdent(io, ident, reals, &count))
            break;
        vdm_NASOP2ElemClassOut sc = c;
        // Summary tables may describe another component in each state; other tables reuse the
        // classification made from the whole table.
        if (summary)
        {
            vdm_NASOP2ClassifyElem(r, name, ident, second, &sc);
            vdm_NASOP2RandomTable(name, ident, &rnd);
        }
        if (rnd.label)
        {
            r->rotorflag = false;
            r->rotortext.clear();
        }
        std::vector<int> faceelems, facenos;
        bool consumed = false;
        if (c.layout == -60)
        {
            // Reads the data record as well, so the skip at the end of the loop must be left out
            // for this layout.
            if (!acousticFaces(r, mesh, ident, &faceelems, &facenos))
                break;
            consumed = true;
            sc.descs.clear();
            if (!faceelems.empty())
            {
                vdm_NASOP2ElemDesc d(79, 1, 1);
                // Coupling code 0 to 3, turned into two qualifiers further down.
                d.value = ident[2];
                sc.descs.push_back(d);
            }
        }
        char text3[3][129];
        vdm_NASOP2Titles(r, ident, text3);
        int stepmark = 0;
        // Family 2 may print the step number in the third title line, with STEP at column 112 and
        // the number from 117. The length test makes sure that column exists.
        if (r->family == 2 && strlen(text3[2]) >= 118 && strncmp(text3[2] + 112, "STEP", 4) == 0)
            stepmark = atoi(text3[2] + 117);
        int subcase = ident[3];
        if (nx && r->version >= 13.0f && ident[27])
        {
            r->boltnum = ident[27];
            r->bolttext = "BoltSequence=" + std::to_string(ident[27]);
        }
        else
        {
            r->boltnum = 0;
            r->bolttext.clear();
        }
        // Such tables carry no useful subcase of their own, so the first subcase of the run stands
        // in. The lookahead below repeats this rule, as its keys have to agree.
        if ((energy && (c.approach == 7 || c.approach == 8)) ||
            (r->family == 6 && c.layout == -2 && subcase == 0))
            subcase = r->firstsubcase;
        // State numbers start again at 1 in each subcase.
        if (subcase != prevsub)
            memset(counter, 0, sizeof counter);
        if (subcase != r->linksubcase)
        {
            r->linkcounter = 0;
            r->linksteps.clear();
            r->linksubcase = subcase;
        }
        int kind0 = sc.descs.empty() ? 0 : sc.descs[0].kind;
        // The bounds test keeps an odd kind inside the array; it then shares counter 0.
        int n = ++counter[kind0 >= 0 && kind0 < 186 ? kind0 : 0];
        int a = c.approach;
        int index;
        // Approach 1 has one state per subcase. Times, frequencies and load steps are numbered in
        // the order met, and modes use the step word or, if that is zero, word 4.
        if (a == 1)
            index = 1;
        else if (a == 5 || a == 6 || a == 10 || a == 12 || a == 15 ||
                 (energy && (a == 7 || a == 8)))
            index = n;
        else
            index = ident[ap.stepword] ? ident[ap.stepword] : ident[4];
        float lv[3] = {0.0f, 0.0f, 0.0f};
        int liv[2] = {0, 0};
        int lt = linktype;
        if (lt)
        {
            // Energy and force balance tables keep the real pair, such as an eigenvalue, in fixed
            // words 13 and 14 and not where the approach says.
            if ((energy || c.layout == -5) && (lt == 4 || lt == 7))
            {
                lv[0] = reals[13];
                lv[1] = reals[14];
            }
            else if (lt == 5)
                liv[0] = ident[ap.linkword];
            else
            {
                int nv = lt == 7 ? 2 : (lt == 8 ? 3 : 1);
                // The number of link values depends on the link type, and count stops the copy at
                // the end of a short IDENT record.
                for (int k = 0; k < nv && ap.linkword + k < count; k++)
                    lv[k] = reals[ap.linkword + k];
            }
            // Replaces the running number by one found from the step's value, out of the list that
            // is cleared when the subcase changes.
            if ((a == 6 || a == 10) && c.layout != -2)
                index = vdm_NASOP2LinkStep(r, lv[0]);
        }
        if ((rnd.word27 && (rnd.count == 1 || rnd.word27 == 7 || rnd.word27 == 8 ||
                            rnd.word27 == 9)) ||
            isAny(name, {"OESXRMS1", "OESXRM1C", "OESXNO1 ", "OESXNO1C"}))
        {
            // Random summaries belong to no single step, so they get index 0 and no link value.
            index = 0;
            lt = 0;
        }
        /* the items of the qualifier text are joined with commas, so that
           every name can be parsed back */
        std::string qtext;
        if (r->rotorflag)
            vdm_NASOP2AddText(qtext, r->rotortext);
        if (r->family == 6)
        {
            int dc = c.layout == -2 ? ident[7] : ident[11];
            if (dc)
                vdm_NASOP2AddText(qtext, "DesignCycle=" + std::to_string(dc));
        }
        if (stepmark)
            vdm_NASOP2AddText(qtext, "Step=" + std::to_string(stepmark));
        vdm_NASOP2AddText(qtext, r->bolttext);
        int ids[2] = {subcase, index};
        // Changes both ids in place to the caller's numbering. subcase itself keeps the file's
        // number, which the keys and the tests on it need.
        vdm_IdRangeCombine(r->idmode, r->idoffset, r->idbase, ids);
        if (subcase != sectsubcase)
        {
            // An empty name makes the first composite quantity of the subcase declare or find the
            // section table again.
            sectname.clear();
            sectsubcase = subcase;
        }
        // Datasets declared from here on belong to this state; lastidst closes the range after the
        // loop.
        int firstidst = 0;
        vdm_LibraryNumDataset(lib, &firstidst);
        for (const vdm_NASOP2ElemDesc& d : sc.descs)
        {
            int k = d.kind;
            // Guards the lookup in kinds.
            if (k <= 0 || k >= 91)
                continue;
            Quals q;
            // Qualifiers are added in a fixed order: the quantity's own, those of the random and
            // RA tables, then strain type, measure and the rest.
            for (const char* qn : kinds[k].q)
                q.add(qn);
            q.add(rnd.compqual);
            q.add(rnd.princqual);
            q.add(rnd.statqual);
            for (int i = 0; i < nraq; i++)
                q.add(raq[i]);
            if (sc.random >= 1 && sc.random <= 5)
            {
                static const char* const rq[6] = {nullptr, "PSD", "ATO", "RMS", "NOZ", "CRM"};
                q.add(rq[sc.random]);
            }
            int id0 = ids[0], id1 = ids[1];
            if (sc.straintype >= 1 && sc.straintype <= 5)
            {
                static const char* const st[6] = {nullptr,  "ELAST", "THERMAL",
                                                  "PLAST",  "CREEP", "INITIAL"};
                q.add(st[sc.straintype]);
                // Initial strains belong to no state, so their ids are cleared.
                if (sc.straintype == 5)
                    id0 = id1 = 0;
            }
            if (sc.eip)
                q.add("EIP");
            // Strains and stresses use different words for the same measure: measure 2 is LOG for
            // strains and CAUCHY for stresses.
            bool strain = strcmp(kinds[k].prefix, "E") == 0;
            if (sc.measure >= 1 && sc.measure <= 4)
            {
                static const char* const me[5] = {nullptr, "ENG", "LOG", "GREEN", "LOG"};
                static const char* const ms[5] = {nullptr, "ENG", "CAUCHY", "PK", "KIRCH"};
                q.add(strain ? me[sc.measure] : ms[sc.measure]);
            }
            if (sc.errest == 1)
                q.add("MAXIMUM");
            if (strncmp(name, "OEF1MX", 6) == 0 || strncmp(name, "OES1MX", 6) == 0)
            {
                // In the OEF1MX and OES1MX tables the subcase number is not a load case but says
                // which extreme is stored.
                if (subcase == 1)
                    q.add("MAXIMUM");
                else if (subcase == 2)
                    q.add("RMS");
            }
            if (stepmark && a == 2)
                q.add("VIBE");
            std::string text = qtext;
            vdm_NASOP2AddText(text, d.text);
            // These two layouts hold one result for the model, independent of subcase and step.
            if (c.layout == -62 || c.layout == -63)
                id0 = id1 = 0;
            // Strain tensors and curvatures are marked so that their shear terms can be told from
            // those of a stress tensor.
            int strainattr = (d.ncomp == 6 && strain) || strcmp(kinds[k].prefix, "SEK") == 0 ? 2 : 0;
            int cid = 0;
            // Results with named scalars or a single component have no directions, so no system is
            // linked.
            if (mesh->elemsys && d.ncomp > 1 && rnd.count == 0 && d.compnames.empty() &&
                c.layout != -63 && c.layout != -64)
                cid = 1;
            int L = c.layout;
            if (L == -60)
            {
                static const char* const coupling[4][2] = {{"COUPLED", "FLUID"},
                                                           {"UNCOUPLED", "FLUID"},
                                                           {"COUPLED", "STRUCT"},
                                                           {"UNCOUPLED", "STRUCT"}};
                if (d.value >= 0 && d.value <= 3)
                {
                    q.add(coupling[d.value][0]);
                    q.add(coupling[d.value][1]);
                }
                acousticDataset(r, name, k, d, q, text, pos, faceelems, facenos, text3);
                continue;
            }
            // Force balance results lie at grid points and need node datasets instead of element
            // ones.
            if (k >= 40 && k <= 43)
            {
                gpfNode(r, mesh, name, k, d, q, text, sc.cplx, category, id0, id1, pos, lt, lv,
                        liv, text3, rnd);
                continue;
            }
            // Decides between one value set per element and one per element node. Stress is a
            // typical case: kind 1 is per element as soon as any record has centroid results,
            // otherwise per node. Composite layouts follow the centroid and plypoint flags from
            // layeredScan.
            bool elem = L == -2 || L == -6 || L == -23 || L == -36 || L == -37 || L == -47 ||
                        L == -48 || (anyOf(k, {3, 46, 49, 50}) && !f.barend) ||
                        (anyOf(k, {8, 9}) && f.centroid) || k == 44 ||
                        (anyOf(k, {1, 2, 63}) && f.centroid) || k == 80 || k == 4 ||
                        (k == 5 && f.centroid) || anyOf(k, {6, 7, 34, 35, 38, 39, 60, 61, 62}) ||
                        k == 81 || k == 85 || (k == 82 && !r->rotelem) ||
                        (r->layered && f.centroid && anyOf(L, {-8, -19, -32, -39}));
            // Tested second, so a quantity that qualifies both ways is kept per element. One that
            // qualifies for neither is left out, as happens to kind 82 once rotelem is set.
            bool elemnode = !elem && (anyOf(k, {1, 2, 63, 5, 9, 10, 31, 32, 33, 83}) ||
                                      (anyOf(k, {3, 46, 49, 50}) && f.barend) || L == -4 ||
                                      anyOf(L, {-50, -49, -22, -21, -20, -27, -26, -46, -45, -44}) ||
                                      (r->layered && f.plypoint && anyOf(L, {-8, -19, -32, -39})));
            if (!elem && !elemnode)
                continue;
            // The complex form, or 0 for quantities with no imaginary part, such as percentages,
            // densities and von Mises values of complex tables.
            int partner = sc.cplx;
            if (elem)
            {
                if (anyOf(k, {12, 13, 62, 80}) ||
                    (anyOf(k, {2, 63, 64, 65}) && sc.vonmises == 2))
                    partner = 0;
            }
            else
            {
                if (anyOf(k, {32, 33, 80}))
                    partner = 0;
                else if (anyOf(k, {64, 65, 63}) && sc.vonmises == 2)
                    partner = 0;
                else if (k == 2 && sc.vonmises != 1)
                    partner = 0;
            }
            // These values sit at element nodes but carry no element system.
            if (elemnode && (L == -21 || k == 10 || k == 31))
                cid = 0;
            int prefix = -1;
            vdm_DatasetPrefixCode(kinds[k].prefix, &prefix);
            int section = r->layered ? -4 : 0;
            // Made when the first composite quantity needs it and then reused for the others of
            // the same subcase.
            if (section && sectname.empty())
                defSections(r, mesh, &sectname, &secttotal, &sectpoints);
            // Used for the real and the imaginary dataset, so both get the same entity, size and
            // ids and differ in the complex code alone.
            auto define = [&](int cplxname, vdm_Dataset** out) {
                if (elem)
                    vdm_DatasetDefResultE(0, prefix, q.n, q.code, text.c_str(), 0, cplxname,
                                          category, cid, section, d.ncomp, mesh->numelem, id0,
                                          id1, 0, out);
                else
                    vdm_DatasetDefResultEL(0, prefix, q.n, q.code, text.c_str(), 0, cplxname,
                                           category, cid, section,
                                           (int64_t)d.ncomp * mesh->elemnodes, d.ncomp,
                                           mesh->numelem, id0, id1, 0, out);
                /* values per section: the record follows the section table */
                if (*out && section)
                {
                    vdm_DatasetAddAttributec(*out, "Link.Section", sectname.c_str());
                    // The length set by the definition assumes one section. With 10 elements of 4
                    // plies and 6 components the record is 6 * 40 values per element, or more by
                    // the nodes for corner results.
                    vdm_DatasetSetLenRec(*out, (int64_t)d.ncomp * (elem ? secttotal : sectpoints));
                }
            };
            vdm_Dataset* ds = nullptr;
            define(0, &ds);
            if (!ds)
                continue;
            // Comes before the imaginary name is derived below, so that the pair stays matched.
            vdm_NASOP2UniqueName(r, ds);
            vdm_NASOP2Desc desc;
            // Further IDENT records of the same state are appended to the stored descriptor by the
            // lookahead.
            desc.pos = pos;
            desc.layout = L;
            desc.slot = d.slot;
            desc.ncomp = d.ncomp;
            desc.cplx = sc.cplx;
            desc.kind = k;
            desc.index = 0;
            desc.curv = sc.curv;
            desc.random = sc.random;
            desc.vonmises = sc.vonmises;
            desc.value = elem ? 0 : d.value;
            desc.elem = elem ? 1 : 0;
            desc.section = section;
            char imag[VDM_NAME_MAX] = "";
            if (partner)
                vdm_DatasetImagName(ds, imag);
            vdm_NASOP2AddDataset(r, ds, desc);
            // From now on kind 82 is not declared again, so the model has one such dataset for
            // vdm_NASOP2RotAngLinks to point to.
            if (k == 82)
                r->rotelem = true;
            // Three numbers per state, the form in which vdm_NASOP2RotAngLinks searches them.
            if (k == 83)
                r->rotkeys.insert(r->rotkeys.end(), {id0, id1, r->boltnum});
            vdm_NASOP2LinkAttributes(lt, lv, liv, ds);
            vdm_DatasetSetTitles(ds, text3[0], text3[1], text3[2], "");
            if (partner)
                vdm_DatasetSetComplex(ds, partner, 1);
            vdm_DatasetSetStrainType(ds, strainattr);
            vdm_DatasetSetDataSource(ds, name);
            if (rnd.label)
                vdm_DatasetAddAttributeiv(ds, "DCOMLABEL", 1, &rnd.label);
            if (rnd.count)
                vdm_DatasetAddAttributeiv(ds, "Component", rnd.count, rnd.comp);
            for (size_t i = 0; i < d.compnames.size(); i++)
                vdm_DatasetAddScalarName(ds, (int)i + 1, d.compnames[i].c_str());
            // partner is the complex form 1 or 2, and the imaginary dataset takes the code two
            // higher. It reads the same record, so the descriptor is reused with just that code
            // changed.
            if (partner)
            {
                vdm_Dataset* im = nullptr;
                define(partner + 2, &im);
                if (!im)
                    continue;
                vdm_DatasetSetName(im, imag);
                desc.cplx = partner + 2;
                vdm_NASOP2AddDataset(r, im, desc);
                vdm_NASOP2LinkAttributes(lt, lv, liv, im);
                vdm_DatasetSetTitles(im, text3[0], text3[1], text3[2], "");
                vdm_DatasetSetStrainType(im, strainattr);
                vdm_DatasetSetDataSource(im, name);
            }
        }
        int lastidst = 0;
        vdm_LibraryNumDataset(lib, &lastidst);
        {
            int k1, k2;
            auto kk = keysOf(ident, reals, rnd, subcase, &k1, &k2);
            // Stored with 10 added to the dataset index, so they cannot be confused with the -1
            // for no entry. First dataset 4 and count 7 give 14 and 16, meaning datasets 4 to 6. A
            // state that declared nothing gives an empty range.
            keys[kk.first] = firstidst + 10;
            keys[kk.second] = lastidst + 9;
        }
        prevsub = subcase;
        // The data record has to be passed over exactly once, either by acousticFaces or here.
        if (!consumed && !vdm_NASOP2SkipRecord(io))
            break;
        // In these two layouts each record makes datasets of its own, so there is nothing to join.
        if (c.layout == -5 || c.layout == -60)
            continue;
        /* the further IDENT records of this state add their positions to
           its datasets */
        int look[IDENT];
        float lreals[IDENT];
        // A table usually has one record per element type and state. Records whose key is known
        // add their position to that state, even if it is not the latest: after type 33 in states
        // 1 and 2, type 74 in state 1 is added to state 1. The first unknown key ends the loop.
        for (;;)
        {
            int64_t npos = 0;
            vdm_NASLibioTell(io, &npos);
            int ncount = 0;
            if (!vdm_NASOP2ReadIdent(io, look, lreals, &ncount))
            {
                // The outer loop will read this place again and end by itself, or stop on the
                // error.
                vdm_NASLibioSeek(io, npos);
                break;
            }
            int t = look[2];
            // Records of these element types are not attached to any dataset.
            if ((t >= 145 && t <= 147) || (t >= 189 && t <= 191))
            {
                if (!vdm_NASOP2SkipRecord(io))
                    break;
                continue;
            }
            vdm_NASOP2Random lr = rnd;
            if (summary)
                vdm_NASOP2RandomTable(name, look, &lr);
            int lsub = look[3];
            // Same replacement as for the state itself; without it the keys of energy records
            // would never match.
            if ((energy && (c.approach == 7 || c.approach == 8)) ||
                (r->family == 6 && c.layout == -2 && lsub == 0))
                lsub = r->firstsubcase;
            int k1 = -1, k2 = -1;
            keysOf(look, lreals, lr, lsub, &k1, &k2);
            if (k1 < 0 || k2 < 0)
            {
                // The record starts a new state, so the reader goes back to let the outer loop
                // declare it.
                vdm_NASLibioSeek(io, npos);
                break;
            }
            // Takes off the 10 added when the keys were stored.
            for (int i = k1 - 10; i <= k2 - 10; i++)
            {
                void* obj = nullptr;
                vdm_LibraryGetObject(lib, i, &obj);
                // The cast holds because the datasets in this range were added by
                // vdm_NASOP2AddDataset together with such a descriptor.
                if (obj)
                    ((vdm_NASOP2Desc*)obj)->more.push_back(npos);
            }
            if (!vdm_NASOP2SkipRecord(io))
                break;
        }
    }
    // Running out of records is the normal end; an error of the reader is what counts as failure.
    return vdm_NASLibioError(io) == 0;
}

void vdm_NASOP2RotAngLinks(vdm_NASOP2Results* r)
{
    // Nothing to link without rotation angle datasets. The tables must all be declared by now,
    // since datasets added later would get no link.
    if (!r->rotelem && r->rotkeys.empty())
        return;
    int n = 0;
    vdm_LibraryNumDataset(r->library, &n);
    int prefix = -1;
    vdm_DatasetPrefixCode("ROT_ANG", &prefix);
    // Looks for a subcase, step and bolt number among the states that have nodal angles.
    auto has = [&](int a, int b, int c) {
        for (size_t i = 0; i + 2 < r->rotkeys.size(); i += 3)
            if (r->rotkeys[i] == a && r->rotkeys[i + 1] == b && r->rotkeys[i + 2] == c)
                return true;
        return false;
    };
    for (int i = 0; i < n; i++)
    {
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(r->library, i, &d);
        if (!d)
            continue;
        char name[VDM_NAME_MAX];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0, ent = 0, sub = 0;
        vdm_DatasetInq(d, name, &lrec, &nrow, &ncol, &type);
        vdm_DatasetEntType(d, &ent, &sub);
        char dtext[64];
        int dcode = -1;
        vdm_DatasetGetDataType(d, dtext, &dcode);
        // Keeps tensors of 6 and shell results of 8 components at element nodes; others do not
        // need the angle.
        if ((nrow != 6 && nrow != 8) || ent != 4 || sub != 1 || dcode == 9)
            continue;
        int bolt = 0;
        if (const char* b = strstr(name, "BoltSequence="))
            bolt = atoi(b + 13);
        char target[VDM_NAME_MAX];
        // Without nodal states there is just the one angle dataset per element, whose name has no
        // ids.
        if (r->rotkeys.empty())
            vdm_DatasetMakeName(0, prefix, 0, nullptr, nullptr, 0, 4, 0, 0, 0, 0, target);
        else
        {
            char base[VDM_NAME_MAX];
            int id1 = 0, id2 = 0, id3 = 0;
            vdm_DatasetNameQual(d, base, &id1, &id2, &id3);
            // The exact state is tried first, then step 0 of the same subcase. With angles for (1,
            // 3) and (2, 0), a result of state (2, 5) is linked to (2, 0) and one of (1, 4) to
            // none.
            if (!has(id1, id2, bolt))
            {
                if (!has(id1, 0, bolt))
                    continue;
                id2 = 0;
            }
            // The target name is rebuilt, not looked up, so the bolt text must be spelled as
            // vdm_NASOP2DefElemSort1 wrote it.
            std::string text = bolt ? "BoltSequence=" + std::to_string(bolt) : std::string();
            vdm_DatasetMakeName(0, prefix, 0, nullptr, text.c_str(), 0, 4, 1, id1, id2, 0, target);
        }
        int idx[1] = {-1}, count = 0;
        vdm_DatasetSearchAttribute(d, "Link.Cid", 1, idx, &count);
        if (count > 0)
        {
            vdm_Attribute* att = nullptr;
            vdm_DatasetGetAttribute(d, idx[0], &att);
            if (att)
            {
                // An existing system link is turned into the angle link in place, so that a
                // dataset does not carry both. The length includes the terminator.
                vdm_AttributeDef(att, "Link.RotAng", (int)strlen(target) + 1, 3);
                vdm_AttributeSetValuec(att, target);
                continue;
            }
        }
        vdm_DatasetAddAttributec(d, "Link.RotAng", target);
    }
}

const char* vdm_NASOP2ElemKind(int kind, vdm_NASOP2Quals* q)
{
    // Accepts the same range as the declaring loop, 1 to 90; outside it q is left alone.
    if (kind <= 0 || kind >= 91)
        return nullptr;
    // The qualifiers are added to what q already holds; the prefix returned points into the
    // constant table and needs no freeing.
    for (const char* qn : vdm_nasop2elem::kinds[kind].q)
        if (qn)
            q->add(vdm_NASOP2Qual(qn));
    return vdm_nasop2elem::kinds[kind].prefix;
}
