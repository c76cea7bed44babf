// What the output file's temporary must not cost a user: a name the file
// may have can be written, a replaced file keeps its owner and group, a
// file that may be written in a folder that takes no new file is still
// written (and stays the same file), and a file this process may not
// write is not replaced behind its back.
#include "XJOOutputFile.h"

#include "common/corvex_file_size_limit.h"
#include "common/corvex_other_ownership.h"
#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace test_output_file_limits
{

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The whole write of one file through the output file; the error when it
// failed, blank when it went through.
std::string WriteThrough(const std::string& path, const std::string& text,
                         std::string* tempName = nullptr)
{
    XJOutputFile out(XJString(path.c_str()));
    if (!out.Begin())
        return std::string(~out.GetError());
    if (tempName)
        *tempName = ~out.GetTempName();
    FILE* stream = out.GetStream();
    const bool wrote = stream && std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    if (!out.Commit(wrote))
        return std::string(~out.GetError());
    return std::string();
}

// Whether the text's last UTF-8 sequence is complete.
bool EndsWithWholeCharacter(const std::string& text)
{
    size_t lead = text.size();
    while (lead > 0 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead == 0)
        return text.empty();
    const unsigned char first = static_cast<unsigned char>(text[lead - 1]);
    const size_t length = first < 0x80 ? 1 : first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
    return text.size() - (lead - 1) == length;
}

std::string BaseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

TEST(OutputFileLimits, NamesUpToTheFoldersLimitAreWrittenAndTheTemporaryStaysWithinIt)
{
    corvex_test::TempFolder folder("corvex_output_limits_");
    const long nameMax = pathconf(folder.Dir().c_str(), _PC_NAME_MAX);
    ASSERT_GT(nameMax, 16);
    // "\xc3\xa9" is one character of two bytes: the temporary's name is cut
    // between characters, never inside one.
    const struct
    {
        std::string stem;
        std::string ext;
    } cases[] = {
        {std::string(size_t(nameMax) - 4, 'a'), ".stl"},
        {std::string(size_t(nameMax) - 11, 'b'), ".stl"},
        {std::string(size_t(nameMax) - 7, 'c'), ".png"},
        {std::string(size_t(nameMax), 'd'), ""},
        {std::string(size_t(nameMax) - 8, 'e'), ""},
        // The cut would fall inside the character, then just after it.
        {std::string(size_t(nameMax) - 13, 'f') + "\xc3\xa9" + "g", ".txt"},
        {std::string(size_t(nameMax) - 14, 'h') + "\xc3\xa9" + "ij", ".txt"},
    };
    for (const auto& c : cases)
    {
        const std::string name = c.stem + c.ext;
        ASSERT_LE(name.size(), size_t(nameMax));
        SCOPED_TRACE(name.size());
        const std::string path = folder.Path(name);
        Write(path, "old");
        std::string temp;
        EXPECT_EQ(WriteThrough(path, "new bytes", &temp), "");
        EXPECT_EQ(Read(path), "new bytes");
        const std::string tempBase = BaseName(temp);
        EXPECT_LE(tempBase.size(), size_t(nameMax)) << tempBase;
        EXPECT_EQ(temp.substr(0, folder.Dir().size() + 1), folder.Dir() + "/");
        // The extension stays for the writers that choose a format by it.
        EXPECT_EQ(tempBase.substr(tempBase.size() - c.ext.size()), c.ext) << tempBase;
        // "-" and the six characters mkstemps filled in come before it; no
        // half character before them.
        const size_t end = tempBase.size() - c.ext.size() - 7;
        ASSERT_GT(end, 1u);
        EXPECT_TRUE(EndsWithWholeCharacter(tempBase.substr(0, end))) << tempBase;
        EXPECT_EQ(corvex_test::FolderEntries(folder.Dir()), std::set<std::string>{name});
        std::remove(path.c_str());
    }
    // A name past the limit is the system's refusal, with its reason.
    const std::string tooLong = folder.Path(std::string(size_t(nameMax) + 1, 'z'));
    EXPECT_NE(WriteThrough(tooLong, "x").find("File name too long"), std::string::npos);
    EXPECT_TRUE(corvex_test::FolderEntries(folder.Dir()).empty());
}

// A writer that only says it failed often wrote through an output of its
// own, on the temporary it was given: the outer output names the reason
// the inner one found, under the user's name.
TEST(OutputFileLimits, AWriterThatOnlySaysItFailedIsGivenTheReasonOfItsOwnOutput)
{
    corvex_test::TempFolder folder("corvex_output_reason_");
    const std::string path = folder.Path("model.stl");
    Write(path, "kept");
    std::string error;
    {
        corvex_test::FileSizeLimit limit(1024);
        XJOutputFile out(XJString(path.c_str()));
        ASSERT_TRUE(out.Begin());
        const bool inner = XJWriteOutputStream(
            out.GetTempName(), [](FILE* stream)
            { return std::fwrite(std::string(8192, 's').data(), 1, 8192, stream) == 8192; });
        EXPECT_FALSE(out.Commit(inner));
        error = ~out.GetError();
    }
    EXPECT_EQ(error, "Error writing \"" + path + "\": File too large");
    EXPECT_EQ(Read(path), "kept");
    EXPECT_EQ(corvex_test::FolderEntries(folder.Dir()), std::set<std::string>{"model.stl"});
}

TEST(OutputFileLimits, AReplacedFileKeepsItsOwnerGroupAndPermissions)
{
    uid_t uid = 0;
    gid_t gid = 0;
    if (!corvex_test::OtherOwnership(uid, gid))
        GTEST_SKIP() << "the writer can give a file no other owner or group";
    corvex_test::TempFolder folder("corvex_output_owner_");
    const std::string path = folder.Path("shared.stl");
    Write(path, "old");
    ASSERT_EQ(chown(path.c_str(), uid, gid), 0);
    ASSERT_EQ(chmod(path.c_str(), 02640), 0);
    EXPECT_EQ(WriteThrough(path, "new"), "");
    EXPECT_EQ(Read(path), "new");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, uid);
    EXPECT_EQ(info.st_gid, gid);
    EXPECT_EQ(info.st_mode & 07777, 02640u);
}

