/*
 * Tests groups, which hold either one value per entity or a set of numbered flags per entity.
 * Flags start in a fixed number of bits per entity and move to chains of 32-bit words once a flag
 * number no longer fits, and many tests run over each of these storage kinds. The helpers turn a
 * group into a plain set of (entity, flag) pairs, so complement, Boolean operations and
 * conversions can be compared with simple set logic. Refused or failed calls are checked for the
 * report, the code left in the group, and unchanged contents.
 */
#include "kit/kit_test_util.h"
#include "vis_group.h"
#include "vis_idtran.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_group
{

namespace test_group
{
using kittest::ReportCapture;
using Flags = std::set<std::pair<int, int>>; // (entity, flag number)

// Switches both hooks below between failing and passing through. It is shared by the whole file,
// so a test that sets it has to reset it.
bool failAlloc = false;
void* mallocHook(size_t n)
{
    return failAlloc ? nullptr : std::malloc(n);
}
void* reallocHook(void* p, size_t n)
{
    return failAlloc ? nullptr : std::realloc(p, n);
}

int flag(const vis_Group* g, int index, int no)
{
    // A refused getter writes nothing, so -1 tells a refusal from a flag that is 0.
    int f = -1;
    vis_GroupGetEntFlag(g, index, no, &f);
    return f;
}

int value(const vis_Group* g, int index)
{
    int v = -1;
    vis_GroupGetIndex(g, index, &v);
    return v;
}

// every set flag up to maxno; length-1 groups carry flag 1 per entity
Flags flagsOf(const vis_Group* g, int maxno)
{
    Flags f;
    // A refused read gives -1, which counts as set here, so it shows up as an unexpected flag
    // instead of passing unnoticed.
    for (int i = 1; i <= g->nument; i++)
        for (int no = 1; no <= (g->length == 1 ? 1 : maxno); no++)
            if (g->length == 1 ? value(g, i) : flag(g, i, no))
                f.insert({i, no});
    return f;
}

// Follows one group from 8 bits per entity to chained storage, with flags set before and after the
// change.
TEST(KitGroup, ChildFlagsAndChainedStorage)
{
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, 10, 4, 3);
    EXPECT_EQ(g->length, 8);
    EXPECT_EQ(g->maxno, 8);
    vis_GroupSetEntFlag(g, 2, 6, 1);
    // Flag numbers start at 1, so flag 6 is bit 5, with the value 32.
    EXPECT_EQ(value(g, 2), 32);
    int num = 0, last = 0;
    vis_GroupNumEntFlag(g, 2, &num, &last);
    EXPECT_EQ(num, 1);
    EXPECT_EQ(last, 6);
    vis_GroupSetEntFlag(g, 5, 1, 1);

    // flag 9 turns the group chained; the flags set before stay
    vis_GroupSetEntFlag(g, 2, 9, 1);
    EXPECT_EQ(g->length, 32);
    EXPECT_EQ(flag(g, 2, 6), 1);
    EXPECT_EQ(flag(g, 2, 9), 1);
    EXPECT_EQ(flag(g, 5, 1), 1);
    EXPECT_EQ(flag(g, 5, 2), 0);
    vis_GroupNumEntFlag(g, 2, &num, &last);
    EXPECT_EQ(num, 2);
    EXPECT_EQ(last, 9);

    // flag 40 lives in a second word
    vis_GroupSetEntFlag(g, 2, 40, 1);
    EXPECT_EQ(flag(g, 2, 40), 1);
    // Flag 70 is beyond the words stored for this entity; it reads as 0 and isn't an error.
    EXPECT_EQ(flag(g, 2, 70), 0);
    int count = 0;
    // Counts the set flags up to and including the given number. Entity 2 has 6, 9 and 40, so
    // asking for 40 gives 3 and asking for 39 gives 2.
    vis_GroupNthEntFlag(g, 2, 40, &count);
    EXPECT_EQ(count, 3);
    vis_GroupNthEntFlag(g, 2, 39, &count);
    EXPECT_EQ(count, 2);
    vis_GroupNumEntFlag(g, 2, &num, &last);
    EXPECT_EQ(last, 40);

    // a chained entity above nument raises it
    vis_GroupSetEntFlag(g, 15, 33, 1);
    EXPECT_EQ(g->nument, 15);
    EXPECT_EQ(flag(g, 15, 33), 1);
    int ne = 0, nf = 0;
    // Entities 2, 5 and 15 have flags, 3 + 1 + 1 = 5 of them.
    vis_GroupCount(g, &ne, &nf);
    EXPECT_EQ(ne, 3);
    EXPECT_EQ(nf, 5);
    vis_GroupEnd(g);
}

TEST(KitGroup, SetIndexRaisesNumentAndIterates)
{
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, 10, 1, 0);
    vis_GroupSetIndex(g, 12, 1);
    EXPECT_EQ(g->nument, 12);
    // Entity 11 came into the group only because 12 was set, so it must read as 0.
    EXPECT_EQ(value(g, 11), 0);
    EXPECT_EQ(value(g, 12), 1);
    // Clears the entity but leaves nument at 12; the iteration below has to skip it.
    vis_GroupSetIndex(g, 12, 0);
    vis_GroupSetIndex(g, 3, 1);
    vis_GroupSetIndex(g, 17, 1);
    // Far above the rest, so the iterator has to cross a long stretch without entries.
    vis_GroupSetIndex(g, 100000, 1);
    std::vector<int> seen;
    // Starts the walk; each later call gives the next non-zero entity in ascending order, and
    // index 0 marks the end.
    vis_GroupInitIter(g);
    for (;;)
    {
        int i = 0, v = 0;
        vis_GroupNextIter(g, &i, &v);
        if (!i)
            break;
        seen.push_back(i);
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 17, 100000}));
    vis_GroupEnd(g);
}

