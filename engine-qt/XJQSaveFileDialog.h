// The file dialog for a file about to be written. A dialog that completes
// the name chosen (adds the extension of the filter, say) asks whether to
// replace a file about the completed name, the one it writes, rather than
// leaving the question to the file dialog, which only knows the name typed.
#ifndef XJQSAVEFILEDIALOG_H
#define XJQSAVEFILEDIALOG_H

#include <QString>

#include <functional>

class QWidget;
class XJString;

// The name written for the name chosen in the file dialog and the filter
// selected there.
typedef std::function<QString(const QString& chosen, const QString& filter)> XJQCompleteFileName;

// Shows the file dialog (with the object name given, when there is one)
// until a name is chosen whose completed form either does not exist or may
// be replaced: the question, Yes or No, is about that form, and No shows
// the file dialog again on the name chosen. The completed name, or an empty
// text when the dialog was cancelled. selectedFilter (may be null) gives
// the filter shown first and receives the one chosen.
// A dialog that asks its own question about the name it writes when it
// writes (an export dialog's OK) passes askReplace false: the file dialog
// then asks none.
QString XJQGetSaveFileName(QWidget* parent, const QString& caption, const QString& start,
                           const QString& filters, QString* selectedFilter,
                           const XJQCompleteFileName& complete,
                           const QString& objectName = QString(), bool askReplace = true);

// The image export dialogs' Browse: the file dialog over the image formats
// (the preferred one selected), the name chosen given the extension of the
// format chosen (its name in lower case, in place of the extension typed),
// which is the name the dialog writes. False when cancelled.
bool XJQBrowseImageFileName(QWidget* parent, const XJString& preferredFormat, const XJString& start,
                            bool askReplace, XJString& fileName, XJString& format);

// The question whether to replace the file that exists at the name, as a
// file dialog asks it; true for Yes.
bool XJQAskReplaceFile(QWidget* parent, const QString& caption, const QString& fileName);

#endif
