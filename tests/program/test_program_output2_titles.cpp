// The title of an opened OUTPUT2 file, from files of either word size: the
// program names the exported geometry after it.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_process.h"

#include "XJOZipArchive.h"
#include "corvex_test_env.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace test_program_output2_titles
{
using program_exports_support::ReadFile;

// one entry of a written archive as text, empty when it is missing
std::string ArchiveEntry(const std::string& path, const char* name)
{
    XJZipArchive archive;
    // A failed open gives empty text, just as a missing entry does, so the caller has one check
    // for both.
    if (!archive.Open(XJString(path.c_str()), 1))
        return std::string();
    unsigned int size = 0;
    uint8_t* data = archive.ReadDataRaw(XJString(name), &size);
    // The length is passed because the buffer need not end in a zero byte; the text is copied
    // before the buffer is freed, and freeing a null one does nothing.
    std::string text = data ? std::string((const char*)data, size) : std::string();
    std::free(data);
    archive.Close();
    return text;
}

TEST(ProgramOutput2Titles, TheExportedGeometryIsNamedAfterTheTitle)
{
    EXPORTS_REQUIRE_DISPLAY();
    struct Case
    {
        const char* source;
        const char* file;
        const char* name;
    };
    // The quotes belong to the searched text, so a title that kept trailing blanks, such as "FEM
    // ANALYSIS  ", would not match.
    const Case cases[] = {
        {"nastran/d173_64bit/d173.op2", "d173.op2", "Name=\"FEM ANALYSIS\""},
        {"nastran/sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2",
         "mode_solid_shell_bar.op2", "Name=\"MSC.NASTRAN JOB\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        corvex_test::TempFolder folder("output2-titles");
        // The unnamed stream closes at the end of this statement, so the copy is complete on disk
        // before the program opens it.
        std::ofstream(folder.Path(c.file), std::ios::binary)
            << ReadFile(corvex_test::DataPath(c.source));
        const program_process::Outcome run = program_exports_support::RunOpened(
            folder, c.file, "", "export xjfx \"titles.xjfx\"\n");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::string geometry =
            ArchiveEntry(folder.Path("titles.xjfx"), "Database001/Geometry/Geometry0001.xml");
        // Stops here when there is no geometry text, so the search below fails only over the name.
        ASSERT_FALSE(geometry.empty());
        EXPECT_NE(geometry.find(c.name), std::string::npos) << geometry;
    }
}
} // namespace test_program_output2_titles
