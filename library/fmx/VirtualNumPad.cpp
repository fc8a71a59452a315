/*
 * Shows one shared numeric keypad as a callout below or above the control being edited. PlaceFor
 * moves it into that control's window and picks the side, then Open shows it and starts watching
 * the application's events. Key clicks go to FOnButtonClick with a key code. The return key, or a
 * press outside both the keypad and FTarget, leads to Close, which ends the watching and calls
 * FOnClosePopup. PlaceFor has to come before the first Open, which does nothing while the keypad
 * has no parent.
 */
#include "library/fmx/VirtualNumPad.h"

#include "library/MaterialIcons.h"
#include "library/fmx/Image.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Text.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor KeyColor = AlphaColor(0xFFFFFFFF);
const QColor KeyInk(0x26, 0x32, 0x38);
constexpr float PadWidth = 271, PadHeight = 233;
constexpr float CalloutWidth = 264, CalloutHeight = 219;
// Three cells of 87.8 take 263.4, which just fits the callout's width of 264.
constexpr float CellWidth = 87.8f, CellHeight = 51;
constexpr float KeyRadius = 5;
constexpr qreal IconSize = 32;

// Becomes null by itself when the keypad is destroyed together with the window it was placed in;
// Instance then builds a new one.
QPointer<TQKVirtualNumPad> FVirtualNumPad;

// The picture of a picture key, by the key's caption.
QString IconOf(const QString& caption) {
    if (caption == QLatin1String("return"))
        return QStringLiteral("keyboard_return");
    return caption; // "backspace", "search" are Material names as they are
}

// An object counts as within itself, so a press on the bare keypad or on the target itself is also
// recognised.
bool IsWithin(const QObject* object, const QObject* ancestor) {
    for (const QObject* o = object; o; o = o->parent())
        if (o == ancestor)
            return true;
    return false;
}

} // namespace

TQKVirtualButton::TQKVirtualButton(QWidget* parent) : TRectangle(parent) {
    Fill()->SetColor(KeyColor);
    Stroke()->SetKind(TBrushKind::None);
    Margins()->SetAll(0.5f);
    SetSize(86.8f, 50);
}

// Can be called again on a key in use: the old text or picture is deleted first, so a key holds
// one of the two at most. FTextValue keeps the caption even for a picture key, and ButtonClicked
// relies on that.
void TQKVirtualButton::Configure(TQKVirtualButtonType Type, const QString& Value, quint16 KeyCode) {
    FButtonType = Type;
    FTextValue = Value;
    FKeyCode = KeyCode;
    delete FText;
    delete FImage;
    FText = nullptr;
    FImage = nullptr;
    if (Type == TQKVirtualButtonType::Text) {
        FText = new TText(this);
        FText->SetAlign(TAlignLayout::Client);
        FText->SetFontSize(25);
        FText->SetFontColor(KeyInk);
        FText->SetText(Value);
    } else if (Type == TQKVirtualButtonType::Image) {
        FImage = new TQKImage(this);
        FImage->SetAlign(TAlignLayout::Client);
        FImage->Margins()->SetAll(5);
        FImage->SetHitTest(false);
        if (!Value.isEmpty())
            FImage->setBitmap(MaterialIcons::Pixmap(IconOf(Value), KeyInk, IconSize, 2).toImage());
    }
}

void TQKVirtualButton::SetPressedLook(bool pressed) {
    // The keypad's colour shows through a pressed key.
    Fill()->SetKind(pressed ? TBrushKind::None : TBrushKind::Solid);
}

void TQKVirtualButton::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y) {
    SetPressedLook(true);
    TRectangle::MouseDown(Button, Shift, X, Y);
}

void TQKVirtualButton::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y) {
    SetPressedLook(false);
    TRectangle::MouseUp(Button, Shift, X, Y);
}

// A press that slides off the key may never be released over it, so the normal look is restored
// here too.
void TQKVirtualButton::leaveEvent(QEvent* event) {
    SetPressedLook(false);
    TRectangle::leaveEvent(event);
}

TQKCallout::TQKCallout(QWidget* parent) : TRectangle(parent) {}

void TQKCallout::SetCalloutSide(TSide Value) {
    FSide = Value;
    update();
}

void TQKCallout::SetCalloutOffset(float Value) {
    FOffset = Value;
    update();
}

