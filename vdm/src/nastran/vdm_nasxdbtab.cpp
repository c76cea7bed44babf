/* vdm_nasxdbtab.cpp - XDB element kinds and result tables. */
#include "vdm_nasxdbtab.h"

#include <string.h>

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

namespace vdm_nasxdbtab_detail
{
const vdm_NASXDBElem kXdbElems[] = {
    {"CHEX    ", "CHEXA", 2, 1, 2, 0, 3, VDM_NASXDB_GENERIC, 0, 0, 0, 0},
    {"CPEN    ", "CPENTA", 6, 1, 2, 0, 3, VDM_NASXDB_GENERIC, 0, 0, 0, 0},
    {"CTET    ", "CTETRA", 14, 1, 2, 0, 3, VDM_NASXDB_GENERIC, 0, 0, 0, 0},
    {"CQD4    ", "CQUAD4", 1, 1, 2, 0, 3, VDM_NASXDB_SHELL, 8, 7, 13, 6},
    {"CTR3    ", "CTRIA3", 4, 1, 2, 0, 3, VDM_NASXDB_SHELL, 7, 6, 11, 5},
    {"CBAR    ", "CBAR", 12, 1, 2, 0, 3, VDM_NASXDB_LINE, 9, 12, 0, 4},
    {"CBEM    ", "CBEAM", 10, 1, 2, 0, 3, VDM_NASXDB_LINE, 11, 14, 0, 6},
    {"CBEN    ", "CBEND", 54, 1, 2, 0, 3, VDM_NASXDB_LINE, 0, 0, 0, 6},
    {"CELAS1  ", "CELAS1", 16, 1, 2, 0, 3, VDM_NASXDB_SCALAR, 0, 0, 0, 0},
    {"CELAS2  ", "CELAS2", 17, 1, 0, 0, 3, VDM_NASXDB_SCALAR, 0, 0, 0, 0},
    {"CELAS3  ", "CELAS3", 18, 1, 2, 0, 3, VDM_NASXDB_SCALAR, 0, 0, 0, 0},
    {"CELAS4  ", "CELAS4", 19, 1, 0, 0, 3, VDM_NASXDB_SCALAR, 0, 0, 0, 0},
    {"CMASS1  ", "CMASS1", 24, 1, 2, 0, 3, VDM_NASXDB_SCALAR, 0, 0, 0, 0},
    {"CMASS2  ", "CMASS2", 25, 1, 0, 0, 3, VDM_NASXDB_SCALAR, 0, 0, 0, 0},
    {"CMASS3  ", "CMASS3", 26, 1, 2, 0, 3, VDM_NASXDB_SCALAR, 0, 0, 0, 0},
    {"CMASS4  ", "CMASS4", 27, 1, 0, 0, 3, VDM_NASXDB_SCALAR, 0, 0, 0, 0},
    {"CDAMP1  ", "CDAMP1", 20, 1, 2, 0, 3, VDM_NASXDB_SCALAR, 0, 0, 0, 0},
    {"CDAMP2  ", "CDAMP2", 21, 1, 0, 0, 3, VDM_NASXDB_SCALAR, 0, 0, 0, 0},
    {"CDAMP3  ", "CDAMP3", 22, 1, 2, 0, 3, VDM_NASXDB_SCALAR, 0, 0, 0, 0},
    {"CDAMP4  ", "CDAMP4", 23, 1, 0, 0, 3, VDM_NASXDB_SCALAR, 0, 0, 0, 0},
    {"CDAMP5  ", "CDAMP5", -1, 1, 2, 0, 3, VDM_NASXDB_CARD, 0, 0, 0, 0},
    {"CQD8    ", "CQUAD8", 3, 1, 2, 0, 3, VDM_NASXDB_SHELL, 10, 0, 17, 14},
    {"CROD    ", "CROD", 9, 1, 2, 0, 3, VDM_NASXDB_GENERIC, 0, 0, 0, 0},
    {"CSHR    ", "CSHEAR", 11, 1, 2, 0, 3, VDM_NASXDB_GENERIC, 0, 0, 0, 0},
    {"CTR6    ", "CTRIA6", 7, 1, 2, 0, 3, VDM_NASXDB_SHELL, 10, 9, 14, 8},
    {"CTX6    ", "CTRIAX6", 28, 1, 0, 2, 3, VDM_NASXDB_SHELL, 0, 0, 0, 8},
    {"CTRIAX  ", "CTRIAX", 96, 1, 2, 0, 3, VDM_NASXDB_CARD, 0, 0, 0, 0},
    {"CQUAD   ", "CQUAD", 94, 1, 2, 0, 3, VDM_NASXDB_SHELL, 0, 0, 0, 0},
    {"CQUADX  ", "CQUADX", 95, 1, 2, 0, 3, VDM_NASXDB_SHELL, 0, 0, 0, 0},
    {"CTUB    ", "CTUBE", 5, 1, 2, 0, 3, VDM_NASXDB_GENERIC, 0, 0, 0, 0},
    {"CVISC   ", "CVISC", 93, 1, 2, 0, 3, VDM_NASXDB_GENERIC, 0, 0, 0, 0},
    {"CONM1   ", "CONM1", 30, 1, 0, 0, 2, VDM_NASXDB_CONM1, 0, 0, 0, 0},
    {"CONM2   ", "CONM2", 31, 1, 0, 0, 2, VDM_NASXDB_CONM2, 0, 0, 0, 0},
    {"CCON    ", "CONROD", 8, 1, 0, 2, 3, VDM_NASXDB_CONROD, 0, 0, 0, 0},
    {"CQDR    ", "CQUADR", 29, 1, 2, 0, 3, VDM_NASXDB_SHELL, 7, 11, 13, 6},
    {"CTRR    ", "CTRIAR", 34, 1, 2, 0, 3, VDM_NASXDB_SHELL, 6, 9, 11, 5},
    {"CPLT    ", "PLOTEL", 49, 1, 0, 0, 2, VDM_NASXDB_GENERIC, 0, 0, 0, 0},
    {"CHBDYE  ", "CHBDYE", 44, 1, 0, 0, 0, VDM_NASXDB_PASS2, 0, 0, 0, 0},
    {"CHBDYG  ", "CHBDYG", 45, 1, 0, 0, 0, VDM_NASXDB_PASS2, 0, 0, 0, 0},
    {"CHBDYP  ", "CHBDYP", 46, 1, 0, 0, 0, VDM_NASXDB_PASS2, 0, 0, 0, 0},
    {"RBE1    ", "RBE1", -1, 1, 0, 0, 0, VDM_NASXDB_PASS2, 0, 0, 0, 0},
    {"RBE2    ", "RBE2", -1, 1, 0, 0, 0, VDM_NASXDB_PASS2, 0, 0, 0, 0},
    {"RBE3    ", "RBE3", -1, 1, 0, 0, 0, VDM_NASXDB_PASS2, 0, 0, 0, 0},
    {"RROD    ", "RROD", -1, 1, 0, 0, 2, VDM_NASXDB_GENERIC, 0, 0, 0, 0},
    {"RBAR    ", "RBAR", -1, 1, 0, 0, 2, VDM_NASXDB_GENERIC, 0, 0, 0, 0},
    {"RTRPLT  ", "RTRPLT", -1, 1, 0, 0, 2, VDM_NASXDB_GENERIC, 0, 0, 0, 0},
    {"CGAP    ", "CGAP", 15, 1, 2, 0, 3, VDM_NASXDB_LINE, 0, 0, 0, 4},
    {"CWELD   ", "CWELD", 53, 1, 2, 0, 5, VDM_NASXDB_PASS2, 0, 0, 0, 0},
    {"CWELDP  ", "CWELDP", 55, 1, 2, 0, 0, VDM_NASXDB_PASS2, 0, 0, 0, 0},
    /* before CFASTP, whose table name it shares and which that name finds */
    {"CFASTP  ", "CFAST", -1, 1, 2, 0, 0, VDM_NASXDB_CARD, 0, 0, 0, 0},
    {"CFASTP  ", "CFASTP", 68, 1, 2, 0, 5, VDM_NASXDB_LINE, 0, 0, 0, 0},
    {"CBUSH   ", "CBUSH", 47, 1, 2, 0, 3, VDM_NASXDB_LINE, 0, 0, 0, 4},
    {"RJOINT  ", "RJOINT", -1, 1, 0, 0, 4, VDM_NASXDB_GENERIC, 0, 0, 0, 0},
    {"CBUSH1D ", "CBUSH1D", 92, 1, 2, 0, 3, VDM_NASXDB_LINE, 0, 0, 0, 0},
    {"CBM3    ", "CBEAM3", 69, 1, 2, 0, 3, VDM_NASXDB_LINE, 12, 15, 18, 8},
    {"        ", "CHEXCZ", 2, 1, 2, 0, 3, VDM_NASXDB_CARD, 0, 0, 0, 0},
    {"        ", "CPENTCZ", 6, 1, 2, 0, 3, VDM_NASXDB_CARD, 0, 0, 0, 0},
    {"        ", "MICPNT", 0, 1, 0, 0, 2, VDM_NASXDB_CARD, 0, 0, 0, 0},
    {"        ", "CRODF", 9, 1, 2, 0, 3, VDM_NASXDB_CARD, 0, 0, 0, 0},
    {"        ", "CQUAD4F", 1, 1, 2, 0, 3, VDM_NASXDB_CARD, 0, 0, 0, 0},
    {"        ", "CTRIA3F", 4, 1, 2, 0, 3, VDM_NASXDB_CARD, 0, 0, 0, 0},
    {"        ", "CHEXAF", 2, 1, 2, 0, 3, VDM_NASXDB_CARD, 0, 0, 0, 0},
    {"        ", "CPENTAF", 6, 1, 2, 0, 3, VDM_NASXDB_CARD, 0, 0, 0, 0},
    {"        ", "CTETRAF", 14, 1, 2, 0, 3, VDM_NASXDB_CARD, 0, 0, 0, 0},
    {"CELAS1NL", "CELAS1NL", -1, 1, 2, 0, 3, VDM_NASXDB_GENERIC, 0, 0, 0, 0},
    {"CELAS2NL", "CELAS2NL", -1, 1, 0, 0, 3, VDM_NASXDB_GENERIC, 0, 0, 0, 0},
};
} // namespace vdm_nasxdbtab_detail

