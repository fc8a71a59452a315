/*
 * Lets the user fill an item's size grid from ready-made boxes. CaixasReferencia reads the boxes
 * of a reference and lays each one out as a TGrade whose columns are the item's own sizes.
 * TResumoCaixa takes one TGrade through CarregarCaixas and hands it to a new TPopupCaixas; a press
 * then either applies its single row at once or opens the pop-up, where each row of the grade has
 * a radio. Confirming turns the texts of the checked row into quantities, which travel from the
 * pop-up to the button and on to the button's own select handler. The pop-up owns the grade, while
 * its header and rows keep bare pointers into it.
 */
#include "sales/uResumoCaixa.h"

#include "data/udmGlobal.h"
#include "library/fmx/QKLabel.h"
#include "platform/db/Query.h"
#include "platform/ui/CalloutRectangle.h"
#include "platform/ui/Form.h"
#include "platform/ui/RectanglePainter.h"
#include "platform/ui/TextFont.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr float HeaderHeight = 28;
constexpr float ButtonRowHeight = 40;
constexpr float CalloutLength = 10;
constexpr float CalloutWidth = 25;
constexpr float CalloutOffset = 20;

// The label is a child of the cell it is made for and fills it, so it moves and is freed with that
// cell.
TQKLabel* Rotulo(TControl* cell, const QString& texto, const QColor& cor, bool negrito) {
    auto* label = new TQKLabel(cell);
    label->SetAlign(TAlignLayout::Client);
    label->SetHorzTextAlign(TTextAlign::Center);
    label->SetFontSize(14);
    label->SetFontBold(negrito);
    label->SetFontColor(cor);
    label->SetText(texto);
    return label;
}

// The radio of a row: a ring, with a dot while checked; the whole row is its tap target.
class TRadioOpcao final : public TControl {
public:
    explicit TRadioOpcao(TLayoutOpcao* row) : TControl(row), FRow(row) {}

protected:
    void Paint(QPainter& canvas) override {
        canvas.setRenderHint(QPainter::Antialiasing);
        const QPointF centro(9, Height() / 2);
        canvas.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.5));
        canvas.setBrush(Qt::white);
        canvas.drawEllipse(centro, 8, 8);
        if (FRow->getSelected()) {
            canvas.setPen(Qt::NoPen);
            canvas.setBrush(QColor::fromRgba(0xFF314B6A));
            canvas.drawEllipse(centro, 4.5, 4.5);
        }
    }
    void Click() override {
        TControl::Click();
        // A tap can only check the row, never uncheck it. The other rows are unchecked by the
        // pop-up, through the row's select handler.
        FRow->setSelected(true);
    }

private:
    TLayoutOpcao* FRow;
};

} // namespace

// ---- TGradeItem / TGrade

void TGradeItem::setNumero(int Index, const QString& Value) {
    // An index outside the row is ignored, so the row must have its size before its cells are
    // written.
    if (Index >= 0 && Index < Count())
        FNumeros[Index] = Value;
}

// A negative size counts as zero. Growing adds empty texts, which later read as quantity 0.
void TGradeItem::setSize(int N) {
    FNumeros.resize(std::max(0, N));
}

// The new row gets as many cells as FNumeracao has at this moment, so the sizes must be in place
// before the first row is added. The grade keeps ownership; the returned pointer stays valid as
// more rows are added, because each row is its own heap object.
TGradeItem* TGrade::AddItem() {
    auto item = std::make_unique<TGradeItem>();
    item->setSize(FNumeracao.Count());
    // Taken before the row is stored, so the ids follow the order of insertion, starting at 0.
    item->FID = Count();
    FItens.push_back(std::move(item));
    return FItens.back().get();
}

