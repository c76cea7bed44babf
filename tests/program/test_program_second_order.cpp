// Gmsh's default second-order meshes (27-node bricks, 9-node
// quadrilaterals) as a user opens them: every element reaches the model, in
// the form of the engine's nearest type, with its corners and edge nodes in
// the engine's order. The decks are Gmsh's own (tests/data/gmsh-order2); the
// 20-node and 8-node decks of the same meshes are the reference.
#include <gtest/gtest.h>

#include "program_process.h"

#include "corvex_test_env.h"

#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace test_program_second_order
{
using Point = std::array<double, 3>;

// The nodes (by position, 1-based) and the elements of one block of a text
// XJF export.
struct Model
{
    std::vector<Point> nodes;
    std::string elementBlock;                 // e.g. "%HEXAHEDRONS_20"
    std::map<int, std::vector<int>> elements; // element ID -> node positions
};

Model ReadXjf(const std::string& path)
{
    Model m;
    std::ifstream in(path);
    std::string line, block;
    bool elements = false;
    while (std::getline(in, line))
    {
        if (line.empty())
        {
            block.clear();
            elements = false;
            continue;
        }
        if (line[0] == '*')
        {
            block = line.substr(0, line.find(' '));
            continue;
        }
        if (line[0] == '%')
        {
            if (block == "*ELEMENTS" &&
                (line.rfind("%HEXAHEDRONS", 0) == 0 || line.rfind("%QUADS", 0) == 0))
            {
                m.elementBlock = line;
                elements = true;
            }
            continue;
        }
        std::istringstream values(line);
        if (block == "*NODES")
        {
            int id = 0;
            Point p{};
            if (values >> id >> p[0] >> p[1] >> p[2])
                m.nodes.push_back(p);
        }
        else if (block == "*ELEMENTS" && elements)
        {
            int id = 0, node = 0;
            values >> id;
            while (values >> node)
                m.elements[id].push_back(node);
        }
    }
    return m;
}

Model Export(const corvex_test::TempFolder& folder, const char* deck, std::string* output)
{
    const std::string path = corvex_test::DataPath((std::string("gmsh-order2/") + deck).c_str());
    const std::string xjf = folder.Path(std::string(deck) + ".xjf");
    const std::string commands = folder.Path("export.pxc");
    std::ofstream(commands)
        << "suppresserrordialog on\nexitonerror on\nproject new\ndatabase add \"" << path
        << "\"\ncase activeselect\ncase database \"" << deck
        << "\"\npart select \"Part 1\"\npart info\nset list\nexport xjf \"" << xjf
        << "\", asc\nexit\n";
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(commands)});
    *output = run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return ReadXjf(xjf);
}

// The area of the default cut plane (through the model's centre) of a deck,
// from the cut-plane area curve's exported value; negative when there is none.
double CutArea(const corvex_test::TempFolder& folder, const char* deck, std::string* output)
{
    const std::string path = corvex_test::DataPath((std::string("gmsh-order2/") + deck).c_str());
    const std::string area = folder.Path(std::string(deck) + ".area.txt");
    const std::string commands = folder.Path("area.pxc");
    std::ofstream(commands)
        << "suppresserrordialog on\nexitonerror on\nproject new\ndatabase add \"" << path
        << "\"\ncase activeselect\ncase database \"" << deck
        << "\"\ncutplane new\nplot new Area\ncurve new A, cutplanearea\n"
           "plot select Area\nplot exportdata \""
        << area << "\", , txt, {tab}\nexit\n";
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(commands)});
    *output = run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(area);
    double x = 0.0, y = -1.0;
    return in >> x >> y ? y : -1.0;
}

Point At(const Model& m, int position)
{
    return position >= 1 && position <= int(m.nodes.size()) ? m.nodes[size_t(position - 1)]
                                                            : Point{1e30, 1e30, 1e30};
}

