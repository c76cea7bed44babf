/* Materials, sections and orientations of input decks: values read back
   from the property objects and the published datasets. */
#include "test_vdm_abafil_deck.h"
#include "vdm_abafil.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_eprop.h"
#include "vis_gprop.h"
#include "vis_mprop.h"
#include "vis_tcurve.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace test_vdm_abafilprops
{

// Gives the tests access to what the reader keeps for a deck: materials by name, properties and
// curves by id, associations by element index, and the names of the published datasets. The
// lookups return null, and the association 0, when nothing was found, which the tests use to show
// that something was not made.
struct Deck : test_vdm_abafil_deck::DeckBase
{
    // Material names are held in capitals, so a deck's NAME=Steel is looked up as STEEL.
    vis_MProp* material(const char* name)
    {
        void* v = nullptr;
        vsy_DictionaryLookup(p->mpropnames, name, &v);
        return (vis_MProp*)v;
    }
    vis_EProp* prop(int id)
    {
        void* v = nullptr;
        vsy_HashTableLookup(p->eprops, id, &v);
        return (vis_EProp*)v;
    }
    // The id comes from a material value that depends on temperature; a value given only once has
    // no curve.
    vis_TCurve* curve(int id)
    {
        void* v = nullptr;
        vsy_HashTableLookup(p->tcurves, id, &v);
        return (vis_TCurve*)v;
    }
    int elemAssoc(int type, int index)
    {
        int v = 0;
        // The call takes a list of indices; here it is a list of one, passed by address. Element
        // indices count from 1.
        vis_ConnectElemAssoc(p->connect, type, 1, &index, &v);
        return v;
    }
    // Keeps the reader's order, so a position in this list is also the index to pass to
    // vdm_ABAFilReadDataset.
    std::vector<std::string> datasets()
    {
        int n = 0;
        vdm_ABAFilNumDataset(p, &n);
        std::vector<std::string> out;
        for (int i = 0; i < n; i++)
        {
            // The name is written without a length being passed, so it must fit into these 256
            // characters.
            char dn[256];
            int64_t lrec;
            int nrow, ncol, type;
            vdm_ABAFilInqDataset(p, i, dn, &lrec, &nrow, &ncol, &type);
            out.push_back(dn);
        }
        return out;
    }
};

std::vector<double> mvalues(vis_MProp* m, int type, int n)
{
    // There is no room beyond n here, so n must be the full number of values that the material
    // writes for the type.
    std::vector<double> v((size_t)n, -1.);
    vis_MPropValueDouble(m, type, v.data());
    return v;
}

/* the first n values; a scalar is held at up to four locations */
std::vector<double> evalues(vis_EProp* e, int type, int n)
{
    // With n = 1 there are five slots, enough for a scalar written at four locations; the resize
    // then drops the extra ones.
    std::vector<double> v((size_t)n + 4, -1.);
    vis_EPropValueDouble(e, type, v.data());
    v.resize((size_t)n);
    return v;
}

// Tells whether a type holds a value at all. The tests use it for keywords that must leave the
// material untouched.
int mflag(vis_MProp* m, int type)
{
    int f = 0;
    vis_MPropValueFlag(m, type, &f);
    return f;
}

int evalue(vis_EProp* e, int type)
{
    // Properties can hold small negative codes such as -9, so the starting value is one that no
    // test expects.
    int v = -99;
    vis_EPropValueInteger(e, type, &v);
    return v;
}

/* two shells, a truss and a brick */
const char* const mesh = "*NODE\n1, 0., 0.\n2, 1., 0.\n3, 1., 1.\n4, 0., 1.\n5, 2., 0.\n6, 2., 1.\n"
                         "7, 0., 0., 1.\n8, 1., 0., 1.\n9, 1., 1., 1.\n10, 0., 1., 1.\n"
                         "*ELEMENT, TYPE=S4R\n1, 1, 2, 3, 4\n2, 2, 5, 6, 3\n"
                         "*ELEMENT, TYPE=T3D2\n3, 1, 5\n"
                         "*ELEMENT, TYPE=C3D8\n4, 1, 2, 3, 4, 7, 8, 9, 10\n"
                         "*ELSET, ELSET=PLATE\n1, 2\n*ELSET, ELSET=BAR\n3\n"
                         "*ELSET, ELSET=BRICK\n4\n";

TEST(VdmABAFilProps, DeckPublishesMaterialSectionAndNodeSet)
{
    Deck d;
    // The three plies are mirrored by SYMMETRIC into six: thicknesses 1, 2, 3, 3, 2, 1, with
    // angles and integration points following the same pattern.
    ASSERT_EQ(d.open(std::string(mesh) +
                     "*NSET, NSET=EDGE\n1, 4\n"
                     "*MATERIAL, NAME=Steel\n*ELASTIC\n200000., 0.3\n*DENSITY\n7.8e-9\n"
                     "*SHELL SECTION, ELSET=PLATE, COMPOSITE, SYMMETRIC, OFFSET=SPOS\n"
                     "1., 3, Steel, 0.\n2., 3, Steel, 45.\n3., 5, Steel, 90.\n"),
              0);
    vis_MProp* m = d.material("STEEL");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(mvalues(m, 1, 1)[0], 200000.);
    EXPECT_EQ(mvalues(m, 2, 1)[0], 0.3);
    EXPECT_EQ(mvalues(m, 0, 1)[0], 7.8e-9);
    // Property ids count from 1 in the order of the sections, so the only section of this deck has
    // id 1.
    vis_EProp* e = d.prop(1);
    ASSERT_NE(e, nullptr);
    int cls = 0;
    vis_EPropInq(e, &cls);
    EXPECT_EQ(cls, 2);
    char name[96];
    vis_EPropGetName(e, name);
    // The name joins the keyword without its blanks and the element set.
    EXPECT_STREQ(name, "SHELLSECTION ELSET_PLATE");
    EXPECT_EQ(evalue(e, 96), 6);
    EXPECT_EQ(evalues(e, 97, 6), (std::vector<double>{1, 2, 3, 3, 2, 1}));
    EXPECT_EQ(evalues(e, 98, 6), (std::vector<double>{0, 45, 90, 90, 45, 0}));
    // These types hold one integer for each ply, so they are read into vectors of six and not
    // through evalue, which has room for one.
    std::vector<int> points(6, 0), mats(6, 0);
    vis_EPropValueInteger(e, 100, points.data());
    vis_EPropValueInteger(e, 99, mats.data());
    EXPECT_EQ(points, (std::vector<int>{3, 3, 5, 5, 3, 3}));
    // All six plies refer to STEEL, the only material, which has id 1.
    EXPECT_EQ(mats, std::vector<int>(6, 1));
    // The six plies are 12 thick in all, and the 6 expected for OFFSET=SPOS is half of that.
    EXPECT_EQ(evalues(e, 101, 1)[0], 6.);
    // Type 89 is 2 for this layered section; the section given by its stiffness, in a later test,
    // has 1.
    EXPECT_EQ(evalue(e, 89), 2);
    EXPECT_EQ(d.elemAssoc(2, 1), 1);
    EXPECT_EQ(d.elemAssoc(2, 2), 1);
    // Element 3 is the truss, which is not in PLATE and so stays without a property.
    EXPECT_EQ(d.elemAssoc(2, 3), 0);
    std::vector<std::string> ds = d.datasets();
    for (const char* want : {"MATL.T", "PROP.T", "SET.NODE.T"})
    {
        bool found = false;
        // Only the start of a name is compared, so a dataset whose name goes on after the wanted
        // text also counts.
        for (const std::string& s : ds)
            found = found || s.compare(0, strlen(want), want) == 0;
        EXPECT_TRUE(found) << want;
    }
}

TEST(VdmABAFilProps, ElasticRecordsAndCurves)
{
    {
        SCOPED_TRACE("two temperatures");
        Deck d;
        // Each line is a record of modulus, ratio and temperature. Two temperatures make the
        // modulus and the ratio curves of their own instead of plain values.
        ASSERT_EQ(d.open(std::string(mesh) + "*MATERIAL, NAME=M\n*ELASTIC\n200., 0.3, 20.\n"
                                             "100., 0.25, 400.\n"),
                  0);
        vis_MProp* m = d.material("M");
        ASSERT_NE(m, nullptr);
        int ide = 0, idn = 0;
        // For a value that depends on temperature the material gives a curve id; 0 would mean that
        // no curve was attached.
        vis_MPropValueId(m, 1, &ide);
        vis_MPropValueId(m, 2, &idn);
        ASSERT_NE(ide, 0);
        ASSERT_NE(idn, 0);
        EXPECT_NE(ide, idn);
        vis_TCurve* c = d.curve(idn);
        ASSERT_NE(c, nullptr);
        int npts = 0;
        vis_TCurveNum(c, &npts);
        EXPECT_EQ(npts, 2);
        // Evaluating at the two temperatures of the deck must return the ratios of those records,
        // 0.3 at 20 and 0.25 at 400, which shows that the temperature and not the modulus became
        // the x of the curve.
        double x[2] = {20., 400.}, f[2];
        vis_TCurveEvaldv(c, 2, x, f);
        EXPECT_DOUBLE_EQ(f[0], 0.3);
        EXPECT_DOUBLE_EQ(f[1], 0.25);
    }
    {
        SCOPED_TRACE("engineering constants, two records on four lines");
        Deck d;
        // A record has nine constants and a temperature. With eight values to a line, that makes
        // one full line and a second one of two values.
        ASSERT_EQ(d.open(std::string(mesh) +
                         "*MATERIAL, NAME=M\n*ELASTIC, TYPE=ENGINEERING CONSTANTS\n"
                         "1., 2., 3., 0.1, 0.2, 0.3, 4., 5.\n6., 20.\n"
                         "10., 20., 30., 0.4, 0.5, 0.6, 40., 50.\n60., 100.\n"),
                  0);
        vis_MProp* m = d.material("M");
        int mtype = -1, id9 = 0;
        vis_MPropInq(m, &mtype);
        EXPECT_EQ(mtype, 2);
        vis_MPropValueId(m, 9, &id9);
        vis_TCurve* c = d.curve(id9);
        ASSERT_NE(c, nullptr);
        // At 100 the second record applies. The deck lists its shear moduli as 12, 13, 23, which
        // is 40, 50, 60, so the last two change places when read back.
        double x = 100., f[3];
        vis_TCurveEvaldv(c, 1, &x, f);
        /* shear moduli in the kit's order xy, yz, zx */
        EXPECT_DOUBLE_EQ(f[0], 40.);
        EXPECT_DOUBLE_EQ(f[1], 60.);
        EXPECT_DOUBLE_EQ(f[2], 50.);
    }
    {
        SCOPED_TRACE("isotropic with field variables: the second line of a record is unread");
        Deck d;
        // Modulus, ratio, temperature and six field variables make nine values, one more than a
        // line holds, so a record takes two lines even though the first is not full.
        ASSERT_EQ(d.open(std::string(mesh) +
                         "*MATERIAL, NAME=M\n*ELASTIC, DEPENDENCIES=6\n200., 0.3, 20., 1., 2.\n"
                         "3., 4., 5., 6.\n"),
                  0);
        EXPECT_EQ(mvalues(d.material("M"), 1, 1)[0], 200.);
        // Had the second line been taken for a record of its own, there would be two records and
        // with them a curve.
        EXPECT_EQ(d.p->numtcurve, 0);
    }
    {
        SCOPED_TRACE("a record cut short is a missing data line");
        Deck d;
        // The same nine values are announced, but only one line follows. The deck must fail
        // instead of using the half record.
        EXPECT_NE(d.open(std::string(mesh) +
                         "*MATERIAL, NAME=M\n*ELASTIC, DEPENDENCIES=6\n200., 0.3, 20.\n"),
                  0);
        EXPECT_TRUE(d.reported("Data line missing, keyword= ELASTIC"));
    }
}

TEST(VdmABAFilProps, MaterialKeywords)
{
    {
        SCOPED_TRACE("DENSITY with seven field variables: two lines a record");
        Deck d;
        // Density, temperature and seven field variables make nine values, so the 99 on the second
        // line is the last field variable and not a second density.
        ASSERT_EQ(d.open(std::string(mesh) + "*MATERIAL, NAME=M\n*DENSITY, DEPENDENCIES=7\n"
                                             "7.8, 20., 1., 2., 3., 4., 5., 6.\n99.\n"),
                  0);
        vis_MProp* m = d.material("M");
        EXPECT_EQ(mvalues(m, 0, 1)[0], 7.8);
        EXPECT_EQ(d.p->numtcurve, 0);
        // Stays 0 as long as no material value depends on temperature; the case with two specific
        // heats below expects 1.
        EXPECT_EQ(d.p->matnonlin, 0);
    }
    {
        SCOPED_TRACE("CONDUCTIVITY turns an anisotropic material to type 0, keeping its matrix");
        Deck d;
        // The terms are numbered 1 to 21, so each value read back tells its place in the deck. The
        // deck has the 13 shear terms (11 to 15) before the 23 ones (16 to 21), while the kit has
        // yz before zx, and so 16 to 19 move ahead of 11.
        std::string aniso = "*ELASTIC, TYPE=ANISOTROPIC\n1., 2., 3., 4., 5., 6., 7., 8.\n"
                            "9., 10., 11., 12., 13., 14., 15., 16.\n17., 18., 19., 20., 21.\n";
        ASSERT_EQ(d.open(std::string(mesh) + "*MATERIAL, NAME=M\n" + aniso +
                         "*CONDUCTIVITY\n45.\n"),
                  0);
        vis_MProp* m = d.material("M");
        int mtype = -1;
        vis_MPropInq(m, &mtype);
        // The stiffness is read back after the type has changed, since the later keyword must not
        // discard what *ELASTIC stored.
        EXPECT_EQ(mtype, 0);
        EXPECT_EQ(mvalues(m, 19, 1)[0], 45.);
        /* terms 1..8, then 9, 10, 16, 17, 18, 19, 21, 11, then 12, 13, 14, 20, 15 */
        EXPECT_EQ(mvalues(m, 11, 21),
                  (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 16, 17, 18, 19, 21, 11, 12,
                                       13, 14, 20, 15}));
    }
    {
        SCOPED_TRACE("FAIL STRESS on an isotropic material; empty DENSITY; EXPANSION ZERO, USER");
        Deck d;
        // Three keywords that leave their main value unset for different reasons: allowables on a
        // material without a matching elastic type, a keyword without data, and coefficients left
        // to a user routine.
        ASSERT_EQ(d.open(std::string(mesh) + "*MATERIAL, NAME=M\n*FAIL STRESS\n1., 2., 3., 4., 5.\n"
                                             "*DENSITY\n*EXPANSION, ZERO=20., USER\n"),
                  0);
        vis_MProp* m = d.material("M");
        EXPECT_EQ(mflag(m, 13), 0);
        EXPECT_EQ(mflag(m, 0), 0);
        EXPECT_EQ(mflag(m, 4), 0);
        // ZERO is a parameter of the keyword line, so the reference temperature is kept even
        // though no expansion coefficient is stored.
        EXPECT_EQ(mvalues(m, 6, 1)[0], 20.);
        EXPECT_EQ(d.p->numtcurve, 0);
    }
    {
        SCOPED_TRACE("anisotropic expansion in the kit's order; lamina allowables");
        Deck d;
        // Several keywords whose values are placed differently in the material than in the deck:
        // two moduli and three shear moduli, a list of allowables, and six expansion coefficients.
        ASSERT_EQ(d.open(std::string(mesh) +
                         "*MATERIAL, NAME=M\n*ELASTIC, TYPE=LAMINA\n1., 2., 0.3, 4., 5., 6.\n"
                         "*FAIL STRAIN\n1., 2., 3., 4., 5., 0., 0., 20.\n"
                         "*EXPANSION, TYPE=ANISO\n11., 22., 33., 12., 13., 23.\n"
                         "*SPECIFIC HEAT\n400., 0.\n500., 100.\n"),
                  0);
        vis_MProp* m = d.material("M");
        // A lamina has only two moduli, so the third place reads 0.
        EXPECT_EQ(mvalues(m, 7, 3), (std::vector<double>{1, 2, 0}));
        // The deck has the shear moduli 12, 13, 23 as 4, 5, 6; in the order xy, yz, zx they become
        // 4, 6, 5.
        EXPECT_EQ(mvalues(m, 9, 3), (std::vector<double>{4, 6, 5}));
        // The first allowable is read from type 34 and the fifth from type 38.
        EXPECT_EQ(mvalues(m, 34, 1)[0], 1.);
        EXPECT_EQ(mvalues(m, 38, 1)[0], 5.);
        // The same exchange of the last two shear terms as for the moduli: the 13 given for
        // direction 13 goes behind the 23.
        EXPECT_EQ(mvalues(m, 12, 6), (std::vector<double>{11, 22, 33, 12, 23, 13}));
        int id = 0;
        vis_MPropValueId(m, 20, &id);
        // Two temperatures turn the specific heat into a curve, and that in turn marks the model
        // as having nonlinear materials.
        EXPECT_NE(id, 0);
        EXPECT_EQ(d.p->matnonlin, 1);
    }
    {
        SCOPED_TRACE("an unknown TYPE is logged and the keyword reads nothing; after *STEP no material");
        Deck d;
        // *STEP ends the material definition, so the *DENSITY after it has no material to go to
        // and M stays without a density.
        ASSERT_EQ(d.open(std::string(mesh) + "*MATERIAL, NAME=M\n*ELASTIC, TYPE=FOAM\n1., 2.\n"
                                             "*STEP\n*DENSITY\n5.\n*END STEP\n"),
                  0);
        vis_MProp* m = d.material("M");
        EXPECT_EQ(mflag(m, 1), 0);
        EXPECT_EQ(mflag(m, 0), 0);
        char* values[1] = {nullptr};
        int n = 0;
        // The integer under -1 is used here as the number of log entries; the unknown TYPE must
        // have added at least one although the deck opens.
        vdm_ABAFilGetInteger(d.p, -1, &n);
        EXPECT_GE(n, 1);
        (void)values;
    }
    {
        SCOPED_TRACE("physical constants");
        Deck d;
        ASSERT_EQ(d.open(std::string(mesh) +
                         "*PHYSICAL CONSTANTS, ABSOLUTE ZERO=-273.15, STEFAN BOLTZMANN=5.67e-8\n"),
                  0);
        double v = 0.;
        // The two constants are expected to differ, so the second read cannot pass on a value left
        // over from the first.
        vis_GPropValueDouble(d.p->gprop, 14, &v);
        EXPECT_EQ(v, -273.15);
        vis_GPropValueDouble(d.p->gprop, 13, &v);
        EXPECT_EQ(v, 5.67e-8);
    }
}

