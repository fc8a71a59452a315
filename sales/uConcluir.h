#pragma once
// The order completion window: the header of the order being built (customer, type, dates, freight,
// discounts, commissions, people, tables, carrier, triangular invoice, priority, remarks) over the
// summary's totals, edited in place in the gallery's order; "Concluir" validates it and saves it,
// or sends a ready-stock order at once. User-interface thread only (the ready-stock send runs in a
// pool task that hands every screen change back).

#include "library/uDialogs.h"
#include "library/uPadrao.h"

#include <QPointer>
#include <QRectF>
#include <QVector>

class TCampoEscolha;
class TDateEdit;
class TEdit;
class TLabel;
class TMemo;
class TPedido;
class TQKNumberEdit;
class TQKSpeedButton;
class TRectangle;
class TVertScrollBox;

struct TTipoPedido {
    QString Value;
    QString Descricao;
};
using TTiposPedido = QVector<TTipoPedido>;
struct TPrioridade {
    QString Value;
    QString Descricao;
};
using TPrioridades = QVector<TPrioridade>;

// The order discount entered as two successive percentages.
class TPopDescontoComposto final : public TPopDialog {
    Q_OBJECT

public:
    explicit TPopDescontoComposto(TControl* AOwner);

    TQKNumberEdit* edtDescto1 = nullptr;
    TQKNumberEdit* edtDescto2 = nullptr;
};

class TfrmConcluir final : public TfrmPadrao {
    Q_OBJECT

public:
    explicit TfrmConcluir(QWidget* AOwner = nullptr);
    ~TfrmConcluir() override;

    // --- Validation (first failing rule shows one warning and focuses its control) ---
    bool validaPedido();
    // "true" when the rule holds, else the message.
    QString validaTabelaPrecoDesconto();
    QString validaPrazo();
    bool validaAlterarComiss();
    bool validaDescontoMax();
    // The discount the limits measure: the header's, or the whole order's share.
    double DescontoMedido();
    // The earliest delivery date the order may have.
    QDate PrevisaoMinima();

    // --- Actions ---
    void ConcluirClick();
    void VoltarClick();
    void ExibirComissaoClick();
    void DescontoCompostoClick();
    // Runs the hardware back key (code 137): closes the open picker, else goes back.
    void TeclaVoltar();

    void InserirTiposPedido();
    void InserirPrioridades();
    int IndexOfTipoPedido(const QString& codigo) const;
    int IndexOfPrioridade(const QString& codigo) const;
    void UpdateComiss();
    void UpdateFooter();

    // True from the tap on "Concluir" until the save or the send has ended: nothing else acts.
    bool Ocupado() const { return FOcupado; }

    TQKSpeedButton* btConcluir = nullptr;
    TQKSpeedButton* btExibirComissao = nullptr;
    TQKSpeedButton* btDescontoComposto = nullptr;
    TQKSpeedButton* btVoltar = nullptr;
    TVertScrollBox* scrDados = nullptr;
    TLayout* layDados = nullptr;
    TRectangle* rectTotais = nullptr;
    TLabel* lblRefs = nullptr;
    TLabel* lblPares = nullptr;
    TLabel* lblTotBruto = nullptr;
    TLabel* lblDescontos = nullptr;
    TLabel* lblTotLiq = nullptr;

    TEdit* edtNomeCliente = nullptr;
    TEdit* edtNumPedCli = nullptr;
    TCampoEscolha* cbTpPedido = nullptr;
    TDateEdit* edtEmissao = nullptr;
    TLabel* lblPrevEntrega = nullptr;
    TDateEdit* edtPrevEntrega = nullptr;
    TCampoEscolha* cbTpFrete = nullptr;
    TQKNumberEdit* edtDescto = nullptr;
    TQKNumberEdit* edtDesctoTab = nullptr;
    TEdit* edtRepres = nullptr;
    TQKSpeedButton* btPesquisaRepres = nullptr;
    TQKNumberEdit* edtComissFatRep = nullptr;
    TQKNumberEdit* edtComissRecRep = nullptr;
    TEdit* edtPrep = nullptr;
    TQKSpeedButton* btPesquisaPreposto = nullptr;
    TQKSpeedButton* cbPrep = nullptr;
    TQKNumberEdit* edtComissFatPrep = nullptr;
    TQKNumberEdit* edtComissRecPrep = nullptr;
    TEdit* edtTabPreco = nullptr;
    TEdit* edtPrazoPagto = nullptr;
    TEdit* edtTransp = nullptr;
    TQKSpeedButton* btPesquisaTransp = nullptr;
    TQKSpeedButton* cbTransp = nullptr;
    TEdit* edtNFTriangular = nullptr;
    TQKSpeedButton* btPesquisaNFTriangular = nullptr;
    TQKSpeedButton* cbNFTriangular = nullptr;
    TCampoEscolha* cbPrioridade = nullptr;
    TRectangle* rectObs = nullptr;
    TMemo* edtObs = nullptr;

    TTiposPedido FTiposPedido;
    TPrioridades FPrioridades;
    QRectF FKBBounds;
    bool FNeedOffset = false;
    TPopDescontoComposto* popDescontoComposto = nullptr;

protected:
    void FormShow(QObject* Sender) override;
    void FormVirtualKeyboardShown(QObject* Sender, bool KeyboardVisible, const QRectF& Bounds) override;
    void FormVirtualKeyboardHidden(QObject* Sender, bool KeyboardVisible, const QRectF& Bounds) override;

private:
    void CriarTela();
    TLayout* NovaLinha();
    // A captioned field in a row; the field's layout is named "lay" + the control's name.
    TLayout* NovoCampo(TLayout* linha, const QString& titulo, TControl* controle, TLabel** rotulo = nullptr);
    TQKSpeedButton* NovoBotao(TLayout* campo, const QString& nome, const QString& icone);
    void ConectarEventos();
    // Rows whose fields are all hidden are hidden too.
    void AtualizarLinhas();
    void SetComissaoVisivel(bool representante, bool preposto);
    // Whether a switch of group "PEDVENDA" is "S".
    bool Ligado(const QString& parametro);
    QString Configuracao(const QString& parametro, const QString& padrao);
    void Avisar(const QString& mensagem, QWidget* foco);

    void PesquisarRepresentante();
    void PesquisarPreposto();
    void PesquisarTransportadora();
    void PesquisarNFTriangular();

    void SalvarPedido();
    void EnviarProntaEntrega();
    void Encerrar();
    void UpdateKBBounds();
    void RestorePosition();

    TPedido& Pedido();

    bool FOcupado = false;
    bool FCarregando = false;
    // What taps on the read-only edits open, set at every show.
    std::function<void()> FAcaoRepres, FAcaoPrep, FAcaoTransp, FAcaoNFTriangular;
    TLayout* FEspacoTeclado = nullptr;
};

// The window, while it exists.
extern QPointer<TfrmConcluir> frmConcluir;
// Creates the window when there is none (freeing a stray one first) and hosts it: the summary's
// advance, once the items are valid.
void AbrirConcluir();
