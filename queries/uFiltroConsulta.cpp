/*
 * Builds the input fields of a filter drawer, one builder method per kind of field. Each builder
 * parents its control to the section that is current at the call and hands it to Acomodar with a
 * height, so fields are added in the order of the calls. Object names come from the caller, while
 * Host() is passed on to the controls that open pop-ups.
 */
#include "queries/uFiltroConsulta.h"

#include "lookups/uEditBusca.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "shell/uCaixaMarcacao.h"
#include "shell/uCampoData.h"
#include "shell/uCampoEscolha.h"

TFiltroConsulta::TFiltroConsulta(TControl* page, const QString& name, TControl* host)
    : TGavetaFiltro(page, name, host, Largura) {}

TEditBusca* TFiltroConsulta::Busca(const QString& name, const QString& caption, std::function<void()> abrir,
                                   std::function<void()> limpar) {
    Rotulo(caption);
    auto* edit = new TEditBusca(SecaoAtual());
    edit->setObjectName(name);
    edit->SetFontSize(15);
    Acomodar(edit, AlturaCampo);
    // The enabled state is read at the moment of the tap, so a field disabled later stops opening
    // its picker without the handler being replaced.
    edit->SetOnClick([abrir = std::move(abrir), edit](QObject*) {
        if (edit->isEnabled())
            Ui::GuardEvent(abrir);
    });
    // The button's object name derives from the field's: "Cliente" gives "LimparCliente".
    AdicionarBotaoLimpar(edit, "Limpar" + name, std::move(limpar));
    return edit;
}

TCampoEscolha* TFiltroConsulta::Escolha(const QString& name, const QString& caption, const QStringList& itens) {
    Rotulo(caption);
    auto* campo = new TCampoEscolha(caption, itens, SecaoAtual());
    campo->setObjectName(name);
    campo->setHost(Host());
    Acomodar(campo, AlturaCampo);
    return campo;
}

std::pair<TCampoData*, TCampoData*> TFiltroConsulta::Periodo(const QString& inicio, const QString& fim,
                                                             const QString& caption) {
    Rotulo(caption);
    auto* linha = new TLayout(SecaoAtual());
    Acomodar(linha, AlturaCampo);
    // The row is 330 - 24 = 306 wide; less 36 for the "ate" label, each date field gets 135.
    const float metade = (Largura - 24 - 36) / 2;
    auto* dataInicio = new TCampoData(linha);
    dataInicio->setObjectName(inicio);
    dataInicio->setHost(Host());
    dataInicio->SetAlign(TAlignLayout::Left);
    dataInicio->SetWidth(metade);
    auto* ate = new TLabel(linha);
    ate->SetText("ate");
    ate->SetFontSize(14);
    ate->SetHorzTextAlign(TTextAlign::Center);
    ate->SetAlign(TAlignLayout::Left);
    ate->SetWidth(36);
    // 136 lies just past the first field's 135, which keeps the label to its right.
    ate->Position()->SetX(metade + 1);
    auto* dataFim = new TCampoData(linha);
    dataFim->setObjectName(fim);
    dataFim->setHost(Host());
    // The second date has no width of its own: it fills what the first field and the label leave.
    dataFim->SetAlign(TAlignLayout::Client);
    return {dataInicio, dataFim};
}

// No Rotulo call here, unlike the other builders, because the box carries the caption as its own
// text.
TCaixaMarcacao* TFiltroConsulta::Marcacao(const QString& name, const QString& caption) {
    auto* caixa = new TCaixaMarcacao(SecaoAtual());
    caixa->setObjectName(name);
    caixa->SetText(caption);
    Acomodar(caixa, 34);
    return caixa;
}
