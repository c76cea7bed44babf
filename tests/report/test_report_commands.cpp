// The report-builder commands and captures in the application, sending to
// the stand-in builder that the client finds next to the test program, and
// the reader of the situation packages the builder sends back.
#include "app_command_test.h"

#include "NGCMExport.h"
#include "NGCMReporter.h"
#include "NGMainWindow.h"
#include "NGSelectionPane.h"
#include "NGTextBrowser.h"
#include "NGCaptureDialog.h"
#include "NGSettings.h"
#include "NGObjectClass.h"
#include "NGPOPlot.h"
#include "NGPlot.h"
#include "NGPlotManager.h"
#include "NGProject.h"

#include "XJQRGBImage.h"
#include "XJReporterTables.h"
#include "XJReporterCapture.h"

#include "XJOBackground.h"
#include "XJODatabase.h"
#include "XJODrawSettings.h"
#include "XJOInfoBox.h"
#include "XJONavigationCube.h"
#include "XJONumericArrays.h"
#include "XJOView.h"
#include "XJOViewSettings.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataMetaData.h"
#include "XJODisplayGeometry.h"
#include "XJODataMetaInfo.h"
#include "XJOElementTypes.h"
#include "XJODerivedObjects.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOPart.h"
#include "XJOPick.h"
#include "XJOSelection.h"
#include "XJOStringArray.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxExport.h"
#include "XJOXmlDocument.h"
#include "XJOZipArchive.h"

#include <QCoreApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_report_commands
{
using Bytes = std::vector<uint8_t>;

// One folder the stand-in logs to for the whole program: the application's
// client keeps its builder from one test to the next.
const std::string& LogDir()
{
    // Created at the first call and kept until the program ends, so the path handed to the builder
    // stays the same for all tests that use it.
    static corvex_test::TempFolder folder("report_commands");
    return folder.Dir();
}

// The data block of the last packet with the id the builder logged.
Bytes LastPacket(int id)
{
    // Reads the log from the start and keeps the number of the last line that fits, then loads the
    // file of that number. With "3 2 9005 60" and "7 2 9005 80" in the log, id 9005 gives the
    // contents of 7.bin.
    std::ifstream log(LogDir() + "/log.txt");
    std::string line;
    int found = -1;
    while (std::getline(log, line))
    {
        std::istringstream in(line);
        int n = 0, type = 0, packetID = 0, size = 0;
        // A line that doesn't hold four numbers is skipped. Type 2 is asked for because the
        // connection check is logged as type 1 and is no request.
        if (in >> n >> type >> packetID >> size && type == 2 && packetID == id)
            found = n;
    }
    // No such packet yet: an empty block. This lets a test take the state before a command and
    // compare it afterwards, even when it is the first of its kind.
    if (found < 0)
        return {};
    std::ifstream bin(LogDir() + "/" + std::to_string(found) + ".bin", std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(bin)), std::istreambuf_iterator<char>());
}

// Reads a payload front to back.
struct Reader
{
    // A reference, not a copy. Reader r{LastPacket(id)} still works, as initializing an aggregate
    // with braces extends the life of the temporary to that of the reader; a constructor taking
    // the bytes would leave the reference dangling.
    const Bytes& b;
    size_t pos = 0;
    // Reads four bytes, lowest first, the counterpart of how the requests write their numbers.
    int Int()
    {
        if (pos + 4 > b.size())
        {
            // One past the end marks the reader as failed. The mark stays, as further numbers fail
            // the same test, so a caller may read several fields and ask Ok() once.
            pos = b.size() + 1;
            return 0;
        }
        // Put together as unsigned, because shifting a set top bit into a signed int isn't
        // portable; the cast on return gives negative numbers back.
        uint32_t v = uint32_t(b[pos]) | uint32_t(b[pos + 1]) << 8 | uint32_t(b[pos + 2]) << 16 |
                     uint32_t(b[pos + 3]) << 24;
        pos += 4;
        return int32_t(v);
    }
    // Reads the unit count and then two bytes per unit, keeping the low one. That is enough for
    // the plain texts used here. "S1" moves the position by 4 + 4 = 8 bytes.
    std::string Text()
    {
        const int n = Int();
        std::string s;
        // The second condition keeps a count larger than the payload from reading beyond the
        // bytes; a count of zero or less gives an empty text.
        for (int i = 0; i < n && pos + 2 <= b.size(); ++i, pos += 2)
            s += char(b[pos]);
        return s;
    }
    // Skips the macro block by its own size, so the tests needn't know which macros the
    // application sends. The size doesn't include its own four bytes: an empty block holds 4 and
    // then a count of 0.
    void SkipMacros()
    {
        const int size = Int();
        pos += size_t(size);
    }
    // Standing exactly at the end is fine: that is a payload read to its last byte.
    bool Ok() const { return pos <= b.size(); }
};

// Runs commands in the application and checks both the messages they give and the packet that the
// builder logged for them. The log is shared by all tests here, so a test looks at the last packet
// of an id, or compares it with the one from before.
class ReportCommands : public app_test_env::CommandTest
{
  protected:
    void SetUp() override
    {
        // Set before the application is brought up, so a builder started later, by whichever test
        // sends first, inherits both variables.
        qputenv("CRX_STUB_LOG", QByteArray(LogDir().c_str()));
        // One situation named S1 with the title Wing; the capture dialog later lists it as "S1
        // (Title: Wing)".
        qputenv("CRX_STUB_SITUATIONS", "S1:Wing");
        app_test_env::CommandTest::SetUp();
    }
    // Reads the last table packet back into rows of cells. The three texts, the macros and the
    // size of the table block come before the row and column counts and are passed over.
    std::vector<std::vector<std::string>> SentTable()
    {
        const Bytes p = LastPacket(9005);
        Reader r{p};
        for (int i = 0; i < 3; ++i)
            r.Text();
        r.SkipMacros();
        r.Int();
        const int rows = r.Int();
        const int columns = r.Int();
        std::vector<std::vector<std::string>> table;
        // Stops as soon as the reader has run out of bytes, so a wrong row count can't fill the
        // table endlessly with empty cells.
        for (int i = 0; i < rows && r.Ok(); ++i)
        {
            table.emplace_back();
            for (int c = 0; c < columns; ++c)
                table.back().push_back(r.Text());
        }
        return table;
    }
    // Removes leading blanks so that numbers compare by their digits, however they were aligned. A
    // cell of blanks alone becomes an empty text.
    static std::string Trim(const std::string& s)
    {
        const size_t a = s.find_first_not_of(' ');
        return a == std::string::npos ? std::string() : s.substr(a);
    }
};

TEST_F(ReportCommands, AddimageWithATitleOnlySendsTheDefaultSize)
{
    ASSERT_NE(OpenPlate(), nullptr);
    // The description, the name and the size are left out: the texts must arrive empty, and the
    // size must fall back to 1200 by 800.
    ASSERT_EQ(Run("rep addimage \"Wing\""), 256u) << Messages();
    EXPECT_TRUE(Said("Situation captured as image")) << Messages();
    const Bytes p = LastPacket(9001);
    Reader r{p};
    EXPECT_EQ(r.Text(), "Wing");
    EXPECT_EQ(r.Text(), "");
    EXPECT_EQ(r.Text(), "");
    r.SkipMacros();
    const int width = r.Int();
    const int height = r.Int();
    const int bytes = r.Int();
    EXPECT_EQ(width, 1200);
    EXPECT_EQ(height, 800);
    // A lower bound only, as the pixel format may take more than three bytes per pixel: 1200 * 800
    // * 3 = 2880000.
    EXPECT_GE(bytes, 1200 * 800 * 3);
    // The pixels are the last field, so the payload must end with them, with no byte missing or
    // left over.
    EXPECT_EQ(p.size(), r.pos + size_t(bytes));
}

TEST_F(ReportCommands, ReporterLogsItsTextUnchanged)
{
    const std::string log = LogDir() + "/commands.log";
    ASSERT_EQ(Run("log " + log), 256u) << Messages();
    // The text holds %s and a bare percent sign. If it were used as a format string anywhere on
    // its way to the message, the log or the packet, it would come out changed.
    ASSERT_EQ(Run("reporter set %s 50% done"), 256u) << Messages();
    EXPECT_TRUE(Said("Report Builder command executed: set %s 50% done")) << Messages();
    // Ends the logging before the file is read back.
    Run("nolog");
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("reporter set %s 50% done\n"), std::string::npos) << text;
    Reader r{LastPacket(9003)};
    EXPECT_EQ(r.Text(), "set %s 50% done");
}

TEST_F(ReportCommands, PlotTablesShareOrMergeTheAbscissa)
{
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("plot new"), 256u);
    NGPOPlot* plot = NGGetProject()->GetPlotManager()->GetActivePlot();
    ASSERT_NE(plot, nullptr);
    // Builds the float arrays the curves take; SetGrow extends the array by one entry at each
    // step.
    auto array = [](std::vector<float> v)
    {
        XJFloatArray a;
        for (size_t i = 0; i < v.size(); ++i)
            a.SetGrow(int(i), v[i]);
        return a;
    };
    // A and B have the same abscissa, so the table needs a single x column for both.
    ASSERT_NE(plot->AddDerivedCurve(XJString("A"), array({0, 1, 2}), array({1, 2, 3})), nullptr);
    ASSERT_NE(plot->AddDerivedCurve(XJString("B"), array({0, 1, 2}), array({7, 8, 9})), nullptr);
    ASSERT_EQ(Run("rep addplottable \"T\""), 256u) << Messages();
    auto table = SentTable();
    // A header and three points make four rows; the abscissa and two curves make three columns.
    ASSERT_EQ(table.size(), 4u);
    ASSERT_EQ(table[0].size(), 3u);
    EXPECT_EQ(table[0][1], "A");
    EXPECT_EQ(table[0][2], "B");
    // The third row is the second point: x is 1, where A has the value 2 and B has 8.
    EXPECT_EQ(Trim(table[2][0]), "1");
    EXPECT_EQ(Trim(table[2][1]), "2");
    EXPECT_EQ(Trim(table[2][2]), "8");

    // Different abscissae: the merged one; a value a curve lacks is the
    // largest float.
    ASSERT_NE(plot->AddDerivedCurve(XJString("C"), array({0.5f, 2}), array({5, 6})), nullptr);
    // C has points at 0.5 and 2 only. Merged with 0, 1 and 2 that gives the four abscissae 0, 0.5,
    // 1 and 2, so the table has five rows with its header, and a fourth column.
    ASSERT_EQ(Run("rep addplottable \"T\""), 256u) << Messages();
    table = SentTable();
    ASSERT_EQ(table.size(), 5u);
    ASSERT_EQ(table[0].size(), 4u);
    std::vector<std::string> xs;
    for (size_t i = 1; i < table.size(); ++i)
        xs.push_back(Trim(table[i][0]));
    EXPECT_EQ(xs, (std::vector<std::string>{"0", "0.5", "1", "2"}));
    // C begins at 0.5, so it has nothing to offer at 0. It isn't extended beyond its ends, and the
    // cell holds the largest float in its place.
    EXPECT_EQ(table[1][3], "3.40282e+38");
    // A goes from 1 at x = 0 to 2 at x = 1, so halfway between them it is 1.5.
    EXPECT_EQ(Trim(table[2][1]), "1.5"); // A interpolated at 0.5
}

