// The ready-stock tab of the query window: its filter drawer and pickers, the query, and one tile per
// colour variant in ready stock that the representative may sell.

#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"
#include "library/fmx/Dotz.h"
#include "library/fmx/JSON.h"
#include "library/fmx/PageItems.h"
#include "library/fmx/SpeedButton.h"
#include "library/uDialogs.h"
#include "lookups/uEditBusca.h"
#include "lookups/uPesquisaMembros.h"
#include "lookups/uPesquisaProdutos.h"
#include "platform/db/Query.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/Text.h"
#include "queries/LogCategory.h"
#include "queries/uConsultaPedidos.h"
#include "queries/uFiltroConsulta.h"
#include "queries/uProntaEntregaItem.h"
#include "queries/uValoresConsulta.h"

#include <QRegularExpression>

using Consulta::TProntaEntregaItem;

// Builds the tile pages, their dots and the filter drawer inside the tab's first child, which must
// already exist. The colour, brand and line fields show text while their codes live in FPadroniz,
// FMarca and FLinha; the reference has no such member, and its edit text is what the query sends.
void TfrmConsulta::CriarFiltroProntaEntrega() {
    TControl* area = FTabProntaEntrega->Controls().first();
    FdotProntaEntrega = new TQKDotz(area);
    FdotProntaEntrega->setObjectName("dotProntaEntrega");
    FdotProntaEntrega->SetAlign(TAlignLayout::Bottom);
    FdotProntaEntrega->SetHeight(25);
    FdotProntaEntrega->setButtonSize(14);
    FdotProntaEntrega->SetVisible(false);
    FpgProntaEntregaItems = new TQKPageItems(area);
    FpgProntaEntregaItems->setObjectName("pgProntaEntregaItems");
    FpgProntaEntregaItems->SetAlign(TAlignLayout::Client);
    FpgProntaEntregaItems->setItemHeight(138);
    FpgProntaEntregaItems->setDots(FdotProntaEntrega);
    FpgProntaEntregaItems->SetVisible(false);
    // Only the tiles on the page keep their size-grid picture.
    FpgProntaEntregaItems->SetOnUnloadItem([](QObject* item) {
        if (auto* tile = qobject_cast<TProntaEntregaItem*>(item))
            tile->LiberarGrade();
    });

    FfiltroProntaEntrega = new TFiltroConsulta(area, "filtroProntaEntrega", MainLayout());
    TFiltroConsulta& f = *FfiltroProntaEntrega;
    FedtReferencia = f.Busca(
        "edtReferencia", "Referência",
        [this] {
            // The lookup is made once and kept, so its options are set again at each opening
            // instead of relying on what an earlier use left.
            if (!PesquisaReferencia)
                PesquisaReferencia = new TPesquisaReferencia(MainLayout(), {}, nullptr, CodigoLogado(), false);
            TPesquisaReferencia& pesquisa = *PesquisaReferencia;
            pesquisa.setCliente(nullptr);
            pesquisa.setSomenteEmLinha(false);
            pesquisa.setProntaEntrega(true);
            pesquisa.setSelecionado(FedtReferencia->Text());
            pesquisa.setOnOKClick([this](QObject*, const QString& referencia) {
                FecharPesquisa(PesquisaReferencia);
                EscolherReferenciaPronta(referencia);
            });
            pesquisa.setSQLPesquisa(&dmGlobal->sqlRefPesquisa);
            pesquisa.setLayout(MainLayout());
            pesquisa.Popup();
        },
        [this] { FedtReferencia->SetText({}); });
    // The clear button is found by a name built from the edit's own, and findChild returns null on
    // no match, so renaming the edit means changing this string too. The same holds for the other
    // three fields.
    FedtReferencia->findChild<TControl*>("LimparedtReferencia")->setObjectName("ClearEditButton1");
    FedtPadronizacao = f.Busca(
        "edtPadronizacao", "Padronização",
        [this] {
            if (FedtReferencia->Text().isEmpty()) {
                MessageBoxSys("É necessário informa uma referência antes de escolher a padronização.",
                              TMsgDlgType::mtWarning, mbOK);
                return;
            }
            // The reference goes in through the constructor, so this lookup is replaced at each
            // opening. deleteLater puts the old object's destruction off to the event loop, while
            // the member gets the new one at once.
            if (PesquisaPadronizacao)
                PesquisaPadronizacao->deleteLater();
            PesquisaPadronizacao = new TPesquisaPadronizacao(MainLayout(), FedtReferencia->Text(), {});
            TPesquisaPadronizacao& pesquisa = *PesquisaPadronizacao;
            pesquisa.setProntaEntrega(true);
            pesquisa.setOnOKClick([this](QObject*, const QString& codigo, const QString& texto) {
                FecharPesquisa(PesquisaPadronizacao);
                EscolherPadronizPronta(codigo, texto);
            });
            pesquisa.setSQLPesquisa(&dmGlobal->sqlPadronizPesquisa);
            pesquisa.setLayout(MainLayout());
            pesquisa.Popup();
        },
        [this] {
            FedtPadronizacao->SetText({});
            FPadroniz.clear();
        });
    FedtPadronizacao->findChild<TControl*>("LimparedtPadronizacao")->setObjectName("ClearEditButton2");
    FedtMarca = f.Busca(
        "edtMarca", "Marca",
        [this] {
            if (!PesquisaMarca)
                PesquisaMarca = new TPesquisaMarca(MainLayout());
            TPesquisaMarca& pesquisa = *PesquisaMarca;
            pesquisa.setOnOKClick([this](QObject*, const QString& codigo, const QString& texto) {
                FecharPesquisa(PesquisaMarca);
                FMarca = codigo;
                FedtMarca->SetText(texto);
            });
            pesquisa.setSQLPesquisa(&dmGlobal->sqlMarcaPesquisa);
            pesquisa.setLayout(MainLayout());
            pesquisa.Popup();
        },
        [this] {
            FedtMarca->SetText({});
            FMarca.clear();
        });
    FedtMarca->findChild<TControl*>("LimparedtMarca")->setObjectName("ClearEditButton3");
    FedtLinha = f.Busca(
        "edtLinha", "Linha",
        [this] {
            AbrirPesquisaLinha([this](const QString& codigo, const QString& texto) {
                FLinha = codigo;
                FedtLinha->SetText(texto);
            });
        },
        [this] {
            FedtLinha->SetText({});
            FLinha.clear();
        });
    FedtLinha->findChild<TControl*>("LimparedtLinha")->setObjectName("ClearEditButton4");
    f.btLimpar()->setObjectName("btProntaEntregaLimpar");
    f.btPesquisar()->setObjectName("btProntaEntregaPesquisar");
    f.btLimpar()->SetOnClick([this](QObject*) { Ui::GuardEvent([this] { btProntaEntregaLimparClick(); }); });
    f.btPesquisar()->SetOnClick(
        [this](QObject*) { Ui::GuardEvent([this] { btProntaEntregaPesquisarClick(); }); });
}

