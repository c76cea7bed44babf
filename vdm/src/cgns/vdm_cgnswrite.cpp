/* vdm_cgnswrite.cpp - a kit model and its results written as one
 * unstructured CGNS zone: coordinates, element sections, boundary
 * conditions of boundary elements, flow solutions; Close adds the
 * iterative data. */
#include "vdm_cgnsfun.h"
#include "vdm_cgnsvlib.h"
#include "vdm_cgnsvlib_impl.h"
#include "vdm_connorder.h"
#include "vdm_nametab.h"
#include "vis_connect.h"
#include "vis_lcase.h"
#include "vis_model.h"
#include "vis_shape.h"
#include "vis_rprop.h"
#include "vis_state.h"
#include "vis_stateops.h"
#include "vis_units.h"
#include "vsy_enum.h"
#include "vsy_hashtable.h"
#include "vut_err.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vdm_cgnswriteimpl
{
const char* const opm = "vdm_CGNSVLibWriteModel";

// Dimension of a kit shape: 0 for zero or negative codes, 1 for a line, 2 for triangle,
// quadrilateral and polygon. Any shape not named here counts as 3, so a new flat or linear shape
// must be added to this list, or it would raise the zone's cell dimension.
int dimOf(int shape)
{
    if (shape <= 0)
        return 0;
    if (shape == SYS_SHAPE_LINE)
        return 1;
    if (shape == SYS_SHAPE_TRIANGLE || shape == SYS_SHAPE_QUADRILATERAL ||
        shape == SYS_SHAPE_POLYGON)
        return 2;
    return 3;
}

/* 0 when the three smallest numbers of a closed-off loop follow in
   ascending cyclic order, 1 when in descending order */
int parity(const int* loop, int n)
{
    // A loop of fewer than three nodes has no direction and counts as ascending.
    if (n < 3)
        return 0;
    // Positions, not node numbers, are kept: a is where the smallest number stands, b the second
    // and c the third.
    int a = 0;
    for (int k = 1; k < n; k++)
        if (loop[k] < loop[a])
            a = k;
    int b = -1, c = -1;
    for (int k = 0; k < n; k++)
        if (k != a && (b < 0 || loop[k] < loop[b]))
            b = k;
    for (int k = 0; k < n; k++)
        if (k != a && k != b && (c < 0 || loop[k] < loop[c]))
            c = k;
    // Walking on from a, the loop ascends when b comes before c. For 5 2 9 7, a=1, b=0, c=3: the
    // steps are 3 to b and 2 to c, so the result is 1. The reversed loop 7 9 2 5 gives steps 1 and
    // 2, so 0. The start node has no influence, so two cells can compare their views of one face.
    return (b - a + n) % n < (c - a + n) % n ? 0 : 1;
}

// Key of a face that does not depend on where its loop starts or which way it runs. The loop 5 2 9
// 7 gives 2 5 7 9, and the triangle 8 3 6 gives 3 6 8 0. Node numbers start at 1, so the padding 0
// cannot be taken for a node.
std::array<int, 4> faceKey(const int* loop, int n)
{
    std::vector<int> v(loop, loop + n);
    std::sort(v.begin(), v.end());
    std::array<int, 4> k = {0, 0, 0, 0};
    for (int i = 0; i < 4 && i < n; i++)
        k[(size_t)i] = v[(size_t)i];
    return k;
}

/* section names are at most 32 characters: longer ones are cut, and a cut
   that meets an earlier name gets a number in its last characters */
std::string sectionName(std::string name, std::set<std::string>& used)
{
    // A slash separates the nodes of a path in CGNS, so it cannot stand in a node name.
    std::replace(name.begin(), name.end(), '/', '.');
    if (name.size() > 32)
        name.resize(32);
    // Each try cuts the tail onto the untouched base, so tails do not pile up. A second "Wall"
    // becomes "Wall~1" and a third "Wall~2"; a base of 32 characters keeps its first 30 before
    // "~1".
    std::string base = name;
    for (int k = 1; used.count(name); k++)
    {
        char tail[16];
        snprintf(tail, sizeof tail, "~%d", k);
        name = base.substr(0, 32 - strlen(tail)) + tail;
    }
    used.insert(name);
    return name;
}

// One element that can be written. The order of these records, once sorted, fixes the CGNS element
// numbers.
struct Elem
{
    // code is the CGNS element type, dim the dimension from dimOf, and key the number of the group
    // that shares a section. boundary is 1 for elements whose association 0 is 14.
    int id, shape, maxi, maxj, maxk, code, dim, key, boundary;
};

/* the load cases of a model as boundary conditions with data sets: nodal
   loads at the vertices they name (Dirichlet data), face or edge loads on
   the boundary elements that carry them (Neumann data). Elements given a
   load here are marked in used. False after a refused call. */
bool writeLoadCases(vdm_CGNSVLib* p, vis_Model* model, vis_Connect* c, int N, int E,
                    const std::vector<int>& index, std::vector<char>& used)
{
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    vsy_HashTable* lcases = NULL;
    // A model without load cases leaves the pointer NULL, which counts as success.
    vis_ModelGetHashTable(model, 2320, &lcases);
    if (!lcases)
        return true;
    static const char* const concNames[6] = {"Force",       "Moment", "Heat",
                                             "Temperature", "Scalar", "Vector"};
    // Indexed by load type minus 1, like the names above; a count of 3 makes the array writer add
    // X, Y and Z to the name.
    static const int concComps[6] = {3, 3, 1, 1, 1, 3};
    /* types 9 and 10 have no name an array could carry */
    static const char* const distNames[10] = {"Traction", "Pressure", "TangForce", "TangMoment",
                                              "HeatFlux", NULL,       "Scalar",    "Vector",
                                              NULL,       NULL};
    static const int distComps[10] = {3, 1, 3, 3, 3, 0, 3, 1, 3, 1};
    const int fn = p->fileindex;
    int maxnode = 0;
    vis_ConnectMaxElemNode(c, &maxnode);
    // One read of a distributed load can fill values for each node of an element, so the buffer is
    // sized by the largest element, with some room even when that is 0. Only the leading
    // components are taken from it.
    std::vector<float> vals((size_t)(maxnode > 0 ? maxnode : 1) * 6 + 8);
    /* one array of a component of every listed entity */
    auto arrays = [&](const char* name, int comps, const std::vector<int>& ids,
                      const std::function<void(int, float*)>& get) -> bool
    {
        // Values come entity by entity, but CGNS wants an array for each component, so they are
        // turned into columns first. The arrays go to the current CGNS position, so the caller has
        // to move to the right data node before each call.
        std::vector<std::vector<float>> cols((size_t)comps, std::vector<float>(ids.size(), 0.f));
        for (size_t k = 0; k < ids.size(); k++)
        {
            // Cleared before each read, so an entity without this load gives 0 and not the values
            // of the one before it.
            std::fill(vals.begin(), vals.end(), 0.f);
            get(ids[k], vals.data());
            for (int q = 0; q < comps; q++)
                cols[(size_t)q][k] = vals[(size_t)q];
        }
        static const char* const xyz[3] = {"X", "Y", "Z"};
        cgsize_t n = (cgsize_t)ids.size();
        for (int q = 0; q < comps; q++)
        {
            std::string an = std::string(name) + (comps == 3 ? xyz[q] : "");
            std::replace(an.begin(), an.end(), '/', '.');
            if (f->array_write(an.c_str(), RealSingle, 1, &n, cols[(size_t)q].data()))
                return false;
        }
        return true;
    };
    // The walk over the table ends at the first NULL value.
    vsy_HashTableInitIter(lcases);
    for (;;)
    {
        int key = 0;
        void* v = NULL;
        vsy_HashTableNextIter(lcases, &key, &v);
        if (!v)
            break;
        vis_LCase* lc = (vis_LCase*)v;
        bool conc = false, face = false, edge = false;
        for (int t = 1; t <= 6; t++)
        {
            int m = 0;
            vis_LCaseConcMax(lc, t, &m);
            conc = conc || m > 0;
        }
        for (int t = 1; t <= 10; t++)
        {
            int m = 0;
            vis_LCaseDistMax(lc, 3, t, &m);
            face = face || m > 0;
            vis_LCaseDistMax(lc, 2, t, &m);
            edge = edge || m > 0;
        }
        // A condition written here has one grid location and one kind of data, so a load case is
        // taken only when it holds exactly one of nodal, face or edge loads. Nodal and face loads
        // together add up to 2 and the case is passed over without an error.
        if ((int)conc + (int)face + (int)edge != 1)
            continue;
        char lname[256] = {0};
        vis_LCaseGetName(lc, lname);
        std::string name = lname[0] ? std::string(lname) : "LCase-" + std::to_string(key);
        std::replace(name.begin(), name.end(), '/', '.');
        // Cut to 31 characters, one less than a CGNS node name may have.
        if (name.size() > 31)
            name.resize(31);
        int BC = 0, DS = 0;
        if (conc)
        {
            // T is the first load type of the first loaded node, and it decides which vertices are
            // listed. Nodes before that one hold no load, so the second loop starts there.
            int T = 0, from = 0;
            for (int i = 1; i <= N && !T; i++)
            {
                int num = 0, types[6] = {0};
                vis_LCaseConcType(lc, i, &num, types);
                if (num > 0)
                    T = types[0], from = i;
            }
            std::vector<cgsize_t> pts;
            std::vector<int> nodes;
            for (int i = from; T && i <= N; i++)
            {
                int flag = 0;
                vis_LCaseConcFlag(lc, i, T, &flag);
                if (flag)
                    pts.push_back(i), nodes.push_back(i);
            }
            if (pts.empty())
                continue;
            // The calls build on each other: the condition gives BC, the data set below it gives
            // DS, and the Dirichlet node needs both. Base and zone are 1 because the model is
            // written as a single base with a single zone.
            if (f->boco_write(fn, 1, 1, name.c_str(), BCTypeUserDefined, PointList,
                              (cgsize_t)pts.size(), pts.data(), &BC) ||
                f->boco_gridlocation_write(fn, 1, 1, BC, Vertex) ||
                f->dataset_write(fn, 1, 1, BC, "Dataset", BCTypeUserDefined, &DS) ||
                f->bcdata_write(fn, 1, 1, BC, DS, Dirichlet))
                return false;
            // Every load type with a maximum above 0 is written over the same vertex list, since
            // the arrays of a data set must match the condition's points in number and order.
            for (int t = 1; t <= 6; t++)
            {
                int m = 0;
                vis_LCaseConcMax(lc, t, &m);
                if (m <= 0)
                    continue;
                // Moves to the data node again for each type, because array writes go to the
                // current position.
                if (f->go_bcdata(fn, 1, 1, BC, DS, 2) ||
                    !arrays(concNames[t - 1], concComps[t - 1], nodes,
                            [&](int id, float* out) { vis_LCaseConc(lc, id, t, out); }))
                    return false;
            }
            continue;
        }
        // Exactly one kind is present at this point, so what is not a nodal or a face load is an
        // edge load.
        const int ent = face ? 3 : 2;
        int T = 0, from = 0;
        for (int e = 1; e <= E && !T; e++)
        {
            int num = 0, types[10] = {0};
            vis_LCaseDistType(lc, ent, e, 1, &num, types);
            // Type 6 has no array name, so it cannot choose the elements of the condition.
            if (num > 0 && types[0] != 6)
                T = types[0], from = e;
        }
        std::vector<cgsize_t> pts;
        std::vector<int> elems;
        int zt = 0;
        for (int e = from; T && e <= E; e++)
        {
            int mask = 0, kind = 0, shape = -1, mi, mj, mk;
            vis_LCaseDistFlag(lc, ent, e, T, &mask);
            vis_ConnectElemAssoc(c, 0, 1, &e, &kind);
            // Only boundary elements that have a CGNS number can be listed; an index of 0 means
            // the element was not written.
            if (!mask || kind != 14 || index[(size_t)e] <= 0)
                continue;
            vis_ConnectTopology(c, e, &shape, &mi, &mj, &mk);
            const bool line = shape == SYS_SHAPE_LINE;
            const bool surf = shape == SYS_SHAPE_TRIANGLE || shape == SYS_SHAPE_QUADRILATERAL;
            // A line takes edge loads, a triangle or quadrilateral takes face loads. A mismatch is
            // left unmarked, so the element still goes into the plain boundary condition of its
            // zone type and part.
            if ((line && ent != 2) || (surf && ent != 3))
                continue;
            pts.push_back(index[(size_t)e]);
            elems.push_back(e);
            used[(size_t)e] = 1;
            // A condition has a single type, so the zone type of the last element listed decides
            // it.
            vis_ConnectElemAssoc(c, 12, 1, &e, &zt);
        }
        if (pts.empty())
            continue;
        // The points are element numbers here, which is why the location is CellCenter and not
        // Vertex as for nodal loads.
        const BCType_t bctype = (BCType_t)vdm_CGNSVLibBCTypeOf(zt);
        if (f->boco_write(fn, 1, 1, name.c_str(), bctype, PointList, (cgsize_t)pts.size(),
                          pts.data(), &BC) ||
            f->boco_gridlocation_write(fn, 1, 1, BC, CellCenter) ||
            f->dataset_write(fn, 1, 1, BC, "Dataset", bctype, &DS) ||
            f->bcdata_write(fn, 1, 1, BC, DS, Neumann))
            return false;
        for (int t = 1; t <= 10; t++)
        {
            int m = 0;
            vis_LCaseDistMax(lc, ent, t, &m);
            if (m <= 0 || !distNames[t - 1])
                continue;
            if (f->go_bcdata(fn, 1, 1, BC, DS, 3) ||
                !arrays(distNames[t - 1], distComps[t - 1], elems,
                        [&](int id, float* out) { vis_LCaseDist(lc, ent, id, 1, t, 0, out); }))
                return false;
        }
    }
    return true;
}

/* the field name of a result before its component suffix: the qualifiers
   keep two results of one kind apart */
std::string fieldBase(vis_RProp* rprop, int type)
{
    int nqua = 0, iqua[8] = {0};
    char cqua[256] = {0};
    vis_RPropGetQual(rprop, &nqua, iqua, cqua);
    std::string qual(cqua);
    // Each integer qualifier is added by name after an underscore: the text "A" with one qualifier
    // named "B" gives "A_B". The bound of 8 is the size of iqua.
    for (int k = 0; k < nqua && k < 8; k++)
    {
        char qn[256] = {0};
        vdm_DatasetQualName(iqua[k], qn);
        qual += std::string("_") + qn;
    }
    std::string name;
    // Type 28 has no name of its own and is known by its qualifiers alone. A result without
    // qualifiers takes the table name unchanged; the others put the type's own text before the
    // qualifiers.
    if (type == 28)
        name = qual;
    else if (nqua == 0 && qual.empty())
        return vdm_CGNSVLibFieldName(type);
    else
        name = vdm_CGNSVLibPrefixBase(type) + qual;
    std::replace(name.begin(), name.end(), ' ', '_');
    if (name.size() > 32)
        name.resize(32);
    return name;
}

/* a state in a local system is written in the global one and left as it
   came */
struct GlobalSystem
{
    // The state is borrowed; system remembers where it came from, and 0 means global, with nothing
    // to do on either side.
    vis_State* s;
    int system = 0;
    explicit GlobalSystem(vis_State* st) : s(st)
    {
        vis_StateGetSystem(s, &system);
        if (system != 0)
            vis_StateTransform(s, 0, NULL);
    }
    // Running in the destructor, the way back is taken on every exit from the scope. Values must
    // be read while the object lives, as afterwards the state holds local components again.
    ~GlobalSystem()
    {
        if (system != 0)
            vis_StateTransform(s, system, NULL);
    }
};
} // namespace vdm_cgnswriteimpl

