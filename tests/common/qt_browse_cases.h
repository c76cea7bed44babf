// One Browse of an export dialog as a user makes it: a file stands in a
// folder of the test's own, the dialog's Browse runs, the file dialog is
// given the name typed (and the filter of the extension, when one is given)
// and every question whether to replace a file is answered Yes. The
// questions asked (their first lines, without the full stop) and the name
// the dialog's field ends with are checked.
#pragma once

#include "corvex_test_env.h"
#include "qt_save_dialog_answers.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace corvex_test
{

struct BrowseCase
{
    const char* dialog;
    std::function<QDialog*()> make;
    const char* slot;
    std::function<QLineEdit*(QDialog*)> field;
    const char* extension; // the filter the user picks, "" for the one shown
    const char* typed;
    const char* standing; // the file there before
    const char* asked;    // the question, "" for none
    const char* written;  // the name the field ends with
};

inline void ExpectBrowse(const BrowseCase& c)
{
    SCOPED_TRACE(std::string(c.dialog) + ": " + c.typed + " / " + c.standing);
    TempFolder folder("export-browse");
    std::ofstream(folder.Path(c.standing)) << "the user's file";
    std::unique_ptr<QDialog> dialog(c.make());
    SaveDialogAnswers answers(folder.Path(c.typed), QString::fromLatin1(c.extension), {true});
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog.get(), c.slot));
    QStringList asked;
    for (const QString& question : answers.questions)
        asked << question.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char('.'), 0, -2);
    EXPECT_EQ(asked.join('|').toStdString(), std::string(c.asked));
    EXPECT_TRUE(c.field(dialog.get())->text().endsWith(QString::fromLatin1(c.written)))
        << c.field(dialog.get())->text().toStdString();
}

} // namespace corvex_test
