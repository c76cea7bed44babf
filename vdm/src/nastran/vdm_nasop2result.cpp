/* vdm_nasop2result.cpp - OUTPUT2 result tables of the states kept in a
 * native library while an OUTPUT2 file is written. */
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "vdm_attribute.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_lman.h"
#include "vdm_naslib.h"
#include "vdm_nasop2io.h"
#include "vdm_nasop2write.h"
#include "vdm_nasop2write_impl.h"
#include "vdm_natlib.h"
#include "vis_connect.h"
#include "vis_gridfun.h"
#include "vis_model.h"
#include "vis_rprop.h"
#include "vis_shape.h"
#include "vis_state.h"
#include "vis_stateops.h"
#include "vut_derive.h"
#include "vut_err.h"

namespace vdm_nasop2result_detail
{
// Narrows a value to a 4-byte float and returns its bit pattern as an integer, so that reals and
// integers can share one vector of record words. 1.0 becomes 1065353216, not 1. The memcpy copies
// the bits without breaking the aliasing rules.
int32_t rw(double v)
{
    float f = (float)v;
    int32_t w;
    memcpy(&w, &f, 4);
    return w;
}

// Packs text into exactly the given number of words, four characters to a word, cut when too long
// and padded with blanks when short. A null text gives all blanks. "GRID" fills one word with no
// padding, and nothing is terminated by a zero byte.
void name4(const char* text, int32_t* w, int words)
{
    std::string s(text ? text : "");
    s.resize((size_t)words * 4, ' ');
    memcpy(w, s.data(), (size_t)words * 4);
}

// Keeps the error in the library object as well as reporting it, so a caller can still ask for it
// later. A text too long for errtext is cut.
void fail(vdm_NASLib* p, const char* fn, int code, const char* text)
{
    p->ierr = code;
    snprintf(p->errtext, sizeof p->errtext, "%s", text);
    vut_reportError(fn, code, text);
}

// Maps the solution kind of the last state written to the approach number that ident() puts in
// word 0 and uses to choose words 4 and 5. Kinds outside the list, 5 for example, are written as
// approach 6.
int approachOf(int solkind)
{
    switch (solkind)
    {
    case 1:
        return 1;
    case 2:
        return 2;
    case 6:
        return 5;
    case 4:
        return 6;
    case 3:
        return 8;
    case 7:
        return 9;
    default:
        return 6;
    }
}

// Decides which Writer method builds the records. STRESS and STRAIN share stressTable and there
// differ in word 10 of the IDENT record, 1 or 15.
enum Class
{
    GRID,
    STRESS,
    STRAIN,
    ENERGY,
    FLUX
};

// Ties a dataset name pattern to the datablock that holds its values. The code goes into word 1 of
// the IDENT record, where gridTable adds 1000 for complex results; the energy and flux writers
// pass their own codes 18 and 4, equal to those listed here.
struct Pattern
{
    const char* pattern;
    const char* table;
    int code;
    Class cls;
    bool thermal;
};

// The datablocks come out in this order. Patterns that share a table name are not merged:
// displacements, velocities and accelerations give up to three separate OUGV1 blocks, told apart
// by codes 1, 10 and 11.
const Pattern patterns[] = {
    {"D.N:*", "OUGV1", 1, GRID, false},          {"V.N:*", "OUGV1", 10, GRID, false},
    {"A.N:*", "OUGV1", 11, GRID, false},         {"XF.N:*", "OPG1", 2, GRID, false},
    {"R.N:*", "OQG1", 3, GRID, false},           {"S.EL:*", "OES1X", 5, STRESS, false},
    {"E.EL:*", "OSTR1", 5, STRAIN, false},       {"SE.E:*", "ONRGY1", 18, ENERGY, false},
    {"TEMP.N:*", "TOUGV1", 1, GRID, true},       {"R_HEAT_FLOW.N:*", "OQG1", 3, GRID, true},
    {"XF_HEAT_FLOW.N:*", "OPG1", 2, GRID, true}, {"TEMP_GRAD.E:*", "HOEF1", 4, FLUX, false},
};

/* the element type code and name of each element, by shape */
struct ElemCode
{
    // 0 means that no result entry can be written for the element; typeOrder drops it.
    int code;
    const char* name;
};

// Shapes 1 to 3 need the element's feature as well, since a line may be a rod or a bar. An mi of 3
// picks the type with midside nodes, so shape 3 with feature 2 gives 64 when mi is 3 and 144
// otherwise. Shapes 4, 6 and 7 get one code whatever their order.
ElemCode elemCode(vis_Connect* c, int e)
{
    int shape = 0, mi = 0, mj = 0, mk = 0, feat = 0;
    vis_ConnectTopology(c, e, &shape, &mi, &mj, &mk);
    vis_ConnectElemAssoc(c, 0, 1, &e, &feat);
    switch (shape)
    {
    case 1:
        if (feat == 5)
            return {1, "ROD     "};
        if (feat == 4)
            return {34, "BAR     "};
        return {0, ""};
    case 2:
        if (feat == 2)
            return mi == 3 ? ElemCode{75, "TRIA6   "} : ElemCode{74, "TRIA3   "};
        return {0, ""};
    case 3:
        if (feat == 2)
            return mi == 3 ? ElemCode{64, "QUAD8   "} : ElemCode{144, "QUAD4   "};
        return {0, ""};
    case 4:
        return {39, "TETRA   "};
    case 6:
        return {68, "PENTA   "};
    case 7:
        return {67, "HEXA    "};
    default:
        return {0, ""};
    }
}

/* element indices sorted by code, codes 0 left out; the order within a
   code is the index order */
std::vector<std::pair<int, int>> typeOrder(vis_Connect* c, int numelem)
{
    std::vector<std::pair<int, int>> out;
    for (int e = 1; e <= numelem; e++)
    {
        int code = elemCode(c, e).code;
        if (code)
            out.push_back({code, e});
    }
    // The writers start a new IDENT record whenever the code changes, so elements of one code must
    // stand together or a type would be split over several subtables. The comparison looks at the
    // code alone, which is why the sort has to be stable.
    std::stable_sort(out.begin(), out.end(),
                     [](const std::pair<int, int>& a, const std::pair<int, int>& b)
                     { return a.first < b.first; });
    return out;
}

// Corner count by shape number, 0 outside the table. It sizes the entries through entryWords and
// must match the number of corner blocks stressTable writes: shape 7 has 8 corners, shape 6 has 6.
int cornerNum(int shape)
{
    static const int n[8] = {1, 2, 3, 4, 4, 5, 6, 8};
    return shape >= 0 && shape < 8 ? n[shape] : 0;
}

// What the table writers share during one run of vdm_NASLib_WriteResults. It owns none of the
// objects it points to. It is filled by an ordered initializer list there, so a field added or
// moved here must be moved there too.
struct Writer
{
    vdm_NASLibWrite* w;
    vdm_LMan* lman;
    vdm_Library* lib;
    vis_GridFun* gf;
    vis_Connect* c;
    int numnode, numelem;
    int approach;

