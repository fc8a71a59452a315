// The company's own data, its people and its code tables.

#include "tools/demo_world/DemoBuilder.h"
#include "tools/demo_world/DemoNames.h"
#include "tools/demo_world/DemoTaxNumber.h"

namespace {

// Fills the builder with the tables that do not depend on the catalogue: settings, the branch,
// representatives and their prepostos, regions and the small code lists. GerarCadastros does the
// work; the helpers before it turn values into records in which a value has a member name and a
// column name, either of which may be left empty. Rows come from the accounts, from fixed lists
// and from b.Random, one stream that later steps go on drawing from, so an added, removed or moved
// draw changes the values generated after it. RegiaoCodigo, NomePessoa and Telefone are declared
// in DemoBuilder.h for the other generators too.
TDemoRecord Codigo(const QString& codeMember, const QString& nameMember, const QString& code,
                   const QString& name, const QString& nameColumn) {
    // The code's column is "codigo" in all these tables; the name's column varies, "nome" in some
    // and "descricao" in others, so the caller passes it.
    return TDemoRecord().Text(codeMember, QStringLiteral("codigo"), code).Text(nameMember, nameColumn, name);
}

// A code table of fixed names, coded 1, 2, ...
QList<TDemoRecord> Codigos(const QString& codeMember, const QString& nameMember, const QString& nameColumn,
                           const QStringList& names) {
    // The code is the position in the list plus one, so in {"Venda", "Bonificação", ...} the
    // second name has code "2". Add new names at the end: one put in the middle renumbers those
    // after it.
    QList<TDemoRecord> records;
    for (int i = 0; i < names.size(); ++i)
        records << Codigo(codeMember, nameMember, QString::number(i + 1), names.at(i), nameColumn);
    return records;
}

// A setting is one row of group, parameter and value. The value is text whatever it means, so
// numbers and flags are passed as "10", "-1" or "S".
TDemoRecord Configuracao(const QString& grupo, const QString& parametro, const QString& valor) {
    return TDemoRecord()
        .Text("GRUPO_PA", "grupo", grupo)
        .Text("PARAM_PA", "parametro", parametro)
        .Text("VALOR_PA", "valor", valor);
}

// Code, name and CNPJ come from the caller, because accounts bring their own; the rest is drawn
// here.
TDemoRecord Representante(TDemoBuilder& b, const QString& codigo, const QString& nome, const QString& cnpj) {
    // One city supplies the area code, city name, CEP prefix and state, so the address agrees with
    // itself.
    const TDemoCity& city = b.Random.Pick(DemoCities());
    return TDemoRecord()
        .Text("COD_RE", "codigo", codigo)
        .Text("NOME_RE", "nome", nome)
        .Text("CNPJ_RE", "cnpj", cnpj)
        .NumberText("COMISSFAT_RE", "comissfat", b.Random.Range(3, 6))
        .NumberText("COMISSREC_RE", "comissrec", b.Random.Range(0, 2))
        .Text("RUA_RE", "endereco", b.Random.Pick(DemoStreets()))
        .Text("ENDER_NUMERO_RE", "numero", QString::number(b.Random.Range(10, 2500)))
        .Text("ENDER_COMPL_RE", "complemento", b.Random.Chance(30) ? "Sala 2" : "")
        .Text("BAIRRO_RE", "bairro", b.Random.Pick(DemoDistricts()))
        .Text("FONE_RE", "fone", Telefone(b.Random, city.DDD, false))
        .Text("CIDADE_RE", "cidade", city.Nome)
        .Text("CEP_RE", "cep", QString(city.CEP) + b.Random.Digits(3))
        .Text("UF_RE", "uf", city.UF)
        .Text("INSC_RE", "inscricao", b.Random.Digits(12));
}

} // namespace

