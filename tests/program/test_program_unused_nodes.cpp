// Nodes no element names are still part of the model: a user asks for their
// values and finds them in the exported database. Two models that have such
// nodes, a d3plot from the tests' writer and an ABAQUS deck, are opened by
// the program and written as text XJF.
#include <gtest/gtest.h>

#include "program_process.h"
#include "readers/D3plotWriter.h"

#include "corvex_test_env.h"

#include <QImage>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace test_program_unused_nodes
{
// The rows of the *NODES blocks (ID and coordinates, or coordinates only
// where the model has no node IDs) and of each per-node result block.
using Rows = std::vector<std::vector<float>>;
struct XjfNodes
{
    Rows nodes;
    std::vector<Rows> perNode;
};

XjfNodes ReadXjfNodes(const std::string& path)
{
    XjfNodes x;
    std::ifstream in(path);
    std::string line, block;
    bool perNode = false;
    while (std::getline(in, line))
    {
        if (line.empty())
        {
            block.clear();
            continue;
        }
        if (line[0] == '*')
        {
            block = line.substr(0, line.find(' '));
            perNode = false;
            continue;
        }
        if (line[0] == '%')
        {
            if (block == "*RESULTS" && line.rfind("%PER_NODE ", 0) == 0)
            {
                perNode = true;
                x.perNode.emplace_back();
            }
            continue;
        }
        std::istringstream fields(line);
        std::vector<float> row;
        float v = 0.0f;
        while (fields >> v)
            row.push_back(v);
        if (block == "*NODES")
            x.nodes.push_back(row);
        else if (block == "*RESULTS" && perNode)
            x.perNode.back().push_back(row);
    }
    return x;
}

// Opens the file in the program (after the given command lines) and writes
// its database as text XJF into the folder.
XjfNodes ExportNodes(const corvex_test::TempFolder& folder, const std::string& path,
                     const std::string& before, std::string* output)
{
    const std::string xjf = folder.Path("model.xjf");
    std::remove(xjf.c_str());
    const std::string commands = folder.Path("nodes.pxc");
    std::ofstream(commands) << "exitonerror on\n"
                            << before << "project new\ndatabase add \"" << path
                            << "\"\ncase database \"" << path.substr(path.rfind('/') + 1)
                            << "\"\nexport datamodelxjf \"" << xjf << "\", 1, asc\nexit\n";
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(commands)});
    *output = run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return ReadXjfNodes(xjf);
}

