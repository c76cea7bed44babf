// The pages of cut planes, iso-surfaces, iso-volumes and particle traces in
// the active view's current frame, the frame statistics, the selected 3D
// coordinates, and the values at points picked on derived objects. Every
// page is also read back by Python's HTML parser, which must see each
// element it opens closed again in order.
#include <gtest/gtest.h>

#include "app_command_test.h"
#include "app_test_env.h"
#include "particle_block.h"

#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPOParticleTrace.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"

#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataPartResults.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJOElementTypes.h"
#include "XJOFrame.h"
#include "XJOFrameSetPartAttributes.h"
#include "NGPOSet.h"
#include "NGSetEntries.h"
#include "XJODataSets.h"
#include "XJOIFS.h"
#include "XJOLabel.h"
#include "XJOLabelDrawer.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJOPick.h"
#include "XJOPolygonInterpolation.h"
#include "XJOSelection.h"

#include "corvex_test_env.h"

#include <QProcess>

#include <cmath>

#include <fstream>
#include <string>
#include <vector>

namespace test_derived_info_pages
{

// Python's parser reads the page; every element but the void ones must be
// closed in the order it was opened. Prints what it found wrong.
std::string HtmlProblems(const std::string& page, corvex_test::TempFolder& folder)
{
    const std::string path = folder.Path("page.html");
    std::ofstream(path) << page;
    static const char* const script = R"(
import sys
from html.parser import HTMLParser
VOID = {'br', 'img', 'hr', 'meta', 'input'}
class Check(HTMLParser):
    def __init__(self):
        super().__init__()
        self.stack = []
        self.errors = []
    def handle_starttag(self, tag, attrs):
        if tag not in VOID:
            self.stack.append(tag)
    def handle_endtag(self, tag):
        if not self.stack or self.stack[-1] != tag:
            self.errors.append('unexpected </%s> with %s open' % (tag, self.stack))
        else:
            self.stack.pop()
c = Check()
c.feed(open(sys.argv[1]).read())
c.close()
if c.stack:
    c.errors.append('left open: %s' % c.stack)
print('\n'.join(c.errors), end='')
)";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(script), QString::fromStdString(path)});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return "python failed: " + python.readAllStandardError().toStdString();
    return python.readAllStandardOutput().toStdString();
}

class DerivedInfoPages : public app_test_env::CommandTest
{
  protected:
    NGViewCase* OpenBlock(bool withPressure)
    {
        const std::string path = folder.Path("block.xjf");
        std::ofstream(path) << particle_block::BlockText(withPressure);
        if (Run("project new") != 256 || Run("database add \"" + path + "\"") != 256 ||
            Run("case activeselect") >= 512 || Run("case database block") != 256)
            return nullptr;
        view = static_cast<NGView*>(NGGetActiveView());
        c = view ? dynamic_cast<NGViewCase*>(view->GetViewCase()) : nullptr;
        return c;
    }
    XJFrame* Frame() const { return view ? view->GetCurrentFrame() : nullptr; }
    // The current frame's derived objects brought up to date, as a drawing
    // would.
    void Refresh()
    {
        const XJFrameRef* shown = view->GetCurrentFrameRef();
        const XJFramePosition position = {shown->frameSetIndex, shown->frameIndex};
        c->UpdateCutPlanes(&position, true, nullptr);
        c->UpdateIsoSurfaces(&position, true, nullptr);
        c->UpdateIsoVolumes(&position, true, nullptr);
    }
    NGPropertiesObject* Object(int kind, const char* name) const
    {
        NGObjectClass* objects = c->GetObjectClassManager()->FindByType(kind);
        const int i = objects ? objects->FindObjectIndexByName(name) : -1;
        return i < 0 ? nullptr : objects->GetPropertiesObject(i);
    }
    void ExpectWellFormed(const std::string& page)
    {
        EXPECT_EQ(HtmlProblems(page, folder), "") << page;
    }
    static bool Has(const std::string& text, const std::string& part)
    {
        return text.find(part) != std::string::npos;
    }
    static std::string Cell(const std::string& label, const std::string& value)
    {
        return "<td><font color=#888888>" + label + "</font></td><td>" + value + "</td>";
    }
    // The labels of the page's rows in order.
    static std::vector<std::string> Labels(const std::string& page)
    {
        std::vector<std::string> labels;
        const std::string open = "<font color=#888888>";
        for (size_t at = page.find(open); at != std::string::npos; at = page.find(open, at + 1))
        {
            const size_t start = at + open.size();
            labels.push_back(page.substr(start, page.find("</font>", start) - start));
        }
        return labels;
    }

    corvex_test::TempFolder folder{"derived_info"};
    NGView* view = nullptr;
    NGViewCase* c = nullptr;
};

TEST_F(DerivedInfoPages, CutPlanePageHasItsRowsInOrderAndParses)
{
    ASSERT_NE(OpenBlock(true), nullptr) << Messages();
    ASSERT_EQ(Run("result fringes Pressure"), 256u) << Messages();
    ASSERT_EQ(Run("cutplane new"), 256u) << Messages();
    Refresh();
    const int id = Object(32, "Cutting Plane")->GetID();
    const std::string page = ~c->GetCutPlaneInfo(id);
    ExpectWellFormed(page);
    EXPECT_TRUE(Has(page, "<b>Cut plane: Cutting Plane</b>")) << page;
    EXPECT_EQ(Labels(page),
              (std::vector<std::string>{"Cutplane area:", "Cutplane resultant:",
                                        "Scalar minimum:", "Scalar maximum:", "Scalar average:",
                                        "No parts:", "No polygons:", "No nodes:", "ID:"}));
    // The pressure is x over the 10-unit block: the square through the
    // middle spans 0 to 10 and averages 5.
    EXPECT_TRUE(Has(page, Cell("Cutplane area:", "100"))) << page;
    EXPECT_TRUE(Has(page, Cell("Scalar minimum:", "0"))) << page;
    EXPECT_TRUE(Has(page, Cell("Scalar maximum:", "10"))) << page;
    EXPECT_TRUE(Has(page, Cell("Scalar average:", "5"))) << page;
    // The counts follow an empty row.
    EXPECT_TRUE(Has(page, "</tr><tr>\n</tr><tr>\n" + Cell("No parts:", "1"))) << page;
    EXPECT_TRUE(Has(page, Cell("No nodes:", "4") + "</tr><tr>\n" + Cell("ID:", std::to_string(id)) +
                              "</tr>\n</table>\n"))
        << page;
}

