/*
 * Exercises the vdm_ReadFrame base shared by several readers without opening a real file: the
 * tests fill the frame's fields by hand and call its functions directly. They follow modes, errors
 * and the current library through a parent frame and its sub-libraries, then the checks at the
 * front of open, close, status and read calls, the progress function with its abort, and the slots
 * written into a vdm_DataFun. Refusals show up in two places: a report caught by ReportCapture,
 * and a code that vdm_ReadFrame_Error returns and clears.
 */
#include "kit/kit_test_util.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_readframe.h"

#include <gtest/gtest.h>

#include <string>

namespace test_vdm_readframe
{
using kittest::ReportCapture;

// a remeshed model: dataset 0 a result, 1 and 2 the library datasets of two
// sub-libraries with 10 and 20 nodes
struct Remeshed
{
    // Both sub frames point back to top, and top's library holds pointers to them, so a Remeshed
    // must stay where it was built and is not to be copied.
    vdm_ReadFrame top, sub[2];
    Remeshed(int statusrule = VDM_READFRAME_STATUS_ONE_OPERATION)
    {
        vdm_ReadFrameInit(&top, "MarcLib", 0x10 | 0x800, statusrule);
        top.library = vdm_LibraryBegin();
        vdm_LibraryDef(top.library, "model.t16", 27);
        vdm_Dataset* d = vdm_DatasetBegin();
        vdm_DatasetDef(d, "D.N:1", 3, 3, 1, SYS_SINGLE);
        vdm_LibraryAppendDataset(top.library, d);
        for (int k = 0; k < 2; k++)
        {
            vdm_ReadFrameInit(&sub[k], "MarcLib", 0x10, statusrule);
            sub[k].parent = &top;
            // The three frames get different node counts, 5 for top and 10 and 20 for the subs, so
            // a node count alone tells which frame answered a query.
            sub[k].numnp = 10 * (k + 1);
            sub[k].library = vdm_LibraryBegin();
            vdm_LibraryDef(sub[k].library, "model.t16", 27);
            vdm_Dataset* l = vdm_DatasetBegin();
            std::string name = "REMESH.L:" + std::to_string(k + 1);
            vdm_DatasetDef(l, name.c_str(), 0, 0, 0, 0);
            // The dataset carries the sub frame as its object; this is what turns dataset k + 1
            // into a library dataset that LibDataset can enter. It is appended before the
            // sub-library is announced under the same index.
            vdm_DatasetSetLibObject(l, &sub[k]);
            vdm_LibraryAppendDataset(top.library, l);
            vdm_ReadFrameAddSubLib(&top, k + 1);
        }
        // No open has run, so the count is set by hand. The range checks use it: with 3 datasets,
        // index 2 is the last valid one and 3 is refused.
        top.numdataset = 3;
        top.numnp = 5;
        top.type = 27;
    }
    ~Remeshed()
    {
        // The list of sub-libraries goes first, while the libraries it refers to still exist.
        // Datasets appended to a library are not ended separately.
        vdm_ReadFrameFreeSubLibs(&top);
        vdm_LibraryEnd(top.library);
        vdm_LibraryEnd(sub[0].library);
        vdm_LibraryEnd(sub[1].library);
    }
};

// An invalid mode is refused by top and by both subs, hence three reports for one call. The first
// Error call returns the code and clears it in all three frames; if a sub kept its own, the second
// call would return that instead of 0.
TEST(VdmReadFrame, ModesAndErrorsPassDownToSubLibraries)
{
    Remeshed m;
    ReportCapture cap;
    vdm_ReadFrame_SetMode(&m.top, 3, 1);
    ASSERT_EQ(cap.reports().size(), 3u);
    for (const auto& r : cap.reports())
    {
        EXPECT_EQ(r.name, "vdm_MarcLibSetMode");
        EXPECT_EQ(r.text, "mode= 3");
    }
    EXPECT_EQ(vdm_ReadFrame_Error(&m.top), SYS_ERROR_ENUM);
    EXPECT_EQ(vdm_ReadFrame_Error(&m.top), 0);
    vdm_ReadFrame_SetMode(&m.top, 1, 1);
    EXPECT_EQ(m.sub[1].undefmode, 1);
    // the reader's own code 0: the first sub-library's code answers
    m.sub[1].ierr = SYS_ERROR_VALUE;
    EXPECT_EQ(vdm_ReadFrame_Error(&m.top), SYS_ERROR_VALUE);
    EXPECT_EQ(m.sub[1].ierr, 0);
}

// Operation 1 enters the library of the given dataset, while 2 and 3 lead back to top. Queries
// sent to top are answered by the frame in current, so the node count moves from 20 to 5 and the
// library pointer follows.
TEST(VdmReadFrame, LibDatasetMovesWhatTheQueriesAnswerFor)
{
    Remeshed m;
    ReportCapture cap;
    vdm_ReadFrame_LibDataset(&m.top, 1, 3);
    EXPECT_EQ(vdm_ReadFrame_Error(&m.top), SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports().back().text, "idst= 3");
    vdm_ReadFrame_LibDataset(&m.top, 1, -1);
    // The code of this refusal is not fetched. The next Error call still returns
    // SYS_ERROR_OPERATION, so a later failure replaces an earlier one.
    EXPECT_EQ(cap.reports().back().text, "idst= -1");
    vdm_ReadFrame_LibDataset(&m.top, 1, 0);
    EXPECT_EQ(vdm_ReadFrame_Error(&m.top), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "Dataset is not library");
    vdm_ReadFrame_LibDataset(&m.top, 4, 0);
    EXPECT_EQ(vdm_ReadFrame_Error(&m.top), SYS_ERROR_ENUM);
    EXPECT_EQ(cap.reports().back().text, "oper= 4");
    cap.clear();
    // Leaving while already at top is accepted without a report and changes nothing.
    vdm_ReadFrame_LibDataset(&m.top, 2, 0);
    EXPECT_TRUE(cap.reports().empty());
    EXPECT_EQ(m.top.current, &m.top);

    int n = 0;
    vdm_ReadFrame_LibDataset(&m.top, 1, 2);
    vdm_ReadFrame_GetNumEntities(&m.top, 1, &n);
    EXPECT_EQ(n, 20);
    vdm_Library* lib = nullptr;
    vdm_ReadFrame_GetLibrary(&m.top, &lib);
    EXPECT_EQ(lib, m.sub[1].library);
    // every sub-library follows
    EXPECT_EQ(m.sub[0].current, &m.sub[1]);
    vdm_ReadFrame_LibDataset(&m.top, 3, 0);
    vdm_ReadFrame_GetNumEntities(&m.top, 1, &n);
    EXPECT_EQ(n, 5);
    vdm_ReadFrame_LibDataset(&m.top, 1, 1);
    vdm_ReadFrame_LibDataset(&m.top, 2, 0);
    EXPECT_EQ(m.top.current, &m.top);

    // a library dataset is not read
    int v = 0;
    // ReadFront returns -1 when the read must not go on and 0 when it may. Dataset 1 is in range
    // but is a library, dataset 3 is past the end, and dataset 0 is an ordinary result.
    EXPECT_EQ(vdm_ReadFrameReadFront(&m.top, "ReadDataset", 1, 0, nullptr, &v, nullptr, 0), -1);
    EXPECT_EQ(cap.reports().back().name, "vdm_MarcLibReadDataset");
    EXPECT_EQ(cap.reports().back().text, "idst= 1 is a library dataset");
    EXPECT_EQ(vdm_ReadFrameReadFront(&m.top, "ReadDataset", 3, 0, nullptr, &v, nullptr, 0), -1);
    EXPECT_EQ(cap.reports().back().text, "idst= 3");
    EXPECT_EQ(vdm_ReadFrameReadFront(&m.top, "ReadDataset", 0, 0, nullptr, &v, nullptr, 0), 0);
}

// Runs the same sequence under each status rule. The rules differ only in how SetStatus(2) ends:
// accepted, refused as an operation or refused as a value. The later steps build on the frame's
// state from the earlier ones, so their order matters.
TEST(VdmReadFrame, StatusRulesAndQueries)
{
    struct Case
    {
        int rule;
        int code; // of SetStatus(2) on a new reader
    };
    const Case cases[] = {{VDM_READFRAME_STATUS_ANY, 0},
                          {VDM_READFRAME_STATUS_ONE_OPERATION, SYS_ERROR_OPERATION},
                          {VDM_READFRAME_STATUS_ONE_VALUE, SYS_ERROR_VALUE}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rule);
        ReportCapture cap;
        vdm_ReadFrame f;
        vdm_ReadFrameInit(&f, "D3DLib", 0x10, c.rule);
        int v = -1;
        // Filled beforehand, so that the empty answer below proves the call wrote the text.
        char text[256] = "x";
        vdm_ReadFrame_GetInteger(&f, 1, &v);
        EXPECT_EQ(v, 0);
        vdm_ReadFrame_GetString(&f, 2, text);
        EXPECT_STREQ(text, "");
        vdm_ReadFrame_SetStatus(&f, 2);
        EXPECT_EQ(vdm_ReadFrame_Error(&f), c.code);
        // A refused status leaves the old value 1 in place; only the rule that accepts it stores
        // 2.
        EXPECT_EQ(f.status, c.code ? 1 : 2);
        if (c.code)
        {
            EXPECT_EQ(cap.reports().back().text, "status= 2");
        }
        int n = 77;
        vdm_ReadFrame_GetNumEntities(&f, 2, &n);
        EXPECT_EQ(vdm_ReadFrame_Error(&f), SYS_ERROR_ENUM);
        EXPECT_EQ(cap.reports().back().text, "entitytype= 2");
        // A refused query leaves the caller's variable alone: 77 is still there.
        EXPECT_EQ(n, 77);
        vdm_ReadFrame_SetConvention(&f, 0x12);
        EXPECT_EQ(f.conv, 0x12);
        // conv takes the new convention while kept holds on to the value given at Init.
        EXPECT_EQ(f.kept, 0x10);

        // the fronts of Open and Close
        EXPECT_EQ(vdm_ReadFrameOpenFront(&f, 1, 7, 7), 0);
        // OpenFront returns 0 for a refusal and 1 to go on. Domain 1 is refused, while -3 and 0
        // pass that check; then the given type is compared with the reader's own, here 9 against
        // 7.
        EXPECT_EQ(cap.reports().back().text, "Multiple domains not supported");
        EXPECT_EQ(f.type, 0);
        EXPECT_EQ(vdm_ReadFrameOpenFront(&f, -3, 9, 7), 0);
        EXPECT_EQ(cap.reports().back().text, "type= 9");
        EXPECT_EQ(vdm_ReadFrameOpenFront(&f, -3, 7, 7), 1);
        EXPECT_EQ(f.stage, 1);
        // Stands in for what a reader stores once its open has gone through. A nonzero type marks
        // the frame as open, which is why the next open is refused.
        f.type = 7;
        EXPECT_EQ(vdm_ReadFrameOpenFront(&f, 0, 7, 7), 0);
        EXPECT_EQ(cap.reports().back().text, "Library already open");
        // Status 1 is refused although a new frame starts with it, because the status may not
        // change while the library is open.
        vdm_ReadFrame_SetStatus(&f, 1);
        EXPECT_EQ(vdm_ReadFrame_Error(&f), SYS_ERROR_OPERATION);
        EXPECT_EQ(cap.reports().back().text, "status= 1");
        // The first close returns 1 and marks the frame closed, so the second finds nothing open
        // and returns 0.
        EXPECT_EQ(vdm_ReadFrameCloseFront(&f), 1);
        EXPECT_EQ(vdm_ReadFrameCloseFront(&f), 0);
        EXPECT_EQ(cap.reports().back().name, "vdm_D3DLibClose");
        EXPECT_EQ(cap.reports().back().text, "Library not open");
        vdm_ReadFrameAppend(&f, "x", 14, 1, 0);
        EXPECT_EQ(cap.reports().back().text, "Library not open");
    }
}

