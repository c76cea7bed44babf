// LS-DYNA keyword deck writer and the element conventions the LS-DYNA
// state-database reader shares with it.
#include "common/corvex_test_env.h"
#include "kit/kit_test_util.h"
#include "vis_connect.h"
#include "vis_d3dfwt.h"
#include "vis_elemdat.h"
#include "vis_eprop.h"
#include "vis_lcase.h"
#include "vis_model.h"
#include "vis_mprop.h"
#include "vis_rcase.h"
#include "vis_sprop.h"
#include "vis_tcurve.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_vis_d3dfwt
{
using kittest::ReportCapture;

// Lines come back without their newline but with trailing blanks, which the exact card comparisons
// below depend on. A file that can't be opened gives an empty vector, not an error.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

// Matches whole lines, so searching for "*NODE" can't stop at a longer keyword. Passing an earlier
// hit plus one as `from` steps to the next occurrence; no match gives npos, to be checked before
// it is used as an index.
size_t Find(const std::vector<std::string>& l, const std::string& line, size_t from = 0)
{
    for (size_t i = from; i < l.size(); i++)
        if (l[i] == line)
            return i;
    return std::string::npos;
}

int Count(const std::vector<std::string>& l, const std::string& line)
{
    int n = 0;
    for (const std::string& s : l)
        n += s == line;
    return n;
}

// The objects a model borrows, freed together.
struct Fixture
{
    vis_Connect* c = vis_ConnectBegin();
    vis_Model* m = vis_ModelBegin();
    vsy_HashTable* eprops = vsy_HashTableBegin();
    vsy_HashTable* mprops = vsy_HashTableBegin();
    vsy_HashTable* rcases = vsy_HashTableBegin();
    vsy_HashTable* lcases = vsy_HashTableBegin();
    vsy_HashTable* elemdat = vsy_HashTableBegin();
    vsy_List* sprops = vsy_ListBegin();
    std::vector<vis_EProp*> ep;
    vis_MProp* mp = nullptr;
    vis_SProp* sp = nullptr;
    vis_RCase* rc = nullptr;
    vis_LCase* lc = nullptr;
    vis_ElemDat* ed = nullptr;

    // Properties, cases and element data are ended through the pointers kept here, not through the
    // tables, so an object missing from these fields is left to the test that made it. The null
    // checks are there because a test fills only the fields it needs.
    ~Fixture()
    {
        for (vis_EProp* e : ep)
            vis_EPropEnd(e);
        if (mp)
            vis_MPropEnd(mp);
        if (sp)
            vis_SPropEnd(sp);
        if (rc)
            vis_RCaseEnd(rc);
        if (lc)
            vis_LCaseEnd(lc);
        if (ed)
            vis_ElemDatEnd(ed);
        vsy_HashTableEnd(eprops);
        vsy_HashTableEnd(mprops);
        vsy_HashTableEnd(rcases);
        vsy_HashTableEnd(lcases);
        vsy_HashTableEnd(elemdat);
        vsy_ListEnd(sprops);
        vis_ModelEnd(m);
        vis_ConnectEnd(c);
    }

    // Must run before Elem, since it sizes the connectivity. Node indices start at 1 while user
    // ids, association 10, start at firstId: with 101, the fourth point has index 4 and id 104.
    void Nodes(const std::vector<std::vector<double>>& xyz, int firstId = 1)
    {
        vis_ConnectDef(c, (int)xyz.size(), 0);
        vis_ConnectPre(c, 4);
        for (size_t i = 0; i < xyz.size(); i++)
        {
            double x[3] = {xyz[i][0], xyz[i][1], xyz[i][2]};
            vis_ConnectSetCoordsdv(c, (int)i + 1, x);
            vis_ConnectSetNodeAssoc(c, 0, (int)i + 1, 1);
            vis_ConnectSetNodeAssoc(c, 10, (int)i + 1, firstId + (int)i);
        }
    }

    int elems = 0;
    // The counter is raised first, so elements are numbered from 1 in call order, and loads and
    // element data refer to them by that number. The nodes are indices, not user ids. Feature
    // picks the keyword the writer uses, while pid and uid end up as numbers on the card.
    void Elem(int shape, int maxi, std::vector<int> nodes, int feature, int pid, int uid)
    {
        ++elems;
        vis_ConnectSetTopology(c, elems, shape, maxi, 0, 0);
        vis_ConnectSetElemNode(c, elems, nodes.data());
        vis_ConnectSetElemAssoc(c, 0, elems, feature);
        vis_ConnectSetElemAssoc(c, 2, elems, pid);
        vis_ConnectSetElemAssoc(c, 10, elems, uid);
    }
};

// Returns the path even if the model reports an error, because EXPECT_EQ records the failure and
// carries on; the caller then reads whatever was written. The folder must outlive that reading.
std::string Write(vis_Model* m, const corvex_test::TempFolder& tmp, const char* name = "deck.k")
{
    const std::string path = tmp.Path(name);
    vis_ModelWrite(m, 25, path.c_str());
    EXPECT_EQ(vis_ModelError(m), 0);
    return path;
}

TEST(KitD3DFwt, DeckOfElementsPartsMaterialsRestraintsAndLoads)
{
    corvex_test::TempFolder tmp("d3dfwt");
    Fixture f;
    // nodes 101..: a wedge 1-6, a quad 1 2 5 4, tri 3 2 5, mass at 6
    f.Nodes({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1.5}, {1, 0, 1.5}, {0, 1, 1.5}}, 101);
    f.Elem(6, 2, {1, 2, 3, 4, 5, 6}, 1, 10, 1001);
    // The same four nodes are used with features 2 and 3, then a triangle goes back to feature 2.
    // The change of feature between neighbours is what makes the writer start a new keyword line,
    // hence three of them further down.
    f.Elem(3, 2, {1, 2, 5, 4}, 2, 20, 1002);
    f.Elem(3, 2, {1, 2, 5, 4}, 3, 20, 1003);
    f.Elem(2, 2, {3, 2, 5}, 2, 20, 1004);
    // Two neighbouring beams of one kind share a single keyword line. No property is stored under
    // 30, yet the cards still carry that number.
    f.Elem(1, 2, {1, 2}, 4, 30, 1005);
    f.Elem(1, 2, {4, 5}, 4, 30, 1006);
    f.Elem(0, 0, {6}, 13, 40, 1007);
    f.Elem(6, 3, {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 1, 2, 3}, 1, 10,
           1008);                         // quadratic wedge: no card
    f.Elem(2, 2, {1, 2, 3}, 1, 10, 1009); // a triangle as a solid has no card to fill
    vis_ModelSetObject(f.m, 2080, f.c);

    vis_EProp* solid = vis_EPropBegin();
    vis_EPropDef(solid, 1);
    // The line break tries to smuggle in a second *END card. The name has to come out as block*END
    // on one line, which the count of *END lines confirms.
    vis_EPropSetName(solid, "block\n*END");
    // The material number 7 is the key under which the material is inserted below, and it becomes
    // the last number on the part card.
    vis_EPropSetValuei(solid, 0, 7);
    vis_EProp* shell = vis_EPropBegin();
    vis_EPropDef(shell, 2);
    vis_EPropSetValued(shell, 7, 0.25);
    vis_EPropSetValuei(shell, 0, 7);
    vis_EProp* mass = vis_EPropBegin();
    vis_EPropDef(mass, 13);
    const double m3[3] = {2.5e3, 2.5e3, 2.5e3};
    vis_EPropSetValuedv(mass, 51, m3);
    f.ep = {solid, shell, mass};
    vsy_HashTableInsert(f.eprops, 10, solid);
    vsy_HashTableInsert(f.eprops, 20, shell);
    vsy_HashTableInsert(f.eprops, 40, mass);
    vis_ModelSetHashTable(f.m, 2300, f.eprops);

    f.mp = vis_MPropBegin();
    vis_MPropDef(f.mp, 0);
    vis_MPropSetValued(f.mp, 0, 7.85e-9);
    vis_MPropSetValued(f.mp, 1, 2.1e5);
    vis_MPropSetValued(f.mp, 2, 0.3);
    vsy_HashTableInsert(f.mprops, 7, f.mp);
    vis_ModelSetHashTable(f.m, 2310, f.mprops);

    f.sp = vis_SPropBegin();
    vis_SPropDef(f.sp, 1);
    vis_SPropSetValuec(f.sp, 19, "plate\r\n*END");
    vis_SPropSetValuei(f.sp, 8, 3);
    vis_SPropSetValuei(f.sp, 2, 1);
    vis_SPropSetValuei(f.sp, 3, 5);
    vsy_ListAppend(f.sprops, f.sp);
    vis_ModelSetList(f.m, 2280, f.sprops);

    f.rc = vis_RCaseBegin();
    const double five = 5.0, zero = 0.0;
    vis_RCaseSetSPCdv(f.rc, 1, 1, 1, &five, 0); // fixed, whatever the value
    vis_RCaseSetSPCdv(f.rc, 1, 3, 2, &zero, 0); // prescribed 0
    vis_RCaseSetSPCdv(f.rc, 1, 5, 2, &five, 0); // prescribed 5: not fixed
    vis_RCaseSetSPCdv(f.rc, 2, 2, 2, &five, 0); // nothing fixed: no card
    vsy_HashTableInsert(f.rcases, 3, f.rc);
    vis_ModelSetHashTable(f.m, 2330, f.rcases);

    f.lc = vis_LCaseBegin();
    void* gf = nullptr;
    // The grid function is taken from the model after its connectivity has been set, and handed to
    // the load case before the distributed load is defined on it.
    vis_ModelGetObject(f.m, 2070, &gf);
    vis_LCaseSetObject(f.lc, 2070, gf);
    const double p[4] = {2.5e5, 2.5e5, 2.5e5, 2.5e5};
    // Loads element 3, the quad 1 2 5 4, with the same pressure at its four corners, so one value
    // is enough on the segment card: 101 102 105 104.
    vis_LCaseSetDistdv(f.lc, 3, 2, 1, 2, p);
    vsy_HashTableInsert(f.lcases, 5, f.lc);
    vis_ModelSetHashTable(f.m, 2320, f.lcases);

    // the load curve takes the id after the largest time curve's
    vsy_HashTable* curves = vsy_HashTableBegin();
    vis_TCurve* tc = vis_TCurveBegin();
    vsy_HashTableInsert(curves, 5, tc);
    vis_ModelSetHashTable(f.m, 2560, curves);

    const std::vector<std::string> l = ReadLines(Write(f.m, tmp));
    // The curve and its table are not part of the fixture, so they are ended here, once the deck
    // has been written; the model must not be written again after this.
    vis_TCurveEnd(tc);
    vsy_HashTableEnd(curves);
    ASSERT_GT(l.size(), 10u);
    EXPECT_EQ(l[0].substr(0, 6), "$ ZID ");
    EXPECT_EQ(l[1], "*KEYWORD");
    // control characters leave the title: no card of its own
    EXPECT_EQ(l[2], "*TITLE");
    EXPECT_EQ(l[3], "plate*END");
    EXPECT_EQ(Count(l, "*END"), 1);
    EXPECT_EQ(l.back(), "*END");

    size_t n = Find(l, "*NODE");
    ASSERT_NE(n, std::string::npos);
    // The id takes 8 columns and a coordinate 16, the last of them blank. That is why the expected
    // text ends in a space.
    EXPECT_EQ(l[n + 1], "     101             0.              0.              0. ");
    EXPECT_EQ(l[n + 4], "     104             0.              0.             1.5 ");

    // wedge card N4 N5 N2 N1 N6 N6 N3 N3, with node user ids
    size_t s = Find(l, "*ELEMENT_SOLID");
    ASSERT_NE(s, std::string::npos);
    EXPECT_EQ(l[s + 1],
              "    1001      10     104     105     102     101     106     106     103     103");
    // shell, membrane, shell: three keyword lines; a triangle repeats N3
    EXPECT_EQ(Count(l, "*ELEMENT_SHELL"), 3);
    size_t sh = Find(l, "*ELEMENT_SHELL");
    EXPECT_EQ(l[sh + 1], "    1002      20     101     102     105     104");
    // The inner search finds the second keyword line, the membrane's, and the outer one goes on
    // from there to the third, which holds the triangle.
    sh = Find(l, "*ELEMENT_SHELL", Find(l, "*ELEMENT_SHELL", sh + 1) + 1);
    EXPECT_EQ(l[sh + 1], "    1004      20     103     102     105     105");
    size_t b = Find(l, "*ELEMENT_BEAM");
    EXPECT_EQ(l[b + 1], "    1005      30     101     102");
    EXPECT_EQ(l[b + 2], "    1006      30     104     105");
    size_t ms = Find(l, "*ELEMENT_MASS");
    EXPECT_EQ(l[ms + 1], "    1007     106          2500. ");
    // the quadratic wedge leaves its keyword line, it and the triangle no card
    EXPECT_EQ(l[ms + 2], "*ELEMENT_SOLID");
    EXPECT_EQ(l[ms + 3], "$***       Element properties");

    size_t pt = Find(l, "$***       Element properties");
    // Cutting off everything before the property section keeps these searches and offsets among
    // the part and section cards.
    std::vector<std::string> parts(l.begin() + (long)pt, l.end());
    size_t heading = Find(parts, "block*END");
    ASSERT_NE(heading, std::string::npos);
    EXPECT_EQ(parts[heading + 1], "        10        10         7");
    EXPECT_EQ(parts[heading + 2], "*SECTION_SOLID");
    size_t ss = Find(parts, "*SECTION_SHELL");
    ASSERT_NE(ss, std::string::npos);
    // The shell property was given no name, so its heading is made from its number. It sits two
    // lines above the section keyword, with the part's number card between them.
    EXPECT_EQ(parts[ss - 2], "element property 20");
    // shear factor unset: 5/6 in ten columns; one thickness for all four
    EXPECT_EQ(parts[ss + 1], "        20         2.833333333");
    EXPECT_EQ(parts[ss + 2], "      .25       .25       .25       .25        0.        0. ");
    EXPECT_NE(Find(parts, "element property 40"), std::string::npos);

    size_t mt = Find(l, "*MAT_ELASTIC");
    ASSERT_NE(mt, std::string::npos);
    EXPECT_EQ(l[mt + 1], "         7  7.85E-9    2.1E+5        .3 ");

    size_t r = Find(l, "*BOUNDARY_SPC_NODE");
    ASSERT_NE(r, std::string::npos);
    // After the node id and a 0 come six flags, one per degree of freedom. Degrees 1 and 3 are
    // set; degree 5, prescribed as 5, stays 0. The Loads heading follows at once, which shows that
    // node 102 got no card.
    EXPECT_EQ(l[r + 1],
              "       101         0         1         0         1         0         0         0");
    EXPECT_EQ(l[r + 2], "$***       Loads");

    // a curve with points; the pressure keeps its ten columns
    size_t c = Find(l, "*DEFINE_CURVE");
    ASSERT_NE(c, std::string::npos);
    // The largest time curve has key 5, so this one is 6, and the segment card refers to it by
    // that number. Its points (0, 1) and (1, 1) hold a constant 1, leaving the size of the load to
    // the pressure on the card.
    EXPECT_EQ(l[c + 1], "         6         0  1.000000  1.000000  0.000000  0.000000");
    EXPECT_EQ(l[c + 2], "                  0.                  1.");
    EXPECT_EQ(l[c + 3], "                  1.                  1.");
    EXPECT_EQ(l[c + 4], "*LOAD_SEGMENT");
    EXPECT_EQ(l[c + 5], "         6   2.5E+5   0.000000       101       102       105       104");
}

