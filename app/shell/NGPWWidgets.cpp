/*
 * Builds the property widgets, each around one Qt or XJQ field or one row of them, and passes the
 * user's edits on to NGPWBase. Code puts a value in through SetValue, which ends with m_bModified
 * false so that the value does not count as an edit. Check boxes, the combo box, the spin box and
 * the button mark and emit a change at once. Typed text is only marked, and waits for Return or
 * the loss of focus to be committed. SetUndefined keeps the flag and, in some widgets, also blanks
 * or greys the field. The helpers in the namespace convert text and split vector text.
 */
#include "NGPWWidgets.h"

#include "NGTextBrowser.h"
#include "XJQColorWell.h"
#include "XJQFloatEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ng_pw_widgets
{
// Each byte becomes one character, so a string of any bytes converts. The way back through FromQ
// is narrower: a character outside Latin-1 does not survive it.
QString ToQ(const XJString& text)
{
    return QString::fromLatin1(~text);
}

XJString FromQ(const QString& text)
{
    return XJString(text.toLatin1().constData());
}

// One row of a grid with the widget's field in column 1, column 0 empty
// and stretched out of the way.
QGridLayout* FieldGrid(QWidget* owner)
{
    auto* grid = new QGridLayout(owner);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(1, 10);
    return grid;
}

// A comma counts like a blank, so "1,2,3" and "1 2 3" split into the same parts.
bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',';
}

// The number of a part of a vector text; 0 when it is empty or anything
// but white space follows the number.
float PartValue(const std::string& part)
{
    const char* begin = part.c_str();
    char* end = nullptr;
    // strtod skips leading white space and reads the longest prefix that is a number: "1.5e2"
    // gives 150, while "2x" stops at the x and is turned into 0 by the loop below.
    const double value = std::strtod(begin, &end);
    // No number at all leaves end at the start; this covers the empty part of a text with too few
    // words.
    if (end == begin)
        return 0.0f;
    for (const char* c = end; *c; ++c)
        if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r')
            return 0.0f;
    return static_cast<float>(value);
}
} // namespace ng_pw_widgets

NGPWBlank::NGPWBlank(QWidget* parent, const char* name) : NGPWBase(parent, name)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(8, 8, 8, 8);
    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    box->addWidget(line, 0, Qt::AlignVCenter);
}

NGPWCheckBox::NGPWCheckBox(QWidget* parent, const XJString& label, const char* name)
    : NGPWBase(parent, name)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_pCheckBox = new QCheckBox(ng_pw_widgets::ToQ(label), this);
    grid->addWidget(m_pCheckBox, 0, 0);
    connect(m_pCheckBox, &QCheckBox::stateChanged, this, &NGPWCheckBox::slotStateChanged);
}

void NGPWCheckBox::SetValue(bool on)
{
    // With the inner box blocked, slotStateChanged does not run, so a value set by code is not
    // reported as an edit by the user.
    const QSignalBlocker hold(m_pCheckBox);
    m_pCheckBox->setChecked(on);
    m_bModified = false;
}

bool NGPWCheckBox::GetValue() const
{
    return m_pCheckBox->checkState() != Qt::Unchecked;
}

// Undefined is shown as the third, partial state. Going back only turns tristate off and leaves
// the state as it stands, so a SetValue has to follow to show a plain on or off. SetValue in turn
// leaves m_bUndefined alone.
void NGPWCheckBox::SetUndefined(bool undefined)
{
    m_bUndefined = undefined;
    const QSignalBlocker hold(m_pCheckBox);
    if (undefined)
    {
        m_pCheckBox->setTristate(true);
        m_pCheckBox->setCheckState(Qt::PartiallyChecked);
    }
    else
        m_pCheckBox->setTristate(false);
}

// A click is a complete edit, so it is marked and sent at once; there is no later commit as with
// typed text.
void NGPWCheckBox::slotStateChanged(int)
{
    MarkChanged();
    EmitChanged();
}

