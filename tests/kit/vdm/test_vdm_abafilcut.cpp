/* Decks cut short: one that ends inside a step, within an element line
   (its last line without a line end, short of the element's nodes, or
   saying it goes on) or where its last keyword line says it goes on, is
   refused with what was cut; the same decks whole, with or without a line
   end after their last line, open. */
#include "test_vdm_abafil_deck.h"

#include "corvex_test_env.h"
#include "vdm_abafil.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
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
    const std::string mesh(kMesh);
    const std::string elements = mesh.substr(0, mesh.find("1, 1, 2, 3"));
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
        {"a whole element line without its line end", elements + "1, 1, 2, 3", 0, nullptr},
        {"a whole keyword line without its line end", std::string(kMesh) + "*MATERIAL, NAME=N", 0,
         nullptr},
        {"a whole set line without its line end", elements + "1, 1, 2, 3\n*ELSET, ELSET=S\n1,", 0,
         nullptr},
        {"within an element line", elements + "1, 1, 2", SYS_ERROR_FORMAT,
         "Last line cut short, the deck is incomplete, keyword= ELEMENT, line= 6"},
        {"after an element line that goes on", elements + "1, 1, 2,\n", SYS_ERROR_FORMAT,
         "Last line cut short, the deck is incomplete, keyword= ELEMENT, line= 6"},
        {"where the last keyword line goes on",
         std::string(kMesh).substr(0, std::string(kMesh).find("*MATERIAL, NAME=M") + 10),
         SYS_ERROR_FORMAT,
         "Last line cut short, the deck is incomplete, keyword= MATERIAL, line= 8"},
        {"after the equals sign of the last keyword line",
         std::string(kMesh).substr(0, std::string(kMesh).find("*MATERIAL, NAME=M") + 16),
         SYS_ERROR_FORMAT,
         "Last line cut short, the deck is incomplete, keyword= MATERIAL, line= 8"},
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

std::string slurpDeck(const char* name)
{
    std::ifstream in(corvex_test::DataPath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/* A run of zero bytes where a disk or a copy lost data: in the node list
   (short and across line ends), in an element list and on a keyword line.
   The deck is refused with the line the run begins in, never read as a
   smaller model. */
TEST(VdmABAFilCut, ZeroedRunsAreRefusedWithTheirLine)
{
    const std::string whole = slurpDeck("abaqus/gmsh-lbracket.inp");
    ASSERT_FALSE(whole.empty());
    {
        test_vdm_abafil_deck::DeckBase d;
        ASSERT_EQ(d.open(whole), 0);
    }
    struct Row
    {
        const char* what;
        size_t at, length;
    } rows[] = {
        {"a few bytes of a node line", whole.find("\n40,") + 3, 4},
        {"node lines across their ends", whole.find("\n20,") + 1, 300},
        {"an element line", whole.find("\n", whole.find("type=C3D8")) + 2, 6},
        {"an element keyword line", whole.find("*ELEMENT, type=C3D8") + 3, 5},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        ASSERT_LT(row.at + row.length, whole.size());
        std::string damaged = whole;
        std::fill(damaged.begin() + (long)row.at, damaged.begin() + (long)(row.at + row.length), '\0');
        const int line = 1 + (int)std::count(whole.begin(), whole.begin() + (long)row.at, '\n');
        test_vdm_abafil_deck::DeckBase d;
        EXPECT_EQ(d.open(damaged), SYS_ERROR_FORMAT);
        bool named = false;
        for (const auto& r : d.capture.reports())
            named = named || r.text.find("NUL bytes in line " + std::to_string(line) + " of ") == 0;
        EXPECT_TRUE(named) << (d.capture.reports().empty() ? std::string("no report")
                                                           : d.capture.reports().back().text);
    }
}
} // namespace test_vdm_abafilcut
