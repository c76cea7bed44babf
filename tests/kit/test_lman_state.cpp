/*
 * Saves and loads vis_State objects through vdm_LMan and checks values, entity flags, dataset
 * layout, error codes and report texts. Most tests set up a World, then either put datasets in its
 * library by hand or save a state there, aim a request at a dataset by name, load into a fresh
 * state and compare. A load fills in the state and can also write to the request. Small helpers at
 * the top write datasets and attributes, build requests and read values back. The last test opens
 * a stored stream in place of a World.
 */
#include "kit/kit_test_util.h"
#include "kit/test_lman_fixture.h"
#include "vdm_describe.h"
#include "vis_rprop.h"
#include "vis_state.h"
#include "corvex_test_env.h"
#include "vdm_memlib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test_lman_state
{
using test_lman_fixture::Lib;

using test_lman_fixture::World;

// Returns the dataset's index, which is what later attribute calls need. With datatype null the
// dataset gets no "DataType" attribute. lrec lets a caller declare a length other than the size of
// v, as the test on short datasets does.
int put(World& w, const char* name, int nrow, int ncol, int type, const std::vector<float>& v,
        const char* datatype = nullptr, int64_t lrec = -1)
{
    int idst = w.l.mem.put(name, nrow, ncol, type, v, lrec);
    if (datatype)
        vdm_DataFunAddAttribute(w.l.mem.df, idst, "DataType", 0, 3, datatype);
    return idst;
}

// Integer words as one row with a column for each word; type 1 marks integers where the float
// datasets use 2.
int puti(World& w, const char* name, const std::vector<int>& v)
{
    return w.l.mem.put(name, 1, (int)v.size(), 1, v);
}

// Text goes in with length 0 and type 3; a single float, such as "Frequency" below, goes in with
// length 1 and type 2.
void att(World& w, int idst, const char* name, const char* text)
{
    vdm_DataFunAddAttribute(w.l.mem.df, idst, name, 0, 3, text);
}

int prefix(const char* text)
{
    // Starts at -1 so that a lookup that writes nothing still gives a defined result.
    int code = -1;
    vdm_DatasetPrefixCode(text, &code);
    return code;
}

// The pair (1, 0) asks for node results, (4, 0) for element results and (4, 1) for element-node
// results. The caller must end the returned object with vis_RPropEnd.
vis_RProp* request(int parent, int child, const char* name)
{
    vis_RProp* r = vis_RPropBegin();
    vis_RPropDef(r, parent, child);
    vis_RPropSetDatasetName(r, name);
    return r;
}

// every section's values
std::vector<float> values(vis_State* s, int id)
{
    // Section 0 selects all sections at once. The choice is stored in the state, so it stays in
    // force after this call.
    vis_StateSetSection(s, 0);
    int ndat = 0, nchild = 0, nsec = 0;
    vis_StateDataNum(s, id, &ndat, &nchild, &nsec);
    std::vector<float> v((size_t)ndat);
    // An entity without values gives an empty vector, and the read is skipped because there is no
    // buffer to fill.
    if (ndat)
        vis_StateData(s, 1, &id, v.data());
    return v;
}

// Gives 1 for an entity that has values and 0 for one that has none; -1 would mean the call wrote
// nothing.
int stat(vis_State* s, int id)
{
    int f = -1;
    vis_StateDataStat(s, 1, &id, &f);
    return f;
}

// One kind of state and the dataset type its save must produce: real data keeps its precision code
// (2 or 4), while complex data becomes 6 for single and 7 for double.
struct RoundTripCase
{
    const char* what;
    // 2 for single precision, 4 for double.
    int pre;
    // 0 for a scalar, 1 for a vector of three components.
    int datatype;
    bool complex;
    int savedType;
};

// node states written and read again, real and complex, single and double
TEST(LManState, NodeStatesRoundTrip)
{
    const RoundTripCase cases[] = {{"single scalar", 2, 0, false, 2},
                                   {"double vector", 4, 1, false, 4},
                                   {"complex single vector", 2, 1, true, 6},
                                   {"complex double scalar", 4, 0, true, 7}};
    for (const RoundTripCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        World w;
        // A complex vector thus takes 3 * 2 = 6 numbers for each node, a real scalar just one.
        int nval = c.datatype == 1 ? 3 : 1, parts = c.complex ? 2 : 1;
        vis_State* s = vis_StateBegin();
        vis_StatePre(s, c.pre);
        vis_StateDef(s, 14, 1, 0, c.datatype);
        // The mode has to be set before the values go in, because it decides that each component
        // is read as two numbers.
        if (c.complex)
            vis_StateSetComplexMode(s, 5);
        for (int id = 1; id <= 14; id++)
        {
            std::vector<double> v((size_t)(nval * parts));
            // Node 3 of the complex vector gets 30.25, 31.25 and so on to 35.25. Quarters of this
            // size are exact in single precision too, so the comparison below can ask for
            // equality.
            for (size_t k = 0; k < v.size(); k++)
                v[k] = id * 10 + (double)k + 0.25;
            vis_StateSetDatadv(s, id, v.data());
        }
        vis_RProp* r = vis_RPropBegin();
        vis_RPropDef(r, 1, 0);
        vis_RPropSetType(r, prefix("D"));
        vis_RPropSetIds(r, 3, 0, 0);
        vdm_LManSaveState(w.l.lm, s, r);
        ASSERT_EQ(vdm_LManError(w.l.lm), 0);
        char name[256];
        // The request composes the dataset name from its type and ids, so the test asks for it and
        // does not spell it out.
        vis_RPropDatasetName(r, name);
        int idst = w.l.mem.find(name);
        ASSERT_GE(idst, 0) << name;
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(w.l.lib(), idst, &d);
        EXPECT_EQ(d->type, c.savedType);
        // The length counts a complex pair as one item: the complex vector gives 14 * 3 = 42, not
        // 84.
        EXPECT_EQ(d->lrec, 14 * nval);
        EXPECT_EQ(d->nrow, nval);

        // t is given no precision, size or mode, so whatever is read from it below was set by the
        // load.
        vis_State* t = vis_StateBegin();
        vis_RProp* q = request(1, 0, name);
        vdm_LManLoadState(w.l.lm, t, q);
        ASSERT_EQ(vdm_LManError(w.l.lm), 0);
        int n = 0, pt = 0, ct = 0, dt = -1, cm = 0, pre = 0;
        vis_StateInq(t, &n, &pt, &ct, &dt);
        vis_StateGetComplexMode(t, &cm);
        vis_StateGetPre(t, &pre);
        EXPECT_EQ(n, 14);
        EXPECT_EQ(dt, c.datatype);
        EXPECT_EQ(pre, c.pre);
        if (c.complex)
        {
            EXPECT_EQ(cm, 5);
        }
        for (int id = 1; id <= 14; id++)
        {
            std::vector<double> a((size_t)(nval * parts)), b(a.size());
            // Both states are read as doubles whatever their precision, so one comparison serves
            // all four cases.
            vis_StateDatadv(s, 1, &id, a.data());
            vis_StateDatadv(t, 1, &id, b.data());
            EXPECT_EQ(a, b) << id;
        }
        vis_StateEnd(s);
        vis_StateEnd(t);
        vis_RPropEnd(r);
        vis_RPropEnd(q);
    }
}

// An element-node result on a hexahedron and a wedge takes rows times
// the node count of each element.
TEST(LManState, ElementNodeOnMixedElements)
{
    World w;
    // 8 nodes of the hexahedron and 6 of the wedge make 14 values, although the dataset declares
    // just two columns, one for each element.
    std::vector<float> v(14);
    for (size_t i = 0; i < v.size(); i++)
        v[i] = (float)i;
    put(w, "S.EL:1", 1, 2, 2, v, "Scalar");
    vis_State* s = vis_StateBegin();
    // The load needs the grid to learn how many nodes each element has; without it the request is
    // refused, as the Refusals test shows.
    vis_StateSetObject(s, 2070, w.gf);
    vis_RProp* r = request(4, 1, "S.EL:1");
    vdm_LManLoadState(w.l.lm, s, r);
    ASSERT_EQ(vdm_LManError(w.l.lm), 0);
    std::vector<float> e1 = values(s, 1), e2 = values(s, 2);
    // These sizes must hold before the elements are indexed below, hence ASSERT.
    ASSERT_EQ(e1.size(), 8u);
    ASSERT_EQ(e2.size(), 6u);
    // The values lie one element after the other: 0 to 7 belong to element 1, and element 2 starts
    // at 8 and ends at 13.
    EXPECT_EQ(e1[7], 7.f);
    EXPECT_EQ(e2[0], 8.f);
    EXPECT_EQ(e2[5], 13.f);
    vis_StateEnd(s);
    vis_RPropEnd(r);
}

// "Link.Section": an entity whose word is 0 takes nothing; a dataset
// shorter than its sections end the call and define nothing.
TEST(LManState, SectionWordsAndShortDatasets)
{
    for (bool shortened : {false, true})
    {
        SCOPED_TRACE(shortened);
        World w;
        // One word for each element: element 1 has no section, element 2 has two.
        puti(w, "ELEM.SECT.E:1", {0, 2});
        // The sections need 0 + 2 = 2 values. The shortened case declares a length of 1, one less
        // than that, though two values are passed.
        int idst = put(w, "S.E:1", 1, 2, 2, {5.f, 6.f}, "Scalar", shortened ? 1 : 2);
        att(w, idst, "Link.Section", "ELEM.SECT.E:1");
        vis_State* s = vis_StateBegin();
        vis_RProp* r = request(4, 0, "S.E:1");
        kittest::ReportCapture cap;
        vdm_LManLoadState(w.l.lm, s, r);
        int n = 0, pt = 0, ct = 0, dt = 0;
        vis_StateInq(s, &n, &pt, &ct, &dt);
        if (shortened)
        {
            EXPECT_EQ(vdm_LManError(w.l.lm), SYS_ERROR_VALUE);
            // The state was not defined even in part: it still has no entities.
            EXPECT_EQ(n, 0);
        }
        else
        {
            EXPECT_EQ(vdm_LManError(w.l.lm), 0);
            // Element 1 took nothing, so both values went to element 2.
            EXPECT_EQ(stat(s, 1), 0);
            EXPECT_EQ(values(s, 2), std::vector<float>({5.f, 6.f}));
        }
        vis_StateEnd(s);
        vis_RPropEnd(r);
    }
}

TEST(LManState, IntegerDatasetsSetTheIntegerFlag)
{
    World w;
    std::vector<int> v(14);
    for (int i = 0; i < 14; i++)
        v[(size_t)i] = -i;
    w.l.mem.put("D.N:1", 1, 14, 1, v);
    vis_State* s = vis_StateBegin();
    vis_RProp* r = request(1, 0, "D.N:1");
    vdm_LManLoadState(w.l.lm, s, r);
    ASSERT_EQ(vdm_LManError(w.l.lm), 0);
    int flag = 0;
    vis_StateGetIntData(s, &flag);
    EXPECT_EQ(flag, 1);
    // Integers are read back through the float interface; node 14 holds -13 because node numbers
    // start at 1 and the fill starts at 0.
    EXPECT_EQ(values(s, 14), std::vector<float>({-13.f}));
    vis_StateEnd(s);
    vis_RPropEnd(r);
}

// A request that leaves the solution code 0 gets it from the load: 2 when
// the dataset carries a "Frequency", 1 when not; a code already given stays.
TEST(LManState, AnOpenSolutionCodeIsFilledFromTheFrequencyAttribute)
{
    struct Case
    {
        int given;
        bool frequency;
        int expected;
    };
    // The last three rows give a code that the attribute alone would not lead to or that must
    // simply stay, among them 1 with a frequency present, where an open code would become 2.
    const Case cases[] = {{0, true, 2}, {0, false, 1}, {6, true, 6}, {1, true, 1}, {3, false, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.given << " " << c.frequency);
        World w;
        int idst = put(w, "D.N:1", 1, 14, 2, std::vector<float>(14, 1.f), "Scalar");
        if (c.frequency)
        {
            const float hz = 12.5f;
            vdm_DataFunAddAttribute(w.l.mem.df, idst, "Frequency", 1, 2, &hz);
        }
        vis_State* s = vis_StateBegin();
        vis_RProp* r = request(1, 0, "D.N:1");
        vis_RPropSetSolution(r, c.given);
        vdm_LManLoadState(w.l.lm, s, r);
        ASSERT_EQ(vdm_LManError(w.l.lm), 0);
        EXPECT_EQ(values(s, 14), std::vector<float>({1.f}));
        // The code is read from the request, not from the state: the load writes its choice into
        // the caller's object.
        int solution = -1;
        vis_RPropGetSolution(r, &solution);
        EXPECT_EQ(solution, c.expected);
        vis_StateEnd(s);
        vis_RPropEnd(r);
    }
}

// Each block makes one load fail for a different reason and checks the newest report. The same
// state serves all of them, so the count at the end shows that no refusal defined it.
TEST(LManState, Refusals)
{
    World w;
    put(w, "D.N:1", 1, 14, 2, std::vector<float>(14, 1.f));
    put(w, "HIST.D.N:1", 1, 14, 2, std::vector<float>(14, 1.f), "Scalar");
    kittest::ReportCapture cap;
    vis_State* s = vis_StateBegin();
    vis_RProp* r = request(1, 0, "D.N:9");
    // r names a dataset that does not exist, yet the missing state is what gets reported, so
    // objects are checked before the dataset is looked up.
    vdm_LManLoadState(w.l.lm, nullptr, r);
    EXPECT_EQ(vdm_LManError(w.l.lm), SYS_ERROR_NULLOBJECT);
    EXPECT_EQ(cap.reports().back().text, "State object");
    vdm_LManLoadState(w.l.lm, s, nullptr);
    EXPECT_EQ(cap.reports().back().text, "RProp object");
    vdm_LManLoadState(w.l.lm, s, r);
    EXPECT_EQ(vdm_LManError(w.l.lm), SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports().back().text, "Dataset not found= D.N:9");
    vis_RProp* e = vis_RPropBegin();
    vis_RPropDef(e, 4, 0);
    // This request finds its dataset by index rather than by name. The dataset holds node values
    // while the request asks for elements.
    vis_RPropSetDatasetIndex(e, w.l.mem.find("D.N:1"));
    vdm_LManLoadState(w.l.lm, s, e);
    EXPECT_EQ(vdm_LManError(w.l.lm), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "Non matching entity types");
    // Apart from its name this is an ordinary node dataset like those that load elsewhere; the
    // "HIST" prefix is what has it refused.
    vis_RProp* h = request(1, 0, "HIST.D.N:1");
    vdm_LManLoadState(w.l.lm, s, h);
    EXPECT_EQ(vdm_LManError(w.l.lm), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "History dataset");
    // The state has no grid, which an element-node request needs. The dataset was not put in the
    // library either, but the last report is about the grid.
    vis_RProp* g = request(4, 1, "S.EL:1");
    vdm_LManLoadState(w.l.lm, s, g);
    EXPECT_EQ(cap.reports().back().text, "GridFun object");
    int n = 0, pt = 0, ct = 0, dt = 0;
    vis_StateInq(s, &n, &pt, &ct, &dt);
    EXPECT_EQ(n, 0);
    vis_StateEnd(s);
    for (vis_RProp* x : {r, e, h, g})
        vis_RPropEnd(x);
}

// "no data": with parameter 7 an entity saved without values is written
// as markers and read back as an entity without values; with parameter
// 19 markers after data are reported and stored as zeros.
TEST(LManState, NoDataMarkers)
{
    World w;
    vis_State* s = vis_StateBegin();
    vis_StatePre(s, 2);
    vis_StateDef(s, 14, 1, 0, 0);
    // Node 4 is left without values, and its neighbours keep theirs.
    for (int id = 1; id <= 14; id++)
        if (id != 4)
        {
            const float v = (float)id;
            vis_StateSetData(s, id, &v);
        }
    vis_RProp* r = vis_RPropBegin();
    vis_RPropDef(r, 1, 0);
    vis_RPropSetType(r, prefix("D"));
    vis_RPropSetIds(r, 1, 0, 0);
    vdm_LManSaveState(w.l.lm, s, r);
    ASSERT_EQ(vdm_LManError(w.l.lm), 0);
    char name[256];
    vis_RPropDatasetName(r, name);
    std::vector<int> raw = w.l.mem.ints(name);
    ASSERT_EQ(raw.size(), 14u);
    // Index 3 is node 4. The marker is the bit pattern of the integer -1, which is a NaN when
    // taken as a float, so the dataset is read as integers here.
    EXPECT_EQ(raw[3], -1);
    vis_State* t = vis_StateBegin();
    vis_RProp* q = request(1, 0, name);
    vdm_LManLoadState(w.l.lm, t, q);
    EXPECT_EQ(stat(t, 4), 0);
    // The next node still has its values, so the gap was kept as a gap and not closed up.
    EXPECT_EQ(stat(t, 5), 1);

    // markers inside an entity's values
    std::vector<int> bits(6, 0);
    float one = 1.f;
    // memcpy keeps the bits of 1.0; an assignment would convert it to the integer 1. Node 1
    // becomes value, marker, marker and node 2 becomes marker, value, marker.
    std::memcpy(&bits[0], &one, 4);
    bits[1] = -1;
    bits[2] = -1;
    bits[3] = -1;
    std::memcpy(&bits[4], &one, 4);
    bits[5] = -1;
    std::vector<float> vec(42, 2.f);
    // 24 bytes are the six words of the first two nodes; the other twelve nodes keep 2.0 in all
    // three components.
    std::memcpy(vec.data(), bits.data(), 24);
    put(w, "D.N:2", 3, 14, 2, vec, "Vector");
    vdm_LManSetParami(w.l.lm, 19, 1);
    vis_State* u = vis_StateBegin();
    vis_RProp* q2 = request(1, 0, "D.N:2");
    // The messages are printed to standard output, so capturing has to start before the load.
    testing::internal::CaptureStdout();
    vdm_LManLoadState(w.l.lm, u, q2);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "NODATA, ind= 1, j= 1, nix= 1, nsec= 1\n"
                   "NODATA, ind= 1, j= 2, nix= 1, nsec= 1\n"
                   "NODATA, ind= 2, j= 1, nix= 1, nsec= 1\n"
                   "NODATA, ind= 2, j= 2, nix= 1, nsec= 1\n");
    // The real values stay in their places and each marker turns into 0.
    EXPECT_EQ(values(u, 1), std::vector<float>({1.f, 0.f, 0.f}));
    EXPECT_EQ(values(u, 2), std::vector<float>({0.f, 1.f, 0.f}));
    for (vis_State* x : {s, t, u})
        vis_StateEnd(x);
    for (vis_RProp* x : {r, q, q2})
        vis_RPropEnd(x);
}