TEST_F(DerivedInfoPages, CutPlaneWithoutValidScalarRangeHasNoScalarRows)
{
    ASSERT_NE(OpenBlock(false), nullptr) << Messages();
    ASSERT_EQ(Run("cutplane new"), 256u) << Messages();
    Refresh();
    const std::string page = ~c->GetCutPlaneInfo(Object(32, "Cutting Plane")->GetID());
    ExpectWellFormed(page);
    EXPECT_EQ(Labels(page), (std::vector<std::string>{"Cutplane area:", "Cutplane resultant:",
                                                      "No parts:", "No polygons:", "No nodes:",
                                                      "ID:"}));
    EXPECT_TRUE(Has(page, Cell("Cutplane resultant:", "0") + "</tr><tr>\n</tr><tr>\n")) << page;
}

TEST_F(DerivedInfoPages, IsoPagesCountTheirPartsAndRanges)
{
    ASSERT_NE(OpenBlock(true), nullptr) << Messages();
    ASSERT_EQ(Run("result fringes Pressure"), 256u) << Messages();
    ASSERT_EQ(Run("isosurface new"), 256u) << Messages();
    ASSERT_EQ(Run("isovolume new"), 256u) << Messages();
    Refresh();
    const std::string surface = ~c->GetIsoSurfaceInfo(Object(64, "Iso-Surface")->GetID());
    ExpectWellFormed(surface);
    EXPECT_TRUE(Has(surface, "<b>Iso-Surface: Iso-Surface</b>")) << surface;
    EXPECT_EQ(Labels(surface),
              (std::vector<std::string>{"ID:", "No parts:", "No polygons:", "No nodes:",
                                        "Scalar minimum:", "Scalar maximum:"}));
    const std::string volume = ~c->GetIsoVolumeInfo(Object(8192, "Iso-Volume")->GetID());
    ExpectWellFormed(volume);
    EXPECT_TRUE(Has(volume, "<b>Iso-Volume: Iso-Volume</b>")) << volume;
    // The iso-volume's count rows are the sums over its parts.
    const XJFrame* frame = Frame();
    const XJDisplayIsoVolume* shown = frame->GetDisplayIsoVolume(0);
    int polygons = 0;
    int nodes = 0;
    for (int i = 0; i < shown->GetNumParts(); ++i)
    {
        polygons += shown->GetPart(i)->GetNumPolygons();
        nodes += shown->GetPart(i)->GetNumNodes();
    }
    ASSERT_GT(polygons, 0);
    EXPECT_TRUE(Has(volume, Cell("No polygons:", std::to_string(polygons)))) << volume;
    EXPECT_TRUE(Has(volume, Cell("No nodes:", std::to_string(nodes)))) << volume;
}

TEST_F(DerivedInfoPages, MissingObjectsGiveOneParagraph)
{
    ASSERT_NE(OpenBlock(true), nullptr) << Messages();
    struct
    {
        XJString (NGViewCase::*page)(int) const;
        const char* notFound;
        const char* noIndex;
    } cases[] = {
        {&NGViewCase::GetCutPlaneInfo, "<p>Cutplane not found</p>", "<p>Cutplane index not found</p>"},
        {&NGViewCase::GetIsoSurfaceInfo, "<p>Iso-Surface not found</p>",
         "<p>Iso-Surface index not found</p>"},
        {&NGViewCase::GetIsoVolumeInfo, "<p>Iso-Volume not found</p>",
         "<p>Iso-Volume index not found</p>"},
        {&NGViewCase::GetParticleTraceInfo, "<p>Particle trace not found</p>",
         "<p>Particle trace index not found</p>"}};
    for (const auto& row : cases)
    {
        EXPECT_EQ(std::string(~(c->*row.page)(-1)), row.notFound);
        EXPECT_EQ(std::string(~(c->*row.page)(7)), row.noIndex);
    }
}

TEST_F(DerivedInfoPages, ObjectsWithoutPropertiesObjectAreNamedNA)
{
    ASSERT_NE(OpenBlock(true), nullptr) << Messages();
    XJFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    auto* plane = new XJDisplayCutPlane;
    plane->SetID(42);
    auto& planes = frame->GetDisplayCutPlaneArray();
    ASSERT_TRUE(planes.InsertAt(planes.GetNumItems(), plane));
    auto* trace = new XJDisplayParticleTrace;
    trace->SetID(43);
    auto& traces = frame->GetDisplayParticleTraceArray();
    ASSERT_TRUE(traces.InsertAt(traces.GetNumItems(), trace));

    const std::string cut = ~c->GetCutPlaneInfo(42);
    ExpectWellFormed(cut);
    EXPECT_TRUE(Has(cut, "<b>Cut plane: N/A</b>")) << cut;
    EXPECT_TRUE(Has(cut, Cell("No parts:", "0"))) << cut;

    const std::string page = ~c->GetParticleTraceInfo(43);
    ExpectWellFormed(page);
    EXPECT_TRUE(Has(page, "<b>Particle trace: N/A</b>")) << page;
    EXPECT_EQ(Labels(page), (std::vector<std::string>{"Property object ID:", "Particle trace type:"}));
    EXPECT_TRUE(Has(page, Cell("Particle trace type:", "N/A"))) << page;
}

TEST_F(DerivedInfoPages, ParticleTracePagesFollowTheirType)
{
    ASSERT_NE(OpenBlock(true), nullptr) << Messages();
    ASSERT_EQ(Run("particletrace new S"), 256u) << Messages();
    ASSERT_EQ(Run("particletrace new B, box"), 256u) << Messages();
    ASSERT_NE(Frame(), nullptr);

    NGPropertiesObject* single = Object(4096, "S");
    const std::string one = ~c->GetParticleTraceInfo(single->GetID());
    ExpectWellFormed(one);
    EXPECT_TRUE(Has(one, Cell("Particle trace type:", "Single"))) << one;
    const XJDisplayParticleTrace* shown =
        Frame()->GetDisplayParticleTrace(Frame()->FindDisplayParticleTrace(single->GetID()));
    EXPECT_TRUE(Has(one, Cell("No points:", std::to_string(shown->GetNumPoints())))) << one;
    // Ranges in the order time, scalar, vector, and only the valid ones.
    const std::vector<std::string> labels = Labels(one);
    ASSERT_GE(labels.size(), 5u) << one;
    EXPECT_EQ(labels[3], "Time minimum:");
    EXPECT_EQ(labels[4], "Time maximum:");
    EXPECT_FALSE(Has(one, "No traces:")) << one;

    NGPropertiesObject* box = Object(4096, "B");
    const std::string four = ~c->GetParticleTraceInfo(box->GetID());
    ExpectWellFormed(four);
    EXPECT_EQ(Labels(four), (std::vector<std::string>{"Property object ID:", "Particle trace type:",
                                                      "No traces:"}));
    EXPECT_TRUE(Has(four, Cell("Particle trace type:", "Box"))) << four;
    EXPECT_TRUE(Has(four, Cell("No traces:", "8"))) << four;

    // A rectangle counts its traces as a box does; another type shows two
    // rows and the word "Unknown".
    box->SetClassSubType(2);
    const std::string two = ~c->GetParticleTraceInfo(box->GetID());
    EXPECT_TRUE(Has(two, Cell("Particle trace type:", "Rectangle"))) << two;
    EXPECT_TRUE(Has(two, Cell("No traces:", "8"))) << two;
    box->SetClassSubType(3);
    const std::string other = ~c->GetParticleTraceInfo(box->GetID());
    EXPECT_EQ(Labels(other).size(), 2u) << other;
    EXPECT_TRUE(Has(other, Cell("Particle trace type:", "Unknown"))) << other;
    box->SetClassSubType(4);
}

