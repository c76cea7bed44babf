// The post-file parser on files made by the test-side writer: one model in
// every form, the refusals, damaged counts, geometry, parts, dies and the
// result values.
#include "XJFortranFile.h"
#include "XJMARCFileDataReader.h"

#include "MarcPostWriter.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace test_marc_parser
{
using namespace marc_post_writer;

class Parser : public XJMARCFileDataReader
{
  public:
    void BeginProgress(XJProgress*, const char* text) override { begun.push_back(text); }
    void UpdateProgress(XJProgress*, int percent, const char*) override { percents.push_back(percent); }
    using XJMARCFileDataReader::FindText;
    std::vector<std::string> begun;
    std::vector<int> percents;
};

struct Opened
{
    int detect = 0;
    int open = 0;
    XJString message;
};

Opened OpenFile(Parser& p, const std::string& path)
{
    Opened o;
    auto* file = new XJFortranFile(XJString(path.c_str()));
    p.SetFile(file);
    if (!file->Open())
        return o;
    o.detect = p.DetectFileLayout();
    if (o.detect == 1)
        o.open = p.Open(&o.message, nullptr);
    return o;
}

std::string Name(const Form& f)
{
    return std::string(f.formatted ? "fmt" : "bin") + (f.markers ? "_m" : "_n") + (f.swap ? "_s" : "_o") +
           (f.blockMarked ? "_b" : "_p");
}

std::vector<Form> AllForms()
{
    std::vector<Form> forms;
    for (bool blockMarked : {true, false})
    {
        for (bool markers : {true, false})
            for (bool swap : {false, true})
                forms.push_back({false, markers, swap, blockMarked});
        forms.push_back({true, false, false, blockMarked});
    }
    return forms;
}

class MarcParser : public ::testing::Test
{
  protected:
    std::string Write(const std::string& name, const Model& m, const Form& f)
    {
        const std::string path = m_dir.Path(name);
        EXPECT_TRUE(WriteFile(path, Build(m, f)));
        return path;
    }
    corvex_test::TempFolder m_dir{"marcparser_"};
};

TEST_F(MarcParser, OneModelReadsTheSameInEveryForm)
{
    Model m = SmallModel(2);
    for (const Form& f : AllForms())
    {
        SCOPED_TRACE(Name(f));
        Parser p;
        const Opened o = OpenFile(p, Write(Name(f), m, f));
        ASSERT_EQ(o.detect, 1);
        ASSERT_EQ(o.open, 1) << ~o.message;
        EXPECT_EQ(p.m_bBlockMarked, f.blockMarked);
        EXPECT_STREQ(~p.m_sTitle, "marc test model");
        ASSERT_EQ(p.GetNumIncrements(), 3);
        EXPECT_EQ(p.GetIncrement(0).m_header[1], 12);
        EXPECT_EQ(p.GetIncrement(0).m_header[2], 2);
        EXPECT_EQ(p.GetIncrement(0).m_header[13], 11);
        EXPECT_FLOAT_EQ(p.GetIncrement(2).m_fStepValue, 1.0f);
        EXPECT_EQ(p.GetIncrement(2).m_header[34], 2);
        // Displacement and force as vectors (5 entries each), then the
        // element variable.
        ASSERT_EQ(p.m_resultList.GetCount(), 11);
        EXPECT_EQ(p.m_resultList.Get(0).m_iKind, 2);
        EXPECT_STREQ(~p.m_resultList.Get(10).GetName(p.m_bBlockMarked), "Equivalent von Mises stress");
        ASSERT_EQ(p.m_partNames.GetNumItems(), 3);
        EXPECT_STREQ(~p.m_partNames[1], "left");

        float *xyz, *dxyz;
        int *ids, *dids, n, dn;
        ASSERT_EQ(p.ReadNodes(2, xyz, ids, n, dxyz, dids, dn), 1);
        ASSERT_EQ(n, 12);
        EXPECT_EQ(ids[11], 12);
        EXPECT_FLOAT_EQ(xyz[11 * 3 + 0], 2.0f);
        EXPECT_FLOAT_EQ(xyz[11 * 3 + 2], 1.0f);
        EXPECT_EQ(dn, 0);
        delete[] xyz;
        delete[] ids;

        XJMARCMeshChunk model, dies;
        ASSERT_EQ(p.ReadElements(1, model, dies), 1);
        ASSERT_EQ(model.m_iNumElements, 2);
        EXPECT_EQ(model.m_pTypes[0], 9);
        EXPECT_EQ(model.m_iConnectivityLength, 16);
        const int expected[8] = {1, 4, 5, 2, 7, 10, 11, 8};
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(model.m_pConnectivity[k], expected[k]);
        EXPECT_EQ(model.m_setIndex[0], 1);
        EXPECT_EQ(model.m_setIndex[1], 2);

        float* values;
        int count;
        const XJMARCResultVariable& disp = p.m_resultList.Get(0);
        ASSERT_EQ(p.ReadNodalVector(disp, 2, values, count, nullptr, nullptr), 1);
        ASSERT_EQ(count, 12);
        EXPECT_FLOAT_EQ(values[5 * 3 + 0], 0.2f);
        EXPECT_FLOAT_EQ(values[5 * 3 + 1], 5.0f);
        EXPECT_FLOAT_EQ(values[5 * 3 + 2], -1.0f);
        delete[] values;
        const XJMARCResultVariable& fy = p.m_resultList.Get(5 + 1);
        ASSERT_EQ(fy.m_iPostCode, 2);
        ASSERT_EQ(p.ReadScalarResult(fy, 1, values, count), 1);
        EXPECT_FLOAT_EQ(values[7], 7.0f);
        delete[] values;
        ASSERT_EQ(p.ReadScalarResult(p.m_resultList.Get(10), 2, values, count), 1);
        ASSERT_EQ(count, 2);
        EXPECT_FLOAT_EQ(values[0], 20.0f);
        EXPECT_FLOAT_EQ(values[1], 40.0f);
        delete[] values;
        // A second read of the same increment gives the same values.
        ASSERT_EQ(p.ReadScalarResult(p.m_resultList.Get(10), 2, values, count), 1);
        EXPECT_FLOAT_EQ(values[1], 40.0f);
        delete[] values;
    }
}

// The step-value block holds as many values as its count says, six to a
// line in a formatted file: a count other than the usual one must not shift
// the blocks after it.
TEST_F(MarcParser, StepValuesTakeAsManyLinesAsTheirCount)
{
    for (int count : {2, 6, 7, 13, 24})
        for (const Form& f : AllForms())
        {
            SCOPED_TRACE(Name(f) + " count " + std::to_string(count));
            Model m = SmallModel(2);
            m.stepValueCount = count;
            Parser p;
            const Opened o = OpenFile(p, Write(Name(f) + std::to_string(count), m, f));
            ASSERT_EQ(o.detect, 1);
            ASSERT_EQ(o.open, 1) << ~o.message;
            ASSERT_EQ(p.GetNumIncrements(), 3);
            EXPECT_FLOAT_EQ(p.GetIncrement(2).m_fStepValue, 1.0f);
            float* values = nullptr;
            int n = 0;
            ASSERT_EQ(p.ReadNodalVector(p.m_resultList.Get(0), 2, values, n, nullptr, nullptr), 1);
            ASSERT_EQ(n, 12);
            EXPECT_FLOAT_EQ(values[5 * 3 + 1], 5.0f);
            delete[] values;
            ASSERT_EQ(p.ReadScalarResult(p.m_resultList.Get(10), 2, values, n), 1);
            ASSERT_EQ(n, 2);
            EXPECT_FLOAT_EQ(values[1], 40.0f);
            delete[] values;
        }
}

// The contact data of a revision 12 file stand between the coordinates and
// the springs; every form steps over them by their layout (an entry of
// block 36 with k = -1 up to the end marker) and reads on behind them.
TEST_F(MarcParser, Revision12ContactDataAreSteppedOver)
{
    for (const Form& f : AllForms())
    {
        // The formatted plain layout with contact data is not read: the
        // line counts of that form cannot be told from the file.
        if (f.formatted && !f.blockMarked)
            continue;
        SCOPED_TRACE(Name(f));
        Model m = SmallModel(2);
        m.revision = 12;
        m.revision12Data = true;
        Parser p;
        const Opened o = OpenFile(p, Write(Name(f) + "_r12", m, f));
        ASSERT_EQ(o.detect, 1);
        ASSERT_EQ(o.open, 1) << ~o.message;
        EXPECT_EQ(p.GetIncrement(0).m_header[13], 12);
        // The sets behind the contact data name the parts.
        ASSERT_EQ(p.m_partNames.GetNumItems(), 3);
        EXPECT_STREQ(~p.m_partNames[1], "left");
        ASSERT_EQ(p.GetNumIncrements(), 3);
        EXPECT_FLOAT_EQ(p.GetIncrement(2).m_fStepValue, 1.0f);
        float *xyz, *dxyz;
        int *ids, *dids, n, dn;
        ASSERT_EQ(p.ReadNodes(2, xyz, ids, n, dxyz, dids, dn), 1);
        ASSERT_EQ(n, 12);
        EXPECT_FLOAT_EQ(xyz[11 * 3 + 0], 2.0f);
        delete[] xyz;
        delete[] ids;
        float* values = nullptr;
        ASSERT_EQ(p.ReadNodalVector(p.m_resultList.Get(0), 2, values, n, nullptr, nullptr), 1);
        EXPECT_FLOAT_EQ(values[5 * 3 + 1], 5.0f);
        delete[] values;
        ASSERT_EQ(p.ReadScalarResult(p.m_resultList.Get(10), 2, values, n), 1);
        EXPECT_FLOAT_EQ(values[1], 40.0f);
        delete[] values;
    }
}

// The text as a character record of an unformatted file holds it: each
// character in the first byte of its word.
std::string CharWords(const std::string& text)
{
    std::string words;
    for (char c : text)
        words += std::string(1, c) + "   ";
    return words;
}

// A text is found at the start of a line, or in the first bytes of words
// one after the other; the file is left where it starts.
TEST_F(MarcParser, FindTextLeavesTheFileWhereTheTextStarts)
{
    struct Case
    {
        bool formatted;
        std::string bytes;
        long at; // -1: not found
    };
    const std::string words = CharWords("=end=");
    const Case cases[] = {
        {true, "1 2\n x=end=\n=end= 7\n=end=\n", 12},
        {true, "=end=\n", 0},
        {true, "=en\nd=\n", -1},
        {false, "abcdefgh" + words + "zzzz", 8},
        {false, std::string(12, ' ') + "=end" + words, 16},
        // Characters in the first bytes of words that are not consecutive.
        {false, "=   e   n   X   d   =   ", -1},
        {false, words.substr(0, 16), -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        const std::string path = m_dir.Path("find");
        ASSERT_TRUE(WriteFile(path, c.bytes));
        Parser p;
        auto* file = new XJFortranFile(XJString(path.c_str()));
        p.SetFile(file);
        ASSERT_TRUE(file->Open());
        file->SetBinary(!c.formatted);
        EXPECT_EQ(p.FindText("=end="), c.at >= 0);
        if (c.at >= 0)
        {
            EXPECT_EQ(std::ftell(file->GetFilePointer()), c.at);
        }
    }
}

// An end marker of the contact data damaged: the blocks of the contact data
// are still all stepped over by their layout, and the sets behind them read.
TEST_F(MarcParser, ADamagedEndMarkerInTheContactDataKeepsTheSets)
{
    Model m = SmallModel(1);
    m.revision = 12;
    m.revision12Data = true;
    for (const Form& f : {Form{false, true, false, true}, Form{false, false, false, true}, Form{false, true, true, true}})
    {
        SCOPED_TRACE(Name(f));
        std::string bytes = Build(m, f);
        const size_t begin = bytes.find(CharWords("=beg=531"));
        ASSERT_NE(begin, std::string::npos);
        const size_t end = bytes.find(CharWords("=end="), begin);
        ASSERT_NE(end, std::string::npos);
        bytes.replace(end, 20, CharWords("=END="));
        const std::string path = m_dir.Path("r12end_" + Name(f));
        ASSERT_TRUE(WriteFile(path, bytes));
        Parser p;
        const Opened o = OpenFile(p, path);
        ASSERT_EQ(o.open, 1) << ~o.message;
        ASSERT_EQ(p.m_partNames.GetNumItems(), 3);
        EXPECT_STREQ(~p.m_partNames[2], "right");
        std::vector<int> items;
        ASSERT_EQ(p.ReadSet(2, items), 1);
        EXPECT_EQ(items, (std::vector<int>{2}));
        XJMARCMeshChunk model, dies;
        ASSERT_EQ(p.ReadElements(1, model, dies), 1);
        EXPECT_EQ(model.m_setIndex[1], 2);
    }
}

// The lines of contact data in a formatted file without block markers
// cannot be counted: the file is refused with its reason, not opened with
// whatever lies behind them read as sets and dies. Without contact data
// such a file opens.
TEST_F(MarcParser, FormattedPlainContactDataAreRefused)
{
    for (bool contact : {true, false})
    {
        SCOPED_TRACE(contact);
        Model m = SmallModel(1);
        m.revision = 12;
        m.revision12Data = contact;
        Parser p;
        const Opened o = OpenFile(p, Write(contact ? "r12pf_contact" : "r12pf_none", m, Form{true, false, false, false}));
        ASSERT_EQ(o.detect, 1);
        if (contact)
        {
            EXPECT_EQ(o.open, -5);
            EXPECT_STREQ(~o.message, "Unsupported: Contact data in a formatted revision 12 post file without block markers");
            EXPECT_EQ(p.GetNumIncrements(), 0);
            continue;
        }
        ASSERT_EQ(o.open, 1) << ~o.message;
        ASSERT_EQ(p.m_partNames.GetNumItems(), 3);
        EXPECT_STREQ(~p.m_partNames[1], "left");
    }
}

// A model large enough that its blocks outgrow every buffer the reader
// fills: records and formatted numbers fall across the refills.
Model LargeModel(int side)
{
    Model m;
    m.maxNodesPerElement = 8;
    const int n = side * side;
    for (int k = 0; k < n; ++k)
        m.nodes.push_back({k + 1, 0.5f * static_cast<float>(k % side), -0.25f * static_cast<float>(k / side),
                           0.125f * static_cast<float>(k % 7) + 1e-3f * static_cast<float>(k)});
    for (int e = 0; e + 9 < n; ++e)
    {
        const int a = e + 1;
        if (e % 5 == 0)
            m.elements.push_back({e + 1, 7, {a, a + 1, a + 2, a + 3, a + 4, a + 5, a + 6, a + 7}});
        else
            m.elements.push_back({e + 1, 11, {a, a + 1, a + 3, a + 2}});
    }
    m.elementVars.push_back({17, ""});
    Increment inc;
    NodalVar disp{1, 3, {}};
    NodalVar force{2, 3, {}};
    for (int k = 0; k < n; ++k)
    {
        disp.values.insert(disp.values.end(), {1.0f / static_cast<float>(k + 1), static_cast<float>(k), -3.5f});
        force.values.insert(force.values.end(), {static_cast<float>(-k), 0.75f, 1e6f + static_cast<float>(k)});
    }
    inc.nodal = {disp, force};
    for (size_t e = 0; e < m.elements.size(); ++e)
        inc.elementValues.push_back(0.5f * static_cast<float>(e));
    m.increments = {inc};
    return m;
}

TEST_F(MarcParser, LargeModelReadsTheSameInEveryForm)
{
    const Model m = LargeModel(100);
    const int nn = static_cast<int>(m.nodes.size()), ne = static_cast<int>(m.elements.size());
    for (const Form& f : AllForms())
    {
        SCOPED_TRACE(Name(f));
        Parser p;
        const Opened o = OpenFile(p, Write("large" + Name(f), m, f));
        ASSERT_EQ(o.open, 1) << ~o.message;

        float *xyz, *dxyz;
        int *ids, *dids, n, dn;
        ASSERT_EQ(p.ReadNodes(1, xyz, ids, n, dxyz, dids, dn), 1);
        ASSERT_EQ(n, nn);
        int wrongNodes = 0;
        for (int k = 0; k < n; ++k)
            wrongNodes += ids[k] != m.nodes[size_t(k)].id || xyz[k * 3] != m.nodes[size_t(k)].x ||
                          xyz[k * 3 + 1] != m.nodes[size_t(k)].y || xyz[k * 3 + 2] != m.nodes[size_t(k)].z;
        EXPECT_EQ(wrongNodes, 0);
        delete[] xyz;
        delete[] ids;

        XJMARCMeshChunk model, dies;
        ASSERT_EQ(p.ReadElements(1, model, dies), 1);
        ASSERT_EQ(model.m_iNumElements, ne);
        int wrongElements = 0, at = 0;
        for (int e = 0; e < ne; ++e)
        {
            const std::vector<int>& nodes = m.elements[size_t(e)].nodes;
            const bool hex = e % 5 == 0;
            const int order[8] = {0, 3, 2, 1, 4, 7, 6, 5};
            wrongElements += model.m_pIds[e] != e + 1 || model.m_pTypes[e] != (hex ? 9 : 4) || model.m_pStarts[e] != at;
            for (int j = 0; j < (hex ? 8 : 4); ++j)
                wrongElements += model.m_pConnectivity[at + j] != nodes[size_t(hex ? order[j] : j)];
            at += hex ? 8 : 4;
        }
        EXPECT_EQ(wrongElements, 0);
        EXPECT_EQ(model.m_iConnectivityLength, at);

        float* values;
        int count;
        ASSERT_EQ(p.ReadNodalVector(p.m_resultList.Get(0), 1, values, count, nullptr, nullptr), 1);
        ASSERT_EQ(count, nn);
        const std::vector<float>& disp = m.increments[0].nodal[0].values;
        EXPECT_TRUE(std::equal(values, values + 3 * nn, disp.begin()));
        delete[] values;
        const int fz = p.m_resultList.Find(2, 2, 3, 1);
        ASSERT_GE(fz, 0);
        ASSERT_EQ(p.ReadScalarResult(p.m_resultList.Get(fz), 1, values, count), 1);
        ASSERT_EQ(count, nn);
        int wrongForces = 0;
        for (int k = 0; k < nn; ++k)
            wrongForces += values[k] != m.increments[0].nodal[1].values[size_t(k) * 3 + 2];
        EXPECT_EQ(wrongForces, 0);
        delete[] values;
        ASSERT_EQ(p.ReadScalarResult(p.m_resultList.Get(10), 1, values, count), 1);
        ASSERT_EQ(count, ne);
        EXPECT_TRUE(std::equal(values, values + ne, m.increments[0].elementValues.begin()));
        delete[] values;
    }
}

TEST_F(MarcParser, AVariableListedAgainWithFewerComponentsReadsOnlyWhatIsThere)
{
    // Block 24 names displacement twice, the second time (whose values are
    // read) with one component: the missing ones are 0, nothing is read
    // beyond the values.
    Model m = SmallModel(1);
    NodalVar again{1, 1, {}};
    for (int k = 0; k < 12; ++k)
        again.values.push_back(static_cast<float>(100 + k));
    m.increments[0].nodal.push_back(again);
    for (const Form& f : {Form{false, true, false, true}, Form{true, false, false, true}})
    {
        SCOPED_TRACE(Name(f));
        Parser p;
        ASSERT_EQ(OpenFile(p, Write("again" + Name(f), m, f)).open, 1);
        float* values;
        int count;
        ASSERT_EQ(p.ReadNodalVector(p.m_resultList.Get(0), 1, values, count, nullptr, nullptr), 1);
        ASSERT_EQ(count, 12);
        EXPECT_FLOAT_EQ(values[4 * 3 + 0], 104.0f);
        EXPECT_FLOAT_EQ(values[4 * 3 + 1], 0.0f);
        EXPECT_FLOAT_EQ(values[4 * 3 + 2], 0.0f);
        delete[] values;
        const int magnitude = p.m_resultList.Find(1, -1, 4, 1);
        ASSERT_GE(magnitude, 0);
        ASSERT_EQ(p.ReadScalarResult(p.m_resultList.Get(magnitude), 1, values, count), 1);
        EXPECT_FLOAT_EQ(values[4], 104.0f);
        delete[] values;
    }
}

TEST_F(MarcParser, RefusalsGiveTheirTextsAndCodes)
{
    struct Case
    {
        const char* name;
        void (*change)(Model&);
        int code;
        const char* text;
    };
    const Case cases[] = {
        {"rev13", [](Model& m) { m.revision = 13; }, 0,
         "MARC Post File revision 13 is not supported.\nSupported: Up to and including revision 12."},
        {"rev0", [](Model& m) { m.revision = 0; }, -5, "Unsupported MARC post file revision."},
        {"rev1000", [](Model& m) { m.revision = 1000; }, -5, "Unsupported MARC post file revision."},
        {"complex", [](Model& m) { m.complexSpace = 1; }, -5, "Unsupported: Complex Solution Space"},
        {"domains", [](Model& m) { m.domains = 4; }, 0,
         "This is a top level MARC Post File of a domain decomposition analysis.\n"
         "This application doesn't support reading post files from multiple domains.\n"
         "The files from the individual domains must be opened separately."},
    };
    for (const Case& c : cases)
        for (const Form& f : {Form{false, true, false, true}, Form{true, false, false, true}})
        {
            SCOPED_TRACE(std::string(c.name) + Name(f));
            Model m = SmallModel(1);
            c.change(m);
            Parser p;
            const Opened o = OpenFile(p, Write(c.name + Name(f), m, f));
            ASSERT_EQ(o.detect, 1);
            EXPECT_EQ(o.open, c.code);
            EXPECT_STREQ(~o.message, c.text);
            EXPECT_EQ(p.GetNumIncrements(), 0);
        }
    // No topology in a block-marked file (the plain one is not recognised).
    Model m = SmallModel(1);
    m.topology = 0;
    Parser p;
    Opened o = OpenFile(p, Write("notopo", m, Form{false, true, false, true}));
    EXPECT_EQ(o.open, -8);
    EXPECT_STREQ(~o.message, "No topological data on file.");
    Parser plain;
    EXPECT_EQ(OpenFile(plain, Write("notopo_p", m, Form{false, true, false, false})).detect, -8);

    // One domain of four is read.
    Model one = SmallModel(1);
    one.domains = 4;
    one.domainId = 3;
    Parser q;
    EXPECT_EQ(OpenFile(q, Write("domain3", one, Form{false, false, true, true})).open, 1);

    // A block-marked file whose first block has no begin marker at its start.
    const std::string bytes = Build(SmallModel(1), Form{true, false, false, true});
    const std::string path = m_dir.Path("nobeg.t19");
    ASSERT_TRUE(WriteFile(path, "x" + bytes));
    Parser r;
    o = OpenFile(r, path);
    ASSERT_EQ(o.detect, 1);
    EXPECT_EQ(o.open, -4);
    EXPECT_STREQ(~o.message, "Error reading start of block 1.\nUnsupported file version or corrupted file.");
}

TEST_F(MarcParser, PlainAnalysisTypeOutsideTheTableIsRefused)
{
    Model m = SmallModel(1);
    m.increments[0].analysisTypeOverride = 75;
    Parser p;
    EXPECT_EQ(OpenFile(p, Write("t75", m, Form{false, false, false, false})).open, -4);
    EXPECT_EQ(p.GetFile(), nullptr);
}

TEST_F(MarcParser, CountsBeyondTheFileAreRefusedBeforeAllocation)
{
    Model m = SmallModel(1);
    std::string bytes = Build(m, Form{false, false, false, false});
    // Header word 1 (nodes) after the 280-byte title: a billion nodes.
    const uint32_t huge = 1000000000u;
    std::memcpy(&bytes[280 + 4], &huge, 4);
    const std::string path = m_dir.Path("huge.t16");
    ASSERT_TRUE(WriteFile(path, bytes));
    Parser p;
    const Opened o = OpenFile(p, path);
    if (o.open == 1)
    {
        float *xyz, *dxyz;
        int *ids, *dids, n, dn;
        EXPECT_EQ(p.ReadNodes(1, xyz, ids, n, dxyz, dids, dn), 0);
        EXPECT_EQ(n, 0);
    }
    else
        EXPECT_NE(o.open, 1);
}

// Block 24 may list a variable without values with any component count: a
// count of four spaces (538,976,288, found by fuzzing) listed a result per
// component and never finished opening. Past 1,024 the record is refused as
// damaged; up to it every component is listed once.
TEST_F(MarcParser, ANodalVariableOfMoreComponentsThanAnyQuantityIsRefused)
{
    struct Case
    {
        int components;
        int open;
    };
    for (const Case c : {Case{538976288, -4}, Case{1025, -4}, Case{1024, 1}})
        for (const Form& f : {Form{false, true, false, true}, Form{true, false, false, true}})
        {
            SCOPED_TRACE(std::to_string(c.components) + Name(f));
            Model m = SmallModel(1);
            NodalVar many{40, c.components, {}};
            many.hasValues = false;
            m.increments[0].nodal.push_back(many);
            Parser p;
            const Opened o = OpenFile(p, Write("many" + std::to_string(c.components) + Name(f), m, f));
            ASSERT_EQ(o.detect, 1);
            EXPECT_EQ(o.open, c.open);
            if (c.open != 1)
                continue;
            EXPECT_EQ(p.m_resultList.Find(40, 1023, 1, 1), p.m_resultList.Find(40, 0, 1, 1) + 1023);
            EXPECT_EQ(p.m_resultList.Find(40, 1024, 1, 1), -1);
        }
}

// A file (found by fuzzing) whose header makes an element result block of
// some 10^17 records (elements times points) of 32 words: the scan cannot
// step over it and must not form its size (a signed overflow before). The
// file ends inside that increment, so it opens with the model header alone
// and names the increment as cut.
TEST_F(MarcParser, ScanStopsAtABlockLargerThanAnyFile)
{
    const std::string path = corvex_test::DataPath("marc/block_of_more_than_any_file.t16");
    Parser p;
    const Opened o = OpenFile(p, path);
    ASSERT_EQ(o.detect, 1);
    EXPECT_EQ(o.open, 1);
    EXPECT_EQ(p.GetNumIncrements(), 1);
    EXPECT_EQ(p.m_iCutIncrement, 1);
    EXPECT_STREQ(~o.message, "");
    EXPECT_EQ(p.m_resultList.GetCount(), 0);
    float* values = nullptr;
    int count = -1;
    XJMARCResultVariable disp;
    disp.m_iPostCode = 1;
    EXPECT_EQ(p.ReadNodalVector(disp, 1, values, count, nullptr, nullptr), -7);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(values, nullptr);
}

TEST_F(MarcParser, ElementsMapTypesOrdersAndBadRecords)
{
    Model m = SmallModel(1);
    m.maxNodesPerElement = 8;
    m.elements = {{1, 7, {11, 12, 13, 14, 15, 16, 17, 18}},
                  {2, 117, {11, 12, 13, 14, 15, 16, 17, 18}},
                  {3, 0, {1, 2}},
                  {4, 158, {1, 2, 3}},
                  {5, 7, {1, 2, 3, 4}},
                  {6, 3, {1, 2, 3, 4}}};
    m.elementVars.clear();
    for (auto& inc : m.increments)
        inc.elementValues.clear();
    // Element 6 claims nine nodes in an eight-node record.
    std::string bytes = Build(m, Form{false, false, false, true});
    Parser p;
    const std::string path = m_dir.Path("types.t16");
    ASSERT_TRUE(WriteFile(path, bytes));
    ASSERT_EQ(OpenFile(p, path).open, 1);
    XJMARCMeshChunk model, dies;
    ASSERT_EQ(p.ReadElements(1, model, dies), 1);
    ASSERT_EQ(model.m_iNumElements, 6);
    const int hex7[8] = {11, 14, 13, 12, 15, 18, 17, 16};
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_EQ(model.m_pConnectivity[k], hex7[k]);
        EXPECT_EQ(model.m_pConnectivity[8 + k], 11 + k);
    }
    EXPECT_EQ(model.m_pTypes[2], 21);
    EXPECT_EQ(model.m_pTypes[3], 21);
    EXPECT_EQ(model.m_pTypes[4], 21); // four nodes listed for a hexahedron
    EXPECT_EQ(model.m_pTypes[5], 4);
    EXPECT_EQ(model.m_iConnectivityLength, 20);
    EXPECT_EQ(model.m_pStarts[5], 16);
}

TEST_F(MarcParser, LaterSetWinsUnlessTheFirstHasPriority)
{
    Model m = SmallModel(1);
    m.sets = {{"a", 0, {1, 2}}, {"b", 0, {2}}};
    for (bool first : {false, true})
    {
        Parser p;
        p.m_bPrioritizeFirstElementSet = first;
        ASSERT_EQ(OpenFile(p, Write(first ? "first" : "last", m, Form{false, true, false, true})).open, 1);
        XJMARCMeshChunk model, dies;
        ASSERT_EQ(p.ReadElements(1, model, dies), 1);
        EXPECT_EQ(model.m_setIndex[0], 1);
        EXPECT_EQ(model.m_setIndex[1], first ? 1 : 2);
        std::vector<int> items;
        ASSERT_EQ(p.ReadSet(1, items), 1);
        EXPECT_EQ(items, (std::vector<int>{1, 2}));
        EXPECT_EQ(p.ReadSet(7, items), 0);
    }
}

// A set lists no more elements than the model holds: of a longer list only
// the first items, as many as there are elements, give their part, found by
// index or, once a later increment carries a new model, by id.
TEST_F(MarcParser, ASetGivesItsPartToNoMoreItemsThanTheModelHasElements)
{
    struct Case
    {
        std::vector<int> items;
        int part0, part1;
    };
    const Case cases[] = {{{7, 8, 1}, 0, 0}, {{2, 9, 1}, 0, 1}, {{2, 1}, 1, 1}};
    for (bool newModel : {false, true})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::PrintToString(c.items) + (newModel ? " new model" : ""));
            Model m = SmallModel(2);
            m.increments[1].newModel = newModel;
            m.sets = {{"long", 0, c.items}};
            Parser p;
            ASSERT_EQ(OpenFile(p, Write("longset", m, Form{false, true, false, true})).open, 1);
            ASSERT_EQ(p.m_bAnyNewModel, newModel);
            XJMARCMeshChunk model, dies;
            ASSERT_EQ(p.ReadElements(1, model, dies), 1);
            EXPECT_EQ(model.m_setIndex[0], c.part0);
            EXPECT_EQ(model.m_setIndex[1], c.part1);
            // The whole list is still there for the set itself.
            std::vector<int> items;
            ASSERT_EQ(p.ReadSet(1, items), 1);
            EXPECT_EQ(items, c.items);
        }
}

