// The object list at the top of the property pane: the objects of the
// class shown, then those of the other classes, and which are selected.
#include "NGObjectList.h"

#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGObjectClassManager.h"
#include "NGObjectKinds.h"
#include "NGPropertiesObject.h"
#include "NGPropertiesWidget.h"
#include "XJQListDlg.h"

#include "XJOCommandHandlerBase.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace ng_object_list
{
QString ToQ(const XJString& text)
{
    return QString::fromLatin1(~text);
}

// The class's objects in display order, one entry and one item each; the
// position of the last selected one among the added items, else -1.
int AddClassObjects(const NGObjectClass* objectClass, NGObjectTypeAndIDPtrArray& entries,
                    QComboBox* combo, const XJString& parentName)
{
    XJIntArray order;
    objectClass->GetDisplayOrder(order);
    const XJString prefix = NGObjectKindPrefix(objectClass->GetTypeID());
    int lastSelected = -1;
    for (int k = 0; k < order.GetNumItems(); ++k)
    {
        const int index = order[k];
        const NGPropertiesObject* object = objectClass->GetPropertiesObject(index);
        if (!object)
            continue;
        entries.push_back(std::make_unique<NGObjectTypeAndID>(
            objectClass->GetTypeID(), object->GetID(), object->GetName(), parentName));
        if (objectClass->IsObjectSelected(index))
            lastSelected = combo->count();
        combo->addItem(ToQ(prefix + " " + object->GetName()));
    }
    return lastSelected;
}

// The name of the plot whose curves the class holds; blank when the class
// is no plot's or the manager has no such plot.
XJString PlotOfCurves(NGObjectClassManager* manager, const NGObjectClass* curves)
{
    NGObjectClass* plots =
        manager && curves && curves->GetTypeID() == NGObjectTypeAndID::kCurve
            ? manager->FindByType(NGObjectTypeAndID::kPlot)
            : nullptr;
    for (int i = 0; plots && i < plots->GetNumPropertiesObjects(); ++i)
        if (plots->GetPropertiesObject(i)->GetChildObjectClass() == curves)
            return plots->GetPropertiesObject(i)->GetName();
    return XJString("");
}
} // namespace ng_object_list

void NGPropertiesWidget::FillObjectList()
{
    // The class shown only while its manager holds it.
    ShownClass();
    FillObjectListFrom(GetObjectClassManager());
}

void NGPropertiesWidget::FillObjectListFrom(NGObjectClassManager* manager)
{
    using namespace ng_object_list;
    if (QLineEdit* field = m_pCombo->lineEdit())
        field->removeEventFilter(this);
    const QSignalBlocker hold(m_pCombo);
    m_pCombo->clear();
    m_pCombo->setEditable(false);
    m_entries.clear();
    int lastSelected = -1;
    // A curve's entry names its plot wherever it stands: choosing it
    // selects the curve in that plot.
    if (m_pObjectClass)
        lastSelected = AddClassObjects(m_pObjectClass, m_entries, m_pCombo,
                                       PlotOfCurves(manager, m_pObjectClass));
    if (manager)
    {
        if (m_pObjectClass)
        {
            m_entries.push_back(std::make_unique<NGObjectTypeAndID>(NGObjectTypeAndID::kSeparator,
                                                                    -1, XJString("---")));
            m_pCombo->addItem(QStringLiteral("---"));
        }
        for (int c = 0; c < manager->GetNumObjectClasses(); ++c)
        {
            NGObjectClass* other = manager->GetObjectClass(c);
            if (!other || other == m_pObjectClass)
                continue;
            if (other->GetTypeID() != NGObjectTypeAndID::kPlot)
            {
                AddClassObjects(other, m_entries, m_pCombo, XJString(""));
                continue;
            }
            XJIntArray order;
            other->GetDisplayOrder(order);
            for (int k = 0; k < order.GetNumItems(); ++k)
            {
                NGPropertiesObject* plot = other->GetPropertiesObject(order[k]);
                if (!plot)
                    continue;
                m_entries.push_back(std::make_unique<NGObjectTypeAndID>(
                    NGObjectTypeAndID::kPlot, plot->GetID(), plot->GetName()));
                m_pCombo->addItem(ToQ(XJString("Plot: ") + plot->GetName()));
                const NGObjectClass* curves = plot->GetChildObjectClass();
                for (int i = 0; curves && i < curves->GetNumPropertiesObjects(); ++i)
                {
                    const NGPropertiesObject* curve = curves->GetPropertiesObject(i);
                    m_entries.push_back(std::make_unique<NGObjectTypeAndID>(
                        NGObjectTypeAndID::kCurve, curve->GetID(), curve->GetName(),
                        plot->GetName()));
                    m_pCombo->addItem(ToQ(XJString("  ") + curve->GetName()));
                }
            }
        }
    }
    const int selected = m_pObjectClass ? m_pObjectClass->GetNumSelectedObjects() : 0;
    if (m_pObjectClass && selected == 1 && lastSelected >= 0)
    {
        m_pCombo->setCurrentIndex(lastSelected);
        return;
    }
    // Several or none: a read-only text in place of an item.
    QString text = tr("- none -");
    if (m_pObjectClass && selected > 0)
        text = ToQ(NGObjectKindPrefix(m_pObjectClass->GetTypeID())) +
               (selected == m_pObjectClass->GetNumPropertiesObjects() ? tr("- all -")
                                                                      : tr("- multiple -")) +
               QStringLiteral(" ");
    m_pCombo->setEditable(true);
    m_pCombo->lineEdit()->setReadOnly(true);
    m_pCombo->setCurrentIndex(-1);
    m_pCombo->lineEdit()->setText(text);
    m_pCombo->lineEdit()->installEventFilter(this);
}

