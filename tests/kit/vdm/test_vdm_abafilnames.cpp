/* The names the parts of a deck are shown under: each block under its own
   set, a section inside an instance under the instance and the set as
   written, an instance's copy of a nameless property under the instance. */
#include "test_vdm_abafil_deck.h"
#include "corvex_test_env.h"
#include "vdm_abafil.h"
#include "vis_connect.h"
#include "vsy_hashtable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace test_vdm_abafilnames
{
struct Deck : test_vdm_abafil_deck::DeckBase
{
    int openFile(const std::string& path)
    {
        vdm_ABAFilOpen(p, 0, path.c_str(), VDM_ABAFIL_TYPE);
        return vdm_ABAFilError(p);
    }
    /* the part name of the element of an ABAQUS label */
    std::string partOf(int label)
    {
        int el = 0;
        vsy_IntHashLookup(vdm_ABAFil_Labels(p, p->elemlabels), label, &el);
        if (el <= 0)
            return "<no element>";
        char name[81] = "";
        vis_ConnectPartName(p->connect, assoc(3, el), name);
        return name;
    }
};

const char* const twoBlocks = "*NODE\n1, 0., 0.\n2, 1., 0.\n3, 1., 1.\n4, 0., 1.\n5, 2., 0.\n"
                              "6, 2., 1.\n*ELEMENT, TYPE=CPS4, ELSET=LEFT\n1, 1, 2, 3, 4\n"
                              "*ELEMENT, TYPE=CPS4, ELSET=RIGHT\n2, 2, 5, 6, 3\n"
                              "*MATERIAL, NAME=M\n*ELASTIC\n1., .3\n";

TEST(VdmABAFilPartNames, EachBlockKeepsItsSetNameWhateverTheOrderOfItsSection)
{
    const struct
    {
        const char* sections;
    } cases[] = {
        {"*SOLID SECTION, ELSET=LEFT, MATERIAL=M\n1.\n*SOLID SECTION, ELSET=RIGHT, MATERIAL=M\n1.\n"},
        {"*SOLID SECTION, ELSET=RIGHT, MATERIAL=M\n1.\n*SOLID SECTION, ELSET=LEFT, MATERIAL=M\n1.\n"},
        /* only the second block has a section */
        {"*SOLID SECTION, ELSET=RIGHT, MATERIAL=M\n1.\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sections);
        Deck d;
        ASSERT_EQ(d.open(std::string(twoBlocks) + c.sections), 0);
        EXPECT_EQ(d.partOf(2), "RIGHT");
        if (d.p->numeprop == 2)
        {
            EXPECT_EQ(d.partOf(1), "LEFT");
        }
    }
}

/* the solver's own decks: one section on the instance's element set */
TEST(VdmABAFilPartNames, SectionInsideAnInstanceNamesTheInstanceAndTheSetOnce)
{
    for (const char* file : {"hex_C3D8.inp", "quad_CPE4.inp", "tri_CPS3.inp",
                             "discontinuous_numbering_2D.inp"})
    {
        SCOPED_TRACE(file);
        Deck d;
        ASSERT_EQ(d.openFile(corvex_test::DataPath("abaqus/") + file), 0);
        ASSERT_GT(d.p->numelem, 0);
        char name[81] = "";
        vis_ConnectPartName(d.p->connect, d.assoc(3, 1), name);
        EXPECT_STREQ(name, "SOLIDSECTION TEST_INSTANCE.SET-TEST_PART");
    }
}

/* a part of a section and a point mass, placed twice */
const char* const instances =
    "*PART, NAME=BRICK\n*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 1., 1., 0.\n4, 0., 1., 0.\n"
    "5, 0., 0., 1.\n6, 1., 0., 1.\n7, 1., 1., 1.\n8, 0., 1., 1.\n9, 2., 0., 0.\n"
    "*ELEMENT, TYPE=C3D8, ELSET=BODY\n1, 1, 2, 3, 4, 5, 6, 7, 8\n"
    "*ELEMENT, TYPE=MASS, ELSET=PM\n2, 9\n"
    "*SOLID SECTION, ELSET=BODY, MATERIAL=STEEL\n*MASS, ELSET=PM\n2.5\n*END PART\n"
    "*ASSEMBLY, NAME=ASM\n*INSTANCE, NAME=I-1, PART=BRICK\n*END INSTANCE\n"
    "*INSTANCE, NAME=I-2, PART=BRICK\n1., 0., 0.\n*END INSTANCE\n*END ASSEMBLY\n"
    "*MATERIAL, NAME=STEEL\n*ELASTIC\n200000., 0.3\n";

TEST(VdmABAFilPartNames, InstanceCopiesOfANamelessPropertyAreNamedAfterInstanceAndSet)
{
    Deck d;
    ASSERT_EQ(d.open(instances), 0);
    ASSERT_EQ(d.p->numelem, 4);
    std::string names[4];
    for (int el = 1; el <= 4; el++)
    {
        char name[81] = "";
        vis_ConnectPartName(d.p->connect, d.assoc(3, el), name);
        names[el - 1] = name;
    }
    EXPECT_EQ(names[0], "SOLIDSECTION I-1.BODY");
    EXPECT_EQ(names[1], "I-1.PM");
    EXPECT_EQ(names[2], "SOLIDSECTION I-2.BODY");
    EXPECT_EQ(names[3], "I-2.PM");
    /* the same mass in a flat deck */
    Deck flat;
    ASSERT_EQ(flat.open("*NODE\n9, 2., 0., 0.\n*ELEMENT, TYPE=MASS, ELSET=PM\n2, 9\n"
                        "*MASS, ELSET=PM\n2.5\n"),
              0);
    EXPECT_EQ(flat.partOf(2), "PM");
}
} // namespace test_vdm_abafilnames