TEST_F(DerivedInfoPages, FrameStatisticsCountTheCurrentFrame)
{
    ASSERT_NE(OpenBlock(true), nullptr) << Messages();
    ASSERT_EQ(Run("cutplane new"), 256u) << Messages();
    Refresh();
    const std::string page = ~c->GetFrameStatistics(view);
    ExpectWellFormed(page);
    EXPECT_TRUE(Has(page, "<table><tr>" + Cell("Frame:", "Time 1 (1 of 1)") + "</tr><tr>" +
                              Cell("Num. polygons:", "6") + "</tr><tr>" + Cell("Num. nodes:", "8") +
                              "</tr><tr>" + Cell("Num. parts:", "1") + "</tr><tr>" +
                              Cell("Num. elements:", "1") + "</tr><tr>" +
                              Cell("Num. connects:", "24") + "</tr><tr><td> </td></tr><tr>" +
                              Cell("Num. cutplanes:", "1") + "</tr><tr>" +
                              Cell("Num. iso surfaces:", "0") + "</tr><tr>" +
                              Cell("Num. particle traces:", "0") + "</tr></table>"))
        << page;
    EXPECT_EQ(std::string(~c->GetFrameStatistics(nullptr)), "<p>No data in this view</p>");
    // The check itself sees a row left open.
    EXPECT_NE(HtmlProblems("<table><tr><td>1</td></table>", folder), "");
}

TEST_F(DerivedInfoPages, CoordinateTableAndItemPage)
{
    ASSERT_NE(OpenBlock(true), nullptr) << Messages();
    XJSelectionManager* selection = c->GetSelectionManager();
    selection->SetItemType(XJ_PICK_3D_COORDINATE);
    selection->SetMultiSelect(true);
    selection->Clear();
    XJSelectItem on;
    on.m_frame.first = 0;
    on.m_part.first = 0;
    on.m_coordinate = XJVector(1.0f, 2.5f, 3.0f);
    XJSelectItem stale = on;
    stale.m_part.first = 5;
    stale.m_coordinate = XJVector(9.0f, 9.0f, 9.0f);
    ASSERT_TRUE(selection->Add(on));
    ASSERT_TRUE(selection->Add(stale));

    const std::string details = ~c->MakeCoordinateTable(nullptr, true);
    ExpectWellFormed(details);
    EXPECT_EQ(details, "<table border=0 cellpadding=0 cellspacing=0><tr> <td><b>X</b></td> "
                       "<td><b>Y</b></td> <td><b>Z</b></td> <td><b>Part</b></td></tr>"
                       "<tr> <td>1</td><td>2.5</td><td>3</td> <td>Block</td> </tr></table>");
    const std::string plain = ~c->MakeCoordinateTable(nullptr, false);
    ExpectWellFormed(plain);
    EXPECT_EQ(plain, "<table border=0 cellpadding=0 cellspacing=0><tr> <td><b>X</b></td> "
                     "<td><b>Y</b></td> <td><b>Z</b></td></tr>"
                     "<tr> <td>1</td><td>2.5</td><td>3</td> </tr></table>");

    const std::string item = ~c->GetCoordinateItemInfo(on, true);
    ExpectWellFormed(item);
    EXPECT_EQ(item, "<table><tr>" + Cell("Coordinate:", "1, 2.5, 3") + "</tr><tr>" +
                        "<td><font color=#888888>Part:</font></td><td><a "
                        "href=\"#PART,Block\">Block</a></td></tr></table>");
    EXPECT_EQ(std::string(~c->GetCoordinateItemInfo(on, false)),
              "<table><tr>" + Cell("Coordinate:", "1, 2.5, 3") + "</tr></table>");
    EXPECT_EQ(std::string(~c->GetCoordinateItemInfo(stale, true)), "<p>No Part</p>");
    stale.m_frame.first = 3;
    EXPECT_EQ(std::string(~c->GetCoordinateItemInfo(stale, true)), "<p>No Frame</p>");

    NGViewCase bare;
    EXPECT_EQ(std::string(~bare.MakeCoordinateTable(nullptr, true)), "");
}

// -- points picked on derived objects ------------------------------------------------------

class DerivedItems : public DerivedInfoPages
{
  protected:
    // The block with the pressure as fringes and a cut plane through its
    // middle; the cut plane's one part.
    const XJPart* CutPart()
    {
        if (!OpenBlock(true) || Run("result fringes Pressure") != 256 ||
            Run("cutplane new") != 256)
            return nullptr;
        Refresh();
        const XJFrame* frame = Frame();
        if (!frame || frame->GetNumDisplayCutPlanes() != 1 ||
            frame->GetDisplayCutPlane(0)->GetNumParts() != 1)
            return nullptr;
        return frame->GetDisplayCutPlane(0)->GetPart(0);
    }
    // An item on polygon 0 of that part at the point, carrying the
    // identity of the model part it was cut from.
    XJSelectItem On(const XJVector& point) const
    {
        const XJFrame* frame = Frame();
        const XJPart* model = frame->GetPart(0);
        XJSelectItem item;
        item.m_nPartType = XJ_PICK_PART_CUT_PLANE;
        item.m_partTypeItem = XJIntPair(0, frame->GetDisplayCutPlane(0)->GetID());
        item.m_frame.first = 0;
        item.m_part.first = 0;
        item.m_part.second = model->GetPartIdentity().partID;
        item.m_iGeometryID = model->GetPartIdentity().geometryID;
        item.m_iFEMModelID = model->GetPartIdentity().modelID;
        item.m_iPolygonIndex = 0;
        item.m_element.first = 4;
        item.m_element.second = -1;
        item.m_coordinate = point;
        return item;
    }
    static XJVector NodeOf(const XJPart* part, int k)
    {
        const XJNodes* nodes = XJDisplayNodes::GetNodes(part->GetDisplayNodes(nullptr));
        return nodes->GetCoordinates()[part->GetPartIFS()->GetPolygonNodes(0)[k]];
    }
};

