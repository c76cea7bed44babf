/* vdm_cgnsbc.cpp - what CGNS attaches to zones besides grid and elements:
 * 1-to-1 interfaces that join zones, and boundary conditions that become
 * node sets and markers on boundary elements. */
#include "vdm_cgnsfun.h"
#include "vdm_cgnsvlib.h"
#include "vdm_cgnsvlib_impl.h"
#include "vis_connect.h"
#include "vis_eprop.h"
#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vis_lcase.h"
#include "vis_units.h"
#include "vsy_hashtable.h"
#include "vut_err.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace vdm_cgnsbcimpl
{
// Ties a CGNS condition number to its name and to the kit zone type that node sets, face sets and
// boundary elements receive. A row can also be built at run time by familyRow, so name must point
// at storage that outlives the row.
struct BCRow
{
    int code;
    const char* name;
    int zonetype; /* the first kit zone type that stands for it */
};

// Searched by code, not by position. A zone type placed here must also head the list for the same
// code in vdm_CGNSVLibBCTypeOf, or a condition read and then written would change its type.
const BCRow bcRows[] = {
    {0, "BCTypeNull", 0},
    {1, "BCTypeUserDefined", 18},
    {2, "BCAxisymmetricWedge", 17},
    {3, "BCDegenerateLine", 19},
    {4, "BCDegeneratePoint", 35},
    {5, "BCDirichlet", 20},
    {6, "BCExtrapolate", 36},
    {7, "BCFarfield", 21},
    {8, "BCGeneral", 23},
    {9, "BCInflow", 10},
    {10, "BCInflowSubsonic", 24},
    {11, "BCInflowSupersonic", 26},
    {12, "BCNeumann", 22},
    {13, "BCOutflow", 16},
    {14, "BCOutflowSubsonic", 25},
    {15, "BCOutflowSupersonic", 27},
    {16, "BCSymmetryPlane", 7},
    {17, "BCSymmetryPolar", 29},
    {18, "BCTunnelInflow", 28},
    {19, "BCTunnelOutflow", 30},
    {20, "BCWall", 3},
    {21, "BCWallInviscid", 34},
    {22, "BCWallViscous", 31},
    {23, "BCWallViscousHeatFlux", 32},
    {24, "BCWallViscousIsothermal", 33},
};
// Used for a code without a row and for a family that gives no usable condition. It carries code 1
// like BCTypeUserDefined, but its zone type is 0, so the sets and elements made from it get no
// particular type.
const BCRow defaultRow = {1, "BCTypeUnknown", 0};

// Returns a reference into static tables, never a temporary, which is why familyRow may keep the
// address of the result across its loop.
const BCRow& bcRow(int code)
{
    // Codes 0 to 24 are found here. FamilySpecified has no row, so vdm_CGNSVLibReadBC sends that
    // type to familyRow instead.
    for (const BCRow& r : bcRows)
        if (r.code == code)
            return r;
    return defaultRow;
}

/* a condition of a family: the family's own condition type when the base
   has a family of that name (the last one counts), else the family's name
   with kit zone type 0. The name lives in the object's name store. */
BCRow familyRow(vdm_CGNSVLib* p, int zone, int bc)
{
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    int fn = p->fileindex, B = p->base;
    char fam[64] = {0};
    // famname_read has no file or zone arguments and reads at the place that go has just set, so
    // the two calls must stay in this order. If either fails, the condition counts as unknown.
    if (f->go(fn, B, "Zone_t", zone, "ZoneBC_t", 1, "BC_t", bc) || f->famname_read(fam))
        return defaultRow;
    // CGNS names hold at most 32 characters, and strnlen also copes with a name that fills them
    // without a terminator. The names read below are cut in the same way, so the comparison is
    // like with like.
    std::string family(fam, strnlen(fam, 32));
    const BCRow* found = NULL;
    int nf = 0;
    if (f->nfamilies(fn, B, &nf))
        nf = 0;
    for (int F = 1; F <= nf; F++)
    {
        char fname[64] = {0}, bname[64] = {0};
        int nboco = 0, ngeo = 0;
        if (f->family_read(fn, B, F, fname, &nboco, &ngeo) ||
            family != std::string(fname, strnlen(fname, 32)))
            continue;
        BCType_t t = BCTypeNull;
        // Only the first condition of the family is asked for. A family that matches but has no
        // readable condition gives defaultRow and not its name, because found is then set. The
        // loop runs on, so a later family of the same name replaces this result.
        found =
            nboco > 0 && f->fambc_read(fn, B, F, 1, bname, &t) == 0 ? &bcRow((int)t) : &defaultRow;
    }
    if (found)
        return *found;
    // Elements of a std::set do not move when others are inserted, so the c_str pointer stays good
    // for as long as the name remains in familynames. Pointing at the local string instead would
    // leave the row with a dangling name.
    std::set<std::string>& names = p->zones->familynames;
    return {0, names.insert(family).first->c_str(), 0};
}

/* The cell (from 1 in the zone, 0 for none) and its face of a point of a
   structured zone's condition: I, J or K face centres of a zone of index
   dimension 3 name the near face of a cell (a face index past the last
   cell, on the zone's far side, the far face of the cell before it), face
   centres of a zone of index dimension 2 its cells (face 1). */
int64_t structuredCell(const vdm_CGNSVLibZones* zs, int zone, const cgsize_t* size, int idim,
                       GridLocation_t loc, const cgsize_t* v, int* face)
{
    static const int nearFace[3] = {5, 3, 1}, farFace[3] = {6, 4, 2};
    *face = 1;
    // Axes past the index dimension are fixed at 1, with one cell along them below, so the range
    // check and the cell formula work unchanged for two dimensions.
    cgsize_t c[3] = {v[0], idim > 1 ? v[1] : 1, idim > 2 ? v[2] : 1};
    cgsize_t cells[3] = {1, 1, 1};
    // size holds the node counts first and the cell counts right after them: a zone of 5 x 4 x 3
    // nodes starts with 5, 4, 3, 4, 3, 2.
    for (int d = 0; d < idim; d++)
        cells[d] = size[idim + d];
    if (idim == 3 && loc >= IFaceCenter && loc <= KFaceCenter)
    {
        // Relies on IFaceCenter, JFaceCenter and KFaceCenter being consecutive values of the CGNS
        // enumeration.
        const int axis = (int)loc - (int)IFaceCenter;
        *face = nearFace[axis];
        // There is one more face plane than there are cells along an axis, so the last plane has
        // no cell of its own. With 5 nodes along I, index 5 becomes cell 4, face 6, while index 4
        // stays cell 4, face 5.
        if (c[axis] == size[axis] && c[axis] > 1)
        {
            c[axis]--;
            *face = farFace[axis];
        }
    }
    else if (!(idim == 2 && loc == FaceCenter))
        return 0;
    // Also rejects a far index on the two axes across the face, since only the face's own axis was
    // stepped back above.
    for (int d = 0; d < 3; d++)
        if (c[d] < 1 || c[d] > cells[d])
            return 0;
    const int64_t cell =
        c[0] + (int64_t)(c[1] - 1) * cells[0] + (int64_t)(c[2] - 1) * cells[0] * cells[1];
    // The indices come from the file's zone size, while numelem is the element count kept for the
    // zone. The test keeps callers from forming an element id that would run into the next zone.
    return cell <= zs->numelem[(size_t)zone - 1] ? cell : 0;
}

/* the faces of a structured zone's cells that a condition at I, J or K
   face centres names, as an element face set of the condition's name. A
   face index past the last cell (the zone's far side) is the far face of
   the cell before it. */
void structuredFaces(vdm_CGNSVLib* p, int zone, const cgsize_t* size, GridLocation_t loc,
                     const std::string& own, int code,
                     const std::vector<std::vector<cgsize_t>>& points)
{
    vdm_CGNSVLibZones* zs = p->zones;
    // A member with number -1 that has a master stores its sets there, so that conditions of the
    // same name from several members meet in one set. Element ids still use the offsets of the
    // member itself.
    vdm_CGNSVLib* owner = p->member == -1 && p->master ? p->master : p;
    vdm_CGNSVLibZones* oz = owner->zones;
    if (!oz->facesets)
        oz->facesets = vsy_HashTableBegin();
    if (!oz->facesets)
        return;
    // The name decides the number, counted from 1, and the number is the key in facesets. A second
    // zone with a condition of this name therefore extends the existing set and does not start
    // another.
    int number = 0;
    auto it = oz->bcnumber.find(own);
    if (it != oz->bcnumber.end())
        number = it->second;
    else
        oz->bcnumber[own] = number = (int)oz->bcnumber.size() + 1;
    // ptr starts as NULL, so a number without an entry leads to the creation of a set below. The
    // zone type and name are given only then, and a later condition of the same name leaves them
    // as they are.
    void* ptr = NULL;
    vsy_HashTableLookup(oz->facesets, number, &ptr);
    vis_IdTran* set = (vis_IdTran*)ptr;
    if (!set)
    {
        if (!(set = vis_IdTranBegin()))
            return;
        vis_IdTranDef(set, 0);
        vis_IdTranSetEntType(set, 4, 3);
        vis_IdTranSetSpec(set, code);
        vis_IdTranSetName(set, own.c_str());
        vsy_HashTableInsert(oz->facesets, number, set);
    }
    // Zone cells count from 1, so the offsets are added without a correction. With elemidoffset
    // 100 and a zone offset of 20, cell 8 is element 128.
    const int first = p->elemidoffset + zs->elemoffset[(size_t)zone - 1];
    for (const std::vector<cgsize_t>& v : points)
    {
        int face = 0;
        const int64_t cell = structuredCell(zs, zone, size, 3, loc, v.data(), &face);
        if (cell == 0)
            continue;
        // The current length is asked for each time and the new pair goes one past it, so element
        // id and face stay at the same index and faces from earlier zones are kept.
        int n = 0;
        vis_IdTranInq(set, &n);
        vis_IdTranSetId(set, n + 1, first + (int)cell);
        vis_IdTranSetEnt(set, n + 1, face);
    }
}

/* room for a value per node of any face or edge */
const size_t distValues = 64;

/* the data sets of a condition as one load case: vertex values become
   concentrated loads of its nodes, values elsewhere distributed loads of
   its elements; targets holds the mesh id of each point (0: none) */
void readDataSets(vdm_CGNSVLib* p, int zone, int bc, int ndataset, const std::string& own,
                  GridLocation_t loc, const std::vector<int>& targets,
                  const std::vector<int>& faces)
{
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    int fn = p->fileindex, B = p->base;
    /* members of a decomposed set add to their master's load cases */
    vdm_CGNSVLib* owner = p->member == -1 && p->master ? p->master : p;
    vdm_CGNSVLibZones* oz = owner->zones;
    if (!oz->lcases)
        oz->lcases = vsy_HashTableBegin();
    // One grid function object is shared by the load cases of this owner. It is made and connected
    // on first use, before it is given to the load case below.
    if (!oz->gridfun && (oz->gridfun = vis_GridFunBegin()) != NULL)
        vis_ConnectGridFun(p->own, oz->gridfun);
    vis_LCase* lc = oz->lcases ? vis_LCaseBegin() : NULL;
    if (!lc)
        return;
    vis_LCaseSetObject(lc, 2070, oz->gridfun);
    // The load case enters the table before it is filled, so it is there even when no data set can
    // be read. Its key comes from a running counter that starts at 1.
    vsy_HashTableInsert(oz->lcases, ++oz->nlcase, lc);
    char lname[160];
    snprintf(lname, sizeof lname, "%s.%s", p->zones->name[(size_t)zone - 1].c_str(), own.c_str());
    vis_LCaseSetName(lc, lname);
    // Decides the kind of load for the whole condition. For a vertex condition targets holds node
    // ids, otherwise element ids.
    const bool nodal = loc == Vertex;
    /* vectors gathered by mesh id and face; set once the condition is read */
    std::map<std::pair<int, int>, std::array<float, 3>> vectors;
    for (int ds = 1; ds <= ndataset; ds++)
    {
        char dname[64] = {0};
        BCType_t dtype = BCTypeNull;
        int dir = 0, neu = 0;
        if (f->dataset_read(fn, B, zone, bc, ds, dname, &dtype, &dir, &neu))
            continue;
        // Index 2 selects the Dirichlet data and 3 the Neumann data, and the flags from
        // dataset_read tell which of them exists.
        for (int index : {2, 3})
        {
            int na = 0;
            if ((index == 2 ? !dir : !neu) || f->go_bcdata(fn, B, zone, bc, ds, index) ||
                f->narrays(&na))
                continue;
            /* one-dimensional arrays grouped: X, Y and Z ends name the
               components of a vector, anything else is a scalar */
            std::vector<std::string> names((size_t)na);
            std::vector<cgsize_t> lengths((size_t)na, 0);
            std::map<std::string, int> groups;
            for (int a = 1; a <= na; a++)
            {
                char aname[64] = {0};
                DataType_t t;
                int dim = 0;
                cgsize_t dims[12] = {0};
                // An array that is skipped keeps its empty name and length 0, which is what the
                // loop over the groups tests to pass over it.
                if (f->array_info(a, aname, &t, &dim, dims) || dim != 1)
                    continue;
                std::string n(aname, strnlen(aname, 32));
                names[(size_t)a - 1] = n;
                lengths[(size_t)a - 1] = dims[0];
                char last = n.empty() ? 0 : n.back();
                // The bits collect what was seen under one stem: VelocityX and VelocityY give the
                // group Velocity the value 1 | 2 = 3, while Pressure gets 8. A value of exactly 8
                // is later taken as a scalar.
                if (last == 'X' || last == 'Y' || last == 'Z')
                    groups[n.substr(0, n.size() - 1)] |= last == 'X' ? 1 : last == 'Y' ? 2 : 4;
                else
                    groups[n] |= 8;
            }
            for (const auto& g : groups)
            {
                for (int a = 1; a <= na; a++)
                {
                    const std::string& n = names[(size_t)a - 1];
                    cgsize_t len = lengths[(size_t)a - 1];
                    // The length comes from the file and sizes the buffer below, so it is held to
                    // the number of points plus 1024 before anything is allocated.
                    if (n.empty() || n.compare(0, g.first.size(), g.first) != 0 || len < 1 ||
                        len > (cgsize_t)targets.size() + 1024)
                        continue;
                    std::vector<float> v((size_t)len, 0.f);
                    // The position is set again because array_read_as reads by array number from
                    // the current CGNS node.
                    if (f->go_bcdata(fn, B, zone, bc, ds, index) ||
                        f->array_read_as(a, RealSingle, v.data()))
                        continue;
                    int comp = n.back() == 'X' ? 0 : n.back() == 'Y' ? 1 : n.back() == 'Z' ? 2 : -1;
                    // The array and the point list may differ in length, so the walk ends at the
                    // shorter one.
                    size_t count = std::min(v.size(), targets.size());
                    for (size_t k = 0; k < count; k++)
                    {
                        int id = targets[k];
                        // Points that named no node or element were given 0 and are passed over,
                        // though they still take up their value, so later values stay with their
                        // own points.
                        if (id <= 0)
                            continue;
                        if (g.second == 8)
                        {
                            if (nodal)
                                vis_LCaseSetConc(lc, id, 3, &v[k]);
                            else
                            {
                                /* the load case takes a value per node of
                                   the face or edge: the same one for each */
                                std::vector<float> each(distValues, v[k]);
                                // The entity type is 2 for edges and 3 for the other places, with
                                // the face number that belongs to the same point. For an
                                // unstructured zone that number remains the 1 set by the caller.
                                vis_LCaseSetDist(lc, loc == EdgeCenter ? 2 : 3, id, faces[k], 2,
                                                 each.data());
                            }
                        }
                        else if (comp >= 0)
                        {
                            // emplace leaves an existing entry alone, so the X, Y and Z arrays,
                            // read one after another, fill the same three floats. A component that
                            // the file lacks stays 0. The face is part of the key because two
                            // faces of one cell may carry different vectors.
                            auto it = vectors
                                          .emplace(std::make_pair(id, faces[k]),
                                                   std::array<float, 3>{0, 0, 0})
                                          .first;
                            it->second[(size_t)comp] = v[k];
                        }
                    }
                }
            }
        }
    }
    // Holds 64 copies of a vector, 192 floats in all, filled as x, y, z, x, y, z and so on, so
    // that a load case finds a full vector for each node of the face or edge.
    std::vector<float> each(distValues * 3, 0.f);
    for (const auto& e : vectors)
    {
        if (nodal)
        {
            vis_LCaseSetConc(lc, e.first.first, 1, e.second.data());
            continue;
        }
        for (size_t q = 0; q < each.size(); q++)
            each[q] = e.second[q % 3];
        vis_LCaseSetDist(lc, loc == EdgeCenter ? 2 : 3, e.first.first, e.first.second, 1,
                         each.data());
    }
}

/* zone node index of structured indices, 0 when outside the zone */
int64_t nodeIndex(int idim, const cgsize_t* size, const cgsize_t* ijk, bool structured)
{
    // Unstructured points are plain numbers, so only the first index counts, checked against the
    // node count in size[0].
    if (!structured)
        return ijk[0] >= 1 && ijk[0] <= size[0] ? ijk[0] : 0;
    int64_t index = 0, stride = 1;
    for (int d = 0; d < idim; d++)
    {
        if (ijk[d] < 1 || ijk[d] > size[d])
            return 0;
        index += (ijk[d] - 1) * stride;
        stride *= size[d];
    }
    return index + 1;
}
} // namespace vdm_cgnsbcimpl

