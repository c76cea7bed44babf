/*
 * Translates between the textual names of result datasets and the integer codes, types and ids
 * they stand for. A code for a prefix or qualifier is simply its row in vdm_PrefixTable or
 * vdm_QualTable, so lookups by name return a row number and lookups by code index the table after
 * a range check. vdm_DatasetParseName splits a full name such as PREFIX.[QUAL,QUAL].I.EEN:4 into
 * these parts, and vdm_DatasetMakeName builds one from them. The constant tables are the main
 * shared state; beside them there are two sorted indexes, built on first use. Results go into
 * caller-supplied buffers, which must be large enough, since many of them are filled with plain
 * strcpy.
 */
#include "vdm_nametab.h"

#include "vut_string.h"

#include <algorithm>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace vdm_nameimpl
{
const char* const dataTypeNames[11] = {"Scalar",         "Vector",          "Tensor",
                                       "GeneralTensor",  " ",               "ElementResult",
                                       "DiagonalMatrix", "SymmetricMatrix", "UnsymmeticMatrix",
                                       "SixDof",         "Scalars"};
// Runs parallel to dataTypeNames: entry i is the number of values for type i. Type 4 is a blank
// entry with 0 values, so this count must not be used as a divisor unchecked.
const int dataTypeValues[11] = {1, 3, 6, 9, 0, 8, 1, 1, 1, 6, 1};

// Indexed by type, then by component minus one. Short rows are filled up with NULL by the
// language, and vdm_DataTypeCompLabel relies on that to notice a component the type does not have.
const char* const compLabels[10][10] = {
    {"s"},
    {"x", "y", "z"},
    {"xx", "yy", "zz", "xy", "yz", "zx"},
    {"xx", "xy", "xz", "yx", "yy", "yz", "zx", "zy", "zz"},
    {NULL},
    {"Nxx/Nxx", "Nyy/Myy", "Nxy/Mzz", "Mxx/Torque", "Myy/Qxy", "Mxy/Qzx", "Qxz/TBimom", "Qyz/"},
    {NULL},
    {NULL},
    {"xx", "xy", "xz", "yx", "yy", "yz", "zx", "zy", "zz"},
    {"tx", "ty", "tz", "rx", "ry", "rz"}};

const char* const complexNames[7] = {" ",         "Real",  "Magnitude",    "Imaginary",
                                     "Phase",     "RealImaginary", "MagnitudePhase"};
const char* const categoryNames[11] = {"",         "Buckling",         "Vibration",
                                       "Static",   "Transient",        "Constraint",
                                       "ConcentratedLoad", "DistributedLoad",
                                       "EquivalentInertia", "EffectiveInertia", "RigidMode"};

// The position is the key's code, and 2 (RotorSpeed) and 7 (Section) are written as plain numbers
// in the functions below. A new key goes at the end, together with VDM_NUMKEYQUAL, or those tests
// hit the wrong key.
const char* const keyNames[VDM_NUMKEYQUAL] = {
    "Phase", "Harmonic",    "RotorSpeed", "Node",    "Material",     "Set", "DesignCycle",
    "Section", "IntPnt", "ContactPair", "Species", "BoltSequence", "Step"};

struct GroupName
{
    int code;
    const char* name;
};
const GroupName groupNames[] = {
    {2080, "Mesh"},
    {2100, "Coordinate Systems"},
    {2113, "Node Sets"},
    {2114, "Element Sets"},
    {2116, "Element Entity Sets"},
    {2280, "Solution Properties"},
    {2300, "Element Properties"},
    {2310, "Material Properties"},
    {2320, "Load Cases"},
    {2330, "Restraint Cases"},
    {2340, "Initial Condition Cases"},
    {2540, "Element Data Arrays"},
    {2550, "Multipoint Constraint Cases"},
    {2560, "Function Properties"},
    {2600, "Contact Pairs"},
    {2640, "Units"},
    {2660, "Analytical Surfaces"},
    {2674, "Global Properties"}};

struct Location
{
    const char* suffix;
    int type;
    int subtype;
};
// Suffixes are compared as whole strings, so "E" does not catch "EIP" and the order of rows is
// free. vdm_DatasetMakeName spells its suffixes in a switch of its own, so a changed pair of type
// and subtype has to be changed there as well.
const Location locations[] = {{"T", 0, 0},    {"N", 1, 0},   {"EE", 2, 0},   {"EEN", 2, 1},
                              {"EF", 3, 0},   {"EFN", 3, 1}, {"E", 4, 0},    {"EL", 4, 1},
                              {"EIP", 4, 12}, {"D", 10, 0},  {"PCL", 13, 0}, {"MOD", 14, 0},
                              {"PNL", 15, 0}, {"CPR", 2600, 0}, {"L", 6002, 0}};

/* Bounded text builder over a caller's buffer of VDM_NAME_MAX bytes. */
struct Text
{
    char* buf;
    size_t len;
    size_t cap;
    void add(const char* s)
    {
        // One byte is held back for the terminator: with cap 8 at most 7 characters go in. Text
        // that does not fit is dropped without a sign, and the buffer is a valid string after each
        // call.
        while (*s && len + 1 < cap)
            buf[len++] = *s++;
        buf[len] = '\0';
    }
    void add(const char* s, size_t n)
    {
        for (size_t i = 0; i < n && s[i] && len + 1 < cap; i++)
            buf[len++] = s[i];
        buf[len] = '\0';
    }
};

/* Up to twelve digits, clamped to the int range. */
const char* readDigits(const char* s, int* value)
{
    long long v = 0;
    int n = 0;
    // Twelve digits give at most 999999999999, which fits a long long, so the sum cannot overflow
    // before it is clamped. Without any digit the value is 0 and s comes back unmoved.
    while (*s >= '0' && *s <= '9' && n < 12)
    {
        v = v * 10 + (*s - '0');
        s++;
        n++;
    }
    *value = v > INT_MAX ? INT_MAX : (int)v;
    return s;
}

// Number of components that vdm_DataTypeForValues divides by. It differs from dataTypeValues in
// giving 1, not 0, for the blank type 4, which keeps the remainder there defined.
int prefixComps(int type)
{
    switch (type)
    {
    case 0:
        return 1;
    case 1:
        return 3;
    case 2:
        return 6;
    case 3:
        return 9;
    case 5:
        return 8;
    case 9:
        return 6;
    default:
        return 1;
    }
}
/* Rows of a table in the order of their names, so that a name is found
   by halving instead of comparing it with every row: every declared
   dataset looks its prefix and qualifiers up. Of rows of one name the
   first stays first, as a search from the top would find it. */
template <class Row, int N> struct NameOrder
{
    // Holds row numbers, not rows, so that find can return a position in the original table, which
    // is the public code. The same table has to be passed to the constructor and to find.
    int rows[N];
    explicit NameOrder(const Row* table)
    {
        for (int i = 0; i < N; i++)
            rows[i] = i;
        std::stable_sort(rows, rows + N, [table](int a, int b)
                         { return strcmp(table[a].name, table[b].name) < 0; });
    }
    int find(const Row* table, const char* text) const
    {
        const int* at = std::lower_bound(rows, rows + N, text, [table](int row, const char* t)
                                         { return strcmp(table[row].name, t) < 0; });
        // lower_bound gives the first row whose name is not less than text, which may be a
        // different name or the end, so equality is tested before the row is returned.
        return at != rows + N && strcmp(table[*at].name, text) == 0 ? *at : -1;
    }
};

int prefixRow(const char* text)
{
    // Sorted once, on the first call; the language makes that initialisation of a local static
    // happen once even with several threads. The table must not change afterwards, or the order no
    // longer fits it.
    static const NameOrder<vdm_PrefixRow, VDM_NUMPREFIX> order(vdm_PrefixTable);
    return order.find(vdm_PrefixTable, text);
}

int qualRow(const char* text)
{
    static const NameOrder<vdm_QualRow, VDM_NUMQUAL> order(vdm_QualTable);
    return order.find(vdm_QualTable, text);
}
} // namespace vdm_nameimpl

