// Output databases: steps, frames, field outputs and history outputs
// declared as result datasets, all through the in-memory backend of
// odb_double.h (no real database file exists here; the double is the
// source of every case).
#include "../kit_test_util.h"
#include "odb_test.h"
#include "vdm_abalib.h"
#include "vdm_abaresult.h"
#include "vdm_attribute.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_odb_impl.h"
#include "vis_sprop.h"
#include "vis_tcurve.h"
#include "vsy_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace test_vdm_odbsteps
{
using odbdouble::Double;
using odbdouble::FakeDatabase;
using odbdouble::FakeEntity;
using odbdouble::FakeFrame;
using odbdouble::FakeStep;
using vdm_odbapi::BulkBlock;
using vdm_odbapi::FieldOutput;
using vdm_odbapi::HistoryOutput;
using vdm_odbapi::HistoryRegion;

// Bits of the convention passed to the open, combined with |. The tests here show what each
// changes: which of S.E, S.EL and S.EIP get declared, whether the frame of increment 0 stays,
// whether later frames repeat the first one's datasets, and whether complex results take one
// dataset or two.
const int kPreferCentroid = 0x1000, kKeepIncrement0 = 0x2000, kSameFrames = 0x80000;
const int kInterleaved = 0x100000, kCountIps = 0x800, kSkipIp = 0x100;

using odbtest::Closer;

// one instance of two quadrilateral shells, nodes 1..6, elements 1 and 2
FakeDatabase& plates(Double& d, const char* path, const char* type = "S4R")
{
    // The reference points into the double, so d has to outlive every use of db and of a library
    // opened on its path.
    FakeDatabase& db = d.add(path, "prod x 2024");
    FakeEntity& inst = db.m_root.addInstance("I1");
    // Nodes 1 to 3 lie along y = 0 and nodes 4 to 6 above them along y = 1. Elements {1, 2, 5, 4}
    // and {2, 3, 6, 5} run counterclockwise and share the edge from 2 to 5. The connectivity is
    // fixed at four nodes whatever type is passed, so type has to name a four-node element.
    inst.addNode(1, 0, 0, 0).addNode(2, 1, 0, 0).addNode(3, 2, 0, 0);
    inst.addNode(4, 0, 1, 0).addNode(5, 1, 1, 0).addNode(6, 2, 1, 0);
    vdm_odbapi::SectionCategory cat;
    cat.name = "shell";
    inst.addElement(1, type, {1, 2, 5, 4}, cat).addElement(2, type, {2, 3, 6, 5}, cat);
    return db;
}

// Builds a block of element results from labels alone; no result values are filled in. The
// positions used in these tests are 3 for integration points, 4 for centroids, 5 for faces and 8
// for whole elements. An sp of -1 stands for a block without a section point.
BulkBlock elems(int position, std::vector<int> labels, int perElem = 1, int sp = -1)
{
    BulkBlock b;
    b.position = position;
    b.instanceName = "I1";
    for (int l : labels)
        for (int i = 0; i < perElem; i++)
        {
            // Labels are repeated per point and points count from 1: labels {1, 2} with perElem 4
            // give the labels 1 1 1 1 2 2 2 2 beside the points 1 2 3 4 1 2 3 4.
            b.elementLabels.push_back(l);
            b.integrationPoints.push_back(i + 1);
        }
    // The length counts rows and numberOfElements counts labels, so the block of two elements with
    // four points has 8 and 2. They agree only when perElem is 1.
    b.length = (int)b.elementLabels.size();
    b.numberOfElements = (int)labels.size();
    b.sectionPoint = sp;
    return b;
}

// Nodal counterpart of elems: position 1, one row per label.
BulkBlock nodes(std::vector<int> labels)
{
    BulkBlock b;
    b.position = 1;
    b.instanceName = "I1";
    b.nodeLabels = std::move(labels);
    // The size comes from b.nodeLabels because labels has just been moved from and no longer says
    // how many there were.
    b.length = (int)b.nodeLabels.size();
    return b;
}

// The type code goes with the shape of the data: 1 is used for a boolean, 2 for a scalar, 3 for a
// vector such as U and 6 for a tensor such as S. The description is derived from the name, so U
// gets "U description", which the Subtitle attribute is later compared with.
FieldOutput out(const std::string& name, int type, std::vector<BulkBlock> blocks,
                bool complex = false)
{
    FieldOutput o;
    o.name = name;
    o.description = name + " description";
    o.type = type;
    o.isComplex = complex;
    o.blocks = std::move(blocks);
    return o;
}

// The increment number decides whether the frame is passed over as increment 0. It is not the
// number seen in dataset names, which is the frame's position in its step. The value is a time or
// a frequency depending on the step, and the description can carry a buckling eigenvalue.
FakeFrame frame(int increment, float value, std::vector<FieldOutput> outputs,
                const std::string& description = "frame")
{
    FakeFrame f;
    f.info.incrementNumber = increment;
    f.info.frameValue = value;
    f.info.description = description;
    f.outputs = std::move(outputs);
    return f;
}

// total is the time at which the step begins, and frame values are added to it: 1.0 with a frame
// value of 0.25 gives a Time of 1.25.
FakeStep step(const std::string& name, const std::string& procedure, std::vector<FakeFrame> frames,
              double total = 0)
{
    FakeStep s;
    s.info.name = name;
    s.info.procedure = procedure;
    s.info.totalTime = total;
    s.frames = std::move(frames);
    return s;
}

// Adds readers for what an open has declared. They go through the library's public calls, so a
// test compares names, attributes and record fields instead of internal structures, except where
// it asks for the vdm_OdbState itself.
class VdmOdbSteps : public odbtest::Fixture
{
  protected:
    vdm_ABALib* open(const char* path, int convention = 0) { return openLib(path, convention, 1); }
    // Finds a dataset by its full name. The position in names(lib) is used as the library's
    // zero-based dataset index, so names has to list them in library order. A name that is not
    // there gives null, and callers assert on that before reading from the result.
    static vdm_Dataset* dataset(vdm_ABALib* lib, const std::string& name)
    {
        vdm_Library* l = nullptr;
        vdm_ABALibGetLibrary(lib, &l);
        const std::vector<std::string> v = names(lib);
        auto it = std::find(v.begin(), v.end(), name);
        if (it == v.end())
            return nullptr;
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(l, (int)(it - v.begin()), &d);
        return d;
    }
    // Text of an attribute. The two bracketed answers let a test state that an attribute is
    // absent, as with "Link.Index" on a dataset covering all nodes, and let a wrong type show up
    // as a readable mismatch.
    static std::string text(vdm_Dataset* d, const char* att)
    {
        int index = 0, count = 0;
        vdm_DatasetSearchAttribute(d, att, 1, &index, &count);
        if (count == 0)
            return "<none>";
        vdm_Attribute* a = nullptr;
        vdm_DatasetGetAttribute(d, index, &a);
        // The type has to be checked before the value is fetched, since vdm_AttributeValue writes
        // into a character buffer here and numeric data would be read back as a string.
        if (a->type != 3)
            return "<not text>";
        char buf[1024] = "";
        vdm_AttributeValue(a, buf);
        return buf;
    }
    // First value of a numeric attribute. A missing one gives NAN, which compares unequal to
    // everything, so an EXPECT_EQ on it fails; a test that wants the attribute absent uses
    // std::isnan.
    static float number(vdm_Dataset* d, const char* att)
    {
        int index = 0, count = 0;
        vdm_DatasetSearchAttribute(d, att, 1, &index, &count);
        if (count == 0)
            return NAN;
        vdm_Attribute* a = nullptr;
        vdm_DatasetGetAttribute(d, index, &a);
        float v[4] = {NAN};
        vdm_AttributeValue(a, v);
        return v[0];
    }
    // The object behind a dataset is untyped, so the cast holds only for datasets declared with a
    // result record. Index and time-axis datasets should not be passed without checking that they
    // have one.
    static vdm_ABAResult* record(vdm_Dataset* d)
    {
        void* o = nullptr;
        vdm_DatasetGetObject(d, &o);
        return (vdm_ABAResult*)o;
    }
    // The fields of a record that the tests compare, gathered so that one call to vdm_ABAResultInq
    // serves them all. A section of -4 marks a result with section points and 0 one without.
    struct Def
    {
        int step, frame, kind, section, variable, components;
    };
    static Def def(vdm_Dataset* d)
    {
        Def r{};
        void* link = nullptr;
        int reserved1 = 0, reserved2 = 0;
        vdm_ABAResultInq(record(d), &r.step, &link, &r.frame, &r.kind, &r.section, &r.variable,
                         &reserved1, &r.components, &reserved2);
        return r;
    }
    // the variable entries of a record: name and first component
    static std::vector<std::pair<std::string, int>> vars(vdm_Dataset* d)
    {
        std::vector<std::pair<std::string, int>> v;
        int n = 0;
        vdm_ABAResultNumVar(record(d), &n);
        // Entries are numbered from 1 up to and including n.
        for (int i = 1; i <= n; i++)
        {
            char name[256];
            int first = 0, vk = 0, ck = 0;
            vdm_ABAResultGetVar(record(d), i, name, &first, &vk, &ck);
            v.push_back({name, first});
        }
        return v;
    }
    // Total number of values in the dataset, not rows: U with six components at six nodes gives
    // 36.
    static int64_t length(vdm_Dataset* d)
    {
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DatasetInq(d, name, &lrec, &nrow, &ncol, &type);
        return lrec;
    }
    static int dataType(vdm_Dataset* d)
    {
        int t = 0;
        vdm_DatasetType(d, &t);
        return t;
    }
};

TEST_F(VdmOdbSteps, ProceduresGiveSolutionTypesAndClassifications)
{
    // The expected codes per procedure. sproptype is read from the solution property, the other
    // four from the step's class.
    struct Case
    {
        const char* procedure;
        int sproptype, analysis, solution, global, eigen;
    };
    // in this order, so the unknown procedure follows the buckling step
    const Case cases[] = {
        {"*STATIC", 1, 1, 1, 0, 0},
        {"*MODAL DYNAMIC", 6, 1, 4, 3, 0},
        {"*STEADY STATE DYNAMICS", 1, 1, 6, 2, 0},
        {"*COMPLEX FREQUENCY", 2, 1, 2, 2, 2},
        {"*HEAT TRANSFER, STEADY STATE", 1, 2, 1, 0, 0},
        {"*DYNAMIC, EXPLICIT", 4, 1, 4, 3, 0},
        {"*BUCKLE", 3, 1, 3, 1, 1},
        {"*ANNEAL", 1, 1, 3, 1, 1},
        {"*COUPLED TEMP-DISPLACEMENT", 1, 1, 3, 1, 1},
        {"*SOILS, CONSOLIDATION", 1, 1, 3, 1, 1},
        {"*FREQUENCY", 2, 1, 2, 2, 2},
        {"*GEOSTATIC", 1, 1, 1, 0, 0},
    };
    Double d;
    FakeDatabase& db = plates(d, "cls.odb");
    for (const Case& c : cases)
        db.m_steps.push_back(step(c.procedure, c.procedure, {}));
    // The flag is set on the *STATIC step, whose expected property type is still 1, the same as
    // for *GEOSTATIC, which does not have it.
    db.m_steps[0].info.nlgeom = true;
    vdm_ABALib* lib = open("cls.odb");
    // Declared after d, so it is destroyed first and the library is dealt with while the double
    // still exists.
    Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    vdm_OdbState* s = vdm_odbState(lib);
    // Asserted and not just expected, because the loop below uses the size of stepClasses to index
    // cases.
    ASSERT_EQ(s->stepClasses.size(), sizeof cases / sizeof cases[0]);
    for (size_t i = 0; i < s->stepClasses.size(); i++)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.procedure);
        const vdm_OdbStepClass& k = s->stepClasses[i];
        // *ANNEAL, *COUPLED TEMP-DISPLACEMENT and *SOILS, CONSOLIDATION expect the 3, 1, 1 of the
        // *BUCKLE step before them: solution, global and eigen carry over from step to step until
        // a known procedure sets them again, as *FREQUENCY does with 2, 2, 2. The property type
        // does not carry over and is 1 for all three.
        EXPECT_EQ(k.analysis, c.analysis);
        EXPECT_EQ(k.solution, c.solution);
        EXPECT_EQ(k.global, c.global);
        EXPECT_EQ(k.eigen, c.eigen);
        void* v = nullptr;
        // The list is keyed by step number from 1, while stepClasses is indexed from 0.
        vsy_ListLookup(s->sprops, (int)i + 1, &v);
        ASSERT_NE(v, nullptr);
        int type = 0;
        vis_SPropInq((vis_SProp*)v, &type);
        EXPECT_EQ(type, c.sproptype);
    }
    // the solution properties are declared at the end of the open
    EXPECT_TRUE(has(lib, "SOLN.TYPE.T"));
    EXPECT_EQ(s->numSteps, 12);
}

