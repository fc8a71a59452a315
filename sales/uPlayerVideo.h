#pragma once
// The video player of the viewers: a small interface that the real player fills over Qt Multimedia
// (QMediaPlayer and a QVideoSink, on the FFmpeg backend) and tests fill with a fake; and the black
// area that paints the frames a player hands over. User-interface thread only.

#include "platform/ui/Control.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

// Times are milliseconds from the start of the video.
class TPlayerVideo {
public:
    virtual ~TPlayerVideo() = default;

    // The file loaded; an empty name unloads.
    virtual QString FileName() const = 0;
    virtual void setFileName(const QString& arquivo) = 0;
    // Whether a video is loaded.
    virtual bool HasMedia() const = 0;
    virtual void Play() = 0;
    // Pauses where the video is.
    virtual void Stop() = 0;
    virtual bool Playing() const = 0;
    virtual qint64 Duration() const = 0;
    virtual qint64 CurrentTime() const = 0;
    virtual void setCurrentTime(qint64 tempo) = 0;
    // Stops and unloads.
    virtual void Clear() = 0;

    // Each frame as it is shown; a failure with the player's own text; every change of playing.
    std::function<void(const QImage& quadro)> OnQuadro;
    std::function<void(const QString& erro)> OnErro;
    std::function<void()> OnEstado;
};

// Makes the players of the viewers; an empty function puts the Qt Multimedia one back.
using TCriarPlayer = std::function<std::unique_ptr<TPlayerVideo>()>;
void RegistrarPlayer(TCriarPlayer criar);
std::unique_ptr<TPlayerVideo> CriarPlayer();

// Chooses Qt Multimedia's FFmpeg backend unless the user named one (QT_MEDIA_BACKEND): the
// GStreamer one crashes on machines without its plugins. Call before the first player exists.
void EscolherBackendVideo();

// The video area: black, with the last frame centred in it, keeping its proportions.
class TTelaVideo final : public TControl {
    Q_OBJECT

public:
    explicit TTelaVideo(QWidget* parent = nullptr);

    const QImage& Quadro() const { return FQuadro; }
    void setQuadro(const QImage& quadro);
    // Back to black.
    void Limpar();

protected:
    void Paint(QPainter& canvas) override;

private:
    QImage FQuadro;
};