TEST_F(DerivedItems, ValuesAtANodeAreThatNodesAndBetweenThemWeighed)
{
    const XJPart* part = CutPart();
    ASSERT_NE(part, nullptr) << Messages();
    ASSERT_EQ(part->GetPartIFS()->GetPolygonNodeCount(0), 4);
    for (int k = 0; k < 4; ++k)
    {
        const XJVector p = NodeOf(part, k);
        float scalar = 0.0f;
        XJVector vector;
        ASSERT_TRUE(c->GetDerivedItemValues(On(p), &scalar, &vector));
        // The pressure is x; the velocity (1, 0, 0) everywhere.
        EXPECT_FLOAT_EQ(scalar, p.x) << k;
    }
    // The middle of the square is as far from each corner: their mean.
    XJVector middle(0.0f, 0.0f, 0.0f);
    float mean = 0.0f;
    for (int k = 0; k < 4; ++k)
    {
        middle = middle + NodeOf(part, k) * 0.25f;
        mean += NodeOf(part, k).x / 4.0f;
    }
    float scalar = 0.0f;
    ASSERT_TRUE(c->GetDerivedItemValues(On(middle), &scalar, nullptr));
    EXPECT_NEAR(scalar, mean, 1e-4f);
}

TEST_F(DerivedItems, MappingDecidesTheScalar)
{
    const XJPart* part = CutPart();
    ASSERT_NE(part, nullptr) << Messages();
    XJDataPartScalarResult* data =
        const_cast<XJDataPartScalarResult*>(part->GetScalarResult()->GetDataPartResult());
    ASSERT_NE(data, nullptr);
    const XJSelectItem item = On(NodeOf(part, 0));
    // Per element: no value to weigh, "N/A" on the page.
    data->SetMapping(XJ_RM_PER_ELEMENT);
    float scalar = 0.0f;
    ASSERT_TRUE(c->GetDerivedItemValues(item, &scalar, nullptr));
    EXPECT_GT(scalar, 2.99e38f);
    const std::string page = ~c->GetDerivedItemInfo(item, false);
    EXPECT_TRUE(Has(page, Cell("Scalar value:", "N/A"))) << page;
    // Per polygon: the polygon's own value.
    data->SetMapping(XJ_RM_PER_POLYGON);
    data->SetValue(0, 7.25f);
    ASSERT_TRUE(c->GetDerivedItemValues(item, &scalar, nullptr));
    EXPECT_FLOAT_EQ(scalar, 7.25f);
    data->SetMapping(XJ_RM_PER_NODE);
}

TEST_F(DerivedItems, StaleOrForeignItemsNameNothing)
{
    const XJPart* part = CutPart();
    ASSERT_NE(part, nullptr) << Messages();
    const XJSelectItem good = On(NodeOf(part, 0));
    // After a regeneration an item may point past the frames, the frame's
    // cut planes or the plane's parts: false, outputs untouched.
    XJSelectItem staleFrame = good;
    staleFrame.m_frame.first = 5;
    XJSelectItem stalePlane = good;
    stalePlane.m_partTypeItem.first = 3;
    XJSelectItem stalePart = good;
    stalePart.m_part.first = 2;
    XJSelectItem model = good;
    model.m_nPartType = XJ_PICK_PART_MODEL;
    XJSelectItem cutSurface = good;
    cutSurface.m_nPartType = XJ_PICK_PART_CUT_SURFACE;
    for (const XJSelectItem& item : {staleFrame, stalePlane, stalePart, model, cutSurface})
    {
        float scalar = 1.5f;
        XJVector vector(1.0f, 2.0f, 3.0f);
        EXPECT_FALSE(c->GetDerivedItemValues(item, &scalar, &vector));
        EXPECT_EQ(scalar, 1.5f);
        EXPECT_EQ(vector, XJVector(1.0f, 2.0f, 3.0f));
    }
    EXPECT_EQ(std::string(~c->GetDerivedItemInfo(staleFrame, true)), "<p>No Frame</p>");
    XJSelectItem noPart = good;
    noPart.m_part.second = 99;
    EXPECT_EQ(std::string(~c->GetDerivedItemInfo(noPart, true)), "<p>No Part</p>");
    // A stale plane index still has its model part: the page shows the
    // point with both values "N/A".
    const std::string page = ~c->GetDerivedItemInfo(stalePlane, false);
    ExpectWellFormed(page);
    EXPECT_TRUE(Has(page, Cell("Scalar value:", "N/A") + Cell("Vector value:", "N/A"))) << page;
    // No polygon: true with undefined values.
    XJSelectItem noPolygon = good;
    noPolygon.m_iPolygonIndex = -1;
    float scalar = 1.5f;
    EXPECT_TRUE(c->GetDerivedItemValues(noPolygon, &scalar, nullptr));
    EXPECT_GT(scalar, 2.99e38f);
}

TEST_F(DerivedItems, PageNamesTheObjectElementAndPart)
{
    const XJPart* part = CutPart();
    ASSERT_NE(part, nullptr) << Messages();
    const XJVector p = NodeOf(part, 0);
    const XJSelectItem item = On(p);
    const std::string plain = ~c->GetDerivedItemInfo(item, false);
    ExpectWellFormed(plain);
    EXPECT_EQ(plain.find(~c->MakeSectionHeader("Info")), 0u) << plain;
    // No element id: part index + 1, a colon, a hash and element index + 1.
    EXPECT_TRUE(Has(plain, "<td><font color=#888888>Element:</font></td><td><a "
                           "href=\"#ELEMENT,#5$" +
                               std::to_string(item.m_part.second) + "\">1:#5</a></td>"))
        << plain;
    EXPECT_TRUE(Has(plain, "<a href=\"#PART,Block\">Block</a>")) << plain;
    EXPECT_TRUE(Has(plain, Cell("Scalar value:", std::string(~c->FormatNumber(p.x))))) << plain;
    // The plane maps no vector result: its part has none.
    EXPECT_TRUE(Has(plain, Cell("Vector value:", "N/A"))) << plain;
    const std::string details = ~c->GetDerivedItemInfo(item, true);
    ExpectWellFormed(details);
    EXPECT_EQ(details.find(~c->MakePageHeader("Cutting Plane", XJString())), 0u) << details;
    // The selection pane's page of the item is this page, whatever the
    // pane's details flag: the page has no link to show the name.
    for (bool paneDetails : {true, false})
        EXPECT_EQ(std::string(~c->GetSelectItemInfo(XJ_PICK_NODE, item, paneDetails)), details)
            << paneDetails;
}