void vdm_DatasetPrefixCode(const char* text, int* code)
{
    *code = text ? vdm_nameimpl::prefixRow(text) : -1;
}

void vdm_DatasetQualCode(const char* text, int* code)
{
    *code = text ? vdm_nameimpl::qualRow(text) : -1;
}

void vdm_DatasetPrefixName(int code, char* text)
{
    text[0] = '\0';
    if (code >= 0 && code < VDM_NUMPREFIX)
        strcpy(text, vdm_PrefixTable[code].name);
}

void vdm_DatasetPrefixText(int code, char* text)
{
    text[0] = '\0';
    // -1 is what vdm_DatasetPrefixCode gives for a name it does not find, and here it reads
    // "NONE". vdm_DatasetPrefixName gives an empty string for the same code.
    if (code == -1)
        strcpy(text, "NONE");
    else if (code >= 0 && code < VDM_NUMPREFIX)
        strcpy(text, vdm_PrefixTable[code].text);
}

void vdm_DatasetPrefixLabel(int code, int n, char* text)
{
    text[0] = '\0';
    if (code < 0 || code >= VDM_NUMPREFIX)
        return;
    // n is the wanted length: zero or less asks for the table's fixed abbreviation, a positive n
    // for the full text cut down by vut_copyShorten.
    if (n <= 0)
        strcpy(text, vdm_PrefixTable[code].abbrev);
    else
        vut_copyShorten(vdm_PrefixTable[code].text, n, text);
}

