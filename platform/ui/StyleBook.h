#pragma once
// A style book read from a style container in its text form ("object TStyleContainer ... end"):
// the looks (fill of a figure) it names by StyleName, and a layer that takes the fill of the
// look its StyleLookup names. A company sends such a container as its background.
// User-interface thread only.

#include "platform/ui/Rectangle.h"

#include <QObject>
#include <map>
#include <memory>

class QIODevice;

class TStyleBook final : public QObject {
    Q_OBJECT

public:
    explicit TStyleBook(QObject* owner = nullptr);
    ~TStyleBook() override;

    // Replaces the looks with those of the container from the stream's current position; a
    // stream that holds no readable container leaves the book empty and returns false.
    bool LoadFromStream(QIODevice& stream);
    // The fill of the look with that style name (letter case ignored); nullptr when none.
    const TBrush* Style(const QString& name) const;
    void Clear();

private:
    std::map<QString, std::unique_ptr<TBrush>> FStyles;
};

// A rectangle that draws the fill of the style book's look named StyleLookup once applied.
class TStyledLayer final : public TRectangle {
    Q_OBJECT

public:
    TStyledLayer(QWidget* parent, const TStyleBook* book);

    const QString& StyleLookup() const { return FStyleLookup; }
    void SetStyleLookup(const QString& value) { FStyleLookup = value; }
    // Takes the fill of the look now; with no such look (or an empty lookup) it fills nothing.
    void ApplyStyleLookup();

private:
    const TStyleBook* FBook;
    QString FStyleLookup;
};