TEST_F(VdmOdbSteps, VariableNamesGiveKitPrefixesLayoutsAndTexts)
{
    // One name and what the lookup makes of it. For a name with no table row only prefix and text
    // are compared; the other numbers are placeholders in those cases.
    struct Case
    {
        const char* name;
        bool row; // found in the table
        int prefix, ncomp, first, valuekind, contact;
        const char* text;
        std::vector<int> quals;
    };
    // Covers the ways a name is cut down before matching. A trailing _OUTPUT is dropped and adds
    // "Filtered", unless nothing would be left, and text after a blank is ignored for the match,
    // so "S  extra" finds S. Names with no row get prefix 47 when they begin with SDV and 28
    // otherwise. Blanks, colons and periods become underscores, so "FV 1: x.y" turns into
    // "FV_1__x_y".
    const Case cases[] = {
        {"U", true, 1, 6, 1, 3, -1, "", {}},
        {"UR", true, 1, 6, 4, 3, -1, "", {}},
        {"NFORC3", true, 145, 6, 3, 1, 0, "", {}},
        {"NT11", true, 15, 1, 1, 1, 0, "", {}},
        {"NT12", true, 15, 1, 1, 1, 0, "NT12", {}},
        {"PEEQ", true, 30, 1, 1, 0, 0, "", {33, 34}},
        {"LE_OUTPUT", true, 30, 6, 1, 0, 0, "Filtered", {43}},
        {"VVF_OUTPUT", true, 69, 1, 1, 1, 0, "Volume,Filtered", {}},
        {"S  extra", true, 35, 6, 1, 0, 0, "", {}},
        {"CPRESS   ASSEMBLY_CP-1", true, 19, 1, 1, 1, 1, "", {63}},
        {"_OUTPUT", false, 28, 0, 0, 0, 0, "_OUTPUT", {}},
        {"SDV12", false, 47, 0, 0, 0, 0, "SDV12", {}},
        {"UVARM1", false, 28, 0, 0, 0, 0, "UVARM1", {}},
        {"FV 1: x.y", false, 28, 0, 0, 0, 0, "FV_1__x_y", {}},
        {"SF", true, 94, 8, 1, 0, -1, "", {}},
        {"SM", true, 94, 8, 4, 0, -1, "", {}},
        {"SDV", false, 47, 0, 0, 0, 0, "SDV", {}},
    };
    int nrows = 0;
    const vdm_OdbVariable* rows = vdm_odbVariableTable(&nrows);
    // The row count is pinned, so adding or removing a table row means changing this number too.
    EXPECT_EQ(nrows, 102);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Preset to "x" so that a lookup which leaves the buffer alone is told apart from one that
        // writes an empty text.
        char text[81] = "x";
        const int r = vdm_odb_LookupVariable(c.name, text);
        // Asserted because a negative result must not reach rows[r] below.
        ASSERT_EQ(r >= 0, c.row);
        int prefix = 0;
        if (c.row)
        {
            const vdm_OdbVariable& v = rows[r];
            prefix = v.prefix;
            EXPECT_EQ(v.ncomp, c.ncomp);
            EXPECT_EQ(v.first, c.first);
            EXPECT_EQ(v.valuekind, c.valuekind);
            EXPECT_EQ(v.contact, c.contact);
            std::vector<int> q;
            // Unused qualifier slots are negative. They are left out so that the comparison sees
            // just the filled ones, in table order.
            for (int k : v.qual)
                if (k >= 0)
                    q.push_back(k);
            EXPECT_EQ(q, c.quals);
        }
        else
            vdm_odb_UnknownVariable(c.name, text, &prefix);
        EXPECT_EQ(prefix, c.prefix);
        EXPECT_STREQ(text, c.text);
    }
    char text[81];
    int prefix = 0;
    vdm_odb_UnknownVariable("S, Extrap. Averaged", text, &prefix);
    // Averaged extrapolated output is marked with a prefix of -1 and so has no result name of its
    // own.
    EXPECT_EQ(prefix, -1);
    // a long unknown name keeps its first twenty characters
    vdm_odb_UnknownVariable("ABCDEFGHIJKLMNOPQRSTUVWXYZ", text, &prefix);
    EXPECT_STREQ(text, "ABCDEFGHIJKLMNOPQRST");
}