// First-set priority keeps a part a set gave; a set that gave Noname (part
// 0: its name is no part's) took nothing, and a later set still counts.
TEST_F(MarcParser, APrioritySetThatGaveNonameTookNothing)
{
    Model m = SmallModel(1);
    m.sets = {{"Noname", 0, {1, 2}}, {"named", 0, {2}}, {"late", 0, {1, 2}}};
    struct Case
    {
        bool first;
        int part0, part1;
    };
    for (const Case& c : {Case{false, 3, 3}, Case{true, 3, 2}})
    {
        SCOPED_TRACE(c.first);
        Parser p;
        p.m_bPrioritizeFirstElementSet = c.first;
        ASSERT_EQ(OpenFile(p, Write("noname_first", m, Form{false, true, false, true})).open, 1);
        ASSERT_EQ(p.m_partNames.GetNumItems(), 4);
        EXPECT_STREQ(~p.m_partNames[2], "named");
        XJMARCMeshChunk model, dies;
        ASSERT_EQ(p.ReadElements(1, model, dies), 1);
        EXPECT_EQ(model.m_setIndex[0], c.part0);
        EXPECT_EQ(model.m_setIndex[1], c.part1);
    }
}

// An element set of a blank name gives no part and does not end the part
// names: the sets after it are parts.
TEST_F(MarcParser, ABlankSetNameLeavesTheLaterSetsTheirParts)
{
    Model m = SmallModel(1);
    m.sets = {{"   ", 0, {1}}, {"named", 0, {2}}, {"third", 0, {1}}, {"", 0, {2}}};
    for (const Form& f : {Form{false, true, false, true}, Form{true, false, false, true},
                          Form{false, false, false, false}, Form{true, false, false, false}})
    {
        SCOPED_TRACE(Name(f));
        Parser p;
        ASSERT_EQ(OpenFile(p, Write("blankset_" + Name(f), m, f)).open, 1);
        ASSERT_EQ(p.m_partNames.GetNumItems(), 3);
        EXPECT_STREQ(~p.m_partNames[1], "named");
        EXPECT_STREQ(~p.m_partNames[2], "third");
        EXPECT_EQ(p.m_iFirstDiePart, 3);
        XJMARCMeshChunk model, dies;
        ASSERT_EQ(p.ReadElements(1, model, dies), 1);
        EXPECT_EQ(model.m_setIndex[0], 2);
        // The blank set after "third" keeps its part for element 2 over
        // "named": a name no part has takes the part before it.
        EXPECT_EQ(model.m_setIndex[1], 2);
    }
}

