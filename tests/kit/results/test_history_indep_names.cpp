// Both forms of the independent-value read report an unregistered step
// under their own names.
#include "kit/kit_test_util.h"
#include "vis_history.h"
#include "vis_state.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <string>

namespace test_history_indep_names
{
using kittest::ReportCapture;

TEST(KitHistoryIndep, UnregisteredStepReportedUnderEachFormsName)
{
    vis_History* h = vis_HistoryBegin();
    vis_HistoryDef(h, 2, 1, SYS_NODE, 0, SYS_SCALAR);
    vis_HistorySetIndepdv(h, 10, 0.25);
    struct Form
    {
        const char* name;
        // Lambdas without captures convert to this pointer type, so the float and the double read
        // can share one loop.
        double (*read)(vis_History*, int);
    };
    const Form forms[] = {
        {"vis_HistoryIndep",
         [](vis_History* x, int istep)
         {
             // The stored 0.25 is exact in a float, so both forms can be compared for equality.
             float v = -1;
             vis_HistoryIndep(x, istep, &v);
             return (double)v;
         }},
        {"vis_HistoryIndepdv",
         [](vis_History* x, int istep)
         {
             double v = -1;
             vis_HistoryIndepdv(x, istep, &v);
             return v;
         }},
    };
    for (const Form& f : forms)
    {
        SCOPED_TRACE(f.name);
        // A new capture for each form keeps the count of one report free of the other form's
        // messages.
        ReportCapture cap;
        EXPECT_EQ(f.read(h, 10), 0.25);
        EXPECT_TRUE(cap.reports().empty());
        // Step 99 was never registered. The value returned is ignored; what matters is the report
        // and the error on the handle.
        f.read(h, 99);
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].name, f.name);
        EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_VALUE);
        EXPECT_EQ(cap.reports()[0].text, "istep= 99");
        EXPECT_EQ(vis_HistoryError(h), SYS_ERROR_VALUE);
    }
    vis_HistoryEnd(h);
}
} // namespace test_history_indep_names