TEST(VdmReadFrame, ProgressAbortAndFunctionTypes)
{
    ReportCapture cap;
    vdm_ReadFrame f;
    vdm_ReadFrameInit(&f, "ANSLib", 0x10 | 0x2 | 0x100000, VDM_READFRAME_STATUS_ANY);
    int calls = 0;
    // The lambda captures nothing, so it converts to a plain function pointer; the counter reaches
    // it through the data pointer.
    auto count = [](void* reader, void* data) {
        ++*(int*)data;
        vdm_ReadFrame_Abort(reader);
    };
    vdm_ReadFrame_SetFunction(&f, 2, count, &calls);
    // Function type 1 is refused without disturbing the function registered for type 2, which is
    // still called below.
    vdm_ReadFrame_SetFunction(&f, 1, nullptr, nullptr);
    EXPECT_EQ(vdm_ReadFrame_Error(&f), SYS_ERROR_ENUM);
    EXPECT_EQ(cap.reports().back().text, "functype= 1");
    // the earlier function stays and stops the open at its first unit
    EXPECT_EQ(vdm_ReadFrameProgressStep(&f, "recid geo"), 0);
    EXPECT_EQ(calls, 1);
    // The step that returned 0 also took the abort flag back, so one abort does not stop later
    // work.
    EXPECT_EQ(f.abortflag, 0);
    char text[256];
    vdm_ReadFrame_GetString(&f, 2, text);
    EXPECT_STREQ(text, "recid geo");
    vdm_ReadFrame_GetString(&f, 3, text);
    EXPECT_EQ(cap.reports().back().text, "type= 3");
}

