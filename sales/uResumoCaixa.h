#pragma once
// The boxes of the item editor: pre-set assortments of pairs per size in which a reference is
// packed. A box button (TResumoCaixa) in the editor's box strip chooses its only assortment at
// once, or opens a pop-up (TPopupCaixas) of radio rows, one per assortment, under a header of
// the item's sizes; the chosen assortment comes back as a size grid. User-interface thread only.

#include "data/uPedidoRegistros.h"
#include "library/fmx/Popup.h"
#include "platform/ui/Rectangle.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TCalloutRectangle;
class TForm;
class TQKLabel;
class TdmGlobal;

// Frees the controls of a list at once and empties it (the editor's boxes and rows).
template <class T> void Liberar(QList<T*>& lista) {
    for (T* controle : std::exchange(lista, {}))
        std::unique_ptr<T> liberado(controle);
}

// Layout constants of the box pop-up.
constexpr int Cols = 15;          // a form's width holds this many size cells
constexpr float SelectWidth = 32; // left margin of the size cells, where the radio sits
constexpr float ItemHeight = 28;  // row height

using TNumeros = QStringList;

// One row of texts, one per size position: the sizes of the header, or an assortment's quantities.
class TGradeItem final {
public:
    int FID = 0;
    TNumeros FNumeros;

    int Count() const { return int(FNumeros.size()); }
    QString getNumero(int Index) const { return FNumeros.value(Index); }
    void setNumero(int Index, const QString& Value);
    void setSize(int N);
};

// A box's header of sizes and its assortment rows, which it owns.
class TGrade final {
public:
    TGradeItem FNumeracao;
    std::vector<std::unique_ptr<TGradeItem>> FItens;

    // Appends a row as long as the header, every text empty.
    TGradeItem* AddItem();
    TGradeItem* getItem(int Index) const { return FItens.at(std::size_t(Index)).get(); }
    int Count() const { return int(FItens.size()); }
    // The position of a size in the header, letter case ignored; -1 when absent.
    int IndexOf(const QString& Numero) const;
};

// An assortment quantity text as pairs: a whole number not below 0, else 0.
int QuantidadeCaixa(const QString& Texto);

// One box of a reference as the company database gives it, its assortments laid over the
// item's sizes.
struct TCaixaReferencia {
    QString Codigo;
    QString Descricao;
    std::unique_ptr<TGrade> Grade;
};
// The boxes of the reference itself, of its group and of its line, ordered by description; a box
// that offers nothing for any of the item's sizes is left out.
std::vector<TCaixaReferencia> CaixasReferencia(TdmGlobal& Global, const QString& Referencia,
                                               const TNumeracao& Numeracao);

// The grid an event hands over: every header size with its quantity.
using TCaixaSelectEvent = std::function<void(QObject* Sender, const TNumeracao& Grade)>;

// A flat text button of the pop-up, in italic, that sinks 3 units while pressed.
class TMenuButton final : public TControl {
    Q_OBJECT

public:
    explicit TMenuButton(QWidget* AOwner = nullptr);
    const QString& Text() const { return FText; }
    void SetText(const QString& Value);
    void SetFontColor(const QColor& Value);

protected:
    void Paint(QPainter& Canvas) override;
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y) override;
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y) override;

private:
    QString FText;
    QColor FFontColor;
    bool FSunk = false;
};

// The header of the pop-up: one cell per size, the outer top corners rounded.
class TLayoutHeader final : public TRectangle {
    Q_OBJECT

public:
    TLayoutHeader(QWidget* AOwner, const QColor& Color, const QColor& BorderColor);
    void setNumeracao(const TGradeItem* Item);
    void setColSize(float Value);
    void setBorderColor(const QColor& Value);
    int CellCount() const { return int(FRect.size()); }
    TRectangle* CellAt(int Index) const { return FRect.value(Index); }

private:
    void Build();

    QList<TRectangle*> FRect;
    QList<TQKLabel*> FNumero;
    float FColSize = 80;
    QColor FColor;
    QColor FBorderColor;
    const TGradeItem* FNumeracao = nullptr;
};

// One assortment row: a radio over the whole row and a cell per size with its quantity.
class TLayoutOpcao final : public TLayout {
    Q_OBJECT

public:
    TLayoutOpcao(QWidget* AOwner, TGradeItem* Item, float ColSize, const QColor& BorderColor,
                 const QColor& SelectedColor);

    bool getSelected() const { return FSelected; }
    // Fills the cells with the selected colour, or white; fires OnSelect when checked by a tap.
    void setSelected(bool Value);
    void setColSize(float Value);
    TGradeItem* Item() const { return FItem; }
    TControl* Radio() const { return FRadio; }
    TRectangle* CellAt(int Index) const { return FRect.value(Index); }
    void SetOnSelect(std::function<void(TLayoutOpcao*)> h) { FOnSelect = std::move(h); }

private:
    TControl* FRadio;
    QList<TRectangle*> FRect;
    QList<TQKLabel*> FNumero;
    QColor FSelectedColor;
    TGradeItem* FItem;
    float FColSize;
    bool FSelected = false;
    std::function<void(TLayoutOpcao*)> FOnSelect;
};

