/*
 * Paints several scripts over one set of variables. A change to an item, its brushes or the item
 * collection leads to UpdatePaths, which puts the control's size into the variables, copies them
 * into each item's script, rebuilds the paths and announces the bounds. Changes to the variables
 * announce nothing, so Paint builds the paths again before drawing and queues an update when the
 * drawn area has changed.
 */
#include "library/fmx/PathList.h"

#include "library/fmx/Path.h"
#include "library/fmx/PathScript.h"
#include "platform/ui/ClassRegistry.h"

TQKPathItem::TQKPathItem(TQKPathCollection* Collection)
    : FCollection(Collection),
      FFill(new TBrush(this, TBrushKind::Solid, AlphaColor(0xFFE0E0E0), [this] { Changed(); })),
      FStroke(new TStrokeBrush(this, TBrushKind::Solid, AlphaColor(0xFF000000), [this] { Changed(); })),
      FScript(std::make_unique<TPathScript>()) {}

TQKPathItem::~TQKPathItem() = default;

void TQKPathItem::setPath(const QStringList& Value) {
    TQKPathList* list = FCollection->PathList();
    // The order matters: the size goes into the list's variables, those go into this script, and
    // then comes the check, which can throw while FPath is still the old script.
    list->SetSizeVariables();
    LoadVariables(list->Variables());
    FScript->CheckScript(Value);
    FPath = Value;
    Changed();
}

const QPainterPath& TQKPathItem::PathData() const {
    return FScript->Path();
}

void TQKPathItem::UpdatePath(const TQKVariableCollection& Variables) {
    LoadVariables(Variables);
    FScript->SetScript(FPath);
}

void TQKPathItem::Assign(const TQKPathItem& Source) {
    FFill->Assign(*Source.FFill);
    FStroke->Assign(*Source.FStroke);
    FPath = Source.FPath;
    // FPath is a plain field that announces nothing, so the rebuild is asked for here.
    Changed();
}

void TQKPathItem::LoadVariables(const TQKVariableCollection& Variables) {
    // Names are added or overwritten, none removed. Where two variables share a name, the later
    // one wins in the script.
    for (int i = 0; i < Variables.Count(); ++i)
        FScript->setValue(Variables.Items(i)->name(), Variables.Items(i)->Value());
}

void TQKPathItem::Changed() {
    FCollection->PathList()->UpdatePaths();
}

TQKPathItem* TQKPathCollection::Add() {
    FItems.push_back(std::make_unique<TQKPathItem>(this));
    FPathList->UpdatePaths();
    return FItems.back().get();
}

// The caller keeps Index within 0 .. Count - 1. Pointers to the other items stay good, since the
// vector moves just their owners.
void TQKPathCollection::Delete(int Index) {
    FItems.erase(FItems.begin() + Index);
    FPathList->UpdatePaths();
}

void TQKPathCollection::Clear() {
    FItems.clear();
    FPathList->UpdatePaths();
}

TQKVariable* TQKVariableCollection::Add() {
    FItems.push_back(std::make_unique<TQKVariable>());
    // Counted after the push, so the third item is Var3. Names can repeat: with Var1 to Var3,
    // deleting the first and adding one gives a second Var3, and Find stops at the earlier.
    FItems.back()->setName(QStringLiteral("Var%1").arg(FItems.size()));
    return FItems.back().get();
}

void TQKVariableCollection::Delete(int Index) {
    FItems.erase(FItems.begin() + Index);
}

TQKVariable* TQKVariableCollection::Find(const QString& Name) const {
    for (const auto& item : FItems)
        if (item->name().compare(Name, Qt::CaseInsensitive) == 0)
            return item.get();
    return nullptr;
}

double TQKVariableCollection::getValue(const QString& Name) const {
    const TQKVariable* variable = Find(Name);
    return variable ? variable->Value() : 0;
}

void TQKVariableCollection::setValue(const QString& Name, double Value) {
    TQKVariable* variable = Find(Name);
    if (!variable) {
        variable = Add();
        variable->setName(Name);
    }
    variable->setValue(Value);
}

TQKPathList::TQKPathList(QWidget* parent)
    : TShape(parent), FPaths(std::make_unique<TQKPathCollection>(this)),
      FVariables(std::make_unique<TQKVariableCollection>()) {
    SetSize(50, 50);
}

TQKPathList::~TQKPathList() = default;

void TQKPathList::SetSizeVariables() {
    FVariables->setValue(QStringLiteral("width"), Width());
    FVariables->setValue(QStringLiteral("height"), Height());
}

void TQKPathList::BuildPaths() {
    // A list without paths gains no width and height variables.
    if (FPaths->Count() > 0)
        SetSizeVariables();
    for (int i = 0; i < FPaths->Count(); ++i)
        FPaths->Items(i)->UpdatePath(*FVariables);
}

void TQKPathList::UpdatePaths() {
    BuildPaths();
    // Noted so that Paint can tell when the drawn area differs from the one last announced.
    FPlacedBounds = ItemsPaintBounds();
    PaintBoundsChanged();
    update();
}

QRectF TQKPathList::ItemsPaintBounds() const {
    QRectF bounds = LocalRect();
    for (int i = 0; i < FPaths->Count(); ++i) {
        const TQKPathItem* item = FPaths->Items(i);
        bounds = bounds.united(PathPaintBounds(item->PathData(), *item->Stroke()));
    }
    return bounds;
}

QRectF TQKPathList::PaintBounds() const {
    return ItemsPaintBounds();
}

void TQKPathList::Resize() {
    UpdatePaths();
    TShape::Resize();
}

void TQKPathList::Paint(QPainter& canvas) {
    // The variables may have been changed directly since the paths were last built.
    BuildPaths();
    for (int i = 0; i < FPaths->Count(); ++i) {
        const TQKPathItem* item = FPaths->Items(i);
        PaintPath(canvas, item->PathData(), *item->Fill(), *item->Stroke(), AbsoluteOpacity());
    }
    // Queued, so the update runs after this painting, and is dropped if the shape is gone by then.
    // It stores the new bounds, so the next painting finds them equal and queues nothing unless
    // the variables have changed again.
    if (ItemsPaintBounds() != FPlacedBounds)
        QMetaObject::invokeMethod(
            this, [this] { UpdatePaths(); }, Qt::QueuedConnection);
}

void RegisterPathShapes() {
    Ui::RegisterClass<TQKPath>();
    Ui::RegisterClass<TQKPathList>();
}
