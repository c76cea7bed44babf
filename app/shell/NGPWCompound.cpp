/*
 * Builds the property pane's composite widgets: sliders, groups of text fields, pickers, radio
 * groups and check lists. Values pushed by the pane enter through setters that block signals or
 * clear the modified flag, so they do not come back as user changes. User input goes through
 * MarkChanged and, when complete, EmitChanged: sliders, radio buttons and the flip button commit
 * at once, typed text waits for Return, and the field groups and the item picker also commit when
 * focus leaves the widget. The check list stands apart and reports through signalUpdateValue.
 */
#include "NGPWCompound.h"

#include "NGPropInfo.h"
#include "XJQFloatEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTreeWidget>
#include <QHeaderView>
#include <QCheckBox>

#include <cmath>

namespace ng_pw_compound
{
QString ToQ(const XJString& text)
{
    return QString::fromLatin1(~text);
}

// Six significant digits at most: 0.1234567 is shown as 0.123457, and a later read of the field
// returns the shown number, not the original.
QString G(float value)
{
    return QString::asprintf("%g", static_cast<double>(value));
}

// Blank or unreadable text gives the fallback, so the caller decides what an empty field means.
// The number must use a decimal point whatever the user's locale, which matches what G writes.
float ReadFloat(const QLineEdit* field, float fallback)
{
    bool ok = false;
    const float value = field->text().trimmed().toFloat(&ok);
    return ok ? value : fallback;
}

QPushButton* SmallButton(QWidget* parent, const char* text)
{
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setMaximumSize(10, 16);
    return button;
}

QPushButton* IconButton(QWidget* parent, const QIcon& icon)
{
    auto* button = new QPushButton(parent);
    button->setIcon(icon);
    button->setFlat(true);
    button->setMaximumWidth(25);
    return button;
}

QPixmap BlankPixmap()
{
    QPixmap image(16, 16);
    // A new pixmap has undefined contents, so it must be filled before anything is drawn on it.
    image.fill(Qt::transparent);
    return image;
}
} // namespace ng_pw_compound

QIcon NGPWPickIcon()
{
    QPixmap image = ng_pw_compound::BlankPixmap();
    QPainter paint(&image);
    paint.setPen(QPen(Qt::black, 1.5));
    // The circle is centred on (8, 8), and the four lines stop 3 pixels short of that centre,
    // leaving it open.
    paint.drawEllipse(QRectF(3.5, 3.5, 9, 9));
    paint.drawLine(8, 0, 8, 5);
    paint.drawLine(8, 11, 8, 16);
    paint.drawLine(0, 8, 5, 8);
    paint.drawLine(11, 8, 16, 8);
    return QIcon(image);
}

QIcon NGPWFlipIcon()
{
    QPixmap image = ng_pw_compound::BlankPixmap();
    QPainter paint(&image);
    paint.setPen(QPen(Qt::black, 1.5));
    paint.drawLine(2, 8, 14, 8);
    paint.drawLine(2, 8, 6, 4);
    paint.drawLine(2, 8, 6, 12);
    paint.drawLine(14, 8, 10, 4);
    paint.drawLine(14, 8, 10, 12);
    return QIcon(image);
}

// ---- float slider

NGPWFloatSlider::NGPWFloatSlider(QWidget* parent, const char* name)
    : NGPWBase(parent, name), m_fValue(3.4028235e38f), m_fLower(0), m_fUpper(0), m_fStep(0)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    QPushButton* plus = ng_pw_compound::SmallButton(this, "+");
    QPushButton* left = ng_pw_compound::SmallButton(this, "<");
    QPushButton* right = ng_pw_compound::SmallButton(this, ">");
    m_pSlider = new QSlider(Qt::Horizontal, this);
    // Fine enough that a float range does not snap to visible steps.
    m_pSlider->setRange(0, kResolution);
    m_pSlider->setValue(0);
    m_pSlider->setFocusPolicy(Qt::StrongFocus);
    grid->addWidget(plus, 0, 0);
    grid->addWidget(left, 0, 1);
    grid->addWidget(m_pSlider, 0, 2);
    grid->addWidget(right, 0, 3);
    connect(m_pSlider, &QSlider::valueChanged, this, &NGPWFloatSlider::slotSliderValueChanged);
    connect(left, &QPushButton::clicked, this, &NGPWFloatSlider::slotAddSmallStepLeft);
    connect(right, &QPushButton::clicked, this, &NGPWFloatSlider::slotAddSmallStepRight);
    connect(plus, &QPushButton::clicked, this, &NGPWFloatSlider::slotSetStepSize);
}