TEST(VdmABAFilProps, SectionForms)
{
    {
        SCOPED_TRACE("solid sections: truss area, shell nothing, a material named before *MATERIAL");
        Deck d;
        // Both sections name LATE before any *MATERIAL defines it. The first section therefore
        // creates it as material 1, ahead of EARLY, and the later *MATERIAL must fill that same
        // object and not make another.
        ASSERT_EQ(d.open(std::string(mesh) + "*SOLID SECTION, ELSET=BAR, MATERIAL=LATE\n0.5\n"
                                             "*SOLID SECTION, ELSET=PLATE, MATERIAL=LATE\n0.5\n"
                                             "*MATERIAL, NAME=EARLY\n*MATERIAL, NAME=LATE\n"
                                             "*ELASTIC\n7., 0.1\n"),
                  0);
        // Properties are numbered in the order of the sections: 1 for BAR and 2 for PLATE.
        vis_EProp* bar = d.prop(1);
        vis_EProp* plate = d.prop(2);
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(evalues(bar, 14, 1)[0], 0.5);
        int f = 0;
        // A solid section on shells has no use for its data line: the 0.5 must show up neither as
        // a thickness (type 7) nor as an area (type 14).
        vis_EPropValueFlag(plate, 7, &f);
        EXPECT_EQ(f, 0);
        vis_EPropValueFlag(plate, 14, &f);
        EXPECT_EQ(f, 0);
        /* LATE was made by the first section: id 1, filled by its *MATERIAL */
        EXPECT_EQ(evalue(bar, 0), 1);
        EXPECT_EQ(evalue(plate, 0), 1);
        int id = 0;
        vis_MPropGetId(d.material("LATE"), &id);
        EXPECT_EQ(id, 1);
        // Reading the modulus through the name shows that the *ELASTIC values went into the object
        // the sections already refer to.
        EXPECT_EQ(mvalues(d.material("LATE"), 1, 1)[0], 7.);
        EXPECT_EQ(d.elemAssoc(2, 3), 1);
        EXPECT_EQ(d.elemAssoc(2, 1), 2);
    }
    {
        SCOPED_TRACE("stack direction and orientation; cohesive sections give no property");
        Deck d;
        // The shell section names an orientation that is already defined, the cohesive section one
        // that is not, and both give a stack direction. The two ways of storing this can then be
        // compared on elements 1 and 4.
        ASSERT_EQ(d.open(std::string(mesh) + "*ORIENTATION, NAME=OR1\n1., 0., 0., 0., 1., 0.\n"
                                             "*SHELL SECTION, ELSET=PLATE, MATERIAL=M, "
                                             "ORIENTATION=OR1, STACK DIRECTION=3\n0.2\n"
                                             "*COHESIVE SECTION, ELSET=BRICK, STACK DIRECTION=2, "
                                             "ORIENTATION=OR2\n"),
                  0);
        vis_EProp* e = d.prop(1);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(evalue(e, 5), 1);
        // A stack direction n is stored as -(20 + n): direction 3 gives -23, and direction 2 of
        // the brick gives -22. Association 4 is taken by this code, so the orientation's id is
        // found in association 13.
        EXPECT_EQ(d.elemAssoc(4, 1), -23);
        EXPECT_EQ(d.elemAssoc(13, 1), 1);
        EXPECT_EQ(evalues(e, 7, 1)[0], 0.2);
        EXPECT_EQ(d.elemAssoc(2, 1), 1);
        // The cohesive section still sets the systems of the brick, although it gives it no
        // property.
        EXPECT_EQ(d.elemAssoc(2, 4), 0);
        /* OR2 is named before it is defined: id 2, element system 2 under
           the stack direction's -22 */
        EXPECT_EQ(d.elemAssoc(4, 4), -22);
        EXPECT_EQ(d.elemAssoc(13, 4), 2);
        EXPECT_EQ(d.elemAssoc(14, 4), 1);
        EXPECT_EQ(d.p->numeprop, 1);
        /* the material systems reach the mesh datasets */
        const std::vector<std::string> names = d.datasets();
        // The position found is also the dataset index, because datasets() keeps the reader's
        // order.
        const auto at = std::find(names.begin(), names.end(), "EMT.CID.E");
        ASSERT_NE(at, names.end());
        // The dataset has one id for each element of the mesh, so the buffer is sized by the
        // element count.
        std::vector<int> cids((size_t)d.p->numelem, -1);
        vdm_ABAFilReadDataset(d.p, (int)(at - names.begin()), cids.data());
        // Entries count from 0 while elements count from 1: entry 0 is shell 1 with OR1, and entry
        // 3 is the brick with OR2.
        EXPECT_EQ(cids[0], 1);
        EXPECT_EQ(cids[3], 2);
    }
    {
        SCOPED_TRACE("a general shell section's stiffness and its default shear");
        Deck d;
        // The six numbers are the first terms of the stiffness triangle: 11, 12, 22, 13, 23, 33.
        // So 11 is 6, 22 is 12 and 33 is 3.
        ASSERT_EQ(d.open(std::string(mesh) + "*SHELL GENERAL SECTION, ELSET=PLATE\n"
                                             "6., 0., 12., 0., 0., 3.\n"),
                  0);
        vis_EProp* e = d.prop(1);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(evalue(e, 89), 1);
        std::vector<double> wall = evalues(e, 90, 21);
        // Only six of the 21 terms were given. The diagonal terms 6 and 12 keep their places, and
        // the last term of the full triangle stays 0.
        EXPECT_EQ(wall[0], 6.);
        EXPECT_EQ(wall[2], 12.);
        EXPECT_EQ(wall[20], 0.);
        // No shear stiffness is given, so a default is formed from the wall stiffness: (6 + 12) /
        // 6 + 3 / 3 = 4 in both directions, with no coupling between them.
        EXPECT_EQ(evalues(e, 92, 3), (std::vector<double>{4., 0., 4.}));
    }
}

