/*
 * Checks a guarded allocator: the layout of its blocks, the requests it passes on, its reports,
 * and how it ends the process when a guard is damaged. A block begins with 24 bytes (marker, size,
 * marker) and ends with an 8-byte copy of the size, so n bytes for the caller cost n + 32 and the
 * caller's pointer lies 24 bytes into the block. The functions underneath can be replaced for the
 * whole process, which the tests use to log requests, force failures or keep released memory
 * readable. Whoever installs such functions in the test process must take them out again.
 */
#include "kit_test_util.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_kit_mem
{

namespace
{
using kittest::ReportCapture;

// Reads a guard word at a byte offset from the caller's pointer; negative offsets reach the
// header. memcpy is needed because the trailing word sits right behind the caller's bytes, at
// offset 7 for instance, and so need not be aligned.
uint64_t wordAt(const void* p, std::ptrdiff_t offset)
{
    uint64_t w;
    std::memcpy(&w, static_cast<const unsigned char*>(p) + offset, sizeof(w));
    return w;
}

// Formats the pointer with the same %p as the expected message, since its spelling differs between
// platforms. Text beyond 127 characters would be cut.
std::string pointerText(const char* format, void* p)
{
    char buf[128];
    std::snprintf(buf, sizeof(buf), format, p);
    return buf;
}

// Allocator hooks that record what the kit asks for and can be told to fail.
struct HookLog
{
    // Sizes as they reach the allocator, guards included, in order of the calls.
    std::vector<size_t> mallocSizes;
    std::vector<size_t> reallocSizes;
    // Pointers as they reach the release function: starts of blocks, not the callers' pointers.
    std::vector<void*> released;
    // The hooks log a request before they look at the fail flags, so refused requests are on
    // record too.
    bool failMalloc = false;
    bool failRealloc = false;
    bool dirty = false; // blocks handed out full of 0xcd
};
// Global because the hooks are plain functions without a context argument. The fixture resets it
// before each of its tests.
HookLog g_hooks;

// Logs the size, then either refuses or allocates. The fill happens only for a block that was
// really obtained.
void* hookMalloc(size_t n)
{
    g_hooks.mallocSizes.push_back(n);
    void* p = g_hooks.failMalloc ? nullptr : std::malloc(n);
    if (p && g_hooks.dirty)
        std::memset(p, 0xcd, n);
    return p;
}
// A forced failure leaves p alone, as the C library's realloc does when it fails, so the old block
// must remain usable.
void* hookRealloc(void* p, size_t n)
{
    g_hooks.reallocSizes.push_back(n);
    return g_hooks.failRealloc ? nullptr : std::realloc(p, n);
}
void hookFree(void* p)
{
    g_hooks.released.push_back(p);
    std::free(p);
}

// Gives each test a clean log and then puts the hooks in; three nulls take them out again
// afterwards. A block obtained through the hooks should be released inside the test, so that its
// release is logged and goes through hookFree.
class KitMemHooks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_hooks = HookLog();
        vut_setMemFunctions(hookMalloc, hookRealloc, hookFree);
    }
    void TearDown() override { vut_setMemFunctions(nullptr, nullptr, nullptr); }
};

TEST(KitMem, GuardLayoutAroundTheCallersBytes)
{
    // 1, 7 and 10 put the trailing word at an unaligned address, 64 at an aligned one.
    for (uint64_t n : {1u, 7u, 10u, 64u})
    {
        unsigned char* p = static_cast<unsigned char*>(vut_mallocMem(n));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
        // The header read front to back: marker at -24, size at -16, marker at -8. The size
        // appears once more directly behind the caller's bytes.
        EXPECT_EQ(wordAt(p, -24), 80576u);
        EXPECT_EQ(wordAt(p, -16), n);
        EXPECT_EQ(wordAt(p, -8), 80576u);
        EXPECT_EQ(wordAt(p, (std::ptrdiff_t)n), n);
        std::memset(p, 0xab, n); // the whole range is usable
        EXPECT_EQ(vut_testMem(p), 0);
        vut_checkMem(p);
        vut_freeMem(p);
    }
}

