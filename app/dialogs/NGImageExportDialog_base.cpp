/*
 * Turns the generated layout into a dialog. The widgets must exist before the radio buttons can be
 * grouped, and the texts are set before the starting size is worked out, as minimumSizeHint
 * depends on them.
 */
#include "NGImageExportDialog_base.h"

#include <QButtonGroup>

NGImageExportDialog_base::NGImageExportDialog_base(QWidget* parent, const char* name, bool modal,
                                                   Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    if (name)
        setObjectName(QString::fromUtf8(name));
    setModal(modal);
    m_pViewportButtons = new QButtonGroup(m_pViewportBtnBox);
    m_pViewportButtons->addButton(m_pActiveViewportRadioBtn, 0);
    m_pViewportButtons->addButton(m_pAllViewportsRadioBtn, 1);
    languageChange();
    // Longer texts can make the dialog larger than 389 by 346, never smaller.
    resize(QSize(389, 346).expandedTo(minimumSizeHint()));
}

NGImageExportDialog_base::~NGImageExportDialog_base() = default;

void NGImageExportDialog_base::languageChange()
{
    retranslateUi(this);
}