// Complement twice gives the same flags back in every storage kind.
TEST(KitGroup, ComplementTwiceIsIdentity)
{
    struct Kind
    {
        int parent, child, maxflag;
    };
    // One value per entity, 8 flags, 16 flags, and a kind defined for 8 flags but given numbers up
    // to 40, which turns it chained.
    const Kind kinds[] = {{4, 0, 1}, {4, 3, 8}, {4, 2, 16}, {4, 3, 40}};
    for (const Kind& k : kinds)
    {
        SCOPED_TRACE(k.maxflag);
        // A fixed seed per kind, so a failure comes back with the same flags on every run.
        std::mt19937 rng(k.maxflag);
        vis_Group* g = vis_GroupBegin();
        vis_GroupDef(g, 29, k.parent, k.child);
        for (int n = 0; n < 60; n++)
        {
            int i = 1 + (int)(rng() % 29);
            if (k.child)
                vis_GroupSetEntFlag(g, i, 1 + (int)(rng() % k.maxflag), 1);
            else
                vis_GroupSetIndex(g, i, 1);
        }
        // Reads up to 64 although no flag above 40 is set, so a double complement that leaves
        // stray bits at the end of the second word is noticed.
        Flags before = flagsOf(g, 64);
        vis_GroupComplement(g);
        // Limited to the numbers in use. No flag may be set both before and after a complement.
        Flags once = flagsOf(g, k.maxflag);
        for (auto& f : once)
            EXPECT_EQ(before.count(f), 0u);
        if (!k.child)
        {
            // Each of the 29 entities is in exactly one of the two sets.
            EXPECT_EQ(once.size() + before.size(), 29u);
            // nothing beyond nument shows up when the group grows
            vis_GroupSetIndex(g, 35, 0);
            for (int i = 30; i <= 35; i++)
                EXPECT_EQ(vis_GroupTestBit(g, i), 0) << i;
            // Entity 35 raised nument, and another complement would now cover 30 to 35 as well.
            // The group is therefore defined afresh with 29 entities, filled as before and
            // complemented once, so the shared complement below starts from the same state as for
            // the other kinds.
            vis_GroupDef(g, 29, 4, 0);
            for (auto& f : before)
                vis_GroupSetIndex(g, f.first, 1);
            vis_GroupComplement(g);
        }
        vis_GroupComplement(g);
        EXPECT_EQ(flagsOf(g, 64), before);
        vis_GroupEnd(g);
    }
}

// The expected result for a single flag, where a is the flag in the second group and b the one in
// the group being changed. Operation 1 takes over a, 2 joins both, 3 removes a from b, and 4 keeps
// what both have. With a = 1 and b = 1, operation 3 gives 0 and the others 1.
unsigned combine(int op, unsigned a, unsigned b)
{
    switch (op)
    {
    case 1:
        return a;
    case 2:
        return a | b;
    case 3:
        return b & ~a;
    default:
        return a & b;
    }
}

