// The plot window's Save... and Help > About > Details... > Save To File
// add an extension to the name typed in the file dialog: the question
// whether to replace a file is about the name with the extension, the one
// written, and a file that only has the name typed is neither asked about
// nor touched.
#include <gtest/gtest.h>

#include "main_window_test.h"

#include "NGAboutBox.h"
#include "NGPlot.h"
#include "XJGSystemDetailsDialog.h"

#include "corvex_test_env.h"
#include "qt_save_dialog_answers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace test_save_dialog_questions_window
{
std::string Text(const std::string& path)
{
    const std::vector<uint8_t> bytes = corvex_test::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// The answers of a user, and for Help > About the about box that opens
// its details, and the details that save to a file once and then close.
class Answers : public corvex_test::SaveDialogAnswers
{
  public:
    Answers(const std::string& path, const QString& extension, std::vector<bool> replies)
        : SaveDialogAnswers(path, extension, std::move(replies),
                            [this](QWidget* modal) { Other(modal); })
    {
    }

  private:
    void Other(QWidget* modal)
    {
        if (auto* details = qobject_cast<XJGSystemDetailsDialog*>(modal))
        {
            QObject* target = details;
            const char* method = "reject";
            if (!m_saved)
            {
                m_saved = true;
                target = details->m_pSaveToFileBtn;
                method = "click";
            }
            QMetaObject::invokeMethod(target, method, Qt::QueuedConnection);
        }
        else if (auto* about = qobject_cast<NGAboutBox*>(modal))
        {
            QObject* target = about;
            const char* method = "accept";
            if (!m_detailed)
            {
                m_detailed = true;
                target = about->m_pDetailsBtn;
                method = "click";
            }
            QMetaObject::invokeMethod(target, method, Qt::QueuedConnection);
        }
    }

    bool m_detailed = false;
    bool m_saved = false;
};

class SaveDialogQuestions : public main_window_test::MainWindowTest
{
  protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_folder.reset(new corvex_test::TempFolder("save-dialog-questions"));
    }
    void TearDown() override
    {
        m_folder.reset();
        MainWindowTest::TearDown();
    }

    // The plot window of a history curve over plate.xjf, which is open.
    NGPlot* OpenPlot()
    {
        const std::string plate = m_folder->Path("plate.xjf");
        corvex_test::WriteBytes(plate,
                                corvex_test::ReadBytes(corvex_test::ExamplePath("plate.xjf")));
        EXPECT_EQ(Run("project new"), 256u);
        EXPECT_EQ(Run("database add \"" + plate + "\""), 256u);
        EXPECT_LT(Run("case activeselect"), 512u);
        EXPECT_EQ(Run("case database \"plate.xjf\""), 256u);
        EXPECT_LT(Run("plot new"), 512u);
        EXPECT_LT(Run("curve new A, history"), 512u);
        NGPlot* plot = nullptr;
        EXPECT_TRUE(app_test_env::WaitUntil(
            [&] { return (plot = m_window->findChild<NGPlot*>()) != nullptr; }, 10000, 10));
        return plot;
    }

    static QAction* SaveEntry(NGPlot* plot)
    {
        for (QAction* action : plot->GetMenu()->actions())
            if (action->text() == QLatin1String("Save..."))
                return action;
        return nullptr;
    }

    std::unique_ptr<corvex_test::TempFolder> m_folder;
};

TEST_F(SaveDialogQuestions, ThePlotWindowsSaveAsksAboutTheNameItWrites)
{
    NGPlot* plot = OpenPlot();
    ASSERT_NE(plot, nullptr);
    QAction* save = SaveEntry(plot);
    ASSERT_NE(save, nullptr);
    const std::string plate = m_folder->Path("plate.xjf");
    const std::string before = Text(plate);

    // The open analysis file's name typed: the image goes to plate.xjf.bmp,
    // which is not there, so nothing is asked, and plate.xjf stays.
    {
        Answers answers(plate, QStringLiteral(".bmp"), {true});
        save->trigger();
        EXPECT_TRUE(answers.questions.isEmpty()) << answers.questions.join('|').toStdString();
    }
    EXPECT_EQ(Text(plate + ".bmp").substr(0, 2), "BM");
    EXPECT_TRUE(Text(plate) == before);

    // "pimg" typed where pimg.bmp is: asked about pimg.bmp; No keeps it.
    const std::string typed = m_folder->Path("pimg");
    std::ofstream(typed + ".bmp") << "an older picture";
    {
        Answers answers(typed, QStringLiteral(".bmp"), {false});
        save->trigger();
        ASSERT_EQ(answers.questions.size(), 1);
        EXPECT_TRUE(answers.questions[0].startsWith(QStringLiteral("pimg.bmp already exists")))
            << answers.questions[0].toStdString();
    }
    EXPECT_EQ(Text(typed + ".bmp"), "an older picture");
    // Yes replaces it.
    {
        Answers answers(typed, QStringLiteral(".bmp"), {true});
        save->trigger();
        EXPECT_EQ(answers.questions.size(), 1);
    }
    EXPECT_EQ(Text(typed + ".bmp").substr(0, 2), "BM");
}

TEST_F(SaveDialogQuestions, TheSystemDetailsSaveAsksAboutTheNameItWrites)
{
    QAction* about = MenuEntry(QStringLiteral("&Help"), QStringLiteral("&About"));
    ASSERT_NE(about, nullptr);
    const struct
    {
        const char* typed;    // the name typed in the file dialog
        const char* standing; // a file there before, "" for none
        bool reply;           // the answer to a question
        const char* asked;    // the start of the question, "" for none
        bool replaced;        // whether typed + ".txt" holds the report after
    } cases[] = {
        // A file of the name typed alone is not the one written: no
        // question, and it stays.
        {"notes", "notes", true, "", true},
        {"pimg", "pimg.txt", false, "pimg.txt already exists", false},
        {"pimg", "pimg.txt", true, "pimg.txt already exists", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.typed) + " / " + c.standing);
        const std::string typed = m_folder->Path(c.typed);
        const std::string written = typed + ".txt";
        std::remove(written.c_str());
        if (*c.standing)
            std::ofstream(m_folder->Path(c.standing)) << "the user's file";
        {
            Answers answers(typed, QString(), {c.reply});
            about->trigger();
            if (*c.asked)
            {
                ASSERT_EQ(answers.questions.size(), 1);
                EXPECT_TRUE(answers.questions[0].startsWith(QString::fromLatin1(c.asked)))
                    << answers.questions[0].toStdString();
            }
            else
                EXPECT_TRUE(answers.questions.isEmpty())
                    << answers.questions.join('|').toStdString();
        }
        if (*c.standing && std::string(c.standing) != std::string(c.typed) + ".txt")
        {
            EXPECT_EQ(Text(m_folder->Path(c.standing)), "the user's file");
        }
        if (c.replaced)
            EXPECT_NE(Text(written).find("Corvex"), std::string::npos) << Text(written);
        else
            EXPECT_EQ(Text(written), "the user's file");
    }
}

} // namespace test_save_dialog_questions_window
