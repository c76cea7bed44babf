/*
 * Builds a small demo mesh in which the listed elements carry one or two values per association
 * type, sends it through a library and compares what comes back. One table drives both the writing
 * of the values and the check, so a row added there is covered by both tests. One test saves to a
 * memory library and loads the mesh alone; the other writes a native file and loads a whole model
 * through the library manager. Both want zero error codes, an empty report capture and equal value
 * lists in the source and the loaded mesh.
 */
#include "kit/kit_test_util.h"
#include "kit/vdm/natlib_fixture.h"
#include "vdm_datafun.h"
#include "vdm_library.h"
#include "vdm_lman.h"
#include "vdm_meshload.h"
#include "vdm_modelsave.h"
#include "vdm_natlib.h"
#include "vis_connect.h"
#include "vis_connectmesh.h"
#include "vis_model.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace test_vdm_elemsecondvalues
{
/* Element values beyond the first, user ids and element types among them,
   saved and loaded back: every element keeps all of its values. */

struct Given
{
    int type;
    int elem;
    std::vector<int> values;
};

// Each row is association type, element number and values in stored order. A row needs at least
// one value, since mesh() reads values[0], and element 4 must stay out of type 10 because
// expectKept wants its default number.
const std::vector<Given>& given()
{
    static const std::vector<Given> rows = {
        {10, 1, {101}},      {10, 2, {102, 555}}, {10, 3, {103}}, /* user ids */
        {0, 1, {7}},         {0, 2, {8, 9}},                      /* element types */
        {3, 2, {4, 5}},                                           /* part ids */
    };
    return rows;
}

vis_Connect* mesh()
{
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDemo(c, 1, 7, 3, 3, 3, 1.0);
    for (const Given& g : given())
    {
        // The first value is set and the later ones are added after it: {102, 555} is a set of
        // 102, then an add of 555.
        vis_ConnectSetElemAssoc(c, g.type, g.elem, g.values[0]);
        for (size_t k = 1; k < g.values.size(); k++)
            vis_ConnectAddElemAssoc(c, g.type, g.elem, g.values[k]);
    }
    return c;
}

std::vector<int> all(vis_Connect* c, int type, int elem)
{
    // Room for 16 values; the rows in the table hold two at most.
    int num = 0, v[16] = {0};
    vis_ConnectAllElemAssoc(c, type, elem, &num, v);
    return std::vector<int>(v, v + num);
}

void expectKept(vis_Connect* c, vis_Connect* back)
{
    ASSERT_NE(back, nullptr);
    for (const Given& g : given())
    {
        SCOPED_TRACE("type " + std::to_string(g.type) + " element " + std::to_string(g.elem));
        EXPECT_EQ(all(c, g.type, g.elem), g.values);
        EXPECT_EQ(all(back, g.type, g.elem), g.values);
    }
    /* an element without a user id still answers its own number */
    EXPECT_EQ(all(back, 10, 4), std::vector<int>{4});
}

TEST(VdmElemSecondValues, MemoryLibraryKeepsEveryValue)
{
    kittest::ReportCapture cap;
    vis_Connect* c = mesh();
    natlib::MemLib m;
    vis_Model* model = vis_ModelBegin();
    vis_ModelSetObject(model, VIS_CONNECT, c);
    int ierr = -1;
    vdm_DataFunWriteModelDatasets(model, 0, 0, m.df, "save", &ierr);
    EXPECT_EQ(ierr, 0);
    vis_ModelEnd(model);
    /* the second values lie beside the first ones */
    EXPECT_GE(m.find("EID.E"), 0);
    EXPECT_GE(m.find("EID.E:1"), 0);
    EXPECT_GE(m.find("ELEM.TYPE.E:1"), 0);

    vis_Connect* back = nullptr;
    ierr = -1;
    vdm_LibraryLoadConnect(m.df, m.lib(), 0, &back, "load", &ierr, 0);
    EXPECT_EQ(ierr, 0);
    expectKept(c, back);
    EXPECT_TRUE(cap.reports().empty());
    vis_ConnectEnd(back);
    vis_ConnectEnd(c);
}

TEST(VdmElemSecondValues, NativeFileKeepsEveryValue)
{
    kittest::ReportCapture cap;
    vis_Connect* c = mesh();
    const std::string path = ::testing::TempDir() + "elem_second_values.vdm";
    // Clears a file left by an earlier run before the writer starts.
    std::remove(path.c_str());
    vdm_NatLibWriteConnect(c, path.c_str());

    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_NatLib* nat = vdm_NatLibBegin();
    vdm_NatLibDataFun(nat, df);
    vdm_DataFunOpen(df, 0, path.c_str(), VDM_NATIVE);
    ASSERT_EQ(vdm_DataFunError(df), 0);
    vdm_LMan* lm = vdm_LManBegin();
    vdm_LManSetObject(lm, 6003, df);
    vis_Model* m = vis_ModelBegin();
    vdm_LManLoadModel(lm, m);
    EXPECT_EQ(vdm_LManError(lm), 0);
    vis_Connect* back = nullptr;
    vis_ModelGetObject(m, 2080, (void**)&back);
    expectKept(c, back);
    EXPECT_TRUE(cap.reports().empty());
    vis_ModelFreeObjects(m);
    vis_ModelEnd(m);
    vdm_LManEnd(lm);
    vdm_DataFunClose(df);
    vdm_NatLibEnd(nat);
    vdm_DataFunEnd(df);
    vis_ConnectEnd(c);
    std::remove(path.c_str());
}
} // namespace test_vdm_elemsecondvalues