// The label is ignored. The id starts at -1, so the first SetItems finds no earlier choice to
// restore unless -1 is itself a listed id.
NGPWComboBox::NGPWComboBox(QWidget* parent, const XJString&, const char* name)
    : NGPWBase(parent, name), m_iCurrentID(-1)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_pComboBox = new QComboBox(this);
    m_pComboBox->setEditable(false);
    grid->addWidget(m_pComboBox, 0, 0);
    // Qt sends activated only for a choice made by the user, also when the same entry is chosen
    // again, and not for setCurrentIndex.
    connect(m_pComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &NGPWComboBox::slotComboBoxItemActivated);
}

// Refills the box and keeps the current id if the new list still has it. With 7 current and new
// ids 4, 7, 9, the box ends on index 1; with new ids 4, 9 the current id becomes -1. The two
// arrays run in parallel: texts[i] belongs to ids[i].
void NGPWComboBox::SetItems(const XJStringArray& texts, const XJIntArray& ids)
{
    const QSignalBlocker hold(m_pComboBox);
    // Without texts the ids are dropped too, whatever the caller passed, and the current id is not
    // kept for a later refill.
    if (texts.GetNumItems() == 0)
    {
        m_ids = XJIntArray();
        m_iCurrentID = -1;
        m_pComboBox->clear();
        return;
    }
    m_ids = ids;
    m_pComboBox->clear();
    for (int i = 0; i < texts.GetNumItems(); ++i)
        m_pComboBox->addItem(ng_pw_widgets::ToQ(texts[i]));
    // Qt selects the first entry when a box that was empty gets one, so the held id has to be
    // selected again here. If it is gone, the box shows the first entry while the current id is
    // -1.
    SetValue(m_iCurrentID);
    m_pComboBox->updateGeometry();
}

void NGPWComboBox::SetValue(int id)
{
    const int at = m_ids.Find(id);
    // The second test matters when more ids than texts were given: such an id is found in m_ids
    // but has no entry in the box.
    if (at >= 0 && at < m_pComboBox->count())
    {
        m_iCurrentID = id;
        const QSignalBlocker hold(m_pComboBox);
        m_pComboBox->setCurrentIndex(at);
    }
    else
        m_iCurrentID = -1;
    m_bModified = false;
}

// Looks the text up by the current id and not by the entry on show. After SetValue with an
// unlisted id the box may still show a name, yet the result is empty unless -1 is a listed id.
XJString NGPWComboBox::GetValueText() const
{
    const int at = m_ids.Find(m_iCurrentID);
    if (at < 0 || at >= m_pComboBox->count())
        return XJString("");
    return ng_pw_widgets::FromQ(m_pComboBox->itemText(at));
}

void NGPWComboBox::slotComboBoxItemActivated(int index)
{
    // The slot is public and m_ids may be shorter than the box, so an index without an id gives -1
    // instead of reading past the array.
    m_iCurrentID = index >= 0 && index < m_ids.GetNumItems() ? m_ids[index] : -1;
    MarkChanged();
    EmitChanged();
}

NGPWIntEdit::NGPWIntEdit(QWidget* parent, const char* name) : NGPWBase(parent, name)
{
    QGridLayout* grid = ng_pw_widgets::FieldGrid(this);
    m_pEdit = new XJQIntEdit(this, false, 0, 0, 0);
    grid->addWidget(m_pEdit, 0, 1);
    WatchFocus(m_pEdit);
    connect(m_pEdit, &XJQIntEdit::signalIntValueChanged, this, &NGPWIntEdit::slotEditValueChanged);
    connect(m_pEdit, &QLineEdit::returnPressed, this, &NGPWIntEdit::slotEditReturnPressed);
}

// The edit is not blocked here, so a change signal it sends runs slotEditValueChanged first.
// Clearing the flag has to stay the last step.
void NGPWIntEdit::SetValue(int value)
{
    m_pEdit->SetValue(value);
    m_bModified = false;
}

int NGPWIntEdit::GetValue() const
{
    return m_pEdit->GetValue();
}

void NGPWIntEdit::SetUndefined(bool undefined)
{
    m_bUndefined = undefined;
    if (undefined)
        m_pEdit->ClearValue();
}

