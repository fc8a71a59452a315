#pragma once
// The gallery's tiles: a reference of the reference strip (TRefItem) and a colour variant of
// the variant strip or page (TPadItem), each a thumbnail on a rounded card, the variant with
// its tick and title. User-interface thread only.

#include "sales/uGaleria.h"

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

// One reference of the gallery's strip, filled from one row of the reference list.
class TRefItem final : public TControl {
    Q_OBJECT

public:
    explicit TRefItem(QWidget* AOwner = nullptr);

    TQKImage* Image() const { return FImage; }
    TRectangle* Background() const { return FBackground; }
    // The thumbnail; a picture that does not decode leaves the tile blank.
    void setThumb(const QByteArray& dados);
    void setThumb(const QImage& imagem);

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
    TRectangle* FBackground = nullptr;
    TQKImage* FImage = nullptr;
    TNotifyEvent FOnItemClick;
};

// One colour variant: its thumbnail, its tick (adds or removes the variant's item) and its title.
class TPadItem final : public TControl {
    Q_OBJECT

public:
    explicit TPadItem(QWidget* AOwner = nullptr);

    TQKImage* Image() const { return FImage; }
    TQKCheckImage* Check() const { return FCheck; }
    TText* PadTitle() const { return FPadTitle; }
    TRectangle* Background() const { return FBackground; }
    void setThumb(const QByteArray& dados);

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

    TRectangle* FBackground = nullptr;
    TQKImage* FImage = nullptr;
    TQKCheckImage* FCheck = nullptr;
    TText* FPadTitle = nullptr;
    bool FChecked = false;
    bool FReadOnly = false;
    bool FShowTitle = false;
    bool FSemEvento = false;
    TNotifyEvent FOnItemClick;
    TNotifyEvent FOnCheckChange;
};
