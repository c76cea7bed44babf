// Remote analysis: the connection dialog on its own (sizes, file types, the
// listing, errors, its settings), and the whole way from the dialog through
// a master and a data server on 127.0.0.1 to the database "Remote Analysis",
// whose model and fringes equal the plate opened locally. Every wait is
// bounded by 10 s.
#include "app_command_test.h"

#include "engine_qt/rmx_test_servers.h"

#include "NGApplication.h"
#include "NGRMXMasterServerConnection.h"
#include "NGSettings.h"

#include "XJRMXMasterClient.h"

#include "XJODataManager.h"
#include "XJODataPartResults.h"
#include "XJODatabase.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJONumericArrays.h"
#include "XJOStringArray.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QElapsedTimer>
#include <QFileInfo>

#include <functional>
#include <string>
#include <vector>

namespace test_remote_analysis
{
// Checks the connection dialog in two ways: ConnectionDialog tests hand its slots lists, errors
// and pictures directly, and RemoteAnalysis tests send it, or the command "internal openremote",
// to test servers on this machine. Both fixtures divert message boxes into the static list of
// Boxes during SetUp and undo that in TearDown, so a test can read what a user would have been
// shown. The dialog keeps its entries in the application's settings, which outlive a test, so the
// first fixture removes them before each test. Replies from a server arrive later, and tests that
// need them poll a condition through WaitFor.
bool WaitFor(const std::function<bool()>& done, int ms = 10000)
{
    return app_test_env::WaitUntil(done, ms);
}

// Everything here is static because SetMessageShower is given a plain function pointer, which has
// no room for an object. Each entry is a caption with its text, in the order shown.
struct Boxes
{
    static std::vector<std::pair<std::string, std::string>> shown;
    // Records the box and returns at once instead of waiting for a click. The parent widget is not
    // looked at.
    static void Show(QWidget*, const QString& caption, const QString& text)
    {
        shown.emplace_back(caption.toStdString(), text.toStdString());
    }
};
// The list lives as long as the program, so entries of one test would still be there in the next
// without the clear() in SetUp.
std::vector<std::pair<std::string, std::string>> Boxes::shown;

// Keeps the order of the items, which matters for a listing: there the position of a string
// decides what it means.
XJStringArray Strings(std::initializer_list<const char*> items)
{
    XJStringArray a;
    for (const char* s : items)
        a.Add(XJString(s));
    return a;
}

// An 8 x 6 picture as a server sends it; empty when it cannot be made.
QByteArray PreviewPng()
{
    QImage image(8, 6, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it is filled before it is encoded.
    image.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    // QBuffer writes into png through the pointer it was given, but only once it is open for
    // writing.
    buffer.open(QIODevice::WriteOnly);
    // Saving fails when the PNG writer is not available. Clearing drops bytes already written, so
    // callers can test isEmpty() alone to know whether they have a whole picture.
    if (!image.save(&buffer, "PNG"))
        png.clear();
    return png;
}

// Tests of the dialog without any server. Each starts with an empty list of boxes and with no
// stored settings.
class ConnectionDialog : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Comes first because the widgets of these tests can only be made while a QApplication
        // exists.
        APP_TEST_REQUIRE_APP();
        Boxes::shown.clear();
        NGRMXMasterServerConnection::SetMessageShower(&Boxes::Show);
        settings = NGGetSettings();
        ASSERT_NE(settings, nullptr);
        // A dialog stores its entries when it is destroyed, so every earlier test leaves some
        // behind. With the keys gone the dialog falls back to its designed values.
        for (const char* key : {"ServerHost", "ServerPort", "RMXMode", "ZIPFlag", "FileMask"})
            settings->RemoveEntry(XJString((std::string("RemoteAnalysis/") + key).c_str()));
    }
    void TearDown() override { NGRMXMasterServerConnection::SetMessageShower(nullptr); }
    // Borrowed from the application; the fixture does not delete it.
    NGSettings* settings = nullptr;
};

