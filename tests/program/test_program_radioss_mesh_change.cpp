// A Radioss animation family whose mesh changes at its third file, as a user
// opens it: the program says on open where the mesh changes and that the
// later states are drawn on the first state's mesh; the states before the
// change keep the displacement computed from their coordinates, and the later
// ones refuse it with the cause, instead of a displacement for the first
// state only and an error without a reason. Part titles that are ids alone
// keep a readable name.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "readers/RadiossAnimWriter.h"

#include "corvex_test_env.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace test_program_radioss_mesh_change
{
using namespace radioss_anim_writer;

const char kOpenNote[] = "The mesh changes at state \"t=2\" (file chg003): it and the later "
                         "states are shown on the first state's mesh";

// State k of the run: a ladder of n nodes moved by 0.5 k along x, its
// facets in three parts titled as a solver may write them.
AnimSpec State(int k, int n)
{
    AnimSpec s;
    s.time = float(k);
    s.timeText = "t=";
    for (int i = 0; i < n; ++i)
    {
        s.xyz.push_back(float(i / 2) + 0.5f * float(k));
        s.xyz.push_back(float(i % 2));
        s.xyz.push_back(0.0f);
    }
    for (int f = 0; 2 * f + 3 < n; ++f)
        s.facets.insert(s.facets.end(), {2 * f, 2 * f + 2, 2 * f + 3, 2 * f + 1});
    s.parts = {1, 2, int(s.facets.size() / 4)};
    s.partTitles = {"Part 1 2 3 Name", "7 8 9 ", "1 2 3 4 5 6"};
    return s;
}

void WriteFamily(corvex_test::TempFolder& folder, const std::vector<int>& nodes)
{
    for (size_t k = 0; k < nodes.size(); ++k)
        ASSERT_TRUE(WriteFile(folder.Path("chg00" + std::to_string(k + 1)),
                              Build(State(int(k), nodes[k]))));
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// What a text XJF export holds: the lines of each block by its head
// ("*RESULTS 12"), the part names and, per result record name, its steps.
struct Xjf
{
    std::map<std::string, std::vector<std::string>> blocks;
    std::vector<std::string> partNames;
    // "*CORVEXVECTOR Displacement" -> (step name, its results blocks "28, 29, 30")
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> steps;

    // The value lines of the results blocks a step lists, in turn.
    std::vector<std::string> Values(const std::string& list) const
    {
        std::vector<std::string> lines;
        std::istringstream in(list);
        std::string number;
        while (std::getline(in, number, ','))
        {
            const auto found = blocks.find("*RESULTS " + std::to_string(std::stoi(number)));
            if (found != blocks.end())
                lines.insert(lines.end(), found->second.begin(), found->second.end());
        }
        return lines;
    }
};

Xjf Read(const std::string& path)
{
    Xjf x;
    std::ifstream in(path);
    std::string line, head, name, stepName;
    while (std::getline(in, line))
    {
        if (line.empty())
        {
            head.clear();
            continue;
        }
        if (line[0] == '*')
        {
            head = line;
            name.clear();
            continue;
        }
        const bool record = head.rfind("*CORVEX", 0) == 0;
        if (line.rfind("%NAME \"", 0) == 0)
        {
            name = line.substr(7, line.size() - 8);
            if (head.rfind("*ELEMENTS", 0) == 0)
                x.partNames.push_back(name);
        }
        else if (record && line.rfind("%STEPNAME \"", 0) == 0)
            stepName = line.substr(11, line.size() - 12);
        else if (record && !name.empty() && line[0] != '%')
            x.steps[head.substr(0, head.find(' ')) + " " + name].emplace_back(stepName, line);
        else if (!head.empty() && line[0] != '%')
            x.blocks[head].push_back(line);
    }
    return x;
}
} // namespace test_program_radioss_mesh_change

using namespace test_program_radioss_mesh_change;

TEST(ProgramRadiossMeshChange, OpenSaysWhereTheMeshChangesAndTheStatesBeforeKeepTheirDisplacement)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("radioss_mesh_change");
    WriteFamily(folder, {8, 8, 10, 10});
    const program_process::Outcome run = program_exports_support::RunOpened(
        folder, "chg001", "", "export datamodelxjf \"run.xjf\", 1, asc\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Count(run.output, kOpenNote), 1u) << run.output;

    const Xjf x = Read(folder.Path("run.xjf"));
    EXPECT_EQ(x.partNames, (std::vector<std::string>{"Part 1 2 3 Name", "7", "1 6"}));
    // t=1 has the first state's mesh: its displacement is the move of 0.5
    // along x; from t=2 on there is none.
    const auto found = x.steps.find("*CORVEXVECTOR Displacement");
    ASSERT_NE(found, x.steps.end()) << program_exports_support::ReadFile(folder.Path("run.xjf"));
    std::vector<std::string> names;
    for (const auto& step : found->second)
        names.push_back(step.first);
    ASSERT_EQ(names, (std::vector<std::string>{"t=0", "t=1"}));
    // one results block per part, each over the part's four nodes
    EXPECT_EQ(x.Values(found->second[1].second), std::vector<std::string>(12, "0.5 0 0"));
}

TEST(ProgramRadiossMeshChange, TheComputedDisplacementAfterTheChangeIsRefusedWithItsCause)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("radioss_mesh_change");
    WriteFamily(folder, {8, 8, 10, 10});
    const struct
    {
        int state;
        const char* refusal; // empty: the fringes are drawn
    } cases[] = {
        {1, ""},
        {2, "No computed Displacement at state \"t=2\": the mesh changes at state \"t=2\" (file "
            "chg003)"},
        {3, "No computed Displacement at state \"t=3\": the mesh changes at state \"t=2\" (file "
            "chg003)"},
    };
    for (const auto& c : cases)
    {
        const std::string image = "state" + std::to_string(c.state) + ".png";
        const program_process::Outcome run = program_exports_support::RunOpened(
            folder, "chg001", "",
            "result fringes \"All Displacement\"\nresult state " + std::to_string(c.state) +
                "\nexport image save \"" + image + "\", png, 200, 150\n");
        // a refused state ends the run as a failed command
        ASSERT_EQ(run.exitCode, c.refusal[0] ? 1 : 0) << run.output;
        const bool drawn = !program_exports_support::ReadFile(folder.Path(image)).empty();
        if (c.refusal[0])
        {
            EXPECT_NE(run.output.find(c.refusal), std::string::npos) << run.output;
            EXPECT_FALSE(drawn) << c.state;
        }
        else
        {
            EXPECT_EQ(run.output.find("No computed Displacement"), std::string::npos) << run.output;
            EXPECT_TRUE(drawn) << run.output;
        }
    }
}

TEST(ProgramRadiossMeshChange, AFamilyOfOneMeshOpensWithoutANote)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("radioss_mesh_change");
    WriteFamily(folder, {8, 8, 8});
    const program_process::Outcome run = program_exports_support::RunOpened(
        folder, "chg001", "", "export datamodelxjf \"run.xjf\", 1, asc\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("The mesh changes"), std::string::npos) << run.output;
    const Xjf x = Read(folder.Path("run.xjf"));
    EXPECT_EQ(x.steps.at("*CORVEXVECTOR Displacement").size(), 3u);
}
