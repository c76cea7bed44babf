// Reading the declared datasets of an output database back: values of the
// double's bulk blocks, whole and by columns, instance sets of a column
// read, display bodies and the failure paths.
#include "../kit_test_util.h"
#include "odb_test.h"
#include "vdm_abalib.h"
#include "vdm_attribute.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_odb.h"
#include "vdm_odb_impl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace test_vdm_odbread
{
using odbdouble::Double;
using odbdouble::FakeDatabase;
using odbdouble::FakeEntity;
using odbdouble::FakeFrame;
using odbdouble::FakeStep;
using vdm_odbapi::BulkBlock;
using vdm_odbapi::FieldOutput;

const int kPreferCentroid = 0x1000;

// one instance I1 of two shells over nodes 1..6
FakeDatabase& plates(Double& d, const char* path)
{
    FakeDatabase& db = d.add(path, "prod x 2024");
    FakeEntity& inst = db.m_root.addInstance("I1");
    inst.addNode(1, 0, 0, 0).addNode(2, 1, 0, 0).addNode(3, 2, 0, 0);
    inst.addNode(4, 0, 1, 0).addNode(5, 1, 1, 0).addNode(6, 2, 1, 0);
    vdm_odbapi::SectionCategory cat;
    cat.name = "shell";
    inst.addElement(1, "S4R", {1, 2, 5, 4}, cat).addElement(2, "S4R", {2, 3, 6, 5}, cat);
    return db;
}

// a nodal block of width values a node: value = 10 x label + component
BulkBlock nodal(const std::string& instance, std::vector<int> labels, int width, float scale = 1)
{
    BulkBlock b;
    b.position = 1;
    b.instanceName = instance;
    b.nodeLabels = labels;
    b.length = (int)labels.size();
    b.width = width;
    for (int l : labels)
        for (int c = 1; c <= width; c++)
            b.values.push_back(scale * (10.0f * (float)l + (float)c));
    return b;
}

// an element block, one row an element at a position
BulkBlock perElement(int position, std::vector<int> labels, std::vector<float> values, int width)
{
    BulkBlock b;
    b.position = position;
    b.instanceName = "I1";
    b.elementLabels = labels;
    b.integrationPoints.assign(labels.size(), 1);
    b.length = (int)labels.size();
    b.numberOfElements = (int)labels.size();
    b.width = width;
    b.values = std::move(values);
    return b;
}

FieldOutput out(const std::string& name, int type, std::vector<BulkBlock> blocks)
{
    FieldOutput o;
    o.name = name;
    o.description = name;
    o.type = type;
    o.blocks = std::move(blocks);
    return o;
}

FakeStep oneFrame(std::vector<FieldOutput> outputs)
{
    FakeStep s;
    s.info.name = "Load";
    s.info.procedure = "*STATIC";
    FakeFrame f;
    f.info.incrementNumber = 1;
    f.info.frameValue = 1;
    f.info.description = "frame";
    f.outputs = std::move(outputs);
    s.frames.push_back(f);
    return s;
}

class VdmOdbRead : public odbtest::Fixture
{
  protected:
    int index(vdm_ABALib* lib, const std::string& name)
    {
        const std::vector<std::string> v = names(lib);
        for (size_t i = 0; i < v.size(); i++)
            if (v[i] == name)
                return (int)i;
        return -1;
    }
    static int64_t length(vdm_ABALib* lib, int i)
    {
        char name[256] = "";
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_ABALibInqDataset(lib, i, name, &lrec, &nrow, &ncol, &type);
        return lrec;
    }
    // a whole read into floats
    std::vector<float> whole(vdm_ABALib* lib, const std::string& name)
    {
        const int i = index(lib, name);
        EXPECT_GE(i, 0) << name << " among " << ::testing::PrintToString(names(lib));
        if (i < 0)
            return {};
        std::vector<float> v((size_t)length(lib, i), -99);
        vdm_ABALibReadDataset(lib, i, v.data());
        return v;
    }
};

TEST_F(VdmOdbRead, NodalValuesWholeAndByColumns)
{
    Double d;
    FakeDatabase& db = plates(d, "n.odb");
    db.m_steps = {oneFrame({out("U", 3, {nodal("I1", {6, 5, 4, 3, 2, 1}, 3)}),
                            out("UR", 3, {nodal("I1", {1, 2, 3, 4, 5, 6}, 3, -1)})})};
    vdm_ABALib* lib = openLib("n.odb", 0, 1);
    odbtest::Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    // U and UR share D.N:1, six values a node in node order
    const std::vector<float> all = whole(lib, "D.N:1");
    ASSERT_EQ(all.size(), 36u);
    for (int n = 1; n <= 6; n++)
        for (int c = 1; c <= 3; c++)
        {
            EXPECT_EQ(all[(size_t)(n - 1) * 6 + (size_t)c - 1], 10.0f * (float)n + (float)c);
            EXPECT_EQ(all[(size_t)(n - 1) * 6 + 2 + (size_t)c], -(10.0f * (float)n + (float)c));
        }

    // columns 2, 99 and 5: packed in the order the rows meet them (the U
    // block runs 6 .. 1, so node 5 comes first), 99 has no values
    const int i = index(lib, "D.N:1");
    const int cols[3] = {2, 99, 5};
    std::vector<float> v(36, -99);
    int64_t offsets[4] = {7, 7, 7, 7};
    vdm_ABALibReadDatasetCols(lib, i, 3, cols, v.data(), offsets);
    EXPECT_EQ(vdm_ABALibError(lib), 0);
    EXPECT_EQ(offsets[0], 6);
    EXPECT_EQ(offsets[1], -1);
    EXPECT_EQ(offsets[2], 0);
    EXPECT_EQ(offsets[3], 12);
    EXPECT_EQ(std::vector<float>(v.begin(), v.begin() + 6),
              (std::vector<float>{51, 52, 53, -51, -52, -53}));
    EXPECT_EQ(std::vector<float>(v.begin() + 6, v.begin() + 12),
              (std::vector<float>{21, 22, 23, -21, -22, -23}));
    EXPECT_EQ(v[12], 0); // the rest of the buffer is zeroed

    // no valid id: every entry -1 and the buffer untouched
    const int none[2] = {0, 1000};
    int64_t off2[3] = {7, 7, 7};
    std::vector<float> u(36, -99);
    vdm_ABALibReadDatasetCols(lib, i, 2, none, u.data(), off2);
    EXPECT_EQ(off2[0], -1);
    EXPECT_EQ(off2[1], -1);
    EXPECT_EQ(u, std::vector<float>(36, -99));
}

TEST_F(VdmOdbRead, ElementValuesPositionsAndTheUndefinedMarker)
{
    Double d;
    FakeDatabase& db = plates(d, "e.odb");
    // full tensor at the centroid of element 1 only; element 2 has an
    // integration-point block whose centroid value the database lacks
    BulkBlock c = perElement(4, {1}, {1, 2, 3, 4, 5, 6}, 6);
    BulkBlock ip = perElement(3, {2}, {9, 9, 9, 9, 9, 9}, 6);
    db.m_steps = {oneFrame({out("S", 5, {c, ip})})};
    vdm_ABALib* lib = openLib("e.odb", kPreferCentroid, 1);
    odbtest::Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    const std::vector<std::string> s = starting(lib, "S.E");
    ASSERT_FALSE(s.empty());
    const std::string name = s[0];
    std::vector<float> v = whole(lib, name);
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(std::vector<float>(v.begin(), v.begin() + 6), (std::vector<float>{1, 2, 3, 4, 6, 5}));
    EXPECT_EQ(std::vector<float>(v.begin() + 6, v.end()), std::vector<float>(6, 0));

    // marking: element 2 keeps all-bits-set words, element 1 none
    vdm_ABALibSetMode(lib, 1, 1);
    v = whole(lib, name);
    for (size_t k = 0; k < 6; k++)
    {
        uint32_t a, b;
        std::memcpy(&a, &v[k], 4);
        std::memcpy(&b, &v[6 + k], 4);
        EXPECT_NE(a, 0xFFFFFFFFu) << k;
        EXPECT_EQ(b, 0xFFFFFFFFu) << k;
    }
}

TEST_F(VdmOdbRead, ElementNodalValuesBeatCentroidValues)
{
    Double d;
    FakeDatabase& db = plates(d, "en.odb");
    BulkBlock cen = perElement(4, {1, 2}, {1, 1, 2, 2}, 2);
    BulkBlock en;
    en.position = 2;
    en.instanceName = "I1";
    en.elementLabels = {1, 1, 1, 1};
    en.nodeLabels = {4, 5, 2, 1}; // rows in another order than the element's nodes
    en.length = 4;
    en.numberOfElements = 1;
    en.width = 2;
    en.values = {40, 41, 50, 51, 20, 21, 10, 11};
    db.m_steps = {oneFrame({out("UVARM1", 2, {cen, en}), out("UVARM2", 2, {})})};
    vdm_ABALib* lib = openLib("en.odb", 0, 1);
    odbtest::Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    const std::vector<std::string> el = starting(lib, "UNKNOWN.[UVARM1].EL");
    ASSERT_FALSE(el.empty()) << ::testing::PrintToString(names(lib));
    // the element-nodal dataset holds each node's row at its place
    for (const std::string& n : el)
    {
        if (n.find(".EL") == std::string::npos)
            continue;
        const std::vector<float> v = whole(lib, n);
        ASSERT_GE(v.size(), 4u);
        // element 1's nodes 1, 2, 5, 4, one value each
        EXPECT_EQ(std::vector<float>(v.begin(), v.begin() + 4),
                  (std::vector<float>{10, 20, 50, 40}))
            << n;
    }
}

TEST_F(VdmOdbRead, WholeElementDeletedStatusAndModelParameters)
{
    Double d;
    FakeDatabase& db = plates(d, "w.odb");
    BulkBlock st = perElement(8, {1, 2}, {0, 1}, 1);
    db.m_steps = {oneFrame({out("STATUS", 2, {st})})};
    vdm_ABALib* lib = openLib("w.odb", 0, 1);
    odbtest::Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    const std::vector<std::string> del = starting(lib, "DELETED.E");
    ASSERT_FALSE(del.empty()) << ::testing::PrintToString(names(lib));
    // status 0 is a deleted element
    EXPECT_EQ(whole(lib, del[0]), (std::vector<float>{1, 0}));
    const int ip = index(lib, "PARAMETER.INT.T");
    ASSERT_GE(ip, 0);
    std::vector<int> par((size_t)length(lib, ip), -5);
    vdm_ABALibReadDataset(lib, ip, par.data());
    EXPECT_EQ(par[0], 6);
    EXPECT_EQ(par[1], 2);
    EXPECT_EQ(par[2], 3);
    EXPECT_EQ(par[13], 8);
    EXPECT_EQ(par[20], 0);
}

TEST_F(VdmOdbRead, RotationAnglesOfLocalAxesInDegrees)
{
    Double d;
    FakeDatabase& db = plates(d, "r.odb");
    // element 1 turned 90 degrees about z, element 2 by a half turn about x
    BulkBlock b = perElement(4, {1, 2}, {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6}, 6);
    b.localCsysWidth = 4;
    b.localCsys = {0, 0, std::sqrt(0.5), std::sqrt(0.5), 1, 0, 0, 0};
    FakeStep st = oneFrame({out("S", 5, {b})});
    st.frames[0].subsets[{"S", 4}] = {b};
    db.m_steps = {st};
    vdm_ABALib* lib = openLib("r.odb", kPreferCentroid, 1);
    odbtest::Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    const std::vector<std::string> r = starting(lib, "ROT_ANG.E");
    ASSERT_EQ(r.size(), 1u) << ::testing::PrintToString(names(lib));
    const std::vector<float> v = whole(lib, r[0]);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(v[0], 0, 1e-4);
    EXPECT_NEAR(v[1], 0, 1e-4);
    EXPECT_NEAR(v[2], 90, 1e-4);
    EXPECT_NEAR(std::fabs(v[3]), 180, 1e-3);
    EXPECT_NEAR(v[4], 0, 1e-4);
    EXPECT_NEAR(v[5], 0, 1e-4);
}

TEST_F(VdmOdbRead, ElementSectionTableWholeAndByColumns)
{
    Double d;
    FakeDatabase& db = plates(d, "st.odb");
    FakeEntity& inst = static_cast<FakeEntity&>(db.m_root.instance(0));
    for (vdm_odbapi::Element& e : inst.m_elements)
        e.category.sectionPoints = {"SNEG, (fraction = -1.0)", "(fraction = 0.0)",
                                    "SPOS, (fraction = 1.0)"};
    BulkBlock b1 = perElement(4, {1, 2}, std::vector<float>(12, 1), 6);
    BulkBlock b3 = perElement(4, {1, 2}, std::vector<float>(12, 3), 6);
    b1.sectionPoint = 1;
    b3.sectionPoint = 3;
    db.m_steps = {oneFrame({out("S", 5, {b1, b3})})};
    vdm_ABALib* lib = openLib("st.odb", kPreferCentroid, 1);
    odbtest::Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    const int i = index(lib, "ELEM.SECT.E:1");
    ASSERT_GE(i, 0) << ::testing::PrintToString(names(lib));
    ASSERT_EQ(length(lib, i), 2);
    std::vector<int> v(2, -7);
    vdm_ABALibReadDataset(lib, i, v.data());
    EXPECT_NE(v[0], 0);
    EXPECT_EQ(v[0], v[1]); // one category, one packed entry
    const int cols[1] = {2};
    std::vector<int> c(2, -7);
    int64_t off[2] = {9, 9};
    vdm_ABALibReadDatasetCols(lib, i, 1, cols, c.data(), off);
    EXPECT_EQ(c[0], v[1]);
    EXPECT_EQ(off[0], 0);
    EXPECT_EQ(off[1], 1);
    // more columns than the table has values: nothing is written past it
    const int many[3] = {1, 2, 1};
    std::vector<int> m(2, -7);
    int64_t off3[4] = {9, 9, 9, 9};
    vdm_ABALibReadDatasetCols(lib, i, 3, many, m.data(), off3);
    EXPECT_EQ(m, (std::vector<int>{0, 0}));
}

vdm_odbapi::HistoryRegion nodeHistory(int label, const std::string& name,
                                      std::vector<std::pair<float, float>> data)
{
    vdm_odbapi::HistoryRegion r;
    r.point.position = 1;
    r.point.instanceName = "I1";
    r.point.nodeLabel = label;
    vdm_odbapi::HistoryOutput o;
    o.name = name;
    o.description = name;
    o.data = std::move(data);
    r.outputs.push_back(o);
    return r;
}

TEST_F(VdmOdbRead, HistoriesTheirTimesAndIds)
{
    Double d;
    FakeDatabase& db = plates(d, "h.odb");
    FakeStep st = oneFrame({});
    st.history = {nodeHistory(5, "U1", {{0, 1}, {0.5f, 2}, {1, 3}}),
                  nodeHistory(2, "U1", {{0, 4}, {0.5f, 5}, {1, 6}})};
    db.m_steps = {st};
    vdm_ABALib* lib = openLib("h.odb", 0, 1);
    odbtest::Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    // points by entity in the region order, six rows a point (U1 first)
    const std::vector<float> u = whole(lib, "HIST.D.N:1");
    ASSERT_EQ(u.size(), 36u) << ::testing::PrintToString(names(lib));
    EXPECT_EQ((std::vector<float>{u[0], u[6], u[12], u[18], u[24], u[30]}),
              (std::vector<float>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(whole(lib, "HIST.TIME.T:1"), (std::vector<float>{0, 0.5f, 1}));
    const std::vector<std::string> ids = starting(lib, "HIST.NODE.T");
    ASSERT_EQ(ids.size(), 1u);
    const int i = index(lib, ids[0]);
    std::vector<int> v(2, -7);
    vdm_ABALibReadDataset(lib, i, v.data());
    EXPECT_EQ(v, (std::vector<int>{5, 2}));
    // with marking every point's curve overwrites the marker: no word left
    vdm_ABALibSetMode(lib, 1, 1);
    EXPECT_EQ(whole(lib, "HIST.D.N:1"), u);
}

TEST_F(VdmOdbRead, TextParametersSplitTheCreationTime)
{
    struct Case
    {
        const char* created;
        std::string time, date;
    };
    const Case cases[] = {
        {"Thu Mar 4 10:00:00 2021", "10:00:00", "Mar 4 2021"},
        {"nodate", "", ""},
        {"a b", "", "b b"},
    };
    for (const Case& c : cases)
    {
        Double d;
        FakeDatabase& db = plates(d, "t.odb");
        db.m_title = "Bracket";
        db.m_creationTime = c.created;
        vdm_ABALib* lib = openLib("t.odb", 0, 1);
        odbtest::Closer closer{lib};
        ASSERT_EQ(vdm_ABALibError(lib), 0);
        const int i = index(lib, "PARAMETER.HOL.T");
        ASSERT_GE(i, 0);
        std::vector<char> t(4096, 'x');
        vdm_ABALibReadDataset(lib, i, t.data());
        auto field = [&](int at, int n)
        { return std::string(t.data() + at, strnlen(t.data() + at, (size_t)n)); };
        EXPECT_EQ(field(0, 80), "Bracket");
        EXPECT_EQ(field(80, 16), "prod");
        EXPECT_EQ(field(96, 16), "2024");
        EXPECT_EQ(field(112, 16), c.time) << c.created;
        EXPECT_EQ(field(128, 16), c.date) << c.created;
    }
}

TEST_F(VdmOdbRead, FailuresDuringARead)
{
    Double d;
    FakeDatabase& db = plates(d, "f.odb");
    db.m_steps = {oneFrame({out("U", 3, {nodal("I1", {1, 2, 3, 4, 5, 6}, 3)})})};
    vdm_ABALib* lib = openLib("f.odb", 0, 1);
    odbtest::Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    const int i = index(lib, "D.N:1");
    ASSERT_GE(i, 0);
    const size_t n = (size_t)length(lib, i);
    {
        // the database throws while the values are fetched
        db.m_throwIn = "fieldOutput";
        db.m_throwMessage = "bulk data unreadable";
        db.m_throwSkip = 0;
        kittest::ReportCapture cap;
        std::vector<float> v(n, -99);
        vdm_ABALibReadDataset(lib, i, v.data());
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].name, "vdm_ABALibReadDataset");
        EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_FILE);
        EXPECT_EQ(cap.reports()[0].text, "bulk data unreadable");
        EXPECT_EQ(vdm_ABALibError(lib), SYS_ERROR_FILE);
        db.m_throwIn.clear();
    }
    {
        // an error nobody has taken yet: the buffer is not touched
        lib->ierr = SYS_ERROR_VALUE;
        std::vector<float> v(n, -99);
        vdm_ABALibReadDataset(lib, i, v.data());
        EXPECT_EQ(v, std::vector<float>(n, -99));
        EXPECT_EQ(vdm_ABALibError(lib), SYS_ERROR_VALUE);
    }
    {
        // the step is gone from the database: zeroes and no report
        db.m_steps.clear();
        kittest::ReportCapture cap;
        std::vector<float> v(n, -99);
        vdm_ABALibReadDataset(lib, i, v.data());
        EXPECT_EQ(v, std::vector<float>(n, 0));
        EXPECT_TRUE(cap.reports().empty());
        EXPECT_EQ(vdm_ABALibError(lib), 0);
    }
    {
        kittest::ReportCapture cap;
        std::vector<float> v(4);
        vdm_ABALibReadDataset(lib, 100000, v.data());
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].text, "idst= 100000");
    }
}

