/*
 * Checks which slots of a vdm_DataFun table five readers fill and how the filled slots behave. The
 * first test puts a known function into slots 18 and 20, lets each reader fill the table, and
 * compares what came out; a replaced slot 20 is then called as well. The second test opens a small
 * mesh file through a filled table and lends it a foreign mesh. In both tests the order is begin,
 * fill, use, end, and the vdm_DataFun is ended before the reader whose functions it holds.
 */
#include "kit/kit_test_util.h"
#include "vdm_ansinp.h"
#include "vdm_anslib.h"
#include "vdm_datafun.h"
#include "vdm_femaplib.h"
#include "vdm_permaslib.h"
#include "vdm_sdrclib.h"
#include "vis_connect.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace test_vdm_readerfills
{
using kittest::ReportCapture;

// Serves only as a recognisable address: the tests compare slots with it and do not call through
// it, so its signature need not match the slots it is put in.
void marker(void*, int, int) {}

// One reader behind untyped pointers, so that a single loop can drive them all. Each lambda casts
// the void* back to the type its own begin returned; begin, datafun and end of a row must
// therefore stay together.
struct Fill
{
    const char* name;
    std::function<void*()> begin;
    std::function<void(void*, vdm_DataFun*)> datafun;
    std::function<void(void*)> end;
    bool keeps18, keeps20; // slot left as the caller had it
};

std::vector<Fill> fills()
{
    return {
        {"ANSLib", [] { return (void*)vdm_ANSLibBegin(); },
         [](void* p, vdm_DataFun* df) { vdm_ANSLibDataFun((vdm_ANSLib*)p, df); },
         [](void* p) { vdm_ANSLibEnd((vdm_ANSLib*)p); }, true, false},
        {"ANSFil", [] { return (void*)vdm_ANSFilBegin(); },
         [](void* p, vdm_DataFun* df) { vdm_ANSFilDataFun((vdm_ANSFil*)p, df); },
         [](void* p) { vdm_ANSFilEnd((vdm_ANSFil*)p); }, true, false},
        {"SDRCLib", [] { return (void*)vdm_SDRCLibBegin(); },
         [](void* p, vdm_DataFun* df) { vdm_SDRCLibDataFun((vdm_SDRCLib*)p, df); },
         [](void* p) { vdm_SDRCLibEnd((vdm_SDRCLib*)p); }, false, false},
        {"FEMAPLib", [] { return (void*)vdm_FEMAPLibBegin(); },
         [](void* p, vdm_DataFun* df) { vdm_FEMAPLibDataFun((vdm_FEMAPLib*)p, df); },
         [](void* p) { vdm_FEMAPLibEnd((vdm_FEMAPLib*)p); }, true, true},
        {"PERMASLib", [] { return (void*)vdm_PERMASLibBegin(); },
         [](void* p, vdm_DataFun* df) { vdm_PERMASLibDataFun((vdm_PERMASLib*)p, df); },
         [](void* p) { vdm_PERMASLibEnd((vdm_PERMASLib*)p); }, false, false},
    };
}

// Readers without sub-libraries answer LibDataset with nothing at all: no
// oper is refused, nothing is reported, no error is left behind; FEMAP (and
// the ANSYS readers for SetConnect) leave the slot the caller had.
TEST(VdmReaderFills, LibDatasetDoesNothingAndUntouchedSlotsStay)
{
    for (const Fill& f : fills())
    {
        void* reader = f.begin();
        ASSERT_NE(reader, nullptr) << f.name;
        vdm_DataFun* df = vdm_DataFunBegin();
        vdm_SlotFunc mark = (vdm_SlotFunc)marker;
        // Both slots are marked before the reader fills the table. Without that, an untouched slot
        // could not be told from one the reader had set.
        vdm_DataFunSet(df, 18, mark);
        vdm_DataFunSet(df, 20, mark);
        f.datafun(reader, df);
        vdm_SlotFunc s18 = nullptr, s20 = nullptr;
        vdm_DataFunGet(df, 18, &s18);
        vdm_DataFunGet(df, 20, &s20);
        EXPECT_EQ(s18 == mark, f.keeps18) << f.name;
        EXPECT_EQ(s20 == mark, f.keeps20) << f.name;
        EXPECT_NE(s20, nullptr) << f.name;
        // Where slot 20 was kept it still holds marker, which has a different signature, so the
        // calls below are made only for readers that replaced it.
        if (!f.keeps20)
        {
            ReportCapture cap;
            for (int oper : {1, 2, 3, 4})
                vdm_DataFunLibDataset(df, oper, 0);
            // The text after << is evaluated only when the expectation fails, so reports()[0] is
            // not touched on an empty list.
            EXPECT_TRUE(cap.reports().empty()) << f.name << ": " << cap.reports()[0].text;
            EXPECT_EQ(vdm_DataFunError(df), 0) << f.name;
        }
        vdm_DataFunEnd(df);
        f.end(reader);
    }
}

// An open PERMAS reader keeps its own mesh when a chain lends it another and
// says nothing about it.
TEST(VdmReaderFills, OpenPermasReaderIgnoresALentMesh)
{
    // The process id in the name keeps test processes running at the same time from writing each
    // other's file.
    std::string path =
        std::string(::testing::TempDir()) + "vdm_readerfills_" + std::to_string(getpid()) + ".dat";
    // The stream is a temporary: it is closed at the end of this statement, so the whole text is
    // on disk before the open below.
    std::ofstream(path) << "$ENTER COMPONENT NAME = A\n$COOR\n1 0 0 0\n2 1 0 0\n3 0 1 0\n"
                           "4 0 0 1\n$ELEMENT TYPE = TET4\n 10 1 2 3 4\n$END\n";
    vdm_PERMASLib* p = vdm_PERMASLibBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_PERMASLibDataFun(p, df);
    vdm_DataFunOpen(df, 0, path.c_str(), VDM_PERMASLIB_TYPE);
    ASSERT_EQ(vdm_DataFunError(df), 0);
    vis_Connect* own = nullptr;
    vdm_DataFunGetConnect(df, &own);
    ASSERT_NE(own, nullptr);
    // The lent mesh stays empty, so the count of 4 nodes further down can come only from the
    // reader's own mesh.
    vis_Connect* other = vis_ConnectBegin();
    {
        ReportCapture cap;
        vdm_DataFunSetConnect(df, other);
        EXPECT_TRUE(cap.reports().empty());
    }
    EXPECT_EQ(vdm_DataFunError(df), 0);
    vis_Connect* now = nullptr;
    vdm_DataFunGetConnect(df, &now);
    EXPECT_EQ(now, own);
    int n = 0;
    vdm_DataFunGetNumEntities(df, 1, &n);
    EXPECT_EQ(n, 4);
    vdm_DataFunClose(df);
    vdm_DataFunEnd(df);
    vdm_PERMASLibEnd(p);
    vis_ConnectEnd(other);
    std::remove(path.c_str());
}
} // namespace test_vdm_readerfills