// A set item is an element id from the file: the lowest int names no
// element (its index is not id - 1, which overflows) and is passed over.
TEST_F(MarcParser, ASetItemOfTheLowestIdNamesNoElement)
{
    Model m = SmallModel(1);
    m.sets = {{"low", 0, {INT_MIN, 2}}};
    Parser p;
    ASSERT_EQ(OpenFile(p, Write("lowid", m, Form{false, true, false, true})).open, 1);
    XJMARCMeshChunk model, dies;
    ASSERT_EQ(p.ReadElements(1, model, dies), 1);
    EXPECT_EQ(model.m_setIndex[0], 0);
    EXPECT_EQ(model.m_setIndex[1], 1);
}

TEST_F(MarcParser, ASetBeatsAContactBody)
{
    Model m = SmallModel(1);
    m.sets = {{"left", 0, {1}}};
    Die body;
    body.kind = 0;
    body.name = "body";
    body.elements = {{1, 7, {}}, {2, 7, {}}};
    m.dies = {body};
    Parser p;
    ASSERT_EQ(OpenFile(p, Write("body", m, Form{false, true, false, true})).open, 1);
    ASSERT_EQ(p.m_partNames.GetNumItems(), 3);
    EXPECT_EQ(p.m_iFirstDiePart, 2);
    XJMARCMeshChunk model, dies;
    ASSERT_EQ(p.ReadElements(1, model, dies), 1);
    EXPECT_EQ(model.m_setIndex[0], 1);
    EXPECT_EQ(model.m_setIndex[1], 2);
    EXPECT_EQ(dies.m_iNumElements, 0);
}

