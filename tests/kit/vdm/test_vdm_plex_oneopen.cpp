/*
 * Writes a one-cell case and two data files to a temporary folder, appends both to one vdm_DataFun
 * frame and counts, through /proc/self/fd, how many of the data files the process holds open. The
 * test expects none after an append and exactly one after a dataset read, even though the reads
 * keep switching files. The distinct pressures 101 and 202 show which file a value came from.
 */
#include "corvex_test_env.h"
#include "kit/kit_test_util.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_fluentlib.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace test_vdm_plex_oneopen
{
void save(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// how many of this process's open files are data files of the folder
int openIn(const std::string& dir)
{
    int n = 0;
    DIR* d = opendir("/proc/self/fd");
    // The tests compare the count with 0 or 1, so -1 for a folder that cannot be listed makes them
    // fail rather than pass without a count.
    if (!d)
        return -1;
    while (dirent* e = readdir(d))
    {
        char target[PATH_MAX];
        std::string link = std::string("/proc/self/fd/") + e->d_name;
        // readlink writes no terminating zero, so one byte of the buffer is held back for it. The
        // entries "." and ".." are no links and drop out through the length check.
        ssize_t len = readlink(link.c_str(), target, sizeof target - 1);
        if (len <= 0)
            continue;
        target[len] = 0;
        std::string t = target;
        // The slash belongs to the prefix, so a sibling folder whose name merely starts the same
        // way does not match. The suffix keeps m.cas out of the count.
        if (t.compare(0, dir.size() + 1, dir + "/") == 0 && t.size() > 4 &&
            t.compare(t.size() - 4, 4, ".dat") == 0)
            n++;
    }
    closedir(d);
    return n;
}

// One tetrahedron in a case file; a data file gives its pressure.
const char* kCase = "(0 \"one tetrahedron\")\n(2 3)\n(10 (0 1 4 0))\n(12 (0 1 1 0))\n"
                    "(13 (0 1 4 0))\n(10 (1 1 4 1 3)(\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n))\n"
                    "(12 (2 1 1 1 2))\n(13 (3 1 4 3 3)(\n1 3 2 1 0\n1 2 4 1 0\n2 3 4 1 0\n"
                    "1 4 3 1 0\n))\n(45 (2 fluid fluid)())\n(45 (3 wall wall)())\n";

std::string dataFile(double p)
{
    return "(0 \"data\")\n(33 (1 4 4))\n(300 (1 2 1 0 1 1 1)\n(\n" + std::to_string(p) + "\n))\n";
}

// Data files appended to a case: under the reader's one-open-file rule only
// the file being read is open, and every file still reads its values.
TEST(VdmPlexOneOpen, OnlyTheFileReadLastStaysOpen)
{
    kittest::ReportCapture cap;
    corvex_test::TempFolder tmp("plexoneopen");
    save(tmp.Path("m.cas"), kCase);
    save(tmp.Path("a.dat"), dataFile(101));
    save(tmp.Path("b.dat"), dataFile(202));
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_FLUENTLib* lib = vdm_FLUENTLibBegin();
    vdm_FLUENTLibDataFun(lib, df);
    vdm_DataFunOpen(df, 0, tmp.Path("m.cas").c_str(), VDM_FLUENT_LIBTYPE);
    ASSERT_EQ(vdm_DataFunError(df), 0) << (cap.reports().empty() ? "" : cap.reports().back().text);
    int n0 = 0, n1 = 0, n2 = 0;
    vdm_DataFunNumDataset(df, &n0);
    vdm_DataFunAppend(df, tmp.Path("a.dat").c_str(), VDM_FLUENT_LIBTYPE);
    ASSERT_EQ(vdm_DataFunError(df), 0) << (cap.reports().empty() ? "" : cap.reports().back().text);
    vdm_DataFunNumDataset(df, &n1);
    // each appended file is closed again at its own append, the first one too
    EXPECT_EQ(openIn(tmp.Dir()), 0) << "after the first append";
    vdm_DataFunAppend(df, tmp.Path("b.dat").c_str(), VDM_FLUENT_LIBTYPE);
    ASSERT_EQ(vdm_DataFunError(df), 0);
    vdm_DataFunNumDataset(df, &n2);
    ASSERT_GT(n1, n0);
    ASSERT_GT(n2, n1);
    EXPECT_EQ(openIn(tmp.Dir()), 0) << "after the second append";

    // the same dataset of each appended file: its pressure
    int ia = -1, ib = -1;
    for (int i = n0; i < n1 && ia < 0; i++)
    {
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DataFunInqDataset(df, i, name, &lrec, &nrow, &ncol, &type);
        if (lrec == 1 && (type == SYS_SINGLE || type == SYS_DOUBLE))
        {
            ia = i;
            // Datasets n0 to n1-1 came with a.dat and n1 to n2-1 with b.dat. Both files have the
            // same layout, so the partner has the same offset in its range: n0 = 4, n1 = 6 and i =
            // 5 would give ib = 7.
            ib = i - n0 + n1;
        }
    }
    ASSERT_GE(ia, 0);
    // Taking ia and ib in turn makes each read after the first go to the file that was not read
    // last, so that file has to be opened again.
    for (int round = 0; round < 3; round++)
        for (int idst : {ia, ib})
        {
            char name[256];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_DataFunInqDataset(df, idst, name, &lrec, &nrow, &ncol, &type);
            double v = 0;
            if (type == SYS_DOUBLE)
                vdm_DataFunReadDataset(df, idst, &v);
            else
            {
                float f = 0;
                vdm_DataFunReadDataset(df, idst, &f);
                v = f;
            }
            EXPECT_EQ(v, idst == ia ? 101.0 : 202.0) << round;
            EXPECT_EQ(openIn(tmp.Dir()), 1) << "round " << round << " dataset " << idst;
        }
    vdm_DataFunClose(df);
    vdm_FLUENTLibEnd(lib);
    vdm_DataFunEnd(df);
}
} // namespace test_vdm_plex_oneopen
