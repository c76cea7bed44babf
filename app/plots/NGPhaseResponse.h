// The phase response of a frequency state: the complex displacement (a
// real and an imaginary vector result) turned into a database of states at
// evenly spaced phase angles over one period, written as a binary XJF file.
#ifndef NGPHASERESPONSE_H
#define NGPHASERESPONSE_H

#include "XJOString.h"
#include "XJOStringArray.h"

class XJDatabase;
class XJProgress;

struct NGPhaseResponseOptions
{
    int steps = 0;
    bool allResults = false;
    bool overwrite = false;
    // Empty: the file goes next to the source file, named after it.
    XJString outputName;
};

// The file name for a source database, a frequency and a step count.
XJString NGPhaseResponseFileName(const XJDatabase* source, float frequency, int steps,
                                 const XJString& outputName);

// Builds the phase-response database of the source's state and writes it.
// True on success with the file's path; otherwise the messages to report,
// in order. The source state stays loaded with the results it needed.
bool NGCreatePhaseResponse(XJDatabase* source, int stateID, const NGPhaseResponseOptions& options,
                           int newDatabaseNumber, XJString& outputPath, XJStringArray& messages,
                           XJProgress* progress);

#endif
