// What a case asks of the project's plot windows as it draws a frame: every
// plot's frame marker moved to the frame's x value, and the surface paths
// of the length curves drawn. The plots stand above the cases, so a case
// reaches them through these hooks, which the plot manager installs as it
// is made (NGPlotCaseOverlays.cpp). A hook not installed does nothing.
#ifndef NGCASEPLOTHOOKS_H
#define NGCASEPLOTHOOKS_H

class NGPlotManager;
class NGViewCase;
class XJDrawContext;
class XJFrame;

struct NGCasePlotHooks
{
    void (*moveTimeMarkers)(NGPlotManager& plots, const NGViewCase& viewCase,
                            XJFrame& frame) = nullptr;
    void (*drawSurfacePaths)(NGPlotManager& plots, const NGViewCase& viewCase, XJDrawContext& dc,
                             const XJFrame& frame) = nullptr;
};

// The program's one set of hooks.
inline NGCasePlotHooks& NGGetCasePlotHooks()
{
    static NGCasePlotHooks hooks;
    return hooks;
}

#endif
