// The program with a 2D plot: a command file makes a plot, a history curve
// of one node of the plate and saves the plot as an image, in which the
// curve rises from the first state to the last.
// GoogleTest before anything that may bring Xlib in.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include "NGPlot.h"
#include "XJQRGBImage.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace test_program_plots
{

bool HaveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && display[0];
}

// The run's output and exit code; -1000 when it did not end normally.
struct Outcome
{
    int exitCode = -1000;
    std::string output;
};

Outcome RunProgram(const std::string& folder, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    env.insert(QStringLiteral("CORVEXPELTA_HOME"), QString::fromStdString(folder));
    env.insert(QStringLiteral("HOME"), QString::fromStdString(folder));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(folder));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(folder));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(CORVEX_PROGRAM_PATH), arguments);
    Outcome run;
    if (!process.waitForStarted(10000))
        return run;
    const bool finished = process.waitForFinished(600000);
    run.output = QString::fromLocal8Bit(process.readAll()).toStdString();
    if (!finished)
        process.kill();
    else if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}

// Rows of the curve's pen colour (225, 0, 0) in the leftmost and the
// rightmost column that hold it, and the number of such columns.
struct RedLine
{
    int columns = 0;
    int firstX = -1, firstY = -1, lastX = -1, lastY = -1;
};

RedLine FindRedLine(const QImage& image)
{
    RedLine line;
    for (int x = 0; x < image.width(); ++x)
    {
        int rowSum = 0, rows = 0;
        for (int y = 0; y < image.height(); ++y)
        {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90)
            {
                rowSum += y;
                ++rows;
            }
        }
        if (!rows)
            continue;
        // The legend's colour box sits right of the canvas; the line is
        // thin, the box is not.
        if (rows > 6)
            continue;
        ++line.columns;
        if (line.firstX < 0)
        {
            line.firstX = x;
            line.firstY = rowSum / rows;
        }
        line.lastX = x;
        line.lastY = rowSum / rows;
    }
    return line;
}

TEST(ProgramPlots, HistoryCurveOfANodeIsDrawnInThePlotWindow)
{
    if (!HaveDisplay())
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("plots");
    {
        std::ofstream batch(folder.Path("plot.pxc"));
        batch << "plot new\n"
                 "curve new A, history\n"
                 "curve itemspec node 8\n"
                 "curve yvalues \"Von Mises stress\"\n"
                 "plot select Plot\n"
                 "plot saveimage \"history.png\"\n"
                 "exit\n";
    }
    const Outcome run = RunProgram(
        folder.Dir(), {QString::fromStdString(corvex_test::ExamplePath("plate.xjf")),
                       QStringLiteral("-c"), QString::fromStdString(folder.Path("plot.pxc"))});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Added new plot \"Plot\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Added new curve \"A\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Plot image exported to file history.png"), std::string::npos)
        << run.output;

    const QImage image(QString::fromStdString(folder.Path("history.png")));
    ASSERT_FALSE(image.isNull()) << run.output;
    const RedLine line = FindRedLine(image);
    // A line across most of the canvas, rising from the first state to the
    // last (image rows grow downwards).
    EXPECT_GT(line.columns, image.width() / 2) << line.columns;
    EXPECT_GT(line.firstY - line.lastY, image.height() / 2)
        << line.firstY << " " << line.lastY;
}

