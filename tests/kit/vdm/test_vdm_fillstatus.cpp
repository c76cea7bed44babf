// The open status and the entity counts of a new reader, through the slots
// each reader fills: which statuses it takes, and that an entity type other
// than nodes and elements is refused with the caller's number left alone.
#include "vdm_anslib.h"
#include "vdm_ansinp.h"
#include "vdm_d3dlib.h"
#include "vdm_datafun.h"
#include "vdm_femaplib.h"
#include "vdm_marclib.h"
#include "vdm_permaslib.h"
#include "vdm_sdrclib.h"
#include "vut_err.h"

#include "../kit_test_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using kittest::ReportCapture;

// One body of checks runs over seven readers. Every table row starts its reader, lets it fill a
// fresh vdm_DataFun and hands back a function that ends it; the checks then go through the
// vdm_DataFun calls, so what differs between readers sits in the rows and not in the loop.
TEST(VdmReaderFills, OpenStatusAndUnknownEntityTypeOfANewReader)
{
    struct Case
    {
        const char* name;
        // fills the slots with a new reader; returns the reader's End
        std::function<std::function<void()>(vdm_DataFun*)> fill;
        int statusTwo; // the code SetStatus(2) leaves
    };
    // Status 2 has three outcomes across the rows: taken with code 0, refused with
    // SYS_ERROR_OPERATION (MarcLib) or refused with SYS_ERROR_VALUE. A further reader needs a row
    // with its own code.
    const Case cases[] = {
        {"ANSLib",
         [](vdm_DataFun* df)
         {
             vdm_ANSLib* p = vdm_ANSLibBegin();
             vdm_ANSLibDataFun(p, df);
             // p is captured by value, so the pointer outlives this call and the reader stays
             // alive until the loop calls end().
             return std::function<void()>([p] { vdm_ANSLibEnd(p); });
         },
         0},
        {"ANSFil",
         [](vdm_DataFun* df)
         {
             vdm_ANSFil* p = vdm_ANSFilBegin();
             vdm_ANSFilDataFun(p, df);
             return std::function<void()>([p] { vdm_ANSFilEnd(p); });
         },
         0},
        {"MarcLib",
         [](vdm_DataFun* df)
         {
             vdm_MarcLib* p = vdm_MarcLibBegin();
             vdm_MarcLibDataFun(p, df);
             return std::function<void()>([p] { vdm_MarcLibEnd(p); });
         },
         SYS_ERROR_OPERATION},
        {"D3DLib",
         [](vdm_DataFun* df)
         {
             vdm_D3DLib* p = vdm_D3DLibBegin();
             vdm_D3DLibDataFun(p, df);
             return std::function<void()>([p] { vdm_D3DLibEnd(p); });
         },
         SYS_ERROR_VALUE},
        {"SDRCLib",
         [](vdm_DataFun* df)
         {
             vdm_SDRCLib* p = vdm_SDRCLibBegin();
             vdm_SDRCLibDataFun(p, df);
             return std::function<void()>([p] { vdm_SDRCLibEnd(p); });
         },
         0},
        {"FEMAPLib",
         [](vdm_DataFun* df)
         {
             vdm_FEMAPLib* p = vdm_FEMAPLibBegin();
             vdm_FEMAPLibDataFun(p, df);
             return std::function<void()>([p] { vdm_FEMAPLibEnd(p); });
         },
         SYS_ERROR_VALUE},
        {"PERMASLib",
         [](vdm_DataFun* df)
         {
             vdm_PERMASLib* p = vdm_PERMASLibBegin();
             vdm_PERMASLibDataFun(p, df);
             return std::function<void()>([p] { vdm_PERMASLibEnd(p); });
         },
         SYS_ERROR_VALUE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vdm_DataFun* df = vdm_DataFunBegin();
        std::function<void()> end = c.fill(df);
        // Set up after the fill, so the reports it holds come from the calls below.
        ReportCapture cap;

        int n = 55;
        vdm_DataFunGetNumEntities(df, 2, &n);
        EXPECT_EQ(vdm_DataFunError(df), SYS_ERROR_ENUM);
        EXPECT_EQ(n, 55);
        ASSERT_FALSE(cap.reports().empty());
        EXPECT_EQ(cap.reports().back().text, "entitytype= 2");

        // The code after this call must be 0 although the refused entity query just before left
        // SYS_ERROR_ENUM.
        vdm_DataFunSetStatus(df, 1);
        EXPECT_EQ(vdm_DataFunError(df), 0);
        // Drops the "entitytype= 2" report, which back() would still find if SetStatus(2) reported
        // nothing.
        cap.clear();
        vdm_DataFunSetStatus(df, 2);
        EXPECT_EQ(vdm_DataFunError(df), c.statusTwo);
        // The text is compared for SYS_ERROR_VALUE alone; the SYS_ERROR_OPERATION row is held to
        // its code.
        if (c.statusTwo == SYS_ERROR_VALUE)
        {
            ASSERT_FALSE(cap.reports().empty());
            EXPECT_EQ(cap.reports().back().text, "status= 2");
        }
        // The reader ends while the table its slots were filled into still exists.
        end();
        vdm_DataFunEnd(df);
    }
}