TEST(PolygonInterpolation, WeighsTheFirstSixteenNodesByInverseSquaredDistance)
{
    // Seventeen nodes on a circle of radius 1 round the origin, values 0..16,
    // and a 17th node at the point itself that must not count.
    std::vector<XJVector> coordinates;
    std::vector<float> values;
    std::vector<int> polygon;
    for (int i = 0; i < 16; ++i)
    {
        const double a = 2.0 * 3.14159265358979 * i / 16.0;
        coordinates.push_back(XJVector(float(std::cos(a)), float(std::sin(a)), 0.0f));
        values.push_back(float(i));
        polygon.push_back(i);
    }
    coordinates.push_back(XJVector(0.0f, 0.0f, 0.0f));
    values.push_back(1000.0f);
    polygon.push_back(16);
    float scalar = 0.0f;
    ASSERT_TRUE(XJInterpolateInPolygon(coordinates.data(), 17, polygon.data(), 17, values.data(), 17,
                                       nullptr, 0, 1.0f, XJVector(0.0f, 0.0f, 0.0f), &scalar,
                                       nullptr));
    EXPECT_NEAR(scalar, 7.5f, 1e-4f);
    // At a node: that node's value; indices outside the arrays are left out.
    polygon[1] = 99;
    ASSERT_TRUE(XJInterpolateInPolygon(coordinates.data(), 17, polygon.data(), 3, values.data(), 17,
                                       nullptr, 0, 1.0f, coordinates[2], &scalar, nullptr));
    EXPECT_EQ(scalar, 2.0f);
    // Nearer nodes weigh more: 1/1 against 1/9.
    const XJVector line[2] = {XJVector(0.0f, 0.0f, 0.0f), XJVector(4.0f, 0.0f, 0.0f)};
    const int both[2] = {0, 1};
    const float ends[2] = {0.0f, 10.0f};
    ASSERT_TRUE(XJInterpolateInPolygon(line, 2, both, 2, ends, 2, nullptr, 0, 1.0f,
                                       XJVector(1.0f, 0.0f, 0.0f), &scalar, nullptr));
    EXPECT_NEAR(scalar, 10.0f * (1.0f / 9.0f) / (1.0f + 1.0f / 9.0f), 1e-5f);
}

// -- overlays ------------------------------------------------------------------------------

TEST(ViewCaseOverlays, RoundUpNiceTable)
{
    const struct
    {
        float x, nice;
    } rows[] = {{0.3f, 0.5f},    {1.0f, 1.0f},   {1.5f, 2.0f}, {7.0f, 10.0f}, {999.0f, 1000.0f},
                {-1.5f, -2.0f},  {0.0f, 0.0f},   {20.0f, 20.0f}, {0.02f, 0.02f}, {19.99998f, 20.0f}};
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ(NGRoundUpNice(row.x), row.nice) << row.x;
}

TEST(ViewCaseOverlays, ScaleBarOfAViewWithAndWithoutWidth)
{
    float step = -1.0f, length = -1.0f;
    // 200 units over 400 pixels: a step of 20 drawn 40 pixels long.
    ASSERT_TRUE(NGComputeScaleBar(-100.0f, 100.0f, 1.0f, 400, &step, &length));
    EXPECT_FLOAT_EQ(step, 20.0f);
    EXPECT_FLOAT_EQ(length, 40.0f);
    // The zoom divides the extents first.
    ASSERT_TRUE(NGComputeScaleBar(-100.0f, 100.0f, 2.0f, 400, &step, &length));
    EXPECT_FLOAT_EQ(step, 10.0f);
    EXPECT_FLOAT_EQ(length, 40.0f);
    // No zoom: the bar has no length.
    ASSERT_TRUE(NGComputeScaleBar(-100.0f, 100.0f, 0.0f, 400, &step, &length));
    EXPECT_FLOAT_EQ(length, 0.0f);
    // A view of no width gives no bar rather than 0/0 pixels.
    step = length = -1.0f;
    EXPECT_FALSE(NGComputeScaleBar(5.0f, 5.0f, 1.0f, 400, &step, &length));
    EXPECT_FLOAT_EQ(step, -1.0f);
    EXPECT_FLOAT_EQ(length, -1.0f);
}

// A point picked on a cut plane has no node ID, index or displacement of
// its own, but the fringe and vector values the cut part gives there: the
// nodes table shows those, the fringe value marked as interpolated.
TEST_F(DerivedItems, TheNodesTableGivesAPointOnACutPlaneItsValues)
{
    const XJPart* part = CutPart();
    ASSERT_NE(part, nullptr) << Messages();
    ASSERT_EQ(Run("result vector \"Velocity\""), 256u) << Messages();
    ASSERT_EQ(Run("cutplane vectors \"Velocity\""), 256u) << Messages();
    Refresh();
    part = Frame()->GetDisplayCutPlane(0)->GetPart(0);
    const XJVector p = NodeOf(part, 0);
    XJSelectionManager* selection = c->GetSelectionManager();
    selection->SetItemType(XJ_PICK_NODE);
    selection->SetMultiSelect(true);
    selection->Clear();
    // Picked as a node: the cut part's polygon node nearest the point.
    XJSelectItem item = On(p);
    item.m_node = XJIntPair(0, 1);
    ASSERT_TRUE(selection->Add(item));
    const std::string z = ~c->FormatNumber(p.z);
    const std::string fringe = ~c->FormatResultValue(true, p.x);
    ASSERT_NE(fringe.find(" (interpolated)"), std::string::npos) << fringe;
    for (const bool details : {false, true})
    {
        const std::string table = ~c->GetSelectedNodesInfo(nullptr, details);
        EXPECT_TRUE(Has(table, "<td>" + z + "</td><td>" + fringe + "</td>"))
            << details << "\n" << table;
        // The velocity is (1, 0, 0) everywhere.
        if (details)
        {
            EXPECT_TRUE(Has(table, "<td>" + fringe + "</td><td>" +
                                       std::string(~c->FormatVector(1.0f, 0.0f, 0.0f)) + "</td>"))
                << table;
        }
    }
}