// Maps a value linearly to the nearest slider position; the added 0.5 turns the cast's truncation
// into rounding. In a range of 0 to 10, the value 2.5 lands a quarter of the way along. Values
// outside the range go to the nearer end.
int NGPWFloatSlider::PositionOf(float x) const
{
    const float length = m_fUpper - m_fLower;
    // Written as a negation so that a NaN length is caught together with an empty range, before
    // the division.
    if (!(length > 0))
        return 0;
    const double at = static_cast<double>(x - m_fLower) / length * kResolution + 0.5;
    // Also true for NaN, which must not reach the cast to int below.
    if (!(at >= 0))
        return 0;
    if (at > kResolution)
        return kResolution;
    return static_cast<int>(at);
}

// The inverse of PositionOf. The end positions return the stored bounds themselves, since the
// computed form could miss the upper bound by a rounding error.
float NGPWFloatSlider::ValueAt(int position) const
{
    if (position < 1)
        return m_fLower;
    if (position > kResolution - 1)
        return m_fUpper;
    return m_fLower + static_cast<float>(position) / kResolution * (m_fUpper - m_fLower);
}

void NGPWFloatSlider::MoveSlider(float x)
{
    // Without the blocker, the move would run slotSliderValueChanged, which would replace m_fValue
    // by the value of the nearest position and report a user change.
    const QSignalBlocker hold(m_pSlider);
    m_pSlider->setValue(PositionOf(x));
}

void NGPWFloatSlider::SetValue(float x)
{
    // Cleared even when the value is the same, because a push from the pane ends any pending
    // change.
    m_bModified = false;
    if (x == m_fValue)
        return;
    m_fValue = x;
    MoveSlider(x);
}

// Takes the bounds in either order. The step is a fiftieth of the range, so 0 to 10 gives 0.2,
// unless the bound float info sets its own slider step. The info must therefore be bound before
// the range is set.
void NGPWFloatSlider::SetRange(float a, float b)
{
    const float lower = a < b ? a : b;
    const float upper = a < b ? b : a;
    const bool sameRange = lower == m_fLower && upper == m_fUpper;
    // An unchanged range with a usable step is left alone, so a step entered in the step dialog
    // survives repeated pushes of the same range.
    if (sameRange && m_fStep > 0 && m_fStep <= 2.99e38f)
        return;
    float step = (upper - lower) / 50;
    // The kind is checked first because the cast below is valid for a float info only.
    if (m_pPropInfo && m_pPropInfo->GetKind() == NGPropInfo::kFloat)
    {
        const auto* info = static_cast<const NGPropInfoFloat*>(m_pPropInfo);
        if (NGPropInfoFloat::IsSet(info->m_fSliderStep))
            step = info->m_fSliderStep;
    }
    if (sameRange && step == m_fStep)
        return;
    m_fLower = lower;
    m_fUpper = upper;
    m_fStep = step;
    // Needs the new bounds in place, as it computes the range length from the members.
    ApplyStep(step);
    // The value starts at 3.4028235e38, above this limit, so the slider is not moved until a real
    // value has been set.
    if (m_fValue <= 2.99e38f)
        MoveSlider(m_fValue);
}

// Converts a step in value units to slider positions. A range of 8 with a step of 0.5 holds 16
// steps, so one step is kResolution / 16 positions. It stays 0 for a step that is not positive or
// is longer than the range.
void NGPWFloatSlider::ApplyStep(float step)
{
    const float length = m_fUpper - m_fLower;
    int single = 0;
    if (step > 0)
    {
        const float ratio = length / step;
        // The ratio is capped before the cast, since converting a float beyond the range of int is
        // undefined.
        const int count = ratio < 2.0e9f ? static_cast<int>(ratio) : 2000000000;
        if (count >= 1)
            single = kResolution / count;
    }
    m_pSlider->setSingleStep(single);
    m_pSlider->setPageStep(single);
}

// Reached by the user's own moves, as MoveSlider blocks the signal. A drag passes through here for
// every new position, so it commits continuously.
void NGPWFloatSlider::slotSliderValueChanged(int position)
{
    MarkChanged();
    m_fValue = ValueAt(position);
    EmitChanged();
}

