/*
 * Turns the argument list into switches and names, in one pass from left to right; options compare
 * without regard to case.
 */
#include "NGCommandLineOptions.h"

#include "XJOStringArray.h"

NGCommandLineOptions::NGCommandLineOptions()
{
    // The switches have no initial values of their own, so a new field must be set in Clear() too.
    // Parse() does not call it: a second parse adds to the first.
    Clear();
}

void NGCommandLineOptions::Clear()
{
    m_bSoftware = false;
    m_bDebug = false;
    m_bNoMultiThreading = false;
    m_sFileToOpen = "";
    m_sCommandFile = "";
    m_sLanguage = "";
    m_sDirectory = "";
    m_bSaveToCloud = false;
}

bool NGCommandLineOptions::Parse(const XJStringArray& arguments)
{
    // An option between "-c" or "-dir" and its value leaves the value
    // pending: "-c -debug run.pxc" still names the command file.
    bool commandFileNext = false;
    bool directoryNext = false;
    for (int i = 1; i < arguments.GetNumItems(); ++i)
    {
        const XJString& argument = arguments[i];
        // Used only for comparing. Names are stored from the argument itself, so their case is
        // kept.
        const XJString word = argument.Trimmed().ToLower();
        if (word == "-software")
            m_bSoftware = true;
        else if (word == "-debug")
            m_bDebug = true;
        else if (word == "-notbb")
            m_bNoMultiThreading = true;
        else if (word == "-enablesavetocloud")
            m_bSaveToCloud = true;
        else if (word == "-dir")
            directoryNext = true;
        else if (argument.ContainsNoCase(XJString("-lang=")))
        {
            // For "-lang=de" the sign is at 5, and the text from 6 on gives "de".
            const int equals = argument.Find('=');
            m_sLanguage = argument.Mid(equals + 1).Trimmed();
        }
        else if (word == "-c")
            commandFileNext = true;
        else
        {
            if (commandFileNext)
                m_sCommandFile = argument;
            else if (directoryNext)
                m_sDirectory = argument;
            else
                m_sFileToOpen = argument;
            // A pending option takes one value: "-dir work run.pxc" sets the directory to "work"
            // and leaves "run.pxc" as the file to open.
            commandFileNext = false;
            directoryNext = false;
        }
    }
    return true;
}