    // Reads one dataset of the store by name into a new state, which the caller must end. Returns
    // null when the name is not found or the load fails, and callers take null as "no such
    // companion result" and go on.
    vis_State* load(const char* name)
    {
        int n = 0, idx = -1, cnt = 0;
        vdm_LibraryNumDataset(lib, &n);
        vdm_LibrarySearchDataset(lib, name, 1, &idx, &cnt);
        if (cnt < 1)
            return nullptr;
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(lib, idx, &d);
        int ent = 0, sub = 0;
        vdm_DatasetEntType(d, &ent, &sub);
        vis_RProp* r = vis_RPropBegin();
        vis_RPropDef(r, ent, sub);
        vis_RPropSetDatasetName(r, name);
        vis_State* s = vis_StateBegin();
        // The state needs the mesh before the load, as its values are held against the nodes and
        // elements of the grid function.
        vis_StateSetObject(s, VIS_GRIDFUN, gf);
        vdm_LManLoadState(lman, s, r);
        vis_RPropEnd(r);
        if (vdm_LManError(lman))
        {
            vis_StateEnd(s);
            return nullptr;
        }
        return s;
    }

    /* the 146 words of an IDENT record */
    std::vector<int32_t> ident(vis_RProp* r, int tcode, int etype, int format, int words,
                               int word11, bool thermal)
    {
        // Words not set below stay zero, and the indices count from 0. The caller passes the entry
        // length in words, and a reader steps through the data record by it, so it has to equal
        // what is really pushed for an entry.
        std::vector<int32_t> id(146, 0);
        int id1 = 0, id2 = 0, id3 = 0;
        vis_RPropGetIds(r, &id1, &id2, &id3);
        id[0] = approach * 10 + 2;
        id[1] = tcode;
        id[2] = etype;
        id[3] = id1;
        double freq = 0, time = 0, eig = 0;
        vis_RPropValueDouble(r, 1, &freq);
        vis_RPropValueDouble(r, 3, &time);
        vis_RPropValueDouble(r, 0, &eig);
        // Word 4 holds what tells the steps of this approach apart: an integer id for 1, 2 and 8,
        // a frequency for 5, a time for 6. Reals go in as float bits. Approach 9 leaves it at 0.
        if (approach == 1 || approach == 2 || approach == 8)
            id[4] = id2;
        else if (approach == 5)
            id[4] = rw(freq);
        else if (approach == 6)
            id[4] = rw(time);
        // For approach 2 the eigenvalue is derived from the frequency, growing with its square;
        // approach 8 takes the value kept with the state instead.
        if (approach == 2)
            id[5] = rw(39.478416 * freq * freq);
        else if (approach == 8)
            id[5] = rw(eig);
        id[7] = id2;
        id[8] = format;
        id[9] = words;
        id[10] = word11;
        id[22] = thermal ? 1 : 0;
        // Three texts of 32 words close the record: they start at words 50, 82 and 114, and the
        // last ends with word 145. A text that is not set is written as blanks.
        static const int strings[3] = {12, 13, 18};
        for (int k = 0; k < 3; k++)
        {
            char text[VIS_RPROP_STRING + 1] = "";
            int flag = 0;
            vis_RPropValueFlag(r, strings[k], &flag);
            if (flag)
                vis_RPropValueString(r, strings[k], text);
            // 32 words hold 128 characters, so longer text is ended there, or at the end of the
            // buffer if that is shorter.
            text[128 < VIS_RPROP_STRING ? 128 : VIS_RPROP_STRING] = '\0';
            name4(text, &id[50 + 32 * (size_t)k], 32);
        }
        return id;
    }

