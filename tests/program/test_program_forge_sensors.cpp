// Sensors over a forming analysis whose steps give no time, as the user
// meets them in the main window: the TRANSVALOR menu opens the sensor
// dialog, a sensor file is added as a group, and the exported picture shows
// the sensor at every recorded step, as "Show all time steps" does, while
// the dialog's Show switch takes them away again. With two cases, the open
// dialog follows the active one: its rows and settings are the active
// case's groups, never the other case's.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "program_window_fixture.h"

#include "NGForgeReader.h"
#include "NGForgeSensorDialog.h"
#include "NGForgeSensorList.h"
#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewManager.h"

#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOXJF2DPlotBlocks.h"
#include "XJOXJFParser.h"

#include "corvex_test_env.h"
#include "engine/XJFQuadModel.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include <cstdlib>
#include <string>

namespace test_program_forge_sensors
{
using program_window_fixture::WaitUntil;

// One plot: the sensor at three corners of the billet at times 0, 1 and 2.
bool WriteSensorFile(const std::string& path)
{
    XJFParser parser;
    parser.SetOutputFileName(path.c_str());
    if (!parser.CreateOutputFile(true, false) || !XJFQuadModel::WriteQuadModel(parser))
        return false;
    XJF2DPlotDataBlock block(&parser, 7);
    block.SetName("sensor");
    bool ok = block.SetNumVariables(4);
    const char* names[] = {"TIME", "X", "Y", "Z"};
    for (int v = 0; ok && v < 4; ++v)
        block.SetVariableName(v, names[v]);
    const float rows[3][4] = {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 1, 1, 1}};
    for (int r = 0; ok && r < 3; ++r)
    {
        ok = block.AddRow();
        for (int v = 0; ok && v < 4; ++v)
            ok = block.SetLastRowValue(v, rows[r][v]);
    }
    return ok && block.WriteBlock() && parser.CloseOutputFile();
}

QStringList g_chosen;
QStringList Choose(QWidget*, const QString&, const QString&, const QString&)
{
    return g_chosen;
}

// Pixels that differ by more than 8 in a channel.
int CountDiffering(const QImage& a, const QImage& b)
{
    if (a.isNull() || a.size() != b.size())
        return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
        {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 ||
                std::abs(qBlue(p) - qBlue(q)) > 8)
                ++differing;
        }
    return differing;
}

class ProgramForgeSensors : public program_window_fixture::MainWindowTest
{
  protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        NGForgeSensorDialog::SetFileChooser(&Choose);
    }
    void TearDown() override
    {
        NGForgeSensorDialog::SetFileChooser(nullptr);
        g_chosen.clear();
        MainWindowTest::TearDown();
    }

    // The main window's entry of the reader's menu, its state refreshed.
    QAction* ReaderMenuEntry(const QString& text)
    {
        for (QMenu* menu : m_window->findChildren<QMenu*>())
        {
            if (menu->title().remove('&') != QStringLiteral("TRANSVALOR"))
                continue;
            emit menu->aboutToShow();
            for (QAction* action : menu->actions())
                if (action->text() == text)
                    return action;
        }
        return nullptr;
    }

    QImage Export(const std::string& name)
    {
        const std::string path = m_folder.Path(name);
        if (Run("export image save \"" + path + "\", png, 320, 240") != 256)
            return QImage();
        return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    }

    // The forming analysis of the writer's fixtures, loaded; its path.
    std::string WriteAnalysis()
    {
        const std::string writer = corvex_test::DataPath("../forge/forge_writer.py");
        const std::string command =
            "python3 '" + writer + "' '" + m_folder.Dir() + "/fixtures' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return m_folder.Dir() + "/fixtures/le/notime/run.don";
    }

    // The sensor dialog the menu opens over the active case.
    NGForgeSensorDialog* OpenDialog()
    {
        QAction* entry = ReaderMenuEntry(QStringLiteral("Visualize Sensors..."));
        if (!entry || !entry->isEnabled())
            return nullptr;
        entry->trigger();
        NGViewCase* viewCase = NGGetActiveViewCase();
        auto* reader = dynamic_cast<NGForgeReader*>(
            NGGetFEMReader(viewCase ? viewCase->GetDatabase() : nullptr));
        return reader ? qobject_cast<NGForgeSensorDialog*>(reader->GetSensorDialog()) : nullptr;
    }

    corvex_test::TempFolder m_folder{"forge_sensors"};
};

