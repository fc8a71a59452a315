#pragma once
// One column of the item editor's size grid: a header with the size (or "Mult") over seven tap
// targets for the quantity, the quick values 00 to 05 and a custom cell that opens the shared
// numeric keypad for any other whole number. The chosen cell is highlighted and every change of
// the quantity fires (column, old, new), old being -1 before the first value.
// User-interface thread only.

#include "platform/ui/Layout.h"

#include <QColor>
#include <array>
#include <functional>

class TQKLabel;
class TQKNumberEdit;
class TRectangle;

class TGradeColuna final : public TLayout {
    Q_OBJECT

public:
    using TValueChangeEvent = std::function<void(TGradeColuna* Sender, int OldValue, int NewValue)>;

    static constexpr float CellHeight = 40;
    // Header and seven quantity cells sharing their borders, the header one unit down.
    static constexpr float ColumnHeight = 8 * CellHeight - 5;

    explicit TGradeColuna(QWidget* AOwner = nullptr);

    int Value() const { return FValue; }
    void setValue(int Value);
    const QString& Number() const { return FNumber; }
    void setNumber(const QString& Value);
    QColor getColor() const;
    void setColor(const QColor& Value);
    QColor getBorderColor() const;
    void setBorderColor(const QColor& Value);
    QColor getFontColor() const;
    void setFontColor(const QColor& Value);
    const QColor& SelectedColor() const { return FSelectedColor; }
    void setSelectedColor(const QColor& Value);

    // Drops a pending custom entry without applying it and frees the keypad from it.
    void Clear();

    // Taps: a quick value (cell 0 to 5), the custom cell, the end of a custom entry.
    void ClickEvent(int Index);
    void CustomValueClick();
    void CustomValueExit();

    const TValueChangeEvent& OnValueChange() const { return FOnValueChange; }
    void SetOnValueChange(TValueChangeEvent h) { FOnValueChange = std::move(h); }

    // The parts (tests and the editor's pictures).
    TRectangle* Cell(int Index) const { return FCells[Index + 1]; } // -1 is the header
    TQKLabel* QuantityLabel(int Index) const { return FQuantidade[Index]; }
    TQKLabel* CustomValue() const { return FCustomValue; }
    TQKLabel* HeaderLabel() const { return FLblNumero; }
    TQKNumberEdit* Edit() const { return FEdit; }
    // The cell that shows the current value; -1 before the first.
    int SelectedIndex() const { return FValue < 0 ? -1 : FValue > 5 ? 6 : FValue; }

protected:
    void Resize() override;

private:
    void PaintSelection();
    void ApplyEntry();
    // Takes the entry out of the cell it was typed in, hidden.
    void Guardar();

    int FValue = -1;
    QString FNumber;
    TQKLabel* FLblNumero;
    std::array<TRectangle*, 8> FCells{};
    std::array<TQKLabel*, 7> FQuantidade{};
    TQKLabel* FCustomValue;
    TQKNumberEdit* FEdit;
    QColor FSelectedColor = QColor::fromRgba(0xFFDDF3B9);
    QColor FFontColor = Qt::black;
    TValueChangeEvent FOnValueChange;
};