// Every entry the plot window's Save offers writes its file: the command
// the window runs, once per entry of its filter list, with the file name and
// format the window derives from the entry. The SGI RGB file, written by the
// program's own writer, reads back the right way up.
TEST(ProgramPlots, EveryFormatTheSaveOffersIsWritten)
{
    if (!HaveDisplay())
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("plotformats");
    const QStringList filters =
        NGPlot::SaveFilters().split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    ASSERT_TRUE(filters.contains(QStringLiteral("EPS Files (*.eps)")))
        << filters.join(" ").toStdString();
    ASSERT_TRUE(filters.contains(QStringLiteral("RGB Files (*.rgb)")));
    std::vector<std::string> names;
    {
        std::ofstream batch(folder.Path("formats.pxc"));
        batch << "plot new\n"
                 "curve new A, history\n"
                 "curve itemspec node 8\n"
                 "curve yvalues \"Von Mises stress\"\n"
                 "plot select Plot\n";
        for (const QString& filter : filters)
        {
            XJString format;
            const XJString name =
                NGPlot::FileNameForFilter(XJString(folder.Path("plot").c_str()), filter, &format);
            names.push_back(~name);
            batch << "plot saveimage \"" << ~name << "\", " << ~format << "\n";
        }
        batch << "exit\n";
    }
    const Outcome run = RunProgram(
        folder.Dir(), {QString::fromStdString(corvex_test::ExamplePath("plate.xjf")),
                       QStringLiteral("-c"), QString::fromStdString(folder.Path("formats.pxc"))});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("Error saving 2D plot"), std::string::npos) << run.output;
    for (const std::string& name : names)
    {
        EXPECT_NE(run.output.find("Plot image exported to file " + name), std::string::npos)
            << name << "\n"
            << run.output;
        std::ifstream in(name, std::ios::binary | std::ios::ate);
        EXPECT_TRUE(in && in.tellg() > 0) << name;
    }

    std::ifstream eps(folder.Path("plot.eps"));
    std::string first;
    std::getline(eps, first);
    EXPECT_EQ(first.rfind("%!PS-Adobe", 0), 0u) << first;

    XJQRGBImage rgb;
    ASSERT_TRUE(rgb.Load(XJString(folder.Path("plot.rgb").c_str())));
    QImage image;
    ASSERT_TRUE(rgb.ToQImage(image));
    const RedLine line = FindRedLine(image);
    EXPECT_GT(line.columns, image.width() / 2) << line.columns;
    // Rising: the last state's point is higher (a smaller row) than the first.
    EXPECT_GT(line.firstY - line.lastY, image.height() / 2) << line.firstY << " " << line.lastY;
}

// "plot setsize" fixes the saved image's size, in both directions, even on
// a dock not drawn yet whose minimum is larger than the size asked (the
// image kept the dock's own height before).
TEST(ProgramPlots, SavedImageTakesTheSetSize)
{
    if (!HaveDisplay())
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("plotsize");
    {
        std::ofstream batch(folder.Path("size.pxc"));
        // Opening the model moves the working folder beside it: full names.
        batch << "plot new\n"
                 "curve new A, history\n"
                 "curve itemspec node 8\n"
                 "curve yvalues \"Von Mises stress\"\n"
                 "plot select Plot\n"
                 "plot setsize 500, 300\n"
                 "plot saveimage \""
              << folder.Path("wide.png")
              << "\"\n"
                 "plot setsize 320, 610\n"
                 "plot saveimage \""
              << folder.Path("tall.png")
              << "\"\n"
                 "exit\n";
    }
    const Outcome run = RunProgram(
        folder.Dir(), {QString::fromStdString(corvex_test::ExamplePath("plate.xjf")),
                       QStringLiteral("-c"), QString::fromStdString(folder.Path("size.pxc"))});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("2D plot size set to 500 x 300"), std::string::npos) << run.output;

    const QImage wide(QString::fromStdString(folder.Path("wide.png")));
    ASSERT_FALSE(wide.isNull()) << run.output;
    EXPECT_EQ(wide.width(), 500);
    EXPECT_EQ(wide.height(), 300);
    // The curve is drawn at that size too.
    EXPECT_GT(FindRedLine(wide).columns, wide.width() / 2);

    const QImage tall(QString::fromStdString(folder.Path("tall.png")));
    ASSERT_FALSE(tall.isNull()) << run.output;
    EXPECT_EQ(tall.width(), 320);
    EXPECT_EQ(tall.height(), 610);
    EXPECT_GT(FindRedLine(tall).columns, tall.width() / 2);
}