void TfrmConsulta::EscolherReferenciaPronta(const QString& referencia) {
    FedtReferencia->SetText(referencia);
    // A colour variant belongs to its reference.
    FedtPadronizacao->SetText({});
    FPadroniz.clear();
}

void TfrmConsulta::EscolherPadronizPronta(const QString& codigo, const QString& texto) {
    FPadroniz = codigo;
    FedtPadronizacao->SetText(texto);
}

// Empties the four edits and the three codes behind them; a code left set would go on filtering
// with nothing on screen to show it.
void TfrmConsulta::btProntaEntregaLimparClick() {
    for (TEditBusca* edit : {FedtReferencia, FedtPadronizacao, FedtMarca, FedtLinha})
        edit->SetText({});
    FPadroniz.clear();
    FLinha.clear();
    FMarca.clear();
}

// Refills from scratch the set of references the logged representative may sell as of the current
// date. If either data module is absent the set stays empty and ReferenciaValida rejects every
// reference.
void TfrmConsulta::ListarReferenciasProntaEntrega() {
    FReferenciasValidas.clear();
    // Set before the guard, so an empty result also counts as listed and ReferenciaValida does not
    // list again for each record.
    FReferenciasListadas = true;
    if (!dmGlobal || !dmSincronia)
        return;
    const bool apenasTabProntaEnt =
        dmGlobal->getConfiguracao("SARVELINKO", "CONSULTA_APENAS_TAB_PRONT_ENT", "N") == "S";
    TQuery& referencias = dmGlobal->sqlReferencias;
    dmGlobal->ListarReferenciaRepres(referencias, QDate::currentDate(), CodigoLogado(), false, true,
                                     apenasTabProntaEnt, QString(), true);
    for (referencias.First(); !referencias.Eof(); referencias.Next())
        FReferenciasValidas.insert(referencias.FieldByName("produto").AsString());
}

