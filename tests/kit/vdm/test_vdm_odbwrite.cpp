// Writing a kit model and its result states into a new output database of
// the double, then reading the database back through the kit's reader.
#include "../kit_test_util.h"
#include "odb_test.h"
#include "vdm_abalib.h"
#include "vdm_nametab.h"
#include "vdm_odb.h"
#include "vdm_odb_impl.h"

#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_eprop.h"
#include "vis_gprop.h"
#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vis_model.h"
#include "vis_mprop.h"
#include "vis_rprop.h"
#include "vis_state.h"
#include "vsy_hashtable.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace test_vdm_odbwrite
{
using odbdouble::Double;
using odbdouble::FakeDatabase;
using odbdouble::FakeEntity;
using odbdouble::FakeFrame;
using odbdouble::FakeStep;
using vdm_odbapi::BulkBlock;

// Keys under which nodeSets() and elemSets() below hang their tables on the model; the writer has
// to look under the same two to find the sets.
const int NODESETS = 2113, ELEMSETS = 2114;

// Passing a null name leaves the set unnamed, which ModelSetsAndSystems uses to see the writer
// make up a name. The ids go in as given, neither sorted nor checked for repeats. The list is not
// freed here: it is meant to be handed on through Kit::nodeSets or Kit::elemSets.
vis_IdTran* idList(int type, const char* name, std::vector<int> ids)
{
    vis_IdTran* t = vis_IdTranBegin();
    vis_IdTranSetEntType(t, type, 0);
    for (int id : ids)
        vis_IdTranAddId(t, id);
    if (name)
        vis_IdTranSetName(t, name);
    return t;
}

// A model of two parts and a connector part:
//   PLATE (part 1): a shell quad, element 1 (label 101), nodes 1-4 (11-14)
//   BLOCK (part 2): a hexahedron, element 2 (label 201), nodes 5-12 (21-28)
//   LINK  (part 3): a beam, element 3 (label 301), from node 3 to node 9,
//                   so LINK is the assembly part
struct Kit
{
    // Owned by the kit. The mesh, the property table and the set tables are attached to it, and a
    // test may attach more before it writes.
    vis_Model* model = vis_ModelBegin();
    vis_Connect* c = vis_ConnectBegin();
    // Filled from the mesh but not attached to the model, so the destructor ends it separately.
    // The states made for this kit point at it, so they have to be ended before the kit goes.
    vis_GridFun* gf = vis_GridFunBegin();
    // Also attached to the model, yet kept at hand so that a test can change the shell property or
    // add another one before the write, as the composite shell and beam tests do.
    vsy_HashTable* eprops = vsy_HashTableBegin();

    // extra: a second plate quad (label 102), then a truss of the plate
    // (label 103) that no database type takes
    explicit Kit(bool link = true, int shellPoints = 5, bool named = true, bool extra = false)
    {
        // Count of the elements before the extras, so the extra quad and truss are elements ne + 1
        // and ne + 2: 4 and 5 with the link, 3 and 4 without it. The node count stays at 12 either
        // way, since the extras reuse plate nodes.
        const int ne = link ? 3 : 2;
        vis_ConnectDef(c, 12, ne + (extra ? 2 : 0));
        const float plate[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        for (int i = 1; i <= 4; i++)
        {
            vis_ConnectSetCoords(c, i, plate[i - 1]);
            // Association 10 carries the label and association 3 the part id. Labels differ from
            // the ids on purpose: a writer that mixed up the two would give 1 to 4 where the tests
            // expect 11 to 14.
            vis_ConnectSetNodeAssoc(c, 10, i, 10 + i);
            vis_ConnectSetNodeAssoc(c, 3, i, 1);
        }
        for (int i = 5; i <= 12; i++)
        {
            const int k = i - 5;
            // The exclusive or walks each face round its rim instead of in zigzag. For k = 0, 1,
            // 2, 3 the x, y pairs are (0,0), (1,0), (1,1), (0,1); k = 4 to 7 repeat them one unit
            // higher. Node 7 has k = 2 and so lies at (1, 1, 1), which the read-back test checks.
            const float x[3] = {(float)((k & 1) ^ ((k >> 1) & 1)), (float)((k >> 1) & 1),
                                1.0f + (float)(k >> 2)};
            vis_ConnectSetCoords(c, i, x);
            vis_ConnectSetNodeAssoc(c, 10, i, 16 + i);
            vis_ConnectSetNodeAssoc(c, 3, i, 2);
        }
        const int quad[4] = {1, 2, 3, 4};
        // Shape 3 is the four-node quad here, 7 the eight-node hexahedron and 1 the two-node line;
        // the node array that follows has to hold as many ids as the shape needs.
        vis_ConnectSetTopology(c, 1, 3, 0, 0, 0);
        vis_ConnectSetElemNode(c, 1, quad);
        element(1, 2, 1, 1, 101);
        const int hex[8] = {5, 6, 7, 8, 9, 10, 11, 12};
        vis_ConnectSetTopology(c, 2, 7, 0, 0, 0);
        vis_ConnectSetElemNode(c, 2, hex);
        // Property 2 has no entry in eprops, so the solid's section has to fall back on the
        // default material text, as the shell section test expects.
        element(2, 1, 2, 2, 201);
        if (link)
        {
            // Node 3 belongs to the plate and node 9 to the block. An element reaching into other
            // parts is what makes its part the assembly, and the writer has to name both instances
            // for it: labels 13 and 25.
            const int line[2] = {3, 9};
            vis_ConnectSetTopology(c, 3, 1, 0, 0, 0);
            vis_ConnectSetElemNode(c, 3, line);
            element(3, 4, 3, 3, 301);
        }
        if (extra)
        {
            // The second quad lies on the same four nodes as element 1, so node sets and node
            // counts are the same with or without the extras.
            const int quad2[4] = {1, 2, 3, 4}, truss[2] = {1, 2};
            vis_ConnectSetTopology(c, ne + 1, 3, 0, 0, 0);
            vis_ConnectSetElemNode(c, ne + 1, quad2);
            // Same feature type, property and part as element 1, so the two quads form one group,
            // and values on just one of them cover part of that group.
            element(ne + 1, 2, 1, 1, 102);
            vis_ConnectSetTopology(c, ne + 2, 1, 0, 0, 0);
            vis_ConnectSetElemNode(c, ne + 2, truss);
            element(ne + 2, 5, 0, 1, 103);
        }
        // Without names the nodes and elements still carry their part ids, but the writer stops
        // with "No VIS_PARTID defined"; the error table relies on this.
        if (named)
        {
            vis_ConnectSetPartName(c, 1, "PLATE");
            vis_ConnectSetPartName(c, 2, "BLOCK");
            if (link)
                vis_ConnectSetPartName(c, 3, "LINK");
        }
        vis_ConnectSetDimension(c, 3);
        // Done once coordinates and connectivity are complete, because the grid function is set up
        // from the mesh as it stands.
        vis_ConnectGridFun(c, gf);
        vis_ModelSetObject(model, VIS_CONNECT, c);

        // a homogeneous shell of shellPoints points and material 7
        vis_EProp* shell = vis_EPropBegin();
        // Type 2 matches the feature type of the quads, and id 1 with table key 1 matches the
        // property number that element() gives them. All three have to agree for the quads to find
        // their thickness and points.
        vis_EPropDef(shell, 2);
        vis_EPropSetId(shell, 1);
        vis_EPropSetValuei(shell, 89, 0);
        vis_EPropSetValuei(shell, 96, 1);
        vis_EPropSetValuei(shell, 100, shellPoints);
        vis_EPropSetValued(shell, 7, 0.25);
        // The material is a number only. A name for it comes from the library's own material
        // table, which OdbWrite::material() fills under the same id 7.
        vis_EPropSetValuei(shell, 0, 7);
        vsy_HashTableInsert(eprops, 1, shell);
        vis_ModelSetHashTable(model, VIS_EPROP, eprops);
    }
    // Sets what the writer groups elements by: feature type (association 0), property (2) and part
    // (3), and the label (10) under which the element appears in the database. The truss gets
    // property 0, for which the table has no entry.
    void element(int e, int featype, int prop, int part, int label)
    {
        vis_ConnectSetElemAssoc(c, 0, e, featype);
        vis_ConnectSetElemAssoc(c, 2, e, prop);
        vis_ConnectSetElemAssoc(c, 3, e, part);
        vis_ConnectSetElemAssoc(c, 10, e, label);
    }
    // Keys count from 1 in the order given, and an unnamed set is written under a name made from
    // its key: the third set becomes "nodeset-3". Call it before the model is written.
    void nodeSets(std::vector<vis_IdTran*> sets)
    {
        vsy_HashTable* t = vsy_HashTableBegin();
        int k = 0;
        for (vis_IdTran* s : sets)
            vsy_HashTableInsert(t, ++k, s);
        vis_ModelSetHashTable(model, NODESETS, t);
    }
    // Works as nodeSets() does, for lists of element ids kept under the element key.
    void elemSets(std::vector<vis_IdTran*> sets)
    {
        vsy_HashTable* t = vsy_HashTableBegin();
        int k = 0;
        for (vis_IdTran* s : sets)
            vsy_HashTableInsert(t, ++k, s);
        vis_ModelSetHashTable(model, ELEMSETS, t);
    }
    // The attached objects are freed through the model while it still exists, then the model
    // itself. The grid function comes last, on its own, since the model does not hold it.
    ~Kit()
    {
        vis_ModelFreeObjects(model);
        vis_ModelEnd(model);
        vis_GridFunEnd(gf);
    }
};

// Base of the writer tests that run against the double. It opens libraries for writing, reads
// datasets back by name and closes what is still open before the double goes.
class OdbWrite : public odbtest::Fixture
{
  protected:
    // a library opened for writing path
    vdm_ABALib* writer(const std::string& path, int convention = 0)
    {
        // Mode 2 opens for writing, where the read-back tests pass 1. No database exists yet after
        // this call: it is made by the model's write, so d.find() gives null until then.
        return openLib(path.c_str(), convention, 2);
    }
    // the material table of a library, as materials read before would be
    void material(vdm_ABALib* lib, int id, const char* name)
    {
        // Call it after writer() and before the model is written, because the sections take their
        // material names during that write. The id has to equal the material number in the element
        // property, 7 for the kit's shell.
        vis_MProp* m = vis_MPropBegin();
        vis_MPropDef(m, 0);
        vis_MPropSetName(m, name);
        vsy_HashTableInsert(vdm_odbState(lib)->mprops, id, m);
    }
    // a dataset of a reopened library: its index, length and rows, and
    // its values read whole
    struct ReadBack
    {
        // Stays -1 when the dataset was not found, so a caller asserts index >= 0 before it trusts
        // the rest.
        int index = -1;
        int64_t lrec = 0;
        int nrow = 0;
        std::vector<float> values;
    };
    // A dataset's place in the list of names is also the index the library's calls take, so a
    // search by name is enough. Failures are recorded with EXPECT, since ASSERT cannot be used in
    // a function that returns a value; hence the early return for a name not found.
    ReadBack readBack(vdm_ABALib* lib, const std::string& dataset)
    {
        ReadBack r;
        const std::vector<std::string> all = names(lib);
        const auto it = std::find(all.begin(), all.end(), dataset);
        EXPECT_NE(it, all.end()) << dataset;
        if (it == all.end())
            return r;
        r.index = (int)(it - all.begin());
        char name[256] = "";
        int ncol = 0, type = 0;
        vdm_ABALibInqDataset(lib, r.index, name, &r.lrec, &r.nrow, &ncol, &type);
        // The record length already counts all the values of these datasets, sections included.
        // The -1 filling makes a value that the reader left out show up as a mismatch instead of a
        // plausible 0.
        r.values.assign((size_t)r.lrec, -1.0f);
        vdm_ABALibReadDataset(lib, r.index, r.values.data());
        EXPECT_EQ(lib->ierr, 0) << dataset;
        return r;
    }
    // every library closed while the double still stands
    void TearDown() override
    {
        // Some tests close a library themselves, and a write that could not make its database
        // leaves opentype at 0, so only libraries still open are closed here.
        for (vdm_ABALib* lib : m_libs)
            if (lib->opentype)
                vdm_ABALibClose(lib);
        odbtest::Fixture::TearDown();
    }
    // gtest builds a new fixture object for each test, so neither databases nor failures set up in
    // one test reach the next.
    Double d;
};

// Gives null for an unknown name. The root assembly is not among the instances; tests reach it
// through m_root. The pointer belongs to the database and must not be kept beyond it.
const FakeEntity* instanceOf(FakeDatabase& db, const std::string& name)
{
    for (auto& i : db.m_root.m_instances)
        if (i->m_name == name)
            return i.get();
    return nullptr;
}

// Keeps the stored order, so comparing the result checks the order of writing as well as the
// labels. setNames() does the same for sets.
std::vector<int> nodeLabels(const FakeEntity& e)
{
    std::vector<int> v;
    for (const vdm_odbapi::Node& n : e.m_nodes)
        v.push_back(n.label);
    return v;
}

std::vector<std::string> setNames(const std::vector<vdm_odbapi::Set>& sets)
{
    std::vector<std::string> v;
    for (const vdm_odbapi::Set& s : sets)
        v.push_back(s.name);
    return v;
}

// Checks the whole layout of a written model: where parts, nodes, elements, sets and section
// points end up, and that one model makes one save.
TEST_F(OdbWrite, ModelOfTwoPartsAndAConnectorGoesInAsPartsInstancesAndTheRootAssembly)
{
    Kit kit;
    const std::string path = "/w/model.odb";
    vdm_ABALib* lib = writer(path);
    ASSERT_EQ(lib->ierr, 0);
    vdm_ABALibWriteModel(lib, kit.model);
    ASSERT_EQ(lib->ierr, 0);
    FakeDatabase* db = d.find(path);
    ASSERT_NE(db, nullptr);
    // LINK is missing because the assembly part becomes no part of its own: its element goes
    // straight to the root assembly.
    EXPECT_EQ(db->m_partOrder, (std::vector<std::string>{"PLATE", "BLOCK"}));
    // 0 is what the three-dimensional kit gives; the axisymmetric mesh further down gives 2.
    EXPECT_EQ(db->m_embeddedSpace["PLATE"], 0);
    ASSERT_EQ(db->m_root.m_instances.size(), 2u);
    const FakeEntity* plate = instanceOf(*db, "PLATE");
    const FakeEntity* block = instanceOf(*db, "BLOCK");
    ASSERT_TRUE(plate && block);
    EXPECT_EQ(nodeLabels(*plate), (std::vector<int>{11, 12, 13, 14}));
    EXPECT_EQ(nodeLabels(*block), (std::vector<int>{21, 22, 23, 24, 25, 26, 27, 28}));
    // Index 2 is kit node 3 at (1, 1, 0). On the next line index 4 is kit node 9, the first of the
    // block's upper face, so its z is 2.
    EXPECT_EQ(plate->m_nodes[2].coords[1], 1.0f);
    EXPECT_EQ(block->m_nodes[4].coords[2], 2.0f);
    // The name of the set of the plate's nodes when no model set equals it. ModelSetsAndSystems
    // shows a model set taking its place.
    EXPECT_EQ(setNames(plate->m_nodeSets), (std::vector<std::string>{"ALL_INSTANCE_NODES"}));
    // the connector has no nodes of its own: no assembly nodes
    EXPECT_TRUE(db->m_root.m_nodes.empty());
    ASSERT_EQ(plate->m_elements.size(), 1u);
    EXPECT_EQ(plate->m_elements[0].type, "S4");
    EXPECT_EQ(plate->m_elements[0].label, 101);
    EXPECT_EQ(plate->m_elements[0].nodeLabels, (std::vector<int>{11, 12, 13, 14}));
    EXPECT_EQ(block->m_elements[0].type, "C3D8");
    ASSERT_EQ(db->m_root.m_elements.size(), 1u);
    const vdm_odbapi::Element& link = db->m_root.m_elements[0];
    EXPECT_EQ(link.type, "B31");
    EXPECT_EQ(link.label, 301);
    // Labels and instance names run in parallel: 13 is kit node 3 in PLATE, 25 is kit node 9 in
    // BLOCK. A label alone would not say which instance it belongs to.
    EXPECT_EQ(link.nodeLabels, (std::vector<int>{13, 25}));
    EXPECT_EQ(link.instanceNames, (std::vector<std::string>{"PLATE", "BLOCK"}));
    // groups in order of first appearance: shell 1, solid 2, beam 3
    EXPECT_EQ(setNames(plate->m_elementSets), (std::vector<std::string>{"eset-1"}));
    EXPECT_EQ(setNames(block->m_elementSets), (std::vector<std::string>{"eset-2"}));
    EXPECT_EQ(setNames(db->m_root.m_elementSets), (std::vector<std::string>{"eset-3"}));
    EXPECT_EQ(link.category.name, "eset-3");
    // the beam's four section points
    EXPECT_EQ(link.category.sectionPoints,
              (std::vector<std::string>{"(1-coordinate = 1.000000, 2-coordinate = 1.000000)",
                                        "(1-coordinate = 1.000000, 2-coordinate = -1.000000)",
                                        "(1-coordinate = -1.000000, 2-coordinate = 1.000000)",
                                        "(1-coordinate = -1.000000, 2-coordinate = -1.000000)"}));
    // The model's write saves once, and each state written later adds another save; the tests
    // below count on this to tell whether a write went through.
    EXPECT_EQ(db->m_saves, 1);
    // The error table expects the same 11 after a write that fails once the database exists, and 0
    // where the database could not be made.
    EXPECT_EQ(vdm_odbOpenCount(path.c_str()), 11);
}
} // namespace test_vdm_odbwrite

namespace test_vdm_odbwrite
{
// a state of datatype over every entity of kind parent, each entity's
// values from value(id, k)
template <class F>
vis_State* state(Kit& kit, int parent, int datatype, int n, int per, F value)
{
    // The caller picks per to suit the datatype: one value for datatype 0, three for 1, six for 2
    // and 9, eight for 5. The caller also ends the state.
    vis_State* s = vis_StateBegin();
    vis_StateDef(s, n, parent, 0, datatype);
    vis_StateSetObject(s, VIS_GRIDFUN, kit.gf);
    std::vector<double> v((size_t)per);
    for (int id = 1; id <= n; id++)
    {
        // An entity whose values are all NaN is skipped, so the state holds no data there. A
        // lambda returning NAN for an id is thus the way to leave that entity out; a row that is
        // NaN in part is still stored.
        bool any = false;
        for (int k = 0; k < per; k++)
        {
            v[(size_t)k] = value(id, k);
            any = any || !std::isnan(v[(size_t)k]);
        }
        if (any)
            vis_StateSetDatadv(s, id, v.data());
    }
    return s;
}

// The two ids choose the step and the frame: (1, 2) is frame 2 of step 1. The type picks the
// output, as 1 does for "U", 4 for "V" and 35 for "S". The caller ends the request.
vis_RProp* request(int parent, int child, int type, int id1, int id2)
{
    vis_RProp* r = vis_RPropBegin();
    vis_RPropDef(r, parent, child);
    vis_RPropSetType(r, type);
    vis_RPropSetIds(r, id1, id2, 0);
    return r;
}

// the names of the sets of a table in key order
std::vector<std::string> tableNames(vsy_HashTable* t)
{
    std::vector<std::string> v;
    vsy_HashTableInitIterOrder(t);
    for (;;)
    {
        // Both are reset on every round, so the end of the table shows as a pointer still null. An
        // empty table gives an empty list.
        int key = 0;
        void* p = nullptr;
        vsy_HashTableNextIter(t, &key, &p);
        if (!p)
            return v;
        char name[1024] = "";
        vis_IdTranGetName((vis_IdTran*)p, name);
        v.push_back(name);
    }
}

// Writes a model, a displacement and a stress, closes the database and opens it again for reading.
// Kit ids, labels, sets, the shell property and the values all have to come back as they were.
TEST_F(OdbWrite, WrittenModelAndStatesReadBackThroughTheReader)
{
    const std::string path = "/w/trip.odb";
    {
        // The kit lives in this inner block, so nothing read further down can come from the model
        // in memory.
        Kit kit;
        vdm_ABALib* lib = writer(path);
        vdm_ABALibWriteModel(lib, kit.model);
        ASSERT_EQ(lib->ierr, 0);
        // Node 1 gets 11, 12, 13 and node 12 gets 121, 122, 123, so a value tells its node and its
        // component.
        vis_State* u = state(kit, SYS_NODE, 1, 12, 3,
                             [](int id, int k) { return id * 10.0 + k + 1; });
        vis_RProp* ur = request(SYS_NODE, 0, 1, 1, 1);
        vdm_ABALibWriteState(lib, ur, u);
        ASSERT_EQ(lib->ierr, 0);
        // The beam, element 3, is left without stress. Elements 1 and 2 get 101 to 106 and 201 to
        // 206.
        vis_State* sg = state(kit, SYS_ELEM, 2, 3, 6,
                              [](int id, int k) { return id == 3 ? NAN : id * 100.0 + k + 1; });
        vis_RProp* sr = request(SYS_ELEM, 0, 35, 1, 1);
        vdm_ABALibWriteState(lib, sr, sg);
        ASSERT_EQ(lib->ierr, 0);
        // Closed before the path is opened again, and before the states and the kit behind them
        // are released.
        vdm_ABALibClose(lib);
        for (vis_State* s : {u, sg})
            vis_StateEnd(s);
        for (vis_RProp* r : {ur, sr})
            vis_RPropEnd(r);
    }
    vdm_ABALib* lib = openLib(path.c_str(), 0, 1);
    ASSERT_EQ(lib->ierr, 0);
    vis_Connect* c = lib->connect;
    int nn = 0, ne = 0;
    vis_ConnectNumber(c, SYS_NODE, &nn);
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    ASSERT_EQ(nn, 12);
    ASSERT_EQ(ne, 3);
    std::vector<int> ids(12), labels(12);
    for (int i = 0; i < 12; i++)
        ids[(size_t)i] = i + 1;
    vis_ConnectNodeAssoc(c, 10, 12, ids.data(), labels.data());
    // The reader numbers nodes instance by instance, plate first, so the ids 1 to 12 of the kit
    // return in the same order.
    EXPECT_EQ(labels, (std::vector<int>{11, 12, 13, 14, 21, 22, 23, 24, 25, 26, 27, 28}));
    float x[3];
    // Node 7 is the block corner at (1, 1, 1), k = 2 in the kit's numbering of the block.
    int seven = 7;
    vis_ConnectCoords(c, 1, &seven, (float(*)[3])x);
    EXPECT_EQ(x[0], 1.0f);
    EXPECT_EQ(x[1], 1.0f);
    EXPECT_EQ(x[2], 1.0f);
    int nix = 0, ix[8];
    vis_ConnectElemNode(c, 2, &nix, ix);
    EXPECT_EQ(std::vector<int>(ix, ix + nix), (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12}));
    // The beam was stored as label 13 of PLATE and label 25 of BLOCK, and the reader has to turn
    // each pair back into a node number: 3 and 9.
    vis_ConnectElemNode(c, 3, &nix, ix);
    EXPECT_EQ(std::vector<int>(ix, ix + nix), (std::vector<int>{3, 9}));
    ASSERT_EQ(vdm_odbState(lib)->instances.size(), 3u);
    EXPECT_STREQ(vdm_odbState(lib)->instances[0].name, "PLATE");
    EXPECT_STREQ(vdm_odbState(lib)->instances[1].name, "BLOCK");

    const vdm_OdbState* s = vdm_odbState(lib);
    // Sets of an instance get the instance's name in front, which keeps two sets of the same name
    // apart. Sets of the root assembly keep their bare name, as "eset-3" does below.
    EXPECT_EQ(tableNames(s->nodeSets),
              (std::vector<std::string>{"PLATE_ALL_INSTANCE_NODES", "BLOCK_ALL_INSTANCE_NODES"}));
    // Key order here puts the root assembly's set first, then BLOCK's, then PLATE's, which is not
    // the order of writing.
    EXPECT_EQ(tableNames(s->elemSets),
              (std::vector<std::string>{"eset-3", "BLOCK_eset-2", "PLATE_eset-1"}));
    ASSERT_NE(s, nullptr);
    std::vector<std::string> sections;
    for (const auto& e : s->epropBySection)
        sections.push_back(e.first);
    // No section comes back for the beam's group eset-3, just the shell's and the solid's.
    EXPECT_EQ(sections, (std::vector<std::string>{"eset-1", "eset-2"}));
    // the shell's own thickness and five points come back
    vis_EProp* shell = s->epropBySection.at("eset-1");
    int points[4] = {0, 0, 0, 0};
    double thickness[4] = {0, 0, 0, 0};
    // Keys 100 and 7 are the ones Kit stored the number of points and the thickness under.
    vis_EPropValueInteger(shell, 100, points);
    vis_EPropValueDouble(shell, 7, thickness);
    EXPECT_EQ(points[0], 5);
    EXPECT_EQ(thickness[0], 0.25);

    const std::vector<std::string> all = names(lib);
    // Reads one dataset by name. The buffer takes length times rows times columns, with zero
    // counts raised to 1, so it is larger than the record and the checks look just at its start.
    auto read = [&](const std::string& name)
    {
        const size_t at = (size_t)(std::find(all.begin(), all.end(), name) - all.begin());
        EXPECT_LT(at, all.size()) << name;
        char dsname[256] = "";
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_ABALibInqDataset(lib, (int)at, dsname, &lrec, &nrow, &ncol, &type);
        std::vector<float> v((size_t)(lrec * std::max(nrow, 1) * std::max(ncol, 1)), -1.0f);
        vdm_ABALibReadDataset(lib, (int)at, v.data());
        EXPECT_EQ(lib->ierr, 0) << name;
        return v;
    };
    // The dataset name carries the place and the request's ids: ".N" for nodes, ".E" for elements,
    // then step and frame.
    const std::vector<float> u = read("D.N:1:1");
    // Node 1, first component: 1 x 10 + 0 + 1 = 11.
    EXPECT_EQ(u[0], 11.0f);
    EXPECT_EQ(u[2], 13.0f);
    // six numbers a node, rotations left 0
    EXPECT_EQ(std::vector<float>(u.begin() + 66, u.begin() + 72),
              (std::vector<float>{121, 122, 123, 0, 0, 0}));
    const std::vector<float> sv = read("S.E:1:1");
    // Plain kit order again: the writer swaps the last two components for the database, and the
    // reader has to swap them back. A swap on one side alone would give 106, 105.
    EXPECT_EQ(std::vector<float>(sv.begin(), sv.begin() + 12),
              (std::vector<float>{101, 102, 103, 104, 105, 106, 201, 202, 203, 204, 205, 206}));
}
} // namespace test_vdm_odbwrite

