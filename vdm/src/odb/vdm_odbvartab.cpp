/* vdm_odbvartab.cpp - database output names to kit result names: the
 * variable table, the whole-element and whole-model tables, the rule for
 * names no row knows, and the qualifier and data-type adjustments. */
#include "vdm_odb_impl.h"

#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vut_string.h"

#include <stdio.h>
#include <string.h>

namespace vdm_odbvartab_detail
{
// clang-format off
enum Prefix
{
    // The numbers are written out because they are result codes passed on as they are, not
    // positions in a sequence.
    X = 0, D = 1, XF = 2, R = 3, V = 4, A = 5, HEAT_FLUX = 6, DENS = 8, TEMP = 15, TF = 18,
    PRES = 19, ELEC_POT = 21, VOLUME = 26, UNKNOWN = 28, E = 30, S = 35, THICKNESS = 39,
    SDV = 47, SE_DENSITY = 51, KE_DENSITY = 60, VOID_RATIO = 69, ELEC_FLUX = 80,
    R_HEAT_FLOW = 81, SFM = 94, SEK = 95, KE = 97, SE = 98, STAT = 108, E_RATE = 113,
    XF_HEAT_FLOW = 119, GAP = 144, EN_FORC = 145, EN_FLUX = 146, TRAC = 165, DELETED = 178,
    FORCE = 183
};
// QX is 0 and a real qualifier, so zero cannot stand for an empty slot.
enum Qual
{
    QX = 0, QY = 1, MAG = 3, VONMISES = 10, MAXIMUM = 26, TOT = 29, REL = 31, EQUIV = 33,
    PLAST = 34, CREEP = 35, THERMAL = 36, ELAST = 37, INELAST = 38, LOG = 43, TRESCA = 44,
    SWELLING = 49, NORMAL = 51, SHEAR = 52, RMS = 54, NOM = 55, PORE = 61, CONTACT = 63,
    MEAMPRES = 96, DISSIPATED = 118
};
// Fills an unused qualifier slot; being negative, it is skipped by numQual.
const int none = -1;

// Wraps the two qualifiers in the braces of their array member. The arguments follow the member
// order of vdm_OdbVariable, because the rows are initialized by position.
#define ROW(n, p, c, st, f, vk, t, q1, q2, ck) {n, p, c, st, f, vk, t, {q1, q2}, ck}
// vdm_odb_LookupVariable compares whole names, so "S" may stand before "SF" without hiding it. It
// returns the row's index, so inserting a row shifts the indices of the rows after it. If a name
// were entered twice, only the first row would be found.
const vdm_OdbVariable rows[] = {
    ROW("RS", S, 6, 0, 1, 0, "", RMS, none, 0),
    ROW("RE", E, 6, 2, 1, 0, "", RMS, none, 0),
    ROW("S", S, 6, 0, 1, 0, "", none, none, 0),
    ROW("E", E, 6, 2, 1, 0, "", none, none, 0),
    ROW("SF", SFM, 8, 0, 1, 0, "", none, none, -1),
    ROW("SM", SFM, 8, 0, 4, 0, "", none, none, -1),
    ROW("SE", SEK, 8, 2, 1, 0, "", none, none, -1),
    ROW("SK", SEK, 8, 2, 4, 0, "", none, none, -1),
    ROW("ELSE", SE, 1, 0, 1, 0, "", none, none, 0),
    ROW("ESEDEN", SE_DENSITY, 1, 0, 1, 0, "", ELAST, none, 0),
    ROW("EE", E, 6, 2, 1, 0, "", ELAST, none, 0),
    ROW("LE", E, 6, 2, 1, 0, "", LOG, none, 0),
    ROW("NE", E, 6, 2, 1, 0, "", NOM, none, 0),
    ROW("ER", E_RATE, 6, 2, 1, 0, "", none, none, 0),
    ROW("PE", E, 6, 2, 1, 0, "", PLAST, none, 0),
    ROW("CE", E, 6, 2, 1, 0, "", CREEP, none, 0),
    ROW("PEEQ", E, 1, 0, 1, 0, "", EQUIV, PLAST, 0),
    ROW("PEMAG", E, 1, 0, 1, 0, "", MAG, PLAST, 0),
    ROW("PENER", SE_DENSITY, 1, 0, 1, 1, "", DISSIPATED, PLAST, 0),
    ROW("CEEQ", E, 1, 0, 1, 0, "", EQUIV, CREEP, 0),
    ROW("CEMAG", E, 1, 0, 1, 0, "", MAG, CREEP, 0),
    ROW("CENER", SE_DENSITY, 1, 0, 1, 1, "", DISSIPATED, CREEP, 0),
    ROW("CESW", E, 1, 0, 1, 0, "", MAG, SWELLING, 0),
    ROW("THE", E, 6, 2, 1, 0, "", THERMAL, none, 0),
    ROW("MISES", S, 1, 0, 1, 0, "", VONMISES, none, 0),
    ROW("TRESC", S, 1, 0, 1, 0, "", TRESCA, none, 0),
    ROW("PRESS", S, 1, 0, 1, 0, "", MEAMPRES, none, 0),
    ROW("VOIDR", VOID_RATIO, 1, 0, 1, 0, "", none, none, 0),
    ROW("STH", THICKNESS, 1, 0, 1, 0, "", none, none, 0),
    ROW("HFL", HEAT_FLUX, 3, 0, 1, 0, "", none, none, 0),
    ROW("EFLX", ELEC_FLUX, 3, 0, 1, 0, "", none, none, 0),
    ROW("NFORC1", EN_FORC, 6, 0, 1, 1, "", none, none, 0),
    ROW("NFORC2", EN_FORC, 6, 0, 2, 1, "", none, none, 0),
    ROW("NFORC3", EN_FORC, 6, 0, 3, 1, "", none, none, 0),
    ROW("NFORC4", EN_FORC, 6, 0, 4, 1, "", none, none, 0),
    ROW("NFORC5", EN_FORC, 6, 0, 5, 1, "", none, none, 0),
    ROW("NFORC6", EN_FORC, 6, 0, 6, 1, "", none, none, 0),
    ROW("NFLUX1", EN_FLUX, 3, 0, 1, 1, "", none, none, 0),
    ROW("NFLUX2", EN_FLUX, 3, 0, 2, 1, "", none, none, 0),
    ROW("NFLUX3", EN_FLUX, 3, 0, 3, 1, "", none, none, 0),
    ROW("TEMP", TEMP, 1, 0, 1, 1, "", none, none, 0),
    ROW("ENER", SE_DENSITY, 1, 0, 1, 1, "", none, none, 0),
    ROW("POR", PRES, 1, 0, 1, 1, "", PORE, none, 0),
    ROW("IE", E, 6, 2, 1, 0, "", TOT, INELAST, 0),
    ROW("VVF", VOID_RATIO, 1, 0, 1, 1, "Volume", none, none, 0),
    ROW("VVFN", VOID_RATIO, 1, 0, 1, 1, "Nucleation", none, none, 0),
    ROW("VVFG", VOID_RATIO, 1, 0, 1, 1, "Growth", none, none, 0),
    ROW("MISESMAX", S, 1, 0, 1, 0, "", VONMISES, MAXIMUM, 0),
    ROW("RD", DENS, 1, 0, 1, 1, "", REL, none, 0),
    ROW("COORD", X, 3, 0, 1, 0, "", none, none, 0),
    ROW("IVOL", VOLUME, 1, 0, 1, 0, "", none, none, 0),
    ROW("RU", D, 6, 0, 1, 3, "", RMS, none, -1),
    ROW("RUR", D, 6, 0, 4, 3, "", RMS, none, -1),
    ROW("RV", V, 6, 0, 1, 3, "", RMS, none, -1),
    ROW("RVR", V, 6, 0, 4, 3, "", RMS, none, -1),
    ROW("RA", A, 6, 0, 1, 3, "", RMS, none, -1),
    ROW("RAR", A, 6, 0, 4, 3, "", RMS, none, -1),
    ROW("RRF", R, 6, 0, 1, 3, "", RMS, none, -1),
    ROW("RRM", R, 6, 0, 4, 3, "", RMS, none, -1),
    ROW("U", D, 6, 0, 1, 3, "", none, none, -1),
    ROW("UT", D, 6, 0, 1, 3, "", none, none, -1),
    ROW("UR", D, 6, 0, 4, 3, "", none, none, -1),
    ROW("V", V, 6, 0, 1, 3, "", none, none, -1),
    ROW("VT", V, 6, 0, 1, 3, "", none, none, -1),
    ROW("VR", V, 6, 0, 4, 3, "", none, none, -1),
    ROW("A", A, 6, 0, 1, 3, "", none, none, -1),
    ROW("AT", A, 6, 0, 1, 3, "", none, none, -1),
    ROW("AR", A, 6, 0, 4, 3, "", none, none, -1),
    ROW("RF", R, 6, 0, 1, 3, "", none, none, -1),
    ROW("RM", R, 6, 0, 4, 3, "", none, none, -1),
    ROW("RT", R, 6, 0, 1, 3, "", none, none, -1),
    ROW("CF", XF, 6, 0, 1, 3, "", none, none, -1),
    ROW("CM", XF, 6, 0, 4, 3, "", none, none, -1),
    ROW("TF", TF, 6, 0, 1, 3, "", none, none, -1),
    ROW("NT", TEMP, 1, 0, 1, 1, "", none, none, 0),
    ROW("NT11", TEMP, 1, 0, 1, 1, "", none, none, 0),
    ROW("NT12", TEMP, 1, 0, 1, 1, "NT12", none, none, 0),
    ROW("NT13", TEMP, 1, 0, 1, 1, "NT13", none, none, 0),
    ROW("NT14", TEMP, 1, 0, 1, 1, "NT14", none, none, 0),
    ROW("NT15", TEMP, 1, 0, 1, 1, "NT15", none, none, 0),
    ROW("NT16", TEMP, 1, 0, 1, 1, "NT16", none, none, 0),
    ROW("NT17", TEMP, 1, 0, 1, 1, "NT17", none, none, 0),
    ROW("NT18", TEMP, 1, 0, 1, 1, "NT18", none, none, 0),
    ROW("NT19", TEMP, 1, 0, 1, 1, "NT19", none, none, 0),
    ROW("RFL", R_HEAT_FLOW, 1, 0, 1, 1, "", none, none, 0),
    ROW("RFL11", R_HEAT_FLOW, 1, 0, 1, 1, "", none, none, 0),
    ROW("CFL", XF_HEAT_FLOW, 1, 0, 1, 1, "", none, none, 0),
    ROW("CFL11", XF_HEAT_FLOW, 1, 0, 1, 1, "", none, none, 0),
    ROW("EPOT", ELEC_POT, 1, 0, 1, 1, "", none, none, 0),
    ROW("CSHEAR1", TRAC, 1, 0, 1, 1, "", CONTACT, QX, 1),
    ROW("CSHEAR2", TRAC, 1, 0, 1, 1, "", CONTACT, QY, 1),
    ROW("CPRESS", PRES, 1, 0, 1, 1, "", CONTACT, none, 1),
    ROW("CSLIP1", GAP, 1, 0, 1, 1, "", CONTACT, QX, 1),
    ROW("CSLIP2", GAP, 1, 0, 1, 1, "", CONTACT, QY, 1),
    ROW("COPEN", GAP, 1, 0, 1, 1, "", CONTACT, NORMAL, 2),
    ROW("CNORMF", FORCE, 3, 0, 1, 3, "", CONTACT, NORMAL, 3),
    ROW("CSHEARF", FORCE, 3, 0, 1, 3, "", CONTACT, SHEAR, 3),
    ROW("CSTATUS", STAT, 1, 0, 1, 1, "", CONTACT, none, 4),
    ROW("RM3", R, 6, 0, 6, 1, "", none, none, -1),
    ROW("UR3", D, 6, 0, 6, 1, "", none, none, -1),
    ROW("VR3", V, 6, 0, 6, 1, "", none, none, -1),
    ROW("AR3", A, 6, 0, 6, 1, "", none, none, -1),
};
#undef ROW
// clang-format on

const int numRows = (int)(sizeof rows / sizeof rows[0]);

// Separate from the main table because the same name can carry other attributes here: ESEDEN has
// the ELAST qualifier in the main table and none in this one. The length is written by hand in
// vdm_odbWholeElemTable and must change with the rows.
const vdm_OdbVariable wholeElem[] = {
    {"ELSE", SE, 1, 0, 1, 0, "", {none, none}, 0},
    {"ELKE", KE, 1, 0, 1, 0, "", {none, none}, 0},
    {"EVOL", VOLUME, 1, 0, 1, 0, "", {none, none}, 0},
    {"ESEDEN", SE_DENSITY, 1, 0, 1, 0, "", {none, none}, 0},
    {"EKEDEN", KE_DENSITY, 1, 0, 1, 0, "", {none, none}, 0},
    {"STATUS", DELETED, 1, 0, 1, 0, "", {none, none}, 0},
};

// The length is written by hand in vdm_odbWholeModelTable and must change with the rows.
const vdm_OdbVariable wholeModel[] = {
    {"ALLKE", KE, 1, 0, 1, 0, "", {none, none}, 0},
    {"ALLSE", SE, 1, 0, 1, 0, "", {none, none}, 0},
};
} // namespace vdm_odbvartab_detail