// two instances A (elements 1..4) and B (5..8) and a node of the root
FakeDatabase& twoParts(Double& d, const char* path)
{
    FakeDatabase& db = d.add(path, "prod x 2024");
    for (int k = 0; k < 2; k++)
    {
        FakeEntity& in = db.m_root.addInstance(k == 0 ? "A" : "B");
        for (int n = 1; n <= 10; n++)
            in.addNode(100 * (k + 1) + n, n, k, 0);
        for (int e = 0; e < 4; e++)
            in.addElement(1000 * (k + 1) + e, "T3D2",
                          {100 * (k + 1) + e + 1, 100 * (k + 1) + e + 2});
    }
    db.m_root.addNode(7, 0, 0, 9);
    return db;
}

TEST_F(VdmOdbRead, ColumnRequestsBecomeInstanceSets)
{
    Double d;
    FakeDatabase& db = twoParts(d, "s.odb");
    vdm_ABALib* lib = openLib("s.odb", 0, 1);
    odbtest::Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    vdm_OdbState* s = vdm_odbState(lib);
    ASSERT_EQ(lib->numelem, 8);
    const int ids[3] = {3, 7, 7000};
    ASSERT_EQ(vdm_odb_SubsetSets(lib, 4, 3, ids, nullptr, &s->elemCols), 1);
    ASSERT_EQ(db.m_setOrder, (std::vector<std::string>{"zid-1", "zid-2"}));
    EXPECT_EQ(db.m_madeSets["zid-1"].instance, "A");
    EXPECT_EQ(db.m_madeSets["zid-1"].labels, std::vector<int>{1002});
    EXPECT_EQ(db.m_madeSets["zid-2"].instance, "B");
    EXPECT_EQ(db.m_madeSets["zid-2"].labels, std::vector<int>{2002});
    EXPECT_FALSE(db.m_madeSets["zid-1"].nodes);
    EXPECT_EQ(s->elemCols.flags[0], 1);
    EXPECT_EQ(s->elemCols.flags[1], 1);
    EXPECT_EQ(s->elemCols.whole, 0);
    // the same list again makes nothing new
    ASSERT_EQ(vdm_odb_SubsetSets(lib, 4, 3, ids, nullptr, &s->elemCols), 1);
    EXPECT_EQ(db.m_setOrder.size(), 2u);
    EXPECT_EQ(s->subsetSetCount, 2);
    // nothing valid
    const int bad[2] = {0, 9};
    EXPECT_EQ(vdm_odb_SubsetSets(lib, 4, 2, bad, nullptr, &s->elemCols), 0);
    EXPECT_EQ(db.m_setOrder.size(), 2u);
    // a root-assembly node asks for the whole output
    const int rootNode = lib->numnode; // the root's node comes last
    ASSERT_EQ(s->nodePart[(size_t)rootNode], s->numParts);
    const int nodes[2] = {1, rootNode};
    ASSERT_EQ(vdm_odb_SubsetSets(lib, 1, 2, nodes, nullptr, &s->nodeCols), 1);
    EXPECT_EQ(s->nodeCols.whole, 1);
    EXPECT_EQ(db.m_setOrder.size(), 2u);
    // a label the database refuses as invalid also reads the whole output
    db.m_refuseSet = "B";
    db.m_refuseText = "Invalid node label 201";
    const int bnodes[2] = {1, 12};
    ASSERT_EQ(vdm_odb_SubsetSets(lib, 1, 2, bnodes, nullptr, &s->nodeCols), 1);
    EXPECT_EQ(s->nodeCols.whole, 1);
    // another refusal only drops that instance
    db.m_refuseText = "out of memory";
    const int belems[2] = {1, 6};
    ASSERT_EQ(vdm_odb_SubsetSets(lib, 4, 2, belems, nullptr, &s->elemCols), 1);
    EXPECT_EQ(s->elemCols.whole, 0);
    EXPECT_EQ(s->elemCols.flags[0], 1);
    EXPECT_EQ(s->elemCols.flags[1], 0);
}

