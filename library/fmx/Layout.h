#pragma once
// A layout that shares its free length among listed children in proportion to their
// weights, and two small controls that run their action when released (a rectangle and a
// styled layout). User-interface thread only.

#include "platform/ui/Layout.h"
#include "platform/ui/Rectangle.h"

#include <QPointer>
#include <memory>
#include <vector>

class TQKLayout;

// One listed child and its weight (at least 1).
class TQKLayoutControlItem final {
public:
    explicit TQKLayoutControlItem(TQKLayout* owner = nullptr) : FOwner(owner) {}

    TControl* Control() const { return FControl; }
    void SetControl(TControl* Value);
    float Size() const { return FSize; }
    // A weight below 1 becomes 1.
    void SetSize(float Value);
    // The control's name, or "Sem componente" without a control.
    QString GetDisplayName() const;
    // Copies control and weight.
    void Assign(const TQKLayoutControlItem& Source);

private:
    TQKLayout* FOwner;
    QPointer<TControl> FControl;
    float FSize = 1;
};

class TQKLayoutControlList final {
public:
    explicit TQKLayoutControlList(TQKLayout* owner) : FAOwner(owner) {}

    TQKLayoutControlItem* Add();
    int Count() const { return int(FItems.size()); }
    TQKLayoutControlItem* GetItem(int Index) const { return FItems.at(size_t(Index)).get(); }
    void SetItem(int Index, const TQKLayoutControlItem& Value) { GetItem(Index)->Assign(Value); }
    void Assign(const TQKLayoutControlList& Source);

private:
    TQKLayout* FAOwner;
    std::vector<std::unique_ptr<TQKLayoutControlItem>> FItems;
};

class TQKLayout : public TLayout {
    Q_OBJECT
    Q_PROPERTY(TQKLayoutOrientation Orientation READ Orientation WRITE SetOrientation)

public:
    enum TQKLayoutOrientation { loHorizontal, loVertical };
    Q_ENUM(TQKLayoutOrientation)

    explicit TQKLayout(QWidget* parent = nullptr);

    TQKLayoutControlList* AutoSizeComponents() const { return FAutoSizeComponents.get(); }
    // Copies the given list.
    void SetAutoSizeComponents(const TQKLayoutControlList& Value);
    TQKLayoutOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TQKLayoutOrientation Value);

    // Shares the free length again (also run after every resize and change of the list).
    void Resize() override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y) override;

private:
    std::unique_ptr<TQKLayoutControlList> FAutoSizeComponents;
    TQKLayoutOrientation FOrientation = loHorizontal;
};

// A rectangle that runs its action when released and carries an object for its screen.
class TQKRectangle : public TRectangle {
    Q_OBJECT

public:
    explicit TQKRectangle(QWidget* parent = nullptr);

    // Any object the screen attaches (a picture, a drawing); not owned.
    QObject* TagControl() const { return FTagControl; }
    void SetTagControl(QObject* Value) { FTagControl = Value; }

    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y) override;

private:
    QPointer<QObject> FTagControl;
};

// A plain tappable area with a style name to look it up by, that runs its action when released.
class TStyledLayout : public TControl {
    Q_OBJECT
    Q_PROPERTY(QString StyleLookup READ StyleLookup WRITE SetStyleLookup)

public:
    explicit TStyledLayout(QWidget* parent = nullptr);

    const QString& StyleLookup() const { return FStyleLookup; }
    void SetStyleLookup(const QString& Value) { FStyleLookup = Value; }

    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y) override;

private:
    QString FStyleLookup;
};
