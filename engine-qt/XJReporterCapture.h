// A view captured for the report builder: rendered off screen into an
// image at a chosen size, optionally with the display settings chosen for
// the report in place for the moment of the capture, or written as an XJFx
// archive into a memory file. The view is put back as it was in every case.
#ifndef XJREPORTERCAPTURE_H
#define XJREPORTERCAPTURE_H

class XJColor;
class XJFxExport;
class XJProgress;
class XJRGBImage;
class XJView;
class XJZipMemFile;

bool XJReporterCaptureImage(XJView* view, int width, int height, XJRGBImage* image);
bool XJReporterCaptureImageWithSettings(XJView* view, int width, int height, bool showNavCube,
                                        bool showLegend, bool showInfoBox,
                                        const XJColor& background, const XJColor& mesh,
                                        const XJColor& text, XJRGBImage* image);
bool XJReporterCaptureXJFx(XJView* view, XJFxExport* exporter, XJZipMemFile* file,
                           XJProgress* progress);
bool XJReporterCaptureXJFxWithSettings(XJView* view, XJFxExport* exporter, bool showNavCube,
                                       bool showLegend, bool showInfoBox, const XJColor& background,
                                       const XJColor& mesh, const XJColor& text, XJZipMemFile* file,
                                       XJProgress* progress);

#endif