// A history curve leaves its axis without a user title: the table is headed
// by the title the axis shows all the same.
TEST_F(ReportCommands, PlotTablesAreHeadedByTheShownAxisTitle)
{
    ASSERT_NE(OpenPlate(), nullptr) << Messages();
    for (const char* line : {"plot new", "curve new A, history", "curve itemspec node 8",
                             "curve yvalues \"Von Mises stress\""})
        ASSERT_LT(Run(line), 512u) << line << ": " << Messages();
    NGPOPlot* plot = NGGetProject()->GetPlotManager()->GetActivePlot();
    ASSERT_NE(plot, nullptr);
    ASSERT_NE(plot->GetPlotWindow(), nullptr);
    // The premise of the test: no title was set by the user, so the heading below can't have come
    // from there.
    ASSERT_TRUE(plot->GetPlotWindow()->GetUserXAxisTitle().IsBlank());
    ASSERT_EQ(Run("rep addplottable \"T\""), 256u) << Messages();
    const auto table = SentTable();
    ASSERT_GE(table.size(), 2u);
    ASSERT_EQ(table[0].size(), 2u);
    EXPECT_EQ(table[0][0], "Time");
    EXPECT_EQ(table[0][1], "A");

    // A title of the user's own heads it in its place.
    plot->GetPlotWindow()->SetXAxisTitle(XJString("Seconds"));
    ASSERT_EQ(Run("rep addplottable \"T\""), 256u) << Messages();
    // Only the heading changes with the title; the curve and the points behind it are the same as
    // before.
    EXPECT_EQ(SentTable()[0][0], "Seconds");
}

// Every capture needs a project, as the other export commands do; the
// builder's own command does not.
TEST_F(ReportCommands, CapturesWithoutAProjectAreNotStarted)
{
    for (const char* line :
         {"rep addimage \"T\"", "rep updateimage \"S1\"", "rep add3d \"T\"", "rep update3d \"S1\"",
          "rep addviewplot \"T\"", "rep addplot \"T\"", "rep addplottable \"T\"",
          "rep addtable \"T\""})
    {
        // Clears the messages of the command before, so that each line is judged by its own.
        ClearMessages();
        EXPECT_EQ(Run(line), 17u) << line << ": " << Messages();
        EXPECT_TRUE(Said("Cannot execute command, no project loaded")) << line << ": "
                                                                       << Messages();
        // The project is checked before the view. Otherwise the user would be told about a missing
        // view when there isn't even a project.
        EXPECT_FALSE(Said("No view is active")) << line << ": " << Messages();
    }
}

TEST_F(ReportCommands, PlotImagesLeaveTheViewAsItWas)
{
    ASSERT_NE(OpenPlate(), nullptr);
    XJView* view = NGGetActiveView();
    ASSERT_NE(view, nullptr);
    // A view without a plot and a project without an active plot are different failures with
    // different messages, though both commands return 16.
    EXPECT_EQ(Run("rep addviewplot \"P\""), 16u);
    EXPECT_TRUE(Said("Situation has no plot")) << Messages();
    EXPECT_EQ(Run("rep addplot \"P\""), 16u);
    EXPECT_TRUE(Said("No plot is active")) << Messages();

    ASSERT_EQ(Run("plot new"), 256u);
    NGPOPlot* plot = NGGetProject()->GetPlotManager()->GetActivePlot();
    ASSERT_NE(plot, nullptr);
    XJFloatArray x, y;
    for (int i = 0; i < 3; ++i)
    {
        x.SetGrow(i, float(i));
        y.SetGrow(i, float(i * i));
    }
    ASSERT_NE(plot->AddDerivedCurve(XJString("A"), x, y), nullptr);
    // The number of plots in the view before the capture. It has to be the same after a successful
    // capture and after a failed one.
    const int before = view->GetNumPlots();
    ClearMessages();
    ASSERT_EQ(Run("rep addplot \"P\", \"\", \"\", 300, 200, 255 255 255, 0 0 0"), 256u)
        << Messages();
    EXPECT_EQ(view->GetNumPlots(), before);
    Reader r{LastPacket(9001)};
    EXPECT_EQ(r.Text(), "P");
    r.Text();
    r.Text();
    r.SkipMacros();
    // Width and height follow the three texts and the macros, and must be the ones given in the
    // command, not the defaults.
    EXPECT_EQ(r.Int(), 300);
    EXPECT_EQ(r.Int(), 200);
    // A size the view cannot be drawn at fails, and still leaves no plot.
    ClearMessages();
    EXPECT_EQ(Run("rep addplot \"P\", \"\", \"\", 0, 0"), 16u);
    EXPECT_TRUE(Said("Failed to capture plot as image")) << Messages();
    EXPECT_EQ(view->GetNumPlots(), before);
}

TEST_F(ReportCommands, Update3dNeedsACaseFromTheRepository)
{
    ASSERT_NE(OpenPlate(), nullptr);
    // The plate was opened from its file, so its case carries no situation name to update under. A
    // case made from a situation does, as a later test shows.
    EXPECT_EQ(Run("rep update3d"), 16u);
    EXPECT_TRUE(Said("This case has not been imported from the repository and cannot be "
                     "updated."))
        << Messages();
}

TEST_F(ReportCommands, TheSettingsComeBackAfterAFailedRender)
{
    ASSERT_NE(OpenPlate(), nullptr);
    XJView* view = NGGetActiveView();
    ASSERT_NE(view, nullptr);
    // Colors that differ from each other and from the ones passed to the capture, so a background
    // that wasn't put back can't be mistaken for the old one.
    view->GetBackground().SetTopColor(XJColor(10, 20, 30));
    view->GetBackground().SetBottomColor(XJColor(40, 50, 60));
    // A copy, since GetBackground() gives access to the view's own background and a reference
    // would change along with it.
    const XJBackground before(view->GetBackground());
    const bool cube = view->GetNavigationCube().IsEnabled();
    const bool legend = view->GetViewSettings().GetShowLegend();
    const bool info = view->GetInfoBox().GetShow();
    const XJColor mesh = view->GetDrawSettings().GetMeshColor();
    const XJColor text = view->GetDrawSettings().GetTextColor();
    // The capture below gets the opposite of each switch and new colors. A setting that isn't put
    // back after the failure therefore differs from the value noted above.
    XJQRGBImage image;
    // A size of 0 cannot be rendered.
    EXPECT_FALSE(XJReporterCaptureImageWithSettings(view, 0, 0, !cube, !legend, !info,
                                                    XJColor(1, 2, 3), XJColor(4, 5, 6),
                                                    XJColor(7, 8, 9), &image));
    EXPECT_EQ(view->GetNavigationCube().IsEnabled(), cube);
    EXPECT_EQ(view->GetViewSettings().GetShowLegend(), legend);
    EXPECT_EQ(view->GetInfoBox().GetShow(), info);
    EXPECT_EQ(view->GetBackground().GetType(), before.GetType());
    EXPECT_EQ(view->GetBackground().GetTopLeftColor(), before.GetTopLeftColor());
    EXPECT_EQ(view->GetBackground().GetBottomRightColor(), before.GetBottomRightColor());
    EXPECT_EQ(view->GetDrawSettings().GetMeshColor(), mesh);
    EXPECT_EQ(view->GetDrawSettings().GetTextColor(), text);
    // No image: nothing is touched.
    EXPECT_FALSE(XJReporterCaptureImageWithSettings(view, 10, 10, !cube, !legend, !info,
                                                    XJColor(1, 2, 3), XJColor(4, 5, 6),
                                                    XJColor(7, 8, 9), nullptr));
    // Checked once more after the call without an image, which has to fail before it changes the
    // view.
    EXPECT_EQ(view->GetNavigationCube().IsEnabled(), cube);
}

TEST_F(ReportCommands, AFailedXJFxCaptureStillClosesTheArchive)
{
    ASSERT_EQ(Run("project new"), 256u);
    XJView* view = NGGetActiveView();
    ASSERT_NE(view, nullptr);
    // The view shows no model: the case cannot be added.
    XJFxExport exporter;
    // Held by a reference here, so the memory file outlives the failed capture and can be opened
    // again below.
    XJRef<XJZipMemFile> file(new XJZipMemFile());
    EXPECT_FALSE(XJReporterCaptureXJFx(view, &exporter, file.Get(), nullptr));
    // The export was closed: nothing holds the memory file open any more,
    // and the archive is whole and opens again.
    EXPECT_TRUE(exporter.GetAccess() == nullptr || exporter.GetAccess()->IsClosed());
    // Opening the file anew is the real check: a zip archive has its directory at the end, which
    // is written when the archive is closed, so an export left open would give no readable
    // archive.
    XJZipArchive archive;
    EXPECT_TRUE(archive.Open(file.Get(), 1));
    archive.Close();
}

