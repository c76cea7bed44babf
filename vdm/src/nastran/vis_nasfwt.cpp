/* NASTRAN bulk data deck writer (vis_nasfwt.h): the frame of the write,
 * the field writers, case control, grid points, coordinate systems,
 * initial conditions, constraints and the appended node results. */
#include "vis_nasfwt.h"
#include "vis_nasfwt_impl.h"

#include "vdm_nametab.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_eprop.h"
#include "vis_fwtframe.h"
#include "vis_gprop.h"
#include "vis_gridfun.h"
#include "vis_icase.h"
#include "vis_lcase.h"
#include "vis_localsys.h"
#include "vis_mcase.h"
#include "vis_model.h"
#include "vis_rcase.h"
#include "vis_rprop.h"
#include "vis_shape.h"
#include "vis_sprop.h"
#include "vis_state.h"
#include "vsy_enum.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"
#include "vut_err.h"
#include "vut_number.h"

#include <stdlib.h>
#include <strings.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <string.h>

#include <string>
#include <vector>

namespace vis_nasfwtimpl
{
// Writes a model as a NASTRAN deck and appends node results to a deck that already exists. The
// model write notes the highest ids in use and collects the model's tables in a Deck, then writes
// case control, parameters, grid points, elements, coordinate systems, properties, loads, initial
// conditions, restraints and constraints in turn. The state write finds the closing ENDDATA line,
// puts temperature or force cards in its place and closes the deck again. Both share the writer
// object, whose nastemp holds the highest set id given out, so successive result sets get fresh
// numbers.
int nodeKind(vis_Connect* c, int node)
{
    int kind = 0;
    vis_ConnectNodeAssoc(c, 0, 1, &node, &kind);
    return kind;
}

// The value starts at 0, so an association the mesh leaves unset reads as 0, which
// vis_NASFwtWriteModel takes as none.
int elemAssoc(vis_Connect* c, int type, int elem)
{
    int v = 0;
    vis_ConnectElemAssoc(c, type, 1, &elem, &v);
    return v;
}

int nodeKind(vis_GridFun* g, int node)
{
    int kind = 0;
    vis_GridFunNodeAssoc(g, 0, 1, &node, &kind);
    return kind;
}

int elemAssoc(vis_GridFun* g, int type, int elem)
{
    int v = 0;
    vis_GridFunElemAssoc(g, type, 1, &elem, &v);
    return v;
}

namespace propvalues
{
// Returns at least n values, zero where nothing is set, so callers can index the first n without a
// check. The vector grows to length times locations when the property holds more: a length of 3 at
// 4 locations needs 12 entries even when n is 1, since get writes them all. A NULL property gives
// n zeros.
template <class T>
std::vector<T> propValues(vis_EProp* ep, int type, size_t n, void (*get)(vis_EProp*, int, T*))
{
    std::vector<T> v(n, T(0));
    int flag = 0;
    if (ep)
        vis_EPropValueFlag(ep, type, &flag);
    if (!flag)
        return v;
    int len = 0, nloc = 0, dt = 0;
    vis_EPropValueParams(ep, type, &len, &nloc, &dt);
    size_t all = (size_t)(len > 1 ? len : 1) * (size_t)(nloc > 1 ? nloc : 1);
    if (all > v.size())
        v.resize(all, T(0));
    get(ep, type, v.data());
    return v;
}
} // namespace propvalues

bool Prop::set(int type) const
{
    int flag = 0;
    if (ep)
        vis_EPropValueFlag(ep, type, &flag);
    return flag != 0;
}

std::vector<double> Prop::d(int type, size_t n) const
{
    return propvalues::propValues<double>(ep, type, n, vis_EPropValueDouble);
}

std::vector<int> Prop::i(int type, size_t n) const
{
    return propvalues::propValues<int>(ep, type, n, vis_EPropValueInteger);
}

// The default counts only when the property has no value of this type; a stored 0.0 is returned as
// 0.0.
double Prop::d1(int type, double dflt) const
{
    return set(type) ? d(type, 1)[0] : dflt;
}

int Prop::i1(int type, int dflt) const
{
    return set(type) ? i(type, 1)[0] : dflt;
}

// which is 0 or 1. Asking for two values keeps index 1 valid when the property holds a single one;
// the second end then reads 0.
double Prop::end(int type, int which) const
{
    return d(type, 2)[(size_t)which];
}

void fit(int width, char* text, double value)
{
    vut_formatField(width, 1, 1, text, value);
}

// Writes a coordinate in exactly 16 columns, with as many decimals as the exponent leaves room
// for. 1.5 is first 1.500000000000000e+00; one zero of the exponent is dropped, m becomes 13, and
// the result is a blank, 1.5000000000 and E+0. A three-digit exponent costs two more decimals.
// Decimals beyond the field are cut, not rounded.
void gridText(char text[24], double value)
{
    if (!std::isfinite(value))
    {
        vut_formatNumber(16, 0, 1, 0, text, value);
        return;
    }
    /* the digits of "%23.15E": shortest round trip is not what is asked,
       fifteen decimals are */
    char buf[40];
    // The absolute value is converted so that the digits begin at the same place for both signs;
    // the sign gets a column of its own below, where signbit also keeps that of a negative zero.
    std::to_chars_result r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 15);
    *r.ptr = 0;
    const char* e = strchr(buf, 'e');
    // One digit, the point and fifteen decimals put the e at offset 17. Text of another shape goes
    // to the general formatter, because the column arithmetic below would not fit it.
    if (!e || e - buf != 17)
    {
        vut_formatNumber(16, 0, 1, 0, text, value);
        return;
    }
    const char* digits = e + 2;
    size_t nd = strlen(digits);
    if (nd == 2 && digits[0] == '0')
        digits++, nd--;
    int m = 16 - 2 - (int)nd; /* sign position, digit, point and decimals */
    text[0] = std::signbit(value) ? '-' : ' ';
    memcpy(text + 1, buf, (size_t)(m - 1));
    text[m] = 'E';
    text[m + 1] = e[1];
    memcpy(text + m + 2, digits, nd + 1);
}

// Right-justifies the number in width columns. A number longer than the width is written whole and
// pushes the rest of the line to the right, so ids must fit their field. The scratch text has room
// for the 11 characters of the lowest int.
void Line::num(int value, int width)
{
    char t[16];
    std::to_chars_result r = std::to_chars(t, t + sizeof t, value);
    int len = (int)(r.ptr - t);
    for (int k = len; k < width; k++)
        b[n++] = ' ';
    memcpy(b + n, t, (size_t)len);
    n += len;
}

// Right-justifies text in width columns. Text longer than the width is not cut to it; the only cut
// is at 400 characters.
void Line::text(const char* t, int width)
{
    int len = (int)strlen(t);
    if (len > 400)
        len = 400;
    for (int k = len; k < width; k++)
        b[n++] = ' ';
    memcpy(b + n, t, (size_t)len);
    n += len;
}

void Line::left(const char* t, int width)
{
    int len = (int)strlen(t);
    if (len > 400)
        len = 400;
    memcpy(b + n, t, (size_t)len);
    n += len;
    for (int k = len; k < width; k++)
        b[n++] = ' ';
}

void Line::raw(const char* t)
{
    text(t, 0);
}
} // namespace vis_nasfwtimpl

