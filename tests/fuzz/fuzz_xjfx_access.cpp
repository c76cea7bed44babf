// An in-memory XJFx archive whose main document "XJF.xml", case document
// and case properties are the input, queried through every getter of the access
// object, and changed through its setters.
#include "XJOClock.h"
#include "XJOError.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORGBImage.h"
#include "XJORef.h"
#include "XJOStringArray.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxXmlDocument.h"

#include <cstddef>
#include <cstdint>

// libFuzzer calls this once, before the first input, so the log setting holds for the whole
// process and isn't repeated per input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Broken main documents raise errors on nearly every query; printing
    // them would cost more than the queries.
    XJSetErrorLogEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Declared outside the inner block so that the bytes outlive the access object, which still
    // writes to them when it closes.
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    {
        XJFxAccess access;
        // Closing signs the archive, so the digest runs over the fuzz bytes.
        access.SetCreateDigitalSignature(true);
        // The same bytes stand under all three names, so one input is parsed as each kind of
        // document. The first step that fails ends the chain and skips every query.
        if (access.Open(mem.Get(), 2) &&
            access.WriteDataRaw("XJF.xml", data, static_cast<int>(size), false) &&
            access.WriteDataRaw("Case001\\Case.xml", data, static_cast<int>(size), false) &&
            access.WriteDataRaw("Case001\\Properties.xml", data, static_cast<int>(size), false))
        {
            XJString text;
            access.GetVendorName(&text);
            access.GetVendorAppName(&text);
            access.GetVendorID();
            XJDateTime when;
            access.GetExportDate(&when);
            const int databases = access.GetNumDatabases();
            // The cap bounds the work whatever count is reported: with 1000 databases 64 are
            // queried, with zero or a negative count none.
            for (int i = 0; i < databases && i < 64; ++i)
            {
                XJFxDatabaseInfo info;
                access.GetDatabase(i, &info);
                // The result of the query above isn't checked, so the search by ID also runs with
                // whatever ID a failed query left in the record.
                access.GetDatabaseByID(info.ID, &info);
            }
            const int cases = access.GetNumCases();
            for (int i = 0; i < cases && i < 64; ++i)
            {
                XJFxCaseInfo info;
                access.GetCase(i, &info);
                access.GetCaseByID(info.ID, &info);
                // A new image for each case, so no snapshot is read into one that already holds
                // pixels.
                XJRGBImage image;
                access.GetCaseSnapshot(info.ID, &image);
            }
            XJString signature;
            if (access.GetDigitalSignature(&signature))
                access.StoreDigitalSignature(signature);
            bool facts[4];
            access.GetFileDetails(&facts[0], &facts[1], &facts[2], &facts[3]);
            access.VerifyDigitalSignature();
            XJStringArray names;
            XJFxAccess::GetCaseNames(&access, &names);
            XJFxViewportConfiguration configuration;
            if (access.GetViewportConfiguration(&configuration))
                access.SetViewportConfiguration(configuration);
            const int items = access.GetCustomConfigurationItemNames(&names);
            // The returned count is the only bound on the index into the list, so it must not
            // exceed the number of names held there.
            for (int i = 0; i < items; ++i)
            {
                const XJString value = access.GetCustomConfigurationItem(names[i]);
                // Each value goes back under the name it was just read with, so the setter meets
                // names and texts that come from the getters.
                access.SetCustomConfigurationItem(names[i], value);
            }
            access.SetVendorID(3);
            XJFxXmlDocument caseDocument(false);
            if (access.ReadXmlFile("Case001\\Case.xml", &caseDocument))
                access.AddCase(&caseDocument, true);
            // Asked a second time because the case list may have changed since the loop above:
            // AddCase has run if the case document could be read.
            access.GetNumCases();
            XJRef<XJPropertyGroupAPI> group(new XJPropertyGroupAPI);
            if (access.ReadDataProperties("Case001\\Properties.xml", group.Get()))
                access.WriteDataProperties("Case001\\Properties.xml", group.Get(), true);
        }
        // Stands outside the condition, so an archive that was only partly written, after a
        // refused entry, is closed as well.
        access.Close();
    }
    return 0;
}