namespace test_vdm_odbwrite
{
// A homogeneous shell's section takes the material of its property and its
// own number of points; the points are labelled by their place through the
// thickness.
// The model's solution property of id 1 (the first of its list) gives the
// analysis kind, and the kind picks the element type names.
TEST_F(OdbWrite, AHeatTransferSolutionWritesHeatTransferElements)
{
    Kit kit(false);
    vis_SProp* sp = vis_SPropBegin();
    vis_SPropDef(sp, 1);
    // This value is what changes the element type: the same hexahedron comes out as "C3D8" from a
    // kit without a solution property and as "DC3D8" here.
    vis_SPropSetValuei(sp, 0, 2);
    vsy_List* list = vsy_ListBegin();
    vsy_ListAppend(list, sp);
    // The list has to be on the model before the write, because element type names are settled
    // while the model goes in.
    vis_ModelSetList(kit.model, VIS_SPROP, list);
    const std::string path = "/w/heat.odb";
    vdm_ABALib* lib = writer(path);
    ASSERT_EQ(lib->ierr, 0);
    vdm_ABALibWriteModel(lib, kit.model);
    ASSERT_EQ(lib->ierr, 0);
    FakeDatabase* db = d.find(path);
    ASSERT_NE(db, nullptr);
    const FakeEntity* block = instanceOf(*db, "BLOCK");
    ASSERT_TRUE(block);
    ASSERT_EQ(block->m_elements.size(), 1u);
    EXPECT_EQ(block->m_elements[0].type, "DC3D8");
}

// Runs the same model with one, three and five points through the thickness and compares the
// section and the point labels of each.
TEST_F(OdbWrite, HomogeneousShellSectionCarriesItsMaterialAndPointCount)
{
    struct Case
    {
        int points;
        std::vector<std::string> labels;
    };
    // The two faces and the middle have labels of their own; the points between carry their
    // fraction with six decimals.
    const std::string sneg = "SNEG, (fraction = -1.0)", spos = "SPOS, (fraction = 1.0)",
                      mid = "Mid, (fraction = 0.0)";
    const Case cases[] = {
        {1, {sneg}},
        {3, {sneg, mid, spos}},
        {5,
         {sneg, "Section, (fraction = -0.500000)", mid, "Section, (fraction = 0.500000)", spos}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.points);
        Kit kit(false, c.points);
        // A path per case keeps the databases apart, so d.find() cannot return the one from the
        // round before.
        const std::string path = "/w/shell" + std::to_string(c.points) + ".odb";
        vdm_ABALib* lib = writer(path);
        // Has to come before the write; the section would otherwise find no name for material 7.
        material(lib, 7, "STEEL");
        vdm_ABALibWriteModel(lib, kit.model);
        ASSERT_EQ(lib->ierr, 0);
        FakeDatabase* db = d.find(path);
        ASSERT_NE(db, nullptr);
        // One section for the shell group and one for the solid, in the order of the groups. The
        // kit has no connector here.
        ASSERT_EQ(db->m_sections.size(), 2u);
        const vdm_odbapi::Section& shell = db->m_sections[0];
        EXPECT_EQ(shell.kind, "HomogeneousShell");
        EXPECT_EQ(shell.name, "eset-1");
        EXPECT_EQ(shell.material, "STEEL");
        EXPECT_EQ(shell.numIntPts, c.points);
        EXPECT_EQ(shell.thickness, 0.25);
        // the solid has no property: the default material text
        EXPECT_EQ(db->m_sections[1].kind, "HomogeneousSolid");
        EXPECT_EQ(db->m_sections[1].material, "NO_MATERIAL_DEFINED");
        const FakeEntity* plate = instanceOf(*db, "PLATE");
        ASSERT_TRUE(plate);
        EXPECT_EQ(plate->m_elements.at(0).category.sectionPoints, c.labels);
        vdm_ABALibClose(lib);
    }
}

TEST_F(OdbWrite, PositionsOfShellPoints)
{
    // Two points lie at plus and minus half the root of 3, inside the faces. Five are spaced
    // evenly from face to face, 0.5 apart. The comparison is exact, so the calculation must give
    // these very doubles.
    EXPECT_EQ(vdm_odb_ShellPositions(2),
              (std::vector<double>{-0.8660254037844386, 0.8660254037844386}));
    EXPECT_EQ(vdm_odb_ShellPositions(5), (std::vector<double>{-1, -0.5, 0, 0.5, 1}));
    // A count of zero or less gives an empty list instead of an error.
    EXPECT_TRUE(vdm_odb_ShellPositions(0).empty());
    EXPECT_TRUE(vdm_odb_ShellPositions(-2).empty());
    // the middle point of an even count is no "Mid"
    EXPECT_EQ(vdm_odb_ShellPointLabel(2, 4, -1.0 / 3), "Section, (fraction = -0.333333)");
}

// A composite shell: one layer of each material, points placed through each
// layer's own thickness.
TEST_F(OdbWrite, CompositeShellLayersAndTheirPoints)
{
    // Starts from the kit's homogeneous shell and turns its property into a layered one in place,
    // before the model is written.
    Kit kit(false);
    void* v = nullptr;
    vsy_HashTableLookup(kit.eprops, 1, &v);
    vis_EProp* ep = (vis_EProp*)v;
    vis_EPropSetValuei(ep, 89, 2);
    // Two layers, so each of the three arrays below has two entries, in layer order.
    vis_EPropSetValuei(ep, 96, 2);
    // Material 0 stands in no table, so the second layer has to come out with the substitute text,
    // which numbers layers from 1.
    const int mats[2] = {7, 0}, pts[2] = {1, 2};
    const double th[2] = {0.5, 1.5};
    vis_EPropSetValueiv(ep, 99, mats);
    vis_EPropSetValueiv(ep, 100, pts);
    vis_EPropSetValuedv(ep, 97, th);
    const std::string path = "/w/layers.odb";
    vdm_ABALib* lib = writer(path);
    material(lib, 7, "GLASS");
    vdm_ABALibWriteModel(lib, kit.model);
    ASSERT_EQ(lib->ierr, 0);
    FakeDatabase* db = d.find(path);
    const vdm_odbapi::Section& sec = db->m_sections.at(0);
    EXPECT_EQ(sec.kind, "CompositeShell");
    ASSERT_EQ(sec.layup.size(), 2u);
    EXPECT_EQ(sec.layup[0].material, "GLASS");
    EXPECT_EQ(sec.layup[1].material, "MATERIAL_LAYER_2_NOT_DEFINED");
    EXPECT_EQ(sec.layup[1].thickness, 1.5);
    EXPECT_EQ(sec.layup[1].numIntPts, 2);
    // one point mid-layer 1 (0.25), two Gauss points in layer 2 about 1.25
    const std::vector<std::string> labels =
        instanceOf(*db, "PLATE")->m_elements.at(0).category.sectionPoints;
    char second[64];
    snprintf(second, sizeof second, "Section, (fraction = %f)", 1.25 - 0.75 / std::sqrt(3.0));
    // The first and last points take the face labels by their place in the list, although they do
    // not lie on the faces. The middle one shows its distance through the thickness, 0.816987, and
    // is not called "Mid".
    EXPECT_EQ(labels, (std::vector<std::string>{"SNEG, (fraction = -1.0)", second,
                                                "SPOS, (fraction = 1.0)"}));
}
} // namespace test_vdm_odbwrite