// A reader serving columns (slot 33): the values of the listed nodes
// only, packed in list order.
vdm_DataFun* g_reader = nullptr;
// Needs g_reader set beforehand, since obj is not used. position must have room for count + 1
// entries: the start of each node's values, then the total. For nodes 9, 2 and 14 with 3 rows it
// becomes 0, 3, 6, 9. Positions count values, not bytes.
void columns(void* obj, int idst, int count, const int* list, void* values, int64_t* position)
{
    (void)obj;
    vdm_Library* lib = nullptr;
    vdm_DataFunGetLibrary(g_reader, &lib);
    vdm_Dataset* d = nullptr;
    vdm_LibraryGetDataset(lib, idst, &d);
    // 8 bytes for type 4 and 4 bytes for others, so the copying below works in bytes for either
    // width.
    int w = d->type == 4 ? 8 : 4;
    std::vector<unsigned char> all((size_t)d->lrec * (size_t)w);
    vdm_DataFunReadDataset(g_reader, idst, all.data());
    size_t block = (size_t)d->nrow * (size_t)w;
    int64_t at = 0;
    for (int k = 0; k < count; k++)
    {
        position[k] = at;
        // Node numbers start at 1, hence the - 1. Node 9 with 3 rows of floats starts at byte 8 *
        // 12 = 96 of the full dataset.
        std::memcpy((unsigned char*)values + at * w, all.data() + (size_t)(list[k] - 1) * block,
                    block);
        at += d->nrow;
    }
    position[count] = at;
}

