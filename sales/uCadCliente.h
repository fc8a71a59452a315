#pragma once
// The customer window: registers a new customer or edits a stored one in place (general data,
// four addresses with the postcode lookup, the addresses on a map, contacts, notes), checks it
// against the company's rules and saves it with its addresses and contacts. Nothing reaches the
// database before the user concludes. User-interface thread only.

#include "data/uCliente.h"
#include "library/uDialogs.h"
#include "library/uPadrao.h"
#include "shell/uTelasPrincipal.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <array>
#include <memory>

class TCampoEscolha;
class TCaixaMarcacao;
class TDateEdit;
class TEdit;
class TLabel;
class TMapMarker;
class TMapView;
class TMemo;
class TQKSpeedButton;
class TQuery;
class TRectangle;
class TTabControl;
class TTabItem;
class TVertScrollBox;
class TWebservice;

using TTipoCadCliente = TTipoCadastroCliente;

struct TRegime {
    QString Value;
    QString Descricao;
};
struct TTipoCliente {
    QString Value;
    QString Descricao;
};
using TRegimes = QList<TRegime>;
using TTiposCliente = QList<TTipoCliente>;

// One contact's card on the "Contatos" tab: 95 high, its texts, blue veil while selected.
class TContatoItem final : public TLayout {
    Q_OBJECT

public:
    static constexpr float Altura = 95;
    explicit TContatoItem(QWidget* aOwner);

    void setDepartamento(const QString& v) { Escrever("lblDepartamento", v); }
    void setRedeSocial(const QString& v) { Escrever("lblRedeSocial", v); }
    void setPerfil(const QString& v) { Escrever("lblPerfil", v); }
    void setContato(const QString& v) { Escrever("lblContato", v); }
    void setFone(const QString& v) { Escrever("lblFone", v); }
    void setEmail(const QString& v) { Escrever("lblEmail", v); }
    void setEnviarNfe(bool v);
    QString Departamento() const { return Ler("lblDepartamento"); }
    QString Contato() const { return Ler("lblContato"); }
    bool EnviarNfe() const;
    bool Selected() const { return FSelected; }
    void setSelected(bool Value);
    TRectangle* Background() const { return FBackground; }
    // Runs on a tap on the card (the window selects it alone).
    void SetOnItemClick(std::function<void(TContatoItem*)> h) { FOnItemClick = std::move(h); }
    void ItemClick();

private:
    TLabel* Valor(const QString& nome) const;
    void Escrever(const QString& nome, const QString& texto);
    QString Ler(const QString& nome) const;

    TRectangle* FBackground;
    TLayout* FLayout;
    bool FSelected = false;
    std::function<void(TContatoItem*)> FOnItemClick;
};
using TContatoList = QList<TContatoItem*>;

// The pop-up "Cadastro de Contatos" that edits one contact: department and social network from
// their pickers, name, telephone, e-mail, profile and whether invoices go to the contact.
class TPopContato final : public TPopDialog {
    Q_OBJECT

public:
    explicit TPopContato(TControl* AOwner);

    // Shows the contact's values; the pop-up keeps the contact until OK or Cancel.
    void Mostrar(std::unique_ptr<TContato> contato, int idx);
    std::unique_ptr<TContato> TakeContato() { return std::move(Contato); }

    TEdit* cbDepartamento;
    TEdit* cbRedeSocial;
    TEdit* edtContato;
    TEdit* edtFone;
    TEdit* edtEmail;
    TCaixaMarcacao* chkEnviarNFe;
    TEdit* edtPerfil;
    std::unique_ptr<TContato> Contato;
    int Idx = -1;

private:
    // Places the captions and fields in the pop-up's content, at its size.
    void Organizar();
    TControl* FGrade = nullptr;
};

class TfrmCadCliente final : public TfrmPadrao {
    Q_OBJECT

public:
    // The slot's edits: CEP, street, number, complement, district, city, UF, country.
    struct TBlocoEndereco {
        TRectangle* Bloco = nullptr;
        TEdit* Cep = nullptr;
        TEdit* Rua = nullptr;
        TEdit* Numero = nullptr;
        TEdit* Complemento = nullptr;
        TEdit* Bairro = nullptr;
        TEdit* Cidade = nullptr;
        TEdit* UF = nullptr;
        TEdit* Pais = nullptr;
    };

    // One address to place on the map: its slot, title, text for the geocoder and position.
    struct TLocalEndereco {
        int Slot = 0;
        QString Titulo;
        QString Endereco;
        double Latitude = 0;
        double Longitude = 0;
    };

    explicit TfrmCadCliente(QWidget* AOwner = nullptr);
    ~TfrmCadCliente() override;

