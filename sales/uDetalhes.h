#pragma once
// The product detail viewer: everything the catalogue holds about one reference and colour
// variant — the variant's picture, detail pictures (some with information markers), videos and
// 360-degree rotations — as thumbnails under a large viewing area. The gallery opens it on the
// selected variant; back closes it and keeps it alive for the next use. One instance, in
// frmDetalhes. User-interface thread only.

#include "sales/uVisorMidia.h"

#include <QHash>
#include <QPointF>
#include <QPointer>
#include <vector>

class TQKInformativo;
class TQuery;

// The variant the gallery opened the viewer on; the share message names it.
struct TPadDetalhe {
    QString Ref;     // product code
    QString RefDesc; // reference name
    QString Pad;     // variant code
    QString PadDesc; // variant description
};

namespace uDetalhes {
// The viewer's thumbnail (not the gallery's reference tile of the same name).
using TRefItem = TMidiaItem;
} // namespace uDetalhes

class TfrmDetalhes final : public TfrmVisorMidia {
    Q_OBJECT

public:
    explicit TfrmDetalhes(QWidget* AOwner = nullptr);
    ~TfrmDetalhes() override;

    // Fills the strip for the product and variant: the variant first, then its details by type,
    // the 360-degree sets last.
    void CarregarRef(const QString& Ref, const QString& Pad);

    // What a tap on each kind of thumbnail shows.
    void PadronClick(TMidiaItem* Item);
    void DetalheClick(TMidiaItem* Item);
    void MovieClick(TMidiaItem* Item);
    void GiroClick(TMidiaItem* Item);

    // 360-degree mode: the picture turns with pans and the timer instead of zooming.
    bool Giro() const { return FGiro; }
    void setGiro(bool Value);
    void Player(bool Value) override;
    void UpdateButtons() override;
    void btPausaClick() override;
    // Shows the frame FCol of the 360-degree set (360-degree mode only).
    void CarregarQuadro();
    // Picture pixels per layout unit of the picture as drawn: the catalogue's picture width over the
    // drawn width; 1 when nothing is drawn.
    double getZoomFactor() const;
    void LimparInformativos();
    void LimparQuadros();
    void LimparRef();

    void acVoltarExecute() override;
    void btCompartilharClick();
    // The message shared with the picture.
    QString TextoCompartilhar() const;
    void Timer360Timer();
    // The steps of a pan on the picture (begin, move) at a point of the screen.
    void imgDetalheGesture(const TGestureEventInfo& Info, bool& Handled);
    void imgDetalheMouseDown(float X, float Y);
    void imgDetalheMouseMove(float X, float Y);

    void LimparMemoria() override;

    TPadDetalhe FPadSelected;

    int Col() const { return FCol; }
    int Row() const { return FRow; }
    int MaxCol() const { return FMaxCol; }
    // The frames of the 360-degree set read so far, by column.
    const QHash<int, QImage>& Quadros() const { return FQuadros; }
    const std::vector<TQKInformativo*>& Informacoes() const { return FInformacoes; }
    QTimer* Timer360() const { return FTimer360; }

protected:
    void FormShow(QObject* Sender) override;
    void FormResize(QObject* Sender) override;
    void FormClose(QObject* Sender, TCloseAction& Action) override;

private:
    // One marker of the detail picture from the current row of sqlDetalheInfo; a row whose numbers
    // are unusable is skipped.
    void DetalheInfo(const TQuery& Info);
    void imgDetalheChange();
    // Moves to frame FCol - passos, wrapping round the set, and shows it when it changed.
    void Girar(int passos);
    void MostrarImagem(const QByteArray& dados);
    void ModoImagem();

    std::vector<TQKInformativo*> FInformacoes;
    int FCol = 0;
    int FRow = 1;
    int FDetalhe = 0;
    int FMaxCol = 0;
    int FMaxRow = 0;
    QPointF FTapLocation;
    int FFrameOrigem = 0;
    bool FGiro = false;
    QHash<int, QImage> FQuadros;
    QTimer* FTimer360 = nullptr;
};

// The open viewer; empty before the first opening and again once it is freed.
extern QPointer<TfrmDetalhes> frmDetalhes;

// Opens the viewer on the variant: creates it on first use (freeing any stray one), fills the
// strip and hosts it.
void AbrirDetalhes(const TPadDetalhe& Pad);
// Frees the viewer when it exists.
void LiberarDetalhes();
