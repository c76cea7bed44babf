/*
 * Builds the plot export form from its generated layout, gives the radio buttons the ids by which
 * a choice is read, and wires only the Close button.
 */
#include "NGPlotExportDialog_base.h"

#include <QButtonGroup>

NGPlotExportDialog_base::NGPlotExportDialog_base(QWidget* parent, const char* name, bool modal,
                                                 Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    if (name)
        setObjectName(QString::fromUtf8(name));
    setModal(modal);
    m_pFileTypeButtons = new QButtonGroup(m_pButtonGroupFileType);
    m_pFileTypeButtons->addButton(m_pRadioXJF, 0);
    m_pFileTypeButtons->addButton(m_pRadioPlainText, 1);
    m_pSeparatorButtons = new QButtonGroup(m_pButtonGroupSeparator);
    m_pSeparatorButtons->addButton(m_pRadioSpace, 0);
    m_pSeparatorButtons->addButton(m_pRadioTabulator, 1);
    m_pSeparatorButtons->addButton(m_pRadioUserDefined, 2);
    languageChange();
    // A layout or font that needs more than 400 by 455 pixels makes the window larger, never
    // smaller.
    resize(QSize(400, 455).expandedTo(minimumSizeHint()));
    connect(m_pBtnClose, &QPushButton::clicked, this, &QDialog::reject);
}

NGPlotExportDialog_base::~NGPlotExportDialog_base() = default;

void NGPlotExportDialog_base::languageChange()
{
    retranslateUi(this);
    // Curves already listed are lost here, so they must be filled in after this call.
    m_pListBoxCurves->clear();
    m_pListBoxCurves->addItem(tr("New Item"));
}
