#pragma once
// A shape that draws a list of path scripts, each with its own fill and stroke, over one list
// of named variables that every script sees, with the control's width and height among them.
// User-interface thread only.

#include "platform/ui/Shape.h"

#include <QPainterPath>
#include <QStringList>
#include <memory>
#include <vector>

class TPathScript;
class TQKPathCollection;
class TQKPathList;
class TQKVariableCollection;

// One script of a path list with the brushes it is drawn with.
// User-interface thread only.
class TQKPathItem final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList Path READ Path WRITE setPath)
    Q_PROPERTY(TBrush* Fill READ Fill)
    Q_PROPERTY(TStrokeBrush* Stroke READ Stroke)

public:
    explicit TQKPathItem(TQKPathCollection* Collection);
    ~TQKPathItem() override;

    const QStringList& Path() const { return FPath; }
    // Takes a new script, checked against the list's variables first: a script that cannot be
    // drawn as written raises EPathScriptError naming the line, and the item keeps its own.
    void setPath(const QStringList& Value);
    TBrush* Fill() const { return FFill; }
    TStrokeBrush* Stroke() const { return FStroke; }
    void SetFill(const TBrush& Value) { FFill->Assign(Value); }
    void SetStroke(const TStrokeBrush& Value) { FStroke->Assign(Value); }
    // The path built from the script at the list's last painting.
    const QPainterPath& PathData() const;
    // Copies the variables into the script's, then builds the path again.
    void UpdatePath(const TQKVariableCollection& Variables);
    void Assign(const TQKPathItem& Source);

private:
    void LoadVariables(const TQKVariableCollection& Variables);
    void Changed();

    TQKPathCollection* FCollection;
    TBrush* FFill;
    TStrokeBrush* FStroke;
    QStringList FPath;
    std::unique_ptr<TPathScript> FScript;
};

// The scripts of a path list, in painting order; it owns them.
// User-interface thread only.
class TQKPathCollection final {
public:
    explicit TQKPathCollection(TQKPathList* Owner) : FPathList(Owner) {}
    Q_DISABLE_COPY_MOVE(TQKPathCollection)

    TQKPathList* PathList() const { return FPathList; }
    int Count() const { return int(FItems.size()); }
    TQKPathItem* Add();
    TQKPathItem* Items(int Index) const { return FItems.at(Index).get(); }
    void SetItems(int Index, const TQKPathItem& Value) { Items(Index)->Assign(Value); }
    void Delete(int Index);
    void Clear();

private:
    TQKPathList* FPathList;
    std::vector<std::unique_ptr<TQKPathItem>> FItems;
};

// A named number the scripts of a path list see.
// User-interface thread only.
class TQKVariable final {
public:
    const QString& name() const { return FName; }
    void setName(const QString& Value) { FName = Value; }
    double Value() const { return FValue; }
    void setValue(double Value) { FValue = Value; }
    const QString& DisplayName() const { return FName; }
    void Assign(const TQKVariable& Source) { *this = Source; }

private:
    QString FName;
    double FValue = 0;
};

// The variables of a path list, in order; it owns them.
// User-interface thread only.
class TQKVariableCollection final {
public:
    // A new item is named "Var" and its place in the collection counted from 1, valued 0.
    TQKVariable* Add();
    int Count() const { return int(FItems.size()); }
    TQKVariable* Items(int Index) const { return FItems.at(Index).get(); }
    void SetItems(int Index, const TQKVariable& Value) { Items(Index)->Assign(Value); }
    void Delete(int Index);
    void Clear() { FItems.clear(); }
    // The first item of that name, letter case ignored; 0 when there is none.
    double getValue(const QString& Name) const;
    // Sets the first item of that name, letter case ignored, adding one when there is none.
    void setValue(const QString& Name, double Value);

private:
    TQKVariable* Find(const QString& Name) const;

    std::vector<std::unique_ptr<TQKVariable>> FItems;
};

// The shape that paints the scripts of its collection, first to last.
// User-interface thread only.
class TQKPathList final : public TShape {
    Q_OBJECT

public:
    explicit TQKPathList(QWidget* parent = nullptr);
    ~TQKPathList() override;

    TQKPathCollection& Paths() const { return *FPaths; }
    TQKVariableCollection& Variables() const { return *FVariables; }
    // Puts the control's current width and height into the variables.
    void SetSizeVariables();
    // Builds every item's path again from the variables and paints them.
    void UpdatePaths();

protected:
    void Paint(QPainter& canvas) override;
    QRectF PaintBounds() const override;
    void Resize() override;

private:
    void BuildPaths();
    QRectF ItemsPaintBounds() const;

    std::unique_ptr<TQKPathCollection> FPaths;
    std::unique_ptr<TQKVariableCollection> FVariables;
    QRectF FPlacedBounds; // the drawing's bounds the control last took its pixels for
};

// Lets TQKPath and TQKPathList be created by class name.
void RegisterPathShapes();