void NGPWFloatSlider::AddStep(float sign)
{
    // Starts from the exact value rather than from the slider position, so steps finer than one
    // position still add up. From 9.9 in a range of 0 to 10, a step of 0.2 gives 10.1 and is cut
    // to 10.
    float v = m_fValue + sign * m_fStep;
    if (v < m_fLower)
        v = m_fLower;
    if (v > m_fUpper)
        v = m_fUpper;
    // Already at the bound: nothing changes, so nothing is reported.
    if (v == m_fValue)
        return;
    MarkChanged();
    m_fValue = v;
    MoveSlider(v);
    EmitChanged();
}

void NGPWFloatSlider::slotAddSmallStepLeft()
{
    AddStep(-1.0f);
}

void NGPWFloatSlider::slotAddSmallStepRight()
{
    AddStep(1.0f);
}

void NGPWFloatSlider::slotSetStepSize()
{
    const double length = static_cast<double>(m_fUpper - m_fLower);
    // Steps from a 200th of the range up to the whole range are accepted: 0.05 to 10 for a range
    // of 0 to 10.
    const double smallest = length / 200;
    double proposed = m_fStep;
    if (proposed < smallest || proposed > length)
        proposed = (length - smallest) / 50;
    bool ok = false;
    const double step = QInputDialog::getDouble(
        this, tr("Enter new step size"),
        tr("New step size (legal range: %1 - %2):")
            .arg(QString::asprintf("%g", smallest), QString::asprintf("%g", length)),
        proposed, smallest, length, 8, &ok);
    if (!ok)
        return;
    // The step belongs to the widget and not to the property, so nothing is marked or emitted. It
    // lasts until SetRange computes another.
    m_fStep = static_cast<float>(step);
    ApplyStep(m_fStep);
}

// ---- slider with number field

NGPWFloatEditSlider::NGPWFloatEditSlider(QWidget* parent, bool bounded, const char* name)
    : NGPWBase(parent, name), m_bBounded(bounded)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_pSlider = new NGPWFloatSlider(this);
    // The bounded field starts with 0 to 1 as a placeholder until SetRange gives it the real
    // limits. The unbounded field is never given any.
    m_pEdit = bounded ? new XJQFloatEdit(this, true, 0.0f, 1.0f, 0.0f, 8)
                      : new XJQFloatEdit(this, false, 0.0f, 0.0f, 0.0f, 8);
    grid->addWidget(m_pSlider, 0, 0);
    grid->addWidget(m_pEdit, 0, 1);
    grid->setColumnStretch(0, 10);
    WatchFocus(m_pEdit);
    connect(m_pEdit, &XJQFloatEdit::signalFloatValueChanged, this,
            &NGPWFloatEditSlider::slotEditValueChanged);
    connect(m_pEdit, &QLineEdit::returnPressed, this, &NGPWFloatEditSlider::slotEditReturnPressed);
    connect(m_pSlider, &NGPWBase::signalWidgetValueChanged, this,
            &NGPWFloatEditSlider::slotSliderWidgetValueChanged);
}

void NGPWFloatEditSlider::SetPropInfo(NGPropInfo* info)
{
    NGPWBase::SetPropInfo(info);
    // The inner slider needs the info as well, because its SetRange reads the step from there.
    m_pSlider->SetPropInfo(info);
}

void NGPWFloatEditSlider::SetRange(float lower, float upper)
{
    m_pSlider->SetRange(lower, upper);
    // An unbounded field may hold a value beyond the slider's range; the slider then rests at the
    // nearer end while the field keeps the number.
    if (m_bBounded)
        m_pEdit->SetRange(lower, upper);
}

void NGPWFloatEditSlider::SetValue(float x)
{
    m_pEdit->SetValue(x);
    m_pSlider->SetValue(x);
    // Cleared last, so that nothing the two children signal while being set can leave the widget
    // modified.
    m_bModified = false;
}

float NGPWFloatEditSlider::GetValue() const
{
    // The field is the authority for the value; the slider is kept in step with it.
    return m_pEdit->GetValue();
}

void NGPWFloatEditSlider::SetUndefined(bool undefined)
{
    m_bUndefined = undefined;
    // The slider has no empty state and keeps its last position.
    if (undefined)
        m_pEdit->ClearValue();
}

void NGPWFloatEditSlider::slotEditValueChanged()
{
    // Typing is only noted here. The slider follows and the change is sent on Return.
    MarkChanged();
}

