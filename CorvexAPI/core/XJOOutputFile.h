// Files written under a name a user gave. Every writer goes one way:
// the name it will really write (extension completed, frame numbered) is
// asked of the output guard, which the application installs and which
// refuses a file an open database reads; the bytes go to a temporary file
// beside it; only a write that completed is put in place. A refused or
// failed write leaves whatever file stood at the name exactly as it was.
#ifndef XJOOUTPUTFILE_H
#define XJOOUTPUTFILE_H

#include "XJOString.h"

#include <cstdio>

class XJStringArray;

// The refusal of a file for the user, or blank when it may be written.
typedef XJString (*XJOutputGuard)(const XJString& fileName);

// Installs the guard every writer asks; returns the one it replaces. Null
// lets every name through.
XJOutputGuard XJSetOutputGuard(XJOutputGuard guard);

// The guard's answer for a name, blank when there is no guard.
XJString XJOutputRefusal(const XJString& fileName);
// The first refusal among several names, blank when none is refused: an
// export of several files asks for all of them before it writes one.
XJString XJOutputRefusal(const XJStringArray& fileNames);

class XJOutputFile
{
  public:
    explicit XJOutputFile(const XJString& fileName);
    // Removes the temporary unless it was put in place.
    ~XJOutputFile();

    XJOutputFile(const XJOutputFile&) = delete;
    XJOutputFile& operator=(const XJOutputFile&) = delete;

    // Asks the guard and makes the temporary; false with the reason in
    // GetError(). Nothing at the final name is touched.
    bool Begin();

    // The name the file ends up under, as given.
    const XJString& GetFileName() const { return m_fileName; }
    // Where the writer writes until Commit; blank before Begin. It keeps
    // the final name's extension, for writers that choose a format by it.
    const XJString& GetTempName() const { return m_tempName; }

    // The temporary as a stream owned by this object, closed by Commit or
    // Discard; null with GetError() set when it cannot be opened.
    FILE* GetStream();

    // Puts the temporary in place when the writer says it wrote everything
    // (and the owned stream, if any, flushed and closed without an error);
    // otherwise removes it. Through a symbolic link the file it names is
    // replaced and the link stays. False with GetError() when the file was
    // not put in place.
    bool Commit(bool writerSucceeded = true);
    // Removes the temporary; what stood at the final name stays.
    void Discard();

    bool IsCommitted() const { return m_committed; }
    const XJString& GetError() const { return m_error; }

  private:
    bool Fail(const XJString& text);
    // 0, or the errno of the first failure of the owned stream.
    int CloseStream();

    XJString m_fileName;
    XJString m_target;
    XJString m_tempName;
    XJString m_error;
    FILE* m_pStream;
    bool m_committed;
};

#endif
