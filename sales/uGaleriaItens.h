#pragma once
// The gallery's tiles: a reference of the reference strip (TRefItem) and a colour variant of
// the variant strip or page (TPadItem), each a thumbnail on a rounded card, the variant with
// its tick and title. User-interface thread only.

#include "sales/uGaleria.h"
#include "sales/uMiniaturasGaleria.h"

#include "platform/ui/Control.h"

#include <QImage>

class TQKCheckImage;
class TQKImage;
class TRectangle;
class TText;

// The parts of a thumbnail tile, shared by the gallery's tiles and the viewers' strips: the rounded
// white card (style "background") filling the tile, and the picture (style "image") inside it.
TRectangle* NovoFundoMiniatura(TControl* dono);
TQKImage* NovaImagemMiniatura(TControl* dono);
// Shows the picture of the bytes; bytes that do not decode leave it blank.
void CarregarMiniatura(TQKImage* imagem, const QByteArray& dados);

// A tile of the gallery: the card and, inside it, the thumbnail of one variant row, which shows a
// placeholder until the gallery's loader brings the picture. Painted while it waits, the tile asks
// for it (OnPrecisaMiniatura).
class TTileMiniatura : public TControl {
    Q_OBJECT

public:
    explicit TTileMiniatura(QWidget* AOwner);

    TQKImage* Image() const { return FImage; }
    TRectangle* Background() const { return FBackground; }
    // The variant row and column of the thumbnail; the tile shows the placeholder until it comes.
    void setMiniatura(qint64 codigo, TColunaMiniatura coluna);
    qint64 CodigoMiniatura() const { return FCodigoMiniatura; }
    TColunaMiniatura ColunaMiniatura() const { return FColunaMiniatura; }
    // Whether the tile still shows the placeholder.
    bool EsperandoMiniatura() const;
    // Shows the placeholder again, letting the picture go.
    void LiberarMiniatura();
    // The thumbnail in full, read and decoded now (for what shows it larger than the tile).
    QImage MiniaturaCompleta() const;
    void SetOnPrecisaMiniatura(TNotifyEvent h) { FOnPrecisaMiniatura = std::move(h); }

protected:
    void Paint(QPainter& Canvas) override;

    TRectangle* FBackground = nullptr;
    TQKImage* FImage = nullptr;

private:
    qint64 FCodigoMiniatura = 0;
    TColunaMiniatura FColunaMiniatura = TColunaMiniatura::Pequena;
    TNotifyEvent FOnPrecisaMiniatura;
};

// One reference of the gallery's strip, filled from one row of the reference list.
class TRefItem final : public TTileMiniatura {
    Q_OBJECT

public:
    explicit TRefItem(QWidget* AOwner = nullptr);

    const TNotifyEvent& OnItemClick() const { return FOnItemClick; }
    void SetOnItemClick(TNotifyEvent h) { FOnItemClick = std::move(h); }
    void Click() override;

    QString FIndex; // reference code
    int FPadronizacoes = 0;
    QString FLinha;
    QString FCodigoLinha;
    QString FLinhaDescricao;
    QString FColecao;
    QString FGrupo;
    QString FMarcaCodigo;
    QString FCXColet;
    QString FMarca;
    QString FDescricao;
    QString FNome;
    QString FGrupoDescricao;
    QString FColecaoDescricao;
    QString FTamInicial;
    QString FTamFinal;
    bool FTravarGrade = false;
    bool FBuscarGrPadrao = false;
    int FRank = -1;
    int FRegiao = 5;

private:
    TNotifyEvent FOnItemClick;
};

// One colour variant: its thumbnail, its tick (adds or removes the variant's item) and its title.
class TPadItem final : public TTileMiniatura {
    Q_OBJECT

public:
    explicit TPadItem(QWidget* AOwner = nullptr);

    TQKCheckImage* Check() const { return FCheck; }
    TText* PadTitle() const { return FPadTitle; }

    bool Checked() const { return FChecked; }
    // Stores and shows the state, then fires OnCheckChange.
    void setChecked(bool Value);
    // Stores and shows the state without firing OnCheckChange.
    void MarcarSemEvento(bool Value);
    void setDescr(const QString& Value);
    bool ReadOnly() const { return FReadOnly; }
    void setReadOnly(bool Value);
    bool ShowTitle() const { return FShowTitle; }
    void setShowTitle(bool Value);
    void setText(const QString& Value) { FText = Value; }
    // The record an item is made from.
    TPadInfo Info() const;

    const TNotifyEvent& OnItemClick() const { return FOnItemClick; }
    void SetOnItemClick(TNotifyEvent h) { FOnItemClick = std::move(h); }
    const TNotifyEvent& OnCheckChange() const { return FOnCheckChange; }
    void SetOnCheckChange(TNotifyEvent h) { FOnCheckChange = std::move(h); }
    void Click() override;

    QString FText;
    QString FProd;
    QString FPadron;
    QString FDescr;
    QString FCodigoMarca;
    QString FMarca;
    QString FCxColet;
    int FRank = 99;

protected:
    void Resize() override;

private:
    void MoverCheck();

    TQKCheckImage* FCheck = nullptr;
    TText* FPadTitle = nullptr;
    bool FChecked = false;
    bool FReadOnly = false;
    bool FShowTitle = false;
    bool FSemEvento = false;
    TNotifyEvent FOnItemClick;
    TNotifyEvent FOnCheckChange;
};
