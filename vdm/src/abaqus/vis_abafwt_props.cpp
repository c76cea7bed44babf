/* ABAQUS input deck writer: sections, orientations, materials over
 * temperature and initial temperatures (vis_abafwt.h). */
#include "vis_abafwt.h"
#include "vis_abafwt_impl.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_elemdat.h"
#include "vis_eprop.h"
#include "vis_fwtframe.h"
#include "vis_localsys.h"
#include "vis_mprop.h"
#include "vis_natcoords.h"
#include "vis_shape.h"
#include "vis_tcurve.h"
#include "vut_rotate.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vis_abafwt
{
// Names are built from the id alone, so equal ids share one block. With prefix MCID, id 0 gives
// MCID, 7 gives MCID7, -9 gives MCID_FIRSTEDGE and -3 gives MCID-3.
std::string csysName(int id, const char* prefix)
{
    if (id == 0)
        return prefix;
    if (id == -9)
        return std::string(prefix) + "_FIRSTEDGE";
    return prefix + std::to_string(id);
}

int epropInt(vis_EProp* ep, int type)
{
    // Asking for at least one value keeps the index valid; a type that is not set reads as 0, so
    // callers that must tell unset from zero use epropSet.
    return epropInts(ep, type, 1)[0];
}

bool epropSet(vis_EProp* ep, int type)
{
    int flag = 0;
    vis_EPropValueFlag(ep, type, &flag);
    return flag != 0;
}

/* The system of a positive orientation id when its type has a block
   (rectangular, cylindrical or spherical); NULL otherwise. */
vis_CoordSys* orientationSystem(Deck& d, int id, int* type)
{
    vis_CoordSys* cs = (vis_CoordSys*)lookup(table(d.m, 2100), id);
    *type = 0;
    // The type is zeroed first, so a missing system fails the range test below just like an
    // unsupported one.
    if (cs)
        vis_CoordSysInq(cs, type);
    return *type >= 1 && *type <= 4 ? cs : NULL;
}

/* Whether the deck has or gets an *ORIENTATION block of this name: a
   section that names one the deck does not define is refused by the
   solver, so a system missing from the table names none. */
bool orientationDefined(Deck& d, const std::set<std::string>& done, int id, const std::string& name)
{
    int type = 0;
    // A negative id counts as defined because writeOrientation needs no table entry for it. For a
    // positive id, the look into the table lets a section name an orientation whose block is
    // written only after it, as the springs and rotary inertias do.
    return id != 0 && (id < 0 || done.count(name) || orientationSystem(d, id, &type));
}

/* One *ORIENTATION block per name; true when it was written now. */
bool writeOrientation(Deck& d, std::set<std::string>& done, int id, const std::string& name)
{
    if (id == 0 || done.count(name))
        return false;
    FILE* f = d.f;
    if (id < 0)
    {
        // The name is recorded together with its block, so a later property with the same id only
        // refers to it.
        done.insert(name);
        fprintf(f, "*ORIENTATION, NAME=%s, DEFINITION=OFFSET TO NODES\n", name.c_str());
        if (id == -9)
            fputs("2, 3\n3, 0.\n", f);
        return true;
    }
    int type = 0;
    vis_CoordSys* cs = orientationSystem(d, id, &type);
    // The name is not recorded here: nothing was written, and orientationDefined must go on
    // answering false for this id.
    if (!cs)
        return false;
    double o[3], t[9], v[6];
    vis_CoordSysGetOriginTriad(cs, o, t);
    // The triad holds its axes one after another, three numbers each. A rectangular system is
    // given by its first two axes. The others are given by two points on their polar axis, the
    // origin and the origin plus the third axis: origin (1,0,0) with third axis (0,0,1) writes
    // 1,0,0,1,0,1.
    if (type == 1)
        for (int k = 0; k < 6; k++)
            v[k] = t[k];
    else
        for (int k = 0; k < 3; k++)
        {
            v[k] = o[k];
            v[k + 3] = o[k] + t[6 + k];
        }
    done.insert(name);
    fprintf(f, "*ORIENTATION, NAME=%s%s", name.c_str(),
            type == 1 ? "\n" : (type == 2 ? ", SYSTEM=CYLINDRICAL\n" : ", SYSTEM=SPHERICAL\n"));
    // The caller adds whatever data line its section type needs after this one; the true result
    // tells it that the block has just been opened.
    vis_ABAFwtWriteNumbers(f, 0, 6, v, 1);
    return true;
}

/* A table over temperature of material values: one row per temperature,
   the numbers of every value type in order. Values given as numbers hold
   at every temperature; curves are read at each of their temperatures. */
struct MatTable
{
    // Ascending and without duplicates; temps[r] belongs to rows[r], and matTable leaves at least
    // one of each.
    std::vector<double> temps;
    std::vector<std::vector<double>> rows;
    // How many of the requested types have neither a number nor a curve that could be found; their
    // columns are still there, filled with zeros.
    int unset = 0;
};

// Works in three passes: classify each type as unset (0), number (1) or curve (2), gather the
// temperatures of all curves, then evaluate every type at every temperature. Because unset types
// keep their columns, the positions that writeTable picks do not shift with what a material
// happens to define.
MatTable matTable(Deck& d, vis_MProp* mp, const std::vector<int>& types)
{
    MatTable t;
    vsy_HashTable* curves = table(d.m, 2560);
    std::vector<vis_TCurve*> tc(types.size(), NULL);
    std::vector<int> count(types.size(), 1), flags(types.size(), 0);
    for (size_t i = 0; i < types.size(); i++)
    {
        int len = 0, dt = 0;
        vis_MPropValueFlag(mp, types[i], &flags[i]);
        vis_MPropGetParams(mp, types[i], &len, &dt);
        // The column count comes from the type's own length; a length outside 1 to 64 falls back
        // to a single column.
        count[i] = len > 0 && len <= 64 ? len : 1;
        if (flags[i] == 2)
        {
            int id = 0;
            vis_MPropValueId(mp, types[i], &id);
            tc[i] = (vis_TCurve*)lookup(curves, id);
            // A curve id without a curve is treated as unset, so the evaluation below never meets
            // a null curve.
            if (!tc[i])
                flags[i] = 0;
        }
        if (flags[i] == 0)
            t.unset++;
    }
    for (vis_TCurve* c : tc)
    {
        if (!c)
            continue;
        int n = 0;
        vis_TCurveNum(c, &n);
        for (int k = 1; k <= n && k <= 100000; k++)
        {
            double x = 0.0;
            vis_TCurveIndepdv(c, 1, &k, &x);
            t.temps.push_back(x);
        }
    }
    // The union of all curve temperatures: one curve at 20 and 100 and another at 100 and 200 give
    // rows at 20, 100 and 200. Only exactly equal temperatures are merged.
    std::sort(t.temps.begin(), t.temps.end());
    t.temps.erase(std::unique(t.temps.begin(), t.temps.end()), t.temps.end());
    // Without curves there is still one row, at temperature 0. This is why callers may read
    // rows[0][0] without a check when they ask for one type.
    if (t.temps.empty())
        t.temps.push_back(0.0);
    for (double x : t.temps)
    {
        std::vector<double> row;
        for (size_t i = 0; i < types.size(); i++)
        {
            std::vector<double> v((size_t)count[i] + 8, 0.0);
            if (flags[i] == 1)
                vis_MPropValueDouble(mp, types[i], v.data());
            else if (flags[i] == 2)
            {
                int type = 0, nval = 1;
                vis_TCurveInq(tc[i], &type, &nval);
                // A curve may deliver more values than the type has columns, so the buffer is
                // sized for the larger of the two; only the first count[i] go into the row.
                v.assign((size_t)(nval > count[i] ? nval : count[i]) + 8, 0.0);
                vis_TCurveEvaldv(tc[i], 1, &x, v.data());
            }
            row.insert(row.end(), v.begin(), v.begin() + count[i]);
        }
        t.rows.push_back(row);
    }
    return t;
}

/* numbers of a row picked by position (from 1); lines break where a
   position is 0: ",\n" when brk is 1, "\n" when 2 */
void writeRowLine(FILE* f, const std::vector<double>& row, const std::vector<int>& picks)
{
    bool first = true;
    for (int k : picks)
    {
        // Positions count from 1, which leaves 0 and negative numbers free as line breaks: 0 ends
        // the line with a comma, a negative number without one. The number after a break starts
        // its line afresh.
        if (k <= 0)
        {
            fputs(k == 0 ? ",\n" : "\n", f);
            first = true;
            continue;
        }
        // A position beyond the row is written as 0, so the data line keeps its number of entries.
        vis_ABAFwtWriteNumber(f, first ? 0 : 1, 0,
                              (size_t)k <= row.size() ? row[(size_t)k - 1] : 0.0);
        first = false;
    }
}

void writeTable(Deck& d, vis_MProp* mp, const char* keyword, const std::vector<int>& types,
                const std::vector<int>& picks, bool skipZero)
{
    MatTable t = matTable(d, mp, types);
    // One set type is enough for the table to be written; the unset ones then show up as zeros.
    if (t.unset == (int)types.size())
        return;
    // Only the first value at the lowest temperature is tested.
    if (skipZero && (t.rows.empty() || t.rows[0].empty() || t.rows[0][0] == 0.0))
        return;
    FILE* f = d.f;
    fputs(keyword, f);
    for (size_t r = 0; r < t.rows.size(); r++)
    {
        writeRowLine(f, t.rows[r], picks);
        // A single row holds at every temperature and gets no temperature column. With several
        // rows the temperature closes each one, on the last line of a row that spans more than
        // one.
        if (t.rows.size() == 1)
            vis_ABAFwtWriteCommaEnd(f);
        else
            vis_ABAFwtWriteNumber(f, 1, 1, t.temps[r]);
    }
}

std::vector<int> range(int from, int to)
{
    // Both ends are included: 1 to 3 gives 1, 2, 3. The result serves as a list of picks for
    // writeRowLine.
    std::vector<int> v;
    for (int k = from; k <= to; k++)
        v.push_back(k);
    return v;
}

// Writes the section, its axis direction, the elastic data and then the optional sub-blocks in one
// go, since those sub-blocks belong to the section keyword before them. The material values are
// written into the section itself, so the material has to be of type 0, the isotropic one; with
// any other, or none, the beam gets no section.
void writeBeamSection(Deck& d, int pid, vis_EProp* ep, const std::string& prop)
{
    vsy_HashTable* mats = table(d.m, 2310);
    vis_MProp* mp = mats ? (vis_MProp*)lookup(mats, epropInt(ep, 0)) : NULL;
    int mtype = -1;
    if (mp)
        vis_MPropInq(mp, &mtype);
    if (!mp || mtype != 0)
        return;
    (void)pid;
    FILE* f = d.f;
    const int shape = epropInt(ep, 81);
    fprintf(f, "*BEAM GENERAL SECTION, ELSET=%s%s", prop.c_str(),
            shape == 5 ? ", SECTION=CIRC" : (shape == 8 ? ", SECTION=RECT" : ""));
    // Density goes on the keyword line as a single number, so only the value at the lowest
    // temperature is used, and the parameter is dropped when that is zero.
    const MatTable dens = matTable(d, mp, {0});
    if (!dens.rows.empty() && dens.rows[0][0] != 0.0)
        vis_ABAFwtWriteParam(f, "DENSITY", dens.rows[0][0]);
    fputc('\n', f);
    // Two values are requested even for the circle, so both dimensions can be read without a
    // check; one that is not set is 0.
    const std::vector<double> dims = epropValues(ep, 82, 2);
    if (shape == 5)
        vis_ABAFwtWriteNumber(f, 0, 1, dims[0]);
    else if (shape == 8)
        vis_ABAFwtWriteNumbers(f, 0, 2, dims.data(), 1);
    else
    {
        std::vector<double> v;
        // The data line takes area, I11, I12, I22 and J in this order, which is why 17 comes
        // before 16.
        for (int t : {14, 15, 17, 16, 18})
            v.push_back(epropValues(ep, t, 1)[0]);
        if (epropSet(ep, 25))
        {
            // The zero fills the place of the sectorial moment, so that the warping constant lands
            // in the seventh field.
            v.push_back(0.0);
            v.push_back(epropValues(ep, 25, 1)[0]);
        }
        vis_ABAFwtWriteNumbers(f, 0, (int)v.size(), v.data(), 1);
    }
    // The same direction for every section, close to unit length (3 times 0.5773 squared is
    // 0.9998). Directions of single elements come from writeBeamNormals.
    const double cosines[3] = {0.5773, 0.5773, 0.5773};
    vis_ABAFwtWriteNumbers(f, 0, 3, cosines, 1);
    const MatTable el = matTable(d, mp, {1, 2, 4});
    for (size_t r = 0; r < el.rows.size(); r++)
    {
        const double e = el.rows[r][0], nu = el.rows[r][1];
        // The section wants the shear modulus in place of Poisson's ratio: E = 210000 and nu = 0.3
        // give 210000 / 2.6 = 80769. The fourth entry, the temperature, is written only when there
        // are several rows.
        double v[4] = {e, e / (2.0 * (1.0 + nu)), el.rows[r][2], el.temps[r]};
        vis_ABAFwtWriteNumbers(f, 0, el.rows.size() > 1 ? 4 : 3, v, 1);
    }
    const double cx = epropValues(ep, 23, 1)[0], cy = epropValues(ep, 24, 1)[0];
    const double sx = epropValues(ep, 21, 1)[0], sy = epropValues(ep, 22, 1)[0];
    if (cx != 0.0 || cy != 0.0)
    {
        const double c[2] = {cx, cy};
        fputs("*CENTROID\n", f);
        vis_ABAFwtWriteNumbers(f, 0, 2, c, 1);
    }
    if (cx != 0.0 || cy != 0.0 || sx != 0.0 || sy != 0.0)
    {
        // Values 21 and 22 are offsets from the centroid, while the deck wants the position
        // itself: cx = 1 and sx = 0.5 write 1.5. A shifted centroid therefore needs this block
        // even when both offsets are zero.
        const double c[2] = {cx + sx, cy + sy};
        fputs("*SHEAR CENTER\n", f);
        vis_ABAFwtWriteNumbers(f, 0, 2, c, 1);
    }
    // The first point decides for all four: 31 to 33 are looked at only when 30 is set. Like the
    // shear center, the points are held relative to the centroid and written shifted by it.
    if (epropSet(ep, 30))
    {
        fputs("*SECTION POINTS\n", f);
        for (int t = 30; t <= 33; t++)
            if (epropSet(ep, t))
            {
                const std::vector<double> pt = epropValues(ep, t, 2);
                const double c[2] = {cx + pt[0], cy + pt[1]};
                vis_ABAFwtWriteNumbers(f, 0, 2, c, 1);
            }
    }
}

/* An element's class, property id and system, and its property with
   the property's class when the table holds it. */
vis_EProp* elemProp(vis_Connect* c, vsy_HashTable* props, int e, int* cls, int* pid, int* sys,
                    int* pcls)
{
    vis_ConnectElemAssoc(c, 0, 1, &e, cls);
    vis_ConnectElemAssoc(c, 2, 1, &e, pid);
    vis_ConnectElemAssoc(c, 4, 1, &e, sys);
    // When no property is found pcls is left as it was, so callers test the returned pointer
    // before they rely on it.
    vis_EProp* ep = *pid > 0 ? (vis_EProp*)lookup(props, *pid) : NULL;
    if (ep)
        vis_EPropInq(ep, pcls);
    return ep;
}

/* The beam normals at every node of the beams with element-system vectors:
   the third axis of the element's own system there. A code whose vectors
   the element data holds in its layout builds that system; otherwise the
   vector is taken as the direction beside the axis. A node whose system is
   degenerate (no vector, or one along the axis) gets no line rather than a
   zero normal, and a block without lines is not opened. */
void writeBeamNormals(Deck& d, vsy_HashTable* props)
{
    vis_ElemDat* vec = (vis_ElemDat*)lookup(table(d.m, 2540), 28);
    if (d.beamSysKind == 0 || !vec || !d.c)
        return;
    vis_Connect* c = d.c;
    vis_ABAFwt* p = d.p;
    int nument = 0, parent = 0, child = 0, dtype = 0;
    vis_ElemDatInq(vec, &nument, &parent, &child, &dtype);
    // The vectors come either one for each node or one for the whole element; this decides both
    // which builder fits and which vector is read below.
    const bool perNode = child == 1;
    int maxnode = 0;
    vis_ConnectMaxElemNode(c, &maxnode);
    // At least 27 nodes of room, and more when the model has larger elements. The coordinate and
    // vector arrays below hold three numbers for each of them.
    const size_t room = (size_t)(maxnode > 27 ? maxnode : 27);
    std::vector<int> ix(room, 0);
    std::vector<double> v(room * 3, 0.0), x(room * 3, 0.0), nat(room * 3, 0.0);
    FILE* f = d.f;
    bool opened = false;
    for (int e = 1; e <= p->numel; e++)
    {
        int cls = 0, pid = 0, sys = 0, pcls = 0;
        vis_EProp* ep = elemProp(c, props, e, &cls, &pid, &sys, &pcls);
        if (!ep || pcls != 4)
            continue;
        int n = 0, has = 0;
        vis_ConnectElemNode(c, e, &n, ix.data());
        vis_ElemDatDataStat(vec, e, 0, &has);
        if (n < 2 || n > (int)room || !has)
            continue;
        // Cleared for each element, so vectors of the previous one cannot remain where the data
        // call fills fewer entries.
        std::fill(v.begin(), v.end(), 0.0);
        vis_ElemDatDatadv(vec, e, 0, v.data());
        vis_ConnectCoordsdv(c, n, ix.data(), (double(*)[3])x.data());
        int shape = 0, maxi = 0, maxj = 0, maxk = 0;
        vis_ConnectTopology(c, e, &shape, &maxi, &maxj, &maxk);
        vis_ElemNatCoords(SYS_SHAPE_LINE, maxi, 0, 0, (double(*)[3])nat.data());
        const int kind = sys < 0 && sys >= -31 ? vis_ElemSysVecKind[-sys] : 0;
        // The system code's table entry has to agree with the layout of the data: kind 2 needs
        // vectors at the nodes, any other nonzero kind one vector for the element. The range test
        // keeps the index inside the table for codes that are not -1 to -31.
        const bool ownSystem = kind != 0 && (kind == 2) == perNode;
        // The direction from the first node to the second stands for the whole element, also when
        // it has more nodes.
        const double axis[3] = {x[3] - x[0], x[4] - x[1], x[5] - x[2]};
        const int eid = vis_FwtElemId(p, e);
        for (int k = 0; k < n; k++)
        {
            double t[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
            int err = 0;
            if (ownSystem)
                vis_ElemSystemLine(n, sys, v.data(), x.data(), t, 0.0, nat[(size_t)k * 3]);
            else
                vut_triadFromVectors(t, axis, &v[perNode ? (size_t)k * 3 : 0], &err);
            // The squared length is enough to tell a usable axis. The negated comparison also
            // rejects NaN, and the finite test rejects infinity.
            const double len = t[6] * t[6] + t[7] * t[7] + t[8] * t[8];
            if (err || !(len > 0.0) || !std::isfinite(len))
                continue;
            // The keyword waits for the first usable normal, so a model with only degenerate
            // systems writes nothing here.
            if (!opened)
                fputs("*NORMAL, TYPE=ELEMENT\n", f);
            opened = true;
            fprintf(f, "%d,%d", eid, vis_FwtNodeId(p, ix[(size_t)k]));
            vis_ABAFwtWriteNumbers(f, 1, 3, t + 6, 1);
        }
    }
}

/* The nodes' thicknesses of the shells whose sections declared them: each
   element's own values, else its property's thickness at its nodes; a
   later element overwrites an earlier one at a shared node. */
void writeNodalThicknesses(Deck& d, vsy_HashTable* props)
{
    vis_ElemDat* thick = (vis_ElemDat*)lookup(table(d.m, 2540), 2);
    if (d.nodalThickness.empty() || !thick || !d.c)
        return;
    vis_Connect* c = d.c;
    vis_ABAFwt* p = d.p;
    int maxnode = 0;
    vis_ConnectMaxElemNode(c, &maxnode);
    const size_t room = (size_t)(maxnode > 27 ? maxnode : 27);
    // Indexed by node number from 1; slot 0 is unused. Zero means that no thickness was found for
    // the node.
    std::vector<double> node((size_t)p->numnp + 1, 0.0), v(room * 2, 0.0);
    std::vector<int> ix(room, 0);
    for (int e = 1; e <= p->numel; e++)
    {
        int cls = 0, pid = 0, sys = 0, pcls = 0;
        vis_EProp* ep = elemProp(c, props, e, &cls, &pid, &sys, &pcls);
        // The same set made writeEProps declare NODAL THICKNESS on the section, so it must be
        // filled before writeEProps runs and stay unchanged until here.
        if (!ep || pcls != 2 || !d.nodalThickness.count(pid))
            continue;
        int n = 0, shape = 0, maxi = 0, maxj = 0, maxk = 0;
        vis_ConnectElemNode(c, e, &n, ix.data());
        std::fill(v.begin(), v.end(), 0.0);
        vis_ElemDatDatadv(thick, e, 1, v.data());
        // A zero at the first node is taken to mean that the element has no values of its own; the
        // property is then evaluated for the element's shape and overwrites the buffer.
        if (v[0] == 0.0)
        {
            vis_ConnectTopology(c, e, &shape, &maxi, &maxj, &maxk);
            vis_EPropEvaldv(ep, 7, shape, maxi, maxj, v.data());
        }
        for (int k = 0; k < n && k < (int)room; k++)
            if (ix[(size_t)k] >= 1 && ix[(size_t)k] <= p->numnp)
                node[(size_t)ix[(size_t)k]] = v[(size_t)k];
    }
    FILE* f = d.f;
    fputs("*NODAL THICKNESS\n", f);
    for (int i = 1; i <= p->numnp; i++)
    {
        int kind = 0;
        vis_ConnectNodeAssoc(c, 0, 1, &i, &kind);
        // Nodes without an association of type 0 and nodes that no selected shell gave a thickness
        // are left out.
        if (kind == 0 || node[(size_t)i] == 0.0)
            continue;
        fprintf(f, "%d", vis_FwtNodeId(p, i));
        vis_ABAFwtWriteNumber(f, 1, 1, node[(size_t)i]);
    }
}

// Works in two stages. Solids, shells, membranes and beams get one section per property. Springs,
// masses and gaps depend on the element's system as well, so the first stage only notes that they
// exist and the loops over the elements write them. Beam normals and nodal thicknesses follow
// last.
void writeEProps(Deck& d)
{
    vsy_HashTable* h = table(d.m, 2300);
    if (!h)
        return;
    FILE* f = d.f;
    const bool heat = d.kind != 1;
    std::set<std::string> orientations;
    bool springsOrMasses = false, gaps = false;
    fputs("**         Element properties\n", f);
    each(h, true,
         [&](int pid, void* v)
         {
             vis_EProp* ep = (vis_EProp*)v;
             int cls = 0;
             vis_EPropInq(ep, &cls);
             const int mid = epropInt(ep, 0), sys = epropInt(ep, 5);
             const std::string prop = d.propName(pid);
             const std::string orient = csysName(sys, "MCID");
             switch (cls)
             {
             case 1:
                 // A block opened just now still lacks its second data line, which solids add
                 // here. The system has to be positive: solids neither write nor name an
                 // orientation for a negative id.
                 if (sys > 0 && writeOrientation(d, orientations, sys, orient))
                     fputs("1, 0.\n", f);
                 fprintf(f, "*SOLID SECTION, ELSET=%s, MATERIAL=MID%d", prop.c_str(), mid);
                 if (sys > 0 && orientationDefined(d, orientations, sys, orient))
                     fprintf(f, ", ORIENTATION=%s", orient.c_str());
                 fputc('\n', f);
                 break;
             case 2:
             case 3:
             {
                 if (sys != 0)
                     writeOrientation(d, orientations, sys, orient);
                 fprintf(f, "*%s SECTION, ELSET=%s, MATERIAL=MID%d",
                         cls == 2 ? "SHELL" : "MEMBRANE", prop.c_str(), mid);
                 if (orientationDefined(d, orientations, sys, orient))
                     fprintf(f, ", ORIENTATION=%s", orient.c_str());
                 double thick = epropValues(ep, 7, 1)[0];
                 if (d.nodalThickness.count(pid))
                 {
                     fputs(", NODAL THICKNESS", f);
                     // The thickness then comes from the block writeNodalThicknesses writes, so
                     // the section line carries 0.
                     thick = 0.0;
                 }
                 fputc('\n', f);
                 vis_ABAFwtWriteNumber(f, 0, 0, thick);
                 fputs(cls == 2 && heat ? ",1\n" : "\n", f);
                 break;
             }
             case 4:
             case 5:
                 // Only structural beams have a beam section. In heat transfer they join class 5
                 // and become solid sections, with value 14, the area of the beam data line, as
                 // the only number.
                 if (cls == 4 && !heat)
                 {
                     writeBeamSection(d, pid, ep, prop);
                     break;
                 }
                 fprintf(f, "*SOLID SECTION, ELSET=%s, MATERIAL=MID%d\n", prop.c_str(), mid);
                 if (epropSet(ep, 14))
                     vis_ABAFwtWriteNumber(f, 0, 2, epropValues(ep, 14, 1)[0]);
                 break;
             case 7:
                 gaps = true;
                 break;
             case 9:
             case 13:
                 springsOrMasses = true;
                 break;
             default:
                 break;
             }
         });
    vis_Connect* c = d.c;
    vis_ABAFwt* p = d.p;
    if (!c)
        return;
    // Holds both the element sets and the orientation names already written. They cannot collide,
    // because the former begin with PID and the latter with CID.
    std::set<std::string> written;
    std::vector<int> ix;
    int maxnode = 0;
    vis_ConnectMaxElemNode(c, &maxnode);
    ix.assign((size_t)(maxnode > 20 ? maxnode : 20), 0);
    for (int e = 1; springsOrMasses && e <= p->numel; e++)
    {
        int cls = 0, pid = 0, sys = 0, pcls = 0;
        vis_EProp* ep = elemProp(c, h, e, &cls, &pid, &sys, &pcls);
        if (!ep || (cls != 9 && cls != 13))
            continue;
        // One block per pair of property and system: property 3 used in systems 0 and 7 gives
        // PID3_CID0 and PID3_CID7.
        const std::string withSys = "PID" + std::to_string(pid) + "_CID" + std::to_string(sys);
        const std::string orient = csysName(sys, "CID");
        if (pcls == 9 && !written.count(withSys))
        {
            written.insert(withSys);
            fprintf(f, "*SPRING, ELSET=%s", withSys.c_str());
            if (orientationDefined(d, written, sys, orient))
                fprintf(f, ", ORIENTATION=%s\n", orient.c_str());
            else
                fputc('\n', f);
            fprintf(f, "%d,%d\n", epropInt(ep, 49), epropInt(ep, 50));
            vis_ABAFwtWriteNumber(f, 0, 2, epropValues(ep, 47, 1)[0]);
            // The orientation block follows the spring that names it, because writing it earlier
            // would separate the spring keyword from its data lines. For system 0 nothing is
            // written.
            writeOrientation(d, written, sys, orient);
        }
        else if (pcls == 13)
        {
            const double mass = epropValues(ep, 51, 1)[0];
            const std::string plain = "PID" + std::to_string(pid);
            // A point mass has no direction, so one block per property is enough. The rotary
            // inertia below depends on the axes and is written per pair of property and system.
            if (mass != 0.0 && !written.count(plain))
            {
                written.insert(plain);
                fprintf(f, "*MASS, ELSET=%s\n", plain.c_str());
                vis_ABAFwtWriteNumber(f, 0, 2, mass);
            }
            if (epropSet(ep, 53) && !written.count(withSys))
            {
                written.insert(withSys);
                fprintf(f, "*ROTARY INERTIA, ELSET=%s", withSys.c_str());
                if (orientationDefined(d, written, sys, orient))
                    fprintf(f, ", ORIENTATION=%s\n", orient.c_str());
                else
                    fputc('\n', f);
                vis_ABAFwtWriteNumbers(f, 0, 6, epropValues(ep, 53, 6).data(), 1);
                writeOrientation(d, written, sys, orient);
            }
        }
    }
    vsy_HashTable* systems = table(d.m, 2100);
    for (int e = 1; gaps && e <= p->numel; e++)
    {
        int cls = 0, pid = 0, sys = 0, pcls = 0;
        vis_EProp* ep = elemProp(c, h, e, &cls, &pid, &sys, &pcls);
        if (!ep || cls != 7 || pcls != 7)
            continue;
        double dir[3] = {1.0, 0.0, 0.0};
        // Gaps in a system share its first axis and so share one block per property and system.
        // Without a positive system the direction comes from the element's own nodes, and each
        // element gets a block of its own.
        if (sys > 0)
        {
            const std::string name = "PID" + std::to_string(pid) + "_CID" + std::to_string(sys);
            if (written.count(name))
                continue;
            written.insert(name);
            fprintf(f, "*GAP, ELSET=%s\n", name.c_str());
            vis_CoordSys* cs = (vis_CoordSys*)lookup(systems, sys);
            // A system missing from the table leaves the direction at the global x axis set above.
            if (cs)
            {
                double o[3], t[9];
                vis_CoordSysGetOriginTriad(cs, o, t);
                dir[0] = t[0];
                dir[1] = t[1];
                dir[2] = t[2];
            }
        }
        else
        {
            fprintf(f, "*GAP, ELSET=PID%d_ID%d\n", pid, vis_FwtElemId(p, e));
            int n = 0;
            vis_ConnectElemNode(c, e, &n, ix.data());
            double x[2][3] = {{0, 0, 0}, {0, 0, 0}};
            if (n >= 2)
                vis_ConnectCoordsdv(c, 2, ix.data(), x);
            double len = 0.0;
            for (int k = 0; k < 3; k++)
            {
                dir[k] = x[1][k] - x[0][k];
                len += dir[k] * dir[k];
            }
            // The direction runs from the first node to the second, scaled to unit length: nodes
            // at (0,0,0) and (0,3,4) give 0, 0.6, 0.8.
            len = sqrt(len);
            if (len > 0.0)
                for (double& v : dir)
                    v /= len;
        }
        const double closed = epropValues(ep, 36, 1)[0];
        // The data line is the clearance, three direction cosines and an area of 1. A nonzero
        // value 36 marks the gap as closed and forces the clearance to 0; otherwise value 34 is
        // used.
        const double v[5] = {closed == 0.0 ? epropValues(ep, 34, 1)[0] : 0.0, dir[0], dir[1],
                             dir[2], 1.0};
        vis_ABAFwtWriteNumbers(f, 0, 5, v, 2);
        writeSurfBehavior(f, ep);
    }
    writeBeamNormals(d, h);
    writeNodalThicknesses(d, h);
}

// Collects one temperature per node from the materials of its elements, then shortens the output:
// the value of the longest run of equal neighbours is written once for the whole node set, and
// only nodes that differ get their own line.
void writeInitialTemperatures(Deck& d)
{
    vis_Connect* c = d.c;
    vis_ABAFwt* p = d.p;
    if (!c)
        return;
    vsy_HashTable* mats = table(d.m, 2310);
    vsy_HashTable* props = table(d.m, 2300);
    std::vector<double> t((size_t)p->numnp + 1, 0.0);
    std::vector<int> ix;
    int maxnode = 0;
    vis_ConnectMaxElemNode(c, &maxnode);
    ix.assign((size_t)(maxnode > 20 ? maxnode : 20), 0);
    for (int e = 1; e <= p->numel; e++)
    {
        int pid = 0, mid = 0;
        vis_ConnectElemAssoc(c, 2, 1, &e, &pid);
        vis_EProp* ep = pid > 0 ? (vis_EProp*)lookup(props, pid) : NULL;
        // The property's material comes first; the one associated with the element itself serves
        // only when the property is missing or names none.
        if (ep && epropSet(ep, 0))
            mid = epropInt(ep, 0);
        else
            vis_ConnectElemAssoc(c, 1, 1, &e, &mid);
        vis_MProp* mp = (vis_MProp*)lookup(mats, mid);
        if (!mp)
            continue;
        const MatTable ref = matTable(d, mp, {6});
        int n = 0;
        vis_ConnectElemNode(c, e, &n, ix.data());
        for (int k = 0; k < n; k++)
            if (ix[(size_t)k] >= 1 && ix[(size_t)k] <= p->numnp)
                t[(size_t)ix[(size_t)k]] = ref.rows[0][0];
    }
    FILE* f = d.f;
    fputs("**         Initial Temperatures\n*INITIAL CONDITIONS, TYPE=TEMPERATURE\n", f);
    double best = 0.0;
    int bestLen = 1;
    for (int i = 1; i <= p->numnp;)
    {
        int j = i;
        while (j <= p->numnp && t[(size_t)j] == t[(size_t)i])
            j++;
        // The strict comparison keeps the earliest of equally long runs. Temperatures 20, 20, 20,
        // 5, 5 give a run of 3 at 20, so 20 becomes the default and the last two nodes are listed.
        // When no two neighbours agree there is no default and the nodes are listed one by one.
        if (j - i > bestLen)
        {
            bestLen = j - i;
            best = t[(size_t)i];
        }
        i = j;
    }
    const bool byDefault = bestLen > 1;
    if (byDefault)
    {
        char name[256];
        vis_ABAFwtSetName(d.nodeBlockName.c_str(), name);
        // The set line comes before the single nodes, which then state the exceptions to it.
        fputs(name[0] ? name : "NALL", f);
        vis_ABAFwtWriteNumber(f, 1, 1, best);
    }
    for (int i = 1; i <= p->numnp; i++)
    {
        int kind = 0;
        vis_ConnectNodeAssoc(c, 0, 1, &i, &kind);
        // Exact comparison is right here, since best is a copy of one of these entries.
        if (kind == 0 || (byDefault && t[(size_t)i] == best))
            continue;
        fprintf(f, "%d", vis_FwtNodeId(p, i));
        vis_ABAFwtWriteNumber(f, 1, 1, t[(size_t)i]);
    }
}

void writeMProps(Deck& d)
{
    vsy_HashTable* h = table(d.m, 2310);
    if (!h)
        return;
    fputs("**         Material properties\n", d.f);
    bool initial = false;
    // Ascending order of the ids keeps the deck the same whatever the slot order of the table is.
    each(h, true,
         [&](int mid, void* v)
         {
             vis_MProp* mp = (vis_MProp*)v;
             const auto set = [&](int type)
             {
                 int flag = 0;
                 vis_MPropValueFlag(mp, type, &flag);
                 return flag != 0;
             };
             // Types 19, 25 and 26 are the three forms of conductivity. A material with value 21
             // but none of them is left out entirely, and its reference temperature does not count
             // below either.
             if (set(21) && !set(19) && !set(25) && !set(26))
                 return;
             fprintf(d.f, "*MATERIAL, NAME=MID%d\n", mid);
             // A single written material with a nonzero reference temperature is enough to call
             // for the initial temperatures of the whole model.
             if (set(6) && matTable(d, mp, {6}).rows[0][0] != 0.0)
                 initial = true;
             int type = 0;
             vis_MPropInq(mp, &type);
             // The type selects which value types hold the stiffness, expansion and conductivity;
             // any other type gets only density and specific heat.
             if (type == 0)
             {
                 writeTable(d, mp, "*ELASTIC, TYPE=ISOTROPIC\n", {1, 2}, {1, 2}, false);
                 writeTable(d, mp, "*EXPANSION, TYPE=ISO\n", {4}, {1}, false);
                 writeTable(d, mp, "*CONDUCTIVITY, TYPE=ISO\n", {19}, {1}, false);
             }
             else if (type == 2)
             {
                 // The nine constants need two lines of eight and one. Position 9 goes before 8
                 // because the deck asks for G13 ahead of G23; the temperature, if any, follows
                 // G23 on the second line.
                 writeTable(d, mp, "*ELASTIC, TYPE=ENGINEERING CONSTANTS\n", {7, 8, 9},
                            {1, 2, 3, 4, 5, 6, 7, 9, -1, 8}, false);
                 writeTable(d, mp, "*EXPANSION, TYPE=ORTHO\n", {10}, range(1, 3), false);
                 writeTable(d, mp, "*CONDUCTIVITY, TYPE=ORTHO\n", {25}, range(1, 3), false);
             }
             else if (type == 3)
             {
                 // All 21 constants, reordered from the stored sequence to the deck's and broken
                 // into lines of eight, eight and five. Each position appears exactly once.
                 writeTable(d, mp, "*ELASTIC, TYPE=ANISOTROPIC\n", {11},
                            {1,  2,  3,  4,  5,  6, 7,  8,  0,  9,  10, 16,
                             17, 18, 19, 21, 11, 0, 12, 13, 14, 20, 15},
                            false);
                 writeTable(d, mp, "*EXPANSION, TYPE=ANISO\n", {12}, range(1, 6), false);
                 writeTable(d, mp, "*CONDUCTIVITY, TYPE=ANISO\n", {26}, range(1, 6), false);
             }
             // Zero density or specific heat means not given, so these two tables are dropped when
             // they start with zero, unlike those above.
             writeTable(d, mp, "*DENSITY\n", {0}, {1}, true);
             writeTable(d, mp, "*SPECIFIC HEAT\n", {20}, {1}, true);
         });
    // Written once after the last material, because the keyword belongs to the model and would
    // otherwise cut a material's blocks apart.
    if (initial)
        writeInitialTemperatures(d);
}
} // namespace vis_abafwt
