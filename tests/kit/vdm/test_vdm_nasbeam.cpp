/*
 * Checks how NASTRAN beam section data becomes the kit's section values, first by calling the
 * shape converter and the unit setter directly, then by whole cards. The card test writes small
 * decks to disk, runs each through the card reader into one shared dictionary, and looks the
 * resulting properties up by card name and id. Section values are laid out as twenty slots for end
 * A followed by twenty for end B.
 */
#include "vdm_nasfilbeam.h"
#include "vdm_nasfilprops.h"
#include "vdm_nascard.h"
#include "vis_eprop.h"
#include "vis_units.h"
#include "vsy_dictionary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace test_vdm_nasbeam
{
TEST(NASBeam, ShapesGiveTheKitSection)
{
    struct Case
    {
        const char* shape;
        std::vector<double> dim; // DIM1.. then NSM
        int type;
        std::vector<double> k;
        double angle, nsm;
    } cases[] = {
        {"ROD", {5, 0.7}, 5, {5}, 0, 0.7},
        {"TUBE", {10, 8, 0.1}, 6, {10, 2}, 0, 0.1},
        {"I1", {1, 2, 3, 8, 0.2}, 4, {3, 3, 8, 2.5, 2.5, 2}, 90, 0.2},
        {"DBOX",
         {10, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0.13},
         18,
         {3, 7, 12, 8, 7, 10, 9, 4, 5, 6},
         90,
         0.13},
        {"HAT", {1, 2, 3, 4, 0.5}, 16, {11, 3, 1, 2, 2, 2}, 270, 0.5},
        // whole names only: a shape outside the table
        {"RODX", {5, 0.7}, -1, {}, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shape);
        // Slot 0 is a placeholder, so DIM1 sits at index 1; the size passed on counts it too. For
        // TUBE the array is {0, 10, 8, 0.1}, and the expected wall is 10 - 8 = 2.
        std::vector<double> dim(1, 0.0);
        dim.insert(dim.end(), c.dim.begin(), c.dim.end());
        vdm_NASBeamSection s;
        vdm_NASFilBeamShape(dim.data(), (int)dim.size(), c.shape, 0, &s);
        EXPECT_EQ(s.type, c.type);
        // All twenty slots are compared, so those past the expected list must be zero. RODX has an
        // empty list and needs every slot zero.
        for (size_t i = 0; i < 20; i++)
            EXPECT_DOUBLE_EQ(s.dims[i], i < c.k.size() ? c.k[i] : 0.0) << i;
        EXPECT_DOUBLE_EQ(s.angle, c.angle);
        EXPECT_DOUBLE_EQ(s.nsm, c.nsm);
    }
}

TEST(NASBeam, UnitNamesSetBaseUnits)
{
    // N-MMXYZ shows that text after a known name is tolerated, XN-MM that the name must stand at
    // the start.
    struct Case
    {
        const char* name;
        int length, mass, temp; // 0: nothing set
    } cases[] = {
        {"LBF-IN R", 8, 106, 303},
        {"N-M", 1, 101, 302},
        {"N-MM", 3, 105, 302},
        {"N-MMXYZ", 3, 105, 302},
        {"N-MM K", 3, 105, 301},
        {"XN-MM", 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vis_Units* u = vis_UnitsBegin();
        // The bases are saved first because a name that isn't recognised must leave them as they
        // were.
        int before[3];
        vis_UnitsGetBase(u, 1, &before[0]);
        vis_UnitsGetBase(u, 2, &before[1]);
        vis_UnitsGetBase(u, 4, &before[2]);
        vdm_NASFilSetUnits(c.name, u);
        int got[3];
        vis_UnitsGetBase(u, 1, &got[0]);
        vis_UnitsGetBase(u, 2, &got[1]);
        vis_UnitsGetBase(u, 4, &got[2]);
        if (c.length == 0)
        {
            EXPECT_EQ(got[0], before[0]);
            EXPECT_EQ(got[1], before[1]);
            EXPECT_EQ(got[2], before[2]);
        }
        else
        {
            EXPECT_EQ(got[0], c.length);
            EXPECT_EQ(got[1], c.mass);
            EXPECT_EQ(got[2], c.temp);
        }
        vis_UnitsEnd(u);
    }
}

// Reads one card of a small deck through the card reader and hands it to
// the section reader.
void readCard(vsy_Dictionary* dict, const std::string& text, int beam)
{
    std::string path = testing::TempDir() + "nasbeam_card.bdf";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // card reader opens it.
    std::ofstream(path, std::ios::binary) << text;
    vdm_NASCard* c = vdm_NASCardBegin();
    int err = 0;
    vdm_NASCardOpen(c, path.c_str(), &err);
    // A failure here returns from this helper only; the calling test carries on.
    ASSERT_EQ(err, 0);
    vdm_NASCardReadImage(c);
    vdm_NASCardClearFields(c);
    vdm_NASCardRead(c);
    vdm_NASFil_bdBeamSection(c, dict, beam);
    vdm_NASCardCloseAll(c);
    vdm_NASCardEnd(c);
}

std::vector<double> dims(vis_EProp* e)
{
    // The -1 fill exposes any slot the property leaves unwritten, as no expected dimension is
    // negative.
    std::vector<double> v(40, -1.0);
    vis_EPropValueDouble(e, 82, v.data());
    return v;
}

int intValue(vis_EProp* e, int type)
{
    int v = 0;
    vis_EPropValueInteger(e, type, &v);
    return v;
}

TEST(NASBeam, BarAndBeamSectionCards)
{
    vsy_Dictionary* dict = vsy_DictionaryBegin();
    readCard(dict,
             "PBARL   1       2               TUBE\n"
             "        10.     8.      .1\n",
             0);
    // 25 fields: every dimension 0
    readCard(dict,
             "PBARL,3,2,,ROD\n"
             ",5.,1.,1.,1.,1.,1.,1.,1.\n"
             ",1.,1.,1.,1.,1.,1.,1.,1.\n"
             ",1.\n",
             0);
    // end B from the station at X/XB = 1
    readCard(dict,
             "PBEAML,4,2,,TUBE\n"
             ",10.,8.,.1,YES,1.,6.,4.,.2\n",
             1);
    readCard(dict, "PBARL   5       2               WING    1.\n", 0);

    // Names are looked up padded with blanks to eight characters.
    vis_EProp* tube = vdm_NASFilDictFind(dict, "PBAR    ", 1);
    ASSERT_NE(tube, nullptr);
    EXPECT_EQ(intValue(tube, 0), 2);
    EXPECT_EQ(intValue(tube, 81), 6);
    std::vector<double> t = dims(tube);
    EXPECT_DOUBLE_EQ(t[0], 10.0);
    EXPECT_DOUBLE_EQ(t[1], 2.0);
    // A bar has one section, so end B repeats end A.
    EXPECT_DOUBLE_EQ(t[20], 10.0);
    EXPECT_DOUBLE_EQ(t[21], 2.0);
    double nsm[4] = {0, 0, 0, 0};
    vis_EPropValueDouble(tube, 11, nsm);
    EXPECT_DOUBLE_EQ(nsm[0], 0.1);
    EXPECT_DOUBLE_EQ(nsm[1], 0.1);

    vis_EProp* longCard = vdm_NASFilDictFind(dict, "PBAR    ", 3);
    ASSERT_NE(longCard, nullptr);
    // The shape is still recorded although its dimensions are dropped.
    EXPECT_EQ(intValue(longCard, 81), 5);
    for (double v : dims(longCard))
        EXPECT_EQ(v, 0.0);

    vis_EProp* beam = vdm_NASFilDictFind(dict, "PBEAM   ", 4);
    ASSERT_NE(beam, nullptr);
    std::vector<double> b = dims(beam);
    EXPECT_DOUBLE_EQ(b[0], 10.0);
    EXPECT_DOUBLE_EQ(b[1], 2.0);
    // End B comes from the station's 6. and 4., giving radius 6 and wall 6 - 4 = 2.
    EXPECT_DOUBLE_EQ(b[20], 6.0);
    EXPECT_DOUBLE_EQ(b[21], 2.0);
    vis_EPropValueDouble(beam, 11, nsm);
    // The array still held 0.1 here from the tube, so 0.2 must come from this card.
    EXPECT_DOUBLE_EQ(nsm[1], 0.2);

    // An unknown shape still makes a property, with type -1.
    vis_EProp* unknown = vdm_NASFilDictFind(dict, "PBAR    ", 5);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(intValue(unknown, 81), -1);

    // The properties are reached through the dictionary, so they are freed before it ends.
    vdm_NASFilPropsFree(dict, nullptr);
    vsy_DictionaryEnd(dict);
}
} // namespace test_vdm_nasbeam
