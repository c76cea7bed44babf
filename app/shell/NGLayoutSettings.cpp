/*
 * Keeps the main window's geometry, its dock and tool bar arrangement and a few application
 * preferences in the settings store, and brings them back at the next start. The arrangement
 * travels as one text of thirteen fields separated by semicolons: BuildLayoutText writes it from
 * the live widgets and ApplyLayoutText replays it, finding widgets by window title alone. A change
 * to the field order or the entry format must therefore be made in both, and in the default text.
 * InitDefaultSettings belongs before RestoreSettings, which reports failure when a geometry key or
 * the layout text is absent. The overloads taking an NGMainWindow fetch the global store and the
 * central dock area, then call the general ones.
 */
#include "NGLayoutSettings.h"

#include "NGApplication.h"
#include "NGCentralWidget.h"
#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGSettings.h"
#include "NGViewManager.h"

#include "XJQ3DMouse.h"
#include "XJQRecentFiles.h"
#include "XJQReporterClientInterface.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QToolBar>

#include <algorithm>
#include <vector>

namespace ng_layout_settings
{

// Counted from 0, the fields are: 0 the format word, 1 and 2 the floating captions and their
// geometry, 3 to 10 a captions and a details field for each of top, bottom, right and left, 11 the
// central area, 12 END. Here the tool bars stand in fields 3 and 4 (top), fields 5 to 8 are empty,
// and the two docks stand in 9 and 10 (left), one below the other because both have new-line flag
// 0. The empty fields must stay, since the reader goes by position.
const char* const kDefaultLayout =
    "Format1;;;File Toolbar,View Toolbar,Viewport Toolbar,Case Toolbar,Set Toolbar,Result "
    "Toolbar,Objects Toolbar,Animation Toolbar,;[File Toolbar,0,0,-1,-1,1][View "
    "Toolbar,0,0,-1,-1,1][Viewport Toolbar,0,0,-1,-1,1][Case Toolbar,0,0,-1,-1,1][Set "
    "Toolbar,0,0,-1,-1,1][Result Toolbar,0,0,-1,-1,1][Objects Toolbar,0,0,-1,-1,1][Animation "
    "Toolbar,0,0,-1,-1,1];;;;;Project Workspace,Object Properties,;[Project "
    "Workspace,0,0,274,379,1][Object Properties,0,0,274,296,1];[Command "
    "Window,0,1,-1,100,0][Selection,0,1,-1,145,1];END";

// The order is x, y, width, height; RestoreGeometry reads the values by index and relies on it.
const char* const kGeometryKeys[4] = {"Layout/MainWindowX", "Layout/MainWindowY",
                                      "Layout/MainWindowWidth", "Layout/MainWindowHeight"};

// The rectangle spans the whole virtual desktop, so a window on a second screen counts as visible.
// Without a screen it is null, nothing intersects it, and IsMostlyOnDesktop then refuses the
// position.
QRect Desktop()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect();
}

// One bracketed entry: a caption and five numbers.
struct Entry
{
    QString caption;
    // The meaning depends on the field the entry stands in. Floating: x, y, width, height,
    // visible. Window area: 0, new-line flag, width, height, visible. Central area: offset,
    // new-line flag, width, height, visible. The visible flag is the last one in all three.
    int values[5] = {0, 0, 0, 0, 0};
};

// "[caption,a,b,c,d,e][...]"; a caption may itself hold commas, the last
// five fields are the numbers. Malformed entries are dropped.
std::vector<Entry> ParseEntries(const QString& line)
{
    std::vector<Entry> entries;
    int at = 0;
    while (true)
    {
        const int open = line.indexOf(QLatin1Char('['), at);
        if (open < 0)
            break;
        const int close = line.indexOf(QLatin1Char(']'), open);
        if (close < 0)
            break;
        at = close + 1;
        QStringList fields = line.mid(open + 1, close - open - 1).split(QLatin1Char(','));
        // Six fields are the minimum, a caption and five numbers. "[A,B,0,1,-1,100,0]" gives
        // seven: the last five become the values and the first two are joined again to the caption
        // "A,B".
        if (fields.size() < 6)
            continue;
        Entry entry;
        bool ok = true;
        // The loop ends at the first field that is not a number, so ok still tells of that failure
        // afterwards and the whole entry is dropped.
        for (int i = 0; i < 5 && ok; ++i)
            entry.values[i] = fields[fields.size() - 5 + i].trimmed().toInt(&ok);
        if (!ok)
            continue;
        fields.erase(fields.end() - 5, fields.end());
        entry.caption = fields.join(QLatin1Char(','));
        entries.push_back(entry);
    }
    return entries;
}

