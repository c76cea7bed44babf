/* vdm_nasop2write.cpp - the OUTPUT2 model tables of a vis_Model. */
#include "vdm_nasop2write.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "vdm_connorder.h"
#include "vdm_datafun.h"
#include "vdm_library.h"
#include "vdm_naslib.h"
#include "vdm_nasop2io.h"
#include "vdm_nasop2write_impl.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_eprop.h"
#include "vis_lcase.h"
#include "vis_model.h"
#include "vis_mprop.h"
#include "vis_rcase.h"
#include "vis_shape.h"
#include "vsy_hashtable.h"
#include "vsy_machine.h"
#include "vut_err.h"

namespace vdm_nasop2write_detail
{
// Narrows to single precision and returns the float's bit pattern as a word, since the record
// buffers are plain int32_t arrays. fw(1.0) gives 0x3F800000, not the integer 1. Integers such as
// ids go into the buffers without it.
int32_t fw(double v)
{
    float f = (float)v;
    int32_t w;
    memcpy(&w, &f, 4);
    return w;
}

/* Records of one table: entries of one key share a record, a new key
   closes the open one. */
struct Table
{
    // Borrowed: no method of this struct ends or closes the file object. There is no destructor
    // either, so each writer must call finish() itself or the table stays without its end key and
    // tail.
    vdm_NASop2io* op2;
    int key[3] = {0, 0, 0};
    // Tells whether a record is under way. key means something only while this is true, so the
    // zeros it starts with never match a first entry by accident.
    bool open = false;

