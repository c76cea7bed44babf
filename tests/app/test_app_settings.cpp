// The settings store: typed reads and writes with their "found" rule, the
// stored text forms, the file's place and the start-up defaults.
#include "app_test_env.h"

#include "NGSettings.h"

#include <QColor>
#include <QFileInfo>
#include <QRect>
#include <QSettings>

#include <cmath>
#include <memory>

namespace test_app_settings
{

// A store of its own per test, in the test settings folder.
std::unique_ptr<NGSettings> MakeStore(const char* name)
{
    // The name becomes part of the root path, so "Survive" gives "/CorvexTest/Survive/10/".
    // Different names keep the tests apart, while a second store with the same name sees the
    // entries of the first, which the tests on persistence rely on.
    auto store = std::make_unique<NGSettings>(XJString::Format("/CorvexTest/%s/10/", name));
    return store;
}

TEST(AppSettings, TheApplicationStoreLivesUnderTheRootInTheTestFolder)
{
    APP_TEST_REQUIRE_APP();
    NGSettings* settings = app_test_env::App()->GetSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_STREQ(~settings->GetRootPath(), "/Brannic/Corvex Pelta/10/");
    EXPECT_EQ(settings->format(), QSettings::IniFormat);
    const QString expected = QString::fromStdString(app_test_env::SettingsDir()) +
                             "/Brannic/Corvex Pelta/10/CorvexPelta.ini";
    // Both sides go through absoluteFilePath, so a settings folder given as a relative path still
    // compares equal to the absolute name that QSettings reports.
    EXPECT_EQ(QFileInfo(settings->fileName()).absoluteFilePath(),
              QFileInfo(expected).absoluteFilePath());
}

TEST(AppSettings, ValuesSurviveIntoANewStore)
{
    {
        // The block ends the life of the first store. QSettings writes pending changes when it is
        // destroyed, so the second store finds the values in the file.
        auto store = MakeStore("Survive");
        EXPECT_TRUE(store->WriteInt(XJString("Preferences/MaxFPS"), 25));
        EXPECT_TRUE(store->WriteString(XJString("Common/LastOpenDir"), XJString("/data/run 1")));
        EXPECT_TRUE(store->WriteColor(XJString("Preferences/TextColor"), 1, 2, 3));
    }
    auto store = MakeStore("Survive");
    ASSERT_TRUE(QFileInfo::exists(store->fileName()));
    // The outputs start with values other than the ones written, so a read that reported success
    // without storing anything would fail the comparisons.
    int fps = 0;
    XJString dir;
    unsigned char r = 0, g = 0, b = 0;
    EXPECT_TRUE(store->ReadInt(XJString("Preferences/MaxFPS"), fps));
    EXPECT_EQ(fps, 25);
    EXPECT_TRUE(store->ReadString(XJString("Common/LastOpenDir"), dir));
    EXPECT_STREQ(~dir, "/data/run 1");
    EXPECT_TRUE(store->ReadColor(XJString("Preferences/TextColor"), r, g, b));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 2);
    EXPECT_EQ(b, 3);
}

