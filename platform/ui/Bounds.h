#pragma once
// Small value objects that controls publish as sub-objects: a position (X, Y) and
// four edge lengths (margins, padding). User-interface thread only.

#include <QMarginsF>
#include <QObject>
#include <QPointF>
#include <functional>

// A point in layout units whose change is reported to its owner.
class TPosition final : public QObject {
    Q_OBJECT
    Q_PROPERTY(float X READ X WRITE SetX)
    Q_PROPERTY(float Y READ Y WRITE SetY)

public:
    explicit TPosition(QObject* owner, std::function<void(QPointF old)> onChange);

    float X() const { return FX; }
    float Y() const { return FY; }
    QPointF Point() const { return {FX, FY}; }
    void SetX(float value) { SetPoint(value, FY); }
    void SetY(float value) { SetPoint(FX, value); }
    void SetPoint(float x, float y);
    void SetPoint(const QPointF& p) { SetPoint(float(p.x()), float(p.y())); }
    // Changes the stored point without telling the owner (the owner moves itself).
    void Store(float x, float y) {
        FX = x;
        FY = y;
    }

private:
    float FX = 0;
    float FY = 0;
    std::function<void(QPointF)> FOnChange;
};

// Four edge lengths in layout units; a change is reported to the owner.
class TBounds final : public QObject {
    Q_OBJECT
    Q_PROPERTY(float Left READ Left WRITE SetLeft)
    Q_PROPERTY(float Top READ Top WRITE SetTop)
    Q_PROPERTY(float Right READ Right WRITE SetRight)
    Q_PROPERTY(float Bottom READ Bottom WRITE SetBottom)

public:
    explicit TBounds(QObject* owner, std::function<void()> onChange);

    float Left() const { return FLeft; }
    float Top() const { return FTop; }
    float Right() const { return FRight; }
    float Bottom() const { return FBottom; }
    void SetLeft(float v) { Set(v, FTop, FRight, FBottom); }
    void SetTop(float v) { Set(FLeft, v, FRight, FBottom); }
    void SetRight(float v) { Set(FLeft, FTop, v, FBottom); }
    void SetBottom(float v) { Set(FLeft, FTop, FRight, v); }
    void Set(float left, float top, float right, float bottom);
    void SetAll(float v) { Set(v, v, v, v); }
    QMarginsF Margins() const { return {FLeft, FTop, FRight, FBottom}; }
    bool IsEmpty() const { return FLeft == 0 && FTop == 0 && FRight == 0 && FBottom == 0; }

private:
    float FLeft = 0;
    float FTop = 0;
    float FRight = 0;
    float FBottom = 0;
    std::function<void()> FOnChange;
};
