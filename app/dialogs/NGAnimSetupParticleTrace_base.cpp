/*
 * Builds the particle-trace form from its generated layout and gives it its texts and an initial
 * view list.
 */
#include "NGAnimSetupParticleTrace_base.h"

#include "NGAnimSetup_base.h"

#include <QtGlobal>

NGAnimSetupParticleTrace_base::NGAnimSetupParticleTrace_base(QWidget* parent, const char* name,
                                                             bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    if (name)
        setObjectName(QString::fromUtf8(name));
    setModal(modal);
    resize(size().expandedTo(minimumSizeHint()));
    languageChange();
}

NGAnimSetupParticleTrace_base::~NGAnimSetupParticleTrace_base() = default;

// The list is reset along with the texts: rows filled in by the derived dialog are lost, so its
// constructor fills the list after this one has run.
void NGAnimSetupParticleTrace_base::languageChange()
{
    retranslateUi(this);
    NGAnimSetupFormResetList(m_pListViewCompatibleViews);
}

void NGAnimSetupParticleTrace_base::slotApply()
{
    qWarning("NGAnimSetupParticleTrace_base::slotApply(): Not implemented yet");
}
