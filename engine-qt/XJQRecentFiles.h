// The File menu's pieces: the open dialog with its "Open As" choice of
// reading interface, and the recent-file lists kept in the settings and
// shown as numbered menu items.
#pragma once

#include "XJOIdArrays.h"
#include "XJORecentFiles.h"
#include "XJOString.h"

#include <QFileDialog>

class QComboBox;
class QMenu;
class QObject;
class XJDataInterfaceDirectory;

class XJQInterfaceFileDialog : public QFileDialog
{
    Q_OBJECT
  public:
    // Null directory: the engine data manager's.
    XJQInterfaceFileDialog(const QString& dirName, const QString& filter, QWidget* parent,
                           const char* name = nullptr, bool modal = true,
                           const XJDataInterfaceDirectory* directory = nullptr);
    explicit XJQInterfaceFileDialog(QWidget* parent = nullptr, const char* name = nullptr,
                                    bool modal = true,
                                    const XJDataInterfaceDirectory* directory = nullptr);

    int GetSelectedInterfaceId() const;
    QComboBox* GetInterfaceCombo() const { return m_pCombo; }
    // The accepted choice: false, outputs unchanged, for a blank selection.
    bool TakeSelection(XJString* fileName, int* interfaceId) const;

    static XJString BuildFileFilter(const XJDataInterfaceDirectory* directory = nullptr);
    // False, outputs unchanged, when cancelled or nothing was chosen.
    static bool GetOpenFileName(XJString* fileName, int* interfaceId, const XJString& filter,
                                const XJString& directory, const XJString& caption,
                                QWidget* parent);

  private:
    void SetUp(const XJDataInterfaceDirectory* directory);

    QComboBox* m_pCombo = nullptr;
    XJIdNameArray m_interfaces;
};

class XJQRecentFileList : public XJRecentFileList
{
  public:
    XJQRecentFileList(int maxCount, int displayLength);
    ~XJQRecentFileList() override;

    void SetPlaceholderId(int id) { m_iPlaceholderId = id; }
    int FindMenuItem(int menuItemId) const;
    void Load(const XJString& group);
    void Save(const XJString& group);
    // Menu item ids are the ints in the items' data(); member is a slot
    // taking that id, written as with SLOT().
    void UpdateMenu(QMenu* menu, QObject* receiver, const char* member);

  private:
    int m_iPlaceholderId;
    XJIntArray m_menuItemIds;
};
