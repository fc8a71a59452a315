/*
 * Shows one customer's details: a header of captioned values above two tabs of cards, one for
 * addresses and one for contacts. The constructor builds the header and the empty tabs; Atualizar
 * then fills them from the customer's JSON object and can be called again for another customer.
 * The constant tables drive both steps by pairing label names with captions and with JSON keys, so
 * a name must be spelled alike in the paired tables.
 */
#include "queries/uConsultaClienteDetalhe.h"

#include "data/uListaImagens.h"
#include "data/udmGlobal.h"
#include "library/fmx/JSON.h"
#include "library/fmx/Layout.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/TabControl.h"
#include "queries/uValoresConsulta.h"

#include <tuple>

// QPointer turns null when the form is destroyed, so test it before use.
QPointer<TfrmConsultaClienteDetalhes> frmConsultaClienteDetalhes;

namespace {

using enum TFormatoValor;

const std::pair<const char*, const char*> Legendas[] = {
    {"Nome:", "lblNomeCliente"}, {"Fantasia:", "lblNomeFantasia"}, {"CPF/CNPJ:", "lblCNPJ"},
    {"IE/RG:", "lblIE"},         {"Cadastro:", "lblDtCadastro"},   {"Fundação:", "lblDtFundacao"},
    {"Fone:", "lblFone"},        {"Fax:", "lblFax"},               {"Grupo:", "lblGrupo"},
    {"Homepage:", "lblHomepage"}, {"E-mail:", "lblEmail"}};

// Label, JSON key and format; the two dates use Data, the rest Texto. The label names are those
// given in Legendas.
const std::tuple<const char*, const char*, TFormatoValor> Valores[] = {
    {"lblNomeCliente", "NOME_CL", Texto},     {"lblNomeFantasia", "FANTAS_CL", Texto},
    {"lblCNPJ", "CGC_CL", Texto},             {"lblIE", "INSC_CL", Texto},
    {"lblDtCadastro", "DTCADAST_CL", Data},   {"lblDtFundacao", "DTFUND_CL", Data},
    {"lblFone", "FONE_CL", Texto},            {"lblFax", "FAX_CL", Texto},
    {"lblGrupo", "GRUPO_DESC_CL", Texto},     {"lblHomepage", "HPAGE_CL", Texto},
    {"lblEmail", "EMAIL_CL", Texto}};

// TIPO has no caption and no entry in ValoresEndereco, because Atualizar sets it from a code
// through TipoEndereco.
const TCampoCartao CamposEndereco[] = {
    {"", "TIPO", 0, 0},                    {"Endereço:", "ENDERECO", 0, 1}, {"Número:", "NUMERO", 0, 2},
    {"Complemento:", "COMPL", 0, 3},       {"Bairro:", "BAIRRO", 0, 4},     {"CEP:", "CEP", 1, 1},
    {"Cidade:", "CIDADE", 1, 2},           {"UF:", "UF", 1, 3},             {"País:", "PAIS", 1, 4}};
const std::pair<const char*, const char*> ValoresEndereco[] = {
    {"CEP", "CEP_EN"},       {"ENDERECO", "RUA_EN"}, {"NUMERO", "NUMERO_EN"}, {"COMPL", "COMPL_EN"},
    {"BAIRRO", "BAIRRO_EN"}, {"CIDADE", "CIDADE_EN"}, {"UF", "UF_EN"},       {"PAIS", "PAIS_NOME_EN"}};

const TCampoCartao CamposContato[] = {
    {"Departamento:", "lblDepartamento", 0, 0}, {"Contato:", "lblContato", 0, 1},
    {"Fone:", "lblFone", 0, 2},                 {"Email:", "lblEmail", 0, 3},
    {"Enviar NFe:", "lblEnviarNfe", 1, 0},      {"Rede Social:", "lblRedeSocial", 1, 1},
    {"Perfil:", "lblPerfil", 1, 2}};
// lblFone and lblEmail also name header labels; these values are set through ValorCartao on a
// given card, the header's through PreencherValores.
const std::pair<const char*, const char*> ValoresContato[] = {
    {"lblDepartamento", "DEPARTAMENTO_DESC"}, {"lblContato", "CONTATO"},      {"lblFone", "TELEFONE"},
    {"lblEmail", "EMAIL"},                    {"lblEnviarNfe", "ENVIARNF_DESC"}, {"lblRedeSocial", "REDESOCIAL_DESC"},
    {"lblPerfil", "PERFIL"}};

} // namespace

