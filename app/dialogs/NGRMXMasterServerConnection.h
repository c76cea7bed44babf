// The modal dialog that opens an analysis kept by a remote-visualization
// master server: connect to the server, choose a file type, browse the
// remote directories with a preview of the selected file, and open it; the
// data server the master names is then opened as the remote database.
#ifndef NGRMXMASTERSERVERCONNECTION_H
#define NGRMXMASTERSERVERCONNECTION_H

#include "NGRMXMasterServerConnection_base.h"

#include "XJOString.h"

#include <QTreeWidgetItem>

class XJRMXMasterClient;
class XJRMXMasterClientError;
class XJStringArray;
class XJUbyteArray;

// A row of the remote browser: name, size and date, and the full remote
// path. A row without a size is a directory and shows in bold.
class NGRMXQListViewItem : public QTreeWidgetItem
{
  public:
    NGRMXQListViewItem(QTreeWidget* parent, const QString& name, const QString& size,
                       const QString& date);
    NGRMXQListViewItem(QTreeWidgetItem* parent, const QString& name, const QString& size,
                       const QString& date);
    const XJString& GetPath() const { return m_sPath; }
    void SetPath(const XJString& path) { m_sPath = path; }
    QVariant data(int column, int role) const override;

  private:
    XJString m_sPath;
};

class NGRMXMasterServerConnection : public NGRMXMasterServerConnection_base
{
    Q_OBJECT

  public:
    explicit NGRMXMasterServerConnection(QWidget* parent = nullptr, const char* name = nullptr,
                                         bool modal = true);
    ~NGRMXMasterServerConnection() override;

    XJRMXMasterClient* GetClient() const { return m_pClient; }
    bool IsBusy() const { return m_bBusy; }
    // The size column's text for a file of that many bytes (a number that
    // is not one counts as 0).
    static QString FormatSize(const QString& bytes);
    // The information box of an error, given its caption and text. Tests
    // put their own stand-in in place of the box (null: the box).
    using MessageShower = void (*)(QWidget* parent, const QString& caption, const QString& text);
    static void SetMessageShower(MessageShower shower);

  public slots:
    void slotConnectButtonClicked();
    void slotRemoteAnalysisFileOpened(const XJString& host, int port);
    void slotRemoteDirectoriesReceived(const XJStringArray& entries);
    void slotRemoteClientIDAssigned(int clientID);
    void slotFilePreviewReceived(int width, int height, const XJUbyteArray& image);
    void slotFilemasksInfoReceived(const XJStringArray& masks, const XJStringArray& labels);
    void slotFileBrowserItemSelected(QTreeWidgetItem* item);
    void slotFileBrowserItemDoubleClicked(QTreeWidgetItem* item, int column);
    void slotFilemaskSelected(const QString& text);
    void slotErrorOccured(const XJRMXMasterClientError& error);
    void slotStartBusyIndicator();
    void slotStopBusyIndicator();
    void slotConnectedRMXAndDone();

  private:
    void SetNotConnected();
    void SetBusy();
    void SetIdle();
    void ReadSettings();
    void WriteSettings();

    XJRMXMasterClient* m_pClient;
    bool m_bBusy;
    bool m_bOpenPending;
    bool m_bIndicatorRunning;
};

#endif