void vdm_DatasetPrefixType(int code, int* type)
{
    *type = (code >= 0 && code < VDM_NUMPREFIX) ? vdm_PrefixTable[code].datatype : 0;
}

void vdm_DatasetQualName(int code, char* text)
{
    text[0] = '\0';
    if (code >= 0 && code < VDM_NUMQUAL)
        strcpy(text, vdm_QualTable[code].name);
}

void vdm_DatasetQualText(int code, char* text)
{
    text[0] = '\0';
    if (code >= 0 && code < VDM_NUMQUAL)
        strcpy(text, vdm_QualTable[code].text);
}

void vdm_DataTypeName(int code, char* text)
{
    text[0] = '\0';
    if (code >= 0 && code <= 10)
        strcpy(text, vdm_nameimpl::dataTypeNames[code]);
    else if (code >= 11 && code <= 74)
        sprintf(text, "Scalars%d", code - 10);
}

void vdm_DataTypeCode(const char* text, int* code)
{
    *code = -1;
    if (!text || !text[0])
        return;
    for (int i = 0; i <= 10; i++)
        if (strcmp(text, vdm_nameimpl::dataTypeNames[i]) == 0)
        {
            *code = i;
            return;
        }
    // Plain "Scalars" has already matched the table as type 10. The first digit must be 1 to 9, so
    // "Scalars012" is refused, and *end rejects trailing text as in "Scalars12x". "Scalars12"
    // gives 12 + 10 = 22, and 65 or more leaves -1.
    if (strncmp(text, "Scalars", 7) == 0 && text[7] >= '1' && text[7] <= '9')
    {
        char* end = NULL;
        long n = strtol(text + 7, &end, 10);
        if (*end == '\0' && n >= 1 && n <= 64)
            *code = (int)n + 10;
    }
}

int vdm_DataTypeNumValues(int code)
{
    if (code >= 0 && code <= 10)
        return vdm_nameimpl::dataTypeValues[code];
    if (code >= 11 && code <= 74)
        return code - 10;
    return 0;
}

void vdm_DataTypeCompLabel(int type, int comp, char* text)
{
    if (type >= 0 && type < 10)
    {
        // Components count from 1: type 1 with comp 3 gives "z", and comp 4 finds a NULL entry and
        // gives a blank. Types outside the label table are numbered instead, as "s4".
        const char* s = (comp >= 1 && comp <= 10) ? vdm_nameimpl::compLabels[type][comp - 1] : NULL;
        strcpy(text, s ? s : " ");
    }
    else
        sprintf(text, "s%d", comp);
}

