// The generated form of the tensor dialog: widgets, layout and texts only;
// the dialog that derives from it makes every connection.
#ifndef NGFORGETENSORDIALOG_BASE_H
#define NGFORGETENSORDIALOG_BASE_H

#include "ui_NGForgeTensorDialog_base.h"

#include <QDialog>

class NGForgeTensorDialog_base : public QDialog, public Ui::NGForgeTensorDialog_base
{
    Q_OBJECT

  public:
    explicit NGForgeTensorDialog_base(QWidget* parent = nullptr, const char* name = nullptr,
                                      bool modal = false,
                                      Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGForgeTensorDialog_base() override;

  protected slots:
    // The texts, and the list back to its one placeholder item (made here,
    // not in the form file, whose generated texts would expect it there).
    virtual void languageChange();
};

#endif
