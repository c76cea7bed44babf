// The generated form of the visualization-server connection dialog:
// widgets, layout and texts only; the dialog that derives from it connects
// the Connect button, the file types and the browser.
#ifndef NGRMXMASTERSERVERCONNECTION_BASE_H
#define NGRMXMASTERSERVERCONNECTION_BASE_H

#include "ui_NGRMXMasterServerConnection_base.h"

#include <QDialog>

class NGRMXMasterServerConnection_base : public QDialog,
                                         public Ui::NGRMXMasterServerConnection_base
{
    Q_OBJECT

  public:
    explicit NGRMXMasterServerConnection_base(QWidget* parent = nullptr,
                                              const char* name = nullptr, bool modal = false,
                                              Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGRMXMasterServerConnection_base() override;

  protected slots:
    virtual void languageChange();
};

#endif