QStringList Rows(const NGForgeSensorDialog* dialog)
{
    QStringList rows;
    for (int i = 0; i < dialog->m_pList->topLevelItemCount(); ++i)
        rows << dialog->m_pList->topLevelItem(i)->text(0);
    return rows;
}

// The user comes back to the dialog, as a click on it does.
bool Activate(QWidget* window)
{
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return WaitUntil([window] { return window->isActiveWindow(); });
}

void SelectRow(NGForgeSensorDialog* dialog, int row)
{
    QTreeWidgetItem* item = dialog->m_pList->topLevelItem(row);
    ASSERT_NE(item, nullptr) << row;
    dialog->m_pList->setCurrentItem(item);
}

TEST_F(ProgramForgeSensors, TheOpenDialogFollowsTheActiveCase)
{
    const std::string don = WriteAnalysis();
    const std::string sensor = m_folder.Path("sensor.xjf");
    ASSERT_TRUE(WriteSensorFile(sensor));
    g_chosen = QStringList{QString::fromStdString(sensor)};
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + don + "\""), 256u);
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database run.don"), 256u);
    NGViewCase* first = NGGetActiveViewCase();
    ASSERT_EQ(Run("view viewportcfg 2v"), 256u);
    ASSERT_EQ(Run("view activate \"View 2\""), 256u);
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database run.don"), 256u);
    NGViewCase* second = NGGetActiveViewCase();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    NGForgeSensorList* firstGroups = first->GetSensorList();
    NGForgeSensorList* secondGroups = second->GetSensorList();
    m_window->resize(640, 480);
    m_window->show();

    // The second case: one group of radius 0.3.
    QPointer<NGForgeSensorDialog> dialog = OpenDialog();
    ASSERT_FALSE(dialog.isNull());
    dialog->m_pAddBtn->click();
    dialog->m_pRadiusEdit->setText(QStringLiteral("0.3"));
    emit dialog->m_pRadiusEdit->editingFinished();
    ASSERT_EQ(secondGroups->GetNumGroups(), 1);
    dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The first case: two groups, in a dialog opened there.
    ASSERT_EQ(Run("view activate \"View 1\""), 256u);
    ASSERT_EQ(NGGetActiveViewCase(), first);
    dialog = OpenDialog();
    ASSERT_FALSE(dialog.isNull());
    dialog->m_pAddBtn->click();
    dialog->m_pAddBtn->click();
    ASSERT_EQ(firstGroups->GetNumGroups(), 2);
    ASSERT_EQ(Rows(dialog).join('|').toStdString(), "Group 1|Group 2");
    const float firstRadius = firstGroups->GetGroup(0)->GetRadius();

    // The second case made active: back in the dialog, its rows and
    // settings are the second case's.
    ASSERT_EQ(Run("view activate \"View 2\""), 256u);
    ASSERT_EQ(NGGetActiveViewCase(), second);
    ASSERT_TRUE(Activate(dialog));
    EXPECT_EQ(Rows(dialog).join('|').toStdString(), "Group 1");
    EXPECT_FALSE(dialog->m_pSettingsGroup->isEnabled());
    SelectRow(dialog, 0);
    EXPECT_TRUE(dialog->m_pSettingsGroup->isEnabled());
    EXPECT_EQ(dialog->m_pRadiusEdit->text().toStdString(), "0.3");
    dialog->m_pVisibleCheckBox->setChecked(false);
    dialog->m_pRadiusEdit->setText(QStringLiteral("abc"));
    emit dialog->m_pRadiusEdit->editingFinished();
    EXPECT_FALSE(secondGroups->GetGroup(0)->IsVisible());
    EXPECT_FLOAT_EQ(secondGroups->GetGroup(0)->GetRadius(), 0.0f);
    EXPECT_EQ(dialog->m_pRadiusEdit->text().toStdString(), "0");
    EXPECT_TRUE(firstGroups->GetGroup(0)->IsVisible());
    EXPECT_FLOAT_EQ(firstGroups->GetGroup(0)->GetRadius(), firstRadius);
    // A group added now is the second case's next, and the current one.
    dialog->m_pAddBtn->click();
    ASSERT_EQ(secondGroups->GetNumGroups(), 2);
    EXPECT_EQ(firstGroups->GetNumGroups(), 2);
    EXPECT_EQ(Rows(dialog).join('|').toStdString(), "Group 1|Group 2");
    EXPECT_TRUE(dialog->m_pSettingsGroup->isEnabled());

    // The first case made active while the dialog stays the active window:
    // a control still showing the second case's group changes no group of
    // the first, and the dialog then shows the first case.
    SelectRow(dialog, 1);
    ASSERT_EQ(Run("view activate \"View 1\""), 256u);
    ASSERT_EQ(NGGetActiveViewCase(), first);
    ASSERT_TRUE(dialog->m_pRelativeCheckBox->isChecked());
    dialog->m_pRelativeCheckBox->setChecked(false);
    EXPECT_TRUE(firstGroups->GetGroup(0)->IsRelative());
    EXPECT_TRUE(firstGroups->GetGroup(1)->IsRelative());
    EXPECT_TRUE(secondGroups->GetGroup(1)->IsRelative());
    EXPECT_EQ(Rows(dialog).join('|').toStdString(), "Group 1|Group 2");
    EXPECT_FALSE(dialog->m_pSettingsGroup->isEnabled());
    dialog->close();
}

