/*
 * Takes history objects through definition, storing and reading back, and checks values, error
 * codes and the exact report text. A history is defined first; storing data or an independent
 * value under a new step id then registers that step. Section, derive and complex mode are state
 * kept on the handle, so they shape each later read until they are set again. Several tests depend
 * on that order and reuse one handle through a run of changing selectors.
 */
#include "kit/kit_test_util.h"
#include "vis_connect.h"
#include "vis_gridfun.h"
#include "vis_history.h"
#include "vis_shape.h"
#include "vis_state.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_history
{
using kittest::ReportCapture;

// Owns one handle and ends it on scope exit; a copy would end it twice.
struct History
{
    vis_History* h = vis_HistoryBegin();
    ~History() { vis_HistoryEnd(h); }
};

// One quadrilateral on nodes 1..4.
struct QuadMesh
{
    vis_Connect* c;
    vis_GridFun* gf;
    QuadMesh()
    {
        c = vis_ConnectBegin();
        vis_ConnectDef(c, 4, 1);
        const double x[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        for (int i = 0; i < 4; i++)
            vis_ConnectSetCoordsdv(c, i + 1, x[i]);
        const int ix[4] = {1, 2, 3, 4};
        vis_ConnectSetTopology(c, 1, SYS_SHAPE_QUADRILATERAL, 0, 0, 0);
        vis_ConnectSetElemNode(c, 1, ix);
        gf = vis_GridFunBegin();
        vis_ConnectGridFun(c, gf);
    }
    ~QuadMesh()
    {
        // The grid functions were filled from the connectivity, so they are released before it.
        vis_GridFunEnd(gf);
        vis_ConnectEnd(c);
    }
};

TEST(KitHistory, DefinitionChecksInOrderAndFoldsChildType)
{
    ReportCapture cap;
    History hi;
    // Rows correct the arguments step by step to show which check comes first. The first row is
    // wrong in several places, yet the one report is about numstp.
    struct Case
    {
        int numstp, nument, parent, child, datatype;
        const char* text;
        int code;
    } cases[] = {
        {0, 0, 7, 7, 4, "numstp= 0", SYS_ERROR_VALUE},
        {1, 0, 7, 7, 4, "nument= 0", SYS_ERROR_VALUE},
        {1, 1, 2, 0, 4, "parenttype= 2, childtype= 0", SYS_ERROR_ENUM},
        {1, 1, 4, 12, 0, "parenttype= 4, childtype= 12", SYS_ERROR_ENUM},
        {1, 1, 4, 0, 4, "datatype= 4", SYS_ERROR_ENUM},
    };
    for (const Case& k : cases)
    {
        // Drops the previous row's report, so the size check counts this call alone.
        cap.clear();
        vis_HistoryDef(hi.h, k.numstp, k.nument, k.parent, k.child, k.datatype);
        ASSERT_EQ(cap.reports().size(), 1u) << k.text;
        EXPECT_EQ(cap.reports()[0].name, "vis_HistoryDef");
        EXPECT_EQ(cap.reports()[0].text, k.text);
        EXPECT_EQ(vis_HistoryError(hi.h), k.code);
    }
    // A node child under a node parent means nothing extra, so it reads back as child type 0.
    vis_HistoryDef(hi.h, 5, 2, SYS_NODE, SYS_NODE, SYS_VECTOR);
    int n, e, p, c, d;
    vis_HistoryInq(hi.h, &n, &e, &p, &c, &d);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(e, 2);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(d, SYS_VECTOR);
}

TEST(KitHistory, StepsGrowPastCapacityAndKeepValues)
{
    ReportCapture cap;
    History hi;
    vis_HistoryDef(hi.h, 100, 2, SYS_NODE, 0, SYS_VECTOR);
    for (int s = 1; s <= 100; s++)
    {
        const float v[3] = {(float)s, (float)-s, 0.5f};
        vis_HistorySetData(hi.h, 10 * s, 1, v);
        vis_HistorySetData(hi.h, 10 * s, 2, v);
    }
    // One hundred steps fill exactly the defined capacity; the next new id, 5555, makes it grow to
    // 200.
    EXPECT_EQ(hi.h->capacity, 100);
    const float last[3] = {7, 8, 9};
    vis_HistorySetData(hi.h, 5555, 1, last);
    EXPECT_TRUE(cap.reports().empty());
    EXPECT_EQ(hi.h->capacity, 200);
    int nstep = 0;
    vis_HistoryGetNumStep(hi.h, &nstep);
    EXPECT_EQ(nstep, 101);
    const int ids[2] = {1, 2};
    float out[6];
    // Step 370 was stored with s = 37. Each entity takes three floats, so out[4] is the second
    // component of entity 2, -37.
    vis_HistoryData(hi.h, 370, 2, ids, out);
    EXPECT_EQ(out[0], 37.f);
    EXPECT_EQ(out[4], -37.f);
    // Entity 2 has no data at step 5555. The previous read left 37 and 0.5 in out[3] and out[5],
    // so the zeros must have been written by this call.
    vis_HistoryData(hi.h, 5555, 2, ids, out);
    EXPECT_EQ(out[2], 9.f);
    EXPECT_EQ(out[3], 0.f);
    EXPECT_EQ(out[5], 0.f);
    int istep = 0;
    // Positions count from 1 in order of registration, so the late id 5555 is number 101.
    vis_HistoryGetStep(hi.h, 101, &istep);
    EXPECT_EQ(istep, 5555);

    vis_HistoryData(hi.h, 11, 1, ids, out);
    EXPECT_EQ(cap.reports().back().text, "istep= 11");
    EXPECT_EQ(vis_HistoryError(hi.h), SYS_ERROR_VALUE);
}

TEST(KitHistory, StepIdZeroIsRefused)
{
    ReportCapture cap;
    History hi;
    vis_HistoryDef(hi.h, 3, 1, SYS_NODE, 0, SYS_SCALAR);
    const float a = 4, b = 9;
    vis_HistorySetData(hi.h, 5, 1, &a);
    // The refused call must neither add a step nor disturb step 5, which is why the value 4 and a
    // count of 1 are checked below.
    vis_HistorySetData(hi.h, 0, 1, &b);
    EXPECT_EQ(vis_HistoryError(hi.h), SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports().back().text, "istep= 0");
    vis_HistorySetIndep(hi.h, 0, 1.f);
    EXPECT_EQ(vis_HistoryError(hi.h), SYS_ERROR_VALUE);
    int one = 1, n = 0;
    float v = 0;
    vis_HistoryData(hi.h, 5, 1, &one, &v);
    EXPECT_EQ(v, 4.f);
    vis_HistoryGetNumStep(hi.h, &n);
    EXPECT_EQ(n, 1);
}

TEST(KitHistory, ElementNodeEntityNeedsAMeshAndIsNotRegisteredWithout)
{
    ReportCapture cap;
    QuadMesh mesh;
    History hi;
    vis_HistoryDef(hi.h, 2, 1, SYS_ELEM, SYS_NODE, SYS_SCALAR);
    const float v[4] = {1, 2, 3, 4};
    // The number of values per element comes from its node count, which needs the mesh. The failed
    // call must not leave entity 1 registered, hence index 0 below.
    vis_HistorySetData(hi.h, 1, 1, v);
    EXPECT_EQ(vis_HistoryError(hi.h), SYS_ERROR_NULLOBJECT);
    EXPECT_EQ(cap.reports().back().text, "GridFun object");
    int id = -1;
    vis_HistoryGetIndex(hi.h, 1, &id);
    EXPECT_EQ(id, 0);

    vis_HistorySetObject(hi.h, VIS_GRIDFUN, mesh.gf);
    vis_HistorySetData(hi.h, 1, 1, v);
    EXPECT_EQ(vis_HistoryError(hi.h), 0);
    int num, nchild, nsecs;
    vis_HistoryDataNum(hi.h, 1, &num, &nchild, &nsecs);
    EXPECT_EQ(nchild, 4);
    // Four nodes times one scalar component in one section.
    EXPECT_EQ(num, 4);
    float out[4] = {0};
    int one = 1;
    vis_HistoryData(hi.h, 1, 1, &one, out);
    EXPECT_EQ(out[3], 4.f);
}

TEST(KitHistory, SectionsLayersAndSelectors)
{
    ReportCapture cap;
    History hi;
    vis_HistoryDef(hi.h, 1, 3, SYS_ELEM, 0, SYS_SCALAR);
    vis_HistorySetDataSect(hi.h, 7, 2);
    // The section count of an entity is fixed once set; a different count is refused and the 2
    // stays in force for the reads below.
    vis_HistorySetDataSect(hi.h, 7, 3);
    EXPECT_EQ(cap.reports().back().text, "Number of sections redefined, id= 7");
    EXPECT_EQ(vis_HistoryError(hi.h), SYS_ERROR_OPERATION);
    vis_HistorySetDataSect(hi.h, 8, 6);
    // Six sections at three positions make two layers, so the positions repeat as 7, 1, 8 while
    // the layer goes from 1 to 2.
    vis_HistorySetDataLayPos(hi.h, 8, 3);
    const float v[2] = {10, 20};
    vis_HistorySetData(hi.h, 1, 7, v);

    int seven = 7;
    float out[4] = {-1, -1, -1, -1};
    vis_HistorySetSection(hi.h, 2);
    vis_HistoryData(hi.h, 1, 1, &seven, out);
    EXPECT_EQ(out[0], 20.f);
    vis_HistorySetSection(hi.h, -2);
    vis_HistoryData(hi.h, 1, 1, &seven, out);
    EXPECT_EQ(out[0], 20.f);
    // Entity 7 has two sections, so selecting a third reads as zero and the status as 0. The -1
    // put in out[0] shows that the zero is really written.
    vis_HistorySetSection(hi.h, 3);
    out[0] = -1;
    vis_HistoryData(hi.h, 1, 1, &seven, out);
    EXPECT_EQ(out[0], 0.f);
    int stat = -1;
    vis_HistoryDataStat(hi.h, 7, &stat);
    EXPECT_EQ(stat, 0);
    // Selector 0 returns all sections one after the other: 10, then 20.
    vis_HistorySetSection(hi.h, 0);
    vis_HistoryData(hi.h, 1, 1, &seven, out);
    EXPECT_EQ(out[0], 10.f);
    EXPECT_EQ(out[1], 20.f);
    vis_HistoryDataStat(hi.h, 7, &stat);
    EXPECT_EQ(stat, 1);

    int pos[6], lay[6];
    vis_HistoryDataLayers(hi.h, 8, pos, lay);
    const int wantPos[6] = {7, 1, 8, 7, 1, 8}, wantLay[6] = {1, 1, 1, 2, 2, 2};
    for (int i = 0; i < 6; i++)
    {
        EXPECT_EQ(pos[i], wantPos[i]);
        EXPECT_EQ(lay[i], wantLay[i]);
    }

    History node;
    vis_HistoryDef(node.h, 1, 1, SYS_NODE, 0, SYS_SCALAR);
    vis_HistorySetDataSect(node.h, 1, 2);
    EXPECT_EQ(cap.reports().back().text, "Section specified for node state");
}

TEST(KitHistory, DeriveCodesAndDataTypes)
{
    ReportCapture cap;
    History six;
    vis_HistoryDef(six.h, 1, 1, SYS_NODE, 0, SYS_SIXDOF);
    // Code 329 is turned into 417 for six-component data and yields one value. From {3, 4, 0, 1,
    // 1, 1} it gives sqrt(9 + 16 + 0) = 5, so the last three components play no part.
    vis_HistorySetDerive(six.h, 329);
    int d = 0, nd = 0;
    vis_HistoryGetDerive(six.h, &d);
    vis_HistoryGetDeriveNum(six.h, &nd);
    EXPECT_EQ(d, 417);
    EXPECT_EQ(nd, 1);
    EXPECT_TRUE(cap.reports().empty());
    const float v[6] = {3, 4, 0, 1, 1, 1};
    vis_HistorySetData(six.h, 1, 1, v);
    int one = 1;
    float out = 0;
    vis_HistoryData(six.h, 1, 1, &one, &out);
    EXPECT_FLOAT_EQ(out, 5.f);

    History vec;
    vis_HistoryDef(vec.h, 1, 1, SYS_NODE, 0, SYS_VECTOR);
    vis_HistorySetDerive(vec.h, 329);
    vis_HistorySetData(vec.h, 1, 1, v);
    vis_HistoryData(vec.h, 1, 1, &one, &out);
    EXPECT_FLOAT_EQ(out, 5.f);
    // The code is reported for a vector but still stored, as the getter shows; the system setting
    // below behaves alike.
    vis_HistorySetDerive(vec.h, 341);
    EXPECT_EQ(cap.reports().back().text, "derive= 341");
    vis_HistoryGetDerive(vec.h, &d);
    EXPECT_EQ(d, 341);

    vis_HistorySetSystem(vec.h, 2);
    EXPECT_EQ(cap.reports().back().text, "system= 2");
    int sys = 0;
    vis_HistoryGetSystem(vec.h, &sys);
    EXPECT_EQ(sys, 2);
}

TEST(KitHistory, UnusedEntitiesReadAsZerosAndComplexPairs)
{
    ReportCapture cap;
    History hi;
    vis_HistoryDef(hi.h, 2, 3, SYS_NODE, 0, SYS_VECTOR);
    vis_HistoryPre(hi.h, 4);
    vis_HistorySetComplexMode(hi.h, 5);
    // Mode 5 interleaves real and imaginary parts, so this is (1,-1), (2,-2), (3,-3).
    const double v[6] = {1, -1, 2, -2, 3, -3};
    vis_HistorySetDatadv(hi.h, 4, 2, v);
    const int ids[2] = {3, 2};
    double out[12];
    for (double& o : out)
        o = 99;
    // Results follow the order of the ids: unused entity 3 fills the first six values with zeros
    // over the 99s, and entity 2 the next six.
    vis_HistoryDatadv(hi.h, 4, 2, ids, out);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(out[i], 0.0);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(out[6 + i], v[i]);
    // Mode 3 returns the imaginary parts alone, packed: -1, -2, -3.
    vis_HistorySetComplexMode(hi.h, 3);
    vis_HistoryDatadv(hi.h, 4, 1, &ids[1], out);
    EXPECT_EQ(out[0], -1.0);
    EXPECT_EQ(out[2], -3.0);
    int num, mc, ms;
    vis_HistoryDataMax(hi.h, &num, &mc, &ms);
    EXPECT_EQ(num, 3);
    EXPECT_TRUE(cap.reports().empty());
}

TEST(KitHistory, IndependentValuesAndNames)
{
    ReportCapture cap;
    History hi;
    vis_HistoryDef(hi.h, 3, 1, SYS_NODE, 0, SYS_SCALAR);
    vis_HistorySetIndep(hi.h, 20, 0.5f);
    vis_HistorySetIndep(hi.h, 30, 1.5f);
    float all[3] = {-1, -1, -1};
    vis_HistoryIndepAll(hi.h, all);
    EXPECT_EQ(all[0], 0.5f);
    EXPECT_EQ(all[1], 1.5f);
    float t = 0;
    vis_HistoryIndep(hi.h, 40, &t);
    EXPECT_EQ(cap.reports().back().text, "istep= 40");
    vis_HistorySetIndepName(hi.h, "Frequency");
    char name[81];
    vis_HistoryGetIndepName(hi.h, name);
    EXPECT_STREQ(name, "Frequency");
    // With no step registered the count falls back to the three steps of the definition, while the
    // ids read 0 over the 9s.
    vis_HistoryClear(hi.h);
    int n = 0;
    vis_HistoryGetNumStep(hi.h, &n);
    EXPECT_EQ(n, 3);
    int ids[3] = {9, 9, 9};
    vis_HistoryGetSteps(hi.h, &n, ids);
    EXPECT_EQ(ids[0], 0);
}
} // namespace test_history
