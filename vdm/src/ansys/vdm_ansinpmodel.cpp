/* vdm_ansinpmodel.cpp - the second pass of the ANSYS input reader: titles,
 * units, temperatures and material values, restraints, loads and solution
 * steps; and, at its end, the material and element properties. */
#include "vdm_ansinp.h"

#include "vdm_anscard.h"
#include "vdm_anselemtab.h"
#include "vdm_ansinp_impl.h"
#include "vdm_casedef.h"
#include "vdm_loaddef.h"
#include "vis_anselem.h"
#include "vis_connect.h"
#include "vis_eprop.h"
#include "vis_gprop.h"
#include "vis_lcase.h"
#include "vis_mcase.h"
#include "vis_mprop.h"
#include "vis_midside.h"
#include "vis_shape.h"
#include "vis_rcase.h"
#include "vis_sprop.h"
#include "vis_tcurve.h"
#include "vis_units.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"
#include "vut_err.h"

#include <ctype.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <set>

namespace vdm_ansinpmodel
{
// buildMaterials hands this text to vdm_ANSFilFail together with its format error about mismatched
// temperatures and values.
const char* kOpen = "vdm_ANSFilOpen";

using Field = char[VDM_ANSCARD_FIELDLEN + 1];

// Reads field i of the current card. The result starts at 0, so a field for which the card routine
// stores nothing reads as 0. A caller that must tell a blank field from a written 0 tests fType
// first.
int fInt(vdm_ANSFil* p, int i)
{
    int v = 0;
    vdm_ANSCardFieldInteger(p->card, i, &v);
    return v;
}

// Works like fInt for a real value, with 0.0 as the result when nothing is stored.
double fDbl(vdm_ANSFil* p, int i)
{
    double v = 0;
    vdm_ANSCardFieldDouble(p->card, i, &v);
    return v;
}

// Copies the field through a buffer with room for VDM_ANSCARD_FIELDLEN characters and the
// terminator. Where a name must keep the case it has in the deck, the code calls
// vdm_ANSCardFieldText instead.
std::string fStr(vdm_ANSFil* p, int i)
{
    Field t;
    vdm_ANSCardFieldString(p->card, i, t);
    return t;
}

// The commands below rely on three readings of this code: 0 is a blank field, which takes its
// default, 3 is text, and 1 and 4 are numbers (see cmdAntype).
int fType(vdm_ANSFil* p, int i)
{
    int t = 0;
    vdm_ANSCardFieldType(p->card, i, &t);
    return t;
}

// The count includes field 0, the command word, so the last argument is field fNum - 1 and a
// result of 1 means a command without arguments.
int fNum(vdm_ANSFil* p)
{
    int n = 0;
    vdm_ANSCardNumField(p->card, &n);
    return n;
}

// True when s begins with prefix. Options such as "R5.0" or "DEFINE" are thus recognised by their
// first letters, whatever follows them.
bool starts(const std::string& s, const char* prefix)
{
    return strncmp(s.c_str(), prefix, strlen(prefix)) == 0;
}

// Puts the text in the state's report buffer, cut to fit, and then raises the report. The buffer
// must be filled before the call. Callers in this namespace use kind 1 for a node or equation
// number that is not found and kind 2 for a label or value that is refused.
void report(vdm_ANSFil* p, int kind, const std::string& text)
{
    snprintf(p->st->report, sizeof p->st->report, "%s", text.c_str());
    vdm_ANSFilReport(p, kind);
}

/* ---- titles and units ---- */

void cmdTitle(vdm_ANSFil* p)
{
    // The title goes to the global property at once and stays in p->title, from which solve copies
    // it into a solution step. A step therefore bears the title in force when SOLVE is read. Text
    // past 80 characters is cut.
    std::string t = fStr(p, 1);
    snprintf(p->title, sizeof p->title, "%.80s", t.c_str());
    vis_GPropSetValuec(p->gprop, 3, p->title);
}

void cmdStitle(vdm_ANSFil* p)
{
    // The line number is checked before it serves as an index, so /STITLE with a number other than
    // 1 or 2 changes nothing.
    int n = fInt(p, 1);
    if (n == 1 || n == 2)
        snprintf(p->subtitle[n - 1], sizeof p->subtitle[0], "%.80s", fStr(p, 2).c_str());
}

// Replaces the units object as a whole: the old one is ended first, so nothing set on it carries
// over. If the new one cannot be made, p->units stays null, and callers must test it before
// setting more.
void newUnits(vdm_ANSFil* p, const int base[4])
{
    if (p->units)
        vis_UnitsEnd(p->units);
    p->units = vis_UnitsBegin();
    if (!p->units)
        return;
    // base[k] goes with kKinds[k], so the rows of kBase and kMks must keep this order of four.
    static const int kKinds[4] = {1, 2, 4, 7};
    for (int k = 0; k < 4; k++)
        vis_UnitsSetBase(p->units, kKinds[k], base[k]);
}

// Finds the label by its beginning. None of the eight names begins with another, so their order in
// the table does not matter. A label that matches none leaves the current units as they are.
void cmdUnits(vdm_ANSFil* p)
{
    static const char* const kLabels[8] = {"USER", "SI", "MKS", "UMKS", "CGS", "MPA", "BFT", "BIN"};
    static const int kBase[8][4] = {{11, 109, 305, 501}, {1, 101, 301, 501}, {1, 101, 301, 501},
                                    {4, 101, 302, 501},  {2, 102, 302, 501}, {3, 105, 302, 501},
                                    {9, 104, 304, 501},  {8, 104, 304, 501}};
    std::string l = fStr(p, 1);
    for (int k = 0; k < 8; k++)
    {
        if (!starts(l, kLabels[k]))
            continue;
        newUnits(p, kBase[k]);
        // USER is the one system whose factors come from the card. The pointer is tested because
        // newUnits may have failed.
        if (k == 0 && p->units)
        {
            static const int kKinds[5] = {1, 2, 3, 4, 7};
            static const int kConv[5] = {1, 101, 201, 301, 501};
            // Fields 2 to 6 supply the factors of the five kinds in turn: i = 0 reads field 2 for
            // kind 1, and i = 4 reads field 6 for kind 7.
            for (int i = 0; i < 5; i++)
            {
                vis_UnitsSetConv(p->units, kKinds[i], kConv[i]);
                vis_UnitsSetFactor(p->units, kKinds[i], fDbl(p, 2 + i));
            }
            /* field 6 is the temperature offset as well as the charge factor */
            vis_UnitsSetFactor(p->units, 5, fDbl(p, 6));
        }
        return;
    }
}

// Acts on MKS alone and then sets the same base codes as /UNITS,MKS, replacing whatever units were
// there. Other options are accepted without effect.
void cmdEmunit(vdm_ANSFil* p)
{
    static const int kMks[4] = {1, 101, 301, 501};
    if (starts(fStr(p, 1), "MKS"))
        newUnits(p, kMks);
}

// Associates a range of nodes with the coordinate system named by s->csys. The name is turned into
// an id through sysid, with 0 for a name that is not in the map. While no system has been named,
// the command does nothing.
void cmdNrotat(vdm_ANSFil* p)
{
    vdm_ANSFilState* s = p->st;
    if (s->csys.empty())
        return;
    int a = fInt(p, 1);
    if (a < 0)
    {
        report(p, 2, std::to_string(a));
        return;
    }
    // A blank end means the start node alone and a blank step means 1. A step of 0 or less is
    // raised to 1, as the loop below would otherwise never reach its end.
    int b = fType(p, 2) ? fInt(p, 2) : a;
    int inc = fType(p, 3) ? fInt(p, 3) : 1;
    if (inc <= 0)
        inc = 1;
    auto idt = s->sysid.find(s->csys);
    int id = idt == s->sysid.end() ? 0 : idt->second;
    // The counter is 64 bits wide, so adding the step near the largest int cannot overflow and
    // restart the range.
    for (int64_t n = a; n <= b; n += inc)
    {
        auto it = s->nodeindex.find((int)n);
        // The first number without a node ends the command with a report. Nodes before it keep
        // their new system, and those after it are not touched.
        if (it == s->nodeindex.end())
        {
            report(p, 1, std::to_string(n));
            return;
        }
        vis_ConnectSetNodeAssoc(p->own, 4, it->second, id);
    }
}

/* ---- temperatures and material values ---- */

int tempTable(vdm_ANSFil* p)
{
    // Returns the id of a table holding the temperatures now in force, reusing an equal one if it
    // was made before. MP and MPDATA file their values under this id, so materials given at the
    // same temperatures share a table.
    vdm_ANSFilState* s = p->st;
    std::vector<double> t;
    std::string key;
    if (s->notemps)
        t.assign(1, 0.0);
    else
        for (size_t i = 0; i < s->temps.size() && i < 101; i++)
        {
            // A zero after the first position ends the list, while the first temperature may
            // itself be 0: {0, 100, 200, 0, 50} gives the table {0, 100, 200}.
            if (i > 0 && s->temps[i] == 0.0)
                break;
            t.push_back(s->temps[i]);
        }
    // The key is the temperatures printed in a row. Sixteen decimals in exponent form are 17
    // significant digits, enough to tell any two different doubles apart, so tables are shared
    // only when they are equal.
    char one[40];
    for (double v : t)
    {
        snprintf(one, sizeof one, " %25.16e", v);
        key += one;
    }
    auto it = s->temptables.find(key);
    if (it != s->temptables.end())
        return it->second;
    // The id is the size after the append, so ids start at 1 and table id is found at temptable[id
    // - 1]. That leaves 0 free as the mark of a constant in the keys of matvalues.
    s->temptable.push_back(t);
    int id = (int)s->temptable.size();
    s->temptables[key] = id;
    return id;
}

// Fills s->temps from either of two layouts. The plain one has the start position in field 1 and
// temperatures from field 2. The one marked R5 has the start in field 3 and temperatures from
// field 4.
void cmdMptemp(vdm_ANSFil* p)
{
    vdm_ANSFilState* s = p->st;
    std::string f1 = fStr(p, 1);
    int start = 1, from = 2;
    if (fType(p, 1) == 3)
    {
        if (!starts(f1, "R5"))
        {
            report(p, 2, f1);
            return;
        }
        start = fInt(p, 3);
        from = 4;
    }
    else
        start = fType(p, 1) ? fInt(p, 1) : 1;
    // A bare MPTEMP, or an R5 card that starts at position 1, begins a new list. A plain card
    // writes into the old one: with {0, 100, 200} in force, MPTEMP,1,50 leaves {50, 100, 200}.
    if (fNum(p) <= 1 || (from == 4 && start == 1))
    {
        s->temps.clear();
        s->notemps = true;
    }
    if (start < 1)
        start = 1;
    for (int i = from; i < fNum(p); i++)
    {
        double v = fDbl(p, i);
        // Position of this field in the list, counted from 1. With start 4 on a plain card, field
        // 2 goes to position 4 and field 3 to position 5.
        size_t at = (size_t)(start + i - from);
        if (at > 1000)
            break;
        // notemps makes tempTable return a single temperature of 0. The first nonzero temperature
        // ends that state.
        if (v != 0.0)
            s->notemps = false;
        // A zero is taken as a blank and leaves its position alone, except as the first value at
        // position 1. MPTEMP,1,0,,200 stores {0, 0, 200}, which tempTable then cuts to {0} at the
        // second zero.
        if (v == 0.0 && !(at == 1 && i == from))
            continue;
        if (s->temps.size() < at)
            s->temps.resize(at, 0.0);
        s->temps[at - 1] = v;
    }
}

// Writes the card's values from field from onward at positions start, start + 1 and so on. Several
// MPDATA cards can thus fill one list piece by piece. Zeros are stored like other values, and
// positions jumped over are filled with 0.
void storeMat(vdm_ANSFil* p, const std::string& label, int mat, int table, int start, int from)
{
    std::vector<double>& v = p->st->matvalues[std::make_tuple(label, mat, table)];
    for (int i = from; i < fNum(p); i++)
    {
        // A start below 1 stores nothing: 0 fails the first test, and a negative one becomes a
        // huge unsigned number that fails the second. Positions end at 1000.
        size_t at = (size_t)(start + i - from);
        if (at < 1 || at > 1000)
            break;
        if (v.size() < at)
            v.resize(at, 0.0);
        v[at - 1] = fDbl(p, i);
    }
}

// Stores a property given as a polynomial in temperature, with coefficients c0 to c4 in fields 3
// to 7. The polynomial is evaluated here, at the temperatures in force, so a later MPTEMP does not
// change the result.
void cmdMp(vdm_ANSFil* p)
{
    std::string label = fStr(p, 1);
    int mat = fInt(p, 2);
    double c[5];
    for (int k = 0; k < 5; k++)
        c[k] = fDbl(p, 3 + k);
    // Without higher terms the value is a constant, filed under table 0 and free of any
    // temperature list.
    if (c[1] == 0 && c[2] == 0 && c[3] == 0 && c[4] == 0)
    {
        p->st->matvalues[std::make_tuple(label, mat, 0)] = std::vector<double>(1, c[0]);
        return;
    }
    // tempTable can append to temptable and move its storage, so it has to run before the
    // reference t is taken.
    int id = tempTable(p);
    const std::vector<double>& t = p->st->temptable[(size_t)id - 1];
    std::vector<double>& v = p->st->matvalues[std::make_tuple(label, mat, id)];
    // Unlike storeMat, this discards what the same label, material and table held before. With c0
    // = 200, c1 = -0.1 and temperatures {0, 100}, the list becomes {200, 190}.
    v.assign(t.size(), 0.0);
    for (size_t i = 0; i < t.size(); i++)
    {
        double T = t[i];
        v[i] = c[0] + c[1] * T + c[2] * T * T + c[3] * T * T * T + c[4] * T * T * T * T;
    }
}

// In the R5 layout the arguments sit two fields further on: label, material, start and first value
// are in fields 3, 4, 5 and 6 instead of 1, 2, 3 and 4. The values belong to the temperatures in
// force now, so their MPTEMP must come first.
void cmdMpdata(vdm_ANSFil* p)
{
    bool archive = fType(p, 1) == 3 && starts(fStr(p, 1), "R5");
    int o = archive ? 2 : 0;
    std::string label = fStr(p, 1 + o);
    int mat = fInt(p, 2 + o);
    int start = fType(p, 3 + o) ? fInt(p, 3 + o) : 1;
    storeMat(p, label, mat, tempTable(p), start, 4 + o);
}

/* ---- restraints and loads ---- */

/* the degree of freedom of a label: 0 none, -99 unknown */
int dofLabel(const std::string& l)
{
    // Labels are compared whole. The last three stand for groups and have negative codes, which
    // dofsOf expands; addTerm refuses them, since a term of an equation needs a single degree of
    // freedom.
    static const char* const kNames[12] = {"UX",   "UY",   "UZ",   "ROTX", "ROTY", "ROTZ",
                                           "TEMP", "VOLT", "PRES", "ALL",  "UXYZ", "RXYZ"};
    static const int kDof[12] = {1, 2, 3, 4, 5, 6, 7, 8, 10, -1, -2, -3};
    if (l.empty())
        return 0;
    for (int k = 0; k < 12; k++)
        if (l == kNames[k])
            return kDof[k];
    return -99;
}

/* the nodes or elements field 1 names, as indices; empty when none */
std::vector<int> entities(vdm_ANSFil* p, bool node, int lastField, int incField, bool asWritten)
{
    // Field 1 may hold ALL, a component name or a number, and the three are tried in that order.
    // For a number, lastField and incField name the fields with the end and step of a range; 0 for
    // either means the command has none. The indices returned count from 1.
    vdm_ANSFilState* s = p->st;
    std::vector<int> out;
    size_t count = node ? s->nodes.size() : s->elems.size();
    if (fType(p, 1) == 3)
    {
        /* "M" names a component as written, the others in upper case */
        std::string name = fStr(p, 1);
        if (asWritten)
        {
            Field t;
            vdm_ANSCardFieldText(p->card, 1, t);
            name = t;
        }
        if (fStr(p, 1) == "ALL")
        {
            const std::vector<char>& sel = node ? s->nsel : s->esel;
            // When nothing is selected, ALL means everything. The selection can be shorter than
            // the list of entities, and those past its end count as not selected. The selection
            // itself is not changed here, whereas cmdBfe fills it.
            bool any = std::find(sel.begin(), sel.end(), 1) != sel.end();
            for (size_t i = 0; i < count; i++)
                if (!any || (i < sel.size() && sel[i]))
                    out.push_back((int)i + 1);
            return out;
        }
        const std::map<std::string, int>& index = node ? s->ncompindex : s->ecompindex;
        // The map holds the position of the component counted from 1, and its members are returned
        // as stored. A name that is not found goes on to the number reading below, where a value
        // of 0 gives an empty list.
        auto it = index.find(name);
        if (it != index.end())
            return (node ? s->ncomp : s->ecomp)[(size_t)it->second - 1].members;
    }
    int first = fInt(p, 1);
    if (first == 0)
        return out;
    int last = lastField > 0 && fType(p, lastField) ? fInt(p, lastField) : first;
    int inc = incField > 0 && fType(p, incField) ? fInt(p, incField) : 1;
    if (inc <= 0)
        inc = 1;
    const vdm_ANSFilIdMap& index = node ? s->nodeindex : s->elemindex;
    // When the range spans more steps than there are entities, it is cheaper to walk the map than
    // to look up each number. For 1 to 1000000 by 1 in a model of 500 nodes, 500 entries are
    // tested instead of a million. The 64-bit arithmetic keeps the difference and the product from
    // overflowing.
    if ((int64_t)last - first > (int64_t)index.size() * inc)
    {
        for (const auto& kv : index)
            if (kv.first >= first && kv.first <= last && (kv.first - first) % inc == 0)
                out.push_back(kv.second);
        // The map is not ordered by index, so the matches are sorted to give the caller a fixed
        // order.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Numbers in the range without an entity are passed over without a report, so ranges with gaps
    // are accepted.
    for (int64_t n = first; n <= last; n += inc)
    {
        auto it = index.find((int)n);
        if (it != index.end())
            out.push_back(it->second);
    }
    return out;
}

/* a value field: a number, or a table named between percent signs (value
   1); false for an unknown table */
bool valueField(vdm_ANSFil* p, int i, double* value, int* table)
{
    // A table name is put in upper case before the parameter is looked up, and a parameter that is
    // not a table counts as unknown. In that case *value is not written, so the caller must drop
    // its command when the result is false.
    int flag = 0;
    Field name;
    vdm_ANSCardFieldTable(p->card, i, &flag, name);
    *table = 0;
    if (!flag)
    {
        *value = fDbl(p, i);
        return true;
    }
    for (char* c = name; *c; c++)
        *c = (char)toupper((unsigned char)*c);
    auto it = p->st->params.find(name);
    if (it == p->st->params.end() || it->second->tableid <= 0)
        return false;
    *table = it->second->tableid;
    *value = 1.0;
    return true;
}

// Returns the restraint case of the step being read, opening it at the first request. A new case
// starts as a copy of the previous one, so restraints stay in force from step to step. solve
// closes the case by clearing currest.
vis_RCase* currentRestraints(vdm_ANSFil* p)
{
    vdm_ANSFilState* s = p->st;
    if (s->currest)
        return s->currest;
    void* prev = nullptr;
    if (s->numrest > 0)
        vsy_HashTableLookup(p->rcase, s->numrest, &prev);
    vis_RCase* rc = nullptr;
    vdm_RCaseHashGet(p->rcase, s->numrest + 1, &rc);
    if (!rc)
        return nullptr;
    // The counter moves on only once the case exists, which keeps ids consecutive from 1. The
    // previous case was looked up above under the old count.
    s->numrest++;
    vis_RCaseSetId(rc, s->numrest);
    if (prev)
        vis_RCaseAdd(rc, (vis_RCase*)prev);
    s->currest = rc;
    return rc;
}

/* The loads of a step carried into the next one. vis_LCaseAdd takes them in
   the cases' own complex mode and leaves their tables out: the imaginary
   parts are added in the imaginary mode and the tables of the concentrated
   loads (the only loads the deck gives tables) copied here. */
void carryLoads(vis_LCase* to, vis_LCase* from)
{
    // Both cases must be handed back in the modes they came in, since the commands that follow
    // store loads in the mode they find.
    int complex = 0, fromMode = 1, toMode = 1;
    vis_LCaseGetComplex(from, &complex);
    vis_LCaseGetComplexMode(from, &fromMode);
    vis_LCaseGetComplexMode(to, &toMode);
    // This first addition runs in the modes the cases came with. The loop adds again for mode 3
    // alone, so the loads taken here are not added twice through mode 1.
    vis_LCaseAdd(to, from);
    for (int mode : {1, 3})
    {
        if (mode == 3 && !complex)
            continue;
        vis_LCaseSetComplexMode(from, mode);
        vis_LCaseSetComplexMode(to, mode);
        if (mode == 3)
            vis_LCaseAdd(to, from);
        for (int type = 1; type <= 6; type++)
        {
            // Types without tables are skipped before the iteration starts. An index of 0 or less
            // from the iterator marks the end of the nodes.
            int num = 0;
            vis_LCaseConcNumTId(from, type, &num);
            if (num == 0)
                continue;
            vis_LCaseConcInitIter(from, type);
            for (;;)
            {
                int index = 0;
                vis_LCaseConcNextIter(from, type, &index);
                if (index <= 0)
                    break;
                // Cleared for each node, so what is tested are this node's tables and not those
                // left from the node before.
                int tids[6] = {0, 0, 0, 0, 0, 0};
                vis_LCaseConcTId(from, index, type, tids);
                if (std::any_of(tids, tids + 6, [](int t) { return t != 0; }))
                    vis_LCaseSetConcTId(to, index, type, tids);
            }
        }
    }
    vis_LCaseSetComplexMode(from, fromMode);
    vis_LCaseSetComplexMode(to, toMode);
}

// The counterpart of currentRestraints for loads. The previous case is brought over by carryLoads
// rather than by a plain addition, because imaginary parts and tables need their own handling.
// Commands call this only when they have something to store, so that they open no empty case.
vis_LCase* currentLoads(vdm_ANSFil* p)
{
    vdm_ANSFilState* s = p->st;
    if (s->currload)
        return s->currload;
    void* prev = nullptr;
    if (s->numload > 0)
        vsy_HashTableLookup(p->lcase, s->numload, &prev);
    vis_LCase* lc = nullptr;
    vdm_LCaseHashGet(p->lcase, p->gridfun, s->numload + 1, &lc);
    if (!lc)
        return nullptr;
    s->numload++;
    vis_LCaseSetId(lc, s->numload);
    if (prev)
        carryLoads(lc, (vis_LCase*)prev);
    s->currload = lc;
    return lc;
}

/* the degrees of freedom a label restrains */
std::vector<int> dofsOf(vdm_ANSFil* p, int dof)
{
    // Code -1 expands to the degrees of freedom flagged in dofflags, where entry k stands for
    // number k + 1: flags at 0, 1 and 2 give {1, 2, 3}. Codes 0 and -99 give an empty list.
    std::vector<int> out;
    if (dof == -1)
    {
        for (int k = 0; k < 32; k++)
            if (p->st->dofflags[k])
                out.push_back(k + 1);
    }
    else if (dof == -2)
        out = {1, 2, 3};
    else if (dof == -3)
        out = {4, 5, 6};
    else if (dof > 0)
        out.push_back(dof);
    return out;
}

// Applies one kind and value to each pair of node and degree of freedom. D, with kinds 1 and 2,
// and M, with kind 2, both end here.
void restrain(vdm_ANSFil* p, const std::vector<int>& nodes, const std::vector<std::string>& labels,
              int kind, double value, double imag = 0.0)
{
    // The labels are translated completely before anything is stored, so one unknown label refuses
    // the whole command. Blank labels have code 0 and add nothing.
    std::vector<int> dofs;
    for (const std::string& l : labels)
    {
        int d = dofLabel(l);
        if (d == -99)
        {
            report(p, 2, l);
            return;
        }
        for (int x : dofsOf(p, d))
            dofs.push_back(x);
    }
    // Tested before the case is requested, so a command that names no node or no degree of freedom
    // opens no restraint case.
    if (dofs.empty() || nodes.empty())
        return;
    vis_RCase* rc = currentRestraints(p);
    if (!rc)
        return;
    // Only kind 2 carries a value; for the other kinds a null pointer is passed.
    double v[2] = {value, 0.0};
    for (int n : nodes)
        for (int d : dofs)
            vis_RCaseSetSPCdv(rc, n, d, kind, kind == 2 ? v : nullptr, 0);
    if (imag == 0.0)
        return;
    /* the imaginary part goes in with the case's imaginary mode */
    int mode = 1;
    // The mode is read first and put back after the loops, so later restraints go to the same part
    // as before.
    vis_RCaseGetComplexMode(rc, &mode);
    vis_RCaseSetComplexMode(rc, 3);
    double w[2] = {imag, 0.0};
    for (int n : nodes)
        for (int d : dofs)
            vis_RCaseSetSPCdv(rc, n, d, kind, kind == 2 ? w : nullptr, 0);
    vis_RCaseSetComplexMode(rc, mode);
}

void cmdD(vdm_ANSFil* p)
{
    // The card holds node, label, value, imaginary value, last node, step and then up to five more
    // labels in fields 7 to 11. An unknown table in either value drops the command before anything
    // is stored.
    double value = 0, imag = 0;
    int table = 0, itable = 0;
    if (!valueField(p, 3, &value, &table) || !valueField(p, 4, &imag, &itable))
        return;
    std::vector<int> nodes = entities(p, true, 5, 6, false);
    std::vector<std::string> labels;
    labels.push_back(fStr(p, 2));
    for (int i = 7; i <= 11; i++)
        labels.push_back(fStr(p, i));
    // A value of 0 is stored as a plain restraint of kind 1, any other as kind 2 with its value. A
    // table counts as 1 and so gives kind 2.
    restrain(p, nodes, labels, value != 0.0 ? 2 : 1, value, imag);
}

// Two layouts again. An R5 card names one node in field 2 and one label in field 3. The plain card
// has node, label, last node, step and further labels in fields 5 to 9, and its component name is
// looked up as written in the deck.
void cmdM(vdm_ANSFil* p)
{
    std::vector<std::string> labels;
    std::vector<int> nodes;
    if (starts(fStr(p, 1), "R5"))
    {
        auto it = p->st->nodeindex.find(fInt(p, 2));
        if (it != p->st->nodeindex.end())
            nodes.push_back(it->second);
        labels.push_back(fStr(p, 3));
    }
    else
    {
        nodes = entities(p, true, 3, 4, true);
        labels.push_back(fStr(p, 2));
        for (int i = 5; i <= 9; i++)
            labels.push_back(fStr(p, i));
    }
    restrain(p, nodes, labels, 2, 0.0);
}

// Adds a concentrated load at the nodes of a range, component or selection. The label gives the
// type and the place among its components, and the values are merged with those already at the
// node.
void cmdF(vdm_ANSFil* p)
{
    std::string label = fStr(p, 2);
    int type = 0, comp = 0;
    static const char* const kNames[7] = {"FX", "FY", "FZ", "MX", "MY", "MZ", "HEAT"};
    for (int k = 0; k < 7; k++)
        if (label == kNames[k])
        {
            // The position in kNames gives both numbers: MY is k = 4, hence type 2 and component
            // 1. HEAT has the single component 0.
            type = k < 3 ? 1 : (k < 6 ? 2 : 3);
            comp = k < 6 ? k % 3 : 0;
        }
    // FLOW is accepted without effect. It has to leave here, because the next test would report it
    // as an invalid line.
    if (label == "FLOW")
        return;
    if (type == 0)
    {
        vdm_ANSFilInvalidLine(p, -8);
        return;
    }
    double value = 0, imag = 0;
    int table = 0, itable = 0;
    if (!valueField(p, 3, &value, &table) || !valueField(p, 4, &imag, &itable))
        return;
    // A card that would store nothing ends before currentLoads is called, so it opens no load
    // case.
    if (value == 0.0 && table == 0 && imag == 0.0 && itable == 0)
        return;
    std::vector<int> nodes = entities(p, true, 5, 6, false);
    if (nodes.empty())
        return;
    vis_LCase* lc = currentLoads(p);
    if (!lc)
        return;
    /* the real part, then the imaginary part in the case's imaginary mode;
       a part of 0 without a table stores nothing */
    int mode = 1;
    vis_LCaseGetComplexMode(lc, &mode);
    for (int part = 0; part < 2; part++)
    {
        double x = part == 0 ? value : imag;
        int t = part == 0 ? table : itable;
        if (x == 0.0 && t == 0)
            continue;
        // Part 0 is stored in the mode the case was found in and part 1 in mode 3. The original
        // mode is restored after both.
        vis_LCaseSetComplexMode(lc, part == 0 ? mode : 3);
        for (int n : nodes)
        {
            // The components of a type are stored together, so the present ones are read first and
            // only one is replaced. FX of 10 followed by FY of 5 at the same node gives {10, 5,
            // 0}; without the reading, FY would wipe out FX.
            double v[6] = {0, 0, 0, 0, 0, 0};
            vis_LCaseConcdv(lc, n, type, v);
            v[comp] = x;
            vis_LCaseSetConcdv(lc, n, type, v);
            if (t)
            {
                // The same reading and replacing for the tables, so a table on FX survives one
                // given later on FY.
                int tids[6] = {0, 0, 0, 0, 0, 0};
                vis_LCaseConcTId(lc, n, type, tids);
                tids[comp] = t;
                vis_LCaseSetConcTId(lc, n, type, tids);
            }
        }
    }
    vis_LCaseSetComplexMode(lc, mode);
}

/* ---- sections ---- */

void cmdSectype(vdm_ANSFil* p)
{
    // Opens or redefines section id and makes it current, so that the SECDATA and SECBLOCK cards
    // that follow know where to write. An invalid type returns before that and leaves the current
    // section as it was.
    vdm_ANSFilState* s = p->st;
    int id = fInt(p, 1);
    std::string type = fStr(p, 2), sub = fStr(p, 3);
    Field name;
    vdm_ANSCardFieldText(p->card, 4, name);
    int cls = 0, shape = 0;
    if (starts(type, "BEAM"))
    {
        static const struct
        {
            const char* name;
            int shape;
        } kSubs[] = {{"ASEC", 0}, {"RECT", 8},  {"QUAD", 20}, {"CSOL", 5},
                     {"CTUB", 6}, {"CHAN", 13}, {"I", 4},     {"Z", 12},
                     {"L", 3},    {"T", 11},    {"HATS", 21}, {"HREC", 2}};
        // Shape 0 is a real entry (ASEC), so -1 marks a subtype that was not found.
        shape = -1;
        for (const auto& k : kSubs)
            if (strlen(k.name) == 1 ? sub == k.name : sub.compare(0, 4, k.name) == 0)
                shape = k.shape;
        if (shape < 0)
        {
            vdm_ANSFilInvalidLine(p, -8);
            return;
        }
        cls = 4;
    }
    else if (starts(type, "SHEL"))
        cls = 2;
    else
    {
        vdm_ANSFilInvalidLine(p, -8);
        return;
    }
    // A section given again gets a new class, shape and name, but values stored earlier in its
    // ints and reals stay until they are overwritten.
    vdm_ANSFilSection& sec = s->sections[id];
    sec.cls = cls;
    sec.shape = shape;
    // The name is kept as written in the deck. A blank one is built from type and id: SHELL with
    // id 3 becomes "SHELL SECID_3".
    if (name[0])
        sec.name = name;
    else
        sec.name = type + " SECID_" + std::to_string(id);
    // The keys of ints and reals are the value types of the element property.
    // buildElementProperties passes them on unchanged, so a new entry needs no code there.
    if (cls == 4)
        sec.ints[81] = {shape};
    s->cursection = id;
}

void cmdSecdata(vdm_ANSFil* p)
{
    vdm_ANSFilState* s = p->st;
    auto it = s->sections.find(s->cursection);
    // Section 0 stands for none, so data before a valid SECTYPE is refused as an invalid line.
    if (s->cursection == 0 || it == s->sections.end())
    {
        vdm_ANSFilInvalidLine(p, -9);
        return;
    }
    vdm_ANSFilSection& sec = it->second;
    // A shell section takes its thickness from field 1 and its material from field 2, and has no
    // cross-section dimensions.
    if (sec.cls == 2)
    {
        sec.reals[7] = {fDbl(p, 1)};
        sec.ints[0] = {fInt(p, 2)};
        return;
    }
    // Entry 0 is unused, so that S[k] is field k of the card.
    double S[11] = {0};
    for (int k = 1; k <= 10; k++)
        S[k] = fDbl(p, k);
    if (sec.shape == 0)
    {
        // With shape 0 the fields are section properties rather than dimensions. kFrom and kTypes
        // run in parallel; field 5 has no counterpart and is passed over.
        static const int kTypes[9] = {14, 15, 17, 16, 18, 23, 24, 21, 22};
        static const int kFrom[9] = {1, 2, 3, 4, 6, 7, 8, 9, 10};
        for (int k = 0; k < 9; k++)
            sec.reals[kTypes[k]] = {S[kFrom[k]]};
        return;
    }
    // Dimensions are written from the front into 20 places, and those a shape does not use stay 0.
    std::vector<double> d(20, 0.0);
    auto take = [&](std::initializer_list<double> v) { std::copy(v.begin(), v.end(), d.begin()); };
    switch (sec.shape)
    {
    case 2:
        // The last two pairs change places: fields 10, 20, 1, 2, 3, 4 are stored as 10, 20, 3, 4,
        // 1, 2.
        take({S[1], S[2], S[5], S[6], S[3], S[4]});
        break;
    case 3:
    case 11:
        // Shapes 3 and 11 share their four dimensions; the flag in 103 is set for 11 alone.
        take({S[1], S[2], S[3], S[4]});
        if (sec.shape == 11)
            sec.ints[103] = {1};
        break;
    case 4:
    case 13:
    case 12:
        // Shapes 4, 13 and 12 share six dimensions in card order; the flag in 102 is set for 12
        // alone.
        take({S[1], S[2], S[3], S[4], S[5], S[6]});
        if (sec.shape == 12)
            sec.ints[102] = {1};
        break;
    case 5:
        take({S[1]});
        break;
    case 6:
        // The card gives inner and outer radius, the property takes outer radius and wall
        // thickness: 8 and 10 become 10 and 2.
        take({S[2], S[2] - S[1]});
        break;
    case 8:
        take({S[1], S[2]});
        break;
    case 20:
        take({S[1], S[2], S[3], S[4], S[5], S[6], S[7], S[8]});
        break;
    case 21:
        take({S[1], S[2], S[3], S[4], S[5], S[6], S[7], S[8], S[9]});
        break;
    default:
        break;
    }
    // The property receives the same 20 dimensions twice in a row, 40 numbers in all. The size
    // must not depend on the shape.
    std::vector<double> both(d);
    both.insert(both.end(), d.begin(), d.end());
    sec.reals[82] = both;
}

// Reads the layers of the current section from the lines after the command, one line a layer, and
// replaces the section's layer values with them.
void cmdSecblock(vdm_ANSFil* p)
{
    vdm_ANSFilState* s = p->st;
    auto it = s->sections.find(s->cursection);
    if (s->cursection == 0 || it == s->sections.end())
    {
        vdm_ANSFilInvalidLine(p, -9);
        return;
    }
    int layers = fInt(p, 1);
    std::vector<double> th, ang;
    std::vector<int> mat, ip;
    for (int l = 0; l < layers; l++)
    {
        // A layer line has no command word, so its values start at field 0: thickness, material,
        // angle and a fourth integer. The block ends early, with the layers read so far, when the
        // next card is of another kind.
        vdm_ANSCardSetMode(p->card, VDM_ANSCARD_COMMAND);
        int r = 0;
        vdm_ANSCardRead(p->card, &r);
        if (r != VDM_ANSCARD_COMMAND)
            break;
        th.push_back(fDbl(p, 0));
        mat.push_back(fInt(p, 1));
        ang.push_back(fDbl(p, 2));
        ip.push_back(fInt(p, 3));
    }
    vdm_ANSFilSection& sec = it->second;
    // Tested only after the block has been read: the layer lines of a section that is not a shell
    // must be consumed too, or they would be taken for commands.
    if (sec.cls != 2 || th.empty())
        return;
    double sum = 0;
    for (double t : th)
        sum += t;
    // The total thickness replaces any value from SECDATA: layers of 1, 2 and 1 give 4. A layer
    // material of 0 is kept here and becomes the element's own material in buildElementProperties.
    sec.layered = true;
    sec.ints[89] = {2};
    sec.ints[96] = {(int)th.size()};
    sec.reals[97] = th;
    sec.ints[99] = mat;
    sec.reals[98] = ang;
    sec.ints[100] = ip;
    sec.reals[7] = {sum};
}

/* ---- constraint equations and coupled sets ---- */

int nodeIx(vdm_ANSFil* p, int number)
{
    // Node indices count from 1, so 0 can mean that the number has no node.
    auto it = p->st->nodeindex.find(number);
    return it == p->st->nodeindex.end() ? 0 : it->second;
}

/* the equation into the constraint case, made with the first one */
void storeEquation(vdm_ANSFil* p, int number)
{
    // All equations go into one constraint case with id 1, which solve refers to in the steps. The
    // equation is sent whole under its number each time, so the callers repeat this after each
    // change to its terms or constant.
    vdm_ANSFilState* s = p->st;
    void* v = nullptr;
    vsy_HashTableLookup(p->mcase, 1, &v);
    if (!v)
    {
        v = vis_MCaseBegin();
        if (!v)
            return;
        vis_MCaseSetId((vis_MCase*)v, 1);
        vsy_HashTableInsert(p->mcase, 1, v);
    }
    const vdm_ANSFilState::Equation& e = s->equations[number];
    // An equation without terms is kept in the state but not passed on.
    if (e.nodes.empty())
        return;
    vis_MCaseSetMPCdv((vis_MCase*)v, number, (int)e.nodes.size(), e.nodes.data(), e.dofs.data(),
                      e.coefs.data(), e.constant);
}

/* a term; false after a reported unknown label */
bool addTerm(vdm_ANSFil* p, vdm_ANSFilState::Equation& e, int at, int node, const std::string& l,
             double coef)
{
    // A blank label and the groups ALL, UXYZ and RXYZ are refused along with unknown ones, since a
    // term takes one degree of freedom.
    int dof = dofLabel(l);
    if (dof == -99 || dof <= 0)
    {
        report(p, 2, l);
        return false;
    }
    int ix = nodeIx(p, node);
    // A term at an unknown node is left out without stopping the equation, hence the result true.
    if (ix == 0)
        return true;
    // A position inside the list overwrites a term reserved earlier; cmdCe passes -1 to append
    // instead.
    if (at >= 0 && at < (int)e.nodes.size())
    {
        e.nodes[(size_t)at] = ix;
        e.dofs[(size_t)at] = dof;
        e.coefs[(size_t)at] = coef;
        return true;
    }
    e.nodes.push_back(ix);
    e.dofs.push_back(dof);
    e.coefs.push_back(coef);
    return true;
}

// Two layouts. R5 cards announce an equation with its number of terms and fill them in on later
// cards. Plain cards name the equation and append up to three terms each.
void cmdCe(vdm_ANSFil* p)
{
    vdm_ANSFilState* s = p->st;
    if (starts(fStr(p, 1), "R5"))
    {
        if (starts(fStr(p, 2), "DEFI"))
        {
            int T = fInt(p, 3);
            // Bounds the number of terms before the lists are sized by it.
            if (T < 0 || T > 100000)
                return;
            s->curequation = fInt(p, 4);
            vdm_ANSFilState::Equation& e = s->equations[s->curequation];
            e = vdm_ANSFilState::Equation();
            e.constant = fDbl(p, 5);
            // The announced terms are filled with node index 1, degree of freedom 1 and
            // coefficient 0, so they contribute nothing until replaced. placeholders counts those
            // still waiting.
            e.nodes.assign((size_t)T, 1);
            e.dofs.assign((size_t)T, 1);
            e.coefs.assign((size_t)T, 0.0);
            e.placeholders = T;
            storeEquation(p, s->curequation);
            return;
        }
        vdm_ANSFilState::Equation& e = s->equations[s->curequation];
        // Up to two terms a card, taken from fields 3 to 5 and 6 to 8. With three terms announced,
        // the first card fills places 0 and 1, and the second fills place 3 - 1 = 2 and stops
        // there.
        for (int k = 0; k < 2 && e.placeholders > 0; k++)
        {
            int at = (int)e.nodes.size() - e.placeholders;
            if (!addTerm(p, e, at, fInt(p, 3 + 3 * k), fStr(p, 4 + 3 * k), fDbl(p, 5 + 3 * k)))
                return;
            // Counted down for a term at an unknown node as well, so that place keeps its zero
            // coefficient and the next term goes to the next place.
            e.placeholders--;
        }
        storeEquation(p, s->curequation);
        return;
    }
    std::string f1 = fStr(p, 1);
    // A blank field or HIGH continues the equation last given, NEXT starts the one after it, and
    // anything else is read as a number.
    int number = f1.empty() || f1 == "HIGH" ? s->curequation
                 : f1 == "NEXT"             ? s->curequation + 1
                                            : fInt(p, 1);
    vdm_ANSFilState::Equation& e = s->equations[number];
    // A number other than the current one starts the equation afresh with the constant of field 2.
    // The same number again only adds terms, and its constant field is not read.
    if (number != s->curequation)
    {
        e = vdm_ANSFilState::Equation();
        e.constant = fDbl(p, 2);
    }
    for (int k = 0; k < 3; k++)
    {
        int node = fInt(p, 3 + 3 * k);
        // A blank or zero node ends the terms of the card.
        if (node == 0)
            break;
        if (!addTerm(p, e, -1, node, fStr(p, 4 + 3 * k), fDbl(p, 5 + 3 * k)))
            return;
    }
    s->curequation = number;
    storeEquation(p, number);
}

// Changes the constant of an equation and sends it again with its old terms. Without a constraint
// case there is nothing to change and no report is made; an unknown number in an existing case is
// reported.
void cmdCecmod(vdm_ANSFil* p)
{
    vdm_ANSFilState* s = p->st;
    void* v = nullptr;
    vsy_HashTableLookup(p->mcase, 1, &v);
    if (!v)
        return;
    int number = fInt(p, 1);
    auto it = s->equations.find(number);
    if (it == s->equations.end())
    {
        report(p, 1, std::to_string(number));
        return;
    }
    it->second.constant = fDbl(p, 2);
    storeEquation(p, number);
}

// Ties the nodes of a coupled set to its first node through restraints of kind 3 in the current
// restraint case. Only the R5 layout is handled: set number in field 3, label in field 4 and nodes
// from field 5.
void cmdCp(vdm_ANSFil* p)
{
    vdm_ANSFilState* s = p->st;
    if (!starts(fStr(p, 1), "R5"))
        return;
    int set = fInt(p, 3);
    std::string l = fStr(p, 4);
    int dof = dofLabel(l);
    if (dof == -99)
    {
        report(p, 2, l);
        return;
    }
    // On the first card of a set, field 5 is the node the others follow, so the others start at
    // field 6. On a further card of the same set, field 5 is already one that follows. Nodes 10,
    // 11, 12 and then 13 on a second card tie 11, 12 and 13 to node 10.
    int from = 5;
    auto it = s->coupled.find(set);
    if (it == s->coupled.end())
    {
        it = s->coupled.emplace(set, nodeIx(p, fInt(p, 5))).first;
        from = 6;
    }
    int first = it->second;
    // The first node is remembered even when it is unknown, so the further cards of such a set are
    // skipped as well.
    if (first == 0)
        return;
    vis_RCase* rc = currentRestraints(p);
    if (!rc)
        return;
    std::vector<int> dofs = dofsOf(p, dof);
    for (int i = from; i < fNum(p); i++)
    {
        int ix = nodeIx(p, fInt(p, i));
        if (ix == 0)
            continue;
        for (int d : dofs)
            vis_RCaseSetSPCdv(rc, ix, d, 3, nullptr, first);
    }
}

/* the corner positions (from 1, in the element's record order) of the face
   or edge (kind 2) of a face key, by the routine's own shape: the faces of
   bricks and tetrahedra, the edges of planar elements, and of shells and
   surface elements their surface (keys 1 and 2) and their edges (keys 3
   to 6 of shells) */
int faceCorners(int ansshape, int cls, int kind, int key, int* pos)
{
    // Positions count from 1, and the caller's array must have room for four. Key 3 of a brick,
    // for example, gives the nodes at positions 2, 3, 7 and 6.
    static const int kHex[6][4] = {{1, 2, 3, 4}, {1, 2, 6, 5}, {2, 3, 7, 6},
                                   {3, 4, 8, 7}, {4, 1, 5, 8}, {5, 6, 7, 8}};
    static const int kTet[4][3] = {{2, 1, 3}, {1, 2, 4}, {2, 3, 4}, {3, 1, 4}};
    // Number of corners for triangle, quadrilateral and line routines. Bricks and tetrahedra are
    // handled by the tables before it matters, and any other shape gives 0 and has no face here.
    const int corners = ansshape == 2 ? 3 : ansshape == 3 ? 4 : ansshape == 1 ? 2 : 0;
    if (ansshape == 7 && key >= 1 && key <= 6)
    {
        memcpy(pos, kHex[key - 1], sizeof kHex[0]);
        return 4;
    }
    if (ansshape == 4 && key >= 1 && key <= 4)
    {
        memcpy(pos, kTet[key - 1], sizeof kTet[0]);
        return 3;
    }
    if (corners == 0)
        return 0;
    /* a surface element's one face (or edge) is the element */
    bool whole = cls == 14 || (kind == 3 && (key == 1 || key == 2));
    if (whole)
    {
        for (int k = 0; k < corners; k++)
            pos[k] = k + 1;
        return corners;
    }
    if (kind != 2 || ansshape == 1)
        return 0;
    /* edges: of planar elements from key 1, of shells from key 3 */
    int edge = cls == 2 || cls == 3 ? key - 2 : key;
    if (edge < 1 || edge > corners)
        return 0;
    pos[0] = edge;
    pos[1] = edge % corners + 1;
    return 2;
}

/* values at the corners of a face key of element e into the load case as
   a distributed load of the face or edge the element table gives it (ncomp
   values a corner); false when the element has no such face */
bool faceLoad(vdm_ANSFil* p, vis_LCase* lc, int e, int key, int type, int slot, int table,
              int ncomp, const double* val)
{
    // The key is turned into corner nodes by the solver's numbering, then the kit's face or edge
    // with those same nodes is sought, and the values are moved over node by node. The kit may
    // number and turn its faces differently, so the values cannot be copied by position. val holds
    // ncomp numbers for each corner, in key order.
    vis_Connect* m = p->own;
    int shape = 0, maxi = 0, maxj = 0, maxk = 0, cls = 0, collapse = 0, routine = 0;
    vis_ConnectTopology(m, e, &shape, &maxi, &maxj, &maxk);
    vis_ConnectElemAssoc(m, 0, 1, &e, &cls);
    vis_ConnectElemAssoc(m, 15, 1, &e, &collapse);
    vis_ConnectElemAssoc(m, 16, 1, &e, &routine);
    const vdm_ANSElemEntry* row = vdm_ANSElemTable(routine);
    int kind = 0, kitface = 0, ansface = key;
    vis_ANSElemFaceNumber(0, routine, collapse, &ansface, &kind, &kitface);
    if (!row || kitface == 0)
        return false;
    int pos[4];
    int nc = faceCorners(row->col[0], cls, kind, key, pos);
    if (nc == 0)
        return false;
    /* the nodes in record order: a collapsed element's repeated ones again */
    int nix = 0, ix[64], rec[64];
    vis_ConnectNumElemNode(m, e, &nix);
    // The node arrays are fixed in size, so larger elements are refused before anything is read
    // into them.
    if (nix > 32)
        return false;
    vis_ConnectElemNode(m, e, &nix, ix);
    int nrec = nix;
    if (collapse)
    {
        int dummy = 0;
        // The corner positions refer to the full element of the deck. The collapsed element's
        // nodes are therefore spread out again to nrec places, with repeats, before positions are
        // looked up.
        vis_ANSElemDegenNodes(collapse, &dummy, &nrec);
        if (nrec <= 0 || nrec > 32)
            return false;
        vis_ANSElemPermute(1, collapse, nix, rec, ix);
    }
    else
        memcpy(rec, ix, sizeof(int) * (size_t)nix);
    int want[4];
    for (int k = 0; k < nc; k++)
    {
        if (pos[k] > nrec)
            return false;
        want[k] = rec[pos[k] - 1];
    }
    // Sorted and without repeats, the corners can be compared as a set. A quadrilateral face with
    // nodes 5, 6, 7, 7 becomes {5, 6, 7} and matches a triangular face of the kit.
    std::vector<int> corners(want, want + nc);
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    /* a face that a collapse makes an edge or a point carries nothing */
    if ((int)corners.size() < (kind == 2 ? 2 : 3))
        return false;
    /* the table's face first; any other whose corners are the same nodes
       when the table's is not */
    int nf = 0;
    vis_ConnectElemNum(m, kind, e, &nf);
    bool surface = kind == 3 && (shape == 2 || shape == 3);
    bool line = kind == 2 && shape == 1;
    // A surface or line element carries the load on itself, so it has one face, made from its own
    // nodes and shape.
    if (surface || line)
        nf = 1;
    // With kitface 4 of 6 faces the order of trial is 4, 1, 2, 3, 5, 6. The first face with the
    // right corners takes the load and ends the search.
    for (int at = 0; at <= nf; at++)
    {
        int no = at == 0 ? kitface : at;
        if (no < 1 || no > nf || (at > 0 && no == kitface))
            continue;
        int fn = 0, fix[64], fs = 0, fmi = 0, fmj = 0;
        if (surface || line)
        {
            fn = nix;
            memcpy(fix, ix, sizeof(int) * (size_t)fn);
            fs = shape, fmi = maxi, fmj = maxj;
        }
        else
        {
            vis_ConnectElemCon(m, kind, e, no, &fn, fix);
            vis_ConnectElemTopo(m, kind, e, no, &fs, &fmi, &fmj);
        }
        int cpos[8] = {0}, count = 0;
        vis_ElemNodeNum(fs, fmi, fmj, 0, &count);
        // The corner places come from the face's shape and sizes, so a node count that disagrees
        // with them rules the face out.
        if (count != fn || fn <= 0 || fn > 64)
            continue;
        vis_ElemCornerNodes(fs, fmi, fmj, 0, cpos);
        const int fc = fs == 1 ? 2 : fs == 2 ? 3 : fs == 3 ? 4 : 0;
        std::vector<int> have;
        for (int k = 0; k < fc; k++)
            have.push_back(fix[cpos[k]]);
        std::sort(have.begin(), have.end());
        if (fc == 0 || have != corners)
            continue;
        /* each corner takes the value of its node's first place in the key */
        size_t w = (size_t)ncomp;
        std::vector<double> spread((size_t)fn * w, 0.0);
        for (int k = 0; k < fc; k++)
        {
            // The corner sets are equal at this point, so the node is always found. In a key with
            // nodes 5, 6, 7, 7, node 7 takes the third value and the fourth is not used.
            int from = (int)(std::find(want, want + nc, fix[cpos[k]]) - want);
            for (size_t c = 0; c < w; c++)
                spread[(size_t)cpos[k] * w + c] = val[(size_t)from * w + c];
        }
        // A quadratic face has nodes between its corners, and their values are interpolated from
        // the corner values just set.
        if (fmi > 2)
            vis_ElemInterpMidside(fs, fmi, fmj, 0, ncomp, spread.data());
        if (slot < 0)
            vis_LCaseSetDistdv(lc, kind, e, no, type, spread.data());
        else
        {
            /* convection: film coefficient and bulk temperature per node,
               the values added into their slot */
            std::vector<double> both((size_t)fn * 2 + 2, 0.0);
            // Film coefficient and bulk temperature arrive on separate cards. The stored pair is
            // read first, so the second card does not erase what the first one stored. Only one
            // value a node fits a slot, so ncomp must be 1 here.
            vis_LCaseDistdv(lc, kind, e, no, type, 0, both.data());
            for (int k = 0; k < fn; k++)
                both[(size_t)k * 2 + (size_t)slot] += spread[(size_t)k];
            vis_LCaseSetDistdv(lc, kind, e, no, type, both.data());
        }
        if (table)
        {
            int tids[2] = {table, table};
            vis_LCaseSetDistTId(lc, kind, e, no, type, tids);
        }
        return true;
    }
    return false;
}

// Reads face loads for an element, a component or the selection and passes them on element by
// element to faceLoad. The card holds element, face key, label, value key and up to four corner
// values from field 5.
void cmdSfe(vdm_ANSFil* p)
{
    int key = fType(p, 2) ? fInt(p, 2) : 1;
    std::string label = fStr(p, 3);
    int vkey = fType(p, 4) ? fInt(p, 4) : 1;
    int type = 0;
    if (label == "PRES")
        type = 2;
    else if (label.compare(0, 4, "HFLU") == 0)
        type = 5;
    else if (label == "CONV")
        type = 6;
    else
    {
        vdm_ANSFilInvalidLine(p, -8);
        return;
    }
    double v[4] = {0, 0, 0, 0};
    int table = 0;
    if (starts(fStr(p, 5), "R5"))
    {
        /* the values on the next line, four reals of width 16 */
        int n = 4, types[4] = {4, 4, 4, 4}, widths[4] = {16, 16, 16, 16};
        vdm_ANSCardSetFormat(p->card, n, types, widths);
        vdm_ANSCardSetMode(p->card, VDM_ANSCARD_DATA);
        int r = 0;
        vdm_ANSCardRead(p->card, &r);
        if (r != VDM_ANSCARD_DATA)
            return;
        for (int k = 0; k < 4; k++)
            v[k] = fDbl(p, k);
    }
    else
    {
        if (!valueField(p, 5, &v[0], &table))
            return;
        // Blank corner values repeat the first, while a written 0 stays 0: a single 5 gives 5, 5,
        // 5, 5, but 5,0 gives 5, 0, 5, 5. With a table the factor is 1 at each corner.
        for (int k = 1; k < 4; k++)
            v[k] = table ? 1.0 : (fType(p, 5 + k) ? fDbl(p, 5 + k) : v[0]);
    }
    // Left out only now, after a separate line of values has been read; otherwise that line would
    // be taken for the next command.
    if (type == 5 && vkey == 2)
        return;
    /* pressure of value key 1 is the real part, of any other the
       imaginary part */
    bool imaginary = type == 2 && vkey != 1;
    std::vector<int> elems = entities(p, false, 0, 0, false);
    if (elems.empty())
        return;
    vis_LCase* lc = currentLoads(p);
    if (!lc)
        return;
    int mode = 1;
    vis_LCaseGetComplexMode(lc, &mode);
    if (imaginary)
        vis_LCaseSetComplexMode(lc, 3);
    const bool planar = p->dimension == 2;
    for (int e : elems)
    {
        int cls = 0, spec = 0;
        vis_ConnectElemAssoc(p->own, 0, 1, &e, &cls);
        vis_ConnectElemAssoc(p->own, 12, 1, &e, &spec);
        // Value key 1 of a convection is the film coefficient in slot 0, any other the bulk
        // temperature in slot 1. Other loads have no slot, which faceLoad recognises by -1.
        const int slot = type == 6 ? (vkey == 1 ? 0 : 1) : -1;
        if (cls == 14 && spec == 6)
        {
            /* surface effect elements: a pressure normal to the surface on
               face 1, and on face 4 (planar) or 5 a pressure along the
               direction of values 2 to 4 */
            if (key == 1)
                faceLoad(p, lc, e, key, type, slot, table, 1, v);
            else if (type == 2 && key == (planar ? 4 : 5))
            {
                double len = sqrt(v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
                // A direction of length 0 cannot be scaled to a unit vector, so the element gets
                // no load.
                if (len == 0.0)
                    continue;
                double t[12];
                // Each corner takes the same vector, the pressure times the unit direction. Values
                // 10, 0, 3, 4 have length 5 and give (0, 6, 8).
                for (int k = 0; k < 4; k++)
                    for (int c = 0; c < 3; c++)
                        t[k * 3 + c] = v[0] * v[1 + c] / len;
                faceLoad(p, lc, e, key, 1, -1, table, 3, t);
            }
            continue;
        }
        /* shells push against their normal on face 1, in planar models on
           face 2 */
        bool against = type == 2 && cls == 2 && key == (planar ? 2 : 1);
        double w[4];
        // The sign is turned in a copy, because v is used again for the next element, which may be
        // of another class.
        for (int k = 0; k < 4; k++)
            w[k] = against ? -v[k] : v[k];
        // The result is not examined: an element that has no such face is passed over, and the
        // rest of the list goes on.
        faceLoad(p, lc, e, key, type, slot, table, 1, w);
    }
    vis_LCaseSetComplexMode(lc, mode);
}

/* For each node position of element e as the solver numbers it (I, J, K,
   ... of the full brick, quadrilateral or line a collapsed element is
   written as), the element's node in the kit's order, or -1 for a mid-side
   node the element lacks. The number of positions is returned. */
int ansysPositions(vis_Connect* m, int e, std::vector<int>& at)
{
    // Number of corner nodes by the kit's shape code. Positions from this number on are mid-side
    // nodes.
    static const int kCorners[8] = {1, 2, 3, 4, 4, 5, 6, 8};
    int shape = 0, maxi = 0, maxj = 0, maxk = 0, collapse = 0, nix = 0;
    vis_ConnectTopology(m, e, &shape, &maxi, &maxj, &maxk);
    vis_ConnectElemAssoc(m, 15, 1, &e, &collapse);
    vis_ConnectNumElemNode(m, e, &nix);
    const int corners = shape >= 0 && shape < 8 ? kCorners[shape] : nix;
    // The upper half of maxj holds one bit for each mid-side node that is absent, the lowest bit
    // for the first one after the corners.
    const int missing = maxj >> 16;
    const vdm_ANSCollapse* c = collapse ? vdm_ANSCollapseRow(collapse) : nullptr;
    // A collapsed element has as many positions as its permutation. Otherwise it has the nodes
    // present plus the absent mid-side nodes.
    int n = nix;
    if (c)
        n = c->nperm;
    else
        for (int k = 0; k < 15; k++)
            n += (missing >> k) & 1;
    at.assign((size_t)(n > 0 ? n : 0), -1);
    for (int i = 0; i < n; i++)
    {
        int full = c ? c->perm[i] : i;
        int shift = 0;
        bool gone = false;
        // Counts the absent nodes before this position, since the kit's list closes up over them.
        // In a quadrilateral with 7 of 8 nodes and the second mid-side node absent, position 5
        // (from 0) gives -1, position 6 gives node 5 and position 7 gives node 6.
        for (int q = corners; q <= full; q++)
        {
            bool flagged = q - corners < 15 && ((missing >> (q - corners)) & 1);
            if (q == full)
                gone = flagged;
            else
                shift += flagged ? 1 : 0;
        }
        int kit = full - shift;
        if (!gone && kit >= 0 && kit < nix)
            at[(size_t)i] = kit;
    }
    return n;
}

/* heat generation at the nodes of solid elements */
void cmdBfe(vdm_ANSFil* p)
{
    vdm_ANSFilState* s = p->st;
    if (fStr(p, 2) != "HGEN")
    {
        vdm_ANSFilInvalidLine(p, -8);
        return;
    }
    int start = fType(p, 3) ? fInt(p, 3) : 1;
    if (start < 1)
        start = 1;
    std::vector<int> elems;
    // An element number that is not in the model leaves the list empty, and the command then ends
    // without effect.
    if (fType(p, 1) != 3 && fInt(p, 1) >= 1)
    {
        auto it = s->elemindex.find(fInt(p, 1));
        if (it != s->elemindex.end())
            elems.push_back(it->second);
    }
    else
    {
        /* "ALL" or anything else: the element selection, everything when
           nothing is selected (which stays selected) */
        s->esel.resize(s->elems.size(), 0);
        if (std::find(s->esel.begin(), s->esel.end(), 1) == s->esel.end())
            std::fill(s->esel.begin(), s->esel.end(), 1);
        for (size_t i = 0; i < s->esel.size(); i++)
            if (s->esel[i])
                elems.push_back((int)i + 1);
    }
    std::vector<double> given;
    for (int i = 4; i < fNum(p); i++)
        given.push_back(fDbl(p, i));
    if (given.empty() || elems.empty())
        return;
    vis_LCase* lc = nullptr;
    std::vector<int> at;
    for (int e : elems)
    {
        int cls = 0;
        vis_ConnectElemAssoc(p->own, 0, 1, &e, &cls);
        // Only class 1 takes the load. As the load case is requested after this test, a command
        // that meets no such element opens no case.
        if (cls != 1)
            continue;
        if (!lc)
            lc = currentLoads(p);
        if (!lc)
            return;
        int nix = 0;
        vis_ConnectNumElemNode(p->own, e, &nix);
        if (nix <= 0)
            continue;
        std::vector<double> v((size_t)nix, 0.0);
        // A single value from position 1 is uniform over the element. A single value with another
        // start position sets that position alone.
        if (given.size() == 1 && start == 1)
            std::fill(v.begin(), v.end(), given[0]);
        else
        {
            // Nodes the card does not mention keep their earlier values, so the stored ones are
            // read, put in solver order, overlaid with the card's values and put back in kit
            // order.
            vis_LCaseElemdv(lc, e, 2, v.data());
            /* the start position counts the nodes as the solver writes the
               element, a collapsed one with its repeated nodes and a
               quadratic one with the mid-side nodes it lacks; a node that
               several positions share takes the first of them */
            int npos = ansysPositions(p->own, e, at);
            std::vector<double> ans((size_t)npos, 0.0);
            for (int i = 0; i < npos; i++)
                if (at[(size_t)i] >= 0)
                    ans[(size_t)i] = v[(size_t)at[(size_t)i]];
            // Values past the last position of the element are dropped. This can happen within one
            // command, as its elements may differ in node count.
            for (size_t k = 0; k < given.size(); k++)
                if ((size_t)start - 1 + k < ans.size())
                    ans[(size_t)start - 1 + k] = given[k];
            // When positions 3 and 4 are the same node and the card gives them 7 and 9, the node
            // keeps 7.
            std::vector<char> done((size_t)nix, 0);
            for (int i = 0; i < npos; i++)
            {
                int kit = at[(size_t)i];
                if (kit < 0 || done[(size_t)kit])
                    continue;
                done[(size_t)kit] = 1;
                v[(size_t)kit] = ans[(size_t)i];
            }
        }
        vis_LCaseSetElemdv(lc, e, 2, v.data());
    }
}

/* ---- solution steps ---- */

void cmdAntype(vdm_ANSFil* p)
{
    // The three tables run in parallel. ANTYPE,1 and ANTYPE,BUCKLE both give analysis 3. A name or
    // code that is not listed, or a blank one, is reported as an invalid line and leaves the
    // analysis as it was.
    static const char* const kNames[5] = {"STATIC", "BUCKLE", "MODAL", "TRANS", "SUBSTR"};
    static const int kTypes[5] = {1, 3, 2, 4, 5};
    static const int kCodes[5] = {0, 1, 2, 4, 7};
    if (fType(p, 1) == 1 || fType(p, 1) == 4)
    {
        int v = fInt(p, 1);
        for (int k = 0; k < 5; k++)
            if (v == kCodes[k])
            {
                p->analysis = kTypes[k];
                return;
            }
    }
    else
    {
        std::string t = fStr(p, 1);
        for (int k = 0; k < 5; k++)
            if (t == kNames[k])
            {
                p->analysis = kTypes[k];
                return;
            }
    }
    vdm_ANSFilInvalidLine(p, -8);
}

// Shared by OUTPR and OUTRES, which pass their own arrays of 12 flags. Flags are switched on here
// and solve does not clear them, so a request holds for the later steps too.
void cmdOutput(vdm_ANSFil* p, int* flags)
{
    if (fType(p, 1) != 3)
        return;
    std::string item = fStr(p, 1);
    static const struct
    {
        const char* name;
        // Flag numbers counted from 1; an item may switch on two, and a b of 0 means there is no
        // second.
        int a, b;
    } kItems[] = {{"NSOL", 1, 5},  {"RSOL", 2, 6},   {"V", 3, 0},
                  {"A", 4, 0},     {"STRS", 7, 0},   {"EPEL", 8, 0},
                  {"FFLUX", 9, 0}, {"FGRAD", 10, 0}, {"VENG", 11, 12}};
    if (item == "ALL")
    {
        for (int k = 0; k < 12; k++)
            flags[k] = 1;
        return;
    }
    for (const auto& it : kItems)
        if (item == it.name)
        {
            flags[it.a - 1] = 1;
            if (it.b)
                flags[it.b - 1] = 1;
        }
}

// Turns the state gathered so far into one solution step: analysis, titles, physics, the cases
// opened since the last step, constraints and output requests. It then closes the cases, so the
// next D or F opens new ones that start from these.
void solve(vdm_ANSFil* p)
{
    vdm_ANSFilState* s = p->st;
    vis_SProp* sp = vis_SPropBegin();
    if (!sp)
        return;
    vis_SPropDef(sp, p->analysis);
    s->numsolve++;
    vis_SPropSetId(sp, s->numsolve);
    vis_SPropSetValuei(sp, 22, s->numsolve);
    // The values of CMSOPT matter for modal and substructure analyses alone. The second real is
    // passed on only when it is not 0.
    if (p->analysis == 2 || p->analysis == 5)
    {
        vis_SPropSetValuei(sp, 34, 2);
        vis_SPropSetValuei(sp, 1, s->cmsmodes);
        vis_SPropSetValued(sp, 11, s->cmsreal[0]);
        if (s->cmsreal[1] != 0.0)
            vis_SPropSetValued(sp, 12, s->cmsreal[1]);
    }
    if (p->title[0])
        vis_SPropSetValuec(sp, 19, p->title);
    if (p->subtitle[0][0])
        vis_SPropSetValuec(sp, 20, p->subtitle[0]);
    if (p->subtitle[1][0])
        vis_SPropSetValuec(sp, 21, p->subtitle[1]);
    // With the first physics flag set, the step has type 1 and lists the others beside it: flags 0
    // and 2 give 1 and the list {3}. Without it the highest flag alone counts: flags 1 and 3 give
    // 4. No flag at all gives 0.
    if (s->physics[0])
    {
        vis_SPropSetValuei(sp, 0, 1);
        int more[4], n = 0;
        for (int k = 1; k < 5; k++)
            if (s->physics[k])
                more[n++] = k + 1;
        if (n)
        {
            vis_SPropSetValuei(sp, 28, n);
            vis_SPropSetValueiv(sp, 29, more);
        }
    }
    else
    {
        int high = 0;
        for (int k = 0; k < 5; k++)
            if (s->physics[k])
                high = k + 1;
        vis_SPropSetValuei(sp, 0, high);
    }
    if (s->currest)
    {
        int id = 0;
        vis_RCaseGetId(s->currest, &id);
        vis_SPropSetValuei(sp, 8, id);
        vis_SPropSetValued(sp, 9, 1.0);
    }
    if (s->currload)
    {
        int id = 0;
        vis_LCaseGetId(s->currload, &id);
        vis_SPropSetValuei(sp, 2, 1);
        vis_SPropSetValuei(sp, 3, id);
        vis_SPropSetValued(sp, 4, 1.0);
    }
    // The constraint equations are one case for the whole model, so each step refers to the same
    // id.
    void* mc = nullptr;
    if (p->mcase)
        vsy_HashTableLookup(p->mcase, 1, &mc);
    if (mc)
    {
        int id = 0;
        vis_MCaseGetId((vis_MCase*)mc, &id);
        vis_SPropSetValuei(sp, 18, id);
    }
    // Output codes in the order of the flags set by cmdOutput: flag k asks for kCodes[k]. Both
    // arrays must be changed together.
    static const int kCodes[12] = {1, 3, 4, 5, 15, 81, 35, 30, 6, 70, 98, 51};
    int codes[12], n = 0;
    for (int k = 0; k < 12; k++)
        if (s->printflags[k])
            codes[n++] = kCodes[k];
    if (n)
    {
        vis_SPropSetValuei(sp, 32, n);
        vis_SPropSetValueiv(sp, 33, codes);
    }
    n = 0;
    for (int k = 0; k < 12; k++)
        if (s->writeflags[k])
            codes[n++] = kCodes[k];
    if (n)
    {
        vis_SPropSetValuei(sp, 30, n);
        vis_SPropSetValueiv(sp, 31, codes);
    }
    vsy_ListAppend(p->sprop, sp);
    // Must follow the use of both cases above. The cases themselves stay in their tables under
    // their numbers, where currentRestraints and currentLoads find them as predecessors.
    s->currest = nullptr;
    s->currload = nullptr;
}

/* ---- properties at the end ---- */

const std::vector<double>* matValues(vdm_ANSFil* p, const char* label, int mat, int* table)
{
    // Returns the first entry with this label and material, whatever its table, and the table id
    // with it. *table is not written when there is none. The pointer leads into matvalues and
    // holds only while that entry stays.
    for (auto& kv : p->st->matvalues)
        if (std::get<0>(kv.first) == label && std::get<1>(kv.first) == mat)
        {
            *table = std::get<2>(kv.first);
            return &kv.second;
        }
    return nullptr;
}

/* the curve of a material value: its temperatures against its values; a
   single point is a constant */
bool curveOf(vdm_ANSFil* p, const char* label, int mat, std::vector<double>* t,
             std::vector<double>* v)
{
    // Leaves *t and *v untouched when the material lacks the label, so callers that ignore the
    // result must pass in empty vectors if they want an absent curve to stay empty.
    int table = 0;
    const std::vector<double>* vals = matValues(p, label, mat, &table);
    if (!vals)
        return false;
    *v = *vals;
    if (table == 0)
    {
        v->resize(1);
        t->assign(1, 0.0);
    }
    else
        *t = p->st->temptable[(size_t)table - 1];
    return true;
}

// Stores a piecewise linear curve with nval values a point, point after point in f, and returns
// its id, or 0 when it cannot be made. With npts of 0 the curve is defined without points, to be
// filled later.
int newCurve(vdm_ANSFil* p, int nval, int npts, const double* t, const double* f)
{
    vis_TCurve* tc = vis_TCurveBegin();
    if (!tc)
        return 0;
    int count = 0;
    vsy_HashTableCount(p->tcurve, &count);
    // The search starts after the number of curves and goes on until an id is free, since the ids
    // in use need not be consecutive.
    int id = count + 1;
    void* old = nullptr;
    for (vsy_HashTableLookup(p->tcurve, id, &old); old; vsy_HashTableLookup(p->tcurve, id, &old))
        id++;
    vis_TCurveDef(tc, 0, nval);
    if (npts > 0)
        vis_TCurveSetPWLineardv(tc, npts, t, f);
    vis_TCurveSetId(tc, id);
    vsy_HashTableInsert(p->tcurve, id, tc);
    return id;
}

/* one value of a material: constant, or through a table */
void setMatValue(vdm_ANSFil* p, vis_MProp* mp, int type, const std::vector<double>& t,
                 const std::vector<double>& v)
{
    // The number of values decides, not the table: one value given at a single temperature is
    // stored as a constant as well.
    if (v.size() == 1)
        vis_MPropSetValued(mp, type, v[0]);
    else
        vis_MPropSetValueId(mp, type, newCurve(p, 1, (int)v.size(), t.data(), v.data()));
}

/* a material curve at temperature x: linear between its points, its end
   values beyond them */
double curveAt(const std::vector<double>& t, const std::vector<double>& v, double x)
{
    // With temperatures {0, 100} and values {200, 190}, 50 gives 195, -10 gives 200 and 300 gives
    // 190. The temperatures must ascend. An empty curve counts as 0.
    if (v.empty())
        return 0.0;
    const size_t n = std::min(t.size(), v.size());
    if (n < 2 || x <= t[0])
        return v[0];
    for (size_t k = 1; k < n; k++)
        if (x <= t[k])
        {
            const double span = t[k] - t[k - 1];
            // Two points at the same temperature have no slope between them, so the later value is
            // taken instead of dividing by 0.
            return span > 0.0 ? v[k - 1] + (v[k] - v[k - 1]) * (x - t[k - 1]) / span : v[k];
        }
    return v[n - 1];
}

/* the three components of a value: constant when every component is,
   else one table of three curves over the temperatures any of them has */
struct Curve
{
    std::vector<double> t, v;
};
void setMatTriple(vdm_ANSFil* p, vis_MProp* mp, int type, const Curve c[3])
{
    std::vector<double> temps;
    // Constants add no temperatures, as curveAt returns their value everywhere.
    for (int i = 0; i < 3; i++)
        if (c[i].v.size() > 1)
            temps.insert(temps.end(), c[i].t.begin(), c[i].t.end());
    if (temps.empty())
    {
        double k[3];
        for (int i = 0; i < 3; i++)
            k[i] = c[i].v.empty() ? 0.0 : c[i].v[0];
        vis_MPropSetValuedv(mp, type, k);
        return;
    }
    std::sort(temps.begin(), temps.end());
    temps.erase(std::unique(temps.begin(), temps.end()), temps.end());
    std::vector<double> f(3 * temps.size());
    // Each curve is read at the merged temperatures. If EY is given at {0, 100}, EZ at {0, 50} and
    // EX is constant, the table has rows for 0, 50 and 100, with the same EX in each. An absent
    // component is 0.
    for (size_t j = 0; j < temps.size(); j++)
        for (int i = 0; i < 3; i++)
            f[3 * j + (size_t)i] = curveAt(c[i].t, c[i].v, temps[j]);
    vis_MPropSetValueId(mp, type, newCurve(p, 3, (int)temps.size(), temps.data(), f.data()));
}

// Checks all stored values first and then makes one property for each material number. False means
// that a list of values does not fit its temperatures, and no property has been made by then.
bool buildMaterials(vdm_ANSFil* p)
{
    vdm_ANSFilState* s = p->st;
    std::set<int> mats;
    for (const auto& kv : s->matvalues)
    {
        const std::string& label = std::get<0>(kv.first);
        int mat = std::get<1>(kv.first), table = std::get<2>(kv.first);
        size_t nt = table == 0 ? 1 : s->temptable[(size_t)table - 1].size();
        size_t nv = table == 0 ? 1 : kv.second.size();
        // MPDATA can fill a list with fewer or more values than MPTEMP gave temperatures. The
        // curves need a value at each temperature, so this ends the read with an error.
        if (nv != nt)
        {
            vdm_ANSFilFail(p, kOpen, SYS_ERROR_FORMAT,
                           "Incompatible temperature dependency for %s,%d", label.c_str(), mat);
            return false;
        }
        mats.insert(mat);
    }
    // Any one of these labels makes the material orthotropic. EX, PRXY, NUXY, ALPX and KXX are not
    // listed because an isotropic material uses them too.
    static const char* const kOrtho[12] = {"EY",   "EZ",   "PRYZ", "PRXZ", "NUYZ", "NUXZ",
                                           "ALPY", "ALPZ", "GYZ",  "GXZ",  "KYY",  "KZZ"};
    for (int mat : mats)
    {
        vis_MProp* mp = vis_MPropBegin();
        if (!mp)
            continue;
        int table = 0;
        bool ortho = false;
        for (const char* l : kOrtho)
            ortho = ortho || matValues(p, l, mat, &table);
        vis_MPropDef(mp, ortho ? 2 : 0);
        vis_MPropSetId(mp, mat);
        std::vector<double> t, v;
        if (!ortho)
        {
            if (curveOf(p, "EX", mat, &t, &v))
            {
                setMatValue(p, mp, 1, t, v);
                // PRXY goes before NUXY, and 0.3 stands in when neither is given. The ratio is
                // stored only for a material that has EX.
                if (curveOf(p, "PRXY", mat, &t, &v) || curveOf(p, "NUXY", mat, &t, &v))
                    setMatValue(p, mp, 2, t, v);
                else
                    vis_MPropSetValued(mp, 2, 0.3);
            }
            if (curveOf(p, "ALPX", mat, &t, &v))
                setMatValue(p, mp, 4, t, v);
            if (curveOf(p, "KXX", mat, &t, &v))
                setMatValue(p, mp, 19, t, v);
        }
        else
        {
            /* three components, constant when all are */
            static const char* const kTriples[4][3] = {{"EX", "EY", "EZ"},
                                                       {"GXY", "GYZ", "GXZ"},
                                                       {"ALPX", "ALPY", "ALPZ"},
                                                       {"KXX", "KYY", "KZZ"}};
            static const int kTypes[4] = {7, 9, 10, 25};
            for (int k = 0; k < 4; k++)
            {
                // A component that is not given stays empty, and setMatTriple reads it as 0.
                Curve c[3];
                for (int i = 0; i < 3; i++)
                    curveOf(p, kTriples[k][i], mat, &c[i].t, &c[i].v);
                setMatTriple(p, mp, kTypes[k], c);
            }
            Curve pr[3];
            static const char* const kPr[3] = {"PRXY", "PRYZ", "PRXZ"};
            static const char* const kNu[3] = {"NUXY", "NUYZ", "NUXZ"};
            static const char* const kEi[3][2] = {{"EX", "EY"}, {"EY", "EZ"}, {"EX", "EZ"}};
            bool nu = false;
            // A single minor ratio is enough to switch all three to the NU labels; the PR values
            // of the material are then not used.
            for (int i = 0; i < 3; i++)
                nu = nu || matValues(p, kNu[i], mat, &table);
            for (int i = 0; i < 3; i++)
            {
                if (!nu)
                {
                    curveOf(p, kPr[i], mat, &pr[i].t, &pr[i].v);
                    continue;
                }
                /* the major ratio at each temperature of the minor one */
                Curve n, ei, ej;
                if (!curveOf(p, kNu[i], mat, &n.t, &n.v))
                    continue;
                curveOf(p, kEi[i][0], mat, &ei.t, &ei.v);
                curveOf(p, kEi[i][1], mat, &ej.t, &ej.v);
                std::vector<double> temps;
                // The ratio depends on three curves, so it is worked out at the temperatures of
                // all that vary. When all three are constant, one point at 0 is enough.
                for (const Curve* c : {&n, &ei, &ej})
                    if (c->v.size() > 1)
                        temps.insert(temps.end(), c->t.begin(), c->t.end());
                std::sort(temps.begin(), temps.end());
                temps.erase(std::unique(temps.begin(), temps.end()), temps.end());
                if (temps.empty())
                    temps.assign(1, 0.0);
                pr[i].t = temps;
                pr[i].v.resize(temps.size());
                for (size_t j = 0; j < temps.size(); j++)
                {
                    const double x = temps[j];
                    const double a = curveAt(ei.t, ei.v, x), b = curveAt(ej.t, ej.v, x);
                    // Major ratio = minor ratio times Ei / Ej: NUXY 0.1 with EX 200 and EY 100
                    // gives 0.2. A modulus of 0 or an absent one in the divisor gives 0.
                    pr[i].v[j] = b != 0 ? curveAt(n.t, n.v, x) * a / b : 0.0;
                }
            }
            setMatTriple(p, mp, 8, pr);
        }
        if (curveOf(p, "REFT", mat, &t, &v))
            setMatValue(p, mp, 6, t, v);
        if (curveOf(p, "DENS", mat, &t, &v))
            setMatValue(p, mp, 0, t, v);
        if (curveOf(p, "C", mat, &t, &v))
            setMatValue(p, mp, 20, t, v);
        vsy_HashTableInsert(p->mprop, mat, mp);
    }
    return true;
}

/* shell real constants: routine, first thickness, thickness count, mass */
struct ShellRule
{
    int routine, first, count, mass;
};
// A count of 1 means a single thickness, and a mass position of 0 means that the routine has none.
// Routines listed here do not appear in otherRealRules, so a set of real constants is read by one
// of the two.
const ShellRule kShells[] = {{28, 1, 1, 3}, {41, 1, 4, 7},  {43, 1, 4, 8},  {143, 1, 4, 8},
                             {51, 1, 2, 3}, {61, 1, 2, 3},  {57, 1, 4, 0},  {63, 1, 4, 19},
                             {93, 1, 4, 6}, {150, 1, 4, 6}, {181, 1, 4, 6}, {163, 3, 4, 0}};

/* the real constants of beams, springs, masses and layered shells (R_k is
   position k of the set, 0 past its end) */
void otherRealRules(vis_EProp* ep, int routine, const int keyopt[12], const std::vector<double>& r)
{
    auto R = [&](int k) { return k >= 1 && (size_t)k <= r.size() ? r[(size_t)k - 1] : 0.0; };
    auto put = [&](int type, double v) { vis_EPropSetValued(ep, type, v); };
    if (routine == 4)
    {
        // The two arrays pair a position in the real constants with the property value it sets;
        // the positions not listed are not used.
        static const int kFrom[7] = {1, 2, 3, 8, 9, 10, 12}, kTo[7] = {14, 16, 15, 18, 22, 21, 11};
        for (int k = 0; k < 7; k++)
            put(kTo[k], R(kFrom[k]));
    }
    else if (routine == 44)
    {
        static const int kFrom[4] = {1, 2, 3, 6}, kTo[4] = {14, 16, 15, 18};
        for (int k = 0; k < 4; k++)
            put(kTo[k], R(kFrom[k]));
    }
    else if (routine == 14)
    {
        put(47, R(1));
        put(48, R(2));
        // Key option 3 is at index 2. Options 1 to 6 name the degree of freedom directly; 7 and 8
        // give 10 and 7, the numbers dofLabel has for PRES and TEMP. With 0 the spring gets no
        // direction.
        int k3 = keyopt[2];
        int dof = k3 >= 1 && k3 <= 6 ? k3 : (k3 == 7 ? 10 : (k3 == 8 ? 7 : 0));
        if (dof)
        {
            vis_EPropSetValuei(ep, 49, dof);
            vis_EPropSetValuei(ep, 50, dof);
        }
    }
    else if (routine == 21)
    {
        int k3 = keyopt[2];
        if (k3 == 0)
        {
            const double m[3] = {R(1), R(2), R(3)}, in[6] = {R(4), R(5), R(6), 0, 0, 0};
            vis_EPropSetValuedv(ep, 51, m);
            vis_EPropSetValuedv(ep, 53, in);
        }
        else if (k3 == 2 || k3 == 3 || k3 == 4)
        {
            // One mass acts in the three directions. Option 3 adds a rotary inertia, from the
            // second constant, as the third component.
            const double m[3] = {R(1), R(1), R(1)};
            vis_EPropSetValuedv(ep, 51, m);
            if (k3 == 3)
            {
                const double in[6] = {0, 0, R(2), 0, 0, 0};
                vis_EPropSetValuedv(ep, 53, in);
            }
        }
    }
    else if (routine == 91 || routine == 99)
    {
        /* layers of material, angle and thickness from R13 on; a symmetric
           lay-up gives half of them, mirrored */
        int stride = routine == 91 ? 6 : 3;
        // The layer count sizes the lists, so it is bounded before they are made.
        int L = (int)R(1);
        if (L < 1 || L > 1000)
            return;
        bool sym = R(2) != 0.0;
        int given = sym ? (L + 1) / 2 : L;
        std::vector<double> th((size_t)L, 0.0), ang((size_t)L, 0.0);
        std::vector<int> mat((size_t)L, 0);
        for (int i = 0; i < given; i++)
        {
            // Layer i also fills its mirror place. With 5 layers, 3 are given: the first fills
            // places 0 and 4, the second 1 and 3, and the third fills place 2 twice with the same
            // values.
            int at[2] = {i, L - 1 - i};
            for (int j = 0; j < (sym ? 2 : 1); j++)
            {
                mat[(size_t)at[j]] = (int)R(13 + i * stride);
                ang[(size_t)at[j]] = R(14 + i * stride);
                th[(size_t)at[j]] = R(15 + i * stride);
            }
        }
        double sum = 0;
        for (double t : th)
            sum += t;
        vis_EPropSetValuei(ep, 89, 2);
        vis_EPropSetValuei(ep, 96, L);
        vis_EPropSetValuedv(ep, 97, th.data());
        vis_EPropSetValueiv(ep, 99, mat.data());
        vis_EPropSetValuedv(ep, 98, ang.data());
        vis_EPropSetValued(ep, 7, sum);
        if (R(6) != 0.0)
            put(11, R(6));
    }
}

// Makes a property for each combination of material, real set, section and element type that the
// elements use, under the id assigned to it in propkeys. Properties of rigid elements come first,
// from their own map. An element type that is not defined is reported and ends the read.
bool buildElementProperties(vdm_ANSFil* p)
{
    vdm_ANSFilState* s = p->st;
    for (const auto& kv : s->rigidprops)
    {
        vis_EProp* ep = vis_EPropBegin();
        if (!ep)
            continue;
        vis_EPropDef(ep, 10);
        vis_EPropSetId(ep, kv.first);
        vis_EPropSetValuei(ep, 83, 2);
        const int a[2] = {63, 0}, b[2] = {0, kv.second};
        vis_EPropSetValueiv(ep, 85, a);
        vis_EPropSetValueiv(ep, 86, b);
        vsy_HashTableInsert(p->eprop, kv.first, ep);
    }
    for (const auto& kv : s->propkeys)
    {
        int mat = 0, real = 0, sec = 0, type = 0;
        // The key is text of the form "material real section type". Type -1 gets no property in
        // this loop.
        if (sscanf(kv.first.c_str(), "%d %d %d %d", &mat, &real, &sec, &type) != 4 || type == -1)
            continue;
        auto et = s->etypes.find(type);
        if (et == s->etypes.end())
        {
            snprintf(s->report, sizeof s->report, "%d", type);
            vdm_ANSFilReport(p, 1);
            return false;
        }
        // The type record holds the routine number less one at position 0 and the twelve key
        // options after it.
        int routine = et->second[0] + 1;
        int keyopt[12];
        for (int k = 0; k < 12; k++)
            keyopt[k] = et->second[(size_t)k + 1];
        int cls = vdm_ANSElemClassOf(routine, keyopt);
        if (cls < 1 || cls > 16)
            continue;
        vis_EProp* ep = vis_EPropBegin();
        if (!ep)
            continue;
        vis_EPropDef(ep, cls);
        vis_EPropSetId(ep, kv.second);
        auto sc = s->sections.find(sec);
        const vdm_ANSFilSection* section =
            sec != 0 && sc != s->sections.end() ? &sc->second : nullptr;
        auto rs = s->reals.find(real);
        /* the section first: beams of sections take nothing else, and an
           element without real constants takes its section */
        if (section && (routine == 4 || routine == 44 || routine == 188 || routine == 189 ||
                        rs == s->reals.end()))
        {
            for (const auto& v : section->ints)
            {
                // The list is copied because several properties can share the section, each with
                // its own material to put in place of a layer's 0.
                std::vector<int> vals = v.second;
                if (v.first == 99)
                    for (int& m : vals)
                        if (m == 0)
                            m = mat;
                if (vals.size() == 1)
                    vis_EPropSetValuei(ep, v.first, vals[0]);
                else if (!vals.empty())
                    vis_EPropSetValueiv(ep, v.first, vals.data());
            }
            for (const auto& v : section->reals)
                if (v.second.size() == 1)
                    vis_EPropSetValued(ep, v.first, v.second[0]);
                else if (!v.second.empty())
                    vis_EPropSetValuedv(ep, v.first, v.second.data());
        }
        /* a property with a section is named after it, copied or not */
        if (section)
            vis_EPropSetName(ep, section->name.c_str());
        // Routines 91 and 99 have a material for each layer, set by otherRealRules, so no material
        // is set for the whole element.
        if (routine != 91 && routine != 99)
            vis_EPropSetValuei(ep, 0, mat);
        if (rs != s->reals.end())
            otherRealRules(ep, routine, keyopt, rs->second);
        if (rs != s->reals.end())
            for (const ShellRule& r : kShells)
            {
                if (r.routine != routine)
                    continue;
                auto R = [&](int k) {
                    return k >= 1 && (size_t)k <= rs->second.size() ? rs->second[(size_t)k - 1]
                                                                    : 0.0;
                };
                if (r.count == 1)
                    vis_EPropSetValued(ep, 7, R(r.first));
                else
                {
                    /* zeros after the first thickness take the first */
                    double t[4];
                    // Thicknesses 2, 0, 0, 3 become 2, 2, 2, 3, so the first must be read before
                    // the others are tested.
                    for (int k = 0; k < r.count; k++)
                    {
                        t[k] = R(r.first + k);
                        if (k > 0 && t[k] == 0.0)
                            t[k] = t[0];
                    }
                    vis_EPropSetValuedv(ep, 7, t);
                }
                if (r.mass && R(r.mass) != 0.0)
                    vis_EPropSetValued(ep, 11, R(r.mass));
            }
        // A property already stored under this id is ended before the new one takes its place,
        // since the table would otherwise lose the last pointer to it.
        void* old = nullptr;
        vsy_HashTableLookup(p->eprop, kv.second, &old);
        if (old)
            vis_EPropEnd((vis_EProp*)old);
        vsy_HashTableInsert(p->eprop, kv.second, ep);
    }
    return true;
}
} // namespace vdm_ansinpmodel

// Passes a command to its handler by exact keyword. False means that the keyword is not one of
// these, not that the command failed: a command that was refused or reported still returns true.
bool vdm_ANSFilModelCommand(vdm_ANSFil* p, const char* kw)
{
    using namespace vdm_ansinpmodel;
    std::string k = kw;
    vdm_ANSFilState* s = p->st;
    if (k == "/TITLE")
        cmdTitle(p);
    else if (k == "/STITLE")
        cmdStitle(p);
    else if (k == "/UNITS")
        cmdUnits(p);
    else if (k == "EMUNIT")
        cmdEmunit(p);
    else if (k == "NROTAT")
        cmdNrotat(p);
    else if (k == "MPTEMP")
        cmdMptemp(p);
    else if (k == "MP")
        cmdMp(p);
    else if (k == "MPDATA")
        cmdMpdata(p);
    else if (k == "D")
        cmdD(p);
    else if (k == "M")
        cmdM(p);
    else if (k == "F")
        cmdF(p);
    else if (k == "ANTYPE")
        cmdAntype(p);
    else if (k == "OUTPR")
        cmdOutput(p, s->printflags);
    else if (k == "OUTRES")
        cmdOutput(p, s->writeflags);
    else if (k == "CMSOPT")
    {
        // Kept until the SOLVE cards that follow, where solve uses the values for modal and
        // substructure analyses.
        s->cmsmodes = fInt(p, 2);
        s->cmsreal[0] = fDbl(p, 3);
        s->cmsreal[1] = fDbl(p, 4);
    }
    else if (k == "SOLVE")
        solve(p);
    else if (k == "SECTYPE")
        cmdSectype(p);
    else if (k == "SECDATA")
        cmdSecdata(p);
    else if (k == "SECBLOCK")
        cmdSecblock(p);
    else if (k == "CE")
        cmdCe(p);
    else if (k == "CECMOD")
        cmdCecmod(p);
    else if (k == "CP")
        cmdCp(p);
    else if (k == "BFE")
        cmdBfe(p);
    else if (k == "SFE")
        cmdSfe(p);
    else
        return false;
    return true;
}

// To be called once the commands have been read, because properties are built from the final
// sections, real constants and material values. A deck without SOLVE still gets one step, made
// from whatever has been gathered. False means that the properties or materials could not be
// built.
bool vdm_ANSFilFinishModel(vdm_ANSFil* p)
{
    using namespace vdm_ansinpmodel;
    if (p->st->numsolve == 0)
        solve(p);
    if (!buildElementProperties(p))
        return false;
    return buildMaterials(p);
}

vsy_Dictionary* vdm_ANSFilParamDictionary(vdm_ANSFil* p)
{
    using namespace vdm_ansinpmodel;
    // Null when the reader has no state, so the caller must test the result.
    return p->st ? p->st->dict : nullptr;
}

// Defines a curve with jmax values a point but no points yet, and returns its id for
// vdm_ANSFilFillTable, or 0 when it cannot be made. A jmax outside 1 to 100 is taken as 1.
int vdm_ANSFilNewTable(vdm_ANSFil* p, int imax, int jmax)
{
    using namespace vdm_ansinpmodel;
    if (imax < 0 || imax > 1000000)
        imax = 0;
    std::vector<double> z((size_t)imax, 0.0);
    return newCurve(p, jmax > 0 && jmax <= 100 ? jmax : 1, 0, z.data(), z.data());
}

// Sets the n points of a curve made before. An unknown id or an n below 1 leaves everything as it
// is, so the id 0 of a failed vdm_ANSFilNewTable can be passed when no curve is stored under 0.
void vdm_ANSFilFillTable(vdm_ANSFil* p, int id, int n, const double* x, const double* y)
{
    using namespace vdm_ansinpmodel;
    void* v = nullptr;
    vsy_HashTableLookup(p->tcurve, id, &v);
    if (v && n > 0)
        vis_TCurveSetPWLineardv((vis_TCurve*)v, n, x, y);
}
