/*
 * Reads the parameters of the export commands and carries the commands out. Execute picks the
 * reader by command number and hands plain values to one method per command, which can also be
 * called directly with such values. Each of these opens a command scope and asks for a project
 * before anything else. The ones that do their work log the command and print a message last, so a
 * failed export returns before it is logged. Their answers are status numbers, passed back
 * unchanged through Execute.
 */
#include "NGCMExport.h"

#include "NGAnimationExporter.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGImageExporter.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"

#include "XJQRGBImage.h"
#include "XJQStatusBar.h"
#include "XJQImageSave.h"

#include "XJOCommandHandlerBase.h"
#include "XJOParamParser.h"
#include "XJOSTLExport.h"
#include "XJOString.h"
#include "XJOValueTypes.h"
#include "XJOVRMLExport.h"
#include "XJOView.h"
#include "XJOViewManager.h"

namespace ng_cm_export
{
enum
{
    kImageSave = 100176,
    kImageSaveall = 100177,
    kAnimAvi = 100178,
    kAnimGif = 100179,
    kAnimMpeg = 100180,
    kStl = 100181,
    kVrmlUsetextures = 100191,
    kExportUNV = 100187
};

const unsigned int kDone = 256;
const unsigned int kError = 16;
// Answered when the project, view or case a command needs is missing, before any export work.
const unsigned int kNotStarted = 17;

// The wait cursor for the time of one export.
class WaitCursor
{
  public:
    // The cursor is set for as long as the object lives. Without a user interface link both ends
    // do nothing.
    WaitCursor()
    {
        if (NGUILink* link = NGGetUILink())
            link->SetWaitCursor();
    }
    // Runs on every way out of the method, so the error returns after the declaration need no
    // restore of their own.
    ~WaitCursor()
    {
        if (NGUILink* link = NGGetUILink())
            link->RestoreCursor();
    }
    // A copy would restore the cursor a second time for a single set.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The position in this table is the transparency mode: off is 0, auto 1, white 2, black 3. It
// serves both reading and logging, so a new order would change the meaning of numbers passed to
// AnimGif.
const char* const kTransparencyWords[4] = {"off", "auto", "white", "black"};

// Case does not matter, so "White" gives 2. An unknown word is not an error but falls back to 1,
// auto.
int TransparencyFromWord(const XJString& word)
{
    const XJString lower = word.ToLower();
    for (int i = 0; i < 4; ++i)
        if (lower == XJString(kTransparencyWords[i]))
            return i;
    return 1;
}

// The colour parts the image commands log and print.
XJString ColourLog(const XJColor* text, const XJColor* background)
{
    // Each part brings its own leading comma, so a missing colour leaves no gap: red text alone
    // gives ", 255 0 0".
    XJString out;
    if (text)
        out += XJString::Format(", %d %d %d", text->r, text->g, text->b);
    if (background)
        out += XJString::Format(", %d %d %d", background->r, background->g, background->b);
    return out;
}

// The same two optional parts as ColourLog, but labelled for the message the user reads.
XJString ColourMessage(const XJColor* text, const XJColor* background)
{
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
    // The flags tell which optional values were read; Execute passes a null pointer for a value
    // whose flag is false.
    bool hasSize = false;
    bool hasText = false;
    bool hasBackground = false;
};

// File name and format are required. False means that a required part is missing or the parser met
// an error, and Execute then answers kError.
bool ReadImageArguments(XJParamParser& parser, ImageArguments& a)
{
    if (!parser.GetFirstParam(a.fileName, true, XJParamParser::kReadNextQuoted))
        return false;
    if (!parser.GetNextParam(a.format, true))
        return false;
    int width = 0;
    int height = 0;
    // Height is asked for only after a width, and the size is stored only when both were read.
    const bool hasWidth = parser.GetNextParam(width);
    const bool hasHeight = hasWidth && parser.GetNextParam(height);
    if (parser.HasError())
        return false;
    if (hasWidth && hasHeight)
    {
        a.size.Set(width, height);
        a.hasSize = true;
    }
    // A background can only follow a text colour, so one colour alone is always the text colour.
    a.hasText = parser.GetNextParam(a.text);
    a.hasBackground = a.hasText && parser.GetNextParam(a.background);
    return !parser.HasError();
}

// The "all" word of the animation commands; anything else is the active view.
bool ReadViewsWord(XJParamParser& parser)
{
    // A missing word gives false as well, which means the active view only.
    XJString word;
    return parser.GetNextParam(word) && word.ToLower() == XJString("all");
}
} // namespace ng_cm_export

NGCMExport::NGCMExport()
{
    SetClassName("NGCMExport");
}

NGCMExport::~NGCMExport() = default;

// Reads the same exporter switch that VrmlUsetextures sets; no copy is held here that could fall
// out of step.
bool NGCMExport::GetVrmlUseTextures()
{
    return XJVRMLExporter::GetDefaultUseTextures();
}

// Maps a command number to its reader and method. An unknown number gives 0, which none of the
// named status values uses.
unsigned int NGCMExport::Execute(int commandID, XJParamParser& parser)
{
    using namespace ng_cm_export;
    // The text goes in as an argument to "%s", so a percent sign in it would not be read as a
    // format.
    auto fail = [this](const char* text) { return ReportError("%s", text); };
    switch (commandID)
    {
    case kImageSave:
    case kImageSaveall:
    {
        ImageArguments a;
        if (!ReadImageArguments(parser, a))
            return kError;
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
        // Runs parallel to v: the message at an index names the number read at that index. With
        // only two numbers given, the read at index 2 fails and reports the missing frame
        // repetition.
        static const char* const missing[5] = {
            "No width specified", "No height specified", "No frame repetition specified",
            "No frames per second specified", "No bits per pixel specified"};
        if (!parser.GetFirstParam(file, false, XJParamParser::kReadNextQuoted) || file.IsBlank())
            return fail("No filename specified");
        for (int i = 0; i < 5; ++i)
            if (!parser.GetNextParam(v[i]))
                return fail(missing[i]);
        const bool all = ReadViewsWord(parser);
        // The codec is optional: the answer of the read is ignored and the method is called either
        // way.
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
        if (!parser.GetFirstParam(file, false, XJParamParser::kReadNextQuoted) || file.IsBlank())
            return fail("No filename specified");
        for (int i = 0; i < 4; ++i)
            if (!parser.GetNextParam(v[i]))
                return fail(missing[i]);
        // The word must be there, though one that is not in the table still passes as auto.
        if (!parser.GetNextParam(transparency) || transparency.IsBlank())
            return fail("No transparency color mode specified");
        if (!parser.GetNextParam(fps))
            return fail("No frames per second specified");
        const bool all = ReadViewsWord(parser);
        // A loop count of 0 on the command line means looping forever, so v[3] is passed twice, as
        // the count and as that test.
        return AnimGif(file, all, v[0], v[1], v[2], v[3], v[3] == 0,
                       TransparencyFromWord(transparency), fps);
    }
    case kAnimMpeg:
    {
        XJString file;
        int v[6] = {0, 0, 0, 0, 0, 0};
        static const char* const missing[6] = {
            "No width specified",         "No height specified",
            "No frame repetition specified", "No frames in GOP specified",
            "No target bitrate specified",   "No P-frame distance specified"};
        if (!parser.GetFirstParam(file, false, XJParamParser::kReadNextQuoted) || file.IsBlank())
            return fail("No filename specified");
        for (int i = 0; i < 6; ++i)
            if (!parser.GetNextParam(v[i]))
                return fail(missing[i]);
        const bool all = ReadViewsWord(parser);
        return AnimMpeg(file, all, v[0], v[1], v[2], v[3], v[4], v[5]);
    }
    case kStl:
    {
        XJString file;
        parser.GetFirstParam(file, false, XJParamParser::kReadRest);
        return Stl(file);
    }
    case kVrmlUsetextures:
    {
        // Only "off", in any case and with spaces around it, turns textures off; any other word,
        // or none, turns them on.
        XJString word(parser);
        word.Trim();
        return VrmlUsetextures(word.ToLower() != XJString("off"));
    }
    default:
        return 0;
    }
}

// Saves the active view as a picture. A null size is replaced by one worked out by the image
// exporter; null colours are handed on as null.
unsigned int NGCMExport::ImageSave(const XJString& fileName, const XJString& format,
                                   const XJIntPair* size, const XJColor* textColor,
                                   const XJColor* backgroundColor)
{
    using namespace ng_cm_export;
    NGCommandScope scope(this, kImageSave);
    if (!RequireProject())
        return kNotStarted;
    XJIntPair imageSize;
    if (size)
        imageSize = *size;
    else if (!NGImageExporter::GetImageSize(false, imageSize))
        return ReportError("Unable to calculate size of image");
    // Checks a size given by the caller and a computed one alike, before any image is allocated.
    if (imageSize.first < 1 || imageSize.second < 1)
        return ReportError("Invalid size: (%d x %d)", imageSize.first, imageSize.second);
    XJView* view = GetActiveView(true);
    if (!view)
        return kNotStarted;
    WaitCursor wait;
    XJQRGBImage image;
    // A view of another class, a hidden widget or an empty view gives a plain grey picture of the
    // asked size, and the command still succeeds.
    NGView* ngView = dynamic_cast<NGView*>(view);
    if (!ngView || !ngView->IsWidgetVisible() || !ngView->HasContent())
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
    if (!XJQSaveImage(&image, fileName, format, &error))
        return ReportError("%s", ~error);
    // The size is logged only when the caller gave one, so the line repeats what was asked, not
    // what was worked out. A call with size and text colour logs "a.png", png, 800, 600, 255 0 0.
    XJString log = XJString::Format("\"%s\", %s", ~fileName, ~format);
    if (size)
        log += XJString::Format(", %d, %d", size->first, size->second);
    log += ColourLog(textColor, backgroundColor);
    // The finished line goes through "%s" because a file name may contain a percent sign.
    LogCommandFormatted("%s", ~log);
    XJString message =
        XJString::Format("Active view rendered to a %s file: \"%s\"", ~format, ~fileName);
    if (size)
        message += XJString::Format(" (%d x %d)", size->first, size->second);
    message += ColourMessage(textColor, backgroundColor);
    return PrintInfo("%s", ~message);
}

// Like ImageSave, but draws the viewports into one picture. It does not ask for an active view, so
// a missing one is no reason to refuse here.
unsigned int NGCMExport::ImageSaveall(const XJString& fileName, const XJString& format,
                                      const XJIntPair* size, const XJColor* textColor,
                                      const XJColor* backgroundColor)
{
    using namespace ng_cm_export;
    NGCommandScope scope(this, kImageSaveall);
    if (!RequireProject())
        return kNotStarted;
    XJIntPair imageSize;
    if (size)
        imageSize = *size;
    else if (!NGImageExporter::GetImageSize(true, imageSize))
        return ReportError("Unable to calculate size of image");
    if (imageSize.first < 1 || imageSize.second < 1)
        return ReportError("Invalid size: (%d x %d)", imageSize.first, imageSize.second);
    WaitCursor wait;
    XJQRGBImage image;
    XJString error;
    // The count does two jobs: below zero it signals failure, with the reason in error, and
    // otherwise it is the number of views for the message. Nothing is saved for a count of 0.
    const int count =
        NGImageExporter::RenderViewports(&image, &imageSize, 0, textColor, backgroundColor, &error);
    if (count < 0)
        return ReportError("%s", ~error);
    if (count > 0 && !XJQSaveImage(&image, fileName, format, &error))
        return ReportError("%s", ~error);
    XJString log = XJString::Format("\"%s\", %s", ~fileName, ~format);
    // These numbers come from the picture that was rendered, not from the size argument; the
    // argument only decides whether they appear.
    if (size)
        log += XJString::Format(", %d, %d", image.GetWidth(), image.GetHeight());
    log += ColourLog(textColor, backgroundColor);
    LogCommandFormatted("%s", ~log);
    XJString message = XJString::Format("%d view%s rendered to a %s file: \"%s\"", count,
                                        count >= 2 ? "s" : "", ~format, ~fileName);
    if (size)
        message += XJString::Format(" (%d x %d)", image.GetWidth(), image.GetHeight());
    message += ColourMessage(textColor, backgroundColor);
    return PrintInfo("%s", ~message);
}

unsigned int NGCMExport::AnimAvi(const XJString&, bool, int, int, int, int, int, const XJString&)
{
    // The project is checked even here, so without one the answer is kNotStarted and not the
    // platform error.
    NGCommandScope scope(this, ng_cm_export::kAnimAvi);
    if (!RequireProject())
        return ng_cm_export::kNotStarted;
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
    // The view is attached only if the image size was accepted. On false the caller reports the
    // exporter's own error, so the exporter must still be alive then.
    return exporter.SetImageSize(width, height) && exporter.AttachView(view);
}
} // namespace ng_cm_export

