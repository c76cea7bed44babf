/*
 * Runs the class-form readers and library manager and checks that they behave like the plain
 * calls. Ansys and Abaqus files are opened through a function table by both forms, and the counts
 * must agree. The Fluent, PAM-CRASH and manager tests look at error codes together with the text
 * of the last captured report. A reader fills the table before the open and has to outlive its
 * use, since the table refers back to it.
 */
#include "corvex_test_env.h"
#include "kit/kit_test_util.h"
#include "vdm_classes.h"
#include "vdm_readerclasses.h"
#include "vis_connect.h"
#include "vis_model.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <type_traits>

// A class form is handed over as a pointer to the plain type, so it must keep the same size. These
// checks stop the build as soon as a data member makes one larger.
static_assert(sizeof(vdmx::vdm_LMan) == sizeof(::vdm_LMan), "no added members");
static_assert(sizeof(vdmx::vdm_ANSLib) == sizeof(::vdm_ANSLib), "no added members");
static_assert(sizeof(vdmx::vdm_ANSFil) == sizeof(::vdm_ANSFil), "no added members");
static_assert(sizeof(vdmx::vdm_ABAFil) == sizeof(::vdm_ABAFil), "no added members");
static_assert(sizeof(vdmx::vdm_FLUENTLib) == sizeof(::vdm_FLUENTLib), "no added members");
static_assert(sizeof(vdmx::vdm_PAMLib) == sizeof(::vdm_PAMLib), "no added members");
static_assert(!std::is_polymorphic<vdmx::vdm_ABAFil>::value, "no virtual functions");

