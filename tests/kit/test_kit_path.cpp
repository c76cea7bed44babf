/*
 * Checks path splitting and joining, directory creation and listing, and saving the floating-point
 * environment. The directory test works on real files in a fresh temporary directory, which it
 * fills through the helpers and removes at its end.
 */
#include "vut_mem.h"
#include "vut_path.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <set>
#include <string>
#include <unistd.h>

namespace kitpath_test
{
std::string makeTempDir()
{
    // mkdtemp overwrites the X characters in place, so this must be a writable array. The result
    // points into it and is copied into the returned string before the array goes away.
    char tmpl[] = "/tmp/kitpathXXXXXX";
    char* d = mkdtemp(tmpl);
    EXPECT_NE(d, nullptr);
    return d ? d : "";
}

void touch(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
}
} // namespace kitpath_test

TEST(KitPath, LastSlashAndRelativeTable)
{
    struct Case
    {
        const char* path;
        // Zero-based, -1 when there is none. A backslash does not count: "C:\x" gives -1, though
        // it is not relative.
        int slash;
        int rel;
    };
    const Case cases[] = {
        {"a/b/c.dat", 3, 1}, {"c.dat", -1, 1},  {"", -1, 1},       {"/tmp/x", 4, 0},
        {"/a/x", 2, 0},      {"C:\\x", -1, 0},  {"x/y", 1, 1},     {"C:", -1, 1},
        {"C:/x", 2, 1},      {"dir/", 3, 1},
    };
    for (const Case& c : cases)
    {
        int pos = 99, rel = 99;
        vut_lastSlash(c.path, &pos);
        vut_isRelativePath(c.path, &rel);
        EXPECT_EQ(pos, c.slash) << c.path;
        EXPECT_EQ(rel, c.rel) << c.path;
    }
}

TEST(KitPath, JoinPathCutsToTheGivenSize)
{
    char out[16];
    vut_joinPath("dir", "name.rst", sizeof out, out);
    EXPECT_STREQ(out, "dir/name.rst");

    // A long join stays inside the buffer: the bytes after it are untouched.
    char buf[24];
    std::memset(buf, 'Z', sizeof buf);
    // The size includes the terminator: 8 leaves room for the 7 characters "/a/rath".
    vut_joinPath("/a/rather/long/directory", "file.rst", 8, buf);
    EXPECT_STREQ(buf, "/a/rath");
    for (size_t i = 8; i < sizeof buf; i++)
        EXPECT_EQ(buf[i], 'Z') << i;
}

TEST(KitPath, ListDirGrowsAndSeparatesDirectories)
{
    std::string dir = kitpath_test::makeTempDir();
    std::set<std::string> expected;
    for (int i = 0; i < 250; i++)
    {
        std::string n = "f" + std::to_string(i) + ".dat";
        kitpath_test::touch(dir + "/" + n);
        expected.insert(n);
    }
    int err = 1;
    vut_makeDir((dir + "/sub").c_str(), &err);
    EXPECT_EQ(err, 0);
    // Creating a directory that already exists reports an error.
    vut_makeDir((dir + "/sub").c_str(), &err);
    EXPECT_EQ(err, 1);

    int count = 0;
    char** names = nullptr;
    // Mode 0 lists files, 1 directories, 2 both. The total of 251 in mode 2 shows that "." and
    // ".." are left out.
    vut_listDir(dir.c_str(), 0, &count, &names);
    ASSERT_EQ(count, 250);
    std::set<std::string> got;
    // Directory order is unspecified, so names are compared as sets. With the count already 250,
    // equal sets also rule out duplicates.
    for (int i = 0; i < count; i++)
        got.insert(names[i]);
    EXPECT_EQ(got, expected);
    vut_freeList(count, names);

    vut_listDir(dir.c_str(), 1, &count, &names);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(names[0], "sub");
    vut_freeList(count, names);

    vut_listDir(dir.c_str(), 2, &count, &names);
    EXPECT_EQ(count, 251);
    vut_freeList(count, names);

    vut_listDir((dir + "/missing").c_str(), 0, &count, &names);
    EXPECT_EQ(count, 0);
    vut_freeList(count, names);
    vut_freeMem(names);

    // The caller owns the open directory and has to close it.
    DIR* d = vut_openDir(dir.c_str(), &err);
    EXPECT_EQ(err, 0);
    ASSERT_NE(d, nullptr);
    closedir(d);
    EXPECT_EQ(vut_openDir((dir + "/missing").c_str(), &err), nullptr);
    EXPECT_EQ(err, 1);
    std::string cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

TEST(KitPath, FPEnvironmentRestored)
{
    vut_FPEnv saved;
    int before = std::fegetround();
    // Must be saved before the mode changes. Only the rounding mode is compared afterwards, not
    // the raised flag.
    vut_getFPEnv(&saved);
    std::fesetround(FE_UPWARD);
    std::feraiseexcept(FE_INEXACT);
    vut_setFPEnv(&saved);
    EXPECT_EQ(std::fegetround(), before);
}
