/*
 * Keeps typed values in one INI file and fills in the defaults a first start needs. The typed
 * reads get the entry through EntryText and then parse its text, so a value set in this run and
 * one loaded from the file are judged alike. The writes and RemoveEntry turn away nameless keys.
 * WriteStartupDefaults uses the same typed reads to decide what is missing, so a stricter read
 * also makes it replace more stored entries. The root path given to the constructor fixes the
 * file, and MakeDefaultStore points plain QSettings objects at it.
 */
#include "NGSettings.h"

#include <QCoreApplication>

#include <QColor>
#include <QRect>
#include <QStringList>

#include <cstdio>

namespace ng_settings
{
// A slash in the key separates group and entry for Qt: "Layout/MainWindowX" becomes MainWindowX in
// the section [Layout].
QString Key(const XJString& key)
{
    return QString::fromUtf8(~key);
}

// A key made only of separators and blanks names no entry; Qt would read it
// as the whole group (and remove every entry for it).
bool IsNamelessKey(const XJString& key)
{
    // An empty key skips the loop and is nameless too; one other character is enough for a name,
    // as the x in "/x".
    const char* text = ~key;
    for (; *text; ++text)
    {
        const char c = *text;
        if (c != '/' && c != '\\' && c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    }
    return true;
}

// The entry as text; false when it is not there or holds no text.
bool EntryText(const QSettings& settings, const XJString& key, QString& text)
{
    if (IsNamelessKey(key))
        return false;
    const QString name = Key(key);
    if (!settings.contains(name))
        return false;
    // A value set in this run comes back with its own type, one loaded from the file as text. The
    // conversion below turns both into text, so a stored true gives "true" either way.
    const QVariant value = settings.value(name);
    // A hand-written INI value with commas comes back as a list.
    if (value.type() == QVariant::StringList)
    {
        // Each comma returns with one blank after it: a hand-written 0,5 becomes "0, 5", which
        // ReadFloat then rejects.
        text = value.toStringList().join(QStringLiteral(", "));
        return true;
    }
    // An entry can exist and still hold an invalid value; it then counts as not readable.
    if (!value.canConvert<QString>())
        return false;
    text = value.toString();
    return true;
}

// Selects both the field of the row that holds the default and the pair of typed read and write
// that ApplyDefault uses.
enum DefaultType
{
    kBool,
    kInt,
    kFloat,
    kString,
    kColour,
    kTriState
};

struct StartupDefault
{
    const char* key;
    DefaultType type;
    int number; // bool, int, three-state; a colour packed as 0xRRGGBB
    float real;
    // Set in the kString rows, which build an XJString from it, and null in the others.
    const char* text;
};

// The start-up list in its order; the geometry keys and the widget layout
// come from the caller.
const StartupDefault kStartupDefaults[] = {
    {"Layout/MainWindowMaximized", kBool, 1, 0.0f, nullptr},
    {"Preferences/SmoothShading", kBool, 0, 0.0f, nullptr},
    {"Preferences/NodalAveragingScalar", kBool, 0, 0.0f, nullptr},
    {"Preferences/ShowOutOfRangeAsUndefined", kBool, 1, 0.0f, nullptr},
    {"Preferences/AutoRotationPoint", kBool, 0, 0.0f, nullptr},
    {"Preferences/FastSingleFrameDrawing", kTriState, 255, 0.0f, nullptr},
    {"Preferences/MaxFPS", kInt, 30, 0.0f, nullptr},
    {"Preferences/ViewDirection", kInt, 0, 0.0f, nullptr},
    {"Preferences/PartHighlightMode", kInt, 2, 0.0f, nullptr},
    {"Preferences/BoxLocatorPickRadius", kInt, 100, 0.0f, nullptr},
    {"Preferences/ImageFileFormat", kString, 0, 0.0f, "PNG"},
    {"Preferences/HideToolbarsInFullScreen", kBool, 0, 0.0f, nullptr},
    {"Preferences/UseSoftwareRenderer", kBool, 0, 0.0f, nullptr},
    {"Preferences/MouseWheelZoomToCursor", kBool, 1, 0.0f, nullptr},
    {"Preferences/Projection", kInt, 1, 0.0f, nullptr},
    {"Preferences/FlipbookAnimation", kBool, 0, 0.0f, nullptr},
    {"Preferences/BackgroundColor", kColour, 0x000000, 0.0f, nullptr},
    {"Preferences/TextColor", kColour, 0xffffff, 0.0f, nullptr},
    {"Preferences/MeshColor", kColour, 0xffffff, 0.0f, nullptr},
    {"Preferences/NewCutPlaneShowAsOutline", kBool, 1, 0.0f, nullptr},
    {"Preferences/NewCutPlaneClip", kBool, 0, 0.0f, nullptr},
    {"Preferences/NewIsoSurfaceShowAsOutline", kBool, 1, 0.0f, nullptr},
    {"Preferences/NewParticleTraceShowAsOutline", kBool, 1, 0.0f, nullptr},
    {"Preferences/LogoFilename", kString, 0, 0.0f, ""},
    {"Preferences/LogoPosition", kInt, 2, 0.0f, nullptr},
    {"Preferences/LogoXScale", kFloat, 0, 1.0f, nullptr},
    {"Preferences/LogoYScale", kFloat, 0, 1.0f, nullptr},
    {"Preferences/LogoXOffset", kInt, 5, 0.0f, nullptr},
    {"Preferences/LogoYOffset", kInt, 5, 0.0f, nullptr},
    {"Preferences/3DConnexion3DMouseRotationSensitivity", kFloat, 0, 1.0f, nullptr},
    {"Preferences/3DConnexion3DMouseTranslationSensitivity", kFloat, 0, 1.0f, nullptr},
    {"ExportImage/BackgroundColor", kColour, 0xffffff, 0.0f, nullptr},
    {"ExportImage/AnnotationColor", kColour, 0x000000, 0.0f, nullptr},
    {"ExportImage/UseDefaultColors", kBool, 1, 0.0f, nullptr},
    {"ExportXJF/StartAnimOnOpen", kBool, 0, 0.0f, nullptr},
    {"ExportXJF/CompressDataBlocks", kBool, 1, 0.0f, nullptr},
    {"ExportXJF/PolygonModelWithoutElementData", kBool, 1, 0.0f, nullptr},
    {"ExportXJF/FirstOrderNodesOnly", kBool, 0, 0.0f, nullptr},
    {"ExportXJF/VisblePartsOnly", kBool, 0, 0.0f, nullptr},
    {"ExportXJF/SavePreviewImage", kBool, 1, 0.0f, nullptr},
    {"ExportXJF/PreviewImageWidth", kInt, 640, 0.0f, nullptr},
    {"ExportXJF/PreviewImageHeight", kInt, 480, 0.0f, nullptr},
    {"ExportXJF/Format", kInt, 2, 0.0f, nullptr},
    {"ExportXJFx/StartAnimOnOpen", kBool, 0, 0.0f, nullptr},
    {"ExportXJFx/PolygonModelWithoutElementData", kBool, 1, 0.0f, nullptr},
    {"ExportXJFx/FirstOrderNodesOnly", kBool, 0, 0.0f, nullptr},
    {"ExportXJFx/VisblePartsOnly", kBool, 0, 0.0f, nullptr},
    {"ExportXJFx/SavePreviewImage", kBool, 1, 0.0f, nullptr},
    {"ExportXJFx/PreviewImageWidth", kInt, 640, 0.0f, nullptr},
    {"ExportXJFx/PreviewImageHeight", kInt, 480, 0.0f, nullptr},
    {"ExportXJFx/Format", kInt, 2, 0.0f, nullptr},
    {"ExportXJFx/RelativeValues", kBool, 0, 0.0f, nullptr},
    {"SelectionPane/ShowDetails", kBool, 0, 0.0f, nullptr},
    {"Common/LastOpenDir", kString, 0, 0.0f, ""},
    {"Common/LastExportDir", kString, 0, 0.0f, ""},
    {"CaptureToReporter/Type", kInt, 1, 0.0f, nullptr},
};

// Writes the default when the typed read finds nothing; true when written.
bool ApplyDefault(NGSettings& settings, const StartupDefault& entry)
{
    const XJString key(entry.key);
    // An entry that is there but unreadable as the row's type counts as missing: MaxFPS=fast fails
    // ReadInt and is replaced by 30, while MaxFPS=60 stays.
    switch (entry.type)
    {
    case kBool:
    {
        bool value = false;
        if (settings.ReadBool(key, value))
            return false;
        settings.WriteBool(key, entry.number != 0);
        return true;
    }
    case kInt:
    {
        int value = 0;
        if (settings.ReadInt(key, value))
            return false;
        settings.WriteInt(key, entry.number);
        return true;
    }
    case kFloat:
    {
        float value = 0.0f;
        if (settings.ReadFloat(key, value))
            return false;
        settings.WriteFloat(key, entry.real);
        return true;
    }
    case kString:
    {
        XJString value;
        if (settings.ReadString(key, value))
            return false;
        settings.WriteString(key, XJString(entry.text));
        return true;
    }
    case kColour:
    {
        unsigned char r = 0, g = 0, b = 0;
        if (settings.ReadColor(key, r, g, b))
            return false;
        // This QColor constructor ignores the alpha byte, so 0xffffff gives opaque white and is
        // stored as "255 255 255".
        settings.WriteColorRGB(key, QColor(QRgb(static_cast<unsigned int>(entry.number))));
        return true;
    }
    case kTriState:
    {
        unsigned char value = 255;
        // Succeeds for any whole number, so a stored 7 stays in the file and merely reads as 255;
        // a missing or non-numeric entry gets the default.
        if (settings.ReadTriState(key, value))
            return false;
        settings.WriteTriState(key, static_cast<unsigned char>(entry.number));
        return true;
    }
    }
    return false;
}
} // namespace ng_settings

QString NGSettings::ApplicationPathForRoot(const XJString& rootPath)
{
    // Skipping empty parts drops leading, trailing and doubled slashes, so "/a//b/" gives
    // "a/b/CorvexPelta". A root path without names gives "CorvexPelta" alone.
    QStringList parts = QString::fromUtf8(~rootPath).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    parts.append(QStringLiteral("CorvexPelta"));
    return parts.join(QLatin1Char('/'));
}

namespace ng_settings
{
// The first folder of the path, "maker" in "maker/program/major/CorvexPelta"; empty when the path
// has no slash.
QString Organisation(const XJString& rootPath)
{
    const QString path = NGSettings::ApplicationPathForRoot(rootPath);
    const int slash = path.indexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

// Everything after the first slash, here "program/major/CorvexPelta". Qt joins organisation and
// application with a slash again, so the two halves must be cut at the same place.
QString Application(const XJString& rootPath)
{
    const QString path = NGSettings::ApplicationPathForRoot(rootPath);
    const int slash = path.indexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}
} // namespace ng_settings

// The base is built before m_rootPath, so both names have to come from the argument and not from
// the member.
NGSettings::NGSettings(const XJString& rootPath)
    : QSettings(QSettings::IniFormat, QSettings::UserScope, ng_settings::Organisation(rootPath),
                ng_settings::Application(rootPath)),
      m_rootPath(rootPath)
{
    // Only this file: no system-wide or organisation-wide fallbacks.
    setFallbacksEnabled(false);
}

// The QSettings destructor writes changes that are still pending to the file.
NGSettings::~NGSettings() = default;

// Sets process-wide names, so it acts on plain QSettings objects built afterwards; this object and
// others already open keep their file.
void NGSettings::MakeDefaultStore() const
{
    // Split at the last slash, not the first: the same file, and an
    // application name without slashes, which temporary folder names use.
    const QString path = ApplicationPathForRoot(m_rootPath);
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // Without this a plain QSettings would use the platform's native format, which on Windows is
    // the registry.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QCoreApplication::setOrganizationName(slash < 0 ? QString() : path.left(slash));
    QCoreApplication::setApplicationName(slash < 0 ? path : path.mid(slash + 1));
}

// Stored as three decimal numbers parted by blanks, "255 128 0", which is the form ReadColor
// parses.
bool NGSettings::WriteColor(const XJString& key, unsigned char red, unsigned char green,
                            unsigned char blue)
{
    return WriteString(key, XJString::Format("%d %d %d", red, green, blue));
}

bool NGSettings::ReadColor(const XJString& key, unsigned char& red, unsigned char& green,
                           unsigned char& blue)
{
    QString text;
    if (!ng_settings::EntryText(*this, key, text))
        return false;
    int r = 0, g = 0, b = 0;
    // Blanks must part the numbers: "255, 0, 0" stops at the first comma with one number read, so
    // it is refused. The caller's three values stay untouched until all three are parsed.
    if (std::sscanf(text.toUtf8().constData(), "%d %d %d", &r, &g, &b) != 3)
        return false;
    // Only the low eight bits are kept, so a hand-written 256 reads as 0.
    red = static_cast<unsigned char>(r & 0xff);
    green = static_cast<unsigned char>(g & 0xff);
    blue = static_cast<unsigned char>(b & 0xff);
    return true;
}

// Alpha is not stored: 0xff8000 is split into 255, 128 and 0 whatever the opacity, and ReadQColor
// gives back an opaque colour.
void NGSettings::WriteColorRGB(const XJString& key, const QColor& colour)
{
    const QRgb rgb = colour.rgb();
    WriteColor(key, static_cast<unsigned char>((rgb >> 16) & 0xff),
               static_cast<unsigned char>((rgb >> 8) & 0xff),
               static_cast<unsigned char>(rgb & 0xff));
}

// Goes through local bytes so that the caller's colour keeps its value when the entry is missing
// or malformed.
bool NGSettings::ReadQColor(const XJString& key, QColor& colour)
{
    unsigned char r = 0, g = 0, b = 0;
    if (!ReadColor(key, r, g, b))
        return false;
    colour.setRgb(r, g, b);
    return true;
}

// True means that the key was accepted, not that the value is on disk: QSettings holds changes in
// memory and writes them later. The same goes for the other writes.
bool NGSettings::WriteBool(const XJString& key, bool value)
{
    if (ng_settings::IsNamelessKey(key))
        return false;
    setValue(ng_settings::Key(key), value);
    return true;
}

bool NGSettings::ReadBool(const XJString& key, bool& value)
{
    QString text;
    if (!ng_settings::EntryText(*this, key, text))
        return false;
    // Case and outer blanks do not matter, so " TRUE " is read as true; words such as "yes" are
    // refused and leave the value alone.
    text = text.trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        value = true;
    else if (text == QLatin1String("false") || text == QLatin1String("0"))
        value = false;
    else
        return false;
    return true;
}

// Values from 2 to 254 are folded into 255 before storing, so the file gets one of three numbers
// from here.
bool NGSettings::WriteTriState(const XJString& key, unsigned char value)
{
    return WriteInt(key, value == 0 || value == 1 ? value : 255);
}

bool NGSettings::ReadTriState(const XJString& key, unsigned char& value)
{
    // Set before the read, so unlike the other reads this one changes the caller's value even when
    // it returns false.
    value = 255;
    int stored = 255;
    if (!ReadInt(key, stored))
        return false;
    // Another number, such as 7, still returns true: the entry was there, and its value is the 255
    // set above.
    if (stored == 0 || stored == 1)
        value = static_cast<unsigned char>(stored);
    return true;
}

bool NGSettings::WriteInt(const XJString& key, int value)
{
    if (ng_settings::IsNamelessKey(key))
        return false;
    setValue(ng_settings::Key(key), value);
    return true;
}

bool NGSettings::ReadInt(const XJString& key, int& value)
{
    QString text;
    if (!ng_settings::EntryText(*this, key, text))
        return false;
    bool ok = false;
    // The whole text must be a number within the range of int: "30" passes, while "30.5", "30
    // fps", an empty text and 3000000000 fail.
    const int number = text.trimmed().toInt(&ok);
    if (!ok)
        return false;
    value = number;
    return true;
}

bool NGSettings::WriteFloat(const XJString& key, float value)
{
    if (ng_settings::IsNamelessKey(key))
        return false;
    // A double is kept in the INI file as readable number text, and it holds each float exactly,
    // so the cast back in ReadFloat gives the same value.
    setValue(ng_settings::Key(key), static_cast<double>(value));
    return true;
}

bool NGSettings::ReadFloat(const XJString& key, float& value)
{
    QString text;
    if (!ng_settings::EntryText(*this, key, text))
        return false;
    bool ok = false;
    // QString's conversion expects a point as decimal mark whatever the user's locale, so the file
    // reads the same on each machine.
    const double number = text.trimmed().toDouble(&ok);
    if (!ok)
        return false;
    value = static_cast<float>(number);
    return true;
}

// The bytes are taken as UTF-8 here and given back as UTF-8 by ReadString; both sides must keep
// the same encoding or non-ASCII paths would change.
bool NGSettings::WriteString(const XJString& key, const XJString& value)
{
    if (ng_settings::IsNamelessKey(key))
        return false;
    setValue(ng_settings::Key(key), QString::fromUtf8(~value));
    return true;
}

bool NGSettings::ReadString(const XJString& key, XJString& value)
{
    QString text;
    if (!ng_settings::EntryText(*this, key, text))
        return false;
    value = XJString(text.toUtf8().constData());
    return true;
}

bool NGSettings::RemoveEntry(const XJString& key)
{
    if (ng_settings::IsNamelessKey(key))
        return false;
    // Qt removes everything below the key as well: "Layout" would take the whole Layout group with
    // it. True is returned even when there was no such entry.
    remove(ng_settings::Key(key));
    return true;
}

// Works in steps: the geometry as one block, the first table row, the widget layout, then the
// remaining rows. Readable entries are left alone, apart from geometry keys that are rewritten
// with a missing one, so a second run on a complete store writes nothing.
bool NGSettings::WriteStartupDefaults(const QRect& defaultGeometry,
                                      const XJString& defaultWidgetConfig)
{
    bool wrote = false;
    // The order matters, as the writes below pick x, y, width and height by index.
    static const char* const kGeometry[] = {"Layout/MainWindowX", "Layout/MainWindowY",
                                            "Layout/MainWindowWidth", "Layout/MainWindowHeight"};
    bool geometryComplete = true;
    for (const char* key : kGeometry)
    {
        int value = 0;
        geometryComplete = ReadInt(XJString(key), value) && geometryComplete;
    }
    // With only the width missing, all four are replaced, so a stored position is not paired with
    // a size meant for another place.
    if (!geometryComplete)
    {
        WriteInt(XJString(kGeometry[0]), defaultGeometry.x());
        WriteInt(XJString(kGeometry[1]), defaultGeometry.y());
        WriteInt(XJString(kGeometry[2]), defaultGeometry.width());
        WriteInt(XJString(kGeometry[3]), defaultGeometry.height());
        wrote = true;
    }
    // The layout text follows the maximized flag in the list.
    const ng_settings::StartupDefault* entries = ng_settings::kStartupDefaults;
    // The size must be taken from the array itself, as entries is a pointer; dividing by one row
    // gives the number of rows.
    const int count = int(sizeof ng_settings::kStartupDefaults / sizeof entries[0]);
    // The call stands left of the || on purpose: the other way round, the first default written
    // would short-circuit all later calls and leave their keys missing.
    wrote = ng_settings::ApplyDefault(*this, entries[0]) || wrote;
    XJString layout;
    if (!ReadString(XJString("Layout/WidgetConfig"), layout))
    {
        WriteString(XJString("Layout/WidgetConfig"), defaultWidgetConfig);
        wrote = true;
    }
    // Starts at 1 because row 0 was handled above; that row has to stay first in the table.
    for (int i = 1; i < count; ++i)
        wrote = ng_settings::ApplyDefault(*this, entries[i]) || wrote;
    return wrote;
}
