/* vdm_nasxdbtab.cpp - XDB element kinds and result tables. */
#include "vdm_nasxdbtab.h"

#include <string.h>

namespace vdm_nasxdbtab_detail
{
// Each row carries two spellings: the table name, blank-padded to eight characters ("CQD4    "),
// and the card name without padding ("CQUAD4"). Neither can be derived from the other, as "CCON
// " with "CONROD" and "CPLT    " with "PLOTEL" show. Lookups compare whole strings, so a new row
// needs its padding exact. The positive numbers in the third column are unique, but nine rows (the
// RBE, RROD, RBAR, RTRPLT, RJOINT and CELASnNL ones) share -1 there, so that column cannot serve
// as a key for them.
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
    {"CQD8    ", "CQUAD8", 3, 1, 2, 0, 3, VDM_NASXDB_SHELL, 10, 0, 17, 14},
    {"CROD    ", "CROD", 9, 1, 2, 0, 3, VDM_NASXDB_GENERIC, 0, 0, 0, 0},
    {"CSHR    ", "CSHEAR", 11, 1, 2, 0, 3, VDM_NASXDB_GENERIC, 0, 0, 0, 0},
    {"CTR6    ", "CTRIA6", 7, 1, 2, 0, 3, VDM_NASXDB_SHELL, 10, 9, 14, 8},
    {"CTX6    ", "CTRIAX6", 28, 1, 0, 2, 3, VDM_NASXDB_SHELL, 0, 0, 0, 8},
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
    {"CFASTP  ", "CFASTP", 68, 1, 2, 0, 5, VDM_NASXDB_LINE, 0, 0, 0, 0},
    {"CBUSH   ", "CBUSH", 47, 1, 2, 0, 3, VDM_NASXDB_LINE, 0, 0, 0, 4},
    {"RJOINT  ", "RJOINT", -1, 1, 0, 0, 4, VDM_NASXDB_GENERIC, 0, 0, 0, 0},
    {"CBUSH1D ", "CBUSH1D", 92, 1, 2, 0, 3, VDM_NASXDB_LINE, 0, 0, 0, 0},
    {"CBM3    ", "CBEAM3", 69, 1, 2, 0, 3, VDM_NASXDB_LINE, 12, 15, 18, 8},
    {"CELAS1NL", "CELAS1NL", -1, 1, 2, 0, 3, VDM_NASXDB_GENERIC, 0, 0, 0, 0},
    {"CELAS2NL", "CELAS2NL", -1, 1, 0, 0, 3, VDM_NASXDB_GENERIC, 0, 0, 0, 0},
};
} // namespace vdm_nasxdbtab_detail

// Looks a row up by its padded table name: "CBAR    " is found, "CBAR" gives null. The name must
// not be null, since it goes straight into strcmp. The result points into the constant table, so
// it stays valid for the whole run and is not to be freed.
const vdm_NASXDBElem* vdm_NASXDBElemFind(const char* table)
{
    const vdm_NASXDBElem* found = nullptr;
    // The scan runs to the end without stopping, so the last of several equal table names would
    // win. The table names are unique at present; a second row under a used name would hide the
    // earlier one here.
    for (const vdm_NASXDBElem& e : vdm_nasxdbtab_detail::kXdbElems)
        if (strcmp(e.table, table) == 0)
            found = &e;
    return found;
}

// Looks a row up by its unpadded card name, so "CQUAD4" is found and "CQD4    " is not. It is the
// counterpart of vdm_NASXDBElemFind and has the same rules for a null name and for the life of the
// result.
const vdm_NASXDBElem* vdm_NASXDBElemOfCard(const char* card)
{
    // Stops at the first match, while vdm_NASXDBElemFind keeps the last. The two agree on a row
    // only as long as both names stay unique in the table.
    for (const vdm_NASXDBElem& e : vdm_nasxdbtab_detail::kXdbElems)
        if (strcmp(e.card, card) == 0)
            return &e;
    return nullptr;
}

// The outer braces open an array of rows and the inner ones fill its first row of eight positions.
// Six are used here and the two zeros fill up the row; rows not written out are zero by the
// language's initialization rules.
#define XDB_NODE6                                                                                  \
    {                                                                                              \
        {                                                                                          \
            1, 2, 3, 4, 5, 6, 0, 0                                                                 \
        }                                                                                          \
    }
