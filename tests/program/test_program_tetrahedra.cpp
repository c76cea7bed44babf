// Three tetrahedra in a row as a user meets them in a command file: a cut
// plane made before "set mode visible" cuts only the elements of the
// visible sets afterwards, as one made after the switch does, and the whole
// model again when the mode goes back; and the scalar filter hides elements
// from the picture, not from the first-order polygon model an XJF export
// writes, which keeps every element face.
#include <gtest/gtest.h>

#include "program_exports_support.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace test_program_tetrahedra
{
// Separate tetrahedra at x = 0, 2 and 4; the set "Outer" holds the first
// and the last, the scalar X is the node's x. The plane z = 0.25 cuts each
// in a triangle.
const char* const kThreeTets =
    "*XJF-1.00\n\n*NODES 1\n"
    "0 0 0\n1 0 0\n0 1 0\n0 0 1\n"
    "2 0 0\n3 0 0\n2 1 0\n2 0 1\n"
    "4 0 0\n5 0 0\n4 1 0\n4 0 1\n\n"
    "*ELEMENTS 1\n%NODES #1\n%NAME \"Tets\"\n%NO_ID\n%MAP_NODE_INDICES\n%PART_ID 1\n"
    "%TETRAHEDRONS\n1 2 3 4\n5 6 7 8\n9 10 11 12\n\n"
    "*SET 1\n%NAME \"Outer\"\n%SET_ID 1\n%GEOMETRY_ID 1\n%TOTAL_NUM_ITEMS 2\n%ELEMENT_SET\n"
    "%MAP_ITEM_INDICES\n%BLOCK #1\n1\n3\n\n"
    "*RESULTS 1\n%NO_ID\n%DIMENSION 1\n%PER_NODE #1\n"
    "0\n1\n0\n0\n2\n3\n2\n2\n4\n5\n4\n4\n\n"
    "*CORVEXGEOMETRY 1\n%STEP 1\n%STEPNAME \"Step : 1\"\n%GEOMETRY_ID 1\n%ELEMENTS\n1\n\n"
    "*CORVEXSTATEINFO 1\n%STATE_ID 1\n%STEP 1\n%STATE_NAME \"Step : 1\"\n%REF_TIME\n\n"
    "*CORVEXSCALAR 1\n%NAME \"X\"\n%RESULT_ID #1\n%STEP 1\n%STEPNAME \"Step : 1\"\n1\n\n";

class ProgramTetrahedra : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (!program_exports_support::HaveDisplay())
        {
            if (std::getenv("CI"))
                FAIL() << "no X display under CI";
            GTEST_SKIP() << "no X display";
        }
        std::ofstream(m_folder.Path("tets.xjf")) << kThreeTets;
    }
    program_process::Outcome Run(const std::string& commands)
    {
        return program_exports_support::RunOpened(m_folder, "tets.xjf", "", commands);
    }
    QImage Picture(const char* file) const
    {
        return QImage(QString::fromStdString(m_folder.Path(file)))
            .convertToFormat(QImage::Format_RGB32);
    }

    corvex_test::TempFolder m_folder{"program_tetrahedra"};
};

// The "Num. polygons:" figures of the run's "cutplane info" lines, in order.
std::vector<int> PolygonCounts(const std::string& output)
{
    std::vector<int> counts;
    const std::regex line("Num\\. polygons:(\\d+)");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line);
         it != std::sregex_iterator(); ++it)
        counts.push_back(std::stoi((*it)[1].str()));
    return counts;
}

TEST_F(ProgramTetrahedra, ACutPlaneMadeBeforeTheSetModeFollowsIt)
{
    const program_process::Outcome run = Run("cutplane new\n"
                                             "cutplane point 0 0 0.25\n"
                                             "cutplane normal 0 0 1\n"
                                             "cutplane info\n"
                                             "set showall\n"
                                             "set mode visible\n"
                                             "cutplane info\n"
                                             // The same plane made after the switch.
                                             "cutplane new\n"
                                             "cutplane point 0 0 0.25\n"
                                             "cutplane normal 0 0 1\n"
                                             "cutplane info\n"
                                             "set mode wholemodel\n"
                                             "cutplane info\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(PolygonCounts(run.output), (std::vector<int>{3, 2, 2, 3})) << run.output;
}

// Element lines of the text file's *ELEMENTS blocks, and whether every
// group is one of triangles.
struct Elements
{
    int lines = 0;
    bool trianglesOnly = true;
};

Elements CountElements(const std::string& text)
{
    Elements found;
    std::istringstream in(text);
    std::string line;
    bool inside = false;
    const char* const header[] = {"%NAME", "%NODES", "%NO_ID", "%MAP_", "%PART_ID"};
    while (std::getline(in, line))
    {
        if (line.empty())
            continue;
        if (line[0] == '*')
            inside = line.rfind("*ELEMENTS", 0) == 0;
        else if (inside && line[0] == '%' &&
                 std::none_of(std::begin(header), std::end(header),
                              [&](const char* h) { return line.rfind(h, 0) == 0; }))
            found.trianglesOnly = found.trianglesOnly && line.rfind("%TRIANGLES", 0) == 0;
        else if (inside && line[0] >= '0' && line[0] <= '9')
            ++found.lines;
    }
    return found;
}

// Saturated pixels right of x: the fringes, not the legend left of them.
int ColouredFrom(const QImage& image, int fromX)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = fromX; x < image.width(); ++x)
        {
            const QRgb c = image.pixel(x, y);
            const int hi = std::max({qRed(c), qGreen(c), qBlue(c)});
            const int lo = std::min({qRed(c), qGreen(c), qBlue(c)});
            n += hi - lo > 100;
        }
    return n;
}

