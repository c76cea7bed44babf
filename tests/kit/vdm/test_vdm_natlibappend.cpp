// Files appended to a native library are given the library's own mesh: a
// Fluent data file appended to the native library that holds its case's
// mesh reads its fields on that mesh.
#include "common/corvex_test_env.h"
#include "kit/kit_test_util.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_fluentlib.h"
#include "vdm_lman.h"
#include "vdm_natlib.h"
#include "vis_connect.h"
#include "vis_model.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace test_vdm_natlibappend
{
using kittest::ReportCapture;

// The case's mesh as the library manager loads it, saved as a new native
// library at path.
void SaveCaseMesh(const std::string& cas, const std::string& path)
{
    vdm_FLUENTLib* fl = vdm_FLUENTLibBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_LMan* lman = vdm_LManBegin();
    vis_Model* model = vis_ModelBegin();
    vdm_FLUENTLibDataFun(fl, df);
    vdm_LManSetObject(lman, VDM_DATAFUN, df);
    vdm_DataFunOpen(df, 0, cas.c_str(), VDM_FLUENT_LIBTYPE);
    ASSERT_EQ(vdm_DataFunError(df), 0);
    vdm_LManLoadModel(lman, model);
    ASSERT_EQ(vdm_LManError(lman), 0);
    vis_Connect* c = nullptr;
    vis_ModelGetObject(model, 2080, (void**)&c);
    ASSERT_NE(c, nullptr);
    vdm_NatLibWriteConnect(c, path.c_str());
    vdm_DataFunClose(df);
    vis_ModelFreeObjects(model);
    vis_ModelEnd(model);
    vdm_LManEnd(lman);
    vdm_DataFunEnd(df);
    vdm_FLUENTLibEnd(fl);
}

struct NatLib
{
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_NatLib* nat = vdm_NatLibBegin();
    NatLib() { vdm_NatLibDataFun(nat, df); }
    ~NatLib()
    {
        vdm_NatLibEnd(nat);
        vdm_DataFunEnd(df);
    }
    NatLib(const NatLib&) = delete;
    NatLib& operator=(const NatLib&) = delete;

    int num()
    {
        int n = 0;
        vdm_DataFunNumDataset(df, &n);
        return n;
    }
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (int i = 0; i < num(); i++)
        {
            char name[256] = "";
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_DataFunInqDataset(df, i, name, &lrec, &nrow, &ncol, &type);
            out.push_back(name);
        }
        return out;
    }
    // the values of the first dataset whose name begins with prefix
    std::vector<float> read(const std::string& prefix)
    {
        std::vector<std::string> all = names();
        for (int i = 0; i < (int)all.size(); i++)
        {
            if (all[(size_t)i].compare(0, prefix.size(), prefix) != 0)
                continue;
            char name[256] = "";
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_DataFunInqDataset(df, i, name, &lrec, &nrow, &ncol, &type);
            if (type != SYS_SINGLE)
                return {};
            std::vector<float> v((size_t)lrec);
            vdm_DataFunReadDataset(df, i, v.data());
            if (vdm_DataFunError(df))
                return {};
            return v;
        }
        return {};
    }
};

// The two-zone case's mesh saved as a native library in a folder of the
// test's own, and the data file that goes with it.
struct CaseLibrary
{
    corvex_test::TempFolder tmp;
    const std::string dat = corvex_test::DataPath("fluent/two-zones.dat");
    const std::string lib = tmp.Path("two-zones.vdm");
    explicit CaseLibrary(const char* folder) : tmp(folder)
    {
        SaveCaseMesh(corvex_test::DataPath("fluent/two-zones.cas"), lib);
    }
};

TEST(VdmNatLibAppend, FluentDataOnTheMeshOfItsCaseHeldInTheLibrary)
{
    CaseLibrary files("natlibappend");
    const std::string& dat = files.dat;
    const std::string& lib = files.lib;
    corvex_test::TempFolder& tmp = files.tmp;

    ReportCapture cap;
    NatLib n;
    vdm_DataFunSetStatus(n.df, 1);
    vdm_DataFunOpen(n.df, 0, lib.c_str(), VDM_NATIVE);
    ASSERT_EQ(vdm_DataFunError(n.df), 0);
    const int own = n.num();
    ASSERT_GT(own, 0);
    vdm_DataFunAppend(n.df, dat.c_str(), VDM_FLUENT_LIBTYPE);
    ASSERT_EQ(vdm_DataFunError(n.df), 0)
        << (cap.reports().empty() ? std::string() : cap.reports().back().text);
    EXPECT_TRUE(cap.reports().empty()) << cap.reports().front().text;
    ASSERT_GT(n.num(), own);

    // two-zones.expected.json: the pressure and the temperature of cell zone 2
    // (cells 1 to 4) and of cell zone 5 (cells 5 to 8)
    const std::vector<float> pressure = n.read("PRES.E");
    const std::vector<float> temperature = n.read("TEMP.E");
    EXPECT_EQ(pressure, std::vector<float>({101, 102, 103, 104, 105, 106, 107, 108}))
        << ::testing::PrintToString(n.names());
    EXPECT_EQ(temperature, std::vector<float>({301, 302, 303, 304, 305, 306, 307, 308}));
    // the library's own datasets still read from the file
    int nodes = 0;
    vdm_DataFunGetNumEntities(n.df, 1, &nodes);
    EXPECT_EQ(nodes, 27);

    // a file that does not open is refused with its name; the library keeps
    // what it had
    const int before = n.num();
    const std::string missing = tmp.Path("missing.dat");
    vdm_DataFunAppend(n.df, missing.c_str(), VDM_FLUENT_LIBTYPE);
    EXPECT_NE(vdm_DataFunError(n.df), 0);
    ASSERT_FALSE(cap.reports().empty());
    EXPECT_EQ(cap.reports().back().name, "vdm_NatLibAppend");
    EXPECT_EQ(cap.reports().back().text, "filename= " + missing);
    EXPECT_EQ(n.num(), before);
    EXPECT_EQ(n.read("TEMP.E"), temperature);

    vdm_DataFunClose(n.df);
    EXPECT_EQ(vdm_DataFunError(n.df), 0);
    vdm_DataFunAppend(n.df, dat.c_str(), VDM_FLUENT_LIBTYPE);
    EXPECT_EQ(vdm_DataFunError(n.df), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "Library not open");
}

