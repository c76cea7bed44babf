// The dialog that sends the active view, a plot or a table to the report
// builder as a situation: a new one or (for a 3D model) a replacement of
// one the builder holds, with a title, a description (macros allowed), a
// name, and for images the size, colours and what to show. OK runs the
// export module's capture operation and keeps the choices in the settings
// under "CaptureToReporter/".
#ifndef NGCAPTUREDIALOG_H
#define NGCAPTUREDIALOG_H

#include "NGCaptureDialog_base.h"

#include "XJOString.h"

class NGCaptureDialog : public NGCaptureDialog_base
{
    Q_OBJECT

  public:
    enum
    {
        kModeView = 0,
        kModePlotImage = 1,
        kModePlotTable = 2,
        kModeInfoTable = 3
    };
    explicit NGCaptureDialog(QWidget* parent = nullptr, const char* name = nullptr,
                             bool modal = true,
                             Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint |
                                                     Qt::WindowSystemMenuHint |
                                                     Qt::WindowCloseButtonHint);
    ~NGCaptureDialog() override;

    void SetMode(int mode) { m_iMode = mode; }
    int GetMode() const { return m_iMode; }
    void Init(const XJString& title, const XJString& name);

    // What OK sends for the description: "&", "<", ">" and the double quote
    // escaped for HTML, then every line feed as "<br>".
    static XJString DescriptionForSending(const XJString& description);
    // The count of captures made in this program run.
    static int GetCaptureCount();

  public slots:
    void slotAdd();
    void slotRatioToggled(bool on);
    void slotWidthChanged(const QString& text);
    void slotUpdateGUI() { slotUpdateGUI(false); }
    void slotUpdateGUI(bool reload);
    void slotGetInfoBoxText();
    void slotGetModelSummary();
    void slotClearDescription();
    void slotResetSettings();
    void slotExpandMacros();
    void slotTypeToggled();

  private:
    void LoadViewSettings(bool useStored);
    void LoadPlotSettings(bool useStored);
    void SetDefaultsFromView();
    void UpdateSituationList();
    bool IsPlotCapture() const;

    int m_iMode;
    QString m_savedDescription;
    XJString m_titleSeparator;
};

#endif