// Counts the slots in use. Readers take the first numQual() entries, so the first slot must be
// filled before the second. CSHEAR1 with {63, 0} gives 2, RS with {54, -1} gives 1.
int vdm_OdbVariable::numQual() const
{
    using namespace vdm_odbvartab_detail;
    return (qual[0] >= 0) + (qual[1] >= 0);
}

// Hands out the static table itself, which the caller must not free. The length follows the rows
// by sizeof, and an index from vdm_odb_LookupVariable applies to this array.
const vdm_OdbVariable* vdm_odbVariableTable(int* n)
{
    using namespace vdm_odbvartab_detail;
    *n = numRows;
    return rows;
}

// The count is a literal and has to match the rows of wholeElem.
const vdm_OdbVariable* vdm_odbWholeElemTable(int* n)
{
    using namespace vdm_odbvartab_detail;
    *n = 6;
    return wholeElem;
}

// The count is a literal and has to match the rows of wholeModel.
const vdm_OdbVariable* vdm_odbWholeModelTable(int* n)
{
    using namespace vdm_odbvartab_detail;
    *n = 2;
    return wholeModel;
}

// Returns the row index for an output name, or -1 when no row fits; in that case text is left
// unwritten and the caller must not read it. A null name is looked up as an empty one.
// "VVF_OUTPUT" finds the VVF row and gives the text "Volume,Filtered", while "S_OUTPUT" finds S
// and gives "Filtered".
int vdm_odb_LookupVariable(const char* name, char text[81])
{
    using namespace vdm_odbvartab_detail;
    char w[256];
    snprintf(w, sizeof w, "%s", name ? name : "");
    size_t len = strlen(w);
    bool filtered = false;
    // The name must be longer than the suffix, so "_OUTPUT" alone is not cut down to nothing.
    if (len > 7 && strcmp(w + len - 7, "_OUTPUT") == 0)
    {
        w[len - 7] = '\0';
        filtered = true;
    }
    for (int r = 0; r < numRows; r++)
    {
        const size_t n = strlen(rows[r].name);
        // The row's name must be followed by the end or a blank. "SF" is thus refused by row S,
        // while "S" followed by a blank and more text is accepted. Reading w[n] stays inside the
        // string because its first n characters have already matched.
        if (strncmp(w, rows[r].name, n) != 0 || (w[n] != '\0' && w[n] != ' '))
            continue;
        snprintf(text, 81, "%s", rows[r].text);
        if (filtered)
        {
            // The suffix goes after the row's own text and is cut to what remains of the 81
            // characters.
            const size_t t = strlen(text);
            snprintf(text + t, 81 - t, "%s", t ? ",Filtered" : "Filtered");
        }
        return r;
    }
    return -1;
}