TEST_F(MarcParser, TwoCoordinatesGiveZeroAndTwoComponentVectors)
{
    Model m = SmallModel(1);
    m.coords = 2;
    for (Increment& inc : m.increments)
        for (NodalVar& v : inc.nodal)
        {
            std::vector<float> two;
            for (size_t k = 0; k < v.values.size(); k += 3)
                two.insert(two.end(), {v.values[k], v.values[k + 1]});
            v.values = two;
            v.components = 2;
        }
    for (const Form& f : {Form{false, true, false, true}, Form{true, false, false, false}})
    {
        Parser p;
        ASSERT_EQ(OpenFile(p, Write("two" + Name(f), m, f)).open, 1);
        float *xyz, *dxyz;
        int *ids, *dids, n, dn;
        ASSERT_EQ(p.ReadNodes(1, xyz, ids, n, dxyz, dids, dn), 1);
        EXPECT_FLOAT_EQ(xyz[11 * 3 + 2], 0.0f);
        EXPECT_FLOAT_EQ(xyz[10 * 3 + 1], 1.0f);
        delete[] xyz;
        delete[] ids;
        float* values;
        int count;
        ASSERT_EQ(p.ReadNodalVector(p.m_resultList.Get(0), 1, values, count, nullptr, nullptr), 1);
        EXPECT_FLOAT_EQ(values[4 * 3 + 0], 0.1f);
        EXPECT_FLOAT_EQ(values[4 * 3 + 1], 4.0f);
        EXPECT_FLOAT_EQ(values[4 * 3 + 2], 0.0f);
        delete[] values;
        const int magnitude = p.m_resultList.Find(1, -1, 4, 1);
        ASSERT_GE(magnitude, 0);
        ASSERT_EQ(p.ReadScalarResult(p.m_resultList.Get(magnitude), 1, values, count), 1);
        EXPECT_NEAR(values[4], std::sqrt(0.01 + 16.0), 1e-5);
        delete[] values;
    }
}

