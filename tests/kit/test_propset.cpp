/*
 * Drives the named property set through its C functions: the tests insert values under text names,
 * then check the type, count and byte size on record, the bytes a lookup copies out, and the
 * errors raised on the way. The fixture gives a test a fresh set and routes error reports into one
 * shared list, so state and reports can be checked together. Two tests also replace the allocator
 * with one that refuses blocks above a set size. Both hooks are process-wide, so the fixture takes
 * them out again after the test.
 */
#include "vsy_dictionary.h"
#include "vsy_propset.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_propset
{

namespace kitprop_test
{
// One call of the error handler. The strings are copies, so a report stays readable after the
// caller's buffers are gone.
struct Report
{
    std::string name;
    int code;
    std::string text;
};
// Holds the reports in order of arrival. SetUp empties it, so the sizes and positions a test
// checks count from its own start.
std::vector<Report> reports;

// The handler receives no context argument, so it has to write to a global. A null name or text is
// stored as "", because building a std::string from null is undefined.
void captureReport(const char* name, int code, const char* text)
{
    reports.push_back({name ? name : "", code, text ? text : ""});
}

// Has to be set along with failAbove; while it is false the limit is ignored and limitedMalloc is
// plain malloc.
bool failing = false;
// The bound is exclusive: with 100, a request for 100 bytes still succeeds and one for 101 returns
// null.
size_t failAbove = 0;
void* limitedMalloc(size_t n)
{
    return failing && n > failAbove ? nullptr : malloc(n);
}

// The three answers of an inquiry in one value, so that a single comparison checks them together.
struct Inq
{
    int type, count, nbytes;
    bool operator==(const Inq& o) const
    {
        return type == o.type && count == o.count && nbytes == o.nbytes;
    }
};

// GoogleTest finds this operator by the argument's type and prints a failed comparison as numbers
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Inq& q)
{
    return os << "(" << q.type << ", " << q.count << ", " << q.nbytes << ")";
}

// Starting from -1 keeps an output the call never wrote apart from the zeros reported for an
// absent name.
Inq inq(const vsy_PropSet* p, const char* name)
{
    Inq q = {-1, -1, -1};
    vsy_PropSetInq(p, name, &q.type, &q.count, &q.nbytes);
    return q;
}

// Asks for the size first, then looks the value up into a buffer 8 bytes longer and filled with
// 0xAB. A copy that runs a little too far changes that tail. The text lookup serves for all types
// here because lookups copy stored bytes without converting them.
std::vector<unsigned char> bytesOf(const vsy_PropSet* p, const char* name)
{
    Inq q = inq(p, name);
    std::vector<unsigned char> b(q.nbytes + 8, 0xAB);
    vsy_PropSetLookupc(p, name, (char*)b.data());
    return b;
}

class KitPropSet : public ::testing::Test
{
protected:
    // The current handler is saved before it is replaced, and the set is created last so that a
    // report from its creation is captured too.
    void SetUp() override
    {
        reports.clear();
        vut_getErrorHandler(&previousHandler);
        vut_setErrorHandler(captureReport);
        s = vsy_PropSetBegin();
    }
    // Runs even when an ASSERT leaves the test early, so a test that installs limitedMalloc need
    // not remove it itself.
    void TearDown() override
    {
        vsy_PropSetEnd(s);
        failing = false;
        vut_setMemFunctions(nullptr, nullptr, nullptr);
        vut_setErrorHandler(previousHandler);
    }
    // the test main's silent handler, so later tests print nothing
    vut_ErrorHandler previousHandler = nullptr;
    // Walks the set until the name comes back null. The position is kept in the set itself, so two
    // walks of one set cannot be interleaved. A name visited twice would collapse in the std::set,
    // which is why a caller compares the size with the count.
    std::set<std::string> names(vsy_PropSet* p)
    {
        std::set<std::string> out;
        char* name;
        vsy_PropSetInitIter(p);
        for (vsy_PropSetNextIter(p, &name); name; vsy_PropSetNextIter(p, &name))
            out.insert(name);
        return out;
    }
    vsy_PropSet* s = nullptr;
};
} // namespace kitprop_test

using namespace kitprop_test;

