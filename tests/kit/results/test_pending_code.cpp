// Whole-object operations on an object that still holds the code of an
// earlier refused call nobody collected: they do their work as on a clean
// object, report nothing, and leave the earlier code for the Error call.
#include "corvex_test_env.h"
#include "kit/kit_test_util.h"
#include "kit/results/stateops_fixtures.h"
#include "vis_coordsys.h"
#include "vis_elemdat.h"
#include "vis_group.h"
#include "vis_history.h"
#include "vis_state.h"
#include "vis_statefile.h"
#include "vis_stateops.h"
#include "vsy_hashtable.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test_pending_code
{
using kittest::ReportCapture;
using stateops_fixtures::hexRow;
using stateops_fixtures::Mesh;
using stateops_fixtures::State;

// refused settings that leave a code behind
void leaveCode(vis_State* s)
{
    // System 9 is refused with an enum code, which STATE_CODE below has to match. The refusal also
    // makes the one report that a pending run is allowed.
    vis_StateSetSystem(s, 9);
}
void leaveCode(vis_History* h)
{
    // This refusal stores a value code, not an enum code, so the history rows of the table expect
    // HISTORY_CODE.
    vis_HistoryPre(h, 3);
}
void leaveCode(vis_ElemDat* p)
{
    // Same pattern as the history overload: 3 is refused with a value code and the object stays
    // usable for the operation under test.
    vis_ElemDatPre(p, 3);
}
// These constants are tied to the refusals in the leaveCode overloads. Changing the refused
// setting there may change the code it stores, and then the constant has to follow.
const int STATE_CODE = SYS_ERROR_ENUM, HISTORY_CODE = SYS_ERROR_VALUE,
          ELEMDAT_CODE = SYS_ERROR_VALUE;

// Reads the values of one entity as doubles and sizes the result by what vis_StateDataNum counts.
// Callers take single values with at(0), which throws on an empty result instead of reading past
// it.
std::vector<double> read(vis_State* s, int id)
{
    // Zero at the start, so a count call that writes nothing gives an empty vector, not a random
    // size.
    int ndat = 0, nchild = 0, nsec = 0;
    vis_StateDataNum(s, id, &ndat, &nchild, &nsec);
    // Eight spare places keep a read that hands out slightly more than counted inside the buffer.
    // A -99 that survives the cut below shows that a counted value was not written.
    std::vector<double> v((size_t)(ndat > 0 ? ndat : 0) + 8, -99.0);
    vis_StateDatadv(s, 1, &id, v.data());
    v.resize((size_t)(ndat > 0 ? ndat : 0));
    return v;
}

// What one operation gives: the values read back from its target, and the
// code the target holds afterwards (collected with its Error call).
struct Outcome
{
    std::vector<double> values;
    // Starts at -1, which differs from the 0 of a clean object, so an operation that forgets to
    // collect the code fails the comparison.
    int code = -1;
};

// One table row. The operation runs once clean and once with a code pending, and the same expected
// values hold for both runs; pendingCode applies to the second one.
struct Case
{
    const char* what;
    std::function<Outcome(bool pending)> run;
    std::vector<double> expected;
    int pendingCode;
};

// Copies section counts from src to t and reads them back from t, giving 2, 3 and 4 for elements 1
// to 3.
Outcome copySect(bool pending)
{
    State src(3, SYS_ELEM, 0, SYS_SCALAR), t(3, SYS_ELEM, 0, SYS_SCALAR);
    // The counts differ from one another and from the single section of an element that was given
    // none, so a skipped element or a mix-up shows.
    for (int k = 1; k <= 3; k++)
        vis_StateSetDataSect(src.s, k, k + 1);
    if (pending)
        leaveCode(t.s);
    vis_StateCopySect(t.s, src.s);
    const int ix[3] = {1, 2, 3};
    int n[3] = {0, 0, 0};
    vis_StateDataSect(t.s, 3, ix, n);
    return {{(double)n[0], (double)n[1], (double)n[2]}, vis_StateError(t.s)};
}

// node 2 carries system 5, whose x axis is (1, 1, 0) / sqrt 2
Outcome transform(bool pending)
{
    std::unique_ptr<Mesh> m(hexRow({0, 1}));
    vis_CoordSys* cs = vis_CoordSysBegin();
    vis_CoordSysDef(cs, 1);
    // The axes are given unnormalized. With x along (1, 1, 0) and y along (-1, 1, 0), the vector
    // (1, 0, 0) becomes (h, -h, 0) with h = 1 / sqrt 2, which is what the table expects.
    const double o[3] = {0, 0, 0}, a[3] = {1, 1, 0}, b[3] = {-1, 1, 0};
    vis_CoordSysSetOriginVectorsdv(cs, o, a, b);
    vsy_HashTable* h = vsy_HashTableBegin();
    vsy_HashTableDef(h, 4);
    // The key 5 has to equal the system number given to node 2 on the next line, since that number
    // leads from the node to cs.
    vsy_HashTableInsert(h, 5, cs);
    vis_ConnectSetNodeAssoc(m->c, 4, 2, 5);
    Outcome out;
    {
        // The state was handed the hash table, so this inner block ends it before the table and
        // the coordinate system are ended.
        State st(8, SYS_NODE, 0, SYS_VECTOR, m->gf);
        vis_StateSetHashTable(st.s, 2100, h);
        st.set(2, {1, 0, 0});
        if (pending)
            leaveCode(st.s);
        vis_StateTransform(st.s, 1, NULL);
        // The system goes in as fourth value. It has to read 1 after the transform, so the change
        // of the state's setting is checked along with the numbers.
        int system = -1;
        vis_StateGetSystem(st.s, &system);
        out.values = read(st.s, 2);
        out.values.push_back(system);
        out.code = vis_StateError(st.s);
    }
    vsy_HashTableEnd(h);
    vis_CoordSysEnd(cs);
    return out;
}

// Copies two element values into a state of the same definition and returns them with the data
// flag of element 2.
Outcome copy(bool pending)
{
    std::unique_ptr<Mesh> m(hexRow({0, 1, 2}));
    State src(2, SYS_ELEM, 0, SYS_SCALAR, m->gf), t(2, SYS_ELEM, 0, SYS_SCALAR, m->gf);
    src.set(1, {4});
    src.set(2, {-6});
    if (pending)
        leaveCode(t.s);
    vis_StateCopy(t.s, src.s);
    std::vector<double> v = read(t.s, 1);
    const std::vector<double> v2 = read(t.s, 2);
    v.insert(v.end(), v2.begin(), v2.end());
    // The flag shows that the copy marks the target's entities as having data, which the values
    // alone would not prove.
    v.push_back(t.flag(2));
    return {v, vis_StateError(t.s)};
}

// oper 0, function 7: the square root of a copy
Outcome unary(bool pending)
{
    // The mesh is declared before the states built on it, so it is destroyed after them. Expected
    // roots are 4 from 16 and 3 from 9.
    std::unique_ptr<Mesh> m(hexRow({0, 1, 2}));
    State a(2, SYS_ELEM, 0, SYS_SCALAR, m->gf), t(2, SYS_ELEM, 0, SYS_SCALAR, m->gf);
    a.set(1, {16});
    a.set(2, {9});
    if (pending)
        leaveCode(t.s);
    vis_StateOperateUnary(t.s, 0, 7, a.s, NULL, 1.0f);
    std::vector<double> v = read(t.s, 1);
    v.push_back(read(t.s, 2).at(0));
    return {v, vis_StateError(t.s)};
}

// a sectioned a read whole (selector 0) into a target without layout:
// the target takes a's sections and is laid out for them (a fresh target
// has no data flags, so no value is computed)
Outcome binary(bool pending)
{
    std::unique_ptr<Mesh> m(hexRow({0, 1, 2}));
    State a(2, SYS_ELEM, 0, SYS_SCALAR, m->gf), t(2, SYS_ELEM, 0, SYS_SCALAR, m->gf);
    // The section count comes before the values, because it decides how much room element 1 takes:
    // two sections of one scalar, hence the two values set next.
    vis_StateSetDataSect(a.s, 1, 2);
    a.set(1, {1, 2});
    vis_StateSetSection(a.s, 0);
    if (pending)
        leaveCode(t.s);
    vis_StateOperateBinary(t.s, 0, STATE_SUM, a.s, a.s, NULL, 1.0f);
    // Expected are sectioned 1, counts 2 and 1, and a maximum of 2 values per entity. Element 2
    // was given no sections and counts as one.
    int sectioned = 0, maxnum = 0, maxchild = 0, maxsecs = 0;
    vis_StateGetSectioned(t.s, &sectioned);
    vis_StateDataMax(t.s, &maxnum, &maxchild, &maxsecs);
    const int ix[2] = {1, 2};
    int n[2] = {0, 0};
    vis_StateDataSect(t.s, 2, ix, n);
    return {{(double)sectioned, (double)n[0], (double)n[1], (double)maxnum}, vis_StateError(t.s)};
}

// Sums over a group that holds both elements: 5 + 7 = 12.
Outcome sumWithGroup(bool pending)
{
    std::unique_ptr<Mesh> m(hexRow({0, 1, 2}));
    State s(2, SYS_ELEM, 0, SYS_SCALAR, m->gf);
    s.set(1, {5});
    s.set(2, {7});
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, 2, SYS_ELEM, 0);
    vis_GroupSetIndex(g, 1, 1);
    vis_GroupSetIndex(g, 2, 1);
    if (pending)
        leaveCode(s.s);
    // A sum of -1 left standing would mean that the operation refused to work.
    float sum = -1;
    vis_StateSum(s.s, g, &sum);
    vis_GroupEnd(g);
    return {{sum}, vis_StateError(s.s)};
}