TEST_F(MarcParser, DiesMoveTheirNodes)
{
    Model m = SmallModel(1);
    Die moved;
    moved.kind = 2;
    moved.name = "punch";
    moved.elements = {{100, 18, {101, 102, 103, 104}}};
    moved.nodes = {{101, 1, 0, 0}, {102, 0, 1, 0}, {103, 1, 1, 0}, {104, 0, 0, 0}};
    moved.position[0] = 1.0f;
    Die turned = moved;
    turned.name = "turn";
    turned.elements = {{200, 18, {201, 202, 203, 204}}};
    turned.nodes = {{201, 1, 0, 0}, {202, 0, 1, 0}, {203, 1, 1, 0}, {204, 0, 0, 0}};
    turned.position[0] = 0.0f;
    turned.angle = static_cast<float>(M_PI / 2);
    m.dies = {moved, turned};
    for (const Form& f : {Form{false, true, false, true}, Form{true, false, false, true}, Form{false, false, true, false}})
    {
        SCOPED_TRACE(Name(f));
        Parser p;
        ASSERT_EQ(OpenFile(p, Write("die" + Name(f), m, f)).open, 1);
        if (f.blockMarked)
        {
            ASSERT_EQ(p.m_partNames.GetNumItems(), 5);
            EXPECT_STREQ(~p.m_partNames[4], "turn");
        }
        float *xyz, *dxyz;
        int *ids, *dids, n, dn;
        ASSERT_EQ(p.ReadNodes(1, xyz, ids, n, dxyz, dids, dn), 1);
        ASSERT_EQ(dn, 8);
        EXPECT_EQ(dids[4], 201);
        delete[] xyz;
        delete[] ids;
        delete[] dxyz;
        delete[] dids;
        XJMARCMeshChunk model, dies;
        ASSERT_EQ(p.ReadElements(1, model, dies), 1);
        ASSERT_EQ(dies.m_iNumElements, 2);
        EXPECT_EQ(dies.m_pTypes[0], 4);
        EXPECT_EQ(dies.m_setIndex[1], 4);
        float *values, *dieValues;
        int count, dieCount;
        ASSERT_EQ(p.ReadNodalVector(p.m_resultList.Get(0), 1, values, count, &dieValues, &dieCount), 1);
        ASSERT_EQ(dieCount, 8);
        EXPECT_NEAR(dieValues[0], 1.0f, 1e-6);
        EXPECT_NEAR(dieValues[1], 0.0f, 1e-6);
        // (1,0,0) turned by a quarter about z goes to (0,-1,0).
        EXPECT_NEAR(dieValues[12 + 0], -1.0f, 1e-6);
        EXPECT_NEAR(dieValues[12 + 1], -1.0f, 1e-6);
        EXPECT_NEAR(dieValues[12 + 2], 0.0f, 1e-6);
        EXPECT_FLOAT_EQ(values[5 * 3 + 1], 5.0f);
        delete[] values;
        delete[] dieValues;
    }
}

