// Feeds one input to the update dialog's readers of what the update
// location sends: the version file and the digest file. A read version has
// numbers that fit their digits, a name the dialog only takes when plain,
// and a digest is exactly 32 bytes or none.
#include "NGUpdateDialog.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<int>(size));
    int major = -1, minor = -1, build = -1;
    QString name;
    const int read = NGUpdateDialog::ParseVersionReply(reply, &major, &minor, &build, &name);
    if (read < 0 || read > 2 || (read == 1) != reply.isEmpty())
        std::abort();
    if (read == 0)
    {
        if (major < 0 || minor < 0 || build < 0)
            std::abort();
        // A plain name never leads out of the download folder.
        if (NGUpdateDialog::IsPlainFileName(name) &&
            (name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.'))))
            std::abort();
    }
    const QByteArray digest = NGUpdateDialog::ParseDigestReply(reply);
    if (!digest.isEmpty() && digest.size() != 32)
        std::abort();
    return 0;
}
