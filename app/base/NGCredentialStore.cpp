#include "NGCredentialStore.h"

#include "NGGlobals.h"
#include "NGSettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ng_credential_store
{
using Entries = QMap<QString, QString>;

// One entry a line, name and value percent-encoded, so neither a line feed
// nor a tab in a value can split or merge entries.
Entries Load(const QString& path, bool* readable = nullptr)
{
    Entries entries;
    if (path.isEmpty())
    {
        if (readable)
            *readable = true;
        return entries;
    }
    QFile file(path);
    const bool open = file.open(QIODevice::ReadOnly);
    if (readable)
        *readable = open || !file.exists();
    if (!open)
        return entries;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines)
    {
        const int tab = line.indexOf('\t');
        if (tab <= 0)
            continue;
        entries.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(line.left(tab))),
                       QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(tab + 1))));
    }
    return entries;
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0)
    {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// The new contents go to a private file beside the old one (mkstemp makes
// it 0600 from the start, so the secret is never readable by others, not
// even for a moment) that then replaces it.
bool Save(const QString& path, const Entries& entries)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!QDir(folder).exists())
    {
        if (!QDir().mkpath(folder))
            return false;
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
    QByteArray bytes;
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
        bytes += it.key().toUtf8().toPercentEncoding() + '\t' +
                 it.value().toUtf8().toPercentEncoding() + '\n';
    QByteArray temp = QFile::encodeName(info.absoluteFilePath()) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    const bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok ||
        ::rename(temp.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0)
    {
        ::unlink(temp.constData());
        return false;
    }
    return true;
}
} // namespace ng_credential_store

namespace ngcs = ng_credential_store;

NGCredentialStore::NGCredentialStore(const QString& filePath) : m_filePath(filePath) {}

bool NGCredentialStore::Read(const QString& entry, QString& value) const
{
    const ngcs::Entries entries = ngcs::Load(m_filePath);
    const auto it = entries.constFind(entry);
    if (it == entries.constEnd())
        return false;
    value = it.value();
    return true;
}

QString NGCredentialStore::Value(const QString& entry) const
{
    QString value;
    Read(entry, value);
    return value;
}

bool NGCredentialStore::Write(const QString& entry, const QString& value)
{
    if (entry.isEmpty() || m_filePath.isEmpty())
        return false;
    bool readable = true;
    ngcs::Entries entries = ngcs::Load(m_filePath, &readable);
    // A store that exists but cannot be read is not overwritten: that
    // would lose the other entries.
    if (!readable)
        return false;
    entries.insert(entry, value);
    return ngcs::Save(m_filePath, entries);
}

bool NGCredentialStore::Remove(const QString& entry)
{
    bool readable = true;
    ngcs::Entries entries = ngcs::Load(m_filePath, &readable);
    if (!readable || m_filePath.isEmpty())
        return false;
    if (!entries.contains(entry))
        return true;
    entries.remove(entry);
    return ngcs::Save(m_filePath, entries);
}

bool NGCredentialStore::TakeOverFromSettings(QSettings& settings, const QString& entry)
{
    if (!settings.contains(entry))
        return false;
    const QString value = settings.value(entry).toString();
    const bool move = Value(entry).isEmpty() && !value.isEmpty();
    if (move && !Write(entry, value))
        return false;
    // A copy left in the settings would stay readable in clear, also when
    // the store already had its own value.
    settings.remove(entry);
    settings.sync();
    return move;
}

QString NGCredentialStore::PathBesideSettings(const QSettings& settings)
{
    const QFileInfo info(settings.fileName());
    return info.absolutePath() + QStringLiteral("/") + info.completeBaseName() +
           QStringLiteral(".credentials");
}

NGCredentialStore NGCredentialStore::ForProgram()
{
    NGSettings* settings = NGGetSettings();
    return NGCredentialStore(settings ? PathBesideSettings(*settings) : QString());
}
