#pragma once
// The reference group picker: a grid of the references on the gallery's strip, each with its
// thumbnail and code, to jump to one of them. A tap selects a cell, a double tap or OK takes
// it. User-interface thread only.

#include "lookups/uPesquisa.h"

#include <QImage>
#include <QList>
#include <QPointer>

class TGridLayout;
class TQKImage;
class TRectangle;
class TText;
class TVertScrollBox;

// One cell of the grid.
class TReferenciaGrupo final : public TLayout {
    Q_OBJECT

public:
    explicit TReferenciaGrupo(QWidget* AOwner = nullptr);

    const QString& Codigo() const { return FCodigo; }
    void setCodigo(const QString& Value) { FCodigo = Value; }
    const QString& Text() const { return FText; }
    void setText(const QString& Value);
    bool Selected() const { return FSelected; }
    void setSelected(bool Value);
    QImage getBitmap() const;
    void setBitmap(const QImage& Value);
    TRectangle* RectSelecao() const { return FRectSelecao; }

    void CMGesture(const TGestureEventInfo& EventInfo) override;

private:
    TRectangle* FLayout;
    TQKImage* FImage;
    TText* FTitle;
    TRectangle* FRectSelecao;
    QString FCodigo;
    QString FText;
    bool FSelected = false;
};

class TReferenciasGrupo final : public TPesquisa {
    Q_OBJECT

public:
    explicit TReferenciasGrupo(TControl* AOwner);

    static constexpr float LarguraCelula = 150;
    static constexpr float AlturaCelula = 129.5f;

    // A new cell at the end of the grid.
    TReferenciaGrupo* AddItem();
    // Frees every cell.
    void Clear();
    const QList<TReferenciaGrupo*>& Itens() const { return FItens; }
    // Lays the grid out in 4 columns (orient) or 8, each cell 3/4 as high as wide.
    void AdjustSize(bool orient);
    int Colunas() const { return FColunas; }
    TGridLayout* Grid() const { return FGrid; }

    TReferenciaGrupo* SelectedItem() const { return FSelected; }
    void setSelected(TReferenciaGrupo* Value);
    const TNotifyEvent& OnSelect() const { return FOnSelect; }
    void SetOnSelect(TNotifyEvent h) { FOnSelect = std::move(h); }

    // OK with a selected cell closes and fires OnSelect; OK without one warns; any other
    // button closes.
    void ButtonClick(QObject* Sender) override;

private:
    TVertScrollBox* FGridLayout;
    TGridLayout* FGrid;
    QList<TReferenciaGrupo*> FItens;
    QPointer<TReferenciaGrupo> FSelected;
    TNotifyEvent FOnSelect;
    int FColunas = 4;
};
