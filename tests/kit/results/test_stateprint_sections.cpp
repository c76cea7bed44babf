// The printout of a sectioned state lists every section of an element under
// its own number, whichever section reads select.
#include "kit/kit_test_util.h"
#include "kit/results/stateops_fixtures.h"
#include "vis_state.h"
#include "vis_statefile.h"

#include <gtest/gtest.h>

#include <string>

namespace test_stateprint_sections
{
using stateops_fixtures::State;

TEST(KitStatePrint, EverySectionUnderItsOwnNumberWhateverTheSelector)
{
    // Element 1 has three sections with one value each. Element 2 never gets a section count, so
    // it must still print as section 1, with laypos 0.
    const std::string data = "state data\n"
                             "1\n"
                             "section= 1, laypos= 3\n1 1.000000e+01\n"
                             "section= 2, laypos= 3\n1 2.000000e+01\n"
                             "section= 3, laypos= 3\n1 3.000000e+01\n"
                             "\n"
                             "2\n"
                             "section= 1, laypos= 0\n1 5.000000e+00\n"
                             "\n";
    for (int selector : {1, 2, -2, 0})
    {
        SCOPED_TRACE(selector);
        State s(2, SYS_ELEM, 0, SYS_SCALAR);
        vis_StateSetDataSect(s.s, 1, 3);
        vis_StateSetDataLayPos(s.s, 1, 3);
        // Selector 0 addresses every section at once, so the three values of the first set call
        // land in sections 1, 2 and 3. The selector under test may only go in afterwards.
        vis_StateSetSection(s.s, 0);
        s.set(1, {10, 20, 30});
        s.set(2, {5});
        vis_StateSetSection(s.s, selector);
        std::string text;
        {
            kittest::ErrorFileCapture out;
            vis_StatePrint(s.s);
            text = out.text();
        }
        // The part before this marker names the selector and so changes with each pass. From the
        // marker to the end the text must match exactly, so extra output at the tail fails too.
        const size_t at = text.find("state data\n");
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(text.substr(at), data);
        EXPECT_NE(text.find(" section  = " + std::to_string(selector) + "\n"), std::string::npos);
        // reads select as before
        int section = 99;
        vis_StateGetSection(s.s, &section);
        EXPECT_EQ(section, selector);
        EXPECT_EQ(vis_StateError(s.s), 0);
    }
}
} // namespace test_stateprint_sections
