#pragma once
// What the product detail viewer and the marketing viewer share: a large viewing area with a
// zoomable picture and its caption, the black video area with its play bar (play/pause, position,
// full-screen switch), a thin border and the strip of thumbnails under it; the player behind the
// video area, which lives from the first video played until the viewer closes, and the 500 ms timer
// that keeps the position bar in step. User-interface thread only.

#include "library/uPadrao.h"
#include "platform/ui/Control.h"
#include "sales/LogCategory.h"

#include <QImage>
#include <QList>
#include <functional>
#include <initializer_list>
#include <memory>

class QTimer;
class TAction;
class TLabel;
class TLayout;
class TPlayerVideo;
class TQuery;
class TQKHorzScrollBox;
class TQKImage;
class TQKSpeedButton;
class TRectangle;
class TTelaVideo;
class TTrackBar;

// One thumbnail of a viewer's strip: a picture on a white card; a tap on it fires OnItemClick.
class TMidiaItem final : public TControl {
    Q_OBJECT

public:
    explicit TMidiaItem(QWidget* AOwner = nullptr);
    // The picture is dropped first, so a strip of large thumbnails goes at once.
    ~TMidiaItem() override;

    TQKImage* Image() const { return FImage; }
    TRectangle* Background() const { return FBackground; }
    void setThumb(const QByteArray& dados);
    void setThumb(const QImage& imagem);

    const TNotifyEvent& OnItemClick() const { return FOnItemClick; }
    void SetOnItemClick(TNotifyEvent h) { FOnItemClick = std::move(h); }
    void Click() override;

    QString FIndex;    // the description the caption shows
    QString FID;       // code of the variant, detail or marketing row
    QString FExtensao; // a video's file extension, with its dot
    QString FTipo;     // "I" picture, "V" video, "3" 360-degree set (marketing: "I" or "V")

private:
    TRectangle* FBackground = nullptr;
    TQKImage* FImage = nullptr;
    TNotifyEvent FOnItemClick;
};

class TfrmVisorMidia : public TfrmPadrao {
    Q_OBJECT

public:
    explicit TfrmVisorMidia(QWidget* AOwner = nullptr);
    ~TfrmVisorMidia() override;

    // The thumbnails in strip order.
    const QList<TMidiaItem*>& ListaRef() const { return FListaRef; }

    // Video mode (picture hidden, play bar and position bar shown, the timer on) or picture mode.
    virtual void Player(bool Value);
    // btPausa shows "pause" while the video plays, else "play".
    virtual void UpdateButtons();
    virtual void btPausaClick();
    bool FullScreen() const { return FFullScreen; }
    void setFullScreen(bool Value);
    void btSizeClick() { setFullScreen(!FFullScreen); }
    void TrackUpdateTimer();
    void TrackChange();
    // The base release, the thumbnails and the player.
    void LimparMemoria() override;

    TLayout* layVisualizacao() const { return FlayVisualizacao; }
    TQKImage* imgDetalhe() const { return FimgDetalhe; }
    TLabel* lblDescricao() const { return FlblDescricao; }
    TRectangle* rectMedia() const { return FrectMedia; }
    TTelaVideo* media() const { return Fmedia; }
    TRectangle* layTrack() const { return FlayTrack; }
    TQKSpeedButton* btPausa() const { return FbtPausa; }
    TTrackBar* Track() const { return FTrack; }
    TQKSpeedButton* btSize() const { return FbtSize; }
    TRectangle* recBorder() const { return FrecBorder; }
    TQKHorzScrollBox* layDetalhe() const { return FlayDetalhe; }
    QTimer* TrackUpdate() const { return FTrackUpdate; }
    // The player; none before a video has played and once the viewer has closed.
    TPlayerVideo* MediaPlayer() const { return FPlayer.get(); }
    TQKSpeedButton* btVoltar() const { return FbtVoltar; }
    TQKSpeedButton* btCompartilhar() const { return FbtCompartilhar; }

