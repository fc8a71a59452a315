/*
 * Divides a layout's length among its listed child controls in proportion to their sizes, and runs
 * a control's action when a tap is released on it. The item setters, and the layout's own setters
 * for the list and the orientation, all end in TQKLayout::Resize(), which works every share out
 * afresh from the current list. An item without an owner just stores its values.
 */
#include "library/fmx/Layout.h"

#include <algorithm>

namespace {
// No listed child is shrunk below this, so it never vanishes from its layout.
constexpr float MinimumShare = 0.1f;
} // namespace

void TQKLayoutControlItem::SetControl(TControl* Value) {
    FControl = Value;
    if (FOwner)
        FOwner->Resize();
}

void TQKLayoutControlItem::SetSize(float Value) {
    // Sizes are relative weights, and the floor of 1 keeps a zero or negative one from upsetting
    // the sum that Resize() divides by.
    FSize = std::max(1.0f, Value);
    if (FOwner)
        FOwner->Resize();
}

QString TQKLayoutControlItem::GetDisplayName() const {
    return FControl ? FControl->objectName() : QStringLiteral("Sem componente");
}

void TQKLayoutControlItem::Assign(const TQKLayoutControlItem& Source) {
    FControl = Source.FControl;
    FSize = Source.FSize;
    // Both fields are set by now, so the owner lays out once with the new pair.
    if (FOwner)
        FOwner->Resize();
}

TQKLayoutControlItem* TQKLayoutControlList::Add() {
    FItems.push_back(std::make_unique<TQKLayoutControlItem>(FAOwner));
    // Items are held by pointer, so this address stays valid while the list grows, until Assign()
    // clears it.
    return FItems.back().get();
}

void TQKLayoutControlList::Assign(const TQKLayoutControlList& Source) {
    FItems.clear();
    for (const auto& item : Source.FItems)
        Add()->Assign(*item);
}

TQKLayout::TQKLayout(QWidget* parent)
    : TLayout(parent), FAutoSizeComponents(std::make_unique<TQKLayoutControlList>(this)) {}

void TQKLayout::SetAutoSizeComponents(const TQKLayoutControlList& Value) {
    FAutoSizeComponents->Assign(Value);
    Resize();
}

void TQKLayout::SetOrientation(TQKLayoutOrientation Value) {
    FOrientation = Value;
    Resize();
}

void TQKLayout::Resize() {
    TLayout::Resize();
    const TQKLayoutControlList& items = *FAutoSizeComponents;
    if (items.Count() == 0)
        return;
    const bool vertical = FOrientation == loVertical;
    const auto length = [&](const TControl* c) { return vertical ? c->Height() : c->Width(); };
    QList<const TControl*> listed;
    float weights = 0;
    for (int i = 0; i < items.Count(); ++i)
        if (const TControl* control = items.GetItem(i)->Control()) {
            listed.append(control);
            weights += items.GetItem(i)->Size();
        }
    // With no control in any item the sum is 0, and the division below must not be reached.
    if (weights <= 0)
        return;
    // Hidden children take no room, so they leave none of the length to the others.
    float fixed = 0;
    for (const TControl* child : Controls())
        if (child->Visible() && !listed.contains(child))
            fixed += length(child);
    const float free = (vertical ? Height() : Width()) - fixed;
    for (int i = 0; i < items.Count(); ++i) {
        TControl* control = items.GetItem(i)->Control();
        if (!control)
            continue;
        // With a height of 300, 60 of it fixed, and sizes 1 and 3, the 240 left splits into 60 and
        // 180. When the fixed children exceed the layout, free is negative and each listed control
        // gets MinimumShare.
        const float share = std::max(MinimumShare, free * (items.GetItem(i)->Size() / weights));
        if (vertical)
            control->SetHeight(share);
        else
            control->SetWidth(share);
    }
}

void TQKLayout::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y) {
    TLayout::MouseUp(button, shift, x, y);
    // The action comes last, after the inherited handling of the release.
    if (IsTapRelease(button, x, y))
        ExecuteAction();
}

TQKRectangle::TQKRectangle(QWidget* parent) : TRectangle(parent) {}

void TQKRectangle::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y) {
    TRectangle::MouseUp(button, shift, x, y);
    if (IsTapRelease(button, x, y))
        ExecuteAction();
}

TStyledLayout::TStyledLayout(QWidget* parent) : TControl(parent) {
    SetSize(50, 50);
}

void TStyledLayout::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y) {
    TControl::MouseUp(button, shift, x, y);
    if (IsTapRelease(button, x, y))
        ExecuteAction();
}