    // Writes the table's header at once, so a table that gets no entries still appears in the file
    // as a header, the end key and the tail.
    Table(vdm_NASop2io* io, const char* name, const char* hdr) : op2(io)
    {
        static const int trailer[7] = {101, 0, 2048, 8, 0, 0, 0};
        vdm_NASop2ioWriteDBHead(op2, name, trailer, hdr, 0, nullptr);
    }
    // Does nothing when no record is open, so split() and finish() may be called after an empty
    // loop or twice in a row.
    void close()
    {
        if (open)
            vdm_NASop2ioDataTerm(op2);
        open = false;
    }
    // Appends one entry, first opening a record that begins with the three key words if none is
    // open or the key differs. Two CQUAD4 entries in a row share a record; CQUAD4, CTRIA3, CQUAD4
    // gives three records. The words carry no length of their own, so entries under one key must
    // all have the length a reader expects for it.
    void entry(int k1, int k2, int k3, const std::vector<int32_t>& words)
    {
        if (!open || key[0] != k1 || key[1] != k2 || key[2] != k3)
        {
            close();
            key[0] = k1;
            key[1] = k2;
            key[2] = k3;
            vdm_NASop2ioDataInit(op2);
            int32_t k[3] = {k1, k2, k3};
            vdm_NASop2ioDataAdd(op2, 3, k);
            open = true;
        }
        vdm_NASop2ioDataAdd(op2, (int)words.size(), words.data());
    }
    /* breaks the run, so the next entry opens a record of its own */
    void split() { close(); }
    // Must be the last call on a table. It ends any open record, then writes a record holding only
    // 65535 three times, which the reader's next() passes over as a key without data, and then the
    // table's tail.
    void finish()
    {
        close();
        vdm_NASop2ioDataInit(op2);
        int32_t k[3] = {65535, 65535, 65535};
        vdm_NASop2ioDataAdd(op2, 3, k);
        vdm_NASop2ioDataTerm(op2);
        vdm_NASop2ioWriteDBTail(op2);
    }
};

// A null table counts as empty, so the caller can leave out a whole table for a model that has no
// such objects.
int count(vsy_HashTable* t)
{
    int n = 0;
    if (t)
        vsy_HashTableCount(t, &n);
    return n;
}

// Reads one association of one node, where node is the index counted from 1 and not the user's id.
// Type 10 gives the id written to the file. The result stays 0 if the call stores nothing.
int nodeAssoc(vis_Connect* c, int type, int node)
{
    int v = 0;
    vis_ConnectNodeAssoc(c, type, 1, &node, &v);
    return v;
}

// The same for an element index. Types 10 and 2 supply the first two words of most element
// entries, the element id and the property id.
int elemAssoc(vis_Connect* c, int type, int elem)
{
    int v = 0;
    vis_ConnectElemAssoc(c, type, 1, &elem, &v);
    return v;
}

// Corners per shape number, 0 to 7, with midside nodes left out: 4 for a quadrilateral (3), 8 for
// a hexahedron (7). A shape outside the table gives 0, so loops over its corners do nothing.
int cornerCount(int shape)
{
    static const int n[8] = {1, 2, 3, 4, 4, 5, 6, 8};
    return shape >= 0 && shape < 8 ? n[shape] : 0;
}

// Writes the coordinate systems, then one GRID entry per node. The GRID key never changes, so all
// nodes go into a single record.
void writeGeom1(vdm_NASop2io* op2, vis_Model* model, vis_Connect* c, int numnode)
{
    Table t(op2, "GEOM1S", "GEOM1");
    vsy_HashTable* cs = nullptr;
    vis_ModelGetHashTable(model, VIS_COORDSYS, &cs);
    if (cs)
    {
        // Indexed by type - 1: rectangular, cylindrical, spherical. The order must follow the type
        // numbers, because the same type also goes into the entry's second word.
        static const int keys[3][3] = {{2101, 21, 8}, {2001, 20, 9}, {2201, 22, 10}};
        int id = 0;
        void* v = nullptr;
        vsy_HashTableInitIter(cs);
        // The comma makes v the loop condition, not the result of the call: the loop ends when the
        // iterator hands back a null object.
        while (vsy_HashTableNextIter(cs, &id, &v), v)
        {
            int type = 0;
            vis_CoordSysInq((vis_CoordSys*)v, &type);
            /* the polar spherical form is NASTRAN's own (its readers make
               it of a CORD2S); no record key carries the other conventions */
            if (type == 4)
                type = 3;
            if (type < 1 || type > 3)
                continue;
            double o[3], tr[9];
            vis_CoordSysGetOriginTriad((vis_CoordSys*)v, o, tr);
            // A system is given by three points: the origin, a point on the z axis and a point in
            // the xz plane. tr holds the axes as rows, so tr[6..8] is z and tr[0..2] is x. With
            // origin (1,0,0) and unrotated axes the points are (1,0,0), (1,0,1) and (2,0,0). The
            // entry has 4 + 9 = 13 words.
            std::vector<int32_t> e = {id, type, 2, 0};
            for (int k = 0; k < 3; k++)
                e.push_back(fw(o[k]));
            for (int k = 0; k < 3; k++)
                e.push_back(fw(o[k] + tr[6 + k]));
            for (int k = 0; k < 3; k++)
                e.push_back(fw(o[k] + tr[k]));
            const int* k = keys[type - 1];
            t.entry(k[0], k[1], k[2], e);
        }
    }
    t.split();
    for (int n = 1; n <= numnode; n++)
    {
        double x[3] = {0, 0, 0};
        vis_ConnectCoordsdv(c, 1, &n, (double(*)[3])x);
        // Eight words per node: id, second word, three coordinates, the value of association 4 and
        // two zeros. The second word is -1 for nodes whose association 0 is 2, and 0 for the rest.
        std::vector<int32_t> e = {nodeAssoc(c, 10, n),
                                  nodeAssoc(c, 0, n) == 2 ? -1 : 0,
                                  fw(x[0]),
                                  fw(x[1]),
                                  fw(x[2]),
                                  nodeAssoc(c, 4, n),
                                  0,
                                  0};
        t.entry(4501, 45, 1, e);
    }
    t.finish();
}

// The record key of an element type and the exact length of its entries in words. No length may
// exceed 22, the size of the buffer in writeGeom2 that the nodes are stored into before it is cut
// to length.
struct ElemKey
{
    int k1, k2, k3, words;
};

// Picks a record type for each element from its shape, feature type and order, fills a zeroed
// buffer and cuts it to the type's length. Elements that match no type are left out without an
// error. Entries follow element order, so a mesh that alternates between types gets many short
// records.
void writeGeom2(vdm_NASop2io* op2, vis_Model* model, vis_Connect* c, int numelem)
{
    static const ElemKey CHEXA = {7308, 73, 253, 22}, CPENTA = {4108, 41, 280, 17},
                         CTETRA = {5508, 55, 217, 12}, CQUAD4 = {2958, 51, 177, 14},
                         CQUAD8 = {4701, 47, 326, 16}, CQUADX = {9008, 90, 508, 11},
                         CTRIA3 = {5959, 59, 282, 13}, CTRIA6 = {4801, 48, 327, 13},
                         CTRIAX = {10108, 101, 512, 9}, CBEAM = {5408, 54, 261, 18},
                         CONROD = {1601, 16, 47, 8}, CGAP = {1908, 19, 104, 9},
                         CBUSH = {2608, 26, 60, 14}, CELAS1 = {601, 6, 73, 6},
                         CDAMP1 = {201, 2, 69, 6}, CMASS1 = {1001, 10, 65, 6},
                         CONM2 = {1501, 15, 64, 13};
    Table t(op2, "GEOM2S", "IGEOM2X");
    vdm_ConnOrder* order = vdm_ConnOrderBegin();
    vdm_ConnOrderDef(order, 10);
    int maxn = 0;
    vis_ConnectMaxElemNode(c, &maxn);
    // Sized by the largest element plus spare room and shared by all elements, so each pass must
    // use only the first nn places or clear the arrays first.
    std::vector<int> ix((size_t)maxn + 32), uid((size_t)maxn + 32), fileuid((size_t)maxn + 32);
    std::vector<double> thick((size_t)maxn + 32);
    for (int e = 1; e <= numelem; e++)
    {
        int shape = 0, mi = 0, mj = 0, mk = 0, nn = 0;
        vis_ConnectTopology(c, e, &shape, &mi, &mj, &mk);
        vis_ConnectElemNode(c, e, &nn, ix.data());
        // Drops elements of higher order and those with more than 20 nodes: the longest entry,
        // CHEXA, has 22 words, two of them for the ids.
        if (mi >= 4 || nn >= 21 || nn < 0)
            continue;
        for (int k = 0; k < nn; k++)
            uid[(size_t)k] = nodeAssoc(c, 10, ix[(size_t)k]);
        int featype = elemAssoc(c, 0, e), featwod = elemAssoc(c, 25, e);
        int feaspec = elemAssoc(c, 12, e);
        // Thickness 1 stands in for elements that are not shells. A plane triangle, for example,
        // still goes out as CTRIA3 and carries 1.0 at its three corners.
        float tc[4] = {1, 1, 1, 1};
        if (featype == 2)
        {
            // Thicknesses come per node while the record wants them per corner, so the corner
            // positions pick the values. The clearing keeps the previous element's numbers from
            // showing through.
            std::fill(thick.begin(), thick.end(), 0.0);
            vis_ModelElemThickness(model, e, thick.data());
            int corner[8] = {0};
            vis_ElemCornerNodes(shape, mi, mj, mk, corner);
            for (int k = 0; k < 4 && k < cornerCount(shape); k++)
                if (corner[k] >= 0 && corner[k] < nn)
                    tc[k] = (float)thick[(size_t)corner[k]];
        }
        // Magnitudes at the lower end of the float range become an exact zero.
        for (float& v : tc)
            if (std::fabs(v) <= 1e-37f)
                v = 0.0f;
        const ElemKey* key = nullptr;
        std::vector<int32_t> w(22, 0);
        bool thicks = false;
        // -1 means the nodes go out in the model's order. 0 and 1 choose the linear or the midside
        // ordering used to rearrange hexahedra and wedges; a hexahedron with 8 nodes takes 0, one
        // with 20 takes 1.
        int variant = -1;
        if (shape == 7 && featype == 1)
            key = &CHEXA, variant = nn == 8 ? 0 : 1;
        else if (shape == 6 && featype == 1)
            key = &CPENTA, variant = nn == 6 ? 0 : 1;
        else if (shape == 4 && featype == 1)
            key = &CTETRA;
        else if (shape == 3 && (featype == 1 || featype == 2))
        {
            // An unset association 25 counts as 2. For feature type 1 only the values 1 and 2 lead
            // to the ordinary plane records; other values take the X record, whatever the
            // element's order. The triangles below follow the same rule.
            int wod = featwod == 0 ? 2 : featwod;
            if (featype == 1 && wod != 1 && wod != 2)
                key = &CQUADX;
            else if (mi == 3)
                key = &CQUAD8, thicks = true;
            else
                key = &CQUAD4, thicks = featype == 2;
        }
        else if (shape == 2 && (featype == 1 || featype == 2))
        {
            int wod = featwod == 0 ? 2 : featwod;
            if (featype == 1 && wod != 1 && wod != 2)
                key = &CTRIAX;
            else if (mi == 3)
                key = &CTRIA6, thicks = true;
            else
                key = &CTRIA3, thicks = true;
        }
        else if (shape == 1)
        {
            if (featype == 4)
                key = &CBEAM;
            else if (featype == 5)
                key = &CONROD;
            else if (featype == 7)
                key = &CGAP;
            else if (featype == 9 && feaspec == 3)
                key = &CBUSH;
            else if (featype == 9 && feaspec == 0)
                key = &CELAS1;
            else if (featype == 9 && feaspec == 4)
                key = &CDAMP1;
        }
        else if (shape == 0 && featype == 13)
        {
            if (feaspec == 0)
                key = &CMASS1;
            else if (feaspec == 1)
                key = &CONM2;
        }
        if (!key)
            continue;
        const int* nodes = uid.data();
        if (variant >= 0)
        {
            // Places that the scatter does not fill must read as 0, the mark of an absent node,
            // and not as an id left over from the element before.
            std::fill(fileuid.begin(), fileuid.end(), 0);
            vdm_ConnOrderScatter(order, nn, shape, variant, uid.data(), fileuid.data());
            nodes = fileuid.data();
        }
        w[0] = elemAssoc(c, 10, e);
        // CONROD has no property id: its two nodes follow the element id directly, and association
        // 1 takes the fourth word. CONM2 likewise has its node in the second word.
        if (key == &CONROD)
        {
            w[1] = nn > 0 ? nodes[0] : 0;
            w[2] = nn > 1 ? nodes[1] : 0;
            w[3] = elemAssoc(c, 1, e);
        }
        else if (key == &CONM2)
            w[1] = nn > 0 ? nodes[0] : 0;
        else
        {
            w[1] = elemAssoc(c, 2, e);
            // Nodes beyond the entry's room are dropped, so none can be stored past the type's own
            // length. CTRIA3, with 13 words, has room for 11.
            int room = key->words - 2;
            for (int k = 0; k < nn && k < room; k++)
                w[2 + (size_t)k] = nodes[k];
        }
        // Must come after the nodes are stored, since the two ranges can meet: in a CQUAD8 a ninth
        // node would land in word 10, where the first thickness belongs. Words are counted from 0
        // here.
        if (thicks)
        {
            /* every shell record keeps its corner thicknesses from word 10 */
            int nt = key == &CTRIA3 || key == &CTRIA6 ? 3 : 4;
            for (int k = 0; k < nt; k++)
                w[10 + (size_t)k] = fw(tc[k]);
        }
        // The reader cuts a record into entries by a fixed length, so a word too many or too few
        // would shift every entry after it.
        w.resize((size_t)key->words);
        t.entry(key->k1, key->k2, key->k3, w);
    }
    vdm_ConnOrderEnd(order);
    t.finish();
}

/* the face loads of a case: traction vectors (1) before pressures (2) */
void writePload4(Table& t, vis_Connect* c, vis_LCase* lc, int sid)
{
    // The highest element index that has a load of each kind. With neither kind the function
    // returns without touching the table; otherwise the larger one, held to the number of
    // elements, bounds the loop.
    int max1 = 0, max2 = 0, numelem = 0;
    vis_LCaseDistMax(lc, 3, 1, &max1);
    vis_LCaseDistMax(lc, 3, 2, &max2);
    if (max1 <= 0 && max2 <= 0)
        return;
    vis_ConnectNumber(c, 4, &numelem);
    int last = std::min(std::max(max1, max2), numelem);
    int maxn = 0;
    vis_ConnectMaxElemNode(c, &maxn);
    std::vector<int> ix((size_t)maxn + 32);
    std::vector<double> val((size_t)maxn * 3 + 64);
    for (int e = 1; e <= last; e++)
    {
        int m1 = 0, m2 = 0;
        if (e <= max1)
            vis_LCaseDistFlag(lc, 3, e, 1, &m1);
        if (e <= max2)
            vis_LCaseDistFlag(lc, 3, e, 2, &m2);
        // If an element has both kinds, only its traction vectors are written. The mask has one
        // bit per face, face k in bit k - 1, so a mask of 5 loads faces 1 and 3.
        int kind = m1 ? 1 : m2 ? 2 : 0;
        int mask = m1 ? m1 : m2;
        if (!kind)
            continue;
        int featype = elemAssoc(c, 0, e);
        int shape = 0, mi = 0, mj = 0, mk = 0, nn = 0, nf = 0;
        vis_ConnectTopology(c, e, &shape, &mi, &mj, &mk);
        vis_ConnectElemNode(c, e, &nn, ix.data());
        vis_ConnectElemNum(c, 3, e, &nf);
        /* the words of other features and of pyramid faces are undefined:
           such entries are left out */
        if ((featype != 1 && featype != 2) || (featype == 1 && shape == 5))
            continue;
        // The limit of 31 keeps the shift below within the positive bits of an int.
        for (int k = 1; k <= nf && k <= 31; k++)
        {
            if (!(mask & (1 << (k - 1))))
                continue;
            std::fill(val.begin(), val.end(), 0.0);
            // Fills val by face node, with three numbers each for tractions and one for pressures.
            // That is why the corner position is multiplied by 3 in one branch below and not in
            // the other.
            vis_LCaseDistdv(lc, 3, e, k, kind, 0, val.data());
            int fshape = 0, fmi = 0, fmj = 0;
            vis_ConnectElemTopo(c, 3, e, k, &fshape, &fmi, &fmj);
            int fc[8] = {0};
            vis_ElemCornerNodes(fshape, fmi, fmj, 0, fc);
            // An entry holds four pressures. For a triangular face the fourth stays 0.
            int ncorner = std::min(cornerCount(fshape), 4);
            double p[4] = {0, 0, 0, 0}, dir[3] = {0, 0, 0};
            bool equal = true;
            for (int q = 0; q < ncorner; q++)
            {
                if (kind == 1)
                {
                    const double* v = &val[3 * (size_t)fc[q]];
                    double mag = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
                    p[q] = mag;
                    // An entry has room for one direction, so it is taken from the first corner,
                    // while each corner keeps its own magnitude. A traction of (3,0,4) there gives
                    // p[0] = 5 and the direction (0.6, 0, 0.8). A zero vector is kept as it is,
                    // which avoids dividing by 0.
                    if (q == 0)
                        for (int a = 0; a < 3; a++)
                            dir[a] = mag != 0.0 ? v[a] / mag : v[a];
                }
                else
                    p[q] = val[(size_t)fc[q]];
                if (q && p[q] != p[0])
                    equal = false;
            }
            // These two words tell a solid's loaded face by its grid ids: g1 is a corner on the
            // face, g34 a second corner whose meaning depends on the shape. Both stay 0 for
            // shells, which have only one face to load.
            int g1 = 0, g34 = 0;
            std::vector<int32_t> w = {sid, elemAssoc(c, 10, e)};
            if (featype == 1)
            {
                /* faces are numbered from 1 here, from 0 by the shape */
                int num = 0, corner[8] = {0};
                vis_ElemFaceCorners(shape, mi, mj, mk, k - 1, &num, corner);
                // Turns a position within the element into the node's id. A position out of range
                // gives 0, which leaves the word empty.
                auto node = [&](int pos)
                { return pos >= 0 && pos < nn ? nodeAssoc(c, 10, ix[(size_t)pos]) : 0; };
                g1 = num > 0 ? node(corner[0]) : 0;
                // On a quadrilateral face the third corner lies diagonally opposite the first, so
                // the pair fixes the face. A wedge's triangular face is told by g1 alone and
                // leaves the second word 0.
                if (shape == 7)
                    g34 = num > 2 ? node(corner[2]) : 0;
                else if (shape == 6)
                    g34 = num == 3 ? 0 : num > 2 ? node(corner[2]) : 0;
                else if (shape == 4)
                {
                    /* the corner off the loaded face */
                    int all[8] = {0};
                    vis_ElemCornerNodes(shape, mi, mj, mk, all);
                    // Counts backwards because face k lies opposite corner 5 - k: face 1 gives
                    // all[3], the fourth corner, and face 4 gives all[0].
                    g34 = node(all[4 - k]);
                }
                for (int q = 0; q < 4; q++)
                    w.push_back(fw(p[q]));
                if (kind == 2)
                    dir[0] = dir[1] = dir[2] = 0.0;
            }
            else if (kind == 1)
                for (int q = 0; q < 4; q++)
                    w.push_back(fw(p[q]));
            else
            {
                /* a shell's pressure acts against its normal */
                w.push_back(fw(-p[0]));
                // Zeros after the first value stand for the same pressure at every corner. A
                // uniform 2 goes out as -2, 0, 0, 0, while 2, 3, 2, 2 goes out as -2, -3, -2, -2.
                for (int q = 1; q < 4; q++)
                    w.push_back(fw(equal ? 0.0 : -p[q]));
            }
            w.push_back(g1);
            w.push_back(g34);
            w.push_back(0);
            for (int a = 0; a < 3; a++)
                w.push_back(fw(dir[a]));
            // The length is always 12 words, whichever branch filled it: two ids, four pressures,
            // two grid ids, a zero and three direction components.
            t.entry(7209, 72, 299, w);
        }
    }
    // The next case then starts a record of its own even though its key is the same.
    t.split();
}

// Writes, case by case, the nodal forces, moments and temperatures, then the acceleration, then
// the face loads. lcases must not be null; the caller makes sure of this by counting it first.
void writeGeom3(vdm_NASop2io* op2, vis_Connect* c, vsy_HashTable* lcases, int numnode)
{
    Table t(op2, "GEOM3S", "GEOM3");
    int sid = 0;
    void* v = nullptr;
    vsy_HashTableInitIter(lcases);
    while (vsy_HashTableNextIter(lcases, &sid, &v), v)
    {
        vis_LCase* lc = (vis_LCase*)v;
        static const int keys[3][3] = {{4201, 42, 18}, {4801, 48, 19}, {5701, 57, 27}};
        // Runs parallel to the rows of keys: 1 forces, 2 moments, 4 temperatures. The first two
        // have entries of 7 words, temperatures have 3, which is what the test on q below decides.
        static const int types[3] = {1, 2, 4};
        for (int q = 0; q < 3; q++)
        {
            int max = 0;
            vis_LCaseConcMax(lc, types[q], &max);
            // The load case may reach past the nodes of the model; such loads have no node id to
            // refer to.
            if (max > numnode)
                max = numnode;
            for (int n = 1; n <= max; n++)
            {
                int flag = 0;
                vis_LCaseConcFlag(lc, n, types[q], &flag);
                if (!flag)
                    continue;
                double val[6] = {0, 0, 0, 0, 0, 0};
                vis_LCaseConcdv(lc, n, types[q], val);
                std::vector<int32_t> e;
                // The scale factor is fixed at 1.0, so the vector itself carries the full size of
                // the load. The 0 before it is the coordinate system.
                if (q < 2)
                    e = {sid, nodeAssoc(c, 10, n), 0, fw(1.0), fw(val[0]), fw(val[1]), fw(val[2])};
                else
                    e = {sid, nodeAssoc(c, 10, n), fw(val[0])};
                t.entry(keys[q][0], keys[q][1], keys[q][2], e);
            }
            t.split();
        }
        int accel = 0;
        vis_LCaseAccelFlag(lc, &accel);
        if (accel)
        {
            double g[3], cent[3], w[3], wd[3];
            vis_LCaseAcceldv(lc, g, cent, w, wd);
            double a = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
            // Splits the acceleration into size and unit direction: (0, 0, -9.81) gives 9.81 and
            // (0, 0, -1). With no acceleration the factor is 1, so the direction comes out as
            // zeros and nothing is divided by 0.
            double s = a != 0.0 ? 1.0 / a : 1.0;
            t.entry(4401, 44, 26, {sid, 0, fw(a), fw(g[0] * s), fw(g[1] * s), fw(g[2] * s), -1});
            t.split();
        }
        writePload4(t, c, lc, sid);
    }
    t.finish();
}

// Writes the constraints of each case as SPC entries of set id, grid id, component code and value.
// Components of a node that share kind and value are folded into one entry; otherwise each gets
// its own.
void writeGeom4(vdm_NASop2io* op2, vis_Connect* c, vsy_HashTable* rcases, int numnode)
{
    Table t(op2, "GEOM4S", "GEOM4");
    int sid = 0;
    void* v = nullptr;
    vsy_HashTableInitIter(rcases);
    while (vsy_HashTableNextIter(rcases, &sid, &v), v)
    {
        vis_RCase* rc = (vis_RCase*)v;
        for (int n = 1; n <= numnode; n++)
        {
            int num = 0, tags[64];
            vis_RCaseSPCTag(rc, n, &num, tags);
            if (num <= 0)
                continue;
            if (num > 64)
                num = 64;
            std::vector<int> kind((size_t)num);
            std::vector<double> value((size_t)num);
            bool same = true;
            for (int k = 0; k < num; k++)
            {
                double val[2] = {0, 0};
                int type = 0, master = 0;
                vis_RCaseSPCdv(rc, n, tags[k], &type, val, &master);
                kind[(size_t)k] = type;
                /* a fixed component holds at zero */
                value[(size_t)k] = type == 1 ? 0.0 : val[0];
                // Kinds are compared as well as values, so a fixed component and one with a
                // prescribed value of 0 are not folded together.
                if (k && (kind[(size_t)k] != kind[0] || value[(size_t)k] != value[0]))
                    same = false;
            }
            int uid = nodeAssoc(c, 10, n);
            bool digits = true;
            for (int k = 0; k < num; k++)
                if (tags[k] < 1 || tags[k] > 6)
                    digits = false;
            if (same && num >= 2 && digits)
            {
                // The code is the component numbers written as decimal digits in rising order:
                // tags 3, 1, 2 become 123. Sorting is needed because the tags may come in any
                // order. Only tags 1 to 6 get here, since another one would not be a valid digit.
                int code = 0;
                std::vector<int> sorted(tags, tags + num);
                std::sort(sorted.begin(), sorted.end());
                for (int tg : sorted)
                    code = code * 10 + tg;
                t.entry(5501, 55, 16, {sid, uid, code, fw(value[0])});
            }
            else
                for (int k = 0; k < num; k++)
                {
                    // One entry per tag: 1 to 6 stand for themselves, 7 becomes 0 and any other
                    // tag becomes 123456.
                    int code = tags[k] >= 1 && tags[k] <= 6 ? tags[k] : tags[k] == 7 ? 0 : 123456;
                    t.entry(5501, 55, 16, {sid, uid, code, fw(value[(size_t)k])});
                }
        }
        t.split();
    }
    t.finish();
}

/* a property value at one end: the first location, or the second when
   the value has one */
struct PropValues
{
    vis_EProp* p;
    // The other readers ask this first, so a value the property does not have yields 0 or a
    // default and is never fetched.
    bool set(int type) const
    {
        int f = 0;
        vis_EPropValueFlag(p, type, &f);
        return f != 0;
    }
    int i(int type) const
    {
        if (!set(type))
            return 0;
        int v[16] = {0};
        vis_EPropValueInteger(p, type, v);
        return v[0];
    }
    // Returns at least 64 numbers, zeros where nothing is set, so callers may index the first few
    // without checking whether the value exists.
    std::vector<double> d(int type, size_t want) const
    {
        std::vector<double> out(want > 64 ? want : 64, 0.0);
        if (set(type))
            vis_EPropValueDouble(p, type, out.data());
        return out;
    }
    // The default replaces only a value that is not set; a stored 0 is returned as 0.
    double d1(int type, double def) const { return set(type) ? d(type, 1)[0] : def; }
    /* end A and end B of a value given at one or more locations, each of
       width numbers */
    void ends(int type, int width, double* a, double* b) const
    {
        int len = 0, nloc = 0, dtype = 0;
        vis_EPropValueParams(p, type, &len, &nloc, &dtype);
        std::vector<double> v = d(type, (size_t)(len * (nloc > 0 ? nloc : 1)) + 8);
        // With a single location the offset is 0 and end B repeats end A. For width 1, the numbers
        // 5, 7 at two locations give a = 5 and b = 7, while a lone 5 gives 5 at both ends.
        int second = nloc >= 2 ? len : 0;
        for (int k = 0; k < width; k++)
        {
            a[k] = v[(size_t)k];
            b[k] = v[(size_t)(second + k)];
        }
    }
};

// Goes through the properties once per class, solids (1), shells (2) and beams (4), so that each
// class fills one record instead of a new one at every change of class. Other classes are left
// out.
void writeEPT(vdm_NASop2io* op2, vsy_HashTable* props)
{
    Table t(op2, "EPTS", "EPT");
    for (int pass : {1, 2, 4})
    {
        int pid = 0;
        void* v = nullptr;
        vsy_HashTableInitIter(props);
        while (vsy_HashTableNextIter(props, &pid, &v), v)
        {
            int eclass = 0;
            vis_EPropInq((vis_EProp*)v, &eclass);
            if (eclass != pass)
                continue;
            PropValues pv{(vis_EProp*)v};
            if (pass == 1)
                t.entry(2402, 24, 281, {pid, pv.i(0), pv.i(5), 0, 0, 0, 0});
            else if (pass == 2)
                t.entry(2302, 23, 283,
                        {pid, pv.i(0), fw(pv.d1(7, 0.0)), pv.i(1), fw(pv.d1(10, 1.0)), pv.i(2),
                         fw(pv.d1(9, 0.833333)), fw(pv.d1(11, 0.0)), 0, 0, pv.i(3)});
            else
            {
                // A beam entry is 197 words: 5 leading words, stations of 16 words each up to word
                // 180, and 16 closing words. Only the first two stations are filled, for end A and
                // end B; the rest stay 0.
                std::vector<int32_t> w(197, 0);
                w[0] = pid;
                w[1] = pv.i(0);
                w[2] = 0;
                w[3] = 2;
                w[4] = fw(0.0);
                // Value types in the order of the station's words, which is not numeric: 16 comes
                // before 15. Sorting this list would swap two section values.
                static const int sect[6] = {14, 16, 15, 17, 18, 11};
                static const int pts[4] = {30, 31, 32, 33};
                static const double defs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
                for (int end = 0; end < 2; end++)
                {
                    size_t base = end == 0 ? 5 : 21;
                    w[base] = fw(1.0);
                    // The station's place along the beam as a fraction of its length, 0 at end A
                    // and 1 at end B.
                    w[base + 1] = fw(end == 0 ? 0.0 : 1.0);
                    for (int k = 0; k < 6; k++)
                    {
                        double a = 0, b = 0;
                        pv.ends(sect[k], 1, &a, &b);
                        w[base + 2 + (size_t)k] = fw(end == 0 ? a : b);
                    }
                    for (int k = 0; k < 4; k++)
                    {
                        // The default points must be kept by testing set() first, because ends()
                        // would overwrite them with zeros for a value that is not there.
                        double a[2] = {defs[k][0], defs[k][1]}, b[2] = {defs[k][0], defs[k][1]};
                        if (pv.set(pts[k]))
                            pv.ends(pts[k], 2, a, b);
                        const double* e2 = end == 0 ? a : b;
                        w[base + 8 + 2 * (size_t)k] = fw(e2[0]);
                        w[base + 9 + 2 * (size_t)k] = fw(e2[1]);
                    }
                }
                w[181] = fw(pv.d(19, 2)[0]);
                w[182] = fw(pv.d(20, 2)[0]);
                std::vector<double> cw = pv.d(25, 2);
                w[187] = fw(cw[0]);
                w[188] = fw(cw[1]);
                /* the neutral axis as the reader takes it back: value 23
                   holds N1 at both ends, 24 N2, and 21 and 22 the same
                   negated when only they are given */
                std::vector<double> n1 = pv.d(23, 2), n2 = pv.d(24, 2);
                // Values 21 and 22 are used only if both 23 and 24 are absent. If just one of
                // those is set, the other goes out as 0.
                if (!pv.set(23) && !pv.set(24))
                {
                    n1 = pv.d(21, 2);
                    n2 = pv.d(22, 2);
                    for (int k = 0; k < 2; k++)
                    {
                        n1[(size_t)k] = -n1[(size_t)k];
                        n2[(size_t)k] = -n2[(size_t)k];
                    }
                }
                // The closing words pair the two coordinates by end, N1 and N2 at A and then at B,
                // while n1 and n2 each hold one coordinate at both ends.
                w[193] = fw(n1[0]);
                w[194] = fw(n2[0]);
                w[195] = fw(n1[1]);
                w[196] = fw(n2[1]);
                t.entry(5402, 54, 262, w);
            }
        }
        t.split();
    }
    t.finish();
}

// First number of a material value, or 0 when it is not set.
double mvalue(vis_MProp* m, int type)
{
    int f = 0;
    vis_MPropValueFlag(m, type, &f);
    if (!f)
        return 0.0;
    double v[64] = {0};
    vis_MPropValueDouble(m, type, v);
    return v[0];
}

// Writes isotropic materials (type 0) and then anisotropic solid ones (type 3), each type in its
// own record. Other types are left out, and so are isotropic materials that have value 21 set.
void writeMPT(vdm_NASop2io* op2, vsy_HashTable* mats)
{
    Table t(op2, "MPT", "MPT");
    for (int pass : {0, 3})
    {
        int mid = 0;
        void* v = nullptr;
        vsy_HashTableInitIter(mats);
        while (vsy_HashTableNextIter(mats, &mid, &v), v)
        {
            vis_MProp* m = (vis_MProp*)v;
            int mtype = -1, f21 = 0;
            vis_MPropInq(m, &mtype);
            if (mtype != pass)
                continue;
            if (pass == 0)
            {
                vis_MPropValueFlag(m, 21, &f21);
                if (f21)
                    continue;
                double e = mvalue(m, 1), nu = mvalue(m, 2);
                // The shear modulus is derived, not read: E = 210000 and nu = 0.3 give 210000 /
                // 2.6, about 80769. At nu = -1 the divisor would be 0, so 0 is written.
                double g = 1.0 + nu != 0.0 ? e / (2.0 * (1.0 + nu)) : 0.0;
                t.entry(103, 1, 77,
                        {mid, fw(e), fw(g), fw(nu), fw(mvalue(m, 0)), fw(mvalue(m, 4)),
                         fw(mvalue(m, 6)), fw(mvalue(m, 5)), 0, 0, 0, 0});
            }
            else
            {
                double d[64] = {0}, a[64] = {0};
                int f = 0;
                vis_MPropValueFlag(m, 11, &f);
                if (f)
                    vis_MPropValueDouble(m, 11, d);
                vis_MPropValueFlag(m, 12, &f);
                if (f)
                    vis_MPropValueDouble(m, 12, a);
                std::vector<int32_t> w = {mid};
                // Writes the 21 terms of the symmetric matrix row by row from the diagonal, while
                // d packs them column by column. Row 0, column 2 is the third term written but
                // sits in d[3], since 2 * 3 / 2 + 0 = 3; row 1, column 1 is the seventh and sits
                // in d[2].
                for (int i = 0; i < 6; i++)
                    for (int j = i; j < 6; j++)
                        w.push_back(fw(d[j * (j + 1) / 2 + i]));
                w.push_back(fw(mvalue(m, 0)));
                for (int k = 0; k < 6; k++)
                    w.push_back(fw(a[k]));
                w.push_back(fw(mvalue(m, 6)));
                w.push_back(fw(mvalue(m, 5)));
                // Four unused words bring the entry to its full 35: the id, 21 matrix terms,
                // density, 6 expansion terms, 2 single values and these.
                for (int k = 0; k < 4; k++)
                    w.push_back(0);
                t.entry(2603, 26, 300, w);
            }
        }
        t.split();
    }
    t.finish();
}
} // namespace vdm_nasop2write_detail