namespace test_vdm_odbwrite
{
// One expected report: the operation it is filed under, its code and its full text.
struct Failure
{
    std::string name;
    int code;
    std::string text;
};

// Exactly one report is asked for, so a failure reported twice, or at both an inner and an outer
// level, does not pass. The assertion on the count guards the indexing; it leaves this function
// only, and the calling test goes on.
void expectOne(const kittest::ReportCapture& cap, const Failure& f)
{
    ASSERT_EQ(cap.reports().size(), 1u) << f.text;
    EXPECT_EQ(cap.reports()[0].name, f.name);
    EXPECT_EQ(cap.reports()[0].code, f.code);
    EXPECT_EQ(cap.reports()[0].text, f.text);
}

// Every failure of the writers, each with its text under its operation.
TEST_F(OdbWrite, ErrorTableOfTheWriters)
{
    const char* model = "vdm_ABALibWriteModel";
    const char* states = "vdm_ABALibWriteState";
    {
        // The first write uses up the library's new state, so a second model is refused although
        // nothing is wrong with the model.
        SCOPED_TRACE("second model");
        Kit kit;
        vdm_ABALib* lib = writer("/e/twice.odb");
        vdm_ABALibWriteModel(lib, kit.model);
        ASSERT_EQ(lib->ierr, 0);
        kittest::ReportCapture cap;
        vdm_ABALibWriteModel(lib, kit.model);
        expectOne(cap, {model, SYS_ERROR_FILE, "File not opened with VDM_STATUS_NEW"});
    }
    {
        SCOPED_TRACE("no mesh");
        vis_Model* empty = vis_ModelBegin();
        vdm_ABALib* lib = writer("/e/nomesh.odb");
        kittest::ReportCapture cap;
        vdm_ABALibWriteModel(lib, empty);
        // "and" is the text for a model without a mesh; the next case has a mesh with two nodes
        // and no elements and gets "or".
        expectOne(cap, {model, SYS_ERROR_OPERATION, "No nodes and elements"});
        vis_ModelEnd(empty);
        // The mesh is checked before the database is made, so no file is left behind.
        EXPECT_EQ(d.find("/e/nomesh.odb"), nullptr);
    }
    {
        SCOPED_TRACE("no elements");
        vis_Model* m = vis_ModelBegin();
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectDef(c, 2, 0);
        vis_ModelSetObject(m, VIS_CONNECT, c);
        vdm_ABALib* lib = writer("/e/noelems.odb");
        kittest::ReportCapture cap;
        vdm_ABALibWriteModel(lib, m);
        expectOne(cap, {model, SYS_ERROR_OPERATION, "No nodes or elements"});
        vis_ModelFreeObjects(m);
        vis_ModelEnd(m);
    }
    {
        SCOPED_TRACE("no parts; a state later goes into the database made");
        // The third argument leaves out the part names; the part ids on nodes and elements are
        // still there.
        Kit kit(true, 5, false);
        vdm_ABALib* lib = writer("/e/noparts.odb");
        kittest::ReportCapture cap;
        vdm_ABALibWriteModel(lib, kit.model);
        expectOne(cap, {model, SYS_ERROR_OPERATION, "No VIS_PARTID defined"});
        // This check comes after the database is made: it exists and is held open, but has not
        // been saved. Compare the case without a mesh, where nothing is made.
        ASSERT_NE(d.find("/e/noparts.odb"), nullptr);
        EXPECT_EQ(d.find("/e/noparts.odb")->m_saves, 0);
        EXPECT_EQ(vdm_odbOpenCount("/e/noparts.odb"), 11);
    }
    {
        SCOPED_TRACE("two assembly parts");
        Kit kit;
        // the plate's element now reaches into the block as well
        const int quad[4] = {1, 2, 3, 9};
        // Node 9 belongs to the block, so part 1 now reaches across parts just as the link's part
        // 3 does. Two candidates for the assembly are one too many.
        vis_ConnectSetElemNode(kit.c, 1, quad);
        vdm_ABALib* lib = writer("/e/twoasm.odb");
        kittest::ReportCapture cap;
        vdm_ABALibWriteModel(lib, kit.model);
        expectOne(cap,
                  {model, SYS_ERROR_OPERATION, "Multiple VIS_PARTID values qualify as Assembly"});
    }
    {
        SCOPED_TRACE("the database cannot be made");
        Kit kit;
        // Set under the path, so creation fails for this one file. The message comes back
        // unchanged as the text of the report.
        d.m_createFailures["/e/refused.odb"] = "disk full";
        vdm_ABALib* lib = writer("/e/refused.odb");
        kittest::ReportCapture cap;
        vdm_ABALibWriteModel(lib, kit.model);
        expectOne(cap, {model, SYS_ERROR_FILE, "disk full"});
        // A failed creation closes the library, and TearDown then passes it over. The later
        // failures keep the database open.
        EXPECT_EQ(lib->opentype, 0);
        EXPECT_EQ(vdm_odbOpenCount("/e/refused.odb"), 0);
    }
    {
        SCOPED_TRACE("the library throws while the model is written");
        Kit kit;
        // Set on the double itself, because the database that is to throw does not exist yet. It
        // is cleared right after the write so that the cases below can write their models.
        d.m_newWriteThrowIn = "makeInstance";
        d.m_newThrowMessage = "instance refused";
        vdm_ABALib* lib = writer("/e/late.odb");
        kittest::ReportCapture cap;
        vdm_ABALibWriteModel(lib, kit.model);
        d.m_newWriteThrowIn.clear();
        expectOne(cap, {model, SYS_ERROR_FILE, "instance refused"});
        // The exception came before the save, so the database is there and open but holds nothing
        // saved.
        EXPECT_EQ(d.find("/e/late.odb")->m_saves, 0);
        EXPECT_EQ(vdm_odbOpenCount("/e/late.odb"), 11);
    }
    {
        // a state before the model; a library that never opened anything
        vdm_ABALib* fresh = vdm_ABALibBegin();
        // This library did not come from openLib(), so it is put on the fixture's list by hand.
        m_libs.push_back(fresh);
        const struct
        {
            vdm_ABALib* lib;
            // The unopened library is given straight to vdm_odbWriteState, one level below the
            // public call. The report still has to carry the public operation's name.
            void (*write)(vdm_ABALib*, vis_RProp*, vis_State*);
            Failure failure;
        } cases[] = {
            {writer("/e/early.odb"), vdm_ABALibWriteState,
             {states, SYS_ERROR_OPERATION, "Model not saved"}},
            {fresh, vdm_odbWriteState, {states, SYS_ERROR_FILE, "File not opened"}},
        };
        Kit kit;
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.failure.text);
            vis_State* u = state(kit, SYS_NODE, 1, 12, 3, [](int, int) { return 1.0; });
            vis_RProp* r = request(SYS_NODE, 0, 1, 1, 1);
            kittest::ReportCapture cap;
            c.write(c.lib, r, u);
            expectOne(cap, c.failure);
            vis_StateEnd(u);
            vis_RPropEnd(r);
        }
    }
    {
        SCOPED_TRACE("node tensors; then a library exception");
        Kit kit;
        vdm_ABALib* lib = writer("/e/tensor.odb");
        vdm_ABALibWriteModel(lib, kit.model);
        ASSERT_EQ(lib->ierr, 0);
        vis_State* t = state(kit, SYS_NODE, 2, 12, 6, [](int, int) { return 1.0; });
        vis_RProp* r = request(SYS_NODE, 0, 35, 1, 1);
        {
            kittest::ReportCapture cap;
            vdm_ABALibWriteState(lib, r, t);
            expectOne(cap, {states, SYS_ERROR_OPERATION, "Nodal tensor data not supported"});
        }
        // The refused tensor leaves its error in the library; it is cleared by hand so that the
        // next write starts from 0 and fails for its own reason.
        lib->ierr = 0;
        vis_State* u = state(kit, SYS_NODE, 1, 12, 3, [](int, int) { return 1.0; });
        vis_RProp* ur = request(SYS_NODE, 0, 1, 1, 1);
        // The database exists by now, so the exception is set on it directly and not on the
        // double.
        d.find("/e/tensor.odb")->m_writeThrowIn = "addData";
        d.find("/e/tensor.odb")->m_throwMessage = "no room for values";
        {
            kittest::ReportCapture cap;
            vdm_ABALibWriteState(lib, ur, u);
            expectOne(cap, {states, SYS_ERROR_FILE, "no room for values"});
        }
        EXPECT_EQ(d.find("/e/tensor.odb")->m_saves, 1); // the model's save only
        for (vis_State* s : {t, u})
            vis_StateEnd(s);
        for (vis_RProp* q : {r, ur})
            vis_RPropEnd(q);
    }
}
} // namespace test_vdm_odbwrite