/* ---- field writers ---- */

namespace vis_nasfwtfield
{
using namespace vis_nasfwtimpl;

// Each count is one empty field of eight columns, the small field size of a bulk data card.
void blanks(FILE* f, int n)
{
    for (int i = 0; i < n; i++)
        fputs("        ", f);
}
} // namespace vis_nasfwtfield

void vis_NASFwtWriteInt8(FILE* f, int n, int value, int endline)
{
    using namespace vis_nasfwtimpl;
    vis_nasfwtfield::blanks(f, n);
    fprintf(f, "%8d", value);
    if (endline)
        fputc('\n', f);
}

void vis_NASFwtWriteText8(FILE* f, int n, const char* text, int endline)
{
    using namespace vis_nasfwtimpl;
    vis_nasfwtfield::blanks(f, n);
    fprintf(f, "%8s", text);
    if (endline)
        fputc('\n', f);
}

// Text of up to six characters is moved one column left and followed by a blank, which keeps
// neighbouring numbers apart: 1.5 becomes four blanks, 1.5 and a blank. Longer text may use all
// eight columns. The field is eight wide either way, as long as fit keeps to its width.
void vis_NASFwtWriteReal8(FILE* f, int n, int endline, double value)
{
    using namespace vis_nasfwtimpl;
    vis_nasfwtfield::blanks(f, n);
    char t[40];
    fit(8, t, value);
    fprintf(f, strlen(t) <= 6 ? "%7s " : "%8s", t);
    if (endline)
        fputc('\n', f);
}

// The n blank fields go before the first value and the line end after the last. A count below 1
// still writes one value, so values must hold at least one.
void vis_NASFwtWriteReals8(FILE* f, int n, int count, const double* values, int endline)
{
    using namespace vis_nasfwtimpl;
    if (count < 1)
        count = 1;
    for (int i = 0; i < count; i++)
        vis_NASFwtWriteReal8(f, i == 0 ? n : 0, endline && i == count - 1, values[i]);
}

void vis_NASFwtWriteReal16(FILE* f, int endline, double value)
{
    using namespace vis_nasfwtimpl;
    char t[40];
    fit(16, t, value);
    fprintf(f, strlen(t) <= 14 ? "%15s " : "%16s", t);
    if (endline)
        fputc('\n', f);
}

// Unlike the eight-column form, a count of 0 writes nothing here, not even the line end asked for.
void vis_NASFwtWriteReals16(FILE* f, int count, const double* values, int endline)
{
    using namespace vis_nasfwtimpl;
    for (int i = 0; i < count; i++)
        vis_NASFwtWriteReal16(f, endline && i == count - 1, values[i]);
}

/* ---- geometric helpers ---- */

void vis_NASFwtRotateVector(vsy_HashTable* systems, int id, const double point[3],
                            const double vector[3], double result[3], int* status)
{
    using namespace vis_nasfwtimpl;
    // System 0 is the basic one, so the vector passes through unchanged. status is written only on
    // failure; callers set it to 0 first, as vis_NASFwtBeamAxisVector does.
    if (id == 0)
    {
        for (int k = 0; k < 3; k++)
            result[k] = vector[k];
        return;
    }
    void* cs = NULL;
    if (systems)
        vsy_HashTableLookup(systems, id, &cs);
    if (!cs)
    {
        *status = SYS_ERROR_NULLOBJECT;
        return;
    }
    double t[9];
    vis_CoordSysTriad((vis_CoordSys*)cs, point, t);
    // The copy lets result be the same array as vector; without it the first component stored
    // would spoil the next two sums.
    double v[3] = {vector[0], vector[1], vector[2]};
    for (int r = 0; r < 3; r++)
        result[r] = t[3 * r] * v[0] + t[3 * r + 1] * v[1] + t[3 * r + 2] * v[2];
}