TEST_F(ProgramTetrahedra, TheFirstOrderModelOfAFilteredViewKeepsEveryElementFace)
{
    // Polygon model on, first order nodes only on.
    const std::string exportArguments = ", asc, off, on, off, off, off, 0, 0, on\n";
    const program_process::Outcome run =
        Run("view navcube off\n"
            "view infobox off\n"
            "result fringes X\n"
            "export image save \"all.png\", png, 320, 240\n"
            "export xjf \"all.xjf\"" +
            exportArguments +
            // The first tetrahedron's values lie below the range.
            "scalar filtering on\n"
            "scalar filterrange 1.5 5.5\n"
            "export image save \"filtered.png\", png, 320, 240\n"
            "export xjf \"filtered.xjf\"" +
            exportArguments);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // The filter shows in the picture.
    const QImage all = Picture("all.png");
    const QImage filtered = Picture("filtered.png");
    ASSERT_FALSE(all.isNull() || filtered.isNull()) << run.output;
    EXPECT_LT(ColouredFrom(filtered, 100), ColouredFrom(all, 100) * 9 / 10);

    // Four triangles per tetrahedron, filtered or not.
    for (const char* file : {"all.xjf", "filtered.xjf"})
    {
        SCOPED_TRACE(file);
        const Elements elements =
            CountElements(program_exports_support::ReadFile(m_folder.Path(file)));
        EXPECT_EQ(elements.lines, 12);
        EXPECT_TRUE(elements.trianglesOnly);
    }
}
// The "#items" figure of the named set in the last "set list" of the run.
int SetItems(const std::string& output, const std::string& name)
{
    int items = -1;
    const std::regex line("\"" + name + "\", item type element, #items (-?\\d+)");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line);
         it != std::sregex_iterator(); ++it)
        items = std::stoi((*it)[1].str());
    return items;
}

TEST_F(ProgramTetrahedra, AllInViewTakesTheElementsTheViewShows)
{
    const program_process::Outcome run =
        Run("view viewfrom 0 0 1\n"
            "export image save \"whole.png\", png, 320, 240\n"
            "set new \"Seen\"\n"
            "set addallinview\n"
            "set list\n"
            // Zoomed on the middle tetrahedron: only it leaves the set.
            "view lookat 2.5 0.5 8, 2.5 0.5 0, 0 1 0, 3\n"
            "export image save \"middle.png\", png, 320, 240\n"
            "set removeallinview\n"
            "set list\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string afterAdd = run.output.substr(0, run.output.find("middle.png"));
    EXPECT_EQ(SetItems(afterAdd, "Seen"), 3) << run.output;
    EXPECT_EQ(SetItems(run.output, "Seen"), 2) << run.output;
    EXPECT_NE(run.output.find("All elements in view removed from set \"Seen\""), std::string::npos)
        << run.output;

    // A parallel projection sees a box, not a frustum widening with depth.
    const program_process::Outcome parallel =
        Run("view perspective off\n"
            "view lookat 2.5 0.5 8, 2.5 0.5 0, 0 1 0, 3\n"
            "export image save \"parallel.png\", png, 320, 240\n"
            "set new \"Parallel\"\n"
            "set addallinview\n"
            "set list\n");
    ASSERT_EQ(parallel.exitCode, 0) << parallel.output;
    EXPECT_EQ(SetItems(parallel.output, "Parallel"), 1) << parallel.output;
}

TEST_F(ProgramTetrahedra, AnIsoVolumeFollowsTheSetMode)
{
    // The whole range of X: every element lies inside the iso-volume.
    const program_process::Outcome run = Run("result fringes X\n"
                                             "view viewfrom 0 0 1\n"
                                             "view navcube off\n"
                                             "view legends off\n"
                                             "view infobox off\n"
                                             "part hideall\n"
                                             "set showall\n"
                                             // Showing sets turns the visible mode on.
                                             "set mode wholemodel\n"
                                             "isovolume new\n"
                                             "isovolume compute X\n"
                                             "isovolume minvalue -1\n"
                                             "isovolume maxvalue 6\n"
                                             "export image save \"whole.png\", png, 320, 240\n"
                                             "set mode visible\n"
                                             "export image save \"visible.png\", png, 320, 240\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const QImage whole = Picture("whole.png");
    const QImage visible = Picture("visible.png");
    ASSERT_FALSE(whole.isNull() || visible.isNull()) << run.output;
    const int all = ColouredFrom(whole, 0);
    ASSERT_GT(all, 300) << run.output;
    // "Outer" holds two of the three tetrahedra.
    EXPECT_GT(ColouredFrom(visible, 0), all / 2);
    EXPECT_LT(ColouredFrom(visible, 0), all * 4 / 5);
}
} // namespace test_program_tetrahedra