namespace test_vdm_odbwrite
{
// Finds the first block of an instance; the empty name stands for the root assembly. An output can
// hold several blocks for one instance, one per section point or per write, so tests of those go
// through blocks themselves.
const BulkBlock* blockOf(const vdm_odbapi::FieldOutput& o, const std::string& instance)
{
    for (const BulkBlock& b : o.blocks)
        if (b.instanceName == instance)
            return &b;
    return nullptr;
}

// Gives null when the frame has no output of that name, which tells "not written" apart from
// "written without values".
const vdm_odbapi::FieldOutput* outputOf(const FakeFrame& f, const std::string& name)
{
    for (const vdm_odbapi::FieldOutput& o : f.outputs)
        if (o.name == name)
            return &o;
    return nullptr;
}

// a model written into path, then states written one by one
class WrittenModel : public OdbWrite
{
  protected:
    // The last argument adds the second quad and the truss. Link, part names and five shell points
    // are the same for both derived fixtures.
    WrittenModel(std::string where, bool extra) : path(std::move(where)), kit(true, 5, true, extra)
    {
    }
    void SetUp() override
    {
        // The base comes first, since it prepares what writer() needs. If an assertion fails in
        // here, gtest skips the test body but still runs TearDown.
        OdbWrite::SetUp();
        lib = writer(path);
        vdm_ABALibWriteModel(lib, kit.model);
        ASSERT_EQ(lib->ierr, 0);
        db = d.find(path);
        ASSERT_NE(db, nullptr);
    }
    void TearDown() override
    {
        // States refer to the kit's grid function and may refer to its mesh, so they go first. The
        // base then closes the library, and the kit is destroyed with the fixture object after
        // that.
        for (vis_State* s : states)
            vis_StateEnd(s);
        for (vis_RProp* r : requests)
            vis_RPropEnd(r);
        OdbWrite::TearDown();
    }
    // writes a state, keeping what it made for the tear-down
    void write(vis_RProp* r, vis_State* s)
    {
        requests.push_back(r);
        states.push_back(s);
        vdm_ABALibWriteState(lib, r, s);
    }
    // a state of datatype with values id x scale + k + 1 on the listed
    // entities only
    vis_State* on(int parent, int datatype, int per, std::vector<int> ids, double scale)
    {
        // The state spans the whole mesh, and entities not listed stay without data, as NAN makes
        // state() skip them. With scale 10, node 5 gets 51, 52, 53.
        int n = 0;
        vis_ConnectNumber(kit.c, parent, &n);
        return state(kit, parent, datatype, n, per,
                     [ids, scale](int id, int k)
                     {
                         return std::find(ids.begin(), ids.end(), id) == ids.end()
                                    ? NAN
                                    : id * scale + k + 1;
                     });
    }
    // Declared before kit to match the constructor's order, and kept because several tests close
    // the library and open the same path again.
    const std::string path;
    Kit kit;
    vdm_ABALib* lib = nullptr;
    // Belongs to the double, not to the library, so it is still valid after the library has been
    // closed.
    FakeDatabase* db = nullptr;
    std::vector<vis_State*> states;
    std::vector<vis_RProp*> requests;
};

class OdbWriteStates : public WrittenModel
{
  protected:
    OdbWriteStates() : WrittenModel("/s/states.odb", false) {}
    vis_State* nodes(int datatype, int per, std::vector<int> ids)
    {
        // Scale 10 keeps the values of neighbouring nodes apart for up to nine components.
        return on(SYS_NODE, datatype, per, std::move(ids), 10.0);
    }
};

TEST_F(OdbWriteStates, FirstDisplacementMakesTheStepItsFramesAndTheDeformedField)
{
    // Six nodes on purpose: the plate's four are complete, the block has just two of its eight.
    // The two instances therefore take different ways to a node set.
    write(request(SYS_NODE, 0, 1, 1, 1), nodes(1, 3, {1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(lib->ierr, 0);
    ASSERT_EQ(db->m_steps.size(), 1u);
    const FakeStep& st = db->m_steps[0];
    EXPECT_EQ(st.info.name, "step-1");
    EXPECT_EQ(st.info.description, "no description");
    EXPECT_EQ(st.defaultDeformed, "U");
    // The writer puts a frame 0 ahead of the one asked for, so a first state gives two frames and
    // the values are in the second.
    ASSERT_EQ(st.frames.size(), 2u);
    EXPECT_EQ(st.frames[0].number, 0);
    EXPECT_EQ(st.frames[0].info.description, "Null frame");
    EXPECT_EQ(st.frames[1].number, 1);
    EXPECT_EQ(st.frames[1].info.description, "frame description");
    // 0 and the placeholder texts are what a request without a step name, frame text or value
    // gives. RequestValuesNameStepFrameSetAndOutput sets them.
    EXPECT_EQ(st.frames[1].info.frameValue, 0.0f);
    const vdm_odbapi::FieldOutput* u = outputOf(st.frames[1], "U");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->description, "Spatial displacement");
    EXPECT_EQ(u->type, 3);
    EXPECT_EQ(st.frames[1].components.at("U"), (std::vector<std::string>{"U1", "U2", "U3"}));
    EXPECT_EQ(st.frames[1].invariants.at("U"), (std::vector<int>{8}));
    // every node of the plate: the plate's own node set
    const BulkBlock* plate = blockOf(*u, "PLATE");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->nodeLabels, (std::vector<int>{11, 12, 13, 14}));
    EXPECT_EQ(std::vector<float>(plate->values.begin(), plate->values.begin() + 3),
              (std::vector<float>{11, 12, 13}));
    // two nodes of the block: a set made for them
    const BulkBlock* block = blockOf(*u, "BLOCK");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->nodeLabels, (std::vector<int>{21, 22}));
    // Nodes 5 and 6 times 10, plus component number: one row of three per node, in the order of
    // the labels.
    EXPECT_EQ(block->values, (std::vector<float>{51, 52, 53, 61, 62, 63}));
    const FakeEntity* b = instanceOf(*db, "BLOCK");
    // The new set is numbered by a counter; the plate needed none, because its values cover its
    // full node set.
    EXPECT_EQ(setNames(b->m_nodeSets),
              (std::vector<std::string>{"ALL_INSTANCE_NODES", "zidNodeSet1"}));
    // One save for the model and one for this state.
    EXPECT_EQ(db->m_saves, 2);
}

TEST_F(OdbWriteStates, RequestIdsNumberTheFramesOfAStep)
{
    // (1,1), (1,1), (1,2): frames 1, 1, 2 of step 1; the same set again
    write(request(SYS_NODE, 0, 1, 1, 1), nodes(1, 3, {1, 2, 3, 4}));
    // Type 4 with the same two ids is another quantity at the same time, so it joins frame 1 as a
    // second output instead of starting a frame.
    write(request(SYS_NODE, 0, 4, 1, 1), nodes(1, 3, {1, 2, 3, 4}));
    write(request(SYS_NODE, 0, 1, 1, 2), nodes(1, 3, {1, 2, 3, 4}));
    ASSERT_EQ(lib->ierr, 0);
    ASSERT_EQ(db->m_steps.size(), 1u);
    const FakeStep& st = db->m_steps[0];
    // The null frame and frames 1 and 2.
    ASSERT_EQ(st.frames.size(), 3u);
    std::vector<std::string> first, second;
    for (const vdm_odbapi::FieldOutput& o : st.frames[1].outputs)
        first.push_back(o.name);
    for (const vdm_odbapi::FieldOutput& o : st.frames[2].outputs)
        second.push_back(o.name);
    EXPECT_EQ(first, (std::vector<std::string>{"U", "V"}));
    EXPECT_EQ(second, (std::vector<std::string>{"U"}));
    EXPECT_EQ(st.frames[2].number, 2);
    EXPECT_EQ(outputOf(st.frames[1], "V")->description, "Spatial velocity");
    // All three states cover the whole plate, so its existing set serves each time and no further
    // one appears.
    EXPECT_EQ(setNames(instanceOf(*db, "PLATE")->m_nodeSets),
              (std::vector<std::string>{"ALL_INSTANCE_NODES"}));
    // a new first id starts a step of its own
    write(request(SYS_NODE, 0, 1, 2, 1), nodes(1, 3, {1}));
    ASSERT_EQ(db->m_steps.size(), 2u);
    EXPECT_EQ(db->m_steps[1].info.name, "step-2");
    // Frame numbers start again at 1 in the new step.
    EXPECT_EQ(db->m_steps[1].frames.back().number, 1);
}

TEST_F(OdbWriteStates, NamesOfTheFieldOutputs)
{
    struct Case
    {
        int type, datatype;
        std::vector<std::string> outputs, descriptions;
    };
    char longName[256] = "", shortName[256] = "";
    // Type 7 has no name written out in this test. Its expected texts are fetched from the kit's
    // own name tables, so the test follows those tables if they change.
    vdm_DatasetPrefixText(7, longName);
    vdm_DatasetPrefixLabel(7, 10, shortName);
    const Case cases[] = {
        {1, 9, {"U", "UR"}, {"Spatial displacement", "Rotational displacement"}},
        {3, 1, {"RF"}, {"Reaction force"}},
        {15, 0, {"NT"}, {"Temperature"}},
        {7,
         9,
         {shortName, std::string(shortName) + "R"},
         {longName, std::string(longName) + " for rotations"}},
    };
    int step = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        const int per = c.datatype == 9 ? 6 : c.datatype == 0 ? 1 : 3;
        // Each case gets a step of its own, so the last frame of the last step holds the outputs
        // of this case and no others.
        write(request(SYS_NODE, 0, c.type, ++step, 1), nodes(c.datatype, per, {1, 2, 3, 4}));
        ASSERT_EQ(lib->ierr, 0);
        const FakeFrame& f = db->m_steps.back().frames.back();
        std::vector<std::string> names, descriptions;
        for (const vdm_odbapi::FieldOutput& o : f.outputs)
            names.push_back(o.name), descriptions.push_back(o.description);
        EXPECT_EQ(names, c.outputs);
        EXPECT_EQ(descriptions, c.descriptions);
        if (c.datatype == 9)
        {
            // rotations come from the fourth value on
            const BulkBlock* r = blockOf(f.outputs[1], "PLATE");
            ASSERT_NE(r, nullptr);
            // Node 1 has 11 to 16; the first three belong to the translations, so the rotations
            // are 14, 15, 16.
            EXPECT_EQ(std::vector<float>(r->values.begin(), r->values.begin() + 3),
                      (std::vector<float>{14, 15, 16}));
        }
    }
}