TEST_F(ReportCommands, Add3dSendsAPackageThatReadsBack)
{
    ASSERT_NE(OpenPlate(), nullptr);
    // The arguments are title, description and name, and the packet carries the texts in the same
    // order.
    ASSERT_EQ(Run("rep add3d \"Model\", \"d\", \"S3\""), 256u) << Messages();
    EXPECT_TRUE(Said("Situation captured as 3D Model")) << Messages();
    const Bytes p = LastPacket(9002);
    Reader r{p};
    EXPECT_EQ(r.Text(), "Model");
    EXPECT_EQ(r.Text(), "d");
    EXPECT_EQ(r.Text(), "S3");
    r.SkipMacros();
    const int size = r.Int();
    ASSERT_TRUE(r.Ok());
    // The model block fills the rest of the payload, so its size and the reader's position must
    // add up to the whole.
    ASSERT_EQ(p.size(), r.pos + size_t(size));
    XJUbyteArray bytes;
    for (size_t i = r.pos; i < p.size(); ++i)
        bytes.Add(p[i]);
    NGSituationPackage package;
    // Reads the sent bytes back with the reader that handles packages coming from the builder, so
    // both directions have to agree on the contents.
    ASSERT_TRUE(NGReadSituationPackage(bytes, true, package));
    EXPECT_TRUE(package.hasSourceInfo);
    // Searched for and not compared whole, since the path in front of the file name depends on
    // where the tests run.
    EXPECT_NE(std::string(~package.analysisFileName).find("plate.xjf"), std::string::npos);
    EXPECT_GT(package.properties.GetNumSubGroups(), 0);
    EXPECT_NE(package.metaData, nullptr);
}

// The model block of the last 3D situation the builder received.
XJUbyteArray LastModel()
{
    // Walks over the texts and macros to the model block and returns its bytes. The callers check
    // that the result isn't empty before they use it.
    const Bytes p = LastPacket(9002);
    Reader r{p};
    for (int i = 0; i < 3; ++i)
        r.Text();
    r.SkipMacros();
    const int size = r.Int();
    XJUbyteArray bytes;
    // A payload that ends early, a negative size, or a size that doesn't fill the rest exactly
    // gives an empty array. The sign is tested before the cast, which would turn -1 into a huge
    // number.
    if (!r.Ok() || size < 0 || p.size() != r.pos + size_t(size))
        return bytes;
    for (size_t i = r.pos; i < p.size(); ++i)
        bytes.Add(p[i]);
    return bytes;
}

// The names of the application's objects of one class: the tests pass 512 for the cases and 256
// for the views. A class that doesn't exist gives an empty list.
std::vector<std::string> Names(int objectClass)
{
    std::vector<std::string> out;
    XJStringArray names;
    if (NGObjectClass* c = NGGetGlobalObjectClass(objectClass))
        c->GetObjectNames(names);
    for (int i = 0; i < names.GetNumItems(); ++i)
        out.push_back(~names[i]);
    return out;
}