TEST(KitMem, MallocOfZeroBytesReportsOnce)
{
    ReportCapture capture;
    EXPECT_EQ(vut_mallocMem(0), nullptr);
    ASSERT_EQ(capture.reports().size(), 1u);
    EXPECT_EQ(capture.reports()[0].name, "vut_mallocMem");
    EXPECT_EQ(capture.reports()[0].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(capture.reports()[0].text, "Attempt to malloc 0 bytes");
}

bool allZero(const unsigned char* p, size_t n)
{
    for (size_t i = 0; i < n; i++)
        if (p[i])
            return false;
    return true;
}

// Zeroed blocks, also where a block of the same size was just released
// dirty; the large one comes from the system, not from freed memory.
TEST(KitMem, CallocZeroesTheCallersBytesInsideTheGuards)
{
    for (uint64_t n : {uint64_t(1), uint64_t(10), uint64_t(4096), uint64_t(9) << 20})
    {
        SCOPED_TRACE(n);
        for (int round = 0; round < 2; round++)
        {
            // The second round may be given the block that the first one filled with 0xab, so
            // zeroes cannot come from fresh memory alone.
            unsigned char* p = static_cast<unsigned char*>(vut_callocMem(n));
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(allZero(p, (size_t)n));
            EXPECT_EQ(wordAt(p, -24), 80576u);
            EXPECT_EQ(wordAt(p, -16), n);
            EXPECT_EQ(wordAt(p, (std::ptrdiff_t)n), n);
            EXPECT_EQ(vut_testMem(p), 0);
            std::memset(p, 0xab, (size_t)n);
            vut_freeMem(p);
        }
    }
    ReportCapture capture;
    EXPECT_EQ(vut_callocMem(0), nullptr);
    ASSERT_EQ(capture.reports().size(), 1u);
    // The wording is that of malloc, also when the request came through vut_callocMem.
    EXPECT_EQ(capture.reports()[0].text, "Attempt to malloc 0 bytes");
}

TEST_F(KitMemHooks, CallocTakesTheHostsBlockAndZeroesIt)
{
    // The hook now hands out blocks full of 0xcd, so the zeroes found below can only have been
    // written by vut_callocMem.
    g_hooks.dirty = true;
    unsigned char* p = static_cast<unsigned char*>(vut_callocMem(100));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(g_hooks.mallocSizes.size(), 1u);
    // 100 + 24 + 8 = 132, in a single request.
    EXPECT_EQ(g_hooks.mallocSizes[0], 132u);
    EXPECT_TRUE(allZero(p, 100));
    EXPECT_EQ(vut_testMem(p), 0);
    vut_freeMem(p);
    EXPECT_EQ(g_hooks.released.size(), 1u);
}

TEST(KitMem, ReallocKeepsBytes)
{
    // Spans the whole test, to show that growing and shrinking report nothing.
    ReportCapture capture;
    unsigned char* p = static_cast<unsigned char*>(vut_mallocMem(10));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 10; i++)
        p[i] = (unsigned char)(i + 1);

    // The block may move, so the old pointer is given up. The trailing word goes from offset 10 to
    // offset 1000 and the size in the header has to follow.
    p = static_cast<unsigned char*>(vut_reallocMem(p, 1000));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(vut_testMem(p), 0);
    EXPECT_EQ(wordAt(p, -16), 1000u);
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(p[i], i + 1);
    // 10 + 990 fills the new range exactly to its end; one byte more would hit the trailing word.
    std::memset(p + 10, 0x5a, 990);

    // The trailing word now starts at offset 4, on top of what were the caller's bytes, so only
    // the first four can be compared.
    p = static_cast<unsigned char*>(vut_reallocMem(p, 4));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(vut_testMem(p), 0);
    EXPECT_EQ(wordAt(p, 4), 4u);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(p[i], i + 1);
    vut_freeMem(p);
    EXPECT_TRUE(capture.reports().empty());
}

