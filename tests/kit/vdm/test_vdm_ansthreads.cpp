// Results files read with the element and node loops on several threads
// give what one thread gives, bit for bit: every dataset the open declares,
// its values, the rows of listed elements, and the errors reported, for
// the real files whole and cut short among their records.
#include "test_vdm_ansscratch.h"
#include "vdm_anslib.h"
#include "vdm_library.h"
#include "vut_err.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test_vdm_ansthreads
{
std::vector<std::string> g_errors;

void captureError(const char* name, int code, const char* message)
{
    g_errors.push_back(std::string(name ? name : "") + "|" + std::to_string(code) + "|" +
                       (message ? message : ""));
}

std::string dataPath(const char* file)
{
    return corvex_test::DataPath("ansys/") + file;
}

// what a reader makes of a file: the open's error, then per dataset its
// name, shape and every byte of its values (the room past them keeps its
// fill, so a stray write shows), then the rows of every other entity
struct Snapshot
{
    int openError = 0;
    std::vector<std::string> names;
    std::vector<std::vector<unsigned char>> values, listed;
    std::vector<std::string> errors;
};

Snapshot readAll(const std::string& path, bool threads)
{
    vdm_ANSLibioSetReadAhead(threads ? 1 : 0);
    vdm_ANSLibSetThreadGrain(threads ? 1 : 16384);
    vut_ErrorHandler old = nullptr;
    vut_getErrorHandler(&old);
    g_errors.clear();
    vut_setErrorHandler(captureError);
    Snapshot s;
    vdm_ANSLib* lib = vdm_ANSLibBegin();
    vdm_ANSLibOpen(lib, 0, path.c_str(), VDM_ANSLIB_TYPE);
    s.openError = vdm_ANSLibError(lib);
    int n = 0;
    if (s.openError == 0)
        vdm_LibraryNumDataset(lib->frame.library, &n);
    for (int i = 0; i < n; i++)
    {
        char name[256] = "";
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_LibraryInqDataset(lib->frame.library, i, name, &lrec, &nrow, &ncol, &type);
        s.names.push_back(std::string(name) + " " + std::to_string(lrec) + "x" +
                          std::to_string(nrow) + "x" + std::to_string(ncol) + " " +
                          std::to_string(type));
        // lrec counts every value of the record; 16 bytes hold the widest
        const size_t bytes = 16 * (size_t)(lrec > 0 ? lrec : 0) + 64;
        if (lrec > 4000000)
            continue;
        std::vector<unsigned char> v(bytes, 0xa5);
        vdm_ANSLibReadDataset(lib, i, v.data());
        s.values.push_back(v);
        if (ncol < 2)
            continue;
        // every other entity
        std::vector<int> list;
        for (int k = 1; k <= ncol; k += 2)
            list.push_back(k);
        std::vector<int64_t> position(list.size() + 1, -7);
        std::vector<unsigned char> rows(bytes, 0x5a);
        vdm_ANSLibReadDatasetCols(lib, i, (int)list.size(), list.data(), rows.data(),
                                  position.data());
        rows.insert(rows.end(), (const unsigned char*)position.data(),
                    (const unsigned char*)(position.data() + position.size()));
        s.listed.push_back(rows);
    }
    vdm_ANSLibEnd(lib);
    s.errors = g_errors;
    vut_setErrorHandler(old);
    vdm_ANSLibioSetReadAhead(1);
    vdm_ANSLibSetThreadGrain(16384);
    return s;
}

void expectSame(const Snapshot& one, const Snapshot& many)
{
    EXPECT_EQ(many.openError, one.openError);
    EXPECT_EQ(many.names, one.names);
    EXPECT_EQ(many.errors, one.errors);
    ASSERT_EQ(many.values.size(), one.values.size());
    for (size_t i = 0; i < one.values.size(); i++)
        EXPECT_TRUE(many.values[i] == one.values[i]) << "values of " << one.names[i];
    ASSERT_EQ(many.listed.size(), one.listed.size());
    for (size_t i = 0; i < one.listed.size(); i++)
        EXPECT_TRUE(many.listed[i] == one.listed[i]) << "listed rows, dataset " << i;
}

const char* const kFiles[] = {"vm1.rst",          "beam44.rst",  "beam_static_bc.rst",
                              "shell181_4sets.rst", "temp_v13.rst", "targe170_contact_4steps.rst"};
} // namespace test_vdm_ansthreads

TEST(VdmANSThreads, RealFilesReadAlikeOnOneThreadAndOnSeveral)
{
    for (const char* file : test_vdm_ansthreads::kFiles)
    {
        SCOPED_TRACE(file);
        const std::string path = test_vdm_ansthreads::dataPath(file);
        test_vdm_ansthreads::Snapshot one = test_vdm_ansthreads::readAll(path, false);
        ASSERT_EQ(one.openError, 0);
        ASSERT_FALSE(one.values.empty());
        test_vdm_ansthreads::expectSame(one, test_vdm_ansthreads::readAll(path, true));
        EXPECT_EQ(test_vdm_ansscratch::readAheadThreads(), 0);
    }
}

TEST(VdmANSThreads, FilesCutShortFailAlikeOnOneThreadAndOnSeveral)
{
    // cut among the element records, the locations and the results: a
    // range that meets the end hands the work back to the caller's thread,
    // whose reports are the ones of a single thread
    for (const char* file : {"shell181_4sets.rst", "targe170_contact_4steps.rst"})
    {
        std::ifstream in(test_vdm_ansthreads::dataPath(file), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 4096u) << file;
        for (int eighth = 2; eighth < 8; eighth++)
        {
            SCOPED_TRACE(std::string(file) + " cut at " + std::to_string(eighth) + "/8");
            const std::string path =
                test_vdm_ansscratch::scratchDir("kitansthreads") + "/cut.rst";
            FILE* f = std::fopen(path.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fwrite(bytes.data(), 1, bytes.size() * (size_t)eighth / 8 / 4 * 4, f);
            std::fclose(f);
            test_vdm_ansthreads::expectSame(test_vdm_ansthreads::readAll(path, false), test_vdm_ansthreads::readAll(path, true));
            std::remove(path.c_str());
        }
    }
}

TEST(VdmANSThreads, DamagedWordsReadAlikeOnOneThreadAndOnSeveral)
{
    // one word changed at a time, all through the file: where a thread's
    // range meets it (a bad record head, a node the model lacks, a value),
    // the file tells the same as on one thread
    const int values[] = {99999, (int)0x7ffffff0, -1, 1 << 30, 0};
    for (const char* file : {"beam44.rst", "shell181_4sets.rst"})
    {
        std::ifstream in(test_vdm_ansthreads::dataPath(file), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 4096u) << file;
        const size_t words = bytes.size() / 4;
        for (int k = 1; k <= 10; k++)
        {
            const size_t at = words * (size_t)k / 11 + (size_t)k;
            const int value = values[k % 5];
            SCOPED_TRACE(std::string(file) + " word " + std::to_string(at) + " = " +
                         std::to_string(value));
            std::vector<char> damaged = bytes;
            std::memcpy(&damaged[4 * at], &value, 4);
            const std::string path =
                test_vdm_ansscratch::scratchDir("kitansthreads") + "/damaged.rst";
            FILE* f = std::fopen(path.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fwrite(damaged.data(), 1, damaged.size(), f);
            std::fclose(f);
            test_vdm_ansthreads::expectSame(test_vdm_ansthreads::readAll(path, false),
                                            test_vdm_ansthreads::readAll(path, true));
            std::remove(path.c_str());
        }
    }
}