// one instance with a display body of reference nodes r1..r3 (labels)
FakeDatabase& body(Double& d, const char* path, std::vector<int> refs)
{
    FakeDatabase& db = d.add(path, "prod x 2024");
    FakeEntity& in = db.m_root.addInstance("R");
    in.addNode(1, 0, 0, 0).addNode(2, 1, 0, 0).addNode(3, 0, 1, 0).addNode(4, 1, 1, 0);
    in.addElement(1, "R3D4", {1, 2, 4, 3});
    vdm_odbapi::Constraint c;
    c.isDisplayBody = c.hasValue = true;
    c.instanceName = "R";
    for (size_t j = 0; j < refs.size(); j++)
    {
        c.referenceLabel[j] = refs[j];
        c.referenceInstance[j] = "R";
    }
    db.m_constraints.push_back(c);
    return db;
}

BulkBlock rows(std::vector<int> labels, std::vector<float> values, int width)
{
    BulkBlock b;
    b.position = 1;
    b.instanceName = "R";
    b.nodeLabels = labels;
    b.length = (int)labels.size();
    b.width = width;
    b.values = std::move(values);
    return b;
}

TEST_F(VdmOdbRead, DisplayBodiesMoveRigidly)
{
    struct Case
    {
        const char* what;
        std::vector<int> refs;
        std::vector<float> u;    // U of nodes 1..4 (only reference nodes matter)
        std::vector<float> want; // x, y, z displacement of nodes 1..4
        int ierr;
    };
    // turned 90 degrees about z through node 1, then shifted by (1, 0, 0):
    // (x, y) -> (1 - y, x)
    const Case cases[] = {
        {"one node",
         {1},
         {2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {2, 3, 4, 2, 3, 4, 2, 3, 4, 2, 3, 4},
         0},
        {"three nodes",
         {1, 2, 3},
         {1, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0},
         {1, 0, 0, 0, 1, 0, 0, -1, 0, -1, 0, 0},
         0},
        {"collinear",
         {1, 2, 3},
         {0, 0, 0, 0, 0, 0, 1, -1, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 1, -1, 0, 0, 0, 0},
         SYS_ERROR_COMPUTE},
    };
    for (const Case& c : cases)
    {
        Double d;
        FakeDatabase& db = body(d, "b.odb", c.refs);
        db.m_steps = {oneFrame({out("U", 3, {rows({1, 2, 3, 4}, c.u, 3)})})};
        vdm_ABALib* lib = openLib("b.odb", 0, 1);
        odbtest::Closer closer{lib};
        ASSERT_EQ(vdm_ABALibError(lib), 0) << c.what;
        kittest::ReportCapture cap;
        std::vector<float> v = whole(lib, "D.N:1");
        // translations and rotations: six values a node
        ASSERT_EQ(v.size(), 24u) << c.what;
        for (size_t n = 0; n < 4; n++)
            for (size_t k = 0; k < 6; k++)
                EXPECT_NEAR(v[6 * n + k], k < 3 ? c.want[3 * n + k] : 0.0f, 1e-5)
                    << c.what << " node " << n + 1 << " component " << k;
        EXPECT_EQ(vdm_ABALibError(lib), c.ierr) << c.what;
        if (c.ierr)
        {
            ASSERT_EQ(cap.reports().size(), 1u);
            EXPECT_EQ(cap.reports()[0].text, "Colinear reference nodes detected");
        }
        // a column read of the displacements reads them whole
        const int i = index(lib, "D.N:1");
        const int cols[1] = {2};
        int64_t off[2] = {5, 5};
        std::vector<float> w(24, -1);
        vdm_ABALibReadDatasetCols(lib, i, 1, cols, w.data(), off);
        EXPECT_EQ(off[0], -2) << c.what;
    }
}
} // namespace test_vdm_odbread

