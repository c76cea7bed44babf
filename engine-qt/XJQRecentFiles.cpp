#include "XJQRecentFiles.h"

#include "XJOAPIHelpers.h"
#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJOPath.h"
#include "XJOStringArray.h"
#include "XJOGlobals.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMetaMethod>
#include <QSettings>
#include <QSpacerItem>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace xjq_recent_files
{
const XJDataInterfaceDirectory* Directory(const XJDataInterfaceDirectory* directory)
{
    if (directory)
        return directory;
    const XJDataManager* manager = XJAPIGetDataManager();
    return manager ? manager->GetInterfaceDirectory() : nullptr;
}

QString ToQ(const XJString& text)
{
    return QString::fromLatin1(~text);
}

// Menu item ids are handed out once per process.
int g_nextMenuId = 1;

QString Key(const XJString& group, int position)
{
    return QString::fromLatin1(~XJString::Format("%s/MRUFile%d", ~group, position));
}
} // namespace xjq_recent_files

XJQInterfaceFileDialog::XJQInterfaceFileDialog(const QString& dirName, const QString& filter,
                                               QWidget* parent, const char* name, bool modal,
                                               const XJDataInterfaceDirectory* directory)
    : QFileDialog(parent, QString(), dirName, filter)
{
    if (name)
        setObjectName(QLatin1String(name));
    setModal(modal);
    SetUp(directory);
}

XJQInterfaceFileDialog::XJQInterfaceFileDialog(QWidget* parent, const char* name, bool modal,
                                               const XJDataInterfaceDirectory* directory)
    : QFileDialog(parent)
{
    if (name)
        setObjectName(QLatin1String(name));
    setModal(modal);
    SetUp(directory);
}

