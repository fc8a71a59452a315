/*
 * Gives each printing test a filled database, a fake shell and a TdmImpressao to work with. SetUp
 * creates the global modules and the base records, and the insert helpers then add references,
 * padronizacao rows and orders through the same connection. Orders rely on the fixed keys of the
 * base records and on references inserted before them. DefinirLogo works on a second connection,
 * that of sqlGerenciador. TearDown takes the objects apart in the reverse order.
 */
#include "tests/printing/ImpressaoFixture.h"

#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "tests/support/ModuloGlobal.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QPainter>

namespace {

// Other code here repeats these keys: InserirPedido writes representative 7, price table 1,
// payment term 3 and client 1 into its orders, so a changed key must change there too.
const char* const Cadastros = R"(
INSERT INTO representante (codigo, nome, cnpj) VALUES (7, 'Ana Souza', '1');
INSERT INTO filial (id, nome, endereco, cnpj, numero, bairro, fone, inscricao, uf, cidade, cep)
  VALUES (1, 'Calçados Aurora Ltda', 'Rua das Flores', '12.345.678/0001-90', '100', 'Centro',
          '(54) 3222-0000', '123456789', 'RS', 'Caxias do Sul', '95000-000');
INSERT INTO clientegrupo (codigo, nome) VALUES ('G1', 'Varejo');
INSERT INTO cliente (codigo, codigofabrica, nome, lcred, datacadastro, cnpj, ie, fone, email, grupo, regiao)
  VALUES (1, 501, 'Loja São João ', 0, '2024-01-02', '11222333000181', 'ISENTO', '(51) 3333-4444',
          'compras@saojoao.com.br', 'G1', 'SUL');
INSERT INTO clienteendereco (rua, bairro, cidade, cep, tipo, numero, cliente, uf)
  VALUES ('Av. Brasil', 'Centro', 'Porto Alegre', '90000-000', '01', '9', 1, 'RS'),
         ('Rua Sete', 'Moinhos', 'Porto Alegre', '90570-000', '00', '77', 1, 'RS');
INSERT INTO tabelapreco (id, codigo, descricao, prontaentrega) VALUES (1, 'T1', 'Tabela Verão', 'N');
INSERT INTO prazopagamento (id, codigo, descricao, status, validacaoparcelas) VALUES (3, '30', '30/60', 'A', '');
)";

} // namespace

void ImpressaoFixture::SetUp() {
    FDM = std::make_unique<TdmSincronia>();
    // The global pointer only borrows the module; FDM owns it, and TearDown clears the pointer
    // before the module is destroyed.
    dmSincronia = FDM.get();
    FGlobal = ModuloGlobalComBanco(*FDM, "kq1f1.db");
    TConfig& config = FDM->FConfig;
    config.FTipoRepres = "R";
    config.FRepresentante.FCodigo = 7;
    config.FRepresentante.FNome = "Ana Souza";
    // The base records need the database that ModuloGlobalComBanco has just set up, since Banco()
    // goes through FGlobal.
    Banco().ExecScript(Cadastros);
    InserirReferencia("REF1", "33 34 35 36", "A", "Sapatilha Bella");
    InserirPadronizacao("REF1", "01", "Preto", QColor(200, 30, 30));
    FImpressao = std::make_unique<TdmImpressao>();
    auto shell = std::make_unique<TFakeShell>();
    // The plain pointer is taken before the move, because shell is empty afterwards.
    // DeviceServices then holds the object, so FShell is usable only until TearDown replaces it.
    FShell = shell.get();
    DeviceServices::SetShell(std::move(shell));
}

// FGlobal was built on a reference to FDM, so FDM goes last.
void ImpressaoFixture::TearDown() {
    DeviceServices::SetShell(nullptr);
    FImpressao.reset();
    FGlobal.reset();
    dmSincronia = nullptr;
    FDM.reset();
}

TConnection& ImpressaoFixture::Banco() {
    return FGlobal->sqlConn().Connection();
}

