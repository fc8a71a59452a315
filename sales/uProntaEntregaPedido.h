#pragma once
// The ready-stock order window: asks the company gateway for the stock positions (filtered by
// reference, variant, brand and line in a drawer), shows each sellable one as a card with its
// thumbnail, texts, size grid and unit price, a page at a time, and turns the chosen cards into
// order items with the card's exact grid and stock identification. User-interface thread only.

#include "data/uPedidoRegistros.h"
#include "library/uPadrao.h"
#include "platform/ui/Layout.h"

#include <QImage>
#include <QPointer>
#include <QSet>
#include <exception>

class TAction;
class TEdit;
class TGavetaFiltro;
class TJSONObject;
class TQKDotz;
class TQKImage;
class TQKPageItems;
class TQKSpeedButton;
class TRectangle;
class TText;

using TSelectEvent = std::function<void(QObject* Sender, bool Value)>;

// One stock position as a card, 137 high.
class TProntaEntregaItem final : public TLayout {
    Q_OBJECT

public:
    static constexpr float Altura = 137;

    explicit TProntaEntregaItem(QWidget* parent = nullptr);

    QString FReferencia;
    QString FDescRef;
    QString FCodPad;
    QString FPadroniz;
    QString FCodigoMarca;
    QString FMarca;
    int FCodEstoque = 0;
    QString FEstoqueAvulso;
    QString FAgrupamentoEstoque;
    int FCaixas = 0;
    int FPares = 0;
    double FUnitario = 0;
    // The price is drawn only when the order's price table has its prices loaded.
    bool FExibirUnitario = false;

    const TNumeracao& Numeracao() const { return FNumeracao; }
    // Copies the grid, rebuilds its picture and repaints.
    void setNumeracao(const TNumeracao& Value);
    bool ReadyPaint() const { return FReadyPaint; }
    void setReadyPaint(bool Value);
    bool Selected() const { return FSelected; }
    void setSelected(bool Value);
    void setImage(const QImage& Value);
    QImage Image() const;
    const QImage& Grade() const { return FGrade; }

    // One text the card paints, in its box, at its font.
    struct TTextoPintado {
        QRectF Caixa;
        QString Texto;
        float Tamanho;
        bool Negrito;
        bool Sublinhado;
    };
    // The texts the card paints at its present width: the quantities follow the right edge of
    // a card narrower than the design.
    QList<TTextoPintado> Textos() const;
    void SetOnSelect(TSelectEvent h) { FOnSelect = std::move(h); }

    TRectangle* FBackground = nullptr;
    TRectangle* FRectSelecao = nullptr;
    TQKImage* FImage = nullptr;

protected:
    void Resize() override;

private:
    void BuildGrade();
    void PaintBackground(QPainter& Canvas);

    TNumeracao FNumeracao;
    QImage FGrade;
    QPointF FGradePos{178, 78};
    qreal FScale = 0;
    bool FReadyPaint = false;
    bool FSelected = false;
    TSelectEvent FOnSelect;
};

class TfrmProntaEntregaPedido final : public TfrmPadrao {
    Q_OBJECT

public:
    static const QString NenhumResultado;

    explicit TfrmProntaEntregaPedido(QWidget* AOwner = nullptr);
    ~TfrmProntaEntregaPedido() override;

    // Runs the query with the drawer's filter; waits for the running one to end first.
    void Pesquisar();
    // Handles the gateway's answer (the text of a JSON array).
    void ProntaEntregaExecute(const QString& data);
    void OnConsultaErro();
    void acConfirmarExecute();
    void acFiltrarExecute();
    void acVoltarExecute();
    void btProntaEntregaLimparClick();
    void RemoveProntaEntrega(int Index);
    // The cards of the current answer, in answer order.
    const QList<TProntaEntregaItem*>& ProntaEntregaItens() const { return FProntaEntregaItens; }
    bool Consultando() const { return FConsultando; }

    // The stock position made into a card, or nothing when it is to be skipped (a missing key,
    // a bad grid or box count, a reference outside the list, a blocked variant, no thumbnail).
    TProntaEntregaItem* AddProntaEntregaList(const TJSONObject& registro);
    // The size grid of an answer: sizes and quantities split at blanks; raises on a quantity that
    // is not a whole number of at least 0.
    static TNumeracao GradeItem(const QString& numeracao, const QString& grade);

    TQKSpeedButton* btConfirmar = nullptr;
    TQKSpeedButton* btFiltrar = nullptr;
    TQKSpeedButton* btVoltar = nullptr;
    TRectangle* rectProntaEntrega = nullptr;
    TLayout* layProntaEntrega = nullptr;
    TQKDotz* dotProntaEntrega = nullptr;
    TText* lblProntaEntregaNenhum = nullptr;
    TQKPageItems* pgProntaEntregaItems = nullptr;
    TGavetaFiltro* filtroProntaEntrega = nullptr;
    TEdit* edtReferencia = nullptr;
    TEdit* edtPadronizacao = nullptr;
    TEdit* edtMarca = nullptr;
    TEdit* edtLinha = nullptr;

    QString FPadroniz;
    QString FMarca;
    QString FLinha;

protected:
    void FormShow(QObject* Sender) override;
    void FormClose(QObject* Sender, TCloseAction& Action) override;
    void setOrientation(TFormOrientation Value) override;

private:
    void CriarTela();
    TEdit* NovoFiltro(const QString& titulo, const QString& nome, std::function<void()> limpar,
                      std::function<void()> escolher);
    void LimparProntaEntrega();
    void MostrarNenhum();
    // The query itself, once the session of the query of that number has come (empty: none).
    void Consultar(int consulta, const QString& sessao);
    // The query could not be sent: it ends here, with the failure message.
    void NaoEnviada(const std::exception& e);
    void FalhaConsulta();
    void ConsultaTerminada();
    void CarregarReferencias();
    void PaginaMudou();
    int LogadoCodigo() const;

    void EscolherReferencia();
    void EscolherPadronizacao();
    void EscolherMarca();
    void EscolherLinha();

    QList<TProntaEntregaItem*> FProntaEntregaItens;
    QSet<QString> FReferencias;
    bool FConsultando = false;
    bool FPesquisaPendente = false;
    // Each query's number; an answer of an older one, or after the window closed, is dropped.
    int FConsulta = 0;
    int FPagina = -1;
};

// The window, while it exists.
extern QPointer<TfrmProntaEntregaPedido> frmProntaEntregaPedido;
// Creates the window when there is none (freeing a stray one first) and hosts it: the summary's
// ready-stock action.
void AbrirProntaEntregaPedido();
