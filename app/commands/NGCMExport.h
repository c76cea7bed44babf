// The module of the export commands: images of the active view or of the
// whole layout, animations, STL, the VRML texture switch, and the view or a
// whole database in the engine's own XJF and XJFx formats. The
// report-builder exports join as their writers are built; until then the
// dispatch answers that those commands are not available.
#ifndef NGCMEXPORT_H
#define NGCMEXPORT_H

#include "NGCommandModule.h"

#include "XJOValueTypes.h"

class NGAnimationExporter;
class NGPOPlot;
class NGViewCase;
class XJIntArray;
class XJColor;
class XJDatabaseMetaData;
class XJFloatArray;
class XJFrame;
struct XJFxExportSettings;
class XJPlot;
class XJRGBImage;
class XJReporterTableData;
class XJZipMemFile;
class XJIntPair;
class XJParamParser;
class XJString;
class XJView;

// The optional part of the image captures for the report builder: a size
// and with it the three switches and three colours.
struct NGReporterImageOptions
{
    NGReporterImageOptions();
    bool hasSize;
    int width;
    int height;
    bool navigationCube;
    bool legend;
    bool infoBox;
    XJColor background;
    XJColor mesh;
    XJColor text;
};

class NGCMExport : public NGCommandModule
{
  public:
    NGCMExport();
    ~NGCMExport() override;

    // Reads the parameters of the module's command with the id and runs
    // it; 0 for an id of another module.
    unsigned int Execute(int commandID, XJParamParser& parser);

    unsigned int ImageSave(const XJString& fileName, const XJString& format,
                           const XJIntPair* size, const XJColor* textColor,
                           const XJColor* backgroundColor);
    unsigned int ImageSaveall(const XJString& fileName, const XJString& format,
                              const XJIntPair* size, const XJColor* textColor,
                              const XJColor* backgroundColor);
    unsigned int AnimAvi(const XJString& fileName, bool allViews, int width, int height,
                         int frameRepetition, int framesPerSecond, int bitsPerPixel,
                         const XJString& codec);
    unsigned int AnimGif(const XJString& fileName, bool allViews, int width, int height,
                         int frameRepetition, int numLoops, bool loopForever,
                         int transparencyMode, int framesPerSecond);
    unsigned int AnimMpeg(const XJString& fileName, bool allViews, int width, int height,
                          int frameRepetition, int framesInGOP, int bitrate, int pFrameDistance);
    unsigned int Stl(const XJString& fileName);
    unsigned int VrmlUsetextures(bool on);
    unsigned int ExportUNV(const XJString& fileName);

    // Format code 0 writes ASCII, 1 binary; a preview size is passed on
    // only when above 0.
    unsigned int Xjf(const XJString& fileName, int formatCode, bool compress, bool polygonModel,
                     bool startAnimation, bool visiblePartsOnly, bool previewImage,
                     int previewWidth, int previewHeight, bool firstOrderNodesOnly,
                     bool exportAllSets);
    // A blank password writes an archive without encryption. The password
    // never reaches the command log.
    unsigned int Xjfx(const XJString& fileName, const XJString& caseName, bool append,
                      const XJString& description, bool createSignature,
                      const XJString& password, int compressionLevel, int formatCode,
                      bool polygonModel, bool startAnimation, bool visiblePartsOnly,
                      bool previewImage, int previewWidth, int previewHeight,
                      bool firstOrderNodesOnly, bool relativeValues, bool exportAllSets);
    unsigned int Datamodelxjf(const XJString& fileName, int stateSkipBy, bool binary);
    unsigned int Signxjfx(const XJString& fileName);

    // Around an XJFx export of a FORGE case plotted against one quantity:
    // with restore false every state's reference value is appended to
    // values and replaced by the quantity's value in that state; with
    // restore true the values are put back in the same order.
    static void ApplyForgeStateValues(XJView* view, XJFloatArray& values, bool restore);

    // Universal files for the forming programs, one per part of the current
    // frame (NGTransvalorUNVCommands.cpp): the geometry, the current results
    // appended to those files, or both in turn. A run in which every part
    // failed is a failure.
    unsigned int Partstransvalorunv(const XJString& base, bool visiblePartsOnly, bool overwrite);
    unsigned int Resultstransvalorunv(const XJString& base, bool visiblePartsOnly);
    unsigned int Transvalorunv(const XJString& base, bool visiblePartsOnly, bool overwrite);
    // The result's metadata name cut before " (ID", tabs made blanks and
    // trimmed; "Scalar Result" or "Vector Result" when the metadata has none.
    static XJString PlainResultName(const XJDatabaseMetaData* metaData, int resultID, bool vector);