// node 5 lies on both hexahedra: the mean of 1 and 3
Outcome elemToNode(bool pending)
{
    std::unique_ptr<Mesh> m(hexRow({0, 1, 2}));
    State e(2, SYS_ELEM, 0, SYS_SCALAR, m->gf), n(12, SYS_NODE, 0, SYS_SCALAR, m->gf);
    e.set(1, {1});
    e.set(2, {3});
    if (pending)
        leaveCode(n.s);
    vis_StateMap(n.s, e.s, NULL);
    // Node 1 belongs to the first hexahedron and node 12 to the second, so they keep 1 and 3. A
    // braced list is evaluated left to right, so the reads happen before the Error call.
    return {{read(n.s, 1).at(0), read(n.s, 5).at(0), read(n.s, 12).at(0)}, vis_StateError(n.s)};
}

// Averages node values onto elements, the opposite direction of elemToNode.
Outcome nodeToElem(bool pending)
{
    std::unique_ptr<Mesh> m(hexRow({0, 1, 2}));
    State n(12, SYS_NODE, 0, SYS_SCALAR, m->gf), e(2, SYS_ELEM, 0, SYS_SCALAR, m->gf);
    // The three node layers hold 0, 4 and 8. Element 1 averages four zeros and four fours to 2,
    // element 2 four fours and four eights to 6.
    for (int k = 1; k <= 12; k++)
        n.set(k, {(float)(k <= 4 ? 0 : k <= 8 ? 4 : 8)});
    if (pending)
        leaveCode(e.s);
    vis_StateMap(e.s, n.s, NULL);
    return {{read(e.s, 1).at(0), read(e.s, 2).at(0)}, vis_StateError(e.s)};
}

