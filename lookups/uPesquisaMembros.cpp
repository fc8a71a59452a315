/*
 * Holds one constant definition table per simple picker and the small classes that feed those
 * tables to the shared picker base. Each constructor passes its table, and a preselection where it
 * has one, to the base, which does the searching, listing and choosing. Except for material and
 * colour, the constructors also register their Die under a TSharedDialog key. Country, department
 * and social network go through TPesquisaRegistro, which turns the chosen row into a record with
 * the RegistroEscolhido overloads. Material and colour run no query: their setters must be called
 * to supply the rows.
 */
#include "lookups/uPesquisaMembros.h"

#include "data/uPedidoRegistros.h"
#include "library/fmx/ListBox.h"
#include "library/uFuncoesComponentes.h"
#include "library/uPadrao.h"
#include "lookups/uPesquisaModelos.h"
#include "platform/db/Query.h"

using enum TFontePesquisa;
using enum TFiltroPesquisa;
using enum TPreselecao;
using enum TPrimeiraLinha;
using enum TVariasEscolhas;
using enum TCancelarPesquisa;

namespace {

// The argument brings its own article because Portuguese gender varies: "uma marca" gives "É
// necessário selecionar uma marca para continuar." It is decoded as UTF-8 since some nouns, such
// as "uma região", hold accented letters.
QString Aviso(const char* oQue) {
    return QStringLiteral("É necessário selecionar %1 para continuar.").arg(QString::fromUtf8(oQue));
}

// Title, template, source, parameter, row text, (code), focus, Selected, behaviour.
const TDefinicaoPesquisa& Marca() {
    // The table is a function-local static, so it is built on the first call, not at program
    // start, and the returned reference stays valid until the process ends. The tables below
    // follow the same pattern. This one and Cidade are the two that search on demand, and also the
    // two with the focus flag set.
    static const TDefinicaoPesquisa d{
        "Marca", layPesquisa, fpSobDemanda,
        "MARCA", "descricao", "codigo",
        true,    false,       {fpNenhum, ppIgnorada, plSemSelecionado, veNao, cpFechar, Aviso("uma marca")}};
    return d;
}

// Its last-but-one setting, cpNotificar, is used by no other table here, so take care when copying
// this definition for a new picker.
const TDefinicaoPesquisa& Linha() {
    static const TDefinicaoPesquisa d{
        "Pesquisar Linhas",
        layPesquisa,
        fpNaAbertura,
        "LINHA",
        "descricao",
        "codigo",
        false,
        false,
        {fpFiltrarRemarcar, ppListaCodigos, plSemSelecionado, veNao, cpNotificar, Aviso("uma linha")}};
    return d;
}

// The only table built on layPesquisaButton and the only one with an empty title. The row text
// comes from "nome_exibir" rather than "nome" or "descricao", so the city query has to return a
// column of that name.
const TDefinicaoPesquisa& Cidade() {
    static const TDefinicaoPesquisa d{
        "",
        layPesquisaButton,
        fpSobDemanda,
        "CIDADE",
        "nome_exibir",
        "codigo",
        true,
        false,
        {fpNenhum, ppIgnorada, plHavendoLinhas, veNao, cpFechar, Aviso("uma cidade")}};
    return d;
}

// The second flag, Selected, is true here and in the material and colour tables only. Those three
// also share veSim and cpFecharENotificar, but the group list is queried while theirs is handed
// in.
const TDefinicaoPesquisa& Grupo() {
    static const TDefinicaoPesquisa d{"Pesquisar Grupo",
                                      layPesquisa,
                                      fpNaAbertura,
                                      "GRUPO",
                                      "nome",
                                      "codigo",
                                      false,
                                      true,
                                      {fpSoFiltrar, ppListaETextoInteiro, plSemEscolhaSimples, veSim,
                                       cpFecharENotificar, Aviso("um grupo")}};
    return d;
}

// Close to Grupo, with three differences in behaviour that are easy to miss: the Selected flag is
// false, the preselection is ppListaDefineAtual, and cancelling uses cpFecharDepoisNotificar
// instead of cpFecharENotificar.
const TDefinicaoPesquisa& Regiao() {
    static const TDefinicaoPesquisa d{"Pesquisar Região",
                                      layPesquisa,
                                      fpNaAbertura,
                                      "REGIAO",
                                      "nome",
                                      "codigo",
                                      false,
                                      false,
                                      {fpSoFiltrar, ppListaDefineAtual, plSemEscolhaSimples, veSim,
                                       cpFecharDepoisNotificar, Aviso("uma região")}};
    return d;
}

// The preselection mode is ppIgnorada, so the Selected text that the constructor forwards is not
// meant to mark a row.
const TDefinicaoPesquisa& Pais() {
    static const TDefinicaoPesquisa d{
        "Pesquisar País",
        layPesquisa,
        fpNaAbertura,
        "PAIS",
        "nome",
        "codigo",
        false,
        false,
        {fpSoFiltrar, ppIgnorada, plHavendoLinhas, veNao, cpFechar, Aviso("um país")}};
    return d;
}

// Shares its whole behaviour block with RedeSocial, apart from the warning text; these two are the
// only tables with veSoMarcas.
const TDefinicaoPesquisa& Departamento() {
    static const TDefinicaoPesquisa d{"Pesquisar Departamento",
                                      layPesquisa,
                                      fpNaAbertura,
                                      "DEPTO",
                                      "nome",
                                      "codigo",
                                      false,
                                      false,
                                      {fpSoFiltrar, ppListaETextoInteiro, plSemEscolhaSimples, veSoMarcas,
                                       cpFechar, Aviso("um departamento")}};
    return d;
}

const TDefinicaoPesquisa& RedeSocial() {
    static const TDefinicaoPesquisa d{"Pesquisar Rede Social",
                                      layPesquisa,
                                      fpNaAbertura,
                                      "REDE",
                                      "descricao",
                                      "codigo",
                                      false,
                                      false,
                                      {fpSoFiltrar, ppListaETextoInteiro, plSemEscolhaSimples, veSoMarcas,
                                       cpFechar, Aviso("uma rede social")}};
    return d;
}

// The parameter named here is only one of the two this query needs;
// TPesquisaPreposto::DefinirParametros binds the other, REPRES.
const TDefinicaoPesquisa& Preposto() {
    static const TDefinicaoPesquisa d{
        "Pesquisar Preposto",
        layPesquisa,
        fpNaAbertura,
        "PREPOSTO",
        "nome",
        "codigo",
        false,
        false,
        {fpFiltrarRemarcar, ppListaCodigos, plSemSelecionadoOuZero, veNao, cpFechar, Aviso("um preposto")}};
    return d;
}

// Same behaviour block as Transportadora, warning aside, and the only two tables with
// fpFiltrarPrimeira.
const TDefinicaoPesquisa& Representante() {
    static const TDefinicaoPesquisa d{
        "Pesquisar Representante",
        layPesquisa,
        fpNaAbertura,
        "REPRES",
        "nome",
        "codigo",
        false,
        false,
        {fpFiltrarPrimeira, ppIgnorada, plHavendoLinhas, veNao, cpFechar, Aviso("um representante")}};
    return d;
}

const TDefinicaoPesquisa& Transportadora() {
    static const TDefinicaoPesquisa d{
        "Pesquisar Transportadora",
        layPesquisa,
        fpNaAbertura,
        "TRANSP",
        "nome",
        "codigo",
        false,
        false,
        {fpFiltrarPrimeira, ppIgnorada, plHavendoLinhas, veNao, cpFechar, Aviso("uma transportadora")}};
    return d;
}

// Parameter and column names are empty because fpListaRecebida takes its rows from setMateriais,
// not from a query.
const TDefinicaoPesquisa& Materiais() {
    static const TDefinicaoPesquisa d{
        "Pesquisar Material",
        layPesquisa,
        fpListaRecebida,
        "",
        "",
        "",
        false,
        true,
        {fpSoFiltrar, ppNaAbertura, plNunca, veSim, cpFecharENotificar, Aviso("um material")}};
    return d;
}

const TDefinicaoPesquisa& Cor() {
    static const TDefinicaoPesquisa d{
        "Pesquisar Cor",
        layPesquisa,
        fpListaRecebida,
        "",
        "",
        "",
        false,
        true,
        {fpSoFiltrar, ppNaAbertura, plNunca, veSim, cpFecharENotificar, Aviso("uma cor")}};
    return d;
}

} // namespace