bool TfrmConsulta::ReferenciaValida(const QString& referencia) {
    if (!FReferenciasListadas)
        ListarReferenciasProntaEntrega();
    return FReferenciasValidas.contains(referencia);
}

// Runs only while this tab is the active one. Old tiles and the empty-list label go before the
// request, so no earlier result stays in view during the wait.
void TfrmConsulta::btProntaEntregaPesquisarClick() {
    if (FPaginas->ActiveTab() != FTabProntaEntrega)
        return;
    FlblProntaEntregaNenhum->SetVisible(false);
    FfiltroProntaEntrega->Mostrar(false);
    LimparProntaEntrega();
    ShowInterminatedDialog(MainLayout(), "Aguarde. Consultando Pronta Entrega.");
    // An unset filter travels as the word null instead of an empty value. With only brand 12
    // chosen the fields are ref=null, padroniz=null, marca=12, linha=null and agrupar=S.
    const auto nulo = [](const QString& valor) { return valor.isEmpty() ? QStringLiteral("null") : valor; };
    const QStringList campos{"ref=" + nulo(FedtReferencia->Text()), "padroniz=" + nulo(FPadroniz),
                             "marca=" + nulo(FMarca), "linha=" + nulo(FLinha), "agrupar=S"};
    Consultar(
        "prontaentrega/consultar", campos, [this](const QString& resposta) { ProntaEntregaExecute(resposta); },
        [this] { OnConsultaErro(); },
        [this] {
            HideInterminatedDialog();
            FlblProntaEntregaNenhum->SetVisible(true);
            MessageBoxSys(FalhaConsulta, TMsgDlgType::mtError, mbOK);
        });
    // The tiles keep only what the representative may sell today; the list is made while the
    // gateway answers.
    ListarReferenciasProntaEntrega();
}

// Pairs sizes with quantities by position, splitting both texts on runs of white space. "34 35 36"
// with "2 0" gives 34 with 2, 35 with 0, and 36 with no quantity read for it; quantities beyond
// the last size are ignored. Returns false at the first quantity that is not an integer, and saida
// then holds only the sizes before it, so the caller must discard it.
bool TfrmConsulta::GradeItem(const QString& numeracao, const QString& grade, TNumeracao& saida) {
    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    const QStringList tamanhos = numeracao.split(brancos, Qt::SkipEmptyParts);
    const QStringList quantidades = grade.split(brancos, Qt::SkipEmptyParts);
    saida.clear();
    for (int i = 0; i < tamanhos.size(); ++i) {
        TNumero numero;
        numero.Numero = tamanhos[i];
        if (i < quantidades.size()) {
            bool ok = false;
            numero.Quantidade = quantidades[i].toInt(&ok);
            if (!ok)
                return false;
        }
        saida << numero;
    }
    return true;
}

// The pages and the FProntaEntregaItens list must be emptied together: the list holds bare
// pointers, which would dangle once the tiles are freed.
void TfrmConsulta::LimparProntaEntrega() {
    // The tile pages own the tiles and free them.
    FpgProntaEntregaItems->Clear();
    FProntaEntregaItens.clear();
}