// Spreads element values to element nodes. The field is constant, so the eight nodes of element 2
// must hold 2 whatever the averaging weights are.
Outcome mapElemNode(bool pending)
{
    std::unique_ptr<Mesh> m(hexRow({0, 1, 2}));
    State e(2, SYS_ELEM, 0, SYS_SCALAR, m->gf), en(2, SYS_ELEM, 1, SYS_SCALAR, m->gf);
    e.set(1, {2});
    e.set(2, {2});
    if (pending)
        leaveCode(en.s);
    vis_StateMapElemNode(en.s, e.s, NULL, NULL);
    return {read(en.s, 2), vis_StateError(en.s)};
}

// a three-node file in either form read back
Outcome readFile(bool pending, int type)
{
    corvex_test::TempFolder tmp("pendingcode");
    const std::string path = tmp.Path("s.st");
    {
        // The writer lives in its own block, so the reading state below shares nothing with it but
        // the file.
        State w(3, SYS_NODE, 0, SYS_SCALAR);
        w.set(1, {1});
        w.set(2, {2});
        w.set(3, {3});
        vis_StateWrite(w.s, NULL, type, path.c_str());
    }
    // The target has no definition of its own; entity count and type have to come from the file
    // even with a code pending.
    State r;
    if (pending)
        leaveCode(r.s);
    vis_StateRead(r.s, -1, path.c_str());
    int nument = 0, parent = 0, child = 0, datatype = 0;
    vis_StateInq(r.s, &nument, &parent, &child, &datatype);
    std::vector<double> v = {(double)nument};
    // The loop runs to the count the target reports, so a wrong count changes the length of the
    // result and stops the test at its size check.
    for (int k = 1; k <= nument; k++)
        v.push_back(read(r.s, k).at(0));
    return {v, vis_StateError(r.s)};
}

