// ASCII STL of what a view shows: one "solid" per display part, each
// polygon of its face set written as a fan of triangular facets with the
// polygon's own normal. The file is written beside the target under a
// temporary name and renamed over it only once every byte reached the disk,
// so a failed export never destroys the file that was there.
#ifndef XJOSTLEXPORT_H
#define XJOSTLEXPORT_H

#include <cstdio>

class XJDatabase;
class XJDisplayIsoSurface;
class XJDisplayIsoVolume;
class XJFrame;
class XJMatrix4;
class XJString;
class XJVector;

// Corners are read as three floats per node index; a matrix moves the
// corners, never the normal. False when a write fails.
bool XJWriteSTLFacet(FILE* file, int a, int b, int c, const float* coordinates,
                     const XJVector& normal, const XJMatrix4* matrix);
// A fan (c0, ci+1, ci+2); fewer than 3 nodes write nothing.
bool XJWriteSTLPolygon(FILE* file, const int* nodes, int count, const float* coordinates,
                       const XJVector& normal, const XJMatrix4* matrix);
// Every part of the frame, part names from the database's metadata where it
// knows them, else "Part%04d" of the 1-based slot.
bool XJExportFrameSTL(XJDatabase* database, XJFrame* frame, const XJString& fileName,
                      bool visiblePartsOnly);
// Every part of a computed iso surface or iso volume, named "Part%04d" of
// its 1-based number; no visibility filter.
bool XJExportIsoSurfaceSTL(const XJDisplayIsoSurface& isoSurface, const XJString& fileName);
bool XJExportIsoVolumeSTL(const XJDisplayIsoVolume& isoVolume, const XJString& fileName);

#endif
