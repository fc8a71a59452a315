// Import of a generated catalogue of realistic size (50,000 customers with addresses and contacts,
// 5,000 references, 30,000 variants, 200,000 price rows) through the importers, beside a bare
// loop of prepared inserts of the same rows in one transaction. Each iteration runs both, in
// turn, on fresh copies of one empty company database; the figures are the time of each, their
// ratio and the peak memory each adds over what the process held before it.

#include "data/uImportacaoValores.h"
#include "data/uProgressoImportacao.h"
#include "data/udmGlobal.h"
#include "library/fmx/JSON.h"
#include "platform/db/DBConnection.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Importacao;

namespace {

// Generates the catalogue as JSON text, parses it once into a shared TDocumento, and feeds that
// same parsed document to two writers: Importadores, which goes through TdmGlobal, and
// LoopPreparado, which binds the values itself. ImportCatalogo prepares the empty database, hands
// each writer its own copy and collects time and memory around each call. The generators depend on
// one another through codes: variants and price rows name references as REF plus a number, and
// price rows name variants by a three-digit code, so the numbering has to stay in step across
// them. Variants must also be written before prices, because LoopPreparado looks them up.
constexpr int Clientes = 50000;
constexpr int Referencias = 5000;
// Used both to number the variants and to pick the variant a price row names, so the two stay
// consistent when it changes: 5,000 references times 6 give the 30,000 variants.
constexpr int VariantesPorReferencia = 6;
constexpr int Tabelas = 40; // each with one price row per reference: 200,000 rows

// Builds one customer with a varying number of children: a second address when i is divisible by 3
// and a second contact when i is odd. So i = 3 has two of each, i = 4 one of each. Over 50,000
// customers that makes 66,667 addresses and 75,000 contacts.
QString Cliente(int i) {
    QStringList enderecos, contatos;
    for (int e = 0; e < 1 + (i % 3 == 0); ++e)
        enderecos << QString(
                         R"({"RUA_EN":"Rua %1","BAIRRO_EN":"Centro","CIDADE_EN":"Cidade %2","CEP_EN":"93%1",
            "TIPO_EN":"0%3","NUMERO_EN":"%4","COMPL_EN":"","UF_EN":"RS","PAIS_EN":"1058"})")
                         .arg(i)
                         .arg(i % 400)
                         .arg(e)
                         .arg(e + 10);
    for (int c = 0; c < 1 + (i % 2); ++c)
        contatos << QString(R"({"DEPARTAMENTO":"Compras","EMAIL":"c%1@loja.com.br","CONTATO":"Contato %2",
            "TELEFONE":"5133330000","ENVIARNF":"S","REDESOCIAL":"1","PERFIL":"@loja%1"})")
                        .arg(i)
                        .arg(c);
    // The two lists go in through a single two-argument arg call, which replaces %2 and %3 in one
    // pass, so a percent sign inside the addresses could not be taken for a placeholder.
    return QString(R"({"COD_CL":"%1","NOME_CL":"Calçados Cliente %1 Ltda","PREPOS_CL":"","TPFRETE_CL":"C",
        "DTCADAST_CL":"01/02/2020","FANTAS_CL":"Loja %1","DTFUND_CL":"15/06/1998","MARCA_CL":"M1",
        "INSC_CL":"1234567890","CGC_CL":"11222333000181","REGIME_TRIBUTARIO_CL":"1","FAX_CL":"","TIPO_CL":"T1",
        "GRUPO_CL":"G1","INSCSUF_CL":"","DTVALID_SUFRAMA_CL":"","HPAGE_CL":"","EMAIL_CL":"loja%1@loja.com.br",
        "OBSREPRES_CL":"","BLOQ_CL":"N","REGIAO_CL":"SUL","REPRES_CLIENTE":15,"FONE_CL":"5133334444",
        "CELULAR_CL":"51999990000","ENDERECOS":[%2],"CONTATOS":[%3]})")
        .arg(i + 1)
        .arg(enderecos.join(','), contatos.join(','));
}