// Writes the label, the tables and the end of data in that order. Geometry and element tables are
// written even when empty, the other four only if the model has such objects. Without a
// connectivity nothing is written and both counts come back as 0.
void vdm_NASLib_WriteModelTables(vdm_NASop2io* op2, vis_Model* model, int* numnode, int* numelem)
{
    using namespace vdm_nasop2write_detail;
    *numnode = 0;
    *numelem = 0;
    vis_Connect* c = nullptr;
    vis_ModelGetObject(model, VIS_CONNECT, (void**)&c);
    if (!c)
        return;
    int flag = 0, day = 0, month = 0, year = 0;
    vut_getDate(&flag, &day, &month, &year);
    vdm_NASop2ioWriteLabel(op2, day, month, year);
    vis_ConnectNumber(c, 1, numnode);
    vis_ConnectNumber(c, 4, numelem);
    writeGeom1(op2, model, c, *numnode);
    writeGeom2(op2, model, c, *numelem);
    vsy_HashTable *lc = nullptr, *rc = nullptr, *ep = nullptr, *mp = nullptr;
    vis_ModelGetHashTable(model, VIS_LCASE, &lc);
    vis_ModelGetHashTable(model, VIS_RCASE, &rc);
    vis_ModelGetHashTable(model, VIS_EPROP, &ep);
    vis_ModelGetHashTable(model, VIS_MPROP, &mp);
    if (count(lc))
        writeGeom3(op2, c, lc, *numnode);
    if (count(rc))
        writeGeom4(op2, c, rc, *numnode);
    if (count(ep))
        writeEPT(op2, ep);
    if (count(mp))
        writeMPT(op2, mp);
    vdm_NASop2ioWriteEOD(op2);
}