TEST(VdmABAFilProps, SectionFaults)
{
    // One section or orientation keyword appended to the mesh, with the outcome expected from it.
    struct Case
    {
        const char* lines;
        const char* text; /* the error's text, "" when the deck opens */
        // Checked for failing decks too, as a deck can fail after the property was made: the shell
        // section without a data line leaves 1.
        int props;
    };
    // The first four cases and the last one stop the reading with an error. The three in between
    // only leave a log entry and skip their section.
    const Case cases[] = {
        {"*SHELL SECTION, ELSET=PLATE\n0.1\n", "keyword= SHELLSECTION, parameter= MATERIAL/COMPOSITE",
         0},
        {"*SOLID SECTION, MATERIAL=M\n", "keyword= SOLIDSECTION, parameter= ELSET", 0},
        {"*MEMBRANE SECTION, ELSET=PLATE\n", "keyword= MEMBRANESECTION, parameter= MATERIAL", 0},
        {"*SHELL SECTION, ELSET=PLATE, MATERIAL=M\n", "Data line missing, keyword= SHELLSECTION", 1},
        /* logged, no property */
        {"*SOLID SECTION, ELSET=NOSUCH, MATERIAL=M\n1.\n", "", 0},
        {"*SHELL SECTION, ELSET=PLATE, MATERIAL=M, OFFSET=MIDDLE\n1.\n", "", 0},
        {"*SHELL GENERAL SECTION, ELSET=PLATE, USER\n1.\n", "", 0},
        {"*ORIENTATION\n1., 0., 0., 0., 1., 0.\n", "keyword= ORIENTATION, parameter= ", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lines);
        Deck d;
        int e = d.open(std::string(mesh) + c.lines);
        // An empty text selects the mild outcome: the deck opens, with at least one log entry. Any
        // other text must be found in a report, and the opening must fail.
        if (c.text[0])
        {
            EXPECT_NE(e, 0);
            EXPECT_TRUE(d.reported(c.text));
        }
        else
        {
            EXPECT_EQ(e, 0);
            int n = 0;
            vdm_ABAFilGetInteger(d.p, -1, &n);
            EXPECT_GE(n, 1);
        }
        EXPECT_EQ(d.p->numeprop, c.props);
    }
}