    // Writes the words as one complete record. An IDENT record and its data record are two calls
    // in that order, and the pair makes a subtable.
    void record(const std::vector<int32_t>& words)
    {
        vdm_NASop2ioDataInit(w->op2);
        vdm_NASop2ioDataAdd(w->op2, (int)words.size(), words.data());
        vdm_NASop2ioDataTerm(w->op2);
    }

    // Gives the id the model carries for an internal index, type 1 for nodes and any other for
    // elements. Entries that open with an id store it times ten plus 2, so id 12 is written as
    // 122.
    int uid(int type, int index)
    {
        int v = 0;
        if (type == 1)
            vis_ConnectNodeAssoc(c, 10, 1, &index, &v);
        else
            vis_ConnectElemAssoc(c, 10, 1, &index, &v);
        return v;
    }

    void gridTable(vis_RProp* r, vis_State* s, vis_State* imag, const Pattern& pt, bool complex)
    {
        // A real entry is two head words and six values, 8 words; a complex one has six imaginary
        // values more, 14 words. The pushes in the loop below must keep to these lengths.
        int tcode = pt.code + (complex ? 1000 : 0);
        int words = complex ? 14 : 8;
        record(ident(r, tcode, 0, complex ? 2 : 1, words, 0, pt.thermal));
        std::vector<int32_t> data;
        int nent = 0, parent = 0, child = 0, dt = 0;
        vis_StateInq(s, &nent, &parent, &child, &dt);
        int mode = 0;
        vis_StateGetComplexMode(s, &mode);
        std::vector<float> v(64), vi(64);
        for (int n = 1; n <= numnode && n <= nent; n++)
        {
            int stat = 0;
            vis_StateDataStat(s, 1, &n, &stat);
            // Nodes without a value are left out of the table and not written as zeros, so a
            // reader can tell "no result" from a result of 0.
            if (!stat)
                continue;
            std::fill(v.begin(), v.end(), 0.0f);
            std::fill(vi.begin(), vi.end(), 0.0f);
            if (complex && imag)
            {
                vis_StateData(s, 1, &n, v.data());
                vis_StateData(imag, 1, &n, vi.data());
            }
            else if (complex)
            {
                // Without a linked imaginary dataset both parts come from the one complex state,
                // read twice under different modes. The caller's mode is put back after each node.
                vis_StateSetComplexMode(s, 1);
                vis_StateData(s, 1, &n, v.data());
                vis_StateSetComplexMode(s, 3);
                vis_StateData(s, 1, &n, vi.data());
                vis_StateSetComplexMode(s, mode);
            }
            else
                vis_StateData(s, 1, &n, v.data());
            int feat = 0;
            vis_ConnectNodeAssoc(c, 0, 1, &n, &feat);
            data.push_back(uid(1, n) * 10 + 2);
            /* a node of no kind (the meshes of most formats) is a grid, not
               a scalar point */
            data.push_back(feat == 2 ? 2 : 1);
            // Scalars have one component, vectors three and other types six. All six places are
            // written regardless: a temperature of 20 becomes 20, 0, 0, 0, 0, 0.
            int ncomp = dt == 0 ? 1 : 6;
            if (dt == 1)
                ncomp = 3;
            for (int k = 0; k < 6; k++)
                data.push_back(rw(k < ncomp ? v[(size_t)k] : 0.0f));
            if (complex)
                for (int k = 0; k < 6; k++)
                    data.push_back(rw(k < ncomp ? vi[(size_t)k] : 0.0f));
        }
        record(data);
    }

    // Appends the 21 words of one point of a solid: 9 for the id, the first normal and shear, the
    // largest principal value with its direction, the mean and the von Mises value, then 6 each
    // for the second and third rows. The centre is written with id 0.
    void solidBlock(const double t[6], int pid, std::vector<int32_t>& out)
    {
        double l[3], V[9];
        vut_principalTensor(t, 0, l, 1, V);
        // The principal values are taken in reverse so that s1 is the largest, and rows[] picks
        // the direction belonging to each. For s1 = 100 and s2 = s3 = 0 the von Mises value below
        // is sqrt((10000 + 0 + 10000) / 2) = 100.
        double s1 = l[2], s2 = l[1], s3 = l[0];
        double vm = std::sqrt(
            ((s1 - s2) * (s1 - s2) + (s2 - s3) * (s2 - s3) + (s3 - s1) * (s3 - s1)) / 2.0);
        const int rows[3] = {2, 1, 0};
        out.push_back(pid);
        out.push_back(rw(t[0]));
        out.push_back(rw(t[3]));
        out.push_back(rw(s1));
        for (int k = 0; k < 3; k++)
            out.push_back(rw(V[3 * rows[0] + k]));
        out.push_back(rw((s1 + s2 + s3) / 3.0));
        out.push_back(rw(vm));
        out.push_back(rw(t[1]));
        out.push_back(rw(t[4]));
        out.push_back(rw(s2));
        for (int k = 0; k < 3; k++)
            out.push_back(rw(V[3 * rows[1] + k]));
        out.push_back(rw(t[2]));
        out.push_back(rw(t[5]));
        out.push_back(rw(s3));
        for (int k = 0; k < 3; k++)
            out.push_back(rw(V[3 * rows[2] + k]));
    }

