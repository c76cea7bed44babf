// The generated form of the "View Items" dialog: the fourteen boxes of the
// copy-item kinds and the buttons, with their texts; the dialog that
// derives from it makes every connection.
#ifndef NGVIEWITEMSDIALOG_BASE_H
#define NGVIEWITEMSDIALOG_BASE_H

#include "ui_NGViewItemsDialog_base.h"

#include <QDialog>

class NGViewItemsDialog_base : public QDialog, public Ui::NGViewItemsDialog_base
{
    Q_OBJECT

  public:
    explicit NGViewItemsDialog_base(QWidget* parent = nullptr, const char* name = nullptr,
                                    bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGViewItemsDialog_base() override;

  protected slots:
    virtual void languageChange();
};

#endif
