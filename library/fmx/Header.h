#pragma once
// The header strip of a table: one captioned cell per column, lined up left to right in the
// order they were added. User-interface thread only.

#include "platform/ui/Rectangle.h"

#include <QPointer>

class TText;

// One cell of the strip: a caption over a filled, stroked rectangle.
class TQKHeaderItem final : public TRectangle {
    Q_OBJECT

public:
    explicit TQKHeaderItem(QWidget* parent = nullptr);

    const QString& Text() const { return FText; }
    void setText(const QString& Value);
    void setColor(const QColor& Value) { Fill()->SetColor(Value); }
    void setBorderColor(const QColor& Value) { Stroke()->SetColor(Value); }
    // The column the cell shows; not owned.
    QObject* Data() const { return FData; }
    void SetData(QObject* Value) { FData = Value; }

private:
    TText* FLabel;
    QString FText;
    QPointer<QObject> FData;
};

class TQKHeader final : public TControl {
    Q_OBJECT

public:
    explicit TQKHeader(QWidget* parent = nullptr);

    // A new cell after the last one, captioned "Item N", in the strip's colours.
    TQKHeaderItem* Add();
    // Frees every cell.
    void Clear();
    int Count() const { return int(FItens.size()); }
    TQKHeaderItem* getItem(int Index) const { return FItens.at(Index); }
    // Whether a cell shows that object.
    bool Exist(const QObject* Obj) const;
    // Takes the cell out of the list without freeing it.
    void Remove(int Index);
    const QColor& Color() const { return FColor; }
    void setColor(const QColor& Value);
    const QColor& BorderColor() const { return FBorderColor; }
    void setBorderColor(const QColor& Value);

private:
    void UpdateCells();

    QColor FBorderColor = QColor::fromRgba(0xFFD5D5D5);
    QColor FColor = QColor::fromRgba(0xFFF8F9FB);
    QList<TQKHeaderItem*> FItens;
};