void ImpressaoFixture::Configurar(const QString& grupo, const QString& parametro, const QString& valor) {
    FGlobal->setConfiguracao(grupo, parametro, valor);
}

void ImpressaoFixture::InserirReferencia(const QString& ref, const QString& tamanhos, const QString& grade,
                                         const QString& nome) {
    // The sizes are separated by single blanks and must stand in order, as the first and last
    // become the range: "33 34 35 36" gives 33 to 36.
    const QStringList lista = tamanhos.split(' ');
    Banco().ExecSQL("INSERT INTO referencia (referencia, taminicial, tamfinal, tamanho, grade, nome, "
                    "buscargrpadraopedido, travargradepedido) VALUES (:ref, :ini, :fim, :tam, :grade, :nome, 0, 0)",
                    {{"ref", ref},
                     {"ini", lista.first()},
                     {"fim", lista.last()},
                     {"tam", tamanhos},
                     {"grade", grade},
                     {"nome", nome.isEmpty() ? "Modelo " + ref : nome}});
}

int ImpressaoFixture::InserirPadronizacao(const QString& ref, const QString& padroniz, const QString& descricao,
                                          const QColor& cor, const QByteArray& thumb) {
    // The next free code is the highest plus one, and coalesce makes it 1 in an empty table.
    const int codigo = Banco().ExecSQLScalar("SELECT coalesce(max(codigo), 0) + 1 FROM padronizacao").toInt();
    // A given thumb goes before the colour, and without either the column becomes NULL. The test
    // is isNull(), so an empty but non-null array also suppresses the colour and is stored as
    // NULL.
    const QByteArray bytes = !thumb.isNull() ? thumb : cor.isValid() ? PNG(cor) : QByteArray();
    Banco().ExecSQL("INSERT INTO padronizacao (codigo, ativo, descricao, produto, padroniz, personalizavel, thumb) "
                    "VALUES (:codigo, 1, :descricao, :ref, :padroniz, 0, :thumb)",
                    {{"codigo", codigo},
                     {"descricao", descricao},
                     {"ref", ref},
                     {"padroniz", padroniz},
                     {"thumb", bytes.isEmpty() ? QVariant() : QVariant(bytes)}});
    return codigo;
}