TEST_F(VdmOdbSteps, RecordsKeepTheirEntriesInOrderWithTheContactRule)
{
    vdm_ABAResult* r = vdm_ABAResultBegin();
    ASSERT_NE(r, nullptr);
    // The arguments follow the order in which vdm_ABAResultInq returns them: step 3, no link,
    // frame 2, kind 2000, section -4, variable 7, a reserved value, six components and another
    // reserved value.
    vdm_ABAResultDef(r, 3, nullptr, 2, 2000, -4, 7, 0, 6, 0);
    for (int i = 1; i <= 7; i++)
        vdm_ABAResultAddVar(r, ("V" + std::to_string(i)).c_str(), i, 0, 0);
    // A name of 300 characters is kept to its first 254, which with the terminator fits the
    // 256-byte buffers that callers hand to vdm_ABAResultGetVar.
    vdm_ABAResultAddVar(r, std::string(300, 'L').c_str(), 1, 0, 0);
    // The last argument marks a contact variable. The first pair brings in an extra entry with the
    // bare name CSHEAR1 ahead of it, and the second pair finds that entry present and adds only
    // itself, so seven, one and three entries make eleven.
    vdm_ABAResultAddVar(r, "CSHEAR1  PAIR-A", 1, 1, 1);
    vdm_ABAResultAddVar(r, "CSHEAR1  PAIR-B", 1, 1, 1);
    std::vector<std::string> got;
    int n = 0;
    vdm_ABAResultNumVar(r, &n);
    for (int i = 1; i <= n; i++)
    {
        char name[256];
        int f = 0, vk = 0, ck = 0;
        vdm_ABAResultGetVar(r, i, name, &f, &vk, &ck);
        got.push_back(name);
    }
    const std::vector<std::string> want = {"V1",
                                           "V2",
                                           "V3",
                                           "V4",
                                           "V5",
                                           "V6",
                                           "V7",
                                           std::string(254, 'L'),
                                           "CSHEAR1",
                                           "CSHEAR1  PAIR-A",
                                           "CSHEAR1  PAIR-B"};
    EXPECT_EQ(got, want);

    vdm_ABAResult* c = vdm_ABAResultBegin();
    vdm_ABAResult* q = vdm_ABAResultBegin();
    vdm_ABAResultAddVar(c, "CPRESS   PAIR", 1, 1, 1);
    vdm_ABAResultNumVar(c, &n);
    EXPECT_EQ(n, 2); // the bare variable, then the pair
    // Length and complex code are given distinctive values to see which of them a copy takes over:
    // the complex code 3 does, the length 99 does not.
    vdm_ABAResultSetLength(c, 99);
    vdm_ABAResultSetComplex(c, 3);
    vdm_ABAResultCopy(q, 5, c);
    vdm_ABAResultNumVar(q, &n);
    EXPECT_EQ(n, 3); // the bare entry passes the rule again
    // Starts at -1 so that the expected 0 shows the call has written it.
    int64_t len = -1;
    vdm_ABAResultGetLength(q, &len);
    EXPECT_EQ(len, 0);
    int code = 0;
    vdm_ABAResultGetComplex(q, &code);
    EXPECT_EQ(code, 3);
    // These records were never handed to a library, so the test has to end all three itself.
    vdm_ABAResultEnd(q);
    vdm_ABAResultEnd(c);
    vdm_ABAResultEnd(r);
}

TEST_F(VdmOdbSteps, FieldOutputsAreNamedByLocation)
{
    // One convention and the dataset names that must and must not result from it. A fresh database
    // is built per case, so nothing carries over between conventions.
    struct Case
    {
        const char* what;
        int convention;
        std::vector<const char*> want, absent;
    };
    const Case cases[] = {
        {"nodes and element nodes", 0, {"D.N:1:1", "S.EL:1:1"}, {"S.EIP:1:1", "S.E:1:1"}},
        {"with integration point counts", kCountIps, {"S.EL:1:1", "S.EIP:1:1"}, {"S.E:1:1"}},
        {"centroid preferred", kCountIps | kPreferCentroid, {"S.E:1:1", "S.EIP:1:1"}, {"S.EL:1:1"}},
        {"integration points skipped",
         kCountIps | kSkipIp,
         {"D.N:1:1"},
         {"S.EL:1:1", "S.EIP:1:1", "S.E:1:1"}},
        {"increment 0 kept", kKeepIncrement0, {"D.N:1", "D.N:1:1"}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Double d;
        FakeDatabase& db = plates(d, "loc.odb");
        FieldOutput u = out("U", 3, {nodes({1, 2, 3, 4, 5, 6})});
        FieldOutput s = out("S", 6, {elems(3, {1, 2}, 4)});
        // IVOL is a scalar at the same element points as S and comes along in the same frame. The
        // expectations below concern the names made from S and U.
        FieldOutput ivol = out("IVOL", 2, {elems(3, {1, 2}, 4)});
        // U is in both frames and S only in the second, so a dataset D.N:1 can come from nothing
        // but the frame of increment 0.
        db.m_steps = {step("Load", "*STATIC", {frame(0, 0, {u}), frame(1, 1, {u, s, ivol})})};
        vdm_ABALib* lib = open("loc.odb", c.convention);
        Closer closer{lib};
        ASSERT_EQ(vdm_ABALibError(lib), 0);
        for (const char* n : c.want)
            EXPECT_TRUE(has(lib, n)) << n;
        for (const char* n : c.absent)
            EXPECT_FALSE(has(lib, n)) << n;
        // six components at two elements of four nodes and four points
        const std::pair<const char*, int64_t> sizes[] = {
            {"S.EL:1:1", 48}, {"S.EIP:1:1", 48}, {"S.E:1:1", 12}, {"D.N:1:1", 36}};
        // Which of these exist depends on the convention, so sizes are compared for the ones
        // present; the want list above already covers missing ones. S.EL and S.EIP hold 6 * 2 * 4
        // = 48 values, S.E 6 * 2 = 12, and D.N 6 * 6 = 36 although U itself has three components.
        for (const auto& z : sizes)
            if (has(lib, z.first))
            {
                EXPECT_EQ(length(dataset(lib, z.first)), z.second) << z.first;
            }
        if (!(c.convention & kKeepIncrement0))
        {
            // With increment 0 passed over, the one name beginning with D.N:1 is D.N:1:1. Were
            // D.N:1 declared as well, the count would be 2.
            EXPECT_TRUE(starting(lib, "D.N:1").size() == 1);
        }
    }
}

TEST_F(VdmOdbSteps, AStaticDatabaseEndToEnd)
{
    Double d;
    FakeDatabase& db = plates(d, "static.odb");
    db.m_title = "Bracket";
    FieldOutput u = out("U", 3, {nodes({1, 2, 3, 4, 5, 6})});
    FieldOutput ur = out("UR", 3, {nodes({1, 2, 3, 4, 5, 6})});
    FieldOutput s = out("S", 6, {elems(4, {1, 2})});
    FieldOutput sf = out("SF", 3, {elems(4, {1, 2})});
    FieldOutput sm = out("SM", 3, {elems(4, {1, 2})});
    // Covers two of the six nodes, which forces an index dataset; the outputs on all nodes need
    // none.
    FieldOutput partial = out("RF", 3, {nodes({2, 5})});
    FieldOutput boolean = out("STATUSXFEM", 1, {elems(4, {1})});
    FieldOutput unknown = out("UVARM1", 2, {elems(4, {1, 2})});
    // Preload begins at 0 and Load at 1.0. The single frame of Load has increment number 1 and is
    // therefore kept, though it stands first in its list.
    db.m_steps = {
        step("Preload", "*STATIC",
             {frame(0, 0, {u}), frame(1, 0.5f, {u, ur, s, sf, sm, partial, boolean, unknown})}, 0),
        step("Load", "*STATIC", {frame(1, 0.25f, {u})}, 1.0),
    };
    db.m_steps[0].info.description = "first load";
    vdm_ABALib* lib = open("static.odb", kPreferCentroid);
    Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);

    // U and UR end in one dataset, the second entry starting at component 4
    vdm_Dataset* dn = dataset(lib, "D.N:1:1");
    ASSERT_NE(dn, nullptr);
    EXPECT_EQ(starting(lib, "D.N:1:1").size(), 1u);
    EXPECT_EQ(vars(dn), (std::vector<std::pair<std::string, int>>{{"U", 1}, {"UR", 4}}));
    Def k = def(dn);
    EXPECT_EQ(k.kind, 3000);
    EXPECT_EQ(k.step, 1);
    EXPECT_EQ(k.frame, 1);
    EXPECT_EQ(k.components, 6);
    // Where several outputs share a dataset, the descriptive attributes come from the first one,
    // here U and not UR.
    EXPECT_EQ(text(dn, "DataSource"), "U");
    EXPECT_EQ(text(dn, "Title"), "Bracket");
    EXPECT_EQ(text(dn, "Subtitle"), "U description");
    EXPECT_EQ(text(dn, "Label"), "Preload");
    EXPECT_EQ(text(dn, "Label1"), "first load");
    EXPECT_EQ(text(dn, "Sublabel"), "frame");
    // Exact comparison is fine because 0.5, like the 1.25 and 0.25 below, has an exact binary
    // form.
    EXPECT_EQ(number(dn, "Time"), 0.5f);
    EXPECT_EQ(number(dn, "StepTime"), 0.5f);
    // All six nodes are covered, so the values follow the model's own node order and no index is
    // linked.
    EXPECT_EQ(text(dn, "Link.Index"), "<none>");
    EXPECT_EQ(length(dn), 36);

    // the second step's times start from its total time
    vdm_Dataset* d2 = dataset(lib, "D.N:2"); // frame 0 keeps no frame id
    ASSERT_NE(d2, nullptr);
    EXPECT_EQ(number(d2, "Time"), 1.25f);
    EXPECT_EQ(number(d2, "StepTime"), 0.25f);
    EXPECT_EQ(text(d2, "Label1"), "<none>");

    // SF and SM: one section-force dataset with two entries
    vdm_Dataset* sfm = dataset(lib, "SFM.E:1:1");
    ASSERT_NE(sfm, nullptr);
    EXPECT_EQ(vars(sfm), (std::vector<std::pair<std::string, int>>{{"SF", 1}, {"SM", 4}}));
    EXPECT_EQ(def(sfm).kind, 2000);
    vdm_Dataset* se = dataset(lib, "S.E:1:1");
    ASSERT_NE(se, nullptr);
    // The blocks have no section point, so the record is an unsectioned one even on a shell.
    EXPECT_EQ(def(se).section, 0);

    // a nodal block on part of the nodes gets an index of what it covers
    vdm_Dataset* rf = dataset(lib, "R.N:1:1");
    ASSERT_NE(rf, nullptr);
    EXPECT_EQ(text(rf, "Link.Index"), "INDX.NODE.T:1");
    EXPECT_TRUE(has(lib, "INDX.NODE.T:1"));
    // Two covered nodes with six components each. The record's own length has to be the same 12,
    // since the dataset and the record are separate places where the size is kept.
    EXPECT_EQ(length(rf), 2 * 6);
    int64_t rl = 0;
    vdm_ABAResultGetLength(record(rf), &rl);
    EXPECT_EQ(rl, 12);

    // a scalar of no known row is an unknown result; a boolean is no result
    EXPECT_TRUE(has(lib, "UNKNOWN.[UVARM1].E:1:1"));
    EXPECT_TRUE(starting(lib, "UNKNOWN.[STATUSXFEM]").empty());
    // frame 0 of each step is passed over
    EXPECT_TRUE(starting(lib, "D.N:1:").size() == 1 && starting(lib, "D.N:1").size() == 1);
    EXPECT_TRUE(has(lib, "SOLN.TYPE.T"));
}

