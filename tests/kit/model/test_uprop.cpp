/*
 * Checks user-defined properties: numbered values, each with a shape, a name, a data type and
 * data. A part is addressed by a negative code, a multiple of one million for the part plus the
 * value's number less one. Values are set through typed calls or part by part, and can be written
 * to and read from four streams. Stream 0 gives the count, stream 1 the shapes, types and integer
 * data, stream 2 the reals, and stream 3 the names and texts. They are loaded in that order,
 * because each relies on the earlier ones.
 */
#include "kit/kit_test_util.h"
#include "vis_uprop.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_uprop
{

namespace test_uprop
{
using kittest::ReportCapture;

// Holds the four streams of one object: s0 the marker and count, s1 the integers, s2 the reals, s3
// the characters.
struct Streams
{
    std::vector<int> s0, s1;
    std::vector<double> s2;
    std::vector<char> s3;
};

// Asks for all sizes before saving, since the save call gets only a pointer and cannot tell how
// much room there is.
Streams save(vis_UProp* u)
{
    Streams s;
    int n[4] = {0, 0, 0, 0};
    for (int t = 0; t < 4; t++)
        vis_UPropStreamNum(u, t, &n[t]);
    s.s0.resize(n[0]);
    s.s1.resize(n[1]);
    s.s2.resize(n[2]);
    s.s3.resize(n[3]);
    vis_UPropStreamSave(u, 0, 0, s.s0.data());
    vis_UPropStreamSave(u, 1, 0, s.s1.data());
    vis_UPropStreamSave(u, 2, 0, s.s2.data());
    vis_UPropStreamSave(u, 3, 0, s.s3.data());
    return s;
}

// Stream 0 creates the entries and stream 1 gives their shapes; only then is it known how much of
// streams 2 and 3 belongs to which value.
void load(vis_UProp* u, const Streams& s)
{
    vis_UPropStreamLoad(u, 0, (int)s.s0.size(), 0, s.s0.data());
    vis_UPropStreamLoad(u, 1, (int)s.s1.size(), 0, s.s1.data());
    vis_UPropStreamLoad(u, 2, (int)s.s2.size(), 0, s.s2.data());
    vis_UPropStreamLoad(u, 3, (int)s.s3.size(), 0, s.s3.data());
}

// (2,2) ints, three reals and a four-character text
vis_UProp* sample()
{
    vis_UProp* u = vis_UPropBegin();
    vis_UPropSetNum(u, 1, "test");
    int two = 2, dims[2] = {2, 2}, one = 1;
    // The parts go in as number of dimensions, dimensions, name and data type, and the data last,
    // because its length and type follow from them. The last argument is the name under which a
    // refusal is reported.
    vis_UPropPutPart(u, -1000000, 1, &two, "test");
    vis_UPropPutPart(u, -2000000, 1, dims, "test");
    vis_UPropPutPart(u, -3000000, 3, "m", "test");
    vis_UPropPutPart(u, -4000000, 1, &one, "test");
    const int iv[4] = {1, 2, 3, 4};
    vis_UPropSetValueiv(u, 1, iv);
    vis_UPropSetType(u, 2, "reals", 3, 2);
    // 1e300 is beyond the range of a float, so a detour through single precision would show.
    const double dv[3] = {0.5, -2.25, 1e300};
    vis_UPropSetValuedv(u, 2, dv);
    vis_UPropSetType(u, 3, "text", 4, 3);
    vis_UPropSetValuec(u, 3, "abcd");
    return u;
}

TEST(KitUProp, TypesAndParams)
{
    ReportCapture cap;
    vis_UProp* u = vis_UPropBegin();
    vis_UPropSetType(u, 1, "a", 3, 1);
    const int v[3] = {7, 8, 9};
    vis_UPropSetValueiv(u, 1, v);
    int len = 0, dt = 0;
    // Code -5000000 is the data of value 1, and its length is the element count.
    vis_UPropValueParams(u, -5000000, &len, &dt);
    EXPECT_EQ(len, 3);
    EXPECT_EQ(dt, 1);
    vis_UPropValueParams(u, -3000000, &len, &dt);
    // The length of a name includes its terminator: "a" counts as 2.
    EXPECT_EQ(len, 2);
    EXPECT_EQ(dt, 3);
    char name[64];
    vis_UPropValueName(u, -4000000, name);
    EXPECT_STREQ(name, "User 1 data type");
    int out[3] = {};
    vis_UPropValueInteger(u, 1, out);
    EXPECT_EQ(std::vector<int>(out, out + 3), (std::vector<int>{7, 8, 9}));
    // Unlike text, integer data may be read as float and is converted.
    float f[3];
    vis_UPropValueFloat(u, 1, f);
    EXPECT_EQ(f[2], 9.0f);
    EXPECT_TRUE(cap.reports().empty());

    // redefining user value 1 of two reports, and still redefines it
    vis_UPropSetType(u, 2, "b", 1, 2);
    vis_UPropSetType(u, 1, "c", 2, 3);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "vis_UPropSetType");
    EXPECT_EQ(cap.reports()[0].text, "Decreasing user number, num= 1");
    int dims[1];
    vis_UPropGetType(u, 1, name, dims, &dt);
    EXPECT_STREQ(name, "c");
    EXPECT_EQ(dims[0], 2);
    EXPECT_EQ(dt, 3);
    vis_UPropEnd(u);
}

TEST(KitUProp, NoDimensionsHoldsOneElement)
{
    vis_UProp* u = vis_UPropBegin();
    vis_UPropSetNum(u, 1, "test");
    int one = 1;
    vis_UPropPutPart(u, -4000000, 1, &one, "test");
    // The product of no dimensions is 1, so the value takes a single integer.
    vis_UPropSetValuei(u, 1, 42);
    int len = 0, dt = 0, v = 0;
    vis_UPropValueParams(u, -5000000, &len, &dt);
    EXPECT_EQ(len, 1);
    vis_UPropValueInteger(u, 1, &v);
    EXPECT_EQ(v, 42);
    vis_UPropEnd(u);
}

TEST(KitUProp, TextIsBoundedByTheLength)
{
    vis_UProp* u = vis_UPropBegin();
    vis_UPropSetType(u, 1, "t", 4, 3);
    vis_UPropSetValuec(u, 1, "abcdef");
    // Exactly the declared four characters are stored, without a terminator, so the data must be
    // read with its length.
    EXPECT_EQ(std::string((const char*)u->entries[0].data, 4), "abcd");
    char out[6] = "#####";
    vis_UPropValueString(u, 1, out);
    // The read writes four characters and no terminator; the '#' behind them must survive.
    EXPECT_EQ(std::string(out, 5), "abcd#");
    vis_UPropSetValuec(u, 1, "xy");
    vis_UPropValueString(u, 1, out);
    // A shorter text is padded with NULs to the full length, so nothing of "abcd" remains. The
    // length is given to the string because it contains NULs.
    EXPECT_EQ(std::string(out, 5), std::string("xy\0\0#", 5));
    vis_UPropEnd(u);
}

TEST(KitUProp, FlagsAndUnset)
{
    vis_UProp* u = vis_UPropBegin();
    // A length of 0 leaves the dimensions and the data unset.
    vis_UPropSetType(u, 1, "a", 0, 1);
    int flag = -1;
    vis_UPropValueFlag(u, -2000000, &flag);
    EXPECT_EQ(flag, 0);
    vis_UPropValueFlag(u, -1000000, &flag);
    EXPECT_EQ(flag, 1);
    int count = 0;
    vis_UPropNumParts(u, &count);
    EXPECT_EQ(count, 3); // ndim, name, data type
    // The first call gives the count that sizes the array for the second.
    std::vector<int> types(count);
    count = 0;
    vis_UPropPartTypes(u, &count, types.data());
    EXPECT_EQ(types, (std::vector<int>{-1000000, -3000000, -4000000}));
    // Removing the number of dimensions takes the dimension array with it, as the two must agree.
    vis_UPropUnSetValue(u, -1000000);
    EXPECT_EQ(u->entries[0].ndim, 0);
    EXPECT_EQ(u->entries[0].dims, nullptr);
    vis_UPropEnd(u);
}

// The data always holds N elements: a new shape drops the old data rather
// than leaving it shorter than the shape says.
TEST(KitUProp, NewShapeDropsOldData)
{
    vis_UProp* u = vis_UPropBegin();
    vis_UPropSetType(u, 1, "a", 2, 1);
    const int v[2] = {5, 6};
    vis_UPropSetValueiv(u, 1, v);
    int five = 5, flag = -1;
    vis_UPropPutPart(u, -2000000, 1, &five, "test");
    vis_UPropValueFlag(u, -5000000, &flag);
    EXPECT_EQ(flag, 0);
    int out[5] = {9, 9, 9, 9, 9};
    vis_UPropValueInteger(u, 1, out);
    // Reading a value without data fills the output with zeros for the whole new shape, here five,
    // and does not leave it untouched.
    EXPECT_EQ(std::vector<int>(out, out + 5), (std::vector<int>(5, 0)));
    vis_UPropEnd(u);
}

TEST(KitUProp, RefusedArguments)
{
    ReportCapture cap;
    vis_UProp* u = vis_UPropBegin();
    vis_UPropSetType(u, 1, "a", 1, 1);
    vis_UPropSetType(u, 0, "z", 1, 1); // would write before the entries
    vis_UPropSetValuei(u, 2, 3);       // no user value 2
    int flag = 7, neg = -2;
    // -4999999 is -5000000 + 1, the data of value 2.
    vis_UPropValueFlag(u, -4999999, &flag); // user value 2 does not exist
    // The report carries the name passed in here, so a wrapper can be named as the source of the
    // error.
    vis_UPropPutPart(u, -1000000, 1, &neg, "vis_GPropSetValuei");
    vis_UPropUnSetValue(u, 3);
    ASSERT_EQ(cap.reports().size(), 5u);
    const kittest::Report want[] = {
        {"vis_UPropSetType", SYS_ERROR_VALUE, "id= 0"},
        {"vis_UPropSetValuei", SYS_ERROR_VALUE, "id= 2"},
        {"vis_UPropValueFlag", SYS_ERROR_ENUM, "type= -4999999"},
        {"vis_GPropSetValuei", SYS_ERROR_OPERATION, "Improper number user dimensions= -2"},
        {"vis_UPropUnSetValue", SYS_ERROR_ENUM, "type= 3"},
    };
    for (int k = 0; k < 5; k++)
    {
        EXPECT_EQ(cap.reports()[k].name, want[k].name);
        EXPECT_EQ(cap.reports()[k].code, want[k].code);
        EXPECT_EQ(cap.reports()[k].text, want[k].text);
    }
    // None of the refused calls touched the output, the count or the shape of value 1.
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(u->num, 1);
    EXPECT_EQ(u->entries[0].ndim, 1);
    vis_UPropEnd(u);
}

TEST(KitUProp, StreamLayout)
{
    vis_UProp* e = vis_UPropBegin();
    int n[4] = {0, 0, 0, 0};
    for (int t = 0; t < 4; t++)
        vis_UPropStreamNum(e, t, &n[t]);
    // Even an empty object writes its marker and a count of zero to stream 0.
    EXPECT_EQ(std::vector<int>(n, n + 4), (std::vector<int>{2, 0, 0, 0}));
    vis_UPropEnd(e);

    vis_UProp* u = sample();
    Streams s = save(u);
    EXPECT_EQ(s.s0, (std::vector<int>{-1, 3}));
    // Each value writes its number of dimensions, the dimensions, its type and then any integer
    // data. The first is 2, 2 2, 1 and the data 1 2 3 4; the reals give 1, 3, 2 and the text 1, 4,
    // 3.
    EXPECT_EQ(s.s1, (std::vector<int>{2, 2, 2, 1, 1, 2, 3, 4, 1, 3, 2, 1, 4, 3}));
    EXPECT_EQ(s.s2, (std::vector<double>{0.5, -2.25, 1e300}));
    // Names end with a NUL but text data does not, which makes 2 + 6 + 5 + 4 = 17 characters.
    EXPECT_EQ(std::string(s.s3.begin(), s.s3.end()), std::string("m\0reals\0text\0abcd", 17));
    vis_UPropEnd(u);
}

// Compares two objects value by value. A failed ASSERT leaves only this function, not the calling
// test, but it does keep the code below it from reading with a wrong count or type.
void expectSame(vis_UProp* a, vis_UProp* b)
{
    ASSERT_EQ(a->num, b->num);
    for (int i = 0; i < a->num; i++)
    {
        const vis_UPropEntry& x = a->entries[i];
        const vis_UPropEntry& y = b->entries[i];
        ASSERT_EQ(x.ndim, y.ndim);
        EXPECT_EQ(std::vector<int>(x.dims, x.dims + x.ndim),
                  std::vector<int>(y.dims, y.dims + y.ndim));
        EXPECT_STREQ(x.name, y.name);
        ASSERT_EQ(x.datatype, y.datatype);
        int len = 0, dt = 0;
        vis_UPropValueParams(a, -5000000 + i, &len, &dt);
        // Bytes per element for int, double and char data, in the order of the type codes 1, 2 and
        // 3.
        int size = x.datatype == 1 ? 4 : x.datatype == 2 ? 8 : 1;
        // Both must have data or both must lack it, or the comparison below would read through a
        // null pointer.
        ASSERT_EQ(x.data == nullptr, y.data == nullptr);
        if (x.data)
        {
            EXPECT_EQ(std::memcmp(x.data, y.data, (size_t)len * size), 0) << "user value " << i + 1;
        }
    }
}

TEST(KitUProp, StreamsRoundTrip)
{
    vis_UProp* u = sample();
    Streams s = save(u);
    vis_UProp* v = vis_UPropBegin();
    load(v, s);
    EXPECT_EQ(vis_UPropError(v), 0);
    expectSame(u, v);
    vis_UPropEnd(v);

    // the user values' part may follow the owner's own elements
    Streams t = s;
    // Streams 1 and 3 are told where the user values begin, by the offsets 3 and 1. Stream 0 is
    // loaded from offset 0 with the pair 5, 6 in front, so the loader has to find the marker -1
    // itself.
    t.s1.insert(t.s1.begin(), {9, 9, 9});
    t.s3.insert(t.s3.begin(), 'q');
    t.s0.insert(t.s0.begin(), {5, 6});
    vis_UProp* w = vis_UPropBegin();
    vis_UPropStreamLoad(w, 0, (int)t.s0.size(), 0, t.s0.data());
    vis_UPropStreamLoad(w, 1, (int)t.s1.size(), 3, t.s1.data());
    vis_UPropStreamLoad(w, 2, (int)t.s2.size(), 0, t.s2.data());
    vis_UPropStreamLoad(w, 3, (int)t.s3.size(), 1, t.s3.data());
    expectSame(u, w);
    vis_UPropEnd(w);
    vis_UPropEnd(u);
}

// Damaged streams are refused whole: nothing of them is loaded.
TEST(KitUProp, DamagedStreamsAreRefused)
{
    vis_UProp* u = sample();
    Streams good = save(u);
    vis_UPropEnd(u);
    struct Case
    {
        const char* name;
        int stype;
        std::vector<int> s1;
        std::string s3;
        int count; // -1: the whole array
        int offset;
        int code;
    };
    const std::string s3(good.s3.begin(), good.s3.end());
    // Cut stream 1: the first value uses 8 integers and the second needs 3, but only 2 of the 10
    // remain. Dimensions overflow: 65536 * 65536 is 2 to the power 32, which no int holds, and as
    // the type is real no missing integers would give the damage away. Cut text: the names take 13
    // of the 15 characters, leaving 2 of the 4 that the text needs.
    const Case cases[] = {
        {"cut stream 1", 1, good.s1, s3, 10, 0, SYS_ERROR_VALUE},
        {"huge d", 1, {2000000000, 1, 1}, s3, -1, 0, SYS_ERROR_VALUE},
        {"negative d", 1, {-1, 1, 1}, s3, -1, 0, SYS_ERROR_OPERATION},
        {"negative dimension", 1, {1, -4, 1, 1, 1, 1, 2, 1, 3, 3}, s3, -1, 0, SYS_ERROR_VALUE},
        {"data past count", 1, {1, 900, 1, 1}, s3, -1, 0, SYS_ERROR_VALUE},
        {"dimensions overflow", 1, {2, 65536, 65536, 2}, s3, -1, 0, SYS_ERROR_VALUE},
        {"offset past count", 1, good.s1, s3, -1, 99, SYS_ERROR_VALUE},
        {"name without NUL", 3, good.s1, "m\0reals\0text", -1, 0, SYS_ERROR_VALUE},
        {"cut text", 3, good.s1, std::string("m\0reals\0text\0ab", 15), -1, 0, SYS_ERROR_VALUE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ReportCapture cap;
        vis_UProp* v = vis_UPropBegin();
        // The intact stream 0 creates three entries, so the checks below have something to look
        // at.
        vis_UPropStreamLoad(v, 0, 2, 0, good.s0.data());
        if (c.stype == 3)
        {
            // Stream 1 is loaded intact so that the shapes are right and only stream 3 can be
            // refused.
            vis_UPropStreamLoad(v, 1, (int)good.s1.size(), 0, good.s1.data());
            vis_UPropStreamLoad(v, 3, c.count < 0 ? (int)c.s3.size() : c.count, c.offset,
                                c.s3.data());
            // In the cut text case the names themselves are complete, yet none is kept: the whole
            // stream is checked before anything is stored.
            for (int i = 0; i < 3; i++)
                EXPECT_EQ(v->entries[i].name, nullptr);
        }
        else
        {
            vis_UPropStreamLoad(v, 1, c.count < 0 ? (int)c.s1.size() : c.count, c.offset,
                                c.s1.data());
            for (int i = 0; i < 3; i++)
            {
                EXPECT_EQ(v->entries[i].ndim, 0);
                EXPECT_EQ(v->entries[i].datatype, 0);
            }
        }
        EXPECT_EQ(vis_UPropError(v), c.code);
        // Exactly one report: the intact streams loaded silently and the damaged one was reported
        // once.
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].name, "vis_UPropStreamLoad");
        vis_UPropEnd(v);
    }

    // an empty stream 3, without an array, for user values that need names
    {
        ReportCapture cap3;
        vis_UProp* v = vis_UPropBegin();
        vis_UPropStreamLoad(v, 0, 2, 0, good.s0.data());
        vis_UPropStreamLoad(v, 3, 0, 0, nullptr);
        EXPECT_EQ(vis_UPropError(v), SYS_ERROR_VALUE);
        EXPECT_EQ(cap3.reports().size(), 1u);
        vis_UPropEnd(v);
    }

    // stream 0: a number no type could address, and no marker at all
    ReportCapture cap;
    vis_UProp* v = vis_UPropBegin();
    const int big[2] = {-1, 2000000000};
    vis_UPropStreamLoad(v, 0, 2, 0, big);
    EXPECT_EQ(v->num, 0);
    EXPECT_EQ(vis_UPropError(v), SYS_ERROR_VALUE);
    // Here -1 stands in second place and is not taken as the marker. A stream without user values
    // is no error; the object just stays empty.
    const int none[2] = {3, -1};
    vis_UPropStreamLoad(v, 0, 2, 0, none);
    EXPECT_EQ(v->num, 0);
    EXPECT_EQ(vis_UPropError(v), 0);
    vis_UPropEnd(v);
}