// The code REF plus r, with r from 0, is the key that Variante and Preco repeat for the same r.
QString Referencia(int r) {
    return QString(R"({"COD_PR":"REF%1","MARCA_PR":"M1","UN_PR":"PR","CXCOLET_PR":"12","LINHA_PR":"L1",
        "BLOQUEIO_PR":"0","EMLINHA_PR":"S","TAM_INI_PR":"33","TAM_FIM_PR":"40","TAMANHO_PR":"33/40","GRADE_PR":"G1",
        "GRUPO_PR":"GR1","COLECAO_PR":"V25","TEXT_PR":"Sandália de couro","GPADRAO_PR":"1 2 3 3 2 1","NOME_PR":"Modelo %1",
        "BUSCAR_GPADRAO_PEDIDO_PR":"0","TRAVAR_GRADE_PEDIDO_PR":"0","REMOVED_PR":0})")
        .arg(r);
}

// IDs run without gaps from 1 to 30,000: r = 2, v = 3 gives 2 * 6 + 3 + 1 = 16. The code is v
// padded to three digits, here 003, and is unique only within its reference.
QString Variante(int r, int v) {
    return QString(R"({"ID":%1,"PROD_PA":"REF%2","COD_PA":"%3","DESC_PA":"Cor %3","ATIVO_PA":1,
        "PERSONALIZAVEL_PA":0,"PERSONALIZACOES_PA":[],"CRC_PA":"0a0b0c0d","IMG_PRINCIPAL_PROD_PA":0,
        "BLOQUEIO_PA":"N","APENAS_INFO":"N"})")
        .arg(r * VariantesPorReferencia + v + 1)
        .arg(r)
        .arg(v, 3, 10, QChar('0'));
}

// IDs continue from one table to the next: t = 1, r = 0 gives 5,001, and the last row, t = 39, r =
// 4,999, gives 200,000. Even references leave the variant empty, odd ones name variant r % 6, so r
// = 7 names 001. That remainder is below 6, so the variant exists for each odd reference. Both
// paths of the variant look-up are thereby exercised, half the rows each.
QString Preco(int t, int r) {
    return QString(R"({"ID_TP":"%1","PADRON_TP":"%2","PDESCTO_TP":"0","PRECO_TP":"%3","VRDESCTO_MAX_TP":"0",
        "PCOMIS_TP":"5","VRCOMIS_TP":"0","VRABATIMENTO_TP":"0","PRECO_MIN_TP":"0","PRECO_MAX_TP":"0",
        "PROD_TP":"REF%4","TPCOMIS_TP":"P","PRODCLI_TP":"","BLOQUEIO_TP":"N","PDESCTO_PROM_PROD_TP":"0",
        "PRECO_SUGERIDO_TP":"199.90","VRDESCTO_AVISTA_TP":"0","MARCA_TP":"M1","PRONTAENTREGA_TP":"N"})")
        .arg(t * Referencias + r + 1)
        .arg(r % 2 == 0 ? QString() : QString("%1").arg(r % VariantesPorReferencia, 3, 10, QChar('0')))
        .arg(79.9 + r % 50)
        .arg(r);
}

// One price table with a row for each reference, all nested in PRODUTOS_TP, so a single table
// object carries 5,000 price objects.
QString TabelaPreco(int t) {
    QStringList precos;
    for (int r = 0; r < Referencias; ++r)
        precos << Preco(t, r);
    return QString(R"({"ID_TP":"%1","COD_TP":"T%1","DESC_TP":"Tabela %1","PDESCTO_PROM_TP":"0",
        "ALTERAR_COMIS_TP":false,"VIGENCIA_INI_TP":"01/01/2025","VIGENCIA_FIM_TP":"31/12/2025",
        "ABAT_COMIS_PROP_DESCTO_TP":false,"ABAT_COMIS_PROP_DESCTO_PREP_TP":false,"PERC_DESCTO_ABAT_COMIS_TP":"0",
        "TODOS_REPRES_TP":true,"TODOS_CLIENTES_TP":true,"STATUS_TP":"L","PRONTA_ENTREGA_TP":false,
        "PRODUTOS_TP":[%2],"PRODUTOS_PRAZOS_TP":[],"REGIOES_TP":[],"DESCONTOS_TP":[],"CLIENTES_TP":[],
        "REPRESENTANTES_TP":[]})")
        .arg(t + 1)
        .arg(precos.join(','));
}

// Calls item with 0 to n - 1 and joins the returned objects into one JSON array; n = 0 yields an
// empty array.
template <class F> QString Array(int n, F item) {
    QStringList itens;
    itens.reserve(n);
    for (int i = 0; i < n; ++i)
        itens << item(i);
    return '[' + itens.join(',') + ']';
}

