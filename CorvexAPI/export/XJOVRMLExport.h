// VRML scene files of what a view shows. VRML 1.0: the faces of a list of
// parts in one flat colour each. VRML 2.0 (XJVRMLExporter): the current
// frame of the current view with materials, node normals, result colours or
// texture coordinates over the colour legend, lines, points and a set of
// viewpoints. A legend texture goes beside the scene as a 24-bit BMP.
#ifndef XJOVRMLEXPORT_H
#define XJOVRMLEXPORT_H

#include "XJOError.h"
#include "XJOString.h"

class XJASCIIFile;
class XJFrame;
class XJFrameSet;
class XJIntArray;
class XJOutputFileSet;
class XJPart;
class XJVectorArray;
class XJView;

// The texture file beside a scene: the scene's extension replaced by
// ".bmp"; a name without extension, or one that already ends in ".bmp",
// gains ".bmp" so that the texture never overwrites the scene.
XJString XJVRMLTextureFileName(const XJString& sceneFileName);

// One part as a VRML 1.0 separator named PART<counter>; nothing for a part
// without display nodes or face set. colour: R, G, B bytes.
bool XJWriteVRML1Part(XJASCIIFile& file, int& counter, const XJPart* part,
                      const unsigned char colour[3]);
// colours: 3 bytes per part, or null for red parts. error, when given,
// receives the file error of a failed open or write. Scenes are written
// whole through XJOutputFile (XJOOutputFile.h): a refused or failed write
// leaves what stood at the name.
bool XJExportVRML1Parts(int& counter, const XJString& fileName, const XJPart* const* parts,
                        int numParts, const unsigned char* colours, XJError* error = nullptr);
// The parts of the view's current frame in their front diffuse colours.
// Without a current frame the file is created empty and the answer is false.
bool XJExportVRML1View(int& counter, const XJString& fileName, const XJView* view,
                       XJError* error = nullptr);

class XJVRMLExporter : public XJErrorBase
{
  public:
    XJVRMLExporter();
    ~XJVRMLExporter() override;

    XJVRMLExporter(const XJVRMLExporter&) = delete;
    XJVRMLExporter& operator=(const XJVRMLExporter&) = delete;

    // The process-wide switch each new exporter copies (on at start).
    static void SetDefaultUseTextures(bool on);
    static bool GetDefaultUseTextures();
    void SetUseTextures(bool on) { m_bUseTextures = on; }
    bool GetUseTextures() const { return m_bUseTextures; }
    const XJString& GetFileName() const { return m_sFileName; }

    // The current frame of the current view as VRML 2.0. False with nothing
    // written without a current view, frame set or frame; false with the
    // file error when the file cannot be opened; false as well when a
    // legend texture could not be written (the scene is complete without it).
    bool Export(const XJString& fileName);

    void WriteHeader();
    void WriteViewpoints();
    void WriteShapes();
    void WriteShape(const XJPart* part);
    void WriteAppearance(const XJPart* part, bool unlit);
    void WriteImageTexture(const XJPart* part);
    void WriteCoordinates(const XJPart* part, XJIntArray& faceIndices, XJIntArray& lineIndices,
                          XJVectorArray& points);
    void WriteNormals(const XJPart* part);
    void WriteCoordIndex(const XJIntArray& faceIndices);
    void WriteColors(const XJPart* part);
    void WriteTexCoords(const XJPart* part);
    void WritePixelTexture(const XJPart* part);

  private:
    bool m_bUseTextures;
    int m_iShapeCounter;
    XJString m_sFileName;
    // Only while Export runs; the pieces write nothing without them.
    XJASCIIFile* m_pFile;
    const XJView* m_pView;
    XJFrameSet* m_pFrameSet;
    XJFrame* m_pFrame;
    bool m_bColorWritten;
    bool m_bTextureFailed;
    // The scene and its texture, asked of the output guard and put in
    // place together; only while Export runs.
    XJOutputFileSet* m_pFiles = nullptr;
    int m_iTextureFile = -1;
};

#endif
