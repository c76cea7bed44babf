// Plot objects: the automatic axis titles, the plot's values applied to its
// window and read back, the plot commands, and the export of plot data as
// a text table or an XJF 2D series block, byte for byte.
#include <gtest/gtest.h>

#include "app_command_test.h"
#include "app_test_env.h"

#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGOCCurve.h"
#include "NGObjectClass.h"
#include "NGPOCurve.h"
#include "NGPOPlot.h"
#include "NGPlot.h"
#include "NGPlotManager.h"
#include "NGApplication.h"
#include "NGProject.h"

#include "XJODataManager.h"
#include "XJODatabase.h"

#include "XJONumericArrays.h"
#include "XJOPlot.h"
#include "XJOView.h"
#include "XJOGlobals.h"
#include "XJOStringArray.h"
#include "XJOXJF2DPlotBlocks.h"
#include "XJOXJFBlocks.h"
#include "XJOXJFParser.h"
#include "XJOXJFxExport.h"
#include "XJOFrameSet.h"

#include <qwt_plot_grid.h>
#include <qwt_scale_engine.h>

#include <QDockWidget>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_plot_objects
{
// Turns literal texts into the engine's string array, so the tables of cases below can be written
// as plain lists.
XJStringArray Strings(const std::vector<const char*>& texts)
{
    XJStringArray a;
    for (const char* t : texts)
        a.Add(t);
    return a;
}

// SetGrow at the current length appends, so each value lengthens the array by one and the order is
// kept.
XJFloatArray Floats(const std::vector<float>& v)
{
    XJFloatArray a;
    for (float f : v)
        a.SetGrow(a.GetNumItems(), f);
    return a;
}

// Opened in binary mode, so line ends arrive unchanged and the exports can be compared byte for
// byte. A file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The two axes follow different rules. Y titles are joined in order of first appearance and a
// repeat is dropped, so Stress, Strain, Stress gives "Stress / Strain". X titles have to agree,
// and two different ones give "N/A".
TEST(PlotAxisTitles, YTitlesJoinWithoutRepeatsAndXTitlesMustAgree)
{
    const struct
    {
        std::vector<const char*> x, y;
        const char* xTitle;
        const char* yTitle;
    } cases[] = {
        {{"Time", "Time", "Time"}, {"Stress", "Strain", "Stress"}, "Time", "Stress / Strain"},
        {{"Time", "Length"}, {"Stress", "Stress"}, "N/A", "Stress"},
        // An empty title adds nothing to a blank text, not even the " / ".
        {{"", "Time"}, {"", "Strain"}, "Time", "Strain"},
        {{"Time"}, {""}, "Time", ""},
        {{}, {}, "", ""},
    };
    for (const auto& c : cases)
    {
        XJString x, y;
        // The joined titles come back through the last two arguments. Both strings are fresh in
        // each round, so no text carries over from the case before.
        NGPOPlot::CombineAxisTitles(Strings(c.x), Strings(c.y), x, y);
        EXPECT_STREQ(~x, c.xTitle);
        EXPECT_STREQ(~y, c.yTitle);
    }
}

// Holds FormatValue to the exact text of printf's "%12.05g", that is, a width of twelve and five
// significant digits. The expected exports further down rely on this layout.
TEST(PlotExportNumbers, ValuesAreWrittenAsPrintfWritesThem)
{
    // Values around the points where %g changes its form: 99999.4 still prints as 99999, while
    // 99999.5 rounds up to a sixth digit and becomes 1e+05. Likewise 0.0001 stays in fixed form
    // and 1e-5 takes an exponent. Negative zero has to keep its sign.
    std::vector<double> values = {0.0,     -0.0,  1.0,       0.5,       -1.5,      99999.5,
                                  99999.4, 1e-5,  1.2345e-5, 0.0001,    1e38,      3.4028235e38,
                                  1e-45,   1e300, 1.0 / 3.0, 12345.678, -1234567.0};
    // Floats of every exponent, as the curves hold them.
    uint32_t bits = 12345;
    for (int i = 0; i < 20000; ++i)
    {
        // A fixed start and unsigned arithmetic that wraps at 32 bits give the same sequence of
        // bit patterns on every run, so a failure can be repeated.
        bits = bits * 1664525u + 1013904223u;
        float f;
        // Copies the bits into the float instead of converting the number. Any pattern may turn
        // up, denormals, infinities and NaN included; comparing texts works for those too, where
        // comparing values would fail for NaN.
        std::memcpy(&f, &bits, sizeof f);
        values.push_back(double(f));
    }
    for (double v : values)
    {
        char ours[64], printed[64];
        const int n = NGPOPlot::FormatValue(v, ours, sizeof ours);
        std::snprintf(printed, sizeof printed, "%12.05g", v);
        // The return value is the length without the closing zero, as with snprintf. It is checked
        // apart from the text, since a caller may rely on it alone.
        ASSERT_EQ(n, int(std::strlen(printed))) << printed;
        ASSERT_STREQ(ours, printed);
    }
}

// Supplies the plots of the current project and a folder for the exported files. Most tests begin
// with TwoCurves, whose overlapping abscissas make the export interpolate.
class PlotObjects : public app_test_env::CommandTest
{
  protected:
    // Needs an open project, because the project pointer is used without a check.
    static NGPlotManager* Plots() { return NGGetProject()->GetPlotManager(); }
    static NGPOPlot* Active() { return Plots() ? Plots()->GetActivePlot() : nullptr; }
    // A new plot "P" with the derived curves A over (0, 1, 2) and B over
    // (0.5, 1.5); selected and active.
    NGPOPlot* TwoCurves()
    {
        // Any step that fails gives a null plot, so a test has to assert the result before it goes
        // on.
        if (Run("project new") != 256 || Run("plot new P") != 256)
            return nullptr;
        NGPOPlot* plot = Active();
        if (!plot)
            return nullptr;
        // B's range, 0.5 to 1.5, lies inside A's, 0 to 2, and no abscissa is shared. Merged, the
        // two give the five rows 0, 0.5, 1, 1.5 and 2.
        plot->AddDerivedCurve("A", Floats({0, 1, 2}), Floats({10, 11, 12}));
        plot->AddDerivedCurve("B", Floats({0.5f, 1.5f}), Floats({-1, -2}));
        return plot->GetNumCurves() == 2 ? plot : nullptr;
    }
    corvex_test::TempFolder folder{"plotexport"};
};

// Several curves are written as one table over the union of their abscissas. Where a curve has no
// point of its own its value is interpolated, and outside its range its column is left blank.
TEST_F(PlotObjects, TextExportMergesOntoOneAbscissa)
{
    ASSERT_NE(TwoCurves(), nullptr) << Messages();
    // A blank column is as wide as a number, so the columns after it stay in line.
    const std::string blank(12, ' ');
    // The arguments after the path are the curve names joined by "|", the format, the separator
    // and a header line. Names that match no curve, such as Z, add no column, so asking for Z
    // alone leaves just the header.
    const struct
    {
        const char* command;
        // At 0.5 curve A lies halfway between 10 and 11 and gives 10.5; at 1 curve B lies halfway
        // between -1 and -2 and gives -1.5. At 0 and 2 B has no value, so its column holds twelve
        // spaces.
        std::string expected;
    } cases[] = {
        {"plot exportdata \"%s\"", "           0          10" + blank +
                                       "\n"
                                       "         0.5        10.5          -1\n"
                                       "           1          11        -1.5\n"
                                       "         1.5        11.5          -2\n"
                                       "           2          12" +
                                       blank + "\n"},
        {"plot exportdata \"%s\", A|B|Z, txt, ;, x;a;b",
         "x;a;b\n"
         "           0;          10;" +
             blank +
             "\n"
             "         0.5;        10.5;          -1\n"
             "           1;          11;        -1.5\n"
             "         1.5;        11.5;          -2\n"
             "           2;          12;" +
             blank + "\n"},
        // One curve: its own points; a tab between the columns.
        {"plot exportdata \"%s\", Z | B, txt, TAB", "         0.5\t          -1\n"
                                                    "         1.5\t          -2\n"},
        {"plot exportdata \"%s\", A|A, text, {space}", "           0           10           10\n"
                                                       "           1           11           11\n"
                                                       "           2           12           12\n"},
        {"plot exportdata \"%s\", Z, txt, tab, only", "only\n"},
        // A blank name is skipped; the names after it still count.
        {"plot exportdata \"%s\", A||B, txt, ;", "           0;          10;" + blank +
                                                     "\n"
                                                     "         0.5;        10.5;          -1\n"
                                                     "           1;          11;        -1.5\n"
                                                     "         1.5;        11.5;          -2\n"
                                                     "           2;          12;" +
                                                     blank + "\n"},
        {"plot exportdata \"%s\", |B, txt, tab", "         0.5\t          -1\n"
                                                 "         1.5\t          -2\n"},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        // Each case writes a file of its own, so a failed export cannot pass by reading the output
        // of an earlier one.
        const std::string path = folder.Path("out" + std::to_string(n++) + ".txt");
        char line[512];
        // The command serves as the format string, so each one in the table must hold exactly one
        // %s, for the path, and no other percent sign.
        std::snprintf(line, sizeof line, c.command, path.c_str());
        ClearMessages();
        EXPECT_EQ(Run(line), 256u) << line << Messages();
        EXPECT_TRUE(Said("2D plot data exported to file " + path)) << Messages();
        EXPECT_EQ(ReadFile(path), c.expected) << line;
    }
}

// Checks the XJF form twice: as text for the header and one series, then by reading it back with
// the parser, which shows that the values survive the trip.
TEST_F(PlotObjects, XJFExportReadsBackThroughTheEngineParser)
{
    NGPOPlot* plot = TwoCurves();
    ASSERT_NE(plot, nullptr) << Messages();
    ASSERT_EQ(Run("plot xtitle Time"), 256u) << Messages();
    const std::string path = folder.Path("series.xjf");
    // Any case of "xjf" is the XJF form; a longer word is the text form.
    ASSERT_EQ(Run("plot exportdata \"" + path + "\", , XJF"), 256u) << Messages();
    const std::string text = ReadFile(path);
    // A search from the end that may only start at 0 tests whether the text begins with this
    // header. The comparison stops before the first axis number, which depends on the scale of the
    // window.
    EXPECT_EQ(text.rfind("*XJF-1.00\n\n*2DPLOTSERIES\n%NAME \"P\"\n%XAXIS_NAME \"Time\"\n"
                         "%YAXIS_NAME \"\"\n%XAXIS_MIN ",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("%XAXIS_UNIT 0\n"), std::string::npos) << text;
    // Here a space stands between the two twelve-wide columns, whereas the plain text form puts
    // nothing there by default. Series are numbered from 1 in the file, so B is series 2, while
    // the block below counts from 0.
    EXPECT_NE(text.find("%SERIES 2\n%SERIES_NAME \"B\"\n         0.5           -1\n"),
              std::string::npos)
        << text;

    XJFParser parser(nullptr, path.c_str());
    // Parsing comes first and makes the blocks available; a block's name and series are then
    // filled in by its own ReadBlock, which has to run before they are asked for.
    ASSERT_TRUE(parser.ParseFile(nullptr)) << text;
    ASSERT_EQ(parser.GetNumBlocks(XJF_BLOCK_2DPLOTSERIES), 1);
    auto* block = dynamic_cast<XJF2DPlotSeriesBlock*>(parser.GetBlock(XJF_BLOCK_2DPLOTSERIES, 0));
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(block->ReadBlock());
    EXPECT_STREQ(~block->GetName(), "P");
    EXPECT_STREQ(~block->GetXAxisName(), "Time");
    ASSERT_EQ(block->GetNumSeries(), 2);
    // An exact comparison is fair because numbers such as 0.5 and 11 need fewer than the five
    // digits written and have an exact float form.
    EXPECT_TRUE(block->GetXValues(0) == Floats({0, 1, 2}));
    EXPECT_TRUE(block->GetYValues(0) == Floats({10, 11, 12}));
    EXPECT_TRUE(block->GetXValues(1) == Floats({0.5f, 1.5f}));
    EXPECT_TRUE(block->GetYValues(1) == Floats({-1, -2}));
    EXPECT_STREQ(~block->GetSeriesNames()[1], "B");

    // The empty second argument leaves the curve names out, which exports all curves.
    ASSERT_EQ(Run("plot exportdata \"" + path + "\", , xjfx"), 256u) << Messages();
    // The same path is written again, and the file now begins with the table: the old XJF content
    // was replaced and not added to.
    EXPECT_EQ(ReadFile(path).rfind("           0          10", 0), 0u);
}

// Covers two moments of failure: a device that accepts the open but not the data, and a path that
// cannot be opened at all.
TEST_F(PlotObjects, AFailedWriteIsReportedAsAnError)
{
    ASSERT_NE(TwoCurves(), nullptr) << Messages();
    // The whole of the data fits the stream's buffer: only the close can
    // tell that the disk is full.
    for (const char* format : {"txt", "xjf"})
    {
        ClearMessages();
        // On Linux, /dev/full opens normally and answers every write with "no space left". Both
        // formats must notice it and return 16.
        EXPECT_EQ(Run(std::string("plot exportdata \"/dev/full\", , ") + format), 16u);
        EXPECT_TRUE(Said("Error exporting 2D plot data to file: /dev/full")) << Messages();
        // An error must not be followed by the message of success as well.
        EXPECT_FALSE(Said("exported to file")) << Messages();
    }
    ClearMessages();
    // The folder does not exist and the export does not create it, so this one fails at the
    // opening of the file.
    EXPECT_EQ(Run("plot exportdata \"" + folder.Path("no/such/dir/x.txt") + "\""), 16u);
    EXPECT_TRUE(Said("Error exporting 2D plot data to file: ")) << Messages();
}

// Checks the return codes and messages of the plot commands together, first without a plot and
// then with two.
TEST_F(PlotObjects, CommandsOnPlots)
{
    ASSERT_EQ(Run("project new"), 256u);
    // With no active plot the command returns 17; once Beta has been made it returns 257. Neither
    // is the 256 of an ordinary success.
    EXPECT_EQ(Run("plot activeselect"), 17u);
    EXPECT_TRUE(Said("No plot is currently active")) << Messages();
    EXPECT_EQ(Run("plot exportdata x.txt"), 16u);
    EXPECT_TRUE(Said("No plot selected"));
    ASSERT_EQ(Run("plot new Alpha"), 256u);
    ASSERT_EQ(Run("plot new Beta"), 256u);
    EXPECT_EQ(Run("plot activeselect"), 257u);
    // The beginning of a name is enough to activate a plot, so "Alph" finds Alpha. Deleting,
    // further down, is stricter.
    ASSERT_EQ(Run("plot activate Alph"), 256u) << Messages();
    EXPECT_TRUE(Said("Plot \"Alpha\" set active")) << Messages();
    ClearMessages();
    EXPECT_EQ(Run("plot activate Alpha"), 256u);
    EXPECT_TRUE(Said("Plot \"Alpha\" already active")) << Messages();

    // A width of zero is refused even though the height is valid.
    EXPECT_EQ(Run("plot setsize 0, 100"), 16u);
    ASSERT_EQ(Run("plot setsize 321, 234"), 256u) << Messages();
    EXPECT_TRUE(Said("2D plot size set to 321 x 234")) << Messages();

    // Deleting needs the whole name.
    EXPECT_EQ(Run("plot delete Bet"), 16u);
    EXPECT_TRUE(Said("Couldn't find any plots matching name \"Bet\"")) << Messages();
    ASSERT_EQ(Run("plot delete Beta"), 256u) << Messages();
    // The plot has to leave both places that know it, the project's plot manager and the global
    // object class, or one of them would go on counting a deleted plot.
    EXPECT_EQ(Plots()->GetNumPlots(), 1);
    EXPECT_EQ(NGGetGlobalObjectClass(1024)->GetNumPropertiesObjects(), 1);
    ClearMessages();
    EXPECT_EQ(Run("plot reload"), 256u);
    EXPECT_TRUE(Said("All plots reloaded"));

    // A file without 2D series makes no plot.
    const std::string model = folder.Path("model.xjf");
    // A valid XJF file with nodes only, so the refusal comes from the missing series and not from
    // a file that cannot be read.
    std::ofstream(model) << "*XJF-1.00\n*NODES 1\n1 0 0 0\n";
    EXPECT_EQ(Run("plot newxjf " + model), 16u);
    EXPECT_TRUE(Said("does not contain any 2D series")) << Messages();
    // Alpha is still the only plot, so the refused file left no empty one behind.
    EXPECT_EQ(Plots()->GetNumPlots(), 1);
}

// The good case beside the refused file above: a text file with one series becomes a plot with one
// curve.
TEST_F(PlotObjects, NewPlotFromAFileOfSeries)
{
    const std::string path = folder.Path("loads.xjf");
    // Each line after the series name holds an x and a y, so the curve's y values are 1, 3 and 5.
    std::ofstream(path) << "*XJF-1.00\n*2DPLOTSERIES 1\n%NAME \"F\"\n%SERIES 1\n"
                           "%SERIES_NAME \"s\"\n0 1\n1 3\n2 5\n";
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("plot newxjf " + path), 256u) << Messages();
    NGPOPlot* plot = Active();
    ASSERT_NE(plot, nullptr);
    // The plot is named after the file without its extension, not after the name "F" given inside
    // the block.
    EXPECT_STREQ(~plot->GetName(), "loads");
    ASSERT_EQ(plot->GetNumCurves(), 1);
    EXPECT_TRUE(plot->GetCurve(0)->GetYValues() == Floats({1, 3, 5})) << Messages();
}

// An archive's series are counted before it is added: one without any is
// refused and leaves no database behind; one with series becomes a plot.
TEST_F(PlotObjects, AnArchiveIsCountedBeforeItBecomesADatabase)
{
    // The first archive comes from the plate, which has no plots, so it holds a model but no
    // series.
    const std::string plain = folder.Path("plain.xjfx");
    ASSERT_NE(OpenPlate(), nullptr) << Messages();
    ASSERT_EQ(Run("export xjfx \"" + plain + "\", One, off, , off, , 6, bin, off"), 256u)
        << Messages();
    // Starting a new project drops the plate's database, so the count of 0 below speaks for the
    // refused archive alone.
    ASSERT_EQ(Run("project new"), 256u);
    ClearMessages();
    EXPECT_EQ(Run("plot newxjf " + plain), 16u);
    EXPECT_TRUE(Said("does not contain any 2D series")) << Messages();
    // The count alone would not show a database that was added and then taken away again; the
    // absence of the message does.
    EXPECT_FALSE(Said("added")) << Messages();
    EXPECT_EQ(NGGetDataManager()->GetDatabases().GetNumItems(), 0);
    EXPECT_EQ(Plots()->GetNumPlots(), 0);

    const std::string series = folder.Path("series.xjfx");
    {
        // This view and the exporter live in a block of their own, so both are gone before the
        // archive is read back.
        XJView view(1);
        view.AddFrameSet(new XJFrameSet);
        XJPlot* engineplot = new XJPlot;
        XJPlotCurve* curve = new XJPlotCurve;
        const float x[3] = {0, 1, 2}, y[3] = {4, 5, 7};
        // The length comes first, then the two arrays; the command must later bring back the y
        // values 4, 5 and 7 unchanged.
        ASSERT_TRUE(curve->SetData(3, x, y));
        engineplot->AddCurve(curve);
        ASSERT_GE(view.AddPlot(engineplot), 0);
        XJFxExport exporter;
        ASSERT_TRUE(exporter.Create(XJString(series.c_str())));
        ASSERT_EQ(exporter.AddCase(&view, nullptr, 0, false), 1);
        // Closing is checked as well, since the archive is complete only when that succeeds.
        ASSERT_TRUE(exporter.Close());
    }
    ClearMessages();
    EXPECT_EQ(Run("plot newxjf " + series), 256u) << Messages();
    // This time the archive stays as a database, besides giving the plot its curve.
    EXPECT_EQ(NGGetDataManager()->GetDatabases().GetNumItems(), 1);
    NGPOPlot* plot = Active();
    ASSERT_NE(plot, nullptr);
    EXPECT_STREQ(~plot->GetName(), "series");
    ASSERT_EQ(plot->GetNumCurves(), 1);
    EXPECT_TRUE(plot->GetCurve(0)->GetYValues() == Floats({4, 5, 7})) << Messages();
}

// Follows the values in both directions. The commands change the plot window, which is checked
// directly; ReadValues then brings the window's state back into the plot's own values.
TEST_F(PlotObjects, ValuesReachTheWindowAndComeBack)
{
    NGPOPlot* plot = TwoCurves();
    ASSERT_NE(plot, nullptr) << Messages();
    NGPlot* window = plot->GetPlotWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Run("plot log on"), 256u) << Messages();
    // The type of the scale engine tells whether the axis is logarithmic. Only the left axis is
    // looked at, and the x minimum below is negative.
    EXPECT_NE(dynamic_cast<const QwtLogScaleEngine*>(window->axisScaleEngine(QwtPlot::yLeft)),
              nullptr);
    EXPECT_EQ(Run("plot gridmajor on"), 256u) << Messages();
    EXPECT_EQ(Run("plot color 10 20 30"), 256u) << Messages();
    EXPECT_EQ(window->canvasBackground().color(), QColor(10, 20, 30));
    EXPECT_EQ(Run("plot xmin -4"), 256u) << Messages();
    EXPECT_DOUBLE_EQ(window->GetXMin(), -4.0);
    EXPECT_EQ(Run("plot plottitle Renamed"), 256u) << Messages();
    // The title command changes the name of the window itself.
    EXPECT_STREQ(~window->GetName(), "Renamed");
    EXPECT_EQ(Run("plot ytitle Force"), 256u);
    EXPECT_EQ(window->axisTitle(QwtPlot::yLeft).text(), QStringLiteral("Force"));

    // The checks that follow look at the plot's values and not at the window, so the window has to
    // be read first.
    plot->ReadValues();
    EXPECT_TRUE(plot->FindValue(NGPOPlot::kLog)->GetBool());
    EXPECT_TRUE(plot->FindValue(NGPOPlot::kGridMajor)->GetBool());
    // The minor grid can only be chosen while the major grid is on. Switching the major grid off
    // below disables it at once, without another read.
    EXPECT_TRUE(plot->FindValue(NGPOPlot::kGridMinor)->IsEnabled());
    EXPECT_EQ(std::string(~plot->FindValue(NGPOPlot::kColor)->GetText()), "10 20 30");
    EXPECT_FLOAT_EQ(plot->FindValue(NGPOPlot::kXMin)->GetFloat(), -4.0f);
    EXPECT_EQ(Run("plot gridmajor off"), 256u);
    EXPECT_FALSE(plot->FindValue(NGPOPlot::kGridMinor)->IsEnabled());
    // No view shows the plot.
    EXPECT_EQ(plot->FindValue(NGPOPlot::kShowInView)->GetInt(), int(NGPOPlot::kNoView));
}
// Shows a plot inside a 3D view and checks that the view's copy keeps up with the plot's curves
// and size until it is taken away again.
TEST_F(PlotObjects, APlotShownInAViewKeepsFollowingItsCurvesAfterARead)
{
    ASSERT_NE(OpenPlate(), nullptr) << Messages();
    XJView* view = NGGetActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(Run("plot new P"), 256u);
    NGPOPlot* plot = Active();
    ASSERT_NE(plot, nullptr);
    plot->AddDerivedCurve("A", Floats({0, 1, 2}), Floats({10, 11, 12}));
    // The value is reached by its index, because ApplyValue takes an index and not the value
    // itself.
    const int index = plot->FindValueIndex(NGPOPlot::kShowInView);
    auto* where = dynamic_cast<NGPropValDynamicEnum*>(plot->GetValue(index));
    ASSERT_NE(where, nullptr);
    // The view has to be in the list of choices before its ID can be set as the current one.
    ASSERT_GE(where->FindItem(view->GetID()), 0);
    where->SetCurrentID(view->GetID());
    ASSERT_TRUE(plot->ApplyValue(index, nullptr, nullptr));
    // The copy in the view carries the ID of the plot object, which is how it is found both here
    // and in the engine's plot manager.
    XJPlot* shown = view->FindPlot(plot->GetID());
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->GetNumCurves(), 1);

    // What the property pane does on every showing; the choice must still
    // name the view, else a new curve never reaches the plot there.
    plot->ReadValues();
    EXPECT_EQ(where->GetInt(), view->GetID());
    plot->AddDerivedCurve("B", Floats({0, 1}), Floats({1, 2}));
    EXPECT_EQ(Run("plot legend off"), 256u) << Messages();
    // Looked at after the legend command has applied the plot once more; the new curve must have
    // reached the same copy by then.
    EXPECT_EQ(shown->GetNumCurves(), 2);
    EXPECT_STREQ(~shown->GetCurve(1)->GetName(), "B");

    // Full screen: the whole view, opaque.
    ASSERT_EQ(Run("plot 3dplotsize full"), 256u) << Messages();
    // The viewport is relative and runs from -1 to 1 along both axes, so these corners cover the
    // whole view.
    EXPECT_EQ(shown->GetRelativeViewport(), XJRectF(-1, -1, 1, 1));
    EXPECT_EQ(shown->GetBackgroundAlpha(), 255);

    where->SetCurrentID(NGPOPlot::kNoView);
    ASSERT_TRUE(plot->ApplyValue(index, nullptr, nullptr));
    // Choosing no view removes the copy from the view and from the engine's plot manager. The
    // pointer taken earlier must not be used from here on.
    EXPECT_EQ(view->FindPlot(plot->GetID()), nullptr);
    EXPECT_EQ(XJAPIGetPlotManager()->Find(plot->GetID()), nullptr);
}
// The caption is made from the database IDs of the curves. Setting an ID leaves it to UpdateTitles
// to refresh the caption, so each change is followed by that call.
TEST_F(PlotObjects, CaptionNamesTheSourceOrSaysThereAreSeveral)
{
    ASSERT_NE(OpenPlate(), nullptr) << Messages();
    ASSERT_EQ(Run("plot new P"), 256u);
    NGPOPlot* plot = Active();
    ASSERT_NE(plot, nullptr);
    plot->AddDerivedCurve("A", Floats({0, 1}), Floats({1, 2}));
    plot->AddDerivedCurve("B", Floats({0, 1}), Floats({3, 4}));
    // Taken from the one database the project has open, which the caption shows by its file name.
    const int plate = NGGetDataManager()->GetDatabases()[0]->GetID();
    QDockWidget* dock = plot->GetPlotWindow()->GetDockWindow();
    ASSERT_NE(dock, nullptr);
    plot->GetCurve(0)->SetDatabaseID(plate);
    plot->GetCurve(1)->SetDatabaseID(plate);
    plot->UpdateTitles();
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Plt: P - plate.xjf"));
    // The ID only has to differ from the plate's for the curves to count as having several
    // sources.
    plot->GetCurve(1)->SetDatabaseID(plate + 1);
    plot->UpdateTitles();
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Plt: P - Multiple sources"));
    // A curve of no database before one of a database is no second source;
    // the caption names the last curve's.
    plot->GetCurve(0)->SetDatabaseID(-1);
    // The order matters: the curve without a database stands first and the plate's curve last, so
    // the caption still shows plate.xjf.
    plot->GetCurve(1)->SetDatabaseID(plate);
    plot->UpdateTitles();
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Plt: P - plate.xjf"));
}