// Two history curves exported as a ";"-separated table and as XJF series:
// Python's csv module reads the table back, and its columns are the points
// of the series.
TEST(ProgramPlots, ExportedColumnsParseBackAsTheCurves)
{
    if (!HaveDisplay())
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("plotexport");
    {
        std::ofstream batch(folder.Path("export.pxc"));
        batch << "plot new\n"
                 "curve new A, history\n"
                 "curve itemspec node 8\n"
                 "curve yvalues \"Von Mises stress\"\n"
                 "curve new B, history\n"
                 "curve itemspec node 1\n"
                 "curve yvalues \"Von Mises stress\"\n"
                 "plot select Plot\n"
                 "plot exportdata \"table.csv\", A|B, txt, ;, time;A;B\n"
                 "plot exportdata \"series.xjf\", , xjf\n"
                 "exit\n";
    }
    const Outcome run = RunProgram(
        folder.Dir(), {QString::fromStdString(corvex_test::ExamplePath("plate.xjf")),
                       QStringLiteral("-c"), QString::fromStdString(folder.Path("export.pxc"))});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("2D plot data exported to file table.csv"), std::string::npos)
        << run.output;

    const char* script = R"(
import csv, sys
rows = list(csv.reader(open(sys.argv[1], newline=""), delimiter=";"))
assert rows[0] == ["time", "A", "B"], rows[0]
table = [[float(c) for c in r] for r in rows[1:]]
series, current = {}, None
for line in open(sys.argv[2]):
    if line.startswith("%SERIES_NAME"):
        current = series.setdefault(line.split('"')[1], [])
    elif current is not None and line.strip() and not line.startswith("%"):
        current.append([float(v) for v in line.split()])
assert sorted(series) == ["A", "B"], series
assert len(table) == len(series["A"]) == len(series["B"]) == 4, (table, series)
for i, (x, a, b) in enumerate(table):
    assert [x, a] == series["A"][i] and [x, b] == series["B"][i], (i, table, series)
assert [r[1] for r in table] != [r[2] for r in table], table
print("columns equal")
)";
    QProcess python;
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(script),
                  QString::fromStdString(folder.Path("table.csv")),
                  QString::fromStdString(folder.Path("series.xjf"))});
    ASSERT_TRUE(python.waitForFinished(600000));
    const std::string said = QString::fromLocal8Bit(python.readAll()).toStdString();
    EXPECT_EQ(python.exitCode(), 0) << said << run.output;
    EXPECT_NE(said.find("columns equal"), std::string::npos) << said;
}

// A length curve over a node path of the plate: each point of the path
// has the value of its node in the file (the display nodes of a file's
// part carry no IDs, and the path's items went out with none, so every
// value came back undefined).
TEST(ProgramPlots, LengthCurveOverANodePathHasTheNodesValues)
{
    if (!HaveDisplay())
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("plotlength");
    const std::string table = folder.Path("length.txt");
    {
        std::ofstream batch(folder.Path("length.pxc"));
        batch << "selection mode node\n"
                 "selection multiselect on\n"
                 "selection nodeindex 1\n"
                 "selection nodeindex 36\n"
                 "plot new\n"
                 "curve new L, length\n"
                 "curve yvalues \"Von Mises stress\"\n"
                 "curve getfromselection\n"
                 "plot select Plot\n"
                 "plot exportdata \"" << table << "\", L, txt, ;, d;L\n"
                 "exit\n";
    }
    const Outcome run = RunProgram(
        folder.Dir(), {QString::fromStdString(corvex_test::ExamplePath("plate.xjf")),
                       QStringLiteral("-c"), QString::fromStdString(folder.Path("length.pxc"))});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(table);
    ASSERT_TRUE(in) << run.output;
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "d;L");
    // Nodes 1, 8, 15, 22, 29 and 36 of the plate's diagonal, as the file has them.
    const double expected[] = {30.0, 27.2, 22.8, 16.8, 9.2, 0.0};
    size_t row = 0;
    double lastD = -1.0;
    while (std::getline(in, line) && !line.empty())
    {
        const size_t semi = line.find(';');
        ASSERT_NE(semi, std::string::npos) << line;
        const double d = std::strtod(line.c_str(), nullptr);
        const std::string field = line.substr(semi + 1);
        char* end = nullptr;
        const double value = std::strtod(field.c_str(), &end);
        ASSERT_NE(end, field.c_str()) << "point " << row << " has no value: " << line;
        ASSERT_LT(row, 6u) << line;
        EXPECT_GT(d, lastD) << line;
        EXPECT_NEAR(value, expected[row], 1e-3) << "point " << row << ": " << line;
        lastD = d;
        ++row;
    }
    EXPECT_EQ(row, 6u);
    EXPECT_NEAR(lastD, 141.44, 0.01);
}

