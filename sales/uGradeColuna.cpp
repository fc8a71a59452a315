/*
 * Keeps one whole quantity, FValue, behind a column of cells. Taps on the quick cells and typed
 * entries both end in setValue, which stores the number, repaints the cells and notifies the
 * handler if the number changed. The column has a single number edit, parked hidden on the column
 * itself and moved into the last cell for typing; while it is visible, an entry counts as pending.
 * ApplyEntry commits that entry and Clear discards it, and both detach the edit's exit handler
 * while they take the focus away.
 */
#include "sales/uGradeColuna.h"

#include "library/fmx/NumberEdit.h"
#include "library/fmx/QKLabel.h"
#include "library/fmx/VirtualNumPad.h"
#include "platform/ui/Rectangle.h"

#include <cmath>
#include <limits>

namespace {

// The style names of the item editor's own number edits: their keypad is not a column's.
bool EditDoEditor(const QObject* alvo) {
    const auto* edit = qobject_cast<const TControl*>(alvo);
    if (!edit)
        return false;
    const QString nome = edit->StyleName();
    return nome.compare("edtDesctoItem", Qt::CaseInsensitive) == 0 ||
           nome.compare("edtUnitarioDescto", Qt::CaseInsensitive) == 0;
}

bool TecladoAberto() {
    const TQKVirtualNumPad* pad = TQKVirtualNumPad::Existing();
    return pad && pad->IsOpen();
}

// A typed number as a quantity: whole, never negative, capped where an int ends.
int Quantidade(double valor) {
    // Written as a negated test so that NaN also gives 0. The cap comes before the cast, since
    // converting a double beyond the int range is undefined. Thus 2.9 gives 2, -4 gives 0 and
    // 3000000000 gives 2147483647.
    if (!(valor > 0))
        return 0;
    if (valor >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(std::trunc(valor));
}

} // namespace

TGradeColuna::TGradeColuna(QWidget* AOwner) : TLayout(AOwner) {
    SetSize(60, ColumnHeight);
    for (int k = -1; k <= 6; ++k) {
        auto* cell = new TRectangle(this);
        // Each cell starts one unit before the previous one ends, so their borders coincide: the
        // header spans 1 to 41, cell 0 spans 40 to 80, cell 1 spans 79 to 119 and the last one 274
        // to 314.
        cell->SetBounds(0, CellHeight * (k + 1) - k, Width(), CellHeight);
        cell->Fill()->SetColor(Qt::white);
        auto* label = new TQKLabel(cell);
        label->SetAlign(TAlignLayout::Client);
        label->SetHorzTextAlign(TTextAlign::Center);
        label->SetFontSize(k < 0 ? 16 : 15);
        label->SetFontColor(Qt::white);
        FCells[k + 1] = cell;
        if (k < 0) {
            label->SetFontBold(true);
            FLblNumero = label;
            continue;
        }
        FQuantidade[k] = label;
        if (k < 6) {
            // The text is also the data: ClickEvent parses it back, so "03" yields 3. A changed
            // caption changes the quantity a tap sets.
            label->SetText(QStringLiteral("0%1").arg(k));
            cell->SetOnClick([this, k](QObject*) { ClickEvent(k); });
        } else {
            label->SetText(QStringLiteral("..."));
            cell->SetOnClick([this](QObject*) { CustomValueClick(); });
        }
    }
    FCustomValue = FQuantidade[6];
    FEdit = new TQKNumberEdit(this);
    FEdit->SetStyleName("edtCustomValue");
    FEdit->SetDecimalPlaces(0);
    FEdit->SetFontSize(15);
    FEdit->SetTextAlign(TTextAlign::Center);
    FEdit->SetFilterChar(QStringLiteral("0123456789"));
    FEdit->SetVisible(false);
    FEdit->SetOnExit([this](QObject*) { CustomValueExit(); });
    FEdit->SetOnCloseKeyboard([this](QObject*) { CustomValueExit(); });
    // FValue starts at -1, so this passes as a change and paints cell 0. No handler is attached
    // yet, so none is called.
    setValue(0);
}

void TGradeColuna::Resize() {
    for (TRectangle* cell : FCells)
        if (cell) // the cells are made after the column's first size
            cell->SetWidth(Width());
    TLayout::Resize();
}

void TGradeColuna::setNumber(const QString& Value) {
    FNumber = Value;
    FLblNumero->SetText(Value);
}

QColor TGradeColuna::getColor() const {
    return FCells[0]->Fill()->Color();
}

void TGradeColuna::setColor(const QColor& Value) {
    FCells[0]->Fill()->SetColor(Value);
    FEdit->SetKeyboardColor(Value);
}

QColor TGradeColuna::getBorderColor() const {
    return FCells[0]->Stroke()->Color();
}

void TGradeColuna::setBorderColor(const QColor& Value) {
    for (TRectangle* cell : FCells)
        cell->Stroke()->SetColor(Value);
}

QColor TGradeColuna::getFontColor() const {
    return FFontColor;
}

void TGradeColuna::setFontColor(const QColor& Value) {
    FFontColor = Value;
    for (TQKLabel* label : FQuantidade)
        label->SetFontColor(Value);
    FEdit->SetFontColor(Value);
}

void TGradeColuna::setSelectedColor(const QColor& Value) {
    FSelectedColor = Value;
    PaintSelection();
}

// Starts at FCells[1], which leaves the header with the fill from setColor.
void TGradeColuna::PaintSelection() {
    const int escolhida = SelectedIndex();
    for (int i = 0; i < 7; ++i) {
        FCells[i + 1]->Fill()->SetColor(i == escolhida ? FSelectedColor : QColor(Qt::white));
        FQuantidade[i]->SetFontBold(i == escolhida);
    }
}

void TGradeColuna::setValue(int Value) {
    FCustomValue->SetVisible(true);
    // An unchanged number is repainted but not reported.
    if (Value == FValue) {
        PaintSelection();
        return;
    }
    const int antigo = FValue;
    // Stored before the handler runs, so a handler that reads Value() gets the new number.
    FValue = Value;
    FCustomValue->SetText(Value > 5 ? QString::number(Value) : QStringLiteral("..."));
    PaintSelection();
    if (FOnValueChange)
        FOnValueChange(this, antigo, Value);
}

void TGradeColuna::ClickEvent(int Index) {
    if (TecladoAberto())
        return;
    // A typed number still pending is committed first. With 12 pending and a tap on 03, the
    // handler gets the change to 12 and then the one from 12 to 3.
    ApplyEntry();
    setValue(FQuantidade[Index]->Text().toInt());
    Clear();
}

void TGradeColuna::CustomValueClick() {
    if (TQKVirtualNumPad* pad = TQKVirtualNumPad::Existing(); pad && pad->Target())
        pad->Close();
    FCells[7]->Fill()->SetColor(Qt::white);
    Clear();
    // Only a number without a quick cell is offered for editing: 12 comes up as 12, while 3 comes
    // up as 0. FValue stays as it is until the entry is applied.
    FEdit->SetValue(FValue > 5 ? FValue : 0);
    FEdit->SetParent(FCells[7]);
    FEdit->SetAlign(TAlignLayout::Client);
    FEdit->SetVisible(true);
    FCustomValue->SetVisible(false);
    FEdit->SelectAll();
    FEdit->SetFocus();
    FEdit->ShowKeyboard();
}

// Serves both the edit's exit and the keypad's closing. ApplyEntry clears the keypad's target, so
// whichever comes second finds none and returns.
void TGradeColuna::CustomValueExit() {
    TQKVirtualNumPad* pad = TQKVirtualNumPad::Existing();
    if (!pad || !pad->Target() || EditDoEditor(pad->Target()))
        return;
    auto* edit = qobject_cast<TQKNumberEdit*>(pad->Target());
    // The entry belongs to the column whose cell holds it: that column takes the value.
    TGradeColuna* dona = nullptr;
    for (QObject* o = edit; o && !dona; o = o->parent())
        dona = qobject_cast<TGradeColuna*>(o);
    if (!edit || !dona || dona->FEdit != edit)
        return;
    dona->ApplyEntry();
}

void TGradeColuna::ApplyEntry() {
    if (!FEdit->Visible())
        return;
    const int valor = Quantidade(FEdit->Value());
    TNotifyEvent saida = FEdit->OnExit();
    // ClearFocus would otherwise raise the exit event and re-enter CustomValueExit in the middle
    // of the commit.
    FEdit->SetOnExit({});
    TQKVirtualNumPad* pad = TQKVirtualNumPad::Existing();
    const bool teclado = pad && pad->Target() == FEdit;
    if (teclado)
        pad->SetTarget(nullptr);
    FEdit->ClearFocus();
    FEdit->SetOnExit(std::move(saida));
    // Hidden before setValue, so a handler that leads back into ApplyEntry finds nothing pending.
    Guardar();
    setValue(valor);
    if (teclado && pad->IsOpen())
        pad->Close();
}

void TGradeColuna::Guardar() {
    FEdit->SetVisible(false);
    FEdit->SetAlign(TAlignLayout::None);
    FEdit->SetParent(this);
}

// Unlike ApplyEntry, leaves FValue alone and does not notify.
void TGradeColuna::Clear() {
    TNotifyEvent saida = FEdit->OnExit();
    FEdit->SetOnExit({});
    FEdit->SetValue(0);
    FEdit->ClearFocus();
    FEdit->SetOnExit(std::move(saida));
    Guardar();
    FCustomValue->SetVisible(true);
    if (TQKVirtualNumPad* pad = TQKVirtualNumPad::Existing(); pad && pad->Target() == FEdit) {
        pad->SetTarget(nullptr);
        pad->Close();
    }
    PaintSelection();
}
