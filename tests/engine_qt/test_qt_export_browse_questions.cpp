// The export dialogs' Browse completes the name chosen the way the export
// will write it (the format's extension): the question whether to replace a
// file is about that name, and a file that only has the name typed is not
// asked about.
#include "qt_test_app.h"

#include "XJGImageExportDialog.h"
#include "XJGXJFExportDialog.h"
#include "XJGXJFxExportDialog.h"

#include "common/qt_browse_cases.h"

#include <functional>
#include <string>

namespace test_qt_export_browse_questions
{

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
    const corvex_test::BrowseCase cases[] = {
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
    for (const corvex_test::BrowseCase& c : cases)
        corvex_test::ExpectBrowse(c);
}

} // namespace test_qt_export_browse_questions
