/*
 * Builds the gallery's thumbnail tiles and keeps their picture and tick in step with their state.
 * A tile is given just the code and column of its picture and shows a placeholder; a paint that
 * finds it still waiting calls the asking handler, so reading is driven by what gets painted. The
 * variant tile adds a title and a tick whose state lives both in the tile and in its check image,
 * and a flag stops a silent update from echoing back as a user's change. Clicks and tick changes
 * leave through handlers set by the owner.
 */
#include "sales/uGaleriaItens.h"

#include "data/udmGlobal.h"
#include "library/fmx/CheckImage.h"
#include "library/fmx/Image.h"
#include "platform/ui/Brush.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"
#include "sales/uImagensGaleria.h"

namespace {

constexpr quint32 CorFundo = 0xFFFFFFFF;
constexpr quint32 CorBorda = 0xFFD6D6D6;

} // namespace

TRectangle* NovoFundoMiniatura(TControl* dono) {
    auto* fundo = new TRectangle(dono);
    fundo->SetStyleName("background");
    fundo->SetAlign(TAlignLayout::Client);
    fundo->Margins()->Set(2, 2, 2, 2);
    fundo->SetXRadius(6);
    fundo->SetYRadius(6);
    fundo->Fill()->SetColor(AlphaColor(CorFundo));
    fundo->Stroke()->SetColor(AlphaColor(CorBorda));
    // The card and the picture take no hits, so a tap lands on the tile and reaches its Click.
    fundo->SetHitTest(false);
    return fundo;
}

TQKImage* NovaImagemMiniatura(TControl* dono) {
    auto* imagem = new TQKImage(dono);
    imagem->SetStyleName("image");
    imagem->SetAlign(TAlignLayout::Client);
    imagem->Margins()->Set(4, 4, 4, 4);
    imagem->SetHitTest(false);
    return imagem;
}

void CarregarMiniatura(TQKImage* imagem, const QByteArray& dados) {
    QImage figura;
    if (!dados.isEmpty() && figura.loadFromData(dados))
        imagem->setBitmap(figura);
    else
        imagem->Clear();
}

// ---- Thumbnail tile

TTileMiniatura::TTileMiniatura(QWidget* AOwner) : TControl(AOwner) {
    // The parts are placed once, when all are in.
    BeginUpdate();
    SetSize(100, 95);
    SetHitTest(true);
    FBackground = NovoFundoMiniatura(this);
    FImage = NovaImagemMiniatura(FBackground);
    EndUpdate();
}

void TTileMiniatura::setMiniatura(qint64 codigo, TColunaMiniatura coluna) {
    FCodigoMiniatura = codigo;
    FColunaMiniatura = coluna;
    // Comes after the two assignments because the placeholder is chosen by the new column.
    LiberarMiniatura();
}

bool TTileMiniatura::EsperandoMiniatura() const {
    return TMiniaturasGaleria::EmEspera(FImage);
}

void TTileMiniatura::LiberarMiniatura() {
    if (!EsperandoMiniatura())
        TMiniaturasGaleria::MostrarEspera(FImage, FColunaMiniatura);
}

// Reads and decodes on every call and leaves the tile's own picture alone. The result is a null
// image when the bytes do not decode.
QImage TTileMiniatura::MiniaturaCompleta() const {
    QImage figura;
    figura.loadFromData(
        dmGlobal->LerMiniatura(FCodigoMiniatura, TMiniaturasGaleria::Coluna(FColunaMiniatura)));
    return figura;
}

void TTileMiniatura::Paint(QPainter& Canvas) {
    TControl::Paint(Canvas);
    // Runs inside a paint and again on later paints while the placeholder stays, so the handler
    // must only queue the work. A tile with code 0 has no row to read and does not ask.
    if (FOnPrecisaMiniatura && FCodigoMiniatura > 0 && EsperandoMiniatura())
        FOnPrecisaMiniatura(this);
}

// ---- Reference tile