TEST(KitUProp, CopyOfLargeValues)
{
    vis_UProp* u = vis_UPropBegin();
    vis_UPropSetType(u, 1, "ints", 2000, 1);
    std::vector<int> iv(2000);
    // The last two elements are 1998 * 7 - 3 = 13983 and 1999 * 7 - 3 = 13990, which the printed
    // output is searched for below.
    for (int i = 0; i < 2000; i++)
        iv[i] = i * 7 - 3;
    vis_UPropSetValueiv(u, 1, iv.data());
    vis_UPropSetType(u, 2, "reals", 1500, 2);
    std::vector<float> fv(1500, 0.25f);
    vis_UPropSetValuefv(u, 2, fv.data());
    vis_UPropSetType(u, 3, std::string(300, 'n').c_str(), 5000, 3);
    std::string text(5000, 'x');
    vis_UPropSetValuec(u, 3, text.c_str());

    vis_UProp* v = vis_UPropBegin();
    vis_UPropCopy(v, u);
    EXPECT_EQ(vis_UPropError(v), 0);
    expectSame(u, v);
    // Copying an object onto itself must not free the data before it is read.
    vis_UPropCopy(v, v);
    expectSame(u, v);
    {
        // no fixed buffers between the values and the output
        kittest::ErrorFileCapture out;
        vis_UPropPrint(v);
        std::string t = out.text();
        EXPECT_NE(t.find(" User 3 name: " + std::string(300, 'n') + "\n"), std::string::npos);
        EXPECT_NE(t.find(" 13983 13990\n"), std::string::npos);
        EXPECT_NE(t.find(" " + text + "\n"), std::string::npos);
    }
    vis_UPropEnd(v);
    vis_UPropEnd(u);
}