// Works in a fixed order: classify and sort the elements, number them and the faces of polyhedra,
// then write base, zone, coordinates, sections, boundary conditions and units. Numbers are settled
// before any section is written, because polyhedra refer to faces by number. A failure is
// reported, and what has been written by then stays in the file.
void vdm_CGNSVLibWriteModel(vdm_CGNSVLib* p, vis_Model* model)
{
    using namespace vdm_cgnswriteimpl;
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    if (p->frame.open != VDM_CGNS_LIBTYPE || p->frame.status != 2 || !p->fileindex)
    {
        vdm_CGNSVLibFail(p, opm, SYS_ERROR_FILE, "Dataset type not CGNS");
        return;
    }
    vis_Connect* c = NULL;
    if (model)
        vis_ModelGetObject(model, 2080, (void**)&c);
    if (!c)
    {
        vdm_CGNSVLibFail(p, opm, SYS_ERROR_FILE, "Model has no connect object");
        return;
    }
    int N = 0, E = 0;
    vis_ConnectNumber(c, SYS_NODE, &N);
    vis_ConnectNumber(c, SYS_ELEM, &E);
    /* classification */
    std::vector<Elem> elems;
    int celldim = 0, physdim = 0, maxkey = 0, twod = 0, writtendim = 0;
    vis_ConnectGetDimension(c, &physdim);
    for (int id = 1; id <= E; id++)
    {
        Elem e = {id, -1, 0, 0, 0, -1, 0, 0, 0};
        vis_ConnectTopology(c, id, &e.shape, &e.maxi, &e.maxj, &e.maxk);
        if (e.shape < 0)
            continue;
        e.dim = dimOf(e.shape);
        // Taken before the type check, so an element without a CGNS form still raises the base's
        // cell dimension, while writtendim below counts only elements that get written.
        celldim = std::max(celldim, e.dim);
        if (e.shape == SYS_SHAPE_POLYGON || e.shape == SYS_SHAPE_POLYHEDRON)
            e.code = e.shape == SYS_SHAPE_POLYGON ? NGON_n : NFACE_n;
        else
        {
            int mi = e.maxi, mj = e.maxj, mk = e.maxk;
            // A lone maxi of 2 means the same linear element as 0, and the type lookup is given
            // the 0 form: 2,0,0 is looked up as 0,0,0, while 3,0,0 stays as it is.
            if (mi == 2 && mj == 0 && mk == 0)
                mi = 0;
            e.code = vdm_CGNSVLibTypeCode(e.shape, mi, mj, mk);
        }
        if (e.code < 0)
            continue;
        int part = 0, kind = 0, k25 = 0;
        vis_ConnectElemAssoc(c, 3, 1, &id, &part);
        vis_ConnectElemAssoc(c, 0, 1, &id, &kind);
        vis_ConnectElemAssoc(c, 25, 1, &id, &k25);
        // Holds the value of the last element accepted; it is read at the end to decide on the
        // axisymmetry data.
        twod = k25;
        // Part 0 is a valid part, so keys start at 1.
        e.key = part + 1;
        e.boundary = kind == 14;
        maxkey = std::max(maxkey, e.key);
        writtendim = std::max(writtendim, e.dim);
        physdim = std::max(physdim, e.dim);
        elems.push_back(e);
    }
    // Gives ordinary elements, polygons and polyhedra separate key ranges, so that a section never
    // mixes them. With parts 0 to 2, maxkey is 3: ordinary elements have keys 1 to 3, polygons 4
    // to 6 and polyhedra 7 to 9.
    for (Elem& e : elems)
        if (e.shape == SYS_SHAPE_POLYGON)
            e.key += maxkey;
        else if (e.shape == SYS_SHAPE_POLYHEDRON)
            e.key += 2 * maxkey;
    /* writing order: the cells of the zone (elements of the highest
       dimension written) before every other element, so that cell-centred
       values, which the zone counts by its cells, follow the CGNS element
       numbering; then by group, boundary elements first in descending id */
    std::stable_sort(elems.begin(), elems.end(),
                     [writtendim](const Elem& a, const Elem& b)
                     {
                         int ca = a.dim == writtendim ? 0 : 1, cb = b.dim == writtendim ? 0 : 1;
                         // With a polyhedron on either side only the key decides. Polyhedra have
                         // the highest keys, so they end up last, after the polygons they may use
                         // as faces.
                         if (a.shape == SYS_SHAPE_POLYHEDRON || b.shape == SYS_SHAPE_POLYHEDRON)
                             ca = cb = 0;
                         // With writtendim 3, a tetrahedron of part 2 (key 3) comes before a
                         // triangle of part 0 (key 1).
                         if (ca != cb)
                             return ca < cb;
                         if (a.key != b.key)
                             return a.key < b.key;
                         if (a.boundary != b.boundary)
                             return a.boundary > b.boundary;
                         return a.boundary ? a.id > b.id : a.id < b.id;
                     });
    /* numbering; faces of polyhedra by their four smallest node numbers */
    std::vector<int> index((size_t)E + 1, 0);
    std::map<std::array<int, 4>, std::pair<int, int>> faces; /* index (negative: a face
                                                                   of polyhedra), parity */
    std::vector<int> nodes(1024);
    // Fills the shared nodes buffer and returns the count. The next call overwrites the buffer and
    // may move it, so its content and any pointer into it must be used up before then.
    auto elemNodes = [&](int id)
    {
        int n = 0;
        vis_ConnectElemNum(c, SYS_NODE, id, &n);
        if ((int)nodes.size() < n + 1)
            nodes.resize((size_t)n + 1);
        vis_ConnectElemNode(c, id, &n, nodes.data());
        return n;
    };
    /* the loops of a polyhedron's node list: start and length of each */
    auto loops = [&](int n)
    {
        // A loop ends where its first node comes again. The list 1 2 3 1 4 5 6 7 4 gives the pairs
        // (0,3) and (4,4); the closing node is not part of the length. It reads the nodes buffer,
        // so elemNodes must have been called for the same polyhedron just before.
        std::vector<std::pair<int, int>> out;
        int s = 0;
        while (s < n)
        {
            int e = s + 1;
            while (e < n && nodes[(size_t)e] != nodes[(size_t)s])
                e++;
            out.push_back({s, e - s});
            s = e + 1;
        }
        return out;
    };
    int count = 0;
    bool anypoly = false;
    for (const Elem& e : elems)
        anypoly = anypoly || e.shape == SYS_SHAPE_POLYHEDRON;
    for (const Elem& e : elems)
    {
        if (e.shape == SYS_SHAPE_POLYHEDRON)
            continue;
        // Numbers run in sorted order with polyhedra left out. The section loop further down walks
        // the same order with the same exception, so its element ranges agree with these numbers.
        index[(size_t)e.id] = ++count;
        if (anypoly && e.shape == SYS_SHAPE_POLYGON)
        {
            // The node list of a polygon repeats its first node at the end, so one is taken off.
            // The element is written with its nodes as they stand, and its own direction is
            // therefore stored for the polyhedra that use it.
            int n = elemNodes(e.id) - 1;
            faces[faceKey(nodes.data(), n)] = {count, parity(nodes.data(), n)};
        }
    }
    std::vector<int> faceorder; /* face indices in writing order, with the loop nodes */
    std::vector<std::vector<int>> faceloops;
    for (const Elem& e : elems)
    {
        if (e.shape != SYS_SHAPE_POLYHEDRON)
            continue;
        int n = elemNodes(e.id);
        for (const auto& l : loops(n))
        {
            std::array<int, 4> k = faceKey(&nodes[(size_t)l.first], l.second);
            // A face already known, from a polygon element or from a neighbouring polyhedron, is
            // not written twice; both cells refer to the one number.
            if (faces.count(k))
                continue;
            // Faces no element stands for continue the count. They are turned to ascending
            // direction before they are stored, so their parity is 0.
            faces[k] = {-(++count), 0};
            std::vector<int> loop(&nodes[(size_t)l.first], &nodes[(size_t)l.first] + l.second);
            if (parity(loop.data(), (int)loop.size()))
                std::reverse(loop.begin(), loop.end());
            faceloops.push_back(loop);
        }
    }
    int npoly = 0;
    for (const Elem& e : elems)
        npoly += e.shape == SYS_SHAPE_POLYHEDRON;
    // Checked before the base is created, so a model with nothing to write adds no base to the
    // file.
    if (count + npoly == 0)
    {
        vdm_CGNSVLibFail(p, opm, SYS_ERROR_FILE, "No supported element");
        return;
    }
    int fn = p->fileindex, B = 0, Z = 0, G = 0;
    // A model of points alone has dimension 0, which a base cannot have; it becomes 1, and the
    // cell count below then comes to 0.
    if (writtendim < 1)
        writtendim = 1;
    if (physdim < writtendim)
        physdim = writtendim;
    if (f->base_write(fn, "Base", writtendim > celldim ? writtendim : celldim, physdim, &B))
    {
        vdm_CGNSVLibFail(p, opm, SYS_ERROR_FILE, "Unable to create CGNS Base\nCGNS Error: %s",
                         vdm_CGNSVLibCGNSError());
        return;
    }
    int ncell = 0;
    for (const Elem& e : elems)
        ncell += e.dim == writtendim;
    // The sizes of an unstructured zone are nodes, cells and boundary nodes. Elements of lower
    // dimension are written in sections but do not count as cells.
    cgsize_t size[3] = {N, ncell, 0};
    if (f->zone_write(fn, B, "Zone", size, Unstructured, &Z))
    {
        vdm_CGNSVLibFail(p, opm, SYS_ERROR_FILE, "Unable to create CGNS Zone\nCGNS Error: %s",
                         vdm_CGNSVLibCGNSError());
        return;
    }
    if (f->grid_write(fn, B, Z, "GridCoordinates", &G))
    {
        vdm_CGNSVLibFail(p, opm, SYS_ERROR_FILE,
                         "Unable to create CGNS GridCoordinate\nCGNS Error: %s",
                         vdm_CGNSVLibCGNSError());
        return;
    }
    // This convention bit selects double precision, here and for the result fields.
    const bool dbl = (p->frame.convention & 0x10) != 0;
    static const char* const cnames[3] = {"CoordinateX", "CoordinateY", "CoordinateZ"};
    // Coordinates are read once as double triples, then split into an array for each axis and
    // narrowed to float when single precision is asked for.
    std::vector<double> xd((size_t)N * 3);
    std::vector<int> all((size_t)N);
    for (int i = 0; i < N; i++)
        all[(size_t)i] = i + 1;
    if (N > 0)
        vis_ConnectCoordsdv(c, N, all.data(), (double(*)[3])xd.data());
    // A base with physical dimension 2 gets X and Y only.
    for (int d = 0; d < physdim && d < 3; d++)
    {
        std::vector<double> vd((size_t)N);
        std::vector<float> vf((size_t)N);
        for (int i = 0; i < N; i++)
            vd[(size_t)i] = xd[(size_t)i * 3 + d], vf[(size_t)i] = (float)vd[(size_t)i];
        int C = 0;
        if (f->coord_write(fn, B, Z, dbl ? RealDouble : RealSingle, cnames[d],
                           dbl ? (void*)vd.data() : (void*)vf.data(), &C))
        {
            vdm_CGNSVLibFail(p, opm, SYS_ERROR_FILE, "Unable to write %s\nCGNS Error: %s",
                             cnames[d], vdm_CGNSVLibCGNSError());
            return;
        }
    }
    /* sections, one per group */
    std::set<std::string> used;
    std::map<std::pair<int, int>, std::vector<int>> bcgroups; /* (zone type, part) */
    int section = 1, first = 1;
    size_t at = 0;
    // Elements of part 0 are named after the running section number, so the result depends on how
    // many sections have been written when it is called.
    auto groupName = [&](const Elem& e)
    {
        int part = 0;
        vis_ConnectElemAssoc(c, 3, 1, &e.id, &part);
        char name[128];
        if (part == 0)
            snprintf(name, sizeof name, "section-%d", section);
        else
        {
            char pn[96] = {0};
            vis_ConnectPartName(c, part, pn);
            if (pn[0])
                snprintf(name, sizeof name, "%s", pn);
            else
                snprintf(name, sizeof name, "partid-%d", part);
        }
        return std::string(name);
    };
    auto writeSection = [&](const std::string& nm, ElementType_t type, int count0, int nb,
                            std::vector<cgsize_t>& conn, std::vector<cgsize_t>& offsets)
    {
        int S = 0;
        std::string name = sectionName(nm, used);
        // These types have entries of varying length and need the offsets as well as the
        // connectivity.
        int r = type == MIXED || type == NGON_n || type == NFACE_n
                    ? f->poly_section_write(fn, B, Z, name.c_str(), type, first, first + count0 - 1,
                                            nb, conn.data(), offsets.data(), &S)
                    : f->section_write(fn, B, Z, name.c_str(), type, first, first + count0 - 1, nb,
                                       conn.data(), &S);
        if (r)
        {
            vdm_CGNSVLibFail(p, opm, SYS_ERROR_FILE,
                             "Unable to write section information\nCGNS Error: %s",
                             vdm_CGNSVLibCGNSError());
            return false;
        }
        // Moved on only after a successful write. With first at 1, a section of 10 elements takes
        // 1 to 10 and the next one starts at 11.
        section++;
        first += count0;
        return true;
    };
    while (at < elems.size())
    {
        // A run ends where the key changes or where cells give way to lower elements. A part with
        // tetrahedra and triangles thus gives two sections, the second with a numbered name.
        size_t end = at;
        while (end < elems.size() && elems[end].key == elems[at].key &&
               (elems[end].dim == writtendim) == (elems[at].dim == writtendim))
            end++;
        const Elem& head = elems[at];
        // Polyhedra wait until the faces they refer to have been written.
        if (head.shape == SYS_SHAPE_POLYHEDRON)
        {
            at = end;
            continue;
        }
        // offsets starts with 0 and gets the end of each element. An entry is one leading number,
        // the node count of a polygon or the type code, and then the nodes: a quadrilateral and a
        // triangle give 0, 5, 9.
        std::vector<cgsize_t> conn, offsets = {0};
        int nb = 0, n0 = 0;
        bool poly = head.shape == SYS_SHAPE_POLYGON;
        std::string nm = groupName(head);
        // The zone type the section name stands for serves boundary elements that have none of
        // their own.
        int defzone = vdm_CGNSVLibBCNameCode(nm.c_str());
        for (size_t q = at; q < end; q++)
        {
            const Elem& e = elems[q];
            int n = elemNodes(e.id);
            if (poly)
            {
                conn.push_back(n - 1);
                conn.insert(conn.end(), nodes.begin(), nodes.begin() + (n - 1));
            }
            else
            {
                int shape, maxi, maxj, maxk, variant, nn;
                // The shape and variant that belong to the CGNS code are needed to pick the node
                // order.
                vdm_CGNSVLibElemType(e.code, 3.4f, &shape, &maxi, &maxj, &maxk, &variant, &nn);
                conn.push_back(e.code);
                std::vector<int> out((size_t)n);
                /* kit node k goes to CGNS position p[k] */
                std::vector<int> perm((size_t)n);
                vdm_ConnOrderGet(p->order, n, shape, variant, perm.data());
                // With perm 0 2 1, the kit nodes 7 8 9 are written as 7 9 8.
                for (int k = 0; k < n; k++)
                    out[(size_t)perm[(size_t)k]] = nodes[(size_t)k];
                conn.insert(conn.end(), out.begin(), out.end());
            }
            offsets.push_back((cgsize_t)conn.size());
            n0++;
            if (e.boundary)
            {
                nb++;
                int zt = 0;
                vis_ConnectElemAssoc(c, 12, 1, &e.id, &zt);
                if (zt == 0)
                    zt = defzone;
                int part = 0;
                vis_ConnectElemAssoc(c, 3, 1, &e.id, &part);
                // Only ids are collected here; the conditions follow after all sections, when load
                // cases have had their pick.
                bcgroups[{zt, part}].push_back(e.id);
            }
        }
        /* boundary elements lead their section; a count beyond the leading
           run would claim others */
        int lead = 0;
        while (lead < n0 && elems[at + (size_t)lead].boundary)
            lead++;
        if (!writeSection(poly ? nm + "-Pg" : nm, poly ? NGON_n : MIXED, n0, lead, conn, offsets))
            return;
        at = end;
    }
    /* the faces that only polyhedra use, then the polyhedra */
    if (!faceloops.empty())
    {
        // The faces are written in the order in which they were numbered, directly after the other
        // sections, so their positions in the file match the numbers stored in faces.
        std::vector<cgsize_t> conn, offsets = {0};
        for (const std::vector<int>& l : faceloops)
        {
            conn.push_back((cgsize_t)l.size());
            conn.insert(conn.end(), l.begin(), l.end());
            offsets.push_back((cgsize_t)conn.size());
        }
        // A face that only polyhedra use means there is at least one, so head is set before it is
        // used.
        const Elem* head = NULL;
        for (const Elem& e : elems)
            if (e.shape == SYS_SHAPE_POLYHEDRON && !head)
                head = &e;
        if (!writeSection(groupName(*head) + "-IF", NGON_n, (int)faceloops.size(), 0, conn,
                          offsets))
            return;
        std::vector<cgsize_t> cells, coffs = {0};
        // All polyhedra go into one section named after the first of them. The name is built after
        // the face section was written, so for part 0 the faces may be "section-3-IF" and the
        // cells "section-4-Ph".
        std::string nm = groupName(*head) + "-Ph";
        int n0 = 0;
        for (const Elem& e : elems)
        {
            if (e.shape != SYS_SHAPE_POLYHEDRON)
                continue;
            int n = elemNodes(e.id);
            std::vector<std::pair<int, int>> ls = loops(n);
            cells.push_back((cgsize_t)ls.size());
            for (const auto& l : ls)
            {
                const int* loop = &nodes[(size_t)l.first];
                // The lookup finds an entry because each loop of each polyhedron was registered
                // above under the same key.
                auto it = faces.find(faceKey(loop, l.second));
                int fi = it->second.first < 0 ? -it->second.first : it->second.first;
                int stored = it->second.first < 0 ? 0 : it->second.second;
                // The sign tells whether the cell sees the face in its stored direction. If face
                // 12 is stored ascending, a cell listing it ascending writes 12 and the neighbour
                // listing it the other way writes -12.
                cells.push_back(parity(loop, l.second) == stored ? fi : -fi);
            }
            coffs.push_back((cgsize_t)cells.size());
            // Must be set before the section is written, since that moves first past these
            // elements.
            index[(size_t)e.id] = first + n0;
            n0++;
        }
        if (!writeSection(nm, NFACE_n, n0, 0, cells, coffs))
            return;
    }
    /* cell-centred values go by cell position, the zone's cells in CGNS
       element order: the polyhedra come after the faces they use */
    {
        std::vector<std::pair<int, int>> cells;
        for (const Elem& e : elems)
            if (e.dim == writtendim && index[(size_t)e.id] > 0)
                cells.push_back({index[(size_t)e.id], e.id});
        std::sort(cells.begin(), cells.end());
        // Turns element numbers into cell positions from 1 without gaps. If kit elements 4 and 9
        // have the numbers 10 and 3, element 9 becomes cell 1 and element 4 cell 2. Elements that
        // are not cells keep 0.
        p->zones->written.assign(index.size(), 0);
        for (size_t k = 0; k < cells.size(); k++)
            p->zones->written[(size_t)cells[k].second] = (int)k + 1;
    }
    // Set only once all sections are written. A model write that failed earlier does not get here,
    // and state writes are refused while this is 0.
    p->zones->ncgnselem = first - 1;
    p->zones->ncell = ncell;
    p->zones->writtendim = writtendim;
    std::vector<char> loaded((size_t)E + 1, 0);
    // Has to come before the plain boundary conditions, which leave out the elements marked in
    // loaded. A failure is reported, but the remaining steps still run.
    if (!writeLoadCases(p, model, c, N, E, index, loaded))
        vdm_CGNSVLibFail(p, opm, SYS_ERROR_FILE, "Unable to save LCase\nCGNS Error: %s",
                         vdm_CGNSVLibCGNSError());
    /* boundary conditions of boundary elements, but those a load case
       gave a condition of its own */
    for (auto& g : bcgroups)
    {
        g.second.erase(std::remove_if(g.second.begin(), g.second.end(),
                                      [&](int id) { return loaded[(size_t)id] != 0; }),
                       g.second.end());
        if (g.second.empty())
            continue;
        int zt = g.first.first, part = g.first.second;
        // The name joins part and zone type: part 4 without a name and a zone type called "Wall"
        // give "4-Wall".
        char pn[96] = {0};
        vis_ConnectPartName(c, part, pn);
        if (!pn[0])
            snprintf(pn, sizeof pn, "%d", part);
        const char* ztname = vut_enumName(23, zt);
        char name[256];
        snprintf(name, sizeof name, "%s-%s", pn, ztname ? ztname : "");
        std::string bn(name);
        std::replace(bn.begin(), bn.end(), '/', '.');
        if (bn.size() > 31)
            bn.resize(31);
        int bctype = vdm_CGNSVLibBCTypeOf(zt);
        std::vector<cgsize_t> pts;
        int BC = 0, r;
        // With this convention bit a condition lists nodes in place of elements. The set drops
        // nodes shared by neighbouring elements and the repeated closing node of polygons, and
        // leaves them in ascending order.
        if (p->frame.convention & 0x8000)
        {
            std::set<int> ns;
            for (int id : g.second)
            {
                int n = elemNodes(id);
                ns.insert(nodes.begin(), nodes.begin() + n);
            }
            pts.assign(ns.begin(), ns.end());
            if (pts.empty())
                continue;
            r = f->boco_write(fn, B, Z, bn.c_str(), (BCType_t)bctype, PointList,
                              (cgsize_t)pts.size(), pts.data(), &BC);
            if (r == 0)
                r = f->boco_gridlocation_write(fn, B, Z, BC, Vertex);
        }
        else
        {
            // The condition needs CGNS element numbers, not kit ids.
            for (int id : g.second)
                pts.push_back(index[(size_t)id]);
            r = f->boco_write(fn, B, Z, bn.c_str(), (BCType_t)bctype, ElementList,
                              (cgsize_t)pts.size(), pts.data(), &BC);
        }
        if (r)
        {
            vdm_CGNSVLibFail(p, opm, SYS_ERROR_FILE,
                             "Unable to write boundary condition %s\nCGNS Error: %s",
                             ztname ? ztname : "", vdm_CGNSVLibCGNSError());
            break;
        }
    }
    vis_Units* units = NULL;
    vis_ModelGetObject(model, 2640, (void**)&units);
    if (units)
    {
        int u[5];
        vdm_CGNSVLibUnitsOf(units, u);
        // Without further labels the position is the base itself, so the data class and units hold
        // for everything below it.
        if (f->go(fn, B, NULL, 0, NULL, 0, NULL, 0) || f->dataclass_write(Dimensional) ||
            f->units_write((MassUnits_t)u[0], (LengthUnits_t)u[1], (TimeUnits_t)u[2],
                           (TemperatureUnits_t)u[3], (AngleUnits_t)u[4]))
        {
            vdm_CGNSVLibFail(p, opm, SYS_ERROR_FILE, "Unable to write units\nCGNS Error: %s",
                             vdm_CGNSVLibCGNSError());
            return;
        }
    }
    if (twod == 3 && celldim == 2)
    {
        // The axis of rotation is the Y axis through the origin.
        float ref[2] = {0, 0}, axis[2] = {0, 1};
        if (f->axisym_write(fn, B, ref, axis))
        {
            vdm_CGNSVLibFail(p, opm, SYS_ERROR_FILE,
                             "Unable to write axisymmetric information\nCGNS Error: %s",
                             vdm_CGNSVLibCGNSError());
            return;
        }
    }
    vdm_CGNSVLib_WriteFlowEquationSet(p, model);
}