// The unnamed first argument only selects the overload, since the other parameters are the same
// for all three records. The record is filled text first, the reverse of the parameter order: code
// "5" and text "Brasil" give {"Brasil", "5"}. Both are QString, so the compiler would not notice a
// swap.
TPais RegistroEscolhido(std::type_identity<TPais>, const QString& Codigo, const QString& Texto) {
    return {Texto, Codigo};
}

TDepartamento RegistroEscolhido(std::type_identity<TDepartamento>, const QString& Codigo,
                                const QString& Texto) {
    return {Texto, Codigo};
}

TRedeSocial RegistroEscolhido(std::type_identity<TRedeSocial>, const QString& Codigo, const QString& Texto) {
    return {Texto, Codigo};
}

TPesquisaMarca::TPesquisaMarca(TControl* AOwner) : TPesquisaOK(AOwner, Marca()) {
    RegisterDie(TSharedDialog::PesquisaMarca, &Die);
}
void TPesquisaMarca::Die() {
    // The argument is the unit global, not the class. Being a QPointer, it turns null when the
    // dialog is destroyed, which lets the next caller see that a new one is needed.
    DieInstancia(PesquisaMarca);
}

TPesquisaLinha::TPesquisaLinha(TControl* AOwner, const QString& Selected)
    : TPesquisaOK(AOwner, Linha(), Selected) {
    RegisterDie(TSharedDialog::PesquisaLinha, &Die);
}
void TPesquisaLinha::Die() {
    DieInstancia(PesquisaLinha);
}