// Line and patch dies read as many groups as their group word says in the
// block-marked layout, and one group whatever it says in the plain layout.
TEST_F(MarcParser, LineAndPatchDiesFollowTheirLayoutsGroups)
{
    Model m = SmallModel(1);
    Die patch;
    patch.kind = 2;
    patch.elements = {{100, 18, {101, 102, 103, 104}}, {110, 18, {103, 104, 105, 106}}};
    patch.nodes = {{101, 1, 0, 0}, {102, 0, 1, 0}, {103, 1, 1, 0}, {104, 0, 0, 0}, {105, 2, 0, 0}, {106, 2, 1, 0}};
    Die line;
    line.kind = 1;
    line.name = "line";
    line.elements = {{200, 9, {201, 202}}};
    line.nodes = {{201, 0, 0, 5}, {202, 1, 0, 5}};
    for (int groups : {0, 1, 2, 3})
        for (const Form& f : {Form{false, true, false, true}, Form{true, false, false, true},
                              Form{false, true, false, false}, Form{true, false, false, false}})
        {
            if (groups == 0 && !f.blockMarked)
                continue;
            SCOPED_TRACE(Name(f) + " groups " + std::to_string(groups));
            patch.groups = groups;
            m.dies = {patch, line};
            Parser p;
            ASSERT_EQ(OpenFile(p, Write("groups" + Name(f), m, f)).open, 1);
            // A block-marked die of no groups has no elements and nodes.
            const bool none = groups == 0;
            float *xyz, *dxyz;
            int *ids, *dids, n, dn;
            ASSERT_EQ(p.ReadNodes(1, xyz, ids, n, dxyz, dids, dn), 1);
            delete[] xyz;
            delete[] ids;
            std::vector<int> nodes(dids, dids + dn);
            EXPECT_EQ(nodes, none ? (std::vector<int>{201, 202})
                                  : (std::vector<int>{101, 102, 103, 104, 105, 106, 201, 202}));
            ASSERT_GE(dn, 2);
            EXPECT_FLOAT_EQ(dxyz[(dn - 1) * 3 + 2], 5.0f);
            delete[] dxyz;
            delete[] dids;
            XJMARCMeshChunk model, dies;
            ASSERT_EQ(p.ReadElements(1, model, dies), 1);
            std::vector<int> elements(dies.m_pIds, dies.m_pIds + dies.m_iNumElements);
            EXPECT_EQ(elements, none ? (std::vector<int>{200}) : (std::vector<int>{100, 110, 200}));
            ASSERT_GE(dies.m_iNumElements, 1);
            const int last = dies.m_iNumElements - 1;
            EXPECT_EQ(dies.m_pTypes[last], 0);
            EXPECT_EQ(dies.m_pConnectivity[dies.m_pStarts[last] + 1], 202);
        }
}

