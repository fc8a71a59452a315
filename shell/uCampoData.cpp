/*
 * Holds one date and draws it beside a calendar icon. A tap runs Click and then Escolher, which
 * builds the pop-up on first use and reuses it afterwards. The day being picked stays in the
 * calendar until the OK button copies it through setData, so cancelling leaves the field as it
 * was.
 */
#include "shell/uCampoData.h"

#include "library/MaterialIcons.h"
#include "library/uDialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextFont.h"
#include "shell/uCalendario.h"

#include <QPainter>

TCampoData::TCampoData(QWidget* parent) : TRectangle(parent) {
    SetHeight(40);
    SetXRadius(4);
    SetYRadius(4);
    Fill()->SetColor(Qt::white);
    Stroke()->SetColor(QColor(0xC0, 0xC0, 0xC0));
}

void TCampoData::setData(const QDate& Value) {
    FData = Value;
    update();
}

QString TCampoData::Text() const {
    return FData.isValid() ? FData.toString("dd/MM/yyyy") : QString();
}

TPopDialog* TCampoData::Dialogo() const {
    return FDialogo;
}

void TCampoData::Click() {
    TRectangle::Click();
    Escolher();
}

void TCampoData::Escolher() {
    TControl* host = FHost ? FHost.data() : ParentControl();
    if (!host)
        return;
    // FDialogo is a QPointer and reads null once the dialog is destroyed, so the next opening
    // builds it again. FCalendario is a plain pointer into that dialog and is assigned only here.
    if (!FDialogo) {
        FDialogo = new TPopDialog(host);
        FDialogo->Title()->SetVisible(false);
        FCalendario = new TCalendario(FDialogo->RectContents());
        FCalendario->SetAlign(TAlignLayout::Client);
        FCalendario->Margins()->Set(14, 4, 14, 10);
        FDialogo->ButtonOK()->SetOnClick([this](QObject*) {
            setData(FCalendario->Data());
            FDialogo->setIsOpen(false);
        });
        FDialogo->ButtonCancel()->SetOnClick([this](QObject*) { FDialogo->setIsOpen(false); });
        FDialogo->AddButton("Limpar", TButtonSide::bsRight)->SetOnClick([this](QObject*) {
            setData({});
            FDialogo->setIsOpen(false);
        });
    }
    FDialogo->setLayout(host);
    // A host 400 high gives a window of 380, one 800 high gives 440.
    FDialogo->RectJanela()->SetSize(420, std::min(host->Height() - 20, 440.0f));
    // The reused calendar may still hold a day picked before a cancel, so it is loaded from the
    // field again.
    FCalendario->setData(FData);
    FDialogo->Popup();
}

void TCampoData::Paint(QPainter& canvas) {
    TRectangle::Paint(canvas);
    const QRectF icone(Width() - Height(), 0, Height(), Height());
    MaterialIcons::Draw(canvas, icone.adjusted(9, 9, -9, -9), "event", QColor(0x55, 0x55, 0x55));
    canvas.setPen(QColor(0x33, 0x33, 0x33));
    const TTextFont fonte(font(), 15);
    fonte.Draw(canvas, QRectF(10, 0, icone.left() - 10, Height()), Qt::AlignVCenter | Qt::AlignLeft, Text());
}
