/*
 * Draws one selectable tab as a gradient card with a caption, a tick and a divider. The
 * constructor builds the child controls once, laid out for a vertical or a horizontal strip, and
 * the setters then push new values into them. Colorir alone derives the colours, from FColorIndex
 * and FSelected, so the setters of both call it.
 */
#include "sales/uAbaGaleria.h"

#include "library/fmx/Image.h"
#include "platform/ui/Brush.h"
#include "platform/ui/Text.h"
#include "sales/uImagensGaleria.h"

#include <QPainter>
#include <cmath>

const quint32 AbaCoresPonto1[5] = {0xFF4CD964, 0xFF00B9FF, 0xFFD37DE9, 0xFFFF9400, 0xFFFF3B30};
const quint32 AbaCoresPonto2[5] = {0xFF18B536, 0xFF007AFF, 0xFF8C40CC, 0xFFFF6C00, 0xFFE60301};
const quint32 AbaBorda[5] = {0xFF09BD73, 0xFF2193C9, 0xFFA354BD, 0xFFE26700, 0xFFD24937};

// Values of 5 or less come back as they are, so 0 and negatives stay outside 1 to 5 and Colorir
// clamps them.
int IndiceCorAba(int Value) {
    if (Value <= 5)
        return Value;
    // 7 gives 2 and 11 gives 1; 10 leaves no remainder and gives 5, since indices start at 1.
    return Value % 5 == 0 ? 5 : Value % 5;
}

namespace {

// A colour of an unselected tab's card: as it looks faded to 0.6 over the tab's white ground. Only
// the card fades; its caption stays whole and dark, or light text would sit on light colours.
QColor CorAba(quint32 cor, bool selecionada) {
    const QColor c = AlphaColor(cor);
    if (selecionada)
        return c;
    // A channel of 76 becomes 76 * 0.6 + 102 = 147.6, rounded to 148; 0 becomes 102 and 255 stays
    // 255.
    const auto esmaecer = [](int canal) { return int(std::lround(canal * 0.6 + 255 * 0.4)); };
    return QColor(esmaecer(c.red()), esmaecer(c.green()), esmaecer(c.blue()));
}

// A caption that a vertical tab reads from bottom to top.
class TTextoAba final : public TText {
public:
    TTextoAba(QWidget* parent, bool girado) : TText(parent), FGirado(girado) {}

protected:
    void Paint(QPainter& canvas) override {
        if (!FGirado) {
            TText::Paint(canvas);
            return;
        }
        const TTextFont fonte = DrawnFont();
        canvas.save();
        canvas.setPen(FontColor());
        // With the origin at the bottom left and a turn of -90 degrees, x runs upwards and y to
        // the right, so the area swaps its sides: a label 30 wide and 110 high draws into 110 by
        // 30, its text elided at 106.
        canvas.translate(0, Height());
        canvas.rotate(-90);
        const QRectF area(0, 0, Height(), Width());
        fonte.Draw(canvas, area, Qt::AlignCenter, fonte.Elided(Text(), Qt::ElideRight, area.width() - 4));
        canvas.restore();
    }

private:
    bool FGirado;
};

} // namespace