TEST_F(VdmOdbSteps, AFrequencyDatabaseEndToEnd)
{
    Double d;
    FakeDatabase& db = plates(d, "freq.odb");
    FieldOutput u = out("U", 3, {nodes({1, 2, 3, 4, 5, 6})});
    FakeStep modes =
        step("Modes", "*FREQUENCY", {frame(0, 0, {u}), frame(1, 12.5f, {u}), frame(2, 30, {u})});
    // With domain 1 the frame value counts as a frequency: frame 2 gets Frequency 30 and a Time of
    // 0, and no StepTime at all.
    modes.info.domain = 1;
    // The frame value is 0 on purpose. The load factor has to come out of the description, where
    // 2.5E+01 reads as 25.
    FakeStep buckle = step("Buckle", "*BUCKLE", {frame(1, 0, {u}, "Mode 1: EigenValue = 2.5E+01")});
    db.m_steps = {modes, buckle};
    vdm_ABALib* lib = open("freq.odb");
    Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    vdm_Dataset* m2 = dataset(lib, "D.N:1:2");
    ASSERT_NE(m2, nullptr);
    EXPECT_EQ(number(m2, "Frequency"), 30.0f);
    EXPECT_EQ(number(m2, "Time"), 0.0f);
    EXPECT_EQ(text(m2, "Category"), "Vibration");
    EXPECT_TRUE(std::isnan(number(m2, "StepTime")));
    vdm_Dataset* b = dataset(lib, "D.N:2");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(number(b, "LoadFactor"), 25.0f);
    EXPECT_EQ(text(b, "Category"), "Buckling");
}

TEST_F(VdmOdbSteps, AComplexDatabaseEndToEnd)
{
    // The same frame is opened in both layouts. Apart, the real part keeps the plain name and the
    // imaginary part gets an extra .I; interleaved, the plain name holds both parts with a complex
    // data type.
    for (bool interleaved : {false, true})
    {
        SCOPED_TRACE(interleaved);
        Double d;
        FakeDatabase& db = plates(d, "cplx.odb");
        FieldOutput u = out("U", 3, {nodes({1, 2, 3, 4, 5, 6})}, true);
        FieldOutput s = out("S", 6, {elems(4, {1, 2})}, true);
        FakeStep ss =
            step("SSD", "*STEADY STATE DYNAMICS", {frame(0, 0, {}), frame(1, 50, {u, s})});
        ss.info.domain = 1;
        db.m_steps = {ss};
        vdm_ABALib* lib = open("cplx.odb", kPreferCentroid | (interleaved ? kInterleaved : 0));
        Closer closer{lib};
        ASSERT_EQ(vdm_ABALibError(lib), 0);
        vdm_Dataset* re = dataset(lib, "S.E:1:1");
        ASSERT_NE(re, nullptr);
        int code = -1;
        vdm_ABAResultGetComplex(record(re), &code);
        // Code 0 is expected in both layouts, so it does not tell a real part from an interleaved
        // dataset; the data type and the Complex attribute do.
        EXPECT_EQ(code, 0);
        if (interleaved)
        {
            EXPECT_FALSE(has(lib, "S.I.E:1:1"));
            EXPECT_EQ(dataType(re), SYS_COMPLEX);
            EXPECT_EQ(text(re, "Complex"), "RealImaginary");
        }
        else
        {
            vdm_Dataset* im = dataset(lib, "S.I.E:1:1");
            ASSERT_NE(im, nullptr);
            vdm_ABAResultGetComplex(record(im), &code);
            EXPECT_EQ(code, 1);
            EXPECT_EQ(text(re, "Complex"), "Real");
            // The link leads from the real part to the imaginary one by dataset name, so a change
            // to the naming has to reach the attribute as well.
            EXPECT_EQ(text(re, "Link.Complex"), "S.I.E:1:1");
            EXPECT_EQ(text(im, "Complex"), "Imaginary");
            EXPECT_TRUE(has(lib, "D.I.N:1:1"));
            EXPECT_EQ(dataType(re), SYS_SINGLE);
        }
        EXPECT_TRUE(has(lib, "D.N:1:1"));
        EXPECT_EQ(number(re, "Frequency"), 50.0f);
    }
}