// Finds the column of a size, ignoring case; the first match wins and -1 means that the grade has
// no such size.
int TGrade::IndexOf(const QString& Numero) const {
    for (int i = 0; i < FNumeracao.Count(); ++i)
        if (FNumeracao.getNumero(i).compare(Numero, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Reads a cell's text as a count of pairs that is never negative: " 12 " gives 12 and "-3" gives
// 0. Empty text, words and fractions such as "6.5" also give 0 instead of being rounded.
int QuantidadeCaixa(const QString& Texto) {
    bool ok = false;
    const QString texto = Texto.trimmed();
    const int inteiro = texto.toInt(&ok);
    if (ok)
        return std::max(0, inteiro);
    // A whole number written with decimals ("6.00") is still that number of pairs.
    const double real = texto.toDouble(&ok);
    // The upper bound is tested before the conversion because casting a double beyond the range of
    // int is undefined behaviour. A text too large for toInt arrives here as well and ends as 0.
    if (ok && real >= 0 && real < 2147483647.0 && real == std::floor(real))
        return int(real);
    return 0;
}

// Runs three queries held by Global, each closed before its parameters are set and again after
// reading, so no cursor is left open for the next user. The result keeps the order in which the
// box query returns its rows, less the boxes that share no size with the item.
std::vector<TCaixaReferencia> CaixasReferencia(TdmGlobal& Global, const QString& Referencia,
                                               const TNumeracao& Numeracao) {
    std::vector<TCaixaReferencia> caixas;
    TQuery& info = Global.sqlReferenciaInfo;
    info.Close();
    info.ParamByName("referencia", Referencia).Open();
    // A reference that is not found leaves group and line empty, and the box query still runs with
    // them.
    const QString grupo = info.Eof() ? QString() : info.FieldByName("grupo").AsString();
    const QString linha = info.Eof() ? QString() : info.FieldByName("linha").AsString();
    info.Close();

    struct TLinhaCaixa {
        QString Codigo, Descricao;
    };
    QList<TLinhaCaixa> linhas;
    TQuery& sqlCaixa = Global.sqlCaixa;
    sqlCaixa.Close();
    sqlCaixa.ParamByName("referencia", Referencia).ParamByName("grupo", grupo).ParamByName("linha", linha).Open();
    // The boxes are copied out first, so their query is already closed when the sizes of each one
    // are read.
    for (; !sqlCaixa.Eof(); sqlCaixa.Next())
        linhas.append({sqlCaixa.FieldByName("codigo").AsString(), sqlCaixa.FieldByName("descricao").AsString()});
    sqlCaixa.Close();

    TQuery& sqlNumeracao = Global.sqlCaixaNumeracao;
    for (const TLinhaCaixa& linhaCaixa : linhas) {
        auto grade = std::make_unique<TGrade>();
        // The columns are the item's sizes in the item's order, not the box's, so a chosen row can
        // be copied back position by position. This must precede AddItem, which sizes each row
        // from it.
        grade->FNumeracao.setSize(int(Numeracao.size()));
        for (int i = 0; i < Numeracao.size(); ++i)
            grade->FNumeracao.setNumero(i, Numeracao.at(i).Numero);
        bool algumTamanho = false;
        sqlNumeracao.Close();
        sqlNumeracao.ParamByName("caixa", linhaCaixa.Codigo).Open();
        TGradeItem* atual = nullptr;
        QString grupoAtual;
        for (; !sqlNumeracao.Eof(); sqlNumeracao.Next()) {
            const QString grupoLinha = sqlNumeracao.FieldByName("grupo").AsString();
            // A new row starts whenever the group differs from the line before, so the lines of a
            // group must arrive together: A, A, B makes two rows, but A, B, A would make three.
            // Testing for a null row first also opens one when the first group is empty text.
            if (!atual || grupoLinha != grupoAtual) {
                atual = grade->AddItem();
                grupoAtual = grupoLinha;
            }
            const int posicao = grade->IndexOf(sqlNumeracao.FieldByName("numero").AsString().trimmed());
            // A size the item does not have is dropped, but the row opened for its group remains.
            if (posicao < 0)
                continue;
            atual->setNumero(posicao, sqlNumeracao.FieldByName("quantidade").AsString());
            algumTamanho = true;
        }
        sqlNumeracao.Close();
        // A box that shares no size with the item could only empty the grid.
        if (!algumTamanho)
            continue;
        caixas.push_back({linhaCaixa.Codigo, linhaCaixa.Descricao, std::move(grade)});
    }
    return caixas;
}

// ---- TMenuButton

TMenuButton::TMenuButton(QWidget* AOwner) : TControl(AOwner) {
    SetHitTest(true);
}

void TMenuButton::SetText(const QString& Value) {
    FText = Value;
    update();
}

void TMenuButton::SetFontColor(const QColor& Value) {
    FFontColor = Value;
    update();
}

void TMenuButton::Paint(QPainter& Canvas) {
    QFont base = font();
    base.setItalic(true);
    const TTextFont fonte(base, 20);
    Canvas.setPen(FFontColor);
    fonte.Draw(Canvas, LocalRect().translated(0, FSunk ? 3 : 0), Qt::AlignCenter, FText);
}

void TMenuButton::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y) {
    // While pressed, the caption is drawn 3 pixels lower; MouseUp puts it back.
    FSunk = true;
    update();
    TControl::MouseDown(Button, Shift, X, Y);
}

void TMenuButton::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y) {
    FSunk = false;
    update();
    TControl::MouseUp(Button, Shift, X, Y);
}

// ---- TLayoutHeader

TLayoutHeader::TLayoutHeader(QWidget* AOwner, const QColor& Color, const QColor& BorderColor)
    : TRectangle(AOwner), FColor(Color), FBorderColor(BorderColor) {
    SetHeight(HeaderHeight);
    Fill()->SetKind(TBrushKind::None);
    Stroke()->SetKind(TBrushKind::None);
    SetXRadius(5);
    SetYRadius(5);
    SetCorners(Ui::TopLeft | Ui::TopRight);
}

// The item is not copied: the header reads its texts here and keeps the pointer, so the item has
// to outlive that use. A null item leaves the header without cells.
void TLayoutHeader::setNumeracao(const TGradeItem* Item) {
    FNumeracao = Item;
    Build();
}

void TLayoutHeader::Build() {
    Liberar(FRect);
    // The labels are children of the cells, so this list is emptied together with the cells it
    // depends on.
    FNumero.clear();
    if (!FNumeracao)
        return;
    const int n = FNumeracao->Count();
    for (int i = 0; i < n; ++i) {
        auto* cell = new TRectangle(this);
        cell->Fill()->SetColor(FColor);
        cell->Stroke()->SetColor(FBorderColor);
        cell->SetXRadius(5);
        cell->SetYRadius(5);
        TCorners cantos;
        // Only the outer corners are rounded. With a single size both tests hold, and that cell
        // gets both corners.
        if (i == 0)
            cantos |= Ui::TopLeft;
        if (i == n - 1)
            cantos |= Ui::TopRight;
        cell->SetCorners(cantos);
        FNumero.append(Rotulo(cell, FNumeracao->getNumero(i), Qt::white, true));
        FRect.append(cell);
    }
    setColSize(FColSize);
}

void TLayoutHeader::setColSize(float Value) {
    FColSize = Value;
    // Each cell starts one pixel inside the one before, so neighbouring borders share a line: at
    // width 80 the cells start at 0, 79 and 158 after SelectWidth. The option rows use the same
    // formula, which keeps sizes and quantities in line.
    for (int i = 0; i < FRect.size(); ++i)
        FRect[i]->SetBounds(i * Value - i + SelectWidth, 0, Value, Height());
}

void TLayoutHeader::setBorderColor(const QColor& Value) {
    FBorderColor = Value;
    for (TRectangle* cell : FRect)
        cell->Stroke()->SetColor(Value);
}

// ---- TLayoutOpcao

TLayoutOpcao::TLayoutOpcao(QWidget* AOwner, TGradeItem* Item, float ColSize, const QColor& BorderColor,
                           const QColor& SelectedColor)
    : TLayout(AOwner), FRadio(new TRadioOpcao(this)), FSelectedColor(SelectedColor), FItem(Item),
      FColSize(ColSize) {
    SetHeight(ItemHeight);
    Padding()->SetLeft(3);
    for (int i = 0; i < Item->Count(); ++i) {
        auto* cell = new TRectangle(this);
        cell->Fill()->SetColor(Qt::white);
        cell->Stroke()->SetColor(BorderColor);
        // Cells and labels let the touch through, leaving the radio control as the row's one
        // target.
        cell->SetHitTest(false);
        TQKLabel* label = Rotulo(cell, Item->getNumero(i), BorderColor, false);
        label->SetHitTest(false);
        FRect.append(cell);
        FNumero.append(label);
    }
    // Over the cells, so that a finger anywhere on the row checks it.
    FRadio->raise();
    setColSize(ColSize);
}

void TLayoutOpcao::setColSize(float Value) {
    FColSize = Value;
    // The target runs from 8 pixels in to the row's right edge. It depends on the row's current
    // width, so the row's bounds must be set before this call, as Dimensionar does.
    FRadio->SetBounds(8, 0, std::max(0.f, Width() - 8), ItemHeight);
    for (int i = 0; i < FRect.size(); ++i)
        FRect[i]->SetBounds(i * Value - i + SelectWidth, 0, Value, ItemHeight);
}

// The handler runs only when the row goes from unchecked to checked. Unchecking is silent, which
// lets the pop-up clear the other rows from inside that handler without calling itself again.
void TLayoutOpcao::setSelected(bool Value) {
    const bool mudou = Value != FSelected;
    FSelected = Value;
    for (TRectangle* cell : FRect)
        cell->Fill()->SetColor(Value ? FSelectedColor : QColor(Qt::white));
    FRadio->update();
    if (mudou && Value && FOnSelect)
        FOnSelect(this);
}

// ---- TPopupCaixas

TPopupCaixas::TPopupCaixas(QWidget* AOwner)
    : TQKPopup(AOwner), FButton(qobject_cast<TControl*>(AOwner)) {
    SetSize(264, 300);
    FCallout = new TCalloutRectangle(this);
    FCallout->SetAlign(TAlignLayout::Client);
    FCallout->SetXRadius(5);
    FCallout->SetYRadius(5);
    FCallout->Padding()->Set(1, 0, 1, 2 * CalloutLength);
    FCallout->SetCalloutPosition(TCalloutPosition::Bottom);
    FCallout->SetCalloutWidth(CalloutWidth);
    FCallout->SetCalloutLength(CalloutLength);
    FCallout->Fill()->SetColor(AlphaColor(0xFFF7FCED));
    FCallout->Stroke()->SetColor(AlphaColor(0xFF9B9B9B));

    FHeader = new TLayoutHeader(FCallout, FColor, FBorderColor);
    FHeader->SetAlign(TAlignLayout::Top);
    FLayoutButtons = new TLayout(FCallout);
    FLayoutButtons->SetAlign(TAlignLayout::Bottom);
    FLayoutButtons->SetHeight(ButtonRowHeight);
    FButtonOK = new TMenuButton(FLayoutButtons);
    FButtonOK->SetText("OK");
    FButtonOK->SetWidth(60);
    FButtonOK->SetAlign(TAlignLayout::Right);
    FButtonCancel = new TMenuButton(FLayoutButtons);
    FButtonCancel->SetText("Cancelar");
    FButtonCancel->SetWidth(110);
    FButtonCancel->SetAlign(TAlignLayout::Right);
    for (TMenuButton* b : {FButtonOK, FButtonCancel})
        b->SetFontColor(FBorderColor);
    FButtonOK->SetOnClick([this](QObject*) { OKClick(); });
    FButtonCancel->SetOnClick([this](QObject*) { CancelClick(); });
    FScrollRect = new TLayout(FCallout);
    FScrollRect->SetAlign(TAlignLayout::Client);
}

TPopupCaixas::~TPopupCaixas() = default;

void TPopupCaixas::setBorderColor(const QColor& Value) {
    FBorderColor = Value;
    FHeader->setBorderColor(Value);
    for (TMenuButton* b : {FButtonOK, FButtonCancel})
        b->SetFontColor(Value);
}

// Takes ownership of the grade and rebuilds the rows, checking the first so that OK has an answer
// from the start. The old rows go before the old grade because they point to its items.
void TPopupCaixas::setGrade(std::unique_ptr<TGrade> Grade) {
    Liberar(FOpcoes);
    FGrade = std::move(Grade);
    if (!FGrade)
        return;
    const TForm* form = nullptr;
    for (QWidget* w = FButton; w && !form; w = w->parentWidget())
        form = qobject_cast<TForm*>(w);
    // A provisional width, at most 80; Popup works it out again from the form it opens on and the
    // real number of sizes.
    const float c = form ? std::min(80.f, (form->Width() - 8) / Cols) : 80.f;
    FHeader->setNumeracao(&FGrade->FNumeracao);
    for (int k = 0; k < FGrade->Count(); ++k) {
        auto* opcao = new TLayoutOpcao(FScrollRect, FGrade->getItem(k), c, FBorderColor, FSelectedColor);
        opcao->SetOnSelect([this](TLayoutOpcao* o) { OpcaoSelecionada(o); });
        FOpcoes.append(opcao);
    }
    Dimensionar(c);
    if (!FOpcoes.isEmpty())
        FOpcoes.first()->setSelected(true);
}

void TPopupCaixas::Dimensionar(float ColSize) {
    FColSize = ColSize;
    const int tamanhos = FGrade ? FGrade->FNumeracao.Count() : 0;
    const int linhas = int(FOpcoes.size());
    // Width and height allow for the shared one-pixel borders. Five sizes at 80 need 5 * 80 - 5 =
    // 395 plus SelectWidth and 6; three rows need 3 * ItemHeight - 3 plus 88 for header, margin,
    // tail and buttons.
    SetSize(tamanhos * ColSize - tamanhos + SelectWidth + 6,
            linhas * ItemHeight + HeaderHeight - linhas + 10 + CalloutLength + ButtonRowHeight);
    FHeader->setColSize(ColSize);
    for (int k = 0; k < linhas; ++k) {
        FOpcoes[k]->SetBounds(0, ItemHeight * k - k, FScrollRect->Width(), ItemHeight);
        FOpcoes[k]->setColSize(ColSize);
    }
}

void TPopupCaixas::OpcaoSelecionada(TLayoutOpcao* Opcao) {
    for (TLayoutOpcao* outra : FOpcoes)
        if (outra != Opcao && outra->getSelected())
            outra->setSelected(false);
}

void TPopupCaixas::Popup(TForm* Form, bool ShowModal) {
    // Counting at least one size avoids a division by zero for an empty grade.
    const int tamanhos = FGrade ? std::max(1, FGrade->FNumeracao.Count()) : 1;
    const float c = Form ? std::min(80.f, (Form->Width() - SelectWidth - 40) / tamanhos) : 10.f;
    // The size must be set before opening and before Organize, which places the pop-up by its own
    // width and height.
    Dimensionar(c);
    TQKPopup::Popup(Form, ShowModal);
    Organize();
    // The rows are laid out over the width the pop-up took.
    Dimensionar(c);
}

void TPopupCaixas::Organize() {
    FCallout->SetCalloutOffset(CalloutOffset);
    if (!FButton || !Form())
        return;
    const QPointF botao = FButton->LocalToAbsolute({0, 0}) - Form()->LocalToAbsolute({0, 0});
    const float meio = float(botao.x()) + FButton->Width() / 2;
    // Puts the tail, 20 pixels from the left edge, under the button's middle, then keeps the
    // pop-up within the form. With a form 360 wide, a pop-up 300 wide and the middle at 330, x
    // falls from 310 to 60 and the tail offset becomes 270.
    float x = meio - CalloutOffset;
    x = std::max(0.f, std::min(x, Form()->Width() - Width()));
    // The pop-up sits directly above the button, or at the form's top when there is not enough
    // height.
    const float y = std::max(0.f, float(botao.y()) - Height());
    Position()->SetPoint({x, y});
    // The tail points at the button's middle even where the form's edge moved the pop-up.
    FCallout->SetCalloutOffset(std::clamp(meio - x, CalloutWidth / 2 + 5, std::max(CalloutWidth, Width() - CalloutWidth / 2 - 5)));
}

// Applies the first row without opening the pop-up; OKClick therefore closes it only if it is
// open.
void TPopupCaixas::SelectFirst() {
    if (FOpcoes.isEmpty())
        return;
    FOpcoes.first()->setSelected(true);
    OKClick();
}

// Returns every size of the grade, with 0 where the checked row has no quantity, so applying a box
// also clears the sizes it lacks. If no row is checked all quantities are 0, and without a grade
// the result is empty.
TNumeracao TPopupCaixas::Escolha() const {
    TNumeracao grade;
    if (!FGrade)
        return grade;
    const TLayoutOpcao* escolhida = nullptr;
    for (const TLayoutOpcao* o : FOpcoes)
        if (o->getSelected()) {
            escolhida = o;
            break;
        }
    for (int i = 0; i < FGrade->FNumeracao.Count(); ++i) {
        TNumero numero;
        numero.Numero = FGrade->FNumeracao.getNumero(i);
        numero.Quantidade = escolhida ? QuantidadeCaixa(escolhida->Item()->getNumero(i)) : 0;
        grade.append(numero);
    }
    return grade;
}

void TPopupCaixas::OKClick() {
    const TNumeracao grade = Escolha();
    if (isOpen())
        ClosePopup();
    if (FOnSelect)
        FOnSelect(this, grade);
}

void TPopupCaixas::CancelClick() {
    ClosePopup();
}

// ---- TResumoCaixa

TResumoCaixa::TResumoCaixa(QWidget* AOwner) : TRectangle(AOwner) {
    SetSize(ButtonWidth, 44);
    SetXRadius(5);
    SetYRadius(5);
    SetHitTest(true);
    Fill()->SetColor(FColor);
    Stroke()->SetColor(FBorderColor);
    // The caption keeps clear of the border.
    Padding()->Set(8, 0, 8, 0);
    FLabel = new TQKLabel(this);
    FLabel->SetAlign(TAlignLayout::Client);
    FLabel->SetHorzTextAlign(TTextAlign::Center);
    FLabel->SetFontBold(true);
    FLabel->SetFontColor(Qt::white);
    FLabel->SetFontSize(18);
    FLabel->SetShrinkToFit(true);
}

void TResumoCaixa::setText(const QString& Value) {
    FText = Value;
    FLabel->SetText(Value);
    // The button grows with its caption between the two limits: a text 90.2 wide gives 91 + 16 =
    // 107 before clamping. Past the maximum, the label shrinks its text to fit.
    const float legenda =
        std::ceil(float(FLabel->MeasureText(Value).width())) + Padding()->Left() + Padding()->Right();
    SetWidth(std::clamp(legenda, ButtonWidth, MaxButtonWidth));
}

void TResumoCaixa::setColor(const QColor& Value) {
    FColor = Value;
    Fill()->SetColor(Value);
}

void TResumoCaixa::setBorderColor(const QColor& Value) {
    FBorderColor = Value;
    Stroke()->SetColor(Value);
}

void TResumoCaixa::CarregarCaixas(std::unique_ptr<TGrade> Grade) {
    // Holds the previous pop-up until the function ends, so it is deleted only after FPopup points
    // to the new one.
    std::unique_ptr<TPopupCaixas> anterior(FPopup);
    FPopup = new TPopupCaixas(this);
    FPopup->SetOnSelect([this](QObject* s, const TNumeracao& g) { CaixaSelect(s, g); });
    // Must be read before the grade is moved into the pop-up, since Grade is null afterwards.
    // Without rows the button hides itself.
    const bool temLinhas = Grade && Grade->Count() > 0;
    FPopup->setGrade(std::move(Grade));
    SetVisible(temLinhas);
}

TForm* TResumoCaixa::getParentForm() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* form = qobject_cast<TForm*>(w))
            return form;
    return nullptr;
}