// Captions are written with a comma after each one, so the split leaves an empty last piece;
// dropping empty pieces removes it, and makes an empty field an empty list.
QStringList ParseCaptions(const QString& line)
{
    QStringList captions;
    for (const QString& caption : line.split(QLatin1Char(',')))
        if (!caption.isEmpty())
            captions.append(caption);
    return captions;
}

// This is the counterpart of ParseEntries: the caption comes first and exactly five numbers
// follow, the last being 1 for visible and 0 for hidden.
QString EntryText(const QString& caption, int a, int b, int c, int d, bool visible)
{
    return QStringLiteral("[%1,%2,%3,%4,%5,%6]")
        .arg(caption)
        .arg(a)
        .arg(b)
        .arg(c)
        .arg(d)
        .arg(visible ? 1 : 0);
}

// The window's dock windows and tool bars: the ones the layout moves.
struct Movables
{
    QList<QDockWidget*> docks;
    QList<QToolBar*> bars;

    // Only direct children of the window are taken, so docks nested deeper, such as inside the
    // central frame, are not moved by the area code. A tool bar made a window of its own by its
    // flags keeps its parent and is still found.
    explicit Movables(QMainWindow* window)
        : docks(window->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly)),
          bars(window->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
    {
    }
    // Titles are the only identity a stored layout has. Docks are searched before tool bars and
    // the first match wins, so titles need to be unique; an unknown caption gives null, which the
    // callers skip.
    QWidget* Find(const QString& caption) const
    {
        for (QDockWidget* dock : docks)
            if (dock->windowTitle() == caption)
                return dock;
        for (QToolBar* bar : bars)
            if (bar->windowTitle() == caption)
                return bar;
        return nullptr;
    }
};

bool IsFloating(QWidget* widget)
{
    if (auto* dock = qobject_cast<QDockWidget*>(widget))
        return dock->isFloating();
    if (auto* bar = qobject_cast<QToolBar*>(widget))
        return bar->isFloating();
    return false;
}

// Qt offers no call that tears a tool bar off; a tool bar is floating
// exactly when it is a window of its own, which these flags make it.
void FloatToolBar(QToolBar* bar)
{
    if (bar->isFloating())
        return;
    // Changing the window flags hides a widget, so the state is noted first and put back after.
    // isHidden is asked rather than isVisible because it tells of the bar's own state even while
    // the main window is not yet on screen.
    const bool shown = !bar->isHidden();
    bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    bar->setVisible(shown);
}

void Float(QWidget* widget)
{
    if (auto* dock = qobject_cast<QDockWidget*>(widget))
        dock->setFloating(true);
    else if (auto* bar = qobject_cast<QToolBar*>(widget))
        FloatToolBar(bar);
}

// The index is the area number used throughout and fixes the place in the stored text: area n has
// its captions in field 3 + 2n and its details in field 4 + 2n, so left, index 3, uses 9 and 10.
// Both tables must keep the same order, and IsVertical relies on right and left being the last
// two.
const Qt::DockWidgetArea kDockAreas[4] = {Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea,
                                          Qt::RightDockWidgetArea, Qt::LeftDockWidgetArea};
const Qt::ToolBarArea kBarAreas[4] = {Qt::TopToolBarArea, Qt::BottomToolBarArea,
                                      Qt::RightToolBarArea, Qt::LeftToolBarArea};

bool IsVertical(int area)
{
    return area >= 2; // right and left
}