TEST(VdmABAFilProps, OrientationIsDefinedInTheThirdReading)
{
    // Three ways to define a system are read from one deck: a cylinder axis, three points with an
    // extra turn, and node labels. The last needs the coordinates of the nodes, whatever the order
    // of the keywords.
    Deck d;
    ASSERT_EQ(d.open(std::string(mesh) +
                     "*ORIENTATION, NAME=CYL, SYSTEM=CYLINDRICAL\n0., 0., 0., 0., 0., 1.\n"
                     "*ORIENTATION, NAME=TURNED\n6., 6., 7., 5., 7., 7., 5., 6., 7.\n3, 90.\n"
                     "*ORIENTATION, NAME=BYNODES, DEFINITION=NODES\n2, 4, 0\n"),
              0);
    void* v = nullptr;
    vsy_DictionaryLookup(d.p->coordsysnames, "CYL", &v);
    ASSERT_NE(v, nullptr);
    int type = 0;
    vis_CoordSysInq((vis_CoordSys*)v, &type);
    // The same code 2 for a cylindrical system that *TRANSFORM gives with TYPE=C.
    EXPECT_EQ(type, 2);
    vsy_DictionaryLookup(d.p->coordsysnames, "TURNED", &v);
    ASSERT_NE(v, nullptr);
    double o[3], t[9];
    vis_CoordSysGetOriginTriad((vis_CoordSys*)v, o, t);
    // The third point of the line, (5, 6, 7), is the origin. The first point less the origin is
    // (1, 0, 0) and the second less the origin is (0, 1, 0), so before the turn the axes are the
    // global ones.
    EXPECT_EQ(o[0], 5.);
    EXPECT_EQ(o[2], 7.);
    /* the x axis along (1, 0, 0) turned by 90 degrees about the local z */
    EXPECT_NEAR(t[0], 0., 1e-12);
    // A quarter turn about z moves x onto the global y axis. Only the size is compared here; the
    // sense of the turn has a test of its own.
    EXPECT_NEAR(std::abs(t[1]), 1., 1e-12);
    vsy_DictionaryLookup(d.p->coordsysnames, "BYNODES", &v);
    ASSERT_NE(v, nullptr);
    // The third label is 0, which stands for the global origin and not for a node.
    vis_CoordSysGetOriginTriad((vis_CoordSys*)v, o, t);
    /* nodes 2 (1, 0, 0) and 4 (0, 1, 0) about the origin */
    EXPECT_NEAR(t[0], 1., 1e-12);
    EXPECT_NEAR(t[4], 1., 1e-12);
    EXPECT_EQ(d.p->numcoordsys, 3);
}
} // namespace test_vdm_abafilprops