TEST_F(KitPropSet, TypesAndSizesOfEveryInsert)
{
    int iv[3] = {1, -2, 3};
    float fv[2] = {1.5f, -2.5f};
    double dv[4] = {0.1, 0.2, 0.3, 0.4};
    // Neither value fits in 32 bits, so a truncated store or lookup would show.
    int64_t lv[2] = {INT64_MIN, 1LL << 40};
    int a = 0, b = 0;
    void* pv[2] = {&a, &b};
    vsy_PropSetInserti(s, "i", 42);
    vsy_PropSetInsertf(s, "f", 2.5f);
    vsy_PropSetInsertd(s, "d", -1.25);
    vsy_PropSetInsertl(s, "l", INT64_MAX);
    vsy_PropSetInsertp(s, "p", &a);
    vsy_PropSetInsertiv(s, "iv", 3, iv);
    vsy_PropSetInsertfv(s, "fv", 2, fv);
    vsy_PropSetInsertdv(s, "dv", 4, dv);
    vsy_PropSetInsertlv(s, "lv", 2, lv);
    vsy_PropSetInsertpv(s, "pv", 2, pv);
    vsy_PropSetInsertc(s, "c", "abc");
    // A count of zero is valid: the name is stored with type 1, count 0 and no bytes, and it is
    // part of the 12 entries counted below.
    vsy_PropSetInsertiv(s, "none", 0, iv);

    // The byte size is the count times the element size: "iv" has 3 * 4 = 12 and "dv" 4 * 8 = 32.
    // The pointer rows assume 8-byte pointers. A text has count 1, and its size includes the
    // terminator, so "abc" gives 4.
    struct Case
    {
        const char* name;
        Inq expect;
    } cases[] = {{"i", {1, 1, 4}},   {"f", {2, 1, 4}},   {"d", {4, 1, 8}},  {"l", {10, 1, 8}},
                 {"p", {8, 1, 8}},   {"iv", {1, 3, 12}}, {"fv", {2, 2, 8}}, {"dv", {4, 4, 32}},
                 {"lv", {10, 2, 16}}, {"pv", {8, 2, 16}}, {"c", {5, 1, 4}},  {"none", {1, 0, 0}}};
    for (const Case& c : cases)
        EXPECT_EQ(inq(s, c.name), c.expect) << c.name;
    int n;
    vsy_PropSetCount(s, &n);
    EXPECT_EQ(n, 12);

    int i = 0;
    vsy_PropSetLookupi(s, "i", &i);
    EXPECT_EQ(i, 42);
    float f = 0;
    vsy_PropSetLookupf(s, "f", &f);
    EXPECT_EQ(f, 2.5f);
    double d = 0;
    vsy_PropSetLookupd(s, "d", &d);
    EXPECT_EQ(d, -1.25);
    int64_t l = 0;
    vsy_PropSetLookupl(s, "l", &l);
    EXPECT_EQ(l, INT64_MAX);
    void* p = nullptr;
    vsy_PropSetLookupp(s, "p", &p);
    EXPECT_EQ(p, &a);
    // Vectors come back through the same call as single values. It takes no length, so the
    // destination must have room for the whole stored vector.
    int iv2[3];
    vsy_PropSetLookupi(s, "iv", iv2);
    EXPECT_EQ(0, memcmp(iv, iv2, sizeof(iv)));
    double dv2[4];
    vsy_PropSetLookupd(s, "dv", dv2);
    EXPECT_EQ(0, memcmp(dv, dv2, sizeof(dv)));
    int64_t lv2[2];
    vsy_PropSetLookupl(s, "lv", lv2);
    EXPECT_EQ(lv2[0], INT64_MIN);
    EXPECT_EQ(lv2[1], 1LL << 40);
    void* pv2[2];
    vsy_PropSetLookupp(s, "pv", pv2);
    EXPECT_EQ(pv2[0], &a);
    EXPECT_EQ(pv2[1], &b);
    /* the text comes with its terminator and nothing more */
    auto c = bytesOf(s, "c");
    // The explicit length 4 keeps the terminator in the comparison; without it the string would
    // stop after "abc".
    EXPECT_EQ(std::string((char*)c.data(), 4), std::string("abc\0", 4));
    EXPECT_EQ(c[4], 0xAB);
    EXPECT_TRUE(reports.empty());
}

TEST_F(KitPropSet, LookupsCopyBytesWhateverTheStoredType)
{
    // The 8 bytes of a double fill exactly two 4-byte ints, so reading them through the int lookup
    // stays within the array.
    vsy_PropSetInsertd(s, "x", 1.0);
    int two[2] = {0, 0};
    vsy_PropSetLookupi(s, "x", two);
    double back;
    memcpy(&back, two, 8);
    EXPECT_EQ(back, 1.0);
}