void TQKCallout::Paint(QPainter& Canvas) {
    const bool top = FSide == TSide::Top;
    // The body gives up ArrowLength on the arrow's side only, so the whole callout stays inside
    // the control's bounds.
    const QRectF body = LocalRect().adjusted(0, top ? ArrowLength : 0, 0, top ? 0 : -ArrowLength);
    QPainterPath path;
    path.addRoundedRect(body, XRadius(), YRadius());
    // An offset of 0 stands for a centred arrow, not for one at the left edge.
    const qreal left = FOffset == 0 ? (Width() - ArrowWidth) / 2 : FOffset;
    const qreal base = top ? body.top() : body.bottom();
    const qreal tip = top ? 0 : Height();
    QPainterPath arrow;
    arrow.moveTo(left, base + (top ? 1 : -1)); // overlaps the body so no seam shows
    arrow.lineTo(left + ArrowWidth / 2, tip);
    arrow.lineTo(left + ArrowWidth, base + (top ? 1 : -1));
    arrow.closeSubpath();
    Canvas.setOpacity(AbsoluteOpacity());
    // Uniting the shapes makes one outline. Added to a single path under Qt's default odd-even
    // rule, the overlap would be left unfilled.
    Canvas.fillPath(path.united(arrow), Fill()->ToQBrush(LocalRect()));
}

TQKVirtualNumPad::TQKVirtualNumPad(QWidget* parent) : TControl(parent) {
    SetSize(PadWidth, PadHeight);
    FCallout = new TQKCallout(this);
    FCallout->SetBounds((PadWidth - CalloutWidth) / 2, (PadHeight - CalloutHeight) / 2, CalloutWidth,
                        CalloutHeight);
    FCallout->Fill()->SetColor(AlphaColor(0xFFF0F0F0));
    FCallout->Stroke()->SetKind(TBrushKind::None);
    FCallout->SetXRadius(KeyRadius);
    FCallout->SetYRadius(KeyRadius);
    FGrid = new TControl(FCallout);
    FGrid->SetBounds(0.5f, 14, 264, 203);
    static const char* const captions[] = {"1", "2", "3", "4", "5", "6",
                                           "7", "8", "9", ",", "0", "backspace"};
    for (int i = 0; i < 12; ++i) {
        auto* key = new TQKVirtualButton(FGrid);
        // Index 5 is column 2, row 1: it lands at x 176.1, y 51.5 and measures 86.8 by 50, leaving
        // a gap of 1 between keys.
        key->SetBounds((i % 3) * CellWidth + 0.5f, (i / 3) * CellHeight + 0.5f, CellWidth - 1,
                       CellHeight - 1);
        if (i == 0 || i == 2 || i == 9 || i == 11) {
            key->SetXRadius(KeyRadius);
            key->SetYRadius(KeyRadius);
        }
        key->SetCorners(i == 0 ? TCorners(Ui::TopLeft) : TCorners());
        const QString caption = QString::fromLatin1(captions[i]);
        // Code 8 is backspace and 44 the comma; digits send their own character code, so "7" sends
        // 55.
        if (i == 11)
            key->Configure(TQKVirtualButtonType::Image, caption, 8);
        else if (i == 9)
            key->Configure(TQKVirtualButtonType::Text, caption, 44);
        else
            key->Configure(TQKVirtualButtonType::Text, caption, quint16(caption.at(0).unicode()));
        key->SetOnClick([this, key](QObject*) { ButtonClicked(key); });
        FButtons[i] = key;
    }
    QWidget::setVisible(false);
}

// A keypad destroyed while open has not gone through Close, so the filter is removed here;
// FOnClosePopup is not called in this case.
TQKVirtualNumPad::~TQKVirtualNumPad() {
    if (FOpen)
        qApp->removeEventFilter(this);
}

TQKVirtualNumPad* TQKVirtualNumPad::Instance() {
    if (!FVirtualNumPad)
        FVirtualNumPad = new TQKVirtualNumPad;
    return FVirtualNumPad;
}

// Unlike Instance, this creates nothing and returns null when there is no keypad.
TQKVirtualNumPad* TQKVirtualNumPad::Existing() {
    return FVirtualNumPad;
}

// The bottom left key sends 44 in all three kinds, so a handler can tell search from the comma
// only by the button's TextValue.
void TQKVirtualNumPad::SetKind(TQKVirtualNumPadType Value) {
    FKind = Value;
    TQKVirtualButton* key = FButtons[9];
    switch (Value) {
    case TQKVirtualNumPadType::ntInteger:
        key->Configure(TQKVirtualButtonType::Image, QStringLiteral("return"), 44);
        break;
    case TQKVirtualNumPadType::ntFloat:
        key->Configure(TQKVirtualButtonType::Text, QStringLiteral(","), 44);
        break;
    case TQKVirtualNumPadType::ntSearch:
        key->Configure(TQKVirtualButtonType::Image, QStringLiteral("search"), 44);
        break;
    }
    FButtons[11]->Configure(TQKVirtualButtonType::Image, QStringLiteral("backspace"), 8);
}

