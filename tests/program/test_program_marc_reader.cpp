// MARC post files opened with the own reader ("marc uselegacyreader on")
// the way a user opens them, "database add": files of the test-side writer
// with what a user meets in real ones (a NaN among the values, a run cut
// short, sets that give parts, dies, contact data), read back from the
// model the program exports.
#include <gtest/gtest.h>

#include "program_process.h"
#include "readers/MarcPostWriter.h"

#include "corvex_test_env.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace test_program_marc_reader
{
using namespace marc_post_writer;

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a text export of the shown state holds: the part name of every
// element block, and the first per-node result block (the displaced node
// positions) by node id.
struct Exported
{
    std::vector<std::string> parts;
    std::map<int, std::vector<std::string>> values;
};

Exported ReadExport(const std::string& text)
{
    Exported got;
    std::istringstream in(text);
    std::string line, block;
    std::vector<int> ids;
    size_t row = 0;
    bool inNodes = false, inResults = false, resultsDone = false;
    while (std::getline(in, line))
    {
        if (line.rfind("*", 0) == 0)
        {
            block = line.substr(0, line.find(' '));
            inNodes = block == "*NODES" && ids.empty();
            if (inResults)
                resultsDone = true;
            inResults = block == "*RESULTS" && !resultsDone;
            continue;
        }
        if (line.empty())
            continue;
        if (block == "*ELEMENTS" && line.rfind("%NAME \"", 0) == 0)
            got.parts.push_back(line.substr(7, line.size() - 8));
        if (line[0] == '%')
            continue;
        std::istringstream words(line);
        if (inNodes)
        {
            int id = 0;
            if (words >> id)
                ids.push_back(id);
        }
        else if (inResults && row < ids.size())
        {
            std::vector<std::string> v;
            for (std::string w; words >> w;)
                v.push_back(w);
            got.values[ids[row++]] = v;
        }
    }
    return got;
}

class ProgramMarcReader : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !display[0])
        {
            if (std::getenv("CI"))
                FAIL() << "no X display under CI";
            GTEST_SKIP() << "no X display";
        }
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        EXPECT_TRUE(WriteFile(m_folder.Path(name), bytes));
        return name;
    }
    // Opens the file with the own reader, runs the lines and exports the
    // shown state as text.
    program_process::Outcome Open(const std::string& name, const std::string& switches,
                                  const std::string& lines = "")
    {
        std::ofstream(m_folder.Path("run.pxc"))
            << "suppresserrordialog on\ncommandfilestoponerror off\nmarc uselegacyreader on\n" << switches
            << "project new\ndatabase add \"" << name << "\"\ncase database \"" << name << "\"\n"
            << lines << "export xjf \"out.xjf\", asc\nexit\n";
        return program_process::Run(m_folder.Dir(),
                                    {QStringLiteral("-c"), QString::fromStdString(m_folder.Path("run.pxc"))});
    }
    Exported Export() const { return ReadExport(Slurp(m_folder.Path("out.xjf"))); }

    corvex_test::TempFolder m_folder{"program_marc"};
};

// A NaN in a formatted file is one value: the values after it read on.
TEST_F(ProgramMarcReader, ANaNAmongTheValuesOfAFormattedFileIsOneValue)
{
    Model m = SmallModel(1);
    m.increments[0].nodal[0].values[0] = std::numeric_limits<float>::quiet_NaN();
    const std::string bytes = Build(m, Form{true, false, false, true});
    ASSERT_NE(bytes.find("\nnan "), std::string::npos);
    const program_process::Outcome run = Open(Write("nan.t19", bytes), "");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
    const Exported got = Export();
    ASSERT_EQ(got.values.size(), 12u) << run.output;
    // Displaced positions: node 1 at the origin moved by (NaN, 0, -1), the
    // others by (0.1, index, -1).
    EXPECT_EQ(got.values.at(1), (std::vector<std::string>{"nan", "0", "-1"}));
    EXPECT_EQ(got.values.at(2), (std::vector<std::string>{"1.1", "1", "-1"}));
    EXPECT_EQ(got.values.at(12), (std::vector<std::string>{"2.1", "12", "0"}));
}

