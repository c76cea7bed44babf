// The help description of a dialog: a tree of entries with a title and a
// description each, which the help generator turns into the dialog's page.
#ifndef NGDOCINFO_H
#define NGDOCINFO_H

#include "XJOString.h"
#include "XJOTemplateArray.h"

class QObject;
class QString;

class NGDocItem
{
  public:
    NGDocItem() = default;
    NGDocItem(const XJString& title, const XJString& description);
    NGDocItem(const NGDocItem& other);
    virtual ~NGDocItem();
    NGDocItem& operator=(const NGDocItem& other);

    void Clear();

  protected:
    XJString m_title;
    XJString m_description;
};

class NGDocInfo;
typedef XJAEX<NGDocInfo*, XJANRC<NGDocInfo*>, XJADP, XJANP<NGDocInfo*, XJADP>> NGDocInfoPtrArray;

class NGDocInfo : public NGDocItem
{
  public:
    NGDocInfo(const XJString& title = XJString(), const XJString& description = XJString(),
              const XJString& key = XJString());
    NGDocInfo(const QString& title, const QString& description);
    // Deep: every child is copied too.
    NGDocInfo(const NGDocInfo& other);
    NGDocInfo& operator=(const NGDocInfo&) = delete;
    ~NGDocInfo() override;

    void SetTitle(const QString& title);
    void SetDescription(const QString& description);
    XJString GetTitle() const { return m_title; }
    XJString GetDescription() const { return m_description; }
    void SetObject(QObject* object) { m_pObject = object; }
    QObject* GetObject() const { return m_pObject; }
    void SetKey(const XJString& key) { m_key = key; }
    XJString GetKey() const { return m_key; }

    // The child is copied; the caller keeps its own.
    void AddChild(const NGDocInfo& child);
    void AddChild(const XJString& title, const XJString& description,
                  const XJString& key = XJString());
    void AddChild(const QString& title, const QString& description);
    int GetNumChildren() const { return m_children.GetNumItems(); }
    NGDocInfo* GetChild(int index) const;

    // Children go, recursively; the object pointer stays.
    void Clear();

  private:
    QObject* m_pObject = nullptr;
    XJString m_key;
    NGDocInfoPtrArray m_children;
};

#endif
