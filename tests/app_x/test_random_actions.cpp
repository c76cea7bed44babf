// Seeded random sequences of the program's own actions in the main window on
// the X display: commands, menu entries, context menus, clicks in the views
// and the panes, property-pane pick buttons. Objects of every kind are made,
// chosen, picked, animated, deleted, reloaded, removed, replaced and saved
// and opened again, with names that exist or existed, so that anything kept
// past the life of what it points at is met by a later step. In the
// sanitizer build a use after free ends the process: the last "[ RUN ]"
// line names the seed and the step log printed before it tells the steps.
//
// CORVEX_RANDOM_SEEDS=first:count and CORVEX_RANDOM_STEPS=n run other seeds
// and longer sequences (scripts/random-actions.sh); by default the fixed
// seeds below run, with kDefaultSteps steps each.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "main_window_test.h"

#include "NGAPIViewWidget.h"
#include "NGAnimCurrFrameTBWidget.h"
#include "NGGlobals.h"
#include "NGHTMLExportDialog.h"
#include "NGListViewDatabases.h"
#include "NGListViewGlobalObjects.h"
#include "NGListViewViewcaseObjects.h"
#include "NGMainWindow.h"
#include "NGOCCurve.h"
#include "NGPOPlot.h"
#include "NGPropertiesObject.h"
#include "NGPWBase.h"
#include "NGProject.h"
#include "NGViewCase.h"
#include "NGProjectWorkspace.h"
#include "NGPropertiesWidget.h"
#include "NGPropVal.h"
#include "NGSelectionPane.h"
#include "NGView.h"
#include "NGViewManager.h"
#include "NGWSPagePlots.h"
#include "NGWidgetStack.h"
#include "XJQCommandWindow.h"

#include "corvex_test_env.h"
#include "program/program_pictures.h"
#include "random_actions_rewrite.h"
#include "readers/RadiossAnimWriter.h"
#include "qt_file_dialog_answer.h"
#include "qt_image_compare.h"

#include "NGDatabase.h"
#include "NGOpenDatabaseFiles.h"

#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJOFrameSet.h"
#include "XJONavigation.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace test_random_actions
{
// The seeds CI runs, kDefaultSteps steps each, chosen so that each meets a
// class of fault a check here finds; before those were mended they failed
// with 42: a view of a case that was never fitted (View 3) came back with
// the default clip distances 0.01 and 8 instead of 1 and 800, and with no
// model (1,321 pixels); 91: a cut-plane sweep (step 32) set up after a state
// animation (step 25) came back with no frames (4 before the save); 31: a
// state animation over plate.xjf written with two states (step 44) was
// dropped by the open (0 frames) where the reload kept the two, and once the
// open was mended the reload turned the cut-plane sweep set up after it
// into an animation of the two state frames left (4 frames at the open); 43: an
// annotation made (A1, step 48) after the workspace was opened (step 25)
// took an id in use, and "Note" beside it was lost at the next open; 89:
// plate.xjf written as another model (step 26): the open called the block's part "Plate" with the
// stored name and lost "Clamped edge" in silence, the reload drew the old plate, and once those
// were mended the reload handed the plate's fringes to the block's part; 93: plate.xjf
// written without elements 2 and 4 (step 1): the reload kept the old 25 polygons where the open
// shows 23; 9: a set S3 made in one case (step 29) was not listed in View 4's case of the same file
// until the workspace was opened again. A seed stays here only while the program passes it.
const unsigned kCiSeeds[] = {9, 31, 42, 43, 89, 91, 93};
const int kDefaultSteps = 50;

std::vector<unsigned> Seeds()
{
    std::vector<unsigned> seeds;
    if (const char* text = std::getenv("CORVEX_RANDOM_SEEDS"))
    {
        unsigned first = 0, count = 1;
        char colon = 0;
        std::istringstream in(text);
        in >> first;
        if (in >> colon && colon == ':')
            in >> count;
        for (unsigned i = 0; i < count; ++i)
            seeds.push_back(first + i);
        return seeds;
    }
    return std::vector<unsigned>(std::begin(kCiSeeds), std::end(kCiSeeds));
}

int Steps()
{
    const char* text = std::getenv("CORVEX_RANDOM_STEPS");
    const int steps = text ? std::atoi(text) : 0;
    return steps > 0 ? steps : kDefaultSteps;
}

// A 3 x 3 x 1 block of bricks with three states and a scalar: a second kind
// of model, solid, for the cut planes, iso-surfaces and iso-volumes.
std::string Block()
{
    auto id = [](int x, int y, int z) { return 1 + y + 4 * x + 16 * z; };
    std::ostringstream t;
    t << "*XJF-1.00\n\n*NODES 1\n%WITH_ID\n";
    for (int z = 0; z < 2; ++z)
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y)
                t << id(x, y, z) << " " << 10 * x << " " << 10 * y << " " << 10 * z << "\n";
    t << "\n*ELEMENTS 1\n%NODES #1\n%NAME \"Block\"\n%NO_ID\n%MAP_NODE_IDS\n%PART_ID 1\n"
         "%HEXAHEDRONS\n";
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            t << id(x, y, 0) << " " << id(x + 1, y, 0) << " " << id(x + 1, y + 1, 0) << " "
              << id(x, y + 1, 0) << " " << id(x, y, 1) << " " << id(x + 1, y, 1) << " "
              << id(x + 1, y + 1, 1) << " " << id(x, y + 1, 1) << "\n";
    for (int s = 1; s <= 3; ++s)
    {
        t << "\n*RESULTS " << s << "\n%NO_ID\n%DIMENSION 1\n%PER_NODE #1\n";
        for (int z = 0; z < 2; ++z)
            for (int x = 0; x < 4; ++x)
                for (int y = 0; y < 4; ++y)
                    t << 10 * (x + y) * s << "\n";
    }
    t << "\n*CORVEXGEOMETRY 1\n";
    for (int s = 1; s <= 3; ++s)
        t << "%STEP " << s << "\n%STEPNAME \"Time " << s << "\"\n%GEOMETRY_ID 1\n%ELEMENTS\n1\n";
    t << "\n*CORVEXSTATEINFO 1\n";
    for (int s = 1; s <= 3; ++s)
        t << "%STATE_ID " << s << "\n%STEP " << s << "\n%STATE_NAME \"Time " << s
          << "\"\n%REF_VALUE " << s << "\n%REF_TIME\n";
    t << "\n*CORVEXSCALAR 1\n%NAME \"Temp\"\n%RESULT_ID #1\n";
    for (int s = 1; s <= 3; ++s)
        t << "%STEP " << s << "\n%STEPNAME \"Time " << s << "\"\n" << s << "\n";
    return t.str() + "\n";
}

// The files the sequences open, each with every file its database reads
// (the first is the one `database add` is given): a family's members and
// a deck's include are there to be written over by an export that should
// have refused them.
struct DataFile
{
    const char* name; // the database's name
    std::vector<const char*> reads;
    // Where each file of `reads` is copied from, in the same order: a test
    // data file, or an example when it starts with "examples/"; none for
    // the block, which the test writes.
    std::vector<const char*> sources;
    // The names a family's reader would read next: a file written there
    // becomes the family's next member.
    std::vector<const char*> next = {};
    const char* primary() const { return reads.front(); }
};

const std::vector<DataFile>& DataFiles()
{
    static const std::vector<DataFile> files = {
        {"plate.xjf", {"plate.xjf"}, {"examples/plate.xjf"}},
        {"plate_b.xjf", {"plate_b.xjf"}, {"examples/plate.xjf"}},
        {"block.xjf", {"block.xjf"}, {}},
        {"d3plot",
         {"d3/d3plot", "d3/d3plot01"},
         {"lsdyna/d3plot_node_temperature/d3plot", "lsdyna/d3plot_node_temperature/d3plot01"},
         {"d3/d3plot02"}},
        {"famA001", {"fam/famA001", "fam/famA002"}, {}, {"fam/famA003"}},
        {"mode_solid_shell_bar.bdf",
         {"deck/mode_solid_shell_bar.bdf", "deck/geom.inc"},
         {"nastran/sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.bdf",
          "nastran/sol_101_elements_mode_solid_shell_bar/geom.inc"}},
        {"mode_solid_shell_bar.op2",
         {"deck/mode_solid_shell_bar.op2"},
         {"nastran/sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2"}}};
    return files;
}

std::string Canonical(const std::string& path)
{
    std::error_code failed;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, failed);
    return failed ? path : canonical.string();
}

// A file's bytes; none when there is no file of that name.
std::optional<std::string> Bytes(const std::string& path)
{
    std::error_code failed;
    if (!std::filesystem::is_regular_file(path, failed))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

std::string SizeText(const std::optional<std::string>& bytes)
{
    return bytes ? std::to_string(bytes->size()) + " bytes" : std::string("no file");
}

// What a workspace does not store, and so what the program that opens it
// is not asked to show as the first one did. Both runs make each the same
// before they record what they show (the command, run in both), or the
// record leaves it out.
struct Unstored
{
    const char* what;
    const char* reason;
    const char* command; // run in both runs before the record; null: none
};
const Unstored kUnstored[] = {
    {"the selection", "picked items belong to the session, not to the workspace",
     "selection clear"},
    {"a playing animation", "the workspace keeps the frame shown, not the playing",
     "animation stop"},
    {"a pick waiting for a click", "a pick is a moment of the session; it is ended", nullptr},
    {"the active view and the objects selected in the panes",
     "the session's: each view is activated by name before its record, every object of its "
     "case unselected before its picture (a selected part is outlined), then each part, cut "
     "plane and plot selected by name for its own record",
     nullptr},
    {"the image a played animation stopped on",
     "which image a stop meets depends on the clock: before the save the first run shows each "
     "animation's first image with the animation tool bar's frame counter, as a user would",
     nullptr},
    {"the particle-trace time",
     "a view's current particle-trace time is written but not read back: the picture of a "
     "view whose frame has one is not compared",
     nullptr},
    {"a pixel's run of a thin line",
     "a line drawn again may fall a pixel beside where it fell: a pixel whose colour the other "
     "picture has within one pixel of it is no difference, nor are 16 pixels of a picture, and "
     "the camera's values are compared within a part in ten thousand",
     nullptr},
    {"a case's frozen node (Case > Freeze Node)",
     "the node a case holds still is the session's and is not written: both runs free each "
     "view's case of it (`case freezenode off`) before its picture",
     nullptr},
    {"the navigation cube's hover",
     "the cube lights the face under the mouse, and where the mouse is is the session's: both "
     "runs take the mouse off every view (a leave event) before its picture",
     nullptr},
    {"a plot window's size",
     "the plot's window is the session's layout and is not written: both runs size every plot "
     "window alike (`plot setsize`) before its image, and an image the layout kept at another "
     "size (a docked plot) is not compared",
     nullptr},
    {"the main window's tool bars and docked panes",
     "the program's settings and the session's, not the workspace's; they size the viewports, "
     "which frame the views' pictures: both runs take the tool bars the first run started with "
     "and hide the docked panes (whose widths follow what they listed) before the record",
     nullptr},
};

// A record of what a run shows: a text for each thing shown, by a key
// naming it; a picture's text is the file's path.
using Record = std::map<std::string, std::string>;
const char* const kPictureKey = " picture";
// A record's text under a key that ends so holds a view's camera, numbers
// compared within a tolerance.
const char* const kCameraKey = " camera";
// Pixels two pictures may part in beyond their neighbours: a thin line the
// camera's last digits move by a pixel along its run.
const long kPixelsApartAllowed = 16;
const char* const kReopenVariable = "CORVEX_RANDOM_REOPEN";
// A record's text that starts so is not compared; the rest says why.
const char* const kNotCompared = "(not compared) ";

std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\\'   ? std::string("\\\\")
               : c == '\n' ? std::string("\\n")
               : c == '\t' ? std::string("\\t")
                           : std::string(1, c);
    return out;
}