TEST_F(DerivedItems, LabelsStandAtPointsOnDerivedObjectsOfTheDrawnFrame)
{
    const XJPart* part = CutPart();
    ASSERT_NE(part, nullptr) << Messages();
    const XJVector p = NodeOf(part, 0);
    XJSelectItem onPlane = On(p);
    XJSelectItem otherFrame = onPlane;
    otherFrame.m_frame.first = 1;
    // The selection tells items apart by their point, not by their frame.
    otherFrame.m_coordinate = p + XJVector(0.0f, 0.5f, 0.0f);
    XJSelectItem onModel = onPlane;
    onModel.m_nPartType = XJ_PICK_PART_MODEL;
    onModel.m_node.first = 1;
    onModel.m_coordinate = p + XJVector(0.0f, 0.0f, 0.5f);
    XJSelectionManager* selection = c->GetSelectionManager();
    selection->SetItemType(XJ_PICK_3D_COORDINATE);
    selection->SetMultiSelect(true);
    selection->Clear();
    ASSERT_TRUE(selection->Add(onPlane));
    ASSERT_TRUE(selection->Add(otherFrame));
    ASSERT_TRUE(selection->Add(onModel));
    ASSERT_EQ(selection->GetNumItems(), 3);

    XJDrawContext dc;
    ASSERT_TRUE(dc.IsComplete());
    dc.SetNumberFormat("%g");
    EXPECT_EQ(std::string(~c->MakeDerivedItemLabel(onPlane, dc)),
              std::string(~XJString::Format("Pos: %g %g %g\nScalar: %g", double(p.x), double(p.y),
                                            double(p.z), double(p.x))));
    EXPECT_EQ(c->AddDerivedItemLabels(&dc, 0, nullptr), 1);
    ASSERT_EQ(dc.GetLabelDrawer()->GetNumLabels(), 1);
    EXPECT_EQ(std::string(~dc.GetLabelDrawer()->GetLabel(0)->GetText()),
              std::string(~c->MakeDerivedItemLabel(onPlane, dc)));
    dc.ClearLabels();
    // A frame index of -1 draws nothing at all.
    EXPECT_TRUE(c->DrawFrameOverlays(&dc, nullptr, -1, true));
    EXPECT_EQ(dc.GetLabelDrawer()->GetNumLabels(), 0);
}

TEST_F(DerivedInfoPages, ResultPagesGiveMappingUnitAndRange)
{
    ASSERT_NE(OpenBlock(true), nullptr) << Messages();
    ASSERT_EQ(Run("result fringes Pressure"), 256u) << Messages();
    XJDatabaseMetaData* meta = c->GetDatabase()->GetMetaData();
    XJDataResultInfo* pressure = nullptr;
    for (int i = 0; i < meta->m_apScalarInfo.GetNumItems(); ++i)
        if (meta->m_apScalarInfo[i] && meta->m_apScalarInfo[i]->m_sName == XJString("Pressure"))
            pressure = meta->m_apScalarInfo[i];
    ASSERT_NE(pressure, nullptr);
    ASSERT_GT(meta->m_apVectorInfo.GetNumItems(), 0);
    XJDataResultInfo* velocity = meta->m_apVectorInfo[0];
    ASSERT_NE(velocity, nullptr);
    pressure->m_sUnit = "Pa";
    const XJResultID scalarID(pressure->m_iID, -1);
    const XJResultID vectorID(velocity->m_iID, -1);

    const std::string scalar = ~c->GetScalarResultInfo(scalarID);
    ExpectWellFormed(scalar);
    EXPECT_TRUE(Has(scalar, "<b>Scalar: Pressure</b>")) << scalar;
    EXPECT_EQ(Labels(scalar), (std::vector<std::string>{"ID:", "Mapping type:", "Unit:",
                                                        "Minimum:", "Maximum:"}));
    // The pressure is x over the 10-unit block.
    EXPECT_TRUE(Has(scalar, Cell("Unit:", "Pa") + "</tr><tr>\n" + Cell("Minimum:", "0") +
                                "</tr><tr>\n" + Cell("Maximum:", "10") + "</tr>\n</table>\n"))
        << scalar;
    const std::string vector = ~c->GetVectorResultInfo(vectorID);
    ExpectWellFormed(vector);
    EXPECT_TRUE(Has(vector, "<b>Vector: Velocity</b>")) << vector;
    // The velocity is not loaded in any frame: no range, no range rows.
    EXPECT_EQ(Labels(vector), (std::vector<std::string>{"ID:", "Mapping type:", "Unit:"}));
    EXPECT_TRUE(Has(vector, Cell("Unit:", "") + "</tr>\n</table>\n")) << vector;

    const struct
    {
        int code;
        const char* text;
    } mappings[] = {{1, "Node result"},
                    {2, "Element result"},
                    {3, "Element node result"},
                    {4, "Element surface result"},
                    {5, "Element surface node result"},
                    {6, "Polygon result"},
                    {7, "Polygon node result"},
                    {99, "Unknown"},
                    {0, "Invalid"},
                    {8, "Invalid"}};
    const int kept = pressure->m_mappingType;
    for (const auto& m : mappings)
    {
        pressure->m_mappingType = m.code;
        EXPECT_TRUE(Has(~c->GetScalarResultInfo(scalarID), Cell("Mapping type:", m.text))) << m.code;
    }
    pressure->m_mappingType = kept;

    // An id the database does not know, on either list.
    EXPECT_EQ(std::string(~c->GetScalarResultInfo(XJResultID(4711, -1))),
              "<p>No scalar info available</p>");
    EXPECT_EQ(std::string(~c->GetVectorResultInfo(XJResultID(4711, -1))),
              "<p>No vector info available</p>");
}

