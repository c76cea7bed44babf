/*
 * Checks a reduced matrix through its C interface: which positions a layout stores, how values are
 * read back and which calls are refused. A typical test begins an object, defines its size and
 * type, sets entries by 1-based row and column, reads them back and ends the object. Refusals are
 * seen as reports gathered by a ReportCapture, which must exist before the call whose report is
 * read. Row sizes, where used, come before the first value because they fix the layout.
 */
#include "kit/kit_test_util.h"
#include "vis_redmat.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <string>

namespace test_redmat
{
using kittest::ReportCapture;

TEST(RedMat, DenseSymmetricTakesTheUpperTriangle)
{
    ReportCapture rc;
    vis_RedMat* m = vis_RedMatBegin();
    vis_RedMatDef(m, 3, 7);
    double v = 4.0;
    // Position (2, 1) lies below the diagonal. Without row sizes a type 7 matrix takes only j >=
    // i, so this call is reported.
    vis_RedMatSetDatadv(m, 2, 1, &v);
    ASSERT_EQ(rc.reports().size(), 1u);
    EXPECT_EQ(rc.reports()[0].code, SYS_ERROR_VALUE);
    EXPECT_EQ(rc.reports()[0].text, "i= 2, j= 1");
    vis_RedMatSetDatadv(m, 1, 2, &v);
    int64_t num = 0;
    int per = 0;
    vis_RedMatNum(m, &num, &per);
    // The upper triangle of three rows holds 3 + 2 + 1 = 6 entries, counted whether they were set
    // or not.
    EXPECT_EQ(num, 6);
    EXPECT_EQ(per, 1);
    double k = 0;
    // Entries are numbered along the rows: (1, 1) is entry 1 and (1, 2) is entry 2, which received
    // the 4.0.
    vis_RedMatIthdv(m, 2, &k);
    EXPECT_EQ(k, 4.0);
    double r = -1;
    vis_RedMatDatadv(m, 2, 3, &r);
    EXPECT_EQ(r, 0.0);
    int flag = -1;
    vis_RedMatSparseFlag(m, &flag);
    EXPECT_EQ(flag, 0);
    vis_RedMatEnd(m);
}

TEST(RedMat, RowSizesLayOutASparseLowerTriangle)
{
    ReportCapture rc;
    vis_RedMat* m = vis_RedMatBegin();
    vis_RedMatDef(m, 3, 7);
    // Row 2 of a lower triangle has only columns 1 and 2, so a size of 3 is refused.
    vis_RedMatSetDataSize(m, 2, 3);
    EXPECT_EQ(rc.reports().back().text, "i= 2, size= 3");
    vis_RedMatSetDataSize(m, 1, 1);
    vis_RedMatSetDataSize(m, 2, 2);
    vis_RedMatSetDataSize(m, 3, 1);
    double v[4] = {1, 2, 3, 4};
    // The sizes 1 + 2 + 1 give the four entries counted below. Setting the first value also closes
    // the layout: the later size call for row 3 is refused.
    vis_RedMatSetDatadv(m, 1, 1, &v[0]);
    int64_t num = 0;
    int per = 0;
    vis_RedMatNum(m, &num, &per);
    EXPECT_EQ(num, 4);
    rc.clear();
    // Row 1 was sized for one entry and already holds it, so setting the same position again
    // counts as one too many, not as an overwrite.
    vis_RedMatSetDatadv(m, 1, 1, &v[1]);
    ASSERT_EQ(rc.reports().size(), 1u);
    EXPECT_EQ(rc.reports()[0].text, "size for row= 1 exceeded");
    vis_RedMatSetDataSize(m, 3, 1);
    EXPECT_EQ(rc.reports().back().text, "SetData already called");
    vis_RedMatSetDatadv(m, 2, 1, &v[1]);
    vis_RedMatSetDatadv(m, 2, 2, &v[2]);
    vis_RedMatSetDatadv(m, 3, 1, &v[3]);
    double r = -1;
    // Column 3 of row 3 has no stored entry either; an unstored position such as (3, 2) reads as
    // zero without a report.
    vis_RedMatDatadv(m, 3, 2, &r);
    EXPECT_EQ(r, 0.0);
    vis_RedMatDatadv(m, 2, 2, &r);
    EXPECT_EQ(r, 3.0);
    vis_RedMatDatadv(m, 3, 1, &r);
    EXPECT_EQ(r, 4.0);
    int n = 0, cols[3] = {};
    vis_RedMatDataCols(m, 2, &n, cols);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(cols[1], 2);
    int flag = 0;
    vis_RedMatSparseFlag(m, &flag);
    EXPECT_EQ(flag, 1);
    vis_RedMatEnd(m);
}

// a row is searched as a sorted list, so its columns must rise
TEST(RedMat, OutOfOrderOrRepeatedColumnIsRefused)
{
    ReportCapture rc;
    vis_RedMat* m = vis_RedMatBegin();
    vis_RedMatDef(m, 3, 7);
    vis_RedMatSetDataSize(m, 3, 3);
    double v[3] = {7, 8, 9};
    // Row 3 has room for three entries, so the two refusals below come from the column order and
    // not from a full row.
    vis_RedMatSetDatadv(m, 3, 2, &v[0]);
    rc.clear();
    vis_RedMatSetDatadv(m, 3, 1, &v[1]);
    ASSERT_EQ(rc.reports().size(), 1u);
    EXPECT_EQ(rc.reports()[0].text, "i= 3, j= 1");
    vis_RedMatSetDatadv(m, 3, 2, &v[1]);
    EXPECT_EQ(rc.reports().back().text, "i= 3, j= 2");
    // Had both refused calls taken a place, the row of three would now be full and column 3 could
    // not be stored.
    vis_RedMatSetDatadv(m, 3, 3, &v[2]);
    double r = 0;
    vis_RedMatDatadv(m, 3, 2, &r);
    EXPECT_EQ(r, 7.0);
    vis_RedMatDatadv(m, 3, 3, &r);
    EXPECT_EQ(r, 9.0);
    vis_RedMatDatadv(m, 3, 1, &r);
    EXPECT_EQ(r, 0.0);
    vis_RedMatEnd(m);
}

TEST(RedMat, ComplexModes)
{
    vis_RedMat* m = vis_RedMatBegin();
    vis_RedMatPre(m, 2);
    vis_RedMatDef(m, 2, 8);
    vis_RedMatSetComplexMode(m, 5);
    float in[2] = {1.0f, 2.0f};
    vis_RedMatSetData(m, 1, 1, in);
    double out[2] = {0, 0};
    // Mode 5 moves both parts of the value, so the output needs room for two doubles.
    vis_RedMatDatadv(m, 1, 1, out);
    EXPECT_EQ(out[0], 1.0);
    EXPECT_EQ(out[1], 2.0);
    int64_t num = 0;
    int per = 0;
    vis_RedMatNum(m, &num, &per);
    EXPECT_EQ(num, 4);
    EXPECT_EQ(per, 2);
    // The mode may change after data is stored. In mode 3 a read gives one double, the second part
    // of the stored pair.
    vis_RedMatSetComplexMode(m, 3);
    double k = 0;
    vis_RedMatIthdv(m, 1, &k);
    EXPECT_EQ(k, 2.0);
    ReportCapture rc;
    vis_RedMatSetComplexMode(m, 6);
    EXPECT_EQ(rc.reports().back().text, "complexmode= 6");
    int mode = 0;
    vis_RedMatGetComplexMode(m, &mode);
    EXPECT_EQ(mode, 3);
    vis_RedMatEnd(m);
}

TEST(RedMat, ArgumentsAndDofs)
{
    ReportCapture rc;
    vis_RedMat* m = vis_RedMatBegin();
    double v = 1;
    vis_RedMatSetDatadv(m, 1, 1, &v);
    EXPECT_EQ(rc.reports().back().text, "vis_RedMatDef not called");
    vis_RedMatDef(m, 0, 7);
    EXPECT_EQ(rc.reports().back().text, "ndofs= 0");
    vis_RedMatDef(m, 2, 5);
    EXPECT_EQ(rc.reports().back().text, "type= 5");
    vis_RedMatDef(m, 2, 8);
    vis_RedMatSetDataSize(m, 1, 1);
    EXPECT_EQ(rc.reports().back().text, "Only supported for MATRIX");
    vis_RedMatSetDof(m, 2, 101, 3);
    int eid = 0, code = 0;
    // A dof query before the first value gets the same report as a missing definition; once a
    // value is set, the same query succeeds.
    vis_RedMatDof(m, 2, &eid, &code);
    EXPECT_EQ(rc.reports().back().text, "vis_RedMatDef not called");
    vis_RedMatSetDatadv(m, 2, 1, &v);
    vis_RedMatDof(m, 2, &eid, &code);
    EXPECT_EQ(eid, 101);
    EXPECT_EQ(code, 3);
    vis_RedMatDof(m, 3, &eid, &code);
    EXPECT_EQ(rc.reports().back().text, "dof= 3");
    // Two rows of type 8 hold 2 * 2 = 4 entries, so entry 5 is out of range.
    vis_RedMatIthdv(m, 5, &v);
    EXPECT_EQ(rc.reports().back().text, "i= 5");
    vis_RedMatEnd(m);
}

TEST(RedMat, PrintDiagonal)
{
    kittest::ErrorFileCapture out;
    vis_RedMat* m = vis_RedMatBegin();
    vis_RedMatDef(m, 2, 6);
    double v = 2.5;
    vis_RedMatSetDatadv(m, 2, 2, &v);
    vis_RedMatPrint(m);
    // Type 6 prints only the diagonal, and the entry that was never set still appears, as zero.
    EXPECT_EQ(out.text(), "\n RedMat Object:\n prec     = 4\n ndofs    = 2\n type     = 6\n"
                          " i=        1, j=        1, v=  0.0000e+00\n"
                          " i=        2, j=        2, v=  2.5000e+00\n");
    vis_RedMatEnd(m);
}
} // namespace test_redmat
