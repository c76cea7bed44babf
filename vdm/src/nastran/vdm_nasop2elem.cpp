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
#include "vsy_cvect.h"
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
const int IDENT = VDM_NASOP2_IDENT;

// One row of the table below: the prefix of a dataset name and up to two qualifiers, null where
// there are fewer. The row number is the kind kept in each descriptor and used as a bare number
// all through this code, such as 36 for ply stress or 46 for axial stress, so rows must not be
// moved or removed; a new kind goes at the end, with the array size and the bound 91 raised.
struct Kind
{
    const char* prefix;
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

// The comparison is exact, and table names are eight characters filled up with blanks. A name
// written without its trailing blanks, "OES1" for "OES1    ", would never match.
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

// Adds a qualifier by its name as well as by its code. A null name is passed over, which lets the
// callers run through the two slots of a kind without testing them.
struct Quals : vdm_NASOP2Quals
{
    using vdm_NASOP2Quals::add;
    void add(const char* name)
    {
        if (name)
            add(vdm_NASOP2Qual(name));
    }
};

/* element types whose results lie at the element, not at its nodes */
bool centroidType(const vdm_NASOP2Results* r, int t, bool forces)
{
    // The answer depends on the family and on the sort of table. Type 300 lies at the nodes in any
    // family, type 341 only in family 7, and type 200 only when the table holds forces.
    if ((t >= 300 && t <= 303) || (t >= 312 && t <= 323) || (t >= 328 && t <= 331) ||
        (t >= 337 && t <= 340))
        return false;
    if (forces && (t == 200 || t == 117 || t == 118))
        return false;
    if (r->family == 7 && ((t >= 341 && t <= 352) || t == 363))
        return false;
    return true;
}

// Tables of these layouts can change their random quantity from record to record. Their states are
// therefore classified again one by one, and two more IDENT words enter the state keys.
bool randomSummary(int layout)
{
    return layout == -39 || layout == -27 || layout == -26 || layout == -25;
}

std::string stateKey(int which, const vdm_NASOP2Random& rnd, bool summary, int subcase,
                     uint32_t keyword, int harm, int part, int bolt)
{
    char key[128];
    snprintf(key, sizeof key, "%d %d %d %x %x %d %d %d", which, summary ? rnd.word17 : 0,
             summary ? rnd.word27 : 0, (unsigned)subcase, (unsigned)keyword, harm, part, bolt);
    return key;
}
} // namespace vdm_nasop2elem

using namespace vdm_nasop2elem;

// Sorts a table name into the class that classDescriptors switches on, 0 for a name that is not an
// element table. The second number tells how some IDENT words are to be read: 3 for the energy
// tables, 2 for the force tables, 4 for the pressure tables and 1 for the rest.
int vdm_NASOP2ElemClass(const char* name, int* second)
{
    *second = 1;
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
    /* SORT1 forms of the names whose header decides */
    if (isAny(name, {"OES2    ", "OESVM2  ", "OESATO2 ", "OESCRM2 ", "OESNO2  ", "OESPSD2 ",
                     "OESRMS2 "}))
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
                     "OEFNO1  ", "OEFATO1 ", "OEFCRM1 ", "OEFB1   ", "OBEF1   ", "OEFNLXX ",
                     "OEF1MX  ", "RAFCONS ", "RAFNATC ", "RAFDATC ", "RAFEATC ", "LCROEF1 ",
                     "RMSOEF1 ", "PKOEF1  ", "RSOEF1  ", "RMSOEFS ", "LCROEFS ", "PKOEFS  "}))
    {
        *second = 2;
        return 7;
    }
    if (isAny(name, {"OGPFB1  ", "OGPFB1S ", "RAGCONS ", "RAGNATC ", "RAGEATC ", "RAGDATC "}))
        return 8;
    if (isAny(name, {"OPRESS  ", "OPRESSFP"}))
    {
        *second = 4;
        return 10;
    }
    if (is(name, "OBOLT1  "))
        return 11;
    if (isAny(name, {"ODAMGCZD", "ODAMGCZR", "ODAMGCZT", "ODAMGPFE", "ODAMGPFS"}))
        return 12;
    if (isAny(name, {"OUMAT   ", "OUMATG  "}))
        return 13;
    if (is(name, "OACCQ   "))
        return 14;
    if (is(name, "ONMD    "))
        return 15;
    if (isAny(name, {"TRMBU   ", "TRMBD   "}))
        return 16;
    if (is(name, "OELAR   "))
        return 18;
    return 0;
}