// The request is passed over quietly: no error, no step or frame, and the save count stays at the
// model's one.
TEST_F(OdbWriteStates, ImaginaryPartWritesNothing)
{
    vis_RProp* r = request(SYS_NODE, 0, 1, 1, 1);
    vis_RPropSetCplx(r, 1);
    write(r, nodes(1, 3, {1, 2}));
    EXPECT_EQ(lib->ierr, 0);
    EXPECT_TRUE(db->m_steps.empty());
    EXPECT_EQ(db->m_saves, 1);
}
} // namespace test_vdm_odbwrite

namespace test_vdm_odbwrite
{
// the model with a second plate quad and a truss the database cannot type
class OdbWriteElements : public WrittenModel
{
  protected:
    // With the extras the elements are 1 and 4 for the quads (labels 101 and 102), 2 for the
    // hexahedron (201), 3 for the link (301) and 5 for the truss (103).
    OdbWriteElements() : WrittenModel("/s/elements.odb", true) {}
    vis_State* elems(int datatype, int per, std::vector<int> ids)
    {
        // Scale 100 leaves room for eight components: element 4 gets 401 to 408.
        return on(SYS_ELEM, datatype, per, std::move(ids), 100.0);
    }
    // The newest frame of the first step. It throws if no step was written, so call it after a
    // write that should have made one.
    const FakeFrame& frame() { return db->m_steps.at(0).frames.back(); }
};

TEST_F(OdbWriteElements, TheTrussIsNeitherWrittenNorInAnySet)
{
    const FakeEntity* plate = instanceOf(*db, "PLATE");
    ASSERT_TRUE(plate);
    std::vector<int> labels;
    for (const vdm_odbapi::Element& e : plate->m_elements)
        labels.push_back(e.label);
    EXPECT_EQ(labels, (std::vector<int>{101, 102}));
    ASSERT_EQ(plate->m_elementSets.size(), 1u);
    // The quads share the group of property 1, so they stand in one set; label 103 is in neither
    // the elements nor the set.
    EXPECT_EQ(plate->m_elementSets[0].elements.at(0), (std::vector<int>{101, 102}));
    // values on the truss go nowhere
    write(request(SYS_ELEM, 0, 35, 1, 1), elems(2, 6, {5}));
    EXPECT_EQ(lib->ierr, 0);
    EXPECT_TRUE(outputOf(frame(), "S")->blocks.empty());
}

TEST_F(OdbWriteElements, StressOnWholeGroupsGoesToTheirSetsAtTheDefaultPoint)
{
    // Elements 1 and 4 are the whole shell group and element 2 the whole solid group, so both
    // existing sets can be used.
    write(request(SYS_ELEM, 0, 35, 1, 1), elems(2, 6, {1, 2, 4}));
    ASSERT_EQ(lib->ierr, 0);
    const vdm_odbapi::FieldOutput* s = outputOf(frame(), "S");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(frame().components.at("S"),
              (std::vector<std::string>{"S11", "S22", "S33", "S12", "S13", "S23"}));
    const BulkBlock* plate = blockOf(*s, "PLATE");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->position, 4);
    // No section point is named: the state has one value row per element, and that goes to the
    // default point.
    EXPECT_EQ(plate->sectionPoint, -1);
    EXPECT_EQ(plate->elementLabels, (std::vector<int>{101, 102}));
    // kit order xx yy zz xy yz zx: the last two swap
    EXPECT_EQ(std::vector<float>(plate->values.begin(), plate->values.begin() + 6),
              (std::vector<float>{101, 102, 103, 104, 106, 105}));
    EXPECT_EQ(std::vector<float>(plate->values.begin() + 6, plate->values.end()),
              (std::vector<float>{401, 402, 403, 404, 406, 405}));
    const BulkBlock* block = blockOf(*s, "BLOCK");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->elementLabels, (std::vector<int>{201}));
    // A group that is covered completely gets no set of its own.
    EXPECT_EQ(setNames(instanceOf(*db, "PLATE")->m_elementSets),
              (std::vector<std::string>{"eset-1"}));
}

TEST_F(OdbWriteElements, PartOfAGroupGetsASetOfItsOwn)
{
    // A state on node 1 alone makes "zidNodeSet1". Node and element sets share one counter, so the
    // element set below becomes number 2.
    write(request(SYS_NODE, 0, 1, 1, 1),
          state(kit, SYS_NODE, 1, 12, 3, [](int id, int) { return id == 1 ? 1.0 : NAN; }));
    write(request(SYS_ELEM, 0, 35, 1, 1), elems(2, 6, {4}));
    ASSERT_EQ(lib->ierr, 0);
    // the counter runs on from the node set
    EXPECT_EQ(setNames(instanceOf(*db, "PLATE")->m_elementSets),
              (std::vector<std::string>{"eset-1", "zidElemSet2"}));
    const BulkBlock* plate = blockOf(*outputOf(frame(), "S"), "PLATE");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->elementLabels, (std::vector<int>{102}));
    // the same elements next frame: the set is found again
    write(request(SYS_ELEM, 0, 35, 1, 2), elems(2, 6, {4}));
    EXPECT_EQ(setNames(instanceOf(*db, "PLATE")->m_elementSets),
              (std::vector<std::string>{"eset-1", "zidElemSet2"}));
}

TEST_F(OdbWriteElements, ResultantsSplitByFeatureType)
{
    // the plate (shell) and the link (beam)
    write(request(SYS_ELEM, 0, 94, 1, 1), elems(5, 8, {1, 3}));
    ASSERT_EQ(lib->ierr, 0);
    std::vector<std::string> names;
    for (const vdm_odbapi::FieldOutput& o : frame().outputs)
        names.push_back(o.name);
    EXPECT_EQ(names, (std::vector<std::string>{"SF", "SM"}));
    const vdm_odbapi::FieldOutput* sf = outputOf(frame(), "SF");
    const vdm_odbapi::FieldOutput* sm = outputOf(frame(), "SM");
    // shells: membrane forces with the transverse shears, then moments
    const BulkBlock* shellF = blockOf(*sf, "PLATE");
    const BulkBlock* shellM = blockOf(*sm, "PLATE");
    ASSERT_TRUE(shellF && shellM);
    // Forces take values 1, 2, 3, 7 and 8, with a 0 in the third place. The moments on the next
    // line take values 4, 5, 6 and three zeros.
    EXPECT_EQ(shellF->values, (std::vector<float>{101, 102, 0, 103, 107, 108}));
    EXPECT_EQ(shellM->values, (std::vector<float>{104, 105, 106, 0, 0, 0}));
    // beams, on the root assembly: three components
    const BulkBlock* beamF = blockOf(*sf, "");
    ASSERT_NE(beamF, nullptr);
    EXPECT_EQ(beamF->elementLabels, (std::vector<int>{301}));
    // axial and shear forces; bending moments and torsion
    EXPECT_EQ(beamF->values, (std::vector<float>{301, 306, 305}));
    ASSERT_NE(blockOf(*sm, ""), nullptr);
    // Moments are values 2, 3 and 4, the middle one with its sign turned. Values 7 and 8 of the
    // beam are not written.
    EXPECT_EQ(blockOf(*sm, "")->values, (std::vector<float>{302, -303, 304}));
    // the shell kinds skip the beam, the beam kinds the shell
    EXPECT_EQ(sf->blocks.size(), 2u);
}