namespace vdm_nasop2write_detail
{
// Leaves the code and text in the library object for its caller and reports them as well. The text
// goes through "%s" because it can contain a path, whose percent signs must not be read as
// formats; a long text is cut to fit.
void writeFail(vdm_NASLib* p, const char* fn, int code, const char* text)
{
    p->ierr = code;
    snprintf(p->errtext, sizeof p->errtext, "%s", text);
    vut_reportError(fn, code, text);
}

// Fits vdm_NASLibWriteModel to the signature of its slot. obj must be a vdm_NASLib, and the third
// argument is ignored.
void slotWriteModel(void* obj, vis_Model* model, int)
{
    vdm_NASLibWriteModel((vdm_NASLib*)obj, model);
}

/* a file being written answers with its own empty library of type 10, so
   that the library manager hands it objects whole */
void slotGetLibraryWrite(void* obj, vdm_Library** library)
{
    vdm_NASLib* p = (vdm_NASLib*)obj;
    if (p->writer)
        *library = p->writer->lib;
    else
        vdm_NASLibGetLibrary(p, library);
}

/* a file being written takes no appended files */
void slotAppendWrite(void* obj, const char* path, int libtype)
{
    vdm_NASLib* p = (vdm_NASLib*)obj;
    if (p->writer)
        writeFail(p, "vdm_NASLibAppend", SYS_ERROR_OPERATION, "Library not appendable");
    else
        vdm_NASLibAppend(p, path, libtype);
}
} // namespace vdm_nasop2write_detail

