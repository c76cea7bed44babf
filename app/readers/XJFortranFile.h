// A file written record by record by a Fortran program: binary with or
// without the 4-byte length words around each record, in either byte order,
// or formatted text. One set of reading primitives serves all three forms so
// that the post-file parser reads each block once. The caller sets the form;
// the file never guesses it.
#ifndef XJFORTRANFILE_H
#define XJFORTRANFILE_H

#include "XJOFile.h"
#include "XJOString.h"

class XJFortranFile : public XJBinaryFile
{
  public:
    explicit XJFortranFile(const XJString& name);

    // Forgets the stream and all three form flags.
    void Reset() override;

    void SetBinary(bool binary) { m_bBinary = binary; }
    bool IsBinaryForm() const { return m_bBinary; }
    void SetRecordMarkers(bool markers) { m_bRecordMarkers = markers; }
    bool HasRecordMarkers() const { return m_bRecordMarkers; }

    // Text primitives (formatted form).
    bool ReadString(char* buffer, int size);
    bool ReadString(XJString& text, int size);
    bool ScanFloat(float& value);
    bool ScanInt(int& value);

    // Values: n binary words, or n numbers scanned from text.
    bool ReadFloats(float* values, int n);
    bool ReadInts(int* values, int n);
    bool ReadFloatRecord(float* values, int n);
    bool ReadIntRecord(int* values, int n);

    bool ReadInts2(int& a, int& b);
    bool ReadInts4(int& a, int& b, int& c, int& d);
    bool ReadInts6(int& a, int& b, int& c, int& d, int& e, int& f);
    bool ReadIntRecord2(int& a, int& b);
    bool ReadIntRecord4(int& a, int& b, int& c, int& d);
    bool ReadIntRecord6(int& a, int& b, int& c, int& d, int& e, int& f);
    bool ReadFloats2(float& a, float& b);
    bool ReadFloats4(float& a, float& b, float& c, float& d);
    bool ReadFloats6(float& a, float& b, float& c, float& d, float& e, float& f);
    bool ReadFloatRecord2(float& a, float& b);
    bool ReadFloatRecord4(float& a, float& b, float& c, float& d);
    bool ReadFloatRecord6(float& a, float& b, float& c, float& d, float& e, float& f);

    bool ReadPoint(float point[3], bool threeD);
    bool ReadPointRecord(float point[3], bool threeD);
    bool ReadIdAndPoint(int& id, float point[3], bool threeD);
    bool ReadIdAndPointRecord(int& id, float point[3], bool threeD);

    // One character per 4-byte word (its first byte, never swapped); the
    // result is the number of whole words read.
    int ReadChars(XJString& text, int n);
    int ReadCharRecord(XJString& text, int n);

    bool Skip(int64_t n);
    bool SkipRecord(int64_t n);
    bool SkipIntRecord(int64_t n) { return SkipRecord(4 * n); }
    void SkipMarker();

    int64_t GetSize() const { return GetFileSize(); }
    bool Rewind() { return SeekToStart(); }
    bool AtEnd();

  private:
    bool m_bBinary;
    bool m_bRecordMarkers;
};

#endif
