/*
 * Builds the mode-shape form from its generated layout and gives it its texts and an initial view
 * list.
 */
#include "NGAnimSetupModeShape_base.h"

#include "NGAnimSetup_base.h"

#include <QtGlobal>

NGAnimSetupModeShape_base::NGAnimSetupModeShape_base(QWidget* parent, const char* name, bool modal,
                                                     Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    if (name)
        setObjectName(QString::fromUtf8(name));
    setModal(modal);
    resize(size().expandedTo(minimumSizeHint()));
    languageChange();
}

NGAnimSetupModeShape_base::~NGAnimSetupModeShape_base() = default;

// Besides setting the texts this empties the view list and leaves three blank rows, so a call
// after the list was filled drops its items and check marks.
void NGAnimSetupModeShape_base::languageChange()
{
    retranslateUi(this);
    NGAnimSetupFormResetList(m_pListViewCompatibleViews);
}

void NGAnimSetupModeShape_base::slotApply()
{
    qWarning("NGAnimSetupModeShape_base::slotApply(): Not implemented yet");
}