namespace test_vdm_odbread
{
// NFORC1 and NFORC2 share one dataset at components 1 and 2; on shells with
// two section points each section keeps both, neither overwrites the other.
TEST_F(VdmOdbRead, MergedOutputsKeepTheirComponentsPerSection)
{
    Double d;
    FakeDatabase& db = d.add("merged.odb", "prod x 2024");
    FakeEntity& inst = db.m_root.addInstance("I1");
    inst.addNode(1, 0, 0, 0).addNode(2, 1, 0, 0).addNode(3, 1, 1, 0).addNode(4, 0, 1, 0);
    vdm_odbapi::SectionCategory cat;
    cat.name = "shell";
    cat.sectionPoints = {"SNEG, (fraction = -1.0)", "SPOS, (fraction = 1.0)"};
    inst.addElement(1, "S4R", {1, 2, 3, 4}, cat);
    // force f of section point sp at node n: 100 f + 10 sp + n
    auto forces = [](int f, int sp)
    {
        BulkBlock b;
        b.position = 2;
        b.instanceName = "I1";
        b.elementLabels = {1, 1, 1, 1};
        b.nodeLabels = {1, 2, 3, 4};
        b.length = 4;
        b.numberOfElements = 1;
        b.width = 1;
        b.sectionPoint = sp;
        for (int n = 1; n <= 4; n++)
            b.values.push_back((float)(100 * f + 10 * sp + n));
        return b;
    };
    db.m_steps = {oneFrame({out("NFORC1", 2, {forces(1, 1), forces(1, 2)}),
                            out("NFORC2", 2, {forces(2, 1), forces(2, 2)})})};
    vdm_ABALib* lib = openLib("merged.odb", 0, 1);
    odbtest::Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    std::vector<std::string> found;
    for (const std::string& n : names(lib))
        if (n.find(".EL:") != std::string::npos && n.find("ELEM.") != 0)
            found.push_back(n);
    ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(names(lib));
    const std::vector<float> v = whole(lib, found[0]);
    // two sections of four nodes, six components a node
    ASSERT_EQ(v.size(), 48u);
    for (int sp = 1; sp <= 2; sp++)
        for (int n = 1; n <= 4; n++)
        {
            const size_t at = (size_t)(((sp - 1) * 4 + n - 1) * 6);
            EXPECT_EQ(v[at], (float)(100 + 10 * sp + n)) << sp << " " << n;
            EXPECT_EQ(v[at + 1], (float)(200 + 10 * sp + n)) << sp << " " << n;
        }
}
} // namespace test_vdm_odbread