// Looks a member up in every object once: the JSON model builds its name index of a large object
// on the first look-up, which would otherwise be charged to whichever of the two runs came first.
void Aquecer(const TJSONArray& array) {
    for (int i = 0; i < array.length(); ++i) {
        const TJSONObject& objeto = *array.getJSONObject(i);
        for (const QString& nome : objeto.keys()) {
            // The result is dropped on purpose: the look-up itself is what builds the index.
            objeto.has(nome);
            // Goes down only into arrays whose first element is an object. The length test comes
            // first, so empty lists such as PERSONALIZACOES_PA are passed over without touching an
            // element 0.
            if (const TJSONArray* filhos = objeto.optJSONArray(nome))
                if (filhos->length() > 0 && filhos->optJSONObject(0))
                    Aquecer(*filhos);
        }
    }
}

// The update document, parsed once: the arrays the importers read.
struct TDocumento {
    std::unique_ptr<TJSONArray> clientes, produtos, padronizacoes, tabelas;
    // Number of rows the document stands for over all tables, reported as a counter; it takes no
    // part in the import.
    qint64 linhas = 0;
};

// Built on the first call and kept for the rest of the program. ImportCatalogo calls it before
// starting any clock, so generating, parsing and warming are charged to neither writer; later
// calls just return the reference.
const TDocumento& Documento() {
    static const TDocumento documento = [] {
        TDocumento d;
        d.clientes = std::make_unique<TJSONArray>(Array(Clientes, Cliente));
        d.produtos = std::make_unique<TJSONArray>(Array(Referencias, Referencia));
        // Splits one running index into reference and variant: i = 16 gives reference 16 / 6 = 2
        // and variant 16 % 6 = 4.
        d.padronizacoes = std::make_unique<TJSONArray>(Array(Referencias * VariantesPorReferencia, [](int i) {
            return Variante(i / VariantesPorReferencia, i % VariantesPorReferencia);
        }));
        d.tabelas = std::make_unique<TJSONArray>(Array(Tabelas, TabelaPreco));
        // Addresses and contacts vary by customer, so they are counted from the parsed document:
        // 50,000 + 66,667 + 75,000 = 191,667 rows.
        for (int i = 0; i < d.clientes->length(); ++i)
            d.linhas += 1 + d.clientes->getJSONObject(i)->getJSONArray("ENDERECOS")->length() +
                        d.clientes->getJSONObject(i)->getJSONArray("CONTATOS")->length();
        // The rest follows from the constants: 5,000 * 7 = 35,000 references and variants, and 40
        // * 5,001 = 200,040 tables and prices, which brings the total to 426,707.
        d.linhas += Referencias * (1 + VariantesPorReferencia) + Tabelas * (1 + Referencias);
        for (const TJSONArray* array :
             {d.clientes.get(), d.produtos.get(), d.padronizacoes.get(), d.tabelas.get()})
            Aquecer(*array);
        return d;
    }();
    return documento;
}

// Peak resident memory since the last reset, over the resident memory at the reset, in MB.
class TPicoMemoria {
public:
    // Writing 5 to clear_refs makes Linux set the peak, VmHWM, back to the current resident size.
    // The base is read after that, so both start level. If the file cannot be opened the peak is
    // not reset, and MB() then includes whatever the process reached earlier.
    TPicoMemoria() {
        QFile limpar("/proc/self/clear_refs");
        if (limpar.open(QIODevice::WriteOnly))
            limpar.write("5");
        FBase = Ler("VmRSS:");
    }
    // The kernel gives both values in kB, hence the division by 1,024. Call it while the object's
    // measured work is the latest thing done, as the peak keeps rising with later work.
    double MB() const { return (Ler("VmHWM:") - FBase) / 1024.0; }

private:
    // Finds the line starting with the label and takes the first word after it: "VmRSS:   12345
    // kB" gives 12345. Returns 0 when no line matches, which includes a status file that could not
    // be read.
    static qint64 Ler(const char* campo) {
        QFile status("/proc/self/status");
        status.open(QIODevice::ReadOnly);
        for (const QByteArray& linha : status.readAll().split('\n'))
            if (linha.startsWith(campo))
                return linha.mid(qstrlen(campo)).trimmed().split(' ').first().toLongLong();
        return 0;
    }
    qint64 FBase = 0;
};