TEST_F(MarcParser, ElementMeansAndMissingElementData)
{
    Model m = SmallModel(1);
    m.intPoints = 8;
    m.increments[0].elementValues.clear();
    for (int e = 0; e < 2; ++e)
        for (int k = 0; k < 8; ++k)
            m.increments[0].elementValues.push_back(static_cast<float>(e * 100 + k));
    Parser p;
    ASSERT_EQ(OpenFile(p, Write("mean", m, Form{false, true, false, true})).open, 1);
    float* values;
    int count;
    ASSERT_EQ(p.ReadScalarResult(p.m_resultList.Get(10), 1, values, count), 1);
    EXPECT_FLOAT_EQ(values[0], 3.5f);
    EXPECT_FLOAT_EQ(values[1], 103.5f);
    delete[] values;

    // Word 4 = 0 and an increment without the element flag: no data.
    for (int variant = 0; variant < 2; ++variant)
    {
        Model z = SmallModel(1);
        if (variant == 0)
            z.intPoints = 0;
        else
            z.increments[0].elementResults = false;
        Parser q;
        ASSERT_EQ(OpenFile(q, Write("zero" + std::to_string(variant), z, Form{false, true, false, true})).open, 1);
        const int last = q.m_resultList.GetCount() - 1;
        values = nullptr;
        EXPECT_EQ(q.ReadScalarResult(q.m_resultList.Get(last), 1, values, count), -7);
        EXPECT_EQ(values, nullptr);
    }
}