// Positions 7 to 12 follow directly on the six of XDB_NODE6. The rows with 5 or 6 in the third
// column have this as their last entry, so component k stands at k in the first set and at k + 6
// in the second: component 2 at 2 and 8.
#define XDB_IMAG6                                                                                  \
    {                                                                                              \
        {                                                                                          \
            7, 8, 9, 10, 11, 12, 0, 0                                                              \
        }                                                                                          \
    }
// One written zero clears the whole array. It stands in the last column of rows that have no
// second set of positions, and fills both sets of the closing row.
#define XDB_NONE                                                                                   \
    {                                                                                              \
        {                                                                                          \
            0                                                                                      \
        }                                                                                          \
    }
// The slots follow the order given for the shells, so xx, yy, zz and xy are read at 5, 13, 19 and
// 6. The order of the slots is fixed and the positions are not ascending, so sorting them would
// swap components.
#define XDB_SOLID                                                                                  \
    {                                                                                              \
        {                                                                                          \
            5, 13, 19, 6, 14, 20, 0, 0                                                             \
        }                                                                                          \
    }
/* the corners of a tetrahedron's record, after its centre */
/* the two fibres of a shell: xx, yy, (zz), xy of each */
#define XDB_SHELL2                                                                                 \
    {                                                                                              \
        {2, 3, 0, 4, 0, 0, 0, 0}, {0}, {0}, {0}, {0}, {0}, {0}, {0},                               \
        {                                                                                          \
            10, 11, 0, 12, 0, 0, 0, 0                                                              \
        }                                                                                          \
    }
// Four rows, one for each corner. Each is XDB_SOLID moved on by 21 positions per corner: xx is at
// 5 for the centre and at 26, 47, 68 and 89 for the corners, and yy at 13 goes to 34, 55, 76 and
// 97. A change to XDB_SOLID has to be carried into these rows by hand.
#define XDB_TETCORNERS                                                                             \
    {                                                                                              \
        {26, 34, 40, 27, 35, 41, 0, 0}, {47, 55, 61, 48, 56, 62, 0, 0},                            \
            {68, 76, 82, 69, 77, 83, 0, 0},                                                        \
        {                                                                                          \
            89, 97, 103, 90, 98, 104, 0, 0                                                         \
        }                                                                                          \
    }