// Sets p->writer only once the file is open, so a non-null writer means a file open for writing.
// On failure the new objects are released and the error is left in p.
void vdm_NASLib_OpenWrite(vdm_NASLib* p, const char* path)
{
    using namespace vdm_nasop2write_detail;
    vdm_NASLibWrite* w = new vdm_NASLibWrite;
    w->op2 = vdm_NASop2ioBegin();
    w->path = path;
    vdm_NASop2ioOpen(w->op2, path, 2);
    // The code is read before vdm_NASop2ioEnd, as the file object is gone after that.
    if (int err = vdm_NASop2ioError(w->op2))
    {
        vdm_NASop2ioEnd(w->op2);
        delete w;
        char text[1100];
        snprintf(text, sizeof text, "filename= %s", path);
        writeFail(p, "vdm_NASLibOpen", err, text);
        return;
    }
    // Created only after the open succeeded, so the failure branch above has no library to
    // release.
    w->lib = vdm_LibraryBegin();
    vdm_LibraryDef(w->lib, path, 10);
    p->writer = w;
}

// Ends the writing and releases all that OpenWrite set up. Without a writer it does nothing, so a
// second call is harmless.
void vdm_NASLib_CloseWrite(vdm_NASLib* p)
{
    vdm_NASLibWrite* w = p->writer;
    if (!w)
        return;
    // Results are written only now, which has to happen while the file is still open.
    if (w->stlman)
        vdm_NASLib_WriteResults(w);
    vdm_NASop2ioClose(w->op2);
    // Asked after the close, so an error from the close itself is also seen. It is noted in p, and
    // the release below goes on regardless.
    if (int err = vdm_NASop2ioError(w->op2))
    {
        p->ierr = err;
        snprintf(p->errtext, sizeof p->errtext, "Unable to write record");
    }
    vdm_NASop2ioEnd(w->op2);
    vdm_LibraryEnd(w->lib);
    delete w;
    p->writer = nullptr;
}

