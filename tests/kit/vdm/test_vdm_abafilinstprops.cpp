/* Sections, systems and directions of a part carried into each of its
   instances, placed as the instance is. */
#include "test_vdm_abafil_deck.h"
#include "vdm_abafil.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_eprop.h"
#include "vsy_hashtable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace test_vdm_abafilinstprops
{

// Adds lookups by id for coordinate systems and display names, so that the ids found on elements
// and nodes can be followed to what they stand for.
struct Deck : test_vdm_abafil_deck::DeckBase
{
    // Null when the id has no entry; callers check this before reading a triad they depend on.
    vis_CoordSys* system(int id)
    {
        void* v = nullptr;
        vsy_HashTableLookup(p->coordsys, id, &v);
        return (vis_CoordSys*)v;
    }
    std::string displayName(int id)
    {
        void* v = nullptr;
        vsy_HashTableLookup(p->partnames, id, &v);
        // An unknown id gives an empty string, since a std::string must not be built from a null
        // pointer.
        return v ? (const char*)v : "";
    }
};

/* one hexahedron in part P with a section of an orientation and a node
   system of all its nodes; instance I-1 as it is, I2 turned 90 degrees
   about z */
const char* const deck =
    "*PART, NAME=P\n*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 1., 1., 0.\n4, 0., 1., 0.\n"
    "5, 0., 0., 1.\n6, 1., 0., 1.\n7, 1., 1., 1.\n8, 0., 1., 1.\n"
    "*ELEMENT, TYPE=C3D8, ELSET=BODY\n1, 1, 2, 3, 4, 5, 6, 7, 8\n"
    "*NSET, NSET=ALLN\n1, 2, 3, 4, 5, 6, 7, 8\n"
    "*ORIENTATION, NAME=OR1\n1., 0., 0., 0., 1., 0.\n"
    "*TRANSFORM, NSET=ALLN\n1., 0., 0., 0., 1., 0.\n"
    "*SOLID SECTION, ELSET=BODY, MATERIAL=STEEL, ORIENTATION=OR1\n"
    "*END PART\n"
    "*ASSEMBLY, NAME=A\n*INSTANCE, NAME=I-1, PART=P\n*END INSTANCE\n"
    "*INSTANCE, NAME=I2, PART=P\n0., 0., 0.\n0., 0., 0., 0., 0., 1., 90.\n*END INSTANCE\n"
    "*END ASSEMBLY\n*MATERIAL, NAME=STEEL\n*ELASTIC\n200000., 0.3\n";

TEST(VdmABAFilInstanceProperties, TwoInstancesGetTwoPlacedPropertiesAndSystems)
{
    Deck d;
    ASSERT_EQ(d.open(deck), 0);
    // The part's one hexahedron counts once for each instance and not for the part itself. Element
    // 1 belongs to I-1 and element 2 to I2, in the order of the instances.
    ASSERT_EQ(d.p->numelem, 2);
    // Association 2 of an element is its property id; 0 would mean that no section reached it.
    int p1 = d.assoc(2, 1), p2 = d.assoc(2, 2);
    ASSERT_GT(p1, 0);
    ASSERT_GT(p2, 0);
    EXPECT_NE(p1, p2);
    // The name joins the section keyword, the instance name and the element set, which tells the
    // two copies of one section apart.
    EXPECT_EQ(d.displayName(p1), "SOLIDSECTION I-1.BODY");
    EXPECT_EQ(d.displayName(p2), "SOLIDSECTION I2.BODY");
    vis_EProp* e1 = d.prop(p1);
    vis_EProp* e2 = d.prop(p2);
    ASSERT_NE(e1, nullptr);
    ASSERT_NE(e2, nullptr);
    /* one material for both */
    int m1[16] = {0}, m2[16] = {0}, s1[16] = {0}, s2[16] = {0};
    // Value 0 is the material id. STEEL is defined once, after the assembly, so both properties
    // must lead to the same id.
    vis_EPropValueInteger(e1, 0, m1);
    vis_EPropValueInteger(e2, 0, m2);
    EXPECT_GT(m1[0], 0);
    EXPECT_EQ(m1[0], m2[0]);
    /* each its own placed orientation, also as the element systems */
    vis_EPropValueInteger(e1, 5, s1);
    // Value 5 is the orientation's system id. It must differ between the instances, because they
    // are turned differently, and must match association 13 of the element.
    vis_EPropValueInteger(e2, 5, s2);
    ASSERT_GT(s1[0], 0);
    ASSERT_GT(s2[0], 0);
    EXPECT_NE(s1[0], s2[0]);
    EXPECT_EQ(d.assoc(13, 1), s1[0]);
    EXPECT_EQ(d.assoc(13, 2), s2[0]);
    double o[3], t[9];
    ASSERT_NE(d.system(s2[0]), nullptr);
    // The first three numbers of the triad are the system's x axis.
    vis_CoordSysGetOriginTriad(d.system(s2[0]), o, t);
    /* the part's x axis (1, 0, 0) turned about z: (0, 1, 0) */
    EXPECT_NEAR(t[0], 0., 1e-12);
    EXPECT_NEAR(t[1], 1., 1e-12);
    EXPECT_NEAR(t[2], 0., 1e-12);
    // I-1 has no placement lines, so its axis stays (1, 0, 0).
    vis_CoordSysGetOriginTriad(d.system(s1[0]), o, t);
    EXPECT_NEAR(t[0], 1., 1e-12);
}

TEST(VdmABAFilInstanceProperties, ANodeSystemIsCopiedOncePerInstance)
{
    Deck d;
    ASSERT_EQ(d.open(deck), 0);
    ASSERT_EQ(d.p->numnode, 16);
    // Collecting the ids in a set shows sharing: one entry for eight nodes means one system for
    // the instance, while a copy for each node would leave eight. Nodes 1 to 8 come from I-1 and 9
    // to 16 from I2.
    std::set<int> first, second;
    for (int n = 1; n <= 8; n++)
        first.insert(d.nodeAssoc(4, n));
    for (int n = 9; n <= 16; n++)
        second.insert(d.nodeAssoc(4, n));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_GT(*first.begin(), 0);
    EXPECT_NE(*first.begin(), *second.begin());
    /* the part's two systems and two placed copies for each instance */
    int n = 0;
    vsy_HashTableCount(d.p->coordsys, &n);
    EXPECT_EQ(n, 6);
}

TEST(VdmABAFilInstanceProperties, ABeamSectionAxisIsTurnedWithItsInstance)
{
    Deck d;
    // The second data line of the section, 1., 0., 0., is the axis direction under test. The beam
    // runs along z, the axis of the turn, so the turn changes the section axis but not the beam's
    // own direction.
    ASSERT_EQ(d.open("*PART, NAME=P\n*NODE\n1, 0., 0., 0.\n2, 0., 0., 1.\n"
                     "*ELEMENT, TYPE=B31, ELSET=B\n1, 1, 2\n"
                     "*BEAM SECTION, SECTION=RECT, ELSET=B, MATERIAL=STEEL\n0.1, 0.2\n1., 0., 0.\n"
                     "*END PART\n"
                     "*ASSEMBLY, NAME=A\n*INSTANCE, NAME=I-1, PART=P\n*END INSTANCE\n"
                     "*INSTANCE, NAME=I2, PART=P\n0., 0., 0.\n0., 0., 0., 0., 0., 1., 90.\n"
                     "*END INSTANCE\n*END ASSEMBLY\n*MATERIAL, NAME=STEEL\n*ELASTIC\n200000., 0.3\n"),
              0);
    ASSERT_EQ(d.p->numelem, 2);
    // Datasets are found by name, as their position depends on what else the deck publishes; ds
    // stays -1 if the name is absent.
    int n = 0, ds = -1;
    vdm_ABAFilNumDataset(d.p, &n);
    for (int i = 0; i < n; i++)
    {
        char dn[256];
        int64_t lrec = 0;
        int nrow, ncol, type;
        vdm_ABAFilInqDataset(d.p, i, dn, &lrec, &nrow, &ncol, &type);
        if (std::string(dn) == "ERS.VEC.E")
            ds = i;
    }
    ASSERT_GE(ds, 0);
    // Three components for each of two elements, I-1 first. The filler 9 matches no expected
    // value, so an entry that was not written fails the checks.
    float v[6] = {9, 9, 9, 9, 9, 9};
    vdm_ABAFilReadDataset(d.p, ds, v);
    EXPECT_EQ(vdm_ABAFilError(d.p), 0);
    /* I-1 keeps (1, 0, 0); I2, turned about z, has (0, 1, 0) */
    EXPECT_NEAR(v[0], 1.f, 1e-6);
    EXPECT_NEAR(v[1], 0.f, 1e-6);
    EXPECT_NEAR(v[2], 0.f, 1e-6);
    EXPECT_NEAR(v[3], 0.f, 1e-6);
    EXPECT_NEAR(v[4], 1.f, 1e-6);
    EXPECT_NEAR(v[5], 0.f, 1e-6);
}

/* the material direction of an orientation by element nodes turns with
   its instance and is served as the material directions */
TEST(VdmABAFilInstanceProperties, AMaterialDirectionIsTurnedWithItsInstance)
{
    Deck d;
    // The numbers 3, 4 and 0 of the orientation are positions within the element, not deck labels.
    // The 0 leaves the element's first node as origin, so the direction runs from there to the
    // third node.
    ASSERT_EQ(d.open("*PART, NAME=P\n*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 1., 1., 0.\n"
                     "4, 0., 1., 0.\n*ELEMENT, TYPE=S4, ELSET=PLATE\n1, 1, 2, 3, 4\n"
                     "*ORIENTATION, NAME=OFF, DEFINITION=OFFSET TO NODES\n3, 4, 0\n"
                     "*SHELL SECTION, ELSET=PLATE, MATERIAL=STEEL, ORIENTATION=OFF\n0.1\n"
                     "*END PART\n"
                     "*ASSEMBLY, NAME=A\n*INSTANCE, NAME=I-1, PART=P\n*END INSTANCE\n"
                     "*INSTANCE, NAME=I2, PART=P\n0., 0., 0.\n0., 0., 0., 0., 0., 1., 90.\n"
                     "*END INSTANCE\n*END ASSEMBLY\n*MATERIAL, NAME=STEEL\n*ELASTIC\n200000., 0.3\n"),
              0);
    ASSERT_EQ(d.p->numelem, 2);
    int n = 0, ds = -1, ers = -1;
    vdm_ABAFilNumDataset(d.p, &n);
    for (int i = 0; i < n; i++)
    {
        char dn[256];
        int64_t lrec = 0;
        int nrow, ncol, type;
        vdm_ABAFilInqDataset(d.p, i, dn, &lrec, &nrow, &ncol, &type);
        if (std::string(dn) == "EMT.VEC.E")
            ds = i;
        if (std::string(dn) == "ERS.VEC.E")
            ers = i;
    }
    // This direction belongs to the material and must not also appear under the name that the
    // beam's section axis uses.
    EXPECT_LT(ers, 0);
    ASSERT_GE(ds, 0);
    float v[6] = {9, 9, 9, 9, 9, 9};
    // The vectors are served without being scaled to unit length: (1, 1, 0) keeps its length of
    // about 1.414. The check below is exact, so the turned copy must come out as whole numbers in
    // single precision.
    vdm_ABAFilReadDataset(d.p, ds, v);
    EXPECT_EQ(vdm_ABAFilError(d.p), 0);
    /* node 1 towards node 3: I-1 (1, 1, 0), I2 turned about z (-1, 1, 0) */
    EXPECT_EQ(std::vector<float>(v, v + 6), (std::vector<float>{1, 1, 0, -1, 1, 0}));
}

TEST(VdmABAFilInstanceProperties, UnknownPartIsReported)
{
    Deck d;
    // The nodes and the truss outside the assembly give the deck a mesh of its own. The value
    // returned by open is not examined; the test is about the message, which has to name both the
    // keyword and the part.
    d.open("*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n*ELEMENT, TYPE=T3D2\n1, 1, 2\n"
           "*ASSEMBLY, NAME=A\n*INSTANCE, NAME=I1, PART=NOPE\n*END INSTANCE\n*END ASSEMBLY\n");
    EXPECT_TRUE(d.reported("Part not found, keyword= INSTANCE, part= NOPE"));
}
} // namespace test_vdm_abafilinstprops
