/*
 * Builds and takes down the world a gallery test runs in: data modules over a fresh database, a
 * base company, and a fake summary that records its calls. A test inserts lines and references
 * first and then opens the gallery, which lists those references and takes over an order. The
 * globals dmSincronia and frmGaleria and the registered summary point at objects of the fixture,
 * so teardown releases the screen before the modules and the fake behind it.
 */
#include "tests/sales/GaleriaFixture.h"

#include "data/uPedido.h"
#include "library/uFuncoesTela.h"
#include "library/uPadrao.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "tests/support/Mensagens.h"
#include "tests/support/ModuloGlobal.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>

// ---- The recording summary

void TResumoFalso::AddItem(TListaCompraItem* Item) {
    // Only the pointer is kept; the fake never deletes a card.
    Cartoes.append(Item);
    Chamadas << "AddItem";
}

void TResumoFalso::RemoveItem(int Index) {
    // An index out of range leaves the cards alone, but the call is still recorded with the index
    // as given.
    if (Index >= 0 && Index < Cartoes.size())
        Cartoes.removeAt(Index);
    Chamadas << QString("RemoveItem %1").arg(Index);
}

void TResumoFalso::setLista(TListaCompra* Value) {
    Lista = Value;
    Chamadas << "setLista";
}

void TResumoFalso::ReprocessarUnitarios() {
    Chamadas << "ReprocessarUnitarios";
}

void TResumoFalso::PesquisarTabelaPreco(TControl*) {
    Chamadas << "PesquisarTabelaPreco";
}

void TResumoFalso::PesquisarPrazoPagamento(TControl*) {
    Chamadas << "PesquisarPrazoPagamento";
}

void TResumoFalso::PesquisarOutrosPrazos(TControl*) {
    Chamadas << "PesquisarOutrosPrazos";
}

void TResumoFalso::AbrirParcelas() {
    Chamadas << "AbrirParcelas";
}

void TResumoFalso::Mostrar() {
    Chamadas << "Mostrar";
}

// ---- Fixture

namespace {

// Customer 1 lives in São Paulo (region 3, South-east). Price table 1 holds term 3 with a
// 10 % surcharge; representative 7 is logged in.
const char* const Base = R"(
INSERT INTO marca (codigo, descricao) VALUES ('M1', 'Marca Um');
INSERT INTO cliente (codigo, codigofabrica, nome, lcred, datacadastro, cnpj, regiao)
  VALUES (1, 501, 'Calçados Aurora', 0, '2024-01-01', '11222333000181', '1');
INSERT INTO clienteendereco (cliente, tipo, uf, cidade) VALUES (1, '00', 'SP', 'São Paulo');
INSERT INTO tabelapreco (id, codigo, descricao, bloqueada, vigenciainicio, vigenciafim)
  VALUES (1, 'T1', 'Tabela Varejo', 0, '2000-01-01', '2999-12-31');
INSERT INTO prazopagamento (id, codigo, descricao, status, validacaoparcelas) VALUES (3, '30', '30/60 dias', 'A', 'N');
INSERT INTO tabelaprazo (codigo, tabelapreco, prazopagamento, percacrescimo) VALUES (1, 1, 3, 10);
)";

} // namespace

// The buffer writes straight into the byte array, so the picture never touches the disk and can be
// bound to a query as it is.
QByteArray FiguraPNG(const QColor& cor, QSize tamanho) {
    QImage figura(tamanho, QImage::Format_RGB32);
    figura.fill(cor);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    figura.save(&buffer, "PNG");
    return bytes;
}