// Adds the model's tables to the open file and keeps the node and element counts in the writer. It
// fails with an error in p if no file is open for writing, or if the model is null or has no
// connectivity.
void vdm_NASLibWriteModel(vdm_NASLib* p, vis_Model* model)
{
    using namespace vdm_nasop2write_detail;
    const char* fn = "vdm_NASLibWriteModel";
    vdm_NASLibWrite* w = p->writer;
    if (!w)
    {
        writeFail(p, fn, SYS_ERROR_OPERATION, "Library not open for writing");
        return;
    }
    vis_Connect* c = nullptr;
    if (model)
        vis_ModelGetObject(model, VIS_CONNECT, (void**)&c);
    if (!c)
    {
        writeFail(p, fn, SYS_ERROR_NULLOBJECT, "Connect object");
        return;
    }
    vdm_NASLib_WriteModelTables(w->op2, model, &w->numnode, &w->numelem);
}

// Replaces three slots of the function table with the versions above, then lets
// vdm_NASLib_WriteStateFun add its own. The casts drop the signatures, so the compiler no longer
// checks that a function fits its slot number.
void vdm_NASLib_WriteFun(vdm_NASLib*, vdm_DataFun* df)
{
    using namespace vdm_nasop2write_detail;
    vdm_DataFunSet(df, 7, (vdm_SlotFunc)slotGetLibraryWrite);
    vdm_DataFunSet(df, 13, (vdm_SlotFunc)slotAppendWrite);
    vdm_DataFunSet(df, 15, (vdm_SlotFunc)slotWriteModel);
    vdm_NASLib_WriteStateFun(df);
}
