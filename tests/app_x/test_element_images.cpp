// The main window registers a picture of every element type under the
// type's name, so that element pages show it; it takes them away again.
#include <gtest/gtest.h>

#include "corvex_test_env.h"
#include "main_window_test.h"

#include "NGTextBrowser.h"
#include "NGView.h"
#include "NGViewCase.h"

#include "XJOElementTypes.h"
#include "XJOFrame.h"
#include "XJOPart.h"
#include "XJOPick.h"
#include "XJORef.h"

#include <QImage>
#include <QTextDocument>
#include <QUrl>

#include <string>

namespace test_element_images
{

class ElementImages : public main_window_test::MainWindowTest
{
};

TEST_F(ElementImages, ElementPagesShowThePictureOfTheirType)
{
    // This case is created directly and given no database, so the tags it returns depend on the
    // element type and the registered pictures alone. It also outlives the window, which the last
    // check needs.
    XJRef<NGViewCase> bare(new NGViewCase);
    const int types[] = {XJET_Point,       XJET_Beam,          XJET_Beam3,       XJET_Triangle,
                         XJET_Triangle6,   XJET_Quad,          XJET_Quad8,       XJET_Quad9,
                         XJET_Tetrahedron, XJET_Tetrahedron10, XJET_Pentahedron, XJET_Pentahedron15,
                         XJET_Pyramid,     XJET_Pyramid13,     XJET_Hexahedron,  XJET_Hexahedron20};
    // The browser is made apart from the window, so finding a picture here shows that the
    // registration is not tied to one browser.
    NGTextBrowser browser;
    for (int type : types)
    {
        const std::string name = ~XJElementTypeName(type);
        // The second argument becomes the width in percent, 40 giving width=40%. Qt's rich text
        // accepts source as well as src in an img tag.
        EXPECT_EQ(std::string(~bare->MakeElementImage(type, 40)),
                  "<img source=\"" + name + "\" width=40%>");
        // The URL is the bare type name, the same text as in the tag. A result that holds no image
        // converts to a null QImage, which the next check catches.
        const QImage image =
            browser.loadResource(QTextDocument::ImageResource, QUrl(QString::fromStdString(name)))
                .value<QImage>();
        EXPECT_FALSE(image.isNull()) << name;
    }
    // A type without a picture gives none.
    EXPECT_STREQ(~bare->MakeElementImage(XJET_Shell, 40), "");

    // The element page of the plate names its picture.
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + corvex_test::ExamplePath("plate.xjf") + "\""), 256u);
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database plate"), 256u);
    NGViewCase* viewCase = NGGetActiveViewCase();
    ASSERT_NE(viewCase, nullptr);
    const XJFrame* frame = viewCase->GetFrame(0);
    ASSERT_NE(frame, nullptr);
    const XJPart* part = frame->GetPart(0);
    // In the pairs, first is the position, 0 here, and second is the ID the part reports for it.
    XJSelectItem item;
    item.m_nPartType = XJ_PICK_PART_MODEL;
    item.m_frame.first = 0;
    item.m_part.first = 0;
    item.m_part.second = part->GetDataPartID();
    item.m_iGeometryID = part->GetDataPartGeometryID();
    item.m_element.first = 0;
    item.m_element.second = part->GetElementID(0, false);
    const std::string page = ~viewCase->GetElementInfo(item, true, true);
    EXPECT_NE(page.find("<img source=\""), std::string::npos) << page;

    // Gone with the window.
    ASSERT_EQ(Run("project close"), 256u);
    // The application must let go of the window before it is deleted, or it would keep a dangling
    // pointer.
    app_test_env::App()->setMainWidget(nullptr);
    delete m_window;
    m_window = nullptr;
    // The same call returned a tag in the loop above, so an empty string now means the picture is
    // gone, not that the type is unknown.
    EXPECT_STREQ(~bare->MakeElementImage(XJET_Hexahedron, 40), "");
}

} // namespace test_element_images
