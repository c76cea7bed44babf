/*
 * Builds the general animation form and supplies the list reset that the mode-shape and
 * particle-trace forms use as well.
 */
#include "NGAnimSetup_base.h"

#include <QTreeWidget>

#include <QtGlobal>

NGAnimSetup_base::NGAnimSetup_base(QWidget* parent, const char* name, bool modal,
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

NGAnimSetup_base::~NGAnimSetup_base() = default;

// Both lists lose their rows here, so a later call means filling them again.
void NGAnimSetup_base::languageChange()
{
    retranslateUi(this);
    NGAnimSetupFormResetList(m_pListViewStates);
    NGAnimSetupFormResetList(m_pListViewCompatibleViews);
}

void NGAnimSetup_base::slotApply()
{
    qWarning("NGAnimSetup_base::slotApply(): Not implemented yet");
}

// clear() removes the rows but not the header, which is why the header is set separately. A null
// list is ignored.
void NGAnimSetupFormResetList(QTreeWidget* list)
{
    if (!list)
        return;
    list->setHeaderLabels({QStringLiteral("1")});
    list->clear();
    for (int i = 0; i < 3; ++i)
        new QTreeWidgetItem(list); // owned by the list
}