// Turns one record into a tile, or returns false and adds nothing. The cheap text checks come
// before the picture is loaded.
bool TfrmConsulta::AddProntaEntregaList(const TJSONObject& registro) {
    const QString produto = TextoJSON(registro, "PROD");
    const QString padroniz = TextoJSON(registro, "PADRON");
    const QString numeracao = TextoJSON(registro, "NUMERACAO");
    if (produto.isEmpty() || padroniz.isEmpty() || numeracao.isEmpty())
        return false;
    TNumeracao grade;
    // A broken quantity costs its own record only.
    if (!GradeItem(numeracao, TextoJSON(registro, "GRADE"), grade))
        return false;
    QByteArray imagem;
    dmGlobal->LoadThumbPad(produto, padroniz, imagem);
    // A variant needs a stored thumbnail, a reference on the sellable list and no block on its
    // colour. The tests stop at the first failure, so the block is looked up only for variants
    // that passed the other two.
    if (imagem.isEmpty() || !ReferenciaValida(produto) || dmGlobal->PadronizBloqueada(produto, padroniz))
        return false;
    auto* tile = new TProntaEntregaItem;
    tile->setObjectName("ProntaEntregaItem" + QString::number(FProntaEntregaItens.size()));
    FpgProntaEntregaItems->AddItem(tile);
    tile->FReferencia = produto;
    tile->FMarca = TextoJSON(registro, "DESCMARCA");
    tile->FCaixas = int(NumeroJSON(registro, "CAIXAS"));
    // The tile gets the colour's description here; the code in padroniz served only for the
    // thumbnail and the block check.
    tile->FPadroniz = TextoJSON(registro, "DESCPAD");
    tile->FDescRef = TextoJSON(registro, "DESCPROD");
    tile->setImage(QImage::fromData(imagem));
    tile->setNumeracao(grade);
    tile->setReadyPaint(true);
    tile->SetWidth(FpgProntaEntregaItems->Width());
    FProntaEntregaItens << tile;
    // The tile is already counted, hence the minus one: the third tile has its top at 2 times
    // Altura.
    tile->SetBounds(0, TProntaEntregaItem::Altura * float(FProntaEntregaItens.size() - 1), tile->Width(),
                    TProntaEntregaItem::Altura);
    return true;
}

void TfrmConsulta::ProntaEntregaExecute(const QString& resposta) {
    LimparProntaEntrega();
    HideInterminatedDialog();
    std::unique_ptr<TJSONArray> registros;
    try {
        // An empty answer is read as an empty array and ends in the empty-list label, while text
        // that does not parse throws and takes the failure path.
        registros = std::make_unique<TJSONArray>(resposta.isEmpty() ? QStringLiteral("[]") : resposta);
    } catch (const std::exception& e) {
        // Not an answer of this query (a refusal, an error page): the failure, not an empty list.
        qCWarning(lcQueries) << "Resposta da consulta de pronta entrega ilegível:" << e.what();
        ProntaEntregaFieldsVisible();
        FalhaTab(FlblProntaEntregaNenhum);
        return;
    }
    for (int i = 0; i < registros->length(); ++i)
        if (const TJSONObject* registro = registros->optJSONObject(i))
            AddProntaEntregaList(*registro);
    // Visibility follows the tiles made, not the records received: ten records that are all
    // rejected still show the empty-list label.
    const bool tiles = !FProntaEntregaItens.isEmpty();
    FlblProntaEntregaNenhum->SetVisible(!tiles);
    FpgProntaEntregaItems->SetVisible(tiles);
    FdotProntaEntrega->SetVisible(tiles);
    FpgProntaEntregaItems->setPageIndex(0);
    FpgProntaEntregaItems->CalculateItems();
    FdotProntaEntrega->setPages(FpgProntaEntregaItems->PageCount());
}

// Puts the tab in its empty state. It clears the pages but not FProntaEntregaItens, so
// LimparProntaEntrega has to run first, as it does in ProntaEntregaExecute.
void TfrmConsulta::ProntaEntregaFieldsVisible() {
    FpgProntaEntregaItems->Clear();
    FlblProntaEntregaNenhum->SetVisible(true);
    FlblProntaEntregaNenhum->raise();
    FpgProntaEntregaItems->SetVisible(false);
    FdotProntaEntrega->SetVisible(false);
}
