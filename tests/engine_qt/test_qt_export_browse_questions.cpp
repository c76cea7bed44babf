// The export dialogs' Browse completes the name chosen the way the export
// will write it (the format's extension): the question whether to replace a
// file is about that name, and a file that only has the name typed is not
// asked about.
#include "qt_test_app.h"

#include "XJGImageExportDialog.h"
#include "XJGXJFExportDialog.h"
#include "XJGXJFxExportDialog.h"

#include "common/corvex_test_env.h"
#include "common/qt_save_dialog_answers.h"

#include <QLineEdit>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace test_qt_export_browse_questions
{

struct Browse
{
    const char* dialog;
    std::function<QDialog*()> make;
    const char* slot;
    std::function<QLineEdit*(QDialog*)> field;
    const char* extension; // the filter the user picks, "" for the one shown
    const char* typed;
    const char* standing; // a file there before
    const char* asked;    // the start of the question, "" for none
    const char* written;  // the name the field ends with
};

TEST(QtExportBrowseQuestions, BrowseAsksAboutTheNameTheExportWrites)
{
    QT_TEST_REQUIRE_APP();
    auto xjf = []() -> QDialog* { return new XJGXJFExportDialog(nullptr, "xjf", nullptr, true); };
    auto xjfx = []() -> QDialog*
    { return new XJGXJFxExportDialog(nullptr, "xjfx", nullptr, true); };
    auto image = []() -> QDialog* { return new XJGImageExportDialog(nullptr, true, nullptr); };
    auto xjfField = [](QDialog* d) { return static_cast<XJGXJFExportDialog*>(d)->m_pEditFileName; };
    auto xjfxField = [](QDialog* d)
    { return static_cast<XJGXJFxExportDialog*>(d)->m_pEditFileName; };
    auto imageField = [](QDialog* d)
    { return static_cast<XJGImageExportDialog*>(d)->m_pEditFileName; };
    const Browse cases[] = {
        // ".xjf" is added to a name without one.
        {"XJF", xjf, "SlotBrowse", xjfField, "", "model", "model.xjf", "model.xjf already exists",
         "model.xjf"},
        {"XJF", xjf, "SlotBrowse", xjfField, "", "model", "model", "", "model.xjf"},
        // The archive always gets ".xjfx".
        {"XJFx", xjfx, "SlotBrowse", xjfxField, "", "case.xjf", "case.xjf", "", "case.xjfx"},
        {"XJFx", xjfx, "SlotBrowse", xjfxField, "", "case.xjf", "case.xjfx",
         "case.xjfx already exists", "case.xjfx"},
        // The picture takes the chosen format's extension.
        {"image", image, "slotBrowse", imageField, ".png", "shot.bmp", "shot.png",
         "shot.png already exists", "shot.png"},
        {"image", image, "slotBrowse", imageField, ".png", "shot.bmp", "shot.bmp", "", "shot.png"},
    };
    for (const Browse& c : cases)
    {
        SCOPED_TRACE(std::string(c.dialog) + ": " + c.typed + " / " + c.standing);
        corvex_test::TempFolder folder("export-browse");
        std::ofstream(folder.Path(c.standing)) << "the user's file";
        std::unique_ptr<QDialog> dialog(c.make());
        corvex_test::SaveDialogAnswers answers(folder.Path(c.typed),
                                               QString::fromLatin1(c.extension), {true});
        ASSERT_TRUE(QMetaObject::invokeMethod(dialog.get(), c.slot));
        const QStringList expected =
            *c.asked ? QStringList{QString::fromLatin1(c.asked)} : QStringList();
        QStringList asked;
        for (const QString& question : answers.questions)
            asked << question.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char('.'), 0, -2);
        EXPECT_EQ(asked.join('|').toStdString(), expected.join('|').toStdString());
        EXPECT_EQ(c.field(dialog.get())->text().toStdString(), folder.Path(c.written));
    }
}

} // namespace test_qt_export_browse_questions