namespace vdm_cgnsbcimpl
{
/* per kit kind (1 length, 2 mass, 3 time, 4 temperature, 6 angle): the
   kit code of CGNS unit values 0, 1, 2 ... */
struct UnitMap
{
    int kind;
    int codes[7];
};
// The rows must stay in the order mass, length, time, temperature, angle: vdm_CGNSVLibReadUnits
// fills its values in that order and vdm_CGNSVLibUnitsOf returns them so. A code of -1 marks a
// value without a kit unit.
const UnitMap unitMaps[5] = {
    {2, {109, 109, 101, 102, 104, 103, -1}}, /* mass */
    {1, {11, 11, 1, 2, 3, 9, 8}},            /* length */
    {3, {204, 204, 201, -1, -1, -1, -1}},    /* time */
    {4, {305, 305, 301, 302, 303, 304, -1}}, /* temperature */
    {6, {404, 404, 402, 401, -1, -1, -1}},   /* angle */
};
} // namespace vdm_cgnsbcimpl

// Reads at the current CGNS position, since units_read takes no file or node, so the caller must
// have gone to the node first. The first units found are kept and later calls return at once. A
// failed read is no error and leaves p->units NULL for a later attempt.
void vdm_CGNSVLibReadUnits(vdm_CGNSVLib* p)
{
    using namespace vdm_cgnsbcimpl;
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    if (p->units)
        return;
    MassUnits_t mass;
    LengthUnits_t length;
    TimeUnits_t time;
    TemperatureUnits_t temp;
    AngleUnits_t angle;
    if (f->units_read(&mass, &length, &time, &temp, &angle))
        return;
    p->units = vis_UnitsBegin();
    if (!p->units)
        return;
    const int values[5] = {(int)mass, (int)length, (int)time, (int)temp, (int)angle};
    // The range test comes first because the values index a table of seven. A value without a kit
    // code leaves the base unit as vis_UnitsBegin made it.
    for (int k = 0; k < 5; k++)
        if (values[k] >= 0 && values[k] < 7 && unitMaps[k].codes[values[k]] >= 0)
            vis_UnitsSetBase(p->units, unitMaps[k].kind, unitMaps[k].codes[values[k]]);
}

