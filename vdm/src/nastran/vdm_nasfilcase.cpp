/* vdm_nasfilcase.cpp - the solution a deck asks for: executive and case
 * control statements, subcases, solution and parameter cards, sets, and
 * the constraint and load cards with the cases built from them once every
 * grid and element is known. */
#include "vdm_nasfilcase.h"

#include "vdm_casedef.h"
#include "vdm_library.h"
#include "vdm_loaddef.h"
#include "vdm_nascard.h"
#include "vdm_nasfil.h"
#include "vdm_nasfil_impl.h"
#include "vdm_propdef.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_gprop.h"
#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vis_lcase.h"
#include "vis_midside.h"
#include "vis_mcase.h"
#include "vis_rcase.h"
#include "vis_shape.h"
#include "vis_sprop.h"
#include "vis_units.h"
#include "vdm_nasfilbeam.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"

#include <ctype.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <new>
#include <map>
#include <string>
#include <vector>

namespace vdm_nasfilcaseimpl
{
/* a load entry of a load set: twenty words, floats and ints by kind */
struct LoadRec
{
    // Set by the card readers and read by apply(), which picks its branch from it; the two must
    // agree on which slots a kind fills.
    int kind = 0;
    // Slot use by kind: i[1] is mostly the grid, i[2] the coordinate system or load type, i[6] the
    // element, i[15] a second grid, and i[16] to i[19] up to four grids that define a direction or
    // a surface.
    int i[20] = {};
    // f[3] to f[5] hold a vector, or f[3] alone a magnitude; values such as pressures, fluxes and
    // temperatures start at f[7].
    float f[20] = {};
};

/* an item of a stored SPCADD, MPCADD or LOAD card: 1 integer, 3 blank or
   name, 4 real */
struct Item
{
    int kind = 3;
    // For an integer item dval holds the same number, but the kind still decides how the item may
    // be used.
    int ival = 0;
    double dval = 0.0;
};
struct Stored
{
    int kind = 0; /* 1 SPCADD, 2 MPCADD, 3 LOAD */
    // items[0] is the id of the combined set; the members, or for LOAD the overall scale and the
    // pairs, follow it.
    std::vector<Item> items;
};

/* result codes of the request numbers 0 to 16 */
const int resultCode[17] = {1, 35, 30, 98, 3, 2, 94, 15, 6, 70, 81, 119, 4, 5, 51, 117, -1};
} // namespace vdm_nasfilcaseimpl

struct vdm_NASFilCase
{
    // Class chosen by the last SOL statement. It can differ from the class of the current subcase,
    // for example in solution 105, where later subcases become class 3.
    int sclass = 0;
    int nonlinear = 0;
    // Set selections made above the first SUBCASE; they serve as defaults for subcases that select
    // nothing themselves.
    int gspc = 0, gmpc = 0, gload = 0, gtemp = 0, gtempinit = 0;
    int cur = 0;     /* index of the current subcase, 0 before any */
    int numsub = 0;  /* SUBCASE statements read */
    int subid = 0;
    // Owns one vis_SProp per subcase, subcase i in slot i - 1.
    vsy_List* sprop = nullptr;
    /* per subcase index: LOAD set (1), TEMP set (2), TEMP(INIT) set (15) */
    std::map<int, std::array<int, 20>> subrec;
    // Flags by request number, shared by the whole deck: a request made in one subcase is still on
    // in the subcases after it.
    int print[17] = {}, plot[17] = {};
    // Result codes of the flags that are on, rebuilt at each output request and copied into each
    // new subcase.
    std::vector<int> printlist, plotlist;
    // Eighty characters and the terminator; titles are cut to that length before they are copied
    // here.
    char title[81] = "", subtitle[81] = "", label[81] = "";
    // Owns vis_IdTran objects by set id, filled from both SET statements and SET1 cards.
    vsy_HashTable* sets = nullptr;
    // Stays null until a PARAM UNITSYS card is read.
    vis_Units* units = nullptr;
    // Restraint cases by set id. Case 0 collects the SUPORT cards, which have no set id of their
    // own.
    vsy_HashTable* rcase = nullptr;
    vsy_HashTable* mcase = nullptr;
    vsy_HashTable* lcase = nullptr;
    // Made when the first load case is asked for and passed to the lookup of each load case.
    vis_GridFun* gridfun = nullptr;
    // Raw load records by set id, kept until vdm_NASFilBuildCases because directions and areas
    // need grid coordinates.
    std::map<int, std::vector<vdm_nasfilcaseimpl::LoadRec>> loadsets;
    // Combination cards wait here because the sets they name may come later in the deck.
    std::vector<vdm_nasfilcaseimpl::Stored> stored;
    int numspcadd = 0, nummpcadd = 0, numload = 0;

    // Ends the objects inside the tables but keeps the tables, so the state can read another deck.
    // The load cases go before the grid function they were obtained with.
    void clearTables()
    {
        if (sprop)
        {
            vsy_ListForEach(sprop, [](void* v) { vis_SPropEnd((vis_SProp*)v); });
            vsy_ListClear(sprop);
        }
        if (sets)
        {
            vsy_HashTableForEach(sets, [](void* v) { vis_IdTranEnd((vis_IdTran*)v); });
            vsy_HashTableClear(sets);
        }
        if (rcase)
        {
            vsy_HashTableForEach(rcase, [](void* v) { vis_RCaseEnd((vis_RCase*)v); });
            vsy_HashTableClear(rcase);
        }
        if (mcase)
        {
            vsy_HashTableForEach(mcase, [](void* v) { vis_MCaseEnd((vis_MCase*)v); });
            vsy_HashTableClear(mcase);
        }
        if (lcase)
        {
            vsy_HashTableForEach(lcase, [](void* v) { vis_LCaseEnd((vis_LCase*)v); });
            vsy_HashTableClear(lcase);
        }
        if (gridfun)
            vis_GridFunEnd(gridfun);
        gridfun = nullptr;
        if (units)
            vis_UnitsEnd(units);
        units = nullptr;
    }
    // The null checks matter: vdm_NASFilCaseBegin deletes a half-built state when one of its
    // tables could not be made.
    ~vdm_NASFilCase()
    {
        clearTables();
        if (sprop)
            vsy_ListEnd(sprop);
        vsy_HashTable* t[4] = {sets, rcase, mcase, lcase};
        for (vsy_HashTable* h : t)
            if (h)
                vsy_HashTableEnd(h);
    }
};

// Returns null when memory runs out, with whatever was already made released.
vdm_NASFilCase* vdm_NASFilCaseBegin(void)
{
    vdm_NASFilCase* s = new (std::nothrow) vdm_NASFilCase;
    if (!s)
        return nullptr;
    s->sprop = vsy_ListBegin();
    s->sets = vsy_HashTableBegin();
    s->rcase = vsy_HashTableBegin();
    s->mcase = vsy_HashTableBegin();
    s->lcase = vsy_HashTableBegin();
    if (!s->sprop || !s->sets || !s->rcase || !s->mcase || !s->lcase)
    {
        delete s;
        return nullptr;
    }
    return s;
}

void vdm_NASFilCaseEnd(vdm_NASFilCase* s)
{
    delete s;
}

// Returns the state to that of a new object without giving up its tables. The pointers handed out
// by vdm_NASFilCaseTables stay valid, while the cases and sets behind them are gone.
void vdm_NASFilCaseClear(vdm_NASFil* p)
{
    vdm_NASFilCase* s = p->cases;
    if (!s)
        return;
    s->clearTables();
    s->sclass = s->nonlinear = 0;
    s->gspc = s->gmpc = s->gload = s->gtemp = s->gtempinit = 0;
    s->cur = s->numsub = s->subid = 0;
    s->subrec.clear();
    memset(s->print, 0, sizeof s->print);
    memset(s->plot, 0, sizeof s->plot);
    s->printlist.clear();
    s->plotlist.clear();
    s->title[0] = s->subtitle[0] = s->label[0] = '\0';
    s->loadsets.clear();
    s->stored.clear();
    s->numspcadd = s->nummpcadd = s->numload = 0;
    // Solution 101 and physics 1 are the defaults for a deck that has no SOL or ANALYSIS
    // statement.
    p->solution = 101;
    p->physics = 1;
}

// The tables remain the property of the case state; all four results are null when there is none.
void vdm_NASFilCaseTables(vdm_NASFil* p, vsy_List** sprop, vsy_HashTable** rcase,
                          vsy_HashTable** mcase, vsy_HashTable** lcase)
{
    vdm_NASFilCase* s = p->cases;
    *sprop = s ? s->sprop : nullptr;
    *rcase = s ? s->rcase : nullptr;
    *mcase = s ? s->mcase : nullptr;
    *lcase = s ? s->lcase : nullptr;
}

vsy_HashTable* vdm_NASFilCaseSets(vdm_NASFil* p)
{
    return p->cases ? p->cases->sets : nullptr;
}