// Boolean operations of every storage kind against sets of flags.
TEST(KitGroup, BooleanMatchesSets)
{
    struct Kind
    {
        int child, maxflag;
    };
    const Kind kinds[] = {{0, 1}, {3, 8}, {2, 16}, {3, 64}};
    for (const Kind& k : kinds)
        for (int op = 1; op <= 4; op++)
        {
            SCOPED_TRACE(std::to_string(k.maxflag) + " op " + std::to_string(op));
            // A different seed for each pair of kind and operation, since maxflag stays below 100.
            std::mt19937 rng(op * 100 + k.maxflag);
            vis_Group* g[2] = {vis_GroupBegin(), vis_GroupBegin()};
            Flags f[2];
            for (int s = 0; s < 2; s++)
            {
                vis_GroupDef(g[s], 40, 4, k.child);
                // chained groups: every entity gets a chain over all flags
                if (k.maxflag > 16)
                    for (int i = 1; i <= 40; i++)
                        vis_GroupSetEntFlag(g[s], i, k.maxflag, 0);
                for (int n = 0; n < 90; n++)
                {
                    // Both numbers are drawn even when the group has no flags, in which case no is
                    // replaced by 1 below to match what flagsOf reports.
                    int i = 1 + (int)(rng() % 40), no = 1 + (int)(rng() % k.maxflag);
                    if (k.child)
                        vis_GroupSetEntFlag(g[s], i, no, 1);
                    else
                    {
                        vis_GroupSetIndex(g[s], i, 1);
                        no = 1;
                    }
                    f[s].insert({i, no});
                }
            }
            vis_GroupBoolean(g[0], op, g[1]);
            EXPECT_EQ(vis_GroupError(g[0]), 0);
            Flags want;
            // Visits every possible pair, so flags that should have gone are checked as well as
            // those that should be there.
            for (int i = 1; i <= 40; i++)
                for (int no = 1; no <= k.maxflag; no++)
                    if (combine(op, f[1].count({i, no}), f[0].count({i, no})))
                        want.insert({i, no});
            EXPECT_EQ(flagsOf(g[0], k.maxflag), want);
            // The second group is only read by the operation and must come out unchanged.
            EXPECT_EQ(flagsOf(g[1], k.maxflag), f[1]);
            vis_GroupEnd(g[0]);
            vis_GroupEnd(g[1]);
        }
}

// The groups must have the same number of entities, and the operation must be 1 to 4. A refusal
// leaves the flags as they were.
TEST(KitGroup, BooleanRefusals)
{
    ReportCapture cap;
    vis_Group* a = vis_GroupBegin();
    vis_Group* b = vis_GroupBegin();
    vis_GroupDef(a, 5, 4, 0);
    vis_GroupDef(b, 6, 4, 0);
    vis_GroupSetIndex(a, 2, 1);
    // 5 entities against 6: refused with a report that has an empty text.
    vis_GroupBoolean(a, 2, b);
    EXPECT_EQ(vis_GroupError(a), SYS_ERROR_OPERATION);
    // Now the sizes match, so the next two refusals can only be due to the operation number.
    vis_GroupDef(b, 5, 4, 0);
    vis_GroupBoolean(a, 5, b);
    vis_GroupBoolean(a, 0, b);
    EXPECT_EQ(vis_GroupError(a), SYS_ERROR_ENUM);
    ASSERT_EQ(cap.reports().size(), 3u);
    EXPECT_EQ(cap.reports()[0].text, "");
    EXPECT_EQ(cap.reports()[1].text, "oper= 5");
    EXPECT_EQ(cap.reports()[1].name, "vis_GroupBoolean");
    // Still just entity 2 after three refused calls.
    EXPECT_EQ(flagsOf(a, 1), (Flags{{2, 1}}));
    // removing a group's own flags from itself clears it
    vis_GroupBoolean(a, 3, a);
    EXPECT_TRUE(flagsOf(a, 1).empty());
    vis_GroupEnd(a);
    vis_GroupEnd(b);
}

// A refused definition keeps the group and its flags.
TEST(KitGroup, RefusedDefinitionKeepsTheGroup)
{
    ReportCapture cap;
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, 8, 4, 3);
    vis_GroupSetEntFlag(g, 4, 2, 1);
    // Three definitions, each with one bad argument. Child type 3 was accepted under parent type 4
    // above, so in the second call it is the parent type that is refused, as the report says.
    vis_GroupDef(g, 20, 4, 1);
    vis_GroupDef(g, 20, 2, 3);
    vis_GroupDef(g, -1, 4, 0);
    ASSERT_EQ(cap.reports().size(), 3u);
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_ENUM);
    EXPECT_EQ(cap.reports()[0].text, "childtype= 1");
    EXPECT_EQ(cap.reports()[1].text, "parenttype= 2");
    EXPECT_EQ(cap.reports()[2].text, "nument= -1");
    EXPECT_EQ(cap.reports()[2].code, SYS_ERROR_VALUE);
    // The old count, not the 20 asked for: arguments are checked before anything is changed.
    EXPECT_EQ(g->nument, 8);
    EXPECT_EQ(g->subtype, 3);
    EXPECT_EQ(flag(g, 4, 2), 1);
    vis_GroupEnd(g);
}

