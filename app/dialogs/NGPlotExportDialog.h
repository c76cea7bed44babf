// The plot export dialog: the file, the curves and the format (a plain
// text table with its column separator and header, or an XJF ASCII plot
// file) of a plot window's data. It writes nothing itself: OK hands the
// request to the plot commands' data export, which reports the outcome.
#ifndef NGPLOTEXPORTDIALOG_H
#define NGPLOTEXPORTDIALOG_H

#include "NGPlotExportDialog_base.h"

#include "XJOString.h"

class NGDocInfo;
class NGPOPlot;
class NGPlot;
class XJIntArray;

class NGPlotExportDialog : public NGPlotExportDialog_base
{
    Q_OBJECT

  public:
    // plot may be null: the curve list then stays empty.
    NGPlotExportDialog(NGPlot* plot, QWidget* parent = nullptr, const char* name = nullptr,
                       bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGPlotExportDialog() override;

    int GetDocInfo(NGDocInfo* info);
    // The help set's name for the same entry.
    int FillDocInfo(NGDocInfo* info) { return GetDocInfo(info); }

    // The dialog for a plot's window as the plot lists and the plot window
    // open it: no parent, modal, sized to its contents; the exec result.
    static int RunForPlot(NGPOPlot* plot);

    // The request OK makes, for the tests and the log: curves "" means all.
    struct Request
    {
        XJString fileName;
        XJString curves;
        XJString type;
        XJString separator;
        XJString header;
    };
    Request GetRequest() const;

    // "name.ext" with its extension replaced; a name without one unchanged.
    static QString ChangeExtension(const QString& name, const QString& extension);

  signals:
    void SignalSaveEnabled(bool bEnabled);

  protected slots:
    void SlotXJFFileTypeSelected(bool bSelected);
    void SlotHandleSelectionChange();
    void SlotSelectAllCurves();
    void SlotBrowse();
    void SlotSave();
    void slotHelp();

  private:
    void FillCurveList();
    int GetSelectedCurves(XJIntArray& indices) const;

    NGPlot* m_pPlot;
};

#endif
