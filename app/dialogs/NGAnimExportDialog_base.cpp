/*
 * Builds the animation export form from the generated layout and gives its radio buttons fixed
 * ids, so a derived dialog can read a choice as a number.
 */
#include "NGAnimExportDialog_base.h"

#include <QButtonGroup>

NGAnimExportDialog_base::NGAnimExportDialog_base(QWidget* parent, const char* name, bool modal,
                                                 Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // Creates the widgets, so it must run before the button groups below, which use them as
    // parents and members.
    setupUi(this);
    if (name)
        setObjectName(QString::fromUtf8(name));
    setModal(modal);
    m_pAviBitsPerPixelButtons = new QButtonGroup(m_pAviBitsPerPixelGroup);
    m_pAviBitsPerPixelButtons->addButton(m_pAvi8BppRadioBtn, 0);
    m_pAviBitsPerPixelButtons->addButton(m_pAvi16BppRadioBtn, 1);
    m_pAviBitsPerPixelButtons->addButton(m_pAvi24BppRadioBtn, 2);
    m_pViewportButtons = new QButtonGroup(m_pViewportBtnBox);
    m_pViewportButtons->addButton(m_pActiveViewportRadioBtn, 0);
    m_pViewportButtons->addButton(m_pAllViewportsRadioBtn, 1);
    languageChange();
    // Opens at 396 by 429, or larger where the layout's minimum asks for it.
    resize(QSize(396, 429).expandedTo(minimumSizeHint()));
}

NGAnimExportDialog_base::~NGAnimExportDialog_base() = default;

void NGAnimExportDialog_base::languageChange()
{
    retranslateUi(this);
}