    // Appends the 8 words of one shell face: its distance from the middle surface, the three plane
    // components, the major angle in degrees, the two principal values and the von Mises value.
    // Only components 0, 1 and 3 of the tensor are used.
    void fiberBlock(const double t[6], double dist, std::vector<int32_t>& out)
    {
        double sx = t[0], sy = t[1], txy = t[3];
        double c0 = (sx + sy) / 2, r = std::sqrt((sx - sy) * (sx - sy) / 4 + txy * txy);
        double s1 = c0 + r, s2 = c0 - r;
        /* the major direction's first component */
        double dx = 1.0, dy = 0.0;
        if (r > 0)
        {
            // (txy, s1 - sx) points along the major direction. As s1 is not less than sx, the
            // second part is not negative, so the cosine alone fixes an angle from 0 to 180. With
            // sx = sy = 0 and txy = -5, s1 is 5, the direction (-5, 5) and the angle 135.
            dx = txy;
            dy = s1 - sx;
            // When sx is already the major value and there is no shear, both parts vanish and the
            // division below would be by zero. sx = 100, sy = 0 ends here and gets angle 0.
            if (std::fabs(dx) < 1e-300 && std::fabs(dy) < 1e-300)
                dx = 1.0, dy = 0.0;
            double m = std::sqrt(dx * dx + dy * dy);
            dx /= m;
            dy /= m;
        }
        (void)dy;
        // Rounding can leave the cosine just past 1, for which acos would return NaN.
        double cosv = dx < -1 ? -1 : dx > 1 ? 1 : dx;
        out.push_back(rw(dist));
        out.push_back(rw(sx));
        out.push_back(rw(sy));
        out.push_back(rw(txy));
        out.push_back(rw(std::acos(cosv) * 180.0 / M_PI));
        out.push_back(rw(s1));
        out.push_back(rw(s2));
        out.push_back(rw(std::sqrt(((s1 - s2) * (s1 - s2) + s1 * s1 + s2 * s2) / 2.0)));
    }

    // Must agree word for word with what stressTable pushes. Solids: 4 head words and 21 for the
    // centre and each corner, so a tetrahedron has 4 + 21 * 5 = 109. Shells with corners: 3 head
    // words, 16 for the centre, 17 per corner, so four corners give 87. Type 74 has 1 + 16 = 17, a
    // bar 1 + 8 + 7 = 16.
    int entryWords(int code, int corners)
    {
        switch (code)
        {
        case 39:
        case 67:
        case 68:
            return 21 * corners + 25;
        case 74:
            return 17;
        case 64:
        case 75:
        case 144:
            return 17 * corners + 19;
        case 34:
            return 16;
        case 1:
            return 5;
        default:
            return 0;
        }
    }

