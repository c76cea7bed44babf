// The store of the user's secrets: values read back exactly, a file only
// its owner may read, an entry an older program left in the settings file
// moved out of it, and a write that cannot happen leaving the old file.
#include "NGCredentialStore.h"

#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>

#include <sys/stat.h>

namespace test_credential_store
{
QString Folder(const corvex_test::TempFolder& temp)
{
    return QString::fromStdString(temp.Dir());
}

// Returns the permission bits with setuid, setgid and sticky included. The failure value 0xFFFF
// has bits outside the mask 07777 (0x0FFF), so a path that cannot be read never equals an expected
// mode such as 0600.
unsigned Mode(const QString& path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0xFFFF;
    return st.st_mode & 07777;
}

TEST(CredentialStore, ValuesComeBackExactlyFromAFileOnlyItsOwnerMayRead)
{
    corvex_test::TempFolder temp("credentials_roundtrip");
    const QString folder = Folder(temp);
    // Nothing in the test makes the sub folder, so the first Write has to create it; its mode is
    // checked further down.
    const QString path = folder + QStringLiteral("/sub/store.credentials");
    NGCredentialStore store(path);
    // The marker text shows that a failed Read leaves its output argument as it was.
    QString value = QStringLiteral("untouched");
    EXPECT_FALSE(store.Read(QStringLiteral("BrannicCloud/UploadId"), value));
    EXPECT_EQ(value, QStringLiteral("untouched"));

    // Separators of the file format and non-ASCII text inside values.
    const QString tricky = QStringLiteral("a\tb\nc%41=\u00e9 ");
    ASSERT_TRUE(store.Write(QStringLiteral("BrannicCloud/UploadId"), QStringLiteral("id-1")));
    // The tab and the line feed would split a record if written raw, %41 would come back as A if
    // percent signs were decoded but not encoded, and the blank at the end would show up any
    // trimming.
    ASSERT_TRUE(store.Write(QStringLiteral("Other/Secret"), tricky));
    ASSERT_TRUE(store.Write(QStringLiteral("BrannicCloud/UploadId"), QStringLiteral("id-2")));

    // A second object on the same path has to take its values from the disk, not from what the
    // first one holds in memory.
    NGCredentialStore again(path);
    EXPECT_EQ(again.Value(QStringLiteral("BrannicCloud/UploadId")), QStringLiteral("id-2"));
    EXPECT_EQ(again.Value(QStringLiteral("Other/Secret")), tricky);
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(Mode(folder + QStringLiteral("/sub")), 0700u);
    // No working copy is left beside it.
    EXPECT_EQ(QDir(folder + QStringLiteral("/sub")).entryList(QDir::Files).size(), 1);

    ASSERT_TRUE(again.Remove(QStringLiteral("BrannicCloud/UploadId")));
    EXPECT_FALSE(again.Read(QStringLiteral("BrannicCloud/UploadId"), value));
    EXPECT_EQ(again.Value(QStringLiteral("Other/Secret")), tricky);
}

TEST(CredentialStore, AFileOthersCouldReadIsRewrittenPrivate)
{
    corvex_test::TempFolder temp("credentials_mode");
    const QString folder = Folder(temp);
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/store.credentials");
    {
        // The block ends before the chmod so that the file is flushed and closed by the time the
        // store reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Old\tvalue\n");
    }
    ::chmod(QFile::encodeName(path).constData(), 0644);
    NGCredentialStore store(path);
    // Writing an unrelated key is enough to tighten the mode from 0644 to 0600, and the entry
    // already in the file has to survive that rewrite.
    ASSERT_TRUE(store.Write(QStringLiteral("New"), QStringLiteral("x")));
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(store.Value(QStringLiteral("Old")), QStringLiteral("value"));
}

TEST(CredentialStore, AnIdLeftInTheSettingsMovesIntoTheStore)
{
    corvex_test::TempFolder temp("credentials_takeover");
    const QString folder = Folder(temp);
    QDir().mkpath(folder);
    const QString key = QStringLiteral("BrannicCloud/UploadId");
    // A move is reported only when the settings hold a non-empty id and the store has none. With
    // "kept" in the store the settings' id is dropped, not copied over it, and an empty id counts
    // as nothing to move although its key still leaves the settings.
    struct Case
    {
        const char* inSettings; // null: absent
        const char* inStore;    // null: absent
        bool moved;
        const char* storeAfter;
    };
    const Case cases[] = {
        {"from-settings", nullptr, true, "from-settings"},
        {"from-settings", "kept", false, "kept"},
        {nullptr, nullptr, false, ""},
        {"", nullptr, false, ""},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(n);
        const QString ini = folder + QStringLiteral("/s%1.ini").arg(n);
        // The increment comes after the ini name is built, so both files of a case share a number:
        // s0.ini goes with c0.credentials.
        NGCredentialStore store(folder + QStringLiteral("/c%1.credentials").arg(n++));
        QSettings settings(ini, QSettings::IniFormat);
        // The unrelated key gives the settings file content in each case, even where no id is set,
        // so that it can be opened and searched below.
        settings.setValue(QStringLiteral("Other/Key"), 5);
        if (c.inSettings)
            settings.setValue(key, QString::fromUtf8(c.inSettings));
        if (c.inStore)
        {
            ASSERT_TRUE(store.Write(key, QString::fromUtf8(c.inStore)));
        }
        EXPECT_EQ(store.TakeOverFromSettings(settings, key), c.moved);
        EXPECT_EQ(store.Value(key), QString::fromUtf8(c.storeAfter));
        // The settings file on disk holds no id any more, and keeps the rest.
        settings.sync();
        // The raw bytes are read because a QSettings object could answer from memory; the sync
        // before this puts pending changes on the disk.
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_FALSE(bytes.contains("UploadId")) << bytes.constData();
        EXPECT_TRUE(bytes.contains("Key=5")) << bytes.constData();
    }
}

TEST(CredentialStore, TheStoreLiesBesideTheSettingsFileNotInIt)
{
    corvex_test::TempFolder temp("credentials_beside");
    const QString folder = Folder(temp);
    QSettings settings(folder + QStringLiteral("/CorvexPelta.ini"), QSettings::IniFormat);
    EXPECT_EQ(NGCredentialStore::PathBesideSettings(settings),
              folder + QStringLiteral("/CorvexPelta.credentials"));
}
} // namespace test_credential_store

namespace test_credential_store
{
TEST(CredentialStore, AStoreWithoutAPathRefusesWrites)
{
    // Braces are needed: with round brackets the line would declare a function named store.
    NGCredentialStore store{QString()};
    EXPECT_FALSE(store.Write(QStringLiteral("BrannicCloud/UploadId"), QStringLiteral("x")));
    EXPECT_TRUE(store.Value(QStringLiteral("BrannicCloud/UploadId")).isEmpty());
}
} // namespace test_credential_store