TEST(VdmReadFrame, FillClearsTheWritingSlots)
{
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_SlotFunc junk = (vdm_SlotFunc)vdm_ReadFrame_Nothing;
    // Slots are filled with a non-null function first. Afterwards null means the frame cleared the
    // slot, and junk means it never wrote there.
    for (int s : {5, 8, 21, 22, 15})
        vdm_DataFunSet(df, s, junk);
    vdm_ReadFrame f;
    vdm_ReadFrameInit(&f, "FEMAPLib", 0x10, VDM_READFRAME_STATUS_ONE_VALUE);
    vdm_ReadFrameDataFun(&f, df);
    for (int s : {5, 8, 21, 22})
    {
        vdm_SlotFunc got = junk;
        vdm_DataFunGet(df, s, &got);
        EXPECT_EQ(got, nullptr) << s;
    }
    // a slot the frame does not fill is left as it was
    vdm_SlotFunc got = nullptr;
    vdm_DataFunGet(df, 15, &got);
    EXPECT_EQ(got, junk);
    // These slots started out unset, so a non-null value here can come only from the frame.
    for (int s : {1, 2, 6, 7, 11, 14, 17, 19, 23, 24, 25, 26, 28, 29, 30})
    {
        got = nullptr;
        vdm_DataFunGet(df, s, &got);
        EXPECT_NE(got, nullptr) << s;
    }
    int z = 5;
    vdm_DataFunSetMode(df, 2, 1);
    EXPECT_EQ(f.connmode, 1);
    vdm_ReadFrame_ZeroQuery(&f, 1, 2, &z);
    EXPECT_EQ(z, 0);
    vdm_DataFunEnd(df);
}
} // namespace test_vdm_readframe