// The captions line and the details line of one area: its tool bars in the
// window's order, which keeps a hidden one in its place on its line, then
// its docks line by line and along the line.
void AreaLines(QMainWindow* window, const Movables& movables, int area, QString& captions,
               QString& details)
{
    std::vector<QToolBar*> bars;
    for (QToolBar* bar : movables.bars)
        if (!bar->isFloating() && window->toolBarArea(bar) == kBarAreas[area])
            bars.push_back(bar);
    // The main window's layout lists its tool bars area by area, line by
    // line and along the line, hidden ones where they stand.
    QLayout* layout = window->layout();
    // The child list follows creation, not position, so the bars are sorted by their index in the
    // window's layout. Restoring adds them one after another, which makes the written order the
    // order on screen.
    std::stable_sort(bars.begin(), bars.end(), [layout](QToolBar* a, QToolBar* b)
                     { return layout->indexOf(a) < layout->indexOf(b); });
    for (QToolBar* bar : bars)
    {
        captions += bar->windowTitle() + QLatin1Char(',');
        // Tool bars take the size of their buttons: no fixed extent.
        details += EntryText(bar->windowTitle(), 0, window->toolBarBreak(bar) ? 1 : 0, -1, -1,
                             !bar->isHidden());
    }

    std::vector<QDockWidget*> docks;
    for (QDockWidget* dock : movables.docks)
        if (!dock->isFloating() && window->dockWidgetArea(dock) == kDockAreas[area])
            docks.push_back(dock);
    // In the side areas a line is a column, told by x, and docks run down it by y; at top and
    // bottom a line is a row, told by y, and docks run along x.
    const bool vertical = IsVertical(area);
    std::stable_sort(docks.begin(), docks.end(),
                     [vertical](const QDockWidget* a, const QDockWidget* b)
                     {
                         const QRect ga = a->geometry(), gb = b->geometry();
                         const int lineA = vertical ? ga.x() : ga.y();
                         const int lineB = vertical ? gb.x() : gb.y();
                         if (lineA != lineB)
                             return lineA < lineB;
                         return (vertical ? ga.y() : ga.x()) < (vertical ? gb.y() : gb.x());
                     });
    for (size_t i = 0; i < docks.size(); ++i)
    {
        const QRect g = docks[i]->geometry();
        bool newLine = false;
        if (i > 0)
        {
            const QRect before = docks[i - 1]->geometry();
            // A dock opens a new line when its line coordinate differs from that of the dock
            // before it, which works only because the list is sorted by line first. In the left
            // area, docks at (0,0), (0,380) and (280,0) get the flags 0, 0 and 1.
            newLine = vertical ? g.x() != before.x() : g.y() != before.y();
        }
        captions += docks[i]->windowTitle() + QLatin1Char(',');
        details += EntryText(docks[i]->windowTitle(), 0, newLine ? 1 : 0, g.width(), g.height(),
                             !docks[i]->isHidden());
    }
}

// Moves one widget to the end of an area, so calling it in the stored order rebuilds that order. A
// null detail places the widget but leaves its extent and visibility as they are; an area the
// widget does not allow leaves it wholly untouched.
void PlaceInArea(QMainWindow* window, QWidget* widget, int area, bool first, const Entry* detail)
{
    // The first widget of an area has no line before it to break from, so its flag is ignored.
    const bool newLine = detail && detail->values[1] != 0 && !first;
    if (auto* dock = qobject_cast<QDockWidget*>(widget))
    {
        if (!dock->isAreaAllowed(kDockAreas[area]))
            return;
        dock->setFloating(false);
        // A new line is a new column on the sides, a new row at top and bottom.
        const bool vertical = IsVertical(area);
        const Qt::Orientation along = vertical ? Qt::Vertical : Qt::Horizontal;
        const Qt::Orientation across = vertical ? Qt::Horizontal : Qt::Vertical;
        // The orientation is the direction in which the area is split for the new dock. In the
        // left area a vertical split puts it below the others in the same column, while a
        // horizontal one starts a new column beside them.
        window->addDockWidget(kDockAreas[area], dock, newLine ? across : along);
        if (detail)
        {
            // A hidden dock takes no part in the area's layout: its size is
            // kept for the next save all the same.
            if (detail->values[2] > 0 && detail->values[3] > 0)
                dock->resize(detail->values[2], detail->values[3]);
            // Width and height are requested separately because resizeDocks handles one direction
            // per call. An extent of -1 or 0 means none was stored and leaves the present one
            // alone.
            if (detail->values[2] > 0)
                window->resizeDocks({dock}, {detail->values[2]}, Qt::Horizontal);
            if (detail->values[3] > 0)
                window->resizeDocks({dock}, {detail->values[3]}, Qt::Vertical);
        }
    }
    else if (auto* bar = qobject_cast<QToolBar*>(widget))
    {
        if (!bar->isAreaAllowed(kBarAreas[area]))
            return;
        // Returning a floating bar to a plain child widget hides it, as tearing it off does, so
        // its state is carried across the move. A detail, if there is one, has the last word
        // further down.
        const bool shown = !bar->isHidden();
        if (bar->isFloating())
            bar->setWindowFlags(Qt::Widget);
        // The break has to be added before the bar: it closes the current line, and the bar added
        // next begins the new one.
        if (newLine)
            window->addToolBarBreak(kBarAreas[area]);
        window->addToolBar(kBarAreas[area], bar);
        bar->setVisible(shown);
    }
    if (detail)
        widget->setVisible(detail->values[4] != 0);
}