// Picks a data type for n values under a prefix, starting from the prefix's own type. A vector
// prefix (3 components) keeps type 1 for 3 or 12 values, becomes 9 (SixDof) for 6, and falls back
// to 10 (Scalars) for 4, as 4 % 3 is not 0. A single value is type 0 whatever the prefix. A prefix
// with one component gets 10 for several values.
void vdm_DataTypeForValues(int prefix, int n, int* type)
{
    int t;
    vdm_DatasetPrefixType(prefix, &t);
    int c = vdm_nameimpl::prefixComps(t);
    if (t == 10 || n % c != 0)
        *type = n == 1 ? 0 : 10;
    else if (n == 1)
        *type = 0;
    else if (n == 6)
        *type = c == 3 ? 9 : (c == 1 ? 10 : t);
    else
        *type = c == 1 ? 10 : t;
}

// A text that matches no name gives 5, the code of "RealImaginary", so the result does not tell a
// failed lookup from that name. text goes straight into strcmp and must not be null.
void vdm_ComplexCode(const char* text, int* code)
{
    *code = 5;
    for (int i = 0; i <= 6; i++)
        if (strcmp(text, vdm_nameimpl::complexNames[i]) == 0)
        {
            *code = i;
            return;
        }
}

void vdm_ComplexName(int mode, char* text)
{
    // A negative mode has the name of its positive twin: -3 and 3 both give "Imaginary". Mode 0
    // gives an empty string, not the blank that stands in the table.
    if (mode < 0)
        mode = -mode;
    text[0] = '\0';
    if (mode >= 1 && mode <= 6)
        strcpy(text, vdm_nameimpl::complexNames[mode]);
}

void vdm_CategoryName(int category, char* text)
{
    text[0] = '\0';
    if (category >= 1 && category <= 10)
        strcpy(text, vdm_nameimpl::categoryNames[category]);
}

// A code without a row leaves text as it was, so a caller that wants a default puts it there
// beforehand.
void vdm_ModelGroupName(int code, char* text)
{
    for (const vdm_nameimpl::GroupName& g : vdm_nameimpl::groupNames)
        if (g.code == code)
        {
            strcpy(text, g.name);
            return;
        }
}

// Writes "key=value" for one key. RotorSpeed takes rvalue and ignores value; the others do the
// reverse. Section has words for three negative values, so code 7 with -2 gives "Section=TOP"
// while 5 gives "Section=5". A code out of range leaves text untouched.
void vdm_QualString(int code, int value, char* text, double rvalue)
{
    if (code < 0 || code >= VDM_NUMKEYQUAL)
        return;
    if (code == 2)
        sprintf(text, "RotorSpeed=%e", rvalue);
    else if (code == 7 && value >= -3 && value <= -1)
        sprintf(text, "Section=%s", value == -1 ? "BOT" : (value == -2 ? "TOP" : "MID"));
    else
        sprintf(text, "%s=%d", vdm_nameimpl::keyNames[code], value);
}

void vdm_QualParse(const char* text, int* num, int kinds[], int types[], int ivalues[],
                   float fvalues[])
{
    *num = 0;
    if (!text)
        return;
    // The loop runs over the keys, not over the text, so results come in table order:
    // "Node=12,Harmonic=3" yields Harmonic (1) first, then Node (3). Each key counts at most once,
    // so the arrays need room for VDM_NUMKEYQUAL entries.
    for (int k = 0; k < VDM_NUMKEYQUAL; k++)
    {
        const char* key = strstr(text, vdm_nameimpl::keyNames[k]);
        if (!key)
            continue;
        const char* eq = strchr(key, '=');
        if (!eq)
            continue;
        const char* comma = strchr(key, ',');
        char value[VDM_NAME_MAX];
        const char* start = eq + 1;
        // The value runs from behind '=' to the next comma or the end of the text. A comma that
        // comes before the '=' means that the '=' belongs to a later key, so the value is taken as
        // empty and reads as 0.
        size_t n = comma && comma > eq ? (size_t)(comma - start) : strlen(start);
        if (comma && comma < eq)
            n = 0;
        if (n >= sizeof(value))
            n = sizeof(value) - 1;
        memcpy(value, start, n);
        value[n] = '\0';
        int m = *num;
        kinds[m] = k;
        ivalues[m] = 0;
        fvalues[m] = 0.0f;
        if (k == 2)
        {
            types[m] = 2;
            float f = 0.0f;
            sscanf(value, "%e", &f);
            fvalues[m] = f;
        }
        else
        {
            types[m] = 1;
            long v = strtol(value, NULL, 10);
            // long may be wider than int, so the number is clamped instead of being cut to its low
            // bits.
            ivalues[m] = v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : (int)v);
        }
        *num = m + 1;
    }
}

