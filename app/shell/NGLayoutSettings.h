// The main window's state in the settings store: its geometry, where its
// tool bars and dock windows stand (the "Format1" layout text under
// "Layout/WidgetConfig"), the recent-file lists and the start directories,
// and the defaults every start writes for keys still missing.
#ifndef NGLAYOUTSETTINGS_H
#define NGLAYOUTSETTINGS_H

#include <QString>

class NGMainWindow;
class NGSettings;
class QMainWindow;
class QRect;
class QWidget;

class NGLayoutSettings
{
  public:
    // The layout of a first start: the tool bars in one row at the top, the
    // workspace above the properties on the left, the selection pane below
    // the viewports.
    static const char* DefaultLayoutText();

    // Writes the default of every key that is missing (the preview sizes
    // also when below 1); true when anything was written. Missing geometry
    // resizes the window to 1024 x 768 and marks it maximized.
    static bool InitDefaultSettings(QMainWindow* window, NGSettings& settings);
    // False, changing nothing, when a geometry key is missing. A position
    // that puts the window (almost) off the desktop is not applied.
    static bool RestoreGeometry(QMainWindow* window, NGSettings& settings);
    // False when there is no layout text or its first word is not
    // "Format1"; then nothing moves.
    static bool RestoreDockLayout(QMainWindow* window, NGSettings& settings,
                                  QWidget* centralDockArea);
    // Geometry and layout, then the recent files, the start directories, the
    // fast single-frame choice and the 3D mouse sensitivities. True when
    // geometry and layout were both restored.
    static bool RestoreSettings(QMainWindow* window, NGSettings& settings,
                                QWidget* centralDockArea);
    // Geometry and layout unless the window is full screen, so that a
    // program quit in full screen starts with the last normal ones; the
    // recent files and start directories always.
    static void SaveSettings(QMainWindow* window, NGSettings& settings, QWidget* centralDockArea,
                             bool fullScreen);

    // The main window's own: its settings store and central dock area.
    static bool InitDefaultSettings(NGMainWindow* window);
    static bool RestoreSettings(NGMainWindow* window);
    static void SaveSettings(NGMainWindow* window);

    // The layout text of the window as it stands, lines joined by ";".
    static QString BuildLayoutText(QMainWindow* window, QWidget* centralDockArea);
    // Moves, floats, shows and hides the window's tool bars and docks as the
    // text says; false for a text whose first word is not "Format1".
    static bool ApplyLayoutText(QMainWindow* window, const QString& text, QWidget* centralDockArea);
    // More than a twentieth of the rectangle lies on the desktop.
    static bool IsMostlyOnDesktop(const QRect& rect, const QRect& desktop);
};

#endif
