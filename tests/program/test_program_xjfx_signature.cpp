// A signed XJFx archive opens whatever its stored signature says. One this
// program signed opens quietly and is told as signed; one whose stored
// signature is another writer's (another 32-digit hex text), or whose data
// changed after signing, opens with its model, is told as not signed, and
// the mismatch is a warning.
// GoogleTest before anything that may bring Xlib in.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_window_fixture.h"

#include "NGViewCase.h"

#include "XJOXJFxAccess.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace test_program_xjfx_signature
{
using program_exports_support::ReadFile;

const char kWarning[] = "WARNING: Digital signature does not match the file contents";

struct Archive
{
    const char* name;
    bool matches; // the stored signature is that of the contents
};
const Archive kArchives[] = {
    {"signed.xjfx", true},
    {"other.xjfx", false},   // only the stored signature replaced
    {"changed.xjfx", false}, // one byte of the node data changed after signing
};

// The plate exported by the program with a signature, and the two archives
// made from it, all in the folder; false with the reason when any was not.
bool MakeArchives(corvex_test::TempFolder& folder, std::string* why)
{
    const program_process::Outcome run = program_exports_support::RunOnPlate(
        folder, "export xjfx \"signed.xjfx\", One, off, , on, , 6, bin, off\n");
    const std::string signedPath = folder.Path("signed.xjfx");
    const std::string bytes = ReadFile(signedPath);
    if (run.exitCode != 0 || bytes.size() < 1000)
    {
        *why = "export: " + run.output;
        return false;
    }
    for (const char* name : {"other.xjfx", "changed.xjfx"})
        std::ofstream(folder.Path(name), std::ios::binary) << bytes;

    XJFxAccess other;
    XJString stored;
    if (!other.Open(XJString(folder.Path("other.xjfx").c_str()), 0) ||
        !other.GetDigitalSignature(&stored) || stored.GetLength() != 32 ||
        !other.StoreDigitalSignature(stored == "0123456789ABCDEF0123456789ABCDEF"
                                         ? "FEDCBA9876543210FEDCBA9876543210"
                                         : "0123456789ABCDEF0123456789ABCDEF") ||
        !other.Close())
    {
        *why = "the signature of other.xjfx was not replaced";
        return false;
    }

    XJFxAccess changed;
    if (!changed.Open(XJString(folder.Path("changed.xjfx").c_str()), 0))
    {
        *why = "changed.xjfx does not open";
        return false;
    }
    const char* entry = "Database001/Nodes/Nodes0001.dat";
    unsigned int size = 0;
    uint8_t* data = changed.ReadDataRaw(entry, &size);
    const bool written = data && size > 8 &&
                         (data[size - 3] ^= 0x10, changed.WriteDataRaw(entry, data, size, true));
    std::free(data);
    if (!changed.Close() || !written)
    {
        *why = "the node data of changed.xjfx were not changed";
        return false;
    }
    return true;
}
} // namespace test_program_xjfx_signature

using namespace test_program_xjfx_signature;

TEST(ProgramXjfxSignature, EveryArchiveOpensWithItsModelAndAMismatchIsAWarning)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("xjfx_signature");
    std::string why;
    ASSERT_TRUE(MakeArchives(folder, &why)) << why;
    for (const Archive& a : kArchives)
    {
        SCOPED_TRACE(a.name);
        // Errors end the run: the archive opened and its model was read.
        const program_process::Outcome run =
            program_exports_support::RunOpened(folder, a.name, "", "internal dumpdbinfo\n");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(std::string("Database \"") + a.name + "\" added"),
                  std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find("m_sName:        Plate"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("m_sName:        Time 0.25"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find(kWarning) != std::string::npos, !a.matches) << run.output;
        EXPECT_EQ(run.output.find("Invalid file structure"), std::string::npos) << run.output;
    }
}

class ProgramXjfxSignatureInfo : public program_window_fixture::MainWindowTest
{
};

// The case's information page tells the archive as signed only when the
// stored signature matches.
TEST_F(ProgramXjfxSignatureInfo, TheCasePageSaysSignedOnlyForAMatchingSignature)
{
    corvex_test::TempFolder folder("xjfx_signature_info");
    std::string why;
    ASSERT_TRUE(MakeArchives(folder, &why)) << why;
    for (const Archive& a : kArchives)
    {
        SCOPED_TRACE(a.name);
        const std::string path = folder.Path(a.name);
        ASSERT_EQ(Run("project new"), 256u) << "project";
        ASSERT_EQ(Run("database add \"" + path + "\""), 256u);
        ASSERT_EQ(Run("case activeselect"), 256u);
        ASSERT_EQ(Run(std::string("case database \"") + a.name + "\""), 256u);
        NGViewCase* viewCase = NGGetActiveViewCase();
        ASSERT_NE(viewCase, nullptr);
        const std::string page = ~viewCase->GetCaseInfo();
        EXPECT_NE(page.find(a.matches ? "Signed : Yes" : "Signed : No"), std::string::npos)
            << page;
        EXPECT_NE(page.find("Num. states:</font></td><td>1 (1 loaded)"), std::string::npos)
            << page;
    }
}