namespace test_vdm_odbread
{
// Local axes given per section point: each section of an element keeps its
// own three angles, the bottom turned about z, the top about x.
TEST_F(VdmOdbRead, RotationAnglesPerSection)
{
    Double d;
    FakeDatabase& db = plates(d, "rs.odb");
    FakeEntity& inst = static_cast<FakeEntity&>(db.m_root.instance(0));
    for (vdm_odbapi::Element& e : inst.m_elements)
        e.category.sectionPoints = {"SNEG, (fraction = -1.0)", "SPOS, (fraction = 1.0)"};
    const double h = std::sqrt(0.5);
    auto at = [&](int sp, std::vector<double> q)
    {
        BulkBlock b = perElement(4, {1, 2}, {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6}, 6);
        b.sectionPoint = sp;
        b.localCsysWidth = 4;
        b.localCsys = q;
        b.localCsys.insert(b.localCsys.end(), q.begin(), q.end());
        return b;
    };
    const BulkBlock bottom = at(1, {0, 0, h, h}), top = at(2, {1, 0, 0, 0});
    FakeStep st = oneFrame({out("S", 5, {bottom, top})});
    st.frames[0].subsets[{"S", 4}] = {bottom, top};
    db.m_steps = {st};
    vdm_ABALib* lib = openLib("rs.odb", kPreferCentroid, 1);
    odbtest::Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    const std::vector<std::string> r = starting(lib, "ROT_ANG.E");
    ASSERT_EQ(r.size(), 1u) << ::testing::PrintToString(names(lib));
    const std::vector<float> v = whole(lib, r[0]);
    ASSERT_EQ(v.size(), 12u);
    for (size_t e = 0; e < 2; e++)
    {
        const float* a = v.data() + 6 * e;
        EXPECT_NEAR(a[0], 0, 1e-4) << e;
        EXPECT_NEAR(a[2], 90, 1e-4) << e;
        EXPECT_NEAR(std::fabs(a[3]), 180, 1e-3) << e;
        EXPECT_NEAR(a[5], 0, 1e-4) << e;
    }
}
} // namespace test_vdm_odbread