// Typing only marks the widget. The value goes out through CommitIfModified, on Return or when the
// edit loses the focus.
void NGPWIntEdit::slotEditValueChanged()
{
    MarkChanged();
}

void NGPWIntEdit::slotEditReturnPressed()
{
    CommitIfModified();
}

NGPWIntSpin::NGPWIntSpin(QWidget* parent, int minimum, int maximum, int step, const char* name)
    : NGPWBase(parent, name)
{
    QGridLayout* grid = ng_pw_widgets::FieldGrid(this);
    m_pSpin = new QSpinBox(this);
    // Qt holds later values to this range: with 0 to 10, SetValue(12) shows 10 and GetValue
    // returns 10.
    m_pSpin->setRange(minimum, maximum);
    m_pSpin->setSingleStep(step);
    grid->addWidget(m_pSpin, 0, 1);
    // With Qt's default keyboard tracking, typed digits arrive here as well as steps: typing 25
    // over a selected value sends a change for 2 and another for 25, if the range allows both.
    connect(m_pSpin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &NGPWIntSpin::slotSpinValueChanged);
}

void NGPWIntSpin::SetValue(int value)
{
    const QSignalBlocker hold(m_pSpin);
    m_pSpin->setValue(value);
    m_bModified = false;
}

int NGPWIntSpin::GetValue() const
{
    return m_pSpin->value();
}

void NGPWIntSpin::slotSpinValueChanged(int)
{
    MarkChanged();
    EmitChanged();
}

NGPWFloatEdit::NGPWFloatEdit(QWidget* parent, const char* name) : NGPWBase(parent, name)
{
    QGridLayout* grid = ng_pw_widgets::FieldGrid(this);
    m_pEdit = new XJQFloatEdit(this, true, -1e30f, 1e30f, 0.0f, 2);
    grid->addWidget(m_pEdit, 0, 1);
    WatchFocus(m_pEdit);
    connect(m_pEdit, &XJQFloatEdit::signalFloatValueChanged, this,
            &NGPWFloatEdit::slotEditValueChanged);
    connect(m_pEdit, &QLineEdit::returnPressed, this, &NGPWFloatEdit::slotEditReturnPressed);
}

// As in NGPWIntEdit, the edit may signal during the call, so the flag is cleared after it.
void NGPWFloatEdit::SetValue(float value)
{
    m_pEdit->SetValue(value);
    m_bModified = false;
}

float NGPWFloatEdit::GetValue() const
{
    return m_pEdit->GetValue();
}

void NGPWFloatEdit::SetUndefined(bool undefined)
{
    m_bUndefined = undefined;
    if (undefined)
        m_pEdit->ClearValue();
}

void NGPWFloatEdit::slotEditValueChanged()
{
    MarkChanged();
}

void NGPWFloatEdit::slotEditReturnPressed()
{
    CommitIfModified();
}

NGPWFloatCheck::NGPWFloatCheck(QWidget* parent, const XJString& text, const char* name)
    : NGPWBase(parent, name)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(1, 1);
    m_pCheckBox = new QCheckBox(ng_pw_widgets::ToQ(text), this);
    m_pCheckBox->setMinimumWidth(18);
    m_pEdit = new XJQFloatEdit(this, false, 0, 0, 0.0f, 8);
    // The edit starts disabled to match the box, which starts unchecked; SetChecked moves the two
    // together.
    m_pEdit->setEnabled(false);
    grid->addWidget(m_pCheckBox, 0, 0);
    grid->addWidget(m_pEdit, 0, 1);
    WatchFocus(m_pEdit);
    // textChanged is also sent when code sets the text, so SetValue below clears m_bModified only
    // after it has filled the edit.
    connect(m_pEdit, &QLineEdit::textChanged, this, &NGPWFloatCheck::slotEditTextChanged);
    connect(m_pEdit, &QLineEdit::returnPressed, this, &NGPWFloatCheck::slotEditReturnPressed);
    connect(m_pCheckBox, &QCheckBox::stateChanged, this, &NGPWFloatCheck::slotCheckStateChanged);
}

