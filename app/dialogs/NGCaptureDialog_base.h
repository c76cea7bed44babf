// The generated form of the dialog that captures a situation for the report
// builder: widgets, layout and texts only; the dialog that derives from it
// makes every connection.
#ifndef NGCAPTUREDIALOG_BASE_H
#define NGCAPTUREDIALOG_BASE_H

#include "ui_NGCaptureDialog_base.h"

#include <QDialog>

class QButtonGroup;

class NGCaptureDialog_base : public QDialog, public Ui::NGCaptureDialog_base
{
    Q_OBJECT

  public:
    explicit NGCaptureDialog_base(QWidget* parent = nullptr, const char* name = nullptr,
                                  bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGCaptureDialog_base() override;

    // The radio buttons of the two groups by id: new situation 0, replace 2;
    // image 0, 3D model 1, plot 2.
    QButtonGroup* m_pCaptureModeGroup;
    QButtonGroup* m_pCaptureTypeGroup;

  protected slots:
    virtual void languageChange();
};

#endif
