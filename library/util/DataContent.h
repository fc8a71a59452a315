#pragma once
// Whole files kept inside the program: a set of named byte blobs (name, path, bytes), saved to and
// read back from a file of its own. Plain values; one thread at a time.
//
// Saved form (QDataStream, Qt 6.0 encoding, big-endian): the magic number 0x53564443 ("SVDC"),
// the format version (quint8, 1), Version and Module (QString), the item count (quint32), then
// per item its Name and Path (QString) and its bytes (QByteArray: a quint32 length, then the bytes).

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class QIODevice;

class TQKContentItem final {
public:
    const QString& Name() const { return FName; }
    void SetName(const QString& value) { FName = value; }
    const QString& Path() const { return FPath; }
    void SetPath(const QString& value) { FPath = value; }
    const QByteArray& Data() const { return FData; }
    void SetData(const QByteArray& value) { FData = value; }
    qsizetype DataSize() const { return FData.size(); }

    // Takes the bytes from the stream's current position to its end, dropping those held.
    void LoadFromStream(QIODevice& stream);
    // Raises Exception when the file cannot be opened.
    void LoadFromFile(const QString& fileName);
    void SaveToStream(QIODevice& stream) const;
    // Creates or overwrites the file (the folder must exist); raises Exception when it cannot.
    void SaveToFile(const QString& fileName) const;

    bool Empty() const { return FData.isEmpty(); }
    // Both empty, or the same bytes.
    bool Equal(const TQKContentItem& item) const { return FData == item.FData; }
    // The bytes read as UTF-8 text.
    QString toString() const { return QString::fromUtf8(FData); }
    QString GetDisplayName() const { return FName; }

private:
    QString FName;
    QString FPath;
    QByteArray FData;
};

class TQKContentCollection final {
public:
    TQKContentItem& Add();
    int Count() const { return int(FItems.size()); }
    TQKContentItem& GetItem(int index) const;
    // Copies value into the item at that index.
    void SetItem(int index, const TQKContentItem& value);
    // The first item whose Path followed by Name is fileName; -1 when none.
    int IndexOf(const QString& fileName) const;
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TQKContentItem>> FItems;
};

class TQKDataContent final {
public:
    TQKContentCollection& Content() { return FContent; }
    const TQKContentCollection& Content() const { return FContent; }
    const QString& Version() const { return FVersion; }
    void SetVersion(const QString& value) { FVersion = value; }
    const QString& Module() const { return FModule; }
    void SetModule(const QString& value) { FModule = value; }

    // Writes everything, every item, into the file; raises Exception when it cannot.
    void ExportFile(const QString& fileName) const;
    // Reads a file written by ExportFile; raises Exception when it is missing or not such a file.
    static std::unique_ptr<TQKDataContent> CreateModule(const QString& fileName);

private:
    TQKContentCollection FContent;
    QString FVersion;
    QString FModule;
};