TPesquisaCidade::TPesquisaCidade(TControl* AOwner, const QString& Selected)
    : TPesquisaOK(AOwner, Cidade(), Selected) {
    RegisterDie(TSharedDialog::PesquisaCidade, &Die);
}
void TPesquisaCidade::Die() {
    DieInstancia(PesquisaCidade);
}

TPesquisaGrupo::TPesquisaGrupo(TControl* AOwner, const QString& Selected)
    : TPesquisaOK(AOwner, Grupo(), Selected) {
    RegisterDie(TSharedDialog::PesquisaGrupo, &Die);
}
void TPesquisaGrupo::Die() {
    DieInstancia(PesquisaGrupo);
}

TPesquisaRegiao::TPesquisaRegiao(TControl* AOwner, const QString& Selected)
    : TPesquisaOK(AOwner, Regiao(), Selected) {
    RegisterDie(TSharedDialog::PesquisaRegiao, &Die);
}
void TPesquisaRegiao::Die() {
    DieInstancia(PesquisaRegiao);
}

TPesquisaPais::TPesquisaPais(TControl* AOwner, const QString& Selected)
    : TPesquisaRegistro(AOwner, Pais(), Selected) {
    RegisterDie(TSharedDialog::PesquisaPais, &Die);
}
void TPesquisaPais::Die() {
    DieInstancia(PesquisaPais);
}

TPesquisaDepartamento::TPesquisaDepartamento(TControl* AOwner, const QString& Selected)
    : TPesquisaRegistro(AOwner, Departamento(), Selected) {
    RegisterDie(TSharedDialog::PesquisaDepartamento, &Die);
}
void TPesquisaDepartamento::Die() {
    DieInstancia(PesquisaDepartamento);
}

