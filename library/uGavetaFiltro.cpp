#include "library/uGavetaFiltro.h"

#include "library/fmx/SpeedButton.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/Text.h"

TGavetaFiltro::TGavetaFiltro(QWidget* parent, float largura, TFlowLayout* barra, const QString& botaoFiltro)
    : TRectangle(parent), FBarra(barra), FBotaoFiltro(botaoFiltro) {
    SetAlign(TAlignLayout::Right);
    SetWidth(largura);
    Fill()->SetColor(QColor(0xEE, 0xEE, 0xEE));
    Stroke()->SetColor(QColor(0xC0, 0xC0, 0xC0));
    SetSides(Ui::Left);
    Padding()->Set(12, 8, 12, 8);
    SetVisible(false);
}

void TGavetaFiltro::AdicionarCampo(const QString& titulo, TControl* campo) {
    auto* rotulo = new TLabel(this);
    rotulo->SetAlign(TAlignLayout::Top);
    rotulo->SetHeight(30);
    rotulo->SetFontSize(15);
    rotulo->SetText(titulo);
    campo->SetParent(this);
    campo->SetAlign(TAlignLayout::Top);
}

void TGavetaFiltro::AdicionarBotoes(const QString& prefixo, std::function<void()> limpar,
                                    std::function<void()> pesquisar) {
    auto* botoes = new TLayout(this);
    botoes->SetAlign(TAlignLayout::Top);
    botoes->SetHeight(44);
    botoes->Margins()->Set(0, 16, 0, 0);
    const auto botao = [botoes](const QString& nome, const QString& texto, TAlignLayout lado,
                                std::function<void()> clique) {
        auto* bt = new TQKSpeedButton(botoes);
        bt->setObjectName(nome);
        bt->SetText(texto);
        bt->SetFontSize(16);
        bt->SetAlign(lado);
        bt->SetWidth(118);
        bt->SetOnClick([clique = std::move(clique)](QObject*) { clique(); });
        return bt;
    };
    FbtLimpar = botao(prefixo + "Limpar", "Limpar", TAlignLayout::Left, std::move(limpar));
    FbtPesquisar = botao(prefixo + "Pesquisar", "Pesquisar", TAlignLayout::Right, std::move(pesquisar));
    FbtPesquisar->SetFontColor(QColor(0x15, 0x65, 0xC0));
}

void TGavetaFiltro::Abrir(bool Value) {
    SetVisible(Value);
    if (!FBarra)
        return;
    if (QWidget* botao = FBarra->findChild<QWidget*>(FBotaoFiltro))
        botao->setVisible(!Value);
    FBarra->Realign();
}
