// The first picture as a program embedding the engine gets it: the example
// plate opened with XJAPIOpenFile, the draw-style keys pressed and the view
// exported off screen. Mesh, line, outline and hidden-line pictures must
// show the element edges right after opening, after a full generation and
// after a generation of a single state.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOTrace.h"
#include "XJOAPIHelpers.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJODisplayManager.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOGlobals.h"
#include "XJOImageExport.h"
#include "XJORGBImage.h"
#include "XJOStringArray.h"
#include "XJOView.h"
#include "XJOViewManager.h"
#include "XJOViewSettings.h"

#include "corvex_test_env.h"
#include "gl_test_util.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace test_gl_first_picture
{

struct Pixel
{
    int r, g, b;
};

int Distance(const Pixel& a, const Pixel& b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The plate of examples/plate.xjf spans 0..100 in x and y at z = 0 with
// element edges every 20 units; a fresh camera looks at its centre from
// twice its size with a 40-degree vertical angle.
constexpr int kSide = 200;
constexpr float kHalfWorld = 200.0f * 0.36397022f;

int Column(float x)
{
    return int(std::lround((x - 50.0f) / kHalfWorld * (kSide / 2) + kSide / 2));
}

class GlFirstPicture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        m_threading = XJAPIGetMultiThreading();
        XJAPISetMultiThreading(false);
        ASSERT_TRUE(m_instance.Init(gl_test_util::TestDisplay()));
        m_view = new XJView(0);
        ASSERT_EQ(Views()->AddView(m_view), 0);
        ASSERT_EQ(Views()->GetCurrentView(), m_view);
    }
    void TearDown() override { XJAPISetMultiThreading(m_threading); }

    XJViewManager* Views() { return m_instance.GetDisplayManager()->GetViewManager(); }

    bool Open()
    {
        const std::string plate = corvex_test::ExamplePath("plate.xjf");
        if (!XJAPIOpenFile(XJString(plate.c_str()), &m_instance, nullptr))
            return false;
        // Nothing but the plate over a plain background.
        m_view->GetViewSettings().SetShowLegend(false);
        m_view->GetViewSettings().SetShowStateInfo(false);
        m_view->GetBackground().SetType(0, false);
        m_view->GetBackground().SetCenterColor(XJColor(30, 60, 90));
        return m_view->GetCurrentFrameSet() != nullptr;
    }

    bool Export()
    {
        XJImageExporter exporter;
        if (!exporter.SetImageSize(kSide, kSide) || !exporter.AttachView(m_view))
            return false;
        const bool ok = exporter.Render(&m_image);
        exporter.DetachView();
        return ok && m_image.GetWidth() == kSide && m_image.GetHeight() == kSide;
    }

    Pixel At(int x, int y) const
    {
        const XJColor c = m_image.GetPixel(x, y);
        return Pixel{c.r, c.g, c.b};
    }

    // Along the middle row (the centres of the middle element row, away
    // from every horizontal edge): whether a pixel within two columns of
    // world x differs from the reference colour.
    bool LineAt(float x, const Pixel& reference) const
    {
        const int c = Column(x);
        for (int px = c - 2; px <= c + 2; ++px)
            if (Distance(At(px, kSide / 2), reference) > 24)
                return true;
        return false;
    }

    bool m_threading = true;
    XJCorvexAPIInstance m_instance{1};
    XJView* m_view = nullptr; // the manager's
    XJRGBImage m_image;
};

const Pixel kBackground{30, 60, 90};
const float kInnerEdges[] = {20.0f, 40.0f, 60.0f, 80.0f};
const float kBoundary[] = {0.0f, 100.0f};

// How each generation leaves the edge types: the open itself (a full
// generation), or the shown state generated again on its own.
enum class Generation
{
    Open,
    SingleState
};

class GlFirstPictureStyles : public GlFirstPicture, public ::testing::WithParamInterface<Generation>
{
};

TEST_P(GlFirstPictureStyles, EachDrawStyleShowsItsEdges)
{
    ASSERT_TRUE(Open());
    XJFrameSet* frameSet = m_view->GetCurrentFrameSet();
    if (GetParam() == Generation::SingleState)
    {
        XJFrameGenerator* generator = frameSet->GetFrameGenerator();
        ASSERT_EQ(generator->GetStateIDs().GetNumItems(), 1);
        const int state = generator->GetStateIDs()[0];
        ASSERT_TRUE(generator->GenerateDisplayModel(nullptr, state, true, true));
        Views()->ValidateCurrentFrames();
    }

    // Surface without mesh: one face colour over the element edges.
    ASSERT_TRUE(XJAPIHandleKey('s', m_view));
    XJAPIHandleKey('M', m_view);
    ASSERT_TRUE(Export());
    const Pixel face = At(Column(50.0f), kSide / 2);
    ASSERT_GT(Distance(face, kBackground), 24) << "the plate is not in the picture";
    for (float x : kInnerEdges)
        EXPECT_FALSE(LineAt(x, face)) << "surface only, edge at x = " << x;

    // Mesh over the surface: a line on every element edge, faces unchanged.
    ASSERT_TRUE(XJAPIHandleKey('m', m_view));
    ASSERT_TRUE(Export());
    EXPECT_LE(Distance(At(Column(50.0f), kSide / 2), face), 6);
    for (float x : kInnerEdges)
        EXPECT_TRUE(LineAt(x, face)) << "mesh, edge at x = " << x;
    XJAPIHandleKey('M', m_view);

    struct Style
    {
        char key;
        bool innerEdges;
    };
    // Lines: every edge; outline: only the plate's border; hidden lines:
    // every edge, faces only in the depth buffer.
    const Style styles[] = {{'l', true}, {'o', false}, {'h', true}};
    for (const Style& style : styles)
    {
        ASSERT_TRUE(XJAPIHandleKey(style.key, m_view)) << style.key;
        ASSERT_TRUE(Export()) << style.key;
        for (float x : {10.0f, 30.0f, 50.0f, 70.0f, 90.0f})
            EXPECT_LE(Distance(At(Column(x), kSide / 2), kBackground), 6)
                << "style " << style.key << ", element centre at x = " << x;
        for (float x : kBoundary)
            EXPECT_TRUE(LineAt(x, kBackground)) << "style " << style.key << ", border x = " << x;
        for (float x : kInnerEdges)
            EXPECT_EQ(LineAt(x, kBackground), style.innerEdges)
                << "style " << style.key << ", edge at x = " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Generations, GlFirstPictureStyles,
                         ::testing::Values(Generation::Open, Generation::SingleState),
                         [](const ::testing::TestParamInfo<Generation>& info)
                         { return info.param == Generation::Open ? "Open" : "SingleState"; });

} // namespace test_gl_first_picture