void TResumoCaixa::ShowPopup() {
    if (FPopup)
        FPopup->Popup(getParentForm(), false);
}

void TResumoCaixa::CaixaSelect(QObject*, const TNumeracao& Grade) {
    if (FOnSelect)
        FOnSelect(this, Grade);
}

// Acts on the press, not on the release: a single row is applied at once, otherwise the pop-up
// opens.
void TResumoCaixa::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y) {
    TRectangle::MouseDown(Button, Shift, X, Y);
    if (Button != Qt::LeftButton || !FPopup)
        return;
    Fill()->SetColor(FSelectedColor);
    if (FPopup->Opcoes().size() == 1)
        FPopup->SelectFirst();
    else
        ShowPopup();
}

void TResumoCaixa::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y) {
    Fill()->SetColor(FColor);
    TRectangle::MouseUp(Button, Shift, X, Y);
}

// Restores the colour when the pointer leaves the button while it is still pressed.
void TResumoCaixa::leaveEvent(QEvent* event) {
    Fill()->SetColor(FColor);
    TRectangle::leaveEvent(event);
}

QRectF TResumoCaixa::PaintBounds() const {
    // Widens the painted area to the right and below, because the shadow is drawn 2 pixels outside
    // the button.
    return LocalRect().adjusted(0, 0, 3, 3);
}

void TResumoCaixa::Paint(QPainter& Canvas) {
    // The shadow goes first, so the button covers all but its edge, and the painter's state is
    // restored before the base class draws.
    Canvas.save();
    Canvas.setRenderHint(QPainter::Antialiasing);
    Canvas.setPen(Qt::NoPen);
    Canvas.setBrush(QColor(0, 0, 0, 60));
    Canvas.drawRoundedRect(LocalRect().translated(2, 2), XRadius(), YRadius());
    Canvas.restore();
    TRectangle::Paint(Canvas);
}
