/* Decks cut short: one that ends inside a step, or within a data line, is
   refused with what was cut; the same decks whole, or ending without a
   line end on a keyword line, open. */
#include "test_vdm_abafil_deck.h"

#include "vdm_abafil.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <string>

namespace test_vdm_abafilcut
{
const char* const kMesh = "*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 0., 1., 0.\n"
                          "*ELEMENT, TYPE=CPS3, ELSET=E\n1, 1, 2, 3\n"
                          "*SOLID SECTION, ELSET=E, MATERIAL=M\n*MATERIAL, NAME=M\n"
                          "*ELASTIC\n1., 0.3\n";

TEST(VdmABAFilCut, DecksCutShortAreRefused)
{
    const std::string step = std::string(kMesh) + "*STEP\n*STATIC\n";
    struct Row
    {
        const char* what;
        std::string text;
        int code;
        const char* report;
    } rows[] = {
        {"whole", step + "*END STEP\n", 0, nullptr},
        {"whole without the last line end", step + "*END STEP", 0, nullptr},
        {"inside its step", step, SYS_ERROR_FORMAT, "End of input inside STEP"},
        {"a keyword short of its step end", step + "*END STE", SYS_ERROR_FORMAT,
         "End of input inside STEP"},
        {"within an element line",
         std::string(kMesh).substr(0, std::string(kMesh).find("1, 1, 2, 3") + 7), SYS_ERROR_FORMAT,
         "Last line cut short, the deck is incomplete"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        test_vdm_abafil_deck::DeckBase d;
        EXPECT_EQ(d.open(row.text), row.code);
        if (!row.report)
            continue;
        ASSERT_FALSE(d.capture.reports().empty());
        EXPECT_EQ(d.capture.reports().back().text, row.report);
    }
}
} // namespace test_vdm_abafilcut