TEST(KitUProp, Print)
{
    kittest::ErrorFileCapture out;
    vis_UProp* u = sample();
    vis_UPropPrint(u);
    std::string t = out.text();
    EXPECT_NE(t.find(" User 1 number of dimensions: 2\n User 1 dimensions: 2 2\n User 1 name: m\n"
                     " User 1 data type: 1\n User 1 data: 1 2 3 4\n"),
              std::string::npos);
    EXPECT_NE(t.find(" User 2 data: 5.000000e-01 -2.250000e+00 1.000000e+300\n"),
              std::string::npos);
    EXPECT_NE(t.find(" User 3 data: abcd\n"), std::string::npos);
    vis_UPropEnd(u);
}
} // namespace test_uprop

namespace test_uprop
{
// A stream may declare user values far larger than their data, which only
// streams 2 and 3 bring: lengths that no int holds are refused, never
// wrapped.
TEST(KitUProp, StreamLengthBeyondAnInt)
{
    ReportCapture cap;
    vis_UProp* u = vis_UPropBegin();
    const int s0[2] = {-1, 2};
    // Each value has 65536 * 32767 = 2147418112 reals, which still fits an int, so loading the
    // shapes succeeds. The two together make 4294836224, which does not.
    const int s1[8] = {2, 65536, 32767, 2, 2, 65536, 32767, 2};
    vis_UPropStreamLoad(u, 0, 2, 0, s0);
    vis_UPropStreamLoad(u, 1, 8, 0, s1);
    EXPECT_EQ(vis_UPropError(u), 0);
    int n = 5;
    vis_UPropStreamNum(u, 2, &n);
    // On overflow the caller's count is left as it was, so the error code has to be checked before
    // n is used.
    EXPECT_EQ(n, 5);
    EXPECT_EQ(vis_UPropError(u), SYS_ERROR_OVERFLOW);
    double one[1] = {7.0};
    vis_UPropStreamSave(u, 2, 0, one);
    EXPECT_EQ(one[0], 7.0);
    EXPECT_EQ(vis_UPropError(u), SYS_ERROR_OVERFLOW);
    // and such data cannot be loaded from a short stream either
    vis_UPropStreamLoad(u, 2, 1, 0, one);
    EXPECT_EQ(vis_UPropError(u), SYS_ERROR_VALUE);
    EXPECT_EQ(u->entries[0].data, nullptr);
    vis_UPropEnd(u);
}

// A count of user values comes from stored data; one beyond what a type can
// address is damage, refused before the entries of billions of values are
// allocated and cleared.
TEST(KitUProp, CountsBeyondTheAddressableAreRefused)
{
    ReportCapture cap;
    vis_UProp* u = vis_UPropBegin();
    vis_UPropSetNum(u, 2, "test");
    // The parts lie one million codes apart. The data of value 1000001 would have the code
    // -5000000 + 1000000 = -4000000, which is already the data type of value 1.
    for (int num : {1000001, 2000000000})
    {
        SCOPED_TRACE(num);
        vis_UPropSetNum(u, num, "vis_EPropSetValuei");
        EXPECT_EQ(vis_UPropError(u), SYS_ERROR_VALUE);
        // Has to hold before back() is called, which needs a non-empty list.
        ASSERT_FALSE(cap.reports().empty());
        EXPECT_EQ(cap.reports().back().name, "vis_EPropSetValuei");
        EXPECT_EQ(cap.reports().back().text, "num= " + std::to_string(num));
        EXPECT_EQ(u->num, 2);
    }
    // the last addressable value still has its entry
    vis_UPropSetNum(u, 1000000, "test");
    EXPECT_EQ(vis_UPropError(u), 0);
    EXPECT_EQ(u->num, 1000000);
    int flag = -1;
    // The code is -4000001, the last one before the data type codes begin.
    vis_UPropValueFlag(u, 999999 - 5000000, &flag); // data of the last value
    EXPECT_EQ(vis_UPropError(u), 0);
    EXPECT_EQ(flag, 0);
    vis_UPropEnd(u);
}
} // namespace test_uprop

} // namespace test_uprop