TEST(KitMem, ReallocOfNullAllocates)
{
    // A null pointer makes this a plain allocation with full guards.
    void* p = vut_reallocMem(nullptr, 16);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(vut_testMem(p), 0);
    EXPECT_EQ(wordAt(p, -16), 16u);
    vut_freeMem(p);
}

TEST(KitMem, ReallocToZeroReportsAndKeepsTheBlock)
{
    ReportCapture capture;
    unsigned char* p = static_cast<unsigned char*>(vut_mallocMem(8));
    ASSERT_NE(p, nullptr);
    // Seven letters and the terminator fill the 8 bytes exactly, so the string compare further
    // down stays inside the block.
    std::memcpy(p, "kitdata", 8);
    // The null result does not mean that the block was released: the caller still owns it and has
    // to free it.
    EXPECT_EQ(vut_reallocMem(p, 0), nullptr);
    ASSERT_EQ(capture.reports().size(), 1u);
    EXPECT_EQ(capture.reports()[0].name, "vut_reallocMem");
    EXPECT_EQ(capture.reports()[0].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(capture.reports()[0].text, "Attempt to realloc 0 bytes");
    EXPECT_EQ(vut_testMem(p), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(p), "kitdata");
    vut_freeMem(p);
}

TEST(KitMem, NullPointersReportWithoutStopping)
{
    ReportCapture capture;
    vut_freeMem(nullptr);
    vut_checkMem(nullptr);
    // Null counts as undamaged here and is not reported, which is why three calls leave only two
    // reports.
    EXPECT_EQ(vut_testMem(nullptr), 0);
    ASSERT_EQ(capture.reports().size(), 2u);
    EXPECT_EQ(capture.reports()[0].name, "vut_freeMem");
    EXPECT_EQ(capture.reports()[0].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(capture.reports()[0].text, "Attempt to free NULL pointer");
    EXPECT_EQ(capture.reports()[1].name, "vut_checkMem");
    EXPECT_EQ(capture.reports()[1].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(capture.reports()[1].text, "Attempt to check NULL pointer");
}

TEST(KitMem, TestMemRatesDamagedGuards)
{
    unsigned char* p = static_cast<unsigned char*>(vut_mallocMem(10));
    ASSERT_NE(p, nullptr);
    // XOR with 0xff is certain to change the byte, and doing it again restores it. The guards must
    // be whole before the release at the end, because freeing a damaged block ends the process.
    // Results seen here: 0 intact, 1 damage in the header, 2 damage behind the caller's bytes.
    p[10] ^= 0xff; // one byte past the caller's range: the trailing size
    EXPECT_EQ(vut_testMem(p), 2);
    p[10] ^= 0xff;
    EXPECT_EQ(vut_testMem(p), 0);
    p[-1] ^= 0xff; // one byte before: the second header marker
    EXPECT_EQ(vut_testMem(p), 1);
    p[-1] ^= 0xff;
    p[-24] ^= 0x01; // the first header marker
    EXPECT_EQ(vut_testMem(p), 1);
    p[-24] ^= 0x01;
    EXPECT_EQ(vut_testMem(p), 0);
    vut_freeMem(p);
}

TEST(KitMem, StatisticsAreNotKept)
{
    // The sevens make sure that the zeroes below were written by the call. A block is allocated
    // and freed first, so counters that did run would show it.
    uint64_t tot = 7, max = 7;
    int nm = 7, nr = 7, nf = 7;
    void* p = vut_mallocMem(100);
    vut_freeMem(p);
    vut_getMemStats(&tot, &max, &nm, &nr, &nf);
    EXPECT_EQ(tot, 0u);
    EXPECT_EQ(max, 0u);
    EXPECT_EQ(nm, 0);
    EXPECT_EQ(nr, 0);
    EXPECT_EQ(nf, 0);

    ::testing::internal::CaptureStdout();
    vut_printMemStats();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Memory Statistics\ntotsize   = 0\nmaxsize   = 0\nnummalloc = 0\nnumrealloc= 0\n"
              "numfree   = 0\n");
}

TEST_F(KitMemHooks, HooksSeeGuardedSizesAndBlockStarts)
{
    unsigned char* p = static_cast<unsigned char*>(vut_mallocMem(40));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(g_hooks.mallocSizes.size(), 1u);
    // 40 + 32 = 72; the later request for 100 becomes 132 in the same way.
    EXPECT_EQ(g_hooks.mallocSizes[0], 72u);
    p = static_cast<unsigned char*>(vut_reallocMem(p, 100));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(g_hooks.reallocSizes.size(), 1u);
    EXPECT_EQ(g_hooks.reallocSizes[0], 132u);
    vut_freeMem(p);
    ASSERT_EQ(g_hooks.released.size(), 1u);
    // The release function must get the address that the allocator returned, 24 bytes before the
    // caller's pointer.
    EXPECT_EQ(g_hooks.released[0], p - 24);
}

TEST_F(KitMemHooks, FailedAllocationReportsAndReturnsNull)
{
    ReportCapture capture;
    g_hooks.failMalloc = true;
    EXPECT_EQ(vut_mallocMem(12345), nullptr);
    ASSERT_EQ(capture.reports().size(), 1u);
    EXPECT_EQ(capture.reports()[0].name, "vut_mallocMem");
    EXPECT_EQ(capture.reports()[0].code, SYS_ERROR_MEMORY);
    // The message names the caller's 12345 bytes, not the 12377 asked of the allocator.
    EXPECT_EQ(capture.reports()[0].text, "Attempt to malloc 12345 bytes");
}

TEST_F(KitMemHooks, FailedReallocationLeavesTheBlockValid)
{
    ReportCapture capture;
    unsigned char* p = static_cast<unsigned char*>(vut_mallocMem(16));
    ASSERT_NE(p, nullptr);
    std::memset(p, 0x33, 16);
    // Set only now, since the block had to be allocated first.
    g_hooks.failRealloc = true;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(vut_reallocMem(p, 64), nullptr);
    // Two channels are in use: the requested size goes to standard output, the failure with the
    // pointer to the error handler.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Attempt to realloc 64 bytes\n");
    ASSERT_EQ(capture.reports().size(), 1u);
    EXPECT_EQ(capture.reports()[0].name, "vut_reallocMem");
    EXPECT_EQ(capture.reports()[0].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(capture.reports()[0].text, pointerText("Memory realloc failure at pointer %p\n", p));
    // After a failed reallocation the old block keeps its guards and content, and the caller must
    // still free it.
    EXPECT_EQ(vut_testMem(p), 0);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(p[i], 0x33);
    g_hooks.failRealloc = false;
    vut_freeMem(p);
}

// Sizes whose guard words would wrap the request around must never reach
// the allocator: a wrapped request is a tiny block the kit then writes
// past.
TEST_F(KitMemHooks, SizesThatOverflowWithTheGuardsAreRefused)
{
    ReportCapture capture;
    // UINT64_MAX - 31 is the smallest 64-bit size that wraps: adding 32 gives exactly 2^64, that
    // is 0. The last entry is the same limit for size_t, which differs only where size_t is
    // narrower.
    const uint64_t huge[] = {UINT64_MAX, UINT64_MAX - 1, UINT64_MAX - 31, (uint64_t)SIZE_MAX - 31};
    for (uint64_t size : huge)
    {
        // Clears the previous round's report, so that the count of one holds for each size.
        capture.clear();
        EXPECT_EQ(vut_mallocMem(size), nullptr) << size;
        ASSERT_EQ(capture.reports().size(), 1u) << size;
        EXPECT_EQ(capture.reports()[0].name, "vut_mallocMem");
        EXPECT_EQ(capture.reports()[0].code, SYS_ERROR_MEMORY);
        EXPECT_EQ(capture.reports()[0].text, "Attempt to malloc " + std::to_string(size) + " bytes");
    }
    // The hook logs even failing requests, so an empty log proves that it was never called.
    EXPECT_TRUE(g_hooks.mallocSizes.empty());

    // The largest size that still fits is passed on (and fails in the hook).
    g_hooks.failMalloc = true;
    capture.clear();
    // Adding 32 gives SIZE_MAX itself, with nothing lost: one byte below the sizes refused above.
    // The forced failure keeps the request from reaching the real malloc.
    EXPECT_EQ(vut_mallocMem((uint64_t)SIZE_MAX - 32), nullptr);
    ASSERT_EQ(g_hooks.mallocSizes.size(), 1u);
    EXPECT_EQ(g_hooks.mallocSizes[0], (size_t)SIZE_MAX);
    g_hooks.failMalloc = false;

    unsigned char* p = static_cast<unsigned char*>(vut_mallocMem(8));
    ASSERT_NE(p, nullptr);
    p[0] = 42;
    capture.clear();
    // With the guards added this would wrap to 24 bytes, less than the block already has. It must
    // be refused before the allocator sees it, with the old block left as it was.
    EXPECT_EQ(vut_reallocMem(p, UINT64_MAX - 7), nullptr);
    ASSERT_EQ(capture.reports().size(), 1u);
    EXPECT_EQ(capture.reports()[0].name, "vut_reallocMem");
    EXPECT_EQ(capture.reports()[0].text,
              "Attempt to realloc " + std::to_string(UINT64_MAX - 7) + " bytes");
    EXPECT_TRUE(g_hooks.reallocSizes.empty());
    EXPECT_EQ(vut_testMem(p), 0);
    EXPECT_EQ(p[0], 42);
    vut_freeMem(p);
}

// A pool whose released blocks stay readable, so that a second release
// can be recognised by the freed-block marker.
alignas(16) unsigned char g_pool[4096];
// Bytes handed out so far. poolFree gives nothing back, so it only grows.
size_t g_poolUsed = 0;
// Cuts blocks off the pool one after another and returns null when the rest is too small. Rounding
// up to 16 keeps the next block aligned: a 24-byte allocation asks for 56 and uses 64. As 4096 is
// a multiple of 16 too, the rounded total cannot pass the end.
void* poolMalloc(size_t n)
{
    if (g_poolUsed + n > sizeof(g_pool))
        return nullptr;
    void* p = g_pool + g_poolUsed;
    g_poolUsed += (n + 15) & ~size_t(15);
    return p;
}
// Reallocation through the pool always fails, so tests that use the pool must not rely on growing
// a block.
void* poolRealloc(void*, size_t)
{
    return nullptr;
}
// Does nothing on purpose: the freed marker has to survive the release to be read again.
void poolFree(void*)
{
}

TEST(KitMem, ReleaseWritesTheFreedMarker)
{
    vut_setMemFunctions(poolMalloc, poolRealloc, poolFree);
    void* p = vut_mallocMem(24);
    ASSERT_NE(p, nullptr);
    vut_freeMem(p);
    // Releasing overwrites the first header marker, 80576, with 90978. Reading it after the
    // release is valid only because the pool keeps its memory.
    EXPECT_EQ(wordAt(p, -24), 90978u);
    // A freed block rates like one with a damaged header, as its first marker no longer matches.
    EXPECT_EQ(vut_testMem(p), 1);
    vut_setMemFunctions(nullptr, nullptr, nullptr);
}

// Corruption ends the process: each case runs in a child process. Standard
// output carries the diagnostics, so the child sends it to stderr.
void* g_victim = nullptr;

// Sends standard output to standard error, where the death test looks for its pattern. The flush
// comes first so that text already buffered goes to the old target.
void redirectStdout()
{
    std::fflush(stdout);
    dup2(2, 1);
}

class KitMemDeath : public ::testing::Test
{
protected:
    // In this style the child starts the test program anew and runs the test from its beginning,
    // so this setup and the member below take effect in the child as well.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    // The child's report is part of what these tests read.
    kittest::DefaultErrorHandler m_printing;
};

TEST_F(KitMemDeath, FreeOfAnOverrunBlockEndsTheProcess)
{
    // The overrun changes one byte of the trailing size. The message shows the header's 10 and
    // then what the trailing word now reads; that depends on the byte order, so the pattern takes
    // any digits. The process must exit with status 1, and a crash by signal would not match.
    EXPECT_EXIT(
        {
            redirectStdout();
            unsigned char* p = static_cast<unsigned char*>(vut_mallocMem(10));
            g_victim = p;
            p[10] = 0x55; // writes one byte too many
            vut_freeMem(p);
        },
        ::testing::ExitedWithCode(1),
        "Byte sentinel mismatch 10 [0-9]+ bytes\n(.|\n)*vut_freeMem: ierr= 4\n"
        "SYS_ERROR_MEMORY      Memory allocation failure\nMemory free failure at pointer 0x");
}

TEST_F(KitMemDeath, CheckOfAnOverrunBlockEndsTheProcess)
{
    // Clearing 40 bytes of a 33-byte block reaches 7 of the 8 trailing bytes, so the second size
    // reads 0. The intact 33 still comes from the header.
    EXPECT_EXIT(
        {
            redirectStdout();
            unsigned char* p = static_cast<unsigned char*>(vut_mallocMem(33));
            g_victim = p;
            std::memset(p, 0, 40);
            vut_checkMem(p);
        },
        ::testing::ExitedWithCode(1),
        "vut_checkMem, Memory check failure at pointer 0x[0-9a-f]+\nByte sentinel mismatch 33 0 bytes");
}

TEST_F(KitMemDeath, UnderrunHeaderIsCaughtByRealloc)
{
    // 80576 is 0x13ac0, so clearing its low byte 0xc0 breaks the marker at -8. The size at -16 is
    // untouched and can still be printed. With a damaged header only that one size appears,
    // without the word mismatch.
    EXPECT_EXIT(
        {
            redirectStdout();
            unsigned char* p = static_cast<unsigned char*>(vut_mallocMem(20));
            g_victim = p;
            p[-8] = 0; // clobbers the marker in front of the caller's bytes
            vut_reallocMem(p, 30);
        },
        ::testing::ExitedWithCode(1),
        "Attempt to realloc 30 bytes\nByte sentinel 20 bytes\n(.|\n)*vut_reallocMem: ierr= 4\n"
        "(.|\n)*Memory realloc failure at pointer 0x");
}

TEST_F(KitMemDeath, OverrunTrailerIsCaughtByRealloc)
{
    // Here the header is whole and the trailing word is not, so both sizes are printed. The line
    // with the requested 30 bytes comes out before the guards are judged.
    EXPECT_EXIT(
        {
            redirectStdout();
            unsigned char* p = static_cast<unsigned char*>(vut_mallocMem(12));
            g_victim = p;
            p[12] = 1;
            vut_reallocMem(p, 30);
        },
        ::testing::ExitedWithCode(1),
        "Attempt to realloc 30 bytes\nByte sentinel mismatch 12 [0-9]+ bytes\n");
}

TEST_F(KitMemDeath, DoubleFreeIsDiagnosedWhenReleasedBlocksStayReadable)
{
    // The second release finds the freed marker where the normal one should be, which leads to the
    // extra line about an earlier release. The pool is installed in the child only, which ends
    // here, so nothing has to be put back.
    EXPECT_EXIT(
        {
            redirectStdout();
            vut_setMemFunctions(poolMalloc, poolRealloc, poolFree);
            void* p = vut_mallocMem(16);
            vut_freeMem(p);
            vut_freeMem(p);
        },
        ::testing::ExitedWithCode(1),
        "Byte sentinel 16 bytes\nProbable free of previously freed memory\n");
}

TEST_F(KitMemDeath, CheckOfAFreedBlockIsDiagnosed)
{
    // The same marker found by a check instead of a release, with its own wording. The 16 in the
    // message shows that the release left the size in the header.
    EXPECT_EXIT(
        {
            redirectStdout();
            vut_setMemFunctions(poolMalloc, poolRealloc, poolFree);
            void* p = vut_mallocMem(16);
            vut_freeMem(p);
            vut_checkMem(p);
        },
        ::testing::ExitedWithCode(1),
        "vut_checkMem, Memory check failure at pointer 0x[0-9a-f]+\nByte sentinel 16 bytes\n"
        "Probable check of previously freed memory\n");
}
} // namespace

} // namespace test_kit_mem
