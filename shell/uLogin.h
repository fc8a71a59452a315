#pragma once
// The log-in window: the agency's tax number (with the log-ins remembered on this machine) and
// the password, the machine's settings (proxy, log-in history, maintenance), the proxy's
// credentials, and what follows a log-in check: the company choice, a refresh of the user from
// the central service, the databases offered for restoring, or a message. It stays hosted under
// the main window once a company is chosen. User-interface thread only.

#include "library/uPadrao.h"

#include <QPointer>
#include <QRectF>
#include <memory>

class TEdit;
class TJSONArray;
class TEditLista;
class TPopFabricas;
class TLabel;
class TPopAutenticacao;
class TPopDialog;
class TPopManutencao;
class TPopProxy;
class TQKSpeedButton;
class TRectangle;
class TStandInPicture;
class TVertScrollBox;

class TfrmLogin final : public TfrmPadrao {
    Q_OBJECT

public:
    explicit TfrmLogin(QWidget* AOwner = nullptr);
    ~TfrmLogin() override;

    // Hides the log-in panel and offers the logged user's companies, or selects the only one.
    void ExibirFabricas(TControl* DialogParent);
    // The log-in panel again, the company choice closed, the keys in its fields (the main window's
    // log-out).
    void MostrarPainel();

    void btnOKClick();
    void btnAtualizarClick();
    void btnProxyClick();
    void btnLimparDadosClick();
    void ButtonOKFabricasClick();
    void ButtonCancelFabricasClick();
    void ButtonOKProxyClick();
    void ButtonOKAutenticacaoClick();
    // Opens the proxy-credentials pop-up, its fields empty.
    void AutenticacaoProxy();
    // Remembers the log-in typed when this machine keeps a history; failures are ignored.
    void UpdateLoginHist();
    // The remembered users into the drop-down list.
    void LoadLoginHist();
    // The device identifier in a pop-up (a double tap on the version).
    void ExibirIdDispositivo();

    TVertScrollBox* scrLogin() const { return FscrLogin; }
    // The logo and the panel together.
    TLayout* layLogin() const { return FlayLogin; }
    TRectangle* rectJanela() const { return FrectJanela; }
    TEditLista* edtCNPJ() const { return FedtCNPJ; }
    TEdit* edtSenha() const { return FedtSenha; }
    TStandInPicture* imgLogoLogin() const { return FimgLogoLogin; }
    TQKSpeedButton* btnOK() const { return FbtnOK; }
    TQKSpeedButton* btnAtualizar() const { return FbtnAtualizar; }
    TQKSpeedButton* btnProxy() const { return FbtnProxy; }
    TQKSpeedButton* btnLimparDados() const { return FbtnLimparDados; }
    TLabel* lblVersao() const { return FlblVersao; }
    // The pop-ups, once opened; nullptr before.
    TPopFabricas* popFabricas() const;
    TPopProxy* popProxy() const;
    TPopAutenticacao* popAutenticacao() const;
    TPopManutencao* PopManutencao() const;
    TPopDialog* popInfo() const;
    bool NeedOffset() const { return FNeedOffset; }
    void setOrientation(TFormOrientation Value) override;

    // The longest user the window accepts: a CNPJ's 14 digits.
    static constexpr int TamanhoUsuario = 14;

protected:
    void FormShow(QObject* Sender) override;
    void FormResize(QObject* Sender) override;
    void FormClose(QObject* Sender, TCloseAction& Action) override;
    void FormVirtualKeyboardShown(QObject* Sender, bool KeyboardVisible, const QRectF& Bounds) override;
    void FormVirtualKeyboardHidden(QObject* Sender, bool KeyboardVisible, const QRectF& Bounds) override;

private:
    void CriarTela();
    void CriarLayouts();
    void CentralizarPainel();
    void edtCNPJChange();
    void edtCNPJClosePopup();
    void FormKeyDown(int& Key);
    void FocarCampo();
    void TratarResultado(int codigo);
    void doAfterUpdateLogin();
    void AbrirPesquisaBanco();
    void OKPesquisarBanco(const QString& nomes);
    void AbrirScripts();
    void ButtonOKScriptsClick();
    void FecharScripts();
    void AplicarProxy();
    void PreencherConfiguracoes();
    // The focused control against the on-screen keyboard: scrolls it clear when they meet.
    void VerificarTeclado();

    TVertScrollBox* FscrLogin = nullptr;
    TLayout* FlayLogin = nullptr;
    TRectangle* FrectJanela = nullptr;
    TLabel* FlblTitulo = nullptr;
    TEditLista* FedtCNPJ = nullptr;
    TEdit* FedtSenha = nullptr;
    TStandInPicture* FimgLogoLogin = nullptr;
    TQKSpeedButton* FbtnOK = nullptr;
    TQKSpeedButton* FbtnAtualizar = nullptr;
    TQKSpeedButton* FbtnProxy = nullptr;
    TQKSpeedButton* FbtnLimparDados = nullptr;
    TLabel* FlblVersao = nullptr;
    TLayout* FlaySobra = nullptr;

    QPointer<TPopFabricas> FpopFabricas;
    QPointer<TPopProxy> FpopProxy;
    QPointer<TPopAutenticacao> FpopAutenticacao;
    QPointer<TPopDialog> FpopInfo;
    QPointer<TPopManutencao> FPopManutencao;
    // The databases of the last offer, read by the database picker while it is open.
    std::unique_ptr<TJSONArray> FBancosOferecidos;
    QRectF FKBBounds;
    bool FNeedOffset = false;
    bool FEntrando = false; // a log-in check is running
};

// The log-in window once created; nullptr before.
extern TfrmLogin* frmLogin;

// Creates the template forms and the log-in window, and hosts it (the splash's opener).
void AbrirLogin();
// The company colour of a "#RRGGBB" text as the main window's background: opaque; white for any
// other text.
quint32 CorFundoFabrica(const QString& cor);
// Whether a company's background blob is a serialised style container rather than a picture.
bool BackgroundEstilo(const QByteArray& background);