void GaleriaFixture::SetUp() {
    TfrmPadrao::ClosePause = 0;
    // This module comes first because the global module is built on it, and Banco() works only
    // once FGlobal is set.
    FDM = std::make_unique<TdmSincronia>();
    dmSincronia = FDM.get();
    FGlobal = ModuloGlobalComBanco(*FDM, "galeria.db");
    Banco().ExecScript(Base);
    FDM->FConfig.FTipoRepres = "R";
    FDM->FConfig.FRepresentante.FCodigo = 7;
    FResumoDono = std::make_unique<TResumoFalso>();
    FResumo = FResumoDono.get();
    // Both getters hand out the same fake and the last function does nothing, so the fixture stays
    // the owner. They capture this, so the registration must not outlive the fixture.
    RegistrarResumoPedido({[this] { return static_cast<TResumoPedido*>(FResumo); },
                           [this] { return static_cast<TResumoPedido*>(FResumo); }, [] {}});
}

void GaleriaFixture::TearDown() {
    FecharMensagens();
    // FGaleria is a QPointer, so it is null when the gallery has already been destroyed, and
    // deleting null does nothing.
    delete FGaleria.data();
    // Objects waiting on deleteLater are destroyed now, while the data modules and the summary
    // still exist.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The registration goes before the fake it hands out is freed.
    RegistrarResumoPedido({});
    TelasGaleria() = TTelasGaleria();
    FResumoDono.reset();
    // Released in the reverse order of SetUp: the global module was built on FDM, so it goes
    // first.
    FGlobal.reset();
    dmSincronia = nullptr;
    FDM.reset();
}

TConnection& GaleriaFixture::Banco() {
    return FGlobal->sqlConn().Connection();
}

void GaleriaFixture::Exec(const QString& sql) {
    Banco().ExecScript(sql);
}

void GaleriaFixture::Configurar(const QString& grupo, const QString& chave, const QString& valor) {
    FGlobal->setConfiguracao(grupo, chave, valor);
}

void GaleriaFixture::InserirLinha(const QString& codigo, const QString& descricao) {
    Banco().ExecSQL("INSERT INTO linha (codigo, descricao) VALUES (:c, :d)",
                    {{"c", codigo}, {"d", descricao}});
}

void GaleriaFixture::InserirReferencia(const QString& ref, const QString& linha, int variantes,
                                       const QString& nome) {
    Banco().ExecSQL(
        "INSERT INTO referencia (referencia, marca, linha, bloqueado, emlinha, taminicial, tamfinal, "
        "tamanho, descricao, nome, grade, cxcolet) VALUES (:ref, 'M1', :linha, 0, 'S', '33', '40', "
        "'33 34 35 36 37 38 39 40', :descricao, :nome, '01', '12')",
        {{"ref", ref},
         {"linha", linha},
         {"descricao", "Descrição de " + ref},
         {"nome", nome.isEmpty() ? "Modelo " + ref : nome}});
    // Variant codes continue from the highest in the table, and an empty table counts as 0. After
    // a first reference with three variants (1 to 3), the next one starts at 4.
    const int base = Banco().ExecSQLScalar("SELECT COALESCE(MAX(codigo), 0) FROM padronizacao").toInt();
    for (int i = 1; i <= variantes; ++i) {
        // Steps of 37 degrees set neighbouring variants well apart: variant 1 has hue 37, and
        // variant 10 wraps from 370 to 10. No hue repeats within 360 variants.
        const QColor cor = QColor::fromHsv((i * 37) % 360, 160, 220);
        // The name :thumb appears twice but is bound once, so both thumbnail columns hold the same
        // small picture, while imagem gets the 400 by 300 one.
        Banco().ExecSQL(
            "INSERT INTO padronizacao (codigo, ativo, descricao, produto, imagem, bloqueio, padroniz, "
            "thumb, thumb_med, semimagem, personalizavel) VALUES (:codigo, 1, :descricao, :produto, "
            ":imagem, 'N', :padroniz, :thumb, :thumb, 0, 0)",
            {{"codigo", base + i},
             {"descricao", QString("Cor %1").arg(i, 2, 10, QChar('0'))},
             {"produto", ref},
             {"imagem", FiguraPNG(cor, {400, 300})},
             {"padroniz", QString("%1").arg(i, 2, 10, QChar('0'))},
             {"thumb", FiguraPNG(cor)}});
    }
    Banco().ExecSQL("INSERT INTO tabelaprecoprods (codtabpreco, referencia, preco, prodcli, prontaentrega) "
                    "VALUES (1, :ref, 100, '', 'N')",
                    {{"ref", ref}});
}

