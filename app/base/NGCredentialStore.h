// Secrets the program keeps for the user (an upload id, a service
// password): a small file of their own beside the settings file, readable
// and writable by the user alone (mode 0600, in a folder of mode 0700 when
// the store makes it). They never go into the settings file, whose
// contents are shown, copied and logged freely.
#ifndef NGCREDENTIALSTORE_H
#define NGCREDENTIALSTORE_H

#include <QString>

class QSettings;

class NGCredentialStore
{
  public:
    // The store in the file at this path.
    explicit NGCredentialStore(const QString& filePath);

    QString GetFilePath() const { return m_filePath; }

    // True with the entry's value when the store holds the entry.
    bool Read(const QString& entry, QString& value) const;
    // The entry's value, empty when it is missing.
    QString Value(const QString& entry) const;
    // Replaces the file as a whole, so a failed write leaves the old one.
    bool Write(const QString& entry, const QString& value);
    // True when nothing is left under the entry (also when there was none).
    bool Remove(const QString& entry);

    // An entry an older program kept in the settings file is moved here:
    // when the store has no value under the entry and the settings hold
    // one under the same key, it is written here and removed there. True
    // when something moved.
    bool TakeOverFromSettings(QSettings& settings, const QString& entry);

    // The store beside the settings file.
    static QString PathBesideSettings(const QSettings& settings);
    // The program's store, beside the program's settings file; without
    // settings (no application object) a store without a path, which
    // reads nothing and refuses every write.
    static NGCredentialStore ForProgram();

  private:
    QString m_filePath;
};

#endif