// Wrapper that binds the file form, since Case::run takes just the pending flag.
Outcome readText(bool pending)
{
    return readFile(pending, -1);
}

Outcome readBinary(bool pending)
{
    return readFile(pending, -2);
}

// History counterpart of read(), with the same spare places and the same cut to the counted
// length, for one entity at one step.
std::vector<double> record(vis_History* h, int istep, int id)
{
    int num = 0, nchild = 0, nsec = 0;
    vis_HistoryDataNum(h, id, &num, &nchild, &nsec);
    std::vector<double> v((size_t)(num > 0 ? num : 0) + 8, -99.0);
    vis_HistoryDatadv(h, istep, 1, &id, v.data());
    v.resize((size_t)(num > 0 ? num : 0));
    return v;
}

Outcome historyCopy(bool pending)
{
    vis_History* src = vis_HistoryBegin();
    vis_HistoryDef(src, 2, 2, SYS_NODE, 0, SYS_SCALAR);
    for (int s = 1; s <= 2; s++)
    {
        // The steps are numbered 10 and 20, not 1 and 2, so a copy that renumbers them would not
        // find the records asked for below.
        vis_HistorySetIndepdv(src, 10 * s, 0.5 * s);
        for (int id = 1; id <= 2; id++)
        {
            // Step and entity are both visible in the value: 11 is step 10, entity 1, and 22 is
            // step 20, entity 2.
            const double v = 10.0 * s + id;
            vis_HistorySetDatadv(src, 10 * s, id, &v);
        }
    }
    vis_History* dst = vis_HistoryBegin();
    if (pending)
        leaveCode(dst);
    vis_HistoryCopy(dst, src);
    double t = -1;
    vis_HistoryIndepdv(dst, 20, &t);
    Outcome out;
    out.values = {record(dst, 10, 1).at(0), record(dst, 20, 2).at(0), t};
    // The code has to be collected before the history that holds it is ended.
    out.code = vis_HistoryError(dst);
    vis_HistoryEnd(dst);
    vis_HistoryEnd(src);
    return out;
}

// Two quadrilaterals folded at x = 1; the data already holds a record of
// face 1 of element 1, so each face goes through the store call. The
// normals are the faces' own (feature angle 0).
Outcome normals(bool pending)
{
    Mesh m(
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 1, 0}, {1, 1, 0}, {1, 1, 1}},
        {{SYS_SHAPE_QUADRILATERAL, 0, {1, 2, 5, 4}}, {SYS_SHAPE_QUADRILATERAL, 0, {2, 3, 6, 5}}});
    vis_ElemDat* p = vis_ElemDatBegin();
    vis_ElemDatSetObject(p, VIS_GRIDFUN, m.gf);
    vis_ElemDatDef(p, 2, SYS_FACE, 1, SYS_VECTOR);
    vis_ElemDatSetParamf(p, 1, 0.0f);
    // Four nodes with three components. No component of a unit normal can be 9, so an old record
    // that was not replaced is noticed.
    const float held[12] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    vis_ElemDatSetData(p, 1, 1, held);
    if (pending)
        leaveCode(p);
    vis_ElemDatNormal(p, NULL);
    // The first node's three components are compared. Face 1 lies in z = 0 and gives (0, 0, 1);
    // the second runs along z and then y, giving (-1, 0, 0).
    double n1[12] = {0}, n2[12] = {0};
    int flag = 0;
    vis_ElemDatDatadv(p, 1, 1, n1);
    vis_ElemDatDatadv(p, 2, 1, n2);
    // Element 2 held no record before, so its flag shows that the operation created one.
    vis_ElemDatDataStat(p, 2, 1, &flag);
    Outcome out;
    out.values.assign(n1, n1 + 3);
    out.values.insert(out.values.end(), n2, n2 + 3);
    out.values.push_back(flag);
    out.code = vis_ElemDatError(p);
    vis_ElemDatEnd(p);
    return out;
}