TEST(LManState, IdTranStateWithAndWithoutColumnReads)
{
    World w;
    std::vector<float> v(42);
    for (size_t i = 0; i < v.size(); i++)
        v[i] = (float)i;
    put(w, "D.N:1", 3, 14, 2, v, "Vector");
    vis_IdTran* ids = vis_IdTranBegin();
    vis_IdTranDef(ids, 3);
    // The ids are out of order on purpose of the check: values packed in list order must still end
    // up at the right nodes.
    vis_IdTranSetId(ids, 1, 9);
    vis_IdTranSetId(ids, 2, 2);
    vis_IdTranSetId(ids, 3, 14);
    std::vector<std::vector<float>> got[2];
    for (int withCols = 0; withCols < 2; withCols++)
    {
        // The slot is changed on a copy, so the World's own access object, through which the
        // callback reads, is left as it was.
        vdm_DataFun* df = vdm_DataFunBegin();
        vdm_DataFunCopy(df, w.l.mem.df);
        g_reader = w.l.mem.df;
        // The first pass clears the slot and the load has to do without column reads; the second
        // pass installs the callback. Both must give the same state.
        vdm_DataFunSet(df, 33, withCols ? (vdm_SlotFunc)columns : nullptr);
        vdm_LMan* lm = vdm_LManBegin();
        vdm_LManSetObject(lm, VDM_DATAFUN, df);
        vis_State* s = vis_StateBegin();
        vis_RProp* r = request(1, 0, "D.N:1");
        vdm_LManLoadIdTranState(lm, ids, s, r);
        EXPECT_EQ(vdm_LManError(lm), 0);
        // A node outside the list is recorded as an empty vector, so the comparison also covers
        // which nodes were left without values.
        for (int id = 1; id <= 14; id++)
            got[withCols].push_back(stat(s, id) ? values(s, id) : std::vector<float>());
        vis_StateEnd(s);
        vis_RPropEnd(r);
        vdm_LManEnd(lm);
        vdm_DataFunEnd(df);
    }
    EXPECT_EQ(got[0], got[1]);
    // Index 8 is node 9, whose three values start at 8 * 3 = 24.
    EXPECT_EQ(got[1][8], std::vector<float>({24.f, 25.f, 26.f}));
    EXPECT_TRUE(got[1][0].empty());
    vis_IdTranEnd(ids);
}