TEST(AppSettings, ColoursAreThreeNumbersInOneText)
{
    auto store = MakeStore("Colours");
    const XJString key("Preferences/BackgroundColor");
    EXPECT_TRUE(store->WriteColor(key, 255, 128, 0));
    // Reads through QSettings itself and not through ReadColor, to fix the text form in the file:
    // decimal numbers with one blank between them.
    EXPECT_EQ(store->value("Preferences/BackgroundColor").toString(), QString("255 128 0"));
    unsigned char r = 0, g = 0, b = 0;
    EXPECT_TRUE(store->ReadColor(key, r, g, b));
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 128);
    EXPECT_EQ(b, 0);

    // Each channel keeps the low eight bits of its number.
    store->setValue("Preferences/BackgroundColor", QString("300 -1 7"));
    // 300 is 256 + 44, so its low eight bits give 44; -1 has all of those bits set and gives 255;
    // 7 fits and stays. Numbers out of range are therefore wrapped, not clamped and not refused.
    EXPECT_TRUE(store->ReadColor(key, r, g, b));
    EXPECT_EQ(r, 44);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 7);

    // Two numbers, or none, are no colour: the output stays.
    for (const char* text : {"12 34", "", "red", "1,2,3"})
    {
        SCOPED_TRACE(text);
        store->setValue("Preferences/BackgroundColor", QString(text));
        // The outputs are filled again for every text, so that a partly parsed colour such as "12
        // 34" would be noticed if it had already overwritten r and g. The text "1,2,3" fails as
        // well, because commas do not separate the numbers.
        r = 9, g = 8, b = 7;
        EXPECT_FALSE(store->ReadColor(key, r, g, b));
        EXPECT_EQ(r, 9);
        EXPECT_EQ(g, 8);
        EXPECT_EQ(b, 7);
    }
    r = 9;
    // A missing key follows the same rule as an unreadable one: false, and the output keeps its
    // value.
    EXPECT_FALSE(store->ReadColor(XJString("Preferences/Missing"), r, g, b));
    EXPECT_EQ(r, 9);

    QColor colour(Qt::black);
    // The alpha value 40 is not stored. The text holds three numbers, and the colour read back
    // equals QColor(10, 20, 30), which is fully opaque.
    store->WriteColorRGB(key, QColor(10, 20, 30, 40));
    EXPECT_EQ(store->value("Preferences/BackgroundColor").toString(), QString("10 20 30"));
    EXPECT_TRUE(store->ReadQColor(key, colour));
    EXPECT_EQ(colour, QColor(10, 20, 30));
}

TEST(AppSettings, TriStatesStoreZeroOneOr255)
{
    auto store = MakeStore("TriStates");
    const XJString key("AbaqusODB/AutoConvert");
    // Pairs a value passed to WriteTriState with the number that ends up in the store. 0 and 1
    // pass unchanged; the other values tried, 2, 7 and 255, become 255, the undefined state.
    struct Case
    {
        unsigned char written;
        int stored;
    } cases[] = {{0, 0}, {1, 1}, {2, 255}, {255, 255}, {7, 255}};
    for (const Case& c : cases)
    {
        // Converted to int because an unsigned char would be printed as a character in the failure
        // message.
        SCOPED_TRACE(int(c.written));
        EXPECT_TRUE(store->WriteTriState(key, c.written));
        // Starts at -1, which is none of the expected numbers, so an output left alone cannot pass
        // as a stored state.
        int stored = -1;
        EXPECT_TRUE(store->ReadInt(key, stored));
        EXPECT_EQ(stored, c.stored);
    }

    unsigned char value = 0;
    // Here the output does change although nothing is found: a missing tri-state yields 255.
    // ReadInt, ReadFloat, ReadBool and ReadColor leave their output alone, so a caller cannot
    // preset a default for a tri-state in the same way.
    EXPECT_FALSE(store->ReadTriState(XJString("AbaqusODB/Missing"), value));
    EXPECT_EQ(value, 255);
    // WriteInt goes past the mapping done by WriteTriState, which leaves a plain 7 in the store.
    // Reading has to map it to 255 itself, so the rule is kept on both sides.
    store->WriteInt(key, 7);
    // Set back to 0 because the failed read above left 255, the very value expected next.
    value = 0;
    EXPECT_TRUE(store->ReadTriState(key, value));
    EXPECT_EQ(value, 255);
    store->WriteInt(key, 1);
    EXPECT_TRUE(store->ReadTriState(key, value));
    EXPECT_EQ(value, 1);
    store->WriteInt(key, 0);
    EXPECT_TRUE(store->ReadTriState(key, value));
    EXPECT_EQ(value, 0);
}

