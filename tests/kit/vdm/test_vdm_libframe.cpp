/*
 * Checks the operations that the kit's libraries share through vdm_LibFrame, from three sides:
 * through a data function table bound to a stub library, on a bare frame whose fields the test
 * sets by hand, and by listing which table slots each library fills. A refusal shows up in two
 * places: the error call gives the code and clears it, while a ReportCapture holds the name and
 * text. The test of split reads first has a memory library write small datasets to byte streams,
 * then appends these to a frame and reads them by one running index.
 */
#include "kit/kit_test_util.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_libframe.h"
#include "vdm_memlib.h"
#include "vdm_natlib.h"
#include "vdm_plot3dlib.h"
#include "vdm_stublibs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace test_vdm_libframe
{
using kittest::ReportCapture;

// Owns a table and one of the two stub libraries bound to it; the other pointer stays null. The
// destructor passes both pointers to their End functions, so these have to accept null, and it
// ends the library before the table it was bound to.
struct Stub
{
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_PAMLib* pam = nullptr;
    vdm_STARCCMLib* star = nullptr;
    explicit Stub(bool isPam)
    {
        if (isPam)
        {
            pam = vdm_PAMLibBegin();
            vdm_PAMLibDataFun(pam, df);
        }
        else
        {
            star = vdm_STARCCMLibBegin();
            vdm_STARCCMLibDataFun(star, df);
        }
    }
    ~Stub()
    {
        vdm_PAMLibEnd(pam);
        vdm_STARCCMLibEnd(star);
        vdm_DataFunEnd(df);
    }
};

// Every open in this test fails, so the library is still not open at the end. That is why the
// Close is refused and the node count is 0.
TEST(VdmLibFrame, StubsThroughTheirTables)
{
    for (bool isPam : {true, false})
    {
        SCOPED_TRACE(isPam ? "PAM" : "STAR-CCM");
        Stub s(isPam);
        ReportCapture cap;
        const std::string prefix = isPam ? "vdm_PAMLib" : "vdm_STARCCMLib";
        vdm_DataFunSetMode(s.df, 3, 7);
        EXPECT_EQ(vdm_DataFunError(s.df), SYS_ERROR_ENUM);
        EXPECT_EQ(cap.reports().back().name, prefix + "SetMode");
        EXPECT_EQ(cap.reports().back().text, "mode= 3");
        // an error is handed out once
        EXPECT_EQ(vdm_DataFunError(s.df), 0);
        vdm_DataFunSetStatus(s.df, 2);
        EXPECT_EQ(vdm_DataFunError(s.df), SYS_ERROR_VALUE);
        EXPECT_EQ(cap.reports().back().text, "status= 2");
        // The PAM stub checks the domain before the file type: domain 1 is refused although type
        // 39 gets a different message below. The STAR-CCM stub lets domain 5 pass and fails on the
        // missing support instead.
        vdm_DataFunOpen(s.df, isPam ? 1 : 5, "file", isPam ? 39 : 29);
        EXPECT_EQ(vdm_DataFunError(s.df), isPam ? SYS_ERROR_OPERATION : SYS_ERROR_FILE);
        EXPECT_EQ(cap.reports().back().text, isPam ? "Multiple domains not supported"
                                                   : "ZID_LIBAPI_STARCCM support not compiled");
        if (isPam)
        {
            // With domain 0 accepted, the file type picks the message: 39 needs HDF5, 15 needs
            // PAMDSY.
            vdm_DataFunOpen(s.df, 0, "file", 39);
            EXPECT_EQ(vdm_DataFunError(s.df), SYS_ERROR_FILE);
            EXPECT_EQ(cap.reports().back().name, "vdm_PAMLibOpen");
            EXPECT_EQ(cap.reports().back().text, "ZID_LIBAPI_HDF5 support not compiled");
            // Just the report of this open is checked. Its error code stays unread, and a code
            // left pending here must not hide the one the Close below has to give.
            vdm_DataFunOpen(s.df, 0, "file", 15);
            EXPECT_EQ(cap.reports().back().text, "ZID_LIBAPI_PAMDSY support not compiled");
            int v = 0;
            vdm_DataFunGetInteger(s.df, 1, &v);
            EXPECT_EQ(v, 1);
        }
        vdm_DataFunClose(s.df);
        EXPECT_EQ(vdm_DataFunError(s.df), SYS_ERROR_OPERATION);
        EXPECT_EQ(cap.reports().back().text, "Library not open");
        int buf = 0;
        // The index is refused for its value, not with "Library not open", although no open has
        // succeeded.
        vdm_DataFunReadDataset(s.df, -1, &buf);
        EXPECT_EQ(vdm_DataFunError(s.df), SYS_ERROR_VALUE);
        EXPECT_EQ(cap.reports().back().name, prefix + "ReadDataset");
        EXPECT_EQ(cap.reports().back().text, "idst= -1");
        // Starts at -1 so that the 0 for entity type 1 is seen to be written and not left over.
        int n = -1;
        vdm_DataFunGetNumEntities(s.df, 2, &n);
        EXPECT_EQ(cap.reports().back().text, "entitytype= 2");
        vdm_DataFunGetNumEntities(s.df, 1, &n);
        EXPECT_EQ(n, 0);
        // Slot 5 is empty in both stubs and slot 33 is filled by PAM alone, which agrees with the
        // lists in EveryLibraryFillsItsSlots.
        vdm_SlotFunc slot = nullptr;
        vdm_DataFunGet(s.df, 5, &slot);
        EXPECT_EQ(slot, nullptr);
        vdm_DataFunGet(s.df, 33, &slot);
        EXPECT_EQ(slot != nullptr, isPam);
    }
}

// Needed for its address, which the test compares with what the frame stored.
void noProgress(void*, void*) {}

// The stubs take a progress function without a type, as every reader
// does, and their attribute query outside the table answers nothing, for
// they hold no dataset.
TEST(VdmLibFrame, StubsTakeACallbackAndTellNoAttribute)
{
    for (bool isPam : {true, false})
    {
        SCOPED_TRACE(isPam ? "PAM" : "STAR-CCM");
        Stub s(isPam);
        ReportCapture cap;
        int data = 0;
        // The setters take the library, but what they store lands in the frame embedded in it, so
        // the checks read the frame.
        vdm_LibFrame* f = isPam ? &s.pam->frame : &s.star->frame;
        if (isPam)
            vdm_PAMLibSetCallback(s.pam, noProgress, &data);
        else
            vdm_STARCCMLibSetCallback(s.star, noProgress, &data);
        EXPECT_EQ(f->progress, &noProgress);
        EXPECT_EQ(f->progressdata, &data);
        // Values no query would give, so that any write to them shows. The query has to stay
        // silent as well: no report and no error.
        char name[64] = "unchanged";
        int len = -5, type = -6;
        if (isPam)
            vdm_PAMLibInqAttribute(s.pam, 0, 0, name, &len, &type);
        else
            vdm_STARCCMLibInqAttribute(s.star, 0, 0, name, &len, &type);
        EXPECT_STREQ(name, "unchanged");
        EXPECT_EQ(len, -5);
        EXPECT_EQ(type, -6);
        EXPECT_TRUE(cap.reports().empty());
        EXPECT_EQ(vdm_DataFunError(s.df), 0);
    }
}

TEST(VdmLibFrame, StatusVariantsAndConnect)
{
    ReportCapture cap;
    vdm_LibFrame a;
    vdm_LibFrameInit(&a, "vdm_CGNSVLib", VDM_LIBFRAME_STATUS_A, nullptr, "Connect previous set");
    // Status variant A takes 2, the value both stubs refuse above.
    vdm_LibFrame_SetStatus(&a, 2);
    EXPECT_EQ(a.status, 2);
    // Two distinct addresses cast to the connect type. Neither points to a real vis_Connect, so
    // the frame may store and compare them but must not look inside.
    vis_Connect* c1 = (vis_Connect*)&a;
    vis_Connect* c2 = (vis_Connect*)&cap;
    vdm_LibFrame_SetConnect(&a, c1);
    vdm_LibFrame_SetConnect(&a, c2);
    EXPECT_EQ(a.connect, c2);
    // Marks the frame open without a file. While it was closed a second connect could replace the
    // first; now status and connect are both refused, and c2 stays.
    a.open = 26;
    vdm_LibFrame_SetStatus(&a, 1);
    EXPECT_EQ(vdm_LibFrame_Error(&a), SYS_ERROR_OPERATION);
    vdm_LibFrame_SetConnect(&a, c1);
    EXPECT_EQ(cap.reports().back().text, "Connect previous set");
    EXPECT_EQ(a.connect, c2);
    // Each entry is a mask, and kept holds the bits it shares with the convention. 0x40012 is
    // 0x40000 + 0x10 + 0x2, so masks 0x10 and 0x40000 come back whole and 0x8000 gives 0.
    const unsigned keep[4] = {0x10, 0x2, 0x40000, 0x8000};
    vdm_LibFrameInit(&a, "vdm_CGNSVLib", VDM_LIBFRAME_STATUS_A, keep, nullptr);
    vdm_LibFrame_SetConvention(&a, 0x40012);
    EXPECT_EQ(a.kept[0], 0x10);
    EXPECT_EQ(a.kept[2], 0x40000);
    EXPECT_EQ(a.kept[3], 0);
    EXPECT_EQ(a.convention, 0x40012);
}

// a stream of n integer datasets "V.N:k", each holding base + k
std::vector<unsigned char> stream(int n, int base)
{
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_MemLib* m = vdm_MemLibBegin();
    vdm_MemLibDataFun(m, df);
    vdm_DataFunOpen(df, 0, "", VDM_MEMLIB_TYPE);
    for (int k = 0; k < n; k++)
    {
        std::string name = "V.N:" + std::to_string(k + 1);
        int idst = -1, v = base + k;
        vdm_DataFunDefDataset(df, name.c_str(), 1, 1, 1, 1, &idst);
        vdm_DataFunWriteDataset(df, idst, &v);
    }
    // The size is asked first because the caller provides the buffer. The bytes end up in the
    // vector, so they outlive the library and table ended below.
    int64_t size = 0;
    vdm_MemLibStreamNum(m, &size);
    std::vector<unsigned char> out((size_t)size);
    vdm_MemLibStream(m, out.data());
    vdm_MemLibEnd(m);
    vdm_DataFunEnd(df);
    return out;
}

// 10 own datasets and files of 4 and 3 appended: 10..13 and 14..16 go to
// the files as their 0..3 and 0..2; 17 is out of range
TEST(VdmLibFrame, ReadsSplitOverAppendedFiles)
{
    ReportCapture cap;
    vdm_LibFrame f;
    vdm_LibFrameInit(&f, "vdm_PLOT3DLib", VDM_LIBFRAME_STATUS_B, nullptr, nullptr);
    f.library = vdm_LibraryBegin();
    vdm_LibraryDef(f.library, "own", 3);
    for (int k = 0; k < 10; k++)
    {
        vdm_Dataset* d = vdm_DatasetBegin();
        std::string name = "OWN.N:" + std::to_string(k + 1);
        vdm_DatasetDef(d, name.c_str(), 1, 1, 1, 1);
        vdm_LibraryAppendDataset(f.library, d);
    }
    // The frame keeps its own count beside the library's, and the first appended dataset is
    // numbered from it, so it has to be set before the appends.
    f.numdataset = 10;
    vdm_LibFrame_Append(&f, "x", VDM_MEMLIB_TYPE);
    EXPECT_EQ(cap.reports().back().text, "Library not open");
    EXPECT_EQ(vdm_LibFrame_Error(&f), SYS_ERROR_OPERATION);
    // Stands for a successful open, without which the append above was refused.
    f.open = 1;
    std::vector<unsigned char> s4 = stream(4, 100), s3 = stream(3, 200);
    // The stream goes in where a file name would, as a bare pointer, so its length has to be told
    // before each append.
    vdm_LibFrameSetStreamLength(&f, (int64_t)s4.size());
    vdm_LibFrame_Append(&f, (const char*)s4.data(), VDM_MEMLIB_TYPE);
    vdm_LibFrameSetStreamLength(&f, (int64_t)s3.size());
    vdm_LibFrame_Append(&f, (const char*)s3.data(), VDM_MEMLIB_TYPE);
    ASSERT_EQ(vdm_LibFrame_Error(&f), 0);
    EXPECT_EQ(f.numdataset, 17);
    EXPECT_EQ(f.firstappended, 10);
    int v = -1;
    // The result says who reads: 0 leaves index 9 to the caller as one of the frame's own, 1 means
    // an appended file has filled v, and -1 is a refusal. Index 13 is 13 - 10 = 3 in the first
    // file, so 100 + 3; index 14 is 14 - 10 - 4 = 0 in the second, so 200.
    EXPECT_EQ(vdm_LibFrameReadSplit(&f, "ReadDataset", 9, 0, nullptr, &v, nullptr, 0), 0);
    EXPECT_EQ(vdm_LibFrameReadSplit(&f, "ReadDataset", 13, 0, nullptr, &v, nullptr, 0), 1);
    EXPECT_EQ(v, 103);
    EXPECT_EQ(vdm_LibFrameReadSplit(&f, "ReadDataset", 14, 0, nullptr, &v, nullptr, 0), 1);
    EXPECT_EQ(v, 200);
    EXPECT_EQ(vdm_LibFrameReadSplit(&f, "ReadDataset", 16, 0, nullptr, &v, nullptr, 0), 1);
    EXPECT_EQ(v, 202);
    EXPECT_EQ(vdm_LibFrameReadSplit(&f, "ReadDataset", 17, 0, nullptr, &v, nullptr, 0), -1);
    EXPECT_EQ(cap.reports().back().name, "vdm_PLOT3DLibReadDataset");
    EXPECT_EQ(cap.reports().back().text, "idst= 17");
    // Closing drops the appended files but not the frame's own library, which the test made and
    // has to end itself.
    vdm_LibFrame_Close(&f);
    EXPECT_EQ(f.open, 0);
    EXPECT_EQ(f.plex, nullptr);
    vdm_LibraryEnd(f.library);
}

// The slots each library fills (its own operation, a generic one, a no-op
// or a null answer); every other slot stays null.
TEST(VdmLibFrame, EveryLibraryFillsItsSlots)
{
    struct Lib
    {
        const char* name;
        std::vector<int> filled;
    };
    const std::vector<int> frame = {1, 2, 3, 4, 6, 7, 9, 11, 13, 14, 17, 18, 19, 20,
                                    23, 24, 25, 26, 28, 29, 30};
    std::vector<int> native = frame, pam = frame;
    // The lists are written as differences from the common one. The native library adds nine
    // slots, which leaves 12, 15 and 16 null; PAM gives up 18 and adds 15, 16 and 33.
    native.insert(native.end(), {5, 8, 10, 21, 22, 27, 31, 32, 33});
    pam.erase(std::find(pam.begin(), pam.end(), 18));
    pam.insert(pam.end(), {15, 16, 33});
    const Lib libs[] = {{"native", native}, {"PLOT3D", frame}, {"STAR-CCM", frame}, {"PAM", pam}};
    for (const Lib& lib : libs)
    {
        SCOPED_TRACE(lib.name);
        vdm_DataFun* df = vdm_DataFunBegin();
        // One of the four is set in each round. All four are ended below, so here too the End
        // functions get null pointers.
        vdm_NatLib* nat = nullptr;
        vdm_PLOT3DLib* p3d = nullptr;
        vdm_STARCCMLib* star = nullptr;
        vdm_PAMLib* pam = nullptr;
        std::string which = lib.name;
        if (which == "native")
            vdm_NatLibDataFun(nat = vdm_NatLibBegin(), df);
        else if (which == "PLOT3D")
            vdm_PLOT3DLibDataFun(p3d = vdm_PLOT3DLibBegin(), df);
        else if (which == "STAR-CCM")
            vdm_STARCCMLibDataFun(star = vdm_STARCCMLibBegin(), df);
        else
            vdm_PAMLibDataFun(pam = vdm_PAMLibBegin(), df);
        for (int slot = 1; slot <= 33; slot++)
        {
            // Reset for each slot, so that a pointer from the slot before cannot pass for this
            // one's.
            vdm_SlotFunc f = nullptr;
            vdm_DataFunGet(df, slot, &f);
            bool want = std::find(lib.filled.begin(), lib.filled.end(), slot) != lib.filled.end();
            EXPECT_EQ(f != nullptr, want) << "slot " << slot;
        }
        // the generic operations answer alike
        ReportCapture cap;
        vdm_DataFunSetMode(df, 3, 1);
        EXPECT_EQ(vdm_DataFunError(df), SYS_ERROR_ENUM);
        EXPECT_EQ(cap.reports().back().text, "mode= 3");
        EXPECT_EQ(vdm_DataFunError(df), 0);
        vdm_DataFunClose(df);
        EXPECT_EQ(vdm_DataFunError(df), SYS_ERROR_OPERATION);
        EXPECT_EQ(cap.reports().back().text, "Library not open");
        int v = 0;
        // Key 2 is refused by all four libraries, unlike key 1, which the PAM stub answers above.
        vdm_DataFunGetInteger(df, 2, &v);
        EXPECT_EQ(vdm_DataFunError(df), SYS_ERROR_ENUM);
        vdm_NatLibEnd(nat);
        vdm_PLOT3DLibEnd(p3d);
        vdm_STARCCMLibEnd(star);
        vdm_PAMLibEnd(pam);
        vdm_DataFunEnd(df);
    }
}
} // namespace test_vdm_libframe
