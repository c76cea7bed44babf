/* Options of sections, beam normals and end releases, gaps and cyclic
   symmetry of input decks: the values read back. */
#include "test_vdm_abafil_deck.h"
#include "vdm_abafil.h"
#include "vis_connect.h"
#include "vis_elemdat.h"
#include "vis_eprop.h"
#include "vis_gprop.h"
#include "vis_mprop.h"
#include "vis_state.h"
#include "vis_tcurve.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_vdm_abafiloptions
{

struct Deck : test_vdm_abafil_deck::DeckBase
{
};

// Reads the first n values of a property. The library call is given no length, so the buffer has
// room to spare: n = 1 gives 20 places. A value that was not written shows as -1.
std::vector<double> dvalues(vis_EProp* e, int type, int n)
{
    std::vector<double> v((size_t)n * 4 + 16, -1.);
    vis_EPropValueDouble(e, type, v.data());
    v.resize((size_t)n);
    return v;
}

// Two beams along x, with nodes 1 to 3. The deck ends with the beam section, so an option appended
// to it belongs to that section. B holds both elements and B2 the second.
const char* const beams = "*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 2., 0., 0.\n"
                          "*ELEMENT, TYPE=B31\n1, 1, 2\n2, 2, 3\n*ELSET, ELSET=B\n1, 2\n"
                          "*ELSET, ELSET=B2\n2\n"
                          "*BEAM SECTION, SECTION=RECT, ELSET=B, MATERIAL=STEEL\n0.1, 0.2\n0, 0, -1\n";

TEST(VdmABAFilOptions, CentroidAndShearCenterInEitherOrder)
{
    // The shear center is stored as the sum of both offsets: 0.1 + 0.5 = 0.6 and 0.2 + 0.0 = 0.2.
    // The sum has to be right whichever keyword comes first.
    const char* const orders[] = {"*CENTROID\n0.1, 0.2\n*SHEAR CENTER\n0.5, 0.0\n",
                                  "*SHEAR CENTER\n0.5, 0.0\n*CENTROID\n0.1, 0.2\n"};
    for (const char* o : orders)
    {
        SCOPED_TRACE(o);
        Deck d;
        ASSERT_EQ(d.open(std::string(beams) + o), 0);
        vis_EProp* e = d.prop(d.assoc(2, 1));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(dvalues(e, 23, 1)[0], 0.1);
        EXPECT_EQ(dvalues(e, 24, 1)[0], 0.2);
        // These two are computed sums and may be off by rounding, whereas the centroid above is
        // stored as given and compared exactly.
        EXPECT_NEAR(dvalues(e, 21, 1)[0], 0.6, 1e-15);
        EXPECT_NEAR(dvalues(e, 22, 1)[0], 0.2, 1e-15);
    }
}

TEST(VdmABAFilOptions, SectionPointsOfTheirLines)
{
    // The pairs of all lines fill the four points in order, and points not given read as (0, 0).
    // In the last row the line "9., 10." comes after the fourth point and is passed over without a
    // log entry; the fifth pair on a single line is logged.
    struct Case
    {
        const char* lines;
        std::vector<double> c, d, e, f; /* (y, z) of each point */
        int logged;
    };
    const Case cases[] = {
        {"1., 2., 3., 4., 5., 6., 7., 8.\n", {1., 2.}, {3., 4.}, {5., 6.}, {7., 8.}, 0},
        {"1., 2., 0., 0.\n", {1., 2.}, {0., 0.}, {0., 0.}, {0., 0.}, 0},
        {"0., 0.\n3., 4.\n", {0., 0.}, {3., 4.}, {0., 0.}, {0., 0.}, 0},
        /* an odd last field is no pair; the one pair, (0, 0), is no point */
        {"0., 0., 9.\n3., 4.\n", {3., 4.}, {0., 0.}, {0., 0.}, {0., 0.}, 0},
        /* ten fields: the fifth pair is past the line's eight values */
        {"1., 2., 3., 4., 5., 6., 7., 8., 9., 10.\n", {1., 2.}, {3., 4.}, {5., 6.}, {7., 8.}, 1},
        {"1., 2., 3., 4., 5., 6.\n7., 8.\n9., 10.\n", {1., 2.}, {3., 4.}, {5., 6.}, {7., 8.}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lines);
        Deck d;
        ASSERT_EQ(d.open(std::string(beams) + "*SECTION POINTS\n" + c.lines), 0);
        vis_EProp* e = d.prop(d.assoc(2, 1));
        ASSERT_NE(e, nullptr);
        const std::vector<double>* pts[4] = {&c.c, &c.d, &c.e, &c.f};
        for (int k = 0; k < 4; k++)
        {
            const std::vector<double>& q = *pts[k];
            // Types 30 to 33 hold the four points. Each has its pair stored twice, so (1, 2) reads
            // back as 1, 2, 1, 2.
            EXPECT_EQ(dvalues(e, 30 + k, 4), (std::vector<double>{q[0], q[1], q[0], q[1]})) << k;
        }
        EXPECT_EQ(d.logged(), c.logged);
    }
}

TEST(VdmABAFilOptions, TransverseShearByClass)
{
    {
        Deck d;
        // A zero for the first stiffness is replaced by the second: "0., 5000." gives 5000 in both
        // directions.
        ASSERT_EQ(d.open(std::string(beams) + "*TRANSVERSE SHEAR STIFFNESS\n0., 5000.\n"), 0);
        vis_EProp* e = d.prop(d.assoc(2, 1));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(dvalues(e, 19, 1)[0], 5000.);
        EXPECT_EQ(dvalues(e, 20, 1)[0], 5000.);
    }
    {
        Deck d;
        ASSERT_EQ(d.open("*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 1., 1., 0.\n4, 0., 1., 0.\n"
                         "*ELEMENT, TYPE=S4R, ELSET=PLATE\n1, 1, 2, 3, 4\n"
                         "*MATERIAL, NAME=M\n*ELASTIC\n200000., 0.3\n"
                         "*SHELL SECTION, ELSET=PLATE, MATERIAL=M\n0.01\n"
                         "*TRANSVERSE SHEAR STIFFNESS\n100., 200., 10.\n"),
                  0);
        vis_EProp* e = d.p->cursection;
        ASSERT_NE(e, nullptr);
        // The line gives the two direct stiffnesses and then the coupling term; the property holds
        // the coupling in the middle. So 100, 200, 10 reads back as 100, 10, 200.
        EXPECT_EQ(dvalues(e, 92, 3), (std::vector<double>{100., 10., 200.}));
    }
    {
        SCOPED_TRACE("no section: the lines are passed over");
        Deck d;
        // Both options need a section to write to. Without one the deck must still open, and no
        // property may be made for them.
        ASSERT_EQ(d.open("*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n*ELEMENT, TYPE=T3D2\n1, 1, 2\n"
                         "*TRANSVERSE SHEAR STIFFNESS\n1., 2.\n*CENTROID\n1., 2.\n"),
                  0);
        EXPECT_EQ(d.p->numeprop, 0);
    }
    {
        Deck d;
        d.open(std::string(beams) + "*CENTROID\n");
        EXPECT_TRUE(d.reported("Data line missing, keyword= CENTROID"));
    }
}

TEST(VdmABAFilOptions, ReleasesSetBitsOfTheirEnd)
{
    // Bits 3, 4 and 5 stand for M1, M2 and T at end S1; end S2 uses the same bits moved up by 6,
    // which are 9, 10 and 11. "M1-T" is a pair and not a range: it sets 9 and 11 (512 + 2048 =
    // 2560) and leaves 10 clear. Several lines for one end are combined.
    struct Case
    {
        const char* line;
        int word1, word2;
    };
    const Case cases[] = {
        {"2, S2, M1-T\n", 0, (1 << 9) | (1 << 11)},
        {"2, S1, ALLM\n", 0, (1 << 3) | (1 << 4) | (1 << 5)},
        {"B, S1, M2\n", 1 << 4, 1 << 4},
        {"2, S2, T\n2, S2, M1-M2\n", 0, (1 << 9) | (1 << 10) | (1 << 11)},
        {"2, S1, NONE\n", 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        Deck d;
        ASSERT_EQ(d.open(std::string(beams) + "*RELEASE\n" + c.line), 0);
        // The words are kept per element: a line naming set B changes both elements, a line for
        // label 2 leaves the word of element 1 at 0.
        EXPECT_EQ(d.assoc(41, 1), c.word1);
        EXPECT_EQ(d.assoc(41, 2), c.word2);
    }
    /* the releases reach the user as the mesh's pin flags */
    {
        Deck d;
        ASSERT_EQ(d.open(std::string(beams) + "*RELEASE\n2, S2, M1-T\n"), 0);
        int idst = -1, n = 0;
        vdm_ABAFilNumDataset(d.p, &n);
        int64_t lrec = 0;
        // Each inquiry overwrites lrec. The loop has to stop at the match, or lrec would hold the
        // length of a later dataset when the buffer is sized.
        for (int i = 0; i < n && idst < 0; i++)
        {
            char dn[256];
            int nrow, ncol, type;
            vdm_ABAFilInqDataset(d.p, i, dn, &lrec, &nrow, &ncol, &type);
            if (std::string(dn) == "PINFLAGS.E")
                idst = i;
        }
        ASSERT_GE(idst, 0);
        // One word per element. The check comes before the read because the buffer is sized from
        // lrec.
        ASSERT_EQ(lrec, 2);
        std::vector<int> flags((size_t)lrec, -1);
        vdm_ABAFilReadDataset(d.p, idst, flags.data());
        EXPECT_EQ(vdm_ABAFilError(d.p), 0);
        EXPECT_EQ(flags, (std::vector<int>{0, (1 << 9) | (1 << 11)}));
    }
    Deck bad;
    bad.open(std::string(beams) + "*RELEASE\n9, S1, M1\nNOSET, S1, M1\n2, S1, M1\n");
    // The unknown label 9 is logged and skipped, but the unknown set ends the keyword. The valid
    // last line is therefore not applied, and the word of element 2 stays 0.
    EXPECT_EQ(bad.logged(), 1);
    EXPECT_EQ(bad.assoc(41, 2), 0);
}

TEST(VdmABAFilOptions, NormalOfABeamIsTheCrossProductWithItsAxis)
{
    Deck d;
    // The vector stored is the given normal crossed with the beam axis: (0, 0, 1) x (1, 0, 0) =
    // (0, 1, 0). The second normal has length 2 and must give the same unit vector.
    ASSERT_EQ(d.open(std::string(beams) + "*NORMAL, TYPE=ELEMENT\n1, 1, 0., 0., 1.\n"
                                          "2, 2, 0., 0., 2.\n"),
              0);
    ASSERT_NE(d.p->elemdirs, nullptr);
    for (int el = 1; el <= 2; el++)
    {
        SCOPED_TRACE(el);
        double v[3] = {-1., -1., -1.};
        vis_ElemDatDatadv(d.p->elemdirs, el, 0, v);
        EXPECT_NEAR(v[0], 0., 1e-15);
        EXPECT_NEAR(v[1], 1., 1e-15);
        EXPECT_NEAR(v[2], 0., 1e-15);
        EXPECT_EQ(d.assoc(4, el), -4);
    }
    Deck odd;
    // TYPE=NODE is not taken: it leaves one log entry, and the direction table is not even
    // created.
    odd.open(std::string(beams) + "*NORMAL, TYPE=NODE\n1, 1, 0., 0., 1.\n");
    EXPECT_EQ(odd.p->elemdirs, nullptr);
    EXPECT_EQ(odd.logged(), 1);
}

TEST(VdmABAFilOptions, NodalThicknessByNodeAndNodeSet)
{
    const std::string nodes = std::string(beams) + "*NSET, NSET=ENDS\n1, 3\n";
    Deck d;
    // One line names a set and two name labels. ENDS gives 0.5 to nodes 1 and 3, and the unknown
    // label 9 must not spoil the values beside it.
    ASSERT_EQ(d.open(nodes + "*NODAL THICKNESS\nENDS, 0.5\n2, 0.25\n9, 1.0\n"), 0);
    ASSERT_NE(d.p->nodethick, nullptr);
    EXPECT_EQ(d.p->hasnodethick, 1);
    const double want[3] = {0.5, 0.25, 0.5};
    for (int n = 1; n <= 3; n++)
    {
        double t = -1.;
        vis_StateDatadv(d.p->nodethick, 1, &n, &t);
        EXPECT_EQ(t, want[n - 1]) << n;
    }
    EXPECT_EQ(d.logged(), 1); // the unknown label 9

    Deck generated;
    // The GENERATE form stores nothing, yet the deck opens without an error.
    ASSERT_EQ(generated.open(nodes + "*NODAL THICKNESS, GENERATE\n1, 2, 0.1\n"), 0);
    EXPECT_EQ(generated.p->nodethick, nullptr);
    EXPECT_EQ(generated.p->hasnodethick, 0);

    // An unknown set ends the keyword; the deck still opens.
    Deck noset;
    ASSERT_EQ(noset.open(nodes + "*NODAL THICKNESS\n2, 0.25\nNOSET, 1.0\n1, 2.0\n"), 0);
    ASSERT_NE(noset.p->nodethick, nullptr);
    // The pointer and the flag can differ: the line before NOSET has already created the table,
    // but the flag is not set when the keyword is cut short. A non-null nodethick alone doesn't
    // mean that the thicknesses are complete.
    EXPECT_EQ(noset.p->hasnodethick, 0);
    double t = -1.;
    int n = 2;
    vis_StateDatadv(noset.p->nodethick, 1, &n, &t);
    EXPECT_EQ(t, 0.25);
    n = 1;
    vis_StateDatadv(noset.p->nodethick, 1, &n, &t);
    // Node 1 was not given a thickness before the keyword ended. The check just rules out the 2.0
    // of the unread line and leaves open what an unset node returns.
    EXPECT_NE(t, 2.0);
}

// Nodal thicknesses of shells are offered as THICKNESS.EL: each shell's
// node thicknesses in its node order, other elements 0
TEST(VdmABAFilOptions, NodalThicknessReadsBackPerShellNode)
{
    Deck d;
    // The shell lists its nodes as 4, 3, 2, 1 on purpose: values in label order would read 0.1 to
    // 0.4 and show the mistake.
    ASSERT_EQ(d.open("*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 1., 1., 0.\n4, 0., 1., 0.\n"
                     "5, 2., 0., 0.\n*ELEMENT, TYPE=T3D2, ELSET=BAR\n1, 2, 5\n"
                     "*ELEMENT, TYPE=S4, ELSET=PLATE\n2, 4, 3, 2, 1\n"
                     "*NODAL THICKNESS\n1, 0.1\n2, 0.2\n3, 0.3\n4, 0.4\n"),
              0);
    int idst = -1, n = 0;
    vdm_ABAFilNumDataset(d.p, &n);
    int64_t lrec = 0;
    for (int i = 0; i < n && idst < 0; i++)
    {
        char dn[256];
        int nrow, ncol, type;
        vdm_ABAFilInqDataset(d.p, i, dn, &lrec, &nrow, &ncol, &type);
        if (std::string(dn) == "THICKNESS.EL")
            idst = i;
    }
    ASSERT_GE(idst, 0);
    // The length counts the nodes of every element, 2 for the bar and 4 for the shell. The bar's
    // places are filled with 0 so that the shell's values start at the third.
    ASSERT_EQ(lrec, 6);
    std::vector<double> t((size_t)lrec, -1.);
    vdm_ABAFilReadDataset(d.p, idst, t.data());
    EXPECT_EQ(vdm_ABAFilError(d.p), 0);
    EXPECT_EQ(t, (std::vector<double>{0, 0, 0.4, 0.3, 0.2, 0.1}));
}

TEST(VdmABAFilOptions, GapOnlyOnGapElements)
{
    // Element 1 is a gap and element 2 a spring, each in its own set, so *GAP can be aimed at the
    // right and the wrong kind.
    const std::string mesh = "*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n"
                             "*ELEMENT, TYPE=GAPUNI\n1, 1, 2\n*ELSET, ELSET=G\n1\n"
                             "*ELEMENT, TYPE=SPRINGA\n2, 1, 2\n*ELSET, ELSET=S\n2\n";
    Deck d;
    ASSERT_EQ(d.open(mesh + "*GAP, ELSET=G\n0.05, 1., 0., 0.\n*GAP, ELSET=S\n0.1\n"), 0);
    // *GAP on the spring's set makes no property and no error; the one property counted belongs to
    // element 1.
    EXPECT_EQ(d.p->numeprop, 1);
    vis_EProp* e = d.prop(d.assoc(2, 1));
    ASSERT_NE(e, nullptr);
    int cls = 0;
    vis_EPropInq(e, &cls);
    EXPECT_EQ(cls, 7);
    EXPECT_EQ(dvalues(e, 34, 1)[0], 0.05);
    Deck missing;
    // An unknown set is reported, unlike a known set of the wrong element kind.
    missing.open(mesh + "*GAP, ELSET=NONE\n0.05\n");
    EXPECT_TRUE(missing.reported("Set not found, keyword= GAP, set= NONE"));
}

TEST(VdmABAFilOptions, CyclicSymmetryOfTheModel)
{
    Deck d;
    // The data line gives two triples, the origin and (0, 0, 5) for the axis. The axis reads back
    // at unit length as (0, 0, 1).
    ASSERT_EQ(d.open("*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n*ELEMENT, TYPE=T3D2\n1, 1, 2\n"
                     "*CYCLIC SYMMETRY MODEL, N=12\n0., 0., 0., 0., 0., 5.\n"),
              0);
    int n = 0;
    vis_GPropValueInteger(d.p->gprop, 10, &n);
    EXPECT_EQ(n, 12);
    double o[3] = {-1., -1., -1.}, a[3] = {-1., -1., -1.};
    vis_GPropValueDouble(d.p->gprop, 11, o);
    vis_GPropValueDouble(d.p->gprop, 12, a);
    EXPECT_EQ(std::vector<double>(o, o + 3), (std::vector<double>{0., 0., 0.}));
    EXPECT_EQ(std::vector<double>(a, a + 3), (std::vector<double>{0., 0., 1.}));
    Deck none;
    none.open("*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n*ELEMENT, TYPE=T3D2\n1, 1, 2\n*CYCLIC SYMMETRY MODEL, N=4\n");
    EXPECT_TRUE(none.reported("Data line missing, keyword= CYCLICSYMMETRYMODEL"));
}
TEST(VdmABAFilOptions, HyperelasticForms)
{
    // The form decides what each number means. The second value is C01 for Mooney-Rivlin but D1
    // for Neo-Hooke, whose C01 is 0. For the polynomial with N=2 the order is kept, and the
    // coefficients checked here read 0.
    struct Case
    {
        const char* text;
        int order;
        double c10, c01, d1;
    };
    const Case cases[] = {
        {"*HYPERELASTIC, MOONEY-RIVLIN\n0.5, 0.1, 0.001\n", 1, 0.5, 0.1, 0.001},
        {"*HYPERELASTIC, NEO HOOKE\n0.5, 0.002\n", 1, 0.5, 0., 0.002},
        {"*HYPERELASTIC, POLYNOMIAL, N=2\n1., 2., 3.\n", 2, 0., 0., 0.},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Deck d;
        ASSERT_EQ(d.open(std::string("*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n*ELEMENT, TYPE=T3D2\n1, 1, 2\n"
                                     "*MATERIAL, NAME=RUBBER\n*DENSITY\n1.1e-9\n") +
                         c.text),
                  0);
        void* v = nullptr;
        vsy_DictionaryLookup(d.p->mpropnames, "RUBBER", &v);
        ASSERT_NE(v, nullptr);
        vis_MProp* m = (vis_MProp*)v;
        int type = -1, order = 0;
        vis_MPropInq(m, &type);
        EXPECT_EQ(type, 4);
        vis_MPropValueInteger(m, 31, &order);
        EXPECT_EQ(order, c.order);
        // The buffers are filled with -1 so that a stored 0, as C01 of Neo-Hooke must be, differs
        // from a value never written.
        std::vector<double> cij(27 * 4, -1.), di(6 * 4, -1.), rho(8, -1.);
        vis_MPropValueDouble(m, 29, cij.data());
        vis_MPropValueDouble(m, 30, di.data());
        EXPECT_EQ(cij[0], c.c10);
        EXPECT_EQ(cij[1], c.c01);
        EXPECT_EQ(cij[2], 0.);
        EXPECT_EQ(di[0], c.d1);
        /* the density given before stays */
        vis_MPropValueDouble(m, 0, rho.data());
        EXPECT_EQ(rho[0], 1.1e-9);
    }
    /* a material a part names is the deck's, and all its keywords fill it */
    Deck d;
    // The material stands inside the part, yet it is looked up as plain RUBBER without an instance
    // prefix. *HYPERELASTIC after *DENSITY has to reach that same material.
    ASSERT_EQ(d.open("*PART, NAME=P\n*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n*ELEMENT, TYPE=T3D2\n1, 1, 2\n"
                     "*MATERIAL, NAME=RUBBER\n*DENSITY\n1.1e-9\n*HYPERELASTIC, NEO HOOKE\n0.5, 0.002\n"
                     "*END PART\n*ASSEMBLY, NAME=A\n*INSTANCE, NAME=I, PART=P\n*END INSTANCE\n"
                     "*END ASSEMBLY\n"),
              0);
    void* v = nullptr;
    vsy_DictionaryLookup(d.p->mpropnames, "RUBBER", &v);
    ASSERT_NE(v, nullptr);
    int type = -1;
    vis_MPropInq((vis_MProp*)v, &type);
    EXPECT_EQ(type, 4);
    std::vector<double> cij(27 * 4, -1.);
    vis_MPropValueDouble((vis_MProp*)v, 29, cij.data());
    EXPECT_EQ(cij[0], 0.5);
}

TEST(VdmABAFilOptions, FilmPropertyIsTheCurveOfItsName)
{
    Deck d;
    ASSERT_EQ(d.open("*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n*ELEMENT, TYPE=T3D2\n1, 1, 2\n"
                     "*FILM PROPERTY, NAME=FP\n10., 20.\n15., 100.\n"),
              0);
    void* v = nullptr;
    // The curve's key is the property's name followed by "-FILMPROPERTY".
    vsy_DictionaryLookup(d.p->tcurvenames, "FP-FILMPROPERTY", &v);
    ASSERT_NE(v, nullptr);
    int n = 0;
    vis_TCurveNum((vis_TCurve*)v, &n);
    // The arrays below have room for two points, so the count must be certain before they are
    // filled.
    ASSERT_EQ(n, 2);
    const int pts[2] = {1, 2};
    double tt[2] = {0., 0.}, f[2] = {0., 0.};
    vis_TCurveIndepdv((vis_TCurve*)v, 2, pts, tt);
    vis_TCurveDepdv((vis_TCurve*)v, 2, pts, f);
    /* temperature against coefficient */
    EXPECT_EQ(tt[0], 20.);
    EXPECT_EQ(tt[1], 100.);
    EXPECT_EQ(f[0], 10.);
    EXPECT_EQ(f[1], 15.);
}
} // namespace test_vdm_abafiloptions
