#include "vut_grow.h"

#include "../kit_test_util.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_vut_grow
{

namespace
{
const uint64_t guard = 32; // the kit's guard words around every block

// Allocator hooks that record every size the kit asks for and refuse
// requests above a limit.
struct GrowHooks
{
    std::vector<uint64_t> sizes;
    uint64_t limit = UINT64_MAX;
};
GrowHooks g_grow;

void* growMalloc(size_t n)
{
    g_grow.sizes.push_back(n);
    return n > g_grow.limit ? nullptr : std::malloc(n);
}
void* growRealloc(void* p, size_t n)
{
    g_grow.sizes.push_back(n);
    return n > g_grow.limit ? nullptr : std::realloc(p, n);
}

class KitMathGrow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        g_grow = GrowHooks();
        vut_setMemFunctions(growMalloc, growRealloc, nullptr);
    }
    void TearDown() override
    {
        if (m_block)
            vut_freeMem(m_block);
        vut_setMemFunctions(nullptr, nullptr, nullptr);
    }
    // Runs one call and returns the block size asked of the allocator;
    // the allocator's failure lines on stdout are swallowed.
    template <typename F> uint64_t call(F f)
    {
        g_grow.sizes.clear();
        testing::internal::CaptureStdout();
        f();
        testing::internal::GetCapturedStdout();
        return g_grow.sizes.empty() ? 0 : g_grow.sizes.back() - guard;
    }

    void* m_block = nullptr;
    int m_cap = 0;
    int m_err = -1;
};

TEST_F(KitMathGrow, GrowthRuleTable)
{
    using Fn = void (*)(int, int*, void**, int*);
    struct Step
    {
        const char* name;
        Fn fn;
        int cap, n;
        int wantCap;
        uint64_t wantBytes;
    };
    const Step steps[] = {
        {"first int", vut_growInt, 0, 1, 20000, 80004},
        {"double the request", vut_growInt, 20000, 20001, 40002, 160012},
        {"shrink to n", vut_growInt, 40002, 100, 100, 404},
        {"same size", vut_growInt, 100, 100, 100, 404},
        {"n + 50000", vut_growInt, 100, 60000, 110000, 440004},
        {"1.1 times", vut_growInt, 1000000, 1000001, 1100000, 4400004},
        {"first double", vut_growDouble, 0, 5, 20000, 160008},
        {"first short", vut_growShort, 0, 1, 20000, 40002},
        {"first char", vut_growChar, 0, 1, 20000, 20001},
        {"bits", vut_growBits, 0, 1, 20000, 2501},
        {"bits shrink", vut_growBits, 20000, 7, 7, 1},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.name);
        m_cap = s.cap;
        // A block of the old size stands in for the caller's array.
        uint64_t bytes = call([&] { s.fn(s.n, &m_cap, &m_block, &m_err); });
        EXPECT_EQ(m_err, 0);
        EXPECT_EQ(m_cap, s.wantCap);
        EXPECT_EQ(bytes, s.wantBytes);
        ASSERT_NE(m_block, nullptr);
    }

    m_cap = 0;
    vut_freeMem(m_block);
    m_block = nullptr;
    EXPECT_EQ(call([&] { vut_growDoubleN(3, 3, &m_cap, &m_block, &m_err); }), 20001u * 3 * 8);
    EXPECT_EQ(m_cap, 20000);
    EXPECT_EQ(call([&] { vut_growIntN(25000, 2, &m_cap, &m_block, &m_err); }), 50001u * 2 * 4);
    EXPECT_EQ(m_cap, 50000);
}