// Below 1024 bytes the size is a fraction with two decimals, from 1024 on whole kilobytes rounded
// down: 512 / 1024 gives 0.50, 1023 / 1024 is 0.999 and rounds to 1.00, 5000 / 1024 is 4.88 and
// shows 4. Zero and text that is no number both give a plain 0. The number fills seven characters
// and " kB" follows.
TEST_F(ConnectionDialog, SizesShowInKilobytesRightAlignedInSevenCharacters)
{
    struct Case
    {
        const char* bytes;
        const char* shown;
    } cases[] = {{"0", "      0 kB"},   {"512", "   0.50 kB"}, {"5000", "      4 kB"},
                 {"1023", "   1.00 kB"}, {"1024", "      1 kB"}, {"many", "      0 kB"}};
    for (const Case& c : cases)
        EXPECT_EQ(NGRMXMasterServerConnection::FormatSize(c.bytes).toStdString(), c.shown)
            << c.bytes;
}

// Tells apart what the designed form brings by itself and what the dialog built on it adds: the
// form has port 0, the dialog has a default host and port.
TEST_F(ConnectionDialog, TheBareFormAndTheStartingState)
{
    NGRMXMasterServerConnection_base form;
    EXPECT_EQ(form.objectName().toStdString(), "NGRMXMasterServerConnection_base");
    EXPECT_EQ(form.windowTitle().toStdString(), "Connect to Visualization Server");
    EXPECT_EQ(form.m_pPortInputSpinBox->value(), 0);
    // The spin box limits its value to its range, so 70000 ends at the highest port, 65535.
    form.m_pPortInputSpinBox->setValue(70000);
    EXPECT_EQ(form.m_pPortInputSpinBox->value(), 65535);
    // The shortcut comes from the ampersand in the button's text. Cancel has none.
    EXPECT_EQ(form.m_pButtonConnect->shortcut(), QKeySequence("Alt+C"));
    EXPECT_TRUE(form.m_pButtonCancel->shortcut().isEmpty());
    ASSERT_EQ(form.m_pRMXModeComboBox->count(), 2);
    EXPECT_EQ(form.m_pRMXModeComboBox->itemText(1).toStdString(), "Database Mode");
    // Connect on the bare form does nothing; Cancel rejects.
    form.show();
    form.m_pButtonConnect->click();
    EXPECT_TRUE(form.isVisible());
    form.m_pButtonCancel->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);

    // Without stored settings: the designed host and port.
    NGRMXMasterServerConnection dialog;
    EXPECT_EQ(dialog.m_pHostInputLineEdit->text().toStdString(), "Pelta Visualization Server");
    EXPECT_EQ(dialog.m_pPortInputSpinBox->value(), 4241);
    EXPECT_EQ(dialog.m_pButtonConnect->text().toStdString(), "&Connect");
    // The list and the file types stay disabled until a server has sent their content.
    EXPECT_FALSE(dialog.m_pBrowserListView->isEnabled());
    EXPECT_FALSE(dialog.m_pFilemaskComboBox->isEnabled());
}

// Two masks give the "All" item and one item each; item 1 is chosen unless
// the stored choice names another, and choosing asks for its masks.
TEST_F(ConnectionDialog, FileTypesOfferAllAndTheStoredChoice)
{
    // -1 stands for no stored choice, 0 is the "All" item, and 5 lies past the three items that
    // two masks produce.
    for (int stored : {-1, 0, 5})
    {
        SCOPED_TRACE(stored);
        // The dialog of the previous round may have stored its own choice on destruction, so the
        // entry is removed before each round.
        settings->RemoveEntry(XJString("RemoteAnalysis/FileMask"));
        if (stored >= 0)
            settings->WriteInt(XJString("RemoteAnalysis/FileMask"), stored);
        NGRMXMasterServerConnection dialog;
        // The masks come first, their descriptions second, paired by position: "A" with "P"
        // becomes "P (A)". In the "All" item each mask is followed by a space, hence the one
        // before the closing bracket.
        dialog.slotFilemasksInfoReceived(Strings({"A", "B"}), Strings({"P", "Q"}));
        QComboBox* combo = dialog.m_pFilemaskComboBox;
        ASSERT_EQ(combo->count(), 3);
        EXPECT_EQ(combo->itemText(0).toStdString(), "All (A B )");
        EXPECT_EQ(combo->itemText(1).toStdString(), "P (A)");
        EXPECT_EQ(combo->itemText(2).toStdString(), "Q (B)");
        // Only the stored 0 is taken over. Both the missing entry and the 5 that names no item end
        // at item 1.
        EXPECT_EQ(combo->currentIndex(), stored == 0 ? 0 : 1);
        EXPECT_TRUE(combo->isEnabled());
    }
}

