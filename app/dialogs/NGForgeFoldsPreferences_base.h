// The generated form of the fold display's preferences: widgets, layout and
// texts only; the dialog that derives from it adds the colour wells and
// makes every connection.
#ifndef NGFORGEFOLDSPREFERENCES_BASE_H
#define NGFORGEFOLDSPREFERENCES_BASE_H

#include "ui_NGForgeFoldsPreferences_base.h"

#include <QDialog>

class NGTrFoldsPreferencesDialog_base : public QDialog, public Ui::NGTrFoldsPreferencesDialog_base
{
    Q_OBJECT

  public:
    explicit NGTrFoldsPreferencesDialog_base(QWidget* parent = nullptr, const char* name = nullptr,
                                             bool modal = false,
                                             Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGTrFoldsPreferencesDialog_base() override;

  protected slots:
    virtual void languageChange();
};

#endif