TEST_F(VdmOdbSteps, SectionPointsDecideTheSectionLink)
{
    struct Case
    {
        const char* what;
        const char* type;
        std::vector<int> sps; // one block per section point
        bool category;        // the shell's category has section points
        bool sectioned;
    };
    // The rule differs by element family. A beam needs two different section points among its
    // blocks, so {-1, 3} is sectioned but {-1, -1} and {3} are not. A shell needs both a point on
    // the block and points listed in its category. For a solid a point on the block is enough.
    const Case cases[] = {
        {"beam, -1 and 3", "B31", {-1, 3}, false, true},
        {"beam, -1 only", "B31", {-1, -1}, false, false},
        {"beam, one point", "B31", {3}, false, false},
        {"shell with points", "S4R", {1}, true, true},
        {"shell without points", "S4R", {1}, false, false},
        {"shell, none", "S4R", {-1}, true, false},
        {"solid, point 1", "C3D8", {1}, false, true},
        {"solid, none", "C3D8", {-1}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Double d;
        FakeDatabase& db = d.add("sec.odb", "prod x 2024");
        FakeEntity& inst = db.m_root.addInstance("I1");
        vdm_odbapi::SectionCategory cat;
        cat.name = "c";
        if (c.category)
            cat.sectionPoints = {"fraction = -1.0", "fraction = 1.0"};
        if (std::string(c.type) == "B31")
        {
            inst.addNode(1, 0, 0, 0).addNode(2, 1, 0, 0).addNode(3, 2, 0, 0);
            inst.addElement(1, c.type, {1, 2}, cat).addElement(2, c.type, {2, 3}, cat);
        }
        else if (std::string(c.type) == "S4R")
        {
            inst.addNode(1, 0, 0, 0).addNode(2, 1, 0, 0).addNode(3, 1, 1, 0).addNode(4, 0, 1, 0);
            // Both elements lie on the same nodes. The section decision rests on type, category
            // and blocks, so the geometry can stay minimal.
            inst.addElement(1, c.type, {1, 2, 3, 4}, cat).addElement(2, c.type, {1, 2, 3, 4}, cat);
        }
        else
        {
            // The bits of i give the corners of a unit cube: i = 5 makes node 6 at (1, 0, 1). In
            // this numbering node 3 is (0, 1, 0) and node 4 is (1, 1, 0), which is why the
            // connectivity lists 4 before 3 and 8 before 7 to go round the faces.
            for (int i = 0; i < 8; i++)
                inst.addNode(i + 1, (float)(i & 1), (float)((i >> 1) & 1), (float)(i >> 2));
            inst.addElement(1, c.type, {1, 2, 4, 3, 5, 6, 8, 7}, cat);
            inst.addElement(2, c.type, {1, 2, 4, 3, 5, 6, 8, 7}, cat);
        }
        std::vector<BulkBlock> blocks;
        for (int sp : c.sps)
            blocks.push_back(elems(4, {1, 2}, 1, sp));
        db.m_steps = {step("S", "*STATIC", {frame(0, 0, {}), frame(1, 1, {out("S", 6, blocks)})})};
        vdm_ABALib* lib = open("sec.odb", kPreferCentroid);
        Closer closer{lib};
        ASSERT_EQ(vdm_ABALibError(lib), 0);
        vdm_Dataset* ds = dataset(lib, "S.E:1:1");
        ASSERT_NE(ds, nullptr);
        // -4 stands for a sectioned record and 0 for an unsectioned one.
        EXPECT_EQ(def(ds).section, c.sectioned ? -4 : 0);
    }
}

TEST_F(VdmOdbSteps, RotationAnglesAcrossStepsAndFramesReplayedWithSameFrames)
{
    Double d;
    FakeDatabase& db = plates(d, "rot.odb");
    // local systems turned 90 degrees about z: not the element systems
    BulkBlock b = elems(4, {1, 2});
    b.localCsysWidth = 4;
    // One quaternion per element, four numbers each with the scalar part last. Half of 90 degrees
    // is 45, whose sine and cosine are both sqrt(0.5), on the z and the scalar slot.
    b.localCsys = {0, 0, std::sqrt(0.5), std::sqrt(0.5), 0, 0, std::sqrt(0.5), std::sqrt(0.5)};
    FieldOutput s = out("S", 6, {b});
    FieldOutput u = out("U", 3, {nodes({1, 2, 3, 4, 5, 6})});
    FakeFrame f1 = frame(1, 0.1f, {s, u});
    // Keyed by output name and position, with the same block as in the output itself, so both ways
    // of reaching S in this frame agree on the local systems.
    f1.subsets[{"S", 4}] = {b};
    FakeFrame f2 = frame(2, 0.2f, {u}, "second");
    FakeFrame f3 = frame(3, 0.3f, {}, "third");
    // Frame f2 has no S and f3 has no outputs at all. Datasets for S in frames 2 and 3 of step B
    // can therefore come only from replaying its frame 1.
    db.m_steps = {step("A", "*STATIC", {frame(0, 0, {}), f1}, 0),
                  step("B", "*STATIC", {frame(0, 0, {}), f1, f2, f3}, 10)};

    for (bool same : {false, true})
    {
        SCOPED_TRACE(same);
        vdm_ABALib* lib = open("rot.odb", kPreferCentroid | (same ? kSameFrames : 0));
        Closer closer{lib};
        ASSERT_EQ(vdm_ABALibError(lib), 0);
        vdm_Dataset* a = dataset(lib, "S.E:1:1");
        ASSERT_NE(a, nullptr);
        // Rotation-angle datasets are numbered through the whole database and not per step: 1
        // belongs to step A, 2 to frame 1 of step B.
        EXPECT_EQ(text(a, "Link.RotAng"), "ROT_ANG.E:1");
        vdm_Dataset* r1 = dataset(lib, "ROT_ANG.E:1");
        ASSERT_NE(r1, nullptr);
        EXPECT_EQ(def(r1).kind, -4);
        EXPECT_EQ(def(r1).components, 3);
        // its entity group went with its frame
        vis_Group* g = reinterpret_cast<vis_Group*>(1);
        vdm_ABAResultGetGroup(record(r1), &g);
        EXPECT_EQ(g, nullptr);
        vdm_Dataset* b0 = dataset(lib, "S.E:2:1");
        ASSERT_NE(b0, nullptr);
        EXPECT_EQ(text(b0, "Link.RotAng"), "ROT_ANG.E:2");
        EXPECT_TRUE(has(lib, "ROT_ANG.E:2"));
        if (!same)
        {
            EXPECT_FALSE(has(lib, "S.E:2:2"));
            continue;
        }
        // frames 2 and 3 of step B repeat frame 1's datasets, with their own
        // ids, times and rotation-angle names, whatever their outputs
        for (int f : {2, 3})
        {
            SCOPED_TRACE(f);
            vdm_Dataset* r = dataset(lib, "S.E:2:" + std::to_string(f));
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(def(r).frame, f);
            // Compared with a tolerance in the last places, because 10.2 and 10.3 have no exact
            // float form.
            EXPECT_FLOAT_EQ(number(r, "Time"), 10.0f + (f == 2 ? 0.2f : 0.3f));
            // The numbering goes on from step B's first frame, which has 2, so frame 2 links to
            // ROT_ANG.E:3 and frame 3 to ROT_ANG.E:4.
            EXPECT_EQ(text(r, "Link.RotAng"), "ROT_ANG.E:" + std::to_string(f + 1));
            EXPECT_TRUE(has(lib, "ROT_ANG.E:" + std::to_string(f + 1)));
            EXPECT_EQ(text(r, "Sublabel"), f == 2 ? "second" : "third");
            EXPECT_TRUE(has(lib, "D.N:2:" + std::to_string(f)));
        }
        vdm_ABALibClose(lib);
    }
}

// Pairs are abscissa and value. conj holds the imaginary parts at the same abscissas, and leaving
// it empty makes a real history.
HistoryOutput hist(const std::string& name, std::vector<std::pair<float, float>> data,
                   std::vector<std::pair<float, float>> conj = {})
{
    HistoryOutput o;
    o.name = name;
    o.description = name + " history";
    o.data = std::move(data);
    o.conjugateData = std::move(conj);
    return o;
}

// The label is stored as both node and element label, and the position tells which one counts: 1
// is a node, 3 an integration point of an element, 11 the whole model.
HistoryRegion region(int position, int label, std::vector<HistoryOutput> outputs, int ip = 0)
{
    HistoryRegion r;
    r.point.position = position;
    r.point.instanceName = "I1";
    r.point.nodeLabel = label;
    r.point.elementLabel = label;
    r.point.integrationPoint = ip;
    r.outputs = std::move(outputs);
    return r;
}

TEST_F(VdmOdbSteps, HistoryOutputsBecomeHistDatasetsWithTimeAxes)
{
    Double d;
    FakeDatabase& db = plates(d, "hist.odb");
    const std::vector<std::pair<float, float>> t3 = {{0, 1}, {0.5f, 2}, {1, 3}};
    // Same length and end points as t3, with only the middle abscissa moved. Axes therefore have
    // to be compared point by point to be told apart.
    const std::vector<std::pair<float, float>> other = {{0, 1}, {0.25f, 2}, {1, 3}};
    FakeStep s1 = step("One", "*STATIC", {});
    s1.history = {region(11, 0, {hist("ALLKE", t3)})};
    FakeStep s2 = step("Two", "*FREQUENCY", {});
    s2.history = {region(1, 2, {hist("U1", t3)})};
    FakeStep s3 = step("Three", "*STATIC", {});
    // Node 5 comes back in several regions of this step. Its U1, U2 and UR3 belong in one curve,
    // while its RF1 has other abscissas and has to go to a separate dataset.
    s3.history = {region(1, 5, {hist("U1", t3), hist("U2", t3), hist("UR3", t3)}),
                  region(1, 6, {hist("U1", t3)}),
                  region(1, 5, {hist("RF1", other)}),
                  region(3, 2, {hist("S11", t3), hist("XYZ", t3)}, 4),
                  region(1, 5, {hist("CPRESS   ASSEMBLY_PAIR", t3)}),
                  region(7, 5, {hist("U1", t3)}),
                  region(1, 5, {hist("XYZ", t3)})};
    FakeStep s4 = step("Four", "*STATIC", {});
    // Nodes 5 and 6 in the same order as the displacement regions of step Three, which is what
    // allows both steps to use one index dataset.
    s4.history = {region(1, 5, {hist("V1", t3)}), region(1, 6, {hist("V1", t3)})};
    FakeStep s5 = step("Five", "*STATIC", {});
    // Taking this step's history regions throws. The open is still expected to end with error 0
    // and to keep what the other four steps gave.
    s5.historyThrows = true;
    db.m_steps = {s1, s2, s3, s4, s5};
    vdm_ABALib* lib = open("hist.odb");
    Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    vdm_OdbState* s = vdm_odbState(lib);

    // whole model: the curve itself, no entity hash, no index
    vdm_Dataset* ke = dataset(lib, "HIST.KE.MOD:1");
    ASSERT_NE(ke, nullptr);
    EXPECT_EQ(def(ke).kind, 5100);
    EXPECT_EQ(text(ke, "Link.Index"), "<none>");
    EXPECT_EQ(text(ke, "Link.Time"), "HIST.TIME.T:1");
    // histSteps is indexed by step number from 1, so entry 1 is step One.
    vdm_OdbHistSet* kes = s->histSteps[1].model.find("HIST.KE.MOD:1");
    ASSERT_NE(kes, nullptr);
    EXPECT_NE(kes->data, nullptr);
    EXPECT_TRUE(kes->hash.empty());

    // a frequency step's axis
    EXPECT_TRUE(has(lib, "HIST.FREQUENCY.T:2"));
    EXPECT_EQ(text(dataset(lib, "HIST.D.N:2"), "Link.Frequency"), "HIST.FREQUENCY.T:2");

    // U1, U2 and UR3 of a node: components 1, 2 and 6 of one dataset
    vdm_Dataset* dn = dataset(lib, "HIST.D.N:3");
    ASSERT_NE(dn, nullptr);
    EXPECT_EQ(def(dn).kind, 3100);
    EXPECT_EQ(def(dn).components, 6);
    char name[256];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_DatasetInq(dn, name, &lrec, &nrow, &ncol, &type);
    EXPECT_EQ(nrow, 6);
    EXPECT_EQ(ncol, 2); // nodes 5 and 6
    // Three points, six components and two nodes give 36 values. All six components are stored
    // although only 1, 2 and 6 have data.
    EXPECT_EQ(lrec, 3 * 6 * 2);
    EXPECT_EQ(text(dn, "Link.Time"), "HIST.TIME.T:3");
    EXPECT_EQ(text(dn, "Label"), "Three");
    EXPECT_EQ(text(dn, "Subtitle"), "U1 history");
    vdm_OdbHistSet* set = s->histSteps[3].node.find("HIST.D.N:3");
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->hash.size(), 2u);
    // The hash pairs an entity with its curve in the order the entities came in, so the first pair
    // is node 5's.
    vis_TCurve* c5 = set->hash[0].second;
    int pt = 2;
    float f[6] = {0};
    vis_TCurveDep(c5, 1, &pt, f);
    // The second point of t3 has the value 2, and it appears at components 1, 2 and 6 for U1, U2
    // and UR3. Components without an output read as 0.
    EXPECT_EQ(std::vector<float>(f, f + 6), (std::vector<float>{2, 2, 0, 0, 0, 2}));
    // Two axes for seven regions: t3 is shared, and only RF1 brought a different set of abscissas.
    EXPECT_EQ(s->histSteps[3].time.size(), 2u);

    // another set of points: a second axis and a name ending in :1
    EXPECT_TRUE(has(lib, "HIST.TIME.T:3"));
    EXPECT_TRUE(has(lib, "HIST.TIME.T:3:1"));
    vdm_Dataset* rf = dataset(lib, "HIST.R.N:3:1");
    ASSERT_NE(rf, nullptr);
    EXPECT_EQ(text(rf, "Link.Time"), "HIST.TIME.T:3:1");

    // integration points carry their number; unknown names keep their text
    EXPECT_TRUE(has(lib, "HIST.S.[IntPnt=4].E:3"))
        << ::testing::PrintToString(starting(lib, "HIST.S"));
    EXPECT_TRUE(has(lib, "HIST.UNKNOWN.[XYZ,IntPnt=4].E:3"))
        << ::testing::PrintToString(starting(lib, "HIST.UNKNOWN"));
    EXPECT_TRUE(has(lib, "HIST.UNKNOWN.[XYZ].N:3"));
    // a contact name is matched before its blanks, the rest a qualifier
    EXPECT_EQ(starting(lib, "HIST.PRES.[ASSEMBLY_PAIR].N:3").size(), 1u)
        << ::testing::PrintToString(starting(lib, "HIST.PRES"));

    // equal node lists share their index dataset, across steps
    EXPECT_EQ(text(dn, "Link.Index"), text(dataset(lib, "HIST.V.N:4"), "Link.Index"));
    // rfind with position 0 tests for a prefix. The number after it depends on the order in which
    // index datasets were made, so it is not pinned.
    EXPECT_EQ(text(dn, "Link.Index").rfind("HIST.NODE.T:", 0), 0u);
    EXPECT_TRUE(has(lib, text(dn, "Link.Index")));
    EXPECT_TRUE(has(lib, "HIST.STEP.T:1"));
    EXPECT_EQ(text(dn, "Link.Step"), "HIST.STEP.T:1");
    // the step whose regions cannot be taken has none
    EXPECT_TRUE(starting(lib, "HIST.TIME.T:5").empty());
    EXPECT_TRUE(has(lib, "SOLN.TYPE.T"));
}

