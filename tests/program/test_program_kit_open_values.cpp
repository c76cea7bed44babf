// What the kit's readers make of a file, seen through the program: a
// command file opens it, exports the model as XJF and exits; the test reads
// the exported results back by name, and the program's own output for what
// it was told on the open.
#include <gtest/gtest.h>

#include "program_exports_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace test_program_kit_open_values
{
using program_exports_support::Block;
using program_exports_support::ReadFile;
using program_exports_support::RunOpened;
using program_exports_support::WriteText;

// The layout ("%PER_NODE", "%PER_ELEMENT", ...) and values of the scalar
// result named `name`; the last line of its block numbers its results.
struct Result
{
    std::string layout;
    std::vector<double> values;
};

Result Scalar(const std::string& xjf, const std::string& name)
{
    Result r;
    const size_t at = xjf.find("%NAME \"" + name + "\"");
    const size_t head = at == std::string::npos ? at : xjf.rfind("*CORVEXSCALAR ", at);
    if (head == std::string::npos)
        return r;
    const std::vector<std::string> scalar =
        Block(xjf, xjf.substr(head, xjf.find('\n', head) - head));
    if (scalar.empty())
        return r;
    for (const std::string& line : Block(xjf, "*RESULTS " + scalar.back()))
    {
        if (line.compare(0, 5, "%PER_") == 0)
            r.layout = line.substr(0, line.find(' '));
        else if (line[0] != '%')
            r.values.push_back(std::stod(line));
    }
    return r;
}

// The node ids in the order the model's per-node values follow.
std::vector<int> NodeIds(const std::string& xjf)
{
    std::vector<int> ids;
    for (const std::string& line : Block(xjf, "*NODES 1"))
        if (line[0] != '%')
            ids.push_back(std::stoi(line));
    return ids;
}

// Six nodes and two quadrilaterals on them, one output set.
const char* const kNeutralModel = "   -1\n100\na title\n8.3,\n   -1\n"
                                  "   -1\n403\n"
                                  "1,0,0,46,0,0,0,0,0,0,0,1,0,0.,0\n"
                                  "2,0,0,46,0,0,0,0,0,0,0,0,0,0.,0\n"
                                  "3,0,0,46,0,0,0,0,0,0,0,1,1,0.,0\n"
                                  "4,0,0,46,0,0,0,0,0,0,0,0,1,0.,0\n"
                                  "5,0,0,46,0,0,0,0,0,0,0,1,2,0.,0\n"
                                  "6,0,0,46,0,0,0,0,0,0,0,0,2,0.,0\n"
                                  "   -1\n"
                                  "   -1\n404\n"
                                  "1,124,1,17,4,1,0,0,0,0,0,0,0,0,0,0,0,0\n1,2,4,3,0,0,0,0,0,0\n"
                                  "0,0,0,0,0,0,0,0,0,0\n0.,0.,0.,\n0.,0.,0.,\n0.,0.,0.,\n"
                                  "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"
                                  "2,124,1,17,4,1,0,0,0,0,0,0,0,0,0,0,0,0\n3,4,6,5,0,0,0,0,0,0\n"
                                  "0,0,0,0,0,0,0,0,0,0\n0.,0.,0.,\n0.,0.,0.,\n0.,0.,0.,\n"
                                  "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"
                                  "   -1\n"
                                  "   -1\n450\n1,\nset one\n0,1,\n0,\n0,\n   -1\n";

// One output vector of set 1: id, title, component ids (ten a line),
// entity type, component direction and its "id,value," lines.
std::string NeutralVector(int id, const std::string& title, const std::string& ids, int type,
                          int direction, const std::string& values)
{
    return "1," + std::to_string(id) + ",0,\n" + title + "\n0.,0.,0.,\n" + ids +
           "\n0,0,0,0,0,0,0,0,0,0\n0,0,1," + std::to_string(type) + ",\n0," +
           std::to_string(direction) + ",1,\n" + values + "-1,0.,\n";
}

struct Opened
{
    program_process::Outcome run;
    std::string xjf;
};

Opened OpenAndExport(const std::string& name, const std::string& text)
{
    corvex_test::TempFolder folder("kit_open_values");
    Opened o;
    EXPECT_TRUE(WriteText(folder.Path(name), text));
    o.run = RunOpened(folder, name, "", "export datamodelxjf \"model.xjf\", 1, asc\n");
    o.xjf = ReadFile(folder.Path("model.xjf"));
    return o;
}

bool SkipWithoutDisplay()
{
    if (program_exports_support::HaveDisplay())
        return false;
    if (std::getenv("CI"))
        ADD_FAILURE() << "no X display under CI";
    return true;
}
} // namespace test_program_kit_open_values

using namespace test_program_kit_open_values;

