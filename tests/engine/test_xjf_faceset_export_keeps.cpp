// The face-set export writes beside the file it is named: a write that
// fails part way (a full disk) leaves the file that stood at the name, the
// user's older one, byte for byte, and no temporary.
#include "XJOIFS.h"
#include "XJOVectorArrays.h"
#include "XJOXJFFaceSetBlock.h"

#include "common/corvex_file_size_limit.h"
#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace test_xjf_faceset_export_keeps
{

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(XjfFaceSetExport, AFailedWriteLeavesTheOlderFileAtTheName)
{
    // A strip of triangles whose text is far past the limit below.
    const int numNodes = 400;
    XJIFS ifs;
    ASSERT_TRUE(ifs.Allocate(numNodes - 2, 3 * (numNodes - 2), false, 0, false, true, false));
    for (int i = 0; i + 2 < numNodes; ++i)
    {
        const int triangle[3] = {i, i + 1, i + 2};
        ASSERT_TRUE(ifs.AddPolygon(triangle, 3, -1));
    }
    ifs.SetNumNodesPerPolygon(3);
    XJVectorArray xyz;
    for (int i = 0; i < numNodes; ++i)
        xyz.SetGrow(i, XJVector(static_cast<float>(i / 2), static_cast<float>(i % 2), 0.0f));

    corvex_test::TempFolder folder("xjf_faceset_keeps_");
    const std::string path = folder.Path("faces.xjf");
    const std::string older(3000, 'o');
    for (bool binary : {false, true})
    {
        SCOPED_TRACE(binary ? "binary" : "text");
        std::ofstream(path, std::ios::binary) << older;
        bool exported = true;
        {
            corvex_test::FileSizeLimit limit(1024);
            exported = XJIFSExportXJF(ifs, nullptr, path.c_str(), &xyz, binary);
        }
        EXPECT_FALSE(exported);
        EXPECT_TRUE(Read(path) == older) << "the older file was not kept";
        EXPECT_EQ(corvex_test::FolderEntries(folder.Dir()), std::set<std::string>{"faces.xjf"});
    }
    // Without the limit the same export takes the name.
    ASSERT_TRUE(XJIFSExportXJF(ifs, nullptr, path.c_str(), &xyz, false));
    EXPECT_EQ(Read(path).substr(0, 4), "*XJF");
}

} // namespace test_xjf_faceset_export_keeps