TfrmConsultaClienteDetalhes::TfrmConsultaClienteDetalhes(QWidget* AOwner)
    : TfrmDetalheConsulta(AOwner, "frmConsultaClienteDetalhes", "Detalhes do Cliente") {
    Secao(MainLayout(), "lblTituloCliente", "Detalhes do cliente");
    Cabecalho(MainLayout(), Legendas);
    FPaginas = PaginasConsulta(MainLayout());
    // Tab and box come in as references to pointers, so each call sets the form's own members,
    // which Clear and Atualizar use later.
    const auto aba = [this](TTabItem*& tab, const QString& nome, const QString& caption, const QString& icone,
                            TScrollBox*& box, const QString& nomeBox) {
        tab = FPaginas->AddTab(caption);
        tab->setObjectName(nome);
        // Without the global data module the tabs are still created, only without icons.
        if (dmGlobal)
            tab->SetIcon(dmGlobal->ImagesAbas->Pixmap(icone, 24, 2));
        box = CaixaCartoes(tab, nomeBox);
    };
    aba(FtabEnderecos, "tabEnderecos", "Endereços", "Enderecos", FscrEnderecos, "scrEnderecos");
    aba(FtabContatos, "tabContatos", "Contatos", "Contatos", FscrContatos, "scrContatos");
    FPaginas->SetTabIndex(0);
}

QString TfrmConsultaClienteDetalhes::TipoEndereco(const QString& codigo) {
    if (codigo == "00")
        return QStringLiteral("Principal");
    if (codigo == "01")
        return QStringLiteral("Cobrança");
    if (codigo == "02")
        return QStringLiteral("Entrega");
    // Any other code, an empty one included, counts as Comercial. The comparison is exact, which
    // is why Atualizar trims the code first.
    return QStringLiteral("Comercial");
}

void TfrmConsultaClienteDetalhes::Clear() {
    // Only the cards are removed; the header values stay until PreencherValores runs again.
    LimparCartoes(FscrEnderecos);
    LimparCartoes(FscrContatos);
}

void TfrmConsultaClienteDetalhes::Atualizar(const TJSONObject& cliente) {
    // Cards are added, not replaced, so without this the previous customer's would remain.
    Clear();
    PreencherValores(cliente, Valores);
    // One routine builds both lists; endereco switches on the translated address type, which
    // contacts lack.
    const auto cartoes = [](const TJSONArray* lista, TScrollBox* box, const QString& nome, float altura,
                            std::span<const TCampoCartao> campos,
                            std::span<const std::pair<const char*, const char*>> valores, bool endereco) {
        // A customer without this list simply leaves the tab empty.
        if (!lista)
            return;
        // Counts cards placed rather than array entries: if the second of three entries is not an
        // object, the others take positions 0 and 1 and no gap shows.
        int posicao = 0;
        for (int i = 0; i < lista->length(); ++i) {
            const TJSONObject* registro = lista->optJSONObject(i);
            if (!registro)
                continue;
            TQKRectangle* cartao = NovoCartao(box, nome, altura, campos);
            if (endereco)
                ValorCartao(cartao, "TIPO", TipoEndereco(TextoJSON(*registro, "TIPO_EN").trimmed()));
            for (const auto& [estilo, chave] : valores)
                ValorCartao(cartao, estilo, ValorJSON(*registro, chave, Texto));
            PosicionarCartao(box, cartao, posicao++);
        }
    };
    cartoes(cliente.optJSONArray("ENDERECOS"), FscrEnderecos, "layEnder", AlturaEndereco, CamposEndereco,
            ValoresEndereco, true);
    cartoes(cliente.optJSONArray("CONTATOS"), FscrContatos, "layContato", AlturaContato, CamposContato,
            ValoresContato, false);
    // Each customer opens on the addresses, whichever tab was showing before.
    FPaginas->SetTabIndex(0);
}
