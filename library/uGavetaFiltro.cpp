/*
 * Builds a panel docked to the right edge of a page, with a scrolling column of sections above a
 * fixed strip holding two buttons. Fields come in through Rotulo, Campo or Texto, which stack them
 * with Acomodar in the section last made by Secao. Resizes of the page and calls to Mostrar both
 * lead to Posicionar, which works out the bounds and then shifts the right margins of the controls
 * registered with Afastar. A separate helper puts a clear button inside an edit.
 */
#include "library/uGavetaFiltro.h"

#include "library/MaterialIcons.h"
#include "library/fmx/SpeedButton.h"
#include "platform/ui/Edit.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Text.h"

#include <QEvent>
#include <QPainter>

namespace {

class TBotaoLimpar final : public TControl {
    Q_OBJECT

public:
    TBotaoLimpar(QWidget* parent, std::function<void()> limpar) : TControl(parent), FLimpar(std::move(limpar)) {
        SetWidth(30);
        SetAlign(TAlignLayout::Right);
    }

protected:
    void Click() override {
        Ui::GuardEvent([this] {
            if (FLimpar)
                FLimpar();
        });
    }
    void Paint(QPainter& canvas) override {
        // The icon gets 20 of the button's 30 units of width and the edit's height less 16.
        MaterialIcons::Draw(canvas, LocalRect().adjusted(5, 8, -5, -8), "cancel", QColor(0x9E, 0x9E, 0x9E));
    }

private:
    std::function<void()> FLimpar;
};

} // namespace

void AdicionarBotaoLimpar(TEdit* edit, const QString& name, std::function<void()> limpar) {
    auto* botao = new TBotaoLimpar(edit, std::move(limpar));
    botao->setObjectName(name);
}

TGavetaFiltro::TGavetaFiltro(TControl* page, const QString& name, TControl* host, float largura)
    : TRectangle(page), FPage(page), FHost(host), FLargura(largura) {
    setObjectName(name);
    Fill()->SetColor(QColor(0xF5, 0xF5, 0xF5));
    Stroke()->SetColor(QColor(0xC0, 0xC0, 0xC0));
    SetSides(Ui::Left);
    SetVisible(false);

    auto* botoes = new TLayout(this);
    botoes->SetAlign(TAlignLayout::Bottom);
    botoes->SetHeight(56);
    botoes->Padding()->Set(12, 6, 12, 6);
    // 24 is the strip's left and right padding and 8 the least gap between the buttons: a drawer
    // 300 wide gives (300 - 32) / 2 = 134 each, and from 312 up they stay at 140.
    const float larguraBotao = std::min(140.0f, (largura - 24 - 8) / 2);
    const auto botao = [botoes, larguraBotao](const QString& nome, const QString& texto, TAlignLayout lado) {
        auto* bt = new TQKSpeedButton(botoes);
        bt->setObjectName(nome);
        bt->SetText(texto);
        bt->SetFontSize(16);
        bt->SetAlign(lado);
        bt->SetWidth(larguraBotao);
        return bt;
    };
    FbtLimpar = botao("btLimpar", "Limpar", TAlignLayout::Left);
    FbtPesquisar = botao("btPesquisar", "Pesquisar", TAlignLayout::Right);
    FbtPesquisar->SetFontColor(QColor(0x15, 0x65, 0xC0));

    FRolagem = new TVertScrollBox(this);
    FRolagem->SetAlign(TAlignLayout::Client);
    // The first section must exist before any field is added, because Acomodar uses FSecao without
    // a check.
    Secao(name + "Campos");
    page->installEventFilter(this);
    Posicionar();
}

bool TGavetaFiltro::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FPage && event->type() == QEvent::Resize)
        Posicionar();
    return TRectangle::eventFilter(watched, event);
}

void TGavetaFiltro::Posicionar() {
    if (!FPage)
        return;
    // A page narrower than the drawer is covered whole: with a wanted width of 400, a page of 1000
    // puts the drawer at x 600, a page of 320 puts it at x 0 and 320 wide.
    const float largura = std::min(FLargura, FPage->Width());
    SetBounds(FPage->Width() - largura, 0, largura, FPage->Height());
    AfastarConteudo();
}