// Writes one result as fields of a flow solution. It depends on the cell positions and counts that
// the model write left in p->zones, so the model has to be written first. Results with equal ids
// and location share a solution.
void vdm_CGNSVLibWriteState(vdm_CGNSVLib* p, vis_RProp* rprop, vis_State* state)
{
    const char* op = "vdm_CGNSVLibWriteState";
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    void* gf = NULL;
    vis_StateGetObject(state, 2070, &gf);
    if (!gf)
    {
        vdm_CGNSVLibFail(p, op, SYS_ERROR_NULLOBJECT, "GridFun object");
        return;
    }
    // Refuses a state before a model is complete, as there would be no zone to put the solution
    // in.
    if (!p->fileindex || p->zones->ncgnselem == 0)
    {
        vdm_CGNSVLibFail(p, op, SYS_ERROR_OPERATION, "No model written");
        return;
    }
    int id1 = 0, id2 = 0, id3 = 0;
    vis_RPropGetIds(rprop, &id1, &id2, &id3);
    int hastime = 0;
    float time = 0;
    vis_RPropValueFlag(rprop, 3, &hastime);
    if (hastime)
        vis_RPropValueFloat(rprop, 3, &time);
    int nument = 0, parent = 0, child = 0, datatype = 0;
    vis_StateInq(state, &nument, &parent, &child, &datatype);
    // These data types have no component names here and are left out without an error.
    if (datatype == SYS_SCALARS || datatype == 5)
        return;
    int location = 0, childtype = 0, type = 0, cplx = 0;
    vis_RPropInq(rprop, &location, &childtype);
    vis_RPropGetType(rprop, &type);
    /* the imaginary half of a complex result has no field of its own */
    vis_RPropGetCplx(rprop, &cplx);
    if (cplx != 0 && cplx != 5 && cplx != 6)
        return;
    bool nodal = location == SYS_NODE;
    char ids[64] = "";
    // Trailing zero ids are dropped, but a zero before a set id stays: 2,1,0 gives ":2:1" and
    // 2,0,3 gives ":2:0:3".
    if (id3)
        snprintf(ids, sizeof ids, ":%d:%d:%d", id1, id2, id3);
    else if (id2)
        snprintf(ids, sizeof ids, ":%d:%d", id1, id2);
    else if (id1)
        snprintf(ids, sizeof ids, ":%d", id1);
    std::string solname = std::string(nodal ? "FlowSolution.N" : "FlowSolution.E") + ids;
    vdm_CGNSVLibZones* zs = p->zones;
    int S = 0;
    // The first result with this name creates the solution, later ones add their fields to it. The
    // location is part of the name because a CGNS solution has only one.
    auto it = zs->writesols.find(solname);
    if (it != zs->writesols.end())
        S = it->second;
    else
    {
        if (f->sol_write(p->fileindex, 1, 1, solname.c_str(), nodal ? Vertex : CellCenter, &S))
        {
            vdm_CGNSVLibFail(p, op, SYS_ERROR_FILE,
                             "Unable to write FlowSolution %s\nCGNS Error: %s", solname.c_str(),
                             vdm_CGNSVLibCGNSError());
            return;
        }
        zs->writesols[solname] = S;
        zs->solorder.push_back(solname);
    }
    // Times are kept from the first state that has one. If that state is in solution 3, the two
    // before it are filled with 0, so that entry S - 1 belongs to solution S.
    if (hastime || !zs->times.empty())
    {
        if (zs->times.size() < (size_t)S)
            zs->times.resize((size_t)S, 0.f);
        zs->times[(size_t)S - 1] = hastime ? time : 0.f;
    }
    std::string base = vdm_cgnswriteimpl::fieldBase(rprop, type);
    static const char* const vec[3] = {"X", "Y", "Z"};
    // The order has to match the order of the components in the state, because fields are picked
    // by position.
    static const char* const ten[6] = {"XX", "YY", "ZZ", "XY", "YZ", "XZ"};
    std::vector<const char*> suffixes;
    if (datatype == SYS_SCALAR)
        suffixes = {""};
    else if (datatype == SYS_VECTOR || (datatype == 9 && nodal))
        suffixes = {vec[0], vec[1], vec[2]};
    else if (datatype == 2)
        suffixes.assign(ten, ten + 6);
    // Values per entity, for the buffer size. Data type 9 at nodes holds six, of which the first
    // three are written.
    int nval = datatype == SYS_SCALAR ? 1 : datatype == 2 ? 6 : datatype == 9 ? 6 : 3;
    /* cell-centred values go by cell, in the order of the zone's cells */
    int n = nodal ? nument : zs->ncell;
    // Kit id for each position of the field. For elements this inverts the table the model write
    // made; a position that no element claims stays 0 and its value is written as 0.
    std::vector<int> entity((size_t)n, 0);
    if (nodal)
        for (int i = 0; i < n; i++)
            entity[(size_t)i] = i + 1;
    else
        for (size_t id = 1; id < zs->written.size(); id++)
        {
            int x = zs->written[id];
            if (x >= 1 && x <= n)
                entity[(size_t)x - 1] = (int)id;
        }
    const bool dbl = (p->frame.convention & 0x10) != 0;
    /* CGNS holds global components; the state goes back to its own system
       whatever is written */
    vdm_cgnswriteimpl::GlobalSystem global(state);
    /* an element's read holds every node (and section) of it: room for the
       worst entity, of which the first value set is written */
    int maxnum = 0, maxchild = 0, maxsecs = 0;
    vis_StateDataMax(state, &maxnum, &maxchild, &maxsecs);
    // With maxnum 24, six values and two sections this makes 48 doubles; the lower bounds of 1
    // keep the buffer from being empty.
    std::vector<double> vals((size_t)std::max(std::max(maxnum, nval), 1) *
                             (size_t)std::max(maxsecs, 1));
    const bool elemnode = !nodal && childtype == SYS_NODE;
    // Each component becomes a field of its own, and the state is read again for each of them.
    for (size_t comp = 0; comp < suffixes.size(); comp++)
    {
        std::vector<double> bd((size_t)n, 0.0);
        std::vector<float> bf((size_t)n, 0.f);
        for (int i = 0; i < n; i++)
        {
            int id = entity[(size_t)i];
            // A cell beyond the state's entities keeps the 0 it was set to.
            if (id < 1 || id > nument)
                continue;
            // Results at element nodes are read for the whole element, and vals[comp] is then the
            // value at its first node.
            if (elemnode)
                vis_StateDataElemdv(state, id, vals.data());
            else
                vis_StateDatadv(state, 1, &id, vals.data());
            bd[(size_t)i] = vals[comp];
            bf[(size_t)i] = (float)vals[comp];
        }
        std::string name = base + suffixes[comp];
        std::replace(name.begin(), name.end(), '/', '.');
        int F = 0;
        if (f->field_write(p->fileindex, 1, 1, S, dbl ? RealDouble : RealSingle, name.c_str(),
                           dbl ? (void*)bd.data() : (void*)bf.data(), &F))
        {
            const char* e = vdm_CGNSVLibCGNSError();
            // A field of this name already in the solution is not treated as an error; the refused
            // write is passed over and the next component follows.
            if (!strstr(e, "Duplicate child"))
                vdm_CGNSVLibFail(p, op, SYS_ERROR_FILE, "Unable to write %s\nCGNS Error: %s",
                                 name.c_str(), e);
        }
    }
}

