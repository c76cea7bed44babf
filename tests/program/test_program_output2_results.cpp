// OUTPUT2 results that the program lists by name: a family-2 table whose
// label is blank but for its step marker names the step, and the element
// scaling factors of a mode are a result named by their subtitle.
#include <gtest/gtest.h>

#include "program_process.h"

#include "corvex_test_env.h"
#include "kit/vdm/nasop2_writer.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_program_output2_results
{
typedef std::vector<uint64_t> Words;

// grids 1..3 on a line, rods 101 and 102 between them
nasop2writer::Writer Model(const char* label)
{
    nasop2writer::Writer w;
    w.label(label);
    Words grid = {4501, 45, 1};
    for (int k = 1; k <= 3; k++)
        grid.insert(grid.end(), {(uint64_t)k, 0, w.real(k), w.real(0), w.real(0), 0, 0, 0});
    w.table("GEOM1   ", {grid});
    w.table("GEOM2   ", {{3001, 30, 48, 101, 30, 1, 2, 102, 30, 2, 3}});
    return w;
}

// 32 words of text from word 'at' on (from 0)
void Text(Words& ident, size_t at, std::string text)
{
    text.resize(128, ' ');
    for (size_t k = 0; k < 32; k++)
    {
        uint32_t u = 0;
        std::memcpy(&u, text.c_str() + 4 * k, 4);
        ident[at + k] = u;
    }
}

// displacements of statics, the label "STEP 2" at its end only
std::vector<unsigned char> StepFile()
{
    nasop2writer::Writer w = Model("MSC     ");
    Words id = nasop2writer::elemIdent(1, 0, 8);
    id[10] = 0;
    std::string label(128, ' ');
    label.replace(112, 4, "STEP");
    label.replace(117, 11, "          2");
    Text(id, 114, label);
    Words data;
    for (int g = 1; g <= 3; g++)
    {
        data.insert(data.end(), {(uint64_t)(10 * g + 1), 1});
        for (int c = 0; c < 6; c++)
            data.push_back(w.real(0.5 * c));
    }
    w.table("OUGV1   ", {id, data});
    return w.b;
}

// the scaling factors of mode 1, one per rod
std::vector<unsigned char> ScalingFile()
{
    nasop2writer::Writer w = Model("NX10.1  ");
    Words id = nasop2writer::elemIdent(5, 1, 2);
    id[0] = 21;
    id[4] = 1;
    Text(id, 82, "ELEMENT SCALING OF MODE 1");
    w.table("ELRSCALV", {id, {101, w.real(0.5), 102, w.real(0.25)}});
    return w.b;
}

// the result names "internal dumpdbinfo" printed
std::vector<std::string> ResultNames(const std::string& output)
{
    std::vector<std::string> names;
    std::istringstream in(output);
    std::string line;
    bool inResult = false;
    while (std::getline(in, line))
    {
        if (line.find(">>XJDataResultInfo") != std::string::npos)
            inResult = true;
        else if (inResult && line.find("m_sName:") != std::string::npos)
        {
            const size_t at = line.find_first_not_of(' ', line.find(':') + 1);
            names.push_back(at == std::string::npos ? "" : line.substr(at));
            inResult = false;
        }
    }
    return names;
}

bool Has(const std::vector<std::string>& names, const std::string& part)
{
    for (const std::string& n : names)
        if (n.find(part) != std::string::npos)
            return true;
    return false;
}

TEST(ProgramOutput2Results, StepMarkAndElementScalingAreListed)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("op2results");
    struct Case
    {
        const char* file;
        std::vector<unsigned char> bytes;
        const char* part; // a text of a result's name
    };
    const Case cases[] = {{"stepmark.op2", StepFile(), "Step=2"},
                          {"elrscalv.op2", ScalingFile(), "SCALING_OF_MODE_1"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        corvex_test::WriteBytes(folder.Path(c.file), c.bytes);
        const std::string commands = folder.Path(std::string(c.file) + ".pxc");
        std::ofstream(commands) << "suppresserrordialog on\nexitonerror on\nproject new\n"
                                   "database add \""
                                << c.file << "\"\ncase activeselect\ncase database \"" << c.file
                                << "\"\ninternal dumpdbinfo\nexit\n";
        const program_process::Outcome run =
            program_process::Run(folder.Dir(), {QStringLiteral("-c"),
                                                QString::fromStdString(commands)});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(Has(ResultNames(run.output), c.part)) << run.output;
    }
}
} // namespace test_program_output2_results