TEST_F(VdmOdbSteps, ComplexHistoriesPairOrInterleave)
{
    for (bool interleaved : {false, true})
    {
        SCOPED_TRACE(interleaved);
        Double d;
        FakeDatabase& db = plates(d, "ch.odb");
        FakeStep ss = step("SSD", "*STEADY STATE DYNAMICS", {});
        // Each part is paired with the frequencies 10 and 20. The imaginary values are the negated
        // real ones, so swapped parts would show.
        ss.history = {region(1, 3, {hist("U2", {{10, 1}, {20, 2}}, {{10, -1}, {20, -2}})})};
        db.m_steps = {ss};
        vdm_ABALib* lib = open("ch.odb", interleaved ? kInterleaved : 0);
        Closer closer{lib};
        ASSERT_EQ(vdm_ABALibError(lib), 0);
        vdm_Dataset* re = dataset(lib, "HIST.D.N:1");
        ASSERT_NE(re, nullptr);
        EXPECT_EQ(text(re, "Link.Frequency"), "HIST.FREQUENCY.T:1");
        vdm_OdbHistSet* set = vdm_odbState(lib)->histSteps[1].node.find("HIST.D.N:1");
        ASSERT_NE(set, nullptr);
        // The set counts as complex in both layouts. The separate imaginary set carries 3 instead.
        EXPECT_EQ(set->cplx, 1);
        if (interleaved)
        {
            EXPECT_FALSE(has(lib, "HIST.D.I.N:1"));
            EXPECT_EQ(text(re, "Complex"), "RealImaginary");
            EXPECT_EQ(dataType(re), SYS_COMPLEX);
            int pt = 2;
            // Six components with a real and an imaginary part each need twelve floats. U2 is
            // component 2, so its parts stand at (2 - 1) * 2 = 2 and at 3.
            float v[12] = {0};
            vis_TCurveDep(set->hash[0].second, 1, &pt, v);
            EXPECT_EQ(v[2], 2.0f);
            EXPECT_EQ(v[3], -2.0f);
        }
        else
        {
            vdm_Dataset* im = dataset(lib, "HIST.D.I.N:1");
            ASSERT_NE(im, nullptr);
            EXPECT_EQ(set->cplxds, "HIST.D.I.N:1");
            EXPECT_EQ(vdm_odbState(lib)->histSteps[1].node.find("HIST.D.I.N:1")->cplx, 3);
            EXPECT_EQ(text(re, "Complex"), "Real");
            EXPECT_EQ(text(re, "Link.Complex"), "HIST.D.I.N:1");
            EXPECT_EQ(text(im, "Complex"), "Imaginary");
            EXPECT_EQ(dataType(re), SYS_SINGLE);
        }
    }
}

