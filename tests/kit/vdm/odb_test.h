// What the output-database tests share: a fixture that starts from the
// table the library is built with and ends every library it began, the
// opening of a path, the closing of a library before its double goes, and
// the names of the datasets a library declared.
#ifndef ODB_TEST_H
#define ODB_TEST_H

#include "odb_double.h"
#include "vdm_abalib.h"
#include "vdm_odb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace odbtest
{
// closes a library before the double it reads from goes (declare it after
// the double)
struct Closer
{
    vdm_ABALib* lib = nullptr;
    ~Closer()
    {
        if (lib && lib->opentype)
            vdm_ABALibClose(lib);
    }
};

// Makes the library's progress callback interrupt the open the time
// after skip times that the status text is text.
inline void interruptAt(vdm_ABALib* lib, const std::string& text, int skip = 0)
{
    static std::string at;
    static int left = 0;
    at = text;
    left = skip;
    vdm_ABALibSetInterrupt(
        lib,
        [](void* obj, void*)
        {
            vdm_ABALib* l = (vdm_ABALib*)obj;
            if (at == l->progtext && left-- == 0)
                vdm_ABALibAbort(l);
        },
        nullptr);
}

class Fixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        vdm_ABAOdbFuns funs = vdm_odbFuns();
        vdm_ABALibSetOdbFuns(&funs);
    }
    void TearDown() override
    {
        for (vdm_ABALib* lib : m_libs)
            vdm_ABALibEnd(lib);
        EXPECT_EQ(vdm_odbOpenCountsExist(), 0);
    }
    vdm_ABALib* openLib(const char* path, int convention, int status)
    {
        vdm_ABALib* lib = vdm_ABALibBegin();
        m_libs.push_back(lib);
        vdm_ABALibSetConvention(lib, convention);
        vdm_ABALibSetStatus(lib, status);
        vdm_ABALibOpen(lib, 0, path, VDM_ABALIB_ODB);
        return lib;
    }
    // the declared datasets in library order
    static std::vector<std::string> names(vdm_ABALib* lib)
    {
        int n = 0;
        vdm_ABALibNumDataset(lib, &n);
        std::vector<std::string> v;
        for (int i = 0; i < n; i++)
        {
            char name[256] = "";
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_ABALibInqDataset(lib, i, name, &lrec, &nrow, &ncol, &type);
            v.push_back(name);
        }
        return v;
    }
    static bool has(vdm_ABALib* lib, const std::string& name)
    {
        const std::vector<std::string> v = names(lib);
        return std::find(v.begin(), v.end(), name) != v.end();
    }
    // the names that begin with a text, in library order
    static std::vector<std::string> starting(vdm_ABALib* lib, const std::string& prefix)
    {
        std::vector<std::string> v;
        for (const std::string& n : names(lib))
            if (n.compare(0, prefix.size(), prefix) == 0)
                v.push_back(n);
        return v;
    }
    std::vector<vdm_ABALib*> m_libs;
};
} // namespace odbtest

#endif