TPesquisaRedeSocial::TPesquisaRedeSocial(TControl* AOwner, const QString& Selected)
    : TPesquisaRegistro(AOwner, RedeSocial(), Selected) {
    RegisterDie(TSharedDialog::PesquisaRedeSocial, &Die);
}
void TPesquisaRedeSocial::Die() {
    DieInstancia(PesquisaRedeSocial);
}

// The representative is fixed here and has no setter, so a shared instance keeps listing that
// one's agents. Listing another's takes a new instance.
TPesquisaPreposto::TPesquisaPreposto(TControl* AOwner, int Repres)
    : TPesquisaOK(AOwner, Preposto()), FRepres(Repres) {
    RegisterDie(TSharedDialog::PesquisaPreposto, &Die);
}
void TPesquisaPreposto::Die() {
    DieInstancia(PesquisaPreposto);
}
// The base binds the parameter named in the table first, then the representative is added. The SQL
// given to this picker must therefore contain a REPRES parameter as well.
void TPesquisaPreposto::DefinirParametros(TQuery& Query) {
    TPesquisaOK::DefinirParametros(Query);
    Query.ParamByName("REPRES", FRepres);
}

TPesquisaRepresentante::TPesquisaRepresentante(TControl* AOwner) : TPesquisaOK(AOwner, Representante()) {
    RegisterDie(TSharedDialog::PesquisaRepresentante, &Die);
}
void TPesquisaRepresentante::Die() {
    DieInstancia(PesquisaRepresentante);
}

TPesquisaTransportadora::TPesquisaTransportadora(TControl* AOwner) : TPesquisaOK(AOwner, Transportadora()) {
    RegisterDie(TSharedDialog::PesquisaTransportadora, &Die);
}
void TPesquisaTransportadora::Die() {
    DieInstancia(PesquisaTransportadora);
}

// "layTop" is the style name that CriarLayPesquisa gives the top bar, and the search field is its
// child, so hiding the bar hides both. If the name changed there, the lookup would find nothing
// and the bar would stay visible.
TPesquisaMateriais::TPesquisaMateriais(TControl* AOwner, const QString& Selected)
    : TPesquisaOK(AOwner, Materiais(), Selected) {
    // The materials of a variant are few: the search field is not shown (its filter stays bound).
    if (TControl* barra = FindComponentByStyle(RectContents(), "layTop"))
        barra->SetVisible(false);
}
void TPesquisaMateriais::Die() {
    DieInstancia(PesquisaMateriais);
}
// Rows are added without clearing, unlike setCores, so the list must be empty beforehand: a second
// call with the same three materials would leave six rows. Null only resets the pointer and leaves
// the rows alone.
void TPesquisaMateriais::setMateriais(const QList<TMaterial>* Value) {
    FMateriais = Value;
    if (!FMateriais)
        return;
    // Begins after the null check, so the early return can't leave an update open without its
    // EndUpdateRows.
    Lista()->BeginUpdateRows();
    for (const TMaterial& material : *FMateriais)
        AdicionaItem(material.FDescricao, QString::number(material.FCodigo));
    Lista()->EndUpdateRows();
}

TPesquisaCor::TPesquisaCor(TControl* AOwner, const QString& Selected)
    : TPesquisaOK(AOwner, Cor(), Selected) {}
void TPesquisaCor::Die() {
    DieInstancia(PesquisaCor);
}
// Clears inside the update bracket, so emptying and refilling count as one change of the list. An
// empty Value leaves the dialog without rows. The list is read only during the call, and the
// colour code is passed as it is, while a material's code is converted from a number.
void TPesquisaCor::setCores(const QList<TCor>& Value) {
    Lista()->BeginUpdateRows();
    Limpar();
    for (const TCor& cor : Value)
        AdicionaItem(cor.FDescricao, cor.FCodigo);
    Lista()->EndUpdateRows();
}