TEST(AppSettings, UnreadableEntriesAreNotFoundAndLeaveTheOutput)
{
    auto store = MakeStore("Unreadable");
    store->setValue("Preferences/MaxFPS", QString("fast"));
    int number = 42;
    // The entry exists but its text is not a number, and this counts as not found. Callers
    // therefore need no separate check for damaged entries.
    EXPECT_FALSE(store->ReadInt(XJString("Preferences/MaxFPS"), number));
    EXPECT_EQ(number, 42);
    float real = 2.5f;
    EXPECT_FALSE(store->ReadFloat(XJString("Preferences/MaxFPS"), real));
    EXPECT_EQ(real, 2.5f);
    EXPECT_FALSE(store->ReadInt(XJString("Preferences/Nothing"), number));
    EXPECT_EQ(number, 42);

    // Lists texts with the expected "found" result and the value afterwards. "true" and "false"
    // are taken in other letter case too, as are "1" and "0"; "yes" and "2" are refused, so a
    // non-zero number is not simply true.
    struct BoolCase
    {
        const char* text;
        bool found;
        bool value;
    } bools[] = {{"true", true, true}, {"FALSE", true, false}, {"1", true, true},
                 {"0", true, false},   {"yes", false, true},   {"2", false, true}};
    for (const BoolCase& c : bools)
    {
        SCOPED_TRACE(c.text);
        store->setValue("SelectionPane/ShowDetails", QString(c.text));
        // Starts as true: "FALSE" and "0" have to change it, while for the refused texts the same
        // true shows that the output was not touched.
        bool value = true;
        EXPECT_EQ(store->ReadBool(XJString("SelectionPane/ShowDetails"), value), c.found);
        EXPECT_EQ(value, c.value);
    }
}

TEST(AppSettings, FloatsAreStoredAsDoubles)
{
    auto store = MakeStore("Floats");
    EXPECT_TRUE(store->WriteFloat(XJString("Preferences/LogoXScale"), 0.1f));
    // The first store is still alive when the second one is opened, so the value is written out
    // explicitly and does not wait for the destructor.
    store->sync();
    auto again = MakeStore("Floats");
    float value = 0.0f;
    EXPECT_TRUE(again->ReadFloat(XJString("Preferences/LogoXScale"), value));
    EXPECT_EQ(value, 0.1f);
    bool ok = false;
    const double stored = again->value("Preferences/LogoXScale").toDouble(&ok);
    EXPECT_TRUE(ok);
    // Widening a float to double is exact, so the stored number is double(0.1f), about
    // 0.100000001, and not the double 0.1. Narrowing it again gives the same float, which is why
    // the exact comparison above holds.
    EXPECT_EQ(stored, double(0.1f));
}

TEST(AppSettings, RemoveEntryNeedsAName)
{
    auto store = MakeStore("Remove");
    // Two entries in different groups, so that a removal reaching beyond its own entry becomes
    // visible.
    store->WriteInt(XJString("Preferences/MaxFPS"), 30);
    store->WriteInt(XJString("Layout/MainWindowX"), 5);
    // Qt takes an empty key as the whole group: none of these may remove
    // anything.
    for (const char* key : {"", " \t\r\n", "/", " / "})
    {
        // The brackets make blank and empty keys visible in the failure message.
        SCOPED_TRACE(std::string("[") + key + "]");
        // A key made up of blanks and slashes has no name left and is refused; WriteInt applies
        // the same rule, so no entry without a name is created either.
        EXPECT_FALSE(store->RemoveEntry(XJString(key)));
        EXPECT_FALSE(store->WriteInt(XJString(key), 1));
    }
    EXPECT_TRUE(store->contains("Preferences/MaxFPS"));
    EXPECT_TRUE(store->contains("Layout/MainWindowX"));
    EXPECT_TRUE(store->RemoveEntry(XJString("Preferences/MaxFPS")));
    EXPECT_FALSE(store->contains("Preferences/MaxFPS"));
    EXPECT_TRUE(store->contains("Layout/MainWindowX"));
}

