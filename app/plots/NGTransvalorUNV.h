// The universal-file (UNV) datasets the forming programs read back: the
// header (151), units (164), nodes (781), elements (2412) and results per
// node or element (55, 56). Every dataset opens with "    -1", then its
// number, its records and a closing "    -1". The writer formats into its
// own buffer and hands the stream large blocks, so a part of a million
// elements costs little more than the formatting itself.
#ifndef NGTRANSVALORUNV_H
#define NGTRANSVALORUNV_H

#include "XJOString.h"

#include <cstdio>
#include <ctime>
#include <string>

class XJDataFEMElements;
class XJMatrix4;
class XJVector;

class NGTransvalorUNVWriter
{
  public:
    // The stream stays the caller's; Flush hands over what is buffered.
    explicit NGTransvalorUNVWriter(FILE* file);
    ~NGTransvalorUNVWriter();
    NGTransvalorUNVWriter(const NGTransvalorUNVWriter&) = delete;
    NGTransvalorUNVWriter& operator=(const NGTransvalorUNVWriter&) = delete;

    // False once any write failed (a full disk, a closed pipe).
    bool Flush();
    bool IsGood() const { return m_bGood; }

    // FE descriptor and node count of an engine element type: triangles
    // 91/3, quadrilaterals 94/4, tetrahedra 111/4; false for the rest.
    static bool MapElementType(int engineType, int& descriptor, int& numNodes);
    // The specific data type of a result by its plain name (0 when the
    // name is not one of the forming programs' own).
    static int SpecificDataType(const XJString& plainName);
    // "dd-Mon-yy hh:mm:ss" with the months as the forming programs spell
    // them ("Des-" for December, "Mnd-" outside 1..12).
    static XJString FormatDate(const std::tm& when);
    // The file of one part: base + the part's name, its enclosing quotes
    // dropped and its path separators made '_' so that a name never leads
    // out of the chosen folder, backslashes of the base made '/', with the
    // extension set to ".unv" (a last ".x" of the name counts as one).
    static XJString PartFileName(const XJString& base, const XJString& partName);
    // value as "%*.*e" writes it, into out (size bytes with the NUL); the
    // length, or -1 when it does not fit.
    static int FormatE(double value, int width, int precision, char* out, int size);

    void WriteHeader(const XJString& fileName, const XJString& program, const XJString& versionLine,
                     const std::tm& when);
    void WriteUnits();
    // Labels 1..count in order; the matrix moves the points when given.
    void WriteNodes(const float* coordinates, int count, const XJMatrix4* matrix);
    // The elements of mapped types whose nodes lie below numNodes, labels
    // from 1, properties and colour the part number; no dataset at all
    // when none is written. The number written.
    long WriteElements(const XJDataFEMElements& elements, int numNodes, int partNumber);

    // One scalar dataset (55 per node, 56 per element) of n values.
    void WriteScalarDataset(int dataset, const XJString& name, int dataType, const float* values,
                            int n);
    // The vector results of a part share one dataset: Begin writes its
    // head, each Add its entity records (labels running on from the last
    // result's; per element a label and 3, per node the label alone), End
    // closes it when anything was begun.
    void BeginVectorDataset(int dataset, const XJString& name, int dataType);
    void AddVectors(const XJVector* vectors, int n, bool perElement);
    void EndVectorDataset();
    bool IsVectorDatasetOpen() const { return m_iVectorDataset != 0; }

  private:
    void Line(const char* text);
    void Text(const char* text, size_t n);
    void Int10(long value);
    void IntWidth(long value, int width);
    void Real(int width, int precision, double value);
    void EndLine() { Text("\n", 1); }
    void Separator() { Line("    -1"); }
    void Number(int dataset);
    void ResultHead(int dataset, const XJString& name, int kind, int dataType, int perEntity);

    FILE* m_pFile;
    std::string m_buffer;
    bool m_bGood = true;
    int m_iVectorDataset = 0;
    long m_lVectorLabels = 0;
};

#endif
