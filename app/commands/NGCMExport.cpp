/*
 * Turns export commands into files: pictures, animations, STL, XJF and XJFx. Execute reads the
 * parameters in their fixed order, fills in presets and calls one method per command; that method
 * opens a command scope, checks its preconditions, writes, then logs and reports. Most writers
 * work on the temporary name of an XJOutputFile and commit it only after the export succeeded.
 * Helpers that check something return 0 to go on, or else the status the caller must return at
 * once. An XJFx export also closes the databases that read its target and opens them again
 * afterwards.
 */
#include "NGCMExport.h"

#include "NGAnimationExporter.h"
#include "NGCommandIds.h"
#include "NGDatabase.h"
#include "NGExportViewPreparation.h"
#include "NGGlobals.h"
#include "NGImageExporter.h"
#include "NGMainWindowStartup.h"
#include "NGOpenDatabaseFiles.h"
#include "NGOutputFiles.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"

#include "XJQRGBImage.h"
#include "XJQStatusBar.h"
#include "XJQStatusBar.h"

#include "XJOAnimation.h"
#include "XJOClock.h"
#include "XJOCommandHandlerBase.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODatabase.h"
#include "XJOFrameSet.h"
#include "XJONumericArrays.h"
#include "XJOOutputFile.h"
#include "XJOParamParser.h"
#include "XJOPath.h"
#include "XJOSTLExport.h"
#include "XJOString.h"
#include "XJOValueTypes.h"
#include "XJOVRMLExport.h"
#include "XJOView.h"
#include "XJOViewManager.h"
#include "XJOViewSettings.h"
#include "XJOXJFExport.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxExport.h"

#include <filesystem>
#include <vector>