// Checks the values, attaches the active view to an exporter, saves and detaches. The view must be
// attached before saving, and the GIF settings must be in place by then too.
unsigned int NGCMExport::AnimGif(const XJString& fileName, bool allViews, int width, int height,
                                 int frameRepetition, int numLoops, bool loopForever,
                                 int transparencyMode, int framesPerSecond)
{
    using namespace ng_cm_export;
    NGCommandScope scope(this, kAnimGif);
    if (!RequireProject())
        return kNotStarted;
    // CheckAnimation answers 0 when all is well; any other value is the status of an error already
    // reported and is passed on.
    if (const unsigned int refused = CheckAnimation(fileName, width, height, frameRepetition))
        return refused;
    if (framesPerSecond <= 0)
        return ReportError("Frames per second (%d) to small", framesPerSecond);
    // Also guards the index into kTransparencyWords in the log line below. Words read by Execute
    // are always in range, but a direct caller can pass any number.
    if (transparencyMode < 0 || transparencyMode > 3)
        return ReportError("Invalid transparency mode (%d)", transparencyMode);
    XJViewManager* views = GetViewManager();
    XJView* view = views ? views->GetActiveView() : nullptr;
    if (!view)
        return ReportError("No animation view");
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
    const bool saved = exporter.SaveAnimGIF(fileName, busy.GetProgress());
    // Detached before the outcome is looked at, so success, abort and failure all release the
    // view.
    exporter.DetachView();
    if (!saved)
    {
        // Code 2001 is treated as an abort and gives a warning instead of an error; in neither
        // case is the command logged.
        if (exporter.GetErrorCode() == 2001)
            return PrintWarning("Export to animated GIF file aborted");
        return ReportErrorObject(&exporter, "Error exporting animation to file");
    }
    // The values stand in the order in which Execute reads them, with the mode turned back into
    // its word: mode 2 is logged as "white", which TransparencyFromWord reads as 2 again.
    LogCommandFormatted("\"%s\", %d, %d, %d, %d, \"%s\", %d, %s", ~fileName, width, height,
                        frameRepetition, numLoops, kTransparencyWords[transparencyMode],
                        framesPerSecond, allViews ? "all" : "active");
    return PrintInfo("Animation in active view exported to animated GIF file: %s", ~fileName);
}

