/*
 * Builds the form and puts its radio buttons into two groups, so that a choice can be read as one
 * id.
 */
#include "NGCaptureDialog_base.h"

#include <QButtonGroup>

NGCaptureDialog_base::NGCaptureDialog_base(QWidget* parent, const char* name, bool modal,
                                           Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // Creates the widgets, so it must come before the groups, which take the boxes as parents and
    // the radio buttons as members.
    setupUi(this);
    if (name)
        setObjectName(QString::fromUtf8(name));
    setModal(modal);
    m_pCaptureModeGroup = new QButtonGroup(m_pCaptureModeBox);
    m_pCaptureModeGroup->addButton(m_pNewSitRadio, 0);
    m_pCaptureModeGroup->addButton(m_pReplaceSitRadio, 2);
    m_pCaptureTypeGroup = new QButtonGroup(m_pCaptureTypeBox);
    m_pCaptureTypeGroup->addButton(m_pImageRadio, 0);
    m_pCaptureTypeGroup->addButton(m_p3DRadio, 1);
    m_pCaptureTypeGroup->addButton(m_pPlotRadio, 2);
    languageChange();
    resize(QSize(523, 592).expandedTo(minimumSizeHint()));
}

NGCaptureDialog_base::~NGCaptureDialog_base() = default;

void NGCaptureDialog_base::languageChange()
{
    retranslateUi(this);
}