// The code is the position in DemoRegions() counted from 1, and "0", which no region has, means
// that the letters were not found. Sub-region codes and the sales ranking build on these codes, so
// reordering the regions changes them there as well.
QString RegiaoCodigo(const char* sigla) {
    const auto regions = DemoRegions();
    for (std::size_t i = 0; i < regions.size(); ++i)
        if (qstrcmp(regions[i].Sigla, sigla) == 0)
            return QString::number(i + 1);
    return QStringLiteral("0");
}

// Makes three separate picks, one first name and two surnames, so the two surnames can be equal.
QString NomePessoa(TDemoRandom& random) {
    return QString::fromUtf8(random.Pick(DemoFirstNames())) + ' ' +
           QString::fromUtf8(random.Pick(DemoSurnames())) + ' ' +
           QString::fromUtf8(random.Pick(DemoSurnames()));
}

QString Telefone(TDemoRandom& random, const char* ddd, bool celular) {
    // A mobile number has five digits before the hyphen, starting with 9; a fixed line has four,
    // starting with 2 to 5, as in "(dd) 3xxx-xxxx".
    const QString number =
        celular ? "9" + random.Digits(4) : QString::number(random.Range(2, 5)) + random.Digits(3);
    // The three values go in with one arg() call, which replaces the markers in a single pass, so
    // inserted text is not searched for markers again.
    return QStringLiteral("(%1) %2-%3").arg(QString::fromLatin1(ddd), number, random.Digits(4));
}