TEST_F(OdbWriteElements, LayeredShellSectionsGoToTheirSectionPoints)
{
    vis_State* st = vis_StateBegin();
    vis_StateDef(st, 5, SYS_ELEM, 0, 0);
    vis_StateSetObject(st, VIS_GRIDFUN, kit.gf);
    // The number of sections fixes how many values the element takes, so it is set before the
    // data: three sections of one scalar.
    vis_StateSetDataSect(st, 1, 3);
    vis_StateSetDataLayPos(st, 1, 2);
    const double v[3] = {10, 20, 30};
    vis_StateSetDatadv(st, 1, v);
    write(request(SYS_ELEM, 0, 98, 1, 1), st);
    ASSERT_EQ(lib->ierr, 0);
    const vdm_odbapi::FieldOutput* o = outputOf(frame(), "ELSE");
    ASSERT_NE(o, nullptr);
    std::vector<int> points;
    std::vector<float> values;
    // Each section makes a block of its own, with one element and one value in it. That is why
    // blockOf(), which stops at the first, is not used here.
    for (const BulkBlock& b : o->blocks)
        points.push_back(b.sectionPoint), values.push_back(b.values.at(0));
    // the first section at the first point, the last at the last (5)
    EXPECT_EQ(points, (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(values, (std::vector<float>{10, 20, 30}));
}

TEST_F(OdbWriteElements, ElementNodalValuesRowByNode)
{
    vis_State* st = vis_StateBegin();
    // SYS_NODE as the child makes the state hold a value per node of an element: eight for the
    // hexahedron.
    vis_StateDef(st, 5, SYS_ELEM, SYS_NODE, 0);
    vis_StateSetObject(st, VIS_GRIDFUN, kit.gf);
    std::vector<double> v(8);
    for (int k = 0; k < 8; k++)
        v[(size_t)k] = 1 + k;
    vis_StateSetDatadv(st, 2, v.data());
    write(request(SYS_ELEM, SYS_NODE, 15, 1, 1), st);
    ASSERT_EQ(lib->ierr, 0);
    const BulkBlock* b = blockOf(*outputOf(frame(), "NT"), "BLOCK");
    ASSERT_NE(b, nullptr);
    // Element values in the stress test have position 4; values at an element's nodes have 2.
    EXPECT_EQ(b->position, 2);
    // The rows follow the element's own node order, so value n belongs to the nth label.
    EXPECT_EQ(b->nodeLabels, (std::vector<int>{21, 22, 23, 24, 25, 26, 27, 28}));
    EXPECT_EQ(b->values, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));
}
} // namespace test_vdm_odbwrite

namespace test_vdm_odbwrite
{
// Model sets name the lists they equal and are written once; other sets
// follow; rectangular, cylindrical and spherical systems become datum
// systems.
TEST_F(OdbWrite, ModelSetsAndSystems)
{
    Kit kit;
    // Three ways for a set to go: the first equals all nodes of the block, the second reaches into
    // two parts, and the third has no name and covers part of the plate.
    kit.nodeSets({idList(SYS_NODE, "BLOCKNODES", {5, 6, 7, 8, 9, 10, 11, 12}),
                  idList(SYS_NODE, "TIPS", {3, 9}), idList(SYS_NODE, nullptr, {1, 2})});
    // PLATES equals the shell's group, so it should name that group's set. BOTH spans plate and
    // block.
    kit.elemSets({idList(SYS_ELEM, "PLATES", {1}), idList(SYS_ELEM, "BOTH", {1, 2})});
    vsy_HashTable* systems = vsy_HashTableBegin();
    // Type 1 goes in under key 7 and type 4 under key 8. Just the first is to become a datum
    // system.
    for (int type : {1, 4})
    {
        vis_CoordSys* cs = vis_CoordSysBegin();
        vis_CoordSysDef(cs, type);
        // The triad's rows are the local axes: x along global y, y along global minus x, z
        // unchanged.
        const double o[3] = {1, 2, 3}, t[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
        vis_CoordSysSetOriginTriad(cs, o, t);
        vsy_HashTableInsert(systems, type == 1 ? 7 : 8, cs);
    }
    vis_ModelSetHashTable(kit.model, VIS_COORDSYS, systems);
    const std::string path = "/w/sets.odb";
    vdm_ABALib* lib = writer(path);
    vdm_ABALibWriteModel(lib, kit.model);
    ASSERT_EQ(lib->ierr, 0);
    FakeDatabase* db = d.find(path);
    const FakeEntity* plate = instanceOf(*db, "PLATE");
    const FakeEntity* block = instanceOf(*db, "BLOCK");
    // ALL_INSTANCE_NODES is gone: the model's set has the same members, so its name is used and
    // the list is written once.
    EXPECT_EQ(setNames(block->m_nodeSets), (std::vector<std::string>{"BLOCKNODES"}));
    // TIPS spans two parts: a root-assembly set, one list per instance
    ASSERT_EQ(setNames(db->m_root.m_nodeSets), (std::vector<std::string>{"TIPS"}));
    const vdm_odbapi::Set& tips = db->m_root.m_nodeSets[0];
    EXPECT_EQ(tips.instanceNames, (std::vector<std::string>{"PLATE", "BLOCK"}));
    // Node 3 is label 13 in the plate and node 9 label 25 in the block; the lists stand in the
    // order of the instance names above.
    EXPECT_EQ(tips.nodes, (std::vector<std::vector<int>>{{13}, {25}}));
    // {1, 2} is not the whole plate, so the plate keeps its own set and gets the unnamed one
    // besides, named from its table key 3.
    EXPECT_EQ(setNames(plate->m_nodeSets),
              (std::vector<std::string>{"ALL_INSTANCE_NODES", "nodeset-3"}));
    // PLATES stands in place of "eset-1", not next to it.
    EXPECT_EQ(setNames(plate->m_elementSets), (std::vector<std::string>{"PLATES"}));
    ASSERT_EQ(setNames(db->m_root.m_elementSets),
              (std::vector<std::string>{"eset-3", "BOTH"}));
    EXPECT_EQ(db->m_root.m_elementSets[1].elements,
              (std::vector<std::vector<int>>{{101}, {201}}));
    ASSERT_EQ(db->m_root.m_datums.size(), 1u);
    // The number in the name is the table key, 7, and not the place in the table.
    EXPECT_EQ(db->m_root.m_datums[0].first, "TRANSFORMATION-7");
    const vdm_odbapi::DatumCsys& dc = db->m_root.m_datums[0].second;
    EXPECT_EQ(dc.type, 1);
    EXPECT_EQ(dc.origin[2], 3.0f);
    EXPECT_EQ(dc.axes[0][1], 1.0f);
    EXPECT_EQ(dc.axes[1][0], -1.0f);
}

// A plane mesh of axisymmetric elements: two coordinates a node, the third
// written where a second is exactly 0, and likewise for vector values.
TEST_F(OdbWrite, AxisymmetricMeshWritesTwoComponents)
{
    vis_Model* model = vis_ModelBegin();
    vis_Connect* c = vis_ConnectBegin();
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectDef(c, 4, 1);
    // By the rule above, the rows come out as (5, 2), (6, 2), (6, 1) and (5, 1): the third
    // coordinate where y is 0, otherwise the second.
    const float x[4][3] = {{5, 0, 2}, {6, 0, 2}, {6, 1, 0}, {5, 1, 0}};
    for (int i = 1; i <= 4; i++)
    {
        vis_ConnectSetCoords(c, i, x[i - 1]);
        vis_ConnectSetNodeAssoc(c, 10, i, i);
        vis_ConnectSetNodeAssoc(c, 3, i, 1);
    }
    const int quad[4] = {1, 2, 3, 4};
    vis_ConnectSetTopology(c, 1, 3, 0, 0, 0);
    vis_ConnectSetElemNode(c, 1, quad);
    vis_ConnectSetElemAssoc(c, 0, 1, 1);
    vis_ConnectSetElemAssoc(c, 3, 1, 1);
    vis_ConnectSetElemAssoc(c, 10, 1, 1);
    // This association and the dimension of 2 are what Kit does not set; with them the quad is
    // written as CAX4 and not as a shell.
    vis_ConnectSetElemAssoc(c, 25, 1, 3);
    vis_ConnectSetPartName(c, 1, "DISK");
    vis_ConnectSetDimension(c, 2);
    vis_ConnectGridFun(c, gf);
    vis_ModelSetObject(model, VIS_CONNECT, c);
    const std::string path = "/w/axi.odb";
    vdm_ABALib* lib = writer(path);
    vdm_ABALibWriteModel(lib, model);
    ASSERT_EQ(lib->ierr, 0);
    FakeDatabase* db = d.find(path);
    EXPECT_EQ(db->m_embeddedSpace["DISK"], 2);
    EXPECT_EQ(db->m_nodeWidth["DISK"], 2);
    const FakeEntity* disk = instanceOf(*db, "DISK");
    ASSERT_TRUE(disk);
    EXPECT_EQ(disk->m_elements.at(0).type, "CAX4");
    EXPECT_EQ(disk->m_nodes[0].coords[0], 5.0f);
    // Node 1 is (5, 0, 2): its second coordinate is 0, so the 2 moves up. Node 3 below is (6, 1,
    // 0) and keeps its 1.
    EXPECT_EQ(disk->m_nodes[0].coords[1], 2.0f);
    EXPECT_EQ(disk->m_nodes[2].coords[1], 1.0f);

    vis_State* u = vis_StateBegin();
    vis_StateDef(u, 4, SYS_NODE, 0, 1);
    vis_StateSetObject(u, VIS_GRIDFUN, gf);
    // The choice is made for each node from its own values: (4, 0, 7) becomes (4, 7), while (1, 2,
    // 3) becomes (1, 2) and drops the 3.
    const double v1[3] = {4, 0, 7}, v2[3] = {1, 2, 3};
    vis_StateSetDatadv(u, 1, v1);
    vis_StateSetDatadv(u, 2, v2);
    vis_RProp* r = request(SYS_NODE, 0, 1, 1, 1);
    vdm_ABALibWriteState(lib, r, u);
    ASSERT_EQ(lib->ierr, 0);
    const FakeFrame& f = db->m_steps.at(0).frames.back();
    EXPECT_EQ(f.components.at("U"), (std::vector<std::string>{"U1", "U2"}));
    const BulkBlock* b = blockOf(*outputOf(f, "U"), "DISK");
    ASSERT_NE(b, nullptr);
    // Two nodes of two values each; nodes 3 and 4 have no data and no rows.
    EXPECT_EQ(b->values, (std::vector<float>{4, 7, 1, 2}));
    vis_StateEnd(u);
    vis_RPropEnd(r);
    // Kit is not used here, so the test does the clean-up itself, in the same order: the attached
    // objects, the model, then the grid function.
    vdm_ABALibClose(lib);
    vis_ModelFreeObjects(model);
    vis_ModelEnd(model);
    vis_GridFunEnd(gf);
}
} // namespace test_vdm_odbwrite

namespace test_vdm_odbwrite
{
// A connector part that owns a node of its own: the node goes to the root
// assembly, and the connector's element names the root assembly (the empty
// instance name) for it, so the reader finds the node again.
TEST_F(OdbWrite, ConnectorNodeOfTheAssemblyPartIsFoundAgain)
{
    const std::string path = "/w/own.odb";
    {
        vis_Model* model = vis_ModelBegin();
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectDef(c, 5, 2);
        const float x[5][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 2, 2}};
        for (int i = 1; i <= 5; i++)
        {
            vis_ConnectSetCoords(c, i, x[i - 1]);
            vis_ConnectSetNodeAssoc(c, 10, i, i);
            // Node 5 goes to part 2, the connector's own part; the four plate nodes stay in part
            // 1.
            vis_ConnectSetNodeAssoc(c, 3, i, i == 5 ? 2 : 1);
        }
        // The line joins plate node 3 to node 5 of its own part. Reaching into part 1 still makes
        // part 2 the assembly.
        const int quad[4] = {1, 2, 3, 4}, line[2] = {3, 5};
        vis_ConnectSetTopology(c, 1, 3, 0, 0, 0);
        vis_ConnectSetElemNode(c, 1, quad);
        vis_ConnectSetTopology(c, 2, 1, 0, 0, 0);
        vis_ConnectSetElemNode(c, 2, line);
        const int assoc[2][3] = {{2, 1, 1}, {4, 2, 2}}; // feature, part, label
        for (int e = 1; e <= 2; e++)
        {
            vis_ConnectSetElemAssoc(c, 0, e, assoc[e - 1][0]);
            vis_ConnectSetElemAssoc(c, 3, e, assoc[e - 1][1]);
            vis_ConnectSetElemAssoc(c, 10, e, assoc[e - 1][2]);
        }
        vis_ConnectSetPartName(c, 1, "A");
        vis_ConnectSetPartName(c, 2, "C");
        vis_ConnectSetDimension(c, 3);
        vis_ModelSetObject(model, VIS_CONNECT, c);
        vdm_ABALib* lib = writer(path);
        vdm_ABALibWriteModel(lib, model);
        ASSERT_EQ(lib->ierr, 0);
        // Closed before the model is freed and before the path is opened for reading.
        vdm_ABALibClose(lib);
        vis_ModelFreeObjects(model);
        vis_ModelEnd(model);
    }
    FakeDatabase* db = d.find(path);
    EXPECT_EQ(nodeLabels(db->m_root), (std::vector<int>{5}));
    // The root assembly gets its own set of its nodes, with a name of its own kind, since it now
    // has a node.
    EXPECT_EQ(setNames(db->m_root.m_nodeSets), (std::vector<std::string>{"ALL_ASSEMBLY_NODES"}));
    ASSERT_EQ(db->m_root.m_elements.size(), 1u);
    // One name per node of the element: "A" for node 3 and the empty name for node 5.
    EXPECT_EQ(db->m_root.m_elements[0].instanceNames, (std::vector<std::string>{"A", ""}));

