/*
 * Reads the service address from the settings and opens the store that holds the upload id.
 */
#include "NGCloudUploadSettings.h"

#include "NGCredentialStore.h"
#include "NGGlobals.h"
#include "NGSettings.h"

const char* const kNGCloudUploadIdEntry = "BrannicCloud/UploadId";
const char* const kNGCloudDefaultAddress = "https://www.branniccloud.com";

QString NGGetCloudServiceAddress()
{
    XJString address;
    if (NGSettings* settings = NGGetSettings())
        settings->ReadString(XJString("BrannicCloud/URL"), address);
    // Trimmed before the test, so an address of blanks alone also gives the default.
    const QString text = QString::fromUtf8(~address).trimmed();
    return text.isEmpty() ? QString::fromLatin1(kNGCloudDefaultAddress) : text;
}

NGCredentialStore NGGetCloudCredentialStore()
{
    NGCredentialStore store = NGCredentialStore::ForProgram();
    // Runs on every call; once the id has left the settings there is nothing more to move.
    if (NGSettings* settings = NGGetSettings())
        store.TakeOverFromSettings(*settings, QString::fromLatin1(kNGCloudUploadIdEntry));
    return store;
}