// The first two names follow the captions (keys 1 and 3), the last two follow the indexes 9 and
// 11, which are the bottom corners of the grid.
void TQKVirtualNumPad::SetRoundedCorners(TCorners one, TCorners three, TCorners nine, TCorners eleven) {
    FButtons[0]->SetCorners(one);
    FButtons[2]->SetCorners(three);
    FButtons[9]->SetCorners(nine);
    FButtons[11]->SetCorners(eleven);
}

void TQKVirtualNumPad::PlaceFor(TControl* Target) {
    QWidget* form = Target->window();
    FForm = form;
    if (parentWidget() != form)
        SetParent(form);
    const QPointF p = Target->LocalToAbsolute({0, 0});
    const qreal ew = Target->Width(), eh = Target->Height();
    const qreal kw = Width(), kh = Height();
    const qreal formWidth = form->width(), formHeight = form->height();
    // Half of what the keypad is wider than the target. With a 100 wide target d is 85.5: at x 20
    // the centred keypad would start at -65.5, so it starts at 20 instead. At x 250 in a 360 wide
    // window it would end at 435.5, so it is moved left to 89. In both cases the arrow gets its
    // own offset to keep pointing at the target.
    const qreal d = (kw - ew) / 2;
    qreal left = p.x() + ew / 2 - kw / 2;
    float offset = 0;
    // In a 640 high window, a 40 high target at y 400 would need 673, so the keypad goes above it,
    // at y 167. An exact fit stays below.
    const bool above = kh + p.y() + eh > formHeight;
    if (kw > ew && p.x() - d < 0) {
        left = p.x();
        offset = float(ew / 2 - TQKCallout::ArrowWidth / 2);
    } else if (kw > ew && ew + p.x() + d > formWidth) {
        left = formWidth - kw;
        offset = float(p.x() - left + (above ? TQKCallout::ArrowWidth : TQKCallout::ArrowWidth / 2));
    }
    if (above) {
        SetBounds(float(left), float(p.y() - kh), float(kw), float(kh));
        FCallout->SetCalloutSide(TQKCallout::TSide::Bottom);
        // With the arrow at the bottom the keys move up to the edge; in the other branch they
        // start at 14 to leave it room.
        FGrid->Position()->SetY(0.5f);
        SetRoundedCorners(Ui::TopLeft, Ui::TopRight, {}, {});
    } else {
        SetBounds(float(left), float(p.y() + eh), float(kw), float(kh));
        FCallout->SetCalloutSide(TQKCallout::TSide::Top);
        FGrid->Position()->SetY(14);
        SetRoundedCorners({}, {}, Ui::BottomLeft, Ui::BottomRight);
    }
    FCallout->SetCalloutOffset(offset);
}

void TQKVirtualNumPad::Open() {
    if (!parentWidget())
        return;
    BringToFront();
    SetVisible(true);
    // The filter is installed exactly while FOpen is true; opening again only raises the keypad.
    if (!FOpen) {
        FOpen = true;
        qApp->installEventFilter(this);
    }
}

void TQKVirtualNumPad::Close() {
    if (!FOpen)
        return;
    // Cleared before the handler runs, so a Close called from FOnClosePopup returns at once and
    // each opening is reported closed once.
    FOpen = false;
    qApp->removeEventFilter(this);
    SetVisible(false);
    if (FOnClosePopup)
        FOnClosePopup(this);
}

void TQKVirtualNumPad::ButtonClicked(TQKVirtualButton* Button) {
    // Compared by caption because the code 44 is shared; return never reaches FOnButtonClick.
    if (Button->TextValue() == QLatin1String("return")) {
        Close();
        return;
    }
    if (FOnButtonClick)
        FOnButtonClick(Button, Button->KeyCode());
}

bool TQKVirtualNumPad::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Qt also delivers a press to the native window object, which is no widget and lies outside
    // the keypad's parent chain; without the widget test, tapping a key would close the keypad.
    if ((type == QEvent::MouseButtonPress || type == QEvent::TouchBegin) && watched->isWidgetType() &&
        !IsWithin(watched, this) && !(FTarget && IsWithin(watched, FTarget)))
        // The finger went down elsewhere: the keypad closes and the tap goes on to its control.
        Ui::GuardEvent([this] { Close(); });
    return false;
}
