/*
 * Tests coordinate systems: conversion of points, vectors and tensors between global and local
 * axes, surfaces tied to a system, and systems placed by points or nodes that are themselves given
 * in other systems. Such a placement is only recorded when set; vis_CoordSysResolve later looks up
 * the references through the attached objects and works out origin and triad. Origin and triad are
 * read back through vis_CoordSysGetOriginTriad, nine numbers with one axis per row. Angles are in
 * degrees.
 */
#include "kit/kit_test_util.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vsy_hashtable.h"
#include "vsy_propset.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace test_coordsys
{
using kittest::ReportCapture;

// One point in both forms. Each row is run in both directions, so its two triples must be exact
// images of each other.
struct Case
{
    int type;
    double global[3];
    double local[3];
};

// Points of every type in a system at the origin with the identity triad,
// toroidal radius 1.
TEST(KitCoordSys, GlobalAndLocalPointsOfEveryType)
{
    // Types 3 and 4 differ in the order and origin of their angles: (0, 0, 2) is (2, 0, 90) in
    // type 3, with elevation last, and (2, 0, 0) in type 4, with the angle from z second. In type
    // 5 the ring radius 1 is taken off first, so x = 2 gives r = 1. The type 6 row fits a cylinder
    // about x: r = 7 from y = 0 and z = 7, angle 90, then x = 1.
    const Case cases[] = {
        {1, {1, 2, 3}, {1, 2, 3}},
        {2, {0, 1, 5}, {1, 90, 5}},
        {2, {0, 0, 5}, {0, 0, 5}},  // on the axis: angle 0
        {2, {0, -1, 0}, {1, 270, 0}}, // [0, 360)
        {3, {0, 0, 2}, {2, 0, 90}},
        {3, {0, 1, 0}, {1, 90, 0}},
        {4, {0, 0, 2}, {2, 0, 0}},
        {4, {1, 0, 0}, {1, 90, 0}},
        {4, {0, -1, 0}, {1, 90, -90}}, // (-180, 180]
        {5, {2, 0, 0}, {1, 0, 0}},
        {5, {1, 0, 1}, {1, 0, 90}},
        {6, {1, 0, 7}, {7, 90, 1}},
    };
    for (const Case& c : cases)
    {
        vis_CoordSys* cs = vis_CoordSysBegin();
        vis_CoordSysDef(cs, c.type);
        // Set for all types, though only the type 5 rows have values that depend on it.
        vis_CoordSysSetRadiusdv(cs, 1.0);
        double l[3], g[3];
        vis_CoordSysGlobalToLocaldv(cs, c.global, l);
        vis_CoordSysLocalToGlobaldv(cs, c.local, g);
        for (int k = 0; k < 3; k++)
        {
            EXPECT_NEAR(l[k], c.local[k], 1e-9) << "type " << c.type << " k " << k;
            EXPECT_NEAR(g[k], c.global[k], 1e-9) << "type " << c.type << " k " << k;
        }
        vis_CoordSysEnd(cs);
    }
}

TEST(KitCoordSys, RoundTripThroughAMovedSystem)
{
    vis_CoordSys* cs = vis_CoordSysBegin();
    vis_CoordSysDef(cs, 2);
    // The two vectors are not parallel, so a triad can be built from them. They also turn the axes
    // away from the global ones, so a rotation applied the wrong way round would show.
    const double o[3] = {1, 2, 3}, a[3] = {0, 1, 0}, b[3] = {0, 0, 1};
    vis_CoordSysSetOriginVectorsdv(cs, o, a, b);
    EXPECT_EQ(vis_CoordSysError(cs), 0);
    const double x[3] = {4.5, -1.25, 7};
    double l[3], back[3];
    vis_CoordSysGlobalToLocaldv(cs, x, l);
    vis_CoordSysLocalToGlobaldv(cs, l, back);
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(back[k], x[k], 1e-12);
    // single precision goes the same way
    float xf[3] = {4.5f, -1.25f, 7.f}, lf[3], bf[3];
    vis_CoordSysGlobalToLocal(cs, xf, lf);
    vis_CoordSysLocalToGlobal(cs, lf, bf);
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(bf[k], xf[k], 1e-5);
    vis_CoordSysEnd(cs);
}

TEST(KitCoordSys, AxesAtAPoint)
{
    vis_CoordSys* cs = vis_CoordSysBegin();
    vis_CoordSysDef(cs, 2);
    double t[9];
    const double onAxis[3] = {0, 0, 4};
    vis_CoordSysTriad(cs, onAxis, t);
    // Indices 0, 4 and 8 are the diagonal. On the axis the angle is undefined, and the system's
    // own triad comes back exactly.
    for (int k = 0; k < 9; k++)
        EXPECT_EQ(t[k], k % 4 == 0 ? 1.0 : 0.0) << k;
    const double p[3] = {0, 3, 0};
    vis_CoordSysTriad(cs, p, t);
    // radial, tangential, axial at theta = 90
    const double want[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    for (int k = 0; k < 9; k++)
        EXPECT_NEAR(t[k], want[k], 1e-12) << k;
    // a radial vector at that point is the local r direction
    const double v[3] = {0, 2, 0};
    double w[3];
    // Components are dot products with the rows: (0, 2, 0) with the radial row (0, 1, 0) gives 2,
    // and with the tangential row (-1, 0, 0) gives 0.
    vis_CoordSysVecGlobalToLocaldv(cs, p, v, w);
    EXPECT_NEAR(w[0], 2, 1e-12);
    EXPECT_NEAR(w[1], 0, 1e-12);
    // a tensor rotates by T S Tt and back
    const double s[6] = {1, 2, 3, 0.5, 0, 0};
    double sl[6], sg[6];
    vis_CoordSysTenGlobalToLocaldv(cs, p, s, sl);
    EXPECT_NEAR(sl[0], 2, 1e-12);
    EXPECT_NEAR(sl[1], 1, 1e-12);
    EXPECT_NEAR(sl[3], -0.5, 1e-12);
    vis_CoordSysTenLocalToGlobaldv(cs, p, sl, sg);
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(sg[k], s[k], 1e-12);
    vis_CoordSysEnd(cs);
}

TEST(KitCoordSys, ImproperVectorsAndBadArguments)
{
    ReportCapture cap;
    vis_CoordSys* cs = vis_CoordSysBegin();
    // b is twice a, so the pair fixes a line and no plane. The origin 5 comes in the same call and
    // must be dropped with it.
    const double o[3] = {5, 0, 0}, a[3] = {1, 0, 0}, b[3] = {2, 0, 0};
    vis_CoordSysSetOriginVectorsdv(cs, o, a, b);
    EXPECT_EQ(vis_CoordSysError(cs), SYS_ERROR_COMPUTE);
    EXPECT_EQ(cap.reports().back().text, "Improper input vectors");
    double origin[3], triad[9];
    vis_CoordSysGetOriginTriad(cs, origin, triad);
    EXPECT_EQ(origin[0], 0.0); // the transform object is not updated
    vis_CoordSysDef(cs, 7);
    EXPECT_EQ(vis_CoordSysError(cs), SYS_ERROR_ENUM);
    EXPECT_EQ(cap.reports().back().text, "type= 7");
    vis_CoordSysSetSurfacedv(cs, 4, 1.0);
    EXPECT_EQ(cap.reports().back().text, "idir= 4");
    EXPECT_EQ(cap.reports().back().name, "vis_CoordSysSetSurfacedv");
    // The pointer is null as well, but it is the unknown object type that gets reported.
    vis_CoordSysSetObject(cs, 2080, nullptr);
    EXPECT_EQ(vis_CoordSysError(cs), SYS_ERROR_OBJECTTYPE);
    EXPECT_EQ(cap.reports().back().text, "objecttype= 2080");
    vis_CoordSysEnd(cs);
}

TEST(KitCoordSys, SurfaceOperationsNeedASurface)
{
    ReportCapture cap;
    vis_CoordSys* cs = vis_CoordSysBegin();
    vis_CoordSysDef(cs, 2);
    const double x[3] = {0, 3, 1};
    // The -7 values mark the outputs, so that a refused projection or normal can be seen to have
    // written nothing. The on-surface flag is different: it is set to 0 even when the call is
    // refused.
    double xs[3] = {-7, -7, -7}, n[3] = {-7, -7, -7};
    int on = -1;
    vis_CoordSysSurfaceProjectdv(cs, x, xs);
    EXPECT_EQ(vis_CoordSysError(cs), SYS_ERROR_OPERATION);
    vis_CoordSysSurfaceNormaldv(cs, x, n);
    EXPECT_EQ(vis_CoordSysError(cs), SYS_ERROR_OPERATION);
    vis_CoordSysOnSurfacedv(cs, x, nullptr, &on, 1.0);
    EXPECT_EQ(vis_CoordSysError(cs), SYS_ERROR_OPERATION);
    EXPECT_EQ(on, 0);
    EXPECT_EQ(xs[0], -7.0);
    EXPECT_EQ(n[0], -7.0);

    // a cylinder of radius 2
    vis_CoordSysSetSurfacedv(cs, 1, 2.0);
    // Projection changes the radius alone: (0, 3, 1) has r = 3, angle 90, z = 1, and r = 2 puts it
    // at (0, 2, 1).
    vis_CoordSysSurfaceProjectdv(cs, x, xs);
    EXPECT_NEAR(xs[0], 0, 1e-12);
    EXPECT_NEAR(xs[1], 2, 1e-12);
    EXPECT_NEAR(xs[2], 1, 1e-12);
    vis_CoordSysOnSurfacedv(cs, xs, nullptr, &on, 1.0);
    EXPECT_EQ(on, 1);
    // At radius 3 against 2 the point is off the surface. With a null normal the position alone
    // decides.
    vis_CoordSysOnSurfacedv(cs, x, nullptr, &on, 1.0);
    EXPECT_EQ(on, 0);
    const double outward[3] = {0, 1, 0}, inward[3] = {0, -1, 0};
    // The position passes here, so the given normal makes the difference: one along the surface
    // normal is accepted, and the opposite one is rejected.
    vis_CoordSysOnSurfacedv(cs, xs, outward, &on, 1.0);
    EXPECT_EQ(on, 1);
    vis_CoordSysOnSurfacedv(cs, xs, inward, &on, 1.0);
    EXPECT_EQ(on, 0);
    // The normal at (0, 2, 1) would point along +y; orientation -1 turns it round.
    vis_CoordSysSetSurfaceOrient(cs, -1);
    vis_CoordSysSurfaceNormaldv(cs, xs, n);
    EXPECT_NEAR(n[1], -1, 1e-12);
    vis_CoordSysEnd(cs);
}

TEST(KitCoordSys, PointsInAReferenceChainResolveInOneCall)
{
    vsy_HashTable* table = vsy_HashTableBegin();
    vis_CoordSys* base = vis_CoordSysBegin();
    vis_CoordSys* mid = vis_CoordSysBegin();
    vis_CoordSys* top = vis_CoordSysBegin();
    // base: rectangular, moved to (10, 0, 0)
    const double o[3] = {10, 0, 0}, id9[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    vis_CoordSysSetOriginTriad(base, o, id9);
    // mid: points given in base; x along global y
    const double a[3] = {0, 0, 0}, b[3] = {0, 1, 0}, c[3] = {-1, 0, 0};
    // The last argument is the id of the system the points are given in, looked up in the table
    // when resolving and not now. Id 1 is not in the table yet at this point.
    vis_CoordSysSetPointsdv(mid, 0, a, b, c, 1);
    // top: points given in mid, which is still unresolved
    const double ta[3] = {1, 0, 0}, tb[3] = {2, 0, 0}, tc[3] = {1, 1, 0};
    vis_CoordSysSetPointsdv(top, 0, ta, tb, tc, 2);
    // Every system gets the table, because resolving top has to resolve mid on the way, and mid
    // needs the table to find base.
    for (auto* cs : {base, mid, top})
        vis_CoordSysSetObject(cs, 1020, table);
    vsy_HashTableInsert(table, 1, base);
    vsy_HashTableInsert(table, 2, mid);
    vsy_HashTableInsert(table, 3, top);
    int resolved = -1;
    vis_CoordSysResolve(top, &resolved);
    EXPECT_EQ(resolved, 1);
    // Only top was asked for. Mid ends up resolved too, since its axes are needed to convert top's
    // points.
    EXPECT_EQ(mid->resolve, 1);
    double origin[3], triad[9];
    vis_CoordSysGetOriginTriad(top, origin, triad);
    // top's origin is mid's (1, 0, 0): one step along global y from (10, 0, 0)
    EXPECT_NEAR(origin[0], 10, 1e-12);
    EXPECT_NEAR(origin[1], 1, 1e-12);
    // Top's x axis runs from mid's (1, 0, 0) to (2, 0, 0), which is global (10, 1, 0) to (10, 2,
    // 0), so its first row is (0, 1, 0).
    EXPECT_NEAR(triad[0], 0, 1e-12);
    EXPECT_NEAR(triad[1], 1, 1e-12);
    // The table holds pointers to systems it does not own, so the test ends each of them itself.
    for (auto* cs : {base, mid, top})
        vis_CoordSysEnd(cs);
    vsy_HashTableEnd(table);
}

TEST(KitCoordSys, MissingReferencesAndCyclesStayUnresolved)
{
    ReportCapture cap;
    vsy_HashTable* table = vsy_HashTableBegin();
    vis_CoordSys* a = vis_CoordSysBegin();
    vis_CoordSys* b = vis_CoordSysBegin();
    const double p[3] = {0, 0, 0}, q[3] = {1, 0, 0}, r[3] = {0, 1, 0};
    vis_CoordSysSetObject(a, 1020, table);
    vis_CoordSysSetObject(b, 1020, table);
    // Nothing has been inserted yet, so id 99 cannot be found.
    vis_CoordSysSetPointsdv(a, 0, p, q, r, 99);
    int resolved = -1;
    vis_CoordSysResolve(a, &resolved);
    EXPECT_EQ(resolved, 0);
    EXPECT_EQ(a->resolve, 0);
    EXPECT_EQ(vis_CoordSysError(a), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().name, "vis_CoordSysResolve");
    EXPECT_EQ(cap.reports().back().text, "");

    // a refers to b and b to a: each call ends, both stay unresolved
    vis_CoordSysSetPointsdv(a, 0, p, q, r, 2);
    vis_CoordSysSetPointsdv(b, 0, p, q, r, 1);
    vsy_HashTableInsert(table, 1, a);
    vsy_HashTableInsert(table, 2, b);
    for (auto* cs : {a, b})
    {
        // Reset to -1 on each pass, so that a 0 must have been written by this call and not left
        // from the one before.
        resolved = -1;
        vis_CoordSysResolve(cs, &resolved);
        EXPECT_EQ(resolved, 0);
        EXPECT_EQ(vis_CoordSysError(cs), SYS_ERROR_OPERATION);
    }
    EXPECT_EQ(a->resolve, 0);
    EXPECT_EQ(b->resolve, 0);
    // a system that refers to itself
    vis_CoordSysSetPointsdv(a, 0, p, q, r, 1);
    // The shortest possible cycle: id 1 in the table is a itself. The call has to return with a
    // failure rather than follow the reference again and again.
    vis_CoordSysResolve(a, &resolved);
    EXPECT_EQ(resolved, 0);
    EXPECT_EQ(vis_CoordSysError(a), SYS_ERROR_OPERATION);
    vis_CoordSysEnd(a);
    vis_CoordSysEnd(b);
    vsy_HashTableEnd(table);
}

TEST(KitCoordSys, NodesGivenInAnotherSystem)
{
    vis_Connect* c = vis_ConnectBegin();
    // The fourth node's triple is (r, angle, z) in system 7. As r = 2 at 90 degrees it stands for
    // (0, 2, 0).
    const double x[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 90, 0}};
    for (int i = 0; i < 4; i++)
        vis_ConnectSetCoordsdv(c, i + 1, x[i]);
    // Nodes have an index from 1 to 4 and a user id from 101 to 104. The translation object below
    // holds the same pairs, and vis_CoordSysSetGids is given user ids.
    for (int i = 1; i <= 4; i++)
        vis_ConnectSetNodeAssoc(c, 10, i, 100 + i);
    vis_ConnectSetNodeAssoc(c, 9, 4, 7); // node 104 is cylindrical in system 7
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectGridFun(c, gf);
    vis_IdTran* tran = vis_IdTranBegin();
    vis_IdTranDef(tran, 4);
    for (int i = 1; i <= 4; i++)
        vis_IdTranSetId(tran, i, 100 + i);
    vsy_HashTable* table = vsy_HashTableBegin();
    vis_CoordSys* cyl = vis_CoordSysBegin();
    vis_CoordSysDef(cyl, 2);
    vsy_HashTableInsert(table, 7, cyl);
    vis_CoordSys* cs = vis_CoordSysBegin();
    // Resolving by node ids needs all three objects: the table to find system 7, the translation
    // from user id to index, and the grid functions built from the connect object.
    vis_CoordSysSetObject(cs, 1020, table);
    vis_CoordSysSetObject(cs, 2110, tran);
    vis_CoordSysSetObject(cs, VIS_GRIDFUN, gf);
    // x toward node 104 = (0, 2, 0), node 103 in the x-y plane
    vis_CoordSysSetGids(cs, 1, 101, 104, 102);
    int resolved = 0;
    vis_CoordSysResolve(cs, &resolved);
    EXPECT_EQ(resolved, 1);
    double origin[3], triad[9];
    vis_CoordSysGetOriginTriad(cs, origin, triad);
    // Taken as plain x, y, z the triple (2, 90, 0) would give an x axis near (0.022, 0.9998, 0),
    // which these limits reject. Passing shows that the node was converted through system 7.
    EXPECT_NEAR(triad[0], 0, 1e-12);
    EXPECT_NEAR(triad[1], 1, 1e-12);
    EXPECT_NEAR(triad[2], 0, 1e-12);
    // an id the translation does not know leaves it unresolved
    ReportCapture cap;
    vis_CoordSysSetGids(cs, 0, 101, 555, 102);
    vis_CoordSysResolve(cs, &resolved);
    EXPECT_EQ(resolved, 0);
    EXPECT_EQ(vis_CoordSysError(cs), SYS_ERROR_OPERATION);
    // The system goes first and then the objects it was given, with the connect object last
    // because the grid functions were set up from it.
    vis_CoordSysEnd(cs);
    vis_CoordSysEnd(cyl);
    vsy_HashTableEnd(table);
    vis_IdTranEnd(tran);
    vis_GridFunEnd(gf);
    vis_ConnectEnd(c);
}

TEST(KitCoordSys, InterpolationUnwrapsAngles)
{
    vis_CoordSys* cs = vis_CoordSysBegin();
    vis_CoordSysDef(cs, 2);
    // The angles 350 and 10 are 20 degrees apart across the zero line. The second is raised to 370
    // so that the midpoint is 360; a plain average would land on 180, the opposite side.
    double xl[2][3] = {{1, 350, 0}, {1, 10, 2}};
    double xo[3];
    vis_CoordSysInterpolatedv(cs, xl, xo, 0.5);
    EXPECT_DOUBLE_EQ(xo[1], 360.0);
    EXPECT_DOUBLE_EQ(xo[2], 1.0);
    // The unwrapping is done in the caller's array, so xl no longer holds its original angle after
    // the call. The result is not brought back below 360 either.
    EXPECT_DOUBLE_EQ(xl[1][1], 370.0);
    vis_CoordSysEnd(cs);
}

TEST(KitCoordSys, NamesRotationsCopyAndPrint)
{
    vis_CoordSys* cs = vis_CoordSysBegin();
    // Room for 80 characters and the terminator, the longest name handed back. The initial "x"
    // shows that an unnamed system still writes an empty string.
    char name[81] = "x";
    vis_CoordSysGetName(cs, name);
    EXPECT_STREQ(name, "");
    // The temporary string dies at the end of this statement, so the system must keep its own
    // characters. Of the 100 given, 80 survive.
    vis_CoordSysSetName(cs, std::string(100, 'n').c_str());
    vis_CoordSysGetName(cs, name);
    EXPECT_EQ(std::string(name), std::string(80, 'n'));
    const double o[3] = {1, 2, 3}, ang[3] = {0, 0, 90};
    vis_CoordSysSetOriginRotationdv(cs, o, ang);
    double ob[3], ab[3];
    vis_CoordSysGetOriginRotationdv(cs, ob, ab);
    EXPECT_NEAR(ab[2], 90, 1e-9);
    vis_CoordSys* tiny = vis_CoordSysBegin();
    // 1e-40 is an ordinary double but lies below the smallest normal float, about 1.18e-38. The
    // single precision getter turns it into 0, while 2 passes unchanged.
    const double to[3] = {1e-40, 2, 0}, tt[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    vis_CoordSysSetOriginTriad(tiny, to, tt);
    float of[3] = {-1, -1, -1}, tf[9];
    vis_CoordSysGetOriginTriadf(tiny, of, tf);
    EXPECT_EQ(of[0], 0.0f); // not a denormal
    EXPECT_EQ(of[1], 2.0f);
    vis_CoordSysEnd(tiny);
    vis_CoordSysSetId(cs, 12);
    vsy_PropSet* ps = vsy_PropSetBegin();
    vsy_PropSetInserti(ps, "flag", 5);
    vis_CoordSysSetObject(cs, 1060, ps);

    vis_CoordSys* cp = vis_CoordSysBegin();
    vis_CoordSysCopy(cp, cs);
    int id = 0;
    vis_CoordSysGetId(cp, &id);
    EXPECT_EQ(id, 12);
    double oc[3], tc[9], os[3], ts[9];
    vis_CoordSysGetOriginTriad(cp, oc, tc);
    vis_CoordSysGetOriginTriad(cs, os, ts);
    for (int k = 0; k < 9; k++)
        EXPECT_EQ(tc[k], ts[k]);
    void* cps = nullptr;
    vis_CoordSysGetObject(cp, 1060, &cps);
    ASSERT_NE(cps, nullptr);
    // A different pointer with the same flag inside means the copy has a property set of its own.
    // Sharing one would leave the copy dependent on a set that the test ends separately.
    EXPECT_NE(cps, (void*)ps);
    int flag = 0;
    vsy_PropSetLookupi((vsy_PropSet*)cps, "flag", &flag);
    EXPECT_EQ(flag, 5);

    kittest::ErrorFileCapture out;
    vis_CoordSys* fresh = vis_CoordSysBegin();
    // Printed straight after creation, this pins the initial state: type 1, already resolved,
    // origin zero and identity triad. The text is compared whole, so any change of width or order
    // fails here.
    vis_CoordSysPrint(fresh);
    EXPECT_EQ(out.text(), "\n CoordSys Object:\n"
                          " ierr     = 0\n"
                          " type     = 1\n"
                          " iop      = 0\n"
                          " resolve  = 1\n"
                          " cid      = 0\n"
                          " name     = NULL\n"
                          "Origin\n"
                          "         0.000000         0.000000         0.000000\n"
                          "\n"
                          "Triad\n"
                          "         1.000000         0.000000         0.000000\n"
                          "         0.000000         1.000000         0.000000\n"
                          "         0.000000         0.000000         1.000000\n"
                          " idirs    = 0\n"
                          " xcs      = 0.000000e+00\n");
    vis_CoordSysEnd(fresh);
    vis_CoordSysEnd(cp); // frees the property set it made
    // The original does not free the property set it was given, which is why the test ends ps
    // itself afterwards.
    vis_CoordSysEnd(cs);
    vsy_PropSetEnd(ps);
}

TEST(KitCoordSys, DevelopedQuadrilateralOnACylinder)
{
    vis_CoordSys* cs = vis_CoordSysBegin();
    vis_CoordSysDef(cs, 2);
    vis_CoordSysSetSurfacedv(cs, 1, 2.0);
    // The corners span a quarter turn at radius 2 and a height of 1. Unrolled, the quarter turn
    // becomes an arc of 2 * pi / 2 = pi in the second coordinate, and distances are measured from
    // the first corner.
    const double x[4][3] = {{2, 0, 0}, {0, 2, 0}, {0, 2, 1}, {2, 0, 1}};
    double u[4][3], e1 = -1, e2 = -1;
    vis_CoordSysDevelopQuaddv(cs, x, u, &e1, &e2);
    const double pi = 3.141592653589793;
    const double want[4][3] = {{0, 0, 0}, {0, pi, 0}, {0, pi, 1}, {0, 0, 1}};
    for (int i = 0; i < 4; i++)
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(u[i][k], want[i][k], 1e-12) << i << " " << k;
    // the diagonals' midpoints lie at radius sqrt 2 inside the surface
    EXPECT_NEAR(e1, (2 - std::sqrt(2.0)) / 2, 1e-12);
    EXPECT_NEAR(e2, (2 - std::sqrt(2.0)) / 2, 1e-12);
    vis_CoordSysEnd(cs);
}

TEST(KitCoordSys, TransformMovesOnlyTheTransformObject)
{
    vis_CoordSys* cs = vis_CoordSysBegin();
    const double p[3] = {1, 0, 0};
    const double rz[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    // The point is subtracted from the origin without being rotated: 0 - 1 gives -1 in x.
    vis_CoordSysTransformdv(cs, p, rz);
    double origin[3], triad[9];
    vis_CoordSysGetOriginTriad(cs, origin, triad);
    EXPECT_EQ(origin[0], -1.0);
    // identity times rz transposed
    EXPECT_EQ(triad[1], 1.0);
    EXPECT_EQ(triad[3], -1.0);
    // These fields hold the system as it was defined and stay at zero origin and identity, while
    // the getter above returns the moved values.
    EXPECT_EQ(cs->Origin[0], 0.0);
    EXPECT_EQ(cs->Triad[1], 0.0);
    vis_CoordSysEnd(cs);
}

} // namespace test_coordsys