// Gives a prefix and text to a name without a row, in three cases. A name containing "Extrap. "
// gets prefix -1 and no text; one beginning with SDV gets the SDV prefix and keeps its full name
// as text, so "SDV12" stays "SDV12"; the others get UNKNOWN and a cleaned name, so "MY VAR:A.1"
// becomes "MY_VAR_A_1".
void vdm_odb_UnknownVariable(const char* name, char text[81], int* prefix)
{
    using namespace vdm_odbvartab_detail;
    const char* n = name ? name : "";
    if (strstr(n, "Extrap. "))
    {
        *prefix = -1;
        text[0] = '\0';
        return;
    }
    if (strncmp(n, "SDV", 3) == 0)
    {
        *prefix = SDV;
        snprintf(text, 81, "%s", n);
        return;
    }
    *prefix = UNKNOWN;
    char w[256];
    snprintf(w, sizeof w, "%s", n);
    // Must run before the shortening below, which relies on there being no blanks.
    for (char* c = w; *c; c++)
        if (*c == ' ' || *c == '.' || *c == ':')
            *c = '_';
    /* no blanks are left, so this keeps the first 20 characters */
    vut_copyShorten(w, 20, text);
    // Caps the text at 20 characters and terminates it, whatever the copy left at that position.
    text[20] = '\0';
}