    vdm_ABALib* lib = openLib(path.c_str(), 0, 1);
    ASSERT_EQ(lib->ierr, 0);
    int nix = 0, ix[4];
    vis_ConnectElemNode(lib->connect, 2, &nix, ix);
    ASSERT_EQ(nix, 2);
    int labels[2] = {0, 0};
    // The ids in ix are the reader's numbering, so the nodes are recognised by label, 3 and 5, and
    // by position, not by id.
    vis_ConnectNodeAssoc(lib->connect, 10, 2, ix, labels);
    EXPECT_EQ(labels[0], 3);
    EXPECT_EQ(labels[1], 5);
    float x[1][3];
    vis_ConnectCoords(lib->connect, 1, &ix[1], x);
    EXPECT_EQ(x[0][0], 2.0f);
}
} // namespace test_vdm_odbwrite

namespace test_vdm_odbwrite
{
// Section resultants of shells and beams read back as the kit values they
// were written from.
TEST_F(OdbWriteElements, ResultantsReadBackAsWritten)
{
    // The same values as in ResultantsSplitByFeatureType, so what is read here has passed through
    // the reordering shown there.
    write(request(SYS_ELEM, 0, 94, 1, 1), elems(5, 8, {1, 3}));
    ASSERT_EQ(lib->ierr, 0);
    vdm_ABALibClose(lib);
    vdm_ABALib* back = openLib(path.c_str(), 0, 1);
    ASSERT_EQ(back->ierr, 0);
    const std::vector<std::string> all = names(back);
    // SF and SM were written as two outputs; the reader offers them as one dataset, with eight
    // values an element as in the kit.
    const size_t at = (size_t)(std::find(all.begin(), all.end(), "SFM.E:1:1") - all.begin());
    ASSERT_LT(at, all.size());
    char name[256] = "";
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_ABALibInqDataset(back, (int)at, name, &lrec, &nrow, &ncol, &type);
    // the two elements with values, eight numbers each
    ASSERT_EQ(lrec, 16);
    std::vector<float> v((size_t)(nrow * ncol));
    vdm_ABALibReadDataset(back, (int)at, v.data());
    ASSERT_EQ(back->ierr, 0);
    EXPECT_EQ(std::vector<float>(v.begin(), v.begin() + 8),
              (std::vector<float>{101, 102, 103, 104, 105, 106, 107, 108}));
    // Just six values are compared, because the writer stores neither 307 nor 308 for a beam. The
    // 303 is positive again, so the reader has undone the change of sign.
    EXPECT_EQ(std::vector<float>(v.begin() + 8, v.begin() + 14),
              (std::vector<float>{301, 302, 303, 304, 305, 306}));
}
} // namespace test_vdm_odbwrite

namespace test_vdm_odbwrite
{
// The request's own texts name the step, its description, the frame with
// its value and a new set; a free qualifier text names a type 28 output.
TEST_F(OdbWriteStates, RequestValuesNameStepFrameSetAndOutput)
{
    vis_RProp* r = request(SYS_NODE, 0, 28, 1, 1);
    // The qualifier serves as both the name and the description of the output.
    vis_RPropSetQual(r, 0, nullptr, "BOLTLOAD");
    // Keys as the checks below bear out: 18 names the step, 30 describes it, 19 describes the
    // frame, value 3 is the frame's value and 29 names a new set.
    vis_RPropSetValuec(r, 18, "Preload");
    vis_RPropSetValuec(r, 30, "bolts tightened");
    vis_RPropSetValuec(r, 19, "Increment 3");
    vis_RPropSetValued(r, 3, 0.75);
    vis_RPropSetValuec(r, 29, "BOLTS");
    // Nodes 5 and 6 are part of the block, so a new set is needed; if the values covered the whole
    // block, its existing set would serve and the name BOLTS would have no use.
    write(r, nodes(0, 1, {5, 6}));
    ASSERT_EQ(lib->ierr, 0);
    ASSERT_EQ(db->m_steps.size(), 1u);
    const FakeStep& st = db->m_steps[0];
    EXPECT_EQ(st.info.name, "Preload");
    EXPECT_EQ(st.info.description, "bolts tightened");
    const FakeFrame& f = st.frames.back();
    EXPECT_EQ(f.info.description, "Increment 3");
    EXPECT_EQ(f.info.frameValue, 0.75f);
    // The frame's text is also kept in the library's own state, not just in the database.
    EXPECT_STREQ(vdm_odbState(lib)->outDescription, "Increment 3");
    ASSERT_EQ(f.outputs.size(), 1u);
    EXPECT_EQ(f.outputs[0].name, "BOLTLOAD");
    EXPECT_EQ(f.outputs[0].description, "BOLTLOAD");
    EXPECT_EQ(f.outputs[0].type, 2);
    const BulkBlock* b = blockOf(f.outputs[0], "BLOCK");
    ASSERT_NE(b, nullptr);
    // One scalar a node: 5 x 10 + 1 and 6 x 10 + 1.
    EXPECT_EQ(b->values, (std::vector<float>{51, 61}));
    // The name from the request replaces the counted "zidNodeSet1".
    EXPECT_EQ(setNames(instanceOf(*db, "BLOCK")->m_nodeSets),
              (std::vector<std::string>{"ALL_INSTANCE_NODES", "BOLTS"}));
}
} // namespace test_vdm_odbwrite

namespace test_vdm_odbwrite
{
// Derives from the plain fixture and not from OdbWrite, so no double is there to act as the
// database library.
class OdbWriteNoBackend : public odbtest::Fixture
{
};

// Without a database library the path is kept, and the model's write says
// why nothing can be made; the library is closed by it.
TEST_F(OdbWriteNoBackend, ModelWriteReportsTheMissingLibrary)
{
    Kit kit;
    vdm_ABALib* lib = openLib("/n/none.odb", 0, 2);
    // Opening for writing succeeds even so, because it just notes the path. The failure is put off
    // until the model's write has to make the database.
    ASSERT_EQ(lib->ierr, 0);
    EXPECT_STREQ(vdm_odbWritePath(lib), "/n/none.odb");
    kittest::ReportCapture cap;
    vdm_ABALibWriteModel(lib, kit.model);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "vdm_ABALibWriteModel");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_FILE);
    EXPECT_EQ(cap.reports()[0].text,
              "Cannot create file /n/none.odb: output database support not built");
    // The failed write closes the library and drops its state, so vdm_odbState() must not be
    // dereferenced after it.
    EXPECT_EQ(lib->opentype, 0);
    EXPECT_EQ(vdm_odbState(lib), nullptr);
}
} // namespace test_vdm_odbwrite

namespace test_vdm_odbwrite
{
// The model's title names the analysis; a model that came from an input
// deck, written with instances taken as parts, drops the qualifiers of its
// set names.
TEST_F(OdbWrite, TitleAndQualifiedSetNamesOfADeckModel)
{
    struct Case
    {
        // What the set name depends on: the source recorded in the model's global property and the
        // convention the library was opened with. The third member is the name expected for the
        // set.
        int source, convention;
        const char* name;
    };
    // The qualifier goes only where source 13 and the 0x8 convention come together; the other two
    // cases change one of them each and keep "BLOCK-1.TOPNODES".
    const Case cases[] = {{13, 0x8, "TOPNODES"}, {13, 0, "BLOCK-1.TOPNODES"},
                          {2, 0x8, "BLOCK-1.TOPNODES"}};
    int k = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Kit kit;
        // These are all the block's nodes, so the set takes the place of ALL_INSTANCE_NODES and
        // its name is the one in the list.
        kit.nodeSets({idList(SYS_NODE, "BLOCK-1.TOPNODES", {5, 6, 7, 8, 9, 10, 11, 12})});
        vis_GProp* g = vis_GPropBegin();
        // Value 3 is the title that becomes the database's; value 2 on the next line is the
        // source.
        vis_GPropSetValuec(g, 3, "Bracket");
        vis_GPropSetValuei(g, 2, c.source);
        vis_ModelSetObject(kit.model, VIS_GPROP, g);
        const std::string path = "/w/deck" + std::to_string(++k) + ".odb";
        vdm_ABALib* lib = writer(path, c.convention);
        vdm_ABALibWriteModel(lib, kit.model);
        ASSERT_EQ(lib->ierr, 0);
        FakeDatabase* db = d.find(path);
        EXPECT_EQ(db->m_title, "Bracket");
        EXPECT_EQ(setNames(instanceOf(*db, "BLOCK")->m_nodeSets),
                  (std::vector<std::string>{c.name}));
        vdm_ABALibClose(lib);
    }
}
} // namespace test_vdm_odbwrite

namespace test_vdm_odbwrite
{
// A beam's section points where its property places them, defaults for the
// others.
TEST_F(OdbWrite, BeamSectionPointsFromItsProperty)
{
    Kit kit;
    vis_EProp* beam = vis_EPropBegin();
    vis_EPropDef(beam, 4);
    // Id 3, and key 3 in the table below, match the property number of the link. Type 4 matches
    // its feature type.
    vis_EPropSetId(beam, 3);
    // two locations of a pair each; the first location is used
    const double first[4] = {0.5, 0.25, 9, 9}, fourth[4] = {-2, 3, 9, 9};
    // Keys 30 and 33 are the first and fourth points. The two between are not set, so they keep
    // the defaults (1, -1) and (-1, 1). The nines would show up if the second location were taken.
    vis_EPropSetValuedv(beam, 30, first);
    vis_EPropSetValuedv(beam, 33, fourth);
    // The kit's table is already attached to the model, so adding to it before the write is
    // enough.
    vsy_HashTableInsert(kit.eprops, 3, beam);
    const std::string path = "/w/beam.odb";
    vdm_ABALib* lib = writer(path);
    vdm_ABALibWriteModel(lib, kit.model);
    ASSERT_EQ(lib->ierr, 0);
    EXPECT_EQ(d.find(path)->m_root.m_elements.at(0).category.sectionPoints,
              (std::vector<std::string>{"(1-coordinate = 0.500000, 2-coordinate = 0.250000)",
                                        "(1-coordinate = 1.000000, 2-coordinate = -1.000000)",
                                        "(1-coordinate = -1.000000, 2-coordinate = 1.000000)",
                                        "(1-coordinate = -2.000000, 2-coordinate = 3.000000)"}));
}
} // namespace test_vdm_odbwrite

