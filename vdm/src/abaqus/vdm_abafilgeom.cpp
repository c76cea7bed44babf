/* vdm_abafilgeom.cpp - nodes made or moved by geometry in an ABAQUS input
 * deck: *NCOPY (shifted, turned or reflected copies of a node set), *NGEN
 * (nodes along a line, circle or parabola) and *NMAP (node coordinates
 * mapped from a local system).
 */
#include "vdm_abafil.h"

#include "vdm_abascan.h"
#include "vis_connect.h"
#include "vis_idtran.h"
#include "vsy_csystem.h"
#include "vsy_hashtable.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <vector>

namespace vdm_abafilgeomimpl
{
// True when the first n characters agree: geomParam(pname, "SHIFT", 4) takes SHIF, SHIFT and
// SHIFTED but not SHI, whose end differs from the fourth letter. What follows the n letters is
// ignored.
bool geomParam(const char* name, const char* full, int n)
{
    return strncmp(name, full, (size_t)n) == 0;
}

// Copies the node indices out of the set, whose positions count from 1, and drops indices that are
// not positive. Callers can then add nodes to the set while they loop over the copy.
std::vector<int> geomMembers(vis_IdTran* set)
{
    int n = 0;
    vis_IdTranInq(set, &n);
    std::vector<int> out;
    for (int k = 1; k <= n; k++)
    {
        int id = 0;
        vis_IdTranGetId(set, k, &id);
        if (id > 0)
            out.push_back(id);
    }
    return out;
}

// Turns a node index into its label. New numbers are worked out from labels, while coordinates are
// fetched by index, so the two must not be mixed.
int geomLabel(vdm_ABAFil* p, int node)
{
    int label = 0;
    vis_ConnectNodeAssoc(p->connect, 10, 1, &node, &label);
    return label;
}

// An index outside 1..numnode gives the origin, so x is defined in every case.
void geomCoords(vdm_ABAFil* p, int node, double x[3])
{
    x[0] = x[1] = x[2] = 0.;
    if (node > 0 && node <= p->numnode)
        vis_ConnectCoordsdv(p->connect, 1, &node, (double(*)[3])x);
}

/* A node from coordinates already placed: inside an instance MakeNode would
   place them again. */
void geomMakeNode(vdm_ABAFil* p, long label, double x[3], vis_IdTran* set)
{
    // The range test stands before the cast to int. A label out of range costs this one node; the
    // caller's loop goes on.
    if (label < 1 || label > 2147483647L)
    {
        vdm_ABAFil_LogBadData(p);
        return;
    }
    // The flag has to be put back: ReadNMap and later keywords read it to tell whether they work
    // inside an instance.
    int keep = p->ininstance;
    p->ininstance = 0;
    vdm_ABAFil_MakeNode(p, (int)label, x, set != nullptr, set);
    p->ininstance = keep;
}

// A vector of length zero is left as it is, which avoids a division by zero; callers get a zero
// vector back, not an error.
void geomUnit(double v[3])
{
    double n = sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (n > 0.)
        for (int k = 0; k < 3; k++)
            v[k] /= n;
}

// Right-handed product, x cross y giving z. The output must be a different array from both inputs,
// as they are still read after c[0] is written.
void geomCross(const double a[3], const double b[3], double c[3])
{
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

/* the next data line with values, or none */
bool geomLine(vdm_ABAFil* p, int* nt)
{
    *nt = vdm_ABAFil_NextDataLine(p);
    return *nt > 0;
}
} // namespace vdm_abafilgeomimpl

using namespace vdm_abafilgeomimpl;

// Makes nodes from the members of OLDSET, by SHIFT or, failing that, by REFLECT; with neither no
// node is made. The parameters are all read before the first data line, because reading on moves
// the scanner off the keyword line.
void vdm_ABAFil_ReadNCopy(vdm_ABAFil* p)
{
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char pname[VDM_ABASCAN_TEXTLEN], value[VDM_ABASCAN_TEXTLEN];
    char oldname[VDM_ABASCAN_TEXTLEN] = "";
    int change = 0, multiple = 1, shift = 0, reflect = 0;
    vis_IdTran* newset = nullptr;
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        vdm_ABAScanValue(p->reader, i, value);
        if (geomParam(pname, "CHANGENUMBER", 4))
            vdm_ABAScanIntegerAt(p->reader, i, &change);
        else if (geomParam(pname, "MULTIPLE", 4))
            vdm_ABAScanIntegerAt(p->reader, i, &multiple);
        else if (geomParam(pname, "SHIFT", 4))
            shift = 1;
        else if (geomParam(pname, "REFLECT", 4))
        {
            // Two letters decide the kind: 1 about a point, 2 about a line, 3 in a plane. Each
            // kind later picks its own local system.
            if (geomParam(value, "POINT", 2))
                reflect = 1;
            else if (geomParam(value, "LINE", 2))
                reflect = 2;
            else if (geomParam(value, "MIRROR", 2))
                reflect = 3;
            else
            {
                vdm_ABAFil_LogBadValue(p, i);
                return;
            }
        }
        else if (geomParam(pname, "NEWSET", 3))
            newset = vdm_ABAFil_FindOrMakeSet(p, 1, value);
        else if (geomParam(pname, "OLDSET", 3))
            snprintf(oldname, sizeof oldname, "%s", value);
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    // Without OLDSET there is nothing to copy, and the keyword ends with no message.
    if (!oldname[0])
        return;
    void* v = nullptr;
    vdm_ABAFil_FindNamed(p, p->nsetnames, oldname, &v);
    if (!v)
    {
        vdm_ABAFil_ReportError(p, 4, oldname);
        return;
    }
    /* the members as they are now: the new set may be the old one */
    std::vector<int> nodes = geomMembers((vis_IdTran*)v);
    // At least one copy is made, so MULTIPLE=0 acts like 1.
    if (multiple < 1)
        multiple = 1;
    // The count is bounded before any node is made, so a refused keyword leaves no partial set of
    // copies. A set of 500 nodes with MULTIPLE=20 counts as 10000.
    if ((long)multiple * (long)nodes.size() > VDM_ABAFIL_MAXGENERATED)
    {
        vdm_ABAFil_LogBadData(p);
        return;
    }
    // This system is shared by the keywords here and is changed below. The returns above leave it
    // untouched; from here on the path must reach the reset at the end.
    vsy_CSystem* cs = p->csysmap;
    int nt = 0;
    if (shift)
    {
        // Data lines that are missing leave zeros, which mean no translation and no turn.
        double t[3] = {0., 0., 0.}, q1[3] = {0., 0., 0.}, q2[3] = {0., 0., 0.}, theta = 0.;
        if (geomLine(p, &nt))
        {
            vdm_ABAScanDouble3(p->reader, 0, t);
            if (geomLine(p, &nt))
            {
                vdm_ABAScanDouble3(p->reader, 0, q1);
                vdm_ABAScanDouble3(p->reader, 3, q2);
                vdm_ABAScanDouble(p->reader, 6, &theta);
            }
        }
        // Two axis points that are both the origin define no axis, and the turn is then left out
        // whatever the angle.
        bool axis = false;
        for (int k = 0; k < 3; k++)
            axis = axis || q1[k] != 0. || q2[k] != 0.;
        if (axis)
            vsy_CSystemDefAxis(cs, 2, q1, q2);
        /* copy j is moved j times: translated by j t and turned by j theta */
        for (int j = 1; j <= multiple; j++)
            for (int node : nodes)
            {
                double x[3];
                geomCoords(p, node, x);
                // The translation comes first and the turn acts on the translated point; swapping
                // them would change the result unless the translation is along the axis. With t =
                // (0,0,1), theta = 30 about z and j = 2, a node rises by 2 and turns by 60
                // degrees.
                for (int k = 0; k < 3; k++)
                    x[k] += j * t[k];
                if (axis)
                {
                    double c[3];
                    vsy_CSystemGlobalToLocal(cs, 1, x, c);
                    c[1] += j * theta;
                    vsy_CSystemLocalToRect(cs, 1, c, x);
                }
                // Node 101 with CHANGE NUMBER 1000 and MULTIPLE 2 gives 1101 and 2101. The product
                // is formed as long.
                geomMakeNode(p, geomLabel(p, node) + (long)j * change, x, newset);
            }
    }
    else if (reflect)
    {
        double q1[3] = {0., 0., 0.}, q2[3] = {0., 0., 0.}, q3[3] = {0., 0., 0.};
        if (geomLine(p, &nt))
        {
            vdm_ABAScanDouble3(p->reader, 0, q1);
            vdm_ABAScanDouble3(p->reader, 3, q2);
            // The second line is read for a mirror plane alone; the other two kinds are complete
            // after one line.
            if (reflect == 3 && geomLine(p, &nt))
                vdm_ABAScanDouble3(p->reader, 0, q3);
        }
        // A point needs a spherical system and a line a cylindrical one, so that the first local
        // coordinate is the distance to be negated. For the plane a rectangular system is laid
        // through the three points, with local z as the distance from it.
        if (reflect == 1)
            vsy_CSystemSetOrigin(cs, 3, q1);
        else if (reflect == 2)
            vsy_CSystemDefAxis(cs, 2, q1, q2);
        else
            vsy_CSystemDefPoints(cs, 0, 1, q1, q2, q3);
        for (int node : nodes)
        {
            double x[3], c[3];
            geomCoords(p, node, x);
            vsy_CSystemGlobalToLocal(cs, 1, x, c);
            // About the origin (1,2,3) becomes (-1,-2,-3), about the z axis (-1,-2,3), and in the
            // plane z = 0 (1,2,-3).
            if (reflect == 3)
                c[2] = -c[2];
            else
                c[0] = -c[0];
            vsy_CSystemLocalToRect(cs, 1, c, x);
            geomMakeNode(p, geomLabel(p, node) + (long)change, x, newset);
        }
    }
    // Puts the shared system back to plain rectangular, so the axis or plane of this keyword does
    // not reach the next user of it.
    vsy_CSystemDef(cs, 1);
    if (newset)
        vdm_ABAFil_SortNodeSet(p, newset);
}

// Fills in the nodes between two end nodes for each data line. Line kind 0 is straight, 1 a
// parabola through a middle point, 2 an arc about a centre.
void vdm_ABAFil_ReadNGen(vdm_ABAFil* p)
{
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char pname[VDM_ABASCAN_TEXTLEN], value[VDM_ABASCAN_TEXTLEN];
    int line = 0, system = 1;
    vis_IdTran* set = nullptr;
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        vdm_ABAScanValue(p->reader, i, value);
        if (geomParam(pname, "LINE", 3))
        {
            line = value[0] == 'P' ? 1 : value[0] == 'C' ? 2 : -1;
            if (line < 0)
            {
                vdm_ABAFil_LogBadValue(p, i);
                return;
            }
        }
        else if (geomParam(pname, "NSET", 3))
            set = vdm_ABAFil_FindOrMakeSet(p, 1, value);
        else if (geomParam(pname, "SYSTEM", 3))
        {
            system = value[0] == 'R' ? 1 : value[0] == 'C' ? 2 : value[0] == 'S' ? 3 : -1;
            if (system < 0)
            {
                vdm_ABAFil_LogBadValue(p, i);
                return;
            }
        }
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    int nt = 0;
    vsy_CSystem* cs = p->csysmap;
    while (geomLine(p, &nt))
    {
        // The labels give the numbering and the step count; the indices in `ends`, converted in
        // place by NodeIndex, give the coordinates.
        int ends[2] = {0, 0}, labels[2] = {0, 0}, inc = 0;
        for (int k = 0; k < 2; k++)
        {
            vdm_ABAScanInteger(p->reader, k, &labels[k]);
            ends[k] = labels[k];
            vdm_ABAFil_NodeIndex(p, &ends[k], k);
            // The ends join the set before the checks below, so a line that generates no nodes
            // still adds them.
            if (set && ends[k] > 0)
                vis_IdTranAddId(set, ends[k]);
        }
        vdm_ABAScanInteger(p->reader, 2, &inc);
        if (inc == 0)
            inc = 1;
        // From 1 to 11 by 2 there are 5 steps, and nodes 3, 5, 7 and 9 are made. Falling labels
        // need a negative increment; otherwise the count is negative and the line is passed over.
        long steps = ((long)labels[1] - (long)labels[0]) / inc;
        if (steps <= 1 || ends[0] <= 0 || ends[1] <= 0)
            continue;
        if (steps > VDM_ABAFIL_MAXGENERATED)
        {
            vdm_ABAFil_LogBadData(p);
            continue;
        }
        double p0[3], p2[3], pm[3] = {0., 0., 0.};
        geomCoords(p, ends[0], p0);
        geomCoords(p, ends[1], p2);
        double c0[3] = {0., 0., 0.}, c2[3] = {0., 0., 0.};
        if (line)
        {
            // A label in field 3 takes precedence over the coordinates in fields 4 to 6. The point
            // is the middle of a parabola or the centre of an arc.
            int mid = 0, node = 0;
            vdm_ABAScanInteger(p->reader, 3, &mid);
            if (mid != 0)
            {
                if (p->nodelabels)
                    vsy_IntHashLookup(vdm_ABAFil_Labels(p, p->nodelabels), mid, &node);
                geomCoords(p, node, pm);
            }
            else
            {
                double local[3];
                vdm_ABAScanDouble3(p->reader, 4, local);
                // Set again on every data line, because the arc branch below redefines the same
                // system. With SYSTEM=C the values 5, 90, 0 mean the point (0,5,0).
                vsy_CSystemDef(cs, system);
                vsy_CSystemLocalToRect(cs, 1, local, pm);
            }
        }
        if (line == 2)
        {
            double normal[3], d1[3] = {p0[0] - pm[0], p0[1] - pm[1], p0[2] - pm[2]};
            vdm_ABAScanDouble3(p->reader, 7, normal);
            geomUnit(d1);
            // Without a given normal the ends and the centre fix the plane. A half or full circle
            // needs the normal on the data line, since the cross product vanishes when both ends
            // lie on one line with the centre.
            if (normal[0] == 0. && normal[1] == 0. && normal[2] == 0.)
            {
                double d2[3] = {p2[0] - pm[0], p2[1] - pm[1], p2[2] - pm[2]};
                geomCross(d1, d2, normal);
            }
            geomUnit(normal);
            double triad[9], y[3];
            // The local x axis points from the centre to the first end, which puts that end at
            // angle 0, and angles grow about the normal.
            geomCross(normal, d1, y);
            for (int k = 0; k < 3; k++)
            {
                triad[k] = d1[k];
                triad[3 + k] = y[k];
                triad[6 + k] = normal[k];
            }
            vsy_CSystemSetOriginTriad(cs, 2, pm, triad);
            vsy_CSystemGlobalToLocal(cs, 1, p0, c0);
            vsy_CSystemGlobalToLocal(cs, 1, p2, c2);
            // Equal angles mean a closed circle; without the added 360 degrees all nodes would
            // fall on the first end's angle.
            if (c0[1] == c2[1])
                c2[1] += 360.;
        }
        // Runs over the inner steps alone, as both ends exist already.
        for (long i = 1; i < steps; i++)
        {
            double x[3];
            double s = (double)i / (double)steps;
            if (line == 0)
                for (int k = 0; k < 3; k++)
                    x[k] = p0[k] + s * (p2[k] - p0[k]);
            else if (line == 1)
            {
                // Quadratic weights that give p0 at t = -1, pm at 0 and p2 at 1. A quarter of the
                // way, t = -0.5, they are 0.375, 0.75 and -0.125, which add up to 1.
                double t = 2. * s - 1.;
                double n1 = 0.5 * t * (t - 1.), n2 = 1. - t * t, n3 = 0.5 * t * (t + 1.);
                for (int k = 0; k < 3; k++)
                    x[k] = n1 * p0[k] + n2 * pm[k] + n3 * p2[k];
            }
            else
            {
                double c[3];
                // Radius, angle and height all vary evenly. An arc from 0 to 90 degrees in 3 steps
                // gets nodes at 30 and 60; ends at different radii give a spiral.
                for (int k = 0; k < 3; k++)
                    c[k] = c0[k] + s * (c2[k] - c0[k]);
                vsy_CSystemLocalToRect(cs, 1, c, x);
            }
            geomMakeNode(p, labels[0] + i * inc, x, set);
        }
    }
    vsy_CSystemDef(cs, 1);
    if (set)
        vdm_ABAFil_SortNodeSet(p, set);
}

// Moves the nodes of an existing set in place: the present coordinates are read as local ones and
// replaced by their mapped position. Labels and set membership stay as they are.
void vdm_ABAFil_ReadNMap(vdm_ABAFil* p)
{
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char pname[VDM_ABASCAN_TEXTLEN], value[VDM_ABASCAN_TEXTLEN];
    int type = 0;
    vis_IdTran* set = nullptr;
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        vdm_ABAScanValue(p->reader, i, value);
        if (geomParam(pname, "TYPE", 4))
        {
            // The position in this list plus one is the type code used below, so the order must
            // not change.
            static const char* const types[] = {"RECTANGULAR", "CYLINDRICAL", "SPHERICAL",
                                                "TOROIDAL", "DIAMOND"};
            type = 0;
            for (int t = 0; t < 5; t++)
                if (geomParam(value, types[t], 2))
                    type = t + 1;
            if (!type)
            {
                vdm_ABAFil_LogBadValue(p, i);
                return;
            }
        }
        else if (geomParam(pname, "NSET", 4))
        {
            void* v = nullptr;
            vdm_ABAFil_FindNamed(p, p->nsetnames, value, &v);
            if (!v)
            {
                vdm_ABAFil_ReportError(p, 4, value);
                return;
            }
            set = (vis_IdTran*)v;
        }
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    // Both TYPE and NSET are needed; without either one the coordinates are left alone.
    if (!type || !set)
        return;
    double pt[4][3] = {{0.}}, scale[3] = {0., 0., 0.};
    int counts[3] = {0, 0, 0}, nt = 0;
    /* an empty line counts: a first line of three values and an empty
       second one make a translation */
    for (int l = 0; l < 3; l++)
    {
        int st = 0;
        vdm_ABAScanReadLine(p->reader, 1, &st);
        if (st != 2)
            break;
        nt = vdm_ABAScanNumTokens(p->reader, nullptr);
        counts[l] = nt;
        if (l < 2)
        {
            // The first line fills points 0 and 1, the second points 2 and 3.
            vdm_ABAScanDouble3(p->reader, 0, pt[2 * l]);
            vdm_ABAScanDouble3(p->reader, 3, pt[2 * l + 1]);
        }
        else
            vdm_ABAScanDouble3(p->reader, 0, scale);
    }
    // A factor of zero or a missing one counts as 1; otherwise it would flatten that coordinate.
    for (int k = 0; k < 3; k++)
        if (scale[k] == 0.)
            scale[k] = 1.;
    vsy_CSystem* cs = p->csysmap;
    bool translate = false;
    double u[3][3] = {{0.}};
    auto zero = [](const double* v) { return v[0] == 0. && v[1] == 0. && v[2] == 0.; };
    switch (type)
    {
    case 1:
        if (counts[0] == 3 && counts[1] == 0)
            translate = true;
        else
        {
            // Missing points fall back to (1,0,0) and (0,1,0), so that with the first point at the
            // origin the system is the global one.
            if (zero(pt[1]))
                pt[1][0] = 1.;
            if (zero(pt[2]))
                pt[2][1] = 1.;
            vsy_CSystemDefPoints(cs, 0, 1, pt[0], pt[1], pt[2]);
        }
        break;
    case 2:
    case 3:
        vsy_CSystemDefPoints(cs, 2, type, pt[0], pt[1], pt[2]);
        break;
    case 4:
    {
        // The distance between the first two points is the torus radius. The system number 5
        // passed below is the toroidal system, not the deck type 5, which is handled without a
        // system.
        double d[3] = {pt[0][0] - pt[1][0], pt[0][1] - pt[1][1], pt[0][2] - pt[1][2]};
        vsy_CSystemSetRadius(cs, sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
        vsy_CSystemDefPoints(cs, 0, 5, pt[0], pt[1], pt[2]);
        break;
    }
    default:
        // Unit directions from the first point to the other three. They need not be at right
        // angles, which is why no system is used.
        for (int a = 0; a < 3; a++)
        {
            for (int k = 0; k < 3; k++)
                u[a][k] = pt[a + 1][k] - pt[0][k];
            geomUnit(u[a]);
        }
        break;
    }
    for (int node : geomMembers(set))
    {
        double x[3], y[3];
        geomCoords(p, node, x);
        /* the instance's nodes are held placed: the map applies to where
           they are in the part, and the placement once, after it */
        const vdm_ABAFilInstance* r = p->ininstance ? p->curinstance : nullptr;
        if (r)
        {
            // Takes off the offset and applies the transpose of R, which undoes the placement as
            // long as R is a pure rotation.
            double d[3] = {x[0] - r->offset[0], x[1] - r->offset[1], x[2] - r->offset[2]};
            for (int k = 0; k < 3; k++)
                x[k] = r->R[k] * d[0] + r->R[3 + k] * d[1] + r->R[6 + k] * d[2];
        }
        // The factors act on the local coordinates before the mapping, so for a cylindrical map
        // they scale radius, angle and height.
        for (int k = 0; k < 3; k++)
            x[k] *= scale[k];
        if (translate)
            for (int k = 0; k < 3; k++)
                y[k] = x[k] + pt[0][k];
        else if (type == 5)
            for (int k = 0; k < 3; k++)
                y[k] = pt[0][k] + x[0] * u[0][k] + x[1] * u[1][k] + x[2] * u[2][k];
        else if (type == 4)
        {
            // The toroidal system takes the third coordinate as its second, and 180 less the
            // second as its third: (2,30,45) is passed as (2,45,150).
            double c[3] = {x[0], x[2], 180. - x[1]};
            vsy_CSystemLocalToRect(cs, 1, c, y);
        }
        else
            vsy_CSystemLocalToRect(cs, 1, x, y);
        if (r)
            vdm_ABAFil_TransformPoint(r, y, y);
        vis_ConnectSetCoordsdv(p->connect, node, y);
    }
    vsy_CSystemDef(cs, 1);
    // The radius is cleared on its own, so a toroidal map does not leave it in the shared system.
    vsy_CSystemSetRadius(cs, 0.);
}