void vdm_NameQual(const char* name, char* base, int* id1, int* id2, int* id3)
{
    *id1 = *id2 = *id3 = 0;
    base[0] = '\0';
    if (!name)
        return;
    size_t len = strlen(name);
    // A longer name is cut so that base, which the caller gives VDM_NAME_MAX bytes, can hold it
    // with its terminator.
    if (len >= VDM_NAME_MAX)
        len = VDM_NAME_MAX - 1;
    const char* lastdot = NULL;
    for (size_t i = 0; i < len; i++)
        if (name[i] == '.')
            lastdot = name + i;
    // Only a colon in the last component starts the ids. In "A:1.B:2:3" the base is "A:1.B" and
    // the ids are 2 and 3.
    const char* from = lastdot ? lastdot : name;
    const char* colon = NULL;
    for (const char* s = from; s < name + len; s++)
        if (*s == ':')
        {
            colon = s;
            break;
        }
    size_t blen = colon ? (size_t)(colon - name) : len;
    memcpy(base, name, blen);
    base[blen] = '\0';
    if (!colon)
        return;
    int* ids[3] = {id1, id2, id3};
    const char* s = colon + 1;
    const char* end = name + len;
    // Any single character after the digits counts as a separator, and a missing number stays 0:
    // "A::7" gives id1 0 and id2 7.
    for (int k = 0; k < 3 && s < end; k++)
    {
        s = vdm_nameimpl::readDigits(s, ids[k]);
        if (s >= end)
            break;
        s++; /* the separator */
    }
}

