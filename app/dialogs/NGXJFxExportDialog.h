// The File menu's XJFx export: the engine's dialog with the program's
// defaults, the choices kept under "ExportXJFx/" (never the password), the
// append-or-overwrite question, a case name the file already has refused,
// and the export through the "export xjfx" operation.
#ifndef NGXJFXEXPORTDIALOG_H
#define NGXJFXEXPORTDIALOG_H

#include "XJGXJFxExportDialog.h"

class NGDocInfo;
class NGSettings;

class NGXJFxExportDialog : public XJGXJFxExportDialog
{
    Q_OBJECT

  public:
    NGXJFxExportDialog(QWidget* parent, const char* name, XJView* view, bool modal = false,
                       Qt::WindowFlags flags = Qt::WindowFlags());

    // The dialog's entry of the help set; FillDocInfo is the same.
    int GetDocInfo(NGDocInfo* info);
    int FillDocInfo(NGDocInfo* info) { return GetDocInfo(info); }

    void SetDefaults();
    void LoadSettings(NGSettings& settings);
    void SaveSettings(NGSettings& settings);

    // The password of the last export of this run; it lives in memory only.
    static QString GetLastPassword();
    static void ClearLastPassword();
    // The description as exported: cut after "</HTML>", without line feeds.
    static QString CleanDescription(const QString& html);
    // The text "Info" shows for a file and password.
    static QString CaseNamesText(const QString& fileName, const QString& password);

  public slots:
    void ShowCaseNames();

  protected slots:
    bool SlotExport() override;
    void slotHelp();

  protected:
    // 0 Append, 1 Overwrite, 2 Cancel.
    virtual int AskAppendOrOverwrite(const QString& fileName);
};

#endif