void NGPWFloatEditSlider::slotEditReturnPressed()
{
    if (!m_bModified)
        return;
    {
        // Keeps the slider from answering with a change of its own, so one Return gives one
        // commit.
        const QSignalBlocker hold(m_pSlider);
        m_pSlider->SetValue(m_pEdit->GetValue());
    }
    EmitChanged();
}

void NGPWFloatEditSlider::slotSliderWidgetValueChanged(NGPWBase*)
{
    // The field is updated before the signal goes out, because receivers that call GetValue read
    // the field. Marking comes after it, so setting the field cannot undo the mark.
    m_pEdit->SetValue(m_pSlider->GetValue());
    MarkChanged();
    EmitChanged();
}

// ---- fields that commit together

QLineEdit* NGPWMultiField::AddField(const char* name)
{
    // The order of the calls fixes each field's index in m_fields, and the derived SetValue and
    // GetValue rely on that index. The field is a child of this widget, so Qt deletes it.
    auto* field = new QLineEdit(this);
    if (name)
        field->setObjectName(QString::fromLatin1(name));
    m_fields.push_back(field);
    WatchFocus(field);
    connect(field, &QLineEdit::textChanged, this, &NGPWMultiField::slotEditTextChanged);
    connect(field, &QLineEdit::returnPressed, this, &NGPWMultiField::slotEditReturnPressed);
    return field;
}

void NGPWMultiField::SetUndefined(bool undefined)
{
    m_bUndefined = undefined;
    if (!undefined)
        return;
    for (QLineEdit* field : m_fields)
    {
        // Blocked, since clearing a field would otherwise arrive in slotEditTextChanged as a user
        // edit and reset the undefined state.
        const QSignalBlocker hold(field);
        field->clear();
    }
}

void NGPWMultiField::slotEditTextChanged(const QString&)
{
    MarkChanged();
}

void NGPWMultiField::slotEditReturnPressed()
{
    CommitIfModified();
}

void NGPWMultiField::OnEditorFocusOut(QObject* losing)
{
    // The fields form one value, so moving from one to the next does not send a half-entered range
    // or plane.
    if (m_bModified && !FocusStaysInside(losing))
        EmitChanged();
}

NGPWFloatRange::NGPWFloatRange(QWidget* parent, const char* name) : NGPWMultiField(parent, name)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* minLabel = new QLabel(QStringLiteral("min:"), this);
    minLabel->setObjectName(QStringLiteral("pLabelMin"));
    auto* maxLabel = new QLabel(QStringLiteral("max:"), this);
    maxLabel->setObjectName(QStringLiteral("pLabelMax"));
    grid->addWidget(minLabel, 0, 0);
    // The first field added is the minimum at index 0, the second the maximum at index 1.
    grid->addWidget(AddField(nullptr), 0, 1);
    grid->addWidget(maxLabel, 0, 2);
    grid->addWidget(AddField(nullptr), 0, 3);
}

void NGPWFloatRange::SetValue(float minimum, float maximum)
{
    const float values[2] = {minimum, maximum};
    for (int i = 0; i < 2; ++i)
    {
        const QSignalBlocker hold(m_fields[static_cast<size_t>(i)]);
        m_fields[static_cast<size_t>(i)]->setText(ng_pw_compound::G(values[i]));
    }
    // The blockers already keep the new text from marking a change; this drops an edit the user
    // had begun.
    m_bModified = false;
}

// A field that cannot be read gives 1e30 for the minimum or -1e30 for the maximum. Two blank
// fields therefore come back as a minimum above the maximum.
void NGPWFloatRange::GetValue(float* minimum, float* maximum) const
{
    *minimum = ng_pw_compound::ReadFloat(m_fields[0], 1e30f);
    *maximum = ng_pw_compound::ReadFloat(m_fields[1], -1e30f);
}

