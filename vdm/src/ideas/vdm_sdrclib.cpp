/* vdm_sdrclib.cpp - the universal file reader: the library object, the
 * open scan, the mesh, coordinate systems, header, units, property tables
 * and groups, the finished model and the model datasets. */
#include "vdm_sdrclib.h"
#include "vdm_sdrclib_impl.h"

#include "vdm_connorder.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_casedef.h"
#include "vdm_gather.h"
#include "vdm_globdef.h"
#include "vdm_loaddef.h"
#include "vdm_library.h"
#include "vdm_meshdef.h"
#include "vdm_modelparam.h"
#include "vdm_propdef.h"
#include "vdm_readutil.h"
#include "vdm_setdef.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_eprop.h"
#include "vis_gprop.h"
#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vis_jacobian.h"
#include "vis_lcase.h"
#include "vis_mprop.h"
#include "vis_rcase.h"
#include "vis_modelwriters.h"
#include "vis_natcoords.h"
#include "vis_sdrclwt.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"
#include "vis_units.h"
#include "vis_uprop.h"
#include "vsy_hashtable.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vdm_sdrclibimpl
{
/* descriptor row: shape, maxi, maxj, maxk, feature, planar kind, variant,
   element system code */
struct DescRow
{
    // addElement unpacks the row by position: v[0] to v[5] become shape, maxi, maxj, maxk, feature
    // and planar, v[7] becomes syscode, and v[6] is only the starting variant, which
    // vdm_SDRCSolidOrder may replace for a solid.
    int v[8];
};

// Both ends of the range are included: the entry {21, 23, ...} fills the rows 21, 22 and 23 of the
// table descRow builds.
struct DescEntry
{
    int first, last;
    DescRow row;
};

/* ranges of descriptor ids that share a row */
const DescEntry kDesc[] = {
    {1, 1, {{0, 0, 0, 0, 10, 0, 0, 0}}},     {11, 11, {{1, 0, 0, 0, 5, 0, 0, 0}}},
    {21, 23, {{1, 0, 0, 0, 4, 0, 0, 0}}},    {24, 24, {{1, 3, 0, 0, 4, 0, 0, 0}}},
    {25, 25, {{1, 4, 0, 0, 4, 0, 0, 0}}},    {31, 32, {{1, 0, 0, 0, 4, 0, 0, 0}}},
    {41, 41, {{2, 0, 0, 0, 1, 2, 0, 0}}},    {42, 42, {{2, 3, 0, 0, 1, 2, 1, 0}}},
    {43, 43, {{2, 4, 0, 0, 1, 2, 2, 0}}},    {44, 44, {{3, 0, 0, 0, 1, 2, 0, 0}}},
    {45, 45, {{3, 3, 0, 0, 1, 2, 1, 0}}},    {46, 46, {{3, 4, 0, 0, 1, 2, 2, 0}}},
    {51, 51, {{2, 0, 0, 0, 1, 1, 0, 0}}},    {52, 52, {{2, 3, 0, 0, 1, 1, 1, 0}}},
    {53, 53, {{2, 4, 0, 0, 1, 1, 2, 0}}},    {54, 54, {{3, 0, 0, 0, 1, 1, 0, 0}}},
    {55, 55, {{3, 3, 0, 0, 1, 1, 1, 0}}},    {56, 56, {{3, 4, 0, 0, 1, 1, 2, 0}}},
    {61, 61, {{2, 0, 0, 0, 2, 0, 0, -9}}},   {62, 62, {{2, 3, 0, 0, 2, 0, 1, -9}}},
    {63, 63, {{2, 4, 0, 0, 2, 0, 2, -9}}},   {64, 64, {{3, 0, 0, 0, 2, 0, 0, -1}}},
    {65, 65, {{3, 3, 0, 0, 2, 0, 1, -1}}},   {66, 66, {{3, 4, 0, 0, 2, 0, 2, -1}}},
    {71, 71, {{3, 0, 0, 0, 3, 0, 0, 0}}},    {72, 72, {{2, 3, 0, 0, 3, 0, 1, 0}}},
    {73, 73, {{2, 4, 0, 0, 3, 0, 2, 0}}},    {74, 74, {{2, 0, 0, 0, 3, 0, 0, 0}}},
    {75, 75, {{3, 3, 0, 0, 3, 0, 1, 0}}},    {76, 76, {{3, 4, 0, 0, 3, 0, 2, 0}}},
    {81, 81, {{2, 0, 0, 0, 1, 3, 0, 0}}},    {82, 82, {{2, 3, 0, 0, 1, 3, 1, 0}}},
    {84, 84, {{3, 0, 0, 0, 1, 3, 0, 0}}},    {85, 85, {{3, 3, 0, 0, 1, 3, 1, 0}}},
    {91, 91, {{2, 0, 0, 0, 2, 0, 0, -9}}},   {92, 92, {{2, 3, 0, 0, 2, 0, 1, -9}}},
    {93, 93, {{2, 4, 0, 0, 2, 0, 2, -9}}},   {94, 94, {{3, 0, 0, 0, 2, 0, 0, -1}}},
    {95, 95, {{3, 3, 0, 0, 2, 0, 1, -1}}},   {96, 96, {{3, 4, 0, 0, 2, 0, 2, -1}}},
    {101, 101, {{6, 2, 0, 0, 1, 0, 0, 0}}},  {102, 102, {{6, 3, 0, 2, 1, 0, 3, 0}}},
    {103, 103, {{6, 4, 0, 2, 1, 0, 4, 0}}},  {104, 104, {{7, 2, 0, 0, 1, 0, 0, 0}}},
    {105, 105, {{7, 3, 0, 2, 1, 0, 3, 0}}},  {106, 106, {{7, 4, 0, 2, 1, 0, 4, 0}}},
    {111, 111, {{4, 0, 0, 0, 1, 0, 0, 0}}},  {112, 112, {{6, 0, 0, 0, 1, 0, 0, 0}}},
    {113, 113, {{6, 3, 0, 0, 1, 0, 1, 0}}},  {114, 114, {{6, 4, 0, 0, 1, 0, 2, 0}}},
    {115, 115, {{7, 0, 0, 0, 1, 0, 0, 0}}},  {116, 116, {{7, 3, 0, 0, 1, 0, 1, 0}}},
    {117, 117, {{7, 4, 0, 0, 1, 0, 2, 0}}},  {118, 118, {{4, 3, 0, 0, 1, 0, 1, 0}}},
    {119, 119, {{5, 0, 0, 0, 1, 0, 0, 0}}},  {120, 120, {{5, 3, 0, 0, 1, 0, 1, 0}}},
    {121, 121, {{1, 0, 0, 0, 10, 0, 0, 0}}}, {122, 122, {{0, 0, 0, 0, 10, 0, 0, 0}}},
    {125, 125, {{5, 4, 0, 0, 1, 0, 2, 0}}},  {126, 126, {{4, 4, 0, 0, 1, 0, 5, 0}}},
    {136, 137, {{1, 0, 0, 0, 9, 0, 0, 0}}},  {138, 139, {{0, 1, 0, 0, 9, 0, 0, 0}}},
    {141, 141, {{1, 0, 0, 0, 9, 0, 0, 0}}},  {142, 142, {{0, 1, 0, 0, 9, 0, 0, 0}}},
    {151, 151, {{1, 0, 0, 0, 7, 0, 0, 0}}},  {152, 152, {{0, 1, 0, 0, 7, 0, 0, 0}}},
    {161, 161, {{0, 0, 0, 0, 13, 0, 0, 0}}}, {171, 171, {{1, 0, 0, 0, 2, 3, 0, 0}}},
    {172, 172, {{1, 3, 0, 0, 2, 3, 0, 0}}},  {181, 181, {{0, 0, 0, 0, 11, 0, 0, 0}}},
    {191, 196, {{1, 0, 0, 0, 10, 0, 0, 0}}},
};

// Expands kDesc into a table indexed by descriptor id on the first call and answers from it
// afterwards. An id that no range covers, such as 12, keeps the zeroed row, and an id outside 1 to
// 196 is sent to row 0, which is zero as well.
const DescRow& descRow(int id)
{
    // Ids run to 196 and index the table directly, hence 197 rows. A larger id in kDesc needs this
    // size, the bound in the return line and the desc limit in readElements changed together.
    static DescRow table[197];
    static bool made = false;
    if (!made)
    {
        memset(table, 0, sizeof table);
        for (const DescEntry& e : kDesc)
            for (int i = e.first; i <= e.last; i++)
                table[i] = e.row;
        made = true;
    }
    return table[id >= 1 && id <= 196 ? id : 0];
}

/* mirror orders of inside-out solids, 1-based: linear and parabolic */
const int kMirTet[] = {1, 3, 2, 4};
// Entry k names the old position whose node moves to place k. Corners 2 and 3 change places here,
// so the midside nodes 5 and 7 on the edges from corner 1 swap, as do 9 and 10 on the edges up to
// corner 4, while 6 and 8 stay on their edges.
const int kMirTet2[] = {1, 3, 2, 4, 7, 6, 5, 8, 10, 9};
// Both pyramid orders are the identity: vdm_SDRCLibFixInverted flags such an element but its nodes
// stay in the order they had.
const int kMirPyr[] = {1, 2, 3, 4, 5};
const int kMirPyr2[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
// A wedge is mirrored by exchanging its two triangles, 1 2 3 against 4 5 6. In the parabolic order
// the midside nodes 7 to 9 and 10 to 12 go with their triangles, and 13 to 15 between the
// triangles stay.
const int kMirWed[] = {4, 5, 6, 1, 2, 3};
const int kMirWed2[] = {4, 5, 6, 1, 2, 3, 10, 11, 12, 7, 8, 9, 13, 14, 15};
// The hexahedron follows the wedge's pattern with its two four-node faces. The parabolic order
// below exchanges the midside nodes 9 to 12 with 13 to 16 and keeps 17 to 20.
const int kMirHex[] = {5, 6, 7, 8, 1, 2, 3, 4};
const int kMirHex2[] = {5, 6, 7, 8, 1, 2, 3, 4, 13, 14, 15, 16, 9, 10, 11, 12, 17, 18, 19, 20};

// Tells whether an element record carries an extra beam record between its first numbers and its
// node labels. A wrong answer shifts the reading: the beam numbers would be taken for nodes, or
// the nodes for beam numbers. with25 exists because dataset 780 is read without that record for
// descriptor 25, while 2412 is read with it.
bool isBeamRecord(int desc, bool with25)
{
    return desc == 11 || (desc >= 21 && desc <= 24) || desc == 31 || desc == 32 ||
           (with25 && desc == 25);
}

void fail(vdm_SDRCLib* p, int code, const char* text)
{
    // The message goes through a "%s" format, so a percent sign inside text is printed and not
    // taken as a conversion.
    vdm_ReadFrameFail(&p->frame, "Open", code, "%s", text);
}

/* Where the reader stands, as a user finds it in the file: the line of a
   text file read last (counted again from its start, on the error path
   only), the byte offset of a binary one. */
void placeText(vdm_SDRCFile* f, char* text, size_t room)
{
    FILE* in = f->file;
    // A missing file or a position that cannot be told gives an empty text, so callers can print
    // the result in either case.
    const long pos = in ? ftell(in) : -1;
    if (pos < 0)
    {
        snprintf(text, room, "%s", "");
        return;
    }
    if (f->binary)
    {
        snprintf(text, room, "byte= %ld", pos);
        return;
    }
    long line = 1;
    rewind(in);
    for (long at = 0; at < pos; at++)
    {
        const int c = getc(in);
        if (c == EOF)
            break;
        if (c == '\n' && at + 1 < pos)
            line++;
    }
    // Counting moved the stream, so the position it had on entry is put back.
    fseek(in, pos, SEEK_SET);
    snprintf(text, room, "line= %ld", line);
}

// Folds every nonzero status into false, so callers of this helper do not tell the end of the file
// from a line holding a NUL byte. The buffers passed here hold VDM_SDRCFILE_LINE + 4 characters.
bool readLine(vdm_SDRCLib* p, char* line)
{
    int status = 0;
    vdm_SDRCFileReadLine(p->file, line, &status);
    return status == 0;
}

/* the lines of the dataset up to its closing delimiter; false at the end
   of the file */
bool skipRest(vdm_SDRCLib* p)
{
    int status = 0;
    vdm_SDRCFileSkipDataset(p->file, &status);
    return status == 0;
}

// The count is 64-bit because callers multiply counts taken from the file. The skipped lines are
// not looked at, so a delimiter among them goes unnoticed; a count of 0 reads nothing and
// succeeds.
bool skipLines(vdm_SDRCLib* p, int64_t n)
{
    char line[VDM_SDRCFILE_LINE + 4];
    for (int64_t i = 0; i < n; i++)
        if (!readLine(p, line))
            return false;
    return true;
}

// Reads n binary integers in the byte order found when the file was opened; a short read gives
// false, and the contents of v must not be used then.
bool ints(vdm_SDRCLib* p, int n, int* v)
{
    int status = 0;
    vdm_SDRCFileReadInts(p->file, p->file->swap, n, v, &status);
    return status == 0;
}

bool doubles(vdm_SDRCLib* p, int n, double* v)
{
    int status = 0;
    vdm_SDRCFileReadDoubles(p->file, p->file->swap, n, v, &status);
    return status == 0;
}

bool reals(vdm_SDRCLib* p, int n, double* x)
{
    int status = 0;
    vdm_SDRCFileReadReals(p->file, n, x, &status);
    return status == 0;
}

bool text(vdm_SDRCLib* p, int n, char* out)
{
    int status = 0;
    vdm_SDRCFileReadText(p->file, n, out, &status);
    return status == 0;
}

/* variant of a solid as the file lists it: with missing nodes, or written
   by the durability program into a "bud" file */
int vdm_SDRCSolidOrder(const vdm_SDRCLib* p, int missing, int shape, int maxi, int variant)
{
    // Only the solid shapes 4 to 7 have orders that depend on the writer or on missing nodes;
    // other shapes keep the variant of their descriptor row.
    if (shape < 4 || shape > 7)
        return variant;
    // Missing nodes are tested first and outrank the writer: shape 4 then takes order 2, shape 5
    // order 1, and shapes 6 and 7 order 5, even in a "bud" file.
    if (missing > 0)
        return shape == 4 ? 2 : (shape == 5 ? 1 : 5);
    if (p->file->bud)
    {
        // The flag comes from readHeader, so it takes effect only for elements read after the
        // header dataset. With it, shape 7 gets order 5 when maxi is 3 and 6 otherwise; shape 5
        // matches neither test and keeps its variant.
        if (p->durabilitywriter)
        {
            if (shape == 4)
                return maxi == 3 ? 2 : 3;
            if (shape == 6 || shape == 7)
                return maxi == 3 ? 5 : 6;
        }
        else if (shape == 4 && maxi == 3)
            return 4;
    }
    return variant;
}

/* ---- nodes ---- */

bool readNodes(vdm_SDRCLib* p, int number, bool binary)
{
    // Stages the nodes in file order, where the place in s->nodes plus one later becomes the node
    // index. The loop ends at the dataset's closing mark, a label of -1 in binary form or a
    // delimiter line in text form; a file that ends earlier gives false.
    vdm_SDRCLibState* s = p->st;
    char line[VDM_SDRCFILE_LINE + 4];
    for (;;)
    {
        vdm_SDRCLibNode n;
        memset(&n, 0, sizeof n);
        if (binary)
        {
            int v[4];
            // The label is read alone because a -1 here closes the dataset and no further numbers
            // of a node follow it.
            if (!ints(p, 1, v))
                return false;
            if (v[0] == -1)
                break;
            if (!ints(p, 3, v + 1) || !doubles(p, 3, n.x))
                return false;
            n.label = v[0];
            n.dispsys = v[2];
            n.colour = v[3];
        }
        else
        {
            if (!readLine(p, line))
                return false;
            if (vdm_SDRCIsDelimiter(line))
                break;
            int v[4] = {0, 0, 0, 0};
            const char* c = line;
            // All four integers must convert, or the dataset counts as damaged. The second one,
            // v[1], is read to keep the place but is not stored.
            if (vdm_SDRCScanIntsAt(&c, 10, 4, v) < 4)
                return false;
            // Dataset 15 has the coordinates on the same line behind the four integers, and c
            // already points there after the integer scan. The other node datasets give them in a
            // record of their own.
            if (number == 15)
                vdm_SDRCScanDoublesAt(&c, 13, 3, n.x);
            else
            {
                int status = 0;
                vdm_SDRCFileReadReals(p->file, 3, n.x, &status);
                if (status)
                    return false;
            }
            n.label = v[0];
            n.dispsys = v[2];
            n.colour = v[3];
        }
        // A node without a label is named by its 1-based place. Two nodes with the same label are
        // both stored; lookups by label find the first, since the label maps are filled with
        // emplace.
        int index = (int)s->nodes.size() + 1;
        if (n.label == 0)
            n.label = index;
        s->nodes.push_back(n);
    }
    return true;
}

/* ---- elements ---- */

bool addElement(vdm_SDRCLib* p, int label, int desc, int prop, int mat, int colour, int fore,
                std::vector<int>& nodes)
{
    // Turns one element record into a staged element and appends its nodes to the shared array
    // s->conn. The nodes are still labels at this point; resolveElemNodes replaces them by
    // indices. The caller's vector serves as work space and may come back longer.
    vdm_SDRCLibState* s = p->st;
    vdm_SDRCLibElem e;
    memset(&e, 0, sizeof e);
    int index = (int)s->elems.size() + 1;
    e.label = label == 0 ? index : label;
    // A descriptor below 1 is treated as 1, whose row has shape 0 and feature 10, so the element
    // is kept as a plain group of nodes.
    if (desc < 1)
        desc = 1;
    e.desc = desc;
    e.prop = prop;
    e.mat = mat < 0 ? 0 : mat;
    e.colour = colour;
    e.fore = fore;
    const DescRow& r = descRow(desc);
    e.shape = r.v[0];
    e.maxi = r.v[1];
    e.maxj = r.v[2];
    e.maxk = r.v[3];
    e.feature = r.v[4];
    e.planar = r.v[5];
    e.syscode = r.v[7];
    // One planar element turns the whole model two-dimensional. With several planar kinds in a
    // file the last one read is the one that stays in p->planar.
    if (e.planar)
    {
        p->dimension = 2;
        p->planar = e.planar;
    }
    int nn = (int)nodes.size();
    // The topology decides how many nodes are kept. Only a row with shape 0 and maxi 0 has no
    // count of its own; there the number of nodes in the file becomes maxi.
    int count = nn;
    if (e.shape != 0 || e.maxi != 0)
        vis_ElemNodeNum(e.shape, e.maxi, e.maxj, e.maxk, &count);
    else
        e.maxi = nn;
    if (e.feature == 2)
        p->shellflag = 1;
    std::vector<int>& in = nodes;
    // The order table reads count entries, so a record that lists fewer nodes is filled up with
    // zeros, which then count as missing. Entries beyond count are left behind.
    in.resize((size_t)(count > nn ? count : nn), 0);
    // A beam with two places whose second node is 0 connects one node only, so it becomes a point:
    // nodes {7, 0} end as shape 0, maxi 1 and the single node 7.
    if (e.feature == 4 && count == 2 && in[1] == 0)
    {
        e.shape = 0;
        e.maxi = 1;
        count = 1;
    }
    int variant = r.v[6];
    if (e.shape >= 4 && e.shape <= 7)
    {
        // Labels below 1 stand for absent nodes. Their number is all that vdm_SDRCSolidOrder
        // needs, which is why it is asked before the nodes are put in order.
        int missing = 0;
        for (int k = 0; k < count; k++)
            missing += in[(size_t)k] < 1;
        variant = vdm_SDRCSolidOrder(p, missing, e.shape, e.maxi, variant);
    }
    e.variant = variant;
    std::vector<int> out((size_t)count, 0);
    if (count > 0)
        vdm_ConnOrderApply(s->order, count, e.shape, variant, in.data(), out.data());
    if ((e.feature == 1 || e.feature == 2) && e.maxi == 3)
    {
        // The number of corner nodes by shape: 3 for shape 2, 4 for shapes 3 and 4, 5, 6 and 8 for
        // shapes 5, 6 and 7. Nodes behind the corners are midside nodes and may be absent.
        static const int corners[8] = {1, 2, 3, 4, 4, 5, 6, 8};
        int nc = corners[e.shape & 7];
        int kept = nc;
        // Absent midside nodes are squeezed out and remembered as bits of maxj from bit 16 on. For
        // shape 2 with its fifth node missing, k is 4 and nc is 3, so bit 17 (0x20000) is set and
        // count falls from 6 to 5. Corners are not squeezed out: a corner of 0 stays and fails
        // later in resolveElemNodes.
        for (int k = nc; k < count; k++)
        {
            if (out[(size_t)k] > 0)
                out[(size_t)kept++] = out[(size_t)k];
            else if (k - nc < 15)
                e.maxj |= 1 << (16 + (k - nc));
        }
        count = kept;
    }
    // first and n address the element's slice of s->conn. Later steps may change entries inside
    // the slice but must not insert or remove any, since the following elements would then point
    // at wrong nodes.
    e.first = s->conn.size();
    e.n = count;
    s->conn.insert(s->conn.end(), out.begin(), out.begin() + count);
    s->elems.push_back(e);
    if (e.label > p->maxelemlabel)
        p->maxelemlabel = e.label;
    // The largest property id is kept because assignElemProperties numbers its combined beam
    // properties from there on.
    if (e.prop > p->maxpropid)
        p->maxpropid = e.prop;
    return true;
}

/* node labels of one element record, eight to a line */
bool readNodeLines(vdm_SDRCLib* p, int nn, std::vector<int>& nodes)
{
    // Reads nn labels over as many lines as they need: 10 nodes take a line of 8 and a line of 2.
    // A delimiter before the last label means the record is cut short.
    char line[VDM_SDRCFILE_LINE + 4];
    nodes.clear();
    while ((int)nodes.size() < nn)
    {
        if (!readLine(p, line) || vdm_SDRCIsDelimiter(line))
            return false;
        // The zeros matter: want entries are appended whatever the line converts, so a short line
        // yields zeros, which addElement treats as missing nodes, and the loop still moves on.
        int v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        int want = nn - (int)nodes.size();
        if (want > 8)
            want = 8;
        vdm_SDRCScanInts(line, 10, want, v);
        nodes.insert(nodes.end(), v, v + want);
    }
    return true;
}

bool readElements(vdm_SDRCLib* p, int number, bool binary)
{
    char line[VDM_SDRCFILE_LINE + 4];
    std::vector<int> nodes;
    nodes.reserve(1000);
    for (;;)
    {
        int label = 0, desc = 0, prop = 0, mat = 0, colour = 0, nn = 0, fore = 0;
        if (binary)
        {
            int v[6];
            if (!ints(p, 1, v))
                return false;
            if (v[0] == -1)
                break;
            if (!ints(p, 5, v + 1))
                return false;
            label = v[0], desc = v[1], prop = v[2], mat = v[3], colour = v[4], nn = v[5];
            // descRow would answer a larger id with its empty row; refusing it here reports a
            // damaged record instead of storing a meaningless element.
            if (desc > 196)
                return false;
            if (isBeamRecord(desc, true))
            {
                int b[3];
                if (!ints(p, 3, b))
                    return false;
                fore = b[1];
            }
            // A declared count must fit into what is left of the file at four bytes a node. This
            // is tested in 64 bits before the vector is sized, so a damaged count cannot ask for a
            // huge block.
            if (nn < 0 || (int64_t)nn * 4 > vdm_SDRCFileBytesLeft(p->file))
                return false;
            nodes.assign((size_t)nn, 0);
            if (nn > 0 && !ints(p, nn, nodes.data()))
                return false;
        }
        else
        {
            if (!readLine(p, line))
                return false;
            if (vdm_SDRCIsDelimiter(line))
                break;
            bool beam = false;
            if (number == 2412)
            {
                // Fields are taken by column here and not by scanning, so a blank field reads 0
                // and the rest stay in place. A scan skips blanks and would move the next number
                // into the empty field.
                int v[6] = {0, 0, 0, 0, 0, 0};
                for (int k = 0; k < 6; k++)
                    vdm_SDRCFieldInt(line, 10 * k, &v[k]);
                label = v[0], desc = v[1], prop = v[2], mat = v[3], colour = v[4], nn = v[5];
                beam = isBeamRecord(desc, true);
            }
            else if (number == 780)
            {
                // This layout has eight numbers, two of which, v[2] and v[4], are passed over; the
                // property, material, colour and node count therefore sit at 3, 5, 6 and 7.
                int v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
                vdm_SDRCScanInts(line, 10, 8, v);
                label = v[0], desc = v[1], prop = v[3], mat = v[5], colour = v[6], nn = v[7];
                beam = isBeamRecord(desc, false);
            }
            else
            {
                // The remaining layout, dataset 71, has the descriptor in the third place, with
                // v[1] passed over. beam stays false, so no extra line is read for its beams.
                int v[7] = {0, 0, 0, 0, 0, 0, 0};
                vdm_SDRCScanInts(line, 10, 7, v);
                label = v[0], desc = v[2], prop = v[3], mat = v[4], colour = v[5], nn = v[6];
            }
            if (desc > 196)
                return false;
            if (beam)
            {
                if (!readLine(p, line))
                    return false;
                int b[5] = {0, 0, 0, 0, 0};
                vdm_SDRCScanInts(line, 10, 5, b);
                // The number of the fore cross section is the third number of the line in dataset
                // 780 and the second in 2412.
                fore = number == 780 ? b[2] : b[1];
            }
            /* a node label takes at least one character of a line */
            if (nn < 0 || nn > vdm_SDRCFileBytesLeft(p->file))
                return false;
            if (!readNodeLines(p, nn, nodes))
                return false;
        }
        addElement(p, label, desc, prop, mat, colour, fore, nodes);
    }
    return true;
}

/* ---- coordinate systems ---- */

/* kit type of a system type: 0 cartesian, 1 cylindrical, 2 spherical; others
   are taken as cartesian */
int systemType(int t)
{
    // The file counts its types from 0 and the kit from 1, so 0, 1 and 2 become 1, 2 and 3.
    return t >= 0 && t <= 2 ? t + 1 : 1;
}

// Gives the system of a label, made when new. A new one enters the table at once, so the table
// owns it even if the rest of its record fails, and a label that occurs twice redefines the same
// object.
vis_CoordSys* findSystem(vdm_SDRCLib* p, int label)
{
    void* v = nullptr;
    vsy_HashTableLookup(p->st->coordsys, label, &v);
    if (v)
        return (vis_CoordSys*)v;
    vis_CoordSys* cs = vis_CoordSysBegin();
    if (!cs)
        return nullptr;
    vis_CoordSysSetId(cs, label);
    vsy_HashTableInsert(p->st->coordsys, label, cs);
    return cs;
}

bool readSystems2420(vdm_SDRCLib* p, bool binary)
{
    char line[VDM_SDRCFILE_LINE + 4];
    char name[84];
    if (binary)
    {
        int uid = 0;
        if (!ints(p, 1, &uid) || !text(p, 80, name))
            return false;
    }
    else if (!skipLines(p, 2))
        return false;
    for (;;)
    {
        int v[3] = {0, 0, 0};
        // Four rows of three numbers: m[0] to m[8] hold the triad and m[9] to m[11] the origin,
        // which is why the origin is passed as m + 9 below.
        double m[12];
        if (binary)
        {
            if (!ints(p, 1, v))
                return false;
            if (v[0] == -1)
                break;
            if (!ints(p, 2, v + 1) || !text(p, 80, name) || !doubles(p, 12, m))
                return false;
        }
        else
        {
            if (!readLine(p, line))
                return false;
            if (vdm_SDRCIsDelimiter(line))
                break;
            vdm_SDRCScanInts(line, 10, 3, v);
            // This line lies between the numbers and the matrix; it is read only to get past it.
            if (!readLine(p, line))
                return false;
            for (int r = 0; r < 4; r++)
            {
                int status = 0;
                double x[3] = {0, 0, 0};
                vdm_SDRCFileReadReals(p->file, 3, x, &status);
                if (status)
                    return false;
                memcpy(m + 3 * r, x, sizeof x);
            }
        }
        vis_CoordSys* cs = findSystem(p, v[0]);
        if (!cs)
            return false;
        vis_CoordSysDef(cs, systemType(v[1]));
        vis_CoordSysSetOriginTriad(cs, m + 9, m);
        int resolved = 0;
        vis_CoordSysResolve(cs, &resolved);
        vis_CoordSysSetObject(cs, 1020, p->st->coordsys);
    }
    return true;
}

/* false on a format error; the passes stop once one resolves nothing, so
   a cycle of references or a missing reference fails instead of looping */
bool readSystems18(vdm_SDRCLib* p)
{
    // Each system takes four lines: the numbers, one line that is passed over, six values and
    // three values. The systems are only defined in the loop and are resolved together after it.
    char line[VDM_SDRCFILE_LINE + 4];
    for (;;)
    {
        if (!readLine(p, line))
            return false;
        if (vdm_SDRCIsDelimiter(line))
            break;
        int v[5] = {0, 0, 0, 0, 0};
        vdm_SDRCScanInts(line, 10, 5, v);
        float a[6] = {0, 0, 0, 0, 0, 0}, c[3] = {0, 0, 0};
        // Two reads on purpose: the second overwrites the line that is passed over.
        if (!readLine(p, line) || !readLine(p, line))
            return false;
        vdm_SDRCScanFloats(line, 13, 6, a);
        if (!readLine(p, line))
            return false;
        vdm_SDRCScanFloats(line, 13, 3, c);
        vis_CoordSys* cs = findSystem(p, v[0]);
        if (!cs)
            return false;
        vis_CoordSysDef(cs, systemType(v[1]));
        // The nine values are three points: a, a + 3 and c. v[2] goes with them, and nothing is
        // resolved yet because the system it depends on may stand further down in the dataset.
        vis_CoordSysSetPoints(cs, 1, a, a + 3, c, v[2]);
        vis_CoordSysSetObject(cs, 1020, p->st->coordsys);
    }
    vsy_HashTableCount(p->st->coordsys, &p->numcoordsys);
    int status = 0;
    vdm_CoordSysResolveAll(p->st->coordsys, NULL, NULL, &status);
    return status == 0;
}

/* ---- header, units ---- */

void copyField(const char* line, int first, int width, char* out)
{
    // Cuts one column field out of a line, stopping early at the line's end, and trims blanks on
    // both sides: "  ab c   " becomes "ab c". out needs room for width + 1 characters, as the
    // field is copied before it is trimmed.
    int n = 0;
    int len = (int)strlen(line);
    for (int k = first; k < first + width && k < len && line[k] != '\n' && line[k] != '\r'; k++)
        out[n++] = line[k];
    out[n] = '\0';
    while (n > 0 && out[n - 1] == ' ')
        out[--n] = '\0';
    int lead = 0;
    while (out[lead] == ' ')
        lead++;
    // Source and target overlap, which memmove allows; the + 1 takes the terminator along.
    if (lead)
        memmove(out, out + lead, strlen(out + lead) + 1);
}

bool readHeader(vdm_SDRCLib* p, bool binary)
{
    char line[VDM_SDRCFILE_LINE + 4];
    char t[84];
    if (binary)
    {
        int skip[5];
        if (!text(p, 80, t) || !text(p, 80, t))
            return false;
        vdm_TrimFixedText(t, 80, p->modelfile);
        // These reads go through the same buffer, so only the last of them, the 80 characters that
        // become p->program, survives. The others are there to keep the reading position right.
        if (!text(p, 80, t) || !text(p, 10, t) || !text(p, 10, t) || !ints(p, 3, skip) ||
            !text(p, 10, t) || !text(p, 10, t) || !text(p, 80, t))
            return false;
        vdm_TrimFixedText(t, 80, p->program);
        if (!text(p, 10, t))
            return false;
        vdm_TrimFixedText(t, 10, p->date);
        if (!text(p, 10, t))
            return false;
        vdm_TrimFixedText(t, 10, p->time);
        int v[5];
        if (!ints(p, 5, v) || !ints(p, 1, skip))
            return false;
        p->releasenum = v[0];
        p->versionnum = v[1];
        char num[16];
        snprintf(num, sizeof num, "%d", v[0]);
        memcpy(p->release, num, 5);
        p->release[5] = '\0';
    }
    else
    {
        if (!readLine(p, line))
            return false;
        vdm_TrimFixedText(line, 80, p->modelfile);
        if (!readLine(p, line))
            return false;
        vdm_TrimFixedText(line, 80, p->description);
        if (!readLine(p, line))
            return false;
        if (strncmp(line, "Actran", 6) == 0)
            p->acousticwriter = 1;
        if (!skipLines(p, 2) || !readLine(p, line))
            return false;
        vdm_TrimFixedText(line, 80, p->program);
        if (!readLine(p, line))
            return false;
        // One line holds three fields by column: the date in 0 to 9, the time in 10 to 19 and the
        // release in 20 to 24. The version follows from column 25 on and is read only when the
        // line reaches that far.
        copyField(line, 0, 10, p->date);
        copyField(line, 10, 10, p->time);
        copyField(line, 20, 5, p->release);
        sscanf(p->release, "%d", &p->releasenum);
        if ((int)strlen(line) > 25)
            sscanf(line + 25, "%d", &p->versionnum);
        if (!skipRest(p))
            return false;
    }
    // The comparison covers the first 20 characters, the full length of the name, so anything may
    // follow it. vdm_SDRCSolidOrder consults the flag for "bud" files.
    if (strncmp(p->program, "NXAdvancedDurability", 20) == 0)
        p->durabilitywriter = 1;
    vis_GProp* g = p->st->gprop;
    vis_GPropSetValuec(g, 3, p->modelfile);
    vis_GPropSetValuec(g, 5, p->program);
    vis_GPropSetValuec(g, 6, p->release);
    vis_GPropSetValuec(g, 8, p->date);
    vis_GPropSetValuec(g, 7, p->time);
    return true;
}

bool readUnits(vdm_SDRCLib* p, bool binary)
{
    char line[VDM_SDRCFILE_LINE + 4];
    // Mode 2 is the default and stays when the text line is too short to hold the field or the
    // field does not convert.
    int code = 0, tmode = 2;
    double fac[4] = {1, 1, 1, 0};
    if (binary)
    {
        char d[24];
        int skip = 0;
        if (!ints(p, 1, &code) || !text(p, 20, d) || !ints(p, 1, &tmode) || !doubles(p, 4, fac) ||
            !ints(p, 1, &skip))
            return false;
    }
    else
    {
        if (!readLine(p, line))
            return false;
        vdm_SDRCFieldInt(line, 0, &code);
        int m = 2;
        if ((int)strlen(line) > 30)
        {
            const char* c = line + 30;
            if (vdm_SDRCScanIntsAt(&c, 10, 1, &m) == 0)
                m = 2;
        }
        tmode = m;
        // The first three factors are read together and the fourth, the temperature offset, by a
        // call of its own. status carries over, so it is checked after each read.
        int status = 0;
        vdm_SDRCFileReadReals(p->file, 3, fac, &status);
        if (status)
            return false;
        vdm_SDRCFileReadReals(p->file, 1, fac + 3, &status);
        if (status || !skipRest(p))
            return false;
    }
    // An unknown code leaves the model without units but is no error. In text form the dataset has
    // already been read to its delimiter here, so the scan can go on.
    if (code < 1 || code > 10)
        return true;
    vdm_SDRCLibState* s = p->st;
    if (!s->units)
        s->units = vis_UnitsBegin();
    if (!s->units)
        return true;
    int temp;
    // The file's factors select the temperature unit. In mode 2 an offset of 273.15 gives 302 and
    // any other 304; otherwise a factor of 1 gives 301 and any other 303. The tolerance 5.463e-5
    // is 273.15 times 2e-7, the relative tolerance used throughout this function.
    if (tmode == 2)
        temp = fabs(fac[3] - 273.15) < 5.463e-5 ? 302 : 304;
    else
        temp = fabs(fac[2] - 1.0) < 2e-7 ? 301 : 303;
    // Length unit by code. The entry for code 9 is a placeholder, as that code's unit is derived
    // from the factor below.
    static const int lengthOf[11] = {0, 1, 9, 1, 9, 3, 2, 8, 3, 0, 3};
    int length = lengthOf[code];
    // The file's length factor is inverted to compare with an SI factor: 1000 becomes 0.001. A
    // factor of 0 gives 0 and no division.
    double lf = fac[0] != 0.0 ? 1.0 / fac[0] : 0.0;
    if (code == 9)
    {
        // Code 9 names no unit, so the factor is compared with those of units 1 to 10, and the
        // first that agrees within a relative 2e-7 is taken. If none agrees, 11 remains.
        length = 11;
        for (int c = 1; c <= 10; c++)
        {
            double f = 0.0;
            vis_UnitsGetSIFactor(s->units, 1, c, &f);
            if (fabs(f * 2e-7) > fabs(lf - f))
            {
                length = c;
                break;
            }
        }
    }
    // The mass factor follows from the first two factors of the file: 1000 and 1 give 1000. It is
    // then matched against the units 101 to 108 like the length, with 109 left when none fits.
    double mf = fac[1] != 0.0 ? fac[0] / fac[1] : 0.0;
    int mass = 109;
    for (int c = 101; c <= 108; c++)
    {
        double f = 0.0;
        vis_UnitsGetSIFactor(s->units, 2, c, &f);
        if (fabs(f * 2e-7) > fabs(mf - f))
        {
            mass = c;
            break;
        }
    }
    vis_UnitsSetBase(s->units, 1, length);
    vis_UnitsSetBase(s->units, 2, mass);
    vis_UnitsSetBase(s->units, 4, temp);
    vis_UnitsSetConv(s->units, 1, 1);
    vis_UnitsSetConv(s->units, 2, 101);
    vis_UnitsSetConv(s->units, 4, 301);
    // The factors worked out from the file are stored beside the chosen units, so a unit that
    // matched no known one still carries its size.
    vis_UnitsSetFactor(s->units, 1, lf);
    vis_UnitsSetFactor(s->units, 2, mf);
    vis_UnitsSetFactor(s->units, 4, fac[2]);
    vis_UnitsSetFactor(s->units, 5, fac[3]);
    return true;
}

/* ---- physical property tables ---- */

int propClass(int tabletype)
{
    // Pairs of a table type and the property class made from it. A type not listed gives 0:
    // readPropTables then makes no property but still reads past the table's values.
    static const int pairs[16][2] = {{10, 4},  {21, 4},  {22, 4},   {23, 4}, {31, 4}, {32, 4},
                                     {40, 1},  {50, 1},  {60, 2},   {80, 1}, {90, 2}, {100, 2},
                                     {110, 1}, {151, 7}, {161, 13}, {170, 2}};
    for (const auto& pr : pairs)
        if (pr[0] == tabletype)
            return pr[1];
    return 0;
}

struct PropValueRow
{
    // number is the value's number in the file and type the property type it goes to. fill lets
    // zeros take the first value, and skipzero drops a set that is all zero. special above 0 is a
    // place within the type, -2 splits two values over type and second, and -1 exchanges the fifth
    // and sixth value.
    int number, fill, skipzero, special, type, second;
};

const PropValueRow kPropValues[] = {
    {1, 1, 1, 0, 7, 0},   {23, 0, 1, 0, 51, 0},  {25, 0, 1, 0, 11, 0},   {46, 0, 0, 0, 10, 0},
    {47, 0, 0, 0, 9, 0},  {48, 0, 1, 0, 11, 0},  {52, 0, 0, -2, 12, 13}, {57, 0, 1, -1, 54, 0},
    {62, 0, 1, 0, 52, 0}, {159, 0, 1, 1, 51, 0}, {160, 0, 1, 2, 51, 0},  {161, 0, 1, 3, 51, 0},
};

/* values for a type as long as the property takes them: a file may give
   fewer or more */
std::vector<float> sized(vis_EProp* ep, int type, const std::vector<float>& v)
{
    int length = 0, nloc = 0, datatype = 0;
    vis_EPropValueParams(ep, type, &length, &nloc, &datatype);
    // The float setters take a pointer without a count, so the vector must reach the length of the
    // type times its locations. Shorter input is filled with zeros and longer input is kept whole.
    size_t n = (size_t)(length > 0 ? length : 1) * (size_t)(nloc > 1 ? nloc : 1);
    std::vector<float> out(n > v.size() ? n : v.size(), 0.0f);
    std::copy(v.begin(), v.end(), out.begin());
    return out;
}

void storePropValues(vis_EProp* ep, const PropValueRow& r, std::vector<float>& v)
{
    if (v.empty())
        return;
    // Zeros take the first value: {0.2, 0, 0, 0} becomes four times 0.2. This comes before the
    // all-zero test, which therefore drops the set only when the first value is 0 too.
    if (r.fill)
        for (size_t k = 1; k < v.size(); k++)
            if (v[k] == 0.0f)
                v[k] = v[0];
    if (r.skipzero)
    {
        bool all = true;
        for (float x : v)
            all = all && x == 0.0f;
        if (all)
            return;
    }
    // The type holds several numbers that the file gives one at a time, so the current ones are
    // fetched, one place is changed and all are set again. The numbers 159, 160 and 161 fill
    // places 1, 2 and 3 of type 51 this way, in whatever order they come.
    if (r.special > 0)
    {
        std::vector<float> cur = sized(ep, r.type, std::vector<float>((size_t)r.special, 0.0f));
        vis_EPropValueFloat(ep, r.type, cur.data());
        cur[(size_t)r.special - 1] = v[0];
        vis_EPropSetValuefv(ep, r.type, cur.data());
    }
    else if (r.special == -2)
    {
        vis_EPropSetValuef(ep, r.type, v[0]);
        if (v.size() > 1)
            vis_EPropSetValuef(ep, r.second, v[1]);
    }
    else if (r.special == -1)
    {
        // The fifth and sixth value change places on their way into the property; with five values
        // or fewer the order stays as read.
        if (v.size() > 5)
            std::swap(v[4], v[5]);
        vis_EPropSetValuefv(ep, r.type, sized(ep, r.type, v).data());
    }
    else if (v.size() == 1)
        vis_EPropSetValuef(ep, r.type, v[0]);
    else
        vis_EPropSetValuefv(ep, r.type, sized(ep, r.type, v).data());
}

bool readPropTables(vdm_SDRCLib* p)
{
    char line[VDM_SDRCFILE_LINE + 4];
    std::vector<float> vals;
    for (;;)
    {
        if (!readLine(p, line))
            return false;
        if (vdm_SDRCIsDelimiter(line))
            break;
        // The three numbers are the property id, the table type and how many value records follow.
        int h[3] = {0, 0, 0};
        vdm_SDRCScanInts(line, 10, 3, h);
        if (!readLine(p, line))
            return false;
        char name[84];
        vdm_TrimFixedText(line, 80, name);
        // The id counts even when its type makes no property, so a combined beam property does not
        // get a number the file already uses.
        if (h[0] > p->maxpropid)
            p->maxpropid = h[0];
        vis_EProp* ep = nullptr;
        int cls = propClass(h[1]);
        if (cls)
        {
            ep = vis_EPropBegin();
            if (ep)
            {
                vis_EPropDef(ep, cls);
                vis_EPropSetId(ep, h[0]);
                vis_EPropSetName(ep, name);
                // A property defined twice keeps the last definition. The earlier object is ended
                // first, since the new one takes its place in the table.
                void* old = nullptr;
                vsy_HashTableLookup(p->st->eprop, h[0], &old);
                if (old)
                    vis_EPropEnd((vis_EProp*)old);
                vsy_HashTableInsert(p->st->eprop, h[0], ep);
                if (cls == 2)
                    p->thickflag = 1;
            }
        }
        // The number of records is checked against the bytes left, and each record's count n
        // likewise below, before it drives a loop or sizes a vector.
        if (h[2] < 0 || h[2] > vdm_SDRCFileBytesLeft(p->file))
            return false;
        for (int k = 0; k < h[2]; k++)
        {
            int q[3] = {0, 0, 0};
            if (!readLine(p, line))
                return false;
            vdm_SDRCScanInts(line, 10, 3, q);
            int n = q[2];
            if (n < 0 || n > vdm_SDRCFileBytesLeft(p->file))
                return false;
            // Kinds 1 and 3 are not stored, but their lines must be passed over exactly: eight
            // values to a line for kind 1, so 9 values take 2 lines, and 80 to a line for kind 3,
            // so 81 take 2.
            if (q[1] == 1)
            {
                if (!skipLines(p, (n + 7) / 8))
                    return false;
                continue;
            }
            if (q[1] == 3)
            {
                if (!skipLines(p, (n + 79) / 80))
                    return false;
                continue;
            }
            vals.assign((size_t)n, 0.0f);
            bool given = false;
            for (int i = 0; i < n; i += 5)
            {
                if (!readLine(p, line))
                    return false;
                int m = n - i < 5 ? n - i : 5;
                // The width of 64 is wider than a number, so each one ends at the next blank and
                // not at a fixed column.
                vdm_SDRCScanFloats(line, 64, m, &vals[(size_t)i]);
            }
            // A number in the narrow band at 1e-35 marks a value the file leaves open; it is
            // turned to 0. A record made of such marks alone leaves given false and is not stored,
            // while a real 0 counts as given.
            for (float& x : vals)
            {
                if (x >= 1e-35f && x <= 1.0001e-35f)
                    x = 0.0f;
                else
                    given = true;
            }
            if (!ep || !given)
                continue;
            for (const PropValueRow& r : kPropValues)
                if (r.number == q[0])
                    storePropValues(ep, r, vals);
        }
    }
    return true;
}

/* the shell thicknesses of the old physical property datasets */
bool readShellThicknesses(vdm_SDRCLib* p)
{
    char line[VDM_SDRCFILE_LINE + 4];
    for (;;)
    {
        if (!readLine(p, line))
            return false;
        if (vdm_SDRCIsDelimiter(line))
            return true;
        // The dataset is searched and not parsed: lines too short to hold columns 10 to 19, and
        // lines with other text there, are passed over until one looks like the head of a shell
        // property.
        if ((int)strlen(line) < 20)
            continue;
        char col[11];
        memcpy(col, line + 10, 10);
        col[10] = '\0';
        // The column is compared as text, so the type must stand right-justified in its ten
        // characters. These are the four table types that propClass maps to class 2.
        if (strcmp(col, "        60") != 0 && strcmp(col, "        90") != 0 &&
            strcmp(col, "       100") != 0 && strcmp(col, "       170") != 0)
            continue;
        int h[3] = {0, 0, 0};
        vdm_SDRCScanInts(line, 10, 3, h);
        float t[4] = {0, 0, 0, 0};
        if (!skipLines(p, 1) || !readLine(p, line))
            return false;
        vdm_SDRCScanFloats(line, 64, 4, t);
        vis_EProp* ep = vis_EPropBegin();
        if (!ep)
            return false;
        vis_EPropDef(ep, 2);
        vis_EPropSetId(ep, h[0]);
        // Type 7 takes the four thicknesses as they are; shellThickness later replaces those that
        // are 0 or less by the first.
        vis_EPropSetValuefv(ep, 7, sized(ep, 7, std::vector<float>(t, t + 4)).data());
        void* old = nullptr;
        vsy_HashTableLookup(p->st->eprop, h[0], &old);
        if (old)
            vis_EPropEnd((vis_EProp*)old);
        vsy_HashTableInsert(p->st->eprop, h[0], ep);
        p->thickflag = 1;
        if (h[0] > p->maxpropid)
            p->maxpropid = h[0];
    }
}

/* ---- groups ---- */

bool readGroups(vdm_SDRCLib* p, int number, bool binary)
{
    char line[VDM_SDRCFILE_LINE + 4];
    // In these datasets an entry has four integers, of which the first two are used; in the other
    // group datasets it has two.
    const bool fourFields = number == 2435 || number == 2452 || number == 2467 || number == 2477;
    // How many numbers the group's first line has. The entry count is the last of them, so this
    // also picks the field the count comes from.
    const int nrec = number == 752 ? 6 : (number == 2417 ? 7 : 8);
    for (;;)
    {
        int gnum = 0, count = 0;
        char name[84];
        if (binary)
        {
            int v[8];
            if (!ints(p, 1, v))
                return false;
            if (v[0] == -1)
                break;
            if (!ints(p, 7, v + 1) || !text(p, -40, name))
                return false;
            gnum = v[0];
            count = v[7];
        }
        else
        {
            if (!readLine(p, line))
                return false;
            if (vdm_SDRCIsDelimiter(line))
                break;
            int v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
            // The failure is reported here with its own text; scanDataset adds its general message
            // only when the frame holds no error yet.
            if (vdm_SDRCScanInts(line, 10, nrec, v) < nrec)
            {
                vdm_ReadFrameFail(&p->frame, "Open", SYS_ERROR_FORMAT, "Read Permanent group");
                return false;
            }
            gnum = v[0];
            count = v[nrec - 1];
            if (!readLine(p, line))
                return false;
            strncpy(name, line, 80);
            name[80] = '\0';
        }
        size_t n = strlen(name);
        while (n > 0 && (name[n - 1] == ' ' || name[n - 1] == '\n' || name[n - 1] == '\r'))
            name[--n] = '\0';
        if (count < 0 || count > vdm_SDRCFileBytesLeft(p->file))
            return false;
        // The group is created by its first usable entry, so one holding only other kinds of entry
        // does not appear. The same number met again adds to the existing group and the later name
        // replaces the earlier.
        vdm_SDRCLibGroup* g = nullptr;
        /* a negative group number cannot be named in a dataset (the group
           would be read back as another one); its entries are passed over */
        auto add = [&](int type, int tag)
        {
            // Type 7 entries are nodes and type 8 elements; the tags are labels, which
            // defineSdrcGroups turns into indices once the mesh is complete.
            if ((type != 7 && type != 8) || gnum < 0)
                return;
            if (!g)
            {
                g = &p->st->groups[gnum];
                g->name = name;
            }
            (type == 7 ? g->nodes : g->elems).push_back(tag);
        };
        if (binary)
        {
            for (int k = 0; k < count; k++)
            {
                // The binary form has four integers for an entry in every group dataset; only the
                // type and the tag are used.
                int e[4];
                if (!ints(p, 2, e) || !ints(p, 2, e + 2))
                    return false;
                add(e[0], e[1]);
            }
        }
        else
        {
            /* a line holds up to perline entries; writers start the element
               entries on a line of their own after an odd count of node
               entries, so the entries are counted as each line holds them */
            const int perline = fourFields ? 2 : 4;
            const int width = fourFields ? 4 : 2;
            for (int k = 0; k < count;)
            {
                if (!readLine(p, line))
                    return false;
                if (vdm_SDRCIsDelimiter(line))
                    return false;
                int f[8] = {0, 0, 0, 0, 0, 0, 0, 0};
                // At most what is still owed is taken from a line. With two-integer entries and a
                // count of 5, a line holding 3 entries moves k to 3, and the next line is asked
                // for the remaining 2.
                int m = count - k < perline ? count - k : perline;
                // The division drops an entry whose numbers did not all convert: 5 numbers of
                // width 2 count as 2 entries.
                int held = vdm_SDRCScanInts(line, 10, m * width, f) / width;
                /* a line that converts nothing stands for a full line of
                   entries and stores none */
                if (held < 1)
                {
                    k += m;
                    continue;
                }
                for (int j = 0; j < held; j++)
                    add(f[j * width], f[j * width + 1]);
                k += held;
            }
        }
    }
    return true;
}

/* ---- beam cross sections ---- */

bool readBeamSections(vdm_SDRCLib* p)
{
    vdm_SDRCLibState* s = p->st;
    char line[VDM_SDRCFILE_LINE + 4];
    for (;;)
    {
        if (!readLine(p, line))
            return false;
        if (vdm_SDRCIsDelimiter(line))
            break;
        int h[3] = {0, 0, 0};
        vdm_SDRCScanInts(line, 10, 3, h);
        // D holds the section's dimensions, P and Q its computed values. The rows that are not
        // used are read into skip, so the five lines stay in step.
        float D[6] = {0}, P[6] = {0}, Q[6] = {0}, skip[6];
        float* rows[5] = {D, skip, P, Q, skip};
        const int counts[5] = {6, 4, 6, 6, 6};
        if (!skipLines(p, 1))
            return false;
        for (int r = 0; r < 5; r++)
        {
            if (!readLine(p, line))
                return false;
            vdm_SDRCScanFloats(line, 64, counts[r], rows[r]);
        }
        // Six closing lines of the section carry nothing that is stored, but the next section's
        // head starts only behind them.
        if (!skipLines(p, 6))
            return false;
        vis_EProp* ep = vis_EPropBegin();
        if (!ep)
            return false;
        vis_EPropDef(ep, 4);
        vis_EPropSetId(ep, h[0]);
        float dims[20];
        memset(dims, 0, sizeof dims);
        int shape = 0;
        switch (h[1])
        {
        case 1:
            dims[0] = D[0], dims[1] = D[1], shape = 8;
            break;
        case 2:
        {
            // The last two dimensions of the file each serve twice: D = {a, b, c, d} becomes a, b,
            // c, c, d, d.
            const float d[6] = {D[0], D[1], D[2], D[2], D[3], D[3]};
            memcpy(dims, d, sizeof d);
            shape = 2;
            break;
        }
        case 3:
            dims[0] = D[0];
            // The second dimension is taken from the first: 10 and 2 give 10 and 8 with shape 6. A
            // second dimension of 0 means shape 5 with one dimension.
            if (D[1] != 0.0f)
                dims[1] = D[0] - D[1], shape = 6;
            else
                shape = 5;
            break;
        default:
            break;
        }
        // A recognised shape is stored by its dimensions; shape 0 says there are none, and the
        // computed values from P and Q are stored one by one instead.
        vis_EPropSetValuei(ep, 81, shape);
        if (shape)
            vis_EPropSetValuefv(ep, 82, sized(ep, 82, std::vector<float>(dims, dims + 20)).data());
        else
        {
            const int types[9] = {14, 15, 16, 19, 20, 18, 25, 23, 24};
            const float vals[9] = {P[0], P[1], P[2], P[3], P[4], P[5], Q[0], Q[2], Q[3]};
            for (int k = 0; k < 9; k++)
                vis_EPropSetValuef(ep, types[k], vals[k]);
        }
        // Sections have a table of their own because elements name them by a separate number,
        // fore. assignElemProperties joins them to the beam's property. A repeated number replaces
        // the earlier section.
        void* old = nullptr;
        vsy_HashTableLookup(s->beamsect, h[0], &old);
        if (old)
            vis_EPropEnd((vis_EProp*)old);
        vsy_HashTableInsert(s->beamsect, h[0], ep);
    }
    return true;
}

/* ---- materials ---- */

struct MatName
{
    const char* name;
    // kind is 0 for a plain, 2 for a directional and 3 for a matrix value. position 0 sets the
    // whole type, a positive one a single place in it, and a negative one a matrix row. count is
    // how many numbers the file gives, so row 1 of the matrix has 6 and row 6 has 1.
    int kind, type, position, count;
};

const MatName kMatNames[] = {
    {"MODULUS OF ELASTICITY", 0, 1, 0, 1},
    {"POISSONS RATIO", 0, 2, 0, 1},
    {"SHEAR MODULUS", 0, 3, 0, 1},
    {"MASS DENSITY", 0, 0, 0, 1},
    {"COEFFICIENT OF THERMAL EXPANSION", 0, 4, 0, 1},
    {"THERMAL CONDUCTIVITY", 0, 19, 0, 1},
    {"THERMAL EXPANSION REFERENCE TEMPERATURE", 0, 6, 0, 1},
    {"STRUCTURAL ELEMENT DAMPING COEFFICIENT", 0, 5, 0, 1},
    {"SPECIFIC HEAT", 0, 20, 0, 1},
    {"CONVECTIVE FILM COEFFICIENT", 0, 21, 0, 1},
    {"MODULUS OF ELASTICITY X", 2, 7, 1, 1},
    {"MODULUS OF ELASTICITY Y", 2, 7, 2, 1},
    {"MODULUS OF ELASTICITY Z", 2, 7, 3, 1},
    {"POISSONS RATIO XY", 2, 8, 1, 1},
    {"POISSONS RATIO YZ", 2, 8, 2, 1},
    {"POISSONS RATIO XZ", 2, 8, 3, 1},
    {"SHEAR MODULUS XY", 2, 9, 1, 1},
    {"SHEAR MODULUS YZ", 2, 9, 2, 1},
    {"SHEAR MODULUS XZ", 2, 9, 3, 1},
    {"COEFFICIENT OF THERMAL EXPANSION X", 2, 10, 1, 1},
    {"COEFFICIENT OF THERMAL EXPANSION Y", 2, 10, 2, 1},
    {"COEFFICIENT OF THERMAL EXPANSION Z", 2, 10, 3, 1},
    {"ALLOWABLE STRESS IN TENSION X-DIR", 2, 13, 0, 1},
    {"ALLOWABLE STRESS IN COMPRESSION X-DIR", 0, 14, 0, 1},
    {"ALLOWABLE STRESS IN TENSION Y-DIR", 0, 15, 0, 1},
    {"ALLOWABLE STRESS IN COMPRESSION Y-DIR", 0, 16, 0, 1},
    {"ALLOWABLE IN-PLANE SHEAR STRESS", 0, 17, 0, 1},
    {"INTERACTION TERM FOR TSAI-WU", 0, 32, 0, 1},
    {"THERMAL CONDUCTIVITY X", 2, 25, 1, 1},
    {"THERMAL CONDUCTIVITY Y", 2, 25, 2, 1},
    {"THERMAL CONDUCTIVITY Z", 2, 25, 3, 1},
    {"HEAT GENERATION RATE", 0, 22, 0, 1},
    {"EMISSIVITY", 0, 24, 0, 1},
    {"THERMAL EXPANSION VECTOR", 3, 12, 0, 6},
    {"THERMAL CONDUCTIVITY MATRIX", 3, 26, 0, 6},
    {"ROW 1 MATERIAL PROPERTY MATRIX", 3, 11, -1, 6},
    {"ROW 2 MATERIAL PROPERTY MATRIX", 3, 11, -2, 5},
    {"ROW 3 MATERIAL PROPERTY MATRIX", 3, 11, -3, 4},
    {"ROW 4 MATERIAL PROPERTY MATRIX", 3, 11, -4, 3},
    {"ROW 5 MATERIAL PROPERTY MATRIX", 3, 11, -5, 2},
    {"ROW 6 MATERIAL PROPERTY MATRIX", 3, 11, -6, 1},
};

/* a count line and what it counts; false at the end of the file */
bool countLine(vdm_SDRCLib* p, int* n)
{
    char line[VDM_SDRCFILE_LINE + 4];
    if (!readLine(p, line) || vdm_SDRCIsDelimiter(line))
        return false;
    *n = 0;
    // A line on which nothing converts counts as 0. The bound by the bytes left keeps a damaged
    // count from driving the loops that rely on it.
    vdm_SDRCScanInts(line, 10, 1, n);
    return *n >= 0 && *n <= vdm_SDRCFileBytesLeft(p->file);
}

/* lines up to and with one that begins with mark */
bool skipTo(vdm_SDRCLib* p, const char* mark)
{
    char line[VDM_SDRCFILE_LINE + 4];
    for (;;)
    {
        // The delimiter ends the search with a failure; otherwise a missing mark would carry the
        // search into the next dataset.
        if (!readLine(p, line) || vdm_SDRCIsDelimiter(line))
            return false;
        if (strncmp(line, mark, strlen(mark)) == 0)
            return true;
    }
}

void storeMaterialValue(vis_MProp* mp, const MatName& m, const std::vector<double>& v)
{
    if (v.empty())
        return;
    int length = 0, datatype = 0;
    vis_MPropGetParams(mp, m.type, &length, &datatype);
    if (m.position == 0)
    {
        if (v.size() == 1)
            vis_MPropSetValued(mp, m.type, v[0]);
        else
        {
            // The setter takes as many numbers as the type has, so a shorter list is filled up
            // with zeros first.
            std::vector<double> all(v);
            if ((int)all.size() < length)
                all.resize((size_t)length, 0.0);
            vis_MPropSetValuedv(mp, m.type, all.data());
        }
        return;
    }
    // At least 21 places, the packed size of a symmetric 6 by 6 matrix, so each row index below
    // fits whatever length the type reports. The current values are fetched first because rows and
    // directions arrive one at a time.
    std::vector<double> cur((size_t)(length > 21 ? length : 21), 0.0);
    vis_MPropValueDouble(mp, m.type, cur.data());
    if (m.position > 0)
        cur[(size_t)m.position - 1] = v[0];
    else
    {
        /* row r of a symmetric 6 by 6 matrix, packed upper triangle by columns */
        int r = -m.position;
        // Row r starts at the diagonal, as the rest is known by symmetry. For row 2 the five
        // values at columns 2 to 6 go to the 0-based places 2, 4, 7, 11 and 16.
        for (int j = r, k = 0; j <= 6 && k < (int)v.size(); j++, k++)
            cur[(size_t)(j * (j - 1) / 2 + r - 1)] = v[(size_t)k];
    }
    vis_MPropSetValuedv(mp, m.type, cur.data());
}

bool readMaterial(vdm_SDRCLib* p)
{
    vdm_SDRCLibState* s = p->st;
    char line[VDM_SDRCFILE_LINE + 4];
    // Three lines pass before the one with the material's number in its first ten columns and the
    // name in columns 10 to 49.
    if (!skipLines(p, 3) || !readLine(p, line))
        return false;
    int number = 0;
    vdm_SDRCFieldInt(line, 0, &number);
    char name[64] = {0};
    {
        int len = (int)strlen(line), k = 10;
        while (k < len && k < 50 && line[k] == ' ')
            k++;
        int n = 0;
        while (k < len && k < 50 && line[k] != '\n' && line[k] != '\r')
            name[n++] = line[k++];
        while (n > 0 && name[n - 1] == ' ')
            name[--n] = '\0';
    }
    void* v = nullptr;
    // A number met again adds its values to the material already in the table, which keeps its
    // first name.
    vsy_HashTableLookup(s->mprop, number, &v);
    vis_MProp* mp = (vis_MProp*)v;
    if (!mp)
    {
        mp = vis_MPropBegin();
        if (!mp)
            return false;
        // The material starts with definition 5, because its real kind is known only after its
        // values are read; vis_MPropReDef changes it at the end.
        vis_MPropDef(mp, 5);
        vis_MPropSetId(mp, number);
        vis_MPropSetName(mp, name);
        vsy_HashTableInsert(s->mprop, number, mp);
    }
    /* the descriptive blocks */
    const int per[5] = {1, 1, 1, 2, 1};
    // Each block is a count and its lines: one line for an entry, two in the fourth block, and one
    // more line behind the last. So 4 entries in the fourth block skip 8 lines, and 2 in the fifth
    // skip 3.
    for (int b = 0; b < 5; b++)
    {
        int n = 0;
        if (!countLine(p, &n) || !skipLines(p, (int64_t)n * per[b] + (b == 4 ? 1 : 0)))
            return false;
    }
    int n = 0;
    if (!countLine(p, &n))
        return false;
    for (int k = 0; k < n; k++)
    {
        int m = 0;
        if (!skipLines(p, 2) || !countLine(p, &m) || !skipLines(p, (int64_t)m + 3))
            return false;
    }
    int nprop = 0;
    if (!skipLines(p, 1) || !countLine(p, &nprop) || !skipLines(p, 1))
        return false;
    // -1 means no known property was met, in which case the definition given at the start stays.
    int kind = -1;
    for (int k = 0; k < nprop; k++)
    {
        if (!readLine(p, line) || vdm_SDRCIsDelimiter(line))
            return false;
        char pname[VDM_SDRCFILE_LINE + 4];
        // The trimmed name must equal a table entry exactly. An unknown property is not an error:
        // its counted lines are passed and the search for the dashes below skips the rest.
        vdm_TrimFixedText(line, VDM_SDRCFILE_LINE, pname);
        const MatName* match = nullptr;
        for (const MatName& mn : kMatNames)
            if (strcmp(mn.name, pname) == 0)
                match = &mn;
        int m = 0;
        if (!skipLines(p, 1) || !countLine(p, &m) || !skipLines(p, (int64_t)m + 2))
            return false;
        if (match)
        {
            /* the first match gives the kind; matrix wins over directional,
               directional over plain */
            if (match->kind > kind)
                kind = match->kind;
            // Properties of several numbers carry an extra counted block of two lines an entry
            // before the line that tells how the value is given.
            if (match->count > 1)
            {
                int e = 0;
                if (!countLine(p, &e) || !skipLines(p, 2 * (int64_t)e))
                    return false;
            }
            if (!readLine(p, line) || vdm_SDRCIsDelimiter(line))
                return false;
            // Only constant values are stored. Any other form is left to the search for the
            // dashes, which passes over it without parsing.
            if (strncmp(line, "CONSTANT", 8) == 0)
            {
                std::vector<double> vals;
                // Three numbers are read at a time: six come as 3 and 3, and five as 3 and 2.
                for (int i = 0; i < match->count; i += 3)
                {
                    double x[3] = {0, 0, 0};
                    int c = match->count - i < 3 ? match->count - i : 3;
                    if (!reals(p, c, x))
                        return false;
                    vals.insert(vals.end(), x, x + c);
                }
                storeMaterialValue(mp, *match, vals);
            }
        }
        // Every property ends at a line of dashes. Searching for it puts the reader back in step,
        // however much of the property was used.
        if (!skipTo(p, "----"))
            return false;
    }
    if (nprop > 0)
    {
        if (!skipLines(p, 1) || !skipTo(p, "----"))
            return false;
    }
    if (!skipTo(p, "====") || !skipLines(p, 1))
        return false;
    if (nprop > 0 && kind >= 0)
        vis_MPropReDef(mp, kind);
    return skipRest(p);
}

/* ---- element records of dataset 2490 ---- */

bool readElemRecords(vdm_SDRCLib* p, bool binary)
{
    vdm_SDRCLibState* s = p->st;
    char line[VDM_SDRCFILE_LINE + 4];
    for (;;)
    {
        int v[5] = {0, 0, 0, 0, 0};
        if (binary)
        {
            if (!ints(p, 1, v))
                return false;
            if (v[0] == -1)
                break;
            if (!ints(p, 4, v + 1))
                return false;
        }
        else
        {
            if (!readLine(p, line))
                return false;
            if (vdm_SDRCIsDelimiter(line))
                return true;
            // The text form gives the id on one line, then a line that is passed over, then the
            // two values and the entry count. They land in the same places of v that the binary
            // form fills with one run of five.
            vdm_SDRCScanInts(line, 10, 1, v);
            if (!readLine(p, line) || !readLine(p, line))
                return false;
            vdm_SDRCScanInts(line, 10, 3, v + 2);
        }
        const int id = v[0], a = v[2], b = v[3], count = v[4];
        // Three parallel lists with one entry to a record; buildSdrcConnect stores them together,
        // so all three must grow in step.
        s->rec2490[0].push_back(id);
        s->rec2490[1].push_back(a);
        s->rec2490[2].push_back(b);
        if (count < 0 || (int64_t)count > vdm_SDRCFileBytesLeft(p->file))
            return false;
        for (int k = 0; k < count; k += 8)
        {
            int e[8] = {0, 0, 0, 0, 0, 0, 0, 0};
            int m = count - k < 8 ? count - k : 8;
            if (binary)
            {
                if (!ints(p, m, e))
                    return false;
            }
            else
            {
                if (!readLine(p, line) || vdm_SDRCIsDelimiter(line))
                    return false;
                vdm_SDRCScanInts(line, 10, m, e);
            }
            // Maps an element label to its record's id. An element listed in two records keeps the
            // later one.
            for (int j = 0; j < m; j++)
                s->elem2490[e[j]] = id;
        }
    }
    return true;
}

/* ---- thermal streams, zones and voids ---- */

/* n labels, eight to a line (binary: one run) */
bool readLabels(vdm_SDRCLib* p, bool binary, int n, std::vector<int>& out)
{
    char line[VDM_SDRCFILE_LINE + 4];
    // The count is checked before the vector is sized. The zeros it starts with remain where a
    // text line converts fewer labels than expected.
    if (n < 0 || (int64_t)n > vdm_SDRCFileBytesLeft(p->file))
        return false;
    out.assign((size_t)n, 0);
    if (binary)
        return n == 0 || ints(p, n, out.data());
    for (int k = 0; k < n; k += 8)
    {
        if (!readLine(p, line) || vdm_SDRCIsDelimiter(line))
            return false;
        vdm_SDRCScanInts(line, 10, n - k < 8 ? n - k : 8, &out[(size_t)k]);
    }
    return true;
}

bool vdm_SDRCLibReadThermal(vdm_SDRCLib* p, int number, bool binary)
{
    vdm_SDRCLibState* s = p->st;
    char line[VDM_SDRCFILE_LINE + 4];
    char name[84];
    int count = 0;
    if (binary)
    {
        if (!text(p, -80, name) || !ints(p, 1, &count))
            return false;
    }
    else
    {
        if (!readLine(p, line))
            return false;
        // An empty dataset is accepted. The delimiter is already consumed here, so the function
        // must not go on to skipRest, which would read through the next dataset.
        if (vdm_SDRCIsDelimiter(line))
            return true;
        vdm_TrimFixedText(line, 80, name);
        if (!readLine(p, line))
            return false;
        vdm_SDRCScanInts(line, 10, 1, &count);
    }
    size_t n = strlen(name);
    while (n > 0 && name[n - 1] == ' ')
        name[--n] = '\0';
    if (count < 0 || (int64_t)count > vdm_SDRCFileBytesLeft(p->file))
        return false;
    for (int k = 0; k < count; k++)
    {
        vdm_SDRCLibThermal t;
        t.dataset = number;
        t.name = name;
        int F[8];
        float r[12] = {0};
        memset(t.E, 0, sizeof t.E);
        if (binary)
        {
            int status = 0;
            // F is read for its place only. Of the text form's two integer lines the second is
            // skipped for the same reason.
            if (!ints(p, 8, t.E) || !ints(p, 8, F))
                return false;
            vdm_SDRCFileReadFloats(p->file, p->file->swap, 12, r, &status);
            if (status)
                return false;
        }
        else
        {
            if (!readLine(p, line))
                return false;
            vdm_SDRCScanInts(line, 10, 8, t.E);
            if (!skipLines(p, 1))
                return false;
            for (int l = 0; l < 2; l++)
            {
                if (!readLine(p, line))
                    return false;
                vdm_SDRCScanFloats(line, 13, 6, r + 6 * l);
            }
        }
        t.area = r[0];
        // The number of elements stands in the third integer for dataset 4004 and in the second
        // for the others.
        int ne = number == 4004 ? t.E[2] : t.E[1];
        if (!readLabels(p, binary, ne, t.elems))
            return false;
        // Only dataset 4001 lists nodes behind its elements, as many as its third integer says.
        if (number == 4001 && t.E[2] != 0 && !readLabels(p, binary, t.E[2], t.nodes))
            return false;
        s->thermal.push_back(t);
    }
    // The binary form has no closing line to read; scanDataset seeks behind the dataset by its
    // length.
    if (binary)
        return true;
    return skipRest(p);
}

/* the user values of a thermal group */
vis_UProp* thermalValues(const vdm_SDRCLibThermal& t)
{
    // Makes a new object on each call. defineSdrcGroups asks once for each set, because endGroup
    // ends the values together with the set that carries them and a shared object would be ended
    // twice.
    vis_UProp* u = vis_UPropBegin();
    if (!u)
        return nullptr;
    vis_UPropSetType(u, 1, "Convecting area", 1, SYS_SINGLE);
    vis_UPropSetValuef(u, 1, t.area);
    const char* idname =
        t.dataset == 4001 ? "Stream id" : (t.dataset == 4003 ? "Zone id" : "Void id");
    vis_UPropSetType(u, 2, idname, 1, SYS_INTEGER);
    vis_UPropSetValuei(u, 2, t.E[0]);
    struct V
    {
        const char* name;
        int value;
    };
    std::vector<V> more;
    if (t.dataset == 4001)
        more = {{"Node id inlet", t.E[3]},
                {"Node id outlet", t.E[4]},
                {"Element id outlet", t.E[5]},
                {"Element id wall", t.E[6]}};
    else if (t.dataset == 4004)
        more = {{"Region Index", t.E[1]}, {"Temperature type", t.E[3]}};
    else
        more = {{"Temperature type", t.E[2]}};
    for (size_t k = 0; k < more.size(); k++)
    {
        // Numbers 1 and 2 are taken by the area and the id, so the further values start at 3.
        vis_UPropSetType(u, (int)k + 3, more[k].name, 1, SYS_INTEGER);
        vis_UPropSetValuei(u, (int)k + 3, more[k].value);
    }
    return u;
}

/* ---- colours, global flag ---- */

bool readColours(vdm_SDRCLib* p, int64_t start)
{
    vdm_SDRCLibState* s = p->st;
    char line[VDM_SDRCFILE_LINE + 4];
    // The colour table is declared as a dataset once, by the first colour met; later colour
    // datasets only fill in their entry.
    if (!s->colourflag)
    {
        vdm_Dataset* d = vdm_DatasetBegin();
        if (d)
        {
            vdm_DatasetDef(d, "COLORMAP.T", 48, 3, 16, SYS_SINGLE);
            vdm_DatasetSetKind(d, 1029);
            vdm_SDRCDataLoc* l = vdm_SDRCDataLocBegin();
            if (l)
            {
                // The location marks the dataset with 1029, by which vdm_SDRCLibReadData knows to
                // answer from s->colours and not from the file.
                s->locs.push_back(l);
                vdm_SDRCDataLocDef(l, start, 3, 1029, 0, 436, 0);
                vdm_DatasetSetObject(d, l);
                vdm_LibraryAppendDataset(p->frame.library, d);
            }
            else
                vdm_DatasetEnd(d);
        }
        // Colours the file does not define read as zeros.
        memset(s->colours, 0, sizeof s->colours);
        s->colourflag = true;
    }
    if (!readLine(p, line))
        return false;
    if (vdm_SDRCIsDelimiter(line))
        return true;
    int number = -1;
    float rgb[3] = {0, 0, 0};
    const char* c = line;
    vdm_SDRCScanIntsAt(&c, 10, 1, &number);
    // The three components may follow the number on its line. When fewer than three convert there,
    // they are expected on the next line, and a partial result is overwritten.
    if (vdm_SDRCScanFloatsAt(&c, 13, 3, rgb) < 3)
    {
        if (!readLine(p, line))
            return false;
        vdm_SDRCScanFloats(line, 13, 3, rgb);
    }
    // The table has 16 colours of three numbers: colour 2 goes to the places 6 to 8. Numbers
    // outside 0 to 15 are passed over.
    if (number >= 0 && number <= 15)
        memcpy(s->colours + 3 * number, rgb, sizeof rgb);
    return skipRest(p);
}

bool readGlobalFlag(vdm_SDRCLib* p, bool binary)
{
    char line[VDM_SDRCFILE_LINE + 4];
    int v[2] = {0, 0};
    if (binary)
    {
        if (!ints(p, 2, v))
            return false;
    }
    else
    {
        if (!readLine(p, line))
            return false;
        vdm_SDRCScanInts(line, 10, 1, v);
        if (!skipRest(p))
            return false;
    }
    // Indexed by the flag, with an unused row 0: flag 3 sets 12 in property 0 and 2 in property
    // 15. Other flags leave both untouched.
    static const int props[4][2] = {{0, 0}, {12, 1}, {13, 3}, {12, 2}};
    if (v[0] >= 1 && v[0] <= 3)
    {
        vis_GPropSetValuei(p->st->gprop, 0, props[v[0]][0]);
        vis_GPropSetValuei(p->st->gprop, 15, props[v[0]][1]);
    }
    return true;
}

/* ---- load and restraint sets ---- */

/* node index of a label among the nodes read so far, 0 none */
int nodeIndexOf(vdm_SDRCLib* p, int label)
{
    vdm_SDRCLibState* s = p->st;
    // The map is rebuilt when its size no longer matches the nodes, so nodes read since the last
    // lookup are found. Labels not read yet give 0, so a load set sees only the nodes that stand
    // before it in the file.
    if (s->nodeix.size() != s->nodes.size())
    {
        s->nodeix.clear();
        s->nodeix.reserve(s->nodes.size());
        // emplace keeps the first of two equal labels, the same choice resolveElemNodes makes.
        for (size_t i = 0; i < s->nodes.size(); i++)
            s->nodeix.emplace(s->nodes[i].label, (int)i + 1);
    }
    auto it = s->nodeix.find(label);
    return it == s->nodeix.end() ? 0 : it->second;
}

/* the number and type of a load or restraint set and its name line: 0
   read, 1 the dataset closed at once, -1 the file ended */
int setHead(vdm_SDRCLib* p, int h[2])
{
    char line[VDM_SDRCFILE_LINE + 4];
    // Both numbers are cleared first, so a field that does not convert reads 0.
    h[0] = h[1] = 0;
    if (!readLine(p, line))
        return -1;
    if (vdm_SDRCIsDelimiter(line))
        return 1;
    vdm_SDRCScanInts(line, 10, 2, h);
    return readLine(p, line) ? 0 : -1;
}

/* the case of a set number in its table, or a new one (made set) */
template <typename T>
T* setCase(vsy_HashTable* t, int id, T* (*begin)(void), void (*setid)(T*, int), bool* made)
{
    void* v = nullptr;
    vsy_HashTableLookup(t, id, &v);
    *made = v == nullptr;
    if (v)
        return (T*)v;
    // The new case is not put into the table here. keepCase decides that once the records are
    // read, so the caller must call it for a case with made set.
    T* c = begin();
    if (c)
        setid(c, id);
    return c;
}

/* a new case is kept when it received something */
template <typename T>
void keepCase(vsy_HashTable* t, int id, T* c, bool made, bool any, void (*end)(T*))
{
    // A new case that received nothing is ended and leaves no entry; a new one with content passes
    // to the table. One that came from the table needs neither.
    if (made && !any)
        end(c);
    else if (made)
        vsy_HashTableInsert(t, id, c);
}

/* element index of a label among the elements read so far, 0 none */
int elemIndexOf(vdm_SDRCLib* p, int label)
{
    vdm_SDRCLibState* s = p->st;
    // Kept in step with the elements as nodeIndexOf does with the nodes; loads refer to elements
    // by label, and unknown labels give 0.
    if (s->elemix.size() != s->elems.size())
    {
        s->elemix.clear();
        s->elemix.reserve(s->elems.size());
        for (size_t i = 0; i < s->elems.size(); i++)
            s->elemix.emplace(s->elems[i].label, (int)i + 1);
    }
    auto it = s->elemix.find(label);
    return it == s->elemix.end() ? 0 : it->second;
}

/* the kit face of a face number of the file, by element shape */
int kitFace(int shape, int face)
{
    // Each table gives the kit's face at the file's face minus one: face 4 of shape 7 becomes 6.
    // Shapes 1 to 3 load their one face, and numbers without an entry pass unchanged.
    static const int tet[4] = {1, 2, 4, 3};
    static const int wedge[5] = {1, 2, 3, 5, 4};
    static const int hex[6] = {1, 2, 3, 6, 4, 5};
    if (face < 1)
        return 1;
    if (shape == 4 && face <= 4)
        return tet[face - 1];
    if (shape == 6 && face <= 5)
        return wedge[face - 1];
    if (shape == 7 && face <= 6)
        return hex[face - 1];
    if (shape == 2 || shape == 3 || shape == 1)
        return 1;
    return face;
}

/* one record of a load set whose first line is read; false when the file
   ends inside it */
bool loadRecord(vdm_SDRCLib* p, int type, int set, char* line, vis_LCase* lc, bool* any)
{
    // Loads on nodes go straight into the case. Loads on faces, edges and elements are staged in
    // s->faceloads, because the case needs the finished mesh for them; attachLoadSets adds them
    // later. Every line of a record is read before an unknown node or element is passed over, so
    // the next record starts in the right place.
    vdm_SDRCLibState* s = p->st;
    auto stage =
        [&](int ix, int no, int ltype, std::initializer_list<double> v, int ent, int corner)
    {
        // Unused places of the six values stay 0. ent, ix, no and ltype are handed on unchanged,
        // and corner tells attachLoadSets how to store the values.
        vdm_SDRCLibState::FaceLoad fl = {set, ix, no, ltype, {0, 0, 0, 0, 0, 0}, ent, corner};
        std::copy(v.begin(), v.end(), fl.v);
        s->faceloads.push_back(fl);
        *any = true;
    };
    switch (type)
    {
    case 1:
    case 15:
    {
        int r[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        const char* c = line;
        vdm_SDRCScanIntsAt(&c, 10, 2, r);
        // c stands behind the two ten-character numbers, where six two-character switches follow:
        // the first three for f, the last three for m.
        vdm_SDRCScanIntsAt(&c, 2, 6, r + 2);
        double f[3] = {0, 0, 0}, m[3] = {0, 0, 0};
        if (!reals(p, 3, f) || !reals(p, 3, m) || !skipLines(p, type == 1 ? 1 : 4))
            return false;
        int ix = nodeIndexOf(p, r[0]);
        // One switch is enough to store all three components, so components without a switch go in
        // as the file gives them.
        if (ix && (r[2] || r[3] || r[4]))
            vis_LCaseSetConcdv(lc, ix, 1, f), *any = true;
        if (ix && (r[5] || r[6] || r[7]))
            vis_LCaseSetConcdv(lc, ix, 2, m), *any = true;
        return true;
    }
    case 6:
    {
        int r[2] = {0, 0};
        double t = 0.0;
        const char* c = line;
        vdm_SDRCScanIntsAt(&c, 10, 2, r);
        vdm_SDRCScanDoublesAt(&c, 25, 1, &t);
        int ix = nodeIndexOf(p, r[0]);
        if (ix)
            vis_LCaseSetConcdv(lc, ix, 3, &t), *any = true;
        return true;
    }
    case 12:
    {
        double t[5][3];
        memset(t, 0, sizeof t);
        vdm_SDRCScanDoubles(line, 25, 3, t[0]);
        for (int k = 1; k < 5; k++)
            if (!reals(p, 3, t[k]))
                return false;
        if (!skipLines(p, 1))
            return false;
        // The acceleration is the difference of the first two rows: (0, 0, 1) and (0, 0, 10) give
        // (0, 0, -9). The other three rows are passed on as they are.
        const double grav[3] = {t[0][0] - t[1][0], t[0][1] - t[1][1], t[0][2] - t[1][2]};
        vis_LCaseSetAcceldv(lc, grav, t[2], t[3], t[4]);
        *any = true;
        return true;
    }
    case 14:
    {
        int r[3] = {0, 0, 0}, sw[4] = {0, 0, 0, 0};
        vdm_SDRCScanInts(line, 10, 3, r);
        double F[3] = {0, 0, 0}, M[3] = {0, 0, 0};
        if (!readLine(p, line))
            return false;
        vdm_SDRCScanInts(line, 10, 4, sw);
        if (!reals(p, 3, F) || !reals(p, 3, M))
            return false;
        int ix = elemIndexOf(p, r[0]);
        // Only a load without these three switches is stored; the others are passed over without
        // an error, with their lines already read. Force and moment are staged separately, each
        // only when it is not zero.
        if (!ix || sw[0] || sw[1] || sw[2])
            return true;
        if (F[0] != 0.0 || F[1] != 0.0 || F[2] != 0.0)
            stage(ix, 1, 1, {F[0], F[1], F[2]}, 2, 0);
        if (M[0] != 0.0 || M[1] != 0.0 || M[2] != 0.0)
            stage(ix, 1, 7, {M[0], M[1], M[2]}, 2, 0);
        return true;
    }
    case 4:
    case 5:
    case 7:
    {
        /* edge loads: pairs of values at the first and the last node of
           the edge, one pair to a line */
        int r[4] = {0, 0, 0, 0};
        vdm_SDRCScanInts(line, 10, 4, r);
        // Type 4 has four pairs, type 5 one and type 7 two; each pair is the value at the edge's
        // first node and at its last.
        const int npairs = type == 4 ? 4 : (type == 5 ? 1 : 2);
        double pr[4][2];
        memset(pr, 0, sizeof pr);
        for (int k = 0; k < npairs; k++)
            if (!reals(p, 2, pr[k]))
                return false;
        if (!skipLines(p, 1))
            return false;
        int ix = elemIndexOf(p, r[1]);
        int edge = r[2] < 1 ? 1 : r[2];
        if (!ix)
            return true;
        if (type == 5)
            stage(ix, edge, 5, {pr[0][0], pr[0][1]}, 2, 1);
        else if (type == 7)
            stage(ix, edge, 6, {pr[1][0], pr[0][0], pr[1][1], pr[0][1]}, 2, 1); /* Q1 P1 Q2 P2 */
        else
        {
            // U, V and W are the first three pairs. With V alone the edge has a plain normal load,
            // staged as type 3 with one value a node. Otherwise all six go as type 1 with corner
            // 2, which edgeVectors turns into global vectors.
            const double* U = pr[0];
            const double* V = pr[1];
            const double* W = pr[2];
            if ((V[0] == 0.0 && V[1] == 0.0) || U[0] != 0.0 || U[1] != 0.0 || W[0] != 0.0 ||
                W[1] != 0.0)
                stage(ix, edge, 1, {U[0], U[1], V[0], V[1], W[0], W[1]}, 2, 2);
            else
                stage(ix, edge, 3, {V[0], V[1]}, 2, 1);
            if (pr[3][0] != 0.0 || pr[3][1] != 0.0)
                stage(ix, edge, 4, {pr[3][0], pr[3][1]}, 2, 1);
        }
        return true;
    }
    default: /* 2, 3 and 9: face loads */
    {
        int r[4] = {0, 0, 0, 0};
        vdm_SDRCScanInts(line, 10, 4, r);
        double v[2] = {0, 0};
        // Type 9 has a second value where types 2 and 3 have a line to skip. The two values are
        // staged in exchanged order.
        if (!reals(p, 1, v) || (type == 9 ? !reals(p, 1, v + 1) : !skipLines(p, 1)))
            return false;
        int ix = elemIndexOf(p, r[1]);
        if (!ix)
            return true;
        // The element's shape decides the face numbering, so the element must have been read
        // before its load.
        int face = kitFace(s->elems[(size_t)ix - 1].shape, r[2]);
        if (type == 9)
            stage(ix, face, 6, {v[1], v[0]}, 3, 0);
        else
            stage(ix, face, type == 2 ? 2 : 5, {v[0]}, 3, 0);
        return true;
    }
    }
}

/* A load or restraint set: its head, the case of its number (made when
   new), every record up to the closing delimiter through record (false:
   the file ended inside one), and the case kept when it received
   something. Types record does not take are skipped whole. */
template <typename T>
bool readSet(vdm_SDRCLib* p, vsy_HashTable* table, T* (*begin)(void), void (*setid)(T*, int),
             void (*end)(T*), bool (*takes)(int type),
             bool (*record)(vdm_SDRCLib*, int type, int set, char* line, T* c, bool* any))
{
    char line[VDM_SDRCFILE_LINE + 4];
    int h[2];
    int head = setHead(p, h);
    // A set that closes at once is good and has nothing to store; only the end of the file is a
    // failure.
    if (head != 0)
        return head > 0;
    /* a dataset name carries no negative number: such a set would be read
       back as another one, into a buffer sized for its own records */
    if (h[0] < 0)
        return skipRest(p);
    bool made = false;
    T* c = setCase(table, h[0], begin, setid, &made);
    if (!c)
        return false;
    bool any = false, ok = true;
    // Types that the record function does not know are skipped to the delimiter; their lines
    // cannot be split into records.
    if (!takes(h[1]))
        ok = skipRest(p);
    else
        for (;;)
        {
            if (!readLine(p, line))
            {
                ok = false;
                break;
            }
            if (vdm_SDRCIsDelimiter(line))
                break;
            if (!record(p, h[1], h[0], line, c, &any))
            {
                ok = false;
                break;
            }
        }
    // This runs after a failure too, so a new case ends up either in the table or ended. A case
    // that received something before the failure stays in the table, and freeOpen ends it.
    keepCase(table, h[0], c, made, any, end);
    return ok;
}

bool loadTypeRead(int type)
{
    // This list and the switch in loadRecord belong together: a type added here without a case of
    // its own would be read as a face load by the default branch.
    static const int known[] = {1, 2, 3, 4, 5, 6, 7, 9, 12, 14, 15};
    for (int k : known)
        if (k == type)
            return true;
    return false;
}

bool vdm_SDRCLibReadLoadSet(vdm_SDRCLib* p)
{
    return readSet<vis_LCase>(p, p->st->lcase, vis_LCaseBegin, vis_LCaseSetId, vis_LCaseEnd,
                              loadTypeRead, loadRecord);
}

/* one record of a restraint set whose first line is read */
bool restraintRecord(vdm_SDRCLib* p, int type, int set, char* line, vis_RCase* rc, bool* any)
{
    (void)set;
    const char* c = line;
    if (type == 2)
    {
        // Type 2 gives one value for a node, with its mode in the third number. Modes 0, 1 and 3
        // take the first value and mode 2 the mean of both: 10 and 20 give 15. Other modes are
        // passed over.
        int r[3] = {0, 0, 0};
        vdm_SDRCScanIntsAt(&c, 10, 3, r);
        double x[2] = {0, 0};
        if (!reals(p, 2, x))
            return false;
        int ix = nodeIndexOf(p, r[0]);
        if (!ix || r[2] < 0 || r[2] > 3)
            return true;
        double t = r[2] == 2 ? 0.5 * (x[0] + x[1]) : x[0];
        vis_RCaseSetSPCdv(rc, ix, 7, 2, &t, 0);
        *any = true;
        return true;
    }
    int r[11] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    vdm_SDRCScanIntsAt(&c, 10, 2, r);
    // Nine two-character numbers follow: six switches in r[2] to r[7], then r[8], the kind in r[9]
    // and r[10].
    vdm_SDRCScanIntsAt(&c, 2, 9, r + 2);
    int kind = r[9];
    int* sw = r + 2;
    // Kinds 1 and 5 hold all six freedoms and kind 2 the first three, whatever the record's own
    // switches say; kind 7 uses those switches.
    if (kind == 1 || kind == 5)
        for (int k = 0; k < 6; k++)
            sw[k] = 1;
    else if (kind == 2)
        for (int k = 0; k < 3; k++)
            sw[k] = 1;
    if (kind != 1 && kind != 2 && kind != 5 && kind != 7)
        return true;
    double x[6] = {0, 0, 0, 0, 0, 0};
    if (!reals(p, 3, x) || !reals(p, 3, x + 3) || (type == 3 && !skipLines(p, 4)) ||
        !skipLines(p, 1))
        return false;
    int ix = nodeIndexOf(p, r[0]);
    // Freedoms count from 1 in the case and from 0 here. An unknown node has index 0, stores
    // nothing and is no error.
    for (int k = 0; k < 6 && ix; k++)
        if (sw[k])
        {
            vis_RCaseSetSPCdv(rc, ix, k + 1, 2, &x[k], 0);
            *any = true;
        }
    return true;
}

bool restraintTypeRead(int type)
{
    return type >= 1 && type <= 3;
}

bool readRestraintSet(vdm_SDRCLib* p)
{
    return readSet<vis_RCase>(p, p->st->rcase, vis_RCaseBegin, vis_RCaseSetId, vis_RCaseEnd,
                              restraintTypeRead, restraintRecord);
}

/* ---- the finished model ---- */

template <typename T, void (*End)(T*)> void endValue(void* v)
{
    // The table's walk hands over plain pointers; this gives each back its type for the matching
    // end function.
    End((T*)v);
}

/* a group with the user values it may carry */
void endGroup(vis_IdTran* t)
{
    // The user values hang on the set, so they are ended while the set still exists.
    vis_IdTranEndUProp(t);
    vis_IdTranEnd(t);
}

/* every value of a table ended, the table left empty */
template <typename T, void (*End)(T*)> void endValues(vsy_HashTable* t)
{
    if (!t)
        return;
    // The values are ended before the table is cleared, which would drop the pointers to them. The
    // table itself stays usable for the next Open.
    vsy_HashTableForEach(t, endValue<T, End>);
    vsy_HashTableClear(t);
}

/* the connectivity of inside-out solids mirrored, each flagged */
void vdm_SDRCLibFixInverted(vdm_SDRCLib* p)
{
    // Takes s->conn after its labels have become indices, since the coordinates are found through
    // it. It must run before buildSdrcConnect hands the nodes to the mesh, or the mesh would keep
    // the inverted order.
    vdm_SDRCLibState* s = p->st;
    // One flag for each element, in element order; vdm_SDRCLibInverted answers from it.
    s->inverted.assign(s->elems.size(), 0);
    float xyz[27][3];
    float dN[27][3];
    for (size_t i = 0; i < s->elems.size(); i++)
    {
        vdm_SDRCLibElem& e = s->elems[i];
        // The mirror orders assume complete elements, so solids with squeezed-out midside nodes,
        // whose maxj has bits from 16 up, are left alone, as are orders above parabolic and more
        // nodes than the local arrays hold.
        if (e.shape < 4 || e.shape > 7 || e.maxj >= 0x10000 || e.maxi > 3 || e.n > 27)
            continue;
        int nn = 0;
        vis_ElemNodeNum(e.shape, e.maxi, e.maxj, e.maxk, &nn);
        if (nn != e.n || nn <= 0)
            continue;
        for (int k = 0; k < nn; k++)
        {
            int ix = s->conn[e.first + (size_t)k];
            if (ix < 1 || ix > (int)s->nodes.size())
                goto next;
            for (int d = 0; d < 3; d++)
                xyz[k][d] = (float)s->nodes[(size_t)ix - 1].x[d];
        }
        {
            // The sign is judged at the element's centre only: the shape function derivatives
            // there give the Jacobian, and its determinant is negative for an inside-out element.
            float c[3] = {0, 0, 0};
            vis_ShapeCenterNatf(e.shape, c);
            vis_ElemShapeFunc3Df(2, e.shape, e.maxi, e.maxj, e.maxk, c, NULL, &dN[0][0]);
            float J[9], inv[9], det = 0.0f;
            vis_ElemJacobianf(nn, dN, xyz, J);
            vut_invMat3f(1, J, inv, &det);
            // An element with a determinant of exactly 0 has no orientation to correct and stays
            // as it is.
            if (det >= 0.0f)
                continue;
            const int* mir = vdm_SDRCLibMirror(e.shape, e.maxi);
            // The nodes are copied first because the mirror reads places that were already
            // overwritten. For shape 7 the new first node is the old fifth.
            int old[27];
            memcpy(old, &s->conn[e.first], sizeof(int) * (size_t)nn);
            for (int k = 0; k < nn; k++)
                s->conn[e.first + (size_t)k] = old[mir[k] - 1];
            s->inverted[i] = 1;
        }
    next:;
    }
}

/* an edge load of U across the edge in the surface, V along the normal and
   W along the edge, as global vectors at the edge's first and last node */
bool edgeVectors(vdm_SDRCLib* p, const vdm_SDRCLibState::FaceLoad& fl, double g[6])
{
    // The staged values are U, V and W as pairs, each for the first and the last node. The result
    // g holds the global vector of the first node in 0 to 2 and of the last in 3 to 5. False means
    // the element is no surface or its edge cannot be used, and the load is then dropped.
    vdm_SDRCLibState* s = p->st;
    const vdm_SDRCLibElem& e = s->elems[(size_t)fl.index - 1];
    if ((e.shape != 2 && e.shape != 3) || e.n < 3 || e.n > 27)
        return false;
    double xyz[27][3], nat[27][3];
    for (int k = 0; k < e.n; k++)
    {
        int ix = s->conn[e.first + (size_t)k];
        if (ix < 1 || ix > (int)s->nodes.size())
            return false;
        memcpy(xyz[k], s->nodes[(size_t)ix - 1].x, sizeof xyz[k]);
    }
    // The mask removes the bits for absent midside nodes that addElement put into maxj.
    vis_ElemNatCoords(e.shape, e.maxi, e.maxj & 0xffff, e.maxk, nat);
    int num = 0, en[27];
    vis_ElemEdgeNodes(e.shape, e.maxi, e.maxj & 0xffff, e.maxk, fl.face - 1, &num, en);
    if (num < 2 || num > 27)
        return false;
    double exyz[27][3];
    /* edges and their nodes count from 0 here */
    for (int k = 0; k < num; k++)
    {
        if (en[k] < 0 || en[k] >= e.n)
            return false;
        memcpy(exyz[k], xyz[en[k]], sizeof exyz[k]);
    }
    for (int end = 0; end < 2; end++)
    {
        // Only the edge's two end nodes get a vector; the tangent is taken at -1 for the first and
        // at 1 for the last, so a curved edge has its own direction at each.
        int node = en[end == 0 ? 0 : num - 1];
        double nrm[3], t[3];
        vis_ElemNormal(e.shape, e.maxi, e.maxj & 0xffff, xyz, nat[node], nrm);
        vis_LineTangent(num, exyz, t, end == 0 ? -1.0 : 1.0);
        // The cross product of normal and tangent lies in the surface across the edge: normal (0,
        // 0, 1) and tangent (1, 0, 0) give (0, 1, 0), so U = 2 contributes (0, 2, 0).
        const double c[3] = {nrm[1] * t[2] - nrm[2] * t[1], nrm[2] * t[0] - nrm[0] * t[2],
                             nrm[0] * t[1] - nrm[1] * t[0]};
        const double U = fl.v[end], V = fl.v[2 + end], W = fl.v[4 + end];
        for (int d = 0; d < 3; d++)
            g[3 * end + d] = U * c[d] + V * nrm[d] + W * t[d];
    }
    return true;
}

/* the nodes and elements indexed by label, and the element nodes turned
   from labels into indices; false after an undefined node is reported */
bool resolveElemNodes(vdm_SDRCLib* p)
{
    // Must run once only for a model: it overwrites labels with indices in s->conn, and a second
    // run would look the indices up as labels. The two maps it completes are used again by
    // defineSdrcGroups.
    vdm_SDRCLibState* s = p->st;
    vdm_ReadFrame* f = &p->frame;
    int nn = (int)s->nodes.size(), ne = (int)s->elems.size();
    s->nodeix.reserve((size_t)nn);
    // With equal labels the first node keeps the name, as emplace does not replace an entry.
    for (int i = 0; i < nn; i++)
        s->nodeix.emplace(s->nodes[(size_t)i].label, i + 1);
    for (int i = 0; i < ne; i++)
        s->elemix.emplace(s->elems[(size_t)i].label, i + 1);
    for (int i = 0; i < ne; i++)
    {
        const vdm_SDRCLibElem& e = s->elems[(size_t)i];
        for (int k = 0; k < e.n; k++)
        {
            int& id = s->conn[e.first + (size_t)k];
            auto it = s->nodeix.find(id);
            if (it == s->nodeix.end())
            {
                // The message names the element by its label and the place within its stored nodes
                // counted from 1. A corner left at 0 by a short record ends here as well.
                vdm_ReadFrameFail(f, "Open", SYS_ERROR_OPERATION,
                                  "Undefined element connection, element= %d, index= %d, "
                                  "node= %d",
                                  e.label, k + 1, id);
                return false;
            }
            id = it->second;
        }
    }
    return true;
}

void assignElemProperties(vdm_SDRCLib* p)
{
    vdm_SDRCLibState* s = p->st;
    /* a solid's or shell's material goes to its property */
    for (const vdm_SDRCLibElem& e : s->elems)
    {
        if ((e.feature != 1 && e.feature != 2) || e.mat == 0)
            continue;
        void* v = nullptr;
        vsy_HashTableLookup(s->eprop, e.prop, &v);
        int cls = 0;
        if (v)
            vis_EPropInq((vis_EProp*)v, &cls);
        // The material is stored only when the property has the same class as the element. If
        // elements of one property name different materials, the last element decides.
        if (v && cls == e.feature)
            vis_EPropSetValuei((vis_EProp*)v, 0, e.mat);
    }
    /* a beam with a cross section gets one property of both, shared by
       every beam of the same pair */
    for (vdm_SDRCLibElem& e : s->elems)
    {
        if (e.feature != 4 || e.fore == 0)
            continue;
        void* prop = nullptr;
        void* sect = nullptr;
        vsy_HashTableLookup(s->eprop, e.prop, &prop);
        vsy_HashTableLookup(s->beamsect, e.fore, &sect);
        int cls = 0;
        if (prop)
            vis_EPropInq((vis_EProp*)prop, &cls);
        // Both parts must exist and the property must be a beam's; otherwise the beam keeps the
        // property the file gave it.
        if (!prop || !sect || cls != 4)
            continue;
        // The blank keeps pairs apart: property 1 with section 23 gives "1 23" and property 12
        // with section 3 gives "12 3".
        std::string key = std::to_string(e.prop) + " " + std::to_string(e.fore);
        auto it = s->combined.find(key);
        if (it == s->combined.end())
        {
            /* a new id comes after the file's largest, which may be the
               largest an int holds: then the beam keeps its own property */
            if (p->maxpropid == INT_MAX)
                continue;
            vis_EProp* c = vis_EPropBegin();
            if (!c)
                continue;
            vis_EPropCopy(c, (vis_EProp*)prop);
            vis_EPropMerge(c, (vis_EProp*)sect);
            // With 40 as the largest id in the file the first combined property becomes 41.
            // Raising maxpropid reserves the number for the next pair.
            int id = ++p->maxpropid;
            vis_EPropSetId(c, id);
            vsy_HashTableInsert(s->eprop, id, c);
            it = s->combined.emplace(key, id).first;
        }
        // The element now names the combined property, while e.fore keeps the section number for
        // the element association set in buildSdrcConnect.
        e.prop = it->second;
    }
}

/* the mesh with its node and element associations; null after a failed
   allocation is reported */
vis_Connect* buildSdrcConnect(vdm_SDRCLib* p, int dbl)
{
    vdm_SDRCLibState* s = p->st;
    int nn = (int)s->nodes.size(), ne = (int)s->elems.size();
    // The state holds the mesh from here on, so freeOpen ends it even if a later step fails.
    s->connect = vis_ConnectBegin();
    if (!s->connect)
    {
        fail(p, SYS_ERROR_MEMORY, "");
        return nullptr;
    }
    vis_Connect* c = s->connect;
    // The precision is set before the mesh is defined, so the coordinates are stored in it from
    // the start.
    if (dbl)
        vis_ConnectPre(c, SYS_DOUBLE);
    vis_ConnectDef(c, nn, ne);
    for (int i = 0; i < nn; i++)
    {
        const vdm_SDRCLibNode& n = s->nodes[(size_t)i];
        vis_ConnectSetCoordsdv(c, i + 1, n.x);
        vis_ConnectSetNodeAssoc(c, 4, i + 1, n.dispsys);
        vis_ConnectSetNodeAssoc(c, 5, i + 1, n.colour);
        vis_ConnectSetNodeAssoc(c, 10, i + 1, n.label);
    }
    for (int i = 0; i < ne; i++)
    {
        const vdm_SDRCLibElem& e = s->elems[(size_t)i];
        int ix = i + 1;
        // The topology goes in before the nodes, whose setter gets no count of its own. Indices in
        // the mesh count from 1, so they are one above the place in s->elems.
        vis_ConnectSetTopology(c, ix, e.shape, e.maxi, e.maxj, e.maxk);
        if (e.n > 0)
            vis_ConnectSetElemNode(c, ix, &s->conn[e.first]);
        vis_ConnectSetElemAssoc(c, 0, ix, e.feature);
        vis_ConnectSetElemAssoc(c, 1, ix, e.mat);
        vis_ConnectSetElemAssoc(c, 2, ix, e.prop);
        vis_ConnectSetElemAssoc(c, 3, ix, e.prop);
        vis_ConnectSetElemAssoc(c, 4, ix, e.syscode);
        vis_ConnectSetElemAssoc(c, 5, ix, e.colour);
        vis_ConnectSetElemAssoc(c, 8, ix, e.desc);
        vis_ConnectSetElemAssoc(c, 10, ix, e.label);
        if (e.fore)
            vis_ConnectSetElemAssoc(c, 15, ix, e.fore);
        if (p->dimension == 2)
            vis_ConnectSetElemAssoc(c, 25, ix, p->planar);
    }
    // The three record lists go into properties 17 to 19 and their common length into 16.
    if (!s->rec2490[0].empty())
    {
        vis_GPropSetValuei(s->gprop, 16, (int)s->rec2490[0].size());
        for (int k = 0; k < 3; k++)
            vis_GPropSetValueiv(s->gprop, 17 + k, s->rec2490[k].data());
    }
    // Elements are matched by label, as dataset 2490 names them; the loop does not start when no
    // record was read.
    for (int i = 0; i < ne && !s->elem2490.empty(); i++)
    {
        auto it = s->elem2490.find(s->elems[(size_t)i].label);
        if (it != s->elem2490.end())
            vis_ConnectSetElemAssoc(c, 44, i + 1, it->second);
    }
    return c;
}

void attachLoadSets(vdm_SDRCLib* p, vis_Connect* c)
{
    vdm_SDRCLibState* s = p->st;
    /* load sets see the mesh through its grid functions */
    s->gridfun = vis_GridFunBegin();
    if (s->gridfun)
    {
        vis_ConnectGridFun(c, s->gridfun);
        // Each case gets the grid functions before the staged loads are added below. The walk ends
        // at the first null value.
        vsy_HashTableInitIter(s->lcase);
        for (;;)
        {
            int key = 0;
            void* v = nullptr;
            vsy_HashTableNextIter(s->lcase, &key, &v);
            if (!v)
                break;
            vis_LCaseSetObject((vis_LCase*)v, 2070, s->gridfun);
        }
        for (const vdm_SDRCLibState::FaceLoad& fl : s->faceloads)
        {
            void* v = nullptr;
            vsy_HashTableLookup(s->lcase, fl.set, &v);
            // A staged load whose set is not in the table is left out.
            if (v)
            {
                // corner 2 needs its values turned into global vectors first, any other nonzero
                // value stores them at the corners as given, and 0 stores one value for the whole
                // face or element.
                if (fl.corner == 2)
                {
                    double g[6];
                    if (edgeVectors(p, fl, g))
                        vis_LCaseAddDistCorndv((vis_LCase*)v, fl.ent, fl.index, fl.face, fl.type,
                                               g);
                }
                else if (fl.corner)
                    vis_LCaseAddDistCorndv((vis_LCase*)v, fl.ent, fl.index, fl.face, fl.type, fl.v);
                else
                    vis_LCaseAddDistCentdv((vis_LCase*)v, fl.ent, fl.index, fl.face, fl.type, fl.v);
            }
        }
    }
}

/* the mesh, its systems, properties, units and cases declared to the
   library */
void defineSdrcModel(vdm_SDRCLib* p, vis_Connect* c, int dbl)
{
    vdm_SDRCLibState* s = p->st;
    vdm_ReadFrame* f = &p->frame;
    int nn = (int)s->nodes.size(), ne = (int)s->elems.size();
    vdm_Library* lib = f->library;
    int count = 0;
    vsy_HashTableCount(s->coordsys, &count);
    if (count)
        vdm_LibraryDefCoordSys(s->coordsys, lib, dbl);
    // The flags follow the data present: the bit 0x20 is added for a planar model, 0x800 only when
    // there are both shells and a thickness, and 0x800000 when elements belong to records of
    // dataset 2490. The first and last go with associations that buildSdrcConnect sets under the
    // same conditions.
    int elemflags = p->dimension == 2 ? 0x521 : 0x501;
    if (p->shellflag && p->thickflag)
        elemflags |= 0x800;
    if (!s->elem2490.empty())
        elemflags |= 0x800000;
    vdm_LibraryDefConnect(c, lib, dbl ? 0x111 : 0x101, elemflags);
    vdm_LibraryDefGProp(s->gprop, lib);
    if (s->units)
        vdm_LibraryDefUnits(s->units, lib);
    vsy_HashTableCount(s->mprop, &count);
    if (count)
        vdm_LibraryDefMProp(lib, s->mprop);
    vsy_HashTableCount(s->eprop, &count);
    if (count)
        vdm_LibraryDefEProp(lib, s->eprop);
    for (vsy_HashTable* t : {s->rcase, s->lcase})
    {
        vsy_HashTableCount(t, &count);
        if (!count)
            continue;
        std::vector<int> keys((size_t)count);
        vsy_HashTableAllKeys(t, keys.data());
        // The table gives its keys in no promised order; sorting makes the cases appear by rising
        // number, the same on each read.
        std::sort(keys.begin(), keys.end());
        for (int key : keys)
        {
            if (t == s->rcase)
                vdm_LibraryDefRCase(lib, t, key, nn);
            else
                vdm_LibraryDefLCase(lib, t, key, 6, nn, ne);
        }
    }
}

/* the node and element groups, the thermal groups among them, as sets */
void defineSdrcGroups(vdm_SDRCLib* p)
{
    vdm_SDRCLibState* s = p->st;
    vdm_Library* lib = p->frame.library;
    // Counts of the sets made, which also give the starting key for the thermal sets.
    int nng = 0, neg = 0;
    for (auto& kv : s->groups)
    {
        for (int pass = 0; pass < 2; pass++)
        {
            const std::vector<int>& ids = pass == 0 ? kv.second.nodes : kv.second.elems;
            if (ids.empty())
                continue;
            const std::unordered_map<int, int>& ix = pass == 0 ? s->nodeix : s->elemix;
            vis_IdTran* t = vis_IdTranBegin();
            if (!t)
                continue;
            vis_IdTranSetName(t, kv.second.name.c_str());
            vis_IdTranSetEntType(t, pass == 0 ? 1 : 4, 0);
            for (int id : ids)
            {
                // Labels that name nothing in the mesh are left out of the set without a message.
                auto it = ix.find(id);
                if (it != ix.end())
                    vis_IdTranAddId(t, it->second);
            }
            vsy_HashTableInsert(pass == 0 ? s->nodegroups : s->elemgroups, kv.first, t);
            (pass == 0 ? nng : neg)++;
        }
    }
    for (const vdm_SDRCLibThermal& th : s->thermal)
    {
        // The element set comes first and is made even when empty; the node set only when the
        // stream lists nodes. Both carry the id as tag and their own copy of the user values.
        for (int pass = 1; pass >= 0; pass--)
        {
            const std::vector<int>& ids = pass == 0 ? th.nodes : th.elems;
            if (pass == 0 && ids.empty())
                continue;
            const std::unordered_map<int, int>& ix = pass == 0 ? s->nodeix : s->elemix;
            vsy_HashTable* table = pass == 0 ? s->nodegroups : s->elemgroups;
            int& count = pass == 0 ? nng : neg;
            vis_IdTran* t = vis_IdTranBegin();
            if (!t)
                continue;
            vis_IdTranSetName(t, th.name.c_str());
            vis_IdTranSetEntType(t, pass == 0 ? 1 : 4, 0);
            vis_IdTranSetTag(t, th.E[0]);
            vis_IdTranSetUProp(t, thermalValues(th));
            for (int id : ids)
            {
                auto it = ix.find(id);
                if (it != ix.end())
                    vis_IdTranAddId(t, it->second);
            }
            /* the next count that no group holds yet */
            int key = count + 1;
            for (void* used = nullptr;; key++)
            {
                used = nullptr;
                vsy_HashTableLookup(table, key, &used);
                if (!used)
                    break;
            }
            vsy_HashTableInsert(table, key, t);
            count++;
        }
    }
    if (nng)
        vdm_LibraryDefSets(s->nodegroups, lib, 1021);
    if (neg)
        vdm_LibraryDefSets(s->elemgroups, lib, 1019);
}

bool vdm_SDRCLibFinishModel(vdm_SDRCLib* p)
{
    vdm_SDRCLibState* s = p->st;
    vdm_ReadFrame* f = &p->frame;
    // Set before anything can fail, so the model is finished once only and mesh datasets that
    // follow are treated as a later model's.
    s->finished = true;
    int nn = (int)s->nodes.size(), ne = (int)s->elems.size();
    if (nn == 0 || ne == 0)
    {
        fail(p, SYS_ERROR_OPERATION, "No nodes or elements defined");
        return false;
    }
    // The order of the steps matters: nodes become indices, inverted solids are mirrored and
    // properties are final before buildSdrcConnect copies all three into the mesh, and the staged
    // loads need that mesh.
    if (!resolveElemNodes(p))
        return false;
    vdm_SDRCLibFixInverted(p);
    assignElemProperties(p);
    int dbl = (f->conv & 0x10) != 0;
    vis_Connect* c = buildSdrcConnect(p, dbl);
    if (!c)
        return false;
    attachLoadSets(p, c);
    s->faceloads.clear();
    f->connect = c;
    f->numnp = nn;
    f->numel = ne;
    defineSdrcModel(p, c, dbl);
    defineSdrcGroups(p);
    vdm_LibraryNumDataset(f->library, &f->numdataset);
    f->stage = 2;
    if (!vdm_ReadFrameProgressStep(f, "model"))
        return false;
    f->stage = 3;
    return true;
}

/* the staged mesh of a mesh given by SetConnect: labels, topologies and
   node orders for placing values; its inverted elements are found again */
void borrowMesh(vdm_SDRCLib* p, vis_Connect* c)
{
    // The mesh's data are copied into the staged lists, so results are placed by the same labels
    // and nodes as with a mesh read from this file. The given mesh itself is not changed.
    vdm_SDRCLibState* s = p->st;
    int nn = 0, ne = 0;
    vis_ConnectNumber(c, SYS_NODE, &nn);
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    s->nodes.resize((size_t)(nn > 0 ? nn : 0));
    for (int i = 1; i <= nn; i++)
    {
        vdm_SDRCLibNode& n = s->nodes[(size_t)i - 1];
        memset(&n, 0, sizeof n);
        vis_ConnectNodeAssoc(c, 10, 1, &i, &n.label);
        if (n.label == 0)
            n.label = i;
        double x[1][3];
        vis_ConnectCoordsdv(c, 1, &i, x);
        memcpy(n.x, x[0], sizeof n.x);
        s->nodeix.emplace(n.label, i);
    }
    // The buffer grows when an element has more than 64 nodes, so it must not be taken for the
    // length of the element's list.
    std::vector<int> ix(64);
    for (int i = 1; i <= ne; i++)
    {
        vdm_SDRCLibElem e;
        memset(&e, 0, sizeof e);
        vis_ConnectElemAssoc(c, 10, 1, &i, &e.label);
        if (e.label == 0)
            e.label = i;
        vis_ConnectElemAssoc(c, 8, 1, &i, &e.desc);
        vis_ConnectTopology(c, i, &e.shape, &e.maxi, &e.maxj, &e.maxk);
        int n = 0;
        vis_ConnectNumElemNode(c, i, &n);
        if (n > (int)ix.size())
            ix.resize((size_t)n);
        if (n > 0)
            vis_ConnectElemNode(c, i, &n, ix.data());
        // Only the descriptor's own order is known here; the missing nodes and writer flags that
        // refine it in addElement are not consulted.
        e.variant = descRow(e.desc).v[6];
        e.first = s->conn.size();
        e.n = n;
        s->conn.insert(s->conn.end(), ix.begin(), ix.begin() + (n > 0 ? n : 0));
        s->elems.push_back(e);
        s->elemix.emplace(e.label, i);
    }
    /* the mesh's connectivity was mirrored when its own file was read: only
       that reader knows which elements were */
    const vdm_SDRCLibState* ps = p->primary ? p->primary->st : nullptr;
    // The primary reader's flags are used only when they cover the same number of elements;
    // otherwise the elements are tested again from their coordinates.
    if (ps && ps->inverted.size() == s->elems.size())
        s->inverted = ps->inverted;
    else
        vdm_SDRCLibFixInverted(p);
    p->frame.connect = c;
    p->frame.numnp = nn;
    p->frame.numel = ne;
    // With this set, the first result dataset does not start vdm_SDRCLibFinishModel, and the
    // file's own mesh datasets are passed over.
    s->finished = true;
}

void freeOpen(vdm_SDRCLib* p)
{
    vdm_SDRCLibState* s = p->st;
    // Brings the state back to empty for Close, Term and the start of each Open, so it must bear
    // being called twice in a row: pointers are cleared after their objects end, and tables are
    // emptied but kept.
    if (!s)
        return;
    endValues<vis_IdTran, endGroup>(s->nodegroups);
    endValues<vis_IdTran, endGroup>(s->elemgroups);
    s->thermal.clear();
    endValues<vis_CoordSys, vis_CoordSysEnd>(s->coordsys);
    endValues<vis_EProp, vis_EPropEnd>(s->eprop);
    endValues<vis_EProp, vis_EPropEnd>(s->beamsect);
    endValues<vis_MProp, vis_MPropEnd>(s->mprop);
    s->combined.clear();
    endValues<vis_RCase, vis_RCaseEnd>(s->rcase);
    endValues<vis_LCase, vis_LCaseEnd>(s->lcase);
    s->faceloads.clear();
    // The grid functions are ended after the load cases that were given them as an object.
    if (s->gridfun)
        vis_GridFunEnd(s->gridfun);
    s->gridfun = nullptr;
    s->colourflag = false;
    for (std::vector<int>& r : s->rec2490)
        r.clear();
    s->elem2490.clear();
    vdm_SDRCLibFreeResults(s);
    /* a mesh given by SetConnect is never ours to end */
    if (s->connect && !p->frame.connmode)
        vis_ConnectEnd(s->connect);
    s->connect = nullptr;
    p->frame.connect = nullptr;
    if (s->gprop)
        vis_GPropEnd(s->gprop);
    s->gprop = nullptr;
    if (s->units)
        vis_UnitsEnd(s->units);
    s->units = nullptr;
    s->nodes.clear();
    s->elems.clear();
    s->conn.clear();
    s->nodeix.clear();
    s->elemix.clear();
    s->groups.clear();
    s->inverted.clear();
    s->finished = s->nodesread = s->elemsread = false;
    s->timeids.clear();
    s->prevstep = s->prevsub = 0;
    s->firstids[0] = s->firstids[1] = 0;
    s->results = 0;
    vdm_SDRCFileClose(p->file);
}

void resetFields(vdm_SDRCLib* p)
{
    p->numcoordsys = 0;
    // Six freedoms and three dimensions stand unless the file says otherwise; addElement lowers
    // the dimension for planar elements. soltype and anltype start at 0, which
    // vdm_SDRCLibFirstResult reads as not yet known.
    p->freedoms = 6;
    p->dimension = 3;
    p->soltype = p->anltype = p->nonlinear = 0;
    p->planar = 0;
    p->shellflag = p->thickflag = 0;
    p->maxpropid = p->maxelemlabel = 0;
    p->modelfile[0] = p->description[0] = p->program[0] = '\0';
    p->date[0] = p->time[0] = p->release[0] = '\0';
    p->releasenum = p->versionnum = 0;
    p->durabilitywriter = p->acousticwriter = p->ownnames = p->acoustic = p->thermal = 0;
}

} // namespace vdm_sdrclibimpl

const int* vdm_SDRCLibMirror(int shape, int maxi)
{
    using namespace vdm_sdrclibimpl;
    // maxi above 2 selects the parabolic orders; 0, the value for linear solids in kDesc, selects
    // the linear ones. The result points to a constant table the caller must not free, and is null
    // for shapes that are no solids.
    bool quad = maxi > 2;
    switch (shape)
    {
    case 4:
        return quad ? kMirTet2 : kMirTet;
    case 5:
        return quad ? kMirPyr2 : kMirPyr;
    case 6:
        return quad ? kMirWed2 : kMirWed;
    case 7:
        return quad ? kMirHex2 : kMirHex;
    default:
        return nullptr;
    }
}

void vdm_SDRCLibFirstResult(vdm_SDRCLib* p, int model, int analysis)
{
    // The first result that maps to a nonzero type decides; later ones do not change it. A model
    // type without a mapping leaves 0, so a following result can still set it.
    if (p->soltype == 0)
        p->soltype = model == 1 ? 1 : (model == 2 ? 2 : (model == 3 ? 5 : 0));
    if (p->anltype == 0)
    {
        switch (analysis)
        {
        case 1:
            p->anltype = 1;
            break;
        case 2:
            p->anltype = 2;
            break;
        case 3:
        case 7:
        case -3:
            p->anltype = 7;
            break;
        case 4:
            p->anltype = 4;
            break;
        case 5:
            p->anltype = 6;
            break;
        case 6:
            p->anltype = 3;
            break;
        case 9:
            // Analysis 9 shares type 1 with analysis 1 and is told apart by the nonlinear flag.
            p->anltype = 1;
            p->nonlinear = 1;
            break;
        case 10:
            p->anltype = 5;
            break;
        default:
            break;
        }
    }
}

namespace vdm_sdrclibimpl
{
bool isGroupDataset(int n)
{
    static const int g[] = {752, 2417, 2429, 2430, 2432, 2435, 2452, 2467, 2477};
    for (int x : g)
        if (x == n)
            return true;
    return false;
}

/* A mesh dataset after the results belongs to a second model: the file
   opens with the first one, as a model header (2400) would end it there,
   and the user hears what was left out. A borrowed mesh passes the file's
   own over on purpose. */
void skipLaterMesh(vdm_SDRCLib* p, int number)
{
    // With a borrowed mesh the file's own mesh is expected and passed over in silence.
    if (p->extconnect)
        return;
    char text[128];
    snprintf(text, sizeof text,
             "Multiple models not supported, dataset %d after the results is skipped", number);
    // The text is reported without failing the frame, so the scan goes on and the file still
    // opens.
    vut_reportError("vdm_SDRCLibOpen", SYS_ERROR_FORMAT, text);
}

/* 0 go on, 1 the scan ends well, -1 failed (reported) */
int scanDataset(vdm_SDRCLib* p, int number, int64_t start, int64_t length)
{
    // Sends one dataset to its reader and leaves the file at the start of the next. Text readers
    // consume the closing delimiter themselves, so only datasets without a reader are skipped
    // afterwards.
    vdm_SDRCLibState* s = p->st;
    const bool binary = p->file->binary != 0;
    /* text records in a binary file end where the dataset does */
    p->file->limit = binary ? start + (length > 0 ? length : 0) : 0;
    // 0 means that no end is set, and a limit at or before the start would give the dataset no
    // extent, so a dataset without length gets an end one byte behind its start.
    if (binary && p->file->limit <= start)
        p->file->limit = start + 1;
    bool ok = true;
    bool handled = true;
    bool isResult = number == 55 || number == 56 || number == 57 || number == 2414;
    if (isResult && !s->finished)
    {
        // The first result closes the mesh: its values are placed on elements, so all nodes,
        // elements and properties have to be in place by then.
        if (!vdm_SDRCLibFinishModel(p))
            return -1;
    }
    if (number == 2400)
    {
        // A model header behind the results starts a second model, and the scan ends there with
        // success; before the results it is passed over.
        if (s->finished)
            return 1;
        handled = false;
    }
    else if (number == 15 || number == 781 || number == 2411)
    {
        if (s->finished)
        {
            handled = false;
            skipLaterMesh(p, number);
        }
        else if (s->nodesread)
        {
            fail(p, SYS_ERROR_FORMAT, "Multiple models not supported");
            return -1;
        }
        else
        {
            s->nodesread = true;
            // Dataset 15 is read as text even inside a binary file; likewise only 2412 of the
            // element datasets has a binary form here.
            ok = readNodes(p, number, binary && number != 15);
        }
    }
    else if (number == 71 || number == 780 || number == 2412)
    {
        if (s->finished)
        {
            handled = false;
            skipLaterMesh(p, number);
        }
        else if (s->elemsread)
        {
            fail(p, SYS_ERROR_FORMAT, "Multiple models not supported");
            return -1;
        }
        else
        {
            s->elemsread = true;
            ok = readElements(p, number, binary && number == 2412);
        }
    }
    else if (s->finished && number != 151 && !isResult)
        handled = false;
    else if (number == 18)
        ok = readSystems18(p);
    else if (number == 2420)
        ok = readSystems2420(p, binary);
    else if (number == 151)
        ok = readHeader(p, binary);
    else if (number == 164)
        ok = readUnits(p, binary);
    else if (number == 2437 || number == 2448 || number == 2470)
        ok = readPropTables(p);
    else if (number == 731 || number == 772 || number == 788 || number == 789)
        ok = readShellThicknesses(p);
    else if (number == 436)
        ok = readColours(p, start);
    else if (number == 776)
        ok = readBeamSections(p);
    else if (number == 1710 || number == 1714 || number == 1716)
        ok = readMaterial(p);
    else if (number == 2491)
        ok = readGlobalFlag(p, binary);
    else if (number == 2490)
        ok = readElemRecords(p, binary);
    else if (number >= 4001 && number <= 4004)
        ok = vdm_SDRCLibReadThermal(p, number, binary);
    else if (number == 790)
        ok = vdm_SDRCLibReadLoadSet(p);
    else if (number == 791)
        ok = readRestraintSet(p);
    else if (isGroupDataset(number))
        ok = readGroups(p, number, binary);
    else if (isResult)
    {
        // Results are only declared while opening; their values are read from the file when
        // vdm_SDRCLibReadData asks for them.
        ok = vdm_SDRCLibDeclareResult(p, number, start);
    }
    else
        handled = false;
    if (!ok)
    {
        p->file->limit = 0;
        // A reader that reported its own error keeps it; the general message is for those that
        // only returned false.
        if (p->frame.ierr == 0)
        {
            /* the line the records stopped being what the dataset holds:
               damaged there, or the file ends before its closing -1 */
            char place[48], text[160];
            // The place is taken while the file still stands where the reader gave up, so nothing
            // may move the position before this call.
            placeText(p->file, place, sizeof place);
            snprintf(text, sizeof text,
                     "Read dataset %d, %s: its records are damaged or cut short, "
                     "the records of the dataset up to its closing -1 expected",
                     number, place);
            fail(p, SYS_ERROR_FORMAT, text);
        }
        return -1;
    }
    int status = 0;
    // The limit belongs to this dataset alone and is lifted before the next one is sought.
    p->file->limit = 0;
    if (binary)
        /* the next dataset starts where the length says, whatever was read */
        vdm_SDRCFileSeekDataset(p->file, start, length, &status);
    else if (!handled)
        vdm_SDRCFileSkipDataset(p->file, &status);
    return 0;
}
} // namespace vdm_sdrclibimpl

vdm_SDRCLib* vdm_SDRCLibBegin(void)
{
    vdm_SDRCLib* p = (vdm_SDRCLib*)vut_mallocMem(sizeof(vdm_SDRCLib));
    // A failed allocation is passed on as null: vdm_SDRCLibInit reports it and the caller gets the
    // null back.
    vdm_SDRCLibInit(p);
    return p;
}

void vdm_SDRCLibInit(vdm_SDRCLib* p)
{
    if (!p)
    {
        vut_reportError("SDRCLib", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(p, 0, sizeof *p);
    vdm_ReadFrameInit(&p->frame, "SDRCLib", 0x10 | 0x4 | 0x100000, VDM_READFRAME_STATUS_ANY);
    // file points into the object itself, so an initialised object must stay where it is; a copy
    // of its bytes would still use the first one's file.
    p->file = &p->fileobj;
    vdm_sdrclibimpl::resetFields(p);
    p->frame.library = vdm_LibraryBegin();
    // A failed allocation gives null here and is not reported yet; vdm_SDRCLibOpen checks the
    // state, the library and every table before using them.
    p->st = new (std::nothrow) vdm_SDRCLibState();
    if (p->st)
    {
        p->st->coordsys = vsy_HashTableBegin();
        p->st->eprop = vsy_HashTableBegin();
        p->st->rcase = vsy_HashTableBegin();
        p->st->beamsect = vsy_HashTableBegin();
        p->st->mprop = vsy_HashTableBegin();
        p->st->lcase = vsy_HashTableBegin();
        p->st->nodegroups = vsy_HashTableBegin();
        p->st->elemgroups = vsy_HashTableBegin();
        p->st->order = vdm_ConnOrderBegin();
        if (p->st->order)
            vdm_ConnOrderDef(p->st->order, VDM_SDRCLIB_TYPE);
        p->st->values.resize(VDM_SDRCLIB_BUFVALUES);
        p->st->reordered.resize(VDM_SDRCLIB_BUFVALUES);
    }
}

void vdm_SDRCLibTerm(vdm_SDRCLib* p)
{
    if (!p)
        return;
    // A type is set while a file is open, and closing comes first. vdm_SDRCLibClose leaves a fresh
    // library behind, which is ended further down.
    if (p->frame.type)
        vdm_SDRCLibClose(p);
    vdm_SDRCLibState* s = p->st;
    if (s)
    {
        vdm_sdrclibimpl::freeOpen(p);
        // freeOpen emptied the tables and kept them; here the tables themselves go, before the
        // state that points to them.
        vsy_HashTable* t[8] = {s->coordsys, s->eprop, s->nodegroups, s->elemgroups,
                               s->rcase,    s->lcase, s->beamsect,   s->mprop};
        for (vsy_HashTable* h : t)
            if (h)
                vsy_HashTableEnd(h);
        if (s->order)
            vdm_ConnOrderEnd(s->order);
        delete s;
        p->st = nullptr;
    }
    if (p->frame.library)
        vdm_LibraryEnd(p->frame.library);
    p->frame.library = nullptr;
}

void vdm_SDRCLibEnd(vdm_SDRCLib* p)
{
    if (!p)
        return;
    // For objects made by vdm_SDRCLibBegin only, as their memory is freed here; one set up in the
    // caller's memory ends with vdm_SDRCLibTerm.
    vdm_SDRCLibTerm(p);
    vut_freeMem(p);
}

void vdm_SDRCLibOpen(vdm_SDRCLib* p, int domain, const char* path, int libtype)
{
    using namespace vdm_sdrclibimpl;
    vdm_ReadFrame* f = &p->frame;
    if (!vdm_ReadFrameOpenFront(f, domain, libtype, VDM_SDRCLIB_TYPE))
        return;
    vdm_SDRCLibState* s = p->st;
    if (!s || !f->library || !s->coordsys || !s->eprop || !s->nodegroups || !s->elemgroups ||
        !s->rcase || !s->lcase || !s->beamsect || !s->mprop || !s->order)
    {
        vdm_ReadFrameFail(f, "Open", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    if (!path)
        path = "";
    // What an earlier Open left behind is dropped before the fields are set anew.
    freeOpen(p);
    // A negative domain carries a place as its complement: -1 gives 0 and -3 gives 2. Any other
    // domain gives 0.
    p->chainplace = domain < 0 ? ~domain : 0;
    vdm_LibraryDef(f->library, path, VDM_SDRCLIB_TYPE);
    f->type = VDM_SDRCLIB_TYPE;
    resetFields(p);
    // In a status other than 1 nothing is read: the path is kept, cut to the size of its buffer,
    // for the write functions.
    if (f->status != 1)
    {
        snprintf(p->path, sizeof p->path, "%s", path);
        return;
    }
    p->path[0] = '\0';
    int r = vdm_SDRCFileOpen(p->file, path);
    if (r == 1)
    {
        vdm_ReadFrameFail(f, "Open", SYS_ERROR_FILE, "filename= %s", path);
        return;
    }
    if (r == 2)
    {
        vdm_ReadFrameFail(f, "Open", SYS_ERROR_FORMAT,
                          "Not a universal file, line= 1: a dataset delimiter \"    -1\" and a "
                          "dataset number expected, filename= %s",
                          path);
        return;
    }
    s->gprop = vis_GPropBegin();
    if (s->gprop)
        vis_GPropSetValuei(s->gprop, 2, VDM_SDRCLIB_TYPE);
    // This comes before the scan because it marks the model as finished, which decides how each
    // mesh dataset in the file is treated.
    if (p->extconnect)
        borrowMesh(p, p->extconnect);
    for (;;)
    {
        int number = 0, status = 0;
        int64_t start = 0, length = 0;
        vdm_SDRCFileNextDataset(p->file, &number, &start, &length, &status);
        if (status == 3)
        {
            char place[48];
            vdm_sdrclibimpl::placeText(p->file, place, sizeof place);
            vdm_ReadFrameFail(f, "Open", SYS_ERROR_FORMAT,
                              "NUL bytes, %s: the file is damaged, a text line expected", place);
            return;
        }
        if (status == 2)
        {
            char place[48];
            vdm_sdrclibimpl::placeText(p->file, place, sizeof place);
            vdm_ReadFrameFail(f, "Open", SYS_ERROR_FORMAT,
                              "Read dataset type, %s: a dataset delimiter -1 expected", place);
            return;
        }
        // The remaining nonzero status is the end of the file between two datasets, the regular
        // way out of the loop.
        if (status)
            break;
        char text[32];
        snprintf(text, sizeof text, "dataset %d", number);
        if (!vdm_ReadFrameProgressStep(f, text))
            return;
        int step = scanDataset(p, number, start, length);
        if (step < 0)
            return;
        if (step > 0)
            break;
    }
    // A file without results has not triggered the model yet, so it is finished after the last
    // dataset. This also reports a file without nodes or elements.
    if (!s->finished)
        vdm_SDRCLibFinishModel(p);
    // Counted again, because results declared after the model have added datasets since
    // vdm_SDRCLibFinishModel counted them.
    vdm_LibraryNumDataset(f->library, &f->numdataset);
}

void vdm_SDRCLibClose(vdm_SDRCLib* p)
{
    if (!vdm_ReadFrameCloseFront(&p->frame))
        return;
    vdm_sdrclibimpl::freeOpen(p);
    // The library is replaced by an empty one, so the object can be opened again.
    if (p->frame.library)
        vdm_LibraryEnd(p->frame.library);
    p->frame.library = vdm_LibraryBegin();
    p->frame.numnp = p->frame.numel = 0;
}

void vdm_SDRCLibSetConnect(vdm_SDRCLib* p, vis_Connect* connect)
{
    // Only the pointer is kept and the next Open uses it, so this must be called before
    // vdm_SDRCLibOpen and the mesh must live as long as the reader works with it.
    p->extconnect = connect;
}

void vdm_SDRCLibSetPrimary(vdm_SDRCLib* p, vdm_SDRCLib* primary)
{
    // An object cannot be its own primary; that is stored as none, and borrowMesh then finds the
    // inverted elements by itself.
    p->primary = primary != p ? primary : nullptr;
}

void vdm_SDRCLibAppend(vdm_SDRCLib* p, const char* path, int libtype)
{
    vdm_ReadFrameAppend(&p->frame, path, libtype, 1, 1);
}

int vdm_SDRCLibInverted(const vdm_SDRCLib* p, int index)
{
    // The index counts from 1. Indices outside the mesh, and a reader without a model, answer 0.
    if (!p->st || index < 1 || index > (int)p->st->inverted.size())
        return 0;
    return p->st->inverted[(size_t)index - 1];
}

namespace vdm_sdrclibimpl
{
/* "THICKNESS.EL": the four thicknesses of each shell's property at its
   corners, a thickness of 0 or less taking the first, midside nodes
   between their corners */
void shellThickness(vdm_SDRCLib* p, double* values, int64_t lrec)
{
    vdm_SDRCLibState* s = p->st;
    // Elements that are no shells or have no property keep these zeros.
    memset(values, 0, (size_t)(lrec > 0 ? lrec : 0) * sizeof(double));
    static const int corners[8] = {1, 2, 3, 4, 4, 5, 6, 8};
    for (size_t i = 0; i < s->elems.size(); i++)
    {
        const vdm_SDRCLibElem& e = s->elems[i];
        // 64 is the size of the node array below.
        if (e.feature != 2 || e.n <= 0 || e.n > 64)
            continue;
        void* v = nullptr;
        vsy_HashTableLookup(s->eprop, e.prop, &v);
        if (!v)
            continue;
        std::vector<float> t = sized((vis_EProp*)v, 7, std::vector<float>(4, 0.0f));
        vis_EPropValueFloat((vis_EProp*)v, 7, t.data());
        // Written as a negated comparison so that a value that is not a number is replaced as
        // well. Thicknesses {2, 0, 0, 3} become {2, 2, 2, 3}.
        for (int k = 1; k < 4; k++)
            if (!(t[k] > 0.0f))
                t[k] = t[0];
        int nc = corners[e.shape & 7];
        float node[64];
        memset(node, 0, sizeof node);
        for (int k = 0; k < nc && k < 4; k++)
            node[k] = t[k];
        if (e.n > nc)
            vdm_ElemMidsideFill(e.shape, e.maxi, e.maxj, 1, node);
        int64_t ind = 0;
        // Values are stored element by element, so the element's start is asked from the mesh; the
        // loop also stops at the record's length.
        vis_ConnectIndElemNodeLong(p->frame.connect, (int)i + 1, &ind);
        for (int k = 0; k < e.n && ind + k < lrec; k++)
            values[ind + k] = node[k];
    }
}

void vdm_SDRCLibReadData(vdm_SDRCLib* p, const char* op, int idst, int ncols, const int* cols,
                         void* values, int64_t* offsets, int withcols)
{
    // A nonzero answer means that nothing is left to do here.
    if (vdm_ReadFrameReadFront(&p->frame, op, idst, ncols, cols, values, offsets, withcols) != 0)
        return;
    vdm_SDRCLibState* s = p->st;
    vdm_Dataset* d = NULL;
    vdm_LibraryGetDataset(p->frame.library, idst, &d);
    if (!d || !values || !s)
        return;
    char name[VDM_NAME_MAX];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_DatasetInq(d, name, &lrec, &nrow, &ncol, &type);
    void* obj = NULL;
    vdm_DatasetGetObject(d, &obj);
    // Datasets carrying a location come first: the colour table is answered from memory and the
    // others are results read from the file. Those without one are told apart by kind below.
    if (obj && ((const vdm_SDRCDataLoc*)obj)->kind == 1029)
    {
        if (lrec >= 48)
            memcpy(values, s->colours, sizeof s->colours);
        return;
    }
    if (obj)
    {
        vdm_SDRCLibReadResult(p, d, (const vdm_SDRCDataLoc*)obj, withcols ? ncols : 0, cols, values,
                              offsets);
        return;
    }
    int kind = 0, id1 = 0, id2 = 0, id3 = 0;
    vdm_DatasetKind(d, &kind);
    vdm_DatasetIds(d, &id1, &id2, &id3);
    if (kind == 1012)
    {
        int* w = (int*)values;
        // The places not assigned below stay 0; at least 14 integers are needed, as the last one
        // set is w[13].
        memset(w, 0, (size_t)(lrec > 0 ? lrec : 0) * sizeof(int));
        if (lrec < 14)
            return;
        w[0] = p->frame.numnp;
        w[1] = p->frame.numel;
        w[2] = p->dimension;
        w[3] = p->freedoms;
        w[8] = p->soltype;
        w[9] = p->anltype;
        w[10] = p->planar;
        w[11] = p->nonlinear;
        w[13] = VDM_SDRCLIB_TYPE;
        return;
    }
    if (kind == 1013)
    {
        char* t = (char*)values;
        if (lrec < 144)
            return;
        // The texts sit at the fixed places 0, 80, 96, 112 and 128. Each is copied without its
        // terminator up to its width and padded by these zeros, so a full field has no NUL behind
        // it.
        memset(t, 0, (size_t)lrec);
        memcpy(t, p->modelfile, strnlen(p->modelfile, 80));
        memcpy(t + 80, p->program, strnlen(p->program, 16));
        memcpy(t + 96, p->release, strnlen(p->release, 5));
        memcpy(t + 112, p->time, strnlen(p->time, 10));
        memcpy(t + 128, p->date, strnlen(p->date, 10));
        return;
    }
    if (kind == 5106)
    {
        if (s->laydict)
            vdm_CVectDictGetValues(s->laydict, name, p->frame.numel, withcols ? ncols : 0, cols,
                                   (int*)values, withcols ? offsets : NULL);
        return;
    }
    if (kind == 5105 || kind == 3101 || kind == 2101)
    {
        vsy_Dictionary* dict =
            kind == 5105 ? s->sectdict : (kind == 3101 ? s->nodeindex : s->elemindex);
        int count = kind == 5105 ? p->frame.numel : (int)lrec;
        // Reading by columns is supported for kind 5105 only; the node and element index datasets
        // are read whole, with lrec as their count.
        if (dict && (kind == 5105 || !withcols))
            vdm_IdTranDictGetIds(dict, name, count, withcols ? ncols : 0, cols, (int*)values,
                                 withcols ? offsets : NULL);
        return;
    }
    if (kind == 1050)
    {
        shellThickness(p, (double*)values, lrec);
        return;
    }
    int filled = 0;
    // Everything else belongs to the model and is answered from the objects defineSdrcModel and
    // defineSdrcGroups declared, or from the borrowed mesh.
    vdm_LibraryReadModelDataset(p->frame.connect, s->coordsys, s->elemgroups, s->nodegroups, NULL,
                                s->mprop, s->eprop, NULL, s->rcase, NULL, s->lcase, NULL, NULL,
                                NULL, NULL, s->gprop, s->units, kind, id1,
                                (p->frame.conv & 0x10) != 0, values, &filled);
}
} // namespace vdm_sdrclibimpl

void vdm_SDRCLibReadDataset(vdm_SDRCLib* p, int idst, void* values)
{
    vdm_sdrclibimpl::vdm_SDRCLibReadData(p, "ReadDataset", idst, 0, NULL, values, NULL, 0);
}

void vdm_SDRCLibReadDatasetCols(vdm_SDRCLib* p, int idst, int ncols, const int* cols, void* values,
                                int64_t* offsets)
{
    vdm_sdrclibimpl::vdm_SDRCLibReadData(p, "ReadDatasetCols", idst, ncols, cols, values, offsets,
                                         1);
}

namespace vdm_sdrclibimpl
{
/* the universal file writer on the path kept by an Open that read nothing */
void writeWith(vdm_SDRCLib* p, const char* op, vis_Model* model, vis_RProp* rprop, vis_State* state)
{
    vis_SDRCLwt* w = vis_SDRCLwtBegin();
    if (!w)
    {
        vdm_ReadFrameFail(&p->frame, op, SYS_ERROR_MEMORY, "%s", "");
        return;
    }
    // A model takes precedence; without one the state is written with its result properties.
    // Either way the writer is ended after its error has been passed to the frame.
    if (model)
        vis_SDRCLwtWriteModel(w, model, p->path);
    else
        vis_SDRCLwtWriteState(w, state, rprop, p->path);
    int e = vis_SDRCLwtError(w);
    if (e)
        vdm_ReadFrameFail(&p->frame, op, e, "%s", "");
    vis_SDRCLwtEnd(w);
}
} // namespace vdm_sdrclibimpl

void vdm_SDRCLibWriteModel(vdm_SDRCLib* p, vis_Model* model)
{
    if (model)
        vdm_sdrclibimpl::writeWith(p, "WriteModel", model, NULL, NULL);
}

void vdm_SDRCLibWriteState(vdm_SDRCLib* p, vis_RProp* rprop, vis_State* state)
{
    if (rprop && state)
        vdm_sdrclibimpl::writeWith(p, "WriteState", NULL, rprop, state);
}

void vdm_SDRCLibDataFun(vdm_SDRCLib* p, vdm_DataFun* df)
{
    // The general table is filled first and the slots below replace entries in it, so this call
    // must stay in front.
    vdm_ReadFrameDataFun(p, df);
    vdm_DataFunSet(df, 3, (vdm_SlotFunc)vdm_SDRCLibOpen);
    vdm_DataFunSet(df, 4, (vdm_SlotFunc)vdm_SDRCLibClose);
    vdm_DataFunSet(df, 18, (vdm_SlotFunc)vdm_SDRCLibSetConnect);
    /* a universal file holds no sub-libraries to enter */
    vdm_DataFunSet(df, 20, (vdm_SlotFunc)vdm_ReadFrame_Nothing);
    vdm_DataFunSet(df, 9, (vdm_SlotFunc)vdm_SDRCLibReadDataset);
    vdm_DataFunSet(df, 13, (vdm_SlotFunc)vdm_SDRCLibAppend);
    vdm_DataFunSet(df, 15, (vdm_SlotFunc)vdm_SDRCLibWriteModel);
    vdm_DataFunSet(df, 16, (vdm_SlotFunc)vdm_SDRCLibWriteState);
    vdm_DataFunSet(df, 33, (vdm_SlotFunc)vdm_SDRCLibReadDatasetCols);
}
