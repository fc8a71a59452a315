/*
 * Builds the frame the in-screen dialogs clone as a tree of nested rectangles: a root, over it a
 * hidden background and a grey cover, then a centred window split into title bar and content area.
 * Each part is created as a child of an earlier one, so parents must come first. Style names mark
 * the parts that have no accessor, such as rectContents.
 */
#include "library/uPopup.h"

#include "library/uLayout.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"

#include <QPointer>

namespace {

TRectangle* Box(QWidget* parent, const QString& style, TAlignLayout align, quint32 color) {
    auto* box = new TRectangle(parent);
    box->SetStyleName(style);
    box->SetAlign(align);
    box->Fill()->SetColor(AlphaColor(color));
    box->Stroke()->SetKind(TBrushKind::None);
    return box;
}

TText* TitleButton(QWidget* parent, const QString& style, TAlignLayout align, const QString& text) {
    auto* button = new TText(parent);
    button->SetStyleName(style);
    button->SetAlign(align);
    button->SetSize(97, 50);
    button->SetText(text);
    button->SetFontSize(16);
    button->SetFontColor(AlphaColor(0xFF1E6FBA));
    button->SetHitTest(true);
    return button;
}

} // namespace

TfrmPopup::TfrmPopup(QWidget* AOwner) : TForm(AOwner) {
    RegisterLayoutClasses();
    SetCaption("Form1");
    // The dialog frame, from back to front: a picture for cached backgrounds, the dimming cover
    // and the centred window.
    FmainLayout = Box(this, "PopUp", TAlignLayout::Client, 0);
    FmainLayout->Fill()->SetKind(TBrushKind::None);
    FmainLayout->setObjectName("mainLayout");
    auto* background = Box(FmainLayout, "background", TAlignLayout::Client, 0);
    background->Fill()->SetKind(TBrushKind::None);
    background->SetVisible(false);
    // The 30% opacity sits on the cover alone; the window is its sibling, not its child, and so is
    // not dimmed with it.
    Box(FmainLayout, "PopUpRect", TAlignLayout::Client, 0xFF585858)->SetOpacity(0.3f);

    FlayPopup = Box(FmainLayout, "rectJanela", TAlignLayout::Center, 0);
    FlayPopup->setObjectName("layPopup");
    FlayPopup->Fill()->SetKind(TBrushKind::None);
    FlayPopup->SetSize(778, 239);
    // The padding of 2 leaves the client-aligned window 774 by 235 of the 778 by 239; below the
    // title's 50, 185 remain for rectContents.
    FlayPopup->Padding()->SetAll(2);
    FlayPopup->SetXRadius(5);
    FlayPopup->SetYRadius(5);
    auto* window = Box(FlayPopup, "", TAlignLayout::Client, 0xFFFFFFFF);
    window->SetXRadius(5);
    window->SetYRadius(5);

    auto* title = Box(window, "rectTitle", TAlignLayout::Top, 0xFFF9F9F9);
    title->SetHeight(50);
    title->SetXRadius(5);
    title->SetYRadius(5);
    // Only the upper corners are rounded, so the title meets the contents with a straight edge.
    title->SetCorners(Ui::TopLeft | Ui::TopRight);
    auto* contents = Box(window, "rectContents", TAlignLayout::Client, 0xFFFFFFFF);
    contents->Padding()->SetAll(2);

    auto* caption = new TLabel(title);
    caption->SetStyleName("lblTitulo");
    caption->SetAlign(TAlignLayout::Client);
    caption->Margins()->Set(9, 0, 9, 0);
    caption->SetFontSize(18);
    caption->SetHorzTextAlign(TTextAlign::Center);
    caption->SetText("Efetuar login");
    TitleButton(title, "btnOK", TAlignLayout::Right, "Feito");
    TitleButton(title, "btnCancel", TAlignLayout::Left, "Cancelar");
    SetClientSize(800, 600);
}

TfrmPopup* frmPopup() {
    static QPointer<TfrmPopup> form;
    // QPointer turns null if the form is destroyed, so the next call builds a new one instead of
    // returning a dangling pointer.
    if (!form)
        form = new TfrmPopup;
    return form;
}