// The inner-loop tests give 0 above nument instead of reading past the
// storage; no group means every entity.
TEST(KitGroup, TestsAboveNumentGiveZero)
{
    const int kinds[][2] = {{4, 0}, {4, 3}, {4, 2}};
    for (auto& k : kinds)
    {
        vis_Group* g = vis_GroupBegin();
        vis_GroupDef(g, 10, k[0], k[1]);
        vis_GroupAll(g);
        // The last entity within range has to be set; otherwise the zeros in the loop below would
        // prove nothing.
        EXPECT_NE(vis_GroupTestIndex(g, 10), 0);
        // Goes far beyond 10, so the tests can't pass merely because the last storage word has
        // spare bits that are 0.
        for (int i = 11; i < 400; i++)
        {
            ASSERT_EQ(vis_GroupTestBit(g, i), 0) << i;
            ASSERT_EQ(vis_GroupTestIndex(g, i), 0) << i;
            ASSERT_EQ(vis_GroupFlag(g, i), 0) << i;
            ASSERT_EQ(vis_GroupTestEntFlag(g, i, 1), 0) << i;
        }
        EXPECT_EQ(vis_GroupTestIndex(g, 0), 0);
        vis_GroupEnd(g);
    }
    EXPECT_EQ(vis_GroupTestBit(nullptr, 5), 1);
    EXPECT_EQ(vis_GroupBit(nullptr, 5), 1);
    EXPECT_EQ(vis_GroupTestEntFlag(nullptr, 5, 2), 1);
}

TEST(KitGroup, ArgumentErrors)
{
    ReportCapture cap;
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, 4, 4, 3);
    // Has to survive both refused getters below.
    int v = 7;
    vis_GroupGetIndex(g, 0, &v);
    vis_GroupGetEntFlag(g, 1, 0, &v);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(vis_GroupError(g), 0); // the getters only report
    // The setters, unlike the getters, leave a code in the group as well as reporting.
    vis_GroupSetIndex(g, -2, 1);
    vis_GroupSetEntFlag(g, 1, 0, 1);
    EXPECT_EQ(vis_GroupError(g), SYS_ERROR_VALUE);
    ASSERT_EQ(cap.reports().size(), 4u);
    EXPECT_EQ(cap.reports()[0].text, "index= 0");
    EXPECT_EQ(cap.reports()[1].text, "no= 0");
    EXPECT_EQ(cap.reports()[2].name, "vis_GroupSetIndex");
    EXPECT_EQ(cap.reports()[3].text, "no= 0");
    int err = 0;
    // Returns 0 for a match. Arguments of 0 aren't compared, so the second call accepts the same
    // group; 5 entities against 4 is a mismatch, and a null group fails even when nothing is to be
    // compared.
    EXPECT_EQ(vis_GroupMatch(g, 4, 4, 3, &err), 0);
    EXPECT_EQ(vis_GroupMatch(g, 0, 0, 0, &err), 0);
    EXPECT_EQ(vis_GroupMatch(g, 5, 4, 3, &err), 1);
    EXPECT_EQ(err, SYS_ERROR_VALUE);
    EXPECT_EQ(vis_GroupMatch(nullptr, 0, 0, 0, &err), 1);
    EXPECT_EQ(err, SYS_ERROR_NULLOBJECT);
    // Stands for a calling object: vis_GroupCheck writes its code into the ierr of the object it
    // is given.
    struct Caller
    {
        int ierr;
    } caller = {0};
    // The type 1 differs from the 4 that the group was defined with.
    EXPECT_NE(vis_GroupCheck(g, 4, 1, 0, &caller), 0);
    EXPECT_EQ(caller.ierr, SYS_ERROR_VALUE);
    // Still the four from above: vis_GroupMatch and vis_GroupCheck return their result without a
    // report.
    EXPECT_EQ(cap.reports().size(), 4u);
    vis_GroupEnd(g);
}