    void stressTable(vis_RProp* r, vis_State* s, const Pattern& pt)
    {
        // Optional: without a thickness dataset shells are written as if 1 thick, with faces at
        // -0.5 and 0.5.
        vis_State* thick = load("THICKNESS.EL");
        int section = 0;
        vis_StateGetSection(s, &section);
        // Section 0 is set while the table is written so that values of all sections come in one
        // call. The former setting is restored at the end.
        vis_StateSetSection(s, 0);
        int maxnum = 0, maxchild = 0, maxsecs = 0;
        vis_StateDataMax(s, &maxnum, &maxchild, &maxsecs);
        int maxn = 0;
        vis_ConnectMaxElemNode(c, &maxn);
        std::vector<float> val((size_t)(maxnum > 0 ? maxnum : 1) * 6 + 64);
        std::vector<float> tval((size_t)maxn * 4 + 64);
        std::vector<int> ix((size_t)maxn + 8);
        int prev = -1;
        std::vector<int32_t> data;
        bool open = false;
        for (const auto& ce : typeOrder(c, numelem))
        {
            int code = ce.first, e = ce.second;
            int stat = 0;
            vis_StateDataStat(s, 1, &e, &stat);
            if (!stat)
                continue;
            int shape = 0, mi = 0, mj = 0, mk = 0, nn = 0;
            vis_ConnectTopology(c, e, &shape, &mi, &mj, &mk);
            vis_ConnectElemNode(c, e, &nn, ix.data());
            // This test stands before the IDENT record is started, so a type whose elements are
            // all skipped leaves no empty subtable behind.
            if (mi >= 4 || nn >= 21)
                continue;
            int nc = cornerNum(shape);
            int corner[8] = {0};
            vis_ElemCornerNodes(shape, mi, mj, mk, corner);
            // A change of type closes the running subtable by writing its data and opens the next
            // with a new IDENT record. The last one is closed after the loop.
            if (code != prev)
            {
                if (open)
                    record(data);
                data.clear();
                record(ident(r, pt.code, code, 1, entryWords(code, nc), pt.cls == STRESS ? 1 : 15,
                             false));
                open = true;
                prev = code;
            }
            if (code == 1)
                continue;
            int ndat = 0, nchild = 0, nsec = 0;
            vis_StateDataNum(s, e, &ndat, &nchild, &nsec);
            if (nsec < 1)
                nsec = 1;
            /* the values at the element's nodes, section by section */
            std::vector<int> nodes(ix.begin(), ix.begin() + nn);
            // The size asked for at the start is a first guess. An element with more nodes times
            // sections enlarges the buffer, which then stays large for the elements after it.
            if (val.size() < (size_t)nn * (size_t)nsec * 6 + 64)
                val.resize((size_t)nn * (size_t)nsec * 6 + 64);
            std::fill(val.begin(), val.end(), 0.0f);
            vis_StateDataElemNode(s, e, nn, nodes.data(), val.data());
            // Six values per node, the nodes of a section together, then the next section. In a
            // 4-node element component 3 of node 2 in section 1 is at (1 * 4 + 2) * 6 + 3 = 39.
            auto at = [&](int node, int sec, int k) -> double
            { return val[((size_t)sec * (size_t)nn + (size_t)node) * 6 + (size_t)k]; };
            int eid = uid(4, e) * 10 + 2;
            if (code == 39 || code == 67 || code == 68)
            {
                data.push_back(eid);
                data.push_back(0);
                int32_t g;
                name4("GRID", &g, 1);
                data.push_back(g);
                data.push_back(nc);
                double mean[6] = {0, 0, 0, 0, 0, 0};
                // The centre value is the plain average over all the element's nodes, midside
                // nodes included, not an evaluation at the centre.
                for (int q = 0; q < nn; q++)
                    for (int k = 0; k < 6; k++)
                        mean[k] += at(q, 0, k) / nn;
                solidBlock(mean, 0, data);
                for (int q = 0; q < nc; q++)
                {
                    double t[6];
                    for (int k = 0; k < 6; k++)
                        t[k] = at(corner[q], 0, k);
                    // corner[q] is a place in the element's node list, so it selects both the
                    // values and the node whose id heads the block.
                    solidBlock(t, uid(1, ix[(size_t)corner[q]]), data);
                }
            }
            else if (code == 64 || code == 75 || code == 144 || code == 74)
            {
                std::vector<double> th((size_t)nn, 1.0);
                if (thick)
                {
                    std::fill(tval.begin(), tval.end(), 0.0f);
                    vis_StateDataElemNode(thick, e, nn, nodes.data(), tval.data());
                    for (int q = 0; q < nn; q++)
                        th[(size_t)q] = tval[(size_t)q];
                }
                // The mean thickness places the centre's faces: 0.2 gives distances of -0.1 and
                // 0.1. Corners use the thickness at their own node.
                double tm = 0;
                for (double x : th)
                    tm += x / nn;
                data.push_back(eid);
                if (code != 74)
                {
                    int32_t cen;
                    name4("CEN/", &cen, 1);
                    data.push_back(cen);
                    data.push_back(nc);
                }
                double lo[6] = {0}, hi[6] = {0};
                for (int q = 0; q < nn; q++)
                    for (int k = 0; k < 6; k++)
                    {
                        // The first section gives the lower face and the last one the upper. With
                        // a single section both faces show the same values, at opposite distances.
                        lo[k] += at(q, 0, k) / nn;
                        hi[k] += at(q, nsec - 1, k) / nn;
                    }
                fiberBlock(lo, -tm / 2, data);
                fiberBlock(hi, tm / 2, data);
                if (code != 74)
                    for (int q = 0; q < nc; q++)
                    {
                        int pos = corner[q];
                        double a[6], b[6];
                        for (int k = 0; k < 6; k++)
                        {
                            a[k] = at(pos, 0, k);
                            b[k] = at(pos, nsec - 1, k);
                        }
                        data.push_back(uid(1, ix[(size_t)pos]));
                        fiberBlock(a, -th[(size_t)pos] / 2, data);
                        fiberBlock(b, th[(size_t)pos] / 2, data);
                    }
            }
            else if (code == 34)
            {
                data.push_back(eid);
                for (int end = 0; end < 2; end++)
                {
                    int node = end == 0 ? 0 : nn - 1;
                    double sv[4];
                    // The four stress points of a bar end are the first component of sections 0 to
                    // 3. When there are fewer sections the last one is repeated: with two, points
                    // 1, 2 and 3 are alike.
                    for (int k = 0; k < 4; k++)
                        sv[k] = at(node, k < nsec ? k : nsec - 1, 0);
                    double mx = sv[0], mn = sv[0];
                    for (double x : sv)
                    {
                        mx = x > mx ? x : mx;
                        mn = x < mn ? x : mn;
                    }
                    for (double x : sv)
                        data.push_back(rw(x));
                    // The first end has one word more than the second, 8 against 7. Leaving it out
                    // would shift every value after it and break the 16-word entry.
                    if (end == 0)
                        data.push_back(0);
                    data.push_back(rw(mx));
                    data.push_back(rw(mn));
                    data.push_back(0);
                }
            }
        }
        if (open)
            record(data);
        vis_StateSetSection(s, section);
        if (thick)
            vis_StateEnd(thick);
    }