    // The name of the picture a toolbar or play-bar button shows now.
    static QString Icone(const TQKSpeedButton* botao);
    // The hardware back key.
    static constexpr int TeclaVoltar = 137;

protected:
    // A toolbar button with its action; the buttons line up from the right in the order made. A
    // failure of the work is shown to the user.
    TAction* NovaAcao(const QString& nome, const QString& icone, std::function<void()> executar,
                      TQKSpeedButton** botao);
    // A thumbnail appended to the strip, after the ones there.
    TMidiaItem* NovoItem();
    // The thumbnail of a row of details or marketing material (descricao, extensao, codigo, tipo): a tap
    // on it runs `clique`; without one it is an empty tile that does nothing.
    TMidiaItem* NovoItem(const TQuery& linha, std::function<void(TMidiaItem*)> clique);
    // Rebuilds the strip as one change: the thumbnails are freed, then `preencher` adds the new ones.
    void RefazerFaixa(const std::function<void()>& preencher);
    // Frees the thumbnails.
    void LimparItens();
    void SetIcone(TQKSpeedButton* botao, const QString& icone);

    // The first steps of playing a file: position bar to 0, the video area in view; then, when the
    // file exists, it is loaded (unless it is already), played and followed by the timer. False when
    // there is no such file: the area stays black.
    bool IniciarVideo(const QString& arquivo);
    // Pauses a playing video and shows "play".
    void PararVideo();
    // Moves the video area out of view and hides it.
    void EsconderVideo();
    // Frees the player with its decoders and the frame shown: the viewer may stay alive hidden for
    // long, and a player holds on to much more than a picture does.
    void LimparPlayer();
    // Shares the picture shown with the text.
    void CompartilharImagem(const QString& texto);
    // What a failure of the player does: the area goes black and back and share work again.
    virtual void PlayerErro();
    // The back action.
    virtual void acVoltarExecute() = 0;
    // Shows the buttons exactly when the switch SARVELINKO/`chave` (default "N") is "S".
    void MostrarPorChave(const QString& chave, std::initializer_list<TQKSpeedButton*> botoes);
    // The picture of a sundry icon, as a thumbnail.
    static QImage Icone96(const QString& nome);
    // Runs a step whose failure does not matter (going back, closing).
    template <class Passo> static void Ignorar(Passo&& passo) {
        try {
            passo();
        } catch (...) {
            qCWarning(lcSales) << "Passo do visor ignorado:" << CurrentExceptionMessage();
        }
    }

    void FormKeyUp(int& Key);
    // Frees what a viewer kept alive does not need while hidden (thumbnails, picture, player), then
    // hands the memory they took back to the system once the close is done.
    void FormClose(QObject* Sender, TCloseAction& Action) override;

    TQKSpeedButton* FbtVoltar = nullptr;
    TQKSpeedButton* FbtCompartilhar = nullptr;
    QList<TMidiaItem*> FListaRef;
    bool FFullScreen = false;

private:
    void CriarTela();
    // The player, made on first use.
    TPlayerVideo& PlayerAberto();
    // Whether a video is loaded.
    bool TemVideo() const;

    TLayout* FlayVisualizacao = nullptr;
    TQKImage* FimgDetalhe = nullptr;
    TLabel* FlblDescricao = nullptr;
    TRectangle* FrectMedia = nullptr;
    TTelaVideo* Fmedia = nullptr;
    TRectangle* FlayTrack = nullptr;
    TQKSpeedButton* FbtPausa = nullptr;
    TTrackBar* FTrack = nullptr;
    TQKSpeedButton* FbtSize = nullptr;
    TRectangle* FrecBorder = nullptr;
    TQKHorzScrollBox* FlayDetalhe = nullptr;
    QTimer* FTrackUpdate = nullptr;
    std::unique_ptr<TPlayerVideo> FPlayer;
};