// codes runs parallel to labels, one face or edge code per row, so both lists need the same
// length. An element with two loaded faces is listed twice.
BulkBlock faces(std::vector<int> labels, std::vector<int> codes)
{
    BulkBlock b = elems(5, labels);
    b.faces = std::move(codes);
    return b;
}

FakeDatabase& solids(Double& d, const char* path)
{
    FakeDatabase& db = d.add(path, "prod x 2024");
    FakeEntity& inst = db.m_root.addInstance("I1");
    // Three layers of four nodes at z = 0, 1 and 2. The two bricks share the middle layer, nodes 5
    // to 8.
    for (int i = 0; i < 12; i++)
        inst.addNode(i + 1, (float)(i & 1), (float)((i >> 1) & 1), (float)(i >> 2));
    inst.addElement(1, "C3D8", {1, 2, 4, 3, 5, 6, 8, 7});
    inst.addElement(2, "C3D8", {5, 6, 8, 7, 9, 10, 12, 11});
    return db;
}

TEST_F(VdmOdbSteps, ContactPairsOfOneVariableShareANodeDataset)
{
    Double d;
    FakeDatabase& db = plates(d, "contact.odb");
    // The blanks separate the variable from the pair it belongs to. Both CPRESS outputs match the
    // same table row and land in one dataset, while COPEN gets its own.
    FieldOutput a = out("CPRESS   ASSEMBLY_PAIR-A", 2, {nodes({1, 2})});
    FieldOutput b = out("CPRESS   ASSEMBLY_PAIR-B", 2, {nodes({5, 6})});
    FieldOutput gap = out("COPEN    ASSEMBLY_PAIR-A", 2, {nodes({1, 2})});
    db.m_steps = {step("A", "*STATIC", {frame(0, 0, {}), frame(1, 1, {a, b, gap})})};
    vdm_ABALib* lib = open("contact.odb");
    Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    vdm_Dataset* p = dataset(lib, "PRES.[CONTACT].N:1:1");
    ASSERT_NE(p, nullptr) << ::testing::PrintToString(names(lib));
    EXPECT_EQ(starting(lib, "PRES.").size(), 1u);
    // The bare variable comes first and then each pair under its full output name. All start at
    // component 1, as the pairs fill different nodes of the same scalar.
    EXPECT_EQ(vars(p),
              (std::vector<std::pair<std::string, int>>{{"CPRESS", 1}, {a.name, 1}, {b.name, 1}}));
    // the pairs cover four nodes of six
    EXPECT_EQ(text(p, "Link.Index"), "INDX.NODE.T:1");
    EXPECT_EQ(length(p), 4);
    vdm_Dataset* g = dataset(lib, "GAP.[CONTACT,NORMAL].N:1:1");
    ASSERT_NE(g, nullptr) << ::testing::PrintToString(names(lib));
    // The gap covers nodes 1 and 2 while the pressure covers 1, 2, 5 and 6, so the two cannot
    // share an index.
    EXPECT_EQ(text(g, "Link.Index"), "INDX.NODE.T:2");
}

// A failure among the outputs ends the open with its message and gives
// back what was declared (the sanitizer's leak check sees the rest).
TEST_F(VdmOdbSteps, AFailureAmongTheOutputsEndsTheOpen)
{
    Double d;
    FakeDatabase& db = plates(d, "fail.odb");
    FieldOutput u = out("U", 3, {nodes({1, 2, 3, 4, 5, 6})});
    FieldOutput s = out("S", 6, {elems(4, {1, 2})});
    db.m_steps = {
        step("A", "*STATIC", {frame(0, 0, {}), frame(1, 1, {u, s}), frame(2, 2, {u, s})})};
    db.m_throwIn = "fieldOutput";
    // Lets three calls through before the throw, so that the failure arrives when datasets have
    // already been declared and have to be given back.
    db.m_throwSkip = 3;
    db.m_throwMessage = "field output unreadable";
    // Has to exist before the open, since the report is made during it.
    kittest::ReportCapture cap;
    vdm_ABALib* lib = open("fail.odb", kPreferCentroid);
    Closer closer{lib};
    EXPECT_EQ(vdm_ABALibError(lib), SYS_ERROR_FILE);
    ASSERT_FALSE(cap.reports().empty());
    EXPECT_EQ(cap.reports().back().text, "field output unreadable");
    // Checked while closer is still in scope, so the one close of the database was done by the
    // failing open itself.
    EXPECT_EQ(d.count("close fail.odb"), 1);
    EXPECT_EQ(vdm_odbState(lib), nullptr);
}

TEST_F(VdmOdbSteps, FacesWholeElementsAndHarmonics)
{
    // An output with the dataset name, record kind, index link and number of values it should lead
    // to. kind is -8 for edges, -7 for faces, -2 for whole elements and 3000 for nodes.
    struct Case
    {
        const char* what;
        bool solid;
        FieldOutput output;
        bool sector;
        const char* name;
        int kind;
        const char* index;
        int64_t values;
    };
    // In the solid case the code 99 is no face of the element and its row is dropped, which leaves
    // 2 values from three rows. TRSHR has no table row and keeps its three components on one face,
    // giving 3.
    const Case cases[] = {
        {"shell edges", false, out("PDLOAD", 2, {faces({1, 2}, {101, 103})}), false,
         "PRES.[APPLIED].EE:1:1", -8, "INDX.ELEM.EDGE.T:1", 2},
        {"solid faces", true, out("PDLOAD", 2, {faces({1, 2, 2}, {11, 12, 99})}), false,
         "PRES.[APPLIED].EF:1:1", -7, "INDX.ELEM.FACE.T:1", 2},
        {"another face output", true, out("TRSHR", 3, {faces({1}, {12})}), false,
         "UNKNOWN.[TRSHR].EF:1:1", -7, "INDX.ELEM.FACE.T:1", 3},
        {"whole elements", false, out("ELSE", 2, {elems(8, {1, 2})}), false, "SE.E:1:1", -2,
         "<none>", 2},
        {"harmonic", false, out("U", 3, {nodes({1, 2, 3, 4, 5, 6})}), true,
         "D.[SYM,Harmonic=2].N:1:1", 3000, "<none>", 36},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Double d;
        FakeDatabase& db = c.solid ? solids(d, "face.odb") : plates(d, "face.odb");
        db.m_hasSector = c.sector;
        FakeFrame f = frame(1, 1, {c.output});
        // Set in all five cases, but the Harmonic qualifier is expected only where the database
        // also has a sector.
        f.info.cyclicModeNumber = 2;
        db.m_steps = {step("A", "*STATIC", {frame(0, 0, {}), f})};
        vdm_ABALib* lib = open("face.odb");
        Closer closer{lib};
        ASSERT_EQ(vdm_ABALibError(lib), 0);
        vdm_Dataset* ds = dataset(lib, c.name);
        ASSERT_NE(ds, nullptr) << ::testing::PrintToString(names(lib));
        EXPECT_EQ(def(ds).kind, c.kind);
        EXPECT_EQ(text(ds, "Link.Index"), c.index);
        if (std::string(c.index) != "<none>")
        {
            EXPECT_TRUE(has(lib, c.index));
        }
        EXPECT_EQ(length(ds), c.values);
    }
}