double Distance(const Point& a, const Point& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// Volume sign of a brick from its corners: positive when the bottom ring
// 0-1-2-3 turns counter-clockwise seen from the top ring, the engine's order.
double CornerOrientation(const Model& m, const std::vector<int>& e)
{
    const Point o = At(m, e[0]), a = At(m, e[1]), b = At(m, e[3]), c = At(m, e[4]);
    const double u[3] = {a[0] - o[0], a[1] - o[1], a[2] - o[2]};
    const double v[3] = {b[0] - o[0], b[1] - o[1], b[2] - o[2]};
    const double w[3] = {c[0] - o[0], c[1] - o[1], c[2] - o[2]};
    return (u[1] * v[2] - u[2] * v[1]) * w[0] + (u[2] * v[0] - u[0] * v[2]) * w[1] +
           (u[0] * v[1] - u[1] * v[0]) * w[2];
}

void ExpectSameNodes(const Model& got, const Model& reference, size_t count)
{
    ASSERT_EQ(got.elements.size(), reference.elements.size());
    for (const auto& entry : reference.elements)
    {
        const auto found = got.elements.find(entry.first);
        ASSERT_NE(found, got.elements.end()) << "element " << entry.first;
        ASSERT_GE(found->second.size(), count);
        for (size_t k = 0; k < count; ++k)
            EXPECT_LT(Distance(At(got, found->second[k]), At(reference, entry.second[k])), 1e-6)
                << "element " << entry.first << " node " << k;
    }
}
} // namespace test_program_second_order

using namespace test_program_second_order;

TEST(ProgramSecondOrder, TwentySevenNodeBricksAreShownAsTheirTwentyNodeForm)
{
    corvex_test::TempFolder folder("secondorder");
    std::string said, reference;
    const Model bricks = Export(folder, "hex27.inp", &said);
    const Model twenty = Export(folder, "hex20.inp", &reference);
    EXPECT_EQ(said.find("node layout the program cannot show"), std::string::npos) << said;
    EXPECT_EQ(bricks.elementBlock, "%HEXAHEDRONS_20");
    ASSERT_FALSE(bricks.elements.empty()) << said;
    // Every node stays, the face and body centres with the others.
    EXPECT_GT(bricks.nodes.size(), twenty.nodes.size());
    // The part and its element set count what the model holds.
    const std::string count = std::to_string(bricks.elements.size());
    EXPECT_NE(said.find("Num elements:" + count + "\n"), std::string::npos) << said;
    EXPECT_NE(said.find("Element type:Hexahedron_20"), std::string::npos) << said;
    EXPECT_NE(said.find("item type element, #items " + count), std::string::npos) << said;
    for (const auto& entry : bricks.elements)
    {
        ASSERT_EQ(entry.second.size(), 20u);
        EXPECT_GT(CornerOrientation(bricks, entry.second), 0.0) << "element " << entry.first;
    }
    // Corners and edge nodes where the 20-node deck of the same mesh has them.
    ExpectSameNodes(bricks, twenty, 20);
    // A cut through the bricks is the 20-node form's cut.
    std::string cut, cutReference;
    const double area = CutArea(folder, "hex27.inp", &cut);
    const double referenceArea = CutArea(folder, "hex20.inp", &cutReference);
    EXPECT_GT(referenceArea, 0.0) << cutReference;
    EXPECT_NEAR(area, referenceArea, 1e-6) << cut;
}

TEST(ProgramSecondOrder, NineNodeQuadrilateralsAreTheEnginesQuadNine)
{
    corvex_test::TempFolder folder("secondorder");
    std::string said, reference;
    const Model quads = Export(folder, "quad9.inp", &said);
    const Model eight = Export(folder, "quad8.inp", &reference);
    EXPECT_EQ(said.find("node layout the program cannot show"), std::string::npos) << said;
    EXPECT_EQ(quads.elementBlock, "%QUADS_9");
    ASSERT_FALSE(quads.elements.empty()) << said;
    ExpectSameNodes(quads, eight, 8);
    // The ninth node is the centre of its corners.
    for (const auto& entry : quads.elements)
    {
        ASSERT_EQ(entry.second.size(), 9u);
        Point centre{};
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 3; ++c)
                centre[size_t(c)] += At(quads, entry.second[size_t(k)])[size_t(c)] / 4.0;
        EXPECT_LT(Distance(At(quads, entry.second[8]), centre), 1e-6) << "element " << entry.first;
    }
}