TRefItem::TRefItem(QWidget* AOwner) : TTileMiniatura(AOwner) {}

void TRefItem::Click() {
    TControl::Click();
    if (FOnItemClick)
        FOnItemClick(this);
}

// ---- Variant tile

TPadItem::TPadItem(QWidget* AOwner) : TTileMiniatura(AOwner) {
    FPadTitle = new TText(FBackground);
    FPadTitle->SetStyleName("PadTitle");
    FPadTitle->SetAlign(TAlignLayout::Bottom);
    FPadTitle->SetHeight(22);
    FPadTitle->SetFontSize(12);
    FPadTitle->SetFontColor(QColor(0x44, 0x44, 0x44));
    FPadTitle->SetHorzTextAlign(TTextAlign::Center);
    FPadTitle->SetTrimming(true);
    FPadTitle->SetHitTest(false);
    FPadTitle->SetVisible(false);

    FCheck = new TQKCheckImage(FBackground);
    FCheck->SetStyleName("check");
    FCheck->SetImageList(ImagensGaleria());
    FCheck->SetStateChecked("check_on");
    FCheck->SetStateUnchecked("check_off");
    FCheck->SetSize(28, 28);
    FCheck->SetOnChange([this](QObject*) {
        if (!FSemEvento)
            setChecked(FCheck->Checked());
    });
    // The tick follows the picture's drawn area, whenever the picture arrives.
    FImage->SetOnChange([this](QObject*) { MoverCheck(); });
}

// Fires the handler even when the value is unchanged. In the gallery that handler adds or removes
// an item, so code that just wants to show a state calls MarcarSemEvento.
void TPadItem::setChecked(bool Value) {
    FChecked = Value;
    MarcarSemEvento(Value);
    if (FOnCheckChange)
        FOnCheckChange(this);
}

void TPadItem::MarcarSemEvento(bool Value) {
    FChecked = Value;
    // Without the flag, SetChecked would come back through the check image's change handler into
    // setChecked and fire OnCheckChange.
    FSemEvento = true;
    FCheck->SetChecked(Value);
    FSemEvento = false;
}

void TPadItem::setDescr(const QString& Value) {
    FDescr = Value;
    // The title is composed here from FPadron, so the variant code has to be set before the
    // description.
    FPadTitle->SetText(FPadron + " - " + Value);
}

void TPadItem::setReadOnly(bool Value) {
    FReadOnly = Value;
    FCheck->SetReadOnly(Value);
}

void TPadItem::setShowTitle(bool Value) {
    FShowTitle = Value;
    FPadTitle->SetVisible(Value);
}

TPadInfo TPadItem::Info() const {
    TPadInfo info;
    info.FProd = FProd;
    info.FPadron = FPadron;
    info.FDescr = FDescr;
    info.FCodigoMarca = FCodigoMarca;
    info.FMarca = FMarca;
    info.FCxColet = FCxColet;
    info.FRank = FRank;
    return info;
}

void TPadItem::Click() {
    TControl::Click();
    if (FOnItemClick)
        FOnItemClick(this);
}

void TPadItem::Resize() {
    TTileMiniatura::Resize();
    MoverCheck();
}

void TPadItem::MoverCheck() {
    if (!FImage || !FCheck)
        return; // still being built
    // The tick sits in the picture's top-right corner, sized by the picture's drawn width.
    FImage->UpdateBitmap();
    const QRectF area = FImage->ImageRect();
    if (area.width() <= 0)
        return;
    // The tick is 50 wide on a picture drawn 256 wide and scales with it: drawn 128 wide it is 25.
    // With the picture at X 4 and its area starting at 0, the tick's left edge is 4 + 128 - 25 - 5
    // = 102.
    const float lado = float(50 * area.width() / 256);
    FCheck->SetBounds(FImage->X() + float(area.right()) - lado - 5, FImage->Y() + float(area.top()) + 5, lado,
                      lado);
}