// The central frame whose dock area this is; null for another widget.
NGCentralWidget* CentralOf(QWidget* centralDockArea)
{
    auto* central =
        centralDockArea ? qobject_cast<NGCentralWidget*>(centralDockArea->parentWidget()) : nullptr;
    // Being a child of the central frame is not enough; the frame must also name this very widget
    // as its dock area.
    return central && central->GetDockArea() == centralDockArea ? central : nullptr;
}

NGSettings* Store()
{
    return NGGetSettings();
}

// Accepts a null window and answers null, as it does when the central widget is of another class;
// saving and restoring then treat the central area as empty.
QWidget* CentralDockArea(NGMainWindow* window)
{
    auto* central = window ? qobject_cast<NGCentralWidget*>(window->centralWidget()) : nullptr;
    return central ? central->GetDockArea() : nullptr;
}

// The preview sizes of the exports must be positive: a stored size below 1
// takes the default again.
void FixPreviewSizes(NGSettings& settings, bool& wrote)
{
    static const struct
    {
        const char* key;
        int value;
    } kSizes[] = {{"ExportXJF/PreviewImageWidth", 640},
                  {"ExportXJF/PreviewImageHeight", 480},
                  {"ExportXJFx/PreviewImageWidth", 640},
                  {"ExportXJFx/PreviewImageHeight", 480}};
    for (const auto& size : kSizes)
    {
        int value = 0;
        // A key that is absent is left absent; only a stored value such as 0 or -5 is replaced.
        if (settings.ReadInt(XJString(size.key), value) && value < 1)
        {
            settings.WriteInt(XJString(size.key), size.value);
            wrote = true;
        }
    }
}

} // namespace ng_layout_settings

const char* NGLayoutSettings::DefaultLayoutText()
{
    return ng_layout_settings::kDefaultLayout;
}

// The test asks for more than a twentieth of the rectangle to be visible, not for half of it. A
// window of 1024 by 768 has 786432 pixels and needs more than 39321 on the desktop: a full-height
// strip 52 pixels wide (39936) passes, one of 51 (39168) does not. The products are taken in long
// long so that large sizes do not overflow.
bool NGLayoutSettings::IsMostlyOnDesktop(const QRect& rect, const QRect& desktop)
{
    const QRect on = rect.intersected(desktop);
    const long long area = static_cast<long long>(rect.width()) * rect.height();
    const long long shown = on.isEmpty() ? 0 : static_cast<long long>(on.width()) * on.height();
    return shown > area / 20;
}

// Returns whether anything was written to the store. A single missing geometry key makes the whole
// rectangle count as missing, so a stored x is never combined with a default width; with all four
// present, geometry stays a null rectangle.
bool NGLayoutSettings::InitDefaultSettings(QMainWindow* window, NGSettings& settings)
{
    using namespace ng_layout_settings;
    bool geometryComplete = true;
    for (const char* key : kGeometryKeys)
    {
        int value = 0;
        geometryComplete = settings.ReadInt(XJString(key), value) && geometryComplete;
    }
    QRect geometry;
    if (!geometryComplete && window)
    {
        window->resize(1024, 768);
        const QRect wanted(window->pos(), QSize(1024, 768));
        if (IsMostlyOnDesktop(wanted, Desktop()))
            window->move(wanted.topLeft());
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
        // The rectangle is read back from the window instead of being taken from wanted, so it
        // holds the position and size the window reports at this point.
        geometry = QRect(window->x(), window->y(), window->width(), window->height());
    }
    else if (!geometryComplete)
        geometry = QRect(0, 0, 1024, 768);
    bool wrote = settings.WriteStartupDefaults(geometry, XJString(kDefaultLayout));
    // The call can only raise wrote to true, so an earlier write stays reported.
    FixPreviewSizes(settings, wrote);
    return wrote;
}

