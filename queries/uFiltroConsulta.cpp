#include "queries/uFiltroConsulta.h"

#include "library/MaterialIcons.h"
#include "library/fmx/SpeedButton.h"
#include "lookups/uEditBusca.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Text.h"
#include "shell/uCaixaMarcacao.h"
#include "shell/uCampoData.h"
#include "shell/uCampoEscolha.h"

#include <QEvent>
#include <QPainter>

namespace {

constexpr float AlturaRotulo = 28;
constexpr float AlturaCampo = 40;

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

TFiltroConsulta::TFiltroConsulta(TControl* page, const QString& name, TControl* host)
    : TRectangle(page), FPage(page), FHost(host) {
    setObjectName(name);
    Fill()->SetColor(QColor(0xF5, 0xF5, 0xF5));
    Stroke()->SetColor(QColor(0xC0, 0xC0, 0xC0));
    SetSides(Ui::Left);
    SetVisible(false);

    auto* botoes = new TLayout(this);
    botoes->SetAlign(TAlignLayout::Bottom);
    botoes->SetHeight(56);
    botoes->Padding()->Set(12, 6, 12, 6);
    const auto botao = [botoes](const QString& nome, const QString& texto, TAlignLayout lado) {
        auto* bt = new TQKSpeedButton(botoes);
        bt->setObjectName(nome);
        bt->SetText(texto);
        bt->SetFontSize(16);
        bt->SetAlign(lado);
        bt->SetWidth(140);
        return bt;
    };
    FbtLimpar = botao("btLimpar", "Limpar", TAlignLayout::Left);
    FbtPesquisar = botao("btPesquisar", "Pesquisar", TAlignLayout::Right);
    FbtPesquisar->SetFontColor(QColor(0x15, 0x65, 0xC0));

    FRolagem = new TVertScrollBox(this);
    FRolagem->SetAlign(TAlignLayout::Client);
    FRolagem->Padding()->Set(12, 4, 12, 8);
    Secao(name + "Campos");
    page->installEventFilter(this);
    Posicionar();
}

bool TFiltroConsulta::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FPage && event->type() == QEvent::Resize)
        Posicionar();
    return TRectangle::eventFilter(watched, event);
}

void TFiltroConsulta::Posicionar() {
    if (!FPage)
        return;
    const float largura = std::min(Largura, FPage->Width());
    SetBounds(FPage->Width() - largura, 0, largura, FPage->Height());
}

void TFiltroConsulta::Mostrar(bool visivel) {
    Posicionar();
    SetVisible(visivel);
    if (visivel)
        raise();
    if (FOnVisibleChange)
        FOnVisibleChange(visivel);
}

TLayout* TFiltroConsulta::Secao(const QString& name) {
    FSecao = new TLayout(FRolagem);
    FSecao->setObjectName(name);
    FSecao->SetAlign(TAlignLayout::Top);
    FSecao->SetHeight(0);
    FSecao->Position()->SetY(100000);
    return FSecao;
}

void TFiltroConsulta::Acomodar(TControl* campo, float altura) {
    campo->SetHeight(altura);
    campo->Position()->SetY(FSecao->Height() + 1);
    campo->SetAlign(TAlignLayout::Top);
    FSecao->SetHeight(FSecao->Height() + altura + campo->Margins()->Top() + campo->Margins()->Bottom());
}

TLabel* TFiltroConsulta::Rotulo(const QString& caption) {
    auto* rotulo = new TLabel(FSecao);
    rotulo->SetFontSize(15);
    rotulo->SetText(caption);
    rotulo->SetVertTextAlign(TTextAlign::Trailing);
    Acomodar(rotulo, AlturaRotulo);
    return rotulo;
}

TEdit* TFiltroConsulta::Texto(const QString& name, const QString& caption, int maxLength) {
    Rotulo(caption);
    auto* edit = new TEdit(FSecao);
    edit->setObjectName(name);
    edit->SetFontSize(15);
    Acomodar(edit, AlturaCampo);
    if (maxLength > 0)
        edit->SetOnChange([edit, maxLength](QObject*) {
            if (edit->Text().size() > maxLength)
                edit->SetText(edit->Text().left(maxLength));
        });
    return edit;
}

TEditBusca* TFiltroConsulta::Busca(const QString& name, const QString& caption, std::function<void()> abrir,
                                   std::function<void()> limpar) {
    Rotulo(caption);
    auto* edit = new TEditBusca(FSecao);
    edit->setObjectName(name);
    edit->SetFontSize(15);
    Acomodar(edit, AlturaCampo);
    edit->SetOnClick([abrir = std::move(abrir), edit](QObject*) {
        if (edit->isEnabled())
            Ui::GuardEvent(abrir);
    });
    AdicionarBotaoLimpar(edit, "Limpar" + name, std::move(limpar));
    return edit;
}

TCampoEscolha* TFiltroConsulta::Escolha(const QString& name, const QString& caption, const QStringList& itens) {
    Rotulo(caption);
    auto* campo = new TCampoEscolha(caption, itens, FSecao);
    campo->setObjectName(name);
    campo->setHost(FHost);
    Acomodar(campo, AlturaCampo);
    return campo;
}

std::pair<TCampoData*, TCampoData*> TFiltroConsulta::Periodo(const QString& inicio, const QString& fim,
                                                             const QString& caption) {
    Rotulo(caption);
    auto* linha = new TLayout(FSecao);
    Acomodar(linha, AlturaCampo);
    const float metade = (Largura - 24 - 36) / 2;
    auto* dataInicio = new TCampoData(linha);
    dataInicio->setObjectName(inicio);
    dataInicio->setHost(FHost);
    dataInicio->SetAlign(TAlignLayout::Left);
    dataInicio->SetWidth(metade);
    auto* ate = new TLabel(linha);
    ate->SetText("ate");
    ate->SetFontSize(14);
    ate->SetHorzTextAlign(TTextAlign::Center);
    ate->SetAlign(TAlignLayout::Left);
    ate->SetWidth(36);
    ate->Position()->SetX(metade + 1);
    auto* dataFim = new TCampoData(linha);
    dataFim->setObjectName(fim);
    dataFim->setHost(FHost);
    dataFim->SetAlign(TAlignLayout::Client);
    return {dataInicio, dataFim};
}

TCaixaMarcacao* TFiltroConsulta::Marcacao(const QString& name, const QString& caption) {
    auto* caixa = new TCaixaMarcacao(FSecao);
    caixa->setObjectName(name);
    caixa->SetText(caption);
    Acomodar(caixa, 34);
    return caixa;
}

#include "uFiltroConsulta.moc"