    // Writes a subtable per element type, each with the energy, its share of the whole and the
    // density of the elements, closed by a totals entry.
    void energyTable(vis_RProp* r, vis_State* s, const char* name)
    {
        float total = 0;
        vis_StateSum(s, nullptr, &total);
        /* the density of the same ids and location, when kept */
        std::string dname = std::string("SE_DENSITY") + strchr(name, '.');
        vis_State* dens = load(dname.c_str());
        int prev = -1;
        double sum = 0;
        std::vector<int32_t> data;
        // Closes a type with an entry of the usual four words holding the sum of its energies. It
        // must run before sum is reset for the next type.
        auto endGroup = [&]()
        {
            data.insert(data.end(), {1000000000, rw(sum), rw(0.0), -1});
            record(data);
            data.clear();
        };
        for (const auto& ce : typeOrder(c, numelem))
        {
            int code = ce.first, e = ce.second, stat = 0;
            vis_StateDataStat(s, 1, &e, &stat);
            if (!stat)
                continue;
            if (code != prev)
            {
                if (prev >= 0)
                    endGroup();
                std::vector<int32_t> id = ident(r, 18, 0, approach, 4, 0, false);
                // This table uses the IDENT words differently: the total energy takes the place of
                // the element type, and the type's name in words 5 and 6 replaces what ident() may
                // have put in word 5.
                id[2] = rw(total);
                id[4] = approach == 1 ? 0 : id[4];
                name4(elemCode(c, e).name, &id[5], 2);
                id[11] = rw(total);
                record(id);
                prev = code;
                sum = 0;
            }
            float en = 0, de = 0;
            vis_StateData(s, 1, &e, &en);
            if (dens)
                vis_StateData(dens, 1, &e, &de);
            // The percentage is of the total over the whole state, not of the type: 25 out of 200
            // is 12.5. A zero total gives 0 and avoids a division by zero.
            data.insert(data.end(), {uid(4, e) * 10 + 2, rw(en),
                                     rw(total != 0.0f ? 100.0 * en / total : 0.0), rw(de)});
            sum += en;
        }
        if (prev >= 0)
            endGroup();
        if (dens)
            vis_StateEnd(dens);
    }

    void fluxTable(vis_RProp* r, vis_State* grad, vis_State* flux)
    {
        // Either state may be null, but not both. The one at hand decides which elements are
        // written; the missing one leaves its three values at zero.
        vis_State* base = grad ? grad : flux;
        int prev = -1;
        std::vector<int32_t> data;
        bool open = false;
        float g[64], f[64];
        for (const auto& ce : typeOrder(c, numelem))
        {
            int code = ce.first, e = ce.second, stat = 0;
            vis_StateDataStat(base, 1, &e, &stat);
            if (!stat)
                continue;
            if (code != prev)
            {
                if (open)
                    record(data);
                data.clear();
                record(ident(r, 4, code, 1, 10, 0, false));
                open = true;
                prev = code;
            }
            // Cleared for each element, so values of the one before cannot show through where a
            // state delivers fewer components or is absent.
            std::fill(g, g + 64, 0.0f);
            std::fill(f, f + 64, 0.0f);
            if (grad)
                vis_StateDataElem(grad, e, g);
            if (flux)
                vis_StateDataElem(flux, e, f);
            int32_t nm[2];
            name4(elemCode(c, e).name, nm, 2);
            /* nine words of values; the tenth keeps the entry at the length
               its IDENT record declares, which readers step by */
            data.insert(data.end(), {uid(4, e) * 10 + 2, nm[0], nm[1], rw(g[0]), rw(g[1]), rw(g[2]),
                                     rw(f[0]), rw(f[1]), rw(f[2]), 0});
        }
        if (open)
            record(data);
    }

