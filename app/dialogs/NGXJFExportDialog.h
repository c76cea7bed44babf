// The File menu's XJF export: the engine's dialog with the program's
// defaults, the choices kept under "ExportXJF/", the overwrite question and
// the export through the "export xjf" operation.
#ifndef NGXJFEXPORTDIALOG_H
#define NGXJFEXPORTDIALOG_H

#include "XJGXJFExportDialog.h"

class NGDocInfo;
class NGSettings;
class QCheckBox;
class QLineEdit;

class NGXJFExportDialog : public XJGXJFExportDialog
{
    Q_OBJECT

  public:
    NGXJFExportDialog(QWidget* parent, const char* name, XJView* view, bool modal = false,
                      Qt::WindowFlags flags = Qt::WindowFlags());

    // The dialog's entry of the help set; FillDocInfo is the same.
    int GetDocInfo(NGDocInfo* info);
    int FillDocInfo(NGDocInfo* info) { return GetDocInfo(info); }

    void SetDefaults();
    void LoadSettings(NGSettings& settings);
    void SaveSettings(NGSettings& settings);

    // A view case of a remote analysis whose parts come without elements
    // can only be written as a polygon model: the two choices are set and
    // stored so. The settings group is "ExportXJF/" or "ExportXJFx/".
    static void AdjustForRemoteAnalysis(NGSettings& settings, const char* group,
                                        QCheckBox* polygonModel, QCheckBox* firstOrderNodes);
    // The number in a size field; 0 when it holds none.
    static int FieldNumber(const QLineEdit* field, int none);

  protected slots:
    bool SlotExport() override;
    void slotHelp();
};

#endif
