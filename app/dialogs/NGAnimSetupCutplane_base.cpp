/*
 * Builds the cut-plane form from its generated layout, applies the optional object name and
 * modality, and sets the texts.
 */
#include "NGAnimSetupCutplane_base.h"

NGAnimSetupCutplane_base::NGAnimSetupCutplane_base(QWidget* parent, const char* name, bool modal,
                                                   Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // Must come first, since it creates the widgets the later calls work on.
    setupUi(this);
    if (name)
        setObjectName(QString::fromUtf8(name));
    setModal(modal);
    resize(size().expandedTo(minimumSizeHint()));
    languageChange();
}

NGAnimSetupCutplane_base::~NGAnimSetupCutplane_base() = default;

void NGAnimSetupCutplane_base::languageChange()
{
    retranslateUi(this);
}