// Appends a qualifier code and its text. The incoming list may be a constant table row, so it is
// copied into the caller's buffer and *qual is pointed there; the buffer must outlive the use of
// *qual. For example {63, 0} with code 29 becomes {63, 0, 29} and the count goes from 2 to 3.
void vdm_odb_AddQualifier(int* nqual, const int** qual, char text[81], const char* extra, int code,
                          int buffer[4])
{
    using namespace vdm_odbvartab_detail;
    // The buffer holds four codes, so at most three are kept before the new one. With four already
    // present, the last one is replaced.
    const int n = *nqual < 3 ? *nqual : 3;
    for (int i = 0; i < n; i++)
        buffer[i] = (*qual)[i];
    buffer[n] = code;
    *nqual = n + 1;
    *qual = buffer;
    const size_t t = strlen(text);
    // A comma is set only between two texts: "NT12" and "A" give "NT12,A", while an empty text
    // gives just "A".
    snprintf(text + t, 81 - t, "%s%s", t ? "," : "", extra);
}

// Adjusts only datasets whose name had no row; table variables keep the type they were given. Type
// 3 sets data type 1, types 5 to 9 set data type 2, and other types leave the dataset as it is. A
// null dataset is ignored.
void vdm_odb_SetUnknownType(int prefix, int type, vdm_Dataset* ds)
{
    using namespace vdm_odbvartab_detail;
    if (prefix != UNKNOWN || !ds)
        return;
    if (type == 3)
    {
        vdm_DatasetSetDataType(ds, 1);
        vdm_DatasetSetInt(ds, 1, 1);
    }
    else if (type >= 5 && type <= 9)
    {
        vdm_DatasetSetDataType(ds, 2);
        vdm_DatasetSetInt(ds, 1, 2);
    }
}

// Translates a side number, counted from 1, into the kit's face number for the shape. Zero means
// there is no such face, and it is also the answer for a shape or side out of range.
int vdm_odb_SolidFace(int shape, int side)
{
    // Rows are indexed by shape, columns by side minus 1. The order differs between shapes: for
    // shape 7, sides 4, 5 and 6 become faces 6, 4 and 5, while for shape 4, sides 3 and 4 change
    // places.
    static const int faces[8][6] = {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {1, 2, 3, 0, 0, 0},
                                    {1, 2, 3, 4, 0, 0}, {1, 2, 4, 3, 0, 0}, {0, 0, 0, 0, 0, 0},
                                    {1, 2, 3, 5, 4, 0}, {1, 2, 3, 6, 4, 5}};
    // Checked before the lookup, since either number would otherwise index outside the table.
    if (shape < 0 || shape > 7 || side < 1 || side > 6)
        return 0;
    return faces[shape][side - 1];
}
