// The "View Items" dialog: which kinds of settings a copy from another
// view takes over, fourteen boxes in the copy-item order.
#ifndef NGVIEWITEMSDIALOG_H
#define NGVIEWITEMSDIALOG_H

#include "NGView.h"
#include "NGViewItemsDialog_base.h"

class NGDocInfo;

class NGViewItemsDialog : public NGViewItemsDialog_base
{
    Q_OBJECT

  public:
    enum
    {
        kNumItems = 14
    };

    NGViewItemsDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags);

    // The values the dialog opens with, shown at once and again by Reset.
    void SetItems(const NGViewItems& items);
    // The boxes as they are checked; 0 for a null record, else 1.
    int GetItems(NGViewItems* items) const;
    void ShowItems();
    // The help table: the boxes and the buttons.
    int FillDocInfo(NGDocInfo* info);

    // The form's box of a flag in the copy-item order; null out of range.
    QCheckBox* GetBox(int item) const;

  protected slots:
    void slotCheckAll();
    void slotClearAll();
    void slotReset();
    void slotOk();
    void slotCancel();

  private:
    void ShowAll(bool on);

    NGViewItems m_items;
};

// The fourteen flags of the record in the copy-item order.
bool* NGCopyViewItemFlag(NGViewItems& items, int item);

#endif