// Works on a private copy, cutting it into strings as it goes: ids, "HIST.", prefix, bracket list,
// middle components, location. "STRESS.[A,B].SEC.TOP.EEN:4" gives prefixtext "STRESS", section -2,
// enttype 2, subtype 1 and id1 4, with A and B in qual or otherqual. All outputs are reset first,
// so a null or overlong name leaves zeros, empty strings and prefix -1.
void vdm_DatasetParseName(const char* name, char* prefixtext, int* hist, int* prefix,
                          int* nqual, int qual[], char* otherqual, int* imag, int* section,
                          char* middle, int* enttype, int* subtype, int* id1, int* id2, int* id3)
{
    prefixtext[0] = '\0';
    otherqual[0] = '\0';
    middle[0] = '\0';
    *hist = 0;
    *prefix = -1;
    *nqual = 0;
    *imag = 0;
    *section = 0;
    *enttype = 0;
    *subtype = 0;
    *id1 = *id2 = *id3 = 0;
    if (!name)
        return;
    size_t len = strlen(name);
    if (len >= VDM_NAME_MAX)
        return;
    char buf[VDM_NAME_MAX];
    memcpy(buf, name, len + 1);

    /* the ids: after the first ':' of the last component */
    char* numbers = NULL;
    // The ids are cut off before anything else is split, so that the last component compares equal
    // to a bare suffix. Starting from the last dot leaves colons in earlier components alone.
    char* lastdot = strrchr(buf, '.');
    char* colon = strchr(lastdot ? lastdot : buf, ':');
    if (colon)
    {
        *colon = '\0';
        numbers = colon + 1;
    }
    char* s = buf;
    if (strncmp(s, "HIST.", 5) == 0)
    {
        *hist = 1;
        s += 5;
    }
    char* dot = strchr(s, '.');
    if (!dot)
    {
        vdm_DatasetPrefixCode(s, prefix);
        strcpy(prefixtext, buf);
        return;
    }
    *dot = '\0';
    vdm_DatasetPrefixCode(s, prefix);
    // Copies from the start of buf, not from s, so prefixtext keeps a leading "HIST." although the
    // lookup was made without it.
    strcpy(prefixtext, buf);
    s = dot + 1;

    vdm_nameimpl::Text other = {otherqual, 0, VDM_NAME_MAX};
    int nfree = 0;
    if (*s == '[')
    {
        char* close = strchr(s, ']');
        char* item = s + 1;
        char* listend = close ? close : s + strlen(s);
        for (;;)
        {
            char* comma = item;
            while (comma < listend && *comma != ',')
                comma++;
            // comma may stand on a ',' , on the closing ']' or on the terminator. The character is
            // put back after the item is used, because the scan goes on from there.
            char saved = *comma;
            *comma = '\0';
            // qual takes at most VDM_MAXQUAL codes. Names beyond that go to otherqual with the
            // unknown ones, joined by commas, so they are kept as text.
            int code = *nqual < VDM_MAXQUAL ? vdm_nameimpl::qualRow(item) : -1;
            if (code >= 0)
                qual[(*nqual)++] = code;
            else
            {
                if (nfree++ > 0)
                    other.add(",");
                other.add(item);
            }
            *comma = saved;
            if (comma >= listend)
                break;
            item = comma + 1;
        }
        if (!close)
            return; /* an open list swallows the rest: no location */
        s = close + 1;
        if (*s == '.')
            s++;
    }

    vdm_nameimpl::Text mid = {middle, 0, VDM_NAME_MAX};
    // Each component with a dot behind it is consumed here, and what is left in s at the end is
    // the location. For "P.a.b.N" middle becomes "a.b" and s ends as "N".
    for (;;)
    {
        char* d = strchr(s, '.');
        if (!d)
            break;
        *d = '\0';
        if (strcmp(s, "I") == 0)
            *imag = 1;
        else if (strcmp(s, "SEC") == 0)
        {
            // SEC takes the next component as its value, a word or a number. BOT, TOP and MID have
            // the same negative codes that vdm_QualString writes out. If nothing follows the
            // value, there is no location to read and the parse ends.
            char* sec = d + 1;
            char* d2 = strchr(sec, '.');
            if (d2)
                *d2 = '\0';
            if (strcmp(sec, "BOT") == 0)
                *section = -1;
            else if (strcmp(sec, "TOP") == 0)
                *section = -2;
            else if (strcmp(sec, "MID") == 0)
                *section = -3;
            else if (strcmp(sec, "ALL") == 0)
                *section = -4;
            else
            {
                long v = strtol(sec, NULL, 10);
                *section = v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : (int)v);
            }
            if (!d2)
                return;
            s = d2 + 1;
            continue;
        }
        else
        {
            if (mid.len > 0)
                mid.add(".");
            mid.add(s);
        }
        s = d + 1;
    }
    // A suffix that matches no row leaves enttype and subtype at 0, the same values as "T".
    for (const vdm_nameimpl::Location& l : vdm_nameimpl::locations)
        if (strcmp(s, l.suffix) == 0)
        {
            *enttype = l.type;
            *subtype = l.subtype;
            break;
        }
    if (numbers)
    {
        int* ids[3] = {id1, id2, id3};
        const char* p = numbers;
        for (int k = 0; k < 3 && *p; k++)
        {
            p = vdm_nameimpl::readDigits(p, ids[k]);
            if (!*p)
                break;
            p++;
        }
    }
}