TEST(AppSettings, AFirstStartWritesEveryStartupDefault)
{
    auto store = MakeStore("FirstStart");
    // The file may still hold entries from an earlier run. Without clearing it, the defaults would
    // count as present and the call below could report that nothing was written.
    store->clear();
    // The result is true when at least one default had to be written. The rectangle supplies the
    // four geometry values and the text goes unchanged into "Layout/WidgetConfig".
    EXPECT_TRUE(store->WriteStartupDefaults(QRect(10, 20, 800, 600), XJString("Format1;;;x")));

    // The keys and values that a first start must leave behind; the first four come from the
    // rectangle passed above, the others are fixed defaults.
    struct IntCase
    {
        const char* key;
        int value;
    } ints[] = {{"Layout/MainWindowX", 10},
                {"Layout/MainWindowY", 20},
                {"Layout/MainWindowWidth", 800},
                {"Layout/MainWindowHeight", 600},
                {"Preferences/MaxFPS", 30},
                {"Preferences/ViewDirection", 0},
                {"Preferences/PartHighlightMode", 2},
                {"Preferences/BoxLocatorPickRadius", 100},
                {"Preferences/Projection", 1},
                {"Preferences/LogoPosition", 2},
                {"Preferences/LogoXOffset", 5},
                {"Preferences/LogoYOffset", 5},
                {"ExportXJF/PreviewImageWidth", 640},
                {"ExportXJF/PreviewImageHeight", 480},
                {"ExportXJF/Format", 2},
                {"ExportXJFx/PreviewImageWidth", 640},
                {"ExportXJFx/PreviewImageHeight", 480},
                {"ExportXJFx/Format", 2},
                {"CaptureToReporter/Type", 1}};
    for (const IntCase& c : ints)
    {
        SCOPED_TRACE(c.key);
        // No default has the value -99, so a read that left the output alone would be noticed.
        int value = -99;
        EXPECT_TRUE(store->ReadInt(XJString(c.key), value));
        EXPECT_EQ(value, c.value);
    }
    struct BoolCase
    {
        const char* key;
        bool value;
    } bools[] = {{"Layout/MainWindowMaximized", true},
                 {"Preferences/SmoothShading", false},
                 {"Preferences/ShowOutOfRangeAsUndefined", true},
                 {"Preferences/MouseWheelZoomToCursor", true},
                 {"Preferences/NewCutPlaneClip", false},
                 {"Preferences/NewParticleTraceShowAsOutline", true},
                 {"ExportImage/UseDefaultColors", true},
                 {"ExportXJF/CompressDataBlocks", true},
                 {"ExportXJF/VisblePartsOnly", false},
                 {"ExportXJF/SavePreviewImage", true},
                 {"ExportXJFx/PolygonModelWithoutElementData", true},
                 {"ExportXJFx/RelativeValues", false},
                 {"SelectionPane/ShowDetails", false}};
    for (const BoolCase& c : bools)
    {
        SCOPED_TRACE(c.key);
        // Starts as the opposite of the expected value, so the comparison passes only if the read
        // has really set it.
        bool value = !c.value;
        EXPECT_TRUE(store->ReadBool(XJString(c.key), value));
        EXPECT_EQ(value, c.value);
    }
    struct ColourCase
    {
        const char* key;
        const char* text;
    } colours[] = {{"Preferences/BackgroundColor", "0 0 0"},
                   {"Preferences/TextColor", "255 255 255"},
                   {"Preferences/MeshColor", "255 255 255"},
                   {"ExportImage/BackgroundColor", "255 255 255"},
                   {"ExportImage/AnnotationColor", "0 0 0"}};
    for (const ColourCase& c : colours)
        EXPECT_EQ(store->value(c.key).toString(), QString(c.text)) << c.key;

    XJString text;
    EXPECT_TRUE(store->ReadString(XJString("Preferences/ImageFileFormat"), text));
    EXPECT_STREQ(~text, "PNG");
    EXPECT_TRUE(store->ReadString(XJString("Layout/WidgetConfig"), text));
    EXPECT_STREQ(~text, "Format1;;;x");
    for (const char* key :
         {"Preferences/LogoFilename", "Common/LastOpenDir", "Common/LastExportDir"})
    {
        // Filled beforehand so that the empty result must come from the store. An entry with an
        // empty text counts as found, unlike a missing one.
        text = "x";
        EXPECT_TRUE(store->ReadString(XJString(key), text)) << key;
        EXPECT_STREQ(~text, "") << key;
    }
    float scale = 0.0f;
    EXPECT_TRUE(store->ReadFloat(XJString("Preferences/LogoYScale"), scale));
    EXPECT_EQ(scale, 1.0f);
    EXPECT_TRUE(
        store->ReadFloat(XJString("Preferences/3DConnexion3DMouseTranslationSensitivity"), scale));
    EXPECT_EQ(scale, 1.0f);
    // Stored as 255, which reads back as found and undefined.
    EXPECT_EQ(store->value("Preferences/FastSingleFrameDrawing").toInt(), 255);

    // Keys outside the list get nothing.
    for (const char* key : {"ExportXJFx/CompressDataBlocks", "ExportXJFx/CompressionLevel",
                            "Preferences/Transvalor/FoldsPointSize", "CaptureToReporter/Width",
                            "RemoteAnalysis/ServerPort"})
        EXPECT_FALSE(store->contains(key)) << key;

    // Nothing is missing the second time.
    EXPECT_FALSE(store->WriteStartupDefaults(QRect(0, 0, 1, 1), XJString("other")));
    int x = 0;
    store->ReadInt(XJString("Layout/MainWindowX"), x);
    // Still 10 from the first rectangle and not 0 from the second: a call that finds the entries
    // present does not touch them.
    EXPECT_EQ(x, 10);
}