std::string Unescaped(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\\' || i + 1 == text.size())
        {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    return out;
}

void WriteRecord(const Record& record, const std::string& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const auto& [key, value] : record)
        out << Escaped(key) << '\t' << Escaped(value) << '\n';
}

Record ReadRecord(const std::string& path)
{
    Record record;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
    {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos)
            record[Unescaped(line.substr(0, tab))] = Unescaped(line.substr(tab + 1));
    }
    return record;
}

bool EndsWith(const std::string& text, const char* end)
{
    const size_t size = std::strlen(end);
    return text.size() > size && text.compare(text.size() - size, std::string::npos, end) == 0;
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " | ") + name;
    return text;
}

using qt_image_compare::PixelsApartBeyondNeighbours;

// A view's camera as the workspace keeps it: eye, direction, up, zoom and
// clip distances.
std::string CameraText(const XJView& view)
{
    std::ostringstream text;
    text.precision(9);
    if (const XJNavigationHandler* navigation = view.GetNavigationHandler())
    {
        XJVector eye, direction, up;
        navigation->GetEyeDirUp(&eye, &direction, &up);
        text << "eye " << eye.x << " " << eye.y << " " << eye.z << "\ndirection " << direction.x
             << " " << direction.y << " " << direction.z << "\nup " << up.x << " " << up.y << " "
             << up.z << "\nzoom " << navigation->GetZoomFactor() << "\n";
    }
    float nearDistance = 0, farDistance = 0;
    view.GetClipDistances(&nearDistance, &farDistance);
    text << "clip " << nearDistance << " " << farDistance << "\nperspective "
         << (view.IsPerspectiveProjection() ? 1 : 0) << "\n";
    return text.str();
}

std::vector<double> Numbers(const std::string& text)
{
    std::vector<double> numbers;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
    {
        char* end = nullptr;
        const double value = std::strtod(word.c_str(), &end);
        if (end && *end == 0 && end != word.c_str())
            numbers.push_back(value);
    }
    return numbers;
}

// Two cameras' texts alike within a part in ten thousand of each value
// (or of one, for values near zero); else the first value that parts.
std::string CameraDifference(const std::string& first, const std::string& second)
{
    const std::vector<double> a = Numbers(first), b = Numbers(second);
    if (a.size() != b.size())
        return "\"" + first + "\" first, \"" + second + "\" reopened";
    for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > 1e-4 * std::max({1.0, std::fabs(a[i]), std::fabs(b[i])}))
            return "value " + std::to_string(i + 1) + ": " + std::to_string(a[i]) + " first, " +
                   std::to_string(b[i]) + " reopened (" + Escaped(first) + " / " + Escaped(second) +
                   ")";
    return std::string();
}

// The texts of an object's properties of these ids, as its pane shows
// them.
std::string PropertyTexts(NGPropertiesObject& object, const std::vector<int>& ids)
{
    object.ReadValues();
    std::string text;
    for (int id : ids)
        for (int k = 0; k < object.GetNumValues(); ++k)
            if (const NGPropVal* value = object.GetValue(k))
                if (value->GetPropertyID() == id)
                    text += std::to_string(id) + ": " + std::string(~value->GetText()) + "\n";
    return text;
}

// The first line where two texts part, for a finding's message.
std::string FirstDifference(const std::string& first, const std::string& second)
{
    std::istringstream a(first), b(second);
    std::string lineA, lineB;
    for (int n = 1;; ++n)
    {
        const bool moreA = bool(std::getline(a, lineA)), moreB = bool(std::getline(b, lineB));
        if (!moreA && !moreB)
            return "the same lines";
        if (!moreA || !moreB || lineA != lineB)
            return "line " + std::to_string(n) + ": \"" + (moreA ? lineA : "(none)") +
                   "\" first, \"" + (moreB ? lineB : "(none)") + "\" reopened";
    }
}

// The release is queued before the press is sent, as the window system
// queues it: a press that runs a loop of its own until the button comes up
// (a rubber band) meets it there.
void SendClick(QWidget* widget, const QPoint& at, Qt::MouseButton button)
{
    const QPoint global = widget->mapToGlobal(at);
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                        button, Qt::NoButton, Qt::NoModifier));
    QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::processEvents();
}