TEST_F(ConnectionDialog, ListingDropsFoldersWithoutMatchesAndSaysWhenNothingMatches)
{
    NGRMXMasterServerConnection dialog;
    // A "|" opens a folder and the string after it is its path, with a title after "*" if it has
    // one; name*size*date is a file of the innermost open folder, and "?" closes that folder. So
    // "Models" holds the folder "empty", the folder "sub" with wing.xjf, and plate.xjf, while
    // "Nothing here" holds only a folder without files.
    dialog.slotRemoteDirectoriesReceived(
        Strings({"|", "/srv/a*Models", "|", "/srv/a/empty", "?", "|", "/srv/a/sub",
                 "wing.xjf*512*2026-12-01T10:20:30", "?", "plate.xjf*5000*2026-12-01T10:20:30",
                 "?", "|", "/srv/b*Nothing here", "|", "/srv/b/deeper", "?", "?"}));
    QTreeWidget* tree = dialog.m_pBrowserListView;
    EXPECT_TRUE(tree->isEnabled());
    // "Nothing here" is gone along with its subfolder: a folder counts as empty when no file lies
    // at any depth below it.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0).toStdString(), "Models");
    // "empty" was dropped as well, which leaves "sub" as child 0 and plate.xjf as child 1.
    ASSERT_EQ(root->childCount(), 2);
    QTreeWidgetItem* sub = root->child(0);
    EXPECT_EQ(sub->text(0).toStdString(), "sub");
    ASSERT_EQ(sub->childCount(), 1);
    // The tree hands out plain items; the remote path is kept by the dialog's own item class.
    auto* wing = dynamic_cast<NGRMXQListViewItem*>(sub->child(0));
    ASSERT_NE(wing, nullptr);
    // The path is built from the folder's path and not from its title: "/srv/a/sub" plus
    // "wing.xjf", although the tree shows "Models" above it.
    EXPECT_EQ(std::string(~wing->GetPath()), "/srv/a/sub/wing.xjf");
    EXPECT_EQ(wing->text(1).toStdString(), "   0.50 kB");
    auto* plate = dynamic_cast<NGRMXQListViewItem*>(root->child(1));
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(std::string(~plate->GetPath()), "/srv/a/plate.xjf");
    EXPECT_EQ(plate->text(1).toStdString(), "      4 kB");
    // Folders in bold, files not.
    EXPECT_EQ(sub->data(0, Qt::FontRole).value<QFont>().weight(), 75);
    // 75 is QFont::Bold on Qt's scale of weights from 0 to 99.
    EXPECT_NE(plate->data(0, Qt::FontRole).value<QFont>().weight(), 75);

    // A second listing replaces the first one. Its folder closes empty, and the file after the "?"
    // lies in no open folder, so it gives no item either.
    dialog.slotRemoteDirectoriesReceived(Strings({"|", "/srv/b*B", "?", "orphan*1*x"}));
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    // The note is itself a top-level item, so a count of 1 does not prove that files were found.
    // The disabled tree is what tells the two apart.
    EXPECT_EQ(tree->topLevelItem(0)->text(0).toStdString(), "No matching files.");
    EXPECT_FALSE(tree->isEnabled());
}

