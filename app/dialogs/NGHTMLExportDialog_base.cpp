/*
 * Sets up the form with its texts and start size, and connects the Close button.
 */
#include "NGHTMLExportDialog_base.h"

NGHTMLExportDialog_base::NGHTMLExportDialog_base(QWidget* parent, const char* name, bool modal,
                                                 Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    if (name)
        setObjectName(QString::fromUtf8(name));
    setModal(modal);
    languageChange();
    // The larger value wins in each direction: a minimum hint of 420 by 300 gives 420 by 412.
    resize(QSize(391, 412).expandedTo(minimumSizeHint()));
    connect(m_pBtnClose, &QPushButton::clicked, this, &QDialog::reject);
}

NGHTMLExportDialog_base::~NGHTMLExportDialog_base() = default;

void NGHTMLExportDialog_base::languageChange()
{
    retranslateUi(this);
}
