/*
 * Builds the connection form from its Designer layout, fills in the texts and lets Cancel reject
 * the dialog. setupUi has to come first, since languageChange writes to the widgets it creates.
 */
#include "NGRMXMasterServerConnection_base.h"

#include <QKeySequence>

NGRMXMasterServerConnection_base::NGRMXMasterServerConnection_base(QWidget* parent,
                                                                   const char* name, bool modal,
                                                                   Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    setObjectName(QString::fromUtf8(name ? name : "NGRMXMasterServerConnection_base"));
    setModal(modal);
    languageChange();
    resize(QSize(499, 578).expandedTo(minimumSizeHint()));
    connect(m_pButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

NGRMXMasterServerConnection_base::~NGRMXMasterServerConnection_base() = default;

void NGRMXMasterServerConnection_base::languageChange()
{
    // Setting a button's text also resets its shortcut from the ampersand, so the shortcuts below
    // have to follow this call.
    retranslateUi(this);
    // Only Connect has a key; the ampersand of Cancel marks a letter alone.
    m_pButtonConnect->setShortcut(QKeySequence(tr("Alt+C")));
    m_pButtonCancel->setShortcut(QKeySequence());
    m_pHostInputLineEdit->setText(QStringLiteral("127.0.0.1"));
    // The position is what gets stored and sent, 0 for display model and 1 for database, so the
    // order must stay.
    m_pRMXModeComboBox->clear();
    m_pRMXModeComboBox->addItem(tr("Display Model Mode"));
    m_pRMXModeComboBox->addItem(tr("Database Mode"));
}