void TGavetaFiltro::AfastarConteudo() {
    // FMargemAfastada is the share of the margins that belongs to the drawer, so only the
    // difference is applied and a control's own margin survives. A margin of 10 becomes 310 when a
    // drawer of 300 opens, 260 when it shrinks to 250, and 10 again on closing.
    const float margem = Visible() ? Width() : 0;
    if (margem == FMargemAfastada)
        return;
    for (TControl* conteudo : FAfastados)
        if (conteudo)
            conteudo->Margins()->SetRight(conteudo->Margins()->Right() - FMargemAfastada + margem);
    FMargemAfastada = margem;
    FPage->Realign();
}

void TGavetaFiltro::Afastar(TControl* conteudo) {
    FAfastados.append(conteudo);
    // A control registered while the drawer is open must take the shift now, since AfastarConteudo
    // returns early as long as the width is unchanged. Register each control once: the list does
    // not look for duplicates, and a second entry would shift it twice.
    if (FMargemAfastada > 0)
        conteudo->Margins()->SetRight(conteudo->Margins()->Right() + FMargemAfastada);
}

void TGavetaFiltro::Mostrar(bool visivel) {
    // Visibility comes first because AfastarConteudo reads it through Posicionar; the handler
    // comes last and finds the bounds and margins settled.
    SetVisible(visivel);
    Posicionar();
    if (visivel)
        raise();
    if (FOnVisibleChange)
        FOnVisibleChange(visivel);
}

TLayout* TGavetaFiltro::Secao(const QString& name) {
    FSecao = new TLayout(FRolagem);
    FSecao->setObjectName(name);
    FSecao->SetAlign(TAlignLayout::Top);
    // The scroll box lays its content out edge to edge: the sections keep the drawer's margins.
    FSecao->Margins()->Set(12, 0, 12, 0);
    FSecao->SetHeight(0);
    // The far-off Y sorts the new section behind the ones already there.
    FSecao->Position()->SetY(100000);
    return FSecao;
}

void TGavetaFiltro::Acomodar(TControl* campo, float altura) {
    campo->SetHeight(altura);
    // One unit past the section's current height puts the control behind the earlier ones. The
    // section then grows by the control's height and vertical margins: without margins, a caption
    // of 28 and a field of 40 take it from 0 to 28 to 68. Margins set after this call are not
    // counted.
    campo->Position()->SetY(FSecao->Height() + 1);
    campo->SetAlign(TAlignLayout::Top);
    FSecao->SetHeight(FSecao->Height() + altura + campo->Margins()->Top() + campo->Margins()->Bottom());
}

TLabel* TGavetaFiltro::Rotulo(const QString& caption) {
    auto* rotulo = new TLabel(FSecao);
    rotulo->SetFontSize(15);
    rotulo->SetText(caption);
    rotulo->SetVertTextAlign(TTextAlign::Trailing);
    Acomodar(rotulo, AlturaRotulo);
    return rotulo;
}

void TGavetaFiltro::Campo(const QString& caption, TControl* campo, float altura) {
    if (!caption.isEmpty())
        Rotulo(caption);
    campo->SetParent(FSecao);
    Acomodar(campo, altura);
}

TEdit* TGavetaFiltro::Texto(const QString& name, const QString& caption, int maxLength) {
    Rotulo(caption);
    auto* edit = new TEdit(FSecao);
    edit->setObjectName(name);
    edit->SetFontSize(15);
    Acomodar(edit, AlturaCampo);
    // The length counts UTF-16 units, so a character outside the basic plane takes two. If SetText
    // reports a change in its turn, the text already fits and the handler ends there.
    if (maxLength > 0)
        edit->SetOnChange([edit, maxLength](QObject*) {
            if (edit->Text().size() > maxLength)
                edit->SetText(edit->Text().left(maxLength));
        });
    return edit;
}

#include "uGavetaFiltro.moc"