const vdm_NASXDBElem* vdm_NASXDBElemFind(const char* table)
{
    const vdm_NASXDBElem* found = nullptr;
    for (const vdm_NASXDBElem& e : vdm_nasxdbtab_detail::kXdbElems)
        if (strcmp(e.table, table) == 0)
            found = &e;
    return found;
}

const vdm_NASXDBElem* vdm_NASXDBElemOfCard(const char* card)
{
    for (const vdm_NASXDBElem& e : vdm_nasxdbtab_detail::kXdbElems)
        if (strcmp(e.card, card) == 0)
            return &e;
    return nullptr;
}

namespace vdm_nasxdbtab_rows
{
typedef std::initializer_list<int> Pos;

/* the rows grouped by layout: one family of tables read by one rule */
struct Maker
{
    std::vector<vdm_NASXDBResult> rows;
    std::deque<std::string> names;

    const char* pad(const std::string& n)
    {
        names.push_back(n);
        names.back().resize(8, ' ');
        return names.back().c_str();
    }
    vdm_NASXDBResult& add(const std::string& table, const char* card, int form, int ncomp,
                          int xform, const char* prefix, const char* quals, int keykind)
    {
        vdm_NASXDBResult r;
        memset(&r, 0, sizeof r);
        r.table = pad(table);
        r.card = card;
        r.form = form;
        r.ncomp = ncomp;
        r.xform = xform;
        r.prefix = prefix;
        r.quals = quals;
        r.keykind = keykind;
        rows.push_back(r);
        return rows.back();
    }
};

void at(int (*g)[8], int group, Pos p)
{
    int c = 0;
    for (int v : p)
        if (c < 8)
            g[group][c++] = v;
}

/* the real and imaginary forms of a table: stem + "R", "RI" and "MP" */
const char* const kForms[3] = {"R", "RI", "MP"};
const int kFormCode[3] = {0, 5, 6};

/* node rows: six values, then their second parts in the complex forms */
void nodes(Maker& m, const char* stem, const char* prefix, const char* quals, int keykind,
           bool pressure)
{
    for (int f = 0; f < 3; f++)
    {
        std::string t = std::string(stem) + kForms[f];
        vdm_NASXDBResult& r = m.add(t, nullptr, kFormCode[f], 6, 0, prefix, quals, keykind);
        at(r.re, 0, {1, 2, 3, 4, 5, 6});
        if (f)
            at(r.im, 0, {7, 8, 9, 10, 11, 12});
        /* the pressure of fluid nodes in the first word */
        if (pressure)
        {
            vdm_NASXDBResult& q = m.add(t, nullptr, kFormCode[f], 1, 0, "PRES", nullptr, 10);
            at(q.re, 0, {1});
            if (f)
                at(q.im, 0, {7});
        }
    }
}

/* solids: the centre, then each corner 21 words further on */
void solid(Maker& m, const char* table, const char* card, int corners, int xform,
           const char* prefix)
{
    vdm_NASXDBResult& c = m.add(table, card, 0, 6, xform, prefix, nullptr, 0);
    at(c.re, 0, {5, 13, 19, 6, 14, 20});
    vdm_NASXDBResult& n = m.add(table, card, 0, 6, xform, prefix, nullptr, 0);
    n.elemnode = 1;
    for (int k = 0; k < corners; k++)
    {
        int b = 21 * (k + 1);
        at(n.re, k, {5 + b, 13 + b, 19 + b, 6 + b, 14 + b, 20 + b});
    }
}

/* the complex forms of a solid's table: at the centre and each corner,
   13 words further on, the six first parts (xx, yy, zz, xy, yz, zx) and
   then the six second parts, as the element's complex OUTPUT2 entries
   have them */
void solidComplex(Maker& m, const char* stem, const char* card, int corners, int xform,
                  const char* prefix)
{
    for (int f = 1; f < 3; f++)
    {
        const std::string t = std::string(stem) + kForms[f];
        vdm_NASXDBResult& c = m.add(t, card, kFormCode[f], 6, xform, prefix, nullptr, 0);
        at(c.re, 0, {5, 6, 7, 8, 9, 10});
        at(c.im, 0, {11, 12, 13, 14, 15, 16});
        vdm_NASXDBResult& n = m.add(t, card, kFormCode[f], 6, xform, prefix, nullptr, 0);
        n.elemnode = 1;
        for (int k = 0; k < corners; k++)
        {
            int b = 13 * (k + 1);
            at(n.re, k, {5 + b, 6 + b, 7 + b, 8 + b, 9 + b, 10 + b});
            at(n.im, k, {11 + b, 12 + b, 13 + b, 14 + b, 15 + b, 16 + b});
        }
    }
}

/* shells: two fibres (xx, yy, xy of each) at the centre, and the same
   values at every corner */
void shell(Maker& m, const char* stem, const char* card, const char* prefix)
{
    for (int f = 0; f < 3; f++)
        for (int corner = 0; corner < 2; corner++)
        {
            vdm_NASXDBResult& r =
                m.add(std::string(stem) + kForms[f], card, kFormCode[f], 6, 0, prefix, nullptr, 0);
            r.sections = 2 << 24 | 2;
            r.elemnode = r.shared = corner;
            if (f == 0)
            {
                at(r.re, 0, {2, 3, 0, 4});
                at(r.re, 8, {10, 11, 0, 12});
            }
            else
            {
                at(r.re, 0, {2, 4, 0, 6});
                at(r.re, 8, {9, 11, 0, 13});
                at(r.im, 0, {3, 5, 0, 7});
                at(r.im, 8, {10, 12, 0, 14});
            }
        }
}

/* shell resultants: forces, moments and transverse shears, at the centre
   and the same at every corner */
void shellForces(Maker& m, const char* table, const char* card)
{
    for (int corner = 0; corner < 2; corner++)
    {
        vdm_NASXDBResult& r = m.add(table, card, 0, 8, 0, "SFM", nullptr, 0);
        r.elemnode = r.shared = corner;
        at(r.re, 0, {1, 2, 3, 4, 5, 6, 7, 8});
    }
}

/* the corner tables of quadrilaterals: after the element's kind word, the
   centre and then each corner, a grid word first; the two fibres (xx, yy,
   xy of each) of a corner at its nodes, as the elements' corner OUTPUT2
   entries have them: 17 words a place, or 15 with each value a pair */
void cornerFibres(vdm_NASXDBResult& r, int group, int place, bool complex)
{
    if (!complex)
    {
        const int b = 17 * place;
        at(r.re, group, {4 + b, 5 + b, 0, 6 + b});
        at(r.re, 8 + group, {12 + b, 13 + b, 0, 14 + b});
        return;
    }
    const int b = 15 * place;
    at(r.re, group, {4 + b, 6 + b, 0, 8 + b});
    at(r.re, 8 + group, {11 + b, 13 + b, 0, 15 + b});
    at(r.im, group, {5 + b, 7 + b, 0, 9 + b});
    at(r.im, 8 + group, {12 + b, 14 + b, 0, 16 + b});
}

void shellCorners(Maker& m, const char* stem, const char* card, const char* prefix, bool forces)
{
    for (int f = 0; f < 3; f++)
    {
        vdm_NASXDBResult& r =
            m.add(std::string(stem) + kForms[f], card, kFormCode[f], 6, 0, prefix, nullptr, 0);
        r.sections = 2 << 24 | 2;
        r.elemnode = 1;
        for (int k = 0; k < 4; k++)
            cornerFibres(r, k, k + 1, f != 0);
    }
    /* resultants: a grid word and the eight values a place, the second
       parts of the complex forms after the eight first */
    for (int f = 0; f < 3 && forces; f++)
    {
        vdm_NASXDBResult& r = m.add(std::string("F") + (stem + 1) + kForms[f], card, kFormCode[f],
                                    8, 0, "SFM", nullptr, 0);
        r.elemnode = 1;
        for (int k = 0; k < 4; k++)
        {
            const int b = (f ? 17 : 9) * (k + 1);
            at(r.re, k, {3 + b, 4 + b, 5 + b, 6 + b, 7 + b, 8 + b, 9 + b, 10 + b});
            if (f)
                at(r.im, k, {11 + b, 12 + b, 13 + b, 14 + b, 15 + b, 16 + b, 17 + b, 18 + b});
        }
    }
}

/* the complex corner tables of the shells with drilling freedom: the
   centre's two fibres (a row of the element) and each corner's (a row of
   its nodes), every value a pair, laid out as for the quadrilaterals'
   corner tables above */
void drillCornersComplex(Maker& m, const char* stem, const char* card, int corners,
                         const char* prefix)
{
    for (int f = 1; f < 3; f++)
    {
        const std::string t = std::string(stem) + kForms[f];
        vdm_NASXDBResult& c = m.add(t, card, kFormCode[f], 6, 0, prefix, nullptr, 0);
        c.sections = 2 << 24 | 2;
        cornerFibres(c, 0, 0, true);
        vdm_NASXDBResult& n = m.add(t, card, kFormCode[f], 6, 0, prefix, nullptr, 0);
        n.sections = 2 << 24 | 2;
        n.elemnode = 1;
        for (int k = 0; k < corners; k++)
            cornerFibres(n, k, k + 1, true);
    }
}

/* the complex forms of shell resultants: the eight first parts, then the
   eight second parts, as the shells' complex OUTPUT2 entries have them */
void shellForcesComplex(Maker& m, const char* stem, const char* card)
{
    for (int f = 1; f < 3; f++)
        for (int corner = 0; corner < 2; corner++)
        {
            vdm_NASXDBResult& r =
                m.add(std::string(stem) + kForms[f], card, kFormCode[f], 8, 0, "SFM", nullptr, 0);
            r.elemnode = r.shared = corner;
            at(r.re, 0, {1, 2, 3, 4, 5, 6, 7, 8});
            at(r.im, 0, {9, 10, 11, 12, 13, 14, 15, 16});
        }
}

/* bars: the fibre stress of each of four points at ends A and B, with the
   axial stress added; then the axial stress alone */
void bar(Maker& m, const char* table, const char* prefix)
{
    vdm_NASXDBResult& r = m.add(table, "CBAR", 0, 6, 0, prefix, nullptr, 11);
    r.elemnode = 1;
    r.sections = 4 << 24 | 4;
    for (int s = 0; s < 4; s++)
    {
        at(r.re, s * 8, {1 + s, 0, 0, 0, 0, 0, 0, 5});
        at(r.re, s * 8 + 1, {10 + s, 0, 0, 0, 0, 0, 0, 5});
    }
    vdm_NASXDBResult& a = m.add(table, "CBAR", 0, 1, 0, prefix, "AXIAL", 0);
    at(a.re, 0, {5});
}

/* beams, a record per station: the four points' fibre stresses after the
   station word */
void beam(Maker& m, const char* table, const char* prefix)
{
    vdm_NASXDBResult& r = m.add(table, "CBEAM", 0, 6, 0, prefix, nullptr, 6);
    r.elemnode = 1;
    r.sections = 4 << 24 | 4;
    for (int s = 0; s < 4; s++)
        for (int end = 0; end < 2; end++)
            at(r.re, s * 8 + end, {2 + s});
}

/* ply stresses or strains of composite shells, a record per layer: the
   two normal values, the in-plane shear and the two transverse shears
   after the link and layer words */
void plies(Maker& m, const char* table, const char* card, const char* prefix)
{
    vdm_NASXDBResult& r = m.add(table, card, 0, 6, 0, prefix, "PLY", 41);
    r.sections = 1 << 24;
    at(r.re, 0, {1, 2, 0, 3, 5, 4});
}

/* energies of an element: total, percent of all, density */
void energies(Maker& m, const char* table, const char* card, int keykind, bool kinetic)
{
    static const char* const se[3] = {"SE", "SE_PERCENT", "SE_DENSITY"};
    static const char* const ke[3] = {"KE", "KE_PERCENT", "KE_DENSITY"};
    for (int k = 0; k < 3; k++)
    {
        vdm_NASXDBResult& r =
            m.add(table, card, 0, 1, 0, kinetic ? ke[k] : se[k], nullptr, keykind);
        at(r.re, 0, {1 + k});
    }
}

/* heat: temperature gradient and flux after the two words of the element
   kind */
void heat(Maker& m, const char* table, const char* card)
{
    vdm_NASXDBResult& g = m.add(table, card, 0, 3, 0, "TEMP_GRAD", nullptr, 69);
    at(g.re, 0, {3, 4, 5});
    vdm_NASXDBResult& f = m.add(table, card, 0, 3, 0, "HEAT_FLUX", nullptr, 69);
    at(f.re, 0, {6, 7, 8});
}

/* a rod's axial value as the xx term of the stress or strain tensor, so
   that rods join the tensor of the other elements; a complex form has its
   second part in the next word */
void rodTensor(Maker& m, const std::string& table, const char* card, int form, const char* prefix)
{
    vdm_NASXDBResult& r = m.add(table, card, form, 6, 0, prefix, nullptr, 0);
    at(r.re, 0, {1});
    if (form)
        at(r.im, 0, {2});
}

/* one value of a scalar element */
void scalar(Maker& m, const char* table, const char* card, const char* prefix, int keykind)
{
    vdm_NASXDBResult& r = m.add(table, card, 0, 1, 0, prefix, nullptr, keykind);
    at(r.re, 0, {1});
}

void build(Maker& m)
{
    /* the grid point force balance: applied loads, single-point and
       multipoint forces at the nodes, element forces at element nodes */
    for (int f = 0; f < 3; f++)
    {
        std::string t = std::string("GPFV") + (f == 0 ? "" : f == 1 ? "RI" : "MP");
        const char* pre[4] = {"XF", "R", "R", "EN_FORC"};
        const char* qual[4] = {"GPF", "GPF", "MPC GPF", nullptr};
        for (int k = 0; k < 4; k++)
        {
            vdm_NASXDBResult& r =
                m.add(t, k == 3 ? "" : nullptr, kFormCode[f], 6, 0, pre[k], qual[k], 13 + k);
            r.elemnode = k == 3;
            at(r.re, 0, {1, 2, 3, 4, 5, 6});
            if (f)
                at(r.im, 0, {7, 8, 9, 10, 11, 12});
        }
    }
    nodes(m, "DISP", "D", nullptr, 9, true);
    nodes(m, "VELO", "V", nullptr, 9, false);
    nodes(m, "ACCE", "A", nullptr, 9, false);
    nodes(m, "SPCF", "R", nullptr, 0, false);
    nodes(m, "MPCF", "R", "MPC", 9, false);
    nodes(m, "LOAD", "XF", nullptr, 0, false);
    vdm_NASXDBResult& t = m.add("THERR", nullptr, 0, 1, 0, "TEMP", nullptr, 0);
    at(t.re, 0, {1});

    solid(m, "STETR", "CTETRA", 4, 39, "S");
    solid(m, "SPENR", "CPENTA", 6, 68, "S");
    solid(m, "SHEXR", "CHEXA", 8, 67, "S");
    solid(m, "ETETR", "CTETRA", 4, -39, "E");
    solid(m, "EPENR", "CPENTA", 6, -68, "E");
    solid(m, "EHEXR", "CHEXA", 8, -67, "E");

    static const char* const shells[6][2] = {{"QD4", "CQUAD4"}, {"TR3", "CTRIA3"},
                                             {"QD8", "CQUAD8"}, {"TR6", "CTRIA6"},
                                             {"QDR", "CQUADR"}, {"TRR", "CTRIAR"}};
    for (const auto& sh : shells)
    {
        shell(m, (std::string("S") + sh[0]).c_str(), sh[1], "S");
        shell(m, (std::string("E") + sh[0]).c_str(), sh[1], "E");
        shellForces(m, (std::string("F") + sh[0] + "R").c_str(), sh[1]);
    }

    plies(m, "SQDRCR", "CQUADR", "S");
    plies(m, "EQDRCR", "CQUADR", "E");
    plies(m, "STRRCR", "CTRIAR", "S");
    plies(m, "ETRRCR", "CTRIAR", "E");

    bar(m, "SBARR", "S");
    bar(m, "EBARR", "E");
    /* bar forces at ends A and B: axial, shears, torque, bending moments;
       in the complex forms the second parts follow the eight first */
    for (int f = 0; f < 3; f++)
    {
        vdm_NASXDBResult& fb = m.add(std::string("FBAR") + kForms[f], "CBAR", kFormCode[f], 8, 0,
                                     "SFM", nullptr, 0);
        fb.elemnode = 1;
        at(fb.re, 0, {7, 5, 6, 8, 1, 2});
        at(fb.re, 1, {7, 5, 6, 8, 3, 4});
        if (f)
        {
            at(fb.im, 0, {15, 13, 14, 16, 9, 10});
            at(fb.im, 1, {15, 13, 14, 16, 11, 12});
        }
    }
    beam(m, "SBEMR", "S");
    beam(m, "EBEMR", "E");
    /* beam forces per station: the same order as the bar's */
    vdm_NASXDBResult& fm = m.add("FBEMR", "CBEAM", 0, 8, 0, "SFM", nullptr, 6);
    fm.elemnode = 1;
    at(fm.re, 0, {6, 4, 5, 7, 2, 3});
    at(fm.re, 1, {6, 4, 5, 7, 2, 3});

    /* rods: axial force and torque; axial and torsional stress or strain */
    static const char* const rods[3][2] = {{"ROD", "CROD"}, {"CON", "CONROD"}, {"TUB", "CTUBE"}};
    for (const auto& rd : rods)
    {
        vdm_NASXDBResult& f = m.add(std::string("F") + rd[0] + "R", rd[1], 0, 8, 0, "SFM",
                                    nullptr, 0);
        at(f.re, 0, {1, 0, 0, 2});
        for (const char* pre : {"S", "E"})
        {
            std::string tb = std::string(pre) + rd[0] + "R";
            scalar(m, tb.c_str(), rd[1], pre, 0);
            m.rows.back().quals = "AXIAL";
            vdm_NASXDBResult& q = m.add(tb, rd[1], 0, 1, 0, pre, "TORSION", 0);
            at(q.re, 0, {3});
            rodTensor(m, tb, rd[1], 0, pre);
        }
    }

    /* springs and dampers of any of their four cards */
    scalar(m, "FELSR", "CELAS1", "SFM", 3);
    scalar(m, "SELSR", "CELAS1", "S", 36);
    scalar(m, "EELSR", "CELAS1", "E", 36);
    scalar(m, "FDMPR", "CDAMP1", "SFM", 4);

    static const char* const strain[][2] = {
        {"BAR", "CBAR"},     {"BEM", "CBEAM"},   {"BEN", "CBEND"},  {"BSH", "CBUSH"},
        {"BS1", "CBUSH1D"},  {"CON", "CONROD"},  {"GAP", "CGAP"},   {"HEX", "CHEXA"},
        {"PEN", "CPENTA"},   {"QD4", "CQUAD4"},  {"QD8", "CQUAD8"}, {"QDR", "CQUADR"},
        {"ROD", "CROD"},     {"SHR", "CSHEAR"},  {"TET", "CTETRA"}, {"TR3", "CTRIA3"},
        {"TRR", "CTRIAR"},   {"TR6", "CTRIA6"},  {"TX6", "CTRIAX6"}, {"TUB", "CTUBE"},
        {"WLD", "CWELD"},    {"FST", "CFASTP"}};
    for (const auto& e : strain)
    {
        bool rod = strcmp(e[0], "ROD") == 0;
        energies(m, (std::string("U") + e[0] + "R").c_str(), e[1], rod ? 2 : 12, false);
        /* bushes and gaps have no kinetic energy table */
        if (strcmp(e[0], "BSH") != 0 && strcmp(e[0], "BS1") != 0 && strcmp(e[0], "GAP") != 0)
            energies(m, (std::string("K") + e[0] + "R").c_str(), e[1], 12, true);
    }
    energies(m, "UELSR", "CELAS1", 3, false);
    energies(m, "KMASR", "CMASS1", 1, true);
    energies(m, "KNM2R", "CONM2", 12, true);

    static const char* const flux[][2] = {
        {"BAR", "CBAR"},   {"QD4", "CQUAD4"}, {"QD8", "CQUAD8"}, {"ROD", "CROD"},
        {"BEM", "CBEAM"},  {"CON", "CONROD"}, {"TET", "CTETRA"}, {"HEX", "CHEXA"},
        {"PEN", "CPENTA"}, {"TR3", "CTRIA3"}, {"TR6", "CTRIA6"}, {"TX6", "CTRIAX6"},
        {"TUB", "CTUBE"}};
    for (const auto& e : flux)
        heat(m, (std::string("Q") + e[0] + "R").c_str(), e[1]);

    for (const auto& sh : shells)
        shellForcesComplex(m, (std::string("F") + sh[0]).c_str(), sh[1]);
    /* the complex forms of rods: each value a pair, the axial one first,
       then the torsional one; of springs and dampers their one pair */
    for (int f = 1; f < 3; f++)
    {
        for (const auto& rd : rods)
        {
            vdm_NASXDBResult& fr = m.add(std::string("F") + rd[0] + kForms[f], rd[1], kFormCode[f],
                                         8, 0, "SFM", nullptr, 0);
            at(fr.re, 0, {1, 0, 0, 3});
            at(fr.im, 0, {2, 0, 0, 4});
            for (const char* pre : {"S", "E"})
            {
                const std::string tb = std::string(pre) + rd[0] + kForms[f];
                vdm_NASXDBResult& a = m.add(tb, rd[1], kFormCode[f], 1, 0, pre, "AXIAL", 0);
                at(a.re, 0, {1});
                at(a.im, 0, {2});
                vdm_NASXDBResult& q = m.add(tb, rd[1], kFormCode[f], 1, 0, pre, "TORSION", 0);
                at(q.re, 0, {3});
                at(q.im, 0, {4});
                rodTensor(m, tb, rd[1], kFormCode[f], pre);
            }
        }
        static const struct
        {
            const char* stem;
            const char* card;
            const char* prefix;
            int keykind;
        } springs[] = {{"FELS", "CELAS1", "SFM", 3},
                       {"SELS", "CELAS1", "S", 36},
                       {"EELS", "CELAS1", "E", 36},
                       {"FDMP", "CDAMP1", "SFM", 4}};
        for (const auto& sp : springs)
        {
            vdm_NASXDBResult& r = m.add(std::string(sp.stem) + kForms[f], sp.card, kFormCode[f], 1,
                                        0, sp.prefix, nullptr, sp.keykind);
            at(r.re, 0, {1});
            at(r.im, 0, {2});
        }
    }

    shellCorners(m, "SQD4X", "CQUAD4", "S", true);
    shellCorners(m, "EQD4X", "CQUAD4", "E", false);
    drillCornersComplex(m, "SQDRC", "CQUADR", 4, "S");
    drillCornersComplex(m, "EQDRC", "CQUADR", 4, "E");
    drillCornersComplex(m, "STRRC", "CTRIAR", 3, "S");
    drillCornersComplex(m, "ETRRC", "CTRIAR", 3, "E");

    solidComplex(m, "STET", "CTETRA", 4, 39, "S");
    solidComplex(m, "SPEN", "CPENTA", 6, 68, "S");
    solidComplex(m, "SHEX", "CHEXA", 8, 67, "S");
    solidComplex(m, "ETET", "CTETRA", 4, -39, "E");
    solidComplex(m, "EPEN", "CPENTA", 6, -68, "E");
    solidComplex(m, "EHEX", "CHEXA", 8, -67, "E");

    /* bushes and fasteners: the six values in the element's system after
       the element word, as the elements' OUTPUT2 entries give them, the
       second parts of the complex forms after the six first */
    static const char* const six[2][2] = {{"BSH", "CBUSH"}, {"FST", "CFASTP"}};
    for (const auto& el : six)
        for (int f = 0; f < 3; f++)
        {
            for (const char* pre : {"S", "E"})
            {
                vdm_NASXDBResult& r = m.add(std::string(pre) + el[0] + kForms[f], el[1],
                                            kFormCode[f], 6, 0, pre, nullptr, 0);
                at(r.re, 0, {1, 2, 3, 4, 5, 6});
                if (f)
                    at(r.im, 0, {7, 8, 9, 10, 11, 12});
            }
            vdm_NASXDBResult& r = m.add(std::string("F") + el[0] + kForms[f], el[1], kFormCode[f],
                                        8, 0, "SFM", nullptr, 0);
            at(r.re, 0, {1, 2, 3, 4, 5, 6});
            if (f)
                at(r.im, 0, {7, 8, 9, 10, 11, 12});
        }

    /* the rows below take the words of the element's OUTPUT2 entries as
       the kit reads them */
    for (int f = 1; f < 3; f++)
    {
        /* bars: each end's four points and its axial value, the second
           parts after the first, end A and then end B */
        for (const char* pre : {"S", "E"})
        {
            const std::string tb = std::string(pre) + "BAR" + kForms[f];
            vdm_NASXDBResult& r = m.add(tb, "CBAR", kFormCode[f], 6, 0, pre, nullptr, 11);
            r.elemnode = 1;
            r.sections = 4 << 24 | 4;
            for (int s = 0; s < 4; s++)
            {
                at(r.re, s * 8, {1 + s, 0, 0, 0, 0, 0, 0, 5});
                at(r.im, s * 8, {6 + s, 0, 0, 0, 0, 0, 0, 10});
                at(r.re, s * 8 + 1, {11 + s, 0, 0, 0, 0, 0, 0, 5});
                at(r.im, s * 8 + 1, {15 + s, 0, 0, 0, 0, 0, 0, 10});
            }
            vdm_NASXDBResult& a = m.add(tb, "CBAR", kFormCode[f], 1, 0, pre, "AXIAL", 0);
            at(a.re, 0, {5});
            at(a.im, 0, {10});
        }
        /* beams, a record per station: the four points' first parts after
           the station word, then their second parts */
        for (const char* pre : {"S", "E"})
        {
            vdm_NASXDBResult& r = m.add(std::string(pre) + "BEM" + kForms[f], "CBEAM", kFormCode[f],
                                        6, 0, pre, nullptr, 6);
            r.elemnode = 1;
            r.sections = 4 << 24 | 4;
            for (int s = 0; s < 4; s++)
                for (int end = 0; end < 2; end++)
                {
                    at(r.re, s * 8 + end, {2 + s});
                    at(r.im, s * 8 + end, {6 + s});
                }
        }
        /* beam forces per station: the seven first parts, then the seven
           second parts */
        vdm_NASXDBResult& fm =
            m.add(std::string("FBEM") + kForms[f], "CBEAM", kFormCode[f], 8, 0, "SFM", nullptr, 6);
        fm.elemnode = 1;
        for (int end = 0; end < 2; end++)
        {
            at(fm.re, end, {6, 4, 5, 7, 2, 3});
            at(fm.im, end, {13, 11, 12, 14, 9, 10});
        }
    }
    /* bends: the four points of each end after its grid and angle words,
       ten words an end; the second parts four words after the first */
    for (int f = 0; f < 3; f++)
    {
        vdm_NASXDBResult& r =
            m.add(std::string("SBEN") + kForms[f], "CBEND", kFormCode[f], 6, 0, "S", nullptr, 0);
        r.elemnode = 1;
        r.sections = 4 << 24 | 4;
        for (int s = 0; s < 4; s++)
        {
            at(r.re, s * 8, {3 + s});
            at(r.re, s * 8 + 1, {13 + s});
            if (f)
            {
                at(r.im, s * 8, {7 + s});
                at(r.im, s * 8 + 1, {17 + s});
            }
        }
    }
    /* shear panels: the maximum shear as the in-plane shear */
    for (int f = 0; f < 3; f++)
    {
        vdm_NASXDBResult& r =
            m.add(std::string("SSHR") + kForms[f], "CSHEAR", kFormCode[f], 6, 0, "S", nullptr, 0);
        at(r.re, 0, {0, 0, 0, 1});
        if (f)
            at(r.im, 0, {0, 0, 0, 2});
    }
    /* welds: the axial stress; the complex entries are read for their
       first word alone, so only the real tables have a row */
    static const char* const welds[3][3] = {
        {"SWLDR", "CWELD", "S"}, {"SWDPR", "CWELDP", "S"}, {"EWDPR", "CWELDP", "E"}};
    for (const auto& wd : welds)
    {
        vdm_NASXDBResult& r = m.add(wd[0], wd[1], 0, 6, 0, wd[2], nullptr, 0);
        at(r.re, 0, {1});
    }
    /* the total heat flux of heat boundary elements, after their kind
       words and the applied, two convective and the radiated fluxes */
    vdm_NASXDBResult& hb = m.add("QHDYR", "CHBDYE", 0, 1, 0, "HEAT_FLUX", "TOT", 7);
    at(hb.re, 0, {7});
}

/* the rows and the names they point into */
const Maker& table()
{
    static const Maker t = []
    {
        Maker m;
        build(m);
        return m;
    }();
    return t;
}
} // namespace vdm_nasxdbtab_rows

const vdm_NASXDBResult* vdm_NASXDBResultRow(int r)
{
    const std::vector<vdm_NASXDBResult>& rows = vdm_nasxdbtab_rows::table().rows;
    return r >= 0 && (size_t)r < rows.size() ? &rows[(size_t)r] : nullptr;
}

int vdm_NASXDBResultFind(const char* table, int n)
{
    const std::vector<vdm_NASXDBResult>& rows = vdm_nasxdbtab_rows::table().rows;
    int seen = 0;
    for (size_t r = 0; r < rows.size(); r++)
        if (strcmp(rows[r].table, table) == 0 && ++seen == n)
            return (int)r;
    return -1;
}

bool vdm_NASXDBScalarTypes(int keykind, int* first, int* last)
{
    switch (keykind)
    {
    case 1: /* masses */
        *first = 24, *last = 27;
        return true;
    case 3: /* springs */
    case 36:
        *first = 16, *last = 19;
        return true;
    case 4: /* dampers */
        *first = 20, *last = 23;
        return true;
    case 7: /* heat boundary elements */
        *first = 44, *last = 46;
        return true;
    }
    return false;
}