// A universal file with a second mesh after the results opens with the first
// one, and says what it left out.
TEST(ProgramKitOpenValues, SecondMeshOfAUniversalFileIsNamedOnTheOpen)
{
    if (SkipWithoutDisplay())
        GTEST_SKIP() << "no X display";
    auto node = [](int id, const char* xyz) {
        char t[160];
        snprintf(t, sizeof t, "%10d%10d%10d%10d\n%s\n", id, 1, 1, 11, xyz);
        return std::string(t);
    };
    const std::string one = "   1.0000000000000000E+00   0.0000000000000000E+00   0.0000000000000000E+00";
    const std::string two = "   0.0000000000000000E+00   1.0000000000000000E+00   0.0000000000000000E+00";
    const std::string up = "   0.0000000000000000E+00   0.0000000000000000E+00   1.0000000000000000E+00";
    const std::string both = "   1.0000000000000000E+00   1.0000000000000000E+00   0.0000000000000000E+00";
    const std::string mesh1 = "    -1\n  2411\n" + node(1, one.c_str()) + node(2, two.c_str()) +
                              node(3, both.c_str()) + node(4, up.c_str()) + "    -1\n";
    const std::string mesh2 = "    -1\n  2411\n" + node(5, one.c_str()) + node(6, two.c_str()) +
                              node(7, both.c_str()) + node(8, up.c_str()) + "    -1\n";
    const std::string text =
        mesh1 +
        "    -1\n  2412\n         1       111         1         1         7         4\n"
        "         1         2         3         4\n    -1\n"
        "    -1\n  2414\n         1\nTemperature\n         1\nNONE\nNONE\nNONE\nNONE\nNONE\n"
        "         2         1         1         5         2         1\n"
        "         1         0         1         0         1         0         0         0\n"
        "         0         0\n"
        "  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00\n"
        "  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00\n"
        "         1\n  1.10000E+01\n         2\n  1.20000E+01\n"
        "         3\n  1.30000E+01\n         4\n  1.40000E+01\n    -1\n" +
        mesh2 +
        "    -1\n  2412\n         1       111         1         1         7         4\n"
        "         5         6         7         8\n    -1\n";
    const Opened o = OpenAndExport("second_mesh.unv", text);
    EXPECT_EQ(o.run.exitCode, 0) << o.run.output;
    for (const char* said :
         {"Multiple models not supported, dataset 2411 after the results is skipped",
          "Multiple models not supported, dataset 2412 after the results is skipped"})
        EXPECT_NE(o.run.output.find(said), std::string::npos) << said << "\n" << o.run.output;
    // the first model, whole
    std::vector<int> ids = NodeIds(o.xjf);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4})) << o.xjf;
}

// An element vector whose only component id is its own, in slot 1, is a
// per-element result as one with the id in slot 0 is.
TEST(ProgramKitOpenValues, ElementVectorWithItsOwnIdInALaterSlotIsPerElement)
{
    if (SkipWithoutDisplay())
        GTEST_SKIP() << "no X display";
    const std::string text =
        std::string(kNeutralModel) + "   -1\n451\n" +
        NeutralVector(3, "myres", "0,3,0,0,0,0,0,0,0,0", 8, 2, "1,11,\n2,22,\n") +
        NeutralVector(4, "other", "4,0,0,0,0,0,0,0,0,0", 8, 2, "1,5,\n2,6,\n") + "   -1\n";
    const Opened o = OpenAndExport("slot.neu", text);
    ASSERT_EQ(o.run.exitCode, 0) << o.run.output;
    for (const auto& expected : std::map<std::string, std::vector<double>>{
             {"myres", {11, 22}}, {"other", {5, 6}}})
    {
        const Result r = Scalar(o.xjf, expected.first);
        EXPECT_EQ(r.layout, "%PER_ELEMENT") << expected.first << "\n" << o.xjf;
        EXPECT_EQ(r.values, expected.second) << expected.first;
    }
}

// A lone "T2 Velocity" vector without component ids fills the Y component
// of the velocity; the other components stay 0.
TEST(ProgramKitOpenValues, LoneT2VelocityFillsTheYVelocity)
{
    if (SkipWithoutDisplay())
        GTEST_SKIP() << "no X display";
    const std::string text =
        std::string(kNeutralModel) + "   -1\n451\n" +
        NeutralVector(12, "T2 Velocity", "0,0,0,0,0,0,0,0,0,0", 7, 0,
                      "1,10,\n2,20,\n3,30,\n4,40,\n5,50,\n6,60,\n") +
        "   -1\n";
    const Opened o = OpenAndExport("t2.neu", text);
    ASSERT_EQ(o.run.exitCode, 0) << o.run.output;
    const std::vector<int> ids = NodeIds(o.xjf);
    ASSERT_EQ(ids.size(), 6u) << o.xjf;
    for (const char* name :
         {"X Velocity", "Y Velocity", "Z Velocity", "RX Velocity", "RY Velocity", "RZ Velocity"})
    {
        const Result r = Scalar(o.xjf, name);
        EXPECT_EQ(r.layout, "%PER_NODE") << name << "\n" << o.xjf;
        std::vector<double> expected;
        for (int id : ids)
            expected.push_back(std::string(name) == "Y Velocity" ? 10.0 * id : 0.0);
        EXPECT_EQ(r.values, expected) << name;
    }
}
