/*
 * Builds the form, then applies name, modality, texts and size. languageChange() also empties the
 * list, so rows added by a derived dialog are gone after it runs.
 */
#include "NGForgeSensorDialog_base.h"

NGForgeSensorDialog_base::NGForgeSensorDialog_base(QWidget* parent, const char* name, bool modal,
                                                   Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    if (name)
        setObjectName(QString::fromUtf8(name));
    setModal(modal);
    languageChange();
    resize(sizeHint().expandedTo(QSize(332, 376)));
}

NGForgeSensorDialog_base::~NGForgeSensorDialog_base() = default;

void NGForgeSensorDialog_base::languageChange()
{
    retranslateUi(this);
    m_pList->clear();
    m_pList->headerItem()->setText(
        0, QCoreApplication::translate("NGForgeSensorDialog_base", "Column 1"));
    // The list, given as parent, takes the item in and owns it.
    new QTreeWidgetItem(
        m_pList, QStringList(QCoreApplication::translate("NGForgeSensorDialog_base", "New Item")));
}