// Every dataset of the library read whole: name, then the bytes, or the
// read's error code instead of the bytes.
std::vector<std::pair<std::string, std::vector<unsigned char>>> ReadAll(NatLib& n)
{
    std::vector<std::pair<std::string, std::vector<unsigned char>>> out;
    for (int i = 0; i < n.num(); i++)
    {
        char name[256] = "";
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DataFunInqDataset(n.df, i, name, &lrec, &nrow, &ncol, &type);
        std::vector<unsigned char> v((size_t)(lrec * vdm_DataTypeSize(type)) + 1, 0);
        vdm_DataFunReadDataset(n.df, i, v.data());
        if (int e = vdm_DataFunError(n.df))
            v.assign(1, (unsigned char)e);
        out.emplace_back(name, v);
    }
    return out;
}

// A library opened for update with a data file appended: a new dataset
// would take the index the first appended dataset holds, so it is refused;
// the appended datasets still read and Close writes only the library's own.
TEST(VdmNatLibAppend, DefinitionAfterAppendIsRefusedAndTheFileStaysWhole)
{
    CaseLibrary files("natlibappenddef");
    const std::string& dat = files.dat;
    const std::string& lib = files.lib;

    std::vector<std::pair<std::string, std::vector<unsigned char>>> own;
    {
        NatLib n;
        vdm_DataFunSetStatus(n.df, 1);
        vdm_DataFunOpen(n.df, 0, lib.c_str(), VDM_NATIVE);
        ASSERT_EQ(vdm_DataFunError(n.df), 0);
        own = ReadAll(n);
        vdm_DataFunClose(n.df);
    }
    ASSERT_FALSE(own.empty());

    ReportCapture cap;
    {
        NatLib n;
        vdm_DataFunSetStatus(n.df, 3);
        vdm_DataFunOpen(n.df, 0, lib.c_str(), VDM_NATIVE);
        ASSERT_EQ(vdm_DataFunError(n.df), 0);
        ASSERT_EQ(n.num(), (int)own.size());
        vdm_DataFunAppend(n.df, dat.c_str(), VDM_FLUENT_LIBTYPE);
        ASSERT_EQ(vdm_DataFunError(n.df), 0);
        const int visible = n.num();
        ASSERT_GT(visible, (int)own.size());
        const std::string first = n.names()[own.size()];

        int idx = 99;
        vdm_DataFunDefDataset(n.df, "MYDATA.T", 3, 3, 1, SYS_SINGLE, &idx);
        EXPECT_EQ(vdm_DataFunError(n.df), SYS_ERROR_OPERATION);
        EXPECT_EQ(idx, -1);
        ASSERT_FALSE(cap.reports().empty());
        EXPECT_EQ(cap.reports().back().name, "vdm_NatLibDefDataset");
        EXPECT_EQ(cap.reports().back().text, "Datasets cannot be defined after Append");
        EXPECT_EQ(n.num(), visible);
        // the first appended dataset keeps its index, its name and its values
        EXPECT_EQ(n.names()[own.size()], first);
        EXPECT_EQ(n.read("PRES.E"), std::vector<float>({101, 102, 103, 104, 105, 106, 107, 108}));
        const float v[3] = {1, 2, 3};
        vdm_DataFunWriteDataset(n.df, (int)own.size(), v);
        EXPECT_NE(vdm_DataFunError(n.df), 0);

        cap.clear();
        vdm_DataFunClose(n.df);
        EXPECT_EQ(vdm_DataFunError(n.df), 0);
        EXPECT_TRUE(cap.reports().empty()) << cap.reports().front().text;
    }

    // the file holds its own datasets as before, each one reading
    NatLib n;
    vdm_DataFunSetStatus(n.df, 1);
    vdm_DataFunOpen(n.df, 0, lib.c_str(), VDM_NATIVE);
    ASSERT_EQ(vdm_DataFunError(n.df), 0);
    EXPECT_EQ(ReadAll(n), own);
}
} // namespace test_vdm_natlibappend