void NGPWFloatCheck::SetValue(float value)
{
    m_pEdit->SetValue(value);
    m_bModified = false;
}

// While the box is blocked slotCheckStateChanged does not run and nothing is emitted. The edit's
// enabled state is therefore set from the argument and not from a signal.
void NGPWFloatCheck::SetChecked(bool on)
{
    {
        const QSignalBlocker hold(m_pCheckBox);
        m_pCheckBox->setChecked(on);
    }
    m_pEdit->setEnabled(on);
    m_bModified = false;
}

float NGPWFloatCheck::GetValue() const
{
    return m_pEdit->GetValue();
}

bool NGPWFloatCheck::IsChecked() const
{
    return m_pCheckBox->checkState() != Qt::Unchecked;
}

void NGPWFloatCheck::slotEditTextChanged(const QString&)
{
    MarkChanged();
}

void NGPWFloatCheck::slotEditReturnPressed()
{
    CommitIfModified();
}

void NGPWFloatCheck::slotCheckStateChanged(int)
{
    MarkChanged();
    EmitChanged();
}

NGPWStringEdit::NGPWStringEdit(QWidget* parent, const XJString& label, bool labelAbove,
                               const char* name)
    : NGPWBase(parent, name)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // With the label above, it takes row 0 and the edit row 1; without it the edit takes row 0 and
    // the label text is not shown at all.
    int row = 0;
    if (labelAbove)
        grid->addWidget(new QLabel(ng_pw_widgets::ToQ(label), this), row++, 0);
    m_pEdit = new QLineEdit(this);
    m_pEdit->setMinimumWidth(50);
    grid->addWidget(m_pEdit, row, 0);
    WatchFocus(m_pEdit);
    connect(m_pEdit, &QLineEdit::textChanged, this, &NGPWStringEdit::slotEditTextChanged);
    connect(m_pEdit, &QLineEdit::returnPressed, this, &NGPWStringEdit::slotEditReturnPressed);
}

void NGPWStringEdit::SetValue(const XJString& text)
{
    {
        // textChanged would otherwise reach slotEditTextChanged and mark text set by code as
        // typed. The inner block ends the hold as soon as the text is in.
        const QSignalBlocker hold(m_pEdit);
        m_pEdit->setText(ng_pw_widgets::ToQ(text));
    }
    m_bModified = false;
}

XJString NGPWStringEdit::GetValue() const
{
    return ng_pw_widgets::FromQ(m_pEdit->text());
}

void NGPWStringEdit::SetUndefined(bool undefined)
{
    m_bUndefined = undefined;
    if (undefined)
    {
        // Blanking the field must not look as if the user had deleted the text, so the edit is
        // blocked while it is cleared.
        const QSignalBlocker hold(m_pEdit);
        m_pEdit->clear();
    }
}

void NGPWStringEdit::slotEditTextChanged(const QString&)
{
    MarkChanged();
}

void NGPWStringEdit::slotEditReturnPressed()
{
    CommitIfModified();
}

NGPWColor::NGPWColor(QWidget* parent, const XJString&, const char* name) : NGPWBase(parent, name)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(3);
    grid->setColumnStretch(0, 10);
    m_pWell = new XJQColorWell(this);
    grid->addWidget(m_pWell, 0, 0);
    // The edits hold components 0 to 2 and stand in columns 1 to 3, between the well in column 0
    // and the button in column 4.
    for (int i = 0; i < 3; ++i)
    {
        m_pEdits[i] = new XJQIntEdit(this, false, 0, 0, 0);
        m_pEdits[i]->setMaximumWidth(35);
        grid->addWidget(m_pEdits[i], 0, i + 1);
        WatchFocus(m_pEdits[i]);
        connect(m_pEdits[i], &XJQIntEdit::signalIntValueChanged, this,
                &NGPWColor::slotEditValueChanged);
        connect(m_pEdits[i], &QLineEdit::returnPressed, this, &NGPWColor::slotEditReturnPressed);
    }
    m_pButton = new QPushButton(QStringLiteral("..."), this);
    m_pButton->setMaximumWidth(20);
    // The hint is taken after the well and edits are in the grid but before the button is, so that
    // the button, capped at this height, does not make the row taller.
    const int height = sizeHint().height();
    m_pButton->setMaximumHeight(height);
    m_pWell->setMaximumHeight(height - 2);
    grid->addWidget(m_pButton, 0, 4);
    connect(m_pWell, &XJQColorWell::signalColorChanged, this, &NGPWColor::slotColorWellChanged);
    connect(m_pButton, &QPushButton::clicked, this, &NGPWColor::slotSelectColorBtnClicked);
}