TEST_F(KitPropSet, ReinsertReplacesWhateverTheType)
{
    int iv[3] = {1, 2, 3};
    vsy_PropSetInsertiv(s, "v", 3, iv);
    EXPECT_EQ(inq(s, "v"), (Inq{1, 3, 12}));
    vsy_PropSetInsertd(s, "v", 9.5);
    EXPECT_EQ(inq(s, "v"), (Inq{4, 1, 8}));
    int n;
    vsy_PropSetCount(s, &n);
    EXPECT_EQ(n, 1);
    double d = 0;
    vsy_PropSetLookupd(s, "v", &d);
    EXPECT_EQ(d, 9.5);
    // The text has 30 characters, 31 bytes with the terminator, so the value outgrows the 8 bytes
    // held before.
    vsy_PropSetInsertc(s, "v", "a much longer text than before");
    EXPECT_EQ(inq(s, "v"), (Inq{5, 1, 31}));
}

// Type 0 is what tells an absent name from an empty vector, which also has count 0 but keeps its
// type. A lookup of an absent name raises no error, so a caller can preset a default.
TEST_F(KitPropSet, AbsentNameGivesZerosAndLeavesDestination)
{
    EXPECT_EQ(inq(s, "nothing"), (Inq{0, 0, 0}));
    int i = 17;
    vsy_PropSetLookupi(s, "nothing", &i);
    EXPECT_EQ(i, 17);
    char text[8] = "keep";
    vsy_PropSetLookupc(s, "nothing", text);
    EXPECT_STREQ(text, "keep");
    void* p = &i;
    vsy_PropSetLookupp(s, "nothing", &p);
    EXPECT_EQ(p, &i);
    vsy_PropSetRemove(s, "nothing");
    EXPECT_TRUE(reports.empty());
}

TEST_F(KitPropSet, CopyRoundTrip)
{
    int iv[4] = {4, 3, 2, 1};
    int obj = 0;
    vsy_PropSetInsertiv(s, "ids", 4, iv);
    vsy_PropSetInsertc(s, "name", "shell");
    vsy_PropSetInsertp(s, "Model", &obj);
    vsy_PropSetInsertf(s, "scale", 0.5f);

    vsy_PropSet* dst = vsy_PropSetBegin();
    // The destination starts with one name the source lacks and one it holds with another type.
    // The copy has to keep "other" and replace the int under "name" with the text.
    vsy_PropSetInserti(dst, "other", 1);
    vsy_PropSetInserti(dst, "name", 99);
    vsy_PropSetCopy(dst, s);

    EXPECT_EQ(names(dst), (std::set<std::string>{"ids", "name", "Model", "scale", "other"}));
    for (const char* name : {"ids", "name", "Model", "scale"})
    {
        EXPECT_EQ(inq(dst, name), inq(s, name)) << name;
        // For "Model" the bytes are the address itself, so both sets point to the same object
        // after the copy.
        EXPECT_EQ(bytesOf(dst, name), bytesOf(s, name)) << name;
    }
    int other = 0;
    vsy_PropSetLookupi(dst, "other", &other);
    EXPECT_EQ(other, 1);

    /* the copy owns its own blocks */
    vsy_PropSetClear(s);
    int ids[4] = {};
    vsy_PropSetLookupi(dst, "ids", ids);
    EXPECT_EQ(ids[0], 4);
    EXPECT_EQ(ids[3], 1);
    vsy_PropSetEnd(dst);
}

TEST_F(KitPropSet, CopyOntoItselfChangesNothing)
{
    vsy_PropSetInsertc(s, "name", "self");
    vsy_PropSetCopy(s, s);
    char text[8] = {};
    vsy_PropSetLookupc(s, "name", text);
    EXPECT_STREQ(text, "self");
    int n;
    vsy_PropSetCount(s, &n);
    EXPECT_EQ(n, 1);
}

