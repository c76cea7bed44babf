/*
 * Lets the user enter a from and a to value inside displayed limits. The base class builds the
 * widgets; the derived class fills them, connects the signals and checks the input. The texts of
 * the four edits are the only store of the numbers: setters write them and getters parse them
 * again. Every change ends in slotValidateFromTo, which enables OK only for a usable range.
 */
#include "NGSelectRangeDialog.h"

#include "XJOString.h"
#include "XJOTolerance.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

// The widgets get the dialog or the group box as parent, so Qt deletes them. The group title and
// the limits set here are replaced by the derived constructor.
NGSelectRangeDialog_base::NGSelectRangeDialog_base(QWidget* parent, const char* name, bool modal,
                                                   Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
    setWindowTitle(tr("Select Range"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    m_pToFromGroupBox = new QGroupBox(tr("<input name>"), this);
    m_pToFromGroupBox->setObjectName("m_pToFromGroupBox");
    auto* grid = new QGridLayout(m_pToFromGroupBox);
    auto label = [this](const QString& text, const char* objectName) {
        auto* l = new QLabel(text, m_pToFromGroupBox);
        l->setObjectName(objectName);
        return l;
    };
    auto edit = [this](const QString& text, const char* objectName, bool enabled) {
        auto* e = new QLineEdit(text, m_pToFromGroupBox);
        e->setObjectName(objectName);
        e->setAlignment(Qt::AlignRight);
        e->setEnabled(enabled);
        return e;
    };
    m_pFromLabel = label(tr("From:"), "m_pFromLabel");
    m_pMinLabel = label(tr("Minimum:"), "m_pMinLabel");
    m_pFromEdit = edit(QString(), "m_pFromEdit", true);
    // The limit edits are disabled, so the user can't type in them, while setText still works.
    m_pMinEdit = edit("0", "m_pMinEdit", false);
    m_pToLabel = label(tr("To:"), "m_pToLabel");
    m_pMaxLabel = label(tr("Maximum:"), "m_pMaxLabel");
    m_pToEdit = edit(QString(), "m_pToEdit", true);
    m_pMaxEdit = edit("42", "m_pMaxEdit", false);
    grid->addWidget(m_pFromLabel, 0, 0);
    grid->addWidget(m_pMinLabel, 1, 0);
    grid->addWidget(m_pFromEdit, 0, 1);
    grid->addWidget(m_pMinEdit, 1, 1);
    grid->addWidget(m_pToLabel, 0, 2);
    grid->addWidget(m_pMaxLabel, 1, 2);
    grid->addWidget(m_pToEdit, 0, 3);
    grid->addWidget(m_pMaxEdit, 1, 3);
    layout->addWidget(m_pToFromGroupBox);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_pOkBtn = new QPushButton(tr("OK"), this);
    m_pOkBtn->setObjectName("m_pOkBtn");
    // As the default button, OK also answers the Return key, but not while it is disabled.
    m_pOkBtn->setDefault(true);
    m_pCancelBtn = new QPushButton(tr("Cancel"), this);
    m_pCancelBtn->setObjectName("m_pCancelBtn");
    buttons->addWidget(m_pOkBtn);
    buttons->addWidget(m_pCancelBtn);
    layout->addLayout(buttons);
    // The size grows beyond 351 by 132 when the layout needs more, as with longer translated
    // labels.
    resize(QSize(351, 132).expandedTo(minimumSizeHint()));
}

NGSelectRangeDialog_base::~NGSelectRangeDialog_base() = default;

// The setters validate by themselves, so the state of OK is settled before any signal is
// connected. After SetFrom the To edit is still blank and OK is off; SetTo(100) completes the
// range 0 to 100 and turns it on.
NGSelectRangeDialog::NGSelectRangeDialog(QWidget* parent, const char* name, bool modal,
                                         Qt::WindowFlags flags)
    : NGSelectRangeDialog_base(parent, name, modal, flags)
{
    SetInputName(tr("Select Region"));
    SetMinimum(0.0f);
    SetMaximum(100.0f);
    SetFrom(0.0f);
    SetTo(100.0f);
    // The slot has two overloads; the cast picks the one that takes the text.
    connect(m_pFromEdit, &QLineEdit::textChanged, this,
            static_cast<void (NGSelectRangeDialog::*)(const QString&)>(
                &NGSelectRangeDialog::slotValidateFromTo));
    connect(m_pToEdit, &QLineEdit::textChanged, this,
            static_cast<void (NGSelectRangeDialog::*)(const QString&)>(
                &NGSelectRangeDialog::slotValidateFromTo));
    connect(m_pCancelBtn, &QPushButton::clicked, this, &NGSelectRangeDialog::slotCancelBtn);
    connect(m_pOkBtn, &QPushButton::clicked, this, &NGSelectRangeDialog::slotOkBtn);
}

NGSelectRangeDialog::~NGSelectRangeDialog() = default;

void NGSelectRangeDialog::SetInputName(const QString& text)
{
    m_pToFromGroupBox->setTitle(text);
}

// Changes the title of the group box, not the window's, and takes the text as UTF-8.
void NGSelectRangeDialog::SetTitle(const XJString& text)
{
    SetInputName(QString::fromUtf8(~text));
}

namespace ng_select_range_dialog
{
// QString::number writes a point as decimal sign in every locale, which is why ReadNumber needs
// its second attempt in the C locale.
QString Fixed(float value)
{
    return QString::number(double(value), 'f', 6);
}
} // namespace ng_select_range_dialog

void NGSelectRangeDialog::SetMinimum(float value)
{
    m_pMinEdit->setText(ng_select_range_dialog::Fixed(value));
    slotValidateFromTo();
}

void NGSelectRangeDialog::SetMaximum(float value)
{
    m_pMaxEdit->setText(ng_select_range_dialog::Fixed(value));
    slotValidateFromTo();
}

void NGSelectRangeDialog::SetFrom(float value)
{
    // The edit's own signal validates as well; blocking it keeps one pass.
    const bool was = m_pFromEdit->blockSignals(true);
    m_pFromEdit->setText(ng_select_range_dialog::Fixed(value));
    // The former state is put back, not simply false, so a block set by a caller survives.
    m_pFromEdit->blockSignals(was);
    slotValidateFromTo();
}

void NGSelectRangeDialog::SetTo(float value)
{
    const bool was = m_pToEdit->blockSignals(true);
    m_pToEdit->setText(ng_select_range_dialog::Fixed(value));
    m_pToEdit->blockSignals(was);
    slotValidateFromTo();
}

// Unreadable text gives 0, so only ok tells it from an entered 0.
float NGSelectRangeDialog::ReadNumber(const QString& text, bool* ok)
{
    bool read = false;
    float value = 0.0f;
    // Blank ends are refused rather than trimmed: what is shown is read.
    if (!text.isEmpty() && !text.at(0).isSpace() && !text.at(text.size() - 1).isSpace())
    {
        // The user's locale goes first, then the C locale: where the comma is the decimal sign,
        // "1,5" is read by the first and "1.5" by the second.
        double number = QLocale().toDouble(text, &read);
        if (!read)
            number = QLocale::c().toDouble(text, &read);
        // Text such as "inf" or "nan" can be parsed as a number, and 1e39 fits a double but not a
        // float; both are refused before the conversion to float.
        read = read && std::isfinite(number) && std::fabs(number) <= double(3.402823466e+38F);
        if (read)
            value = float(number);
    }
    if (ok)
        *ok = read;
    return read ? value : 0.0f;
}

// The getters return what is shown, so a value comes back rounded to six decimals: 0.12345678 is
// read as 0.123457.
float NGSelectRangeDialog::GetMinimum(bool* ok) const
{
    return ReadNumber(m_pMinEdit->text(), ok);
}

float NGSelectRangeDialog::GetMaximum(bool* ok) const
{
    return ReadNumber(m_pMaxEdit->text(), ok);
}

float NGSelectRangeDialog::GetFrom(bool* ok) const
{
    return ReadNumber(m_pFromEdit->text(), ok);
}

float NGSelectRangeDialog::GetTo(bool* ok) const
{
    return ReadNumber(m_pToEdit->text(), ok);
}

// All four texts must be readable, with minimum <= from <= to <= maximum and from and to not equal
// within the tolerance. For limits 0 and 100, the pairs 20 to 80 and 0 to 100 pass, while 20 to 20
// and 20 to 120 turn OK off.
void NGSelectRangeDialog::slotValidateFromTo()
{
    bool okMin = false, okMax = false, okFrom = false, okTo = false;
    const float minimum = GetMinimum(&okMin);
    const float maximum = GetMaximum(&okMax);
    const float from = GetFrom(&okFrom);
    const float to = GetTo(&okTo);
    const bool valid = okMin && okMax && okFrom && okTo && !(from > to) && !(minimum > from) &&
                       !(to > maximum) && !XJFloatEqual(from, to);
    m_pOkBtn->setEnabled(valid);
}

// The text is ignored because a change in one edit affects the comparison with the others, so all
// four are read again.
void NGSelectRangeDialog::slotValidateFromTo(const QString&)
{
    slotValidateFromTo();
}

void NGSelectRangeDialog::slotCancelBtn()
{
    reject();
}

// Nothing is checked again here: the button can't be clicked while the last validation has it
// disabled.
void NGSelectRangeDialog::slotOkBtn()
{
    accept();
}
