/*
 * Saves histories and reduced matrices through the library manager, loads them back and compares
 * values, layout and links. A result property names the dataset to write or read, and attributes
 * on that dataset tell the load how to interpret it and which index and step lists belong to it.
 * Some tests write datasets straight into the memory library, to cover layouts and errors that a
 * save followed by a load would not produce. After a call the manager's error is read, which also
 * clears it for the next check.
 */
#include "kit/kit_test_util.h"
#include "kit/test_lman_fixture.h"
#include "vdm_describe.h"
#include "vis_history.h"
#include "vis_redmat.h"
#include "vis_rprop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_lman_hist
{
using test_lman_fixture::Lib;

using test_lman_fixture::World;

// Sets nothing but the dataset name, enough for a save or for a reduced matrix load. The caller
// ends the property.
vis_RProp* named(const char* name)
{
    vis_RProp* r = vis_RPropBegin();
    vis_RPropSetDatasetName(r, name);
    return r;
}

// nodes 3, 5, 9 over steps 10, 20, 30 with times
vis_History* history(vis_GridFun* gf, int pre, double scale)
{
    // The caller ends the history. It refers to the grid function it is given, so it should go
    // before the model that owns that object.
    vis_History* h = vis_HistoryBegin();
    vis_HistoryPre(h, pre);
    vis_HistorySetObject(h, 2070, gf);
    // Three steps by three entities. The closing 1 comes back from the inquiry as the data type
    // and goes with three values per node.
    vis_HistoryDef(h, 3, 3, 1, 0, 1);
    vis_HistorySetIndepName(h, "Time");
    for (int j = 1; j <= 3; j++)
    {
        for (int id : {3, 5, 9})
        {
            // Values depend on node, step and scale: node 5 at the second step holds (5, 2, 7.5)
            // for scale 1 and (-10, -4, -13.5) for scale -2.
            const double v[3] = {scale * id, scale * j, scale * (id + j) + 0.5};
            vis_HistorySetDatadv(h, 10 * j, id, v);
        }
        // Multiples of 0.125 are exact in binary, so the times can be compared for equality after
        // the round trip.
        vis_HistorySetIndepdv(h, 10 * j, 0.125 * j);
    }
    return h;
}

// The second save finds equal entity, step and time lists in the library and links to them instead
// of writing them again.
TEST(LManHistory, TwoHistoriesShareTheirListsAndLoadBack)
{
    World w;
    vis_History* a = history(w.gf, 4, 1.0);
    // Same nodes, steps and times as the first history but different values, so sharing applies to
    // the lists and not to the data.
    vis_History* b = history(w.gf, 4, -2.0);
    vis_RProp* ra = named("HIST.D.N:1");
    vis_RProp* rb = named("HIST.D.N:2");
    // The library already holds the saved model, so the checks use differences in the dataset
    // count, not totals.
    int before = w.l.lib()->numdataset;
    vdm_LManSaveHistory(w.l.lm, a, ra);
    ASSERT_EQ(vdm_LManError(w.l.lm), 0);
    int afterFirst = w.l.lib()->numdataset;
    vdm_LManSaveHistory(w.l.lm, b, rb);
    ASSERT_EQ(vdm_LManError(w.l.lm), 0);
    // values, entity list, step list, times; then only the values
    EXPECT_EQ(afterFirst - before, 4);
    EXPECT_EQ(w.l.lib()->numdataset - afterFirst, 1);
    EXPECT_EQ(w.l.mem.ints("HIST.STEP.T:1"), std::vector<int>({10, 20, 30}));
    // the model's node set counts among the lists already held
    std::string list = natlib::attText(w.l.lib(), w.l.mem.find("HIST.D.N:1"), "Link.Index");
    EXPECT_EQ(list, "INDX.NODE.T:2");
    EXPECT_EQ(natlib::attText(w.l.lib(), w.l.mem.find("HIST.D.N:2"), "Link.Index"), list);
    EXPECT_EQ(w.l.mem.ints(list.c_str()), std::vector<int>({3, 5, 9}));

    vis_History* c = vis_HistoryBegin();
    vis_HistorySetObject(c, 2070, w.gf);
    vis_RProp* rc = named("HIST.D.N:2");
    vis_RPropDef(rc, 1, 0);
    // The history load gets the dataset's position in the library as well as its name, and find
    // looks that up.
    vis_RPropSetDatasetIndex(rc, w.l.mem.find("HIST.D.N:2"));
    vdm_LManLoadHistory(w.l.lm, c, rc);
    ASSERT_EQ(vdm_LManError(w.l.lm), 0);
    int ns = 0, ne = 0, pt = 0, ct = 0, dt = -1;
    vis_HistoryInq(c, &ns, &ne, &pt, &ct, &dt);
    EXPECT_EQ(ns, 3);
    EXPECT_EQ(ne, 3);
    EXPECT_EQ(dt, 1);
    char indep[64] = "";
    vis_HistoryGetIndepName(c, indep);
    EXPECT_STREQ(indep, "Time");
    for (int j = 1; j <= 3; j++)
    {
        double t = 0;
        vis_HistoryIndepdv(c, 10 * j, &t);
        EXPECT_EQ(t, 0.125 * j);
        for (int id : {3, 5, 9})
        {
            double x[3], y[3];
            // The loaded history is compared with b, whose dataset was read, and not with a.
            vis_HistoryDatadv(b, 10 * j, 1, &id, x);
            vis_HistoryDatadv(c, 10 * j, 1, &id, y);
            EXPECT_EQ(x[2], y[2]);
            EXPECT_EQ(x[0], y[0]);
        }
    }
    // Ended here, while the World and the grid function they refer to still exist.
    for (vis_History* x : {a, b, c})
        vis_HistoryEnd(x);
    for (vis_RProp* x : {ra, rb, rc})
        vis_RPropEnd(x);
}

// Runs twice with the same links, once with a complete dataset and once with one too short for its
// rows and columns.
TEST(LManHistory, ScalarsLoadAsScalarAndShortDatasetsDefineNothing)
{
    for (bool shortened : {false, true})
    {
        SCOPED_TRACE(shortened);
        World w;
        // The suffix 7 keeps these lists apart from the node set's list that the World has already
        // written.
        w.l.mem.put("INDX.NODE.T:7", 1, 2, 1, std::vector<int>({1, 2}));
        w.l.mem.put("HIST.STEP.T:7", 1, 2, 1, std::vector<int>({1, 2}));
        // Two rows by two columns need four values. In the shortened pass the dataset claims a
        // length of 3, which the load has to refuse.
        int idst = w.l.mem.put("HIST.D.N:3", 1, 2, 2, std::vector<float>({1, 2, 3, 4}),
                               shortened ? 3 : 4);
        vdm_DataFunAddAttribute(w.l.mem.df, idst, "DataType", 0, 3, "Scalars");
        // The two links name the datasets that give the node id of each row and the step id of
        // each column.
        vdm_DataFunAddAttribute(w.l.mem.df, idst, "Link.Index", 0, 3, "INDX.NODE.T:7");
        vdm_DataFunAddAttribute(w.l.mem.df, idst, "Link.Step", 0, 3, "HIST.STEP.T:7");
        vis_History* h = vis_HistoryBegin();
        vis_HistorySetObject(h, 2070, w.gf);
        vis_RProp* r = vis_RPropBegin();
        vis_RPropDef(r, 1, 0);
        vis_RPropSetDatasetIndex(r, idst);
        kittest::ReportCapture cap;
        vdm_LManLoadHistory(w.l.lm, h, r);
        int ns = 0, ne = 0, pt = 0, ct = 0, dt = -1;
        vis_HistoryInq(h, &ns, &ne, &pt, &ct, &dt);
        if (shortened)
        {
            EXPECT_EQ(vdm_LManError(w.l.lm), SYS_ERROR_VALUE);
            // The refusal comes before the history is defined, so no entities are left half
            // loaded.
            EXPECT_EQ(ne, 0);
        }
        else
        {
            EXPECT_EQ(vdm_LManError(w.l.lm), 0);
            EXPECT_EQ(dt, 0);
            float v = 0;
            // Node 2 at step 2 is the last row of the last column, hence the fourth value, 4.
            int id = 2;
            vis_HistoryData(h, 2, 1, &id, &v);
            EXPECT_EQ(v, 4.f);
        }
        vis_HistoryEnd(h);
        vis_RPropEnd(r);
    }
}

// One matrix layout to test. The label appears in failure messages, the type goes into the
// definition and decides which entries exist, and rows is the row count expected of the written
// dataset.
struct MatCase
{
    const char* what;
    int type;
    bool complex;
    int rows;
};

// Reduced matrices written and read again; a diagonal is written as one
// row, the layout the load reads.
TEST(LManRedMat, RoundTrips)
{
    const MatCase cases[] = {{"symmetric", 7, false, 3},
                             {"diagonal", 6, false, 1},
                             {"complex symmetric", 7, true, 3},
                             {"vector", 1, false, 1}};
    for (const MatCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Lib l;
        vis_RedMat* a = vis_RedMatBegin();
        vis_RedMatPre(a, 4);
        vis_RedMatDef(a, 3, c.type);
        // after the definition, which starts a matrix over as real
        if (c.complex)
            vis_RedMatSetComplexMode(a, 5);
        // Walks the upper triangle by column, so row i never exceeds column j.
        for (int j = 1; j <= 3; j++)
        {
            // Column j gets id 100 + j and tag j, which the save writes as the pairs 101 1, 102 2,
            // 103 3.
            vis_RedMatSetDof(a, j, 100 + j, j);
            for (int i = 1; i <= j; i++)
            {
                // A diagonal keeps the entries with i equal to j and a vector keeps row 1, so both
                // hold three values where a symmetric matrix holds six.
                if ((c.type == 6 && i != j) || (c.type == 1 && i != 1))
                    continue;
                // Entry (2, 3) gets 23 and -1.5. In a real matrix the second number is not kept,
                // and the check after loading expects 0 there.
                const double v[2] = {10.0 * i + j, -0.5 * j};
                vis_RedMatSetDatadv(a, i, j, v);
            }
        }
        vis_RProp* r = named("K_MAT.D:1");
        // Value 28 of the property carries the name under which the degrees of freedom are written
        // beside the matrix.
        vis_RPropSetValuec(r, 28, "DOF.D:1");
        vdm_LManSaveRedMat(l.lm, a, r);
        ASSERT_EQ(vdm_LManError(l.lm), 0);
        int idst = l.mem.find("K_MAT.D:1");
        ASSERT_GE(idst, 0);
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(l.lib(), idst, &d);
        EXPECT_EQ(d->nrow, c.rows);
        EXPECT_EQ(d->type, c.complex ? 7 : 4);
        EXPECT_EQ(l.mem.ints("DOF.D:1"), std::vector<int>({101, 1, 102, 2, 103, 3}));

        vis_RedMat* b = vis_RedMatBegin();
        vis_RProp* q = named("K_MAT.D:1");
        vdm_LManLoadRedMat(l.lm, b, q);
        ASSERT_EQ(vdm_LManError(l.lm), 0);
        int n = 0, t = 0;
        vis_RedMatInq(b, &n, &t);
        EXPECT_EQ(n, 3);
        EXPECT_EQ(t, c.type);
        int64_t na = 0, nb = 0;
        int pa = 0, pb = 0;
        // The second output is the number of parts per entry, 2 for complex and 1 for real. The
        // first must match between the saved and the loaded matrix.
        vis_RedMatNum(a, &na, &pa);
        vis_RedMatNum(b, &nb, &pb);
        EXPECT_EQ(na, nb);
        EXPECT_EQ(pa, c.complex ? 2 : 1);
        EXPECT_EQ(pb, pa);
        int mode = 0;
        vis_RedMatGetComplexMode(b, &mode);
        EXPECT_EQ(mode, c.complex ? 5 : 1);
        for (int j = 1; j <= 3; j++)
            for (int i = 1; i <= j; i++)
            {
                if ((c.type == 6 && i != j) || (c.type == 1 && i != 1))
                    continue;
                // Zeroed first, so that no leftover number can pass for an imaginary part.
                double y[2] = {0, 0};
                vis_RedMatDatadv(b, i, j, y);
                EXPECT_EQ(y[0], 10.0 * i + j) << i << "," << j;
                EXPECT_EQ(y[1], c.complex ? -0.5 * j : 0.0) << i << "," << j;
            }
        vis_RedMatEnd(a);
        vis_RedMatEnd(b);
        vis_RPropEnd(r);
        vis_RPropEnd(q);
    }
}

// Complex datasets another writer made, single and double precision: both
// parts of every value reach the matrix.
TEST(LManRedMat, ComplexDatasetsLoadBothParts)
{
    for (int type : {6, 7})
    {
        SCOPED_TRACE(type);
        Lib l;
        // a 2 x 2 symmetric matrix, column j holding rows 1..j
        const std::vector<double> pairs = {1, -1, 2, -2, 3, -3};
        // Type 6 holds single precision pairs and type 7 double precision ones. The same six
        // numbers serve both.
        int idst = type == 6 ? l.mem.put("K_MAT.D:1", 2, 2, 6,
                                         std::vector<float>(pairs.begin(), pairs.end()))
                             : l.mem.put("K_MAT.D:1", 2, 2, 7, pairs);
        // Without this attribute the load refuses the dataset, as the last test here shows.
        vdm_DataFunAddAttribute(l.mem.df, idst, "DataType", 0, 3, "SymmetricMatrix");
        vis_RedMat* b = vis_RedMatBegin();
        vis_RProp* q = named("K_MAT.D:1");
        vdm_LManLoadRedMat(l.lm, b, q);
        ASSERT_EQ(vdm_LManError(l.lm), 0);
        int pre = 0;
        vis_RedMatGetPre(b, &pre);
        // The matrix takes its precision from the dataset: 2 for single, 4 for double.
        EXPECT_EQ(pre, type == 6 ? 2 : 4);
        // Where the three stored pairs belong: column 1 has one row, column 2 has two. Pair k
        // holds k + 1 and its negative.
        const int at[3][2] = {{1, 1}, {1, 2}, {2, 2}};
        for (int k = 0; k < 3; k++)
        {
            double y[2] = {0, 0};
            vis_RedMatDatadv(b, at[k][0], at[k][1], y);
            EXPECT_EQ(y[0], k + 1.0) << k;
            EXPECT_EQ(y[1], -(k + 1.0)) << k;
        }
        vis_RedMatEnd(b);
        vis_RPropEnd(q);
    }
}

// Three refusals in a row with one matrix object: no type attribute, no such dataset, and a
// property whose result type cannot be saved.
TEST(LManRedMat, Refusals)
{
    Lib l;
    kittest::ReportCapture cap;
    // Stored without attributes, so the name is found but nothing says what kind of matrix the
    // three values form.
    l.mem.put("K_MAT.D:1", 1, 3, 4, std::vector<double>({1, 2, 3}));
    vis_RedMat* b = vis_RedMatBegin();
    vis_RProp* q = named("K_MAT.D:1");
    vdm_LManLoadRedMat(l.lm, b, q);
    EXPECT_EQ(vdm_LManError(l.lm), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "Missing DataType attribute");
    vis_RProp* r = named("K_MAT.D:2");
    vdm_LManLoadRedMat(l.lm, b, r);
    EXPECT_EQ(vdm_LManError(l.lm), SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports().back().text, "Dataset not found= K_MAT.D:2");
    vis_RProp* none = vis_RPropBegin();
    // This property is defined but names no dataset. The save rejects it by its result type, which
    // it reports as -1.
    vis_RPropDef(none, 10, 0);
    vdm_LManSaveRedMat(l.lm, b, none);
    EXPECT_EQ(vdm_LManError(l.lm), SYS_ERROR_ENUM);
    EXPECT_EQ(cap.reports().back().text, "Result type= -1");
    vis_RedMatEnd(b);
    for (vis_RProp* x : {q, r, none})
        vis_RPropEnd(x);
}
} // namespace test_lman_hist
