// Exporting a model when memory runs out at any single allocation: the
// export fails with the allocation error, leaves neither the target nor its
// temporary file behind, never throws and leaks nothing (the sanitizer's
// leak check at exit); an export that gets past a refusal writes the same
// bytes as one with memory to spare.
#include "XJFRoundTrip.h"
#include "XJOAllocation.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJOError.h"
#include "XJOIdArrays.h"
#include "XJOString.h"
#include "XJOStringArray.h"
#include "XJOXJFExport.h"

#include "common/corvex_alloc_probe.h"
#include "common/corvex_error_capture.h"
#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <iostream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

namespace test_xjf_export_alloc_failure
{
namespace
{
// Every state with every result and set, as a full export writes them.
XJDatabase* OpenLoadedPlate(XJDataManager& manager)
{
    XJStringArray names;
    names.Add(XJString(corvex_test::ExamplePath("plate.xjf").c_str()));
    XJDatabase* db = manager.OpenDatabase(0, names, nullptr);
    if (!db)
        return nullptr;
    // A null return covers both a file that would not open and one whose contents would not load,
    // so the test's single null check is enough.
    if (!XJFRoundTrip::LoadAllOrFail(*db))
        return nullptr;
    return db;
}

// A path that cannot be opened yields an empty string rather than an error, so callers that need
// the file must check for emptiness themselves.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A folder that cannot be opened gives the same empty list as an empty folder. The names are
// sorted because readdir promises no order.
std::vector<std::string> FilesIn(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str()))
    {
        while (dirent* e = readdir(d))
        {
            const std::string name = e->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct Outcome
{
    bool threw = false;
    bool refusedOne = false;
    bool exported = false;
    int heldCode = 0;
    std::vector<int> codes;
};

// Runs one export in which allocation number failAt, counted from 1, is refused. The settings are
// filled in before the probe exists, so the string copies made here do not shift the numbering
// against the counting run in the test.
Outcome Export(XJDatabase* db, const std::string& path, bool binary, long failAt)
{
    Outcome out;
    XJFExport exporter;
    exporter.settings.fileName = path.c_str();
    exporter.settings.binary = binary;
    {
        corvex_test::ErrorCapture capture;
        capture.AllowRange(1000, 1999);
        {
            corvex_test::AllocationProbe probe(failAt);
            try
            {
                out.exported = exporter.ExportDatabase(db, nullptr);
            }
            catch (const std::bad_alloc&)
            {
                out.threw = true;
            }
            out.refusedOne = probe.Failed();
        }
        // Copying the codes allocates memory, so it waits until the probe's scope has ended;
        // inside it, the copy itself could be counted or refused.
        out.codes = capture.Codes();
    }
    out.heldCode = exporter.GetErrorCode();
    return out;
}
} // namespace

TEST(XjfExportOutOfMemory, EveryRefusedAllocationFailsTheExportCleanly)
{
    XJDataManager manager(nullptr);
    XJDatabase* db = OpenLoadedPlate(manager);
    ASSERT_NE(db, nullptr);
    for (const bool binary : {false, true})
    {
        SCOPED_TRACE(binary ? "binary" : "text");
        corvex_test::TempFolder folder("xjfexportoom");
        const std::string path = folder.Path("plate.xjf");
        long total = 0;
        {
            XJFExport exporter;
            exporter.settings.fileName = path.c_str();
            exporter.settings.binary = binary;
            // With no argument the probe only counts, and its total sets how many refusals the
            // loop below goes through.
            corvex_test::AllocationProbe probe;
            ASSERT_TRUE(exporter.ExportDatabase(db, nullptr));
            total = probe.Count();
        }
        const std::string whole = ReadFile(path);
        ASSERT_FALSE(whole.empty());
        // The reference file has to go, or the check for an empty folder after a failed export
        // would find it.
        std::remove(path.c_str());
        // If the probe counted nothing, the loop from 1 to 0 would not run at all and the test
        // would pass without testing.
        ASSERT_GT(total, 10);
        std::cout << "[ export  ] " << (binary ? "binary" : "text") << ": " << total
                  << " allocations, each refused in turn" << std::endl;
        for (long n = 1; n <= total; ++n)
        {
            SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
            const Outcome o = Export(db, path, binary, n);
            // A false value means this export made fewer than n allocations, so it no longer
            // follows the counting run.
            ASSERT_TRUE(o.refusedOne);
            EXPECT_FALSE(o.threw);
            // Surviving a refusal is allowed, but then the file must match the reference byte for
            // byte, and it is removed so the next run starts with an empty folder.
            if (o.exported)
            {
                EXPECT_EQ(ReadFile(path), whole);
                std::remove(path.c_str());
            }
            else
            {
                EXPECT_EQ(o.heldCode, 1002)
                    << "raised: " << ::testing::PrintToString(o.codes);
                EXPECT_TRUE(FilesIn(folder.Dir()).empty());
            }
            // HasFailure looks at the whole test, so after a failure in the text pass the binary
            // pass stops after its first refusal.
            if (::testing::Test::HasFailure())
                break;
        }
    }
}
} // namespace test_xjf_export_alloc_failure