// Puts one colour into both the well and the edits, which keeps the two views in step. Nothing is
// blocked here, so SetValue clears the flag only after this call.
void NGPWColor::ShowColor(const unsigned char color[3])
{
    m_pWell->SetColor(color);
    for (int i = 0; i < 3; ++i)
        m_pEdits[i]->SetValue(color[i]);
}

void NGPWColor::ReadEdits(unsigned char color[3]) const
{
    for (int i = 0; i < 3; ++i)
    {
        const int v = m_pEdits[i]->GetValue();
        // The clamp comes before the cast, which would wrap: 300 would turn into 44 instead of
        // 255. Entries of -5, 300 and 128 are read as 0, 255 and 128.
        color[i] = static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v));
    }
}

void NGPWColor::SetValue(const unsigned char color[3])
{
    ShowColor(color);
    m_bModified = false;
}

// The well holds the value. A number still being typed is not in the result until Return or a loss
// of focus has copied the edits into the well.
void NGPWColor::GetValue(unsigned char color[3]) const
{
    m_pWell->GetColor(color);
}

// The grey is a real colour in the well: GetValue returns 100, 100, 100 until another colour is
// shown, so m_bUndefined has to tell the two cases apart.
void NGPWColor::SetUndefined(bool undefined)
{
    m_bUndefined = undefined;
    if (undefined)
    {
        const unsigned char grey[3] = {100, 100, 100};
        ShowColor(grey);
    }
}

void NGPWColor::slotEditValueChanged()
{
    MarkChanged();
}

// The colour is shown before it is emitted because GetValue reads the well; a listener would
// otherwise get the old colour. Showing it also puts the clamped numbers back into the edits.
void NGPWColor::slotEditReturnPressed()
{
    if (!m_bModified)
        return;
    unsigned char color[3];
    ReadEdits(color);
    ShowColor(color);
    EmitChanged();
}

// Tab from the first edit to the second updates the well but emits nothing, so the three numbers
// can be typed as one change. Focus that goes anywhere else emits the colour.
void NGPWColor::OnEditorFocusOut(QObject* losing)
{
    if (!m_bModified)
        return;
    unsigned char color[3];
    ReadEdits(color);
    ShowColor(color);
    // Only a move to another of the three edits keeps the colour open: Tab
    // from blue reaches "...", which has no focus handler of its own.
    const QWidget* now = QApplication::focusWidget();
    for (const XJQIntEdit* edit : m_pEdits)
        if (now == edit && now != losing)
            return;
    EmitChanged();
}

// Here the well leads and the edits follow, the reverse of slotEditReturnPressed.
void NGPWColor::slotColorWellChanged()
{
    unsigned char color[3];
    m_pWell->GetColor(color);
    ShowColor(color);
    MarkChanged();
    EmitChanged();
}

void NGPWColor::slotSelectColorBtnClicked()
{
    if (m_pWell->ChooseColor())
        slotColorWellChanged();
}

NGPWVectorEdit::NGPWVectorEdit(QWidget* parent, const char* name) : NGPWBase(parent, name)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_pEdit = new QLineEdit(this);
    grid->addWidget(m_pEdit, 0, 0);
    WatchFocus(m_pEdit);
    connect(m_pEdit, &QLineEdit::textChanged, this, &NGPWVectorEdit::slotEditValueChanged);
    connect(m_pEdit, &QLineEdit::returnPressed, this, &NGPWVectorEdit::slotEditReturnPressed);
}