// Works from the name and one IDENT record alone and reads nothing from the file. Each descriptor
// is a kind, the word of the entry where its values begin and the number of components. The result
// is a first guess: refineDescriptors and classDescriptors add, replace or clear descriptors after
// looking at the entries.
void vdm_NASOP2ClassifyElem(const vdm_NASOP2Results* r, const char* name, const int* ident,
                            int second, vdm_NASOP2ElemClassOut* c)
{
    *c = vdm_NASOP2ElemClassOut();
    c->approach = ident[0] / 10;
    // The table code packs three numbers. For 1605 the sort code is 1, the random digit is 6 and
    // the table number is 5.
    int sortcode = ident[1] / 1000;
    int rdigit = (ident[1] / 100) % 10;
    int tnum = ident[1] % 100;
    int t = ident[2];
    // Sort codes 4 to 6 give the random code in a word of its own. The digit of the table code,
    // looked at further down, overrides it where it names one.
    c->random = (sortcode >= 4 && sortcode <= 6) ? ident[7] : 0;
    if (isAny(name, {"OESXRMS1", "OESXRM1C", "OESXNO1 ", "OESXNO1C"}))
        c->vonmises = 1;
    else if (isAny(name, {"OESVM1  ", "OESVM1C ", "OESVM2  ", "OESVM2C ", "OSTRVM1 ", "OSTRVM1C",
                          "OSTRVM2 ", "OSTRVM2C"}))
        c->vonmises = 2;
    static const int shells[] = {33, 74, 64, 82, 75, 70, 144, 237};
    for (int s : shells)
        if (t == s)
            c->shell = 1;
    bool nx = r->family == 7;
    if (nx && (t == 227 || t == 228 || (t >= 341 && t <= 346)))
        c->shell = 1;
    // These words are read for family 7 alone. Word 18 has two meanings: for the four tables with
    // vonmises 1 it is the von Mises marker, for the others the strain type.
    if (nx)
    {
        if (c->vonmises != 1)
            c->straintype = ident[17];
        else
            c->rvm = ident[17];
        // The small tolerance lets a version held as a float just under 2019.2 still count as
        // 2019.2.
        if (r->version >= 2019.2f - 1e-4f)
            c->measure = ident[23];
        if (isAny(name, {"OES1G   ", "OCKGAP1G", "OSTR1G  ", "OSTR1ING", "OSTR1CRG", "OSTR1ELG",
                         "OSTR1PLG", "OSTR1THG"}))
            c->eip = 1;
    }
    // The low five bits tell what a table of number 5 holds. RSOEN1 has them set by hand to 15,
    // which leads to the strain branch below or, for a shell type, past the curvature branch to it
    // as well.
    int bits = is(name, "RSOEN1  ") ? 15 : (ident[10] & 31);
    c->thermal = ident[22];
    if (second == 2)
    {
        // A force table with no thermal mark still holds heat flow when the run is a heat run or a
        // heat-flux table has come before; HOEF1 holds it in any case.
        if ((is(name, "OEF1    ") || is(name, "OEF1X   ")) && c->thermal == 0 &&
            (r->heat || r->heatflux))
            c->thermal = 1;
        if (is(name, "HOEF1   "))
            c->thermal = 1;
    }
    int energyvariant = second == 3 && nx ? ident[10] : 0;
    c->sort = (sortcode == 0 || sortcode == 1 || sortcode == 4) ? 1 : 2;
    // Digits 5 to 9 stand for the codes 5, 1, 2, 3 and 4. Table code 1605 has digit 6 and so code
    // 1, which descriptorDatasets turns into the qualifier PSD. Smaller digits leave the code as
    // it was.
    if (rdigit && (sortcode == 1 || sortcode == 3 || sortcode == 4 || sortcode == 6))
    {
        static const int bydigit[10] = {0, 0, 0, 0, 0, 5, 1, 2, 3, 4};
        if (bydigit[rdigit])
            c->random = bydigit[rdigit];
    }
    int format = ident[8];
    c->cplx = vdm_NASOP2ComplexForm(sortcode, &format);
    auto add = [&](int k, int s, int n) { c->descs.push_back({k, s, n}); };
    // A thermal word other than 0, 2 or 3 marks heat results. With table number 4 these become a
    // gradient and a flux of three components each, with other numbers nothing here.
    bool structural = c->thermal == 0 || c->thermal == 2 || c->thermal == 3;
    if (is(name, "OERPEL1 "))
    {
        add(55, 1, 1);
        add(56, 2, 1);
        c->layout = -36;
    }
    else if (isAny(name, {"OERRES  ", "OERREP  ", "OERRSS  ", "OERRSP  "}))
    {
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
        // The low half of this word is a mask of the components present. Any of the bits 8 to 13
        // asks for the six components and bit 14 for the von Mises value: 0x4100 gives both,
        // 0x4000 the single value alone.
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
        // Bit 2 clear means stress. With bit 2 set and bit 4 clear a shell gives eight strain and
        // curvature values, flagged by curv. Otherwise the table holds six strains, which begin at
        // word 10. The bits 0, 2 and 6 of a shell thus lead to the kinds 1, 9 and 5.
        if (!(bits & 2))
            add(1, 1, 6);
        else if (!(bits & 4) && c->shell)
        {
            add(9, 1, 8);
            c->curv = 1;
        }
        else
            add(5, 10, 6);
        c->layout = -3;
        if (isAny(name, {"OES1C   ", "OES2C   ", "OESCP   ", "OESCPR  ", "OESVM1C ", "OESVM2C ",
                         "OESXRM1C", "OESXNO1C", "OESNO1C ", "OESRMS1C", "RAPCONS ", "RAPDATC ",
                         "RAPNATC ", "RAPEATC ", "OESATO2C", "OESCRM2C", "OESNO2C ", "OESPSD2C"}))
        {
            // The entry of a composite table is laid out by ply, so the descriptor just added is
            // turned into the ply kind at word 1 instead of adding a second. This relies on each
            // branch above having added one.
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
        // Picks the kind of the von Mises value at word 11, or 0 for none: 2 for OESVM1, 64 for
        // its composite form, 63 and 65 for the strain tables. The order of the tests matters,
        // since a marker other than 0 leads to the ply stress kind whatever the name.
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
        if (r->family == 6 && ident[3] == 0)
            add(87, 1, 1);
        else
        {
            // Complex energies of newer versions hold more words between the energy and its
            // percentage. Real values use the words 1, 2 and 3; variant 4 moves the last two by
            // three, to 5 and 6, and the other variants by one, to 3 and 4.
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
        // Five gasket quantities follow each other both in the kinds table and in the entry, so
        // kind 22 is at word 1 and kind 26 at word 5.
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

/* the element edges or faces of a quantity: element indices, entity
   numbers from 1, and the node count over them */
struct EntityList
{
    // The two lists run side by side: elems[i] is an element index and nos[i] its edge or face. A
    // node count of 0 means one value for an entity rather than one for each of its nodes.
    int enttype = 3, subtype = 0;
    int64_t lrec = 0;
    std::vector<int> elems, nos;
};

// What the scans of a table find out about its entries. The scans set these marks;
// descriptorDatasets then decides by them whether a quantity lies at the element or at its nodes.
struct Flags
{
    bool centroid = false, barend = false, torsion = false, axial = false, principal = false,
         famvm = false, shellvm = false, heatfaces = false, plypoint = false, interlam = false;
};

/* Reads the IDENT records from the table start (data records passed over)
   up to the third occurrence of the first element type, or to the end when
   whole; each record's element type and words go to fn. */
void eachIdent(vdm_NASOP2Results* r, int64_t start, bool inclusive,
               const std::function<void(const int*)>& fn, bool whole = false)
{
    // Three meetings of the first type are taken as enough to know the types of a table. With the
    // types 33, 74, 33, 74, 33 the scan ends at the third 33, and fn has seen four records, or
    // five when inclusive.
    vdm_NASLibioSeek(r->io, start);
    int first = -1, seen = 0;
    int ident[IDENT];
    float reals[IDENT];
    for (;;)
    {
        int count = 0;
        if (!vdm_NASOP2ReadIdent(r->io, ident, reals, &count))
            break;
        // The first record counts as a meeting too, because the test below sees it right after
        // this.
        if (first < 0)
            first = ident[2];
        if (!whole && ident[2] == first && ++seen == 3)
        {
            if (inclusive)
                fn(ident);
            break;
        }
        fn(ident);
        if (!vdm_NASOP2SkipRecord(r->io))
            break;
    }
    // The reader goes back to where the scan began, so that a further scan or the reading of the
    // states can start from there.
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
/* the words of the current record after the ones read, passed over; false
   when the record ended first or the read failed */
bool dropWords(vdm_NASLibio* io, int64_t n, int* status, int* failed)
{
    // The words are read into a small buffer in pieces and forgotten, so that a large count needs
    // no large memory. When the record ends together with the last word wanted the result is still
    // true.
    int buf[1024];
    while (n > 0)
    {
        int want = n > 1024 ? 1024 : (int)n, nread = 0;
        vdm_NASLibioReadData(io, buf, want, 0, &nread, status, failed);
        if (*failed || nread < want)
            return false;
        n -= want;
        if (*status != 0)
            return n == 0;
    }
    return true;
}

/* Reads the IDENT records and their entries (word 10 words each) from the
   table start up to the third occurrence of the first element type, or to
   the end when whole; fn sees every whole entry until it returns false,
   which passes over the rest of that subtable's entries. */
void eachEntryWhile(vdm_NASOP2Results* r, int64_t start, bool whole,
                    const std::function<bool(const int*, const int*, int)>& fn)
{
    // Both walks of entries go through here. The reader is put at the start first and brought back
    // at the end, so callers may scan one after another without seeking.
    vdm_NASLibio* io = r->io;
    vdm_NASLibioSeek(io, start);
    int first = -1, seen = 0;
    int ident[IDENT];
    float reals[IDENT];
    std::vector<int> e;
    for (;;)
    {
        int count = 0;
        if (!vdm_NASOP2ReadIdent(io, ident, reals, &count))
            break;
        if (first < 0)
            first = ident[2];
        if (!whole && ident[2] == first && ++seen == 3)
            break;
        int n = ident[9];
        // An entry width outside 1 to 4096 cannot be walked, so the data record is passed over as
        // a whole and the next IDENT is tried.
        if (n <= 0 || n > 4096)
        {
            if (!vdm_NASOP2SkipRecord(io))
                break;
            continue;
        }
        e.resize((size_t)n);
        int status = 0, failed = 0, nread = 0;
        for (;;)
        {
            vdm_NASLibioReadData(io, e.data(), n, 0, &nread, &status, &failed);
            if (failed)
                break;
            // When fn wants no more and the record still has words, a read of no words with the
            // end flag set leaves the record. The loop then ends by its status, and the next read
            // is an IDENT again.
            if (nread == n && !fn(ident, e.data(), n) && status == 0)
                vdm_NASLibioReadData(io, nullptr, 0, 1, &nread, &status, &failed);
            if (failed || status != 0)
                break;
        }
        if (failed || status == 2)
            break;
    }
    vdm_NASLibioSeek(io, start);
}

/* the same for an fn that sees every entry */
void eachEntry(vdm_NASOP2Results* r, int64_t start, bool whole,
               const std::function<void(const int*, const int*, int)>& fn)
{
    eachEntryWhile(r, start, whole, [&](const int* w, const int* e, int n) {
        fn(w, e, n);
        return true;
    });
}

/* the sections of elements without ply output: two fibres of a shell,
   four stress points of a beam, one otherwise */
void defaultSections(vdm_NASOP2Results* r, const vdm_NASOP2ElemMesh* mesh)
{
    // The sections are indexed by element number from 1, with the slot 0 unused. This size is also
    // how defSections knows that the sections fit the mesh.
    r->sections.assign((size_t)mesh->numelem + 1, 0);
    if (r->lays)
        vsy_CVectClear(r->lays);
    r->layeredindex.clear();
    /* the section kinds of all elements as the description took them
       from the element records, or from the features and specs the mesh
       gives in two calls */
    std::vector<unsigned char> asked;
    // Filled from the mesh when it carries the kinds and no connectivity object. Otherwise a list
    // of zeros is taken, which the block below fills when there is a connectivity; left at 0, an
    // element gets one section.
    const unsigned char* kinds = nullptr;
    if (!mesh->connect && mesh->kinds.size() == (size_t)mesh->numelem)
        kinds = mesh->kinds.data();
    else
    {
        asked.assign((size_t)mesh->numelem, 0);
        kinds = asked.data();
    }
    if (mesh->connect && mesh->numelem > 0)
    {
        std::vector<int> ix((size_t)mesh->numelem), features(ix.size()), specs(ix.size());
        for (int i = 1; i <= mesh->numelem; i++)
            ix[(size_t)i - 1] = i;
        vis_ConnectElemAssoc(mesh->connect, 0, mesh->numelem, ix.data(), features.data());
        vis_ConnectElemAssoc(mesh->connect, 12, mesh->numelem, ix.data(), specs.data());
        for (size_t k = 0; k < ix.size(); k++)
            asked[k] = vdm_NASOP2SectKind(features[k], specs[k]);
    }
    /* the three words an element can take, packed once */
    int shell = 0, beam = 0, other = 0;
    // A section word holds a type and a number of sections packed together. Only three different
    // words occur here, so they are made before the loop instead of once an element.
    vut_packTypeId(2, 2, &shell);
    vut_packTypeId(0, 4, &beam);
    vut_packTypeId(0, 1, &other);
    for (int i = 1; i <= mesh->numelem; i++)
    {
        const unsigned char kind = kinds[(size_t)i - 1];
        r->sections[(size_t)i] = kind == 1 ? shell : kind == 2 ? beam : other;
    }
}

/* the positions of one ply by section type: the middle for one point a
   ply, bottom and top for two, bottom, middle and top for more */
void addPly(vsy_CVect* lays, int elem, int type, int ply)
{
    // A type of 0 or 1 falls to the last branch and gives one position for the ply.
    vdm_LayerAppend(lays, elem, type == 2 ? 2 : (type == 3 ? 3 : 1), ply);
}

/* Counts the plies of every element of a composite table: the records
   of its first state, entry by entry. False on a read error. */
bool layeredScan(vdm_NASOP2Results* r, const vdm_NASOP2ElemMesh* mesh, const char* name,
                 int64_t start, vdm_NASOP2ElemClassOut* c, Flags* f)
{
    vdm_NASLibio* io = r->io;
    // Entries are counted per element, then turned into the section words that the datasets of
    // this table refer to. The scan starts at the table's first IDENT record and leaves the reader
    // wherever it ended; the caller seeks back.
    vdm_NASLibioSeek(io, start);
    r->layered = true;
    r->layeredindex.clear();
    r->sections.assign((size_t)mesh->numelem + 1, 0);
    if (!r->lays)
        r->lays = vsy_CVectBegin();
    if (r->lays)
    {
        vsy_CVectClear(r->lays);
        vsy_CVectDef(r->lays, mesh->numelem);
    }
    std::vector<int> plies((size_t)mesh->numelem + 1, 0);
    // Keeps the indices in the order they are met. They are needed when the table covers only part
    // of the elements, and are sorted then.
    std::vector<int> order;
    int elements = 0, total = 0;
    bool nx = r->family == 7;
    // In these two tables the ply id is the fourth word of an entry, in the others the second.
    bool ply4 = is(name, "OEFIT   ") || is(name, "OESRT   ");
    int L = c->layout;
    int ident[IDENT];
    float reals[IDENT];
    int subcase0 = 0;
    uint32_t word50 = 0;
    int w27 = 0, w26c = 0, w27c = 0;
    bool first = true;
    int preveid = 0;
    for (;;)
    {
        int count = 0;
        if (!vdm_NASOP2ReadIdent(io, ident, reals, &count))
            break;
        uint32_t w5 = (uint32_t)ident[4];
        // For these approaches word 5 is a real, such as a time or a frequency. Its bits are taken
        // from the reals, so that the comparison with the first state is exact.
        if (c->approach == 5 || c->approach == 6 || c->approach == 10)
            memcpy(&w5, &reals[4], 4);
        bool cyc = nx && (ident[22] == 2 || ident[22] == 3);
        if (first)
        {
            subcase0 = ident[3];
            word50 = w5;
            w27 = ident[26];
            w26c = cyc ? ident[25] : 0;
            w27c = cyc ? ident[26] : 0;
            first = false;
        }
        // Only records of the first state count. Without this test a table of ten states would
        // give each element ten times its plies. Cyclic tables must also agree in harmonic and
        // part, layout -39 in word 27.
        bool counted = ident[3] == subcase0 && w5 == word50 && (L != -39 || ident[26] == w27) &&
                       (!cyc || (ident[25] == w26c && ident[26] == w27c));
        int type = ident[2];
        // Composite values of these types are taken as real before version 10, whatever the table
        // code said.
        if (nx && r->version < 10.0f &&
            ((type >= 95 && type <= 98) || type == 232 || type == 233 ||
             (type >= 355 && type <= 358)))
            c->cplx = 0;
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
                // The id word carries one more digit at its end, so 1021 is element 102. Unless a
                // branch below says otherwise an entry is one ply with one point.
                int t = 0, p = 1, eid = e[0] / 10;
                // Word 15 is the number of points through a ply, and gives the section type and
                // the points an entry adds: 1 gives type 1 and one point, 2 type 2 and two, 4 type
                // 3 and four. A word of 0 gives type 3 with one point.
                auto byword15 = [&]() {
                    int w15 = ident[14];
                    t = w15 == 1 ? 1 : (w15 == 2 ? 2 : 3);
                    p = w15 == 1 ? 1 : (w15 == 2 ? 2 : (w15 > 0 ? w15 : 1));
                };
                if (L == -8)
                {
                    if (nx && (type == 269 || type == 270))
                    {
                        (ident[13] == 0 ? f->centroid : f->plypoint) = true;
                        byword15();
                    }
                    else if (nx && type >= 304 && type <= 307)
                    {
                        f->plypoint = true;
                        byword15();
                    }
                    else if (nx && type >= 355 && type <= 358)
                        f->plypoint = true;
                    else
                        f->centroid = f->interlam = true;
                }
                else if (L == -32)
                {
                    (ident[13] == 0 ? f->centroid : f->plypoint) = true;
                    // For these solids the points in a ply follow from the entry width. A width of
                    // 28 for type 269 means two points, so both the section type and the count
                    // become 2. A width not listed leaves one point of type 0.
                    int w10 = ident[9];
                    if (nx && (type == 269 || type == 270))
                    {
                        if (anyOf(w10, {6, 15, 18}))
                            t = p = 1;
                        else if (anyOf(w10, {10, 28, 34}))
                            t = p = 2;
                        else if (anyOf(w10, {14, 41, 50}))
                            t = p = 3;
                    }
                    else if (nx && (type == 267 || type == 268))
                    {
                        if (anyOf(w10, {11, 43, 35}))
                            t = p = 1;
                        else if (anyOf(w10, {20, 84, 68}))
                            t = p = 2;
                        else if (anyOf(w10, {29, 101, 125}))
                            t = p = 3;
                    }
                    c->cplx = 0;
                }
                else if (L == -39)
                {
                    f->centroid = true;
                    if (nx && (type == 269 || type == 270))
                    {
                        byword15();
                        if (ident[13] != 0)
                            f->plypoint = true;
                    }
                }
                else if (L == -46)
                {
                    if (nx && ((type >= 355 && type <= 358) || type == 267 || type == 268))
                        f->plypoint = true;
                }
                else
                {
                    /* failure indices and strength ratios: the element id as
                       it stands, -1 for the element of the entry before */
                    eid = e[0] == -1 ? preveid : e[0];
                    f->centroid = true;
                }
                // Kept for the next entry, which may say -1 in place of its element id.
                preveid = eid;
                int ply = ply4 ? (n > 3 ? e[3] : 0) : (n > 1 ? e[1] : 0);
                // Without an element index the iterator is a mere placeholder. The condition below
                // tests the index first, so the placeholder is never compared or followed.
                auto it = mesh->elemindex ? mesh->elemindex->find(eid)
                                          : std::unordered_map<int, int>::const_iterator();
                if (mesh->elemindex && it != mesh->elemindex->end() && it->second >= 1 &&
                    it->second <= mesh->numelem)
                {
                    int ix = it->second;
                    // The first entry of an element fixes its section type; later ones add to its
                    // points. Entries of elements the mesh lacks add nothing.
                    if (plies[(size_t)ix] == 0)
                    {
                        elements++;
                        order.push_back(ix);
                        r->sections[(size_t)ix] = t;
                    }
                    plies[(size_t)ix] += p;
                    total += p;
                    if (r->lays)
                        addPly(r->lays, ix, r->sections[(size_t)ix], ply);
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
    // A table that names no element of the mesh is described as nothing: layout 0 makes the caller
    // pass over it, and layered goes back so that later tables are not taken as composite.
    if (elements == 0 || total == 0)
    {
        c->layout = 0;
        r->layered = false;
        return true;
    }
    for (int i = 1; i <= mesh->numelem; i++)
    {
        int word = 0;
        // Until here the slot held the bare section type; now it becomes the packed word. Four
        // entries of type 2 with two points each give type 2 with 8 sections. Elements without
        // plies get 0.
        if (plies[(size_t)i])
            vut_packTypeId(r->sections[(size_t)i], plies[(size_t)i], &word);
        r->sections[(size_t)i] = word;
    }
    // Interlaminar values are read from the same entries, from word 4 on. The first descriptor
    // tells stress from strain, and the first bit of the convention word turns this quantity off.
    if (!(r->convention & 0x1) && f->interlam && !c->descs.empty())
        c->descs.push_back({c->descs[0].kind == 36 ? 47 : 48, 4, 6});
    /* the layer table only where the section table cannot tell the plies:
       ply ids other than 1, 2, 3 ... in turn */
    if (r->lays)
    {
        int irregular = 0;
        vdm_LayerCompress(r->lays, mesh->numelem, nullptr, &irregular);
        if (!irregular)
            vsy_CVectClear(r->lays);
    }
    /* the elements with plies, when not all of them */
    if (elements != mesh->numelem)
    {
        std::sort(order.begin(), order.end());
        vis_IdTran* list = vis_IdTranBegin();
        if (list)
        {
            // The list is in rising order here. Its name is later written to the datasets as
            // Link.Index, since their values cover these elements only.
            vis_IdTranSetIdEnts(list, (int)order.size(), order.data(), nullptr);
            if (!r->elemindexdict)
                r->elemindexdict = vsy_DictionaryBegin();
            char indexname[VDM_NAME_MAX] = "";
            vdm_LibraryDefIndex(r->library, r->elemindexdict, &r->numelemindex, 4, list,
                                indexname);
            r->layeredindex = indexname;
            vis_IdTranEnd(list);
        }
    }
    return true;
}

/* declares (or finds) the section table of the elements and sums its
   sections and section points; the layer table beside it when there is
   one */
void defSections(vdm_NASOP2Results* r, const vdm_NASOP2ElemMesh* mesh, std::string* name,
                 std::string* layers, int64_t* total, int64_t* points)
{
    *total = *points = 0;
    layers->clear();
    // Sections of another length do not belong to this mesh, or were never made. The default ones
    // are put in their place before anything is summed.
    if (r->sections.size() != (size_t)mesh->numelem + 1)
        defaultSections(r, mesh);
    vis_IdTran* sect = vis_IdTranBegin();
    if (!sect)
        return;
    vis_IdTranDef(sect, mesh->numelem);
    /* one word for all elements is the table the calls one by one would
       make, at once */
    bool same = true;
    // Compares against the first element and stops at the first difference. A mesh of one kind of
    // element then needs a single call for the whole table.
    for (int i = 2; i <= mesh->numelem && same; i++)
        same = r->sections[(size_t)i] == r->sections[1];
    if (same && mesh->numelem > 0)
        vis_IdTranSetAllId(sect, r->sections[1]);
    std::vector<int> asked;
    const int* counts = nullptr;
    if (mesh->nodecounts.size() == (size_t)mesh->numelem)
        counts = mesh->nodecounts.data();
    else if (mesh->connect && mesh->numelem > 0)
    {
        asked.resize((size_t)mesh->numelem);
        vis_ConnectNumElemNodeArray(mesh->connect, asked.data());
        counts = asked.data();
    }
    for (int i = 1; i <= mesh->numelem; i++)
    {
        int word = r->sections[(size_t)i];
        if (!same)
            vis_IdTranSetId(sect, i, word);
        int c = word & 0xffffff;
        // The low 24 bits of the word are the number of sections. A four-node shell with two
        // fibres adds 2 to the sections and 8 to the section points; where no node counts are
        // known an element counts as one node.
        int nn = counts ? counts[(size_t)i - 1] : 1;
        *total += c;
        *points += (int64_t)c * nn;
    }
    if (!r->sectdict)
        r->sectdict = vsy_DictionaryBegin();
    char text[VDM_NAME_MAX] = "";
    vdm_LibraryDefElemSect(r->library, r->sectdict, &r->numsect, sect, mesh->numelem,
                           mesh->appendindex, text, NULL, NULL);
    *name = text;
    vis_IdTranEnd(sect);
    if (r->lays)
    {
        if (!r->laysdict)
            r->laysdict = vsy_DictionaryBegin();
        char lname[VDM_NAME_MAX] = "";
        int flag = 0;
        vdm_LibraryDefElemLays(r->library, r->laysdict, &r->numlays, r->lays, lname, &flag);
        // The name is handed back when the library set the flag. The text left empty otherwise
        // tells the caller to write no Link.Layers.
        if (flag)
            *layers = lname;
    }
}

} // namespace vdm_nasop2elem

void vdm_NASOP2HistSections(vdm_NASOP2Results* r, const vdm_NASOP2ElemMesh* mesh,
                            const std::vector<vdm_NASOP2HistPlies>& plies, std::string* name,
                            std::string* layers, int64_t* points)
{
    std::vector<int> kept;
    // The sections and layers on the results object belong to the table described last. They are
    // set aside, the fields are used as working space for defSections, and at the end they are put
    // back, so nothing of this call stays behind.
    kept.swap(r->sections);
    vsy_CVect* keptlays = r->lays;
    r->lays = vsy_CVectBegin();
    r->sections.assign((size_t)mesh->numelem + 1, 0);
    if (r->lays)
        vsy_CVectDef(r->lays, mesh->numelem);
    for (const vdm_NASOP2HistPlies& e : plies)
    {
        // Entries outside the mesh or without plies are left out; their elements keep the word 0
        // and so have no section.
        if (e.elem < 1 || e.elem > mesh->numelem || e.ids.empty())
            continue;
        // The ply ids 1, 2 and 3 give type 0 with three sections, and one position for each ply in
        // the layer list.
        vut_packTypeId(0, (int)e.ids.size(), &r->sections[(size_t)e.elem]);
        if (r->lays)
            for (int id : e.ids)
                addPly(r->lays, e.elem, 0, id);
    }
    /* the layer table only where ply ids are not 1, 2, 3 ... in turn */
    if (r->lays)
    {
        int irregular = 0;
        vdm_LayerCompress(r->lays, mesh->numelem, nullptr, &irregular);
        if (!irregular)
        {
            // Ended and set to null, so that defSections sees no layers and writes no layer table.
            vsy_CVectEnd(r->lays);
            r->lays = nullptr;
        }
    }
    int64_t total = 0;
    defSections(r, mesh, name, layers, &total, points);
    // This list was made above and ends here. The kept one goes back only afterwards, otherwise
    // the wrong list would be ended.
    if (r->lays)
        vsy_CVectEnd(r->lays);
    r->lays = keptlays;
    r->sections.swap(kept);
}

void vdm_NASOP2HistElemSections(vdm_NASOP2Results* r, const vdm_NASOP2ElemMesh* mesh,
                                const std::vector<int>& elems, std::string* name,
                                std::string* layers, int64_t* points)
{
    std::vector<int> kept;
    kept.swap(r->sections);
    vsy_CVect* keptlays = r->lays;
    // Set to null before defaultSections, which clears any layer list it finds and would empty the
    // kept one. It also clears the index name, so that is copied and put back as well.
    r->lays = nullptr;
    const std::string keptindex = r->layeredindex;
    defaultSections(r, mesh);
    std::vector<char> listed((size_t)mesh->numelem + 1, 0);
    for (int e : elems)
        if (e >= 1 && e <= mesh->numelem)
            listed[(size_t)e] = 1;
    // Elements outside the list lose their sections. They then add nothing to the sums, while the
    // table still has a word for every element of the mesh.
    for (int i = 1; i <= mesh->numelem; i++)
        if (!listed[(size_t)i])
            r->sections[(size_t)i] = 0;
    int64_t total = 0;
    defSections(r, mesh, name, layers, &total, points);
    r->lays = keptlays;
    r->sections.swap(kept);
    r->layeredindex = keptindex;
}

namespace vdm_nasop2elem
{

/* The faces of the acoustic coupling entries of one state: the face of
   the element that holds the entry's three grids. An entry whose grids lie
   on no face of its element is skipped. Reads the state's data record;
   false on a read error. */
bool acousticFaces(vdm_NASOP2Results* r, const vdm_NASOP2ElemMesh* mesh, const int* ident,
                   std::vector<int>* elems, std::vector<int>* faces)
{
    // The IDENT record has just been read, so the next words are entries: an element id and three
    // grid ids. A width under 4 could not hold them, and the data record is then passed over.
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
                // A grid the model lacks stays at -1 and is meant to match no node of the element,
                // so that its entry finds no face.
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
                // The local arrays hold 64 nodes, so an element with more is left out.
                if (nix > 0 && nix <= 64)
                {
                    vis_ConnectElemNode(mesh->connect, ix, &nix, conn);
                    int nf = 0;
                    vis_ShapeFaceNum(shape, 0, &nf);
                    for (int f = 0; f < nf; f++)
                    {
                        int num = 0, fx[64];
                        vis_ElemFaceNodes(shape, maxi, maxj, maxk, f, &num, fx);
                        // Counts how many of the three grids lie on the face. The inner break lets
                        // a grid count once, even if a node is repeated in a collapsed face. The
                        // first face that reaches three is taken.
                        int hits = 0;
                        for (int k = 0; k < 3; k++)
                            for (int j = 0; j < num && j < 64; j++)
                                if (fx[j] >= 0 && fx[j] < nix && conn[fx[j]] == nodes[k])
                                {
                                    hits++;
                                    break;
                                }
                        if (hits >= 3)
                        {
                            elems->push_back(ix);
                            // Faces are counted from 0 by the shape calls and from 1 in the lists.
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

/* one quantity at element edges or faces: the listed entities of one
   state, their index set unless every element is there */
void entityDataset(vdm_NASOP2Results* r, const char* name, int layout, int k,
                   const vdm_NASOP2ElemDesc& d, const Quals& q, const std::string& text,
                   int64_t pos, const EntityList& el, int id0, int id1, int lt, const float* lv,
                   const int* liv, char text3[3][129])
{
    int count = (int)el.elems.size();
    if (!count)
        return;
    char indexname[VDM_NAME_MAX] = "";
    vis_IdTran* list = vis_IdTranBegin();
    if (list)
    {
        vis_IdTranSetIdEnts(list, count, el.elems.data(), el.nos.data());
        if (!r->elemindexdict)
            r->elemindexdict = vsy_DictionaryBegin();
        vdm_LibraryDefIndex(r->library, r->elemindexdict, &r->numelemindex, el.enttype, list,
                            indexname);
        vis_IdTranEnd(list);
    }
    int prefix = -1;
    vdm_DatasetPrefixCode(kinds[k].prefix, &prefix);
    vdm_Dataset* ds = nullptr;
    // The record length is the components times the node count, or times the number of entities
    // where no node count was gathered. One pressure on two four-node faces gives a length of 8
    // with 2 entities; the acoustic faces give one value each.
    vdm_DatasetDefResultEnt(0, prefix, q.n, q.code, text.c_str(), el.enttype, el.subtype, 0, 0, 0,
                            0, (int64_t)d.ncomp * (el.lrec > 0 ? el.lrec : count), d.ncomp, count,
                            id0, id1, 0, &ds);
    if (!ds)
        return;
    vdm_NASOP2UniqueName(r, ds);
    vdm_NASOP2Desc desc;
    desc.pos = pos;
    desc.layout = layout;
    desc.slot = d.slot;
    desc.ncomp = d.ncomp;
    desc.cplx = 0;
    desc.kind = k;
    desc.index = indexname[0] ? 1 : 0;
    desc.value = d.value;
    vdm_NASOP2AddDataset(r, ds, desc);
    // The links are written for the pressure tables. The acoustic coupling faces have no step or
    // value of their own to point to.
    if (layout == -43)
        vdm_NASOP2LinkAttributes(lt, lv, liv, ds);
    vdm_DatasetSetTitles(ds, text3[0], text3[1], text3[2], "");
    vdm_DatasetSetDataSource(ds, name);
    if (indexname[0])
        vdm_DatasetAddAttributec(ds, "Link.Index", indexname);
}

/* The edge (face) of an element that holds two of its nodes: the only
   one when it has one. Its number from 1 and its node count; false when
   none holds them. */
bool entityOfNodes(vis_Connect* connect, int ix, bool face, int n1, int n2, int* no, int* nn)
{
    int shape = 0, maxi = 0, maxj = 0, maxk = 0, nix = 0;
    vis_ConnectTopology(connect, ix, &shape, &maxi, &maxj, &maxk);
    vis_ConnectNumElemNode(connect, ix, &nix);
    if (nix <= 0 || nix > 64)
        return false;
    int conn[64];
    vis_ConnectElemNode(connect, ix, &nix, conn);
    int count = 0;
    if (face)
        vis_ShapeFaceNum(shape, 0, &count);
    else
        vis_ShapeEdgeNum(shape, 0, &count);
    for (int k = 0; k < count; k++)
    {
        int num = 0, at[64];
        if (face)
            vis_ElemFaceNodes(shape, maxi, maxj, maxk, k, &num, at);
        else
            vis_ElemEdgeNodes(shape, maxi, maxj, maxk, k, &num, at);
        if (num <= 0 || num > 64)
            continue;
        bool h1 = false, h2 = false;
        // The shape calls give positions within the element, counted from 0, which are looked up
        // in its node list. Positions outside the list are passed over.
        for (int j = 0; j < num; j++)
            if (at[j] >= 0 && at[j] < nix)
            {
                h1 = h1 || conn[at[j]] == n1;
                h2 = h2 || conn[at[j]] == n2;
            }
        // The first edge or face with both nodes wins. Where an element has a single one it is
        // taken without looking at the nodes.
        if (count == 1 || (h1 && h2))
        {
            *no = k + 1;
            *nn = num;
            return true;
        }
    }
    return false;
}

/* Pressures on element edges and faces: the entries of the states of the
   first state's word 5 name the element and two of its grids, which find
   the edge or face; the table code tells the kinds. False on a read
   error. */
bool pressureScan(vdm_NASOP2Results* r, const vdm_NASOP2ElemMesh* mesh, int64_t start,
                  EntityList* edges, EntityList* faces, vdm_NASOP2ElemClassOut* c)
{
    edges->enttype = 2;
    faces->enttype = 3;
    edges->subtype = faces->subtype = 1;
    bool first = true, traction = false;
    int word5 = 0, code = 0;
    eachEntry(r, start, true, [&](const int* w, const int* e, int n) {
        // The first record sets the state and the table code. Records with another word 5 belong
        // to later states, whose entities are taken to be the same, so they are not gathered
        // again.
        if (first)
        {
            word5 = w[4];
            code = w[1] % 1000;
            first = false;
        }
        if (w[4] != word5)
            return;
        // Codes 1 and 4 of word 6 are faces, 4 with tractions beside the pressure. Other codes are
        // edges.
        bool onfaces = w[5] == 1 || w[5] == 4;
        if (w[5] == 4)
            traction = true;
        // The two grid ids are at the indices 5 and 6 for a face and at 3 and 4 for an edge, so a
        // shorter entry is refused before they are read.
        int g = onfaces ? 5 : 3;
        if (n <= g + 1 || !mesh->elemindex || !mesh->connect || !r->nodeindex)
            return;
        auto it = mesh->elemindex->find(e[0] / 10);
        auto a = r->nodeindex->find(e[g]);
        auto b = r->nodeindex->find(e[g + 1]);
        int no = 0, nn = 0;
        if (it != mesh->elemindex->end() && a != r->nodeindex->end() &&
            b != r->nodeindex->end() &&
            entityOfNodes(mesh->connect, it->second, onfaces, a->second, b->second, &no, &nn))
        {
            EntityList* el = onfaces ? faces : edges;
            el->elems.push_back(it->second);
            el->nos.push_back(no);
            // Pressures are given at the nodes, so the record length grows with the nodes of the
            // entity. A four-node face adds 4.
            el->lrec += nn;
        }
    });
    if (vdm_NASLibioError(r->io))
        return false;
    c->descs.clear();
    // Other table codes leave the descriptors empty, and the caller then passes over the table.
    if (code != 77 && code != 100)
        return true;
    bool v77 = code == 77;
    if (!edges->elems.empty())
    {
        // The loc value 2 or 3 later tells descriptorDatasets whether to use the list of edges or
        // that of faces. The pressure is at word 1 and the traction, which exists on faces alone,
        // at word 7.
        vdm_NASOP2ElemDesc d(v77 ? 67 : 89, 1, 1);
        d.loc = 2;
        c->descs.push_back(d);
    }
    if (!faces->elems.empty())
    {
        vdm_NASOP2ElemDesc d(v77 ? 66 : 88, 1, 1);
        d.loc = 3;
        c->descs.push_back(d);
        if (traction)
        {
            vdm_NASOP2ElemDesc t(v77 ? 86 : 90, 7, 3);
            t.loc = 3;
            c->descs.push_back(t);
        }
    }
    return true;
}

/* a force balance quantity at the grid points */
void gpfNode(vdm_NASOP2Results* r, const vdm_NASOP2ElemMesh* mesh, const char* name, int k,
             const vdm_NASOP2ElemDesc& d, const Quals& q, const std::string& text, int cplx,
             int category, int id0, int id1, int64_t pos, int lt, const float* lv,
             const int* liv, char text3[3][129], const vdm_NASOP2Random& rnd)
{
    int prefix = -1;
    vdm_DatasetPrefixCode(kinds[k].prefix, &prefix);
    // Only vectors and six-component values can refer to a coordinate system, and not when the
    // random table names single components.
    bool cid = mesh->nodesys && (d.ncomp == 3 || d.ncomp == 6) && rnd.count == 0;
    int form = cplx;
    // One bit of the convention word asks for complex values in a single dataset. Form 1 then has
    // part 5. Without the bit the real part keeps form 1 and a second dataset with part 3 holds
    // the imaginary values.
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
    char imag[VDM_NAME_MAX] = "";
    // The partner's name is derived after the first name has been made unique, so that the two
    // still belong together.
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
    if (!pair)
        return;
    vdm_Dataset* im = nullptr;
    vdm_DatasetDefResult(0, prefix, q.n, q.code, text.c_str(), 0, form + 2, category,
                         cid ? 1 : 0, d.ncomp, r->numnode, id0, id1, 0, &im);
    if (!im)
        return;
    vdm_DatasetSetName(im, imag);
    // The partner is read from the same position and word as the first dataset; only the complex
    // part in its descriptor differs.
    desc.cplx = form + 2;
    vdm_NASOP2AddDataset(r, im, desc);
    vdm_NASOP2LinkAttributes(lt, lv, liv, im);
    vdm_DatasetSetTitles(im, text3[0], text3[1], text3[2], "");
    vdm_DatasetSetDataSource(im, name);
}

/* word k of the entry just read, as a real */
float entryReal(vdm_NASOP2Results* r, int k)
{
    // The value belongs to the last entry read, so this has to be called from within fn, before
    // the walk reads on. Callers test the entry width first.
    float v = 0.0f;
    vdm_NASLibioGetFloat(r->io, k, 1, &v);
    return v;
}

} // namespace vdm_nasop2elem

void vdm_NASOP2AcousticKinds(bool pressure, std::vector<vdm_NASOP2ElemDesc>* descs)
{
    // The three quantities follow each other in the entry: acceleration from word 1, velocity from
    // word 4 and the pressure at word 7. The pressure is asked for separately because some tables
    // have none.
    descs->push_back({61, 1, 3});
    descs->push_back({60, 4, 3});
    if (pressure)
        descs->push_back({62, 7, 1});
}

namespace vdm_nasop2elem
{

/* The stress pre-scan: the entries up to the third state of the first
   element type tell which further quantities the table carries. */
void stressKinds(vdm_NASOP2Results* r, const vdm_NASOP2ElemMesh* mesh, const char* name,
                 int64_t start, vdm_NASOP2ElemClassOut* c, Flags* f)
{
    bool nx = r->family == 7;
    bool maximum = is(name, "OES1MX  ");
    bool rvmtable = is(name, "OESXRMS1") || is(name, "OESXNO1 ");
    bool real = c->cplx == 0 && c->random == 0;
    bool margin = false, rvm = false;
    bool acousticentry = false, structentry = false, pressure = false;
    // Composite tables and models with sections leave section words from an earlier description.
    // These layouts need the plain ones, so they are made anew.
    if ((c->layout == -25 || c->layout == -3) && (r->layered || mesh->sectioned))
        defaultSections(r, mesh);
    // The two force layouts -27 and -21 are scanned in solution 401 and left alone in others. For
    // the rest the marks below come from the entries.
    if (!((c->layout == -27 || c->layout == -21) && r->sol != 401))
    {
        f->centroid = f->barend = false;
        eachEntryWhile(r, start, false, [&](const int* w, const int* e, int n) {
            int t = w[2];
            if (centroidType(r, t, false))
                f->centroid = true;
            if ((t == 1 || t == 3 || t == 10) && n > 3)
            {
                r->rods++;
                // Rods have room for a torsion stress whether or not they carry one. The quantity
                // is declared when some entry scanned has a value other than zero there.
                if (entryReal(r, 3) != 0.0f)
                    f->torsion = true;
            }
            if (nx && t == 363)
                f->barend = f->axial = f->torsion = true;
            if (t == 34)
            {
                f->axial = true;
                // The safety margin is compared as an integer: the integer 1 means that there is
                // none, any other content is a real margin. Complex and random tables have no
                // margins.
                if (real && n > 8 && e[8] != 1)
                    margin = true;
            }
            if (t == 100)
            {
                f->axial = true;
                if (real && n > 9 && e[9] != 1)
                    margin = true;
            }
            if ((t == 69 || t == 2) && real && ((n > 9 && e[9] != 1) || (n > 10 && e[10] != 1)))
                margin = true;
            if (c->cplx == 0 && maximum &&
                (anyOf(t, {67, 68, 39, 33, 74, 75, 64, 82, 70, 144, 237}) || (nx && t == 255)))
                f->principal = true;
            if (c->cplx == 0 && t == 144)
                f->shellvm = true;
            if (nx && ((t >= 341 && t <= 346) || (t >= 300 && t <= 303)))
                f->famvm = true;
            if (rvmtable && n > 17 && e[17] != 0)
                rvm = true;
            if (mesh->acoustic)
            {
                if (t >= 76 && t <= 79)
                {
                    // Types 76 to 79 are the fluid elements of an acoustic model. A -1 in the
                    // tenth word marks an entry without pressure, and a single entry with one is
                    // enough to declare it.
                    acousticentry = true;
                    if (!(n > 9 && e[9] == -1))
                        pressure = true;
                }
                else
                    structentry = true;
            }
            /* beyond its first entry a subtable of other types tells
               nothing more */
            return anyOf(t, {1, 3, 10, 34, 100, 69, 2}) || rvmtable || mesh->acoustic;
        });
    }
    // The table keeps the descriptors its header gave and takes none of the extra ones.
    if (is(name, "RSFAIL1 "))
        return;
    if (f->torsion)
        c->descs.push_back({3, 1, 1});
    if (f->axial)
        c->descs.push_back({46, 5, 1});
    if (margin)
    {
        c->descs.push_back({32, 2, 1});
        c->descs.push_back({33, 3, 1});
    }
    // The two marks share the von Mises quantity so that it is not declared twice. The principal
    // values come with the maximum tables alone.
    if (f->principal || f->famvm)
    {
        c->descs.push_back({2, 4, 1});
        if (f->principal)
            c->descs.push_back({4, 2, 3});
    }
    if (f->shellvm && (r->convention & 0x20))
        c->descs.push_back({80, 7, 1});
    if (rvm)
        c->descs.push_back({2, 11, 1});
    /* a model with fluid elements: the fluid's entries give the acoustic
       quantities, and without structural entries nothing else */
    if (mesh->acoustic)
    {
        // Cleared before the acoustic kinds are added; in the other order they would be lost with
        // the rest. A table that has both sorts of entries keeps both sets.
        if (!structentry)
            c->descs.clear();
        if (acousticentry)
            vdm_NASOP2AcousticKinds(pressure, &c->descs);
    }
}

/* Nonlinear stresses: the element types of the states tell the kinds. */
void nonlinearKinds(vdm_NASOP2Results* r, int64_t start, vdm_NASOP2ElemClassOut* c)
{
    bool nx = r->family == 7;
    bool gap = false, bush = false, cont = false, plast = false;
    // The types fall into four groups: gaps, bushes, continuum elements and those with plastic and
    // creep strain. The entries are not read, since the type alone tells which quantities exist.
    eachIdent(r, start, false, [&](const int* w) {
        int t = w[2];
        if (t == 86)
            gap = true;
        if ((t >= 224 && t <= 226) || t == 40)
            bush = true;
        if (t == 201 || t == 202 || (t >= 204 && t <= 223) ||
            (nx && (t == 257 || t == 258 || (t >= 261 && t <= 264) || t == 266 ||
                    (t >= 291 && t <= 298))))
            cont = true;
        if (anyOf(t, {85, 98, 172, 173}) || (t >= 87 && t <= 94) ||
            (nx && (anyOf(t, {240, 241, 254, 256, 281}) || (t >= 246 && t <= 249) ||
                    (t >= 283 && t <= 285) || (t >= 287 && t <= 290))))
            plast = true;
    });
    c->descs.clear();
    if (gap)
    {
        c->descs.push_back({34, 1, 3});
        c->descs.push_back({35, 4, 3});
    }
    if (bush)
        c->descs.push_back({44, 1, 8});
    // The last two groups share the nonlinear stress at word 1 and strain at word 10. Plastic and
    // creep strain, at the words 8 and 9, belong to the last group.
    if (cont || plast)
    {
        c->descs.push_back({38, 1, 6});
        c->descs.push_back({39, 10, 6});
        if (plast)
        {
            c->descs.push_back({6, 8, 1});
            c->descs.push_back({7, 9, 1});
        }
    }
    // No known type in the table means nothing to describe, and layout 0 says so.
    c->layout = c->descs.empty() ? 0 : -28;
}

/* Walks a table whose entries begin with three words and go on for as
   many as those tell: more(ident, head) gives that count, or -1 to leave
   the rest of the record. False on a read error. */
bool eachHeadedEntry(vdm_NASOP2Results* r, int64_t start,
                     const std::function<int64_t(const int*, const int*)>& more)
{
    vdm_NASLibio* io = r->io;
    vdm_NASLibioSeek(io, start);
    int ident[IDENT];
    float reals[IDENT];
    bool ok = true;
    for (;;)
    {
        int count = 0;
        if (!vdm_NASOP2ReadIdent(io, ident, reals, &count))
            break;
        int status = 0, failed = 0;
        for (;;)
        {
            int e[3] = {0, 0, 0}, nread = 0;
            vdm_NASLibioReadData(io, e, 3, 0, &nread, &status, &failed);
            if (failed || nread < 3)
                break;
            // The count can be 0, and the next head is then read at once. A negative count ends
            // the record here and the skip below passes over its remaining words.
            int64_t n = more(ident, e);
            if (n < 0 || status != 0 || (n > 0 && !dropWords(io, n, &status, &failed)) ||
                status != 0)
                break;
        }
        if (failed)
        {
            ok = false;
            break;
        }
        // The loop above can leave a record in its middle, with status 0. The rest must then be
        // passed over, or the next IDENT would be read from data words.
        if (status == 2 || (status == 0 && !vdm_NASOP2SkipRecord(io)))
            break;
    }
    vdm_NASLibioSeek(io, start);
    return ok && vdm_NASLibioError(io) == 0;
}

/* Cohesive damage: entries of 3 words (element, damage law, value count)
   and the values of their element type; the last count of each law
   gives its quantity. False on a read error. */
bool cohesiveLaws(vdm_NASOP2Results* r, int64_t start, vdm_NASOP2ElemClassOut* c)
{
    int counts[4] = {0, 0, 0, 0};
    int extra = 0;
    bool ok = eachHeadedEntry(r, start, [&](const int* w, const int* e) -> int64_t {
        // How many words follow a head is fixed by the element type, 32 or 24, and not by the
        // value count in the head. The number carries over to records of other types.
        if (w[2] == 335)
            extra = 32;
        else if (w[2] == 336)
            extra = 24;
        if (e[1] >= 1 && e[1] <= 3)
            counts[e[1]] = e[2];
        return extra;
    });
    static const char* const law[4] = {nullptr, "POLY", "BITR", "EXPO"};
    for (int k = 1; k <= 3; k++)
        if (counts[k] > 0 && counts[k] <= 4096)
        {
            // The law enters the dataset name as text, and its number goes into the descriptor so
            // that a reader can pick the entries of that law.
            vdm_NASOP2ElemDesc d(68, 1, counts[k]);
            d.text = law[k];
            d.value = k;
            c->descs.push_back(d);
        }
    return ok;
}

/* Material state variables: per entry the element, its material and the
   number of variables, then the values at the element's corners. Each
   material gives one quantity of its last count, in the order met. False
   on a read error. */
bool stateVariables(vdm_NASOP2Results* r, const vdm_NASOP2ElemMesh* mesh, int64_t start,
                    vdm_NASOP2ElemClassOut* c)
{
    std::vector<std::pair<int, int>> mats;
    bool ok = eachHeadedEntry(r, start, [&](const int* w, const int* e) -> int64_t {
        // A count out of range cannot give a length for the entry, so the rest of the record is
        // left.
        if (e[2] < 0 || e[2] > 100000)
            return -1;
        int corners = 0;
        if (mesh->elemindex && mesh->connect)
        {
            auto it = mesh->elemindex->find(e[0]);
            if (it != mesh->elemindex->end())
            {
                int shape = 0, maxi = 0, maxj = 0, maxk = 0;
                vis_ConnectTopology(mesh->connect, it->second, &shape, &maxi, &maxj, &maxk);
                static const int bycorner[8] = {1, 2, 3, 4, 4, 5, 6, 8};
                corners = shape >= 0 && shape < 8 ? bycorner[shape] : 0;
            }
        }
        /* an element the model lacks leaves the length of its values
           unknown: the rest of the record is passed over */
        if (!corners)
            return -1;
        auto m = std::find_if(mats.begin(), mats.end(),
                              [&](const std::pair<int, int>& x) { return x.first == e[1]; });
        if (m == mats.end())
            mats.push_back({e[1], e[2]});
        else
            m->second = e[2];
        // Type words 2 and 34 have f = 4, all others 1. Three variables at eight corners with f =
        // 1 take ((3 * 2 + 2) * 1 + 1) * 8 = 72 words after the head, with f = 4 it is 264. A
        // wrong length would shift all later entries of the record.
        int f = (w[2] & ~0x20) == 2 ? 4 : 1;
        return (((int64_t)e[2] * 2 + 2) * f + 1) * corners;
    });
    if (!ok)
        return false;
    for (const auto& m : mats)
        if (m.second > 0)
        {
            // The first word before the values is passed over by the slot 2. The material is part
            // of the name, so that two materials with the same count stay apart.
            vdm_NASOP2ElemDesc d(77, 2, m.second);
            d.text = "Material=" + std::to_string(m.first);
            d.value = m.first;
            c->descs.push_back(d);
        }
    return true;
}
} // namespace vdm_nasop2elem

namespace vdm_nasop2elem
{
/* the descriptors a table's class makes, read from the table where its
   class needs that; false when the table cannot be read */
bool classDescriptors(vdm_NASOP2Results* r, const vdm_NASOP2ElemMesh* mesh, const char* name,
                      int cls, const int* ident, int64_t start, vdm_NASOP2ElemClassOut& c,
                      bool& matsys, EntityList& edges, EntityList& faces)
{
    vdm_NASLibio* io = r->io;
    switch (cls)
    {
    // For these classes the header's descriptors stand for now and are refined by
    // refineDescriptors afterwards.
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
        // The caller has read the first IDENT record and has not moved since, so the reader stands
        // at its data. No other scan may come between.
        if (n >= 4 && n <= 4096)
        {
            std::vector<int> e((size_t)n);
            int status = 0, failed = 0, nread = 0;
            for (;;)
            {
                vdm_NASLibioReadData(io, e.data(), n, 0, &nread, &status, &failed);
                if (failed || nread < n)
                    break;
                char label[9];
                // The label is eight characters in two words, which are fetched four characters at
                // a time and closed by hand.
                vdm_NASLibioGetChars(io, 2, label);
                vdm_NASLibioGetChars(io, 3, label + 4);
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
        // With heat results the element entries hold one flow value, otherwise six force
        // components. A label not known above counts as an element's name.
        bool structural = c.thermal == 0 || c.thermal == 2 || c.thermal == 3;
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
        // One word of the entry is the id, the rest are values. A width of 5 gives four components
        // with the short list of names, a width of 7 six with the long one.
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
        c.descs.clear();
        c.layout = 0;
        if (is(name, "ODAMGPFE"))
            c.descs.push_back({74, 1, 1}), c.layout = -47;
        else if (is(name, "ODAMGPFS"))
            c.descs.push_back({75, 1, 1}), c.layout = -47;
        else if (is(name, "ODAMGCZD"))
        {
            if (!cohesiveLaws(r, start, &c))
                return false;
            c.layout = -44;
        }
        else if (is(name, "ODAMGCZR") || is(name, "ODAMGCZT"))
        {
            // For the types 353 and 354 an entry begins with the slip vector, and its second word
            // can mark material systems. As soon as another type occurs the normal value is
            // declared too, at word 1, with the vector at word 2.
            bool mixed = false;
            eachEntry(r, start, true, [&](const int* w, const int* e, int n) {
                if ((w[2] == 353 || w[2] == 354) && n > 1 && e[1] != 0)
                    matsys = true;
                else if (w[2] != 353 && w[2] != 354)
                    mixed = true;
            });
            bool sep = is(name, "ODAMGCZR");
            if (mixed)
            {
                c.descs.push_back({sep ? 69 : 71, 1, 1});
                c.descs.push_back({sep ? 70 : 72, 2, 3});
            }
            else
                c.descs.push_back({sep ? 70 : 72, 1, 3});
            c.layout = -45;
        }
        break;
    case 13:
        c.descs.clear();
        c.eip = is(name, "OUMATG  ") ? 1 : 0;
        if (!stateVariables(r, mesh, start, &c))
            return false;
        c.layout = c.descs.empty() ? 0 : -49;
        if (mesh->sectioned)
            defaultSections(r, mesh);
        break;
    case 10:
        if (!pressureScan(r, mesh, start, &edges, &faces, &c))
            return false;
        c.layout = c.descs.empty() ? 0 : -43;
        break;
    case 14:
        /* the faces and the one descriptor come with each state */
        c.descs.clear();
        // The descriptors stay empty on purpose. Each state finds its own faces and makes its
        // descriptor then, which is why the caller's test for empty descriptors makes an exception
        // for this layout.
        c.layout = -60;
        break;
    case 15:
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
    case 6:
        // The header gives no descriptors for these tables; they come entirely from the element
        // types met.
        nonlinearKinds(r, start, &c);
        if (c.layout != 0 && (r->layered || mesh->sectioned))
            defaultSections(r, mesh);
        break;
    default:
        c.layout = 0;
        break;
    }
    return true;
}

/* the descriptors of stress, strain, force and composite tables follow
   what their entries hold; false when a composite table cannot be read */
bool refineDescriptors(vdm_NASOP2Results* r, const vdm_NASOP2ElemMesh* mesh, const char* name,
                       int cls, int second, bool nx, int64_t start, vdm_NASOP2ElemClassOut& c,
                       Flags& f)
{
    // The error tables are left out, because their descriptors from the header are complete.
    if (c.layout != 0 && cls == 3 && strncmp(name, "OERR", 4) != 0)
        stressKinds(r, mesh, name, start, &c, &f);
    else if (cls == 4)
    {
        std::vector<vdm_NASOP2ElemDesc> all;
        bool rods = false;
        // A strain table can mix shells with curvatures and solids without. Each record is
        // therefore classified by itself and every kind found is kept once, while the layout and
        // the other settings are those of the last record seen.
        eachIdent(r, start, true, [&](const int* w) {
            vdm_NASOP2ElemClassOut k;
            vdm_NASOP2ClassifyElem(r, name, w, second, &k);
            for (const auto& d : k.descs)
                if (std::none_of(all.begin(), all.end(),
                                 [&](const vdm_NASOP2ElemDesc& e) { return e.kind == d.kind; }))
                    all.push_back(d);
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
            if (t == 1 || t == 3 || t == 10)
                rods = true;
            if (nx && ((t >= 341 && t <= 346) || (t >= 300 && t <= 303)))
                f.famvm = true;
        });
        /* rods carry a torsion strain only when some entry has one */
        if (rods && !f.torsion)
            eachEntry(r, start, false, [&](const int* w, const int*, int n) {
                if ((w[2] == 1 || w[2] == 3 || w[2] == 10) && n > 3 && entryReal(r, 3) != 0.0f)
                    f.torsion = true;
            });
        // The gathered kinds replace those of the first header; the torsion, axial and von Mises
        // strains are then added behind them.
        c.descs = all;
        if (f.torsion)
            c.descs.push_back({49, 1, 1});
        if (f.axial)
            c.descs.push_back({50, 5, 1});
        if (f.famvm)
            c.descs.push_back({63, 4, 1});
        if ((c.layout == -25 || c.layout == -3) && (r->layered || mesh->sectioned))
            defaultSections(r, mesh);
    }
    else if (c.layout != 0 && cls == 7 && mesh->acoustic && c.thermal != 1)
        stressKinds(r, mesh, name, start, &c, &f);
    else if (c.layout != 0 && cls == 7)
    {
        if (c.thermal == 1)
        {
            // Noted on the results object, because later force and balance tables without a
            // thermal mark look at it to know that they hold heat flow.
            r->heatflux |= is(name, "HOEF1   ");
            /* boundary faces may come in any state: the whole table */
            eachIdent(
                r, start, false,
                [&](const int* w) {
                    if (w[2] >= 107 && w[2] <= 109)
                        f.heatfaces = true;
                },
                true);
            if (f.heatfaces)
                c.descs.push_back({30, 1, 1});
            /* a heat-flux table followed by the element forces of the same
               run describes nothing itself */
            if (is(name, "HOEF1   ") && mesh->nextname &&
                (is(mesh->nextname, "OEF1    ") || is(mesh->nextname, "OEF1X   ")))
                c.descs.clear();
        }
        else
            eachIdent(r, start, false, [&](const int* w) {
                if (centroidType(r, w[2], true))
                    f.centroid = true;
            });
    }
    // Done after the branches above, for the counting can clear the layout or the complex form and
    // adds the interlaminar quantity to the descriptors.
    if (c.layout != 0 && cls == 5 && mesh->numelem > 0)
    {
        /* a composite table that cannot be read through declares nothing */
        if (!layeredScan(r, mesh, name, start, &c, &f))
            return false;
    }
    return true;
}

/* the subcase a state belongs to, with its solution type and bolt
   sequence noted */
int stateSubcase(vdm_NASOP2Results* r, const vdm_NASOP2ElemClassOut& c, int thermal,
                 const int* ident, bool energy, bool nx)
{
    int subcase = ident[3];
    vdm_NASOP2SolutionType(r, subcase, c.approach, thermal);
    // The bolt sequence becomes part of the dataset names, the state keys and the rotation angle
    // keys. It is set back to 0 for states without one, so that no name keeps the last bolt.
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
    // Some energy tables do not carry a usable subcase, so they go to the first one.
    // addLaterPositions applies the same rule, and the two must stay alike for the keys to match.
    if ((energy && (c.approach == 7 || c.approach == 8)) ||
        (r->family == 6 && c.layout == -2 && subcase == 0))
        subcase = r->firstsubcase;
    return subcase;
}

/* a state's index within its subcase and the values that link it */
struct StateLink
{
    // The index is the second id of the dataset. With lt 0 there is no link; lv has the real
    // values, such as a time, and liv integer ones.
    int index = 0;
    int lt = 0;
    float lv[3] = {0.0f, 0.0f, 0.0f};
    int liv[2] = {0, 0};
};

/* n counts the states of the first descriptor's kind in the subcase,
   states every state of the table */
StateLink stateLink(vdm_NASOP2Results* r, const vdm_NASOP2ElemClassOut& c,
                    const vdm_NASOP2Approach& ap, int linktype, bool energy, const char* name,
                    const vdm_NASOP2Random& rnd, const int* ident, const float* reals, int count,
                    int n, int states)
{
    StateLink sl;
    const int a = c.approach;
    // Approach 1 has one state a subcase. The approaches with a running variable number their
    // states by n, as do energy tables of approach 7 and 8. The others take the step from the
    // header, or word 5 when that word is 0.
    if (a == 1)
        sl.index = 1;
    else if (a == 5 || a == 6 || a == 10 || a == 12 || a == 15 || (energy && (a == 7 || a == 8)))
        sl.index = n;
    else
        sl.index = ident[ap.stepword] ? ident[ap.stepword] : ident[4];
    sl.lt = linktype;
    if (sl.lt)
    {
        // Energy and force balance records have their eigenvalue words at fixed places, whatever
        // the approach says.
        if ((energy || c.layout == -5) && (sl.lt == 4 || sl.lt == 7))
        {
            sl.lv[0] = reals[13];
            sl.lv[1] = reals[14];
        }
        else if ((energy || c.layout == -5) && a == 8 && r->linkvalues.count(sl.index))
        {
            /* a post-buckling state's load factor, as the tables before
               gave it: these records hold none */
            sl.lv[0] = r->linkvalues[sl.index];
        }
        else if (sl.lt == 5)
            sl.liv[0] = ident[ap.linkword];
        else
        {
            int nv = sl.lt == 7 ? 2 : (sl.lt == 8 ? 3 : 1);
            // The link type sets how many values there are: two for 7, three for 8, otherwise one.
            // The second condition keeps the reading within the words that the IDENT record really
            // had.
            for (int k = 0; k < nv && ap.linkword + k < count; k++)
                sl.lv[k] = reals[ap.linkword + k];
            // Kept for the energy and balance tables of the same subcase, which look the value up
            // by index. For approach 1 the key is the subcase.
            r->linkvalues[a == 1 ? ident[3] : sl.index] = sl.lv[0];
        }
        if (r->racode == 5 || r->racode == 6)
            vdm_NASOP2NodeDof(r, r->racode, states, sl.liv);
        // Here the index follows from the value itself instead of the running count.
        if ((a == 6 || a == 10) && c.layout != -2)
            sl.index = vdm_NASOP2LinkStep(r, sl.lv[0]);
    }
    if ((rnd.word27 &&
         (rnd.count == 1 || rnd.word27 == 7 || rnd.word27 == 8 || rnd.word27 == 9)) ||
        isAny(name, {"OESXRMS1", "OESXRM1C", "OESXNO1 ", "OESXNO1C"}))
    {
        // A statistic over all frequencies, such as an RMS value, belongs to no single state. It
        // gets index 0 and no link.
        sl.index = 0;
        sl.lt = 0;
    }
    return sl;
}

/* the items of the qualifier text are joined with commas, so that every
   name can be parsed back */
std::string qualifierText(const vdm_NASOP2Results* r, const vdm_NASOP2ElemClassOut& c,
                          const int* ident, int stepmark)
{
    std::string qtext;
    if (r->rotorflag)
        vdm_NASOP2AddText(qtext, r->rotortext);
    if (r->cycleflag)
        vdm_NASOP2AddText(qtext, "DesignCycle=" + std::to_string(r->cycle));
    if (r->family == 6)
    {
        // In family 6 the design cycle stands in the header, in a different word for energy tables
        // than for the others; 0 means none and adds no text.
        int dc = c.layout == -2 ? ident[7] : ident[11];
        if (dc)
            vdm_NASOP2AddText(qtext, "DesignCycle=" + std::to_string(dc));
    }
    if (stepmark)
        vdm_NASOP2AddText(qtext, "Step=" + std::to_string(stepmark));
    vdm_NASOP2AddText(qtext, r->bolttext);
    return qtext;
}

/* one state of an element table, as its descriptors' datasets are made
   from it */
struct StateRun
{
    // Bundles what descriptorDatasets needs. It mostly holds references and pointers to locals of
    // vdm_NASOP2DefElemSort1, so it lives for one state only. It is filled by position there, so a
    // new member must go to the same place in both lists.
    vdm_NASOP2Results* r;
    const vdm_NASOP2ElemMesh* mesh;
    const char* name;
    const vdm_NASOP2ElemClassOut& c;  /* the table's */
    const vdm_NASOP2ElemClassOut& sc; /* the state's */
    const Flags& f;
    bool nx, matsys;
    const int* ident;
    const vdm_NASOP2Random& rnd;
    int nraq;
    const int* raq;
    const std::string& qtext;
    const int* ids;
    int subcase, a, stepmark, category;
    int64_t pos;
    const EntityList& acoustic;
    const EntityList& edges;
    const EntityList& faces;
    int lt;
    const float* lv;
    const int* liv;
    char (*text3)[129];
    // These four outlive the state: the section table is made by the first dataset that needs it
    // and shared by the later ones.
    std::string& sectname;
    std::string& laysname;
    int64_t& secttotal;
    int64_t& sectpoints;
};

/* what every element-class dataset's reading needs of its subtable and
   of the class's output flags */
vdm_NASOP2Desc classDesc(int64_t pos, int layout, int kind, const vdm_NASOP2ElemDesc& d,
                         const vdm_NASOP2ElemClassOut& sc)
{
    // The fields not set here, such as the section, the index and the element mark, keep their
    // defaults until the caller fills them.
    vdm_NASOP2Desc desc;
    desc.pos = pos;
    desc.layout = layout;
    desc.slot = d.slot;
    desc.ncomp = d.ncomp;
    desc.cplx = sc.cplx;
    desc.kind = kind;
    desc.curv = sc.curv;
    desc.random = sc.random;
    desc.vonmises = sc.vonmises;
    return desc;
}

/* the datasets of one descriptor of a state (a real one and, for complex
   values, its partner), with their qualifiers, links and attributes */
void descriptorDatasets(StateRun& st, const vdm_NASOP2ElemDesc& d)
{
    vdm_NASOP2Results* r = st.r;
    const vdm_NASOP2ElemMesh* mesh = st.mesh;
    const char* name = st.name;
    const vdm_NASOP2ElemClassOut& c = st.c;
    const vdm_NASOP2ElemClassOut& sc = st.sc;
    const Flags& f = st.f;
    const bool nx = st.nx, matsys = st.matsys;
    const int* ident = st.ident;
    const vdm_NASOP2Random& rnd = st.rnd;
    const int nraq = st.nraq;
    const int* raq = st.raq;
    const std::string& qtext = st.qtext;
    const int* ids = st.ids;
    const int subcase = st.subcase, a = st.a, stepmark = st.stepmark, category = st.category;
    const int64_t pos = st.pos;
    const EntityList& acoustic = st.acoustic;
    const EntityList& edges = st.edges;
    const EntityList& faces = st.faces;
    const int lt = st.lt;
    const float* lv = st.lv;
    const int* liv = st.liv;
    char(*text3)[129] = st.text3;
    std::string& sectname = st.sectname;
    std::string& laysname = st.laysname;
    int64_t& secttotal = st.secttotal;
    int64_t& sectpoints = st.sectpoints;
    int k = d.kind;
    // Kind 0 and numbers beyond the table have no prefix and declare nothing. This test must come
    // before the kinds table is used.
    if (k <= 0 || k >= 91)
        return;
    Quals q;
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
    // A copy, because the cyclic part, the law or the material added below belongs to this
    // descriptor alone, while the state's text is used again for the next.
    std::string text = qtext;
    if ((ident[22] == 2 || ident[22] == 3) && nx && r->version >= 11.0f)
        vdm_NASOP2CyclicQual(ident[22], ident[25], ident[26], &q, text);
    int id0 = ids[0], id1 = ids[1];
    if (sc.straintype >= 1 && sc.straintype <= 5)
    {
        static const char* const st[6] = {nullptr,  "ELAST", "THERMAL",
                                          "PLAST",  "CREEP", "INITIAL"};
        q.add(st[sc.straintype]);
        // An initial strain belongs to no state, so both ids are dropped.
        if (sc.straintype == 5)
            id0 = id1 = 0;
    }
    if (sc.eip)
        q.add("EIP");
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
        // In the maximum tables the subcase number tells the sort of result: 1 is the maximum and
        // 2 the RMS.
        if (subcase == 1)
            q.add("MAXIMUM");
        else if (subcase == 2)
            q.add("RMS");
    }
    if (stepmark && a == 2)
        q.add("VIBE");
    vdm_NASOP2AddText(text, d.text);
    // These quantities hold for the whole run rather than for a state, so their names carry no
    // ids.
    if (c.layout == -62 || c.layout == -63)
        id0 = id1 = 0;
    int strainattr = (d.ncomp == 6 && strain) || strcmp(kinds[k].prefix, "SEK") == 0 ? 2 : 0;
    int cid = 0;
    // A coordinate system makes sense for values of several components that are neither picked by
    // a random table nor named one by one. Material systems, found by the cohesive scan, go before
    // element systems.
    if ((mesh->elemsys || matsys) && d.ncomp > 1 && rnd.count == 0 &&
        d.compnames.empty() && c.layout != -63 && c.layout != -64)
        cid = matsys ? 2 : 1;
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
        entityDataset(r, name, L, k, d, q, text, pos, acoustic, 0, 0, lt, lv, liv, text3);
        return;
    }
    if (L == -43)
    {
        entityDataset(r, name, L, k, d, q, text, pos, d.loc == 2 ? edges : faces, id0,
                      id1, lt, lv, liv, text3);
        return;
    }
    // The constraint, load and total forces of a balance table are given at the grids. Its element
    // forces, kind 10 or 31, go on below and lie at the element's nodes.
    if (k >= 40 && k <= 43)
    {
        gpfNode(r, mesh, name, k, d, q, text, sc.cplx, category, id0, id1, pos, lt, lv,
                liv, text3, rnd);
        return;
    }
    if (L == -29)
    {
        /* element scaling factors are named by their subtitle, as the
           grids' scaling vectors are */
        std::string sub;
        // The subtitle has its first 8 characters cut off and its trailing part trimmed, and
        // blanks become underscores, so "SCALE   SET A" gives the name part SET_A.
        if (strlen(text3[1]) > 8)
        {
            char t[129];
            vdm_TrimFixedText(text3[1] + 8, 120, t);
            sub = t;
            std::replace(sub.begin(), sub.end(), ' ', '_');
        }
        int prefix = -1;
        vdm_DatasetPrefixCode(kinds[k].prefix, &prefix);
        vdm_Dataset* ds = nullptr;
        vdm_DatasetDefResultE(0, prefix, q.n, q.code, sub.c_str(), 0, 0, category, cid, 0,
                              d.ncomp, mesh->numelem, id0, id1, 0, &ds);
        if (!ds)
            return;
        vdm_NASOP2UniqueName(r, ds);
        vdm_NASOP2AddDataset(r, ds, classDesc(pos, L, k, d, sc));
        vdm_NASOP2LinkAttributes(lt, lv, liv, ds);
        vdm_DatasetSetTitles(ds, text3[0], text3[1], text3[2], "");
        vdm_DatasetSetDataSource(ds, name);
        return;
    }
    // Decides whether values lie at the element or at its nodes. Stress, kind 1, goes to the
    // element as soon as some type of the table is of the centroid sort. Torsion and axial values
    // go there unless the table has bar ends. Rotation angles of kind 82 are declared once in a
    // run.
    bool elem = L == -2 || L == -6 || L == -23 || L == -36 || L == -37 || L == -47 ||
                L == -48 || (anyOf(k, {3, 46, 49, 50}) && !f.barend) ||
                (anyOf(k, {8, 9}) && f.centroid) || k == 44 ||
                (anyOf(k, {1, 2, 63}) && f.centroid) || k == 80 || k == 4 ||
                (k == 5 && f.centroid) || anyOf(k, {6, 7, 34, 35, 38, 39, 60, 61, 62}) ||
                k == 81 || k == 85 || (k == 82 && !r->rotelem) ||
                (r->layered && f.centroid && anyOf(L, {-8, -19, -32, -39}));
    // Asked second, so that a quantity never gets both places. Kind 1 without centroid types comes
    // here, as do the forces of layout -4 that were not taken above. A quantity that fits neither
    // test is not declared.
    bool elemnode = !elem && (anyOf(k, {1, 2, 63, 5, 9, 10, 31, 32, 33, 83}) ||
                              (anyOf(k, {3, 46, 49, 50}) && f.barend) || L == -4 ||
                              anyOf(L, {-50, -49, -22, -21, -20, -27, -26, -46, -45, -44}) ||
                              (r->layered && f.plypoint && anyOf(L, {-8, -19, -32, -39})));
    if (!elem && !elemnode)
        return;
    int partner = sc.cplx;
    if (elem)
    {
        // Percentages, densities and von Mises values derived for a complex table are real
        // numbers, so they get no imaginary partner.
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
    /* element forces at the grids are given in the grids' output
       systems, not in an element system */
    bool nodecid = false;
    if (elemnode && (L == -21 || k == 10 || k == 31))
    {
        cid = 0;
        nodecid = mesh->nodesys && d.ncomp > 1 && rnd.count == 0;
    }
    int prefix = -1;
    vdm_DatasetPrefixCode(kinds[k].prefix, &prefix);
    // A value of -4 marks a record with values per section. Composite tables have it for all
    // kinds, other tables when the mesh is sectioned and the kind is a stress, strain or state
    // variable.
    int section = r->layered || (mesh->sectioned &&
                                 anyOf(k, {1, 2, 63, 4, 5, 6, 7, 80, 77, 38, 39}))
                      ? -4
                      : 0;
    // Made at the first need and then kept under its name, since the text is not empty any more.
    // The caller empties it when the subcase changes.
    if (section && sectname.empty())
        defSections(r, mesh, &sectname, &laysname, &secttotal, &sectpoints);
    // Used for the dataset itself with 0 and for its partner with the partner code, so that the
    // two agree in place, length and links.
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
        if (*out && nodecid)
            vdm_DatasetAddAttributec(*out, "Link.Cid", "DOF.CID.N");
        /* values per section: the record follows the section table */
        if (*out && section)
        {
            if (!r->layeredindex.empty())
                vdm_DatasetAddAttributec(*out, "Link.Index", r->layeredindex.c_str());
            vdm_DatasetAddAttributec(*out, "Link.Section", sectname.c_str());
            if (!laysname.empty())
                vdm_DatasetAddAttributec(*out, "Link.Layers", laysname.c_str());
            // For 1000 four-node shells with two fibres and six components the length is 6 * 2000
            // = 12000 at the elements and 6 * 8000 = 48000 at the nodes.
            const int64_t length = (int64_t)d.ncomp * (elem ? secttotal : sectpoints);
            vdm_DatasetSetLenRec(*out, length);
            // Sections of no points leave nothing to hold; the
            // library would refuse the dataset and nobody would
            // own it.
            if (length == 0)
            {
                vdm_DatasetEnd(*out);
                *out = nullptr;
            }
        }
    };
    vdm_Dataset* ds = nullptr;
    define(0, &ds);
    if (!ds)
        return;
    vdm_NASOP2UniqueName(r, ds);
    vdm_NASOP2Desc desc = classDesc(pos, L, k, d, sc);
    desc.value = elem ? 0 : d.value;
    desc.elem = elem ? 1 : 0;
    desc.section = section;
    desc.index = section && !r->layeredindex.empty() ? 1 : 0;
    char imag[VDM_NAME_MAX] = "";
    // Derived from the name already made unique, and before the partner exists, so that the
    // partner can simply be given this name.
    if (partner)
        vdm_DatasetImagName(ds, imag);
    vdm_NASOP2AddDataset(r, ds, desc);
    // From now on kind 82 is refused above. vdm_NASOP2RotAngLinks also looks at this mark.
    if (k == 82)
        r->rotelem = true;
    // Stored as triples of the two ids and the bolt sequence, which vdm_NASOP2RotAngLinks walks in
    // steps of three.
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
    if (partner)
    {
        vdm_Dataset* im = nullptr;
        // The imaginary part has its own code, two above the form: form 1 gives 3 and form 2 gives
        // 4.
        define(partner + 2, &im);
        if (!im)
            return;
        vdm_DatasetSetName(im, imag);
        desc.cplx = partner + 2;
        vdm_NASOP2AddDataset(r, im, desc);
        vdm_NASOP2LinkAttributes(lt, lv, liv, im);
        vdm_DatasetSetTitles(im, text3[0], text3[1], text3[2], "");
        vdm_DatasetSetStrainType(im, strainattr);
        vdm_DatasetSetDataSource(im, name);
    }

}

/* the further IDENT records of a state add their positions to its
   datasets; stops at the first record of another state, left unread */
template <class KeysOf>
void addLaterPositions(vdm_NASOP2Results* r, const vdm_NASOP2ElemClassOut& c, const char* name,
                       bool summary, bool energy, const vdm_NASOP2Random& rnd, KeysOf& keysOf)
{
    vdm_NASLibio* io = r->io;
    vdm_Library* lib = r->library;
int look[IDENT];
float lreals[IDENT];
for (;;)
{
    // Remembered before the record is read, both as the position handed to the datasets and as the
    // place to go back to.
    int64_t npos = 0;
    vdm_NASLibioTell(io, &npos);
    int ncount = 0;
    if (!vdm_NASOP2ReadIdent(io, look, lreals, &ncount))
    {
        vdm_NASLibioSeek(io, npos);
        break;
    }
    // The pressure tables have their kind of entity in word 6, where the others have the element
    // type in word 3. Records of the types listed here add no position and do not end the state.
    int t = c.layout == -43 ? look[5] : look[2];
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
    // The subcase must be made as stateSubcase makes it, or the records of these tables would not
    // find the keys of their own state.
    if ((energy && (c.approach == 7 || c.approach == 8)) ||
        (r->family == 6 && c.layout == -2 && lsub == 0))
        lsub = r->firstsubcase;
    int k1 = -1, k2 = -1;
    keysOf(look, lreals, lr, lsub, &k1, &k2);
    // Unknown keys mean a new state. The reader is put back so that the main loop reads this IDENT
    // again and declares its datasets.
    if (k1 < 0 || k2 < 0)
    {
        vdm_NASLibioSeek(io, npos);
        break;
    }
    // The keys hold dataset numbers moved up by 10. Datasets 7 and 8 of a state were stored as 17
    // and 18, and the loop runs over 7 and 8 again. A state that declared nothing has its last
    // below its first, so the loop does no step.
    for (int i = k1 - 10; i <= k2 - 10; i++)
    {
        void* obj = nullptr;
        vdm_LibraryGetObject(lib, i, &obj);
        if (obj)
            ((vdm_NASOP2Desc*)obj)->more.push_back(npos);
    }
    if (!vdm_NASOP2SkipRecord(io))
        break;
}
}
} // namespace vdm_nasop2elem

bool vdm_NASOP2DefElemSort1(vdm_NASOP2Results* r, const vdm_NASOP2ElemMesh* mesh,
                            const char* name, int cls, int second)
{
    vdm_NASLibio* io = r->io;
    int64_t start = 0;
    vdm_NASLibioTell(io, &start);
    int ident[IDENT];
    float reals[IDENT];
    int count = 0;
    if (!vdm_NASOP2ReadIdent(io, ident, reals, &count))
        return vdm_NASLibioError(io) == 0;
    /* a table of another superelement is described by that one's object;
       one that no object has is passed over */
    int seid = 0;
    if (r->owner && vdm_NASOP2SuperelementOf(r, ident, &seid) && seid != r->seid)
    {
        vdm_NASOP2Results* o = r->owner(seid);
        // The IDENT record was read to learn the superelement, so the reader goes back before the
        // other object describes the table from its start. The tests make sure that this object is
        // another one, is the right one and has a mesh, so that the call is not handed on in
        // circles.
        vdm_NASLibioSeek(io, start);
        if (o && o != r && o->seid == seid && o->emesh)
            return vdm_NASOP2DefElemSort1(o, o->emesh, name, cls, second);
        return vdm_NASLibioError(io) == 0;
    }
    /* the nonlinear forces of this name are producer family 2's */
    if (is(name, "OEFNLXX ") && r->family != 2)
        return true;
    r->rotorflag = false;
    r->rotortext.clear();
    vdm_NASOP2ElemClassOut c;
    vdm_NASOP2ClassifyElem(r, name, ident, second, &c);
    bool nx = r->family == 7;
    if (nx && second != 3)
        vdm_NASOP2RotorLabel(r, 19);
    Flags f;
    bool rsoee1 = is(name, "RSOEE1  ");
    bool matsys = false; /* values in material systems */
    EntityList edges, faces; /* of the pressure tables */
    // These fields stay on the results object from table to table. Unless they are cleared here, a
    // plain table after a composite one would be declared with its sections and index.
    r->layered = false;
    r->layeredindex.clear();
    if (!classDescriptors(r, mesh, name, cls, ident, start, c, matsys, edges, faces))
        return false;
    if (!refineDescriptors(r, mesh, name, cls, second, nx, start, c, f))
        return false;
    vdm_NASLibioSeek(io, start);
    // A table with nothing to describe must still be read past, so that the reader stands at the
    // next block. Layout -60 has no descriptors yet at this point.
    if (mesh->numelem <= 0 || c.layout == 0 || (c.descs.empty() && c.layout != -60))
    {
        skipTable(io);
        return vdm_NASLibioError(io) == 0;
    }
    bool energy = c.layout == -2 && !rsoee1;
    // An energy table takes the approach of the element table before it, which the other tables
    // leave on the results object, so that both are indexed alike.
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
    // For these tables the code found from the name replaces the category of the approach, and for
    // the codes 5, 6 and 7 the type of link as well.
    if (r->racode)
    {
        category = r->racode;
        if (r->racode == 7)
            linktype = 5;
        else if (r->racode == 5 || r->racode == 6)
            linktype = 6;
    }
    bool summary = randomSummary(c.layout);
    std::unordered_map<std::string, int> keys;
    // One count for each kind, so that the stresses of a subcase are numbered apart from other
    // kinds in the same table.
    int counter[186] = {0};
    int prevsub = 0;
    int states = 0;
    std::string sectname, laysname;
    int64_t secttotal = 0, sectpoints = 0;
    int sectsubcase = -1;
    vdm_Library* lib = r->library;
    auto keysOf = [&](const int* w, const float* rw, const vdm_NASOP2Random& rr, int subcase,
                      int* k1, int* k2) {
        // The word that tells states apart depends on the table: the element type for energies,
        // the bits of the real value for the approaches 5, 6 and 10, and word 5 otherwise.
        uint32_t keyword = (uint32_t)w[4];
        if (energy)
            keyword = (uint32_t)w[2];
        else if (c.approach == 5 || c.approach == 6 || c.approach == 10)
            memcpy(&keyword, &rw[4], 4);
        bool cyc = w[22] == 2 || w[22] == 3;
        int bolt = nx && r->version >= 13.0f ? w[27] : 0;
        std::string a = stateKey(1, rr, summary, subcase, keyword, cyc ? w[25] : 0,
                                 cyc ? w[26] : 0, bolt);
        std::string b = stateKey(2, rr, summary, subcase, keyword, cyc ? w[25] : 0,
                                 cyc ? w[26] : 0, bolt);
        // A number of -1 says that the key is not known. The texts are returned in any case,
        // because the main loop stores new states under them.
        auto ia = keys.find(a), ib = keys.find(b);
        *k1 = ia == keys.end() ? -1 : ia->second;
        *k2 = ib == keys.end() ? -1 : ib->second;
        return std::make_pair(a, b);
    };
    for (;;)
    {
        int64_t pos = 0;
        vdm_NASLibioTell(io, &pos);
        if (!vdm_NASOP2ReadIdent(io, ident, reals, &count))
            break;
        vdm_NASOP2ElemClassOut sc = c;
        // The copy starts from the table's classification, which already has the refined
        // descriptors. Summary layouts replace it by that of the record, as their random code may
        // differ.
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
        EntityList acoustic;
        bool consumed = false;
        if (c.layout == -60)
        {
            if (!acousticFaces(r, mesh, ident, &acoustic.elems, &acoustic.nos))
                break;
            // The search for faces has read the data record. Skipping once more further down would
            // lose the next state's IDENT.
            consumed = true;
            sc.descs.clear();
            if (!acoustic.elems.empty())
            {
                vdm_NASOP2ElemDesc d(79, 1, 1);
                d.value = ident[2];
                sc.descs.push_back(d);
            }
        }
        char text3[3][129];
        vdm_NASOP2Titles(r, ident, text3);
        const int stepmark = vdm_NASOP2StepMark(r, ident);
        const int subcase = stateSubcase(r, c, sc.thermal, ident, energy, nx);
        if (subcase != prevsub)
            memset(counter, 0, sizeof counter);
        // The step links are shared by the tables of a subcase, so they are emptied when the
        // subcase changes and not at the start of each table.
        if (subcase != r->linksubcase)
        {
            r->linkcounter = 0;
            r->linksteps.clear();
            r->linkvalues.clear();
            r->linksubcase = subcase;
        }
        states++;
        int kind0 = sc.descs.empty() ? 0 : sc.descs[0].kind;
        // The first descriptor's kind stands for the state. Numbers outside the array are counted
        // in slot 0.
        int n = ++counter[kind0 >= 0 && kind0 < 186 ? kind0 : 0];
        const int a = c.approach;
        StateLink sl = stateLink(r, c, ap, linktype, energy, name, rnd, ident, reals, count, n,
                                 states);
        const std::string qtext = qualifierText(r, c, ident, stepmark);
        int ids[2] = {subcase, sl.index};
        vdm_IdRangeCombine(r->idmode, r->idoffset, r->idbase, ids);
        if (subcase != sectsubcase)
        {
            // The section table is asked for again in a new subcase; within one subcase its states
            // share the name.
            sectname.clear();
            sectsubcase = subcase;
        }
        int firstidst = 0;
        // The number of datasets before and after the descriptors tells which ones this state
        // added, without each having to report itself.
        vdm_LibraryNumDataset(lib, &firstidst);
        StateRun st{r,        mesh,      name,     c,       sc,       f,        nx,
                    matsys,   ident,     rnd,      nraq,    raq,      qtext,    ids,
                    subcase,  a,         stepmark, category, pos,     acoustic, edges,
                    faces,    sl.lt,     sl.lv,    sl.liv,  text3,    sectname, laysname,
                    secttotal, sectpoints};
        for (const vdm_NASOP2ElemDesc& d : sc.descs)
            descriptorDatasets(st, d);
        int lastidst = 0;
        vdm_LibraryNumDataset(lib, &lastidst);
        {
            int k1, k2;
            auto kk = keysOf(ident, reals, rnd, subcase, &k1, &k2);
            // With 7 datasets before and 9 after, the first key gets 17 and the last 18, which
            // stand for the datasets 7 and 8. addLaterPositions takes the 10 off again.
            keys[kk.first] = firstidst + 10;
            keys[kk.second] = lastidst + 9;
        }
        prevsub = subcase;
        if (!consumed && !vdm_NASOP2SkipRecord(io))
            break;
        // In these two layouts a record is a state of its own, so no later records are gathered.
        if (c.layout == -5 || c.layout == -60)
            continue;
        addLaterPositions(r, c, name, summary, energy, rnd, keysOf);
    }
    return vdm_NASLibioError(io) == 0;
}

void vdm_NASOP2RotAngLinks(vdm_NASOP2Results* r)
{
    // To be called when the element tables have been described: it runs over the datasets already
    // in the library, and those declared later get no link. Without any rotation angles there is
    // nothing to do.
    if (!r->rotelem && r->rotkeys.empty())
        return;
    int n = 0;
    vdm_LibraryNumDataset(r->library, &n);
    int prefix = -1;
    vdm_DatasetPrefixCode("ROT_ANG", &prefix);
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
        // Leaves the datasets with six or eight components that lie at the elements or their
        // nodes; the rest have nothing to turn.
        if ((nrow != 6 && nrow != 8) || ent != 4 || sub != 1 || dcode == 9)
            continue;
        int bolt = 0;
        // The sequence is read back from the dataset's name, where the state's text put it. The 13
        // is the length of "BoltSequence=".
        if (const char* b = strstr(name, "BoltSequence="))
            bolt = atoi(b + 13);
        char target[VDM_NAME_MAX];
        if (r->rotkeys.empty())
            vdm_DatasetMakeName(0, prefix, 0, nullptr, nullptr, 0, 4, 0, 0, 0, 0, target);
        else
        {
            char base[VDM_NAME_MAX];
            int id1 = 0, id2 = 0, id3 = 0;
            vdm_DatasetNameQual(d, base, &id1, &id2, &id3);
            // An angle of the same two ids is preferred, then one of the same subcase with the
            // second id 0. If neither was declared the dataset gets no link, so that no name
            // without a dataset is written.
            if (!has(id1, id2, bolt))
            {
                if (!has(id1, 0, bolt))
                    continue;
                id2 = 0;
            }
            std::string text = bolt ? "BoltSequence=" + std::to_string(bolt) : std::string();
            vdm_DatasetMakeName(0, prefix, 0, nullptr, text.c_str(), 0, 4, 1, id1, id2, 0, target);
        }
        int idx[1] = {-1}, count = 0;
        vdm_DatasetSearchAttribute(d, "Link.Cid", 1, idx, &count);
        // The angle takes the place of the coordinate system link: the attribute is renamed and
        // given the new value, with room for the closing zero, so the dataset does not carry both.
        if (count > 0)
        {
            vdm_Attribute* att = nullptr;
            vdm_DatasetGetAttribute(d, idx[0], &att);
            if (att)
            {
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
    // Gives other code the prefix and qualifiers of a kind without showing the table. The prefix
    // belongs to the table and must not be freed; a number out of range gives null and adds no
    // qualifier.
    if (kind <= 0 || kind >= 91)
        return nullptr;
    for (const char* qn : vdm_nasop2elem::kinds[kind].q)
        if (qn)
            q->add(vdm_NASOP2Qual(qn));
    return vdm_nasop2elem::kinds[kind].prefix;
}

void vdm_NASOP2ElemMeshEnd(vdm_NASOP2ElemMesh* mesh)
{
    // The mesh must have been made with new and may not be used after this. A null pointer does no
    // harm.
    delete mesh;
}