QByteArray ImpressaoFixture::PNG(const QColor& cor, int largura, int altura) {
    QImage imagem(largura, altura, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    pintor.setBrush(cor);
    pintor.setPen(Qt::NoPen);
    // The ellipse leaves a tenth of each side white: at a width of 100 it spans 10 to 90.
    pintor.drawEllipse(QRectF(largura * 0.1, altura * 0.1, largura * 0.8, altura * 0.8));
    // The painter must let go of the image before it is saved.
    pintor.end();
    QByteArray bytes;
    QBuffer destino(&bytes);
    destino.open(QIODevice::WriteOnly);
    imagem.save(&destino, "PNG");
    return bytes;
}

// Writes the order first, then its instalments, its items and each item's sizes, as the later rows
// carry the codes of the earlier ones. The order's own totals are stored as 0 and are not summed
// from the items. Returns the new order's code.
int ImpressaoFixture::InserirPedido(const TPedidoTeste& p) {
    TConnection& db = Banco();
    const int codigo = db.ExecSQLScalar("SELECT coalesce(max(codigo), 0) + 1 FROM pedido").toInt();
    db.ExecSQL("INSERT INTO pedido (codigo, numero, emissao, previsaoentrega, numerocliente, tipo, desconto, "
               "descontotabela, tipofrete, representante, tabelapreco, prazopagamento, cliente, quantidadetotal, "
               "valortotal, situacao) VALUES (:codigo, :numero, :emissao, :previsao, 'OC-9', '1', :desconto, "
               ":descontotabela, :frete, 7, 1, 3, 1, 0, 0, 'A')",
               {{"codigo", codigo},
                {"numero", p.Numero},
                {"emissao", QDate(2025, 1, 15)},
                {"previsao", QDate(2025, 2, 20)},
                {"desconto", p.Desconto},
                {"descontotabela", p.DescontoTabela},
                {"frete", p.TipoFrete}});
    // Two instalments, matching the 30/60 term of the base records.
    for (const int dias : {30, 60})
        db.ExecSQL("INSERT INTO pedidoparcelas (codigo, pedido, dias) VALUES "
                   "((SELECT coalesce(max(codigo), 0) + 1 FROM pedidoparcelas), :pedido, :dias)",
                   {{"pedido", codigo}, {"dias", dias}});
    for (const TItemTeste& item : p.Itens) {
        const int item_ = db.ExecSQLScalar("SELECT coalesce(max(codigo), 0) + 1 FROM pedidoitem").toInt();
        const int pad = FGlobal->CodigoPadronizacao(item.Referencia, item.Padronizacao);
        // Pairs of a single grade, without the multiplier, which is stored apart: quantities 1, 2,
        // 2, 1 give 6 whatever Mult is.
        int pares = 0;
        for (const int q : item.Quantidades)
            pares += q;
        // The one unit price fills both gross price columns, and the order's discounts are copied
        // to each item.
        db.ExecSQL("INSERT INTO pedidoitem (codigo, referencia, padronizacao, mult, pares, pedido, unitariobruto, "
                   "unitariobrutovkt, vrdesconto, pdesconto, descontopedido, descontotabelapedido, situacao, marca) "
                   "VALUES (:codigo, :ref, :pad, :mult, :pares, :pedido, :u, :u, :vd, :pd, :dp, :dt, 'B', :marca)",
                   {{"codigo", item_},
                    {"ref", item.Referencia},
                    {"pad", pad},
                    {"mult", item.Mult},
                    {"pares", pares},
                    {"pedido", codigo},
                    {"u", item.Unitario},
                    {"vd", item.VrDesconto},
                    {"pd", item.PDesconto},
                    {"dp", p.Desconto},
                    {"dt", p.DescontoTabela},
                    {"marca", item.Marca}});
        // The sizes come from the stored reference, so it has to be inserted before the order.
        const QStringList tamanhos =
            db.ExecSQLScalar("SELECT tamanho FROM referencia WHERE referencia = :ref", {{"ref", item.Referencia}})
                .toString()
                .split(' ');
        // Quantities pair with sizes by position: for "33 34 35 36" the first belongs to 33. The
        // shorter list ends the loop, and a quantity of 0 still gets its row.
        for (int k = 0; k < item.Quantidades.size() && k < tamanhos.size(); ++k)
            db.ExecSQL("INSERT INTO pedidoitemgrade (codigo, pedidoitem, numero, quantidade) VALUES "
                       "((SELECT coalesce(max(codigo), 0) + 1 FROM pedidoitemgrade), :item, :numero, :q)",
                       {{"item", item_}, {"numero", tamanhos[k]}, {"q", item.Quantidades[k]}});
    }
    return codigo;
}

// The items are equal copies of the model and the order's other fields keep their defaults; a
// count of 0 gives an order without items.
TPedidoTeste ImpressaoFixture::PedidoDe(int itens, const TItemTeste& modelo) {
    TPedidoTeste pedido;
    for (int i = 0; i < itens; ++i)
        pedido.Itens << modelo;
    return pedido;
}

void ImpressaoFixture::DefinirLogo(const QByteArray& png) {
    TConnection& gerenciador = FGlobal->sqlGerenciador().Connection();
    // The row names the same representative 7 and the same database file as SetUp.
    gerenciador.ExecSQL("INSERT INTO fabrica (codigo, fabrica, codrepresfabrica, siglarepresfabrica, tipo, logo, "
                        "caminhobanco, inativo, representante) VALUES (1, 1, 7, 'AS', 'R', :logo, 'kq1f1.db', 0, 7)",
                        {{"logo", png}});
    // The query is opened after the insert so that its result can hold the new row with the logo.
    FGlobal->sqlFabricas.SetConnection(&gerenciador);
    FGlobal->sqlFabricas.ParamByName("repres", 7).Open();
}