namespace vdm_nasfilcaseimpl
{
/* the subcase's solution property at index i, null when none */
vis_SProp* spropAt(vdm_NASFilCase* s, int i)
{
    if (i < 1)
        return nullptr;
    /* subcase i sits in slot i - 1, as the solution datasets expect */
    int n = 0;
    vsy_ListMaxIndex(s->sprop, &n);
    // n is the highest used index, not a count, so slot i - 1 is valid up to and including n.
    if (i - 1 > n)
        return nullptr;
    void* v = nullptr;
    vsy_ListLookup(s->sprop, i - 1, &v);
    return (vis_SProp*)v;
}

// Returns the property already at index i, so asking twice does not replace it; null means a new
// one could not be made.
vis_SProp* spropMake(vdm_NASFilCase* s, int i)
{
    vis_SProp* sp = spropAt(s, i);
    if (sp)
        return sp;
    sp = vis_SPropBegin();
    if (sp)
        vsy_ListInsert(s->sprop, i - 1, sp);
    return sp;
}

/* the statement upper-cased, its line ending removed */
std::string statement(vdm_NASCard* c)
{
    std::string t = c->line;
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r' || t.back() == ' '))
        t.pop_back();
    // The cast to unsigned char is needed because toupper is undefined for the negative values a
    // plain char may hold.
    for (char& ch : t)
        ch = (char)toupper((unsigned char)ch);
    return t;
}

/* the integer after the first blank or '=' */
int valueInt(const std::string& t)
{
    size_t at = t.find_first_of(" =");
    if (at == std::string::npos)
        return 0;
    // Skips any run of blanks and equals signs: "SPC = 12" finds the blank at 3, steps over "= "
    // and parses 12. A statement without a separator gives 0.
    return vdm_NASCardParseInt(t.c_str() + at + 1 + strspn(t.c_str() + at + 1, " ="));
}

/* the text after the command word, the '=' taken as a blank */
std::string valueText(const std::string& t)
{
    size_t at = t.find_first_of(" =(");
    if (at == std::string::npos)
        return "";
    // A parenthesis straight after the word holds options and is jumped over, so "DISP(PLOT) =
    // ALL" gives "ALL". If it is never closed, the result is empty.
    if (t[at] == '(')
    {
        size_t close = t.find(')', at);
        at = close == std::string::npos ? t.size() : close + 1;
    }
    while (at < t.size() && (t[at] == ' ' || t[at] == '='))
        at++;
    return t.substr(at);
}

// Without a closing parenthesis the rest of the line is taken. Leading blanks go, so callers can
// compare the first option from its first character.
std::string parenText(const std::string& t)
{
    size_t open = t.find('(');
    if (open == std::string::npos)
        return "";
    size_t close = t.find(')', open);
    std::string in = t.substr(open + 1, close == std::string::npos ? std::string::npos
                                                                      : close - open - 1);
    size_t b = in.find_first_not_of(' ');
    return b == std::string::npos ? "" : in.substr(b);
}

// Accepts one optional sign, digits and surrounding blanks: " +101 " passes, "101A", "+" and an
// empty text do not.
bool isIntegerText(const std::string& t)
{
    size_t i = t.find_first_not_of(' ');
    if (i == std::string::npos)
        return false;
    if (t[i] == '+' || t[i] == '-')
        i++;
    size_t digits = 0;
    while (i < t.size() && isdigit((unsigned char)t[i]))
        i++, digits++;
    while (i < t.size() && t[i] == ' ')
        i++;
    return digits > 0 && i == t.size();
}

void solution(vdm_NASFil* p, const std::string& t)
{
    vdm_NASFilCase* s = p->cases;
    std::string text = valueText(t);
    // For these solutions the sequence to run is the second number: "600,106" becomes "600 106"
    // and then "106". With no second number the text is empty and the default 101 applies.
    if (text.find("600") != std::string::npos || text.find("601") != std::string::npos ||
        text.find("700") != std::string::npos)
    {
        size_t comma = text.find(',');
        if (comma != std::string::npos)
            text[comma] = ' ';
        size_t b = text.find(' ');
        text = b == std::string::npos ? "" : text.substr(text.find_first_not_of(' ', b) ==
                                                                 std::string::npos
                                                             ? text.size()
                                                             : text.find_first_not_of(' ', b));
    }
    // Also the result for a name that is not in the table below.
    int number = 101;
    if (isIntegerText(text))
        number = vdm_NASCardParseInt(text.c_str());
    else
    {
        // Compared by the first len characters from the start of the text, so "SEMODES" is not
        // taken for "MODES" and longer spellings still match.
        static const struct
        {
            const char* name;
            int len, number;
        } names[] = {{"STATIC1", 7, 1},    {"MODES", 5, 3},     {"BUCKLING", 8, 5},
                     {"SESTATIC", 8, 101}, {"SEMODES", 7, 103}, {"SEBUCKL", 7, 105},
                     {"NLSTATIC", 8, 106}, {"SEDCEIG", 7, 107}, {"SEDFREQ", 7, 108},
                     {"SEDTRAN", 7, 109},  {"SEMCEIG", 7, 110}, {"SEMFREQ", 7, 111},
                     {"SEMTRAN", 7, 112},  {"NLTRAN", 6, 129},  {"NLSCSH", 6, 153},
                     {"NLTCSH", 6, 159}};
        for (const auto& n : names)
            if (!strncmp(text.c_str(), n.name, (size_t)n.len))
            {
                number = n.number;
                break;
            }
    }
    p->solution = number;
    // SOL opens the first subcase slot itself, so statements above the first SUBCASE have a
    // property to write to. subcase() then takes over that slot instead of opening another.
    s->cur++;
    vis_SProp* sp = spropMake(s, s->cur);
    if (!sp)
        return;
    int cls = 0;
    bool times = false;
    // The class written here covers the first subcase; subcase() picks it again for later ones.
    // Buckling (5, 105) starts as class 1 for its preload. Numbers without a case, such as 107 or
    // 129, leave class 0.
    switch (number)
    {
    case 1:
    case 101:
    case 5:
    case 105:
        cls = 1;
        vis_SPropDef(sp, cls);
        vis_SPropSetValuei(sp, 0, p->physics);
        vis_SPropSetValuei(sp, 16, 0);
        times = true;
        break;
    case 3:
    case 103:
        cls = 2;
        vis_SPropDef(sp, cls);
        vis_SPropSetValuei(sp, 0, p->physics);
        vis_SPropSetValuei(sp, 16, 0);
        vis_SPropSetValuei(sp, 17, 1);
        vis_SPropSetValued(sp, 37, 1.0);
        vis_SPropSetValuei(sp, 26, 1);
        break;
    case 106:
        cls = 1;
        // Besides this flag, value 16 is 1 for solution 106, where the other cases that write it
        // store 0.
        s->nonlinear = 1;
        vis_SPropDef(sp, cls);
        vis_SPropSetValuei(sp, 0, p->physics);
        vis_SPropSetValuei(sp, 16, 1);
        times = true;
        break;
    case 153:
        cls = 1;
        vis_SPropDef(sp, cls);
        vis_SPropSetValuei(sp, 16, 0);
        times = true;
        break;
    case 109:
    case 159:
        cls = 4;
        vis_SPropDef(sp, cls);
        vis_SPropSetValuei(sp, 16, 0);
        times = true;
        break;
    case 108:
    case 111:
        cls = 6;
        vis_SPropDef(sp, cls);
        vis_SPropSetValuei(sp, 16, 0);
        break;
    default:
        break;
    }
    // One step from 0 to 1. An NLPARM card later replaces the middle value with its own increment.
    if (times)
    {
        vis_SPropSetValuef(sp, 5, 0.0f);
        vis_SPropSetValuef(sp, 6, 1.0f);
        vis_SPropSetValuef(sp, 7, 1.0f);
        vis_SPropSetValuei(sp, 26, 1);
    }
    s->sclass = cls;
    vis_SPropSetValuei(sp, 22, 1);
}

std::array<int, 20>& subRecord(vdm_NASFilCase* s)
{
    // Indexing the map creates a record of zeros when the subcase has none, and zero means "not
    // selected" in subcaseLoads().
    return s->subrec[s->cur];
}

// Handles SPC, LOAD, MPC and TEMP selections. Above the first SUBCASE they become deck defaults,
// below it they belong to the current subcase. SPC and MPC go straight into the solution property,
// while load and temperature sets are kept aside until subcaseLoads() can combine them.
void analysis(vdm_NASFil* p, const std::string& t, int code)
{
    vdm_NASFilCase* s = p->cases;
    vis_SProp* sp = spropAt(s, s->cur);
    if (!sp)
        return;
    int n = valueInt(t);
    bool before = s->numsub == 0;
    if (code == 1)
    {
        // Written to the current property even above the first SUBCASE, because the first subcase
        // reuses that property.
        vis_SPropSetValuei(sp, 8, n);
        vis_SPropSetValuef(sp, 9, 1.0f);
        if (before)
            s->gspc = n;
    }
    else if (code == 2)
    {
        if (before)
            s->gload = n;
        else
            subRecord(s)[1] = n;
    }
    else if (code == 3)
    {
        vis_SPropSetValuei(sp, 18, n);
        if (before)
            s->gmpc = n;
    }
    else if (code == 4)
    {
        /* the set number follows the options */
        std::string opts = parenText(t);
        size_t close = t.find(')');
        // The "X" stands in for the command word that valueInt() expects before the separator:
        // from "TEMP(LOAD) = 7" it sees "X = 7" and returns 7.
        int set = close == std::string::npos ? n : valueInt("X" + t.substr(close + 1));
        // INIT counts only in solution 106; elsewhere the set is taken as an ordinary temperature
        // set.
        if (!strncmp(opts.c_str(), "INIT", 4) && p->solution == 106)
        {
            if (before)
                s->gtempinit = set;
            else
                subRecord(s)[15] = set;
        }
        else
        {
            if (before)
                s->gtemp = set;
            else
                subRecord(s)[2] = set;
        }
    }
}

// Turns a request into print and plot flags, then writes the complete code lists into the current
// solution property. The flags live in the shared state, which is how later subcases inherit them.
void outputRequest(vdm_NASFil* p, const std::string& t, int request)
{
    vdm_NASFilCase* s = p->cases;
    vis_SProp* sp = spropAt(s, s->cur);
    if (!sp)
        return;
    std::string opts = parenText(t);
    bool hasPrint = opts.find("PRINT") != std::string::npos;
    bool hasPunch = opts.find("PUNCH") != std::string::npos;
    bool hasPlot = opts.find("PLOT") != std::string::npos;
    // With none of the three options both flags are 1. PRINT alone gives print 1 and plot 0, PLOT
    // or PUNCH alone gives print 0 and plot 1, and PRINT with PLOT gives both.
    int pr = hasPrint || (!hasPunch && !hasPlot);
    int pl = !hasPrint || hasPunch || hasPlot;
    int structural = p->physics != 2;
    switch (request)
    {
    // Request 3 switches on 14 with it, for print and plot alike, whatever the options say.
    case 3:
        s->print[3] = s->plot[3] = s->print[14] = s->plot[14] = 1;
        break;
    case 4:
    case 5:
    {
        // In heat transfer requests 4 and 5 move to slots 10 and 11, so a different result code is
        // reported for the same statement.
        int at = structural ? request : request + 6;
        s->print[at] |= pr;
        s->plot[at] |= pl;
        break;
    }
    case 15:
        s->plot[3] = s->plot[15] = 1;
        break;
    default:
        // Or-ing means a repeated request can add an output but not withdraw one.
        s->print[request] |= pr;
        s->plot[request] |= pl;
        break;
    }
    // Rebuilt from the flags instead of appended to, so a repeated request does not enter its code
    // twice.
    s->printlist.clear();
    s->plotlist.clear();
    for (int i = 0; i < 17; i++)
    {
        if (s->print[i])
            s->printlist.push_back(vdm_nasfilcaseimpl::resultCode[i]);
        if (s->plot[i])
            s->plotlist.push_back(vdm_nasfilcaseimpl::resultCode[i]);
    }
    vis_SPropSetValuei(sp, 32, (int)s->printlist.size());
    // The list is passed only when it has entries, since data() of an empty vector may be null;
    // the count of 0 is still written.
    if (!s->printlist.empty())
        vis_SPropSetValueiv(sp, 33, s->printlist.data());
    vis_SPropSetValuei(sp, 30, (int)s->plotlist.size());
    if (!s->plotlist.empty())
        vis_SPropSetValueiv(sp, 31, s->plotlist.data());
}

// Opens a subcase and fills its property with the deck defaults. Statements that follow in the
// subcase overwrite them, so defaults must be written here and not at the end.
void subcase(vdm_NASFil* p, const std::string& t)
{
    vdm_NASFilCase* s = p->cases;
    int id = valueInt(t);
    vis_SProp* sp = nullptr;
    if (s->numsub == 0)
    {
        // No SOL came before: the deck is treated as having one slot of class 1.
        if (s->cur == 0)
        {
            s->cur = 1;
            sp = spropMake(s, 1);
            if (sp)
                vis_SPropDef(sp, 1);
        }
        else
            sp = spropAt(s, s->cur);
    }
    else
    {
        // From the second SUBCASE on a new slot is opened, which has no class until the switch on
        // the solution below gives it one.
        s->cur++;
        sp = spropMake(s, s->cur);
    }
    if (!sp)
        return;
    std::array<int, 20> rec{};
    // Starts the selections at zero, so nothing carries over from another subcase except through
    // the deck defaults.
    s->subrec[s->cur] = rec;
    if (s->numsub != 0)
    {
        int sol = p->solution;
        if (sol == 105)
        {
            // Subcases after the first are the buckling steps; subcaseLoads() later gives them the
            // loads of the subcase before them.
            if (s->cur != 1)
            {
                vis_SPropDef(sp, 3);
                vis_SPropSetValuei(sp, 0, 1);
            }
        }
        else if (sol == 101 || sol == 106 || sol == 153)
        {
            vis_SPropDef(sp, 1);
            // Solution 153 is heat transfer, so its subcases get physics 2.
            vis_SPropSetValuei(sp, 0, sol == 153 ? 2 : 1);
        }
        else if (sol == 103)
        {
            vis_SPropDef(sp, 2);
            vis_SPropSetValuei(sp, 0, 1);
        }
    }
    vis_SPropSetValuef(sp, 5, 0.0f);
    vis_SPropSetValuef(sp, 6, 1.0f);
    vis_SPropSetValuef(sp, 7, 1.0f);
    int flag = 0;
    // The default applies only when value 8 has not been set, so an SPC already in the reused
    // first property is kept.
    if (s->gspc)
    {
        vis_SPropValueFlag(sp, 8, &flag);
        if (!flag)
        {
            vis_SPropSetValuei(sp, 8, s->gspc);
            vis_SPropSetValuef(sp, 9, 1.0f);
        }
    }
    if (s->gmpc)
    {
        vis_SPropValueFlag(sp, 18, &flag);
        if (!flag)
            vis_SPropSetValuei(sp, 18, s->gmpc);
    }
    // Values 19 to 21 are the same slots titleStatement() writes, so a title inside the subcase
    // replaces the default.
    vis_SPropSetValuec(sp, 19, s->title);
    vis_SPropSetValuec(sp, 20, s->subtitle);
    vis_SPropSetValuec(sp, 21, s->label);
    vis_SPropSetValuei(sp, 32, (int)s->printlist.size());
    if (!s->printlist.empty())
        vis_SPropSetValueiv(sp, 33, s->printlist.data());
    vis_SPropSetValuei(sp, 30, (int)s->plotlist.size());
    if (!s->plotlist.empty())
        vis_SPropSetValueiv(sp, 31, s->plotlist.data());
    // Raised last, because the code above tells the first subcase from later ones by numsub still
    // being 0.
    s->numsub++;
    s->subid = id;
    vis_SPropSetValuei(sp, 22, id);
}

// Handles title, subtitle and label as which = 1, 2 and 3. It rereads the card's line because the
// dispatcher's copy is already in upper case.
void titleStatement(vdm_NASFil* p, int which)
{
    vdm_NASFilCase* s = p->cases;
    vis_SProp* sp = spropAt(s, s->cur);
    if (!sp)
        return;
    /* the text keeps its case */
    std::string raw = p->card->line;
    while (!raw.empty() && (raw.back() == '\n' || raw.back() == '\r' || raw.back() == ' '))
        raw.pop_back();
    std::string text = valueText(raw);
    // Eighty characters is what the 81-byte buffers can hold with their terminator.
    if (text.size() > 80)
        text.resize(80);
    // which 1, 2, 3 map to values 19, 20, 21.
    vis_SPropSetValuec(sp, 18 + which, text.c_str());
    if (s->numsub == 0)
    {
        char* dst = which == 1 ? s->title : which == 2 ? s->subtitle : s->label;
        snprintf(dst, 81, "%s", text.c_str());
        // The model itself takes a title and a subtitle from the part above the first SUBCASE; a
        // label is kept only as a subcase default.
        if (which == 1)
            snprintf(p->title, sizeof p->title, "%s", text.c_str());
        else if (which == 2)
            snprintf(p->subtitle, sizeof p->subtitle, "%s", text.c_str());
    }
}

// The physics is one setting for the deck, so it also steers output requests read later and how
// constraints and MPC terms are stored. A word other than HEAT or STRUCTURE leaves it unchanged.
void analysisStatement(vdm_NASFil* p, const std::string& t)
{
    vdm_NASFilCase* s = p->cases;
    vis_SProp* sp = spropAt(s, s->cur);
    if (!sp)
        return;
    std::string text = valueText(t);
    if (!strncmp(text.c_str(), "HEAT", 4))
        p->physics = 2;
    else if (!strncmp(text.c_str(), "STRUCTURE", 9))
        p->physics = 1;
    vis_SPropSetValuei(sp, 0, p->physics);
}

vis_IdTran* setOf(vdm_NASFilCase* s, int id)
{
    void* v = nullptr;
    vsy_HashTableLookup(s->sets, id, &v);
    /* a set defined again replaces the ids of the first */
    if (v)
    {
        // Taken out of the table before it is ended, so the table does not keep a pointer to a
        // dead set if the new one cannot be made.
        vsy_HashTableRemove(s->sets, id);
        vis_IdTranEnd((vis_IdTran*)v);
    }
    vis_IdTran* set = vis_IdTranBegin();
    if (set)
        vsy_HashTableInsert(s->sets, id, set);
    return set;
}

/* reads the items of a SET list; false when an item ends the list */
/* the ids from a to b that a grid or an element has, in order: a range
   never costs more than the model's own ids */
std::vector<int> existingIds(vdm_NASFil* p, long long a, long long b)
{
    std::vector<int> ids;
    if (a > b)
        return ids;
    // Narrow ranges are probed id by id, wide ones are answered by walking the model. With 60
    // nodes and 40 elements the limit is a difference of 464 between the ends.
    if (b - a <= (long long)(p->frame.numnode + p->frame.numelem) * 4 + 64)
    {
        // The long long counter lets a range end at the largest int without overflowing.
        for (long long id = a; id <= b; id++)
            if (vdm_NASFilNodeIndex(p, (int)id) > 0 || vdm_NASFilElemIndex(p, (int)id) > 0)
                ids.push_back((int)id);
        return ids;
    }
    for (int kind = 0; kind < 2 && p->own; kind++)
    {
        int n = kind == 0 ? p->frame.numnode : p->frame.numelem;
        for (int i = 1; i <= n; i++)
        {
            int id = 0;
            if (kind == 0)
                vis_ConnectNodeAssoc(p->own, 10, 1, &i, &id);
            else
                vis_ConnectElemAssoc(p->own, 10, 1, &i, &id);
            if (id >= a && id <= b)
                ids.push_back(id);
        }
    }
    // Sorting gives the same ascending order as the probing path, and unique drops an id that both
    // a node and an element have.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// Adds the items of one line to the set. n counts the positions filled so far and carries over
// from line to line, so a continuation appends instead of overwriting.
bool setItems(vdm_NASFil* p, const std::string& list, vis_IdTran* set, int* n)
{
    size_t pos = 0;
    while (pos < list.size())
    {
        size_t comma = list.find(',', pos);
        std::string item = list.substr(pos, comma == std::string::npos ? std::string::npos
                                                                        : comma - pos);
        pos = comma == std::string::npos ? list.size() : comma + 1;
        // The comma that announces a continuation leaves an empty item at the end of the line,
        // which is skipped.
        if (item.find_first_not_of(' ') == std::string::npos)
            continue;
        // ALL ends the list with nothing added for it, so "SET 5 = ALL" leaves an empty set.
        if (item.find("ALL") != std::string::npos)
            return false;
        int a = 0, b = 0;
        char word[32];
        if (item.find("THRU") != std::string::npos)
        {
            // For "1 THRU 10" the three parts are 1, the word and 10; the width 31 leaves room for
            // the terminator in word.
            if (sscanf(item.c_str(), "%d %31s %d", &a, word, &b) != 3)
                return false;
            for (int id : existingIds(p, a, b))
                vis_IdTranSetId(set, ++*n, id);
        }
        else
        {
            if (sscanf(item.c_str(), "%d", &a) != 1)
                return false;
            vis_IdTranSetId(set, ++*n, a);
        }
    }
    return true;
}

void setStatement(vdm_NASFil* p, const std::string& t)
{
    vdm_NASFilCase* s = p->cases;
    size_t blank = t.find(' ');
    if (blank == std::string::npos)
        return;
    int id = valueInt(t);
    std::string rest = t.substr(blank);
    // "SET 5 = 1,2" gives " 1,2" as the list. Without '=', "SET 5 1,2" is first cut to "5 1,2" and
    // then, at its blank, to " 1,2".
    size_t eq = rest.find('=');
    std::string list = eq == std::string::npos ? rest.substr(rest.find_first_not_of(' ') ==
                                                                     std::string::npos
                                                                 ? rest.size()
                                                                 : rest.find_first_not_of(' '))
                                               : rest.substr(eq + 1);
    if (eq == std::string::npos)
    {
        /* SET n list, without '=': the list follows the id */
        size_t b = list.find(' ');
        list = b == std::string::npos ? "" : list.substr(b);
    }
    vis_IdTran* set = setOf(s, id);
    if (!set)
        return;
    int n = 0;
    // Bounds the number of continuation lines read for one set.
    for (int guard = 0; guard < 1000000; guard++)
    {
        if (!setItems(p, list, set, &n))
            return;
        std::string trimmed = list;
        while (!trimmed.empty() && trimmed.back() == ' ')
            trimmed.pop_back();
        // A trailing comma means that the list goes on in the next statement; anything else ends
        // it.
        if (trimmed.empty() || trimmed.back() != ',')
            return;
        // Advances the shared card reader, so the continuation lines are consumed here and do not
        // reach vdm_NASFilControl.
        vdm_NASCardReadControl(p->card);
        if (vdm_NASCardAtEnd(p->card))
            return;
        list = statement(p->card);
    }
}
} // namespace vdm_nasfilcaseimpl

// Takes the statement current in the card reader and hands it to the first entry of the word table
// that matches. Statements without an entry are reported as unrecognized, while those of kind 2
// are accepted silently.
void vdm_NASFilControl(vdm_NASFil* p)
{
    using namespace vdm_nasfilcaseimpl;
    if (!p->cases)
        return;
    std::string t = statement(p->card);
    struct Word
    {
        const char* word;
        // Number of leading characters compared, which admits abbreviations: "DISP" is enough for
        // DISPLACEMENT.
        int len;
        int what; /* 0 SOL, 1 request, 2 accepted, 3 selection, 4 unrecognized,
                     5 SET, 6 title, 7 ANALYSIS, 8 SUBCASE */
        int arg;
    };
    // Order matters because the first match wins: SPCFORCES must come before SPC, MPCFORCES before
    // MPC and SETS before SET, or the shorter word would take the longer statement.
    static const Word words[] = {
        {"SOL", 3, 0, 0},        {"SPCFORCES", 4, 1, 4},     {"MPCFORCES", 4, 2, 0},
        {"GPFORCE", 4, 2, 0},    {"NLPARM", 6, 2, 0},        {"SPC", 3, 3, 1},
        {"LOAD", 4, 3, 2},       {"MPC", 3, 3, 3},           {"TEMP", 4, 3, 4},
        {"DISPLACEMENT", 4, 1, 0}, {"STRESS", 4, 1, 1},      {"ELSTRESS", 6, 1, 1},
        {"STRAIN", 4, 1, 2},     {"ELSTRAIN", 6, 1, 2},      {"ESE", 3, 1, 3},
        {"OLOAD", 5, 1, 5},      {"FORCE", 5, 1, 6},         {"ELFORCE", 7, 1, 6},
        {"THERMAL", 5, 1, 7},    {"FLUX", 4, 1, 8},          {"VELOCITY", 4, 1, 12},
        {"ACCELERATION", 4, 1, 13}, {"ADAPTERR", 8, 1, 15},  {"SETS", 4, 4, 0},
        {"SET", 3, 5, 0},        {"TITLE", 5, 6, 1},         {"SUBTITLE", 5, 6, 2},
        {"LABEL", 5, 6, 3},      {"ANALYSIS", 8, 7, 0},      {"SUBCASE", 7, 8, 0}};
    for (const Word& w : words)
    {
        if (strncmp(t.c_str(), w.word, (size_t)w.len))
            continue;
        switch (w.what)
        {
        case 0:
            solution(p, t);
            return;
        case 1:
            outputRequest(p, t, w.arg);
            return;
        case 2:
            return;
        case 3:
            analysis(p, t, w.arg);
            return;
        case 4:
            vdm_NASFilUnrecognizedLine(p);
            return;
        case 5:
            setStatement(p, t);
            return;
        case 6:
            titleStatement(p, w.arg);
            return;
        case 7:
            analysisStatement(p, t);
            return;
        default:
            subcase(p, t);
            return;
        }
    }
    vdm_NASFilUnrecognizedLine(p);
}

namespace vdm_nasfilcaseimpl
{
/* a fixed field keeps the blanks before its text */
const char* leftTrim(const char* t)
{
    while (*t == ' ')
        t++;
    return t;
}

// Looks at the first 16 characters in upper case and accepts THRU anywhere in them, so padding and
// letter case do not matter.
bool thru(vdm_NASCard* c, int n)
{
    std::string t = std::string(vdm_NASCardText(c, n)).substr(0, 16);
    for (char& ch : t)
        ch = (char)toupper((unsigned char)ch);
    return t.find("THRU") != std::string::npos;
}

// Fills a grid set either from a THRU range or from a list of ids. It shares the id space of the
// SET statements, so a SET1 with the same id replaces the earlier set.
void set1(vdm_NASFil* p)
{
    vdm_NASCard* c = p->card;
    vis_IdTran* set = setOf(p->cases, vdm_NASCardInt(c, 0));
    if (!set)
        return;
    // storeSets() reads this type back as the parent; a set without a type is sorted into nodes or
    // elements by its ids.
    vis_IdTranSetEntType(set, 1, 0);
    int n = 0;
    if (thru(c, 2))
    {
        int a = vdm_NASCardInt(c, 1), b = vdm_NASCardInt(c, 3);
        /* only the grids that exist: a wide range costs no more than the
           deck's own grids */
        long long span = (long long)b - a + 1;
        if (span <= 0)
            return;
        // With 100 grids, ranges of up to 464 ids are probed one by one; a wider one goes through
        // the grids instead.
        if (span <= (long long)p->frame.numnode * 4 + 64)
        {
            for (long long id = a; id <= b; id++)
                if (vdm_NASFilNodeIndex(p, (int)id) > 0)
                    vis_IdTranAddId(set, (int)id);
        }
        else
        {
            std::vector<int> ids;
            for (int i = 1; i <= p->frame.numnode; i++)
            {
                int id = 0;
                vis_ConnectNodeAssoc(p->own, 10, 1, &i, &id);
                if (id >= a && id <= b)
                    ids.push_back(id);
            }
            // Mesh order need not be id order, so the ids are sorted to match what the probing
            // loop would give.
            std::sort(ids.begin(), ids.end());
            for (int id : ids)
                vis_IdTranAddId(set, id);
        }
        (void)n;
        return;
    }
    // The list ends at the first blank field; ids after a gap are not read.
    for (int f = 1; f < vdm_NASCardNumFields(c) && !vdm_NASCardIsBlank(c, f); f++)
        vis_IdTranAddId(set, vdm_NASCardInt(c, f));
}

// Writes the eigenvalue extraction settings into the property of the subcase opened last. It
// applies to class 2 and 3 only and leaves other properties untouched.
void eigrl(vdm_NASFil* p)
{
    vdm_NASFilCase* s = p->cases;
    vdm_NASCard* c = p->card;
    bool v1 = !vdm_NASCardIsBlank(c, 1), v2 = !vdm_NASCardIsBlank(c, 2);
    int nd = vdm_NASCardInt(c, 3);
    bool maxset = !vdm_NASCardIsBlank(c, 5), norm = !vdm_NASCardIsBlank(c, 7);
    vis_SProp* sp = spropAt(s, s->cur);
    if (!sp)
        return;
    int cls = 0;
    vis_SPropInq(sp, &cls);
    if (cls != 2 && cls != 3)
        return;
    if (v1)
        vis_SPropSetValued(sp, 11, vdm_NASCardReal(c, 1));
    if (v2)
        vis_SPropSetValued(sp, 12, vdm_NASCardReal(c, 2));
    // No root count, or 0, leaves value 1 unset.
    if (nd)
        vis_SPropSetValuei(sp, 1, nd);
    // An upper bound without a count gives type 1 and with a count type 2; a lower bound alone
    // gives 2. With neither bound, class 3 gets type 3 and value 13 set to 0.0, and class 2 gets
    // type 2.
    int type;
    if (v2)
        type = nd ? 2 : 1;
    else if (v1)
        type = 2;
    else if (cls == 3)
    {
        type = 3;
        vis_SPropSetValued(sp, 13, 0.0);
    }
    else
        type = 2;
    vis_SPropSetValuei(sp, 34, type);
    vis_SPropSetValuei(sp, 38, cls == 3 ? 5 : 6);
    if (maxset)
        vis_SPropSetValuei(sp, 40, vdm_NASCardInt(c, 5));
    int normal;
    // A blank field takes its default from the class of the SOL statement, not from the subcase's
    // own class; otherwise MASS selects 7 and any other text 8.
    if (!norm)
        normal = s->sclass == 2 ? 7 : 8;
    else
        normal = !strncmp(leftTrim(vdm_NASCardText(c, 7)), "MASS", 4) ? 7 : 8;
    vis_SPropSetValuei(sp, 39, normal);
}

void nlparm(vdm_NASFil* p)
{
    vdm_NASFilCase* s = p->cases;
    vdm_NASCard* c = p->card;
    // Ten increments give a step of 0.1; testing for 0 also keeps the division below from dividing
    // by zero.
    int ninc = vdm_NASCardInt(c, 1);
    /* no increments given (blank or 0) is one step */
    float step = vdm_NASCardIsBlank(c, 1) || ninc == 0 ? 1.0f : 1.0f / (float)ninc;
    // A blank field or text beginning with NO, once its leading blanks are skipped, means 0; other
    // text means 1.
    int freq = vdm_NASCardIsBlank(c, 7) || !strncmp(leftTrim(vdm_NASCardText(c, 7)), "NO", 2) ? 0 : 1;
    vis_SProp* sp = spropAt(s, s->cur);
    if (!sp)
        return;
    vis_SPropSetValuef(sp, 5, 0.0f);
    vis_SPropSetValuef(sp, 6, step);
    vis_SPropSetValuef(sp, 7, 1.0f);
    // An NLPARM card marks the property as solution 106 does, whatever SOL was given.
    vis_SPropSetValuei(sp, 16, 1);
    vis_SPropSetValuei(sp, 26, freq);
}

// Acts on the parameters it knows, then records the card as a user value on the first subcase
// unless the parameter went into the global property. Without a first subcase nothing is recorded.
void param(vdm_NASFil* p)
{
    vdm_NASFilCase* s = p->cases;
    vdm_NASCard* c = p->card;
    std::string name = vdm_NASCardText(c, 0);
    size_t b = name.find_first_not_of(' ');
    name = b == std::string::npos ? "" : name.substr(b);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    // Tests whether the card's name begins with the word, not whether it equals it.
    auto is = [&](const char* w) { return !strncmp(name.c_str(), w, strlen(w)); };
    std::string text1 = std::string(vdm_NASCardText(c, 1)).substr(0, 16);
    size_t tb = text1.find_first_not_of(' ');
    text1 = tb == std::string::npos ? "" : text1.substr(tb);
    int n = 0;
    vsy_ListMaxIndex(s->sprop, &n);
    // The highest slot index plus one is the highest subcase index, since subcase i sits in slot i
    // - 1.
    n++;
    bool user = true;
    if (is("UNITSYS"))
    {
        if (!s->units)
            s->units = vis_UnitsBegin();
        // The padding puts blanks where a separator and temperature letter could stand, so a bare
        // name keeps its default temperature unit.
        if (s->units)
            vdm_NASFilSetUnits((text1 + "  ").c_str(), s->units);
    }
    else if (is("INREL") || is("COUPMASS") || is("WTMASS"))
    {
        int v = vdm_NASCardInt(c, 1);
        // These parameters hold for the whole deck, so each subcase property present at this point
        // receives them.
        for (int i = 1; i <= n; i++)
        {
            vis_SProp* sp = spropAt(s, i);
            if (!sp)
                continue;
            // INREL counts as on for -1 and -2, COUPMASS for -1 only; other values switch them
            // off.
            if (is("INREL"))
                vis_SPropSetValuei(sp, 24, v == -1 || v == -2 ? 1 : 0);
            else if (is("COUPMASS"))
                vis_SPropSetValuei(sp, 17, v == -1 ? 1 : 0);
            else
                vis_SPropSetValued(sp, 37, vdm_NASCardReal(c, 1));
        }
    }
    else if (is("SIGMA"))
    {
        vis_GPropSetValued(p->gprop, 13, vdm_NASCardReal(c, 1));
        // SIGMA, TABS and AUTOSPC have a place in the global property and are not repeated as user
        // values.
        user = false;
    }
    else if (is("TABS"))
    {
        vis_GPropSetValued(p->gprop, 14, vdm_NASCardReal(c, 1));
        user = false;
    }
    else if (is("AUTOSPC"))
    {
        vis_GPropSetValuei(p->gprop, 22, !strncmp(text1.c_str(), "YES", 3) ? 1 : 0);
        user = false;
    }
    vis_SProp* first = spropAt(s, 1);
    if (!user || !first || name.empty())
        return;
    // The card field decides how the value is stored: blank or name as text, integer as int,
    // anything else as double.
    if (vdm_NASCardIsBlank(c, 1) || vdm_NASCardIsName(c, 1))
    {
        char text[17] = "";
        snprintf(text, sizeof text, "%s", std::string(vdm_NASCardText(c, 1)).substr(0, 16).c_str());
        int dims = 9;
        vis_SPropAddUserValue(first, 1, name.c_str(), &dims, 3, text);
    }
    else if (vdm_NASCardIsInteger(c, 1))
    {
        int dims = 1, v = vdm_NASCardInt(c, 1);
        vis_SPropAddUserValue(first, 1, name.c_str(), &dims, 1, &v);
    }
    else
    {
        int dims = 1;
        double v = vdm_NASCardReal(c, 1);
        vis_SPropAddUserValue(first, 1, name.c_str(), &dims, 4, &v);
    }
}
} // namespace vdm_nasfilcaseimpl

// Returns 1 when the card was taken. Names not handled here go on to vdm_NASFilLoadCard, whose 0
// means that neither knows the card.
int vdm_NASFilCaseCard(vdm_NASFil* p, const char* name)
{
    using namespace vdm_nasfilcaseimpl;
    if (!p->cases)
        return 0;
    if (!strcmp(name, "SET1"))
        set1(p);
    else if (!strcmp(name, "EIGRL"))
        eigrl(p);
    else if (!strcmp(name, "NLPARM"))
        nlparm(p);
    else if (!strcmp(name, "PARAM"))
        param(p);
    else
        return vdm_NASFilLoadCard(p, name);
    return 1;
}

// The list itself is passed and stays owned by the case state; an empty one is not passed.
void vdm_NASFilDefSProps(vdm_NASFil* p, vdm_Library* lib)
{
    vdm_NASFilCase* s = p->cases;
    if (!s || !lib)
        return;
    int n = 0;
    vsy_ListCount(s->sprop, &n);
    if (n)
        vdm_LibraryDefSProp(lib, s->sprop);
}

vis_Units* vdm_NASFilCaseUnits(vdm_NASFil* p)
{
    return p->cases ? p->cases->units : nullptr;
}

void vdm_NASFilCaseClass(vdm_NASFil* p, int* sclass, int* nonlinear)
{
    *sclass = p->cases ? p->cases->sclass : 0;
    *nonlinear = p->cases ? p->cases->nonlinear : 0;
}

void vdm_NASFilDefCases(vdm_NASFil* p, vdm_Library* lib)
{
    vdm_NASFilCase* s = p->cases;
    if (!s || !lib)
        return;
    vsy_HashTable* tables[3] = {s->rcase, s->mcase, s->lcase};
    for (int t = 0; t < 3; t++)
    {
        int count = 0;
        vsy_HashTableCount(tables[t], &count);
        if (!count)
            continue;
        std::vector<int> keys((size_t)count);
        vsy_HashTableAllKeys(tables[t], keys.data());
        // Hash order is arbitrary; sorting makes the library receive the cases by rising id.
        std::sort(keys.begin(), keys.end());
        for (int k : keys)
        {
            if (t == 0)
                vdm_LibraryDefRCase(lib, s->rcase, k, p->frame.numnode);
            else if (t == 1)
                vdm_LibraryDefMCase(lib, s->mcase, k);
            else
                vdm_LibraryDefLCase(lib, s->lcase, k, 6, p->frame.numnode, p->frame.numelem);
        }
    }
}

/* ---- constraint and load cards ---- */

namespace vdm_nasfilcaseimpl
{
// The result may be null. The single-point cards pass it on unchecked because storeSPC() ignores a
// null case.
vis_RCase* rcaseOf(vdm_NASFilCase* s, int sid)
{
    vis_RCase* rc = nullptr;
    vdm_RCaseHashGet(s->rcase, sid, &rc);
    if (rc)
        vis_RCaseSetId(rc, sid);
    return rc;
}

/* the six component flags of a code, digit d setting flag d-1; a code of
   0 (or a blank) names all six */
void componentFlags(int comp, bool flags[6])
{
    for (int k = 0; k < 6; k++)
        flags[k] = comp <= 0;
    // Code 126 is read from the right as 6, 2, 1 and sets flags 5, 1 and 0. Digits outside 1 to 6
    // are ignored.
    for (int c = comp; c > 0; c /= 10)
        if (c % 10 >= 1 && c % 10 <= 6)
            flags[c % 10 - 1] = true;
}

/* the components of a grid into a restraint case: structural components
   are the degrees of freedom; heat transfer has only temperature, held by
   component 1. A grid no GRID or SPOINT defined stores nothing */
void storeSPC(vdm_NASFil* p, int gid, int comp, int type, vis_RCase* rc, double value)
{
    int ix = vdm_NASFilNodeIndex(p, gid);
    if (ix <= 0 || !rc)
        return;
    double v[2] = {value, 0.0};
    bool flags[6];
    componentFlags(comp, flags);
    if (p->physics == 2)
    {
        // Degree of freedom 7 is the temperature. A blank component counts too, as it sets all
        // flags; a code such as 23 stores nothing.
        if (flags[0])
            vis_RCaseSetSPCdv(rc, ix, 7, type, v, 0);
        return;
    }
    for (int d = 1; d <= 6; d++)
        if (flags[d - 1])
            vis_RCaseSetSPCdv(rc, ix, d, type, v, 0);
}

void spc(vdm_NASFil* p)
{
    vdm_NASCard* c = p->card;
    int sid = vdm_NASCardInt(c, 0);
    // Set 0 is reserved for the SUPORT cards, so a card without a positive id is dropped instead
    // of mixing with them.
    if (sid <= 0)
        return;
    vis_RCase* rc = rcaseOf(p->cases, sid);
    // Groups of grid, component and value; a blank grid field ends the card even if more groups
    // follow.
    for (int f = 1; f < vdm_NASCardNumFields(c) && !vdm_NASCardIsBlank(c, f); f += 3)
        storeSPC(p, vdm_NASCardInt(c, f), vdm_NASCardInt(c, f + 1), 2, rc,
                 vdm_NASCardReal(c, f + 2));
}

void spc1(vdm_NASFil* p)
{
    vdm_NASCard* c = p->card;
    int sid = vdm_NASCardInt(c, 0);
    if (sid <= 0)
        return;
    vis_RCase* rc = rcaseOf(p->cases, sid);
    int comp = vdm_NASCardInt(c, 1);
    if (thru(c, 3))
    {
        // Held as long long so that neither the difference of two extreme ids nor the loop counter
        // can overflow. A reversed range stores nothing.
        long long g1 = vdm_NASCardInt(c, 2), g2 = vdm_NASCardInt(c, 4);
        if (g1 > g2)
            return;
        /* a range wider than the deck's grids walks the grids instead */
        if (g2 - g1 < (long long)p->frame.numnode * 4 + 64)
        {
            for (long long g = g1; g <= g2; g++)
                storeSPC(p, (int)g, comp, 1, rc, 0.0);
        }
        else
        {
            for (int i = 1; i <= p->frame.numnode; i++)
            {
                int id = 0;
                vis_ConnectNodeAssoc(p->own, 10, 1, &i, &id);
                if (id >= g1 && id <= g2)
                    storeSPC(p, id, comp, 1, rc, 0.0);
            }
        }
        return;
    }
    for (int f = 2; f < vdm_NASCardNumFields(c) && !vdm_NASCardIsBlank(c, f); f++)
        storeSPC(p, vdm_NASCardInt(c, f), comp, 1, rc, 0.0);
}

void suport(vdm_NASFil* p)
{
    vdm_NASCard* c = p->card;
    // SUPORT has no set id, so its pairs of grid and component gather in case 0.
    vis_RCase* rc = rcaseOf(p->cases, 0);
    for (int f = 0; f < vdm_NASCardNumFields(c) && !vdm_NASCardIsBlank(c, f); f += 2)
        storeSPC(p, vdm_NASCardInt(c, f), vdm_NASCardInt(c, f + 1), 2, rc, 0.0);
}

// Collects the terms of one equation and appends it to the MPC case of its set id, so several
// cards with the same id give several equations.
void mpc(vdm_NASFil* p)
{
    vdm_NASFilCase* s = p->cases;
    vdm_NASCard* c = p->card;
    int sid = vdm_NASCardInt(c, 0);
    if (sid <= 0)
        return;
    std::vector<int> nodes, comps;
    std::vector<double> coef;
    int nf = vdm_NASCardNumFields(c);
    bool done = false;
    // Each group of eight fields carries two terms of three fields: the grids stand in fields 1
    // and 4, then 9 and 12, then 17 and 20. The first blank grid field ends the equation.
    for (int line = 0; !done && line * 8 + 1 < nf; line++)
        for (int t = 0; t < 2; t++)
        {
            int f = line * 8 + 1 + 3 * t;
            if (f >= nf || vdm_NASCardIsBlank(c, f))
            {
                done = true;
                break;
            }
            int g = vdm_NASCardInt(c, f), cc = vdm_NASCardInt(c, f + 1);
            double a = vdm_NASCardReal(c, f + 2);
            // A zero coefficient contributes nothing and is left out, but does not end the
            // equation.
            if (a == 0.0)
                continue;
            int ix = vdm_NASFilNodeIndex(p, g);
            /* a term on a grid the deck never defined names no node: it
               is left out rather than stored against node 0 */
            if (ix <= 0)
                continue;
            nodes.push_back(ix);
            // Heat transfer has the single degree of freedom 7; in structures a component of 0, as
            // on a scalar point, is taken as 1.
            comps.push_back(p->physics == 2 ? 7 : (cc == 0 ? 1 : cc));
            coef.push_back(a);
        }
    // Checked before the lookup, so a card without usable terms does not create an empty case.
    if (nodes.empty())
        return;
    void* v = nullptr;
    vsy_HashTableLookup(s->mcase, sid, &v);
    vis_MCase* mc = (vis_MCase*)v;
    if (!mc)
    {
        mc = vis_MCaseBegin();
        if (!mc)
            return;
        vis_MCaseSetId(mc, sid);
        vsy_HashTableInsert(s->mcase, sid, mc);
    }
    int maxi = 0, maxt = 0, maxr = 0;
    vis_MCaseMax(mc, &maxi, &maxt, &maxr);
    // Equations are numbered from 1, so maxi + 1 is the next free one.
    vis_MCaseSetMPCdv(mc, maxi + 1, (int)nodes.size(), nodes.data(), comps.data(), coef.data(),
                      0.0);
}

// Keeps the fields of a combination card with their types, since the type of a field later shows
// where its member list ends.
void storeRecord(vdm_NASFil* p, int kind)
{
    vdm_NASCard* c = p->card;
    Stored r;
    r.kind = kind;
    for (int f = 0; f < vdm_NASCardNumFields(c); f++)
    {
        Item it;
        std::string t = vdm_NASCardText(c, f);
        // Text without a digit is stored as a name before the number tests are tried.
        bool digit = t.find_first_of("0123456789") != std::string::npos;
        if (vdm_NASCardIsBlank(c, f) || !digit)
            it.kind = 3;
        else if (vdm_NASCardIsInteger(c, f))
        {
            it.kind = 1;
            it.ival = vdm_NASCardInt(c, f);
            it.dval = it.ival;
        }
        else
        {
            it.kind = 4;
            it.dval = vdm_NASCardReal(c, f);
        }
        r.items.push_back(it);
    }
    p->cases->stored.push_back(std::move(r));
}

std::vector<LoadRec>& loadSet(vdm_NASFil* p, int sid)
{
    // Creates an empty set on first use, so even a card that stores no record makes a load case.
    // References stay valid while other sets are added, as std::map does not move its elements.
    return p->cases->loadsets[sid];
}

// Copies the fields of a force, moment, gravity or rotation card into one record. No grid is
// looked up here, because GRID cards may still follow in the deck; apply() does that.
void loadCard(vdm_NASFil* p, int kind)
{
    vdm_NASCard* c = p->card;
    LoadRec r;
    r.kind = kind;
    switch (kind)
    {
    case 0:
    case 3:
    {
        r.i[1] = vdm_NASCardInt(c, 1);
        r.i[2] = vdm_NASCardInt(c, 2);
        float f = vdm_NASCardFloat(c, 3);
        // Magnitude and direction are combined at once: 10 with (0, 0, -1) is stored as (0, 0,
        // -10), still in the card's coordinate system.
        for (int k = 0; k < 3; k++)
            r.f[3 + k] = f * vdm_NASCardFloat(c, 4 + k);
        break;
    }
    case 1:
    case 2:
    case 4:
    case 5:
        r.i[1] = vdm_NASCardInt(c, 1);
        r.f[3] = vdm_NASCardFloat(c, 2);
        // Two grids give a line of action and four give the two vectors of a cross product; with
        // two, the remaining slots come from the fields after them and are not used by apply().
        for (int k = 0; k < 4; k++)
            r.i[16 + k] = vdm_NASCardInt(c, 3 + k);
        break;
    case 6:
    {
        r.i[2] = vdm_NASCardInt(c, 1);
        float a = vdm_NASCardFloat(c, 2);
        for (int k = 0; k < 3; k++)
            r.f[3 + k] = a * vdm_NASCardFloat(c, 3 + k);
        break;
    }
    case 7:
        r.i[1] = vdm_NASCardInt(c, 1);
        r.i[2] = vdm_NASCardInt(c, 2);
        r.f[7] = vdm_NASCardFloat(c, 3);
        // Unlike a force, the direction is kept apart from the rates in f[7] and f[8], because
        // each of them multiplies it separately.
        for (int k = 0; k < 3; k++)
            r.f[3 + k] = vdm_NASCardFloat(c, 4 + k);
        r.i[15] = vdm_NASCardInt(c, 7);
        r.f[8] = vdm_NASCardFloat(c, 8);
        break;
    default:
        break;
    }
    loadSet(p, vdm_NASCardInt(c, 0)).push_back(r);
}

void sload(vdm_NASFil* p)
{
    vdm_NASCard* c = p->card;
    std::vector<LoadRec>& set = loadSet(p, vdm_NASCardInt(c, 0));
    // Up to three pairs of scalar point and value; a point of 0 ends the card.
    for (int f = 1; f <= 5; f += 2)
    {
        int sp = vdm_NASCardInt(c, f);
        if (sp == 0)
            break;
        LoadRec r;
        r.kind = 19;
        r.i[1] = sp;
        r.f[3] = vdm_NASCardFloat(c, f + 1);
        set.push_back(r);
    }
}

// Reads the four pressure cards that share a layout idea but not field positions. One record is
// filled and pushed once per element, with just the element id changed in between.
void pressure(vdm_NASFil* p, int kind)
{
    vdm_NASCard* c = p->card;
    std::vector<LoadRec>& set = loadSet(p, vdm_NASCardInt(c, 0));
    LoadRec r;
    r.kind = kind;
    if (kind == 8)
    {
        // PLOAD names its surface by three or four grids instead of an element; a fourth grid of 0
        // means a triangle.
        r.f[7] = vdm_NASCardFloat(c, 1);
        for (int k = 0; k < 4; k++)
            r.i[16 + k] = vdm_NASCardInt(c, 2 + k);
        set.push_back(r);
    }
    else if (kind == 10)
    {
        // Stored with the opposite sign, matching what apply() does to PLOAD4 pressures on shell
        // elements.
        r.f[7] = -vdm_NASCardFloat(c, 1);
        if (thru(c, 3))
        {
            // The range yields one record per existing element, not one per number in it.
            for (int e : vdm_NASFilElemIdsIn(p, vdm_NASCardInt(c, 2), vdm_NASCardInt(c, 4), 1))
            {
                r.i[6] = e;
                set.push_back(r);
            }
            return;
        }
        // Without THRU, fields 2 to 7 list up to six elements and a blank one ends them.
        for (int f = 2; f <= 7 && !vdm_NASCardIsBlank(c, f); f++)
        {
            r.i[6] = vdm_NASCardInt(c, f);
            set.push_back(r);
        }
    }
    else if (kind == 11)
    {
        r.i[6] = vdm_NASCardInt(c, 1);
        r.f[7] = vdm_NASCardFloat(c, 2);
        // Blank corner pressures take the first one, so a card with just 5.0 loads all four
        // corners with 5.0.
        for (int k = 1; k < 4; k++)
            r.f[7 + k] = vdm_NASCardIsBlank(c, 2 + k) ? r.f[7] : vdm_NASCardFloat(c, 2 + k);
        r.i[2] = vdm_NASCardInt(c, 8);
        for (int k = 0; k < 3; k++)
            r.f[3 + k] = vdm_NASCardFloat(c, 9 + k);
        if (thru(c, 6))
        {
            /* the elements of the range that exist, never one record per
               number of the range */
            for (int e : vdm_NASFilElemIdsIn(p, r.i[6], vdm_NASCardInt(c, 7), 1))
            {
                r.i[6] = e;
                set.push_back(r);
            }
            return;
        }
        // Field 6 holds either THRU or the first face grid, and field 7 the range end or the
        // second grid, so the grids are read only after the range is ruled out.
        r.i[1] = vdm_NASCardInt(c, 6);
        r.i[15] = vdm_NASCardInt(c, 7);
        set.push_back(r);
    }
    else if (kind == 12)
    {
        r.i[6] = vdm_NASCardInt(c, 1);
        r.f[7] = vdm_NASCardFloat(c, 2);
        // A blank second pressure makes the load uniform along the edge.
        r.f[8] = vdm_NASCardIsBlank(c, 3) ? r.f[7] : vdm_NASCardFloat(c, 3);
        r.i[1] = vdm_NASCardInt(c, 4);
        r.i[15] = vdm_NASCardInt(c, 5);
        set.push_back(r);
    }
}

/* the first code whose text the field holds; 0 when none */
int codeOf(const char* text, const char* const* names, const int* codes, int n)
{
    // Works on an upper-case copy and searches anywhere in the text, so blanks around the code are
    // harmless.
    std::string t = text;
    for (char& ch : t)
        ch = (char)toupper((unsigned char)ch);
    for (int k = 0; k < n; k++)
        if (t.find(names[k]) != std::string::npos)
            return codes[k];
    return 0;
}

void pload1(vdm_NASFil* p)
{
    vdm_NASCard* c = p->card;
    static const char* const types[] = {"FX",  "FY",  "FZ", "FXE", "FYE", "FZE",
                                        "MX",  "MY",  "MZ", "MXE", "MYE", "MZE"};
    static const int typeCodes[] = {1, 2, 3, 11, 12, 13, 4, 5, 6, 14, 15, 16};
    static const char* const scales[] = {"LE", "FR", "LEPR", "FRPR"};
    static const int scaleCodes[] = {1, 2, 3, 4};
    LoadRec r;
    r.kind = 9;
    r.i[6] = vdm_NASCardInt(c, 1);
    r.i[2] = codeOf(vdm_NASCardText(c, 2), types, typeCodes, 12);
    r.i[1] = codeOf(vdm_NASCardText(c, 3), scales, scaleCodes, 4);
    // Position and value alternate in fields 4 to 7, which puts the two load values in f[8] and
    // f[10], where apply() reads them.
    for (int k = 0; k < 4; k++)
        r.f[7 + k] = vdm_NASCardFloat(c, 4 + k);
    loadSet(p, vdm_NASCardInt(c, 0)).push_back(r);
}

// The three cards order their fields differently. QBDY1 gives one flux and then the element, QBDY2
// the element and then eight values, QBDY3 a flux, a control node and then the element. One
// element is stored per card.
void flux(vdm_NASFil* p, int kind)
{
    vdm_NASCard* c = p->card;
    LoadRec r;
    r.kind = kind;
    if (kind == 15)
    {
        r.f[7] = vdm_NASCardFloat(c, 1);
        r.i[6] = vdm_NASCardInt(c, 2);
    }
    else if (kind == 16)
    {
        r.i[6] = vdm_NASCardInt(c, 1);
        for (int k = 0; k < 8; k++)
            r.f[7 + k] = vdm_NASCardFloat(c, 2 + k);
    }
    else
    {
        r.f[7] = vdm_NASCardFloat(c, 1);
        r.i[1] = vdm_NASCardInt(c, 2);
        r.i[6] = vdm_NASCardInt(c, 3);
    }
    loadSet(p, vdm_NASCardInt(c, 0)).push_back(r);
}

void qvol(vdm_NASFil* p)
{
    vdm_NASCard* c = p->card;
    std::vector<LoadRec>& set = loadSet(p, vdm_NASCardInt(c, 0));
    LoadRec r;
    r.kind = 18;
    r.f[7] = vdm_NASCardFloat(c, 1);
    r.i[1] = vdm_NASCardInt(c, 2);
    // In the THRU form fields 3 and 5 are the ends of the range; otherwise elements are listed
    // from field 3 up to the first blank.
    if (thru(c, 4))
    {
        /* the elements of the range that exist */
        for (int e : vdm_NASFilElemIdsIn(p, vdm_NASCardInt(c, 3), vdm_NASCardInt(c, 5), 1))
        {
            r.i[6] = e;
            set.push_back(r);
        }
        return;
    }
    for (int f = 3; f < vdm_NASCardNumFields(c) && !vdm_NASCardIsBlank(c, f); f++)
    {
        r.i[6] = vdm_NASCardInt(c, f);
        set.push_back(r);
    }
}

void temperature(vdm_NASFil* p, int kind)
{
    vdm_NASCard* c = p->card;
    std::vector<LoadRec>& set = loadSet(p, vdm_NASCardInt(c, 0));
    LoadRec r;
    r.kind = kind;
    // TEMPD gives one temperature for the set and names no grid; apply() spreads it over all
    // nodes.
    if (kind == 13)
    {
        r.f[7] = vdm_NASCardFloat(c, 1);
        set.push_back(r);
        return;
    }
    // Up to three pairs of grid and temperature, ended by a blank grid.
    for (int f = 1; f <= 5 && !vdm_NASCardIsBlank(c, f); f += 2)
    {
        r.i[1] = vdm_NASCardInt(c, f);
        r.f[7] = vdm_NASCardFloat(c, f + 1);
        set.push_back(r);
    }
}
} // namespace vdm_nasfilcaseimpl

// Returns 1 for a card it takes and 0 for a name it does not know, which vdm_NASFilCaseCard passes
// on. Constraints go into their cases at once, whereas loads and combination cards are kept for
// vdm_NASFilBuildCases.
int vdm_NASFilLoadCard(vdm_NASFil* p, const char* name)
{
    using namespace vdm_nasfilcaseimpl;
    // The kinds 0 to 7 tie these names to the branches of loadCard() and apply(); a change must be
    // made in all three.
    static const struct
    {
        const char* name;
        int kind;
    } loads[] = {{"FORCE", 0},   {"FORCE1", 1}, {"FORCE2", 2}, {"MOMENT", 3}, {"MOMENT1", 4},
                 {"MOMENT2", 5}, {"GRAV", 6},   {"RFORCE", 7}};
    for (const auto& l : loads)
        if (!strcmp(name, l.name))
        {
            loadCard(p, l.kind);
            return 1;
        }
    if (!strcmp(name, "SPC") || !strcmp(name, "SPCD"))
        spc(p);
    else if (!strcmp(name, "SPC1"))
        spc1(p);
    else if (!strcmp(name, "SUPORT"))
        suport(p);
    else if (!strcmp(name, "MPC"))
        mpc(p);
    else if (!strcmp(name, "SPCADD"))
    {
        // Held back, as the member sets may not have been read yet.
        storeRecord(p, 1);
        p->cases->numspcadd++;
    }
    else if (!strcmp(name, "MPCADD"))
    {
        storeRecord(p, 2);
        p->cases->nummpcadd++;
    }
    else if (!strcmp(name, "LOAD"))
    {
        storeRecord(p, 3);
        p->cases->numload++;
    }
    else if (!strcmp(name, "CYSYM"))
        vis_GPropSetValuei(p->gprop, 10, vdm_NASCardInt(p->card, 0));
    else if (!strcmp(name, "SLOAD"))
        sload(p);
    else if (!strcmp(name, "PLOAD"))
        pressure(p, 8);
    else if (!strcmp(name, "PLOAD1"))
        pload1(p);
    else if (!strcmp(name, "PLOAD2"))
        pressure(p, 10);
    else if (!strcmp(name, "QBDY1"))
        flux(p, 15);
    else if (!strcmp(name, "QBDY2"))
        flux(p, 16);
    else if (!strcmp(name, "QBDY3"))
        flux(p, 17);
    else if (!strcmp(name, "QVOL"))
        qvol(p);
    else if (!strcmp(name, "PLOAD4"))
        pressure(p, 11);
    else if (!strcmp(name, "PLOADX1"))
        pressure(p, 12);
    else if (!strcmp(name, "TEMPD"))
        temperature(p, 13);
    else if (!strcmp(name, "TEMP"))
        temperature(p, 14);
    else
        return 0;
    return 1;
}

/* ---- the cases ---- */

void vdm_NASFilFindSide(int id1, int id2, int kind, int shape, int maxi, int maxj, int maxk,
                        const int* elemnodes, int* side)
{
    // Kind 2 searches edges, any other kind faces. The two ids only have to be of the same sort as
    // elemnodes, and here callers pass mesh indices. If nothing matches, side is left as it was,
    // so callers set it to 0 first.
    if (kind == 2)
    {
        int n = 0;
        vis_ShapeEdgeNum(shape, 0, &n);
        /* the kit counts sides from 0, the deck from 1 */
        for (int e = 0; e < n; e++)
        {
            int ix[2] = {0, 0};
            vis_ElemEdgeCorners(shape, maxi, maxj, maxk, e, ix);
            int a = elemnodes[ix[0]], b = elemnodes[ix[1]];
            // The two corners may be given in either direction.
            if ((a == id1 && b == id2) || (a == id2 && b == id1))
            {
                *side = e + 1;
                return;
            }
        }
        return;
    }
    int n = 0;
    vis_ShapeFaceNum(shape, 0, &n);
    for (int f = 0; f < n; f++)
    {
        int num = 0, ix[8];
        vis_ElemFaceCorners(shape, maxi, maxj, maxk, f, &num, ix);
        if (num < 3 || num > 4)
            continue;
        auto at = [&](int id) {
            for (int k = 0; k < num; k++)
                if (elemnodes[ix[k]] == id)
                    return k;
            return -1;
        };
        // On a tetrahedron the second node is the corner off the loaded face, so the face that
        // lacks it is the one wanted.
        if (shape == SYS_SHAPE_TETRAHEDRON)
        {
            /* the face opposite the node id2 */
            if (at(id2) < 0)
            {
                *side = f + 1;
                return;
            }
            continue;
        }
        int k1 = at(id1);
        if (k1 < 0)
            continue;
        // A triangular face may be named by one corner alone; on a wedge this is enough, since a
        // corner lies on just one of its two triangles.
        if (id2 == 0 && num == 3)
        {
            *side = f + 1;
            return;
        }
        int k2 = at(id2);
        // On a four-sided face the nodes must be diagonal, because two neighbouring corners lie on
        // an edge that two faces share. Corners 3 and 1 give (1 - 3 + 4) % 4 = 2 and match; 0 and
        // 1 give 1 and do not.
        if (k2 >= 0 && (num == 3 || (k2 - k1 + 4) % 4 == 2))
        {
            *side = f + 1;
            return;
        }
    }
}

namespace vdm_nasfilcaseimpl
{
/* a vector given in system cid, in global components */
void toGlobal(vdm_NASFil* p, int cid, const double in[3], double out[3])
{
    // The input is the answer for system 0, and also when the system is not in the table.
    out[0] = in[0], out[1] = in[1], out[2] = in[2];
    if (cid == 0)
        return;
    void* v = nullptr;
    vsy_HashTableLookup((vsy_HashTable*)vdm_NASFilCoordSysTable(p), cid, &v);
    if (!v)
        return;
    float origin[3], triad[9];
    vis_CoordSysGetOriginTriadf((vis_CoordSys*)v, origin, triad);
    // The triad holds the three axes one after another, and each input component scales its own
    // axis. The origin is not added, as a direction has no position.
    for (int k = 0; k < 3; k++)
        out[k] = in[0] * triad[k] + in[1] * triad[3 + k] + in[2] * triad[6 + k];
}

void coords(vdm_NASFil* p, int ix, double x[3])
{
    // An unknown grid yields the origin, which RFORCE relies on when it names no centre.
    x[0] = x[1] = x[2] = 0.0;
    if (ix > 0)
        vis_ConnectCoordsdv(p->own, 1, &ix, (double(*)[3])x);
}

// Fetches an element's topology and its nodes as mesh indices; false for an unknown element or one
// without nodes, in which case the load is dropped.
bool elemNodes(vdm_NASFil* p, int ix, int* shape, int* maxi, int* maxj, int* maxk,
               std::vector<int>& nodes)
{
    if (ix <= 0)
        return false;
    vis_ConnectTopology(p->own, ix, shape, maxi, maxj, maxk);
    int n = 0;
    vis_ConnectElemNum(p->own, SYS_NODE, ix, &n);
    if (n <= 0)
        return false;
    nodes.assign((size_t)n, 0);
    vis_ConnectElemNode(p->own, ix, &n, nodes.data());
    return true;
}

/* one load record into its case, its values times scale */
void apply(vdm_NASFil* p, vis_LCase* lc, const LoadRec& r, double scale)
{
    int kind = r.kind;
    if (kind == 0 || kind == 3)
    {
        int ix = vdm_NASFilNodeIndex(p, r.i[1]);
        // A load on a grid that does not exist is left out without stopping the rest of the set.
        if (ix <= 0)
            return;
        double v[3] = {r.f[3] * scale, r.f[4] * scale, r.f[5] * scale}, g[3];
        toGlobal(p, r.i[2], v, g);
        vis_LCaseAddConcdv(lc, ix, kind == 0 ? 1 : 2, g);
    }
    else if (kind == 1 || kind == 2 || kind == 4 || kind == 5)
    {
        int ix = vdm_NASFilNodeIndex(p, r.i[1]);
        if (ix <= 0)
            return;
        // Grids not given leave the origin here; which of the four points count depends on the
        // kind.
        double x[4][3];
        for (int k = 0; k < 4; k++)
            coords(p, vdm_NASFilNodeIndex(p, r.i[16 + k]), x[k]);
        double d[3];
        // FORCE1 and MOMENT1 act along the line from the first grid to the second. FORCE2 and
        // MOMENT2 act along the cross product of the vectors from first to second and from third
        // to fourth grid.
        if (kind == 1 || kind == 4)
            for (int k = 0; k < 3; k++)
                d[k] = x[1][k] - x[0][k];
        else
        {
            double a[3], b[3];
            for (int k = 0; k < 3; k++)
                a[k] = x[1][k] - x[0][k], b[k] = x[3][k] - x[2][k];
            d[0] = a[1] * b[2] - a[2] * b[1];
            d[1] = a[2] * b[0] - a[0] * b[2];
            d[2] = a[0] * b[1] - a[1] * b[0];
        }
        double len = sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // Divides by the length so that the magnitude holds: 10 along (0, 3, 4) has length 5,
        // factor 2 and result (0, 6, 8). Coinciding grids have length 0, and dividing by 1 leaves
        // a zero load.
        double f = r.f[3] * scale / (len != 0.0 ? len : 1.0);
        double v[3] = {d[0] * f, d[1] * f, d[2] * f};
        vis_LCaseAddConcdv(lc, ix, kind <= 2 ? 1 : 2, v);
    }
    else if (kind == 6)
    {
        double v[3] = {r.f[3] * scale, r.f[4] * scale, r.f[5] * scale};
        double a[4][3];
        // Gravity and rotation share one set of four vectors. Reading them first and replacing
        // just a[0] keeps a rotation already stored in the same case.
        vis_LCaseAcceldv(lc, a[0], a[1], a[2], a[3]);
        toGlobal(p, r.i[2], v, a[0]);
        vis_LCaseSetAcceldv(lc, a[0], a[1], a[2], a[3]);
    }
    else if (kind == 7)
    {
        double a[4][3];
        vis_LCaseAcceldv(lc, a[0], a[1], a[2], a[3]);
        // With no grid named the rotation is about the origin.
        coords(p, r.i[1] ? vdm_NASFilNodeIndex(p, r.i[1]) : 0, a[1]);
        double d[3] = {r.f[3], r.f[4], r.f[5]}, g[3];
        toGlobal(p, r.i[2], d, g);
        // The card gives revolutions per time unit, the case takes radians: a rate of 2 about (0,
        // 0, 1) becomes 12.566 at scale 1.
        const double twopi = 6.283185307179586;
        for (int k = 0; k < 3; k++)
        {
            a[2][k] = g[k] * twopi * r.f[7] * scale;
            a[3][k] = g[k] * twopi * r.f[8] * scale;
        }
        vis_LCaseSetAcceldv(lc, a[0], a[1], a[2], a[3]);
    }
    else if (kind == 8)
    {
        int ix[4];
        double x[4][3];
        int n = 3;
        for (int k = 0; k < 4; k++)
        {
            ix[k] = vdm_NASFilNodeIndex(p, r.i[16 + k]);
            coords(p, ix[k], x[k]);
        }
        if (ix[0] <= 0 || ix[1] <= 0 || ix[2] <= 0)
            return;
        // A fourth grid that is named but not in the model leaves the load on the triangle of the
        // first three.
        if (r.i[19] && ix[3] > 0)
            n = 4;
        static const int tri3[1][3] = {{0, 1, 2}};
        // Both ways of cutting the quadrilateral along a diagonal, so the result does not depend
        // on which is chosen, even when the four grids are not in one plane.
        static const int tri4[4][3] = {{0, 1, 2}, {2, 3, 0}, {1, 2, 3}, {3, 0, 1}};
        double sum[4][3] = {};
        int ntri = n == 3 ? 1 : 4;
        for (int t = 0; t < ntri; t++)
        {
            const int* tr = n == 3 ? tri3[t] : tri4[t];
            double u[3], w[3];
            for (int k = 0; k < 3; k++)
                u[k] = x[tr[1]][k] - x[tr[0]][k], w[k] = x[tr[2]][k] - x[tr[0]][k];
            double cr[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                            u[0] * w[1] - u[1] * w[0]};
            // The cross product is twice the area, so a sixth of it is a third of the area per
            // corner. A right triangle with legs of 1 under pressure 6 gets 1 at each corner, 3 in
            // total.
            for (int j = 0; j < 3; j++)
                for (int k = 0; k < 3; k++)
                    sum[tr[j]][k] += cr[k] * r.f[7] * scale / 6.0;
        }
        for (int j = 0; j < n; j++)
        {
            // The four triangles cover the surface twice. On a unit square with pressure 12 each
            // corner sums to 6 and is halved to 3, giving 12 in total.
            if (n == 4)
                for (int k = 0; k < 3; k++)
                    sum[j][k] *= 0.5;
            vis_LCaseAddConcdv(lc, ix[j], 1, sum[j]);
        }
    }
    else if (kind == 10)
    {
        int ix = vdm_NASFilElemIndex(p, r.i[6]);
        if (ix <= 0)
            return;
        // A uniform pressure, so each of the eight entries gets the same value.
        double v[8];
        for (double& x : v)
            x = r.f[7] * scale;
        vis_LCaseAddDistdv(lc, 3, ix, 1, 2, v);
    }
    else if (kind == 11)
    {
        int ix = vdm_NASFilElemIndex(p, r.i[6]);
        int shape = 0, maxi = 0, maxj = 0, maxk = 0;
        std::vector<int> nodes;
        if (!elemNodes(p, ix, &shape, &maxi, &maxj, &maxk, nodes))
            return;
        int nface = 0;
        vis_ShapeFaceNum(shape, 0, &nface);
        // A shell has one face to load and needs no grids; on other shapes the face is found from
        // the two grids of the card.
        bool oneFace = shape == SYS_SHAPE_TRIANGLE || shape == SYS_SHAPE_QUADRILATERAL;
        int face = 0;
        if (oneFace)
            face = 1;
        else
        {
            std::vector<int> ids(nodes.size());
            for (size_t k = 0; k < nodes.size(); k++)
                ids[k] = nodes[k];
            // The grid ids are turned into mesh indices first, because the element's nodes are
            // indices. A blank second grid is passed as 0, which allows the one-corner match on a
            // triangle.
            vdm_NASFilFindSide(vdm_NASFilNodeIndex(p, r.i[1]),
                               r.i[15] ? vdm_NASFilNodeIndex(p, r.i[15]) : 0, 3, shape, maxi, maxj,
                               maxk, ids.data(), &face);
        }
        // No face matched the grids, so the load is dropped; face - 1 below would not be a valid
        // index.
        if (face <= 0)
            return;
        int fshape = 0, fmaxi = 0, fmaxj = 0;
        if (oneFace)
            fshape = shape, fmaxi = maxi, fmaxj = maxj;
        else
            vis_ElemFaceTopology(shape, maxi, maxj, maxk, face - 1, &fshape, &fmaxi, &fmaxj);
        int nn = 0;
        vis_ElemNodeNum(fshape, fmaxi, fmaxj, 0, &nn);
        if (nn <= 0 || nn > 16)
            return;
        int corners = fshape == SYS_SHAPE_TRIANGLE ? 3 : 4;
        double nv[3] = {r.f[3], r.f[4], r.f[5]};
        // A direction vector on the card changes the load from a normal pressure with one value
        // per node to a traction with three.
        bool normal = nv[0] != 0.0 || nv[1] != 0.0 || nv[2] != 0.0;
        int ncomp = normal ? 3 : 1;
        std::vector<double> v((size_t)(nn * ncomp), 0.0);
        double len = sqrt(nv[0] * nv[0] + nv[1] * nv[1] + nv[2] * nv[2]);
        for (int k = 0; k < corners; k++)
        {
            double pk = r.f[7 + k] * scale;
            // The direction is scaled to unit length: pressure 10 along (0, 0, -2) gives (0, 0,
            // -10). Without a direction, the sign is turned for shells but not for solid faces.
            if (normal)
                for (int j = 0; j < 3; j++)
                    v[(size_t)(k * 3 + j)] = pk * nv[j] / (len != 0.0 ? len : 1.0);
            else
                v[(size_t)k] = oneFace ? -pk : pk;
        }
        // Only the corners have been filled, at the front of v; the midside entries are worked out
        // from them here and must be ready before the load is added.
        vis_ElemInterpMidside(fshape, fmaxi, fmaxj, 0, ncomp, v.data());
        vis_LCaseAddDistdv(lc, 3, ix, face, normal ? 1 : 2, v.data());
    }
    else if (kind == 9)
    {
        int ix = vdm_NASFilElemIndex(p, r.i[6]);
        int type = r.i[2];
        // Types 1 to 3 are forces and 4 to 6 moments along the global axes; other types are not
        // applied.
        if (ix <= 0 || type < 1 || type > 6)
            return;
        int comp = type <= 3 ? type - 1 : type - 4;
        double v[6] = {};
        // v holds the three components at the first end, then those at the second. Type 5 gives
        // component 1, so its values go into v[1] and v[4].
        v[comp] = r.f[8] * scale;
        v[3 + comp] = r.f[10] * scale;
        vis_LCaseAddDistdv(lc, 2, ix, 1, type <= 3 ? 1 : 7, v);
    }
    else if (kind >= 15 && kind <= 17)
    {
        int ix = vdm_NASFilElemIndex(p, r.i[6]);
        if (ix <= 0)
            return;
        int shape = 0, maxi = 0, maxj = 0, maxk = 0;
        vis_ConnectTopology(p->own, ix, &shape, &maxi, &maxj, &maxk);
        double v[8];
        // QBDY2 has its own value for each node, while the other two repeat a single flux.
        for (int k = 0; k < 8; k++)
            v[k] = (kind == 16 ? r.f[7 + k] : r.f[7]) * scale;
        int ent = p->dimension == 2 || shape == SYS_SHAPE_QUADRILATERAL ? 2 : 3;
        vis_LCaseAddDistdv(lc, ent, ix, 1, 5, v);
    }
    else if (kind == 18)
    {
        int ix = vdm_NASFilElemIndex(p, r.i[6]);
        if (ix <= 0)
            return;
        // A uniform volume source, with all 27 entries alike.
        double v[27];
        for (double& x : v)
            x = r.f[7] * scale;
        vis_LCaseAddElemdv(lc, ix, 2, v);
    }
    else if (kind == 12)
    {
        int ix = vdm_NASFilElemIndex(p, r.i[6]);
        int shape = 0, maxi = 0, maxj = 0, maxk = 0;
        std::vector<int> nodes;
        if (!elemNodes(p, ix, &shape, &maxi, &maxj, &maxk, nodes))
            return;
        int edge = 0;
        // Both grids are needed to name an edge; an unknown one leaves edge at 0 and the load is
        // dropped.
        vdm_NASFilFindSide(vdm_NASFilNodeIndex(p, r.i[1]), vdm_NASFilNodeIndex(p, r.i[15]), 2,
                           shape, maxi, maxj, maxk, nodes.data(), &edge);
        if (edge <= 0)
            return;
        int num = 0, eix[8];
        vis_ElemEdgeNodeNum(shape, maxi, maxj, maxk, edge - 1, &num);
        if (num < 2 || num > 8)
            return;
        vis_ElemEdgeNodes(shape, maxi, maxj, maxk, edge - 1, &num, eix);
        /* the edge runs from its first corner: PB there, PA at its end */
        double v[8] = {};
        v[0] = r.f[8] * scale;
        v[num - 1] = r.f[7] * scale;
        // Nodes between the ends get the mean: end values 2 and 4 on a three-node edge give 2, 3,
        // 4.
        for (int k = 1; k < num - 1; k++)
            v[k] = 0.5 * (v[0] + v[num - 1]);
        vis_LCaseAddDistdv(lc, 2, ix, edge, 2, v);
    }
    else if (kind == 13)
    {
        double t = r.f[7] * scale;
        // Temperatures are set and not added, so records act in card order and the last one for a
        // node holds.
        for (int ix = 1; ix <= p->frame.numnode; ix++)
            vis_LCaseSetConcdv(lc, ix, 4, &t);
    }
    else if (kind == 14)
    {
        int ix = vdm_NASFilNodeIndex(p, r.i[1]);
        double t = r.f[7] * scale;
        if (ix > 0)
            vis_LCaseSetConcdv(lc, ix, 4, &t);
    }
    else if (kind == 19)
    {
        int ix = vdm_NASFilNodeIndex(p, r.i[1]);
        double v = r.f[3] * scale;
        if (ix > 0)
            vis_LCaseAddConcdv(lc, ix, 3, &v);
    }
}

// Finds the load case of a set id, making the shared grid function from the model first if there
// is none. It therefore needs p->own, which vdm_NASFilBuildCases checks.
vis_LCase* lcaseOf(vdm_NASFil* p, int sid)
{
    vdm_NASFilCase* s = p->cases;
    if (!s->gridfun)
    {
        s->gridfun = vis_GridFunBegin();
        if (s->gridfun)
            vis_ConnectGridFun(p->own, s->gridfun);
    }
    vis_LCase* lc = nullptr;
    vdm_LCaseHashGet(s->lcase, s->gridfun, sid, &lc);
    if (lc)
        vis_LCaseSetId(lc, sid);
    return lc;
}

// Tells each subcase which load cases it uses and at what factor. Selections of the subcase come
// first and deck defaults fill the gaps.
void subcaseLoads(vdm_NASFil* p)
{
    vdm_NASFilCase* s = p->cases;
    int n = 0;
    vsy_ListMaxIndex(s->sprop, &n);
    n++;
    // Index of the latest subcase that got loads of its own; 0 means none yet, and spropAt()
    // answers null for it.
    int source = 0;
    for (int i = 1; i <= n; i++)
    {
        vis_SProp* sp = spropAt(s, i);
        if (!sp)
            continue;
        int cls = 0;
        vis_SPropInq(sp, &cls);
        vis_SProp* from = spropAt(s, source);
        // A buckling subcase has no loads of its own but uses those of the preceding step, so they
        // are copied and source does not move.
        if (cls == 3 && i != 1 && from)
        {
            int num = 0, flag = 0;
            vis_SPropValueFlag(from, 14, &flag);
            if (flag)
            {
                int v = 0;
                vis_SPropValueInteger(from, 14, &v);
                vis_SPropSetValuei(sp, 14, v);
            }
            vis_SPropValueInteger(from, 2, &num);
            vis_SPropSetValuei(sp, 2, num);
            if (num > 0)
            {
                // Three is enough, since the code below selects at most a load set, a temperature
                // set and an initial temperature set.
                int ids[3];
                float f[3];
                vis_SPropValueInteger(from, 3, ids);
                vis_SPropValueFloat(from, 4, f);
                vis_SPropSetValueiv(sp, 3, ids);
                vis_SPropSetValuefv(sp, 4, f);
            }
            continue;
        }
        source = i;
        auto it = s->subrec.find(i);
        std::array<int, 20> rec{};
        if (it != s->subrec.end())
            rec = it->second;
        int typeFlag = 0;
        vis_SPropValueFlag(sp, 0, &typeFlag);
        std::vector<int> ids;
        // Zero in the record means that the subcase made no selection.
        int load = rec[1] ? rec[1] : s->gload;
        if (load)
            ids.push_back(load);
        int temp = rec[2] ? rec[2] : s->gtemp;
        if (temp)
        {
            ids.push_back(temp);
            if (typeFlag)
                vis_SPropSetValuei(sp, 14, 1);
        }
        if (rec[15])
        {
            if (typeFlag)
                vis_SPropSetValuei(sp, 25, rec[15]);
        }
        else if (s->gtempinit && typeFlag)
        {
            vis_SPropSetValuei(sp, 25, s->gtempinit);
            // With an initial temperature set but no temperature set for the deck, the initial one
            // is also applied as a load.
            if (s->gtemp == 0)
            {
                vis_SPropSetValuei(sp, 14, 1);
                ids.push_back(s->gtempinit);
            }
        }
        // A count of 0 is written as well, so a subcase without loads says so explicitly.
        vis_SPropSetValuei(sp, 2, (int)ids.size());
        if (!ids.empty())
        {
            std::vector<float> f(ids.size(), 1.0f);
            vis_SPropSetValueiv(sp, 3, ids.data());
            vis_SPropSetValuefv(sp, 4, f.data());
        }
    }
}
} // namespace vdm_nasfilcaseimpl

namespace vdm_nasfilcaseimpl
{
/* the sets of SET and SET1 become the model's node and element sets, by
   mesh index, named by their id */
void storeSets(vdm_NASFil* p)
{
    vdm_NASFilCase* s = p->cases;
    int count = 0;
    vsy_HashTableCount(s->sets, &count);
    if (!count)
        return;
    std::vector<int> keys((size_t)count);
    vsy_HashTableAllKeys(s->sets, keys.data());
    // Sets are numbered in the order they are stored, so sorting by id keeps the numbering
    // independent of hash order.
    std::sort(keys.begin(), keys.end());
    for (int key : keys)
    {
        void* v = nullptr;
        vsy_HashTableLookup(s->sets, key, &v);
        vis_IdTran* set = (vis_IdTran*)v;
        if (!set)
            continue;
        int n = 0, parent = 0, child = 0;
        vis_IdTranInq(set, &n);
        vis_IdTranGetEntType(set, &parent, &child);
        std::vector<int> ids;
        for (int i = 1; i <= n; i++)
        {
            int id = 0;
            vis_IdTranGetId(set, i, &id);
            ids.push_back(id);
        }
        auto run = [&](bool node, bool* all) {
            // Counts how many ids from the start of the set exist as nodes, or as elements,
            // stopping at the first that does not.
            size_t k = 0;
            while (k < ids.size() &&
                   (node ? vdm_NASFilNodeIndex(p, ids[k]) : vdm_NASFilElemIndex(p, ids[k])) > 0)
                k++;
            *all = k == ids.size();
            return k;
        };
        bool toNode = false, toElem = false;
        if (parent == SYS_ELEM)
            toElem = true;
        else if (parent == SYS_NODE)
            toNode = true;
        else
        {
            // An untyped set becomes a node set if all ids are nodes and an element set if all are
            // elements, possibly both. Otherwise the longer leading run decides: 3 node ids
            // against 1 element id gives a node set, and a tie also goes to nodes.
            bool allN = false, allE = false;
            size_t rn = run(true, &allN), re = run(false, &allE);
            toNode = allN || (!allE && rn >= re);
            toElem = allE || (!allN && re > rn);
        }
        char name[32];
        snprintf(name, sizeof name, "%d", key);
        for (int k = 0; k < 2; k++)
        {
            bool node = k == 0;
            if (node ? !toNode : !toElem)
                continue;
            vis_IdTran* t = vis_IdTranBegin();
            if (!t)
                continue;
            for (int id : ids)
            {
                int ix = node ? vdm_NASFilNodeIndex(p, id) : vdm_NASFilElemIndex(p, id);
                // Ids that are not in the model are left out, so a set may end up smaller than
                // written.
                if (ix > 0)
                    vis_IdTranAddId(t, ix);
            }
            vis_IdTranSetName(t, name);
            // The counter is raised before the insert, so set numbers start at 1.
            int* num = node ? &p->numnodesets : &p->numelemsets;
            (*num)++;
            vsy_HashTableInsert(node ? p->nodesets : p->elemsets, *num, t);
        }
    }
}
} // namespace vdm_nasfilcaseimpl

// Run once the grids and elements are known. The order matters: permanent constraints go into the
// restraint cases before SPCADD combines them, and the plain load sets become cases before LOAD
// cards add to them.
void vdm_NASFilBuildCases(vdm_NASFil* p)
{
    using namespace vdm_nasfilcaseimpl;
    vdm_NASFilCase* s = p->cases;
    if (!s || !p->own)
        return;
    storeSets(p);
    /* GRID PS: the permanent constraints go into a case of their own and
       from there into every restraint case */
    vis_RCase* ps = nullptr;
    /* the PS values of every grid in one question */
    const int nn = p->frame.numnode > 0 ? p->frame.numnode : 0;
    std::vector<int> ixs((size_t)nn), comps((size_t)nn, 0);
    for (int i = 0; i < nn; i++)
        ixs[(size_t)i] = i + 1;
    if (nn > 0)
        vis_ConnectNodeAssoc(p->own, 7, nn, ixs.data(), comps.data());
    for (int ix = 1; ix <= nn; ix++)
    {
        int comp = comps[(size_t)ix - 1], id = 0;
        // A code of 0 means no permanent constraint here. It must not reach storeSPC(), which
        // would take it for all six components.
        if (comp <= 0)
            continue;
        if (!ps)
            ps = vis_RCaseBegin();
        if (!ps)
            break;
        vis_ConnectNodeAssoc(p->own, 10, 1, &ix, &id);
        storeSPC(p, id, comp, 1, ps, 0.0);
    }
    if (ps)
    {
        int count = 0;
        vsy_HashTableCount(s->rcase, &count);
        std::vector<int> keys((size_t)count);
        if (count)
            vsy_HashTableAllKeys(s->rcase, keys.data());
        for (int k : keys)
        {
            void* v = nullptr;
            vsy_HashTableLookup(s->rcase, k, &v);
            // Reaches the cases that exist at this point, including the SUPORT case; combined
            // cases get the constraints through their members.
            if (v)
                vis_RCaseAdd((vis_RCase*)v, ps);
        }
        // This case was not entered in the table, so nothing else would release it.
        vis_RCaseEnd(ps);
    }
    for (const Stored& r : s->stored)
    {
        // LOAD cards wait for the second pass, after the plain load sets have been applied.
        if (r.items.empty() || r.kind == 3)
            continue;
        int sid = r.items[0].ival;
        if (r.kind == 1)
        {
            vis_RCase* to = rcaseOf(s, sid);
            // The member list ends at the first item that is not an integer, such as a blank.
            for (size_t k = 1; k < r.items.size() && r.items[k].kind == 1; k++)
            {
                void* v = nullptr;
                vsy_HashTableLookup(s->rcase, r.items[k].ival, &v);
                // The case is skipped as its own member, since it already holds its constraints.
                if (v && v != to)
                    vis_RCaseAdd(to, (vis_RCase*)v);
            }
        }
        else
        {
            // Built apart from the table, because the card may name its own id as a member. The
            // old case is read while merging and can be removed only afterwards.
            vis_MCase* mc = vis_MCaseBegin();
            if (!mc)
                continue;
            for (size_t k = 1; k < r.items.size() && r.items[k].kind == 1; k++)
            {
                void* v = nullptr;
                vsy_HashTableLookup(s->mcase, r.items[k].ival, &v);
                if (v)
                    vis_MCaseAdd(mc, (vis_MCase*)v);
            }
            vis_MCaseSetId(mc, sid);
            void* old = nullptr;
            vsy_HashTableLookup(s->mcase, sid, &old);
            if (old)
            {
                vsy_HashTableRemove(s->mcase, sid);
                vis_MCaseEnd((vis_MCase*)old);
            }
            vsy_HashTableInsert(s->mcase, sid, mc);
        }
    }
    // A set becomes a case of its own at factor 1, whether or not a LOAD card uses it.
    for (const auto& set : s->loadsets)
    {
        vis_LCase* lc = lcaseOf(p, set.first);
        if (!lc)
            continue;
        for (const LoadRec& r : set.second)
            apply(p, lc, r, 1.0);
    }
    for (const Stored& r : s->stored)
    {
        if (r.kind != 3 || r.items.empty())
            continue;
        int sid = r.items[0].ival;
        vis_LCase* lc = lcaseOf(p, sid);
        if (!lc)
            continue;
        // The overall scale must be a real number; if it is missing or of another type, it counts
        // as 0.
        double scale = r.items.size() > 1 && r.items[1].kind == 4 ? r.items[1].dval : 0.0;
        // Pairs of factor and set id from item 2 on. Anything but a real followed by an integer
        // ends the list.
        for (size_t k = 2; k + 1 < r.items.size(); k += 2)
        {
            const Item& si = r.items[k];
            const Item& li = r.items[k + 1];
            if (si.kind == 1 || si.kind == 3 || li.kind != 1)
                break;
            // Members are looked up among the raw sets, so a LOAD card that names another LOAD
            // card's id does not pull in that combination.
            auto it = s->loadsets.find(li.ival);
            if (it == s->loadsets.end())
                continue;
            /* a case that names itself holds its loads once already */
            double f = scale * si.dval - (li.ival == sid ? 1.0 : 0.0);
            // With overall scale 1 and factor 2 on its own set, f is 2 - 1 = 1; added to the loads
            // applied once before, this gives the factor 2 asked for.
            for (const LoadRec& lr : it->second)
                apply(p, lc, lr, f);
        }
    }
    subcaseLoads(p);
}
