#pragma once
// Enumerations and event signatures shared by every control of the user interface.
// Types only; the controls that use them say which thread may use them.

#include <QObject>
#include <QPointF>
#include <functional>

class QPainter;
class QRectF;

namespace Ui {
Q_NAMESPACE

// How a control places itself inside its parent when the parent realigns.
enum class TAlignLayout {
    None,
    Top,
    Left,
    Right,
    Bottom,
    MostTop,
    MostBottom,
    MostLeft,
    MostRight,
    Client,
    Contents,
    Center,
    VertCenter,
    HorzCenter,
    Horizontal,
    Vertical,
    Scale,
    Fit,
    FitLeft,
    FitRight
};
Q_ENUM_NS(TAlignLayout)

// Edges of the parent that a control without alignment keeps its distance to.
enum TAnchorKind { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
Q_FLAG_NS(TAnchors)
constexpr TAnchors AnchorAll{akLeft | akTop | akRight | akBottom};

enum TCorner { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8 };
Q_DECLARE_FLAGS(TCorners, TCorner)
Q_FLAG_NS(TCorners)
constexpr TCorners AllCorners{TopLeft | TopRight | BottomLeft | BottomRight};

enum class TCornerType { Round, Bevel, InnerRound, InnerLine };
Q_ENUM_NS(TCornerType)

enum TSide { Top = 1, Left = 2, Bottom = 4, Right = 8 };
Q_DECLARE_FLAGS(TSides, TSide)
Q_FLAG_NS(TSides)
constexpr TSides AllSides{Top | Left | Bottom | Right};

enum class TBrushKind { None, Solid, Gradient };
Q_ENUM_NS(TBrushKind)

// Alignment of text inside its box, on either axis.
enum class TTextAlign { Center, Leading, Trailing };
Q_ENUM_NS(TTextAlign)

enum class TOrientation { Horizontal, Vertical };
Q_ENUM_NS(TOrientation)

// Gestures a control asks to receive; the finger movement is recognised for it.
enum TInteractiveGesture {
    igZoom = 1,
    igPan = 2,
    igRotate = 4,
    igTwoFingerTap = 8,
    igPressAndTap = 16,
    igLongTap = 32,
    igDoubleTap = 64
};
Q_DECLARE_FLAGS(TInteractiveGestures, TInteractiveGesture)
Q_FLAG_NS(TInteractiveGestures)

} // namespace Ui

Q_DECLARE_OPERATORS_FOR_FLAGS(Ui::TAnchors)
Q_DECLARE_OPERATORS_FOR_FLAGS(Ui::TCorners)
Q_DECLARE_OPERATORS_FOR_FLAGS(Ui::TSides)
Q_DECLARE_OPERATORS_FOR_FLAGS(Ui::TInteractiveGestures)

using Ui::TAlignLayout;
using Ui::TAnchors;
using Ui::TBrushKind;
using Ui::TCorners;
using Ui::TCornerType;
using Ui::TInteractiveGestures;
using Ui::TOrientation;
using Ui::TSides;
using Ui::TTextAlign;

// Gesture identifiers as the gesture record carries them.
constexpr int igiZoom = 259;
constexpr int igiPan = 260;
constexpr int igiRotate = 261;
constexpr int igiTwoFingerTap = 262;
constexpr int igiPressAndTap = 263;
constexpr int igiLongTap = 264;
constexpr int igiDoubleTap = 265;

enum TGestureFlag { gfBegin = 1, gfInertia = 2, gfEnd = 4 };

// One step of a recognised gesture. Location is in the coordinates of the form that
// hosts the control; Distance is the distance between two fingers (zoom), 0 otherwise.
struct TGestureEventInfo {
    int GestureID = 0;
    int Flags = 0;
    QPointF Location;
    int Distance = 0;

    bool IsBegin() const { return (Flags & gfBegin) != 0; }
    bool IsEnd() const { return (Flags & gfEnd) != 0; }
};

using TNotifyEvent = std::function<void(QObject* Sender)>;
using TMouseEvent = std::function<void(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                       float X, float Y)>;
using TGestureEvent = std::function<void(QObject* Sender, const TGestureEventInfo& EventInfo, bool& Handled)>;
using TKeyEvent = std::function<void(QObject* Sender, int& Key, QChar& KeyChar, Qt::KeyboardModifiers Shift)>;
using TOnPaintEvent = std::function<void(QObject* Sender, QPainter& Canvas, const QRectF& ARect)>;