// The kind decides the caption and whether the dialog starts over; for kind 0 the code also
// selects the text. Kinds 0, 1 and 5 return the button to Connect, kinds 3 and 4 leave it at Open
// because the connection can still be used.
TEST_F(ConnectionDialog, ErrorsShowTheirBoxAndConnectionErrorsGoBackToConnect)
{
    struct Case
    {
        int kind;
        int code;
        const char* message;
        const char* caption;
        const char* textStart;
        bool backToConnect;
    } cases[] = {
        {0, 10010, "", "Communication Timeout", "The specified host did not react", true},
        {0, 0, "", "Communication Error", "A connection to the server could not be", true},
        {0, 10002, "", "Communication Error", "The specified host and port do not point", true},
        {0, 10009, "", "Communication Error", "The specified host does not exist", true},
        {1, -1, "", "Communication Error", "A command could not be sent", true},
        {5, -1, "", "Communication Error", "The connection to the master server was lost", true},
        {4, 17, "disk full", "Communication Error", "An error within the remote", false},
        {3, -1, "ids", "General Communication Error", "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.code));
        // The size is compared with exactly 1 below, so boxes of the previous case must not count.
        Boxes::shown.clear();
        NGRMXMasterServerConnection dialog;
        // Puts the dialog into the state it has during a request, with Open as the action and both
        // buttons disabled, so that whatever the slot changes can be seen.
        dialog.m_pButtonConnect->setText("&Open");
        dialog.m_pButtonConnect->setEnabled(false);
        dialog.m_pButtonCancel->setEnabled(false);
        dialog.slotErrorOccured(XJRMXMasterClientError(c.kind, XJString(c.message), c.code));
        ASSERT_EQ(Boxes::shown.size(), 1u);
        EXPECT_EQ(Boxes::shown[0].first, c.caption);
        // rfind with position 0 can only match at the start, so this is a "starts with" test. An
        // empty textStart matches any text, which leaves the text of kind 3 unchecked.
        EXPECT_EQ(Boxes::shown[0].second.rfind(c.textStart, 0), 0u) << Boxes::shown[0].second;
        EXPECT_EQ(dialog.m_pButtonConnect->text().toStdString(),
                  c.backToConnect ? "&Connect" : "&Open");
        if (c.kind == 4)
        {
            // The server's own message is appended to the general text under a heading of its own.
            EXPECT_NE(Boxes::shown[0].second.find("\n\nDetails:\n\ndisk full"), std::string::npos);
            EXPECT_TRUE(dialog.m_pButtonConnect->isEnabled());
        }
        if (c.kind == 3)
        {
            // After this kind of error the user must at least be able to leave the dialog.
            EXPECT_TRUE(dialog.m_pButtonCancel->isEnabled());
        }
    }
}

TEST_F(ConnectionDialog, APreviewShowsOrSaysThereIsNoneAndOpenIsOffered)
{
    NGRMXMasterServerConnection dialog;
    const QByteArray png = PreviewPng();
    ASSERT_FALSE(png.isEmpty());
    XJUbyteArray bytes;
    // QByteArray holds char and the toolkit's array takes unsigned char; the bytes themselves stay
    // as they are.
    bytes.SetData(reinterpret_cast<const unsigned char*>(png.constData()), png.size());

    // Open is switched off by hand, as while a preview is being fetched, so that the slot has to
    // switch it on again.
    dialog.m_pButtonConnect->setEnabled(false);
    dialog.slotFilePreviewReceived(8, 6, bytes);
    EXPECT_TRUE(dialog.m_pButtonConnect->isEnabled());
    EXPECT_TRUE(dialog.m_pPreviewLabel->isEnabled());
    EXPECT_EQ(dialog.m_pPreviewLabel->pixmap(Qt::ReturnByValue).size(), QSize(8, 6));

    dialog.m_pButtonConnect->setEnabled(false);
    // The bytes are still a good picture. The width of 0 alone means that there is no preview, and
    // the file can be opened all the same.
    dialog.slotFilePreviewReceived(0, 6, bytes);
    EXPECT_TRUE(dialog.m_pButtonConnect->isEnabled());
    EXPECT_FALSE(dialog.m_pPreviewLabel->isEnabled());
    EXPECT_EQ(dialog.m_pPreviewLabel->text().toStdString(), "No preview image.");
}

TEST_F(ConnectionDialog, SettingsAreKeptAndAnEmptyHostLeavesTheStoredOne)
{
    {
        NGRMXMasterServerConnection dialog;
        // These entries are written to the settings when the dialog goes out of scope at the end
        // of this block, which is why each dialog has a block of its own.
        dialog.m_pHostInputLineEdit->setText("viz.example");
        dialog.m_pPortInputSpinBox->setValue(4300);
        dialog.m_pRMXModeComboBox->setCurrentIndex(1);
        dialog.m_pCompressionCheckBox->setChecked(true);
    }
    {
        NGRMXMasterServerConnection dialog;
        EXPECT_EQ(dialog.m_pHostInputLineEdit->text().toStdString(), "viz.example");
        EXPECT_EQ(dialog.m_pPortInputSpinBox->value(), 4300);
        EXPECT_EQ(dialog.m_pRMXModeComboBox->currentIndex(), 1);
        EXPECT_TRUE(dialog.m_pCompressionCheckBox->isChecked());
        // An empty host must not replace the stored one, so after this dialog is gone
        // "viz.example" has to be there still.
        dialog.m_pHostInputLineEdit->clear();
    }
    XJString host;
    ASSERT_TRUE(settings->ReadString(XJString("RemoteAnalysis/ServerHost"), host));
    EXPECT_EQ(std::string(~host), "viz.example");
    // No file types were offered: none is stored.
    int mask = -1;
    // SetUp removed the entry, so finding one here would mean that a dialog without file types had
    // stored an index into an empty list.
    EXPECT_FALSE(settings->ReadInt(XJString("RemoteAnalysis/FileMask"), mask));
}

// The whole way, against real servers on 127.0.0.1.
class RemoteAnalysis : public app_test_env::CommandTest
{
  protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        // A failed assertion or a skip in the base SetUp only ends that function, not this one, so
        // it has to be asked for here.
        if (HasFatalFailure() || IsSkipped())
            return;
        Boxes::shown.clear();
        NGRMXMasterServerConnection::SetMessageShower(&Boxes::Show);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: first the hook for the boxes, then the
        // application's state. googletest calls TearDown after a failed SetUp too.
        NGRMXMasterServerConnection::SetMessageShower(nullptr);
        CommandTest::TearDown();
    }

    // Plain numbers, so that what the local plate showed can still be compared after its project
    // has been closed.
    struct Shown
    {
        int nodes = 0;
        float min = 0.f;
        float max = 0.f;
        int parts = 0;
    };
    // What the active case shows of the first frame: its parts' node count
    // and the range of their fringe values.
    static Shown ShownByActiveCase()
    {
        Shown s;
        NGViewCase* viewCase = NGGetActiveViewCase();
        // Without a case or a frame all values stay 0, which the caller's check for nodes > 0
        // turns into a failure.
        if (!viewCase || viewCase->GetNumFrames() < 1)
            return s;
        XJFrame* frame = viewCase->GetFrame(0);
        bool first = true;
        for (int i = 0; i < frame->GetNumParts(); ++i)
        {
            XJPart* part = frame->GetPart(i);
            // Empty slots are skipped and not counted.
            if (!part)
                continue;
            ++s.parts;
            if (const XJNodes* nodes = XJDisplayNodes::GetNodes(part->GetDisplayNodes()))
                s.nodes += nodes->GetNumNodes();
            const XJDataPartScalarResult* data =
                part->GetScalarResult() ? part->GetScalarResult()->GetDataPartResult() : nullptr;
            // A part without fringe values still counts with its nodes; it only adds nothing to
            // the range.
            if (!data)
                continue;
            const XJFloatRangeIds* range = data->GetRange();
            // The first range is taken over as it is. Comparing it with the initial 0 would spoil
            // the minimum: a range of 12 to 80 would come out as 0 to 80.
            s.min = first ? range->min : std::min(s.min, range->min);
            s.max = first ? range->max : std::max(s.max, range->max);
            first = false;
        }
        return s;
    }
};