// Runs the importers in the order LoopPreparado fills its tables: references, variants, customers,
// price tables. The TdmGlobal is local, so opening the database and destroying the object both
// fall inside the time measured by the caller.
void Importadores(const QString& pasta, const QString& arquivo) {
    TdmGlobal global({}, pasta);
    global.setBanco(arquivo);
    global.sqlConn().Open();
    const TDocumento& d = Documento();
    global.ImportarReferencias(*d.produtos, true);
    global.ImportarPadronizacao(*d.padronizacoes, true);
    global.ImportarCliente(*d.clientes, true);
    global.ImportarTabelaPrecos(*d.tabelas, true);
}

// Converts to UTF-8 and binds at a position counted from 1. SQLiteCpp's bind copies a std::string,
// so the temporary may die at the end of the line.
void Bind(SQLite::Statement& s, int i, const QString& texto) {
    s.bind(i, texto.toStdString());
}

// The reference: the same rows read with the same conversions, bound by position to one prepared
// insert per table, all in one transaction, with no look-up of existing rows.
void LoopPreparado(const QString& caminho) {
    // Opened without the create flag, so a missing copy throws instead of leaving the loop to work
    // on a new, empty file.
    SQLite::Database db(caminho.toStdString(), SQLite::OPEN_READWRITE);
    db.exec("PRAGMA synchronous = OFF; PRAGMA foreign_keys = ON; BEGIN");
    const TDocumento& d = Documento();
    SQLite::Statement referencia(
        db, "INSERT INTO referencia (referencia, unitario, marca, un, cxcolet, linha, bloqueado, emlinha, "
            "taminicial, "
            "tamfinal, tamanho, grade, grupo, colecao, descricao, gradepadrao, nome, buscargrpadraopedido, "
            "travargradepedido) VALUES (?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Same order as the column list of the insert, leaving out unitario, which is the literal 0
    // there. Moving a column means moving its entry here.
    const char* membrosReferencia[] = {"COD_PR",
                                       "MARCA_PR",
                                       "UN_PR",
                                       "CXCOLET_PR",
                                       "LINHA_PR",
                                       "BLOQUEIO_PR",
                                       "EMLINHA_PR",
                                       "TAM_INI_PR",
                                       "TAM_FIM_PR",
                                       "TAMANHO_PR",
                                       "GRADE_PR",
                                       "GRUPO_PR",
                                       "COLECAO_PR",
                                       "TEXT_PR",
                                       "GPADRAO_PR",
                                       "NOME_PR",
                                       "BUSCAR_GPADRAO_PEDIDO_PR",
                                       "TRAVAR_GRADE_PEDIDO_PR"};
    for (int i = 0; i < d.produtos->length(); ++i) {
        const TJSONObject& r = *d.produtos->getJSONObject(i);
        // 18 is the length of the array and the number of placeholders; the three must change
        // together. Entry 0 goes to parameter 1.
        for (int c = 0; c < 18; ++c)
            Bind(referencia, c + 1, Texto(r, membrosReferencia[c]));
        referencia.exec();
        // A stepped statement has to be reset before SQLite accepts new bindings. The old values
        // survive the reset, so each row binds all its parameters again.
        referencia.reset();
    }
    SQLite::Statement variante(db,
                               "INSERT INTO padronizacao (codigo, descricao, produto, ativo, personalizavel, "
                               "personalizacoes, crc, imgprincipalprod, bloqueio, padroniz) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < d.padronizacoes->length(); ++i) {
        const TJSONObject& r = *d.padronizacoes->getJSONObject(i);
        variante.bind(1, r.getInt("ID"));
        Bind(variante, 2, Texto(r, "DESC_PA"));
        Bind(variante, 3, Texto(r, "PROD_PA"));
        variante.bind(4, r.getInt("ATIVO_PA"));
        variante.bind(5, r.getInt("PERSONALIZAVEL_PA"));
        Bind(variante, 6, ArrayTexto(r, "PERSONALIZACOES_PA"));
        Bind(variante, 7, Texto(r, "CRC_PA"));
        variante.bind(8, r.getInt("IMG_PRINCIPAL_PROD_PA"));
        Bind(variante, 9, Texto(r, "BLOQUEIO_PA"));
        // COD_PA goes to padroniz, while the numeric ID went to codigo. The price section later
        // searches by produto and padroniz to get that codigo back.
        Bind(variante, 10, Texto(r, "COD_PA"));
        variante.exec();
        variante.reset();
    }
    SQLite::Statement cliente(db,
                              "INSERT INTO cliente (codigofabrica, preposto, lcred, situacao, nome, "
                              "tipofrete, datacadastro, fantasia, "
                              "datafundacao, marca, ie, cnpj, regimetributario, fax, tipo, grupo, "
                              "suframainscricao, suframavalidade, "
                              "homepage, email, obsrepres, bloqueado, regiao, representante, fone, bloq, "
                              "celular) VALUES (?, NULL, 0, "
                              "'R', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    SQLite::Statement endereco(
        db, "INSERT INTO clienteendereco (rua, bairro, cidade, cep, tipo, numero, complemento, "
            "cliente, uf, pais) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    SQLite::Statement contato(db, "INSERT INTO clientecontato (departamento, email, contato, fone, enviarnf, "
                                  "redesocial, perfil, cliente) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < d.clientes->length(); ++i) {
        const TJSONObject& r = *d.clientes->getJSONObject(i);
        // Counts placeholders, not columns: preposto, lcred and situacao are literals in the
        // insert, so nome is the fifth column but parameter 2. The blocks below have to follow the
        // column order and end at parameter 24.
        int c = 1;
        Bind(cliente, c++, Texto(r, "COD_CL"));
        for (const char* m : {"NOME_CL", "TPFRETE_CL"})
            Bind(cliente, c++, Texto(r, m));
        // Dates go through Data instead of Texto, which is why the run of plain text members is
        // interrupted here and twice more below.
        Bind(cliente, c++, Data(r, "DTCADAST_CL"));
        Bind(cliente, c++, Texto(r, "FANTAS_CL"));
        Bind(cliente, c++, Data(r, "DTFUND_CL"));
        for (const char* m : {"MARCA_CL", "INSC_CL", "CGC_CL", "REGIME_TRIBUTARIO_CL", "FAX_CL", "TIPO_CL",
                              "GRUPO_CL", "INSCSUF_CL"})
            Bind(cliente, c++, Texto(r, m));
        Bind(cliente, c++, Data(r, "DTVALID_SUFRAMA_CL"));
        for (const char* m : {"HPAGE_CL", "EMAIL_CL", "OBSREPRES_CL"})
            Bind(cliente, c++, Texto(r, m));
        // BLOQ_CL is stored twice: converted by FlagSN into bloqueado here, and as its original
        // text into bloq further down.
        cliente.bind(c++, FlagSN(r, "BLOQ_CL"));
        Bind(cliente, c++, Texto(r, "REGIAO_CL"));
        cliente.bind(c++, r.getInt("REPRES_CLIENTE"));
        for (const char* m : {"FONE_CL", "BLOQ_CL", "CELULAR_CL"})
            Bind(cliente, c++, Texto(r, m));
        cliente.exec();
        cliente.reset();
        // The insert names no codigo, so the rowid SQLite assigned is what links the children. It
        // has to be read now, since each address or contact inserted afterwards changes the last
        // rowid.
        const int64_t codigo = db.getLastInsertRowid();
        const TJSONArray& enderecos = *r.getJSONArray("ENDERECOS");
        for (int e = 0; e < enderecos.length(); ++e) {
            const TJSONObject& en = *enderecos.getJSONObject(e);
            int p = 1;
            for (const char* m :
                 {"RUA_EN", "BAIRRO_EN", "CIDADE_EN", "CEP_EN", "TIPO_EN", "NUMERO_EN", "COMPL_EN"})
                Bind(endereco, p++, Texto(en, m));
            // The customer sits between complemento and uf in the column list, so it takes
            // position 8 and the remaining two members follow at 9 and 10.
            endereco.bind(p++, static_cast<int64_t>(codigo));
            for (const char* m : {"UF_EN", "PAIS_EN"})
                Bind(endereco, p++, Texto(en, m));
            endereco.exec();
            endereco.reset();
        }
        const TJSONArray& contatos = *r.getJSONArray("CONTATOS");
        for (int k = 0; k < contatos.length(); ++k) {
            const TJSONObject& co = *contatos.getJSONObject(k);
            int p = 1;
            for (const char* m :
                 {"DEPARTAMENTO", "EMAIL", "CONTATO", "TELEFONE", "ENVIARNF", "REDESOCIAL", "PERFIL"})
                Bind(contato, p++, Texto(co, m));
            // Here the customer is the last column, position 8, after the seven text members.
            contato.bind(p++, static_cast<int64_t>(codigo));
            contato.exec();
            contato.reset();
        }
    }
    SQLite::Statement tabela(
        db, "INSERT INTO tabelapreco (id, codigo, descricao, descontopromocional, "
            "alterarcomissao, vigenciainicio, vigenciafim, diminuircomissdesc, "
            "diminuircomissdescprep, pdescdiminuircomiss, todosrepres, todosclientes, bloqueada, "
            "prontaentrega) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    SQLite::Statement preco(
        db,
        "INSERT INTO tabelaprecoprods (codigo, padronizacao, pdescto, preco, vrdesconto, pcomis, vrcomis, "
        "vrabatimento, precomin, precomax, codtabpreco, referencia, tpcomis, prodcli, bloqueio, "
        "desctopromocional, "
        "precosugerido, vrdesctoavista, marca, prontaentrega) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, "
        "?, ?, ?, ?, ?)");
    // A price row stores the variant's numeric codigo, but the document gives only its reference
    // and code. The query sees the variants inserted above because it runs on the same connection,
    // inside the same open transaction.
    SQLite::Statement variantePreco(db, "SELECT codigo FROM padronizacao WHERE produto = ? AND padroniz = ?");
    for (int t = 0; t < d.tabelas->length(); ++t) {
        const TJSONObject& r = *d.tabelas->getJSONObject(t);
        tabela.bind(1, NumeroTexto(r, "ID_TP"));
        Bind(tabela, 2, Texto(r, "COD_TP"));
        Bind(tabela, 3, Texto(r, "DESC_TP"));
        tabela.bind(4, NumeroTexto(r, "PDESCTO_PROM_TP"));
        tabela.bind(5, Booleano(r, "ALTERAR_COMIS_TP"));
        Bind(tabela, 6, Data(r, "VIGENCIA_INI_TP"));
        Bind(tabela, 7, Data(r, "VIGENCIA_FIM_TP"));
        tabela.bind(8, Booleano(r, "ABAT_COMIS_PROP_DESCTO_TP"));
        tabela.bind(9, Booleano(r, "ABAT_COMIS_PROP_DESCTO_PREP_TP"));
        tabela.bind(10, NumeroTexto(r, "PERC_DESCTO_ABAT_COMIS_TP"));
        tabela.bind(11, Booleano(r, "TODOS_REPRES_TP"));
        tabela.bind(12, Booleano(r, "TODOS_CLIENTES_TP"));
        tabela.bind(13, Texto(r, "STATUS_TP") == "B" ? 1 : 0);
        tabela.bind(14, Booleano(r, "PRONTA_ENTREGA_TP"));
        // Only status B counts as blocked; the generated tables carry L and so store 0.
        tabela.exec();
        tabela.reset();
        // Ties each price row below to its table, through codtabpreco.
        const int id = r.getInt("ID_TP");
        const TJSONArray& precos = *r.getJSONArray("PRODUTOS_TP");
        for (int p = 0; p < precos.length(); ++p) {
            const TJSONObject& pr = *precos.getJSONObject(p);
            preco.bind(1, NumeroTexto(pr, "ID_TP"));
            const QString padroniz = Texto(pr, "PADRON_TP");
            if (padroniz.isEmpty()) {
                // bind with a position alone sets NULL. It must be done explicitly, or the variant
                // bound for the previous row would still be in place.
                preco.bind(2);
            } else {
                Bind(variantePreco, 1, Texto(pr, "PROD_TP"));
                Bind(variantePreco, 2, padroniz);
                // For REF7 and code 001 this finds codigo 7 * 6 + 1 + 1 = 44. A code with no
                // matching variant stores -1, which keeps it distinct from the NULL of a row that
                // names none.
                preco.bind(2, variantePreco.executeStep() ? variantePreco.getColumn(0).getInt() : -1);
                // Reset only after the column has been read, and before the next row binds the
                // query again.
                variantePreco.reset();
            }
            // Positions 1 and 2 are taken, so the eight numbers fill 3 to 10, the table id 11,
            // four texts 12 to 15, three numbers 16 to 18 and two texts 19 and 20.
            int c = 3;
            for (const char* m : {"PDESCTO_TP", "PRECO_TP", "VRDESCTO_MAX_TP", "PCOMIS_TP", "VRCOMIS_TP",
                                  "VRABATIMENTO_TP", "PRECO_MIN_TP", "PRECO_MAX_TP"})
                preco.bind(c++, NumeroTexto(pr, m));
            preco.bind(c++, id);
            for (const char* m : {"PROD_TP", "TPCOMIS_TP", "PRODCLI_TP", "BLOQUEIO_TP"})
                Bind(preco, c++, Texto(pr, m));
            for (const char* m : {"PDESCTO_PROM_PROD_TP", "PRECO_SUGERIDO_TP", "VRDESCTO_AVISTA_TP"})
                preco.bind(c++, NumeroTexto(pr, m));
            for (const char* m : {"MARCA_TP", "PRONTAENTREGA_TP"})
                Bind(preco, c++, Texto(pr, m));
            preco.exec();
            preco.reset();
        }
    }
    // The rows become permanent only here, within the measured time. An exception before this
    // point closes the connection and SQLite rolls everything back.
    db.exec("COMMIT");
}

void ImportCatalogo(benchmark::State& state) {
    QTemporaryDir pasta;
    {
        // Opening the database is what gives modelo.db its tables, as LoopPreparado inserts into a
        // copy without creating any. The inner block destroys the TdmGlobal before the file is
        // first copied.
        TdmGlobal global({}, pasta.path());
        global.setBanco("modelo.db");
        global.sqlConn().Open();
    }
    const TDocumento& documento = Documento();
    // Gives the importers a progress callback that does almost nothing; it is taken away again
    // after the loop.
    RegistrarTarefaInc([](int lidos) { benchmark::DoNotOptimize(lidos); });
    double segImport = 0, segLoop = 0, mbImport = 0, mbLoop = 0;
    int rodada = 0;
    for (auto _ : state) {
        const QString copiaImport = "import.db", copiaLoop = "loop.db";
        for (const QString& copia : {copiaImport, copiaLoop}) {
            // QFile::copy refuses to overwrite, so the previous round's file has to go first.
            // Without this the second round would import into a database that is already full.
            QFile::remove(pasta.filePath(copia));
            QFile::copy(pasta.filePath("modelo.db"), pasta.filePath(copia));
        }
        // Alternate which runs first, so neither always meets a warmer cache.
        auto medirImport = [&] {
            // Created before the clock starts, so resetting and reading the memory figures is not
            // timed; MB() is likewise read after the elapsed time.
            TPicoMemoria pico;
            QElapsedTimer relogio;
            relogio.start();
            Importadores(pasta.path(), copiaImport);
            segImport += relogio.nsecsElapsed() / 1e9;
            // Times are summed over the rounds and averaged at the end, whereas memory keeps the
            // highest round.
            mbImport = std::max(mbImport, pico.MB());
        };
        auto medirLoop = [&] {
            TPicoMemoria pico;
            QElapsedTimer relogio;
            relogio.start();
            LoopPreparado(pasta.filePath(copiaLoop));
            segLoop += relogio.nsecsElapsed() / 1e9;
            mbLoop = std::max(mbLoop, pico.MB());
        };
        // Round 0 runs the importers first, round 1 the loop first, and so on. The increment
        // happens in the test, so rodada is at least 1 wherever it divides below.
        if (rodada++ % 2 == 0) {
            medirImport();
            medirLoop();
        } else {
            medirLoop();
            medirImport();
        }
        state.SetIterationTime(segImport / rodada);
    }
    RegistrarTarefaInc(nullptr);
    state.counters["linhas"] = double(documento.linhas);
    state.counters["importadores_s"] = segImport / rodada;
    state.counters["loop_preparado_s"] = segLoop / rodada;
    // Both sums cover the same number of rounds, so their quotient equals that of the averages;
    // above 1 means the importers are slower than the loop.
    state.counters["razao"] = segImport / segLoop;
    state.counters["pico_importadores_MB"] = mbImport;
    state.counters["pico_loop_MB"] = mbLoop;
}

} // namespace

// With manual time the library uses what SetIterationTime reports instead of its own clock, so
// copying the files and running the loop do not count as the benchmark's time.
BENCHMARK(ImportCatalogo)->UseManualTime()->MinTime(5)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