// One table name may stand in several rows, each giving another dataset from the same records:
// "DISPR   " gives "D" from positions 1 to 6 and "PRES" from position 1, and "STETR   " gives
// centre values and corner values. The order of rows under one name matters, because
// vdm_NASXDBResultFind counts them. The "E" rows carry the number of the matching "S" row negated,
// 39 and -39 for CTETRA. In the shell rows the shift binds before the or, so 2 << 24 | 2 is
// 33554434. The row with a null table name ends the scan and must stay last.
const vdm_NASXDBResult vdm_NASXDBResults[] = {
    {"GPFV    ", nullptr, 0, 6, 0, "XF", "GPF", 13, 0, 0, XDB_NODE6, XDB_NONE},
    {"GPFV    ", nullptr, 0, 6, 0, "R", "GPF", 14, 0, 0, XDB_NODE6, XDB_NONE},
    {"GPFV    ", nullptr, 0, 6, 0, "R", "MPC GPF", 15, 0, 0, XDB_NODE6, XDB_NONE},
    {"GPFV    ", "", 0, 6, 0, "EN_FORC", nullptr, 16, 1, 0, XDB_NODE6, XDB_NONE},
    {"GPFVRI  ", nullptr, 5, 6, 0, "XF", "GPF", 13, 0, 0, XDB_NODE6, XDB_IMAG6},
    {"GPFVRI  ", nullptr, 5, 6, 0, "R", "GPF", 14, 0, 0, XDB_NODE6, XDB_IMAG6},
    {"GPFVRI  ", nullptr, 5, 6, 0, "R", "MPC GPF", 15, 0, 0, XDB_NODE6, XDB_IMAG6},
    {"GPFVRI  ", "", 5, 6, 0, "EN_FORC", nullptr, 16, 1, 0, XDB_NODE6, XDB_IMAG6},
    {"GPFVMP  ", nullptr, 6, 6, 0, "XF", "GPF", 13, 0, 0, XDB_NODE6, XDB_IMAG6},
    {"GPFVMP  ", nullptr, 6, 6, 0, "R", "GPF", 14, 0, 0, XDB_NODE6, XDB_IMAG6},
    {"GPFVMP  ", nullptr, 6, 6, 0, "R", "MPC GPF", 15, 0, 0, XDB_NODE6, XDB_IMAG6},
    {"GPFVMP  ", "", 6, 6, 0, "EN_FORC", nullptr, 16, 1, 0, XDB_NODE6, XDB_IMAG6},
    {"DISPR   ", nullptr, 0, 6, 0, "D", nullptr, 9, 0, 0, XDB_NODE6, XDB_NONE},
    {"DISPR   ", nullptr, 0, 1, 0, "PRES", nullptr, 10, 0, 0, {{1}}, XDB_NONE},
    {"DISPRI  ", nullptr, 5, 6, 0, "D", nullptr, 9, 0, 0, XDB_NODE6, XDB_IMAG6},
    {"DISPMP  ", nullptr, 6, 6, 0, "D", nullptr, 9, 0, 0, XDB_NODE6, XDB_IMAG6},
    {"VELOR   ", nullptr, 0, 6, 0, "V", nullptr, 9, 0, 0, XDB_NODE6, XDB_NONE},
    {"ACCER   ", nullptr, 0, 6, 0, "A", nullptr, 9, 0, 0, XDB_NODE6, XDB_NONE},
    {"SPCFR   ", nullptr, 0, 6, 0, "R", nullptr, 0, 0, 0, XDB_NODE6, XDB_NONE},
    {"STETR   ", "CTETRA", 0, 6, 39, "S", nullptr, 0, 0, 0, XDB_SOLID, XDB_NONE},
    {"STETR   ", "CTETRA", 0, 6, 39, "S", nullptr, 0, 1, 0, XDB_TETCORNERS, XDB_NONE},
    {"SQD4R   ", "CQUAD4", 0, 6, 0, "S", nullptr, 0, 0, 2 << 24 | 2, XDB_SHELL2, XDB_NONE},
    {"STR3R   ", "CTRIA3", 0, 6, 0, "S", nullptr, 0, 0, 2 << 24 | 2, XDB_SHELL2, XDB_NONE},
    {"SHEXR   ", "CHEXA", 0, 6, 67, "S", nullptr, 0, 0, 0, XDB_SOLID, XDB_NONE},
    {"SPENR   ", "CPENTA", 0, 6, 68, "S", nullptr, 0, 0, 0, XDB_SOLID, XDB_NONE},
    {"ETETR   ", "CTETRA", 0, 6, -39, "E", nullptr, 0, 0, 0, XDB_SOLID, XDB_NONE},
    {"ETETR   ", "CTETRA", 0, 6, -39, "E", nullptr, 0, 1, 0, XDB_TETCORNERS, XDB_NONE},
    {"EHEXR   ", "CHEXA", 0, 6, -67, "E", nullptr, 0, 0, 0, XDB_SOLID, XDB_NONE},
    {"EPENR   ", "CPENTA", 0, 6, -68, "E", nullptr, 0, 0, 0, XDB_SOLID, XDB_NONE},
    {nullptr, nullptr, 0, 0, 0, nullptr, nullptr, 0, 0, 0, XDB_NONE, XDB_NONE},
};

// Gives the index of the n-th row with this table name, counting from 1, or -1 when there are
// fewer. A caller can ask for n = 1, 2 and so on until -1 to get every dataset of a table. For
// "DISPR   " that is 12, then 13, then -1. The name has to be padded to eight characters. An index
// is only a place in the table, so it shifts when a row is inserted before it.
int vdm_NASXDBResultFind(const char* table, int n)
{
    int seen = 0;
    // The name test comes first, so seen advances only on rows of this table and not on every row
    // passed. Since seen is at least 1 when it is compared, an n of zero or less matches nothing.
    for (int r = 0; vdm_NASXDBResults[r].table; r++)
        if (strcmp(vdm_NASXDBResults[r].table, table) == 0 && ++seen == n)
            return r;
    // Reached for an unknown table as well as for an n past its last row; the caller cannot tell
    // the two apart.
    return -1;
}

/* the row macros stay in this file (unity builds join sources) */
#undef XDB_NODE6
#undef XDB_IMAG6
#undef XDB_NONE
#undef XDB_SOLID
#undef XDB_SHELL2
#undef XDB_TETCORNERS
