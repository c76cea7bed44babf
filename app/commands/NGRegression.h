// The regression test runner: a definition of input folders and earlier
// runs, one run that opens every data file of the folders and selects every
// state and result while it logs what happened, and the comparison of a run
// with the reference run (logs byte for byte, snapshots through an outside
// image comparison program).
#ifndef NGREGRESSION_H
#define NGREGRESSION_H

#include "XJOString.h"
#include "XJOStringArray.h"
#include "XJOTemplateArray.h"

#include <cstdio>
#include <ctime>
#include <memory>

class XJDataResultInfoINPArray;
class XJDataResultSectionInfoINPArray;
class XJOutputFile;

class NGTestDirFolder
{
  public:
    XJString m_directory;
    XJString m_logFileName;
    XJString m_fileMask;
};

class NGTestDirRun
{
  public:
    XJString m_name;
    XJString m_directory;
    int m_id = -1;
};

typedef XJAEX<NGTestDirRun*, XJANRC<NGTestDirRun*>, XJADP, XJANP<NGTestDirRun*, XJADP>>
    NGTestDirRunPtrArray;
typedef XJAEX<NGTestDirFolder*, XJANRC<NGTestDirFolder*>, XJADP, XJANP<NGTestDirFolder*, XJADP>>
    NGTestDirFolderPtrArray;

class NGTestDir
{
  public:
    NGTestDir();
    ~NGTestDir();
    NGTestDir(const NGTestDir&) = delete;
    NGTestDir& operator=(const NGTestDir&) = delete;

    bool Load(const XJString& path, XJString* errorText);
    // False with the reason in errorText (given) when the file was not
    // written; what stood there then stays.
    bool Save(const XJString& path, XJString* errorText = nullptr);
    // A file of the run that could not be written (a log, the timing log
    // apart, a snapshot, the system details) is warned of, and the run is
    // then not reported completed; it is made and recorded all the same.
    bool Run(const XJString& name, bool loadResults, bool snapshots, bool makeReference,
             bool reducedSnapshots);
    NGTestDirRun* CreateRun(const XJString& name);
    NGTestDirRun* FindRunByName(const XJString& name);
    bool WriteSystemDetails(const XJString& path);

    void SetBaseDirectory(const XJString& directory) { m_baseDirectory = directory; }
    const XJString& GetBaseDirectory() const { return m_baseDirectory; }
    int GetReferenceRunId() const { return m_referenceRunId; }
    void SetReferenceRunId(int id) { m_referenceRunId = id; }
    int GetNumRuns() const { return m_runs.GetNumItems(); }
    NGTestDirRun* GetRun(int i) const { return m_runs[i]; }
    int GetNumFolders() const { return m_folders.GetNumItems(); }
    NGTestDirFolder* GetFolder(int i) const { return m_folders[i]; }
    void AddFolder(const XJString& directory, const XJString& logFileName,
                   const XJString& fileMask);

    // The time run directories are stamped with; the clock by default.
    // Tests fix it so that two runs fall into one minute for certain.
    static void SetClock(time_t (*clock)());

  private:
    XJString m_baseDirectory;
    NGTestDirRunPtrArray m_runs;
    NGTestDirFolderPtrArray m_folders;
    int m_referenceRunId = -1;
};

// One input folder's log while a run tests the folder. Written as every
// file of the program is (XJOOutputFile.h): beside its name until the
// folder is done, and put in place only then.
class NGTestDirLog
{
  public:
    NGTestDirLog(bool loadResults, bool snapshots, bool reducedSnapshots);
    ~NGTestDirLog();
    NGTestDirLog(const NGTestDirLog&) = delete;
    NGTestDirLog& operator=(const NGTestDirLog&) = delete;

    void SetSnapshotDirectory(const XJString& directory) { m_snapshotDirectory = directory; }
    bool TestFolder(const XJString& logPath, const XJString& directory, const XJString& mask,
                    XJString* errorText);
    bool TestFile(const XJString& path);
    bool TestResults(int kind, const XJDataResultInfoINPArray& results,
                     const XJDataResultSectionInfoINPArray& sections, const XJString& prefix,
                     const XJString& stateName, bool snapshots);
    void TakeSnapshot(const XJString& name);
    // Puts the log in place; false with the reason in errorText (given)
    // when it could not be, the guard asked again: the run may have opened
    // the file of that name meanwhile.
    bool Close(XJString* errorText = nullptr);
    int GetLineCount() const { return m_lineCount; }
    // The snapshots that could not be written, each warned of.
    int GetUnwrittenSnapshots() const { return m_unwrittenSnapshots; }

    // The names of a folder listing that a run tests, in listing order.
    static void ListFiles(const XJString& directory, const XJString& mask, XJStringArray& names);
    // The snapshot file name made from a text: characters a file name cannot
    // hold become blanks, ".jpg" is appended.
    static XJString SnapshotFileName(const XJString& text);

  private:
    void Line(const XJString& text);
    void Refresh();
    void LogRange(int kind, int resultId, int sectionId);

    std::unique_ptr<XJOutputFile> m_pOutput;
    FILE* m_pLog = nullptr; // the output's stream
    bool m_bLoadResults;
    bool m_bSnapshots;
    bool m_bReducedSnapshots;
    XJString m_snapshotDirectory;
    int m_lineCount = 0;
    int m_unwrittenSnapshots = 0;
};

// True when the named run equals the reference run; else the message says
// why.
bool NGTestDirCompareRuns(const XJString& definitionPath, const XJString& runName,
                          XJString& message);

// The image comparison program the comparison starts; a setting, whose
// default lies in the program's folder.
XJString NGTestDirCompareProgram();

#endif