namespace test_vdm_odbread
{
// Integration-point values of two-section shells: every section holds all
// four points of its element, so nothing is cut off at the dataset's end.
TEST_F(VdmOdbRead, SectionedIntegrationPointValuesKeepEveryPoint)
{
    const int kCountIps = 0x800;
    Double d;
    FakeDatabase& db = plates(d, "ip.odb");
    FakeEntity& inst = static_cast<FakeEntity&>(db.m_root.instance(0));
    for (vdm_odbapi::Element& e : inst.m_elements)
        e.category.sectionPoints = {"SNEG, (fraction = -1.0)", "SPOS, (fraction = 1.0)"};
    // element e, section point sp, point ip: 100 e + 10 sp + ip
    auto points = [](int sp)
    {
        BulkBlock b;
        b.position = 3;
        b.instanceName = "I1";
        for (int e = 1; e <= 2; e++)
            for (int ip = 1; ip <= 4; ip++)
            {
                b.elementLabels.push_back(e);
                b.integrationPoints.push_back(ip);
                b.values.push_back((float)(100 * e + 10 * sp + ip));
            }
        b.length = 8;
        b.numberOfElements = 2;
        b.width = 1;
        b.sectionPoint = sp;
        return b;
    };
    db.m_steps = {oneFrame({out("IVOL", 2, {points(1), points(2)})})};
    vdm_ABALib* lib = openLib("ip.odb", kCountIps, 1);
    odbtest::Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    std::vector<std::string> found;
    for (const std::string& n : names(lib))
        if (n.find(".EIP:") != std::string::npos)
            found.push_back(n);
    ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(names(lib));
    const std::vector<float> v = whole(lib, found[0]);
    std::vector<float> want;
    for (int e = 1; e <= 2; e++)
        for (int sp = 1; sp <= 2; sp++)
            for (int ip = 1; ip <= 4; ip++)
                want.push_back((float)(100 * e + 10 * sp + ip));
    EXPECT_EQ(v, want);
}
} // namespace test_vdm_odbread

namespace test_vdm_odbread
{
// Section strains and curvatures of a shell take the layout of section
// forces and moments: the same values give the same eight components.
TEST_F(VdmOdbRead, SectionStrainsAreLaidOutAsSectionForces)
{
    Double d;
    FakeDatabase& db = plates(d, "sek.odb");
    const std::vector<float> f = {11, 12, 13, 14, 15}, m = {21, 22, 23};
    db.m_steps = {oneFrame(
        {out("SF", 3, {perElement(4, {1}, f, 5)}), out("SM", 3, {perElement(4, {1}, m, 3)}),
         out("SE", 3, {perElement(4, {1}, f, 5)}), out("SK", 3, {perElement(4, {1}, m, 3)})})};
    vdm_ABALib* lib = openLib("sek.odb", kPreferCentroid, 1);
    odbtest::Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    const std::vector<std::string> sfm = starting(lib, "SFM.E"), sek = starting(lib, "SEK.E");
    ASSERT_FALSE(sfm.empty());
    ASSERT_FALSE(sek.empty());
    const std::vector<float> forces = whole(lib, sfm[0]), strains = whole(lib, sek[0]);
    ASSERT_GE(forces.size(), 8u);
    // the single-precision resultant layout: forces 1, 2, 4 and 5 (the
    // fourth and fifth the transverse shears), moments 1 to 3
    EXPECT_EQ(std::vector<float>(forces.begin(), forces.begin() + 8),
              (std::vector<float>{11, 12, 14, 21, 22, 23, 15, 0}));
    EXPECT_EQ(strains, forces);
}
} // namespace test_vdm_odbread

