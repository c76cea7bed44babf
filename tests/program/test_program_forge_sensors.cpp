// Sensors over a forming analysis whose steps give no time, as the user
// meets them in the main window: the TRANSVALOR menu opens the sensor
// dialog, a sensor file is added as a group, and the exported picture shows
// the sensor at every recorded step, as "Show all time steps" does, while
// the dialog's Show switch takes them away again. With two cases, the open
// sensor dialog follows the active one: its rows and settings are the active
// case's groups, never the other case's; and so does the tensor dialog: its
// rows are the active case's tensors, and Apply loads one of them.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "program_window_fixture.h"

#include "NGForgeReader.h"
#include "NGForgeSensorDialog.h"
#include "NGForgeSensorList.h"
#include "NGForgeTensorDialog.h"
#include "NGForgeTensorList.h"
#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGOpenDatabaseFiles.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewManager.h"

#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODatabase.h"
#include "XJOXJF2DPlotBlocks.h"
#include "XJOXJFParser.h"

#include "corvex_test_env.h"
#include "engine/XJFQuadModel.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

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
    // The run in a new project's active case; null when it did not open.
    NGViewCase* OpenRun(const std::string& don)
    {
        const bool opened = Run("project new") == 256u &&
                            Run("database add \"" + don + "\"") == 256u &&
                            Run("case activeselect") < 512u && Run("case database run.don") == 256u;
        NGViewCase* viewCase = opened ? NGGetActiveViewCase() : nullptr;
        return viewCase && viewCase->GetDatabase() ? viewCase : nullptr;
    }

    std::string WriteAnalysis()
    {
        const std::string writer = corvex_test::DataPath("../forge/forge_writer.py");
        const std::string command =
            "python3 '" + writer + "' '" + m_folder.Dir() + "/fixtures' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return m_folder.Dir() + "/fixtures/le/notime/run.don";
    }

    // The active case's reader after its menu entry was triggered; null
    // when the entry is missing or disabled.
    NGForgeReader* TriggerReaderEntry(const QString& text)
    {
        QAction* entry = ReaderMenuEntry(text);
        if (!entry || !entry->isEnabled())
            return nullptr;
        entry->trigger();
        NGViewCase* viewCase = NGGetActiveViewCase();
        return dynamic_cast<NGForgeReader*>(
            NGGetFEMReader(viewCase ? viewCase->GetDatabase() : nullptr));
    }

    // The sensor dialog the menu opens over the active case.
    NGForgeSensorDialog* OpenDialog()
    {
        NGForgeReader* reader = TriggerReaderEntry(QStringLiteral("Visualize Sensors..."));
        return reader ? qobject_cast<NGForgeSensorDialog*>(reader->GetSensorDialog()) : nullptr;
    }

    // The tensor dialog the menu opens over the active case.
    NGForgeTensorDialog* OpenTensorDialog()
    {
        NGForgeReader* reader = TriggerReaderEntry(QStringLiteral("Visualize Tensors..."));
        return reader ? qobject_cast<NGForgeTensorDialog*>(reader->GetTensorDialog()) : nullptr;
    }

    // A case over each database, in View 1 and View 2 side by side, the
    // window shown with View 2 active; true when both are there.
    bool ShowTwoCases(const std::string& firstDatabase, const std::string& secondDatabase,
                      NGViewCase** first, NGViewCase** second)
    {
        EXPECT_LT(Run("case activeselect"), 512u);
        EXPECT_EQ(Run("case database " + firstDatabase), 256u);
        *first = NGGetActiveViewCase();
        EXPECT_EQ(Run("view viewportcfg 2v"), 256u);
        EXPECT_EQ(Run("view activate \"View 2\""), 256u);
        EXPECT_LT(Run("case activeselect"), 512u);
        EXPECT_EQ(Run("case database " + secondDatabase), 256u);
        *second = NGGetActiveViewCase();
        m_window->resize(640, 480);
        m_window->show();
        return *first && *second && *first != *second;
    }

    // The writer's analysis in its own folder, its steps carrying element
    // tensors given as (name, diagonal of the first tetrahedron, of the
    // second); the data file's path.
    std::string WriteTensorAnalysis(const std::string& stem, const std::string& tensors)
    {
        const std::string script = m_folder.Path("tensors.py");
        {
            std::ofstream out(script);
            out << "import os, sys\n"
                   "sys.path.insert(0, sys.argv[1])\n"
                   "import forge_writer as w\n"
                   "out = w.fixtures('<')\n"
                   "extra = b''\n"
                   "for name, a, b in eval(sys.argv[4]):\n"
                   "    flat = [1] + a + [0, 0, 0] + [1] + b + [0, 0, 0]\n"
                   "    extra += w.block('.VALELTVOL', 'TYPE=RE8,NBVAL=2,DIM=6,NOM=' + name,\n"
                   "                     w.reals(flat, '<'), '<')\n"
                   "os.makedirs(sys.argv[2], exist_ok=True)\n"
                   "for name in ('run.don', 'job00000.fg3', 'job00010.fg3'):\n"
                   "    data = out['analysis/' + name]\n"
                   "    if name.endswith('.fg3'):\n"
                   "        data += extra\n"
                   "    target = sys.argv[3] if name == 'run.don' else name\n"
                   "    open(os.path.join(sys.argv[2], target), 'wb').write(data)\n";
        }
        const std::string dir = m_folder.Dir() + "/" + stem;
        const std::string command = "python3 '" + script + "' '" +
                                    corvex_test::DataPath("../forge") + "' '" + dir + "' '" + stem +
                                    ".don' \"" + tensors + "\" 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return dir + "/" + stem + ".don";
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
    NGViewCase *first = nullptr, *second = nullptr;
    ASSERT_TRUE(ShowTwoCases("run.don", "run.don", &first, &second));
    NGForgeSensorList* firstGroups = first->GetSensorList();
    NGForgeSensorList* secondGroups = second->GetSensorList();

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

QStringList Rows(const NGForgeTensorDialog* dialog)
{
    QStringList rows;
    for (int i = 0; i < dialog->m_pListBoxTensors->count(); ++i)
        rows << dialog->m_pListBoxTensors->item(i)->text();
    return rows;
}

// The sum of the principal values of the first tensor of the overlay's
// first entry: which tensor of the fixtures it loaded; -1 for none.
float FirstTensorSum(const NGForgeTensorList* overlay)
{
    const XJDataTensorResult* result =
        overlay->GetNumEntries() > 0 ? overlay->GetEntry(0)->GetTensorResult() : nullptr;
    const XJDataPartTensorResult* part =
        result && result->GetNumParts() > 0 ? result->GetPartResult(0) : nullptr;
    if (!part || !part->GetPrincipalValues() || part->GetPrincipalValues()->GetNumItems() < 1)
        return -1.0f;
    const XJVector v = (*part->GetPrincipalValues())[0];
    return v.x + v.y + v.z;
}

TEST_F(ProgramForgeSensors, TheOpenTensorDialogFollowsTheActiveCase)
{
    const std::string one = WriteTensorAnalysis("one", "[('Stress', [1, 2, 3], [4, 5, 6])]");
    const std::string two = WriteTensorAnalysis(
        "two", "[('Strain', [7, 8, 9], [1, 1, 1]), ('Stress', [1, 1, 2], [2, 2, 2])]");
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + one + "\""), 256u);
    ASSERT_EQ(Run("database add \"" + two + "\""), 256u);
    NGViewCase *first = nullptr, *second = nullptr;
    ASSERT_TRUE(ShowTwoCases("one.don", "two.don", &first, &second));
    NGForgeTensorList* firstOverlay = first->GetTensorList();
    NGForgeTensorList* secondOverlay = second->GetTensorList();

    // The first case's only tensor, loaded in a dialog opened there.
    ASSERT_EQ(Run("view activate \"View 1\""), 256u);
    ASSERT_EQ(NGGetActiveViewCase(), first);
    QPointer<NGForgeTensorDialog> dialog = OpenTensorDialog();
    ASSERT_FALSE(dialog.isNull());
    const QStringList firstRows = Rows(dialog);
    ASSERT_EQ(firstRows.size(), 1);
    ASSERT_TRUE(firstRows[0].startsWith(QStringLiteral("Stress"))) << firstRows[0].toStdString();
    dialog->m_pListBoxTensors->setCurrentRow(0);
    dialog->m_pSpinSkipBy->setValue(4);
    dialog->m_pBtnApply->click();
    ASSERT_EQ(firstOverlay->GetNumEntries(), 1);
    ASSERT_FLOAT_EQ(FirstTensorSum(firstOverlay), 6.0f);

    // The second case made active: back in the dialog, its rows and
    // settings are the second case's, and Apply loads its tensor there.
    ASSERT_EQ(Run("view activate \"View 2\""), 256u);
    ASSERT_EQ(NGGetActiveViewCase(), second);
    ASSERT_TRUE(Activate(dialog));
    const QStringList secondRows = Rows(dialog);
    ASSERT_EQ(secondRows.size(), 2) << secondRows.join('|').toStdString();
    EXPECT_EQ(dialog->m_pSpinSkipBy->value(), secondOverlay->GetSkip());
    const int strain = secondRows.indexOf(QRegularExpression(QStringLiteral("^Strain.*")));
    ASSERT_GE(strain, 0) << secondRows.join('|').toStdString();
    dialog->m_pListBoxTensors->setCurrentRow(strain);
    dialog->m_pBtnApply->click();
    ASSERT_EQ(secondOverlay->GetNumEntries(), 1);
    EXPECT_FLOAT_EQ(FirstTensorSum(secondOverlay), 24.0f);
    EXPECT_EQ(firstOverlay->GetNumEntries(), 1);
    EXPECT_FLOAT_EQ(FirstTensorSum(firstOverlay), 6.0f);
    EXPECT_EQ(firstOverlay->GetSkip(), 4);

    // The first case made active while the dialog stays the active window:
    // Apply with the second case's row loads nothing into either case, and
    // the dialog then shows the first case.
    ASSERT_EQ(Run("view activate \"View 1\""), 256u);
    ASSERT_EQ(NGGetActiveViewCase(), first);
    ASSERT_EQ(dialog->m_pListBoxTensors->currentRow(), strain);
    dialog->m_pBtnApply->click();
    EXPECT_EQ(firstOverlay->GetNumEntries(), 1);
    EXPECT_FLOAT_EQ(FirstTensorSum(firstOverlay), 6.0f);
    EXPECT_EQ(firstOverlay->GetSkip(), 4);
    EXPECT_EQ(secondOverlay->GetNumEntries(), 1);
    EXPECT_FLOAT_EQ(FirstTensorSum(secondOverlay), 24.0f);
    EXPECT_EQ(Rows(dialog).join('|').toStdString(), firstRows.join('|').toStdString());
    EXPECT_EQ(dialog->m_pSpinSkipBy->value(), 4);
    dialog->close();
}