// Opens the plate locally, notes what it shows, and then takes the same file through the dialog.
// Both servers have to live until the end, because the data are still read from them after the
// dialog has closed.
TEST_F(RemoteAnalysis, TheDialogOpensThePlateFromTheServersAsTheLocalOneShowsIt)
{
    const std::string plate = corvex_test::ExamplePath("plate.xjf");
    ASSERT_NE(OpenPlate(), nullptr) << Messages();
    ASSERT_EQ(Run("result fringes \"Von Mises stress\""), 256u) << Messages();
    const Shown local = ShownByActiveCase();
    ASSERT_GT(local.nodes, 0);
    // A real range is needed, otherwise the comparison at the end could pass with 0 equal to 0.
    ASSERT_LT(local.min, local.max);
    // Removes the local database, so the single database found later can only be the remote one.
    ASSERT_EQ(Run("project close"), 256u);

    // The data server comes first because the master has to name its port to the dialog.
    rmx_test_servers::RmxDataServer data(plate);
    rmx_test_servers::RmxMasterServer master("plate.xjf", int(QFileInfo(plate.c_str()).size()),
                                             data.Port());
    NGRMXMasterServerConnection dialog(nullptr, "rmxmasterserver_connection_dialog", false);
    dialog.m_pHostInputLineEdit->setText("127.0.0.1");
    dialog.m_pPortInputSpinBox->setValue(master.Port());
    dialog.show();
    dialog.m_pButtonConnect->click();
    // The button changes at once on the click, before any answer has come.
    EXPECT_EQ(dialog.m_pButtonConnect->text().toStdString(), "&Open");
    QTreeWidget* tree = dialog.m_pBrowserListView;
    // Both conditions are needed: the note "No matching files." is one top-level item as well, but
    // in a disabled tree.
    ASSERT_TRUE(WaitFor([&] { return tree->isEnabled() && tree->topLevelItemCount() == 1; }))
        << Boxes::shown.size() << " boxes, " << master.commands.size() << " commands";
    // The mask belongs to file type 1, the default choice when no other is stored.
    EXPECT_EQ(master.lastMasks, "*.xjf");
    EXPECT_EQ(dialog.m_pFilemaskComboBox->currentText().toStdString(), "XJF files (*.xjf)");
    // The empty folder does not show; the file does, under the root.
    QTreeWidgetItem* root = tree->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 1);
    QTreeWidgetItem* file = root->child(0);
    EXPECT_EQ(file->text(0).toStdString(), "plate.xjf");

    // A double-click while the preview is on its way opens the file once
    // the preview is there.
    const QByteArray png = PreviewPng();
    ASSERT_FALSE(png.isEmpty());
    // Set before the file is selected, because selecting it already sends the request for the
    // preview.
    master.previewWidth = 8;
    master.previewImage.assign(png.begin(), png.end());
    tree->setCurrentItem(file);
    EXPECT_TRUE(dialog.IsBusy());
    EXPECT_EQ(dialog.m_pPreviewLabel->text().toStdString(), "Retrieving preview.");
    // Calls the slot as a double-click would while the preview is outstanding. The file must not
    // be opened yet, only remembered.
    dialog.slotFileBrowserItemDoubleClicked(file, 0);
    EXPECT_TRUE(master.openedFile.empty());
    ASSERT_TRUE(WaitFor([&] { return dialog.result() == QDialog::Accepted; })) << Messages();
    EXPECT_EQ(dialog.m_pPreviewLabel->pixmap(Qt::ReturnByValue).size(), QSize(8, 6));
    const std::vector<int> expected = {10004, 10001, 10003, 10002};
    // Exact contents and order: each request reaches the master once, so a second request for the
    // preview or a second opening would show here.
    EXPECT_EQ(master.commands, expected);
    EXPECT_EQ(master.openedFile, "/models/plate.xjf");
    EXPECT_TRUE(Said("Connecting to remote server...")) << Messages();
    // This port was never typed into the dialog; it came from the master's answer.
    EXPECT_TRUE(Said("Connect to server: 127.0.0.1 on port " + std::to_string(data.Port())))
        << Messages();

    XJDataManager* manager = NGGetDataManager();
    ASSERT_EQ(manager->GetDatabases().GetNumItems(), 1);
    XJDatabase* database = manager->GetDatabases()[0];
    EXPECT_EQ(std::string(~database->GetName()), "Remote Analysis");
    ASSERT_NE(database->GetInterface(), nullptr);
    EXPECT_EQ(database->GetInterface()->GetKindID(), 999);
    ASSERT_NE(NGGetActiveViewCase(), nullptr);
    // The new case must be tied to the remote database, or the fringes below would come from
    // somewhere else.
    EXPECT_EQ(NGGetActiveViewCase()->GetDatabase(), database);
    ASSERT_EQ(Run("result fringes \"Von Mises stress\""), 256u) << Messages();
    const Shown remote = ShownByActiveCase();
    EXPECT_EQ(remote.parts, local.parts);
    EXPECT_EQ(remote.nodes, local.nodes);
    // Compared without a tolerance: the floats have to arrive exactly as the local reader gives
    // them.
    EXPECT_EQ(remote.min, local.min);
    EXPECT_EQ(remote.max, local.max);

    // A project reading remotely cannot be saved.
    corvex_test::TempFolder folder("remote_analysis");
    const std::string target = folder.Path("remote.pxw");
    EXPECT_EQ(Run("project saveas \"" + target + "\""), 16u) << Messages();
    EXPECT_TRUE(Said("Saving of workspaces with remote analysis is not supported")) << Messages();
    // The refusal has to come before the target is created, so not even an empty file may be
    // there.
    EXPECT_FALSE(QFileInfo::exists(target.c_str()));
}

