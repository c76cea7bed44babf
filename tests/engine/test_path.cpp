/*
 * Exercises the path and file functions against literal expectations and against real files in a
 * temporary directory. String cases run from tables: each row is fed to the function and the
 * message names the failing path. Cases that need a disk use the PathDir fixture, which makes the
 * directory, remembers the process's working directory and goes back to it after the test.
 * Listings go through ListAll, which drains a handle into a vector, so one comparison checks
 * names, order and count together. The working directory is shared by the whole process, so a test
 * that calls chdir relies on the fixture to undo it.
 */
#include "XJOPath.h"

#include "common/corvex_alloc_probe.h"
#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_path
{

namespace PathTest
{

// A fresh directory per test, removed with everything in it afterwards.
class PathDir : public ::testing::Test
{
  protected:
    // A fatal failure here makes gtest skip the test body, but TearDown still runs.
    void SetUp() override
    {
        m_folder.reset(new corvex_test::TempFolder("corvex_path_"));
        m_dir = m_folder->Dir();
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
        m_cwd = cwd;
    }
    // Runs before the fixture's members are destroyed, so the process has left the temporary
    // directory by the time m_folder is released. Without it the next test would start in a
    // directory that no longer exists.
    void TearDown() override
    {
        ASSERT_EQ(chdir(m_cwd.c_str()), 0);
    }
    std::string Path(const std::string& name) const { return m_dir + "/" + name; }
    // The stream is a local and closes on return, so the content is in the file before the caller
    // asks for its size or time. The default content makes a file of one byte.
    void Touch(const std::string& name, const std::string& content = "x") const
    {
        std::ofstream out(Path(name), std::ios::binary);
        out << content;
    }
    // Tests for mere existence, so a directory counts as well; DeleteByPattern relies on that for
    // crx_dir.ppm.
    bool Exists(const std::string& name) const { return access(Path(name).c_str(), F_OK) == 0; }

    std::unique_ptr<corvex_test::TempFolder> m_folder;
    std::string m_dir;
    std::string m_cwd;
};

// Runs the whole life of a handle: init, first name from XJFileListDirectory, further names from
// XJFileListNext, close. An empty name ends the listing, so the returned bool is not needed here.
std::vector<std::string> ListAll(const std::string& pattern)
{
    std::vector<std::string> names;
    XJFileListHandle handle;
    XJFileListInit(handle);
    XJString name;
    XJFileListDirectory(name, handle, XJString(pattern.c_str()));
    while (!name.IsEmpty())
    {
        // The text is copied into a std::string before name is overwritten by the next one.
        names.push_back(~name);
        name = XJFileListNext(handle);
    }
    XJFileListClose(handle);
    // Closing by reference must also reset the caller's handle to null.
    EXPECT_EQ(handle, nullptr);
    return names;
}

// The rows fix the edge cases: a dot in a directory ("/a/dir.old/file") gives no extension, a
// leading dot makes ".profile" both stem and extension, and quotes around a full path are dropped
// before it is split.
TEST(PathSplit, DirectoryAndFileName)
{
    struct Case
    {
        const char* path;
        const char* dirWith;
        const char* dirWithout;
        const char* name;
        const char* stem;
        const char* extension;
    } cases[] = {
        {"/a/b/c.txt", "/a/b/", "/a/b", "c.txt", "c", ".txt"},
        {"c.txt", "", "", "c.txt", "c", ".txt"},
        {"/c.txt", "/", "/", "c.txt", "c", ".txt"},
        {"/a/b/c.tar.gz", "/a/b/", "/a/b", "c.tar.gz", "c.tar", ".gz"},
        {"/a/.profile", "/a/", "/a", ".profile", ".profile", ".profile"},
        {"\"/a b/c.txt\"", "/a b/", "/a b", "c.txt", "c", ".txt"},
        {"/a/dir.old/file", "/a/dir.old/", "/a/dir.old", "file", "file", ""},
        {"", "", "", "", "", ""},
    };
    for (const Case& c : cases)
    {
        const XJString path(c.path);
        EXPECT_STREQ(~XJFileGetDirectory(path, true), c.dirWith) << c.path;
        // Without the trailing slash "/a/b/" becomes "/a/b", but the root stays "/", since
        // stripping it would turn an absolute directory into an empty one.
        EXPECT_STREQ(~XJFileGetDirectory(path, false), c.dirWithout) << c.path;
        EXPECT_STREQ(~XJFileGetFileName(path, true), c.name) << c.path;
        // Just the last extension goes: "c.tar.gz" leaves "c.tar".
        EXPECT_STREQ(~XJFileGetFileName(path, false), c.stem) << c.path;
        EXPECT_STREQ(~XJFileGetExtension(path), c.extension) << c.path;
    }
    // Without a '/' the name is taken whole, quotes included.
    EXPECT_STREQ(~XJFileGetFileName(XJString("\"x.txt\""), true), "\"x.txt\"");
}

// Removing, replacing and setting differ on a path without an extension: the first two report
// false and leave it alone, while setting appends.
TEST(PathSplit, Extensions)
{
    struct Case
    {
        const char* path;
        bool removed;
        const char* after;
    } removes[] = {
        {"m.xjf", true, "m"},         {"dir.old/file", false, "dir.old/file"},
        {".profile", false, ".profile"}, {"a\\b.c\\d", false, "a\\b.c\\d"},
        {"a/b.c.d", true, "a/b.c"},   {"noext", false, "noext"},
    };
    // In "a\b.c\d" the backslash counts as a separator, so the dot belongs to a directory and
    // nothing is removed. The path is edited in place, hence the check of both result and text.
    for (const Case& c : removes)
    {
        XJString path(c.path);
        EXPECT_EQ(XJFileRemoveExtension(path), c.removed) << c.path;
        EXPECT_STREQ(~path, c.after) << c.path;
    }

    XJString path("m.txt");
    // The new extension may come without its dot; "xjf" still gives "m.xjf".
    EXPECT_TRUE(XJFileReplaceExtension(path, XJString("xjf")));
    EXPECT_STREQ(~path, "m.xjf");
    // A blank extension counts as success and leaves the path as it was, instead of stripping
    // ".txt" or leaving a bare dot.
    EXPECT_TRUE(XJFileReplaceExtension(path, XJString("  ")));
    EXPECT_STREQ(~path, "m.xjf");
    path = "noext";
    EXPECT_FALSE(XJFileReplaceExtension(path, XJString(".xjf")));
    EXPECT_STREQ(~path, "noext");

    struct SetCase
    {
        const char* path;
        const char* extension;
        bool replace;
        const char* after;
    } sets[] = {
        {"m.txt", ".xjf", false, "m.txt.xjf"}, {"m.txt", ".xjf", true, "m.xjf"},
        {"m.xjf", "xjf", false, "m.xjf"},      {"m", "xjf", false, "m.xjf"},
        {"m.txt", "", true, "m.txt"},
    };
    // With replace off the extension is appended unless the path already ends in it: "m.txt" gives
    // "m.txt.xjf", yet "m.xjf" stays. An empty extension changes nothing, even with replace on.
    for (const SetCase& c : sets)
    {
        XJString p(c.path);
        XJFileSetExtension(p, XJString(c.extension), c.replace);
        EXPECT_STREQ(~p, c.after) << c.path << " " << c.extension;
    }
}

TEST(PathSplit, JoinCompareQuote)
{
    // An empty directory must add no slash, or the relative "x" would turn into "/x". Otherwise
    // exactly one slash separates the two, whether or not the directory brought its own.
    EXPECT_STREQ(~XJFileJoinPath(XJString(""), XJString("x")), "x");
    EXPECT_STREQ(~XJFileJoinPath(XJString("/a/"), XJString("x")), "/a/x");
    EXPECT_STREQ(~XJFileJoinPath(XJString("/a"), XJString("x")), "/a/x");

    // Outer blanks and the kind of slash are ignored in a comparison; letter case is not.
    EXPECT_TRUE(XJFilePathsEqual(XJString(" D:\\data\\x "), XJString("D:/data/x")));
    EXPECT_FALSE(XJFilePathsEqual(XJString("/A"), XJString("/a")));

    EXPECT_STREQ(~XJFileToUnixPath(XJString("a\\b\\c")), "a/b/c");
    // Blanks outside and quotes inside are removed before the new pair goes on, so quoting a
    // partly quoted path does not nest quotes.
    EXPECT_STREQ(~XJFileQuotePath(XJString("  \"/a b\"/c ")), "\"/a b/c\"");

    EXPECT_TRUE(XJFileIsRelative(XJString("")));
    EXPECT_TRUE(XJFileIsRelative(XJString("a/b")));
    EXPECT_FALSE(XJFileIsRelative(XJString("/a")));
    EXPECT_STREQ(~XJFileGetRootDirectory(), "/");
}

// The base is a file, and steps are counted from its directory: from "/a/b/c/p.pxp" to "/a/x" is
// two levels up, "../../x". The common part must end at a slash: "/a/b" and "/a/bc" share the
// letters "/a/b" but just the directory "/a". Paths that share nothing but the root stay absolute,
// and if either side is relative the path comes back unchanged.
TEST(PathRelative, MakeAndResolve)
{
    struct Case
    {
        const char* path;
        const char* base;
        const char* relative;
    } cases[] = {
        {"/home/u/data/m.xjf", "/home/u/proj/p.pxp", "../data/m.xjf"},
        {"/home/u/proj/m.xjf", "/home/u/proj/p.pxp", "m.xjf"},
        {"/a/bc/x", "/a/b/y", "../bc/x"},
        {"/a/x", "/a/b/c/p.pxp", "../../x"},
        {"/home/u/proj/sub/m.xjf", "/home/u/proj/p.pxp", "sub/m.xjf"},
        {"/data/m.xjf", "/home/p.pxp", "/data/m.xjf"},
        {"rel/m.xjf", "/home/p.pxp", "rel/m.xjf"},
        {"/home/m.xjf", "rel/p.pxp", "/home/m.xjf"},
    };
    for (const Case& c : cases)
    {
        const XJString relative = XJFileMakeRelativePath(XJString(c.path), XJString(c.base));
        EXPECT_STREQ(~relative, c.relative) << c.path << " against " << c.base;
        // Back to the absolute path whenever more than the root is shared.
        if (c.path[0] == '/' && c.base[0] == '/')
        {
            EXPECT_STREQ(~XJFileResolveRelativePath(relative, XJString(c.base)), c.path)
                << c.path << " against " << c.base;
        }
    }
    // Starts in "/a/b/c", and two steps up leave "/a", hence "/a/x".
    EXPECT_STREQ(~XJFileResolveRelativePath(XJString("../../x"), XJString("/a/b/c/p.pxp")), "/a/x");
    EXPECT_STREQ(~XJFileResolveRelativePath(XJString("..\\data/m.xjf"),
                                            XJString("/home/u/proj/p.pxp")),
                 "/home/u/data/m.xjf");
    // A relative base gives nothing to resolve against, so the path is returned as it came.
    EXPECT_STREQ(~XJFileResolveRelativePath(XJString("x"), XJString("rel/p.pxp")), "x");
}

TEST_F(PathDir, WorkingDirectoryAndAbsolutePaths)
{
    ASSERT_EQ(chdir(m_dir.c_str()), 0);
    char cwd[4096];
    // Expectations are built from getcwd and not from m_dir, because getcwd returns the path with
    // symbolic links resolved and the temporary directory may be reached through one.
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);

    XJString current;
    EXPECT_TRUE(XJFileGetCurrentDirectory(current));
    EXPECT_STREQ(~current, cwd);

    // The preset text shows that a failed call leaves the output untouched.
    XJString absolute("unchanged");
    EXPECT_FALSE(XJFileMakeAbsolute(XJString(""), absolute));
    EXPECT_STREQ(~absolute, "unchanged");
    EXPECT_TRUE(XJFileMakeAbsolute(XJString("m.xjf"), absolute));
    EXPECT_EQ(std::string(~absolute), std::string(cwd) + "/m.xjf");
    EXPECT_TRUE(XJFileMakeAbsolute(XJString("/x/y"), absolute));
    EXPECT_STREQ(~absolute, "/x/y");

    // The directory "data" is not created here: the answer is worked out from the text and the
    // working directory.
    EXPECT_EQ(std::string(~XJFileGetAbsoluteDirectory(XJString("data/m.xjf"))),
              std::string(cwd) + "/data");
    EXPECT_STREQ(~XJFileGetAbsoluteDirectory(XJString("\"/abs/dir/m.xjf\"")), "/abs/dir");
    EXPECT_STREQ(~XJFileGetAbsoluteDirectory(XJString()), "");
}

TEST_F(PathDir, LongWorkingDirectory)
{
    // Deeper than any fixed 256-byte buffer.
    std::string deep = m_dir;
    // Six levels of 60 letters and a slash add 366 characters to m_dir, while each single name
    // stays well below the usual limit of 255.
    const std::string part(60, 'd');
    for (int i = 0; i < 6; ++i)
    {
        deep += "/" + part;
        // mkdir creates one level at a time, so each parent must exist before the next call.
        ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    }
    ASSERT_EQ(chdir(deep.c_str()), 0);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    XJString current;
    EXPECT_TRUE(XJFileGetCurrentDirectory(current));
    EXPECT_STREQ(~current, cwd);
    XJString absolute;
    EXPECT_TRUE(XJFileMakeAbsolute(XJString("m"), absolute));
    EXPECT_EQ(std::string(~absolute), std::string(cwd) + "/m");
}

TEST_F(PathDir, ChangeDirectory)
{
    ASSERT_EQ(mkdir(Path("run").c_str(), 0755), 0);
    XJString copy;
    // The copy receives the directory that was asked for, also when the change fails, as the
    // second call shows.
    EXPECT_TRUE(XJFileChangeDirectory(XJString(Path("run").c_str()), &copy));
    EXPECT_EQ(std::string(~copy), Path("run"));
    XJString current;
    XJFileGetCurrentDirectory(current);
    // Compares the last component alone, since the directories above may read differently once
    // symbolic links are resolved.
    EXPECT_EQ(XJFileGetFileName(current, true), XJString("run"));

    EXPECT_FALSE(XJFileChangeDirectory(XJString(Path("missing").c_str()), &copy));
    EXPECT_EQ(std::string(~copy), Path("missing"));

    // The file m.pxp does not exist; its directory part is enough.
    XJFileChangeToFileDirectory(XJString((m_dir + "/m.pxp").c_str()));
    XJFileGetCurrentDirectory(current);
    char real[4096];
    ASSERT_NE(realpath(m_dir.c_str(), real), nullptr);
    EXPECT_STREQ(~current, real);
    // A bare name changes nothing.
    XJFileChangeToFileDirectory(XJString("m.pxp"));
    XJFileGetCurrentDirectory(current);
    EXPECT_STREQ(~current, real);
}

TEST_F(PathDir, InformationAndAccess)
{
    Touch("f.txt", "12345");
    const XJString file(Path("f.txt").c_str());
    EXPECT_EQ(XJFileGetSize(file), 5);
    // A missing file gives size 0, the same answer as an empty one, so the size cannot serve as a
    // test of existence.
    EXPECT_EQ(XJFileGetSize(XJString(Path("none").c_str())), 0);
    struct stat info;
    ASSERT_EQ(stat(Path("f.txt").c_str(), &info), 0);
    EXPECT_EQ(XJFileGetModificationTime(file), static_cast<int64_t>(info.st_mtime));
    EXPECT_EQ(XJFileGetModificationTime(XJString(Path("none").c_str())), 0);

    // These modes are not the bits of POSIX access(): there 4 asks for read permission, which this
    // file grants, yet 4 is refused below.
    for (int mode = 0; mode <= 3; ++mode)
    {
        EXPECT_TRUE(XJFileAccess(file, mode)) << mode;
        EXPECT_TRUE(XJFileCheckAccess(file, mode)) << mode;
    }
    EXPECT_FALSE(XJFileAccess(file, 4));

    const XJString fresh(Path("new.txt").c_str());
    // For a file that does not exist yet, mode 1 passes if its directory is there; modes 0 and 3
    // need the file itself.
    EXPECT_TRUE(XJFileCheckAccess(fresh, 1));
    EXPECT_FALSE(XJFileCheckAccess(fresh, 0));
    EXPECT_FALSE(XJFileCheckAccess(fresh, 3));
    EXPECT_FALSE(XJFileCheckAccess(XJString(Path("nodir/new.txt").c_str()), 1));
}

TEST_F(PathDir, ListingByPattern)
{
    // Created out of order on purpose, so the expected vectors also prove that listings come back
    // sorted.
    for (const char* name : {"d3plot", "d3plot02", "d3plot01", "other", ".hidden"})
        Touch(name);
    ASSERT_EQ(mkdir(Path("sub").c_str(), 0755), 0);

    EXPECT_EQ(ListAll(Path("d3plot*")),
              (std::vector<std::string>{"d3plot", "d3plot01", "d3plot02"}));
    EXPECT_EQ(ListAll(Path("d3plot0?")), (std::vector<std::string>{"d3plot01", "d3plot02"}));
    EXPECT_EQ(ListAll(Path("d3plot0[2]")), (std::vector<std::string>{"d3plot02"}));
    // A bare directory lists like "*" inside it: subdirectories are included, dot files are left
    // out. Names come without their directory.
    EXPECT_EQ(ListAll(m_dir), (std::vector<std::string>{"d3plot", "d3plot01", "d3plot02",
                                                        "other", "sub"}));
    EXPECT_EQ(ListAll(Path("*")), (std::vector<std::string>{"d3plot", "d3plot01", "d3plot02",
                                                            "other", "sub"}));
    EXPECT_EQ(ListAll(Path(".h*")), (std::vector<std::string>{".hidden"}));
    EXPECT_EQ(ListAll(Path("other")), (std::vector<std::string>{"other"}));
    EXPECT_TRUE(ListAll(Path("nothing*")).empty());
    EXPECT_TRUE(ListAll(Path("missing/d3plot*")).empty());

    // A handle of an empty listing closes harmlessly, in either form.
    XJFileListHandle handle;
    XJFileListInit(handle);
    // The stale text proves that a listing without matches clears the first name, which callers
    // use as their end mark.
    XJString first("stale");
    EXPECT_FALSE(XJFileListDirectory(first, handle, XJString(Path("missing/*").c_str())));
    EXPECT_TRUE(first.IsEmpty());
    EXPECT_TRUE(XJFileListNext(handle).IsEmpty());
    EXPECT_TRUE(XJFileListClose(&handle));
    XJFileListClose(handle);
}

// Short of memory at any single allocation, a listing gives every name or
// none, and throws nothing.
TEST_F(PathDir, ListingShortOfMemoryListsAllOrNothing)
{
    for (const char* name : {"a1.ppm", "a2.ppm", "a3.ppm"})
        Touch(name);
    // Built before the probes start, so that its own allocations are not among those counted.
    const XJString pattern(Path("a*.ppm").c_str());
    long total = 0;
    {
        XJFileListHandle handle;
        XJFileListInit(handle);
        XJString first;
        corvex_test::AllocationProbe probe;
        ASSERT_TRUE(XJFileListDirectory(first, handle, pattern));
        // Read before the handle is closed, so the count covers the listing call alone. It becomes
        // the upper bound of the loop below.
        total = probe.Count();
        XJFileListClose(handle);
    }
    // Guards against a loop that would run too few times to mean anything.
    ASSERT_GT(total, 3);
    for (long n = 1; n <= total; ++n)
    {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
        XJFileListHandle handle;
        XJFileListInit(handle);
        XJString first;
        bool listed = false;
        bool threw = false;
        {
            // Lives just for this block, so that the comparisons and the draining below run with
            // normal memory.
            corvex_test::AllocationProbe probe(n);
            try
            {
                listed = XJFileListDirectory(first, handle, pattern);
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
            // Confirms that the planned failure really happened; otherwise this round would have
            // proved nothing.
            EXPECT_TRUE(probe.Failed());
        }
        EXPECT_FALSE(threw);
        if (listed)
        {
            std::vector<std::string> names{~first};
            for (XJString next = XJFileListNext(handle); !next.IsEmpty();
                 next = XJFileListNext(handle))
                names.push_back(~next);
            EXPECT_EQ(names, (std::vector<std::string>{"a1.ppm", "a2.ppm", "a3.ppm"}));
        }
        else
        {
            // A failed listing must leave no half-filled handle behind.
            EXPECT_EQ(handle, nullptr);
        }
        XJFileListClose(handle);
        // Stops at the first failing allocation, as later rounds would mostly repeat the same
        // message.
        if (::testing::Test::HasFailure())
            break;
    }
}

TEST_F(PathDir, ListingRelativePattern)
{
    Touch("run01.ppm");
    Touch("run02.ppm");
    ASSERT_EQ(chdir(m_dir.c_str()), 0);
    // A pattern without a slash is looked up in the working directory.
    EXPECT_EQ(ListAll("run*.ppm"), (std::vector<std::string>{"run01.ppm", "run02.ppm"}));
}

TEST_F(PathDir, DeleteByPattern)
{
    for (const char* name : {"crx_0001.ppm", "crx_0002.ppm", "crx_keep.png", "other.ppm"})
        Touch(name);
    ASSERT_EQ(mkdir(Path("crx_dir.ppm").c_str(), 0755), 0);

    XJFileDelete(XJString(Path("crx_*.ppm").c_str()));
    EXPECT_FALSE(Exists("crx_0001.ppm"));
    EXPECT_FALSE(Exists("crx_0002.ppm"));
    EXPECT_TRUE(Exists("crx_keep.png"));
    EXPECT_TRUE(Exists("other.ppm"));
    EXPECT_TRUE(Exists("crx_dir.ppm"));

    // A directory survives even when it is named exactly, not just when a wildcard happens to
    // match it.
    XJFileDelete(XJString(Path("crx_dir.ppm").c_str()));
    EXPECT_TRUE(Exists("crx_dir.ppm"));
    XJFileDelete(XJString(Path("missing.ppm").c_str()));
    EXPECT_TRUE(Exists("other.ppm"));
}

TEST_F(PathDir, DeleteNamesThatAShellWouldSplit)
{
    // Next to "a b.ppm" and "x;y.ppm" lie files named like their pieces. Deleting by a name that
    // had been split at the blank or semicolon would take those files as well, which the check of
    // the kept names would show.
    const std::vector<std::string> names = {"a b.ppm", "a", "b.ppm",     "q\"uote.ppm",
                                            "q",       "x;y.ppm", "x", "y.ppm", "it's.ppm"};
    for (const std::string& name : names)
        Touch(name);

    for (const char* target : {"a b.ppm", "q\"uote.ppm", "x;y.ppm", "it's.ppm"})
        XJFileDelete(XJString(Path(target).c_str()));
    for (const char* gone : {"a b.ppm", "q\"uote.ppm", "x;y.ppm", "it's.ppm"})
        EXPECT_FALSE(Exists(gone)) << gone;
    for (const char* kept : {"a", "b.ppm", "q", "x", "y.ppm"})
        EXPECT_TRUE(Exists(kept)) << kept;

    // Nothing of the name is ever run as a command.
    XJFileDelete(XJString((Path("none") + "; touch " + Path("ran")).c_str()));
    XJFileDelete(XJString(("$(touch " + Path("ran2") + ")").c_str()));
    // Had either name been run, its touch would have left one of these files.
    EXPECT_FALSE(Exists("ran"));
    EXPECT_FALSE(Exists("ran2"));
}
} // namespace PathTest

} // namespace test_path