// Saves a plot with a computed curve, opens the file in a fresh project, and compares names, kind,
// states and values with what was there before.
TEST_F(PlotObjects, PlotsAndTheirCurvesComeBackWithTheProject)
{
    ASSERT_NE(OpenPlate(), nullptr) << Messages();
    ASSERT_EQ(Run("plot new Saved"), 256u);
    // A history curve needs its item and its result before it has values. With node 8 and the
    // stress set, it holds one value for each of the four states.
    ASSERT_EQ(Run("curve new A, history"), 256u) << Messages();
    ASSERT_EQ(Run("curve itemspec node 8"), 256u) << Messages();
    ASSERT_EQ(Run("curve yvalues \"Von Mises stress\""), 256u) << Messages();
    // Makes the plot the selected object again after the commands on the curve, so that the title
    // and the grid go to it.
    ASSERT_EQ(Run("plot select Saved"), 256u) << Messages();
    ASSERT_EQ(Run("plot xtitle Time"), 256u);
    ASSERT_EQ(Run("plot gridmajor on"), 256u);
    NGPOCurve* before = Active()->GetCurve(0);
    ASSERT_NE(before, nullptr);
    ASSERT_EQ(before->GetYValues().GetNumItems(), 4);
    // Copies and not references, because closing the project below takes the curve they come from
    // with it.
    const XJFloatArray x = before->GetXValues();
    const XJFloatArray y = before->GetYValues();
    const XJIntArray states = before->GetStateIDs();

    const std::string path = folder.Path("plots.pxp");
    ASSERT_EQ(Run("project saveas \"" + path + "\""), 256u) << Messages();
    NGApplication* app = app_test_env::App();
    // The old project is closed and a new one made before opening, so what is found afterwards can
    // only have come from the file.
    app->CloseProject();
    ASSERT_TRUE(app->CreateNewProject(false));
    ASSERT_TRUE(NGGetProject()->Open(XJString(path.c_str())));

    ASSERT_EQ(Plots()->GetNumPlots(), 1);
    // The plot is active again without a command, so that state comes back with the project too.
    NGPOPlot* plot = Active();
    ASSERT_NE(plot, nullptr);
    EXPECT_STREQ(~plot->GetName(), "Saved");
    NGPlot* window = plot->GetPlotWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(~window->GetUserXAxisTitle(), "Time");
    // The grid is read from the restored window, which shows that the setting reached the window
    // and was not just kept among the plot's values.
    plot->ReadValues();
    EXPECT_TRUE(plot->FindValue(NGPOPlot::kGridMajor)->GetBool());
    ASSERT_EQ(plot->GetNumCurves(), 1);
    NGPOCurve* after = plot->GetCurve(0);
    EXPECT_STREQ(~after->GetName(), "A");
    EXPECT_EQ(after->GetKind(), NGPOCurve::kHistory);
    EXPECT_TRUE(after->GetStateIDs() == states);
    // Compared for exact equality: whether stored or computed again, the values must not change by
    // a rounding step.
    EXPECT_TRUE(after->GetXValues() == x);
    EXPECT_TRUE(after->GetYValues() == y);
    // The window has to hold the curve as well; otherwise the plot object would list a curve that
    // nobody sees.
    EXPECT_EQ(window->GetNumCurves(), 1);
}
} // namespace test_plot_objects
