// Save dialogs whose name is not the file written, used from the main
// window's menus: File > Start Command Logging... and the forming reader's
// Export Node List..., Export Iso Surface... and Export Iso Volume... add
// an extension to a name without one, the reader's
// Export Cutplane Boundaries... and File > Export UNV take a prefix of the
// files they write. The question whether to replace a file is about a file
// that is written, and a file that only has the name typed is neither asked
// about nor touched.
#include <gtest/gtest.h>

#include "main_window_test.h"

#include "corvex_test_env.h"
#include "forming_analysis_files.h"
#include "qt_save_dialog_answers.h"

#include "NGCommandHandler.h"
#include "NGViewCase.h"

#include "XJODataManager.h"
#include "XJODatabase.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test_save_dialog_written_names_window
{
std::string Text(const std::string& path)
{
    const std::vector<uint8_t> bytes = corvex_test::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// One save through a menu entry: the name typed, a file standing before
// (none when blank), the answer to a question, the start of the question
// expected (none when blank), and the file the save writes, which holds the
// user's text afterwards only when it was kept.
struct Save
{
    const char* typed;
    const char* standing;
    bool reply;
    const char* asked;
    const char* written;
    bool replaced;
};

class SaveDialogWrittenNames : public main_window_test::MainWindowTest
{
  protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The widget dialogs: the test answers them itself.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
        m_folder.reset(new corvex_test::TempFolder("save-dialog-written"));
    }
    void TearDown() override
    {
        m_folder.reset();
        MainWindowTest::TearDown();
    }

    // Each save made through the entry: the questions asked and what stands
    // at the names afterwards. after runs once each save is done.
    void ExpectSaves(QAction* entry, const QString& extension, const std::vector<Save>& saves,
                     const std::function<void()>& after = nullptr)
    {
        ASSERT_NE(entry, nullptr);
        for (const Save& s : saves)
        {
            SCOPED_TRACE(std::string(s.typed) + " / " + s.standing);
            const std::string written = m_folder->Path(s.written);
            std::remove(written.c_str());
            if (*s.standing)
                std::ofstream(m_folder->Path(s.standing)) << "the user's file";
            {
                corvex_test::SaveDialogAnswers answers(m_folder->Path(s.typed), extension,
                                                       {s.reply});
                entry->trigger();
                if (*s.asked)
                {
                    ASSERT_EQ(answers.questions.size(), 1)
                        << answers.questions.join('|').toStdString();
                    EXPECT_TRUE(answers.questions[0].startsWith(QString::fromLatin1(s.asked)))
                        << answers.questions[0].toStdString();
                }
                else
                {
                    EXPECT_TRUE(answers.questions.isEmpty())
                        << answers.questions.join('|').toStdString();
                }
            }
            if (after)
                after();
            // A file of the name typed alone is never the one written.
            if (*s.standing && std::string(s.standing) != s.written)
            {
                EXPECT_EQ(Text(m_folder->Path(s.standing)), "the user's file");
            }
            ASSERT_TRUE(std::ifstream(written).good()) << s.written;
            if (s.replaced)
                EXPECT_NE(Text(written), "the user's file");
            else
                EXPECT_EQ(Text(written), "the user's file");
        }
    }

    // A forming analysis (the block-file writer's, or the one that carries
    // a temperature), shown by the active case of a new project; false when
    // it did not open.
    bool OpenForming(bool heated = false)
    {
        const std::string path = heated ? corvex_test::WriteHeatedFormingAnalysis(m_folder->Dir())
                                        : corvex_test::WriteFormingAnalysis(m_folder->Dir());
        if (path.empty() || Run("project new") != 256 ||
            Run("database add \"" + path + "\"") != 256 || Run("case activeselect") >= 512)
            return false;
        XJDataManager* manager = NGGetDataManager();
        const int n = manager ? manager->GetDatabases().GetNumItems() : 0;
        XJDatabase* database = n > 0 ? manager->GetDatabases()[n - 1] : nullptr;
        return database &&
               Run("case database \"" + std::string(~database->GetName()) + "\"") == 256;
    }
    QAction* FormingEntry(const char* text) const
    {
        return MenuEntry(QStringLiteral("TRA&NSVALOR"), QString::fromLatin1(text));
    }

    std::unique_ptr<corvex_test::TempFolder> m_folder;
};

TEST_F(SaveDialogWrittenNames, StartCommandLoggingAsksAboutTheLogItWrites)
{
    QAction* start = MenuEntry(QStringLiteral("&File"), QStringLiteral("Start Command Logging..."));
    ExpectSaves(
        start, QStringLiteral(".pxc"),
        {
            {"notes", "notes", true, "", "notes.pxc", true},
            {"session", "session.pxc", false, "session.pxc already exists", "session.pxc", false},
            {"session", "session.pxc", true, "session.pxc already exists", "session.pxc", true},
        },
        [this]
        {
            // A No starts no log; a log that was started ends here.
            if (NGGetCommandHandler()->IsLogging())
            {
                EXPECT_EQ(Run("nolog"), 256u);
            }
        });
}

TEST_F(SaveDialogWrittenNames, TheFormingReadersExportsAskAboutTheFilesTheyWrite)
{
    ASSERT_TRUE(OpenForming());
    // A node selected for the node list, a cut plane through the billet for
    // its boundaries.
    ASSERT_EQ(Run("selection mode node"), 256u);
    ASSERT_EQ(Run("selection node 2"), 256u);
    ASSERT_EQ(Run("cutplane new"), 256u);
    ASSERT_EQ(Run("cutplane point 0.5 3.5 0.5"), 256u);
    ASSERT_EQ(Run("cutplane normal 1 0 0"), 256u);
    {
        SCOPED_TRACE("node list");
        ExpectSaves(FormingEntry("Export Node List..."), QStringLiteral(".txt"),
                    {
                        {"nodes", "nodes", true, "", "nodes.txt", true},
                        {"list", "list.txt", false, "list.txt already exists", "list.txt", false},
                        {"list", "list.txt", true, "list.txt already exists", "list.txt", true},
                    });
    }
    {
        // The base is no file: only the parts' files are asked about, with
        // the program's own question, and none of them stands yet.
        SCOPED_TRACE("UNV base");
        ExpectSaves(MenuEntry(QStringLiteral("&File"), QStringLiteral("Export UNV (IDEAS)...")),
                    QString(), {{"m_", "m_", true, "", "m_billet.unv", true}});
    }
    {
        SCOPED_TRACE("cut-plane boundaries");
        ExpectSaves(
            FormingEntry("Export Cutplane Boundaries..."), QStringLiteral(".txt"),
            {
                {"cut", "cut", true, "", "cut-001.txt", true},
                {"edge", "edge-001.txt", false, "edge-001.txt already exists", "edge-001.txt",
                 false},
                {"edge", "edge-001.txt", true, "edge-001.txt already exists", "edge-001.txt", true},
            });
    }
}

// The iso-surface and iso-volume exports add ".stl" to a name without
// extension.
TEST_F(SaveDialogWrittenNames, TheFormingReadersIsoExportsAskAboutTheFilesTheyWrite)
{
    ASSERT_TRUE(OpenForming(true));
    // Each object made just before its export, which takes the one selected.
    const struct
    {
        const char* entry;
        std::vector<const char*> made;
    } exports[] = {
        {"Export Iso Surface...",
         {"isosurface new", "isosurface compute \"Temperature\"", "isosurface value 2.5"}},
        {"Export Iso Volume...",
         {"isovolume new", "isovolume compute \"Temperature\"", "isovolume minvalue 2",
          "isovolume maxvalue 4"}},
    };
    for (const auto& e : exports)
    {
        SCOPED_TRACE(e.entry);
        for (const char* line : e.made)
            ASSERT_EQ(Run(line), 256u) << line;
        ExpectSaves(
            FormingEntry(e.entry), QStringLiteral(".stl"),
            {
                {"iso", "iso", true, "", "iso.stl", true},
                {"shape", "shape.stl", false, "shape.stl already exists", "shape.stl", false},
                {"shape", "shape.stl", true, "shape.stl already exists", "shape.stl", true},
            });
    }
}

} // namespace test_save_dialog_written_names_window