NGPWPlane::NGPWPlane(QWidget* parent, const char* name)
    : NGPWMultiField(parent, name ? name : "NGPWPlane")
{
    setWindowTitle(tr("Plane"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("XJQPlaneLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    const char* fields[4] = {"m_pLineEditA", "m_pLineEditB", "m_pLineEditC", "m_pLineEditD"};
    const char* labels[4] = {"X +", "Y +", "Z +", "= 0"};
    const char* labelNames[4] = {"m_pTextLabelX", "m_pTextLabelY", "m_pTextLabelZ",
                                 "m_pTextLabel0"};
    for (int i = 0; i < 4; ++i)
    {
        auto* label = new QLabel(QString::fromLatin1(labels[i]), this);
        label->setObjectName(QString::fromLatin1(labelNames[i]));
        // Two pairs of field and label go on each row, so the widget reads "A X + B Y +" over "C Z
        // + D = 0". For i = 3 the field is in row 1, column 2 and its label in column 3.
        grid->addWidget(AddField(fields[i]), i / 2, (i % 2) * 2);
        grid->addWidget(label, i / 2, (i % 2) * 2 + 1);
    }
}

void NGPWPlane::SetValue(const float plane[4])
{
    for (int i = 0; i < 4; ++i)
    {
        const QSignalBlocker hold(m_fields[static_cast<size_t>(i)]);
        m_fields[static_cast<size_t>(i)]->setText(ng_pw_compound::G(plane[i]));
    }
    m_bModified = false;
}

// A blank or unreadable coefficient counts as 0, which drops its term from the equation.
void NGPWPlane::GetValue(float plane[4]) const
{
    for (int i = 0; i < 4; ++i)
        plane[i] = ng_pw_compound::ReadFloat(m_fields[static_cast<size_t>(i)], 0.0f);
}

// ---- item specification

NGPWItemSpec::NGPWItemSpec(QWidget* parent, bool coordinates, bool elements, bool elementNodes,
                           const char* name)
    : NGPWBase(parent, name)
{
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("Grid layout"));
    grid->setContentsMargins(0, 0, 0, 0);
    auto* types = new QGridLayout();
    types->setObjectName(QStringLiteral("Item type radio group"));
    types->setContentsMargins(0, 0, 0, 0);
    types->setSpacing(0);
    grid->addLayout(types, 0, 0, 1, 2);
    m_pButtonGroup = new QButtonGroup(this);
    m_pButtonGroup->setObjectName(QStringLiteral("Item Type"));
    const struct
    {
        const char* text;
        int type;
        bool offered;
    } buttons[] = {{"Node", 1, true},
                   {"Element", 4, elements},
                   {"Elt Node", 5, elementNodes},
                   {"Coord", 11, coordinates}};
    int column = 0;
    for (const auto& b : buttons)
    {
        // The column advances for types that are not offered too, so a type keeps its place:
        // "Coord" is in column 3 even when it follows "Node" directly.
        const int at = column++;
        if (!b.offered)
            continue;
        auto* radio = new QRadioButton(QString::fromLatin1(b.text), this);
        types->addWidget(radio, 0, at);
        // The button id is the item type itself, which lets GetItemType return checkedId without a
        // table.
        m_pButtonGroup->addButton(radio, b.type);
        WatchFocus(radio);
    }
    m_pEdit = new QLineEdit(this);
    m_pPickButton = ng_pw_compound::IconButton(this, NGPWPickIcon());
    grid->addWidget(m_pEdit, 1, 0);
    grid->addWidget(m_pPickButton, 1, 1);
    WatchFocus(m_pEdit);
    // Checked before the toggled signals are connected below, so the default choice does not count
    // as a user change.
    if (QAbstractButton* first = m_pButtonGroup->button(coordinates ? 11 : 1))
        first->setChecked(true);
    for (QAbstractButton* radio : m_pButtonGroup->buttons())
        connect(radio, &QAbstractButton::toggled, this,
                [this](bool on)
                {
                    // A switch of type toggles two buttons, one off and one on. Acting on the one
                    // going on handles it once.
                    if (on)
                        slotItemTypeChanged();
                });
    connect(m_pEdit, &QLineEdit::textChanged, this, &NGPWItemSpec::slotEditTextChanged);
    connect(m_pEdit, &QLineEdit::returnPressed, this, &NGPWItemSpec::slotEditReturnPressed);
    connect(m_pPickButton, &QPushButton::clicked, this, &NGPWItemSpec::slotButtonClicked);
}

void NGPWItemSpec::SetItemType(XJItemType type)
{
    // A type without a button leaves the current choice as it is.
    if (QAbstractButton* radio = m_pButtonGroup->button(type))
    {
        // Blocks the button being switched on. The one going off still signals, but the handler
        // ignores that.
        const QSignalBlocker hold(radio);
        radio->setChecked(true);
    }
    m_bModified = false;
}

XJItemType NGPWItemSpec::GetItemType() const
{
    return m_pButtonGroup->checkedId();
}

void NGPWItemSpec::SetText(const XJString& text)
{
    {
        const QSignalBlocker hold(m_pEdit);
        m_pEdit->setText(ng_pw_compound::ToQ(text));
    }
    m_bModified = false;
}

XJString NGPWItemSpec::GetText() const
{
    // Latin-1, as in ToQ, so text set through SetText is read back unchanged.
    return XJString(m_pEdit->text().toLatin1().constData());
}

void NGPWItemSpec::SetPickActive(bool on)
{
    // Shows the button pressed for as long as the pick is active, without generating a click.
    m_pPickButton->setDown(on);
}

void NGPWItemSpec::SetUndefined(bool undefined)
{
    m_bUndefined = undefined;
    if (undefined)
    {
        // Emptying the field must not mark a change. The item type stays chosen.
        const QSignalBlocker hold(m_pEdit);
        m_pEdit->clear();
    }
}

void NGPWItemSpec::slotEditTextChanged(const QString&)
{
    MarkChanged();
}

void NGPWItemSpec::slotEditReturnPressed()
{
    CommitIfModified();
}

void NGPWItemSpec::slotItemTypeChanged()
{
    // An item of the new type is entered or picked next: nothing to commit.
    {
        // The old text named an item of the previous type. The blocker leaves the marking to the
        // single call below.
        const QSignalBlocker hold(m_pEdit);
        m_pEdit->clear();
    }
    // The new type is still a change, so leaving the widget commits it even if no item has been
    // entered.
    MarkChanged();
}

void NGPWItemSpec::slotButtonClicked()
{
    // By the time of the click the button has sprung back, so it is pressed again here;
    // SetPickActive(false) lets it up.
    m_pPickButton->setDown(true);
    emit signalWidgetPickButtonPressed(this, GetItemType());
}

void NGPWItemSpec::OnEditorFocusOut(QObject* losing)
{
    // Moving between the type buttons, the field and the pick button stays inside the widget, so a
    // pick can start without committing the old text first.
    if (m_bModified && !FocusStaysInside(losing))
        EmitChanged();
}

// ---- vector with pick

NGPWVectorEditPick::NGPWVectorEditPick(QWidget* parent, bool withFlip, const char* name)
    : NGPWVectorEdit(parent, name), m_pPickButton(nullptr), m_pFlipButton(nullptr)
{
    // Relies on the base class having installed a QGridLayout; another layout type there would
    // make this cast invalid. The buttons take the columns from 1 on: flip in 1 and pick in 2, or
    // pick in 1 when there is no flip button.
    auto* grid = static_cast<QGridLayout*>(layout());
    int column = 1;
    if (withFlip)
    {
        m_pFlipButton = ng_pw_compound::IconButton(this, NGPWFlipIcon());
        grid->addWidget(m_pFlipButton, 0, column++);
        connect(m_pFlipButton, &QPushButton::clicked, this,
                &NGPWVectorEditPick::slotFlipVectorButtonClicked);
    }
    m_pPickButton = ng_pw_compound::IconButton(this, NGPWPickIcon());
    grid->addWidget(m_pPickButton, 0, column);
    connect(m_pPickButton, &QPushButton::clicked, this, &NGPWVectorEditPick::slotButtonClicked);
}

void NGPWVectorEditPick::SetPickActive(bool on)
{
    m_pPickButton->setDown(on);
}

void NGPWVectorEditPick::slotButtonClicked()
{
    m_pPickButton->setDown(true);
    // A vector is always picked through item type 11, a 3D coordinate.
    emit signalWidgetPickButtonPressed(this, 11);
}

void NGPWVectorEditPick::slotFlipVectorButtonClicked()
{
    float v[3];
    GetValue(v);
    for (float& c : v)
        c = -c;
    // Set before marking, so that a setter which clears the modified flag cannot undo the mark. A
    // vector (1, -2, 3) becomes (-1, 2, -3) and is committed at once.
    SetValue(v);
    MarkChanged();
    EmitChanged();
}

// ---- radio group

NGPWRadioGroup::NGPWRadioGroup(QWidget* parent, const XJString& label,
                               const XJStringArray& itemLabels, const XJIntArray& itemValues,
                               bool horizontal, bool titled, const char* name)
    : NGPWBase(parent, name)
{
    auto* main = new QGridLayout(this);
    main->setObjectName(QStringLiteral("pMainLayout"));
    main->setContentsMargins(0, 0, 0, 0);
    m_pButtonGroup = new QButtonGroup(this);
    m_pButtonGroup->setObjectName(QStringLiteral("m_pButtonGroup"));
    QWidget* holder = this;
    QBoxLayout* buttons = nullptr;
    if (titled)
    {
        // A titled group frames its buttons under the label.
        auto* box = new QWidget(this);
        box->setToolTip(ng_pw_compound::ToQ(label));
        main->addWidget(new QLabel(ng_pw_compound::ToQ(label), this), 0, 0);
        main->addWidget(box, 1, 0);
        holder = box;
        buttons =
            new QBoxLayout(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, box);
        buttons->setContentsMargins(5, 5, 5, 5);
    }
    else
    {
        // Created without a parent, because addLayout places it in the main layout; the buttons
        // then belong to this widget directly.
        buttons = new QBoxLayout(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        main->addLayout(buttons, 0, 0);
    }
    buttons->setObjectName(QStringLiteral("pButtonLayout"));
    for (int i = 0; i < itemLabels.GetNumItems(); ++i)
    {
        auto* radio = new QRadioButton(ng_pw_compound::ToQ(itemLabels[i]), holder);
        buttons->addWidget(radio);
        // Labels beyond the end of the values use their index as id: three labels with values 10
        // and 20 get 10, 20 and 2. A value of -1 cannot be used, as QButtonGroup then assigns an
        // id of its own.
        m_pButtonGroup->addButton(radio, i < itemValues.GetNumItems() ? itemValues[i] : i);
    }
    // idClicked is sent for user clicks and not for setChecked, so SetValue does not come back as
    // a change.
    connect(m_pButtonGroup, &QButtonGroup::idClicked, this,
            &NGPWRadioGroup::slotRadioButtonGroupClicked);
}

void NGPWRadioGroup::SetValue(int value)
{
    // SetUndefined may have left the group non-exclusive. It must be exclusive before a button is
    // checked, or the one checked before would stay on as well.
    m_pButtonGroup->setExclusive(true);
    if (QAbstractButton* radio = m_pButtonGroup->button(value))
    {
        const QSignalBlocker hold(radio);
        radio->setChecked(true);
    }
    m_bModified = false;
}

int NGPWRadioGroup::GetValue() const
{
    // -1 when no button is checked, as in the undefined state.
    return m_pButtonGroup->checkedId();
}

void NGPWRadioGroup::SetUndefined(bool undefined)
{
    m_bUndefined = undefined;
    if (undefined)
    {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted first. It stays off until a value is set, a button is clicked or the state is
        // defined again.
        m_pButtonGroup->setExclusive(false);
        for (QAbstractButton* radio : m_pButtonGroup->buttons())
        {
            const QSignalBlocker hold(radio);
            radio->setChecked(false);
        }
    }
    else
        m_pButtonGroup->setExclusive(true);
}

void NGPWRadioGroup::slotRadioButtonGroupClicked(int)
{
    // A click in the undefined state chose one: the group is exclusive again.
    m_pButtonGroup->setExclusive(true);
    MarkChanged();
    EmitChanged();
}

// ---- check list

NGPWCheckList::NGPWCheckList(QWidget* parent, const XJString& label, bool singleCheck,
                             const char* name)
    : NGPWBase(parent, name), m_pCheckAll(nullptr), m_pButtonClear(nullptr), m_pButtonAll(nullptr),
      m_bSingleCheck(singleCheck)
{
    Build(label);
}

NGPWCheckList::NGPWCheckList(QWidget* parent, const XJString& label, const XJStringArray& texts,
                             const XJIntArray& values, bool singleCheck, const char* name)
    : NGPWCheckList(parent, label, singleCheck, name)
{
    SetItems(texts, values);
}

NGPWCheckList::~NGPWCheckList()
{
    // Keeps the list's signals away from slotToggle while the widget is being destroyed.
    const QSignalBlocker hold(m_pListView);
    m_pListView->clear();
}

void NGPWCheckList::Build(const XJString& label)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(ng_pw_compound::ToQ(label), this), 0, 0);
    m_pListView = new QTreeWidget(this);
    m_pListView->setMinimumWidth(180);
    m_pListView->setColumnCount(1);
    m_pListView->setHeaderLabels(QStringList(QString()));
    m_pListView->header()->hide();
    m_pListView->setSortingEnabled(false);
    m_pListView->setRootIsDecorated(false);
    grid->addWidget(m_pListView, 1, 0, 1, 3);
    // A list that allows one check has no use for controls that check everything. Their pointers
    // stay null there, hence the tests in slotSelectAll.
    if (!m_bSingleCheck)
    {
        m_pCheckAll = new QCheckBox(QStringLiteral("All"), this);
        grid->addWidget(m_pCheckAll, 0, 2, Qt::AlignRight);
        m_pButtonClear = new QPushButton(QStringLiteral("Clear"), this);
        m_pButtonAll = new QPushButton(QStringLiteral("All"), this);
        grid->addWidget(m_pButtonClear, 2, 1);
        grid->addWidget(m_pButtonAll, 2, 2);
        connect(m_pCheckAll, &QCheckBox::stateChanged, this, &NGPWCheckList::slotSelectAll);
        connect(m_pButtonAll, &QPushButton::clicked, this, &NGPWCheckList::slotCheckAll);
        connect(m_pButtonClear, &QPushButton::clicked, this, &NGPWCheckList::slotUnCheckAll);
    }
    // itemChanged is sent for changes made by code as well as by the user, so code that sets check
    // states must block the list first.
    connect(m_pListView, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int) { slotToggle(item); });
}

