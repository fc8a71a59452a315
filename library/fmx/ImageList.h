#pragma once
// A list of named pictures that hands out the picture of an entry by name or position: the
// toolbar icons, tab icons and assorted pictures that screens and controls draw.
// User-interface thread only.

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

class TQKImageList final : public QObject {
    Q_OBJECT

public:
    explicit TQKImageList(QObject* owner = nullptr);

    // Adds an entry (or replaces the picture of the entry of that name).
    void Add(const QString& name, const QImage& picture);
    // Adds a Material icon, drawn in the colour, size units square, at the pixel ratio.
    void AddIcon(const QString& name, const QString& materialName, const QColor& color, qreal size,
                 qreal ratio = 2);
    int Count() const { return int(FItems.size()); }
    QString Name(int index) const;
    // The position of the entry of that name (letter case ignored); -1 when there is none.
    int IndexOf(const QString& name) const;
    bool Contains(const QString& name) const { return IndexOf(name) >= 0; }
    // The picture of the entry of that name; an unknown name raises the list's index error.
    const QImage& SourceImage(const QString& name) const;
    // The picture of the entry at that position; a position outside the list raises.
    const QImage& SourceImage(int index) const;
    void Clear();

signals:
    // An entry was added, replaced or removed: controls showing an entry draw it again.
    void Changed();

private:
    struct TEntry {
        QString Name;
        QImage Picture;
    };
    QList<TEntry> FItems;
};