TEST_F(DerivedInfoPages, SetPageCountsTheSetOrItsInformationAndEndsOnAnEmptyRow)
{
    ASSERT_NE(OpenBlock(true), nullptr) << Messages();
    XJDatabaseMetaData* meta = c->GetDatabase()->GetMetaData();
    auto* left = new XJDataSetInfo;
    left->m_iID = 7;
    left->m_sName = "Left";
    left->m_sDescription = "left half";
    left->m_type = 4;
    left->m_iNumItems = 3;
    ASSERT_GE(meta->m_apSetInfo.Add(left), 0);

    // No set object for it: the count of the information.
    const std::string page = ~c->GetSetInfo(7);
    EXPECT_TRUE(Has(page, "<b>Set: Left</b>")) << page;
    EXPECT_EQ(Labels(page), (std::vector<std::string>{"ID:", "Description:", "Item type:",
                                                      "Number of items:", "Modified by user:"}));
    EXPECT_TRUE(Has(page, Cell("ID:", "7") + "</tr><tr>\n" + Cell("Description:", "left half")))
        << page;
    EXPECT_TRUE(Has(page, Cell("Item type:", ~XJPickItemTypeName(4)))) << page;
    EXPECT_TRUE(Has(page, Cell("Number of items:", "3") + "</tr><tr>\n" +
                              Cell("Modified by user:", "No") + "</tr><tr>\n</table>\n"))
        << page;
    // The parser finds the page whole but for that empty last row.
    EXPECT_EQ(HtmlProblems(page, folder),
              "unexpected </table> with ['table', 'tr'] open\nleft open: ['table', 'tr']");

    // A set the user made and changed: its own count and "Yes"; a blank
    // description has no row.
    ASSERT_EQ(Run("set new"), 256u) << Messages();
    NGPOSet* made = dynamic_cast<NGPOSet*>(Object(16, "Set"));
    ASSERT_NE(made, nullptr);
    XJDataSet* set = made->GetDataSet();
    ASSERT_NE(set, nullptr);
    auto* info = new XJDataSetInfo;
    info->m_iID = made->GetID();
    info->m_sName = "Mine";
    info->m_type = 1;
    info->m_iNumItems = 99;
    ASSERT_GE(meta->m_apSetInfo.Add(info), 0);
    // A new set counts as the user's; with the mark cleared it does not.
    set->SetTag(0);
    EXPECT_TRUE(Has(~c->GetSetInfo(made->GetID()), Cell("Modified by user:", "No")));
    NGMarkSetUserModified(*set);
    const std::string mine = ~c->GetSetInfo(made->GetID());
    EXPECT_EQ(Labels(mine), (std::vector<std::string>{"ID:", "Item type:", "Number of items:",
                                                      "Modified by user:"}));
    EXPECT_TRUE(Has(mine, Cell("Number of items:", std::to_string(set->GetNumItems())) +
                              "</tr><tr>\n" + Cell("Modified by user:", "Yes")))
        << mine;

    EXPECT_EQ(std::string(~c->GetSetInfo(4711)), "<p>No set info available</p>");
}

TEST_F(DerivedInfoPages, PartPageOfFrameZero)
{
    ASSERT_NE(OpenBlock(true), nullptr) << Messages();
    ASSERT_GT(c->GetNumPartAttributes(), 0);
    int partID = -1;
    int model = -1;
    c->GetPartAttributes(0)->GetPartIDs(&partID, &model);
    ASSERT_GE(partID, 0);
    XJIdQuad wanted;
    wanted.partID = partID;
    wanted.modelID = model;
    XJPart* part = c->GetFrame(0)->FindPart(wanted);
    ASSERT_NE(part, nullptr);
    XJDataFEMPartInfo* info = c->GetDatabase()->GetMetaData()->FindPartInfo(
        XJPartKey(part->GetGeometryID(), partID));
    ASSERT_NE(info, nullptr);

    const std::vector<std::string> rows = {
        "Num polygons:", "Num nodes:",   "Num connects:", "Element type:",
        "Num elements:", "Num element nodes:", "Part ID", "Part index:",
        "Geometry ID:",  "Model ID:",    "Bounding box min:", "Bounding box max:"};
    info->m_sDescription = "   ";
    const std::string page = ~c->GetPartInfo(partID, model);
    ExpectWellFormed(page);
    EXPECT_TRUE(Has(page, "<b>Part: Block</b>")) << page;
    EXPECT_TRUE(Has(page, "Part information and statistics")) << page;
    // A blank description has no row, and no row of its own around it.
    EXPECT_EQ(Labels(page), rows);
    EXPECT_TRUE(Has(page, "\n<table>\n<tr>\n" + Cell("Num polygons:", "6"))) << page;
    // The block's hexahedron: six faces of four corners over eight nodes.
    for (const auto& cell :
         {Cell("Num nodes:", "8"), Cell("Num connects:", "24"),
          Cell("Element type:", ~XJElementTypeName(XJET_Hexahedron)), Cell("Num elements:", "1"),
          Cell("Num element nodes:", "8"), Cell("Part ID", std::to_string(partID)),
          Cell("Part index:", "1 of 1"),
          Cell("Geometry ID:", std::to_string(part->GetDataFEMPart()->GetGeometryID())),
          Cell("Model ID:", std::to_string(model)), Cell("Bounding box min:", "0, 0, 0"),
          Cell("Bounding box max:", "10, 10, 10") + "</tr>\n</table>\n"})
        EXPECT_TRUE(Has(page, cell)) << cell << "\n" << page;

    // A description comes first, in a row of its own.
    info->m_sDescription = "the whole block";
    const std::string described = ~c->GetPartInfo(partID, model);
    ExpectWellFormed(described);
    EXPECT_TRUE(Has(described, "\n<table>\n<tr>\n" + Cell("Part description:", "the whole block") +
                                   "</tr>\n<tr>\n" + Cell("Num polygons:", "6")))
        << described;

    // Whatever is missing gives its one paragraph, in the order looked for.
    EXPECT_EQ(std::string(~c->GetPartInfo(-1, model)), "<p>No Part ID</p>");
    EXPECT_EQ(std::string(~c->GetPartInfo(partID + 100, model)), "<p>No Part</p>");
    EXPECT_EQ(std::string(~c->GetPartInfo(partID, model + 100)), "<p>No Part</p>");
    // Any model id matches with -1, as the geometry does.
    EXPECT_EQ(std::string(~c->GetPartInfo(partID, -1)), described);
    const int infoID = info->m_iID;
    info->m_iID = infoID + 100;
    EXPECT_EQ(std::string(~c->GetPartInfo(partID, model)), "<p>No pPartInfo </p>");
    info->m_iID = infoID;

    // Without elements the type is "N/A" and there are no element nodes;
    // the box still comes from the face set.
    part->GetDataFEMPart()->GetElements()->Free();
    const std::string bare = ~c->GetPartInfo(partID, model);
    EXPECT_TRUE(Has(bare, Cell("Element type:", "N/A"))) << bare;
    EXPECT_TRUE(Has(bare, Cell("Num element nodes:", "0"))) << bare;
    EXPECT_TRUE(Has(bare, Cell("Bounding box max:", "10, 10, 10"))) << bare;

    // Without a face set there is no box: "N/A", not the origin.
    part->SetPartIFS(nullptr);
    const std::string boxless = ~c->GetPartInfo(partID, model);
    EXPECT_TRUE(Has(boxless, Cell("Bounding box min:", "N/A") + "</tr><tr>\n" +
                                 Cell("Bounding box max:", "N/A")))
        << boxless;
}