TEST_F(KitPropSet, ClearRemoveAndIteration)
{
    char name[16];
    for (int i = 0; i < 300; i++)
    {
        // The same buffer is reused for all 300 names, so the set must keep its own copy of a name
        // rather than the pointer.
        snprintf(name, sizeof(name), "p%d", i);
        vsy_PropSetInserti(s, name, i);
    }
    int n;
    vsy_PropSetCount(s, &n);
    EXPECT_EQ(n, 300);
    EXPECT_EQ(names(s).size(), 300u);
    vsy_PropSetRemove(s, "p7");
    vsy_PropSetCount(s, &n);
    EXPECT_EQ(n, 299);
    EXPECT_EQ(inq(s, "p7"), (Inq{0, 0, 0}));

    vsy_PropSetClear(s);
    vsy_PropSetCount(s, &n);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(names(s).empty());
    vsy_PropSetInsertc(s, "again", "yes");
    vsy_PropSetCount(s, &n);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(names(s), (std::set<std::string>{"again"}));
}

TEST_F(KitPropSet, DefDropsEntriesAndSizesDictionary)
{
    vsy_PropSetInserti(s, "a", 1);
    vsy_PropSetInsertc(s, "b", "text");
    vsy_PropSetDef(s, 300);
    int n, cap;
    vsy_PropSetCount(s, &n);
    vsy_PropSetCapacity(s, &cap);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(cap, 300);
    EXPECT_EQ(inq(s, "a"), (Inq{0, 0, 0}));
}

TEST_F(KitPropSet, BadTypeAndCountAreRefused)
{
    vsy_PropSetInserti(s, "x", 5);
    int v = 1;
    // The typed insert calls fix the type themselves, so an invalid one can be passed only through
    // this general call.
    vsy_PropSet_Insert(s, "x", 3, 1, &v);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "vsy_PropSet_Insert");
    EXPECT_EQ(reports[0].code, SYS_ERROR_ENUM);
    EXPECT_EQ(reports[0].text, "type= 3");
    vsy_PropSetInsertiv(s, "x", -1, &v);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].code, SYS_ERROR_VALUE);
    EXPECT_EQ(reports[1].text, "count= -1");
    /* the old value survives a refused insertion */
    int got = 0;
    vsy_PropSetLookupi(s, "x", &got);
    EXPECT_EQ(got, 5);
    // The two refusals left two codes in turn; the later one is returned, and reading it resets
    // the code.
    EXPECT_EQ(vsy_PropSetError(s), SYS_ERROR_VALUE);
    EXPECT_EQ(vsy_PropSetError(s), SYS_ERROR_NONE);
}

TEST_F(KitPropSet, BlockAllocationFailureDropsOldValue)
{
    vsy_PropSetInserti(s, "x", 5);
    // Twenty doubles need 160 bytes and are refused, while requests up to 100 bytes still succeed.
    failAbove = 100;
    failing = true;
    vut_setMemFunctions(limitedMalloc, nullptr, nullptr);
    double big[20] = {};
    vsy_PropSetInsertdv(s, "x", 20, big);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].name, "vut_mallocMem");
    EXPECT_EQ(reports[1].name, "vsy_PropSet_Insert");
    EXPECT_EQ(reports[1].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(reports[1].text, "");
    // Unlike a refused type or count, a failed allocation costs the old value: "x" is absent
    // afterwards.
    EXPECT_EQ(inq(s, "x"), (Inq{0, 0, 0}));
    EXPECT_EQ(vsy_PropSetError(s), SYS_ERROR_MEMORY);
}

TEST_F(KitPropSet, ErrorPassesOnTheDictionarysCode)
{
    vsy_PropSetDef(s, 0);
    failAbove = 5000; /* entries pass, a larger slot array does not */
    failing = true;
    vut_setMemFunctions(limitedMalloc, nullptr, nullptr);
    char name[16];
    for (int i = 0; i < 129; i++)
    {
        snprintf(name, sizeof(name), "p%d", i);
        vsy_PropSetInserti(s, name, i);
    }
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().name, "vsy_Dictionary_Expand");
    EXPECT_EQ(vsy_PropSetError(s), SYS_ERROR_MEMORY);
    EXPECT_EQ(vsy_PropSetError(s), SYS_ERROR_NONE);
    int n;
    vsy_PropSetCount(s, &n);
    // Failed growth loses nothing: all 129 entries are in the dictionary although its slot array
    // could not be enlarged.
    EXPECT_EQ(n, 129);
}

TEST_F(KitPropSet, InitOfNullReportsCreationFailure)
{
    vsy_PropSetInit(nullptr);
    ASSERT_EQ(reports.size(), 1u);
    // With no object to hold a code, the report is the only sign, and it carries the object's name
    // instead of a function's.
    EXPECT_EQ(reports[0].name, "PropSet");
    EXPECT_EQ(reports[0].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(reports[0].text, "Creation Failure");
}

} // namespace test_propset