    // Writes one datablock holding the subtables of all datasets in idx, each dataset loaded,
    // written and released in turn. An empty list writes nothing, not even a header.
    void table(const Pattern& pt, const std::vector<int>& idx)
    {
        if (idx.empty())
            return;
        vdm_Dataset* d0 = nullptr;
        vdm_LibraryGetDataset(lib, idx[0], &d0);
        int ai = -1, an = 0, type = 0;
        vdm_DatasetSearchAttribute(d0, "Link.Complex", 1, &ai, &an);
        char nm[VDM_NAME_MAX];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0;
        vdm_DatasetInq(d0, nm, &lrec, &nrow, &ncol, &type);
        // Complex results come in two forms: one dataset of complex type (6 or 7), or a real
        // dataset whose attribute names its imaginary partner. The first dataset of the list
        // decides the form for the whole block.
        bool linked = an > 0;
        bool complex = linked || type == 6 || type == 7;
        // The block begins by going back over the end-of-data mark and finishes by writing a new
        // one, so the file is properly ended after every block and the next can still be appended.
        vdm_NASop2ioRewindEOD(w->op2);
        static const int trailer[7] = {101, 0, 144, 0, 0, 0, 0};
        static const int extra[5] = {12, 18, 3, 0, 1};
        vdm_NASop2ioWriteDBHead(w->op2, pt.table, trailer, pt.table, 5, extra);
        for (int i : idx)
        {
            vdm_Dataset* d = nullptr;
            vdm_LibraryGetDataset(lib, i, &d);
            char name[VDM_NAME_MAX] = "";
            vdm_DatasetGetName(d, name);
            int ent = 0, sub = 0;
            vdm_DatasetEntType(d, &ent, &sub);
            vis_RProp* r = vis_RPropBegin();
            vis_RPropDef(r, ent, sub);
            vis_RPropSetDatasetName(r, name);
            vis_State* s = vis_StateBegin();
            vis_StateSetObject(s, VIS_GRIDFUN, gf);
            vdm_LManLoadState(lman, s, r);
            vis_State* imag = nullptr;
            if (linked)
            {
                int li = -1, ln = 0;
                vdm_DatasetSearchAttribute(d, "Link.Complex", 1, &li, &ln);
                if (ln > 0)
                {
                    vdm_Attribute* att = nullptr;
                    vdm_DatasetGetAttribute(d, li, &att);
                    char other[VDM_NAME_MAX] = "";
                    vdm_AttributeValue(att, other);
                    // The attribute's value is the name of the partner dataset, which load() then
                    // looks up in the same store.
                    imag = load(other);
                }
            }
            // A dataset that could not be loaded is passed over while the rest of the block goes
            // on; the objects made for it are still released below.
            if (!vdm_LManError(lman))
            {
                if (pt.cls == GRID)
                    gridTable(r, s, imag, pt, complex);
                else if (pt.cls == STRESS || pt.cls == STRAIN)
                    stressTable(r, s, pt);
                else if (pt.cls == ENERGY)
                    energyTable(r, s, name);
                else if (strncmp(name, "TEMP_GRAD.", 10) == 0)
                {
                    // Gradient and flux share one entry, so the flux with the same name ending is
                    // fetched here. The last branch serves stores that hold fluxes but no
                    // gradients, where the flux alone drives the table.
                    std::string fname = std::string("HEAT_FLUX") + strchr(name, '.');
                    vis_State* flux = load(fname.c_str());
                    fluxTable(r, s, flux);
                    if (flux)
                        vis_StateEnd(flux);
                }
                else
                    fluxTable(r, nullptr, s);
            }
            if (imag)
                vis_StateEnd(imag);
            vis_StateEnd(s);
            vis_RPropEnd(r);
        }
        vdm_NASop2ioWriteDBTail(w->op2);
        vdm_NASop2ioWriteEOD(w->op2);
    }
};

// Adapter with the untyped first argument the function slot calls with; obj is the library object
// itself.
void slotWriteState(void* obj, vis_RProp* rprop, vis_State* state)
{
    vdm_NASLibWriteState((vdm_NASLib*)obj, rprop, state);
}
} // namespace vdm_nasop2result_detail

using namespace vdm_nasop2result_detail;