// Follows the same course as AnimGif, with the MPEG settings in place of the GIF ones.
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
    XJViewManager* views = GetViewManager();
    XJView* view = views ? views->GetActiveView() : nullptr;
    if (!view)
        return ReportError("No animation view");
    WaitCursor wait;
    NGAnimationExporter exporter;
    XJString reason;
    // Asked before the view is attached, so a refusal here has nothing to detach.
    if (!exporter.GetMpegSettings().IsMpegAvailable(&reason))
        return ReportError("Mpeg export not supported: %s", ~reason);
    if (!SetUpAnimationExporter(exporter, view, allViews, width, height, frameRepetition))
        return ReportErrorObject(&exporter, "Error exporting animation to file");
    exporter.GetMpegSettings().SetFramesInGop(framesInGop);
    exporter.GetMpegSettings().SetBitRate(bitRate);
    exporter.GetMpegSettings().SetPFrameDistance(pFrameDistance);
    XJQBusyOperation busy;
    XJString error;
    const bool saved = exporter.SaveMPEG(fileName, &error, busy.GetProgress());
    exporter.DetachView();
    if (!saved)
    {
        if (exporter.GetErrorCode() == 2001)
            return PrintWarning("Export to animated MPEG file aborted");
        return ReportErrorObject(&exporter, "Error exporting animation to file");
    }
    // Again in Execute's reading order: the six numbers, then the word for the views.
    LogCommandFormatted("\"%s\", %d, %d, %d, %d, %d, %d, %s", ~fileName, width, height,
                        frameRepetition, framesInGop, bitRate, pFrameDistance,
                        allViews ? "all" : "active");
    return PrintInfo("Animation in active view exported to animated MPEG file: %s", ~fileName);
}

// Shared by AnimGif and AnimMpeg. The first failing check reports and ends the method, so width 0
// with height -5 mentions only the width. Callers take 0 as a pass, which relies on ReportError
// giving a non-zero status.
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

// Needs both an active view and an active case: the frame comes from the view, the database from
// the case.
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
    // Either can be null even with a view and a case active, and the exporter is called only with
    // both.
    if (!database || !frame)
        return ReportError("No data to export");
    WaitCursor wait;
    if (!XJExportFrameSTL(database, frame, fileName, true))
        return ReportError("Error exporting model to STL file.");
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
    // Logs a word that Execute reads back to the same setting.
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