// Growing keeps the contents: an int array filled one entry at a time up to
// a million entries, as the mesh vectors do.
TEST_F(KitMathGrow, MillionEntriesKeepTheirValues)
{
    int grows = 0;
    for (int n = 1; n <= 1000000; n++)
    {
        if (n > m_cap)
        {
            vut_growInt(n, &m_cap, &m_block, &m_err);
            ASSERT_EQ(m_err, 0);
            ASSERT_GE(m_cap, n);
            grows++;
        }
        static_cast<int*>(m_block)[n - 1] = n * 7;
    }
    EXPECT_LE(grows, 25);
    const int* v = static_cast<const int*>(m_block);
    for (int n = 1; n <= 1000000; n++)
        if (v[n - 1] != n * 7)
            FAIL() << "entry " << n;
    // One spare entry beyond the capacity is writable.
    const_cast<int*>(v)[m_cap] = -1;
    vut_checkMem(m_block);
}

// A refused block leaves the caller's pointer, its contents and the
// capacity as they were, for every width.
TEST_F(KitMathGrow, FailureKeepsTheOldBlock)
{
    using Fn = void (*)(int, int*, void**, int*);
    const Fn fns[] = {vut_growInt, vut_growDouble, vut_growShort, vut_growChar, vut_growBits};
    for (Fn fn : fns)
    {
        m_cap = 0;
        fn(10, &m_cap, &m_block, &m_err);
        ASSERT_EQ(m_err, 0);
        std::memset(m_block, 0x5a, 2501);
        void* old = m_block;
        g_grow.limit = 4000;
        kittest::ReportCapture reports;
        testing::internal::CaptureStdout();
        fn(20001, &m_cap, &m_block, &m_err);
        std::string out = testing::internal::GetCapturedStdout();
        g_grow.limit = UINT64_MAX;
        EXPECT_EQ(m_err, 4);
        EXPECT_EQ(m_block, old);
        EXPECT_EQ(m_cap, 20000);
        EXPECT_EQ(static_cast<unsigned char*>(m_block)[2500], 0x5a);
        ASSERT_EQ(reports.reports().size(), 1u);
        EXPECT_EQ(reports.reports()[0].code, 4);
        EXPECT_NE(out.find("Attempt to realloc"), std::string::npos);
        vut_freeMem(m_block);
        m_block = nullptr;
    }
    // A first allocation that fails leaves the pointer null and the
    // capacity 0.
    g_grow.limit = 100;
    kittest::ReportCapture reports;
    m_cap = 0;
    vut_growShort(1, &m_cap, &m_block, &m_err);
    EXPECT_EQ(m_err, 4);
    EXPECT_EQ(m_block, nullptr);
    EXPECT_EQ(m_cap, 0);
}

// Sizes beyond 32 bits are asked for as they are, and one beyond 64 bits is
// refused without asking.
TEST_F(KitMathGrow, SizesInSixtyFourBits)
{
    kittest::ReportCapture reports;
    g_grow.limit = 1 << 20;

    m_cap = 2000000000; // the rule gives 2.2e9: capped at 2^31 - 1
    uint64_t bytes = call([&] { vut_growInt(2000000001, &m_cap, &m_block, &m_err); });
    EXPECT_EQ(bytes, 2147483648ull * 4);
    EXPECT_EQ(m_err, 4);
    EXPECT_EQ(m_cap, 2000000000);

    m_cap = 0; // (150001 * 30000) values overflow 32 bits
    bytes = call([&] { vut_growDoubleN(100000, 30000, &m_cap, &m_block, &m_err); });
    EXPECT_EQ(bytes, 150001ull * 30000 * 8);
    EXPECT_EQ(m_err, 4);
    bytes = call([&] { vut_growIntN(100000, 30000, &m_cap, &m_block, &m_err); });
    EXPECT_EQ(bytes, 150001ull * 30000 * 4);

    m_cap = 2147483600; // 2^31 entries of 2^31 - 1 doubles
    bytes = call([&] { vut_growDoubleN(2147483647, 2147483647, &m_cap, &m_block, &m_err); });
    EXPECT_EQ(bytes, 0u);
    EXPECT_EQ(m_err, 4);
    EXPECT_EQ(m_cap, 2147483600);
    EXPECT_EQ(m_block, nullptr);
}
} // namespace

} // namespace test_vut_grow