// The reverse of the reading above: kit base units become CGNS unit values in the order of
// unitMaps. For example, length value 4 is read as kit code 3, and code 3 gives 4 back here.
void vdm_CGNSVLibUnitsOf(vis_Units* units, int out[5])
{
    using namespace vdm_cgnsbcimpl;
    for (int k = 0; k < 5; k++)
    {
        int code = 0;
        vis_UnitsGetBase(units, unitMaps[k].kind, &code);
        out[k] = 1;
        // Starts at 2 because entries 0 and 1 hold the same code for an unset and a user defined
        // unit. A code without a match keeps the 1 set above, and code > 0 stops a negative code
        // from matching the -1 entries.
        for (int v = 2; v < 7; v++)
            if (unitMaps[k].codes[v] == code && code > 0)
                out[k] = v;
    }
}

// Finds the CGNS type by searching the lists, whose row number is the result. Zone types 3, 6, 1
// and 14 all give 20, and 5 gives 13. A type that is in no list gives 0, the same as zone type 0.
int vdm_CGNSVLibBCTypeOf(int zonetype)
{
    /* every kit zone type a CGNS condition type stands for */
    static const int lists[25][15] = {
        {0, 2, -1},        {18, 8, 11, 12, 15, 37, 38, 39, 40, 41, 42, 43, 44, 45, -1},
        {17, -1},          {19, -1},
        {35, -1},          {20, -1},
        {36, -1},          {21, 9, -1},
        {23, -1},          {10, 4, 13, 46, -1},
        {24, -1},          {26, -1},
        {22, -1},          {16, 5, 47, -1},
        {25, -1},          {27, -1},
        {7, -1},           {29, -1},
        {28, -1},          {30, -1},
        {3, 6, 1, 14, -1}, {34, -1},
        {31, -1},          {32, -1},
        {33, -1}};
    // No zone type stands in two rows, so the order of the search does not affect the result. The
    // -1 ends a row, and one must remain when a row is extended.
    for (int code = 0; code < 25; code++)
        for (int k = 0; k < 15 && lists[code][k] >= 0; k++)
            if (lists[code][k] == zonetype)
                return code;
    return 0;
}