void XJQInterfaceFileDialog::SetUp(const XJDataInterfaceDirectory* directory)
{
    // The extra row needs Qt's own dialog: a native one has no layout to
    // extend.
    setOption(QFileDialog::DontUseNativeDialog, true);
    auto* container = new QWidget(this);
    auto* row = new QHBoxLayout(container);
    row->setContentsMargins(0, 0, 0, 0);
    m_pCombo = new QComboBox(container);
    row->addWidget(m_pCombo);
    row->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* label = new QLabel(QStringLiteral("Open &As: "), this);
    label->setBuddy(m_pCombo);
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
    {
        const int at = grid->rowCount();
        grid->addWidget(label, at, 0);
        grid->addWidget(container, at, 1);
    }

    std::vector<std::pair<int, XJString>> found;
    if (const XJDataInterfaceDirectory* dir = xjq_recent_files::Directory(directory))
    {
        for (int i = 0; i < dir->GetNumInterfaces(); ++i)
        {
            const XJDataInterface* prototype = dir->GetInterface(i);
            if (prototype)
                found.emplace_back(prototype->GetKindID(),
                                   prototype->GetInterfaceInfo().m_sDescription);
        }
    }
    // By description, unless the kind ids already run in ascending order:
    // then the registration order stands.
    const bool ascending = std::is_sorted(
        found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (!ascending)
        std::stable_sort(found.begin(), found.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    m_interfaces.Free();
    m_interfaces.Add(0, "Auto");
    for (const auto& entry : found)
        m_interfaces.Add(entry.first, entry.second);
    for (int i = 0; i < m_interfaces.GetNumItems(); ++i)
        m_pCombo->addItem(xjq_recent_files::ToQ(*m_interfaces.GetName(i)));
    m_pCombo->setCurrentIndex(0);
}

int XJQInterfaceFileDialog::GetSelectedInterfaceId() const
{
    const int index = m_pCombo->currentIndex();
    if (index < 0 || index >= m_interfaces.GetNumItems())
        return 0;
    return m_interfaces.GetId(index);
}

bool XJQInterfaceFileDialog::TakeSelection(XJString* fileName, int* interfaceId) const
{
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return false;
    const QString chosen = files.first().trimmed();
    // This Qt reports a blank selection as the dialog's folder.
    if (chosen.isEmpty() || QFileInfo(chosen).isDir())
        return false;
    if (fileName)
        *fileName = XJFileToUnixPath(XJString(chosen.toLocal8Bit().constData()));
    if (interfaceId)
        *interfaceId = GetSelectedInterfaceId();
    return true;
}

XJString XJQInterfaceFileDialog::BuildFileFilter(const XJDataInterfaceDirectory* directory)
{
    XJString filter("All Files (*.*)");
    const XJDataInterfaceDirectory* dir = xjq_recent_files::Directory(directory);
    if (!dir)
        return filter;
    for (int i = 0; i < dir->GetNumInterfaces(); ++i)
    {
        const XJDataInterface* prototype = dir->GetInterface(i);
        if (!prototype)
            continue;
        const XJDataInterfaceInfo info = prototype->GetInterfaceInfo();
        XJString entry = info.m_sDescription + " (" + info.m_sFileFilter + ")";
        entry.ReplaceChar(';', ' ');
        filter += ";;";
        filter += entry;
    }
    return filter;
}

bool XJQInterfaceFileDialog::GetOpenFileName(XJString* fileName, int* interfaceId,
                                             const XJString& filter, const XJString& directory,
                                             const XJString& caption, QWidget* parent)
{
    XJQInterfaceFileDialog dialog(xjq_recent_files::ToQ(directory), xjq_recent_files::ToQ(filter),
                                  parent, nullptr, false);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setWindowTitle(xjq_recent_files::ToQ(caption));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return dialog.TakeSelection(fileName, interfaceId);
}

XJQRecentFileList::XJQRecentFileList(int maxCount, int displayLength)
    : XJRecentFileList(maxCount, displayLength), m_iPlaceholderId(INT_MAX)
{
}

XJQRecentFileList::~XJQRecentFileList() = default;

int XJQRecentFileList::FindMenuItem(int menuItemId) const
{
    for (int i = 0; i < m_files.GetNumItems(); ++i)
        if (m_files.GetId(i) == menuItemId)
            return i;
    return -1;
}

void XJQRecentFileList::Load(const XJString& group)
{
    QSettings settings;
    for (int n = m_iMaxCount; n >= 1; --n)
    {
        const QString key = xjq_recent_files::Key(group, n);
        if (settings.contains(key))
            AddFile(XJString(settings.value(key).toString().toLocal8Bit().constData()));
    }
}

void XJQRecentFileList::Save(const XJString& group)
{
    QSettings settings;
    for (int i = 0; i < m_files.GetNumItems(); ++i)
        settings.setValue(xjq_recent_files::Key(group, i + 1),
                          QString::fromLocal8Bit(~*m_files.GetName(i)));
}

namespace xjq_recent_files
{
QAction* FindItem(QMenu* menu, int id)
{
    for (QAction* action : menu->actions())
    {
        bool ok = false;
        if (action->data().toInt(&ok) == id && ok)
            return action;
    }
    return nullptr;
}
} // namespace xjq_recent_files

void XJQRecentFileList::UpdateMenu(QMenu* menu, QObject* receiver, const char* member)
{
    using xjq_recent_files::FindItem;
    if (!menu)
        return;
    int smallest = INT_MAX;
    for (int i = 0; i < m_menuItemIds.GetNumItems(); ++i)
    {
        if (QAction* item = FindItem(menu, m_menuItemIds[i]))
        {
            smallest = std::min(smallest, static_cast<int>(menu->actions().indexOf(item)));
            menu->removeAction(item);
            delete item;
        }
    }
    m_menuItemIds.Free();
    int at;
    if (m_iPlaceholderId == INT_MAX)
        at = smallest == INT_MAX ? menu->actions().size() : smallest;
    else
    {
        QAction* placeholder = FindItem(menu, m_iPlaceholderId);
        if (placeholder)
        {
            smallest = std::min(smallest, static_cast<int>(menu->actions().indexOf(placeholder)));
            menu->removeAction(placeholder);
            delete placeholder;
        }
        else if (smallest == INT_MAX)
            return;
        at = smallest;
    }

    // The slot is looked up once; a member the receiver lacks connects
    // nothing but the items still appear.
    QMetaMethod slot;
    if (receiver && member && *member)
    {
        const QByteArray signature = QMetaObject::normalizedSignature(member + 1);
        const int index = receiver->metaObject()->indexOfMethod(signature.constData());
        if (index >= 0)
            slot = receiver->metaObject()->method(index);
    }
    auto insert = [&](const QString& text, int index)
    {
        QAction* before = index < menu->actions().size() ? menu->actions()[index] : nullptr;
        auto* action = new QAction(text, menu);
        const int id = xjq_recent_files::g_nextMenuId++;
        action->setData(id);
        menu->insertAction(before, action);
        return action;
    };
    const int n = m_files.GetNumItems();
    for (int i = 0; i < n; ++i)
    {
        QString prefix;
        if (i < 9)
            prefix = QString::asprintf("&%d ", i + 1);
        else if (i == 9)
            prefix = QStringLiteral("1&0 ");
        QAction* action =
            insert(prefix + xjq_recent_files::ToQ(GetDisplayName(i, XJString(""))), at + i);
        const int id = action->data().toInt();
        if (slot.isValid())
            QObject::connect(action, &QAction::triggered, receiver,
                             [receiver, slot, id] { slot.invoke(receiver, Q_ARG(int, id)); });
        m_files.SetId(i, id);
        m_menuItemIds.Add(id);
    }
    if (n == 0 && m_iPlaceholderId != INT_MAX)
    {
        QAction* action = insert(QStringLiteral("Recent File"), at);
        m_iPlaceholderId = action->data().toInt();
        action->setEnabled(false);
    }
}