// The plot shown in the 3D view: with the medium size it fills the view's
// top right quarter with its blue background and draws its curve there;
// shown in no view, the quarter is the view's own again.
TEST(ProgramPlots, PlotShownInsideTheView)
{
    if (!HaveDisplay())
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("plotinview");
    {
        std::ofstream batch(folder.Path("inview.pxc"));
        batch << "plot new\n"
                 "curve new A, history\n"
                 "curve itemspec node 8\n"
                 "curve yvalues \"Von Mises stress\"\n"
                 "plot select Plot\n"
                 "plot showinview View 1\n"
                 "plot 3dplotsize medium\n"
                 "export image save \"with.png\", png, 400, 300\n"
                 "plot showinview None\n"
                 "export image save \"without.png\", png, 400, 300\n"
                 "exit\n";
    }
    const Outcome run = RunProgram(
        folder.Dir(), {QString::fromStdString(corvex_test::ExamplePath("plate.xjf")),
                       QStringLiteral("-c"), QString::fromStdString(folder.Path("inview.pxc"))});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const QImage with(QString::fromStdString(folder.Path("with.png")));
    const QImage without(QString::fromStdString(folder.Path("without.png")));
    ASSERT_FALSE(with.isNull()) << run.output;
    ASSERT_FALSE(without.isNull()) << run.output;
    // Pixels of the top right quarter that are the plot's blue, and that
    // are its curve's red.
    auto count = [](const QImage& image, bool red) {
        int n = 0;
        for (int y = 0; y < image.height() / 2; ++y)
            for (int x = image.width() / 2; x < image.width(); ++x)
            {
                const QRgb p = image.pixel(x, y);
                if (red ? qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 150
                        : qBlue(p) > 90 && qRed(p) < 40 && qGreen(p) < 40)
                    ++n;
            }
        return n;
    };
    const int quarter = with.width() / 2 * (with.height() / 2);
    EXPECT_GT(count(with, false), quarter / 2) << count(with, false);
    EXPECT_GT(count(with, true), 30) << count(with, true);
    EXPECT_EQ(count(without, false), 0);
    EXPECT_EQ(count(without, true), 0);
}

// The marker line of a plot shown in the 3D view stands at the time of the
// state the view draws: near the left end of the time axis at the first
// state, at its right end at the last.
TEST(ProgramPlots, ThePlotInTheViewDrawsItsMarkerAtTheShownState)
{
    if (!HaveDisplay())
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("plotmarker");
    {
        std::ofstream batch(folder.Path("marker.pxc"));
        batch << "plot new\n"
                 "curve new A, history\n"
                 "curve itemspec node 8\n"
                 "curve yvalues \"Von Mises stress\"\n"
                 "plot select Plot\n"
                 "plot xmarkerline on\n"
                 "plot showinview View 1\n"
                 "plot 3dplotsize full\n"
                 "result firststate\n"
                 "export image save \"first.png\", png, 400, 300\n"
                 "result laststate\n"
                 "export image save \"last.png\", png, 400, 300\n"
                 "exit\n";
    }
    const Outcome run = RunProgram(
        folder.Dir(), {QString::fromStdString(corvex_test::ExamplePath("plate.xjf")),
                       QStringLiteral("-c"), QString::fromStdString(folder.Path("marker.pxc"))});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The columns in which a long run of the marker's red stands: the
    // curve, red as well, crosses a column in a few pixels only.
    auto markerColumns = [](const QImage& image) {
        std::vector<int> columns;
        for (int x = 0; x < image.width(); ++x)
        {
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
            {
                const QRgb p = image.pixel(x, y);
                if (qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60)
                    ++n;
            }
            if (n > image.height() / 2)
                columns.push_back(x);
        }
        return columns;
    };
    const QImage first(QString::fromStdString(folder.Path("first.png")));
    const QImage last(QString::fromStdString(folder.Path("last.png")));
    ASSERT_FALSE(first.isNull()) << run.output;
    ASSERT_FALSE(last.isNull()) << run.output;
    const std::vector<int> atFirst = markerColumns(first);
    const std::vector<int> atLast = markerColumns(last);
    ASSERT_FALSE(atFirst.empty()) << "no marker line at the first state";
    ASSERT_FALSE(atLast.empty()) << "no marker line at the last state";
    // Time runs from 0.25 to 1 along the axis: the first state's line in
    // the left quarter of the picture, the last state's in the right one.
    EXPECT_LT(atFirst.back(), first.width() / 4) << atFirst.back();
    EXPECT_GT(atLast.front(), last.width() * 3 / 4) << atLast.front();
}

} // namespace test_program_plots