TEST_F(MarcParser, NewModelIncrementsAndProgress)
{
    Model m = SmallModel(4);
    m.increments[2].newModel = true;
    m.sets.push_back({"extra", 0, {1}});
    Parser p;
    const Opened o = OpenFile(p, Write("newmodel", m, Form{false, true, true, true}));
    ASSERT_EQ(o.open, 1) << ~o.message;
    ASSERT_EQ(p.GetNumIncrements(), 5);
    EXPECT_TRUE(p.m_bAnyNewModel);
    EXPECT_FALSE(p.m_bFirstIncrementNewModel);
    EXPECT_EQ(p.GoverningIncrement(2), 0);
    EXPECT_EQ(p.GoverningIncrement(3), 3);
    EXPECT_EQ(p.GoverningIncrement(4), 3);
    ASSERT_EQ(p.begun.size(), 1u);
    EXPECT_EQ(p.begun[0], "Scanning MARC Post File...");
    ASSERT_EQ(p.percents.size(), 4u);
    for (size_t k = 1; k < p.percents.size(); ++k)
        EXPECT_GT(p.percents[k], p.percents[k - 1]);
    float* values;
    int count;
    ASSERT_EQ(p.ReadNodalVector(p.m_resultList.Get(0), 4, values, count, nullptr, nullptr), 1);
    EXPECT_FLOAT_EQ(values[0], 0.4f);
    delete[] values;
    ASSERT_EQ(p.ReadScalarResult(p.m_resultList.Get(10), 4, values, count), 1);
    EXPECT_FLOAT_EQ(values[1], 80.0f);
    delete[] values;
}

// A file whose last increment the analysis had not finished writing opens
// with the increments before it and says which one was cut; damage inside
// the file still refuses it.
TEST_F(MarcParser, AFileCutInsideItsLastIncrementOpensWithTheWholeOnes)
{
    Model m = SmallModel(3);
    // The cut one brings a new model, which must not count either.
    m.increments[2].newModel = true;
    Model two = m;
    two.increments.pop_back();
    const Form forms[] = {{false, true, false, true},
                          {false, false, true, true},
                          {true, false, false, true},
                          {false, true, false, false},
                          {false, false, false, false},
                          {true, false, false, false}};
    for (const Form& f : forms)
    {
        const std::string whole = Build(m, f);
        const size_t start = Build(two, f).size();
        ASSERT_LT(start, whole.size());
        // Inside the increment's title, in its middle, and a few bytes
        // short of its end (in the node records of the plain layout).
        for (size_t cut : {start + 20, (start + whole.size()) / 2, whole.size() - 12})
        {
            SCOPED_TRACE(Name(f) + " cut at " + std::to_string(cut) + " of " + std::to_string(whole.size()));
            const std::string path = m_dir.Path("cut_" + Name(f));
            ASSERT_TRUE(WriteFile(path, whole.substr(0, cut)));
            Parser p;
            const Opened o = OpenFile(p, path);
            ASSERT_EQ(o.open, 1) << ~o.message;
            EXPECT_EQ(p.m_iCutIncrement, 3);
            ASSERT_EQ(p.GetNumIncrements(), 3);
            EXPECT_FALSE(p.m_bAnyNewModel);
            EXPECT_FLOAT_EQ(p.GetIncrement(2).m_fStepValue, 1.0f);
            float* values = nullptr;
            int count = 0;
            ASSERT_EQ(p.ReadNodalVector(p.m_resultList.Get(0), 2, values, count, nullptr, nullptr), 1);
            ASSERT_EQ(count, 12);
            EXPECT_FLOAT_EQ(values[11 * 3 + 0], 0.2f);
            EXPECT_FLOAT_EQ(values[11 * 3 + 1], 11.0f);
            delete[] values;
        }
        SCOPED_TRACE(Name(f) + " whole");
        const std::string path = m_dir.Path("whole_" + Name(f));
        ASSERT_TRUE(WriteFile(path, whole));
        Parser p;
        ASSERT_EQ(OpenFile(p, path).open, 1);
        EXPECT_EQ(p.m_iCutIncrement, 0);
        EXPECT_EQ(p.GetNumIncrements(), 4);
        EXPECT_TRUE(p.m_bAnyNewModel);
    }

    // The control block of the second increment damaged, with whole
    // increments after it: refused as before.
    const Form text{true, false, false, true};
    std::string damaged = Build(m, text);
    const size_t first = damaged.find("=beg=517");
    const size_t second = damaged.find("=beg=517", first + 1);
    ASSERT_NE(second, std::string::npos);
    damaged.replace(second, 5, "=bad=");
    ASSERT_TRUE(WriteFile(m_dir.Path("damaged"), damaged));
    Parser p;
    EXPECT_EQ(OpenFile(p, m_dir.Path("damaged")).open, -4);
    EXPECT_EQ(p.GetNumIncrements(), 0);
}

TEST_F(MarcParser, OnlyTheModelHeaderOpensWithAnEmptyResultList)
{
    Model m = SmallModel(0);
    Parser p;
    ASSERT_EQ(OpenFile(p, Write("header", m, Form{true, false, false, true})).open, 1);
    EXPECT_EQ(p.GetNumIncrements(), 1);
    EXPECT_EQ(p.m_resultList.GetCount(), 0);
}

} // namespace test_marc_parser
