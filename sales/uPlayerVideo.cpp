/*
 * Plays video files and paints their frames. CriarPlayer gives the registered factory's player or,
 * without one, a Qt Multimedia player, whose sink and state signals are turned into the OnQuadro,
 * OnErro and OnEstado callbacks. TTelaVideo is separate from the player: whoever owns both hands
 * it the frames, and it keeps the last one for repainting.
 */
#include "sales/uPlayerVideo.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPainter>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

// The Qt Multimedia player: frames come through a video sink, so the viewers paint them in their own
// control (and off-screen pictures show them). Sound only where the machine has an output.
class TPlayerQt final : public TPlayerVideo {
public:
    TPlayerQt() {
        FPlayer.setVideoSink(&FSink);
        if (!QMediaDevices::defaultAudioOutput().isNull()) {
            FAudio = std::make_unique<QAudioOutput>();
            FPlayer.setAudioOutput(FAudio.get());
        }
        // The callbacks are tested at each signal because calling an empty std::function throws.
        // Invalid frames are dropped, so the last good one stays on view.
        QObject::connect(&FSink, &QVideoSink::videoFrameChanged, &FSink, [this](const QVideoFrame& frame) {
            if (OnQuadro && frame.isValid())
                OnQuadro(frame.toImage());
        });
        QObject::connect(&FPlayer, &QMediaPlayer::errorOccurred, &FPlayer,
                         [this](QMediaPlayer::Error, const QString& texto) {
                             if (OnErro)
                                 OnErro(texto);
                         });
        QObject::connect(&FPlayer, &QMediaPlayer::playbackStateChanged, &FPlayer, [this] {
            if (OnEstado)
                OnEstado();
        });
    }

    ~TPlayerQt() override {
        // Emptied before stop, which can signal a state change at once and would otherwise call
        // into a viewer that may itself be closing.
        OnQuadro = {};
        OnErro = {};
        OnEstado = {};
        FPlayer.stop();
    }

    QString FileName() const override { return FArquivo; }
    void setFileName(const QString& arquivo) override {
        FArquivo = arquivo;
        FPlayer.setSource(arquivo.isEmpty() ? QUrl() : QUrl::fromLocalFile(arquivo));
    }
    // Tells that a file name is set, not that the file could be opened; a failure to load arrives
    // through OnErro.
    bool HasMedia() const override { return !FArquivo.isEmpty(); }
    void Play() override { FPlayer.play(); }
    // Pauses, so that Play goes on from the same position; Clear is the one that really stops.
    void Stop() override { FPlayer.pause(); }
    bool Playing() const override { return FPlayer.playbackState() == QMediaPlayer::PlayingState; }
    qint64 Duration() const override { return FPlayer.duration(); }
    qint64 CurrentTime() const override { return FPlayer.position(); }
    void setCurrentTime(qint64 tempo) override { FPlayer.setPosition(tempo); }
    void Clear() override {
        FPlayer.stop();
        setFileName({});
    }

private:
    QMediaPlayer FPlayer;
    QVideoSink FSink;
    std::unique_ptr<QAudioOutput> FAudio;
    QString FArquivo;
};

TCriarPlayer& Fabrica() {
    static TCriarPlayer criar;
    return criar;
}

} // namespace

void RegistrarPlayer(TCriarPlayer criar) {
    Fabrica() = std::move(criar);
}

std::unique_ptr<TPlayerVideo> CriarPlayer() {
    // The outer call invokes the factory that the inner one returns.
    if (Fabrica())
        return Fabrica()();
    EscolherBackendVideo();
    return std::make_unique<TPlayerQt>();
}

void EscolherBackendVideo() {
    // A variable that is set but empty counts as not set and is overwritten.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

// ---- Video area

TTelaVideo::TTelaVideo(QWidget* parent) : TControl(parent) {
    SetHitTest(false);
}

void TTelaVideo::setQuadro(const QImage& quadro) {
    FQuadro = quadro;
    update();
}

void TTelaVideo::Limpar() {
    FQuadro = QImage();
    update();
}

void TTelaVideo::Paint(QPainter& canvas) {
    canvas.fillRect(LocalRect(), Qt::black);
    if (FQuadro.isNull() || Width() <= 0 || Height() <= 0)
        return;
    // A 1920 by 1080 frame in an 800 by 600 area becomes 800 by 450 and is drawn 75 from the top,
    // with black bars above and below.
    QSizeF tamanho = QSizeF(FQuadro.size()).scaled(QSizeF(Width(), Height()), Qt::KeepAspectRatio);
    const QRectF area(QPointF((Width() - tamanho.width()) / 2, (Height() - tamanho.height()) / 2), tamanho);
    canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    canvas.drawImage(area, FQuadro);
}