TEST(KitGroup, FailedGrowthLeavesFlags)
{
    ReportCapture cap;
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, 10, 4, 0);
    vis_GroupSetIndex(g, 3, 1);
    // Installed after the group has its storage and its flag, so the only allocation made to fail
    // is the growth.
    vut_setMemFunctions(mallocHook, reallocHook, nullptr);
    failAlloc = true;
    // Far above the 10 entities defined, so the storage has to grow.
    vis_GroupSetIndex(g, 50000, 1);
    failAlloc = false;
    // The hooks apply to the whole kit, so the defaults are restored before anything is checked
    // and before other tests run.
    vut_setMemFunctions(nullptr, nullptr, nullptr);
    EXPECT_EQ(vis_GroupError(g), SYS_ERROR_MEMORY);
    EXPECT_EQ(cap.reports().back().text, "Realloc");
    // The count mustn't be raised when the storage couldn't follow, or later reads would go past
    // its end.
    EXPECT_EQ(g->nument, 10);
    EXPECT_EQ(flagsOf(g, 1), (Flags{{3, 1}}));
    vis_GroupEnd(g);
}

// Turns a group into a list of (entity, flag) pairs and back, and then copies a group with chained
// storage.
TEST(KitGroup, IdTranConversions)
{
    ReportCapture cap;
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, 12, 4, 3);
    vis_GroupSetEntFlag(g, 2, 1, 1);
    vis_GroupSetEntFlag(g, 2, 4, 1);
    vis_GroupSetEntFlag(g, 9, 6, 1);
    vis_GroupSetName(g, "faces");
    vis_GroupSetTag(g, 77);
    vis_IdTran* t = vis_IdTranBegin();
    vis_IdTranGroup(t, g);
    int id = 0, no = 0;
    // One entry per set flag, not per entity: two for entity 2 and one for entity 9.
    EXPECT_EQ(t->nument, 3);
    std::vector<std::pair<int, int>> got;
    for (int i = 1; i <= t->nument; i++)
    {
        vis_IdTranGetId(t, i, &id);
        vis_IdTranGetEnt(t, i, &no);
        got.push_back({id, no});
    }
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{2, 1}, {2, 4}, {9, 6}}));
    EXPECT_EQ(t->subtype, 3);
    EXPECT_EQ(t->tag, 77);

    vis_Group* h = vis_GroupBegin();
    // Has to be defined with the same child type before it can take the pairs; the name comes
    // along with them.
    vis_GroupDef(h, 12, 4, 3);
    vis_GroupIdTran(h, t);
    EXPECT_EQ(flagsOf(h, 8), flagsOf(g, 8));
    char name[81];
    vis_GroupGetName(h, name);
    EXPECT_STREQ(name, "faces");
    EXPECT_TRUE(cap.reports().empty());

    vis_Group* e = vis_GroupBegin();
    // Child type 2 against the 3 kept in the list, so the conversion is refused.
    vis_GroupDef(e, 12, 4, 2);
    vis_GroupIdTran(e, t);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].text, "Group child entity mismatch");
    EXPECT_EQ(vis_GroupError(e), SYS_ERROR_OPERATION);

    vis_Group* c = vis_GroupBegin();
    // Flag 20 doesn't fit in 8 bits, so g is chained by the time it is copied. The target was
    // never defined and takes everything from g.
    vis_GroupSetEntFlag(g, 3, 20, 1);
    vis_GroupCopy(c, g);
    EXPECT_EQ(flagsOf(c, 32), flagsOf(g, 32));
    EXPECT_EQ(c->tag, 77);
    vis_GroupEnd(c);
    vis_GroupEnd(e);
    vis_GroupEnd(h);
    vis_GroupEnd(g);
    vis_IdTranEnd(t);
}

TEST(KitGroup, Print)
{
    kittest::ErrorFileCapture out;
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, 3, 4, 3);
    // Flags 2 and 5 are bits 1 and 4, so the value is 2 + 16 = 18, printed as hexadecimal 12 and
    // as the bits 00010010.
    vis_GroupSetEntFlag(g, 2, 2, 1);
    vis_GroupSetEntFlag(g, 2, 5, 1);
    vis_GroupPrint(g);
    std::string t = out.text();
    EXPECT_NE(t.find("\n Group Object:\n ierr    = 0\n nument  = 3\n"), std::string::npos);
    EXPECT_NE(t.find(" name     = NULL\n"), std::string::npos);
    EXPECT_NE(t.find("       2       12, 00010010\n"), std::string::npos);
    // Makes the group chained, and the printout changes to one column per word. Flag 33 is the
    // first bit of the second word, hence 0 and then 1.
    vis_GroupSetEntFlag(g, 1, 33, 1);
    vis_GroupPrint(g);
    EXPECT_NE(out.text().find("       1        0        1\n"), std::string::npos);
    vis_GroupEnd(g);
}
} // namespace test_group

} // namespace test_group