/* the iterative data of a written file: one step per solution */
void vdm_CGNSVLibWriteIterative(vdm_CGNSVLib* p)
{
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    vdm_CGNSVLibZones* zs = p->zones;
    // Without a single time value there are no steps to describe, and the file stays without
    // iterative data.
    if (!zs || zs->times.empty() || zs->solorder.empty())
        return;
    /* the time values and the solution pointers describe the same steps */
    size_t m = zs->solorder.size();
    // Solutions added after the last recorded time get 0, so that both arrays have m entries.
    std::vector<float> t(zs->times.begin(), zs->times.end());
    t.resize(m, 0.f);
    int fn = p->fileindex;
    const char* op = "vdm_CGNSVLibClose";
    cgsize_t dim = (cgsize_t)m;
    // Every name takes 32 characters. "FlowSolution.N:1" fills 16, then comes a zero byte, and the
    // rest stays blank; a longer name is cut at 31 to leave room for the zero.
    std::vector<char> names(m * 32, ' ');
    for (size_t k = 0; k < m; k++)
    {
        size_t len = std::min<size_t>(zs->solorder[k].size(), 31);
        memcpy(&names[k * 32], zs->solorder[k].c_str(), len);
        names[k * 32 + len] = '\0';
    }
    // CGNS takes the fastest running dimension first, so the name length comes before the number
    // of steps.
    cgsize_t dims[2] = {32, (cgsize_t)m};
    // Each array goes to the node last moved to, so creating, moving and writing must keep this
    // order. The chain stops at the first call that fails, and the error is reported once.
    if (f->biter_write(fn, 1, "BaseIterativeData", (int)m) ||
        f->go(fn, 1, "BaseIterativeData_t", 1, NULL, 0, NULL, 0) ||
        f->array_write("TimeValues", RealSingle, 1, &dim, t.data()) ||
        f->ziter_write(fn, 1, 1, "ZoneIterativeData") ||
        f->go(fn, 1, "Zone_t", 1, "ZoneIterativeData_t", 1, NULL, 0) ||
        f->array_write("FlowSolutionPointers", Character, 2, dims, names.data()))
        vdm_CGNSVLibFail(p, op, SYS_ERROR_FILE, "Unable to write iterative data\nCGNS Error: %s",
                         vdm_CGNSVLibCGNSError());
}