// Sections with layers written and read again.
TEST(LManState, SectionsWithLayersRoundTrip)
{
    World w;
    vis_State* s = vis_StateBegin();
    vis_StatePre(s, 2);
    vis_StateDef(s, 2, 4, 0, 0);
    // Element 2 gets three sections and element 1 keeps its single value. The count must be set
    // before the values, as it decides how many numbers are read from v2.
    vis_StateSetDataSect(s, 2, 3);
    vis_StateSetDataLayPos(s, 2, 1);
    const int kinds[3] = {1, 2, 3}, nums[3] = {1, 1, 2};
    vis_StateSetDataLayers(s, 2, kinds, nums);
    const float v1 = 7.f, v2[3] = {1.f, 2.f, 3.f};
    vis_StateSetData(s, 1, &v1);
    vis_StateSetData(s, 2, v2);
    vis_RProp* r = vis_RPropBegin();
    vis_RPropDef(r, 4, 0);
    vis_RPropSetType(r, prefix("S"));
    vis_RPropSetIds(r, 1, 0, 0);
    // Value 23 names the dataset for the section words and value 24 the one for the layer words.
    vis_RPropSetValuec(r, 23, "ELEM.SECT.E:1");
    vis_RPropSetValuec(r, 24, "ELEM.LAYS.E:1");
    vdm_LManSaveState(w.l.lm, s, r);
    ASSERT_EQ(vdm_LManError(w.l.lm), 0);
    // A section word holds the count in its low bits and the layer position from bit 24 up:
    // element 2 has position 1 and 3 sections, giving 16777216 + 3 = 16777219.
    EXPECT_EQ(w.l.mem.ints("ELEM.SECT.E:1"), std::vector<int>({1, (1 << 24) | 3}));
    char name[256];
    vis_RPropDatasetName(r, name);
    vis_State* t = vis_StateBegin();
    // The request names only the result dataset, so the load has to find the section and layer
    // datasets by way of that dataset.
    vis_RProp* q = request(4, 0, name);
    vdm_LManLoadState(w.l.lm, t, q);
    ASSERT_EQ(vdm_LManError(w.l.lm), 0);
    EXPECT_EQ(values(t, 2), std::vector<float>({1.f, 2.f, 3.f}));
    EXPECT_EQ(values(t, 1), std::vector<float>({7.f}));
    int k[3] = {0, 0, 0}, n[3] = {0, 0, 0};
    vis_StateDataLayers(t, 2, k, n);
    // Index 2 is the third section, which was saved with the pair 3 and 2.
    EXPECT_EQ(k[2], 3);
    EXPECT_EQ(n[2], 2);
    vis_StateEnd(s);
    vis_StateEnd(t);
    vis_RPropEnd(r);
    vis_RPropEnd(q);
}
} // namespace test_lman_state

