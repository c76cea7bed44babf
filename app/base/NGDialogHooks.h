// The dialogs and menus that panes and windows below the main window open:
// the capture-to-reporter dialog, the plot-data export, the derived-curve
// dialog, the custom legends of a scalar and the 3D view's context menu.
// They stand above the panes (they reach the application, its main window
// and its command handler), so the panes open them through these hooks,
// which the application installs (NGApplication's constructor). A hook not
// installed opens nothing.
#ifndef NGDIALOGHOOKS_H
#define NGDIALOGHOOKS_H

class NGAPIViewWidget;
class NGPOPlot;
class NGView;
class QPoint;
class QWidget;
class XJColorLegend;
class XJFrameSet;
class XJString;

struct NGDialogHooks
{
    // What a capture sends: the plot's image, the plot's table or the
    // information window's selection table.
    enum CaptureKind
    {
        kCapturePlotImage = 1,
        kCapturePlotTable = 2,
        kCaptureInfoTable = 3
    };

    void (*capture)(QWidget* parent, int kind, const XJString& title,
                    const XJString& name) = nullptr;
    // The export dialog's result code (0 when not shown).
    int (*exportPlotData)(NGPOPlot* plot) = nullptr;
    void (*derivedCurve)(NGPOPlot* plot, QWidget* parent) = nullptr;
    // Modal: the custom legends of the legend shown by the frame set.
    void (*customLegends)(XJColorLegend* legend, XJFrameSet* frameSet) = nullptr;
    // The menu of what lies under a right click in a view (the view null
    // over an empty viewport); kind and item are the view's hit test's.
    void (*viewContextMenu)(NGAPIViewWidget* widget, NGView* view, int kind, void* item,
                            const QPoint& globalPos) = nullptr;
};

// Installs the program's dialogs and menu in the hooks
// (NGDialogHooksInstall.cpp).
void NGInstallDialogHooks();

// The program's one set of hooks.
inline NGDialogHooks& NGGetDialogHooks()
{
    static NGDialogHooks hooks;
    return hooks;
}

#endif
