#pragma once
// The marketing viewer: the company's marketing pictures and videos as a strip of thumbnails under
// a large viewing area; pictures zoom and may be shared, videos play from the company's video
// folder, and the material may be handed to the export window. Created on the first "Marketing"
// and kept alive: back only hides it, every show reloads the strip. One instance, in frmMarketing.
// User-interface thread only.

#include "sales/uVisorMidia.h"

#include <QPointer>

namespace uMarketing {
// The viewer's tile (not the gallery's or the detail viewer's tile of the same name).
using TRefItem = TMidiaItem;
} // namespace uMarketing

class TfrmMarketing final : public TfrmVisorMidia {
    Q_OBJECT

public:
    explicit TfrmMarketing(QWidget* AOwner = nullptr);
    ~TfrmMarketing() override;

    // Rebuilds the strip from the marketing table.
    void Carregar();
    void ClearItems() { LimparItens(); }
    // What a tap on a picture or a video tile does.
    void ImagemClick(TMidiaItem* Item);
    void VideoClick(TMidiaItem* Item);

    void acVoltarExecute() override;
    void acDownloadImgsExecute();
    void btCompartilharClick();

    TQKSpeedButton* btDownload() const { return FbtDownload; }

protected:
    void FormShow(QObject* Sender) override;

private:
    // Picture mode, with a playing video stopped and its area hidden.
    void ModoImagem();

    TQKSpeedButton* FbtDownload = nullptr;
};

extern QPointer<TfrmMarketing> frmMarketing;

// Shows the viewer, creating it on first use.
void AbrirMarketing();