TEST_F(DerivedInfoPages, PartPageWithoutFrame)
{
    ASSERT_EQ(Run("project new"), 256u) << Messages();
    ASSERT_LT(Run("case activeselect"), 512u);
    view = static_cast<NGView*>(NGGetActiveView());
    c = view ? dynamic_cast<NGViewCase*>(view->GetViewCase()) : nullptr;
    if (!c)
        GTEST_SKIP() << "a new project has no case to ask";
    EXPECT_EQ(std::string(~c->GetPartInfo(1, 1)), "<p>No Frame</p>");
}

// -- measurements between selected items -------------------------------------------------

TEST_F(DerivedInfoPages, MeasurementsPairAndTripleTheSelectedItems)
{
    c = OpenPlate();
    ASSERT_NE(c, nullptr) << Messages();
    view = static_cast<NGView*>(NGGetActiveView());
    const int frame = view->GetCurrentFrameRef()->frameIndex;
    ASSERT_GE(frame, 0);
    ASSERT_EQ(Run("selection mode node"), 256u) << Messages();
    ASSERT_EQ(Run("selection multiselect on"), 256u) << Messages();
    const auto select = [&](std::initializer_list<int> nodes)
    {
        ASSERT_EQ(Run("selection clear"), 256u) << Messages();
        for (int node : nodes)
            ASSERT_EQ(Run("selection nodeindex " + std::to_string(node + 1)), 256u) << Messages();
        ASSERT_EQ(c->GetSelectionManager()->GetNumItems(), int(nodes.size()));
    };
    const XJPart* part = c->GetFrame(frame)->GetPart(0);
    const auto at = [&](int node)
    {
        XJNode n;
        EXPECT_TRUE(part->GetNode(node, n, true));
        return XJVector(n.x, n.y, n.z);
    };

    // Five nodes: the pairs 0-1 and 2-3; the fifth has no partner.
    select({0, 1, 2, 3, 4});
    std::vector<NGViewCaseMeasure> distances = c->MakeMeasurements(1, frame);
    ASSERT_EQ(distances.size(), 2u);
    for (int k = 0; k < 2; ++k)
    {
        EXPECT_EQ(distances[k].numPoints, 2);
        EXPECT_EQ(distances[k].points[0], at(2 * k));
        EXPECT_EQ(distances[k].points[1], at(2 * k + 1));
        EXPECT_NEAR(distances[k].distance, (at(2 * k + 1) - at(2 * k)).GetLength(), 1e-4f);
    }
    // The same five: one angle of the first three, its vertex the second.
    const std::vector<NGViewCaseMeasure> angles = c->MakeMeasurements(2, frame);
    ASSERT_EQ(angles.size(), 1u);
    EXPECT_EQ(angles[0].numPoints, 3);
    EXPECT_EQ(angles[0].points[1], at(1));
    EXPECT_TRUE(c->MakeMeasurements(0, frame).empty());
    EXPECT_TRUE(c->MakeMeasurements(1, -1).empty());
    EXPECT_TRUE(c->MakeMeasurements(1, c->GetNumFrames()).empty());
    // The scene hook: nothing for a view at no frame, else the markers'
    // answer (the project has its plot manager).
    EXPECT_EQ(c->OnDrawScene(XJFrameRef{0, -1, 0.0f}), 0);
    EXPECT_EQ(c->OnDrawScene(XJFrameRef{0, frame, 0.0f}), 1);
    // Two nodes make no angle.
    select({0, 1});
    EXPECT_TRUE(c->MakeMeasurements(2, frame).empty());
    EXPECT_EQ(c->MakeMeasurements(1, frame).size(), 1u);
    // A pair with an item whose part index names no part now (a stale
    // item after a regeneration) measures nothing; the pair before stays.
    XJSelectionManager* selection = c->GetSelectionManager();
    XJSelectItem stale = *selection->GetItem(0);
    stale.m_part.first = 99;
    stale.m_coordinate = stale.m_coordinate + XJVector(0.0f, 0.0f, 1.0f);
    ASSERT_TRUE(selection->Add(stale));
    ASSERT_EQ(Run("selection nodeindex 3"), 256u) << Messages();
    ASSERT_EQ(selection->GetNumItems(), 4);
    distances = c->MakeMeasurements(1, frame);
    ASSERT_EQ(distances.size(), 1u);
    EXPECT_EQ(distances[0].points[0], at(0));
}

TEST_F(DerivedInfoPages, ADistanceIsMeasuredWithoutTheDisplacementScale)
{
    c = OpenPlate();
    ASSERT_NE(c, nullptr) << Messages();
    view = static_cast<NGView*>(NGGetActiveView());
    // The plate shows its displacement already (257) or does now.
    ASSERT_LT(Run("result displacement Displacement"), 512u) << Messages();
    // The last load step moves the plate most.
    const int frame = c->GetNumFrames() - 1;
    ASSERT_TRUE(view->SetCurrentFrame(view->GetCurrentFrameRef()->frameSetIndex, frame));
    ASSERT_GE(frame, 0);
    ASSERT_EQ(Run("selection mode node"), 256u) << Messages();
    ASSERT_EQ(Run("selection multiselect on"), 256u) << Messages();
    // Command indices count from 1: the first and the last node.
    const int last = c->GetFrame(frame)->GetPart(0)->GetNumNodes();
    ASSERT_EQ(Run("selection nodeindex 1"), 256u) << Messages();
    ASSERT_EQ(Run("selection nodeindex " + std::to_string(last)), 256u) << Messages();
    const std::vector<NGViewCaseMeasure> one = c->MakeMeasurements(1, frame);
    ASSERT_EQ(one.size(), 1u);

    ASSERT_EQ(Run("displacement scale absolute 10"), 256u) << Messages();
    const std::vector<NGViewCaseMeasure> ten = c->MakeMeasurements(1, frame);
    ASSERT_EQ(ten.size(), 1u);
    // The line joins the points as drawn, ten times displaced...
    const float drawn = (ten[0].points[1] - ten[0].points[0]).GetLength();
    ASSERT_GT(std::fabs(drawn - one[0].distance), 1.0f) << "the scale moved nothing";
    // ...and the distance is the one at scale 1.
    EXPECT_NEAR(ten[0].distance, one[0].distance, 1e-3f);
}

} // namespace test_derived_info_pages