// Without a host the default one; a port outside 1..65535 is refused
// rather than wrapped onto another (the served port plus 65536 would reach
// this very server).
TEST_F(RemoteAnalysis, TheCommandsDefaultHostAndAPortInRange)
{
    rmx_test_servers::RmxDataServer data(corvex_test::ExamplePath("plate.xjf"));
    const std::string port = std::to_string(data.Port());
    // With a data port of 40000 the first value is 105536; cut to 16 bits that would be 40000
    // again and connect. 0 is the value just below the range.
    for (const std::string& wrong : {std::to_string(data.Port() + 65536), std::string("0")})
    {
        SCOPED_TRACE(wrong);
        ClearMessages();
        EXPECT_EQ(Run("internal openremote 127.0.0.1, " + wrong), 16u) << Messages();
        EXPECT_TRUE(Said("Parameter out of range")) << Messages();
        // The range is checked before the connection is tried, so this message may not appear.
        EXPECT_FALSE(Said("Connecting to remote server...")) << Messages();
        // There may be no data manager when nothing was opened, which counts as no databases.
        EXPECT_EQ(NGGetDataManager() ? NGGetDataManager()->GetDatabases().GetNumItems() : 0, 0);
    }
    ClearMessages();
    EXPECT_EQ(Run("internal openremote , " + port), 256u) << Messages();
    EXPECT_TRUE(Said("Connect to server: 127.0.0.1 on port " + port)) << Messages();
    ASSERT_EQ(NGGetDataManager()->GetDatabases().GetNumItems(), 1);
    EXPECT_EQ(std::string(~NGGetDataManager()->GetDatabases()[0]->GetName()), "Remote Analysis");
}

