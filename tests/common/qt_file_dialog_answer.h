// Answering a shown file dialog the way a user typing a name would.
#pragma once

#include <QFileDialog>
#include <QString>
#include <QWidget>

namespace corvex_test
{

// A shown dialog leaves its name field alone while that field has the
// focus, and whether it has it yet depends on the window system's timing:
// without dropping the focus first the file chosen was sometimes the one
// the dialog proposed.
inline void SelectFileInDialog(QFileDialog* dialog, const QString& file)
{
    if (QWidget* focused = dialog->focusWidget())
        focused->clearFocus();
    dialog->selectFile(file);
}

} // namespace corvex_test
