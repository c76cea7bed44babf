// A cut plane's regular grid on screen: lines join valid neighbours only,
// vectors start at valid points in their colour, labels show the values
// that pass the scalar filter.
#include "gl_draw_fixture.h"

#include "XJOCutPlanePartAttributes.h"
#include "XJODerivedObjects.h"
#include "XJODataPartResults.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOFrameSetSettings.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOPartVectorResult.h"
#include "XJORef.h"
#include "XJOVectorArrays.h"

namespace test_gl_cut_plane_grid
{

using gl_test_util::ReadPixel;

const int kSize = 64;

// Window pixel of a point of the [-1, 1]^2 scene.
int Pixel(float c)
{
    return int((c + 1.0f) * 0.5f * float(kSize));
}

// Whether any pixel within one of (x, y) has the colour.
bool AnyNear(int x, int y, int r, int g, int b)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (gl_test_util::NearColour(ReadPixel(x + dx, y + dy), r, g, b, 8))
                return true;
    return false;
}

int CountNot(int x0, int y0, int x1, int y1, int r, int g, int b)
{
    return gl_test_util::CountOtherPixels(x0, y0, x1, y1, r, g, b);
}

class GlCutPlaneGrid : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        SwitchOffEngineThreads();
        ASSERT_NO_FATAL_FAILURE(OpenScene(kSize));
        m_dc.SetSceneSize(2.0f);
        // 3 x 3 points at -0.5, 0, 0.5; the corner (2, 2) is not covered.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
            {
                const int k = j * 3 + i;
                m_grid.m_pPoints[k] = XJVector(-0.5f + 0.5f * float(i), -0.5f + 0.5f * float(j), 0);
                m_grid.m_pValid[k] = k != 8;
                m_grid.m_pScalars[k] = float(k);
                m_grid.m_pVectors[k] = XJVector(0.3f, 0.0f, 0.0f);
            }
        m_attributes.SetDefaults(0);
        m_attributes.m_bShowGridLines = false;
        m_attributes.m_bShowGridVectors = false;
        m_attributes.m_bShowGridLabels = false;
        m_vectors.SetAutoScale(false);
        m_vectors.SetScaleFactor(1.0f);
        m_vectors.SetVectorType(0);
        m_vectors.SetArrowSize(0.02f);
        m_vectors.SetColor(XJColor(255, 0, 0));
    }

    void Clear(float grey)
    {
        glClearColor(grey, grey, grey, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    void Draw(const XJScalarSettings* scalars = nullptr)
    {
        m_grid.Draw(&m_dc, nullptr, m_attributes, 1.0f, &m_vectors, scalars, nullptr);
        glFinish();
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    XJCutPlaneGrid m_grid{3, 3, true, true};
    XJCutPlanePartAttributes m_attributes;
    XJVectorSettings m_vectors;
};

TEST_F(GlCutPlaneGrid, LinesJoinOnlyValidNeighbours)
{
    ASSERT_TRUE(m_grid.IsComplete());
    m_attributes.m_bShowGridLines = true;
    Clear(1.0f);
    ASSERT_NO_FATAL_FAILURE(Draw());
    // The view's mesh colour, black, between valid neighbours.
    EXPECT_TRUE(AnyNear(Pixel(-0.25f), Pixel(-0.5f), 0, 0, 0));
    EXPECT_TRUE(AnyNear(Pixel(0.5f), Pixel(-0.25f), 0, 0, 0));
    EXPECT_TRUE(AnyNear(Pixel(-0.25f), Pixel(0.5f), 0, 0, 0));
    // Nothing toward the invalid corner (0.5, 0.5).
    EXPECT_EQ(CountNot(Pixel(0.3f), Pixel(0.46f), Pixel(0.45f), Pixel(0.54f), 255, 255, 255), 0);
    EXPECT_EQ(CountNot(Pixel(0.46f), Pixel(0.3f), Pixel(0.54f), Pixel(0.45f), 255, 255, 255), 0);
    // Nothing outside the grid, and nothing at all with the flag off.
    EXPECT_EQ(CountNot(0, 0, kSize - 1, Pixel(-0.6f), 255, 255, 255), 0);
    m_attributes.m_bShowGridLines = false;
    Clear(1.0f);
    ASSERT_NO_FATAL_FAILURE(Draw());
    EXPECT_EQ(CountNot(0, 0, kSize - 1, kSize - 1, 255, 255, 255), 0);
}

TEST_F(GlCutPlaneGrid, VectorsStartAtValidPointsInTheirColour)
{
    m_attributes.m_bShowGridVectors = true;
    Clear(0.0f);
    ASSERT_NO_FATAL_FAILURE(Draw());
    // From (0, 0) along x by 0.3: red right of the point, not left of it.
    EXPECT_TRUE(AnyNear(Pixel(0.15f), Pixel(0.0f), 255, 0, 0));
    EXPECT_EQ(CountNot(Pixel(-0.15f), Pixel(-0.05f), Pixel(-0.05f), Pixel(0.05f), 0, 0, 0), 0);
    // The invalid corner (0.5, 0.5) draws none; the valid (0.5, 0) does.
    EXPECT_EQ(CountNot(Pixel(0.6f), Pixel(0.45f), Pixel(0.75f), Pixel(0.55f), 0, 0, 0), 0);
    EXPECT_GT(CountNot(Pixel(0.6f), Pixel(-0.05f), Pixel(0.75f), Pixel(0.05f), 0, 0, 0), 0);
}

TEST_F(GlCutPlaneGrid, LabelsShowTheValuesThatPassTheFilter)
{
    m_attributes.m_bShowGridLabels = true;
    Clear(0.0f);
    ASSERT_NO_FATAL_FAILURE(Draw());
    const int all = CountNot(0, 0, kSize - 1, kSize - 1, 0, 0, 0);
    EXPECT_GT(all, 0);

    // Only the values 0..1 pass: the labels of the lowest row's first two.
    XJScalarSettings scalars;
    scalars.SetFilter(true);
    scalars.SetVisibleRange(0.0f, 1.0f);
    Clear(0.0f);
    ASSERT_NO_FATAL_FAILURE(Draw(&scalars));
    const int filtered = CountNot(0, 0, kSize - 1, kSize - 1, 0, 0, 0);
    EXPECT_GT(filtered, 0);
    EXPECT_LT(filtered, all);
    EXPECT_EQ(CountNot(0, Pixel(-0.2f), kSize - 1, kSize - 1, 0, 0, 0), 0);

    // Inverted: everything but those two.
    scalars.SetInvertedFiltering(true);
    Clear(0.0f);
    ASSERT_NO_FATAL_FAILURE(Draw(&scalars));
    EXPECT_GT(CountNot(0, Pixel(-0.2f), kSize - 1, kSize - 1, 0, 0, 0), 0);
}

// The display cut plane draws its grid as its attributes ask; without
// attributes only its parts.
TEST_F(GlCutPlaneGrid, DisplayCutPlaneDrawsItsGridByItsAttributes)
{
    XJDisplayCutPlane display;
    auto* grid = new XJCutPlaneGrid(2, 1, false, false);
    grid->m_pPoints[0] = XJVector(-0.5f, 0.0f, 0.0f);
    grid->m_pPoints[1] = XJVector(0.5f, 0.0f, 0.0f);
    grid->m_pValid[0] = grid->m_pValid[1] = true;
    display.SetGrid(grid);
    m_attributes.m_bShowGridLines = true;
    Clear(1.0f);
    display.Draw(&m_dc, nullptr, false, nullptr);
    glFinish();
    EXPECT_EQ(CountNot(0, 0, kSize - 1, kSize - 1, 255, 255, 255), 0);
    display.Draw(&m_dc, nullptr, false, &m_attributes);
    glFinish();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(AnyNear(Pixel(0.0f), Pixel(0.0f), 0, 0, 0));
    EXPECT_EQ(CountNot(0, Pixel(0.1f), kSize - 1, kSize - 1, 255, 255, 255), 0);
}

// A slice part over x, y in [-0.5, 0.5] at z = 0 whose four nodes carry the
// vector (0, 1, 0) as result (3, -1).
XJPart* SlicePart()
{
    XJRef<XJPartIFS> ifs(new XJPartIFS);
    const int quad[4] = {0, 1, 2, 3};
    ifs->Allocate(1, 4, true, 0, true, false, false);
    ifs->AddPolygon(quad, 4, 0);
    ifs->ComputeNumNodesPerPolygon();
    XJRef<XJDisplayNodes> nodes(new XJDisplayNodes);
    XJNodes* n = new XJNodes;
    for (const XJVector& p : {XJVector(-0.5f, -0.5f, 0), XJVector(0.5f, -0.5f, 0),
                              XJVector(0.5f, 0.5f, 0), XJVector(-0.5f, 0.5f, 0)})
        n->AddNode(p);
    nodes->SetNodes(n);
    XJRef<XJDataPartVectorResult> data(new XJDataPartVectorResult);
    data->SetMapping(XJ_RM_PER_NODE);
    for (int k = 0; k < 4; ++k)
        data->AddVector(XJVector(0, 1, 0));
    XJRef<XJPartVectorResult> result(new XJPartVectorResult);
    result->SetResultID(XJResultID(3, -1));
    result->SetDataPartResult(data.Get());
    XJPart* part = new XJPart(XJPart::kCutPlane);
    part->SetPartIFS(ifs.Get());
    part->SetDisplayNodes(nodes.Get());
    part->AddVectorResult(result.Get());
    return part;
}

// With the flag and a mapped vector the resultant shows as a magenta arrow
// up from the slice's centre, a tenth of the scene long; without a mapped
// vector nothing is drawn.
TEST_F(GlCutPlaneGrid, ResultantArrowFromTheCentre)
{
    for (bool mapped : {false, true})
    {
        XJCutPlane record;
        record.SetShowResultantVector(true);
        if (mapped)
            record.SetMappedVectorResultID(XJResultID(3, -1));
        XJDisplayCutPlane display;
        display.SetCutPlane(record);
        display.AddPart(SlicePart());
        display.ComputeCenter();
        display.ComputeResultantVector(XJResultID(3, -1));
        ASSERT_FLOAT_EQ(display.GetResultantVector().y, 4.0f);
        m_dc.SetSceneSize(10.0f);
        Clear(0.0f);
        display.Draw(&m_dc, nullptr, false, nullptr);
        glFinish();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        // The arrow runs from (0, 0) to (0, 1): magenta-ish pixels along it,
        // none below the centre.
        int magenta = 0;
        for (int y = Pixel(0.1f); y < Pixel(0.7f); ++y)
        {
            const gl_test_util::RGB c = ReadPixel(Pixel(0.0f), y);
            if (c.r > 40 && c.b > 40 && c.g < c.r / 2)
                ++magenta;
        }
        if (mapped)
            EXPECT_GT(magenta, 5);
        else
            EXPECT_EQ(magenta, 0);
        EXPECT_EQ(CountNot(0, 0, kSize - 1, Pixel(-0.1f), 0, 0, 0), 0) << mapped;
        m_dc.ClearLabels();
    }
}

} // namespace test_gl_cut_plane_grid