TEST_F(RemoteAnalysis, AServerThatIsNotThereAddsNoDatabase)
{
    // A port that was free a moment ago: nobody listens there now.
    unsigned short port = 0;
    {
        QTcpServer probe;
        // Port 0 lets the system choose a free one. The probe closes at the end of the block, and
        // its number is then used for a connection that must fail.
        ASSERT_TRUE(probe.listen(QHostAddress(QHostAddress::LocalHost), 0));
        port = probe.serverPort();
    }
    EXPECT_EQ(Run("internal openremote 127.0.0.1, " + std::to_string(port)), 16u);
    EXPECT_TRUE(Said("Connecting to remote server..."));
    EXPECT_TRUE(Said("Error connecting to server")) << Messages();
    ASSERT_NE(NGGetDataManager(), nullptr);
    // The attempt leaves a data manager behind, but nothing in it.
    EXPECT_EQ(NGGetDataManager()->GetDatabases().GetNumItems(), 0);
}

// A data server that cannot read its file answers the metadata request with
// an error report: no database stays, the new project does.
TEST_F(RemoteAnalysis, BadMetaDataAddsNoDatabaseButKeepsTheNewProject)
{
    // The server itself starts and accepts the connection; only the file behind it is missing, so
    // the failure comes one step later than in the test before.
    rmx_test_servers::RmxDataServer data("/nonexistent/plate.xjf");
    EXPECT_EQ(Run("internal openremote 127.0.0.1, " + std::to_string(data.Port())), 16u)
        << Messages();
    EXPECT_TRUE(Said("Error connecting to server")) << Messages();
    // Two messages are expected: the general one about the connection and the one that names the
    // step.
    EXPECT_TRUE(Said("Error reading meta data from remote interface")) << Messages();
    EXPECT_NE(NGGetProject(), nullptr);
    EXPECT_EQ(NGGetDataManager()->GetDatabases().GetNumItems(), 0);
}
} // namespace test_remote_analysis