namespace ng_cm_export
{
// The cases in Execute and the scope each method opens use these same names, so a command is
// entered under the id it was dispatched by.
enum
{
    kImageSave = kNGCmdExportImageSave,
    kImageSaveall = kNGCmdExportImageSaveall,
    kAnimAvi = kNGCmdExportAnimAvi,
    kAnimGif = kNGCmdExportAnimGif,
    kAnimMpeg = kNGCmdExportAnimMpeg,
    kStl = kNGCmdExportStl,
    kVrmlUsetextures = kNGCmdVrmlUsetextures,
    kExportUNV = 100187,
    kXjf = kNGCmdExportXjf,
    kXjfx = kNGCmdExportXjfx,
    kSignxjfx = kNGCmdExportSignxjfx,
    kDatamodelxjf = kNGCmdExportDatamodelxjf
};

const unsigned int kDone = XJCommandHandlerBase::kStatusSuccess;
const unsigned int kError = XJCommandHandlerBase::kStatusError;
const unsigned int kNotStarted = XJCommandHandlerBase::kStatusNotStarted;

// The wait cursor for the time of one export.
class WaitCursor
{
  public:
    // The link is looked up at both ends and not kept, so the cursor calls are simply left out
    // whenever there is no link.
    WaitCursor()
    {
        if (NGUILink* link = NGGetUILink())
            link->SetWaitCursor();
    }
    ~WaitCursor()
    {
        if (NGUILink* link = NGGetUILink())
            link->RestoreCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The position of a word is its mode number: TransparencyFromWord turns a word into the index and
// AnimGif turns the index back into a word for its log. Changing the order here changes the
// meaning of both.
const char* const kTransparencyWords[4] = {"off", "auto", "white", "black"};

int TransparencyFromWord(const XJString& word)
{
    // Compared in lower case, so "White" gives 2. A word that is not in the table gives 1, the
    // same as "auto", and is not refused.
    const XJString lower = word.ToLower();
    for (int i = 0; i < 4; ++i)
        if (lower == XJString(kTransparencyWords[i]))
            return i;
    return 1;
}

// The colour parts the image commands log and print.
XJString ColourLog(const XJColor* text, const XJColor* background)
{
    // Each part brings its own leading comma, so the result can be appended to a log line that
    // already has fields, and is empty without colours. A red text colour alone gives ", 255 0 0".
    // The position tells text from background, which works because ReadImageArguments accepts a
    // background only after a text colour.
    XJString out;
    if (text)
        out += XJString::Format(", %d %d %d", text->r, text->g, text->b);
    if (background)
        out += XJString::Format(", %d %d %d", background->r, background->g, background->b);
    return out;
}

XJString ColourMessage(const XJColor* text, const XJColor* background)
{
    // The same two optional parts worded for the user; the leading comma lets them follow the file
    // name or the size in the message.
    XJString out;
    if (text)
        out += XJString::Format(", annotation color(%d %d %d)", text->r, text->g, text->b);
    if (background)
        out += XJString::Format(", background color(%d %d %d)", background->r, background->g,
                                background->b);
    return out;
}

// The optional tail of the image commands: width and height (both or
// neither), then the two colours.
struct ImageArguments
{
    XJString fileName;
    XJString format;
    XJIntPair size;
    XJColor text;
    XJColor background;
    bool hasSize = false;
    bool hasText = false;
    bool hasBackground = false;
};

bool ReadImageArguments(XJParamParser& parser, ImageArguments& a)
{
    if (!parser.GetFirstParam(a.fileName, true, XJParamParser::kReadNextQuoted))
        return false;
    if (!parser.GetNextParam(a.format, true))
        return false;
    int width = 0;
    int height = 0;
    // The height is tried only after a width was read. A value that is just left out is no failure
    // here, while one the parser marks as an error ends the reading, which is why HasError is
    // asked separately from the return values.
    const bool hasWidth = parser.GetNextParam(width);
    const bool hasHeight = hasWidth && parser.GetNextParam(height);
    if (parser.HasError())
        return false;
    // Half a size is not used: hasSize stays false unless both numbers came, and the image methods
    // then work the size out themselves.
    if (hasWidth && hasHeight)
    {
        a.size.Set(width, height);
        a.hasSize = true;
    }
    // A background without a text colour before it cannot be given, since the two look alike in
    // the syntax and only their order tells them apart.
    a.hasText = parser.GetNextParam(a.text);
    a.hasBackground = a.hasText && parser.GetNextParam(a.background);
    // Missing colours are fine; only a parser error makes the whole reading fail.
    return !parser.HasError();
}

// The databases that read the export target, their files closed for the
// time of an XJFx export and reopened before it returns, on every path.
class FilesInUse
{
  public:
    // Covers the returns that do not call Reopen themselves, such as the one after CloseAll failed
    // halfway. After an explicit Reopen the list is empty and this does nothing.
    ~FilesInUse() { Reopen(); }
    // False with the database that could not close its files.
    bool CloseAll(const XJString& fileName, XJDatabase** failed)
    {
        XJDataManager* manager = NGGetDataManager();
        if (!manager)
            return true;
        XJDatabaseINPArray& databases = manager->GetDatabases();
        for (int i = 0; i < databases.GetNumItems(); ++i)
        {
            XJDatabase* database = databases[i];
            // Databases that read other files are left alone; only those reading the target have
            // to let go of it.
            if (!database || !NGDatabaseReadsFile(database, fileName))
                continue;
            // The walk stops at the first failure. Databases closed before it stay in m_closed and
            // are opened again by Reopen or the destructor.
            if (!database->CloseFileOnDisk())
            {
                *failed = database;
                return false;
            }
            // Entered only after a successful close, so Reopen touches no database that was never
            // closed here.
            m_closed.push_back(database);
        }
        return true;
    }
    // False with the first database that could not open its files again;
    // the others are reopened all the same.
    bool Reopen(XJDatabase** failed = nullptr)
    {
        bool ok = true;
        // The open call must stay on the left of the &&: it then runs for every database, while ok
        // merely limits the report to the first failure. With the operands swapped, one failure
        // would leave all later databases closed.
        for (XJDatabase* database : m_closed)
            if (!database->OpenFileOnDisk() && ok)
            {
                ok = false;
                if (failed)
                    *failed = database;
            }
        // Emptied even after a failure, so a second call, including the one from the destructor,
        // does not open anything twice.
        m_closed.clear();
        return ok;
    }

  private:
    // Borrowed pointers: the data manager's databases must stay alive from CloseAll until Reopen.
    std::vector<XJDatabase*> m_closed;
};

// The version line the XJF writer stores as the file's creator.
XJString CreatorText()
{
    XJString version;
    int build = 0;
    NGGetVersion(nullptr, nullptr, &version, &build);
    // With version "1.2" and build 7 the text holds "version 1.2-7" between the application name
    // and the platform name.
    return XJString::Format("%s version %s-%d for %s", ~NGGetApplicationName(), ~version, build,
                            ~NGGetPlatformName());
}

const char* OnOff(bool on)
{
    return on ? "on" : "off";
}

const char* FormatWord(int code)
{
    // Just 0 is ASCII and any other code binary, the same split Xjf and Xjfx make when they set up
    // their exporters, so the log agrees with the file written.
    return code == 0 ? "ASC" : "BIN";
}

// "asc" in any case is ASCII (0); any other word binary (1); no word keeps
// the preset.
void ReadFormatWord(XJParamParser& parser, int& code)
{
    XJString word;
    // A blank word counts as left out. "ASC" gives 0, while an unknown word such as "text" gives 1
    // without complaint; ReadArchiveFormatWord is the strict variant.
    if (parser.GetNextParam(word) && !word.IsBlank())
        code = word.ToLower() == XJString("asc") ? 0 : 1;
}

// The archive's format word: "asc" (ASCII, 0) or "bin" (binary, 1) in any
// case; no word keeps the preset. Any other word is refused rather than taken
// for binary: false, and the word is returned.
bool ReadArchiveFormatWord(XJParamParser& parser, int& code, XJString& word)
{
    // A missing or blank word is a success that leaves code at the caller's preset, so false can
    // only mean an unknown word, which the caller then quotes.
    if (!parser.GetNextParam(word) || word.IsBlank())
        return true;
    const XJString lower = word.ToLower();
    if (lower != XJString("asc") && lower != XJString("bin"))
        return false;
    code = lower == XJString("asc") ? 0 : 1;
    return true;
}

// An optional on/off switch; an absent or third-state value keeps the preset.
void ReadSwitch(XJParamParser& parser, bool& on)
{
    // 255 is both the starting value and the third state, so a switch that was not read and one
    // given as undecided end the same way. Of the remaining values 1 is on and the others are off.
    XJTristate value = 255;
    if (parser.GetNextParam(value) && value != 255)
        on = value == 1;
}

// The file and the numbers every animation command starts with; null when
// all are there, else the text that refuses the first one missing.
template <int N>
const char* ReadAnimationHead(XJParamParser& parser, XJString& file, int (&numbers)[N],
                              const char* const (&missing)[N])
{
    // Both arrays have the length N, so the compiler refuses a list of numbers whose refusal texts
    // do not match it in count. The order must match by hand: for an AVI command that ends after
    // the height, numbers[2] cannot be read and missing[2], the text about the frame repetition,
    // comes back.
    if (!parser.GetFirstParam(file, false, XJParamParser::kReadNextQuoted) || file.IsBlank())
        return "No filename specified";
    for (int i = 0; i < N; ++i)
        if (!parser.GetNextParam(numbers[i]))
            return missing[i];
    return nullptr;
}

// The "all" word of the animation commands; anything else is the active view.
bool ReadViewsWord(XJParamParser& parser)
{
    XJString word;
    // The word is consumed whatever it says, so a parameter behind it, such as the AVI codec, is
    // still read from its own place.
    return parser.GetNextParam(word) && word.ToLower() == XJString("all");
}
} // namespace ng_cm_export

NGCMExport::NGCMExport()
{
    SetClassName("NGCMExport");
}

NGCMExport::~NGCMExport() = default;

bool NGCMExport::GetVrmlUseTextures()
{
    // Asked from the exporter each time, as the module keeps no copy; it therefore agrees with
    // what VrmlUsetextures set last.
    return XJVRMLExporter::GetDefaultUseTextures();
}

// Each case reads its parameters strictly in the order of the command's syntax, so moving a read
// shifts the meaning of every parameter after it. Checks on values are mostly left to the methods,
// which direct callers also pass through. An id that no case handles gives 0.
unsigned int NGCMExport::Execute(int commandID, XJParamParser& parser)
{
    using namespace ng_cm_export;
    // The text goes in as an argument and not as the format, so a percent sign in it would be
    // printed as it is.
    auto fail = [this](const char* text) { return ReportError("%s", text); };
    switch (commandID)
    {
    case kImageSave:
    case kImageSaveall:
    {
        ImageArguments a;
        if (!ReadImageArguments(parser, a))
            return kError;
        // A null pointer means "not given" from here on: no size makes the method calculate one,
        // and no colour leaves the renderer without an override. The pointers refer to the local
        // a, which outlives the call.
        const XJIntPair* size = a.hasSize ? &a.size : nullptr;
        const XJColor* text = a.hasText ? &a.text : nullptr;
        const XJColor* background = a.hasBackground ? &a.background : nullptr;
        return commandID == kImageSave ? ImageSave(a.fileName, a.format, size, text, background)
                                       : ImageSaveall(a.fileName, a.format, size, text, background);
    }
    case kAnimAvi:
    {
        XJString file;
        XJString codec;
        int v[5] = {0, 0, 0, 0, 0};
        static const char* const missing[5] = {
            "No width specified", "No height specified", "No frame repetition specified",
            "No frames per second specified", "No bits per pixel specified"};
        if (const char* refusal = ReadAnimationHead(parser, file, v, missing))
            return fail(refusal);
        const bool all = ReadViewsWord(parser);
        parser.GetNextParam(codec);
        return AnimAvi(file, all, v[0], v[1], v[2], v[3], v[4], codec);
    }
    case kAnimGif:
    {
        XJString file;
        XJString transparency;
        int v[4] = {0, 0, 0, 0};
        int fps = 0;
        static const char* const missing[4] = {"No width specified", "No height specified",
                                               "No frame repetition specified",
                                               "No number of loops specified"};
        if (const char* refusal = ReadAnimationHead(parser, file, v, missing))
            return fail(refusal);
        // A missing mode is refused although an unknown word is not: the latter becomes "auto" in
        // TransparencyFromWord.
        if (!parser.GetNextParam(transparency) || transparency.IsBlank())
            return fail("No transparency color mode specified");
        if (!parser.GetNextParam(fps))
            return fail("No frames per second specified");
        const bool all = ReadViewsWord(parser);
        // A loop count of 0 stands for endless: it makes the v[3] == 0 argument true, while a
        // count of 3 passes 3 and false. No separate parameter exists for it.
        return AnimGif(file, all, v[0], v[1], v[2], v[3], v[3] == 0,
                       TransparencyFromWord(transparency), fps);
    }
    case kAnimMpeg:
    {
        XJString file;
        int v[6] = {0, 0, 0, 0, 0, 0};
        // The texts must keep the order of the values in v, as the index of the missing number
        // selects its text.
        static const char* const missing[6] = {
            "No width specified",         "No height specified",
            "No frame repetition specified", "No frames in GOP specified",
            "No target bitrate specified",   "No P-frame distance specified"};
        if (const char* refusal = ReadAnimationHead(parser, file, v, missing))
            return fail(refusal);
        const bool all = ReadViewsWord(parser);
        return AnimMpeg(file, all, v[0], v[1], v[2], v[3], v[4], v[5]);
    }
    case kStl:
    {
        XJString file;
        // Nothing follows the name in this command, so it is read with kReadRest and not as the
        // next quoted parameter.
        parser.GetFirstParam(file, false, XJParamParser::kReadRest);
        return Stl(file);
    }
    case kXjf:
    {
        XJString file;
        // The presets for what is left out: binary, every switch off, and -1 for the preview
        // sides, which Xjf takes as "keep the exporter's own size".
        int format = 1;
        bool compress = false, polygon = false, startAnim = false, visibleOnly = false;
        bool preview = false, firstOrder = false, allSets = false;
        int width = -1, height = -1;
        parser.GetFirstParam(file, false, XJParamParser::kReadNextQuoted);
        ReadFormatWord(parser, format);
        // The order of this list is the order of the syntax and also of the log line Xjf writes,
        // so all three have to be changed together.
        for (bool* on : {&compress, &polygon, &startAnim, &visibleOnly, &preview})
            ReadSwitch(parser, *on);
        parser.GetNextParam(width);
        parser.GetNextParam(height);
        ReadSwitch(parser, firstOrder);
        ReadSwitch(parser, allSets);
        // The single reads ignore their results because every parameter after the name may be
        // missing; a malformed one is caught here, before anything is exported.
        if (parser.HasError())
            return kError;
        return Xjf(file, format, compress, polygon, startAnim, visibleOnly, preview, width, height,
                   firstOrder, allSets);
    }
    case kXjfx:
    {
        XJString file, caseName, description, password;
        // Unlike the plain XJF command, the archive has append, signature, polygon model and
        // preview on unless switched off, and a preview of 640 x 400.
        bool append = true, signature = true, polygon = true, startAnim = false;
        bool visibleOnly = false, preview = true, firstOrder = false, relative = false;
        bool allSets = false;
        int level = 6, format = 1, width = 640, height = 400;
        parser.GetFirstParam(file, false, XJParamParser::kReadNextQuoted);
        parser.GetNextParam(caseName);
        ReadSwitch(parser, append);
        parser.GetNextParam(description);
        ReadSwitch(parser, signature);
        // The password comes between the signature switch and the level,
        // where the stored syntax shows no field.
        parser.GetNextParam(password);
        parser.GetNextParam(level);
        XJString formatWord;
        // Refused before the remaining parameters are read, so nothing has been touched when an
        // unknown word turns up.
        if (!ReadArchiveFormatWord(parser, format, formatWord))
            return ReportError("Unknown format \"%s\": the format is bin or asc", ~formatWord);
        for (bool* on : {&polygon, &startAnim, &visibleOnly, &preview})
            ReadSwitch(parser, *on);
        parser.GetNextParam(width);
        parser.GetNextParam(height);
        for (bool* on : {&firstOrder, &relative, &allSets})
            ReadSwitch(parser, *on);
        if (parser.HasError())
            return kError;
        return Xjfx(file, caseName, append, description, signature, password, level, format,
                    polygon, startAnim, visibleOnly, preview, width, height, firstOrder, relative,
                    allSets);
    }
    case kDatamodelxjf:
    {
        XJString file, word;
        // A step of 1 takes every state; it stands when no number is given.
        int skipBy = 1;
        parser.GetFirstParam(file, false, XJParamParser::kReadNextQuoted);
        parser.GetNextParam(skipBy);
        parser.GetNextParam(word);
        if (parser.HasError())
            return kError;
        // Binary unless the word is "asc" in any case, so a missing word gives a binary file too.
        return Datamodelxjf(file, skipBy, word.ToLower() != XJString("asc"));
    }
    case kSignxjfx:
    {
        XJString file;
        parser.GetFirstParam(file, false, XJParamParser::kReadNextQuoted);
        if (parser.HasError())
            return kError;
        return Signxjfx(file);
    }
    case kNGCmdExportTransvalorunv:
    case kNGCmdExportPartstransvalorunv:
    case kNGCmdExportResultstransvalorunv:
    {
        XJString base;
        if (!parser.GetFirstParam(base, true, XJParamParser::kReadNextQuoted))
            return kError;
        // The switches may be left out: all visible parts, and no file
        // that is there already replaced unless asked.
        bool visibleOnly = true;
        bool overwrite = false;
        ReadSwitch(parser, visibleOnly);
        // The results command has no overwrite switch, and its call below passes none.
        if (commandID != kNGCmdExportResultstransvalorunv)
            ReadSwitch(parser, overwrite);
        if (parser.HasError())
            return kError;
        if (commandID == kNGCmdExportTransvalorunv)
            return Transvalorunv(base, visibleOnly, overwrite);
        if (commandID == kNGCmdExportPartstransvalorunv)
            return Partstransvalorunv(base, visibleOnly, overwrite);
        return Resultstransvalorunv(base, visibleOnly);
    }
    case kNGCmdRepAddimage:
    case kNGCmdRepAdd3d:
    case kNGCmdRepAddviewplot:
    case kNGCmdRepAddplot:
    case kNGCmdRepAddplottable:
    case kNGCmdRepAddtable:
    case kNGCmdRepUpdateimage:
    case kNGCmdRepUpdate3d:
    case kNGCmdReporter:
        return ExecuteReporter(commandID, parser);
    case kVrmlUsetextures:
    {
        XJString word(parser);
        word.Trim();
        // Only "off", in any case and with blanks around it, turns the textures off; any other
        // word, or none at all, turns them on.
        return VrmlUsetextures(word.ToLower() != XJString("off"));
    }
    default:
        return 0;
    }
}

// Resolves the size, finds the view, draws into memory and only then writes. A refusal or a failed
// drawing therefore comes before SaveImage is called, and the command is logged only after the
// file was saved.
unsigned int NGCMExport::ImageSave(const XJString& fileName, const XJString& format,
                                   const XJIntPair* size, const XJColor* textColor,
                                   const XJColor* backgroundColor)
{
    using namespace ng_cm_export;
    NGCommandScope scope(this, kImageSave);
    if (!RequireProject())
        return kNotStarted;
    XJIntPair imageSize;
    // Any status other than 0 is already reported and is passed straight on; the same pattern is
    // used for all the checking helpers in this module.
    if (const unsigned int refused = ResolveImageSize(size, false, imageSize))
        return refused;
    XJView* view = GetActiveView(true);
    if (!view)
        return kNotStarted;
    WaitCursor wait;
    XJQRGBImage image;
    // A view the window does not show has no picture: the grey of an empty
    // view would pass for it.
    if (NGImageExporter::GreyStandsFor(view))
    {
        if (!image.Alloc(imageSize, false))
            return ReportError("Couldn't render the image.");
        image.Fill(XJColor(128, 128, 128));
    }
    else
    {
        XJString error;
        // A picture that could not be drawn is not saved: a file holding
        // whatever the buffer had would pass for the view.
        if (!NGImageExporter::RenderView(&image, view, &imageSize, textColor, backgroundColor,
                                         &error))
            return ReportError("%s", error.IsEmpty() ? "Couldn't render the image." : ~error);
    }
    XJString error;
    if (!NGImageExporter::SaveImage(&image, fileName, format, &error))
        return ReportError("%s", ~error);
    return FinishImageSave(
        fileName, format, size, textColor, backgroundColor,
        XJString::Format("Active view rendered to a %s file: \"%s\"", ~format, ~fileName));
}

// Draws the views of all viewports into one picture, and so needs no active view, unlike
// ImageSave. The size asked for is the starting point; the picture itself tells the size that came
// out.
unsigned int NGCMExport::ImageSaveall(const XJString& fileName, const XJString& format,
                                      const XJIntPair* size, const XJColor* textColor,
                                      const XJColor* backgroundColor)
{
    using namespace ng_cm_export;
    NGCommandScope scope(this, kImageSaveall);
    if (!RequireProject())
        return kNotStarted;
    XJIntPair imageSize;
    if (const unsigned int refused = ResolveImageSize(size, true, imageSize))
        return refused;
    WaitCursor wait;
    XJQRGBImage image;
    XJString error;
    // The count has three meanings: negative for a failure described in error, 0 for nothing
    // drawn, and otherwise the number of views, which also goes into the message.
    const int count =
        NGImageExporter::RenderViewports(&image, &imageSize, 0, textColor, backgroundColor, &error);
    if (count < 0)
        return ReportError("%s", ~error);
    // No viewport holds a view (every view deleted, no window): nothing is
    // drawn and nothing written, which is no success to report.
    if (count == 0)
        return ReportError("%s", ~NGImageExporter::NoViewDrawnText(fileName));
    if (!NGImageExporter::SaveImage(&image, fileName, format, &error))
        return ReportError("%s", ~error);
    // The size the tiles came to, which may differ from the one asked.
    const XJIntPair written(image.GetWidth(), image.GetHeight());
    // The size is passed on only if the caller gave one, and then as the size achieved; without
    // one, the log and the message both leave it out.
    return FinishImageSave(fileName, format, size ? &written : nullptr, textColor, backgroundColor,
                           XJString::Format("%d view%s rendered to a %s file: \"%s\"", count,
                                            count >= 2 ? "s" : "", ~format, ~fileName));
}

unsigned int NGCMExport::ResolveImageSize(const XJIntPair* size, bool allViews,
                                          XJIntPair& imageSize)
{
    // A given size is taken as it is, and otherwise one is calculated for the active view or for
    // all views. Both ways run through the same range check, so 0 x 600 is refused whoever
    // supplied it.
    if (size)
        imageSize = *size;
    else if (!NGImageExporter::GetImageSize(allViews, imageSize))
        return ReportError("Unable to calculate size of image");
    if (imageSize.first < 1 || imageSize.second < 1)
        return ReportError("Invalid size: (%d x %d)", imageSize.first, imageSize.second);
    // 0 tells the caller that imageSize is ready for use.
    return 0;
}

unsigned int NGCMExport::FinishImageSave(const XJString& fileName, const XJString& format,
                                         const XJIntPair* size, const XJColor* textColor,
                                         const XJColor* backgroundColor, XJString message)
{
    using namespace ng_cm_export;
    // The fields follow the order in which ReadImageArguments reads them, so the logged parameters
    // can be read back. A picture of 800 x 600 with red annotations gives: "a.png", png, 800, 600,
    // 255 0 0.
    XJString log = XJString::Format("\"%s\", %s", ~fileName, ~format);
    if (size)
        log += XJString::Format(", %d, %d", size->first, size->second);
    log += ColourLog(textColor, backgroundColor);
    // The finished line is passed as an argument to "%s", since a percent sign in a file name
    // would otherwise be taken as a format.
    LogCommandFormatted("%s", ~log);
    if (size)
        message += XJString::Format(" (%d x %d)", size->first, size->second);
    message += ColourMessage(textColor, backgroundColor);
    return PrintInfo("%s", ~message);
}

// The values stay unnamed because none but the file name is used: after the project and file
// checks the command always ends in the report below.
unsigned int NGCMExport::AnimAvi(const XJString& fileName, bool, int, int, int, int, int,
                                 const XJString&)
{
    NGCommandScope scope(this, ng_cm_export::kAnimAvi);
    if (!RequireProject())
        return ng_cm_export::kNotStarted;
    if (const unsigned int refused = RefuseFileInUse(fileName))
        return refused;
    return ReportError("Export to AVI is supported on Windows only!");
}

namespace ng_cm_export
{
// One exporter per command, set up from the command's values.
bool SetUpAnimationExporter(NGAnimationExporter& exporter, XJView* view, bool allViews, int width,
                            int height, int frameRepetition)
{
    exporter.SetAllViews(allViews);
    exporter.SetSize(width, height);
    exporter.SetFrameRepetition(frameRepetition);
    // The view is attached only when the size was accepted. On false the callers report the error
    // the exporter holds; after a successful setup, FinishAnimation detaches the view again.
    return exporter.SetImageSize(width, height) && exporter.AttachView(view);
}
} // namespace ng_cm_export

// All values are checked before the output is begun. The exporter then writes to the temporary
// name, FinishAnimation sorts out failure and abort, and Commit puts the file in place. Any return
// before Commit means the target was not replaced by a partial animation.
unsigned int NGCMExport::AnimGif(const XJString& fileName, bool allViews, int width, int height,
                                 int frameRepetition, int numLoops, bool loopForever,
                                 int transparencyMode, int framesPerSecond)
{
    using namespace ng_cm_export;
    NGCommandScope scope(this, kAnimGif);
    if (!RequireProject())
        return kNotStarted;
    if (const unsigned int refused = CheckAnimation(fileName, width, height, frameRepetition))
        return refused;
    if (framesPerSecond <= 0)
        return ReportError("Frames per second (%d) to small", framesPerSecond);
    // The range is also what keeps the lookup in kTransparencyWords inside its four entries when
    // the command is logged.
    if (transparencyMode < 0 || transparencyMode > 3)
        return ReportError("Invalid transparency mode (%d)", transparencyMode);
    XJView* view = nullptr;
    // On success view is not null, which the attaching in the setup below builds on.
    if (const unsigned int refused = FindAnimationView(view))
        return refused;
    XJOutputFile out(fileName);
    if (!out.Begin())
        return ReportError(
            "%s", ~NGOutputNotBegunText(out, XJString("Error exporting animation to file")));
    WaitCursor wait;
    NGAnimationExporter exporter;
    if (!SetUpAnimationExporter(exporter, view, allViews, width, height, frameRepetition))
        return ReportErrorObject(&exporter, "Error exporting animation to file");
    XJAnimGIFSettings& gif = exporter.GetGIFSettings();
    gif.SetNumLoops(numLoops);
    gif.SetLoopForever(loopForever);
    gif.SetTransparencyMode(transparencyMode);
    gif.SetFramesPerSecond(float(framesPerSecond));
    XJQBusyOperation busy;
    // Saved under the temporary name, with the busy operation's progress handed along; an abort by
    // the user shows up afterwards as an error code of the exporter.
    const bool saved = exporter.SaveAnimGIF(out.GetTempName(), busy.GetProgress());
    // Has to come before Commit, because it stops the method when the save failed or was aborted.
    if (const unsigned int failed = FinishAnimation(exporter, saved, "GIF"))
        return failed;
    if (!out.Commit())
        return ReportError("Error exporting animation to file: %s", ~out.GetError());
    // Written in the order Execute reads the command, the mode as its word. The endless loop is
    // not a field of its own: a logged count of 0 turns into it again on reading.
    LogCommandFormatted("\"%s\", %d, %d, %d, %d, \"%s\", %d, %s", ~fileName, width, height,
                        frameRepetition, numLoops, kTransparencyWords[transparencyMode],
                        framesPerSecond, allViews ? "all" : "active");
    return PrintInfo("Animation in active view exported to animated GIF file: %s", ~fileName);
}

// Follows the same path as AnimGif, with two steps of its own: the encoder's availability is asked
// before the exporter is set up, and a size the format cannot hold is announced to the user.
unsigned int NGCMExport::AnimMpeg(const XJString& fileName, bool allViews, int width, int height,
                                  int frameRepetition, int framesInGop, int bitRate,
                                  int pFrameDistance)
{
    using namespace ng_cm_export;
    NGCommandScope scope(this, kAnimMpeg);
    if (!RequireProject())
        return kNotStarted;
    if (const unsigned int refused = CheckAnimation(fileName, width, height, frameRepetition))
        return refused;
    XJView* view = nullptr;
    if (const unsigned int refused = FindAnimationView(view))
        return refused;
    XJOutputFile out(fileName);
    if (!out.Begin())
        return ReportError(
            "%s", ~NGOutputNotBegunText(out, XJString("Error exporting animation to file")));
    WaitCursor wait;
    NGAnimationExporter exporter;
    XJString reason;
    // Without an encoder there is nothing to set up, and the reason it gives becomes part of the
    // report.
    if (!exporter.GetMpegSettings().IsMpegAvailable(&reason))
        return ReportError("Mpeg export not supported: %s", ~reason);
    if (!SetUpAnimationExporter(exporter, view, allViews, width, height, frameRepetition))
        return ReportErrorObject(&exporter, "Error exporting animation to file");
    exporter.GetMpegSettings().SetFramesInGop(framesInGop);
    exporter.GetMpegSettings().SetBitRate(bitRate);
    exporter.GetMpegSettings().SetPFrameDistance(pFrameDistance);
    // The video takes the nearest size the encoder is given; the user is
    // told, rather than finding another size in the file.
    int mpegWidth = width, mpegHeight = height;
    // Only finds out what to tell the user: the exporter was set up above with the size asked for.
    // A width of 1000 is no multiple of 16, so a video of that width has to come out at another
    // size and the message appears.
    NGMpegSettings::GetMpegSize(width, height, mpegWidth, mpegHeight);
    if (mpegWidth != width || mpegHeight != height)
        PrintInfo("MPEG video written at %d x %d instead of %d x %d: its sides are multiples of "
                  "16 from 16 to 2048",
                  mpegWidth, mpegHeight, width, height);
    XJQBusyOperation busy;
    XJString error;
    const bool saved = exporter.SaveMPEG(out.GetTempName(), &error, busy.GetProgress());
    if (const unsigned int failed = FinishAnimation(exporter, saved, "MPEG"))
        return failed;
    if (!out.Commit())
        return ReportError("Error exporting animation to file: %s", ~out.GetError());
    // The size logged is the one asked for, not the adjusted one, so a replay goes through the
    // same adjustment.
    LogCommandFormatted("\"%s\", %d, %d, %d, %d, %d, %d, %s", ~fileName, width, height,
                        frameRepetition, framesInGop, bitRate, pFrameDistance,
                        allViews ? "all" : "active");
    return PrintInfo("Animation in active view exported to animated MPEG file: %s", ~fileName);
}

unsigned int NGCMExport::RefuseFileInUse(const XJString& fileName)
{
    // A blank refusal means the file may be written. AnimAvi and Signxjfx call this because they
    // begin no XJOutputFile; the other file exports get their refusal from its Begin.
    const XJString refusal = XJOutputRefusal(fileName);
    return refusal.IsBlank() ? 0 : ReportError("%s", ~refusal);
}

// The checks GIF and MPEG share. The first value out of range decides the report, so a size of 320
// x 0 is refused for its height and the repetition is not looked at.
unsigned int NGCMExport::CheckAnimation(const XJString& fileName, int width, int height,
                                        int frameRepetition)
{
    // Negative numbers are refused like zero: no animation has a negative
    // size or repetition.
    if (fileName.IsBlank())
        return ReportError("No filename specified");
    if (width <= 0)
        return ReportError("Width (%d) to small", width);
    if (height <= 0)
        return ReportError("Height (%d) to small", height);
    if (frameRepetition <= 0)
        return ReportError("Frame repetition (%d) to small", frameRepetition);
    return 0;
}

unsigned int NGCMExport::FindAnimationView(XJView*& view)
{
    XJViewManager* views = GetViewManager();
    // view is assigned in every case, and is null whenever the call returns a refusal; a missing
    // view manager is treated like a missing view.
    view = views ? views->GetActiveView() : nullptr;
    return view ? 0 : ReportError("No animation view");
}

unsigned int NGCMExport::FinishAnimation(NGAnimationExporter& exporter, bool saved,
                                         const char* format)
{
    // Done first, so that the exporter lets go of the view on success, abort and failure alike.
    exporter.DetachView();
    if (saved)
        return 0;
    // An abort is the user's own choice and brings a warning, not an error. The callers go on to
    // Commit when they get 0, so this branch depends on PrintWarning giving another status.
    if (exporter.GetErrorCode() == kErrAbortedByUser)
        return PrintWarning("Export to animated %s file aborted", format);
    return ReportErrorObject(&exporter, "Error exporting animation to file");
}

// Takes the geometry from two places: the database from the active case and the frame from the
// active view. Only the view's current frame goes into the file, not the whole series of states.
unsigned int NGCMExport::Stl(const XJString& fileName)
{
    using namespace ng_cm_export;
    NGCommandScope scope(this, kStl);
    if (!RequireProject())
        return kNotStarted;
    XJView* view = GetActiveView(true);
    if (!view)
        return kNotStarted;
    NGViewCase* viewCase = GetActiveCase(true);
    if (!viewCase)
        return kNotStarted;
    XJDatabase* database = viewCase->GetDatabase();
    XJFrame* frame = view->GetCurrentFrame();
    if (!database || !frame)
        return ReportError("No data to export");
    XJOutputFile out(fileName);
    if (!out.Begin())
        return ReportError(
            "%s", ~NGOutputNotBegunText(out, XJString("Error exporting model to STL file.")));
    WaitCursor wait;
    // The export is the argument of Commit, so it has finished writing the temporary before Commit
    // starts, and its result decides whether the file is put in place. One error branch thus
    // serves a failed export and a failed replacement.
    if (!out.Commit(XJExportFrameSTL(database, frame, out.GetTempName(), true)))
        return ReportError(
            "%s", ~NGOutputFailedText(out, XJString("Error exporting model to STL file.")));
    LogCommandQuoted(fileName);
    return PrintInfo("Current model exported to STL file: %s", ~fileName);
}

unsigned int NGCMExport::VrmlUsetextures(bool on)
{
    using namespace ng_cm_export;
    NGCommandScope scope(this, kVrmlUsetextures);
    if (!RequireProject())
        return kNotStarted;
    // The exporter's own switch: every VRML export made after this takes it.
    XJVRMLExporter::SetDefaultUseTextures(on);
    // The word is logged in the form Execute accepts, so a replay sets the same state.
    LogCommandFormatted("\"%s\"", on ? "on" : "off");
    return PrintInfo("Textures for scalars in VRML files turned %s.", on ? "on" : "off");
}

unsigned int NGCMExport::ExportUNV(const XJString&)
{
    using namespace ng_cm_export;
    NGCommandScope scope(this, kExportUNV);
    if (!RequireProject())
        return kNotStarted;
    return PrintWarning("Command not implemented.");
}

// Writes the active view through a temporary file, either as a polygon model or in full. Settings
// are filled in first, the export runs in a block of its own, and only afterwards is the result
// reported or committed.
unsigned int NGCMExport::Xjf(const XJString& fileName, int formatCode, bool compress,
                             bool polygonModel, bool startAnimation, bool visiblePartsOnly,
                             bool previewImage, int previewWidth, int previewHeight,
                             bool firstOrderNodesOnly, bool exportAllSets)
{
    using namespace ng_cm_export;
    NGCommandScope scope(this, kXjf);
    if (!RequireProject())
        return kNotStarted;
    if (fileName.IsBlank())
        return ReportError("A file name must be specified");
    XJOutputFile out(fileName);
    if (!out.Begin())
        return ReportError("%s",
                           ~NGOutputNotBegunText(out, XJString("Error exporting to XJF file")));
    XJClockTimer timer;
    XJFExExporter exporter;
    XJFExportSettings& settings = exporter.settings;
    settings.binary = formatCode != 0;
    // The exporter sees only the temporary name; the real one appears in the commit, the log and
    // the message.
    settings.fileName = out.GetTempName();
    settings.compress = compress;
    settings.startAnimation = startAnimation;
    settings.visiblePartsOnly = visiblePartsOnly;
    settings.firstOrderNodesOnly = firstOrderNodesOnly;
    settings.exportAllSets = exportAllSets;
    exporter.writePreviewImage = previewImage;
    // Zero and negative sides leave the exporter's own preview size, each side on its own: 300 and
    // -1 set the width alone.
    if (previewWidth > 0)
        exporter.previewWidth = previewWidth;
    if (previewHeight > 0)
        exporter.previewHeight = previewHeight;
    exporter.appInfo = CreatorText();
    XJView* view = NGGetActiveView();
    if (!view)
        return ReportError("No view is active");
    bool ok = false;
    {
        // These three live only in this block. They end in reverse order, the cursor first, before
        // an error is reported or the file is committed, and the prepared view must last for the
        // whole export call.
        XJQBusyOperation busy;
        NGExportViewPreparation prepared(view);
        WaitCursor wait;
        if (polygonModel)
            ok = exporter.ExportPolygonModel(view, busy.GetProgress(), true);
        else
            ok = exporter.Export(view, busy.GetProgress(), true);
    }
    if (!ok)
    {
        // The reason an output of the exporter's own gave, if it gave one.
        out.Commit(false);
        if (!polygonModel)
            return ReportError("%s",
                               ~NGOutputFailedText(out, XJString("Error exporting to XJF file")));
        // A polygon export leaves an error record with its causes, which says more than the
        // general text.
        const XJError* error = exporter.GetErrorRecord();
        XJString text = error ? error->GetDescription(false, 0) : XJString("");
        const XJError* first = error;
        // Walks back to the root cause. With error C caused by B, and B caused by A, the text
        // holds C, an empty line and A; B is left out.
        while (first && first->GetEarlier())
            first = first->GetEarlier();
        if (first)
            text += XJString::Format("\n\n%s", ~first->GetDescription(false, 0));
        // Without a record, or with one that has no description, the output file's text is used so
        // that the report is never blank.
        return ReportError(
            "%s", text.IsBlank() ? ~NGOutputFailedText(out, XJString("Error exporting to XJF file"))
                                 : ~text);
    }
    if (!out.Commit())
        return ReportError("Error exporting to XJF file: %s", ~out.GetError());
    // The preview sides are logged as they were given, -1 included, so a replay keeps the
    // exporter's own size again.
    LogCommandFormatted("\"%s\", %s, %s, %s, %s, %s, %s, %d, %d, %s, %s", ~fileName,
                        FormatWord(formatCode), OnOff(compress), OnOff(polygonModel),
                        OnOff(startAnimation), OnOff(visiblePartsOnly), OnOff(previewImage),
                        previewWidth, previewHeight, OnOff(firstOrderNodesOnly),
                        OnOff(exportAllSets));
    view->RequestRedraw(false);
    return PrintInfo("Current view exported to XJF file: %s Time : %s", ~fileName,
                     ~timer.FormatElapsedSeconds());
}

// Adds the active view's case to an archive, new or existing. The order matters: output and view
// are checked, databases reading the target close their files, the archive is created or opened,
// the case is added and the archive closed, a new archive is committed, and last the databases
// open their files again. From the closing on, each return goes through the reopen helper or
// leaves it to the destructor of inUse.
unsigned int NGCMExport::Xjfx(const XJString& fileName, const XJString& caseName, bool append,
                              const XJString& description, bool createSignature,
                              const XJString& password, int compressionLevel, int formatCode,
                              bool polygonModel, bool startAnimation, bool visiblePartsOnly,
                              bool previewImage, int previewWidth, int previewHeight,
                              bool firstOrderNodesOnly, bool relativeValues, bool exportAllSets)
{
    using namespace ng_cm_export;
    NGCommandScope scope(this, kXjfx);
    if (!RequireProject())
        return kNotStarted;
    if (fileName.IsBlank())
        return ReportError("A file name must be specified");
    // A new archive goes to a temporary beside the target and replaces it
    // only when the whole export went in; one in place of an archive an
    // open database reads would take its cases away, and is refused.
    // Appending keeps them: the databases reopen after it. Appending onto
    // a file that is not there yet starts it.
    std::error_code missing;
    // Append off always creates; append on creates only if the file is not there. The error code
    // form of exists does not throw and gives false on an error, so a path that cannot be examined
    // counts as absent.
    const bool creating =
        !append || !std::filesystem::exists(std::filesystem::path(~fileName), missing);
    // Made before the exporter, so that the temporary goes once it is closed.
    XJOutputFile newArchive(fileName);
    // An append never begins this output: it works on the target itself, and newArchive then stays
    // unused.
    if (creating && !newArchive.Begin())
        return ReportError(
            "%s", ~NGOutputNotBegunText(
                      newArchive, std::filesystem::exists(std::filesystem::path(~fileName), missing)
                                      ? XJString::Format("Could not replace '%s'", ~fileName)
                                      : XJString("Could not create export file.")));
    // The view is checked before any file is touched: a refused export
    // leaves an existing archive as it was and makes no new one.
    XJView* view = NGGetActiveView();
    if (!view)
        return ReportError("No view is active");
    // Comes before the check below, which asks for frame set 0 and needs at least one to be there.
    if (view->GetNumFrameSets() < 1)
        return ReportError("No case in active view. Cannot export views without cases to XJFx.");
    if (!view->GetFrameSet(0) || view->GetFrameSet(0)->GetNumFrames() < 1)
        return ReportError("The case in active view has no model data.");
    XJClockTimer timer;
    // Made before the databases close their files, so that it is gone (and
    // with it any working copy) before they open them again.
    FilesInUse inUse;
    XJFxExport exporter;
    XJFxExportSettings& options = exporter.GetSettings();
    options.PolygonModel = polygonModel;
    options.VisiblePartsOnly = visiblePartsOnly;
    options.StartAnimOnOpen = startAnimation;
    options.FirstOrderNodesOnly = firstOrderNodesOnly;
    options.ExportAllSets = exportAllSets;
    // Cross sections are always exported; no parameter of the command switches them off.
    options.ExportCrossSections = true;
    options.VendorName = "Brannic AS";
    options.VendorID = XJFX_CORVEX_PELTA_VENDOR_ID;
    options.ExportApplication = "Corvex Pelta";
    options.Signature = createSignature;
    // The password alone decides on encryption, and one consisting only of blanks counts as none.
    // When appending, the same password has to open the existing archive.
    options.EncryptFile = !password.IsBlank();
    options.Password = password;
    options.RelativeValues = relativeValues;
    options.SavePreviewImage = previewImage;
    options.PreviewImageWidth = previewWidth;
    options.PreviewImageHeight = previewHeight;
    options.CompressionLevel = compressionLevel;
    options.CaseName = caseName;
    options.Description = description;
    options.TextDataFiles = formatCode == 0;

    XJDatabase* busyDatabase = nullptr;
    // Returns without the reopen helper, which is defined further down; the destructor of inUse
    // opens the files that were closed before the failure.
    if (!inUse.CloseAll(fileName, &busyDatabase))
        return ReportErrorObject(busyDatabase, "Could not close file before export.");
    // Whatever happens from here on, the closed files are opened again; a
    // failure to do so is reported over a success.
    auto reopen = [&](unsigned int status) -> unsigned int
    {
        // The status is an argument, so an error passed in has been reported before the files are
        // opened. If the opening fails too, a second report follows and its status is the one
        // returned.
        XJDatabase* failed = nullptr;
        if (!inUse.Reopen(&failed))
            return ReportErrorObject(failed, "Could not open file after export.");
        return status;
    };
    if (creating)
    {
        // Created under the temporary name, while the append branch opens the target by its real
        // name.
        if (!exporter.Create(newArchive.GetTempName()))
            return reopen(ReportErrorObject(&exporter, "Could not create export file."));
    }
    else
    {
        if (!exporter.OpenForAppend(fileName))
            return reopen(ReportError("Could not open and append to export file."));
        // Opening alone does not show that the password fits; that is known only once the main
        // document can be read, and it has to be known before a case is added.
        if (!exporter.CanReadMainDocument())
            return reopen(
                ReportError("Invalid password when appending case to password protected file."));
        // Refused before the case goes in: the file stays as it was.
        if (!exporter.CanAppendKeepingProtection())
            return reopen(ReportErrorObject(&exporter, "Could not append to export file."));
    }
    // Negative stands for "no case added", so closed can be true only together with a valid index.
    int added = -1;
    bool closed = false;
    {
        XJQBusyOperation busy;
        NGExportViewPreparation prepared(view);
        WaitCursor wait;
        // Starts from append, and is then withdrawn if the case's database has secondary files.
        // Appending with none gives true, with two of them false. If the frame set or the database
        // is of another type, append alone decides.
        bool reuse = append;
        if (NGViewCase* viewCase = dynamic_cast<NGViewCase*>(view->GetFrameSet(0)))
            if (NGDatabase* database = dynamic_cast<NGDatabase*>(viewCase->GetCurrentDatabase()))
                reuse = append && database->GetSecondaryFiles().GetNumItems() == 0;
        // The two ApplyForgeStateValues calls share this array and enclose AddCase and Close, so
        // both must see the same one. Nothing between them returns early, which is why failures
        // are only noted here and reported after the second call.
        XJFloatArray forgeValues;
        ApplyForgeStateValues(view, forgeValues, false);
        added = exporter.AddCase(view, busy.GetProgress(), -1, reuse);
        // A failed case leaves the file as it was: it is not closed, so
        // the working copy goes with the exporter.
        if (added >= 0)
            closed = exporter.Close();
        ApplyForgeStateValues(view, forgeValues, true);
    }
    if (added < 0)
        return reopen(ReportError("Error exporting to XJFx file"));
    // A case that went in but an archive that could not be closed is a failure of its own, with
    // the reason taken from the exporter.
    if (!closed)
        return reopen(ReportErrorObject(&exporter, "Error exporting to XJFx file"));
    // Only a closed archive may take the target's place, and it does so before the databases open
    // their files again.
    if (creating && !newArchive.Commit())
        return reopen(ReportError(
            "%s", ~NGOutputFailedText(newArchive,
                                      XJString::Format("Could not replace '%s'", ~fileName))));
    // Opened again before success is claimed: if that fails, the command is neither logged nor
    // announced as done, even though the archive is written.
    const unsigned int reopened = reopen(kDone);
    if (reopened != kDone)
        return reopened;
    // The password is never written to the log: its place stays empty.
    LogCommandFormatted("\"%s\", \"%s\", %s, \"%s\", %s, \"%s\", %d, %s, %s, %s, %s, %s, %d, %d, "
                        "%s, %s, %s",
                        ~fileName, ~caseName, OnOff(append), ~description,
                        OnOff(createSignature), "", compressionLevel, FormatWord(formatCode),
                        OnOff(polygonModel), OnOff(startAnimation), OnOff(visiblePartsOnly),
                        OnOff(previewImage), previewWidth, previewHeight,
                        OnOff(firstOrderNodesOnly), OnOff(relativeValues), OnOff(exportAllSets));
    view->RequestRedraw(false);
    return PrintInfo("Current view exported to XJFx file: %s Time : %s", ~fileName,
                     ~timer.FormatElapsedSeconds());
}

// Exports the database behind the active case, not what the view shows, and lets the caller thin
// out its states. The format and the temporary name go into the settings before the states are
// listed.
unsigned int NGCMExport::Datamodelxjf(const XJString& fileName, int stateSkipBy, bool binary)
{
    using namespace ng_cm_export;
    NGCommandScope scope(this, kDatamodelxjf);
    if (!RequireProject())
        return kNotStarted;
    if (fileName.IsBlank())
        return ReportError("A file name must be specified");
    // More than a plausibility check: the step drives the loop over the states below, which would
    // never end with 0.
    if (stateSkipBy < 1)
        return ReportError("State Skip-By must be >= 1");
    XJOutputFile out(fileName);
    if (!out.Begin())
        return ReportError("%s", ~NGOutputNotBegunText(
                                     out, XJString("Error exporting polygon model to XJF file")));
    XJFExport exporter;
    exporter.settings.binary = binary;
    exporter.settings.fileName = out.GetTempName();
    // The listed states are read as the export needs them: a state the
    // views never loaded is written too, not dropped.
    exporter.settings.loadOnDemand = true;
    NGViewCase* viewCase = GetActiveCase(true);
    if (!viewCase)
        return ReportError("No view case is active");
    XJDatabase* database = viewCase->GetDatabase();
    if (!database)
        return ReportError("No database in active view");
    WaitCursor wait;
    XJIntArray ids;
    // Without metadata the list of ids stays empty, and so does the list of states handed to the
    // exporter.
    if (const XJDatabaseMetaData* meta = database->GetMetaData())
        meta->GetStateIDs(&ids);
    XJIntArray& listed = exporter.settings.stateIDs;
    // The first state is always taken, then every one stateSkipBy further on: ids 1 to 7 with a
    // step of 3 give 1, 4 and 7. The step counts positions in the list, not id values.
    for (int i = 0; i < ids.GetNumItems(); i += stateSkipBy)
        listed.Add(ids[i]);
    bool ok = false;
    {
        XJQBusyOperation busy;
        ok = exporter.ExportDatabase(database, busy.GetProgress());
        // What only the export needed goes again, as after a model build.
        database->FreeUnusedData();
    }
    // The result goes into Commit, so a failed export also ends up in this branch and the target
    // is not replaced.
    if (!out.Commit(ok))
        return ReportErrorObject(&exporter, "Error exporting polygon model to XJF file");
    LogCommandFormatted("\"%s\", %d", ~fileName, stateSkipBy);
    return PrintInfo("Database %s exported with state skip-by = %d to %s file: %s",
                     ~database->GetName(), stateSkipBy, binary ? "binary" : "ASCII", ~fileName);
}

// Renews the signature of an archive that already has one, working on the file itself and not on a
// temporary copy. Refusals come first, and the signature is created and stored only after a stored
// one was found.
unsigned int NGCMExport::Signxjfx(const XJString& fileName)
{
    using namespace ng_cm_export;
    // No project is needed: the file alone is signed.
    NGCommandScope scope(this, kSignxjfx);
    // Signing rewrites the archive, which an open database would then read
    // changed under it.
    if (const unsigned int refused = RefuseFileInUse(fileName))
        return refused;
    XJFxAccess access;
    // The blank name is tested first, so Open is not called with it.
    if (fileName.IsBlank() || !access.Open(fileName, 0))
        return ReportError("Error opening file");
    // An unsigned file (or one whose signature cannot be read, as under a
    // password) stays as it is: saying it was signed would be false.
    XJString stored;
    if (!access.GetDigitalSignature(&stored) || stored.IsBlank())
    {
        access.Close();
        return ReportError("No digital signature found, nothing signed: %s", ~fileName);
    }
    XJString signature;
    // Storing is tried only after the signature was created, and either failure gives the same
    // report.
    if (!access.CreateDigitalSignature(&signature) || !access.StoreDigitalSignature(signature))
        return ReportError("Error creating digital signature");
    // The file is called signed only when closing worked as well; a failed close is reported like
    // a failed signature.
    if (!access.Close())
        return ReportError("Error creating digital signature");
    return PrintInfo("File signed: %s", ~fileName);
}