// Does not write to the OUTPUT2 file. The state is saved in a temporary native library, and
// vdm_NASLib_WriteResults later turns all saved states into tables, since a datablock gathers the
// states of one kind and these may arrive in any order.
void vdm_NASLibWriteState(vdm_NASLib* p, vis_RProp* rprop, vis_State* state)
{
    const char* fn = "vdm_NASLibWriteState";
    vdm_NASLibWrite* w = p->writer;
    if (!w)
    {
        fail(p, fn, SYS_ERROR_OPERATION, "Library not open for writing");
        return;
    }
    vis_GridFun* gf = nullptr;
    if (state)
        vis_StateGetObject(state, VIS_GRIDFUN, (void**)&gf);
    if (!gf || !rprop)
    {
        fail(p, fn, SYS_ERROR_NULLOBJECT, "GridFun object");
        return;
    }
    // The store is made at the first state. stlman is set after the store has opened without
    // error, so a failed attempt leaves it null and the next call tries again.
    if (!w->stlman)
    {
        /* a new file of its own beside the output: whatever already carries
           a name like it is never written over or removed */
        std::string tmpl = w->path + ".vdm.XXXXXX";
        // mkstemp replaces the six X in place, so it needs a writable, terminated copy and not the
        // string itself.
        std::vector<char> name(tmpl.begin(), tmpl.end());
        name.push_back('\0');
        int fd = mkstemp(name.data());
        if (fd < 0)
        {
            fail(p, fn, SYS_ERROR_FILE, "Unable to create the state store");
            return;
        }
        // The file now exists under its unique name and is opened again by path below, so this
        // descriptor is no longer needed.
        close(fd);
        w->stpath = name.data();
        w->stfun = vdm_DataFunBegin();
        w->stlib = vdm_NatLibBegin();
        vdm_NatLibDataFun(w->stlib, w->stfun);
        vdm_DataFunSetStatus(w->stfun, 2);
        vdm_DataFunOpen(w->stfun, 0, w->stpath.c_str(), 1);
        if (int err = vdm_DataFunError(w->stfun))
        {
            // Undoes everything made so far and clears the pointers and the path, so nothing later
            // ends these objects twice or removes a file by an old name.
            vdm_DataFunEnd(w->stfun);
            vdm_NatLibEnd(w->stlib);
            w->stfun = nullptr;
            w->stlib = nullptr;
            remove(w->stpath.c_str());
            w->stpath.clear();
            fail(p, fn, err, "Unable to create the state store");
            return;
        }
        w->stlman = vdm_LManBegin();
        vdm_LManSetObject(w->stlman, VDM_DATAFUN, w->stfun);
        // The mesh is saved once, from the grid function of the first state. The model and connect
        // objects are needed just for this save and are ended at once; the grid function stays the
        // caller's.
        vis_Model* model = vis_ModelBegin();
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectSetObject(c, VIS_GRIDFUN, gf);
        vis_ModelSetObject(model, VIS_CONNECT, c);
        vdm_LManSaveModel(w->stlman, model);
        vis_ConnectEnd(c);
        vis_ModelEnd(model);
    }
    int solution = 0;
    vis_RPropGetSolution(rprop, &solution);
    /* a request that names no solution counts as statics */
    w->solkind = solution ? solution : 1;
    vdm_LManSetParami(w->stlman, 7, 1);
    vdm_LManSaveState(w->stlman, state, rprop);
    if (int err = vdm_LManError(w->stlman))
        p->ierr = err;
}

// Turns the store into result datablocks, then closes and deletes it. It needs the store to exist,
// that is, at least one state accepted by vdm_NASLibWriteState. If the stored model has no mesh,
// no tables are written but the clean-up still runs.
void vdm_NASLib_WriteResults(vdm_NASLibWrite* w)
{
    vis_Model* model = vis_ModelBegin();
    vdm_LManLoadModel(w->stlman, model);
    vis_Connect* c = nullptr;
    vis_ModelGetObject(model, VIS_CONNECT, (void**)&c);
    vis_GridFun* gf = vis_GridFunBegin();
    if (c)
    {
        vis_ConnectGridFun(c, gf);
        vdm_Library* lib = nullptr;
        vdm_DataFunGetLibrary(w->stfun, &lib);
        int n = 0;
        if (lib)
            vdm_LibraryNumDataset(lib, &n);
        Writer wr{w, w->stlman, lib, gf, c, 0, 0, approachOf(w->solkind)};
        // The counts start at 0 in the initializer and are filled in here; the loops over nodes
        // and elements rely on them.
        vis_ConnectNumber(c, 1, &wr.numnode);
        vis_ConnectNumber(c, 4, &wr.numelem);
        std::vector<int> idx((size_t)n + 1);
        for (const Pattern& pt : patterns)
        {
            if (!lib || n == 0)
                break;
            int cnt = 0;
            vdm_LibrarySearchDataset(lib, pt.pattern, n, idx.data(), &cnt);
            // Gradients are looked for first because their table carries the matching fluxes too.
            // Fluxes are searched on their own just when no gradient exists, so they are not
            // written twice.
            if (cnt == 0 && pt.cls == FLUX)
                vdm_LibrarySearchDataset(lib, "HEAT_FLUX.E:*", n, idx.data(), &cnt);
            wr.table(pt, std::vector<int>(idx.begin(), idx.begin() + cnt));
        }
    }
    vis_GridFunEnd(gf);
    // The store is closed before its file is removed. The pointers and the path are then cleared,
    // so that a later state would start a new store.
    vdm_DataFunClose(w->stfun);
    vdm_DataFunEnd(w->stfun);
    vdm_NatLibEnd(w->stlib);
    /* only the store this object made is removed */
    remove(w->stpath.c_str());
    vdm_LManEnd(w->stlman);
    w->stfun = nullptr;
    w->stlib = nullptr;
    w->stlman = nullptr;
    w->stpath.clear();
    // Loading the model created the objects it holds, the mesh among them. They are freed first,
    // as ending the model comes last and c must not be used after this.
    vis_ModelFreeObjects(model);
    vis_ModelEnd(model);
}

void vdm_NASLib_WriteStateFun(vdm_DataFun* df)
{
    // Makes state writing reachable through the general data function interface. The cast fits the
    // slot's generic function type, so slotWriteState must keep the argument list that callers of
    // this slot use.
    vdm_DataFunSet(df, 16, (vdm_SlotFunc)slotWriteState);
}