namespace test_lman_state
{
// A state with sections and no layer positions, saved with a request that
// names "Link.Layers": the layer words its sections take (no position,
// layers numbered from 1) are written under that name, so that the state
// loads again with its sections and layers.
TEST(LManState, SectionsWithoutLayerPositionsRoundTripWithTheirLayers)
{
    // words has one entry for each element, and layers lists the layer numbers of element 1
    // followed by those of element 2. Sections of 2 and 3 give 1, 2 and then 1, 2, 3, as numbering
    // starts again with each element.
    struct Case
    {
        const char* what;
        int sections[2];
        std::vector<int> words, layers;
    } cases[] = {
        {"two and three sections", {2, 3}, {2, 3}, {1, 2, 1, 2, 3}},
        {"one and two sections", {1, 2}, {1, 2}, {1, 1, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        World w;
        vis_State* s = vis_StateBegin();
        vis_StatePre(s, 2);
        vis_StateDef(s, 2, 4, 0, 0);
        std::vector<float> in[2];
        for (int e = 1; e <= 2; e++)
            vis_StateSetDataSect(s, e, c.sections[e - 1]);
        for (int e = 1; e <= 2; e++)
        {
            // Element 1 gets 10, 11 and element 2 gets 20, 21, 22, so a value that lands in the
            // wrong element or section is easy to tell.
            for (int k = 0; k < c.sections[e - 1]; k++)
                in[e - 1].push_back(10.f * e + k);
            vis_StateSetData(s, e, in[e - 1].data());
        }
        vis_RProp* r = vis_RPropBegin();
        vis_RPropDef(r, 4, 0);
        vis_RPropSetType(r, prefix("TEMP"));
        vis_RPropSetIds(r, 1, 0, 0);
        vis_RPropSetValuec(r, 23, "SECT.TEMP.E:1");
        vis_RPropSetValuec(r, 24, "LAY.TEMP.E:1");
        vdm_LManSaveState(w.l.lm, s, r);
        ASSERT_EQ(vdm_LManError(w.l.lm), 0);
        // With no layer position the bits from 24 up stay 0 and each word is just the section
        // count.
        EXPECT_EQ(w.l.mem.ints("SECT.TEMP.E:1"), c.words);
        EXPECT_EQ(w.l.mem.ints("LAY.TEMP.E:1"), c.layers);
        char name[256];
        vis_RPropDatasetName(r, name);
        vis_State* t = vis_StateBegin();
        vis_RProp* q = request(4, 0, name);
        vdm_LManLoadState(w.l.lm, t, q);
        ASSERT_EQ(vdm_LManError(w.l.lm), 0);
        for (int e = 1; e <= 2; e++)
        {
            EXPECT_EQ(values(t, e), in[e - 1]);
            const int ns = c.sections[e - 1];
            // All arrays start out as -1 with one entry to spare, so entries that neither call
            // writes compare equal and one written for only one of the states does not.
            std::vector<int> k((size_t)ns + 1, -1), n((size_t)ns + 1, -1);
            std::vector<int> k0 = k, n0 = n;
            // The saved state itself is the reference, so the loaded one must report the same
            // layers as a state that was never given any.
            vis_StateDataLayers(s, e, k0.data(), n0.data());
            vis_StateDataLayers(t, e, k.data(), n.data());
            EXPECT_EQ(k, k0);
            EXPECT_EQ(n, n0);
        }
        vis_StateEnd(s);
        vis_StateEnd(t);
        vis_RPropEnd(r);
        vis_RPropEnd(q);
    }
}
} // namespace test_lman_state

namespace test_lman_state
{
// A library that declares fewer than no entities: the states over them are
// refused, never walked. The real stream is one fuzzing made (its node
// coordinates declare -1677721593 columns, its displacements 7 nodes).
TEST(LManState, AStateOverANegativeEntityCountIsRefused)
{
    // Binary mode keeps the bytes as they are on platforms that translate line ends.
    std::ifstream in(corvex_test::DataPath("fuzz-findings/memlib-node-count-below-zero.bin"),
                     std::ios::binary);
    std::vector<char> stream((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    // A file that cannot be opened gives an empty vector; this stops the test there, before the
    // stream is used.
    ASSERT_EQ(stream.size(), 4698u);
    // the library borrows the stream's bytes while it is open
    vdm_MemLib* mem = vdm_MemLibBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_MemLibDataFun(mem, df);
    // Opening passes only a pointer to the bytes, so the length has to be set first.
    vdm_MemLibSetStreamLength(mem, (int64_t)stream.size());
    vdm_DataFunOpen(df, 0, stream.data(), VDM_MEMLIB_TYPE);
    ASSERT_EQ(vdm_DataFunError(df), 0);
    int nodes = 0;
    vdm_DataFunGetNumEntities(df, 1, &nodes);
    // The library opens without error and hands the negative count on, so refusing it is left to
    // the load.
    EXPECT_EQ(nodes, -1677721593);
    vdm_LMan* lm = vdm_LManBegin();
    vdm_LManSetObject(lm, VDM_DATAFUN, df);
    kittest::ReportCapture cap;
    for (const char* name : {"D.N:1:1", "D.N:1:2", "D.N:2:1"})
    {
        SCOPED_TRACE(name);
        vis_State* s = vis_StateBegin();
        vis_StatePre(s, 4);
        vis_RProp* r = request(1, 0, name);
        vdm_LManLoadState(lm, s, r);
        EXPECT_EQ(vdm_LManError(lm), SYS_ERROR_VALUE);
        // back() must not be called on an empty list, hence ASSERT.
        ASSERT_FALSE(cap.reports().empty());
        EXPECT_EQ(cap.reports().back().text, "Number of entities= -1677721593");
        // n starts at -1, so the 0 expected below must have come from the state.
        int n = -1, pt = 0, ct = 0, dt = 0;
        vis_StateInq(s, &n, &pt, &ct, &dt);
        EXPECT_EQ(n, 0);
        vis_StateEnd(s);
        vis_RPropEnd(r);
    }
    vdm_LManEnd(lm);
    // The access object works through mem, so it is closed while mem still exists; the stream's
    // vector outlives both.
    vdm_DataFunClose(df);
    vdm_MemLibEnd(mem);
    vdm_DataFunEnd(df);
}
} // namespace test_lman_state