// The run stopped while it wrote its third increment: the file opens with
// the two before it, and the user is told.
TEST_F(ProgramMarcReader, AFileCutInsideItsLastIncrementOpensWithTheWholeOnes)
{
    const Model m = SmallModel(3);
    const std::string whole = Build(m, Form{});
    const program_process::Outcome run =
        Open(Write("cut.t16", whole.substr(0, whole.size() - 100)), "",
             "result state \"Time: 1.5\"\nresult state \"Time: 1\"\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("The MARC post file \"" + m_folder.Path("cut.t16") +
                              "\" was cut short inside increment 3; complete increments opened: 2"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Couldn't find any states matching \"Time: 1.5\""), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("matching \"Time: 1\"\n"), std::string::npos) << run.output;
    const Exported got = Export();
    ASSERT_EQ(got.values.size(), 12u) << run.output;
    // Node 12 at (2, 1, 1) moved by the second increment's (0.2, 11, -1).
    EXPECT_EQ(got.values.at(12), (std::vector<std::string>{"2.2", "12", "0"}));
}

// Parts from element sets and dies, as the program shows them.
TEST_F(ProgramMarcReader, SetsAndDiesGiveTheirParts)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        std::string switches;
        std::vector<std::string> parts;
    };
    std::vector<Case> cases;
    {
        // A set of a blank name ends no part names.
        Model m = SmallModel(1);
        m.sets = {{"   ", 0, {1}}, {"named", 0, {2}}, {"third", 0, {1}}};
        cases.push_back({"blank", Build(m, Form{}), "marc elementsetparts on\n", {"named", "third"}});
    }
    {
        // First-set priority: a set of no part's name takes nothing.
        Model m = SmallModel(1);
        m.sets = {{"Noname", 0, {1, 2}}, {"named", 0, {2}}};
        cases.push_back({"priority", Build(m, Form{}),
                         "marc elementsetparts on\nmarc prioritizefirstelementset on\n", {"Noname", "named"}});
    }
    {
        // A set listing more items than the model has elements: its items
        // past the element count give no part.
        Model m = SmallModel(1);
        m.sets = {{"long", 0, {7, 8, 1}}, {"right", 0, {2}}};
        cases.push_back({"longset", Build(m, Form{}), "marc elementsetparts on\n", {"Noname", "right"}});
    }
    {
        // Patch dies without block markers whose group word is 2.
        Model m = SmallModel(1);
        Die a;
        a.elements = {{100, 18, {101, 102, 103, 104}}};
        a.nodes = {{101, 1, 0, 2}, {102, 0, 1, 2}, {103, 1, 1, 2}, {104, 0, 0, 2}};
        a.groups = 2;
        Die b = a;
        b.elements = {{200, 18, {201, 202, 203, 204}}};
        b.nodes = {{201, 1, 0, 3}, {202, 0, 1, 3}, {203, 1, 1, 3}, {204, 0, 0, 3}};
        m.dies = {a, b};
        cases.push_back({"dies", Build(m, Form{false, true, false, false}), "marc elementsetparts on\n",
                         {"left", "right", "Die 4", "Die 5"}});
    }
    {
        // Contact data of revision 12 with one end marker damaged.
        Model m = SmallModel(1);
        m.revision = 12;
        m.revision12Data = true;
        std::string bytes = Build(m, Form{});
        auto words = [](const std::string& text) {
            std::string w;
            for (char c : text)
                w += std::string(1, c) + "   ";
            return w;
        };
        const size_t end = bytes.find(words("=end="), bytes.find(words("=beg=531")));
        if (end != std::string::npos)
            bytes.replace(end, 20, words("=END="));
        cases.push_back({"contact", bytes, "marc elementsetparts on\n", {"left", "right"}});
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const program_process::Outcome run = Open(Write(std::string(c.what) + ".t16", c.bytes), c.switches);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
        EXPECT_EQ(Export().parts, c.parts) << run.output;
    }
}

// Contact data whose lines cannot be counted: the file is refused with the
// reason, instead of opening without its sets.
TEST_F(ProgramMarcReader, FormattedPlainContactDataAreRefusedWithTheirReason)
{
    Model m = SmallModel(1);
    m.revision = 12;
    m.revision12Data = true;
    const program_process::Outcome run = Open(Write("contact.t19", Build(m, Form{true, false, false, false})), "");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Unsupported: Contact data in a formatted revision 12 post file without block markers"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Couldn't find any databases matching \"contact.t19\""), std::string::npos)
        << run.output;
}
} // namespace test_program_marc_reader
