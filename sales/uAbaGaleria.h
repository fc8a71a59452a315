#pragma once
// One coloured tab of the gallery: a gradient card with a caption (turned across the tab in the
// vertical strip), a tick and a divider shown while selected. The five colours repeat.
// User-interface thread only.

#include "platform/ui/Rectangle.h"

#include <QColor>

class TQKImage;
class TText;

enum class TAbaTipo { abHorizontal, abVertical };

// The tab colours by index 1 to 5: gradient start, gradient end, stroke.
extern const quint32 AbaCoresPonto1[5];
extern const quint32 AbaCoresPonto2[5];
extern const quint32 AbaBorda[5];
// A colour index above 5 folds into 1..5 (multiples of 5 give 5).
int IndiceCorAba(int Value);

class TAbaGaleria final : public TRectangle {
    Q_OBJECT

public:
    TAbaGaleria(QWidget* AOwner, TAbaTipo TipoAba);

    TAbaTipo Tipo() const { return FTipo; }
    int ColorIndex() const { return FColorIndex; }
    void setColorIndex(int Value);
    const QString& Reference() const { return FReference; }
    void setReference(const QString& Value) { FReference = Value; }
    bool Selected() const { return FSelected; }
    // Shows the tick and divider and the card's full colours; selecting fires OnSelect.
    void setSelected(bool Value);
    const QString& Text() const { return FText; }
    void setText(const QString& Value);
    float FontSize() const;
    void setFontSize(float Value);
    // The stroke colour of the tab's card.
    QColor getColor() const;
    float TextWidth() const;
    float TextHeight() const;

    TRectangle* MainLayout() const { return FMainLayout; }
    TText* Label() const { return FLabelText; }
    TQKImage* AbaCheck() const { return FAbaCheck; }
    TRectangle* Divisa() const { return FDivisa; }

    const TNotifyEvent& OnSelect() const { return FOnSelect; }
    void SetOnSelect(TNotifyEvent h) { FOnSelect = std::move(h); }

protected:
    void Resize() override;

private:
    // The card's colours and the caption's, by colour index and selection.
    void Colorir();

    TAbaTipo FTipo;
    TRectangle* FMainLayout;
    TText* FLabelText;
    TQKImage* FAbaCheck;
    TRectangle* FDivisa;
    QString FText;
    QString FReference;
    int FColorIndex = 0;
    bool FSelected = false;
    TNotifyEvent FOnSelect;
};