// All five values are read before the window is touched: if one is missing the result is false and
// the window keeps its geometry. A refused position is no failure; the size is applied and the
// result is still true.
bool NGLayoutSettings::RestoreGeometry(QMainWindow* window, NGSettings& settings)
{
    using namespace ng_layout_settings;
    int values[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        if (!settings.ReadInt(XJString(kGeometryKeys[i]), values[i]))
            return false;
    bool maximized = false;
    if (!settings.ReadBool(XJString("Layout/MainWindowMaximized"), maximized))
        return false;
    if (!window)
        return false;
    window->resize(values[2], values[3]);
    // A position on a screen that is gone is not applied.
    if (IsMostlyOnDesktop(QRect(values[0], values[1], values[2], values[3]), Desktop()))
        window->move(values[0], values[1]);
    // The maximized state comes after the size and position, so these are set on the normal
    // window. Adding the flag to the present state keeps the other state flags.
    if (maximized)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    return true;
}

bool NGLayoutSettings::RestoreDockLayout(QMainWindow* window, NGSettings& settings,
                                         QWidget* centralDockArea)
{
    XJString text;
    if (!settings.ReadString(XJString("Layout/WidgetConfig"), text))
        return false;
    // The layout text is stored as UTF-8, unlike the directories, which use the local 8-bit
    // encoding; SaveSettings has to write each in the same way.
    return ApplyLayoutText(window, QString::fromUtf8(~text), centralDockArea);
}

// Every field is appended even when empty, so that the reader, which counts positions, finds the
// central area in field 11 whatever the window holds. Floating widgets appear only in fields 1 and
// 2, since AreaLines passes over them.
QString NGLayoutSettings::BuildLayoutText(QMainWindow* window, QWidget* centralDockArea)
{
    using namespace ng_layout_settings;
    Movables movables(window);
    QStringList lines;
    // Minimized docking does not exist here: the list stays empty.
    lines.append(QStringLiteral("Format1"));
    QString floating;
    QString floatingGeometry;
    QList<QWidget*> all;
    for (QDockWidget* dock : movables.docks)
        all.append(dock);
    for (QToolBar* bar : movables.bars)
        all.append(bar);
    for (QWidget* widget : all)
        if (IsFloating(widget))
        {
            floating += widget->windowTitle() + QLatin1Char(',');
            floatingGeometry += EntryText(widget->windowTitle(), widget->x(), widget->y(),
                                          widget->width(), widget->height(), !widget->isHidden());
        }
    lines.append(floating);
    lines.append(floatingGeometry);
    for (int area = 0; area < 4; ++area)
    {
        QString captions;
        QString details;
        AreaLines(window, movables, area, captions, details);
        lines.append(captions);
        lines.append(details);
    }
    QString central;
    if (NGCentralWidget* frame = CentralOf(centralDockArea))
        for (const NGCentralWidget::DockEntry& entry : frame->GetDockEntries())
            if (entry.widget && !entry.widget->windowTitle().isEmpty())
                central += EntryText(entry.widget->windowTitle(), entry.offset,
                                     frame->IsOnNewLine(entry.widget) ? 1 : 0, entry.width,
                                     entry.height, !entry.widget->isHidden());
    lines.append(central);
    lines.append(QStringLiteral("END"));
    // One line in the store: no caption may bring its own separator.
    QString text = lines.join(QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QLatin1Char(';'));
    return text;
}

// Widgets are floated first, then given their floating geometry, then docked area by area, and the
// central panes come last. False means no window or an unknown format word, in both cases before
// anything has moved. Captions with no matching widget are skipped, and window widgets the text
// does not name stay where they are.
bool NGLayoutSettings::ApplyLayoutText(QMainWindow* window, const QString& stored,
                                       QWidget* centralDockArea)
{
    using namespace ng_layout_settings;
    if (!window)
        return false;
    QString text = stored;
    text.replace(QLatin1Char(';'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // "Format1", then the captions of minimized docks, which do not exist
    // here; any other first word is a layout this program does not know.
    if (!lines.value(0).startsWith(QStringLiteral("Format1")))
        return false;
    Movables movables(window);

    // Fields are read with value(), which gives an empty string past the end of the list, so a
    // shortened text simply restores less.
    for (const QString& caption : ParseCaptions(lines.value(1)))
        if (QWidget* widget = movables.Find(caption))
            Float(widget);
    for (const Entry& entry : ParseEntries(lines.value(2)))
    {
        QWidget* widget = movables.Find(entry.caption);
        // Geometry is applied only to a widget that floats by now; for a docked one, a stored
        // screen position would have no meaning.
        if (!widget || !IsFloating(widget))
            continue;
        widget->move(entry.values[0], entry.values[1]);
        // Tool bars take their size from their buttons, so only their position and visibility are
        // restored.
        if (!qobject_cast<QToolBar*>(widget) && entry.values[2] > 0 && entry.values[3] > 0)
            widget->resize(entry.values[2], entry.values[3]);
        widget->setVisible(entry.values[4] != 0);
    }
    for (int area = 0; area < 4; ++area)
    {
        // The captions field decides which widgets belong to the area and in what order; the
        // details are looked up by caption and may be missing or ordered differently. If a caption
        // occurs twice among the details, the first entry counts.
        const QStringList captions = ParseCaptions(lines.value(3 + 2 * area));
        const std::vector<Entry> details = ParseEntries(lines.value(4 + 2 * area));
        bool first = true;
        for (const QString& caption : captions)
        {
            QWidget* widget = movables.Find(caption);
            if (!widget)
                continue;
            const Entry* detail = nullptr;
            for (const Entry& entry : details)
                if (entry.caption == caption)
                {
                    detail = &entry;
                    break;
                }
            PlaceInArea(window, widget, area, first, detail);
            first = false;
        }
    }
    // The central area's entries move to its end in their order, with
    // their line, offset and extent; panes the text does not name keep
    // their places in front of them.
    if (NGCentralWidget* frame = CentralOf(centralDockArea))
    {
        // The panes are collected before any is moved, because AddToDockArea rearranges the very
        // entries this loop runs over.
        std::vector<QWidget*> widgets;
        for (const NGCentralWidget::DockEntry& entry : frame->GetDockEntries())
            if (entry.widget && !entry.widget->windowTitle().isEmpty())
                widgets.push_back(entry.widget);
        for (const Entry& entry : ParseEntries(lines.value(11)))
            for (QWidget* widget : widgets)
                if (widget->windowTitle() == entry.caption)
                {
                    // The new-line flag is passed before the offset, the reverse of their order in
                    // the entry, where the offset is value 0 and the flag value 1.
                    frame->AddToDockArea(widget, entry.values[1] != 0, entry.values[0],
                                         entry.values[2], entry.values[3]);
                    widget->setVisible(entry.values[4] != 0);
                    break;
                }
    }
    return true;
}

bool NGLayoutSettings::RestoreSettings(QMainWindow* window, NGSettings& settings,
                                       QWidget* centralDockArea)
{
    // Both steps run before their results are combined, so missing geometry does not keep the dock
    // layout from being restored. The result covers these two alone; absent preferences do not
    // make it false.
    const bool geometry = RestoreGeometry(window, settings);
    const bool layout = RestoreDockLayout(window, settings, centralDockArea);
    NGApplication* app = NGGetApplication();
    if (app)
    {
        const XJString root = settings.GetRootPath();
        if (XJQRecentFileList* recent = app->GetRecentFiles())
        {
            recent->SetMaxCount(10);
            recent->Load(root + "RecentFiles");
        }
        if (XJQRecentFileList* recent = app->GetRecentProjectFiles())
        {
            recent->SetMaxCount(10);
            // The list name is appended to the root path as it stands, without a separator;
            // SaveSettings builds the same path and has to be changed with this one.
            recent->Load(root + "RecentProjectFiles");
        }
        XJString directory;
        settings.ReadString(XJString("Common/LastOpenDir"), directory);
        app->SetCurrentDirectory(QString::fromLocal8Bit(~directory));
        XJString exportDirectory;
        settings.ReadString(XJString("Common/LastExportDir"), exportDirectory);
        app->SetExportDirectory(QString::fromLocal8Bit(~exportDirectory));
        if (XJQ3DConnexion3DMouseHandler* mouse = app->Get3DMouseHandler())
        {
            float sensitivity = 1.0f;
            // The one variable serves both settings, and each setter is called only after its own
            // read succeeded, so a missing translation value never takes over the rotation one.
            if (settings.ReadFloat(XJString("Preferences/3DConnexion3DMouseRotationSensitivity"),
                                   sensitivity))
                mouse->SetRotationSensitivity(sensitivity);
            if (settings.ReadFloat(XJString("Preferences/3DConnexion3DMouseTranslationSensitivity"),
                                   sensitivity))
                mouse->SetTranslationSensitivity(sensitivity);
        }
    }
    // The value 255 marks a preference that is not set and leaves the view manager as it is. Of
    // the others, 1 turns the mode on and anything else, such as 0, turns it off.
    unsigned char fast = 255;
    if (settings.ReadTriState(XJString("Preferences/FastSingleFrameDrawing"), fast) && fast != 255)
        if (auto* views = dynamic_cast<NGViewManager*>(NGGetViewManager()))
            views->SetFastSingleFrame(fast == 1);
    return geometry && layout;
}

void NGLayoutSettings::SaveSettings(QMainWindow* window, NGSettings& settings,
                                    QWidget* centralDockArea, bool fullScreen)
{
    // In full screen, told by the caller or by the window itself, the geometry and layout already
    // stored are left alone, so the next start gets the last normal arrangement. The recent files
    // and directories below are saved in either case, even without a window.
    if (window && !fullScreen && !window->isFullScreen())
    {
        // While the report builder runs, the window is squeezed beside it:
        // the geometry it had at the launch is what the next start restores.
        int x = window->x(), y = window->y(), width = window->width(), height = window->height();
        bool maximized = window->isMaximized();
        NGApplication* app = NGGetApplication();
        XJQReporterClientInterface* reporter = app ? app->GetReporterClient() : nullptr;
        if (reporter && reporter->IsConnected())
        {
            app->GetSavedPosition(x, y);
            app->GetSavedSize(width, height);
            maximized = app->GetSavedWindowMaximized();
        }
        settings.WriteInt(XJString("Layout/MainWindowX"), x);
        settings.WriteInt(XJString("Layout/MainWindowY"), y);
        settings.WriteInt(XJString("Layout/MainWindowWidth"), width);
        settings.WriteInt(XJString("Layout/MainWindowHeight"), height);
        settings.WriteBool(XJString("Layout/MainWindowMaximized"), maximized);
        settings.WriteString(
            XJString("Layout/WidgetConfig"),
            XJString(BuildLayoutText(window, centralDockArea).toUtf8().constData()));
    }
    // A missing application object skips only this part; the window's values have been written by
    // then.
    if (NGApplication* app = NGGetApplication())
    {
        const XJString root = settings.GetRootPath();
        if (XJQRecentFileList* recent = app->GetRecentFiles())
            recent->Save(root + "RecentFiles");
        if (XJQRecentFileList* recent = app->GetRecentProjectFiles())
            recent->Save(root + "RecentProjectFiles");
        settings.WriteString(XJString("Common/LastOpenDir"),
                             XJString(app->GetCurrentDirectory().toLocal8Bit().constData()));
        settings.WriteString(XJString("Common/LastExportDir"),
                             XJString(app->GetExportDirectory().toLocal8Bit().constData()));
    }
}

// False can mean that there is no settings store as well as that nothing had to be written.
bool NGLayoutSettings::InitDefaultSettings(NGMainWindow* window)
{
    NGSettings* settings = ng_layout_settings::Store();
    return settings && InitDefaultSettings(window, *settings);
}

bool NGLayoutSettings::RestoreSettings(NGMainWindow* window)
{
    NGSettings* settings = ng_layout_settings::Store();
    return settings &&
           RestoreSettings(window, *settings, ng_layout_settings::CentralDockArea(window));
}

// Without a store nothing is saved. A null window is allowed: it gives no central area and no full
// screen, and the application's own values are still written.
void NGLayoutSettings::SaveSettings(NGMainWindow* window)
{
    if (NGSettings* settings = ng_layout_settings::Store())
        SaveSettings(window, *settings, ng_layout_settings::CentralDockArea(window),
                     window && window->IsFullScreen());
}