bool NGPropertiesWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (m_pCombo->isEditable() && watched == m_pCombo->lineEdit())
    {
        // The read-only text opens the list as the box itself would. The
        // list opens when the click is complete: opened at the press, it
        // would take the release that follows for a click outside itself
        // and close at once (the box guards only its own presses so).
        if (event->type() == QEvent::MouseButtonPress)
        {
            m_bTextPressed = true;
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease)
        {
            const bool pressed = m_bTextPressed;
            m_bTextPressed = false;
            QAbstractItemView* list = m_pCombo->view();
            if (pressed && list && !list->isVisible())
                m_pCombo->showPopup();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void NGPropertiesWidget::slotComboBoxItemActivated(int index)
{
    if (m_pCombo->isEditable())
    {
        if (QLineEdit* field = m_pCombo->lineEdit())
            field->removeEventFilter(this);
        m_pCombo->setEditable(false);
    }
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return;
    const NGObjectTypeAndID entry = *m_entries[static_cast<size_t>(index)];
    if (entry.m_iClassType == NGObjectTypeAndID::kSeparator)
    {
        FillObjectList();
        return;
    }
    NGObjectClassManager* manager = GetObjectClassManager();
    if (!manager)
        return;
    NGObjectClass* target = nullptr;
    if (entry.m_iClassType == NGObjectTypeAndID::kCurve)
    {
        if (entry.m_parentName.IsBlank())
            return;
        if (XJCommandHandlerBase* handler = NGGetCommandHandlerBase())
        {
            XJString line = XJString::Format("plot activate \"%s\"", ~entry.m_parentName);
            handler->ExecuteCommandLine(line);
        }
        // The active plot's curve class.
        if (NGObjectClass* plots = manager->FindByType(NGObjectTypeAndID::kPlot))
        {
            const int at = plots->FindObjectIndexByName(entry.m_parentName);
            if (NGPropertiesObject* plot = plots->GetPropertiesObject(at))
                target = plot->GetChildObjectClass();
        }
    }
    else
        target = manager->FindByType(entry.m_iClassType);
    if (!target)
        return;
    target->SelectObjectByID(entry.m_iObjectID, false);
    RefreshInfoTab();
}

bool NGPropertiesWidget::RunSelectDialog(const XJString& title, const XJStringArray& names,
                                         const XJIntArray& ids, bool single, XJIntArray& chosen)
{
    // The engine's list dialog: by id, with Clear when several may be
    // chosen, and a double click that takes the item at once.
    XJQListDlg dialog(this, title, XJString(""), single ? XJQListDlg::Single : XJQListDlg::Multi);
    dialog.SetItems(names, ids);
    XJIntArray selected;
    if (m_pObjectClass)
        for (int i = 0; i < ids.GetNumItems(); ++i)
        {
            const int index = m_pObjectClass->FindPropertiesObjectIndex(ids[i]);
            if (index >= 0 && m_pObjectClass->IsObjectSelected(index))
                selected.Add(ids[i]);
        }
    dialog.SelectIds(selected);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosen = XJIntArray();
    dialog.GetSelectedIds(chosen);
    return true;
}

void NGPropertiesWidget::slotSelectMultipleObjectsDlg()
{
    if (!ShownClass())
    {
        Beep();
        return;
    }
    XJIntArray order;
    m_pObjectClass->GetDisplayOrder(order);
    XJStringArray names;
    XJIntArray ids;
    for (int k = 0; k < order.GetNumItems(); ++k)
        if (const NGPropertiesObject* object = m_pObjectClass->GetPropertiesObject(order[k]))
        {
            names.Add(object->GetName());
            ids.Add(object->GetID());
        }
    const bool single = m_pObjectClass->IsSingleSelection();
    XJIntArray chosen;
    if (!RunSelectDialog(XJString(single ? "Select object" : "Select objects"), names, ids, single,
                         chosen))
        return;
    m_pObjectClass->SetSelectedObjectIDs(chosen);
}

void NGPropertiesWidget::slotSelectAllObjects()
{
    if (!ShownClass() || m_pObjectClass->IsSingleSelection())
    {
        Beep();
        return;
    }
    m_pObjectClass->SelectObjectsByID(nullptr, false);
}