// The chooser of one box's assortments: a callout over the box button.
class TPopupCaixas final : public TQKPopup {
    Q_OBJECT

public:
    explicit TPopupCaixas(QWidget* AOwner);
    ~TPopupCaixas() override;

    // Takes the box's header and rows (owned from now on) and builds the rows, the first selected.
    void setGrade(std::unique_ptr<TGrade> Grade);
    TGrade* Grade() const { return FGrade.get(); }
    // Sizes itself for the form and opens above the box button it belongs to.
    void Popup(TForm* Form, bool ShowModal) override;
    using TQKPopup::Popup;
    // Selects the first row and chooses it, without opening.
    void SelectFirst();
    void OKClick();
    void CancelClick();
    // Places the pop-up above its button, the callout's tail on the button's middle.
    void Organize();
    void setBorderColor(const QColor& Value);

    // The grid of the first selected row: every header size with its quantity (0 where empty).
    TNumeracao Escolha() const;
    const QList<TLayoutOpcao*>& Opcoes() const { return FOpcoes; }
    TLayoutHeader* Header() const { return FHeader; }
    TCalloutRectangle* Callout() const { return FCallout; }
    TMenuButton* ButtonOK() const { return FButtonOK; }
    TMenuButton* ButtonCancel() const { return FButtonCancel; }
    float ColSize() const { return FColSize; }

    const TCaixaSelectEvent& OnSelect() const { return FOnSelect; }
    void SetOnSelect(TCaixaSelectEvent h) { FOnSelect = std::move(h); }

private:
    void Dimensionar(float ColSize);
    void OpcaoSelecionada(TLayoutOpcao* Opcao);

    TCalloutRectangle* FCallout;
    TLayoutHeader* FHeader;
    std::unique_ptr<TGrade> FGrade;
    QList<TLayoutOpcao*> FOpcoes;
    TLayout* FScrollRect;
    TLayout* FLayoutButtons;
    TMenuButton* FButtonOK;
    TMenuButton* FButtonCancel;
    QColor FColor = QColor::fromRgba(0xFFA8CF45);
    QColor FBorderColor = QColor::fromRgba(0xFF566C1C);
    QColor FSelectedColor = QColor::fromRgba(0xFFDDF3B9);
    float FColSize = 80;
    QPointer<TControl> FButton;
    TCaixaSelectEvent FOnSelect;
};

// A box button of the editor's strip.
class TResumoCaixa final : public TRectangle {
    Q_OBJECT

public:
    // The narrowest button, and the widest: a caption that needs more shrinks to fit.
    static constexpr float ButtonWidth = 100;
    static constexpr float MaxButtonWidth = 200;

    explicit TResumoCaixa(QWidget* AOwner);

    const QString& Codigo() const { return FCodigo; }
    void setCodigo(const QString& Value) { FCodigo = Value; }
    const QString& Text() const { return FText; }
    // The caption; the button widens to show it whole, at its size and clear of the border.
    void setText(const QString& Value);
    void setColor(const QColor& Value);
    void setBorderColor(const QColor& Value);
    // Makes the box's pop-up over the grid; a box without any assortment row is hidden.
    void CarregarCaixas(std::unique_ptr<TGrade> Grade);
    TPopupCaixas* PopupCaixas() const { return FPopup; }
    void ShowPopup();
    // The nearest form among the button's parents.
    TForm* getParentForm() const;
    void CaixaSelect(QObject* Sender, const TNumeracao& Grade);

    const TCaixaSelectEvent& OnSelect() const { return FOnSelect; }
    void SetOnSelect(TCaixaSelectEvent h) { FOnSelect = std::move(h); }

    // Pressing chooses the only assortment at once or opens the pop-up; releasing or leaving
    // takes the pressed colour away.
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y) override;
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y) override;

protected:
    void leaveEvent(QEvent* event) override;
    // The button stands on a soft shadow below and to its right.
    void Paint(QPainter& Canvas) override;
    QRectF PaintBounds() const override;

private:
    QString FCodigo;
    QString FText;
    TQKLabel* FLabel;
    QColor FColor = QColor::fromRgba(0xFF8FAACB);
    QColor FBorderColor = QColor::fromRgba(0xFF314B6A);
    QColor FSelectedColor = QColor::fromRgba(0xFFB9CFF3);
    TPopupCaixas* FPopup = nullptr;
    TCaixaSelectEvent FOnSelect;
};
