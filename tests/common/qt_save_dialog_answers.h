// Answering the windows a save through a file dialog brings up, as a user
// would: the file dialog is given a name (and the filter that holds an
// extension, when one is given); each question whether to replace a file
// is recorded and answered with the next answer, and the file dialog that
// comes again after a No is cancelled. Other modal windows are handed to a
// function of the test's own.
#pragma once

#include "qt_file_dialog_answer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace corvex_test
{

class SaveDialogAnswers
{
  public:
    SaveDialogAnswers(const std::string& path, const QString& extension, std::vector<bool> replies,
                      std::function<void(QWidget*)> other = nullptr)
        : m_path(path), m_extension(extension), m_replies(std::move(replies)),
          m_other(std::move(other))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this]() { Step(); });
        m_timer.start(10);
    }

    QStringList questions;

  private:
    void Step()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // Each window is acted on once each time it comes to the top; every
        // action is queued, as the window's own event loop must run it.
        if (!modal || modal == m_handled)
            return;
        m_handled = modal;
        if (auto* box = qobject_cast<QMessageBox*>(modal))
        {
            questions << box->text();
            const bool yes = !m_replies.empty() && m_replies.front();
            if (!m_replies.empty())
                m_replies.erase(m_replies.begin());
            m_cancelNext = !yes;
            QMetaObject::invokeMethod(box->button(yes ? QMessageBox::Yes : QMessageBox::No),
                                      "click", Qt::QueuedConnection);
        }
        else if (auto* dialog = qobject_cast<QFileDialog*>(modal))
        {
            if (m_cancelNext)
            {
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
                return;
            }
            for (const QString& filter : dialog->nameFilters())
                if (!m_extension.isEmpty() && filter.contains(QStringLiteral("*") + m_extension))
                    dialog->selectNameFilter(filter);
            SelectFileInDialog(dialog, QString::fromStdString(m_path));
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        }
        else if (m_other)
            m_other(modal);
    }

    std::string m_path;
    QString m_extension;
    std::vector<bool> m_replies;
    std::function<void(QWidget*)> m_other;
    QTimer m_timer;
    QWidget* m_handled = nullptr;
    bool m_cancelNext = false;
};

} // namespace corvex_test
