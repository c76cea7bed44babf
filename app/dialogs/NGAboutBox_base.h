// The generated form of the about box: name, version, the maker's logo, a
// legal notice, Details and OK; OK accepts, Details is the dialog's.
#ifndef NGABOUTBOX_BASE_H
#define NGABOUTBOX_BASE_H

#include "ui_NGAboutBox_base.h"

#include <QDialog>

class NGAboutBox_base : public QDialog, public Ui::NGAboutBox_base
{
    Q_OBJECT

  public:
    explicit NGAboutBox_base(QWidget* parent = nullptr, const char* name = nullptr,
                             bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGAboutBox_base() override;

  protected slots:
    virtual void languageChange();
    virtual void init();
    virtual void destroy();
};

#endif