namespace test_vdm_odbwrite
{
// A vector state kept in nodal systems is written in the global system and
// handed back in its own.
TEST_F(OdbWriteStates, LocalSystemValuesGoInGlobal)
{
    vis_CoordSys* cs = vis_CoordSysBegin();
    vis_CoordSysDef(cs, 1);
    // Local x is global y, and local y is global minus x. The values (1, 2, 3) thus become 1 along
    // y, 2 along minus x and 3 along z: (-2, 1, 3).
    const double o[3] = {0, 0, 0}, t[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    vis_CoordSysSetOriginTriad(cs, o, t);
    vsy_HashTable* systems = vsy_HashTableBegin();
    vsy_HashTableInsert(systems, 5, cs);
    // Association 4 gives node 1 the key of its system, 5, which is looked up in the table
    // attached to the state below. The other nodes have none and no values.
    vis_ConnectSetNodeAssoc(kit.c, 4, 1, 5);
    vis_State* u = vis_StateBegin();
    vis_StateDef(u, 12, SYS_NODE, 0, 1);
    vis_StateSetObject(u, VIS_GRIDFUN, kit.gf);
    vis_StateSetHashTable(u, VIS_COORDSYS, systems);
    const double local[3] = {1, 2, 3};
    vis_StateSetDatadv(u, 1, local);
    // Marks the values as given in the nodal systems; it does not turn them. Set after the data,
    // so the stored numbers stay (1, 2, 3).
    vis_StateSetSystem(u, 1);
    write(request(SYS_NODE, 0, 1, 1, 1), u);
    ASSERT_EQ(lib->ierr, 0);
    const BulkBlock* b = blockOf(*outputOf(db->m_steps.at(0).frames.back(), "U"), "PLATE");
    ASSERT_NE(b, nullptr);
    // the local x axis is the global y axis
    EXPECT_EQ(b->values, (std::vector<float>{-2, 1, 3}));
    int system = -1;
    vis_StateGetSystem(u, &system);
    // The write turns the state to the global system and has to turn it back; a caller may go on
    // using its state as if it had just been read.
    EXPECT_EQ(system, 1);
    double back[3] = {0, 0, 0};
    int one = 1;
    vis_StateDatadv(u, 1, &one, back);
    // Compared with a tolerance, because the values may have been turned there and back.
    EXPECT_NEAR(back[0], 1, 1e-12);
    EXPECT_NEAR(back[1], 2, 1e-12);
    vis_CoordSysEnd(cs);
    vsy_HashTableEnd(systems);
}
} // namespace test_vdm_odbwrite

namespace test_vdm_odbwrite
{
// Back in a step written before, a state with new ids starts that step's
// next frame instead of one it already holds.
TEST_F(OdbWriteStates, ReturningToAnEarlierStepStartsItsNextFrame)
{
    // The last but one returns to step 1 after step 2 was begun and asks for a new frame. The last
    // repeats the same ids and must not start another.
    const int ids[][2] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {1, 4}, {1, 4}};
    for (const auto& id : ids)
        write(request(SYS_NODE, 0, 1, id[0], id[1]), nodes(1, 3, {1}));
    ASSERT_EQ(lib->ierr, 0);
    ASSERT_EQ(db->m_steps.size(), 2u);
    std::vector<int> numbers;
    for (const FakeFrame& f : db->m_steps[0].frames)
        numbers.push_back(f.number);
    // Frame 4 follows 3 although step 2 came between, and it appears once despite the two writes.
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 3, 4}));
    // the repeated ids wrote into the same frame again
    EXPECT_EQ(outputOf(db->m_steps[0].frames.back(), "U")->blocks.size(), 2u);
}
} // namespace test_vdm_odbwrite

namespace test_vdm_odbwrite
{
// Stress on shells of 3 and 5 points, one value row a section, read back
// through the reader section after section, whole and for chosen elements.
// The hexahedron beside them holds a single section.
TEST_F(OdbWrite, SectionedShellStressReadsBackPerSection)
{
    // With three points every section has a label of its own kind; with five, points between them
    // are told apart by their fraction. Both have to come back in order.
    for (int points : {3, 5})
    {
        SCOPED_TRACE(points);
        const std::string path = "/w/sections" + std::to_string(points) + ".odb";
        // element e, section k, component c: e x 1000 + k x 10 + c
        auto value = [](int e, int k, int c) { return (float)(e * 1000 + k * 10 + c); };
        {
            // Elements 1 and 4 are the quads and 2 the hexahedron; the link and the truss get no
            // stress.
            Kit kit(true, points, true, true);
            vdm_ABALib* lib = writer(path);
            vdm_ABALibWriteModel(lib, kit.model);
            ASSERT_EQ(lib->ierr, 0);
            vis_State* st = vis_StateBegin();
            vis_StateDef(st, 5, SYS_ELEM, 0, 2);
            vis_StateSetObject(st, VIS_GRIDFUN, kit.gf);
            // every count before the first value
            for (int e : {1, 2, 4})
                vis_StateSetDataSect(st, e, e == 2 ? 1 : points);
            for (int e : {1, 2, 4})
            {
                // One section for the hexahedron, as many as the shell has points for the quads.
                // Each section is a row of six, so a five-point quad needs 30 values.
                const int n = e == 2 ? 1 : points;
                std::vector<double> v;
                for (int k = 1; k <= n; k++)
                    for (int c = 1; c <= 6; c++)
                        v.push_back(value(e, k, c));
                vis_StateSetDatadv(st, e, v.data());
            }
            vis_RProp* r = request(SYS_ELEM, 0, 35, 1, 1);
            vdm_ABALibWriteState(lib, r, st);
            ASSERT_EQ(lib->ierr, 0);
            vdm_ABALibClose(lib);
            vis_StateEnd(st);
            vis_RPropEnd(r);
        }
        vdm_ABALib* lib = openLib(path.c_str(), 0, 1);
        ASSERT_EQ(lib->ierr, 0);
        const ReadBack r = readBack(lib, "S.E:1:1");
        ASSERT_GE(r.index, 0);
        const int64_t lrec = r.lrec;
        // Six rows are the tensor's components; the sections add to the length, not to the rows.
        ASSERT_EQ(r.nrow, 6);
        // the two plates' sections and the hexahedron's one
        ASSERT_EQ(lrec, 6 * (2 * points + 1));
        // Builds the values in the reader's layout: element by element in the given order, within
        // it section by section, within that the six components.
        auto expected = [&](std::vector<int> elems)
        {
            std::vector<float> v;
            for (int e : elems)
                for (int k = 1; k <= (e == 2 ? 1 : points); k++)
                    for (int c = 1; c <= 6; c++)
                        v.push_back(value(e, k, c));
            return v;
        };
        // the database's element order: plates 101 and 102, then 201
        EXPECT_EQ(r.values, expected({1, 4, 2}));

        // by columns (201 and 102): each element's sections in one packed
        // span
        const int cols[2] = {3, 2};
        std::vector<float> some((size_t)lrec, -1.0f);
        // One more entry than columns, the last being the total length. The sevens are there to be
        // overwritten.
        int64_t offsets[3] = {7, 7, 7};
        vdm_ABALibReadDatasetCols(lib, r.index, 2, cols, some.data(), offsets);
        ASSERT_EQ(lib->ierr, 0);
        // One section of the hexahedron and all those of one quad: 24 values with three points, 36
        // with five.
        ASSERT_EQ(offsets[2], 6 * (points + 1));
        const std::vector<float> hex = expected({2}), plate = expected({4});
        ASSERT_GE(offsets[0], 0);
        ASSERT_GE(offsets[1], 0);
        EXPECT_EQ(std::vector<float>(some.begin() + offsets[0], some.begin() + offsets[0] + 6), hex);
        EXPECT_EQ(std::vector<float>(some.begin() + offsets[1],
                                     some.begin() + offsets[1] + (int64_t)plate.size()),
                  plate);
        vdm_ABALibClose(lib);
    }
}
} // namespace test_vdm_odbwrite

namespace test_vdm_odbwrite
{
// Sections at points 1, 2 and 5 of a five-point shell are the element's
// first, second and third; the other plate has all five points.
TEST_F(OdbWriteElements, SectionsAtChosenPointsReadBackInTheirOrder)
{
    vis_State* st = vis_StateBegin();
    vis_StateDef(st, 5, SYS_ELEM, 0, 0);
    vis_StateSetObject(st, VIS_GRIDFUN, kit.gf);
    vis_StateSetDataSect(st, 1, 3);
    // The layer position moves element 1's third section to the last point, 5. Element 4 fills all
    // five points, so no place is free in its case.
    vis_StateSetDataLayPos(st, 1, 2);
    vis_StateSetDataSect(st, 4, 5);
    const double first[3] = {10, 20, 30}, second[5] = {41, 42, 43, 44, 45};
    vis_StateSetDatadv(st, 1, first);
    vis_StateSetDatadv(st, 4, second);
    write(request(SYS_ELEM, 0, 98, 1, 1), st);
    ASSERT_EQ(lib->ierr, 0);
    vdm_ABALibClose(lib);
    vdm_ABALib* back = openLib(path.c_str(), 0, 1);
    ASSERT_EQ(back->ierr, 0);
    // The output was written as "ELSE" and is offered by the reader under "SE".
    const ReadBack r = readBack(back, "SE.E:1:1");
    // Three values of the first plate and five of the second. The points that element 1 leaves
    // empty take no space.
    ASSERT_EQ(r.lrec, 8);
    EXPECT_EQ(r.values, (std::vector<float>{10, 20, 30, 41, 42, 43, 44, 45}));
    // the second plate alone: its five sections from the start
    const int cols[1] = {2};
    std::vector<float> one((size_t)r.lrec, -1.0f);
    int64_t offsets[2] = {7, 7};
    vdm_ABALibReadDatasetCols(back, r.index, 1, cols, one.data(), offsets);
    ASSERT_EQ(back->ierr, 0);
    EXPECT_EQ(offsets[0], 0);
    // The end of the one column is also the length of what was read; the three places behind it in
    // the buffer are not checked.
    EXPECT_EQ(offsets[1], 5);
    EXPECT_EQ(std::vector<float>(one.begin(), one.begin() + 5),
              (std::vector<float>{41, 42, 43, 44, 45}));
}
} // namespace test_vdm_odbwrite

namespace test_vdm_odbwrite
{
// Element-nodal values of a three-section plate: each section holds a row
// for every node, sections one after another.
TEST_F(OdbWriteElements, SectionedElementNodalValuesReadBackNodeByNode)
{
    vis_State* st = vis_StateBegin();
    vis_StateDef(st, 5, SYS_ELEM, SYS_NODE, 0);
    vis_StateSetObject(st, VIS_GRIDFUN, kit.gf);
    vis_StateSetDataSect(st, 1, 3);
    std::vector<double> v;
    // Ten times the section plus the node: 11 to 14, 21 to 24 and 31 to 34, with the nodes running
    // fastest.
    for (int k = 1; k <= 3; k++)
        for (int n = 1; n <= 4; n++)
            v.push_back(10 * k + n);
    vis_StateSetDatadv(st, 1, v.data());
    write(request(SYS_ELEM, SYS_NODE, 15, 1, 1), st);
    ASSERT_EQ(lib->ierr, 0);
    vdm_ABALibClose(lib);
    vdm_ABALib* back = openLib(path.c_str(), 0, 1);
    ASSERT_EQ(back->ierr, 0);
    // Written as "NT" and read as "TEMP"; ".EL" marks values at the nodes of elements, next to
    // ".E" for elements and ".N" for nodes.
    const ReadBack r = readBack(back, "TEMP.EL:1:1");
    // Three sections of four nodes. The other elements have no data and add nothing.
    ASSERT_EQ(r.lrec, 12);
    EXPECT_EQ(r.values, std::vector<float>(v.begin(), v.end()));
}
} // namespace test_vdm_odbwrite