void NGPWCheckList::SetItems(const XJStringArray& texts, const XJIntArray& values)
{
    // The values alone are compared. Pushing the same values again keeps the rows with their texts
    // and check marks, so a refresh does not wipe the user's choice.
    if (values == m_values)
        return;
    m_values = values;
    const QSignalBlocker hold(m_pListView);
    m_pListView->clear();
    for (int i = 0; i < texts.GetNumItems(); ++i)
    {
        auto* item = new QTreeWidgetItem(m_pListView, QStringList(ng_pw_compound::ToQ(texts[i])));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a check box only once a check state has been set; the flag alone is not enough.
        item->setCheckState(0, Qt::Unchecked);
        // The row carries its value, which slotToggle reports and SetChecked looks up. Rows beyond
        // the end of the values use their index.
        item->setData(0, Qt::UserRole, i < values.GetNumItems() ? values[i] : i);
    }
}

// Sets the rows that carry the value and reports nothing. Other rows are untouched even in a
// single-check list, so the caller has to clear them.
void NGPWCheckList::SetChecked(int value, bool on)
{
    const QSignalBlocker hold(m_pListView);
    for (int i = 0; i < m_pListView->topLevelItemCount(); ++i)
    {
        QTreeWidgetItem* item = m_pListView->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toInt() == value)
            item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
}