// Guesses a kit zone type from parts of a name. The search is case sensitive, and the first match
// wins, so the order of the tests is part of the result.
int vdm_CGNSVLibBCNameCode(const char* name)
{
    // Tested before the others, so a name such as inlet-wall counts as a wall.
    if (strstr(name, "wall"))
        return 3;
    if (strstr(name, "far-field"))
        return 9;
    if (strstr(name, "symmetry"))
        return 7;
    // Must come before the plain outlet test, which would also match pressure-outlet and return 16
    // instead of 5. The same holds for pressure-inlet and inlet below.
    if (strstr(name, "pressure-outlet"))
        return 5;
    if (strstr(name, "outlet"))
        return 16;
    if (strstr(name, "pressure-inlet"))
        return 4;
    if (strstr(name, "inlet"))
        return 10;
    return 0;
}

namespace vdm_cgnsbcimpl
{
/* the property of a periodic interface: its centre, angle and shift */
vis_EProp* periodicProp(const char* name, const char* zone, const char* donor, const float* center,
                        const float* angle, const float* shift)
{
    // The new property belongs to the caller until pairNodes stores it in zs->periodic. A caller
    // whose key is still 0 at the end has to release it.
    vis_EProp* per = vis_EPropBegin();
    if (!per)
        return NULL;
    char pname[256];
    snprintf(pname, sizeof pname, "%s:%s -> %s", name, zone, donor);
    vis_EPropDef(per, 10);
    vis_EPropSetName(per, pname);
    vis_EPropSetValuefv(per, 131, center);
    vis_EPropSetValuefv(per, 133, angle);
    vis_EPropSetValuefv(per, 132, shift);
    return per;
}

/* file nodes m and q of an interface: one node, or a pair kept apart
   (periodic ones with their property, whose key its first pair takes) */
void pairNodes(vdm_CGNSVLib* p, int m, int q, vis_EProp* per, int& key)
{
    vdm_CGNSVLibZones* zs = p->zones;
    // Drops a node paired with itself and takes only the ascending order of a pair. When a zone is
    // joined to itself, the pair 1 and 41 can also arrive as 41 and 1, and would otherwise be kept
    // twice.
    if (m >= q)
        return;
    if (per)
    {
        // The property is stored with the first real pair, so an interface without one adds
        // nothing to the list. The key is its position from 1, and the caller hands the same
        // variable to all pairs of one interface.
        if (key == 0)
        {
            zs->periodic.push_back(per);
            key = (int)zs->periodic.size();
        }
        // Keys above 0 refer to zs->periodic, while the -1 used below marks a pair that is kept
        // apart without a property.
        zs->keptpairs.push_back({m, q, key});
    }
    else if (p->frame.convention & 0x40000)
        zs->keptpairs.push_back({m, q, -1});
    else
    {
        // Records that a merge took place and makes the two file nodes equivalent in nodetran.
        zs->joined = true;
        vis_IdTranEquId(p->nodetran, m, q);
    }
}

/* the zone nodes of an interface's points (0 for one outside the zone):
   a range walked i fastest, a list as it stands; structured points by
   their indices, unstructured ones by number */
std::vector<int64_t> interfaceNodes(vdm_CGNSVLib* p, int zone, const cgsize_t* size, bool range,
                                    const std::vector<cgsize_t>& pts, cgsize_t n)
{
    vdm_CGNSVLibZones* zs = p->zones;
    const bool structured = zs->ztype[(size_t)zone - 1] == Structured;
    const int per = structured ? zs->indexdim[(size_t)zone - 1] : 1;
    // Limits a range to the zone's own size, so that a damaged range cannot ask for an enormous
    // list.
    const int64_t bound = (int64_t)zs->numnode[(size_t)zone - 1] + 1;
    std::vector<int64_t> out;
    if (range)
    {
        cgsize_t lo[3] = {1, 1, 1}, hi[3] = {1, 1, 1};
        int64_t count = 1;
        for (int d = 0; d < per; d++)
        {
            lo[d] = pts[(size_t)d];
            hi[d] = pts[(size_t)per + d];
            // A reversed range makes the count 0, and the function then returns an empty list, so
            // the caller finds no pairs.
            count *= hi[d] >= lo[d] ? (int64_t)(hi[d] - lo[d] + 1) : 0;
        }
        if (count <= 0 || count > bound)
            return out;
        // In a zone of 5 x 4 nodes, the range (1, 1) to (2, 2) gives 1, 2, 6, 7. Points outside
        // the zone are stored as 0 and not left out, because the caller matches two lists by
        // position.
        for (cgsize_t k = lo[2]; k <= hi[2]; k++)
            for (cgsize_t j = lo[1]; j <= hi[1]; j++)
                for (cgsize_t i = lo[0]; i <= hi[0]; i++)
                {
                    cgsize_t ijk[3] = {i, j, k};
                    out.push_back(nodeIndex(per, size, ijk, structured));
                }
        return out;
    }
    for (cgsize_t q = 0; q < n; q++)
    {
        cgsize_t ijk[3] = {1, 1, 1};
        for (int d = 0; d < per; d++)
            ijk[d] = pts[(size_t)q * per + d];
        // Indices are packed with per values a point, so point q starts at q * per.
        out.push_back(nodeIndex(per, size, ijk, structured));
    }
    return out;
}

/* the abutting one-to-one general interfaces of a zone at its vertices */
bool readGeneralConn(vdm_CGNSVLib* p, int zone, const std::vector<std::vector<cgsize_t>>& sizes)
{
    const char* op = "vdm_CGNSVLibOpen";
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    int fn = p->fileindex, B = p->base;
    vdm_CGNSVLibZones* zs = p->zones;
    int n = 0;
    if (f->nconns(fn, B, zone, &n))
    {
        vdm_CGNSVLibFail(p, op, SYS_ERROR_FILE,
                         "Unable to read nconns for zone= %d\nCGNS Error: %s", zone,
                         vdm_CGNSVLibCGNSError());
        return false;
    }
    for (int I = 1; I <= n; I++)
    {
        char name[64] = {0}, donor[64] = {0};
        GridLocation_t loc = GridLocationNull;
        GridConnectivityType_t type = GridConnectivityTypeNull;
        PointSetType_t ptset = PointSetTypeNull, dptset = PointSetTypeNull;
        ZoneType_t dztype = ZoneTypeNull;
        DataType_t ddata = DataTypeNull;
        cgsize_t npnts = 0, ndonor = 0;
        if (f->conn_info(fn, B, zone, I, name, &loc, &type, &ptset, &npnts, donor, &dztype, &dptset,
                         &ddata, &ndonor))
        {
            vdm_CGNSVLibFail(p, op, SYS_ERROR_FILE,
                             "Unable to read conn_info for zone= %d, I= %d\nCGNS Error: %s", zone,
                             I, vdm_CGNSVLibCGNSError());
            return false;
        }
        auto it = zs->zoneindex.find(std::string(donor, strnlen(donor, 32)));
        int D = it == zs->zoneindex.end() ? 0 : it->second;
        // An unknown donor has D = 0 and is skipped by D < zone as well. An interface that both
        // zones describe is therefore taken once, from the zone with the lower number.
        if (loc != Vertex || type != Abutting1to1 || D < zone)
            continue;
        bool range = ptset == PointRange;
        if (!range && ptset != PointList)
            continue;
        if (range)
            npnts = 2;
        /* no more points than the zones have nodes */
        if (npnts < 1 || ndonor < 1 || npnts > (cgsize_t)zs->numnode[(size_t)zone - 1] + 2 ||
            ndonor > (cgsize_t)zs->numnode[(size_t)D - 1])
            continue;
        // Three indices a point are enough for any index dimension up to 3, even though
        // interfaceNodes reads them packed by the zone's own dimension.
        std::vector<cgsize_t> pts((size_t)npnts * 3, 0), dpts((size_t)ndonor * 3, 0);
        if (f->conn_read(fn, B, zone, I, pts.data(), Integer, dpts.data()))
        {
            vdm_CGNSVLibFail(p, op, SYS_ERROR_FILE,
                             "Unable to read conn data for zone= %d, I= %d\nCGNS Error: %s", zone,
                             I, vdm_CGNSVLibCGNSError());
            return false;
        }
        float center[3] = {0, 0, 0}, angle[3] = {0, 0, 0}, shift[3] = {0, 0, 0};
        vis_EProp* per = NULL;
        // A failed read here only means that the interface is not periodic, so per stays NULL and
        // its nodes are merged, or kept apart by the convention.
        if (f->conn_periodic_read(fn, B, zone, I, center, angle, shift) == 0)
            per =
                periodicProp(name, zs->name[(size_t)zone - 1].c_str(), donor, center, angle, shift);
        std::vector<int64_t> mine =
            interfaceNodes(p, zone, sizes[(size_t)zone - 1].data(), range, pts, npnts);
        // The donor list is worked out with the donor's own size and type, so a structured zone
        // may meet an unstructured one.
        std::vector<int64_t> theirs = interfaceNodes(p, D, sizes[(size_t)D - 1].data(),
                                                     dptset == PointRangeDonor, dpts, ndonor);
        int key = 0, T = zs->nodeoffset[(size_t)zone - 1], TD = zs->nodeoffset[(size_t)D - 1];
        // Point k of one side belongs to point k of the other. Zone numbers become file node
        // numbers by adding the node offset of the zone they come from.
        for (size_t k = 0; k < mine.size() && k < theirs.size(); k++)
            if (mine[k] > 0 && theirs[k] > 0)
                pairNodes(p, (int)(mine[k] + T), (int)(theirs[k] + TD), per, key);
        // With key still 0 no pair took the property, so it is released here. After a pair took
        // it, zs->periodic refers to it and it must not be ended.
        if (per && key == 0)
            vis_EPropEnd(per);
    }
    return true;
}
} // namespace vdm_cgnsbcimpl