TAbaGaleria::TAbaGaleria(QWidget* AOwner, TAbaTipo TipoAba) : TRectangle(AOwner), FTipo(TipoAba) {
    Fill()->SetColor(Qt::white);
    Stroke()->SetKind(TBrushKind::None);
    SetHitTest(true);
    SetXRadius(0);

    FMainLayout = new TRectangle(this);
    FMainLayout->SetStyleName(TipoAba == TAbaTipo::abHorizontal ? "layAbaHorz" : "layAba");
    FMainLayout->SetAlign(TAlignLayout::Client);
    FMainLayout->SetHitTest(false);
    FMainLayout->SetXRadius(5);
    FMainLayout->SetYRadius(5);
    FMainLayout->Stroke()->SetThickness(1);

    const bool vertical = TipoAba == TAbaTipo::abVertical;
    FLabelText = new TTextoAba(FMainLayout, vertical);
    FLabelText->SetStyleName("lblText");
    FLabelText->SetAlign(TAlignLayout::Client);
    FLabelText->SetFontSize(14);
    FLabelText->SetFontBold(true);
    FLabelText->SetTrimming(true);
    FLabelText->SetHitTest(false);

    FAbaCheck = new TQKImage(FMainLayout);
    FAbaCheck->SetStyleName("AbaCheck");
    FAbaCheck->SetImageList(ImagensGaleria());
    FAbaCheck->SetImageValue("checked");
    FAbaCheck->SetHitTest(false);
    FAbaCheck->SetVisible(false);

    FDivisa = new TRectangle(FMainLayout);
    FDivisa->SetStyleName("RectDivisa");
    FDivisa->Stroke()->SetKind(TBrushKind::None);
    FDivisa->SetHitTest(false);
    FDivisa->SetVisible(false);
    if (vertical) {
        SetSize(32, 120);
        FAbaCheck->SetAlign(TAlignLayout::Top);
        FAbaCheck->SetHeight(18);
        FAbaCheck->Margins()->Set(4, 4, 4, 0);
        FDivisa->SetAlign(TAlignLayout::Left);
        FDivisa->SetWidth(3);
    } else {
        SetSize(160, 32);
        FAbaCheck->SetAlign(TAlignLayout::Left);
        FAbaCheck->SetWidth(20);
        FAbaCheck->Margins()->Set(6, 6, 0, 6);
        FDivisa->SetAlign(TAlignLayout::Top);
        FDivisa->SetHeight(3);
    }
    Colorir();
}

void TAbaGaleria::setColorIndex(int Value) {
    FColorIndex = Value;
    Colorir();
}

void TAbaGaleria::Colorir() {
    // The default index 0 clamps to 1 and reads entry 0; index 7 folds to 2 and reads entry 1.
    const int i = std::clamp(IndiceCorAba(FColorIndex), 1, 5) - 1;
    // Vertical tabs shade across their width, horizontal ones down their height.
    const QPointF inicio = FTipo == TAbaTipo::abVertical ? QPointF(0, 0.5) : QPointF(0.5, 0);
    const QPointF fim = FTipo == TAbaTipo::abVertical ? QPointF(1, 0) : QPointF(0.5, 1);
    FMainLayout->Fill()->SetKind(TBrushKind::Gradient);
    FMainLayout->Fill()->SetGradient(
        {{0, CorAba(AbaCoresPonto1[i], FSelected)}, {1, CorAba(AbaCoresPonto2[i], FSelected)}}, inicio, fim);
    FMainLayout->Stroke()->SetKind(TBrushKind::Solid);
    FMainLayout->Stroke()->SetColor(AlphaColor(AbaBorda[i]));
    FDivisa->Fill()->SetColor(AlphaColor(AbaBorda[i]));
    // Qt's darker(300) divides the brightness by three, which keeps the hue of the border in the
    // unselected caption.
    FLabelText->SetFontColor(FSelected ? QColor(Qt::white) : AlphaColor(AbaBorda[i]).darker(300));
}

// Other tabs are not touched and deselecting fires nothing, so keeping a single tab selected is up
// to the caller.
void TAbaGaleria::setSelected(bool Value) {
    FSelected = Value;
    FAbaCheck->SetVisible(Value);
    FDivisa->SetVisible(Value);
    Colorir();
    // Fired last, so the handler sees the tab already recoloured; setting true again fires again.
    if (Value && FOnSelect)
        FOnSelect(this);
}

// TextWidth and TextHeight measure FText, so text set directly on Label() would leave them with
// the old string.
void TAbaGaleria::setText(const QString& Value) {
    FText = Value;
    FLabelText->SetText(Value);
}

float TAbaGaleria::FontSize() const {
    return FLabelText->FontSize();
}

void TAbaGaleria::setFontSize(float Value) {
    FLabelText->SetFontSize(Value);
}

QColor TAbaGaleria::getColor() const {
    return FMainLayout->Stroke()->Color();
}

float TAbaGaleria::TextWidth() const {
    return float(FLabelText->MeasureText(FText).width());
}

float TAbaGaleria::TextHeight() const {
    return float(FLabelText->MeasureText(FText).height());
}

void TAbaGaleria::Resize() {
    TRectangle::Resize();
}
