// What the application's writers share for a file under a name the user
// gave: the text they report when its output could not be begun, and the
// writing of a text file through an output file.
#pragma once

#include "XJOFile.h"
#include "XJOOutputFile.h"
#include "XJOString.h"

// The output guard's refusal as it stands, as it names the database that
// reads the file; for any other reason (no such folder, not a plain file)
// the writer's own message for a file it cannot write.
inline XJString NGOutputNotBegunText(const XJOutputFile& out, const XJString& ownMessage)
{
    const XJString refusal = XJOutputRefusal(out.GetFileName());
    return refusal.IsBlank() ? ownMessage : refusal;
}

// A text file written whole or not at all: write(file) fills the file
// opened on the output's temporary and says whether all went in; the file
// takes the name only when that and the close succeeded, else what stood
// there stays. False when it did not; the guard's refusal, when that was
// the reason, in refusal (given).
template <class Write>
bool NGWriteTextOutput(const XJString& fileName, Write write, XJString* refusal = nullptr)
{
    XJOutputFile out(fileName);
    if (!out.Begin())
    {
        if (refusal)
            *refusal = NGOutputNotBegunText(out, XJString(""));
        return false;
    }
    XJASCIIFile file(out.GetTempName(), XJ_FILE_WRITE | XJ_FILE_TEXT);
    if (!file.Open())
        return false;
    const bool written = write(file);
    const bool closed = file.Close();
    return out.Commit(written && closed);
}