    void SetTipo(TTipoCadCliente Value) { FTipo = Value; }
    // Takes the customer (the one held so far is freed) and shows a card per contact.
    void setCliente(std::unique_ptr<TCliente> Value);
    TCliente* Cliente() const { return FCliente.get(); }
    void CarregarDados(TCliente& Cliente);

    void ConcluirClickExecute();
    void ExcluirClickExecute();
    void VoltarClickExecute();
    // Checks the customer; on a failure selects the rule's tab and control, says so and is false.
    bool ValidarCliente();

    // Addresses.
    void ZerarLocalizacaoEndereco(int Index);
    void LimparEndereco();
    void PesquisaCep(const QString& cepPesquisa, int idx);
    void CEPExecute(TWebservice* Sender, const QString& answer);
    void PesquisarCidade(int Index, TEdit* cidade, TEdit* uf);
    void PesquisarPais(int Index, TEdit* pais);
    // Places the principal and every edited address on the map, asking the geocoding service
    // (off this thread) for the positions not known yet.
    void tabLocalizacaoClick();

    // General data pickers.
    void PesquisarGrupo();
    void PesquisarRegiao();
    void PesquisarPreposto();

    // Contacts.
    void AddContato(std::unique_ptr<TContato> Item);
    void UpdateContato(const TContato& Item, int Index);
    void RemoveContato(int Index);
    int ContatoSelecionado() const;
    void CarregaContato(std::unique_ptr<TContato> Contato, int Index);
    void btnAdicionarContatoClick();
    void btnAlterarContatoClick();
    void btnRemoverContatoClick();
    void OKContatoClick();
    void CancelContatoClick();

    // The hardware back key: closes the topmost pop-up, else leaves.
    void BackKey();

    // Controls, for the screen's own code and its tests.
    TTabControl* tabCliente() const { return FtabCliente; }
    TTabItem* tabDadosGerais() const { return FtabDadosGerais; }
    TTabItem* tabEnderecos() const { return FtabEnderecos; }
    TTabItem* tabContatos() const { return FtabContatos; }
    TTabItem* tabObsRepres() const { return FtabObsRepres; }
    TTabItem* tabLocalizacao() const { return FtabLocalizacao; }
    TEdit* edtNome() const { return FedtNome; }
    TEdit* edtNomeCliente() const { return FedtNomeCliente; }
    TEdit* edtFantasia() const { return FedtFantasia; }
    TEdit* edtIE() const { return FedtIE; }
    TEdit* edtFone() const { return FedtFone; }
    TEdit* edtCelular() const { return FedtCelular; }
    TEdit* edtEmail() const { return FedtEmail; }
    TEdit* edtGrupo() const { return FedtGrupo; }
    TEdit* edtRegiao() const { return FedtRegiao; }
    TEdit* edtPreposto() const { return FedtPreposto; }
    TDateEdit* edtDataCadastro() const { return FedtDataCadastro; }
    TCampoEscolha* cbRegime() const { return FcbRegime; }
    TCampoEscolha* cbTipoCliente() const { return FcbTipoCliente; }
    TMemo* edtObsRepres() const { return FedtObsRepres; }
    const TBlocoEndereco& Endereco(int slot) const { return FBlocos[size_t(slot)]; }
    TQKSpeedButton* btExcluir() const { return FbtExcluir; }
    TMapView* Mapa() const { return FMapa; }
    TPopContato* popContato() const { return FpopContato; }
    const TContatoList& ContatoItens() const { return FContatoItens; }
    const TRegimes& Regimes() const { return FRegimes; }
    const TTiposCliente& TiposCliente() const { return FTiposCliente; }
    // The control focused by the last failed check.
    QWidget* FocoValidacao() const { return FFocoValidacao; }