TEST(KitD3DFwt, RealsAndRepeatedUserIds)
{
    corvex_test::TempFolder tmp("d3dfwt");
    Fixture f;
    f.Nodes({{0, 0, 0}, {1.5, 1e12, -2.5e-7}, {1, 1, 0}});
    // Overrides the id 3 that Nodes has just assigned, so it must come after that call. The deck
    // then numbers the nodes 1, 2, 3, while the element keeps its own id 50.
    vis_ConnectSetNodeAssoc(f.c, 10, 3, 2); // two nodes with id 2: indices everywhere
    f.Elem(2, 2, {1, 2, 3}, 2, 1, 50);
    vis_ModelSetObject(f.m, 2080, f.c);
    const std::vector<std::string> l = ReadLines(Write(f.m, tmp));
    size_t n = Find(l, "*NODE");
    ASSERT_NE(n, std::string::npos);
    EXPECT_EQ(l[n + 1], "       1             0.              0.              0. ");
    EXPECT_EQ(l[n + 2], "       2            1.5         1.0E+12         -2.5E-7 ");
    EXPECT_EQ(l[n + 3], "       3             1.              1.              0. ");
    size_t s = Find(l, "*ELEMENT_SHELL");
    EXPECT_EQ(l[s + 1], "      50       1       1       2       3       3");
}

