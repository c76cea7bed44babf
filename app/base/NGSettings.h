// The user's persistent settings: a typed layer over one QSettings INI file
// in the program's settings area. Every read answers whether the entry was
// there and readable as the asked type; only then is the caller's value
// changed, so the caller's initial value is the default.
#ifndef NGSETTINGS_H
#define NGSETTINGS_H

#include "XJOString.h"

#include <QSettings>

class QColor;
class QRect;

class NGSettings : public QSettings
{
  public:
    // The root path is "/maker/program/major/"; the file lives in that
    // folder under Qt's user-scope INI path.
    explicit NGSettings(const XJString& rootPath);
    ~NGSettings() override;

    XJString GetRootPath() const { return m_rootPath; }

    bool WriteColor(const XJString& key, unsigned char red, unsigned char green,
                    unsigned char blue);
    bool ReadColor(const XJString& key, unsigned char& red, unsigned char& green,
                   unsigned char& blue);
    void WriteColorRGB(const XJString& key, const QColor& colour);
    bool ReadQColor(const XJString& key, QColor& colour);
    bool WriteBool(const XJString& key, bool value);
    bool ReadBool(const XJString& key, bool& value);
    // 0 and 1 are stored as they are, every other value as 255.
    bool WriteTriState(const XJString& key, unsigned char value);
    // The output is 255 unless a stored 0 or 1 is found.
    bool ReadTriState(const XJString& key, unsigned char& value);
    bool WriteInt(const XJString& key, int value);
    bool ReadInt(const XJString& key, int& value);
    bool WriteFloat(const XJString& key, float value);
    bool ReadFloat(const XJString& key, float& value);
    bool WriteString(const XJString& key, const XJString& value);
    bool ReadString(const XJString& key, XJString& value);
    // False, removing nothing, for a key without a name in it.
    bool RemoveEntry(const XJString& key);

    // The first start: every key of the start-up list that is missing gets
    // its default. The window geometry is the caller's (it knows the
    // screen); the four geometry keys are written together when any is
    // missing. True when anything was written.
    bool WriteStartupDefaults(const QRect& defaultGeometry, const XJString& defaultWidgetConfig);

    // The folder and file the store of a root path lives in, relative to
    // Qt's user-scope INI path: "maker/program/major/CorvexPelta".
    static QString ApplicationPathForRoot(const XJString& rootPath);
    // Makes a plain QSettings (the toolkit layer's window geometry, recent
    // files and dialog memories) open this store's file, not a second one.
    void MakeDefaultStore() const;

  private:
    XJString m_rootPath;
};

#endif