    void setOrientation(TFormOrientation Value) override;

protected:
    void FormShow(QObject* Sender) override;
    void FormClose(QObject* Sender, TCloseAction& Action) override;
    void FormVirtualKeyboardShown(QObject* Sender, bool KeyboardVisible, const QRectF& Bounds) override;
    void FormVirtualKeyboardHidden(QObject* Sender, bool KeyboardVisible, const QRectF& Bounds) override;

private:
    struct TCampo;
    // A button with an icon at the right of a field's box.
    static TQKSpeedButton* BotaoIcone(TControl* caixa, const QString& nome, const QString& icone,
                                      std::function<void()> clique);
    // The box of a field, where its buttons go.
    static TControl* Caixa(TEdit* edit);
    void CriarTela();
    void CriarDadosGerais();
    void CriarEnderecos();
    void CriarBloco(int slot, const QString& titulo, const QString& sufixo);
    void CriarContatos();
    void CriarLocalizacao();
    TEdit* NovoCampo(QWidget* grade, const QString& rotulo, const QString& nome, int tamanho, int colunas = 1);
    void Organizar();
    void LigarEnderecos();
    void EnderecoPrincipalAlterado(int campo);
    void EnderecoSecundarioAlterado(int slot, int campo);
    void InserirTiposCliente();
    void InserirRegimes();
    int IndexOfRegime(const QString& codigo) const;
    int IndexOfTipoCliente(const QString& codigo) const;
    void LimparCartoes();
    void OrganizeItens();
    void AddContatoList(const TContato& Item);
    template <class TPicker, class TRegistro>
    void AbrirPesquisaContato(QPointer<TPicker>& picker, const QString& atual, TQuery& sql, const char* oQue,
                              std::function<void(TContato&, const TRegistro&)> aplicar);
    void UpdateContatoList(const TContato& Item, int Index);
    void Falhar(TTabItem* aba, QWidget* foco, const QString& mensagem);
    void LimparTudo();
    void AplicarMarcadores(const QList<TLocalEndereco>& locais, bool falhou);
    // Centres a map without markers where the representative is, else in the middle of the country
    // until the location sensor reports.
    void CentrarSemEndereco();
    void DesligarSensor();
    void DefinirEndereco(TEdit* edit, const QString& texto);
    void UpdateKBBounds();
    void RestorePosition();
    TVertScrollBox* ScrollAtivo() const;

    std::unique_ptr<TCliente> FCliente;
    TTipoCadCliente FTipo = TTipoCadCliente::tccCliente;
    TTiposCliente FTiposCliente;
    TRegimes FRegimes;
    TPopContato* FpopContato = nullptr;
    bool FPesquisarCEP = true;
    TContatoList FContatoItens;
    QList<TMapMarker*> FMarkers;
    // The first fix still awaited for a map without markers, and whether this window started the
    // sensor for it.
    QMetaObject::Connection FEsperaPosicao;
    bool FLigouSensor = false;
    QRectF FKBBounds;
    bool FNeedOffset = false;
    int EnderecoIndex = 0;
    int FTipoEnder = 0;
    QPointer<TEdit> FCampoCidade, FCampoUF, FCampoPais;
    // Set while the window itself writes into address edits (copies, loading, look-ups).
    bool FProgramatico = false;
    QPointer<QWidget> FFocoValidacao;

    TTabControl* FtabCliente = nullptr;
    TTabItem* FtabDadosGerais = nullptr;
    TTabItem* FtabEnderecos = nullptr;
    TTabItem* FtabContatos = nullptr;
    TTabItem* FtabObsRepres = nullptr;
    TTabItem* FtabLocalizacao = nullptr;
    TEdit* FedtNomeCliente = nullptr;
    TEdit* FedtDataCadastroCliente = nullptr;
    TVertScrollBox* FsbDadosGerais = nullptr;
    TVertScrollBox* FsbEnderecosCliente = nullptr;
    TEdit* FedtNome = nullptr;
    TDateEdit* FedtDataCadastro = nullptr;
    TEdit* FedtFantasia = nullptr;
    TDateEdit* FedtFundacao = nullptr;
    TEdit* FedtCNPJ = nullptr;
    TEdit* FedtIE = nullptr;
    TCampoEscolha* FcbRegime = nullptr;
    TEdit* FedtFone = nullptr;
    TEdit* FedtFax = nullptr;
    TEdit* FedtCelular = nullptr;
    TCampoEscolha* FcbTipoCliente = nullptr;
    TEdit* FedtGrupo = nullptr;
    TEdit* FedtRegiao = nullptr;
    TEdit* FedtPreposto = nullptr;
    TEdit* FedtSuframa = nullptr;
    TDateEdit* FedtValidadeSuframa = nullptr;
    TEdit* FedtHomepage = nullptr;
    TEdit* FedtEmail = nullptr;
    TMemo* FedtObsRepres = nullptr;
    std::array<TBlocoEndereco, 4> FBlocos;
    TLayout* FlayContatoItens = nullptr;
    TVertScrollBox* FlayContatos = nullptr;
    TMapView* FMapa = nullptr;
    TQKSpeedButton* FbtConcluir = nullptr;
    TQKSpeedButton* FbtExcluir = nullptr;
    TQKSpeedButton* FbtVoltar = nullptr;
    // The field grids of the two scrolling tabs, laid out again when the orientation changes.
    QList<TCampo*> FCampos;
    QList<TControl*> FGrades;
};

inline QPointer<TfrmCadCliente> frmCadCliente;

// Frees a leftover customer window, creates one in the mode with the customer and hosts it.
void AbrirCadastroCliente(TTipoCadCliente tipo, std::unique_ptr<TCliente> cliente);

// Where the geocoding service answers (SARVELINKO_GEOCODIFICACAO_URL, ending in "/"); empty
// leaves unplaced addresses off the map.
QString GeocodificacaoURL();
