/*
 * Builds the form, then applies the caller's name, modality, texts and a size of at least 342 by
 * 363.
 */
#include "NGForgeFoldsPreferences_base.h"

NGTrFoldsPreferencesDialog_base::NGTrFoldsPreferencesDialog_base(QWidget* parent, const char* name,
                                                                 bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    // Follows setupUi(), so that the caller's name replaces the form's.
    if (name)
        setObjectName(QString::fromUtf8(name));
    setModal(modal);
    languageChange();
    resize(QSize(342, 363).expandedTo(minimumSizeHint()));
}

NGTrFoldsPreferencesDialog_base::~NGTrFoldsPreferencesDialog_base() = default;

void NGTrFoldsPreferencesDialog_base::languageChange()
{
    retranslateUi(this);
}
