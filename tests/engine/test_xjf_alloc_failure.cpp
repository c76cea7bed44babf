// Opening a model when memory runs out at any single allocation: the open
// fails with the allocation error and leaves nothing behind; it never throws
// and never hands out a model with pieces missing.
#include "XJOAllocation.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOError.h"
#include "XJOString.h"
#include "XJOStringArray.h"

#include "common/corvex_alloc_probe.h"
#include "common/corvex_error_capture.h"
#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace test_xjf_alloc_failure
{
namespace
{
XJStringArray PlateNames()
{
    XJStringArray names;
    names.Add(XJString(corvex_test::ExamplePath("plate.xjf").c_str()));
    return names;
}

// What an open tells of the model: enough to see a dropped state, a cut
// name or a lost result.
std::string Fingerprint(const XJDatabase* db)
{
    const XJDatabaseMetaData* meta = db->GetMetaData();
    std::string text = std::to_string(meta->GetNumStates()) + " states;";
    for (int i = 0; i < meta->m_apStateInfo.GetNumItems(); ++i)
        text += " " + std::string(~meta->m_apStateInfo[i]->GetName()) + ";";
    XJIntArray ids;
    meta->GetPartIDs(&ids);
    text += " parts " + std::to_string(ids.GetNumItems());
    text += " scalars " + std::to_string(meta->GetNumScalarResults());
    text += " vectors " + std::to_string(meta->GetNumVectorResults());
    text += " displacements " + std::to_string(meta->GetNumDisplacementResults());
    text += " elements " + std::to_string(meta->GetNumElementResults());
    XJIntArray sets;
    meta->GetSetIDs(&sets);
    text += " sets " + std::to_string(sets.GetNumItems());
    return text;
}

struct Outcome
{
    bool threw = false;
    bool refusedOne = false;
    bool opened = false;
    std::vector<int> codes;
    int heldCode = 0;
    int databasesLeft = -1;
    std::string fingerprint;
};

Outcome OpenPlate(long failAt)
{
    Outcome out;
    const XJStringArray names = PlateNames();
    XJDataManager manager(nullptr);
    XJDatabase* db = nullptr;
    {
        // Whatever the readers report on the way is theirs to choose; what
        // the open ends with is checked below.
        corvex_test::ErrorCapture capture;
        capture.AllowRange(1000, 1999);
        {
            corvex_test::AllocationProbe probe(failAt);
            try
            {
                db = manager.OpenDatabase(0, names, nullptr);
            }
            catch (const std::bad_alloc&)
            {
                out.threw = true;
            }
            out.refusedOne = probe.Failed();
        }
        out.codes = capture.Codes();
    }
    out.opened = db != nullptr;
    if (db)
        out.fingerprint = Fingerprint(db);
    out.heldCode = manager.GetErrorCode();
    out.databasesLeft = manager.GetDatabases().GetNumItems();
    return out;
}
} // namespace

TEST(XjfOpenOutOfMemory, EveryRefusedAllocationFailsTheOpenCleanly)
{
    long total = 0;
    std::string whole;
    {
        const XJStringArray names = PlateNames();
        XJDataManager manager(nullptr);
        corvex_test::AllocationProbe probe;
        XJDatabase* db = manager.OpenDatabase(0, names, nullptr);
        total = probe.Count();
        ASSERT_NE(db, nullptr);
        whole = Fingerprint(db);
    }
    ASSERT_GT(total, 100);
    int opened = 0;
    for (long n = 1; n <= total; ++n)
    {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
        const Outcome o = OpenPlate(n);
        ASSERT_TRUE(o.refusedOne);
        EXPECT_FALSE(o.threw);
        if (o.opened)
        {
            // Only a fast path that has a slower one behind it may give way.
            ++opened;
            EXPECT_EQ(o.fingerprint, whole);
            EXPECT_EQ(o.databasesLeft, 1);
            continue;
        }
        EXPECT_EQ(o.databasesLeft, 0);
        // The allocation error is told, on top or as the cause; only the
        // reader that could not be made has its own code.
        const bool told = o.heldCode == 1002 || o.heldCode == 1301 ||
                          std::find(o.codes.begin(), o.codes.end(), 1002) != o.codes.end();
        EXPECT_TRUE(told) << "held " << o.heldCode;
        if (::testing::Test::HasFailure())
            break;
    }
    // Nearly every allocation of an open is one it cannot do without.
    EXPECT_LT(opened, total / 20);
}

// The same open with memory to spare leaves the refusal count alone, so that
// an ordinary open is never failed by it.
TEST(XjfOpenOutOfMemory, AnOrdinaryOpenRefusesNothing)
{
    const unsigned long before = XJGetAllocationFailures();
    const XJStringArray names = PlateNames();
    XJDataManager manager(nullptr);
    XJDatabase* db = manager.OpenDatabase(0, names, nullptr);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(XJGetAllocationFailures(), before);
    EXPECT_EQ(db->GetMetaData()->m_apStateInfo.GetNumItems(), 4);
}
} // namespace test_xjf_alloc_failure