// Finds the orientation vector of a line element and gives it in system b. With a above 0 it is
// the second axis of system a, with a of -4 it is vector as given, and otherwise
// vis_ElemSystemLine builds it from the end points. Turning into system b is done at the first
// end, x[0], since the axes of a curved system depend on the place. On failure result is all
// zeros.
void vis_NASFwtBeamAxisVector(vsy_HashTable* systems, int a, int b, const double x[2][3],
                              const double vector[3], double result[3], int* status)
{
    using namespace vis_nasfwtimpl;
    *status = 0;
    result[0] = result[1] = result[2] = 0.0;
    if ((a > 0 || b != 0) && !systems)
    {
        *status = SYS_ERROR_NULLOBJECT;
        return;
    }
    double v[3] = {0.0, 0.0, 0.0};
    if (a > 0)
    {
        void* cs = NULL;
        vsy_HashTableLookup(systems, a, &cs);
        if (!cs)
        {
            *status = SYS_ERROR_NULLOBJECT;
            return;
        }
        double o[3], t[9];
        vis_CoordSysGetOriginTriad((vis_CoordSys*)cs, o, t);
        v[0] = t[3];
        v[1] = t[4];
        v[2] = t[5];
    }
    else if (a == -4)
    {
        v[0] = vector[0];
        v[1] = vector[1];
        v[2] = vector[2];
    }
    else
    {
        double t[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        vis_ElemSystemLine(2, a, vector, &x[0][0], t, 0.0, 0.0);
        v[0] = t[3];
        v[1] = t[4];
        v[2] = t[5];
    }
    if (b == 0)
    {
        for (int k = 0; k < 3; k++)
            result[k] = v[k];
        return;
    }
    int st = 0;
    vis_NASFwtRotateVector(systems, b, x[0], v, result, &st);
    if (st)
    {
        *status = st;
        result[0] = result[1] = result[2] = 0.0;
    }
}

// Spreads a packed node list over the full positions of the element, in place, with 0 where a node
// is missing. A map of 1, 2, 3, 0, 4 turns 10, 11, 12, 13 into 10, 11, 12, 0, 13. nodes must have
// room for the full count. Shapes with more than 64 positions are left as they are.
void vis_NASFwtExpandElemNodes(int shape, int maxi, int maxj, int maxk, int* nodes)
{
    using namespace vis_nasfwtimpl;
    int n = 0;
    int map[64];
    vis_ElemNodeNum(shape, maxi, maxj & 0xffff, maxk, &n);
    if (n <= 0 || n > 64)
        return;
    vis_ElemMissingNodeMap(shape, maxi, maxj, maxk, &n, map);
    if (n <= 0 || n > 64)
        return;
    // Going from the last position down, a packed entry is read before its own place is
    // overwritten, as long as no map entry points past its position. Going up would lose the 13 of
    // the example.
    for (int i = n - 1; i >= 0; i--)
        nodes[i] = map[i] == 0 ? 0 : nodes[map[i] - 1];
}

void vis_NASFwtOutputQualifier(int plot, int print, char* text)
{
    using namespace vis_nasfwtimpl;
    strcpy(text, plot && print ? "PLOT,PRINT" : plot ? "PLOT" : print ? "PRINT" : "");
}

// Swaps the extension of the deck's name for .op2: run/deck.nas gives run/deck.op2. Comparing the
// point with the start of the file name keeps a point in a directory name from being taken for an
// extension, so run.1/deck gives run.1/deck.op2.
void vis_NASFwtOutput2Name(const char* path, char* name, int size)
{
    using namespace vis_nasfwtimpl;
    std::string s = path ? path : "";
    size_t slash = s.find_last_of('/');
    size_t base = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = s.find_last_of('.');
    /* a point that starts the file name (".deck") is no extension */
    if (dot != std::string::npos && dot > base)
        s.erase(dot);
    s += ".op2";
    snprintf(name, (size_t)size, "%s", s.c_str());
}

/* ---- case control ---- */

namespace vis_nasfwtcase
{
using namespace vis_nasfwtimpl;

// Gives the first entry of an integer value, or dflt when none is set. The buffer is sized by the
// stored length because the getter fills in the whole list, even though one entry is used.
int sint(vis_SProp* sp, int type, int dflt)
{
    int flag = 0;
    vis_SPropValueFlag(sp, type, &flag);
    if (!flag)
        return dflt;
    int len = 0, dt = 0;
    vis_SPropValueParams(sp, type, &len, &dt);
    std::vector<int> v((size_t)(len > 1 ? len : 1), dflt);
    vis_SPropValueInteger(sp, type, v.data());
    return v[0];
}

// set, when given, tells a stored 0.0 from a missing value, which the default alone cannot. eigrl
// depends on this to decide whether a frequency bound was given.
double sdouble(vis_SProp* sp, int type, double dflt, int* set = NULL)
{
    int flag = 0;
    vis_SPropValueFlag(sp, type, &flag);
    if (set)
        *set = flag;
    if (!flag)
        return dflt;
    int len = 0, dt = 0;
    vis_SPropValueParams(sp, type, &len, &dt);
    std::vector<double> v((size_t)(len > 1 ? len : 1), dflt);
    vis_SPropValueDouble(sp, type, v.data());
    return v[0];
}

/* the first n entries of an integer list value, as many as it has */
std::vector<int> sints(vis_SProp* sp, int type, int n)
{
    int flag = 0;
    vis_SPropValueFlag(sp, type, &flag);
    if (!flag || n <= 0)
        return {};
    int len = 0, dt = 0;
    vis_SPropValueParams(sp, type, &len, &dt);
    if (len <= 0)
        return {};
    std::vector<int> v((size_t)len, 0);
    vis_SPropValueInteger(sp, type, v.data());
    /* a count above the list's length takes what the list holds */
    if ((size_t)n < v.size())
        v.resize((size_t)n);
    return v;
}

std::string stext(vis_SProp* sp, int type)
{
    int flag = 0;
    vis_SPropValueFlag(sp, type, &flag);
    if (!flag)
        return "";
    int len = 0, dt = 0;
    vis_SPropValueParams(sp, type, &len, &dt);
    // The extra zeroed bytes keep the text terminated even when the stored length does not count
    // the terminator.
    std::vector<char> t((size_t)(len > 0 ? len : 0) + 82, 0);
    vis_SPropValueString(sp, type, t.data());
    /* a line break in a title would start a case control line of its own */
    vis_FwtDropControl(t.data());
    return t.data();
}

int sclass(vis_SProp* sp)
{
    int t = 0;
    vis_SPropInq(sp, &t);
    return t;
}

vis_SProp* lookup(vsy_List* l, int key)
{
    void* v = NULL;
    vsy_ListLookup(l, key, &v);
    return (vis_SProp*)v;
}

/* result type rows of the request lists */
enum
{
    // These index the plot and print flags in requests(); kRows is the size of those arrays, and a
    // requested type at or above it is dropped.
    kD = 1,
    kXF = 2,
    kR = 3,
    kHeatFlux = 6,
    kTemp = 15,
    kE = 30,
    kS = 35,
    kSEDensity = 51,
    kRHeatFlow = 81,
    kSFM = 94,
    kSE = 98,
    kXFHeatFlow = 119,
    kRows = 186
};

// Writes the output requests of one subcase. Properties 30 and 32 count the types to plot and to
// print, 31 and 33 list them. When both counts are 0 the OUTPUT line is left out as well. kind 1
// writes the structural requests, kind 2 the thermal ones.
void requests(FILE* f, vis_SProp* sp, int kind)
{
    int nplot = sint(sp, 30, 0), nprint = sint(sp, 32, 0);
    if (nplot == 0 && nprint == 0)
        return;
    std::vector<char> plot(kRows, 0), print(kRows, 0);
    for (int t : sints(sp, 31, nplot))
        if (t >= 0 && t < kRows)
            plot[(size_t)t] = 1;
    for (int t : sints(sp, 33, nprint))
        if (t >= 0 && t < kRows)
            print[(size_t)t] = 1;
    fputs("OUTPUT\n", f);
    char q[16];
    // Writes nothing for a type in neither list, so the calls below can name every request of the
    // analysis kind. A displacement in both lists gives DISPLACEMENT(PLOT,PRINT) = ALL.
    auto line = [&](int type, const char* format)
    {
        if (!plot[(size_t)type] && !print[(size_t)type])
            return;
        vis_NASFwtOutputQualifier(plot[(size_t)type], print[(size_t)type], q);
        fprintf(f, format, q);
    };
    if (kind == 1)
    {
        line(kD, "DISPLACEMENT(%s) = ALL\n");
        line(kS, "STRESS(%s,CORNER) = ALL\n");
        line(kE, "STRAIN(%s,FIBER,CORNER) = ALL\n");
        line(kSFM, "FORCE(%s,CORNER) = ALL\n");
        // Energy and energy density share the one ESE request. The test keeps it from being
        // written twice when both are asked for; the energy row then decides the qualifier.
        if (plot[kSE] || print[kSE])
            line(kSE, "ESE(%s) = ALL\n");
        else
            line(kSEDensity, "ESE(%s) = ALL\n");
        line(kXF, "OLOAD(%s) = ALL\n");
        line(kR, "SPCFORCES(%s) = ALL\n");
    }
    else if (kind == 2)
    {
        if (plot[kTemp] || print[kTemp])
            fputs("THERMAL(PLOT) = ALL\n", f);
        if (plot[kHeatFlux] || print[kHeatFlux])
            fputs("FLUX(PLOT) = ALL\n", f);
        line(kXFHeatFlow, "OLOAD(%s) = ALL\n");
        line(kRHeatFlow, "SPCFORCES(%s) = ALL\n");
    }
}

// Tells whether a load case holds concentrated entries of type 4. The case control then selects it
// with TEMP instead of LOAD, which are separate requests in NASTRAN.
bool hasTemperatures(vsy_HashTable* lcases, int id)
{
    if (!lcases)
        return false;
    void* lc = NULL;
    vsy_HashTableLookup(lcases, id, &lc);
    if (!lc)
        return false;
    int n = 0;
    vis_LCaseConcNum((vis_LCase*)lc, 4, &n);
    return n > 0;
}
} // namespace vis_nasfwtcase

// Writes everything before the bulk data: the output file assignment, the solution sequence and
// one SUBCASE block per entry of sprops. The sequence comes from entry 1 alone, with a look at
// entry 2. It sets naskind from that entry, and nasclass is left holding the class of the last
// subcase.
void vis_NASFwtWriteCaseControl(vis_NASFwt* p, vsy_List* sprops)
{
    using namespace vis_nasfwtimpl;
    using namespace vis_nasfwtcase;
    FILE* f = p->file;
    char name[1100];
    vis_NASFwtOutput2Name(p->path, name, (int)sizeof name);
    fprintf(f, "ASSIGN,OUTPUT2='%s',UNIT=12\n", name);
    // The name ends in the four characters .op2; cutting them leaves the deck's path without its
    // extension for the ID line.
    name[strlen(name) - 4] = 0;
    fprintf(f, "ID,NASTRAN,%s\n", name);
    vis_SProp* first = lookup(sprops, 1);
    if (first)
    {
        p->nasclass = sclass(first);
        p->naskind = sint(first, 0, p->naskind);
        int nonlinear = sint(first, 16, 0);
        vis_SProp* second = lookup(sprops, 2);
        switch (p->nasclass)
        {
        case 1:
            // A static first step followed by a step of class 3 is a buckling run with its
            // preload, so the whole deck becomes SOL 105. Without this test the first step alone
            // would choose SOL 101 or 106.
            if (second && sclass(second) == 3)
            {
                p->nasclass = 3;
                fputs("SOL 105\n", f);
            }
            else if (p->naskind == 1)
                fputs(nonlinear ? "SOL 106\n" : "SOL 101\n", f);
            else if (p->naskind == 2)
                fputs("SOL 153\n", f);
            break;
        case 2:
        case 5:
            fputs("SOL 103\n", f);
            break;
        case 3:
            fputs("SOL 105\n", f);
            break;
        case 4:
            fputs("SOL 159\n", f);
            break;
        default:
            break;
        }
    }
    fputs("TIME 10000\nCEND\n", f);
    if (p->naskind == 2)
        fputs("ANALYSIS = HEAT\n", f);
    fputs("ECHO = NONE\n", f);
    vsy_HashTable* lcases = NULL;
    vis_ModelGetHashTable(p->model, 2320, &lcases);
    int key = 0;
    void* v = NULL;
    vsy_ListInitIter(sprops);
    for (vsy_ListNextIter(sprops, &key, &v); v; vsy_ListNextIter(sprops, &key, &v))
    {
        vis_SProp* sp = (vis_SProp*)v;
        p->nasclass = sclass(sp);
        fprintf(f, "SUBCASE = %d\n", key);
        requests(f, sp, p->naskind);
        static const char* const heads[3] = {"TITLE", "SUBTITLE", "LABEL"};
        for (int k = 0; k < 3; k++)
        {
            std::string t = stext(sp, 19 + k);
            if (!t.empty())
                fprintf(f, "%s = %s\n", heads[k], t.c_str());
        }
        if (int spc = sint(sp, 8, 0))
            fprintf(f, "SPC = %d\n", spc);
        if (int mpc = sint(sp, 18, 0))
            fprintf(f, "MPC = %d\n", mpc);
        if (int ic = sint(sp, 10, 0))
            fprintf(f, "IC = %d\n", ic);
        // Property 2 counts the load cases and property 3 lists their ids. A count above the
        // list's length is held to the list by sints.
        for (int id : sints(sp, 3, sint(sp, 2, 0)))
            fprintf(f, hasTemperatures(lcases, id) ? "TEMP = %d\n" : "LOAD = %d\n", id);
        // The id here must match that of the NLPARM or EIGRL card in the bulk data. parameters()
        // finds it by the same rule, property 22 or else the list key; changing one without the
        // other leaves the subcase pointing at no card.
        int cardid = sint(sp, 22, key);
        if (p->nasclass == 1 && sint(sp, 16, 0))
            fprintf(f, "NLPARM = %d\n", cardid);
        else if (p->nasclass == 2 || p->nasclass == 3)
            fprintf(f, "METHOD = %d\n", cardid);
    }
}

namespace vis_nasfwtcase
{
using namespace vis_nasfwtimpl;

// Writes the EIGRL card that a METHOD request selects. Property 34 decides how the bounds v1 and
// v2 and the count nd are used. With a range of 2, a count of 10 and only the upper bound set, V1
// stays blank, V2 holds the bound and ND is 10. Blank fields are still written out, since the card
// is read by column.
void eigrl(FILE* f, vis_SProp* sp, int id)
{
    fprintf(f, "EIGRL   %8d", id);
    int range = sint(sp, 34, 0);
    int s1 = 0, s2 = 0;
    double v1 = sdouble(sp, 11, 0.0, &s1), v2 = sdouble(sp, 12, 0.0, &s2);
    int nd = sint(sp, 1, 0);
    /* fields 3 to 5: V1, V2, ND; 0 a blank field */
    bool w1 = false, w2 = false;
    int wnd = 0;
    if (range == 1)
    {
        // The range is written only when it has an upper bound and no count was given; the lower
        // bound stays blank if it was not set.
        if (s2 && !nd)
        {
            w1 = s1;
            w2 = true;
        }
    }
    else if (range == 2)
    {
        if (nd)
        {
            w1 = s1;
            w2 = s2;
            wnd = nd;
        }
        else if (!(s1 && !s2))
            wnd = 1;
    }
    else if (range == 3 && !s1 && !s2)
        wnd = nd ? nd : 1;
    /* combinations the table leaves open keep their three fields blank,
       so the normalisation stays in its own field */
    if (w1)
        vis_NASFwtWriteReal8(f, 0, 0, v1);
    else
        fputs("        ", f);
    if (w2)
        vis_NASFwtWriteReal8(f, 0, 0, v2);
    else
        fputs("        ", f);
    if (wnd)
        fprintf(f, "%8d", wnd);
    else
        fputs("        ", f);
    // Without a stored choice, class 2 steps are normalised to mass and others to the largest
    // component. The blanks below pass over three unused fields so that the word falls in the
    // card's ninth field.
    int norm = sint(sp, 39, sclass(sp) == 2 ? 7 : 8);
    if (norm == 7)
        fputs("                           MASS\n", f);
    else if (norm == 8)
        fputs("                           MAX\n", f);
    else
        fputc('\n', f);
}

// Writes the bulk data side of the solution steps. The fixed PARAM lines belong to the whole deck,
// so they are tied to list key 1 and appear once, while NLPARM and EIGRL cards are written per
// step.
void parameters(vis_NASFwt* p, FILE* f, vsy_List* sprops, vis_GProp* gprop)
{
    if (sprops)
    {
        int key = 0;
        void* v = NULL;
        vsy_ListInitIter(sprops);
        for (vsy_ListNextIter(sprops, &key, &v); v; vsy_ListNextIter(sprops, &key, &v))
        {
            vis_SProp* sp = (vis_SProp*)v;
            int cls = sclass(sp);
            int id = sint(sp, 22, key);
            if (key == 1 && cls != 0)
                fputs("PARAM,POST,-1\nPARAM,PATVER,3.0\nPARAM,K6ROT,100.0\n"
                      "PARAM,MAXRATIO,1.E+8\nPARAM,GRDPNT,0\n",
                      f);
            if (sint(sp, 24, 0))
                fputs("PARAM,INREL,-2\n", f);
            if (cls == 1 && sint(sp, 16, 0))
            {
                double step = sdouble(sp, 6, 0.0), end = sdouble(sp, 7, 0.0);
                // The small amount taken off the step keeps a quotient just under a whole number
                // from being cut down by one: 0.3 / 0.1 is slightly less than 3 in binary and
                // would give 2, while 0.3 / 0.099999 gives 3.
                double q = end / (step - 1e-6);
                // Converting a double that an int cannot hold is undefined in C++, so an infinite,
                // undefined or huge quotient gives 0 increments.
                int ninc = std::isfinite(q) && fabs(q) < 2.0e9 ? (int)q : 0;
                // The 40 columns skip five fields to put YES in the ninth field of the card.
                if (sint(sp, 26, 0))
                    fprintf(f, "NLPARM  %8d%8d%40c%8s\n", id, ninc, ' ', "YES");
                else
                    fprintf(f, "NLPARM  %8d%8d\n", id, ninc);
            }
            if (cls == 2 || cls == 3)
                eigrl(f, sp, id);
        }
    }
    (void)p;
    if (gprop)
    {
        int flag = 0;
        // The card is written only when the setting exists; without it the solver's own default
        // for AUTOSPC holds.
        vis_GPropValueFlag(gprop, 22, &flag);
        if (flag)
        {
            int on = 0;
            vis_GPropValueInteger(gprop, 22, &on);
            fputs(on ? "PARAM,AUTOSPC,YES\n" : "PARAM,AUTOSPC,NO\n", f);
        }
    }
}
} // namespace vis_nasfwtcase

/* ---- bulk data sections of this file ---- */

namespace vis_nasfwtbulk
{
using namespace vis_nasfwtimpl;

// Scalar points (kind 2) have an id only; grid points (kind 1) get a two-line card in 16-column
// fields. Nodes of another kind, including the unused ones of kind 0, are left out.
void grids(Deck& d)
{
    FILE* f = d.f;
    fputs("$          Grid points\n", f);
    int n = 0;
    vis_ConnectNumber(d.c, 1, &n);
    for (int i = 1; i <= n; i++)
    {
        int kind = nodeKind(d.c, i);
        if (kind == 2)
            fprintf(f, "SPOINT  %8d\n", vis_FwtNodeId(d.p, i));
        else if (kind == 1)
        {
            double x[1][3];
            vis_ConnectCoordsdv(d.c, 1, &i, x);
            char t[3][40];
            for (int k = 0; k < 3; k++)
                gridText(t[k], x[0][k]);
            int cd = 0;
            vis_ConnectNodeAssoc(d.c, 4, 1, &i, &cd);
            Line l;
            l.raw("GRID*   ");
            l.num(vis_FwtNodeId(d.p, i), 16);
            // The 0 puts the coordinates in the basic system. The system of the node's
            // displacements is a separate field, cd, on the second line.
            l.num(0, 16);
            l.text(t[0], 16);
            l.text(t[1], 16);
            l.put(f);
            l.raw("*       ");
            l.text(t[2], 16);
            l.num(cd, 16);
            l.put(f);
        }
    }
}

void systems(Deck& d)
{
    FILE* f = d.f;
    fputs("$          Coordinate systems\n", f);
    int id = 0;
    void* v = NULL;
    vsy_HashTableInitIter(d.csys);
    for (vsy_HashTableNextIter(d.csys, &id, &v); v; vsy_HashTableNextIter(d.csys, &id, &v))
    {
        vis_CoordSys* cs = (vis_CoordSys*)v;
        int type = 0;
        vis_CoordSysInq(cs, &type);
        double a[3], t[9];
        vis_CoordSysGetOriginTriad(cs, a, t);
        // A CORD2 card gives three points: the origin, one on the z axis and one in the xz plane.
        // Rows 3 and 1 of the triad are added to the origin to get the last two. An origin of 1,
        // 2, 3 with unturned axes gives 1, 2, 4 and 2, 2, 3.
        double b[3] = {a[0] + t[6], a[1] + t[7], a[2] + t[8]};
        double c[3] = {a[0] + t[0], a[1] + t[1], a[2] + t[2]};
        const char* name = type == 1   ? "CORD2R*"
                           : type == 2 ? "CORD2C*"
                           : type == 4 ? "CORD2S*"
                                       : NULL;
        /* a system of another kind has no card of its own: writing its
           continuation lines without a card would break the deck */
        if (!name)
            continue;
        // The nine coordinates run on over three lines: the first two of the origin follow the two
        // ids, the third one starts the next line ahead of the z point, and the last line has the
        // xz point. The 0 makes the points basic coordinates.
        fprintf(f, "%-8s%16d%16d", name, id, 0);
        vis_NASFwtWriteReals16(f, 2, a, 1);
        fputs("*       ", f);
        vis_NASFwtWriteReal16(f, 0, a[2]);
        vis_NASFwtWriteReals16(f, 3, b, 1);
        fputs("*       ", f);
        vis_NASFwtWriteReals16(f, 3, c, 1);
    }
}

// Cases may name nodes the mesh does not use. The range is tested first so that the grid is not
// asked about a node it does not have.
bool present(Deck& d, int node)
{
    return node >= 1 && node <= d.p->numnp && nodeKind(d.p->gridfun, node) != 0;
}

// Writes TEMP cards for tag 7 and TIC cards for tags 1 to 6. The tags in use are read first, so a
// case without temperatures or without motions skips that pass over the nodes.
void initial(Deck& d, vsy_HashTable* icases)
{
    FILE* f = d.f;
    fputs("$          Initial conditions\n", f);
    int sid = 0;
    void* v = NULL;
    vsy_HashTableInitIter(icases);
    for (vsy_HashTableNextIter(icases, &sid, &v); v; vsy_HashTableNextIter(icases, &sid, &v))
    {
        vis_ICase* ic = (vis_ICase*)v;
        int tags1[32] = {0}, tags2[32] = {0}, n1 = 0, n2 = 0;
        vis_ICaseSPVUseTag(ic, 1, &n1, tags1);
        vis_ICaseSPVUseTag(ic, 2, &n2, tags2);
        bool temp = false, dof = false;
        for (int k = 0; k < n1 && k < 32; k++)
        {
            temp |= tags1[k] == 7;
            dof |= tags1[k] >= 1 && tags1[k] <= 6;
        }
        for (int k = 0; k < n2 && k < 32; k++)
            dof |= tags2[k] >= 1 && tags2[k] <= 6;
        int max1 = 0, max2 = 0;
        vis_ICaseSPVMax(ic, 1, &max1);
        vis_ICaseSPVMax(ic, 2, &max2);
        // Sorts a node's values by tag, so out[3] is the value of component 3 whatever order they
        // are stored in, and a component without a value is 0.
        auto values = [&](int node, int type, double out[8])
        {
            int n = 0, tags[32];
            double val[32];
            for (int k = 0; k < 8; k++)
                out[k] = 0.0;
            vis_ICaseSPVdv(ic, node, type, &n, tags, val);
            for (int k = 0; k < n && k < 32; k++)
                if (tags[k] >= 1 && tags[k] <= 7)
                    out[tags[k]] = val[k];
            return n;
        };
        if (temp)
        {
            // Records the highest temperature set written, so that result sets appended later by
            // vis_NASFwtWriteState take other numbers.
            if (sid > d.p->nastemp)
                d.p->nastemp = sid;
            for (int i = 1; i <= max1; i++)
            {
                if (!present(d, i))
                    continue;
                int n = 0, tags[32];
                double val[32];
                vis_ICaseSPVdv(ic, i, 1, &n, tags, val);
                for (int k = 0; k < n && k < 32; k++)
                    if (tags[k] == 7)
                    {
                        fprintf(f, "TEMP    %8d%8d", sid, vis_FwtNodeId(d.p, i));
                        vis_NASFwtWriteReal8(f, 0, 1, val[k]);
                    }
            }
        }
        if (dof)
        {
            int max = max1 > max2 ? max1 : max2;
            for (int i = 1; i <= max; i++)
            {
                if (!present(d, i))
                    continue;
                double u[8], w[8];
                values(i, 1, u);
                values(i, 2, w);
                // TIC holds the initial displacement and velocity of one component side by side,
                // so the two value types are merged here. A component with only a velocity gets 0
                // as its displacement; one with both zero needs no card.
                for (int c = 1; c <= 6; c++)
                    if (u[c] != 0.0 || w[c] != 0.0)
                    {
                        fprintf(f, "TIC     %8d%8d%8d", sid, vis_FwtNodeId(d.p, i), c);
                        vis_NASFwtWriteReal8(f, 0, 0, u[c]);
                        vis_NASFwtWriteReal8(f, 0, 1, w[c]);
                    }
            }
        }
    }
}

void spcCard(FILE* f, int sid, int node, const std::string& group, double value)
{
    fprintf(f, "SPC     %8d%8d %6s ", sid, node, group.c_str());
    vis_NASFwtWriteReal8(f, 0, 1, value);
}

/* a component field holds six digits: a longer set goes on further cards */
void spc1Cards(FILE* f, int sid, const std::string& comps, int node)
{
    for (size_t at = 0; at < comps.size(); at += 6)
        fprintf(f, "SPC1    %8d%8s%8d\n", sid, comps.substr(at, 6).c_str(), node);
}

// Writes each node's restraints: fixed components together on SPC1 cards, prescribed values on SPC
// cards shared by neighbouring components with equal values. Values of 0.1, 0.1 and 0.2 on
// components 1, 2 and 3 give one card for 12 at 0.1 and one for 3 at 0.2.
void restraints(Deck& d, vsy_HashTable* rcases)
{
    FILE* f = d.f;
    fputs("$          Restraints\n", f);
    int sid = 0;
    void* v = NULL;
    vsy_HashTableInitIter(rcases);
    for (vsy_HashTableNextIter(rcases, &sid, &v); v; vsy_HashTableNextIter(rcases, &sid, &v))
    {
        vis_RCase* rc = (vis_RCase*)v;
        int max = 0;
        vis_RCaseSPCMax(rc, &max);
        for (int i = 1; i <= max; i++)
        {
            int n = 0, tags[32];
            vis_RCaseSPCTag(rc, i, &n, tags);
            if (n <= 0 || !present(d, i))
                continue;
            if (n > 32)
                n = 32;
            int node = vis_FwtNodeId(d.p, i);
            std::string fixed, group;
            double current = 0.0;
            for (int k = 0; k < n; k++)
            {
                int type = 0, master = 0;
                double value[8] = {0.0};
                vis_RCaseSPCdv(rc, i, tags[k], &type, value, &master);
                if (k == 0)
                    current = value[0];
                // Tag 7 is written as component 1, so it can repeat a digit already in the fixed
                // set; the search below keeps that digit single.
                char digit = (char)('0' + (tags[k] == 7 ? 1 : tags[k] % 10));
                if (type == 1)
                {
                    if (fixed.find(digit) == std::string::npos)
                        fixed += digit;
                }
                else if (type == 2)
                {
                    // A change of value, or a full field of six digits, closes the group. current
                    // may come from a fixed component that was first in the list, so the group can
                    // still be empty here; then nothing is written and the new value simply starts
                    // one.
                    if (value[0] == current && group.size() < 6)
                        group += digit;
                    else
                    {
                        if (!group.empty())
                            spcCard(f, sid, node, group, current);
                        group.assign(1, digit);
                        current = value[0];
                    }
                }
            }
            if (!fixed.empty())
                spc1Cards(f, sid, fixed, node);
            // The loop writes a group only when the next one starts, so the last one is still
            // waiting here.
            if (!group.empty())
                spcCard(f, sid, node, group, current);
        }
    }
}

// Writes constraints of type 1 as MPC cards in 16-column fields. The term arrays are sized once
// per case by its largest term count; a constraint with no terms, or more than that count, is
// passed over before its terms are read.
void constraints(Deck& d, vsy_HashTable* mcases)
{
    FILE* f = d.f;
    fputs("$          Multipoint constraints\n", f);
    int sid = 0;
    void* v = NULL;
    vsy_HashTableInitIter(mcases);
    for (vsy_HashTableNextIter(mcases, &sid, &v); v; vsy_HashTableNextIter(mcases, &sid, &v))
    {
        vis_MCase* mc = (vis_MCase*)v;
        int maxindex = 0, maxterms = 0, maxrhs = 0;
        vis_MCaseMax(mc, &maxindex, &maxterms, &maxrhs);
        if (maxterms <= 0)
            continue;
        std::vector<int> ix((size_t)maxterms), ig((size_t)maxterms);
        std::vector<double> cf((size_t)maxterms);
        for (int m = 1; m <= maxindex; m++)
        {
            int n = 0, type = 0;
            vis_MCaseNum(mc, m, &n);
            if (n <= 0 || n > maxterms)
                continue;
            vis_MCaseType(mc, m, &type);
            if (type != 1)
                continue;
            double rhs = 0.0;
            vis_MCaseMPCdv(mc, m, &n, ix.data(), ig.data(), cf.data(), &rhs);
            if (n > maxterms)
                n = maxterms;
            for (int t = 0; t < n; t++)
            {
                int g = vis_FwtNodeId(d.p, ix[(size_t)t]);
                int c = ig[(size_t)t] == 7 ? 1 : ig[(size_t)t];
                double a = cf[(size_t)t];
                // Terms lie two to a pair of lines. With four terms, term 1 shares the first line
                // with the set id, term 2 takes the next and ends in a blank field, term 3 follows
                // after a blank first field, and term 4 ends the card. The closing blank field is
                // left out after the final term.
                if (t == 0)
                    fprintf(f, "MPC*    %16d%16d%16d%16.8E\n", sid, g, c, a);
                else if (t % 2 == 1)
                {
                    if (t == n - 1)
                        fprintf(f, "*       %16d%16d%16.8E\n", g, c, a);
                    else
                        fprintf(f, "*       %16d%16d%16.8E%16s\n", g, c, a, " ");
                }
                else
                    fprintf(f, "*       %16s%16d%16d%16.8E\n", " ", g, c, a);
            }
        }
    }
}

// A missing table gives 0, so ids made from the result start at 1.
int maxKey(vsy_HashTable* t)
{
    int m = 0;
    if (t)
        vsy_HashTableMaxKey(t, &m);
    return m;
}
} // namespace vis_nasfwtbulk

// Writes the whole deck. The tables and highest ids are gathered before the first card, because
// the section writers get them through the Deck and the writer object. nastemp goes back to 0 at
// the start, so set numbers from an earlier deck do not carry over.
void vis_NASFwtWriteModel(vis_NASFwt* p, vis_Model* model, const char* path)
{
    using namespace vis_nasfwtimpl;
    using namespace vis_nasfwtbulk;
    const char* fn = "vis_NASFwtWriteModel";
    p->nastemp = 0;
    if (!vis_FwtOpen(p, model, path, fn, "wb", 1))
        return;
    Deck d;
    d.p = p;
    d.f = p->file;
    d.model = model;
    d.c = p->connect;
    void* obj = NULL;
    vis_ModelGetObject(model, 2674, &obj);
    d.gprop = (vis_GProp*)obj;
    /* numbers the deck adds start above every number of the model */
    p->naselem = p->nasnode = p->nas2d = 0;
    int maxelempid = 0;
    for (int e = 1; e <= p->numel; e++)
    {
        int id = vis_FwtElemId(p, e);
        if (id > p->naselem)
            p->naselem = id;
        if (d.c)
        {
            if (int t = elemAssoc(d.c, 25, e))
                p->nas2d = t;
            int pid = elemAssoc(d.c, 2, e);
            // An element can name a property id that has no entry in the property table. Both are
            // searched for the maximum so that a property added to the deck does not take such an
            // id.
            if (pid > maxelempid)
                maxelempid = pid;
        }
    }
    for (int i = 1; i <= p->numnp; i++)
    {
        int id = vis_FwtNodeId(p, i);
        if (id > p->nasnode)
            p->nasnode = id;
    }
    vis_ModelGetHashTable(model, 2100, &d.csys);
    vis_ModelGetHashTable(model, 2310, &d.mats);
    vis_ModelGetHashTable(model, 2300, &d.eprops);
    vis_ModelGetHashTable(model, 2540, &d.edat);
    vis_ModelGetHashTable(model, 2320, &d.lcases);
    p->nasprop = maxKey(d.eprops) > maxelempid ? maxKey(d.eprops) : maxelempid;
    p->nasmat = maxKey(d.mats);
    // Starting values for a model without solution steps; vis_NASFwtWriteCaseControl replaces them
    // when there is a first step.
    p->nasclass = 0;
    p->naskind = 1;
    vsy_List* sprops = NULL;
    vis_ModelGetList(model, 2280, &sprops);
    if (sprops)
        vis_NASFwtWriteCaseControl(p, sprops);
    char version[80];
    vut_versionText(version);
    fprintf(d.f, "$ %s\n", version);
    // Without a mesh the deck gets neither BEGIN BULK nor ENDDATA, only the cards of the tables
    // present. findEnddata and deckSetMax allow for such a deck.
    if (d.c)
    {
        fputs("BEGIN BULK\n", d.f);
        vis_nasfwtcase::parameters(p, d.f, sprops, d.gprop);
        grids(d);
        writeElements(d);
    }
    if (d.csys)
        systems(d);
    if (d.eprops || d.mats)
        writeProperties(d);
    if (d.lcases)
        writeLoads(d);
    vsy_HashTable* t = NULL;
    vis_ModelGetHashTable(model, 2340, &t);
    if (t)
        initial(d, t);
    // Cleared before each lookup, so a table the model does not have cannot leave the previous one
    // in t and be written as the wrong kind of card.
    t = NULL;
    vis_ModelGetHashTable(model, 2330, &t);
    if (t)
        restraints(d, t);
    t = NULL;
    vis_ModelGetHashTable(model, 2550, &t);
    if (t)
        constraints(d, t);
    if (d.c)
        fputs("ENDDATA\n", d.f);
    vis_FwtClose(p, fn);
}

/* ---- node results appended to a deck ---- */

namespace vis_nasfwtstate
{
using namespace vis_nasfwtimpl;

// The carriage return counts as blank, so a deck with CR LF line ends still has its closing line
// recognised.
bool blank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

/* The offset of the deck's closing ENDDATA line (only blank lines after
   it), or -1 when the deck has none. The file is read backwards from its
   end, so its size does not matter. */
long findEnddata(FILE* f)
{
    if (fseek(f, 0, SEEK_END) != 0)
        return -1;
    long size = ftell(f);
    if (size <= 0)
        return -1;
    std::string tail; /* the bytes from pos to the end */
    long pos = size;
    const long chunk = 4096;
    /* grow the tail until it holds a non-blank character and the start of
       its line */
    for (;;)
    {
        // Blocks are taken from the end towards the start: a file of 10000 bytes is read from
        // 5904, then 1808, then 0. The search usually ends with the first.
        long at = pos > chunk ? pos - chunk : 0;
        std::string part((size_t)(pos - at), '\0');
        if (fseek(f, at, SEEK_SET) != 0 || fread(&part[0], 1, part.size(), f) != part.size())
            return -1;
        tail.insert(0, part);
        pos = at;
        size_t last = tail.size();
        while (last > 0 && blank(tail[last - 1]))
            last--;
        if (last > 0)
        {
            size_t start = tail.rfind('\n', last - 1);
            // The last line is complete once the line break before it is in the tail or the file's
            // start has been reached. Until then the text found may be just the end of a longer
            // line, so another block is read.
            if (start != std::string::npos || pos == 0)
            {
                size_t begin = start == std::string::npos ? 0 : start + 1;
                std::string line = tail.substr(begin, last - begin);
                /* the solver reads card names in either case */
                if (line.size() == 7 && strncasecmp(line.c_str(), "ENDDATA", 7) == 0)
                    return pos + (long)begin;
                return -1;
            }
        }
        else if (pos == 0)
            return -1;
        /* a very long last line: the card is no ENDDATA */
        if (tail.size() > (1u << 20))
            return -1;
    }
}

/* The largest set id the deck names before its closing line: the first
   field of its load, temperature and constraint cards and every number
   given to a case control request. Result sets appended to the deck start
   above it, so that a solver does not add them to the deck's own loads. */
int deckSetMax(FILE* f, long end)
{
    static const char* const cards[] = {
        "FORCE",  "FORCE1", "FORCE2", "MOMENT", "MOMENT1", "MOMENT2", "TEMP",   "TEMPD",
        "TEMPP1", "TEMPRB", "GRAV",   "RFORCE", "ACCEL",   "ACCEL1",  "PLOAD",  "PLOAD1",
        "PLOAD2", "PLOAD4", "PLOADX1", "SLOAD", "LOAD",    "LSEQ",    "DLOAD",  "DAREA",
        "TLOAD1", "TLOAD2", "RLOAD1", "RLOAD2", "QVOL",    "QBDY1",   "QBDY2",  "QBDY3",
        "QHBDY",  "QVECT",  "SPC",    "SPC1",   "SPCD",    "SPCADD",  "MPC",    "MPCADD",
        "TIC",    "TEMPF"};
    int max = 0;
    if (fseek(f, 0, SEEK_SET) != 0)
        return 0;
    bool bulk = false;
    char* buf = NULL;
    size_t cap = 0;
    ssize_t len;
    // After the last line before ENDDATA the position equals end, so that line is still examined
    // and the ENDDATA line is not. A negative end reads to the end of the file.
    while ((len = getline(&buf, &cap, f)) > 0 && (end < 0 || ftell(f) <= end))
    {
        std::string line(buf, (size_t)len);
        while (!line.empty() && blank(line.back()))
            line.pop_back();
        if (line.empty() || line[0] == '$')
            continue;
        if (!bulk)
        {
            if (strncasecmp(line.c_str(), "BEGIN", 5) == 0)
            {
                bulk = true;
                continue;
            }
            // Before BEGIN BULK, every line with an equals sign is taken as a request. Text such
            // as ALL converts to 0 and changes nothing; a number that is no set id, such as a
            // subcase number, can only raise the maximum, which leaves a gap in the numbering but
            // causes no clash.
            size_t eq = line.find('=');
            if (eq != std::string::npos)
            {
                const char* at = line.c_str() + eq + 1;
                while (*at == ' ')
                    at++;
                int v = atoi(at);
                max = v > max ? v : max;
                continue;
            }
            /* a deck written without a mesh holds its cards without a
               BEGIN BULK line */
        }
        /* the card name: up to a comma, or the first eight columns */
        size_t comma = line.find(',');
        std::string name = line.substr(0, comma != std::string::npos ? comma : 8);
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        bool wide = !name.empty() && name.back() == '*';
        if (wide)
            name.pop_back();
        bool known = false;
        for (const char* c : cards)
            known = known || strcasecmp(name.c_str(), c) == 0;
        if (!known)
            continue;
        // In the comma form the set id lies between the first two commas, or runs to the end of
        // the line when there is no second. In the column form it starts at column 9 and is 16
        // wide for names ending in a star, else 8. A line too short for the field counts as 0.
        std::string field = comma != std::string::npos
                                ? line.substr(comma + 1, line.find(',', comma + 1) - comma - 1)
                            : line.size() > 8 ? line.substr(8, wide ? 16 : 8)
                                              : std::string();
        int v = atoi(field.c_str());
        max = v > max ? v : max;
    }
    free(buf);
    // The scan may have reached the end of the file; the stream's flags are cleared because the
    // caller goes on to write through the same stream.
    clearerr(f);
    return max;
}

// Gives the stored title of the result, or builds one from up to four qualifier names, the extra
// qualifier text and the name of the result type. For type 28 the type name is left out when there
// are qualifiers. Control characters are dropped because the text goes on a comment line, where a
// line break would start a card.
std::string label(vis_RProp* rp)
{
    int flag = 0;
    vis_RPropValueFlag(rp, 9, &flag);
    char text[1024] = {0};
    if (flag)
    {
        vis_RPropValueString(rp, 9, text);
        vis_FwtDropControl(text);
        return text;
    }
    int type = 0, nq = 0, iq[8] = {0};
    char cq[256] = {0};
    vis_RPropGetType(rp, &type);
    vis_RPropGetQual(rp, &nq, iq, cq);
    std::string s;
    for (int k = 0; k < nq && k < 4; k++)
    {
        vdm_DatasetQualText(iq[k], text);
        if (!s.empty())
            s += ", ";
        s += text;
    }
    if (cq[0])
    {
        if (!s.empty())
            s += nq > 0 ? ", " : " ";
        s += cq;
    }
    vdm_DatasetPrefixText(type, text);
    if (type != 28 || s.empty())
    {
        if (!s.empty())
            s += " ";
        s += text;
    }
    vis_FwtDropControl(&s[0]);
    // Going through c_str ends the result at its first zero byte, in case the text became shorter
    // when it was edited in place.
    return s.c_str();
}
} // namespace vis_nasfwtstate

// Appends one node result to an existing deck. The file is opened for update, which needs it to
// exist and keeps its contents. The closing line and the highest set id are found before anything
// is written, because the new cards overwrite the first and must be numbered above the second.
void vis_NASFwtWriteState(vis_NASFwt* p, vis_RProp* rprop, vis_State* state, const char* path)
{
    using namespace vis_nasfwtimpl;
    using namespace vis_nasfwtstate;
    const char* fn = "vis_NASFwtWriteState";
    snprintf(p->path, sizeof p->path, "%s", path ? path : "");
    p->file = path ? fopen(path, "rb+") : NULL;
    if (!p->file)
    {
        vis_FwtFail(p, fn, SYS_ERROR_FILE, "path= %s", path);
        return;
    }
    FILE* f = p->file;
    long end = findEnddata(f);
    int setmax = deckSetMax(f, end);
    int nument = 0, parent = 0, child = 0, dtype = 0;
    vis_StateInq(state, &nument, &parent, &child, &dtype);
    void* gf = NULL;
    vis_StateGetObject(state, 2070, &gf);
    if (!gf)
    {
        vis_FwtFail(p, fn, SYS_ERROR_NULLOBJECT, "%s", "GridFun");
        fclose(f);
        p->file = NULL;
        return;
    }
    p->gridfun = (vis_GridFun*)gf;
    // Writing starts on top of the old ENDDATA line, or at the end of the file when there is none.
    fseek(f, end >= 0 ? end : 0, end >= 0 ? SEEK_SET : SEEK_END);
    if (end < 0)
    {
        /* a deck whose last line does not end would join the first card */
        long size = ftell(f);
        if (size > 0 && fseek(f, -1, SEEK_END) == 0)
        {
            int last = fgetc(f);
            // C requires a positioning call between reading and writing on an update stream, so
            // this seek is needed even though the read has just reached the end.
            fseek(f, 0, SEEK_END);
            if (last != '\n')
                fputc('\n', f);
        }
    }
    /* the values per node as the state hands them out: a derived quantity
       (a vector's magnitude, say) is a scalar */
    int nval = 0;
    vis_StateGetDeriveNum(state, &nval);
    std::string text = label(rprop);
    // Only node data of one or three values has a card here. Other data adds no cards, but the
    // closing line is still written again below.
    if (parent == 1 && (nval == 1 || nval == 3))
    {
        // Each call takes a set of its own, above both the sets given out before and those found
        // in the deck: with 3 given out and 12 in the deck, the result becomes set 13.
        if (setmax > p->nastemp)
            p->nastemp = setmax;
        int sid = ++p->nastemp;
        fprintf(f, nval == 1 ? "$          Node scalar, %s\n" : "$          Node vector, %s\n",
                text.c_str());
        for (int i = 1; i <= nument; i++)
        {
            int stat = 0;
            vis_StateDataStat(state, 1, &i, &stat);
            // Nodes without data get no card, since a zero would read as a result.
            if (!stat)
                continue;
            double v[16] = {0.0};
            vis_StateDatadv(state, 1, &i, v);
            int node = vis_FwtNodeId(p, i);
            if (nval == 1)
            {
                fprintf(f, "TEMP*   %16d%16d", sid, node);
                vis_NASFwtWriteReal16(f, 1, v[0]);
            }
            else
            {
                // The vector is written as a force with scale factor 1 in the basic system, so the
                // three components on the second line are the values themselves.
                fprintf(f, "FORCE*  %16d%16d%16d%16f\n*       ", sid, node, 0, 1.0);
                vis_NASFwtWriteReals16(f, 3, v, 1);
            }
        }
    }
    fputs("ENDDATA\n", f);
    // The truncation below works on the file itself and not on the stream, so buffered cards must
    // be written out first.
    fflush(f);
    /* the old closing line may have had blank lines behind it */
    long here = ftell(f);
    // Anything of the old deck beyond the new ENDDATA line is cut off. Otherwise its remains would
    // follow the closing line, and findEnddata would not recognise the deck's end at the next
    // append.
    if (here > 0 && ftruncate(fileno(f), (off_t)here) != 0)
        vis_FwtFail(p, fn, SYS_ERROR_FILE, "path= %s", path);
    vis_FwtClose(p, fn);
}