bool Has(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(ReportCommands, A3DSituationNamesThisProgramInItsArchive)
{
    ASSERT_NE(OpenPlate(), nullptr);
    ASSERT_EQ(Run("rep add3d \"Model\", \"\", \"S4\""), 256u) << Messages();
    XJUbyteArray package = LastModel();
    ASSERT_GT(package.GetNumItems(), 0);
    // The package is copied into a memory file, because the archive is opened from a file object
    // and not from an array.
    XJRef<XJZipMemFile> file(new XJZipMemFile());
    ASSERT_TRUE(file->WriteArray(&package));
    XJFxAccess archive;
    ASSERT_TRUE(archive.Open(file.Get(), 1));
    EXPECT_EQ(archive.GetVendorID(), XJFX_CORVEX_PELTA_VENDOR_ID);
    // Compared with 0 as well, so the check can't pass merely because the constant itself is
    // unset.
    EXPECT_GT(archive.GetVendorID(), 0);
    archive.Close();
}

TEST_F(ReportCommands, ASituationSentBackOpensInACaseAndViewOfItsOwn)
{
    ASSERT_NE(OpenPlate(), nullptr);
    ASSERT_EQ(Run("rep add3d \"Model\", \"\", \"S1\""), 256u) << Messages();
    // Taken once, before anything is pushed: later packets would change what LastModel() returns,
    // and the same bytes are opened several times below.
    const XJUbyteArray package = LastModel();
    ASSERT_GT(package.GetNumItems(), 0);
    // Pushed by the builder: the application's slot opens it.
    const std::string file = LogDir() + "/situation.bin";
    {
        // Closed at the end of the scope, so the builder reads the complete file when the command
        // below tells it to push it.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(package.GetData()), package.GetNumItems());
    }
    ASSERT_EQ(Run("reporter push situation S1 " + file), 256u) << Messages();
    // Asks for the active view and its case anew on each call, because opening a situation changes
    // both. The dynamic_cast gives null when the view shows something other than such a case.
    auto activeCase = []
    {
        NGView* view = static_cast<NGView*>(NGGetActiveView());
        return view ? dynamic_cast<NGViewCase*>(view->GetViewCase()) : nullptr;
    };
    QElapsedTimer timer;
    timer.start();
    // The command returns when the builder has the request, while the situation comes back later
    // through the event loop. So events are processed until the case carries the name, for at most
    // eight seconds.
    while (!(activeCase() && activeCase()->GetSituationName() == XJString("S1")) &&
           timer.elapsed() < 8000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The project's empty case is taken, under its own name.
    NGViewCase* shown = activeCase();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(std::string(~shown->GetSituationName()), "S1") << Messages();
    // The situation went into the second case, which was empty, and that case keeps its name; only
    // its situation name is set.
    EXPECT_EQ(std::string(~shown->GetName()), "Case 2");
    ASSERT_NE(shown->GetDatabase(), nullptr);
    // The analysis is found again from the package, so the new case shows the same database as the
    // first.
    EXPECT_EQ(std::string(~shown->GetDatabase()->GetName()), "plate.xjf");

    // A new project holds four views with a case each: the other two empty
    // cases go next.
    for (const char* next : {"Case 3", "Case 4"})
    {
        // Opened by a direct call from here on, which takes effect before it returns and needs no
        // waiting. The calls use up the cases left empty, in order.
        ASSERT_TRUE(NGOpenReporterSituation(XJString("S1"), package)) << Messages();
        ASSERT_NE(activeCase(), nullptr);
        EXPECT_EQ(std::string(~activeCase()->GetName()), next);
    }
    // As long as there were empty cases to take, no case named after the situation may have been
    // created.
    EXPECT_FALSE(Has(Names(512), "S1 [Rep]"));
    // No empty case left: a case and a view of the situation's name, and
    // the next time the names count on.
    ASSERT_TRUE(NGOpenReporterSituation(XJString("S1"), package)) << Messages();
    EXPECT_TRUE(Has(Names(512), "S1 [Rep]")) << Messages();
    EXPECT_TRUE(Has(Names(256), "Reporter View [S1]")) << Messages();
    ASSERT_TRUE(NGOpenReporterSituation(XJString("S1"), package)) << Messages();
    // The name "S1 [Rep]" is taken by now, so the next case and the next view get " (2)" at the
    // end and the earlier ones are left as they are.
    EXPECT_TRUE(Has(Names(512), "S1 [Rep] (2)")) << Messages();
    EXPECT_TRUE(Has(Names(256), "Reporter View [S1] (2)")) << Messages();
    ASSERT_NE(activeCase(), nullptr);
    EXPECT_EQ(std::string(~activeCase()->GetName()), "S1 [Rep] (2)");
    // The case made from a situation can be updated under its name.
    ClearMessages();
    // The command refused for the plate's own case in an earlier test works here, as this case
    // knows the situation it came from.
    ASSERT_EQ(Run("rep update3d"), 256u) << Messages();
    Reader r{LastPacket(9004)};
    // The packet names the situation, "S1", and not the case, whose name is "S1 [Rep] (2)".
    EXPECT_EQ(r.Text(), "S1");
}

// The builder asks for an update: the situation is made again on the
// current analysis in a case and view of its own, sent back under its
// name, and the temporary case and view go again.
TEST_F(ReportCommands, AnUpdateSendsTheSituationBackAndLeavesNothingBehind)
{
    ASSERT_NE(OpenPlate(), nullptr);
    // A result on display gives the situation something that has to be found again in the current
    // analysis when the update is made.
    ASSERT_EQ(Run("result fringes \"Von Mises stress\""), 256u) << Messages();
    ASSERT_EQ(Run("rep add3d \"Model\", \"\", \"S2\""), 256u) << Messages();
    const XJUbyteArray package = LastModel();
    ASSERT_GT(package.GetNumItems(), 0);
    // The names of all cases and views and the title of the active view, noted before the update.
    // They must be found unchanged afterwards, or something temporary was left behind.
    const std::vector<std::string> cases = Names(512);
    const std::vector<std::string> views = Names(256);
    const std::string active = ~NGGetActiveView()->GetTitle();
    // The log is shared, so an update sent by an earlier test may already be there. The new one is
    // recognized by differing from it.
    const Bytes before = LastPacket(9004);
    ASSERT_TRUE(NGGetApplication()->UpdateSituation(XJString("S2"), package)) << Messages();
    // Sent without waiting for the builder: its log follows a little later.
    Bytes sent = LastPacket(9004);
    QElapsedTimer timer;
    timer.start();
    // Reads the log again and again while events go on, until the packet changes or eight seconds
    // are over.
    while (sent == before && timer.elapsed() < 8000)
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        sent = LastPacket(9004);
    }
    ASSERT_NE(sent, before);
    Reader r{sent};
    EXPECT_EQ(r.Text(), "S2");
    EXPECT_EQ(Names(512), cases);
    EXPECT_EQ(Names(256), views);
    // The update works in a view of its own, which becomes active on the way; the user's view has
    // to be active again at the end.
    EXPECT_EQ(std::string(~NGGetActiveView()->GetTitle()), active);
}

// The update's case is the selected one when its database is set: no
// fallback to the active case is warned of.
TEST_F(ReportCommands, AnUpdateSelectsItsCaseBeforeSettingTheDatabase)
{
    ASSERT_NE(OpenPlate(), nullptr);
    ASSERT_EQ(Run("rep add3d \"Model\", \"\", \"S3\""), 256u) << Messages();
    const XJUbyteArray package = LastModel();
    ASSERT_GT(package.GetNumItems(), 0);
    // Drops the messages of the capture, so that the two checks below see only what the update
    // itself reported.
    ClearMessages();
    ASSERT_TRUE(NGGetApplication()->UpdateSituation(XJString("S3"), package)) << Messages();
    EXPECT_FALSE(Said("No cases selected")) << Messages();
    // The message names the temporary case, so the database was set there and not in the plate's
    // case, which was active when the update began.
    EXPECT_TRUE(Said("Database set to \"plate.xjf\" for selected case \"S3 [Rep]\""))
        << Messages();
}

TEST_F(ReportCommands, APackageThatIsNoArchiveOpensNothing)
{
    ASSERT_EQ(Run("project new"), 256u);
    const std::vector<std::string> before = Names(512);
    XJUbyteArray junk;
    for (char c : std::string("not an archive"))
        junk.Add(uint8_t(c));
    // Both ways in, opening and updating, get the same bytes. The case names are compared between
    // the two, to show that the failed opening didn't leave an empty case.
    EXPECT_FALSE(NGOpenReporterSituation(XJString("S9"), junk));
    EXPECT_EQ(Names(512), before);
    EXPECT_FALSE(NGUpdateReporterSituation(XJString("S9"), junk));
}

// -- tables of the selection ------------------------------------------------------

namespace
{
// An item on a part of the case's first frame, element and node by index.
XJSelectItem PlateItem(const NGViewCase* c, int partIndex, int element, int node)
{
    const XJPart* part = c->GetFrame(0)->GetPart(partIndex);
    XJSelectItem item;
    item.m_nPartType = XJ_PICK_PART_MODEL;
    item.m_frame.first = 0;
    item.m_part.first = partIndex;
    item.m_part.second = part ? part->GetDataPartID() : -1;
    item.m_iGeometryID = part ? part->GetDataPartGeometryID() : -1;
    item.m_element.first = element;
    // A negative index stands for no element. It is tested before the lookup, as the item on a cut
    // plane below is made with -1.
    item.m_element.second = part && element >= 0 ? part->GetElementID(element, false) : -1;
    item.m_node.first = node;
    item.m_node.second = part && node >= 0 ? part->GetNodeID(node, false) : -1;
    // Sums of powers of two, which a float holds exactly, so the cells can be compared with
    // formatted constants.
    item.m_coordinate = XJVector(0.5f, 0.25f, 0.125f);
    return item;
}

std::vector<std::vector<std::string>> Cells(const XJReporterTableData& table)
{
    std::vector<std::vector<std::string>> out;
    for (int i = 0; i < table.GetRowCount(); ++i)
    {
        out.emplace_back();
        // A row may be null; it then gives an empty list, so the number of rows still matches the
        // table.
        const XJStringArray* row = table.GetRow(i);
        for (int j = 0; row && j < row->GetNumItems(); ++j)
            out.back().push_back(~(*row)[j]);
    }
    return out;
}

// Tells a real result from the texts that the tables put in place of one. The tests use it where
// the number itself isn't known beforehand.
bool IsValue(const std::string& cell)
{
    return !cell.empty() && cell != "N/A" && cell != "Undefined";
}
} // namespace

TEST_F(ReportCommands, SelectionTablesListTheGivenItemsByKind)
{
    NGViewCase* c = OpenPlate();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(Run("result fringes \"Von Mises stress\""), 256u) << Messages();
    const XJPart* part = c->GetFrame(0)->GetPart(0);
    ASSERT_NE(part, nullptr);
    // Elements 0 and 3 are used below, so the part needs at least four.
    ASSERT_GT(part->GetNumElements(), 3);
    // Points to the node indices of the element in its own order, so nodes3[1] is the second node
    // of the element with index 3. These are indices within the part, not node ids.
    const int* nodes0 = part->GetDataFEMPart()->GetElements()->GetElementNodes(0);
    const int* nodes3 = part->GetDataFEMPart()->GetElements()->GetElementNodes(3);
    // The name is looked up with geometry and part id together, as the table's Part column has to
    // show the name from the analysis data.
    const std::string partName = ~XJString(c->GetDatabase()->GetMetaData()->FindPartInfo(
        XJPartKey(part->GetDataPartGeometryID(), part->GetDataPartID()))->m_sName);
    const std::string vm = "Von Mises stress";

    struct Kind
    {
        int type;
        bool details;
        std::vector<std::string> head;
    };
    // Each kind is listed without and with details. The details add columns at fixed places, not
    // at the end: for nodes "Index" comes before the result, for elements it is the second column.
    const Kind kinds[] = {
        {XJ_PICK_NODE, false, {"ID", "Part", "X", "Y", "Z", vm}},
        {XJ_PICK_NODE, true, {"ID", "Part", "X", "Y", "Z", "Index", vm}},
        {XJ_PICK_ELEMENT, false, {"ID", "Element type", "Part", vm}},
        {XJ_PICK_ELEMENT, true, {"ID", "Index", "Element type", "Part", vm}},
        {XJ_PICK_ELEMENT_NODE, false, {"Elt ID", "Local idx", "Node ID", "X", "Y", "Z", "Part", vm}},
        {XJ_PICK_ELEMENT_NODE, true,
         {"Elt ID", "Local idx", "Node ID", "X", "Y", "Z", "Part", "Index", "Elt type", vm}},
        {XJ_PICK_3D_COORDINATE, false, {"X", "Y", "Z"}},
        {XJ_PICK_3D_COORDINATE, true, {"X", "Y", "Z", "Part"}},
    };
    XJSelectionManager* selection = c->GetSelectionManager();
    for (const Kind& kind : kinds)
    {
        SCOPED_TRACE(testing::Message() << "type " << kind.type << " details " << kind.details);
        // The type is set before the items are added, and the selection is emptied, so nothing of
        // the previous kind remains among the items.
        selection->SetItemType(kind.type);
        selection->SetMultiSelect(true);
        selection->Clear();
        XJSelectItem first = PlateItem(c, 0, 0, nodes0[0]);
        first.m_nElementNode = 0;
        // The three items get different points, because for coordinates the point is nearly all
        // that tells one row from another.
        first.m_coordinate = XJVector(1.0f, 2.0f, 3.0f);
        XJSelectItem stale = PlateItem(c, 0, 1, nodes3[0]);
        stale.m_nElementNode = 0;
        stale.m_coordinate = XJVector(4.0f, 5.0f, 6.0f);
        // The item keeps valid ids in its other fields, but its part index is no longer in the
        // frame. The table has to notice this by the index and leave the row out.
        stale.m_part.first = 999; // a part the frame no longer has
        XJSelectItem third = PlateItem(c, 0, 3, nodes3[1]);
        third.m_nElementNode = 1;
        ASSERT_TRUE(selection->Add(first));
        ASSERT_TRUE(selection->Add(stale));
        ASSERT_TRUE(selection->Add(third));
        // The positions are given backwards. The rows must follow this list and not the order of
        // the selection: item 2 first, item 1 dropped as stale, item 0 last.
        XJIntArray items;
        for (int i : {2, 1, 0})
            items.Add(i);
        XJReporterTableData table;
        ASSERT_TRUE(NGCMExport::BuildSelectionTable(*c, items, kind.details, table));
        const auto cells = Cells(table);
        // The header, then the third and the first item: the stale one is
        // left out.
        ASSERT_EQ(cells.size(), 3u);
        EXPECT_EQ(cells[0], kind.head);
        // Each row must have as many cells as the header, or the values would stand under the
        // wrong titles.
        for (size_t r = 1; r < cells.size(); ++r)
            EXPECT_EQ(cells[r].size(), kind.head.size());
        // The first data row is the third item: element index 3, its second node, local node index
        // 1. All checks below are worked out from these.
        const std::vector<std::string>& row = cells[1];
        auto at = [&](const std::string& column)
        {
            const auto it = std::find(kind.head.begin(), kind.head.end(), column);
            return it == kind.head.end() ? std::string("<none>")
                                         : row[size_t(it - kind.head.begin())];
        };
        XJNode node;
        part->GetNode(nodes3[1], node, false);
        switch (kind.type)
        {
        case XJ_PICK_NODE:
            EXPECT_EQ(at("ID"), std::to_string(part->GetNodeID(nodes3[1], false)));
            // The coordinates of the node itself and not the point stored in the item, which is
            // (0.5, 0.25, 0.125) for this row.
            EXPECT_EQ(at("X"), std::string(~c->FormatNumber(node.x)));
            EXPECT_EQ(at("Part"), partName);
            if (kind.details)
            {
                // Indices are counted from 1 for the reader of the table: the node index plus one,
                // out of the nodes of the part.
                EXPECT_EQ(at("Index"), std::to_string(nodes3[1] + 1) + " of " +
                                           std::to_string(part->GetNumNodes()));
            }
            EXPECT_TRUE(IsValue(at(vm))) << at(vm);
            break;
        case XJ_PICK_ELEMENT:
            EXPECT_EQ(at("ID"), std::to_string(part->GetElementID(3, false)));
            // The element table adds the number of nodes to the type name, while the element node
            // table below gives the type name alone.
            EXPECT_EQ(at("Element type"),
                      std::string(~XJElementTypeName(XJET_Quad)) + " (4 nodes)");
            if (kind.details)
            {
                // Element index 3 is shown as the fourth. The total here is that of the whole
                // frame, unlike in the element node table, where it is that of the part.
                EXPECT_EQ(at("Index"),
                          "4 of " + std::to_string(c->GetFrame(0)->GetNumElements()));
            }
            EXPECT_TRUE(IsValue(at(vm))) << at(vm);
            // The last row belongs to the first item, element index 0, which shows that the stale
            // item between them was dropped and didn't end the table.
            EXPECT_EQ(cells[2][0], std::to_string(part->GetElementID(0, false)));
            break;
        case XJ_PICK_ELEMENT_NODE:
            EXPECT_EQ(at("Elt ID"), std::to_string(part->GetElementID(3, false)));
            // Local index 1 counted from 1, out of the four nodes of a quad.
            EXPECT_EQ(at("Local idx"), "2 of 4");
            EXPECT_EQ(at("Node ID"), std::to_string(part->GetNodeID(nodes3[1], false)));
            EXPECT_EQ(at("Z"), std::string(~c->FormatNumber(node.z)));
            if (kind.details)
            {
                EXPECT_EQ(at("Index"), "4 of " + std::to_string(part->GetNumElements()));
                EXPECT_EQ(at("Elt type"), std::string(~XJElementTypeName(XJET_Quad)));
            }
            EXPECT_TRUE(IsValue(at(vm))) << at(vm);
            break;
        default:
            // A coordinate item has no node to take the position from, so the cell holds the y
            // value stored in the item, 0.25.
            EXPECT_EQ(at("Y"), std::string(~c->FormatNumber(0.25f)));
            // For coordinates the part is shown with details only; without them the column is
            // missing altogether.
            EXPECT_EQ(at("Part"), kind.details ? partName : "<none>");
        }
    }

    // A point on a cut plane has no node: no id, no index, and without
    // the plane no value either.
    selection->SetItemType(XJ_PICK_NODE);
    selection->Clear();
    XJSelectItem onPlane = PlateItem(c, 0, -1, 0);
    // Marks the item as lying on a cut plane, so the node index 0 in it must not be taken for a
    // node of the model.
    onPlane.m_nPartType = XJ_PICK_PART_CUT_PLANE;
    ASSERT_TRUE(selection->Add(onPlane));
    XJIntArray one;
    one.Add(0);
    XJReporterTableData table;
    ASSERT_TRUE(NGCMExport::BuildSelectionTable(*c, one, true, table));
    const auto cells = Cells(table);
    ASSERT_EQ(cells.size(), 2u);
    // The seven columns of the node table with details. The position comes from the item, as there
    // is no node to ask, and the cells that need a node or a result say "N/A".
    EXPECT_EQ(cells[1], (std::vector<std::string>{"N/A", "N/A", ~c->FormatNumber(0.5f),
                                                  ~c->FormatNumber(0.25f),
                                                  ~c->FormatNumber(0.125f), "N/A", "N/A"}));

    // Kinds without rows give an empty table; a case without a database
    // gives none.
    selection->SetItemType(XJ_PICK_POLYGON);
    XJReporterTableData none;
    EXPECT_TRUE(NGCMExport::BuildSelectionTable(*c, one, false, none));
    // Not even a header row: the call succeeds and leaves the table empty.
    EXPECT_EQ(none.GetRowCount(), 0);
}

// The main window's selection pane decides the rows: those highlighted, in
// the list's order, with its details switch.
TEST_F(ReportCommands, AddtableSendsTheHighlightedRows)
{
    NGMainWindow* window = new NGMainWindow(nullptr, "MainWindow", Qt::Window);
    // The application has to know the window as its main widget, since the command takes the
    // highlighted rows from that window's selection pane.
    app_test_env::App()->setMainWidget(window);
    // Cleans up when the test ends, including when an ASSERT leaves it early. The application's
    // pointer is cleared before the window is deleted, so it never points to a window that is
    // gone.
    struct Owner
    {
        NGMainWindow* w;
        ~Owner()
        {
            app_test_env::App()->setMainWidget(nullptr);
            delete w;
        }
    } owner{window};
    NGViewCase* c = OpenPlate();
    ASSERT_NE(c, nullptr);
    NGSelectionPane* pane = window->findChild<NGSelectionPane*>(QStringLiteral("m_pSelectionPane"));
    ASSERT_NE(pane, nullptr);
    window->show();

    // Nothing highlighted: the header alone goes.
    ASSERT_EQ(Run("selection multiselect on"), 256u);
    for (int index : {1, 2, 3})
        ASSERT_EQ(Run("selection nodeindex " + std::to_string(index)), 256u) << Messages();
    // Refreshes and repaints the pane and lets pending events run, so the list holds the three
    // nodes before it is read.
    pane->Refresh(-1);
    pane->repaint();
    QApplication::processEvents();
    QTreeWidget* list = pane->GetPanel()->m_pItemList;
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // Selected items may come up highlighted in the list, so the highlighting is taken off to get
    // the case without rows.
    list->clearSelection();
    ASSERT_EQ(Run("rep addtable \"Nodes\", \"Three nodes\", \"N1\""), 256u) << Messages();
    EXPECT_TRUE(Said("Situation captured as tabular data")) << Messages();
    auto table = SentTable();
    // One row, the header: the command sends the table even though nothing is highlighted.
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0][0], "ID");
    Reader texts{LastPacket(9005)};
    EXPECT_EQ(texts.Text(), "Nodes");
    EXPECT_EQ(texts.Text(), "Three nodes");
    EXPECT_EQ(texts.Text(), "N1");

    // The third row is highlighted before the first. The sent rows must still come in the order of
    // the list and not in the order of the clicks.
    list->topLevelItem(2)->setSelected(true);
    list->topLevelItem(0)->setSelected(true);
    // Calls the handler of the pane's details link directly, with the target the link would pass.
    pane->slotLinkSelected("#details");
    ASSERT_TRUE(pane->GetShowDetails());
    ASSERT_EQ(Run("rep addtable \"Nodes\""), 256u) << Messages();
    table = SentTable();
    const XJPart* part = c->GetFrame(0)->GetPart(0);
    ASSERT_EQ(table.size(), 3u);
    // Five columns for a node and one for the details. No result was chosen in this test, so there
    // is no value column.
    ASSERT_EQ(table[0].size(), 6u);
    EXPECT_EQ(table[0][5], "Index");
    // The pane lists the rows in the selection's order.
    const XJSelectItem* first = c->GetSelectionManager()->GetItem(0);
    const XJSelectItem* last = c->GetSelectionManager()->GetItem(2);
    EXPECT_EQ(table[1][0], std::to_string(first->m_node.second));
    EXPECT_EQ(table[2][0], std::to_string(last->m_node.second));
    EXPECT_EQ(table[2][5], std::to_string(last->m_node.first + 1) + " of " +
                               std::to_string(part->GetNumNodes()));
    // Switches the details off again before the window goes.
    pane->slotLinkSelected("#nodetails");
}