void GaleriaFixture::ListarReferencias() {
    TQuery& refs = FGlobal->sqlReferencias;
    refs.SetConnection(&Banco());
    // The inner join leaves out a reference without variants, so one inserted with variantes 0
    // never shows. The left joins keep a reference whose line or brand has no row, with a null
    // description. Ordering by rowid lists the references as they were inserted.
    refs.SetSQL(
        "SELECT r.referencia AS produto, COUNT(p.codigo) AS padronizacoes, r.linha, "
        "l.descricao AS linha_descricao, r.grupo, '' AS grupo_descricao, r.colecao, "
        "'' AS colecao_descricao, r.marca AS codigomarca, m.descricao AS marca, r.cxcolet, r.descricao, "
        "r.nome, r.taminicial, r.tamfinal, r.buscargrpadraopedido, r.travargradepedido "
        "FROM referencia r INNER JOIN padronizacao p ON p.produto = r.referencia "
        "LEFT JOIN linha l ON l.codigo = r.linha LEFT JOIN marca m ON m.codigo = r.marca "
        "GROUP BY r.referencia ORDER BY r.rowid");
    refs.Open();
}

// Without comTabela the order has its customer but neither price table nor term. Term 3 goes with
// table 1 through the tabelaprazo row of the base data.
TfrmGaleria* GaleriaFixture::AbrirGaleria(TTipoGaleria tipo, bool comTabela, QSize tamanho) {
    auto pedido = std::make_unique<TPedido>(FDM.get());
    pedido->FCliente->Load(1);
    if (comTabela) {
        pedido->FTabelaPreco->setCodigo(1);
        pedido->FPrazoPagamento->setCodigo(3);
    }
    return AbrirGaleria(tipo, std::move(pedido), tamanho);
}

TfrmGaleria* GaleriaFixture::AbrirGaleria(TTipoGaleria tipo, std::unique_ptr<TPedido> pedido, QSize tamanho) {
    // The list is queried here, before the gallery exists, so a test must insert its references
    // before it opens the gallery.
    ListarReferencias();
    auto* galeria = new TfrmGaleria;
    FGaleria = galeria;
    frmGaleria = galeria;
    galeria->SetDisplayScale(1);
    galeria->SetTipo(tipo);
    // The order now belongs to the gallery; tests reach it through Pedido().
    galeria->setPedido(std::move(pedido));
    galeria->SetClientSize(tamanho.width(), tamanho.height());
    galeria->show();
    // The events raised by showing are handled before the test gets the gallery.
    QApplication::processEvents();
    return galeria;
}

// Needs an open gallery, since FGaleria is dereferenced without a check.
TPedido& GaleriaFixture::Pedido() {
    return *FGaleria->Pedido();
}

// At least one round of events runs before the count is looked at, so requests made by a pending
// paint are seen. The five seconds are checked between rounds, so a slow round can overrun them.
bool GaleriaFixture::AssentarMiniaturas() {
    QElapsedTimer relogio;
    relogio.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        // A paint may ask for more: settled once a further round asks for none.
        if (FGaleria->MiniaturasPendentes() == 0) {
            QApplication::processEvents();
            if (FGaleria->MiniaturasPendentes() == 0)
                return true;
        }
    } while (relogio.elapsed() < 5000);
    return false;
}

QStringList GaleriaFixture::Mensagens() {
    return FecharMensagens();
}

bool GaleriaFixture::Responder(const QString& inicio, const QString& botao) {
    return ResponderMensagem(inicio, botao);
}