namespace test_vdm_readerclasses
{
struct Opened
{
    // The error starts at -1, so a result that was never filled in cannot pass for a successful
    // open.
    int err = -1, numds = 0, nodes = 0, elems = 0;
};

// Opens the file through a function table over the given reader and loads
// its model through a class-form library manager.
Opened openThroughTable(::vdm_DataFun* df, const std::string& path, int libtype)
{
    Opened o;
    vdm_DataFunOpen(df, 0, path.c_str(), libtype);
    o.err = vdm_DataFunError(df);
    // After a failed open the counts stay 0 and no model is loaded.
    if (o.err)
        return o;
    vdm_DataFunNumDataset(df, &o.numds);
    vdmx::vdm_LMan* lm = new vdmx::vdm_LMan;
    // The manager needs the table before LoadModel; without it the load is refused, as a later
    // test shows.
    lm->SetObject(VDM_DATAFUN, df);
    vis_Model* m = vis_ModelBegin();
    lm->LoadModel(m);
    EXPECT_EQ(lm->Error(), 0);
    vis_Connect* c = nullptr;
    vis_ModelGetObject(m, 2080, (void**)&c);
    // A model without this object leaves c null, and both counts then stay 0.
    if (c)
    {
        vis_ConnectNumber(c, 1, &o.nodes);
        vis_ConnectNumber(c, 4, &o.elems);
    }
    // The loaded objects are freed while the model can still reach them; ending the model comes
    // after.
    vis_ModelFreeObjects(m);
    vis_ModelEnd(m);
    delete lm;
    vdm_DataFunClose(df);
    return o;
}

// A reader made with new and filled by its DataFun method opens a file
// through the table like one made with Begin.
TEST(VdmReaderClasses, ClassFormReadersOpenLikeBeginMadeOnes)
{
    struct Case
    {
        std::string file;
        int libtype;
    };
    const Case cases[] = {
        {corvex_test::DataPath("abaqus/") + "hex_C3D8.inp", VDM_ABAFIL_TYPE},
        {corvex_test::DataPath("ansys/") + "beam44.rst", VDM_ANSLIB_TYPE},
        {corvex_test::DataPath("ansys/") + "hypermesh.cdb", VDM_ANSFIL_TYPE},
    };
    for (const Case& k : cases)
    {
        // Each form gets its own table, so the second reader cannot pass on functions left behind
        // by the first.
        vdmx::vdm_DataFun* df = new vdmx::vdm_DataFun;
        ::vdm_DataFun* plain = vdm_DataFunBegin();
        Opened viaClass, viaBegin;
        if (k.libtype == VDM_ABAFIL_TYPE)
        {
            vdmx::vdm_ABAFil* r = new vdmx::vdm_ABAFil;
            r->DataFun(df);
            viaClass = openThroughTable(df, k.file, k.libtype);
            // The reader goes only after the helper has closed the file through the table. Objects
            // made with new are deleted, those from Begin go to their End call.
            delete r;
            ::vdm_ABAFil* b = vdm_ABAFilBegin();
            vdm_ABAFilDataFun(b, plain);
            viaBegin = openThroughTable(plain, k.file, k.libtype);
            vdm_ABAFilEnd(b);
        }
        else if (k.libtype == VDM_ANSLIB_TYPE)
        {
            vdmx::vdm_ANSLib* r = new vdmx::vdm_ANSLib;
            r->DataFun(df);
            viaClass = openThroughTable(df, k.file, k.libtype);
            delete r;
            ::vdm_ANSLib* b = vdm_ANSLibBegin();
            vdm_ANSLibDataFun(b, plain);
            viaBegin = openThroughTable(plain, k.file, k.libtype);
            vdm_ANSLibEnd(b);
        }
        else
        {
            vdmx::vdm_ANSFil* r = new vdmx::vdm_ANSFil;
            r->DataFun(df);
            viaClass = openThroughTable(df, k.file, k.libtype);
            delete r;
            ::vdm_ANSFil* b = vdm_ANSFilBegin();
            vdm_ANSFilDataFun(b, plain);
            viaBegin = openThroughTable(plain, k.file, k.libtype);
            vdm_ANSFilEnd(b);
        }
        EXPECT_EQ(viaClass.err, 0) << k.file;
        // The comparisons below would also hold for two empty results, so the class form must
        // first show datasets and nodes of its own.
        EXPECT_GT(viaClass.numds, 0) << k.file;
        EXPECT_GT(viaClass.nodes, 0) << k.file;
        EXPECT_EQ(viaClass.numds, viaBegin.numds) << k.file;
        EXPECT_EQ(viaClass.nodes, viaBegin.nodes) << k.file;
        EXPECT_EQ(viaClass.elems, viaBegin.elems) << k.file;
        delete df;
        vdm_DataFunEnd(plain);
    }
}

// The class form of the Fluent reader offers the progress text (slot 29),
// the lent mesh (refused once a file is open) and the file's reopening.
TEST(VdmReaderClasses, FluentClassFormGivesProgressTextAndTakesAMesh)
{
    kittest::ReportCapture cap;
    corvex_test::TempFolder tmp("readerclasses");
    const std::string cas = tmp.Path("m.cas");
    {
        // The inner block writes and closes the file before the reader opens it; binary mode keeps
        // the line ends as given. The mesh has four nodes, one cell and four triangles, each with
        // cell 1 on one side and 0 on the other.
        FILE* f = std::fopen(cas.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("(0 \"one tetrahedron\")\n(2 3)\n(10 (0 1 4 0))\n(12 (0 1 1 0))\n"
                   "(13 (0 1 4 0))\n(10 (1 1 4 1 3)(\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n))\n"
                   "(12 (2 1 1 1 2))\n(13 (3 1 4 3 3)(\n1 3 2 1 0\n1 2 4 1 0\n2 3 4 1 0\n"
                   "1 4 3 1 0\n))\n(45 (2 fluid fluid)())\n(45 (3 wall wall)())\n",
                   f);
        std::fclose(f);
    }
    vdmx::vdm_FLUENTLib* r = new vdmx::vdm_FLUENTLib;
    r->Open(0, cas.c_str(), VDM_FLUENT_LIBTYPE);
    ASSERT_EQ(r->Error(), 0);
    char text[300] = "";
    r->GetString(2, text);
    EXPECT_EQ(std::string(text).compare(0, 5, "pass "), 0) << text;
    // Type 7 is not a known text, so the call must set an error and name the number in its report.
    r->GetString(7, text);
    EXPECT_EQ(r->Error(), SYS_ERROR_ENUM);
    ASSERT_FALSE(cap.reports().empty());
    EXPECT_EQ(cap.reports().back().text, "type= 7");
    vis_Connect* mine = vis_ConnectBegin();
    // The reader already has its mesh once the file is open, so it refuses this one. The object
    // stays with the test, which ends it itself.
    r->SetConnect(mine);
    EXPECT_EQ(r->Error(), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "Connect previously set");
    // CloseFile and OpenFile leave the reader in place, unlike Close, so the node count must still
    // be 4 after the pair.
    r->CloseFile();
    r->OpenFile();
    int nodes = 0;
    r->GetNumEntities(1, &nodes);
    EXPECT_EQ(nodes, 4);
    r->Close();
    delete r;
    vis_ConnectEnd(mine);
}

// The class-form manager keeps the manager's refusals.
TEST(VdmReaderClasses, ClassFormManagerRefusesAsTheKitDoes)
{
    kittest::ReportCapture cap;
    vdmx::vdm_LMan* lm = new vdmx::vdm_LMan;
    // A type other than VDM_DATAFUN is refused. The manager is left without a table, which is what
    // makes the LoadModel below fail with a null object.
    lm->SetObject(2070, nullptr);
    EXPECT_EQ(lm->Error(), SYS_ERROR_OBJECTTYPE);
    ASSERT_FALSE(cap.reports().empty());
    EXPECT_EQ(cap.reports().back().text, "objecttype= 2070");
    vis_Model* m = vis_ModelBegin();
    lm->LoadModel(m);
    EXPECT_EQ(lm->Error(), SYS_ERROR_NULLOBJECT);
    EXPECT_EQ(cap.reports().back().text, "DataFun object");
    vis_ModelEnd(m);
    delete lm;
}
// The PAM-CRASH class form fills a table whose open says, for each library
// type, which support is missing; a cleared table holds nothing again.
TEST(VdmReaderClasses, PamClassFormRefusesWithTheMissingSupport)
{
    const struct
    {
        int libtype;
        const char* text;
    } rows[] = {{39, "ZID_LIBAPI_HDF5 support not compiled"},
                {15, "ZID_LIBAPI_PAMDSY support not compiled"}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.libtype);
        // A new capture for each row keeps the report of the row before from satisfying the check.
        kittest::ReportCapture cap;
        vdmx::vdm_PAMLib* pam = new vdmx::vdm_PAMLib;
        vdmx::vdm_DataFun* df = new vdmx::vdm_DataFun;
        pam->DataFun(df);
        void* obj = nullptr;
        df->GetObj(&obj);
        // The table must hold the address of the class object itself, not of a plain reader kept
        // inside it.
        EXPECT_EQ(obj, static_cast<void*>(pam));
        // The path does not exist, yet the report names the support, so the refusal does not
        // depend on finding the file.
        df->Open(0, "/nonexistent/run.erfh5", row.libtype);
        EXPECT_EQ(df->Error(), SYS_ERROR_FILE);
        ASSERT_FALSE(cap.reports().empty());
        EXPECT_EQ(cap.reports().back().text, row.text);
        df->Clear();
        df->GetObj(&obj);
        EXPECT_EQ(obj, nullptr);
        int filled = 0;
        // Each slot that still holds a function adds 1, so a single one left behind by Clear makes
        // the sum differ from 0.
        for (int slot = 1; slot < VDM_DATAFUN_NUMSLOT; ++slot)
        {
            vdm_SlotFunc func = nullptr;
            df->Get(slot, &func);
            filled += func != nullptr;
        }
        EXPECT_EQ(filled, 0);
        EXPECT_EQ(df->Error(), 0);
        delete df;
        delete pam;
    }
}
} // namespace test_vdm_readerclasses
