#pragma once
// The desktop host window: it draws a tablet's frame around a white screen area and hosts every
// screen of the application as a child of that area, the last hosted on top. Its options menu
// (from the home button or the clock strip's gear) changes the device profile, switches full
// screen, saves a screenshot, opens the file-exchange folder and ends the program.
// User-interface thread only.

#include "library/uFuncoesTela.h"
#include "shell/uDispositivos.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QMenu;
class QTimer;

class TfrmSimulador final : public QWidget, public TFormHost {
    Q_OBJECT

public:
    explicit TfrmSimulador(QWidget* parent = nullptr);
    ~TfrmSimulador() override;

    // Shows the screen in the screen area, on top; a screen hosted already moves to the top.
    void Load(QWidget* Form) override;
    // Closes a hosted screen (its close handling decides whether it is freed) and forgets it.
    void Unload(QWidget* Form) override;
    // Every hosted screen, hidden ones too, takes the whole screen area.
    void ResizeForms();
    QList<QWidget*> Hosted() const;

    // Applies the chosen profile, orientation and full-screen state.
    void cbDispositivoChange();
    void SetPerfil(int indice, TOrientacaoHost orientacao);
    void SetTelaCheia(bool value);
    bool TelaCheia() const { return FTelaCheia; }
    int Resolucao() const { return FResolucao; }
    // The larger side of the screen area: the display resolution the screens read.
    int DisplayResolution() const;
    float LayoutLeft() const;
    float LayoutTop() const;
    QWidget* panelForm() const { return FpanelForm; }
    QLabel* imgBotao() const { return FimgBotao; }
    QMenu* popupOpcoes() const { return FpopupOpcoes; }

    // Writes the window with its hosted screen as a JPEG picture; false when it could not.
    bool SalvarScreenshot(const QString& arquivo);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CriarMenu();
    void AbrirConfiguracoes();
    void AbrirPastaTroca();
    void Screenshot();
    void TimerFocusTimer();
    void AtualizarRelogio();
    void SetFicarNoTopo(bool value);

    QLabel* FimgDispositivo;
    QLabel* FimgBotao;
    QWidget* FpanelForm;
    QWidget* FpanelNotificacoes;
    QLabel* FlblHora;
    QLabel* FimgConfig;
    QMenu* FpopupOpcoes;
    QTimer* FtimerHora;
    QTimer* FTimerFocus;
    QList<QPointer<QWidget>> FHosted;
    bool FTelaCheia = false;
    bool FCarregado = false;
    int FResolucao = PerfilPadrao;
    TOrientacaoHost FOrientacao = TOrientacaoHost::Horizontal;
    QPoint FMoving{-1, -1};
};

extern TfrmSimulador* frmSimulador;