// Needs b.Empresa and b.Contas filled in beforehand: the company decides which extra settings are
// added, and the accounts become representatives and prepostos.
void GerarCadastros(TDemoBuilder& b) {
    // This must come before the blocks that add settings. Tabela replaces whatever is stored under
    // the same key, so calling it after them would drop their rows.
    b.Tabela("config", "configuracoes",
             {Configuracao("PEDVENDA", "AGRUPAR_PRODUTOS_MOBILE", "-1"),
              Configuracao("PEDVENDA", "BUSCAR_GPADRAO", "N"),
              Configuracao("PEDVENDA", "RESTAURACAO_PEDIDO", "S"),
              // The price rows already carry their own discounts (about 10 %), so the tiers and the
              // table's maximum measure the discount typed on the order alone.
              Configuracao("PEDVENDA", "VALIDAR_APENAS_DESCTO_PV", "S"),
              Configuracao("PEDVENDA", "CALCULAR_DESCONTO_COMPOSTO", "S"),
              Configuracao("ITENSPV", "MASCARA_PRECO_PROD", "#,##0.00"),
              Configuracao("TABELA_PRECO", "PRECO_PROD_POR_PRAZO", "S"),
              Configuracao("CADASTRO_CLIENTE", "UTILIZAR_CIDADES_ATENDIDAS", "N"),
              Configuracao("SARVELINKO", "MINUTOS_SINCRONIA", "1"),
              Configuracao("SARVELINKO", "SEGUNDOS_ATUALIZACAO", "10"),
              Configuracao("SARVELINKO", "PRONTA_ENTREGA_CONSULTA_ONLINE", "S"),
              Configuracao("SARVELINKO", "PRONTA_ENTREGA_CADASTRO_ONLINE", "S")});
    // The first company shows the current account in the online queries, and its representative
    // works the fairs (the ranking by representative).
    if (b.Empresa.Chave == QLatin1String("AURORA") && !b.Contas.isEmpty()) {
        // This is a reference to the stored table, so the rows are added in place. With the key
        // missing, operator[] would create an empty table without key or name. The isEmpty() test
        // above is what allows first() below.
        QList<TDemoRecord>& config = b.FTabelas["config"].Records;
        config << Configuracao("SARVELINKO", "CONSULTA_CCREPRES", "S")
               << Configuracao("PEDVENDA", "REPRESENTANTE_FEIRA", b.Contas.first().CodigoFabrica);
    }
    // One company turns on every part of the item editor: personalisations shown, the item discount,
    // the typed net price and the brand picker.
    if (b.Empresa.Sigla == DemoSiglaEditorCompleto)
        for (const char* chave :
             {"VISUALIZAR_PERSONALIZACOES", "HABILITAR_DESCONTO_ITEM", "EDITAR_UNITARIO_LIQUIDO", "ALTERAR_MARCA"})
            b.FTabelas["config"].Records << Configuracao("PEDVENDA", QString::fromLatin1(chave), "S");
    // The same company lets the representative change the brand of every item of the summary.
    if (b.Empresa.Sigla == DemoSiglaEditorCompleto)
        b.FTabelas["config"].Records << Configuracao("PEDVENDA", "ALTERAR_MARCA_TODOS_ITENS", "S");
    // One company shows the gallery's extras: picture export and share (catalogue and marketing),
    // suggested prices and the colour ranking badge.
    if (b.Empresa.Chave == "AURORA")
        for (const char* chave : {"EXPORTAR_IMAGENS_CATALOGO", "EXPORTAR_IMAGENS_MARKETING", "EXIBIR_PRECO_SUGERIDO",
                                  "EXIBIR_RANKING_COR"})
            b.FTabelas["config"].Records << Configuracao("SARVELINKO", QString::fromLatin1(chave), "S");

    // The branch takes its area code, state, city and CEP from one city. Texts are cut after
    // decoding from UTF-8, so an accented letter counts as one character and is not split. The CEP
    // has a hyphen here, unlike that of the representatives.
    const TDemoCity& sede = b.Random.Pick(DemoCities());
    b.Tabela("filial", "filial",
             {TDemoRecord()
                  .Int({}, "id", 1)
                  .Text("NOME", "nome", b.Empresa.Nome.left(40))
                  .Text("ENDERECO", "endereco", QString::fromUtf8(b.Random.Pick(DemoStreets())).left(30))
                  .Text("CNPJ", "cnpj", b.Empresa.CNPJ)
                  .Text("NUMERO", "numero", QString::number(b.Random.Range(100, 3000)))
                  .Text("BAIRRO", "bairro", QStringLiteral("Industrial"))
                  .Text("FONE", "fone", Telefone(b.Random, sede.DDD, false))
                  .Text("INSCRICAO", "inscricao", b.Random.Digits(12))
                  .Text("UF", "uf", sede.UF)
                  .Text("CIDADE", "cidade", QString::fromUtf8(sede.Nome).left(20))
                  .Text("CEP", "cep", QString(sede.CEP) + "-" + b.Random.Digits(3))});

    // Accounts of Tipo "R" become representatives under their own factory code.
    QList<TDemoRecord> representantes, prepostos;
    for (const TDemoAccount& conta : b.Contas)
        if (conta.Tipo == "R")
            representantes << Representante(b, conta.CodigoFabrica, conta.Nome, conta.CNPJ);
    // Three more representatives without an account get the codes 40, 41 and 42, so an account of
    // Tipo "R" must not use these codes.
    for (int i = 0; i < 3; ++i)
        representantes << Representante(b, QString::number(40 + i), NomePessoa(b.Random) + " Representações",
                                        DemoCNPJ(b.Random));
    for (const TDemoAccount& conta : b.Contas)
        if (conta.Tipo == "P") {
            // first() is reached only inside the loop over the accounts, so the list is not empty
            // here. The code points to a row of representantes when the first account is of Tipo
            // "R".
            const QString responsavel = b.Contas.first().CodigoFabrica;
            // Nothing in this record is drawn at random, so the number of prepostos does not shift
            // the values generated later.
            prepostos << TDemoRecord()
                             .Text("COD_RE", "codigo", conta.CodigoFabrica)
                             .Text("NOME_RE", "nome", conta.Nome)
                             .Text("CNPJ_RE", "cnpj", conta.CNPJ)
                             .Text("CODIDENTIFIC_RE", "representante", responsavel)
                             .Real("COMISSFAT_RE", "comissfat", 2)
                             .Real("COMISSREC_RE", "comissrec", 1);
        }
    b.Tabela("representantes", "representante", representantes);
    b.Tabela("prepostos", "preposto", prepostos);

    QList<TDemoRecord> regioes, subregioes;
    for (const TDemoRegion& region : DemoRegions()) {
        regioes << Codigo("COD_RE", "NOME_RE", RegiaoCodigo(region.Sigla), QString::fromUtf8(region.Nome),
                          "nome");
        // A sub-region is tied to its region by the start of its code: region "3" has "31" for the
        // capitals and "32" for the interior.
        subregioes << Codigo("COD_RE", "NOME_RE", RegiaoCodigo(region.Sigla) + "1",
                             QString::fromUtf8(region.Nome) + " - Capitais", "nome")
                   << Codigo("COD_RE", "NOME_RE", RegiaoCodigo(region.Sigla) + "2",
                             QString::fromUtf8(region.Nome) + " - Interior", "nome");
    }
    // Tables are kept in a map by key, so the order of these Tabela calls does not matter.
    b.Tabela("subregiao", "subregiao", subregioes);
    b.Tabela("regioes", "regiao", regioes);
    // These codes are not positions, so the rows are written out instead of using Codigos. They
    // are text, which keeps the leading zero of "030".
    b.Tabela("paises", "pais",
             {Codigo("COD_PA", "NOME_PA", "030", "Brasil", "nome"),
              Codigo("COD_PA", "NOME_PA", "AR", "Argentina", "nome"),
              Codigo("COD_PA", "NOME_PA", "PY", "Paraguai", "nome"),
              Codigo("COD_PA", "NOME_PA", "UY", "Uruguai", "nome")});
    b.Tabela("clientesgrupos", "clientegrupo",
             Codigos("COD_GC", "DESC_GC", "nome",
                     {"Varejo", "Atacado", "Rede de lojas", "Franquia", "E-commerce"}));
    // A colour's code is its position in DemoColours() plus one. The personalisable parts in
    // DemoCatalogo.cpp name colours by these codes, up to "7", so the order of that list matters
    // there too.
    QList<TDemoRecord> cores;
    for (const TDemoColour& colour : DemoColours())
        cores << Codigo("CODIGO", "DESCRICAO", QString::number(cores.size() + 1),
                        QString::fromUtf8(colour.Nome), "descricao");
    b.Tabela("cores", "cores", cores);
    b.Tabela("tipospedido", "tipopedido",
             Codigos("COD_TP", "NOME_TP", "descricao", {"Venda", "Bonificação", "Amostra", "Troca"}));
    b.Tabela("tiposvisita", "tipovisita",
             Codigos("COD_VT", "DESC_VT", "descricao",
                     {"Visita comercial", "Cliente sem estoque", "Cliente fechado", "Sem interesse",
                      "Apresentação de coleção"}));
    b.Tabela("tiposcliente", "tipocliente",
             Codigos("COD_TC", "NOME_TC", "descricao",
                     {"Loja de calçados", "Loja de departamentos", "Boutique", "Distribuidor"}));
    // The member names are the same as in tiposcliente above; the table key is what tells the two
    // lists apart.
    b.Tabela("tiposccrepres", "tipoccrepres",
             Codigos("COD_TC", "NOME_TC", "descricao", {"Comissão", "Adiantamento", "Estorno", "Prêmio"}));
    b.Tabela("prioridadespedido", "prioridadepedido",
             Codigos("COD_PR", "DESC_PR", "descricao", {"Normal", "Urgente", "Programado"}));
    b.Tabela("departamentos", "departamento",
             Codigos("COD_DP", "NOME_DP", "nome", {"Compras", "Financeiro", "Gerência", "Recebimento"}));
    b.Tabela("redessociais", "redesocial",
             Codigos("COD_RS", "NOME_RS", "descricao",
                     {"Instagram", "Facebook", "WhatsApp", "LinkedIn", "TikTok"}));
}
