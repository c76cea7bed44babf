/*
 * Builds the derived curve dialog and turns its selections into a new curve. The base class lays
 * out the widgets and sets their texts; the derived class fills both lists from the plot and
 * connects the signals. A change of selection or operator ends in UpdateButtons, which decides
 * what can be pressed. Create collects the selected curves, has NGComputeDerivedCurve work out the
 * points and hands the result to the command handler's curve module. The row of a list item is the
 * curve's index in the plot, and the index of an operator button is the operator's value.
 */
#include "NGDerivedCurveDialog.h"

#include "NGCommandHandler.h"
#include "NGDerivedCurveEvaluators.h"
#include "NGGlobals.h"
#include "NGPOCurve.h"
#include "NGPOPlot.h"

#include "XJONumericArrays.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cassert>

NGDerivedCurveDialog_base::NGDerivedCurveDialog_base(QWidget* parent, const char* name, bool modal,
                                                     Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // A null or empty name falls back to the class name, so the object name is never empty.
    setObjectName(QString::fromLatin1(name && *name ? name : "NGDerivedCurveDialog_base"));
    setModal(modal);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);
    auto button = [this](const char* objectName, bool toggle)
    {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(objectName));
        b->setCheckable(toggle);
        // Push buttons in a QDialog are auto-default unless told otherwise, and would take over
        // the Enter key when focused. Turning this off leaves Enter to Create, which is made the
        // default below.
        b->setAutoDefault(false);
        return b;
    };

    auto* nameRow = new QHBoxLayout;
    m_pLabelName = new QLabel(this);
    m_pLabelName->setObjectName(QStringLiteral("m_pLabelName"));
    m_pLineEditName = new QLineEdit(this);
    m_pLineEditName->setObjectName(QStringLiteral("m_pLineEditName"));
    m_pLabelName->setBuddy(m_pLineEditName);
    nameRow->addWidget(m_pLabelName);
    nameRow->addWidget(m_pLineEditName);
    grid->addLayout(nameRow, 0, 0, 1, 3);

    auto* left = new QVBoxLayout;
    m_pListBoxCurvesLeft = new QListWidget(this);
    m_pListBoxCurvesLeft->setObjectName(QStringLiteral("m_pListBoxCurvesLeft"));
    left->addWidget(m_pListBoxCurvesLeft);
    auto* leftButtons = new QGridLayout;
    m_pButtonAdd = button("m_pButtonAdd", true);
    m_pButtonAverage = button("m_pButtonAverage", true);
    m_pButtonMinimum = button("m_pButtonMinimum", true);
    m_pButtonMaximum = button("m_pButtonMaximum", true);
    leftButtons->addWidget(m_pButtonAdd, 0, 0);
    leftButtons->addWidget(m_pButtonAverage, 0, 1);
    leftButtons->addWidget(m_pButtonMinimum, 1, 0);
    leftButtons->addWidget(m_pButtonMaximum, 1, 1);
    left->addLayout(leftButtons);
    // The left column and the right list both span grid rows 1 and 2. The middle buttons take row
    // 1, and the spacer in row 2 absorbs the spare height, so these buttons stay at the top.
    grid->addLayout(left, 1, 0, 2, 1);

    auto* middle = new QVBoxLayout;
    m_pButtonSubtract = button("m_pButtonSubtract", true);
    m_pButtonMultiply = button("m_pButtonMultiply", true);
    m_pButtonDivide = button("m_pButtonDivide", true);
    middle->addWidget(m_pButtonSubtract);
    middle->addWidget(m_pButtonMultiply);
    middle->addWidget(m_pButtonDivide);
    grid->addLayout(middle, 1, 1);
    grid->addItem(new QSpacerItem(20, 120, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);

    m_pListBoxCurvesRight = new QListWidget(this);
    m_pListBoxCurvesRight->setObjectName(QStringLiteral("m_pListBoxCurvesRight"));
    grid->addWidget(m_pListBoxCurvesRight, 1, 2, 2, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pButtonCreate = button("m_pButtonCreate", false);
    m_pButtonCreate->setDefault(true);
    m_pButtonCancel = button("m_pButtonCancel", false);
    bottom->addWidget(m_pButtonCreate);
    bottom->addWidget(m_pButtonCancel);
    grid->addLayout(bottom, 3, 0, 1, 3);

    // Each call puts its second widget right after its first, so the calls have to run in chain
    // order.
    setTabOrder(m_pLineEditName, m_pListBoxCurvesLeft);
    setTabOrder(m_pListBoxCurvesLeft, m_pButtonAdd);
    setTabOrder(m_pButtonAdd, m_pButtonAverage);
    setTabOrder(m_pButtonAverage, m_pButtonMinimum);
    setTabOrder(m_pButtonMinimum, m_pButtonMaximum);
    setTabOrder(m_pButtonMaximum, m_pButtonSubtract);
    setTabOrder(m_pButtonSubtract, m_pButtonMultiply);
    setTabOrder(m_pButtonMultiply, m_pButtonDivide);
    setTabOrder(m_pButtonDivide, m_pListBoxCurvesRight);
    setTabOrder(m_pListBoxCurvesRight, m_pButtonCreate);
    setTabOrder(m_pButtonCreate, m_pButtonCancel);
    // The texts are set before the resize because minimumSizeHint depends on them. Called from a
    // constructor, this runs the base version even if a derived class overrides it.
    languageChange();
    resize(QSize(510, 359).expandedTo(minimumSizeHint()));
}

// Besides the texts, this resets both lists to a single placeholder item, so it has to run before
// the lists are filled with curves.
void NGDerivedCurveDialog_base::languageChange()
{
    setWindowTitle(tr("Create Derived Curve"));
    m_pLabelName->setText(tr("&Name:"));
    m_pListBoxCurvesLeft->clear();
    m_pListBoxCurvesLeft->addItem(tr("New Item"));
    m_pButtonAdd->setText(tr("&Add"));
    m_pButtonAverage->setText(tr("A&verage"));
    m_pButtonMinimum->setText(tr("M&inimum"));
    m_pButtonMaximum->setText(tr("Ma&ximum"));
    m_pButtonSubtract->setText(tr("&Subtract"));
    m_pButtonMultiply->setText(tr("&Multiply"));
    m_pButtonDivide->setText(tr("&Divide"));
    m_pListBoxCurvesRight->clear();
    m_pListBoxCurvesRight->addItem(tr("New Item"));
    m_pButtonCreate->setText(tr("Crea&te"));
    m_pButtonCancel->setText(tr("&Cancel"));
}

NGDerivedCurveDialog::NGDerivedCurveDialog(NGPOPlot* plot, QWidget* parent, const char* name,
                                           bool modal, Qt::WindowFlags flags)
    : NGDerivedCurveDialog_base(parent, name, modal, flags), m_pPlot(plot)
{
    connect(m_pListBoxCurvesLeft, &QListWidget::itemSelectionChanged, this,
            &NGDerivedCurveDialog::SlotHandleSelectionChange);
    connect(m_pListBoxCurvesRight, &QListWidget::itemSelectionChanged, this,
            &NGDerivedCurveDialog::SlotHandleSelectionChange);
    for (int i = 0; i < 7; ++i)
        connect(GetOperatorButton(i), &QPushButton::toggled, this,
                &NGDerivedCurveDialog::SlotHandleOperatorButtonToggle);
    connect(m_pButtonCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_pButtonCreate, &QPushButton::clicked, this, &NGDerivedCurveDialog::SlotCreate);
    if (m_pPlot)
        InitFromPlot();
    else
    {
        // Nothing to derive from: nothing can be created.
        m_pListBoxCurvesLeft->clear();
        // The base constructor left a placeholder item in each list, which must not show up as a
        // curve.
        m_pListBoxCurvesRight->clear();
        for (int i = 0; i < 7; ++i)
            GetOperatorButton(i)->setEnabled(false);
        m_pButtonCreate->setEnabled(false);
    }
}

// The order is a contract: SlotCreate casts the index to NGDerivedCurveOperator, and UpdateButtons
// treats 0 to 3 as the operators on left curves alone and 4 to 6 as those needing both sides. Any
// other index gives null.
QPushButton* NGDerivedCurveDialog::GetOperatorButton(int index) const
{
    QPushButton* const buttons[7] = {m_pButtonAdd,     m_pButtonAverage,  m_pButtonMinimum,
                                     m_pButtonMaximum, m_pButtonSubtract, m_pButtonMultiply,
                                     m_pButtonDivide};
    return index >= 0 && index < 7 ? buttons[index] : nullptr;
}

// Nothing is selected yet, so the operators and Create start disabled; the first selection change
// goes through UpdateButtons. Needs a plot, as FillCurveList uses it unchecked.
void NGDerivedCurveDialog::InitFromPlot()
{
    FillCurveList(m_pListBoxCurvesLeft);
    FillCurveList(m_pListBoxCurvesRight);
    for (int i = 0; i < 7; ++i)
        GetOperatorButton(i)->setEnabled(false);
    m_pButtonCreate->setEnabled(false);
    m_pLineEditName->setText(QStringLiteral("NewCurve"));
}

void NGDerivedCurveDialog::FillCurveList(QListWidget* list)
{
    assert(list && "FillCurveList: list");
    // Keeps clearing and filling from reaching the selection slot.
    const QSignalBlocker blocker(list);
    list->clear();
    for (int i = 0; i < m_pPlot->GetNumCurves(); ++i)
    {
        const NGPOCurve* curve = m_pPlot->GetCurve(i);
        // A null curve still gets a row, with empty text, so that later rows keep matching their
        // curve index.
        list->addItem(QString::fromUtf8(curve ? ~curve->GetName() : ""));
    }
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

namespace ng_derived_curve_dialog
{
// Turns selected rows back into curves by index, skipping null ones. The sources point at the
// curves' own value arrays, so the plot and its curves must outlive their use. A null plot gives
// an empty result.
std::vector<NGDerivedCurveSource> Selected(const QListWidget* list, const NGPOPlot* plot)
{
    std::vector<NGDerivedCurveSource> curves;
    for (int row = 0; plot && row < list->count(); ++row)
        if (list->item(row)->isSelected())
            if (const NGPOCurve* curve = plot->GetCurve(row))
                curves.push_back({curve->GetName(), &curve->GetXValues(), &curve->GetYValues()});
    return curves;
}

int SelectedCount(const QListWidget* list)
{
    int n = 0;
    for (int row = 0; row < list->count(); ++row)
        n += list->item(row)->isSelected() ? 1 : 0;
    return n;
}
} // namespace ng_derived_curve_dialog

bool NGDerivedCurveDialog::IsAnyOperatorOn() const
{
    for (int i = 0; i < 7; ++i)
        if (GetOperatorButton(i)->isChecked())
            return true;
    return false;
}

// Two left curves and none on the right enable the first four operators; one on each side enables
// the last three. Create needs a checked operator as well as one of these selections.
void NGDerivedCurveDialog::UpdateButtons()
{
    const int l = ng_derived_curve_dialog::SelectedCount(m_pListBoxCurvesLeft);
    const int r = ng_derived_curve_dialog::SelectedCount(m_pListBoxCurvesRight);
    for (int i = 0; i < 4; ++i)
        GetOperatorButton(i)->setEnabled(l > 1);
    for (int i = 4; i < 7; ++i)
        GetOperatorButton(i)->setEnabled(l >= 1 && r >= 1);
    m_pButtonCreate->setEnabled(IsAnyOperatorOn() && ((l >= 1 && r >= 1) || l > 1));
}

void NGDerivedCurveDialog::SlotHandleSelectionChange()
{
    UpdateButtons();
}

// Makes the checkable buttons exclusive while still allowing none to be on, since clicking the
// checked button just releases it.
void NGDerivedCurveDialog::SlotHandleOperatorButtonToggle(bool on)
{
    if (on)
    {
        QObject* from = sender();
        for (int i = 0; i < 7; ++i)
        {
            QPushButton* b = GetOperatorButton(i);
            // Without the blocker, unchecking a button would emit toggled and enter this slot
            // again for each one released.
            const QSignalBlocker blocker(b);
            if (b != from)
                b->setChecked(false);
        }
    }
    UpdateButtons();
}

// Takes the lowest checked operator; op stays -1 if there is none. The dialog closes whatever the
// outcome: a computed curve is added under the typed name, a failure is reported if it came with a
// message, and without an operator, plot or handler nothing else happens.
void NGDerivedCurveDialog::SlotCreate()
{
    int op = -1;
    for (int i = 0; i < 7 && op < 0; ++i)
        if (GetOperatorButton(i)->isChecked())
            op = i;
    NGCommandHandler* handler = NGGetCommandHandler();
    if (op >= 0 && m_pPlot && handler)
    {
        using ng_derived_curve_dialog::Selected;
        XJFloatArray x, y;
        XJString message("");
        if (NGComputeDerivedCurve(static_cast<NGDerivedCurveOperator>(op),
                                  Selected(m_pListBoxCurvesLeft, m_pPlot),
                                  Selected(m_pListBoxCurvesRight, m_pPlot), x, y, &message))
            handler->GetCurveModule().AddDerived(
                XJString(m_pLineEditName->text().toUtf8().constData()), x, y);
        else if (!message.IsEmpty())
            handler->GetCurveModule().ReportError("%s", ~message);
    }
    close();
}