TEST_F(ProgramForgeSensors, AStepWithoutATimeShowsItsSensorAtEveryRecordedStep)
{
    const std::string don = WriteAnalysis();
    const std::string sensor = m_folder.Path("sensor.xjf");
    ASSERT_TRUE(WriteSensorFile(sensor));
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + don + "\""), 256u);
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database run.don"), 256u);
    NGViewCase* viewCase = NGGetActiveViewCase();
    ASSERT_NE(viewCase, nullptr);
    XJDatabase* database = viewCase->GetDatabase();
    ASSERT_NE(database, nullptr);
    const XJDatabaseMetaData* meta = database->GetMetaData();
    ASSERT_EQ(meta->m_apStateInfo.GetNumItems(), 2);
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(meta->m_apStateInfo[i]->m_fReferenceValue, 3.4028235e38f) << "state " << i;
    NGView* view = NGGetAppViewManager()->GetViewByID(1);
    ASSERT_NE(view, nullptr);
    m_window->resize(640, 480);
    m_window->show();
    ASSERT_TRUE(WaitUntil([&] { return view->IsWidgetVisible(); }));

    QAction* entry = ReaderMenuEntry(QStringLiteral("Visualize Sensors..."));
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());
    entry->trigger();
    auto* reader = dynamic_cast<NGForgeReader*>(NGGetFEMReader(database));
    ASSERT_NE(reader, nullptr);
    auto* dialog = qobject_cast<NGForgeSensorDialog*>(reader->GetSensorDialog());
    ASSERT_NE(dialog, nullptr);
    g_chosen = QStringList{QString::fromStdString(sensor)};
    dialog->m_pAddBtn->click();
    ASSERT_EQ(viewCase->GetSensorList()->GetNumGroups(), 1);
    // Spheres large enough to stand out of the billet's corners.
    dialog->m_pRelativeCheckBox->setChecked(false);
    dialog->m_pRadiusEdit->setText(QStringLiteral("0.2"));
    emit dialog->m_pRadiusEdit->editingFinished();
    ASSERT_FLOAT_EQ(viewCase->GetSensorList()->GetGroup(0)->GetRadius(), 0.2f);

    ASSERT_TRUE(dialog->m_pShowCheckBox->isChecked());
    ASSERT_FALSE(dialog->m_pShowAllSteps->isChecked());
    const QImage atTheStep = Export("step.png");
    dialog->m_pShowAllSteps->setChecked(true);
    const QImage allSteps = Export("all.png");
    dialog->m_pShowCheckBox->setChecked(false);
    const QImage none = Export("none.png");
    ASSERT_FALSE(atTheStep.isNull());
    EXPECT_GT(CountDiffering(allSteps, none), 100);
    EXPECT_EQ(CountDiffering(atTheStep, allSteps), 0);
    dialog->close();
}
} // namespace test_program_forge_sensors
