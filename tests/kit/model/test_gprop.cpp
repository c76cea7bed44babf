/*
 * Exercises an object of typed global values: setting and reading them, refusing bad calls,
 * printing, and saving to or loading from four streams. Values are addressed by a type number from
 * 0 to 22, while user values have large negative keys starting at -5000000. The helpers save and
 * load move a whole object through a Streams record, which the tests use both for round trips and
 * as a snapshot to show that a refused call changed nothing. Stream 0 has to be loaded first,
 * since it tells which types the later streams carry.
 */
#include "kit/kit_test_util.h"
#include "vis_gprop.h"
#include "vis_uprop.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace test_gprop
{
using kittest::ReportCapture;

// One saved object. Stream 2 holds doubles and the others ints; text travels in stream 3 as bytes
// packed into ints.
struct Streams
{
    std::vector<int> s0, s1;
    std::vector<double> s2;
    std::vector<int> s3;
};

// Asks for the four lengths first and sizes the buffers from them, because StreamSave receives a
// bare pointer and no capacity.
Streams save(vis_GProp* g)
{
    Streams s;
    int n[4] = {0, 0, 0, 0};
    for (int t = 0; t < 4; t++)
        vis_GPropStreamNum(g, t, &n[t]);
    s.s0.assign(n[0], 0);
    s.s1.assign(n[1], 0);
    s.s2.assign(n[2], 0.0);
    // A non-zero filler: a padding byte that the save leaves unwritten reads as 0x7f and not as an
    // accidental 0.
    s.s3.assign(n[3], 0x7f7f7f7f);
    vis_GPropStreamSave(g, 0, s.s0.data());
    vis_GPropStreamSave(g, 1, s.s1.data());
    vis_GPropStreamSave(g, 2, s.s2.data());
    vis_GPropStreamSave(g, 3, s.s3.data());
    return s;
}

void load(vis_GProp* g, const Streams& s)
{
    // Must come before the other three, which are read according to the slots it sets up.
    vis_GPropStreamLoad(g, 0, (int)s.s0.size(), s.s0.data());
    vis_GPropStreamLoad(g, 1, (int)s.s1.size(), s.s1.data());
    vis_GPropStreamLoad(g, 2, (int)s.s2.size(), s.s2.data());
    vis_GPropStreamLoad(g, 3, (int)s.s3.size(), s.s3.data());
}

// Type 3 holds text, so an integer is refused with an operation error and the type stays unset.
// Type 23 is one past the last type and gives the other code, an enum error.
TEST(GProp, WrongDataTypeIsRefusedAndStoresNothing)
{
    vis_GProp* g = vis_GPropBegin();
    ReportCapture rc;
    vis_GPropSetValuei(g, 3, 7);
    ASSERT_EQ(rc.reports().size(), 1u);
    EXPECT_EQ(rc.reports()[0].name, "vis_GPropSetValuei");
    EXPECT_EQ(rc.reports()[0].code, SYS_ERROR_OPERATION);
    EXPECT_EQ(rc.reports()[0].text, "Improper data type, type= 3");
    int flag = -1;
    vis_GPropValueFlag(g, 3, &flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(vis_GPropError(g), SYS_ERROR_OPERATION);
    // out of range
    vis_GPropSetValuei(g, 23, 1);
    EXPECT_EQ(rc.reports().back().text, "type= 23");
    EXPECT_EQ(rc.reports().back().code, SYS_ERROR_ENUM);
    vis_GPropEnd(g);
}

// Every refusal names its function, code and text, and leaves the object as
// it was (its streams, read back, are unchanged).
TEST(GProp, RefusalsTable)
{
    // One refused call with the report expected from it. The lambdas that write output capture
    // sentinel and buf by reference, so both have to be declared before the table and stay alive
    // while it runs.
    struct Row
    {
        const char* fn;
        int code; // 0: a silent refusal, nothing reported
        const char* text;
        std::function<void(vis_GProp*)> call;
    };
    // Stands in for an output that must stay untouched; -7 is no plausible count.
    int sentinel = -7;
    std::vector<int> buf(64, -7);
    const std::vector<Row> rows = {
        {"vis_GPropStreamNum", SYS_ERROR_ENUM, "type= 4",
         [&](vis_GProp* g) { vis_GPropStreamNum(g, 4, &sentinel); }},
        {"vis_GPropStreamNum", SYS_ERROR_ENUM, "type= -1",
         [&](vis_GProp* g) { vis_GPropStreamNum(g, -1, &sentinel); }},
        {"vis_GPropStreamSave", SYS_ERROR_ENUM, "type= 4",
         [&](vis_GProp* g) { vis_GPropStreamSave(g, 4, buf.data()); }},
        {"vis_GPropStreamLoad", SYS_ERROR_ENUM, "type= 5",
         [&](vis_GProp* g) { vis_GPropStreamLoad(g, 5, 1, buf.data()); }},
        {"vis_GPropStreamLoad", SYS_ERROR_VALUE, "count= -1",
         [&](vis_GProp* g) { vis_GPropStreamLoad(g, 1, -1, buf.data()); }},
        {"vis_GPropSetValuei", SYS_ERROR_ENUM, "type= 23",
         [](vis_GProp* g) { vis_GPropSetValuei(g, VIS_GPROP_NUM, 1); }},
        {"vis_GPropSetValuei", SYS_ERROR_ENUM, "type= -5000001",
         [](vis_GProp* g) { vis_GPropSetValuei(g, -5000001, 1); }},
        {"vis_GPropSetValued", SYS_ERROR_OPERATION, "Improper data type, type= 0",
         [](vis_GProp* g) { vis_GPropSetValued(g, 0, 1.0); }},
        {"vis_GPropSetValueId", SYS_ERROR_OPERATION, "Improper data type, type= 0",
         [](vis_GProp* g) { vis_GPropSetValueId(g, 0, 5); }},
        // user values hold no identifiers: nothing is set, nothing reported
        {"", 0, "", [](vis_GProp* g) { vis_GPropSetValueId(g, -5000000, 5); }},
        {"", 0, "", [](vis_GProp* g) { vis_GPropSetValueId(g, -1000000, 5); }},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(std::string(r.fn) + " " + r.text);
        vis_GProp* g = vis_GPropBegin();
        // Gives the object an integer, an identifier and a user value of two doubles, so that the
        // snapshot has real content to lose.
        vis_GPropSetValuei(g, 0, 2);
        vis_GPropSetValueId(g, 11, 33);
        double w[2] = {0.5, 1.5};
        int dims[1] = {2};
        vis_GPropAddUserValue(g, 1, "weights", dims, 4, w);
        const Streams before = save(g);
        sentinel = -7;
        // Refilled for each row, so a write made by one row cannot hide or cause a failure in the
        // next.
        buf.assign(64, -7);
        // Created after the setup and the snapshot, so the count of reports belongs to the refused
        // call alone.
        ReportCapture rc;
        r.call(g);
        if (r.code)
        {
            ASSERT_EQ(rc.reports().size(), 1u);
            EXPECT_EQ(rc.reports()[0].name, r.fn);
            EXPECT_EQ(rc.reports()[0].code, r.code);
            EXPECT_EQ(rc.reports()[0].text, r.text);
        }
        else
            EXPECT_TRUE(rc.reports().empty());
        // Read before the second snapshot, so the code comes from the refused call; a silent
        // refusal leaves it at 0.
        EXPECT_EQ(vis_GPropError(g), r.code);
        EXPECT_EQ(sentinel, -7);
        EXPECT_EQ(buf, std::vector<int>(64, -7));
        const Streams after = save(g);
        EXPECT_EQ(after.s0, before.s0);
        EXPECT_EQ(after.s1, before.s1);
        EXPECT_EQ(after.s2, before.s2);
        EXPECT_EQ(after.s3, before.s3);
        int id = -1;
        // The user value exists under this key but has no identifier, so the output keeps its -1,
        // including after the row that tried to set one.
        vis_GPropValueId(g, -5000000, &id);
        EXPECT_EQ(id, -1);
        vis_GPropEnd(g);
    }
}

// The last value type counts and lists like the others.
TEST(GProp, LastValueTypeIsCounted)
{
    vis_GProp* g = vis_GPropBegin();
    vis_GPropSetValuei(g, VIS_GPROP_NUM - 1, 1);
    // Room for more than the one expected type, filled with -1, so that a missing entry cannot
    // pass for type 0.
    int num = 0, types[4] = {-1, -1, -1, -1};
    vis_GPropNumValueTypes(g, &num);
    EXPECT_EQ(num, 1);
    vis_GPropValueTypes(g, &num, types);
    EXPECT_EQ(num, 1);
    EXPECT_EQ(types[0], VIS_GPROP_NUM - 1);
    vis_GPropEnd(g);
}

// Type 16 is a count that gives type 17 its length, so it has to be set first. With a count of 3,
// one integer set on type 17 is spread over all three places.
TEST(GProp, DependentValuesFollowTheSymmetryCount)
{
    vis_GProp* g = vis_GPropBegin();
    ReportCapture rc;
    // No count exists yet, so the length is unknown and the call is refused instead of assuming a
    // length of 1.
    vis_GPropSetValuei(g, 17, 4);
    ASSERT_EQ(rc.reports().size(), 1u);
    EXPECT_EQ(rc.reports()[0].text, "Undefined length, type= 17");
    vis_GPropSetValuei(g, 16, 3);
    vis_GPropSetValuei(g, 17, 5);
    int v[3] = {0, 0, 0};
    vis_GPropValueInteger(g, 17, v);
    EXPECT_EQ(v[0], 5);
    EXPECT_EQ(v[2], 5);
    int len = 0, dt = 0;
    vis_GPropValueParams(g, 17, &len, &dt);
    EXPECT_EQ(len, 3);
    // a count of 0 makes the dependent set a quiet no-op
    vis_GPropSetValuei(g, 16, 0);
    rc.clear();
    vis_GPropSetValuei(g, 17, 1);
    EXPECT_TRUE(rc.reports().empty());
    int flag = -1;
    vis_GPropValueFlag(g, 17, &flag);
    EXPECT_EQ(flag, 0);
    // without a slot the table length is given
    vis_GPropValueParams(g, 20, &len, &dt);
    // This is the length for one symmetry; the round trip test sets a count of 2 and stores 3 x 2
    // = 6 doubles under the same type.
    EXPECT_EQ(len, 3);
    EXPECT_EQ(dt, 4);
    vis_GPropEnd(g);
}

// Covers the conversions on the way in and out: text cut at 80 characters, floats widened to
// double, and identifiers, where 0 means unset.
TEST(GProp, TextsFloatsAndIdentifiers)
{
    vis_GProp* g = vis_GPropBegin();
    std::string longText(100, 'x');
    vis_GPropSetValuec(g, 3, longText.c_str());
    char text[128];
    // With the buffer full of 'z', the comparison holds only if the read writes a terminator right
    // after the 80th character.
    std::memset(text, 'z', sizeof(text));
    vis_GPropValueString(g, 3, text);
    EXPECT_EQ(std::string(text), std::string(80, 'x'));
    vis_GPropSetValuef(g, 13, 5.67e-8f);
    double d = 0;
    vis_GPropValueDouble(g, 13, &d);
    // The float is widened as it stands, so the expected number is the rounded float and not the
    // double 5.67e-8.
    EXPECT_EQ(d, (double)5.67e-8f);
    vis_GPropSetValueId(g, 14, 0);
    int flag = -1;
    vis_GPropValueFlag(g, 14, &flag);
    EXPECT_EQ(flag, 0);
    // Types 3, 13 and 14 each took a slot, even though identifier 0 leaves type 14 flagged as
    // unset.
    EXPECT_EQ(g->nvecs, 3);
    vis_GPropSetValueId(g, 12, 9);
    int id = 0;
    vis_GPropValueId(g, 12, &id);
    EXPECT_EQ(id, 9);
    char name[81];
    vis_GPropValueName(g, 22, name);
    EXPECT_STREQ(name, "Auto SPC flag");
    vis_GPropEnd(g);
}

// Stream 0 has 25 units: one for each of the 23 types, then -1 and 0. The title takes a flag byte
// and 81 bytes of text, 82 in total, which is rounded up to 84 bytes or 21 ints. The double under
// type 13 adds nothing to stream 3.
TEST(GProp, TitleAloneMakesStreamThreeOf21Units)
{
    vis_GProp* g = vis_GPropBegin();
    vis_GPropSetValuec(g, 3, "Bracket");
    vis_GPropSetValued(g, 13, 1.5);
    Streams s = save(g);
    ASSERT_EQ(s.s0.size(), 25u);
    for (int t = 0; t < 23; t++)
        EXPECT_EQ(s.s0[t] != 0, t == 3 || t == 13) << t;
    EXPECT_EQ(s.s0[23], -1);
    EXPECT_EQ(s.s0[24], 0);
    ASSERT_EQ(s.s3.size(), 21u);
    const char* c = (const char*)s.s3.data();
    EXPECT_EQ(c[0], 1);
    EXPECT_STREQ(c + 1, "Bracket");
    // Bytes 82 and 83 are the padding up to a whole int. The helper filled them with 0x7f, so a 0
    // here was written by the save.
    EXPECT_EQ(c[82], 0);
    EXPECT_EQ(c[83], 0);
    vis_GPropEnd(g);
}

// Fills one object with each kind of content, loads its streams into an empty one, then compares
// the values read back and the streams saved again.
TEST(GProp, StreamsRoundTrip)
{
    vis_GProp* g = vis_GPropBegin();
    vis_GPropSetValuei(g, 0, 2);
    vis_GPropSetValuec(g, 5, "solver");
    // The count goes in before types 17 and 20, whose lengths of 2 and 6 depend on it.
    vis_GPropSetValuei(g, 16, 2);
    int ids[2] = {4, 8};
    vis_GPropSetValueiv(g, 17, ids);
    double org[6] = {1, 2, 3, 4, 5, 6};
    vis_GPropSetValuedv(g, 20, org);
    vis_GPropSetValueId(g, 11, 33);
    double w[2] = {0.5, 1.5};
    int dims[1] = {2};
    vis_GPropAddUserValue(g, 1, "weights", dims, 4, w);
    int nine = 0;
    // Type 9 was not set by hand: adding the user value made it 1, the number of user values.
    vis_GPropValueInteger(g, 9, &nine);
    EXPECT_EQ(nine, 1);
    Streams s = save(g);

    vis_GProp* h = vis_GPropBegin();
    load(h, s);
    EXPECT_EQ(vis_GPropError(h), 0);
    int got[2] = {0, 0};
    vis_GPropValueInteger(h, 17, got);
    EXPECT_EQ(got[1], 8);
    double o[6] = {};
    vis_GPropValueDouble(h, 20, o);
    EXPECT_EQ(o[5], 6.0);
    char text[81] = {};
    vis_GPropValueString(h, 5, text);
    EXPECT_STREQ(text, "solver");
    int id = 0;
    vis_GPropValueId(h, 11, &id);
    EXPECT_EQ(id, 33);
    double uw[2] = {};
    // The first user value is found under the same key in the loaded object.
    vis_GPropValueDouble(h, -5000000, uw);
    EXPECT_EQ(uw[1], 1.5);
    int n1 = 0, n2 = 0;
    vis_GPropNumValueTypes(g, &n1);
    vis_GPropNumValueTypes(h, &n2);
    EXPECT_EQ(n1, n2);
    Streams t = save(h);
    // Streams 1 to 3 must agree unit by unit; for stream 0 the test settles for equal numbers of
    // set types.
    EXPECT_EQ(s.s1, t.s1);
    EXPECT_EQ(s.s2, t.s2);
    EXPECT_EQ(s.s3, t.s3);
    vis_GPropEnd(h);
    vis_GPropEnd(g);
}

// Each block loads one malformed stream into a fresh object and checks what must not appear in it
// afterwards.
TEST(GProp, CutOrDamagedStreamsAreRefused)
{
    ReportCapture rc;
    // slot places beyond the 23 value types are not slot numbers
    {
        vis_GProp* g = vis_GPropBegin();
        std::vector<int> s0(23, 0);
        // The first 23 places are all 0, so no type has a slot. The five 7s behind them must not
        // be taken for slot numbers, hence no slots at all.
        s0.insert(s0.end(), {7, 7, 7, 7, 7});
        vis_GPropStreamLoad(g, 0, (int)s0.size(), s0.data());
        EXPECT_EQ(g->nvecs, 0);
        vis_GPropEnd(g);
    }
    // an integer run longer than the stream
    {
        vis_GProp* g = vis_GPropBegin();
        std::vector<int> s0(25, 0);
        // Gives type 0 a slot, so stream 1 is expected to carry one integer value.
        s0[0] = 1;
        s0[23] = -1;
        vis_GPropStreamLoad(g, 0, 25, s0.data());
        // One integer value takes three units with the value last, as the next block shows; two
        // units end before the value, so the load is refused and type 0 stays unset.
        int s1[2] = {1, 0};
        rc.clear();
        vis_GPropStreamLoad(g, 1, 2, s1);
        ASSERT_FALSE(rc.reports().empty());
        EXPECT_EQ(rc.reports()[0].code, SYS_ERROR_VALUE);
        int flag = -1;
        vis_GPropValueFlag(g, 0, &flag);
        EXPECT_EQ(flag, 0);
        vis_GPropEnd(g);
    }
    // the stored count of user values does not size them: the header does
    {
        vis_GProp* g = vis_GPropBegin();
        std::vector<int> s0(25, 0);
        s0[9] = 1;
        s0[23] = -1;
        vis_GPropStreamLoad(g, 0, 25, s0.data());
        // A huge count with no user values behind it. It is kept as the plain integer value of
        // type 9, but no user values are created from it.
        int s1[3] = {1, 0, 2000000};
        rc.clear();
        vis_GPropStreamLoad(g, 1, 3, s1);
        EXPECT_EQ(vis_GPropError(g), 0);
        EXPECT_EQ(g->uprop->num, 0);
        int nine = 0;
        vis_GPropValueInteger(g, 9, &nine);
        EXPECT_EQ(nine, 2000000);
        vis_GPropEnd(g);
    }
    // a title cut short in stream 3
    {
        vis_GProp* g = vis_GPropBegin();
        vis_GPropSetValuec(g, 3, "x");
        Streams s = save(g);
        vis_GProp* h = vis_GPropBegin();
        vis_GPropStreamLoad(h, 0, 25, s.s0.data());
        rc.clear();
        // Ten ints are 40 bytes, while the title record needs 84. The object must not keep a
        // partial title.
        vis_GPropStreamLoad(h, 3, 10, s.s3.data());
        EXPECT_EQ(vis_GPropError(h), SYS_ERROR_VALUE);
        int flag = -1;
        vis_GPropValueFlag(h, 3, &flag);
        EXPECT_EQ(flag, 0);
        vis_GPropEnd(h);
        vis_GPropEnd(g);
    }
}

// Prints a plain value, a value given by identifier and a value that was unset, which is listed as
// undefined.
TEST(GProp, PrintListsValues)
{
    kittest::ErrorFileCapture out;
    vis_GProp* g = vis_GPropBegin();
    vis_GPropSetValuei(g, 22, 1);
    vis_GPropSetValueId(g, 13, 4);
    // Type 0 was not set before, yet unsetting it takes a slot: together with types 22 and 13 that
    // makes the 3 in nvecs.
    vis_GPropUnSetValue(g, 0);
    vis_GPropPrint(g);
    std::string t = out.text();
    EXPECT_NE(t.find("\n GProp Object:\n stype    = 0\n nvecs    = 3\n mvecs    = 5\n"), std::string::npos);
    EXPECT_NE(t.find(" Auto SPC flag: 1\n"), std::string::npos);
    EXPECT_NE(t.find(" Stefan Boltzmann constant: id= 4\n"), std::string::npos);
    EXPECT_NE(t.find(" 2D Analysis Plane: undefined\n"), std::string::npos);
    vis_GPropEnd(g);
}
} // namespace test_gprop