// The writes run in a child process as a user without privileges (root
// reads and writes whatever it likes), the folders made for that user:
// its exit code tells which checks failed, one bit each.
struct Folders
{
    std::string locked; // takes no new file
    std::string temp;   // the system's folder for temporaries in the child
    std::string open;   // takes new files
};

int WritesAsAnotherUser(const Folders& f)
{
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
        return 128;
    setenv("TMPDIR", f.temp.c_str(), 1);
    int failed = 0;
    struct stat before, after;
    const std::string inLocked = f.locked + "/model.stl";
    if (stat(inLocked.c_str(), &before) != 0)
        return 64;
    // The file may be written though its folder takes no new file: it is,
    // and stays the same file.
    if (!WriteThrough(inLocked, "written in place").empty())
        failed |= 1;
    if (Read(inLocked) != "written in place")
        failed |= 2;
    if (stat(inLocked.c_str(), &after) != 0 || after.st_ino != before.st_ino ||
        (after.st_mode & 07777) != (before.st_mode & 07777))
        failed |= 4;
    // A shorter write leaves no tail of the longer file before it.
    if (!WriteThrough(inLocked, "short").empty() || Read(inLocked) != "short")
        failed |= 8;
    // A new file in that folder: the folder's refusal, with its reason.
    const std::string refusal = WriteThrough(f.locked + "/new.stl", "x");
    if (refusal.find("Permission denied") == std::string::npos)
        failed |= 16;
    // A file this user may not write is not replaced, though its folder
    // would let a temporary take its name.
    const std::string readOnly = f.open + "/kept.stl";
    if (WriteThrough(readOnly, "replaced").find("Permission denied") == std::string::npos ||
        Read(readOnly) != "read only")
        failed |= 32;
    return failed;
}

// The process's own folder of temporaries, passable by the other user while
// the test runs.
class PassableFolder
{
  public:
    explicit PassableFolder(const std::string& path) : m_path(path)
    {
        m_ok = stat(m_path.c_str(), &m_info) == 0 &&
               chmod(m_path.c_str(), (m_info.st_mode & 07777) | 0111) == 0;
    }
    ~PassableFolder()
    {
        if (m_ok)
            chmod(m_path.c_str(), m_info.st_mode & 07777);
    }
    bool Ok() const { return m_ok; }

  private:
    std::string m_path;
    struct stat m_info;
    bool m_ok;
};

TEST(OutputFileLimits, AFolderThatTakesNoNewFileStillLetsAWritableFileBeWritten)
{
    const PassableFolder passable(::testing::TempDir());
    ASSERT_TRUE(passable.Ok()) << ::testing::TempDir();
    corvex_test::TempFolder folder("corvex_output_locked_");
    ASSERT_EQ(chmod(folder.Dir().c_str(), 0755), 0);
    const Folders f{folder.Path("locked"), folder.Path("temp"), folder.Path("open")};
    for (const std::string& dir : {f.locked, f.temp, f.open})
        ASSERT_EQ(mkdir(dir.c_str(), 0777), 0);
    Write(f.locked + "/model.stl", "the old model, longer than what replaces it");
    Write(f.open + "/kept.stl", "read only");
    ASSERT_EQ(chmod((f.locked + "/model.stl").c_str(), 0666), 0);
    ASSERT_EQ(chmod((f.open + "/kept.stl").c_str(), 0444), 0);
    ASSERT_EQ(chmod(f.temp.c_str(), 0777), 0);
    ASSERT_EQ(chmod(f.open.c_str(), 0777), 0);
    ASSERT_EQ(chmod(f.locked.c_str(), 0555), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(WritesAsAnotherUser(f));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    chmod(f.locked.c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Read(f.locked + "/model.stl"), "short");
    // No temporary stays, neither beside the files nor in the system's
    // folder.
    EXPECT_EQ(corvex_test::FolderEntries(f.locked), std::set<std::string>{"model.stl"});
    EXPECT_EQ(corvex_test::FolderEntries(f.open), std::set<std::string>{"kept.stl"});
    EXPECT_TRUE(corvex_test::FolderEntries(f.temp).empty());
}

} // namespace test_output_file_limits