    // The report-builder commands (NGCMReporter.cpp).
    unsigned int ExecuteReporter(int commandID, XJParamParser& parser);
    unsigned int RepAddimage(const XJString& title, const XJString& description,
                             const XJString& name, const NGReporterImageOptions& options);
    unsigned int RepUpdateimage(const XJString& name, const NGReporterImageOptions& options);
    unsigned int RepAdd3d(const XJString& title, const XJString& description,
                          const XJString& name);
    unsigned int RepUpdate3d(const XJString& name, bool waitForAnswer);
    unsigned int RepAddplottable(const XJString& title, const XJString& description,
                                 const XJString& name);
    unsigned int RepAddviewplot(const XJString& title, const XJString& description,
                                const XJString& name, const NGReporterImageOptions& options);
    unsigned int RepAddplot(const XJString& title, const XJString& description,
                            const XJString& name, const NGReporterImageOptions& options);
    unsigned int RepAddtable(const XJString& title, const XJString& description,
                             const XJString& name);
    unsigned int Reporter(const XJString& text);
    // The rows of the items highlighted in the main window's selection
    // pane, by the active case's item type; false (reported) without an
    // active case or, for a kind with rows, without a database.
    bool BuildSelectionTable(XJReporterTableData& table);
    // The same for the given item indices of the case's selection.
    static bool BuildSelectionTable(const NGViewCase& viewCase, const XJIntArray& items,
                                    bool details, XJReporterTableData& table);
    static bool AddNodeSelectionTable(const NGViewCase& viewCase, const XJIntArray& items,
                                      bool details, XJReporterTableData& table);
    static bool AddElementSelectionTable(const NGViewCase& viewCase, const XJIntArray& items,
                                         bool details, XJReporterTableData& table);
    static bool AddElementNodeSelectionTable(const NGViewCase& viewCase, const XJIntArray& items,
                                             bool details, XJReporterTableData& table);
    static bool AddCoordinateSelectionTable(const NGViewCase& viewCase, const XJIntArray& items,
                                            bool details, XJReporterTableData& table);
    // The active view's first plot (or the one given) filling the view, at
    // the size (1200 x 800 without one) and with the colours when given; its
    // place and colours are put back afterwards.
    bool CapturePlotImage(const NGReporterImageOptions& options, XJRGBImage* image,
                          XJPlot* which = nullptr);
    // The view as an XJFx archive in the memory file, with the source-info
    // entries of its database; false (reported) when the export fails.
    bool ExportViewToMemoryXJFx(XJView* view, XJZipMemFile* file);
    // The export settings of a situation's model.
    static void SetUpReporterExport(XJFxExportSettings& options);
    // Header (the bottom-axis title, then the curve names) and one row per
    // abscissa value; false when the rows do not match the header.
    static bool BuildPlotTable(NGPOPlot* plot, XJReporterTableData& table);

    // The process-wide switch the VRML exporter copies into each export.
    static bool GetVrmlUseTextures();

  private:
    // 0 when the output guard lets the file be written, else the status of
    // the reported refusal, which names the database that reads it: for the
    // commands that write nothing themselves or change a file in place.
    unsigned int RefuseFileInUse(const XJString& fileName);
    // The checks both UNV writers make after the active view: 0 when they
    // pass, else the status of the reported refusal.
    unsigned int CheckUNVPreconditions(XJView* view, XJFrame*& frame,
                                       XJDatabaseMetaData*& metaData);
    // The part files of one UNV export, each written to a temporary beside
    // it and put in place only once everything the command writes into it
    // went in (NGTransvalorUNVCommands.cpp).
    class UNVOutputs;
    // The geometry of each part into a new output; the number written, or
    // -1 after a refusal of the whole run (no view, no frame).
    int WriteUNVParts(const XJString& base, bool visiblePartsOnly, bool overwrite,
                      UNVOutputs& outputs, int& visible, int& failed);
    // The current results appended to each part's file: to the output the
    // geometry went to, else (unless the geometry was this run's own) to a
    // copy of the file on disk that replaces it. The number appended, or -1
    // as above.
    int AppendUNVResults(const XJString& base, bool visiblePartsOnly, bool ownGeometry,
                         UNVOutputs& outputs, int& failed);
    unsigned int SendImage(int commandID, XJView* view, const XJString* texts,
                           const NGReporterImageOptions& options, bool update);
    unsigned int SendPlotImage(XJRGBImage* image, const XJString& title,
                               const XJString& description, const XJString& name,
                               const NGReporterImageOptions& options);
    unsigned int Send3DModel(int commandID, const XJString& title, const XJString& description,
                             const XJString& name, bool update, bool waitForAnswer);
    // The checks both animation formats share: 0 when they pass, else the
    // status of the reported refusal.
    unsigned int CheckAnimation(const XJString& fileName, int width, int height,
                                int frameRepetition);
    // The active view an animation is made of: 0 with it, else the status
    // of the reported refusal.
    unsigned int FindAnimationView(XJView*& view);
    // After an animation export, saved or not: the view detached, then 0,
    // or the status of the reported abort (named after the format) or
    // failure.
    unsigned int FinishAnimation(NGAnimationExporter& exporter, bool saved, const char* format);
    // The size an image command renders at: the one given, else the active
    // view's (or all viewports') own; 0, or the status of the refusal.
    unsigned int ResolveImageSize(const XJIntPair* size, bool allViews, XJIntPair& imageSize);
    // Logs the image command and prints the message, both with the size
    // (when given) and the colours.
    unsigned int FinishImageSave(const XJString& fileName, const XJString& format,
                                 const XJIntPair* size, const XJColor* textColor,
                                 const XJColor* backgroundColor, XJString message);
};

#endif