namespace test_vdm_odbread
{
// A connector at the root of the assembly joins nodes of an instance: its
// element-nodal rows name those nodes by their labels in that instance.
TEST_F(VdmOdbRead, RootConnectorNodeValuesFindTheirInstanceNodes)
{
    Double d;
    FakeDatabase& db = plates(d, "root.odb");
    db.m_root.addElement(50, "CONN3D2", {3, 1}, {}, {"I1", "I1"});
    BulkBlock en;
    en.position = 2;
    en.instanceName = ""; // the root assembly
    en.elementLabels = {50, 50};
    en.nodeLabels = {1, 3};
    en.length = 2;
    en.numberOfElements = 1;
    en.width = 2;
    en.values = {10, 11, 30, 31};
    db.m_steps = {oneFrame({out("UVARM1", 2, {en}), out("UVARM2", 2, {})})};
    vdm_ABALib* lib = openLib("root.odb", 0, 1);
    odbtest::Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    std::vector<float> v;
    for (const std::string& n : starting(lib, "UNKNOWN.[UVARM1].EL"))
        if (n.find(".EL") != std::string::npos)
            v = whole(lib, n);
    ASSERT_GE(v.size(), 2u) << ::testing::PrintToString(names(lib));
    // one value a node, the connector's nodes in its own order: label 3,
    // then label 1
    EXPECT_EQ(std::vector<float>(v.end() - 2, v.end()), (std::vector<float>{30, 10}));
}
} // namespace test_vdm_odbread

namespace test_vdm_odbread
{
// With centroid values preferred, integration-point values (reduced to the
// centroid by the database) are read only when some element has no
// centroid value of its own; then they are read for every element.
TEST_F(VdmOdbRead, IntegrationPointsAreReadOnlyWhereACentroidValueIsMissing)
{
    struct Case
    {
        std::vector<int> centroidLabels;
        std::vector<float> centroidValues;
        std::vector<float> expect;
    };
    const Case cases[] = {
        {{1, 2}, {5, 6}, {5, 6}}, // every element has its centroid value
        {{1}, {5}, {9, 8}},       // element 2 needs its points
    };
    for (const Case& c : cases)
    {
        Double d;
        FakeDatabase& db = plates(d, "ipneed.odb");
        BulkBlock cen = perElement(4, c.centroidLabels, c.centroidValues, 1);
        BulkBlock ip = perElement(3, {1, 1, 2, 2}, {1, 2, 3, 4}, 1);
        ip.numberOfElements = 2;
        ip.integrationPoints = {1, 2, 1, 2};
        FakeStep st = oneFrame({out("UVARM1", 2, {cen, ip})});
        st.frames[0].subsets[{"UVARM1", 4}] = {perElement(4, {1, 2}, {9, 8}, 1)};
        db.m_steps = {st};
        vdm_ABALib* lib = openLib("ipneed.odb", kPreferCentroid, 1);
        odbtest::Closer closer{lib};
        ASSERT_EQ(vdm_ABALibError(lib), 0);
        const std::vector<std::string> e = starting(lib, "UNKNOWN.[UVARM1].E:");
        ASSERT_EQ(e.size(), 1u) << ::testing::PrintToString(names(lib));
        EXPECT_EQ(whole(lib, e[0]), c.expect) << c.centroidLabels.size();
    }
}

// The local axes of element-nodal rows go to the node each row names, as
// the values do, whatever order the rows come in.
TEST_F(VdmOdbRead, RotationAnglesAtElementNodesFollowTheRowsNodes)
{
    Double d;
    FakeDatabase& db = plates(d, "rotel.odb");
    BulkBlock en;
    en.position = 2;
    en.instanceName = "I1";
    en.elementLabels = {1, 1, 1, 1};
    en.nodeLabels = {4, 5, 2, 1}; // element 1's nodes are 1, 2, 5, 4
    en.length = 4;
    en.numberOfElements = 1;
    en.width = 6;
    en.values.assign(24, 1);
    en.localCsysWidth = 4;
    // about z by 40, 50, 20 and 10 degrees: ten times the node label
    for (int label : en.nodeLabels)
    {
        const double half = 10.0 * label * M_PI / 360.0;
        en.localCsys.insert(en.localCsys.end(), {0, 0, std::sin(half), std::cos(half)});
    }
    FakeStep st = oneFrame({out("S", 5, {en})});
    st.frames[0].subsets[{"S", 2}] = {en};
    db.m_steps = {st};
    vdm_ABALib* lib = openLib("rotel.odb", 0, 1);
    odbtest::Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    const std::vector<std::string> r = starting(lib, "ROT_ANG.EL");
    ASSERT_EQ(r.size(), 1u) << ::testing::PrintToString(names(lib));
    const std::vector<float> v = whole(lib, r[0]);
    ASSERT_GE(v.size(), 12u);
    const float expect[4] = {10, 20, 50, 40};
    for (int k = 0; k < 4; k++)
    {
        EXPECT_NEAR(v[(size_t)(3 * k)], 0, 1e-4) << k;
        EXPECT_NEAR(v[(size_t)(3 * k + 1)], 0, 1e-4) << k;
        EXPECT_NEAR(v[(size_t)(3 * k + 2)], expect[k], 1e-3) << k;
    }
}
} // namespace test_vdm_odbread