namespace test_vdm_abafilprops
{
// Two beams in line along x that share node 2. No material is defined, so the material a section
// names comes into being through that section.
const char* const beams = "*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 2., 0., 0.\n"
                          "*ELEMENT, TYPE=B31\n1, 1, 2\n2, 2, 3\n*ELSET, ELSET=B\n1, 2\n";

// Finds a dataset by its full name, unlike the comparison of name starts in the first test. The
// result is -1 when there is none, so callers check it before reading.
int datasetIndex(Deck& d, const std::string& name)
{
    std::vector<std::string> ds = d.datasets();
    for (size_t i = 0; i < ds.size(); i++)
        if (ds[i] == name)
            return (int)i;
    return -1;
}

TEST(VdmABAFilProps, BeamSectionAndItsAxis)
{
    Deck d;
    // The axis line gives two of the three components. The missing third one takes its default of
    // -1, so the direction is (1, 0, -1).
    ASSERT_EQ(d.open(std::string(beams) + "*BEAM SECTION, SECTION=RECT, ELSET=B, MATERIAL=STEEL, "
                                          "POISSON=0.3\n0.1, 0.2\n1, 0\n"),
              0);
    vis_EProp* e = d.prop(1);
    ASSERT_NE(e, nullptr);
    int cls = 0;
    vis_EPropInq(e, &cls);
    EXPECT_EQ(cls, 4);
    EXPECT_EQ(evalue(e, 81), 8);
    // The dimensions of the two ends follow each other in blocks of 20, so the second end starts
    // at 20. A beam of constant section has the same numbers in both blocks.
    std::vector<double> dims = evalues(e, 82, 40);
    EXPECT_EQ(dims[0], 0.1);
    EXPECT_EQ(dims[1], 0.2);
    // A rectangle has two dimensions; the places after them stay 0.
    EXPECT_EQ(dims[2], 0.);
    EXPECT_EQ(dims[20], 0.1);
    EXPECT_EQ(dims[21], 0.2);
    char name[96];
    vis_EPropGetName(e, name);
    EXPECT_STREQ(name, "BEAMSECTION ELSET_B");
    // The code -4 says that the direction is given by vectors, which the reader publishes in a
    // dataset of their own, and not by a coordinate system id.
    EXPECT_EQ(d.elemAssoc(4, 1), -4);
    EXPECT_EQ(d.elemAssoc(4, 2), -4);
    EXPECT_EQ(d.elemAssoc(2, 2), 1);
    // The ratio is given on the section but kept by the material, since STEEL has no *ELASTIC of
    // its own here.
    EXPECT_EQ(mvalues(d.material("STEEL"), 2, 1)[0], 0.3);
    int ds = datasetIndex(d, "ERS.VEC.E");
    ASSERT_GE(ds, 0);
    float v[6] = {9, 9, 9, 9, 9, 9};
    vdm_ABAFilReadDataset(d.p, ds, v);
    EXPECT_EQ(std::vector<float>(v, v + 6), (std::vector<float>{1, 0, -1, 1, 0, -1}));
}

/* a section's POISSON sets its material's ratio; without it the ratio of
   the material's *ELASTIC stays, whichever comes first */
TEST(VdmABAFilProps, BeamSectionPoissonOnlyWhenGiven)
{
    struct Case
    {
        const char* label;
        bool elasticFirst;
        const char* poisson;
        double ratio;
    };
    // In the second case the section creates STEEL before its *ELASTIC is read, so a default ratio
    // stored by the section could get in the way. In the third the section comes last, and its
    // 0.25 replaces the 0.3 already there.
    const Case cases[] = {
        {"elastic first, no POISSON", true, "", 0.3},
        {"elastic after, no POISSON", false, "", 0.3},
        {"elastic first, POISSON", true, ", POISSON=0.25", 0.25},
    };
    const std::string material = "*MATERIAL, NAME=STEEL\n*ELASTIC\n200000., 0.3\n";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The axis is given in full, so the ratio is the only thing that varies between the cases.
        const std::string section =
            std::string("*BEAM SECTION, SECTION=CIRC, ELSET=B, MATERIAL=STEEL") + c.poisson +
            "\n0.1\n0, 1, 0\n";
        Deck d;
        ASSERT_EQ(
            d.open(std::string(beams) + (c.elasticFirst ? material + section : section + material)),
            0);
        ASSERT_NE(d.prop(1), nullptr);
        EXPECT_EQ(mvalues(d.material("STEEL"), 2, 1)[0], c.ratio);
    }
}