void NGPWVectorEdit::SetValue(const float v[3])
{
    {
        const QSignalBlocker hold(m_pEdit);
        // The C library's %g: Qt's own formatting drops the sign of -0,
        // which a flipped zero component shows.
        char text[96];
        // %g keeps six significant digits, so the text can be coarser than the value: 1234567 is
        // shown as 1.23457e+06 and read back as 1234570. Three such numbers fit well within the
        // buffer.
        std::snprintf(text, sizeof text, "%g %g %g", static_cast<double>(v[0]),
                      static_cast<double>(v[1]), static_cast<double>(v[2]));
        m_pEdit->setText(QString::fromLatin1(text));
    }
    m_bModified = false;
}

// "1, 2 3" gives the words 1 and 2 and the rest 3. In "1 2 3 4" the rest is "3 4", which is not
// one number, so the result is 1, 2, 0. A lone "5" gives 5, 0, 0.
void NGPWVectorEdit::GetValue(float v[3]) const
{
    const std::string text = m_pEdit->text().toStdString();
    size_t at = 0;
    std::string words[2];
    for (std::string& word : words)
    {
        while (at < text.size() && ng_pw_widgets::IsSeparator(text[at]))
            ++at;
        const size_t begin = at;
        while (at < text.size() && !ng_pw_widgets::IsSeparator(text[at]))
            ++at;
        // At the end of the text, begin equals its size; substr allows that and returns an empty
        // word, which PartValue reads as 0.
        word = text.substr(begin, at - begin);
    }
    while (at < text.size() && ng_pw_widgets::IsSeparator(text[at]))
        ++at;
    v[0] = ng_pw_widgets::PartValue(words[0]);
    v[1] = ng_pw_widgets::PartValue(words[1]);
    v[2] = ng_pw_widgets::PartValue(text.substr(at));
}

void NGPWVectorEdit::SetUndefined(bool undefined)
{
    m_bUndefined = undefined;
    if (undefined)
    {
        const QSignalBlocker hold(m_pEdit);
        m_pEdit->clear();
    }
}

void NGPWVectorEdit::slotEditValueChanged()
{
    MarkChanged();
}

void NGPWVectorEdit::slotEditReturnPressed()
{
    CommitIfModified();
}

NGPWPushButton::NGPWPushButton(QWidget* parent, const XJString& text, const char* name)
    : NGPWBase(parent, name)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_pButton = new QPushButton(ng_pw_widgets::ToQ(text), this);
    grid->addWidget(m_pButton, 0, 0);
    connect(m_pButton, &QPushButton::clicked, this, &NGPWPushButton::slotButtonClicked);
}

// A button holds no value, so the click itself is the change that is reported.
void NGPWPushButton::slotButtonClicked()
{
    MarkChanged();
    EmitChanged();
}

NGPWHtml::NGPWHtml(QWidget* parent, const XJString& label, bool labelAbove, const char* name)
    : NGPWBase(parent, name)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    if (labelAbove)
        grid->addWidget(new QLabel(ng_pw_widgets::ToQ(label), this), row++, 0);
    m_pTextBrowser = new NGTextBrowser(this, "m_pTextBrowser");
    m_pTextBrowser->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // An explicit minimum replaces the browser's own size hint as the lower limit, so the layout
    // can make it very small.
    m_pTextBrowser->setMinimumSize(1, 1);
    grid->addWidget(m_pTextBrowser, row, 0);
}

void NGPWHtml::SetValue(const XJString& html)
{
    m_pTextBrowser->setHtml(ng_pw_widgets::ToQ(html));
    m_bModified = false;
}

// Qt writes the document out anew as a full HTML page, so the result is generally not the string
// given to SetValue.
XJString NGPWHtml::GetValue() const
{
    return ng_pw_widgets::FromQ(m_pTextBrowser->toHtml());
}

void NGPWHtml::SetUndefined(bool undefined)
{
    m_bUndefined = undefined;
    if (undefined)
        m_pTextBrowser->clear();
}