namespace test_program_plots
{
// Length curves over node paths with the displacement off, so that the
// plate is flat: a path along a 45-degree diagonal runs through quad
// corners and gives one row per node (it gave an empty curve and no
// message); a path that cannot be walked says so under "Length Plot Error"
// instead of leaving an empty curve behind.
TEST(ProgramPlots, LengthCurvesOverFlatDiagonalsAndAFailedWalk)
{
    if (!HaveDisplay())
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    struct Case
    {
        std::string model, pick;
        int from, to;
        std::vector<double> values; // Von Mises stress of the rows
        const char* message;        // nullptr: no error at all
    };
    const std::string plate = corvex_test::ExamplePath("plate.xjf");
    const std::string modes = corvex_test::DataPath(
        "nastran/sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2");
    const std::vector<Case> cases = {
        {plate, "nodeindex", 1, 8, {30.0, 27.2}, nullptr},
        {plate, "nodeindex", 1, 36, {30.0, 27.2, 22.8, 16.8, 9.2, 0.0}, nullptr},
        {plate, "nodeindex", 36, 1, {0.0, 9.2, 16.8, 22.8, 27.2, 30.0}, nullptr},
        // Nodes 18 and 20 lie on two shell parts far apart.
        {modes, "node", 18, 20, {}, "A gap between two path segments was too large."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.model + " " + std::to_string(c.from) + " -> " + std::to_string(c.to));
        corvex_test::TempFolder folder("plotwalk");
        const std::string table = folder.Path("length.txt");
        {
            std::ofstream batch(folder.Path("walk.pxc"));
            batch << "suppresserrordialog on\n"
                     "commandfilestoponerror off\n"
                     "result displacement \"None\"\n"
                     "selection mode node\n"
                     "selection multiselect on\n"
                     "selection " << c.pick << " " << c.from << "\n"
                     "selection " << c.pick << " " << c.to << "\n"
                     "plot new\n"
                     "curve new L, length\n"
                     "curve yvalues \"Von Mises stress\"\n"
                     "curve getfromselection\n"
                     "plot select Plot\n"
                     "plot exportdata \"" << table << "\", L, txt, ;, d;L\n"
                     "exit\n";
        }
        const Outcome run = RunProgram(
            folder.Dir(), {QString::fromStdString(c.model), QStringLiteral("-c"),
                           QString::fromStdString(folder.Path("walk.pxc"))});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        if (c.message)
        {
            const size_t title = run.output.find("ERROR: Length Plot Error");
            ASSERT_NE(title, std::string::npos) << run.output;
            EXPECT_NE(run.output.find(c.message, title), std::string::npos) << run.output;
            // Shown once, not again when the empty curve is evaluated.
            EXPECT_EQ(run.output.find(c.message, run.output.find(c.message) + 1),
                      std::string::npos)
                << run.output;
        }
        else
            EXPECT_EQ(run.output.find("ERROR:"), std::string::npos) << run.output;
        std::ifstream in(table);
        std::vector<double> values;
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line) && !line.empty())
        {
            const size_t semi = line.find(';');
            ASSERT_NE(semi, std::string::npos) << line;
            values.push_back(std::strtod(line.c_str() + semi + 1, nullptr));
        }
        ASSERT_EQ(values.size(), c.values.size()) << run.output;
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(values[i], c.values[i], 1e-3) << i;
    }
}
} // namespace test_program_plots