void vdm_DatasetMakeName(int hist, int prefix, int nqual, const int qual[],
                         const char* otherqual, int cplx, int enttype, int subtype, int id1,
                         int id2, int id3, char* name)
{
    // Built in a local buffer and copied at the end, so name may be the same memory as otherqual.
    char body[VDM_NAME_MAX];
    vdm_nameimpl::Text t = {body, 0, VDM_NAME_MAX};
    body[0] = '\0';
    if (hist)
        t.add("HIST.");
    if (prefix >= 0 && prefix < VDM_NUMPREFIX)
        t.add(vdm_PrefixTable[prefix].name);
    int written = 0;
    for (int i = 0; i < nqual; i++)
    {
        if (qual[i] < 0 || qual[i] >= VDM_NUMQUAL)
            continue;
        // The first item written opens the list and later ones get a comma. Counting written
        // items, not i, keeps this right when a bad code is skipped, and without any item no
        // brackets appear.
        t.add(written++ ? "," : ".[");
        t.add(vdm_QualTable[qual[i]].name);
    }
    if (otherqual && otherqual[0])
    {
        t.add(written++ ? "," : ".[");
        t.add(otherqual);
    }
    if (written)
        t.add("]");
    // Codes 5 and 6, RealImaginary and MagnitudePhase, get no mark, like 0; any other value adds
    // the ".I" that the parser reads back as imag.
    if (cplx != 0 && cplx != 5 && cplx != 6)
        t.add(".I");
    const char* loc = "";
    switch (enttype)
    {
    case 0:
        loc = ".T";
        break;
    case 1:
        loc = ".N";
        break;
    case 2:
        loc = subtype ? ".EEN" : ".EE";
        break;
    case 3:
        loc = subtype ? ".EFN" : ".EF";
        break;
    case 4:
        loc = subtype == 0 ? ".E" : (subtype == 1 ? ".EL" : (subtype == 12 ? ".EIP" : ""));
        break;
    case 10:
        loc = ".D";
        break;
    case 13:
        loc = ".PCL";
        break;
    case 14:
        loc = ".MOD";
        break;
    case 15:
        loc = ".PNL";
        break;
    default:
        break;
    }
    t.add(loc);
    // The last nonzero id decides how many are written, and zeros before it are kept to hold the
    // positions: 3, 0, 7 gives ":3:0:7". Three ints of up to 11 characters, three colons and the
    // terminator need 37 bytes.
    char ids[48];
    if (id3)
        snprintf(ids, sizeof(ids), ":%-d:%-d:%-d", id1, id2, id3);
    else if (id2)
        snprintf(ids, sizeof(ids), ":%-d:%-d", id1, id2);
    else if (id1)
        snprintf(ids, sizeof(ids), ":%-d", id1);
    else
        ids[0] = '\0';
    t.add(ids);
    memcpy(name, body, t.len + 1);
}

// Puts the qualifier texts first, separated by ", ", and the prefix text last after a blank, as in
// "q1, q2 prefix". text is cleared before otherqual is read, so the two must not share a buffer.
void vdm_DatasetContentsText(int prefix, int nqual, const int qual[], const char* otherqual,
                             char* text)
{
    vdm_nameimpl::Text t = {text, 0, VDM_NAME_MAX};
    text[0] = '\0';
    for (int i = 0; i < nqual; i++)
    {
        if (qual[i] < 0 || qual[i] >= VDM_NUMQUAL)
            continue;
        if (t.len)
            t.add(", ");
        t.add(vdm_QualTable[qual[i]].text);
    }
    if (otherqual && otherqual[0])
    {
        if (t.len)
            t.add(", ");
        t.add(otherqual);
    }
    // The unknown prefix adds nothing to a text that already has qualifiers; its own text appears
    // only when there would be none at all.
    if (prefix == VDM_PREFIX_UNKNOWN)
    {
        if (t.len == 0)
            t.add(vdm_PrefixTable[prefix].text);
        return;
    }
    char desc[VDM_NAME_MAX];
    vdm_DatasetPrefixText(prefix, desc);
    if (t.len)
        t.add(" ");
    t.add(desc);
}

void vdm_DatasetDescription(int prefix, int nqual, const int qual[], const char* otherqual,
                            char* text)
{
    vdm_DatasetContentsText(prefix, nqual, qual, otherqual, text);
}

// kind uses the same numbers as types in vdm_QualParse, 1 for an integer and 2 for a real value; 0
// marks an index out of range.
void vdm_DatasetKeyName(int i, char* text, int* kind)
{
    if (i < 0 || i >= VDM_NUMKEYQUAL)
    {
        text[0] = '\0';
        *kind = 0;
        return;
    }
    strcpy(text, vdm_nameimpl::keyNames[i]);
    *kind = i == 2 ? 2 : 1; /* only RotorSpeed is real */
}

void vdm_DatasetPrefixNumComp(int code, int* num)
{
    int type = 0;
    // A code out of range comes back as type 0, so the result is then 1, as for a scalar.
    vdm_DatasetPrefixType(code, &type);
    *num = vdm_DataTypeNumValues(type);
}

void vdm_DataTypeCompName(int type, int j, char* text)
{
    vdm_DataTypeCompLabel(type, j, text);
}
