// The dialogs and the menu behind the hooks of NGDialogHooks.h. The one
// source that knows both the panes' hooks and the dialogs above them; the
// application calls it once, at its start.
#include "NGDialogHooks.h"

#include "NGCaptureDialog.h"
#include "NGCustomLegendsDialog.h"
#include "NGDerivedCurveDialog.h"
#include "NGPlotExportDialog.h"
#include "NGViewContextMenu.h"

#include "XJOString.h"

void NGInstallDialogHooks()
{
    NGDialogHooks& hooks = NGGetDialogHooks();
    hooks.capture = [](QWidget* parent, int kind, const XJString& title, const XJString& name)
    {
        NGCaptureDialog dialog(parent);
        int mode = NGCaptureDialog::kModeInfoTable;
        if (kind == NGDialogHooks::kCapturePlotImage)
            mode = NGCaptureDialog::kModePlotImage;
        else if (kind == NGDialogHooks::kCapturePlotTable)
            mode = NGCaptureDialog::kModePlotTable;
        dialog.SetMode(mode);
        dialog.Init(title, name);
        dialog.exec();
    };
    hooks.exportPlotData = &NGPlotExportDialog::RunForPlot;
    hooks.derivedCurve = [](NGPOPlot* plot, QWidget* parent)
    {
        NGDerivedCurveDialog dialog(plot, parent, "derivedcurvedialog", true);
        dialog.exec();
    };
    hooks.customLegends = &NGCustomLegendsDialog::Run;
    hooks.viewContextMenu = &NGViewContextMenu::Popup;
}