/* a data line with a syntax error is a line without values: the section
   keeps its place for the next lines and is made */
TEST(VdmABAFilProps, BeamSectionLineWithASyntaxErrorCountsAsALine)
{
    struct Case
    {
        const char* keyword;
        const char* lines;
        // Six numbers: three components at the first end and three at the second.
        std::vector<float> axis; /* of element 1, both ends */
    };
    // The text "1 2" lacks a comma and spoils its line. When that is the axis line, the direction
    // takes the default (0, 0, -1). When it is the first line, the next line must still be taken
    // as the axis, giving (0, 1, 0).
    const Case cases[] = {
        {"*BEAM SECTION, SECTION=RECT, ELSET=B, MATERIAL=STEEL",
         "0.1, 0.2\n1 2, 0\n",
         {0, 0, -1, 0, 0, -1}},
        {"*BEAM GENERAL SECTION, ELSET=B",
         "1., 2., 3., 4., 5., 6., 7.\n1 2, 0\n200000., 80000.\n",
         {0, 0, -1, 0, 0, -1}},
        {"*BEAM GENERAL SECTION, ELSET=B",
         "1 2, 3\n0., 1., 0.\n200000., 80000.\n",
         {0, 1, 0, 0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.keyword) + " | " + c.lines);
        Deck d;
        ASSERT_EQ(d.open(std::string(beams) + c.keyword + "\n" + c.lines), 0);
        ASSERT_NE(d.prop(1), nullptr);
        EXPECT_EQ(d.elemAssoc(2, 1), 1);
        // The spoiled line leaves no log entry; it only counts as a line without values.
        EXPECT_EQ(d.logged(), 0);
        int ds = datasetIndex(d, "ERS.VEC.E");
        ASSERT_GE(ds, 0);
        // Two elements with two ends and three components each make 12 numbers, of which the first
        // six belong to element 1.
        float v[12] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
        vdm_ABAFilReadDataset(d.p, ds, v);
        EXPECT_EQ(std::vector<float>(v, v + 6), c.axis);
    }
}

