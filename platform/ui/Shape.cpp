#include "platform/ui/Shape.h"

TShape::TShape(QWidget* parent)
    : TControl(parent),
      FFill(new TBrush(this, TBrushKind::Solid, AlphaColor(0xFFE0E0E0), [this] { update(); })),
      FStroke(new TStrokeBrush(this, TBrushKind::Solid, AlphaColor(0xFF000000), [this] {
          // A thicker outline may reach further past the shape's edge.
          PaintBoundsChanged();
          update();
      })) {}