TEST(KitPendingCode, OperationsOnAnObjectWithAnEarlierCodeDoTheirWork)
{
    const double h = 0.70710678;
    // Expected values are listed in the order in which the function pushes them, for example
    // entity count first and then the three values for the file reads.
    const std::vector<Case> cases = {
        {"vis_StateCopySect", copySect, {2, 3, 4}, STATE_CODE},
        {"vis_StateTransform", transform, {h, -h, 0, 1}, STATE_CODE},
        {"vis_StateCopy", copy, {4, -6, 1}, STATE_CODE},
        {"vis_StateOperateUnary", unary, {4, 3}, STATE_CODE},
        {"vis_StateOperateBinary", binary, {1, 2, 1, 2}, STATE_CODE},
        {"vis_StateSum with a group", sumWithGroup, {12}, STATE_CODE},
        {"vis_StateMap element to node", elemToNode, {1, 2, 3}, STATE_CODE},
        {"vis_StateMap node to element", nodeToElem, {2, 6}, STATE_CODE},
        {"vis_StateMapElemNode", mapElemNode, {2, 2, 2, 2, 2, 2, 2, 2}, STATE_CODE},
        {"vis_StateRead of a text file", readText, {3, 1, 2, 3}, STATE_CODE},
        {"vis_StateRead of a binary file", readBinary, {3, 1, 2, 3}, STATE_CODE},
        {"vis_HistoryCopy", historyCopy, {11, 22, 1}, HISTORY_CODE},
        {"vis_ElemDatNormal", normals, {0, 0, 1, -1, 0, 0, 1}, ELEMDAT_CODE},
    };
    for (const Case& c : cases)
        for (bool pending : {false, true})
        {
            SCOPED_TRACE(std::string(c.what) + (pending ? ", earlier code held" : ", clean"));
            // Capturing starts before the run, so the refusal made by leaveCode inside it is
            // counted too.
            ReportCapture cap;
            const Outcome o = c.run(pending);
            // Fatal on purpose: the loop below indexes both vectors by the size of the first.
            ASSERT_EQ(o.values.size(), c.expected.size());
            for (size_t i = 0; i < o.values.size(); i++)
                EXPECT_NEAR(o.values[i], c.expected[i], 1e-6) << "value " << i;
            // the refusal that left the code is the only report
            EXPECT_EQ(cap.reports().size(), pending ? 1u : 0u);
            // The operation may neither clear the earlier code nor put its own in its place.
            EXPECT_EQ(o.code, pending ? c.pendingCode : 0);
        }
}

// A node state's file names system type 4, which a node state refuses: the
// refusal is reported and kept, and the records are read all the same.
TEST(KitPendingCode, ARefusedSystemTypeStillReadsTheRecords)
{
    corvex_test::TempFolder tmp("pendingcode");
    const std::string text = tmp.Path("t.st"), bin = tmp.Path("b.st");
    // The 4 on the second line is the refused system type; the same eleven header numbers are
    // written in binary form below.
    const std::string lines = "1 2090 447\n3 1 0 0 4 0 0 0\n1 1.5\n2 2.5\n3 3.5\n";
    corvex_test::WriteBytes(text, std::vector<uint8_t>(lines.begin(), lines.end()));
    {
        std::vector<uint8_t> bytes;
        // Appends the bytes as they lie in memory. Id and value are put one by one, so no struct
        // padding gets between them.
        auto put = [&bytes](const void* p, size_t n)
        { bytes.insert(bytes.end(), (const uint8_t*)p, (const uint8_t*)p + n); };
        const int head[11] = {1, 2090, 447, 3, 1, 0, 0, 4, 0, 0, 0};
        put(head, sizeof head);
        for (int k = 1; k <= 3; k++)
        {
            const double v = k + 0.5;
            put(&k, sizeof k);
            put(&v, sizeof v);
        }
        corvex_test::WriteBytes(bin, bytes);
    }
    for (const std::string& path : {text, bin})
    {
        SCOPED_TRACE(path);
        ReportCapture cap;
        // A fresh state for either file, so that the code and the report belong to this read
        // alone.
        State r;
        vis_StateRead(r.s, -1, path.c_str());
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].name, "vis_StateSetSystemType");
        EXPECT_EQ(cap.reports()[0].text, "systemtype= 4");
        EXPECT_EQ(vis_StateError(r.s), SYS_ERROR_OPERATION);
        int systemtype = 0;
        vis_StateGetSystemType(r.s, &systemtype);
        // The refused 4 must not replace the type that fits the node definition.
        EXPECT_EQ(systemtype, SYS_NODE);
        for (int k = 1; k <= 3; k++)
        {
            EXPECT_EQ(r.flag(k), 1) << k;
            // Halves are exact in binary, so plain equality works for both the text and the binary
            // file.
            EXPECT_EQ(read(r.s, k), std::vector<double>{k + 0.5}) << k;
        }
    }
}
} // namespace test_pending_code