TEST(VdmABAFilProps, BeamShapes)
{
    struct Case
    {
        const char* section;
        const char* line;
        int code;
        // The dimensions in the order in which the property holds them, compared at both ends.
        std::vector<double> places; /* 1.. */
    };
    const Case cases[] = {
        {"BOX", "1., 2., 3., 4., 5., 6.", 2, {1, 2, 6, 4, 5, 3}},
        {"CIRC", "1.", 5, {1, 0}},
        {"HEX", "1., 2.", 10, {1, 2}},
        {"I", "9., 1., 2., 3., 4., 5., 6.", 4, {2, 3, 1, 4, 5, 6}},
        {"L", "1., 2., 3., 4.", 3, {1, 2, 3, 4}},
        {"PIPE", "1., 2.", 6, {1, 2}},
        {"TRAPEZOID", "1., 2., 3.", 9, {1, 3, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.section);
        Deck d;
        ASSERT_EQ(d.open(std::string(beams) + "*BEAM SECTION, SECTION=" + c.section +
                         ", ELSET=B, MATERIAL=M\n" + c.line + "\n0., 1., 0.\n"),
                  0);
        vis_EProp* e = d.prop(1);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(evalue(e, 81), c.code);
        std::vector<double> dims = evalues(e, 82, 40);
        // Entry k belongs to the first end and entry 20 + k to the second.
        for (size_t k = 0; k < c.places.size(); k++)
        {
            EXPECT_EQ(dims[k], c.places[k]) << k;
            EXPECT_EQ(dims[20 + k], c.places[k]) << k;
        }
    }
}

TEST(VdmABAFilProps, ArbitraryAndGeneralBeamSections)
{
    {
        SCOPED_TRACE("arbitrary: three segments, both ends");
        Deck d;
        // The first line has the segment count, the two end points of the first segment and its
        // thickness. Every further line adds one point and one thickness, so three segments have
        // four points.
        ASSERT_EQ(d.open(std::string(beams) + "*BEAM SECTION, SECTION=ARBITRARY, ELSET=B, "
                                              "MATERIAL=M\n3, 0., 0., 1., 0., 0.1\n1., 1., 0.2\n"
                                              "0., 1., 0.3\n"),
                  0);
        vis_EProp* e = d.prop(1);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(evalue(e, 118), 3);
        // Three thicknesses for the first end, then the same three for the second.
        EXPECT_EQ(evalues(e, 119, 6), (std::vector<double>{0.1, 0.2, 0.3, 0.1, 0.2, 0.3}));
        // Four points of two coordinates each make 8 numbers for one end and 16 for both.
        EXPECT_EQ(evalues(e, 120, 16), (std::vector<double>{0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0,
                                                           1, 1, 0, 1}));
    }
    {
        SCOPED_TRACE("arbitrary sections over 499 segments are refused");
        Deck d;
        // The count of 500 on the first line is enough to refuse the section. The deck still
        // opens, but without the property and with a log entry.
        ASSERT_EQ(d.open(std::string(beams) + "*BEAM SECTION, SECTION=ARBITRARY, ELSET=B, "
                                              "MATERIAL=M\n500, 0., 0., 1., 0., 0.1\n1., 1., 0.2\n"),
                  0);
        EXPECT_EQ(d.p->numeprop, 0);
        int n = 0;
        vdm_ABAFilGetInteger(d.p, -1, &n);
        EXPECT_GE(n, 1);
    }
    struct Case
    {
        const char* material;
        double nu;
    };
    // The last data line has the elastic modulus, the shear modulus and the expansion coefficient.
    // The ratio follows from the first two as E / (2G) - 1, so 250 and 100 give 1.25 - 1 = 0.25. A
    // shear modulus of 0 cannot be divided by, and the ratio is then 0.
    for (const Case& c : {Case{"250., 100., 1e-5", 0.25}, Case{"250., 0., 1e-5", 0.}})
    {
        SCOPED_TRACE(c.material);
        Deck d;
        // The seven numbers are the area, I11, I12, I22, J and two sectorial values, so the
        // position on the line can be read from the number itself.
        ASSERT_EQ(d.open(std::string(beams) + "*BEAM GENERAL SECTION, ELSET=B, DENSITY=7.8\n"
                                              "1., 2., 3., 4., 5., 6., 7.\n0., 1., 0.\n" +
                         c.material + "\n"),
                  0);
        vis_EProp* e = d.prop(1);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(evalue(e, 81), 0);
        /* A, I11, I22, I12, J, warping at both ends */
        const int types[] = {14, 15, 16, 17, 18, 25};
        // The deck has I12 third and I22 fourth, the types here have I22 first, hence 4 before 3.
        // The 6 on the line is not among the values compared.
        const double want[] = {1, 2, 4, 3, 5, 7};
        for (int k = 0; k < 6; k++)
            EXPECT_EQ(evalues(e, types[k], 2), (std::vector<double>{want[k], want[k]}))
                << types[k];
        EXPECT_EQ(evalues(e, 19, 2), (std::vector<double>{1, 1}));
        // The section names no material but carries its constants, so a material is made for it.
        // There is no name from the deck to look it up by, and the id in the property leads to it.
        int mid = evalue(e, 0);
        void* v = nullptr;
        vsy_HashTableLookup(d.p->mprops, mid, &v);
        ASSERT_NE(v, nullptr);
        vis_MProp* m = (vis_MProp*)v;
        EXPECT_EQ(mvalues(m, 1, 1)[0], 250.);
        // The ratio is computed, so it is compared with a small tolerance; the values taken
        // straight from the deck must match exactly.
        EXPECT_DOUBLE_EQ(mvalues(m, 2, 1)[0], c.nu);
        EXPECT_EQ(mvalues(m, 4, 1)[0], 1e-5);
        // DENSITY stands on the section's keyword line, yet ends up in the material that was made
        // for it.
        EXPECT_EQ(mvalues(m, 0, 1)[0], 7.8);
        EXPECT_EQ(d.elemAssoc(4, 1), -4);
    }
    {
        SCOPED_TRACE("a tapered general section keeps its two ends");
        Deck d;
        // TAPER makes the second line the properties of the far end, so the axis is on the third.
        // The lines stop after five numbers and give no warping.
        ASSERT_EQ(d.open(std::string(beams) + "*BEAM GENERAL SECTION, ELSET=B, TAPER\n"
                                              "1., 2., 3., 4., 5.\n10., 20., 30., 40., 50.\n"
                                              "0., 1., 0.\n"),
                  0);
        vis_EProp* e = d.prop(1);
        ASSERT_NE(e, nullptr);
        // The first area comes from the first line and the second from the line after it, where a
        // constant section would repeat the 1.
        EXPECT_EQ(evalues(e, 14, 2), (std::vector<double>{1, 10}));
        // Starts at 1, so the 0 below shows that warping was left unset and not stored as zero.
        int f = 1;
        vis_EPropValueFlag(e, 25, &f);
        EXPECT_EQ(f, 0);
    }
    {
        SCOPED_TRACE("a beam section without MATERIAL fails naming the last parameter");
        Deck d;
        EXPECT_NE(d.open(std::string(beams) + "*BEAM SECTION, ELSET=B, SECTION=RECT\n1., 2.\n0, 1\n"),
                  0);
        // The message names the last parameter present on the keyword line, SECTION here, and not
        // the MATERIAL that is lacking.
        EXPECT_TRUE(d.reported("keyword= BEAMSECTION, parameter= SECTION"));
    }
}
} // namespace test_vdm_abafilprops