class RandomActions : public main_window_test::MainWindowTest,
                      public ::testing::WithParamInterface<unsigned>
{
  protected:
    void TearDown() override
    {
        delete m_answerer;
        m_answerer = nullptr;
        if (NGViewManager* views = NGGetAppViewManager())
            views->ClearPickMode();
        if (m_window && NGGetCommandHandler())
            Run("animation stop");
        MainWindowTest::TearDown();
        if (!m_cwd.isEmpty())
            QDir::setCurrent(m_cwd);
    }

    // -- the sequence's own state --------------------------------------------------

    int Below(int n) { return n <= 1 ? 0 : int(m_rng() % unsigned(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <class T> const T& OneOf(const std::vector<T>& items)
    {
        return items[size_t(Below(int(items.size())))];
    }
    // A name of a kind's few, so that a name deleted is soon made again or
    // named by a later step.
    std::string Name(const char* prefix, int size)
    {
        return std::string(prefix) + std::to_string(1 + Below(size));
    }
    static std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

    void Log(const std::string& text)
    {
        std::fprintf(stderr, "[random %u] step %d: %s\n", GetParam(), m_step, text.c_str());
        std::fflush(stderr);
        if (m_stepLines.size() < 8)
            m_stepLines.push_back(text);
    }
    // A command line as the command pane runs it; refusals are normal.
    unsigned Cmd(const std::string& line)
    {
        Log("cmd " + line);
        const unsigned code = Run(line);
        if (code < 256u)
            Log("  refused (" + std::to_string(code) + ")");
        Settle();
        return code;
    }
    void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    // -- answers to what opens on its own ------------------------------------------

    // Every popup menu gets m_menuChoice (or is closed), every modal dialog
    // an answer: a file dialog the file wanted (or cancel), a message box
    // its accepting button, anything else is rejected, so no step waits on
    // a person.
    void StartAnswering()
    {
        m_answerer = new QTimer;
        QObject::connect(m_answerer, &QTimer::timeout, [this] { Answer(); });
        m_answerer->start(5);
    }
    void Answer()
    {
        // A window answered comes back only when the program shows it again
        // (a menu or dialog it keeps); one still up long after its answer is
        // answered again, so that nothing waits for ever.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QWidget* modal = menu ? nullptr : QApplication::activeModalWidget();
        QWidget* shown = menu ? static_cast<QWidget*>(menu) : modal;
        if (!shown)
        {
            m_lastShown = nullptr;
            return;
        }
        if (shown == m_lastShown && ++m_shownTicks < 100)
            return;
        m_lastShown = shown;
        m_shownTicks = 0;
        if (menu)
        {
            std::function<void(QMenu*)> choice;
            choice.swap(m_menuChoice);
            if (choice)
                choice(menu);
            else
                menu->close();
            return;
        }
        if (auto* files = qobject_cast<QFileDialog*>(modal))
        {
            // One answer per step: a dialog that refuses it (a file that is
            // not there) opens again and is cancelled then.
            std::string answer;
            answer.swap(m_fileAnswer);
            if (!answer.empty())
            {
                Log("  dialog: file " + answer);
                corvex_test::SelectFileInDialog(files, QString::fromStdString(answer));
                QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
            }
            else
            {
                Log("  dialog: file dialog cancelled");
                QMetaObject::invokeMethod(files, "reject", Qt::QueuedConnection);
            }
            return;
        }
        if (auto* page = qobject_cast<NGHTMLExportDialog*>(modal))
        {
            std::string answer;
            answer.swap(m_htmlAnswer);
            if (!answer.empty())
            {
                Log("  dialog: HTML export as " + answer);
                page->SetFileName(XJString(answer.c_str()));
                QMetaObject::invokeMethod(page, "SlotExport", Qt::QueuedConnection);
            }
            else
            {
                Log("  dialog: HTML export cancelled");
                QMetaObject::invokeMethod(page, "reject", Qt::QueuedConnection);
            }
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal))
        {
            QAbstractButton* button = nullptr;
            for (QAbstractButton* candidate : box->buttons())
            {
                const QMessageBox::ButtonRole role = box->buttonRole(candidate);
                if (role == QMessageBox::YesRole || role == QMessageBox::AcceptRole)
                    button = candidate;
            }
            if (!button)
                button = box->defaultButton() ? box->defaultButton() : box->escapeButton();
            Log("  dialog: box \"" + box->text().left(60).toStdString() + "\" answered " +
                (button ? button->text().toStdString() : std::string("by closing")));
            if (button)
                QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
            else
                QMetaObject::invokeMethod(box, "reject", Qt::QueuedConnection);
            return;
        }
        Log("  dialog: " + modal->windowTitle().toStdString() + " closed");
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(modal, "close", Qt::QueuedConnection);
    }
    // A popup's entry picked as the user picks it: highlighted, then Return.
    static void ChooseEntry(QMenu* menu, QAction* entry)
    {
        menu->setActiveAction(entry);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &press);
    }
    // The next popup gets a random enabled entry, through its submenus.
    void ChooseRandomEntryOfNextMenu()
    {
        m_menuChoice = [this](QMenu* menu)
        {
            std::vector<QAction*> entries;
            for (QAction* action : menu->actions())
                if (action->isEnabled() && action->isVisible() && !action->isSeparator() &&
                    !Refused(action->text()))
                    entries.push_back(action);
            if (entries.empty())
            {
                Log("  menu: nothing to choose");
                menu->close();
                return;
            }
            QAction* entry = OneOf(entries);
            Log("  menu: " + entry->text().toStdString());
            if (entry->menu())
                ChooseRandomEntryOfNextMenu();
            ChooseEntry(menu, entry);
        };
    }
    // Entries that leave the test's folder or the program, or wait on
    // something outside it.
    static bool Refused(const QString& text)
    {
        for (const char* word :
             {"Exit",        "Quit",   "Help",  "About",        "Print",      "Export",
              "Report",      "Upload", "Cloud", "Remote",       "Server",     "Regression",
              "Tools",       "Record", "Web",   "License",      "Check for",  "Benchmark",
              "Full Screen", "Stereo", "Spin",  "Play",         "Save Image", "Copy",
              "Capture",     "Movie",  "Macro", "Command File", "Snapshot",   "Logging",
              "Repository"})
            if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
                return true;
        return false;
    }

    // -- the window ---------------------------------------------------------------

    NGProjectWorkspace* Workspace() const { return m_window->GetProjectWorkspace(); }
    NGPropertiesWidget* Pane() const { return m_window->GetPropertiesWidget(); }

    std::vector<NGAPIViewWidget*> ShownViews() const
    {
        std::vector<NGAPIViewWidget*> shown;
        for (NGAPIViewWidget* widget : m_window->findChildren<NGAPIViewWidget*>())
            if (widget->isVisible() && widget->width() > 8 && widget->height() > 8)
                shown.push_back(widget);
        return shown;
    }
    // A point of the view: most clicks land near the middle, where the
    // model is after a frame; some anywhere.
    QPoint PointIn(QWidget* widget)
    {
        const int w = widget->width(), h = widget->height();
        if (Chance(70))
        {
            const int x = w / 2 + Below(w / 4 + 1) - w / 8;
            return QPoint(x, h / 2 + Below(h / 4 + 1) - h / 8);
        }
        const int x = Below(w);
        return QPoint(x, Below(h));
    }

    std::vector<QTreeWidget*> Trees()
    {
        std::vector<QTreeWidget*> trees;
        NGProjectWorkspace* workspace = Workspace();
        if (!workspace)
            return trees;
        trees.push_back(workspace->m_pListViewGlobalObjects);
        trees.push_back(workspace->m_pListViewDatabases);
        trees.push_back(workspace->m_pPageWidgetPlots->m_pListViewPlots);
        trees.push_back(workspace->m_pPageWidgetPlots->m_pListViewCurves);
        if (auto* objects =
                qobject_cast<QTreeWidget*>(workspace->m_pWidgetStackObjects->currentWidget()))
            trees.push_back(objects);
        for (QTreeWidget* tree :
             workspace->m_pWidgetStackObjects->findChildren<NGListViewViewcaseObjects*>())
            if (tree->isVisible())
                trees.push_back(tree);
        return trees;
    }
    static std::vector<QTreeWidgetItem*> Rows(QTreeWidget* tree)
    {
        std::vector<QTreeWidgetItem*> rows;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            rows.push_back(*it);
        return rows;
    }
    // The page a tree is on.
    int PageOf(const QTreeWidget* tree) const
    {
        NGProjectWorkspace* workspace = Workspace();
        if (tree == workspace->m_pListViewGlobalObjects || tree == workspace->m_pListViewDatabases)
            return NGProjectWorkspace::kWorkspacePage;
        if (tree == workspace->m_pPageWidgetPlots->m_pListViewPlots ||
            tree == workspace->m_pPageWidgetPlots->m_pListViewCurves)
            return NGProjectWorkspace::kPlotsPage;
        return NGProjectWorkspace::kObjectsPage;
    }
    void ClickTab(int page)
    {
        QTabBar* bar = Workspace()->m_pTabWidget->findChild<QTabBar*>();
        if (!bar || !bar->isTabEnabled(page - 1))
            return;
        SendClick(bar, bar->tabRect(page - 1).center(), Qt::LeftButton);
        Settle();
    }

    // What every step ends with: each page on top and read, the property
    // pane and the selection pane refreshed and read, every view drawn, the
    // mouse over it, and now and then a click in one. Then the program must
    // still answer a command.
    void TouchEverything()
    {
        if (Workspace())
        {
            for (int page : {NGProjectWorkspace::kObjectsPage, NGProjectWorkspace::kResultsPage,
                             NGProjectWorkspace::kPlotsPage, NGProjectWorkspace::kWorkspacePage})
                ClickTab(page);
            for (QTreeWidget* tree : Trees())
                for (QTreeWidgetItem* row : Rows(tree))
                    m_seenNames.push_back(row->text(0).toStdString());
            // Plots and curves the menus made have names of the program's.
            NGWSPagePlots* plots = Workspace()->m_pPageWidgetPlots;
            for (QTreeWidgetItem* row : Rows(plots->m_pListViewPlots))
                Remember(m_plotNames, row->text(0).toStdString());
            for (QTreeWidgetItem* row : Rows(plots->m_pListViewCurves))
                Remember(m_curveNames, row->text(0).toStdString());
        }
        if (NGPropertiesWidget* pane = Pane())
        {
            pane->FillObjectList();
            pane->Refresh();
            Settle();
        }
        // The selection pane lists its rows again from the case's selection.
        if (NGSelectionPane* selection = m_window->GetSelectionPane())
        {
            selection->slotSelectionChanged();
            Settle();
        }
        for (NGAPIViewWidget* widget : ShownViews())
        {
            widget->repaint();
            const QPoint at(widget->width() / 2, widget->height() / 2);
            QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(widget, &move);
        }
        Settle();
        // A click ends any pick that waits, so only some steps end with one.
        if (Chance(25))
            ClickInView(Qt::LeftButton);
        ASSERT_NE(NGGetCommandHandler(), nullptr);
        EXPECT_GE(Run("pwd"), 256u) << "the program no longer answers a command";
        // Names seen in the panes are arguments too; keep the list short.
        if (m_seenNames.size() > 64)
            m_seenNames.erase(m_seenNames.begin(), m_seenNames.end() - 64);
    }

    void ClickInView(Qt::MouseButton button)
    {
        const std::vector<NGAPIViewWidget*> shown = ShownViews();
        if (shown.empty())
        {
            Log(button == Qt::LeftButton ? "click: no view shown" : "right click: no view shown");
            return;
        }
        const size_t which = size_t(Below(int(shown.size())));
        NGAPIViewWidget* widget = shown[which];
        const QPoint at = PointIn(widget);
        std::ostringstream text;
        text << (button == Qt::LeftButton ? "click" : "right click") << " in shown view "
             << which + 1 << " of " << shown.size() << " at " << at.x() << "," << at.y()
             << " (pick mode " << NGGetAppViewManager()->GetPickMode() << ")";
        Log(text.str());
        if (button == Qt::RightButton)
            ChooseRandomEntryOfNextMenu();
        SendClick(widget, at, button);
        Settle();
    }

    // -- names --------------------------------------------------------------------

    static void Remember(std::vector<std::string>& names, const std::string& name)
    {
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    // A plot's or curve's name: one the panes showed (it may be gone since)
    // or one of the pool.
    std::string NameOf(const std::vector<std::string>& shown, const char* prefix, int size)
    {
        if (!shown.empty() && Chance(50))
            return OneOf(shown);
        return SomeName(prefix, size);
    }

    std::string SomeName(const char* prefix, int size)
    {
        if (!m_seenNames.empty() && Chance(15))
            return OneOf(m_seenNames);
        return Name(prefix, size);
    }
    // A database's name, which is also its file's name; mostly the plate.
    std::string Database()
    {
        if (Chance(30))
            return DataFiles().front().name;
        return OneOf(DataFiles()).name;
    }
    // Its file in the folder, as `database add` is given it.
    std::string DatabasePath(const std::string& name) const
    {
        for (const DataFile& file : DataFiles())
            if (name == file.name)
                return m_folder->Path(file.primary());
        return m_folder->Path(name);
    }
    // Mostly the scalar of the active case's model.
    std::string Scalar()
    {
        NGViewCase* viewCase = NGGetActiveViewCase();
        const XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
        const bool block =
            database && std::string(~database->GetName()).find("block") != std::string::npos;
        if (Chance(85))
            return block ? "Temp" : "Von Mises stress";
        return block ? "Von Mises stress" : "Temp";
    }

    // -- the files open databases read ---------------------------------------------

    // Every file an open database reads: the files each lists, the files
    // the test knows its database reads (a family's members, a deck's
    // include: the test does not rely on the program knowing them), and
    // any file of the folder the program's own query says is read.
    std::set<std::string> FilesReadNow() const
    {
        std::set<std::string> files;
        XJDataManager* manager = NGGetDataManager();
        if (!manager)
            return files;
        XJDatabaseINPArray& databases = manager->GetDatabases();
        for (int i = 0; i < databases.GetNumItems(); ++i)
        {
            const XJDatabase* database = databases[i];
            if (!database)
                continue;
            std::set<std::string> own;
            const XJStringArray& names = database->GetFileNames();
            for (int k = 0; k < names.GetNumItems(); ++k)
                own.insert(Canonical(~names[k]));
            if (const auto* opened = dynamic_cast<const NGDatabase*>(database))
                for (int k = 0; k < opened->GetSecondaryFiles().GetNumItems(); ++k)
                    own.insert(Canonical(~opened->GetSecondaryFiles()[k]));
            for (const DataFile& data : DataFiles())
                if (own.count(Canonical(m_folder->Path(data.primary()))))
                {
                    for (const char* read : data.reads)
                        own.insert(Canonical(m_folder->Path(read)));
                    for (const char* next : data.next)
                        own.insert(Canonical(m_folder->Path(next)));
                }
            files.insert(own.begin(), own.end());
        }
        std::error_code failed;
        for (std::filesystem::recursive_directory_iterator it(m_folder->Dir(), failed), end;
             !failed && it != end; it.increment(failed))
            if (it->is_regular_file() &&
                NGFindDatabaseReadingFile(XJString(it->path().string().c_str())))
                files.insert(Canonical(it->path().string()));
        return files;
    }
    // After every step: a file an open database read before the step or
    // reads after it holds what it held when it was opened; one that does
    // not is told and put back. A file no database reads may change (the
    // user wrote over a file nobody has open); a data file changed so is
    // copied back, so that a later step opens the file the user had.
    void CheckFilesRead()
    {
        const std::set<std::string> now = FilesReadNow();
        std::set<std::string> watched = m_readBefore;
        watched.insert(now.begin(), now.end());
        for (const std::string& file : watched)
        {
            const std::optional<std::string> bytes = Bytes(file);
            auto known = m_pristine.find(file);
            if (known == m_pristine.end())
            {
                m_pristine[file] = bytes;
                continue;
            }
            if (known->second == bytes)
                continue;
            std::string steps;
            for (const std::string& line : m_stepLines)
                steps += "\n    " + line;
            Log("FOUND a file an open database reads was changed: " + file + " (" +
                SizeText(known->second) + " -> " + SizeText(bytes) + ")");
            ADD_FAILURE() << "seed " << GetParam() << ", step " << m_step << ": " << file
                          << ", which an open database reads, was changed ("
                          << SizeText(known->second) << " -> " << SizeText(bytes)
                          << ") by the step:" << steps;
            // Put back as it was (a family's next member taken away), so
            // that later steps and opens read what the user had and the
            // one finding is not met again in their failures.
            std::error_code ignored;
            if (known->second)
                std::ofstream(file, std::ios::binary | std::ios::trunc) << *known->second;
            else
                std::filesystem::remove(file, ignored);
        }
        for (auto& [file, bytes] : m_pristine)
        {
            if (watched.count(file))
                continue;
            bytes = Bytes(file);
            auto original = m_original.find(file);
            if (original != m_original.end() && bytes != original->second)
            {
                Log("  data file " + file + " put back");
                std::ofstream(file, std::ios::binary | std::ios::trunc) << original->second;
                bytes = original->second;
            }
        }
        m_readBefore = now;
    }
    // The data files, copied (or written) into the folder, and what they
    // hold then.
    void CopyDataFiles()
    {
        for (const DataFile& data : DataFiles())
            for (size_t k = 0; k < data.reads.size(); ++k)
            {
                const std::string to = m_folder->Path(data.reads[k]);
                std::filesystem::create_directories(std::filesystem::path(to).parent_path());
                if (k < data.sources.size())
                {
                    const std::string from = data.sources[k];
                    const std::string examples = "examples/";
                    std::filesystem::copy_file(
                        from.compare(0, examples.size(), examples) == 0
                            ? corvex_test::ExamplePath(from.c_str() + examples.size())
                            : corvex_test::DataPath(from.c_str()),
                        to, std::filesystem::copy_options::overwrite_existing);
                }
                else if (to.find("famA00") != std::string::npos)
                {
                    // A run's animation files, one time each.
                    radioss_anim_writer::AnimSpec spec =
                        radioss_anim_writer::SmallModel(21548, false);
                    spec.time = float(k + 1);
                    radioss_anim_writer::WriteFile(to, radioss_anim_writer::Build(spec));
                }
                else
                    std::ofstream(to) << Block();
                const std::string file = Canonical(to);
                m_original[file] = Bytes(file).value_or(std::string());
                m_pristine[file] = m_original[file];
            }
    }

    // -- the workspace opened again ----------------------------------------------

    // The messages a command printed.
    std::string Said(const std::string& line)
    {
        // Outside a record the messages go to a window of the step's own.
        std::optional<app_test_env::MessageWindowScope> own;
        if (!m_messages)
        {
            own.emplace();
            m_messages = &*own;
        }
        struct Restore
        {
            app_test_env::MessageWindowScope*& messages;
            bool own;
            ~Restore()
            {
                if (own)
                    messages = nullptr;
            }
        } restore{m_messages, own.has_value()};
        m_messages->Window()->clear();
        Cmd(line);
        // The window's prompt is not the command's.
        std::istringstream lines(m_messages->Text().toStdString());
        std::string said, text;
        while (std::getline(lines, text))
            if (text != ">" && text != "> ")
                said += text + "\n";
        return said;
    }
    // What the run shows, each view's and plot's by its name: the views'
    // cases and pictures, the objects of each view's case with `set list`,
    // `part info` and `cutplane info`, every plot's curves and exported
    // data, the cases. The pictures go into the folder.
    Record RecordShown(const std::string& folder)
    {
        std::filesystem::create_directories(folder);
        app_test_env::MessageWindowScope messages;
        m_messages = &messages;
        Record record;
        for (const Unstored& unstored : kUnstored)
            if (unstored.command)
                Cmd(unstored.command);
        if (NGViewManager* views = NGGetAppViewManager())
            views->ClearPickMode();
        FrameViewports();
        record["cases"] = Joined(ObjectNames(NGGetGlobalObjectClass(512)));
        const std::vector<std::string> views = ObjectNames(NGGetGlobalObjectClass(256));
        record["views"] = Joined(views);
        static const struct
        {
            int kind;
            const char* what;
            const char* keyword;
        } kinds[] = {{8, "parts", "part"},
                     {16, "sets", "set"},
                     {32, "cut planes", "cutplane"},
                     {64, "iso-surfaces", "isosurface"},
                     {128, "annotations", "annotation"},
                     {4096, "particle traces", "particletrace"},
                     {8192, "iso-volumes", "isovolume"}};
        for (size_t i = 0; i < views.size(); ++i)
        {
            const std::string key = "view " + views[i];
            if (Cmd("view activate " + Quoted(views[i])) < 256u)
                continue;
            const NGViewCase* viewCase = NGGetActiveViewCase();
            const XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
            record[key + " case"] =
                viewCase ? std::string(~viewCase->GetName()) + " on " +
                               (database ? std::string(~database->GetName()) : "no database")
                         : std::string("none");
            // A selection is its case's; clearing the active case's leaves
            // the others'.
            Cmd("selection clear");
            for (const auto& kind : kinds)
            {
                NGObjectClass* objects = NGGetViewCaseObjectClass(kind.kind);
                for (int k = 0; objects && k < objects->GetNumPropertiesObjects(); ++k)
                    if (const NGPropertiesObject* object = objects->GetPropertiesObject(k))
                        if (object->IsSelected())
                            Cmd(std::string(kind.keyword) + " unselect " +
                                Quoted(~object->GetName()));
            }
            Cmd("case freezenode off");
            // As the user sees it: no fit before the picture, the mouse off
            // the view.
            for (NGAPIViewWidget* widget : m_window->findChildren<NGAPIViewWidget*>())
            {
                QEvent leave(QEvent::Leave);
                QCoreApplication::sendEvent(widget, &leave);
            }
            Settle();
            const std::string picture = folder + "/view_" + std::to_string(i) + ".png";
            Cmd("export image save " + Quoted(picture) + ", png, 320, 240");
            record[key + kPictureKey] = picture;
            const XJView* view = NGGetViewManager() ? NGGetViewManager()->GetActiveView() : nullptr;
            if (view && view->GetCurrentFrameRef()->time != FLT_MAX)
                record[key + kPictureKey] = std::string(kNotCompared) + "the particle-trace time " +
                                            std::to_string(view->GetCurrentFrameRef()->time);
            if (view)
                record[key + kCameraKey] = CameraText(*view);
            // The animation it stands on: its frames and the images they
            // make, which an export of the animation writes.
            if (const XJAnimationControl* control = view ? view->GetAnimationControl() : nullptr)
                record[key + " animation"] = "frames " +
                                             std::to_string(control->GetNumAnimationFrames()) +
                                             ", images " + std::to_string(control->GetNumImages());
            for (const auto& kind : kinds)
                record[key + " " + kind.what] =
                    Joined(ObjectNames(NGGetViewCaseObjectClass(kind.kind)));
            record[key + " set list"] = Said("set list");
            // Each set as a command finds it by its name.
            for (const std::string& set : ObjectNames(NGGetViewCaseObjectClass(16)))
                record[key + " set " + set] = Said("set select " + Quoted(set));
            // What the panes show of annotations and iso objects: a note's
            // text and anchor, a measure's points, an iso value, a range.
            static const struct
            {
                int kind;
                const char* what;
                std::vector<int> properties;
            } shown[] = {{128, "annotation", {303, 304, 305, 307, 308, 318, 319, 320}},
                         {64, "iso-surface", {150, 152}},
                         {8192, "iso-volume", {175, 176, 178}}};
            for (const auto& kind : shown)
                if (NGObjectClass* objects = NGGetViewCaseObjectClass(kind.kind))
                    for (int k = 0; k < objects->GetNumPropertiesObjects(); ++k)
                        if (NGPropertiesObject* object = objects->GetPropertiesObject(k))
                            record[key + " " + kind.what + " " + std::string(~object->GetName())] =
                                PropertyTexts(*object, kind.properties);
            for (const std::string& part : ObjectNames(NGGetViewCaseObjectClass(8)))
            {
                Cmd("part select " + Quoted(part));
                record[key + " part " + part] = Said("part info");
            }
            for (const std::string& plane : ObjectNames(NGGetViewCaseObjectClass(32)))
            {
                Cmd("cutplane select " + Quoted(plane));
                record[key + " cut plane " + plane] = Said("cutplane info");
            }
        }
        NGObjectClass* plotClass = NGGetGlobalObjectClass(1024);
        const std::vector<std::string> plots = ObjectNames(plotClass);
        record["plots"] = Joined(plots);
        for (size_t i = 0; i < plots.size(); ++i)
        {
            const std::string key = "plot " + plots[i];
            std::vector<std::string> curves;
            if (auto* plot = dynamic_cast<NGPOPlot*>(plotClass->GetPropertiesObject(int(i))))
                if (NGOCCurve* curveClass = plot->GetCurveClass())
                    curves = ObjectNames(curveClass);
            record[key + " curves"] = Joined(curves);
            Cmd("plot select " + Quoted(plots[i]));
            // Its look: axis ranges, titles, curve colours, in its window
            // shown, as the user looks at it.
            Cmd("plot activate " + Quoted(plots[i]));
            Cmd("plot setsize 400, 300");
            Settle();
            const std::string image = folder + "/plot_" + std::to_string(i) + ".png";
            const std::string saved = Said("plot saveimage " + Quoted(image) + ", png");
            record[key + " image" + kPictureKey] =
                Bytes(image) ? image : std::string(kNotCompared) + "no image: " + saved;
            const std::string data = folder + "/plot_" + std::to_string(i) + ".txt";
            const std::string said = Said("plot exportdata " + Quoted(data) + ", , txt, {tab}");
            const std::optional<std::string> bytes = Bytes(data);
            record[key + " data"] = bytes ? *bytes : "(not written) " + said;
        }
        m_messages = nullptr;
        return record;
    }
    // The end of a seed: the workspace saved, opened by a new process (this
    // program, the same window), and what that shows compared with what
    // this one shows.
    void CompareWithReopened()
    {
        Log("the workspace saved and opened in a new process");
        for (const Unstored& unstored : kUnstored)
            if (unstored.command)
                Cmd(unstored.command);
        if (!NGGetProject())
        {
            Log("  no project to save");
            return;
        }
        ShowFirstImages();
        // A file found changed is put back, so that the new process opens
        // what this one read.
        for (const auto& [file, bytes] : m_original)
            if (Bytes(file) != bytes)
            {
                Log("  data file " + file + " put back");
                std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
            }
        std::ofstream(m_folder->Path("window.state"), std::ios::binary)
            << m_windowState.toStdString();
        const std::string saved = m_folder->Path("final.pxp");
        ASSERT_GE(Cmd("project saveas " + Quoted(saved)), 256u) << "the workspace was not saved";
        Settle();
        const Record first = RecordShown(m_folder->Path("first"));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The shard this test runs in, its filter and its report are not the
        // new process's: it runs this seed alone.
        for (const QString& name : env.keys())
            if (name.startsWith(QLatin1String("GTEST_")))
                env.remove(name);
        env.insert(kReopenVariable, QString::fromStdString(m_folder->Dir()));
        env.insert("CORVEX_RANDOM_SEEDS", QString::number(GetParam()) + ":1");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString("--gtest_filter=Seeds/RandomActions.*/seed_%1").arg(GetParam())});
        const bool ended = child.waitForStarted(60000) && child.waitForFinished(600000);
        const std::string output = QString::fromLocal8Bit(child.readAll()).toStdString();
        if (!ended)
            child.kill();
        ASSERT_TRUE(ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
            << "the process that opened the workspace failed:\n"
            << output;
        const Record second = ReadRecord(m_folder->Path("reopened/record.txt"));
        ASSERT_FALSE(second.empty()) << "the reopened run recorded nothing:\n" << output;
        if (const char* keep = std::getenv("CORVEX_RANDOM_KEEP"))
        {
            const std::string stem = std::string(keep) + "/seed_" + std::to_string(GetParam());
            std::filesystem::create_directories(keep);
            WriteRecord(first, stem + "_first.txt");
            std::filesystem::copy_file(saved, stem + "_final.pxp",
                                       std::filesystem::copy_options::overwrite_existing);
            WriteRecord(second, stem + "_reopened.txt");
            std::ofstream(stem + "_reopened.log") << output;
        }
        Compare(first, second);
    }
    void Compare(const Record& first, const Record& second)
    {
        Compare(first, second, "the workspace opened again shows another", "reopened", "");
    }
    // Each key the two records differ in is a finding: `finding` starts its
    // message, `label` names the second record. A difference in a thing
    // (a part, set, annotation, curve...) that a warning in `warnings`
    // names between quotes is no finding, and neither is a view's
    // picture when another of that view's differences is so named: what
    // was lost and told is a pass.
    void Compare(const Record& first, const Record& second, const std::string& finding,
                 const std::string& label, const std::string& warnings)
    {
        std::set<std::string> warned;
        for (size_t at = warnings.find('"'); at != std::string::npos;)
        {
            const size_t end = warnings.find('"', at + 1);
            if (end == std::string::npos)
                break;
            warned.insert(warnings.substr(at + 1, end - at - 1));
            at = warnings.find('"', end + 1);
        }
        auto names = [](const std::string& joined)
        {
            std::set<std::string> out;
            for (size_t at = 0; at <= joined.size();)
            {
                const size_t bar = joined.find(" | ", at);
                const std::string name =
                    joined.substr(at, bar == std::string::npos ? bar : bar - at);
                if (!name.empty())
                    out.insert(name);
                if (bar == std::string::npos)
                    break;
                at = bar + 3;
            }
            return out;
        };
        // A difference told by a warning: the key ends in a warned name,
        // or the names two lists part in are all warned.
        auto told = [&](const std::string& key, const std::string* a, const std::string* b)
        {
            for (const std::string& name : warned)
                if (!name.empty() && (EndsWith(key, (" " + name).c_str()) ||
                                      key.find(" " + name + " ") != std::string::npos))
                    return true;
            if (!a || !b || warned.empty())
                return false;
            const std::set<std::string> x = names(*a), y = names(*b);
            std::vector<std::string> parted;
            std::set_symmetric_difference(x.begin(), x.end(), y.begin(), y.end(),
                                          std::back_inserter(parted));
            if (parted.empty())
                return false;
            for (const std::string& name : parted)
                if (!warned.count(name))
                    return false;
            return true;
        };
        std::set<std::string> keys;
        for (const auto& entry : first)
            keys.insert(entry.first);
        for (const auto& entry : second)
            keys.insert(entry.first);
        std::map<std::string, std::string> differences;
        std::set<std::string> toldViews;
        for (const std::string& key : keys)
        {
            const auto a = first.find(key), b = second.find(key);
            std::string difference;
            const size_t skip = std::strlen(kNotCompared);
            if ((a != first.end() && a->second.compare(0, skip, kNotCompared) == 0) ||
                (b != second.end() && b->second.compare(0, skip, kNotCompared) == 0))
            {
                Log("  not compared: " + key + ", " +
                    (a != first.end() && a->second.compare(0, skip, kNotCompared) == 0 ? a->second
                                                                                       : b->second)
                        .substr(skip));
                continue;
            }
            if (a == first.end() || b == second.end())
                difference = std::string("shown only by the ") +
                             (a == first.end() ? label + " run: " : "first run: ") +
                             (a == first.end() ? b->second : a->second).substr(0, 200);
            else if (EndsWith(key, kPictureKey))
            {
                const QImage pa = program_pictures::Load(a->second),
                             pb = program_pictures::Load(b->second);
                if (!pa.isNull() && !pb.isNull() && pa.size() != pb.size() &&
                    key.compare(0, 5, "plot ") == 0)
                {
                    Log("  not compared: " + key + ", a plot window the layout sized otherwise");
                    continue;
                }
                const long apart = PixelsApartBeyondNeighbours(pa, pb);
                if (apart < 0 || apart > kPixelsApartAllowed)
                    difference = apart < 0 ? "a picture is missing"
                                           : std::to_string(apart) + " pixels differ";
                if (apart != 0)
                    KeepPictures(a->second, b->second);
            }
            else if (EndsWith(key, kCameraKey))
                difference = CameraDifference(a->second, b->second);
            else if (a->second != b->second)
                difference = FirstDifference(a->second, b->second);
            if (difference.empty())
                continue;
            if (told(key, a == first.end() ? nullptr : &a->second,
                     b == second.end() ? nullptr : &b->second))
            {
                Log("  told by a warning: " + key + ": " + difference);
                if (key.compare(0, 5, "view ") == 0)
                    toldViews.insert(key);
                continue;
            }
            differences[key] = difference;
        }
        for (const auto& [key, difference] : differences)
        {
            const std::string view = key.substr(0, key.size() - std::strlen(kPictureKey)) + " ";
            if (EndsWith(key, kPictureKey) &&
                std::any_of(toldViews.begin(), toldViews.end(),
                            [&view](const std::string& other)
                            { return other.compare(0, view.size(), view) == 0; }))
            {
                Log("  told by a warning: " + key + ": " + difference);
                continue;
            }
            Log("FOUND " + finding + " " + key + ": " + difference);
            ADD_FAILURE() << "seed " << GetParam() << ", step " << m_step << ": " << finding << " "
                          << key << ": " << difference;
        }
    }
    // Pictures that differ are kept where CORVEX_RANDOM_KEEP names, to be
    // looked at.
    void KeepPictures(const std::string& first, const std::string& second)
    {
        const char* keep = std::getenv("CORVEX_RANDOM_KEEP");
        if (!keep || !*keep)
            return;
        std::error_code ignored;
        std::filesystem::create_directories(keep, ignored);
        const std::string stem = std::string(keep) + "/seed_" + std::to_string(GetParam()) + "_" +
                                 std::filesystem::path(first).stem().string();
        std::filesystem::copy_file(first, stem + "_first.png",
                                   std::filesystem::copy_options::overwrite_existing, ignored);
        std::filesystem::copy_file(second, stem + "_reopened.png",
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    }
    // The viewports as the window frames them when it has the tool bars the
    // first run started with and no docked pane; the layout settles in a
    // few rounds of events.
    void FrameViewports()
    {
        m_window->restoreState(m_windowState);
        for (QDockWidget* dock : m_window->findChildren<QDockWidget*>())
            dock->hide();
        m_window->statusBar()->show();
        m_window->menuBar()->show();
        for (int round = 0; round < 50; ++round)
        {
            std::vector<QSize> before;
            for (NGAPIViewWidget* widget : ShownViews())
                before.push_back(widget->size());
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            std::vector<QSize> after;
            for (NGAPIViewWidget* widget : ShownViews())
                after.push_back(widget->size());
            if (round > 2 && before == after)
                break;
        }
    }
    // Each view's animation on its first image, chosen with the frame
    // counter of the animation tool bar.
    void ShowFirstImages()
    {
        auto* counter = m_window->findChild<NGAnimCurrFrameTBWidget*>();
        XJViewManager* views = NGGetViewManager();
        if (!counter || !views)
            return;
        for (const std::string& name : ObjectNames(NGGetGlobalObjectClass(256)))
        {
            if (Cmd("view activate " + Quoted(name)) < 256u)
                continue;
            const XJView* view = views->GetActiveView();
            const XJAnimationControl* control = view ? view->GetAnimationControl() : nullptr;
            if (!control || control->GetNumImages() < 2 || control->GetCurrentImageIndex() == 0)
                continue;
            Log("frame counter of " + name + ": image 1 of " +
                std::to_string(control->GetNumImages()));
            emit counter->signalCurrFrameChangedByUser(0);
            Settle();
        }
    }
    // The new process's part: the workspace the first saved in the folder
    // opened in the same window, and what it shows recorded there.
    void RecordReopened(const std::string& folder)
    {
        ASSERT_TRUE(ShowWindow());
        m_window->activateWindow();
        QApplication::setActiveWindow(m_window);
        const std::optional<std::string> state = Bytes(folder + "/window.state");
        ASSERT_TRUE(state);
        m_windowState = QByteArray::fromStdString(*state);
        StartAnswering();
        Cmd("suppresserrordialog on");
        ASSERT_GE(Cmd("project open " + Quoted(folder + "/final.pxp")), 256u);
        for (NGAPIViewWidget* widget : ShownViews())
            widget->repaint();
        Settle();
        const Record record = RecordShown(folder + "/reopened");
        WriteRecord(record, folder + "/reopened/record.txt");
    }

    // -- the actions --------------------------------------------------------------

    struct Action
    {
        int weight;
        void (RandomActions::*run)();
    };

    void MakeObject()
    {
        // Cut planes twice: a sweep moves one of several.
        switch (Below(12))
        {
        case 0:
        case 11:
            Cmd("cutplane new " + Name("CP", 3));
            break;
        case 1:
            Cmd("isosurface new " + Name("IS", 3));
            break;
        case 2:
            Cmd("isovolume new " + Name("IV", 3));
            break;
        case 3:
            // Both orders of the arguments; each draw in its own statement,
            // so that every compiler draws them in this order.
            if (Chance(50))
            {
                const std::string name = Name("T", 3);
                Cmd("particletrace new " + name + ", " + (Chance(50) ? "basic" : "box"));
            }
            else
            {
                const std::string kind = Chance(50) ? "basic" : "box";
                Cmd("particletrace new " + kind + ", " + Name("T", 3));
            }
            break;
        case 4:
        {
            static const std::vector<std::string> kinds = {"note", "distance", "angle"};
            const std::string name = Name("A", 3);
            Cmd("annotation new " + name + ", " + OneOf(kinds));
            break;
        }
        case 5:
            // Mostly of elements picked first, as a set is made by hand.
            if (Chance(50))
            {
                Cmd("selection mode element");
                Cmd("selection element " + std::to_string(1 + Below(25)));
            }
            Cmd("set new " + Name("S", 3));
            if (Chance(60))
                Cmd("set addelements");
            break;
        case 6:
            Cmd("case new " + Name("Case ", 3));
            break;
        case 7:
            Cmd("view new " + Name("View ", 3));
            break;
        case 8:
            Cmd("annotation addselecteditems " + std::string(Chance(50) ? "distance" : "angle"));
            break;
        default:
            MakePlotOrCurve();
            break;
        }
    }
    void MakePlotOrCurve()
    {
        if (Chance(35))
            Cmd("plot new " + Name("P", 3));
        static const std::vector<std::string> kinds = {"history", "cross", "length", "length"};
        const std::string kind = OneOf(kinds);
        // A path or an item picked first, mostly.
        if (Chance(60))
        {
            Cmd("selection mode node");
            Cmd("selection multiselect on");
            for (int n = kind == "length" ? 2 + Below(3) : 1; n > 0; --n)
                Cmd("selection node " + std::to_string(1 + Below(36)));
        }
        Cmd("curve new " + Name("C", 4) + ", " + kind);
        if (kind == "history" && Chance(40))
            Cmd("curve itemspec node " + std::to_string(1 + Below(36)));
        else if (kind != "history" || Chance(50))
            Cmd("curve getfromselection");
        Cmd("curve yvalues " + Quoted(Scalar()));
        if (Chance(30))
            Cmd("curve enablesampling " + std::string(Chance(50) ? "on" : "off"));
    }
    void Select()
    {
        switch (Below(6))
        {
        case 0:
            Cmd(std::string("selection mode ") + (Chance(60) ? "node" : "element"));
            break;
        case 1:
            Cmd(std::string("selection multiselect ") + (Chance(70) ? "on" : "off"));
            break;
        case 2:
            Cmd("selection clear");
            break;
        case 3:
            Cmd("selection element " + std::to_string(1 + Below(30)));
            break;
        default:
            Cmd("selection node " + std::to_string(1 + Below(40)));
            break;
        }
    }
    void Activate()
    {
        switch (Below(6))
        {
        case 0:
            Cmd("plot activate " + Quoted(NameOf(m_plotNames, "P", 3)));
            break;
        case 1:
            Cmd("case activate " + Quoted(SomeName("Case ", 3)));
            break;
        case 2:
            Cmd("view activate " + Quoted(SomeName("View ", 3)));
            break;
        case 3:
            Cmd("view case " + Quoted(SomeName("Case ", 3)));
            break;
        case 4:
            Cmd("case activeselect");
            break;
        default:
            Cmd("plot activeselect");
            break;
        }
    }
    // By name: plots and curves also by the names the panes showed.
    void DeleteObject()
    {
        static const struct
        {
            const char* command;
            std::vector<std::string> RandomActions::*shown;
            const char* prefix;
            int size;
            bool quoted;
        } kinds[] = {{"plot delete ", &RandomActions::m_plotNames, "P", 3, true},
                     {"curve delete ", &RandomActions::m_curveNames, "C", 4, true},
                     {"cutplane delete ", nullptr, "CP", 3, false},
                     {"isosurface delete ", nullptr, "IS", 3, false},
                     {"isovolume delete ", nullptr, "IV", 3, false},
                     {"particletrace delete ", nullptr, "T", 3, false},
                     {"annotation delete ", nullptr, "A", 3, false},
                     {"set delete ", nullptr, "S", 3, false},
                     {"case delete ", nullptr, "Case ", 3, true},
                     {"view delete ", nullptr, "View ", 3, true}};
        const auto& kind = kinds[Below(10)];
        const std::string name = kind.shown ? NameOf(this->*kind.shown, kind.prefix, kind.size)
                                            : SomeName(kind.prefix, kind.size);
        Cmd(kind.command + (kind.quoted ? Quoted(name) : name));
    }
    void ChangeModel()
    {
        switch (Below(10))
        {
        case 0:
            Cmd("database reload " + Quoted(Database()));
            break;
        case 1:
            Cmd("database delete " + Quoted(Database()));
            break;
        case 2:
            Cmd("database add " + Quoted(DatabasePath(Database())));
            break;
        case 3:
        {
            // As a user gives a case another file, often the same model's
            // other run: opened first when it is not open.
            const NGViewCase* viewCase = NGGetActiveViewCase();
            const XJDatabase* shown = viewCase ? viewCase->GetDatabase() : nullptr;
            const std::string name = shown ? std::string(~shown->GetName()) : std::string();
            const std::string file = Chance(50) && name == "plate.xjf"     ? "plate_b.xjf"
                                     : Chance(50) && name == "plate_b.xjf" ? "plate.xjf"
                                                                           : Database();
            if (!IsOpen(file))
                Cmd("database add " + Quoted(DatabasePath(file)));
            Cmd("case database " + Quoted(file));
            break;
        }
        case 4:
            Cmd("plot reload");
            break;
        case 5:
        {
            static const std::vector<std::string> states = {"Time 0.25", "0.5", "Time 0.75",
                                                            "Time 1", "Time 2"};
            Cmd("result state " + Quoted(OneOf(states)));
            break;
        }
        case 6:
            Cmd(Chance(50) ? "result firststate" : "result laststate");
            break;
        case 7:
            Cmd("result fringes " + Quoted(Scalar()));
            break;
        case 8:
        {
            static const std::vector<std::string> lines = {"set showselectedonly",
                                                           "set showall",
                                                           "set hideall",
                                                           "set swapvisibility all",
                                                           "part hideall",
                                                           "part showall",
                                                           "result displacement \"Displacement\"",
                                                           "set showsetcolors on",
                                                           "set color 200 100 50",
                                                           "view addadditionalcase \"Case 2\"",
                                                           "cutplane clipview on",
                                                           "cutplane clipview off"};
            Cmd(OneOf(lines));
            break;
        }
        default:
            Cmd("curve marker " + std::string(Chance(50) ? "diamond" : "ellipse"));
            break;
        }
    }
    void Animate()
    {
        switch (Below(7))
        {
        case 0:
            Cmd("animation setup 1, " + std::to_string(2 + Below(3)) + ", 1, off");
            break;
        case 1:
        {
            // Mostly a plane of the case's: a sweep moves one plane among
            // others.
            const std::vector<std::string> planes = ObjectNames(NGGetViewCaseObjectClass(32));
            Cmd("animation cutplane " +
                Quoted(!planes.empty() && Chance(70) ? OneOf(planes) : SomeName("CP", 3)) +
                ", 4, 5");
            break;
        }
        case 2:
            Cmd("animation particletrace 5");
            break;
        case 3:
            Cmd("animation isosurface " + Quoted(SomeName("IS", 3)) + ", 4, 10, 30");
            break;
        case 4:
            Cmd("animation modeshape 4");
            break;
        case 5:
            Cmd("animation start");
            // A few frames go by.
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            break;
        default:
            Cmd("animation stop");
            break;
        }
    }
    // A sweep moves one object among others of its kind: cut planes (or
    // iso-surfaces) are made until the case has two, one of them is swept,
    // and now and then another goes while the sweep stands (deleted, or
    // the view's clip plane switched).
    void Sweep()
    {
        const bool iso = Chance(30);
        const int kind = iso ? 64 : 32;
        const std::string keyword = iso ? "isosurface" : "cutplane";
        for (int tries = 0; tries < 3 && ObjectNames(NGGetViewCaseObjectClass(kind)).size() < 2;
             ++tries)
            Cmd(keyword + " new " + Name(iso ? "IS" : "CP", 3));
        const std::vector<std::string> names = ObjectNames(NGGetViewCaseObjectClass(kind));
        if (names.size() < 2)
            return;
        const std::string swept = OneOf(names);
        Cmd(iso ? "animation isosurface " + Quoted(swept) + ", 4, 10, 30"
                : "animation cutplane " + Quoted(swept) + ", 4, 5");
        if (Chance(50))
        {
            std::vector<std::string> others;
            for (const std::string& name : names)
                if (name != swept)
                    others.push_back(name);
            Cmd(keyword + " delete " + Quoted(OneOf(others)));
        }
        else if (!iso && Chance(40))
            Cmd(std::string("cutplane clipview ") + (Chance(50) ? "off" : "on"));
    }
    void Layout()
    {
        static const std::vector<std::string> layouts = {"1", "2h", "2v", "3h", "3v", "4"};
        Cmd("view viewportcfg " + OneOf(layouts));
    }
    // A name an export is given: mostly one of the files an open database
    // reads (or another data file), with or without its extension, as a
    // path or as a name beside the working folder (where `database add`
    // went); else one no export can write (a folder that is not there, a
    // folder, a file taken for a folder), or a new one.
    std::string ExportName()
    {
        const int kind = Below(100);
        if (kind < 60)
        {
            // Only files in the test's folder: one opened where it lies
            // (a recent file of another run) is not the test's to write.
            const std::string own = Canonical(m_folder->Dir()) + "/";
            const auto inFolder = [&](const std::string& file)
            { return file.compare(0, own.size(), own) == 0; };
            std::vector<std::string> read;
            for (const std::string& file : m_readBefore)
                if (inFolder(file))
                    read.push_back(file);
            if (read.empty() || Chance(20))
            {
                read.clear();
                for (const auto& file : m_original)
                    read.push_back(file.first);
            }
            std::filesystem::path name = OneOf(read);
            if (Chance(50))
                name.replace_extension();
            // A bare name lands in the working folder, which must be ours.
            const bool here = inFolder(Canonical(QDir::currentPath().toStdString()) + "/");
            return here && Chance(25) ? name.filename().string() : name.string();
        }
        if (kind < 80)
        {
            const std::vector<std::string> failing = {
                m_folder->Path("missing/out.png"), m_folder->Path("missing/plate.xjf"),
                m_folder->Path("d3"), m_folder->Dir() + "/", m_folder->Path("plate.xjf/out")};
            return OneOf(failing);
        }
        static const std::vector<std::string> extensions = {"", ".png", ".xjf", ".txt"};
        const std::string stem = "out" + std::to_string(1 + Below(3));
        return m_folder->Path(stem + OneOf(extensions));
    }
    // Every way the program writes a file a user names, some with a format
    // it does not write.
    void Export()
    {
        const std::string name = Quoted(ExportName());
        static const std::vector<std::string> formats = {"png", "jpg", "bmp", "xjf", "nosuch"};
        // The writers whose line is the name between these two.
        static const std::map<int, std::pair<const char*, const char*>> plain = {
            {2, {"export anim gif ", ", 32, 24"}},
            {3, {"export stl ", ""}},
            {5, {"export datamodelxjf ", ""}},
            {6, {"export xjfx ", ""}},
            {7, {"export transvalorunv ", ", on, on"}},
            {10, {"result sample ", ", 2, 2, 2, 0"}},
            {11, {"particletrace exportdata ", ""}},
            {12, {"cutplane exportslices ", ", 1, 1, 1, 0, 32, 32"}},
            {14, {"project saveas ", ""}},
            {15, {"internal cmd tofile ", ""}},
            {16, {"internal propdoc ", ""}},
            {17, {"internal pchtest dumppropertygroups ", ""}},
            {18, {"export signxjfx ", ""}}};
        const int which = Below(26);
        const auto line = plain.find(which);
        if (line != plain.end())
        {
            Cmd(line->second.first + name + line->second.second);
            return;
        }
        switch (which)
        {
        case 0:
        {
            const std::string format = OneOf(formats);
            Cmd("export image save " + name + ", " + format + (Chance(50) ? ", 64, 48" : ""));
            break;
        }
        case 1:
            Cmd("export image saveall " + name + ", " + OneOf(formats) + ", 64, 48");
            break;
        case 4:
            Cmd("export xjf " + name + (Chance(50) ? ", asc" : ", bin"));
            break;
        case 8:
            Cmd("plot saveimage " + name + (Chance(60) ? ", " + OneOf(formats) : ""));
            break;
        case 9:
            Cmd("plot exportdata " + name + ", , " + (Chance(50) ? "txt" : "xjf") + ", {tab}");
            break;
        case 20:
            TestDir(ExportName());
            break;
        case 21:
            Cmd("internal dumpxjf " + name + (Chance(50) ? ", on" : ", off"));
            break;
        case 22:
            Cmd("export partstransvalorunv " + name + ", on, on");
            break;
        case 23:
            Cmd("export resultstransvalorunv " + name + ", " + (Chance(50) ? "on" : "off"));
            break;
        case 24:
        {
            // The page's dialog writes the page, an XJF file and a
            // thumbnail of the name's base.
            m_htmlAnswer = ExportName();
            QAction* action = MenuEntry("&File", "Export HTML...");
            Log(std::string("menu File > Export HTML... as ") + m_htmlAnswer +
                (action && action->isEnabled() ? "" : " (not there)"));
            if (action && action->isEnabled())
                action->trigger();
            Settle();
            m_htmlAnswer.clear();
            break;
        }
        case 25:
        {
            m_fileAnswer = ExportName();
            QAction* action = MenuEntry("&File", "Export VRML...");
            Log(std::string("menu File > Export VRML... as ") + m_fileAnswer +
                (action && action->isEnabled() ? "" : " (not there)"));
            if (action && action->isEnabled())
                action->trigger();
            Settle();
            m_fileAnswer.clear();
            break;
        }
        case 13:
            // The log grows while commands run; it is closed in the step.
            Cmd("log " + name);
            Cmd("pwd");
            Cmd("nolog");
            break;
        default:
        {
            // Its output is <name>.xjf beside the working folder.
            const std::string stem =
                std::filesystem::path(Database()).filename().replace_extension().string();
            Cmd("database createphaseresponse 4, on, on, off, " + Quoted(stem));
            break;
        }
        }
    }
    // The regression runner over a folder of no analysis file, its folder
    // log given the name: the log is written in the run's folder, one
    // below the definition's, so a name in the test's folder is reached
    // from there.
    void TestDir(const std::string& target)
    {
        const std::string base = m_folder->Path("testdir" + std::to_string(m_step));
        std::filesystem::create_directories(base);
        const std::string dir = m_folder->Dir();
        std::string log = target;
        if (log.compare(0, dir.size() + 1, dir + "/") == 0)
            log = "../../" + log.substr(dir.size() + 1);
        else if (!log.empty() && log[0] != '/')
            log = "../../" + log;
        std::ofstream(base + "/cfg.txt") << "[InputFolders]\n"
                                         << base << ", " << log << ", *.none\n";
        Cmd("internal testdir " + Quoted(base + "/cfg.txt") + ", t" + std::to_string(m_step) +
            ", off, off, off");
    }
    // A text data file an open database reads written anew, as the user's
    // next run writes it, and read again: by `database reload` (or the
    // menu's reload of every file), then by opening the workspace saved
    // just before the file was written, which reads the file as it is now
    // afresh with what the user made. The two must show the same, but for
    // the things a warning names as lost.
    void Rewrite()
    {
        namespace rw = random_actions_rewrite;
        std::vector<const DataFile*> open;
        for (const DataFile& data : DataFiles())
            if (IsOpen(data.name) && EndsWith(data.name, ".xjf"))
                open.push_back(&data);
        if (open.empty() || !NGGetProject())
        {
            Log("rewrite: no text data file open");
            return;
        }
        const size_t which = size_t(Below(int(open.size())));
        const DataFile* data = open[which];
        // Mostly the active case's file.
        const NGViewCase* viewCase = NGGetActiveViewCase();
        const XJDatabase* shown = viewCase ? viewCase->GetDatabase() : nullptr;
        const bool active = Chance(60);
        for (const DataFile* candidate : open)
            if (active && shown && std::string(~shown->GetName()) == candidate->name)
                data = candidate;
        static const std::vector<rw::Change> changes = {
            rw::Change::kElementsLeftOut, rw::Change::kNodesRenumbered, rw::Change::kFewerStates,
            rw::Change::kValuesChanged, rw::Change::kAnotherModel};
        const rw::Change change = OneOf(changes);
        const bool reloadByMenu = Chance(30);
        for (const Unstored& unstored : kUnstored)
            if (unstored.command)
                Cmd(unstored.command);
        const std::string saved = m_folder->Path("rewrite" + std::to_string(m_step) + ".pxp");
        if (Cmd("project saveas " + Quoted(saved)) < 256u)
            return;
        const std::string file = Canonical(m_folder->Path(data->primary()));
        std::string other = Block();
        if (std::string(data->name) == "block.xjf")
            for (const auto& [name, bytes] : m_original)
                if (EndsWith(name, "/plate.xjf"))
                    other = bytes;
        const std::string written = rw::Rewritten(Bytes(file).value_or(""), change, other);
        Log("rewrite " + std::string(data->name) + ": " + rw::Describe(change));
        std::ofstream(file, std::ios::binary | std::ios::trunc) << written;
        // The file as it is now is the one every later step and the new
        // process read.
        m_original[file] = written;
        m_pristine[file] = written;
        std::string warnings;
        // The menu reloads the active case's file: it serves only when
        // that is the file written, else the command reloads it, so that
        // the check always compares a reload of it.
        QAction* action = reloadByMenu ? MenuEntry("&File", "Reload Analysis Files") : nullptr;
        const NGViewCase* activeCase = NGGetActiveViewCase();
        const XJDatabase* activeData = activeCase ? activeCase->GetDatabase() : nullptr;
        const bool menuReloads = action && action->isEnabled() && activeData &&
                                 std::string(~activeData->GetName()) == data->name;
        if (reloadByMenu && !menuReloads)
            Log(std::string("menu File > Reload Analysis Files ") +
                (action && action->isEnabled() ? "reloads another file" : "not there") +
                ": by the command");
        if (menuReloads)
        {
            m_messagesOfMenu.emplace();
            m_messages = &*m_messagesOfMenu;
            m_messages->Window()->clear();
            Log("menu File > Reload Analysis Files");
            action->trigger();
            Settle();
            warnings = m_messages->Text().toStdString();
            m_messages = nullptr;
            m_messagesOfMenu.reset();
        }
        else
            warnings = Said("database reload " + Quoted(data->name));
        // A model that outgrew a zoom-navigation view's eye is framed anew
        // by every generation, the reload's too, which says so; the open
        // gives the saved camera back. Both runs then show the views framed.
        const bool framedAnew = warnings.find(kFramedAnew) != std::string::npos;
        if (framedAnew)
        {
            Log("the reload framed a view anew: every view framed in both runs");
            FrameEveryView();
        }
        Record reloaded = RecordShown(m_folder->Path("reloaded" + std::to_string(m_step)));
        warnings += Said("project open " + Quoted(saved));
        for (NGAPIViewWidget* widget : ShownViews())
            widget->repaint();
        Settle();
        if (framedAnew)
        {
            FrameEveryView();
            // A fit keeps the eye where each run had it.
            for (auto& entry : reloaded)
                if (EndsWith(entry.first, kCameraKey))
                    entry.second = std::string(kNotCompared) +
                                   "a camera the reload framed anew, where the open gives the "
                                   "saved one back";
        }
        const Record opened = RecordShown(m_folder->Path("opened" + std::to_string(m_step)));
        Compare(reloaded, opened, "the reload of a file written anew shows, beside an open of it,",
                "open", warnings);
    }
    static constexpr const char* kFramedAnew =
        "NB! New view specification set, as bounding box has changed.";
    void FrameEveryView()
    {
        for (const std::string& view : ObjectNames(NGGetGlobalObjectClass(256)))
            if (Cmd("view activate " + Quoted(view)) >= 256u)
                Cmd("view frame");
    }
    // A part, set or cut plane of the active case renamed.
    void Rename()
    {
        static const struct
        {
            int kind;
            const char* keyword;
        } kinds[] = {{8, "part"}, {16, "set"}, {32, "cutplane"}, {8, "part"}};
        const auto& kind = kinds[Below(4)];
        const std::vector<std::string> names = ObjectNames(NGGetViewCaseObjectClass(kind.kind));
        if (names.empty())
        {
            Log(std::string(kind.keyword) + " rename: none there");
            return;
        }
        Cmd(std::string(kind.keyword) + " select " + Quoted(OneOf(names)));
        Cmd(std::string(kind.keyword) + " rename " + Quoted(Name("Renamed ", 3)));
    }
    static std::string CaseName(int id)
    {
        NGObjectClass* cases = NGGetGlobalObjectClass(512);
        for (int k = 0; cases && k < cases->GetNumPropertiesObjects(); ++k)
            if (const NGPropertiesObject* object = cases->GetPropertiesObject(k))
                if (object->GetID() == id)
                    return ~object->GetName();
        return std::string();
    }
    static bool IsOpen(const std::string& name)
    {
        XJDataManager* manager = NGGetDataManager();
        if (!manager)
            return false;
        XJDatabaseINPArray& databases = manager->GetDatabases();
        for (int i = 0; i < databases.GetNumItems(); ++i)
            if (databases[i] && name == ~databases[i]->GetName())
                return true;
        return false;
    }
    static std::vector<std::string> ObjectNames(NGObjectClass* objects)
    {
        std::vector<std::string> names;
        if (!objects)
            return names;
        XJStringArray all;
        objects->GetObjectNames(all);
        for (int i = 0; i < all.GetNumItems(); ++i)
            names.push_back(~all[i]);
        return names;
    }
    void Workspaces()
    {
        const std::string name = "ws" + std::to_string(1 + Below(2)) + ".pxp";
        switch (Below(4))
        {
        case 0:
        case 1:
            if (Cmd("project saveas " + Quoted(m_folder->Path(name))) >= 256u)
                m_saved.push_back(name);
            break;
        case 2:
            // Mostly a workspace saved before: a refused open leaves no
            // project, and the sequence would mostly start over.
            Cmd("project open " +
                Quoted(m_folder->Path(m_saved.empty() || Chance(10) ? name : OneOf(m_saved))));
            break;
        default:
            StartOver();
            break;
        }
    }
    // A new project of one of the files.
    void StartOver()
    {
        Cmd("project new");
        const std::string file = Database();
        Cmd("database add " + Quoted(DatabasePath(file)));
        Cmd("case activeselect");
        Cmd("case database " + Quoted(file));
        if (Chance(70))
            Cmd("result fringes " + Quoted(Scalar()));
    }
    // A random entry of the menu bar's menus, as the user meets it.
    void MenuBarEntry()
    {
        std::vector<std::pair<std::string, QAction*>> entries;
        std::function<void(QMenu*, const std::string&)> collect =
            [&](QMenu* menu, const std::string& path)
        {
            emit menu->aboutToShow();
            for (QAction* action : menu->actions())
            {
                // The window's own actions are enabled by their refresh.
                if (action->metaObject()->indexOfSignal("signalRefreshState()") >= 0)
                    QMetaObject::invokeMethod(action, "signalRefreshState");
                if (action->isSeparator() || !action->isEnabled() || !action->isVisible() ||
                    Refused(action->text()))
                    continue;
                const std::string text = path + " > " + action->text().toStdString();
                if (action->menu())
                    collect(action->menu(), text);
                else
                    entries.emplace_back(text, action);
            }
        };
        for (QAction* action : m_window->menuBar()->actions())
            if (action->menu() && action->isEnabled() && !Refused(action->text()))
                collect(action->menu(), action->text().toStdString());
        if (entries.empty())
            return;
        const auto& entry = OneOf(entries);
        // File dialogs get a workspace or an analysis file of the folder.
        m_fileAnswer.clear();
        if (Chance(60))
        {
            if (entry.first.find("Workspace") == std::string::npos)
                m_fileAnswer = DatabasePath(Database());
            else if (!m_saved.empty())
                m_fileAnswer = m_folder->Path(OneOf(m_saved));
        }
        Log("menu " + entry.first);
        entry.second->trigger();
        Settle();
        m_fileAnswer.clear();
    }
    // The picks the menus start, the ones item picks wait in.
    void StartPick()
    {
        static const std::vector<std::pair<QString, QString>> entries = {
            {"&Plot", "New History Plot..."},
            {"&Plot", "New Cross Plot..."},
            {"&Plot", "New Length Plot..."},
            {"&Objects", "New Annotation: Note"},
            {"&Objects", "New Annotation: Distance measurement"},
            {"&Objects", "New Annotation: Angle measurement"},
            {"&Objects", "New Particle Trace"}};
        if (Chance(30))
        {
            PressPaneButton();
            return;
        }
        const auto& entry = OneOf(entries);
        QAction* action = MenuEntry(entry.first, entry.second);
        Log("menu " + entry.first.toStdString() + " > " + entry.second.toStdString() +
            (action && action->isEnabled() ? "" : " (not there)"));
        if (action && action->isEnabled())
            action->trigger();
        Settle();
    }
    // A button of the property pane: a pick button starts its pick.
    void PressPaneButton()
    {
        std::vector<QPushButton*> buttons;
        if (NGPropertiesWidget* pane = Pane())
            for (NGPWBase* widget : pane->findChildren<NGPWBase*>())
                for (QPushButton* button : widget->findChildren<QPushButton*>())
                    if (button->isVisible() && button->isEnabled())
                        buttons.push_back(button);
        if (buttons.empty())
        {
            Log("pane button: none shown");
            return;
        }
        QPushButton* button = OneOf(buttons);
        auto* owner = qobject_cast<NGPWBase*>(button->parentWidget());
        Log("pane button \"" + button->text().toStdString() + "\" of property " +
            std::to_string(owner ? owner->GetPropertyID() : -1));
        SendClick(button, button->rect().center(), Qt::LeftButton);
        Settle();
    }
    // A row of one of the pages' trees, with its page on top; null when the
    // tree drawn has none. Putting a page on top may make its trees anew
    // (the objects page lists the active case's), so the tree is found
    // again among the trees after the page came up: none is held across
    // the events.
    QTreeWidgetItem* SomeRow(QTreeWidget*& tree, const std::string& what)
    {
        tree = nullptr;
        std::vector<QTreeWidget*> trees = Trees();
        if (trees.empty())
            return nullptr;
        const size_t which = size_t(Below(int(trees.size())));
        const int page = PageOf(trees[which]);
        Workspace()->ShowPage(page);
        Settle();
        trees = Trees();
        std::vector<QTreeWidget*> onPage;
        for (QTreeWidget* shown : trees)
            if (PageOf(shown) == page)
                onPage.push_back(shown);
        if (onPage.empty())
        {
            Log(what + ": no tree on page " + std::to_string(page));
            return nullptr;
        }
        tree = which < trees.size() && PageOf(trees[which]) == page ? trees[which] : onPage.front();
        const std::string name = tree->metaObject()->className();
        std::vector<QTreeWidgetItem*> rows = Rows(tree);
        if (rows.empty())
        {
            Log(what + ": " + name + " has no rows");
            return nullptr;
        }
        QTreeWidgetItem* row = OneOf(rows);
        tree->scrollToItem(row);
        Log(what + ": row \"" + row->text(0).toStdString() + "\" of " + name);
        return row;
    }
    // The row's context menu, its entry chosen by m_menuChoice.
    void OpenContextMenu(QTreeWidget* tree, QTreeWidgetItem* row)
    {
        const QPoint at = tree->visualItemRect(row).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(tree->viewport(), &event);
        Settle();
        m_menuChoice = nullptr;
    }
    // A row of a page clicked, or its context menu and an entry of it.
    void TreeRow()
    {
        QTreeWidget* tree = nullptr;
        QTreeWidgetItem* row = SomeRow(tree, "tree");
        if (!row)
            return;
        if (Chance(50))
        {
            Log("  click");
            SendClick(tree->viewport(), tree->visualItemRect(row).center(), Qt::LeftButton);
            Settle();
            return;
        }
        Log("  context menu");
        ChooseRandomEntryOfNextMenu();
        OpenContextMenu(tree, row);
    }
    // A row's context menu and its entry that deletes or removes, as the
    // user deletes things.
    void ContextDelete()
    {
        QTreeWidget* tree = nullptr;
        QTreeWidgetItem* row = SomeRow(tree, "delete by the context menu");
        if (!row)
            return;
        m_menuChoice = [this](QMenu* menu)
        {
            std::vector<QAction*> entries;
            for (QAction* action : menu->actions())
                if (action->isEnabled() && !action->menu() &&
                    (action->text().contains(QLatin1String("Delete")) ||
                     action->text().contains(QLatin1String("Remove"))))
                    entries.push_back(action);
            if (entries.empty())
            {
                Log("  menu: no entry deletes");
                menu->close();
                return;
            }
            QAction* entry = OneOf(entries);
            Log("  menu: " + entry->text().toStdString());
            ChooseEntry(menu, entry);
        };
        OpenContextMenu(tree, row);
    }
    void PaneList()
    {
        NGPropertiesWidget* pane = Pane();
        QComboBox* combo = pane ? pane->GetComboBox() : nullptr;
        if (!combo || combo->count() == 0)
            return;
        const int index = Below(combo->count());
        Log("property pane list entry \"" + combo->itemText(index).toStdString() + "\"");
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        Settle();
    }
    void ViewClick() { ClickInView(Chance(75) ? Qt::LeftButton : Qt::RightButton); }

    const std::vector<Action>& Table()
    {
        static const std::vector<Action> table = {
            {14, &RandomActions::MakeObject},   {10, &RandomActions::Select},
            {5, &RandomActions::Activate},      {10, &RandomActions::DeleteObject},
            {9, &RandomActions::ChangeModel},   {5, &RandomActions::Animate},
            {3, &RandomActions::Layout},        {3, &RandomActions::Workspaces},
            {6, &RandomActions::MenuBarEntry},  {8, &RandomActions::StartPick},
            {9, &RandomActions::TreeRow},       {3, &RandomActions::PaneList},
            {6, &RandomActions::ContextDelete}, {9, &RandomActions::ViewClick},
            {10, &RandomActions::Export},       {4, &RandomActions::Rename},
            {3, &RandomActions::Sweep},         {3, &RandomActions::Rewrite}};
        return table;
    }
    void RunStep()
    {
        // Without a project or a case most actions are refused: mostly the
        // sequence starts over.
        if ((!NGGetProject() || !NGGetActiveViewCase()) && Chance(60))
        {
            Log("no project or no case: starting over");
            StartOver();
            return;
        }
        int total = 0;
        for (const Action& action : Table())
            total += action.weight;
        int draw = Below(total);
        for (const Action& action : Table())
        {
            if (draw < action.weight)
            {
                (this->*action.run)();
                return;
            }
            draw -= action.weight;
        }
    }

    std::mt19937 m_rng;
    int m_step = 0;
    corvex_test::TempFolder* m_folder = nullptr;
    QTimer* m_answerer = nullptr;
    QPointer<QWidget> m_lastShown;
    int m_shownTicks = 0;
    std::function<void(QMenu*)> m_menuChoice;
    std::string m_fileAnswer;
    std::string m_htmlAnswer;
    std::vector<std::string> m_seenNames;
    QByteArray m_windowState;
    app_test_env::MessageWindowScope* m_messages = nullptr;
    std::optional<app_test_env::MessageWindowScope> m_messagesOfMenu;
    // The lines logged in this step, for a finding's message.
    std::vector<std::string> m_stepLines;
    // What each file held when it was opened, or last seen unread.
    std::map<std::string, std::optional<std::string>> m_pristine;
    std::map<std::string, std::string> m_original;
    std::set<std::string> m_readBefore;
    std::vector<std::string> m_saved;
    std::vector<std::string> m_plotNames;
    std::vector<std::string> m_curveNames;
    QString m_cwd;
};

TEST_P(RandomActions, EveryStepLeavesTheProgramAnswering)
{
    // The process started to open a seed's workspace again.
    if (const char* reopen = std::getenv(kReopenVariable))
    {
        RecordReopened(reopen);
        return;
    }
    const unsigned seed = GetParam();
    m_rng.seed(seed);
    corvex_test::TempFolder folder("random-actions");
    m_folder = &folder;
    m_cwd = QDir::currentPath();
    CopyDataFiles();

    ASSERT_TRUE(ShowWindow());
    m_window->activateWindow();
    QApplication::setActiveWindow(m_window);
    m_windowState = m_window->saveState();
    StartAnswering();
    m_step = 0;
    // The families and the deck are open from the start, so that their
    // files and their next members are there to be written over.
    for (const std::string& line :
         {std::string("suppresserrordialog on"), std::string("project new"),
          "database add " + Quoted(DatabasePath("d3plot")),
          "database add " + Quoted(DatabasePath("mode_solid_shell_bar.bdf")),
          "database add " + Quoted(DatabasePath("famA001")),
          "database add " + Quoted(DatabasePath("plate.xjf")), std::string("case activeselect"),
          std::string("case database \"plate.xjf\""),
          std::string("result fringes \"Von Mises stress\"")})
        ASSERT_GE(Cmd(line), 256u) << line;
    CheckFilesRead();

    const int steps = Steps();
    for (m_step = 1; m_step <= steps; ++m_step)
    {
        m_stepLines.clear();
        RunStep();
        TouchEverything();
        ASSERT_FALSE(HasFatalFailure()) << "seed " << seed << ", step " << m_step;
        CheckFilesRead();
    }
    m_stepLines.clear();
    CompareWithReopened();
    Log("done");
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomActions, ::testing::ValuesIn(Seeds()),
                         [](const ::testing::TestParamInfo<unsigned>& info)
                         { return "seed_" + std::to_string(info.param); });
} // namespace test_random_actions