TEST_F(ProgramForgeSensors, AStepWithoutATimeShowsItsSensorAtEveryRecordedStep)
{
    const std::string don = WriteAnalysis();
    const std::string sensor = m_folder.Path("sensor.xjf");
    ASSERT_TRUE(WriteSensorFile(sensor));
    NGViewCase* viewCase = OpenRun(don);
    ASSERT_NE(viewCase, nullptr);
    XJDatabase* database = viewCase->GetDatabase();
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
// A sensor file shown in a case is read again with its database: an export
// onto it is refused and the file stays as it was.
TEST_F(ProgramForgeSensors, AnExportOntoAShownSensorFileIsRefused)
{
    const std::string don = WriteAnalysis();
    const std::string sensor = m_folder.Path("sensor.xjf");
    ASSERT_TRUE(WriteSensorFile(sensor));
    const std::vector<uint8_t> before = corvex_test::ReadBytes(sensor);
    NGViewCase* viewCase = OpenRun(don);
    ASSERT_NE(viewCase, nullptr);
    XJDatabase* database = viewCase->GetDatabase();
    EXPECT_TRUE(NGFileInUseRefusal(XJString(sensor.c_str())).IsBlank());

    QAction* entry = ReaderMenuEntry(QStringLiteral("Visualize Sensors..."));
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    auto* reader = dynamic_cast<NGForgeReader*>(NGGetFEMReader(database));
    ASSERT_NE(reader, nullptr);
    auto* dialog = qobject_cast<NGForgeSensorDialog*>(reader->GetSensorDialog());
    ASSERT_NE(dialog, nullptr);
    g_chosen = QStringList{QString::fromStdString(sensor)};
    dialog->m_pAddBtn->click();
    ASSERT_EQ(viewCase->GetSensorList()->GetNumGroups(), 1);
    dialog->close();

    EXPECT_NE(std::string(~NGFileInUseRefusal(XJString(sensor.c_str()))).find("run.don"),
              std::string::npos);
    EXPECT_NE(Run("export xjf \"" + sensor + "\", asc"), 256u);
    EXPECT_EQ(corvex_test::ReadBytes(sensor), before);
}
} // namespace test_program_forge_sensors
