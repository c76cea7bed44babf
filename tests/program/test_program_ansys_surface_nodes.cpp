// Radiation surface elements of an ANSYS archive carry a space node after
// their four corners. The program shows and exports them as the
// quadrilaterals of their corners: every element of the archive is in the
// exported model, and so is every member of the component that holds them.
#include <gtest/gtest.h>

#include "program_exports_support.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace test_program_ansys_surface_nodes
{
using program_exports_support::Block;
using program_exports_support::ReadFile;
using program_exports_support::RunOpened;

// The node ids of node block `k`, in their order.
std::vector<int> NodeIds(const std::string& xjf, int k)
{
    std::vector<int> ids;
    for (const std::string& line : Block(xjf, "*NODES " + std::to_string(k)))
        if (line[0] != '%')
            ids.push_back(std::stoi(line));
    return ids;
}

// One element of an exported element block: the block's shape keyword and
// the element's node ids.
struct Element
{
    std::string shape;
    std::vector<int> nodes;
};

// Every element of every element block, by its id (blocks without ids
// number their elements from 1 in the order of the file: none here do).
std::map<int, Element> Elements(const std::string& xjf)
{
    std::map<int, Element> all;
    for (int b = 1;; b++)
    {
        const std::vector<std::string> block = Block(xjf, "*ELEMENTS " + std::to_string(b));
        if (block.empty())
            break;
        std::vector<int> ids;
        bool withId = false;
        std::string shape;
        for (const std::string& line : block)
        {
            if (line.compare(0, 8, "%NODES #") == 0)
                ids = NodeIds(xjf, std::stoi(line.substr(8)));
            else if (line == "%WITH_ID")
                withId = true;
            else if (line[0] == '%')
            {
                if (line.size() > 1 && line.find(' ') == std::string::npos && line != "%NO_ID" &&
                    line != "%MAP_NODE_INDICES")
                    shape = line;
            }
            else
            {
                std::istringstream in(line);
                int id = (int)all.size() + 1, ix = 0;
                if (withId)
                    in >> id;
                Element e;
                e.shape = shape;
                while (in >> ix)
                    e.nodes.push_back(ix >= 1 && ix <= (int)ids.size() ? ids[(size_t)ix - 1] : -ix);
                all[id] = e;
            }
        }
    }
    return all;
}

// The item count of the set named `name`; -1 when there is none.
int SetItems(const std::string& xjf, const std::string& name)
{
    const size_t at = xjf.find("%NAME \"" + name + "\"");
    const size_t head = at == std::string::npos ? at : xjf.rfind("*SET ", at);
    if (head == std::string::npos)
        return -1;
    for (const std::string& line : Block(xjf, xjf.substr(head, xjf.find('\n', head) - head)))
        if (line.compare(0, 17, "%TOTAL_NUM_ITEMS ") == 0)
            return std::stoi(line.substr(17));
    return -1;
}
} // namespace test_program_ansys_surface_nodes

using namespace test_program_ansys_surface_nodes;

TEST(ProgramAnsysSurfaceNodes, RadiationSurfacesAreTheQuadrilateralsOfTheirCorners)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("ansys_surface_nodes");
    std::ofstream(folder.Path("ErnoRadiation.cdb"), std::ios::binary)
        << ReadFile(corvex_test::DataPath("ansys/ErnoRadiation.cdb"));
    const program_process::Outcome run =
        RunOpened(folder, "ErnoRadiation.cdb", "", "export datamodelxjf \"model.xjf\", 1, asc\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("cannot show"), std::string::npos) << run.output;
    const std::string xjf = ReadFile(folder.Path("model.xjf"));
    const std::map<int, Element> elements = Elements(xjf);
    EXPECT_EQ(elements.size(), 36u) << xjf;
    EXPECT_EQ(SetItems(xjf, "_ELMISC"), 9) << xjf;
    // elements 82 to 90 and their corners, as the archive gives them
    const std::map<int, std::vector<int>> corners = {
        {82, {36, 29, 33, 35}}, {83, {37, 31, 29, 36}}, {84, {25, 26, 31, 37}},
        {85, {29, 30, 34, 33}}, {86, {31, 32, 30, 29}}, {87, {26, 27, 32, 31}},
        {88, {30, 39, 40, 34}}, {89, {32, 38, 39, 30}}, {90, {27, 28, 38, 32}}};
    for (const auto& want : corners)
    {
        SCOPED_TRACE(want.first);
        const auto got = elements.find(want.first);
        ASSERT_NE(got, elements.end()) << xjf;
        EXPECT_EQ(got->second.shape, "%QUADS");
        EXPECT_EQ(got->second.nodes, want.second);
    }
}