TEST(KitD3DFwt, WedgeAndShellConventionsRoundTrip)
{
    // a wedge card as the writer lays it out comes back in kit order
    int wedge[8] = {4, 5, 2, 1, 6, 6, 3, 3};
    int shape = 0;
    // The array is reordered in place. Kit nodes 1 to 6 come from card positions 4, 3, 7, 1, 2 and
    // 5, and only the first six entries mean anything afterwards.
    vis_D3DFwtElemShape(0, &shape, wedge);
    EXPECT_EQ(shape, 6);
    EXPECT_EQ(std::vector<int>(wedge, wedge + 6), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    int tet[8] = {1, 2, 3, 4, 4, 4, 4, 4};
    vis_D3DFwtElemShape(1, &shape, tet);
    EXPECT_EQ(shape, 4);
    int pyr[8] = {1, 2, 3, 4, 5, 5, 5, 5};
    vis_D3DFwtElemShape(0, &shape, pyr);
    // 5 5 5 5 also satisfies the wedge pattern, in which positions 5 and 6 match and so do 7 and
    // 8.
    EXPECT_EQ(shape, 6); // a pyramid layout reads as a wedge
    int hex[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    vis_D3DFwtElemShape(0, &shape, hex);
    EXPECT_EQ(shape, 7);
    int tri[8] = {1, 2, 3, 3, 7, 8, 9, 0};
    vis_D3DFwtElemShape(2, &shape, tri);
    EXPECT_EQ(shape, 2);
    // The repeated third corner is dropped and the values behind it move up one place, so 7, 8, 9
    // follow directly after the three corners.
    EXPECT_EQ(std::vector<int>(tri, tri + 6), (std::vector<int>{1, 2, 3, 7, 8, 9}));
    int quad[8] = {1, 2, 3, 4, 0, 0, 0, 0};
    shape = 0;
    vis_D3DFwtElemShape(2, &shape, quad);
    EXPECT_EQ(shape, 3);
    // A first argument of 5 must leave the shape untouched, and 99 is a value no earlier call
    // produced, so any write would show.
    shape = 99;
    vis_D3DFwtElemShape(5, &shape, quad);
    EXPECT_EQ(shape, 99);

    // node values follow the same reordering (two components per node)
    float src[16], dst[16] = {0};
    for (int i = 0; i < 16; i++)
        src[i] = float(i);
    vis_D3DFwtElemNodeData(6, 8, 2, src, dst);
    // With two values per node, card position 4 holds 6 and 7, which become kit node 1. Node 3 is
    // read from position 7, giving 12 and 13, not from its duplicate at position 8.
    EXPECT_EQ(std::vector<float>(dst, dst + 12),
              (std::vector<float>{6, 7, 4, 5, 12, 13, 0, 1, 2, 3, 8, 9}));
    // Shape 7 needs no reordering, so all sixteen values are copied straight across.
    vis_D3DFwtElemNodeData(7, 8, 2, src, dst);
    EXPECT_EQ(std::vector<float>(dst, dst + 16), std::vector<float>(src, src + 16));
}

TEST(KitD3DFwt, BeamOrientationAddsANode)
{
    corvex_test::TempFolder tmp("d3dfwt");
    Fixture f;
    f.Nodes({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    f.Elem(1, 2, {1, 2}, 4, 1, 1);
    f.Elem(1, 2, {2, 3}, 4, 1, 2);
    vis_ModelSetObject(f.m, 2080, f.c);
    f.ed = vis_ElemDatBegin();
    vis_ElemDatDef(f.ed, 2, 4, 0, 1);
    const double up[3] = {0, 0, 1};
    // One direction vector is stored per beam, and it is this data that makes the writer add a
    // third node to the beam cards.
    vis_ElemDatSetDatadv(f.ed, 1, 0, up);
    vis_ElemDatSetDatadv(f.ed, 2, 0, up);
    vsy_HashTableInsert(f.elemdat, 28, f.ed);
    vis_ModelSetHashTable(f.m, 2540, f.elemdat);
    const std::vector<std::string> l = ReadLines(Write(f.m, tmp));
    size_t e = Find(l, "$***       Elements");
    ASSERT_NE(e, std::string::npos);
    ASSERT_GT(l.size(), e + 8);
    EXPECT_EQ(l[e + 1], "*NODE");
    // The mesh ends at node 3, so the added nodes are 4 and 5. Each is written just before the
    // beam that uses it, which breaks the run of beams and repeats the keyword. Only the id is
    // compared, not the position.
    EXPECT_EQ(l[e + 2].substr(0, 8), "       4");
    EXPECT_EQ(l[e + 3], "*ELEMENT_BEAM");
    EXPECT_EQ(l[e + 4], "       1       1       1       2       4");
    EXPECT_EQ(l[e + 5], "*NODE");
    EXPECT_EQ(l[e + 6].substr(0, 8), "       5");
    EXPECT_EQ(l[e + 7], "*ELEMENT_BEAM");
    EXPECT_EQ(l[e + 8], "       2       1       2       3       5");
}

TEST(KitD3DFwt, GridFunctionWithoutMeshGivesTheFrameOfTheDeck)
{
    corvex_test::TempFolder tmp("d3dfwt");
    Fixture f;
    f.Nodes({{0, 0, 0}});
    vis_ModelSetObject(f.m, 2080, f.c);
    // Clearing the connectivity leaves the model with a grid function but no mesh, so the deck has
    // no node or element section.
    vis_ModelSetObject(f.m, 2080, nullptr); // the grid function stays
    vis_MProp* mp = vis_MPropBegin();
    vis_MPropDef(mp, 2); // not isotropic: no card
    vsy_HashTableInsert(f.mprops, 3, mp);
    vis_ModelSetHashTable(f.m, 2310, f.mprops);
    const std::vector<std::string> l = ReadLines(Write(f.m, tmp));
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[1], "*KEYWORD");
    EXPECT_EQ(l[2], "$***       Material properties");
    EXPECT_EQ(l[3], "*END");
    // This material was kept out of the fixture's mp field, so the destructor won't end it and the
    // test has to.
    vis_MPropEnd(mp);
}
} // namespace test_vis_d3dfwt