TEST_F(VdmOdbSteps, SectionedResultsCountTheirSectionsAndLinkTheirTable)
{
    // Shells with a category listing section points link to a section table; solids without one
    // are sectioned all the same but have no table to link to.
    for (bool table : {true, false})
    {
        SCOPED_TRACE(table);
        Double d;
        FakeDatabase& db = table ? plates(d, "sect.odb") : solids(d, "sect.odb");
        if (table)
        {
            FakeEntity& inst = static_cast<FakeEntity&>(db.m_root.instance(0));
            // The elements already exist when their categories are filled in, which works because
            // the database is not read before the open.
            for (vdm_odbapi::Element& e : inst.m_elements)
                e.category.sectionPoints = {"SNEG, (fraction = -1.0)", "(fraction = 0.0)",
                                            "SPOS, (fraction = 1.0)"};
        }
        // The table case uses points 1 and 3 of the three listed. The size follows the two points
        // that have data and not the three in the category: 2 * 2 * 6 = 24.
        FieldOutput s = out("S", 6, {elems(4, {1, 2}, 1, 1), elems(4, {1, 2}, 1, table ? 3 : 2)});
        db.m_steps = {step("A", "*STATIC", {frame(0, 0, {}), frame(1, 1, {s})})};
        vdm_ABALib* lib = open("sect.odb", kPreferCentroid);
        Closer closer{lib};
        ASSERT_EQ(vdm_ABALibError(lib), 0);
        vdm_Dataset* ds = dataset(lib, "S.E:1:1");
        ASSERT_NE(ds, nullptr);
        EXPECT_EQ(def(ds).section, -4);
        // two sections of two elements, six components each
        EXPECT_EQ(length(ds), 24);
        if (table)
        {
            EXPECT_EQ(text(ds, "Link.Section"), "ELEM.SECT.E:1");
            EXPECT_TRUE(has(lib, "ELEM.SECT.E:1"));
        }
        else
            EXPECT_EQ(text(ds, "Link.Section"), "<none>");
    }
}

// An output none of whose labels the model has used to leave a dataset of
// no values, which the library refuses and which then leaked.
TEST_F(VdmOdbSteps, AnOutputCoveringNoEntityDeclaresNothing)
{
    Double d;
    FakeDatabase& db = plates(d, "none.odb");
    // Labels 98, 99 and 77 exist nowhere in the model. U, after them in the same frame, shows that
    // the remaining outputs are still handled.
    FieldOutput s = out("S", 6, {elems(4, {98, 99})});
    FieldOutput rf = out("RF", 3, {nodes({77})});
    FieldOutput u = out("U", 3, {nodes({1, 2, 3, 4, 5, 6})});
    db.m_steps = {step("A", "*STATIC", {frame(0, 0, {}), frame(1, 1, {s, rf, u})})};
    kittest::ReportCapture cap;
    vdm_ABALib* lib = open("none.odb", kPreferCentroid);
    Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    // An output that covers nothing is passed over without a message; it is not treated as an
    // error.
    EXPECT_TRUE(cap.reports().empty());
    EXPECT_FALSE(has(lib, "S.E:1:1"));
    EXPECT_FALSE(has(lib, "R.N:1:1"));
    EXPECT_TRUE(has(lib, "D.N:1:1"));
    EXPECT_TRUE(vdm_odbState(lib)->pending.empty());
}

TEST_F(VdmOdbSteps, HistoryOfASecondInstanceIsKeptUnderTheModelIds)
{
    Double d;
    FakeDatabase& db = plates(d, "two.odb");
    FakeEntity& i2 = db.m_root.addInstance("I2");
    i2.addNode(1, 5, 0, 0).addNode(2, 6, 0, 0).addNode(3, 6, 1, 0).addNode(4, 5, 1, 0);
    i2.addElement(1, "S4R", {1, 2, 3, 4});
    FakeStep st = step("A", "*STATIC", {});
    // Node 3 exists in both instances, so the instance name decides which one is meant. Taking the
    // label alone would give model id 3 instead of 6 + 3 = 9.
    HistoryRegion r = region(1, 3, {hist("U3", {{0, 1}, {1, 2}})});
    r.point.instanceName = "I2";
    HistoryRegion missing = region(1, 42, {hist("U3", {{0, 1}, {1, 2}})});
    st.history = {r, missing};
    db.m_steps = {st};
    vdm_ABALib* lib = open("two.odb");
    Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    vdm_OdbHistSet* set = vdm_odbState(lib)->histSteps[1].node.find("HIST.D.N:1");
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->hash.size(), 1u);
    EXPECT_EQ(set->hash[0].first, 9); // six nodes of I1, then I2's third
    // the label the instance lacks goes to the set's own curve
    EXPECT_NE(set->data, nullptr);
    vdm_Dataset* ds = dataset(lib, "HIST.D.N:1");
    ASSERT_NE(ds, nullptr);
    char name[256];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_DatasetInq(ds, name, &lrec, &nrow, &ncol, &type);
    // Counts the entities in the hash. The curve for label 42 hangs on the set itself and adds no
    // column.
    EXPECT_EQ(ncol, 1);
}

TEST_F(VdmOdbSteps, InterruptsAtAStepOrAFrameKeepWhatCameBefore)
{
    struct Case
    {
        const char* at;
        std::vector<const char*> kept, lost;
    };
    // "B" is a step name and "second" a frame description, so the interrupt falls once on entering
    // a step and once on entering a frame. In the second case step B's frame 1 is already declared
    // and has to stay.
    const Case cases[] = {
        {"B", {"D.N:1:1", "SOLN.TYPE.T"}, {"D.N:2:1"}},
        {"second", {"D.N:1:1", "D.N:2:1"}, {"D.N:2:2"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.at);
        Double d;
        FakeDatabase& db = plates(d, "ints.odb");
        FieldOutput u = out("U", 3, {nodes({1, 2, 3, 4, 5, 6})});
        db.m_steps = {
            step("A", "*STATIC", {frame(0, 0, {}), frame(1, 1, {u})}),
            step("B", "*STATIC", {frame(0, 0, {}), frame(1, 1, {u}), frame(2, 2, {u}, "second")})};
        // The library is made by hand because the interrupt has to be set between the begin and
        // the open, which the fixture's open helper does in one go.
        vdm_ABALib* lib = vdm_ABALibBegin();
        m_libs.push_back(lib);
        Closer closer{lib};
        odbtest::interruptAt(lib, c.at);
        vdm_ABALibOpen(lib, 0, "ints.odb", VDM_ABALIB_ODB);
        EXPECT_EQ(vdm_ABALibError(lib), 0);
        for (const char* n : c.kept)
            EXPECT_TRUE(has(lib, n)) << n;
        for (const char* n : c.lost)
            EXPECT_FALSE(has(lib, n)) << n;
    }
}

// An interrupt among the steps used to end the open before the declared
// datasets were appended to the library, losing them with their records.
TEST_F(VdmOdbSteps, AnInterruptAtAnOutputNameKeepsWhatWasDeclared)
{
    Double d;
    FakeDatabase& db = plates(d, "int.odb");
    FieldOutput u = out("U", 3, {nodes({1, 2, 3, 4, 5, 6})});
    FieldOutput s = out("S", 6, {elems(4, {1, 2})});
    FieldOutput partial = out("RF", 3, {nodes({2})});
    // No frame has increment number 0, so both are kept: the first gives names ending in :1 and
    // the second names ending in :1:1. RF stands before S in the second frame so that a partly
    // covered dataset is already declared when the interrupt comes.
    db.m_steps = {step("A", "*STATIC", {frame(1, 1, {u, s}), frame(2, 2, {u, partial, s})})};
    vdm_ABALib* lib = vdm_ABALibBegin();
    m_libs.push_back(lib);
    Closer closer{lib};
    // The convention has to be set before the open, as it decides how S is named while the steps
    // are read.
    vdm_ABALibSetConvention(lib, kPreferCentroid);
    odbtest::interruptAt(lib, "S", 1); // the second frame's S
    kittest::ReportCapture cap;
    vdm_ABALibOpen(lib, 0, "int.odb", VDM_ABALIB_ODB);
    EXPECT_EQ(vdm_ABALibError(lib), 0);
    // An interrupt is not a failure: the error code stays 0 and nothing is reported.
    EXPECT_TRUE(cap.reports().empty());
    for (const char* n : {"D.N:1", "S.E:1", "D.N:1:1", "R.N:1:1", "SOLN.TYPE.T"})
        EXPECT_TRUE(has(lib, n)) << n << ::testing::PrintToString(names(lib));
    EXPECT_FALSE(has(lib, "S.E:1:1"));
    EXPECT_TRUE(vdm_odbState(lib)->pending.empty());
    // the partial dataset of the interrupted frame still got its index
    vdm_Dataset* rf = dataset(lib, "R.N:1:1");
    ASSERT_NE(rf, nullptr);
    EXPECT_EQ(text(rf, "Link.Index"), "INDX.NODE.T:1");
    // One covered node with six components.
    EXPECT_EQ(length(rf), 6);
    vis_Group* g = reinterpret_cast<vis_Group*>(1);
    vdm_ABAResultGetGroup(record(rf), &g);
    EXPECT_EQ(g, nullptr);
    EXPECT_EQ(def(dataset(lib, "S.E:1")).kind, 2000);
    int level = 0;
    vdm_ABALibGetInteger(lib, 1, &level);
    EXPECT_EQ(level, 3);
}
} // namespace test_vdm_odbsteps
