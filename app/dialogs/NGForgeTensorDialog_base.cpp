/*
 * Builds the form, applies the caller's name and modality, and opens the window at 322 by 294
 * pixels or larger.
 */
#include "NGForgeTensorDialog_base.h"

NGForgeTensorDialog_base::NGForgeTensorDialog_base(QWidget* parent, const char* name, bool modal,
                                                   Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    if (name)
        setObjectName(QString::fromUtf8(name));
    setModal(modal);
    languageChange();
    resize(sizeHint().expandedTo(QSize(322, 294)));
}

NGForgeTensorDialog_base::~NGForgeTensorDialog_base() = default;

void NGForgeTensorDialog_base::languageChange()
{
    retranslateUi(this);
    // Cleared first, so that a repeated call leaves one placeholder instead of two.
    m_pListBoxTensors->clear();
    m_pListBoxTensors->addItem(QCoreApplication::translate("NGForgeTensorDialog_base", "New Item"));
}
