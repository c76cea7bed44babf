// Files written under a name a user gave. Every writer goes one way:
// the name it will really write (extension completed, frame numbered) is
// asked of the output guard, which the application installs and which
// refuses a file an open database reads; the bytes go to a temporary file
// beside it; only a write that completed is put in place. A refused or
// failed write leaves whatever file stood at the name exactly as it was.
// A replaced file keeps its permissions, and its owner and group where the
// system lets the writer give them. Where the folder takes no new file but
// the file there may be written, the temporary is made in the system's
// folder for temporaries and copied into the file once complete (the room
// reserved first): the file stays the same file.
#ifndef XJOOUTPUTFILE_H
#define XJOOUTPUTFILE_H

#include "XJOString.h"

#include <cstdio>
#include <memory>
#include <vector>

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

// How many outputs of this thread have failed so far, and the bare reason
// the last one gave ("No space left on device"; blank when none gave one):
// for a caller whose writer only says it failed.
unsigned long XJOutputFailureCount();
XJString XJLastOutputReason();

// The file a write of the name replaces: symbolic links are followed to the
// file they name. A name that does not exist yet stays as given.
XJString XJOutputTarget(const XJString& fileName);

class XJOutputFile
{
  public:
    explicit XJOutputFile(const XJString& fileName);
    // Removes the temporary unless it was put in place.
    ~XJOutputFile();

    XJOutputFile(const XJOutputFile&) = delete;
    XJOutputFile& operator=(const XJOutputFile&) = delete;

    // Asks the guard and makes the temporary; false with the reason in
    // GetError(). Nothing at the final name is touched. askGuard is false
    // only where the caller has asked for this name already (a set of
    // files asks for all of them at once).
    bool Begin(bool askGuard = true);
    // As Begin, for a change of the file that stands at the name (a case
    // added to an archive): the temporary starts as a copy of it, or empty
    // when there is none. askGuard is false only where the caller has
    // settled the file with the databases that read it: they let go of it
    // around the change and read it again after.
    bool BeginCopy(bool askGuard = true);

    // The name the file ends up under, as given.
    const XJString& GetFileName() const { return m_fileName; }
    // Where the writer writes until Commit; blank before Begin. It keeps
    // the final name's extension, for writers that choose a format by it,
    // and stays within the folder's limit on a name.
    const XJString& GetTempName() const { return m_tempName; }

    // The temporary as a stream owned by this object, closed by Commit or
    // Discard; null with GetError() set when it cannot be opened.
    FILE* GetStream();

    // Puts the temporary in place when the writer says it wrote everything
    // (and the owned stream, if any, flushed and closed without an error);
    // otherwise removes it. Through a symbolic link the file it names is
    // replaced and the link stays. False with GetError() when the file was
    // not put in place; the text names the reason where one is known (a
    // writer that only says it failed: the reason an output of its own
    // inside this one gave).
    bool Commit(bool writerSucceeded = true);
    // Removes the temporary; what stood at the final name stays.
    void Discard();

    bool IsCommitted() const { return m_committed; }
    // Whether the last Begin was refused by the guard: GetError() then is
    // the guard's text, for the user as it stands.
    bool IsRefused() const { return m_refused; }
    const XJString& GetError() const { return m_error; }

  private:
    // reason: the bare cause, which an output around this one names when
    // its writer only says it failed.
    bool Fail(const XJString& text, const char* reason = nullptr);
    // "<what> "<name>": <the system's text for failed>".
    bool FailWith(const char* what, int failed);
    bool Start(bool askGuard, bool copy);
    bool StartFile(bool askGuard, bool copy);
    // 0, or the errno of the first failure of the owned stream.
    int CloseStream();

    XJString m_fileName;
    XJString m_target;
    XJString m_tempName;
    XJString m_error;
    FILE* m_pStream;
    // The count of this thread's failed outputs when Begin succeeded.
    unsigned long m_failureMark;
    bool m_committed;
    bool m_refused;
    // The temporary lies in the system's folder and is copied into the
    // file at Commit.
    bool m_inPlace;
};

// One whole file written through XJOutputFile by a writer of a stream:
// write(FILE*) fills the temporary and answers whether it wrote everything.
// False with the reason in *error (the guard's refusal as it stands, or why
// the file could not be written); what stood at the name then stays.
template <class Writer>
bool XJWriteOutputStream(const XJString& fileName, Writer&& write, XJString* error = nullptr)
{
    XJOutputFile out(fileName);
    FILE* stream = out.Begin() ? out.GetStream() : nullptr;
    const bool ok = stream && out.Commit(write(stream));
    if (!ok && error)
        *error = out.GetError();
    return ok;
}

// The same for a writer that opens the file itself (Qt, a library):
// write(const XJString& tempName) writes the temporary, which keeps the
// final name's extension.
template <class Writer>
bool XJWriteOutputNamed(const XJString& fileName, Writer&& write, XJString* error = nullptr)
{
    XJOutputFile out(fileName);
    const bool ok = out.Begin() && out.Commit(write(out.GetTempName()));
    if (!ok && error)
        *error = out.GetError();
    return ok;
}

// The files of one export (numbered frames, the pieces of a page): Begin
// asks the guard for every name, the ones to be removed too, before any
// file is touched; each file is written to its own temporary, made when
// the writer comes to it; Commit puts all of them in place, and does what
// was asked to be removed, only when every one was written. Otherwise none
// of the files that stood at those names changes.
class XJOutputFileSet
{
  public:
    XJOutputFileSet() = default;
    // Removes the temporaries unless they were put in place.
    ~XJOutputFileSet() { Discard(); }

    XJOutputFileSet(const XJOutputFileSet&) = delete;
    XJOutputFileSet& operator=(const XJOutputFileSet&) = delete;

    // A file the export writes; its index for Open.
    int Add(const XJString& fileName);
    // A file the export removes (a stale one of its numbers).
    void AddRemoval(const XJString& fileName);
    int GetCount() const { return static_cast<int>(m_files.size()); }

    // False with the first refusal in GetError(); nothing is touched.
    bool Begin();
    // The temporary the writer writes for file index, made now; blank with
    // GetError() set when it cannot be made.
    XJString Open(int index);
    // Puts every file opened in place when the writer says all went well;
    // otherwise removes every temporary. Files never opened stay as they
    // were. False with GetError() when not all were put in place.
    bool Commit(bool writerSucceeded = true);
    void Discard();

    const XJString& GetError() const { return m_error; }

  private:
    std::vector<std::unique_ptr<XJOutputFile>> m_files;
    std::vector<XJString> m_removals;
    XJString m_error;
    bool m_begun = false;
};

#endif
