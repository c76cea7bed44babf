// Where the cloud upload finds the service and the user's upload id; kept
// apart from the upload itself so that its dialogs need nothing more.
#ifndef NGCLOUDUPLOADSETTINGS_H
#define NGCLOUDUPLOADSETTINGS_H

#include <QString>

class NGCredentialStore;

// The entry of the upload id in the credential store.
extern const char* const kNGCloudUploadIdEntry;
// The service used when "BrannicCloud/URL" is empty.
extern const char* const kNGCloudDefaultAddress;

// The value of "BrannicCloud/URL", or the default address when it is empty.
QString NGGetCloudServiceAddress();
// The program's store of the id, after an id left in the settings was
// moved into it.
NGCredentialStore NGGetCloudCredentialStore();

#endif