namespace test_vdm_odbread
{
// PARAMETER.INT.T value 11 says that some frame of the database was
// nonlinear; a later step of single increments does not take it back.
TEST_F(VdmOdbRead, NonlinearFramesStayMarkedAcrossLaterSteps)
{
    struct Case
    {
        int firstIncrement;
        bool firstNlgeom;
        int expect;
    };
    const Case cases[] = {{3, false, 1}, {1, true, 1}, {1, false, 0}};
    for (const Case& c : cases)
    {
        Double d;
        FakeDatabase& db = plates(d, "nl.odb");
        FakeStep load = oneFrame({out("U", 3, {nodal("I1", {1, 2, 3, 4, 5, 6}, 3)})});
        load.frames[0].info.incrementNumber = c.firstIncrement;
        load.info.nlgeom = c.firstNlgeom;
        FakeStep modes = oneFrame({out("U", 3, {nodal("I1", {1, 2, 3, 4, 5, 6}, 3)})});
        modes.info.name = "Modes";
        db.m_steps = {load, modes};
        vdm_ABALib* lib = openLib("nl.odb", 0, 1);
        odbtest::Closer closer{lib};
        ASSERT_EQ(vdm_ABALibError(lib), 0);
        const int ip = index(lib, "PARAMETER.INT.T");
        ASSERT_GE(ip, 0);
        std::vector<int> par((size_t)length(lib, ip), -5);
        vdm_ABALibReadDataset(lib, ip, par.data());
        EXPECT_EQ(par[11], c.expect) << c.firstIncrement << " " << c.firstNlgeom;
    }
}

// A contact dataset merges the outputs of its pairs behind the bare
// variable, which the frame does not hold: the pairs meet at node 2, where
// kind 1 keeps the value of larger magnitude and kind 3 adds; a read of
// another dataset afterwards still gets its values.
TEST_F(VdmOdbRead, ContactPairsSharingANodeCombine)
{
    BulkBlock pa = nodal("I1", {1, 2}, 1), pb = nodal("I1", {2, 5}, 1);
    pa.values = {5, -8};
    pb.values = {3, 2};
    BulkBlock fa = nodal("I1", {1, 2}, 3), fb = nodal("I1", {2, 5}, 3);
    fa.values = {1, 2, 3, 10, 20, 30};
    fb.values = {1, 1, 1, 4, 4, 4};
    struct Case
    {
        const char* name;
        std::vector<float> node1, node2, node5;
    };
    const Case cases[] = {
        {"PRES.[CONTACT].N:1", {5}, {-8}, {2}},                           // kind 1
        {"FORCE.[CONTACT,NORMAL].N:1", {1, 2, 3}, {11, 21, 31}, {4, 4, 4}}, // kind 3
    };
    Double d;
    FakeDatabase& db = plates(d, "pairs.odb");
    db.m_steps = {oneFrame({out("CPRESS   ASSEMBLY_PAIR-A", 2, {pa}),
                            out("CPRESS   ASSEMBLY_PAIR-B", 2, {pb}),
                            out("CNORMF   ASSEMBLY_PAIR-A", 3, {fa}),
                            out("CNORMF   ASSEMBLY_PAIR-B", 3, {fb}),
                            out("U", 3, {nodal("I1", {1, 2, 3, 4, 5, 6}, 3)})})};
    vdm_ABALib* lib = openLib("pairs.odb", 0, 1);
    odbtest::Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int i = index(lib, c.name);
        ASSERT_GE(i, 0) << ::testing::PrintToString(names(lib));
        // the dataset covers the nodes of its index list, in that list's order
        vdm_Library* l = nullptr;
        vdm_ABALibGetLibrary(lib, &l);
        vdm_Dataset* ds = nullptr;
        vdm_LibraryGetDataset(l, i, &ds);
        int at = 0, count = 0;
        vdm_DatasetSearchAttribute(ds, "Link.Index", 1, &at, &count);
        ASSERT_EQ(count, 1);
        vdm_Attribute* a = nullptr;
        vdm_DatasetGetAttribute(ds, at, &a);
        char link[256] = "";
        vdm_AttributeValue(a, link);
        const int li = index(lib, link);
        ASSERT_GE(li, 0) << link;
        std::vector<int> ids((size_t)length(lib, li), 0);
        vdm_ABALibReadDataset(lib, li, ids.data());
        ASSERT_EQ(ids, (std::vector<int>{1, 2, 5}));
        const std::vector<float> all = whole(lib, c.name);
        EXPECT_EQ(vdm_ABALibError(lib), 0);
        std::vector<float> want = c.node1;
        want.insert(want.end(), c.node2.begin(), c.node2.end());
        want.insert(want.end(), c.node5.begin(), c.node5.end());
        EXPECT_EQ(all, want);

        // columns 5 and 2: node 2 first, as pair A's rows meet it
        const int cols[2] = {5, 2};
        const size_t w = c.node1.size();
        std::vector<float> v(all.size(), -99);
        int64_t offsets[3] = {7, 7, 7};
        vdm_ABALibReadDatasetCols(lib, i, 2, cols, v.data(), offsets);
        EXPECT_EQ(vdm_ABALibError(lib), 0);
        EXPECT_EQ(offsets[0], (int64_t)w);
        EXPECT_EQ(offsets[1], 0);
        EXPECT_EQ(offsets[2], (int64_t)(2 * w));
        want = c.node2;
        want.insert(want.end(), c.node5.begin(), c.node5.end());
        want.resize(all.size(), 0);
        EXPECT_EQ(v, want);
    }
    const std::vector<float> u = whole(lib, "D.N:1");
    EXPECT_EQ(vdm_ABALibError(lib), 0);
    ASSERT_EQ(u.size(), 36u); // translations and rotations a node
    EXPECT_EQ(u[6], 21);
    EXPECT_EQ(u[32], 63);
}
} // namespace test_vdm_odbread
