/*
 * Puts the designer form on the dialog, then names it, sets its modality and fills in its texts.
 */
#include "NGViewItemsDialog_base.h"

NGViewItemsDialog_base::NGViewItemsDialog_base(QWidget* parent, const char* name, bool modal,
                                               Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    setObjectName(QString::fromUtf8(name ? name : "NGViewItemsDialog_base"));
    setModal(modal);
    languageChange();
    // Follows the texts, because the size hint depends on them.
    resize(sizeHint().expandedTo(QSize(395, 228)));
}

NGViewItemsDialog_base::~NGViewItemsDialog_base() = default;

void NGViewItemsDialog_base::languageChange()
{
    retranslateUi(this);
}