// Handles the 1-to-1 interfaces first and the general ones after them, and returns false when the
// file cannot be read, with the failure already recorded in p. An interface that makes no sense is
// skipped and does not fail the zone.
bool vdm_CGNSVLibReadConn(vdm_CGNSVLib* p, int zone,
                          const std::vector<std::vector<cgsize_t>>& sizes)
{
    using namespace vdm_cgnsbcimpl;
    const char* op = "vdm_CGNSVLibOpen";
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    int fn = p->fileindex, B = p->base;
    vdm_CGNSVLibZones* zs = p->zones;
    int n = 0;
    if (f->n1to1(fn, B, zone, &n))
    {
        vdm_CGNSVLibFail(p, op, SYS_ERROR_FILE,
                         "Unable to read 1to1 information for zone= %d\nCGNS Error: %s", zone,
                         vdm_CGNSVLibCGNSError());
        return false;
    }
    // Only the list of 1-to-1 interfaces is dropped for other zones. The general interfaces are
    // still read at the end.
    if (zs->ztype[(size_t)zone - 1] != Structured)
        n = 0;
    const int idim = zs->indexdim[(size_t)zone - 1];
    const cgsize_t* size = sizes[(size_t)zone - 1].data();
    for (int I = 1; I <= n; I++)
    {
        char name[64] = {0}, donor[64] = {0};
        cgsize_t range[6] = {0}, drange[6] = {0};
        int transform[3] = {1, 2, 3};
        if (f->one2one_read(fn, B, zone, I, name, donor, range, drange, transform))
        {
            vdm_CGNSVLibFail(p, op, SYS_ERROR_FILE,
                             "Unable to read 1to1 information for zone= %d, interface= %d\n"
                             "CGNS Error: %s",
                             zone, I, vdm_CGNSVLibCGNSError());
            return false;
        }
        auto it = zs->zoneindex.find(std::string(donor, strnlen(donor, 32)));
        int D = it == zs->zoneindex.end() ? 0 : it->second;
        // The order of the tests matters: D < zone removes the 0 of an unknown donor before D - 1
        // is used as an index.
        if (D < zone || zs->ztype[(size_t)D - 1] != Structured ||
            zs->indexdim[(size_t)D - 1] != idim)
            continue;
        /* periodic interfaces keep their nodes apart, as line elements with
           a property that holds the periodicity */
        float center[3] = {0, 0, 0}, angle[3] = {0, 0, 0}, shift[3] = {0, 0, 0};
        vis_EProp* per = NULL;
        if (f->one2one_periodic_read(fn, B, zone, I, center, angle, shift) == 0)
            per =
                periodicProp(name, zs->name[(size_t)zone - 1].c_str(), donor, center, angle, shift);
        int key = 0;
        int M[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
        bool ok = true;
        // transform[i] names the donor axis that runs along axis i, negative when it runs
        // backwards. The loop turns this into a matrix with one entry of 1 or -1 in column i.
        for (int i = 0; i < idim; i++)
        {
            int a = transform[i] < 0 ? -transform[i] : transform[i];
            if (a < 1 || a > idim)
                ok = false;
            else
                M[a - 1][i] = transform[i] > 0 ? 1 : -1;
        }
        // The property was made before the transform was checked, so leaving the interface here
        // has to release it. The range check below does the same.
        if (!ok)
        {
            if (per)
                vis_EPropEnd(per);
            continue;
        }
        const cgsize_t* dsize = sizes[(size_t)D - 1].data();
        /* the receiver range inside the zone, the walk bounded by it */
        cgsize_t lo[3] = {1, 1, 1}, hi[3] = {1, 1, 1};
        for (int d = 0; d < idim; d++)
        {
            lo[d] = range[d];
            hi[d] = range[idim + d];
            if (lo[d] < 1 || hi[d] > size[d])
                ok = false;
        }
        if (!ok)
        {
            if (per)
                vis_EPropEnd(per);
            continue;
        }
        int T = zs->nodeoffset[(size_t)zone - 1], TD = zs->nodeoffset[(size_t)D - 1];
        for (cgsize_t k = lo[2]; k <= hi[2]; k++)
            for (cgsize_t j = lo[1]; j <= hi[1]; j++)
                for (cgsize_t i = lo[0]; i <= hi[0]; i++)
                {
                    cgsize_t r[3] = {i, j, k}, d[3];
                    // The steps from the start of the range are turned by M and added to the
                    // donor's start. With transform (-2, 1, 3), start (1, 1, 1) and donor start
                    // (1, 5, 1), the point (3, 2, 1) meets (2, 3, 1). For two dimensions d[2]
                    // stays unset, and nodeIndex does not read it.
                    for (int a = 0; a < idim; a++)
                        d[a] = M[a][0] * (i - lo[0]) + M[a][1] * (j - lo[1]) +
                               M[a][2] * (k - lo[2]) + drange[a];
                    int64_t m = nodeIndex(idim, size, r, true);
                    int64_t q = nodeIndex(idim, dsize, d, true);
                    // The donor range itself was not checked, so a donor point outside its zone
                    // shows up here as 0 and its pair is dropped.
                    if (m == 0 || q == 0)
                        continue;
                    pairNodes(p, (int)(m + T), (int)(q + TD), per, key);
                }
        if (per && key == 0)
            vis_EPropEnd(per);
    }
    return readGeneralConn(p, zone, sizes);
}

// Marks the nodes or elements that overset holes name, with association type 6 set to 1. The
// elements are addressed by their final ids, offsets included. A hole that cannot be read is
// skipped, but a failure to count the holes is recorded in p.
void vdm_CGNSVLibReadHoles(vdm_CGNSVLib* p, int zone)
{
    using namespace vdm_cgnsbcimpl;
    const char* op = "vdm_CGNSVLibOpen";
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    int fn = p->fileindex, B = p->base;
    vdm_CGNSVLibZones* zs = p->zones;
    int n = 0;
    if (f->nholes(fn, B, zone, &n))
    {
        vdm_CGNSVLibFail(p, op, SYS_ERROR_FILE,
                         "Unable to read nholes for zone= %d\nCGNS Error: %s", zone,
                         vdm_CGNSVLibCGNSError());
        return;
    }
    char zname[64] = {0};
    cgsize_t size[9] = {0};
    if (n == 0 || f->zone_read(fn, B, zone, zname, size) || !p->own)
        return;
    const bool structured = zs->ztype[(size_t)zone - 1] == Structured;
    const int idim = zs->indexdim[(size_t)zone - 1];
    const int per = structured ? idim : 1;
    // Upper limit for the points of a hole and for the size of one range, checked before memory is
    // taken. A zone of 60 nodes and 24 elements allows 2 * 84 + 2 = 170.
    const int64_t bound =
        2 * ((int64_t)zs->numnode[(size_t)zone - 1] + zs->numelem[(size_t)zone - 1]) + 2;
    for (int h = 1; h <= n; h++)
    {
        char name[64] = {0};
        GridLocation_t loc = Vertex;
        PointSetType_t ptset = PointSetTypeNull;
        int nsets = 0;
        cgsize_t npnts = 0;
        if (f->hole_info(fn, B, zone, h, name, &loc, &ptset, &nsets, &npnts))
            continue;
        /* no more points than the zone has places for */
        if (npnts <= 0 || npnts > bound || (ptset != PointRange && ptset != PointList))
            continue;
        std::vector<cgsize_t> pts((size_t)npnts * (size_t)per, 0);
        if (f->hole_read(fn, B, zone, h, pts.data()))
            continue;
        std::vector<std::vector<cgsize_t>> points;
        // A hole may consist of several ranges, with two points for each: 4 points describe two
        // boxes. An odd point left at the end is ignored.
        if (ptset == PointRange)
            for (int64_t s = 0; s + 1 < npnts; s += 2)
            {
                cgsize_t lo[3] = {1, 1, 1}, hi[3] = {1, 1, 1};
                int64_t count = 1;
                for (int d = 0; d < per; d++)
                {
                    lo[d] = pts[(size_t)s * per + d];
                    hi[d] = pts[(size_t)(s + 1) * per + d];
                    // A reversed axis counts as 1 here, but its loop below does not run, so such a
                    // range adds no points.
                    count *= hi[d] >= lo[d] ? (int64_t)(hi[d] - lo[d] + 1) : 1;
                }
                if (count > bound)
                    continue;
                for (cgsize_t k = lo[2]; k <= hi[2]; k++)
                    for (cgsize_t j = lo[1]; j <= hi[1]; j++)
                        for (cgsize_t i = lo[0]; i <= hi[0]; i++)
                            points.push_back({i, j, k});
            }
        else
            for (int64_t q = 0; q < npnts; q++)
            {
                std::vector<cgsize_t> v = {1, 1, 1};
                for (int d = 0; d < per; d++)
                    v[(size_t)d] = pts[(size_t)q * per + d];
                points.push_back(v);
            }
        for (const std::vector<cgsize_t>& v : points)
        {
            if (loc == Vertex)
            {
                int64_t x = nodeIndex(idim, size, v.data(), structured);
                int id = 0;
                // A point outside the zone has x = 0 and must not reach the lookup, where adding
                // the offset would turn it into the last node of the zone before. The result is a
                // merged number, to which the id offset of this file is still to be added.
                if (x > 0)
                    id = vdm_CGNSVLibMergedNode(p, zs->nodeoffset[(size_t)zone - 1] + (int)x);
                if (id > 0)
                    vis_ConnectSetNodeAssoc(p->own, 6, id + p->nodeidoffset, 1);
                continue;
            }
            /* structured cells by their cell indices, unstructured by number */
            int64_t cell = 0;
            if (structured)
            {
                // nodeIndex is used again with the cell counts in place of the node counts: in 4 x
                // 3 x 2 cells, (2, 3, 1) is cell 1 + 2 * 4 + 1 = 10.
                cgsize_t cells[3] = {1, 1, 1};
                for (int d = 0; d < idim; d++)
                    cells[d] = size[idim + d] > 0 ? size[idim + d] : 1;
                cell = nodeIndex(idim, cells, v.data(), true);
            }
            else if (v[0] >= 1 && v[0] <= zs->numelem[(size_t)zone - 1])
                cell = v[0];
            if (cell > 0 && cell <= zs->numelem[(size_t)zone - 1])
                vis_ConnectSetElemAssoc(
                    p->own, 6, p->elemidoffset + zs->elemoffset[(size_t)zone - 1] + (int)cell, 1);
        }
    }
}

// Turns the conditions of one zone into loads, node sets, face sets or marks on boundary elements,
// depending on where their points lie. The elements must already be in p->own with their
// association 0, because the last branch reads it to pick the boundary elements. A condition that
// does not fit is skipped, while a failed read of its data ends the function with the failure
// recorded.
void vdm_CGNSVLibReadBC(vdm_CGNSVLib* p, int zone)
{
    using namespace vdm_cgnsbcimpl;
    const char* op = "vdm_CGNSVLibOpen";
    const vdm_CGNSFun* f = vdm_CGNSFunGet();
    int fn = p->fileindex, B = p->base;
    vdm_CGNSVLibZones* zs = p->zones;
    char zname[64] = {0};
    cgsize_t size[9] = {0};
    if (f->zone_read(fn, B, zone, zname, size))
        return;
    const bool structured = zs->ztype[(size_t)zone - 1] == Structured;
    const int idim = zs->indexdim[(size_t)zone - 1];
    const int per = structured ? idim : 1;
    int nb = 0;
    if (f->nbocos(fn, B, zone, &nb))
    {
        vdm_CGNSVLibFail(p, op, SYS_ERROR_FILE,
                         "Unable to read nbocos for zone= %d\nCGNS Error: %s", zone,
                         vdm_CGNSVLibCGNSError());
        return;
    }
    for (int bc = 1; bc <= nb; bc++)
    {
        char name[64] = {0};
        BCType_t type = BCTypeNull;
        PointSetType_t ptset = PointSetTypeNull;
        cgsize_t npnts = 0, nlist = 0;
        int nindex[3] = {0, 0, 0}, ndataset = 0;
        DataType_t ntype = DataTypeNull;
        if (f->boco_info(fn, B, zone, bc, name, &type, &ptset, &npnts, nindex, &nlist, &ntype,
                         &ndataset))
        {
            vdm_CGNSVLibFail(p, op, SYS_ERROR_FILE,
                             "Unable to read boco info for zone= %d, BC= %d\nCGNS Error: %s", zone,
                             bc, vdm_CGNSVLibCGNSError());
            return;
        }
        bool isrange = ptset == PointRange || ptset == ElementRange;
        if (!isrange && ptset != PointList && ptset != ElementList)
            continue;
        if (npnts > 2000000000)
        {
            vdm_CGNSVLibFail(p, op, SYS_ERROR_FILE, "Internal limit of 2000000000 reached");
            return;
        }
        // A range is described by its two corners, whatever count the file gave.
        if (isrange)
            npnts = 2;
        if (npnts <= 0)
            continue;
        BCRow row = type == FamilySpecified ? familyRow(p, zone, bc) : bcRow((int)type);
        std::string own(name, strnlen(name, 32));
        // A condition without a name uses the name of its type or family, so unnamed vertex
        // conditions of the same type share one node set.
        std::string setname = own.empty() ? row.name : own;
        std::vector<cgsize_t> pts;
        std::vector<double> normals;
        try
        {
            pts.assign((size_t)npnts * (size_t)per, 0);
            /* the normals are read along and not used */
            if (nlist > 0 && nlist < INT32_MAX / 8)
                normals.assign((size_t)nlist + 3, 0.0);
        }
        catch (const std::bad_alloc&)
        {
            vdm_CGNSVLibFail(p, "vdm_CGNSVLibOpen", SYS_ERROR_MEMORY,
                             "Unable to allocate bc data for zone= %d, BC= %d", zone, bc);
            return;
        }
        if (f->boco_read(fn, B, zone, bc, pts.data(), nlist > 0 ? normals.data() : NULL))
        {
            vdm_CGNSVLibFail(p, op, SYS_ERROR_FILE,
                             "Unable to read bc data for zone= %d, BC= %d\nCGNS Error: %s", zone,
                             bc, vdm_CGNSVLibCGNSError());
            return;
        }
        GridLocation_t loc = Vertex;
        // Vertex is also the CGNS default when a condition has no location.
        if (f->boco_gridlocation_read(fn, B, zone, bc, &loc))
            loc = Vertex;
        /* the points, each checked against the zone before it is used */
        std::vector<std::vector<cgsize_t>> points;
        if (isrange)
        {
            cgsize_t lo[3] = {1, 1, 1}, hi[3] = {1, 1, 1};
            // A reversed axis is reduced to its first index, so the count stays at least 1.
            for (int d = 0; d < per; d++)
            {
                lo[d] = pts[(size_t)d];
                hi[d] = pts[(size_t)per + d] >= lo[d] ? pts[(size_t)per + d] : lo[d];
            }
            int64_t count = 1;
            for (int d = 0; d < per; d++)
                count *= (int64_t)(hi[d] - lo[d] + 1);
            /* a range no larger than the zone could ever hold */
            if (count > (int64_t)zs->numnode[(size_t)zone - 1] + zs->numelem[(size_t)zone - 1] + 1)
                continue;
            for (cgsize_t k = lo[2]; k <= hi[2]; k++)
                for (cgsize_t j = lo[1]; j <= hi[1]; j++)
                    for (cgsize_t i = lo[0]; i <= hi[0]; i++)
                        points.push_back({i, j, k});
        }
        else
            for (cgsize_t q = 0; q < npnts; q++)
            {
                std::vector<cgsize_t> v = {1, 1, 1};
                for (int d = 0; d < per; d++)
                    v[(size_t)d] = pts[(size_t)q * per + d];
                points.push_back(v);
            }
        if (ndataset > 0 && p->own)
        {
            // Both lists run parallel to points, because readDataSets matches values to points by
            // position. Points without a target keep 0 there.
            std::vector<int> targets(points.size(), 0), faces(points.size(), 1);
            int first = zs->elemoffset[(size_t)zone - 1] + p->elemidoffset;
            for (size_t k = 0; k < points.size(); k++)
            {
                const std::vector<cgsize_t>& v = points[k];
                if (loc != Vertex && structured)
                {
                    /* the cells, and faces, that the points of a structured
                       zone name */
                    const int64_t cell =
                        structuredCell(zs, zone, size, idim, loc, v.data(), &faces[k]);
                    targets[k] = cell > 0 ? first + (int)cell : 0;
                }
                else if (loc == Vertex)
                {
                    int64_t x = nodeIndex(idim, size, v.data(), structured);
                    int id = 0;
                    if (x > 0)
                        id = vdm_CGNSVLibMergedNode(p, zs->nodeoffset[(size_t)zone - 1] + (int)x);
                    targets[k] = id > 0 ? id + p->nodeidoffset : 0;
                }
                else if (!structured && zs->elemmap[(size_t)zone - 1].empty() && v[0] >= 1 &&
                         v[0] <= zs->numelem[(size_t)zone - 1])
                    targets[k] = first + (int)v[0];
            }
            readDataSets(p, zone, bc, ndataset, own.empty() ? setname : own, loc, targets,
                         faces);
        }
        if (loc == Vertex)
        {
            vis_IdTran* set = NULL;
            // Conditions with the same set name add to one node set, also across the zones of this
            // object. The zone type comes from the condition that created it.
            auto it = zs->nodesetbyname.find(setname);
            if (it != zs->nodesetbyname.end())
                set = it->second;
            else
            {
                set = vis_IdTranBegin();
                if (!set)
                    continue;
                vis_IdTranDef(set, 1);
                vis_IdTranSetEntType(set, 1, 0);
                vis_IdTranSetType(set, 14);
                vis_IdTranSetSpec(set, row.zonetype);
                vis_IdTranSetName(set, setname.c_str());
                // Taken before the name is entered, so the sets are numbered 1, 2, 3 in the order
                // of their creation.
                int number = (int)zs->nodesetbyname.size() + 1;
                zs->nodesetbyname[setname] = set;
                vsy_HashTableInsert(p->nodesets, number, set);
            }
            for (const std::vector<cgsize_t>& v : points)
            {
                int64_t x = nodeIndex(idim, size, v.data(), structured);
                // Without this test a point outside the zone would be looked up at the bare
                // offset, a node of another zone.
                if (x == 0)
                    continue;
                int id = 0;
                id = vdm_CGNSVLibMergedNode(p, zs->nodeoffset[(size_t)zone - 1] + (int)x);
                if (id > 0)
                    vis_IdTranAddId(set, id + p->nodeidoffset);
            }
        }
        else if (structured && idim == 3 && p->own &&
                 (loc == IFaceCenter || loc == JFaceCenter || loc == KFaceCenter))
            structuredFaces(p, zone, size, loc, own, row.zonetype, points);
        else if (!structured && (loc == FaceCenter || loc == EdgeCenter || loc == CellCenter) &&
                 p->own && zs->elemmap[(size_t)zone - 1].empty())
        {
            /* conditions on element numbers mark the boundary elements
               among them */
            int number = 0;
            // The number belongs to the name, so conditions of the same name in several zones mark
            // their elements alike.
            auto it = zs->bcnumber.find(own);
            if (it != zs->bcnumber.end())
                number = it->second;
            else
                zs->bcnumber[own] = number = (int)zs->bcnumber.size() + 1;
            int first = zs->elemoffset[(size_t)zone - 1] + p->elemidoffset;
            int count = zs->numelem[(size_t)zone - 1];
            for (const std::vector<cgsize_t>& v : points)
            {
                if (v[0] < 1 || v[0] > count)
                    continue;
                // Zone elements count from 1, so the number is added to the offset as it stands.
                int id = first + (int)v[0];
                int kind = 0, spec = 0;
                vis_ConnectElemAssoc(p->own, 0, 1, &id, &kind);
                // Elements of another kind, such as the volume elements of a cell condition, are
                // left untouched.
                if (kind != 14)
                    continue;
                vis_ConnectElemAssoc(p->own, 12, 1, &id, &spec);
                // A zone type that is already there is kept, while the number below is replaced,
                // so an element named by two conditions has the number of the later one.
                if (spec == 0)
                    vis_ConnectSetElemAssoc(p->own, 12, id, row.zonetype);
                vis_ConnectSetElemAssoc(p->own, 37, id, number);
                // claimed is indexed by the full element id and grows on demand. New entries start
                // at 0, so a 1 means that some condition has named the element.
                if (zs->claimed.size() <= (size_t)id)
                    zs->claimed.resize((size_t)id + 1, 0);
                zs->claimed[(size_t)id] = 1;
            }
        }
    }
}
