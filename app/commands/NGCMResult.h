// The module of the result commands: what the active view case shows of its
// database (state, fringes, contour lines, displacement, vectors, result
// section), applying that choice, and sampling the shown scalar result on a
// regular grid into a text file.
#ifndef NGCMRESULT_H
#define NGCMRESULT_H

#include "NGCommandModule.h"
#include "XJOArray.h"
#include "XJOParamParser.h"
#include "XJOStringArray.h"

class XJDatabaseMetaData;
class XJDataResultInfo;
class NGViewCase;

class NGCMResult : public NGCommandModule
{
  public:
    NGCMResult();
    ~NGCMResult() override;

    // partial: matching by position (the commands), else exact names.
    unsigned int State(const XJString& text, bool partial = true);
    unsigned int Firststate();
    unsigned int Laststate();
    unsigned int Fringes(const XJString& text, bool partial = true);
    unsigned int Contourlines(const XJString& text, bool partial = true);
    unsigned int Displacement(const XJString& text, bool partial = true);
    unsigned int Vector(const XJString& text, bool partial = true);
    unsigned int Addvector(const XJString& text, bool partial = true);
    unsigned int Deletevector(const XJString& text, bool partial = true);
    unsigned int Section(const XJString& text, bool partial = true);
    unsigned int Apply();
    unsigned int Autoapply(XJTristate on);
    // partIndex -1 samples in the whole model's box, else in that part's.
    unsigned int Sample(const XJString& fileName, int nx, int ny, int nz, int partIndex);

    // Pushes the pending selection into the generator and builds the frames.
    unsigned int ApplySelection(bool force, bool verbose);
    // The active case's database metadata; null without case or database.
    const XJDatabaseMetaData* GetActiveCaseMetaData();
    // kind 0 scalar, 1 vector, 2 displacement; null after the reported error.
    const XJDataResultInfo* FindResult(int kind, const XJString& text, bool partial);

    // Matching by position: the indices of the winning names, best first.
    // A name scores the position where the text first occurs in it,
    // ignoring case; the lowest score wins, and once a name equal to the
    // text (ignoring case) is seen, later equal scores must be as long.
    static void MatchByPosition(const XJStringArray& names, const XJString& text,
                                XJIntArray& winners);
    // The indices of the names equal to the text (case-sensitive).
    static void MatchExactly(const XJStringArray& names, const XJString& text, XJIntArray& winners);

  private:
    // The active case after the project check; null after the report.
    NGViewCase* RequireActiveCase();
    unsigned int EndState(bool last);
    // Selects the object in the active case's class of the kind.
    void SelectInCaseClass(int kind, int objectID);
    void SyncPartDisplaySwitches(NGViewCase* viewCase, bool verbose);
    enum NotifyKind
    {
        kNotifyState,
        kNotifyVariable,
        kNotifySection
    };
    unsigned int Finish(bool changed, NotifyKind notify);
    unsigned int SelectResult(int which, const XJString& text, bool partial);
};

#endif
