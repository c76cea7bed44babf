// The generated form of the sensor dialog: widgets, layout and texts only;
// the dialog that derives from it makes every connection.
#ifndef NGFORGESENSORDIALOG_BASE_H
#define NGFORGESENSORDIALOG_BASE_H

#include "ui_NGForgeSensorDialog_base.h"

#include <QDialog>

class NGForgeSensorDialog_base : public QDialog, public Ui::NGForgeSensorDialog_base
{
    Q_OBJECT

  public:
    explicit NGForgeSensorDialog_base(QWidget* parent = nullptr, const char* name = nullptr,
                                      bool modal = false,
                                      Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGForgeSensorDialog_base() override;

  protected slots:
    // The texts, and the list back to its one sample item (made here, not
    // in the form file, whose generated texts would expect it still there).
    virtual void languageChange();
};

#endif