TEST_F(ReportCommands, AddtableWithoutACaseSendsNothing)
{
    ASSERT_EQ(Run("project new"), 256u);
    const Bytes before = LastPacket(9005);
    // The command counts as carried out, with 256, although there is nothing to tabulate. The
    // message and the unchanged last packet are what show it.
    EXPECT_EQ(Run("rep addtable \"T\""), 256u) << Messages();
    EXPECT_TRUE(Said("Selection table not generated")) << Messages();
    EXPECT_EQ(LastPacket(9005), before);
}

// The information window's "Capture..." opens the dialog for a table of
// the selection, titled and named "Selection"; OK sends it.
TEST_F(ReportCommands, TheInfoWindowCapturesTheSelectionAsATable)
{
    NGViewCase* c = OpenPlate();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(Run("selection nodeindex 1"), 256u) << Messages();
    NGTextBrowser browser(nullptr, "info");
    // The browser hands out a new menu that the caller has to delete, which the pointer does.
    std::unique_ptr<QMenu> menu(browser.CreatePopupMenu());
    QAction* capture = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == "Capture...")
            capture = action;
    ASSERT_NE(capture, nullptr);
    // Start values that fail the checks below, so a dialog that never appears can't go unnoticed:
    // mode -1, empty texts, a visible size group.
    int mode = -1;
    std::string title, name;
    bool visibleSize = true;
    // Must be set up before trigger(): the dialog is modal and trigger() doesn't return until it
    // is closed. The timer fires inside the dialog's own event loop, reads the fields and presses
    // the button.
    QTimer::singleShot(0, [&]()
    {
        auto* dialog = qobject_cast<NGCaptureDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        mode = dialog->GetMode();
        title = dialog->m_pTitleEdit->text().toStdString();
        name = dialog->m_pNameEdit->text().toStdString();
        visibleSize = dialog->m_pSizeGrp->isVisibleTo(dialog);
        // Sends the table and ends the dialog, so control returns to the test.
        dialog->m_pAddBtn->click();
    });
    // Should the dialog not be found, it still goes.
    QTimer::singleShot(10000, []()
    {
        // Closes whatever modal window is open after ten seconds, so trigger() comes back and the
        // test fails instead of hanging.
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    const Bytes before = LastPacket(9005);
    capture->trigger();
    EXPECT_EQ(mode, int(NGCaptureDialog::kModeInfoTable));
    EXPECT_EQ(title, "Selection");
    // A search that may match at position 0 only, so it tests the beginning: the proposed name has
    // the capture count after "Selection".
    EXPECT_EQ(name.rfind("Selection", 0), 0u) << name;
    EXPECT_FALSE(visibleSize);
    EXPECT_NE(LastPacket(9005), before);
    Reader r{LastPacket(9005)};
    EXPECT_EQ(r.Text(), "Selection");
    EXPECT_TRUE(Said("Situation captured as tabular data")) << Messages();
}

// An update moves every reference of the case from the captured analysis
// onto the current one by name: generator, cut planes, iso-surfaces and
// particle traces; a result the analysis no longer has is dropped.
TEST_F(ReportCommands, AnUpdateMapsEveryResultOfTheCaseByName)
{
    NGViewCase* c = OpenPlate();
    ASSERT_NE(c, nullptr);
    // A reference to the case's own data, so the vector result added here is seen by the mapping
    // later.
    XJDatabaseMetaData& current = *c->GetDatabase()->GetMetaData();
    // The plate has no vectors: the analysis gets one by name only.
    auto* velocity = new XJDataResultInfo;
    velocity->m_iID = 40;
    velocity->m_sName = "Velocity";
    current.m_apVectorInfo.Add(velocity);
    ASSERT_GT(current.m_apScalarInfo.GetNumItems(), 0);
    ASSERT_GT(current.m_apDisplacementInfo.GetNumItems(), 0);
    // More than one state is needed, so that the last state differs from the first, which is the
    // fallback when nothing fits.
    ASSERT_GT(current.m_apStateInfo.GetNumItems(), 1);

    // The captured analysis: the same names under other ids, and one
    // result of each kind the current one does not have.
    XJDatabaseMetaData captured(nullptr);
    // Copies the names and moves each id by 100, so an id that was left unmapped can't equal the
    // right one by chance. The added result 555 has a name that the current analysis doesn't know.
    auto copy = [](const XJDataResultInfoINPArray& from, XJDataResultInfoINPArray& to)
    {
        for (int i = 0; i < from.GetNumItems(); ++i)
        {
            auto* info = new XJDataResultInfo;
            info->m_iID = from[i]->m_iID + 100;
            info->m_sName = from[i]->m_sName;
            to.Add(info);
        }
        auto* gone = new XJDataResultInfo;
        gone->m_iID = 555;
        gone->m_sName = "No longer computed";
        to.Add(gone);
    };
    copy(current.m_apScalarInfo, captured.m_apScalarInfo);
    copy(current.m_apVectorInfo, captured.m_apVectorInfo);
    copy(current.m_apDisplacementInfo, captured.m_apDisplacementInfo);
    copy(current.m_apVisibilityResultInfo, captured.m_apVisibilityResultInfo);
    copy(current.m_apElementResultInfo, captured.m_apElementResultInfo);
    for (int i = 0; i < current.m_apStateInfo.GetNumItems(); ++i)
    {
        auto* state = new XJDataStateInfo;
        state->m_iID = current.m_apStateInfo[i]->m_iID + 100;
        // States have no name to go by. They keep their reference value, which is what lets them
        // be matched.
        state->m_fReferenceValue = current.m_apStateInfo[i]->m_fReferenceValue;
        captured.m_apStateInfo.Add(state);
    }
    const int scalar = current.m_apScalarInfo[0]->m_iID;
    const int vector = current.m_apVectorInfo[0]->m_iID;
    const int displacement = current.m_apDisplacementInfo[0]->m_iID;
    // The id of the last state; the captured one, 100 higher, has to be mapped to it.
    const int lastState = current.m_apStateInfo[current.m_apStateInfo.GetNumItems() - 1]->m_iID;

    XJFrameGenerator* generator = c->GetFrameGenerator();
    // From here on the case refers to the captured ids. Some references can be mapped and some
    // point to 555, spread so that each kind of object has both.
    generator->SetFringeResultID(XJResultID(scalar + 100, -1));
    generator->SetContourResultID(XJResultID(555, -1));
    generator->SetDisplacementResultID(displacement + 100);
    generator->SetVisibilityResultID(555);
    // The lost result stands before the one that can be mapped. The list has to close the gap and
    // not stop at it, which leaves one entry.
    XJResultIDArray vectors;
    vectors.Add(XJResultID(555, -1));
    vectors.Add(XJResultID(vector + 100, -1));
    ASSERT_TRUE(generator->SetVectorResultIDs(vectors));
    XJResultIDArray elementResults;
    elementResults.Add(XJResultID(555, -1));
    ASSERT_TRUE(generator->SetElementResultIDs(elementResults));
    XJIntArray states;
    states.Add(lastState + 100);
    ASSERT_TRUE(generator->SetStateIDs(states));

    XJCutPlaneManager* planes = c->GetCutPlaneManager();
    XJIsoSurfaceManager* isos = c->GetIsoSurfaceManager();
    XJParticleTraceManager* traces = c->GetParticleTraceManager();
    ASSERT_GE(planes->Add(1), 0);
    ASSERT_GE(isos->Add(1), 0);
    ASSERT_GE(traces->Add(1), 0);
    // The object just added is the last one, so its index is the count minus one, even if the case
    // had others before.
    const int plane = planes->GetNumCutPlanes() - 1;
    const int iso = isos->GetNumIsoSurfaces() - 1;
    const int trace = traces->GetNumParticleTraces() - 1;
    planes->SetMapScalarResultID(plane, XJResultID(scalar + 100, -1));
    planes->SetContourLinesResultID(plane, XJResultID(555, -1));
    planes->SetMapVectorResultID(plane, XJResultID(vector + 100, -1));
    isos->SetIsoScalarResultID(iso, XJResultID(scalar + 100, -1));
    isos->SetMapScalarResultID(iso, XJResultID(555, -1));
    isos->SetContourLinesResultID(iso, XJResultID(scalar + 100, -1));
    isos->SetMapVectorResultID(iso, XJResultID(vector + 100, -1));
    traces->SetTraceVectorID(trace, XJResultID(vector + 100, -1));
    traces->SetMapScalarID(trace, XJResultID(scalar + 100, -1));
    traces->SetMapVectorID(trace, XJResultID(555, -1));

    // Rewrites the references of the case in place; everything set above with captured ids must
    // now use current ids or be cleared.
    NGMapSituationCase(*c, captured, current);

    // A result that was dropped reads as -1 in both parts. Displacement and visibility are plain
    // ids, where -1 alone means none.
    const XJResultID none(-1, -1);
    EXPECT_EQ(generator->GetFringeResultID(), XJResultID(scalar, -1));
    EXPECT_EQ(generator->GetContourResultID(), none);
    EXPECT_EQ(generator->GetDisplacementResultID(), displacement);
    EXPECT_EQ(generator->GetVisibilityResultID(), -1);
    ASSERT_EQ(generator->GetVectorResultIDs().GetNumItems(), 1);
    EXPECT_EQ(generator->GetVectorResultIDs().Get(0), XJResultID(vector, -1));
    // The only element result was the lost one, so the list ends up empty and doesn't keep a -1
    // entry.
    EXPECT_EQ(generator->GetElementResultIDs().GetNumItems(), 0);
    ASSERT_EQ(generator->GetStateIDs().GetNumItems(), 1);
    // The state was captured with its id plus 100 and is found again by its reference value.
    EXPECT_EQ(generator->GetStateIDs()[0], lastState);
    EXPECT_EQ(planes->GetMapScalarResultID(plane), XJResultID(scalar, -1));
    EXPECT_EQ(planes->GetContourLinesResultID(plane), none);
    EXPECT_EQ(planes->GetMapVectorResultID(plane), XJResultID(vector, -1));
    EXPECT_EQ(isos->GetIsoScalarResultID(iso), XJResultID(scalar, -1));
    EXPECT_EQ(isos->GetMapScalarResultID(iso), none);
    EXPECT_EQ(isos->GetContourLinesResultID(iso), XJResultID(scalar, -1));
    EXPECT_EQ(isos->GetMapVectorResultID(iso), XJResultID(vector, -1));
    EXPECT_EQ(traces->GetTraceVectorID(trace), XJResultID(vector, -1));
    // The trace's scalar and its vector for tracing are found again while its mapped vector is
    // dropped: each reference is treated on its own.
    EXPECT_EQ(traces->GetMapScalarID(trace), XJResultID(scalar, -1));
    EXPECT_EQ(traces->GetMapVectorID(trace), none);
}

TEST(SituationResults, SectionsFollowTheCurrentAnalysis)
{
    // The same result, "Stress", has the id 4 in the captured analysis and 9 in the current one,
    // so it can be found by its name only.
    XJDataResultInfoINPArray captured, current;
    auto* was = new XJDataResultInfo;
    was->m_iID = 4;
    was->m_sName = "Stress";
    captured.Add(was);
    auto* now = new XJDataResultInfo;
    now->m_iID = 9;
    now->m_sName = "Stress";
    current.Add(now);
    XJDataResultSectionInfoINPArray sections;
    // The sections that the current result offers. The captured section is kept if its id is among
    // them, otherwise the first, 3, takes its place.
    for (int id : {3, 7})
    {
        auto* section = new XJDataResultSectionInfo;
        section->m_iID = id;
        sections.Add(section);
    }
    struct Case
    {
        // The second number is the section, with -1 for none. An unknown result loses both
        // numbers, even when its section would exist.
        XJResultID given;
        const XJDataResultSectionInfoINPArray* sections;
        XJResultID mapped;
    };
    const Case cases[] = {
        {XJResultID(4, 7), &sections, XJResultID(9, 7)},   // kept
        {XJResultID(4, 5), &sections, XJResultID(9, 3)},   // gone: the first
        {XJResultID(4, -1), &sections, XJResultID(9, -1)}, // none asked
        {XJResultID(4, 7), nullptr, XJResultID(9, -1)},    // no section list
        {XJResultID(5, 7), &sections, XJResultID(-1, -1)}, // not captured
    };
    // Each case is worked out from the same two lists, so only the given id and the section list
    // vary.
    for (const Case& c : cases)
        EXPECT_EQ(NGMapSituationResult(captured, c.given, current, c.sections), c.mapped)
            << c.given.resultID << "," << c.given.secondID;
}

TEST(SituationStates, CapturedStatesMapByTimeAndEnds)
{
    // Pairs of state id and time. The two lists differ in length and in times, so neither the ids
    // nor the positions can be carried over directly.
    const std::vector<std::pair<int, float>> captured = {
        {1, 0.0f}, {2, 1.0f}, {3, 2.0f}, {4, 3.0f}};
    const std::vector<std::pair<int, float>> current = {
        {10, 0.0f}, {11, 0.9f}, {12, 1.6f}, {13, 2.1f}, {14, 5.0f}};
    struct Case
    {
        // The states the situation showed, by captured id, and below them the current ids expected
        // in their place. The end rule matters for state 4: by time, 3.0 is closest to 2.1, which
        // is state 13, but as the last state it becomes 14.
        std::vector<int> states;
        std::vector<int> want;
    } cases[] = {
        {{2}, {11}},        // 1.0: 0.9 is nearer than 1.6
        {{3}, {13}},        // 2.0: 2.1
        {{1, 4}, {10, 14}}, // the ends map to the ends, whatever their times
        {{99}, {10}},       // unknown: the state at the same index
        {{}, {10}},         // nothing: the first current state
    };
    for (const Case& c : cases)
        EXPECT_EQ(NGMapSituationStates(captured, c.states, current), c.want);
}

// -- The capture dialog -----------------------------------------------------------

class CaptureDialog : public ReportCommands
{
  protected:
    void SetUp() override
    {
        ReportCommands::SetUp();
        // A fatal failure in the base class only leaves its own SetUp, so it has to be asked for
        // here before the work goes on.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The dialog stores its choices when it sends. They are removed so that each test begins
        // with the defaults and not with what the test before it left.
        if (NGSettings* settings = NGGetSettings())
            settings->remove("CaptureToReporter");
    }
};

TEST_F(CaptureDialog, TheFormNumbersItsButtonsAndNamesItself)
{
    NGCaptureDialog_base form;
    EXPECT_EQ(form.objectName(), QString("NGCaptureDialog_base"));
    // The ids of the radio buttons must hold still, since the choice is stored as a number: 3D is
    // written as 1 in the next test.
    EXPECT_EQ(form.m_pCaptureModeGroup->id(form.m_pReplaceSitRadio), 2);
    EXPECT_EQ(form.m_pCaptureModeGroup->id(form.m_pNewSitRadio), 0);
    EXPECT_EQ(form.m_pCaptureTypeGroup->id(form.m_p3DRadio), 1);
    EXPECT_TRUE(form.m_pPlotRadio->isChecked());
    EXPECT_EQ(form.windowTitle(), QString("Capture Situation to Corvex Report Builder"));
}

TEST_F(CaptureDialog, ADescriptionIsSentEscapedAndStoredAsWritten)
{
    ASSERT_NE(OpenPlate(), nullptr);
    NGCaptureDialog dialog;
    // The two texts are the proposals for the title and the name.
    dialog.Init(XJString("Wing"), XJString("plate"));
    dialog.m_p3DRadio->setChecked(true);
    // Called by hand because setChecked() doesn't emit the clicked signal that a press of the
    // button would.
    dialog.slotTypeToggled();
    dialog.m_pTitleEdit->setText("T");
    dialog.m_pNameEdit->setText("N");
    dialog.m_pDescEdit->setPlainText("a<b\nc");
    // The count is shared by all dialogs and goes on from test to test, so it is compared with its
    // value before and not with a fixed number.
    const int before = NGCaptureDialog::GetCaptureCount();
    dialog.slotAdd();
    EXPECT_EQ(NGCaptureDialog::GetCaptureCount(), before + 1);
    Reader r{LastPacket(9002)};
    // Title, description, name: the order the builder reads them in.
    EXPECT_EQ(r.Text(), "T");
    // The builder takes the description as markup: the "<" has to become &lt; to stay a character,
    // and the line break becomes <br>.
    EXPECT_EQ(r.Text(), "a&lt;b<br>c");
    EXPECT_EQ(r.Text(), "N");
    XJString stored;
    ASSERT_TRUE(NGGetSettings()->ReadString(XJString("CaptureToReporter/Description"), stored));
    // The settings keep the text as it was typed. If the escaped form were stored, it would be
    // escaped again the next time.
    EXPECT_EQ(std::string(~stored), "a<b\nc");
    int type = -1;
    NGGetSettings()->ReadInt(XJString("CaptureToReporter/Type"), type);
    EXPECT_EQ(type, 1);
    // The next dialog proposes the name with the count after it.
    NGCaptureDialog next;
    // Init reads the stored choices again and adds the raised count to the base name, so a second
    // capture doesn't propose the name just used.
    next.Init(XJString("Wing"), XJString("plate"));
    EXPECT_EQ(next.m_pNameEdit->text().toStdString(),
              "plate" + std::to_string(NGCaptureDialog::GetCaptureCount()));
    EXPECT_EQ(next.m_pDescEdit->toPlainText(), QString("a<b\nc"));
}

TEST_F(CaptureDialog, TheTypeDecidesWhatCanBeSet)
{
    ASSERT_NE(OpenPlate(), nullptr);
    NGCaptureDialog dialog;
    dialog.Init(XJString("Wing"), XJString("plate"));
    // The view shows no plot: the plot type is not offered.
    EXPECT_FALSE(dialog.m_pPlotRadio->isEnabled());
    // The bare form has the plot button checked, so Init has to move the choice to the image when
    // no plot can be captured.
    EXPECT_TRUE(dialog.m_pImageRadio->isChecked());
    EXPECT_TRUE(dialog.m_pSizeGrp->isEnabled());
    EXPECT_TRUE(dialog.m_pShowGrp->isEnabled());
    // Through the button, as the user clicks it.
    dialog.m_p3DRadio->click();
    // A model has no size, colors or shown parts to choose, so those groups and the reset button
    // are switched off.
    EXPECT_FALSE(dialog.m_pSizeGrp->isEnabled());
    EXPECT_FALSE(dialog.m_pColorGrp->isEnabled());
    EXPECT_FALSE(dialog.m_pShowGrp->isEnabled());
    EXPECT_FALSE(dialog.m_pResetBtn->isEnabled());
    // Back to the image, to show that the groups are enabled again and not just switched off once.
    dialog.m_pImageRadio->setChecked(true);
    dialog.slotTypeToggled();
    EXPECT_TRUE(dialog.m_pSizeGrp->isEnabled());
    EXPECT_TRUE(dialog.m_pColorGrp->isEnabled());
    EXPECT_TRUE(dialog.m_pResetBtn->isEnabled());

    // Keeping the aspect ratio, the height follows the width.
    XJView* view = NGGetActiveView();
    dialog.m_pRatioCheckBox->setChecked(true);
    dialog.m_pWidthEdit->setText("1000");
    EXPECT_FALSE(dialog.m_pHeightEdit->isEnabled());
    // The height is the width divided by the aspect ratio of the view, cut down to a whole number.
    // With a ratio of 1.6, a width of 1000 would give 625.
    EXPECT_EQ(dialog.m_pHeightEdit->text().toInt(), int(1000.0f / view->GetAspectRatio()));
    dialog.m_pWidthEdit->setText("many");
    // A width that isn't a number counts as 0, and the height follows it without an error.
    EXPECT_EQ(dialog.m_pHeightEdit->text().toInt(), 0);
}

TEST_F(CaptureDialog, AReplacementSendsTheSituationNameAlone)
{
    ASSERT_NE(OpenPlate(), nullptr);
    // The builder is running (the dialog never starts it).
    ASSERT_EQ(Run("reporter hello"), 256u) << Messages();
    NGCaptureDialog dialog;
    dialog.Init(XJString("Wing"), XJString("plate"));
    dialog.m_p3DRadio->setChecked(true);
    dialog.slotTypeToggled();
    // The list of situations is asked from the running builder, which knows the one that the
    // fixture gave it.
    ASSERT_EQ(dialog.m_pSituationComboBox->count(), 1);
    EXPECT_EQ(dialog.m_pSituationComboBox->itemText(0), QString("S1 (Title: Wing)"));
    EXPECT_TRUE(dialog.m_pReplaceSitRadio->isEnabled());
    dialog.m_pReplaceSitRadio->setChecked(true);
    // Again by hand, as setChecked() isn't a click; it brings the enabled state of the fields in
    // line with the choice.
    dialog.slotUpdateGUI();
    // A replaced situation keeps its own title, description and name, so these fields can't be
    // edited.
    EXPECT_FALSE(dialog.m_pInfoGrp->isEnabled());
    dialog.slotAdd();
    Reader r{LastPacket(9004)};
    // The update packet starts with the name itself, without the title that the combo box shows
    // beside it.
    EXPECT_EQ(r.Text(), "S1");
    // For an image there is nothing to replace.
    NGCaptureDialog image;
    image.Init(XJString("Wing"), XJString("plate"));
    // Replacing is possible for a 3D model only, so the choice of an image disables it and falls
    // back to a new situation.
    image.m_pImageRadio->setChecked(true);
    image.slotTypeToggled();
    EXPECT_FALSE(image.m_pReplaceSitRadio->isEnabled());
    EXPECT_TRUE(image.m_pNewSitRadio->isChecked());
}

TEST_F(CaptureDialog, APlotWindowCapturesItsPlotAsImageAndAsTable)
{
    ASSERT_NE(OpenPlate(), nullptr);
    ASSERT_EQ(Run("plot new"), 256u);
    NGPOPlot* plot = NGGetProject()->GetPlotManager()->GetActivePlot();
    ASSERT_NE(plot, nullptr);
    XJFloatArray x, y;
    for (int i = 0; i < 3; ++i)
    {
        x.SetGrow(i, float(i));
        y.SetGrow(i, float(2 * i));
    }
    ASSERT_NE(plot->AddDerivedCurve(XJString("A"), x, y), nullptr);
    {
        // The first dialog lives in a scope of its own, so it is gone before the second one is
        // made in another mode.
        NGCaptureDialog dialog;
        // The mode is set before Init, which arranges the form and its proposals for it.
        dialog.SetMode(NGCaptureDialog::kModePlotImage);
        dialog.Init(plot->GetName(), plot->GetName());
        EXPECT_FALSE(dialog.m_pCaptureTypeBox->isVisibleTo(&dialog));
        EXPECT_EQ(dialog.m_pMeshColorLbl->text(), QString("Text and grid:"));
        // With the ratio kept, the height would be worked out from the width and the 240 below
        // would be overwritten.
        dialog.m_pRatioCheckBox->setChecked(false);
        dialog.m_pWidthEdit->setText("320");
        dialog.m_pHeightEdit->setText("240");
        dialog.slotAdd();
        Reader r{LastPacket(9001)};
        EXPECT_EQ(r.Text(), std::string(~plot->GetName()));
        r.Text();
        r.Text();
        r.SkipMacros();
        EXPECT_EQ(r.Int(), 320);
        EXPECT_EQ(r.Int(), 240);
        int width = 0;
        NGGetSettings()->ReadInt(XJString("CaptureToReporter/PlotWidth"), width);
        // The size of a plot is stored under a key of its own.
        EXPECT_EQ(width, 320);
    }
    NGCaptureDialog table;
    table.SetMode(NGCaptureDialog::kModePlotTable);
    table.Init(XJString("Data"), XJString("D"));
    EXPECT_FALSE(table.m_pSizeGrp->isVisibleTo(&table));
    table.slotAdd();
    // The three points of the curve and the header.
    EXPECT_EQ(SentTable().size(), 4u);
}

// The File menu's captures: F4 opens the dialog with the database's name
// proposed, F5 sends at once with the stored choices.
TEST_F(CaptureDialog, TheFileMenuCapturesTheActiveView)
{
    NGMainWindow* window = new NGMainWindow(nullptr, "MainWindow", Qt::Window);
    app_test_env::App()->setMainWidget(window);
    // Clears the application's pointer to the window and then deletes it, also when an ASSERT ends
    // the test early.
    struct Owner
    {
        NGMainWindow* w;
        ~Owner()
        {
            app_test_env::App()->setMainWidget(nullptr);
            delete w;
        }
    } owner{window};
    ASSERT_NE(OpenPlate(), nullptr);
    QAction* capture = window->findChild<QAction*>(QStringLiteral("m_pActionFileCaptureToReporter"));
    QAction* quick =
        window->findChild<QAction*>(QStringLiteral("m_pActionFileQuickCaptureToReporter"));
    ASSERT_NE(capture, nullptr);
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(capture->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(quick->shortcut(), QKeySequence(Qt::Key_F5));
    // Looks for the File menu by its text, to show that both actions can be reached there and not
    // merely exist in the window.
    QMenu* file = nullptr;
    for (QAction* action : window->menuBar()->actions())
        if (action->menu() && action->text() == "&File")
            file = action->menu();
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->actions().contains(capture));
    EXPECT_TRUE(file->actions().contains(quick));

    int mode = -1;
    std::string title, name;
    // Runs inside the modal dialog that trigger() opens: it notes what the dialog proposes and
    // then cancels, so nothing may be sent.
    QTimer::singleShot(0, [&]()
    {
        auto* dialog = qobject_cast<NGCaptureDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        mode = dialog->GetMode();
        title = dialog->m_pTitleEdit->text().toStdString();
        name = dialog->m_pNameEdit->text().toStdString();
        dialog->m_pCancelBtn->click();
    });
    QTimer::singleShot(10000, []()
    {
        // If the dialog wasn't found above, this closes it so that the test can go on and fail.
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    const Bytes before = LastPacket(9001);
    capture->trigger();
    EXPECT_EQ(mode, int(NGCaptureDialog::kModeView));
    // The name of the database without its extension: plate.xjf gives "plate".
    EXPECT_EQ(title, "plate");
    EXPECT_EQ(name.rfind("plate", 0), 0u) << name;
    // Cancelled: nothing went.
    EXPECT_EQ(LastPacket(9001), before);

    // The quick capture asks nothing and uses the stored type, so it is set to the image, whose
    // packet is looked for below.
    NGGetSettings()->WriteInt(XJString("CaptureToReporter/Type"), 0);
    quick->trigger();
    const Bytes sent = LastPacket(9001);
    ASSERT_NE(sent, before);
    Reader r{sent};
    EXPECT_EQ(r.Text(), "plate");
    EXPECT_TRUE(Said("Situation captured as image")) << Messages();

    // A case made from a situation is asked about first: updating sends
    // the model under the situation's name, and no dialog opens.
    NGViewCase* viewCase = NGGetActiveViewCase();
    ASSERT_NE(viewCase, nullptr);
    // Makes the case look as if it had been opened from a situation, which is what leads to the
    // question.
    viewCase->SetSituationName(XJString("S7"));
    std::string question;
    bool dialogOpened = false;
    // The same action now shows a message box instead of the dialog. The handler keeps its text
    // and presses the button that updates; if no box is open, it notes whether the capture dialog
    // came up in its place.
    QTimer::singleShot(0, [&]()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
        {
            dialogOpened = qobject_cast<NGCaptureDialog*>(QApplication::activeModalWidget());
            return;
        }
        question = box->text().toStdString();
        for (QAbstractButton* button : box->buttons())
            if (button->text() == "Update Situation")
                button->click();
    });
    const Bytes update = LastPacket(9004);
    capture->trigger();
    // The question has to name the situation, so the user knows what would be replaced.
    EXPECT_NE(question.find("\"S7\""), std::string::npos) << question;
    EXPECT_FALSE(dialogOpened);
    const Bytes model = LastPacket(9004);
    ASSERT_NE(model, update);
    Reader u{model};
    EXPECT_EQ(u.Text(), "S7");

    // A run that shows no boxes asks nothing: the quick capture goes as a
    // new situation, and the repository's "S7" is left as it is.
    NGCommandHandler* handler = NGGetCommandHandler();
    ASSERT_NE(handler, nullptr);
    // From here the handler is told to show no boxes, as in a run without a user to answer them.
    handler->SetSuppressErrorDialog(true);
    bool asked = false;
    QTimer::singleShot(0, [&]()
    {
        // If a box is shown after all, it is noted and closed, so the failure is reported instead
        // of blocking the test.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        {
            asked = true;
            box->close();
        }
    });
    const Bytes beforeQuiet = LastPacket(9001);
    // Both kinds of packet are noted: the image must be new, and the model must be the one from
    // before.
    const Bytes modelBefore = LastPacket(9004);
    quick->trigger();
    // Switched back as soon as the capture is done, so the setting doesn't reach whatever runs
    // after it.
    handler->SetSuppressErrorDialog(false);
    EXPECT_FALSE(asked);
    EXPECT_NE(LastPacket(9001), beforeQuiet);
    EXPECT_EQ(LastPacket(9004), modelBefore);
}

TEST_F(CaptureDialog, ExpandingShowsTheValuesAndKeepsTheMacros)
{
    ASSERT_NE(OpenPlate(), nullptr);
    NGCaptureDialog dialog;
    dialog.Init(XJString("Wing"), XJString("plate"));
    // One macro that the application knows and one that it doesn't. Both have to go from the shown
    // text, the unknown one as "N/A".
    dialog.m_pDescEdit->setPlainText("$(DATABASE_TITLE) $(NO_SUCH_MACRO)");
    dialog.m_pExpandMacros->setChecked(true);
    const QString shown = dialog.m_pDescEdit->toPlainText();
    EXPECT_FALSE(shown.contains("$("));
    EXPECT_TRUE(shown.endsWith("N/A"));
    // The expanded text is for viewing only. If it could be edited, the change would be lost when
    // the macros are shown again.
    EXPECT_FALSE(dialog.m_pDescEdit->isEnabled());
    dialog.m_pExpandMacros->setChecked(false);
    // The text comes back with its macros as written, so expanding didn't replace what was typed.
    EXPECT_EQ(dialog.m_pDescEdit->toPlainText(), QString("$(DATABASE_TITLE) $(NO_SUCH_MACRO)"));
    EXPECT_TRUE(dialog.m_pDescEdit->isEnabled());
}

// -- Situation packages --------------------------------------------------------

// An archive in memory with the entries given (name, text).
XJUbyteArray MakeArchive(const std::vector<std::pair<std::string, std::string>>& entries)
{
    // The archive is written into memory, entry by entry in the order given, and its bytes are
    // copied out at the end.
    XJRef<XJZipMemFile> file(new XJZipMemFile());
    XJZipArchive archive;
    EXPECT_TRUE(archive.Open(file.Get(), 2));
    for (const auto& e : entries)
        EXPECT_TRUE(archive.WriteDataRaw(XJString(e.first.c_str()), e.second.data(),
                                         int(e.second.size()), true));
    // Has to come before the copy: closing writes the directory that lists the entries, and
    // without it the bytes are no complete archive.
    EXPECT_TRUE(archive.Close());
    XJUbyteArray bytes;
    for (size_t i = 0; i < file->GetLength(); ++i)
        bytes.Add(file->GetData()[i]);
    return bytes;
}

// Sets the uncompressed size the central directory gives every entry whose
// name starts with the prefix.
void ClaimSize(XJUbyteArray& bytes, const std::string& prefix, uint32_t size)
{
    // Works directly on the bytes. Only the size that the directory claims is changed; the data
    // stays as small as it was, so a huge entry can be announced without being created.
    uint8_t* d = bytes.GetData();
    const int n = bytes.GetNumItems();
    // A directory entry has 46 fixed bytes before its name, so the search stops where such an
    // entry no longer fits.
    for (int i = 0; i + 46 < n; ++i)
    {
        if (std::memcmp(d + i, "PK\x01\x02", 4) != 0)
            continue;
        // The length of the name, low byte first, is needed to compare the name that follows the
        // fixed part.
        const int nameLength = d[i + 28] | d[i + 29] << 8;
        // The first test makes sure that the name lies within the array before a string is made of
        // it. The prefix lets one call change several entries, such as pad0 to pad4.
        if (i + 46 + nameLength > n ||
            std::string(reinterpret_cast<char*>(d + i + 46), size_t(nameLength))
                    .compare(0, prefix.size(), prefix) != 0)
            continue;
        // Writes the size lowest byte first over the four bytes at offset 24 of the entry.
        for (int b = 0; b < 4; ++b)
            d[i + 24 + b] = uint8_t(size >> (8 * b));
    }
}

// The root element has a namespace of its own, so the reader must find the analysis name in spite
// of it.
const char* const kSourceInfo =
    "<?xml version=\"1.0\" ?>\n<SourceInfo xmlns=\"x\"><AnalysisFileName>/data/a.d3plot"
    "</AnalysisFileName></SourceInfo>\n";

TEST(SituationPackages, SourceInfoNamesTheAnalysis)
{
    NGSituationPackage package;
    ASSERT_TRUE(
        NGReadSituationPackage(MakeArchive({{"SourceInfo.xml", kSourceInfo}}), false, package));
    EXPECT_EQ(std::string(~package.analysisFileName), "/data/a.d3plot");
    // Without the entry the name stays blank.
    NGSituationPackage bare;
    // A package without source info is still a valid one: reading succeeds, and only the flag and
    // the blank name tell.
    ASSERT_TRUE(NGReadSituationPackage(MakeArchive({{"other.txt", "x"}}), false, bare));
    EXPECT_FALSE(bare.hasSourceInfo);
    EXPECT_TRUE(bare.analysisFileName.IsBlank());
}

TEST(SituationPackages, CorruptOrOversizedArchivesOpenNothing)
{
    // Begins with the four bytes of a zip entry, so looking at the start alone isn't enough to
    // reject it.
    XJUbyteArray garbage;
    for (char c : std::string("PK\x03\x04 broken"))
        garbage.Add(uint8_t(c));
    NGSituationPackage a;
    EXPECT_FALSE(NGReadSituationPackage(garbage, false, a));
    // No bytes at all have to fail as well.
    EXPECT_FALSE(NGReadSituationPackage(XJUbyteArray(), false, a));

    // One entry that claims more than an entry may hold.
    XJUbyteArray big = MakeArchive({{"SourceInfo.xml", kSourceInfo}, {"pad", "x"}});
    // One byte over the limit for a single entry. The entry really holds one character, so the
    // refusal must come from the claimed size.
    ClaimSize(big, "pad", kSituationMaxEntryBytes + 1);
    NGSituationPackage b;
    EXPECT_FALSE(NGReadSituationPackage(big, false, b));
    // The source info in the same archive is valid, yet nothing of it may be handed out.
    EXPECT_TRUE(b.analysisFileName.IsBlank());

    // Entries each within the limit that together claim more than the
    // total: refused before the source info is read.
    std::vector<std::pair<std::string, std::string>> entries = {{"SourceInfo.xml", kSourceInfo}};
    // Five entries of one character each. With the limit less one as claimed size, each passes on
    // its own, and the five together claim five times the limit less 5, which is more than a
    // package may hold.
    for (int i = 0; i < 5; ++i)
        entries.push_back({"pad" + std::to_string(i), "x"});
    XJUbyteArray many = MakeArchive(entries);
    ClaimSize(many, "pad", kSituationMaxEntryBytes - 1);
    NGSituationPackage c;
    EXPECT_FALSE(NGReadSituationPackage(many, false, c));
    // The source info is the first entry, so a reader that added up the sizes while it unpacked
    // would have filled in the name already.
    EXPECT_TRUE(c.analysisFileName.IsBlank());
}
} // namespace test_report_commands