TEST(ProgramUnusedNodes, D3plotNodesNoShellNamesKeepTheirValues)
{
    using namespace d3plot_writer;
    // Eight nodes along a strip; the two shells name the first six.
    Model m;
    m.title = "STRIP 8";
    m.numnp = 8;
    for (int i = 0; i < m.numnp; ++i)
    {
        m.xyz.push_back(float(i / 2));
        m.xyz.push_back(float(i % 2));
        m.xyz.push_back(0.0f);
    }
    m.it = 1;
    m.iu = 1;
    m.shells = {{1, 2, 4, 3, 1}, {3, 4, 6, 5, 1}};
    m.ioshl1 = m.ioshl2 = m.ioshl3 = m.ioshl4 = 1000;
    m.maxint = 3;
    m.nv2d = 3 * 7 + 12;
    std::vector<Word> words = HeadWords(m);
    AppendState(m, words, 0, 0.0f);
    AppendState(m, words, 1, 0.5f);

    corvex_test::TempFolder folder("unusednodes_d3plot");
    const std::string base = folder.Path("d3plot");
    ASSERT_TRUE(WriteFamily(base, Split(words, m.title, {{"", 0}}), 0, false));
    std::string output;
    const XjfNodes x = ExportNodes(folder, base, "internal lsdyna legacy on\n", &output);

    // The writer gives no node IDs: each row is told by its coordinates,
    // which differ from node to node.
    ASSERT_EQ(x.nodes.size(), 8u) << output;
    std::vector<int> file; // file node index of each exported row
    for (const auto& row : x.nodes)
    {
        ASSERT_EQ(row.size(), 3u);
        int at = -1;
        for (int i = 0; i < m.numnp; ++i)
            if (row[0] == m.xyz[3 * i] && row[1] == m.xyz[3 * i + 1] && row[2] == m.xyz[3 * i + 2])
                at = i;
        ASSERT_GE(at, 0);
        file.push_back(at);
    }
    EXPECT_EQ(std::set<int>(file.begin(), file.end()), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Every per-node block has a value for each of the eight nodes, and the
    // temperatures of both states (state word 1 + i for node i, after the
    // time word) reach the rows of the nodes no shell names.
    ASSERT_FALSE(x.perNode.empty()) << output;
    int temperatures = 0;
    for (const Rows& block : x.perNode)
    {
        ASSERT_EQ(block.size(), 8u);
        for (int k = 0; k < 2; ++k)
        {
            bool all = true;
            for (size_t r = 0; r < block.size(); ++r)
                all = all && block[r].size() == 1 && block[r][0] == StateValue(k, 1 + file[r]);
            temperatures += all ? 1 : 0;
        }
    }
    EXPECT_EQ(temperatures, 2);
}

TEST(ProgramUnusedNodes, DeckNodeNoElementNamesIsExported)
{
    corvex_test::TempFolder folder("unusednodes_inp");
    const std::string path = folder.Path("plate.inp");
    // One quadrilateral over nodes 1..4; node 9 stands apart.
    std::ofstream(path) << "*HEADING\nplate with a loose node\n"
                        << "*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 1., 1., 0.\n"
                        << "4, 0., 1., 0.\n9, 5., 6., 7.\n"
                        << "*ELEMENT, TYPE=CPS4, ELSET=PLATE\n1, 1, 2, 3, 4\n";
    std::string output;
    const XjfNodes x = ExportNodes(folder, path, "", &output);
    ASSERT_EQ(x.nodes.size(), 5u) << output;
    std::map<int, std::vector<float>> byID;
    for (const auto& row : x.nodes)
    {
        ASSERT_EQ(row.size(), 4u);
        byID[int(row[0])] = {row[1], row[2], row[3]};
    }
    EXPECT_EQ(byID.size(), 5u);
    ASSERT_EQ(byID.count(9), 1u);
    EXPECT_EQ(byID[9], (std::vector<float>{5.0f, 6.0f, 7.0f}));
    EXPECT_EQ(byID[3], (std::vector<float>{1.0f, 1.0f, 0.0f}));
}

// Drawn as points, a part shows the nodes its faces use: a loose node at the
// middle of a square plate leaves the middle of the picture empty while the
// plate's corners are drawn.
TEST(ProgramUnusedNodes, PointsStyleLeavesTheLooseNodeUndrawn)
{
    corvex_test::TempFolder folder("unusednodes_points");
    std::ofstream(folder.Path("plate.inp"))
        << "*NODE\n1, 0., 0., 0.\n2, 2., 0., 0.\n3, 2., 2., 0.\n4, 0., 2., 0.\n9, 1., 1., 0.\n"
        << "*ELEMENT, TYPE=CPS4, ELSET=PLATE\n1, 1, 2, 3, 4\n";
    std::ofstream(folder.Path("points.pxc"))
        << "suppresserrordialog on\nexitonerror on\nproject new\ndatabase add \"plate.inp\"\n"
           "case database \"plate.inp\"\npart drawstyle points | all\nview viewfrom 0 0 1\n"
           // The navigation cube off: in 160 by 120 it covers the middle.
           "view navcube off\n"
           "export image save \"points.png\", png, 160, 120\nexit\n";
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("points.pxc"))});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const QImage image(QString::fromStdString(folder.Path("points.png")));
    ASSERT_FALSE(image.isNull()) << run.output;
    const QRgb background = image.pixel(0, 0);
    int drawn = 0, middle = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
            {
                ++drawn;
                if (std::abs(x - image.width() / 2) < 12 && std::abs(y - image.height() / 2) < 12)
                    ++middle;
            }
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(middle, 0);
}
} // namespace test_program_unused_nodes