namespace test_vdm_abafilprops
{
TEST(VdmABAFilProps, OrientationsByElementNodes)
{
    {
        SCOPED_TRACE("n1 on the far end of the first edge, no angle: the elements' own direction");
        Deck d;
        // The numbers 2 and 3 are positions within each element and not node labels. The direction
        // from the first node to the second is the element's own first edge, so a code is enough
        // and no vectors have to be stored.
        ASSERT_EQ(d.open(std::string(mesh) + "*ORIENTATION, NAME=OFF, DEFINITION=OFFSET TO NODES\n"
                                             "2, 3, 0\n"
                                             "*SHELL SECTION, ELSET=PLATE, MATERIAL=M, ORIENTATION=OFF\n"
                                             "0.1\n"),
                  0);
        EXPECT_EQ(d.elemAssoc(4, 1), -9);
        // The code -9 takes the place of a coordinate system id, in the property as well as in the
        // element association.
        EXPECT_EQ(evalue(d.prop(1), 5), -9);
        // Both direction tables stay unallocated, because the code -9 already describes the
        // direction of every element in the section.
        EXPECT_EQ(d.p->elemdirs, nullptr);
        EXPECT_EQ(d.p->matdirs, nullptr);
    }
    {
        SCOPED_TRACE("n1 elsewhere: the direction from the first node, turned by the angle");
        Deck d;
        // Now the direction runs from the first node to the fourth, which is no standard edge
        // code, and it is turned by a further 90 degrees. The result has to be computed for each
        // element and stored as vectors.
        ASSERT_EQ(d.open(std::string(mesh) + "*ORIENTATION, NAME=OFF, DEFINITION=OFFSET TO NODES\n"
                                             "4, 3, 0\n3, 90.\n"
                                             "*SHELL SECTION, ELSET=PLATE, MATERIAL=M, ORIENTATION=OFF\n"
                                             "0.1\n"),
                  0);
        // The code -4 again means stored vectors. It stands in association 4 for the element
        // system and in association 13 for the material system.
        EXPECT_EQ(d.elemAssoc(4, 1), -4);
        EXPECT_EQ(d.elemAssoc(13, 2), -4);
        /* served as material directions, not as the element system */
        std::vector<std::string> ds = d.datasets();
        // Published under both names the directions would apply twice, so the element system
        // dataset must be absent.
        EXPECT_EQ(std::count(ds.begin(), ds.end(), "ERS.VEC.E"), 0);
        int index = -1;
        for (size_t i = 0; i < ds.size(); i++)
            if (ds[i] == "EMT.VEC.E")
                index = (int)i;
        // The index is used for reading next, so a missing dataset ends the test here.
        ASSERT_GE(index, 0);
        std::vector<float> v(12, 9.f);
        vdm_ABAFilReadDataset(d.p, index, v.data());
        /* element 1: node 1 (0,0) to its fourth node (0,1), turned 90 degrees
           about z: (-1, 0, 0) */
        EXPECT_NEAR(v[0], -1.f, 1e-6);
        EXPECT_NEAR(v[1], 0.f, 1e-6);
        EXPECT_NEAR(v[2], 0.f, 1e-6);
    }
}
} // namespace test_vdm_abafilprops

namespace test_vdm_abafilprops
{
/* the additional rotation of an orientation turns its axes right-handed
   about the local axis */
TEST(VdmABAFilProps, OrientationRotationTurnsRightHanded)
{
    // The cosine of 30 degrees; the sine is 0.5.
    const double c = std::sqrt(3.) / 2.;
    // The line has the local axis to turn about and the angle in degrees. The untured system is
    // the global one, so the rows are the turned unit axes themselves.
    const struct
    {
        const char* line;
        std::vector<double> triad; /* rows: x, y, z */
    } cases[] = {
        {"3, 30.", {c, 0.5, 0., -0.5, c, 0., 0., 0., 1.}},
        {"3, 90.", {0., 1., 0., -1., 0., 0., 0., 0., 1.}},
        {"1, 90.", {1., 0., 0., 0., 0., 1., 0., -1., 0.}},
        {"2, 90.", {0., 0., -1., 0., 1., 0., 1., 0., 0.}},
    };
    // Turning about axis 1 by 90 degrees takes y to z and z to -y. About axis 2 it takes z to x
    // and x to -z. A left-handed turn would swap these signs, which an angle of 0 or 180 could not
    // show.
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.line);
        Deck d;
        ASSERT_EQ(d.open(std::string(mesh) + "*ORIENTATION, NAME=O\n1., 0., 0., 0., 1., 0.\n" +
                         k.line + "\n"),
                  0);
        void* v = nullptr;
        vsy_DictionaryLookup(d.p->coordsysnames, "O", &v);
        ASSERT_NE(v, nullptr);
        double o[3], t[9];
        vis_CoordSysGetOriginTriad((vis_CoordSys*)v, o, t);
        // The entries come from sines and cosines, so a cosine of 90 degrees may differ from 0 by
        // rounding; hence the tolerance.
        for (int i = 0; i < 9; i++)
            EXPECT_NEAR(t[i], k.triad[(size_t)i], 1e-12) << i;
    }
}
} // namespace test_vdm_abafilprops
