// The d3plot access layer on families made by the test-side writer (four
// word formats, both byte orders, members cut anywhere, end markers,
// damaged counts) and on the real families of the shared test data.
#include "NGDynaAccess.h"

#include "D3plotWriter.h"
#include "corvex_test_env.h"

#include "XJOFEMReader.h"
#include "XJOString.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace test_dyna_access
{
using namespace d3plot_writer;

// Two hexahedra-like solids over 12 nodes, one of them degenerate, and two
// shells; velocities, temperatures, two global values, stresses, plastic
// strains and strains in solids and shells.
Model SmallModel()
{
    Model m;
    m.numnp = 12;
    // Node i sits on a 2 x 2 x 3 grid: x is its lowest bit, y the next bit, and z the layer i / 4.
    // Node index 11 becomes (1, 1, 2), which is where the later check for 2.0 at offset 3 * 11 + 2
    // comes from.
    for (int i = 0; i < m.numnp; ++i)
    {
        m.xyz.push_back(float(i % 2));
        m.xyz.push_back(float((i / 2) % 2));
        m.xyz.push_back(float(i / 4));
    }
    // These counts and flags fix the layout of a state record, so the word offsets in the tests
    // below follow from them. With 12 nodes a state is 1 time + 2 globals + 12 temperatures + 36
    // coordinates + 36 velocities = 87 words, then 2 * 13 for solids and 2 * 45 for shells, 203 in
    // all.
    m.nglbv = 2;
    m.it = 1;
    m.iu = 1;
    m.iv = 1;
    // A solid row is eight node numbers, counted from 1, and then its material; a shell row is
    // four and the material. Materials 3, 1 and 2 are used out of order on purpose of the material
    // list check, which expects 1, 2, 3.
    m.solids = {{1, 2, 4, 3, 5, 6, 8, 7, 3}, {5, 6, 8, 7, 9, 10, 12, 11, 1}};
    m.shells = {{1, 2, 6, 5, 2}, {9, 10, 12, 11, 2}};
    m.nv3d = 13; // stresses, plastic strain, strains
    m.ioshl1 = m.ioshl2 = m.ioshl3 = m.ioshl4 = 1000;
    m.maxint = 3;
    // A shell record is 21 words of integration points, 12 of resultants, thickness and energy,
    // and 12 of strains, 45 together. The thickness is word 29 and the internal energy is the last
    // word, 44.
    m.nv2d = 3 * 7 + 12 + 12; // three points, resultants and energy, strains
    return m;
}

// Lays out a whole family as one run of words: the head, then the states at times 0, 0.5, 1 and so
// on. Cutting into members and encoding into bytes come later, in Split and WriteFamily, so one
// word list can serve several formats. The times are exact in binary, which lets the tests compare
// them with ==.
std::vector<Word> FamilyWords(const Model& m, int states, bool endMarker = false)
{
    std::vector<Word> w = HeadWords(m);
    for (int k = 0; k < states; ++k)
        AppendState(m, w, k, 0.5f * float(k));
    if (endMarker)
        w.push_back(Real(-999999.0));
    return w;
}

// GoogleTest builds a new fixture for each test, so tests do not see each other's folder. Within
// one test, repeated calls of Base() give the same path, and a family written there again replaces
// the earlier one.
class DynaAccess : public ::testing::Test
{
  protected:
    std::string Base(const std::string& name = "d3plot") { return m_dir.Path(name); }
    corvex_test::TempFolder m_dir{"dyna_"};
};

// Everything a reader shows of an opened family, for comparisons.
struct Snapshot
{
    // The members hold copies, so a snapshot stays valid after the access object and the blocks it
    // was filled from are gone. That is needed because the snapshots are compared only after the
    // loop that opens the families.
    std::string title;
    std::vector<float> times;
    std::vector<std::string> results;
    std::vector<float> xyz;
    std::vector<int> connectivity, types, materials;
    std::vector<float> values;
};

// Returns void because the ASSERT macros leave the function with a plain return. A failed ASSERT
// here ends only Fill; the calling test goes on with a partly filled snapshot.
void Fill(NGDynaAccess& access, Snapshot& s)
{
    s.title = ~access.GetTitle();
    for (const NGDynaStateInfo& st : access.GetStates())
        s.times.push_back(st.m_fTime);
    XJFRMetaData meta;
    ASSERT_TRUE(access.GetInfo(meta.m_apStateInfo, meta.m_apResultInfo,
                               meta.m_apResultSectionInfo, meta.m_apElementPropertyInfo));
    for (int i = 0; i < meta.m_apResultInfo.GetNumItems(); ++i)
        s.results.push_back(~meta.m_apResultInfo[i]->m_sName);
    for (int i = 0; i < meta.m_apElementPropertyInfo[0]->m_apNames.GetNumItems(); ++i)
        s.materials.push_back(meta.m_apElementPropertyInfo[0]->m_apNames[i]->m_iID);
    XJFRGeometryRequest g;
   g.m_iStateID = 0;
    g.m_iStateID = 0;
    XJFRNodes nodes;
    XJFRElements elements;
    ASSERT_TRUE(access.GetGeometryData(g, &nodes, &elements));
    s.xyz.assign(nodes.m_pfCoordinates, nodes.m_pfCoordinates + 3 * nodes.m_iNumNodes);
    s.connectivity.assign(elements.m_piConnectivity,
                          elements.m_piConnectivity + elements.m_iConnectivityLength);
    s.types.assign(elements.m_piTypes, elements.m_piTypes + elements.m_iNumElements);
    // Asks for ids 0 to 10 in three sections at each state without looking first at what the
    // family offers. Refusals are part of the snapshot: a format in which a result wrongly appears
    // or vanishes then differs from the others.
    for (int state = 0; state < int(s.times.size()); ++state)
        for (int id = 0; id <= 10; ++id)
            for (int section = 0; section < 3; ++section)
            {
                XJFRResultRequest r;
                r.m_iStateID = state;
                r.m_iResultID = id;
                r.m_iSectionID = section;
                XJFRResultBlock b;
                // Location 1 stands for results at nodes, and those must go through the nodal
                // call; the rest go through the element call.
                const bool ok = NGDynaAccess::GetResultLocation(id) == 1
                                    ? access.GetNodalResultData(r, &b)
                                    : access.GetElementResultData(r, &b);
                // The item count goes in front of the values and -1 marks a refused request.
                // Without these marks, two snapshots could hold the same numbers with the block
                // borders in different places.
                s.values.push_back(ok ? float(b.m_iNumItems) : -1.0f);
                if (ok)
                    s.values.insert(s.values.end(), b.m_pfValues,
                                    b.m_pfValues + b.m_iNumItems * b.m_iNumComponents);
                // Some of the requests are expected to fail, so the error one of them leaves is
                // removed before the next request.
                access.ClearError();
            }
}

// Writes the same words eight times, in four formats and two byte orders, and requires equal
// snapshots. The first snapshot is checked against literal values, the other seven against the
// first, so an error common to all formats is caught as well.
TEST_F(DynaAccess, OneModelReadsTheSameInEveryWordFormatAndByteOrder)
{
    const Model m = SmallModel();
    const std::vector<Word> words = FamilyWords(m, 3);
    std::vector<Snapshot> shots;
    for (int format = 0; format < 4; ++format)
        for (int swap = 0; swap < 2; ++swap)
        {
            SCOPED_TRACE(format * 10 + swap);
            // Format and byte order go into the name, f00 to f31, so the eight families lie side
            // by side in one folder. Two digits in the base keep the files of one family from
            // matching the base plus member suffix of another.
            const std::string base = Base("f" + std::to_string(format) + std::to_string(swap));
            // The states cross into a second member mid-record.
            ASSERT_TRUE(WriteFamily(base, Split(words, m.title, {{"", words.size() - 50}, {"01", 0}}),
                                    format, swap != 0));
            int ws = 0;
            bool swapped = false;
            EXPECT_EQ(NGDynaAccess::DetectFormat(XJString(base.c_str()), &ws, &swapped), format);
            // Formats 0 and 1 have 4-byte words, formats 2 and 3 have 8-byte words.
            EXPECT_EQ(ws, format >= 2 ? 8 : 4);
            EXPECT_EQ(swapped, swap != 0);
            NGDynaAccess access;
            ASSERT_TRUE(access.Init(XJString(base.c_str())));
            ASSERT_EQ(access.GetStates().size(), 3u);
            Snapshot s;
            Fill(access, s);
            shots.push_back(s);
        }
    const Snapshot& ref = shots[0];
    EXPECT_EQ(ref.title, "CUBE 12");
    EXPECT_EQ(ref.times, (std::vector<float>{0.0f, 0.5f, 1.0f}));
    // Acceleration is not in the list because the model's states carry none. A result is offered
    // only where the control words say that the states hold it.
    EXPECT_EQ(ref.results,
              (std::vector<std::string>{"Displacement", "Velocity", "Temperature", "Stress",
                                        "Effective plastic strain", "Strain", "Shell thickness",
                                        "Internal energy"}));
    EXPECT_EQ(ref.materials, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ref.xyz[3 * 11 + 2], 2.0f);
    // Solids come before shells in the element order: two of type 9, then two of type 4. Element
    // results use the same order, so shell 0 is element 2.
    EXPECT_EQ(ref.types, (std::vector<int>{9, 9, 4, 4}));
    EXPECT_EQ(ref.connectivity[0], 0);
    // Node numbers are stored from 1 and shown as indices from 0. The last node of the second
    // solid is number 11, read as 10.
    EXPECT_EQ(ref.connectivity[8 + 7], 10);
    for (size_t i = 1; i < shots.size(); ++i)
    {
        EXPECT_EQ(shots[i].title, ref.title) << i;
        EXPECT_EQ(shots[i].times, ref.times) << i;
        EXPECT_EQ(shots[i].results, ref.results) << i;
        EXPECT_EQ(shots[i].materials, ref.materials) << i;
        EXPECT_EQ(shots[i].xyz, ref.xyz) << i;
        EXPECT_EQ(shots[i].connectivity, ref.connectivity) << i;
        EXPECT_EQ(shots[i].types, ref.types) << i;
        // The comparison is exact, also for the 8-byte formats, whose values must narrow to the
        // same floats. Entries without data hold FLT_MAX, which compares equal to itself, as a NaN
        // would not.
        EXPECT_EQ(shots[i].values, ref.values) << i;
    }
}

// StateValue(state, word) is the value the writer puts at a word of a state record, so a wrong
// offset or a wrong state in the reader shows as a different number. The expected side is worked
// out here by hand from the record layout.
TEST_F(DynaAccess, ValuesComeFromTheirPlacesInTheStateRecord)
{
    const Model m = SmallModel();
    const std::vector<Word> words = FamilyWords(m, 2);
    ASSERT_TRUE(WriteFamily(Base(), Split(words, m.title, {{"", 0}}), 0, false));
    NGDynaAccess access;
    ASSERT_TRUE(access.Init(XJString(Base().c_str())));
    const int np = 12;
    // For this model E is 87, the first word of the element data. Solids take 26 words from there,
    // so the shell records start at 113.
    const int E = 1 + 2 + np + 3 * np * 2; // time, globals, temperatures, coordinates, velocities
    auto Result = [&](int id, int section, int state, XJFRResultBlock& b)
    {
        XJFRResultRequest r;
        r.m_iStateID = state;
        r.m_iResultID = id;
        r.m_iSectionID = section;
        return NGDynaAccess::GetResultLocation(id) == 1 ? access.GetNodalResultData(r, &b)
                                                         : access.GetElementResultData(r, &b);
    };
    XJFRResultBlock t;
    ASSERT_TRUE(Result(NGDynaAccess::kTemperature, 0, 1, t));
    // Temperatures follow the time and the two globals, so they begin at word 3 and node index 4
    // is word 7.
    EXPECT_EQ(t.m_pfValues[4], StateValue(1, 3 + 4));
    XJFRResultBlock v;
    ASSERT_TRUE(Result(NGDynaAccess::kVelocity, 0, 1, v));
    // Velocities lie behind 12 temperatures and 36 coordinates, thus from word 51. The y value of
    // node index 2 is word 51 + 7 = 58.
    EXPECT_EQ(v.m_pfValues[3 * 2 + 1], StateValue(1, 3 + np + 3 * np + 3 * 2 + 1));
    // Displacement: state coordinates minus the initial ones.
    XJFRResultBlock d;
    ASSERT_TRUE(Result(NGDynaAccess::kDisplacement, 0, 1, d));
    EXPECT_EQ(d.m_pfValues[3 * 5 + 2], StateValue(1, 3 + np + 3 * 5 + 2) - m.xyz[3 * 5 + 2]);
    XJFRDisplacementBlock pos;
    XJFRResultRequest r;
    r.m_iStateID = 1;
    ASSERT_TRUE(access.GetDisplacementData(r, &pos));
    // The same state words serve two calls. The displacement result has the initial coordinates
    // taken off, while this block hands out positions as stored and says so through the flag;
    // adding the initial coordinates to it would count them twice.
    EXPECT_TRUE(pos.m_bAbsolute);
    EXPECT_EQ(pos.m_pfVectors[3 * 5 + 2], StateValue(1, 3 + np + 3 * 5 + 2));
    // Solid 1: stresses at 0, plastic strain at 6, strains at 7.
    XJFRResultBlock s;
    ASSERT_TRUE(Result(NGDynaAccess::kStress, 0, 0, s));
    EXPECT_EQ(s.m_pfValues[6 + 2], StateValue(0, E + 13 + 2));
    XJFRResultBlock p;
    ASSERT_TRUE(Result(NGDynaAccess::kPlasticStrain, 0, 0, p));
    EXPECT_EQ(p.m_pfValues[1], StateValue(0, E + 13 + 6));
    // Shell 1 (element 3), outer surface: integration point 2 of 7 words.
    const int shells = E + 2 * 13;
    XJFRResultBlock so;
    ASSERT_TRUE(Result(NGDynaAccess::kStress, 2, 0, so));
    // Points are stored as mid, inner, outer, which are sections 0, 1 and 2 in the request. The
    // outer stress of shell 1 is thus at 45 + 2 * 7 = 59 words into the shell data.
    EXPECT_EQ(so.m_pfValues[6 * 3], StateValue(0, shells + 45 + 14));
    XJFRResultBlock po;
    ASSERT_TRUE(Result(NGDynaAccess::kPlasticStrain, 1, 0, po));
    // Section 1 takes the second point, at word 7 of the record, and the plastic strain follows
    // its six stresses, at word 13.
    EXPECT_EQ(po.m_pfValues[3], StateValue(0, shells + 45 + 7 + 6));
    XJFRResultBlock e;
    ASSERT_TRUE(Result(NGDynaAccess::kStrain, 2, 0, e));
    // The 12 strain words lie just before the energy, inner surface first. The outer ones begin at
    // word 45 - 1 - 6 = 38 of the record.
    EXPECT_EQ(e.m_pfValues[6 * 2], StateValue(0, shells + 45 - 1 - 6));
    // Solids have one set of strains, the last six words of their 13, and it is given for the
    // outer section too.
    EXPECT_EQ(e.m_pfValues[6 * 0], StateValue(0, E + 13 - 6)); // solid strain
    // Strain has no mid surface in shells: undefined there.
    XJFRResultBlock e0;
    ASSERT_TRUE(Result(NGDynaAccess::kStrain, 0, 0, e0));
    EXPECT_EQ(e0.m_pfValues[6 * 2], FLT_MAX);
    XJFRResultBlock th, ie;
    ASSERT_TRUE(Result(NGDynaAccess::kShellThickness, 0, 0, th));
    ASSERT_TRUE(Result(NGDynaAccess::kInternalEnergy, 0, 0, ie));
    // Word 45 - 4 - 12 = 29, right after the 21 words of points and the eight resultants.
    EXPECT_EQ(th.m_pfValues[2], StateValue(0, shells + 45 - 4 - 12));
    EXPECT_EQ(ie.m_pfValues[3], StateValue(0, shells + 2 * 45 - 1));
    EXPECT_EQ(th.m_pfValues[0], FLT_MAX); // solids have no thickness
    // Result id 11 is nothing.
    XJFRResultBlock none;
    EXPECT_FALSE(Result(11, 0, 0, none));
    EXPECT_EQ(access.GetErrorCode(true), 1006);
}

// Values the states do not hold are no data, not the words of another.
TEST_F(DynaAccess, NodeValuesTheStatesDoNotHoldAreNoData)
{
    Model m = SmallModel();
    // Without coordinates and temperatures the velocities move up to word 3. A reader that still
    // stepped over the missing 12 + 36 words would return element data in their place.
    m.iu = 0;
    m.it = 0;
    const std::vector<Word> words = FamilyWords(m, 1);
    ASSERT_TRUE(WriteFamily(Base(), Split(words, m.title, {{"", 0}}), 0, false));
    NGDynaAccess access;
    ASSERT_TRUE(access.Init(XJString(Base().c_str())));
    XJFRResultRequest r;
    r.m_iStateID = 0;
    XJFRDisplacementBlock d;
    // Positions come from the states alone: with none stored the call fails with 1006 and does not
    // fall back on the initial coordinates.
    EXPECT_FALSE(access.GetDisplacementData(r, &d));
    EXPECT_EQ(access.GetErrorCode(true), 1006);
    for (int id : {NGDynaAccess::kDisplacement, NGDynaAccess::kTemperature,
                   NGDynaAccess::kAcceleration})
    {
        r.m_iResultID = id;
        XJFRResultBlock b;
        EXPECT_FALSE(access.GetNodalResultData(r, &b)) << id;
        EXPECT_EQ(access.GetErrorCode(true), 1006) << id;
    }
    r.m_iResultID = NGDynaAccess::kVelocity;
    XJFRResultBlock v;
    ASSERT_TRUE(access.GetNodalResultData(r, &v));
    EXPECT_EQ(v.m_pfValues[3 * 11 + 2], StateValue(0, 3 + 3 * 11 + 2));
}

// Member files by name: which belong to the family of "d3plot" and in
// which order.
TEST_F(DynaAccess, FamilyMembersAreNamedAndOrdered)
{
    struct Case
    {
        // A suffix is an optional pair of lower-case letters, then an optional number of two
        // digits, or of three from 100 on. A suffix without a number marks a head, a file with its
        // own control data and geometry. So "aa" is a head and "aa01" its first continuation,
        // while "00", "099" and "1000" are no members.
        const char* suffix;
        bool member;
        int number;
        bool head;
    } cases[] = {{"", true, 0, true},        {"01", true, 1, false},   {"99", true, 99, false},
                 {"100", true, 100, false},  {"aa", true, 0, true},    {"ab01", true, 1, false},
                 {"zz999", true, 999, false}, {"00", false, 0, false}, {"1", false, 0, false},
                 {"1000", false, 0, false},  {"AA", false, 0, false},  {"ab1", false, 0, false},
                 {".bak", false, 0, false},  {"a", false, 0, false},   {"aa00", false, 0, false},
                 {"099", false, 0, false}};
    for (const Case& c : cases)
    {
        int number = -1;
        bool head = false;
        EXPECT_EQ(NGDynaAccess::ParseMemberSuffix(c.suffix, number, head), c.member) << c.suffix;
        // Number and head flag are compared only for members; for a refused suffix the test asks
        // nothing of them.
        if (c.member)
        {
            EXPECT_EQ(number, c.number) << c.suffix;
            EXPECT_EQ(head, c.head) << c.suffix;
        }
    }

    // The order is by letters first and by number within them. Plain string order would put "100"
    // before "99", and the states of a long run would then be read out of sequence.
    const char* order[] = {"", "01", "99", "100", "999", "aa", "aa01", "aa99", "aa100", "ab", "zz999"};
    for (size_t i = 0; i + 1 < sizeof order / sizeof order[0]; ++i)
    {
        // Both directions are tested, so a comparison that calls two different names equal, or
        // that holds both ways, fails too.
        EXPECT_TRUE(NGDynaAccess::MemberPrecedes(order[i], order[i + 1])) << order[i];
        EXPECT_FALSE(NGDynaAccess::MemberPrecedes(order[i + 1], order[i])) << order[i];
    }

    // Heads with geometry only, continuation files empty; the listing finds
    // them in directory order and the access orders them.
    Model m = SmallModel();
    const std::vector<Word> head = HeadWords(m);
    for (const char* s : {"", "aa", "ab"})
        ASSERT_TRUE(WriteFamily(Base(), {{s, head, m.title}}, 0, false));
    // The first three names are members and must be listed although they are empty. The other four
    // only look similar and must stay out.
    for (const char* s : {"01", "100", "aa01", "00", "1000", "AA", ".bak"})
        ASSERT_TRUE(WriteFile(Base() + s, nullptr, 0));
    NGDynaAccess access;
    ASSERT_TRUE(access.Init(XJString(Base().c_str())));
    std::vector<std::string> names;
    for (const NGDynaFileInfo& f : access.GetFiles())
        names.push_back(~f.m_sPath);
    const std::string b = Base();
    EXPECT_EQ(names, (std::vector<std::string>{b, b + "01", b + "100", b + "aa", b + "aa01",
                                               b + "ab"}));
    EXPECT_TRUE(access.IsGeometryOnly());
    // The three heads hold the same words, yet they count as three geometries: a geometry belongs
    // to a head file and is not merged by content.
    EXPECT_EQ(access.GetNumGeometries(), 3);
}

TEST_F(DynaAccess, TheScanFindsStatesAcrossMembersAndMarkers)
{
    const Model m = SmallModel();
    const std::vector<Word> head = HeadWords(m);
    // S is the state length in words, 203 for this model. The expected offsets below are written
    // in terms of S, so they hold if the model grows.
    const int64_t S = StateWords(m);
    auto States = [&](int first, int n, bool marker)
    {
        std::vector<Word> w;
        for (int k = first; k < first + n; ++k)
            AppendState(m, w, k, float(k));
        if (marker)
        {
            w.push_back(Real(-999999.0));
            // If the scan read past the marker, this word would show up as a state at time 7.
            w.push_back(Real(7.0)); // after the marker: never a state
        }
        return w;
    };
    {
        SCOPED_TRACE("a state from d3plot into d3plot01, the next from where it ends");
        std::vector<Word> all = head;
        const std::vector<Word> st = States(0, 3, false);
        all.insert(all.end(), st.begin(), st.end());
        // State 0 and the first 10 words of state 1 are in d3plot. The remaining S - 10 = 193
        // words open d3plot01, so state 2 starts at word 193 there.
        const size_t cut = head.size() + size_t(S) + 10;
        ASSERT_TRUE(WriteFamily(Base("a"), Split(all, m.title, {{"", cut}, {"01", 0}}), 0, false));
        NGDynaAccess access;
        ASSERT_TRUE(access.Init(XJString(Base("a").c_str())));
        ASSERT_EQ(access.GetStates().size(), 3u);
        EXPECT_EQ(access.GetStates()[1].m_iMember, 0);
        EXPECT_EQ(access.GetStates()[2].m_iMember, 1);
        EXPECT_EQ(access.GetStates()[2].m_iWordOffset, S - 10);
        EXPECT_EQ(access.GetStates()[2].m_fTime, 2.0f);
        // The state that crosses reads on in the next member.
        XJFRResultBlock b;
        XJFRResultRequest r;
        r.m_iStateID = 1;
        r.m_iResultID = NGDynaAccess::kInternalEnergy;
        ASSERT_TRUE(access.GetElementResultData(r, &b));
        // The energy of shell 1 is the last word of the record, as far behind the cut as a read
        // can go.
        EXPECT_EQ(b.m_pfValues[3], StateValue(1, S - 1));
    }
    {
        SCOPED_TRACE("a state that spans the whole of d3plot01");
        std::vector<Word> all = head;
        const std::vector<Word> st = States(0, 3, false);
        all.insert(all.end(), st.begin(), st.end());
        // State 1 is spread over three files: 10 words, then the whole 20 of d3plot01, then S - 30
        // = 173 in d3plot02. The scan has to step over a member in which no state begins.
        const size_t first = head.size() + size_t(S) + 10;
        ASSERT_TRUE(WriteFamily(Base("s"), Split(all, m.title, {{"", first}, {"01", 20}, {"02", 0}}),
                                0, false));
        NGDynaAccess access;
        ASSERT_TRUE(access.Init(XJString(Base("s").c_str())));
        ASSERT_EQ(access.GetStates().size(), 3u);
        EXPECT_EQ(access.GetStates()[2].m_iMember, 2);
        EXPECT_EQ(access.GetStates()[2].m_iWordOffset, S - 30);
        XJFRResultBlock b;
        XJFRResultRequest r;
        r.m_iStateID = 1;
        r.m_iResultID = NGDynaAccess::kInternalEnergy;
        ASSERT_TRUE(access.GetElementResultData(r, &b));
        EXPECT_EQ(b.m_pfValues[3], StateValue(1, S - 1));
    }
    {
        SCOPED_TRACE("an end marker ends d3plot; d3plot01 from word 0; a truncated state dropped");
        std::vector<Word> first = head;
        const std::vector<Word> st = States(0, 1, true);
        first.insert(first.end(), st.begin(), st.end());
        std::vector<Word> second = States(1, 2, false);
        // Two states were made, of which the second now lacks its last 5 words. It must not be
        // listed even though its time is readable, since its results would run beyond the end of
        // the family.
        second.resize(second.size() - 5);
        ASSERT_TRUE(WriteFamily(Base("b"), {{"", first, m.title}, {"01", second, ""}}, 1, true));
        NGDynaAccess access;
        ASSERT_TRUE(access.Init(XJString(Base("b").c_str())));
        ASSERT_EQ(access.GetStates().size(), 2u);
        EXPECT_EQ(access.GetStates()[1].m_iMember, 1);
        // After the marker the scan goes to the start of the next member. It does not carry over
        // an offset as it does when a state runs across the cut.
        EXPECT_EQ(access.GetStates()[1].m_iWordOffset, 0);
        EXPECT_EQ(access.GetStates()[1].m_fTime, 1.0f);
    }
    {
        SCOPED_TRACE("d3plotaa after states of d3plot gives geometry id 1");
        std::vector<Word> first = head;
        const std::vector<Word> st = States(0, 2, false);
        first.insert(first.end(), st.begin(), st.end());
        Model other = m;
        // One changed coordinate is enough to tell which head the geometry was read from.
        other.xyz[0] = 5.0f;
        std::vector<Word> second = HeadWords(other);
        const std::vector<Word> st2 = States(2, 1, false);
        second.insert(second.end(), st2.begin(), st2.end());
        ASSERT_TRUE(WriteFamily(Base("c"), {{"", first, m.title}, {"aa", second, "OTHER"}}, 2, false));
        NGDynaAccess access;
        ASSERT_TRUE(access.Init(XJString(Base("c").c_str())));
        ASSERT_EQ(access.GetStates().size(), 3u);
        // A state takes its geometry from the head that comes before it, so the state in d3plotaa
        // has id 1 and the two before it keep id 0.
        EXPECT_EQ(access.GetStates()[2].m_iGeometryID, 1);
        EXPECT_EQ(access.GetStates()[2].m_iHead, 1);
        EXPECT_EQ(access.GetNumGeometries(), 2);
        // The title is that of the first head; "OTHER" from the second does not replace it.
        EXPECT_EQ(~access.GetTitle(), std::string("CUBE 12"));
        XJFRGeometryRequest g;
       g.m_iStateID = 0;
        g.m_iStateID = 2;
        XJFRNodes nodes;
        XJFRElements elements;
        ASSERT_TRUE(access.GetGeometryData(g, &nodes, &elements));
        EXPECT_EQ(nodes.m_pfCoordinates[0], 5.0f);
        XJFRMetaData meta;
        ASSERT_TRUE(access.GetInfo(meta.m_apStateInfo, meta.m_apResultInfo,
                                   meta.m_apResultSectionInfo, meta.m_apElementPropertyInfo));
        XJIntArray ids, keys;
        ASSERT_TRUE(meta.m_apStateInfo[2]->GetGeometries(&ids, &keys));
        // The key in the state info is the geometry id, which lets a caller see that the mesh
        // changes between states.
        EXPECT_EQ(keys[0], 1);
        EXPECT_EQ(~meta.m_apStateInfo[2]->m_sName, std::string("Time: 2"));
    }
    {
        SCOPED_TRACE("geometry spilling into d3plot01: d3plot02 is searched from word 0");
        std::vector<Word> all = head;
        const std::vector<Word> st = States(0, 1, false);
        all.insert(all.end(), st.begin(), st.end());
        const std::vector<Word> st2 = States(1, 2, false);
        ASSERT_TRUE(WriteFamily(Base("d"),
                                {{"", std::vector<Word>(head.begin(), head.end() - 20), m.title},
                                 {"01", std::vector<Word>(all.end() - long(st.size()) - 20, all.end()), ""},
                                 {"02", st2, ""}},
                                3, false));
        NGDynaAccess access;
        ASSERT_TRUE(access.Init(XJString(Base("d").c_str())));
        ASSERT_EQ(access.GetStates().size(), 2u);
        EXPECT_EQ(access.GetStates()[0].m_iMember, 2);
        EXPECT_EQ(access.GetStates()[0].m_fTime, 1.0f);
        XJFRGeometryRequest g;
        g.m_iStateID = 0;
        XJFRNodes nodes;
        XJFRElements elements;
        ASSERT_TRUE(access.GetGeometryData(g, &nodes, &elements));
        // The last connectivity entry is node number 11 of the last shell, as an index from 0. It
        // is right only if the geometry was read on into the second file.
        EXPECT_EQ(elements.m_piConnectivity[elements.m_iConnectivityLength - 1], 10);
    }
    {
        SCOPED_TRACE("geometry only, then a geometry that never ends");
        ASSERT_TRUE(WriteFamily(Base("e"), {{"", head, m.title}}, 0, false));
        NGDynaAccess access;
        ASSERT_TRUE(access.Init(XJString(Base("e").c_str())));
        EXPECT_TRUE(access.IsGeometryOnly());
        EXPECT_TRUE(access.GetStates().empty());
        XJFRMetaData meta;
        ASSERT_TRUE(access.GetInfo(meta.m_apStateInfo, meta.m_apResultInfo,
                                   meta.m_apResultSectionInfo, meta.m_apElementPropertyInfo));
        EXPECT_EQ(meta.m_apStateInfo.GetNumItems(), 0);
        EXPECT_EQ(meta.m_apResultInfo.GetNumItems(), 0);
        EXPECT_EQ(meta.m_apResultSectionInfo.GetNumItems(), 3);
        EXPECT_EQ(meta.m_apElementPropertyInfo[0]->m_apNames.GetNumItems(), 0);
        XJFRGeometryRequest g;
       g.m_iStateID = 0;
        // With no states there is no valid index, yet the geometry is still given, so a family
        // with a mesh only can be shown.
        g.m_iStateID = 4;
        XJFRNodes nodes;
        XJFRElements elements;
        EXPECT_TRUE(access.GetGeometryData(g, &nodes, &elements));
        XJFRResultRequest r;
        XJFRResultBlock b;
        EXPECT_FALSE(access.GetNodalResultData(r, &b));
        EXPECT_EQ(access.GetErrorCode(true), 1006);
        XJFRDisplacementBlock d;
        EXPECT_FALSE(access.GetDisplacementData(r, &d));
        EXPECT_EQ(access.GetErrorCode(true), 1006);

        ASSERT_TRUE(WriteFamily(Base("f"),
                                {{"", std::vector<Word>(head.begin(), head.end() - 3), m.title}}, 0,
                                false));
        NGDynaAccess broken;
        // With 3 words cut off, the geometry runs past the end of the last file. Init fails and
        // leaves error 1400, unlike the complete geometry above, which opens without any state.
        EXPECT_FALSE(broken.Init(XJString(Base("f").c_str())));
        XJError error;
        ASSERT_TRUE(broken.GetError(error));
        EXPECT_EQ(error.GetCode(), 1400);
        EXPECT_EQ(std::string(~error.GetText()), "Expected #states > 0, found none");
    }
}

// States of one word and up: every state's time is found, in every word
// format and byte order, whether the scan steps to the next state within
// what it has buffered or farther, across a member cut inside a state and
// after an end marker that sends the scan to the next member's word 0.
TEST_F(DynaAccess, StatesOfFewWordsAreEachFound)
{
    for (int globals : {0, 1, 99, 130})
        for (int format : {0, 3})
            for (int swap = 0; swap < 2; ++swap)
            {
                SCOPED_TRACE(std::to_string(globals) + " globals, format " +
                             std::to_string(format) + (swap ? ", swapped" : ""));
                Model m = SmallModel();
                // With all node and element data off, a state is its time and its globals. The
                // lengths tested are therefore 1, 2, 100 and 131 words.
                m.it = m.iu = m.iv = 0;
                m.nv3d = m.nv2d = 0;
                m.nglbv = globals;
                const int64_t S = StateWords(m);
                ASSERT_EQ(S, 1 + globals);
                const std::string tag = std::to_string(globals) + std::to_string(format) +
                                        std::to_string(swap);
                std::vector<float> want;
                std::vector<Word> all = HeadWords(m);
                const size_t head = all.size();
                for (int k = 0; k < 300; ++k)
                {
                    // Steps of 0.25 are exact in a float up to the last time, 74.75, so the lists
                    // can be compared without a tolerance.
                    AppendState(m, all, k, 0.25f * float(k));
                    want.push_back(0.25f * float(k));
                }
                /* cut inside state 170 (or at its start for one-word states) */
                const size_t cut = head + size_t(170 * S + S / 2);
                ASSERT_TRUE(WriteFamily(Base("w" + tag),
                                        Split(all, m.title, {{"", cut}, {"01", 0}}), format,
                                        swap != 0));
                NGDynaAccess access;
                ASSERT_TRUE(access.Init(XJString(Base("w" + tag).c_str())));
                std::vector<float> times;
                for (const NGDynaStateInfo& st : access.GetStates())
                    times.push_back(st.m_fTime);
                EXPECT_EQ(times, want);
                ASSERT_EQ(access.GetStates().size(), 300u);
                // State 170 is cut after S / 2 words, so state 171 is the first to begin in the
                // second member, behind the S - S / 2 words left over. For S = 131 that is word
                // 66; for S = 1 nothing is cut, state 170 is word 0 and state 171 word 1.
                EXPECT_EQ(access.GetStates()[171].m_iMember, 1);
                EXPECT_EQ(access.GetStates()[171].m_iWordOffset, S - S / 2);

                /* 200 states and an end marker with words after it, then 100
                   from word 0 of the next member */
                std::vector<Word> first(all.begin(), all.begin() + long(head + size_t(200 * S)));
                first.push_back(Real(-999999.0));
                first.push_back(Real(7.0));
                std::vector<Word> second(all.begin() + long(head + size_t(200 * S)), all.end());
                ASSERT_TRUE(WriteFamily(Base("m" + tag),
                                        {{"", first, m.title}, {"01", second, ""}}, format,
                                        swap != 0));
                NGDynaAccess marked;
                ASSERT_TRUE(marked.Init(XJString(Base("m" + tag).c_str())));
                // The list still holds the times of the first family. The second family has the
                // same 300 states divided differently, so the same expected list serves again.
                times.clear();
                for (const NGDynaStateInfo& st : marked.GetStates())
                    times.push_back(st.m_fTime);
                EXPECT_EQ(times, want);
            }
}

TEST_F(DynaAccess, FormatTestRefusesOtherFiles)
{
    std::vector<Word> w(20, Int(0));
    // Word 15 is the dimension code, and 6 is not an accepted one. The test must refuse it in each
    // format and byte order; the answer 4 lies outside the formats 0 to 3 and means none of them.
    w[15] = Int(6);
    for (int format = 0; format < 4; ++format)
        for (int swap = 0; swap < 2; ++swap)
        {
            std::vector<unsigned char> bytes = Encode(w, format, swap != 0);
            ASSERT_TRUE(WriteFile(Base("six"), bytes.data(), bytes.size()));
            EXPECT_EQ(NGDynaAccess::DetectFormat(XJString(Base("six").c_str()), nullptr, nullptr),
                      4);
        }
    w[15] = Int(3);
    std::vector<unsigned char> bytes = Encode(w, 0, false);
    // Sixteen 4-byte words need 64 bytes. With 63 the dimension word is incomplete, so the file is
    // refused for its length.
    ASSERT_TRUE(WriteFile(Base("short"), bytes.data(), 63));
    EXPECT_EQ(NGDynaAccess::DetectFormat(XJString(Base("short").c_str()), nullptr, nullptr), 4);
    EXPECT_EQ(NGDynaAccess::DetectFormat(XJString(Base("missing").c_str()), nullptr, nullptr), 4);
    NGDynaAccess access;
    EXPECT_FALSE(access.Init(XJString(Base("short").c_str())));
    // A file that is not of this kind makes Init fail without an error code. A damaged family
    // fails with one, as 1400 above, so a caller can tell the two apart.
    EXPECT_EQ(access.GetErrorCode(), 0);
}

TEST_F(DynaAccess, DerivedControlValues)
{
    struct Case
    {
        // MAXINT also carries the deletion mode in its sign and size: 3 means 3 points and no
        // deletion data, -3 means 3 points and mode 1, -10003 means 10003 - 10000 = 3 points and
        // mode 2.
        int maxint, nv2d, neips;
        int deletion, points, istrn;
    } cases[] = {{-10003, 0, 0, 2, 3, -2}, {-3, 0, 0, 1, 3, -2}, {3, 0, 0, 0, 3, -2},
                 {5, 5 * 7 + 12, 0, 0, 5, 0},  {3, 45, 0, 0, 3, 1}};
    for (const Case& c : cases)
    {
        Model m = SmallModel();
        // Without shells the states hold no shell records, so nv2d can take values here that would
        // not fit one.
        m.shells.clear();
        m.maxint = c.maxint;
        m.nv2d = c.nv2d;
        m.neips = c.neips;
        const std::vector<Word> words = FamilyWords(m, 2);
        ASSERT_TRUE(WriteFamily(Base(), Split(words, m.title, {{"", 0}}), 0, false));
        NGDynaAccess access;
        ASSERT_TRUE(access.Init(XJString(Base().c_str()))) << c.maxint;
        NGDynaControlData cd;
        ASSERT_TRUE(access.ReadControlData(0, cd));
        EXPECT_EQ(cd.Get(NGDynaControlData::kDeletion), c.deletion) << c.maxint;
        EXPECT_EQ(cd.Get(NGDynaControlData::kMAXINT), c.points) << c.maxint;
        EXPECT_EQ(cd.Get(NGDynaControlData::kISTRN), c.istrn) << c.maxint;
        // The deletion words make the state longer; the scan still finds both.
        EXPECT_EQ(access.GetStates().size(), 2u) << c.maxint;
    }
    for (int ndim : {4, 5})
    {
        Model m = SmallModel();
        m.ndimCode = ndim;
        m.materialTypes = {1, 1, 1};
        const std::vector<Word> words = FamilyWords(m, 1);
        ASSERT_TRUE(WriteFamily(Base(), Split(words, m.title, {{"", 0}}), 0, false));
        NGDynaAccess access;
        ASSERT_TRUE(access.Init(XJString(Base().c_str())));
        XJFRGeometryRequest g;
        g.m_iStateID = 0;
        XJFRNodes nodes;
        XJFRElements elements;
        ASSERT_TRUE(access.GetGeometryData(g, &nodes, &elements));
        EXPECT_EQ(std::vector<float>(nodes.m_pfCoordinates, nodes.m_pfCoordinates + 36), m.xyz)
            << ndim;
        // Code 5 puts a block of material types between the control words and the geometry: two
        // counts and one type for each of the three materials, so 64 + 5 = 69. Skipping it wrongly
        // would shift the coordinates compared above.
        EXPECT_EQ(access.GetStates()[0].m_iGeometryStart, ndim == 5 ? 69 : 64);
    }
}

TEST_F(DynaAccess, SolidShapesAndNodeNumbers)
{
    Model m = SmallModel();
    m.numnp = 16;
    m.xyz.resize(48, 0.0f);
    // Solids are stored with eight nodes, and repeated ones reveal simpler shapes. The first row
    // has four distinct nodes and becomes type 7, the second has six in the wedge pattern and
    // becomes type 12. The third repeats its first node, a pattern that is not reduced, and stays
    // type 9 with all eight.
    m.solids = {{11, 12, 13, 14, 14, 14, 14, 14, 1},
                {11, 12, 13, 14, 15, 15, 16, 16, 1},
                {11, 11, 12, 13, 14, 14, 14, 14, 1}};
    // A shell with its last node repeated is kept as type 4 with four entries, not turned into a
    // triangle.
    m.shells = {{11, 12, 13, 13, 1}};
    std::vector<Word> words = FamilyWords(m, 1);
    ASSERT_TRUE(WriteFamily(Base(), Split(words, m.title, {{"", 0}}), 0, false));
    NGDynaAccess access;
    ASSERT_TRUE(access.Init(XJString(Base().c_str())));
    XJFRGeometryRequest g;
    g.m_iStateID = 0;
    XJFRNodes nodes;
    XJFRElements elements;
    ASSERT_TRUE(access.GetGeometryData(g, &nodes, &elements));
    EXPECT_EQ(std::vector<int>(elements.m_piTypes, elements.m_piTypes + 4),
              (std::vector<int>{7, 12, 9, 4}));
    EXPECT_EQ(std::vector<int>(elements.m_piConnectivity, elements.m_piConnectivity + 10),
              (std::vector<int>{10, 11, 12, 13, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(elements.m_iConnectivityLength, 4 + 6 + 8 + 4);
    // The starts add up the reduced lengths: 4 + 6 + 8 = 18 is where the shell begins.
    EXPECT_EQ(elements.m_piElementStarts[3], 18);

    // A node number beyond NUMNP is a read error, not an index.
    m.shells = {{11, 12, 13, 17, 1}};
    words = FamilyWords(m, 1);
    ASSERT_TRUE(WriteFamily(Base(), Split(words, m.title, {{"", 0}}), 0, false));
    NGDynaAccess bad;
    // Init still succeeds, because the node numbers are checked only when the geometry is read.
    ASSERT_TRUE(bad.Init(XJString(Base().c_str())));
    EXPECT_FALSE(bad.GetGeometryData(g, &nodes, &elements));
    EXPECT_EQ(bad.GetErrorCode(), 1105);
}

TEST_F(DynaAccess, RigidShellsHaveNoRecords)
{
    Model m = SmallModel();
    m.ndimCode = 5;
    m.solids.clear();
    m.shells.clear();
    for (int i = 0; i < 7; ++i)
        m.shells.push_back({1, 2, 6, 5, (i == 2 || i == 5) ? 2 : 1});
    m.materialTypes = {1, 20};
    m.numrbe = 2;
    const std::vector<Word> words = FamilyWords(m, 1);
    ASSERT_TRUE(WriteFamily(Base(), Split(words, m.title, {{"", 0}}), 0, false));
    NGDynaAccess access;
    ASSERT_TRUE(access.Init(XJString(Base().c_str())));
    XJFRMetaData meta;
    ASSERT_TRUE(access.GetInfo(meta.m_apStateInfo, meta.m_apResultInfo,
                               meta.m_apResultSectionInfo, meta.m_apElementPropertyInfo));
    ASSERT_EQ(meta.m_apElementPropertyInfo[0]->m_apNames.GetNumItems(), 2);
    EXPECT_EQ(~meta.m_apElementPropertyInfo[0]->m_apNames[1]->m_sName, std::string("Material #2"));
    XJFRResultRequest r;
    r.m_iStateID = 0;
    r.m_iResultID = NGDynaAccess::kInternalEnergy;
    XJFRResultBlock b;
    ASSERT_TRUE(access.GetElementResultData(r, &b));
    const int E = 1 + 2 + 12 + 3 * 12 * 2;
    std::vector<float> expected;
    int record = 0;
    for (int i = 0; i < 7; ++i)
        expected.push_back(i == 2 || i == 5 ? FLT_MAX : StateValue(0, E + 45 * record++ + 44));
    EXPECT_EQ(std::vector<float>(b.m_pfValues, b.m_pfValues + 7), expected);
}

// The real families, against the values an independent reader gave.
TEST(DynaAccessRealFiles, NodeTemperatureFamily)
{
    const std::string base = corvex_test::DataPath("lsdyna/d3plot_node_temperature/d3plot");
    NGDynaAccess access;
    ASSERT_TRUE(access.Init(XJString(base.c_str())));
    EXPECT_EQ(access.GetFormat(), 0);
    ASSERT_EQ(access.GetStates().size(), 23u);
    EXPECT_EQ(access.GetStates().front().m_fTime, 0.0f);
    EXPECT_FLOAT_EQ(access.GetStates().back().m_fTime, 20.0f);
    XJFRGeometryRequest g;
    g.m_iStateID = 0;
    XJFRNodes nodes;
    XJFRElements elements;
    ASSERT_TRUE(access.GetGeometryData(g, &nodes, &elements));
    ASSERT_EQ(nodes.m_iNumNodes, 2185);
    EXPECT_EQ(elements.m_iNumElements, 2075);
    const float* x = nodes.m_pfCoordinates;
    // First, middle and last node are sampled, so a drift in the stride shows as well as a wrong
    // start. The tolerances follow float precision: near 400 neighbouring floats are about 3e-5
    // apart, near 1400 about 1.2e-4, hence 1e-3 for the temperatures.
    EXPECT_NEAR(x[0], -400.0010071, 1e-4);
    EXPECT_NEAR(x[1], -70.0001984, 1e-4);
    EXPECT_NEAR(x[3 * 1092], -150.1680908, 1e-4);
    EXPECT_NEAR(x[3 * 1092 + 1], 13.9613323, 1e-5);
    EXPECT_NEAR(x[3 * 2184 + 1], 63.0002632, 1e-4);
    XJFRResultRequest r;
    r.m_iStateID = 0;
    r.m_iResultID = NGDynaAccess::kTemperature;
    XJFRResultBlock t0, t22;
    ASSERT_TRUE(access.GetNodalResultData(r, &t0));
    EXPECT_NEAR(t0.m_pfValues[0], 1423.1499023, 1e-3);
    // With 23 states this is the last one. Its temperatures and velocities are right only if the
    // state length worked out from the control data holds over the whole run.
    r.m_iStateID = 22;
    ASSERT_TRUE(access.GetNodalResultData(r, &t22));
    EXPECT_NEAR(t22.m_pfValues[0], 1297.0784912, 1e-3);
    EXPECT_NEAR(t22.m_pfValues[2184], 1348.8547363, 1e-3);
    r.m_iResultID = NGDynaAccess::kVelocity;
    XJFRResultBlock v;
    ASSERT_TRUE(access.GetNodalResultData(r, &v));
    EXPECT_NEAR(v.m_pfValues[0], -117.8697128, 1e-4);
    EXPECT_NEAR(v.m_pfValues[1], -110.3544922, 1e-4);
    EXPECT_NEAR(v.m_pfValues[3 * 2184], 108.760788, 1e-4);
    EXPECT_NEAR(v.m_pfValues[3 * 2184 + 1], 92.4582825, 1e-4);
    XJFRMetaData meta;
    ASSERT_TRUE(access.GetInfo(meta.m_apStateInfo, meta.m_apResultInfo,
                               meta.m_apResultSectionInfo, meta.m_apElementPropertyInfo));
    EXPECT_EQ(meta.m_apStateInfo.GetNumItems(), 23);
    EXPECT_EQ(meta.m_apElementPropertyInfo[0]->m_apNames.GetNumItems(), 1);
}

TEST(DynaAccessRealFiles, TubeOfSolidsAndShells)
{
    const std::string base = corvex_test::DataPath("lsdyna/lasso_written_tube/d3plot");
    NGDynaAccess access;
    ASSERT_TRUE(access.Init(XJString(base.c_str())));
    ASSERT_EQ(access.GetStates().size(), 5u);
    EXPECT_FLOAT_EQ(access.GetStates().back().m_fTime, 0.001f);
    XJFRGeometryRequest g;
    g.m_iStateID = 0;
    XJFRNodes nodes;
    XJFRElements elements;
    ASSERT_TRUE(access.GetGeometryData(g, &nodes, &elements));
    ASSERT_EQ(nodes.m_iNumNodes, 105);
    ASSERT_EQ(elements.m_iNumElements, 72);
    // The first and the last element show that solids come first and shells after them in this
    // file too.
    EXPECT_EQ(elements.m_piTypes[0], 9);
    EXPECT_EQ(elements.m_piTypes[71], 4);
    const float* x = nodes.m_pfCoordinates;
    EXPECT_FLOAT_EQ(x[0], 1.0f);
    EXPECT_NEAR(x[3 * 52], 0.8838835, 1e-6);
    EXPECT_NEAR(x[3 * 52 + 2], 2.0, 1e-6);
    EXPECT_NEAR(x[3 * 104 + 1], 1.5, 1e-6);
    XJFRResultRequest r;
    r.m_iStateID = 4;
    XJFRDisplacementBlock d;
    ASSERT_TRUE(access.GetDisplacementData(r, &d));
    // The values are positions, not offsets: node 0 is still at x = 1.0 in the last state, the
    // same as its initial coordinate above.
    EXPECT_FLOAT_EQ(d.m_pfVectors[0], 1.0f);
    EXPECT_NEAR(d.m_pfVectors[3 * 104], 0.16, 1e-6);
    EXPECT_NEAR(d.m_pfVectors[3 * 104 + 1], 1.5, 1e-6);
    EXPECT_NEAR(d.m_pfVectors[3 * 104 + 2], 4.0, 1e-6);
    XJFRMetaData meta;
    ASSERT_TRUE(access.GetInfo(meta.m_apStateInfo, meta.m_apResultInfo,
                               meta.m_apResultSectionInfo, meta.m_apElementPropertyInfo));
    EXPECT_EQ(meta.m_apElementPropertyInfo[0]->m_apNames.GetNumItems(), 2);
}
} // namespace test_dyna_access
