/*
 * Turns the two number fields and the ID or index choice into a selection command line, which the
 * find buttons pass to RunCommandLine, left to a subclass.
 */
#include "NGFindItemDialog.h"

#include "XJQIconMaps.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

NGFindItemDialog::NGFindItemDialog(QWidget* parent, const char* name, bool modal,
                                   Qt::WindowFlags flags)
    : NGFindItemDialog_base(parent, name, modal, flags)
{
    // One validator serves both fields, as it keeps no state of its own per field. It has no
    // range, so negative numbers pass too.
    QIntValidator* validator = new QIntValidator(this);
    m_pEditItemIDIndex->setValidator(validator);
    m_pEditPartIDIndex->setValidator(validator);
    connect(m_pEditItemIDIndex, &QLineEdit::textChanged, this,
            &NGFindItemDialog::slotEnableDisable);
    connect(m_pBtnFindNode, &QPushButton::clicked, this, &NGFindItemDialog::slotFindNode);
    connect(m_pBtnFindElement, &QPushButton::clicked, this, &NGFindItemDialog::slotFindElement);
    connect(m_pBtnClose, &QPushButton::clicked, this, &QWidget::close);
}

NGFindItemDialog::~NGFindItemDialog() = default;

void NGFindItemDialog::slotEnableDisable()
{
    // Empty text is not acceptable to the validator, so clearing the field disables both buttons.
    const bool acceptable = m_pEditItemIDIndex->hasAcceptableInput();
    m_pBtnFindNode->setEnabled(acceptable);
    m_pBtnFindElement->setEnabled(acceptable);
}

// With ID chosen, number 12 and part 3, a node search gives "selection node 12, 3". The value -1
// stands for no part and leaves off the comma and part number.
XJString NGFindItemDialog::CommandLine(bool nodes) const
{
    const int number = XJQEditGetInt(m_pEditItemIDIndex, -1);
    const int partID = XJQEditGetInt(m_pEditPartIDIndex, -1);
    // The index commands take the index as typed, 1-based, and make it
    // 0-based themselves.
    const char* command = m_pRadioID->isChecked()
                              ? (nodes ? "selection node" : "selection element")
                              : (nodes ? "selection nodeindex" : "selection elementindex");
    if (partID == -1)
        return XJString::Format("%s %d", command, number);
    return XJString::Format("%s %d, %d", command, number, partID);
}

void NGFindItemDialog::slotFindNode()
{
    RunCommandLine(CommandLine(true));
}

void NGFindItemDialog::slotFindElement()
{
    RunCommandLine(CommandLine(false));
}
