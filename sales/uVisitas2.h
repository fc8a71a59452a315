#pragma once
// The visits window: the customers near the representative's position, asked of the company's
// gateway and shown as coloured markers on a map (bought lately, not in the active months, not in
// the inactive months) or as a table with their distance, and the visits of a period as a table.
// A new visit without an order starts here too. Kept between openings, so its filters persist.
// User-interface thread only.

#include "library/uPadrao.h"
#include "platform/ui/LocationService.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <array>

class QSlider;
class QSpinBox;
class TCampoEscolha;
class TDateEdit;
class TEdit;
class TJSONArray;
class TJSONObject;
class TMapMarker;
class TMapView;
class TQKDotz;
class TQKPageGrid;
class TQKSpeedButton;
class TRectangle;
class TText;
class TWebservice;

// A whole number of months typed or stepped, 1 to 360.
class TMesesEdit final : public TControl {
    Q_OBJECT

public:
    explicit TMesesEdit(int valor, QWidget* parent = nullptr);
    int Value() const;
    void SetValue(int Value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QSpinBox* FEditor;
};

// The search radius, 0.5 to 300 km in steps of 0.5.
class TProximidadeBar final : public TControl {
    Q_OBJECT

public:
    explicit TProximidadeBar(QWidget* parent = nullptr);
    double Value() const;
    void SetValue(double Value);
    void SetOnChange(TNotifyEvent h) { FOnChange = std::move(h); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QSlider* FSlider;
    TNotifyEvent FOnChange;
};

// The marker colour of a customer whose last purchase lies `dias` days back.
QString MarcadorPorDias(int dias, int mesesAtivo, int mesesInativo);
// The legend of the nearby search: four lines, each after ten blanks.
QStringList LegendaClientesProximos(int mesesAtivo, int mesesInativo);
// A number as the gateway reads it: "." for decimals, no grouping, at most `casas` decimals,
// trailing zeros dropped ("#0.##############", "#0.#").
QString NumeroPonto(double valor, int casas);

class TfrmVisitas2 final : public TfrmPadrao {
    Q_OBJECT

public:
    static inline const QString Espaco = QStringLiteral("          ");
    enum TFiltroMapa { fmClientesProximos, fmVisitas };
    enum TTipo { tvMapa, tvRelatorio };

    explicit TfrmVisitas2(QWidget* AOwner = nullptr);
    ~TfrmVisitas2() override;

    void setFiltros(bool Value);
    // Lays the visible legend lines out in as many columns as show them whole.
    void OrganizarLegenda();
    bool Filtros() const { return FFiltros; }
    void LayoutNenhum();
    void AjustarColunas();
    void LimparMarcadores();
    void CriarMarcador(const QString& titulo, const QString& snippet, const QString& icone, double latitude,
                       double longitude);
    void AdicionarMarcador(const TJSONObject& linha, const QString& chaveData);
    void btClientesProximosPesquisarClick();
    void btPesquisarVisitasClick();
    void ClientesProximosExecute(TWebservice* Sender, const QString& answer);
    void VisitasExecute(TWebservice* Sender, const QString& answer);
    void OnConsultaErro(TWebservice* Sender);
    void acNovoExecute();
    void acVoltarExecute();
    // A fix of the location sensor.
    void PosicaoAtual(double latitude, double longitude);
    bool TemPosicao() const { return FTemPosicao; }

    TMapView* mapa() const { return Fmapa; }
    TQKPageGrid* gridVisitas() const { return FgridVisitas; }
    TText* lblVisitaNenhum() const { return FlblVisitaNenhum; }
    TRectangle* rectLegenda() const { return FrectLegenda; }
    TText* lblInformacao(int i) const { return FlblInformacao[size_t(i - 1)]; }
    TCampoEscolha* cbFiltroMapa() const { return FcbFiltroMapa; }
    TCampoEscolha* cbTipoVisita() const { return FcbTipoVisita; }
    TProximidadeBar* tbProximidade() const { return FtbProximidade; }
    TText* lblProximidade() const { return FlblProximidade; }
    TMesesEdit* edtAtivoClientes() const { return FedtAtivoClientes; }
    TMesesEdit* edtInativoClientes() const { return FedtInativoClientes; }
    TMesesEdit* edtAtivoVisitas() const { return FedtAtivoVisitas; }
    TMesesEdit* edtInativoVisitas() const { return FedtInativoVisitas; }
    TDateEdit* edtVisitasInicio() const { return FedtVisitasInicio; }
    TDateEdit* edtVisitasFim() const { return FedtVisitasFim; }
    TRectangle* layFiltros() const { return FlayFiltros; }
    int Records() const { return FRecords; }

protected:
    void FormShow(QObject* Sender) override;
    void FormClose(QObject* Sender, TCloseAction& Action) override;
    void Resize() override;

private:
    void CriarTela();
    void CriarFiltros();
    void cbFiltroMapaChange();
    void cbTipoVisitaChange();
    bool MesesValidos(int ativo, int inativo);
    // Asks for a session in the background and returns at once; consultar runs with it later, unless no
    // session came (then the failure is said) or a newer search or the window's close came first.
    void ComSessao(std::function<void(const QString& sessao)> consultar);
    void Preparar(const QString& caminho, const QStringList& campos, int tempo,
                  void (TfrmVisitas2::*resposta)(TWebservice*, const QString&));
    QStringList CamposUsuario() const;
    void MostrarMapa(bool Value);

    double FLatitudeAtual = TLocationService::CentroLatitude;
    double FLongitudeAtual = TLocationService::CentroLongitude;
    bool FTemPosicao = false;
    bool FFiltros = false;
    int FRecords = 0;
    // Each search's number: the session of an older one, or one that comes after the close, is dropped.
    int FConsulta = 0;
    QList<TMapMarker*> FMarkers;

    TQKSpeedButton* FbtPesquisar = nullptr;
    TQKSpeedButton* FbtNovo = nullptr;
    TControl* FlayMapa = nullptr;
    TMapView* Fmapa = nullptr;
    TControl* FlayRelVisitas = nullptr;
    TQKPageGrid* FgridVisitas = nullptr;
    TQKDotz* FdotVisitas = nullptr;
    TText* FlblVisitaNenhum = nullptr;
    TRectangle* FrectLegenda = nullptr;
    std::array<TText*, 4> FlblInformacao{};
    TRectangle* FlayFiltros = nullptr;
    TCampoEscolha* FcbFiltroMapa = nullptr;
    TCampoEscolha* FcbTipoVisita = nullptr;
    TControl* FscrFiltroClientesProximos = nullptr;
    TControl* FscrFiltroVisitas = nullptr;
    TProximidadeBar* FtbProximidade = nullptr;
    TText* FlblProximidade = nullptr;
    TControl* FlayProximosMapa = nullptr;
    TMesesEdit* FedtAtivoClientes = nullptr;
    TMesesEdit* FedtInativoClientes = nullptr;
    TControl* FbotoesProximos = nullptr;
    TControl* FlayVisitasPeriodo = nullptr;
    TMesesEdit* FedtAtivoVisitas = nullptr;
    TMesesEdit* FedtInativoVisitas = nullptr;
    TEdit* FedtGrupoVisitas = nullptr;
    TEdit* FedtRegiaoVisitas = nullptr;
    TControl* FlayVisitasRelatorio = nullptr;
    TDateEdit* FedtVisitasInicio = nullptr;
    TDateEdit* FedtVisitasFim = nullptr;
};

inline QPointer<TfrmVisitas2> frmVisitas2;

// Creates the window once into frmVisitas2 and hosts it.
void AbrirVisitas();