// One entry per row in list order, not by value: three rows with the second checked give 0, 1, 0.
void NGPWCheckList::GetCheckedStates(XJIntArray& states) const
{
    states = XJIntArray();
    for (int i = 0; i < m_pListView->topLevelItemCount(); ++i)
        states.Add(m_pListView->topLevelItem(i)->checkState(0) == Qt::Checked ? 1 : 0);
}

void NGPWCheckList::CheckEvery(bool on)
{
    const QSignalBlocker hold(m_pListView);
    for (int i = 0; i < m_pListView->topLevelItemCount(); ++i)
        m_pListView->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

void NGPWCheckList::slotToggle(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const bool on = item->checkState(0) == Qt::Checked;
    if (m_bSingleCheck && on)
    {
        // The other rows are cleared silently, so the receiver gets one signal for the newly
        // checked item and none for the item it replaces. Unchecking the current item skips this
        // and can leave the list with nothing checked.
        const QSignalBlocker hold(m_pListView);
        for (int i = 0; i < m_pListView->topLevelItemCount(); ++i)
            if (m_pListView->topLevelItem(i) != item)
                m_pListView->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    }
    emit signalUpdateValue(item->data(0, Qt::UserRole).toInt(), on);
}

void NGPWCheckList::slotSelectAll(int state)
{
    const bool on = state != Qt::Unchecked;
    // Switching the box off keeps the check marks and merely unlocks the list and buttons; no
    // update is sent for it.
    if (on)
        CheckEvery(true);
    m_pListView->setEnabled(!on);
    if (m_pButtonAll)
        m_pButtonAll->setEnabled(!on);
    if (m_pButtonClear)
        m_pButtonClear->setEnabled(!on);
    // The value -1 stands for all items at once, in place of one signal per row.
    if (on)
        emit signalUpdateValue(-1, true);
}

void NGPWCheckList::slotCheckAll()
{
    // Has the same effect on the rows as the "All" box but leaves the list open for further
    // changes.
    CheckEvery(true);
    emit signalUpdateValue(-1, true);
}

void NGPWCheckList::slotUnCheckAll()
{
    // CheckEvery blocks the list, so the receiver gets the one signal below instead of one for
    // each row.
    CheckEvery(false);
    emit signalUpdateValue(-1, false);
}