TEST(AppSettings, DefaultsKeepTheUsersValuesAndReplaceUnreadableOnes)
{
    auto store = MakeStore("KeepUsers");
    store->clear();
    // 60 differs from the default of 30, so a default written over the user's value would be seen.
    store->WriteInt(XJString("Preferences/MaxFPS"), 60);
    store->WriteColor(XJString("Preferences/TextColor"), 1, 2, 3);
    // The entry exists but cannot be read as a number. The defaults go by what can be read and not
    // by whether the key is there, so this one is replaced with 0, and the incomplete colour below
    // with "0 0 0".
    store->setValue("Preferences/ViewDirection", QString("north"));
    store->setValue("Preferences/BackgroundColor", QString("12 34"));
    // Three of the four geometry keys: all four are written.
    store->WriteInt(XJString("Layout/MainWindowX"), 1);
    store->WriteInt(XJString("Layout/MainWindowY"), 2);
    store->WriteInt(XJString("Layout/MainWindowWidth"), 3);
    // The geometry is handled as one unit. The height is missing, so the stored 1, 2 and 3 give
    // way to 7, 8 and 900 as well; filling in just the height would mix two different window
    // positions.
    EXPECT_TRUE(store->WriteStartupDefaults(QRect(7, 8, 900, 700), XJString("cfg")));

    int value = 0;
    store->ReadInt(XJString("Preferences/MaxFPS"), value);
    EXPECT_EQ(value, 60);
    EXPECT_EQ(store->value("Preferences/TextColor").toString(), QString("1 2 3"));
    // The variable still holds 60 from the read before, so the 0 expected next has to come from
    // this entry.
    store->ReadInt(XJString("Preferences/ViewDirection"), value);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(store->value("Preferences/BackgroundColor").toString(), QString("0 0 0"));
    for (const auto& c :
         {std::make_pair("Layout/MainWindowX", 7), std::make_pair("Layout/MainWindowY", 8),
          std::make_pair("Layout/MainWindowWidth", 900),
          std::make_pair("Layout/MainWindowHeight", 700)})
    {
        EXPECT_TRUE(store->ReadInt(XJString(c.first), value));
        EXPECT_EQ(value, c.second) << c.first;
    }
}

} // namespace test_app_settings
